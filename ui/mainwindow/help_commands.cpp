// The Help menu's own pages and the driver command: the help pages open in the user's browser;
// on this system cutters need no driver, so that command explains the ports' access instead.
#include <string>

#include "core/settings/app_settings.h"
#include "core/text/wide_format.h"
#include "core/text/wstring.h"
#include "document/instance/app_folders.h"
#include "framework/controls/address_opener.h"
#include "framework/controls/web_browser.h"
#include "framework/dialogs/message_box.h"
#include "platform/sys/user_groups.h"
#include "ui/mainwindow/help_pages.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace {

constexpr unsigned kHelpCaption = 3191;
constexpr unsigned kHelpMissingText = 3192;
constexpr unsigned kDriverCaption = 3193;
constexpr unsigned kNoDriverText = 3194;
constexpr unsigned kSerialMemberText = 3195;
constexpr unsigned kSerialJoinText = 3196;
constexpr unsigned kUsbRuleText = 3197;
constexpr unsigned kUsbVendorText = 3198;
// The group that owns serial ports on Debian.
constexpr char kSerialGroup[] = "dialout";

std::wstring wide_of(const std::string& utf8) {
    return CQB_WString::FromUtf8(utf8.c_str()).ToStdWString();
}

std::wstring formatted(unsigned format_id, const std::wstring& a, const std::wstring& b = {},
                       const std::wstring& c = {}) {
    CQB_WString format;
    format.LoadResource(format_id);
    std::wstring text;
    tarnix::core::format_wide(text, format.c_str() != nullptr ? format.c_str() : L"", a.c_str(),
                              b.c_str(), c.c_str());
    return text;
}

}  // namespace

void CQB_VemoWorkspaceDialog::ShowHelp() {
    const CQB_FilePath& program_folder = GetAppFolders()->paths[CQB_VemoAppFolders::kProgramFolder];
    const CQB_WString& language = GetAppSettings().lang_code;
    const CQB_FilePath page = tarnix::ui::FindHelpStartPage(
        program_folder, language.c_str() != nullptr ? language.c_str() : L"");
    if (!page.IsEmpty() && OpenAddressOutside(CQB_WebBrowserControl::FileAddress(page.GetPath()))) {
        return;
    }
    CQB_FilePath folder;
    folder.SetInFolder(program_folder, tarnix::ui::kHelpFolderName);
    ShowNotice(kHelpCaption, formatted(kHelpMissingText, wide_of(folder.GetPathUtf8())));
}

void CQB_VemoWorkspaceDialog::InstallDriver() {
    const tarnix::platform::GroupMembership serial =
        tarnix::platform::membership_of(kSerialGroup);
    const std::wstring group = wide_of(kSerialGroup);
    std::wstring text = formatted(kNoDriverText, {}) + L"\n\n";
    if (serial.member) {
        text += formatted(kSerialMemberText, group);
    } else {
        std::string user = tarnix::platform::user_login_name();
        if (user.empty()) {
            user = "$USER";
        }
        text += formatted(kSerialJoinText, group, group, wide_of(user));
    }
    text += L"\n\n" + formatted(kUsbRuleText, {}) + L"\n\n" + formatted(kUsbVendorText, {});
    ShowNotice(kDriverCaption, text);
}

void CQB_VemoWorkspaceDialog::ShowNotice(unsigned caption_id, const std::wstring& text) {
    CQB_WString caption;
    caption.LoadResource(caption_id);
    auto* request = new CQB_MessageBox(GetHwnd(), ::win::MB_OK | ::win::MB_ICONINFORMATION);
    CQB_MessageBox::Show(request, caption.c_str() != nullptr ? caption.c_str() : L"", L"%s",
                         text.c_str());
}
