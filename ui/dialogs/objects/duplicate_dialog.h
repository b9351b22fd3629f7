// Duplicate: the selection of the current page turned into a grid of copies, shown on the canvas
// while the values are edited and put in place of the selected objects on OK as one step.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "document/page/page_link.h"
#include "formats/duplicate/duplicate.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoPage;

namespace tarnix::ui {

// The spacing boxes' factor from inches, arrow range and step for a document unit; any other
// unit shows inches and keeps what the boxes had.
struct DuplicateUnitRow {
    double factor;
    int unit_code;
    double limit;
    double step;
};
std::optional<DuplicateUnitRow> duplicate_unit_row(int document_unit);

// Above this many copies the dialog asks before it makes them.
inline constexpr long long kDuplicateAskAbove = 10000;

}  // namespace tarnix::ui

class CQB_VemoDuplicateDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 381;
    static constexpr int kDialogNumber = 2130;
    static constexpr int kColumns = 1282;
    static constexpr int kRows = 1283;
    static constexpr int kHorizontal = 1284;
    static constexpr int kVertical = 1285;
    static constexpr int kGroup = 1286;

    CQB_VemoDuplicateDialog(CQB_VemoDialogHost* workspace, CQB_VemoPage* page);
    ~CQB_VemoDuplicateDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    bool OnClose() override;

    void SetUnits(int document_unit);
    // The boxes into the settings; false (the error shown) when columns or rows are not above 0.
    bool StoreValues(bool normalise);
    // Built again only when the stored values differ from those of the preview on show.
    void UpdatePreview();
    void Apply();
    void Close(int result);

    CQB_VemoDialogHost* GetWorkspace() const { return workspace_; }
    CQB_VemoPage* GetPage() const { return page_; }
    const CQB_VemoDuplicateSettings& Settings() const { return settings_; }
    double UnitFactor() const { return factor_; }
    std::size_t PreviewCount() const { return preview_.size(); }

private:
    void clear_preview();
    // How many copies the settings make of the selection.
    long long copy_count() const;
    // Asks when the settings make more copies than kDuplicateAskAbove; true to go on.
    bool may_build();
    bool same_as(const std::optional<CQB_VemoDuplicateSettings>& other) const;

    CQB_VemoDialogHost* workspace_;
    CQB_VemoPage* page_;
    tarnix::document::PageLink page_link_;
    CQB_ControlEditBox columns_;
    CQB_ControlEditBox rows_;
    CQB_ControlEditBoxMeasure horizontal_;
    CQB_ControlEditBoxMeasure vertical_;
    CQB_ControlCheckBox group_;
    CQB_VemoDuplicateSettings settings_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    std::vector<CQB_VemoObject*> sources_;
    DuplicateResult preview_;
    // The settings of the preview on show, and those last answered (yes or no) when asked.
    std::optional<CQB_VemoDuplicateSettings> previewed_;
    std::optional<CQB_VemoDuplicateSettings> answered_;
    bool answer_ = false;
    double factor_ = 1.0;
    bool closed_ = false;
    bool asking_ = false;
};
