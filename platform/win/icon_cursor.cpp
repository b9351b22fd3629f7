// Cursors (the standard shapes, shown by the backend), icons from resource packs, the stock
// message-box icons and their alert sounds.
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <span>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/backend.h"
#include "platform/win/detail/state.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

namespace win {

using namespace tarnix::platform::win_detail;

namespace {

// Standard cursors are handle values no table slot can match: a tag above any generation.
constexpr std::uint64_t kStandardCursorTag = std::uint64_t{0x5c} << 56;
// The program's resource cursors: a second tag and the index of the loaded picture.
constexpr std::uint64_t kResourceCursorTag = std::uint64_t{0x5d} << 56;
constexpr std::uint64_t kTagMask = std::uint64_t{0xff} << 56;

// A resource cursor once loaded; kept for the process, as shared cursors are.
struct LoadedCursor {
    HINSTANCE instance;
    std::uint64_t id;
    tarnix::platform::CursorPicture picture;
};

// Entries stay for the process so that handles keep their index; a freed module's pictures go.
struct LoadedCursors {
    ~LoadedCursors() {
        for (LoadedCursor& c : entries) {
            if (c.picture.surface) {
                cairo_surface_destroy(c.picture.surface);
            }
        }
    }
    std::vector<LoadedCursor> entries;
};

std::vector<LoadedCursor>& loaded_cursors() {
    static LoadedCursors cursors;
    return cursors.entries;
}

std::mutex& loaded_cursors_mutex() {
    static std::mutex mutex;
    return mutex;
}

struct PngReader {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
};

cairo_status_t read_png(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (length > r->data.size() - r->pos) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(out, r->data.data() + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

// A PNG's picture as a 32-bit ARGB surface; null for a damaged picture or one wider or taller
// than `max_side`.
cairo_surface_t* argb_from_png(std::span<const std::uint8_t> bytes, int max_side) {
    PngReader reader;
    reader.data = bytes;
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(read_png, &reader);
    const int width = cairo_image_surface_get_width(png);
    const int height = cairo_image_surface_get_height(png);
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS || width <= 0 || height <= 0 ||
        width > max_side || height > max_side) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(png);
    return argb;
}

// Makes an icon of a premultiplied ARGB surface, which it destroys.
HICON icon_from_argb(cairo_surface_t* argb) {
    cairo_surface_flush(argb);
    const int width = cairo_image_surface_get_width(argb);
    const int height = cairo_image_surface_get_height(argb);
    BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!color || !bits) {
        cairo_surface_destroy(argb);
        return nullptr;
    }
    // Icon colour bitmaps carry straight (not premultiplied) alpha.
    const unsigned char* src = cairo_image_surface_get_data(argb);
    int stride = cairo_image_surface_get_stride(argb);
    auto* dst = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(src + y * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            // Most pixels of an icon are opaque or clear, which need no division.
            if (a == 255 || a == 0) {
                dst[std::size_t(y) * width + x] = a ? p : 0;
                continue;
            }
            auto channel = [&](int shift) {
                std::uint32_t c = (p >> shift) & 0xff;
                return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0;
            };
            dst[std::size_t(y) * width + x] =
                (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
    cairo_surface_destroy(argb);
    ICONINFO icon;
    icon.fIcon = TRUE;
    icon.hbmColor = color;
    HICON result = CreateIconIndirect(&icon);
    DeleteObject(color);
    return result;
}

void disc(cairo_t* cr, double r, double g, double b) {
    cairo_arc(cr, 16, 16, 15, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The four message-box icons, 32 pixels square: a red disc with a white cross (error), a blue
// disc with a question mark, a yellow triangle with an exclamation mark (warning) and a blue
// disc with a lower-case i (information).
HICON stock_icon(int id) {
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(argb);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (id) {
        case 32513:
            disc(cr, 0.82, 0.16, 0.14);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, 3.5);
            cairo_move_to(cr, 10.5, 10.5);
            cairo_line_to(cr, 21.5, 21.5);
            cairo_move_to(cr, 21.5, 10.5);
            cairo_line_to(cr, 10.5, 21.5);
            cairo_stroke(cr);
            break;
        case 32514:
            disc(cr, 0.13, 0.40, 0.80);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, 3.5);
            cairo_arc(cr, 16, 12.5, 4.5, M_PI, 2.25 * M_PI);
            cairo_line_to(cr, 16, 19);
            cairo_stroke(cr);
            cairo_arc(cr, 16, 24.5, 2.2, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case 32515:
            cairo_move_to(cr, 16, 1.5);
            cairo_line_to(cr, 30.5, 29);
            cairo_line_to(cr, 1.5, 29);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.98, 0.80, 0.10);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 3.5);
            cairo_move_to(cr, 16, 10);
            cairo_line_to(cr, 16, 19.5);
            cairo_stroke(cr);
            cairo_arc(cr, 16, 24.5, 2.2, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        default:
            disc(cr, 0.13, 0.40, 0.80);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_arc(cr, 16, 9, 2.4, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_set_line_width(cr, 3.8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_move_to(cr, 16, 13.5);
            cairo_line_to(cr, 16, 25);
            cairo_stroke(cr);
            break;
    }
    cairo_destroy(cr);
    return icon_from_argb(argb);
}


// A resource cursor: the hot spot (two 16-bit little-endian numbers) and a PNG picture.
HCURSOR load_resource_cursor(HINSTANCE instance, LPCWSTR name) {
    const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name));
    std::lock_guard<std::mutex> lock(loaded_cursors_mutex());
    auto& cursors = loaded_cursors();
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        if (cursors[i].instance == instance && cursors[i].id == id && cursors[i].picture.surface) {
            return HCURSOR(kResourceCursorTag | i);
        }
    }
    std::span<const std::uint8_t> data;
    if (!tarnix::platform::find_module_resource(instance, name, RT_CURSOR, data) ||
        data.size() < 4) {
        return nullptr;
    }
    // Cursors are small, and their hot spot lies on them.
    cairo_surface_t* argb = argb_from_png(data.subspan(4), 256);
    const int hot_x = data[0] | (data[1] << 8);
    const int hot_y = data[2] | (data[3] << 8);
    if (!argb || hot_x >= cairo_image_surface_get_width(argb) ||
        hot_y >= cairo_image_surface_get_height(argb)) {
        if (argb) {
            cairo_surface_destroy(argb);
        }
        return nullptr;
    }
    cursors.push_back({instance, id, {argb, hot_x, hot_y}});
    return HCURSOR(kResourceCursorTag | (cursors.size() - 1));
}

}  // namespace

}  // namespace win

namespace tarnix::platform {

bool cursor_picture(::win::HCURSOR cursor, CursorPicture* picture) {
    if ((cursor.value & ::win::kTagMask) != ::win::kResourceCursorTag) {
        return false;
    }
    const std::uint64_t index = cursor.value & ~::win::kTagMask;
    std::lock_guard<std::mutex> lock(::win::loaded_cursors_mutex());
    if (index >= ::win::loaded_cursors().size()) {
        return false;
    }
    *picture = ::win::loaded_cursors()[index].picture;
    return picture->surface != nullptr;
}

void forget_module_cursors(::win::HINSTANCE module) {
    std::lock_guard<std::mutex> lock(::win::loaded_cursors_mutex());
    for (auto& c : ::win::loaded_cursors()) {
        if (c.instance == module && c.picture.surface) {
            cairo_surface_destroy(c.picture.surface);
            c.picture.surface = nullptr;
        }
    }
}

}  // namespace tarnix::platform

namespace win {

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (!IS_INTRESOURCE(name)) {
        return nullptr;
    }
    if (instance) {
        return load_resource_cursor(instance, name);
    }
    auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name));
    if (id < 32512 || id > 32650) {
        return nullptr;
    }
    return HCURSOR(kStandardCursorTag | id);
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto q = current_queue();
    HCURSOR previous = q->cursor_shape;
    q->cursor_shape = cursor;
    tarnix::platform::CursorPicture picture;
    const bool standard = (cursor.value & kTagMask) == kStandardCursorTag;
    const bool own = !standard && tarnix::platform::cursor_picture(cursor, &picture);
    if (cursor != previous && (standard || own)) {
        HWND top;
        {
            std::lock_guard<std::recursive_mutex> lock(state().mutex);
            top = top_level_of(q->mouse_window ? q->mouse_window : q->active);
        }
        if (top) {
            tarnix::platform::backend().set_cursor(
                top, standard ? static_cast<int>(cursor.value & 0xffff) : 0, own ? &picture : nullptr);
        }
    }
    return previous;
}

HCURSOR GetCursor() {
    return current_queue()->cursor_shape;
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    if (!instance && IS_INTRESOURCE(name)) {
        auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
        if (id >= 32513 && id <= 32516) {
            return stock_icon(id);
        }
    }
    std::span<const std::uint8_t> data;
    if (!tarnix::platform::find_module_resource(instance, name, RT_ICON, data)) {
        return nullptr;
    }
    // Icons are small; anything else is not an icon.
    cairo_surface_t* argb = argb_from_png(data, 1024);
    return argb ? icon_from_argb(argb) : nullptr;
}

BOOL MessageBeep(UINT type) {
    tarnix::platform::backend().beep(type);
    return TRUE;
}

}  // namespace win
