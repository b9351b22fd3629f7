// The instructions window and its page.
#include "ui/account/publish_help_dialog.h"

#include "platform/win/web_view.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr unsigned kHelpHomeIcon = 406;
constexpr unsigned kHelpBackIcon = 407;
constexpr unsigned kHelpForwardIcon = 408;

// The folder part of a page's path, without its last separator.
std::string help_page_folder(const CQB_FilePath& page) {
    const std::string text = page.GetPathUtf8();
    const std::size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? std::string() : text.substr(0, slash);
}

}  // namespace

bool CQB_VemoPublishHelpDialog::OnInitDialog() {
    const HWND self = GetHwnd();
    home_button_.AttachToDialogItem(kHome, self, kDialogNumber);
    back_button_.AttachToDialogItem(kBack, self, kDialogNumber);
    forward_button_.AttachToDialogItem(kForward, self, kDialogNumber);
    browser_.AttachToDialogItem(kBrowser, self, kDialogNumber);
    home_button_.SetIcon(kHelpHomeIcon);
    back_button_.SetIcon(kHelpBackIcon);
    forward_button_.SetIcon(kHelpForwardIcon);
    GetClientRect(self, &first_client_);
    anchors_.Add(&browser_, false, false, true, true);
    return true;
}

bool CQB_VemoPublishHelpDialog::OnSize(unsigned width, unsigned height) {
    if (first_client_.right == first_client_.left && first_client_.bottom == first_client_.top) {
        return false;
    }
    anchors_.LayoutGrown(first_client_, width, height);
    return true;
}

// The window and its page stay for the next design's instructions.
bool CQB_VemoPublishHelpDialog::OnClose() {
    ShowWindow(GetHwnd(), SW_HIDE);
    return true;
}

bool CQB_VemoPublishHelpDialog::OnCommand(int command_id, MSG*) {
    CQB_WtlWebBrowserControl* host = browser_.GetHost();
    switch (command_id) {
        case kBack:
            return host != nullptr && host->GoBack();
        case kForward:
            return host != nullptr && host->GoForward();
        case kHome:
            if (!page_.IsEmpty()) {
                browser_.NavigateToFile(page_.GetPath());
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoPublishHelpDialog::ShowPage(const CQB_FilePath& page) {
    if (!GetHwnd() || page.IsEmpty()) {
        return false;
    }
    page_ = page;
    if (CQB_WtlWebBrowserControl* host = browser_.GetHost()) {
        // The pages come from a design file: they may show only their own folder.
        if (tarnix::platform::WebView* view = host->GetWebView()) {
            tarnix::platform::WebNavigationAllowList allowed;
            allowed.file_folders.push_back(help_page_folder(page));
            view->set_allow_list(std::move(allowed));
        }
    }
    browser_.NavigateToFile(page.GetPath());
    if (CQB_WtlWebBrowserControl* host = browser_.GetHost()) {
        host->ClearBackHistory();
    }
    if (!IsWindowVisible(GetHwnd())) {
        ShowWindow(GetHwnd(), SW_SHOW);
    }
    SetWindowPos(GetHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return true;
}
