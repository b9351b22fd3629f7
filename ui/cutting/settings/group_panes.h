// The Cut By Color and Layers tabs of the cut settings window: how the design's shapes are split
// into jobs, by colour or by the material presets of the layers, and in which order.
#pragma once

#include "framework/controls/controls.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "framework/dialogs/dialog.h"
#include "ui/cutting/preview/cut_group_lists.h"

class CQB_VemoCutMaterialPreset;
class CQB_VemoCutSettings2Dialog;
class CQB_VemoCutter;

namespace tarnix::ui {

// The scroll bar of a group list's pane: moving it scrolls the list; the wheel moves it a line.
class GroupListScrolling {
public:
    static constexpr ::win::UINT kMouseWheel = 0x020A;
    static constexpr int kPageStep = 5;

    // Binds the bar and makes it the scroll view's bar; then binds the list inside the view.
    void SetUp(CQB_Dialog& pane, int bar_item, int list_item, CQB_ControlScrollViewContent& list);
    // A positive delta moves one line up, a negative one down; the message is never claimed.
    void OnWheel(int delta);
    // A pane's messages: a wheel message goes to OnWheel. None is claimed (false).
    bool OnMessage(const ::win::MSG* msg);
    CQB_ControlScrollBar& Bar() { return bar_; }
    CQB_ControlScrollView& View() { return view_; }

private:
    CQB_ControlScrollBar bar_;
    CQB_ControlScrollView view_;
    CQB_ControlScrollViewContent* list_ = nullptr;
};

// A pane of the cut settings window around one scrolled group list: the window it belongs to,
// the list made for that window, and the wheel over the pane scrolling the list.
template <class GroupList>
class GroupListPane : public CQB_Dialog {
public:
    bool OnMessage(::win::MSG* msg) override { return scrolling_.OnMessage(msg); }

    GroupList& List() { return list_; }
    CQB_ControlScrollBar& ScrollBar() { return scrolling_.Bar(); }

protected:
    explicit GroupListPane(CQB_VemoCutSettings2Dialog* window) : window_(window), list_(window) {}

    CQB_VemoCutSettings2Dialog* window_;
    GroupList list_;
    GroupListScrolling scrolling_;
};

}  // namespace tarnix::ui

class CQB_VemoCutSettings2Pane_CutByColor
    : public tarnix::ui::GroupListPane<CQB_VemoControlCutColors> {
public:
    static constexpr int kDialogId = 569;
    static constexpr int kLogNumber = 2916;
    enum Item : int {
        kJobMode = 1487,
        kColorKind = 1807,
        kList = 1488,
        kScrollBar = 1878,
        kCheckAll = 1169,
    };
    // Job mode entries: 0 separate jobs, 1 one job.
    static constexpr unsigned kSeparateJobsText = 885;
    static constexpr unsigned kSingleJobText = 884;
    static constexpr unsigned kFillColorText = 571;
    static constexpr unsigned kStrokeColorText = 570;

    explicit CQB_VemoCutSettings2Pane_CutByColor(CQB_VemoCutSettings2Dialog* window);
    ~CQB_VemoCutSettings2Pane_CutByColor() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    void LoadValues() override;
    // False, after the error box, when every colour is off.
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;

    CQB_ControlDropList& JobModeList() { return job_mode_; }
    CQB_ControlDropList& ColorKindList() { return color_kind_; }
    CQB_ControlCheckBox& CheckAllBox() { return check_all_; }

private:
    void on_color_kind();
    void on_check_all();

    CQB_ControlDropList job_mode_;
    CQB_ControlDropList color_kind_;
    CQB_ControlCheckBox check_all_;
};

// What the edit-preset dialog reports back.
struct CQB_VemoEditPresetOutcome {
    bool accepted = false;
    // The dialog's material controls changed a preset.
    bool presets_modified = false;
};

class CQB_VemoCutSettings2Pane_Layers
    : public tarnix::ui::GroupListPane<CQB_VemoControlCutLayers> {
public:
    static constexpr int kDialogId = 977;
    static constexpr int kLogNumber = 2239;
    // The edit-preset dialog's resource for maker 61, and for the others.
    static constexpr int kEditPresetDialogMaker61 = 984;
    static constexpr int kEditPresetDialog = 976;
    static constexpr std::int32_t kMaker61 = 61;
    static constexpr unsigned kEditIcon = 661;
    enum Item : int {
        kUsePresets = 2426,
        kJobMode = 1807,
        kOrder = 2420,
        kList = 2421,
        kScrollBar = 1027,
        kPresetLabel = 2425,
        kPresetList = 2419,
        kEditPreset = 2418,
    };
    static constexpr unsigned kSeparateJobsText = 1163;
    static constexpr unsigned kSingleJobText = 1164;
    static constexpr unsigned kByLocationText = 1161;
    static constexpr unsigned kByPresetText = 1162;

    explicit CQB_VemoCutSettings2Pane_Layers(CQB_VemoCutSettings2Dialog* window);
    ~CQB_VemoCutSettings2Pane_Layers() override;

    bool OnInitDialog() override;
    bool BindControls() override;
    bool InitControls() override;
    void LoadValues() override;
    bool StoreValues() override;
    bool OnCommand(int command_id, ::win::MSG* msg) override;
    // The layer list's row under a press, or none.
    virtual void OnLayerRowSelected(CQB_VemoCutByMaterialPreset::Entry* row);
    // Seam: the edit-preset dialog over the workspace, from the resource named, for the group
    // of the row (or, without one, for the copy of the chosen preset).
    virtual CQB_VemoEditPresetOutcome RunEditPresetDialog(int resource_id,
                                                          CQB_VemoCutMaterialPreset& preset,
                                                          CQB_VemoCutter& cutter,
                                                          CQB_VemoCutByMaterialPreset::Entry* row);

    CQB_ControlCheckBox& UsePresetsBox() { return use_presets_; }
    CQB_ControlDropList& JobModeList() { return job_mode_; }
    CQB_ControlDropList& OrderList() { return order_; }
    CQB_ControlDropList& PresetList() { return presets_; }
    CQB_ControlButton& EditButton() { return edit_; }
    bool AllowsSingleJob() const { return single_job_allowed_; }

private:
    void enable_by_presets(bool on);
    void on_preset_chosen();
    void on_edit_preset();
    void select_row_preset(CQB_VemoCutByMaterialPreset::Entry* row);
    // The row's group after its preset changed becomes the list's current row.
    void refile_current(CQB_VemoCutByMaterialPreset::Entry* row);

    CQB_ControlCheckBox use_presets_;
    CQB_ControlDropList job_mode_;
    CQB_ControlDropList order_;
    CQB_ControlStaticText preset_label_;
    CQB_ControlDropList presets_;
    CQB_ControlButton edit_;
    bool single_job_allowed_ = false;
};
