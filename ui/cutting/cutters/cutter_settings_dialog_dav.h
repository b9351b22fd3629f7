// The cutter settings window of maker 36: the registration marks only, with the barcode number
// the printed page carries, checked through the mark layout.
#pragma once

#include "ui/cutting/cutters/cutter_settings_dialog.h"

class CQB_VemoCutterSettingsDialog_Dav : public CQB_VemoCutterSettingsDialog {
public:
    static constexpr int kDialogId = 846;

    CQB_VemoCutterSettingsDialog_Dav(CQB_VemoCutHost* workspace, CQB_VemoCutter* cutter,
                                     std::uint32_t features, std::uint32_t features2);

    bool BindControls() override;
};
