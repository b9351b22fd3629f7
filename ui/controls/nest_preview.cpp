// The nesting preview.
#include "ui/controls/nest_preview.h"

#include <cairo.h>

#include <algorithm>

#include "document/objects/object.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "ui/controls/inch_rulers.h"
#include "ui/controls/object_preview.h"

using namespace ::win;

namespace {

constexpr COLORREF kField = RGB(119, 119, 119);
constexpr std::uint32_t kObjectFlags = 7;

// An object drawn whole: every child of a container and every glyph of a text, pictures inside
// a container left out (a traced image shows its outline rather than its picture).
void draw_whole(CQB_VemoObject& object, CQB_DrawContext& dc) {
    if (!object.IsContainer()) {
        object.Draw(dc, kObjectFlags, nullptr, nullptr);
        return;
    }
    for (const auto& child : object.children) {
        if (child && child->kind != kKindImage) {
            draw_whole(*child, dc);
        }
    }
}

}  // namespace

CQB_VemoControlFxNestPreview::CQB_VemoControlFxNestPreview(CQB_VemoNestSheetSource* dialog)
    : dialog_(dialog) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlFxNestPreview>(
        tarnix::framework::solid_control_brush(), &registered);
    font_.SetSize(8);
}

CQB_VemoControlFxNestPreview::~CQB_VemoControlFxNestPreview() {
    objects_.clear();
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlFxNestPreview::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    sheet_from_media();
    // The first render fits the sheet to the width.
    scale_ = 1.0;
    return true;
}

void CQB_VemoControlFxNestPreview::GetContentSize(int* width, int* height) const {
    *width = static_cast<int>((sheet_.right - sheet_.left) * scale_ + 2 * kMargin +
                              scale_ * kInternalUnitsPerInch * left_offset_);
    *height = static_cast<int>((sheet_.bottom - sheet_.top) * scale_ + 2 * kMargin +
                               scale_ * kInternalUnitsPerInch * top_offset_);
}

void CQB_VemoControlFxNestPreview::SetScrollPosition(int x, int y) {
    if (CQB_ControlScrollView* view = View()) {
        view->UpdateScrollBars(x, y);
    }
    Render(0);
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlFxNestPreview::present() {
    buffer_.Blit(hwnd_, buffer_w_, buffer_h_);
}

void CQB_VemoControlFxNestPreview::UpdateView(bool show) {
    Render(0);
    if (show) {
        present();
    }
}

void CQB_VemoControlFxNestPreview::Relayout() {
    Render(kKeepScale);
    Repaint();
}

void CQB_VemoControlFxNestPreview::SetSheet(double width, double height) {
    sheet_w_ = width;
    sheet_h_ = height;
    origin_x_ = kMargin;
    origin_y_ = kMargin;
    const double u = kInternalUnitsPerInch;
    sheet_.left = static_cast<int>(u * left_offset_);
    sheet_.top = static_cast<int>(u * top_offset_);
    sheet_.right = static_cast<int>(u * width) + sheet_.left;
    sheet_.bottom = static_cast<int>(u * height) + sheet_.top;
    content_ = RECT{0, 0, static_cast<int>(2 * kMargin + u * width),
                    static_cast<int>(2 * kMargin + u * height)};
}

bool CQB_VemoControlFxNestPreview::sheet_from_media() {
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t orientation = 0;
    if (!dialog_ || !dialog_->GetNestMedia(&w, &h, &orientation)) {
        return false;
    }
    double width = w / 1000 + (w % 1000) / 1000.0;
    double height = h / 1000 + (h % 1000) / 1000.0;
    // Exchanged once, by the orientation alone.
    if (orientation == CQB_VemoNestSheetSource::kLandscape) {
        std::swap(width, height);
    }
    SetSheet(width, height);
    return true;
}

void CQB_VemoControlFxNestPreview::Zoom(std::int32_t kind, double step) {
    tarnix::ui::zoom_scrolled_preview(*this, &scale_, kind, step);
}

void CQB_VemoControlFxNestPreview::Render(std::int32_t flags) {
    int scroll_x = 0;
    int scroll_y = 0;
    GetScrollPos(&scroll_x, &scroll_y);
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    if (w != buffer_w_ || h != buffer_h_ || !buffer_.Cairo()) {
        buffer_.Fit(w, h);
        buffer_w_ = w;
        buffer_h_ = h;
        sheet_from_media();
        if (!(flags & kKeepScale)) {
            const double u = kInternalUnitsPerInch;
            scale_ = (buffer_w_ - 2.0 * kMargin) / (u * sheet_w_ + u * left_offset_);
        }
    }
    cairo_t* cr = buffer_.Cairo();
    if (!cr || w <= 0 || h <= 0) {
        return;
    }
    sheet_from_media();
    CQB_DrawContext& dc = buffer_.Context();
    dc.Clear(kField);

    const double old_zoom = dc.zoom;
    dc.zoom = scale_;
    cairo_save(cr);
    cairo_translate(cr, origin_x_ - scroll_x, origin_y_ - scroll_y);
    cairo_scale(cr, scale_, scale_);
    cairo_rectangle(cr, sheet_.left, sheet_.top, sheet_.right - sheet_.left,
                    sheet_.bottom - sheet_.top);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_translate(cr, sheet_.left, sheet_.top);
    cairo_set_line_width(cr, 1 / scale_);
    for (CQB_VemoObject* object : objects_) {
        if (object) {
            draw_whole(*object, dc);
        }
    }
    cairo_restore(cr);
    dc.zoom = old_zoom;
    DrawRulers(dc, RECT{0, 0, w, h});
}

void CQB_VemoControlFxNestPreview::DrawRulers(CQB_DrawContext& ctx, const RECT& rect) {
    int scroll_x = 0;
    int scroll_y = 0;
    GetScrollPos(&scroll_x, &scroll_y);
    tarnix::ui::InchRulers rulers;
    rulers.pixels_per_inch = kInternalUnitsPerInch * scale_;
    rulers.origin_x = kMargin - scroll_x + rulers.pixels_per_inch * left_offset_;
    rulers.origin_y = kMargin - scroll_y + rulers.pixels_per_inch * top_offset_;
    rulers.across = static_cast<int>(sheet_w_);
    rulers.down = static_cast<int>(sheet_h_);
    tarnix::ui::draw_inch_rulers(ctx, font_, rect, rulers, &top_values_, &left_values_);
}

std::optional<LRESULT> CQB_VemoControlFxNestPreview::OnWindowMessage(UINT message, WPARAM, LPARAM) {
    if (message == WM_PAINT) {
        tarnix::ui::paint_window(hwnd_, [this] { present(); });
        return 0;
    }
    return std::nullopt;
}
