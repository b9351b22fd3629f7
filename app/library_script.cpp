#include "app/library_script.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/fills/image_cache.h"
#include "library/db/library_db.h"
#include "library/entries/file_entry.h"
#include "library/managers/library_manager.h"
#include "platform/win/common_controls.h"
#include "platform/win/input.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/library/font_view.h"
#include "ui/library/library_window.h"
#include "ui/mainwindow/app_folder_paths.h"
#include "ui/mainwindow/library_loaders.h"
#include "ui/mainwindow/library_window_host.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {

bool write_library_state(const CQB_VemoWorkspaceUI& workspace, const std::string& path) {
    std::ofstream out(path);
    out << "databases";
    if (const CQB_VemoLibraryDatabases* databases = FindLibraryDatabases()) {
        for (const auto& index : databases->indexes) {
            out << " " << index->name.ToUtf8StdString() << "=" << (index->IsOpen() ? 1 : 0);
        }
    }
    out << "\n";
    static constexpr struct {
        const char* name;
        CQB_VemoWorkspacePartKind kind;
    } kLoaders[] = {{"designs", CQB_VemoWorkspacePartKind::kMyLibraryLoader},
                    {"fonts", CQB_VemoWorkspacePartKind::kFontsLoader},
                    {"projects", CQB_VemoWorkspacePartKind::kProjectsLoader},
                    {"patterns", CQB_VemoWorkspacePartKind::kPatternsLoader},
                    {"mats", CQB_VemoWorkspacePartKind::kMatTemplatesLoader}};
    for (const auto& loader : kLoaders) {
        out << tarnix::ui::DescribeLibraryLoader(
            loader.name,
            dynamic_cast<const CQB_VemoLibraryLoaderPart*>(workspace.GetPart(loader.kind)));
    }
    const CQB_VemoFileEntryFolder* root = tarnix::ui::GetLibraryRoot(workspace);
    out << "root " << (root != nullptr ? 1 : 0) << "\n";
    out << "pattern-store " << GetPatternCache().Size() << "\n";
    return static_cast<bool>(out);
}

bool write_app_folders(const std::string& path) {
    std::ofstream out(path);
    static constexpr struct {
        const char* name;
        const CQB_FilePath& (*folder)();
    } kFolders[] = {{"pens", &tarnix::ui::PensFolder},
                    {"palettes", &tarnix::ui::PalettesFolder},
                    {"mats", &tarnix::ui::MatsFolder},
                    {"line-styles", &tarnix::ui::LineStylesFolder},
                    {"cut-plugins", &tarnix::ui::CutPluginsFolder}};
    for (const auto& folder : kFolders) {
        out << folder.name << " " << folder.folder().GetPathUtf8() << "\n";
    }
    return static_cast<bool>(out);
}

namespace {

int library_script_number(const std::string& text, int fallback) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

// "My Designs/Birds" from the tree's top folder down; a search result is "search".
std::string library_title_path(const CQB_VemoFileEntry* folder) {
    if (folder == nullptr) {
        return "none";
    }
    std::string path;
    for (const CQB_VemoFileEntry* at = folder; at != nullptr && at->entry_type != kEntryRoot;
         at = at->parent) {
        const std::string title = at->title.ToUtf8StdString();
        path = path.empty() ? title : title + "/" + path;
    }
    return path.empty() ? "search" : path;
}

// The centre of grid cell INDEX in the grid's client coordinates, scrolled into view first;
// false past the folder's end.
bool library_cell_point(CQB_VemoMyLibraryThumbView& pane, int index, ::win::POINT* at) {
    if (index < 0 || index >= pane.Grid().CellCount()) {
        return false;
    }
    int cell[4];
    pane.Grid().Geometry().CellRect(index, cell);
    int width = 0;
    int height = 0;
    pane.Grid().GetSize(&width, &height);
    if (cell[1] < pane.GetScrollPos() || cell[3] > pane.GetScrollPos() + height) {
        pane.ScrollBar().SetPos(cell[1], true);
        pane.RedrawGrid();
    }
    at->x = (cell[0] + cell[2]) / 2;
    at->y = (cell[1] + cell[3]) / 2 - pane.GetScrollPos();
    return true;
}

void library_mouse(CQB_VemoMyLibraryThumbView& pane, ::win::UINT message, ::win::WPARAM keys,
                   ::win::POINT at) {
    ::win::SendMessageW(pane.Grid().GetHwnd(), message, keys, ::win::MAKELPARAM(at.x, at.y));
}

// A double click on grid cell INDEX, as the system delivers it: press, release, the double
// click's press and its release.
bool library_double_click(CQB_VemoMyLibraryThumbView& pane, int index) {
    ::win::POINT at{};
    if (pane.GetViewMode() != CQB_VemoMyLibraryThumbView::kGridMode ||
        !library_cell_point(pane, index, &at)) {
        return false;
    }
    library_mouse(pane, ::win::WM_LBUTTONDOWN, ::win::MK_LBUTTON, at);
    library_mouse(pane, ::win::WM_LBUTTONUP, 0, at);
    library_mouse(pane, ::win::WM_LBUTTONDBLCLK, ::win::MK_LBUTTON, at);
    library_mouse(pane, ::win::WM_LBUTTONUP, 0, at);
    return true;
}

// A click on part INDEX of the open parts panel; false while no panel shows that part.
bool library_click_part(CQB_VemoMyLibraryThumbView& pane, int index) {
    CQB_VemoControlMyLibraryThumbnails& grid = pane.Grid();
    int left = 0;
    int top = 0;
    if (pane.GetViewMode() != CQB_VemoMyLibraryThumbView::kGridMode ||
        grid.State() != CQB_VemoControlMyLibraryThumbnails::kStatePanelOpen ||
        grid.PanelTop() < 0 || !grid.Panel().PartCell(index, &left, &top)) {
        return false;
    }
    const int half = grid.Geometry().CellPixels() / 2;
    const int cell = grid.Geometry().CellPixels();
    // The panel's top in the grid's client coordinates: the page's first row is the one the
    // scroll position lies in.
    const int scroll = pane.GetScrollPos();
    const ::win::POINT at{left + half,
                          grid.PanelTop() + top + half - (cell > 0 ? scroll % cell : 0)};
    library_mouse(pane, ::win::WM_LBUTTONDOWN, ::win::MK_LBUTTON, at);
    library_mouse(pane, ::win::WM_LBUTTONUP, 0, at);
    return true;
}

// Press and release on a grid cell (scrolled into view) or a list row's activation.
bool library_click(CQB_VemoMyLibraryThumbView& pane, int index) {
    if (pane.GetViewMode() == CQB_VemoMyLibraryThumbView::kListMode) {
        CQB_VemoFileEntry* entry = pane.List().GetEntry(index);
        return entry != nullptr && pane.ActivateEntry(entry);
    }
    ::win::POINT at{};
    if (!library_cell_point(pane, index, &at)) {
        return false;
    }
    library_mouse(pane, ::win::WM_LBUTTONDOWN, ::win::MK_LBUTTON, at);
    library_mouse(pane, ::win::WM_LBUTTONUP, 0, at);
    return true;
}

// "library-font-filter INDEX" chooses the filter box's item, "library-font-row INDEX" clicks a
// row of the font list, as the user does.
bool library_font_step(CQB_VemoMyLibraryView_Fonts& view, const std::string& verb, int index) {
    CQB_VemoMyLibraryTreeView_Fonts& pane = view.FontPane();
    if (verb == "library-font-filter") {
        if (index < 0 || index >= pane.Filter().GetCount() || !pane.Filter().SetSelection(index)) {
            return false;
        }
        ::win::SendMessageW(pane.GetHwnd(), ::win::WM_COMMAND,
                            ::win::MAKEWPARAM(CQB_VemoMyLibraryTreeView_Fonts::kFilterItem,
                                              ::win::CBN_SELCHANGE),
                            0);
        return true;
    }
    const ::win::HWND list = pane.FontList().GetHwnd();
    if (index < 0 || index >= pane.FontList().GetItemCount() || !list) {
        return false;
    }
    pane.FontList().SelectRow(index);
    ::win::NMHDR header{};
    header.hwndFrom = list;
    header.idFrom = CQB_VemoMyLibraryTreeView_Fonts::kFontListItem;
    header.code = ::win::NM_CLICK;
    ::win::SendMessageW(pane.GetHwnd(), ::win::WM_NOTIFY, header.idFrom,
                        reinterpret_cast<::win::LPARAM>(&header));
    return true;
}

// The grid's own steps: "library-press INDEX [shift|ctrl]", "library-release INDEX",
// "library-hover INDEX", "library-band FROM TO" and "library-menu INDEX ID".
bool library_grid_step(CQB_VemoMyLibraryThumbView& pane, const std::string& verb,
                       const std::string& argument) {
    if (pane.GetViewMode() != CQB_VemoMyLibraryThumbView::kGridMode) {
        return false;
    }
    const std::size_t space = argument.find(' ');
    const int index = library_script_number(argument.substr(0, space), -1);
    const std::string rest = space == std::string::npos ? "" : argument.substr(space + 1);
    ::win::POINT at{};
    if (!library_cell_point(pane, index, &at)) {
        return false;
    }
    if (verb == "library-press") {
        const ::win::WPARAM keys = rest == "shift" ? ::win::MK_SHIFT
                                   : rest == "ctrl" ? ::win::MK_CONTROL
                                                    : 0;
        if (!rest.empty() && keys == 0) {
            return false;
        }
        library_mouse(pane, ::win::WM_LBUTTONDOWN, ::win::MK_LBUTTON | keys, at);
        return true;
    }
    if (verb == "library-release" || verb == "library-hover") {
        library_mouse(pane, verb == "library-hover" ? ::win::WM_MOUSEMOVE : ::win::WM_LBUTTONUP, 0,
                      at);
        return true;
    }
    if (verb == "library-band") {
        // From the margin of cell FROM (no entry there) to the middle of cell TO.
        ::win::POINT to{};
        const int cell = pane.Grid().Geometry().CellPixels();
        if (!library_cell_point(pane, library_script_number(rest, -1), &to) ||
            !library_cell_point(pane, index, &at)) {
            return false;
        }
        const ::win::POINT from{at.x - cell / 2 + 2, at.y - cell / 2 + 2};
        library_mouse(pane, ::win::WM_LBUTTONDOWN, ::win::MK_LBUTTON, from);
        library_mouse(pane, ::win::WM_MOUSEMOVE, ::win::MK_LBUTTON, to);
        library_mouse(pane, ::win::WM_LBUTTONUP, 0, to);
        return true;
    }
    if (verb == "library-menu") {
        const ::win::HMENU menu = pane.Grid().PrepareContextMenu(pane.Grid().GetEntry(index));
        const bool posted =
            post_menu_choice(menu, pane.Grid().GetHwnd(), library_script_number(rest, -1));
        if (menu) {
            ::win::DestroyMenu(menu);
        }
        return posted;
    }
    return false;
}

void library_drag_drain() {
    ::win::MSG msg;
    for (int i = 0; i < 10000 && ::win::PeekMessageW(&msg, ::win::HWND(), 0, 0, ::win::PM_REMOVE);
         ++i) {
        ::win::TranslateMessage(&msg);
        ::win::DispatchMessageW(&msg);
    }
}

}  // namespace

bool post_menu_choice(::win::HMENU menu, ::win::HWND target, int id) {
    if (!menu || id <= 0) {
        return false;
    }
    const ::win::UINT state = ::win::GetMenuState(
        ::win::GetSubMenu(menu, 0), static_cast<::win::UINT>(id), ::win::MF_BYCOMMAND);
    if (state == static_cast<::win::UINT>(-1) || (state & ::win::MF_GRAYED) != 0) {
        return false;
    }
    // Posted, as a menu's choice is: a question it asks is answered by the next step.
    return ::win::PostMessageW(target, ::win::WM_COMMAND, static_cast<::win::WPARAM>(id), 0) !=
           ::win::FALSE;
}

void inject_pointer_path(::win::HWND window, const std::vector<::win::POINT>& screen_points) {
    const ::win::HWND top = ::win::GetAncestor(window, ::win::GA_ROOT);
    for (std::size_t i = 0; i < screen_points.size(); ++i) {
        ::win::POINT at = screen_points[i];
        ::win::ScreenToClient(top, &at);
        tarnix::platform::inject_mouse_move(top, at);
        if (i == 0 || i + 1 == screen_points.size()) {
            tarnix::platform::inject_mouse_button(top, at, tarnix::platform::MouseButton::Left,
                                                  i == 0);
        }
        library_drag_drain();
    }
}

namespace {

// "library-drag INDEX X Y": cell INDEX pressed, moved past the drag distance, then over the
// canvas point (inches) and released.
bool library_drag_design(CQB_VemoWorkspaceUI& workspace, CQB_VemoMyLibraryThumbView& pane,
                         const std::string& argument) {
    std::istringstream in(argument);
    int index = -1;
    double x = 0;
    double y = 0;
    CQB_VemoControlMatUI* canvas = workspace.GetCanvas();
    ::win::POINT cell{};
    if (!(in >> index >> x >> y) || canvas == nullptr || !canvas->GetHwnd() ||
        pane.GetViewMode() != CQB_VemoMyLibraryThumbView::kGridMode ||
        !library_cell_point(pane, index, &cell)) {
        return false;
    }
    double px = 0;
    double py = 0;
    canvas->DocumentToClient(x, y, &px, &py);
    ::win::POINT drop{static_cast<int>(px), static_cast<int>(py)};
    ::win::ClientToScreen(canvas->GetHwnd(), &drop);
    const ::win::HWND grid = pane.Grid().GetHwnd();
    ::win::ClientToScreen(grid, &cell);
    const int past = tarnix::ui::library::ThumbGridInput::kDragDistance + 5;
    inject_pointer_path(grid, {cell, ::win::POINT{cell.x + past, cell.y}, drop, drop});
    return true;
}

// "library-drag-folder FROM TO": the folder's tree item dragged onto the other's.
bool library_drag_folder(CQB_VemoMyLibraryViewUI& view, const std::string& argument) {
    CQB_VemoControlMyLibraryTree& tree = view.Tree();
    const auto item_of = [&](const std::string& path) {
        const CQB_VemoFileEntry* folder =
            view.FindFolder(CQB_WString::FromUtf8(path.c_str()).c_str());
        return folder != nullptr ? tree.FindItemByEntry(folder, ::win::TVI_ROOT)
                                 : CQB_ControlTree::Item();
    };
    // Titles hold spaces too: the first split where both halves name folders.
    CQB_ControlTree::Item items[2];
    for (std::size_t space = argument.find(' '); space != std::string::npos && !items[1];
         space = argument.find(' ', space + 1)) {
        items[0] = item_of(argument.substr(0, space));
        items[1] = items[0] ? item_of(argument.substr(space + 1)) : CQB_ControlTree::Item();
    }
    if (!items[0] || !items[1]) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        ::win::SendMessageW(tree.GetHwnd(), ::win::TVM_ENSUREVISIBLE, 0,
                            static_cast<::win::LPARAM>(items[i].value));
    }
    ::win::POINT at[2];
    for (int i = 0; i < 2; ++i) {
        ::win::RECT r{};
        if (!tree.GetItemRect(items[i], &r)) {
            return false;
        }
        at[i] = ::win::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::win::ClientToScreen(tree.GetHwnd(), &at[i]);
    }
    inject_pointer_path(tree.GetHwnd(),
                         {at[0], ::win::POINT{at[0].x + 6, at[0].y}, at[1], at[1]});
    return true;
}

bool write_library_report(const CQB_VemoMyLibraryDialog& window, const std::string& path) {
    CQB_VemoMyLibraryViewUI* view = window.GetCurrentView();
    if (view == nullptr) {
        return false;
    }
    CQB_VemoMyLibraryThumbView& pane = view->ThumbPane();
    const auto& views = window.GetViews();
    const auto at = std::find(views.begin(), views.end(), view);
    std::ofstream out(path);
    out << "tab " << (at - views.begin()) << "\n";
    if (CQB_VemoMyLibraryView_Fonts* fonts = window.GetFontView(); fonts == view) {
        CQB_VemoControlMyLibraryListView_Fonts& list = fonts->FontPane().FontList();
        out << "fonts kind " << fonts->GetFontListKind() << " rows " << list.GetItemCount()
            << " selected " << list.GetSelectedIndex() << "\n";
        for (int row = 0; row < list.GetItemCount(); ++row) {
            out << "font " << row << " "
                << CQB_WString(list.RowText(row).c_str()).ToUtf8StdString() << "\n";
        }
    }
    out << "folder " << library_title_path(pane.Folder()) << "\n";
    out << "status " << CQB_WString(pane.StatusLine().GetText().c_str()).ToUtf8StdString()
        << "\n";
    out << "zoom " << pane.ZoomSlider().GetPos() << "\n";
    int low = 0;
    int high = 0;
    ::win::SCROLLINFO range;
    range.fMask = ::win::SIF_RANGE;
    if (pane.ScrollBar().GetHwnd() &&
        ::win::GetScrollInfo(pane.ScrollBar().GetHwnd(), ::win::SB_CTL, &range)) {
        low = range.nMin;
        high = range.nMax;
    }
    out << "scroll " << pane.GetScrollPos() << " " << low << " " << high << "\n";
    const bool list = pane.GetViewMode() == CQB_VemoMyLibraryThumbView::kListMode;
    out << "view " << (list ? "list" : "grid") << "\n";
    const CQB_VemoFileEntry* shown = list ? pane.List().Folder() : pane.Grid().Folder();
    const int count = list ? pane.List().GetItemCount()
                           : (shown != nullptr ? static_cast<int>(shown->files.size()) : 0);
    out << (list ? "rows " : "cells ") << count << "\n";
    for (int i = 0; i < count && shown != nullptr; ++i) {
        out << "  " << shown->files[static_cast<std::size_t>(i)]->name.ToUtf8StdString() << "\n";
    }
    if (!list) {
        out << "selection";
        for (const auto& [index, entry] : view->GetSelection().entries) {
            out << " " << index;
        }
        out << "\nanchor " << view->GetSelection().current << "\n";
        out << "hovered " << pane.Grid().Hovered() << "\n";
    }
    return static_cast<bool>(out);
}

}  // namespace

namespace {

// A library verb's step: the window, its current tab (null when none) and the step's argument.
struct LibraryStep {
    CQB_VemoWorkspaceUI& workspace;
    CQB_VemoMyLibraryDialog& window;
    CQB_VemoMyLibraryViewUI* current;
    const std::string& verb;
    const std::string& argument;
};

bool library_window_size(CQB_VemoMyLibraryDialog& window, const std::string& size) {
    // The client area's size, whatever the frame around it.
    const std::size_t by = size.find('x');
    const int width = library_script_number(size.substr(0, by), -1);
    const int height =
        by == std::string::npos ? -1 : library_script_number(size.substr(by + 1), -1);
    const ::win::HWND hwnd = window.GetHwnd();
    if (width < 100 || height < 100 || width > 4000 || height > 4000 || !hwnd) {
        return false;
    }
    ::win::RECT frame{};
    ::win::RECT client{};
    ::win::GetWindowRect(hwnd, &frame);
    ::win::GetClientRect(hwnd, &client);
    return ::win::MoveWindow(
               hwnd, frame.left, frame.top, width + (frame.right - frame.left) - client.right,
               height + (frame.bottom - frame.top) - client.bottom, ::win::TRUE) != ::win::FALSE;
}

bool library_window_verb(LibraryStep& s) {
    if (s.argument == "toggle") {
        s.workspace.OnLibrary();
        return true;
    }
    if (s.argument.rfind("size ", 0) == 0) {
        return library_window_size(s.window, s.argument.substr(5));
    }
    return (s.argument == "show" || s.argument == "hide") &&
           s.window.ShowLibrary(s.argument == "show");
}

bool library_tab_verb(LibraryStep& s) {
    try {
        return s.window.SelectView(std::stoi(s.argument));
    } catch (const std::exception&) {
        return false;
    }
}

bool library_folder_verb(LibraryStep& s) {
    CQB_VemoMyLibraryViewUI* view = s.current;
    CQB_VemoFileEntry* folder =
        view != nullptr ? view->FindFolder(CQB_WString::FromUtf8(s.argument.c_str()).c_str())
                        : nullptr;
    if (folder != nullptr && folder == view->ShownFolder()) {
        // Selecting the shown folder changes nothing; as a double click on it does, its files
        // are read again, so files written since show.
        return view->ShowFolder(folder);
    }
    return folder != nullptr && view->Tree().SelectEntry(folder);
}

bool library_search_verb(LibraryStep& s) {
    if (s.current == nullptr || s.argument.empty()) {
        return false;
    }
    CQB_VemoMyLibraryThumbView& pane = s.current->ThumbPane();
    pane.SearchBox().SetText(CQB_WString::FromUtf8(s.argument.c_str()).c_str());
    ::win::SendMessageW(
        pane.GetHwnd(), ::win::WM_COMMAND,
        ::win::MAKEWPARAM(CQB_VemoMyLibraryThumbView::kSearchButtonItem, ::win::BN_CLICKED), 0);
    const CQB_VemoMyLibraryManager* manager = s.current->Manager();
    return manager != nullptr && manager->SearchResult() != nullptr &&
           pane.Folder() == manager->SearchResult();
}

bool library_zoom_verb(LibraryStep& s) {
    const int position = library_script_number(s.argument, -1);
    if (s.current == nullptr || position < CQB_VemoMyLibraryThumbView::kZoomLow ||
        position > CQB_VemoMyLibraryThumbView::kZoomHigh) {
        return false;
    }
    s.current->ThumbPane().ZoomSlider().SetPos(position);
    s.current->ThumbPane().SetZoomPosition(position);
    return true;
}

bool library_view_verb(LibraryStep& s) {
    if (s.current == nullptr || (s.argument != "list" && s.argument != "grid")) {
        return false;
    }
    ::win::SendMessageW(
        s.current->ThumbPane().GetHwnd(), ::win::WM_COMMAND,
        ::win::MAKEWPARAM(s.argument == "list" ? CQB_VemoMyLibraryThumbView::kListModeItem
                                               : CQB_VemoMyLibraryThumbView::kGridModeItem,
                          ::win::BN_CLICKED),
        0);
    return true;
}

bool library_click_verb(LibraryStep& s) {
    const int index = library_script_number(s.argument, -1);
    if (s.current == nullptr) {
        return false;
    }
    CQB_VemoMyLibraryThumbView& pane = s.current->ThumbPane();
    return s.verb == "library-click"      ? library_click(pane, index)
           : s.verb == "library-dblclick" ? library_double_click(pane, index)
                                          : library_click_part(pane, index);
}

bool library_font_verb(LibraryStep& s) {
    return s.current != nullptr && s.current == s.window.GetFontView() &&
           library_font_step(*s.window.GetFontView(), s.verb,
                             library_script_number(s.argument, -1));
}

bool library_tree_button_verb(LibraryStep& s) {
    const int id = library_script_number(s.argument, -1);
    if (s.current == nullptr || (id != CQB_VemoMyLibraryTreeView::kAddFolderItem &&
                                 id != CQB_VemoMyLibraryTreeView::kDeleteFolderItem &&
                                 id != CQB_VemoMyLibraryTreeView::kAddFilesItem &&
                                 id != CQB_VemoMyLibraryTreeView::kRefreshItem)) {
        return false;
    }
    // Posted as a click: the dialogs it opens are answered by the steps after it.
    CQB_VemoMyLibraryTreeView& pane = s.current->TreePane();
    return pane.Button(id).IsEnabled() &&
           ::win::PostMessageW(pane.GetHwnd(), ::win::WM_COMMAND,
                               ::win::MAKEWPARAM(id, ::win::BN_CLICKED), 0) != ::win::FALSE;
}

bool library_tree_menu_verb(LibraryStep& s) {
    const std::size_t space = s.argument.rfind(' ');
    if (s.current == nullptr || space == std::string::npos) {
        return false;
    }
    CQB_VemoFileEntry* folder =
        s.current->FindFolder(CQB_WString::FromUtf8(s.argument.substr(0, space).c_str()).c_str());
    const int id = library_script_number(s.argument.substr(space + 1), -1);
    return folder != nullptr && id > 0 &&
           s.current->Tree().PostMenuCommand(folder, static_cast<unsigned>(id));
}

bool library_import_verb(LibraryStep& s) {
    // Posted as the folder menu's item on the selected folder (else the shown one): the dialog
    // it opens is answered by the steps after it.
    if (s.current == nullptr || (s.argument != "shapes" && s.argument != "patterns")) {
        return false;
    }
    CQB_VemoFileEntry* folder = s.current->Tree().GetItemEntry(s.current->Tree().GetSelection());
    if (folder == nullptr) {
        folder = s.current->ShownFolder();
    }
    return s.current->Tree().PostMenuCommand(
        folder, s.argument == "shapes" ? CQB_VemoControlMyLibraryTree::kImportShapesCommand
                                       : CQB_VemoControlMyLibraryTree::kImportPatternsCommand);
}

bool library_grid_verb(LibraryStep& s) {
    return s.current != nullptr && library_grid_step(s.current->ThumbPane(), s.verb, s.argument);
}

bool library_drag_verb(LibraryStep& s) {
    return s.current != nullptr &&
           library_drag_design(s.workspace, s.current->ThumbPane(), s.argument);
}

bool library_drag_folder_verb(LibraryStep& s) {
    return s.current != nullptr && library_drag_folder(*s.current, s.argument);
}

bool library_report_verb(LibraryStep& s) {
    return !s.argument.empty() && write_library_report(s.window, s.argument);
}

bool library_png_verb(LibraryStep& s) {
    return s.window.GetHwnd() && script::save_png(s.window.GetHwnd(), s.argument);
}

// Runs a library verb on the main window's library window; "not done" when it cannot be done.
template <bool (*Run)(LibraryStep&)>
void library_verb(script::Step& s) {
    const std::string argument = s.rest();
    CQB_VemoWorkspaceUI& workspace = *tarnix::ui::main_window_of(*s.canvas);
    CQB_VemoMyLibraryDialog* window = tarnix::ui::GetLibraryWindow(workspace);
    if (window != nullptr) {
        LibraryStep step{workspace, *window, window->GetCurrentView(), s.verb, argument};
        if (Run(step)) {
            return;
        }
    }
    std::cerr << "tarnix: " << s.verb << " " << argument << ": not done\n";
}

void library_state_verb(script::Step& s) {
    const std::string path = s.rest();
    if (!write_library_state(*tarnix::ui::main_window_of(*s.canvas), path)) {
        script::cannot_write(path);
    }
}

void app_folders_verb(script::Step& s) {
    const std::string path = s.rest();
    if (!write_app_folders(path)) {
        script::cannot_write(path);
    }
}

const script::VerbTable kLibraryVerbs{
    "Library window",
    "The design library window (Window > Shapes Library) and what the start-up made of the "
    "library. Its tabs: 0 Shapes (designs), 1 Fonts, 2 Projects. A step that cannot be done "
    "prints \"not done\". The folder menu's and the tree pane's dialogs are answered by the "
    "steps after them (`file-answer`, `check-active`, `rows-active`, `row-active`, "
    "`text-active`, `choose-active`, `button-active`).",
    {{"library-state", "library-state PATH", library_state_verb,
      "writes each index database and whether it is open, per library loader (designs, fonts, "
      "projects, patterns, mats) its Init count and each top folder with its folder and file "
      "counts, whether the library root entry exists, and how many stored pictures the pattern "
      "store counts"},
     {"app-folders", "app-folders PATH", app_folders_verb,
      "writes the folders pens, palettes, mats, line styles and cut plug-ins are read from, one "
      "\"NAME PATH\" line each"},
     {"library-window", "library-window show|hide|toggle | library-window size WxH",
      library_verb<library_window_verb>,
      "shows or hides the window (toggle as Ctrl+1 does), or gives its client area that size "
      "(100 to 4000 pixels)"},
     {"library-tab", "library-tab N", library_verb<library_tab_verb>, "selects tab N"},
     {"library-folder", "library-folder TITLE/TITLE", library_verb<library_folder_verb>,
      "chooses a folder of the current tab in its tree by the folders' titles (\"My "
      "Designs/Birds\"), which shows its files as thumbnails (the folder already shown is read "
      "again, as a double click on it does)"},
     {"library-png", "library-png PATH", library_verb<library_png_verb>,
      "saves the window's picture"},
     {"library-search", "library-search TEXT", library_verb<library_search_verb>,
      "types TEXT into the current tab's search box and presses its search button (the first "
      "search of a run indexes \"My Designs\" and the two outside-shop folders first)"},
     {"library-zoom", "library-zoom POS", library_verb<library_zoom_verb>,
      "moves the zoom slider to POS (4 to 9: cells of 40 to 90 pixels)"},
     {"library-view", "library-view list|grid", library_verb<library_view_verb>,
      "switches the thumbnail pane to its list form or back to the grid"},
     {"library-click", "library-click INDEX", library_verb<library_click_verb>,
      "presses and releases on grid cell INDEX (scrolled into view) or activates list row INDEX "
      "(a design of several parts in the Shapes tab is placed after the double-click time, so a "
      "`wait 600` follows when the next step needs it; in the Fonts tab it places glyph INDEX of "
      "the shown font)"},
     {"library-dblclick", "library-dblclick INDEX", library_verb<library_click_verb>,
      "double-clicks grid cell INDEX (a design of several parts opens its parts panel under its "
      "row after the double-click time, then slides open 16 pixels every 30 ms, so a `wait 600` "
      "and a few `wait 40` follow)"},
     {"library-click-part", "library-click-part INDEX", library_verb<library_click_verb>,
      "clicks part INDEX of the open parts panel (counted over all its pages from 0; the part is "
      "placed alone after the double-click time)"},
     {"library-font-filter", "library-font-filter INDEX", library_verb<library_font_verb>,
      "chooses item INDEX of the Fonts tab's filter box (0 \"All\", 1 \"Favorites\", 2 \"This "
      "Project\", 3 to 28 \"A\" to \"Z\")"},
     {"library-font-row", "library-font-row INDEX", library_verb<library_font_verb>,
      "clicks row INDEX of its font list (the font goes to the selected text, its glyphs to the "
      "glyph table)"},
     {"library-report", "library-report PATH", library_verb<library_report_verb>,
      "writes the current tab, the shown folder's title path (\"search\" for a search result), "
      "the status line, the zoom position, the scroll position and range, the view mode, the "
      "cells or rows with their names, for the grid its selection, anchor and hovered cell, and "
      "in the Fonts tab `fonts kind K rows N selected S` and a line `font ROW TEXT` per row"},
     {"library-tree-menu", "library-tree-menu TITLE/TITLE ID", library_verb<library_tree_menu_verb>,
      "opens the current tab's folder menu on that folder and picks its command ID (Add "
      "Folder..., Rename Folder..., Delete Folder or Add File...; a greyed one is not done)"},
     {"library-tree-button", "library-tree-button ID", library_verb<library_tree_button_verb>,
      "clicks one of the tree pane's buttons (1220 add folder, 1096 delete folder, 1097 add "
      "files, 1098 refresh; a disabled one is not done)"},
     {"library-import", "library-import shapes|patterns", library_verb<library_import_verb>,
      "picks \"Import Shapes...\" or \"Import Patterns...\" of the folder menu "
      "on the selected folder of the current tab (else the shown one)"},
     {"library-press", "library-press INDEX [shift|ctrl]", library_verb<library_grid_verb>,
      "presses on grid cell INDEX (with Shift or Ctrl held)"},
     {"library-release", "library-release INDEX", library_verb<library_grid_verb>,
      "releases there"},
     {"library-hover", "library-hover INDEX", library_verb<library_grid_verb>,
      "moves the pointer over the cell (its thumbnail pops out)"},
     {"library-band", "library-band FROM TO", library_verb<library_grid_verb>,
      "drags a rubber band from the margin of cell FROM to the middle of cell TO"},
     {"library-menu", "library-menu INDEX ID", library_verb<library_grid_verb>,
      "opens cell INDEX's context menu and picks command ID (not done when the item is greyed "
      "or missing; Edit Tags... opens the tags dialog)"},
     {"library-drag", "library-drag INDEX X Y", library_verb<library_drag_verb>,
      "presses cell INDEX, moves the pointer past the drag distance, then over the canvas point "
      "X, Y (inches) and releases there (the selection, or the pressed design alone, is placed "
      "from that point as one undo step)"},
     {"library-drag-folder", "library-drag-folder TITLE/TITLE TITLE/TITLE",
      library_verb<library_drag_folder_verb>,
      "drags the first folder's tree item onto the second's (moved on disk when the target "
      "takes folders; titles may hold spaces)"}},
    script::Needs::kCanvas};

}  // namespace

}  // namespace tarnix::app
