// The image-effect preview: the effect's images fitted or zoomed, centred while they are
// smaller than the control, panned by the scroll bars or by dragging.
#include "ui/controls/image_fx_preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/objects/object.h"
#include "framework/controls/scroll_controls.h"
#include "operations/effects/image_effects.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"

using namespace ::win;

namespace {


// A truncated product that is not pushed below a whole number by rounding (1.3 x 10 is
// 12.999... in doubles).
int truncated(double value) {
    return static_cast<int>(value + (value >= 0 ? 1e-9 : -1e-9));
}

}  // namespace

CQB_VemoControlImageFxPreview::CQB_VemoControlImageFxPreview(CQB_Dialog* dialog)
    : dialog_(dialog) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlImageFxPreview>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlImageFxPreview::~CQB_VemoControlImageFxPreview() {
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlImageFxPreview::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    Layout();
    return true;
}

bool CQB_VemoControlImageFxPreview::HasContext() const {
    return buffer_.Cairo() != nullptr;
}

void CQB_VemoControlImageFxPreview::fit_scale() {
    const double width = image_[2] - image_[0];
    const double height = image_[3] - image_[1];
    if (width > 0) {
        CQB_DrawContext& dc = buffer_.Context();
        scale_ = std::min(dc.Width() / (width + 2.0 * margin_h_),
                          dc.Height() / (height + 2.0 * margin_v_)) -
                 kFitRim;
    } else {
        scale_ = 1 - kFitRim;
    }
}

void CQB_VemoControlImageFxPreview::Layout() {
    offset_h_ = 0;
    offset_v_ = 0;
    ::win::GetClientRect(hwnd_, &client_);
    buffer_.Fit(client_.right - client_.left, client_.bottom - client_.top);
    buffer_.Context().Clear(kWhite);
    fit_scale();
}

void CQB_VemoControlImageFxPreview::ZoomToFit() {
    if (effect_) {
        const auto& box = effect_->sourceBox;
        image_[0] = box.x1 * kInternalUnitsPerInch;
        image_[1] = box.y1 * kInternalUnitsPerInch;
        image_[2] = box.x2 * kInternalUnitsPerInch;
        image_[3] = box.y2 * kInternalUnitsPerInch;
    } else {
        std::fill(std::begin(image_), std::end(image_), 0.0);
    }
    offset_h_ = 0;
    offset_v_ = 0;
    fit_scale();
    RenderImage();
    PresentToWindow();
}

void CQB_VemoControlImageFxPreview::SetOffset(int horizontal, int vertical) {
    offset_h_ = horizontal;
    offset_v_ = vertical;
    RenderImage();
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlImageFxPreview::Zoom(int kind, double step) {
    const double old_scale = scale_;
    if (kind == kZoomIn || kind == kZoomOut) {
        scale_ = kind == kZoomIn ? scale_ + step : std::max(scale_ - step, kMinScale);
        const double ratio = old_scale > 0 ? scale_ / old_scale : 1.0;
        offset_h_ = truncated(offset_h_ * ratio);
        offset_v_ = truncated(offset_v_ * ratio);
    } else if (kind == kZoomFit) {
        offset_h_ = 0;
        offset_v_ = 0;
        fit_scale();
    }
    const double width = std::trunc(image_[2] - image_[0]);
    const double height = std::trunc(image_[3] - image_[1]);
    if (horizontal_bar_) {
        horizontal_bar_->SetRange(
            std::max(0, truncated((width + 2.0 * margin_h_) * scale_) - client_.right));
    }
    if (vertical_bar_) {
        vertical_bar_->SetRange(
            std::max(0, truncated((height + 2.0 * margin_v_) * scale_) - client_.bottom));
    }
    RenderImage();
    PresentToWindow();
}

void CQB_VemoControlImageFxPreview::RenderImage() {
    if (hwnd_) {
        ::win::GetClientRect(hwnd_, &client_);
    }
    const int cw = client_.right - client_.left;
    const int ch = client_.bottom - client_.top;
    CQB_DrawContext& dc = buffer_.Context();
    if (cw != dc.Width() || ch != dc.Height()) {
        buffer_.Fit(cw, ch);
        offset_h_ = 0;
        offset_v_ = 0;
        fit_scale();
    }
    cairo_t* cr = dc.cr;
    if (!cr) {
        return;
    }
    dc.Clear(kWhite);
    const double width = image_[2] - image_[0];
    const double height = image_[3] - image_[1];
    if (width == 0) {
        return;
    }
    const int free_h = truncated(dc.Width() - (width * scale_ + 2.0 * margin_h_));
    const int free_v = truncated(dc.Height() - (height * scale_ + 2.0 * margin_v_));
    origin_x_ = (free_h < 1 ? margin_h_ : free_h * 0.5) - offset_h_;
    origin_y_ = (free_v < 1 ? margin_v_ : free_v * 0.5) - offset_v_;
    if (!effect_) {
        return;
    }
    cairo_save(cr);
    ++dc.save_depth;
    const double kept_zoom = dc.zoom;
    dc.zoom = scale_;
    cairo_translate(cr, origin_x_, origin_y_);
    cairo_scale(cr, scale_, scale_);
    cairo_translate(cr, -image_[0], -image_[1]);
    effect_->DrawPreview(dc);
    dc.zoom = kept_zoom;
    cairo_restore(cr);
    --dc.save_depth;
}

void CQB_VemoControlImageFxPreview::PresentToWindow() {
    if (hwnd_) {
        buffer_.Present(hwnd_);
    }
}

void CQB_VemoControlImageFxPreview::pan_to(int x, int y) {
    if (horizontal_bar_) {
        horizontal_bar_->SetPos(offset_h_ + (press_.x - x));
        offset_h_ = horizontal_bar_->GetPos();
    }
    if (vertical_bar_) {
        vertical_bar_->SetPos(offset_v_ + (press_.y - y));
        offset_v_ = vertical_bar_->GetPos();
    }
    RenderImage();
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    press_ = POINT{x, y};
}

std::optional<LRESULT> CQB_VemoControlImageFxPreview::OnWindowMessage(UINT message, WPARAM,
                                                                      LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { PresentToWindow(); });
            return 0;
        case WM_LBUTTONDOWN:
            drag_mode_ = kPressed;
            press_ = POINT{x, y};
            SetCapture();
            return 0;
        case WM_MOUSEMOVE:
            if (drag_mode_ == kPressed &&
                (std::abs(x - press_.x) > kPanThreshold || std::abs(y - press_.y) > kPanThreshold)) {
                drag_mode_ = kPanning;
            }
            if (drag_mode_ == kPanning) {
                pan_to(x, y);
            }
            break;
        case WM_LBUTTONUP:
            ReleaseCapture();
            drag_mode_ = kIdle;
            break;
        default:
            break;
    }
    return std::nullopt;
}
