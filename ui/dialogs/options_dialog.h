// CQB_VemoOptionsDialog: the Preferences dialog with its General, Edit and Grid pages.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/settings/app_settings.h"
#include "framework/controls/controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"

// What the dialog needs of the main window it belongs to.
class CQB_VemoOptionsOwner {
public:
    virtual ~CQB_VemoOptionsOwner() = default;
    // The current document's unit: 0 inch, 1 millimetre, 2 centimetre; 0 without a document.
    virtual int DocumentUnit() const { return 0; }
    // Applies the changed record to the working state and redraws the mat (after OK).
    virtual void ApplySettings(CQB_AppSettings& settings) {}
};

class CQB_VemoOptionsDialog;

namespace tarnix::ui {

// A page of the Options dialog: binds and sets up its controls as it opens, and loads and stores
// its part of the settings.
class OptionsPane : public CQB_Dialog {
public:
    explicit OptionsPane(CQB_VemoOptionsDialog* dialog) : dialog_(dialog) {}
    bool OnInitDialog() override;
    virtual void Load(const CQB_AppSettings& settings) = 0;
    virtual void Store(CQB_AppSettings& settings) = 0;

protected:
    CQB_VemoOptionsDialog* dialog_;
};

// A page with lengths in measure boxes, shown in the document's unit (the stored inches times
// factor_): a box the user leaves is shown again to three decimals.
class LengthOptionsPane : public OptionsPane {
public:
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    double UnitFactor() const { return factor_; }

protected:
    // `boxes` are the page's own, not yet made when the page hands them in.
    LengthOptionsPane(CQB_VemoOptionsDialog* dialog, std::vector<CQB_ControlEditBoxMeasure*> boxes)
        : OptionsPane(dialog), length_boxes_(std::move(boxes)) {}

    const std::vector<CQB_ControlEditBoxMeasure*> length_boxes_;
    double factor_ = 1.0;
};

}  // namespace tarnix::ui

class CQB_VemoOptionsGeneralPane : public tarnix::ui::OptionsPane {
public:
    using OptionsPane::OptionsPane;
    bool BindControls() override;
    bool InitControls() override;
    void Load(const CQB_AppSettings& settings) override;
    void Store(CQB_AppSettings& settings) override;

    CQB_ControlDropList& SvgDpi() { return svg_dpi_; }
    // "Disable Quicktime for Importing Images": kept in the settings, never offered.
    static constexpr int kMediaFrameworkCheck = 1686;

private:
    struct Check {
        int id;
        bool CQB_AppSettings::*field;
        CQB_ControlCheckBox box;
    };
    CQB_ControlDropList svg_dpi_;
    Check checks_[10] = {
        {1055, &CQB_AppSettings::remember_last_mat_size, {}},
        {1169, &CQB_AppSettings::auto_scale_mat_to_fit_window, {}},
        {1054, &CQB_AppSettings::keep_mat_visible, {}},
        {2056, &CQB_AppSettings::auto_prop_tabs, {}},
        {1170, &CQB_AppSettings::warn_too_many_fonts, {}},
        {2097, &CQB_AppSettings::disable_open_preview, {}},
        {2313, &CQB_AppSettings::embed_image_plyx, {}},
        {2437, &CQB_AppSettings::show_font_menu_sample, {}},
        {1043, &CQB_AppSettings::old_font_scan, {}},
        {kMediaFrameworkCheck, &CQB_AppSettings::disable_quicktime, {}},
    };
};

class CQB_VemoOptionsEditPane : public tarnix::ui::LengthOptionsPane {
public:
    explicit CQB_VemoOptionsEditPane(CQB_VemoOptionsDialog* dialog)
        : LengthOptionsPane(dialog, {&nudge_, &arrow_key_, &shadow_size_}) {}
    bool BindControls() override;
    bool InitControls() override;
    void Load(const CQB_AppSettings& settings) override;
    void Store(CQB_AppSettings& settings) override;

    CQB_ControlEditBox& Angle() { return angle_; }
    CQB_ControlEditBoxMeasure& Nudge() { return nudge_; }
    CQB_ControlEditBoxMeasure& ArrowKey() { return arrow_key_; }
    CQB_ControlEditBoxMeasure& ShadowSize() { return shadow_size_; }
    CQB_ControlEditBox& Threshold() { return threshold_; }

private:
    struct Check {
        int id;
        bool CQB_AppSettings::*field;
        bool inverted;
        CQB_ControlCheckBox box;
    };
    void prepare_units(int unit);

    CQB_ControlEditBox angle_;
    CQB_ControlEditBoxMeasure nudge_;
    CQB_ControlEditBoxMeasure arrow_key_;
    CQB_ControlEditBoxMeasure shadow_size_;
    CQB_ControlEditBox threshold_;
    CQB_ControlCheckBox shadowing_;
    Check checks_[5] = {
        {1688, &CQB_AppSettings::keep_drag_objects_on_mat, false, {}},
        {1684, &CQB_AppSettings::keep_proportions_by_default, false, {}},
        {1047, &CQB_AppSettings::keep_proportions_free_transform, true, {}},
        {1687, &CQB_AppSettings::auto_simplify, false, {}},
        {1169, &CQB_AppSettings::fill_closed_only, false, {}},
    };
};

class CQB_VemoOptionsGridPane : public tarnix::ui::LengthOptionsPane {
public:
    explicit CQB_VemoOptionsGridPane(CQB_VemoOptionsDialog* dialog)
        : LengthOptionsPane(dialog, {&spacing_}) {}
    bool BindControls() override;
    bool InitControls() override;
    void Load(const CQB_AppSettings& settings) override;
    void Store(CQB_AppSettings& settings) override;

    CQB_ControlEditBoxMeasure& Spacing() { return spacing_; }
    CQB_ControlEditBox& Subdivisions() { return subdivisions_; }

private:
    CQB_ControlEditBoxMeasure spacing_;
    CQB_ControlEditBox subdivisions_;
};

class CQB_VemoOptionsDialog : public CQB_Dialog {
public:
    static constexpr int kDialogId = 859;
    static constexpr int kGeneralPaneId = 238;
    static constexpr int kEditPaneId = 353;
    static constexpr int kGridPaneId = 239;
    static constexpr int kRestoreDefaults = 1051;
    static constexpr int kTabControl = 1043;

    enum Tab : int { kGeneralTab = 0, kEditTab = 1, kGridTab = 2 };

    // first_tab: a Tab; any other value shows the General page.
    CQB_VemoOptionsDialog(CQB_VemoOptionsOwner* main_window, CQB_AppSettings* settings,
                          int first_tab);
    ~CQB_VemoOptionsDialog() override;

    // Runs the dialog from its resource; answers IDOK or IDCANCEL.
    ::win::INT_PTR Run(::win::HWND owner);

    void LoadValues() override;
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;

    CQB_VemoOptionsOwner* MainWindow() const { return main_window_; }
    CQB_ControlTab& Tab() { return tab_; }
    CQB_VemoOptionsGeneralPane& General() { return general_; }
    CQB_VemoOptionsEditPane& EditPane() { return edit_; }
    CQB_VemoOptionsGridPane& Grid() { return grid_; }

private:
    void load_from(const CQB_AppSettings& settings);

    int first_tab_;
    CQB_VemoOptionsGeneralPane general_;
    CQB_VemoOptionsEditPane edit_;
    CQB_VemoOptionsGridPane grid_;
    CQB_VemoOptionsOwner* main_window_;
    CQB_AppSettings* settings_;
    CQB_ControlTab tab_;
};
