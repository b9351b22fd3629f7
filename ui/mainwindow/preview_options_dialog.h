// The preview mode's floating window: its check boxes choose what the preview shows; "Done" ends
// the mode.
#pragma once

#include <array>
#include <cstdint>

#include "core/text/color.h"
#include "framework/controls/image_control.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoWorkspaceUI;

class CQB_VemoPreviewOptionsDialog4 : public CQB_Dialog {
public:
    static constexpr int kDoneButton = 1;
    static constexpr int kSwatchCount = 4;
    // Beside the cut, draw, score and printable boxes.
    static constexpr std::array<int, kSwatchCount> kSwatchIds{2024, 1079, 1080, 1081};

    explicit CQB_VemoPreviewOptionsDialog4(CQB_VemoWorkspaceUI& workspace)
        : workspace_(workspace) {}

    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // The close box and Alt+F4, as Escape and "Done": the window never goes while the mode stays.
    bool OnClose() override;
    bool BindControls() override;
    // The swatches' colours; the score swatch and box stay disabled.
    void FillLists();
    // Each box from its setting.
    void LoadValues() override;
    // Every box into its setting.
    bool StoreValues() override;
    // Keeps the window's place for the next preview and ends the preview mode.
    void RememberPositionAndClose();

    CQB_ControlImage& Swatch(int index) { return swatches_[static_cast<std::size_t>(index)]; }
    const CQB_Color& SwatchColor(int index) const {
        return swatch_colors_[static_cast<std::size_t>(index)];
    }

private:
    CQB_VemoWorkspaceUI& workspace_;
    std::array<CQB_ControlImage, kSwatchCount> swatches_;
    std::array<CQB_Color, kSwatchCount> swatch_colors_;
};
