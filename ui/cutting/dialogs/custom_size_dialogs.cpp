// The custom mat size and custom material size dialogs: unit conversion, the limits, the named
// presets and their list.
#include "ui/cutting/dialogs/custom_size_dialogs.h"

#include <cmath>

#include "core/settings/edition.h"
#include "core/text/c_format.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/host/cut_host.h"

using namespace ::win;
using MatDialog = CQB_VemoCustomMatSizeDialog;
using MaterialDialog = CQB_VemoCustomMaterialSizeDialog;
using tarnix::resources::kInvalidInputCaption;

namespace {

constexpr const wchar_t* kUnitNames[] = {L"inches", L"cm", L"mm"};
constexpr const wchar_t* kRowUnits[] = {L"inch", L"cm", L"mm"};
constexpr double kMinMaterialInches = 2.0;
constexpr double kMaxMaterialInches = 40.0;
constexpr int kDecimals = 2;
// Keeps a value that is whole thousandths from falling just under them in binary.
constexpr double kThousandthsSlack = 1e-6;

bool known_unit(int unit) {
    return unit >= tarnix::ui::kMatInches && unit <= tarnix::ui::kMatMillimetres;
}

void show_two_decimals(CQB_ControlEditBox& box, double value) {
    box.SetDouble(value, 0, kDecimals);
}

}  // namespace

namespace tarnix::ui {

double UnitsPerInch(int unit) {
    switch (unit) {
        case kMatCentimetres:
            return 2.54;
        case kMatMillimetres:
            return 25.4;
        default:
            return 1.0;
    }
}

int MatUnitOfDocumentUnits(std::int32_t units) {
    switch (units) {
        case CQB_VemoDocument::kMillimetres:
            return kMatMillimetres;
        case CQB_VemoDocument::kCentimetres:
            return kMatCentimetres;
        default:
            return kMatInches;
    }
}

std::int32_t ThousandthsOf(double value, int unit) {
    const double thousandths = value / UnitsPerInch(unit) * 1000.0 + kThousandthsSlack;
    if (!(thousandths > 0)) {
        return 0;
    }
    return thousandths >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(thousandths);
}

std::wstring CustomMatRow(const CQB_VemoCustomMatSize& entry) {
    const int unit = known_unit(entry.unit) ? entry.unit : kMatInches;
    const double factor = UnitsPerInch(unit) / 1000.0;
    CQB_WString row;
    row.Format(L"%ls (%.2f x %.2f %ls)", entry.name.c_str(), entry.width * factor,
               entry.height * factor, kRowUnits[unit]);
    return row.c_str();
}

bool MaterialSideAccepted(double inches) {
    return inches >= kMinMaterialInches && inches <= kMaxMaterialInches;
}

}  // namespace tarnix::ui

// ---- Custom mat size ----------------------------------------------------------------------------

INT_PTR MatDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, 0);
}

bool MatDialog::OnInitDialog() {
    BindControls();
    InitControls();
    LoadValues();
    return true;
}

bool MatDialog::BindControls() {
    const HWND hwnd = GetHwnd();
    width_box_.AttachToDialogItem(kWidth, hwnd, 0);
    height_box_.AttachToDialogItem(kHeight, hwnd, 0);
    unit_list_.AttachToDialogItem(kUnit, hwnd, 0);
    save_preset_.AttachToDialogItem(kSavePreset, hwnd, 0);
    name_box_.AttachToDialogItem(kName, hwnd, 0);
    list_.AttachToDialogItem(kList, hwnd, 0);
    remove_.AttachToDialogItem(kRemove, hwnd, 0);
    remove_all_.AttachToDialogItem(kRemoveAll, hwnd, 0);
    return true;
}

bool MatDialog::InitControls() {
    for (CQB_ControlEditBox* box : {&width_box_, &height_box_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->SetSpinDecimals(kDecimals);
    }
    for (const wchar_t* name : kUnitNames) {
        unit_list_.AddString(name);
    }
    name_box_.SetText(L"");
    name_box_.Enable(false);
    save_preset_.SetCheck(false);
    list_.InsertColumn(0, CQB_WString(kPresetsColumn).c_str(), kPresetsColumnWidth);
    return true;
}

void MatDialog::LoadValues() {
    FillList();
    const CQB_VemoDocument* document =
        workspace_ != nullptr ? workspace_->GetCurrentDocument() : nullptr;
    unit_ = tarnix::ui::MatUnitOfDocumentUnits(document != nullptr ? document->units : 0);
    unit_list_.SetSelection(unit_);
    set_spin_limits();
    const double factor = tarnix::ui::UnitsPerInch(unit_) / 1000.0;
    if (document != nullptr) {
        show_sizes(document->mat_width * factor, document->mat_height * factor);
    }
    remove_.Enable(false);
}

void MatDialog::set_spin_limits() {
    const double factor = tarnix::ui::UnitsPerInch(unit_);
    width_box_.AttachSpin(factor, max_media_width_in * factor, 1.0);
    height_box_.AttachSpin(factor, max_media_length_in * factor, 1.0);
}

void MatDialog::show_sizes(double width, double height) {
    show_two_decimals(width_box_, width);
    show_two_decimals(height_box_, height);
}

void MatDialog::FillList() {
    list_.DeleteAllItems();
    const CQB_VemoCustomMatList* customs = FindFreeCustomMatList();
    if (customs == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < customs->entries.size(); ++i) {
        CQB_VemoCustomMatSize* entry = customs->entries[i].get();
        if (entry == nullptr) {
            continue;
        }
        std::wstring text = tarnix::ui::CustomMatRow(*entry);
        CQB_ControlListView::Item item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.item = static_cast<int>(i);
        item.text = text.data();
        item.data = reinterpret_cast<std::intptr_t>(entry);
        list_.InsertItem(item);
    }
}

void MatDialog::OnUnitChanged() {
    const int unit = unit_list_.GetSelection();
    if (unit < 0 || unit == unit_) {
        return;
    }
    const double scale = tarnix::ui::UnitsPerInch(unit) / tarnix::ui::UnitsPerInch(unit_);
    const double width = width_box_.GetDoubleOrZero() * scale;
    const double height = height_box_.GetDoubleOrZero() * scale;
    unit_ = unit;
    set_spin_limits();
    show_sizes(width, height);
}

void MatDialog::update_remove() {
    remove_.Enable(list_.GetSelectedIndex() >= 0);
}

void MatDialog::RemoveSelected() {
    CQB_VemoCustomMatList* customs = FindFreeCustomMatList();
    const int row = list_.GetSelectedIndex();
    if (customs == nullptr || row < 0 || static_cast<std::size_t>(row) >= customs->entries.size()) {
        return;
    }
    customs->Remove(customs->entries[static_cast<std::size_t>(row)].get());
    FillList();
    update_remove();
    list_changed_ = true;
}

void MatDialog::RemoveAll() {
    if (CQB_VemoCustomMatList* customs = FindFreeCustomMatList()) {
        customs->Clear();
    }
    FillList();
    update_remove();
    list_changed_ = true;
}

bool MatDialog::size_accepted(std::int32_t size, std::int32_t maximum, double maximum_inches) {
    if (size >= 1000 && size <= maximum) {
        return true;
    }
    const double factor = tarnix::ui::UnitsPerInch(unit_);
    CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK | MB_ICONWARNING),
                            kInvalidInputCaption, kSizeRange, factor, maximum_inches * factor);
    return false;
}

bool MatDialog::StoreValues() {
    const std::int32_t width = tarnix::ui::ThousandthsOf(width_box_.GetDoubleOrZero(), unit_);
    const std::int32_t height = tarnix::ui::ThousandthsOf(height_box_.GetDoubleOrZero(), unit_);
    if (!size_accepted(width, max_media_width, max_media_width_in) ||
        !size_accepted(height, max_media_length, max_media_length_in)) {
        return false;
    }
    width_ = width;
    height_ = height;
    if (!save_preset_.GetCheck()) {
        return true;
    }
    const std::wstring name = name_box_.GetText();
    if (name.empty()) {
        CQB_MessageBox::ShowRes(new CQB_MessageBox(GetHwnd(), MB_OK | MB_ICONWARNING),
                                kInvalidInputCaption, kNameMissing);
        return false;
    }
    CQB_VemoCustomMatList* customs = FindFreeCustomMatList();
    if (customs == nullptr) {
        return true;
    }
    if (CQB_VemoCustomMatSize* taken = customs->FindByName(name.c_str())) {
        if (AskRes(GetHwnd(), MB_YESNOCANCEL | MB_ICONWARNING, IDCANCEL, kInvalidInputCaption,
                   kReplaceQuestion, name.c_str()) != IDYES) {
            return false;
        }
        taken->width = width;
        taken->height = height;
        taken->unit = unit_;
    } else {
        auto entry = std::make_unique<CQB_VemoCustomMatSize>();
        entry->name.Set(name.c_str());
        entry->width = width;
        entry->height = height;
        entry->unit = unit_;
        customs->Append(std::move(entry));
    }
    if (workspace_ != nullptr) {
        workspace_->RebuildCustomMatMenu();
    }
    return true;
}

void MatDialog::EndWith(int id) {
    if (workspace_ != nullptr) {
        if (id == IDOK) {
            workspace_->ApplyMatSize(width_, height_);
        }
        if (list_changed_) {
            workspace_->RebuildCustomMatMenu();
        }
    }
    EndDialog(id);
}

bool MatDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case IDOK:
            if (StoreValues()) {
                EndWith(IDOK);
            }
            return true;
        case IDCANCEL:
            EndWith(IDCANCEL);
            return true;
        case kSavePreset:
            name_box_.Enable(save_preset_.GetCheck());
            return true;
        case kList:
            update_remove();
            return true;
        case kRemove:
            RemoveSelected();
            return true;
        case kRemoveAll:
            RemoveAll();
            return true;
        case kUnit:
            if (tarnix::framework::is_notification(msg, CBN_SELCHANGE)) {
                OnUnitChanged();
            }
            return true;
        default:
            return false;
    }
}

bool MatDialog::OnNotify(int control_id, void* header) {
    const auto* notify = static_cast<const NMHDR*>(header);
    if (control_id == kList && notify != nullptr &&
        (notify->code == NM_CLICK || notify->code == LVN_ITEMCHANGED)) {
        update_remove();
    }
    return false;
}

// ---- Custom material size -----------------------------------------------------------------------

INT_PTR MaterialDialog::Run(HWND owner) {
    return DoModal(nullptr, MAKEINTRESOURCEW(kResource), owner, 0);
}

bool MaterialDialog::OnInitDialog() {
    const HWND hwnd = GetHwnd();
    width_box_.AttachToDialogItem(kWidth, hwnd, 0);
    height_box_.AttachToDialogItem(kHeight, hwnd, 0);
    const std::int32_t* values[] = {width_, height_};
    CQB_ControlEditBox* boxes[] = {&width_box_, &height_box_};
    for (int i = 0; i < 2; ++i) {
        boxes[i]->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        boxes[i]->SetSpinDecimals(kDecimals);
        boxes[i]->AttachSpin(kMinMaterialInches, kMaxMaterialInches, 1.0);
        show_two_decimals(*boxes[i], values[i] != nullptr ? *values[i] / 1000.0 : 0.0);
    }
    return true;
}

bool MaterialDialog::StoreValues() {
    const double width = width_box_.GetDoubleOrZero();
    const double height = height_box_.GetDoubleOrZero();
    if (!tarnix::ui::MaterialSideAccepted(width) || !tarnix::ui::MaterialSideAccepted(height)) {
        return false;
    }
    if (width_ != nullptr) {
        *width_ = tarnix::ui::ThousandthsOf(width, tarnix::ui::kMatInches);
    }
    if (height_ != nullptr) {
        *height_ = tarnix::ui::ThousandthsOf(height, tarnix::ui::kMatInches);
    }
    return true;
}

bool MaterialDialog::OnCommand(int command_id, MSG*) {
    if (command_id == IDOK) {
        if (StoreValues()) {
            EndDialog(IDOK);
        }
        return true;
    }
    if (command_id == IDCANCEL) {
        EndDialog(IDCANCEL);
        return true;
    }
    return false;
}
