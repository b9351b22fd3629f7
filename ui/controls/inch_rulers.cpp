// The sheet previews' inch rulers.
#include "ui/controls/inch_rulers.h"

#include <cairo.h>

#include <cwchar>

#include "core/draw/draw_context.h"
#include "core/draw/font.h"

using namespace ::win;

namespace tarnix::ui {

void draw_inch_rulers(CQB_DrawContext& dc, const CQB_Font& font, const RECT& client,
                      const InchRulers& rulers, std::vector<int>* top, std::vector<int>* left) {
    cairo_t* cr = dc.cr;
    top->clear();
    left->clear();
    if (!cr) {
        return;
    }
    constexpr COLORREF kBandColor = RGB(221, 221, 221);
    const int r = InchRulers::kBand;
    const double f = rulers.pixels_per_inch;
    wchar_t label[16];

    dc.FillRect(RECT{client.left, client.top, client.right, client.top + r}, kBandColor);
    dc.SelectFont(font);
    dc.SetColor(kBlack);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i <= rulers.across; ++i) {
        const double t = rulers.origin_x + i * f;
        cairo_move_to(cr, t + 0.5, r);
        cairo_line_to(cr, t + 0.5, r - 4);
        std::swprintf(label, 16, L"%d", i);
        dc.DrawText(label, RECT{static_cast<int>(t - f / 2), 0, static_cast<int>(t + f / 2), 10},
                    1);
        top->push_back(i);
    }
    cairo_stroke(cr);

    dc.FillRect(RECT{client.left, client.top, client.left + r, client.bottom}, kBandColor);
    dc.SetColor(kBlack);
    cairo_set_line_width(cr, 1);
    for (int j = 0; j <= rulers.down; ++j) {
        const double g = rulers.origin_y + j * f;
        std::swprintf(label, 16, L"%d", j);
        dc.DrawText(label, RECT{0, static_cast<int>(g) - 4, 10, static_cast<int>(g) + 4}, 2);
        cairo_move_to(cr, r, g + 0.5);
        cairo_line_to(cr, r - 4, g + 0.5);
        left->push_back(j);
    }
    cairo_stroke(cr);

    dc.FillRect(RECT{0, 0, r, r}, kBandColor);
    dc.StrokeRect(RECT{client.left, client.top, client.right, client.top + r}, kBlack);
    dc.StrokeRect(RECT{client.left, client.top, client.left + r, client.bottom}, kBlack);
}

}  // namespace tarnix::ui
