// The canvas's repaint: the layers composed off screen (mat, document, screen buffer, rulers),
// object trees with their clip paths and masks, guides, rulers and the print margin, and the
// copies of finished pictures to the window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "core/system/printer.h"
#include "core/text/string_table.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/page/guide_lines.h"
#include "document/page/page.h"
#include "document/text/text_object.h"
#include "platform/win/paint.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tool_ids.h"
#include "ui/canvas/tool_ui.h"
#include "ui/host/canvas_host.h"

using namespace ::win;

namespace {

constexpr std::uint32_t kWindowBitmap = 2;
constexpr double kDash[] = {2, 2};

// Object modes: draw only the selected, or only the unselected objects.
constexpr std::uint32_t kModeSelected = 1;
constexpr std::uint32_t kModeUnselected = 2;
// Leaf words; the gradient tool's word marks its handles on the shapes.
constexpr std::uint32_t kLeafWord = DRAW_STROKE | DRAW_FILL | DRAW_DIM_FILL;
constexpr std::uint32_t kOutlineWord = DRAW_STROKE | DRAW_GREY_IF_NO_STROKE;
constexpr std::uint32_t kGradientToolWord = 0x800000;
using tarnix::ui::kToolCrop;
using tarnix::ui::kToolDistort;
using tarnix::ui::kToolGradient;
using tarnix::ui::kToolNode;
constexpr std::uint32_t kPendingWord = DRAW_STROKE | DRAW_FILL | DRAW_CHILDREN | DRAW_DIM_FILL;
constexpr std::uint32_t kPendingOutlineWord = DRAW_STROKE | DRAW_CHILDREN;
constexpr std::uint32_t kBackdropWord = DRAW_STROKE | DRAW_FILL | DRAW_CHILDREN;
constexpr unsigned kPrintMarginText = 720;

// Whether a tree walk in `mode` passes on an object with this selection state.
bool mode_takes(std::uint32_t mode, bool selected) {
    const std::uint32_t which = mode & 0xFF;
    return which == kModeSelected ? selected : which == kModeUnselected ? !selected : true;
}

using tarnix::geometry::Box;

// Pixels of antialiasing and hairlines around what an object's boxes say it covers.
constexpr double kDrawnMarginPixels = 4;

// What a leaf's drawing can cover in page units: its boxes and its derived objects', grown by
// its full stroke width; false for an empty box.
bool leaf_drawn_box(const CQB_VemoObject& leaf, Box* out) {
    if (leaf.node_bounds.is_zero()) {
        return false;
    }
    Box box = leaf.bounds;
    box.widen(leaf.node_bounds);
    for (const CQB_VemoObject* derived :
         {leaf.rhinestone_object.get(), leaf.lattice_object.get(), leaf.line_fill_object.get(),
          leaf.pierce_object.get()}) {
        if (derived != nullptr && !derived->node_bounds.is_zero()) {
            box.widen(derived->bounds);
            box.widen(derived->node_bounds);
        }
    }
    const double stroke = std::isfinite(leaf.stroke_width) ? std::fabs(leaf.stroke_width) : 0;
    *out = Box{box.x1 - stroke, box.y1 - stroke, box.x2 + stroke, box.y2 + stroke};
    return true;
}

// The same for an object and its descendants.
bool drawn_box(const CQB_VemoObject& object, Box* out) {
    bool any = false;
    Box box;
    const auto take = [&](const Box& more) {
        if (!any) {
            box = more;
            any = true;
        } else {
            box.widen(more);
        }
    };
    Box own;
    if (leaf_drawn_box(object, &own)) {
        take(own);
    }
    for (const auto& child : object.children) {
        Box below;
        if (child && drawn_box(*child, &below)) {
            take(below);
        }
    }
    if (any) {
        *out = box;
    }
    return any;
}

// While the drop of a drag draws: the page areas it draws again, in 1/96 inch.
const std::vector<Box>* g_damage = nullptr;

bool boxes_meet(const Box& a, const Box& b, double margin) {
    return !(a.x2 + margin < b.x1 || a.x1 - margin > b.x2 || a.y2 + margin < b.y1 ||
             a.y1 - margin > b.y2);
}

// Overlapping areas become one; past a few dozen, all become their union.
std::vector<Box> merged_damage(std::vector<Box> boxes) {
    constexpr std::size_t kMostAreas = 32;
    bool merged = boxes.size() <= 2 * kMostAreas;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (boxes_meet(boxes[i], boxes[j], 0)) {
                    boxes[i].widen(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    if (boxes.size() > kMostAreas) {
        Box all = boxes.front();
        for (const Box& box : boxes) {
            all.widen(box);
        }
        boxes.assign(1, all);
    }
    return boxes;
}

// Whether a leaf can show anything inside the context's clip, which under the view transform is
// the visible part of the page, and, at a drop, inside the areas drawn again. Selected objects,
// being edited, and empty boxes are always drawn.
bool leaf_may_show(const CQB_VemoObject& leaf, cairo_t* cr, double zoom) {
    Box box;
    if (leaf.IsSelected() || !leaf_drawn_box(leaf, &box)) {
        return true;
    }
    const double margin = kDrawnMarginPixels / std::max(zoom, 1e-6);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    if (!boxes_meet(box, Box{x1, y1, x2, y2}, margin)) {
        return false;
    }
    if (g_damage == nullptr) {
        return true;
    }
    for (const Box& area : *g_damage) {
        if (boxes_meet(box, area, margin)) {
            return true;
        }
    }
    return false;
}

void stroke_line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

}  // namespace

void CQB_VemoControlMatUI::ApplyViewTransform(CQB_DrawContext& context) {
    context.zoom = zoom;
    if (!context.cr) {
        return;
    }
    cairo_scale(context.cr, zoom, zoom);
    cairo_translate(context.cr, (pageOriginX - scrollX) / zoom, (pageOriginY - scrollY) / zoom);
}

bool CQB_VemoControlMatUI::repaint_held() {
    if (repaintHolds > 0) {
        repaintPending = true;
        return true;
    }
    return false;
}

void CQB_VemoControlMatUI::HoldRepaints() {
    ++repaintHolds;
}

void CQB_VemoControlMatUI::ReleaseRepaints() {
    if (repaintHolds == 0 || --repaintHolds > 0) {
        return;
    }
    if (repaintPending) {
        repaintPending = false;
        Refresh();
    }
}

void CQB_VemoControlMatUI::Redraw(std::uint32_t flags) {
    if (repaint_held()) {
        return;
    }
    if (flags & 1) {
        DrawMat(matLayer);
    }
    if (previewMode) {
        RenderPreview(&previewCutObjects, &previewPrintObjects, previewFlags);
        return;
    }
    RenderDocument(documentLayer, 255);
    documentLayer.DrawOnto(nullptr, nodeLayer, nullptr);
    documentLayer.DrawOnto(nullptr, screenBuffer, nullptr);
    if (!(flags & 2)) {
        DrawSelectionFrame(screenBuffer);
    }
    DrawRulerMarkers(false);
    PresentScreen();
}

std::vector<Box> CQB_VemoControlMatUI::selection_drawn_boxes() const {
    std::vector<Box> boxes;
    if (const CQB_VemoPage* page = current_page()) {
        for (const CQB_VemoObject* member : page->selection.objects) {
            Box one;
            if (member != nullptr && drawn_box(*member, &one)) {
                boxes.push_back(one);
            }
        }
    }
    return boxes;
}

void CQB_VemoControlMatUI::note_drag_start() {
    if (!dragStartNoted) {
        dragStartNoted = true;
        dragStartBoxes = selection_drawn_boxes();
    }
}

void CQB_VemoControlMatUI::RenderDragDamage() {
    const bool noted = dragStartNoted;
    dragStartNoted = false;
    std::vector<Box> damage = std::move(dragStartBoxes);
    dragStartBoxes.clear();
    const std::vector<Box> now = selection_drawn_boxes();
    damage.insert(damage.end(), now.begin(), now.end());
    if (!noted || previewMode || !documentLayer.cr || damage.empty()) {
        RenderDocument(documentLayer, 255);
        return;
    }
    // Nothing but the selection changed since the layer was drawn at the press: where it was
    // and where it is now are drawn again, clipped, and the objects outside are not drawn.
    const double margin = kDrawnMarginPixels / std::max(zoom, 1e-6);
    for (Box& box : damage) {
        box = Box{box.x1 - margin, box.y1 - margin, box.x2 + margin, box.y2 + margin};
    }
    damage = merged_damage(std::move(damage));
    const double dx = pageOriginX - scrollX;
    const double dy = pageOriginY - scrollY;
    const double width = documentLayer.Width();
    const double height = documentLayer.Height();
    cairo_t* cr = documentLayer.cr;
    cairo_save(cr);
    cairo_new_path(cr);
    for (const Box& box : damage) {
        const double left = std::clamp(std::floor(box.x1 * zoom + dx), 0.0, width);
        const double top = std::clamp(std::floor(box.y1 * zoom + dy), 0.0, height);
        const double right = std::clamp(std::ceil(box.x2 * zoom + dx), 0.0, width);
        const double bottom = std::clamp(std::ceil(box.y2 * zoom + dy), 0.0, height);
        if (right > left && bottom > top) {
            cairo_rectangle(cr, left, top, right - left, bottom - top);
        }
    }
    cairo_clip(cr);
    g_damage = &damage;
    RenderDocument(documentLayer, 255);
    g_damage = nullptr;
    cairo_restore(cr);
}

void CQB_VemoControlMatUI::RenderDocument(CQB_DrawContext& context, std::uint32_t mask) {
    CQB_VemoPage* page = current_page();
    if (!context.cr) {
        return;
    }
    ++documentRenders;
    matLayer.DrawOnto(nullptr, context, nullptr);
    if (!page) {
        // Without a page the mat alone is shown.
        context.DrawOnto(nullptr, screenBuffer, nullptr);
        DrawRulerMarkers(false);
        return;
    }
    cairo_save(context.cr);
    ApplyViewTransform(context);
    if (!page->pending[1].empty()) {
        mask = kModeUnselected;
    }
    DrawThirdPendingList(context);
    RenderPageRoot(page, context, mask);
    DrawSecondPendingList(context);
    DrawFirstPendingList(context);
    if (GetAppSettings().doc_show_reg_marks) {
        DrawRegistrationMarks(current_document(), context);
    }
    if (document_tool_id() == kToolNode && (mask & 0x100)) {
        page->selection.DrawSelected(context, DRAW_NODE_MARKS);
    }
    if (page->guides_flag) {
        DrawGuidelines(context);
    }
    cairo_restore(context.cr);
    cairo_surface_flush(context.surface);
    context.DrawOnto(nullptr, screenBuffer, nullptr);
    DrawRulerMarkers(false);
}

void CQB_VemoControlMatUI::RenderPageRoot(CQB_VemoPage* page, CQB_DrawContext& context,
                                          std::uint32_t mask) {
    if (!page || !page->GetRoot()) {
        return;
    }
    const double kept = context.zoom;
    context.zoom = zoom;
    RenderObjectTree(page->GetRoot(), context, mask);
    context.zoom = kept;
}

void CQB_VemoControlMatUI::draw_pending_list(CQB_DrawContext& context, int list) {
    CQB_VemoPage* page = current_page();
    if (!page || !context.cr) {
        return;
    }
    const std::uint32_t word =
        GetAppSettings().outlines_only ? kPendingOutlineWord : kPendingWord;
    for (CQB_VemoObject* object : page->pending[list]) {
        if (object) {
            object->Draw(context, word, nullptr, nullptr);
        }
    }
}

void CQB_VemoControlMatUI::DrawFirstPendingList(CQB_DrawContext& context) {
    draw_pending_list(context, 0);
}

void CQB_VemoControlMatUI::DrawSecondPendingList(CQB_DrawContext& context) {
    draw_pending_list(context, 1);
}

void CQB_VemoControlMatUI::DrawThirdPendingList(CQB_DrawContext& context) {
    draw_pending_list(context, 2);
}

void CQB_VemoControlMatUI::RenderObjectTree(CQB_VemoObject* object, CQB_DrawContext& context,
                                            std::uint32_t mode) {
    if (!object || !object->IsVisible() || !context.cr) {
        return;
    }
    const std::uint32_t clip_mode = object->clip;
    if (object->children.empty()) {
        if (!mode_takes(mode, object->IsSelected())) {
            return;
        }
        std::uint32_t word = GetAppSettings().outlines_only ? kOutlineWord : kLeafWord;
        if (activeToolId == kToolGradient) {
            word |= kGradientToolWord;
        }
        word |= mode & (DRAW_PATH_ONLY | DRAW_LUMINANCE);
        // A clip or mask path is drawn whatever its place; gradient handles may lie outside.
        const bool cull = !(word & (DRAW_PATH_ONLY | DRAW_LUMINANCE | kGradientToolWord));
        if (cull && !leaf_may_show(*object, context.cr, context.zoom)) {
            return;
        }
        CQB_Color layer = object->layer_color;
        object->Draw(context, word, nullptr, &layer);
        return;
    }
    if (object->kind == kKindText) {
        if (auto* text = dynamic_cast<CQB_VemoObjectGroupText*>(object)) {
            text->DrawSelection(context);
        }
    }
    if (!mode_takes(mode, object->IsSelected())) {
        // The children go with their parent's selection.
        return;
    }
    cairo_t* cr = context.cr;
    auto& children = object->children;
    const std::size_t others = clip_mode == 1 || clip_mode == 2 ? children.size() - 1
                                                                 : children.size();
    if (clip_mode == 1) {
        RenderObjectTree(children.back().get(), context, mode | DRAW_PATH_ONLY);
        cairo_save(cr);
        cairo_clip(cr);
        for (std::size_t i = 0; i < others; ++i) {
            RenderObjectTree(children[i].get(), context, mode);
        }
        cairo_restore(cr);
        return;
    }
    if (clip_mode == 2) {
        cairo_push_group(cr);
        RenderObjectTree(children.back().get(), context, mode | DRAW_LUMINANCE);
        cairo_pattern_t* mask = cairo_pop_group(cr);
        cairo_push_group(cr);
        for (std::size_t i = 0; i < others; ++i) {
            RenderObjectTree(children[i].get(), context, mode);
        }
        cairo_pop_group_to_source(cr);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
        return;
    }
    for (std::size_t i = 0; i < others; ++i) {
        RenderObjectTree(children[i].get(), context, mode);
    }
}

void CQB_VemoControlMatUI::DrawGuidelines(CQB_DrawContext& context) {
    CQB_VemoPage* page = current_page();
    if (!page || !page->guides || !context.cr) {
        return;
    }
    cairo_t* cr = context.cr;
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_dash(cr, kDash, 2, 0);
    constexpr double kUnits = kPixelsPerInch;
    if (page->guides->show_horizontal) {
        for (const auto& line : page->guides->horizontal) {
            if (line->visible) {
                context.SetColorValue(line->color);
                stroke_line(cr, -100, kUnits * line->y, (orientedMatWidth + 100) * kUnits,
                            kUnits * line->y);
            }
        }
    }
    if (page->guides->show_vertical) {
        for (const auto& line : page->guides->vertical) {
            if (line->visible) {
                context.SetColorValue(line->color);
                stroke_line(cr, kUnits * line->x, -100, kUnits * line->x,
                            (orientedMatHeight + 100) * kUnits);
            }
        }
    }
    cairo_restore(cr);
}

tarnix::ui::RulerScale CQB_VemoControlMatUI::ruler_scale() const {
    const CQB_VemoDocument* document = current_document();
    const int unit = document ? document->units : CQB_VemoDocument::kInches;
    return tarnix::ui::ruler_scale_for(unit, zoom);
}

void CQB_VemoControlMatUI::DrawRulers() {
    CQB_DrawContext* bands[2] = {&topRulerLayer, &leftRulerLayer};
    const double inner = rulerSize - 0.5;
    for (int b = 0; b < 2; ++b) {
        CQB_DrawContext& band = *bands[b];
        if (!band.cr) {
            continue;
        }
        const bool top = b == 0;
        cairo_t* cr = band.cr;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        band.Clear(kWhite);
        band.SetColor(kBlack);
        cairo_set_line_width(cr, 1);
        if (top) {
            stroke_line(cr, 0, inner, band.Width(), inner);
            cairo_translate(cr, -scrollX, 0);
        } else {
            stroke_line(cr, inner, 0, inner, band.Height());
            cairo_translate(cr, 0, -scrollY);
        }
        draw_ruler_band(band, top);
        cairo_restore(cr);
        cairo_surface_flush(band.surface);
    }
}

void CQB_VemoControlMatUI::draw_ruler_band(CQB_DrawContext& band, bool top) {
    cairo_t* cr = band.cr;
    const tarnix::ui::RulerScale scale = ruler_scale();
    // The mapping's own origin, so that marks and page lines meet whatever the content's place.
    const double origin = top ? pageOriginX : pageOriginY;
    const int whole = top ? matWholeWidth : matWholeHeight;
    const double a = scale.unit_pixels;
    const double half = rulerSize / 2.0;
    // Only what lies in the band is drawn; the loops would otherwise walk a whole roll.
    const double scroll = top ? scrollX : scrollY;
    const double length = top ? band.Width() : band.Height();
    const double first_visible = scroll - a;
    const double last_visible = scroll + length + a;

    const long long numbers = static_cast<long long>(std::floor(whole * scale.factor + 1));
    long long from = a > 0 ? std::max(0LL, static_cast<long long>((first_visible - origin) / a))
                           : 0;
    for (long long i = from; i < numbers; ++i) {
        const double at = origin + i * a;
        if (at > last_visible) {
            break;
        }
        const std::wstring text = std::to_wstring(i * scale.number_step);
        if (top) {
            band.DrawTextLayout(text.c_str(), at - a / 2, 0, at + a / 2, half - 2, 8,
                                CQB_DrawContext::kTextCentred);
        } else {
            band.DrawTextLayout(text.c_str(), 0, at - 4, half, at + 4, 8,
                                CQB_DrawContext::kTextCentred);
        }
    }
    const double tick = a / scale.ticks;
    const long long ticks = static_cast<long long>(std::floor(scale.ticks * whole * scale.factor));
    from = tick > 0 ? std::max(0LL, static_cast<long long>((first_visible - origin) / tick)) : 0;
    for (long long k = from; k <= ticks; ++k) {
        const double at = std::floor(origin + k * tick) + 0.5;
        if (at > last_visible) {
            break;
        }
        const double start = k % scale.ticks == 0 ? half : rulerSize * 0.75;
        if (top) {
            cairo_move_to(cr, at, start);
            cairo_line_to(cr, at, rulerSize);
        } else {
            cairo_move_to(cr, start, at);
            cairo_line_to(cr, rulerSize, at);
        }
    }
    cairo_stroke(cr);

    CQB_VemoPage* page = current_page();
    if (!page || !page->guides) {
        return;
    }
    cairo_save(cr);
    cairo_set_dash(cr, kDash, 2, 0);
    const double per_inch = zoom * kPixelsPerInch;
    const bool shown = top ? page->guides->show_vertical : page->guides->show_horizontal;
    for (const auto& line : top ? page->guides->vertical : page->guides->horizontal) {
        if (!shown || !line->visible) {
            continue;
        }
        const double at = std::floor(per_inch * (top ? line->x : line->y) + origin) + 0.5;
        band.SetColorValue(line->color);
        if (top) {
            stroke_line(cr, at, 0, at, rulerSize);
        } else {
            stroke_line(cr, 0, at, rulerSize, at);
        }
    }
    cairo_restore(cr);
}

void CQB_VemoControlMatUI::DrawPageBackdrops(CQB_DrawContext& context) {
    CQB_VemoPage* page = current_page();
    if (!page || !context.cr) {
        return;
    }
    // The mat template, then the camera scan's picture while the marks are shown.
    CQB_VemoObject* scan = GetAppSettings().doc_show_reg_marks ? page->GetScanResult() : nullptr;
    for (CQB_VemoObject* backdrop : {page->canvas_object.get(), scan}) {
        if (!backdrop) {
            continue;
        }
        cairo_save(context.cr);
        ApplyViewTransform(context);
        backdrop->Draw(context, kBackdropWord, nullptr, nullptr);
        cairo_restore(context.cr);
    }
}

bool CQB_VemoControlMatUI::print_margin_rect(int* x0, int* y0, int* x1, int* y1) {
    const CQB_VemoDocument* document = current_document();
    const CQB_Printer* printer = workspace ? workspace->GetPrinter() : nullptr;
    if (!document || !printer) {
        return false;
    }
    constexpr double s = kPixelsPerInch;
    const double pw = printer->page_width;
    const double ph = printer->page_height;
    const double l = printer->margin_left;
    const double t = printer->margin_top;
    const double r = printer->margin_right;
    const double b = printer->margin_bottom;
    const bool portrait_paper = printer->paper_orientation == 1;
    const auto whole = [](double v) { return static_cast<int>(v); };
    if (document->orientation == 0) {
        *x0 = whole(t * s);
        *y1 = whole(matHeight * s - l * s);
        if (portrait_paper) {
            *y0 = whole(*y1 - (ph - l - r) * s);
            *x1 = whole(*x0 + (pw - t - b) * s);
        } else {
            *y0 = whole(*y1 - (pw - l - r) * s);
            *x1 = whole((ph - t) * s);
        }
    } else if (portrait_paper) {
        *x0 = whole(t * s);
        *y0 = whole(r * s);
        *x1 = whole(*x0 + (ph - b - t) * s);
        *y1 = whole(*y0 + (pw - l - r) * s);
    } else {
        *x0 = whole(l * s);
        *y0 = whole(t * s);
        *x1 = whole((pw - r) * s);
        *y1 = whole((ph - b) * s);
    }
    return true;
}

std::wstring CQB_VemoControlMatUI::print_margin_label() {
    std::wstring label;
    if (const CQB_Printer* printer = workspace ? workspace->GetPrinter() : nullptr) {
        label = printer->paper_name.c_str();
    }
    std::wstring suffix;
    tarnix::core::load_string(kPrintMarginText, suffix);
    return label + suffix;
}

void CQB_VemoControlMatUI::DrawPrintMargin(CQB_DrawContext& context) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!context.cr || !print_margin_rect(&x0, &y0, &x1, &y1)) {
        return;
    }
    cairo_t* cr = context.cr;
    cairo_save(cr);
    context.SetColor(kBlack);
    cairo_set_line_width(cr, 2);
    cairo_set_dash(cr, kDash, 2, 0);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_stroke(cr);
    cairo_restore(cr);
    const std::wstring label = print_margin_label();
    context.SetColor(kBlack);
    context.DrawTextLayout(label.c_str(), x0 + 2, y0 - 2, x0 + 2, y0 - 2, 16,
                           CQB_DrawContext::kTextAtBaseline);
}

void CQB_VemoControlMatUI::Refresh() {
    if (repaint_held()) {
        return;
    }
    int x = 0;
    int y = 0;
    if (workspace) {
        workspace->GetScrollPosition(&x, &y);
    }
    scrollX = std::max(0, x);
    scrollY = std::max(0, y);
    if (previewMode) {
        RenderPreview(&previewCutObjects, &previewPrintObjects, previewFlags);
        return;
    }
    penHoverObject = nullptr;
    DrawMat(matLayer);
    DrawRulers();
    RenderDocument(documentLayer, 255);
    CQB_DrawContext* source = &documentLayer;
    if (activeToolId == kToolNode) {
        draw_node_layer();
        source = &nodeLayer;
    }
    source->DrawOnto(nullptr, screenBuffer, nullptr);
    DrawSelectionFrame(screenBuffer);
    if (activeToolId == kToolCrop && drag.cropFrameShown) {
        DrawCropFrame(screenBuffer, tarnix::geometry::Box{drag.cropRect[0], drag.cropRect[1],
                                                          drag.cropRect[2], drag.cropRect[3]});
    } else if (activeToolId == kToolDistort) {
        DrawDistortFrame(screenBuffer);
    }
    DrawRulerMarkers(false);
    PresentToolFeedback();
    PresentScreen();
}

void CQB_VemoControlMatUI::draw_node_layer() {
    documentLayer.DrawOnto(nullptr, nodeLayer, nullptr);
    if (CQB_VemoPage* page = current_page(); page && nodeLayer.cr) {
        cairo_save(nodeLayer.cr);
        ApplyViewTransform(nodeLayer);
        page->selection.DrawSelected(nodeLayer, DRAW_NODE_MARKS);
        cairo_restore(nodeLayer.cr);
    }
}

void CQB_VemoControlMatUI::RefreshDocumentLayer() {
    if (repaint_held()) {
        return;
    }
    RenderDocument(documentLayer, 255);
    documentLayer.DrawOnto(nullptr, screenBuffer, nullptr);
    DrawSelectionFrame(screenBuffer);
    DrawRulerMarkers(false);
    PresentScreen();
}

void CQB_VemoControlMatUI::RefreshIfWindow() {
    if (hwnd_) {
        RefreshDocumentLayer();
    }
}

void CQB_VemoControlMatUI::PresentToolFeedback() {
    documentLayer.DrawOnto(nullptr, nodeLayer, nullptr);
    if (activeTool && !previewMode) {
        activeTool->DrawFeedback();
    }
}

void CQB_VemoControlMatUI::PresentScreen() {
    if (!hwnd_) {
        return;
    }
    if (HDC dc = GetDC(hwnd_)) {
        screenBuffer.BlitToDC(0, 0, dc, 0, 0, clientWidth, clientHeight);
        ReleaseDC(hwnd_, dc);
    }
}

void CQB_VemoControlMatUI::PresentRect(const RECT* rect) {
    if (!drag.dc) {
        return;
    }
    const RECT r = rect ? *rect : RECT{0, 0, clientWidth, clientHeight};
    screenBuffer.BlitToDC(r.left, r.top, drag.dc, r.left, r.top, r.right - r.left,
                          r.bottom - r.top);
}

void CQB_VemoControlMatUI::PresentRulers() {
    if (!hwnd_) {
        return;
    }
    if (HDC dc = GetDC(hwnd_)) {
        screenBuffer.BlitToDC(0, 0, dc, 0, 0, topRulerLayer.Width(), rulerSize);
        screenBuffer.BlitToDC(0, 0, dc, 0, 0, rulerSize, leftRulerLayer.Height());
        ReleaseDC(hwnd_, dc);
    }
}

void CQB_VemoControlMatUI::ResizeScreenBuffer(int width, int height) {
    width = surface_side(width);
    height = surface_side(height);
    if (screenBuffer.surface && screenBuffer.Width() == width && screenBuffer.Height() == height) {
        return;
    }
    screenBuffer.CreateSurface(width, height, kWindowBitmap);
    if (screenBuffer.cr) {
        cairo_set_fill_rule(screenBuffer.cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
}

void CQB_VemoControlMatUI::Invalidate() {
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlMatUI::InvalidateRectangle(const RECT& rect) {
    if (hwnd_) {
        InvalidateRect(hwnd_, &rect, FALSE);
    }
}

void CQB_VemoControlMatUI::InvalidateRulers() {
    InvalidateRectangle(RECT{0, 0, clientWidth, rulerSize});
    InvalidateRectangle(RECT{0, 0, rulerSize, clientHeight});
}
