#include "ui/cutting/cutters/cutter_settings_dialog_dav.h"

#include "platform/win/dialog.h"
#include "platform/win/window.h"

CQB_VemoCutterSettingsDialog_Dav::CQB_VemoCutterSettingsDialog_Dav(CQB_VemoCutHost* workspace,
                                                                   CQB_VemoCutter* cutter,
                                                                   std::uint32_t features,
                                                                   std::uint32_t features2)
    : CQB_VemoCutterSettingsDialog(workspace, cutter, features, features2) {
    Marks().SetChecksBarcodeNumber(true);
}

bool CQB_VemoCutterSettingsDialog_Dav::BindControls() {
    CQB_VemoCutterSettingsDialog::BindControls();
    // Segment marks along X alone leave the Y check box out.
    if ((GetFeatures() & tarnix::ui::kShowSegmentsX) != 0) {
        ::win::ShowWindow(::win::GetDlgItem(GetHwnd(), CQB_VemoCutterMarksPane::kSegmentsY),
                          ::win::SW_HIDE);
    }
    return true;
}
