// Script verbs of the browser windows (the "Mat Template" window and the other library
// browsers): their folders, grid cells and menus worked as the user does, and the Mat Template
// window's state written as text.
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/library_script.h"
#include "app/script/verb.h"
#include "core/text/wstring.h"
#include "framework/dialogs/dialog.h"
#include "library/entries/file_entry.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/library/browser_window.h"
#include "ui/library/mat_panes.h"
#include "ui/library/mat_window.h"

namespace tarnix::app {

namespace {

int browser_number(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// "TITLE/TITLE ID": titles hold spaces, the id follows the last one.
bool browser_path_and_id(const std::string& argument, std::wstring* path, int* id) {
    const std::size_t space = argument.rfind(' ');
    if (space == std::string::npos) {
        return false;
    }
    *path = CQB_WString::FromUtf8(argument.substr(0, space).c_str()).c_str();
    *id = browser_number(argument.substr(space + 1));
    return !path->empty() && *id > 0;
}

CQB_VemoFileEntry* browser_find_folder(CQB_VemoMyCanvasTreeView* tree, const std::wstring& path) {
    return tree != nullptr ? FindBrowserFolder(tree->GetTree(), path) : nullptr;
}

bool browser_choose_folder(CQB_VemoBrowserWindow& window, const std::string& argument) {
    CQB_VemoMyCanvasTreeView* tree = window.CurrentTreePane();
    CQB_VemoFileEntry* folder =
        browser_find_folder(tree, CQB_WString::FromUtf8(argument.c_str()).c_str());
    if (folder == nullptr) {
        return false;
    }
    if (folder == tree->SelectedFolder()) {
        // Selecting the selected item sends no event: its files are shown again as a new
        // selection would.
        tree->OnFolderSelected(folder);
        return true;
    }
    return tree->GetTree().SelectEntry(folder);
}

bool browser_click_cell(CQB_VemoBrowserWindow& window, int index) {
    CQB_VemoMyCanvasThumbView* pane = window.CurrentThumbPane();
    ::win::POINT at{};
    if (pane == nullptr || !pane->RevealCell(index, &at)) {
        return false;
    }
    const ::win::HWND grid = pane->GetGrid().GetHwnd();
    ::win::ClientToScreen(grid, &at);
    inject_pointer_path(grid, {at, at});
    return true;
}

bool browser_cell_menu(CQB_VemoBrowserWindow& window, const std::string& argument) {
    CQB_VemoMyCanvasThumbView* pane = window.CurrentThumbPane();
    const std::size_t space = argument.find(' ');
    const int index = browser_number(argument.substr(0, space));
    ::win::POINT at{};
    if (pane == nullptr || space == std::string::npos || !pane->RevealCell(index, &at)) {
        return false;
    }
    CQB_VemoControlMyCanvasThumbnails_MyCanvas& grid = pane->GetGrid();
    // The view keeps the menu.
    return post_menu_choice(grid.PrepareContextMenu(grid.GetEntry(index)), grid.GetHwnd(),
                            browser_number(argument.substr(space + 1)));
}

bool browser_tree_menu(CQB_VemoBrowserWindow& window, const std::string& argument) {
    std::wstring path;
    int id = 0;
    CQB_VemoMyCanvasTreeView* tree = window.CurrentTreePane();
    if (!browser_path_and_id(argument, &path, &id)) {
        return false;
    }
    CQB_VemoFileEntry* folder = browser_find_folder(tree, path);
    return folder != nullptr &&
           tree->GetTree().PostMenuCommand(folder, static_cast<unsigned>(id));
}

std::string browser_item_text(::win::HWND window, int item) {
    wchar_t text[256] = {};
    ::win::GetWindowTextW(::win::GetDlgItem(window, item), text, 256);
    return CQB_WString(text).ToUtf8StdString();
}

// "NAME ROW|ROW|ROW selected N" of a drop list.
void browser_write_list(std::ostream& out, const char* name, ::win::HWND list) {
    out << name;
    const auto count = ::win::SendMessageW(list, ::win::CB_GETCOUNT, 0, 0);
    for (::win::LRESULT i = 0; i < count && i < 1000; ++i) {
        wchar_t text[256] = {};
        const auto length = ::win::SendMessageW(list, ::win::CB_GETLBTEXTLEN,
                                                static_cast<::win::WPARAM>(i), 0);
        if (length >= 0 && length < 256) {
            ::win::SendMessageW(list, ::win::CB_GETLBTEXT, static_cast<::win::WPARAM>(i),
                                reinterpret_cast<::win::LPARAM>(text));
        }
        out << (i == 0 ? " " : "|") << CQB_WString(text).ToUtf8StdString();
    }
    out << " selected " << ::win::SendMessageW(list, ::win::CB_GETCURSEL, 0, 0) << "\n";
}

bool write_mat_template_report(CQB_VemoMyCanvasDialog& window, const std::string& path) {
    using Dialog = CQB_VemoMyCanvasDialog;
    const ::win::HWND hwnd = window.GetHwnd();
    std::ofstream out(path);
    out << "title " << CQB_WString(window.ChosenTitle().c_str()).ToUtf8StdString() << "\n";
    out << "chosen " << (window.HasChosenTemplate() ? 1 : 0) << "\n";
    browser_write_list(out, "view", ::win::GetDlgItem(hwnd, Dialog::kViewListItem));
    browser_write_list(out, "size", ::win::GetDlgItem(hwnd, Dialog::kSizeListItem));
    static constexpr struct {
        const char* name;
        int item;
    } kBoxes[] = {{"x", Dialog::kXItem},         {"y", Dialog::kYItem},
                  {"w", Dialog::kWidthItem},     {"h", Dialog::kHeightItem},
                  {"angle", Dialog::kAngleItem}};
    for (const auto& box : kBoxes) {
        out << box.name << " " << browser_item_text(hwnd, box.item) << "\n";
    }
    static constexpr struct {
        const char* name;
        int item;
    } kChecks[] = {{"keep-proportions", Dialog::kKeepRatioItem},
                   {"mirror-horizontal", Dialog::kMirrorHorizontalItem},
                   {"mirror-vertical", Dialog::kMirrorVerticalItem},
                   {"fill", Dialog::kFillItem}};
    for (const auto& check : kChecks) {
        out << check.name << " "
            << ::win::SendMessageW(::win::GetDlgItem(hwnd, check.item), ::win::BM_GETCHECK, 0, 0)
            << "\n";
    }
    CQB_Color color = window.Record().fill_color;
    out << "color " << color.ToColorRef() << "\n";
    static constexpr int kItems[] = {
        Dialog::kViewListItem,  Dialog::kSizeListItem,         Dialog::kXItem,
        Dialog::kYItem,         Dialog::kAngleItem,            Dialog::kWidthItem,
        Dialog::kHeightItem,    Dialog::kKeepRatioItem,        Dialog::kMirrorHorizontalItem,
        Dialog::kMirrorVerticalItem, Dialog::kFillItem,        Dialog::kColorItem,
        Dialog::kRemoveItem,    Dialog::kZoomInItem,           Dialog::kZoomOutItem,
        Dialog::kZoomTemplateItem, Dialog::kZoomMatItem,       1};
    out << "enabled";
    for (const int item : kItems) {
        if (::win::IsWindowEnabled(::win::GetDlgItem(hwnd, item))) {
            out << " " << item;
        }
    }
    out << "\n";
    int width = 0;
    int height = 0;
    window.Preview().GetContentSize(&width, &height);
    out << "preview zoom " << window.Preview().Zoom() << " content " << width << " " << height
        << "\n";
    return static_cast<bool>(out);
}

CQB_Dialog* browser_active_dialog() { return CQB_Dialog::FromHandle(::win::GetActiveWindow()); }

// Runs a step on the active browser window; "not done" when it cannot be done.
template <bool (*Run)(CQB_VemoBrowserWindow&, const std::string&)>
void browser_verb(script::Step& s) {
    const std::string argument = s.rest();
    auto* window = dynamic_cast<CQB_VemoBrowserWindow*>(browser_active_dialog());
    if (window == nullptr || !Run(*window, argument)) {
        std::cerr << "tarnix: " << s.verb << " " << argument << ": not done\n";
    }
}

bool browser_click_argument(CQB_VemoBrowserWindow& window, const std::string& argument) {
    return browser_click_cell(window, browser_number(argument));
}

void mat_template_report_verb(script::Step& s) {
    const std::string argument = s.rest();
    auto* window = dynamic_cast<CQB_VemoMyCanvasDialog*>(browser_active_dialog());
    if (window == nullptr || argument.empty() || !write_mat_template_report(*window, argument)) {
        std::cerr << "tarnix: " << s.verb << " " << argument << ": not done\n";
    }
}

const script::VerbTable kBrowserVerbs{
    "Browser windows",
    "The \"Mat Template\" window and the other library browsers, on the active window's current "
    "source view. Menu ids are as for `library-menu` and `library-tree-menu`; a greyed or "
    "missing item is not done; the choice is posted, so a question it asks is answered by the "
    "next step.",
    {{"browser-folder", "browser-folder TITLE/TITLE", browser_verb<browser_choose_folder>,
      "chooses the folder in its tree by the folders' titles, from a top item down (\"My "
      "Mats/Cards\"; the shown folder chosen again reads its files again)"},
     {"browser-click", "browser-click INDEX", browser_verb<browser_click_argument>,
      "presses and releases the pointer on grid cell INDEX of its thumbnail pane, the grid "
      "scrolled to the cell first (not done in the list form or past the folder's end)"},
     {"browser-menu", "browser-menu INDEX ID", browser_verb<browser_cell_menu>,
      "opens cell INDEX's context menu and picks command ID"},
     {"browser-tree-menu", "browser-tree-menu TITLE/TITLE ID", browser_verb<browser_tree_menu>,
      "the same on the folder's tree item"},
     {"mat-template-report", "mat-template-report PATH", mat_template_report_verb,
      "writes the active \"Mat Template\" window: `title`, `chosen 0|1`, `view` and `size` with "
      "the lists' rows joined by \"|\" and the selected row, the `x`, `y`, `w`, `h` and `angle` "
      "boxes' texts, the four check boxes (`keep-proportions`, `mirror-horizontal`, "
      "`mirror-vertical`, `fill`), `color` (the fill colour, 0x00BBGGRR in decimal), `enabled` "
      "with the ids of the enabled controls among the settings, \"Remove\", the zoom buttons and "
      "OK, and `preview zoom Z content W H`"}}};

}  // namespace

}  // namespace tarnix::app
