// The canvas geometry: layout of the mat with its margin, border and inset at the zoom, and the
// mapping between client pixels and document inches.
#include "ui/canvas/canvas_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnix::ui {

namespace {

constexpr double kPpi = CanvasView::kPixelsPerInch;

// Pixel values come from sizes and factors read from documents: a result beyond 32 bits is held
// at the limit instead of overflowing the conversion.
std::int32_t to_pixels(double value) {
    constexpr double kLimit = std::numeric_limits<std::int32_t>::max();
    if (!(value > -kLimit)) {
        return value < 0 ? -std::numeric_limits<std::int32_t>::max() : 0;
    }
    return static_cast<std::int32_t>(std::min(value, kLimit));
}

}  // namespace

void CanvasView::set_mat_size(double width, double height, std::uint32_t flags) {
    matWidth = width;
    matHeight = height;
    rulerSize = 20;
    marginX = marginY = 16;
    landscape = (flags & kMatLandscape) ? 1 : 0;
    if (landscape) {
        orientedMatWidth = width;
        orientedMatHeight = height;
    } else {
        orientedMatWidth = height;
        orientedMatHeight = width;
    }
    matBorderX = matBorderY = to_pixels(40 * zoom);
    matInsetX = matInsetY = to_pixels(12 * zoom);
    matPictureValues[0] = 6;
    matPictureValues[1] = to_pixels(10 * zoom);
    // A fraction of 0.05 inch or more counts as a further whole inch.
    layout_content(to_pixels(orientedMatWidth + 0.95), to_pixels(orientedMatHeight + 0.95));
}

void CanvasView::set_material_size(double width, double height, std::uint32_t flags) {
    materialWidth = width;
    materialHeight = height;
    if (flags & kMatExchangeMaterial) {
        orientedMaterialWidth = height;
        orientedMaterialHeight = width;
    } else {
        orientedMaterialWidth = width;
        orientedMaterialHeight = height;
    }
}

void CanvasView::layout_content(int width, int height) {
    contentRect = {0, 0, to_pixels(width * kPpi * zoom + 2.0 * matBorderX + 2.0 * matInsetX),
                   to_pixels(height * kPpi * zoom + 2.0 * matBorderY + 2.0 * matInsetY)};
    matWholeWidth = width;
    matWholeHeight = height;
    pageOriginX = marginX + matBorderX + matInsetX;
    pageOriginY = marginY + matBorderY + matInsetY;
    topRulerRect = {0, 0, clientWidth, rulerSize};
    leftRulerRect = {0, 0, rulerSize, clientHeight};
    matRectInches[0] = 0;
    matRectInches[1] = 0;
    matRectInches[2] = width;
    matRectInches[3] = height;
    content_laid_out();
}

void CanvasView::set_client_size(int width, int height) {
    clientWidth = width;
    clientHeight = height;
    topRulerRect = {0, 0, clientWidth, rulerSize};
    leftRulerRect = {0, 0, rulerSize, clientHeight};
}

int CanvasView::surface_side(int client_side) {
    return std::clamp(client_side, 1, kMaxSurfaceSide);
}

void CanvasView::client_to_document(double px, double py, double* x, double* y) const {
    *x = (scrollX + px - pageOriginX) / zoom / kPpi;
    *y = (scrollY + py - pageOriginY) / zoom / kPpi;
}

void CanvasView::document_to_client(double x, double y, double* px, double* py) const {
    *px = kPpi * x * zoom + pageOriginX - scrollX;
    *py = kPpi * y * zoom + pageOriginY - scrollY;
}

::win::RECT CanvasView::document_rect_to_client(const geometry::Box& inches) const {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    document_to_client(inches.x1, inches.y1, &left, &top);
    document_to_client(inches.x2, inches.y2, &right, &bottom);
    return {to_pixels(left), to_pixels(top), to_pixels(right), to_pixels(bottom)};
}

::win::RECT CanvasView::unit_rect_to_client(const ::win::RECT& units) const {
    return {to_pixels(units.left * zoom + pageOriginX - scrollX),
            to_pixels(units.top * zoom + pageOriginY - scrollY),
            to_pixels(units.right * zoom + pageOriginX - scrollX),
            to_pixels(units.bottom * zoom + pageOriginY - scrollY)};
}

bool CanvasView::is_point_visible(double x, double y) const {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    client_to_document(0, 0, &left, &top);
    client_to_document(clientWidth, clientHeight, &right, &bottom);
    return x >= left && x <= right && y >= top && y <= bottom;
}

void CanvasView::visible_center(double* x, double* y) const {
    const double mat_w = matWholeWidth * kPpi * zoom;
    const double mat_h = matWholeHeight * kPpi * zoom;
    const double px = pageOriginX + mat_w > clientWidth ? clientWidth / 2 : mat_w * 0.5 + pageOriginX;
    const double py =
        pageOriginY + mat_h > clientHeight ? clientHeight / 2 : mat_h * 0.5 + pageOriginY;
    client_to_document(px, py, x, y);
}

void CanvasView::visible_quarter_point(double* x, double* y) const {
    const double mat_w = matWholeWidth * kPpi * zoom;
    const double mat_h = matWholeHeight * kPpi * zoom;
    double px = mat_w > clientWidth ? clientWidth / 4 : mat_w * 0.25 + pageOriginX;
    double py = mat_h > clientHeight ? clientHeight / 4 : mat_h * 0.25 + pageOriginY;
    px = std::max(px, pageOriginX + 0.3 * kPpi * zoom);
    py = std::max(py, pageOriginY + 0.3 * kPpi * zoom);
    client_to_document(px, py, x, y);
}

void CanvasView::content_size(int* width, int* height) const {
    *width = contentRect.right + 2 * marginX - contentRect.left;
    *height = contentRect.bottom + 2 * marginY - contentRect.top;
}

void CanvasView::scroll_limits(int* width, int* height) const {
    content_size(width, height);
    *width = std::max(0, *width - clientWidth);
    *height = std::max(0, *height - clientHeight);
}

void CanvasView::scroll_to_center(double x, double y, int* sx, int* sy) const {
    double scroll_x = matInsetX + matBorderX + marginX + kPpi * x * zoom - clientWidth * 0.5;
    double scroll_y = matInsetY + matBorderY + marginY + kPpi * y * zoom - clientHeight * 0.5;
    if (x == 0) {
        scroll_x = marginX - rulerSize - 10;
    }
    if (y == 0) {
        scroll_y = marginY - rulerSize - 10;
    }
    *sx = std::max(0, to_pixels(scroll_x));
    *sy = std::max(0, to_pixels(scroll_y));
}

bool CanvasView::fit_rect_zoom(const geometry::Box& units, double* fitted) const {
    const double width = std::fabs(units.x2 - units.x1);
    const double height = std::fabs(units.y2 - units.y1);
    if (!(width > 0) || !(height > 0)) {
        return false;
    }
    const double z = std::min(clientWidth / width, clientHeight / height);
    *fitted = std::clamp(z, kMinFitZoom, kMaxFitZoom);
    return true;
}

double CanvasView::fit_zoom(int mode, double media_width, double media_height) const {
    const double available_w = clientWidth - (rulerSize + 10);
    const double available_h = clientHeight - (rulerSize + 10);
    const double zoom_w = available_w / (2.0 * (matInsetX + matBorderX) + kPpi * media_width);
    const double zoom_h = available_h / (2.0 * (matInsetY + matBorderY) + kPpi * media_height);
    return mode > 1 ? zoom_w : std::min(zoom_w, zoom_h);
}

bool CanvasView::near_line(double line, double press) const {
    return std::fabs(kPpi * line * zoom - kPpi * press * zoom) < 2;
}

RulerScale ruler_scale_for(int unit, double zoom) {
    RulerScale scale;
    if (unit == 1 || unit == 2) {
        scale.factor = 2.54;
        scale.number_step = unit == 1 ? 10 : 1;
        scale.ticks = zoom >= 2 ? 10 : 5;
    }
    scale.unit_pixels = zoom * kPpi / scale.factor;
    return scale;
}

}  // namespace tarnix::ui
