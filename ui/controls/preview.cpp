// The generic preview: grey field, 16-pixel grid and the owner's picture fitted and centred.
#include "ui/controls/preview.h"

#include <cairo.h>

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"

using namespace ::win;

namespace {


}  // namespace

CQB_VemoControlPreview::CQB_VemoControlPreview() {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlPreview>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlPreview::~CQB_VemoControlPreview() {
    event_.ClearHandlers();
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlPreview::OnAttached() {
    bind_user_data();
    buffer_.FitWindow(hwnd_);
    buffer_.Context().Clear(kWhite);
    return true;
}

bool CQB_VemoControlPreview::Enable(bool enable) {
    enabled_ = enable;
    return true;
}

void CQB_VemoControlPreview::GetContentSize(int* width, int* height) const {
    *width = 0;
    *height = 0;
}

bool CQB_VemoControlPreview::CreateOwnWindow(HWND parent, int item_id, const CQB_Rect& rect) {
    return create_own_window(parent, item_id, rect, kClassName, WS_EX_CLIENTEDGE) && OnAttached();
}

bool CQB_VemoControlPreview::Reset() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    MakeBuffer(w, h);
    if (cairo_t* cr = buffer_.Cairo()) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    buffer_.Context().Clear(kWhite);
    return true;
}

bool CQB_VemoControlPreview::Present() {
    buffer_.Blit(hwnd_, LaidOutWidth(), LaidOutHeight());
    return false;
}

bool CQB_VemoControlPreview::MakeBuffer(int width, int height) {
    buffer_.Fit(width, height);
    return HasBuffer();
}

bool CQB_VemoControlPreview::HasBuffer() const {
    return buffer_.Cairo() != nullptr;
}

bool CQB_VemoControlPreview::follow_client_size() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    if (w != LaidOutWidth() || h != LaidOutHeight() || !HasBuffer()) {
        MakeBuffer(w, h);
        // The owner's picture is painted, not filled: the context's own rule.
        if (cairo_t* cr = buffer_.Cairo()) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }
    return HasBuffer();
}

void CQB_VemoControlPreview::DrawGrid() {
    cairo_t* cr = buffer_.Cairo();
    if (!cr) {
        return;
    }
    int w = LaidOutWidth();
    int h = LaidOutHeight();
    cairo_set_source_rgb(cr, 2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0);
    for (int i = 1; i <= w / kGridStep; ++i) {
        cairo_move_to(cr, i * kGridStep, 0);
        cairo_line_to(cr, i * kGridStep, h);
    }
    for (int i = 1; i <= h / kGridStep; ++i) {
        cairo_move_to(cr, 0, i * kGridStep);
        cairo_line_to(cr, w, i * kGridStep);
    }
    cairo_stroke(cr);
}

bool CQB_VemoControlPreview::ShowPicture(CQB_DrawContext* picture, int) {
    if (!follow_client_size()) {
        return true;
    }
    cairo_t* cr = buffer_.Cairo();
    buffer_.Context().Clear(kField);
    cairo_set_line_width(cr, 1);
    DrawGrid();
    std::int64_t w = picture ? picture->Width() : 0;
    std::int64_t h = picture ? picture->Height() : 0;
    if (picture && picture->surface && w > 0 && h > 0) {
        // Fit without enlarging: e is the drawn height, f the drawn width.
        std::int64_t W = LaidOutWidth();
        std::int64_t H = LaidOutHeight();
        std::int64_t e = W < w ? h * W / w : h;
        std::int64_t f = 0;
        if (H < e) {
            e = H;
            f = w * H / h;
        } else {
            f = W < w ? W : w;
        }
        if (e > 0 && f > 0) {
            double sx = double(f) / double(w);
            double sy = double(e) / double(h);
            cairo_save(cr);
            cairo_scale(cr, sx, sy);
            cairo_translate(cr, double((W - f) / 2) / sx, double((H - e) / 2) / sy);
            cairo_set_source_surface(cr, picture->surface, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    Present();
    return true;
}

void CQB_VemoControlPreview::Clear() {
    buffer_.Context().Clear(kWhite);
    Present();
}

void CQB_VemoControlPreview::Refresh() {
    if (!follow_client_size()) {
        return;
    }
    buffer_.Context().Clear(kField);
    cairo_set_line_width(buffer_.Cairo(), 1);
    DrawGrid();
    event_.Fire(this);
}

std::optional<LRESULT> CQB_VemoControlPreview::OnWindowMessage(UINT message, WPARAM wparam,
                                                               LPARAM lparam) {
    return tarnix::ui::pointer_control_message(
        hwnd_, message, lparam, [this] { Present(); },
        [&](int x, int y) { return OnButtonDown(x, y, wparam); },
        [&](int x, int y) { return OnButtonUp(x, y, wparam); },
        [&](int x, int y) { return OnMove(x, y, wparam); });
}
