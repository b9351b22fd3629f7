// The effect dialogs' shared parts: hint page, pressed button, resize.
#include "ui/dialogs/effects/effect_dialog_parts.h"

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/settings/startup.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/web_browser.h"

namespace tarnix::ui {

bool find_hint_page(const CQB_FilePath& hints, const wchar_t* subfolder, const wchar_t* name,
                    CQB_FilePath& page) {
    CQB_FilePath folder;
    folder.SetInFolder(hints, subfolder);
    return FindLocalizedHintPage(GetAppSettings(), name, folder, page);
}

void show_hint_page(CQB_WebBrowserControl& browser, const wchar_t* subfolder, const wchar_t* name) {
    CQB_FilePath hints;
    GetInstalledHintFolder(hints);
    CQB_FilePath page;
    if (find_hint_page(hints, subfolder, name, page)) {
        browser.NavigateToFile(page.GetPath().c_str());
    }
}

bool follow_growth(CQB_DialogAnchorList& anchors, unsigned width, unsigned height, int start_width,
                   int start_height) {
    if (start_width == 0 && start_height == 0) {
        return false;
    }
    anchors.LayoutGrown(start_width, start_height, width, height);
    return true;
}

}  // namespace tarnix::ui
