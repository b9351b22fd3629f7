// The gradient bar, its stop slider and the presets list.
#include "ui/controls/gradient_bar.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "document/fills/gradient.h"
#include "framework/colors/color_button.h"
#include "framework/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"

using namespace ::win;

namespace {

constexpr COLORREF kMarkerOutline = RGB(136, 136, 136);
// Ten points at 96 pixels an inch.
constexpr int kFontSize = 13;

void set_source(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// One stroked polyline through pixel centres, as a one-pixel GDI pen draws it.
void polyline(cairo_t* cr, COLORREF color, std::initializer_list<POINT> points) {
    bool first = true;
    for (POINT p : points) {
        if (first) {
            cairo_move_to(cr, p.x + 0.5, p.y + 0.5);
        } else {
            cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
        }
        first = false;
    }
    set_source(cr, color);
    cairo_stroke(cr);
}

}  // namespace

int gradient_stop_percent(float offset) {
    // The nudge keeps a float stop such as 0.29f (28.99999...) at the percent it was set to.
    return static_cast<int>(static_cast<double>(offset) * 100.0 + 1e-4);
}

// ---------------------------------------------------------------------------------------------
// Bar

CQB_VemoControlFillGradient::CQB_VemoControlFillGradient(
    CQB_VemoGradient* gradient, CQB_VemoControlFillGradientSlider* slider,
    CQB_ControlColorButton* color_button, CQB_ControlEditBox* position_box,
    CQB_VemoControlFillGradient* linked)
    : linked_(linked),
      color_button_(color_button),
      position_box_(position_box),
      slider_(slider),
      gradient_(gradient) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlFillGradient>(
        tarnix::framework::solid_control_brush(), &registered);
}

bool CQB_VemoControlFillGradient::OnAttached() {
    SelectStop(nullptr);
    attach_window();
    Layout();
    return true;
}

void CQB_VemoControlFillGradient::Layout() {
    frame_ = fit_client();
    gradient_rect_ = RECT{kInset, kInset, frame_.right - kInset, frame_.bottom - kInset};
    Render();
}

void CQB_VemoControlFillGradient::Render() {
    cairo_t* cr = buffer_.Cairo();
    if (!cr) {
        return;
    }
    buffer_.Context().Clear(kWhite);
    cairo_set_line_width(cr, 1);
    const RECT& g = gradient_rect_;
    polyline(cr, RGB(130, 130, 130),
             {{g.right + 2, g.top - 2}, {g.left - 2, g.top - 2}, {g.left - 2, g.bottom + 2}});
    polyline(cr, RGB(0, 0, 0),
             {{g.right - 1, g.top - 1}, {g.left - 1, g.top - 1}, {g.left - 1, g.bottom - 1}});
    polyline(cr, kWhite,
             {{g.left - 2, g.bottom + 1}, {g.right + 1, g.bottom + 1}, {g.right + 1, g.top - 2}});
    polyline(cr, RGB(195, 195, 195),
             {{g.left - 2, g.bottom + 2}, {g.right + 2, g.bottom + 2}, {g.right + 2, g.top - 2}});
    if (!gradient_ || g.right <= g.left || g.bottom <= g.top) {
        return;
    }
    const std::int32_t kind = gradient_->type;
    if (force_linear_) {
        gradient_->type = CQB_VemoGradient::kLinear;
    }
    gradient_->Draw(buffer_.Context(), g);
    gradient_->type = kind;
}

void CQB_VemoControlFillGradient::SelectStop(CQB_VemoGradientStop* stop) {
    selected_ = stop;
    if (stop) {
        if (color_button_) {
            color_button_->SetColor(stop->color, true);
            color_button_->Enable(true);
        }
        if (position_box_) {
            position_box_->SetInt(gradient_stop_percent(stop->offset), true);
            position_box_->Enable(true);
        }
        return;
    }
    if (color_button_) {
        color_button_->Enable(false);
    }
    if (position_box_) {
        position_box_->Enable(false);
    }
}

void CQB_VemoControlFillGradient::Repaint() {
    Render();
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    if (slider_) {
        slider_->RedrawStops();
    }
}

void CQB_VemoControlFillGradient::Refresh() {
    if (linked_ && linked_ != this) {
        linked_->Refresh();
    }
    Repaint();
}

std::optional<LRESULT> CQB_VemoControlFillGradient::OnWindowMessage(UINT message, WPARAM,
                                                                    LPARAM) {
    return buffered_answer(message, [this] { Layout(); });
}

// ---------------------------------------------------------------------------------------------
// Stop slider

CQB_VemoControlFillGradientSlider::CQB_VemoControlFillGradientSlider(
    CQB_VemoControlFillGradient* bar)
    : bar_(bar) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlFillGradientSlider>(
        tarnix::framework::solid_control_brush(), &registered);
}

bool CQB_VemoControlFillGradientSlider::OnAttached() {
    attach_window();
    Layout();
    return true;
}

void CQB_VemoControlFillGradientSlider::Layout() {
    frame_ = fit_client();
    track_ = RECT{kTrackInset, 0, frame_.right - kTrackInset, frame_.bottom};
    marker_bottom_ = frame_.bottom - kTrackInset;
    buffer_.Context().Clear(kWhite);
    DrawStops();
}

int CQB_VemoControlFillGradientSlider::StopX(float offset) const {
    return static_cast<int>(static_cast<double>(track_.right - track_.left) * offset +
                            track_.left);
}

float CQB_VemoControlFillGradientSlider::OffsetAt(int x) const {
    const int span = track_.right - track_.left;
    if (span <= 0) {
        return 0;
    }
    return static_cast<float>(std::clamp(double(x - track_.left) / span, 0.0, 1.0));
}

void CQB_VemoControlFillGradientSlider::DrawStops() {
    CQB_VemoGradient* gradient = bar_ ? bar_->Gradient() : nullptr;
    if (!gradient || !buffer_.Cairo()) {
        return;
    }
    CQB_VemoGradientStop* selected = bar_->SelectedStop();
    for (const auto& stop : gradient->stops) {
        if (stop.get() == selected && outside_) {
            continue;
        }
        DrawStop(stop->offset, stop->color, stop.get() == selected);
    }
}

void CQB_VemoControlFillGradientSlider::DrawStop(float offset, const CQB_Color& color,
                                                 bool selected) {
    cairo_t* cr = buffer_.Cairo();
    if (!cr) {
        return;
    }
    const int x = StopX(offset);
    const int h = frame_.bottom;
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x - kMarkerHalfWidth, h - 5);
    cairo_line_to(cr, x, 0);
    cairo_line_to(cr, x + kMarkerHalfWidth, h - 5);
    cairo_close_path(cr);
    CQB_Color fill = color;
    set_source(cr, fill.ToColorRef());
    cairo_fill_preserve(cr);
    set_source(cr, kMarkerOutline);
    cairo_stroke(cr);
    if (selected) {
        buffer_.Context().FillRect(RECT{x - kMarkerHalfWidth, h - 3, x + kMarkerHalfWidth, h + 2},
                                   RGB(0, 0, 0));
    }
}

CQB_VemoGradientStop* CQB_VemoControlFillGradientSlider::HitStop(POINT point) const {
    CQB_VemoGradient* gradient = bar_ ? bar_->Gradient() : nullptr;
    if (!gradient || point.y < 0 || point.y > frame_.bottom - 5) {
        return nullptr;
    }
    for (const auto& stop : gradient->stops) {
        if (std::abs(StopX(stop->offset) - point.x) <= kMarkerHalfWidth) {
            return stop.get();
        }
    }
    return nullptr;
}

void CQB_VemoControlFillGradientSlider::RedrawStops() {
    if (!buffer_.Cairo()) {
        return;
    }
    buffer_.Context().Clear(kWhite);
    DrawStops();
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

bool CQB_VemoControlFillGradientSlider::OnButtonDown(int x, int y) {
    press_ = POINT{x, y};
    dragging_ = false;
    moved_ = false;
    outside_ = false;
    if (!bar_ || !bar_->Gradient()) {
        return false;
    }
    if (CQB_VemoGradientStop* hit = HitStop(press_)) {
        bar_->SelectStop(hit);
        RedrawStops();
        SetCapture();
        dragging_ = true;
        return true;
    }
    if (CQB_VemoGradientStop* added = bar_->Gradient()->InsertStopAt(OffsetAt(x))) {
        bar_->SelectStop(added);
    }
    // The bars show the new stop too.
    bar_->Refresh();
    return false;
}

void CQB_VemoControlFillGradientSlider::OnDrag(int x, int y) {
    if (!dragging_ || !bar_) {
        return;
    }
    outside_ = y > frame_.bottom;
    if (!moved_) {
        if (std::abs(x - press_.x) <= kDragThreshold) {
            return;
        }
        moved_ = true;
    }
    if (CQB_VemoGradientStop* stop = bar_->SelectedStop()) {
        stop->offset = OffsetAt(x);
        if (CQB_ControlEditBox* box = bar_->PositionBox()) {
            box->SetInt(gradient_stop_percent(stop->offset), true);
        }
    }
    bar_->Refresh();
}

void CQB_VemoControlFillGradientSlider::OnButtonUp() {
    ReleaseCapture();
    if (outside_ && bar_ && bar_->Gradient()) {
        outside_ = false;
        bar_->SelectStop(bar_->Gradient()->RemoveStop(bar_->SelectedStop()));
        bar_->Refresh();
    }
    outside_ = false;
    dragging_ = false;
    moved_ = false;
}

std::optional<LRESULT> CQB_VemoControlFillGradientSlider::OnWindowMessage(UINT message, WPARAM,
                                                                          LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_LBUTTONDOWN:
            if (OnButtonDown(x, y)) {
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            OnDrag(x, y);
            break;
        case WM_LBUTTONUP:
            if (dragging_) {
                OnButtonUp();
            }
            break;
        default:
            return buffered_answer(message, [this] { Layout(); });
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Presets

CQB_VemoControlGradientPresets::CQB_VemoControlGradientPresets(
    const CQB_VemoGradientPresetsLinks& links)
    : links_(links) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlGradientPresets>(
        tarnix::framework::black_control_brush(), &registered);
    font_.SetSize(kFontSize);
}

bool CQB_VemoControlGradientPresets::OnAttached() {
    attach_rows(kRow);
    if (View()) {
        View()->UpdateScrollBars(0, 0);
    }
    return true;
}

void CQB_VemoControlGradientPresets::GetContentSize(int* width, int* height) const {
    const CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::GetDefault();
    *width = content_width_;
    *height = set ? static_cast<int>(set->gradients.size()) : 0;
}

void CQB_VemoControlGradientPresets::Render() {
    CQB_DrawContext* rows = begin_rows();
    if (!rows) {
        return;
    }
    CQB_DrawContext& dc = *rows;
    const CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::GetDefault();
    const int first = GetScrollRow();
    if (!set || static_cast<int>(set->gradients.size()) <= first) {
        return;
    }
    RECT client{};
    GetClientRect(&client);
    content_width_ = client.right - client.left;
    dc.SelectFont(font_);
    cairo_set_line_width(dc.cr, 1);
    const int count = static_cast<int>(set->gradients.size());
    for (int i = first, y = 0; i < count && y < client.bottom; ++i, y += kRow) {
        CQB_VemoGradient* preset = set->gradients[static_cast<std::size_t>(i)].get();
        if (!preset) {
            continue;
        }
        draw_row_ground(dc, RECT{0, y, content_width_, y + kRow},
                        chosen_id_ && preset->id == *chosen_id_);
        preset->Draw(dc, RECT{4, y + 4, 28, y + 28});
        dc.StrokeRect(RECT{4, y + 4, 28, y + 28}, RGB(0, 0, 0));
        draw_row_name(dc, preset->name.c_str(), 40, y + 21);
    }
}

void CQB_VemoControlGradientPresets::PresentToWindow() {
    if (hwnd_) {
        buffer_.Present(hwnd_);
    }
}

bool CQB_VemoControlGradientPresets::OnButtonDown(int, int y) {
    const CQB_VemoGradientPresetSet* set = CQB_VemoGradientPresetSet::GetDefault();
    if (!set || y < 0) {
        return false;
    }
    const std::size_t index = static_cast<std::size_t>(GetScrollRow() + y / kRow);
    if (index >= set->gradients.size() || !set->gradients[index]) {
        return false;
    }
    const CQB_VemoGradient& preset = *set->gradients[index];
    chosen_id_ = preset.id;
    show();
    if (links_.edited) {
        links_.edited->Assign(preset);
    }
    if (links_.settings) {
        // A new gradient: the old stop pointer is gone with the old stops.
        links_.settings->SelectStop(nullptr);
    }
    if (links_.preview) {
        links_.preview->Repaint();
    }
    if (links_.settings) {
        links_.settings->Refresh();
    }
    if (links_.remove_button) {
        links_.remove_button->Enable(!preset.built_in);
    }
    if (links_.chosen) {
        links_.chosen();
    }
    return false;
}

std::optional<LRESULT> CQB_VemoControlGradientPresets::OnWindowMessage(UINT message, WPARAM,
                                                                       LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { PresentToWindow(); });
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            break;
        default:
            break;
    }
    return std::nullopt;
}
