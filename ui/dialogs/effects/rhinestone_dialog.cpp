// The Rhinestone dialog.
#include "ui/dialogs/effects/rhinestone_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/text/wstring.h"
#include "document/derived/stone_set.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/page_step.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace {

constexpr int kRhinestoneDecimals = 2;
constexpr double kRhinestoneArrowMin = 0.001;
constexpr double kRhinestoneArrowMax = 99;
constexpr double kRhinestoneArrowStep = 0.1;
constexpr int kRhinestoneThresholdMax = 100;
constexpr int kRhinestoneModeCount = 3;

struct RhinestoneColumn {
    unsigned string_id;
    const wchar_t* text;
    int width;
};
constexpr RhinestoneColumn kRhinestoneColumns[] = {
    {CQB_VemoRhinestoneDialog::kStoneSizeString, nullptr, 80},
    {CQB_VemoRhinestoneDialog::kPearlPlateString, nullptr, 80},
    {0, L"mm", 100},
    {0, L"inch", 100},
};

constexpr const wchar_t* kRhinestoneModes[kRhinestoneModeCount] = {L"Decrease/Increase",
                                                                   L"Decrease", L"Increase"};

CQB_VemoStoneHolder* first_shown_stone() {
    const CQB_VemoStoneSet* set = CQB_VemoControlRhinestoneStones::ShownSet();
    return set && !set->stones.empty() ? set->stones.front().get() : nullptr;
}

}  // namespace

namespace tarnix::ui {

// The diameter of a row is the upper end of its millimetre range; the texts are the trade's
// own, repeated names and uneven ranges included.
const std::vector<CQB_VemoStoneSizeRow>& rhinestone_size_table() {
    static const std::vector<CQB_VemoStoneSizeRow> table = {
    {0.9, L"SS 000", L"PP 1", L"0.80 - 0.90", L"0.032 - 0.035"},
    {1, L"SS 00", L"PP 2", L"0.90 - 1.00", L"0.035 - 0.039"},
    {1.1, L"SS 00", L"PP 3", L"1.00 - 1.10", L"0.039 - 0.043"},
    {1.2, L"SS 1", L"PP 4", L"1.10 - 1.20", L"0.043 - 0.047"},
    {1.3, L"SS 2", L"PP 5", L"1.20 - 1.30", L"0.047 - 0.051"},
    {1.35, L"SS 2", L"PP 6", L"1.30 - 1.35", L"0.051 - 0.053"},
    {1.4, L"SS 3", L"PP 7", L"1.35 - 1.40", L"0.053 - 0.055"},
    {1.5, L"SS 3", L"PP 8", L"1.40 - 1.50", L"0.055 - 0.059"},
    {1.6, L"SS 4", L"PP 9", L"1.50 - 1.60", L"0.059 - 0.063"},
    {1.7, L"SS 4", L"PP 10", L"1.60 - 1.70", L"0.063 - 0.067"},
    {1.8, L"SS 5", L"PP 11", L"1.70 - 1.80", L"0.067 - 0.071"},
    {1.9, L"SS 5", L"PP 12", L"1.80 - 1.90", L"0.071 - 0.075"},
    {2, L"SS 6", L"PP 13", L"1.90 - 2.00", L"0.075 - 0.079"},
    {2.1, L"SS 6", L"PP 14", L"2.00 - 2.10", L"0.079 - 0.083"},
    {2.2, L"SS 7", L"PP 15", L"2.10 - 2.20", L"0.083 - 0.087"},
    {2.3, L"SS 7", L"PP 16", L"2.20 - 2.30", L"0.087 - 0.091"},
    {2.4, L"SS 8", L"PP 17", L"2.30 - 2.40", L"0.091 - 0.095"},
    {2.5, L"SS 8", L"PP 18", L"2.40 - 2.50", L"0.095 - 0.098"},
    {2.6, L"SS 9", L"PP 19", L"2.50 - 2.60", L"0.098 - 0.10"},
    {2.7, L"SS 9", L"PP 20", L"2.60 - 2.70", L"0.10 - 0.106"},
    {2.8, L"SS 10", L"PP 21", L"2.70 - 2.80", L"0.106 - 0.11"},
    {2.9, L"SS 10", L"PP 22", L"2.80 - 2.90", L"0.11"},
    {3, L"SS 11", L"PP 23", L"2.90 - 3.00", L"0.11 - 0.12"},
    {3.2, L"SS 12", L"PP 24", L"3.00 - 3.20", L"0.12 - 0.13"},
    {3.3, L"SS 13", L"PP 25", L"3.20 - 3.30", L"0.13"},
    {3.4, L"SS 13", L"PP 26", L"3.30 - 3.40", L"0.133"},
    {3.5, L"SS 14", L"PP 27", L"3.40 - 3.50", L"0.133 - 0.14"},
    {3.6, L"SS 14", L"PP 28", L"3.50 - 3.60", L"0.14"},
    {3.7, L"SS 15", L"PP 29", L"3.60 - 3.70", L"0.14 - 0.15"},
    {3.8, L"SS 15", L"PP 30", L"3.70 - 3.80", L"0.15"},
    {4, L"SS 16", L"PP 31", L"3.80 - 4.00", L"0.15 - 0.16"},
    {4.1, L"SS 17", L"PP 32", L"4.00 - 4.10", L"0.16"},
    {4.2, L"SS 17", L"PP 33", L"4.10 - 4.20", L"0.16 - 0.17"},
    {4.4, L"SS 18", L"", L"4.20 - 4.40", L"0.17"},
    {4.6, L"SS 19", L"", L"4.40 - 4.60", L"0.17 - 0.18"},
    {4.8, L"SS 20", L"", L"4.60 - 4.80", L"0.18 - 0.19"},
    {4.9, L"SS 21", L"", L"4.80 - 4.90", L"0.19"},
    {5.1, L"SS 22", L"", L"4.90 - 5.10", L"0.19 - 0.20"},
    {5.27, L"SS 23", L"", L"5.10 - 5.27", L"0.20 - 0.21"},
    {5.44, L"SS 24", L"", L"5.27 - 5.44", L"0.21"},
    {5.61, L"SS 25", L"", L"5.44 - 5.61", L"0.22"},
    {5.78, L"SS 26", L"", L"5.61 - 5.78", L"0.22 - 0.23"},
    {5.96, L"SS 27", L"", L"5.78 - 5.96", L"0.23"},
    {6.14, L"SS 28", L"", L"5.96 - 6.14", L"0.23 - 0.24"},
    {6.32, L"SS 29", L"", L"6.14 - 6.32", L"0.24 - 0.25"},
    {6.5, L"SS 30", L"", L"6.32 - 6.50", L"0.25 - 0.26"},
    {6.68, L"SS 31", L"", L"6.50 - 6.68", L"0.26"},
    {6.87, L"SS 32", L"", L"6.68 - 6.87", L"0.26 - 0.27"},
    {7.07, L"SS 33", L"", L"6.87 - 7.07", L"0.27 - 0.28"},
    {7.27, L"SS 34", L"", L"7.07 - 7.27", L"0.28 - 0.29"},
    {7.48, L"SS 35", L"", L"7.27 - 7.48", L"0.29 - 0.30"},
    {7.7, L"SS 36", L"", L"7.48 - 7.70", L"0.30"},
    {7.93, L"SS 37", L"", L"7.70 - 7.93", L"0.30 - 0.31"},
    {8.16, L"SS 38", L"", L"7.93 - 8.16", L"0.31 - 0.32"},
    {8.41, L"SS 39", L"", L"8.16 - 8.41", L"0.32 - 0.33"},
    {8.67, L"SS 40", L"", L"8.41 - 8.67", L"0.33 - 0.34"},
    {8.95, L"SS 41", L"", L"8.67 - 8.95", L"0.34 - 0.35"},
    {9.23, L"SS 42", L"", L"8.95 - 9.23", L"0.35 - 0.36"},
    {9.53, L"SS 43", L"", L"9.23 - 9.53", L"0.36 - 0.38"},
    {9.85, L"SS 44", L"", L"9.53 - 9.85", L"0.38 - 0.39"},
    {10.19, L"SS 45", L"", L"9.85 - 10.19", L"0.39 - 0.40"},
    {10.54, L"SS 46", L"", L"10.19 - 10.54", L"0.40 - 0.41"},
    {10.91, L"SS 47", L"", L"10.54 - 10.91", L"0.41 - 0.43"},
    {11.3, L"SS 48", L"", L"10.91 - 11.30", L"0.43 - 0.45"},
    {11.72, L"SS 49", L"", L"11.30 - 11.72", L"0.45 - 0.46"},
    {11.97, L"SS 50", L"", L"11.72 - 11.97", L"0.46 - 0.47"},
    {13.22, L"SS 55", L"", L"12.97 - 13.22", L"0.51 - 0.52"},
    {14.47, L"SS 60", L"", L"14.22 - 14.47", L"0.56 - 0.57"},
    {15.72, L"SS 65", L"", L"15.47 - 15.72", L"0.57 - 0.62"},
    {16.97, L"SS 70", L"", L"16.72 - 16.97", L"0.66 - 0.67"},
    {18.22, L"SS 75", L"", L"17.97 - 18.22", L"0.71 - 0.72"},
    };
    return table;
}

int rhinestone_row_for_size(const std::vector<CQB_VemoStoneSizeRow>& table, double size) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].diameter >= size) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

}  // namespace tarnix::ui

CQB_VemoRhinestoneDialog::CQB_VemoRhinestoneDialog(CQB_VemoDialogHost* workspace,
                                                   CQB_VemoSelectionList* selection)
    : stones_(this),
      selection_(selection),
      page_link_(selection != nullptr ? selection->page : nullptr),
      workspace_(workspace) {
    if (!workspace_ || !selection_) {
        return;
    }
    workspace_->EndToolEdit();
    action_ = tarnix::ui::start_edit_step(*workspace_, CQB_WString(kStepString), 0);
    if (action_) {
        tarnix::document::RecordAppearances(*selection_, action_.get());
        action_->WriteTempCopy();
    }
}

CQB_VemoRhinestoneDialog::~CQB_VemoRhinestoneDialog() {
    // A dialog whose window never ended still undoes its previews, on a page still there.
    if (!ended_ && !page_link_.Gone()) {
        tarnix::ui::undo_appearance_step(action_);
    }
}

bool CQB_VemoRhinestoneDialog::OnInitDialog() {
    BindControls();
    FillLists();
    LoadValues();
    return true;
}

bool CQB_VemoRhinestoneDialog::BindControls() {
    // Typing refreshes nothing: values are read at Preview and OK.
    return tarnix::ui::attach_items(
        *this, kDialogNumber,
        {{table_view_, kTable}, {size_, kSize}, {spacing_, kSpacing}, {fill_, kFill},
         {adjust_, kAdjust}, {mode_, kMode}, {threshold_label_, kThresholdLabel},
         {threshold_, kThreshold}, {stones_, kStones}, {count_label_, kCountLabel},
         {count_, kCount}});
}

bool CQB_VemoRhinestoneDialog::FillLists() {
    ShowWindow(count_label_.GetHwnd(), SW_SHOW);
    ShowWindow(count_.GetHwnd(), SW_SHOW);
    mode_.ResetContent();
    for (const wchar_t* mode : kRhinestoneModes) {
        mode_.AddString(mode);
    }
    threshold_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    threshold_.AttachSpin(0, kRhinestoneThresholdMax, 1);
    for (CQB_ControlEditBoxMeasure* box : {&size_, &spacing_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->SetSpinDecimals(kRhinestoneDecimals);
        box->AttachSpin(kRhinestoneArrowMin, kRhinestoneArrowMax, kRhinestoneArrowStep);
    }
    int index = 0;
    for (const RhinestoneColumn& column : kRhinestoneColumns) {
        CQB_WString title(column.text ? column.text : L"");
        if (column.string_id != 0) {
            title.LoadResource(column.string_id);
        }
        table_view_.InsertColumn(index++, title.c_str(), column.width);
    }
    FillStoneTable();
    stones_.Render();
    stones_.PresentToWindow();
    return true;
}

void CQB_VemoRhinestoneDialog::FillStoneTable() {
    table_view_.DeleteAllItems();
    table_ = tarnix::ui::rhinestone_size_table();
    for (std::size_t i = 0; i < table_.size(); ++i) {
        AddStoneRow(static_cast<int>(i), table_[i]);
    }
}

void CQB_VemoRhinestoneDialog::AddStoneRow(int row_index, const CQB_VemoStoneSizeRow& row) {
    const std::wstring* texts[] = {&row.ss_name, &row.pp_name, &row.mm_range, &row.inch_range};
    int at = -1;
    for (int column = 0; column < 4; ++column) {
        std::wstring text = texts[column]->substr(0, kTextLimit);
        CQB_ControlListView::Item item;
        item.mask = LVIF_TEXT;
        item.item = column == 0 ? row_index : at;
        item.sub_item = column;
        item.text = text.data();
        if (column == 0) {
            at = table_view_.InsertItem(item);
            if (at < 0) {
                return;
            }
        } else {
            table_view_.SetItem(item);
        }
    }
}

void CQB_VemoRhinestoneDialog::LoadValues() {
    CQB_VemoRhinestoneSettings settings;
    if (selection_) {
        tarnix::document::GetRhinestoneSettings(*selection_, settings);
    }
    ShowSettings(settings);
}

void CQB_VemoRhinestoneDialog::ShowSettings(CQB_VemoRhinestoneSettings& settings) {
    SetUnit(1);
    count_.SetText(L"");
    if (!settings.stone) {
        settings.stone = first_shown_stone();
    }
    SelectRow(FindRowForSize(settings.sizemm));
    show_length(size_, settings.sizemm);
    show_length(spacing_, settings.spacingmm);
    fill_.SetCheck(settings.fill != 0);
    adjust_.SetCheck(settings.aa != 0);
    mode_.SetSelection(std::clamp<int>(settings.aast, 0, kRhinestoneModeCount - 1));
    threshold_.SetInt(std::clamp<int>(settings.aat, 0, kRhinestoneThresholdMax));
    show_adjust_controls(settings.aa != 0);
    stones_.SetCurrentStone(settings.stone);
}

void CQB_VemoRhinestoneDialog::SetUnit(int unit) {
    const int code = unit == 1   ? CQB_ControlEditBoxMeasure::kMillimetre
                     : unit == 2 ? CQB_ControlEditBoxMeasure::kCentimetre
                                 : CQB_ControlEditBoxMeasure::kInch;
    size_.SetUnit(code, false);
    spacing_.SetUnit(code, false);
}

void CQB_VemoRhinestoneDialog::show_length(CQB_ControlEditBoxMeasure& box, double mm) {
    box.SetDouble(mm, 0, kRhinestoneDecimals);
}

void CQB_VemoRhinestoneDialog::show_adjust_controls(bool shown) {
    for (const CQB_Control* control :
         {static_cast<const CQB_Control*>(&mode_), static_cast<const CQB_Control*>(&threshold_label_),
          static_cast<const CQB_Control*>(&threshold_)}) {
        ShowWindow(control->GetHwnd(), shown ? SW_SHOW : SW_HIDE);
    }
}

int CQB_VemoRhinestoneDialog::GetSelectedRow() const {
    return table_view_.GetSelectedIndex();
}

void CQB_VemoRhinestoneDialog::SelectRow(int row) {
    // Selecting a row leaves the others selected; only one row is the chosen size.
    LVITEMW cleared{};
    cleared.stateMask = LVIS_SELECTED;
    SendMessageW(table_view_.GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&cleared));
    LVITEMW state{};
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(table_view_.GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
    table_view_.ScrollToTop(row);
}

int CQB_VemoRhinestoneDialog::FindRowForSize(double size) const {
    return tarnix::ui::rhinestone_row_for_size(table_, size);
}

void CQB_VemoRhinestoneDialog::OnTableClick() {
    const int row = GetSelectedRow();
    if (row >= 0 && static_cast<std::size_t>(row) < table_.size()) {
        show_length(size_, table_[static_cast<std::size_t>(row)].diameter);
    }
}

void CQB_VemoRhinestoneDialog::OnAdjustSpacingClicked() {
    show_adjust_controls(adjust_.GetCheck());
}

bool CQB_VemoRhinestoneDialog::read_length(CQB_ControlEditBoxMeasure& box, double minimum,
                                           double maximum, unsigned message, double* mm) {
    double value = 0;
    if (!box.GetDouble(&value) || !std::isfinite(value)) {
        return false;
    }
    if (value < minimum || value > maximum) {
        refused_ = true;
        CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK | MB_ICONWARNING),
                                tarnix::resources::kInvalidInputCaption, message, minimum,
                                maximum);
        return false;
    }
    *mm = value;
    return true;
}

bool CQB_VemoRhinestoneDialog::ReadStoneSize(double* mm) {
    return read_length(size_, kMinSize, kMaxSize, kSizeRangeString, mm);
}

bool CQB_VemoRhinestoneDialog::ReadStoneSpacing(double* mm) {
    return read_length(spacing_, kMinSpacing, kMaxSpacing, kSpacingRangeString, mm);
}

bool CQB_VemoRhinestoneDialog::ReadSettings(CQB_VemoRhinestoneSettings& settings, double size) {
    settings = CQB_VemoRhinestoneSettings{};
    double spacing = 0;
    if (!settings.SetSize(size) || !ReadStoneSpacing(&spacing) || !settings.SetSpacing(spacing)) {
        return false;
    }
    settings.fill = fill_.GetCheck() ? 1 : 0;
    settings.aa = adjust_.GetCheck() ? 1 : 0;
    // The hidden mode and threshold count only while the spacing is fitted to the path.
    if (settings.aa != 0) {
        settings.aast = std::clamp(mode_.GetSelection(), 0, kRhinestoneModeCount - 1);
        int threshold = 0;
        if (threshold_.GetInt(&threshold)) {
            const int clamped = std::clamp(threshold, 0, kRhinestoneThresholdMax);
            if (clamped != threshold) {
                threshold_.SetInt(clamped);
            }
            settings.aat = clamped;
        }
    }
    settings.stone = stones_.GetChosen() ? stones_.GetChosen() : first_shown_stone();
    return settings.stone != nullptr;
}

bool CQB_VemoRhinestoneDialog::apply_settings(int* count) {
    refused_ = false;
    double size = 0;
    CQB_VemoRhinestoneSettings settings;
    if (!selection_ || !ReadStoneSize(&size) || !ReadSettings(settings, size)) {
        return !refused_;
    }
    tarnix::document::ApplyRhinestoneSettings(*selection_, settings, count);
    if (workspace_) {
        workspace_->RedrawCanvas(0);
    }
    return true;
}

bool CQB_VemoRhinestoneDialog::Preview() {
    int count = -1;
    const bool taken = apply_settings(&count);
    if (count >= 0) {
        count_.SetInt(count);
    }
    return taken;
}

bool CQB_VemoRhinestoneDialog::Apply() {
    return apply_settings(nullptr);
}

void CQB_VemoRhinestoneDialog::EndWithResult(int result) {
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
        workspace_->RefreshLayersPanel(false);
    }
    EndDialog(result);
}

bool CQB_VemoRhinestoneDialog::OnClose() {
    EndWithResult(IDCANCEL);
    return true;
}

bool CQB_VemoRhinestoneDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kAdjust:
            OnAdjustSpacingClicked();
            return true;
        case kPreviewButton:
            Preview();
            return true;
        case IDOK:
            // A refused value keeps the dialog open; one that cannot be read applies nothing.
            if (Apply()) {
                EndWithResult(IDOK);
            }
            return true;
        case IDCANCEL:
            EndWithResult(IDCANCEL);
            return true;
        default:
            return false;
    }
}

bool CQB_VemoRhinestoneDialog::OnNotify(int control_id, void* header) {
    const auto* notify = static_cast<const NMHDR*>(header);
    if (notify == nullptr || control_id != kTable || notify->code != NM_CLICK) {
        return false;
    }
    OnTableClick();
    return true;
}

// A box's commit (focus leaving it) arrives here: a number is shown again in the box's form.
bool CQB_VemoRhinestoneDialog::OnControlNotify(std::uintptr_t, HWND control) {
    for (CQB_ControlEditBoxMeasure* box : {&size_, &spacing_}) {
        double value = 0;
        if (control == box->GetHwnd() && box->GetDouble(&value) && std::isfinite(value)) {
            show_length(*box, value);
        }
    }
    return false;
}
