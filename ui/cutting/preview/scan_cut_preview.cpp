#include "ui/cutting/preview/scan_cut_preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "core/draw/image.h"
#include "framework/controls/scroll_controls.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;
using tarnix::ui::ScanCutDrag;
using tarnix::ui::ScanCutView;

namespace {

constexpr COLORREF kScanCutBackground = 0x97D5B3;
// Above this many scaled pixels the picture is painted scaled on each render instead of kept.
constexpr double kScanCutCacheLimit = 16.0 * 1024 * 1024;
constexpr double kScanCutZoomMarker = 28;

void scan_cut_register(bool* registered, bool preview) {
    HBRUSH brush = CreateSolidBrush(kScanCutBackground);
    if (preview) {
        tarnix::ui::register_custom_class<CQB_VemoControlScanCutPreview>(brush, registered);
    } else {
        tarnix::ui::register_custom_class<CQB_VemoControlScanCutZoomPreview>(brush, registered);
    }
}

void scan_cut_colour(cairo_t* cr, int red, int green, int blue) {
    cairo_set_source_rgb(cr, red / 255.0, green / 255.0, blue / 255.0);
}

// Mark n's colour: 1 red, 2 green, 3 magenta, 4 blue.
void scan_cut_mark_colour(cairo_t* cr, int n) {
    switch (n) {
        case 1:
            scan_cut_colour(cr, 255, 0, 0);
            break;
        case 2:
            scan_cut_colour(cr, 0, 255, 0);
            break;
        case 3:
            scan_cut_colour(cr, 255, 0, 255);
            break;
        default:
            scan_cut_colour(cr, 0, 0, 255);
            break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Magnifier

CQB_VemoControlScanCutZoomPreview::CQB_VemoControlScanCutZoomPreview(CQB_VemoCutHost* workspace,
                                                                     CQB_VemoScanCutHost* dialog)
    : workspace_(workspace), dialog_(dialog) {
    static bool registered = false;
    scan_cut_register(&registered, false);
}

bool CQB_VemoControlScanCutZoomPreview::OnAttached() {
    attach_window();
    OnSize();
    return true;
}

void CQB_VemoControlScanCutZoomPreview::OnSize() {
    window_size(&client_width_, &client_height_);
    ResizeBackBuffer(client_width_, client_height_);
    Repaint();
}

void CQB_VemoControlScanCutZoomPreview::ResizeBackBuffer(int width, int height) {
    // A new buffer shows the empty sheet until the magnifier draws a picture into it.
    if (buffer_.Fit(width, height) && buffer_.Cairo()) {
        buffer_.Context().Clear(RGB(255, 255, 255));
    }
}

void CQB_VemoControlScanCutZoomPreview::Repaint() {
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

std::optional<LRESULT> CQB_VemoControlScanCutZoomPreview::OnWindowMessage(UINT message, WPARAM,
                                                                          LPARAM) {
    return buffered_answer(message, [this] { OnSize(); });
}

// ---------------------------------------------------------------------------------------------
// Preview

CQB_VemoControlScanCutPreview::CQB_VemoControlScanCutPreview(CQB_VemoCutHost* workspace,
                                                             CQB_VemoScanCutHost* dialog)
    : workspace_(workspace), dialog_(dialog) {
    static bool registered = false;
    scan_cut_register(&registered, true);
}

CQB_VemoControlScanCutPreview::~CQB_VemoControlScanCutPreview() {
    if (scaled_) {
        cairo_surface_destroy(scaled_);
    }
    if (image_) {
        cairo_surface_destroy(image_);
    }
}

bool CQB_VemoControlScanCutPreview::OnAttached() {
    attach_window();
    window_size(&view_.client_width, &view_.client_height);
    render(false);
    return true;
}

void CQB_VemoControlScanCutPreview::GetContentSize(int* width, int* height) const {
    view_.ContentSize(width, height);
}

void CQB_VemoControlScanCutPreview::SetScrollPosition(int x, int y) {
    view_.scroll_x = x;
    view_.scroll_y = y;
    render(true);
    Repaint();
}

void CQB_VemoControlScanCutPreview::UpdateView(bool present) {
    render(true);
    if (present) {
        Repaint();
    }
}

void CQB_VemoControlScanCutPreview::AfterScroll() {
    view_.scroll_x = std::trunc(view_.scroll_x);
    view_.scroll_y = std::trunc(view_.scroll_y);
    set_scroll_ranges();
    render(true);
    Repaint();
}

void CQB_VemoControlScanCutPreview::OnSize() {
    window_size(&view_.client_width, &view_.client_height);
    ResizeBackBuffer(view_.client_width, view_.client_height);
    render(false);
    Repaint();
}

void CQB_VemoControlScanCutPreview::ResizeBackBuffer(int width, int height) {
    buffer_.Fit(width, height);
}

void CQB_VemoControlScanCutPreview::Repaint() {
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlScanCutPreview::SetImage(const CQB_Image* image) {
    if (scaled_) {
        cairo_surface_destroy(scaled_);
        scaled_ = nullptr;
    }
    if (image_) {
        cairo_surface_destroy(image_);
        image_ = nullptr;
    }
    pixels_.clear();
    view_.image_width = view_.image_height = 0;
    drag_.Release();
    const int bytes = image ? image->bits_per_pixel / 8 : 0;
    const std::uint64_t count = image ? std::uint64_t{image->width} * image->height : 0;
    const bool usable = image && image->pixels && (bytes == 1 || bytes == 3 || bytes == 4) &&
                        count > 0 && count * bytes <= image->byte_size &&
                        image->width <= 32767 && image->height <= 32767;
    if (!usable) {
        if (CQB_DrawContext* dc = fitted_context()) {
            dc->Clear(RGB(255, 255, 255));
        }
        Repaint();
        return;
    }
    pixels_.resize(count);
    const std::uint8_t* source = image->pixels.get();
    for (std::uint64_t i = 0; i < count; ++i) {
        if (bytes == 1) {
            std::uint32_t c = 0;
            image->GetPixel(static_cast<int>(i % image->width), static_cast<int>(i / image->width),
                            c);
            pixels_[i] = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
            continue;
        }
        const std::uint8_t* p = source + i * bytes;
        const std::uint32_t a = bytes == 4 ? p[3] : 255;
        pixels_[i] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) |
                     (p[2] * a / 255);
    }
    view_.image_width = static_cast<int>(image->width);
    view_.image_height = static_cast<int>(image->height);
    view_.margin = ScanCutView::kMargin;
    image_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()),
                                                 CAIRO_FORMAT_ARGB32, view_.image_width,
                                                 view_.image_height, view_.image_width * 4);
}

void CQB_VemoControlScanCutPreview::set_scroll_ranges() {
    if (!dialog_) {
        return;
    }
    if (CQB_ControlScrollBar* bar = dialog_->HorizontalScrollBar()) {
        bar->SetRange(view_.ScrollRangeX());
    }
    if (CQB_ControlScrollBar* bar = dialog_->VerticalScrollBar()) {
        bar->SetRange(view_.ScrollRangeY());
    }
}

void CQB_VemoControlScanCutPreview::SetZoom(int kind, double amount) {
    if (!std::isfinite(amount)) {
        return;
    }
    window_size(&view_.client_width, &view_.client_height);
    view_.Zoom(kind, amount);
    set_scroll_ranges();
    render(true);
    Repaint();
}

void CQB_VemoControlScanCutPreview::make_scaled() {
    if (scaled_ && scaled_scale_ == view_.scale) {
        return;
    }
    if (scaled_) {
        cairo_surface_destroy(scaled_);
        scaled_ = nullptr;
    }
    const double w = std::ceil(view_.image_width * view_.scale);
    const double h = std::ceil(view_.image_height * view_.scale);
    if (!image_ || w * h > kScanCutCacheLimit || w < 1 || h < 1) {
        return;
    }
    scaled_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w),
                                         static_cast<int>(h));
    if (cairo_surface_status(scaled_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(scaled_);
        scaled_ = nullptr;
        return;
    }
    cairo_t* cr = cairo_create(scaled_);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, view_.scale, view_.scale);
    cairo_set_source_surface(cr, image_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    scaled_scale_ = view_.scale;
    ++scaled_generation_;
}

void CQB_VemoControlScanCutPreview::render(bool keep_scale) {
    if (!hwnd_) {
        return;
    }
    window_size(&view_.client_width, &view_.client_height);
    if (buffer_.Fit(view_.client_width, view_.client_height) && !keep_scale) {
        view_.scale = std::max(ScanCutView::kMinScale, view_.FitZoom(kFitWhole));
    }
    cairo_t* cr = buffer_.Cairo();
    if (!cr) {
        return;
    }
    CQB_DrawContext& dc = buffer_.Context();
    dc.Clear(RGB(255, 255, 255));
    if (!view_.HasImage() || !image_) {
        return;
    }
    // Whole screen pixels, so the kept scaled picture lands pixel for pixel.
    const double ox = std::round(view_.OriginX());
    const double oy = std::round(view_.OriginY());
    cairo_save(cr);
    make_scaled();
    if (scaled_) {
        cairo_set_source_surface(cr, scaled_, ox, oy);
        cairo_paint(cr);
    } else {
        cairo_rectangle(cr, ox, oy, view_.image_width * view_.scale,
                        view_.image_height * view_.scale);
        cairo_clip(cr);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, view_.scale, view_.scale);
        cairo_set_source_surface(cr, image_, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    draw_overlay(cr, view_.scale, ScanCutView::kMarkerSize);
    cairo_restore(cr);
}

// The corners' outline and squares or the marks' crosses, drawn in image pixels on a context
// translated to the picture's origin; `marker` is the squares' side on screen.
void CQB_VemoControlScanCutPreview::draw_overlay(cairo_t* cr, double scale, double marker) const {
    if (!dialog_) {
        return;
    }
    cairo_scale(cr, scale, scale);
    // Crisp lines, so a colour sampled on a line is the line's own.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1 / scale);
    const int mode = dialog_->PlacementMode();
    auto at = [this, mode](int n) {
        const CQB_Point<double> p = dialog_->Point(mode, n);
        return CQB_Point<double>{p.x + 0.5, p.y + 0.5};
    };
    if (mode == CQB_VemoScanCutHost::kCorners) {
        scan_cut_colour(cr, 0, 255, 0);
        const CQB_Point<double> first = at(ScanCutDrag::kOrder[0]);
        cairo_move_to(cr, first.x, first.y);
        for (int n : ScanCutDrag::kOrder) {
            const CQB_Point<double> p = at(n);
            cairo_line_to(cr, p.x, p.y);
        }
        cairo_close_path(cr);
        cairo_stroke(cr);
        scan_cut_colour(cr, 255, 0, 0);
        const double side = marker / scale;
        for (int n : ScanCutDrag::kOrder) {
            const CQB_Point<double> p = at(n);
            cairo_rectangle(cr, p.x - side / 2, p.y - side / 2, side, side);
            cairo_stroke(cr);
        }
        return;
    }
    const double arm = marker / 2 / scale;
    for (int n : ScanCutDrag::kOrder) {
        const CQB_Point<double> p = at(n);
        scan_cut_mark_colour(cr, n);
        cairo_move_to(cr, p.x - arm, p.y);
        cairo_line_to(cr, p.x + arm, p.y);
        cairo_move_to(cr, p.x, p.y - arm);
        cairo_line_to(cr, p.x, p.y + arm);
        cairo_stroke(cr);
    }
}

void CQB_VemoControlScanCutPreview::DrawMagnifier(CQB_Point<double> centre) {
    CQB_VemoControlScanCutZoomPreview* zoom = dialog_ ? dialog_->ZoomControl() : nullptr;
    if (!zoom) {
        return;
    }
    zoom->ResizeBackBuffer(zoom->ClientWidth(), zoom->ClientHeight());
    cairo_t* cr = zoom->Buffer().Cairo();
    if (!cr) {
        return;
    }
    zoom->Buffer().Context().Clear(RGB(255, 255, 255));
    if (image_) {
        cairo_save(cr);
        // The centre pixel's middle on the magnifier's middle.
        cairo_translate(cr, std::floor(zoom->ClientWidth() / 2.0) - std::floor(centre.x),
                        std::floor(zoom->ClientHeight() / 2.0) - std::floor(centre.y));
        cairo_save(cr);
        cairo_set_source_surface(cr, image_, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        draw_overlay(cr, 1.0, kScanCutZoomMarker);
        cairo_restore(cr);
    }
    zoom->Repaint();
}

bool CQB_VemoControlScanCutPreview::OnMouseDown(int x, int y) {
    if (!dialog_ || !drag_.Press(view_, *dialog_, x, y)) {
        return false;
    }
    DrawMagnifier(drag_.Focus());
    if (hwnd_) {
        ::win::SetCapture(hwnd_);
    }
    return true;
}

bool CQB_VemoControlScanCutPreview::OnMouseMove(int x, int y, bool shift) {
    if (!dialog_ || !drag_.Move(view_, *dialog_, x, y, shift)) {
        return false;
    }
    DrawMagnifier(drag_.Focus());
    render(true);
    Repaint();
    return true;
}

void CQB_VemoControlScanCutPreview::OnMouseUp() {
    if (drag_.Grabbed()) {
        ::win::ReleaseCapture();
    }
    drag_.Release();
}

std::optional<LRESULT> CQB_VemoControlScanCutPreview::OnWindowMessage(UINT message,
                                                                      WPARAM wparam,
                                                                      LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { buffer_.Present(hwnd_); });
            return 0;
        case WM_SIZE:
            OnSize();
            return 0;
        case WM_LBUTTONDOWN:
            OnMouseDown(x, y);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(x, y, (wparam & MK_SHIFT) != 0);
            return 0;
        case WM_LBUTTONUP:
            OnMouseUp();
            return 0;
        default:
            return std::nullopt;
    }
}
