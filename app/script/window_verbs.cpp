// Script verbs of the windows and menus: pictures of windows, menu texts, the open designs and
// their pages, the undo history and the welcome page.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "app/section_script_steps.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_manager.h"
#include "framework/app/application.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/cutting/settings/cut_settings_script.h"
#include "ui/dialogs/effects/tiling_dialog.h"
#include "ui/mainwindow/sysinfo/system_probes.h"
#include "ui/mainwindow/welcome_page.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::app::script {

namespace {

using namespace ::win;

// The File menu's "Recent Projects" popup as "ID<TAB>TEXT" lines (UTF-8), one per item.
void write_recent_menu(HWND main, const std::string& path) {
    const HMENU bar = main ? GetMenu(main) : HMENU();
    const HMENU file = bar ? GetSubMenu(bar, CQB_VemoWorkspaceDialog::kFileMenuPosition) : HMENU();
    // Found by its id: the start-up's menu update moves it up from its resource position.
    HMENU popup = HMENU();
    for (int i = 0, n = file ? GetMenuItemCount(file) : 0; i < n && !popup; ++i) {
        MENUITEMINFOW info{};
        info.fMask = MIIM_ID;
        if (GetMenuItemInfoW(file, static_cast<UINT>(i), TRUE, &info) &&
            info.wID == CQB_VemoRecentProjectsMenu::kPopupItemId) {
            popup = GetSubMenu(file, i);
        }
    }
    if (!popup) {
        std::cerr << "tarnix: recent: no recent-projects menu\n";
        return;
    }
    std::ofstream out(script_path(path).GetPathUtf8(), std::ios::binary);
    if (!out) {
        std::cerr << "tarnix: recent: no file " << path << "\n";
        return;
    }
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        wchar_t text[1024] = {};
        GetMenuStringW(popup, static_cast<UINT>(i), text, 1024, MF_BYPOSITION);
        CQB_WString wide(text);
        out << GetMenuItemID(popup, i) << '\t' << wide.ToUtf8StdString() << '\n';
    }
}

// The current design's undo history, oldest first, its position, and the Edit menu's Undo and
// Redo texts.
bool write_history(HWND main, const std::string& path) {
    CQB_VemoControlMatUI* canvas = main_canvas(main);
    CQB_VemoDocument* document =
        canvas && canvas->workspace ? canvas->workspace->GetCurrentDocument() : nullptr;
    if (!document) {
        return false;
    }
    std::ofstream out(script_path(path).GetPathUtf8());
    if (!out) {
        return false;
    }
    const CQB_UndoManager& history = document->GetUndoManager();
    for (std::size_t i = 0; i < history.GetCount(); ++i) {
        out << "action " << history.GetAction(i)->name.ToUtf8StdString() << "\n";
    }
    out << "position " << history.GetPosition() << "\n";
    for (const unsigned id : {unsigned(tarnix::cmd::kEditUndo), unsigned(tarnix::cmd::kEditRedo)}) {
        wchar_t text[128] = {};
        GetMenuStringW(GetMenu(main), id, text, 128, MF_BYCOMMAND);
        out << "item " << id << " " << CQB_WString(text).ToUtf8StdString() << "\n";
    }
    return static_cast<bool>(out);
}

// The open designs, one a line: "*" for the current one, the title, the path and whether it
// holds unsaved work ("modified" or "saved"), separated by tabs.
bool write_documents(HWND main, const std::string& path) {
    CQB_VemoControlMatUI* canvas = main_canvas(main);
    CQB_VemoDataList* documents = canvas && tarnix::ui::main_window_of(*canvas)
                                      ? tarnix::ui::main_window_of(*canvas)->GetDataList()
                                      : nullptr;
    if (!documents) {
        return false;
    }
    std::ofstream out(script_path(path).GetPathUtf8(), std::ios::binary);
    if (!out) {
        return false;
    }
    for (const std::unique_ptr<CQB_VemoDocument>& document : documents->documents) {
        out << (document.get() == documents->GetCurrentDocument() ? "*" : "") << '\t'
            << document->title.ToUtf8StdString() << '\t' << document->file_path.GetPathUtf8()
            << '\t' << (document->IsModified() ? "modified" : "saved") << '\n';
    }
    return static_cast<bool>(out);
}

void window_png(Step& s) {
    const std::string path = s.rest();
    if (!s.main || !save_png(s.main, path)) {
        cannot_write(path);
    }
}

void window_close(Step& s) {
    if (s.main) {
        tarnix::ui::close_cut_settings();
        PostMessageW(s.main, WM_CLOSE, 0, 0);
    }
}

void window_about(Step& s) {
    if (s.main) {
        PostMessageW(s.main, WM_COMMAND, CQB_VemoWorkspaceDialog::kAboutItem, 0);
    }
}

void window_recent(Step& s) {
    write_recent_menu(s.main, s.rest());
}

void window_menu_text(Step& s) {
    if (!s.main) {
        return;
    }
    unsigned id = 0;
    wchar_t text[128] = {};
    if (s.line >> id && GetMenuStringW(GetMenu(s.main), id, text, 128, MF_BYCOMMAND) > 0) {
        CQB_WString wide(text);
        std::cout << "tarnix: menu " << id << " " << wide.ToUtf8StdString() << "\n";
    } else {
        std::cerr << "tarnix: menu-text: no such item\n";
    }
}

void window_open_project(Step& s) {
    // The workspace reads the project as a chosen file would.
    if (!s.main) {
        return;
    }
    std::uint32_t flags = 0;
    std::string path;
    CQB_VemoWorkspaceUI* workspace = main_workspace(s.main);
    if (!(s.line >> flags) || !std::getline(s.line >> std::ws, path) || !workspace) {
        std::cerr << "tarnix: open-project needs flags and a path\n";
    } else if (!workspace->OpenProject(script_path(path), flags)) {
        std::cerr << "tarnix: open-project: " << path << " not opened\n";
    }
}

void window_title(Step& s) {
    if (!s.main) {
        return;
    }
    std::string which;
    s.line >> which;
    const HWND shown = which == "active" && GetActiveWindow() ? GetActiveWindow() : s.main;
    wchar_t text[512] = {};
    GetWindowTextW(shown, text, 512);
    std::cout << "tarnix: title " << CQB_WString(text).ToUtf8StdString() << "\n";
}

void window_png_active(Step& s) {
    int id = 0;
    if (s.verb == "png-item-active") {
        s.line >> id;
    }
    const std::string path = s.rest();
    HWND active = GetActiveWindow();
    HWND shown = active && id != 0 ? GetDlgItem(active, id) : active;
    if (!shown || !save_png(shown, path)) {
        cannot_write(path);
    }
}

template <bool (*Write)(HWND, const std::string&)>
void window_file(Step& s) {
    const std::string path = s.rest();
    if (!Write(s.main, path)) {
        cannot_write(path);
    }
}

void window_mark_changed(Step& s) {
    // A change that leaves no undo step, as hiding an object makes.
    CQB_VemoDocument* document = nullptr;
    script_page(s.main, &document);
    MarkDocumentChanged(document);
}

void window_sysinfo(Step& s) {
    // The report the Help menu writes, built in place so the script's next step waits for it.
    const std::string path = s.rest();
    CQB_VemoDocument* document = nullptr;
    script_page(s.main, &document);
    const auto facts = tarnix::ui::GatherUiFacts(s.main, GetAppSettings(), document);
    if (!tarnix::ui::WriteSystemReportFile(script_path(path).GetPathUtf8(),
                                           tarnix::ui::BuildSystemReport(facts))) {
        cannot_write(path);
    }
}

void window_tiling(Step& s) {
    const std::string path = s.rest();
    const CQB_VemoPage* page = script_page(s.main);
    std::ofstream out(script_path(path).GetPathUtf8());
    out << (page ? tarnix::ui::tiling_report(page->tiling) : std::string("none\n"));
    if (!out) {
        cannot_write(path);
    }
}

const VerbTable kWindowVerbs{
    "Windows and menus",
    "On the display the pictures are what the X server shows of the window.",
    {{"png", "png PATH", window_png, "saves a PNG of the main window"},
     {"close", "close", window_close, "closes the main window"},
     {"about", "about", window_about, "opens the about box"},
     {"png-active", "png-active PATH", window_png_active, "saves the active window"},
     {"png-item-active", "png-item-active ID PATH", window_png_active,
      "saves only control ID of the active window"},
     {"window-title", "window-title [active]", window_title,
      "prints the main window's title, or the active window's"},
     {"menu-text", "menu-text ID", window_menu_text, "prints the main menu's item ID"},
     {"recent", "recent PATH", window_recent,
      "writes the File menu's Recent Projects items (\"ID<TAB>path\" lines)"},
     {"open-project", "open-project FLAGS PATH", window_open_project,
      "the workspace reads the project as a chosen file would"},
     {"documents", "documents PATH", window_file<write_documents>,
      "writes the open designs, one a line: \"*\" for the current one, the title, the path and "
      "\"modified\" or \"saved\", separated by tabs"},
     {"history", "history PATH", window_file<write_history>,
      "writes the current design's undo history, oldest first, its position, and the Edit "
      "menu's Undo and Redo texts"},
     {"mark-changed", "mark-changed", window_mark_changed,
      "a change that leaves no undo step, as hiding an object makes"},
     {"sysinfo", "sysinfo PATH", window_sysinfo, "writes the report the Help menu writes"},
     {"tiling", "tiling PATH", window_tiling,
      "writes the current page's stored tiling (kinds, counts, sizes, overlaps, tiles)"}}};

}  // namespace

}  // namespace tarnix::app::script
