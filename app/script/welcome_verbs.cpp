// Script verbs of the welcome page and the Recovered Projects window.
#include <iostream>
#include <string>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/text/wstring.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/mainwindow/welcome_page.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app::script {

namespace {

using namespace ::win;

CQB_VemoWelcomeUI* welcome_page(HWND main) {
    auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(main));
    return workspace ? workspace->GetWelcomePage() : nullptr;
}

void welcome_report(Step& s) {
    auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(s.main));
    CQB_VemoWelcomeUI* page = welcome_page(s.main);
    CQB_VemoTransparentBgUI* overlay = workspace ? workspace->GetWelcomeOverlay() : nullptr;
    RECT area{};
    if (overlay) {
        GetClientRect(overlay->GetHwnd(), &area);
    }
    std::cout << "tarnix: welcome " << (page ? "shown" : "hidden") << " overlay " << area.right
              << "x" << area.bottom;
    if (page) {
        std::cout << " recent " << page->Recent().Files().size() << " hover \""
                  << CQB_WString(page->HoverText().GetText().c_str()).ToUtf8StdString() << "\"";
    }
    std::cout << "\n";
}

void welcome_click(Step& s) {
    int value = 0;
    if (!(s.line >> value)) {
        std::cerr << "tarnix: " << s.verb << " needs a number\n";
        return;
    }
    CQB_VemoWelcomeUI* page = welcome_page(s.main);
    HWND button = page ? GetDlgItem(page->GetHwnd(), value) : HWND();
    if (!button) {
        std::cerr << "tarnix: welcome-click needs a button of the welcome page\n";
        return;
    }
    // Posted: Recovered Projects runs modally and the script goes on inside it.
    PostMessageW(page->GetHwnd(), WM_COMMAND, static_cast<WPARAM>(value),
                 static_cast<LPARAM>(button.value));
}

void welcome_thumb(Step& s) {
    int value = 0;
    if (!(s.line >> value)) {
        std::cerr << "tarnix: " << s.verb << " needs a number\n";
        return;
    }
    CQB_VemoWelcomeUI* page = welcome_page(s.main);
    auto* recovered =
        dynamic_cast<CQB_VemoRecoveredDocsUI*>(CQB_Dialog::FromHandle(GetActiveWindow()));
    CQB_VemoControlProjectThumbs* thumbs =
        recovered ? static_cast<CQB_VemoControlProjectThumbs*>(&recovered->Thumbs())
        : page    ? &page->Recent()
                  : nullptr;
    if (!thumbs || !thumbs->GetHwnd() || value < 0) {
        std::cerr << "tarnix: " << s.verb << " needs the thumbnails of a window\n";
        return;
    }
    const RECT cell = thumbs->CellRect(value);
    const bool hover = s.verb == "hover-thumb";
    PostMessageW(thumbs->GetHwnd(), hover ? WM_MOUSEMOVE : WM_LBUTTONDOWN, hover ? 0 : MK_LBUTTON,
                 MAKELPARAM(cell.left + 10, cell.top + 10));
}

const VerbTable kWelcomeVerbs{
    "Welcome page",
    "A script that begins with a `welcome` step starts on the welcome page; any other starts on "
    "a new empty project.",
    {{"welcome", "welcome", welcome_report,
      "prints whether the page shows, the overlay's size, the recent thumbnails and the hover "
      "text"},
     {"welcome-click", "welcome-click ID", welcome_click, "a button of the page"},
     {"press-thumb", "press-thumb INDEX", welcome_thumb,
      "a press on thumbnail INDEX of the active Recovered Projects window, else of the page's "
      "recent projects"},
     {"hover-thumb", "hover-thumb INDEX", welcome_thumb,
      "the pointer moved onto that thumbnail, which shows its name"}}};

}  // namespace

}  // namespace tarnix::app::script
