#include "ui/dialogs/trace_preview.h"

#include <cairo.h>

#include <algorithm>
#include <tuple>

#include "core/draw/image.h"
#include "document/objects/object.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"

using namespace ::win;
using tarnix::ui::TracePreviewEditor;

namespace {

constexpr std::uint32_t kResultFlags = 0x11805;
constexpr std::uint32_t kResultNodeFlags = 0x118C5;

// Keeps a cairo image surface over pixels the caller owns for one drawing.
class WrappedSurface {
public:
    WrappedSurface(std::vector<std::uint32_t>& pixels, int width, int height)
        : surface_(
              cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                  CAIRO_FORMAT_ARGB32, width, height, width * 4)) {}
    ~WrappedSurface() { cairo_surface_destroy(surface_); }
    WrappedSurface(const WrappedSurface&) = delete;
    WrappedSurface& operator=(const WrappedSurface&) = delete;
    cairo_surface_t* get() const { return surface_; }

private:
    cairo_surface_t* surface_;
};

void set_rgb(cairo_t* cr, int red, int green, int blue) {
    cairo_set_source_rgb(cr, red / 255.0, green / 255.0, blue / 255.0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared view

namespace tarnix::ui {

bool TraceBufferedView::OnAttached() {
    attach_window();
    follow_window();
    return true;
}

void TraceBufferedView::UpdateView(bool present) {
    Render();
    if (present) {
        Present();
    }
}

void TraceBufferedView::OnScroll() {
    UpdateView(true);
}

void TraceBufferedView::Present() {
    if (hwnd_) {
        buffer_.Present(hwnd_);
    }
}

std::optional<std::pair<int, int>> TraceBufferedView::client_extent() const {
    if (!hwnd_) {
        return std::nullopt;
    }
    int w = 0;
    int h = 0;
    window_size(&w, &h);
    return std::pair(std::max(w, 1), std::max(h, 1));
}

void TraceBufferedView::paint() {
    paint_window(hwnd_, [this] {
        Render();
        Present();
    });
}

}  // namespace tarnix::ui

// ---------------------------------------------------------------------------------------------
// Preview

CQB_VemoControlAutotrace4Preview::CQB_VemoControlAutotrace4Preview(
    CQB_VemoTracePreviewListener* listener)
    : listener_(listener) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlAutotrace4Preview>(
        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), &registered);
}

CQB_VemoControlAutotrace4Preview::~CQB_VemoControlAutotrace4Preview() = default;

void CQB_VemoControlAutotrace4Preview::GetContentSize(int* width, int* height) const {
    editor_.view.ContentSize(width, height);
}

void CQB_VemoControlAutotrace4Preview::SetScrollPosition(int x, int y) {
    if (CQB_ControlScrollView* view = View()) {
        view->UpdateScrollBars(x, y);
    } else {
        editor_.view.scroll_x = x;
        editor_.view.scroll_y = y;
        UpdateView(true);
    }
}

void CQB_VemoControlAutotrace4Preview::SetSourceImage(const CQB_Image& image) {
    const int bytes = image.bits_per_pixel / 8;
    const std::uint64_t count = std::uint64_t{image.width} * image.height;
    source_.clear();
    source_plain_.clear();
    source_width_ = source_height_ = 0;
    if (!image.pixels || (bytes != 3 && bytes != 4) || count == 0 ||
        count * bytes > image.byte_size) {
        editor_.view.image_width = editor_.view.image_height = 0;
        return;
    }
    source_.resize(count);
    source_plain_.resize(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* p = image.pixels.get() + i * bytes;
        const std::uint32_t a = bytes == 4 ? p[3] : 255;
        source_plain_[i] = p[0] | (p[1] << 8) | (p[2] << 16);
        source_[i] =
            (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
    }
    source_width_ = static_cast<int>(image.width);
    source_height_ = static_cast<int>(image.height);
    if (overlay_.empty()) {
        editor_.view.image_width = source_width_;
        editor_.view.image_height = source_height_;
    }
}

void CQB_VemoControlAutotrace4Preview::SetOverlay(CQB_Image* prepared, bool cropped) {
    overlay_.clear();
    prepared_ = nullptr;
    if (prepared) {
        overlay_ = tarnix::ui::MakeTraceOverlay(
            *prepared, cropped ? tarnix::ui::kTraceOverlayCropInk : tarnix::ui::kTraceOverlayInk);
    }
    if (overlay_.empty()) {
        ClearOverlay();
        return;
    }
    prepared_ = prepared->bits_per_pixel == 8 ? prepared : nullptr;
    editor_.view.image_width = static_cast<int>(prepared->width);
    editor_.view.image_height = static_cast<int>(prepared->height);
}

void CQB_VemoControlAutotrace4Preview::ClearOverlay() {
    overlay_.clear();
    prepared_ = nullptr;
    editor_.view.image_width = source_width_;
    editor_.view.image_height = source_height_;
}

void CQB_VemoControlAutotrace4Preview::SetResult(std::unique_ptr<CQB_VemoObject> result) {
    result_ = std::move(result);
}

tarnix::ui::TraceMaskTarget CQB_VemoControlAutotrace4Preview::mask_target() {
    tarnix::ui::TraceMaskTarget target;
    if (prepared_ && prepared_->pixels &&
        std::uint64_t{prepared_->width} * prepared_->height == overlay_.size()) {
        target.prepared = prepared_->pixels.get();
        target.overlay = overlay_.data();
        target.width = static_cast<int>(prepared_->width);
        target.height = static_cast<int>(prepared_->height);
    }
    return target;
}

void CQB_VemoControlAutotrace4Preview::follow_window() {
    const auto extent = client_extent();
    if (!extent) {
        return;
    }
    const auto [w, h] = *extent;
    if (buffer_.Fit(w, h) || w != editor_.view.window_width || h != editor_.view.window_height) {
        editor_.view.window_width = w;
        editor_.view.window_height = h;
        editor_.view.zoom = editor_.view.FitZoom();
    }
}

void CQB_VemoControlAutotrace4Preview::follow_scroll() {
    if (View()) {
        GetScrollPos(&editor_.view.scroll_x, &editor_.view.scroll_y);
    }
}

void CQB_VemoControlAutotrace4Preview::Refresh(int flags) {
    if (flags & kNewBuffer) {
        buffer_.Release();
    }
    follow_window();
    if (flags & kFit) {
        Zoom(2, 0);
        return;
    }
    Render();
    Present();
}

void CQB_VemoControlAutotrace4Preview::Zoom(int kind, double step) {
    follow_window();
    follow_scroll();
    if (!editor_.view.Zoom(kind, step)) {
        return;
    }
    if (CQB_ControlScrollView* view = View()) {
        view->UpdateScrollBars(editor_.view.scroll_x, editor_.view.scroll_y);
    } else {
        UpdateView(true);
    }
}

std::uint32_t CQB_VemoControlAutotrace4Preview::source_pixel(int x, int y) const {
    const auto& view = editor_.view;
    if (source_plain_.empty() || !view.Inside(x, y)) {
        return 0;
    }
    const int sx = std::min(source_width_ - 1,
                            static_cast<int>(std::int64_t{x} * source_width_ / view.image_width));
    const int sy = std::min(source_height_ - 1,
                            static_cast<int>(std::int64_t{y} * source_height_ / view.image_height));
    return source_plain_[static_cast<std::size_t>(sy) * source_width_ + sx];
}

void CQB_VemoControlAutotrace4Preview::Render() {
    follow_window();
    follow_scroll();
    cairo_t* cr = buffer_.Cairo();
    if (!cr) {
        return;
    }
    CQB_DrawContext& dc = buffer_.Context();
    dc.Clear(kWhite);
    const auto& view = editor_.view;
    if (!view.HasImage()) {
        return;
    }
    const double zoom = view.zoom;
    const double iw = view.image_width;
    const double ih = view.image_height;
    cairo_save(cr);
    cairo_translate(cr, view.OriginX(), view.OriginY());
    cairo_scale(cr, zoom, zoom);
    if (!source_.empty()) {
        WrappedSurface source(source_, source_width_, source_height_);
        cairo_save(cr);
        cairo_scale(cr, iw / source_width_, ih / source_height_);
        cairo_set_source_surface(cr, source.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    const double overlay_alpha = 1 - std::clamp(visibility_, 0.0, 1.0);
    if (!overlay_.empty()) {
        WrappedSurface overlay(overlay_, view.image_width, view.image_height);
        cairo_set_source_surface(cr, overlay.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, overlay_alpha);
    } else {
        cairo_rectangle(cr, 0, 0, iw, ih);
        cairo_set_source_rgba(cr, 1, 1, 1, overlay_alpha);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 1 / zoom);
    if (editor_.tool == TracePreviewEditor::kPaint) {
        const tarnix::ui::TraceCrop& brush = editor_.BrushOutline();
        if (!brush.Empty()) {
            cairo_rectangle(cr, brush.left, brush.top, brush.right - brush.left,
                            brush.bottom - brush.top);
            set_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        }
    }
    if (result_) {
        const double old_zoom = dc.zoom;
        dc.zoom = zoom;
        result_->Draw(dc, show_nodes_ ? kResultNodeFlags : kResultFlags, nullptr, nullptr);
        dc.zoom = old_zoom;
    }
    draw_crop(cr);
    cairo_restore(cr);
}

void CQB_VemoControlAutotrace4Preview::draw_crop(cairo_t* cr) {
    const tarnix::ui::TraceCrop& c = editor_.crop;
    const auto& view = editor_.view;
    const double zoom = view.zoom;
    if (c.Empty() && !editor_.crop_mode) {
        return;
    }
    const double iw = view.image_width;
    const double ih = view.image_height;
    cairo_set_source_rgba(cr, 64 / 255.0, 64 / 255.0, 64 / 255.0, 0.5);
    cairo_rectangle(cr, 0, 0, c.left, ih);
    cairo_rectangle(cr, c.right, 0, iw - c.right, ih);
    cairo_rectangle(cr, c.left, 0, c.right - c.left, c.top);
    cairo_rectangle(cr, c.left, c.bottom, c.right - c.left, ih - c.bottom);
    cairo_fill(cr);
    if (!editor_.crop_mode) {
        return;
    }
    set_rgb(cr, 136, 136, 136);
    cairo_set_line_width(cr, 1 / zoom);
    const double dashes[] = {2, 2};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    const double side = TracePreviewEditor::kHandleSize / zoom;
    for (int handle = TracePreviewEditor::kHandleTopLeft;
         handle <= TracePreviewEditor::kHandleLeftMiddle; ++handle) {
        int x = 0;
        int y = 0;
        editor_.HandleCentre(handle, &x, &y);
        if (editor_.DragState() == handle) {
            set_rgb(cr, 0, 0, 255);
        } else {
            set_rgb(cr, 17, 17, 17);
        }
        cairo_rectangle(cr, x - side / 2, y - side / 2, side, side);
        cairo_fill(cr);
    }
}

void CQB_VemoControlAutotrace4Preview::handle(int result) {
    const int what = result & ~TracePreviewEditor::kCapture;
    if (what == TracePreviewEditor::kPicked || what == TracePreviewEditor::kPickEnded ||
        what == TracePreviewEditor::kHover) {
        const std::uint32_t colour = source_pixel(editor_.PickX(), editor_.PickY());
        if (listener_ && what == TracePreviewEditor::kHover) {
            listener_->PreviewColourUnder(colour);
        } else if (listener_) {
            listener_->PreviewColourPicked(what == TracePreviewEditor::kPicked
                                               ? std::optional<std::uint32_t>(colour)
                                               : std::nullopt);
        }
        return;
    }
    if (what == TracePreviewEditor::kRedraw) {
        Render();
        Present();
    }
}

std::optional<LRESULT> CQB_VemoControlAutotrace4Preview::OnWindowMessage(UINT message, WPARAM,
                                                                         LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_SIZE:
            follow_window();
            Zoom(2, 0);
            return 0;
        case WM_LBUTTONDOWN: {
            follow_scroll();
            const int result = editor_.Down(x, y, mask_target());
            if (result & TracePreviewEditor::kCapture) {
                ::win::SetCapture(hwnd_);
            }
            handle(result);
            return 0;
        }
        case WM_MOUSEMOVE:
            follow_scroll();
            handle(editor_.Move(x, y, mask_target()));
            return 0;
        case WM_LBUTTONUP:
            handle(editor_.Up());
            ::win::ReleaseCapture();
            return 0;
        default:
            return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------
// Palette

CQB_VemoControlAutotrace4Palette::CQB_VemoControlAutotrace4Palette() {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlAutotrace4Palette>(
        CreateSolidBrush(RGB(179, 213, 151)), &registered);
}

CQB_VemoControlAutotrace4Palette::~CQB_VemoControlAutotrace4Palette() = default;

void CQB_VemoControlAutotrace4Palette::GetContentSize(int* width, int* height) const {
    *width = layout_.window_width;
    *height = layout_.Rows();
}

void CQB_VemoControlAutotrace4Palette::SetScrollPosition(int x, int y) {
    if (CQB_ControlScrollView* view = View()) {
        view->UpdateScrollBars(x, y);
    } else {
        UpdateView(true);
    }
}

void CQB_VemoControlAutotrace4Palette::SetColours(
    const std::vector<std::array<std::uint8_t, 3>>* colours, std::array<std::uint8_t, 256>* flags) {
    colours_ = colours;
    flags_ = flags;
    layout_.colour_count =
        colours ? static_cast<int>(std::min<std::size_t>(colours->size(), flags->size())) : 0;
    layout_.scroll_row = 0;
    if (CQB_ControlScrollView* view = View()) {
        view->UpdateScrollBars(0, 0);
    } else {
        UpdateView(true);
    }
}

void CQB_VemoControlAutotrace4Palette::follow_window() {
    const auto extent = client_extent();
    if (!extent) {
        return;
    }
    std::tie(layout_.window_width, height_) = *extent;
    buffer_.Fit(layout_.window_width, height_);
}

void CQB_VemoControlAutotrace4Palette::Render() {
    follow_window();
    layout_.scroll_row = GetScrollRow();
    cairo_t* cr = buffer_.Cairo();
    if (!cr) {
        return;
    }
    CQB_DrawContext& dc = buffer_.Context();
    dc.Clear(kWhite);
    if (!colours_ || !flags_) {
        return;
    }
    constexpr int kCell = tarnix::ui::TracePaletteLayout::kCell;
    const int columns = layout_.Columns();
    cairo_set_line_width(cr, 1);
    for (int index = columns * layout_.scroll_row; index < layout_.colour_count; ++index) {
        const int row = index / columns - layout_.scroll_row;
        const int x = (index % columns) * kCell;
        const int top = row * kCell;
        if (top > height_) {
            break;
        }
        const auto& c = (*colours_)[index];
        dc.FillRect(RECT{x, top, x + kCell, top + kCell}, RGB(c[0], c[1], c[2]));
        if ((*flags_)[index] == 0) {
            const int bottom = top + kCell;
            set_rgb(cr, 255, 255, 255);
            cairo_move_to(cr, x - 2 + 0.5, top - 2 + 0.5);
            cairo_line_to(cr, x + 30 + 0.5, bottom - 2 + 0.5);
            cairo_stroke(cr);
            set_rgb(cr, 255, 0, 0);
            cairo_move_to(cr, x + 0.5, top + 0.5);
            cairo_line_to(cr, x + kCell + 0.5, bottom + 0.5);
            cairo_stroke(cr);
        }
        dc.DrawSunkenFrame(RECT{x, top, x + kCell, top + kCell});
    }
}

bool CQB_VemoControlAutotrace4Palette::OnClick(int x, int y) {
    layout_.scroll_row = GetScrollRow();
    const int index = layout_.IndexAt(x, y);
    if (index < 0 || !flags_) {
        return false;
    }
    (*flags_)[index] = (*flags_)[index] ? 0 : 1;
    Render();
    Present();
    return true;
}

std::optional<LRESULT> CQB_VemoControlAutotrace4Palette::OnWindowMessage(UINT message, WPARAM,
                                                                         LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_SIZE:
            UpdateView(true);
            return 0;
        case WM_LBUTTONDOWN:
            OnClick(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            return 0;
        default:
            return std::nullopt;
    }
}
