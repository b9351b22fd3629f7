// Script steps of the Hints and edition information sections.
#include "app/web_sections_script.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/web_sections.h"

using namespace ::win;
using Hints = CQB_VemoPropertiesSectionUI4Hints;
using Info = CQB_VemoPropertiesSectionUI4TarnixInfo;

namespace tarnix::app {

namespace {

template <class Section>
Section* section_of(CQB_VemoWorkspaceUI& workspace, CQB_VemoPropertiesUI4::Slot slot) {
    CQB_VemoPropertiesUI4* panel = workspace.GetPropertiesPanel();
    auto* section = panel ? dynamic_cast<Section*>(panel->Section(slot)) : nullptr;
    return section && section->GetHwnd() ? section : nullptr;
}

std::string requested(CQB_VemoSectionBrowser& browser) {
    const CQB_WtlWebBrowserControl* host = browser.Control().GetHost();
    return host ? CQB_WString(host->GetRequestedAddress().c_str()).ToUtf8StdString() : "";
}

void write_rect(std::ostream& out, const char* name, const RECT& r) {
    out << name;
    if (r.right > r.left && r.bottom > r.top) {
        out << " " << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    }
    out << "\n";
}

}  // namespace

bool set_hints_folder(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& folder) {
    Hints* hints = section_of<Hints>(workspace, CQB_VemoPropertiesUI4::kHints);
    if (!hints || folder.IsEmpty() || !folder.Exists()) {
        return false;
    }
    hints->SetHintFolder(folder);
    return true;
}

bool press_hints_button(CQB_VemoWorkspaceUI& workspace, int item) {
    Hints* hints = section_of<Hints>(workspace, CQB_VemoPropertiesUI4::kHints);
    if (!hints || (item != Hints::kHomeButton && item != Hints::kBackButton &&
                   item != Hints::kForwardButton)) {
        return false;
    }
    const HWND button = hints->Button(item).GetHwnd();
    if (!button) {
        return false;
    }
    SendMessageW(button, BM_CLICK, 0, 0);
    return true;
}

bool write_web_sections(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path) {
    Hints* hints = section_of<Hints>(workspace, CQB_VemoPropertiesUI4::kHints);
    Info* info = section_of<Info>(workspace, CQB_VemoPropertiesUI4::kInfo);
    if (!hints || !info) {
        return false;
    }
    std::ofstream out(path.GetPathUtf8());
    const CQB_WtlWebBrowserControl* host = hints->Browser().Control().GetHost();
    const auto* view = host ? host->GetWebView() : nullptr;
    out << "hint " << hints->GetCurrentHint() << "\nhints " << requested(hints->Browser())
        << "\nhints-page " << (view ? CQB_WString(view->address().c_str()).ToUtf8StdString() : "")
        << "\nhints-back " << (view ? view->back_count() : 0) << "\ninfo "
        << requested(info->Browser()) << "\n";
    return static_cast<bool>(out);
}

bool write_info_view(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path) {
    Info* info = section_of<Info>(workspace, CQB_VemoPropertiesUI4::kInfo);
    const CQB_WtlWebBrowserControl* host = info ? info->Browser().Control().GetHost() : nullptr;
    const tarnix::platform::WebView* view = host ? host->GetWebView() : nullptr;
    if (!view) {
        return false;
    }
    const HWND section = info->GetHwnd();
    const HWND top = GetAncestor(section, GA_ROOT);
    std::ofstream out(path.GetPathUtf8());
    write_rect(out, "view", view->shown_rect());
    write_rect(out, "section", tarnix::platform::visible_client_part(section));
    out << "top " << (top == workspace.GetHwnd() ? "main" : "floating") << "\n";
    return static_cast<bool>(out);
}

namespace {

void web_sections_verb(script::Step& s) {
    CQB_VemoWorkspaceUI* workspace = script::main_workspace(s.main);
    int item = 0;
    if (s.verb == "hints-press" && !(s.line >> item)) {
        std::cerr << "tarnix: hints-press needs an item\n";
        return;
    }
    const std::string rest = s.rest();
    bool done = workspace != nullptr;
    if (done && s.verb == "hints-folder") {
        done = set_hints_folder(*workspace, script::script_path(rest));
    } else if (done && s.verb == "hints-press") {
        done = press_hints_button(*workspace, item);
    } else if (done) {
        done = write_web_sections(*workspace, script::script_path(rest));
    }
    if (!done) {
        std::cerr << "tarnix: " << s.verb << ": no Hints section item, folder or file\n";
    }
}

const script::VerbTable kWebSectionVerbs{
    "Hints and information sections",
    "",
    {{"hints-folder", "hints-folder DIR", web_sections_verb,
      "points the Hints section at another folder of hint pages"},
     {"hints-press", "hints-press ITEM", web_sections_verb,
      "its home (1404), back (1138) or forward (1139) button"},
     {"web-sections", "web-sections PATH", web_sections_verb,
      "writes both web sections' pages: the current hint id, the address last asked for and "
      "what shows"}}};

}  // namespace

}  // namespace tarnix::app
