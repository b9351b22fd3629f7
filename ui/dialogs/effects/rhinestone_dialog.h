// The Rhinestone dialog: stone size from the SS/PP table or typed, spacing, fill and fit-to-path
// options and the stone shape for the selection; Preview lays the stones out and counts them,
// OK keeps the visit as one step "Rhinestones" and Cancel or the close box gives it all back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/derived_settings.h"
#include "document/page/page_link.h"
#include "framework/controls/controls.h"
#include "framework/controls/list_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/controls/stone_list.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoSelectionList;

// One row of the stone size table: the nominal diameter and the four texts shown.
struct CQB_VemoStoneSizeRow {
    double diameter;
    std::wstring ss_name;
    std::wstring pp_name;
    std::wstring mm_range;
    std::wstring inch_range;
};

namespace tarnix::ui {

// The standard SS and PP stone sizes, in the table's order.
const std::vector<CQB_VemoStoneSizeRow>& rhinestone_size_table();
// The first row whose diameter reaches the size; 0 when none does.
int rhinestone_row_for_size(const std::vector<CQB_VemoStoneSizeRow>& table, double size);

}  // namespace tarnix::ui

class CQB_VemoRhinestoneDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 388;
    static constexpr int kDialogNumber = 2137;
    static constexpr int kTable = 1327;
    static constexpr int kSize = 1328;
    static constexpr int kSpacing = 1329;
    static constexpr int kPreviewButton = 1330;
    static constexpr int kFill = 1331;
    static constexpr int kStones = 1333;
    static constexpr int kAdjust = 1169;
    static constexpr int kMode = 1807;
    static constexpr int kThresholdLabel = 2414;
    static constexpr int kThreshold = 1599;
    static constexpr int kCountLabel = 2095;
    static constexpr int kCount = 2096;
    static constexpr int kScrollBar = 1027;
    static constexpr unsigned kStepString = 925;
    static constexpr unsigned kStoneSizeString = 706;
    static constexpr unsigned kPearlPlateString = 705;
    static constexpr unsigned kSizeRangeString = 2146;
    static constexpr unsigned kSpacingRangeString = 2147;
    // Typed limits in millimetres; the layout's stone cap stays the last guard.
    static constexpr double kMinSize = CQB_VemoRhinestoneSettings::kMinStoneMm;
    static constexpr double kMaxSize = 99;
    static constexpr double kMinSpacing = 0;
    static constexpr double kMaxSpacing = 99;
    static constexpr int kTextLimit = 64;

    // Opens the step "Rhinestones" with every selected object's appearance recorded.
    CQB_VemoRhinestoneDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoRhinestoneDialog() override;

    bool BindControls() override;
    virtual bool FillLists();
    void LoadValues() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnNotify(int control_id, void* header) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The close box is Cancel: the previews are undone, not left without a step.
    bool OnClose() override;

    virtual int GetSelectedRow() const;
    virtual void SelectRow(int row);
    virtual CQB_VemoControlRhinestoneStones& GetStonesControl() { return stones_; }
    virtual void OnTableClick();
    virtual int FindRowForSize(double size) const;
    // True when applied or nothing could be read; false (a range box shown) when refused.
    virtual bool Apply();
    virtual bool Preview();
    // False when the box reads no number or one outside its range (a box then tells the range).
    virtual bool ReadStoneSize(double* mm);
    virtual bool ReadStoneSpacing(double* mm);
    // 0 inches, 1 millimetres, 2 centimetres for the size and spacing boxes.
    virtual void SetUnit(int unit);
    virtual void OnAdjustSpacingClicked();

    void FillStoneTable();
    void AddStoneRow(int row_index, const CQB_VemoStoneSizeRow& row);
    void ShowSettings(CQB_VemoRhinestoneSettings& settings);
    // A new record from the controls; false without a readable spacing or any stone.
    bool ReadSettings(CQB_VemoRhinestoneSettings& settings, double size);
    // 1 keeps the step; anything else undoes every preview.
    void EndWithResult(int result);

    const std::vector<CQB_VemoStoneSizeRow>& Table() const { return table_; }
    CQB_VemoSelectionList* GetSelection() const { return selection_; }
    bool HasOpenStep() const { return action_ != nullptr; }

private:
    // Applies the boxes' record to the selection, with the count when asked; false refused.
    bool apply_settings(int* count);
    bool read_length(CQB_ControlEditBoxMeasure& box, double minimum, double maximum,
                     unsigned message, double* mm);
    void show_length(CQB_ControlEditBoxMeasure& box, double mm);
    void show_adjust_controls(bool shown);

    CQB_ControlListView table_view_;
    CQB_ControlEditBoxMeasure size_;
    CQB_ControlEditBoxMeasure spacing_;
    CQB_ControlCheckBox fill_;
    CQB_ControlCheckBox adjust_;
    CQB_ControlDropList mode_;
    CQB_ControlEditBox threshold_;
    CQB_ControlStaticText threshold_label_;
    CQB_ControlStaticText count_label_;
    CQB_ControlStaticText count_;
    CQB_VemoControlRhinestoneStones stones_;
    std::vector<CQB_VemoStoneSizeRow> table_;
    CQB_VemoSelectionList* selection_;
    // The selection's page, which the program's close may delete under the dialog.
    tarnix::document::PageLink page_link_;
    CQB_VemoDialogHost* workspace_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    bool ended_ = false;
    // Set when a read value was out of range and its box shown.
    bool refused_ = false;
};
