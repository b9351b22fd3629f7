// The warp dialogs: each box or list bound to one parameter of its effect, with the ranges and
// reductions the effect accepts. A box without a number leaves its parameter as it was.
#include "ui/dialogs/effects/warp_dialogs.h"

#include <cmath>
#include <memory>

#include "document/objects/length_units.h"
#include "document/page/selection_list.h"
#include "operations/effects/guide_warps.h"
#include "operations/effects/point_effects.h"
#include "operations/effects/wrap_effects.h"

using namespace ::win;

namespace {

using Setup = tarnix::ui::FxBoxSetup;
using Box = CQB_ControlEditBox;

constexpr int kWarpDialogsLengthDecimals = 3;
constexpr int kPerspectiveAngleDecimals = 3;
constexpr int kTiltDecimals = 1;
constexpr int kWaveDecimals = 1;

constexpr Setup kRotateAngleBox{Box::kFilterSignedInt, -360, 360, 10};
constexpr Setup kRotatePerspectiveBox{Box::kFilterUnsignedDecimal, 0, 360, 5};
constexpr double kMaxPerspective = 100;
constexpr Setup kDiameterBox{Box::kFilterUnsignedDecimal, 0.01, 100, 0.25};
constexpr Setup kStartOffsetBox{Box::kFilterSignedDecimal, -100, 100, 0.25};
constexpr Setup kThresholdBox{Box::kFilterSignedInt, -100, 100, 1};
constexpr int kMaxThreshold = 100;
constexpr Setup kPerspectiveAngleBox{Box::kFilterSignedDecimal, -360, 360, 1};
constexpr Setup kTiltAngleBox{Box::kFilterSignedDecimal, -360, 360, 1};
constexpr Setup kTiltLengthBox{Box::kFilterUnsignedDecimal, 0.01, 100, 1};
constexpr Setup kCyclesBox{Box::kFilterUnsignedDecimal, 0.01, 100, 0.1};
constexpr Setup kAmplitudeBox{Box::kFilterSignedDecimal, -100, 100, 0.1};

// The arch's lists, in the order their items store.
constexpr unsigned kTextPositionStrings[] = {902, 903, 904, 905};
constexpr unsigned kAlignStrings[] = {906, 907};

// The box's number when it holds a finite one; false (nothing read) for an empty box and, in a
// measure box, for a text without a number.
bool read_box(const CQB_ControlEditBox& box, double* value) {
    double number = 0;
    if (!box.GetDouble(&number) || !std::isfinite(number)) {
        return false;
    }
    *value = number;
    return true;
}

// Shows `value` in the box without the write counting as an edit.
template <class Write>
void write_quietly(bool& writing, Write write) {
    writing = true;
    write();
    writing = false;
}

}  // namespace

namespace tarnix::ui {

double reduce_tilt_angle(double angle) {
    // fmod keeps the sign and takes whole turns off exactly as repeated subtraction would, and
    // does not hang on a huge typed angle.
    return std::fmod(angle, 360.0);
}

}  // namespace tarnix::ui

// ---- 3D Rotate ----

CQB_VemoFxDialog_3dRotate::CQB_VemoFxDialog_3dRotate(CQB_VemoDialogHost* workspace,
                                                     CQB_VemoSelectionList* selection)
    : CQB_VemoFxDialog(workspace, selection) {
    SetKind(1);
}

CQB_VemoFx3dRotate* CQB_VemoFxDialog_3dRotate::Effect() const {
    return static_cast<CQB_VemoFx3dRotate*>(GetEffect());
}

bool CQB_VemoFxDialog_3dRotate::BindControls() {
    CQB_VemoFxDialog::BindControls();
    for (std::size_t row = 0; row < kBoxes.size(); ++row) {
        BindItems({{&boxes_[row], kBoxes[row]}, {&sliders_[row], kSliders[row]}});
    }
    return true;
}

bool CQB_VemoFxDialog_3dRotate::InitControls() {
    ShowAutoPreview();
    StartEffect(std::make_unique<CQB_VemoFx3dRotate>());
    for (std::size_t row = 0; row < kBoxes.size(); ++row) {
        const bool perspective = row == 3;
        SetUpBox(boxes_[row], perspective ? kRotatePerspectiveBox : kRotateAngleBox);
        if (perspective) {
            sliders_[row].SetRange(0, static_cast<int>(kMaxPerspective));
        } else {
            sliders_[row].SetRange(-360, 360);
        }
        sliders_[row].PositionEvent().Subscribe(
            [this, row](int position) { on_slider(static_cast<int>(row), position); });
    }
    return true;
}

double CQB_VemoFxDialog_3dRotate::row_value(int row) const {
    const CQB_VemoFx3dRotateSettings& s = Effect()->settings;
    const double values[] = {s.angleX, s.angleY, s.angleZ, s.perspective};
    return values[row];
}

bool CQB_VemoFxDialog_3dRotate::store_row(int row, double value) {
    CQB_VemoFx3dRotateSettings& s = Effect()->settings;
    switch (row) {
        case 0:
            return s.SetAngleX(value);
        case 1:
            return s.SetAngleY(value);
        case 2:
            return s.SetAngleZ(value);
        default:
            if (value < 0 || value > kMaxPerspective) {
                return false;
            }
            s.perspective = value;
            return true;
    }
}

void CQB_VemoFxDialog_3dRotate::LoadValues() {
    if (!Effect()) {
        return;
    }
    SetUnits(DocumentUnit());
    write_quietly(writing_, [&] {
        for (std::size_t row = 0; row < kBoxes.size(); ++row) {
            const int value = static_cast<int>(std::lround(row_value(static_cast<int>(row))));
            boxes_[row].SetInt(value);
            sliders_[row].SetPos(value);
        }
    });
    RefreshIfAuto();
}

bool CQB_VemoFxDialog_3dRotate::StoreValues() {
    if (!Effect()) {
        return false;
    }
    bool accepted = true;
    for (std::size_t row = 0; row < kBoxes.size(); ++row) {
        int value = 0;
        if (boxes_[row].GetInt(&value)) {
            accepted = store_row(static_cast<int>(row), value) && accepted;
        }
    }
    return accepted;
}

bool CQB_VemoFxDialog_3dRotate::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !Effect() || !control) {
        return false;
    }
    for (std::size_t row = 0; row < kBoxes.size(); ++row) {
        if (boxes_[row].GetHwnd() != control) {
            continue;
        }
        const int r = static_cast<int>(row);
        double value = 0;
        if (r == 3) {
            if (!read_box(boxes_[row], &value)) {
                return false;
            }
        } else {
            int whole = 0;
            if (!boxes_[row].GetInt(&whole)) {
                return false;
            }
            value = whole;
        }
        if (!store_row(r, value)) {
            return false;
        }
        sliders_[row].SetPos(static_cast<int>(std::lround(row_value(r))));
        RefreshIfAuto();
        return true;
    }
    return false;
}

void CQB_VemoFxDialog_3dRotate::on_slider(int row, int position) {
    if (writing_ || !Effect()) {
        return;
    }
    write_quietly(writing_, [&] { boxes_[static_cast<std::size_t>(row)].SetInt(position); });
    if (store_row(row, position)) {
        RefreshIfAuto();
    }
}

// ---- Arch ----

CQB_VemoFxDialog_Arch::CQB_VemoFxDialog_Arch(CQB_VemoDialogHost* workspace,
                                             CQB_VemoSelectionList* selection)
    : CQB_VemoFxDialog(workspace, selection) {
    SetKind(2);
}

CQB_VemoFxArch* CQB_VemoFxDialog_Arch::Effect() const {
    return static_cast<CQB_VemoFxArch*>(GetEffect());
}

bool CQB_VemoFxDialog_Arch::BindControls() {
    CQB_VemoFxDialog::BindControls();
    BindItems({{&x_diameter_, kXDiameter},
               {&y_diameter_, kYDiameter},
               {&text_position_, kTextPosition},
               {&start_offset_, kStartOffset},
               {&align_, kAlign}});
    return true;
}

bool CQB_VemoFxDialog_Arch::InitControls() {
    ShowAutoPreview();
    StartEffect(std::make_unique<CQB_VemoFxArch>());
    SetUpBox(x_diameter_, kDiameterBox);
    SetUpBox(y_diameter_, kDiameterBox);
    SetUpBox(start_offset_, kStartOffsetBox);
    for (CQB_ControlEditBoxMeasure* box : {&x_diameter_, &y_diameter_, &start_offset_}) {
        box->SetSpinDecimals(kWarpDialogsLengthDecimals);
    }
    for (unsigned id : kTextPositionStrings) {
        text_position_.AddStringFromResource(id);
    }
    for (unsigned id : kAlignStrings) {
        align_.AddStringFromResource(id);
    }
    return true;
}

void CQB_VemoFxDialog_Arch::OnUnitsChanged(int unit_code) {
    write_quietly(writing_, [&] {
        for (CQB_ControlEditBoxMeasure* box : {&x_diameter_, &y_diameter_, &start_offset_}) {
            box->SetUnit(unit_code, true);
        }
    });
}

void CQB_VemoFxDialog_Arch::show_lengths() {
    const CQB_VemoFxArchSettings& s = Effect()->settings;
    const double factor = GetUnitFactor();
    write_quietly(writing_, [&] {
        x_diameter_.SetDouble(s.diameterX * factor, 0, kWarpDialogsLengthDecimals);
        y_diameter_.SetDouble(s.diameterY * factor, 0, kWarpDialogsLengthDecimals);
        start_offset_.SetDouble(s.startOffset * factor, 0, kWarpDialogsLengthDecimals);
    });
}

void CQB_VemoFxDialog_Arch::LoadValues() {
    if (!Effect()) {
        return;
    }
    SetUnits(DocumentUnit());
    show_lengths();
    text_position_.SetSelection(Effect()->settings.textPosition);
    align_.SetSelection(Effect()->settings.align);
    RefreshIfAuto();
}

bool CQB_VemoFxDialog_Arch::store_box(CQB_ControlEditBoxMeasure& box, bool* skipped) {
    *skipped = false;
    double shown = 0;
    if (!read_box(box, &shown)) {
        *skipped = true;
        return true;
    }
    const double inches = shown / GetUnitFactor();
    CQB_VemoFxArchSettings& s = Effect()->settings;
    if (&box == &start_offset_) {
        s.startOffset = inches;
        return true;
    }
    if (!(inches > 0)) {
        return false;
    }
    (&box == &x_diameter_ ? s.diameterX : s.diameterY) = inches;
    return true;
}

bool CQB_VemoFxDialog_Arch::StoreValues() {
    if (!Effect()) {
        return false;
    }
    bool accepted = true;
    bool skipped = false;
    for (CQB_ControlEditBoxMeasure* box : {&x_diameter_, &y_diameter_, &start_offset_}) {
        accepted = store_box(*box, &skipped) && accepted;
    }
    CQB_VemoFxArchSettings& s = Effect()->settings;
    if (const int position = text_position_.GetSelection(); position >= 0) {
        s.textPosition = position;
    }
    if (const int align = align_.GetSelection(); align >= 0) {
        s.align = align;
    }
    return accepted;
}

// A list's choice waits for OK or "Update Preview"; only the boxes store at once.
bool CQB_VemoFxDialog_Arch::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !Effect() || !control) {
        return false;
    }
    for (CQB_ControlEditBoxMeasure* box : {&x_diameter_, &y_diameter_, &start_offset_}) {
        if (box->GetHwnd() != control) {
            continue;
        }
        bool skipped = false;
        if (!store_box(*box, &skipped) || skipped) {
            return false;
        }
        RefreshIfAuto();
        return true;
    }
    return false;
}

// ---- Barrel Distortion ----

CQB_VemoFxDialog_BarrelDistortion::CQB_VemoFxDialog_BarrelDistortion(
    CQB_VemoDialogHost* workspace, CQB_VemoSelectionList* selection)
    : CQB_VemoFxDialog(workspace, selection) {
    SetKind(3);
}

CQB_VemoFxBarrelDistortion* CQB_VemoFxDialog_BarrelDistortion::Effect() const {
    return static_cast<CQB_VemoFxBarrelDistortion*>(GetEffect());
}

bool CQB_VemoFxDialog_BarrelDistortion::BindControls() {
    CQB_VemoFxDialog::BindControls();
    BindItems({{&threshold_, kThreshold}});
    return true;
}

bool CQB_VemoFxDialog_BarrelDistortion::InitControls() {
    ShowAutoPreview();
    StartEffect(std::make_unique<CQB_VemoFxBarrelDistortion>());
    SetUpBox(threshold_, kThresholdBox);
    return true;
}

// The threshold is a percentage: no unit applies.
void CQB_VemoFxDialog_BarrelDistortion::LoadValues() {
    if (!Effect()) {
        return;
    }
    write_quietly(writing_, [&] { threshold_.SetInt(Effect()->settings.threshold); });
    RefreshIfAuto();
}

bool CQB_VemoFxDialog_BarrelDistortion::StoreValues() {
    if (!Effect()) {
        return false;
    }
    int value = 0;
    if (!threshold_.GetInt(&value)) {
        return true;
    }
    if (value < -kMaxThreshold || value > kMaxThreshold) {
        return false;
    }
    Effect()->settings.threshold = value;
    return true;
}

bool CQB_VemoFxDialog_BarrelDistortion::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !Effect() || !control || control != threshold_.GetHwnd()) {
        return false;
    }
    int value = 0;
    if (!threshold_.GetInt(&value)) {
        return false;
    }
    if (value < -kMaxThreshold || value > kMaxThreshold) {
        write_quietly(writing_, [&] { threshold_.SetInt(Effect()->settings.threshold); });
        return false;
    }
    Effect()->settings.threshold = value;
    RefreshIfAuto();
    return true;
}

// ---- Perspective ----

CQB_VemoFxDialog_Perspective::CQB_VemoFxDialog_Perspective(CQB_VemoDialogHost* workspace,
                                                           CQB_VemoSelectionList* selection)
    : CQB_VemoFxDialog(workspace, selection) {
    SetKind(10);
}

CQB_VemoFxPerspective* CQB_VemoFxDialog_Perspective::Effect() const {
    return static_cast<CQB_VemoFxPerspective*>(GetEffect());
}

double& CQB_VemoFxDialog_Perspective::angle(int row) const {
    CQB_VemoFxPerspectiveSettings& s = Effect()->settings;
    return row == 0 ? s.angleX : row == 1 ? s.angleY : s.angleZ;
}

bool CQB_VemoFxDialog_Perspective::BindControls() {
    CQB_VemoFxDialog::BindControls();
    BindItems({{&boxes_[0], kBoxes[0]}, {&boxes_[1], kBoxes[1]}, {&boxes_[2], kBoxes[2]}});
    return true;
}

bool CQB_VemoFxDialog_Perspective::InitControls() {
    ShowAutoPreview();
    StartEffect(std::make_unique<CQB_VemoFxPerspective>());
    for (CQB_ControlEditBox& box : boxes_) {
        SetUpBox(box, kPerspectiveAngleBox);
        box.SetSpinDecimals(kPerspectiveAngleDecimals);
    }
    return true;
}

// The units are set for the dialog's sake; the three angles are degrees in every unit.
void CQB_VemoFxDialog_Perspective::LoadValues() {
    if (!Effect()) {
        return;
    }
    SetUnits(DocumentUnit());
    write_quietly(writing_, [&] {
        for (std::size_t row = 0; row < boxes_.size(); ++row) {
            boxes_[row].SetDouble(angle(static_cast<int>(row)), 0, kPerspectiveAngleDecimals);
        }
    });
    RefreshIfAuto();
}

bool CQB_VemoFxDialog_Perspective::StoreValues() {
    if (!Effect()) {
        return false;
    }
    for (std::size_t row = 0; row < boxes_.size(); ++row) {
        double value = 0;
        if (read_box(boxes_[row], &value)) {
            angle(static_cast<int>(row)) = value;
        }
    }
    return true;
}

bool CQB_VemoFxDialog_Perspective::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !Effect() || !control) {
        return false;
    }
    for (std::size_t row = 0; row < boxes_.size(); ++row) {
        double value = 0;
        if (boxes_[row].GetHwnd() != control) {
            continue;
        }
        if (!read_box(boxes_[row], &value)) {
            return false;
        }
        angle(static_cast<int>(row)) = value;
        RefreshIfAuto();
        return true;
    }
    return false;
}

// ---- Title Crawl and Canned ----

CQB_VemoFxTiltDialog::CQB_VemoFxTiltDialog(CQB_VemoDialogHost* workspace,
                                           CQB_VemoSelectionList* selection, int length_item)
    : CQB_VemoFxDialog(workspace, selection), length_item_(length_item) {}

bool CQB_VemoFxTiltDialog::BindControls() {
    CQB_VemoFxDialog::BindControls();
    BindItems({{&angle_, kAngle}, {&length_, length_item_}});
    return true;
}

bool CQB_VemoFxTiltDialog::InitControls() {
    ShowAutoPreview();
    StartEffect(MakeEffect());
    SetUpBox(angle_, kTiltAngleBox);
    angle_.SetSpinDecimals(kTiltDecimals);
    SetUpBox(length_, kTiltLengthBox);
    length_.SetSpinDecimals(kWarpDialogsLengthDecimals);
    return true;
}

void CQB_VemoFxTiltDialog::OnUnitsChanged(int unit_code) {
    write_quietly(writing_, [&] { length_.SetUnit(unit_code, true); });
}

void CQB_VemoFxTiltDialog::show_length() {
    write_quietly(writing_,
                  [&] { length_.SetDouble(TiltLength() * GetUnitFactor(), 0, kWarpDialogsLengthDecimals); });
}

void CQB_VemoFxTiltDialog::LoadValues() {
    if (!GetEffect()) {
        return;
    }
    SetUnits(DocumentUnit());
    write_quietly(writing_, [&] { angle_.SetDouble(TiltAngle(), 0, kTiltDecimals); });
    show_length();
    RefreshIfAuto();
}

bool CQB_VemoFxTiltDialog::StoreValues() {
    if (!GetEffect()) {
        return false;
    }
    double angle = 0;
    if (read_box(angle_, &angle)) {
        TiltAngle() = tarnix::ui::reduce_tilt_angle(angle);
    }
    double shown = 0;
    if (!read_box(length_, &shown)) {
        return true;
    }
    const double inches = shown / GetUnitFactor();
    if (!(inches > 0)) {
        return false;
    }
    TiltLength() = inches;
    return true;
}

bool CQB_VemoFxTiltDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !GetEffect() || !control) {
        return false;
    }
    double value = 0;
    if (control == angle_.GetHwnd()) {
        if (!read_box(angle_, &value)) {
            return false;
        }
        TiltAngle() = tarnix::ui::reduce_tilt_angle(value);
    } else if (control == length_.GetHwnd()) {
        if (!read_box(length_, &value) || !(value / GetUnitFactor() > 0)) {
            return false;
        }
        TiltLength() = value / GetUnitFactor();
        show_length();
    } else {
        return false;
    }
    RefreshIfAuto();
    return true;
}

CQB_VemoFxDialog_TitleCrawl::CQB_VemoFxDialog_TitleCrawl(CQB_VemoDialogHost* workspace,
                                                         CQB_VemoSelectionList* selection)
    : CQB_VemoFxTiltDialog(workspace, selection, kHeight) {
    SetKind(16);
}

CQB_VemoFxTitleCrawl* CQB_VemoFxDialog_TitleCrawl::Effect() const {
    return static_cast<CQB_VemoFxTitleCrawl*>(GetEffect());
}

std::unique_ptr<CQB_VemoFx> CQB_VemoFxDialog_TitleCrawl::MakeEffect() const {
    return std::make_unique<CQB_VemoFxTitleCrawl>();
}

double& CQB_VemoFxDialog_TitleCrawl::TiltAngle() {
    return Effect()->settings.angle;
}

double& CQB_VemoFxDialog_TitleCrawl::TiltLength() {
    return Effect()->settings.height;
}

CQB_VemoFxDialog_TunaCan::CQB_VemoFxDialog_TunaCan(CQB_VemoDialogHost* workspace,
                                                   CQB_VemoSelectionList* selection)
    : CQB_VemoFxTiltDialog(workspace, selection, kDiameter) {
    SetKind(17);
}

CQB_VemoFxTunaCan* CQB_VemoFxDialog_TunaCan::Effect() const {
    return static_cast<CQB_VemoFxTunaCan*>(GetEffect());
}

std::unique_ptr<CQB_VemoFx> CQB_VemoFxDialog_TunaCan::MakeEffect() const {
    return std::make_unique<CQB_VemoFxTunaCan>();
}

double& CQB_VemoFxDialog_TunaCan::TiltAngle() {
    return Effect()->settings.angle;
}

double& CQB_VemoFxDialog_TunaCan::TiltLength() {
    return Effect()->settings.diameter;
}

// Each run starts from the selection's own width; a selection without width keeps the default.
void CQB_VemoFxDialog_TunaCan::LoadValues() {
    CQB_VemoSelectionList* selection = GetSelection();
    tarnix::geometry::Box bounds{};
    if (Effect() && selection && selection->GetBounds(&bounds, false)) {
        const double width = (bounds.x2 - bounds.x1) / kInternalUnitsPerInch;
        if (std::isfinite(width) && width > 0) {
            Effect()->settings.diameter = kDiameterOverWidth * width;
        }
    }
    CQB_VemoFxTiltDialog::LoadValues();
}

// ---- Wave ----

CQB_VemoFxDialog_Wave::CQB_VemoFxDialog_Wave(CQB_VemoDialogHost* workspace,
                                             CQB_VemoSelectionList* selection)
    : CQB_VemoFxDialog(workspace, selection) {
    SetKind(18);
}

CQB_VemoFxWave* CQB_VemoFxDialog_Wave::Effect() const {
    return static_cast<CQB_VemoFxWave*>(GetEffect());
}

bool CQB_VemoFxDialog_Wave::BindControls() {
    CQB_VemoFxDialog::BindControls();
    BindItems({{&cycles_, kCycles}, {&amplitude_, kAmplitude}});
    return true;
}

bool CQB_VemoFxDialog_Wave::InitControls() {
    ShowAutoPreview();
    StartEffect(std::make_unique<CQB_VemoFxWave>());
    SetUpBox(cycles_, kCyclesBox);
    SetUpBox(amplitude_, kAmplitudeBox);
    cycles_.SetSpinDecimals(kWaveDecimals);
    amplitude_.SetSpinDecimals(kWaveDecimals);
    return true;
}

void CQB_VemoFxDialog_Wave::show_values() {
    write_quietly(writing_, [&] {
        cycles_.SetDouble(Effect()->settings.cycles, 0, kWaveDecimals);
        amplitude_.SetDouble(Effect()->settings.amplitude, 0, kWaveDecimals);
    });
}

// Cycles and amplitude are shown as they are, in no unit.
void CQB_VemoFxDialog_Wave::LoadValues() {
    if (!Effect()) {
        return;
    }
    show_values();
    RefreshIfAuto();
}

bool CQB_VemoFxDialog_Wave::StoreValues() {
    if (!Effect()) {
        return false;
    }
    bool accepted = true;
    double value = 0;
    if (read_box(cycles_, &value)) {
        if (value >= 0) {
            Effect()->settings.cycles = value;
        } else {
            accepted = false;
        }
    }
    if (read_box(amplitude_, &value)) {
        Effect()->settings.amplitude = value;
    }
    return accepted;
}

bool CQB_VemoFxDialog_Wave::OnControlNotify(std::uintptr_t, HWND control) {
    if (writing_ || !Effect() || !control) {
        return false;
    }
    double value = 0;
    if (control == cycles_.GetHwnd()) {
        if (!read_box(cycles_, &value) || value < 0) {
            return false;
        }
        Effect()->settings.cycles = value;
    } else if (control == amplitude_.GetHwnd()) {
        if (!read_box(amplitude_, &value)) {
            return false;
        }
        Effect()->settings.amplitude = value;
    } else {
        return false;
    }
    RefreshIfAuto();
    return true;
}
