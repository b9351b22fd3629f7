// Move, Rotate and Scale by typed values, live on the current page's selection.
#include "ui/dialogs/objects/transform_dialogs.h"

#include <cmath>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/derived_objects.h"
#include "document/objects/length_units.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/window.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;
namespace sel = tarnix::document;

namespace {

constexpr unsigned kMoveName = 771;
constexpr unsigned kScaleName = 773;
constexpr unsigned kRotateName = 774;
constexpr unsigned kAbsoluteString = 686;
constexpr unsigned kRelativeString = 685;
constexpr unsigned kAngleString = 216;
constexpr unsigned kSkewString = 217;
constexpr unsigned kDimensionsString = 688;
constexpr unsigned kPercentageString = 687;
constexpr int kTransformDialogsLengthDecimals = 3;
constexpr int kAngleDecimals = 2;
constexpr int kPercentDecimals = 2;

// Choices carried from one opening to the next for the run of the program.
int g_move_mode = 0;
int g_rotate_mode = 0;
double g_rotate_first = 0;
double g_rotate_second = 0;
int g_scale_mode = 0;
bool g_scale_keep = false;

bool transforms_changed(const CQB_VemoSelectionList& selection) {
    for (const CQB_VemoObject* member : selection.objects) {
        if (member->transform.m != member->saved_transform.m) {
            return true;
        }
    }
    return false;
}

tarnix::geometry::Box inch_bounds(const CQB_VemoSelectionList& selection) {
    tarnix::geometry::Box box;
    selection.GetBounds(&box, false);
    return {box.x1 / kInternalUnitsPerInch, box.y1 / kInternalUnitsPerInch,
            box.x2 / kInternalUnitsPerInch, box.y2 / kInternalUnitsPerInch};
}

// The box's number, or `fallback` when it holds none (or none that is finite).
double read_or(const CQB_ControlEditBox& box, double fallback) {
    double value = 0;
    return box.GetDouble(&value) && std::isfinite(value) ? value : fallback;
}

}  // namespace

namespace tarnix::ui {

TransformUnitRow transform_unit_row(int document_unit, double current_step) {
    double factor = 1.0;
    const int code = measure_unit_of(document_unit, factor);
    switch (document_unit) {
        case CQB_VemoDocument::kInches:
            return {1.0, code, 0.25};
        case CQB_VemoDocument::kMillimetres:
            return {factor, code, 1.0};
        case CQB_VemoDocument::kCentimetres:
            return {factor, code, 0.5};
        default:
            return {1.0, code, current_step};
    }
}

}  // namespace tarnix::ui

// The edit that all three share.

CQB_VemoObjectEditDialog::CQB_VemoObjectEditDialog(CQB_VemoDialogHost* workspace,
                                                   unsigned undo_name)
    : workspace_(workspace) {
    page_ = workspace_ ? tarnix::ui::current_page(*workspace_) : nullptr;
    if (!page_) {
        return;
    }
    begin_edit();
    action_ = tarnix::ui::begin_page_step(*workspace_, *page_, undo_name, 0);
}

CQB_VemoObjectEditDialog::~CQB_VemoObjectEditDialog() {
    // A dialog that never ended (its window failed) still gives the transforms back.
    if (!ended_ && page_) {
        sel::RestoreTransforms(page_->selection);
        page_->selection.editBegun = 0;
    }
}

CQB_VemoSelectionList* CQB_VemoObjectEditDialog::selection() const {
    return page_ ? &page_->selection : nullptr;
}

int CQB_VemoObjectEditDialog::document_unit() const {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    return document ? document->units : CQB_VemoDocument::kInches;
}

void CQB_VemoObjectEditDialog::begin_edit() {
    if (page_) {
        sel::BeginEdit(page_->selection);
    }
}

bool CQB_VemoObjectEditDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoObjectEditDialog::OnClose() {
    EndEdit(IDCANCEL);
    return true;
}

void CQB_VemoObjectEditDialog::EndEdit(int result) {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (page_) {
        CQB_VemoSelectionList& s = page_->selection;
        if (result == IDOK && workspace_ && action_ && transforms_changed(s)) {
            g_change_counter = 0;
            sel::RecordTransforms(s, action_.get());
            record_more();
            tarnix::ui::add_edit_step(*workspace_, std::move(action_), 0);
        } else {
            action_.reset();
            sel::RestoreTransforms(s);
        }
        s.editBegun = 0;
        // Their rhinestones, lattices and fills follow; a move keeps its rhinestone layouts.
        for (CQB_VemoObject* member : s.objects) {
            sel::RebuildDerivedObjects(*member, rebuild_flags());
        }
        if (workspace_) {
            workspace_->RedrawCanvas(0);
            if (refreshes_layers()) {
                workspace_->RefreshLayersPanel(false);
            }
            workspace_->RefreshProperties();
        }
    }
    EndDialog(result);
}

// Move.

CQB_VemoObjectMoveDialog::CQB_VemoObjectMoveDialog(CQB_VemoDialogHost* workspace)
    : CQB_VemoObjectEditDialog(workspace, kMoveName) {}

bool CQB_VemoObjectMoveDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber, {{mode_, kMode}, {x_, kX}, {y_, kY}});
}

bool CQB_VemoObjectMoveDialog::InitControls() {
    mode_.ResetContent();
    mode_.AddStringFromResource(kAbsoluteString);
    mode_.AddStringFromResource(kRelativeString);
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
        box->SetSpinDecimals(kTransformDialogsLengthDecimals);
        box->EditEvent().Subscribe([this, box](CQB_ControlEditBox*) { reshow(*box); });
    }
    return true;
}

void CQB_VemoObjectMoveDialog::SetUnit(int document_unit) {
    const tarnix::ui::TransformUnitRow row = tarnix::ui::transform_unit_row(document_unit, step_);
    factor_ = row.factor;
    step_ = row.step;
    for (CQB_ControlEditBoxMeasure* box : {&x_, &y_}) {
        box->SetUnit(row.unit_code, false);
        box->AttachSpin(-1000, 1000, step_);
    }
}

void CQB_VemoObjectMoveDialog::LoadValues() {
    SetUnit(document_unit());
    begin_edit();
    if (CQB_VemoSelectionList* s = selection()) {
        const tarnix::geometry::Box box = inch_bounds(*s);
        corner_x_ = box.x1;
        corner_y_ = box.y1;
    }
    x_.SetDouble(corner_x_ * factor_, 0, kTransformDialogsLengthDecimals);
    y_.SetDouble(corner_y_ * factor_, 0, kTransformDialogsLengthDecimals);
    mode_.SetSelection(g_move_mode);
}

void CQB_VemoObjectMoveDialog::reshow(CQB_ControlEditBoxMeasure& box) {
    double value = 0;
    if (box.GetDouble(&value) && std::isfinite(value)) {
        box.SetDouble(value, 0, kTransformDialogsLengthDecimals);
    }
}

void CQB_VemoObjectMoveDialog::Apply(bool refresh) {
    CQB_VemoSelectionList* s = selection();
    if (!s) {
        return;
    }
    // A field without a number keeps the corner it showed at opening.
    const double x = read_or(x_, corner_x_ * factor_) / factor_;
    const double y = read_or(y_, corner_y_ * factor_) / factor_;
    const int mode = mode_.GetSelection() == 1 ? 1 : 0;
    if (mode == 0) {
        sel::MoveTo(*s, x, y);
    } else {
        sel::MoveTo(*s, x + corner_x_, y + corner_y_);
    }
    if (refresh) {
        x_.SetDouble(x * factor_, 0, kTransformDialogsLengthDecimals);
        y_.SetDouble(y * factor_, 0, kTransformDialogsLengthDecimals);
        if (workspace_) {
            workspace_->OnSelectionChanged(s, 0);
            workspace_->RedrawCanvas(0);
        }
    }
    g_move_mode = mode;
}

bool CQB_VemoObjectMoveDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kApply:
            Apply(true);
            return true;
        case IDOK:
            Apply(false);
            EndEdit(IDOK);
            return true;
        case IDCANCEL:
            EndEdit(IDCANCEL);
            return true;
        case kX:
        case kY:
            if (tarnix::framework::command_notification(msg) == EN_KILLFOCUS) {
                reshow(command_id == kX ? x_ : y_);
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoObjectMoveDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control == x_.GetHwnd() || control == y_.GetHwnd()) {
        reshow(control == x_.GetHwnd() ? x_ : y_);
        return true;
    }
    return false;
}

// Rotate.

CQB_VemoObjectRotateDialog::CQB_VemoObjectRotateDialog(CQB_VemoDialogHost* workspace)
    : CQB_VemoObjectEditDialog(workspace, kRotateName) {}

bool CQB_VemoObjectRotateDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {{mode_, kMode}, {first_, kFirst}, {second_, kSecond}});
}

bool CQB_VemoObjectRotateDialog::InitControls() {
    mode_.ResetContent();
    mode_.AddStringFromResource(kAngleString);
    mode_.AddStringFromResource(kSkewString);
    for (CQB_ControlEditBox* box : {&first_, &second_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterSignedDecimal);
        box->SetSpinDecimals(kAngleDecimals);
        box->AttachSpin(-360, 360, 5);
    }
    return true;
}

void CQB_VemoObjectRotateDialog::LoadValues() {
    begin_edit();
    if (CQB_VemoSelectionList* s = selection()) {
        s->GetCenter(&pivot_x_, &pivot_y_);
        sel::SetPivot(*s, pivot_x_, pivot_y_);
    }
    mode_.SetSelection(g_rotate_mode);
    show_second();
    first_.SetDouble(g_rotate_first, 0, kAngleDecimals);
    second_.SetDouble(g_rotate_second, 0, kAngleDecimals);
}

void CQB_VemoObjectRotateDialog::show_second() {
    if (second_.GetHwnd()) {
        ShowWindow(second_.GetHwnd(), mode_.GetSelection() == 1 ? SW_SHOW : SW_HIDE);
    }
}

void CQB_VemoObjectRotateDialog::Apply(bool refresh) {
    CQB_VemoSelectionList* s = selection();
    if (!s) {
        return;
    }
    // Every Apply starts again from the state at opening, so angles never add up.
    sel::RestoreTransforms(*s);
    // The saved state holds the turning centre of before: the pivot of opening again.
    sel::SetPivot(*s, pivot_x_, pivot_y_);
    const double a = read_or(first_, g_rotate_first);
    const double b = read_or(second_, g_rotate_second);
    const int mode = mode_.GetSelection() == 1 ? 1 : 0;
    for (CQB_VemoObject* member : s->objects) {
        member->SetRotateType(static_cast<std::uint32_t>(mode));
    }
    if (mode == 0) {
        if (a != 0) {
            sel::Rotate(*s, -a);
        }
        second_.SetDouble(a, 0, kAngleDecimals);
    } else if (a != 0 || b != 0) {
        sel::Skew(*s, -a, -b);
    }
    if (refresh && workspace_) {
        workspace_->OnSelectionChanged(s, 0);
        workspace_->RedrawCanvas(0);
    }
    g_rotate_mode = mode;
    g_rotate_first = a;
    g_rotate_second = mode == 0 ? a : b;
}

bool CQB_VemoObjectRotateDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kApply:
            Apply(true);
            return true;
        case IDOK:
            Apply(false);
            EndEdit(IDOK);
            return true;
        case IDCANCEL:
            EndEdit(IDCANCEL);
            return true;
        case kMode:
            if (tarnix::framework::command_notification(msg) == CBN_SELCHANGE) {
                show_second();
            }
            return true;
        default:
            return false;
    }
}

// Scale.

CQB_VemoObjectScaleDialog::CQB_VemoObjectScaleDialog(CQB_VemoDialogHost* workspace)
    : CQB_VemoObjectEditDialog(workspace, kScaleName) {}

bool CQB_VemoObjectScaleDialog::BindControls() {
    return tarnix::ui::attach_items(*this, kDialogNumber,
                                    {{mode_, kMode},
                                     {w_, kW},
                                     {h_, kH},
                                     {keep_, kKeepProportions},
                                     {all_pages_, kAllPages},
                                     {individually_, kIndividually}});
}

bool CQB_VemoObjectScaleDialog::InitControls() {
    mode_.ResetContent();
    mode_.AddStringFromResource(kDimensionsString);
    mode_.AddStringFromResource(kPercentageString);
    for (CQB_ControlEditBoxMeasure* box : {&w_, &h_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->SetSpinDecimals(kTransformDialogsLengthDecimals);
        box->EditEvent().Subscribe(
            [this, box](CQB_ControlEditBox*) { on_field(box == &w_); });
    }
    return true;
}

void CQB_VemoObjectScaleDialog::SetUnit(int document_unit) {
    const tarnix::ui::TransformUnitRow row = tarnix::ui::transform_unit_row(document_unit, step_);
    factor_ = row.factor;
    step_ = row.step;
    for (CQB_ControlEditBoxMeasure* box : {&w_, &h_}) {
        box->SetUnit(row.unit_code, false);
        box->AttachSpin(0.1, 1000, step_);
        box->SetSpinDecimals(kTransformDialogsLengthDecimals);
    }
}

void CQB_VemoObjectScaleDialog::RecordObjectBounds(const CQB_VemoSelectionList& selection) {
    object_bounds_.clear();
    for (CQB_VemoObject* member : selection.objects) {
        const tarnix::geometry::Box& b = member->GetBounds();
        object_bounds_[member] = {b.x1 / kInternalUnitsPerInch, b.y1 / kInternalUnitsPerInch,
                                  b.x2 / kInternalUnitsPerInch, b.y2 / kInternalUnitsPerInch};
    }
}

void CQB_VemoObjectScaleDialog::LoadValues() {
    CQB_VemoSelectionList* s = selection();
    if (s) {
        RecordObjectBounds(*s);
    }
    begin_edit();
    if (s && !s->objects.empty()) {
        const tarnix::geometry::Box box = inch_bounds(*s);
        w0_ = box.x2 - box.x1;
        h0_ = box.y2 - box.y1;
        corner_x_ = box.x1;
        corner_y_ = box.y1;
    }
    last_w_ = w0_;
    last_h_ = h0_;
    SetUnit(document_unit());
    w_.SetDouble(w0_ * factor_, 0, kTransformDialogsLengthDecimals);
    h_.SetDouble(h0_ * factor_, 0, kTransformDialogsLengthDecimals);
    shown_mode_ = 0;
    mode_.SetSelection(0);
    keep_.SetCheck(g_scale_keep);
    mode_.SetSelection(g_scale_mode);
    OnModeChanged();
    all_pages_.SetCheck(false);
    individually_.SetCheck(false);
}

void CQB_VemoObjectScaleDialog::show_percentages(double w_percent, double h_percent,
                                                 int decimals) {
    // A dimension that was zero at opening has no percentage: it stays 100 % and is left alone.
    if (w0_ <= 0) {
        w_percent = 100;
    }
    if (h0_ <= 0) {
        h_percent = 100;
    }
    w_.SetDouble(w_percent, 0, decimals);
    h_.SetDouble(h_percent, 0, decimals);
    w_percent_ = w_percent;
    h_percent_ = h_percent;
}

void CQB_VemoObjectScaleDialog::OnModeChanged() {
    const int mode = mode_.GetSelection() == 1 ? 1 : 0;
    if (mode == shown_mode_) {
        return;
    }
    if (mode == 1) {
        const double w = read_or_zero(w_) / factor_;
        const double h = read_or_zero(h_) / factor_;
        for (CQB_ControlEditBoxMeasure* box : {&w_, &h_}) {
            box->SetUnit(CQB_ControlEditBoxMeasure::kPercent, false);
            box->AttachSpin(1, 1000, 5);
        }
        const double wp = w0_ > 0 ? w / w0_ * 100 : 100;
        const double hp = keep_.GetCheck() ? wp : (h0_ > 0 ? h / h0_ * 100 : 100);
        show_percentages(wp, hp, kTransformDialogsLengthDecimals);
    } else {
        const double wp = read_or_zero(w_);
        const double hp = read_or_zero(h_);
        SetUnit(document_unit());
        w_.SetDouble(wp / 100 * w0_ * factor_, 0, kTransformDialogsLengthDecimals);
        h_.SetDouble(hp / 100 * h0_ * factor_, 0, kTransformDialogsLengthDecimals);
    }
    if (w_.GetHwnd()) {
        EnableWindow(w_.GetHwnd(), mode == 0 || w0_ > 0);
        EnableWindow(h_.GetHwnd(), mode == 0 || h0_ > 0);
    }
    shown_mode_ = mode;
}

double CQB_VemoObjectScaleDialog::read_or_zero(const CQB_ControlEditBoxMeasure& box) const {
    return read_or(box, 0);
}

void CQB_VemoObjectScaleDialog::on_field(bool width) {
    CQB_ControlEditBoxMeasure& box = width ? w_ : h_;
    CQB_ControlEditBoxMeasure& other = width ? h_ : w_;
    double value = 0;
    const bool has = box.GetDouble(&value) && std::isfinite(value);
    const int mode = mode_.GetSelection() == 1 ? 1 : 0;
    if (has) {
        box.SetDouble(value, 0, mode == 0 ? kTransformDialogsLengthDecimals : kPercentDecimals);
        if (mode == 1) {
            (width ? w_percent_ : h_percent_) = value;
        }
    }
    if (!has || !keep_.GetCheck()) {
        return;
    }
    if (mode == 1) {
        if ((width ? h0_ : w0_) > 0) {
            other.SetDouble(value, 0, kPercentDecimals);
            (width ? h_percent_ : w_percent_) = value;
        }
        return;
    }
    if (individually_.GetCheck()) {
        return;
    }
    const double reference = width ? w0_ : h0_;
    if (reference > 0) {
        other.SetDouble(value * (width ? h0_ : w0_) / reference, 0, kTransformDialogsLengthDecimals);
    }
}

void CQB_VemoObjectScaleDialog::Apply(bool refresh) {
    CQB_VemoSelectionList* s = selection();
    if (!s || s->objects.empty()) {
        return;
    }
    if (individually_.GetCheck()) {
        ApplyIndividually(*s);
        if (refresh && workspace_) {
            workspace_->OnSelectionChanged(s, 0);
            workspace_->RedrawCanvas(0);
        }
        return;
    }
    const bool keep = keep_.GetCheck();
    const int mode = mode_.GetSelection() == 1 ? 1 : 0;
    const double wf = read_or_zero(w_);
    const double hf = read_or_zero(h_);
    double w = mode == 0 ? wf / factor_ : wf / 100 * w0_;
    double h = mode == 0 ? hf / factor_ : hf / 100 * h0_;
    // A dimension that was zero at opening stays as it is.
    if (w <= 0 || w0_ <= 0) {
        w = w0_;
    }
    if (h <= 0 || h0_ <= 0) {
        h = h0_;
    }
    g_scale_mode = mode;
    g_scale_keep = keep;
    sel::SetKeepAspectRatio(*s, keep);
    sel::ScaleTo(*s, w, h, keep, GetAppSettings().scale_stroke);
    sel::MoveTo(*s, corner_x_, corner_y_);
    const tarnix::geometry::Box box = inch_bounds(*s);
    last_w_ = box.x2 - box.x1;
    last_h_ = box.y2 - box.y1;
    if (mode == 0) {
        w_.SetDouble(last_w_ * factor_, 0, kTransformDialogsLengthDecimals);
        h_.SetDouble(last_h_ * factor_, 0, kTransformDialogsLengthDecimals);
    } else {
        show_percentages(w0_ > 0 ? last_w_ / w0_ * 100 : 100, h0_ > 0 ? last_h_ / h0_ * 100 : 100,
                         kPercentDecimals);
    }
    if (refresh && workspace_) {
        workspace_->OnSelectionChanged(s, 0);
        workspace_->RedrawCanvas(0);
    }
}

void CQB_VemoObjectScaleDialog::ApplyIndividually(CQB_VemoSelectionList& selection) {
    const bool keep = keep_.GetCheck();
    const int mode = mode_.GetSelection() == 1 ? 1 : 0;
    double wf = read_or_zero(w_);
    double hf = read_or_zero(h_);
    if (mode == 0 && keep) {
        w_.SetDouble(wf, 0, kTransformDialogsLengthDecimals);
        h_.SetDouble(hf, 0, kTransformDialogsLengthDecimals);
    } else if (mode == 1 && keep) {
        const double winner =
            std::fabs(wf - w_percent_) > std::fabs(hf - h_percent_) ? wf : hf;
        wf = hf = winner;
        show_percentages(winner, winner, kPercentDecimals);
    }
    for (CQB_VemoObject* member : selection.objects) {
        const auto found = object_bounds_.find(member);
        if (found == object_bounds_.end()) {
            continue;
        }
        const tarnix::geometry::Box& b = found->second;
        const double w0 = b.x2 - b.x1;
        const double h0 = b.y2 - b.y1;
        double w = mode == 0 ? wf / factor_ : wf / 100 * w0;
        double h = mode == 0 ? hf / factor_ : hf / 100 * h0;
        if (w <= 0 || w0 <= 0) {
            w = w0;
        }
        if (h <= 0 || h0 <= 0) {
            h = h0;
        }
        if (member->GetKeepAspectRatio() != keep) {
            member->SetKeepAspectRatio(keep);
        }
        member->SetSize(w, h);
        member->SetPosition(b.x1, b.y1);
    }
}

// Only a changed selection reaches here: the other pages follow it.
void CQB_VemoObjectScaleDialog::record_more() {
    CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    if (!document || !all_pages_.GetCheck()) {
        return;
    }
    const bool keep = keep_.GetCheck();
    const double rx = w0_ > 0 ? last_w_ / w0_ : 1;
    const double ry = h0_ > 0 ? last_h_ / h0_ : 1;
    for (const auto& other : document->pages) {
        if (!other || other.get() == page_) {
            continue;
        }
        other->ResetSelection(true);
        CQB_VemoSelectionList& s = other->selection;
        if (s.objects.empty()) {
            continue;
        }
        sel::BeginEdit(s);
        if (individually_.GetCheck()) {
            RecordObjectBounds(s);
            ApplyIndividually(s);
        } else {
            const tarnix::geometry::Box box = inch_bounds(s);
            sel::ScaleTo(s, (box.x2 - box.x1) * rx, (box.y2 - box.y1) * ry, keep,
                         GetAppSettings().scale_stroke);
            sel::MoveTo(s, box.x1, box.y1);
        }
        sel::RecordTransforms(s, action_.get());
        s.editBegun = 0;
    }
}

bool CQB_VemoObjectScaleDialog::OnCommand(int command_id, MSG* msg) {
    const int code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case kApply:
            Apply(true);
            return true;
        case IDOK:
            Apply(false);
            EndEdit(IDOK);
            return true;
        case IDCANCEL:
            EndEdit(IDCANCEL);
            return true;
        case kMode:
            if (code == CBN_SELCHANGE) {
                OnModeChanged();
            }
            return true;
        case kW:
        case kH:
            if (code == EN_KILLFOCUS) {
                on_field(command_id == kW);
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoObjectScaleDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control == w_.GetHwnd() || control == h_.GetHwnd()) {
        on_field(control == w_.GetHwnd());
        return true;
    }
    return false;
}
