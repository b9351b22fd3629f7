// The scrolled object preview and the symmetrical-mirror preview.
#include "ui/controls/mirror_preview.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "document/objects/shape_object.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

using namespace ::win;

namespace {

constexpr double kU = kInternalUnitsPerInch;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scrolled object preview

CQB_VemoControlObjectPreviewScrollable::CQB_VemoControlObjectPreviewScrollable() {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlObjectPreviewScrollable>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlObjectPreviewScrollable::~CQB_VemoControlObjectPreviewScrollable() {
    objects_ = nullptr;
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlObjectPreviewScrollable::OnAttached() {
    bind_user_data();
    tarnix::framework::client_size(hwnd_, &width_, &height_);
    buffer_.Fit(width_, height_);
    SetExtent(1, 1);
    scale_ = std::min(height_ / (extent_h_ * kU + 2 * kU * margin_y_),
                      width_ / (extent_w_ * kU + 2 * kU * margin_x_)) -
             0.02;
    Render(0);
    return true;
}

void CQB_VemoControlObjectPreviewScrollable::GetContentSize(int* width, int* height) const {
    *width = static_cast<int>((extent_.right - extent_.left) * scale_ +
                              2 * pixel_margin_x_ * scale_ + kU * page_offset_x_ * scale_);
    *height = static_cast<int>((extent_.bottom - extent_.top) * scale_ +
                               2 * pixel_margin_y_ * scale_ + kU * page_offset_y_ * scale_);
}

void CQB_VemoControlObjectPreviewScrollable::SetScrollPosition(int x, int y) {
    if (CQB_ControlScrollView* view = View()) {
        view->UpdateScrollBars(x, y);
    }
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlObjectPreviewScrollable::UpdateView(bool) {
    Render(kRenderKeep);
    Repaint();
}

void CQB_VemoControlObjectPreviewScrollable::Relayout() {
    Render(kRenderKeep);
    Repaint();
}

bool CQB_VemoControlObjectPreviewScrollable::Enable(bool enable) {
    enabled_ = enable;
    return true;
}

void CQB_VemoControlObjectPreviewScrollable::SetExtent(double width, double height) {
    content_ = RECT{0, 0, static_cast<int>(kU * width), static_cast<int>(kU * height)};
    margin_x_ = margin_y_ = page_mode() ? 0.5 : 0.25;
    pixel_margin_x_ = static_cast<int>(kU * margin_x_);
    pixel_margin_y_ = static_cast<int>(kU * margin_y_);
    extent_w_ = width;
    extent_h_ = height;
    extent_.left = static_cast<int>(kU * page_offset_x_);
    extent_.top = static_cast<int>(kU * page_offset_y_);
    extent_.right = static_cast<int>(kU * width) + extent_.left;
    extent_.bottom = static_cast<int>(kU * height) + extent_.top;
}

void CQB_VemoControlObjectPreviewScrollable::current_extent(double* width, double* height) const {
    if (page_mode()) {
        *width = page_w_ + 2 * page_margin_x_;
        *height = page_h_ + 2 * page_margin_y_;
    } else if (objects_) {
        *width = bounds_[2] - bounds_[0] + 2 * page_margin_x_;
        *height = bounds_[3] - bounds_[1] + 2 * page_margin_y_;
    } else {
        *width = 1;
        *height = 1;
    }
}

void CQB_VemoControlObjectPreviewScrollable::fit_bounds(int* scroll_x, int* scroll_y) {
    const double w = kU * (bounds_[2] + margin_x_) - kU * (bounds_[0] - margin_x_);
    const double h = kU * (bounds_[3] + margin_y_) - kU * (bounds_[1] - margin_y_);
    scale_ = std::min(h > 0 ? height_ / h : 1.0, w > 0 ? width_ / w : 1.0);
    *scroll_x = static_cast<int>(static_cast<int>(scale_ * kU * (bounds_[0] - margin_x_)) -
                                 kU * page_offset_x_ * scale_);
    *scroll_y = static_cast<int>(static_cast<int>(scale_ * kU * (bounds_[1] - margin_y_)) -
                                 kU * page_offset_y_ * scale_);
}

void CQB_VemoControlObjectPreviewScrollable::take_objects(
    const tarnix::ui::PreviewObjects* objects, std::int32_t flags) {
    flags_ = flags;
    objects_ = objects;
    if (objects) {
        GetObjectsBounds(bounds_);
    }
    double w = 1;
    double h = 1;
    current_extent(&w, &h);
    SetExtent(w, h);
}

bool CQB_VemoControlObjectPreviewScrollable::SetObjects(const tarnix::ui::PreviewObjects* objects,
                                                        std::int32_t flags) {
    take_objects(objects, flags);
    int x = 0;
    int y = 0;
    if (page_mode()) {
        scale_ = std::min(height_ / (extent_.bottom - extent_.top + 2 * kU * margin_y_),
                          width_ / (extent_.right - extent_.left + 2 * kU * margin_x_)) -
                 0.02;
        x = static_cast<int>(kU * page_offset_x_ * scale_);
        y = static_cast<int>(kU * page_offset_y_ * scale_);
    } else {
        fit_bounds(&x, &y);
    }
    if (CQB_ControlScrollView* view = View()) {
        view->UpdateScrollBars(x, y);
    } else {
        Render(0);
    }
    return true;
}

void CQB_VemoControlObjectPreviewScrollable::Render(std::int32_t flags) {
    (void)flags;
    int scroll_x = 0;
    int scroll_y = 0;
    GetScrollPos(&scroll_x, &scroll_y);
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    double ew = 1;
    double eh = 1;
    current_extent(&ew, &eh);
    SetExtent(ew, eh);
    if (w != width_ || h != height_ || !buffer_.Cairo()) {
        buffer_.Fit(w, h);
        width_ = w;
        height_ = h;
        scale_ = std::min(height_ / (extent_.bottom - extent_.top + 2 * kU * margin_y_),
                          width_ / (extent_.right - extent_.left + 2 * kU * margin_x_)) -
                 0.02;
        scroll_x = static_cast<int>(kU * page_offset_x_ * scale_);
        scroll_y = static_cast<int>(kU * page_offset_y_ * scale_);
    }
    cairo_t* cr = buffer_.Cairo();
    if (!cr) {
        return;
    }
    CQB_DrawContext& dc = buffer_.Context();
    dc.Clear(kWhite);
    cairo_set_line_width(cr, 1);
    cairo_save(cr);
    const double old_zoom = dc.zoom;
    dc.zoom = scale_;
    cairo_translate(cr, pixel_margin_x_ * scale_ - scroll_x, pixel_margin_y_ * scale_ - scroll_y);
    cairo_scale(cr, scale_, scale_);
    const RECT& e = extent_;
    if (page_mode()) {
        dc.FillRect(RECT{e.left + 20, e.bottom, e.right + 20, e.bottom + 20}, RGB(119, 119, 119));
        dc.FillRect(RECT{e.right, e.top + 20, e.right + 20, e.bottom + 20}, RGB(119, 119, 119));
        cairo_set_line_width(cr, 1 / scale_);
        cairo_rectangle(cr, e.left, e.top, e.right - e.left, e.bottom - e.top);
        cairo_set_source_rgb(cr, 51 / 255.0, 51 / 255.0, 51 / 255.0);
        cairo_stroke(cr);
    }
    if (flags_ & kGrid) {
        cairo_set_source_rgb(cr, 238 / 255.0, 238 / 255.0, 238 / 255.0);
        cairo_set_line_width(cr, 1 / scale_);
        for (int i = 0; i <= static_cast<int>(extent_w_); ++i) {
            const double x = static_cast<int>(e.left + i * kU) + 0.5;
            cairo_move_to(cr, x, e.top);
            cairo_line_to(cr, x, e.bottom);
        }
        for (int j = 0; j <= static_cast<int>(extent_h_); ++j) {
            const double y = static_cast<int>(e.top + j * kU) + 0.5;
            cairo_move_to(cr, e.left, y);
            cairo_line_to(cr, e.right, y);
        }
        cairo_stroke(cr);
    }
    if (!page_mode()) {
        cairo_translate(cr, -kU * bounds_[0], -kU * bounds_[1]);
    }
    cairo_set_line_width(cr, 1 / scale_);
    if (objects_) {
        for (CQB_VemoObject* object : *objects_) {
            if (object) {
                object->Draw(dc, kObjectFlags, nullptr, nullptr);
            }
        }
    }
    DrawOverlay();
    dc.zoom = old_zoom;
    cairo_restore(cr);
}

void CQB_VemoControlObjectPreviewScrollable::SetPageSize(double width, double height) {
    page_w_ = width;
    page_h_ = height;
}

void CQB_VemoControlObjectPreviewScrollable::PresentToWindow() {
    buffer_.Blit(hwnd_, width_, height_);
}

void CQB_VemoControlObjectPreviewScrollable::GetObjectsBounds(double out[4]) const {
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!objects_) {
        return;
    }
    bool first = true;
    for (const CQB_VemoObject* object : *objects_) {
        if (!object) {
            continue;
        }
        const auto& b = object->GetBounds();
        out[0] = first ? b.x1 : std::min(out[0], b.x1);
        out[1] = first ? b.y1 : std::min(out[1], b.y1);
        out[2] = first ? b.x2 : std::max(out[2], b.x2);
        out[3] = first ? b.y2 : std::max(out[3], b.y2);
        first = false;
    }
    for (int i = 0; i < 4; ++i) {
        out[i] /= kU;
    }
}

void CQB_VemoControlObjectPreviewScrollable::Zoom(std::int32_t kind, double step) {
    tarnix::ui::zoom_scrolled_preview(*this, &scale_, kind, step);
}

void CQB_VemoControlObjectPreviewScrollable::ZoomToFit() {
    int x = 0;
    int y = 0;
    fit_bounds(&x, &y);
    if (CQB_ControlScrollView* view = View()) {
        view->UpdateScrollBars(x, y);
    }
}

void CQB_VemoControlObjectPreviewScrollable::display_point(int x, int y, double* dx,
                                                           double* dy) const {
    int scroll_x = 0;
    int scroll_y = 0;
    GetScrollPos(&scroll_x, &scroll_y);
    *dx = (scroll_x + x - pixel_margin_x_) / kU / scale_ - page_offset_x_ +
          (bounds_[0] - page_margin_x_);
    *dy = (scroll_y + y - pixel_margin_y_) / kU / scale_ - page_offset_y_ +
          (bounds_[1] - page_margin_y_);
}

std::optional<LRESULT> CQB_VemoControlObjectPreviewScrollable::OnWindowMessage(UINT message, WPARAM,
                                                                               LPARAM lparam) {
    return tarnix::ui::pointer_control_message(
        hwnd_, message, lparam,
        [this] {
            Render(0);
            PresentToWindow();
        },
        [this](int x, int y) { return OnButtonDown(x, y); },
        [this](int x, int y) { return OnButtonUp(x, y); },
        [this](int x, int y) { return OnMouseMove(x, y); });
}

// ---------------------------------------------------------------------------------------------
// Symmetrical-mirror preview

CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::
    CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable(CQB_VemoMirrorAxisListener* dialog)
    : dialog_(dialog) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::
    ~CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable() = default;

const CQB_VemoObjectShape* CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::Mask() const {
    return vertical_axis() ? vertical_mask_.get() : horizontal_mask_.get();
}

bool CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::SetObjects(
    const tarnix::ui::PreviewObjects* objects, std::int32_t flags) {
    take_objects(objects, flags);
    axis_x_ = (bounds_[0] + bounds_[2]) / 2;
    axis_y_ = (bounds_[1] + bounds_[3]) / 2;
    auto make_mask = [this] {
        auto mask = std::make_unique<CQB_VemoObjectShape>();
        mask->path_list.AddRectangle(0, 0, 10 * kU * (bounds_[2] - bounds_[0]),
                                     10 * kU * (bounds_[3] - bounds_[1]));
        mask->path_list.UpdateBounds();
        mask->UpdateBoundsFromPaths();
        const CQB_Color black = CQB_Color::FromColorRef(RGB(0, 0, 0));
        mask->SetFillColor(black);
        mask->SetStrokeColor(black);
        mask->SetFillAlpha(0.9);
        mask->SetStrokeAlpha(0.9);
        return mask;
    };
    vertical_mask_ = make_mask();
    horizontal_mask_ = make_mask();
    int x = 0;
    int y = 0;
    fit_bounds(&x, &y);
    if (CQB_ControlScrollView* view = View()) {
        view->UpdateScrollBars(x, y);
    }
    PlaceMask(mode_);
    return true;
}

void CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::place_current_mask() {
    const double mid_x = (bounds_[0] + bounds_[2]) / 2;
    const double mid_y = (bounds_[1] + bounds_[3]) / 2;
    CQB_VemoObjectShape* mask = vertical_axis() ? vertical_mask_.get() : horizontal_mask_.get();
    if (!mask) {
        return;
    }
    double w = 0;
    double h = 0;
    mask->GetSize(&w, &h);
    switch (mode_) {
        case kMaskRight:
            mask->SetPosition(axis_x_, mid_y - h / 2);
            break;
        case kMaskLeft:
            mask->SetPosition(axis_x_ - w, mid_y - h / 2);
            break;
        case kMaskBelow:
            mask->SetPosition(mid_x - w / 2, axis_y_);
            break;
        case kMaskAbove:
            mask->SetPosition(mid_x - w / 2, axis_y_ - h);
            break;
        default:
            break;
    }
}

void CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::redraw() {
    Render(0);
    Repaint();
}

void CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::PlaceMask(std::int32_t mode) {
    mode_ = mode;
    place_current_mask();
    redraw();
}

void CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::move_axis(double& axis, double value,
                                                                        bool mask_on_axis) {
    if (value == axis) {
        return;
    }
    axis = value;
    if (mask_on_axis) {
        place_current_mask();
    }
    redraw();
}

void CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::SetMirrorAxisX(double x) {
    move_axis(axis_x_, x, vertical_axis());
}

void CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::SetMirrorAxisY(double y) {
    move_axis(axis_y_, y, !vertical_axis());
}

void CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::GetMirrorAxis(double start[2],
                                                                            double end[2]) const {
    if (vertical_axis()) {
        start[0] = end[0] = axis_x_;
        start[1] = bounds_[1] - kAxisOverhang;
        end[1] = bounds_[3] + kAxisOverhang;
        if (mode_ == kMaskRight && axis_x_ == bounds_[0]) {
            start[0] = end[0] = axis_x_ - kAxisOverhang;
        } else if (mode_ == kMaskLeft && axis_x_ == bounds_[2]) {
            start[0] = end[0] = axis_x_ + kAxisOverhang;
        }
        return;
    }
    start[1] = end[1] = axis_y_;
    start[0] = bounds_[0] - kAxisOverhang;
    end[0] = bounds_[2] + kAxisOverhang;
    if (mode_ == kMaskBelow && axis_y_ == bounds_[1]) {
        start[1] = end[1] = axis_y_ - kAxisOverhang;
    } else if (mode_ == kMaskAbove && axis_y_ == bounds_[3]) {
        start[1] = end[1] = axis_y_ + kAxisOverhang;
    }
}

void CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::DrawOverlay() {
    CQB_VemoObjectShape* mask = vertical_axis() ? vertical_mask_.get() : horizontal_mask_.get();
    if (mask) {
        mask->Draw(buffer_.Context(), kObjectFlags, nullptr, nullptr);
    }
}

bool CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::OnButtonDown(int x, int y) {
    state_ = kPressed;
    press_x_ = x;
    press_y_ = y;
    double dx = 0;
    double dy = 0;
    display_point(x, y, &dx, &dy);
    grab_x_ = dx - axis_x_;
    grab_y_ = dy - axis_y_;
    SetCapture();
    return false;
}

bool CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::OnMouseMove(int x, int y) {
    if (state_ == kPressed &&
        (std::abs(x - press_x_) > kDragSlop || std::abs(y - press_y_) > kDragSlop)) {
        state_ = kDragging;
    }
    if (state_ != kDragging) {
        return false;
    }
    double dx = 0;
    double dy = 0;
    display_point(x, y, &dx, &dy);
    if (vertical_axis()) {
        const double lo = bounds_[0] + (mode_ == kMaskLeft ? kEdgeGap : 0);
        const double hi = bounds_[2] - (mode_ == kMaskRight ? kEdgeGap : 0);
        axis_x_ = std::clamp(dx - grab_x_, lo, std::max(lo, hi));
        if (dialog_) {
            dialog_->MirrorAxisDragged(true, axis_x_);
        }
    } else {
        const double lo = bounds_[1] + (mode_ == kMaskAbove ? kEdgeGap : 0);
        const double hi = bounds_[3] - (mode_ == kMaskBelow ? kEdgeGap : 0);
        axis_y_ = std::clamp(dy - grab_y_, lo, std::max(lo, hi));
        if (dialog_) {
            dialog_->MirrorAxisDragged(false, axis_y_);
        }
    }
    place_current_mask();
    Render(kRenderKeep);
    Repaint();
    press_x_ = x;
    press_y_ = y;
    return false;
}

bool CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable::OnButtonUp(int, int) {
    ReleaseCapture();
    state_ = kIdle;
    return false;
}
