// Script steps of the Hints and edition information sections.
#include "app/web_sections_script.h"

#include <fstream>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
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

}  // namespace tarnix::app
