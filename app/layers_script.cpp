// The Layers list's script steps.
#include "app/layers_script.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "app/section_script_steps.h"
#include "core/files/file_path.h"
#include "document/objects/object.h"
#include "framework/controls/control.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/panels/properties/layers_control.h"
#include "ui/panels/properties/layers_section.h"

using namespace ::win;

namespace tarnix::app {

namespace {

CQB_VemoWorkspaceDialog* window_of(HWND main) {
    CQB_VemoControlMatUI* canvas = main_canvas(main);
    return canvas ? dynamic_cast<CQB_VemoWorkspaceDialog*>(canvas->workspace) : nullptr;
}

CQB_VemoControlLayers* list_of(HWND main) {
    CQB_VemoWorkspaceDialog* window = window_of(main);
    return window ? window->GetLayersList() : nullptr;
}

// The pointer over the section's menu button or gone from it, as the mouse reports it.
bool run_menu_button_step(HWND main, std::istringstream& line, const CQB_FilePath& path,
                          const std::function<bool(HWND, const std::string&)>& save_png,
                          std::string* error) {
    CQB_VemoWorkspaceDialog* window = window_of(main);
    auto* section = window ? dynamic_cast<CQB_VemoLayersSection*>(window->GetLayersSection())
                           : nullptr;
    const HWND button = section ? section->MenuButton().GetHwnd() : HWND();
    if (!button) {
        *error = "the Layers section has no menu button";
        return false;
    }
    std::string what;
    line >> what;
    if (what == "hover" || what == "leave") {
        // Through the pointer's own path, so the leave notice follows the pointer.
        const HWND top = GetAncestor(button, GA_ROOT);
        RECT face{};
        GetClientRect(button, &face);
        const int middle = face.bottom / 2;
        POINT at{what == "hover" ? face.right / 2 : -4 * face.right, middle};
        MapWindowPoints(button, top, &at, 1);
        tarnix::platform::inject_mouse_move(top, at);
        return true;
    }
    if (what == "png") {
        if (!save_png(button, path.GetPathUtf8())) {
            *error = "cannot write " + path.GetPathUtf8();
            return false;
        }
        return true;
    }
    *error = "menu-button expects hover, leave or png";
    return false;
}

bool write_rows(CQB_VemoControlLayers& list, const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        return false;
    }
    list.MarkRowsDirty();
    list.GetRowObject(0);
    for (CQB_VemoObject* object : list.Rows()) {
        out << CQB_VemoControlLayersUI::RowDepth(object) << ' ' << object->name.ToUtf8StdString()
            << ' ' << (object->IsVisible() ? "shown" : "hidden") << ' '
            << (object->locked ? "locked" : "unlocked") << ' '
            << (object->IsSelected() ? "selected" : "-") << '\n';
    }
    return static_cast<bool>(out);
}

}  // namespace

bool run_layers_step(HWND main, const std::string& step, const CQB_FilePath& path,
                     const std::function<bool(HWND, const std::string&)>& save_png,
                     std::string* error) {
    if (step.rfind("menu-button", 0) == 0) {
        std::istringstream line(step.substr(11));
        return run_menu_button_step(main, line, path, save_png, error);
    }
    CQB_VemoControlLayers* list = list_of(main);
    if (list == nullptr) {
        *error = "the Layers list has no window";
        return false;
    }
    std::istringstream line(step);
    std::string what;
    line >> what;
    const HWND hwnd = list->GetHwnd();
    const int row_middle = CQB_VemoControlLayersUI::kRowHeight / 2;
    if (what == "click") {
        int x = 0;
        int row = 0;
        std::string shift;
        if (!(line >> x >> row)) {
            *error = "click needs X and a row";
            return false;
        }
        line >> shift;
        const WPARAM keys = shift == "shift" ? MK_SHIFT : 0;
        const int y = row * CQB_VemoControlLayersUI::kRowHeight + row_middle;
        send_mouse(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, x, y);
        send_mouse(hwnd, WM_LBUTTONUP, keys, x, y);
        return true;
    }
    if (what == "drag") {
        int x = 0;
        int row = 0;
        int x2 = 0;
        int y2 = 0;
        if (!(line >> x >> row >> x2 >> y2)) {
            *error = "drag needs X, a row, and the drop point X2 Y2";
            return false;
        }
        const int y = row * CQB_VemoControlLayersUI::kRowHeight + row_middle;
        send_mouse(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        send_mouse(hwnd, WM_MOUSEMOVE, MK_LBUTTON, (x + x2) / 2, (y + y2) / 2);
        send_mouse(hwnd, WM_MOUSEMOVE, MK_LBUTTON, x2, y2);
        send_mouse(hwnd, WM_LBUTTONUP, 0, x2, y2);
        return true;
    }
    if (what == "rows") {
        if (!write_rows(*list, path.GetPathUtf8())) {
            *error = "cannot write " + path.GetPathUtf8();
            return false;
        }
        return true;
    }
    if (what == "png") {
        list->RedrawRows();
        if (!list->Buffer().Context().SavePng(path)) {
            *error = "cannot write " + path.GetPathUtf8();
            return false;
        }
        return true;
    }
    *error = "expected click, drag, rows or png";
    return false;
}

namespace {

void layers_verb(script::Step& s) {
    const std::string step = s.rest();
    std::istringstream parts(step);
    std::string what;
    std::string path;
    parts >> what;
    if (what == "menu-button") {
        parts >> what;
    }
    std::getline(parts >> std::ws, path);
    std::string error;
    if (!run_layers_step(s.main, step, script::script_path(path), script::save_png, &error)) {
        std::cerr << "tarnix: layers: " << error << "\n";
    }
}

const script::VerbTable kLayersVerbs{
    "Layers section",
    "",
    {{"layers",
      "layers click X ROW [shift] | drag X ROW X2 Y2 | rows PATH | png PATH | menu-button "
      "hover|leave|png PATH",
      layers_verb,
      "the Layers list's window pressed and dragged as the mouse does, its rows or picture "
      "written; menu-button: the section's menu button"}}};

}  // namespace

}  // namespace tarnix::app
