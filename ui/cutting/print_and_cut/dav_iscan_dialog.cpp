// DAV i-Scan: the photograph chosen and bounded, its analysis on the dialog's worker, and the
// result shown, removed or installed as the page's scan result.
#include "ui/cutting/print_and_cut/dav_iscan_dialog.h"

#include <utility>

#include "core/settings/app_settings.h"
#include "core/text/color.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/progress_window.h"
#include "imaging/import/media_importer_registry.h"
#include "platform/win/win_defs.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace tarnix::ui {

IScanPhotoRead read_iscan_photo(const CQB_MediaImporterRegistry* registry, const CQB_FilePath& path,
                                CQB_Image& photo) {
    std::unique_ptr<CQB_MediaImporter> importer = registry ? registry->LoadFile(path) : nullptr;
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (!importer || !importer->ReadPictureSize(path, width, height)) {
        return IScanPhotoRead::kUnreadable;
    }
    if (width > kIScanMaxPhotoSide || height > kIScanMaxPhotoSide ||
        width * height > kIScanMaxPhotoPixels) {
        return IScanPhotoRead::kTooLarge;
    }
    if (!importer->Load(path) || !importer->CopyToImage(0, photo, nullptr, 32)) {
        return IScanPhotoRead::kUnreadable;
    }
    return IScanPhotoRead::kRead;
}

}  // namespace tarnix::ui

void CQB_VemoDavIScanDialog::WorkerRecord::Reset() {
    CQB_DialogWorkerThreadParams::Reset();
    made = nullptr;
    failed = false;
}

CQB_VemoDavIScanDialog::CQB_VemoDavIScanDialog(CQB_VemoDialogHost* workspace, Analysis analysis)
    : workspace_(workspace), analysis_(std::move(analysis)) {}

CQB_VemoDavIScanDialog::~CQB_VemoDavIScanDialog() {
    // The worker is done before anything it might read goes.
    worker_.Reset();
    preview_.DetachObjects();
}

CQB_VemoPage* CQB_VemoDavIScanDialog::current_page() const {
    return workspace_ ? tarnix::ui::current_page(*workspace_) : nullptr;
}

bool CQB_VemoDavIScanDialog::BindControls() {
    const HWND hwnd = GetHwnd();
    bool bound = true;
    struct Item {
        CQB_Control& control;
        int id;
    };
    const Item items[] = {
        {preview_, kPreview}, {image_, kImage}, {file_label_, kFileLabel}, {choose_, kChooseImage},
        {remove_, kRemove},   {ok_, IDOK},      {cancel_, IDCANCEL},
    };
    for (const Item& item : items) {
        bound = item.control.AttachToDialogItem(item.id, hwnd, kDialogNumber) && bound;
    }
    return bound;
}

bool CQB_VemoDavIScanDialog::InitControls() {
    // White, as the preview beside it, until a photo is chosen.
    CQB_Color paper;
    paper.SetRgb(1, 1, 1);
    image_.SetBackground(paper);
    image_.Clear(paper);
    return file_label_.SetTextFormatted(L"");
}

void CQB_VemoDavIScanDialog::LoadValues() {
    CQB_VemoPage* page = current_page();
    CQB_VemoObjectGroup* result = page ? page->GetScanResult() : nullptr;
    if (result) {
        show(result);
    }
    remove_.Enable(result != nullptr);
}

bool CQB_VemoDavIScanDialog::OnInitDialog() {
    BindControls();
    InitControls();
    LoadValues();
    return true;
}

void CQB_VemoDavIScanDialog::show(CQB_VemoObjectGroup* result) {
    preview_.DetachObjects();
    shown_.assign(1, result);
    preview_.SetObjects(&shown_, kPreviewMode);
}

void CQB_VemoDavIScanDialog::clear_preview() {
    preview_.DetachObjects();
    shown_.clear();
    preview_.Clear();
}

void CQB_VemoDavIScanDialog::show_error(unsigned text, const std::wstring& argument) {
    std::wstring message = CQB_WString(text).ToStdWString();
    if (const std::size_t at = message.find(L"%ls"); at != std::wstring::npos) {
        message.replace(at, 3, argument);
    }
    last_error_ = message;
    ShowErrorBox(GetHwnd(), CQB_WString(kErrorCaption).c_str(), L"%ls", message.c_str());
}

void CQB_VemoDavIScanDialog::note_page_changed(CQB_VemoPage& page) {
    CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    if (!document) {
        return;
    }
    document->GetUndoManager().GetAutosave().NotePageChanged(page.id);
    MarkDocumentChanged(document);
}

void CQB_VemoDavIScanDialog::OnChooseImage() {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogFilters | kFileDialogTitle;
    options->filters.AddImageTypes({L"*.bmp", L"*.gif", L"*.jpg", L"*.png"});
    options->title = CQB_WString(kChooserTitle);
    CQB_FileOpenDialog chooser;
    CQB_FilePath chosen;
    chooser.Run(std::move(options), GetHwnd(), [&chosen](CQB_FileDialog* done) {
        const CQB_FileDialogResult* result = done != nullptr ? done->Result() : nullptr;
        if (result != nullptr && result->success && !result->first_path.IsEmpty()) {
            chosen = result->first_path;
        }
    });
    if (!chosen.IsEmpty()) {
        photo_path_ = chosen;
        LoadPhoto(chosen);
    }
}

bool CQB_VemoDavIScanDialog::LoadPhoto(const CQB_FilePath& path) {
    const std::wstring name = path.GetFileName();
    auto photo = std::make_unique<CQB_Image>();
    switch (tarnix::ui::read_iscan_photo(workspace_ ? workspace_->GetMediaImporters() : nullptr,
                                         path, *photo)) {
        case tarnix::ui::IScanPhotoRead::kRead:
            break;
        case tarnix::ui::IScanPhotoRead::kTooLarge:
            show_error(kTooLargeText);
            return false;
        case tarnix::ui::IScanPhotoRead::kUnreadable:
            show_error(kUnreadableText, name);
            return false;
    }
    photo_ = std::move(photo);
    file_label_.SetTextFormatted(L"%ls", name.c_str());
    image_.SetImage(*photo_, 0);

    worker_.Reset();
    worker_.dialog = this;
    worker_.progress = CQB_ProgressHUD::Over(GetHwnd());
    RunWorkerThread(&worker_);
    return true;
}

void CQB_VemoDavIScanDialog::WorkerThreadRun(CQB_DialogWorkerThreadParams*) {
    worker_.made = analysis_ ? analysis_(*photo_) : IScanGroupMaker{};
    worker_.failed = !worker_.made;
}

std::intptr_t CQB_VemoDavIScanDialog::WorkerThreadDone(CQB_DialogWorkerThreadParams*) {
    std::unique_ptr<CQB_VemoObjectGroup> result;
    if (!worker_.threw && !worker_.failed && worker_.made) {
        result = worker_.made();
    }
    // The analysis record goes with its maker.
    worker_.made = nullptr;
    if (!result) {
        show_error(kNoMarksText);
        return 0;
    }
    clear_preview();
    fresh_ = std::move(result);
    show(fresh_.get());
    remove_.Enable(true);
    return 1;
}

void CQB_VemoDavIScanDialog::OnRemove() {
    CQB_VemoPage* page = current_page();
    if (!page || !page->GetScanResult()) {
        return;
    }
    if (!shown_.empty() && shown_.front() == page->GetScanResult()) {
        clear_preview();
    }
    page->SetScanResult(nullptr);
    note_page_changed(*page);
    // The page has nothing left to remove; a new result shown stays for OK.
    remove_.Enable(false);
    workspace_->RedrawCanvas(1);
}

void CQB_VemoDavIScanDialog::OnOk() {
    CQB_VemoPage* page = current_page();
    if (page && !shown_.empty()) {
        CQB_VemoObject* taken = shown_.front();
        clear_preview();
        if (taken != page->GetScanResult() && taken == fresh_.get()) {
            page->SetScanResult(std::move(fresh_));
            note_page_changed(*page);
        }
        GetAppSettings().doc_show_reg_marks = true;
        workspace_->RedrawCanvas(1);
    }
    EndWith(IDOK);
}

void CQB_VemoDavIScanDialog::OnCancel() {
    EndWith(IDCANCEL);
}

void CQB_VemoDavIScanDialog::EndWith(int code) {
    if (ended_) {
        return;
    }
    ended_ = true;
    EndDialog(code);
}

bool CQB_VemoDavIScanDialog::OnClose() {
    OnCancel();
    return true;
}

bool CQB_VemoDavIScanDialog::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            OnOk();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        case kChooseImage:
            OnChooseImage();
            return true;
        case kRemove:
            OnRemove();
            return true;
        default:
            return false;
    }
}
