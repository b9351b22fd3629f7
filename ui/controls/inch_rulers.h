// The inch rulers of the sheet previews (nesting, mat template): a band along the top and the
// left of the client area with a tick and a number at each whole inch.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"

class CQB_DrawContext;
class CQB_Font;

namespace tarnix::ui {

struct InchRulers {
    static constexpr int kBand = 16;
    // Client x of inch 0 on the top ruler and client y of inch 0 on the left one.
    double origin_x = 0;
    double origin_y = 0;
    double pixels_per_inch = 96;
    // The last inch numbered on each ruler.
    int across = 0;
    int down = 0;
};

// Draws both bands over `client`, numbers in `font`; `top` and `left` get the numbers drawn.
void draw_inch_rulers(CQB_DrawContext& dc, const CQB_Font& font, const ::win::RECT& client,
                      const InchRulers& rulers, std::vector<int>* top, std::vector<int>* left);

}  // namespace tarnix::ui
