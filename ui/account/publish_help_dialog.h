// The instructions window: the instruction pages of a library design or project in a hosted
// browser with home, back and forward buttons; modeless, made once, only hidden when closed.
#pragma once

#include <string>

#include "core/files/file_path.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoPublishHelpDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 517;
    static constexpr int kDialogNumber = 2171;
    static constexpr int kHome = 1404;
    static constexpr int kBack = 1138;
    static constexpr int kForward = 1139;
    static constexpr int kBrowser = 1399;

    bool OnInitDialog() override;
    bool OnClose() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;

    // Shows the page (its folder is the only place the page may go) with no history behind it,
    // and brings the window up.
    bool ShowPage(const CQB_FilePath& page);
    const CQB_FilePath& GetPage() const { return page_; }
    CQB_WebBrowserControl& Browser() { return browser_; }

private:
    CQB_ControlButton home_button_;
    CQB_ControlButton back_button_;
    CQB_ControlButton forward_button_;
    CQB_WebBrowserControl browser_;
    CQB_DialogAnchorList anchors_;
    ::win::RECT first_client_{};
    CQB_FilePath page_;
};
