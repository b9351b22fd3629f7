// The modal colour picker (dialog 932) with its "General" (933) and "Palettes" (958) panes.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "core/text/color.h"
#include "framework/colors/color_picker_controls.h"
#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"

class CQB_ColorPaletteSet;

// What callers hand the picker and read back after IDOK.
struct CQB_ColorPickerRecord {
    CQB_Color color;
    std::int32_t mode = 2;  // 0 CMYK, 1 HSL, 2 RGB
};

class CQB_ColorPickerModelsPane : public CQB_Dialog {
public:
    static constexpr int kTemplateId = 933;
    explicit CQB_ColorPickerModelsPane(CQB_ColorPickerDialog* owner);
    ~CQB_ColorPickerModelsPane() override;
    bool BindControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;

    CQB_ControlColorPickerModelBar& Bar() { return bar_; }
    CQB_ControlColorPickerModelMap& Map() { return map_; }
    CQB_ControlColorPickerColorBox& Preset(int index) { return *presets_[index]; }

private:
    CQB_ControlColorPickerModelBar bar_;
    CQB_ControlColorPickerModelMap map_;
    std::array<std::unique_ptr<CQB_ControlColorPickerColorBox>, 26> presets_;
};

class CQB_ColorPickerSwatchPane : public CQB_Dialog {
public:
    static constexpr int kTemplateId = 958;
    explicit CQB_ColorPickerSwatchPane(CQB_ColorPickerDialog* owner);
    ~CQB_ColorPickerSwatchPane() override;
    bool BindControls() override;
    void LoadValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnVScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;

    void ShowSelectedPalette();
    CQB_ColorPickerDialog* Owner() const { return owner_; }
    void SetHoverName(const wchar_t* name);
    CQB_ControlDropList& Palettes() { return palettes_; }
    CQB_ControlColorPickerPaletteColorList& List() { return list_; }
    CQB_ControlColorPickerPaletteColors& Grid() { return grid_; }
    CQB_ControlScrollView& ListView() { return list_view_; }
    CQB_ControlScrollView& GridView() { return grid_view_; }

private:
    void show_grid(bool grid);

    CQB_ColorPickerDialog* owner_;
    CQB_ColorPaletteSet* set_ = nullptr;
    CQB_ControlDropList palettes_;
    CQB_ControlRadioButton list_button_;
    CQB_ControlRadioButton grid_button_;
    CQB_ControlStaticText hover_;
    CQB_ControlScrollBar list_bar_;
    CQB_ControlScrollBar grid_bar_;
    CQB_ControlScrollView list_view_;
    CQB_ControlScrollView grid_view_;
    CQB_ControlColorPickerPaletteColorList list_;
    CQB_ControlColorPickerPaletteColors grid_;
};

class CQB_ColorPickerDialog : public CQB_Dialog {
public:
    static constexpr int kTemplateId = 932;

    CQB_ColorPickerDialog();
    ~CQB_ColorPickerDialog() override;

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnClose() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnHScroll(::win::WPARAM wparam, ::win::HWND scroll_bar) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;

    // Runs the picker modally on resource 932.
    ::win::INT_PTR Run(::win::HWND owner, ClosedHandler handler = {});

    void SetModel(int mode);
    void UpdateControls();
    void ColorFromSliders(CQB_Color* color);
    void OnSliderMoved(int row);
    void ApplyEdits();
    void ApplyHex();
    void SetColor(const CQB_Color& color);
    void ApplyModelValues();
    void UpdateMapFromColor();
    void AddToCustomColors();
    void OnTabChanged(int tab);

    void SetRecord(CQB_ColorPickerRecord* record) { record_ = record ? record : &own_record_; }
    CQB_ColorPickerRecord* Record() const { return record_; }
    const CQB_Color& CurrentColor() const { return current_; }
    int Mode() const { return mode_; }
    int MapModel() const { return map_model_; }
    double BarFraction() const { return bar_; }
    double MapX() const { return map_x_; }
    double MapY() const { return map_y_; }
    void SetBarFraction(double f) { bar_ = f; }
    void SetMapFractions(double x, double y) {
        map_x_ = x;
        map_y_ = y;
    }
    CQB_ControlColorPickerColorBoxCustom* Target() const { return target_; }
    void SetTarget(CQB_ControlColorPickerColorBoxCustom* box) { target_ = box; }
    void SetFirstTab(int tab) { first_tab_ = tab; }

    // Controls, for the panes and for tests.
    CQB_ControlTab& Tab() { return tab_; }
    CQB_ControlDropList& ModelList() { return model_list_; }
    CQB_ControlSlider& Slider(int row) { return sliders_[row - 1]; }
    CQB_ControlEditBox& ValueBox(int row) { return values_[row - 1]; }
    CQB_ControlStaticText& Label(int row) { return labels_[row - 1]; }
    CQB_ControlEditBox& HexBox() { return hex_; }
    CQB_ControlColorPickerColorBox& OldBox() { return old_box_; }
    CQB_ControlColorPickerColorBox& NewBox() { return new_box_; }
    CQB_ControlColorPickerColorBoxCustom& Custom(int slot) { return *custom_[slot - 1]; }
    CQB_ColorPickerModelsPane& ModelsPane() { return models_; }
    CQB_ColorPickerSwatchPane& SwatchPane() { return swatches_; }

private:
    void show_new();
    int row_count() const { return mode_ == 0 ? 4 : 3; }

    CQB_ColorPickerRecord own_record_;
    CQB_ColorPickerRecord* record_;
    CQB_Color current_;
    int mode_ = 2;
    int map_model_ = 3;
    double bar_ = 1;
    double map_x_ = 1;
    double map_y_ = 0;
    CQB_ControlColorPickerColorBoxCustom* target_ = nullptr;
    int first_tab_ = 0;

    CQB_ControlTab tab_;
    std::array<CQB_ControlStaticText, 4> labels_;
    std::array<CQB_ControlSlider, 4> sliders_;
    std::array<CQB_ControlEditBox, 4> values_;
    CQB_ControlStaticText hex_label_;
    CQB_ControlEditBox hex_;
    CQB_ControlDropList model_list_;
    CQB_ControlColorPickerColorBox old_box_;
    CQB_ControlColorPickerColorBox new_box_;
    std::array<std::unique_ptr<CQB_ControlColorPickerColorBoxCustom>, 16> custom_;
    CQB_ControlButton add_custom_;
    CQB_ColorPickerModelsPane models_;
    CQB_ColorPickerSwatchPane swatches_;
};

namespace tarnix::framework {

// What a test runs on a colour button's picker once the picker has its window.
using ColorPickerHook = std::function<void(CQB_ColorPickerDialog&)>;

// The picker a colour button opens: it runs the button's test hook, when one is set, after its
// own set-up.
class HookedColorPicker : public CQB_ColorPickerDialog {
public:
    explicit HookedColorPicker(const ColorPickerHook& hook) : hook_(hook) {}
    bool OnInitDialog() override;

private:
    const ColorPickerHook& hook_;
};

}  // namespace tarnix::framework
