// Rotated Duplicate: the selection of the current page turned into a ring of copies about its
// middle, shown on the canvas while the values are edited and put in its place on OK as one step.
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

// The most copies the dialog makes; the arrows stop there too.
inline constexpr int kRotatedCopiesMax = 1000;
// The most the centre may be moved, inches either way.
inline constexpr double kRotatedOffsetMax = 10000;

// A typed angle step brought into (0, 360]: a step of 720 is one whole turn, 725 is 5. Refused
// (nullopt) when not finite or not above 0.
std::optional<double> reduce_rotation_step(double typed);

}  // namespace tarnix::ui

class CQB_VemoRotatedDuplicateDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 842;
    static constexpr int kDialogNumber = 2962;
    static constexpr int kCopies = 2007;
    static constexpr int kDirection = 1807;
    static constexpr int kRotate = 1808;
    static constexpr int kAngle = 2004;
    static constexpr int kHorizontalOffset = 2005;
    static constexpr int kVerticalOffset = 2006;
    static constexpr int kGroup = 1169;
    // The copies show in the page's third preview list.
    static constexpr int kPreviewList = 2;

    CQB_VemoRotatedDuplicateDialog(CQB_VemoDialogHost* workspace, CQB_VemoPage* page);
    ~CQB_VemoRotatedDuplicateDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The close box is Cancel: the preview leaves the page and no step is kept.
    bool OnClose() override;

    void SetUnit(int document_unit);
    // The fields into the settings; false (the error shown) when the copies are refused.
    bool ReadValues(bool rewrite_offsets);
    // Built again only when the read values differ from those of the preview on show.
    void Preview();
    void OnOK();
    void EndWithResult(int result);
    // Whether the page's selection can be duplicated with the values as they stand.
    bool TestDuplicate() const;

    CQB_VemoDialogHost* GetWorkspace() const { return workspace_; }
    CQB_VemoPage* GetPage() const { return page_; }
    const CQB_VemoRotatedDuplicateSettings& Settings() const { return settings_; }
    double UnitFactor() const { return factor_; }
    std::size_t PreviewCount() const { return preview_.size(); }

private:
    void clear_preview();
    void show_offsets();
    bool same_as(const std::optional<CQB_VemoRotatedDuplicateSettings>& other) const;

    CQB_VemoDialogHost* workspace_;
    CQB_VemoPage* page_;
    tarnix::document::PageLink page_link_;
    CQB_ControlEditBox copies_;
    CQB_ControlDropList direction_;
    CQB_ControlDropList rotate_;
    CQB_ControlEditBox angle_;
    CQB_ControlEditBoxMeasure horizontal_;
    CQB_ControlEditBoxMeasure vertical_;
    CQB_ControlCheckBox group_;
    CQB_VemoRotatedDuplicateSettings settings_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    DuplicateResult preview_;
    std::optional<CQB_VemoRotatedDuplicateSettings> previewed_;
    double factor_ = 1.0;
    bool closed_ = false;
    // Set while a message box is up or the dialog writes its own fields.
    bool busy_ = false;
};
