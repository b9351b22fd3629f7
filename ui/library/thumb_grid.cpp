// The thumbnail grid of a source view: drawing, hover pop-outs, selection input and the entry
// context menu with its file operations.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <string>

#include <cairo.h>

#include "core/draw/draw_context.h"
#include "core/text/string_table.h"
#include "framework/controls/control_class.h"
#include "framework/dialogs/file_dialog.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/sys/file_manager.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/library/folder_dialogs.h"
#include "ui/library/library_window.h"

using namespace ::win;

namespace {

constexpr COLORREF kGridTileFrame = 0xAAAAAA;
constexpr unsigned kErrorCaptionString = 133;
constexpr unsigned kDeleteFailedString = 329;
constexpr unsigned kMoveTitleString = 334;
constexpr unsigned kMoveFailedString = 342;
constexpr unsigned kDeleteQuestionString = 343;
constexpr unsigned kDeleteCaptionString = 344;

std::wstring grid_string(unsigned id, const wchar_t* fallback) {
    std::wstring text;
    return tarnix::core::load_string(id, text) && !text.empty() ? text : std::wstring(fallback);
}

bool grid_key_down(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// "%s" and "%d" of a string table text, filled once.
std::wstring grid_fill(std::wstring text, const wchar_t* marker, const std::wstring& value) {
    const std::size_t at = text.find(marker);
    if (at != std::wstring::npos) {
        text.replace(at, 2, value);
    }
    return text;
}

std::wstring grid_leaf_name(const CQB_FilePath& path) {
    const std::wstring text = path.GetPath();
    const std::size_t slash = text.find_last_of(L"/\\");
    return slash == std::wstring::npos ? text : text.substr(slash + 1);
}

}  // namespace

CQB_VemoControlMyLibraryThumbnails::CQB_VemoControlMyLibraryThumbnails(
    CQB_VemoMyLibraryThumbView& pane)
    : pane_(pane),
      input_(pane.View().GetSelection(), [this](int index) { return GetEntry(index); }) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlMyLibraryThumbnails>(HBRUSH(), &registered);
}

CQB_VemoControlMyLibraryThumbnails::~CQB_VemoControlMyLibraryThumbnails() {
    if (tile_.icon != nullptr) {
        DestroyIconHandle(tile_);
    }
    if (badge_.icon != nullptr) {
        DestroyIconHandle(badge_);
    }
}

bool CQB_VemoControlMyLibraryThumbnails::OnAttached() {
    attach_window();
    // A picture that does not load leaves its handle null and draws nothing.
    if (tile_.icon == nullptr) {
        tile_.icon = tarnix::framework::program_icon(kTileIcon);
    }
    if (badge_.icon == nullptr) {
        badge_.icon = tarnix::framework::program_icon(kBadgeIcon);
    }
    Relayout();
    return true;
}

CQB_VemoFileEntry* CQB_VemoControlMyLibraryThumbnails::GetEntry(int index) const {
    if (folder_ == nullptr || index < 0 || static_cast<std::size_t>(index) >= folder_->files.size()) {
        return nullptr;
    }
    return folder_->files[static_cast<std::size_t>(index)];
}

void CQB_VemoControlMyLibraryThumbnails::SetFolder(CQB_VemoFileEntry* folder) {
    state_ = kStateLoading;
    pane_.View().GetSelection().Clear();
    folder_ = folder;
    no_picture_.clear();
    strip_stale_ = true;
    menu_entry_ = nullptr;
    hovered_ = -1;
    input_.Reset();
    pane_.ScrollBar().SetPos(0, true);
    Relayout();
    state_ = kStateIdle;
}

void CQB_VemoControlMyLibraryThumbnails::ForgetEntry(const CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    if (GetEntry(hovered_) == entry) {
        hovered_ = -1;
    }
    if (menu_entry_ == entry) {
        menu_entry_ = nullptr;
    }
    pane_.View().GetSelection().Clear();
    input_.Reset();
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
    geometry_.Layout(width, height, folder_ != nullptr ? static_cast<int>(folder_->files.size()) : 0,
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

int CQB_VemoControlMyLibraryThumbnails::Selected() const {
    const auto& entries = pane_.View().GetSelection().entries;
    return entries.empty() ? -1 : entries.begin()->first;
}

int CQB_VemoControlMyLibraryThumbnails::IndexAt(int x, int y) const {
    return geometry_.FindEntry(x, y, ScrollPos(), 0);
}

RECT CQB_VemoControlMyLibraryThumbnails::PopOutRect() const {
    if (GetEntry(hovered_) == nullptr || geometry_.Columns() <= 0) {
        return RECT{};
    }
    const int cell = geometry_.CellPixels();
    const int left = hovered_ % geometry_.Columns() * cell - kPopOutShift;
    const int top = hovered_ / geometry_.Columns() * cell - ScrollPos() - kPopOutShift;
    return RECT{left, top, left + kPopOutSize, top + kPopOutSize};
}

void CQB_VemoControlMyLibraryThumbnails::render_strip(int first, int count) {
    if (!strip_stale_ && first == strip_first_ && count == strip_count_ &&
        geometry_.Columns() == strip_columns_ && geometry_.VisibleRows() == strip_rows_) {
        return;
    }
    strip_stale_ = false;
    strip_first_ = first;
    strip_count_ = count;
    strip_columns_ = geometry_.Columns();
    strip_rows_ = geometry_.VisibleRows();
    ++strip_builds_;
    const int wide = std::max(1, std::min(count, kStripWrap));
    const int high = std::max(1, (count + kStripWrap - 1) / kStripWrap);
    if (strip_.Width() != wide * kStripCell || strip_.Height() != high * kStripCell) {
        strip_.CreateSurface(wide * kStripCell, high * kStripCell, 2);
    }
    strip_.Clear(kBackground);
    for (int k = 0; k < count; ++k) {
        CQB_VemoFileEntry* entry = GetEntry(first + k);
        if (entry == nullptr) {
            break;
        }
        const int x = k % kStripWrap * kStripCell;
        const int y = k / kStripWrap * kStripCell;
        draw_cell(strip_, *entry, RECT{x, y, x + kStripCell, y + kStripCell}, 2);
    }
}

// The strip's cells scaled into the grid's cells; the partial top row by the scroll offset.
void CQB_VemoControlMyLibraryThumbnails::render() {
    CQB_DrawContext* context = fitted_context();
    if (!context) {
        return;
    }
    CQB_DrawContext& dc = *context;
    dc.Clear(kBackground);
    const int columns = geometry_.Columns();
    if (folder_ == nullptr || columns <= 0 || dc.cr == nullptr) {
        return;
    }
    const int scroll = std::max(0, ScrollPos());
    const int cell = geometry_.CellPixels();
    const int first = geometry_.FirstIndex(scroll);
    const int count = std::max(
        0, std::min(columns * geometry_.VisibleRows(),
                    static_cast<int>(folder_->files.size()) - first));
    render_strip(first, count);
    if (strip_.surface == nullptr) {
        return;
    }
    const CQB_VemoFileEntrySelection& selection = pane_.View().GetSelection();
    for (int k = 0; k < count; ++k) {
        const int index = first + k;
        const int left = index % columns * cell;
        const int top = index / columns * cell - scroll;
        const double source_x = k % kStripWrap * kStripCell;
        const double source_y = k / kStripWrap * kStripCell;
        cairo_t* cr = dc.cr;
        cairo_save(cr);
        cairo_rectangle(cr, left, top, cell, cell);
        cairo_clip(cr);
        cairo_translate(cr, left, top);
        cairo_scale(cr, cell / static_cast<double>(kStripCell), cell / static_cast<double>(kStripCell));
        cairo_set_source_surface(cr, strip_.surface, -source_x, -source_y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
        cairo_paint(cr);
        cairo_restore(cr);
        if (selection.FindEntry(index) != nullptr) {
            dc.FillRectAlpha(RECT{left, top, left + cell, top + cell}, kSelection, kSelectionAlpha);
        }
    }
    // The hovered entry pops out at the strip's full size over its neighbours.
    const int k = hovered_ - first;
    if (GetEntry(hovered_) != nullptr && k >= 0 && k < count &&
        input_.MouseMode() != tarnix::ui::library::ThumbGridInput::kBand) {
        const RECT pop = PopOutRect();
        cairo_t* cr = dc.cr;
        cairo_save(cr);
        cairo_rectangle(cr, pop.left, pop.top, kPopOutSize, kPopOutSize);
        cairo_clip(cr);
        cairo_set_source_surface(cr, strip_.surface, pop.left - (k % kStripWrap * kStripCell + 2),
                                 pop.top - (k / kStripWrap * kStripCell + 2));
        cairo_paint(cr);
        cairo_restore(cr);
        if (selection.FindEntry(hovered_) != nullptr) {
            dc.FillRectAlpha(pop, kSelection, kSelectionAlpha);
        }
    }
    if (input_.MouseMode() == tarnix::ui::library::ThumbGridInput::kBand) {
        draw_band();
    }
}

// The entry draws itself on its tile: designs their objects, projects their previews, patterns
// their thumbnails.
void CQB_VemoControlMyLibraryThumbnails::draw_cell(CQB_DrawContext& dc, CQB_VemoFileEntry& entry,
                                                   const RECT& square, int inset) {
    const int size = square.right - square.left;
    const int tile_size = size - 2 * inset;
    if (tile_.icon != nullptr) {
        dc.DrawIcon(tile_, square.left + inset, square.top + inset, tile_size, tile_size);
    } else {
        const RECT tile{square.left + inset, square.top + inset, square.right - inset,
                        square.bottom - inset};
        dc.FillRect(tile, kWhite);
        dc.StrokeRect(tile, kGridTileFrame);
    }
    // Native designs draw only a loaded group; a file that did not load is not read again.
    if (!entry.HasObjects() && no_picture_.count(&entry) == 0 && !entry.LoadObjects(0)) {
        no_picture_.insert(&entry);
    }
    // The picture takes 80 of the cell's 100 pixels.
    const int margin = size / 10;
    const CQB_EntryRect target{square.left + margin, square.top + margin, square.right - margin,
                               square.bottom - margin};
    if (no_picture_.count(&entry) == 0 && target.right > target.left &&
        target.bottom > target.top) {
        entry.DrawThumbnail(&dc, target, 0);
    }
    if (entry.HasParts() && badge_.icon != nullptr) {
        dc.DrawIcon(badge_, square.left + inset, square.top + inset, tile_size, tile_size);
    }
}

// Grey, dashed two on two off.
void CQB_VemoControlMyLibraryThumbnails::draw_band() {
    cairo_t* cr = buffer_.Context().cr;
    if (cr == nullptr) {
        return;
    }
    const double left = std::min(input_.PressX(), static_cast<int>(band_end_.x));
    const double top = std::min(input_.PressY(), static_cast<int>(band_end_.y));
    const double width = std::abs(input_.PressX() - static_cast<int>(band_end_.x));
    const double height = std::abs(input_.PressY() - static_cast<int>(band_end_.y));
    const double dash[] = {2.0, 2.0};
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.5333, 0.5333, 0.5333);
    cairo_set_line_width(cr, 1.0);
    cairo_set_dash(cr, dash, 2, 0.0);
    cairo_rectangle(cr, left + 0.5, top + 0.5, width, height);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CQB_VemoControlMyLibraryThumbnails::on_mouse_move(int x, int y) {
    if (state_ == kStateLoading) {
        return;
    }
    if (!input_.Move(x, y)) {
        if (input_.MouseMode() == tarnix::ui::library::ThumbGridInput::kBand) {
            band_end_ = POINT{x, y};
            input_.UpdateBand(geometry_, ScrollPos(), x, y);
            Redraw();
        }
        return;
    }
    const int index = IndexAt(x, y);
    CQB_VemoFileEntry* entry = GetEntry(index);
    pane_.ShowEntryName(entry);
    const int hovered = entry != nullptr ? index : -1;
    if (hovered != hovered_) {
        hovered_ = hovered;
        Redraw();
    }
    if (entry != nullptr && hover_ticks_ < 1) {
        hover_ticks_ = 1;
        SetTimer(hwnd_, kHoverTimer, kHoverTime, nullptr);
    }
}

// The pop-out goes once the pointer has left the grid for a tick.
void CQB_VemoControlMyLibraryThumbnails::on_hover_timer() {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (WindowFromPoint(cursor) == hwnd_) {
        return;
    }
    if (--hover_ticks_ <= 0) {
        KillTimer(hwnd_, kHoverTimer);
        hovered_ = -1;
        Redraw();
    }
}

HMENU CQB_VemoControlMyLibraryThumbnails::PrepareContextMenu(CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return HMENU();
    }
    // The pane's folder: the list form shows it while the grid holds none.
    const CQB_VemoFileEntry* shown = pane_.Folder();
    const bool favorites = shown != nullptr && shown->folder_kind == kFolderFavorites;
    const HMENU menu =
        LoadMenuW(HINSTANCE(), MAKEINTRESOURCEW(favorites ? kFavoritesMenu : kEntryMenu));
    if (!menu) {
        return HMENU();
    }
    const HMENU popup = GetSubMenu(menu, 0);
    const bool instructions = entry->HasInstructions() && pane_.View().CanShowInstructions();
    EnableMenuItem(popup, tarnix::cmd::kLibraryEntryInstructions,
                   MF_BYCOMMAND | (instructions ? MF_ENABLED : MF_GRAYED));
    // Files the program's own library holds cannot be deleted from here.
    EnableMenuItem(popup, tarnix::cmd::kLibraryEntryDeleteFile,
                   MF_BYCOMMAND | (entry->library_folder || entry->locked ? MF_GRAYED : MF_ENABLED));
    menu_entry_ = entry;
    return menu;
}

void CQB_VemoControlMyLibraryThumbnails::ShowContextMenu(CQB_VemoFileEntry* entry, int x, int y) {
    const HMENU menu = PrepareContextMenu(entry);
    if (!menu) {
        return;
    }
    POINT at{x, y};
    ClientToScreen(hwnd_, &at);
    const int command = static_cast<int>(TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD, at.x,
                                                        at.y, 0, pane_.View().GetHwnd(), nullptr));
    DestroyMenu(menu);
    if (command != 0) {
        OnCommand(static_cast<unsigned>(command));
    }
}

bool CQB_VemoControlMyLibraryThumbnails::OnCommand(unsigned command) {
    CQB_VemoFileEntry* entry = menu_entry_;
    if (entry == nullptr) {
        return false;
    }
    CQB_VemoMyLibraryViewUI& view = pane_.View();
    switch (command) {
        case tarnix::cmd::kLibraryEntryDeleteFile: {
            if (entry->library_folder || entry->locked) {
                return true;
            }
            const std::wstring question =
                grid_fill(grid_string(kDeleteQuestionString, L"Delete the file \"%s\"?"), L"%s",
                          grid_leaf_name(entry->path));
            if (MessageBoxW(view.GetHwnd(), question.c_str(),
                            grid_string(kDeleteCaptionString, L"Delete File").c_str(),
                            MB_YESNO | MB_ICONQUESTION) != IDYES) {
                return true;
            }
            ForgetEntry(entry);
            if (!entry->path.DeleteToRecycleBin()) {
                const std::wstring text = grid_fill(
                    grid_string(kDeleteFailedString, L"Unable to delete the file: %d"), L"%d", L"1");
                MessageBoxW(view.GetHwnd(), text.c_str(),
                            grid_string(kErrorCaptionString, L"Error").c_str(), MB_OK | MB_ICONERROR);
                return true;
            }
            view.ForgetFileEntry(entry);
            pane_.ShowFolderAgain();
            return true;
        }
        case tarnix::cmd::kLibraryEntryRevealFile:
            tarnix::platform::show_file_in_folder(entry->path.GetPathUtf8());
            return true;
        case tarnix::cmd::kLibraryEntryRenameFile: {
            CQB_VemoSvgRenameFileDialog dialog(entry);
            if (dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoSvgRenameFileDialog::kResource),
                               view.GetHwnd(), 0) == IDOK) {
                pane_.ShowFolderAgain();
            }
            return true;
        }
        case tarnix::cmd::kLibraryEntryMoveFile: {
            auto options = std::make_unique<CQB_FileDialogOptions>();
            options->flags = kFileDialogTitle | kFileDialogInitialFolderPath;
            options->title = CQB_WString(
                grid_string(kMoveTitleString, L"Choose a folder to move the file to").c_str());
            options->initial_folder_path = view.GetFolderPath();
            CQB_FilePath chosen;
            CQB_FolderChooseDialog chooser;
            chooser.Run(std::move(options), view.GetHwnd(), [&chosen](CQB_FileDialog* done) {
                const CQB_FileDialogResult* result = done != nullptr ? done->Result() : nullptr;
                if (result != nullptr && result->success) {
                    chosen = result->first_path;
                }
            });
            if (chosen.IsEmpty() || !chosen.Exists() || menu_entry_ != entry) {
                return true;
            }
            CQB_FilePath target;
            target.SetFolderAndName(chosen.GetPath().c_str(), grid_leaf_name(entry->path).c_str());
            CQB_FilePath source = entry->path;
            if (!source.Move(target, false)) {
                MessageBoxW(view.GetHwnd(),
                            grid_string(kMoveFailedString, L"Unable to move the file.").c_str(),
                            grid_string(kErrorCaptionString, L"Error").c_str(), MB_OK | MB_ICONERROR);
                return true;
            }
            // The old folder lets go of it: the target folder lists it when it is read.
            ForgetEntry(entry);
            view.ForgetFileEntry(entry);
            pane_.ShowFolderAgain();
            return true;
        }
        case tarnix::cmd::kLibraryEntryAddToFavorites:
            view.AddFavorite(entry, true);
            return true;
        case tarnix::cmd::kLibraryEntryRemoveFromFavorites:
            ForgetEntry(entry);
            view.RemoveFavorite(entry);
            pane_.ShowFolderAgain();
            return true;
        case tarnix::cmd::kLibraryEntryInstructions:
            return view.ShowInstructions(entry);
        default:
            return false;
    }
}

std::optional<LRESULT> CQB_VemoControlMyLibraryThumbnails::OnWindowMessage(UINT message,
                                                                         WPARAM wparam,
                                                                         LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    using Input = tarnix::ui::library::ThumbGridInput;
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Redraw(); });
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            Relayout();
            return 0;
        case WM_TIMER:
            if (wparam == kHoverTimer) {
                on_hover_timer();
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
            // The pane scrolls: its bar holds the position.
            SendMessageW(GetParent(hwnd_), message, wparam, lparam);
            return 0;
        case WM_MOUSEMOVE:
            on_mouse_move(x, y);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            if (state_ == kStateLoading) {
                return 0;
            }
            const bool shift = grid_key_down(VK_SHIFT) || (wparam & MK_SHIFT) != 0;
            const bool ctrl = grid_key_down(VK_CONTROL) || (wparam & MK_CONTROL) != 0;
            input_.Press(IndexAt(x, y), x, y, shift, ctrl, state_ == kStateIdle);
            band_end_ = POINT{x, y};
            if (input_.MouseMode() == Input::kPressed || input_.MouseMode() == Input::kBand) {
                ::win::SetCapture(hwnd_);
            }
            Redraw();
            return 0;
        }
        case WM_LBUTTONUP: {
            if (state_ == kStateLoading) {
                return 0;
            }
            const int mode = input_.MouseMode();
            if (mode == Input::kPressed || mode == Input::kBand || mode == Input::kDragging) {
                ::win::ReleaseCapture();
            }
            CQB_VemoFileEntry* activated = GetEntry(input_.Release(IndexAt(x, y)));
            Redraw();
            if (activated != nullptr) {
                pane_.ActivateEntry(activated);
            }
            return 0;
        }
        case WM_COMMAND:
            // A menu command posted for the remembered menu entry.
            OnCommand(LOWORD(wparam));
            return 0;
        case WM_RBUTTONUP: {
            CQB_VemoFileEntry* entry = GetEntry(IndexAt(x, y));
            if (entry == nullptr) {
                return 0;
            }
            ShowContextMenu(entry, x, y);
            return 0;
        }
        default:
            break;
    }
    return std::nullopt;
}

// ---- The source view's entry services ---------------------------------------------------------

CQB_FilePath CQB_VemoMyLibraryViewUI::GetFolderPath() const {
    return shown_folder_ != nullptr ? shown_folder_->path : CQB_FilePath();
}

void CQB_VemoMyLibraryViewUI::ForgetFileEntry(CQB_VemoFileEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    selection_.Clear();
    CQB_VemoMyLibraryManager* manager = Manager();
    if (manager != nullptr) {
        manager->RemoveEntry(entry);
        // The lists that borrow it (a search result may be the folder shown) keep the others.
        for (CQB_VemoFileEntry* list : {static_cast<CQB_VemoFileEntry*>(manager->SearchResult()),
                                        manager->FavoritesFolder(),
                                        manager->RecentDownloadsFolder()}) {
            if (list != nullptr && list != entry->parent) {
                list->RemoveChild(entry, kChildBorrow);
            }
        }
    }
    CQB_VemoFileEntry* folder = entry->parent;
    if (folder != nullptr && folder->RemoveChild(entry, 0)) {
        delete entry;
        Tree().RefreshLabel(folder);
    }
    RefreshFavoritesItem();
}

bool CQB_VemoMyLibraryViewUI::CanShowInstructions() const {
    return host_ != nullptr && host_->HasInstructionsWindow();
}

bool CQB_VemoMyLibraryViewUI::ShowInstructions(CQB_VemoFileEntry* entry) {
    if (entry == nullptr || !CanShowInstructions() ||
        (entry->entry_type != kEntryVemo && entry->entry_type != kEntryPlyx)) {
        return false;
    }
    CQB_FilePath folder;
    if (!folder.SetInTempFolder(kInstructionsFolder, true)) {
        return false;
    }
    std::error_code error;
    // A failure shows when the pages cannot be written.
    std::filesystem::create_directories(std::filesystem::path(folder.GetPathUtf8()), error);
    // Pages of the design shown before would linger under names this one does not write.
    for (const auto& item :
         std::filesystem::directory_iterator(std::filesystem::path(folder.GetPathUtf8()), error)) {
        if (item.is_regular_file(error) || item.is_symlink(error)) {
            std::filesystem::remove(item.path(), error);
        }
    }
    if (!entry->WriteInstructions(folder)) {
        return false;
    }
    CQB_FilePath page;
    page.SetInFolder(folder, L"index.html");
    return page.Exists() && host_->ShowInstructionsPage(page);
}
