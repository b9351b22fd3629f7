// The base of the vector effect dialogs: the effect object they edit, its live preview on the
// canvas, the shared "Auto Preview" setting, the document unit, and the one "FX" step that OK
// keeps and every other way out undoes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "document/page/page_link.h"
#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoFx;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;

namespace tarnix::ui {

// What a document unit gives the effect dialogs: the factor from inches and the measure boxes'
// unit code. Any other unit keeps the factor the dialog has and shows inches.
struct FxUnitRow {
    bool known;
    double factor;
    int unit_code;
};
FxUnitRow fx_unit_row(int document_unit);

// A number box's set-up: its input filter and its arrows.
struct FxBoxSetup {
    int filter;
    double minimum, maximum, step;
};

}  // namespace tarnix::ui

class CQB_VemoFxDialog : public CQB_Dialog {
public:
    static constexpr int kDialogNumber = 2982;
    static constexpr int kAutoPreview = 1169;
    static constexpr int kUpdatePreview = 1947;
    // The page's preview list the effect's result is shown in.
    static constexpr int kPreviewList = 2;
    // The steps' snapshot mode: the whole current page before and after.
    static constexpr std::uint32_t kPageSnapshot = 1;

    // Ends the canvas's edit, resets the change counter and opens the "FX" step with the whole
    // page taken before. Nothing is opened without a host or page.
    CQB_VemoFxDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoFxDialog() override;

    bool BindControls() override;
    bool InitControls() override;
    bool OnInitDialog() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // No effect dialog grows or has anchored controls: nothing follows a resize.
    bool OnSize(unsigned width, unsigned height) override { return false; }
    // The close box is Cancel.
    bool OnClose() override;

    // 1 keeps the step in the history; any other result drops it and selects again what was
    // selected at the opening. Nothing but OK changes the page, so nothing is reloaded.
    virtual void EndWithResult(int result);
    // Spin steps of the number boxes reach the control-changed handler as a lost focus does.
    virtual void OnEditChanged(CQB_ControlEditBox* box);
    // 0 inches, 1 millimetres, 2 centimetres; the code goes to OnUnitsChanged.
    virtual void SetUnits(int unit_index);
    virtual void OnUnitsChanged(int unit_code) {}
    virtual void OnAutoPreviewClicked();
    // False (the dialog stays open) when a value is refused.
    virtual bool OnOK();
    virtual bool OnCancel();
    virtual void OnUpdatePreview();
    // The effect's mapped polylines as the canvas's preview group, replacing the one before.
    virtual void RefreshPreview();

    CQB_VemoDialogHost* GetWorkspace() const { return workspace_; }
    CQB_VemoSelectionList* GetSelection() const { return selection_; }
    CQB_VemoFx* GetEffect() const { return effect_.get(); }
    std::int32_t GetKind() const { return kind_; }
    // Set by each subclass; the runner picks the dialog's resource by it.
    void SetKind(std::int32_t kind) { kind_ = kind; }
    double GetUnitFactor() const { return unit_factor_; }
    const CQB_VemoObject* GetPreview() const { return preview_.get(); }
    // How many previews have been built: a new preview may take the freed one's address.
    std::uint32_t GetPreviewCount() const { return preview_count_; }
    bool HasOpenStep() const { return action_ != nullptr; }

    // The "Auto Preview" flag of the settings, shared with the image effect dialogs.
    static bool AutoPreview();

protected:
    void SetEffect(std::unique_ptr<CQB_VemoFx> effect);
    // Takes the effect, gives it copies of the selected paths flattened for mapping, and puts
    // the objects directly under the page root in the selection in their members' place.
    void StartEffect(std::unique_ptr<CQB_VemoFx> effect);
    // Binds each control to its item and registers it; a missing item binds nothing.
    void BindItems(std::initializer_list<std::pair<CQB_Control*, int>> items);
    // Filter, arrows and the spin step's change event.
    void SetUpBox(CQB_ControlEditBox& box, const tarnix::ui::FxBoxSetup& setup);
    // Ticks "Auto Preview" from the flag and repaints: the first steps of every InitControls.
    void ShowAutoPreview();
    // After a stored change: the preview follows only with auto preview on.
    void RefreshIfAuto();
    // The document's unit index, -1 without a document.
    int DocumentUnit() const;
    // The open step and its page, for the dialogs that record their own items in it; no page
    // once the program's close deleted it under the dialog.
    CQB_UndoAction_Vemo* GetStep() const { return action_.get(); }
    CQB_VemoPage* GetPage() const { return page_link_.Gone() ? nullptr : page_; }
    // The snapshot OK takes after: 0 for a step undone and redone through its items.
    void SetStepAfterSnapshot(std::uint32_t mode) { after_snapshot_ = mode; }
    // Set while the dialog writes its own boxes, so their events are not taken as edits.
    bool writing_ = false;

private:
    void clear_preview();
    void restore_selection();

    double unit_factor_ = 1.0;
    CQB_VemoSelectionList* selection_;
    // The selection as the dialog opened, before it was promoted to the root's children.
    std::vector<CQB_VemoObject*> opening_selection_;
    std::unique_ptr<CQB_VemoFx> effect_;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    CQB_VemoDialogHost* workspace_;
    CQB_VemoPage* page_ = nullptr;
    tarnix::document::PageLink page_link_;
    std::int32_t kind_ = 0;
    std::uint32_t after_snapshot_ = kPageSnapshot;
    CQB_ControlCheckBox auto_preview_box_;
    CQB_ControlButton update_button_;
    // The preview group, the dialog's; the page's preview list only points at it.
    std::unique_ptr<CQB_VemoObject> preview_;
    std::uint32_t preview_count_ = 0;
};
