// The cut order window: options, the path list per job and the playback of the order.
#include "ui/cutting/dialogs/cut_order_dialog.h"

#include <algorithm>
#include <cwchar>

#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/cut_path_sorter.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/list_owner_data.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;
using Entry = CQB_VemoCutObjectSorterEntry;
using Preview = CQB_VemoControlCutPathSorterPreview;

namespace {

// The row's text: number, the design object's name and the tool's suffix.
std::wstring row_text(int number, const Entry& entry) {
    CQB_WString name;
    entry.GetName(name);
    const wchar_t* format = L"%d %ls";
    switch (entry.kind) {
        case Entry::kKindScore:
            format = L"%d %ls (score)";
            break;
        case Entry::kKindCreasing:
            format = L"%d %ls (crease)";
            break;
        case Entry::kKindFlexCutSumma:
            format = L"%d %ls (flexcut summa)";
            break;
        case Entry::kKindFlexCutDav:
            format = L"%d %ls (flexcut dav)";
            break;
        default:
            break;
    }
    wchar_t text[300];
    std::swprintf(text, std::size(text), format, number, name.c_str());
    return text;
}

}  // namespace

CQB_VemoCutPathSorterDialog::CQB_VemoCutPathSorterDialog(CQB_VemoDocument* document,
                                                         CQB_VemoCutJobList* jobs)
    : document_(document),
      jobs_(jobs),
      sorter_(std::make_unique<CQB_VemoCutObjectSorter>(document, GetUserCurrentCutter())),
      preview_(this) {
    // The defaults for new documents: the settings record every new document copies.
    const CQB_AppSettings& settings = GetAppSettings();
    options_.order = settings.cutsort_sort;
    options_.min_roll_inch = settings.cutsort_min_roll_inch;
    options_.switches[kSwitchKeepCompound] = settings.cusort_keep_cpth ? 1 : 0;
    options_.switches[kSwitchInnerFirst] = settings.cutsort_inner ? 1 : 0;
    options_.switches[kSwitchMinimizeRoller] = settings.cutsort_min_roll ? 1 : 0;
    options_.switches[kSwitchStep] = settings.cutsort_step ? 1 : 0;
}

CQB_VemoCutPathSorterDialog::~CQB_VemoCutPathSorterDialog() {
    stop_timer();
    ListView_SetOwnerData(path_list_.GetHwnd(), 0, nullptr);
    preview_.SetSorter(nullptr, 0);
    rows_.clear();
    // The entries point into the job copies' cut objects: they go first.
    sorter_.reset();
}

bool CQB_VemoCutPathSorterDialog::OnInitDialog() {
    BindControls();
    FillControls();
    GetClientRect(GetHwnd(), &initial_client_);
    anchors_.Add(&preview_, false, false, true, true);
    anchors_.Add(&path_list_, false, false, false, true);
    anchors_.Add(&ok_, true, true, false, false);
    LoadValues();
    return true;
}

bool CQB_VemoCutPathSorterDialog::BindControls() {
    const std::pair<CQB_Control*, int> bindings[] = {
        {&order_, kOrder},       {&keep_compound_, kKeepCompound},
        {&inner_first_, kInnerFirst}, {&minimize_roller_, kMinimizeRoller},
        {&threshold_, kThreshold},   {&path_list_, kPathList},
        {&job_, kJob},               {&preview_, kPreview},
        {&position_, kPosition},     {&play_pause_, kPlayPause},
        {&stop_, kStop},             {&speed_list_, kSpeed},
        {&show_moves_box_, kShowMoves}, {&ok_, kOk},
    };
    for (const auto& [control, item] : bindings) {
        control->AttachToDialogItem(item, GetHwnd(), kLogNumber);
        AddControl(control);
    }
    return true;
}

void CQB_VemoCutPathSorterDialog::FillControls() {
    threshold_.AttachSpin(0.001, 100.0, 1.0);
    threshold_.SetUnit(CQB_ControlEditBoxMeasure::kNone, false);
    order_.ResetContent();
    for (int i = 0; i < kOrderCount; ++i) {
        order_.AddStringFromResource(kOrderNames + static_cast<unsigned>(i));
    }
    speed_list_.ResetContent();
    for (int i = 0; i < kSpeedCount; ++i) {
        speed_list_.AddStringFromResource(kSpeedNames + static_cast<unsigned>(i));
    }
    path_list_.InsertColumn(0, L"", kPathColumnWidth);
    play_pause_.SetIcon(kPlayIcon);
    stop_.SetIcon(kStopIcon);
}

void CQB_VemoCutPathSorterDialog::LoadValues() {
    if (document_ != nullptr) {
        options_ = document_->cut_output;
    }
    job_.ResetContent();
    const std::size_t count = jobs_ != nullptr ? jobs_->jobs.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        wchar_t text[300];
        std::swprintf(text, std::size(text), L"%i.%ls", static_cast<int>(i + 1),
                      jobs_->jobs[i]->name.c_str());
        job_.AddString(text);
    }
    job_copies_.clear();
    job_copies_.resize(count);
    current_job_ = nullptr;
    if (count > 0) {
        job_copies_[0] = CQB_VemoCutJob::CreateFrom(*jobs_->jobs[0]);
        current_job_ = job_copies_[0].get();
        job_.SetSelection(0);
    }
    sort_current_job(false);
    SetUnits(document_ != nullptr ? document_->units : CQB_VemoDocument::kInches);
    preview_.SetSorter(sorter_.get(), 0);
    order_.SetSelection(options_.order);
    keep_compound_.SetCheck(options_.switches[kSwitchKeepCompound] != 0);
    inner_first_.SetCheck(options_.switches[kSwitchInnerFirst] != 0);
    const bool roller = options_.switches[kSwitchMinimizeRoller] != 0;
    minimize_roller_.SetCheck(roller);
    show_threshold(options_.min_roll_inch);
    threshold_.Enable(roller);
    if (threshold_.Spin() != nullptr) {
        threshold_.Spin()->Enable(roller);
    }
    speed_list_.SetSelection(speed_);
    FillPathList();
}

void CQB_VemoCutPathSorterDialog::SetUnits(std::int32_t unit) {
    switch (unit) {
        case CQB_VemoDocument::kMillimetres:
            unit_scale_ = 25.4;
            threshold_max_ = 5000.0;
            break;
        case CQB_VemoDocument::kCentimetres:
            unit_scale_ = 2.54;
            threshold_max_ = 500.0;
            break;
        default:
            unit_scale_ = 1.0;
            threshold_max_ = 1000.0;
            break;
    }
    threshold_min_ = 0.001;
}

void CQB_VemoCutPathSorterDialog::sort_current_job(bool rebuild) {
    if (!rebuild) {
        sorter_->objects.clear();
        if (current_job_ != nullptr) {
            current_job_->BuildCutObjects(sorter_->objects, CQB_VemoCutJob::kBuildWithToolData);
        }
    }
    std::int32_t code = 0;
    std::uint32_t flags = 0;
    sorter_->ChooseSortOrder(options_, &code, &flags);
    if (rebuild) {
        sorter_->RebuildEntries(code, flags);
    } else {
        sorter_->BuildEntries(code, flags);
    }
}

bool CQB_VemoCutPathSorterDialog::read_threshold(double* inches) const {
    double value = 0;
    if (!threshold_.GetDouble(&value)) {
        return false;
    }
    *inches = value / unit_scale_;
    return true;
}

void CQB_VemoCutPathSorterDialog::show_threshold(double inches) {
    threshold_.SetDouble(inches * unit_scale_, 0, 3);
}

void CQB_VemoCutPathSorterDialog::Resort() {
    const int order = order_.GetSelection();
    if (order >= 0) {
        options_.order = order;
    }
    options_.switches[kSwitchKeepCompound] = keep_compound_.GetCheck() ? 1 : 0;
    options_.switches[kSwitchInnerFirst] = inner_first_.GetCheck() ? 1 : 0;
    options_.switches[kSwitchMinimizeRoller] = minimize_roller_.GetCheck() ? 1 : 0;
    double inches = 0;
    if (read_threshold(&inches)) {
        options_.min_roll_inch = inches;
    }
    ++resorts_;
    sort_current_job(true);
    FillPathList();
    preview_.RestoreSnapshot();
    preview_.Paint();
}

void CQB_VemoCutPathSorterDialog::OnJobChanged() {
    const int index = job_.GetSelection();
    if (index < 0 || static_cast<std::size_t>(index) >= job_copies_.size()) {
        return;
    }
    auto& slot = job_copies_[static_cast<std::size_t>(index)];
    if (!slot) {
        slot = CQB_VemoCutJob::CreateFrom(*jobs_->jobs[static_cast<std::size_t>(index)]);
    }
    if (slot.get() == current_job_) {
        return;
    }
    current_job_ = slot.get();
    // The rows point at entries the new sort replaces.
    rows_.clear();
    sort_current_job(false);
    FillPathList();
    preview_.SetSorter(sorter_.get(), 0);
}

void CQB_VemoCutPathSorterDialog::add_rows(Entry& entry) {
    for (const auto& child : entry.children.entries) {
        add_rows(*child);
    }
    if (entry.IsCompound() == 1) {
        return;
    }
    entry.previous = rows_.empty() ? nullptr : rows_.back().entry;
    rows_.push_back(Row{&entry});
}

void CQB_VemoCutPathSorterDialog::FillPathList() {
    rows_.clear();
    path_list_.DeleteAllItems();
    // The order the sorter sends them in: draw list, main list (cut, score, crease, compound),
    // flexcut list.
    for (CQB_VemoCutObjectSorterList* list :
         {&sorter_->draw_list, &sorter_->main_list, &sorter_->flexcut_list}) {
        for (const auto& entry : list->entries) {
            add_rows(*entry);
        }
    }
    // Tens of thousands of paths: the list asks for the texts of the rows it shows.
    ListView_SetOwnerData(path_list_.GetHwnd(), static_cast<int>(rows_.size()),
                          [this](int row, int column) {
                              const auto index = static_cast<std::size_t>(row);
                              if (column != 0 || row < 0 || index >= rows_.size()) {
                                  return std::wstring();
                              }
                              return row_text(row + 1, *rows_[index].entry);
                          });
    show_moves_ = show_moves_box_.GetCheck();
    position_.SetRange(0, static_cast<int>(rows_.size()) * steps_per_row());
    position_.SetPos(0);
}

std::int32_t CQB_VemoCutPathSorterDialog::ShowStateOfPosition(int position) const {
    const int phase = position % 4;
    if (show_moves_) {
        return phase + 1;
    }
    return phase % 2 == 0 ? Preview::kShowGreen : Preview::kShowRed;
}

void CQB_VemoCutPathSorterDialog::select_row(int row) {
    // -1 clears every row; a row is shown alone selected.
    LVITEMW state;
    state.stateMask = LVIS_SELECTED;
    SendMessageW(path_list_.GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&state));
    if (row < 0) {
        return;
    }
    state.state = LVIS_SELECTED;
    SendMessageW(path_list_.GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
    path_list_.ScrollToTop(row);
}

void CQB_VemoCutPathSorterDialog::start_timer() {
    stop_timer();
    timer_period_ = kPeriodsMs[std::clamp(speed_, 0, kSpeedCount - 1)];
    if (GetHwnd()) {
        SetTimer(GetHwnd(), kTimerId, timer_period_, nullptr);
        timer_running_ = true;
    }
}

void CQB_VemoCutPathSorterDialog::stop_timer() {
    if (timer_running_ && GetHwnd()) {
        KillTimer(GetHwnd(), kTimerId);
    }
    timer_running_ = false;
}

void CQB_VemoCutPathSorterDialog::set_playing(bool playing) {
    animation_ = playing ? kPlaying : kPaused;
    play_pause_.SetIcon(playing ? kPauseIcon : kPlayIcon);
}

void CQB_VemoCutPathSorterDialog::OnPlayPause() {
    switch (animation_) {
        case kPlaying:
            set_playing(false);
            break;
        case kPaused:
            // The timer kept running.
            set_playing(true);
            break;
        default:
            position_.SetPos(0);
            set_playing(true);
            start_timer();
            break;
    }
}

void CQB_VemoCutPathSorterDialog::OnAnimationTick() {
    if (animation_ != kPlaying) {
        return;
    }
    const int position = position_.GetPos() + 1;
    position_.SetPos(position);
    show_position(position, false);
}

void CQB_VemoCutPathSorterDialog::show_position(int position, bool alone) {
    const int row = RowOfPosition(position);
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return;
    }
    Entry& entry = *rows_[static_cast<std::size_t>(row)].entry;
    entry.show_state = ShowStateOfPosition(position);
    select_row(row);
    if (alone) {
        preview_.RestoreSnapshot();
    }
    preview_.DrawEntry(entry);
    preview_.Paint();
}

void CQB_VemoCutPathSorterDialog::OnSliderMoved() {
    if (animation_ == kPlaying) {
        set_playing(false);
    }
    show_position(position_.GetPos(), true);
}

void CQB_VemoCutPathSorterDialog::OnStop() {
    stop_timer();
    animation_ = kStopped;
    play_pause_.SetIcon(kPlayIcon);
    position_.SetPos(0);
    select_row(-1);
    preview_.RestoreSnapshot();
    preview_.Paint();
}

void CQB_VemoCutPathSorterDialog::OnShowMovesToggled() {
    show_moves_ = show_moves_box_.GetCheck();
    position_.SetRange(0, static_cast<int>(rows_.size()) * steps_per_row());
    position_.SetPos(0);
    OnSliderMoved();
}

void CQB_VemoCutPathSorterDialog::OnPathClicked() {
    const int row = path_list_.GetSelectedIndex();
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return;
    }
    if (animation_ == kPlaying) {
        set_playing(false);
    }
    position_.SetPos(row * steps_per_row());
    Entry& entry = *rows_[static_cast<std::size_t>(row)].entry;
    entry.show_state = Preview::kShowPlain;
    preview_.RestoreSnapshot();
    preview_.DrawEntry(entry);
    preview_.Paint();
}

bool CQB_VemoCutPathSorterDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control != threshold_.GetHwnd()) {
        return false;
    }
    double inches = 0;
    if (!read_threshold(&inches)) {
        return true;
    }
    inches = std::max(inches, kMinimumThreshold);
    show_threshold(inches);
    if (inches != options_.min_roll_inch) {
        Resort();
    }
    return true;
}

bool CQB_VemoCutPathSorterDialog::Validate() {
    double inches = 0;
    if (read_threshold(&inches)) {
        options_.min_roll_inch = std::max(kMinimumThreshold, inches);
    }
    return true;
}

void CQB_VemoCutPathSorterDialog::Close(int result) {
    stop_timer();
    animation_ = kStopped;
    if (result == IDOK) {
        if (document_ != nullptr) {
            document_->cut_output = options_;
        }
        CQB_AppSettings& settings = GetAppSettings();
        settings.cutsort_sort = options_.order;
        settings.cutsort_min_roll_inch = options_.min_roll_inch;
        settings.cusort_keep_cpth = options_.switches[kSwitchKeepCompound] != 0;
        settings.cutsort_inner = options_.switches[kSwitchInnerFirst] != 0;
        settings.cutsort_min_roll = options_.switches[kSwitchMinimizeRoller] != 0;
        settings.cutsort_step = options_.switches[kSwitchStep] != 0;
        SaveAppSettings(settings);
    }
    EndDialog(result);
}

bool CQB_VemoCutPathSorterDialog::OnClose() {
    Close(IDCANCEL);
    return true;
}

bool CQB_VemoCutPathSorterDialog::OnSize(unsigned width, unsigned height) {
    anchors_.LayoutGrown(initial_client_, width, height);
    if (preview_.GetHwnd()) {
        preview_.SetSorter(sorter_.get(), 0);
    }
    return false;
}

bool CQB_VemoCutPathSorterDialog::OnCommand(int command_id, MSG* msg) {
    const WORD code = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case kOk:
            if (Validate()) {
                Close(IDOK);
            }
            return true;
        case kCancel:
            Close(IDCANCEL);
            return true;
        case kOrder:
            if (code == CBN_SELCHANGE) {
                Resort();
            }
            return true;
        case kKeepCompound:
        case kInnerFirst:
            Resort();
            return true;
        case kMinimizeRoller: {
            const bool on = minimize_roller_.GetCheck();
            threshold_.Enable(on);
            if (threshold_.Spin() != nullptr) {
                threshold_.Spin()->Enable(on);
            }
            Resort();
            return true;
        }
        case kPathList:
            OnPathClicked();
            return true;
        case kPosition:
            OnSliderMoved();
            return true;
        case kJob:
            if (code == CBN_SELCHANGE) {
                OnJobChanged();
            }
            return true;
        case kStop:
            OnStop();
            return true;
        case kPlayPause:
            OnPlayPause();
            return true;
        case kSpeed:
            if (code == CBN_SELCHANGE) {
                speed_ = std::clamp(speed_list_.GetSelection(), 0, kSpeedCount - 1);
            }
            return true;
        case kShowMoves:
            OnShowMovesToggled();
            return true;
        default:
            return false;
    }
}

bool CQB_VemoCutPathSorterDialog::OnNotify(int control_id, void* header) {
    const auto* hdr = static_cast<const NMHDR*>(header);
    if (control_id == kPathList && hdr != nullptr && hdr->code == NM_CLICK) {
        OnPathClicked();
        return true;
    }
    return false;
}

bool CQB_VemoCutPathSorterDialog::OnHScroll(WPARAM, HWND scroll_bar) {
    if (scroll_bar == position_.GetHwnd()) {
        OnSliderMoved();
        return true;
    }
    return false;
}

bool CQB_VemoCutPathSorterDialog::OnMessage(MSG* msg) {
    if (msg->message == WM_TIMER && msg->wParam == kTimerId) {
        OnAnimationTick();
        return true;
    }
    return false;
}
