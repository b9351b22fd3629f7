// The custom size dialogs of the Cutter menu: CQB_VemoCustomMatSizeDialog ("Custom Mat Size":
// the mat in a chosen unit and the user's named mat sizes) and CQB_VemoCustomMaterialSizeDialog
// ("Custom Material Size": width and height from 2 to 40 inches). Sizes are thousandths of an
// inch throughout.
#pragma once

#include <cstdint>
#include <string>

#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"

class CQB_VemoCustomMatSize;
class CQB_VemoCutHost;

namespace tarnix::ui {

// Units of the mat size dialog, in the order of its list.
enum MatSizeUnit : int { kMatInches = 0, kMatCentimetres = 1, kMatMillimetres = 2 };
// How many of the unit make an inch; an unknown unit counts as inches.
double UnitsPerInch(int unit);
// The dialog's unit for a document's display units (0 inches, 1 millimetres, 2 centimetres).
int MatUnitOfDocumentUnits(std::int32_t units);
// A typed value in the unit as thousandths of an inch, truncated toward zero.
std::int32_t ThousandthsOf(double value, int unit);
// The list row of a custom size: "name (W x H unit)" with two decimals in the entry's own unit;
// an unknown unit lists in inches.
std::wstring CustomMatRow(const CQB_VemoCustomMatSize& entry);
// Whether a custom material side (inches) lies within 2 .. 40.
bool MaterialSideAccepted(double inches);

}  // namespace tarnix::ui

class CQB_VemoCustomMatSizeDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 402;
    enum Item : int {
        kWidth = 1385,
        kHeight = 1386,
        kUnit = 1807,
        kSavePreset = 1169,
        kName = 1599,
        kList = 1600,
        kRemove = 1885,
        kRemoveAll = 1886,
    };
    static constexpr unsigned kSizeRange = 481;
    static constexpr unsigned kNameMissing = 639;
    static constexpr unsigned kReplaceQuestion = 641;
    static constexpr unsigned kPresetsColumn = 712;
    static constexpr int kPresetsColumnWidth = 200;

    explicit CQB_VemoCustomMatSizeDialog(CQB_VemoCutHost* workspace) : workspace_(workspace) {}

    ::win::INT_PTR Run(::win::HWND owner);

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    // Reads the size and keeps a preset when asked; false (with its message) keeps the dialog.
    bool StoreValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    // Applies the stored size on OK and rebuilds the workspace's custom mat menu after a change
    // of the list, then ends the dialog.
    void EndWith(int id);

    void FillList();
    void OnUnitChanged();
    void RemoveSelected();
    void RemoveAll();

    int GetUnit() const { return unit_; }
    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }

private:
    void set_spin_limits();
    void show_sizes(double width, double height);
    void update_remove();
    // False when the size in thousandths lies outside 1 inch .. `maximum`, after saying so.
    bool size_accepted(std::int32_t size, std::int32_t maximum, double maximum_inches);

    CQB_VemoCutHost* workspace_;
    int unit_ = tarnix::ui::kMatInches;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool list_changed_ = false;
    CQB_ControlEditBox width_box_;
    CQB_ControlEditBox height_box_;
    CQB_ControlDropList unit_list_;
    CQB_ControlCheckBox save_preset_;
    CQB_ControlEditBox name_box_;
    CQB_ControlListView list_;
    CQB_ControlButton remove_;
    CQB_ControlButton remove_all_;
};

class CQB_VemoCustomMaterialSizeDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 414;
    static constexpr int kWidth = 1419;
    static constexpr int kHeight = 1420;

    // The two sizes are read when the dialog opens and written on OK.
    CQB_VemoCustomMaterialSizeDialog(std::int32_t* width, std::int32_t* height)
        : width_(width), height_(height) {}

    ::win::INT_PTR Run(::win::HWND owner);

    bool OnInitDialog() override;
    // Both sides within 2 .. 40 inches are stored; otherwise nothing is and no message is shown.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

private:
    std::int32_t* width_;
    std::int32_t* height_;
    CQB_ControlEditBox width_box_;
    CQB_ControlEditBox height_box_;
};
