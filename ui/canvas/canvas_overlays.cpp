// What the canvas draws over the document: the selection's frame, handles and pivot, the distort
// envelope, the crop frame, the registration marks with their dimensions and the ruler markers.
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numbers>
#include <sstream>
#include <string>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/page/selection_transforms.h"
#include "platform/gdi/gdi.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tool_classes.h"
#include "ui/canvas/tool_ids.h"

using namespace ::win;

namespace {

constexpr double kDash[] = {2, 2};
constexpr COLORREF kFrameGrey = RGB(0x88, 0x88, 0x88);
constexpr COLORREF kDimensionLineGrey = RGB(0xAA, 0xAA, 0xAA);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCropShade = RGB(0x50, 0x50, 0x50);
using tarnix::ui::kToolCrop;
using tarnix::ui::kToolDistort;
using tarnix::ui::kToolSelection;
// A side of exactly zero still gets a frame this wide, in inches.
constexpr double kThinSide = 0.05;
constexpr int kIconSize = 32;
constexpr int kSquareHandle = 6;
constexpr double kPivotArm = 7;

// Pixel centres, so that one-pixel lines stay sharp.
double centre(double v) {
    return std::floor(v) + 0.5;
}

// One-pixel dashed lines of the overlays, drawn without smoothing so that each dash covers
// whole pixels.
void begin_dashed(CQB_DrawContext& context, COLORREF color) {
    context.SetColor(color);
    cairo_set_antialias(context.cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(context.cr, 1);
    cairo_set_dash(context.cr, kDash, 2, 0);
}

void fill_square(cairo_t* cr, double x, double y, double side) {
    cairo_rectangle(cr, x - side / 2, y - side / 2, side, side);
    cairo_fill(cr);
}

// One dimension: a line with end ticks across its two ends, in document units.
void dimension_line(cairo_t* cr, double x0, double y0, double x1, double y1, bool horizontal) {
    constexpr double kTick = 5;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
        if (horizontal) {
            cairo_move_to(cr, x, y - kTick);
            cairo_line_to(cr, x, y + kTick);
        } else {
            cairo_move_to(cr, x - kTick, y);
            cairo_line_to(cr, x + kTick, y);
        }
    }
    cairo_stroke(cr);
}

}  // namespace

namespace tarnix::ui {

std::wstring reg_mark_dimension_label(double inches, int unit) {
    static constexpr const wchar_t* kUnits[] = {L"inch", L"mm", L"cm"};
    static constexpr double kFactors[] = {1, 25.4, 2.54};
    const int u = unit >= 0 && unit <= 2 ? unit : 0;
    std::wostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(2) << inches * kFactors[u] << L' ' << kUnits[u];
    return out.str();
}

}  // namespace tarnix::ui

void CQB_VemoControlMatUI::DrawSelectionFrame(CQB_DrawContext& context) {
    CQB_VemoPage* page = current_page();
    if (!page || !context.cr) {
        return;
    }
    for (const auto& list : page->pending) {
        if (!list.empty()) {
            return;
        }
    }
    if (activeToolId == kToolDistort) {
        DrawDistortFrame(context);
        return;
    }
    if (selected_object_count() == 0) {
        return;
    }
    tarnix::geometry::Box bounds;
    if (!page->selection.GetBounds(&bounds, false)) {
        return;
    }
    const double x1 = bounds.x1 / kPixelsPerInch;
    const double y1 = bounds.y1 / kPixelsPerInch;
    double width = (bounds.x2 - bounds.x1) / kPixelsPerInch;
    double height = (bounds.y2 - bounds.y1) / kPixelsPerInch;
    if (width == 0) {
        width = kThinSide;
    }
    if (height == 0) {
        height = kThinSide;
    }
    double left = 0;
    double top = 0;
    DocumentToClient(x1, y1, &left, &top);
    const double w = width * kPixelsPerInch * zoom;
    const double h = height * kPixelsPerInch * zoom;
    cairo_t* cr = context.cr;
    cairo_save(cr);
    begin_dashed(context, kFrameGrey);
    cairo_rectangle(cr, centre(left), centre(top), std::round(w), std::round(h));
    cairo_stroke(cr);
    cairo_restore(cr);
    DrawSelectionCenter(context);
    if (activeToolId == kToolSelection) {
        draw_selection_handles(context, left, top, w, h);
    }
}

void CQB_VemoControlMatUI::draw_selection_handles(CQB_DrawContext& context, double left,
                                                  double top, double w, double h) {
    cairo_t* cr = context.cr;
    if (GetAppSettings().grip_mode == 1) {
        const double xs[3] = {left - 3, left + w / 2 - 3, left + w - 3};
        const double ys[3] = {top - 3, top + h / 2 - 3, top + h - 3};
        cairo_save(cr);
        cairo_set_line_width(cr, 1);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (row == 1 && column == 1) {
                    continue;
                }
                const int x = static_cast<int>(xs[column]);
                const int y = static_cast<int>(ys[row]);
                context.SetColor(kWhite);
                cairo_rectangle(cr, x, y, kSquareHandle, kSquareHandle);
                cairo_fill(cr);
                context.SetColor(kBlack);
                cairo_rectangle(cr, x + 0.5, y + 0.5, kSquareHandle - 1, kSquareHandle - 1);
                cairo_stroke(cr);
            }
        }
        cairo_restore(cr);
        return;
    }
    HDC dc = context.GetSurfaceDC();
    if (!dc) {
        return;
    }
    // The icons' order: top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
    struct Placed {
        int icon;
        double x, y;
    };
    const double s = kIconSize;
    const Placed placed[8] = {
        {0, left - s, top - s},          {1, left + w / 2 - s / 2, top - s},
        {2, left + w, top - s},          {4, left + w, top + h / 2 - s / 2},
        {7, left + w, top + h},          {6, left + w / 2 - s / 2, top + h},
        {5, left - s, top + h},          {3, left - s, top + h / 2 - s / 2},
    };
    // The icons go through the surface's DC, around cairo's own drawing.
    cairo_surface_flush(context.surface);
    for (const Placed& p : placed) {
        if (handleIcons[p.icon]) {
            DrawIconEx(dc, static_cast<int>(p.x), static_cast<int>(p.y), handleIcons[p.icon],
                       kIconSize, kIconSize, 0, HBRUSH(), DI_NORMAL);
        }
    }
    cairo_surface_mark_dirty(context.surface);
}

void CQB_VemoControlMatUI::DrawSelectionCenter(CQB_DrawContext& context) {
    CQB_VemoPage* page = current_page();
    if (!GetAppSettings().show_selection_pivot || !page || !context.cr ||
        page->selection.objects.empty()) {
        return;
    }
    double x = 0;
    double y = 0;
    tarnix::document::GetPivot(page->selection, &x, &y);
    double px = 0;
    double py = 0;
    DocumentToClient(x, y, &px, &py);
    px = centre(px);
    py = centre(py);
    cairo_t* cr = context.cr;
    cairo_save(cr);
    begin_dashed(context, kFrameGrey);
    cairo_move_to(cr, px - kPivotArm, py);
    cairo_line_to(cr, px + kPivotArm, py);
    cairo_move_to(cr, px, py - kPivotArm);
    cairo_line_to(cr, px, py + kPivotArm);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CQB_VemoControlMatUI::DrawDistortFrame(CQB_DrawContext& context) {
    auto* tool = dynamic_cast<CQB_VemoToolUI_Distort*>(GetToolById(kToolDistort));
    if (!tool || !tool->envelopeShown || !context.cr || selected_object_count() == 0) {
        return;
    }
    double px[4];
    double py[4];
    for (int i = 0; i < 4; ++i) {
        DocumentToClient(tool->corners[i].x, tool->corners[i].y, &px[i], &py[i]);
    }
    cairo_t* cr = context.cr;
    cairo_save(cr);
    begin_dashed(context, kFrameGrey);
    cairo_move_to(cr, centre(px[0]), centre(py[0]));
    for (int i = 1; i < 4; ++i) {
        cairo_line_to(cr, centre(px[i]), centre(py[i]));
    }
    cairo_close_path(cr);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        context.SetColor(tool->hoverHandle == i + 1 ? kRed : kFrameGrey);
        fill_square(cr, px[i], py[i], tool->handleSize);
    }
    cairo_restore(cr);
}

void CQB_VemoControlMatUI::DrawCropFrame(CQB_DrawContext& context,
                                         const tarnix::geometry::Box& rect) {
    if (!current_page() || !context.cr) {
        return;
    }
    documentLayer.DrawOnto(nullptr, screenBuffer, nullptr);
    double left = 0, top = 0, right = 0, bottom = 0;
    DocumentToClient(rect.x1, rect.y1, &left, &top);
    DocumentToClient(rect.x2, rect.y2, &right, &bottom);
    cairo_t* cr = context.cr;
    cairo_save(cr);
    const double cw = clientWidth;
    const double ch = clientHeight;
    context.SetColorAlpha(kCropShade, 0.5);
    // Left and right strips at full height, the top and bottom strips between them.
    cairo_rectangle(cr, 0, 0, std::max(0.0, left), ch);
    cairo_rectangle(cr, right, 0, std::max(0.0, cw - right), ch);
    cairo_rectangle(cr, left, 0, right - left, std::max(0.0, top));
    cairo_rectangle(cr, left, bottom, right - left, std::max(0.0, ch - bottom));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    begin_dashed(context, kFrameGrey);
    cairo_rectangle(cr, centre(left), centre(top), std::round(right - left),
                    std::round(bottom - top));
    cairo_stroke(cr);
    const auto* crop = dynamic_cast<const CQB_VemoToolUI_Crop*>(GetToolById(kToolCrop));
    const int side = crop ? crop->handleSize : 8;
    const int hovered = crop ? crop->hoverHandle : 0;
    const double mx = (left + right) / 2;
    const double my = (top + bottom) / 2;
    // Numbered 1 top-left clockwise to 8 left-middle.
    const double points[8][2] = {{left, top},      {mx, top},    {right, top}, {right, my},
                                 {right, bottom}, {mx, bottom}, {left, bottom}, {left, my}};
    for (int i = 0; i < 8; ++i) {
        context.SetColor(hovered == i + 1 ? kRed : kFrameGrey);
        fill_square(cr, points[i][0], points[i][1], side);
    }
    cairo_restore(cr);
}

void CQB_VemoControlMatUI::DrawRegistrationMarks(CQB_VemoDocument* document,
                                                 CQB_DrawContext& context) {
    CQB_VemoPage* page = CurrentPageOf(document);
    CQB_VemoRegMarksBase* layout = GetActiveCutterSettings();
    if (!page || !layout || !context.cr) {
        return;
    }
    layout->BuildMarks(*document, *page);
    layout->DrawOnCanvas(context);
    const std::array<double, 4>& frame = layout->GetFrame();
    if (previewMode && frame[2] - frame[0] > 0 && frame[3] - frame[1] > 0) {
        draw_reg_mark_dimensions(*document, frame, context);
    }
}

void CQB_VemoControlMatUI::draw_reg_mark_dimensions(const CQB_VemoDocument& document,
                                                    const std::array<double, 4>& frame,
                                                    CQB_DrawContext& context) {
    constexpr double u = kPixelsPerInch;
    const double left = frame[0] * u;
    const double top = frame[1] * u;
    const double right = frame[2] * u;
    const double bottom = frame[3] * u;
    const std::wstring width = tarnix::ui::reg_mark_dimension_label(frame[2] - frame[0],
                                                                     document.units);
    const std::wstring height = tarnix::ui::reg_mark_dimension_label(frame[3] - frame[1],
                                                                      document.units);
    const double z = zoom > 0 ? zoom : 1;
    const double font = 12 / z;
    cairo_t* cr = context.cr;
    cairo_save(cr);
    cairo_set_line_width(cr, 1 / z);
    for (const double y : {(frame[1] - 0.5) * u, (frame[3] + 0.5) * u}) {
        context.SetColor(kDimensionLineGrey);
        dimension_line(cr, left, y, right, y, true);
        const bool above = y < top;
        context.SetColor(kFrameGrey);
        context.DrawTextLayout(width.c_str(), left, above ? y - 30 : y + 10, right,
                               above ? y - 10 : y + 30, font, CQB_DrawContext::kTextCentred);
    }
    for (const double x : {(frame[0] - 0.5) * u, (frame[2] + 0.5) * u}) {
        context.SetColor(kDimensionLineGrey);
        dimension_line(cr, x, top, x, bottom, false);
        // Written upwards, centred 20 units outside the line.
        const double at = x < left ? x - 20 : x + 20;
        const double half = (bottom - top) / 2;
        cairo_save(cr);
        cairo_translate(cr, at, top + half);
        cairo_rotate(cr, -std::numbers::pi / 2);
        context.SetColor(kFrameGrey);
        context.DrawTextLayout(height.c_str(), -half, -10, half, 10, font,
                               CQB_DrawContext::kTextCentred);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void CQB_VemoControlMatUI::DrawRulerMarkers(bool present) {
    if (!rulersVisible || !screenBuffer.cr) {
        return;
    }
    int cx = 0;
    int cy = 0;
    GetCursorPoint(&cx, &cy);
    topRulerLayer.DrawSurfaceRect(0, 0, 0, 0, topRulerLayer.Width(), topRulerLayer.Height(),
                                  screenBuffer);
    leftRulerLayer.DrawSurfaceRect(0, 0, 0, 0, leftRulerLayer.Width(), leftRulerLayer.Height(),
                                   screenBuffer);
    cairo_t* cr = screenBuffer.cr;
    cairo_save(cr);
    const CQB_VemoPage* page = current_page();
    if (drag.dragMode >= kDragHandleTopLeft && drag.dragMode <= kDragHandleBottomLeft && page &&
        !page->selection.objects.empty()) {
        CQB_Rect extent{0, 0, 0, 0};
        if (GetSelectionRectInClient(&extent)) {
            screenBuffer.SetColorAlpha(kFrameGrey, 0.5);
            cairo_rectangle(cr, extent.left, 0, extent.right - extent.left, rulerSize);
            cairo_fill(cr);
            cairo_rectangle(cr, 0, extent.top, rulerSize, extent.bottom - extent.top);
            cairo_fill(cr);
        }
    }
    begin_dashed(screenBuffer, kRed);
    const double x = std::max<double>(rulerSize, cx + cursorOffset.x) + 0.5;
    const double y = std::max<double>(rulerSize, cy + cursorOffset.y) + 0.5;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, rulerSize);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, rulerSize, y);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_surface_flush(screenBuffer.surface);
    if (present) {
        PresentRulers();
    }
}
