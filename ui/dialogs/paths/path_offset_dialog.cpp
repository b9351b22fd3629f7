// Path Offset: the grown or shrunk outlines shown on the canvas and written on OK.
#include "ui/dialogs/paths/path_offset_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/common_controls.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

constexpr unsigned kPathOffsetString = 165;
constexpr unsigned kTypeTexts[3] = {194, 195, 234};
constexpr int kTypeCount = 3;
constexpr double kInsetDistance = 0.05;
constexpr double kOutsetDistance = 0.1;
constexpr int kPathOffsetDialogDecimals = 3;
constexpr int kSliderEnd = 288;
constexpr int kSliderStart = 20;

// The stored join (2 Regular, 1 Rounded, 0 Bevel) is the list's order reversed; the offset
// operation's joins (2 miter, 1 round, 0 square) follow the stored order.
int stored_type(int index) {
    return kTypeCount - 1 - index;
}

struct UnitArrows {
    double maximum;
    double step;
};

UnitArrows arrows_of(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kMillimetres:
            return {200, 5};
        case CQB_VemoDocument::kCentimetres:
            return {20, 0.2};
        default:
            return {10, 0.1};
    }
}

bool known_unit(int document_unit) {
    return document_unit == CQB_VemoDocument::kInches ||
           document_unit == CQB_VemoDocument::kMillimetres ||
           document_unit == CQB_VemoDocument::kCentimetres;
}

}  // namespace

CQB_VemoPathOffsetDialog::CQB_VemoPathOffsetDialog(CQB_VemoDialogHost* workspace,
                                                   CQB_VemoPage* page)
    : workspace_(workspace), page_(page), page_link_(page) {
    if (!workspace_ || !page_) {
        return;
    }
    action_ = tarnix::ui::begin_page_step(*workspace_, *page_, kPathOffsetString,
                                          CQB_UndoAction_Vemo::kSnapshotMode);
}

// Every way out takes the outlines off the canvas before they go with the operation.
CQB_VemoPathOffsetDialog::~CQB_VemoPathOffsetDialog() {
    // The program's close may have deleted the page, its preview lists with it.
    if (page_link_.Gone()) {
        page_ = nullptr;
    }
    clear_preview();
}

bool CQB_VemoPathOffsetDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoPathOffsetDialog::BindControls() {
    const bool bound = tarnix::ui::attach_items(*this, kDialogNumber,
                                                {
                                                    {type_list_, kType},
                                                    {slider_, kSlider},
                                                    {distance_box_, kDistance},
                                                    {miter_label_, kMiterLabel},
                                                    {miter_box_, kMiter},
                                                    {inset_, kInset},
                                                });
    distance_box_.EditEvent().Subscribe([this](CQB_ControlEditBox*) { OnDistanceEdited(true); });
    miter_box_.EditEvent().Subscribe([this](CQB_ControlEditBox*) { OnMiterEdited(); });
    return bound;
}

bool CQB_VemoPathOffsetDialog::InitControls() {
    distance_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    slider_.SetRange(0, kSliderStart);
    type_list_.ResetContent();
    for (unsigned text : kTypeTexts) {
        type_list_.AddStringFromResource(text);
    }
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    if (!document) {
        return false;
    }
    const UnitArrows arrows = arrows_of(document->units);
    distance_box_.AttachSpin(0.001, arrows.maximum, arrows.step);
    distance_box_.SetSpinDecimals(kPathOffsetDialogDecimals);
    if (known_unit(document->units)) {
        slider_.SetRange(0, kSliderEnd);
    }
    miter_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
    miter_box_.AttachSpin(0, 10, 1);
    miter_box_.SetSpinDecimals(2);
    return true;
}

void CQB_VemoPathOffsetDialog::SetUnit(int document_unit) {
    const int unit = tarnix::ui::measure_unit_of(document_unit, factor_);
    writing_ = true;
    distance_box_.SetUnit(unit, true);
    writing_ = false;
}

void CQB_VemoPathOffsetDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    if (!document || !page_) {
        return;
    }
    SetUnit(document->units);
    offset_.AddObjects(page_->selection.objects, 0);
    const CQB_AppSettings& settings = GetAppSettings();
    distance_ = settings.path_offset_inch;
    miter_ = settings.path_offset_miter;
    type_ = settings.path_offset_type >= 0 && settings.path_offset_type < kTypeCount
                ? stored_type(settings.path_offset_type)
                : kRegular;
    inset_.SetCheck(settings.path_offset_inset);
    show_distance();
    type_list_.SetSelection(type_);
    show_miter_row();
    writing_ = true;
    miter_box_.SetDouble(miter_, 0, 2);
    writing_ = false;
    update();
}

void CQB_VemoPathOffsetDialog::show_distance() {
    writing_ = true;
    slider_.SetPos(static_cast<int>(distance_ * kSliderSteps));
    distance_box_.SetDouble(distance_ * factor_, 0, kPathOffsetDialogDecimals);
    writing_ = false;
}

void CQB_VemoPathOffsetDialog::show_miter_row() {
    miter_label_.Show(type_ == kRegular);
    miter_box_.Show(type_ == kRegular);
}

void CQB_VemoPathOffsetDialog::compute(bool final_outlines) {
    CQB_VemoOffsetSettings settings;
    settings.join = stored_type(type_);
    const double distance = distance_ * kSliderSteps;
    settings.distance = inset_.GetCheck() ? -distance : distance;
    settings.miterLimit = std::max(0.0, miter_);
    settings.smooth = final_outlines ? 1 : 0;
    settings.skipHidden = 1;
    settings.skipLocked = 1;
    offset_.BuildPreviews(settings);
}

void CQB_VemoPathOffsetDialog::clear_preview() {
    if (page_) {
        page_->ClearPendingObjects(false);
    }
}

void CQB_VemoPathOffsetDialog::show_preview() {
    clear_preview();
    if (!page_) {
        return;
    }
    for (const auto& [list, record] : offset_.previews) {
        if (record->outline) {
            page_->AddPendingObject(record->outline.get(), 0);
        }
    }
    workspace_->RedrawCanvas(0);
}

void CQB_VemoPathOffsetDialog::update() {
    compute(false);
    show_preview();
}

void CQB_VemoPathOffsetDialog::OnTypeChanged() {
    const int index = type_list_.GetSelection();
    if (index < 0 || index >= kTypeCount) {
        return;
    }
    const int was = type_;
    type_ = index;
    show_miter_row();
    if (index != was) {
        update();
    }
}

void CQB_VemoPathOffsetDialog::OnSliderMoved() {
    const double distance = slider_.GetPos() / kSliderSteps;
    writing_ = true;
    distance_box_.SetDouble(distance * factor_, 0, kPathOffsetDialogDecimals);
    writing_ = false;
    if (distance != distance_) {
        distance_ = distance;
        update();
    }
}

void CQB_VemoPathOffsetDialog::OnDistanceEdited(bool reshow) {
    double value = 0;
    if (writing_ || !distance_box_.GetDouble(&value)) {
        return;
    }
    const double distance = value / factor_;
    writing_ = true;
    slider_.SetPos(static_cast<int>(distance * kSliderSteps));
    if (reshow) {
        distance_box_.SetDouble(distance * factor_, 0, kPathOffsetDialogDecimals);
    }
    writing_ = false;
    if (distance != distance_) {
        distance_ = distance;
        update();
    }
}

void CQB_VemoPathOffsetDialog::OnMiterEdited() {
    double value = 0;
    if (!writing_ && miter_box_.GetDouble(&value) && value != miter_) {
        miter_ = value;
        update();
    }
}

void CQB_VemoPathOffsetDialog::OnInsetToggled() {
    distance_ = inset_.GetCheck() ? kInsetDistance : kOutsetDistance;
    show_distance();
    update();
}

void CQB_VemoPathOffsetDialog::OnOK() {
    double value = 0;
    double miter = 0;
    if (!distance_box_.GetDouble(&value) || !miter_box_.GetDouble(&miter)) {
        return;
    }
    miter_ = miter;
    distance_ = value / factor_;
    compute(true);
    clear_preview();
    if (page_) {
        tarnix::document::RefreshTopLevelObjects(page_->selection, kTransformBake);
        page_->selection.Clear();
        offset_.ApplyPreviews();
    }
    CQB_AppSettings& settings = GetAppSettings();
    settings.path_offset_inch = distance_;
    settings.path_offset_miter = miter_;
    settings.path_offset_inset = inset_.GetCheck();
    settings.path_offset_type = stored_type(type_);
    end_edit(IDOK);
}

void CQB_VemoPathOffsetDialog::OnCancel() {
    clear_preview();
    end_edit(IDCANCEL);
}

// OK records its step even when nothing changed: the user asked for the offset.
void CQB_VemoPathOffsetDialog::end_edit(int result) {
    clear_preview();
    tarnix::ui::end_page_step(workspace_, page_, action_, result == IDOK,
                              CQB_UndoAction_Vemo::kSnapshotMode);
    EndDialog(result);
}

bool CQB_VemoPathOffsetDialog::OnCommand(int command_id, MSG* msg) {
    const WORD code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case IDOK:
            OnOK();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        case kType:
            if (code == CBN_SELCHANGE) {
                OnTypeChanged();
            }
            return true;
        case kInset:
            OnInsetToggled();
            return true;
        case kDistance:
            if (code == EN_CHANGE) {
                OnDistanceEdited(false);
            }
            return true;
        case kMiter:
            if (code == EN_CHANGE) {
                OnMiterEdited();
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoPathOffsetDialog::OnHScroll(WPARAM, HWND scroll_bar) {
    if (scroll_bar == slider_.GetHwnd()) {
        OnSliderMoved();
        return true;
    }
    return false;
}

bool CQB_VemoPathOffsetDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control == distance_box_.GetHwnd()) {
        OnDistanceEdited(true);
        return true;
    }
    return false;
}

bool CQB_VemoPathOffsetDialog::OnClose() {
    OnCancel();
    return true;
}
