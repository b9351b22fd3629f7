// The canvas's preview mode: the cut processors' output on a plain mat, filtered by cut/draw type,
// with the registration marks, the legend, and the picture saved as a PNG.
#include <cairo.h>

#include <vector>

#include "core/settings/app_settings.h"
#include "core/text/color.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/page.h"
#include "ui/canvas/control_mat.h"

using namespace ::win;

namespace {

constexpr std::uint32_t kFillWord = 0xC0;
constexpr std::uint32_t kGreyPassWord = DRAW_GREY_IF_NO_STROKE | DRAW_GIVEN_STROKE;
constexpr std::uint32_t kPenColorsWord = DRAW_CUT_COLORS | DRAW_END_MARKS;
constexpr std::uint32_t kCutColorsWord = kPenColorsWord | DRAW_NO_PEN_BAND;
// Masks of the preview layer: objects, fill, registration marks.
constexpr std::uint32_t kMaskPlain = 255;
constexpr std::uint32_t kMaskFill = 0x100;
constexpr std::uint32_t kMaskRegMarks = 0x200;
constexpr std::uint32_t kFlagFill = 1;
constexpr std::uint32_t kFlagRegMarks = 2;

// Switches the grid and the cake circles off for its life; both come back on every path.
class PreviewMatSettings {
public:
    PreviewMatSettings()
        : settings_(GetAppSettings()),
          grid_(settings_.show_grid),
          circles_(settings_.show_mat_cake_circles) {
        settings_.show_grid = false;
        settings_.show_mat_cake_circles = false;
    }
    ~PreviewMatSettings() {
        settings_.show_grid = grid_;
        settings_.show_mat_cake_circles = circles_;
    }
    PreviewMatSettings(const PreviewMatSettings&) = delete;
    PreviewMatSettings& operator=(const PreviewMatSettings&) = delete;

private:
    CQB_AppSettings& settings_;
    bool grid_;
    bool circles_;
};

bool preview_shows(const CQB_VemoObject& object) {
    std::uint32_t type = 0;
    if (object.GetCutDrawType(&type) != 0) {
        return true;
    }
    const CQB_AppSettings& s = GetAppSettings();
    return tarnix::ui::preview_shows_type(type, s.show_preview_cut, s.show_preview_draw,
                                          s.show_preview_score, s.show_preview_print);
}

void collect_visible(const std::vector<CQB_VemoObject*>& from, std::vector<CQB_VemoObject*>& to) {
    for (CQB_VemoObject* object : from) {
        if (object && object->IsVisible()) {
            to.push_back(object);
        }
    }
}

}  // namespace

namespace tarnix::ui {

bool preview_shows_type(std::uint32_t type, bool cut, bool draw, bool score, bool print) {
    switch (type) {
        case kCut:
        case kFlexCut:
        case kFlexCutGcc:
            return cut || print;
        case kPrintCutCut:
            return cut;
        case kDraw:
            return draw;
        case kScore:
            return score;
        case kPrintCutPrint:
            return print;
        default:
            return true;
    }
}

}  // namespace tarnix::ui

void CQB_VemoControlMatUI::draw_preview_mat(CQB_DrawContext& context) {
    PreviewMatSettings off;
    DrawMat(context);
}

void CQB_VemoControlMatUI::DrawPagePreviewExtras(CQB_VemoPage*, CQB_DrawContext&) {}

void CQB_VemoControlMatUI::ShowPreview(std::uint32_t flags) {
    previewFlags = flags;
    previewMode = 1;
    SetCaretBlinking(false);
    std::uint32_t mask = flags & kFlagFill ? kMaskPlain | kMaskFill : kMaskPlain;
    if ((flags & kFlagRegMarks) && GetAppSettings().show_preview_reg_marks) {
        mask |= kMaskRegMarks;
    }
    RenderPreviewLayer(previewLayer, mask);
}

void CQB_VemoControlMatUI::RenderPreviewLayer(CQB_DrawContext& context, std::uint32_t mask) {
    CQB_VemoDocument* document = current_document();
    if (!document || !current_page() || !context.cr) {
        return;
    }
    draw_preview_mat(context);
    cairo_save(context.cr);
    ApplyViewTransform(context);
    if (GetAppSettings().show_preview_print_margins) {
        DrawPrintMargin(context);
    }
    DrawPagePreviewExtras(current_page(), context);
    if (mask & kMaskRegMarks) {
        if (CQB_VemoRegMarksBase* layout = GetActiveCutterSettings()) {
            layout->BuildMarks(*document, *current_page());
            layout->DrawOnCanvas(context);
        }
    }
    cairo_restore(context.cr);
    context.DrawOnto(nullptr, screenBuffer, nullptr);
    DrawRulerMarkers(false);
    DrawPreviewLegend(screenBuffer);
    PresentScreen();
}

void CQB_VemoControlMatUI::ShowPreviewMat() {
    SetCaretBlinking(false);
    RenderPreviewBackground(previewLayer, kMaskPlain);
}

void CQB_VemoControlMatUI::RenderPreviewBackground(CQB_DrawContext& context, std::uint32_t) {
    CQB_VemoDocument* document = current_document();
    if (!document || !current_page() || !context.cr) {
        return;
    }
    matLayer.DrawOnto(nullptr, context, nullptr);
    cairo_save(context.cr);
    ApplyViewTransform(context);
    for (auto page = document->pages.rbegin(); page != document->pages.rend(); ++page) {
        DrawPagePreviewExtras(page->get(), context);
    }
    cairo_restore(context.cr);
    context.DrawOnto(nullptr, screenBuffer, nullptr);
    DrawPreviewLegend(screenBuffer);
    DrawRulerMarkers(false);
    PresentScreen();
}

void CQB_VemoControlMatUI::RenderPreview(CQB_VemoCutObjectProcessor* cutProcessor,
                                         CQB_VemoCutObjectProcessor* printProcessor,
                                         std::uint32_t flags) {
    previewMode = 1;
    previewFlags = flags;
    SetCaretBlinking(false);
    CQB_VemoDocument* document = current_document();
    CQB_DrawContext& layer = previewLayer;
    if (!document || !current_page() || !layer.cr) {
        return;
    }
    std::vector<CQB_VemoObject*> cut_list;
    std::vector<CQB_VemoObject*> print_list;
    if (cutProcessor) {
        collect_visible(cutProcessor->outputs, cut_list);
    }
    if (printProcessor) {
        collect_visible(printProcessor->outputs, print_list);
    }
    draw_preview_mat(layer);
    cairo_save(layer.cr);
    ApplyViewTransform(layer);
    const CQB_AppSettings& settings = GetAppSettings();
    if (settings.show_preview_print_margins) {
        DrawPrintMargin(layer);
    }
    // Welded sources, and those reaching outside the area, lie grey under their cut result.
    if (cutProcessor) {
        const CQB_Color plain;
        const CQB_Color grey = CQB_Color::FromColorRef(RGB(200, 200, 200));
        for (CQB_VemoObject* source : cutProcessor->sources) {
            if (source && (source->weld || source->outside_area) && preview_shows(*source)) {
                source->Draw(layer, kGreyPassWord, &plain, &grey);
            }
        }
    }
    const std::uint32_t word = settings.show_preview_pen_colors ? kPenColorsWord
                                                                : kCutColorsWord;
    for (CQB_VemoObject* object : cut_list) {
        // It fills the object first with flag bit 0 and takes its colours.
        RenderPreviewObject(object, layer, flags, word);
    }
    if (settings.show_preview_print) {
        for (CQB_VemoObject* object : print_list) {
            object->Draw(layer, word, nullptr, nullptr);
        }
    }
    if ((flags & kFlagRegMarks) && settings.show_preview_reg_marks) {
        DrawRegistrationMarks(document, layer);
    }
    cairo_restore(layer.cr);
    cairo_surface_flush(layer.surface);
    layer.DrawOnto(nullptr, screenBuffer, nullptr);
    DrawRulerMarkers(false);
    PresentScreen();
}

void CQB_VemoControlMatUI::RenderPreviewObject(CQB_VemoObject* object, CQB_DrawContext& context,
                                               std::uint32_t flags, std::uint32_t drawMode) {
    if (!object || !context.cr || !preview_shows(*object)) {
        return;
    }
    if (object->clip != 1) {
        CQB_Color fill;
        CQB_Color stroke;
        object->GetFillColor(&fill);
        object->GetStrokeColor(&stroke);
        if (flags & kFlagFill) {
            object->Draw(context, kFillWord, &fill, &stroke);
        }
        object->Draw(context, drawMode, &fill, &stroke);
        return;
    }
    auto& children = object->children;
    if (children.empty()) {
        return;
    }
    const CQB_Color none;
    children.back()->Draw(context, drawMode | DRAW_PATH_ONLY, &none, &none);
    cairo_save(context.cr);
    cairo_clip(context.cr);
    for (std::size_t i = 0; i + 1 < children.size(); ++i) {
        RenderPreviewObject(children[i].get(), context, flags, drawMode);
    }
    cairo_restore(context.cr);
}

void CQB_VemoControlMatUI::DrawPreviewLegend(CQB_DrawContext& context) {
    cairo_t* cr = context.cr;
    if (!cr) {
        return;
    }
    const double w = clientWidth;
    const double h = clientHeight;
    cairo_save(cr);
    cairo_set_source_rgba(cr, 136 / 255.0, 136 / 255.0, 136 / 255.0, 0.5);
    cairo_rectangle(cr, w - 90, h - 60, 80, 50);
    cairo_fill(cr);
    struct Entry {
        const wchar_t* word;
        double r, g, b;
        double square_y;
        double baseline;
    };
    for (const Entry& e : {Entry{L"Cut", 1, 0, 0, h - 56, h - 48},
                           Entry{L"Draw", 0, 0, 1, h - 44, h - 36}}) {
        cairo_set_source_rgba(cr, e.r, e.g, e.b, 0.8);
        cairo_rectangle(cr, w - 86, e.square_y, 16, 8);
        cairo_fill(cr);
        context.DrawTextLayout(e.word, w - 62, e.baseline, w - 62, e.baseline, 10,
                               CQB_DrawContext::kTextAtBaseline);
    }
    cairo_restore(cr);
}

bool CQB_VemoControlMatUI::SavePreviewPng(const CQB_FilePath& path) {
    return previewLayer.SavePngResampled(path);
}
