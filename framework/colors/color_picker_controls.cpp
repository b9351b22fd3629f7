// Colour boxes, hue bar, saturation and value map, palette list and grid of the colour picker.
#include "framework/colors/color_picker_controls.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/colors/color_palettes.h"
#include "framework/colors/color_picker.h"
#include "framework/controls/control_class.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/code_page.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {

constexpr int kDibKind = 2;
constexpr int kDibWithViewKind = 7;

using tarnix::framework::client_size;
using tarnix::framework::control_of;
using tarnix::framework::fit_canvas;
using tarnix::framework::self_drawn_message;

// The picker's classes: under the language module, green or black.
void register_class(const wchar_t* name, WNDPROC proc, bool black_background, bool* done,
                    UINT style = 0) {
    tarnix::framework::ControlClass cls;
    cls.name = name;
    cls.proc = proc;
    cls.style = style;
    cls.background = black_background ? tarnix::framework::black_control_brush()
                                      : tarnix::framework::solid_control_brush();
    tarnix::framework::register_control_class(cls, done);
}

std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::min(255.0, std::floor(v * 255.0 + 0.5)));
}

void set_rgb(cairo_t* cr, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
}

// The canvas fitted to the window and its pixels written by `fill(data, stride, w, h)`; false
// when the canvas has no pixels to write.
template <class Fill>
bool fill_pixels(CQB_DrawContext& canvas, HWND hwnd, Fill fill) {
    fit_canvas(canvas, hwnd, kDibWithViewKind);
    if (!canvas.cr || !canvas.image_view) {
        return false;
    }
    cairo_surface_flush(canvas.image_view);
    fill(cairo_image_surface_get_data(canvas.image_view),
         cairo_image_surface_get_stride(canvas.image_view), canvas.Width(), canvas.Height());
    cairo_surface_mark_dirty(canvas.image_view);
    return true;
}

// The window procedure of the model bar and map: painted from their canvas, dragged with the
// left button.
template <class Control>
LRESULT drag_control_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = control_of<Control>(hwnd);
    if (!self) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (auto answer = self_drawn_message(hwnd, message, [self](HDC dc) {
            self->Render();
            self->Blit(dc);
        })) {
        return *answer;
    }
    int x = GET_X_LPARAM(lparam);
    int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTALLKEYS;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            self->OnLButtonDown(x, y, wparam);
            break;
        case WM_MOUSEMOVE:
            self->OnMouseMove(x, y, wparam);
            break;
        case WM_LBUTTONUP:
            SetFocus(hwnd);
            self->OnLButtonUp(x, y, wparam);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

void FillHueBar(std::uint8_t* pixels, int stride, int width, int height) {
    if (!pixels || width < 1 || height < 1) {
        return;
    }
    double step = 360.0 / height;
    double hue = 360.0;
    for (int y = 0; y < height; ++y, hue -= step) {
        double r = 0;
        double g = 0;
        double b = 0;
        HsvToRgb(hue >= 360.0 ? 0.0 : std::max(0.0, hue), 1, 1, r, g, b);
        std::uint32_t px = (std::uint32_t(channel(r)) << 16) | (std::uint32_t(channel(g)) << 8) |
                           channel(b);
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y) * stride);
        std::fill(row, row + width, px);
    }
}

void FillSaturationValueMap(std::uint8_t* pixels, int stride, int width, int height, double hue) {
    if (!pixels || width < 1 || height < 1) {
        return;
    }
    hue = std::clamp(hue, 0.0, 360.0);
    double dv = 1.0 / height;
    double ds = 1.0 / width;
    double value = 1.0;
    for (int y = 0; y < height; ++y, value -= dv) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + std::size_t(y) * stride);
        double saturation = 0;
        double v = std::clamp(value, 0.0, 1.0);
        for (int x = 0; x < width; ++x, saturation += ds) {
            double r = 0;
            double g = 0;
            double b = 0;
            HsvToRgb(hue, std::min(saturation, 1.0), v, r, g, b);
            row[x] = (std::uint32_t(channel(r)) << 16) | (std::uint32_t(channel(g)) << 8) |
                     channel(b);
        }
    }
}

// ---- Canvas controls ----

namespace tarnix::framework {

ColorPickerCanvasControl::~ColorPickerCanvasControl() {
    canvas_.Release();
    CQB_Control::DetachWindow();
}

bool ColorPickerCanvasControl::OnAttached() {
    bind_user_data();
    return true;
}

void ColorPickerCanvasControl::Blit(HDC dc) {
    canvas_.BlitToDC(0, 0, dc, 0, 0, canvas_.Width(), canvas_.Height());
}

bool ColorPickerDragControl::OnLButtonDown(int x, int y, WPARAM) {
    SetCapture();
    dragging_ = true;
    track(x, y);
    return false;
}

bool ColorPickerDragControl::OnMouseMove(int x, int y, WPARAM) {
    if (dragging_) {
        track(x, y);
    }
    return false;
}

bool ColorPickerDragControl::OnLButtonUp(int, int, WPARAM) {
    ReleaseCapture();
    dragging_ = false;
    return false;
}

}  // namespace tarnix::framework

// ---- Colour box ----

CQB_ControlColorPickerColorBox::CQB_ControlColorPickerColorBox(CQB_ColorPickerDialog* owner)
    : ColorPickerCanvasControl(owner) {
    static bool registered = false;
    register_class(kClassName, &Proc, false, &registered);
}

void CQB_ControlColorPickerColorBox::SetColor(const CQB_Color& color) {
    color_ = color;
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

bool CQB_ControlColorPickerColorBox::OnClick(int, int, WPARAM) {
    if (owner_) {
        owner_->SetColor(color_);
    }
    return false;
}

void CQB_ControlColorPickerColorBox::Paint(HDC dc) {
    Render();
    Blit(dc);
}

bool CQB_ControlColorPickerColorBox::ResizeCanvas(int width, int height) {
    width = std::clamp(width, 1, 32767);
    height = std::clamp(height, 1, 32767);
    if (canvas_.cr && canvas_.Width() == width && canvas_.Height() == height) {
        return true;
    }
    return canvas_.CreateSurface(width, height, kDibKind);
}

void CQB_ControlColorPickerColorBox::frame(double width, bool selected) {
    cairo_t* cr = canvas_.cr;
    double w = canvas_.Width();
    double h = canvas_.Height();
    cairo_set_line_width(cr, width);
    // Raised: light along the top and right, shadow along the left and bottom; a selected
    // box is sunken, the two swapped.
    set_rgb(cr, selected ? 136 / 255.0 : 1, selected ? 136 / 255.0 : 1, selected ? 136 / 255.0 : 1);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h);
    cairo_stroke(cr);
    double other = selected ? 1 : 136 / 255.0;
    set_rgb(cr, other, other, other);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, h);
    cairo_line_to(cr, w, h);
    cairo_stroke(cr);
}

void CQB_ControlColorPickerColorBox::Render() {
    int w = 0;
    int h = 0;
    client_size(hwnd_, &w, &h);
    if (!canvas_.cr || canvas_.Width() != std::max(1, w) || canvas_.Height() != std::max(1, h)) {
        ResizeCanvas(w, h);
    }
    if (!canvas_.cr) {
        return;
    }
    CQB_Color c = color_;
    canvas_.Clear(c.ToColorRef());
    frame(2, false);
}

LRESULT CQB_ControlColorPickerColorBox::Proc(HWND hwnd, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
    auto* self = control_of<CQB_ControlColorPickerColorBox>(hwnd);
    if (!self) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (auto answer = self_drawn_message(hwnd, message, [self](HDC dc) { self->Paint(dc); })) {
        return *answer;
    }
    switch (message) {
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            self->OnClick(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), wparam);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

CQB_ControlColorPickerColorBoxCustom::CQB_ControlColorPickerColorBoxCustom(
    CQB_ColorPickerDialog* owner, int slot)
    : CQB_ControlColorPickerColorBox(owner), slot_(slot) {}

bool CQB_ControlColorPickerColorBoxCustom::OnClick(int, int, WPARAM) {
    if (!owner_) {
        return false;
    }
    owner_->SetColor(color_);
    if (CQB_ControlColorPickerColorBoxCustom* previous = owner_->Target()) {
        previous->SetSelected(false);
    }
    owner_->SetTarget(this);
    SetSelected(true);
    return false;
}

void CQB_ControlColorPickerColorBoxCustom::SetSelected(bool selected) {
    selected_ = selected;
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_ControlColorPickerColorBoxCustom::Render() {
    CQB_ControlColorPickerColorBox::Render();
    if (!canvas_.cr || !selected_) {
        return;
    }
    CQB_Color c = color_;
    canvas_.Clear(c.ToColorRef());
    frame(5, true);
    cairo_t* cr = canvas_.cr;
    double w = canvas_.Width();
    double h = canvas_.Height();
    cairo_set_line_width(cr, 3);
    set_rgb(cr, 0, 0, 1);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, h);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, w, 0);
    cairo_close_path(cr);
    cairo_stroke(cr);
}

// ---- Hue bar ----

CQB_ControlColorPickerModelBar::CQB_ControlColorPickerModelBar(CQB_ColorPickerDialog* owner)
    : ColorPickerDragControl(owner) {
    static bool registered = false;
    register_class(kClassName, &Proc, false, &registered);
}

void CQB_ControlColorPickerModelBar::Render() {
    if (!fill_pixels(canvas_, hwnd_, FillHueBar)) {
        return;
    }
    int w = canvas_.Width();
    int h = canvas_.Height();
    double f = owner_ ? owner_->BarFraction() : 0;
    int top = static_cast<int>(h * f - 6);
    cairo_t* cr = canvas_.cr;
    cairo_save(cr);
    cairo_move_to(cr, 0, top);
    cairo_line_to(cr, 8, top + 6);
    cairo_line_to(cr, 0, top + 12);
    cairo_close_path(cr);
    cairo_move_to(cr, w, top);
    cairo_line_to(cr, w - 8, top + 6);
    cairo_line_to(cr, w, top + 12);
    cairo_close_path(cr);
    set_rgb(cr, 50 / 255.0, 50 / 255.0, 50 / 255.0);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    set_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CQB_ControlColorPickerModelBar::InvalidateNoErase() {
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_ControlColorPickerModelBar::track(int, int y) {
    int w = 0;
    int h = 0;
    client_size(hwnd_, &w, &h);
    h = std::max(1, h);
    if (!owner_) {
        return;
    }
    owner_->SetBarFraction(std::clamp(static_cast<double>(y) / h, 0.0, 1.0));
    owner_->ApplyModelValues();
    InvalidateNoErase();
    if (owner_->ModelsPane().Map().GetHwnd()) {
        InvalidateRect(owner_->ModelsPane().Map().GetHwnd(), nullptr, FALSE);
    }
}

LRESULT CQB_ControlColorPickerModelBar::Proc(HWND hwnd, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
    return drag_control_proc<CQB_ControlColorPickerModelBar>(hwnd, message, wparam, lparam);
}

// ---- Saturation and value map ----

CQB_ControlColorPickerModelMap::CQB_ControlColorPickerModelMap(CQB_ColorPickerDialog* owner)
    : ColorPickerDragControl(owner) {
    static bool registered = false;
    register_class(kClassName, &Proc, false, &registered);
}

void CQB_ControlColorPickerModelMap::Render() {
    const double f = owner_ ? owner_->BarFraction() : 0;
    const double hue = 360.0 - 360.0 * f;
    if (!fill_pixels(canvas_, hwnd_, [hue](unsigned char* data, int stride, int w, int h) {
            FillSaturationValueMap(data, stride, w, h, hue);
        })) {
        return;
    }
    int w = canvas_.Width();
    int h = canvas_.Height();
    double mx = owner_ ? owner_->MapX() : 0;
    double my = owner_ ? owner_->MapY() : 0;
    double cx = (1 - mx) * w;
    double cy = h - (1 - my) * h;
    cairo_t* cr = canvas_.cr;
    cairo_set_line_width(cr, 1);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 6, 0, 2 * M_PI);
    set_rgb(cr, 50 / 255.0, 50 / 255.0, 50 / 255.0);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 7, 0, 2 * M_PI);
    set_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
}

void CQB_ControlColorPickerModelMap::track(int x, int y) {
    int w = 0;
    int h = 0;
    client_size(hwnd_, &w, &h);
    w = std::max(1, w);
    h = std::max(1, h);
    if (!owner_) {
        return;
    }
    owner_->SetMapFractions(std::clamp(static_cast<double>(w - x) / w, 0.0, 1.0),
                            std::clamp(static_cast<double>(y) / h, 0.0, 1.0));
    owner_->ApplyModelValues();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CQB_ControlColorPickerModelMap::Proc(HWND hwnd, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
    return drag_control_proc<CQB_ControlColorPickerModelMap>(hwnd, message, wparam, lparam);
}

// ---- Palette views ----

CQB_ControlColorPickerPaletteView::~CQB_ControlColorPickerPaletteView() {
    canvas_.Release();
    CQB_Control::DetachWindow();
}

void CQB_ControlColorPickerPaletteView::attach_rows() {
    bind_user_data();
    if (View()) {
        View()->SetVerticalUnit(kRow);
    }
}

bool CQB_ControlColorPickerPaletteView::resize_to_client() {
    int w = 0;
    int h = 0;
    client_size(hwnd_, &w, &h);
    if (w <= 0 || h <= 0 || (canvas_.cr && canvas_.Width() == w && canvas_.Height() == h)) {
        return false;
    }
    return canvas_.CreateSurface(w, h, kDibKind);
}

void CQB_ControlColorPickerPaletteView::OnScroll() {
    if (View()) {
        int x = 0;
        int y = 0;
        View()->GetScrollPos(&x, &y);
        View()->UpdateScrollBars(x, y);
    }
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_ControlColorPickerPaletteView::UpdateView(bool present) {
    Render();
    if (present && hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_ControlColorPickerPaletteView::Paint(HDC dc) {
    if (resize_to_client() || !canvas_.cr) {
        Render();
    }
    if (!canvas_.cr) {
        return;
    }
    RECT client{};
    ::win::GetClientRect(hwnd_, &client);
    SetStretchBltMode(dc, HALFTONE);
    canvas_.StretchToDC(RECT{0, 0, canvas_.Width(), canvas_.Height()}, dc, client);
}

void CQB_ControlColorPickerPaletteView::pick(CQB_ColorPaletteEntry* entry) {
    selected_ = entry;
    Render();
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (pane_ && pane_->Owner()) {
        pane_->Owner()->SetColor(entry->color);
    }
}

LRESULT CQB_ControlColorPickerPaletteView::Proc(HWND hwnd, UINT message, WPARAM wparam,
                                                LPARAM lparam) {
    auto* self = control_of<CQB_ControlColorPickerPaletteView>(hwnd);
    if (!self) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    if (auto answer = self_drawn_message(hwnd, message, [self](HDC dc) { self->Paint(dc); })) {
        return *answer;
    }
    int x = GET_X_LPARAM(lparam);
    int y = GET_Y_LPARAM(lparam);
    bool grid = dynamic_cast<CQB_ControlColorPickerPaletteColors*>(self) != nullptr;
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTALLKEYS;
        case WM_SIZE:
            if (auto* g = dynamic_cast<CQB_ControlColorPickerPaletteColors*>(self)) {
                g->OnSize();
            }
            break;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            self->OnLButtonDown(x, y);
            break;
        case WM_MOUSEMOVE:
            if (grid) {
                SetFocus(hwnd);
                self->OnMouseMove(x, y);
            }
            break;
        case WM_RBUTTONUP:
            if (!grid) {
                SetFocus(hwnd);
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

CQB_ControlColorPickerPaletteColorList::CQB_ControlColorPickerPaletteColorList(
    CQB_ColorPickerSwatchPane* pane)
    : CQB_ControlColorPickerPaletteView(pane) {
    static bool registered = false;
    register_class(kClassName, &Proc, true, &registered, CS_DBLCLKS);
}

bool CQB_ControlColorPickerPaletteColorList::OnAttached() {
    attach_rows();
    resize_to_client();
    Render();
    return true;
}

void CQB_ControlColorPickerPaletteColorList::GetContentSize(int* width, int* height) const {
    if (width) {
        *width = content_width_;
    }
    if (height) {
        *height = palette_ ? static_cast<int>(palette_->entries.size()) : 0;
    }
}

bool CQB_ControlColorPickerPaletteColorList::OnLButtonDown(int, int y) {
    if (!palette_ || y < 0) {
        return false;
    }
    std::size_t index = static_cast<std::size_t>(y / kRow + GetScrollRow());
    if (index < palette_->entries.size()) {
        pick(palette_->entries[index].get());
    }
    return false;
}

void CQB_ControlColorPickerPaletteColorList::Render() {
    resize_to_client();
    if (!canvas_.cr) {
        return;
    }
    canvas_.Clear(RGB(255, 255, 255));
    if (!palette_) {
        return;
    }
    std::size_t r0 = static_cast<std::size_t>(GetScrollRow());
    if (r0 >= palette_->entries.size()) {
        return;
    }
    RECT view{};
    if (!View() || !View()->GetContentClientRect(&view)) {
        ::win::GetClientRect(hwnd_, &view);
    }
    int w = view.right - view.left;
    int visible = view.bottom - view.top;
    content_width_ = std::max(1, w);
    cairo_t* cr = canvas_.cr;
    for (std::size_t i = r0; i < palette_->entries.size(); ++i) {
        int y = static_cast<int>(i - r0) * kRow;
        if (y >= visible) {
            break;
        }
        CQB_ColorPaletteEntry& e = *palette_->entries[i];
        RECT row{0, y, w, y + kRow};
        if (selected_ && selected_->id == e.id) {
            canvas_.FillRect(row, RGB(181, 212, 255));
        }
        canvas_.StrokeRect(row, RGB(204, 204, 204));
        CQB_Color c = e.color;
        canvas_.FillRect(RECT{4, y + 4, 20, y + 20}, c.ToColorRef());
        std::string name;
        tarnix::platform::wide_to_utf8(e.name.c_str(), name);
        set_rgb(cr, 0, 0, 0);
        cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10 * 96.0 / 72.0);
        cairo_move_to(cr, 32, y + 17);
        cairo_show_text(cr, name.c_str());
    }
}

CQB_ControlColorPickerPaletteColors::CQB_ControlColorPickerPaletteColors(
    CQB_ColorPickerSwatchPane* pane)
    : CQB_ControlColorPickerPaletteView(pane) {
    static bool registered = false;
    register_class(kClassName, &Proc, false, &registered, CS_DBLCLKS);
}

void CQB_ControlColorPickerPaletteColors::set_size(int width, int height) {
    width_ = width;
    height_ = height;
    // A grid narrower than one cell still has one column.
    columns_ = std::max(1, width / kRow);
}

void CQB_ControlColorPickerPaletteColors::relayout() {
    int w = 0;
    int h = 0;
    client_size(hwnd_, &w, &h);
    set_size(w, h);
    resize_to_client();
    Render();
}

bool CQB_ControlColorPickerPaletteColors::OnAttached() {
    attach_rows();
    relayout();
    return true;
}

bool CQB_ControlColorPickerPaletteColors::OnSize() {
    relayout();
    InvalidateRect(hwnd_, nullptr, FALSE);
    return true;
}

bool CQB_ControlColorPickerPaletteColors::ResizeIfChanged() {
    int w = 0;
    int h = 0;
    client_size(hwnd_, &w, &h);
    if (w <= 0 || h <= 0 || (w == width_ && h == height_)) {
        return false;
    }
    set_size(w, h);
    resize_to_client();
    return true;
}

void CQB_ControlColorPickerPaletteColors::GetContentSize(int* width, int* height) const {
    int w = width_;
    int rows = 500;
    if (palette_) {
        int n = static_cast<int>(palette_->entries.size());
        rows = n / columns_ + (n % columns_ ? 1 : 0);
    }
    if (width) {
        *width = w;
    }
    if (height) {
        *height = rows;
    }
}

int CQB_ControlColorPickerPaletteColors::HitTest(int x, int y) const {
    if (x < 0 || y < 0 || x / kRow >= columns_) {
        return -1;
    }
    long long index = (static_cast<long long>(y / kRow) + GetScrollRow()) * columns_ + x / kRow;
    return index > INT32_MAX ? -1 : static_cast<int>(index);
}

bool CQB_ControlColorPickerPaletteColors::OnLButtonDown(int x, int y) {
    if (!palette_) {
        return false;
    }
    int index = HitTest(x, y);
    if (index >= 0 && index < static_cast<int>(palette_->entries.size())) {
        pick(palette_->entries[index].get());
    }
    return false;
}

bool CQB_ControlColorPickerPaletteColors::OnMouseMove(int x, int y) {
    if (!palette_ || !pane_) {
        return false;
    }
    int index = HitTest(x, y);
    pane_->SetHoverName(index >= 0 && index < static_cast<int>(palette_->entries.size())
                            ? palette_->entries[index]->name.c_str()
                            : L"");
    return false;
}

void CQB_ControlColorPickerPaletteColors::Render() {
    int r0 = GetScrollRow();
    ResizeIfChanged();
    resize_to_client();
    if (!canvas_.cr) {
        return;
    }
    canvas_.Clear(RGB(255, 255, 255));
    if (!palette_) {
        return;
    }
    int n = columns_;
    int count = static_cast<int>(palette_->entries.size());
    int full = n >= 1 ? count / n : 0;
    int rest = n >= 1 ? count % n : 0;
    cairo_t* cr = canvas_.cr;
    cairo_set_line_width(cr, 1);
    auto cell = [&](int index, int x, int y) {
        CQB_Color c = palette_->entries[index]->color;
        std::uint32_t packed = c.ToColorRef();
        cairo_rectangle(cr, x, y, kRow, kRow);
        set_rgb(cr, (packed & 0xFF) / 255.0, ((packed >> 8) & 0xFF) / 255.0,
                ((packed >> 16) & 0xFF) / 255.0);
        cairo_fill_preserve(cr);
        set_rgb(cr, 136 / 255.0, 136 / 255.0, 136 / 255.0);
        cairo_stroke(cr);
    };
    int y = 0;
    for (int row = r0; row < full && y < canvas_.Height(); ++row, y += kRow) {
        for (int col = 0; col < n; ++col) {
            cell(row * n + col, col * kRow, y);
        }
    }
    if (r0 <= full && y < canvas_.Height()) {
        for (int col = 0; col < rest; ++col) {
            cell(full * n + col, col * kRow, y);
        }
    }
}
