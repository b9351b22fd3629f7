// The lattice preview and the line-style sample.
#include "ui/controls/lattice_preview.h"

#include <cairo.h>

#include <algorithm>

#include "core/text/color.h"
#include "document/fills/line_style.h"
#include "document/objects/object.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "ui/controls/object_preview.h"

using namespace ::win;

namespace {


}  // namespace

// ---------------------------------------------------------------------------------------------
// Lattice preview

CQB_VemoControlLatticePreview::CQB_VemoControlLatticePreview(CQB_Dialog* dialog)
    : dialog_(dialog) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlLatticePreview>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlLatticePreview::~CQB_VemoControlLatticePreview() {
    objects_ = nullptr;
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlLatticePreview::OnAttached() {
    bind_user_data();
    ResetBuffers();
    return true;
}

void CQB_VemoControlLatticePreview::ResetBuffers() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    width_ = w;
    height_ = h;
    buffer_.Fit(w, h);
    if (cairo_t* cr = buffer_.Cairo()) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    buffer_.Context().Clear(kWhite);
    layout_ = RECT{0, 0, w, h};
}

void CQB_VemoControlLatticePreview::PresentToWindow() {
    buffer_.Blit(hwnd_, width_, height_);
}

bool CQB_VemoControlLatticePreview::SetObjects(const Shapes* shapes, bool inverse) {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    if (w > width_ || h > height_ || !HasContext()) {
        buffer_.Fit(w, h);
        if (cairo_t* cr = buffer_.Cairo()) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }
    width_ = w;
    height_ = h;
    layout_ = RECT{0, 0, w, h};
    objects_ = shapes;
    buffer_.Context().Clear(inverse ? kInverseGround : kWhite);
    if (cairo_t* cr = buffer_.Cairo()) {
        cairo_set_line_width(cr, 1);
    }
    Render(inverse);
    Present();
    return true;
}

void CQB_VemoControlLatticePreview::Clear() {
    buffer_.Context().Clear(kWhite);
    Present();
}

bool CQB_VemoControlLatticePreview::HasContext() const {
    return buffer_.Cairo() != nullptr;
}

void CQB_VemoControlLatticePreview::ResizeBuffers(int width, int height) {
    if (width != width_ || height != height_) {
        buffer_.Fit(width, height);
        width_ = width;
        height_ = height;
    }
}

void CQB_VemoControlLatticePreview::Present() {
    PresentToWindow();
}

void CQB_VemoControlLatticePreview::GetObjectsSize(double* width, double* height) const {
    tarnix::ui::preview_objects_size(objects_, width, height);
}

void CQB_VemoControlLatticePreview::GetObjectsOrigin(double* x, double* y) const {
    tarnix::ui::preview_objects_origin(objects_, x, y);
}

void CQB_VemoControlLatticePreview::Render(bool inverse) {
    cairo_t* cr = buffer_.Cairo();
    if (!objects_ || !cr) {
        return;
    }
    double w = 0;
    double h = 0;
    GetObjectsSize(&w, &h);
    w = w == 0 ? 1 : w;
    h = h == 0 ? 1 : h;
    double x0 = 0;
    double y0 = 0;
    GetObjectsOrigin(&x0, &y0);
    CQB_DrawContext& dc = buffer_.Context();
    cairo_save(cr);
    ++dc.save_depth;
    cairo_scale(cr, scale_x_, scale_y_);
    translate_x_ = width_ / 2.0 - kInternalUnitsPerInch * (x0 + w / 2);
    translate_y_ = height_ / 2.0 - kInternalUnitsPerInch * (y0 + h / 2);
    cairo_translate(cr, translate_x_, translate_y_);
    const CQB_Color fill = CQB_Color::FromColorRef(inverse ? kWhite : kShapeFill);
    const CQB_Color stroke = CQB_Color::FromColorRef(kShapeStroke);
    bool first = true;
    for (CQB_VemoObject* shape : *objects_) {
        if (!shape) {
            continue;
        }
        shape->Draw(dc, kDrawFlags, &fill, &stroke);
        const auto& b = shape->GetBounds();
        drawn_[0] = first ? b.x1 : std::min(drawn_[0], b.x1);
        drawn_[1] = first ? b.x2 : std::max(drawn_[1], b.x2);
        drawn_[2] = first ? b.y1 : std::min(drawn_[2], b.y1);
        drawn_[3] = first ? b.y2 : std::max(drawn_[3], b.y2);
        first = false;
    }
    cairo_restore(cr);
    --dc.save_depth;
}

std::optional<LRESULT> CQB_VemoControlLatticePreview::OnWindowMessage(UINT message, WPARAM,
                                                                      LPARAM) {
    if (message == WM_PAINT) {
        tarnix::ui::paint_window(hwnd_, [this] { PresentToWindow(); });
        return 0;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Line-style preview

CQB_VemoControlLineStylePreview::CQB_VemoControlLineStylePreview(CQB_Dialog* dialog)
    : dialog_(dialog) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlLineStylePreview>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlLineStylePreview::~CQB_VemoControlLineStylePreview() {
    style_ = nullptr;
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlLineStylePreview::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    return true;
}

void CQB_VemoControlLineStylePreview::Repaint() {
    DrawSample();
}

void CQB_VemoControlLineStylePreview::DrawSampleOn(HDC dc, const RECT& rect) const {
    if (style_) {
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        DrawPreview(*style_, dc, rect);
        return;
    }
    const int middle = rect.top + (rect.bottom - rect.top) / 2;
    MoveToEx(dc, rect.left + 4, middle, nullptr);
    LineTo(dc, rect.right - 4, middle);
}

void CQB_VemoControlLineStylePreview::DrawSample() {
    if (!hwnd_) {
        return;
    }
    RECT client{};
    ::win::GetClientRect(hwnd_, &client);
    if (HDC dc = GetDC(hwnd_)) {
        // Erasing is the control frame's to skip; the field outside a style is the class's.
        if (!style_) {
            FillRect(dc, &client, tarnix::framework::solid_control_brush());
        }
        DrawSampleOn(dc, client);
        ReleaseDC(hwnd_, dc);
    }
}

std::optional<LRESULT> CQB_VemoControlLineStylePreview::OnWindowMessage(UINT message, WPARAM,
                                                                        LPARAM) {
    if (message == WM_PAINT) {
        tarnix::ui::paint_window(hwnd_, [this] { DrawSample(); });
        return 0;
    }
    return std::nullopt;
}
