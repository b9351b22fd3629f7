// Symmetrical Mirror: one side of each selected object kept and its mirror image put in place of
// the other, about an axis through a centre the user types or drags. OK is one "FX" step; the
// page snapshots taken as the dialog opens and on OK cover exactly what it did.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/mirror_preview.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;

class CQB_VemoSymmetricalMirrorDialog : public CQB_Dialog, public CQB_VemoMirrorAxisListener {
public:
    static constexpr int kResource = 944;
    static constexpr int kDialogNumber = 2230;
    static constexpr int kDirection = 2311;
    static constexpr int kCenterX = 1599;
    static constexpr int kCenterY = 2017;
    static constexpr int kCenterLine = 1169;
    static constexpr int kInputZoomIn = 2310;
    static constexpr int kInputZoomOut = 1409;
    static constexpr int kInputFit = 1410;
    static constexpr int kInputPreview = 2312;
    static constexpr int kOutputZoomIn = 1411;
    static constexpr int kOutputZoomOut = 1412;
    static constexpr int kOutputFit = 1413;
    static constexpr int kOutputPreview = 1760;
    static constexpr int kUpdatePreview = 2309;
    static constexpr int kSettingsBox = 2323;
    static constexpr int kInputBox = 2321;
    static constexpr int kOutputBox = 2322;
    static constexpr unsigned kZoomInIcon = 839;
    static constexpr unsigned kZoomOutIcon = 838;
    static constexpr unsigned kFitIcon = 837;
    static constexpr double kZoomStep = 0.1;
    static constexpr int kCenterDecimals = 3;
    // The snapshots take the whole page.
    static constexpr std::uint32_t kSnapshotMode = 1;

    // Ends the canvas's edit and opens the "FX" step with the page taken before.
    CQB_VemoSymmetricalMirrorDialog(CQB_VemoDialogHost* workspace,
                                    CQB_VemoSelectionList* selection);
    ~CQB_VemoSymmetricalMirrorDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    // The unit, "Left to Right", the selection in the input preview and the axis through the
    // centre of its bounds.
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // Settings widen; Input and Output share the added width half and half and take the added
    // height; the buttons keep to the bottom right.
    bool OnSize(unsigned width, unsigned height) override;
    // The close box is Cancel.
    bool OnClose() override;
    void MirrorAxisDragged(bool vertical_axis, double value) override;

    // 0 inch, 1 mm, 2 cm; any other unit shows inches and keeps the factor.
    void SetUnits(int document_unit);
    // Each centre box that reads as a number moves that coordinate of the axis.
    bool ReadCenter();
    void OnDirectionChanged();
    // Mirrors the selection on the page.
    bool ApplyMirror();
    // Mirrors fresh copies of the selection into the output preview; the page is left alone.
    void UpdateOutputPreview();
    // 1 records the step; any other result drops it.
    void Close(int result);

    CQB_VemoSelectionList* GetSelection() const { return selection_; }
    CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable& InputPreview() { return input_; }
    CQB_VemoControlObjectPreviewScrollable& OutputPreview() { return output_; }
    const std::vector<CQB_VemoObject*>& OutputCopies() const { return output_list_; }
    double UnitFactor() const { return factor_; }
    int Direction() const;

private:
    void make_output_copies();
    void delete_output_copies();
    void show_center(CQB_ControlEditBoxMeasure& box, double inches);
    void zoom(CQB_VemoControlObjectPreviewScrollable& preview, std::int32_t kind);

    CQB_VemoDialogHost* workspace_;
    CQB_VemoSelectionList* selection_;
    CQB_VemoPage* page_ = nullptr;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    double factor_ = 1.0;
    std::vector<std::unique_ptr<CQB_VemoObject>> output_copies_;
    std::vector<CQB_VemoObject*> output_list_;
    bool writing_ = false;
    bool ended_ = false;
    CQB_ControlDropList direction_;
    CQB_ControlEditBoxMeasure center_x_;
    CQB_ControlEditBoxMeasure center_y_;
    CQB_ControlCheckBox center_line_;
    CQB_ControlButton zoom_buttons_[6];
    CQB_ControlButton settings_box_;
    CQB_ControlButton input_box_;
    CQB_ControlButton output_box_;
    CQB_ControlButton update_button_;
    CQB_ControlButton ok_;
    CQB_ControlButton cancel_;
    int initial_width_ = 0;
    int initial_height_ = 0;
    CQB_DialogAnchorList anchors_;
    CQB_ControlScrollView input_view_;
    CQB_ControlScrollView output_view_;
    CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable input_{this};
    CQB_VemoControlObjectPreviewScrollable output_;
};
