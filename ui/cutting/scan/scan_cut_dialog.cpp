// Scan and cut: the source picture, its four corners, the sheet size, the straightening and the
// picture placed with the page's registration in one step.
#include "ui/cutting/scan/scan_cut_dialog.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "core/files/program_folders.h"
#include "core/settings/app_settings.h"
#include "core/settings/startup.h"
#include "core/text/color.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/fills/image_object.h"
#include "document/fills/picture_services.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/message_box.h"
#include "imaging/codecs/jpeg_codec.h"
#include "imaging/scan/rectify.h"
#include "imaging/scan/scanner.h"
#include "platform/win/dialog.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"
#include "ui/cutting/controller/controller_dialog.h"
#include "ui/host/cut_host.h"
#include "ui/host/dialog_host.h"
#include "ui/host/edit_step.h"

using namespace ::win;

namespace tarnix::ui {

const ScanCutSheet kScanCutSheets[kScanCutSheetCount] = {
    {L"8.5\" x 11\"", 8.5, 11},
    {L"12\" x 12\"", 12, 12},
    {L"12\" x 24\"", 12, 24},
    {L"A3", 297 / 25.4, 420 / 25.4},
    {L"A4", 210 / 25.4, 297 / 25.4},
};

ScanCutQuad scan_cut_initial_points(int width, int height) {
    const double w = width;
    const double h = height;
    const double d = std::floor(std::min(w, h) * 0.25);
    return {CQB_Point<double>{d, d}, CQB_Point<double>{w - d, d}, CQB_Point<double>{d, h - d},
            CQB_Point<double>{w - d, h - d}};
}

bool scan_cut_rectified_size(double width_inches, double height_inches, int* width, int* height,
                             std::wstring* message) {
    constexpr double kPerInch = 72;
    constexpr long long kMaxBytes = 512LL << 20;
    const double w = std::round(width_inches * kPerInch);
    const double h = std::round(height_inches * kPerInch);
    const bool fits = std::isfinite(w) && std::isfinite(h) && w >= 1 && h >= 1 &&
                      w <= kMaxRectifiedSide && h <= kMaxRectifiedSide &&
                      static_cast<long long>(w) * static_cast<long long>(h) * 4 <= kMaxBytes;
    if (!fits) {
        if (message) {
            *message = L"The sheet is too large to straighten: the picture may be at most 32767 "
                       L"pixels a side and 512 MB (72 pixels an inch).";
        }
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

void scan_cut_set_registration(CQB_VemoPage& page, const ScanCutQuad* marks,
                               double width_inches, double height_inches) {
    constexpr double kPerInch = 72;
    ScanCutQuad at;
    if (marks) {
        for (int i = 0; i < 4; ++i) {
            at[i] = {(*marks)[i].x / kPerInch, (*marks)[i].y / kPerInch};
        }
    } else {
        at = {CQB_Point<double>{0, 0}, CQB_Point<double>{width_inches, 0},
              CQB_Point<double>{0, height_inches}, CQB_Point<double>{width_inches, height_inches}};
    }
    page.regmark_kind = 2;
    // The page keeps its points as top-left, top-right, bottom-left, bottom-right.
    for (int i = 0; i < 4; ++i) {
        page.four_point_marks[2 * i] = at[i].x;
        page.four_point_marks[2 * i + 1] = at[i].y;
    }
    // And its rectangle as left, right, top, bottom.
    page.rect_margins[0] = std::min(at[0].x, at[2].x);
    page.rect_margins[1] = std::max(at[1].x, at[3].x);
    page.rect_margins[2] = std::min(at[0].y, at[1].y);
    page.rect_margins[3] = std::max(at[2].y, at[3].y);
}

std::string scan_cut_private_file(const std::string& folder, const char* stem) {
    static constexpr char kSuffix[] = "_XXXXXX.jpg";
    static constexpr int kSuffixLength = 4;
    if (folder.empty()) {
        return {};
    }
    std::string name = folder;
    if (name.back() != '/') {
        name += '/';
    }
    name += stem;
    name += kSuffix;
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkstemps(buffer.data(), kSuffixLength);
    if (fd < 0) {
        return {};
    }
    ::close(fd);
    return std::string(buffer.data());
}

}  // namespace tarnix::ui

namespace {

constexpr const wchar_t* kScanCutErrorCaption = L"Zido2Zed";
constexpr int kScanCutDecimals = 3;

std::string scan_cut_temp_folder() {
    EnsureProgramTempFolder();
    CQB_FilePath folder;
    folder.SetInTempFolder(L"", true);
    return folder.GetPathUtf8();
}

}  // namespace

CQB_VemoScanCutDialog::CQB_VemoScanCutDialog(CQB_VemoDialogHost* workspace,
                                             CQB_VemoCutHost* cut_host,
                                             CQB_VemoSelectionList* selection)
    : workspace_(workspace),
      selection_(selection),
      preview_(cut_host, this),
      zoom_(cut_host, this) {
    if (workspace_) {
        workspace_->EndToolEdit();
    }
}

CQB_VemoScanCutDialog::~CQB_VemoScanCutDialog() {
    if (scanner_) {
        scanner_->Close();
    }
    remove_straightened();
    remove_scanned();
}

namespace {

void remove_scan_cut_file(CQB_FilePath& file) {
    const std::string path = file.GetPathUtf8();
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        file.SetPath(L"");
    }
}

// The scanner's page as 24-bit pixels, the depth the JPEG writer takes; grey pages are widened.
const std::uint8_t* scan_cut_rgb_pixels(const CQB_Image& image, std::vector<std::uint8_t>& wide) {
    const std::size_t count = std::size_t(image.width) * image.height;
    if (image.bits_per_pixel == 24 && image.byte_size >= count * 3) {
        return image.pixels.get();
    }
    if (image.bits_per_pixel != 8 || image.byte_size < count) {
        return nullptr;
    }
    wide.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        wide[3 * i] = wide[3 * i + 1] = wide[3 * i + 2] = image.pixels[i];
    }
    return wide.data();
}

}  // namespace

void CQB_VemoScanCutDialog::remove_straightened() {
    remove_scan_cut_file(straightened_);
}

void CQB_VemoScanCutDialog::remove_scanned() {
    remove_scan_cut_file(scanned_);
}

const std::string& CQB_VemoScanCutDialog::temp_folder() {
    if (temp_folder_.empty()) {
        temp_folder_ = scan_cut_temp_folder();
    }
    return temp_folder_;
}

bool CQB_VemoScanCutDialog::BindControls() {
    const HWND hwnd = GetHwnd();
    bool bound = true;
    struct Item {
        CQB_Control& control;
        int id;
    };
    const Item items[] = {
        {preview_, kPreview},
        {zoom_, kZoomPreview},
        {vertical_, kVerticalBar},
        {horizontal_, kHorizontalBar},
        {hints_, kHintArea},
        {sheet_, kSheetSize},
        {width_, kWidth},
        {height_, kHeight},
        {use_marks_, kUseMarks},
        {ok_, IDOK},
        {previous_, kPrevious},
        {load_, kLoadImage},
        {scan_, kScan},
        {zoom_in_, kZoomIn},
        {zoom_out_, kZoomOut},
        {zoom_fit_, kZoomFit},
        {status_, kStatus},
        {shift_hint_, kShiftHint},
        {actual_size_, kActualSize},
        {legend_group_, kLegendGroup},
        {width_label_, kWidthLabel},
        {height_label_, kHeightLabel},
    };
    for (const Item& item : items) {
        bound = item.control.AttachToDialogItem(item.id, hwnd, kDialogNumber) && bound;
    }
    for (int i = 0; i < 4; ++i) {
        bound = legend_labels_[i].AttachToDialogItem(kLegendLabels[i], hwnd, kDialogNumber) && bound;
        bound = swatches_[i].AttachToDialogItem(kSwatches[i], hwnd, kDialogNumber) && bound;
    }
    zoom_.Show(true);
    // The resource hides it; with SANE there is a scanner to reach.
    scan_.Show(true);
    return bound;
}

bool CQB_VemoScanCutDialog::FillLists() {
    MakeHintFolder(hint_folder_, L"hpgl", L"ScanCut");
    status_.SetTextFormatted(L"");
    for (const tarnix::ui::ScanCutSheet& sheet : tarnix::ui::kScanCutSheets) {
        sheet_.AddString(sheet.text);
    }
    sheet_.AddStringFromResource(kCustomString);
    zoom_in_.SetIcon(839);
    zoom_out_.SetIcon(838);
    zoom_fit_.SetIcon(837);
    for (CQB_ControlEditBoxMeasure* box : {&width_, &height_}) {
        box->SetInputFilter(CQB_ControlEditBox::kFilterUnsignedDecimal);
        box->SetNavigation(0x1000, this, [] {});
    }
    // Top-left red, top-right green, bottom-left magenta, bottom-right blue.
    const double colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {1, 0, 1}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        CQB_Color colour;
        colour.SetRgb(colours[i][0], colours[i][1], colours[i][2]);
        swatches_[i].Clear(colour);
    }
    return true;
}

bool CQB_VemoScanCutDialog::OnInitDialog() {
    BindControls();
    FillLists();
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    opened_width_ = client.right - client.left;
    opened_height_ = client.bottom - client.top;
    anchors_.Add(&load_, false, true, false, false);
    anchors_.Add(&status_, false, true, false, false);
    for (CQB_Control* c : std::initializer_list<CQB_Control*>{&ok_, &previous_}) {
        anchors_.Add(c, true, true, false, false);
    }
    for (CQB_Control* c : std::initializer_list<CQB_Control*>{
             &zoom_in_, &zoom_out_, &zoom_fit_, &zoom_, &actual_size_, &shift_hint_, &sheet_,
             &width_label_, &height_label_, &width_, &height_, &legend_group_, &use_marks_}) {
        anchors_.Add(c, true, false, false, false);
    }
    for (int i = 0; i < 4; ++i) {
        anchors_.Add(&legend_labels_[i], true, false, false, false);
        anchors_.Add(&swatches_[i], true, false, false, false);
    }
    anchors_.Add(&preview_, false, false, true, true);
    anchors_.Add(&vertical_, true, false, false, true);
    anchors_.Add(&horizontal_, false, true, true, false);
    LoadValues();
    return true;
}

void CQB_VemoScanCutDialog::SetUnit(int document_unit) {
    int unit = CQB_ControlEditBoxMeasure::kInch;
    switch (document_unit) {
        case CQB_VemoDocument::kInches:
            factor_ = 1.0;
            break;
        case CQB_VemoDocument::kMillimetres:
            factor_ = 25.4;
            unit = CQB_ControlEditBoxMeasure::kMillimetre;
            break;
        case CQB_VemoDocument::kCentimetres:
            factor_ = 2.54;
            unit = CQB_ControlEditBoxMeasure::kCentimetre;
            break;
        default:
            break;
    }
    writing_ = true;
    width_.SetUnit(unit, false);
    height_.SetUnit(unit, false);
    writing_ = false;
}

void CQB_VemoScanCutDialog::show_sheet_size(double width_inches, double height_inches) {
    writing_ = true;
    width_.SetDouble(width_inches * factor_, 0, kScanCutDecimals);
    height_.SetDouble(height_inches * factor_, 0, kScanCutDecimals);
    writing_ = false;
}

void CQB_VemoScanCutDialog::LoadValues() {
    const CQB_VemoDocument* document = workspace_ ? workspace_->GetCurrentDocument() : nullptr;
    SetUnit(document ? document->units : CQB_VemoDocument::kInches);
    sheet_.SetSelection(kCustomSheet);
    use_marks_.SetCheck(true);
    if (document) {
        double w = CQB_VemoDocument::ThousandthsToUnits(document->mat_width);
        double h = CQB_VemoDocument::ThousandthsToUnits(document->mat_height);
        // Orientation 1 is the turned (landscape) sheet.
        if (document->orientation == CQB_VemoDocument::kVertical) {
            std::swap(w, h);
        }
        sheet_width_ = w;
        sheet_height_ = h;
        show_sheet_size(w, h);
    }
    if (step_ == 0) {
        ShowIntroStep();
    } else {
        ShowMarksStep();
    }
}

bool CQB_VemoScanCutDialog::StoreValues() {
    double shown = 0;
    if (width_.GetDouble(&shown)) {
        const double inches = shown / factor_;
        if (!std::isfinite(inches) || inches <= 0) {
            return false;
        }
        sheet_width_ = inches;
    }
    if (!height_.GetDouble(&shown)) {
        return true;
    }
    const double inches = shown / factor_;
    if (!std::isfinite(inches) || inches <= 0) {
        return false;
    }
    sheet_height_ = inches;
    return true;
}

void CQB_VemoScanCutDialog::ShowHintPage(const wchar_t* name) {
    CQB_FilePath page;
    // Without the page installed the pane stays empty.
    if (FindLocalizedHintPage(GetAppSettings(), name, hint_folder_, page)) {
        hints_.NavigateToFile(page.GetPath().c_str());
    }
}

void CQB_VemoScanCutDialog::set_ok_text() {
    const bool next = step_ == 0 && use_marks_.GetCheck();
    ok_.SetTextFromResource(next ? kNextString : kOkString);
}

void CQB_VemoScanCutDialog::ShowIntroStep() {
    ShowHintPage(L"intro");
    previous_.Enable(false);
    ok_.Enable(LoadPreviewImage(source_));
    width_.Enable(true);
    height_.Enable(true);
    set_ok_text();
}

void CQB_VemoScanCutDialog::ShowMarksStep() {
    ShowHintPage(L"marks");
    LoadPreviewImage(straightened_);
    width_.Enable(false);
    height_.Enable(false);
    previous_.Enable(true);
    ok_.SetTextFromResource(kOkString);
}

bool CQB_VemoScanCutDialog::LoadPreviewImage(const CQB_FilePath& path) {
    tarnix::document::PictureFiles* files = tarnix::document::picture_files();
    auto loaded = std::make_unique<CQB_Image>();
    const bool read = !path.IsEmpty() && path.Exists() && files != nullptr &&
                      files->LoadFrame(path, *loaded, nullptr) && loaded->width > 0 &&
                      loaded->height > 0;
    if (!read) {
        preview_.SetImage(nullptr);
        image_.reset();
        return false;
    }
    points_[step_ == 0 ? 0 : 1] = tarnix::ui::scan_cut_initial_points(
        static_cast<int>(loaded->width), static_cast<int>(loaded->height));
    image_ = std::move(loaded);
    preview_.SetImage(image_.get());
    preview_.SetZoom(CQB_VemoControlScanCutPreview::kFitWhole, 0);
    return true;
}

void CQB_VemoScanCutDialog::show_error(const std::wstring& text) {
    last_error_ = text;
    ShowErrorBox(GetHwnd(), kScanCutErrorCaption, L"%ls", text.c_str());
}

bool CQB_VemoScanCutDialog::RectifyImage() {
    if (source_.IsEmpty() || !source_.Exists() || !image_ || !StoreValues()) {
        return false;
    }
    int width = 0;
    int height = 0;
    std::wstring message;
    if (!tarnix::ui::scan_cut_rectified_size(sheet_width_, sheet_height_, &width, &height,
                                             &message)) {
        show_error(message);
        return false;
    }
    // A fresh name each time: a failed straightening never leaves an older picture to place.
    remove_straightened();
    const std::string file = tarnix::ui::scan_cut_private_file(temp_folder(), "scancut");
    if (file.empty()) {
        show_error(L"The straightened picture could not be written to the temporary folder.");
        return false;
    }
    straightened_.SetPath(CQB_WString::FromUtf8(file.c_str()).ToStdWString());
    CQB_ScanRectifyParams params;
    for (int i = 0; i < 4; ++i) {
        params.corners[i][0] = points_[0][i].x;
        params.corners[i][1] = points_[0][i].y;
    }
    params.mat_width = sheet_width_;
    params.mat_height = sheet_height_;
    params.output_path = std::make_unique<CQB_FilePath>(straightened_);
    bool done = false;
    std::string reason;
    try {
        done = WarpImageToRectangle(*image_, params, nullptr, &reason);
    } catch (const std::exception& e) {
        reason = e.what();
        done = false;
    }
    if (!done) {
        remove_straightened();
        show_error(L"The picture could not be straightened: " +
                   CQB_WString::FromUtf8(reason.c_str()).ToStdWString());
        return false;
    }
    return true;
}

bool CQB_VemoScanCutDialog::place_straightened() {
    if (workspace_ == nullptr || straightened_.IsEmpty()) {
        return false;
    }
    CQB_VemoPage* page = tarnix::ui::current_page(*workspace_);
    if (page == nullptr) {
        return false;
    }
    auto picture = std::make_unique<CQB_VemoObjectImage>();
    if (!picture->LoadFromFile(straightened_, nullptr)) {
        return false;
    }
    const tarnix::ui::ScanCutQuad* marks = use_marks_.GetCheck() ? &points_[1] : nullptr;
    bool added = false;
    // The picture and the registration are one step, so Undo takes both back.
    tarnix::ui::record_edit_step(
        *workspace_, CQB_WString(kAddShapeString), CQB_UndoAction_Vemo::kSnapshotMode,
        [&](CQB_UndoAction_Vemo& action) {
            if (!page->AddObject(picture.get(), 0, &action)) {
                return;
            }
            CQB_VemoObject* placed = picture.release();
            page->selection.SelectExclusive(placed);
            tarnix::ui::scan_cut_set_registration(*page, marks, sheet_width_, sheet_height_);
            added = true;
        },
        2);
    if (added) {
        workspace_->OnSelectionChanged(&page->selection, 0);
        workspace_->RefreshProperties();
    }
    return added;
}

void CQB_VemoScanCutDialog::Finish() {
    if (step_ == 0) {
        if (!RectifyImage()) {
            return;
        }
        if (use_marks_.GetCheck()) {
            step_ = 1;
            ShowMarksStep();
            return;
        }
    }
    if (!StoreValues() || !place_straightened()) {
        return;
    }
    EndWithResult(IDOK);
}

void CQB_VemoScanCutDialog::EndWithResult(int result) {
    if (ended_) {
        return;
    }
    ended_ = true;
    EndDialog(result);
}

bool CQB_VemoScanCutDialog::OnClose() {
    EndWithResult(IDCANCEL);
    return true;
}

void CQB_VemoScanCutDialog::OnPageSizeChanged() {
    const int index = sheet_.GetSelection();
    if (index >= 0 && index < kCustomSheet) {
        const tarnix::ui::ScanCutSheet& sheet = tarnix::ui::kScanCutSheets[index];
        show_sheet_size(sheet.width, sheet.height);
        width_.Enable(false);
        height_.Enable(false);
    } else {
        width_.Enable(true);
        height_.Enable(true);
    }
}

void CQB_VemoScanCutDialog::ChooseImageFile() {
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogFilters | kFileDialogTitle;
    options->filters.AddImageTypes({L"*.bmp", L"*.gif", L"*.jpg", L"*.png"});
    options->title = CQB_WString(kChooserTitle);
    CQB_FileOpenDialog chooser;
    chooser.Run(std::move(options), GetHwnd(), [this](CQB_FileDialog* done) {
        const CQB_FileDialogResult* result = done != nullptr ? done->Result() : nullptr;
        if (result != nullptr && result->success && !result->first_path.IsEmpty()) {
            OnImageFileChosen(result->first_path);
        }
    });
}

void CQB_VemoScanCutDialog::OnImageFileChosen(const CQB_FilePath& path) {
    const bool loaded = LoadPreviewImage(path);
    source_ = path;
    ok_.Enable(loaded);
}

void CQB_VemoScanCutDialog::Scan() {
    if (!scanner_) {
        auto scanner = std::make_unique<CQB_ScannerTwain>();
        if (!scanner->Open()) {
            status_.SetTextFormatted(L"%ls",
                                     CQB_WString::FromUtf8(scanner->GetError().c_str()).c_str());
            return;
        }
        scanner_ = std::move(scanner);
    }
    if (!scanner_->SelectSource()) {
        return;
    }
    struct Page {
        std::unique_ptr<CQB_Image> image;
        double resolution = 0;
    } page;
    scanner_->owner_data = &page;
    scanner_->image_callback = [](std::unique_ptr<CQB_Image> image, const CQB_ScanImageInfo& info,
                                  void* owner) {
        auto* kept = static_cast<Page*>(owner);
        kept->image = std::move(image);
        kept->resolution = info.resolution;
    };
    // A colour page of the device's whole bed at 75 dpi: the straightened picture has 72 pixels
    // an inch, so more would only be thrown away.
    CQB_ScanSettings settings;
    const bool read = scanner_->ApplySettings(settings) && scanner_->Acquire(true) && page.image;
    scanner_->image_callback = nullptr;
    scanner_->owner_data = nullptr;
    if (!read) {
        const std::string error = scanner_->GetError();
        status_.SetTextFormatted(L"%ls", error.empty()
                                             ? L"No page was scanned."
                                             : CQB_WString::FromUtf8(error.c_str()).c_str());
        return;
    }
    status_.SetTextFormatted(L"");
    OnScannedImage(*page.image, page.resolution);
}

void CQB_VemoScanCutDialog::OnScannedImage(const CQB_Image& image, double resolution) {
    // Each scan gets a fresh name, so a failed write never leaves the last page to be loaded.
    remove_scanned();
    const std::string file = tarnix::ui::scan_cut_private_file(temp_folder(), "scan");
    std::vector<std::uint8_t> wide;
    const std::uint8_t* rgb = scan_cut_rgb_pixels(image, wide);
    CQB_JpegSaveOptions jpeg;
    if (std::isfinite(resolution) && resolution >= 1 && resolution <= 9600) {
        jpeg.resolution_x = jpeg.resolution_y = static_cast<std::int32_t>(std::lround(resolution));
    }
    bool loaded = false;
    if (!file.empty()) {
        scanned_.SetPath(CQB_WString::FromUtf8(file.c_str()).ToStdWString());
        loaded = rgb != nullptr &&
                 jpeg.SaveImageAsJpegFile(image.width, image.height, 24, rgb, scanned_) &&
                 LoadPreviewImage(scanned_);
    }
    if (!loaded) {
        remove_scanned();
        show_error(L"The scanned page could not be written to the temporary folder.");
    }
    source_ = scanned_;
    ok_.Enable(loaded);
}

bool CQB_VemoScanCutDialog::OnCommand(int command_id, MSG* msg) {
    const unsigned code = msg ? HIWORD(msg->wParam) : 0;
    switch (command_id) {
        case IDOK:
            Finish();
            return true;
        case IDCANCEL:
            EndWithResult(IDCANCEL);
            return true;
        case kUseMarks:
            set_ok_text();
            return true;
        case kZoomIn:
            preview_.SetZoom(CQB_VemoControlScanCutPreview::kZoomIn, 0.1);
            return true;
        case kZoomOut:
            preview_.SetZoom(CQB_VemoControlScanCutPreview::kZoomOut, 0.1);
            return true;
        case kZoomFit:
            preview_.SetZoom(CQB_VemoControlScanCutPreview::kFitWhole, 0);
            return true;
        case kSheetSize:
            if (code == CBN_SELCHANGE) {
                OnPageSizeChanged();
            }
            return true;
        case kLoadImage:
            ChooseImageFile();
            return true;
        case kScan:
            Scan();
            return true;
        case kPrevious:
            step_ = std::max(0, step_ - 1);
            if (step_ == 0) {
                ShowIntroStep();
            }
            return true;
        default:
            return false;
    }
}

bool CQB_VemoScanCutDialog::OnControlNotify(std::uintptr_t, HWND control) {
    CQB_ControlEditBoxMeasure* box = control == width_.GetHwnd()    ? &width_
                                     : control == height_.GetHwnd() ? &height_
                                                                    : nullptr;
    if (box == nullptr) {
        return false;
    }
    double shown = 0;
    if (!writing_ && box->GetDouble(&shown)) {
        writing_ = true;
        box->SetDouble(shown, 0, kScanCutDecimals);
        writing_ = false;
    }
    return true;
}

bool CQB_VemoScanCutDialog::OnSize(unsigned width, unsigned height) {
    const int dx = std::max(0, static_cast<int>(width) - opened_width_);
    const int dy = std::max(0, static_cast<int>(height) - opened_height_);
    anchors_.Layout(dx, dy);
    preview_.Repaint();
    InvalidateRect(GetHwnd(), nullptr, true);
    return true;
}

bool CQB_VemoScanCutDialog::OnHScroll(WPARAM wparam, HWND scroll_bar) {
    if (scroll_bar != horizontal_.GetHwnd()) {
        return false;
    }
    horizontal_.HandleScrollMessage(static_cast<int>(LOWORD(wparam)), scroll_bar);
    preview_.SetScrollPosition(horizontal_.GetPos(), vertical_.GetPos());
    return true;
}

bool CQB_VemoScanCutDialog::OnVScroll(WPARAM wparam, HWND scroll_bar) {
    if (scroll_bar != vertical_.GetHwnd()) {
        return false;
    }
    vertical_.HandleScrollMessage(static_cast<int>(LOWORD(wparam)), scroll_bar);
    preview_.SetScrollPosition(horizontal_.GetPos(), vertical_.GetPos());
    return true;
}

CQB_Point<double> CQB_VemoScanCutDialog::Point(int mode, int n) const {
    if (n < 1 || n > 4) {
        return {};
    }
    return points_[mode == kMarks ? 1 : 0][n - 1];
}

void CQB_VemoScanCutDialog::SetPoint(int mode, int n, CQB_Point<double> point) {
    if (n < 1 || n > 4 || !std::isfinite(point.x) || !std::isfinite(point.y)) {
        return;
    }
    points_[mode == kMarks ? 1 : 0][n - 1] = point;
}

CQB_ControlScrollBar* CQB_VemoScanCutDialog::HorizontalScrollBar() {
    return horizontal_.GetHwnd() ? &horizontal_ : nullptr;
}

CQB_ControlScrollBar* CQB_VemoScanCutDialog::VerticalScrollBar() {
    return vertical_.GetHwnd() ? &vertical_ : nullptr;
}

CQB_VemoControlScanCutZoomPreview* CQB_VemoScanCutDialog::ZoomControl() {
    return zoom_.GetHwnd() ? &zoom_ : nullptr;
}
