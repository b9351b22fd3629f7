// The mat-template preview: layout, rendering, zooms and its window's answers.
#include "ui/library/mat_preview.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "document/doc/document.h"
#include "document/objects/length_units.h"
#include "document/objects/object.h"
#include "framework/controls/control_class.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/controls/inch_rulers.h"

using namespace ::win;

namespace {

constexpr COLORREF kMatField = RGB(119, 119, 119);
constexpr double kMatGridGrey = 0.9333;
constexpr std::uint32_t kTemplateDrawFlags = 7;
// Fits of a tiny client or a tiny template stay drawable: never below this, never above the
// largest zoom.
constexpr double kSmallestFit = 0.01;
constexpr double kLargestZoom = 1000.0;

double bounded_zoom(double zoom) {
    return std::isfinite(zoom) ? std::clamp(zoom, kSmallestFit, kLargestZoom) : 1.0;
}

int content_side(double side) {
    return static_cast<int>(std::min(side, static_cast<double>(INT_MAX / 2)));
}

}  // namespace

CQB_VemoControlMyCanvasPreview::CQB_VemoControlMyCanvasPreview(
    CQB_VemoMyCanvasPreviewOwner* owner)
    : owner_(owner) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlMyCanvasPreview>(
        tarnix::framework::solid_control_brush(), &registered);
    font_.SetSize(8);
}

CQB_VemoControlMyCanvasPreview::~CQB_VemoControlMyCanvasPreview() {
    object_ = nullptr;
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlMyCanvasPreview::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    layout_from_document();
    // The mat fit without scrolling; the first render replaces it by the width fit.
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    const double across = mat_.right - mat_.left;
    const double down = mat_.bottom - mat_.top;
    zoom_ = bounded_zoom(std::min((h - kMargin - 10) / down, (w - kMargin - 10) / across) - 0.02);
    return true;
}

void CQB_VemoControlMyCanvasPreview::GetContentSize(int* width, int* height) const {
    const double u = kInternalUnitsPerInch;
    *width = content_side((mat_.right - mat_.left) * zoom_ + 2 * kMargin + zoom_ * u * kMatOffset);
    *height = content_side((mat_.bottom - mat_.top) * zoom_ + 2 * kMargin + zoom_ * u * kMatOffset);
}

void CQB_VemoControlMyCanvasPreview::SetScrollPosition(int x, int y) {
    if (CQB_ControlScrollView* view = View()) {
        view->SetScrollPos(x, y);
    }
    Render(0);
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlMyCanvasPreview::UpdateView(bool show) {
    Render(0);
    if (show) {
        present();
    }
}

void CQB_VemoControlMyCanvasPreview::RedrawKeepZoom() {
    Render(kKeepZoom);
    present();
}

RECT CQB_VemoControlMyCanvasPreview::Layout(double across, double down) {
    across_ = across;
    down_ = down;
    const double u = kInternalUnitsPerInch;
    mat_.left = static_cast<int>(u * kMatOffset);
    mat_.top = static_cast<int>(u * kMatOffset);
    mat_.right = static_cast<int>(u * across + mat_.left);
    mat_.bottom = static_cast<int>(u * down + mat_.top);
    return RECT{0, 0, static_cast<int>(2 * kMargin + u * across),
                static_cast<int>(2 * kMargin + u * down)};
}

void CQB_VemoControlMyCanvasPreview::layout_from_document() {
    const CQB_VemoDocument* document = owner_ ? owner_->GetCurrentDocument() : nullptr;
    if (!document) {
        Layout(1.0, 1.0);
        return;
    }
    // The canvas's rule: a vertical document lays the mat's height across.
    const double width = CQB_VemoDocument::ThousandthsToUnits(document->mat_width);
    const double height = CQB_VemoDocument::ThousandthsToUnits(document->mat_height);
    if (document->orientation == CQB_VemoDocument::kVertical) {
        Layout(height, width);
    } else {
        Layout(width, height);
    }
}

void CQB_VemoControlMyCanvasPreview::SetObject(CQB_VemoObject* object) {
    object_ = object;
    if (object_) {
        object_->SetFillAlpha(kTemplateAlpha);
    }
}

void CQB_VemoControlMyCanvasPreview::scroll_view_to(int x, int y) {
    scroll_target_ = POINT{x, y};
    if (CQB_ControlScrollView* view = View()) {
        view->UpdateScrollBars(x, y);
    }
}

void CQB_VemoControlMyCanvasPreview::zoom_keeping_corner(double zoom) {
    int x = 0;
    int y = 0;
    GetScrollPos(&x, &y);
    const double old = zoom_;
    zoom_ = zoom;
    scroll_view_to(static_cast<int>(x / old * zoom_), static_cast<int>(y / old * zoom_));
}

void CQB_VemoControlMyCanvasPreview::ZoomIn() {
    zoom_keeping_corner(std::min(zoom_ + kZoomStep, kLargestZoom));
}

void CQB_VemoControlMyCanvasPreview::ZoomOut() {
    zoom_keeping_corner(std::max(zoom_ - kZoomStep, kMinZoomOut));
}

void CQB_VemoControlMyCanvasPreview::ZoomToTemplate() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    double fit = 0;
    bool fitted = false;
    if (object_) {
        // A flat or empty side gives no fit of its own.
        const CQB_VemoObject::Box& box = object_->GetBounds();
        const double sides[2][2] = {{w - 2.0 * kMargin, box.x2 - box.x1},
                                    {h - 2.0 * kMargin, box.y2 - box.y1}};
        for (const auto& side : sides) {
            if (side[1] > 0 && std::isfinite(side[1])) {
                const double z = side[0] / side[1];
                fit = fitted ? std::min(fit, z) : z;
                fitted = true;
            }
        }
    }
    if (!fitted) {
        // The bars follow the new content size; the position stays.
        int x = 0;
        int y = 0;
        GetScrollPos(&x, &y);
        zoom_ = 1.0;
        scroll_view_to(x, y);
        return;
    }
    zoom_ = bounded_zoom(fit);
    const CQB_VemoObject::Box& box = object_->GetBounds();
    const double u = kInternalUnitsPerInch;
    scroll_view_to(static_cast<int>(u * kMatOffset * zoom_ + static_cast<int>(box.x1 * zoom_)),
                   static_cast<int>(u * kMatOffset * zoom_ + static_cast<int>(box.y1 * zoom_)));
}

void CQB_VemoControlMyCanvasPreview::ZoomToMat() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    const double across = mat_.right - mat_.left;
    const double down = mat_.bottom - mat_.top;
    zoom_ = bounded_zoom(std::min((h - kMargin - 10.0) / down, (w - kMargin - 10.0) / across) -
                         0.02);
    const double u = kInternalUnitsPerInch;
    scroll_view_to(static_cast<int>(u * kMatOffset * zoom_),
                   static_cast<int>(u * kMatOffset * zoom_));
}

void CQB_VemoControlMyCanvasPreview::Render(int flags) {
    int scroll_x = 0;
    int scroll_y = 0;
    GetScrollPos(&scroll_x, &scroll_y);
    int w = 0;
    int h = 0;
    if (hwnd_) {
        tarnix::framework::client_size(hwnd_, &w, &h);
    }
    if (hwnd_ && (w != surface_w_ || h != surface_h_ || !buffer_.Cairo())) {
        buffer_.Fit(w, h);
        surface_w_ = w;
        surface_h_ = h;
        layout_from_document();
        if (!(flags & kKeepZoom)) {
            const double u = kInternalUnitsPerInch;
            zoom_ = bounded_zoom((w - 2.0 * kMargin) / (u * across_ + u * kMatOffset));
        }
    }
    cairo_t* cr = buffer_.Cairo();
    if (!cr) {
        return;
    }
    layout_from_document();
    CQB_DrawContext& dc = buffer_.Context();
    dc.Clear(kMatField);

    cairo_save(cr);
    cairo_translate(cr, kMargin - scroll_x, kMargin - scroll_y);
    cairo_scale(cr, zoom_, zoom_);
    cairo_rectangle(cr, mat_.left, mat_.top, mat_.right - mat_.left, mat_.bottom - mat_.top);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    const double u = kInternalUnitsPerInch;
    cairo_set_line_width(cr, 1 / zoom_);
    cairo_set_source_rgb(cr, kMatGridGrey, kMatGridGrey, kMatGridGrey);
    for (int i = 0; i <= static_cast<int>(across_); ++i) {
        cairo_move_to(cr, mat_.left + i * u + 0.5, mat_.top);
        cairo_line_to(cr, mat_.left + i * u + 0.5, mat_.top + u * down_);
    }
    for (int j = 0; j <= static_cast<int>(down_); ++j) {
        cairo_move_to(cr, mat_.left, mat_.top + j * u + 0.5);
        cairo_line_to(cr, mat_.left + u * across_, mat_.top + j * u + 0.5);
    }
    cairo_stroke(cr);
    if (object_) {
        // Drawing units are 96 an inch from the mat's top-left.
        cairo_translate(cr, mat_.left, mat_.top);
        const double old_zoom = dc.zoom;
        dc.zoom = zoom_;
        object_->Draw(dc, kTemplateDrawFlags, nullptr, nullptr);
        dc.zoom = old_zoom;
    }
    cairo_restore(cr);
    tarnix::ui::InchRulers rulers;
    rulers.pixels_per_inch = u * zoom_;
    rulers.origin_x = kMargin - scroll_x + rulers.pixels_per_inch * kMatOffset;
    rulers.origin_y = kMargin - scroll_y + rulers.pixels_per_inch * kMatOffset;
    rulers.across = static_cast<int>(across_);
    rulers.down = static_cast<int>(down_);
    tarnix::ui::draw_inch_rulers(dc, font_, RECT{0, 0, w, h}, rulers, &top_values_, &left_values_);
}

void CQB_VemoControlMyCanvasPreview::present() {
    if (hwnd_) {
        buffer_.Blit(hwnd_, surface_w_, surface_h_);
    }
}

std::optional<LRESULT> CQB_VemoControlMyCanvasPreview::OnWindowMessage(UINT message, WPARAM,
                                                                      LPARAM) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] {
                Render(0);
                present();
            });
            return 0;
        case WM_LBUTTONDOWN:
            // The focus only: the preview never holds the mouse, so nothing must release it.
            SetFocus(hwnd_);
            break;
        default:
            break;
    }
    return std::nullopt;
}
