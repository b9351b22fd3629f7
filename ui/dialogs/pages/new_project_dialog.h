// New Project: the name, mat size, orientation and units of a new design. The design is built
// with the dialog; OK hands it to the open designs, Cancel and the close box throw it away with
// its undo folder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/controls/controls.h"
#include "ui/dialogs/resource_dialog.h"

class CQB_VemoDataList;
class CQB_VemoDocument;

// What the dialog asks of the window that runs it.
class CQB_VemoNewProjectHost {
public:
    virtual ~CQB_VemoNewProjectHost() = default;
    // A fresh design as the window makes them (one empty page, the window's zoom).
    virtual std::unique_ptr<CQB_VemoDocument> MakeProjectDocument() = 0;
    virtual CQB_VemoDataList* OpenDocuments() = 0;
    // Before the new design is added: the current design keeps its view.
    virtual void SaveCurrentView() = 0;
    // After: the new current design is set up as fresh and the whole window follows it.
    virtual void SetUpNewDocument() = 0;
};

class CQB_VemoNewProjectDialog : public tarnix::ui::ResourceDialog {
public:
    static constexpr int kResource = 947;
    static constexpr int kDialogNumber = 2234;
    static constexpr int kName = 2326;
    static constexpr int kMatSize = 1807;
    static constexpr int kWidth = 2327;
    static constexpr int kHeight = 2328;
    static constexpr int kOrientation = 1808;
    static constexpr int kUnits = 1809;
    static constexpr unsigned kRangeCaption = 180;
    static constexpr unsigned kRangeText = 481;

    explicit CQB_VemoNewProjectDialog(std::unique_ptr<CQB_VemoNewProjectHost> host);
    ~CQB_VemoNewProjectDialog() override;

    bool BindControls() override;
    void FillLists() override;
    void LoadValues() override;
    // Takes the values into the new design; false keeps the dialog open.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // The close box discards the design as Cancel does.
    bool OnClose() override;
    // A W or H edit: shown again with three decimals; a size that differs from the design's
    // picks "Custom Size...".
    void OnControlNotify(int control_id);

    // 0 inches, 1 millimetres, 2 centimetres; any other value only shows inches.
    void SetUnit(std::int32_t unit);
    void OnMatSizeChanged();
    void OnUnitChanged();
    // The size code of a standard row; 0 past them (the separator counts as code 0).
    std::int32_t GetSizeCode(int index) const;
    // The row of a code; 0 when the list does not offer it.
    int FindSizeCode(std::int32_t code) const;
    // The custom rows, rebuilt from the custom mat list just above "Custom Size...".
    void FillCustomSizes();

    // The design until OK hands it over; null after.
    CQB_VemoDocument* GetDocument() const { return document_.get(); }
    double UnitFactor() const { return factor_; }
    int FirstCustomIndex() const { return first_custom_; }
    int CustomCount() const { return custom_count_; }

protected:
    bool Accept() override;

private:
    void discard_document();
    void follow_typed_size(int control_id, bool reformat);
    void show_size(double width_in, double height_in, int decimals);
    void set_orientation(std::int32_t orientation);
    bool store_size(int index);

    std::unique_ptr<CQB_VemoNewProjectHost> host_;
    std::unique_ptr<CQB_VemoDocument> document_;
    CQB_ControlEditBox name_box_;
    CQB_ControlEditBoxMeasure width_box_;
    CQB_ControlEditBoxMeasure height_box_;
    CQB_ControlDropList mat_list_;
    CQB_ControlDropList orientation_list_;
    CQB_ControlDropList units_list_;
    double factor_ = 1;
    std::vector<std::int32_t> size_codes_;
    int first_custom_ = 0;
    int custom_count_ = 0;
    // Set while the dialog writes W and H itself, so only the user's edits pick "Custom Size...".
    bool writing_ = false;
};
