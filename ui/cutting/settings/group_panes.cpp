// The Cut By Color and Layers tabs: their lists, the five grouping settings and the layer preset
// choice.
#include "ui/cutting/settings/group_panes.h"

#include "core/settings/app_settings.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/cutting/dialogs/edit_presets_dialog.h"
#include "ui/cutting/settings/choice_list_adapter.h"
#include "ui/cutting/settings/cut_settings_dialog.h"
#include "ui/cutting/settings/general_pane.h"
#include "ui/host/cut_host.h"

using namespace ::win;
using ColorPane = CQB_VemoCutSettings2Pane_CutByColor;
using LayersPane = CQB_VemoCutSettings2Pane_Layers;
using Entry = CQB_VemoCutByMaterialPreset::Entry;

namespace {

CQB_VemoCutter* device_cutter(const CQB_VemoCutSettings2Dialog* window) {
    CQB_VemoDevice* device = window != nullptr ? window->GetDevice() : nullptr;
    return device != nullptr ? device->cutter : nullptr;
}

CQB_VemoCutterSettings* device_model(const CQB_VemoCutSettings2Dialog* window) {
    CQB_VemoDevice* device = window != nullptr ? window->GetDevice() : nullptr;
    return device != nullptr ? device->GetModelSettings() : nullptr;
}

}  // namespace

namespace tarnix::ui {

void GroupListScrolling::SetUp(CQB_Dialog& pane, int bar_item, int list_item,
                               CQB_ControlScrollViewContent& list) {
    pane.AttachControl(bar_, bar_item);
    view_.SetScrollBars(nullptr, &bar_);
    list_ = &list;
    list.AttachToScrollView(&view_);
    pane.AttachControl(list, list_item);
    if (!bar_.GetHwnd()) {
        return;
    }
    bar_.SetRange(0);
    bar_.SetLineStep(1);
    bar_.SetSecondStep(kPageStep);
    bar_.PositionEvent().Subscribe([this](long) {
        if (list_ != nullptr) {
            list_->SetScrollPosition(0, bar_.GetPos());
        }
    });
}

bool GroupListScrolling::OnMessage(const MSG* msg) {
    if (msg != nullptr && msg->message == kMouseWheel) {
        OnWheel(GET_WHEEL_DELTA_WPARAM(msg->wParam));
    }
    return false;
}

void GroupListScrolling::OnWheel(int delta) {
    if (delta == 0 || !bar_.GetHwnd()) {
        return;
    }
    bar_.ScrollBy(delta > 0 ? -bar_.GetLineStep() : bar_.GetLineStep());
    if (list_ != nullptr) {
        list_->SetScrollPosition(0, bar_.GetPos());
    }
}

}  // namespace tarnix::ui

// ---- Cut By Color ------------------------------------------------------------------------------

ColorPane::CQB_VemoCutSettings2Pane_CutByColor(CQB_VemoCutSettings2Dialog* window)
    : GroupListPane(window) {}

ColorPane::~CQB_VemoCutSettings2Pane_CutByColor() {
    DestroyOwnWindow();
}

bool ColorPane::OnInitDialog() {
    return BindControls();
}

bool ColorPane::BindControls() {
    AttachControl(job_mode_, kJobMode);
    job_mode_.AddStringFromResource(kSeparateJobsText);
    job_mode_.AddStringFromResource(kSingleJobText);
    job_mode_.SetSelection(1);
    AttachControl(color_kind_, kColorKind);
    color_kind_.AddStringFromResource(kFillColorText);
    color_kind_.AddStringFromResource(kStrokeColorText);
    color_kind_.SetSelection(0);
    AttachControl(check_all_, kCheckAll);
    scrolling_.SetUp(*this, kScrollBar, kList, list_);
    list_.SetScrollBar(&scrolling_.Bar());
    return true;
}

void ColorPane::LoadValues() {
    CQB_VemoCutJobList* jobs = window_ != nullptr ? window_->GetJobList() : nullptr;
    color_kind_.SetSelection(jobs != nullptr && jobs->color_groups.stroke_mode != 0 ? 1 : 0);
    job_mode_.SetSelection(GetAppSettings().cutcolor_j == 0 ? 1 : 0);
    list_.SetGroups(jobs != nullptr ? &jobs->color_groups : nullptr);
}

bool ColorPane::StoreValues() {
    CQB_VemoCutJobList* jobs = window_ != nullptr ? window_->GetJobList() : nullptr;
    int enabled = 0;
    if (jobs != nullptr) {
        for (const auto& group : jobs->color_groups.groups) {
            enabled += group->enabled != 0 ? 1 : 0;
        }
    }
    if (enabled == 0) {
        if (window_ != nullptr) {
            window_->ShowErrorBox(133, 415);
        }
        return false;
    }
    const int mode = job_mode_.GetSelection();
    if (mode == 0 || mode == 1) {
        GetAppSettings().cutcolor_j = mode == 1 ? 0 : 1;
    }
    return true;
}

bool ColorPane::OnCommand(int command_id, MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case kJobMode:
            if (code == CBN_SELCHANGE) {
                const int mode = job_mode_.GetSelection();
                if (mode == 0 || mode == 1) {
                    GetAppSettings().cutcolor_j = mode == 1 ? 0 : 1;
                }
            }
            return true;
        case kColorKind:
            if (code == CBN_SELCHANGE) {
                on_color_kind();
            }
            return true;
        case kCheckAll:
            if (code == BN_CLICKED) {
                on_check_all();
            }
            return true;
        default:
            return false;
    }
}

void ColorPane::on_color_kind() {
    const int kind = color_kind_.GetSelection();
    if (kind != 0 && kind != 1) {
        return;
    }
    GetAppSettings().cutcolor_c = kind;
    CQB_VemoCutJobList* jobs = window_ != nullptr ? window_->GetJobList() : nullptr;
    if (jobs == nullptr || !jobs->color_groups.SetGroupingMode(kind == 1)) {
        return;
    }
    // The old groups are gone.
    list_.SetCurrentRow(nullptr);
    list_.CancelDrag();
    list_.Redraw();
    window_->RefreshPreview(CQB_VemoCutSettings2Dialog::kRecollect);
}

void ColorPane::on_check_all() {
    CQB_VemoCutJobList* jobs = window_ != nullptr ? window_->GetJobList() : nullptr;
    if (jobs == nullptr) {
        return;
    }
    const std::uint8_t on = check_all_.GetCheck() ? 1 : 0;
    for (auto& group : jobs->color_groups.groups) {
        group->enabled = on;
    }
    window_->RefreshPreview(CQB_VemoCutSettings2Dialog::kRecollect);
    list_.CancelDrag();
    list_.Redraw();
}

// ---- Layers ------------------------------------------------------------------------------------

LayersPane::CQB_VemoCutSettings2Pane_Layers(CQB_VemoCutSettings2Dialog* window)
    : GroupListPane(window) {
    list_.SetRowListener([this](Entry* row) { OnLayerRowSelected(row); });
}

LayersPane::~CQB_VemoCutSettings2Pane_Layers() {
    DestroyOwnWindow();
}

bool LayersPane::OnInitDialog() {
    BindControls();
    return InitControls();
}

bool LayersPane::BindControls() {
    AttachControl(preset_label_, kPresetLabel);
    AttachControl(presets_, kPresetList);
    AttachControl(edit_, kEditPreset);
    edit_.SetIcon(kEditIcon);
    AttachControl(use_presets_, kUsePresets);
    AttachControl(job_mode_, kJobMode);
    AttachControl(order_, kOrder);
    scrolling_.SetUp(*this, kScrollBar, kList, list_);
    list_.SetScrollBar(&scrolling_.Bar());
    return true;
}

bool LayersPane::InitControls() {
    CQB_VemoCutterSettings* model = device_model(window_);
    if (model != nullptr) {
        tarnix::ui::DropListChoiceSink sink(presets_);
        model->FillMaterialPresetList(sink);
        single_job_allowed_ = model->model_flag_b;
    } else {
        presets_.ResetContent();
        single_job_allowed_ = false;
    }
    presets_.Enable(false);
    edit_.Enable(false);
    job_mode_.ResetContent();
    job_mode_.AddStringFromResource(kSeparateJobsText);
    if (single_job_allowed_) {
        job_mode_.AddStringFromResource(kSingleJobText);
    }
    order_.ResetContent();
    order_.AddStringFromResource(kByLocationText);
    order_.AddStringFromResource(kByPresetText);
    return true;
}

void LayersPane::LoadValues() {
    CQB_VemoCutJobList* jobs = window_ != nullptr ? window_->GetJobList() : nullptr;
    list_.SetGroups(jobs != nullptr ? &jobs->material_groups : nullptr);
    CQB_AppSettings& settings = GetAppSettings();
    use_presets_.SetCheck(settings.cutmpreset);
    if (!single_job_allowed_) {
        settings.cutmpreset_j = 1;
    }
    if (settings.cutmpreset_j == 0) {
        tarnix::ui::select_within(job_mode_, 1);
        order_.Show(settings.cutmpreset);
    } else {
        job_mode_.SetSelection(0);
        order_.Show(false);
    }
    tarnix::ui::select_within(order_, settings.cutmpreset_jo != 0 ? 1 : 0);
    enable_by_presets(settings.cutmpreset);
    tarnix::ui::select_within(presets_, 0);
    presets_.Enable(false);
    edit_.Enable(false);
}

bool LayersPane::StoreValues() {
    CQB_AppSettings& settings = GetAppSettings();
    const int mode = job_mode_.GetSelection();
    const int order = order_.GetSelection();
    if (mode == 0) {
        settings.cutmpreset_j = 1;
        settings.cutmpreset_jo = 0;
    } else if (mode == 1) {
        settings.cutmpreset_j = 0;
        if (order == 0 || order == 1) {
            settings.cutmpreset_jo = order;
        }
    } else if (settings.cutmpreset_j == 1) {
        settings.cutmpreset_jo = 0;
    } else if (order == 0 || order == 1) {
        settings.cutmpreset_jo = order;
    }
    settings.cutmpreset = use_presets_.GetCheck();
    return true;
}

bool LayersPane::OnCommand(int command_id, MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    CQB_AppSettings& settings = GetAppSettings();
    switch (command_id) {
        case kJobMode:
            if (code == CBN_SELCHANGE) {
                const int mode = job_mode_.GetSelection();
                if (mode == 0 || mode == 1) {
                    settings.cutmpreset_j = mode == 0 ? 1 : 0;
                    order_.Show(mode == 1);
                }
            }
            return true;
        case kOrder:
            if (code == CBN_SELCHANGE) {
                const int order = order_.GetSelection();
                if (order == 0 || order == 1) {
                    settings.cutmpreset_jo = order;
                }
            }
            return true;
        case kUsePresets:
            if (code == BN_CLICKED) {
                settings.cutmpreset = use_presets_.GetCheck();
                enable_by_presets(settings.cutmpreset);
                preset_label_.Enable(settings.cutmpreset);
                presets_.Enable(settings.cutmpreset);
                edit_.Enable(settings.cutmpreset);
            }
            return true;
        case kPresetList:
            if (code == CBN_SELCHANGE) {
                on_preset_chosen();
            }
            return true;
        case kEditPreset:
            if (code == BN_CLICKED) {
                on_edit_preset();
            }
            return true;
        default:
            return false;
    }
}

void LayersPane::enable_by_presets(bool on) {
    job_mode_.Enable(on);
    order_.Enable(on);
    list_.Enable(on);
    scrolling_.Bar().Enable(on);
}

void LayersPane::select_row_preset(Entry* row) {
    const CQB_VemoCutter* cutter = device_cutter(window_);
    const int index = row != nullptr && cutter != nullptr ? cutter->MatchMaterialPresetIndex(row) : 0;
    if (!tarnix::ui::select_within(presets_, index)) {
        tarnix::ui::select_within(presets_, 0);
    }
}

void LayersPane::OnLayerRowSelected(Entry* row) {
    select_row_preset(row);
    presets_.Enable(row != nullptr);
    edit_.Enable(row != nullptr);
}

void LayersPane::refile_current(Entry* row) {
    CQB_VemoCutJobList* jobs = window_ != nullptr ? window_->GetJobList() : nullptr;
    if (jobs != nullptr && row != nullptr) {
        list_.SetCurrentRow(jobs->material_groups.RefileEntry(row));
    }
    list_.CancelDrag();
    list_.Redraw();
}

void LayersPane::on_preset_chosen() {
    const CQB_VemoCutter* cutter = device_cutter(window_);
    if (cutter == nullptr) {
        return;
    }
    const CQB_VemoCutMaterialPreset* preset = cutter->GetMaterialPresetAt(presets_.GetSelection());
    Entry* row = list_.GetCurrentRow();
    if (preset == nullptr || row == nullptr) {
        return;
    }
    row->ApplyToTree(preset);
    refile_current(row);
}

void LayersPane::on_edit_preset() {
    CQB_VemoCutHost* workspace = window_ != nullptr ? window_->GetWorkspace() : nullptr;
    CQB_VemoDocument* document = workspace != nullptr ? workspace->GetCurrentDocument() : nullptr;
    CQB_VemoCutterRegistry* registry = FindCutterRegistry(0);
    CQB_VemoCutter* cutter = registry != nullptr ? registry->GetCurrentCutter() : nullptr;
    if (document == nullptr || cutter == nullptr) {
        return;
    }
    CQB_VemoCutMaterialPreset edited;
    if (const CQB_VemoCutMaterialPreset* chosen =
            cutter->GetMaterialPresetAt(presets_.GetSelection())) {
        edited.CopyFrom(*chosen);
    }
    Entry* row = list_.GetCurrentRow();
    const int resource =
        cutter->GetMakerId() == kMaker61 ? kEditPresetDialogMaker61 : kEditPresetDialog;
    const CQB_VemoEditPresetOutcome outcome = RunEditPresetDialog(resource, edited, *cutter, row);
    if (outcome.presets_modified) {
        if (CQB_VemoCutterSettings* model = device_model(window_)) {
            tarnix::ui::DropListChoiceSink sink(presets_);
            model->FillMaterialPresetList(sink);
        }
        select_row_preset(row);
    }
    if (outcome.accepted && row != nullptr) {
        refile_current(row);
    }
    if (CQB_VemoCutSettings2Pane_General4* general = window_->GetGeneralPane()) {
        general->ReloadValues();
    }
}

CQB_VemoEditPresetOutcome LayersPane::RunEditPresetDialog(int resource,
                                                           CQB_VemoCutMaterialPreset& preset,
                                                           CQB_VemoCutter& cutter, Entry* row) {
    CQB_VemoCutHost* workspace = window_ != nullptr ? window_->GetWorkspace() : nullptr;
    CQB_VemoEditPresetTarget target;
    target.entry = row != nullptr ? static_cast<CQB_VemoCutMaterialPreset*>(row) : &preset;
    CQB_VemoEditMaterialPresetDialog dialog(
        workspace, workspace != nullptr ? workspace->GetCurrentDocument() : nullptr, &cutter,
        &target);
    const ::win::INT_PTR end = dialog.DoModal(nullptr, ::win::MAKEINTRESOURCEW(resource), GetHwnd(),
                                              CQB_VemoEditMaterialPresetDialog::kHelp);
    return {end == ::win::IDOK, dialog.modified};
}
