#include "ui/library/library_window.h"

#include <algorithm>

#include "core/draw/draw_context.h"
#include "framework/controls/control.h"
#include "framework/controls/control_class.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/sys/text_case.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr COLORREF kFrame = 0xAAAAAA;
constexpr COLORREF kLabel = 0x333333;
constexpr COLORREF kTabFace = 0xE8E8E8;
constexpr COLORREF kCurrentTab = 0xFFFFFF;
// Folder trees deeper than this come from links that loop.
constexpr int kMaxTreeDepth = 32;

}  // namespace

// ---- Folder tree ------------------------------------------------------------------------------

void CQB_VemoControlMyLibraryTree::Fill(const CQB_VemoFileEntry* root) {
    if (!hwnd_) {
        return;
    }
    DeleteChildren(TVI_ROOT);
    if (root == nullptr) {
        return;
    }
    for (CQB_VemoFileEntry* folder : root->folders) {
        if (Item item = InsertFolderItem(folder, TVI_ROOT)) {
            insert_sub_folders(folder, item, 1);
        }
    }
}

void CQB_VemoControlMyLibraryTree::insert_sub_folders(CQB_VemoFileEntry* entry, Item parent,
                                                      int depth) {
    if (depth > kMaxTreeDepth) {
        return;
    }
    for (CQB_VemoFileEntry* folder : entry->folders) {
        if (Item item = InsertFolderItem(folder, parent)) {
            insert_sub_folders(folder, item, depth + 1);
        }
    }
}

CQB_ControlTree::Item CQB_VemoControlMyLibraryTree::InsertFolderItem(CQB_VemoFileEntry* entry,
                                                                     Item parent) {
    if (entry == nullptr) {
        return Item();
    }
    const std::wstring label = tarnix::ui::library::folder_label(*entry);
    return InsertItem(parent, label.c_str(), reinterpret_cast<LPARAM>(entry), 0, 0, TVI_SORT);
}

CQB_VemoFileEntry* CQB_VemoControlMyLibraryTree::GetItemEntry(Item item) const {
    return item ? reinterpret_cast<CQB_VemoFileEntry*>(GetItemData(item)) : nullptr;
}

CQB_ControlTree::Item CQB_VemoControlMyLibraryTree::FindItemByEntry(
    const CQB_VemoFileEntry* entry, Item start) const {
    for (Item child = GetChild(start); child; child = GetNextSibling(child)) {
        if (GetItemEntry(child) == entry) {
            return child;
        }
        if (Item found = FindItemByEntry(entry, child)) {
            return found;
        }
    }
    return Item();
}

void CQB_VemoControlMyLibraryTree::RefreshLabel(const CQB_VemoFileEntry* entry) {
    const Item item = entry != nullptr ? FindItemByEntry(entry, TVI_ROOT) : Item();
    if (!item) {
        return;
    }
    std::wstring label = tarnix::ui::library::folder_label(*entry);
    TVITEMW record;
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = label.data();
    SendMessageW(hwnd_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&record));
}

bool CQB_VemoControlMyLibraryTree::SelectEntry(const CQB_VemoFileEntry* entry) {
    const Item item = FindItemByEntry(entry, TVI_ROOT);
    return item && SendMessageW(hwnd_, TVM_SELECTITEM, TVGN_CARET,
                                static_cast<LPARAM>(item.value)) != 0;
}

void CQB_VemoControlMyLibraryTree::OnSelChanged(Item item) {
    if (CQB_VemoFileEntry* entry = GetItemEntry(item)) {
        view_.ShowFolder(entry);
    }
}

void CQB_VemoControlMyLibraryTree::OnDoubleClick(Item item) {
    OnSelChanged(item);
}

int CQB_VemoControlMyLibraryTree::Compare(LPARAM data1, LPARAM data2) {
    const auto* a = reinterpret_cast<const CQB_VemoFileEntry*>(data1);
    const auto* b = reinterpret_cast<const CQB_VemoFileEntry*>(data2);
    return a && b ? wcscasecmp(a->name.c_str(), b->name.c_str()) : 0;
}

// ---- Thumbnails -------------------------------------------------------------------------------

CQB_VemoControlMyLibraryThumbnails::CQB_VemoControlMyLibraryThumbnails(
    CQB_VemoMyLibraryViewUI& view)
    : view_(view) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlMyLibraryThumbnails>(HBRUSH(), &registered);
}

bool CQB_VemoControlMyLibraryThumbnails::OnAttached() {
    attach_window();
    Relayout();
    return true;
}

void CQB_VemoControlMyLibraryThumbnails::SetFolder(CQB_VemoFileEntry* folder) {
    folder_ = folder;
    no_picture_.clear();
    scroll_ = 0;
    selected_ = -1;
    pressed_ = -1;
    Relayout();
}

void CQB_VemoControlMyLibraryThumbnails::SetZoom(double zoom) {
    zoom_ = zoom;
    Relayout();
}

void CQB_VemoControlMyLibraryThumbnails::Relayout() {
    int width = 0;
    int height = 0;
    window_size(&width, &height);
    layout_.Layout(width, folder_ != nullptr ? static_cast<int>(folder_->files.size()) : 0,
                   zoom_);
    ScrollTo(scroll_);
}

void CQB_VemoControlMyLibraryThumbnails::ScrollTo(int position) {
    int width = 0;
    int height = 0;
    window_size(&width, &height);
    scroll_ = std::clamp(position, 0, std::max(0, layout_.ContentHeight() - height));
    render();
    if (hwnd_) {
        buffer_.Present(hwnd_);
    }
}

int CQB_VemoControlMyLibraryThumbnails::IndexAt(int x, int y) const {
    return layout_.IndexAt(x, y + scroll_);
}

void CQB_VemoControlMyLibraryThumbnails::render() {
    CQB_DrawContext* context = fitted_context();
    if (!context) {
        return;
    }
    CQB_DrawContext& dc = *context;
    dc.Clear(kBackground);
    if (folder_ == nullptr) {
        return;
    }
    const int height = buffer_.LaidOutHeight();
    for (std::size_t i = 0; i < folder_->files.size(); ++i) {
        int cell[4];
        layout_.CellRect(static_cast<int>(i), cell);
        cell[1] -= scroll_;
        cell[3] -= scroll_;
        if (cell[3] < 0 || cell[1] > height) {
            continue;
        }
        draw_cell(*folder_->files[i], cell);
        if (static_cast<int>(i) == selected_) {
            dc.FillRectAlpha(RECT{cell[0], cell[1], cell[2], cell[3]}, kSelection, 0.4);
        }
    }
}

// The entry draws itself into a white square with the title under it: designs their objects,
// projects their previews, patterns their thumbnails.
void CQB_VemoControlMyLibraryThumbnails::draw_cell(CQB_VemoFileEntry& entry, const int rect[4]) {
    CQB_DrawContext& dc = buffer_.Context();
    const int inset = tarnix::ui::library::ThumbnailGridLayout::kCellInset + 2;
    const int label_height = 14;
    const RECT square{rect[0] + inset, rect[1] + inset, rect[2] - inset,
                      rect[3] - inset - label_height};
    dc.FillRect(square, kWhite);
    dc.StrokeRect(square, kFrame);
    // Native designs draw only a loaded group; a file that did not load is not read again at
    // every paint.
    if (!entry.HasObjects() && no_picture_.count(&entry) == 0 && !entry.LoadObjects(0)) {
        no_picture_.insert(&entry);
    }
    const CQB_EntryRect target{square.left + 4, square.top + 4, square.right - 4,
                               square.bottom - 4};
    if (no_picture_.count(&entry) == 0) {
        entry.DrawThumbnail(&dc, target, 0);
    }
    dc.SetColor(kLabel);
    const CQB_WString& title = entry.title.IsEmpty() ? entry.name : entry.title;
    dc.DrawTextLayout(title.c_str(), rect[0] + 2, square.bottom + 1, rect[2] - 2,
                      rect[3] - inset + 2, 9, CQB_DrawContext::kTextCentred);
}

std::optional<LRESULT> CQB_VemoControlMyLibraryThumbnails::OnWindowMessage(UINT message,
                                                                         WPARAM wparam,
                                                                         LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] {
                render();
                buffer_.Present(hwnd_);
            });
            return 0;
        case WM_SIZE:
            Relayout();
            return 0;
        case WM_MOUSEWHEEL: {
            const int notches = static_cast<short>(HIWORD(wparam)) / WHEEL_DELTA;
            ScrollTo(scroll_ - notches * kWheelStep);
            return 0;
        }
        case WM_LBUTTONDOWN:
            pressed_ = IndexAt(x, y);
            selected_ = pressed_;
            ScrollTo(scroll_);
            return 0;
        case WM_LBUTTONUP: {
            const int released = IndexAt(x, y);
            const bool activate = released >= 0 && released == pressed_ && folder_ != nullptr;
            pressed_ = -1;
            selected_ = -1;
            ScrollTo(scroll_);
            if (activate) {
                view_.ActivateEntry(*folder_->files[static_cast<std::size_t>(released)]);
            }
            return 0;
        }
        default:
            break;
    }
    return std::nullopt;
}

// ---- Source views -----------------------------------------------------------------------------

CQB_VemoMyLibraryViewUI::CQB_VemoMyLibraryViewUI(CQB_VemoMyLibraryHost* host, int library_kind,
                                                 unsigned name_string)
    : host_(host),
      library_kind_(library_kind),
      name_(name_string),
      tree_(*this),
      thumbnails_(*this) {}

CQB_VemoMyLibraryViewUI::~CQB_VemoMyLibraryViewUI() = default;

CQB_VemoMyLibraryManager* CQB_VemoMyLibraryViewUI::Manager() const {
    return host_ != nullptr ? host_->GetLibraryManager(library_kind_) : nullptr;
}

bool CQB_VemoMyLibraryViewUI::OnInitDialog() {
    tree_.AttachToDialogItem(kTreeItem, GetHwnd(), DialogNumber());
    thumbnails_.AttachToDialogItem(kThumbnailsItem, GetHwnd(), DialogNumber());
    AddControl(&tree_);
    AddControl(&thumbnails_);
    Reload();
    return true;
}

bool CQB_VemoMyLibraryViewUI::OnSize(unsigned width, unsigned height) {
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int tree_width = std::min(kTreeWidth, std::max(0, w / 2 - kSplitWidth));
    if (tree_.GetHwnd()) {
        MoveWindow(tree_.GetHwnd(), 0, 0, tree_width, h, TRUE);
    }
    if (thumbnails_.GetHwnd()) {
        const int left = tree_width + kSplitWidth;
        MoveWindow(thumbnails_.GetHwnd(), left, 0, std::max(1, w - left), h, TRUE);
    }
    return false;
}

bool CQB_VemoMyLibraryViewUI::OnNotify(int control_id, void* header) {
    return tree_.HandleNotify(control_id, header);
}

bool CQB_VemoMyLibraryViewUI::Reload() {
    thumbnails_.SetFolder(nullptr);
    const CQB_VemoMyLibraryManager* manager = Manager();
    tree_.Fill(manager != nullptr ? manager->Root() : nullptr);
    return true;
}

void CQB_VemoMyLibraryViewUI::Clear() {
    thumbnails_.SetFolder(nullptr);
    tree_.Fill(nullptr);
}

bool CQB_VemoMyLibraryViewUI::ShowFolder(CQB_VemoFileEntry* folder) {
    if (folder == nullptr) {
        return false;
    }
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager != nullptr && folder == manager->RecentDownloadsFolder()) {
        // Every finished download changes the list: it is read again each time it is shown.
        thumbnails_.SetFolder(nullptr);
        manager->LoadRecentDownloads();
        tree_.RefreshLabel(folder);
        thumbnails_.SetFolder(folder);
        return true;
    }
    if (thumbnails_.Folder() == folder) {
        return true;
    }
    // Listed folders (favourites, built-in ones) have no disk folder of their own to read.
    if (manager != nullptr && listed_.insert(folder).second && folder->files.empty() &&
        !folder->path.IsEmpty()) {
        manager->LoadFilesFromFolder(folder->path, folder);
        tree_.RefreshLabel(folder);
    }
    thumbnails_.SetFolder(folder);
    return true;
}

CQB_VemoFileEntry* CQB_VemoMyLibraryViewUI::FindFolder(const std::wstring& title_path) const {
    const CQB_VemoMyLibraryManager* manager = Manager();
    CQB_VemoFileEntry* folder = manager != nullptr ? manager->Root() : nullptr;
    std::size_t start = 0;
    while (folder != nullptr && start <= title_path.size()) {
        const std::size_t slash = title_path.find(L'/', start);
        const std::wstring part = title_path.substr(
            start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
        const auto found = std::find_if(
            folder->folders.begin(), folder->folders.end(), [&part](const CQB_VemoFileEntry* sub) {
                return tarnix::platform::equal_ignoring_case(sub->title.c_str(), part);
            });
        folder = found != folder->folders.end() ? *found : nullptr;
        if (slash == std::wstring::npos) {
            return folder;
        }
        start = slash + 1;
    }
    return nullptr;
}

bool CQB_VemoMyLibraryViewUI::ActivateEntry(CQB_VemoFileEntry& entry) {
    return host_ != nullptr && host_->ActivateLibraryEntry(entry);
}

CQB_VemoMyLibraryView_MyLibrary::CQB_VemoMyLibraryView_MyLibrary(CQB_VemoMyLibraryHost* host)
    : CQB_VemoMyLibraryViewUI(host, CQB_VemoMyLibraryManager::kDesigns, kNameString) {}

CQB_VemoMyLibraryView_Projects::CQB_VemoMyLibraryView_Projects(CQB_VemoMyLibraryHost* host)
    : CQB_VemoMyLibraryViewUI(host, CQB_VemoMyLibraryManager::kProjects, kNameString) {}

// ---- Tab bar ----------------------------------------------------------------------------------

CQB_VemoControlMyLibraryTabs::CQB_VemoControlMyLibraryTabs(CQB_VemoMyLibraryUI& window)
    : window_(window) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlMyLibraryTabs>(HBRUSH(), &registered);
}

bool CQB_VemoControlMyLibraryTabs::OnAttached() {
    bind_user_data();
    Redraw();
    return true;
}

int CQB_VemoControlMyLibraryTabs::TabAt(int x, int y) const {
    const int count = static_cast<int>(window_.GetViews().size());
    if (x < 0 || y < 0 || x >= count * kTabWidth) {
        return -1;
    }
    return x / kTabWidth;
}

void CQB_VemoControlMyLibraryTabs::Redraw() {
    CQB_DrawContext* context = fitted_context();
    if (!context) {
        return;
    }
    CQB_DrawContext& dc = *context;
    const int height = buffer_.LaidOutHeight();
    dc.Clear(CQB_VemoControlMyLibraryThumbnails::kBackground);
    const auto& views = window_.GetViews();
    for (std::size_t i = 0; i < views.size(); ++i) {
        const int left = static_cast<int>(i) * kTabWidth;
        const RECT tab{left + 1, 2, left + kTabWidth - 1, height};
        dc.FillRect(tab, views[i] == window_.GetCurrentView() ? kCurrentTab : kTabFace);
        dc.StrokeRect(tab, kFrame);
        dc.SetColor(kLabel);
        dc.DrawTextLayout(views[i]->GetName().c_str(), tab.left, tab.top, tab.right, tab.bottom,
                          11, CQB_DrawContext::kTextCentred);
    }
    buffer_.Present(hwnd_);
}

std::optional<LRESULT> CQB_VemoControlMyLibraryTabs::OnWindowMessage(UINT message, WPARAM,
                                                                   LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Redraw(); });
            return 0;
        case WM_SIZE:
            Redraw();
            return 0;
        case WM_LBUTTONDOWN:
            if (const int tab = TabAt(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); tab >= 0) {
                window_.SelectView(tab);
            }
            return 0;
        default:
            break;
    }
    return std::nullopt;
}

// ---- The window -------------------------------------------------------------------------------

bool CQB_VemoMyLibraryUI::OnDownloadFinished(const CQB_FilePath& path, unsigned flags) {
    const int index = tarnix::ui::library::download_view_index(path.Text());
    CQB_VemoMyLibraryViewUI* view = index == 0 ? design_view_ : index == 2 ? project_view_ : nullptr;
    return view != nullptr && view->OnDownloadFinished(path, flags);
}

bool CQB_VemoMyLibraryUI::SelectView(int index) {
    if (index < 0 || index >= static_cast<int>(views_.size())) {
        return false;
    }
    current_view_ = views_[static_cast<std::size_t>(index)];
    return true;
}

bool CQB_VemoMyLibraryUI::ReloadAllViews() {
    for (CQB_VemoMyLibraryViewUI* view : views_) {
        view->Reload();
    }
    return true;
}

bool CQB_VemoMyLibraryUI::ClearAllViews() {
    for (CQB_VemoMyLibraryViewUI* view : views_) {
        view->Clear();
    }
    return true;
}

bool CQB_VemoMyLibraryUI::ReloadProjects() {
    return project_view_ != nullptr && project_view_->Reload();
}

CQB_VemoMyLibraryDialog::CQB_VemoMyLibraryDialog(CQB_VemoMyLibraryHost* host)
    : host_(host), tab_bar_(*this) {}

CQB_VemoMyLibraryDialog::~CQB_VemoMyLibraryDialog() {
    views_.clear();
    current_view_ = nullptr;
    active_view_ = nullptr;
}

bool CQB_VemoMyLibraryDialog::OnInitDialog() {
    tab_bar_.AttachToDialogItem(kTabBarItem, GetHwnd(), DialogNumber());
    AddControl(&tab_bar_);
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    const RECT strip{0, kViewTop, client.right, client.bottom};
    owned_design_view_ = std::make_unique<CQB_VemoMyLibraryView_MyLibrary>(host_);
    owned_project_view_ = std::make_unique<CQB_VemoMyLibraryView_Projects>(host_);
    const struct {
        CQB_VemoMyLibraryViewUI* view;
        int resource;
        int number;
        CQB_VemoMyLibraryViewUI** slot;
    } kViews[] = {
        {owned_design_view_.get(), CQB_VemoMyLibraryView_MyLibrary::kResource,
         CQB_VemoMyLibraryView_MyLibrary::kDialogNumber, &design_view_},
        {owned_project_view_.get(), CQB_VemoMyLibraryView_Projects::kResource,
         CQB_VemoMyLibraryView_Projects::kDialogNumber, &project_view_},
    };
    for (const auto& made : kViews) {
        // A view whose window cannot be made is left out of the tabs.
        if (made.view->CreateModelessChild(nullptr, MAKEINTRESOURCEW(made.resource), HWND(),
                                           &strip, this, made.number, true)) {
            ShowWindow(made.view->GetHwnd(), SW_HIDE);
            views_.push_back(made.view);
            *made.slot = made.view;
        }
    }
    OnSize(static_cast<unsigned>(client.right), static_cast<unsigned>(client.bottom));
    SelectView(0);
    return true;
}

bool CQB_VemoMyLibraryDialog::SelectView(int index) {
    if (!CQB_VemoMyLibraryUI::SelectView(index)) {
        return false;
    }
    if (active_view_ != nullptr && active_view_ != current_view_) {
        ShowWindow(active_view_->GetHwnd(), SW_HIDE);
    }
    active_view_ = current_view_;
    size_active_view();
    ShowWindow(active_view_->GetHwnd(), SW_SHOW);
    tab_bar_.Redraw();
    return true;
}

void CQB_VemoMyLibraryDialog::size_active_view() {
    if (active_view_ == nullptr || !GetHwnd()) {
        return;
    }
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    const int width = std::max(0, static_cast<int>(client.right));
    const int height = std::max(0, static_cast<int>(client.bottom) - kViewTop);
    MoveWindow(active_view_->GetHwnd(), 0, kViewTop, width, height, TRUE);
    active_view_->OnSize(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

bool CQB_VemoMyLibraryDialog::OnSize(unsigned width, unsigned) {
    if (tab_bar_.GetHwnd()) {
        RECT bar{};
        tab_bar_.GetRectInParent(&bar);
        MoveWindow(tab_bar_.GetHwnd(), bar.left, bar.top, std::max(1, static_cast<int>(width)),
                   bar.bottom - bar.top, TRUE);
    }
    size_active_view();
    return false;
}

// The window lives for the whole run: closing it only hides it.
bool CQB_VemoMyLibraryDialog::OnClose() {
    if (ShowLibrary(false) && host_ != nullptr) {
        host_->OnLibraryHidden();
    }
    return true;
}

bool CQB_VemoMyLibraryDialog::OnCommand(int command_id, MSG*) {
    if (command_id == IDOK || command_id == IDCANCEL) {
        return OnClose();
    }
    return false;
}

bool CQB_VemoMyLibraryDialog::ShowLibrary(bool show) {
    if (!GetHwnd() || IsRunningModally()) {
        return false;
    }
    ShowWindow(GetHwnd(), show ? SW_SHOW : SW_HIDE);
    if (show) {
        BringWindowToTop(GetHwnd());
    }
    return true;
}

bool CQB_VemoMyLibraryDialog::IsLibraryVisible() const {
    return GetHwnd() && IsWindowVisible(GetHwnd()) != FALSE;
}
