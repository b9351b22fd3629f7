// The Document section of the properties panel: the mat size, orientation and display unit of
// the current document, the grid, the workspace alpha, what the mat shows, the page colour, the
// guidelines and the mat template.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "resources/command_ids.h"
#include "ui/panels/properties/document_workspace.h"
#include "ui/panels/properties/properties_panel.h"

class CQB_VemoPage;

class CQB_VemoPropertiesSectionUI4Document : public CQB_VemoPropertiesSectionUI4 {
public:
    static const Traits kTraits;

    enum Item : int {
        kMatList = 1089,
        kOrientationList = 1090,
        kUnitsList = 1114,
        kGridBox = 1169,
        kGridSpacingBox = 1599,
        kSubdivisionsBox = 1911,
        kAlphaSlider = 1805,
        kAlphaText = 1913,
        kOutlinesBox = 1912,
        kRegMarksBox = 2313,
        kPrintMarginsBox = 2273,
        kPageColorButton = 2274,
        kPageColorBox = 2271,
        kTemplateButton = 1897,
        kTemplateNameText = 2281,
        kTemplateBox = 2275,
        kGuidelinesBox = 2270,
        kGuidelinesButton = 2276,
    };
    // The row that stands for sizes no row names, and the command it runs.
    static constexpr unsigned kCustomSizeString = 640;
    static constexpr unsigned kCustomSizeCommand = tarnix::cmd::kCutterMatSizeCustom;
    static constexpr unsigned kFirstCustomCommand = 6900;
    // The edition whose lists follow the cutter, and the maker whose models pick its mat.
    static constexpr std::int32_t kCutterMatsEdition = 5;
    static constexpr std::int32_t kSmallMatMaker = 71;

    // One mat kind: list text, command, media width and height in thousandths of an inch.
    struct MatKind {
        const wchar_t* text;
        unsigned command;
        std::int32_t width;
        std::int32_t height;
    };
    static const MatKind kMatKinds[8];
    // The mat kinds a mat list offers for the edition and the active cutter, in list order.
    static std::vector<std::int32_t> OfferedMatKinds();
    // In the cutter-mats edition, the active cutter's model index when its maker is the small-mat
    // maker (0 the 8 x 10 mat, 1 the 7.5 x 10.5 one); -1 otherwise.
    static std::int32_t SmallMatVariant();

    explicit CQB_VemoPropertiesSectionUI4Document(CQB_VemoPropertiesUI4* panel);
    ~CQB_VemoPropertiesSectionUI4Document() override;

    // The section contract.
    bool AttachControls() override;
    bool InitControls() override;
    void Refresh(CQB_VemoPropContainerView* group) override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnHScroll(::win::WPARAM code, ::win::HWND control) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    void OnUnitsChanged() override;
    void OnCutterChanged() override;

    void UpdateShowGrid();
    void UpdateGuidelines();
    void SelectCurrentMatSize();
    void UpdatePageColor();
    void SetUnits(int unit);
    std::int32_t MatKindAt(int row) const;
    int IndexOfMatKind(std::int32_t kind) const;
    void FillMatList();
    void RebuildCustomRows();
    void UpdateTemplateName();
    void OnMatSizeChosen();
    void OnOrientationChosen();
    void OnUnitsChosen();
    void OnShowGridClicked();
    void OnAlphaChanged();
    void ChoosePageColor();
    void OpenMatTemplates();

    int CustomRowCount() const { return custom_rows_; }
    int StandardRowCount() const { return standard_rows_; }
    double UnitScale() const { return unit_scale_; }
    const std::vector<std::int32_t>& RowKinds() const { return row_kinds_; }
    // The control bound to an item, or null.
    CQB_Control* Control(int item);
    CQB_ControlDropList& MatList() { return mat_list_; }
    CQB_ControlEditBoxMeasure& GridSpacingBox() { return grid_spacing_; }
    CQB_ControlEditBox& SubdivisionsBox() { return subdivisions_; }
    CQB_ControlSlider& AlphaSlider() { return alpha_slider_; }
    CQB_ControlColorButton& PageColorButton() { return page_color_; }

private:
    CQB_VemoDocumentWorkspace* workspace() const;
    CQB_VemoDocument* document() const;
    CQB_VemoPage* page() const;
    void commit_grid_spacing();
    void commit_subdivisions();
    void show_grid_spacing();
    void enable_grid_boxes(bool enable);
    void on_template_box();

    CQB_ControlDropList mat_list_;
    CQB_ControlDropList orientation_list_;
    CQB_ControlDropList units_list_;
    CQB_ControlCheckBox grid_;
    CQB_ControlEditBoxMeasure grid_spacing_;
    CQB_ControlEditBox subdivisions_;
    CQB_ControlSlider alpha_slider_;
    CQB_ControlStaticText alpha_text_;
    CQB_ControlCheckBox outlines_;
    CQB_ControlCheckBox reg_marks_;
    CQB_ControlCheckBox print_margins_;
    CQB_ControlColorButton page_color_{this};
    CQB_ControlCheckBox page_color_box_;
    CQB_ControlButton template_button_;
    CQB_ControlStaticText template_name_;
    CQB_ControlCheckBox template_box_;
    CQB_ControlCheckBox guidelines_;
    CQB_ControlButton guidelines_button_;
    std::int32_t custom_rows_ = 0;
    std::int32_t standard_rows_ = 0;
    double unit_scale_ = 1.0;
    std::vector<std::int32_t> row_kinds_;
    CQB_ToolTip tooltips_;
};
