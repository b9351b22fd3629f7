// The side bar's window: its class, the tab pictures, the back buffer and the messages.
#include <cairo.h>

#include "core/draw/draw_context.h"
#include "framework/controls/control_class.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "ui/panels/properties/prop_side_bar.h"

using namespace win;

namespace {

using Entry = CQB_VemoPropSideBarUI_Entry;

// Every picture a tab can show, edition information to the project-text mark.
constexpr int kTabPictures[] = {935, 754, 757, 753, 759, 760, 756, 755, 879};

// The columns of the active-tab picture's right edge, kept when the picture is narrowed.
constexpr int kTabEdge = 3;

// Blends a 32-bit picture over the buffer (24-bit ones are copied), clipped to it. A picture
// wider than `fit_width` (when given) loses columns before its right edge, so its frame shows
// whole within that width.
void blend_picture(CQB_DrawContext& buffer, const CQB_Image& picture, int x, int y,
                   int fit_width = 0) {
    const int c = picture.bits_per_pixel / 8;
    if (!buffer.cr || !picture.pixels || (c != 3 && c != 4) || picture.width <= 0 ||
        picture.height <= 0 ||
        std::uint64_t(picture.width) * picture.height * c > picture.byte_size) {
        return;
    }
    cairo_surface_t* source =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return;
    }
    cairo_surface_flush(source);
    std::uint8_t* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    for (std::uint32_t row = 0; row < picture.height; ++row) {
        const std::uint8_t* in = picture.pixels.get() + std::size_t(row) * picture.width * c;
        auto* out = reinterpret_cast<std::uint32_t*>(data + std::size_t(row) * stride);
        for (std::uint32_t col = 0; col < picture.width; ++col, in += c) {
            const std::uint32_t a = c == 4 ? in[3] : 255;
            // Cairo keeps premultiplied colour.
            const std::uint32_t r = in[0] * a / 255;
            const std::uint32_t g = in[1] * a / 255;
            const std::uint32_t b = in[2] * a / 255;
            out[col] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(source);
    const int width = static_cast<int>(picture.width);
    const int height = static_cast<int>(picture.height);
    if (fit_width > kTabEdge && fit_width < width) {
        const auto paint_part = [&](int left, int part_width, int source_x) {
            cairo_save(buffer.cr);
            cairo_rectangle(buffer.cr, left, y, part_width, height);
            cairo_clip(buffer.cr);
            cairo_set_source_surface(buffer.cr, source, source_x, y);
            cairo_paint(buffer.cr);
            cairo_restore(buffer.cr);
        };
        paint_part(x, fit_width - kTabEdge, x);
        paint_part(x + fit_width - kTabEdge, kTabEdge, x + fit_width - width);
    } else {
        cairo_save(buffer.cr);
        cairo_set_source_surface(buffer.cr, source, x, y);
        cairo_paint(buffer.cr);
        cairo_restore(buffer.cr);
    }
    cairo_surface_destroy(source);
}

}  // namespace

void CQB_VemoPropSideBarUI::RegisterWindowClass() {
    static bool registered = false;
    // Lives as the class does.
    static HBRUSH background = CreateSolidBrush(0x97D5B3);
    tarnix::ui::register_custom_class<CQB_VemoPropSideBarUI>(background, &registered);
}

void CQB_VemoPropSideBarUI::LoadPictures() {
    LoadPngResource(active_tab_, MAKEINTRESOURCEW(kActiveTabPicture));
    for (int id : kTabPictures) {
        LoadPngResource(icons_[id], MAKEINTRESOURCEW(id));
    }
}

bool CQB_VemoPropSideBarUI::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(GetHwnd());
    LoadPictures();
    // A window made again keeps the arrangement the user had.
    if (docked_.groups.empty()) {
        Attach();
    }
    // The last group reaches the bottom from the start, not only after the first resize.
    int width = 0;
    int height = 0;
    tarnix::framework::client_size(GetHwnd(), &width, &height);
    OnSize(height);
    ResizeBuffer();
    return true;
}

bool CQB_VemoPropSideBarUI::ResizeBuffer() {
    if (!GetHwnd() || !buffer_.FitWindow(GetHwnd())) {
        return false;
    }
    RedrawBuffer();
    return true;
}

void CQB_VemoPropSideBarUI::DrawTab(const Entry& entry, int y) {
    CQB_DrawContext& buffer = buffer_.Context();
    if (entry.TabHasBackground()) {
        // The picture is wider than the strip the dialog gives the side bar: it is narrowed
        // to end inside the strip's right frame line.
        int width = 0;
        int height = 0;
        tarnix::framework::client_size(GetHwnd(), &width, &height);
        blend_picture(buffer, active_tab_, 0, y, width - 1);
    }
    auto icon = icons_.find(IconOf(entry));
    if (icon != icons_.end()) {
        blend_picture(buffer, icon->second, 0, y);
    }
}

void CQB_VemoPropSideBarUI::RedrawBuffer() {
    if (!buffer_.Cairo()) {
        return;
    }
    PaintStrip(buffer_.Context(), [this](const Entry& entry, int y) { DrawTab(entry, y); });
}

void CQB_VemoPropSideBarUI::Repaint() {
    RedrawBuffer();
    Invalidate();
}

void CQB_VemoPropSideBarUI::SetCursorShape(bool resize) {
    if (GetHwnd()) {
        SetCursor(LoadCursorW(HINSTANCE(), resize ? IDC_SIZENS : IDC_ARROW));
    }
}

std::optional<LRESULT> CQB_VemoPropSideBarUI::OnWindowMessage(UINT message, WPARAM wparam,
                                                              LPARAM lparam) {
    const int x = GET_X_LPARAM(lparam);
    const int y = GET_Y_LPARAM(lparam);
    switch (message) {
        case WM_SIZE:
            OnSize(HIWORD(static_cast<std::uintptr_t>(lparam)));
            break;
        case WM_PAINT: {
            ResizeBuffer();
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(GetHwnd(), &ps);
            CQB_DrawContext& buffer = buffer_.Context();
            if (buffer.surface) {
                buffer.BlitToDC(0, 0, dc, 0, 0, buffer.Width(), buffer.Height());
            }
            EndPaint(GetHwnd(), &ps);
            return 0;
        }
        case WM_MOUSEMOVE: {
            const bool was_shown = resize_cursor_shown_;
            OnMouseMove(x, y);
            // The resize cursor goes when the pointer leaves the strip.
            if (resize_cursor_shown_ && !was_shown) {
                TRACKMOUSEEVENT track;
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = GetHwnd();
                TrackMouseEvent(&track);
            }
            break;
        }
        case WM_LBUTTONDOWN:
            OnLButtonDown(x, y);
            break;
        case WM_LBUTTONUP:
            OnLButtonUp();
            break;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(x, y);
            break;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            break;
        default:
            break;
    }
    static_cast<void>(wparam);
    return std::nullopt;
}
