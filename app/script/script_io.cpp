// What the script verbs share: pictures and texts of windows, paths, points and keys.
#include "app/script/script_io.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <memory>
#include <utility>

#include "app/section_script_steps.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/document.h"
#include "platform/win/backend.h"
#include "platform/win/common_controls.h"
#include "platform/win/list_controls.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::app::script {

using namespace ::win;

bool save_png(HWND hwnd, const std::string& path) {
    tarnix::platform::paint_pending();
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (!top) {
        top = hwnd;
    }
    cairo_surface_t* shown = tarnix::platform::backend().shown_picture(top);
    cairo_surface_t* surface = shown ? shown : tarnix::platform::backing_surface(top);
    if (!surface) {
        return false;
    }
    // The shown picture is ours to destroy; the backing surface is the window's.
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> owned(
        shown, [](cairo_surface_t* s) {
            if (s) {
                cairo_surface_destroy(s);
            }
        });
    cairo_surface_flush(surface);
    if (top == hwnd) {
        return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    MapWindowPoints(hwnd, top, &origin, 1);
    cairo_surface_t* out = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, surface, -origin.x, -origin.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    return written;
}

// Control `id` of the active window, or else the shown one of that id on a page (a child dialog,
// perhaps inside a tab control) of it.
HWND active_item(HWND active, int id) {
    if (!active) {
        return HWND();
    }
    if (HWND direct = GetDlgItem(active, id)) {
        return direct;
    }
    struct Search {
        int id;
        HWND found;
    } search{id, HWND()};
    EnumChildWindows(
        active,
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (GetDlgCtrlID(window) == s->id && IsWindowVisible(window)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The texts of a window as UTF-8 lines: its caption, then each child's text in order.
bool write_texts(HWND window, const std::string& path) {
    std::ofstream out(path);
    auto line = [&out](HWND hwnd) {
        wchar_t text[1024] = {};
        GetWindowTextW(hwnd, text, 1024);
        CQB_WString wide(text);
        out << wide.ToUtf8StdString() << "\n";
    };
    line(window);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        line(child);
    }
    return static_cast<bool>(out);
}

// A list view's rows, cells tab-separated, one a line; another control's text on one line.
bool write_rows(HWND control, const std::string& path) {
    std::ofstream out(path);
    auto text_of = [](HWND list, int row, int column) {
        wchar_t text[1024] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 1024;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return CQB_WString(text).ToUtf8StdString();
    };
    wchar_t class_name[64] = {};
    GetClassNameW(control, class_name, 64);
    if (std::wstring(class_name) != L"SysListView32") {
        wchar_t text[1024] = {};
        GetWindowTextW(control, text, 1024);
        out << CQB_WString(text).ToUtf8StdString() << "\n";
        return static_cast<bool>(out);
    }
    constexpr int kMostColumns = 16;
    int columns = 0;
    while (columns < kMostColumns &&
           SendMessageW(control, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(columns), 0) > 0) {
        ++columns;
    }
    const int rows = static_cast<int>(SendMessageW(control, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < std::max(columns, 1); ++column) {
            out << (column > 0 ? "\t" : "") << text_of(control, row, column);
        }
        out << "\n";
    }
    return static_cast<bool>(out);
}

// The virtual key a script names; 0 for a name it does not know.
int script_key(const std::string& name) {
    static const std::pair<const char*, int> kNamed[] = {
        {"alt", VK_MENU},      {"shift", VK_SHIFT},   {"ctrl", VK_CONTROL},  {"space", VK_SPACE},
        {"tab", VK_TAB},       {"escape", VK_ESCAPE}, {"left", VK_LEFT},     {"right", VK_RIGHT},
        {"up", VK_UP},         {"down", VK_DOWN},     {"delete", VK_DELETE}, {"backspace", VK_BACK},
        {"insert", VK_INSERT}, {"enter", VK_RETURN}};
    for (const auto& [text, key] : kNamed) {
        if (name == text) {
            return key;
        }
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return std::toupper(static_cast<unsigned char>(name[0]));
    }
    for (int n = 1; n <= 12; ++n) {
        if (name == "f" + std::to_string(n)) {
            return VK_F1 + n - 1;
        }
    }
    return 0;
}

// A "file:" URI of a path as a file manager writes it: bytes other than unreserved ones and
// '/' percent-escaped.
std::string file_uri_of(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

int script_pixels(double value) {
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

std::string client_step_point(const CQB_VemoControlMatUI& canvas, double x, double y) {
    double px = 0;
    double py = 0;
    canvas.DocumentToClient(x, y, &px, &py);
    return std::to_string(script_pixels(px)) + " " + std::to_string(script_pixels(py));
}

CQB_FilePath script_path(const std::string& path) {
    return CQB_FilePath(CQB_WString::FromUtf8(path.c_str()).c_str());
}

void cannot_write(const std::string& path) {
    std::cerr << "tarnix: cannot write " << path << "\n";
}

CQB_VemoWorkspaceUI* main_workspace(HWND main) {
    CQB_VemoControlMatUI* canvas = main_canvas(main);
    return canvas && canvas->workspace ? tarnix::ui::main_window_of(*canvas) : nullptr;
}

CQB_VemoWorkspaceDialog* main_dialog(HWND main) {
    CQB_VemoControlMatUI* canvas = main_canvas(main);
    return canvas ? dynamic_cast<CQB_VemoWorkspaceDialog*>(canvas->workspace) : nullptr;
}

CQB_VemoPage* script_page(HWND main, CQB_VemoDocument** document) {
    CQB_VemoControlMatUI* canvas = main_canvas(main);
    CQB_VemoDocument* current =
        canvas && canvas->workspace ? canvas->workspace->GetCurrentDocument() : nullptr;
    if (document) {
        *document = current;
    }
    return current ? current->current_page : nullptr;
}

CQB_VemoCutter* catalogue_maker(const std::string& company) {
    CQB_VemoCutterRegistry* catalogue = FindCutterRegistry(tarnix::cutting::kCutterCatalogId);
    return catalogue
               ? catalogue->FindCutterByCompany(CQB_WString::FromUtf8(company.c_str()).c_str())
               : nullptr;
}

}  // namespace tarnix::app::script
