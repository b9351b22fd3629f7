// The mat pictures: the cutting mat or vinyl roll of the document's cutter maker with its frame,
// grid, cake circles, label, ticks, numbers, feed and origin marks and the material's share.
#include <algorithm>
#include <cmath>
#include <string>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "core/settings/grid_settings.h"
#include "core/settings/startup_readers.h"
#include "cutting/catalogue/cutter.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "ui/canvas/control_mat.h"

using namespace ::win;

namespace {

constexpr COLORREF kCream = RGB(255, 248, 219);
constexpr COLORREF kNoDocument = RGB(30, 30, 30);
constexpr double kOutlineDash[] = {2, 2};

enum Corner : int { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };

RECT grown(const RECT& r, int dx, int dy) {
    return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

void fill_polygon(CQB_DrawContext& context, COLORREF color, const double (*points)[2], int count,
                  bool outline = false) {
    cairo_t* cr = context.cr;
    context.SetColor(color);
    cairo_new_path(cr);
    cairo_move_to(cr, points[0][0], points[0][1]);
    for (int i = 1; i < count; ++i) {
        cairo_line_to(cr, points[i][0], points[i][1]);
    }
    cairo_close_path(cr);
    if (outline) {
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

COLORREF grey_percent(int percent) {
    const int v = static_cast<int>(std::clamp(percent, 0, 100) * 255 / 100);
    return RGB(v, v, v);
}

const wchar_t* roll_label(int maker) {
    switch (maker) {
        case 1:
            return L"ZORVEL";
        case 2:
            return L"ANAgraph Express";
        case 3:
            return L"APD";
        case 4:
            return L"ArtSign";
        case 5:
            return L"Arthur";
        case 6:
            return L"ASC365";
        case 7:
            return L"Bascocut";
        case 8:
            return L"BDF";
        case 10:
            return L"Blacksail";
        case 11:
            return L"Bridge";
        case 13:
            return L"Calortrans";
        case 14:
            return L"Copam";
        case 15:
            return L"Cotek";
        case 16:
            return L"CutOK";
        case 20:
            return L"Croc-Cut";
        case 21:
            return L"CUYI";
        case 22:
            return L"DGI";
        case 23:
            return L"Dika";
        case 24:
            return L"Dragon";
        case 25:
            return L"EasySign";
        case 27:
            return L"Fenta";
        case 28:
            return L"FlyCut";
        case 29:
            return L"Focusbinding";
        case 31:
            return L"Galaxy";
        case 34:
            return L"Graphtec/VivevROBO";
        case 35:
            return L"DAV";
        case 36:
            return L"DAV Laser";
        case 38:
            return L"DAV RXII";
        case 39:
            return L"DAV RXII-CR";
        case 40:
            return L"Gerber";
        case 41:
            return L"Gercutter";
        case 42:
            return L"Goldcut";
        case 43:
            return L"Gota de Tinta";
        case 44:
            return L"HefeiKaxing";
        case 45:
            return L"Helo";
        case 46:
            return L"HighLight";
        case 47:
            return L"HobbyCut";
        case 48:
            return L"Ioline";
        case 49:
            return L"Janome";
        case 50:
            return L"Jinka";
        case 51:
            return L"KASA";
        case 52:
            return L"Katana";
        case 53:
            return L"KingCut";
        case 54:
            return L"KNK";
        case 56:
            return L"LIYU";
        case 58:
            return L"Marsh";
        case 60:
            return L"MOMO";
        case 61:
            return L"Moriah";
        case 62:
            return L"MUSE";
        case 63:
            return L"Mutoh";
        case 64:
            return L"MyCut";
        case 66:
            return L"OmniSign Plus";
        case 69:
            return L"Creation PCut";
        case 70:
            return L"PixMax";
        case 71:
            return L"Polaris";
        case 72:
            return L"PowerCut";
        case 73:
            return L"PrismCut";
        case 75:
            return L"ProCut Creation";
        case 76:
            return L"Rabbit";
        case 77:
            return L"Ramtin";
        case 78:
            return L"Redsail";
        case 79:
            return L"Refine";
        case 80:
            return L"Rheinstern";
        case 81:
            return L"ROHS";
        case 82:
            return L"Roland";
        case 83:
            return L"Saga";
        case 84:
            return L"Secabo";
        case 85:
            return L"SignKey";
        case 86:
            return L"SignMax";
        case 87:
            return L"SignWarehouse";
        case 97:
            return L"SSK";
        case 98:
            return L"STM Robotics";
        case 99:
            return L"Summa";
        case 100:
            return L"Vizirer";
        case 101:
            return L"UKCutter";
        case 103:
            return L"VEVOR";
        case 105:
            return L"VicSign";
        case 106:
            return L"VinylExpress";
        case 107:
            return L"VinylExpress Panther";
        case 108:
            return L"VinylExpress Rogue";
        case 109:
            return L"Vinyl Systems";
        default:
            return L"";
    }
}

}  // namespace

std::wstring tarnix::ui::silhouette_mat_label(const CQB_VemoCutter* cutter) {
    if (!cutter) {
        return L"Silhouette";
    }
    switch (cutter->GetFamilyCode()) {
        case 102:
            switch (cutter->GetCurrentModelIndex()) {
                case 0:
                    return L"Silhouette SD";
                case 1:
                    return L"Silhouette CAMEO";
                case 2:
                    return L"Silhouette Portrait";
                default:
                    return L"Silhouette";
            }
        case 103:
            return L"Silhouette CAMEO 3";
        case 104:
            return L"Silhouette CAMEO 4";
        case 105:
            return L"Silhouette CAMEO 5";
        case 106:
            return L"Silhouette Curio";
        case 108:
            return L"Silhouette Portrait 2";
        case 109:
            return L"Silhouette Portrait 3";
        case 110:
            return L"Silhouette Portrait 4";
        default:
            return L"";
    }
}

// How a routine marks feed and origin after the frame.
struct CQB_VemoControlMatUI::MatMarks {
    enum Feed { kNoFeed, kTriangle, kBlockArrow, kTwinTriangles, kNarrowTriangle };
    enum Origin { kNoOrigin, kRightTriangle, kCornerMarks };
    Feed feed = kTriangle;
    COLORREF feedColor = 0;
    bool feedOnlyDecorated = false;
    Origin origin = kRightTriangle;
    COLORREF originColor = 0;
    double leg = 0;  // pixels
    int portraitCorner = kBottomLeft;
    int landscapeCorner = kBottomRight;
};

void CQB_VemoControlMatUI::DrawMat(CQB_DrawContext& context) {
    if (!context.cr) {
        return;
    }
    const CQB_VemoDocument* document = current_document();
    if (!document) {
        cairo_save(context.cr);
        cairo_identity_matrix(context.cr);
        context.Clear(kNoDocument);
        cairo_restore(context.cr);
        cairo_surface_flush(context.surface);
        return;
    }
    // The preview shows the mat without grid and circles; the settings keep their values.
    CQB_AppSettings& settings = GetAppSettings();
    const bool grid = settings.show_grid;
    const bool circles = settings.show_mat_cake_circles;
    if (previewMode) {
        settings.show_grid = false;
        settings.show_mat_cake_circles = false;
    }
    const int maker = document->cutter_value;
    switch (maker) {
        case 9:
            DrawMatBlackCat(context);
            break;
        case 12:
            DrawMatBrother(context);
            break;
        case 18:
            DrawMatCricut(context);
            break;
        case 19:
            DrawMatVivevRobo(context);
            break;
        case 26:
            DrawMatEVivev(context);
            break;
        case 30:
            DrawMatFoison(context);
            break;
        case 32:
            DrawMatGazelle(context);
            break;
        case 33:
            DrawMatRoll(cutterName, context);
            break;
        case 37:
            DrawMatIVivev(context);
            break;
        case 55:
            DrawMatKoala(context);
            break;
        case 57:
            DrawMatLoklik(context);
            break;
        case 65:
            DrawMatMyDigiDi(context);
            break;
        case 67:
            DrawMatPazzles(L"Pazzles", context);
            break;
        case 68:
            DrawMatPazzles(L"Pazzles Vue", context);
            break;
        case 74:
            DrawMatRoll(L"", context);
            break;
        case 88:
        case 89:
        case 90:
        case 91:
        case 92:
            DrawMatSilhouette(context);
            break;
        case 93:
            DrawMatEclips(1, context);
            break;
        case 94:
            DrawMatEclips(2, context);
            break;
        case 95:
            DrawMatSilverBullet(context);
            break;
        case 96:
            DrawMatSkyCut(L"SkyCut", context);
            break;
        case 102:
            DrawMatUSC(context);
            break;
        case 104:
            DrawMatVevor(context);
            break;
        default:
            if (maker >= 1 && maker <= 109 && maker != 17 && maker != 59) {
                DrawMatRoll(roll_label(maker), context);
            } else {
                DrawMatDefault(context);
            }
            break;
    }
    settings.show_grid = grid;
    settings.show_mat_cake_circles = circles;
    if (!previewMode && settings.doc_show_print_margins) {
        cairo_save(context.cr);
        ApplyViewTransform(context);
        DrawPrintMargin(context);
        cairo_restore(context.cr);
    }
    cairo_surface_flush(context.surface);
}

void CQB_VemoControlMatUI::DrawMatFrame(CQB_VemoMatStyle& style, CQB_DrawContext& context) {
    cairo_t* cr = context.cr;
    const double s = kPixelsPerInch * zoom;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    context.Clear(style.background);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, -scrollX, -scrollY);
    const int bx = matBorderX;
    const int by = matBorderY;
    const int ix = matInsetX;
    const int iy = matInsetY;
    RECT& body = style.body;
    body.left = contentRect.left + marginX;
    body.top = contentRect.top + marginY;
    body.right =
        marginX + static_cast<int>(s * orientedMatWidth + contentRect.left + 2 * bx + 2 * ix);
    body.bottom =
        marginY + static_cast<int>(s * orientedMatHeight + contentRect.top + 2 * by + 2 * iy);
    if (style.decorated) {
        context.FillRoundRect(grown(body, 1, 1), 10, kBlack);
        context.FillRoundRect(body, 10, style.bodyColor);
    }
    if (GetAppSettings().use_mat_bg_color) {
        if (CQB_VemoPage* page = current_page()) {
            style.areaColor = page->color.ToColorRef();
        }
    }
    const RECT inner{body.left + bx + ix, body.top + by + iy, body.right - bx - ix,
                     body.bottom - by - iy};
    if (!style.rounded) {
        context.FillRect(inner, style.areaColor);
    }
    style.horizontalBand = {body.left + bx, body.top + by + iy, body.right - bx,
                            body.bottom - by - iy};
    style.verticalBand = {body.left + bx + ix, body.top + by, body.right - bx - ix,
                          body.bottom - by};
    if (style.rounded) {
        context.FillRoundRect(style.horizontalBand, 8, style.areaColor);
        context.FillRoundRect(style.verticalBand, 8, style.areaColor);
    }
    if (style.decorated) {
        DrawMatName(style.label, grown(body, 1, 1), style.labelColor, context);
    }
    style.cuttingArea = {style.verticalBand.left, style.horizontalBand.top,
                         style.verticalBand.right, style.horizontalBand.bottom};
    DrawGrid(style.cuttingArea, style.gridMinor, style.gridMajor, context);
    DrawCakeCircles(style.cuttingArea, style.gridMinor, style.gridMajor, context);
    draw_cut_area_outline(style.cuttingArea, style.gridMajor, context);
    if (style.decorated) {
        DrawMatTicks(style.horizontalBand, style.verticalBand, style.tickColor, context);
        DrawMatNumbers(style.horizontalBand, style.verticalBand, style.numberColor, context);
    }
}

void CQB_VemoControlMatUI::draw_cut_area_outline(const RECT& area, COLORREF color,
                                                 CQB_DrawContext& context) {
    const CQB_VemoDocument* document = current_document();
    if (!document) {
        return;
    }
    const double s = kPixelsPerInch * zoom;
    double x0 = document->cut_left, x1 = document->cut_right;
    double y0 = document->cut_top, y1 = document->cut_bottom;
    if (!landscape) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    const auto whole = [](double v) {
        return std::isfinite(v) ? std::floor(std::clamp(v, -1e7, 1e7)) : 0.0;
    };
    const double left = whole(area.left + x0 * s);
    const double top = whole(area.top + y0 * s);
    const double right = whole(area.left + x1 * s);
    const double bottom = whole(area.top + y1 * s);
    cairo_t* cr = context.cr;
    cairo_save(cr);
    context.SetColor(color);
    cairo_set_line_width(cr, 1);
    cairo_set_dash(cr, kOutlineDash, 2, 0);
    cairo_rectangle(cr, left + 0.5, top + 0.5, right - left, bottom - top);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CQB_VemoControlMatUI::DrawGrid(const RECT& rect, COLORREF minor, COLORREF major,
                                    CQB_DrawContext& context) {
    const CQB_AppSettings& settings = GetAppSettings();
    if (!settings.show_grid) {
        return;
    }
    cairo_t* cr = context.cr;
    const double s = kPixelsPerInch * zoom;
    const double major_step = tarnix::core::GridSpacing(settings) * s;
    const int n = tarnix::core::GridSubdivisions(settings);
    const double minor_step = major_step / n;
    const double x_end = rect.left + s * orientedMatWidth;
    const double y_end = rect.top + s * orientedMatHeight;
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    // A step below one pixel cannot be seen; skipping it keeps the line count to the mat's pixels.
    if (n > 1 && minor_step >= 1) {
        context.SetColor(minor);
        for (long long k = 0;; ++k) {
            const double x = rect.left + k * minor_step;
            if (!(x < x_end)) {
                break;
            }
            if (k % n != 0) {
                line(cr, std::floor(x) + 0.5, rect.top, std::floor(x) + 0.5, rect.bottom);
            }
        }
        for (long long k = 0;; ++k) {
            const double y = rect.top + k * minor_step;
            if (!(y < y_end)) {
                break;
            }
            if (k % n != 0) {
                line(cr, rect.left, std::floor(y) + 0.5, rect.right, std::floor(y) + 0.5);
            }
        }
        cairo_stroke(cr);
    }
    context.SetColor(major);
    if (major_step >= 1) {
        const long long columns = static_cast<long long>((rect.right - rect.left) / major_step);
        for (long long k = 1; k <= columns; ++k) {
            const double x = std::floor(rect.left + k * major_step) + 0.5;
            line(cr, x, rect.top, x, rect.bottom);
        }
        const long long rows = static_cast<long long>((rect.bottom - rect.top) / major_step);
        for (long long k = 1; k <= rows; ++k) {
            const double y = std::floor(rect.top + k * major_step) + 0.5;
            line(cr, rect.left, y, rect.right, y);
        }
    }
    line(cr, rect.left + 0.5, rect.top, rect.left + 0.5, rect.bottom);
    line(cr, rect.right + 0.5, rect.top, rect.right + 0.5, rect.bottom);
    line(cr, rect.left, rect.top + 0.5, rect.right, rect.top + 0.5);
    line(cr, rect.left, rect.bottom + 0.5, rect.right, rect.bottom + 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CQB_VemoControlMatUI::DrawCakeCircles(const RECT& rect, COLORREF minor, COLORREF major,
                                           CQB_DrawContext& context) {
    if (!GetAppSettings().show_mat_cake_circles) {
        return;
    }
    cairo_t* cr = context.cr;
    const double r = kPixelsPerInch * zoom;
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.top + rect.bottom) / 2.0;
    const int n = std::min(matWholeWidth, matWholeHeight) / 2 - 1;
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    context.SetColor(major);
    for (int k = 1; k <= n + 1; ++k) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, k * r, 0, 2 * M_PI);
    }
    cairo_stroke(cr);
    context.SetColorAlpha(minor, 0.7);
    for (int k = 1; k <= n; ++k) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, (k + 0.5) * r, 0, 2 * M_PI);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CQB_VemoControlMatUI::DrawMatName(const std::wstring& text, const RECT& rect, COLORREF color,
                                       CQB_DrawContext& context) {
    if (text.empty()) {
        return;
    }
    const double size = 18 * zoom;
    const double top_base = rect.top + 16 * zoom;
    const double bottom_base = rect.bottom - 4;
    context.SetColor(color);
    for (const double base : {top_base, bottom_base}) {
        context.DrawTextLayout(text.c_str(), rect.left + 4, base, rect.left + 404, base, size,
                               CQB_DrawContext::kTextAtBaseline);
        context.DrawTextLayout(text.c_str(), rect.right - 404, base, rect.right - 4, base, size,
                               CQB_DrawContext::kTextEndAtBaseline);
    }
}

void CQB_VemoControlMatUI::DrawMatTicks(const RECT& horizontalBand, const RECT& verticalBand,
                                        COLORREF color, CQB_DrawContext& context) {
    const CQB_VemoDocument* document = current_document();
    const bool inches = !document || document->units == CQB_VemoDocument::kInches;
    const int subdivisions = inches ? 4 : zoom >= 2 ? 10 : 5;
    const double s = kPixelsPerInch * zoom;
    const double w = s / (inches ? 1.0 : 2.54) / subdivisions;
    if (!(w > 0)) {
        return;
    }
    const double length = matPictureValues[0] * zoom;
    cairo_t* cr = context.cr;
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    context.SetColor(color);
    const double x_end = verticalBand.left + s * orientedMatWidth;
    for (long long k = 1;; ++k) {
        const double x = verticalBand.left + k * w;
        if (!(x < x_end)) {
            break;
        }
        const double at = std::floor(x) + 0.5;
        const double top = verticalBand.top + 1;
        const double bottom = verticalBand.bottom - matInsetY + 2;
        line(cr, at, top, at, top + length);
        line(cr, at, bottom, at, bottom + length);
    }
    const double y_end = horizontalBand.top + s * orientedMatHeight;
    for (long long k = 1;; ++k) {
        const double y = horizontalBand.top + k * w;
        if (!(y < y_end)) {
            break;
        }
        const double at = std::floor(y) + 0.5;
        const double left = horizontalBand.left + 1;
        const double right = horizontalBand.right - matInsetX + 2;
        line(cr, left, at, left + length, at);
        line(cr, right, at, right + length, at);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CQB_VemoControlMatUI::DrawMatNumbers(const RECT& horizontalBand, const RECT& verticalBand,
                                          COLORREF color, CQB_DrawContext& context) {
    const CQB_VemoDocument* document = current_document();
    const int unit = document ? document->units : CQB_VemoDocument::kInches;
    const double f = unit == CQB_VemoDocument::kInches ? 1.0 : 2.54;
    const int step = unit == CQB_VemoDocument::kMillimetres ? 10 : 1;
    const double s = kPixelsPerInch * zoom;
    const double t = s / f;
    const double size = matPictureValues[1];
    if (!(t > 0) || !(size > 0)) {
        return;
    }
    context.SetColor(color);
    const double x_end = verticalBand.left + s * orientedMatWidth - t / 2;
    for (long long k = 0;; ++k) {
        const double x = verticalBand.left + t / 2 + k * t;
        if (!(x < x_end)) {
            break;
        }
        const std::wstring text = std::to_wstring((k + 1) * step);
        context.DrawTextLayout(text.c_str(), x, verticalBand.top - matInsetY, x + t,
                               verticalBand.top - 2 * zoom, size, CQB_DrawContext::kTextCentred);
        const double bottom = verticalBand.bottom - 26 * zoom;
        context.DrawTextLayout(text.c_str(), x, bottom, x + t, bottom + matBorderY - 3, size,
                               CQB_DrawContext::kTextCentred);
    }
    const double y_end = horizontalBand.top + s * orientedMatHeight;
    for (long long k = 1;; ++k) {
        const double y = horizontalBand.top + k * t - size / 2;
        if (!(y < y_end)) {
            break;
        }
        const std::wstring text = std::to_wstring(k * step);
        context.DrawTextLayout(text.c_str(), horizontalBand.left - zoom - 2 * size, y,
                               horizontalBand.left - zoom, y + size, size,
                               CQB_DrawContext::kTextCentred);
        context.DrawTextLayout(text.c_str(), horizontalBand.right + 1, y,
                               horizontalBand.right + 2 * size + 1, y + size, size,
                               CQB_DrawContext::kTextCentred);
    }
}

void CQB_VemoControlMatUI::DrawMaterialArea(const RECT& rect, CQB_DrawContext& context) {
    cairo_t* cr = context.cr;
    const double s = kPixelsPerInch * zoom;
    const bool portrait = !landscape;
    // The drawn mat and the material in drawn axes: portrait shows the height across.
    const double mat_x = (portrait ? matHeight : matWidth) * s;
    const double mat_y = (portrait ? matWidth : matHeight) * s;
    const double material_x = (portrait ? materialHeight : materialWidth) * s;
    const double material_y = (portrait ? materialWidth : materialHeight) * s;
    if (!std::isfinite(mat_x + mat_y + material_x + material_y)) {
        return;
    }
    const double left = rect.left;
    // Portrait material lies from the top, landscape material up from the bottom.
    const double mat_top = portrait ? rect.top : rect.bottom - mat_y;
    const double material_top = portrait ? rect.top : rect.bottom - material_y;
    cairo_save(cr);
    context.SetColorAlpha(RGB(102, 102, 102), 0.5);
    if (mat_x > material_x) {
        cairo_rectangle(cr, left + material_x, mat_top, mat_x - material_x, mat_y);
    }
    if (mat_y > material_y) {
        const double width = std::min(mat_x, material_x);
        const double y = portrait ? material_top + material_y : mat_top;
        cairo_rectangle(cr, left, y, width, mat_y - material_y);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    const auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1e7, 1e7)); };
    context.StrokeRect({whole(left), whole(material_top), whole(left + material_x),
                        whole(material_top + material_y)},
                       kBlack);
}

void CQB_VemoControlMatUI::finish_mat_picture(const RECT& area, CQB_DrawContext& context) {
    DrawMaterialArea(area, context);
    cairo_restore(context.cr);
    DrawPageBackdrops(context);
    DrawRulers();
}

void CQB_VemoControlMatUI::draw_mat_marks(const CQB_VemoMatStyle& style, const MatMarks& marks,
                                          CQB_DrawContext& context) {
    const CQB_VemoDocument* document = current_document();
    const bool portrait = document && document->orientation == CQB_VemoDocument::kVertical;
    const RECT& body = style.body;
    const double z = zoom;
    const double b = matBorderX;
    const double cx = (body.left + body.right) / 2.0;
    const double cy = (body.top + body.bottom) / 2.0;
    const COLORREF feed = marks.feedColor;
    if (marks.feed != MatMarks::kNoFeed && (!marks.feedOnlyDecorated || style.decorated)) {
        if (marks.feed == MatMarks::kTriangle || marks.feed == MatMarks::kNarrowTriangle) {
            const double half = marks.feed == MatMarks::kNarrowTriangle ? 18 : 48 * z;
            if (portrait) {
                const double y = body.top + b / 2 + 4 * z;
                const double p[3][2] = {{cx - half, y}, {cx + half, y}, {cx, y - 16 * z}};
                fill_polygon(context, feed, p, 3);
            } else {
                const double x = body.left + b / 2 + 8 * z;
                const double p[3][2] = {{x, cy - half}, {x, cy + half}, {x - 16 * z, cy}};
                fill_polygon(context, feed, p, 3);
            }
        } else if (marks.feed == MatMarks::kBlockArrow) {
            if (portrait) {
                const double ax = cx - 30 * z + b, ay = body.top + 4;
                const double p[7][2] = {{ax, ay},
                                        {ax + 30 * z, ay + 8 * z},
                                        {ax + 15 * z, ay + 8 * z},
                                        {ax + 15 * z, ay + 16 * z},
                                        {ax - 15 * z, ay + 16 * z},
                                        {ax - 15 * z, ay + 8 * z},
                                        {ax - 30 * z, ay + 8 * z}};
                fill_polygon(context, feed, p, 7);
            } else {
                const double ax = body.left + 6, ay = cy + 30 * z - b;
                const double p[7][2] = {{ax, ay},
                                        {ax + 8 * z, ay + 30 * z},
                                        {ax + 8 * z, ay + 15 * z},
                                        {ax + 16 * z, ay + 15 * z},
                                        {ax + 16 * z, ay - 15 * z},
                                        {ax + 8 * z, ay - 15 * z},
                                        {ax + 8 * z, ay - 30 * z}};
                fill_polygon(context, feed, p, 7);
            }
        } else if (marks.feed == MatMarks::kTwinTriangles) {
            for (const double third : {1.0 / 3, 2.0 / 3}) {
                if (portrait) {
                    const double x = body.left + third * (body.right - body.left);
                    const double y = body.top + b / 2 + 4 * z;
                    const double p[3][2] = {{x - 8 * z, y}, {x + 8 * z, y}, {x, y - 16 * z}};
                    fill_polygon(context, feed, p, 3);
                } else {
                    const double y = body.top + third * (body.bottom - body.top);
                    const double x = body.left + b / 2 + 8 * z;
                    const double p[3][2] = {{x, y - 8 * z}, {x, y + 8 * z}, {x - 16 * z, y}};
                    fill_polygon(context, feed, p, 3);
                }
            }
        }
    }
    const RECT& area = style.cuttingArea;
    if (marks.origin == MatMarks::kRightTriangle) {
        const int corner = portrait ? marks.portraitCorner : marks.landscapeCorner;
        const bool right = corner == kTopRight || corner == kBottomRight;
        const bool bottom = corner == kBottomLeft || corner == kBottomRight;
        const double x = right ? area.right : area.left;
        const double y = bottom ? area.bottom : area.top;
        const double dx = right ? -marks.leg : marks.leg;
        const double dy = bottom ? -marks.leg : marks.leg;
        const double p[3][2] = {{x, y}, {x + dx, y}, {x, y + dy}};
        fill_polygon(context, marks.originColor, p, 3);
    } else if (marks.origin == MatMarks::kCornerMarks) {
        if (portrait) {
            const double x = area.left, y = area.top;
            const double filled[3][2] = {{x, y}, {x - 10, y - 5}, {x - 5, y - 10}};
            fill_polygon(context, marks.originColor, filled, 3);
            const double xr = area.right;
            const double outlined[3][2] = {{xr, y}, {xr + 10, y - 5}, {xr + 5, y - 10}};
            fill_polygon(context, marks.originColor, outlined, 3, true);
        } else {
            const double x = area.left, yb = area.bottom, yt = area.top;
            const double filled[3][2] = {{x, yb}, {x - 10, yb + 5}, {x - 5, yb + 10}};
            fill_polygon(context, marks.originColor, filled, 3);
            const double outlined[3][2] = {{x, yt}, {x - 10, yt - 5}, {x - 5, yt - 10}};
            fill_polygon(context, marks.originColor, outlined, 3, true);
        }
    }
}

void CQB_VemoControlMatUI::draw_styled_mat(CQB_VemoMatStyle& style, const MatMarks& marks,
                                           CQB_DrawContext& context) {
    style.decorated = !previewMode;
    DrawMatFrame(style, context);
    draw_mat_marks(style, marks, context);
    finish_mat_picture(style.cuttingArea, context);
}

namespace {

CQB_VemoMatStyle mat_style(const wchar_t* label, COLORREF body, COLORREF minor, COLORREF major,
                           COLORREF ticks, COLORREF label_color, COLORREF numbers) {
    CQB_VemoMatStyle style;
    style.background = kCream;
    style.areaColor = kWhite;
    style.label = label;
    style.bodyColor = body;
    style.gridMinor = minor;
    style.gridMajor = major;
    style.tickColor = ticks;
    style.labelColor = label_color;
    style.numberColor = numbers;
    return style;
}

constexpr COLORREF kDefaultBody = RGB(195, 218, 234);
constexpr COLORREF kDefaultBlue = RGB(114, 162, 197);
constexpr COLORREF kLightGrey = RGB(230, 230, 230);
constexpr COLORREF kMidGrey = RGB(180, 180, 180);
constexpr COLORREF kPaleGrey = RGB(240, 240, 240);
constexpr COLORREF kPaleMajor = RGB(220, 220, 220);
constexpr COLORREF kDark = RGB(30, 30, 30);
constexpr COLORREF kMaroon = RGB(120, 0, 0);

}  // namespace

namespace {

// The mats drawn as the default one is, with a feed triangle and a right-triangle origin mark.
struct TriangleLook {
    const wchar_t* label;
    COLORREF body, minor, major, ticks, label_color, numbers, feed;
    bool feed_only_decorated;
    COLORREF origin;
    // Leg 48 x zoom x zoom, else `leg` x zoom.
    bool squared_leg;
    double leg;
    int portrait_corner, landscape_corner;
};

enum LookId {
    kLookDefault,
    kLookEVivev,
    kLookKoala,
    kLookFoison,
    kLookMyDigiDi,
    kLookIVivev,
    kLookBrother,
    kLookCricut,
    kLookUsc,
    kLookSilverBullet,
    kLookGazelle,
    kLookBlackCat,
    kLookVevor,
    kLookLoklik
};

constexpr COLORREF kBlue = RGB(122, 193, 248);
constexpr COLORREF kRust = RGB(179, 51, 16);
constexpr COLORREF kGreyBlue = RGB(191, 211, 221);

constexpr TriangleLook kLooks[] = {
    {L"", kDefaultBody, kDefaultBody, kDefaultBlue, kDefaultBody, kDefaultBlue, kDefaultBlue,
     kDefaultBlue, false, kDefaultBlue, true, 48, kBottomLeft, kBottomRight},
    {L"eVivev", kDefaultBody, kDefaultBody, kDefaultBlue, kDefaultBody, kDefaultBlue, kDefaultBlue,
     kDefaultBlue, false, kDefaultBlue, true, 48, kBottomLeft, kBottomRight},
    {L"KOALA", kGreyBlue, kLightGrey, kMidGrey, kLightGrey, kMidGrey, kMidGrey, kMidGrey, false,
     kMidGrey, true, 48, kBottomLeft, kBottomRight},
    {L"Foison", kGreyBlue, kLightGrey, kMidGrey, kLightGrey, kMidGrey, kMidGrey, kMidGrey, false,
     kMidGrey, true, 48, kBottomLeft, kBottomRight},
    {L"MyDigiDi", RGB(240, 240, 240), kLightGrey, kMidGrey, kLightGrey, kMidGrey, kMidGrey,
     kMidGrey, false, kMidGrey, true, 48, kBottomLeft, kBottomRight},
    {L"DAV i-Vivev", kBlue, kLightGrey, kMidGrey, kBlack, kBlack, kBlack, kDark, false, kBlack,
     false, 15, kBottomRight, kTopRight},
    {L"Brother", kBlue, kLightGrey, kMidGrey, kBlack, kBlack, kBlack, kDark, false, kBlack, false,
     15, kBottomRight, kTopRight},
    {L"Cricut", kBlue, kLightGrey, kMidGrey, kBlack, kBlack, kBlack, kDark, false, kBlack, false,
     15, kBottomRight, kTopRight},
    {L"USCutter", RGB(100, 100, 100), kPaleGrey, kPaleMajor, kDark, kDark, kBlack, kDark, false,
     kBlack, false, 15, kBottomRight, kTopRight},
    {L"Silver Bullet", RGB(27, 148, 198), kLightGrey, kMidGrey, kBlack, kBlack, kBlack, kBlack,
     false, kBlack, false, 15, kBottomRight, kTopRight},
    {L"Gazelle", RGB(205, 66, 97), kLightGrey, kMidGrey, kMaroon, kWhite, kMaroon, kWhite, false,
     kMaroon, false, 15, kBottomRight, kTopRight},
    {L"Black Cat", RGB(232, 71, 16), kLightGrey, kMidGrey, kMaroon, kRust, kMaroon, kRust, false,
     kMaroon, false, 15, kBottomRight, kTopRight},
    {L"VEVOR SMART1", RGB(241, 100, 34), kPaleGrey, kPaleMajor, kDark, kDark, kBlack, kDark, true,
     kBlack, false, 15, kTopLeft, kBottomLeft},
    {L"LOKLIK", RGB(110, 206, 231), kPaleGrey, kPaleMajor, kDark, kDark, kBlack, kDark, true,
     kBlack, false, 15, kTopLeft, kBottomLeft},
};

}  // namespace

void CQB_VemoControlMatUI::draw_triangle_mat(int look_id, CQB_DrawContext& context) {
    const TriangleLook& look = kLooks[look_id];
    CQB_VemoMatStyle style = mat_style(look.label, look.body, look.minor, look.major, look.ticks,
                                       look.label_color, look.numbers);
    MatMarks marks{MatMarks::kTriangle,
                   look.feed,
                   look.feed_only_decorated,
                   MatMarks::kRightTriangle,
                   look.origin,
                   look.leg * zoom * (look.squared_leg ? zoom : 1),
                   look.portrait_corner,
                   look.landscape_corner};
    draw_styled_mat(style, marks, context);
}

void CQB_VemoControlMatUI::DrawMatDefault(CQB_DrawContext& context) {
    draw_triangle_mat(kLookDefault, context);
}

void CQB_VemoControlMatUI::DrawMatEVivev(CQB_DrawContext& context) {
    draw_triangle_mat(kLookEVivev, context);
}

void CQB_VemoControlMatUI::DrawMatKoala(CQB_DrawContext& context) {
    draw_triangle_mat(kLookKoala, context);
}

void CQB_VemoControlMatUI::DrawMatFoison(CQB_DrawContext& context) {
    draw_triangle_mat(kLookFoison, context);
}

void CQB_VemoControlMatUI::DrawMatMyDigiDi(CQB_DrawContext& context) {
    draw_triangle_mat(kLookMyDigiDi, context);
}

void CQB_VemoControlMatUI::DrawMatIVivev(CQB_DrawContext& context) {
    draw_triangle_mat(kLookIVivev, context);
}

void CQB_VemoControlMatUI::DrawMatBrother(CQB_DrawContext& context) {
    draw_triangle_mat(kLookBrother, context);
}

void CQB_VemoControlMatUI::DrawMatCricut(CQB_DrawContext& context) {
    draw_triangle_mat(kLookCricut, context);
}

void CQB_VemoControlMatUI::DrawMatUSC(CQB_DrawContext& context) {
    draw_triangle_mat(kLookUsc, context);
}

void CQB_VemoControlMatUI::DrawMatSilverBullet(CQB_DrawContext& context) {
    draw_triangle_mat(kLookSilverBullet, context);
}

void CQB_VemoControlMatUI::DrawMatGazelle(CQB_DrawContext& context) {
    draw_triangle_mat(kLookGazelle, context);
}

void CQB_VemoControlMatUI::DrawMatBlackCat(CQB_DrawContext& context) {
    draw_triangle_mat(kLookBlackCat, context);
}

void CQB_VemoControlMatUI::DrawMatVevor(CQB_DrawContext& context) {
    draw_triangle_mat(kLookVevor, context);
}

void CQB_VemoControlMatUI::DrawMatLoklik(CQB_DrawContext& context) {
    draw_triangle_mat(kLookLoklik, context);
}

void CQB_VemoControlMatUI::DrawMatRoll(const std::wstring& label, CQB_DrawContext& context) {
    const CQB_VemoConfigValues& config = GetVemoConfigValues();
    CQB_VemoMatStyle style =
        mat_style(L"", RGB(100, 100, 100), grey_percent(config.grid_grey_minor),
                  grey_percent(config.grid_grey_major), kDark, kDark, kBlack);
    style.label = label;
    const CQB_VemoDocument* document = current_document();
    const int maker = document ? document->cutter_value : 0;
    int code = kBottomRight;
    if (maker == 36) {
        code = kTopLeft;
    } else if (const CQB_VemoCutter* cutter = GetActiveCutter()) {
        code = cutter->GetOriginCorner();
    }
    // Origin code to the corner of the portrait and of the landscape picture.
    static constexpr int kPortrait[4] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
    static constexpr int kLandscape[4] = {kBottomLeft, kTopLeft, kBottomRight, kTopRight};
    if (code < 0 || code > 3) {
        code = 3;
    }
    MatMarks marks{maker == 35 ? MatMarks::kNoFeed : MatMarks::kTriangle,
                   kDark,
                   true,
                   MatMarks::kRightTriangle,
                   kBlack,
                   15 * zoom,
                   kPortrait[code],
                   kLandscape[code]};
    draw_styled_mat(style, marks, context);
}

void CQB_VemoControlMatUI::DrawMatVivevRobo(CQB_DrawContext& context) {
    CQB_VemoMatStyle style = mat_style(L"VivevROBO", kDefaultBody, kLightGrey, kMidGrey,
                                       RGB(120, 120, 120), kMidGrey, kMidGrey);
    MatMarks marks{MatMarks::kBlockArrow, kMidGrey, false, MatMarks::kCornerMarks, kMidGrey, 0};
    draw_styled_mat(style, marks, context);
}

void CQB_VemoControlMatUI::DrawMatSilhouette(CQB_DrawContext& context) {
    const COLORREF grey = RGB(80, 80, 80);
    CQB_VemoMatStyle style =
        mat_style(L"", RGB(220, 220, 220), kLightGrey, kMidGrey, grey, grey, grey);
    style.label = tarnix::ui::silhouette_mat_label(GetActiveCutter());
    MatMarks marks{MatMarks::kBlockArrow, grey, false, MatMarks::kCornerMarks, grey, 0};
    draw_styled_mat(style, marks, context);
}

void CQB_VemoControlMatUI::DrawMatPazzles(const std::wstring& label, CQB_DrawContext& context) {
    const COLORREF teal = RGB(153, 207, 219);
    CQB_VemoMatStyle style = mat_style(L"", RGB(230, 230, 230), teal, kMidGrey, teal, teal, teal);
    style.label = label;
    MatMarks marks{MatMarks::kTwinTriangles,
                   teal,
                   false,
                   MatMarks::kRightTriangle,
                   teal,
                   12 * zoom,
                   kTopRight,
                   kTopLeft};
    draw_styled_mat(style, marks, context);
}

void CQB_VemoControlMatUI::DrawMatSkyCut(const std::wstring&, CQB_DrawContext& context) {
    CQB_VemoMatStyle style =
        mat_style(L"", RGB(84, 196, 207), kLightGrey, kMidGrey, kWhite, kWhite, kWhite);
    style.background = RGB(234, 234, 234);
    MatMarks marks{MatMarks::kNarrowTriangle, kWhite, false, MatMarks::kNoOrigin, 0, 0};
    draw_styled_mat(style, marks, context);
}

void CQB_VemoControlMatUI::DrawMatEclips(int variant, CQB_DrawContext& context) {
    cairo_t* cr = context.cr;
    const COLORREF blue = RGB(64, 104, 163);
    const bool decorated = !previewMode;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    context.Clear(kCream);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, -scrollX, -scrollY);
    CQB_VemoMatStyle style;
    RECT& body = style.body;
    body = {contentRect.left + marginX, contentRect.top + marginY, contentRect.right + marginX,
            contentRect.bottom + marginY};
    context.FillRoundRect(grown(body, 1, 1), 45, kBlack);
    context.FillRoundRect(body, 45, RGB(158, 187, 231));
    const int bx = matBorderX, by = matBorderY, ix = matInsetX, iy = matInsetY;
    context.FillRect(
        {body.left + bx + ix, body.top + by + iy, body.right - bx - ix, body.bottom - by - iy},
        RGB(242, 245, 241));
    if (decorated) {
        RECT name = grown(body, 1, 1);
        name = grown(name, -15, -4);
        DrawMatName(variant == 2 ? L"Sizzix eclips 2" : L"Sizzix eclips", name, blue, context);
    }
    style.horizontalBand = {body.left + bx, body.top + by + iy, body.right - bx,
                            body.bottom - by - iy};
    style.verticalBand = {body.left + bx + ix, body.top + by, body.right - bx - ix,
                          body.bottom - by};
    style.cuttingArea = {style.verticalBand.left, style.horizontalBand.top,
                         style.verticalBand.right, style.horizontalBand.bottom};
    const COLORREF minor = RGB(225, 225, 225), major = RGB(164, 164, 164);
    DrawGrid(style.cuttingArea, minor, major, context);
    DrawCakeCircles(style.cuttingArea, minor, major, context);
    draw_cut_area_outline(style.cuttingArea, major, context);
    if (decorated) {
        DrawMatTicks(style.horizontalBand, style.verticalBand, blue, context);
        DrawMatNumbers(style.horizontalBand, style.verticalBand, kBlack, context);
    }
    const CQB_VemoDocument* document = current_document();
    const bool portrait = document && document->orientation == CQB_VemoDocument::kVertical;
    const double z = zoom, b = matBorderX;
    if (portrait) {
        const double w = body.right - body.left;
        const double y = body.top + b / 2 + 4 * z;
        for (const double x : {body.left + w / 3 - 40 * z, body.right - w / 3 - 40 * z}) {
            const double p[3][2] = {{x, y}, {x + 96 * z, y}, {x + 48 * z, y - 16 * z}};
            fill_polygon(context, blue, p, 3);
        }
    } else {
        const double h = body.bottom - body.top;
        const double x = body.left + b / 2 + 6 * z;
        for (const double y : {body.top + h / 3 + 40 * z, body.bottom - h / 3 + 40 * z}) {
            const double p[3][2] = {{x, y}, {x, y - 80 * z}, {x - 16 * z, y - 40 * z}};
            fill_polygon(context, blue, p, 3);
        }
    }
    MatMarks marks{MatMarks::kNoFeed, 0,          false, MatMarks::kRightTriangle, blue, 25 * z,
                   kTopLeft,          kBottomLeft};
    draw_mat_marks(style, marks, context);
    finish_mat_picture(style.cuttingArea, context);
}
