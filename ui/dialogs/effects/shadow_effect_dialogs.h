// Cast Shadow and Drop Shadow: dialogs that build one new "Shadow" object behind the selection
// instead of changing it. The step records that object, not a second page snapshot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "ui/dialogs/effects/fx_dialog.h"

class CQB_VemoFxCastShadow;
class CQB_VemoFxDropShadow;

// What both shadow dialogs share: the colour, "Remove foreground", OK's insertion and the end.
class CQB_VemoFxShadowDialog : public CQB_VemoFxDialog {
public:
    static constexpr unsigned kErrorCaption = 133;
    static constexpr unsigned kNotInsertedString = 12939;

    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // Every box (divided by the unit factor), the colour and "Remove foreground"; always true.
    bool StoreValues() override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool OnOK() override;
    bool OnCancel() override;
    // The shadow's fill colour from the colour button; the preview follows with auto preview.
    virtual void OnColorChanged();

    // The object OK put on the page, null before.
    const CQB_VemoObject* Inserted() const { return inserted_; }

protected:
    CQB_VemoFxShadowDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection,
                           int color_item);
    // Takes the effect and gives it the selected objects' own paths (nothing is promoted).
    void StartShadow(std::unique_ptr<CQB_VemoFx> effect);
    // The final shadow (preview flag cleared), the caller's; null when nothing was collected.
    virtual std::unique_ptr<CQB_VemoObject> BuildShadow() = 0;
    // Takes the shown preview off the canvas (the cast shadow's group is deleted).
    virtual void ClearShadowPreview() = 0;
    // The number boxes and the effect's values they show, in inches.
    virtual std::size_t RowCount() const = 0;
    virtual CQB_ControlEditBox& RowBox(std::size_t row) = 0;
    virtual double& RowValue(std::size_t row) const = 0;
    virtual CQB_Color& ShadowColor() const = 0;
    virtual std::uint8_t& RemoveForeground() const = 0;
    void ShowRow(std::size_t row);
    // The boxes (one item a row), the colour button and the "Remove foreground" box bound.
    void BindShadowItems(const int* row_items, int remove_item);
    // Every row set up alike but `other_row`, which takes `other`.
    void SetUpRows(const tarnix::ui::FxBoxSetup& usual, std::size_t other_row,
                   const tarnix::ui::FxBoxSetup& other);
    // The rows, the colour and the box shown; the preview follows with auto preview.
    void ShowShadowValues(bool remove_ticked);

    CQB_ControlColorButton color_;
    CQB_ControlCheckBox remove_foreground_;

private:
    int color_item_;
    const CQB_VemoObject* inserted_ = nullptr;
};

class CQB_VemoFxDialog_CastShadow : public CQB_VemoFxShadowDialog {
public:
    static constexpr int kResource = 942;
    // Light x, y, z, view x, y (hidden), z: inches in every document unit.
    static constexpr std::array<int, 6> kBoxes{1599, 1600, 1601, 1602, 1603, 1604};
    static constexpr int kColor = 2308;
    static constexpr int kRemoveForeground = 2307;

    CQB_VemoFxDialog_CastShadow(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoFxDialog_CastShadow() override;

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    void RefreshPreview() override;

    CQB_VemoFxCastShadow* Effect() const;
    const CQB_VemoObject* ShadowPreview() const { return preview_.get(); }

protected:
    std::unique_ptr<CQB_VemoObject> BuildShadow() override;
    void ClearShadowPreview() override;
    std::size_t RowCount() const override { return boxes_.size(); }
    CQB_ControlEditBox& RowBox(std::size_t row) override { return boxes_[row]; }
    double& RowValue(std::size_t row) const override;
    CQB_Color& ShadowColor() const override;
    std::uint8_t& RemoveForeground() const override;

private:
    std::array<CQB_ControlEditBox, 6> boxes_;
    std::unique_ptr<CQB_VemoObject> preview_;
};

class CQB_VemoFxDialog_DropShadow : public CQB_VemoFxShadowDialog {
public:
    static constexpr int kResource = 941;
    // X offset, Y offset, inset: in the document unit.
    static constexpr std::array<int, 3> kBoxes{1599, 1600, 1601};
    static constexpr int kColor = 2306;
    static constexpr int kRemoveForeground = 2305;

    CQB_VemoFxDialog_DropShadow(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoFxDialog_DropShadow() override;

    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    void OnUnitsChanged(int unit_code) override;
    void RefreshPreview() override;

    CQB_VemoFxDropShadow* Effect() const;

protected:
    std::unique_ptr<CQB_VemoObject> BuildShadow() override;
    void ClearShadowPreview() override;
    std::size_t RowCount() const override { return boxes_.size(); }
    CQB_ControlEditBox& RowBox(std::size_t row) override { return boxes_[row]; }
    double& RowValue(std::size_t row) const override;
    CQB_Color& ShadowColor() const override;
    std::uint8_t& RemoveForeground() const override;

private:
    std::array<CQB_ControlEditBoxMeasure, 3> boxes_;
};
