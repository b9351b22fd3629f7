// The Text section of the properties panel: the current text attributes (font by view, bold and
// italic, justification, sizing, size, spacing, offset, width and character rotation), written
// back to the attributes new text takes and, when only texts are selected, to those texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "ui/dialogs/fonts/font_list_painter.h"
#include "ui/panels/properties/properties_panel.h"
#include "ui/panels/properties/text_workspace.h"

class CQB_VemoDocument;
class CQB_VemoFont;
class CQB_VemoSelectionList;

namespace tarnix::document {
class UndoAction;
}

class CQB_VemoPropertiesSectionUI4Text : public CQB_VemoPropertiesSectionUI4 {
public:
    static const Traits kTraits;

    enum Item : int {
        kViewList = 1118,
        kFontList = 1086,
        kSizingList = 1807,
        kSizeBox = 1116,
        kOffsetBox = 1127,
        kTrackingBox = 1125,
        kWidthBox = 1121,
        kLeadingBox = 1599,
        kFavoriteButton = 1026,
        kBoldBox = 1087,
        kItalicBox = 1024,
        kJustifyLeft = 1919,
        kJustifyCenter = 1409,
        kJustifyRight = 1410,
        kJustifyFull = 1411,
        kJustifyOptions = 1412,
        kReloadButton = 1025,
        kFontFileButton = 1682,
        kRotationKindList = 1123,
        kAngleBox = 1128,
        kSkewAngleBox = 1129,
    };
    enum View : int { kViewAll = 0, kViewFavorites = 1, kViewProject = 2, kViewFurther = 3 };
    // Each font entry's size, and the drop-down's width.
    static constexpr int kEntryWidth = 300;
    static constexpr int kEntryHeight = 20;
    static constexpr wchar_t kMixedFontMarker[] = L"----------------";
    // Sizes below this, in inches, are raised to it.
    static constexpr double kSmallestSize = 0.05;

    explicit CQB_VemoPropertiesSectionUI4Text(CQB_VemoPropertiesUI4* panel);
    ~CQB_VemoPropertiesSectionUI4Text() override;

    // The section contract.
    bool AttachControls() override;
    bool InitControls() override;
    void OnUnitsChanged() override;
    bool OnControlNotify(std::uintptr_t focus, ::win::HWND control) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnDrawItem(int control_id, ::win::DRAWITEMSTRUCT* item) override;
    // Measures the font list's entries; lets every message go on as usual.
    bool OnMessage(::win::MSG* msg) override;
    void Refresh(CQB_VemoPropContainerView* group) override;

    // Fonts. A null font stands for the differing fonts of the selected texts.
    void SelectFont(const CQB_VemoFont* font, bool apply);
    void ShowFontsOfView(int view);
    void OnFavoritesChanged(int index, bool added);
    void OnProjectFontsChanged(int index, bool added);
    void OnFurtherFontsChanged(int index, bool added);
    void OnFontChosen();
    void OnViewChosen();
    void OnFavoriteButton();
    void OnBold();
    void OnItalic();

    // Attributes.
    void SetUnit(int unit_code);
    // Inches or fractions; false, with the box showing its last value again, when it holds no
    // number.
    bool ReadSize(double* size);
    bool ReadVerticalOffset(double* offset);
    bool ReadLeading(double* leading);
    bool ReadWidth(double* width);
    bool ReadTracking(double* tracking);
    void CommitSize();
    void CommitWidth();
    void CommitTracking();
    void CommitLeading();
    void CommitVerticalOffset();
    void CommitAngle();
    void CommitSkewAngle();
    void OnSizing();
    void OnRotationKind();
    void OnJustify(int control_id);
    void OnJustificationOptions();

    // The keeper of the font list's drop-down on the monitor's work area.
    static ::win::LRESULT KeepDropDownOnScreen(::win::HWND hwnd, ::win::UINT message,
                                               ::win::WPARAM wparam, ::win::LPARAM lparam);

    int ShownView() const;
    bool MarkerShown() const { return marker_shown_ != 0; }
    double UnitFactor() const { return factor_; }
    CQB_ControlDropList& ViewList() { return view_list_; }
    CQB_ControlDropList& FontList() { return font_list_; }
    CQB_ControlDropList& SizingList() { return sizing_list_; }
    CQB_ControlDropList& RotationKindList() { return rotation_kind_list_; }
    CQB_ControlCheckBox& BoldBox() { return bold_; }
    CQB_ControlCheckBox& ItalicBox() { return italic_; }
    CQB_ControlButton* Button(int item);
    CQB_ControlEditBox* Box(int item);
    const CQB_VemoFontListPainter& Painter() const { return painter_; }

private:
    CQB_VemoTextWorkspace* workspace() const;
    CQB_VemoDocument* document() const;
    CQB_VemoSelectionList* selection() const;
    bool all_textual() const;
    bool edits_whole_text(bool with_node_tool) const;
    // The shown view's font list, or null.
    const std::vector<std::unique_ptr<CQB_VemoFont>>* view_fonts(int view) const;
    // The font of a font list entry (the marker counted), or null.
    CQB_VemoFont* font_of_entry(int entry) const;
    void remove_marker();
    void on_font_list_changed(int view, int index, bool added);
    void on_style_box(bool bold);
    // One undoable step named by a string id; `change` records its texts into the action.
    // Answers whether anything changed.
    bool record(unsigned name_id, bool redraw,
                const std::function<void(tarnix::document::UndoAction*)>& change);
    void show_length(CQB_ControlEditBoxMeasure& box, double inches, bool mixed);
    void show_percent(CQB_ControlEditBoxMeasure& box, double fraction, bool mixed);
    void show_angle(CQB_ControlEditBox& box, double degrees, bool mixed);
    void show_justification(int justification);
    void show_rotation_kind();
    void show_sizing();
    bool read_scaled(CQB_ControlEditBoxMeasure& box, double divisor, double* out);
    void commit_spacing(int which);
    void commit_angle(bool skew);

    CQB_ControlDropList view_list_;
    CQB_ControlDropList font_list_;
    CQB_ControlDropList sizing_list_;
    CQB_ControlEditBoxMeasure size_;
    CQB_ControlEditBoxMeasure offset_;
    CQB_ControlEditBoxMeasure tracking_;
    CQB_ControlEditBoxMeasure width_;
    CQB_ControlEditBoxMeasure leading_;
    CQB_ControlButton favorite_;
    CQB_ControlCheckBox bold_;
    CQB_ControlCheckBox italic_;
    // The bold and italic boxes' icons, held as a button holds its own.
    std::array<::win::HICON, 2> style_icons_{};
    std::array<unsigned, 2> style_icon_ids_{};
    std::array<CQB_ControlButtonSticky, 4> justify_;
    CQB_ControlButton justify_options_;
    CQB_ControlButton reload_;
    CQB_ControlButton font_file_;
    CQB_ControlDropList rotation_kind_list_;
    CQB_ControlEditBox angle_;
    CQB_ControlEditBox skew_angle_;
    ::win::WNDPROC font_list_proc_ = nullptr;
    std::int32_t marker_shown_ = 0;
    CQB_VemoFontListPainter painter_;
    double factor_ = 1.0;
    CQB_ToolTip tooltips_;
};
