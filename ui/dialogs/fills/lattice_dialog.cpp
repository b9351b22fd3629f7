// The Lattice dialog.
#include "ui/dialogs/fills/lattice_dialog.h"

#include <cmath>

#include "core/text/wstring.h"
#include "document/derived/lattice.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr int kLatticeLengthDecimals = 3;
constexpr double kTenthsPerInch = 10.0;
constexpr int kLengthSliderMin = 1;
constexpr int kLengthSliderMax = 20;
constexpr int kAngleSliderMax = 359;
constexpr double kPreviewPixelsPerInch = 96.0;

int lines_of_position(int position) {
    return position == 1 ? CQB_VemoLatticeSettings::kHorizontal
           : position == 2 ? CQB_VemoLatticeSettings::kVertical
                           : CQB_VemoLatticeSettings::kHorizontal |
                                 CQB_VemoLatticeSettings::kVertical;
}

// A whole number of a box; false for text that is none or out of int range.
bool read_whole(const CQB_ControlEditBox& box, int* value) {
    double v = 0;
    if (!box.GetDouble(&v) || !std::isfinite(v) || std::fabs(v) > 1e9) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

bool read_length(const CQB_ControlEditBoxMeasure& box, double factor, double* inches) {
    double v = 0;
    if (!box.GetDouble(&v) || !std::isfinite(v)) {
        return false;
    }
    *inches = v / factor;
    return true;
}

}  // namespace

namespace tarnix::ui {

int lattice_angle_in_circle(int degrees) {
    if (degrees < 0) {
        return 359 - static_cast<int>((-static_cast<long long>(degrees) - 1) % 360);
    }
    return degrees % 360;
}

LatticeUnitRow lattice_unit_row(int document_unit) {
    switch (document_unit) {
        case CQB_VemoDocument::kMillimetres:
            return {25.4, CQB_ControlEditBoxMeasure::kMillimetre, 1000, 1};
        case CQB_VemoDocument::kCentimetres:
            return {2.54, CQB_ControlEditBoxMeasure::kCentimetre, 1000, 0.5};
        default:
            return {1.0, CQB_ControlEditBoxMeasure::kInch, 100, 0.2};
    }
}

}  // namespace tarnix::ui

CQB_VemoLatticeDialog::CQB_VemoLatticeDialog(CQB_VemoDialogHost* workspace,
                                             CQB_VemoSelectionList* selection)
    : preview_(this),
      selection_(selection),
      page_link_(selection != nullptr ? selection->page : nullptr),
      workspace_(workspace) {
    if (!workspace_ || !selection_) {
        return;
    }
    workspace_->EndToolEdit();
    action_ = tarnix::ui::start_edit_step(*workspace_, CQB_WString(L"Lattice"), 0);
    if (action_) {
        tarnix::document::RecordAppearances(*selection_, action_.get());
        action_->WriteTempCopy();
    }
}

CQB_VemoLatticeDialog::~CQB_VemoLatticeDialog() {
    // A dialog whose window never ended still gives the appearances back, on a page still
    // there.
    if (!ended_ && !page_link_.Gone()) {
        tarnix::ui::undo_appearance_step(action_);
    }
    preview_.DetachObjects();
}

bool CQB_VemoLatticeDialog::OnInitDialog() {
    return tarnix::ui::init_dialog_controls(*this);
}

bool CQB_VemoLatticeDialog::BindControls() {
    return tarnix::ui::attach_items(
        *this, kDialogNumber,
        {{lines_, kLines}, {width_unit_, kWidthUnit}, {gap_unit_, kGapUnit},
         {preview_, kPreviewArea}, {width_, kWidth}, {width_slider_, kWidthSlider},
         {gap_, kGap}, {gap_slider_, kGapSlider}, {angle_, kAngle}, {angle_slider_, kAngleSlider},
         {rotate_, kRotate}, {rotate_slider_, kRotateSlider}, {inverse_, kInverse}});
}

bool CQB_VemoLatticeDialog::InitControls() {
    lines_.ResetContent();
    lines_.AddStringFromResource(kNormalString);
    lines_.AddStringFromResource(kHorizontalString);
    lines_.AddStringFromResource(kVerticalString);
    for (CQB_ControlEditBoxMeasure* box : {&width_, &gap_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->SetSpinDecimals(kLatticeLengthDecimals);
    }
    for (CQB_ControlEditBox* box : {&angle_, &rotate_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterSignedInt);
        box->AttachSpin(-360, 360, 5);
    }
    width_.EditEvent().Subscribe([this](CQB_ControlEditBox*) { OnWidthBox(); });
    gap_.EditEvent().Subscribe([this](CQB_ControlEditBox*) { OnGapBox(); });
    angle_.EditEvent().Subscribe([this](CQB_ControlEditBox*) { OnAngleBox(); });
    rotate_.EditEvent().Subscribe([this](CQB_ControlEditBox*) { OnRotateBox(); });
    width_slider_.SetRange(kLengthSliderMin, kLengthSliderMax);
    gap_slider_.SetRange(kLengthSliderMin, kLengthSliderMax);
    angle_slider_.SetRange(0, kAngleSliderMax);
    rotate_slider_.SetRange(0, kAngleSliderMax);
    width_slider_.PositionEvent().Subscribe([this](int) { OnWidthSlider(); });
    gap_slider_.PositionEvent().Subscribe([this](int) { OnGapSlider(); });
    angle_slider_.PositionEvent().Subscribe([this](int) { OnAngleSlider(); });
    rotate_slider_.PositionEvent().Subscribe([this](int) { OnRotateSlider(); });
    if (selection_) {
        tarnix::document::GetLatticeSettings(*selection_, settings_);
    }
    return true;
}

void CQB_VemoLatticeDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    const tarnix::ui::LatticeUnitRow row =
        tarnix::ui::lattice_unit_row(document ? document->units : CQB_VemoDocument::kInches);
    factor_ = row.factor;
    for (CQB_ControlEditBoxMeasure* box : {&width_, &gap_}) {
        box->SetUnit(row.unit_code, false);
        box->AttachSpin(0, row.maximum, row.step);
    }
    RebuildPreview(false);
    SetWindowTextW(width_unit_.GetHwnd(), L"inch");
    SetWindowTextW(gap_unit_.GetHwnd(), L"inch");
    show_length(width_, width_slider_, settings_.width);
    show_length(gap_, gap_slider_, settings_.gap);
    show_angle(angle_, angle_slider_, settings_.angle);
    show_angle(rotate_, rotate_slider_, settings_.rotate);
    inverse_.SetCheck(settings_.inverse != 0);
    switch (settings_.lines) {
        case CQB_VemoLatticeSettings::kHorizontal | CQB_VemoLatticeSettings::kVertical:
            lines_.SetSelection(0);
            break;
        case CQB_VemoLatticeSettings::kHorizontal:
            lines_.SetSelection(1);
            break;
        case CQB_VemoLatticeSettings::kVertical:
            lines_.SetSelection(2);
            break;
        default:
            break;
    }
}

void CQB_VemoLatticeDialog::show_length(CQB_ControlEditBoxMeasure& box, CQB_ControlSlider& slider,
                                        double inches) {
    box.SetDouble(inches * factor_, 0, kLatticeLengthDecimals);
    slider.SetPos(static_cast<int>(inches * kTenthsPerInch));
}

void CQB_VemoLatticeDialog::show_angle(CQB_ControlEditBox& box, CQB_ControlSlider& slider,
                                       double degrees) {
    const int whole = std::isfinite(degrees) ? static_cast<int>(degrees) : 0;
    box.SetInt(whole);
    slider.SetPos(tarnix::ui::lattice_angle_in_circle(whole));
}

bool CQB_VemoLatticeDialog::StoreValues() {
    double inches = 0;
    if (read_length(width_, factor_, &inches)) {
        settings_.SetWidth(inches);
    }
    if (read_length(gap_, factor_, &inches)) {
        settings_.SetGap(inches);
    }
    int whole = 0;
    if (read_whole(angle_, &whole)) {
        settings_.angle = whole;
    }
    if (read_whole(rotate_, &whole)) {
        settings_.rotate = whole;
    }
    settings_.inverse = inverse_.GetCheck() ? 1 : 0;
    settings_.lines = lines_of_position(lines_.GetSelection());
    return true;
}

void CQB_VemoLatticeDialog::on_length_box(CQB_ControlEditBoxMeasure& box,
                                          CQB_ControlSlider& slider, bool width) {
    double inches = 0;
    if (!read_length(box, factor_, &inches)) {
        return;
    }
    const bool taken = width ? SetWidth(inches) : SetGap(inches);
    // A refused value shows the one kept.
    const double shown = taken ? inches : width ? settings_.width : settings_.gap;
    slider.SetPos(static_cast<int>(std::lround(shown * kTenthsPerInch)));
    box.SetDouble(shown * factor_, 0, kLatticeLengthDecimals);
}

void CQB_VemoLatticeDialog::on_length_slider(CQB_ControlSlider& slider,
                                             CQB_ControlEditBoxMeasure& box, bool width) {
    const double inches = slider.GetPos() / kTenthsPerInch;
    box.SetDouble(inches * factor_, 0, 2);
    if (width) {
        SetWidth(inches);
    } else {
        SetGap(inches);
    }
}

void CQB_VemoLatticeDialog::on_angle_box(CQB_ControlEditBox& box, CQB_ControlSlider& slider,
                                         bool angle) {
    int whole = 0;
    if (!read_whole(box, &whole)) {
        return;
    }
    whole = tarnix::ui::lattice_angle_in_circle(whole);
    slider.SetPos(whole);
    box.SetInt(whole);
    if (angle) {
        SetAngle(whole);
    } else {
        SetRotate(whole);
    }
}

void CQB_VemoLatticeDialog::OnWidthBox() { on_length_box(width_, width_slider_, true); }
void CQB_VemoLatticeDialog::OnGapBox() { on_length_box(gap_, gap_slider_, false); }
void CQB_VemoLatticeDialog::OnAngleBox() { on_angle_box(angle_, angle_slider_, true); }
void CQB_VemoLatticeDialog::OnRotateBox() { on_angle_box(rotate_, rotate_slider_, false); }
void CQB_VemoLatticeDialog::OnWidthSlider() { on_length_slider(width_slider_, width_, true); }
void CQB_VemoLatticeDialog::OnGapSlider() { on_length_slider(gap_slider_, gap_, false); }

void CQB_VemoLatticeDialog::OnAngleSlider() {
    angle_.SetInt(angle_slider_.GetPos());
    SetAngle(angle_slider_.GetPos());
}

void CQB_VemoLatticeDialog::OnRotateSlider() {
    rotate_.SetInt(rotate_slider_.GetPos());
    SetRotate(rotate_slider_.GetPos());
}

bool CQB_VemoLatticeDialog::SetWidth(double inches) {
    const bool taken = settings_.SetWidth(inches);
    RebuildPreview(false);
    return taken;
}

bool CQB_VemoLatticeDialog::SetGap(double inches) {
    const bool taken = settings_.SetGap(inches);
    RebuildPreview(false);
    return taken;
}

void CQB_VemoLatticeDialog::SetAngle(double degrees) {
    if (std::isfinite(degrees)) {
        settings_.angle = degrees;
    }
    RebuildPreview(false);
}

void CQB_VemoLatticeDialog::SetRotate(double degrees) {
    if (std::isfinite(degrees)) {
        settings_.rotate = degrees;
    }
    RebuildPreview(false);
}

void CQB_VemoLatticeDialog::OnInverse() {
    settings_.inverse = inverse_.GetCheck() ? 1 : 0;
    RebuildPreview(false);
}

void CQB_VemoLatticeDialog::OnLines() {
    settings_.lines = lines_of_position(lines_.GetSelection());
    RebuildPreview(false);
}

void CQB_VemoLatticeDialog::ClearSampleBars() {
    preview_.DetachObjects();
    shown_.clear();
    bars_.clear();
}

void CQB_VemoLatticeDialog::RebuildPreview(bool recreate_square) {
    if (recreate_square) {
        square_.reset();
    }
    if (!square_) {
        RECT client{};
        if (preview_.GetHwnd()) {
            ::win::GetClientRect(preview_.GetHwnd(), &client);
        }
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(0, 0, client.right - client.left,
                                      client.bottom - client.top);
        shape->RefreshGeometry(0);
        square_ = std::move(shape);
    }
    ClearSampleBars();
    double x = 0, y = 0, w = 0, h = 0;
    square_->GetPosition(&x, &y);
    square_->GetSize(&w, &h);
    // The sample shows the settings over the preview's own area, not over the selection.
    if (tarnix::document::lattice_within_cap(settings_, w, h)) {
        for (bool vertical : {true, false}) {
            const auto bit = vertical ? CQB_VemoLatticeSettings::kVertical
                                      : CQB_VemoLatticeSettings::kHorizontal;
            if ((settings_.lines & bit) != 0) {
                if (auto bars = BuildBars(settings_, x, y, w, h, vertical)) {
                    bars_.push_back(std::move(bars));
                }
            }
        }
    }
    for (const auto& bar : bars_) {
        shown_.push_back(bar.get());
    }
    preview_.SetObjects(&shown_, settings_.inverse != 0);
}

bool CQB_VemoLatticeDialog::check_cap() {
    bool within = settings_.IsUsable();
    if (within && selection_) {
        for (const CQB_VemoObject* member : selection_->objects) {
            double w = 0, h = 0;
            member->GetSize(&w, &h);
            within = within && tarnix::document::lattice_within_cap(settings_, w, h);
        }
    }
    if (!within) {
        CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK | MB_ICONWARNING),
                                tarnix::resources::kErrorCaption, kTooManyBarsString);
    }
    return within;
}

bool CQB_VemoLatticeDialog::apply() {
    StoreValues();
    RebuildPreview(false);
    if (!selection_ || !check_cap()) {
        return false;
    }
    tarnix::document::ApplyLattice(*selection_, &settings_);
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
    return true;
}

bool CQB_VemoLatticeDialog::OnPreview() { return apply(); }
bool CQB_VemoLatticeDialog::OnOK() { return apply(); }

void CQB_VemoLatticeDialog::EndWithResult(int result) {
    if (ended_) {
        return;
    }
    ended_ = true;
    if (action_) {
        if (result == IDOK && workspace_) {
            tarnix::ui::add_edit_step(*workspace_, std::move(action_), 0);
        } else {
            action_->Finish();
            action_->SnapshotPageAfter(0);
            action_->Undo();
            action_.reset();
            if (workspace_) {
                workspace_->RedrawCanvas(0);
            }
        }
    }
    if (workspace_) {
        workspace_->RefreshProperties();
    }
    EndDialog(result);
}

bool CQB_VemoLatticeDialog::OnClose() {
    EndWithResult(IDCANCEL);
    return true;
}

bool CQB_VemoLatticeDialog::OnCommand(int command_id, MSG* msg) {
    const int notification = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case IDOK:
            if (OnOK()) {
                EndWithResult(IDOK);
            }
            return true;
        case IDCANCEL:
            EndWithResult(IDCANCEL);
            return true;
        case kInverse:
            OnInverse();
            return true;
        case kPreviewButton:
            OnPreview();
            return true;
        case kLines:
            if (notification == CBN_SELCHANGE) {
                OnLines();
            }
            return true;
        default:
            return false;
    }
}

// A box's commit (focus leaving it) arrives here.
bool CQB_VemoLatticeDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control == width_.GetHwnd()) {
        OnWidthBox();
    } else if (control == gap_.GetHwnd()) {
        OnGapBox();
    } else if (control == angle_.GetHwnd()) {
        OnAngleBox();
    } else if (control == rotate_.GetHwnd()) {
        OnRotateBox();
    }
    return false;
}
