// Script verbs of the main window's canvas: the pointer, keys, zoom and scrolling, the tools,
// the selection and the cut preview.
#include <fstream>
#include <iostream>
#include <locale>
#include <string>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_manager.h"
#include "platform/win/input.h"
#include "platform/win/window.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/drag_math.h"
#include "ui/canvas/tool_ui.h"
#include "ui/cutting/preview/cut_preview_picture.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app::script {

namespace {

using namespace ::win;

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
        << b.y1 / kUnits << " " << b.x2 / kUnits << " " << b.y2 / kUnits << "\nframe " << frame.left
        << " " << frame.top << " " << frame.right << " " << frame.bottom << "\nsteps";
    CQB_UndoManager_Vemo& history = document->GetUndoManager();
    for (std::size_t i = 0; i < history.GetCount(); ++i) {
        out << " \"" << history.GetAction(i)->name.ToUtf8StdString() << "\"";
    }
    out << "\n";
    return static_cast<bool>(out);
}

// A file the canvas writes: the step's path, and the error when it is not written.
template <bool (*Write)(const CQB_VemoControlMatUI&, const std::string&)>
void canvas_file(Step& s) {
    const std::string path = s.rest();
    if (!Write(*s.canvas, path)) {
        cannot_write(path);
    }
}

void canvas_png(Step& s) {
    const std::string path = s.rest();
    if (!s.canvas->screenBuffer.SavePng(script_path(path))) {
        cannot_write(path);
    }
}

void canvas_preview_png(Step& s) {
    const std::string path = s.rest();
    if (!s.canvas->SavePreviewPng(script_path(path))) {
        cannot_write(path);
    }
}

void canvas_cut_preview(Step& s) {
    std::string how;
    s.line >> how;
    tarnix::ui::main_window_of(*s.canvas)->ShowCutPreview(how == "fill");
}

void canvas_close_preview(Step& s) {
    tarnix::ui::main_window_of(*s.canvas)->ClosePreview(0);
}

void canvas_cut_preview_control(Step& s) {
    int width = 0;
    int height = 0;
    std::string path;
    CQB_VemoDocument* document = s.canvas->workspace->GetCurrentDocument();
    if (!(s.line >> width >> height) || width < 1 || height < 1 || width > 4000 || height > 4000 ||
        !std::getline(s.line >> std::ws, path) || path.empty()) {
        std::cerr << "tarnix: cut-preview-control needs a size (1 to 4000) and a path\n";
    } else if (!document || !tarnix::ui::SaveCutPreviewPicture(s.main, *document, width, height,
                                                               script_path(path))) {
        cannot_write(path);
    }
}

std::string bounds_text(const tarnix::geometry::Box& box) {
    return CQB_WString(tarnix::ui::bounds_readout(box, 1).c_str()).ToUtf8StdString();
}

void canvas_drag_selection(Step& s) {
    // As the selection tool's move, through the canvas's drag step.
    CQB_VemoControlMatUI* canvas = s.canvas;
    CQB_VemoPage* page = CurrentPageOf(canvas->workspace->GetCurrentDocument());
    double a = 0;
    double b = 0;
    double c = 0;
    double d = 0;
    if (!(s.line >> a >> b >> c >> d)) {
        std::cerr << "tarnix: drag-selection needs two points\n";
        return;
    }
    if (!page || page->selection.objects.empty()) {
        std::cerr << "tarnix: drag-selection: nothing is selected\n";
        return;
    }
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
    std::cout << "tarnix: selection moved from " << bounds_text(start) << " to " << bounds_text(end)
              << "\n";
    canvas->Redraw(0);
}

void canvas_renders(Step& s) {
    std::cout << "canvas renders: " << s.canvas->DocumentRenders() << "\n";
}

void canvas_select_all(Step& s) {
    // As the Edit menu's Select All: the active tool selects.
    if (s.canvas->activeTool) {
        s.canvas->activeTool->SelectAll();
    }
}

void canvas_select_same(Step& s) {
    // As the main window's commands: the canvas selects, the window hears of it.
    CQB_VemoControlMatUI* canvas = s.canvas;
    if (s.verb == "deselect-all") {
        canvas->DeselectAll();
    } else if (s.verb == "select-same-fill") {
        canvas->SelectSameFill();
    } else {
        canvas->SelectSameStroke();
    }
    if (CQB_VemoPage* page = CurrentPageOf(canvas->workspace->GetCurrentDocument())) {
        canvas->workspace->OnSelectionChanged(&page->selection, 0);
    }
}

void canvas_tool(Step& s) {
    int id = -1;
    if (!(s.line >> id) || id < 0 || id > CQB_VemoControlMatUI::kLastToolId) {
        std::cerr << "tarnix: tool needs an id from 0 to 30\n";
        return;
    }
    s.canvas->workspace->SelectTool(id);
}

void canvas_type(Step& s) {
    // The canvas takes the focus first.
    std::string text;
    s.line >> text;
    SetFocus(s.canvas->GetWindowHandle());
    for (const char c : text) {
        const auto ch = static_cast<wchar_t>(static_cast<unsigned char>(c));
        const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        tarnix::platform::inject_key(key, true, std::wstring(1, ch));
        tarnix::platform::inject_key(key, false);
    }
}

void canvas_zoom(Step& s) {
    double a = 0;
    double b = 0;
    double c = 0;
    if (!(s.line >> a >> b >> c)) {
        std::cerr << "tarnix: zoom needs a factor and a point\n";
        return;
    }
    // As the main window's zoom commands: a factor it does not accept keeps the old one.
    s.canvas->workspace->SetZoom(a, b, c);
}

void canvas_fit(Step& s) {
    int mode = 1;
    s.line >> mode;
    s.canvas->workspace->SetZoom(s.canvas->GetFitZoom(mode), 0, 0);
}

void canvas_zoom_rect(Step& s) {
    double a = 0;
    double b = 0;
    double c = 0;
    double d = 0;
    if (!(s.line >> a >> b >> c >> d)) {
        std::cerr << "tarnix: zoom-rect needs left, top, right and bottom\n";
        return;
    }
    constexpr double kUnits = tarnix::ui::CanvasView::kPixelsPerInch;
    s.canvas->ZoomToRect(tarnix::geometry::Box{a * kUnits, b * kUnits, c * kUnits, d * kUnits});
}

void canvas_scroll(Step& s) {
    double a = 0;
    double b = 0;
    if (!(s.line >> a >> b)) {
        std::cerr << "tarnix: scroll needs two positions\n";
        return;
    }
    s.canvas->workspace->SetScrollPosition(script_pixels(a), script_pixels(b));
}

void canvas_key(Step& s) {
    // Held across steps, so that the input between them sees the key down.
    std::string name;
    s.line >> name;
    const int key = script_key(name);
    if (!key) {
        std::cerr << "tarnix: " << s.verb
                  << " takes alt, shift, ctrl, space, tab, escape, left, right, up, down,"
                     " a letter, a digit, delete, backspace, insert, enter or f1 to f12\n";
        return;
    }
    const bool down = s.verb == "key-down";
    // Space and the canvas's own keys go to the canvas, as a person's would after a click on it.
    if (key != VK_MENU && key != VK_SHIFT && key != VK_CONTROL) {
        SetFocus(s.canvas->GetWindowHandle());
    }
    tarnix::platform::inject_key(key, down, key == VK_SPACE && down ? L" " : L"");
}

void canvas_pointer(Step& s) {
    double a = 0;
    double b = 0;
    int delta = 0;
    if (!(s.line >> a >> b) || (s.verb == "wheel" && !(s.line >> delta))) {
        std::cerr << "tarnix: " << s.verb << " needs a point\n";
        return;
    }
    POINT at{script_pixels(a), script_pixels(b)};
    MapWindowPoints(s.canvas->GetWindowHandle(), s.main, &at, 1);
    if (s.verb == "wheel") {
        tarnix::platform::inject_mouse_wheel(s.main, at, delta);
        return;
    }
    tarnix::platform::inject_mouse_move(s.main, at);
    if (s.verb != "move") {
        tarnix::platform::inject_mouse_button(s.main, at, tarnix::platform::MouseButton::Left,
                                              s.verb == "press");
    }
}

const VerbTable kCanvasVerbs{
    "Canvas",
    "The canvas of the main window. Points are client pixels of the canvas.",
    {{"zoom", "zoom F X Y", canvas_zoom,
      "zoom factor F about the point X, Y in inches; a factor the window does not accept keeps "
      "the old one"},
     {"fit", "fit [MODE]", canvas_fit, "fit the mat (2: its width only)"},
     {"zoom-rect", "zoom-rect L T R B", canvas_zoom_rect, "zoom onto a rectangle in inches"},
     {"scroll", "scroll X Y", canvas_scroll, "the scroll position in pixels"},
     {"press", "press X Y", canvas_pointer, "the left button pressed at a client point"},
     {"move", "move X Y", canvas_pointer, "the pointer moved to a client point"},
     {"release", "release X Y", canvas_pointer, "the left button released at a client point"},
     {"wheel", "wheel X Y DELTA", canvas_pointer, "the mouse wheel turned at a client point"},
     {"key-down", "key-down KEY", canvas_key,
      "a key held down until `key-up`: alt, shift, ctrl, space, or the canvas's tab, escape, "
      "left, right, up and down; also a letter, a digit, delete, backspace, insert, enter and f1 "
      "to f12, which go through the main window's shortcuts (`key-down ctrl`, `key-down a` runs "
      "Select All; a letter types nothing, `type` does)"},
     {"key-up", "key-up KEY", canvas_key, "the key let go"},
     {"tool", "tool ID", canvas_tool, "a tool (0 to 30) chosen as the tool palette does"},
     {"type", "type LETTERS", canvas_type, "letters typed into the canvas, which takes the focus"},
     {"view", "view PATH", canvas_file<write_view>,
      "writes the zoom, scroll position, content size and page origin"},
     {"tools", "tools PATH", canvas_file<write_tools>,
      "writes the active tool, the tool stack, the cursor kind and the document's tool"},
     {"selection", "selection PATH", canvas_file<write_selection>,
      "writes the selection's count, bounds (inches), frame (client pixels) and the undo steps"},
     {"canvas-png", "canvas-png PATH", canvas_png,
      "the canvas's picture as last composed: mat, design, guides and rulers"},
     {"canvas-renders", "canvas-renders", canvas_renders,
      "prints \"canvas renders: N\", how many times the canvas has drawn its document layer"},
     {"select-all", "select-all", canvas_select_all, "selects as Edit > Select All does"},
     {"select-same-fill", "select-same-fill", canvas_select_same,
      "selects the objects of the selection's fill, as the main window's command does"},
     {"select-same-stroke", "select-same-stroke", canvas_select_same,
      "selects the objects of the selection's stroke"},
     {"deselect-all", "deselect-all", canvas_select_same, "clears the selection"},
     {"drag-selection", "drag-selection X1 Y1 X2 Y2", canvas_drag_selection,
      "the selection tool's move from one point to another (inches), through the canvas's drag "
      "step; prints the bounds readout before and after"},
     {"cut-preview", "cut-preview [fill]", canvas_cut_preview,
      "shows on the canvas what will be cut from the current page (fill: the shapes filled)"},
     {"preview-png", "preview-png PATH", canvas_preview_png,
      "saves that preview as a 240-pixel-wide picture"},
     {"close-preview", "close-preview", canvas_close_preview, "goes back to the design"},
     {"cut-preview-control", "cut-preview-control W H PATH", canvas_cut_preview_control,
      "the cut preview control on the current document, fitted, saved as a PNG (1 to 4000 "
      "pixels)"}},
    Needs::kCanvas};

}  // namespace

}  // namespace tarnix::app::script
