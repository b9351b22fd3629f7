// The thumbnail pane of a library source view: its grid, list form, status line, search box,
// zoom slider and scroll bar.
#include <algorithm>
#include <iterator>

#include "core/draw/draw_context.h"
#include "core/text/wstring.h"
#include "framework/controls/control_class.h"
#include "library/entries/file_entry.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/library/library_window.h"

using namespace ::win;

// ---- List form --------------------------------------------------------------------------------

bool CQB_VemoControlMyLibraryThumbListView::OnAttached() {
    if (!CQB_ControlListView::OnAttached()) {
        return false;
    }
    InsertColumns(*this, kColumns, static_cast<int>(std::size(kColumns)));
    return true;
}

void CQB_VemoControlMyLibraryThumbListView::InsertColumns(CQB_ControlListView& list,
                                                          const ColumnSpec* columns, int count) {
    list.SetImageList(ImageList_Create(kImageSize, kImageSize, ILC_COLOR32, 64, 64));
    for (int index = 0; index < count; ++index) {
        CQB_ControlListViewColumn(columns[index].string_id, columns[index].width)
            .InsertInto(list, index);
    }
}

bool CQB_VemoControlMyLibraryThumbListView::SetFolder(CQB_VemoFileEntry* folder) {
    folder_ = folder;
    FillRows(*this, folder);
    return folder != nullptr;
}

void CQB_VemoControlMyLibraryThumbListView::FillRows(CQB_ControlListView& list,
                                                     const CQB_VemoFileEntry* folder) {
    list.DeleteAllItems();
    if (folder == nullptr) {
        return;
    }
    HIMAGELIST images = list.GetImageList();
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
        CQB_ControlListView::Item item;
        item.mask = LVIF_TEXT | LVIF_PARAM | (image >= 0 ? LVIF_IMAGE : 0u);
        item.item = row;
        item.text = name.data();
        item.image = image;
        item.data = reinterpret_cast<std::intptr_t>(entry);
        const int at = list.InsertItem(item);
        if (at < 0) {
            continue;
        }
        const CQB_WString* texts[] = {&entry->category, &entry->artist, &entry->extension,
                                      &entry->date};
        int sub = 1;
        for (const CQB_WString* text : texts) {
            std::wstring cell = text->c_str();
            CQB_ControlListView::Item column;
            column.mask = LVIF_TEXT;
            column.item = at;
            column.sub_item = sub++;
            column.text = cell.data();
            list.SetItem(column);
        }
        ++row;
    }
}

// ---- Thumbnail pane ---------------------------------------------------------------------------

CQB_VemoMyLibraryThumbView::CQB_VemoMyLibraryThumbView(CQB_VemoMyLibraryViewUI& view,
                                                       GridMaker make_grid)
    : view_(view), list_(view), grid_(make_grid(*this)) {}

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
    AttachControl(*grid_, kGridItem);
    AttachControl(zoom_, kZoomItem);
    zoom_.SetRange(kZoomLow, kZoomHigh);
    zoom_.SetPos(kZoomStart);
    zoom_.PositionEvent().Subscribe([this](int position) { SetZoomPosition(position); });
    grid_->SetZoom(zoom_.GetPos() / 10.0);
    const struct {
        CQB_Control* control;
        bool move_h, move_v, grow_h, grow_v;
    } kAnchors[] = {
        {&zoom_, false, true, true, false},      {&search_button_, true, false, false, false},
        {&search_box_, false, false, true, false}, {&list_, false, false, true, true},
        {&status_, false, false, false, false},  {grid_.get(), false, false, true, true},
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
            ActivateEntry(list_.GetEntry(list_.GetSelectedIndex()));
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
            ActivateEntry(list_.GetEntry(list_.GetSelectedIndex()));
            return true;
        }
        if (code == NM_RCLICK) {
            // The list form offers the grid's entry menu, on the row under the pointer.
            const auto* item = static_cast<const NMITEMACTIVATE*>(header);
            CQB_VemoFileEntry* entry = list_.GetEntry(item->iItem);
            if (entry != nullptr) {
                list_.ShowContextMenu(entry, item->ptAction.x, item->ptAction.y);
            }
            return true;
        }
        return false;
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
    grid_->Redraw(CQB_VemoControlMyLibraryThumbnails::kRedrawAll);
}

void CQB_VemoMyLibraryThumbView::UpdateScrollRange() {
    if (!scroll_.GetHwnd()) {
        return;
    }
    int width = 0;
    int height = 0;
    grid_->GetSize(&width, &height);
    const int top = std::max(0, grid_->Geometry().ContentHeight() - height);
    scroll_.SetRange(top);
    if (scroll_.GetPos() > top) {
        scroll_.SetPos(top, true);
    }
}

void CQB_VemoMyLibraryThumbView::ShowFolder(CQB_VemoFileEntry* folder) {
    folder_ = folder;
    // The form not shown holds nothing: the view may delete entries it does not see.
    grid_->SetFolder(view_mode_ == kGridMode ? folder : nullptr);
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
    grid_->SetFolder(nullptr);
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
    for (CQB_Control* control : {static_cast<CQB_Control*>(grid_.get()),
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
    grid_->SetZoom(std::clamp(position, kZoomLow, kZoomHigh) / 10.0);
}

CQB_VemoMyLibraryThumbView_MyLibrary::CQB_VemoMyLibraryThumbView_MyLibrary(
    CQB_VemoMyLibraryViewUI& view)
    : CQB_VemoMyLibraryThumbView(view, [](CQB_VemoMyLibraryThumbView& pane) {
          auto grid = std::make_unique<CQB_VemoControlMyLibraryThumbnails_MyLibrary>(pane);
          grid->SetExpandable(true);
          return std::unique_ptr<CQB_VemoControlMyLibraryThumbnails>(std::move(grid));
      }) {}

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

CQB_VemoMyLibraryThumbView_Projects::CQB_VemoMyLibraryThumbView_Projects(
    CQB_VemoMyLibraryViewUI& view)
    : CQB_VemoMyLibraryThumbView(view, [](CQB_VemoMyLibraryThumbView& pane) {
          return std::unique_ptr<CQB_VemoControlMyLibraryThumbnails>(
              std::make_unique<CQB_VemoControlMyLibraryThumbnails_Projects>(pane));
      }) {}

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
