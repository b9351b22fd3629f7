// The manual print-and-cut wizard: the steps, the confirmed marks and their hand-over to the
// layout.
#include "ui/cutting/print_and_cut/print2cut_dialog.h"

#include <string>

#include "core/text/c_format.h"
#include "core/text/string_table.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/page/page.h"
#include "geometry/kit/display_units.h"
#include "operations/cut_transform.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/host/cut_host.h"

using namespace ::win;
using namespace tarnix::ui;
using Pad = CQB_VemoControlBladeMoverHpgl;
using Marks = CQB_VemoRegMarksBase;
using tarnix::resources::kErrorCaption;

namespace {

constexpr const wchar_t* kPages[] = {L"intro", L"regmarkTL", L"regmarkTR", L"regmarkBL",
                                     L"regmarkBR"};

// The marker file in the library data folder (the folder of the mats database).
bool camera_disabled() {
    const CQB_VemoAppFolders* folders = FindAppFolders(0);
    if (folders == nullptr || folders->paths[CQB_VemoAppFolders::kData].IsEmpty()) {
        return false;
    }
    CQB_FilePath marker;
    marker.SetInFolder(folders->paths[CQB_VemoAppFolders::kData],
                       CQB_VemoHpglPrint2CutDialog::kCameraDisableFile);
    return marker.Exists();
}

}  // namespace

CQB_VemoHpglPrint2CutDialog::CQB_VemoHpglPrint2CutDialog(CQB_VemoCutHost* workspace,
                                                         CQB_VemoDocument* document,
                                                         CQB_VemoCutJobList* jobs,
                                                         CQB_VemoDevice* device,
                                                         CQB_VemoPrint2CutMarkRecord* record)
    : MaterialControlsHost(document, device != nullptr ? device->cutter : nullptr, workspace,
                           device),
      document_(document),
      jobs_(jobs),
      record_(record) {
    if (CQB_VemoCutter* cutter = GetCutter()) {
        marks_ = cutter->GetRegMarks();
    }
    CQB_VemoControlHpglPrint2CutCamera::RegisterClass();
    if (!camera_disabled()) {
        camera_ = std::make_unique<CQB_VemoControlHpglPrint2CutCamera>(workspace, this);
    }
    ResetSliderRanges();
}

CQB_VemoHpglPrint2CutDialog::~CQB_VemoHpglPrint2CutDialog() {
    camera_.reset();
    // The window goes before the block's controls do.
    DestroyOwnWindow();
}

// ---- Frames -----------------------------------------------------------------------------------

std::int32_t CQB_VemoHpglPrint2CutDialog::mark_type() const {
    const CQB_VemoCutter* cutter = GetCutter();
    const CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    return model != nullptr ? model->regmark_layout : kMarksTlTrBr;
}

bool CQB_VemoHpglPrint2CutDialog::four_corners() const {
    return document_ != nullptr && document_->current_page != nullptr &&
           document_->current_page->regmark_kind == 2;
}

std::int32_t CQB_VemoHpglPrint2CutDialog::orientation() const {
    return document_ != nullptr ? document_->orientation : 0;
}

double CQB_VemoHpglPrint2CutDialog::DeviceUnitsX(double length) {
    return GetCutter() != nullptr ? GetCutter()->InternalToDeviceX(length) : length;
}

double CQB_VemoHpglPrint2CutDialog::DeviceUnitsY(double length) {
    return GetCutter() != nullptr ? GetCutter()->InternalToDeviceY(length) : length;
}

Print2CutFrame CQB_VemoHpglPrint2CutDialog::Frame() const {
    auto* self = const_cast<CQB_VemoHpglPrint2CutDialog*>(this);
    const double scale = tarnix::geometry::display_unit_scale();
    const tarnix::operations::CutTransform& media = PrintCutCorrection();
    const double width = scale * media.media_width;
    const double height = scale * media.media_height;
    return {orientation(), self->DeviceUnitsX(width), self->DeviceUnitsY(width),
            self->DeviceUnitsX(height), self->DeviceUnitsY(height)};
}

void CQB_VemoHpglPrint2CutDialog::MapPosition(double x, double y, double& outX, double& outY,
                                              bool fromHead) {
    const Print2CutFrame frame = Frame();
    const MarkPoint out = fromHead ? head_to_sheet(frame, {x, y}) : sheet_to_head(frame, {x, y});
    outX = out.x;
    outY = out.y;
}

void CQB_VemoHpglPrint2CutDialog::LaserPosition(double x, double y, double& outX, double& outY) {
    const tarnix::cutting::LaserOffsetPair& offset = tarnix::cutting::LaserOffset();
    outX = x - offset.x;
    outY = y - offset.y;
}

MarkPoint CQB_VemoHpglPrint2CutDialog::to_sheet(int x, int y) {
    double lx = 0, ly = 0;
    LaserPosition(x, y, lx, ly);
    MarkPoint sheet;
    MapPosition(lx, ly, sheet.x, sheet.y, true);
    return sheet;
}

void CQB_VemoHpglPrint2CutDialog::MoveHeadTo(double x, double y) {
    if (device_ != nullptr) {
        device_->MoveToolTo(tarnix::cutting::truncate_device(x),
                            tarnix::cutting::truncate_device(y));
    }
}

void CQB_VemoHpglPrint2CutDialog::move_to_sheet(MarkPoint sheet) {
    double hx = 0, hy = 0;
    MapPosition(sheet.x, sheet.y, hx, hy, false);
    MoveHeadTo(hx, hy);
}

// ---- Set-up -----------------------------------------------------------------------------------

void CQB_VemoHpglPrint2CutDialog::SetHintFolder() {
    MakeHintFolder(hintFolder, L"hpgl", L"PrintCut");
}

void CQB_VemoHpglPrint2CutDialog::ResetSliderRanges() {
    if (CQB_VemoCutter* cutter = GetCutter()) {
        cutter->GetSpeedRange(speed_minimum, speed_maximum);
        cutter->GetPressureRange(force_minimum, force_maximum);
    }
}

void CQB_VemoHpglPrint2CutDialog::UpdateSpeedLabel() {
    CQB_VemoCutter* cutter = GetCutter();
    if (cutter == nullptr || !speed_.value.GetHwnd()) {
        return;
    }
    CQB_WString text;
    cutter->FormatSpeed(speed_.slider.GetPos(), text);
    speed_.value.SetText(text.c_str());
}

void CQB_VemoHpglPrint2CutDialog::set_up_camera() {
    const CQB_VemoCutter* cutter = GetCutter();
    const CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    if (camera_ == nullptr || model == nullptr || !model->HasCamera()) {
        camera_.reset();
        return;
    }
    camera_->AttachToDialogItem(kCamera, GetHwnd(), DialogNumber());
    camera_->Show(true);
    // Without the camera the wizard runs on without a picture.
    if (camera_->SelectCamera(model->GetCameraName().c_str())) {
        camera_->StartCamera();
    }
}

void CQB_VemoHpglPrint2CutDialog::OnSoftwareSpeedForce() {
    // Without the software values the cutter's own panel settings apply.
    EnableSliders(software_speed_.GetCheck());
}

void CQB_VemoHpglPrint2CutDialog::ApplyPresetValues(CQB_VemoCutMaterialPreset* preset) {
    CQB_VemoCutter* cutter = GetCutter();
    if (preset == nullptr || cutter == nullptr) {
        return;
    }
    CQB_WString text;
    cutter->FormatSpeed(preset->speed, text);
    speed_.value.SetText(text.c_str());
    speed_.slider.SetPos(preset->speed);
    cutter->FormatForce(preset->pressure, text);
    force_.value.SetText(text.c_str());
    force_.slider.SetPos(preset->pressure);
}

void CQB_VemoHpglPrint2CutDialog::set_up_common() {
    const HWND hwnd = GetHwnd();
    const int number = DialogNumber();
    BindControls();
    set_up_camera();
    PrepareControls();
    UpdateSpeedLabel();
    if (has_software_speed()) {
        software_speed_.AttachToDialogItem(kSoftwareSpeedForce, hwnd, number);
        software_speed_.Show(true);
    }
    if (marks_ != nullptr) {
        marks_->SetInUse(true);
    }
    SetHintFolder();
    hintBrowser_.AttachToDialogItem(kHintItem, hwnd, number);
    if (record_ != nullptr && marks_ != nullptr) {
        record_->layoutTL = marks_->GetPrintedPosition(Marks::kTopLeft);
        record_->layoutTR = marks_->GetPrintedPosition(Marks::kTopRight);
        record_->layoutBL = marks_->GetPrintedPosition(Marks::kBottomLeft);
        record_->layoutBR = marks_->GetPrintedPosition(Marks::kBottomRight);
    }
    prev_.AttachToDialogItem(kPrev, hwnd, number);
    next_.AttachToDialogItem(kNext, hwnd, number);
    print_.AttachToDialogItem(kPrint, hwnd, number);
    calibrate_.AttachToDialogItem(kCalibrateLaser, hwnd, number);
    LoadValues();
    if (has_software_speed()) {
        const CQB_VemoCutterSettings* m = model();
        software_speed_.SetCheck(m != nullptr && m->use_software_speed);
        OnSoftwareSpeedForce();
    }
}

bool CQB_VemoHpglPrint2CutDialog::SetUpControls() {
    set_up_common();
    const int label_items[3] = {kMark1Label, kMark2Label, kMark3Label};
    for (int i = 0; i < 3; ++i) {
        labels_[i].AttachToDialogItem(label_items[i], GetHwnd(), DialogNumber());
    }
    if (record_ == nullptr || record_->reuse == 0) {
        for (CQB_ControlStaticText& label : labels_) {
            label.SetTextFromResource(kNotAvailableString);
        }
        ShowStep(kStepIntro);
        return true;
    }
    // The marks of the last job of this run are used again: straight to the last mark.
    const int orient = orientation();
    label_point(0, record_->measuredTL);
    label_point(1, mark_type() == kMarksTlBlBr ? record_->measuredBL : record_->measuredTR);
    label_point(2, record_->measuredBR);
    step_ = kStepBottomRight;
    ShowHintPage(kPages[kStepBottomRight]);
    enable_buttons(true);
    if (device_ != nullptr && !device_->connectionOpen) {
        open_device();
    }
    // Mapped like every other move, to where the bottom-right step stores its mark.
    move_to_sheet(orient == 1 ? record_->measuredBR : record_->measuredTR);
    SetPad(true, Pad::kModeBlade);
    set_next_text(kCutString);
    return true;
}

// ---- Controls ---------------------------------------------------------------------------------

void CQB_VemoHpglPrint2CutDialog::label_point(int which, MarkPoint sheet) {
    const double per_inch = device_ != nullptr ? device_->GetDeviceUnitsPerInch() : 1016.0;
    const std::string text =
        tarnix::core::format_c("%.2f, %.2f", sheet.x / per_inch, sheet.y / per_inch);
    labels_[which].SetText(CQB_WString::FromUtf8(text.c_str()).c_str());
}

void CQB_VemoHpglPrint2CutDialog::set_next_text(unsigned id) {
    next_.SetTextFromResource(id);
}

void CQB_VemoHpglPrint2CutDialog::enable_buttons(bool enable) {
    prev_.Enable(enable);
    next_.Enable(enable);
}

void CQB_VemoHpglPrint2CutDialog::ShowErrorBox(unsigned caption_id, unsigned text_id) {
    std::wstring caption;
    std::wstring text;
    tarnix::core::load_string(caption_id, caption);
    tarnix::core::load_string(text_id, text);
    MessageBoxW(GetHwnd(), text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

// ---- Steps ------------------------------------------------------------------------------------

void CQB_VemoHpglPrint2CutDialog::ShowStep(int step) {
    step_ = step;
    ShowHintPage(kPages[step]);
    if (step == kStepIntro) {
        prev_.Enable(false);
        next_.Enable(true);
        SetPad(false, Pad::kModePlain);
        return;
    }
    enable_buttons(true);
    const std::int32_t type = mark_type();
    const bool reversed = type == kMarksBrTrTl;
    // The last mark of the order reads "Cut" and shows the blade centre.
    const bool last = (step == kStepTopLeft && reversed) || (step == kStepBottomRight && !reversed);
    SetPad(true, last ? Pad::kModeBlade : Pad::kModeTarget);
    set_next_text(last ? kCutString : kNextString);
    if (record_ == nullptr) {
        return;
    }
    if (const std::optional<MarkPoint> target = step_target(Frame(), *record_, step, type)) {
        move_to_sheet(*target);
    } else if (device_ != nullptr) {
        // The first mark of the reversed order starts from the origin, without the laser offset.
        device_->MoveHeadTo(0, 0);
    }
}

void CQB_VemoHpglPrint2CutDialog::StepBy(int delta) {
    if (step_ == kStepIntro) {
        if (!open_device()) {
            return;
        }
        ConnectCutter();
    }
    int step = step_ + delta;
    step = delta > 0 ? std::min(step, kStepBottomRight) : std::max(step, kStepIntro);
    ShowStep(step);
}

bool CQB_VemoHpglPrint2CutDialog::open_device() {
    if (device_ == nullptr) {
        return false;
    }
    if (device_->Connect(document_, nullptr)) {
        return true;
    }
    if (workspace_ != nullptr) {
        const int maker = MakerIdOf(GetCutter());
        workspace_->ReportDeviceError(maker, device_->errorCode, GetHwnd());
    }
    return false;
}

bool CQB_VemoHpglPrint2CutDialog::ConnectCutter() {
    if (!Validate()) {
        return false;
    }
    if (!cutterOpen && device_ != nullptr) {
        device_->BeginControl();
        cutterOpen = true;
    }
    const CQB_VemoCutter* cutter = GetCutter();
    const CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    if (model != nullptr && model->poll_status) {
        StartPollTimer();
    }
    return true;
}

bool CQB_VemoHpglPrint2CutDialog::Validate() {
    if (!StoreValues()) {
        return false;
    }
    if (has_software_speed()) {
        if (CQB_VemoCutterSettings* m = model()) {
            m->use_software_speed = software_speed_.GetCheck();
        }
    }
    if (jobs_ == nullptr) {
        return true;
    }
    if (jobs_->BuildJobs(CQB_VemoCutJobOptions(), GetCutter()) <= 0 || !jobs_->HasCutObjects()) {
        ShowErrorBox(kErrorCaption, kNoShapesText);
        return false;
    }
    return true;
}

void CQB_VemoHpglPrint2CutDialog::OnNext() {
    const bool reversed = mark_type() == kMarksBrTrTl;
    switch (step_) {
        case kStepIntro:
            if (!open_device()) {
                return;
            }
            ConnectCutter();
            ShowStep(reversed ? kStepBottomRight : kStepTopLeft);
            return;
        case kStepTopLeft:
            if (reversed && !Validate()) {
                return;
            }
            break;
        case kStepBottomRight:
            if (!reversed && !Validate()) {
                return;
            }
            break;
        default:
            break;
    }
    // Only this report records a mark; the pad's own moves carry no confirmation.
    if (pad_) {
        pad_->ReportPosition();
    }
}

void CQB_VemoHpglPrint2CutDialog::OnPrev() {
    const std::int32_t type = mark_type();
    const bool reversed = type == kMarksBrTrTl;
    switch (step_) {
        case kStepIntro:
            StepBy(-1);
            return;
        case kStepTopLeft:
            if (reversed) {
                ShowStep(kStepTopRight);
            } else {
                StepBy(-1);
            }
            return;
        case kStepTopRight:
        case kStepBottomLeft:
            ShowStep(reversed ? kStepBottomRight : kStepTopLeft);
            return;
        case kStepBottomRight:
            if (reversed) {
                StepBy(-1);
            } else if (type == kMarksTlTrBr) {
                ShowStep(kStepTopRight);
            } else if (type == kMarksTlBlBr) {
                ShowStep(kStepBottomLeft);
            }
            return;
        default:
            return;
    }
}

void CQB_VemoHpglPrint2CutDialog::OnHeadMoved(int& x, int& y, int code) {
    CQB_VemoHpglControllerDialogBase::OnHeadMoved(x, y, code);
    if (code != Pad::kMoveConfirm) {
        return;
    }
    const std::int32_t type = mark_type();
    const bool four = four_corners();
    switch (step_) {
        case kStepTopLeft:
            if (!RecordMarkTL(x, y)) {
                return;
            }
            if (four || type == kMarksTlTrBr) {
                ShowStep(kStepTopRight);
            } else if (type == kMarksTlBlBr) {
                ShowStep(kStepBottomLeft);
            } else if (type == kMarksBrTrTl && Validate()) {
                Finish(kEndCut);
            }
            return;
        case kStepTopRight:
            RecordMarkTR(x, y);
            if (type == kMarksTlTrBr) {
                ShowStep(kStepBottomRight);
            } else if (type == kMarksBrTrTl) {
                ShowStep(kStepTopLeft);
            } else {
                ShowStep(kStepTopRight);
            }
            return;
        case kStepBottomLeft:
            if (four) {
                if (Validate() && RecordMarkBL(x, y)) {
                    Finish(kEndCut);
                }
                return;
            }
            RecordMarkBL(x, y);
            ShowStep(kStepBottomRight);
            return;
        case kStepBottomRight:
            if (four) {
                RecordMarkBR(x, y);
                ShowStep(kStepBottomLeft);
            } else if (type == kMarksTlTrBr || type == kMarksTlBlBr) {
                if (Validate() && RecordMarkBR(x, y)) {
                    Finish(kEndCut);
                }
            } else if (type == kMarksBrTrTl) {
                RecordMarkBR(x, y);
                ShowStep(kStepTopRight);
            }
            return;
        default:
            return;
    }
}

// ---- Marks ------------------------------------------------------------------------------------

bool CQB_VemoHpglPrint2CutDialog::store_mark(int x, int y, Slot first, Slot other, int label) {
    const MarkPoint sheet = to_sheet(x, y);
    if (label >= 0) {
        label_point(label, sheet);
    }
    if (record_ == nullptr) {
        return false;
    }
    record_->*(orientation() == 1 ? first : other) = sheet;
    return true;
}

bool CQB_VemoHpglPrint2CutDialog::RecordMarkTL(int x, int y) {
    using R = CQB_VemoPrint2CutMarkRecord;
    if (!store_mark(x, y, &R::measuredTL, &R::measuredBL, 0)) {
        return true;
    }
    if (mark_type() == kMarksBrTrTl && !four_corners()) {
        DeriveFourthMark();
        return ApplyMarks();
    }
    return true;
}

void CQB_VemoHpglPrint2CutDialog::RecordMarkTR(int x, int y) {
    using R = CQB_VemoPrint2CutMarkRecord;
    store_mark(x, y, &R::measuredTR, &R::measuredTL, 1);
}

bool CQB_VemoHpglPrint2CutDialog::RecordMarkBL(int x, int y) {
    using R = CQB_VemoPrint2CutMarkRecord;
    if (!store_mark(x, y, &R::measuredBL, &R::measuredBR, 1)) {
        return true;
    }
    return four_corners() ? apply_corners(true, true) : true;
}

bool CQB_VemoHpglPrint2CutDialog::RecordMarkBR(int x, int y) {
    using R = CQB_VemoPrint2CutMarkRecord;
    // Four-corner mode leaves the label as it is.
    const bool four = four_corners();
    if (!store_mark(x, y, &R::measuredBR, &R::measuredTR, four ? -1 : 2) || four ||
        mark_type() == kMarksBrTrTl) {
        return true;
    }
    DeriveFourthMark();
    return ApplyMarks();
}

void CQB_VemoHpglPrint2CutDialog::DeriveFourthMark() {
    if (record_ == nullptr) {
        return;
    }
    const std::int32_t type = mark_type();
    if (type == kMarksTlBlBr || type == kMarksBrBlTl) {
        derive_top_right_mark(*record_, orientation());
    } else {
        derive_fourth_mark(*record_, orientation());
    }
}

bool CQB_VemoHpglPrint2CutDialog::ApplyMarks() {
    const std::int32_t type = mark_type();
    const bool bottom_left = type == kMarksTlBlBr || type == kMarksBrBlTl;
    // The alignment also reads the top-right corner: the types without it hand the derived one.
    return apply_corners(true, bottom_left);
}

bool CQB_VemoHpglPrint2CutDialog::apply_corners(bool top_right, bool bottom_left) {
    if (record_ == nullptr || marks_ == nullptr) {
        return false;
    }
    const CQB_VemoPrint2CutMarkRecord& r = *record_;
    const CQB_VemoCutter* cutter = GetCutter();
    const CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    const double ux = model != nullptr ? model->x_resolution : 1016.0;
    const double uy = model != nullptr ? model->y_resolution : 1016.0;
    if (!marks_span_triangle({r.measuredTL, r.measuredTR, r.measuredBR, r.measuredBL}, ux, uy)) {
        ShowErrorBox(kErrorCaption, kMarksFailedText);
        return false;
    }
    if (top_right) {
        marks_->SetMeasuredTopRight(r.measuredTR.x, r.measuredTR.y);
    }
    if (bottom_left) {
        marks_->SetMeasuredBottomLeft(r.measuredBL.x, r.measuredBL.y);
    }
    marks_->SetMeasuredTopLeft(r.measuredTL.x, r.measuredTL.y);
    marks_->SetMeasuredBottomRight(r.measuredBR.x, r.measuredBR.y);
    if (document_ != nullptr) {
        marks_->ComputeRegistration(*document_);
    }
    return true;
}

// ---- Ending -----------------------------------------------------------------------------------

void CQB_VemoHpglPrint2CutDialog::Finish(int code) {
    if (camera_ != nullptr) {
        camera_->StopCamera();
    }
    StopPollTimer();
    if (code != kEndCut && device_ != nullptr) {
        if (cutterOpen) {
            device_->EndControl(1);
            cutterOpen = false;
        }
        device_->Close();
    }
    ReleaseJogKeys();
    end_window(code);
}

void CQB_VemoHpglPrint2CutDialog::end_window(int code) {
    if (IsRunningModally()) {
        EndDialog(code);
    } else {
        OnClose();
    }
}

void CQB_VemoHpglPrint2CutDialog::OnCalibrate() {
    Validate();
    Finish(kEndCalibrate);
}

void CQB_VemoHpglPrint2CutDialog::OnPrint() {
    if (workspace_ != nullptr) {
        workspace_->OnPrintCommand(nullptr);
    }
}

bool CQB_VemoHpglPrint2CutDialog::OnOk() {
    OnNext();
    return true;
}

void CQB_VemoHpglPrint2CutDialog::OnCancel() {
    if (marks_ != nullptr) {
        marks_->SetInUse(false);
    }
    Finish(kEndCancelled);
}

bool CQB_VemoHpglPrint2CutDialog::OnCommand(int command_id, MSG* msg) {
    if (block_command(command_id, msg)) {
        UpdateSpeedLabel();
        return true;
    }
    switch (command_id) {
        case IDOK:
            OnOk();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        case kSoftwareSpeedForce:
            OnSoftwareSpeedForce();
            return true;
        case kCalibrateLaser:
            OnCalibrate();
            return true;
        case kPrev:
            OnPrev();
            return true;
        case kNext:
            OnNext();
            return true;
        case kPrint:
            OnPrint();
            return true;
        default:
            return false;
    }
}

bool CQB_VemoHpglPrint2CutDialog::OnHScroll(WPARAM, HWND scroll_bar) {
    const bool moved = OnSliderMoved(scroll_bar);
    UpdateSpeedLabel();
    return moved;
}

// ---- The edition's family ---------------------------------------------------------------------

std::int32_t CQB_VemoZorvelPrint2CutDialog::mark_type() const {
    const std::int32_t type = CQB_VemoHpglPrint2CutDialog::mark_type();
    return type == kMarksBrTrTl ? kMarksTlTrBr : type;
}

void CQB_VemoZorvelPrint2CutDialog::SetHintFolder() {
    MakeHintFolder(hintFolder, L"zorvel", L"PrintCut_QRange");
}

void CQB_VemoZorvelPrint2CutDialog::ShowStep(int step) {
    if (step == kStepIntro || record_ == nullptr) {
        CQB_VemoHpglPrint2CutDialog::ShowStep(step);
        return;
    }
    step_ = step;
    ShowHintPage(kPages[step]);
    const CQB_VemoPrint2CutMarkRecord& r = *record_;
    const Print2CutFrame frame = Frame();
    const bool first = frame.orientation == 1;
    if (step == kStepTopLeft) {
        enable_buttons(false);
        const MarkPoint target =
            first ? MarkPoint{frame.xh - (r.layoutBR.x - r.layoutTL.x),
                              frame.yw - (r.layoutBR.y - r.layoutTL.y)}
                  : *step_target(frame, r, kStepTopLeft, kMarksTlTrBr);
        double hx = 0, hy = 0;
        MapPosition(target.x, target.y, hx, hy, false);
        if (device_ != nullptr) {
            device_->MoveHeadTo(tarnix::cutting::truncate_device(hx),
                                tarnix::cutting::truncate_device(hy));
        }
        // The head needs its time to get there; the framework's timer, not a wait.
        if (GetHwnd() && !settling_) {
            settling_ = true;
            SetTimer(GetHwnd(), kSettleTimerId, kSettleMs, &settled);
        }
        return;
    }
    enable_buttons(true);
    MarkPoint target;
    if (step == kStepTopRight) {
        target = first ? MarkPoint{r.measuredTL.x + (r.layoutTR.x - r.layoutTL.x), r.measuredTL.y}
                       : MarkPoint{r.measuredBL.x, r.measuredBL.y - (r.layoutBL.y - r.layoutTL.y)};
    } else {
        target = first ? MarkPoint{r.measuredTR.x, r.measuredTR.y - (r.layoutTR.y - r.layoutBL.y)}
                       : MarkPoint{r.measuredTL.x + (r.layoutTR.x - r.layoutBL.x), r.measuredTL.y};
    }
    const bool last = step == kStepBottomRight;
    SetPad(true, last ? Pad::kModeBlade : Pad::kModeTarget);
    set_next_text(last ? kCutString : kNextString);
    move_to_sheet(target);
}

void CQB_VemoZorvelPrint2CutDialog::OnSettled() {
    settling_ = false;
    set_next_text(kNextString);
    SetPad(true, Pad::kModeTarget);
    enable_buttons(true);
}

void CQB_VemoZorvelPrint2CutDialog::settled(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    if (auto* self = dynamic_cast<CQB_VemoZorvelPrint2CutDialog*>(CQB_Dialog::FromHandle(hwnd))) {
        self->OnSettled();
    }
}
