// New Project: a design built with the dialog, sized from the standard mats, the user's custom
// mats or free values, and handed to the open designs on OK.
#include "ui/dialogs/pages/new_project_dialog.h"

#include <cmath>
#include <string>

#include "core/settings/app_settings.h"
#include "core/settings/edition.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "framework/dialogs/message_box.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/panels/properties/document_section.h"

using namespace ::win;

namespace {

using MatRows = CQB_VemoPropertiesSectionUI4Document;

constexpr unsigned kNewProjectLandscape = 405;
constexpr unsigned kNewProjectPortrait = 406;
constexpr const wchar_t* kNewProjectUnitTexts[] = {L"Inches", L"Mm", L"Cm"};
constexpr int kNewProjectSeparatorWidth = 54;
constexpr std::int32_t kNewProjectMinMedia = 1000;
constexpr int kNewProjectMaxName = 511;

// Per document unit: the factor from inches and the fields' unit.
struct NewProjectUnit {
    double factor;
    int box_unit;
};
constexpr NewProjectUnit kNewProjectUnits[] = {
    {1.0, CQB_ControlEditBoxMeasure::kInch},
    {25.4, CQB_ControlEditBoxMeasure::kMillimetre},
    {2.54, CQB_ControlEditBoxMeasure::kCentimetre},
};

// The table's sides of a size code, W then H, in thousandths of an inch. The mat rows keep the
// long side as the document's width, so W is the document's height.
std::int32_t code_w(std::int32_t code) {
    return MatRows::kMatKinds[code].height;
}
std::int32_t code_h(std::int32_t code) {
    return MatRows::kMatKinds[code].width;
}

// The code of a standard size of these sides (thousandths), -1 for none.
std::int32_t code_of_size(std::int32_t w, std::int32_t h) {
    for (std::int32_t code : MatRows::OfferedMatKinds()) {
        if (code_w(code) == w && code_h(code) == h) {
            return code;
        }
    }
    return -1;
}

const CQB_VemoCustomMatSize* custom_entry(int n) {
    const CQB_VemoCustomMatList* list = FindFreeCustomMatList();
    if (list == nullptr || n < 0 || n >= static_cast<int>(list->entries.size())) {
        return nullptr;
    }
    return list->entries[static_cast<std::size_t>(n)].get();
}

void mark_orientation_changed() {
    if (CQB_VemoRegMarksBase* settings = GetActiveCutterSettings()) {
        settings->SetChanged(true);
    }
}

}  // namespace

CQB_VemoNewProjectDialog::CQB_VemoNewProjectDialog(std::unique_ptr<CQB_VemoNewProjectHost> host)
    : ResourceDialog(kResource, kDialogNumber), host_(std::move(host)) {
    document_ = host_->MakeProjectDocument();
}

CQB_VemoNewProjectDialog::~CQB_VemoNewProjectDialog() {
    discard_document();
}

void CQB_VemoNewProjectDialog::discard_document() {
    if (document_) {
        document_->GetUndoManager().PurgeFiles(true);
        document_.reset();
    }
}

bool CQB_VemoNewProjectDialog::BindControls() {
    const HWND dialog = GetHwnd();
    bool bound = name_box_.AttachToDialogItem(kName, dialog, kDialogNumber);
    bound = mat_list_.AttachToDialogItem(kMatSize, dialog, kDialogNumber) && bound;
    bound = width_box_.AttachToDialogItem(kWidth, dialog, kDialogNumber) && bound;
    bound = height_box_.AttachToDialogItem(kHeight, dialog, kDialogNumber) && bound;
    bound = orientation_list_.AttachToDialogItem(kOrientation, dialog, kDialogNumber) && bound;
    return units_list_.AttachToDialogItem(kUnits, dialog, kDialogNumber) && bound;
}

void CQB_VemoNewProjectDialog::FillLists() {
    name_box_.SetLimit(kNewProjectMaxName);
    for (CQB_ControlEditBoxMeasure* box : {&width_box_, &height_box_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        if (box->GetHwnd()) {
            box->AttachSpin(1, (box == &width_box_ ? max_media_width : max_media_length) / 1000.0,
                            1);
        }
        const int id = box == &width_box_ ? kWidth : kHeight;
        box->EditEvent().Subscribe([this, id](CQB_ControlEditBox*) { OnControlNotify(id); });
    }

    size_codes_ = MatRows::OfferedMatKinds();
    mat_list_.ResetContent();
    for (std::int32_t code : size_codes_) {
        mat_list_.AddString(MatRows::kMatKinds[code].text);
    }
    mat_list_.AddString(std::wstring(kNewProjectSeparatorWidth, L'-').c_str());
    first_custom_ = static_cast<int>(size_codes_.size()) + 1;
    custom_count_ = 0;
    mat_list_.AddStringFromResource(MatRows::kCustomSizeString);
    FillCustomSizes();
    mat_list_.SetSelection(0);

    orientation_list_.ResetContent();
    orientation_list_.AddStringFromResource(kNewProjectLandscape);
    orientation_list_.AddStringFromResource(kNewProjectPortrait);
    orientation_list_.SetSelection(0);
    units_list_.ResetContent();
    for (const wchar_t* text : kNewProjectUnitTexts) {
        units_list_.AddString(text);
    }
}

void CQB_VemoNewProjectDialog::FillCustomSizes() {
    mat_list_.DeleteLast();
    for (; custom_count_ > 0; --custom_count_) {
        mat_list_.DeleteLast();
    }
    if (const CQB_VemoCustomMatList* list = FindFreeCustomMatList()) {
        for (const auto& entry : list->entries) {
            // Label() shows an unknown unit code in inches.
            mat_list_.AddString(entry ? entry->Label().c_str() : L"");
            ++custom_count_;
        }
    }
    mat_list_.AddStringFromResource(MatRows::kCustomSizeString);
}

void CQB_VemoNewProjectDialog::set_orientation(std::int32_t orientation) {
    if (document_->orientation != orientation) {
        mark_orientation_changed();
    }
    document_->orientation = orientation;
    document_->UpdateCutArea();
}

void CQB_VemoNewProjectDialog::LoadValues() {
    if (!document_) {
        return;
    }
    CQB_WString name;
    if (CQB_VemoDataList* documents = host_->OpenDocuments()) {
        documents->NextUntitledName(name);
    }
    name_box_.SetText(name.c_str());

    const CQB_AppSettings& settings = GetAppSettings();
    const std::int32_t variant = MatRows::SmallMatVariant();
    const CQB_VemoDataList* documents = host_->OpenDocuments();
    const CQB_VemoDocument* current = documents ? documents->GetCurrentDocument() : nullptr;
    std::int32_t orientation = settings.last_mat_orientation ? CQB_VemoDocument::kHorizontal
                                                             : CQB_VemoDocument::kVertical;
    std::int32_t unit = settings.last_mat_units;
    if (variant == 0 || variant == 1) {
        const std::int32_t code = variant == 1 ? 6 : 7;
        document_->SetMediaSizeThousandthsSwapped(code_w(code), code_h(code));
    } else if (current != nullptr) {
        document_->SetMediaSizeThousandths(current->mat_width, current->mat_height);
        orientation = current->orientation;
        unit = current->units;
    } else {
        document_->SetMediaSizeThousandths(settings.last_mat_xu * 10, settings.last_mat_yu * 10);
    }
    set_orientation(orientation);
    if (unit >= 0 && unit < static_cast<std::int32_t>(std::size(kNewProjectUnits))) {
        document_->units = unit;
    }
    SetUnit(document_->units);

    const std::int32_t w = document_->mat_height;
    const std::int32_t h = document_->mat_width;
    int row = mat_list_.GetCount() - 1;
    if (const std::int32_t code = code_of_size(w, h); code >= 0) {
        row = FindSizeCode(code);
    } else if (const CQB_VemoCustomMatList* list = FindFreeCustomMatList()) {
        for (std::size_t i = 0; i < list->entries.size(); ++i) {
            const CQB_VemoCustomMatSize* entry = list->entries[i].get();
            if (entry != nullptr && entry->width == w && entry->height == h &&
                entry->name.Equals(settings.last_mat_custom.c_str(), false)) {
                row = first_custom_ + static_cast<int>(i);
                break;
            }
        }
    }
    show_size(w / 1000.0, h / 1000.0, 2);
    mat_list_.SetSelection(row);
    orientation_list_.SetSelection(document_->orientation == CQB_VemoDocument::kVertical ? 1 : 0);
    units_list_.SetSelection(document_->units);
}

void CQB_VemoNewProjectDialog::show_size(double width_in, double height_in, int decimals) {
    writing_ = true;
    width_box_.SetDouble(width_in * factor_, 0, decimals);
    height_box_.SetDouble(height_in * factor_, 0, decimals);
    writing_ = false;
}

void CQB_VemoNewProjectDialog::SetUnit(std::int32_t unit) {
    if (unit < 0 || unit >= static_cast<std::int32_t>(std::size(kNewProjectUnits))) {
        writing_ = true;
        width_box_.SetUnit(CQB_ControlEditBoxMeasure::kInch, true);
        height_box_.SetUnit(CQB_ControlEditBoxMeasure::kInch, true);
        writing_ = false;
        return;
    }
    const NewProjectUnit& chosen = kNewProjectUnits[unit];
    factor_ = chosen.factor;
    writing_ = true;
    if (width_box_.GetHwnd()) {
        width_box_.AttachSpin(factor_, factor_ * max_media_width / 1000.0, 1);
    }
    if (height_box_.GetHwnd()) {
        height_box_.AttachSpin(factor_, factor_ * max_media_length / 1000.0, 1);
    }
    width_box_.SetUnit(chosen.box_unit, true);
    height_box_.SetUnit(chosen.box_unit, true);
    writing_ = false;
}

std::int32_t CQB_VemoNewProjectDialog::GetSizeCode(int index) const {
    if (index < 0 || index >= static_cast<int>(size_codes_.size())) {
        return 0;
    }
    return size_codes_[static_cast<std::size_t>(index)];
}

int CQB_VemoNewProjectDialog::FindSizeCode(std::int32_t code) const {
    for (std::size_t i = 0; i < size_codes_.size(); ++i) {
        if (size_codes_[i] == code) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void CQB_VemoNewProjectDialog::OnMatSizeChanged() {
    const int index = mat_list_.GetSelection();
    if (index < 0) {
        return;
    }
    if (index < first_custom_) {
        const std::int32_t code = GetSizeCode(index);
        show_size(code_w(code) / 1000.0, code_h(code) / 1000.0, 2);
    } else if (const CQB_VemoCustomMatSize* entry = custom_entry(index - first_custom_)) {
        show_size(entry->width / 1000.0, entry->height / 1000.0, 3);
    }
}

void CQB_VemoNewProjectDialog::OnUnitChanged() {
    const int index = units_list_.GetSelection();
    if (!document_ || index < 0 || index >= static_cast<int>(std::size(kNewProjectUnits))) {
        return;
    }
    document_->units = index;
    SetUnit(index);
}

void CQB_VemoNewProjectDialog::OnControlNotify(int control_id) {
    follow_typed_size(control_id, true);
}

void CQB_VemoNewProjectDialog::follow_typed_size(int control_id, bool reformat) {
    if (writing_ || !document_) {
        return;
    }
    CQB_ControlEditBoxMeasure& box = control_id == kWidth ? width_box_ : height_box_;
    double value = 0;
    if (!box.GetDouble(&value) || !std::isfinite(value)) {
        return;
    }
    if (reformat) {
        writing_ = true;
        box.SetDouble(value, 0, 3);
        writing_ = false;
    }
    const std::int32_t side = control_id == kWidth ? document_->mat_height : document_->mat_width;
    if (std::fabs(value / factor_ - side / 1000.0) > 1e-9) {
        mat_list_.SetSelection(mat_list_.GetCount() - 1);
    }
}

bool CQB_VemoNewProjectDialog::store_size(int index) {
    const int custom_size_row = mat_list_.GetCount() - 1;
    if (index >= first_custom_ && index < custom_size_row) {
        if (const CQB_VemoCustomMatSize* entry = custom_entry(index - first_custom_)) {
            GetAppSettings().last_mat_custom = entry->name;
            // Out of range: the design keeps its size, without a message.
            document_->SetMediaSizeSwapped(entry->width / 1000.0, entry->height / 1000.0);
        }
        return true;
    }
    if (index == custom_size_row || index < 0) {
        double w = 0;
        double h = 0;
        const bool read = width_box_.GetDouble(&w) && height_box_.GetDouble(&h) &&
                          std::isfinite(w) && std::isfinite(h);
        w = read ? w / factor_ : 0;
        h = read ? h / factor_ : 0;
        if (read) {
            document_->SetMediaSizeSwapped(w, h);
        }
        const auto in_range = [](double inches, std::int32_t limit) {
            const double thousandths = std::trunc(inches * 1000.0);
            return thousandths >= kNewProjectMinMedia && thousandths <= limit;
        };
        const bool width_ok = in_range(w, max_media_width);
        if (!width_ok || !in_range(h, max_media_length)) {
            const std::int32_t limit = width_ok ? max_media_length : max_media_width;
            ShowErrorBoxRes(GetHwnd(), kRangeCaption, kRangeText, factor_,
                            factor_ * limit / 1000.0);
            return false;
        }
        return true;
    }
    // A standard row or the separator: applied only within the edition's limits.
    const std::int32_t code = GetSizeCode(index);
    document_->SetMediaSizeThousandthsSwapped(code_w(code), code_h(code));
    return true;
}

bool CQB_VemoNewProjectDialog::StoreValues() {
    if (!document_) {
        return false;
    }
    const std::wstring name = name_box_.GetText();
    if (name.empty()) {
        return false;
    }
    document_->title = CQB_WString(name.c_str());
    const int orientation = orientation_list_.GetSelection();
    set_orientation(orientation == 1 ? CQB_VemoDocument::kVertical
                                     : CQB_VemoDocument::kHorizontal);
    CQB_AppSettings& settings = GetAppSettings();
    const int unit = units_list_.GetSelection();
    if (unit >= 0 && unit < static_cast<int>(std::size(kNewProjectUnits))) {
        document_->units = unit;
        settings.last_mat_units = unit;
    }
    if (!store_size(mat_list_.GetSelection())) {
        return false;
    }
    document_->UpdateCutArea();
    if (settings.remember_last_mat_size) {
        settings.last_mat_xu = document_->mat_width / 10;
        settings.last_mat_yu = document_->mat_height / 10;
        settings.last_mat_orientation = document_->orientation != CQB_VemoDocument::kVertical;
    }
    return true;
}

bool CQB_VemoNewProjectDialog::Accept() {
    CQB_VemoDataList* documents = host_->OpenDocuments();
    if (!document_ || documents == nullptr || !StoreValues()) {
        return false;
    }
    host_->SaveCurrentView();
    if (!documents->AddDocument(std::move(document_), 0)) {
        return false;
    }
    host_->SetUpNewDocument();
    return true;
}

bool CQB_VemoNewProjectDialog::OnCommand(int command_id, MSG* msg) {
    const int notification = tarnix::framework::command_notification(msg);
    switch (command_id) {
        case kMatSize:
            if (notification == CBN_SELCHANGE) {
                OnMatSizeChanged();
            }
            return true;
        case kUnits:
            if (notification == CBN_SELCHANGE) {
                OnUnitChanged();
            }
            return true;
        case kWidth:
        case kHeight:
            // While typing only the list follows; the field is reformatted when left.
            if (notification == EN_KILLFOCUS || notification == EN_CHANGE) {
                follow_typed_size(command_id, notification == EN_KILLFOCUS);
            }
            return true;
        case IDCANCEL:
            discard_document();
            EndDialog(IDCANCEL);
            return true;
        default:
            return ResourceDialog::OnCommand(command_id, msg);
    }
}

bool CQB_VemoNewProjectDialog::OnClose() {
    discard_document();
    EndDialog(IDCANCEL);
    return true;
}
