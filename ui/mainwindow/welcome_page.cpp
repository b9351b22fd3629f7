// The welcome page, its overlay, the Recovered Projects window and the thumbnail grids.
#include "ui/mainwindow/welcome_page.h"

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "core/draw/image.h"
#include "core/system/debug_log.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/page/page.h"
#include "formats/project/plyx.h"
#include "framework/dialogs/message_box.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/text_case.h"
#include "platform/sys/trash.h"
#include "ui/canvas/control_mat.h"
#include "ui/cutting/controller/blade_mover.h"
#include "ui/mainwindow/recent_projects.h"
#include "ui/mainwindow/workspace_ui.h"

using namespace ::win;

namespace {

constexpr COLORREF kThumbsBackground = RGB(255, 255, 255);
constexpr COLORREF kCellFrame = RGB(200, 200, 200);
constexpr COLORREF kHoverFrame = RGB(31, 122, 140);

// The picture as a cairo surface (premultiplied), or null for a depth it cannot take.
cairo_surface_t* picture_surface(const CQB_Image& image) {
    const int w = static_cast<int>(image.width);
    const int h = static_cast<int>(image.height);
    const int depth = image.bits_per_pixel / 8;
    if (!image.pixels || w < 1 || h < 1 || (depth != 3 && depth != 4) ||
        image.byte_size < static_cast<std::size_t>(w) * h * depth) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* in = image.pixels.get();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(stride) * y);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = in + (static_cast<std::size_t>(y) * w + x) * depth;
            const std::uint32_t a = depth == 4 ? p[3] : 255;
            row[x] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Shrunk to fit the box (never enlarged), centred in it.
void draw_picture(cairo_t* cr, const CQB_Image& image, const RECT& box) {
    cairo_surface_t* surface = picture_surface(image);
    if (!surface) {
        return;
    }
    const double bw = box.right - box.left;
    const double bh = box.bottom - box.top;
    const double scale = std::min({1.0, bw / image.width, bh / image.height});
    const double dw = image.width * scale;
    const double dh = image.height * scale;
    cairo_save(cr);
    cairo_translate(cr, box.left + (bw - dw) / 2, box.top + (bh - dh) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

bool is_recovered_project(const CQB_FilePath& path) {
    return tarnix::platform::lower_case(path.GetExtension()).rfind(L"plyx", 0) == 0;
}

// To the desktop's trash; deleted outright only where there is no trash to take it.
bool remove_to_trash(const CQB_FilePath& path) {
    if (path.DeleteToRecycleBin()) {
        return true;
    }
    return tarnix::platform::home_trash_folder().empty() && path.DeleteFile();
}

}  // namespace

// ---- Thumbnails -------------------------------------------------------------------------------

CQB_VemoControlWelcomeRecentThumbs::CQB_VemoControlWelcomeRecentThumbs() {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlWelcomeRecentThumbs>(HBRUSH(), &registered);
}

CQB_VemoControlRecoveredDocsThumbs::CQB_VemoControlRecoveredDocsThumbs() {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlRecoveredDocsThumbs>(HBRUSH(), &registered);
}

CQB_VemoControlProjectThumbs::~CQB_VemoControlProjectThumbs() {
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlProjectThumbs::OnAttached() {
    bind_user_data();
    buffer_.FitWindow(hwnd_);
    render();
    return true;
}

int CQB_VemoControlProjectThumbs::Columns() const {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    return std::max(1, (w - kMargin) / kCell);
}

void CQB_VemoControlProjectThumbs::GetContentSize(int* width, int* height) const {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    const int count = static_cast<int>(files_.size());
    const int rows = (count + Columns() - 1) / Columns();
    *width = w;
    *height = count > 0 ? kMargin + rows * kCell : 0;
}

RECT CQB_VemoControlProjectThumbs::CellRect(int index) const {
    const int columns = Columns();
    const int left = kMargin + index % columns * kCell;
    const int top = kMargin + index / columns * kCell - GetScrollRow();
    return RECT{left, top, left + kPicture, top + kPicture};
}

int CQB_VemoControlProjectThumbs::IndexAt(int x, int y) const {
    const int columns = Columns();
    const int in_x = x - kMargin;
    const int in_y = y + GetScrollRow() - kMargin;
    if (in_x < 0 || in_y < 0 || in_x / kCell >= columns) {
        return -1;
    }
    const long long index = static_cast<long long>(in_y / kCell) * columns + in_x / kCell;
    return index < static_cast<long long>(files_.size()) ? static_cast<int>(index) : -1;
}

void CQB_VemoControlProjectThumbs::SetFiles(const std::vector<CQB_FilePath>& files) {
    files_.Clear();
    for (const CQB_FilePath& path : files) {
        files_.Add(path);
    }
    Reload();
}

void CQB_VemoControlProjectThumbs::read_pictures() {
    pictures_.clear();
    CQB_VemoPlyx reader;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        auto picture = std::make_unique<CQB_Image>();
        if (!reader.ReadPreviewImage(files_[i], *picture)) {
            picture.reset();
        }
        pictures_.push_back(std::move(picture));
    }
}

void CQB_VemoControlProjectThumbs::Reload() {
    read_pictures();
    hovered_ = -1;
    Refresh();
}

void CQB_VemoControlProjectThumbs::Refresh() {
    if (View()) {
        int x = 0;
        int y = 0;
        GetScrollPos(&x, &y);
        View()->UpdateScrollBars(x, y);
    } else {
        UpdateView(true);
    }
}

void CQB_VemoControlProjectThumbs::UpdateView(bool present_now) {
    render();
    if (present_now) {
        present();
    }
}

void CQB_VemoControlProjectThumbs::render() {
    if (hwnd_) {
        buffer_.FitWindow(hwnd_);
    }
    CQB_DrawContext& dc = buffer_.Context();
    if (!dc.cr) {
        return;
    }
    dc.Clear(kThumbsBackground);
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const RECT cell = CellRect(static_cast<int>(i));
        if (cell.bottom < 0 || cell.top > buffer_.LaidOutHeight()) {
            continue;
        }
        if (i < pictures_.size() && pictures_[i]) {
            draw_picture(dc.cr, *pictures_[i], cell);
        }
        dc.StrokeRect(cell, static_cast<int>(i) == hovered_ ? kHoverFrame : kCellFrame);
    }
}

void CQB_VemoControlProjectThumbs::present() {
    if (hwnd_) {
        buffer_.Present(hwnd_);
    }
}

void CQB_VemoControlProjectThumbs::OnMouseMove(int x, int y) {
    if (!active_) {
        return;
    }
    const int index = IndexAt(x, y);
    if (index == hovered_) {
        return;
    }
    hovered_ = index;
    if (on_hover_) {
        on_hover_(index >= 0 ? files_[static_cast<std::size_t>(index)].GetFileName() : L"");
    }
    UpdateView(true);
}

void CQB_VemoControlProjectThumbs::OnButtonDown(int x, int y) {
    const int index = IndexAt(x, y);
    if (!active_ || index < 0 || !on_press_) {
        return;
    }
    // The handler may close the window that owns this control: it gets its own copy.
    const CQB_FilePath path(files_[static_cast<std::size_t>(index)]);
    on_press_(path);
}

std::optional<LRESULT> CQB_VemoControlProjectThumbs::OnWindowMessage(UINT message, WPARAM,
                                                                     LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { UpdateView(true); });
            return 0;
        case WM_SIZE:
            UpdateView(true);
            break;
        case WM_MOUSEMOVE:
            OnMouseMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            return 0;
        default:
            break;
    }
    return std::nullopt;
}

// ---- Overlay ----------------------------------------------------------------------------------

CQB_VemoTransparentBgUI::~CQB_VemoTransparentBgUI() {
    image_.DetachWindow();
}

bool CQB_VemoTransparentBgUI::OnInitDialog() {
    AttachControl(image_, kImage);
    if (HWND image = image_.GetHwnd()) {
        SetWindowLongPtrW(image, GWL_STYLE, GetWindowLongPtrW(image, GWL_STYLE) | WS_CLIPSIBLINGS);
    }
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    image_.SetRect(client);
    CQB_Color black;
    black.model = CQB_Color::kModelRgb;
    black.alpha = 1.0;
    image_.SetBackground(black);
    image_.FillBackground(true);
    return true;
}

bool CQB_VemoTransparentBgUI::OnSize(unsigned width, unsigned height) {
    if (image_.GetHwnd()) {
        image_.SetRect(RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)});
        image_.LayoutToClient();
        InvalidateRect(image_.GetHwnd(), nullptr, TRUE);
    }
    return false;
}

// ---- Welcome page -----------------------------------------------------------------------------

CQB_VemoWelcomeUI::CQB_VemoWelcomeUI(CQB_VemoWorkspaceUI* workspace) : workspace_(workspace) {
    recent_.SetHoverHandler([this](const std::wstring& text) { ShowHoverText(text); });
    recent_.SetPressHandler([this](const CQB_FilePath& path) { OpenProject(path, 0); });
}

bool CQB_VemoWelcomeUI::BindControls() {
    AttachControl(recent_, kRecent);
    AttachControl(picture_, kPicture);
    AttachControl(hover_, kHoverText);
    AttachControl(new_project_, kNewProject);
    AttachControl(open_project_, kOpenProject);
    AttachControl(recovered_, kRecoveredProjects);
    return true;
}

bool CQB_VemoWelcomeUI::OnInitDialog() {
    BindControls();
    FillControls();
    return true;
}

void CQB_VemoWelcomeUI::FillControls() {
    ShowHoverText(L"");
    CQB_ImagePng picture;
    if (LoadGfxxPicture(picture, kPictureId)) {
        picture_.SetImage(picture, 0);
    }
    load_recent();
}

void CQB_VemoWelcomeUI::load_recent() {
    std::vector<CQB_FilePath> files;
    if (workspace_) {
        const CQB_VemoRecentProjects& list = workspace_->GetRecentProjectsMenu().GetList();
        for (std::size_t i = 0; i < list.ShownCount(); ++i) {
            if (const CQB_FilePath* path = list.At(i); path && !path->IsEmpty()) {
                files.push_back(*path);
            }
        }
    }
    recent_.SetFiles(files);
}

void CQB_VemoWelcomeUI::ShowHoverText(const std::wstring& text) {
    hover_.SetText(text.c_str());
    if (hover_.GetHwnd()) {
        InvalidateRect(hover_.GetHwnd(), nullptr, TRUE);
    }
}

bool CQB_VemoWelcomeUI::OpenProject(const CQB_FilePath& path, std::uint32_t) {
    return workspace_ && workspace_->OpenProjectRequest(path, 0);
}

void CQB_VemoWelcomeUI::ShowRecoveredProjects() {
    if (!workspace_) {
        return;
    }
    auto window = std::make_unique<CQB_VemoRecoveredDocsUI>(workspace_);
    window->DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoRecoveredDocsUI::kResource),
                    workspace_->GetWindowHandle(), CQB_VemoRecoveredDocsUI::kDialogNumber);
}

bool CQB_VemoWelcomeUI::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kNewProject:
        case kOpenProject:
            if (workspace_) {
                workspace_->OnCommand(
                    command_id == kNewProject ? kNewProjectCommand : kOpenProjectCommand, nullptr);
            }
            return true;
        case kRecoveredProjects:
            ShowRecoveredProjects();
            return true;
        case kClearRecent:
            if (workspace_) {
                workspace_->ClearRecentProjects();
            }
            load_recent();
            ShowHoverText(L"");
            return true;
        default:
            return false;
    }
}

// ---- Recovered Projects -----------------------------------------------------------------------

CQB_VemoRecoveredDocsUI::CQB_VemoRecoveredDocsUI(CQB_VemoWorkspaceUI* workspace)
    : workspace_(workspace) {
    thumbs_.AttachToScrollView(&view_);
    thumbs_.SetHoverHandler([this](const std::wstring& text) { ShowHoverText(text); });
    thumbs_.SetPressHandler([this](const CQB_FilePath& path) {
        EndDialog(IDOK);
        if (workspace_) {
            workspace_->OpenProjectRequest(path, CQB_VemoWorkspaceUI::kOpenCopy);
        }
    });
}

std::vector<CQB_FilePath> CQB_VemoRecoveredDocsUI::RecoveredFiles() {
    std::vector<CQB_FilePath> files;
    CQB_VemoAppFolders* folders = GetAppFolders();
    if (!folders) {
        return files;
    }
    CQB_FilePathList listed;
    folders->paths[CQB_VemoAppFolders::kRecovery].ListFolder(listed);
    SortFilePathsByName(listed, 0, listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (is_recovered_project(listed[i])) {
            files.push_back(listed[i]);
        }
    }
    return files;
}

bool CQB_VemoRecoveredDocsUI::BindControls() {
    AttachControl(bar_, kScrollBar);
    view_.SetScrollBars(nullptr, &bar_);
    bar_.PositionEvent().Subscribe([this](long) { thumbs_.UpdateView(true); });
    AttachControl(thumbs_, kThumbs);
    AttachControl(hover_, kHoverText);
    AttachControl(remove_all_, kRemoveAll);
    return true;
}

void CQB_VemoRecoveredDocsUI::FillControls() {
    ShowHoverText(L"");
    thumbs_.SetFiles(RecoveredFiles());
}

bool CQB_VemoRecoveredDocsUI::OnInitDialog() {
    BindControls();
    FillControls();
    GetClientRect(GetHwnd(), &initial_client_);
    anchors_.Add(&thumbs_, false, false, true, true);
    anchors_.Add(&remove_all_, false, true, false, false);
    anchors_.Add(&bar_, true, false, false, true);
    return true;
}

bool CQB_VemoRecoveredDocsUI::OnSize(unsigned width, unsigned height) {
    anchors_.LayoutGrown(initial_client_, width, height);
    thumbs_.Refresh();
    return false;
}

void CQB_VemoRecoveredDocsUI::ShowHoverText(const std::wstring& text) {
    hover_.SetText(text.c_str());
    if (hover_.GetHwnd()) {
        InvalidateRect(hover_.GetHwnd(), nullptr, TRUE);
    }
}

void CQB_VemoRecoveredDocsUI::remove_all() {
    CQB_FilePathList& files = thumbs_.Files();
    std::vector<CQB_FilePath> kept;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!remover(files[i])) {
            kept.push_back(files[i]);
        }
    }
    thumbs_.SetFiles(kept);
    if (kept.empty()) {
        EndDialog(IDCANCEL);
        return;
    }
    // The window stays open on the files that are left.
    ShowErrorBoxRes(GetHwnd(), kRemoveCaption, kRemoveFailed, static_cast<int>(kept.size()));
}

bool CQB_VemoRecoveredDocsUI::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case IDOK:
            // Projects open by a press on their thumbnails; Enter does nothing.
            return true;
        case IDCANCEL:
            EndDialog(IDCANCEL);
            return true;
        case kRemoveAll: {
            if (thumbs_.Files().empty()) {
                EndDialog(IDCANCEL);
                return true;
            }
            if (AskRes(GetHwnd(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDNO, kRemoveCaption,
                       kRemoveQuestion) != IDYES) {
                return true;
            }
            remove_all();
            return true;
        }
        default:
            return false;
    }
}

// The default way Remove All takes a file away.
std::function<bool(const CQB_FilePath&)> CQB_VemoRecoveredDocsUI::DefaultRemover() {
    return remove_to_trash;
}

// ---- Showing and hiding -----------------------------------------------------------------------

namespace {

// The main window's client area painted into a 24-bit bottom-up DIB section of its size, kept
// selected into a memory context until `Release`; no bitmap when the window has no area. Each
// step is named in the start-up log (when open) first.
class WindowStill {
public:
    explicit WindowStill(HWND window) {
        CQB_LogFile* log = GetStartupLog();
        memory_ = CreateCompatibleDC(nullptr);
        RECT client{};
        GetClientRect(window, &client);
        const int width = client.right - client.left;
        const int height = client.bottom - client.top;
        LogMessage(log, "bmp %d,%d", width, height);
        if (width <= 0 || height <= 0) {
            return;
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biSizeImage = static_cast<DWORD>(((width * 24 - 1) / 32 * 4 + 4) * height);
        const HDC screen = GetDC(window);
        LogMessage(log, "dib %llx", static_cast<unsigned long long>(screen.value));
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(window, screen);
        if (!bitmap_) {
            return;
        }
        LogMessage(log, "select");
        old_ = SelectObject(memory_, bitmap_);
        LogMessage(log, "capture");
        SendMessageW(window, WM_PRINT, static_cast<WPARAM>(memory_.value),
                     PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
    }
    WindowStill(const WindowStill&) = delete;
    WindowStill& operator=(const WindowStill&) = delete;
    ~WindowStill() { Release(); }

    HBITMAP Bitmap() const { return bitmap_; }
    // Deselects the picture, deletes the context and the picture.
    void Release() {
        CQB_LogFile* log = GetStartupLog();
        if (bitmap_) {
            LogMessage(log, "select");
            SelectObject(memory_, old_);
        }
        if (memory_) {
            LogMessage(log, "delete %llx", static_cast<unsigned long long>(memory_.value));
            DeleteDC(memory_);
            memory_ = HDC();
        }
        if (bitmap_) {
            LogMessage(log, "delete 2 %llx",
                       static_cast<unsigned long long>(HGDIOBJ(bitmap_).value));
            DeleteObject(bitmap_);
            bitmap_ = HBITMAP();
        }
    }

private:
    HDC memory_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

}  // namespace

bool CQB_VemoWorkspaceUI::ShowWelcomePage(bool show) {
    if (!show && !welcome_page_ && !welcome_overlay_) {
        return true;
    }
    // Each step is named in the start-up log first, so a start that stops here says where.
    auto step = [this](const char* name) { LogStartupStep(name, false); };
    const bool enable = !show;
    step("File menu");
    EnableFileMenu(enable);
    step("Edit menu");
    EnableEditMenu(enable);
    step("data");
    CQB_VemoSelectionList* selection = CurrentSelectionOf(GetCurrentDocument());
    step("page menu");
    EnablePageMenu(enable);
    step("path menu");
    EnablePathMenu(enable);
    step("text menu");
    EnableTextMenu(enable);
    step("view menu");
    EnableViewMenu(enable);
    step("cutter menu");
    EnableCutterMenu(enable);
    step("window menu");
    EnableWindowMenu(enable);
    step("object menu");
    EnableObjectMenus(enable, selection);
    step("undo menu");
    RefreshUndoRedoItems();

    const HWND main = GetWindowHandle();
    if (show) {
        if (main) {
            show_welcome_windows(main);
        }
        step("welcome done");
        return true;
    }
    const bool was_shown = welcome_page_ != nullptr;
    if (welcome_page_) {
        welcome_page_->Recent().SetActive(false);
        ShowWindow(welcome_page_->GetHwnd(), SW_HIDE);
        welcome_page_->DestroyOwnWindow();
        welcome_page_.reset();
    }
    if (welcome_overlay_) {
        ShowWindow(welcome_overlay_->GetHwnd(), SW_HIDE);
        welcome_overlay_->DestroyOwnWindow();
        welcome_overlay_.reset();
    }
    ShowWorkspaceBars(true);
    // The menus' own rules decide what the document allows.
    RefreshMenuStates();
    if (was_shown) {
        ShowFloatingWindows();
    }
    if (main) {
        BringWindowToTop(main);
    }
    if (CQB_VemoControlMatUI* canvas = GetCanvas(); canvas && canvas->GetHwnd()) {
        SetFocus(canvas->GetHwnd());
    }
    step("welcome done");
    return true;
}

void CQB_VemoWorkspaceUI::show_welcome_windows(HWND main) {
    auto step = [this](const char* name) { LogStartupStep(name, false); };
    const bool first = welcome_overlay_ == nullptr;
    // The still is taken before the bars go, so it shows the window as it last looked; showing
    // again keeps the first one.
    std::optional<WindowStill> still;
    if (first) {
        still.emplace(main);
        if (!welcome_page_) {
            ShowWorkspaceBars(false);
        }
        step("transbg");
        welcome_overlay_ = std::make_unique<CQB_VemoTransparentBgUI>(this);
        welcome_overlay_->CreateModeless(nullptr,
                                         MAKEINTRESOURCEW(CQB_VemoTransparentBgUI::kResource),
                                         main, 0);
        step("set image");
        welcome_overlay_->Image().SetDimmedBitmap(still->Bitmap());
        still->Release();
    }
    RECT client{};
    GetClientRect(main, &client);
    LogMessage(GetStartupLog(), "bounds %d,%d, %d, %d", 0, 0, client.right, client.bottom);
    step("transshow");
    ShowWindow(welcome_overlay_->GetHwnd(), SW_SHOW);
    const bool made = welcome_page_ == nullptr;
    if (made) {
        step("create welcome");
        welcome_page_ = std::make_unique<CQB_VemoWelcomeUI>(this);
        step("load");
        welcome_page_->CreateModeless(nullptr, MAKEINTRESOURCEW(CQB_VemoWelcomeUI::kResource),
                                      welcome_overlay_->GetHwnd(),
                                      CQB_VemoWelcomeUI::kDialogNumber);
    } else {
        // Shown again: the recent projects may have changed meanwhile.
        welcome_page_->FillControls();
    }
    step("show");
    ShowWindow(welcome_page_->GetHwnd(), SW_SHOW);
    LayoutWelcomePage();
    if (made) {
        step("save");
        HideFloatingWindows();
    }
    step("recover");
    // Before the window shows the count waits, so the window comes up over the shown page.
    if (recovered_documents_ > 0 && IsWindowVisible(main)) {
        step("recover show");
        recovered_documents_ = 0;
        welcome_page_->ShowRecoveredProjects();
    }
}

void CQB_VemoWorkspaceUI::ShowWelcomePageAgain() {
    if (!welcome_page_) {
        return;
    }
    ShowWelcomePage(false);
    ShowWelcomePage(true);
}

void CQB_VemoWorkspaceUI::LayoutWelcomePage() {
    const HWND main = GetWindowHandle();
    if (!welcome_overlay_ || !welcome_overlay_->GetHwnd() || !main) {
        return;
    }
    RECT client{};
    GetClientRect(main, &client);
    welcome_overlay_->SetPlacement(&client, 0);
    SetWindowPos(welcome_overlay_->GetHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (welcome_page_ && welcome_page_->GetHwnd()) {
        welcome_page_->CenterOnWindow(welcome_overlay_->GetHwnd());
        SetWindowPos(welcome_page_->GetHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}
