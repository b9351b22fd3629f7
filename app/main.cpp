// Entry point of the Tarnix program: picks the backend, loads the resources and starts the shell.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/app_callbacks.h"
#include "app/arrange_script.h"
#include "app/browser_script.h"
#include "app/canvas_workspace.h"
#include "app/dialog_controls_script.h"
#include "app/distort_script.h"
#include "app/document_section_script.h"
#include "app/download_script.h"
#include "app/duplicate_script.h"
#include "app/file_answer_script.h"
#include "app/iscan_script.h"
#include "app/scanner_script.h"
#include "app/fill_stroke_script.h"
#include "app/font_menu_script.h"
#include "app/layers_script.h"
#include "app/library_script.h"
#include "app/publish_script.h"
#include "app/mat_script.h"
#include "app/pattern_script.h"
#include "app/menu_states_script.h"
#include "app/node_script.h"
#include "app/pen_script.h"
#include "app/pos_size_script.h"
#include "app/section_script_steps.h"
#include "app/side_bar_script.h"
#include "app/store_script.h"
#include "app/style_section_script.h"
#include "app/tab_bars_script.h"
#include "app/text_section_script.h"
#include "app/tool_options_script.h"
#include "app/web_sections_script.h"
#include "core/settings/app_settings.h"
#include "library/account/online_account.h"
#include "library/entries/pattern_importer.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/objects/object.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_transforms.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_manager.h"
#include "formats/foreign/dxf/dxf_importer.h"
#include "formats/foreign/fcm/fcm_batch.h"
#include "formats/foreign/gcode/gcode_exporter.h"
#include "formats/foreign/hpgl/plt_exporter.h"
#include "formats/foreign/hpgl/plt_importer.h"
#include "formats/foreign/object_exporter.h"
#include "formats/foreign/vemo2/vemo2_exporter.h"
#include "formats/pdf/pdf_exporter.h"
#include "formats/pdf/pdf_importer.h"
#include "formats/project/undo_codec.h"
#include "formats/svg/svg_exporter.h"
#include "formats/svg/svg_import_service.h"
#include "framework/app/application.h"
#include "framework/dialogs/progress_window.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "operations/curve_fitter.h"
#include "operations/derived_geometry_service.h"
#include "operations/eraser_booleans.h"
#include "operations/freehand_fit.h"
#include "operations/remove_double_lines.h"
#include "operations/rhinestone_counter.h"
#include "platform/backend_gdk/gdk_backend.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/win/clock.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/drop.h"
#include "platform/win/input.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "resources/resource_pack_data.h"
#include "ui/account/missing_designs_dialog.h"
#include "ui/account/publish_progress_dialog.h"
#include "ui/account/sign_in_dialog.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/drag_math.h"
#include "ui/canvas/tool_ui.h"
#include "ui/canvas/tools/shape_tools.h"
#include "ui/canvas/tools/text_tools.h"
#include "ui/cutting/controller/jog_pad_window.h"
#include "ui/cutting/cutters/cutter_manager_script.h"
#include "ui/cutting/dialogs/cut_color_job_script.h"
#include "ui/cutting/dialogs/cut_order_script.h"
#include "ui/cutting/preview/cut_preview_picture.h"
#include "ui/cutting/settings/cut_settings_script.h"
#include "ui/cutting/settings/material_controls_script.h"
#include "ui/dialogs/effects/tiling_dialog.h"
#include "ui/cutting/driver/progress_dialog.h"
#include "ui/dialogs/trace_preview.h"
#include "ui/host/commands.h"
#include "ui/mainwindow/bars/quick_bar.h"
#include "ui/mainwindow/bars/status_bar.h"
#include "ui/mainwindow/bars/tools_panel.h"
#include "ui/mainwindow/cut_messages.h"
#include "ui/mainwindow/online_account_wiring.h"
#include "ui/mainwindow/preview_mode.h"
#include "ui/mainwindow/print_job.h"
#include "ui/mainwindow/sysinfo/system_probes.h"
#include "ui/mainwindow/welcome_page.h"
#include "ui/panels/properties/prop_side_bar.h"

namespace {

using namespace ::win;
using tarnix::app::main_canvas;

// A scripted headless run: one step each time the program would wait for input.
struct Script {
    std::vector<std::string> steps;
    std::size_t next = 0;
    bool started = false;
    bool headless = false;
    // On a display, the clock time before which a wait step holds the next step; 0 for none.
    std::uint64_t resume_ms = 0;

    // After "step-times PATH": each later step's wall time, from its start to the start of the
    // next one (the program's work on it included), as "MS<TAB>STEP" lines.
    std::unique_ptr<std::ofstream> step_times;
    std::string timed_step;
    std::chrono::steady_clock::time_point timed_since;

    // Steps a verb expands into run before the rest of the script.
    void run_next(const std::vector<std::string>& expanded) {
        steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(next), expanded.begin(),
                     expanded.end());
    }
    // The step that ran until now gets its line; `starting` is timed next.
    void time_step(const std::string* starting) {
        if (!step_times) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!timed_step.empty()) {
            const double ms = std::chrono::duration<double, std::milli>(now - timed_since).count();
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", ms);
            *step_times << text << '\t' << timed_step << '\n';
            step_times->flush();
        }
        timed_step = starting != nullptr ? *starting : std::string();
        timed_since = now;
    }
};
Script g_script;

// Headless runs let a script's wait pass at once.
tarnix::platform::SkippingClock g_script_clock;

// A top-level window's picture, or a child's client area cut from its top-level's: what the
// screen shows of it on a display, its backing surface headless.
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

// A script's pixel value, held within 32 bits.
int script_pixels(double value) {
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

// A document point (inches) as the "X Y" client pixels of a pointer step.
std::string client_step_point(const CQB_VemoControlMatUI& canvas, double x, double y) {
    double px = 0;
    double py = 0;
    canvas.DocumentToClient(x, y, &px, &py);
    return std::to_string(script_pixels(px)) + " " + std::to_string(script_pixels(py));
}

// The view as text: zoom, scroll position, content size and page origin.
bool write_view(const CQB_VemoControlMatUI& canvas, const std::string& path) {
    std::ofstream out(path);
    out.imbue(std::locale::classic());
    int content_w = 0;
    int content_h = 0;
    canvas.GetContentSize(&content_w, &content_h);
    out << "zoom " << canvas.zoom << "\n"
        << "scroll " << canvas.scrollX << " " << canvas.scrollY << "\n"
        << "content " << content_w << " " << content_h << "\n"
        << "origin " << canvas.GetPageLeft() << " " << canvas.GetPageTop() << "\n";
    return static_cast<bool>(out);
}

// The canvas's tools as text: the active tool id, the tool stack from the bottom, the cursor
// kind and the document's tool id.
bool write_tools(const CQB_VemoControlMatUI& canvas, const std::string& path) {
    std::ofstream out(path);
    out.imbue(std::locale::classic());
    out << "tool " << canvas.activeToolId << "\nstack";
    for (const std::int32_t id : canvas.toolStack) {
        out << " " << id;
    }
    const CQB_VemoDocument* document = canvas.workspace->GetCurrentDocument();
    out << "\ncursor " << canvas.cursorKind << "\ndocument-tool "
        << (document ? document->tool_data.tool_kind : -1) << "\n";
    return static_cast<bool>(out);
}

// The current page's selection as text: how many objects, their bounds in inches, the frame in
// client pixels of the canvas and the undo history's steps, oldest first.
bool write_selection(const CQB_VemoControlMatUI& canvas, const std::string& path) {
    CQB_VemoDocument* document = canvas.workspace->GetCurrentDocument();
    CQB_VemoPage* page = CurrentPageOf(document);
    std::ofstream out(path);
    out.imbue(std::locale::classic());
    if (!page) {
        out << "count 0\n";
        return static_cast<bool>(out);
    }
    constexpr double kUnits = tarnix::ui::CanvasView::kPixelsPerInch;
    tarnix::geometry::Box b;
    page->selection.GetBounds(&b, false);
    CQB_Rect frame{0, 0, 0, 0};
    canvas.GetSelectionRectInClient(&frame);
    out << "count " << page->selection.objects.size() << "\nbounds " << b.x1 / kUnits << " "
        << b.y1 / kUnits << " " << b.x2 / kUnits << " " << b.y2 / kUnits << "\nframe "
        << frame.left << " " << frame.top << " " << frame.right << " " << frame.bottom
        << "\nsteps";
    CQB_UndoManager_Vemo& history = document->GetUndoManager();
    for (std::size_t i = 0; i < history.GetCount(); ++i) {
        out << " \"" << history.GetAction(i)->name.ToUtf8StdString() << "\"";
    }
    out << "\n";
    return static_cast<bool>(out);
}

// What the main window's start-up left: the bound menu objects, the Help items the menu update
// removes, the Language popup, the raster importers in their order and the printer object.
// The tool palette: the highlighted button's tool (or none), the buttons with a window and
// whether a flyout is open.
bool write_palette(CQB_VemoWorkspaceDialog& window, const std::string& path) {
    auto* palette = dynamic_cast<CQB_VemoToolsUI*>(window.GetToolsPanel());
    if (!palette) {
        return false;
    }
    std::ofstream out(path);
    CQB_VemoToolsButtonUI* lit = palette->Highlighted();
    out << "highlighted " << (lit ? std::to_string(lit->GetToolId()) : std::string("none")) << "\n";
    int bound = 0;
    int open = 0;
    for (int i = 0; i < tarnix::ui::kToolPaletteButtonCount; ++i) {
        const CQB_VemoToolsButton* b = palette->GetButton(static_cast<tarnix::ui::ToolPaletteButton>(i));
        bound += b->IsBound() ? 1 : 0;
        open += b->Flyout() && IsWindowVisible(b->Flyout()->GetHwnd()) ? 1 : 0;
    }
    out << "bound " << bound << "\nflyouts-open " << open << "\n";
    return static_cast<bool>(out);
}

bool bar_shown(const CQB_VemoWorkspaceBar* bar) {
    return bar && bar->GetBarWindow() && IsWindowVisible(bar->GetBarWindow());
}

// The bars as a person sees them: which are shown, the zoom box and the two status fields.
bool write_bars(CQB_VemoWorkspaceDialog& window, const std::string& path) {
    std::ofstream out(path);
    auto utf8 = [](const std::wstring& text) { return CQB_WString(text.c_str()).ToUtf8StdString(); };
    out << "quick-bar " << (bar_shown(window.GetQuickBar()) ? "shown" : "hidden") << "\n";
    out << "tool-palette " << (bar_shown(window.GetToolsPanel()) ? "shown" : "hidden") << "\n";
    out << "status-bar " << (bar_shown(window.GetStatusBar()) ? "shown" : "hidden") << "\n";
    if (CQB_VemoStatusBarUI* status = window.GetStatusBarUI()) {
        out << "zoom-box " << utf8(status->ZoomBox().GetText()) << "\n";
        out << "position " << utf8(status->GetFieldText(0)) << "\n";
        out << "message " << utf8(status->GetFieldText(1)) << "\n";
    }
    return static_cast<bool>(out);
}

bool write_startup_state(CQB_VemoWorkspaceDialog& window, const std::string& path) {
    std::ofstream out(path);
    out << "bound";
    for (int i = 0; i < kMainMenuObjectCount; ++i) {
        if (window.GetMenuObject(i)->GetHandle()) {
            out << " " << i;
        }
    }
    const HMENU help = window.GetMenuObject(kHelpMenuObject)->GetHandle();
    for (const UINT id : {33326u, 33647u}) {
        wchar_t text[64] = {};
        out << "\nhelp " << id << " "
            << (help && GetMenuStringW(help, id, text, 64, MF_BYCOMMAND) > 0 ? 1 : 0);
    }
    const HMENU language = window.GetMenuObject(kLanguageMenuObject)->GetHandle();
    out << "\nlanguage " << (language ? GetMenuItemID(language, 0) : 0u) << "\nimporters";
    if (const CQB_MediaImporterRegistry* importers = window.GetMediaImporters()) {
        for (const CQB_MediaImporterRegistry::Entry& entry : importers->GetExtensionTable()) {
            std::wstring joined;
            for (const std::wstring& extension : entry.list.extensions) {
                joined += (joined.empty() ? L"" : L"+") + extension;
            }
            CQB_WString wide(joined.c_str());
            out << " " << wide.ToUtf8StdString();
        }
    }
    out << "\nprinter " << (window.GetPrinter() ? 1 : 0) << "\n";
    return static_cast<bool>(out);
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
        {"alt", VK_MENU},     {"shift", VK_SHIFT},   {"ctrl", VK_CONTROL},  {"space", VK_SPACE},
        {"tab", VK_TAB},      {"escape", VK_ESCAPE}, {"left", VK_LEFT},     {"right", VK_RIGHT},
        {"up", VK_UP},        {"down", VK_DOWN},     {"delete", VK_DELETE}, {"backspace", VK_BACK},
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

CQB_FilePath script_path(const std::string& path);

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

// The canvas steps of a script; false when the verb is not one of them. Points are client pixels
// of the canvas, positions and rectangles inches.
bool run_canvas_step(const std::string& verb, std::istringstream& line, HWND main) {
    static const char* const kVerbs[] = {"zoom",    "fit",  "zoom-rect", "scroll",   "press",
                                         "move",    "release", "wheel",  "key-down", "key-up",
                                         "view",    "tools", "tool",    "type",
                                         "font-report",
                                         "canvas-png", "reinitialize",
                                         "select-all", "cut-preview", "close-preview",
                                         "preview-png", "startup-state",
                                         "library-state",
                                         "app-folders",
                                         "library-window", "library-tab", "library-folder",
                                         "library-png", "library-search", "library-zoom",
                                         "library-view", "library-click", "library-report",
                                         "library-dblclick", "library-click-part",
                                         "library-tree-menu", "library-tree-button",
                                         "library-press", "library-release", "library-hover",
                                         "library-band", "library-menu", "library-import",
                                         "library-drag", "library-drag-folder",
                                         "library-font-filter", "library-font-row",
                                         "publish-files",
                                         "downloads", "download-queue", "download-state", "store",
                                         "not-purchased",
                                         "account-server",
                                         "drag-selection", "palette", "selection",
                                         "cut-preview-control", "zoom-box", "zoom-list",
                                         "bars", "toggle-bar",
                                         "select-same-fill", "select-same-stroke",
                                         "deselect-all", "dropper-sample", "draw-shape",
                                         "shape-option", "pen-path", "pen-path-report",
                                         "node-drag", "node-report",
                                         "distort-corner", "distort-envelope",
                                         "draw-stroke", "eraser-inverse",
                                         "text-at", "text-report", "drag-tool",
                                         "import-file", "drop-file", "delete-selected",
                                         "import-flat", "import-report", "canvas-renders"};
    if (std::find(std::begin(kVerbs), std::end(kVerbs), verb) == std::end(kVerbs)) {
        return false;
    }
    CQB_VemoControlMatUI* canvas = main_canvas(main);
    if (!canvas) {
        std::cerr << "tarnix: " << verb << ": the main window has no canvas\n";
        return true;
    }
    line.imbue(std::locale::classic());
    double a = 0;
    double b = 0;
    double c = 0;
    double d = 0;
    if (verb == "canvas-png") {
        // The canvas's own picture as it was last composed.
        std::string path;
        std::getline(line >> std::ws, path);
        if (!canvas->screenBuffer.SavePng(script_path(path))) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "preview-png") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!canvas->SavePreviewPng(script_path(path))) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "cut-preview") {
        // "cut-preview fill" fills the shapes first.
        std::string how;
        line >> how;
        tarnix::ui::main_window_of(*canvas)->ShowCutPreview(how == "fill");
    } else if (verb == "cut-preview-control") {
        // "cut-preview-control W H PATH": the cut preview control on the current document,
        // fitted, saved as a PNG.
        int width = 0;
        int height = 0;
        std::string path;
        CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
        if (!(line >> width >> height) || width < 1 || height < 1 || width > 4000 ||
            height > 4000 || !std::getline(line >> std::ws, path) || path.empty()) {
            std::cerr << "tarnix: cut-preview-control needs a size (1 to 4000) and a path\n";
        } else if (!document ||
                   !tarnix::ui::SaveCutPreviewPicture(main, *document, width, height,
                                                      script_path(path))) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "close-preview") {
        tarnix::ui::main_window_of(*canvas)->ClosePreview(0);
    } else if (verb == "drag-selection") {
        // As the selection tool's move: pressed at one point and dragged to another (inches),
        // through the canvas's drag step; the bounds readout before and after is printed.
        CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
        CQB_VemoPage* page = CurrentPageOf(document);
        if (!(line >> a >> b >> c >> d)) {
            std::cerr << "tarnix: drag-selection needs two points\n";
        } else if (!page || page->selection.objects.empty()) {
            std::cerr << "tarnix: drag-selection: nothing is selected\n";
        } else {
            constexpr double kUnits = tarnix::ui::CanvasView::kPixelsPerInch;
            tarnix::geometry::Box start;
            page->selection.GetBounds(&start, false);
            canvas->BeginDrag(a, b, kDragNone, nullptr);
            tarnix::document::BeginEdit(page->selection);
            canvas->DragMoveSelection(start.x1 / kUnits + c - a, start.y1 / kUnits + d - b, 0x3);
            canvas->EndDrag(false);
            page->selection.editBegun = 0;
            tarnix::geometry::Box end;
            page->selection.GetBounds(&end, false);
            std::cout << "tarnix: selection moved from "
                      << CQB_WString(tarnix::ui::bounds_readout(start, 1).c_str()).ToUtf8StdString() << " to "
                      << CQB_WString(tarnix::ui::bounds_readout(end, 1).c_str()).ToUtf8StdString() << "\n";
            canvas->Redraw(0);
        }
    } else if (verb == "selection") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!write_selection(*canvas, path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "pen-path" || verb == "node-drag") {
        // Expands into the pointer and key steps that follow this one.
        std::string error;
        std::vector<std::string> steps =
            verb == "pen-path" ? tarnix::app::pen_path_steps(*canvas, line, &error)
                               : tarnix::app::node_drag_steps(*canvas, line, &error);
        if (steps.empty()) {
            std::cerr << "tarnix: " << error << "\n";
        }
        g_script.run_next(steps);
    } else if (verb == "node-report") {
        std::cout << "tarnix: " << tarnix::app::node_report(*canvas) << "\n";
    } else if (verb == "distort-corner") {
        // Expands into the pointer steps that follow this one.
        std::string error;
        std::vector<std::string> steps =
            tarnix::app::distort_corner_steps(*canvas, line, &error);
        if (steps.empty()) {
            std::cerr << "tarnix: " << error << "\n";
        }
        g_script.run_next(steps);
    } else if (verb == "distort-envelope") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!tarnix::app::write_distort_envelope(*canvas, path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "pen-path-report") {
        std::cout << "tarnix: " << tarnix::app::pen_path_report(*canvas) << "\n";
    } else if (verb == "import-file" || verb == "drop-file" || verb == "delete-selected") {
        // As File > Import with the file chosen (routed by its extension), a file dropped on the
        // window, or the Delete command; then how many objects the page holds.
        CQB_VemoWorkspaceUI* workspace = tarnix::ui::main_window_of(*canvas);
        if (verb != "delete-selected") {
            std::string path;
            std::getline(line >> std::ws, path);
            if (workspace && verb == "import-file") {
                workspace->OnImportFileChosen(script_path(path));
            } else if (workspace) {
                workspace->OnDropFile(script_path(path), 0, 0);
            }
        } else if (workspace) {
            workspace->DeleteSelectedObjects();
        }
        CQB_VemoDocument* document = workspace ? workspace->GetCurrentDocument() : nullptr;
        const CQB_VemoPage* page = CurrentPageOf(document);
        std::cout << "page objects: "
                  << (page && page->GetRoot() ? page->GetRoot()->CountLeafObjects(nullptr) : 0)
                  << "\n";
    } else if (verb == "canvas-renders") {
        std::cout << "canvas renders: " << canvas->DocumentRenders() << "\n";
    } else if (verb == "import-flat") {
        // "import-flat 0|1": the "import_flat" setting, which makes the PDF page dialog import
        // the page as one picture.
        int on = 0;
        line >> on;
        GetAppSettings().import_flat = on != 0;
    } else if (verb == "import-report") {
        // The page's canvas margins from the last SVG import (flag, left, top, right, bottom in
        // inches) and whether the page's last object is a picture.
        const CQB_VemoDocument* document =
            canvas->workspace ? canvas->workspace->GetCurrentDocument() : nullptr;
        const CQB_VemoPage* page = CurrentPageOf(document);
        if (page && page->GetRoot()) {
            CQB_VemoObject* last = nullptr;
            page->GetRoot()->CountLeafObjects(&last);
            std::cout << "import report: canvas " << int(page->canvas_flag);
            for (const double margin : page->canvas_margins) {
                std::cout << " " << margin;
            }
            std::cout << "; last " << (last && last->kind == kKindImage ? "picture" : "object")
                      << "\n";
        }
    } else if (verb == "select-all") {
        // As the Edit menu's Select All: the active tool selects.
        if (canvas->activeTool) {
            canvas->activeTool->SelectAll();
        }
    } else if (verb == "select-same-fill" || verb == "select-same-stroke" ||
               verb == "deselect-all") {
        // As the main window's commands: the canvas selects, the window hears of it.
        if (verb == "deselect-all") {
            canvas->DeselectAll();
        } else if (verb == "select-same-fill") {
            canvas->SelectSameFill();
        } else {
            canvas->SelectSameStroke();
        }
        if (CQB_VemoPage* page = canvas->workspace->GetCurrentDocument()
                                     ? canvas->workspace->GetCurrentDocument()->current_page
                                     : nullptr) {
            canvas->workspace->OnSelectionChanged(&page->selection, 0);
        }
    } else if (verb == "dropper-sample") {
        // What the eyedropper carries: 0 fill and stroke, 1 fill, 2 stroke.
        int sample = -1;
        if (!(line >> sample) || sample < 0 || sample > 2) {
            std::cerr << "tarnix: dropper-sample needs 0, 1 or 2\n";
            return true;
        }
        GetAppSettings().dropper_sample = sample;
    } else if (verb == "view" || verb == "tools") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!(verb == "view" ? write_view(*canvas, path) : write_tools(*canvas, path))) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "palette") {
        std::string path;
        std::getline(line >> std::ws, path);
        auto* window = dynamic_cast<CQB_VemoWorkspaceDialog*>(canvas->workspace);
        if (!window || !write_palette(*window, path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "zoom-box" || verb == "zoom-list" || verb == "bars" ||
               verb == "toggle-bar") {
        auto* window = dynamic_cast<CQB_VemoWorkspaceDialog*>(canvas->workspace);
        CQB_VemoStatusBarUI* status = window ? window->GetStatusBarUI() : nullptr;
        std::string word;
        std::getline(line >> std::ws, word);
        if (verb == "bars") {
            if (!window || !write_bars(*window, word)) {
                std::cerr << "tarnix: cannot write " << word << "\n";
            }
        } else if (verb == "toggle-bar") {
            // As the View menu's items do.
            const unsigned item = word == "quick" ? CQB_VemoWorkspaceDialog::kToolbarItem
                                  : word == "status" ? CQB_VemoWorkspaceDialog::kStatusBarItem
                                                     : 0;
            if (item == 0 || !window) {
                std::cerr << "tarnix: toggle-bar needs quick or status\n";
            } else {
                window->OnCommand(static_cast<int>(item), nullptr);
            }
        } else if (!status) {
            std::cerr << "tarnix: " << verb << ": the main window has no status bar\n";
        } else if (verb == "zoom-box") {
            // Typed into the box, then applied as leaving the box applies it.
            status->ZoomBox().SetText(CQB_WString(word.c_str()).c_str(), true);
            status->ApplyTypedZoom();
        } else {
            int index = -1;
            std::istringstream(word) >> index;
            status->ZoomList().SetSelection(index);
            status->ApplyListChoice();
        }
    } else if (verb == "startup-state") {
        std::string path;
        std::getline(line >> std::ws, path);
        auto* window = dynamic_cast<CQB_VemoWorkspaceDialog*>(canvas->workspace);
        if (!window || !write_startup_state(*window, path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "library-state") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!tarnix::app::write_library_state(*tarnix::ui::main_window_of(*canvas), path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "app-folders") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!tarnix::app::write_app_folders(path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "publish-files") {
        // As the library browsers' import: the files packaged into a folder, then the names.
        std::string folder;
        line >> folder;
        std::vector<std::string> files;
        for (std::string file; line >> file;) {
            files.push_back(file);
        }
        CQB_VemoWorkspaceUI* workspace = tarnix::ui::main_window_of(*canvas);
        if (workspace == nullptr ||
            !tarnix::app::run_publish_files(*workspace, folder, files, std::cout)) {
            std::cerr << "tarnix: publish-files " << folder << ": not done\n";
        }
    } else if (verb.rfind("library-", 0) == 0) {
        std::string argument;
        std::getline(line >> std::ws, argument);
        if (!tarnix::app::run_library_window_step(*tarnix::ui::main_window_of(*canvas), verb,
                                                  argument, &save_png)) {
            std::cerr << "tarnix: " << verb << " " << argument << ": not done\n";
        }
    } else if (verb == "store") {
        std::string argument;
        std::getline(line >> std::ws, argument);
        if (!tarnix::app::run_store_step(*tarnix::ui::main_window_of(*canvas), argument)) {
            std::cerr << "tarnix: store " << argument << ": not done\n";
        }
    } else if (verb == "account-server") {
        // The setting for this run, as the settings record would give it.
        std::string address;
        std::getline(line >> std::ws, address);
        GetAppSettings().account_server = CQB_WString::FromUtf8(address.c_str());
        tarnix::ui::ApplyAccountServerSetting(GetAppSettings());
        if (tarnix::library::AccountServerOrigin() != address) {
            std::cerr << "tarnix: account-server " << address << ": refused\n";
        }
    } else if (verb == "downloads") {
        int which = 0;
        line >> which;
        if (!tarnix::app::show_download_window(*tarnix::ui::main_window_of(*canvas), which)) {
            std::cerr << "tarnix: no download window " << which << "\n";
        }
    } else if (verb == "download-queue") {
        std::string address;
        std::string type;
        std::string name;
        line >> address >> type;
        std::getline(line >> std::ws, name);
        if (!tarnix::app::queue_download(*tarnix::ui::main_window_of(*canvas), address, type,
                                         name)) {
            std::cerr << "tarnix: cannot queue " << name << "\n";
        }
    } else if (verb == "not-purchased") {
        std::string titles;
        std::getline(line >> std::ws, titles);
        if (!tarnix::app::show_designs_not_purchased(*tarnix::ui::main_window_of(*canvas),
                                                     titles)) {
            std::cerr << "tarnix: not-purchased: no title\n";
        }
    } else if (verb == "download-state") {
        // "download-state [1] PATH": the store's window, or with 1 the library account's.
        std::string path;
        std::getline(line >> std::ws, path);
        int which = 0;
        if (path.rfind("1 ", 0) == 0) {
            which = 1;
            path = path.substr(2);
        }
        if (!tarnix::app::write_download_state(*tarnix::ui::main_window_of(*canvas), path,
                                               which)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "reinitialize") {
        // The folder and data steps again, as after a settings reset.
        const bool done = tarnix::ui::main_window_of(*canvas)->Reinitialize();
        std::cout << "tarnix: " << (done ? "reinitialized" : "not reinitialized") << "\n";
    } else if (verb == "draw-shape" || verb == "drag-tool") {
        // "draw-shape TOOL X1 Y1 X2 Y2": the shape tool chosen as the palette chooses it, then
        // pressed at one point and dragged to the other (inches) as a person's pointer would;
        // "drag-tool" does the same with any tool.
        int id = -1;
        const int first = verb == "draw-shape" ? 21 : 0;
        if (!(line >> id >> a >> b >> c >> d) || id < first ||
            id > CQB_VemoControlMatUI::kLastToolId) {
            std::cerr << "tarnix: " << verb << " needs a tool id and two points\n";
            return true;
        }
        auto at = [canvas](double x, double y) { return client_step_point(*canvas, x, y); };
        const std::vector<std::string> steps = {
            "tool " + std::to_string(id), "press " + at(a, b),
            "move " + at((a + c) / 2, (b + d) / 2), "move " + at(c, d), "release " + at(c, d)};
        g_script.run_next(steps);
    } else if (verb == "draw-stroke") {
        // "draw-stroke TOOL X Y [X Y ...]": the pencil (14), brush (16) or eraser (17) chosen as
        // the palette chooses it, pressed at the first point (inches), moved through the others
        // and released at the last.
        int id = -1;
        std::vector<std::pair<double, double>> points;
        if (line >> id) {
            while (line >> a >> b && points.size() < 10000) {
                points.push_back({a, b});
            }
        }
        if ((id != 14 && id != 16 && id != 17) || points.empty()) {
            std::cerr << "tarnix: draw-stroke needs tool 14, 16 or 17 and at least one point\n";
            return true;
        }
        auto at = [canvas](double x, double y) { return client_step_point(*canvas, x, y); };
        std::vector<std::string> steps = {"tool " + std::to_string(id),
                                          "press " + at(points[0].first, points[0].second)};
        for (std::size_t i = 1; i < points.size(); ++i) {
            steps.push_back("move " + at(points[i].first, points[i].second));
        }
        steps.push_back("release " + at(points.back().first, points.back().second));
        g_script.run_next(steps);
    } else if (verb == "eraser-inverse") {
        // As the eraser section's "Inverse" box.
        int on = 0;
        if (!(line >> on) || (on != 0 && on != 1)) {
            std::cerr << "tarnix: eraser-inverse takes 0 or 1\n";
            return true;
        }
        GetAppSettings().erase_tool_flag = on != 0;
    } else if (verb == "text-at") {
        // "text-at TOOL X Y TEXT": a text tool chosen as the palette chooses it, a click at the
        // point (inches) and the letters typed, as a person would.
        int id = -1;
        std::string text;
        if (!(line >> id >> a >> b) || !tarnix::ui::is_text_tool_id(id)) {
            std::cerr << "tarnix: text-at needs a text tool id (2, 3, 4 or 29) and a point\n";
            return true;
        }
        line >> text;
        double px = 0;
        double py = 0;
        canvas->DocumentToClient(a, b, &px, &py);
        const std::string at = std::to_string(script_pixels(px)) + " " +
                               std::to_string(script_pixels(py));
        std::vector<std::string> steps = {"tool " + std::to_string(id), "press " + at,
                                          "release " + at};
        if (!text.empty()) {
            steps.push_back("type " + text);
        }
        g_script.run_next(steps);
    } else if (verb == "text-report") {
        // "text-report font" also names the font of the edited text's first glyph.
        std::string what;
        line >> what;
        std::string report = tarnix::ui::text_report(*canvas);
        if (what == "font") {
            CQB_VemoPage* page = CurrentPageOf(canvas->workspace->GetCurrentDocument());
            auto* text = page ? AsText(page->selection.GetSingleText()) : nullptr;
            report += "; font \"" +
                      (text && text->GetGlyphCount() > 0
                           ? text->GlyphAt(0)->font.faceName.ToUtf8StdString()
                           : std::string()) +
                      "\"";
        }
        std::cout << "tarnix: " << report << "\n";
    } else if (verb == "font-report") {
        // The size new text takes, the selected text's first glyph size and the font files
        // the user loaded.
        CQB_VemoPage* page = CurrentPageOf(canvas->workspace->GetCurrentDocument());
        auto* text = page ? AsText(page->selection.GetSingleText()) : nullptr;
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << "tarnix: fonts: size " << CurrentGlyphAttributes().size << ", glyph size ";
        if (text && text->GetGlyphCount() > 0) {
            out << text->GlyphAt(0)->font_size;
        } else {
            out << "none";
        }
        out << ", loaded files "
            << tarnix::ui::main_window_of(*canvas)->GetLoadedFontFiles().size();
        std::cout << out.str() << "\n";
    } else if (verb == "shape-option") {
        // As the tool options' shape sections: the value stored, the placed shape reshaped.
        std::string name;
        if (!(line >> name >> a) || !tarnix::ui::set_shape_option(*canvas, name, a)) {
            std::cerr << "tarnix: shape-option takes a known option and a value in its range\n";
        }
    } else if (verb == "tool") {
        int id = -1;
        if (!(line >> id) || id < 0 || id > CQB_VemoControlMatUI::kLastToolId) {
            std::cerr << "tarnix: tool needs an id from 0 to 30\n";
            return true;
        }
        canvas->workspace->SelectTool(id);
    } else if (verb == "type") {
        // Letters typed into the canvas, which takes the focus first.
        std::string text;
        line >> text;
        SetFocus(canvas->GetWindowHandle());
        for (const char c : text) {
            const auto ch = static_cast<wchar_t>(static_cast<unsigned char>(c));
            const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            tarnix::platform::inject_key(key, true, std::wstring(1, ch));
            tarnix::platform::inject_key(key, false);
        }
    } else if (verb == "zoom") {
        if (!(line >> a >> b >> c)) {
            std::cerr << "tarnix: zoom needs a factor and a point\n";
            return true;
        }
        // As the main window's zoom commands: a factor it does not accept keeps the old one.
        canvas->workspace->SetZoom(a, b, c);
    } else if (verb == "fit") {
        int mode = 1;
        line >> mode;
        canvas->workspace->SetZoom(canvas->GetFitZoom(mode), 0, 0);
    } else if (verb == "zoom-rect") {
        if (!(line >> a >> b >> c >> d)) {
            std::cerr << "tarnix: zoom-rect needs left, top, right and bottom\n";
            return true;
        }
        constexpr double kUnits = tarnix::ui::CanvasView::kPixelsPerInch;
        canvas->ZoomToRect(tarnix::geometry::Box{a * kUnits, b * kUnits, c * kUnits, d * kUnits});
    } else if (verb == "scroll") {
        if (!(line >> a >> b)) {
            std::cerr << "tarnix: scroll needs two positions\n";
            return true;
        }
        canvas->workspace->SetScrollPosition(script_pixels(a), script_pixels(b));
    } else if (verb == "key-down" || verb == "key-up") {
        // Held across steps, so that the input between them sees the key down.
        std::string name;
        line >> name;
        const int key = script_key(name);
        if (!key) {
            std::cerr << "tarnix: " << verb
                      << " takes alt, shift, ctrl, space, tab, escape, left, right, up, down,"
                         " a letter, a digit, delete, backspace, insert, enter or f1 to f12\n";
            return true;
        }
        const bool down = verb == "key-down";
        // Space and the canvas's own keys go to the canvas, as a person's would after a click
        // on it.
        if (key != VK_MENU && key != VK_SHIFT && key != VK_CONTROL) {
            SetFocus(canvas->GetWindowHandle());
        }
        tarnix::platform::inject_key(key, down, key == VK_SPACE && down ? L" " : L"");
    } else {
        int delta = 0;
        if (!(line >> a >> b) || (verb == "wheel" && !(line >> delta))) {
            std::cerr << "tarnix: " << verb << " needs a point\n";
            return true;
        }
        POINT at{script_pixels(a), script_pixels(b)};
        MapWindowPoints(canvas->GetWindowHandle(), main, &at, 1);
        if (verb == "wheel") {
            tarnix::platform::inject_mouse_wheel(main, at, delta);
            return true;
        }
        tarnix::platform::inject_mouse_move(main, at);
        if (verb != "move") {
            tarnix::platform::inject_mouse_button(main, at, tarnix::platform::MouseButton::Left,
                                                  verb == "press");
        }
    }
    return true;
}

// The page the scripted imports land on and the exports write: the main window's current one.
CQB_VemoPage* script_page(HWND main, CQB_VemoDocument** document = nullptr) {
    CQB_VemoControlMatUI* canvas = main_canvas(main);
    CQB_VemoDocument* current = canvas && canvas->workspace ? canvas->workspace->GetCurrentDocument()
                                                            : nullptr;
    if (document) {
        *document = current;
    }
    return current ? current->current_page : nullptr;
}

// Puts an imported design on the current page; without one it is dropped.
void place_on_page(std::unique_ptr<CQB_VemoObject> object, HWND main, const std::string& path) {
    CQB_VemoPage* page = script_page(main);
    if (!page || !page->AddObject(object.get(), 0, nullptr)) {
        std::cerr << "tarnix: " << path << ": no page takes the drawing\n";
        return;
    }
    // The page owns it now.
    (void)object.release();
    CQB_VemoDocument* document = nullptr;
    script_page(main, &document);
    MarkDocumentChanged(document);
    if (CQB_VemoControlMatUI* canvas = main_canvas(main)) {
        canvas->Refresh();
    }
}

CQB_FilePath script_path(const std::string& path) {
    return CQB_FilePath(CQB_WString::FromUtf8(path.c_str()).c_str());
}

// Imports a DXF drawing onto the current page and says what came of it, until the workspace's
// import takes the result.
void import_dxf(const std::string& path, HWND main) {
    CQB_VemoObjectImporterDxf importer;
    std::unique_ptr<CQB_VemoObject> result = importer.ImportFile(script_path(path), 0);
    if (!result) {
        std::cerr << "tarnix: " << path << ": " << importer.GetFailureText() << "\n";
        return;
    }
    const tarnix::formats::DxfImportReport& report = importer.GetReport();
    std::cout << "tarnix: " << path << ": imported "
              << (result->children.empty() ? 1 : result->children.size()) << " objects, "
              << report.texts << " texts and " << report.skipped << " other entities left out\n";
    place_on_page(std::move(result), main, path);
}

void import_plot_file(const std::string& path, HWND main) {
    CQB_VemoObjectImporterPlt importer;
    std::unique_ptr<CQB_VemoObject> result = importer.ImportFile(script_path(path), 0);
    if (!result) {
        std::cerr << "tarnix: " << path << ": " << importer.GetFailureText() << "\n";
        return;
    }
    std::cout << "tarnix: " << path << ": imported "
              << (result->children.empty() ? 1 : result->children.size()) << " objects\n";
    place_on_page(std::move(result), main, path);
}

// Imports the first page of a PDF file onto the current page and says what came of it.
void import_pdf(const std::string& path, HWND main) {
    CQB_VemoObjectImporterPdf importer;
    std::unique_ptr<CQB_VemoObject> result = importer.ImportPage(script_path(path), 0, 0);
    if (!result) {
        std::cerr << "tarnix: " << path << ": " << importer.GetFailureText() << "\n";
        return;
    }
    std::cout << "tarnix: " << path << ": imported " << result->children.size() << " objects\n";
    for (const std::string& line : importer.GetReport()) {
        std::cout << "tarnix: " << path << ": " << line << "\n";
    }
    place_on_page(std::move(result), main, path);
}

// Exports the current page in the format its name ends with, with each format's own defaults,
// until the export dialog chooses options.
void export_page(const std::string& path, HWND main) {
    const std::size_t dot = path.rfind('.');
    std::string kind = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    std::transform(kind.begin(), kind.end(), kind.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::unique_ptr<CQB_VemoObjectExporter> exporter;
    CQB_VemoObjectExporterOptions options;
    if (kind == "svg") {
        exporter = std::make_unique<CQB_VemoObjectExporterSvg>();
    } else if (kind == "pdf") {
        exporter = std::make_unique<CQB_VemoObjectExporterPdf>();
    } else if (kind == "plt" || kind == "hpgl") {
        exporter = std::make_unique<CQB_VemoObjectExporterPlt>();
    } else if (kind == "gcode" || kind == "nc") {
        exporter = std::make_unique<CQB_VemoObjectExporterGCode>();
        options = CQB_VemoObjectExporterGCode::DefaultOptions();
    } else if (kind == "plyx2") {
        exporter = std::make_unique<CQB_VemoObjectExporterVemo2>();
        options = CQB_VemoObjectExporterVemo2::SendToOptions();
    } else {
        std::cerr << "tarnix: " << path
                  << ": export writes .svg, .pdf, .plt, .hpgl, .gcode, .nc or .plyx2\n";
        return;
    }
    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = script_page(main, &document);
    if (!page) {
        std::cerr << "tarnix: " << path << ": there is no page to export\n";
        return;
    }
    if (!exporter->Export(document, page, script_path(path), &options)) {
        std::cerr << "tarnix: " << path << ": " << exporter->GetFailureText() << "\n";
        return;
    }
    std::cout << "tarnix: exported " << path << "\n";
}

// The File menu's "Recent Projects" popup as "ID<TAB>TEXT" lines (UTF-8), one per item.
void write_recent_menu(HWND main, const std::string& path) {
    const HMENU bar = main ? GetMenu(main) : HMENU();
    const HMENU file = bar ? GetSubMenu(bar, CQB_VemoWorkspaceDialog::kFileMenuPosition)
                           : HMENU();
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
    std::ofstream out(script_path(path).GetPathUtf8(), std::ios::binary);
    if (!popup || !out) {
        std::cerr << "tarnix: recent: no recent-projects menu or no file " << path << "\n";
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
    std::ofstream out(script_path(path).GetPathUtf8());
    if (!document || !out) {
        return false;
    }
    const CQB_UndoManager& history = document->GetUndoManager();
    for (std::size_t i = 0; i < history.GetCount(); ++i) {
        out << "action " << history.GetAction(i)->name.ToUtf8StdString() << "\n";
    }
    out << "position " << history.GetPosition() << "\n";
    for (const unsigned id : {57643u, 57644u}) {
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
    std::ofstream out(script_path(path).GetPathUtf8(), std::ios::binary);
    if (!documents || !out) {
        return false;
    }
    for (const std::unique_ptr<CQB_VemoDocument>& document : documents->documents) {
        out << (document.get() == documents->GetCurrentDocument() ? "*" : "") << '\t'
            << document->title.ToUtf8StdString() << '\t' << document->file_path.GetPathUtf8()
            << '\t' << (document->IsModified() ? "modified" : "saved") << '\n';
    }
    return static_cast<bool>(out);
}

// The scripted user of the next file dialog: it runs `line`'s steps inside the chooser, then
// chooses its path ("cancel" cancels) and prints the name the dialog proposed; the dialogs
// after it are cancelled.
void answer_next_file_dialog(const std::string& line) {
    std::string answer;
    std::vector<tarnix::app::FileAnswerStep> steps;
    std::string error;
    if (!tarnix::app::parse_file_answer(line, &answer, &steps, &error)) {
        std::cerr << "tarnix: " << error << "\n";
        return;
    }
    auto used = std::make_shared<bool>(false);
    // A chooser of several files takes every path of "A | B | C"; another takes the whole text.
    std::vector<std::wstring> several;
    for (std::size_t from = 0; from <= answer.size();) {
        std::size_t bar = answer.find('|', from);
        bar = bar == std::string::npos ? answer.size() : bar;
        std::string part = answer.substr(from, bar - from);
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        if (!part.empty()) {
            several.push_back(script_path(part).GetPath());
        }
        from = bar + 1;
    }
    const std::wstring chosen = script_path(answer).GetPath();
    const bool cancel = answer == "cancel" || answer.empty();
    tarnix::platform::backend().set_file_responder([used, chosen, several, cancel, steps](
                                                        const tarnix::platform::FileDialogRequest& q,
                                                        tarnix::platform::FileDialogAnswer& a) {
        if (*used) {
            return false;
        }
        *used = true;
        std::cout << "tarnix: file dialog proposed " << CQB_WString(q.file_name.c_str()).ToUtf8StdString()
                  << "\n";
        tarnix::app::run_file_answer_steps(
            q, steps, [](const std::string& file) { return script_path(file).GetPath(); },
            [](HWND pane, const std::string& path) { return save_png(pane, path); });
        if (cancel) {
            return false;
        }
        if (q.multiple && !several.empty()) {
            a.paths.insert(a.paths.end(), several.begin(), several.end());
        } else {
            a.paths.push_back(chosen);
        }
        return true;
    });
}

// The scripted user of the next print dialog: it chooses `queue` and ticks the boxes whose names
// `boxes` holds ("outlines", "marks", "selection"), clearing the others.
void answer_next_print_dialog(const std::string& queue, const std::string& boxes) {
    auto* headless = dynamic_cast<tarnix::platform::HeadlessBackend*>(&tarnix::platform::backend());
    if (!headless) {
        std::cerr << "tarnix: print needs --headless\n";
        return;
    }
    auto used = std::make_shared<bool>(false);
    const std::wstring chosen = CQB_WString::FromUtf8(queue.c_str()).c_str();
    using Request = tarnix::platform::PrintDialogRequest;
    using Answer = tarnix::platform::PrintDialogAnswer;
    headless->set_print_responder([used, chosen, boxes](const Request& q, Answer& a) {
        if (*used) {
            return false;
        }
        *used = true;
        const std::pair<int, const char*> items[] = {
            {CQB_VemoPrintDialog::kOutlinesOnlyBox, "outlines"},
            {CQB_VemoPrintDialog::kRegistrationMarksBox, "marks"},
            {CQB_VemoPrintDialog::kSelectionOnlyBox, "selection"}};
        for (const auto& [id, word] : items) {
            const bool tick = boxes.find(word) != std::string::npos;
            SendMessageW(GetDlgItem(q.custom_tab, id), BM_SETCHECK,
                         tick ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        // "file:PATH": the dialog's own "Print to File" printer, writing PATH.
        if (chosen.rfind(L"file:", 0) == 0) {
            a.printer = L"Print to File";
            a.to_file = true;
            a.file = chosen.substr(5);
        } else {
            a.printer = chosen;
        }
        return true;
    });
}

// The catalogue's maker of a company key (e.g. "zorvel"), or null.
CQB_VemoCutter* catalogue_maker(const std::string& company) {
    CQB_VemoCutterRegistry* catalogue = FindCutterRegistry(tarnix::cutting::kCutterCatalogId);
    return catalogue
               ? catalogue->FindCutterByCompany(CQB_WString::FromUtf8(company.c_str()).c_str())
               : nullptr;
}

// The welcome page's steps: "welcome" (a report: shown or not, the overlay's size and a
// sample of its dimmed still, the recent thumbnails and the hover text), "welcome-click ID" (a
// button of the page), "press-thumb INDEX" (a press on thumbnail INDEX of the active Recovered
// Projects window, else of the page's recent projects) and "hover-thumb INDEX" (the pointer
// moved onto it, which shows its name).
void run_welcome_step(const std::string& verb, std::istringstream& line, HWND main) {
    auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(main));
    CQB_VemoWelcomeUI* page = workspace ? workspace->GetWelcomePage() : nullptr;
    if (verb == "welcome") {
        CQB_VemoTransparentBgUI* overlay = workspace ? workspace->GetWelcomeOverlay() : nullptr;
        RECT area{};
        if (overlay) {
            GetClientRect(overlay->GetHwnd(), &area);
        }
        std::cout << "tarnix: welcome " << (page ? "shown" : "hidden") << " overlay "
                  << area.right << "x" << area.bottom;
        if (page) {
            std::cout << " recent " << page->Recent().Files().size() << " hover \""
                      << CQB_WString(page->HoverText().GetText().c_str()).ToUtf8StdString()
                      << "\"";
        }
        std::cout << "\n";
        return;
    }
    int value = 0;
    if (!(line >> value)) {
        std::cerr << "tarnix: " << verb << " needs a number\n";
        return;
    }
    if (verb == "welcome-click") {
        HWND button = page ? GetDlgItem(page->GetHwnd(), value) : HWND();
        if (!button) {
            std::cerr << "tarnix: welcome-click needs a button of the welcome page\n";
            return;
        }
        // Posted: Recovered Projects runs modally and the script goes on inside it.
        PostMessageW(page->GetHwnd(), WM_COMMAND, static_cast<WPARAM>(value),
                     static_cast<LPARAM>(button.value));
        return;
    }
    auto* recovered = dynamic_cast<CQB_VemoRecoveredDocsUI*>(CQB_Dialog::FromHandle(GetActiveWindow()));
    CQB_VemoControlProjectThumbs* thumbs =
        recovered ? static_cast<CQB_VemoControlProjectThumbs*>(&recovered->Thumbs())
                  : page ? &page->Recent() : nullptr;
    if (!thumbs || !thumbs->GetHwnd() || value < 0) {
        std::cerr << "tarnix: " << verb << " needs the thumbnails of a window\n";
        return;
    }
    const RECT cell = thumbs->CellRect(value);
    PostMessageW(thumbs->GetHwnd(), verb == "hover-thumb" ? WM_MOUSEMOVE : WM_LBUTTONDOWN,
                 verb == "hover-thumb" ? 0 : MK_LBUTTON, MAKELPARAM(cell.left + 10, cell.top + 10));
}

// "float-section NAME" floats a section of the properties panel (info, document, pos-size,
// fill-stroke, style, text, layers, hints) and "dock-section NAME" docks it again; "floating"
// lists the floating section windows that show. "web-view PATH" writes where the edition
// information page shows on the screen ("view L T R B", empty when hidden) against the visible
// part of its section ("section L T R B"), both in the client coordinates of the section's
// top-level, and which top-level that is ("top main" or "top floating").
void run_floating_step(const std::string& verb, std::istringstream& line, HWND main) {
    struct Named {
        const char* name;
        int kind;
    };
    using Entry = CQB_VemoPropSideBarUI_Entry;
    static constexpr Named kSections[] = {
        {"info", Entry::kTarnixInfo},  {"document", Entry::kDocument},
        {"pos-size", Entry::kPosSize}, {"fill-stroke", Entry::kAppearance},
        {"style", Entry::kStyle},      {"text", Entry::kText},
        {"layers", Entry::kLayers},    {"hints", Entry::kHints}};
    auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(main));
    CQB_VemoPropSideBarUI* side_bar = workspace ? workspace->GetPropSideBar() : nullptr;
    if (!side_bar) {
        std::cerr << "tarnix: " << verb << " needs the main window\n";
        return;
    }
    if (verb == "floating") {
        std::cout << "tarnix: floating";
        for (const Named& named : kSections) {
            const Entry* entry = side_bar->EntryOfKind(named.kind);
            if (entry && entry->section && entry->section->SectionWindowVisible()) {
                std::cout << " " << named.name;
            }
        }
        std::cout << "\n";
        return;
    }
    if (verb == "web-view") {
        std::string path;
        line >> path;
        if (!workspace || !tarnix::app::write_info_view(*workspace, script_path(path))) {
            std::cerr << "tarnix: web-view: no page\n";
        }
        return;
    }
    std::string name;
    line >> name;
    for (const Named& named : kSections) {
        if (name == named.name) {
            if (Entry* entry = side_bar->EntryOfKind(named.kind)) {
                entry->SetState(verb == "float-section" ? Entry::kFloating : Entry::kDocked);
                return;
            }
        }
    }
    std::cerr << "tarnix: " << verb << ": no section " << name << "\n";
}

// A panel section's verbs: "BASE PATH", "BASE-type ITEM TEXT" and "BASE-press ITEM [VALUE]".
struct SectionArgs {
    int item = 0;
    int value = 0;
    std::string rest;
};

bool read_section_args(const std::string& verb, const std::string& base, std::istringstream& line,
                       SectionArgs* args) {
    if (verb != base && !(line >> args->item)) {
        std::cerr << "tarnix: " << verb << " needs an item\n";
        return false;
    }
    if (verb == base + "-press") {
        line >> args->value;
    }
    std::getline(line >> std::ws, args->rest);
    return true;
}

bool run_script_step() {
    // A step that runs its work behind the progress window has not ended while it waits.
    if (IsWaitingBehindProgress()) {
        return false;
    }
    // A worker's progress window closes on its own once the job is done; the next step waits.
    if (dynamic_cast<CQB_PleaseWaitDialog*>(CQB_Dialog::FromHandle(GetActiveWindow())) != nullptr) {
        return false;
    }
    // Nor while a publishing or import run's progress window is up: its worker closes it.
    if (dynamic_cast<CQB_VemoPublishProgressDialogBase*>(
            CQB_Dialog::FromHandle(GetActiveWindow())) != nullptr) {
        return false;
    }
    // Nor while a cut job's progress window is up: it ends with the job's worker.
    if (dynamic_cast<CQB_VemoProgressDialog*>(CQB_Dialog::FromHandle(GetActiveWindow())) !=
        nullptr) {
        return false;
    }
    // Nor while a sign-in waits for the account server's answer, nor while the dialog ends after
    // it: what the sign-in was for runs once the dialog is gone.
    if (auto* login = dynamic_cast<CQB_VemoPublishLoginDialog*>(
            CQB_Dialog::FromHandle(GetActiveWindow()));
        login != nullptr && (login->IsSigningIn() || login->HasSignedIn())) {
        return false;
    }
    // Nor while Sync Library waits for the store's list.
    if (auto* sync = dynamic_cast<CQB_VemoMissingDesignsDialog*>(
            CQB_Dialog::FromHandle(GetActiveWindow()));
        sync != nullptr && sync->IsWaitingForStore()) {
        return false;
    }
    // Nor does it run inside a mat command's wait, nor while a cut job runs with nothing but the
    // main window up: the job's progress or its closing box is about to show.
    if (auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(GetMainWindow()));
        workspace != nullptr &&
        (workspace->IsMatJobRunning() ||
         (workspace->IsCutRunning() && GetActiveWindow() == GetMainWindow()))) {
        return false;
    }
    if (g_script.resume_ms != 0) {
        if (tarnix::platform::clock().now_ms() < g_script.resume_ms) {
            return false;
        }
        g_script.resume_ms = 0;
    }
    if (g_script.next >= g_script.steps.size()) {
        g_script.time_step(nullptr);
        // A script that ran out answers a question still open with No (the save question: the
        // work is given up), then closes the program rather than waiting for ever.
        const HWND active = GetActiveWindow();
        if (active && active != GetMainWindow() && GetDlgItem(active, IDNO)) {
            PostMessageW(active, WM_COMMAND, IDNO, 0);
            return true;
        }
        // A running cut is stopped from its window first: the main window stays while it runs.
        if (auto* workspace =
                dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(GetMainWindow()));
            workspace != nullptr && workspace->IsCutRunning()) {
            if (active && active != GetMainWindow()) {
                PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
                return true;
            }
            return false;
        }
        if (HWND main = GetMainWindow()) {
            // The cut settings window's jobs point into the documents the main window frees.
            tarnix::ui::close_cut_settings();
            PostMessageW(main, WM_CLOSE, 0, 0);
            return true;
        }
        return false;
    }
    if (!g_script.started) {
        g_script.started = true;
        // Scripts work on a new empty project unless they begin on the welcome page.
        auto* workspace = dynamic_cast<tarnix::app::CanvasWorkspace*>(
            CQB_Dialog::FromHandle(GetMainWindow()));
        if (workspace && workspace->GetWelcomePage() &&
            g_script.steps.front().rfind("welcome", 0) != 0) {
            workspace->StartEmptyProject();
            return true;
        }
    }
    g_script.time_step(&g_script.steps[g_script.next]);
    std::istringstream line(g_script.steps[g_script.next++]);
    std::string verb;
    line >> verb;
    HWND main = GetMainWindow();
    if (run_canvas_step(verb, line, main)) {
        return true;
    }
    if (tarnix::app::run_browser_step(verb, line)) {
        return true;
    }
    if (verb == "step-times") {
        std::string path;
        std::getline(line >> std::ws, path);
        g_script.step_times = std::make_unique<std::ofstream>(path, std::ios::trunc);
        g_script.timed_step.clear();
        if (!*g_script.step_times) {
            std::cerr << "tarnix: cannot write " << path << "\n";
            g_script.step_times.reset();
        }
    } else if (verb == "wait") {
        // "wait MS": time passes (a repeated click is then no double click); headless the
        // clock skips ahead, on a display the step holds the script while the program runs.
        long ms = 0;
        if (!(line >> ms) || ms < 0) {
            std::cerr << "tarnix: wait needs a time in milliseconds\n";
        } else if (!g_script.headless) {
            g_script.resume_ms =
                tarnix::platform::clock().now_ms() + static_cast<std::uint64_t>(ms);
        } else {
            g_script_clock.skip(static_cast<std::uint64_t>(ms));
        }
    } else if (verb == "png") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!main || !save_png(main, path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "close" && main) {
        tarnix::ui::close_cut_settings();
        PostMessageW(main, WM_CLOSE, 0, 0);
    } else if (verb == "recent") {
        std::string path;
        std::getline(line >> std::ws, path);
        write_recent_menu(main, path);
    } else if (verb == "about" && main) {
        PostMessageW(main, WM_COMMAND, CQB_VemoWorkspaceDialog::kAboutItem, 0);
    } else if (verb == "menu-text" && main) {
        unsigned id = 0;
        wchar_t text[128] = {};
        if (line >> id && GetMenuStringW(GetMenu(main), id, text, 128, MF_BYCOMMAND) > 0) {
            CQB_WString wide(text);
            std::cout << "tarnix: menu " << id << " " << wide.ToUtf8StdString() << "\n";
        } else {
            std::cerr << "tarnix: menu-text: no such item\n";
        }
    } else if (verb == "open-project" && main) {
        // "open-project FLAGS PATH": the workspace reads the project as a chosen file would.
        std::uint32_t flags = 0;
        std::string path;
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        if (!(line >> flags) || !std::getline(line >> std::ws, path) || !canvas ||
            !canvas->workspace) {
            std::cerr << "tarnix: open-project needs flags and a path\n";
        } else if (!tarnix::ui::main_window_of(*canvas)->OpenProject(script_path(path), flags)) {
            std::cerr << "tarnix: open-project: " << path << " not opened\n";
        }
    } else if (verb.rfind("welcome", 0) == 0 || verb == "press-thumb" || verb == "hover-thumb") {
        run_welcome_step(verb, line, main);
    } else if (verb == "float-section" || verb == "dock-section" || verb == "floating" ||
               verb == "web-view") {
        run_floating_step(verb, line, main);
    } else if (verb == "window-title" && main) {
        // "window-title [active]": the main window's title, or the active window's.
        std::string which;
        line >> which;
        const HWND shown = which == "active" && GetActiveWindow() ? GetActiveWindow() : main;
        wchar_t text[512] = {};
        GetWindowTextW(shown, text, 512);
        std::cout << "tarnix: title " << CQB_WString(text).ToUtf8StdString() << "\n";
    } else if (verb == "png-active" || verb == "png-item-active") {
        // "png-item-active ID PATH": only control ID of the active window.
        int id = 0;
        if (verb == "png-item-active") {
            line >> id;
        }
        std::string path;
        std::getline(line >> std::ws, path);
        HWND active = GetActiveWindow();
        HWND shown = active && id != 0 ? GetDlgItem(active, id) : active;
        if (!shown || !save_png(shown, path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "import-dxf" || verb == "import-plt" || verb == "import-pdf" ||
               verb == "export") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (verb == "export") {
            export_page(path, main);
        } else if (verb == "import-pdf") {
            import_pdf(path, main);
        } else if (verb == "import-plt") {
            import_plot_file(path, main);
        } else {
            import_dxf(path, main);
        }
    } else if (verb == "sysinfo") {
        // The report the Help menu writes, built in place so the script's next step waits for it.
        std::string path;
        std::getline(line >> std::ws, path);
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        const CQB_VemoDocument* document =
            canvas && canvas->workspace ? canvas->workspace->GetCurrentDocument() : nullptr;
        const auto facts = tarnix::ui::GatherUiFacts(main, GetAppSettings(), document);
        if (!tarnix::ui::WriteSystemReportFile(script_path(path).GetPathUtf8(),
                                               tarnix::ui::BuildSystemReport(facts))) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "jog-pad" || verb == "cutter") {
        // "jog-pad COMPANY MODEL PORT": the blade jog pad for a catalogue model whose serial port
        // is PORT (a terminal device); "jog ARROW [shift] [ctrl]" then presses its keys.
        // "cutter COMPANY MODEL PORT": that model made the current cutter on the port, for the
        // Cutter menu's commands.
        std::string company;
        int model = -1;
        std::string port;
        line >> company >> model >> port;
        std::string error;
        CQB_VemoCutter* maker = catalogue_maker(company);
        if (port.empty()) {
            std::cerr << "tarnix: " << verb << " needs a maker, a model and a port\n";
        } else if (verb == "jog-pad" ? !tarnix::ui::open_jog_pad(main, maker, model, port, &error)
                                     : !tarnix::ui::use_catalogue_model(maker, model, port, &error)) {
            std::cerr << "tarnix: " << verb << ": " << error << "\n";
        }
    } else if (verb == "cut") {
        // A plain cut: "Cut with..." and, in the cut settings window it opens, "Cut".
        const std::vector<std::string> steps = {"command cutter-cut-with", "button-active 1369"};
        g_script.run_next(steps);
    } else if (verb == "cut-report") {
        // "cut-report PATH": the cut window's state (running, steps run, jobs, errors).
        std::string path;
        std::getline(line >> std::ws, path);
        auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(main));
        std::ofstream out(script_path(path).GetPathUtf8());
        if (workspace == nullptr || !(out << tarnix::ui::DescribeCutWindow(*workspace))) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "preview-report") {
        // "preview-report PATH": the preview mode's state (the options window, its place and
        // id, the hidden windows, the canvas's preview mode or -1).
        std::string path;
        std::getline(line >> std::ws, path);
        auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(main));
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        std::ofstream out(script_path(path).GetPathUtf8());
        if (workspace == nullptr || canvas == nullptr ||
            !(out << tarnix::ui::DescribePreviewMode(*workspace)
                  << "mode " << (canvas->previewMode ? int(canvas->previewFlags) : -1) << "\n")) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "preview-done") {
        // The preview options window's "Done".
        auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(main));
        CQB_Dialog* options = workspace ? workspace->GetPreviewOptionsDialog() : nullptr;
        if (options == nullptr) {
            std::cerr << "tarnix: preview-done: no preview options window\n";
        } else {
            SendMessageW(options->GetHwnd(), WM_COMMAND, IDOK, 0);
        }
    } else if (verb == "mat-job") {
        // "mat-job load|unload|toggle PATH": the mat command; its answer is written to PATH.
        std::string operation;
        std::string path;
        line >> operation;
        std::getline(line >> std::ws, path);
        auto* workspace = dynamic_cast<CQB_VemoWorkspaceUI*>(CQB_Dialog::FromHandle(main));
        if (workspace == nullptr || path.empty() ||
            (operation != "load" && operation != "unload" && operation != "toggle")) {
            std::cerr << "tarnix: mat-job needs load, unload or toggle and a path\n";
        } else {
            const bool answer = operation == "toggle" ? workspace->OnToggleMat()
                                                      : workspace->OnLoadMat(operation == "load");
            std::ofstream out(script_path(path).GetPathUtf8());
            if (!(out << "answer " << answer << "\nrunning " << workspace->IsMatJobRunning()
                      << "\n")) {
                std::cerr << "tarnix: cannot write " << path << "\n";
            }
        }
    } else if (verb == "jog") {
        std::string arrow;
        line >> arrow;
        bool shift = false;
        bool control = false;
        for (std::string modifier; line >> modifier;) {
            shift = shift || modifier == "shift";
            control = control || modifier == "ctrl";
        }
        if (!tarnix::ui::press_jog_key(arrow, shift, control)) {
            std::cerr << "tarnix: jog takes left, right, up or down, then shift or ctrl\n";
        }
    } else if (verb == "cut-settings") {
        // "cut-settings COMPANY MODEL [PORT]": the cut settings window for the current page;
        // "button-active ID" presses its buttons, "cut-settings-report PATH" writes what it shows.
        std::string company;
        int model = -1;
        std::string port;
        line >> company >> model >> port;
        CQB_VemoDocument* document = nullptr;
        script_page(main, &document);
        std::string error;
        if (!tarnix::ui::open_cut_settings(main, document, catalogue_maker(company), model, port,
                                           &error)) {
            std::cerr << "tarnix: cut-settings: " << error << "\n";
        }
    } else if (verb == "cut-settings-tab") {
        int index = -1;
        line >> index;
        if (!tarnix::ui::select_cut_settings_tab(index)) {
            std::cerr << "tarnix: cut-settings-tab: no tab " << index << "\n";
        }
    } else if (verb == "cut-color-row") {
        // "cut-color-row ROW X [TO_Y]": a press on the colour list's row at X, released at TO_Y.
        int row = -1;
        int x = 100;
        int to_y = -1;
        line >> row >> x;
        if (!(line >> to_y)) {
            to_y = row * 32 + 16;
        }
        if (!tarnix::ui::press_cut_color_row(row, x, to_y)) {
            std::cerr << "tarnix: cut-color-row: no row " << row << "\n";
        }
    } else if (verb == "cut-tile-row") {
        // "cut-tile-row ROW X [TO_Y]": a press on the tile list's row at X, released at TO_Y.
        int row = -1;
        int x = 100;
        int to_y = -1;
        line >> row >> x;
        if (!(line >> to_y)) {
            to_y = row * 80 + 40;
        }
        if (!tarnix::ui::press_cut_tile_row(row, x, to_y)) {
            std::cerr << "tarnix: cut-tile-row: no row " << row << "\n";
        }
    } else if (verb == "cut-copies") {
        // "cut-copies NAME VALUE": a box or value of the Extras tab.
        std::string name;
        std::string value;
        line >> name >> value;
        if (!tarnix::ui::set_cut_copies(name, value)) {
            std::cerr << "tarnix: cut-copies: " << name << " refused\n";
        }
    } else if (verb == "cut-settings-port") {
        // "cut-settings-port TYPE [ADDRESS|INDEX]": the connection type and port of the window.
        int type = -1;
        std::string choice;
        line >> type;
        std::getline(line >> std::ws, choice);
        if (!tarnix::ui::choose_cut_settings_port(type, choice)) {
            std::cerr << "tarnix: cut-settings-port: type " << type << " or " << choice
                      << " refused\n";
        }
    } else if (verb == "cut-settings-report") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!tarnix::ui::write_cut_settings_report(script_path(path).GetPathUtf8())) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "material-controls") {
        // "material-controls COMPANY MODEL PATH [NAME=VALUE ...]": the material controls of a
        // catalogue model, the settings chosen through them, stored, and reported to PATH.
        std::string company;
        int model = -1;
        std::string path;
        std::vector<std::string> settings;
        line >> company >> model >> path;
        for (std::string setting; line >> setting;) {
            settings.push_back(setting);
        }
        std::string error;
        if (path.empty()) {
            std::cerr << "tarnix: material-controls needs a maker, a model and a path\n";
        } else if (!tarnix::ui::open_material_controls(main, catalogue_maker(company), model,
                                                       settings, script_path(path).GetPathUtf8(),
                                                       &error)) {
            std::cerr << "tarnix: material-controls: " << error << "\n";
        }
    } else if (verb == "font-menu" || verb == "font-menu-png") {
        // "font-menu PATH": the Text menu's font rows as text; "font-menu-png ROWS HOT PATH":
        // its first rows painted, row HOT selected. "command 7000+N" then picks font N.
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        int rows = 0;
        int hot = -1;
        if (verb == "font-menu-png" && !(line >> rows >> hot)) {
            std::cerr << "tarnix: font-menu-png needs a row count and a selected row\n";
            return true;
        }
        std::string path;
        std::getline(line >> std::ws, path);
        const bool written =
            canvas && canvas->workspace &&
            (verb == "font-menu"
                 ? tarnix::app::write_font_menu(*tarnix::ui::main_window_of(*canvas),
                                                script_path(path))
                 : tarnix::app::write_font_menu_png(*tarnix::ui::main_window_of(*canvas), main,
                                                    rows, hot, script_path(path)));
        if (!written) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "side-bar-tab" || verb == "side-bar-split") {
        // A tab of the properties side bar pressed (or double-clicked, which splits there).
        int kind = 0;
        if (!(line >> kind) ||
            !tarnix::app::press_side_bar_tab(main, kind, verb == "side-bar-split")) {
            std::cerr << "tarnix: " << verb << ": no such tab\n";
        }
    } else if (verb == "side-bar") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!tarnix::app::write_side_bar(main, script_path(path).GetPathUtf8())) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "barcode") {
        // "barcode N": the current cutter's mark layout builds the QR code of sheet N through
        // the program's barcode services; its size in inches on standard output.
        long number = -1;
        line >> number;
        CQB_VemoCutter* cutter = GetUserCurrentCutter();
        CQB_VemoRegMarksBase* marks = cutter != nullptr ? cutter->GetRegMarks() : nullptr;
        std::unique_ptr<CQB_VemoObject> shape;
        if (marks != nullptr && number >= 0 && number <= 999999) {
            shape = marks->BuildBarcodeShape(static_cast<std::int32_t>(number), 0, 0);
        }
        if (shape == nullptr) {
            std::cout << "barcode none\n";
        } else {
            double w = 0;
            double h = 0;
            shape->GetSize(&w, &h);
            char text[96];
            std::snprintf(text, sizeof text, "barcode kind %u size %.4f %.4f\n",
                          static_cast<unsigned>(shape->GetKind()), w, h);
            std::cout << text;
        }
    } else if (verb == "mat") {
        // "mat size|orientation|material|units VALUE [yes|no]" or "mat report": through the
        // menus' commands; the document's mat and the menus' check marks on standard output.
        std::string what;
        std::string value;
        std::string answer;
        line >> what >> value >> answer;
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        auto* window =
            canvas ? dynamic_cast<CQB_VemoWorkspaceDialog*>(canvas->workspace) : nullptr;
        std::string report;
        std::string error = "the main window has no workspace";
        if (window && tarnix::app::run_mat_step(*window, what, value, answer, &report, &error)) {
            std::cout << report << "\n";
        } else {
            std::cerr << "tarnix: mat: " << error << "\n";
        }
    } else if (verb == "print") {
        // "print QUEUE [outlines] [marks] [selection]": File > Print answered with QUEUE and the
        // named boxes; waits until the document is handed over and reports the job.
        std::string queue;
        std::string boxes;
        line >> queue;
        std::getline(line >> std::ws, boxes);
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        auto* window =
            canvas ? dynamic_cast<CQB_VemoWorkspaceDialog*>(canvas->workspace) : nullptr;
        if (!window) {
            std::cerr << "tarnix: print: the main window has no workspace\n";
        } else {
            answer_next_print_dialog(queue, boxes);
            SendMessageW(main, WM_COMMAND, tarnix::cmd::kFilePrint, 0);  // File > Print
            window->GetPrintJobHolder().Join();
            std::cout << "tarnix: printed flags " << window->GetLastPrintFlags() << " "
                      << (window->GetLastPrintWasRaster() ? "raster" : "vector") << " title "
                      << CQB_WString(window->GetLastPrintTitle().c_str()).ToUtf8StdString() << "\n";
        }
    } else if (verb == "menu-states") {
        std::string path;
        std::getline(line >> std::ws, path);
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        auto* window =
            canvas ? dynamic_cast<CQB_VemoWorkspaceDialog*>(canvas->workspace) : nullptr;
        if (!window || !tarnix::app::write_menu_states(*window, script_path(path).GetPathUtf8())) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "control-png") {
        // "control-png KIND PATH": one of the dialogs' custom-drawn controls rendered to a PNG,
        // with a line of what it shows on standard output.
        std::string kind;
        std::string path;
        line >> kind;
        if (kind == "scan-cut") {
            // An optional placement mode before the path.
            const std::streampos before = line.tellg();
            std::string mode;
            line >> mode;
            if (mode == "corners" || mode == "marks") {
                kind += " " + mode;
            } else {
                line.clear();
                line.seekg(before);
            }
        }
        std::getline(line >> std::ws, path);
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        std::string report;
        std::string error;
        if (kind.empty() || path.empty()) {
            std::cerr << "tarnix: control-png needs a control ("
                      << tarnix::app::kDialogControlKinds << ") and a path\n";
        } else if (!canvas || !canvas->workspace) {
            std::cerr << "tarnix: control-png: the main window has no workspace\n";
        } else if (!tarnix::app::write_dialog_control_png(*tarnix::ui::main_window_of(*canvas),
                                                          main, kind, script_path(path), &report,
                                                          &error)) {
            std::cerr << "tarnix: control-png: " << error << "\n";
        } else {
            std::cout << "tarnix: " << report << std::flush;
        }
    } else if (verb == "tool-options" || verb == "tool-option") {
        // "tool-options PATH": the tool options bar's shown section and its fields as text;
        // "tool-option ITEM TEXT": the text typed into that field and committed.
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        CQB_VemoWorkspaceUI* workspace = canvas ? tarnix::ui::main_window_of(*canvas) : nullptr;
        int item = 0;
        std::string rest;
        if (verb == "tool-option" && !(line >> item)) {
            std::cerr << "tarnix: tool-option needs an item and a text\n";
            return true;
        }
        std::getline(line >> std::ws, rest);
        if (verb == "tool-options"
                ? !workspace || !tarnix::app::write_tool_options(*workspace, script_path(rest))
                : !workspace || !tarnix::app::type_tool_option(*workspace, item, rest)) {
            std::cerr << "tarnix: " << verb << ": no tool options field or file\n";
        }
    } else if (verb == "pos-size" || verb == "pos-size-type" || verb == "pos-size-press") {
        // "pos-size PATH": the Position and size section as text; "pos-size-type ITEM TEXT":
        // TEXT typed into a box and committed; "pos-size-press ITEM [VALUE]": a button, the
        // keep-proportions box, an align target entry or a reference picker cell.
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        CQB_VemoWorkspaceUI* workspace = canvas ? tarnix::ui::main_window_of(*canvas) : nullptr;
        SectionArgs args;
        if (!read_section_args(verb, "pos-size", line, &args)) {
            return true;
        }
        const auto& [item, value, rest] = args;
        bool done = workspace != nullptr;
        if (done && verb == "pos-size") {
            done = tarnix::app::write_pos_size(*workspace, script_path(rest));
        } else if (done && verb == "pos-size-type") {
            done = tarnix::app::type_pos_size(*workspace, item, rest);
        } else if (done) {
            done = tarnix::app::press_pos_size(*workspace, item, value);
        }
        if (!done) {
            std::cerr << "tarnix: " << verb << ": no Position and size item or file\n";
        }
    } else if (verb == "text-section" || verb == "text-section-type" ||
               verb == "text-section-press" || verb == "style-section" ||
               verb == "style-section-type" || verb == "style-section-press" ||
               verb == "document-section" || verb == "document-section-type" ||
               verb == "document-section-press") {
        // As the Position and size verbs, for the Text, Style and Document sections.
        const bool style = verb.rfind("style-", 0) == 0;
        const bool doc = verb.rfind("document-", 0) == 0;
        const std::string base = style ? "style-section"
                                 : doc ? "document-section"
                                       : "text-section";
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        CQB_VemoWorkspaceUI* workspace = canvas ? tarnix::ui::main_window_of(*canvas) : nullptr;
        SectionArgs args;
        if (!read_section_args(verb, base, line, &args)) {
            return true;
        }
        const auto& [item, value, rest] = args;
        bool done = workspace != nullptr;
        if (done && doc) {
            if (verb == base) {
                done = tarnix::app::write_document_section(*workspace, script_path(rest));
            } else if (verb == base + "-type") {
                done = tarnix::app::type_document_section(*workspace, item, rest);
            } else {
                done = tarnix::app::press_document_section(*workspace, item, value);
            }
        } else if (done && verb == base) {
            done = style ? tarnix::app::write_style_section(*workspace, script_path(rest))
                         : tarnix::app::write_text_section(*workspace, script_path(rest));
        } else if (done && verb == base + "-type") {
            done = style ? tarnix::app::type_style_section(*workspace, item, rest)
                         : tarnix::app::type_text_section(*workspace, item, rest);
        } else if (done) {
            done = style ? tarnix::app::press_style_section(*workspace, item, value)
                         : tarnix::app::press_text_section(*workspace, item, value);
        }
        if (!done) {
            std::cerr << "tarnix: " << verb << ": no "
                      << (style ? "Style" : doc ? "Document" : "Text") << " section item or file\n";
        }
    } else if (verb == "fill-stroke") {
        // "fill-stroke ACTION [VALUE]": one Fill and stroke change on the selection, reported.
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        CQB_VemoWorkspaceUI* workspace = canvas ? tarnix::ui::main_window_of(*canvas) : nullptr;
        std::string action;
        std::string rest;
        line >> action;
        std::getline(line >> std::ws, rest);
        std::ostringstream report;
        if (!workspace || !tarnix::app::run_fill_stroke_step(*workspace, action, rest, report)) {
            std::cerr << "tarnix: fill-stroke: no such change or no main window\n";
        } else {
            std::cout << "tarnix: " << report.str();
        }
    } else if (verb == "hints-folder" || verb == "hints-press" || verb == "web-sections") {
        // "hints-folder DIR": the Hints section's pages from DIR; "hints-press ITEM": its home,
        // back or forward button; "web-sections PATH": both web sections' pages as text.
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        CQB_VemoWorkspaceUI* workspace = canvas ? tarnix::ui::main_window_of(*canvas) : nullptr;
        int item = 0;
        std::string rest;
        if (verb == "hints-press" && !(line >> item)) {
            std::cerr << "tarnix: hints-press needs an item\n";
            return true;
        }
        std::getline(line >> std::ws, rest);
        bool done = workspace != nullptr;
        if (done && verb == "hints-folder") {
            done = tarnix::app::set_hints_folder(*workspace, script_path(rest));
        } else if (done && verb == "hints-press") {
            done = tarnix::app::press_hints_button(*workspace, item);
        } else if (done) {
            done = tarnix::app::write_web_sections(*workspace, script_path(rest));
        }
        if (!done) {
            std::cerr << "tarnix: " << verb << ": no Hints section item, folder or file\n";
        }
    } else if (verb == "fcm-batch") {
        // "fcm-batch IN-FOLDER OUT-FOLDER [keep]": a folder's SVG files converted into FCM files
        // as the batch dialog converts a dropped folder; "keep" takes its subfolders too and
        // mirrors them in the output folder.
        std::string in;
        std::string out;
        std::string keep;
        line >> in >> out >> keep;
        if (in.empty() || out.empty() || (!keep.empty() && keep != "keep")) {
            std::cerr << "tarnix: fcm-batch needs IN-FOLDER OUT-FOLDER [keep]\n";
        } else {
            const CQB_FilePath in_folder = script_path(in);
            const CQB_FilePath out_folder = script_path(out);
            std::error_code made;
            std::filesystem::create_directories(out_folder.GetPathUtf8(), made);
            CQB_VemoBatchFcmConverter converter(out_folder, in_folder, keep == "keep");
            int written = 0;
            int skipped = 0;
            converter.ConvertFolder(in_folder, keep == "keep", written, skipped);
            std::cout << "fcm-batch: " << written << " written, " << skipped << " skipped\n";
        }
    } else if (verb == "history") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!write_history(main, path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "arrange" || verb == "arrangement") {
        // "arrange NAME" sends an Object menu command as its item does; "arrangement PATH"
        // writes the page's objects back to front and the align and distribute targets.
        std::string rest;
        std::getline(line >> std::ws, rest);
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        const unsigned id = verb == "arrange" ? tarnix::app::arrange_command(rest) : 0;
        if (!canvas || !canvas->workspace) {
            std::cerr << "tarnix: " << verb << ": the main window has no workspace\n";
        } else if (verb == "arrange" && id == 0) {
            std::cerr << "tarnix: arrange needs one of " << tarnix::app::kArrangeNames << "\n";
        } else if (verb == "arrange") {
            PostMessageW(main, WM_COMMAND, id, 0);
        } else if (!tarnix::app::write_arrangement(*tarnix::ui::main_window_of(*canvas),
                                                   script_path(rest).GetPathUtf8())) {
            std::cerr << "tarnix: cannot write " << rest << "\n";
        }
    } else if (verb == "duplicate") {
        // "duplicate grid ..." or "duplicate rotated ...": the Duplicate dialogs' OK on the
        // selection.
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        CQB_VemoWorkspaceUI* workspace = canvas ? tarnix::ui::main_window_of(*canvas) : nullptr;
        std::string error;
        const int placed =
            workspace ? tarnix::app::run_duplicate_step(*workspace, line, &error) : -1;
        if (placed < 0) {
            std::cerr << "tarnix: " << (error.empty() ? "duplicate: no workspace" : error) << "\n";
        } else {
            std::cout << "duplicate: " << placed << " objects\n";
        }
    } else if (verb == "iscan-photo" || verb == "camera-still") {
        // "iscan-photo PATH": the i-Scan dialog's scan of a photograph; "camera-still NAME PATH":
        // a picture that the camera controls list as a camera.
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        CQB_VemoWorkspaceUI* workspace = canvas ? tarnix::ui::main_window_of(*canvas) : nullptr;
        if (!workspace) {
            std::cerr << "tarnix: " << verb << ": no workspace\n";
        } else if (verb == "iscan-photo") {
            std::string path;
            std::getline(line >> std::ws, path);
            std::cout << tarnix::app::run_iscan_photo_step(*workspace, script_path(path)) << "\n";
        } else {
            std::cout << tarnix::app::run_camera_still_step(*workspace, line) << "\n";
        }
    } else if (verb == "scanner") {
        // "scanner list PATH" or "scanner scan NAME DPI WIDTH HEIGHT PATH": the flatbed scanner
        // without the scan-and-cut dialog.
        std::cout << tarnix::app::run_scanner_step(line) << "\n";
    } else if (verb == "rectify") {
        // "rectify IN X1 Y1 X2 Y2 X3 Y3 X4 Y4 WIDTH HEIGHT DPI OUT": a scanned picture
        // straightened to the mat.
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        CQB_VemoWorkspaceUI* workspace = canvas ? tarnix::ui::main_window_of(*canvas) : nullptr;
        if (!workspace) {
            std::cerr << "tarnix: rectify: no workspace\n";
        } else {
            std::cout << tarnix::app::run_rectify_step(*workspace, line) << "\n";
        }
    } else if (verb == "tiling") {
        // "tiling PATH": the current page's stored tiling (kinds, counts, sizes, overlaps, tiles).
        std::string path;
        std::getline(line >> std::ws, path);
        const CQB_VemoPage* page = script_page(main);
        std::ofstream out(script_path(path).GetPathUtf8());
        out << (page ? tarnix::ui::tiling_report(page->tiling) : std::string("none\n"));
        if (!out) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "path") {
        // "path NAME" sends a Path menu command (or a node conversion) as its item does.
        std::string name;
        std::getline(line >> std::ws, name);
        const unsigned id = tarnix::app::path_command(name);
        if (id == 0) {
            std::cerr << "tarnix: path needs one of " << tarnix::app::kPathNames << "\n";
        } else {
            PostMessageW(main, WM_COMMAND, id, 0);
        }
    } else if (verb == "object") {
        // "object NAME" sends an Object menu grouping, clipping, hiding or locking command.
        std::string name;
        std::getline(line >> std::ws, name);
        const unsigned id = tarnix::app::object_command(name);
        if (id == 0) {
            std::cerr << "tarnix: object needs one of " << tarnix::app::kObjectNames << "\n";
        } else {
            PostMessageW(main, WM_COMMAND, id, 0);
        }
    } else if (verb == "pages") {
        // "pages duplicate | move FROM TO | go N | new-document | report | objects | guides |
        // registration": the page bar's requests, the current page as a new design, and the
        // current design's pages with the current one in brackets, their object counts, or the
        // current page's guide lines or registration.
        std::string step;
        int from = 0;
        int to = 0;
        line >> step;
        CQB_VemoControlMatUI* canvas = main_canvas(main);
        CQB_VemoWorkspaceUI* workspace = canvas ? tarnix::ui::main_window_of(*canvas) : nullptr;
        CQB_VemoDocument* document = workspace ? workspace->GetCurrentDocument() : nullptr;
        if (!document) {
            std::cerr << "tarnix: pages: no design\n";
        } else if (step == "duplicate") {
            workspace->DuplicatePage();
        } else if (step == "move" && line >> from >> to) {
            workspace->MovePage(from, to);
        } else if (step == "go" && line >> from) {
            workspace->GoToPage(from);
        } else if (step == "new-document") {
            workspace->PageToNewDocument();
        } else if (step == "objects") {
            std::cout << "tarnix: page objects";
            for (const auto& page : document->pages) {
                std::cout << " " << page->name.ToUtf8StdString() << ":"
                          << page->GetRoot()->CountLeafObjects(nullptr);
            }
            std::cout << "\n";
        } else if (step == "guides" && document->current_page) {
            std::cout << "tarnix: guides";
            const CQB_VemoGuidelineList& guides = *document->current_page->guides;
            for (const auto* list : {&guides.horizontal, &guides.vertical}) {
                for (const auto& guide : *list) {
                    std::cout << " " << (guide->orientation == 0 ? "h" : "v") << guide->x << ","
                              << guide->y;
                }
            }
            std::cout << "\n";
        } else if (step == "registration" && document->current_page) {
            // The kind, the four points (top-left, top-right, bottom-left, bottom-right) and
            // the rectangle (left, right, top, bottom), in inches.
            const CQB_VemoPage& page = *document->current_page;
            std::cout << "tarnix: registration " << page.regmark_kind;
            for (int i = 0; i < 8; i += 2) {
                std::cout << " " << page.four_point_marks[i] << "," << page.four_point_marks[i + 1];
            }
            for (double edge : page.rect_margins) {
                std::cout << " " << edge;
            }
            std::cout << "\n";
        } else if (step == "report") {
            std::cout << "tarnix: pages";
            for (const auto& page : document->pages) {
                const std::string name = page->name.ToUtf8StdString();
                std::cout << " " << (page.get() == document->current_page ? "[" + name + "]" : name);
            }
            std::cout << " modified " << document->IsModified() << "\n";
        } else {
            std::cerr << "tarnix: pages needs duplicate, move FROM TO, go N, new-document, report, "
                         "objects, guides or registration\n";
        }
    } else if (verb == "file-answer") {
        std::string path;
        std::getline(line >> std::ws, path);
        answer_next_file_dialog(path);
    } else if (verb == "documents") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!write_documents(main, path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "layers") {
        // "layers click X ROW [shift] | drag X ROW X2 Y2 | rows PATH | png PATH": the Layers
        // list's window pressed and dragged as the mouse does, its rows or picture written;
        // "layers menu-button hover | leave | png PATH": the section's menu button.
        std::string step;
        std::getline(line >> std::ws, step);
        std::istringstream parts(step);
        std::string what;
        std::string path;
        parts >> what;
        if (what == "menu-button") {
            parts >> what;
        }
        std::getline(parts >> std::ws, path);
        std::string error;
        if (!tarnix::app::run_layers_step(main, step, script_path(path), save_png, &error)) {
            std::cerr << "tarnix: layers: " << error << "\n";
        }
    } else if (verb == "tab-bar") {
        // "tab-bar page|project click X | dblclick X | drag X1 X2 | edges | png PATH",
        // "tab-bar page menu | menu-pick N|none".
        std::string step;
        std::getline(line >> std::ws, step);
        std::istringstream parts(step);
        std::string which, what, path;
        parts >> which >> what;
        std::getline(parts >> std::ws, path);
        if (what == "png") {
            step = which + " png " + script_path(path).GetPathUtf8();
        }
        std::string error;
        if (!tarnix::app::run_tab_bar_step(main, step, save_png, &error)) {
            std::cerr << "tarnix: tab-bar: " << error << "\n";
        }
    } else if (verb == "mark-changed") {
        // A change that leaves no undo step, as hiding an object makes.
        CQB_VemoDocument* document = nullptr;
        script_page(main, &document);
        MarkDocumentChanged(document);
    } else if (verb == "close-active") {
        if (HWND active = GetActiveWindow()) {
            PostMessageW(active, WM_CLOSE, 0, 0);
        }
    } else if (verb == "pattern-report") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!tarnix::app::write_pattern_report(path)) {
            std::cerr << "tarnix: pattern-report: no Pattern Fill window or cannot write " << path
                      << "\n";
        }
    } else if (verb == "texts-active") {
        std::string path;
        std::getline(line >> std::ws, path);
        HWND active = GetActiveWindow();
        if (!active || !write_texts(active, path)) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "click-active" || verb == "slide-active") {
        // "click-active ID": a click on control ID of the active window (a check box toggles);
        // "slide-active ID POS": its trackbar ID dragged to POS. Either may sit on a pane of it.
        int id = 0;
        int position = 0;
        HWND active = GetActiveWindow();
        HWND control = (line >> id) && active ? active_item(active, id) : HWND();
        if (!control || (verb == "slide-active" && !(line >> position))) {
            std::cerr << "tarnix: " << verb << " needs a control of the active window\n";
        } else if (verb == "click-active") {
            SendMessageW(control, BM_CLICK, 0, 0);
        } else {
            SendMessageW(control, TBM_SETPOS, TRUE, position);
            SendMessageW(GetParent(control), WM_HSCROLL, TB_THUMBPOSITION,
                         static_cast<LPARAM>(control.value));
        }
    } else if (verb == "trace-preview-drag") {
        // "trace-preview-drag X1 Y1 X2 Y2": a left-button drag in the Trace Image preview of the
        // active window between two picture pixels (a click when they are the same).
        int p[4] = {};
        HWND active = GetActiveWindow();
        HWND item = active ? GetDlgItem(active, 1153) : HWND();
        auto* preview = dynamic_cast<CQB_VemoControlAutotrace4Preview*>(
            item ? CQB_Control::FromHandle(item) : nullptr);
        if (!(line >> p[0] >> p[1] >> p[2] >> p[3]) || !preview) {
            std::cerr << "tarnix: trace-preview-drag needs the trace preview and two points\n";
        } else {
            const tarnix::ui::TracePreviewView& view = preview->Editor().view;
            auto at = [&view](double x, double y) {
                return MAKELPARAM(static_cast<int>(view.OriginX() + (x + 0.5) * view.zoom),
                                  static_cast<int>(view.OriginY() + (y + 0.5) * view.zoom));
            };
            SendMessageW(item, WM_LBUTTONDOWN, MK_LBUTTON, at(p[0], p[1]));
            constexpr int kSteps = 4;
            for (int i = 1; i <= kSteps && (p[0] != p[2] || p[1] != p[3]); ++i) {
                SendMessageW(item, WM_MOUSEMOVE, MK_LBUTTON,
                             at(p[0] + (p[2] - p[0]) * i / double(kSteps),
                                p[1] + (p[3] - p[1]) * i / double(kSteps)));
            }
            SendMessageW(item, WM_LBUTTONUP, 0, at(p[2], p[3]));
        }
    } else if (verb == "click-at-active") {
        // "click-at-active ID X Y": a left click at client pixel (X, Y) of control ID of the
        // active window (a weeding line placed in the Weeding preview).
        int id = 0;
        int x = 0;
        int y = 0;
        HWND active = GetActiveWindow();
        HWND control = (line >> id >> x >> y) && active ? GetDlgItem(active, id) : HWND();
        if (!control) {
            std::cerr << "tarnix: click-at-active needs a control and a point\n";
        } else {
            const LPARAM at = MAKELPARAM(x, y);
            SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageW(control, WM_LBUTTONUP, 0, at);
        }
    } else if (verb == "cut-job-report") {
        // "cut-job-report PATH": what the per-job window of a cut sent job by job shows.
        std::string path;
        std::getline(line >> std::ws, path);
        if (!tarnix::ui::write_cut_job_report(GetActiveWindow(), script_path(path).GetPathUtf8())) {
            std::cerr << "tarnix: cut-job-report needs the per-job window active\n";
        }
    } else if (verb == "cut-order-report") {
        std::string path;
        std::getline(line >> std::ws, path);
        if (!tarnix::ui::write_cut_order_report(GetActiveWindow(),
                                                script_path(path).GetPathUtf8())) {
            std::cerr << "tarnix: cut-order-report needs the cut order window active\n";
        }
    } else if (verb == "choose-active" || verb == "row-active") {
        // "choose-active ID INDEX": entry INDEX of the active window's drop list ID, as a choice
        // in the list; "row-active ID INDEX": row INDEX of its list view ID, as a click on it.
        int id = 0;
        int index = -1;
        HWND active = GetActiveWindow();
        const bool done = (line >> id >> index) && active &&
                          (verb == "choose-active"
                               ? tarnix::ui::choose_dialog_entry(active, id, index)
                               : tarnix::ui::click_dialog_row(active, id, index));
        if (!done) {
            std::cerr << "tarnix: " << verb << " needs a list of the active window and an entry\n";
        }
    } else if (verb == "rows-active") {
        // "rows-active ID PATH": the rows of list view ID of the active window or of the page
        // shown on it, cells tab-separated; another control writes its text.
        int id = 0;
        std::string path;
        HWND control = (line >> id) ? active_item(GetActiveWindow(), id) : HWND();
        std::getline(line >> std::ws, path);
        if (!control || !write_rows(control, script_path(path).GetPathUtf8())) {
            std::cerr << "tarnix: rows-active needs a control of the active window and a path\n";
        }
    } else if (verb == "tab-active") {
        // "tab-active ID INDEX": tab INDEX of the active window's tab control ID, as a click on it.
        int id = 0;
        int index = -1;
        HWND tab = (line >> id >> index) ? active_item(GetActiveWindow(), id) : HWND();
        const int count = tab ? static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)) : 0;
        if (index < 0 || index >= count) {
            std::cerr << "tarnix: tab-active needs a tab control of the active window and a tab\n";
        } else {
            SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
            NMHDR header{tab, static_cast<UINT_PTR>(id), TCN_SELCHANGE};
            SendMessageW(GetParent(tab), WM_NOTIFY, static_cast<WPARAM>(id),
                         reinterpret_cast<LPARAM>(&header));
        }
    } else if (verb == "cutters" || verb == "cutter-settings") {
        // "cutters PATH": the user's cutter list, one maker a line; "cutter-settings PATH": the
        // machine settings of the current cutter's model.
        std::string path;
        std::getline(line >> std::ws, path);
        std::ofstream out(script_path(path).GetPathUtf8());
        out << (verb == "cutters" ? tarnix::ui::user_cutters_report()
                                  : tarnix::ui::current_model_settings_report());
        if (!out) {
            std::cerr << "tarnix: cannot write " << path << "\n";
        }
    } else if (verb == "text-active" || verb == "type-active") {
        // Puts text into a box of the active window, as typing over its selection does;
        // "type-active" then leaves the box as Tab does, so the window takes the value.
        int id = 0;
        std::string text;
        HWND active = GetActiveWindow();
        HWND box = (line >> id) ? active_item(active, id) : HWND();
        std::getline(line >> std::ws, text);
        if (!box) {
            std::cerr << "tarnix: " << verb << " needs a box of the active window\n";
        } else {
            CQB_WString wide = CQB_WString::FromUtf8(text.c_str());
            if (verb == "type-active") {
                SetFocus(box);
            }
            SetWindowTextW(box, wide.c_str());
            if (verb == "type-active") {
                SendMessageW(active, WM_NEXTDLGCTL, 0, 0);
            }
        }
    } else if (verb == "drop-active") {
        // "drop-active PATH [PATH ...]": the paths dragged from a file manager as one drop on the
        // active window's client centre; the window sorts them itself.
        HWND active = GetActiveWindow();
        std::string list;
        for (std::string path; line >> path;) {
            list += file_uri_of(script_path(path).GetPathUtf8()) + "\r\n";
        }
        RECT client{};
        if (active) {
            GetClientRect(active, &client);
        }
        if (!active || list.empty() ||
            !tarnix::platform::deliver_drop(active, list,
                                            {client.right / 2, client.bottom / 2})) {
            std::cerr << "tarnix: drop-active needs paths and a window that takes them\n";
        }
    } else if (verb == "check-active") {
        // "check-active ID 0|1": a check box of the active window set as a click leaves it, and
        // the click told to the window.
        int id = 0;
        int state = -1;
        HWND active = GetActiveWindow();
        HWND box = (line >> id >> state) && active ? GetDlgItem(active, id) : HWND();
        if (!box || (state != 0 && state != 1)) {
            std::cerr << "tarnix: check-active needs a check box of the active window and 0 or 1\n";
        } else {
            SendMessageW(box, BM_SETCHECK, state == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
            PostMessageW(active, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         handle_param(box));
        }
    } else if (verb == "button-active" || verb == "command") {
        // A button of the active window (a message box's Yes is 6, No 7), or a menu command of
        // the main window by its id or its name ("command file-import"), as a click on it sends it.
        std::string word;
        line >> word;
        const tarnix::ui::Command* row =
            verb == "command" ? tarnix::ui::find_command(word) : nullptr;
        unsigned id = row ? row->id : 0;
        if (id == 0) {
            std::istringstream(word) >> id;
        }
        HWND target = verb == "command" ? main : GetActiveWindow();
        if (word.empty() || id == 0 || id > 0xFFFF || !target) {
            std::cerr << "tarnix: " << verb << " needs an id and a window\n";
        } else if (HWND pane_button = verb == "button-active" && !GetDlgItem(target, int(id))
                                          ? active_item(target, int(id))
                                          : HWND()) {
            // A button of a pane of the window: its click reaches the pane, as a person's does.
            PostMessageW(GetParent(pane_button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         handle_param(pane_button));
        } else {
            PostMessageW(target, WM_COMMAND, id, 0);
        }
    }
    return true;
}

std::wstring wide_argument(const std::string& arg) {
    return CQB_WString::FromUtf8(arg.c_str()).ToStdWString();
}

// The arguments as one wide text, each quoted when it holds a space. It cannot be split back
// exactly (a name may hold a quote): the command-line step takes the list itself.
std::wstring command_line_of(const std::vector<std::wstring>& args) {
    std::wstring line;
    for (const std::wstring& text : args) {
        if (!line.empty()) {
            line += L' ';
        }
        line += text.find(L' ') != std::wstring::npos ? L"\"" + text + L"\"" : text;
    }
    return line;
}

bool read_script(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            g_script.steps.push_back(line);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Texts follow the user's character set; numbers stay in the C locale everywhere.
    std::setlocale(LC_CTYPE, "");
    // Path lists refit their outlines with the operations' curve fitter.
    tarnix::operations::register_curve_fitter();
    tarnix::operations::install_derived_geometry();
    // The eraser tool's merge and erase run through the boolean operations.
    tarnix::operations::register_eraser_booleans();
    // The selection counts the stones of its rhinestone layouts through the operations layer.
    tarnix::operations::install_rhinestone_counter();
    // Traced shapes lose their doubled outlines through the operations layer.
    tarnix::operations::install_trace_double_line_remover();
    // Image objects and fill patterns read picture files through the media importers; brush
    // strokes are traced and pencil strokes fitted by the layers above the object model.
    static const std::unique_ptr<CQB_MediaImporterRegistry> media_importers =
        CreateMediaImporterRegistry();
    // A native pattern file reads as the picture it carries.
    tarnix::library::register_pattern_importer(*media_importers);
    tarnix::imaging::install_picture_services(media_importers.get());
    tarnix::app::run_options().media_importers = media_importers.get();
    tarnix::operations::install_freehand_fitter();
    // Undo actions write and read their records with the project format's elements.
    tarnix::formats::install_undo_codec();
    // The blur trace and the extrusion bring their traces back through the SVG importer.
    tarnix::formats::install_svg_import_service();
    bool headless = false;
    tarnix::app::RunOptions& options = tarnix::app::run_options();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            headless = true;
            options.keep_made_size = true;
        } else if (a == "--nosplash") {
            options.show_splash = false;
        } else if (a == "--script" && i + 1 < argc) {
            if (!read_script(argv[++i])) {
                std::cerr << "tarnix: cannot read the script " << argv[i] << "\n";
                return 1;
            }
        } else if (a == "--png" && i + 1 < argc) {
            g_script.steps.push_back(std::string("png ") + argv[++i]);
        } else {
            options.arguments.push_back(wide_argument(a));
        }
    }
    g_script.headless = headless;
    if (headless) {
        tarnix::platform::set_clock(&g_script_clock);
        auto backend = std::make_unique<tarnix::platform::HeadlessBackend>();
        backend->set_idle_handler(run_script_step);
        tarnix::platform::set_backend(std::move(backend));
    } else {
        std::string error;
        // Without a script the person at the display drives the program alone.
        auto backend = tarnix::platform::create_gdk_backend(
            &error, g_script.steps.empty() ? std::function<bool()>() : run_script_step);
        if (!backend) {
            std::cerr << "tarnix: no display (" << error << "); try --headless\n";
            return 1;
        }
        tarnix::platform::set_backend(std::move(backend));
    }
    std::string error;
    auto pack =
        tarnix::res::ResourcePack::read(tarnix::resources::embedded_resource_pack(), &error);
    if (!pack) {
        std::cerr << "tarnix: damaged resources: " << error << "\n";
        return 1;
    }
    HINSTANCE module = tarnix::platform::load_resource_module(std::move(pack));
    tarnix::platform::set_program_module(module);
    RegisterAppCallbacks(
        {tarnix::app::OnAppInit, tarnix::app::OnAppRun, tarnix::app::OnAppExit});
    std::wstring line = command_line_of(options.arguments);
    int code = WinMain(module, HINSTANCE(), line.c_str(), SW_SHOW);
    tarnix::ui::close_material_controls();
    tarnix::ui::close_jog_pad();
    tarnix::ui::close_cut_settings();
    tarnix::platform::set_backend(nullptr);
    tarnix::platform::set_clock(nullptr);
    return code;
}
