// The thumbnail pane of a library source view: its grid, list form, status line, search box,
// zoom slider and scroll bar.
#include <algorithm>

#include "core/draw/draw_context.h"
#include "core/text/wstring.h"
#include "framework/controls/control_class.h"
#include "library/entries/file_entry.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/library/library_window.h"

using namespace ::win;

namespace {

constexpr COLORREF kThumbFrame = 0xAAAAAA;
constexpr COLORREF kThumbLabel = 0x333333;
constexpr int kThumbLabelHeight = 14;

CQB_VemoFileEntry* thumb_entry_at(CQB_VemoFileEntry* folder, int index) {
    if (folder == nullptr || index < 0 || static_cast<std::size_t>(index) >= folder->files.size()) {
        return nullptr;
    }
    return folder->files[static_cast<std::size_t>(index)];
}

}  // namespace

// ---- Thumbnail grid ---------------------------------------------------------------------------

CQB_VemoControlMyLibraryThumbnails::CQB_VemoControlMyLibraryThumbnails(
    CQB_VemoMyLibraryThumbView& pane)
    : pane_(pane) {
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
    selected_ = -1;
    pressed_ = -1;
    hovered_ = -1;
    pane_.ScrollBar().SetPos(0, true);
    Relayout();
}

void CQB_VemoControlMyLibraryThumbnails::SetZoom(double zoom) {
    zoom_ = zoom;
    pane_.ScrollBar().SetPos(0, true);
    Relayout();
}

void CQB_VemoControlMyLibraryThumbnails::Relayout() {
    int width = 0;
    int height = 0;
    window_size(&width, &height);
    layout_.Layout(width, folder_ != nullptr ? static_cast<int>(folder_->files.size()) : 0,
                   zoom_);
    pane_.UpdateScrollRange();
    Redraw();
}

void CQB_VemoControlMyLibraryThumbnails::Redraw() {
    render();
    if (hwnd_) {
        buffer_.Present(hwnd_);
    }
}

int CQB_VemoControlMyLibraryThumbnails::ScrollPos() const {
    return pane_.GetScrollPos();
}

int CQB_VemoControlMyLibraryThumbnails::IndexAt(int x, int y) const {
    return layout_.IndexAt(x, y + ScrollPos());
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
    const int scroll = ScrollPos();
    for (std::size_t i = 0; i < folder_->files.size(); ++i) {
        int cell[4];
        layout_.CellRect(static_cast<int>(i), cell);
        cell[1] -= scroll;
        cell[3] -= scroll;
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
    const RECT square{rect[0] + inset, rect[1] + inset, rect[2] - inset,
                      rect[3] - inset - kThumbLabelHeight};
    dc.FillRect(square, kWhite);
    dc.StrokeRect(square, kThumbFrame);
    // Native designs draw only a loaded group; a file that did not load is not read again at
    // every paint.
    if (!entry.HasObjects() && no_picture_.count(&entry) == 0 && !entry.LoadObjects(0)) {
        no_picture_.insert(&entry);
    }
    const CQB_EntryRect target{square.left + 2, square.top + 2, square.right - 2,
                               square.bottom - 2};
    if (no_picture_.count(&entry) == 0 && target.right > target.left &&
        target.bottom > target.top) {
        entry.DrawThumbnail(&dc, target, 0);
    }
    dc.SetColor(kThumbLabel);
    const CQB_WString& title = entry.title.IsEmpty() ? entry.name : entry.title;
    dc.DrawTextLayout(title.c_str(), rect[0] + 2, square.bottom + 1, rect[2] - 2,
                      rect[3] - inset + 2, 8, CQB_DrawContext::kTextCentred);
}

std::optional<LRESULT> CQB_VemoControlMyLibraryThumbnails::OnWindowMessage(UINT message,
                                                                         WPARAM wparam,
                                                                         LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Redraw(); });
            return 0;
        case WM_SIZE:
            Relayout();
            return 0;
        case WM_MOUSEWHEEL:
            // The pane scrolls: its bar holds the position.
            SendMessageW(GetParent(hwnd_), message, wparam, lparam);
            return 0;
        case WM_MOUSEMOVE: {
            const int hovered = IndexAt(x, y);
            if (hovered != hovered_) {
                hovered_ = hovered;
                pane_.ShowEntryName(thumb_entry_at(folder_, hovered));
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
            pressed_ = IndexAt(x, y);
            selected_ = pressed_;
            Redraw();
            return 0;
        case WM_LBUTTONUP: {
            CQB_VemoFileEntry* released = IndexAt(x, y) == pressed_ ? thumb_entry_at(folder_, pressed_)
                                                                     : nullptr;
            pressed_ = -1;
            selected_ = -1;
            Redraw();
            if (released != nullptr) {
                pane_.ActivateEntry(released);
            }
            return 0;
        }
        default:
            break;
    }
    return std::nullopt;
}

// ---- List form --------------------------------------------------------------------------------

bool CQB_VemoControlMyLibraryThumbListView::OnAttached() {
    if (!CQB_ControlListView::OnAttached()) {
        return false;
    }
    SetImageList(ImageList_Create(kImageSize, kImageSize, ILC_COLOR32, 64, 64));
    int index = 0;
    for (const ColumnSpec& column : kColumns) {
        InsertColumn(index++, CQB_WString(column.string_id).c_str(), column.width);
    }
    return true;
}

bool CQB_VemoControlMyLibraryThumbListView::SetFolder(CQB_VemoFileEntry* folder) {
    folder_ = folder;
    DeleteAllItems();
    if (folder == nullptr) {
        return false;
    }
    HIMAGELIST images = GetImageList();
    if (images) {
        ImageList_Remove(images, -1);
    }
    int row = 0;
    for (CQB_VemoFileEntry* entry : folder->files) {
        int image = -1;
        if (std::unique_ptr<CQB_DrawContext> picture = entry->CreateListBitmap(kImageSize,
                                                                               kImageSize);
            picture && images) {
            if (HBITMAP bitmap = picture->CreateDibSection(HDC())) {
                image = ImageList_Add(images, bitmap, HBITMAP());
                DeleteObject(bitmap);
            }
        }
        std::wstring name = entry->name.c_str();
        Item item;
        item.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0u);
        item.item = row;
        item.text = name.data();
        item.image = image;
        item.data = reinterpret_cast<std::intptr_t>(entry);
        const int at = InsertItem(item);
        if (at < 0) {
            continue;
        }
        const CQB_WString* texts[] = {&entry->category, &entry->artist, &entry->extension,
                                      &entry->date};
        int sub = 1;
        for (const CQB_WString* text : texts) {
            std::wstring cell = text->c_str();
            Item column;
            column.mask = LVIF_TEXT;
            column.item = at;
            column.sub_item = sub++;
            column.text = cell.data();
            SetItem(column);
        }
        ++row;
    }
    return true;
}

CQB_VemoFileEntry* CQB_VemoControlMyLibraryThumbListView::EntryAt(int row) const {
    return thumb_entry_at(folder_, row);
}

// ---- Thumbnail pane ---------------------------------------------------------------------------

CQB_VemoMyLibraryThumbView::CQB_VemoMyLibraryThumbView(CQB_VemoMyLibraryViewUI& view)
    : view_(view), grid_(*this) {}

CQB_VemoMyLibraryThumbView::~CQB_VemoMyLibraryThumbView() {
    anchors_.Clear();
}

bool CQB_VemoMyLibraryThumbView::OnInitDialog() {
    const HWND self = GetHwnd();
    AttachControl(scroll_, kScrollItem);
    scroll_.SetLineStep(1);
    scroll_.SetPageDivisor(1);
    scroll_.PositionEvent().Subscribe([this](long) { RedrawGrid(); });
    ::win::GetClientRect(self, &initial_client_);
    AttachControl(list_radio_, kListModeItem);
    AttachControl(grid_radio_, kGridModeItem);
    list_radio_.SetIcon(kListIcon);
    grid_radio_.SetIcon(kGridIcon);
    AttachControl(status_, kStatusItem);
    status_.SetText(L"");
    AttachControl(search_box_, kSearchBoxItem);
    search_box_.SetText(L"");
    search_box_.SetInputFilter(CQB_ControlEditBox::kFilterNone);
    AttachControl(search_button_, kSearchButtonItem);
    search_button_.SetIcon(kSearchIcon);
    AttachControl(list_, kListItem);
    AttachControl(grid_, kGridItem);
    AttachControl(zoom_, kZoomItem);
    zoom_.SetRange(kZoomLow, kZoomHigh);
    zoom_.SetPos(kZoomStart);
    zoom_.PositionEvent().Subscribe([this](int position) { SetZoomPosition(position); });
    grid_.SetZoom(zoom_.GetPos() / 10.0);
    const struct {
        CQB_Control* control;
        bool move_h, move_v, grow_h, grow_v;
    } kAnchors[] = {
        {&zoom_, false, true, true, false},      {&search_button_, true, false, false, false},
        {&search_box_, false, false, true, false}, {&list_, false, false, true, true},
        {&status_, false, false, false, false},  {&grid_, false, false, true, true},
        {&scroll_, true, false, false, true},
    };
    for (const auto& anchor : kAnchors) {
        anchors_.Add(anchor.control, anchor.move_h, anchor.move_v, anchor.grow_h, anchor.grow_v);
    }
    SetViewMode(view_mode_, false);
    return true;
}

bool CQB_VemoMyLibraryThumbView::OnMessage(MSG* msg) {
    if (msg->message == WM_MOUSEWHEEL) {
        const int delta = static_cast<short>(HIWORD(msg->wParam));
        if (delta != 0 && scroll_.GetHwnd()) {
            scroll_.ScrollBy(delta > 0 ? -kWheelStep : kWheelStep);
            RedrawGrid();
        }
    }
    return false;
}

bool CQB_VemoMyLibraryThumbView::OnCommand(int command_id, MSG*) {
    switch (command_id) {
        case kSearchButtonItem:
            SearchFromBox();
            return true;
        case kListModeItem:
            SetViewMode(kListMode, true);
            return true;
        case kGridModeItem:
            SetViewMode(kGridMode, true);
            return true;
        case kListItem:
            ActivateEntry(list_.EntryAt(list_.GetSelectedIndex()));
            return true;
        default:
            return false;
    }
}

// The search box lost the focus or reported its edit; other controls are not searched from.
bool CQB_VemoMyLibraryThumbView::OnControlNotify(std::uintptr_t, HWND control) {
    if (control && control == search_box_.GetHwnd()) {
        SearchFromBox();
        return true;
    }
    return false;
}

bool CQB_VemoMyLibraryThumbView::OnSize(unsigned width, unsigned height) {
    anchors_.LayoutGrown(initial_client_, width, height);
    return false;
}

bool CQB_VemoMyLibraryThumbView::OnNotify(int control_id, void* header) {
    if (control_id == kZoomItem) {
        SetZoomPosition(zoom_.GetPos());
        return true;
    }
    if (control_id == kListItem && header != nullptr) {
        const UINT code = static_cast<const NMHDR*>(header)->code;
        if (code == NM_CLICK) {
            ActivateEntry(list_.EntryAt(list_.GetSelectedIndex()));
            return true;
        }
        // The right click's entry menu comes with the grid's.
        return code == NM_RCLICK;
    }
    return false;
}

void CQB_VemoMyLibraryThumbView::ShowEntryName(const CQB_VemoFileEntry* entry) {
    status_.SetText(entry != nullptr ? entry->name.c_str() : L"");
}

int CQB_VemoMyLibraryThumbView::GetScrollPos() const {
    return scroll_.GetHwnd() ? scroll_.GetPos() : 0;
}

void CQB_VemoMyLibraryThumbView::RedrawGrid() {
    grid_.Redraw();
}

void CQB_VemoMyLibraryThumbView::UpdateScrollRange() {
    if (!scroll_.GetHwnd()) {
        return;
    }
    int width = 0;
    int height = 0;
    grid_.GetSize(&width, &height);
    const int top = std::max(0, grid_.Layout().ContentHeight() - height);
    scroll_.SetRange(top);
    if (scroll_.GetPos() > top) {
        scroll_.SetPos(top, true);
    }
}

void CQB_VemoMyLibraryThumbView::ShowFolder(CQB_VemoFileEntry* folder) {
    folder_ = folder;
    // The form not shown holds nothing: the view may delete entries it does not see.
    grid_.SetFolder(view_mode_ == kGridMode ? folder : nullptr);
    list_.SetFolder(view_mode_ == kListMode ? folder : nullptr);
}

void CQB_VemoMyLibraryThumbView::ShowFolderAgain() {
    if (folder_ != nullptr) {
        ShowFolder(folder_);
    }
}

// The grid stays enabled: the next folder shows in it.
void CQB_VemoMyLibraryThumbView::ClearFolder() {
    folder_ = nullptr;
    grid_.SetFolder(nullptr);
    list_.SetFolder(nullptr);
}

bool CQB_VemoMyLibraryThumbView::SearchFromBox() {
    std::wstring text = search_box_.GetText();
    if (text.size() > static_cast<std::size_t>(kMaxSearchText)) {
        text.resize(static_cast<std::size_t>(kMaxSearchText));
    }
    return !text.empty() && view_.Search(text.c_str());
}

void CQB_VemoMyLibraryThumbView::SetViewMode(int mode, bool refresh) {
    view_mode_ = mode == kListMode ? kListMode : kGridMode;
    const bool grid = view_mode_ == kGridMode;
    list_.Show(!grid);
    for (CQB_Control* control : {static_cast<CQB_Control*>(&grid_),
                                 static_cast<CQB_Control*>(&scroll_),
                                 static_cast<CQB_Control*>(&zoom_),
                                 static_cast<CQB_Control*>(&status_)}) {
        control->Show(grid);
    }
    if (list_radio_.GetHwnd()) {
        SendMessageW(list_radio_.GetHwnd(), BM_SETCHECK, grid ? BST_UNCHECKED : BST_CHECKED, 0);
        SendMessageW(grid_radio_.GetHwnd(), BM_SETCHECK, grid ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    if (refresh) {
        ShowFolder(folder_);
    }
}

void CQB_VemoMyLibraryThumbView::SetZoomPosition(int position) {
    grid_.SetZoom(std::clamp(position, kZoomLow, kZoomHigh) / 10.0);
}

bool CQB_VemoMyLibraryThumbView_MyLibrary::ActivateEntry(CQB_VemoFileEntry* entry) {
    ShowEntryName(entry);
    CQB_VemoMyLibraryHost* host = view_.Host();
    if (entry == nullptr || host == nullptr) {
        return false;
    }
    switch (entry->entry_type) {
        case kEntrySvg: {
            if (!entry->HasObjects()) {
                entry->LoadObjects(0);
            }
            CQB_VemoObject* tree = entry->GetObjectTree(nullptr);
            return tree != nullptr && host->PlaceObject(tree, 0x41);
        }
        case kEntryPlyx:
            return host->OpenLibraryProject(entry->path, 1);
        case kEntryVemo:
            return host->ActivateLibraryEntry(*entry);
        default:
            return false;
    }
}

bool CQB_VemoMyLibraryThumbView_MyLibrary::PlacePart(CQB_VemoObject* object) {
    CQB_VemoMyLibraryHost* host = view_.Host();
    return object != nullptr && host != nullptr && host->PlaceObject(object, 0x40);
}

bool CQB_VemoMyLibraryThumbView_Projects::ActivateEntry(CQB_VemoFileEntry* entry) {
    ShowEntryName(entry);
    CQB_VemoMyLibraryHost* host = view_.Host();
    return entry != nullptr && host != nullptr && entry->entry_type == kEntryPlyx &&
           host->OpenFile(entry->path, 0);
}

bool CQB_VemoMyLibraryThumbView_Projects::PlacePart(CQB_VemoObject* object) {
    CQB_VemoMyLibraryHost* host = view_.Host();
    return object != nullptr && host != nullptr && host->PlaceObject(object, 0x1);
}
