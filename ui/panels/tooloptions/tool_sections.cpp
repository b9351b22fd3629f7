// The sections of the selection, node-edit, pen, zoom, ruler, eyedropper and crop tools. Four set
// an option the tool reads; the node and pen sections change joins; the zoom section drives the
// view and the ruler's only shows what the ruler measures.
#include "ui/panels/tooloptions/tool_sections.h"

#include <cmath>
#include <memory>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/undo/draw_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/dialog.h"
#include "geometry/path/sub_path.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"

using namespace ::win;

namespace {

using tarnix::framework::is_notification;

// Selects the stored index in a list and shows it at once.
void show_choice(CQB_ControlDropList& list, int index) {
    if (list.GetHwnd()) {
        list.SetSelection(index);
        UpdateWindow(list.GetHwnd());
    }
}

}  // namespace

// ---- selection --------------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolArrow::AttachControls() {
    AttachControl(handles_, kHandlesItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolArrow::InitControls() {
    if (handles_.GetHwnd()) {
        handles_.ResetContent();
        handles_.AddStringFromResource(kBasicString);
        handles_.AddStringFromResource(kAdvancedString);
    }
    return true;
}

void CQB_VemoFooterSectionUI_ToolArrow::Refresh() {
    show_choice(handles_, GetAppSettings().grip_mode);
}

bool CQB_VemoFooterSectionUI_ToolArrow::OnCommand(int command_id, MSG* msg) {
    if (command_id != kHandlesItem) {
        return false;
    }
    if (is_notification(msg, CBN_SELCHANGE)) {
        SetHandlesMode();
    }
    return true;
}

void CQB_VemoFooterSectionUI_ToolArrow::SetHandlesMode() {
    const int index = handles_.GetHwnd() ? handles_.GetSelection() : -1;
    if (index < 0) {
        return;
    }
    GetAppSettings().grip_mode = index;
    if (CQB_VemoFooterHost* h = host()) {
        h->SetHandlesStyle(index);
    }
}

// ---- node joins -------------------------------------------------------------------------------

CQB_VemoFooterSectionUI_NodeJoins::CQB_VemoFooterSectionUI_NodeJoins(
    CQB_VemoFooterUI* bar, const std::array<int, 4>& items)
    : CQB_VemoFooterSectionUI(bar), items_(items) {}

bool CQB_VemoFooterSectionUI_NodeJoins::AttachControls() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (AttachControl(buttons_[i], items_[i])) {
            buttons_[i].SetIcon(kIcons[i]);
        }
    }
    return true;
}

bool CQB_VemoFooterSectionUI_NodeJoins::OnCommand(int command_id, MSG* msg) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == command_id) {
            if (is_notification(msg, BN_CLICKED)) {
                OnJoin(kModes[i]);
            }
            return true;
        }
    }
    return false;
}

void CQB_VemoFooterSectionUI_ToolArrowNode::OnJoin(int mode) {
    for (std::size_t i = 0; i < kModes.size(); ++i) {
        if (kModes[i] == mode) {
            if (CQB_VemoFooterHost* h = host()) {
                h->ForwardCommand(kCommands[i], nullptr);
            }
        }
    }
}

// ---- pen --------------------------------------------------------------------------------------

void CQB_VemoFooterSectionUI_ToolDraw::ConvertNodes(int mode) {
    CQB_VemoDocument* doc = document();
    CQB_VemoFooterHost* h = host();
    if (!doc || !h) {
        return;
    }
    // The path being drawn: its last node changes at once and the next step keeps it.
    if (CQB_VemoObject* drawn = doc->tool_data.drawing_object) {
        CQB_VemoSubPath* drawing = drawn->path_list.openSubPath;
        if (drawing && drawing->penNode) {
            drawing->ConvertNode(drawing->penNode, mode);
        }
        return;
    }
    CQB_VemoObject* edited = doc->tool_data.node_object;
    CQB_VemoPage* page = doc->current_page;
    if (!edited || !page || h->ToolStackDepth() < 2) {
        return;
    }
    const bool added = h->RecordUndoStep(
        CQB_WString(kDrawPathString), [&](CQB_UndoAction_Vemo& action) {
            action.AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierPath>(edited));
            if (page->selection.nodes.ConvertSelectedNodes(mode) <= 0) {
                return false;
            }
            edited->path_list.RefreshBoundsAndNotify();
            edited->MarkModified();
            ++g_change_counter;
            return true;
        });
    if (added) {
        h->RedrawCanvas();
    }
}

// ---- zoom -------------------------------------------------------------------------------------

namespace {

constexpr int kZoomCommands[4] = {tarnix::cmd::kViewZoomIn, tarnix::cmd::kViewZoomOut,
                                  tarnix::cmd::kViewZoomSelection, tarnix::cmd::kViewFitToWindow};
constexpr unsigned kZoomIcons[4] = {782, 783, 785, 784};

}  // namespace

CQB_VemoFooterSectionUI_ToolZoom::~CQB_VemoFooterSectionUI_ToolZoom() {
    slider_.PositionEvent().UnsubscribeObject(this);
}

bool CQB_VemoFooterSectionUI_ToolZoom::AttachControls() {
    static constexpr int kButtons[4] = {kZoomInItem, kZoomOutItem, kZoomSelectionItem, kFitItem};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (AttachControl(buttons_[i], kButtons[i])) {
            buttons_[i].SetIcon(kZoomIcons[i]);
        }
    }
    AttachControl(slider_, kSliderItem);
    AttachControl(percent_, kPercentItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolZoom::InitControls() {
    if (slider_.GetHwnd()) {
        slider_.SetRange(kLowest, kHighest);
        slider_.PositionEvent().UnsubscribeObject(this);
        slider_.PositionEvent().Subscribe(this, &CQB_VemoFooterSectionUI_ToolZoom::on_position);
    }
    set_up_edit(percent_, CQB_ControlEditBox::kFilterUnsignedInt, tarnix::ui::kZoomPercentRange,
                false);
    return true;
}

void CQB_VemoFooterSectionUI_ToolZoom::show_percent(int percentage) {
    if (percent_.GetHwnd()) {
        percent_.SetTextF(true, L"%d %%", percentage);
    }
}

void CQB_VemoFooterSectionUI_ToolZoom::RefreshZoom() {
    const CQB_VemoDocument* doc = document();
    if (!doc) {
        return;
    }
    const int percentage = tarnix::ui::ZoomPercentOf(doc->zoom);
    if (slider_.GetHwnd()) {
        slider_.SetPos(percentage);
    }
    show_percent(percentage);
}

bool CQB_VemoFooterSectionUI_ToolZoom::OnCommand(int command_id, MSG* msg) {
    static constexpr int kButtons[4] = {kZoomInItem, kZoomOutItem, kZoomSelectionItem, kFitItem};
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        if (kButtons[i] == command_id) {
            CQB_VemoFooterHost* h = host();
            if (is_notification(msg, BN_CLICKED) && h) {
                h->ForwardCommand(kZoomCommands[i], nullptr);
            }
            return true;
        }
    }
    if (command_id == kSliderItem) {
        OnSliderMoved();
        return true;
    }
    return false;
}

bool CQB_VemoFooterSectionUI_ToolZoom::OnNotify(int, void* header) {
    const auto* h = static_cast<const NMHDR*>(header);
    if (h && slider_.GetHwnd() && h->hwndFrom == slider_.GetHwnd()) {
        OnSliderMoved();
    }
    return false;
}

void CQB_VemoFooterSectionUI_ToolZoom::OnSliderMoved() {
    if (!slider_.GetHwnd()) {
        return;
    }
    const int position = slider_.GetPos();
    show_percent(position);
    ApplyZoom(position);
}

bool CQB_VemoFooterSectionUI_ToolZoom::OnControlNotify(std::uintptr_t, HWND control) {
    if (!percent_.GetHwnd() || control != percent_.GetHwnd()) {
        return false;
    }
    int typed = 0;
    if (!percent_.GetInt(&typed)) {
        typed = 0;
    }
    // Past the slider's range the canvas's own limits hold.
    const int percentage = tarnix::ui::ClampZoomPercent(typed);
    show_percent(percentage);
    if (slider_.GetHwnd()) {
        slider_.SetPos(percentage);
    }
    ApplyZoom(percentage);
    return true;
}

void CQB_VemoFooterSectionUI_ToolZoom::ApplyZoom(int percentage) {
    if (CQB_VemoFooterHost* h = host(); h && document()) {
        h->ZoomAboutCentre(percentage / 100.0);
    }
    // A refused factor shows the kept zoom again.
    RefreshZoom();
}

// ---- ruler ------------------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolRuler::AttachControls() {
    for (std::size_t i = 0; i < readouts_.size(); ++i) {
        AttachControl(readouts_[i], kReadoutItems[i]);
    }
    return true;
}

void CQB_VemoFooterSectionUI_ToolRuler::Refresh() {
    for (CQB_ControlStaticText& readout : readouts_) {
        if (readout.GetHwnd()) {
            readout.SetText(L"");
        }
    }
}

void CQB_VemoFooterSectionUI_ToolRuler::ShowMeasurement(double x1, double y1, double x2,
                                                         double y2) {
    const CQB_VemoDocument* doc = document();
    if (!doc) {
        return;
    }
    const tarnix::ui::MeasureTexts texts = tarnix::ui::format_measure(x1, y1, x2, y2, doc->units);
    const std::wstring* shown[4] = {&texts.position, &texts.extent, &texts.distance,
                                    &texts.angle};
    for (std::size_t i = 0; i < readouts_.size(); ++i) {
        if (readouts_[i].GetHwnd()) {
            readouts_[i].SetText(shown[i]->c_str());
            UpdateWindow(readouts_[i].GetHwnd());
        }
    }
}

// ---- eyedropper -------------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolEyeDropper::AttachControls() {
    AttachControl(sample_, kSampleItem);
    return true;
}

bool CQB_VemoFooterSectionUI_ToolEyeDropper::InitControls() {
    if (sample_.GetHwnd()) {
        sample_.ResetContent();
        for (const wchar_t* item : {L"Fill and Stroke", L"Fill", L"Stroke"}) {
            sample_.AddString(item);
        }
    }
    return true;
}

void CQB_VemoFooterSectionUI_ToolEyeDropper::Refresh() {
    show_choice(sample_, GetAppSettings().dropper_sample);
}

bool CQB_VemoFooterSectionUI_ToolEyeDropper::OnCommand(int command_id, MSG* msg) {
    if (command_id != kSampleItem) {
        return false;
    }
    if (is_notification(msg, CBN_SELCHANGE) && sample_.GetHwnd()) {
        const int index = sample_.GetSelection();
        if (index >= 0) {
            GetAppSettings().dropper_sample = index;
        }
    }
    return true;
}

// ---- crop -------------------------------------------------------------------------------------

bool CQB_VemoFooterSectionUI_ToolCrop::AttachControls() {
    AttachControl(selection_only_, kSelectionOnlyItem);
    return true;
}

void CQB_VemoFooterSectionUI_ToolCrop::Refresh() {
    if (selection_only_.GetHwnd()) {
        selection_only_.SetCheck(GetAppSettings().crop_selection);
        UpdateWindow(selection_only_.GetHwnd());
    }
}

bool CQB_VemoFooterSectionUI_ToolCrop::OnCommand(int command_id, MSG* msg) {
    if (command_id != kSelectionOnlyItem) {
        return false;
    }
    if (is_notification(msg, BN_CLICKED) && selection_only_.GetHwnd()) {
        GetAppSettings().crop_selection = selection_only_.GetCheck();
    }
    return true;
}
