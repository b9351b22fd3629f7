#include "ui/cutting/cutters/cutter_marks_pane.h"

#include <initializer_list>
#include <utility>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

namespace ui = tarnix::ui;
using Marks = CQB_VemoRegMarksBase;
using Box = CQB_ControlEditBox;

constexpr int kDecimals = 3;
constexpr double kArrowStep = 0.5;
constexpr double kThicknessStep = 0.05;
constexpr int kSensitivityLimit = 24;
// What a step box without a number counts as, in the display unit.
constexpr double kDefaultShownStep = 1.0;

void show(CQB_Control& control, bool shown) {
    if (control.GetHwnd() != nullptr) {
        control.Show(shown);
    }
}

// The layout's edge offsets, left, top and bottom, are its first three tuning values.
double edge_value(const Marks& marks, int edge) {
    switch (edge) {
        case 0:
            return marks.GetTuningValue1();
        case 1:
            return marks.GetTuningValue2();
        default:
            return marks.GetTuningValue3();
    }
}

bool set_edge(Marks& marks, int edge, double inches) {
    switch (edge) {
        case 0:
            return marks.SetTuningValue1(inches);
        case 1:
            return marks.SetTuningValue2(inches);
        default:
            return marks.SetTuningValue3(inches);
    }
}

// Values are shown with three decimals, so a limit such as 0.0254 cm shows as 0.025 cm: a value
// within half the last shown decimal (`half_step`, in the layout's unit) of a limit is the limit.
double snap_to_limits(double value, double low, double high, double half_step) {
    if (value < low && low - value <= half_step) {
        return low;
    }
    if (value > high && value - high <= half_step) {
        return high;
    }
    return value;
}

constexpr double kHalfShownStep = 0.0005;

}  // namespace

CQB_VemoCutterMarksPane::CQB_VemoCutterMarksPane(CQB_VemoCutterSettings* settings,
                                                 std::uint32_t features, std::uint32_t features2)
    : settings_(settings), features_(features), features2_(features2) {}

CQB_VemoRegMarksBase* CQB_VemoCutterMarksPane::layout() const {
    return settings_ != nullptr ? settings_->GetRegMarks() : nullptr;
}

std::vector<CQB_ControlEditBoxMeasure*> CQB_VemoCutterMarksPane::edge_boxes() {
    return {&edge_left_, &edge_top_, &edge_bottom_};
}

void CQB_VemoCutterMarksPane::bind(CQB_Dialog& dialog, CQB_Control& control, int item,
                                   int log_number) {
    if (control.AttachToDialogItem(item, dialog.GetHwnd(), log_number)) {
        dialog.AddControl(&control);
    }
}

void CQB_VemoCutterMarksPane::Bind(CQB_Dialog& dialog, int log_number) {
    // The type row is bound whatever the features: without the group it shows "N/A".
    for (auto [control, item] : std::initializer_list<std::pair<CQB_Control*, int>>{
             {&mark_type_, kMarkType}, {&size_label_, kSizeLabel}, {&size_, kSize},
             {&thickness_label_, kThicknessLabel}, {&thickness_, kThickness},
             {&offset_label_, kOffsetLabel}, {&placement_, kPlacement}, {&offset_, kOffset}}) {
        bind(dialog, *control, item, log_number);
    }
    for (CQB_Control* control : std::initializer_list<CQB_Control*>{
             &size_label_, &size_, &thickness_label_, &thickness_, &placement_, &offset_}) {
        show(*control, shows_marks());
    }
    if (!shows_marks()) {
        show(offset_label_, false);
    }
    offset_.SetUnit(CQB_ControlEditBoxMeasure::kInch, false);
    size_.SetUnit(CQB_ControlEditBoxMeasure::kInch, false);
    thickness_.SetUnit(CQB_ControlEditBoxMeasure::kMillimetre, false);
    if (shows(ui::kShowMarkEdges)) {
        for (auto [control, item] : std::initializer_list<std::pair<CQB_Control*, int>>{
                 {&edge_left_label_, kEdgeLeftLabel}, {&edge_right_label_, kEdgeRightLabel},
                 {&edge_top_label_, kEdgeTopLabel}, {&edge_bottom_label_, kEdgeBottomLabel},
                 {&edge_left_, kEdgeLeft}, {&edge_top_, kEdgeTop}, {&edge_bottom_, kEdgeBottom}}) {
            bind(dialog, *control, item, log_number);
            show(*control, true);
        }
    }
    const bool both = shows(ui::kShowSegmentsBoth);
    if (both || shows(ui::kShowSegmentsX)) {
        for (auto [control, item] : std::initializer_list<std::pair<CQB_Control*, int>>{
                 {&segments_x_, kSegmentsX}, {&step_x_label_, kStepXLabel}, {&step_x_, kStepX}}) {
            bind(dialog, *control, item, log_number);
            show(*control, true);
        }
    }
    if (both || shows(ui::kShowSegmentsY)) {
        for (auto [control, item] : std::initializer_list<std::pair<CQB_Control*, int>>{
                 {&segments_y_, kSegmentsY}, {&step_y_label_, kStepYLabel}, {&step_y_, kStepY}}) {
            bind(dialog, *control, item, log_number);
            show(*control, true);
        }
        // One check box serves both axes.
        show(segments_y_, !both);
    }
    if (shows(ui::kShowBarcode)) {
        bind(dialog, barcode_, kBarcode, log_number);
        show(barcode_, true);
    }
    if (shows(ui::kShowSensitivity)) {
        bind(dialog, sensitivity_label_, kSensitivityLabel, log_number);
        bind(dialog, sensitivity_, kSensitivity, log_number);
        show(sensitivity_label_, true);
        show(sensitivity_, true);
    }
    if (shows_number()) {
        bind(dialog, barcode_number_, kBarcodeNumber, log_number);
        show(barcode_number_, true);
    }
}

void CQB_VemoCutterMarksPane::show_not_available() {
    mark_type_.ResetContent();
    mark_type_.AddStringFromResource(kNotAvailableText);
    mark_type_.SetSelection(0);
}

void CQB_VemoCutterMarksPane::Init(const CQB_VemoDocument* document) {
    CQB_VemoRegMarksBase* marks = layout();
    if (shows_marks()) {
        offered_ = ui::OfferedMarkLayouts(
            settings_ != nullptr ? static_cast<std::uint32_t>(settings_->model_mode) : 0);
        mark_type_.ResetContent();
        for (std::uint32_t id : offered_) {
            for (const ui::MarkLayoutEntry& entry : ui::MarkLayoutTable()) {
                if (entry.id == id) {
                    mark_type_.AddString(entry.text);
                }
            }
        }
        for (Box* box : std::initializer_list<Box*>{&offset_, &size_, &thickness_, &edge_left_,
                                                    &edge_top_, &edge_bottom_}) {
            box->SetInputFilter(Box::kFilterUnsignedDecimal);
            box->SetSpinDecimals(kDecimals);
        }
        placement_.ResetContent();
        for (int id = 0; id < ui::kPlacementCount; ++id) {
            placement_.AddString(ui::PlacementText(id));
        }
        if (marks != nullptr) {
            set_ranges(*marks, true);
            thickness_.AttachSpin(marks->GetThicknessMin(), marks->GetThicknessMax(),
                                  kThicknessStep);
            const std::uint32_t parts = marks->GetPartsShown();
            if ((parts & Marks::kShowsSize) == 0) {
                show(size_label_, false);
                show(size_, false);
            }
            if ((parts & Marks::kShowsThickness) == 0) {
                show(thickness_label_, false);
                show(thickness_, false);
            }
            if ((parts & Marks::kShowsOffset) == 0) {
                show(offset_label_, false);
                show(placement_, false);
                show(offset_, false);
            }
        }
    } else {
        show_not_available();
    }
    for (Box* box : std::initializer_list<Box*>{&offset_, &size_, &thickness_, &edge_left_,
                                                &edge_top_, &edge_bottom_, &step_x_, &step_y_,
                                                &sensitivity_}) {
        ::win::HWND window = box->GetHwnd();
        box->EditEvent().Subscribe([this, window](CQB_ControlEditBox*) { OnControlNotify(window); });
    }
    step_x_.SetInputFilter(Box::kFilterUnsignedDecimal);
    step_y_.SetInputFilter(Box::kFilterUnsignedDecimal);
    sensitivity_.SetInputFilter(Box::kFilterSignedInt);
    sensitivity_.AttachSpin(-kSensitivityLimit, kSensitivityLimit, 1);
    if (checks_number_ && shows_number()) {
        barcode_number_.SetInputFilter(Box::kFilterUnsignedInt);
        if (marks != nullptr) {
            caption_barcode(*marks);
        }
    }
    int unit = 0;
    if (document != nullptr) {
        unit = document->units;
    } else {
        const std::int32_t settings_unit = GetAppSettings().display_units;
        unit = settings_unit == 1 || settings_unit == 2 ? settings_unit : 0;
    }
    SetUnits(unit);
}

// The arrows of the offset and size boxes in millimetres, with the edge boxes, as the window
// opens, or in the display unit; the edge boxes keep millimetres.
void CQB_VemoCutterMarksPane::set_ranges(CQB_VemoRegMarksBase& marks, bool in_mm) {
    const ui::MarkUnits mm = ui::MarkUnitsFor(1, units_);
    const ui::MarkUnits& offset_units = in_mm ? mm : units_;
    offset_.AttachSpin(ui::OffsetShown(marks.GetOffsetMin(), offset_units),
                       ui::OffsetShown(marks.GetOffsetMax(), offset_units), kArrowStep);
    if (in_mm) {
        for (CQB_ControlEditBoxMeasure* box : edge_boxes()) {
            box->AttachSpin(ui::OffsetShown(marks.GetOffsetMin(), mm),
                            ui::OffsetShown(marks.GetOffsetMax(), mm), kArrowStep);
        }
        size_.AttachSpin(marks.GetSizeMin(), marks.GetSizeMax(), kArrowStep);
        return;
    }
    size_.AttachSpin(ui::LengthShown(marks.GetSizeMin(), units_),
                     ui::LengthShown(marks.GetSizeMax(), units_), kArrowStep);
}

void CQB_VemoCutterMarksPane::caption_barcode(CQB_VemoRegMarksBase& marks) {
    CQB_WString caption(kBarcodeText);
    switch (marks.GetBarcodeKind()) {
        case 1:
            caption.Append(L" (1-8 digits)");
            break;
        case 2:
            caption.Append(L" (3-12 digits)");
            break;
        default:
            break;
    }
    if (barcode_.GetHwnd() != nullptr) {
        barcode_.SetText(caption.c_str());
    } else if (barcode_number_.GetHwnd() != nullptr) {
        // The check box is bound only with its feature; the caption goes to the item all the same.
        ::win::SetDlgItemTextW(::win::GetParent(barcode_number_.GetHwnd()), kBarcode,
                               caption.c_str());
    }
}

void CQB_VemoCutterMarksPane::SetUnits(int display_unit) {
    units_ = ui::MarkUnitsFor(display_unit, units_);
    CQB_VemoRegMarksBase* marks = layout();
    if (shows_marks()) {
        if (marks != nullptr) {
            set_ranges(*marks, false);
        }
        offset_.SetUnit(units_.measure_unit, true);
        size_.SetUnit(units_.measure_unit, true);
    }
    for (CQB_ControlEditBoxMeasure* box : {&step_x_, &step_y_}) {
        box->SetUnit(units_.measure_unit, true);
    }
    for (CQB_ControlEditBoxMeasure* box : edge_boxes()) {
        box->SetUnit(units_.measure_unit, true);
    }
}

void CQB_VemoCutterMarksPane::show_offset(CQB_VemoRegMarksBase& marks) {
    offset_.SetDouble(ui::OffsetShown(marks.GetOffset(), units_), 0, kDecimals);
}

void CQB_VemoCutterMarksPane::show_size(CQB_VemoRegMarksBase& marks) {
    size_.SetDouble(ui::LengthShown(marks.GetSize(), units_), 0, kDecimals);
}

void CQB_VemoCutterMarksPane::show_thickness(CQB_VemoRegMarksBase& marks) {
    thickness_.SetDouble(marks.GetThickness(), 0, kDecimals);
}

void CQB_VemoCutterMarksPane::show_edges(CQB_VemoRegMarksBase& marks) {
    int edge = 0;
    for (CQB_ControlEditBoxMeasure* box : edge_boxes()) {
        box->SetDouble(ui::OffsetShown(edge_value(marks, edge++), units_), 0, kDecimals);
    }
}

void CQB_VemoCutterMarksPane::show_steps(CQB_VemoRegMarksBase& marks) {
    step_x_.SetDouble(ui::LengthShown(marks.GetSegmentStepX(), units_), 0, kDecimals);
    step_y_.SetDouble(ui::LengthShown(marks.GetSegmentStepY(), units_), 0, kDecimals);
}

void CQB_VemoCutterMarksPane::Load() {
    CQB_VemoRegMarksBase* marks = layout();
    if (shows_marks() && marks != nullptr) {
        mark_type_.SetSelection(ui::MarkTypeToListIndex(offered_, settings_->regmark_layout));
        show_offset(*marks);
        show_size(*marks);
        show_thickness(*marks);
        const int placement = marks->GetOffsetType();
        placement_.SetSelection(placement >= 0 && placement < ui::kPlacementCount ? placement : 0);
        if (shows(ui::kShowMarkEdges)) {
            show_edges(*marks);
        }
    } else if (shows_marks()) {
        show_not_available();
        for (CQB_Control* control : std::initializer_list<CQB_Control*>{
                 &offset_, &size_, &thickness_, &edge_left_, &edge_top_, &edge_bottom_,
                 &placement_, &offset_label_, &size_label_, &thickness_label_}) {
            show(*control, false);
        }
        placement_.SetSelection(0);
    }
    const bool both = shows(ui::kShowSegmentsBoth);
    if (both || shows(ui::kShowSegmentsX) || shows(ui::kShowSegmentsY)) {
        if (marks != nullptr) {
            show_steps(*marks);
        } else {
            // Emptied past the unit text the boxes would add.
            step_x_.CQB_Control::SetText(L"");
            step_y_.CQB_Control::SetText(L"");
        }
        const bool x = marks != nullptr && marks->GetUseSegmentsX();
        const bool y = marks != nullptr && marks->GetUseSegmentsY();
        segments_x_.SetCheck(both ? x || y : x);
        segments_y_.SetCheck(y);
        step_x_.Enable(both ? x || y : x);
        step_y_.Enable(both ? x : y);
        segments_x_.Enable(marks != nullptr);
        segments_y_.Enable(marks != nullptr);
    }
    if (marks != nullptr) {
        barcode_.SetCheck(marks->GetUseBarcode());
        barcode_number_.SetText(marks->GetBarcodeText().c_str());
        if (shows(ui::kShowSensitivity)) {
            sensitivity_.SetInt(marks->GetSensitivity());
        }
    }
    if (shows_number() && shows(ui::kShowBarcode)) {
        show(barcode_number_, marks != nullptr && marks->GetUseBarcode());
    }
}

void CQB_VemoCutterMarksPane::show_error(const CQB_WString& text) {
    if (error_sink_) {
        error_sink_(kInvalidInputCaption, text.c_str());
        return;
    }
    ::win::MessageBoxW(nullptr, text.c_str(), CQB_WString(kInvalidInputCaption).c_str(),
                       ::win::MB_OK | ::win::MB_ICONERROR);
}

void CQB_VemoCutterMarksPane::error(unsigned text, double low, double high) {
    CQB_WString message;
    message.Format(CQB_WString(text).c_str(), low, high);
    show_error(message);
}

bool CQB_VemoCutterMarksPane::apply_offset(CQB_VemoRegMarksBase& marks,
                                           CQB_ControlEditBoxMeasure& box, double shown) {
    const double inches =
        snap_to_limits(ui::OffsetStored(shown, units_), marks.GetOffsetMin(), marks.GetOffsetMax(),
                       ui::OffsetStored(kHalfShownStep, units_));
    int edge = 0;
    for (CQB_ControlEditBoxMeasure* edge_box : edge_boxes()) {
        if (edge_box == &box) {
            break;
        }
        ++edge;
    }
    const bool is_edge = edge < 3;
    if (is_edge ? set_edge(marks, edge, inches) : marks.SetOffset(inches)) {
        return true;
    }
    // The general offset limits, also for the edges.
    error(kOffsetRangeText, ui::OffsetShown(marks.GetOffsetMin(), units_),
          ui::OffsetShown(marks.GetOffsetMax(), units_));
    if (is_edge) {
        show_edges(marks);
    } else {
        show_offset(marks);
    }
    return false;
}

bool CQB_VemoCutterMarksPane::apply_size(CQB_VemoRegMarksBase& marks, double shown) {
    if (marks.SetSize(snap_to_limits(ui::LengthStored(shown, units_), marks.GetSizeMin(),
                                     marks.GetSizeMax(),
                                     ui::LengthStored(kHalfShownStep, units_)))) {
        return true;
    }
    error(kSizeRangeText, ui::LengthShown(marks.GetSizeMin(), units_),
          ui::LengthShown(marks.GetSizeMax(), units_));
    show_size(marks);
    return false;
}

bool CQB_VemoCutterMarksPane::apply_thickness(CQB_VemoRegMarksBase& marks, double shown) {
    if (marks.SetThickness(snap_to_limits(shown, marks.GetThicknessMin(), marks.GetThicknessMax(),
                                          kHalfShownStep))) {
        return true;
    }
    error(kThicknessRangeText, marks.GetThicknessMin(), marks.GetThicknessMax());
    show_thickness(marks);
    return false;
}

bool CQB_VemoCutterMarksPane::apply_number(CQB_VemoRegMarksBase& marks) {
    if (marks.SetBarcodeText(CQB_WString(barcode_number_.GetText().c_str()))) {
        return true;
    }
    // The typed number stays for the user to mend.
    show_error(CQB_WString(kBadBarcodeText));
    return false;
}

void CQB_VemoCutterMarksPane::store_step(CQB_VemoRegMarksBase& marks, bool x_axis) {
    CQB_ControlEditBoxMeasure& box = x_axis ? step_x_ : step_y_;
    double shown = 0;
    if (!box.GetDouble(&shown)) {
        shown = kDefaultShownStep;
    }
    const double mm = ui::LengthStored(shown, units_);
    if (x_axis) {
        marks.SetSegmentStepX(mm);
    } else {
        marks.SetSegmentStepY(mm);
    }
}

bool CQB_VemoCutterMarksPane::Store(CQB_VemoDocument* document) {
    CQB_VemoRegMarksBase* marks = layout();
    if (shows_marks() && marks != nullptr) {
        if (const auto type = ui::ListIndexToMarkType(offered_, mark_type_.GetSelection())) {
            settings_->SetRegMarkLayout(*type);
        }
        marks = layout();
        if (marks == nullptr) {
            return false;
        }
        // Hidden with the offset, the placement list still holds its choice.
        const int placement = placement_.GetSelection();
        if (placement >= 0 && placement < ui::kPlacementCount) {
            marks->SetOffsetType(placement);
        }
        // Boxes at 0 or below, or without a number, are left as they are.
        double shown = 0;
        if (offset_.GetDouble(&shown) && shown > 0 && !apply_offset(*marks, offset_, shown)) {
            return false;
        }
        if (shows(ui::kShowMarkEdges)) {
            for (CQB_ControlEditBoxMeasure* box : edge_boxes()) {
                if (box->GetDouble(&shown) && shown > 0 && !apply_offset(*marks, *box, shown)) {
                    return false;
                }
            }
        }
        if (size_.GetDouble(&shown) && shown > 0 && !apply_size(*marks, shown)) {
            return false;
        }
        if (thickness_.GetDouble(&shown) && shown > 0 && !apply_thickness(*marks, shown)) {
            return false;
        }
    }
    if (shows(ui::kShowSegmentsBoth)) {
        if (marks != nullptr) {
            marks->SetUseSegmentsX(segments_x_.GetCheck());
            if (marks->GetUseSegmentsX() || marks->GetUseSegmentsY()) {
                store_step(*marks, false);
                store_step(*marks, true);
            }
        }
        if (document != nullptr) {
            document->cut_output.switches[3] = 0;
        }
    }
    if (marks == nullptr) {
        return true;
    }
    if (shows(ui::kShowSegmentsX)) {
        marks->SetUseSegmentsX(segments_x_.GetCheck());
        if (segments_x_.GetCheck()) {
            store_step(*marks, true);
        }
    }
    if (shows(ui::kShowSegmentsY)) {
        marks->SetUseSegmentsY(segments_y_.GetCheck());
        if (segments_y_.GetCheck()) {
            store_step(*marks, false);
        }
    }
    if (shows(ui::kShowBarcode)) {
        marks->SetUseBarcode(barcode_.GetCheck());
    }
    int sensitivity = 0;
    if (shows(ui::kShowSensitivity) && sensitivity_.GetInt(&sensitivity)) {
        marks->SetSensitivity(sensitivity);
    }
    // Without its check box the barcode keeps its switch; the number goes on while it is on.
    if (checks_number_ && shows_number() && marks->GetUseBarcode() && !apply_number(*marks)) {
        return false;
    }
    return true;
}

bool CQB_VemoCutterMarksPane::OnControlNotify(::win::HWND control) {
    if (control == nullptr) {
        return false;
    }
    CQB_VemoRegMarksBase* marks = layout();
    double shown = 0;
    if (control == size_.GetHwnd()) {
        if (marks != nullptr && size_.GetDouble(&shown) && apply_size(*marks, shown)) {
            size_.SetDouble(shown, 0, kDecimals);
        }
        return true;
    }
    for (CQB_ControlEditBoxMeasure* box : {&offset_, &edge_left_, &edge_top_, &edge_bottom_}) {
        if (control == box->GetHwnd()) {
            if (marks != nullptr && box->GetDouble(&shown) && apply_offset(*marks, *box, shown)) {
                box->SetDouble(shown, 0, kDecimals);
            }
            return true;
        }
    }
    if (control == thickness_.GetHwnd()) {
        if (marks != nullptr && thickness_.GetDouble(&shown) && apply_thickness(*marks, shown)) {
            show_thickness(*marks);
        }
        return true;
    }
    if (control == sensitivity_.GetHwnd()) {
        int value = 0;
        if (marks != nullptr && sensitivity_.GetInt(&value)) {
            // Out of range the layout keeps its value and the box the typed one.
            marks->SetSensitivity(value);
            sensitivity_.SetInt(value);
        }
        return true;
    }
    for (bool x_axis : {true, false}) {
        CQB_ControlEditBoxMeasure& box = x_axis ? step_x_ : step_y_;
        if (control == box.GetHwnd()) {
            if (marks != nullptr && box.GetDouble(&shown)) {
                const double mm = ui::LengthStored(shown, units_);
                x_axis ? marks->SetSegmentStepX(mm) : marks->SetSegmentStepY(mm);
                show_steps(*marks);
            }
            return true;
        }
    }
    if (control == barcode_number_.GetHwnd()) {
        if (checks_number_ && shows_number() && marks != nullptr) {
            apply_number(*marks);
        }
        return true;
    }
    return false;
}

bool CQB_VemoCutterMarksPane::OnCommand(int item, int code) {
    switch (item) {
        case kMarkType:
            if (code == ::win::CBN_SELCHANGE) {
                OnMarkTypeChanged();
            }
            return true;
        case kPlacement:
            if (code == ::win::CBN_SELCHANGE) {
                OnMarkPlacementChanged();
            }
            return true;
        case kBarcode:
            OnBarcodeClicked();
            return true;
        case kSegmentsX:
            OnSegmentMarksXClicked();
            return true;
        case kSegmentsY:
            OnSegmentMarksYClicked();
            return true;
        default:
            return false;
    }
}

void CQB_VemoCutterMarksPane::OnMarkTypeChanged() {
    if (const auto type = ui::ListIndexToMarkType(offered_, mark_type_.GetSelection());
        type && settings_ != nullptr) {
        settings_->SetRegMarkLayout(*type);
    }
    if (CQB_VemoRegMarksBase* marks = layout()) {
        show_offset(*marks);
        show_size(*marks);
        show_thickness(*marks);
    }
}

void CQB_VemoCutterMarksPane::OnMarkPlacementChanged() {
    CQB_VemoRegMarksBase* marks = layout();
    const int placement = placement_.GetSelection();
    if (marks != nullptr && placement >= 0 && placement < ui::kPlacementCount) {
        marks->SetOffsetType(placement);
        show_offset(*marks);
    }
}

void CQB_VemoCutterMarksPane::OnBarcodeClicked() {
    CQB_VemoRegMarksBase* marks = layout();
    if (!shows(ui::kShowBarcode) || marks == nullptr) {
        return;
    }
    marks->SetUseBarcode(barcode_.GetCheck());
    if (shows_number()) {
        show(barcode_number_, barcode_.GetCheck());
    }
}

void CQB_VemoCutterMarksPane::OnSegmentMarksXClicked() {
    step_x_.Enable(segments_x_.GetCheck());
    if (shows(ui::kShowSegmentsBoth)) {
        step_y_.Enable(segments_x_.GetCheck());
    }
}

void CQB_VemoCutterMarksPane::OnSegmentMarksYClicked() {
    step_y_.Enable(segments_y_.GetCheck());
}
