#include "ui/dialogs/import_dialogs.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/settings/app_settings.h"
#include "core/settings/startup.h"
#include "core/text/wstring.h"
#include "document/objects/length_units.h"
#include "document/objects/object.h"
#include "formats/foreign/dxf/dxf_importer.h"
#include "formats/foreign/object_importer.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/progress_window.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "resources/common_strings.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

using tarnix::resources::kErrorCaption;

// The progress window a dialog's import runs behind: empty text, position 1, range 100.
std::unique_ptr<CQB_ProgressHUD> import_progress(HWND owner) {
    auto params = std::make_unique<CQB_ProgressParams>();
    params->parent = owner;
    params->range_low = 1;
    params->range_high = 100;
    return std::make_unique<CQB_ProgressHUD>(std::move(params));
}

// A group with nothing in it counts as nothing read.
std::unique_ptr<CQB_VemoObject> drop_empty(std::unique_ptr<CQB_VemoObject> group) {
    if (group && group->IsContainer() && group->children.empty()) {
        group.reset();
    }
    return group;
}

std::unique_ptr<CQB_VemoObjectImporter> importer_of(CQB_VemoDialogHost* workspace,
                                                    CQB_VemoDialogHost::ImportReader kind,
                                                    const wchar_t* pattern) {
    return workspace != nullptr ? workspace->MakeImporter(kind, CQB_WString(pattern)) : nullptr;
}

}  // namespace

// ---- The shared import frame -----------------------------------------------------------------

namespace tarnix::ui {

ImportDialog::ImportDialog(int resource, int dialog_number, int preview_item,
                           CQB_VemoDialogHost* workspace, const CQB_FilePath& path)
    : ResourceDialog(resource, dialog_number),
      preview_item_(preview_item),
      workspace_(workspace),
      path_(path) {}

void ImportDialog::close_down() {
    worker_.Reset();
    preview_.DetachObjects();
}

void ImportDialog::bind_preview() {
    AttachControl(preview_box_, kPreviewBox);
    AttachControl(preview_, preview_item_);
}

void ImportDialog::load_preview() {
    preview_box_.SetCheck(preview_on_);
    refresh_preview();
}

void ImportDialog::refresh_preview() {
    if (preview_on_) {
        UpdatePreview();
    }
}

bool ImportDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            StartImport();
            return true;
        case IDCANCEL:
            EndWithResult(IDCANCEL);
            return true;
        case kPreviewBox:
            OnPreviewClicked();
            return true;
        default:
            return false;
    }
}

void ImportDialog::OnPreviewClicked() {
    preview_on_ = preview_box_.GetCheck();
    refresh_preview();
}

void ImportDialog::show_preview(CQB_VemoObject* group, std::int32_t mode) {
    preview_.DetachObjects();
    shown_.clear();
    if (group != nullptr) {
        shown_.push_back(group);
        preview_.SetObjects(&shown_, mode);
    } else {
        preview_.SetObjects(nullptr, mode);
    }
}

void ImportDialog::clear_preview() {
    preview_.DetachObjects();
    shown_.clear();
    preview_.Clear();
}

void ImportDialog::run_import(std::uint64_t value1, std::uint64_t value3) {
    worker_.Reset();
    worker_.progress = import_progress(GetHwnd());
    worker_.dialog = this;
    worker_.user_value1 = value1;
    worker_.user_value3 = value3;
    RunWorkerThread(&worker_);
}

// Nothing read, a reader fault or a page that refuses the object shows the error box over the
// dialog, which then stays open.
std::intptr_t ImportDialog::WorkerThreadDone(CQB_DialogWorkerThreadParams* params) {
    std::unique_ptr<CQB_VemoObject> object = std::move(imported_);
    const bool threw = params != nullptr && params->threw;
    bool placed = false;
    if (object && !threw && workspace_ != nullptr) {
        placed = workspace_->AddObjectToPage(object.get(), 0x50, 0, 0);
        if (placed) {
            (void)object.release();
        }
    }
    if (!placed) {
        ShowErrorBoxRes(GetHwnd(), kErrorCaption, CQB_VemoDialogHost::kImportFailedString);
        return 0;
    }
    EndWithResult(IDOK);
    return 0;
}

void ImportDialog::EndWithResult(int result) {
    if (workspace_ != nullptr) {
        if (result != IDOK) {
            workspace_->RedrawCanvas(0);
        }
        workspace_->RefreshLayersPanel(false);
    }
    EndDialog(result);
}

}  // namespace tarnix::ui

// ---- Import PDF / MTC ------------------------------------------------------------------------

CQB_VemoImportPdfDialog::CQB_VemoImportPdfDialog(CQB_VemoDialogHost* workspace,
                                                 const CQB_FilePath& path, int pages)
    : ImportDialog(kResource, kDialogNumber, kPreview, workspace, path),
      pages_(std::max(pages, 1)) {}

CQB_VemoImportPdfDialog::~CQB_VemoImportPdfDialog() {
    close_down();
}

bool CQB_VemoImportPdfDialog::BindControls() {
    AttachControl(first_, kFirstPage);
    AttachControl(previous_, kPreviousPage);
    AttachControl(next_, kNextPage);
    AttachControl(last_, kLastPage);
    AttachControl(page_box_, kPageBox);
    AttachControl(count_, kPageCount);
    bind_preview();
    return true;
}

void CQB_VemoImportPdfDialog::FillLists() {
    page_box_.SetInputFilter(CQB_ControlEditBox::kFilterUnsignedInt);
    first_.SetIcon(kFirstIcon);
    previous_.SetIcon(kPreviousIcon);
    next_.SetIcon(kNextIcon);
    last_.SetIcon(kLastIcon);
}

void CQB_VemoImportPdfDialog::LoadValues() {
    count_.SetTextFormatted(L"of %d", pages_);
    page_box_.SetText(L"1");
    current_page_ = 1;
    load_preview();
}

bool CQB_VemoImportPdfDialog::page_box_value(int* value) const {
    std::wstring text;
    page_box_.GetText(&text);
    if (text.empty()) {
        return false;
    }
    try {
        *value = std::stoi(text);
    } catch (...) {
        // Too long for an int: as far as the box can go.
        *value = pages_;
    }
    return true;
}

bool CQB_VemoImportPdfDialog::StoreValues() {
    int value = 0;
    if (page_box_value(&value)) {
        current_page_ = value > 0 ? std::min(value, pages_) : 1;
    }
    return true;
}

bool CQB_VemoImportPdfDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kFirstPage:
            GoToFirstPage();
            return true;
        case kPreviousPage:
            GoToPreviousPage();
            return true;
        case kNextPage:
            GoToNextPage();
            return true;
        case kLastPage:
            GoToLastPage();
            return true;
        case kFlatten:
            return true;
        case kPageBox:
            if (tarnix::framework::command_notification(msg) == EN_CHANGE) {
                OnControlNotify(EN_CHANGE, page_box_.GetHwnd());
            }
            return true;
        default:
            return ImportDialog::OnCommand(command_id, msg);
    }
}

bool CQB_VemoImportPdfDialog::OnControlNotify(std::uintptr_t, HWND control) {
    if (control == nullptr || control != page_box_.GetHwnd()) {
        return false;
    }
    int value = 0;
    if (!page_box_value(&value)) {
        return true;
    }
    const int page = value > pages_ ? pages_ : (value <= 0 ? 1 : value);
    if (page != value) {
        // Rewriting the box notifies again with the number now in range.
        page_box_.SetText(std::to_wstring(page).c_str());
    }
    take_page(page);
    return true;
}

void CQB_VemoImportPdfDialog::take_page(int page) {
    if (page == current_page_) {
        return;
    }
    current_page_ = page;
    refresh_preview();
}

void CQB_VemoImportPdfDialog::step_to(int page) {
    page_box_.SetText(std::to_wstring(page).c_str());
    take_page(page);
}

void CQB_VemoImportPdfDialog::GoToFirstPage() {
    step_to(1);
}

void CQB_VemoImportPdfDialog::GoToPreviousPage() {
    int value = 0;
    if (page_box_value(&value)) {
        step_to(std::clamp(value - 1, 1, pages_));
    }
}

void CQB_VemoImportPdfDialog::GoToNextPage() {
    int value = 0;
    if (page_box_value(&value)) {
        step_to(std::clamp(value + 1, 1, pages_));
    }
}

void CQB_VemoImportPdfDialog::GoToLastPage() {
    step_to(pages_);
}

std::unique_ptr<CQB_VemoObjectImporter> CQB_VemoImportPdfDialog::NewImporter() {
    return importer_of(Workspace(), CQB_VemoDialogHost::ImportReader::kPdf, L"*.pdf");
}

std::unique_ptr<CQB_VemoObject> CQB_VemoImportPdfDialog::ReadPage(int page_index,
                                                                  std::uint32_t flags) {
    std::unique_ptr<CQB_VemoObjectImporter> reader = NewImporter();
    return drop_empty(reader ? reader->ImportPage(Path(), page_index, flags) : nullptr);
}

CQB_VemoObject* CQB_VemoImportPdfDialog::GetPageGroup(int page, std::uint32_t flags) {
    if (auto it = cache_.find(page); it != cache_.end()) {
        return it->second.get();
    }
    std::unique_ptr<CQB_VemoObject> group;
    try {
        group = ReadPage(page - 1, flags);
    } catch (...) {
        // A reader fault shows as an unreadable page.
        group.reset();
    }
    if (!group) {
        return nullptr;
    }
    CQB_VemoObject* raw = group.get();
    cache_[page] = std::move(group);
    return raw;
}

void CQB_VemoImportPdfDialog::UpdatePreview() {
    show_preview(GetPageGroup(current_page_, kPreviewRead), 2);
}

void CQB_VemoImportPdfDialog::StartImport() {
    StoreValues();
    run_import(static_cast<std::uint64_t>(current_page_),
               GetAppSettings().import_flat ? kFlattenRead : 0);
}

void CQB_VemoImportPdfDialog::WorkerThreadRun(CQB_DialogWorkerThreadParams* params) {
    imported_ = ReadPage(static_cast<int>(params->user_value1) - 1,
                         static_cast<std::uint32_t>(params->user_value3));
}

void CQB_VemoImportMtcDialog::FillLists() {
    CQB_VemoImportPdfDialog::FillLists();
    SetWindowTextW(GetHwnd(), L"Import MTC");
}

std::unique_ptr<CQB_VemoObjectImporter> CQB_VemoImportMtcDialog::NewImporter() {
    return importer_of(Workspace(), CQB_VemoDialogHost::ImportReader::kMtc, L"*.mtc");
}

std::unique_ptr<CQB_VemoObject> CQB_VemoImportMtcDialog::ReadPage(int page_index, std::uint32_t) {
    // MTC pages know no read flags.
    std::unique_ptr<CQB_VemoObjectImporter> reader = NewImporter();
    return drop_empty(reader ? reader->ImportPage(Path(), page_index, 0) : nullptr);
}

// ---- Import DXF ------------------------------------------------------------------------------

namespace {

constexpr const wchar_t* kUnitNames[] = {L"Automatic", L"English (1 unit = 1 inch)",
                                         L"Metric (1 unit = 1 mm)"};
constexpr const wchar_t* kScaleNames[] = {L"10:1", L"8:1", L"4:1", L"2:1", L"1:1",
                                          L"1:2",  L"1:4", L"1:8", L"1:10"};
// The DXF unit codes the units list forces: inches, millimetres.
constexpr int kForcedUnits[] = {0, 1, 4};

bool scale_index_valid(int index) {
    return index >= 0 && index < CQB_VemoImportDxfDialog::kScaleCount;
}

}  // namespace

CQB_VemoImportDxfDialog::CQB_VemoImportDxfDialog(CQB_VemoDialogHost* workspace,
                                                 const CQB_FilePath& path)
    : ImportDialog(kResource, 0, kPreview, workspace, path) {}

CQB_VemoImportDxfDialog::~CQB_VemoImportDxfDialog() {
    close_down();
}

bool CQB_VemoImportDxfDialog::BindControls() {
    AttachControl(units_, kUnits);
    AttachControl(scaling_, kScaling);
    AttachControl(hidden_edit_, kHiddenEdit);
    AttachControl(original_size_, kOriginalSize);
    AttachControl(new_size_, kNewSize);
    bind_preview();
    return true;
}

void CQB_VemoImportDxfDialog::FillLists() {
    units_.ResetContent();
    for (const wchar_t* name : kUnitNames) {
        units_.AddString(name);
    }
    scaling_.ResetContent();
    for (const wchar_t* name : kScaleNames) {
        scaling_.AddString(name);
    }
}

void CQB_VemoImportDxfDialog::LoadValues() {
    const CQB_AppSettings& settings = GetAppSettings();
    units_index_ = std::clamp(settings.import_dxf_units, 0, 2);
    units_.SetSelection(units_index_);
    scaling_.SetSelection(scale_index_valid(settings.import_dxf_scale) ? settings.import_dxf_scale
                                                                       : 0);
    original_size_.SetText(L"");
    new_size_.SetText(L"");
    load_preview();
}

bool CQB_VemoImportDxfDialog::StoreValues() {
    CQB_AppSettings& settings = GetAppSettings();
    if (const int units = units_.GetSelection(); units >= 0) {
        settings.import_dxf_units = units;
    }
    if (const int scale = scaling_.GetSelection(); scale >= 0) {
        settings.import_dxf_scale = scale;
    }
    return true;
}

bool CQB_VemoImportDxfDialog::OnCommand(int command_id, MSG* msg) {
    switch (command_id) {
        case kUnits:
            if (tarnix::framework::command_notification(msg) == CBN_SELCHANGE) {
                const int units = units_.GetSelection();
                if (units >= 0) {
                    GetAppSettings().import_dxf_units = units;
                }
                if (units >= 0 && units != units_index_) {
                    units_index_ = units;
                    // Read even with the preview off, so the sizes follow the units.
                    UpdatePreview();
                }
            }
            return true;
        case kScaling:
            if (tarnix::framework::command_notification(msg) == CBN_SELCHANGE) {
                if (const int scale = scaling_.GetSelection(); scale >= 0) {
                    GetAppSettings().import_dxf_scale = scale;
                }
                update_size_texts();
            }
            return true;
        default:
            return ImportDialog::OnCommand(command_id, msg);
    }
}

bool CQB_VemoImportDxfDialog::OnControlNotify(std::uintptr_t, HWND control) {
    return control != nullptr && control == hidden_edit_.GetHwnd();
}

std::unique_ptr<CQB_VemoObjectImporter> CQB_VemoImportDxfDialog::NewImporter() {
    return importer_of(Workspace(), CQB_VemoDialogHost::ImportReader::kDxf, L"*.dxf");
}

std::unique_ptr<CQB_VemoObject> CQB_VemoImportDxfDialog::read(std::uint32_t flags) {
    std::unique_ptr<CQB_VemoObjectImporter> reader = NewImporter();
    if (!reader) {
        return nullptr;
    }
    if (auto* dxf = dynamic_cast<CQB_VemoObjectImporterDxf*>(reader.get());
        dxf != nullptr && units_index_ > 0) {
        dxf->SetFixedUnits(kForcedUnits[units_index_]);
    }
    return drop_empty(reader->ImportFile(Path(), flags));
}

void CQB_VemoImportDxfDialog::UpdatePreview() {
    std::unique_ptr<CQB_VemoObject> group;
    try {
        group = read(kPreviewRead);
    } catch (...) {
        // A reader fault leaves the preview as it was, like a file that reads as nothing.
        group.reset();
    }
    if (!group) {
        clear_preview();
        return;
    }
    show_preview(nullptr, 0);
    preview_group_ = std::move(group);
    show_preview(preview_group_.get(), 0);
    update_size_texts();
}

void CQB_VemoImportDxfDialog::update_size_texts() {
    if (!preview_group_) {
        original_size_.SetText(L"");
        new_size_.SetText(L"");
        return;
    }
    double w = 0;
    double h = 0;
    preview_group_->GetSize(&w, &h);
    const int scale = scaling_.GetSelection();
    const double f = scale_index_valid(scale) ? DxfImportFactor(scale) : 1.0;
    constexpr const wchar_t* kFormat = L"%.2f x %.2f \" (%.2f x %.2f mm)";
    original_size_.SetTextFormatted(kFormat, w, h, w * kMillimetresPerInch,
                                    h * kMillimetresPerInch);
    new_size_.SetTextFormatted(kFormat, w * f, h * f, w * f * kMillimetresPerInch,
                               h * f * kMillimetresPerInch);
}

void CQB_VemoImportDxfDialog::StartImport() {
    StoreValues();
    units_index_ = std::clamp(units_.GetSelection(), 0, 2);
    run_import(0, 0);
}

void CQB_VemoImportDxfDialog::WorkerThreadRun(CQB_DialogWorkerThreadParams*) {
    imported_ = read(0);
}

std::intptr_t CQB_VemoImportDxfDialog::WorkerThreadDone(CQB_DialogWorkerThreadParams* params) {
    const int scale = scaling_.GetSelection();
    if (imported_ && scale_index_valid(scale)) {
        const double f = DxfImportFactor(scale);
        if (f != 1.0) {
            double w = 0;
            double h = 0;
            imported_->GetSize(&w, &h);
            imported_->SetSize(w * f, h * f);
            imported_->MultiplyStrokeWidth(f);
        }
    }
    return ImportDialog::WorkerThreadDone(params);
}

void CQB_VemoImportDxfDialog::EndWithResult(int result) {
    clear_preview();
    preview_group_.reset();
    ImportDialog::EndWithResult(result);
}
