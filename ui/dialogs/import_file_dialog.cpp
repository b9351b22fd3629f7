// File > Import's chooser and its preview pane.
#include "ui/dialogs/import_file_dialog.h"

#include <cstdio>
#include <cwchar>
#include <iterator>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "formats/foreign/object_importer.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/text_case.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace tarnix::ui {

namespace {

struct ImportFileType {
    const wchar_t* description;
    std::vector<const wchar_t*> patterns;
};

const std::vector<ImportFileType>& import_file_types() {
    static const std::vector<ImportFileType> types = {
        {L"Scalable Vector Graphic (*.svg, *.svgz)", {L"*.svg", L"*.svgz"}},
        {L"Korrand Project (*.plyx, *.plyx2, *.plyx3, *.plyx4, *.plyx5)",
         {L"*.plyx", L"*.plyx2", L"*.plyx3", L"*.plyx4", L"*.plyx5", L"*.plyx6"}},
        {L"Adobe Illustrator (*.ai)", {L"*.ai"}},
        {L"Tajima (*.dst)", {L"*.dst"}},
        {L"DXF (*.dxf)", {L"*.dxf"}},
        {L"EPS (*.eps)", {L"*.eps"}},
        {L"Melco (*.exp)", {L"*.exp"}},
        {L"ScanNCut FCM (*.fcm)", {L"*.fcm"}},
        {L"GSD (*.gsd)", {L"*.gsd"}},
        {L"Husqvarna (*.hus)", {L"*.hus"}},
        {L"Janome (*.jef)", {L"*.jef"}},
        {L"PDF (*.pdf)", {L"*.pdf"}},
        {L"Brother (*.pec)", {L"*.pec"}},
        {L"Brother (*.pes)", {L"*.pes"}},
        {L"PLT (*.plt)", {L"*.plt"}},
        {L"PNG (*.png)", {L"*.png"}},
        {L"Janome (*.sew)", {L"*.sew"}},
        {L"Viking (*.vip)", {L"*.vip"}},
        {L"WPC (*.wpc)", {L"*.wpc"}},
        {L"Singer (*.xxx)", {L"*.xxx"}},
    };
    return types;
}

// Kinds the import command takes that the table leaves out; without them such files would be
// hidden under the first entry.
constexpr const wchar_t* kAlsoImported[] = {L"*.bmp", L"*.gif", L"*.jpg", L"*.jpeg",
                                            L"*.tif", L"*.tiff", L"*.mtc", L"*.vemo"};

}  // namespace

void AddImportFileTypes(CQB_FileTypeFilterList& list) {
    std::vector<const wchar_t*> all;
    for (const ImportFileType& type : import_file_types()) {
        all.insert(all.end(), type.patterns.begin(), type.patterns.end());
    }
    all.insert(all.end(), std::begin(kAlsoImported), std::end(kAlsoImported));
    list.AddType(L"All Readable Files", all.size(), all.data());
    for (const ImportFileType& type : import_file_types()) {
        list.AddType(type.description, type.patterns.size(), type.patterns.data());
    }
    for (const wchar_t* pattern : kAlsoImported) {
        std::wstring description;
        if (LookUpFileTypeDescription(pattern, description)) {
            list.AddTypeForPattern(pattern);
            continue;
        }
        // The spellings the file-type table does not name.
        const std::wstring kind = std::wcscmp(pattern, L"*.jpeg") == 0 ? L"JPEG" : L"TIFF";
        description = kind + L" (" + pattern + L")";
        list.AddType(description.c_str(), 1, &pattern);
    }
    const wchar_t* const any[] = {L"*.*"};
    list.AddType(L"All Files", 1, any);
}

ImportPreviewKind import_preview_kind(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'/');
    const std::size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) {
        return ImportPreviewKind::kNone;
    }
    const std::wstring ext = tarnix::platform::lower_ascii(path.substr(dot + 1));
    struct Row {
        const wchar_t* extension;
        ImportPreviewKind kind;
    };
    static constexpr Row kRows[] = {
        {L"plyx2", ImportPreviewKind::kProject}, {L"plyx3", ImportPreviewKind::kProject},
        {L"plyx4", ImportPreviewKind::kProject}, {L"plyx5", ImportPreviewKind::kProject},
        {L"tx5", ImportPreviewKind::kProject},   {L"plyx6", ImportPreviewKind::kProject},
        {L"plyx", ImportPreviewKind::kProject},  {L"svg", ImportPreviewKind::kSvg},
        {L"svgz", ImportPreviewKind::kSvg},      {L"pdf", ImportPreviewKind::kPdf},
        {L"gsd", ImportPreviewKind::kGsd},       {L"eps", ImportPreviewKind::kPostScript},
        {L"ai", ImportPreviewKind::kAi},         {L"mtc", ImportPreviewKind::kMtc},
    };
    for (const Row& row : kRows) {
        if (ext == row.extension) {
            return row.kind;
        }
    }
    return ImportPreviewKind::kNone;
}

std::wstring preview_size_text(double width, double height) {
    if (!(width > 0) || !(height > 0)) {
        return {};
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.1f x %.1f in.", width, height);
    return CQB_WString::FromUtf8(text).c_str();
}

struct PreviewReads::Shared {
    std::mutex mutex;
    std::uint64_t newest = 0;
    bool newest_ended = false;
    bool newest_taken = true;
    std::unique_ptr<CQB_VemoObject> result;
};

PreviewReads::PreviewReads() : shared_(std::make_shared<Shared>()) {}

PreviewReads::~PreviewReads() {
    WaitAll();
}

void PreviewReads::join_finished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void PreviewReads::Start(Job job, std::function<void()> ended) {
    join_finished();
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        generation = ++shared_->newest;
        shared_->newest_ended = false;
        shared_->newest_taken = false;
        shared_->result.reset();
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([shared = shared_, generation, done, job = std::move(job),
                        ended = std::move(ended)] {
        std::unique_ptr<CQB_VemoObject> read = job();
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (generation == shared->newest) {
                shared->result = std::move(read);
                shared->newest_ended = true;
            }
        }
        // A stale read is freed here, on its own worker.
        read.reset();
        if (ended) {
            ended();
        }
        done->store(true);
    });
    workers_.push_back(Worker{std::move(thread), std::move(done)});
}

void PreviewReads::Supersede() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    ++shared_->newest;
    shared_->newest_ended = false;
    shared_->newest_taken = true;
    shared_->result.reset();
}

bool PreviewReads::TakeNewest(std::unique_ptr<CQB_VemoObject>& out) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (!shared_->newest_ended || shared_->newest_taken) {
        return false;
    }
    shared_->newest_taken = true;
    out = std::move(shared_->result);
    return true;
}

bool PreviewReads::Busy() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return !shared_->newest_taken;
}

void PreviewReads::WaitAll() {
    for (Worker& worker : workers_) {
        if (worker.thread.joinable()) {
            worker.thread.join();
        }
    }
    workers_.clear();
    Supersede();
}

}  // namespace tarnix::ui

namespace {

using tarnix::ui::ImportPreviewKind;

constexpr COLORREF kPaneGrey = RGB(204, 204, 204);
// Drawing modes of the object preview.
constexpr std::int32_t kOutlineMode = 0;
constexpr std::int32_t kNormalMode = 2;
// PDF page reads for a preview leave out what only a real import needs.
constexpr std::uint32_t kPdfPreviewFlags = 2048;

bool is_checked(HWND box) {
    return box && SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

HWND make_box(HWND pane, int id, unsigned text_id, const RECT& r, bool checked) {
    CQB_WString text;
    text.LoadResource(text_id);
    HWND box = CreateWindowExW(0, L"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                               r.left, r.top, r.right - r.left, r.bottom - r.top, pane,
                               HMENU(static_cast<std::uint64_t>(id)), HINSTANCE(), nullptr);
    if (box) {
        SendMessageW(box, WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).value),
                     FALSE);
        SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return box;
}

CQB_VemoImportDialog* dialog_of(HWND pane) {
    return reinterpret_cast<CQB_VemoImportDialog*>(GetWindowLongPtrW(pane, GWLP_USERDATA));
}

}  // namespace

CQB_VemoImportDialog::CQB_VemoImportDialog(CQB_VemoDialogHost* host) : host_(host) {}

CQB_VemoImportDialog::~CQB_VemoImportDialog() {
    reads_.WaitAll();
    release_held();
}

bool CQB_VemoImportDialog::Run(std::unique_ptr<CQB_FileDialogOptions> options, HWND owner,
                               Handler handler) {
    if (!options) {
        options = std::make_unique<CQB_FileDialogOptions>();
    }
    options->flags |= kFileDialogFilters;
    options->filters.Clear();
    tarnix::ui::AddImportFileTypes(options->filters);
    options->filter_index = 0;
    SetFileBufferChars(kNameChars);
    SetHook(GetAppSettings().disable_open_preview ? nullptr : &CQB_VemoImportDialog::hook);
    return CQB_FileOpenDialog::Run(std::move(options), owner, std::move(handler));
}

UINT_PTR CQB_VemoImportDialog::hook(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        const auto* request = reinterpret_cast<const OPENFILENAMEW*>(lparam);
        auto* dialog = request ? reinterpret_cast<CQB_VemoImportDialog*>(request->lCustData)
                               : nullptr;
        if (dialog) {
            SetWindowLongPtrW(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(dialog));
            dialog->build_pane(pane);
        }
        return 1;
    }
    CQB_VemoImportDialog* dialog = dialog_of(pane);
    if (!dialog) {
        return 0;
    }
    if (message == WM_NOTIFY) {
        const auto* note = reinterpret_cast<const OFNOTIFYW*>(lparam);
        if (note && note->hdr.code == CDN_SELCHANGE && note->pszFile) {
            // At most the 512 characters the system's own pane asks for.
            dialog->selection_changed(std::wstring(note->pszFile, wcsnlen(note->pszFile, 512)));
        }
    } else if (message == WM_DESTROY) {
        dialog->close_pane();
        SetWindowLongPtrW(pane, GWLP_USERDATA, 0);
    }
    return 0;
}

LRESULT CQB_VemoImportDialog::pane_proc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
    CQB_VemoImportDialog* dialog = dialog_of(pane);
    if (dialog && message == tarnix::ui::kPaneReadEndedMessage) {
        dialog->show_read();
        return 0;
    }
    if (dialog && message == tarnix::ui::kPaneBusyMessage) {
        return dialog->reads_.Busy() ? 1 : 0;
    }
    return dialog && dialog->pane_old_proc_
               ? CallWindowProcW(dialog->pane_old_proc_, pane, message, wparam, lparam)
               : DefWindowProcW(pane, message, wparam, lparam);
}

LRESULT CQB_VemoImportDialog::box_proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    CQB_VemoImportDialog* dialog = dialog_of(GetParent(box));
    if (!dialog) {
        return DefWindowProcW(box, message, wparam, lparam);
    }
    const int id = GetDlgCtrlID(box);
    WNDPROC old = id == tarnix::ui::kPanePreviewBox ? dialog->preview_box_old_proc_
                                                    : dialog->outlines_box_old_proc_;
    // The box toggles inside its own button-up, as it gives the capture back.
    const bool clicked = message == WM_LBUTTONUP && GetCapture() == box;
    const LRESULT result = CallWindowProcW(old, box, message, wparam, lparam);
    if (clicked) {
        dialog->box_released(id);
    }
    return result;
}

void CQB_VemoImportDialog::build_pane(HWND pane) {
    pane_ = pane;
    AttachWindow(pane, true);
    SetWindowPos(pane, HWND(), 0, 0, tarnix::ui::kPaneWidth, tarnix::ui::kPaneHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pane_old_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&pane_proc)));
    const CQB_AppSettings& settings = GetAppSettings();
    constexpr int W = 0;
    preview_box_ = make_box(pane, tarnix::ui::kPanePreviewBox, kPreviewString,
                            RECT{W, 50, W + 70, 70}, settings.show_svg_preview);
    outlines_box_ = make_box(pane, tarnix::ui::kPaneOutlinesBox, kOutlinesString,
                             RECT{W + 76, 50, W + 176, 70}, settings.show_svg_preview_outlines);
    EnableWindow(outlines_box_, settings.show_svg_preview ? TRUE : FALSE);
    preview_box_old_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(preview_box_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&box_proc)));
    outlines_box_old_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(outlines_box_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&box_proc)));
    const RECT area{W, 78, W + 196, 274};
    preview_.CreateOwnWindow(pane, tarnix::ui::kPaneObjectPreview, area);
    preview_.Clear();
    image_.SetBackground(CQB_Color::FromColorRef(kPaneGrey));
    image_.Create(this, tarnix::ui::kPaneImage, area);
    image_.Clear(CQB_Color::FromColorRef(kPaneGrey));
    ShowWindow(image_.GetHwnd(), SW_HIDE);
    size_text_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, W, 282, 196,
                                 20, pane, HMENU(static_cast<std::uint64_t>(tarnix::ui::kPaneSizeText)),
                                 HINSTANCE(), nullptr);
    SendMessageW(size_text_, WM_SETFONT,
                 static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).value), FALSE);
}

void CQB_VemoImportDialog::close_pane() {
    // A read still running may post to the pane; it ends before the pane goes.
    reads_.WaitAll();
    if (size_text_) {
        DestroyWindow(size_text_);
    }
    if (preview_box_) {
        DestroyWindow(preview_box_);
    }
    if (outlines_box_) {
        DestroyWindow(outlines_box_);
    }
    size_text_ = preview_box_ = outlines_box_ = HWND();
    preview_.DetachObjects();
    release_held();
    preview_.DetachWindow();
    image_.DetachWindow();
    if (pane_ && pane_old_proc_) {
        SetWindowLongPtrW(pane_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pane_old_proc_));
    }
    pane_old_proc_ = nullptr;
    pane_ = HWND();
    AttachWindow(HWND(), true);
}

void CQB_VemoImportDialog::set_size_text(const std::wstring& text) {
    if (size_text_) {
        SetWindowTextW(size_text_, text.c_str());
    }
}

void CQB_VemoImportDialog::selection_changed(const std::wstring& selected) {
    if (selected.empty() || !pane_) {
        return;
    }
    const ImportPreviewKind kind = tarnix::ui::import_preview_kind(selected);
    if (kind == ImportPreviewKind::kNone) {
        return;
    }
    CQB_FilePath path;
    path.SetPath(selected.c_str());
    const bool preview_on = is_checked(preview_box_);
    if (kind == ImportPreviewKind::kProject) {
        // A vector read still running would land on the hidden preview.
        reads_.Supersede();
        ShowWindow(preview_.GetHwnd(), SW_HIDE);
        ShowWindow(image_.GetHwnd(), SW_SHOW);
        CQB_Image picture;
        picture.resolution_x = 72;
        picture.resolution_y = 72;
        if (preview_on && host_ && host_->ReadProjectPreview(path, picture) && picture.width > 0 &&
            picture.height > 0) {
            image_.SetImage(picture, 0);
        } else {
            image_.Clear(CQB_Color::FromColorRef(kPaneGrey));
        }
        InvalidateRect(image_.GetHwnd(), nullptr, TRUE);
        set_size_text(L"");
        return;
    }
    ShowWindow(image_.GetHwnd(), SW_HIDE);
    ShowWindow(preview_.GetHwnd(), SW_SHOW);
    if (!preview_on) {
        return;
    }
    using Reader = CQB_VemoDialogHost::ImportReader;
    Reader reader = Reader::kSvg;
    const wchar_t* pattern = L"*.svg";
    switch (kind) {
        case ImportPreviewKind::kPdf:
            reader = Reader::kPdf;
            pattern = L"*.pdf";
            break;
        case ImportPreviewKind::kGsd:
            reader = Reader::kGsd;
            pattern = L"*.gsd";
            break;
        case ImportPreviewKind::kPostScript:
        case ImportPreviewKind::kAi:
            reader = Reader::kPostScript;
            pattern = kind == ImportPreviewKind::kAi ? L"*.ai" : L"*.eps";
            break;
        case ImportPreviewKind::kMtc:
            reader = Reader::kMtc;
            pattern = L"*.mtc";
            break;
        default:
            break;
    }
    std::shared_ptr<CQB_VemoObjectImporter> importer;
    if (host_) {
        importer = host_->MakeImporter(reader, CQB_WString(pattern));
    }
    std::shared_ptr<CQB_VemoObjectImporter> pdf;
    if (kind == ImportPreviewKind::kAi && host_) {
        pdf = host_->MakeImporter(Reader::kPdf, CQB_WString(L"*.pdf"));
    }
    if (!importer && !pdf) {
        // A kind without a reader previews nothing, as an unknown extension does.
        return;
    }
    HWND target = pane_;
    reads_.Start(
        [importer, pdf, path, kind]() -> std::unique_ptr<CQB_VemoObject> {
            std::unique_ptr<CQB_VemoObject> group;
            switch (kind) {
                case ImportPreviewKind::kPdf:
                    group = importer->ImportPage(path, 0, kPdfPreviewFlags);
                    break;
                case ImportPreviewKind::kMtc:
                    group = importer->ImportPage(path, 0, 0);
                    break;
                case ImportPreviewKind::kAi:
                    if (importer) {
                        group = importer->ImportFile(path, 0);
                    }
                    if (!group && pdf) {
                        group = pdf->ImportPage(path, 0, 0);
                    }
                    break;
                default:
                    group = importer->ImportFile(path, 0);
                    break;
            }
            return group;
        },
        [target] { PostMessageW(target, tarnix::ui::kPaneReadEndedMessage, 0, 0); });
}

void CQB_VemoImportDialog::show_read() {
    std::unique_ptr<CQB_VemoObject> group;
    if (!reads_.TakeNewest(group)) {
        return;
    }
    if (!group) {
        // The previous picture stays; only its size goes.
        set_size_text(L"");
        return;
    }
    preview_.DetachObjects();
    release_held();
    double width = 0;
    double height = 0;
    group->GetSize(&width, &height);
    held_.push_back(std::move(group));
    show_held();
    set_size_text(tarnix::ui::preview_size_text(width, height));
}

void CQB_VemoImportDialog::show_held() {
    shown_.clear();
    for (const auto& group : held_) {
        shown_.push_back(group.get());
    }
    if (shown_.empty()) {
        return;
    }
    preview_.SetObjects(&shown_, is_checked(outlines_box_) ? kOutlineMode : kNormalMode);
    InvalidateRect(preview_.GetHwnd(), nullptr, FALSE);
}

void CQB_VemoImportDialog::release_held() {
    shown_.clear();
    held_.clear();
}

void CQB_VemoImportDialog::box_released(int id) {
    CQB_AppSettings& settings = GetAppSettings();
    if (id == tarnix::ui::kPanePreviewBox) {
        const bool on = is_checked(preview_box_);
        settings.show_svg_preview = on;
        EnableWindow(outlines_box_, on ? TRUE : FALSE);
        if (!on) {
            reads_.Supersede();
            preview_.Clear();
            set_size_text(L"");
        }
    } else if (id == tarnix::ui::kPaneOutlinesBox) {
        settings.show_svg_preview_outlines = is_checked(outlines_box_);
        show_held();
    }
}
