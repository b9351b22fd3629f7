#include "ui/dialogs/trace_preview_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/draw/image.h"

namespace tarnix::ui {

double TracePreviewView::FitZoom() const {
    if (!HasImage()) {
        return 1.0 - kFitRoom;
    }
    const double fit_x = static_cast<double>(window_width) / (image_width + 2 * kMargin);
    const double fit_y = static_cast<double>(window_height) / (image_height + 2 * kMargin);
    return std::min(fit_x, fit_y) - kFitRoom;
}

void TracePreviewView::ContentSize(int* width, int* height) const {
    *width = static_cast<int>((image_width + 2 * kMargin) * zoom);
    *height = static_cast<int>((image_height + 2 * kMargin) * zoom);
}

namespace {

double origin(int window, int image, double zoom, int scroll) {
    const double spare = window - (image * zoom + 2 * TracePreviewView::kMargin);
    // Centred while it fits: the margins are part of what is centred.
    return (spare < 1 ? TracePreviewView::kMargin : spare / 2 + TracePreviewView::kMargin) - scroll;
}

}  // namespace

double TracePreviewView::OriginX() const {
    return origin(window_width, image_width, zoom, scroll_x);
}

double TracePreviewView::OriginY() const {
    return origin(window_height, image_height, zoom, scroll_y);
}

int TracePreviewView::PixelX(int window_x) const {
    return static_cast<int>(std::floor((window_x - OriginX()) / zoom));
}

int TracePreviewView::PixelY(int window_y) const {
    return static_cast<int>(std::floor((window_y - OriginY()) / zoom));
}

int TracePreviewView::PaintPixelX(int window_x) const {
    return static_cast<int>(std::floor((window_x - OriginX()) / zoom + 0.5));
}

int TracePreviewView::PaintPixelY(int window_y) const {
    return static_cast<int>(std::floor((window_y - OriginY()) / zoom + 0.5));
}

bool TracePreviewView::Zoom(int kind, double step) {
    const double old = zoom;
    if (kind == 3) {
        zoom += step;
    } else if (kind == 4) {
        zoom = std::max(kMinZoom, zoom - step);
    } else if (kind == 2) {
        zoom = FitZoom();
        scroll_x = scroll_y = 0;
        return true;
    } else {
        return false;
    }
    scroll_x = static_cast<int>(scroll_x * zoom / old);
    scroll_y = static_cast<int>(scroll_y * zoom / old);
    return true;
}

std::vector<std::uint32_t> MakeTraceOverlay(const CQB_Image& prepared, std::uint32_t ink) {
    const int bytes = prepared.bits_per_pixel / 8;
    const std::uint64_t count = std::uint64_t{prepared.width} * prepared.height;
    if (!prepared.pixels || bytes < 1 || count == 0 || count * bytes > prepared.byte_size) {
        return {};
    }
    std::vector<std::uint32_t> overlay(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* p = prepared.pixels.get() + i * bytes;
        if (bytes >= 3) {
            // Reduced colours are traced as they are.
            overlay[i] =
                0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        } else {
            // What the tracer reads as ink, painted corrections included.
            overlay[i] = p[0] < 128 ? ink : kTraceOverlayPaper;
        }
    }
    return overlay;
}

void PaintMaskStamp(const TraceMaskTarget& target, int x, int y, int size, bool background) {
    if (size < 1 || !target.prepared || !target.overlay) {
        return;
    }
    const int left = std::max(0, x - size / 2);
    const int top = std::max(0, y - size / 2);
    const int right = std::min(target.width, x - size / 2 + size);
    const int bottom = std::min(target.height, y - size / 2 + size);
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            const std::size_t at = static_cast<std::size_t>(row) * target.width + column;
            target.prepared[at] = background ? kTraceMaskPaper : kTraceMaskInk;
            target.overlay[at] = background ? kTraceOverlayPaper : kTraceOverlayInk;
        }
    }
}

void PaintMaskLine(const TraceMaskTarget& target, int x0, int y0, int x1, int y1, int size,
                   bool background) {
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const bool steep = dy > dx;
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int run = x1 - x0;
    const int rise = std::abs(y1 - y0);
    const int y_step = y0 < y1 ? 1 : -1;
    int error = run / 2;
    int y = y0;
    for (int x = x0; x <= x1; ++x) {
        if (steep) {
            PaintMaskStamp(target, y, x, size, background);
        } else {
            PaintMaskStamp(target, x, y, size, background);
        }
        error -= rise;
        if (error < 0) {
            y += y_step;
            error += run;
        }
    }
}

void TracePreviewEditor::HandleCentre(int state, int* x, int* y) const {
    const int middle_x = static_cast<int>(crop.left + (crop.right - crop.left) / 2.0);
    const int middle_y = static_cast<int>(crop.top + (crop.bottom - crop.top) / 2.0);
    switch (state) {
        case 3:
            *x = crop.left;
            *y = crop.top;
            break;
        case 4:
            *x = middle_x;
            *y = crop.top;
            break;
        case 5:
            *x = crop.right;
            *y = crop.top;
            break;
        case 6:
            *x = crop.right;
            *y = middle_y;
            break;
        case 7:
            *x = crop.right;
            *y = crop.bottom;
            break;
        case 8:
            *x = middle_x;
            *y = crop.bottom;
            break;
        case 9:
            *x = crop.left;
            *y = crop.bottom;
            break;
        default:
            *x = crop.left;
            *y = middle_y;
            break;
    }
}

int TracePreviewEditor::Down(int x, int y, const TraceMaskTarget& mask) {
    press_x_ = x;
    press_y_ = y;
    if (tool == kPick) {
        tool = kNoTool;
        pick_x_ = view.PixelX(x);
        pick_y_ = view.PixelY(y);
        return view.Inside(pick_x_, pick_y_) ? kPicked : kPickEnded;
    }
    if (tool == kPaint) {
        if (!mask.prepared || !mask.overlay) {
            return kNothing;
        }
        state_ = kPainting;
        last_x_ = view.PaintPixelX(x);
        last_y_ = view.PaintPixelY(y);
        PaintMaskStamp(mask, last_x_, last_y_, brush_size, paint_background);
        return kRedraw | kCapture;
    }
    if (crop_mode) {
        const int px = view.PixelX(x);
        const int py = view.PixelY(y);
        const double tolerance = kHandleSize / 2.0 / view.zoom;
        for (int handle = kHandleTopLeft; handle <= kHandleLeftMiddle; ++handle) {
            int hx = 0;
            int hy = 0;
            HandleCentre(handle, &hx, &hy);
            if (std::abs(px - hx) <= tolerance && std::abs(py - hy) <= tolerance) {
                state_ = handle;
                grab_dx_ = px - hx;
                grab_dy_ = py - hy;
                handle_started_ = false;
                return kRedraw | kCapture;
            }
        }
        if (px > crop.left && px < crop.right && py > crop.top && py < crop.bottom) {
            state_ = kMovingCrop;
            last_x_ = px;
            last_y_ = py;
            return kCapture;
        }
    }
    state_ = kPressed;
    return kCapture;
}

int TracePreviewEditor::Move(int x, int y, const TraceMaskTarget& mask) {
    if (tool == kPick) {
        pick_x_ = view.PixelX(x);
        pick_y_ = view.PixelY(y);
        return view.Inside(pick_x_, pick_y_) ? kHover : kNothing;
    }
    if (tool == kPaint) {
        const int px = view.PaintPixelX(x);
        const int py = view.PaintPixelY(y);
        if (state_ == kPainting) {
            PaintMaskLine(mask, last_x_, last_y_, px, py, brush_size, paint_background);
            last_x_ = px;
            last_y_ = py;
        }
        brush_ = {px - brush_size / 2, py - brush_size / 2, px + brush_size / 2,
                  py + brush_size / 2};
        return kRedraw;
    }
    if (state_ >= kHandleTopLeft && state_ <= kHandleLeftMiddle) {
        if (!handle_started_ && std::abs(x - press_x_) < kHandleDragStart &&
            std::abs(y - press_y_) < kHandleDragStart) {
            return kNothing;
        }
        handle_started_ = true;
        move_handle(state_, view.PixelX(x) - grab_dx_, view.PixelY(y) - grab_dy_);
        return kRedraw;
    }
    if (state_ == kMovingCrop) {
        move_crop(view.PixelX(x), view.PixelY(y));
        return kRedraw;
    }
    if (state_ == kPressed &&
        (std::abs(x - press_x_) > kPressSlop || std::abs(y - press_y_) > kPressSlop)) {
        state_ = kScrolling;
    }
    return kNothing;
}

int TracePreviewEditor::Up() {
    const bool handle = state_ >= kHandleTopLeft && state_ <= kHandleLeftMiddle;
    state_ = kIdle;
    if (!handle) {
        return kNothing;
    }
    if (crop.left > crop.right) {
        std::swap(crop.left, crop.right);
    }
    if (crop.top > crop.bottom) {
        std::swap(crop.top, crop.bottom);
    }
    return kRedraw;
}

void TracePreviewEditor::move_handle(int state, int x, int y) {
    x = std::clamp(x, 0, view.image_width);
    y = std::clamp(y, 0, view.image_height);
    const bool left = state == 3 || state == 9 || state == 10;
    const bool right = state == 5 || state == 6 || state == 7;
    const bool top = state == 3 || state == 4 || state == 5;
    const bool bottom = state == 7 || state == 8 || state == 9;
    if (left)
        crop.left = x;
    if (right)
        crop.right = x;
    if (top)
        crop.top = y;
    if (bottom)
        crop.bottom = y;
}

void TracePreviewEditor::move_crop(int x, int y) {
    const int width = crop.right - crop.left;
    const int height = crop.bottom - crop.top;
    const int left = std::clamp(crop.left + x - last_x_, 0, std::max(0, view.image_width - width));
    const int top = std::clamp(crop.top + y - last_y_, 0, std::max(0, view.image_height - height));
    crop = {left, top, left + width, top + height};
    last_x_ = x;
    last_y_ = y;
}

int TracePaletteLayout::IndexAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= Columns() * kCell) {
        return -1;
    }
    const int index = Columns() * (scroll_row + y / kCell) + x / kCell;
    return index < colour_count ? index : -1;
}

}  // namespace tarnix::ui
