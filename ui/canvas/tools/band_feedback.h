// The rubber band the selection and node tools draw while a band drag runs.
#pragma once

#include <cstdint>

#include "platform/win/win_defs.h"

class CQB_DrawContext;
class CQB_VemoControlMatUI;
class CQB_VemoObject;
typedef struct _cairo cairo_t;

namespace tarnix::ui {

// The client box of the rectangle between two corners in inches, ordered, whole pixels outward.
::win::RECT client_box(const CQB_VemoControlMatUI& canvas, double x0, double y0, double x1,
                       double y1);

// The client box of the drag from its start to its current point.
::win::RECT drag_client_box(const CQB_VemoControlMatUI& canvas);

// The drag's band in client pixels, ordered and grown by 2 pixels.
::win::RECT band_client_rect(const CQB_VemoControlMatUI& canvas);

// One pointer position (inches) of a band: it becomes the drag's current corner (with
// `space_moves`, Space held moves the whole band), the status bar shows it, the old and new band
// areas are restored from `source`, the band is stroked in blue 2-on-2-off dashes and the union
// is presented.
void step_band(CQB_VemoControlMatUI& canvas, CQB_DrawContext& source, double x, double y,
               bool space_moves);

// The tools' feedback strokes: 2-on-2-off dashes in (r, g, b), blue unless told. `begin` saves the
// context and sets the pen; the caller adds its path, strokes and restores. The line and the band
// (the rectangle with the two corners, on whole pixels) are 1 pixel wide between client points
// and leave the context as it was.
void begin_dashed_feedback(cairo_t* cr, double width, double r = 0, double g = 0, double b = 1);
void stroke_dashed_line(cairo_t* cr, double x0, double y0, double x1, double y1, double r = 0,
                        double g = 0, double b = 1);
void stroke_dashed_band(cairo_t* cr, double x0, double y0, double x1, double y1);

// Hovering: the document layer goes back on screen with `object` (null: none) drawn over it in
// blue with the draw `mode` (a container of very many objects as its frame); it becomes the
// canvas's hover object. The caller draws its frame and presents.
void draw_hover_outline(CQB_VemoControlMatUI& canvas, CQB_VemoObject* object, std::uint32_t mode);

}  // namespace tarnix::ui
