// Script verbs that draw and place on the canvas as a person's pointer and keys would: shapes,
// strokes and text, and the files imported or dropped onto it.
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tools/shape_tools.h"
#include "ui/canvas/tools/text_tools.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app::script {

namespace {

void drawing_drag(Step& s) {
    // The tool chosen as the palette chooses it, then pressed at one point and dragged to the
    // other (inches) as a person's pointer would.
    int id = -1;
    double a = 0;
    double b = 0;
    double c = 0;
    double d = 0;
    const int first = s.verb == "draw-shape" ? 21 : 0;
    if (!(s.line >> id >> a >> b >> c >> d) || id < first ||
        id > CQB_VemoControlMatUI::kLastToolId) {
        std::cerr << "tarnix: " << s.verb << " needs a tool id and two points\n";
        return;
    }
    auto at = [&s](double x, double y) { return client_step_point(*s.canvas, x, y); };
    run_next({"tool " + std::to_string(id), "press " + at(a, b),
              "move " + at((a + c) / 2, (b + d) / 2), "move " + at(c, d), "release " + at(c, d)});
}

void drawing_stroke(Step& s) {
    int id = -1;
    double a = 0;
    double b = 0;
    std::vector<std::pair<double, double>> points;
    if (s.line >> id) {
        while (s.line >> a >> b && points.size() < 10000) {
            points.push_back({a, b});
        }
    }
    if ((id != 14 && id != 16 && id != 17) || points.empty()) {
        std::cerr << "tarnix: draw-stroke needs tool 14, 16 or 17 and at least one point\n";
        return;
    }
    auto at = [&s](double x, double y) { return client_step_point(*s.canvas, x, y); };
    std::vector<std::string> steps = {"tool " + std::to_string(id),
                                      "press " + at(points[0].first, points[0].second)};
    for (std::size_t i = 1; i < points.size(); ++i) {
        steps.push_back("move " + at(points[i].first, points[i].second));
    }
    steps.push_back("release " + at(points.back().first, points.back().second));
    run_next(steps);
}

void drawing_eraser_inverse(Step& s) {
    int on = 0;
    if (!(s.line >> on) || (on != 0 && on != 1)) {
        std::cerr << "tarnix: eraser-inverse takes 0 or 1\n";
        return;
    }
    GetAppSettings().erase_tool_flag = on != 0;
}

void drawing_dropper_sample(Step& s) {
    int sample = -1;
    if (!(s.line >> sample) || sample < 0 || sample > 2) {
        std::cerr << "tarnix: dropper-sample needs 0, 1 or 2\n";
        return;
    }
    GetAppSettings().dropper_sample = sample;
}

void drawing_shape_option(Step& s) {
    std::string name;
    double value = 0;
    if (!(s.line >> name >> value) || !tarnix::ui::set_shape_option(*s.canvas, name, value)) {
        std::cerr << "tarnix: shape-option takes a known option and a value in its range\n";
    }
}

void drawing_text_at(Step& s) {
    int id = -1;
    double a = 0;
    double b = 0;
    std::string text;
    if (!(s.line >> id >> a >> b) || !tarnix::ui::is_text_tool_id(id)) {
        std::cerr << "tarnix: text-at needs a text tool id (2, 3, 4 or 29) and a point\n";
        return;
    }
    s.line >> text;
    const std::string at = client_step_point(*s.canvas, a, b);
    std::vector<std::string> steps = {"tool " + std::to_string(id), "press " + at, "release " + at};
    if (!text.empty()) {
        steps.push_back("type " + text);
    }
    run_next(steps);
}

// The selected text, or null.
CQB_VemoObjectGroupText* selected_text(const CQB_VemoControlMatUI& canvas) {
    CQB_VemoPage* page = CurrentPageOf(canvas.workspace->GetCurrentDocument());
    return page ? AsText(page->selection.GetSingleText()) : nullptr;
}

void drawing_text_report(Step& s) {
    std::string what;
    s.line >> what;
    std::string report = tarnix::ui::text_report(*s.canvas);
    if (what == "font") {
        auto* text = selected_text(*s.canvas);
        report +=
            "; font \"" +
            (text && text->GetGlyphCount() > 0 ? text->GlyphAt(0)->font.faceName.ToUtf8StdString()
                                               : std::string()) +
            "\"";
    }
    std::cout << "tarnix: " << report << "\n";
}

void drawing_font_report(Step& s) {
    auto* text = selected_text(*s.canvas);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "tarnix: fonts: size " << CurrentGlyphAttributes().size << ", glyph size ";
    if (text && text->GetGlyphCount() > 0) {
        out << text->GlyphAt(0)->font_size;
    } else {
        out << "none";
    }
    out << ", loaded files " << tarnix::ui::main_window_of(*s.canvas)->GetLoadedFontFiles().size();
    std::cout << out.str() << "\n";
}

void drawing_import_file(Step& s) {
    // As File > Import with the file chosen (routed by its extension), a file dropped on the
    // window, or the Delete command; then how many objects the page holds.
    CQB_VemoWorkspaceUI* workspace = tarnix::ui::main_window_of(*s.canvas);
    if (s.verb != "delete-selected") {
        const std::string path = s.rest();
        if (workspace && s.verb == "import-file") {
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
              << (page && page->GetRoot() ? page->GetRoot()->CountLeafObjects(nullptr) : 0) << "\n";
}

void drawing_import_flat(Step& s) {
    int on = 0;
    s.line >> on;
    GetAppSettings().import_flat = on != 0;
}

void drawing_import_report(Step& s) {
    const CQB_VemoDocument* document =
        s.canvas->workspace ? s.canvas->workspace->GetCurrentDocument() : nullptr;
    const CQB_VemoPage* page = CurrentPageOf(document);
    if (page && page->GetRoot()) {
        CQB_VemoObject* last = nullptr;
        page->GetRoot()->CountLeafObjects(&last);
        std::cout << "import report: canvas " << int(page->canvas_flag);
        for (const double margin : page->canvas_margins) {
            std::cout << " " << margin;
        }
        std::cout << "; last " << (last && last->kind == kKindImage ? "picture" : "object") << "\n";
    }
}

const VerbTable kDrawingVerbs{
    "Drawing and placing",
    "Tools chosen as the palette chooses them and used as a person's pointer and keys would; "
    "positions in inches.",
    {{"draw-shape", "draw-shape TOOL X1 Y1 X2 Y2", drawing_drag,
      "a shape tool (21 and up) pressed at one point and dragged to the other"},
     {"drag-tool", "drag-tool TOOL X1 Y1 X2 Y2", drawing_drag, "the same with any tool"},
     {"draw-stroke", "draw-stroke TOOL X Y [X Y ...]", drawing_stroke,
      "the pencil (14), brush (16) or eraser (17) pressed at the first point, moved through the "
      "others and released at the last"},
     {"eraser-inverse", "eraser-inverse 0|1", drawing_eraser_inverse,
      "the eraser section's \"Inverse\" box"},
     {"dropper-sample", "dropper-sample 0|1|2", drawing_dropper_sample,
      "what the eyedropper carries: 0 fill and stroke, 1 fill, 2 stroke"},
     {"shape-option", "shape-option NAME VALUE", drawing_shape_option,
      "a shape section option of the tool options stored and the placed shape reshaped"},
     {"text-at", "text-at TOOL X Y [TEXT]", drawing_text_at,
      "a text tool (2, 3, 4 or 29), a click at the point and the letters typed"},
     {"text-report", "text-report [font]", drawing_text_report,
      "the text tool's state (font: also the edited text's first glyph's font)"},
     {"font-report", "font-report", drawing_font_report,
      "the size new text takes, the selected text's first glyph size and the font files the "
      "user loaded"},
     {"import-file", "import-file PATH", drawing_import_file,
      "File > Import with the file chosen (routed by its extension); prints \"page objects: N\""},
     {"drop-file", "drop-file PATH", drawing_import_file,
      "the file dropped on the window; prints \"page objects: N\""},
     {"delete-selected", "delete-selected", drawing_import_file,
      "the Delete command; prints \"page objects: N\""},
     {"import-flat", "import-flat 0|1", drawing_import_flat,
      "the \"import_flat\" setting: the PDF page dialog imports the page as one picture"},
     {"import-report", "import-report", drawing_import_report,
      "the page's canvas margins from the last SVG import (flag, left, top, right, bottom in "
      "inches) and whether the page's last object is a picture"}},
    Needs::kCanvas};

}  // namespace

}  // namespace tarnix::app::script
