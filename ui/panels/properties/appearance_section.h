// The Fill and stroke section of the properties panel: the selection's fill (type, swatch,
// opacity) and stroke (type, swatch, opacity, width, join, miter limit, end cap, line style),
// or the global appearance style when nothing is selected. What it shows comes from
// FillStrokeDisplay and every change goes through FillStrokeEditor; the section binds both to
// its controls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "ui/controls/swatch_button.h"
#include "ui/panels/properties/appearance_workspace.h"
#include "ui/panels/properties/fill_stroke_apply.h"
#include "ui/panels/properties/fill_stroke_section.h"
#include "ui/panels/properties/properties_panel.h"

class CQB_VemoPropertiesSectionUI4Appearance : public CQB_VemoPropertiesSectionUI4,
                                               public CQB_VemoAppearanceWorkspace,
                                               public CQB_VemoSwatchOwner {
public:
    static const Traits kTraits;

    enum Item : int {
        kFillTypeList = 1692,
        kFillSwatch = 1204,
        kFillSlider = 1805,
        kFillOpacityBox = 1599,
        kStrokeTypeList = 1075,
        kStrokeSwatch = 1206,
        kStrokeSlider = 1806,
        kStrokeOpacityBox = 1600,
        kWidthBox = 1914,
        kMiterBox = 1915,
        kButtCap = 1411,
        kRoundCap = 1412,
        kSquareCap = 1413,
        kMiterJoin = 1916,
        kRoundJoin = 1917,
        kBevelJoin = 1918,
        kLineStyleList = 1189,
        kEditLineStyleButton = 1143,
    };
    // Line style list entries.
    static constexpr int kLineStyleItemWidth = 300;
    static constexpr int kLineStyleItemHeight = 20;

    explicit CQB_VemoPropertiesSectionUI4Appearance(CQB_VemoPropertiesUI4* panel);
    ~CQB_VemoPropertiesSectionUI4Appearance() override;

    // The section contract.
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh(CQB_VemoPropContainerView* group) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnHScroll(::win::WPARAM code, ::win::HWND control) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool OnMessage(::win::MSG* msg) override;
    bool OnDrawItem(int control_id, ::win::DRAWITEMSTRUCT* item) override;

    // While the eyedropper is held: the sampled object's fill and/or stroke; no object shows the
    // selection's own values again.
    void ShowSample(CQB_VemoObject* source, bool fill, bool stroke);

    void FillLineStyleList();
    void EnableLineStyle(bool enable);
    // Draws one line style entry: its dash sample on the row, highlighted when selected.
    void DrawLineStyleItem(const ::win::DRAWITEMSTRUCT& item);

    // The main window's side, reached through the panel's workspace.
    CQB_VemoDocument* GetCurrentDocument() override;
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override;
    void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) override;
    void RedrawCanvas(std::uint32_t flags) override;
    void RefreshLayersPanel(bool scroll_to_top) override;

    // The swatch buttons' requests go to the editor.
    void ShowPatternChooser() override;
    void ShowGradientEditor() override;
    void ShowPenColorChooser() override;

    // The control bound to an item, or null.
    CQB_Control* Control(int item);
    CQB_ControlDropList& FillTypeList() { return fill_type_list_; }
    CQB_ControlDropList& StrokeTypeList() { return stroke_type_list_; }
    CQB_ControlDropList& LineStyleList() { return line_style_list_; }
    CQB_VemoControlFillButton4& FillSwatch() { return fill_; }
    CQB_VemoControlStrokeButton4& StrokeSwatch() { return stroke_; }
    CQB_ControlSlider& FillSlider() { return fill_slider_; }
    CQB_ControlSlider& StrokeSlider() { return stroke_slider_; }
    CQB_ControlEditBoxMeasure& FillOpacityBox() { return fill_opacity_; }
    CQB_ControlEditBoxMeasure& StrokeOpacityBox() { return stroke_opacity_; }
    CQB_ControlEditBox& WidthBox() { return width_; }
    CQB_ControlEditBox& MiterBox() { return miter_; }
    // Whether a cap or join button shows pressed.
    bool IsPressed(int item);
    tarnix::ui::FillStrokeDisplay& Display() { return display_; }
    tarnix::ui::FillStrokeEditor& Editor() { return editor_; }

private:
    CQB_VemoAppearanceWorkspace* workspace() const;
    // The controls take what the display holds, and the display what the controls show.
    void show();
    void take();

    CQB_ControlDropList fill_type_list_;
    CQB_ControlDropList stroke_type_list_;
    CQB_VemoControlFillButton4 fill_;
    CQB_VemoControlStrokeButton4 stroke_;
    std::array<CQB_ControlButtonSticky, 3> caps_;
    std::array<CQB_ControlButtonSticky, 3> joins_;
    CQB_ControlEditBox miter_;
    CQB_ControlEditBox width_;
    CQB_ControlSlider fill_slider_;
    CQB_ControlEditBoxMeasure fill_opacity_;
    CQB_ControlSlider stroke_slider_;
    CQB_ControlEditBoxMeasure stroke_opacity_;
    CQB_ControlButton edit_line_style_;
    CQB_ControlDropList line_style_list_;
    CQB_ToolTip tooltips_;
    tarnix::ui::FillStrokeDisplay display_;
    tarnix::ui::FillStrokeEditor editor_;
};
