// The base of the image effect dialogs: the image effect given the selected pictures, its
// filtered result in a zoomable, scrollable preview, the shared "Auto Preview", and the one "FX"
// step in which OK stores the new pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "ui/controls/image_fx_preview.h"
#include "ui/dialogs/effects/fx_dialog.h"

class CQB_VemoImageFx;

// Opens, keeps and drops its "FX" step as the vector effect dialogs do; the preview shows the
// effect's images in the dialog rather than on the canvas.
class CQB_VemoImageFxDialog : public CQB_VemoFxDialog {
public:
    static constexpr int kDialogNumber = 2215;
    static constexpr int kPreview = 2114;
    static constexpr int kHorizontalBar = 2113;
    static constexpr int kVerticalBar = 1059;
    static constexpr int kZoomIn = 2112;
    static constexpr int kZoomOut = 1791;
    static constexpr int kZoomFit = 1792;
    static constexpr int kUpdatePreview = 2111;
    static constexpr unsigned kZoomInIcon = 487;
    static constexpr unsigned kZoomOutIcon = 488;
    static constexpr unsigned kZoomFitIcon = 486;
    // The selection's image objects at any depth of groups.
    static constexpr int kImageSourceFlags = 1;

    CQB_VemoImageFxDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoImageFxDialog() override;

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnSize(unsigned width, unsigned height) override;

    // OK filters every picture at full resolution and gives each filtered one its new pixels.
    bool OnOK() override;
    void RefreshPreview() override;

    CQB_VemoImageFx* GetImageEffect() const { return image_effect_.get(); }
    CQB_VemoControlImageFxPreview& Preview() { return preview_; }
    // The client size recorded as the dialog opened.
    int InitialWidth() const { return client_width_; }
    int InitialHeight() const { return client_height_; }

protected:
    // Takes the effect, gives it the selection's pictures and the preview, and puts the objects
    // directly under the page root in the selection in their members' place.
    void StartImageEffect(std::unique_ptr<CQB_VemoImageFx> effect);

private:
    void zoom(int kind);
    void anchor_controls();

    std::unique_ptr<CQB_VemoImageFx> image_effect_;
    CQB_VemoControlImageFxPreview preview_;
    CQB_ControlScrollBar vertical_bar_;
    CQB_ControlScrollBar horizontal_bar_;
    CQB_ControlButton zoom_in_;
    CQB_ControlButton zoom_out_;
    CQB_ControlButton zoom_fit_;
    CQB_ControlButton update_;
    CQB_DialogAnchorList anchors_;
    int client_width_ = 0;
    int client_height_ = 0;
    // The preview scale the shown results were filtered for; 0 before the first.
    double filtered_scale_ = 0;
};
