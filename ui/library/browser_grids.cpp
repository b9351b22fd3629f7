// The mat-template and pattern browsers' thumbnail grids and list forms: the entry commands
// they share, the grid drawn through the library grid's geometry and wrapped entry strip, and
// the list form filled as the library's.
#include "ui/library/browser_grids.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <cairo.h>

#include "core/draw/memory_canvas.h"
#include "core/text/string_table.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/file_dialog.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/file_manager.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/library/folder_dialogs.h"
#include "ui/library/library_window.h"

using namespace ::win;

namespace {

constexpr unsigned kBrowserGridErrorCaption = 133;
constexpr unsigned kBrowserGridDeleteFailed = 329;
constexpr unsigned kBrowserGridMoveTitle = 334;
constexpr unsigned kBrowserGridMoveFailed = 342;
constexpr unsigned kBrowserGridDeleteQuestion = 343;
constexpr unsigned kBrowserGridDeleteCaption = 344;
constexpr int kBrowserGridTileInset = 2;
// The pane's slider gives 0.4 to 0.9; anything else read from outside stays in this range.
constexpr double kBrowserGridMinZoom = 0.1;
constexpr double kBrowserGridMaxZoom = 4.0;
// An empty folder's hint: one line across the grid's top.
constexpr double kBrowserGridHintHeight = 40;
constexpr double kBrowserGridHintSize = 8;

std::wstring browser_grid_text(unsigned id, const wchar_t* fallback, const wchar_t* marker = nullptr,
                               const std::wstring& value = {}) {
    std::wstring text;
    if (!tarnix::core::load_string(id, text) || text.empty()) {
        text = fallback;
    }
    const std::size_t at = marker != nullptr ? text.find(marker) : std::wstring::npos;
    if (at != std::wstring::npos) {
        text.replace(at, 2, value);
    }
    return text;
}

void browser_grid_error(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(),
                browser_grid_text(kBrowserGridErrorCaption, L"Error").c_str(),
                MB_OK | MB_ICONERROR);
}

bool browser_grid_mat_delete_greyed(const CQB_VemoFileEntry& entry) {
    return entry.locked || entry.library_folder;
}

bool browser_grid_mat_edit_greyed(const CQB_VemoFileEntry& entry) {
    return entry.locked;
}

// A pattern's file marks it fixed; the library index's mark does not keep it.
bool browser_grid_pattern_fixed(const CQB_VemoFileEntry& entry) {
    return entry.read_only;
}

constexpr CQB_VemoControlBrowserThumbView::Rules kBrowserGridMatRules{
    browser_grid_mat_delete_greyed, browser_grid_mat_edit_greyed, true};
constexpr CQB_VemoControlBrowserThumbView::Rules kBrowserGridPatternRules{
    browser_grid_pattern_fixed, browser_grid_pattern_fixed, false};

}  // namespace

// ---- The entry commands -----------------------------------------------------------------------

CQB_VemoFileEntry* CQB_VemoControlBrowserThumbView::GetEntry(int index) const {
    if (folder_ == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= folder_->files.size()) {
        return nullptr;
    }
    return folder_->files[static_cast<std::size_t>(index)];
}

bool CQB_VemoControlBrowserThumbView::holds(const CQB_VemoFileEntry* entry) const {
    return folder_ != nullptr &&
           std::find(folder_->files.begin(), folder_->files.end(), entry) != folder_->files.end();
}

void CQB_VemoControlBrowserThumbView::ForgetEntry(const CQB_VemoFileEntry* entry) {
    if (entry != nullptr && menu_entry_ == entry) {
        menu_entry_ = nullptr;
    }
}

HMENU CQB_VemoControlBrowserThumbView::PrepareContextMenu(CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return HMENU();
    }
    const bool favorites = folder_ != nullptr && folder_->folder_kind == kFolderFavorites;
    const HMENU menu = favorites ? source_.GetFavoritesMenu() : source_.GetEntryMenu();
    const HMENU popup = menu ? GetSubMenu(menu, 0) : HMENU();
    if (!popup) {
        return HMENU();
    }
    // The browsers have no instruction pages; the item stays out of the view's menu.
    DeleteMenu(popup, tarnix::cmd::kLibraryEntryInstructions, MF_BYCOMMAND);
    const UINT edit = rules_.edit_greyed(*entry) ? MF_GRAYED : MF_ENABLED;
    EnableMenuItem(popup, tarnix::cmd::kLibraryEntryRenameFile, MF_BYCOMMAND | edit);
    EnableMenuItem(popup, tarnix::cmd::kLibraryEntryEditTags, MF_BYCOMMAND | edit);
    EnableMenuItem(popup, tarnix::cmd::kLibraryEntryDeleteFile,
                   MF_BYCOMMAND | (rules_.delete_greyed(*entry) ? MF_GRAYED : MF_ENABLED));
    menu_entry_ = entry;
    return menu;
}

void CQB_VemoControlBrowserThumbView::ShowContextMenu(CQB_VemoFileEntry* entry, int x, int y) {
    const HMENU menu = PrepareContextMenu(entry);
    if (!menu) {
        return;
    }
    POINT at{x, y};
    ClientToScreen(ViewWindow(), &at);
    const int command = static_cast<int>(TrackPopupMenu(
        GetSubMenu(menu, 0), TPM_RETURNCMD, at.x, at.y, 0, source_.MenuOwner(), nullptr));
    if (command != 0) {
        OnCommand(static_cast<unsigned>(command));
    }
}

bool CQB_VemoControlBrowserThumbView::OnCommand(unsigned command) {
    CQB_VemoFileEntry* entry = menu_entry_;
    if (entry == nullptr) {
        return false;
    }
    switch (command) {
        case tarnix::cmd::kLibraryEntryDeleteFile:
            DeleteEntry(entry);
            return true;
        case tarnix::cmd::kLibraryEntryRevealFile:
            RevealEntry(entry);
            return true;
        case tarnix::cmd::kLibraryEntryRenameFile:
            RenameEntry(entry);
            return true;
        case tarnix::cmd::kLibraryEntryMoveFile:
            MoveEntry(entry);
            return true;
        case tarnix::cmd::kLibraryEntryAddToFavorites:
            AddToFavorites(entry);
            return true;
        case tarnix::cmd::kLibraryEntryRemoveFromFavorites:
            RemoveFromFavorites(entry);
            return true;
        case tarnix::cmd::kLibraryEntryEditTags:
            EditTags(entry);
            return true;
        default:
            return false;
    }
}

void CQB_VemoControlBrowserThumbView::drop_entry(CQB_VemoFileEntry* entry) {
    ForgetEntry(entry);
    if (CQB_VemoMyLibraryManager* manager = source_.Manager()) {
        manager->RemoveEntry(entry);
        if (CQB_VemoLibraryListDb* favorites = manager->FavoritesList()) {
            favorites->RemoveFavorite(entry);
        }
        // The lists that borrow it keep the others.
        for (CQB_VemoFileEntry* list :
             {manager->SearchResult(), manager->FavoritesFolder(), manager->RecentDownloadsFolder()}) {
            if (list != nullptr && list != entry->parent) {
                list->RemoveChild(entry, kChildBorrow);
            }
        }
    }
    if (folder_ != nullptr && folder_ != entry->parent) {
        folder_->RemoveChild(entry, kChildBorrow);
    }
    CQB_VemoFileEntry* parent = entry->parent;
    if (parent != nullptr && parent->RemoveChild(entry, 0)) {
        delete entry;
    }
}

bool CQB_VemoControlBrowserThumbView::RenameEntry(CQB_VemoFileEntry* entry) {
    if (entry == nullptr || rules_.edit_greyed(*entry)) {
        return false;
    }
    CQB_VemoSvgRenameFileDialog dialog(entry);
    if (dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoSvgRenameFileDialog::kResource),
                       source_.MenuOwner(), 0) != IDOK) {
        return false;
    }
    ShowFolderAgain();
    return true;
}

// Linux trashes without a question of its own, so the view asks first. The file's entry leaves
// the library with it: its index row would list a file that is gone.
bool CQB_VemoControlBrowserThumbView::DeleteEntry(CQB_VemoFileEntry* entry) {
    if (entry == nullptr || rules_.delete_greyed(*entry)) {
        return false;
    }
    const std::wstring question =
        browser_grid_text(kBrowserGridDeleteQuestion, L"Delete the file \"%s\"?", L"%s",
                          entry->path.GetFileName().c_str());
    if (MessageBoxW(source_.MenuOwner(), question.c_str(),
                    browser_grid_text(kBrowserGridDeleteCaption, L"Delete File").c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES ||
        !holds(entry)) {
        return false;
    }
    errno = 0;
    if (!entry->path.DeleteToRecycleBin()) {
        const int error = errno;
        browser_grid_error(source_.MenuOwner(),
                           browser_grid_text(kBrowserGridDeleteFailed,
                                             L"Unable to delete the file: %d", L"%d",
                                             std::to_wstring(error)));
        return false;
    }
    drop_entry(entry);
    ShowFolderAgain();
    CQB_VemoBrowserFolderTree* tree = source_.GetTreePane();
    if (rules_.refresh_tree_after_delete && tree != nullptr) {
        tree->Refresh(folder_);
    }
    return true;
}

bool CQB_VemoControlBrowserThumbView::RevealEntry(CQB_VemoFileEntry* entry) {
    return entry != nullptr && tarnix::platform::show_file_in_folder(entry->path.GetPathUtf8());
}

// The moved file leaves the shown folder; the library indexes it again under its new path.
bool CQB_VemoControlBrowserThumbView::MoveEntry(CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogTitle | kFileDialogInitialFolderPath;
    options->title = CQB_WString(
        browser_grid_text(kBrowserGridMoveTitle, L"Choose a folder to move the file to").c_str());
    options->initial_folder_path = source_.GetFolderPath();
    CQB_FilePath chosen;
    {
        auto chooser = std::make_unique<CQB_FolderChooseDialog>();
        chooser->Run(std::move(options), source_.MenuOwner(), [&chosen](CQB_FileDialog* done) {
            const CQB_FileDialogResult* result = done != nullptr ? done->Result() : nullptr;
            if (result != nullptr && result->success) {
                chosen = result->first_path;
            }
        });
    }
    // The folder shown may have changed (and its entries gone) while the chooser was open.
    if (chosen.IsEmpty() || !chosen.Exists() || !holds(entry)) {
        return false;
    }
    CQB_FilePath target;
    target.SetFolderAndName(chosen.GetPath().c_str(), entry->path.GetFileName().c_str());
    CQB_FilePath from = entry->path;
    if (!from.Move(target, false)) {
        browser_grid_error(source_.MenuOwner(),
                           browser_grid_text(kBrowserGridMoveFailed, L"Unable to move the file."));
        return false;
    }
    drop_entry(entry);
    if (CQB_VemoMyLibraryManager* manager = source_.Manager()) {
        // Loading records the row; the entry itself belongs to whoever lists that folder.
        std::unique_ptr<CQB_VemoFileEntry> moved(manager->LoadFile(target, nullptr, 0));
    }
    ShowFolderAgain();
    return true;
}

bool CQB_VemoControlBrowserThumbView::AddToFavorites(CQB_VemoFileEntry* entry) {
    return entry != nullptr && source_.AddFavorite(entry, true);
}

bool CQB_VemoControlBrowserThumbView::RemoveFromFavorites(CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return false;
    }
    ForgetEntry(entry);
    const bool removed = source_.RemoveFavorite(entry);
    ShowFolderAgain();
    return removed;
}

bool CQB_VemoControlBrowserThumbView::EditTags(CQB_VemoFileEntry*) {
    return false;
}

bool CQB_VemoControlMyCanvasThumbView::EditTags(CQB_VemoFileEntry* entry) {
    if (entry == nullptr || rules_.edit_greyed(*entry)) {
        return false;
    }
    CQB_VemoMyCanvasTagsDialog dialog(&source_, entry);
    return dialog.Run();
}

bool CQB_VemoControlMyPatternsThumbView::EditTags(CQB_VemoFileEntry* entry) {
    if (entry == nullptr || rules_.edit_greyed(*entry)) {
        return false;
    }
    CQB_VemoMyPatternsTagsDialog dialog(&source_, entry);
    return dialog.Run();
}

CQB_VemoControlMyCanvasThumbView::CQB_VemoControlMyCanvasThumbView(
    CQB_VemoBrowserGridSource& source)
    : CQB_VemoControlBrowserThumbView(source, kBrowserGridMatRules) {}

void CQB_VemoControlMyCanvasThumbView::DrawCell(CQB_VemoFileEntry& entry,
                                                CQB_DrawContext& dc) const {
    if (draws_thumbnails_) {
        entry.DrawThumbnail(&dc, CQB_EntryRect{0, 0, kRenderSize, kRenderSize}, 0);
    } else {
        entry.DrawPreview(&dc, CQB_EntryRect{0, 0, kRenderSize, kRenderSize});
    }
}

CQB_VemoControlMyPatternsThumbView::CQB_VemoControlMyPatternsThumbView(
    CQB_VemoBrowserGridSource& source)
    : CQB_VemoControlBrowserThumbView(source, kBrowserGridPatternRules) {}

void CQB_VemoControlMyPatternsThumbView::DrawCell(CQB_VemoFileEntry& entry, CQB_DrawContext& dc) {
    entry.DrawThumbnail(&dc, CQB_EntryRect{0, 0, kRenderSize, kRenderSize}, 0);
}

// ---- The grid ---------------------------------------------------------------------------------

template <class View>
CQB_VemoControlBrowserThumbnails<View>::CQB_VemoControlBrowserThumbnails(
    CQB_VemoBrowserGridSource& source)
    : View(source) {
    static bool registered = false;
    static const HBRUSH brush = CreateSolidBrush(kClassBrush);
    tarnix::ui::register_custom_class<CQB_VemoControlBrowserThumbnails<View>>(brush, &registered);
}

template <class View>
CQB_VemoControlBrowserThumbnails<View>::~CQB_VemoControlBrowserThumbnails() {
    if (hwnd_) {
        KillTimer(hwnd_, Grid::kHoverTimer);
    }
    if (tile_.icon != nullptr) {
        DestroyIconHandle(tile_);
    }
}

// No double clicks are asked of the class: the second press of one is a press.
template <class View>
bool CQB_VemoControlBrowserThumbnails<View>::OnAttached() {
    bind_user_data();
    strip_first_ = 0;
    strip_count_ = 0;
    PrepareBuffers();
    return true;
}

template <class View>
void CQB_VemoControlBrowserThumbnails<View>::GetViewRect(RECT* out) const {
    int width = 0;
    int height = 0;
    window_size(&width, &height);
    *out = RECT{0, 0, width, height};
}

template <class View>
void CQB_VemoControlBrowserThumbnails<View>::PrepareBuffers() {
    if (tile_.icon == nullptr) {
        tile_.icon = tarnix::framework::program_icon(UI::kTileIcon);
    }
    render_.CreateSurface(View::kRenderSize, View::kRenderSize, 1);
    if (render_.cr != nullptr) {
        cairo_set_fill_rule(render_.cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    if (spare_.surface == nullptr) {
        spare_.CreateSurface(2 * UI::kStripCell, 2 * UI::kStripCell, 2);
    }
    if (front_.surface == nullptr) {
        front_.CreateSurface(UI::kFirstBufferSize, UI::kFirstBufferSize, 2);
        front_.Clear(UI::kBackground);
    }
    Layout(true, false);
}

template <class View>
void CQB_VemoControlBrowserThumbnails<View>::forget_hover() {
    if (hwnd_) {
        KillTimer(hwnd_, Grid::kHoverTimer);
    }
    hover_ticks_ = 0;
    hovered_ = -1;
}

// The source view deletes the entries of the folder it leaves: nothing here may point at them.
template <class View>
bool CQB_VemoControlBrowserThumbnails<View>::SetFolder(CQB_VemoFileEntry* folder) {
    forget_hover();
    this->menu_entry_ = nullptr;
    this->state_ = View::kStateLoading;
    this->folder_ = folder;
    // Without a folder the page is left empty: the old thumbnails would answer no hover.
    Layout(true, true);
    Paint();
    if (View::kIdleAfterLayout && folder != nullptr) {
        this->state_ = View::kStateIdle;
    }
    return true;
}

template <class View>
bool CQB_VemoControlBrowserThumbnails<View>::Refresh() {
    Layout(true, false);
    Paint();
    return true;
}

template <class View>
void CQB_VemoControlBrowserThumbnails<View>::ForgetEntry(const CQB_VemoFileEntry* entry) {
    if (entry != nullptr && this->GetEntry(hovered_) == entry) {
        forget_hover();
    }
    View::ForgetEntry(entry);
}

template <class View>
void CQB_VemoControlBrowserThumbnails<View>::SetZoom(double zoom) {
    zoom_ = std::isfinite(zoom) && zoom > 0.0
                ? std::clamp(zoom, kBrowserGridMinZoom, kBrowserGridMaxZoom)
                : 1.0;
    forget_hover();
    Layout(true, false);
    Paint();
}

template <class View>
void CQB_VemoControlBrowserThumbnails<View>::GetContentSize(int* width, int* height) const {
    RECT view{};
    GetViewRect(&view);
    *width = std::max(geometry_.Columns() * geometry_.CellPixels(), int(view.right - view.left));
    *height = geometry_.ContentHeight();
}

template <class View>
int CQB_VemoControlBrowserThumbnails<View>::partial_row_offset() const {
    const int cell = geometry_.CellPixels();
    return cell > 0 ? std::max(0, scroll()) % cell : 0;
}

template <class View>
void CQB_VemoControlBrowserThumbnails<View>::Layout(bool reset_scroll, bool force_strip) {
    RECT view{};
    GetViewRect(&view);
    const int width = view.right - view.left;
    const int height = view.bottom - view.top;
    const int count = this->folder_ != nullptr ? static_cast<int>(this->folder_->files.size()) : 0;
    geometry_.Layout(width, height, count, zoom_);
    const int buffer_width = width + UI::kBufferSlack;
    const int buffer_height = geometry_.VisibleHeight() + UI::kBufferSlack;
    for (CQB_DrawContext* buffer : {&front_, &page_}) {
        if (buffer->surface == nullptr || buffer->Width() != buffer_width ||
            buffer->Height() != buffer_height) {
            buffer->CreateSurface(buffer_width, buffer_height, 2);
        }
    }
    if (reset_scroll) {
        this->source_.GetThumbPane().ResetScrollBar(geometry_.ScrollMax());
    }
    RenderEntryStrip(force_strip);
    page_.Clear(UI::kBackground);
    tarnix::ui::library::compose_page_from_strip(page_, strip_, strip_count_, geometry_.Columns(),
                                                 geometry_.CellPixels());
    if (this->EmptyHint() != 0 && this->folder_ != nullptr && count == 0 && page_.cr != nullptr) {
        const std::wstring hint =
            browser_grid_text(this->EmptyHint(), L"Add SVG templates with the add-file button");
        cairo_set_source_rgb(page_.cr, 0.3, 0.3, 0.3);
        page_.DrawTextLayout(hint.c_str(), 0, 0, width, kBrowserGridHintHeight,
                             kBrowserGridHintSize, CQB_DrawContext::kTextCentred);
    }
    page_.DrawOnto(nullptr, front_, nullptr);
}

// A scroll by whole rows keeps the thumbnails both strips hold: only the rows that come into
// view are drawn.
template <class View>
void CQB_VemoControlBrowserThumbnails<View>::RenderEntryStrip(bool force) {
    const int columns = geometry_.Columns();
    const int rows = geometry_.VisibleRows();
    const int first = geometry_.FirstIndex(scroll());
    if (!force && first == strip_first_ && columns == strip_columns_ && rows == strip_rows_) {
        return;
    }
    const bool same_cells = !force && columns == strip_columns_ && rows == strip_rows_;
    strip_columns_ = columns;
    strip_rows_ = rows;
    const int files = this->folder_ != nullptr ? static_cast<int>(this->folder_->files.size()) : 0;
    const int count = std::max(0, std::min(columns * rows, files - first));
    ++strip_builds_;
    std::vector<bool> drawn(static_cast<std::size_t>(count), false);
    if (!same_cells || !shift_strip(first, count, drawn)) {
        tarnix::ui::library::prepare_entry_strip(strip_, count);
    }
    strip_first_ = first;
    int k = 0;
    for (; k < count && strip_.cr != nullptr; ++k) {
        CQB_VemoFileEntry* entry = this->GetEntry(first + k);
        if (entry == nullptr) {
            break;
        }
        if (!drawn[static_cast<std::size_t>(k)]) {
            draw_cell(*entry, k);
        }
    }
    strip_count_ = k;
}

template <class View>
bool CQB_VemoControlBrowserThumbnails<View>::shift_strip(int first, int count,
                                                         std::vector<bool>& drawn) {
    const int shift = first - strip_first_;
    const int wide = std::max(1, std::min(count, UI::kStripWrap)) * UI::kStripCell;
    const int high = std::max(1, (count + UI::kStripWrap - 1) / UI::kStripWrap) * UI::kStripCell;
    if (strip_.surface == nullptr || strip_.Width() != wide || strip_.Height() != high ||
        std::abs(shift) >= strip_count_ ||
        cairo_surface_get_type(strip_.surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    cairo_surface_flush(strip_.surface);
    unsigned char* data = cairo_image_surface_get_data(strip_.surface);
    const int stride = cairo_image_surface_get_stride(strip_.surface);
    const std::size_t cell_bytes = std::size_t(UI::kStripCell) * 4;
    // Down the folder the cells move to lower places, so the copies run upwards; and back.
    const int old_count = strip_count_;
    const auto move_cell = [&](int k) {
        const int from = k + shift;
        if (from < 0 || from >= old_count || k >= count) {
            return;
        }
        const POINT source = tarnix::ui::library::entry_strip_cell(from);
        const POINT target = tarnix::ui::library::entry_strip_cell(k);
        for (int line = 0; line < UI::kStripCell; ++line) {
            std::memmove(data + std::size_t(target.y + line) * stride + std::size_t(target.x) * 4,
                         data + std::size_t(source.y + line) * stride + std::size_t(source.x) * 4,
                         cell_bytes);
        }
        drawn[static_cast<std::size_t>(k)] = true;
    };
    if (shift > 0) {
        for (int k = 0; k < count; ++k) {
            move_cell(k);
        }
    } else {
        for (int k = count - 1; k >= 0; --k) {
            move_cell(k);
        }
    }
    cairo_surface_mark_dirty(strip_.surface);
    // The places left over are drawn afresh, or stay background.
    const int capacity = (wide / UI::kStripCell) * (high / UI::kStripCell);
    for (int k = 0; k < capacity; ++k) {
        if (k < count && drawn[static_cast<std::size_t>(k)]) {
            continue;
        }
        const POINT at = tarnix::ui::library::entry_strip_cell(k);
        strip_.FillRect(RECT{at.x, at.y, at.x + UI::kStripCell, at.y + UI::kStripCell},
                        UI::kBackground);
    }
    return true;
}

// Cell k: the tile at (100 k + 2, 2), the entry's picture drawn into the render buffer and
// painted onto it at the view's scale and inset.
template <class View>
void CQB_VemoControlBrowserThumbnails<View>::draw_cell(CQB_VemoFileEntry& entry, int k) {
    const POINT at = tarnix::ui::library::entry_strip_cell(k);
    const int tile_left = at.x + kBrowserGridTileInset;
    const int tile_top = at.y + kBrowserGridTileInset;
    if (tile_.icon != nullptr) {
        strip_.DrawIcon(tile_, tile_left, tile_top, UI::kTileSize, UI::kTileSize);
    }
    if (render_.cr == nullptr) {
        return;
    }
    ++cells_rendered_;
    render_.Clear(kWhite);
    render_.SetColor(kBlack);
    cairo_set_line_width(render_.cr, 2.0);
    View::DrawCell(entry, render_);
    cairo_surface_flush(render_.surface);
    cairo_t* cr = strip_.cr;
    cairo_save(cr);
    cairo_translate(cr, at.x + View::kPictureInset, at.y + View::kPictureInset);
    cairo_scale(cr, View::kPictureScale, View::kPictureScale);
    cairo_set_source_surface(cr, render_.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, View::kRenderSize, View::kRenderSize);
    cairo_fill(cr);
    cairo_restore(cr);
}

template <class View>
bool CQB_VemoControlBrowserThumbnails<View>::Paint() {
    if (!hwnd_ || front_.surface == nullptr) {
        return false;
    }
    RECT client{};
    ::win::GetClientRect(hwnd_, &client);
    const HDC dc = GetDC(hwnd_);
    if (!dc) {
        return false;
    }
    front_.BlitToDC(0, partial_row_offset(), dc, 0, 0, client.right, client.bottom);
    ReleaseDC(hwnd_, dc);
    return true;
}

template <class View>
int CQB_VemoControlBrowserThumbnails<View>::FindEntry(int x, int y, int* cell_x,
                                                      int* cell_y) const {
    return geometry_.FindEntry(x, y, scroll(), 0, cell_x, cell_y);
}

// The press chooses at once; there is no selection, capture or drag.
template <class View>
bool CQB_VemoControlBrowserThumbnails<View>::OnButtonDown(int x, int y, unsigned) {
    this->source_.GetThumbPane().ActivateEntry(this->GetEntry(FindEntry(x, y)));
    return true;
}

template <class View>
bool CQB_VemoControlBrowserThumbnails<View>::OnRightButtonUp(int x, int y, unsigned) {
    CQB_VemoFileEntry* entry = this->GetEntry(FindEntry(x, y));
    if (entry == nullptr) {
        return false;
    }
    this->ShowContextMenu(entry, x, y);
    return true;
}

template <class View>
bool CQB_VemoControlBrowserThumbnails<View>::OnMouseMove(int x, int y, unsigned) {
    if (View::kLoadingIgnoresMoves && this->state_ == View::kStateLoading) {
        return false;
    }
    int cell_x = 0;
    int cell_y = 0;
    const int index = FindEntry(x, y, &cell_x, &cell_y);
    CQB_VemoFileEntry* entry = this->GetEntry(index);
    this->source_.GetThumbPane().ShowEntryName(entry);
    const int hovered = entry != nullptr ? index : -1;
    if (hovered != hovered_ && this->GetEntry(hovered_) != nullptr) {
        ShowPopOut(hovered_, pop_out_point_, true);
    }
    hovered_ = hovered;
    if (entry != nullptr) {
        const int margin = tarnix::ui::library::ThumbGridGeometry::kMargin;
        pop_out_point_ = POINT{cell_x + margin, cell_y + margin};
        ShowPopOut(index, pop_out_point_, false);
        if (hover_ticks_ < 1) {
            hover_ticks_ = 1;
            SetTimer(hwnd_, Grid::kHoverTimer, Grid::kHoverTime, nullptr);
        }
    }
    Paint();
    return true;
}

template <class View>
void CQB_VemoControlBrowserThumbnails<View>::ShowPopOut(int index, POINT point, bool erase) {
    const int shift = tarnix::ui::library::ThumbGridGeometry::kMargin + Grid::kPopOutShift;
    const int left = point.x - shift;
    const int top = point.y - scroll() + partial_row_offset() - shift;
    const RECT pop{left, top, left + Grid::kPopOutSize, top + Grid::kPopOutSize};
    const POINT at{left, top};
    if (erase) {
        page_.DrawOnto(&at, front_, &pop);
        return;
    }
    const int k = index - strip_first_;
    if (index < 0 || k < 0 || k >= strip_count_ || strip_.surface == nullptr) {
        return;
    }
    const POINT cell = tarnix::ui::library::entry_strip_cell(k);
    const POINT from{cell.x + kBrowserGridTileInset, cell.y + kBrowserGridTileInset};
    strip_.DrawOnto(&from, front_, &pop);
}

// The pop-out goes once the pointer has left the grid for a tick.
template <class View>
void CQB_VemoControlBrowserThumbnails<View>::OnHoverTimer() {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (WindowFromPoint(cursor) == hwnd_) {
        return;
    }
    if (--hover_ticks_ <= 0) {
        KillTimer(hwnd_, Grid::kHoverTimer);
        hover_ticks_ = 0;
        if (this->GetEntry(hovered_) != nullptr) {
            ShowPopOut(hovered_, pop_out_point_, true);
        }
        hovered_ = -1;
        Paint();
    }
}

template <class View>
std::optional<LRESULT> CQB_VemoControlBrowserThumbnails<View>::OnWindowMessage(UINT message,
                                                                             WPARAM wparam,
                                                                             LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    const auto keys = static_cast<unsigned>(wparam);
    const auto answered = [](bool handled) -> std::optional<LRESULT> {
        return handled ? std::optional<LRESULT>(1) : std::nullopt;
    };
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Paint(); });
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            Layout(true, false);
            Paint();
            return 0;
        case WM_TIMER:
            if (wparam == Grid::kHoverTimer) {
                OnHoverTimer();
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
            // The pane scrolls: its bar holds the position.
            SendMessageW(GetParent(hwnd_), message, wparam, lparam);
            return 0;
        case WM_MOUSEMOVE:
            return answered(OnMouseMove(x, y, keys));
        case WM_LBUTTONDOWN:
            return answered(OnButtonDown(x, y, keys));
        case WM_RBUTTONUP:
            return answered(OnRightButtonUp(x, y, keys));
        case WM_COMMAND:
            View::OnCommand(LOWORD(wparam));
            return 0;
        default:
            break;
    }
    return std::nullopt;
}

template class CQB_VemoControlBrowserThumbnails<CQB_VemoControlMyCanvasThumbView>;
template class CQB_VemoControlBrowserThumbnails<CQB_VemoControlMyPatternsThumbView>;

// ---- The list form ----------------------------------------------------------------------------

template <class View>
bool CQB_VemoControlBrowserThumbListView<View>::OnAttached() {
    if (!CQB_ControlListView::OnAttached()) {
        return false;
    }
    CQB_VemoControlMyLibraryThumbListView::ColumnSpec columns[std::size(kColumnStrings)];
    for (std::size_t i = 0; i < std::size(kColumnStrings); ++i) {
        columns[i] = {kColumnStrings[i], kColumnWidths[i]};
    }
    CQB_VemoControlMyLibraryThumbListView::InsertColumns(*this, columns,
                                                         static_cast<int>(std::size(columns)));
    return true;
}

template <class View>
bool CQB_VemoControlBrowserThumbListView<View>::SetFolder(CQB_VemoFileEntry* folder) {
    this->folder_ = folder;
    this->menu_entry_ = nullptr;
    CQB_VemoControlMyLibraryThumbListView::FillRows(*this, folder);
    return folder != nullptr;
}

template <class View>
void CQB_VemoControlBrowserThumbListView<View>::ShowRowMenu(int row) {
    Item item;
    item.mask = LVIF_PARAM;
    item.item = row;
    if (row < 0 || !GetItem(&item)) {
        return;
    }
    // Only an entry the shown folder still holds.
    auto* entry = reinterpret_cast<CQB_VemoFileEntry*>(item.data);
    if (!this->holds(entry)) {
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(GetHwnd(), &cursor);
    this->ShowContextMenu(entry, cursor.x, cursor.y);
}

template class CQB_VemoControlBrowserThumbListView<CQB_VemoControlMyCanvasThumbView>;
template class CQB_VemoControlBrowserThumbListView<CQB_VemoControlMyPatternsThumbView>;
