// Object On Path: copies of the selected objects laid along the first of them, previewed on the
// canvas on demand or after every change, and added to the page on OK as one "FX" step.
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/dialogs/dialog.h"
#include "operations/object_on_path.h"

class CQB_UndoAction_Vemo;
class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;

namespace tarnix::ui {

// The arrows of the three length boxes for a document unit, in that unit.
struct ObjectOnPathArrows {
    double minimum, maximum, step;
};
ObjectOnPathArrows object_on_path_arrows(int document_unit);

// The most a length may be, inches either way.
inline constexpr double kObjectOnPathLengthMax = 10000;

}  // namespace tarnix::ui

// What the dialog places and how; the two remove flags are the dialog's own.
struct CQB_VemoObjectOnPathDialogSettings {
    CQB_VemoObjectOnPathSettings placement;
    bool remove_path = false;
    bool remove_original = true;
    CQB_VemoObjectOnPathDialogSettings() { placement.followOrientation = 1; }
};

class CQB_VemoObjectOnPathDialog : public CQB_Dialog {
public:
    static constexpr int kResource = 868;
    static constexpr int kDialogNumber = 2997;
    static constexpr int kStartOffset = 2064;
    static constexpr int kRepeat = 1807;
    static constexpr int kCount = 1599;
    static constexpr int kSpacing = 2017;
    static constexpr int kLengthList = 2059;
    static constexpr int kAlignment = 2060;
    static constexpr int kOffset = 2061;
    static constexpr int kCrop = 2066;
    static constexpr int kFollow = 1169;
    static constexpr int kReverse = 2058;
    static constexpr int kWarp = 2062;
    static constexpr int kStretch = 2057;
    static constexpr int kWeld = 2065;
    static constexpr int kRemovePath = 2068;
    static constexpr int kRemoveOriginal = 2069;
    static constexpr int kPreview = 2063;
    static constexpr int kAutoPreview = 2067;
    // The path and the result show in the page's third preview list.
    static constexpr int kPreviewList = 2;

    CQB_VemoObjectOnPathDialog(CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection);
    ~CQB_VemoObjectOnPathDialog() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    bool OnControlNotify(std::uintptr_t code, ::win::HWND control) override;
    // The close box is Cancel: the preview leaves the page and no step is kept.
    bool OnClose() override;

    void SetUnit(int document_unit);
    void ReadSettings();
    void Preview();
    // Puts the held result (or one made now) into the page; false, nothing changed, without one.
    bool Create();
    void EndEdit(int result);

    CQB_VemoSelectionList* GetSelection() const { return selection_; }
    const CQB_VemoObjectOnPathDialogSettings& Settings() const { return settings_; }
    bool AutoPreview() const { return auto_preview_; }
    const CQB_VemoObject* GetResult() const { return result_.get(); }

private:
    std::unique_ptr<CQB_VemoObject> compute() const;
    void clear_preview();
    void show_count();
    void preview_if_auto();

    CQB_VemoDialogHost* workspace_;
    CQB_VemoSelectionList* selection_;
    CQB_VemoPage* page_ = nullptr;
    // The selection in page order: the path first.
    std::vector<CQB_VemoObject*> objects_;
    CQB_VemoObjectOnPathDialogSettings settings_;
    CQB_ControlEditBoxMeasure start_;
    CQB_ControlDropList repeat_;
    CQB_ControlEditBox count_;
    CQB_ControlEditBoxMeasure spacing_;
    CQB_ControlDropList length_list_;
    CQB_ControlDropList alignment_;
    CQB_ControlEditBoxMeasure offset_;
    CQB_ControlDropList crop_;
    CQB_ControlCheckBox follow_;
    CQB_ControlCheckBox reverse_;
    CQB_ControlCheckBox warp_;
    CQB_ControlCheckBox stretch_;
    CQB_ControlCheckBox weld_;
    CQB_ControlCheckBox remove_path_;
    CQB_ControlCheckBox remove_original_;
    CQB_ControlCheckBox auto_preview_box_;
    bool auto_preview_ = false;
    // The last computation's result, the dialog's until OK gives it to the page.
    std::unique_ptr<CQB_VemoObject> result_;
    bool previewing_ = false;
    std::unique_ptr<CQB_UndoAction_Vemo> action_;
    double factor_ = 1.0;
    bool closed_ = false;
    bool writing_ = false;
};
