// The four image effect dialogs (Black & White, Brightness/Contrast, Grayscale, Halftone) and
// the dither lists two of them share.
#pragma once

#include <array>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "ui/dialogs/effects/image_fx_dialog.h"

class CQB_VemoImageFxBlackWhite;
class CQB_VemoImageFxBrightness;
class CQB_VemoImageFxDitherBaseSettings;
class CQB_VemoImageFxGrayscale;
class CQB_VemoImageFxHalftone;

namespace tarnix::ui {

// The matrix lists' entries "2x2", "4x4", "8x8" stand for the orders 2, 4 and 8: the order of
// an entry (0 for none) and the entry of an order (-1 for one the list does not show).
int matrix_order_of_entry(int entry);
int matrix_entry_of_order(int order);

// Whole numbers only: the text as an int, false for an empty box or anything else.
bool read_whole_number(const CQB_ControlEditBox& box, int* value);

}  // namespace tarnix::ui

// The dither method, matrix and pattern lists of the Black & White and Grayscale dialogs; a
// resource without them (891) leaves the part unbound and the effect's defaults stand.
class CQB_VemoImageFxDialog_DitherBase {
public:
    static constexpr int kMethodList = 2127;
    static constexpr int kMatrixList = 2128;
    static constexpr int kPatternList = 2129;
    static constexpr int kMatrixLabel = 2130;
    static constexpr int kPatternLabel = 2131;
    // CBN_SELCHANGE
    static constexpr int kSelectionChanged = 1;

    explicit CQB_VemoImageFxDialog_DitherBase(CQB_VemoImageFxDialog* owner) : owner_(owner) {}
    virtual ~CQB_VemoImageFxDialog_DitherBase() = default;

    void BindControls();
    void FillLists();
    void LoadValues(CQB_VemoImageFxDitherBaseSettings* settings);
    // True for the three lists' ids, whatever the notification.
    bool OnCommand(int command_id, int notification);
    virtual void OnMethodChanged();
    virtual void OnMatrixChanged();
    virtual void OnPatternChanged();

    CQB_ControlDropList& MethodList() { return method_; }
    CQB_ControlDropList& MatrixList() { return matrix_; }
    CQB_ControlDropList& PatternList() { return pattern_; }

private:
    // Ordered dithering shows the matrix and pattern lists and their labels; the other methods
    // hide them; an unknown one changes nothing.
    void show_for_method(int method);

    CQB_ControlDropList method_;
    CQB_ControlDropList matrix_;
    CQB_ControlDropList pattern_;
    CQB_ControlStaticText matrix_label_;
    CQB_ControlStaticText pattern_label_;
    CQB_VemoImageFxDialog* owner_;
    CQB_VemoImageFxDitherBaseSettings* settings_ = nullptr;
};

class CQB_VemoImageFxDialog_BlackWhite : public CQB_VemoImageFxDialog {
public:
    static constexpr int kResource = 891;
    static constexpr int kThresholdBox = 1599;
    static constexpr int kThresholdSlider = 1805;

    CQB_VemoImageFxDialog_BlackWhite(CQB_VemoDialogHost* workspace,
                                     CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void OnThresholdSlider();

    CQB_VemoImageFxBlackWhite* Effect() const;
    CQB_VemoImageFxDialog_DitherBase& Dither() { return dither_; }

private:
    CQB_VemoImageFxDialog_DitherBase dither_{this};
    CQB_ControlEditBox threshold_;
    CQB_ControlSlider slider_;
};

class CQB_VemoImageFxDialog_Brightness : public CQB_VemoImageFxDialog {
public:
    static constexpr int kResource = 897;
    static constexpr int kBrightnessBox = 2125;
    static constexpr int kContrastBox = 2017;
    static constexpr int kBrightnessSlider = 2126;
    static constexpr int kContrastSlider = 2124;

    CQB_VemoImageFxDialog_Brightness(CQB_VemoDialogHost* workspace,
                                     CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void OnBrightnessSlider();
    void OnContrastSlider();

    CQB_VemoImageFxBrightness* Effect() const;

private:
    // The stored value a box and slider edit: 0 brightness, 1 contrast.
    int& value(int row) const;
    void on_slider(int row);

    std::array<CQB_ControlEditBox, 2> boxes_;
    std::array<CQB_ControlSlider, 2> sliders_;
};

class CQB_VemoImageFxDialog_Grayscale : public CQB_VemoImageFxDialog {
public:
    static constexpr int kResource = 896;
    static constexpr int kMethodList = 1807;
    static constexpr int kThresholdBox = 2122;
    static constexpr int kThresholdSlider = 2121;

    CQB_VemoImageFxDialog_Grayscale(CQB_VemoDialogHost* workspace,
                                    CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void OnThresholdSlider();

    CQB_VemoImageFxGrayscale* Effect() const;
    CQB_VemoImageFxDialog_DitherBase& Dither() { return dither_; }

private:
    CQB_VemoImageFxDialog_DitherBase dither_{this};
    CQB_ControlDropList method_;
    CQB_ControlEditBox threshold_;
    CQB_ControlSlider slider_;
};

class CQB_VemoImageFxDialog_Halftone : public CQB_VemoImageFxDialog {
public:
    static constexpr int kResource = 895;
    static constexpr int kModeList = 1807;
    static constexpr int kDiffusionLabel = 2118;
    static constexpr int kDiffusionList = 2115;
    static constexpr int kMatrixLabel = 2119;
    static constexpr int kMatrixList = 2116;
    static constexpr int kPatternLabel = 2120;
    static constexpr int kPatternList = 2117;

    CQB_VemoImageFxDialog_Halftone(CQB_VemoDialogHost* workspace,
                                   CQB_VemoSelectionList* selection);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    void OnModeChanged();

    CQB_VemoImageFxHalftone* Effect() const;

private:
    // Dithering shows the matrix and pattern rows, error diffusion the diffusion row.
    void show_for_mode(int mode);
    // Stores a list's changed value and refreshes with auto preview.
    void store_choice(int& field, int value);

    CQB_ControlDropList mode_;
    CQB_ControlStaticText diffusion_label_;
    CQB_ControlDropList diffusion_;
    CQB_ControlStaticText matrix_label_;
    CQB_ControlDropList matrix_;
    CQB_ControlStaticText pattern_label_;
    CQB_ControlDropList pattern_;
};
