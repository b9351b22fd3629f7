// The linked warp dialogs: each box bound to a parameter of its effect, the values that follow
// another recomputed from it and shown again. A box without a number changes nothing.
#include "ui/dialogs/effects/linked_warp_dialogs.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/settings/app_settings.h"
#include "document/page/selection_list.h"
#include "framework/dialogs/dialog.h"
#include "operations/effects/guide_warps.h"

using namespace ::win;

namespace {

using LinkedSetup = tarnix::ui::FxBoxSetup;
using LinkedBox = CQB_ControlEditBox;

constexpr LinkedSetup kBridgeBox{LinkedBox::kFilterUnsignedDecimal, -100, 100, 0.1};
constexpr int kBridgeDecimals = 2;
constexpr LinkedSetup kBulgeOffsetBox{LinkedBox::kFilterUnsignedDecimal, -100, 100, 0.1};
constexpr LinkedSetup kBulgeCurveBox{LinkedBox::kFilterSignedInt, 0, 100, 5};
constexpr int kBulgeDecimals = 1;
constexpr LinkedSetup kConeMeasureBox{LinkedBox::kFilterUnsignedDecimal, 0.01, 100, 0.25};
constexpr LinkedSetup kConeOffsetBox{LinkedBox::kFilterSignedDecimal, -100, 100, 0.1};
constexpr LinkedSetup kConeScaleBox{LinkedBox::kFilterUnsignedInt, 0, 300, 5};
constexpr int kConeDecimals = 3;
constexpr double kPercent = 100;

// The bulge's mode lists, in the order their items store.
constexpr unsigned kBulgeModeStrings[] = {851, 853, 852};
constexpr unsigned kConeQuantityStrings[3][3] = {{908, 909, 910}, {911, 912, 913}, {914, 915, 0}};

// The box's finite number; false for an empty box or a text without a number.
bool linked_read(const CQB_ControlEditBox& box, double* value) {
    double number = 0;
    if (!box.GetDouble(&number) || !std::isfinite(number)) {
        return false;
    }
    *value = number;
    return true;
}

bool unit_known(int unit_index, double* factor, int* code) {
    const tarnix::ui::FxUnitRow row = tarnix::ui::fx_unit_row(unit_index);
    *code = row.unit_code;
    if (row.known) {
        *factor = row.factor;
    }
    return row.known;
}

bool usable_length(double value) {
    return std::isfinite(value) && value > 0;
}

}  // namespace

namespace tarnix::ui {

double wrapper_shown_diameter(double diameter, int quantity, double factor) {
    switch (quantity) {
        case 1:
            return diameter * 0.5 * factor;
        case 2:
            return diameter * M_PI * factor;
        default:
            return diameter * factor;
    }
}

bool wrapper_read_diameter(double shown, int quantity, double factor, double* diameter) {
    const double inches = shown / factor;
    if (!usable_length(inches)) {
        return false;
    }
    *diameter = quantity == 1 ? 2 * inches : quantity == 2 ? 2 * inches / (2 * M_PI) : inches;
    return true;
}

namespace {

double radii_difference(const CQB_VemoFxWrapperSettings& cone) {
    return std::fabs(cone.bottomDiameter * 0.5 - cone.topDiameter * 0.5);
}

}  // namespace

double wrapper_shown_height(const CQB_VemoFxWrapperSettings& cone, int quantity, double factor) {
    const double s = cone.slantHeight;
    if (quantity != 1) {
        return s * factor;
    }
    const double c = radii_difference(cone);
    return s > c ? std::sqrt((s - c) * (s + c)) * factor : 0;
}

bool wrapper_read_height(const CQB_VemoFxWrapperSettings& cone, double shown, int quantity,
                         double factor, double* slant) {
    const double inches = shown / factor;
    if (!usable_length(inches)) {
        return false;
    }
    const double c = radii_difference(cone);
    const double s = quantity == 1 ? std::hypot(c, inches) : inches;
    if (!usable_length(s)) {
        return false;
    }
    *slant = s;
    return true;
}

void apply_remembered_wrapper(const CQB_AppSettings& remembered, CQB_VemoFxWrapperSettings& cone) {
    const auto take_length = [](double value, double& into) {
        if (usable_length(value)) {
            into = value;
        }
    };
    take_length(remembered.fx_wrapper_td, cone.topDiameter);
    take_length(remembered.fx_wrapper_bd, cone.bottomDiameter);
    take_length(remembered.fx_wrapper_sh, cone.slantHeight);
    take_length(remembered.fx_wrapper_w, cone.scaleX);
    take_length(remembered.fx_wrapper_h, cone.scaleY);
    if (std::isfinite(remembered.fx_wrapper_x)) {
        cone.offsetX = remembered.fx_wrapper_x;
    }
    if (std::isfinite(remembered.fx_wrapper_y)) {
        cone.offsetY = remembered.fx_wrapper_y;
    }
    cone.addTemplate = remembered.fx_wrapper_at ? 1 : 0;
    cone.keepProportions = remembered.fx_wrapper_kp ? 1 : 0;
}

void remember_wrapper(const CQB_VemoFxWrapperSettings& cone, CQB_AppSettings& remembered) {
    remembered.fx_wrapper_td = cone.topDiameter;
    remembered.fx_wrapper_bd = cone.bottomDiameter;
    remembered.fx_wrapper_sh = cone.slantHeight;
    remembered.fx_wrapper_x = cone.offsetX;
    remembered.fx_wrapper_y = cone.offsetY;
    remembered.fx_wrapper_w = cone.scaleX;
    remembered.fx_wrapper_h = cone.scaleY;
    remembered.fx_wrapper_at = cone.addTemplate != 0;
    remembered.fx_wrapper_kp = cone.keepProportions != 0;
}

}  // namespace tarnix::ui

// ---- Bridge Warp ----

CQB_VemoFxDialog_BridgeWarp::CQB_VemoFxDialog_BridgeWarp(CQB_VemoDialogHost* workspace,
                                                         CQB_VemoSelectionList* selection)
    : CQB_VemoFxDialog(workspace, selection) {
    SetKind(4);
}

CQB_VemoFxBridgeWarp* CQB_VemoFxDialog_BridgeWarp::Effect() const {
    return static_cast<CQB_VemoFxBridgeWarp*>(GetEffect());
}

bool CQB_VemoFxDialog_BridgeWarp::BindControls() {
    CQB_VemoFxDialog::BindControls();
    BindItems({{&straight_, kStraight}, {&sync_, kSync}});
    for (std::size_t row = 0; row < boxes_.size(); ++row) {
        BindItems({{&boxes_[row], kBoxes[row]}});
    }
    return true;
}

bool CQB_VemoFxDialog_BridgeWarp::InitControls() {
    ShowAutoPreview();
    StartEffect(std::make_unique<CQB_VemoFxBridgeWarp>());
    for (CQB_ControlEditBoxMeasure& box : boxes_) {
        SetUpBox(box, kBridgeBox);
        box.SetSpinDecimals(kBridgeDecimals);
    }
    return true;
}

void CQB_VemoFxDialog_BridgeWarp::SetUnits(int unit_index) {
    int code = 0;
    unit_known(unit_index, &factor_, &code);
    writing_ = true;
    for (CQB_ControlEditBoxMeasure& box : boxes_) {
        box.SetUnit(code, true);
    }
    writing_ = false;
}

double& CQB_VemoFxDialog_BridgeWarp::length(std::size_t row) const {
    CQB_VemoFxBridgeWarpSettings& s = Effect()->settings;
    double* rows[] = {&s.topOffset, &s.bottomOffset, &s.scaleWidth, &s.scaleHeight};
    return *rows[row];
}

void CQB_VemoFxDialog_BridgeWarp::show_row(std::size_t row) {
    writing_ = true;
    boxes_[row].SetDouble(length(row) * factor_, 0, kBridgeDecimals);
    writing_ = false;
}

void CQB_VemoFxDialog_BridgeWarp::LoadValues() {
    CQB_VemoFxBridgeWarp* fx = Effect();
    if (!fx) {
        return;
    }
    SetUnits(DocumentUnit());
    straight_.SetCheck(fx->settings.straight != 0);
    sync_.SetCheck(fx->settings.syncOffsets != 0);
    const double width = fx->referenceBox.x2 - fx->referenceBox.x1;
    const double height = fx->referenceBox.y2 - fx->referenceBox.y1;
    if (usable_length(width)) {
        fx->settings.scaleWidth = width;
    }
    if (usable_length(height)) {
        fx->settings.scaleHeight = height;
    }
    for (std::size_t row = 0; row < boxes_.size(); ++row) {
        show_row(row);
    }
    RefreshIfAuto();
}

bool CQB_VemoFxDialog_BridgeWarp::StoreValues() {
    CQB_VemoFxBridgeWarp* fx = Effect();
    if (!fx) {
        return false;
    }
    fx->settings.straight = straight_.GetCheck() ? 1 : 0;
    fx->settings.syncOffsets = sync_.GetCheck() ? 1 : 0;
    bool accepted = true;
    for (std::size_t row = 0; row < boxes_.size(); ++row) {
        double shown = 0;
        if (!linked_read(boxes_[row], &shown)) {
            continue;
        }
        const double inches = shown / factor_;
        if (row >= 2 && !(inches > 0)) {
            accepted = false;
            continue;
        }
        length(row) = inches;
    }
    return accepted;
}

bool CQB_VemoFxDialog_BridgeWarp::OnCommand(int command_id, MSG* msg) {
    CQB_VemoFxBridgeWarp* fx = Effect();
    if (!fx || (command_id != kStraight && command_id != kSync)) {
        return CQB_VemoFxDialog::OnCommand(command_id, msg);
    }
    if (command_id == kStraight) {
        fx->settings.straight = straight_.GetCheck() ? 1 : 0;
    } else {
        fx->settings.syncOffsets = sync_.GetCheck() ? 1 : 0;
        if (fx->settings.syncOffsets == 0) {
            return true;
        }
        fx->ComputeCurve();
        show_row(1);
    }
    RefreshIfAuto();
    return true;
}

bool CQB_VemoFxDialog_BridgeWarp::OnControlNotify(std::uintptr_t, HWND control) {
    CQB_VemoFxBridgeWarp* fx = Effect();
    if (writing_ || !fx || !control) {
        return false;
    }
    for (std::size_t row = 0; row < boxes_.size(); ++row) {
        if (boxes_[row].GetHwnd() != control) {
            continue;
        }
        double shown = 0;
        if (!linked_read(boxes_[row], &shown)) {
            return false;
        }
        const double inches = shown / factor_;
        if (row >= 2) {
            // A scale that is not above 0 is not refused: the box shows the effect's again.
            const bool accepted = inches > 0;
            if (accepted) {
                length(row) = inches;
            }
            show_row(row);
            if (!accepted) {
                return false;
            }
        } else {
            length(row) = inches;
            if (fx->settings.syncOffsets != 0) {
                if (row == 0) {
                    fx->ComputeCurve();
                } else {
                    fx->ComputeTopFromBottom();
                }
            }
            show_row(0);
            show_row(1);
        }
        RefreshIfAuto();
        return true;
    }
    return false;
}

// ---- Bulge ----

namespace {

using BulgeSettings = CQB_VemoFxBulgeSettings;

struct BulgeFields {
    std::int32_t BulgeSettings::*mode;
    double BulgeSettings::*first_offset;
    double BulgeSettings::*first_curve;
    double BulgeSettings::*second_offset;
    double BulgeSettings::*second_curve;
};

constexpr BulgeFields kBulgeFields[2] = {
    {&BulgeSettings::topBottomMode, &BulgeSettings::topOffset, &BulgeSettings::topCurve,
     &BulgeSettings::bottomOffset, &BulgeSettings::bottomCurve},
    {&BulgeSettings::leftRightMode, &BulgeSettings::leftOffset, &BulgeSettings::leftCurve,
     &BulgeSettings::rightOffset, &BulgeSettings::rightCurve},
};

double clamp_curve(double curve) {
    return std::clamp(curve, 0.0, CQB_VemoFxDialog_Bulge::kMaxCurve);
}

}  // namespace

CQB_VemoFxDialog_Bulge::CQB_VemoFxDialog_Bulge(CQB_VemoDialogHost* workspace,
                                               CQB_VemoSelectionList* selection)
    : CQB_VemoFxDialog(workspace, selection) {
    SetKind(5);
}

CQB_VemoFxBulge* CQB_VemoFxDialog_Bulge::Effect() const {
    return static_cast<CQB_VemoFxBulge*>(GetEffect());
}

bool CQB_VemoFxDialog_Bulge::BindControls() {
    CQB_VemoFxDialog::BindControls();
    for (std::size_t pair = 0; pair < sides_.size(); ++pair) {
        Side& side = sides_[pair];
        BindItems({{&side.mode, pair == 0 ? kTopBottomMode : kLeftRightMode},
                   {&side.first_offset, kBoxes[pair][0]},
                   {&side.first_curve, kBoxes[pair][1]},
                   {&side.second_offset, kBoxes[pair][2]},
                   {&side.second_curve, kBoxes[pair][3]}});
    }
    return true;
}

bool CQB_VemoFxDialog_Bulge::InitControls() {
    ShowAutoPreview();
    StartEffect(std::make_unique<CQB_VemoFxBulge>());
    for (Side& side : sides_) {
        for (unsigned id : kBulgeModeStrings) {
            side.mode.AddStringFromResource(id);
        }
        for (CQB_ControlEditBoxMeasure* box : {&side.first_offset, &side.second_offset}) {
            SetUpBox(*box, kBulgeOffsetBox);
            box->SetSpinDecimals(kBulgeDecimals);
        }
        SetUpBox(side.first_curve, kBulgeCurveBox);
        SetUpBox(side.second_curve, kBulgeCurveBox);
    }
    return true;
}

void CQB_VemoFxDialog_Bulge::SetUnits(int unit_index) {
    int code = 0;
    unit_known(unit_index, &factor_, &code);
    writing_ = true;
    for (Side& side : sides_) {
        side.first_offset.SetUnit(code, true);
        side.second_offset.SetUnit(code, true);
    }
    writing_ = false;
}

void CQB_VemoFxDialog_Bulge::derive(std::size_t pair) {
    BulgeSettings& s = Effect()->settings;
    const BulgeFields& f = kBulgeFields[pair];
    const std::int32_t mode = s.*f.mode;
    if (mode != BulgeSettings::kTogether && mode != BulgeSettings::kOpposite) {
        return;
    }
    s.*f.second_offset =
        mode == BulgeSettings::kTogether ? -(s.*f.first_offset) : s.*f.first_offset;
    s.*f.second_curve = s.*f.first_curve;
}

void CQB_VemoFxDialog_Bulge::show_pair(std::size_t pair) {
    const BulgeSettings& s = Effect()->settings;
    const BulgeFields& f = kBulgeFields[pair];
    Side& side = sides_[pair];
    writing_ = true;
    side.first_offset.SetDouble(s.*f.first_offset * factor_, 0, kBulgeDecimals);
    side.first_curve.SetInt(static_cast<int>(std::lround(s.*f.first_curve)));
    side.second_offset.SetDouble(s.*f.second_offset * factor_, 0, kBulgeDecimals);
    side.second_curve.SetInt(static_cast<int>(std::lround(s.*f.second_curve)));
    writing_ = false;
}

void CQB_VemoFxDialog_Bulge::apply_mode(std::size_t pair) {
    const std::int32_t mode = Effect()->settings.*kBulgeFields[pair].mode;
    const bool linked = mode == BulgeSettings::kTogether || mode == BulgeSettings::kOpposite;
    if (linked) {
        derive(pair);
        show_pair(pair);
    }
    sides_[pair].second_offset.Enable(!linked);
    sides_[pair].second_curve.Enable(!linked);
}

void CQB_VemoFxDialog_Bulge::LoadValues() {
    if (!Effect()) {
        return;
    }
    SetUnits(DocumentUnit());
    for (std::size_t pair = 0; pair < sides_.size(); ++pair) {
        show_pair(pair);
        sides_[pair].mode.SetSelection(Effect()->settings.*kBulgeFields[pair].mode);
        apply_mode(pair);
    }
    RefreshIfAuto();
}

bool CQB_VemoFxDialog_Bulge::StoreValues() {
    if (!Effect()) {
        return false;
    }
    BulgeSettings& s = Effect()->settings;
    for (std::size_t pair = 0; pair < sides_.size(); ++pair) {
        const BulgeFields& f = kBulgeFields[pair];
        Side& side = sides_[pair];
        double value = 0;
        if (linked_read(side.first_offset, &value)) {
            s.*f.first_offset = value / factor_;
        }
        if (linked_read(side.first_curve, &value)) {
            s.*f.first_curve = clamp_curve(value);
        }
        derive(pair);
        // Linked boxes show the derived values rounded; reading them back would lose digits.
        if (s.*f.mode == BulgeSettings::kSeparately) {
            if (linked_read(side.second_offset, &value)) {
                s.*f.second_offset = value / factor_;
            }
            if (linked_read(side.second_curve, &value)) {
                s.*f.second_curve = clamp_curve(value);
            }
        }
    }
    return true;
}

bool CQB_VemoFxDialog_Bulge::OnCommand(int command_id, MSG* msg) {
    if (!Effect() || (command_id != kTopBottomMode && command_id != kLeftRightMode)) {
        return CQB_VemoFxDialog::OnCommand(command_id, msg);
    }
    if (!tarnix::framework::is_notification(msg, CBN_SELCHANGE)) {
        return true;
    }
    const std::size_t pair = command_id == kTopBottomMode ? 0 : 1;
    const int selected = sides_[pair].mode.GetSelection();
    if (selected < 0) {
        return true;
    }
    Effect()->settings.*kBulgeFields[pair].mode = selected;
    apply_mode(pair);
    RefreshIfAuto();
    return true;
}

bool CQB_VemoFxDialog_Bulge::on_box(std::size_t pair, HWND control) {
    BulgeSettings& s = Effect()->settings;
    const BulgeFields& f = kBulgeFields[pair];
    Side& side = sides_[pair];
    CQB_ControlEditBox* boxes[] = {&side.first_offset, &side.first_curve, &side.second_offset,
                                   &side.second_curve};
    double BulgeSettings::*fields[] = {f.first_offset, f.first_curve, f.second_offset,
                                       f.second_curve};
    for (std::size_t i = 0; i < 4; ++i) {
        if (boxes[i]->GetHwnd() != control) {
            continue;
        }
        double value = 0;
        if (!linked_read(*boxes[i], &value)) {
            return false;
        }
        const bool curve = i % 2 == 1;
        s.*fields[i] = curve ? clamp_curve(value) : value / factor_;
        if (i < 2) {
            derive(pair);
        }
        // An offset keeps its typed digits; a curve shows where it was clamped to.
        writing_ = true;
        if (curve) {
            boxes[i]->SetInt(static_cast<int>(std::lround(s.*fields[i])));
        }
        if (i < 2) {
            side.second_offset.SetDouble(s.*f.second_offset * factor_, 0, kBulgeDecimals);
            side.second_curve.SetInt(static_cast<int>(std::lround(s.*f.second_curve)));
        }
        writing_ = false;
        RefreshIfAuto();
        return true;
    }
    return false;
}

bool CQB_VemoFxDialog_Bulge::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !Effect() || !control) {
        return false;
    }
    return on_box(0, control) || on_box(1, control);
}

// ---- Cone Wrapper ----

CQB_VemoFxDialog_Wrapper::CQB_VemoFxDialog_Wrapper(CQB_VemoDialogHost* workspace,
                                                   CQB_VemoSelectionList* selection)
    : CQB_VemoFxDialog(workspace, selection) {
    SetKind(20);
}

CQB_VemoFxWrapper* CQB_VemoFxDialog_Wrapper::Effect() const {
    return static_cast<CQB_VemoFxWrapper*>(GetEffect());
}

bool CQB_VemoFxDialog_Wrapper::BindControls() {
    CQB_VemoFxDialog::BindControls();
    BindItems({{&lists_[0], kTopQuantity},
               {&measures_[0], kTopDiameter},
               {&lists_[1], kBottomQuantity},
               {&measures_[1], kBottomDiameter},
               {&lists_[2], kHeightQuantity},
               {&measures_[2], kSlantHeight},
               {&add_template_, kAddTemplate},
               {&offset_x_, kOffsetX},
               {&offset_y_, kOffsetY},
               {&scale_x_, kScaleX},
               {&scale_y_, kScaleY},
               {&keep_proportions_, kKeepProportions}});
    return true;
}

bool CQB_VemoFxDialog_Wrapper::InitControls() {
    ShowAutoPreview();
    StartEffect(std::make_unique<CQB_VemoFxWrapper>());
    for (std::size_t list = 0; list < lists_.size(); ++list) {
        for (unsigned id : kConeQuantityStrings[list]) {
            if (id != 0) {
                lists_[list].AddStringFromResource(id);
            }
        }
    }
    for (CQB_ControlEditBoxMeasure& box : measures_) {
        SetUpBox(box, kConeMeasureBox);
        box.SetSpinDecimals(kConeDecimals);
    }
    for (CQB_ControlEditBoxMeasure* box : {&offset_x_, &offset_y_}) {
        SetUpBox(*box, kConeOffsetBox);
        box->SetSpinDecimals(kConeDecimals);
    }
    for (CQB_ControlEditBoxMeasure* box : {&scale_x_, &scale_y_}) {
        SetUpBox(*box, kConeScaleBox);
        box->SetUnit(CQB_ControlEditBoxMeasure::kPercent, false);
    }
    if (Effect()) {
        tarnix::ui::apply_remembered_wrapper(GetAppSettings(), Effect()->settings);
    }
    return true;
}

void CQB_VemoFxDialog_Wrapper::OnUnitsChanged(int unit_code) {
    writing_ = true;
    for (CQB_ControlEditBoxMeasure* box :
         {&measures_[0], &measures_[1], &measures_[2], &offset_x_, &offset_y_}) {
        box->SetUnit(unit_code, true);
    }
    writing_ = false;
}

void CQB_VemoFxDialog_Wrapper::show_measure(std::size_t measure) {
    const CQB_VemoFxWrapperSettings& cone = Effect()->settings;
    const double factor = GetUnitFactor();
    const int quantity = quantities_[measure];
    const double shown =
        measure == 0   ? tarnix::ui::wrapper_shown_diameter(cone.topDiameter, quantity, factor)
        : measure == 1 ? tarnix::ui::wrapper_shown_diameter(cone.bottomDiameter, quantity, factor)
                       : tarnix::ui::wrapper_shown_height(cone, quantity, factor);
    writing_ = true;
    measures_[measure].SetDouble(shown, 0, kConeDecimals);
    writing_ = false;
}

bool CQB_VemoFxDialog_Wrapper::read_measure(std::size_t measure) {
    CQB_VemoFxWrapperSettings& cone = Effect()->settings;
    double shown = 0;
    if (!linked_read(measures_[measure], &shown)) {
        return false;
    }
    const double factor = GetUnitFactor();
    const int quantity = quantities_[measure];
    switch (measure) {
        case 0:
            return tarnix::ui::wrapper_read_diameter(shown, quantity, factor, &cone.topDiameter);
        case 1:
            return tarnix::ui::wrapper_read_diameter(shown, quantity, factor, &cone.bottomDiameter);
        default:
            return tarnix::ui::wrapper_read_height(cone, shown, quantity, factor,
                                                   &cone.slantHeight);
    }
}

void CQB_VemoFxDialog_Wrapper::show_offsets() {
    const CQB_VemoFxWrapperSettings& cone = Effect()->settings;
    writing_ = true;
    offset_x_.SetDouble(cone.offsetX * GetUnitFactor(), 0, kConeDecimals);
    offset_y_.SetDouble(cone.offsetY * GetUnitFactor(), 0, kConeDecimals);
    writing_ = false;
}

void CQB_VemoFxDialog_Wrapper::show_scales() {
    const CQB_VemoFxWrapperSettings& cone = Effect()->settings;
    // The integer part of the percentage; the small nudge keeps 0.29 at 29.
    const auto percent = [](double factor) {
        return static_cast<int>(std::floor(factor * kPercent + 1e-9));
    };
    writing_ = true;
    scale_x_.SetInt(percent(cone.scaleX));
    scale_y_.SetInt(percent(cone.scaleY));
    writing_ = false;
}

bool CQB_VemoFxDialog_Wrapper::read_scale(const CQB_ControlEditBoxMeasure& box,
                                          double* factor) const {
    double percent = 0;
    if (!linked_read(box, &percent) || !(percent > 0)) {
        return false;
    }
    *factor = percent / kPercent;
    return true;
}

void CQB_VemoFxDialog_Wrapper::LoadValues() {
    CQB_VemoFxWrapper* fx = Effect();
    if (!fx) {
        return;
    }
    SetUnits(DocumentUnit());
    for (std::size_t measure = 0; measure < lists_.size(); ++measure) {
        lists_[measure].SetSelection(quantities_[measure]);
        show_measure(measure);
    }
    show_offsets();
    show_scales();
    add_template_.SetCheck(fx->settings.addTemplate != 0);
    keep_proportions_.SetCheck(fx->settings.keepProportions != 0);
    RefreshIfAuto();
}

bool CQB_VemoFxDialog_Wrapper::StoreValues() {
    CQB_VemoFxWrapper* fx = Effect();
    if (!fx) {
        return false;
    }
    CQB_VemoFxWrapperSettings& cone = fx->settings;
    for (std::size_t measure = 0; measure < measures_.size(); ++measure) {
        if (!read_measure(measure)) {
            return false;
        }
    }
    cone.addTemplate = add_template_.GetCheck() ? 1 : 0;
    double value = 0;
    if (linked_read(offset_x_, &value)) {
        cone.offsetX = value / GetUnitFactor();
    }
    if (linked_read(offset_y_, &value)) {
        cone.offsetY = value / GetUnitFactor();
    }
    double scale = 0;
    if (!read_scale(scale_x_, &scale)) {
        return false;
    }
    cone.scaleX = scale;
    if (cone.keepProportions != 0) {
        cone.scaleY = scale;
    }
    if (!read_scale(scale_y_, &scale)) {
        return false;
    }
    cone.scaleY = scale;
    if (cone.keepProportions != 0) {
        cone.scaleX = scale;
    }
    cone.keepProportions = keep_proportions_.GetCheck() ? 1 : 0;
    tarnix::ui::remember_wrapper(cone, GetAppSettings());
    return true;
}

bool CQB_VemoFxDialog_Wrapper::OnCommand(int command_id, MSG* msg) {
    CQB_VemoFxWrapper* fx = Effect();
    if (!fx) {
        return CQB_VemoFxDialog::OnCommand(command_id, msg);
    }
    switch (command_id) {
        case kAddTemplate:
            fx->settings.addTemplate = add_template_.GetCheck() ? 1 : 0;
            RefreshIfAuto();
            return true;
        case kKeepProportions:
            fx->settings.keepProportions = keep_proportions_.GetCheck() ? 1 : 0;
            return true;
        case kTopQuantity:
        case kBottomQuantity:
        case kHeightQuantity: {
            if (!tarnix::framework::is_notification(msg, CBN_SELCHANGE)) {
                return true;
            }
            const std::size_t measure = command_id == kTopQuantity      ? 0
                                        : command_id == kBottomQuantity ? 1
                                                                        : 2;
            const int selected = lists_[measure].GetSelection();
            if (selected < 0) {
                return true;
            }
            read_measure(measure);  // a box without a usable value keeps the cone's
            quantities_[measure] = selected;
            show_measure(measure);
            return true;
        }
        default:
            return CQB_VemoFxDialog::OnCommand(command_id, msg);
    }
}

bool CQB_VemoFxDialog_Wrapper::OnControlNotify(std::uintptr_t, HWND control) {
    CQB_VemoFxWrapper* fx = Effect();
    if (writing_ || !fx || !control) {
        return false;
    }
    CQB_VemoFxWrapperSettings& cone = fx->settings;
    for (std::size_t measure = 0; measure < measures_.size(); ++measure) {
        if (measures_[measure].GetHwnd() == control) {
            if (!read_measure(measure)) {
                return false;
            }
            show_measure(measure);
            // A new diameter changes the vertical height the height box stands for.
            show_measure(2);
            RefreshIfAuto();
            return true;
        }
    }
    if (control == offset_x_.GetHwnd() || control == offset_y_.GetHwnd()) {
        double value = 0;
        if (!linked_read(control == offset_x_.GetHwnd() ? offset_x_ : offset_y_, &value)) {
            return false;
        }
        (control == offset_x_.GetHwnd() ? cone.offsetX : cone.offsetY) = value / GetUnitFactor();
        show_offsets();
        RefreshIfAuto();
        return true;
    }
    if (control == scale_x_.GetHwnd() || control == scale_y_.GetHwnd()) {
        const bool x = control == scale_x_.GetHwnd();
        double scale = 0;
        if (!read_scale(x ? scale_x_ : scale_y_, &scale)) {
            return false;
        }
        (x ? cone.scaleX : cone.scaleY) = scale;
        if (cone.keepProportions != 0) {
            (x ? cone.scaleY : cone.scaleX) = scale;
            show_scales();
        }
        RefreshIfAuto();
        return true;
    }
    return false;
}
