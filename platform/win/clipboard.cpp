// The clipboard store: the formats this process placed, or the targets another program offers,
// with the conversions Win32 makes between text formats and between bitmap formats.
#include "platform/win/clipboard.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/sys/code_page.h"
#include "platform/sys/text_case.h"
#include "platform/win/backend.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"

namespace tarnix::platform {

namespace {

using namespace ::win;

constexpr UINT kFirstRegistered = 0xC000;
constexpr std::size_t kMaxRegistered = 0x3FFF;
constexpr std::size_t kMaxFormatName = 255;
constexpr int kMaxDibSide = 32767;
constexpr std::uint64_t kMaxDibBytes = std::uint64_t{1} << 31;
constexpr const char* kOemCodePage = "CP437";

struct Entry {
    UINT format = 0;
    HGLOBAL block;  // null until rendered (synthesized and foreign formats)
    bool placed = false;
};

struct State {
    std::recursive_mutex lock;
    bool open = false;
    std::thread::id open_thread;
    HWND open_window;
    bool emptied = false;
    HWND owner;
    bool foreign = false;
    std::string foreign_text_target;
    std::string foreign_image_target;
    std::map<UINT, std::string> foreign_targets;  // registered formats by their target
    std::vector<Entry> entries;                   // in the order offered
    std::vector<std::wstring> names;              // registered, id = kFirstRegistered + index
    std::vector<HWND> listeners;
    DWORD sequence = 1;
};

State& state() {
    static State s;
    return s;
}

bool is_text(UINT f) {
    return f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT;
}
bool is_image(UINT f) {
    return f == CF_DIB || f == CF_DIBV5 || f == CF_BITMAP;
}

Entry* find(State& s, UINT format) {
    for (Entry& e : s.entries) {
        if (e.format == format) {
            return &e;
        }
    }
    return nullptr;
}

HGLOBAL block_of(const void* bytes, std::size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* p = GlobalLock(h)) {
        if (size) {
            std::memcpy(p, bytes, size);
        }
        GlobalUnlock(h);
    }
    return h;
}

void free_entries(State& s) {
    for (Entry& e : s.entries) {
        if (e.block) {
            GlobalFree(e.block);
        }
    }
    s.entries.clear();
    s.foreign_targets.clear();
    s.foreign_text_target.clear();
    s.foreign_image_target.clear();
}

// Text up to its terminator, bounded by the block.
std::wstring wide_from_block(const std::vector<std::uint8_t>& b) {
    const std::size_t n = b.size() / sizeof(wchar_t);
    std::wstring w(reinterpret_cast<const wchar_t*>(b.data()), n);
    return w.substr(0, w.find(L'\0'));
}
std::string narrow_from_block(const std::vector<std::uint8_t>& b) {
    std::string t(reinterpret_cast<const char*>(b.data()), b.size());
    return t.substr(0, t.find('\0'));
}

HGLOBAL wide_block(const std::wstring& w) {
    return block_of(w.c_str(), (w.size() + 1) * sizeof(wchar_t));
}
HGLOBAL narrow_block(const std::string& t) {
    return block_of(t.c_str(), t.size() + 1);
}

// The text of the contents as wide text, from whichever text format is there.
bool own_text(State& s, std::wstring& out) {
    if (Entry* e = find(s, CF_UNICODETEXT); e && e->placed) {
        out = wide_from_block(global_bytes(e->block));
        return true;
    }
    if (Entry* e = find(s, CF_TEXT); e && e->placed) {
        out = ansi_to_wide(narrow_from_block(global_bytes(e->block)));
        return true;
    }
    if (Entry* e = find(s, CF_OEMTEXT); e && e->placed) {
        return bytes_to_wide(kOemCodePage, narrow_from_block(global_bytes(e->block)), out);
    }
    return false;
}

bool foreign_text(State& s, std::wstring& out) {
    std::vector<std::uint8_t> bytes;
    if (s.foreign_text_target.empty() || !backend().clipboard_fetch(s.foreign_text_target, bytes)) {
        return false;
    }
    std::string t(bytes.begin(), bytes.end());
    t = t.substr(0, t.find('\0'));
    if (s.foreign_text_target == "STRING") {
        return bytes_to_wide("ISO-8859-1", t, out);
    }
    return utf8_to_wide(t, out);
}

// A packed 32-bit DIB with the given header size (40: BI_RGB, 124: a V5 header with masks).
std::vector<std::uint8_t> make_dib(const DibPixels& px, std::uint32_t header) {
    const std::size_t stride = static_cast<std::size_t>(px.width) * 4;
    std::vector<std::uint8_t> dib(header + stride * px.height, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&dib[at], &v, 4); };
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&dib[at], &v, 2); };
    put32(0, header);
    put32(4, static_cast<std::uint32_t>(px.width));
    put32(8, static_cast<std::uint32_t>(px.height));
    put16(12, 1);
    put16(14, 32);
    put32(16, header == 40 ? 0 : 3);
    put32(20, static_cast<std::uint32_t>(stride * px.height));
    put32(24, 2835);
    put32(28, 2835);
    if (header >= 124) {
        put32(40, 0x00FF0000);
        put32(44, 0x0000FF00);
        put32(48, 0x000000FF);
        put32(52, 0xFF000000);
        put32(56, 0x73524742);  // 'sRGB'
    }
    for (int y = 0; y < px.height; ++y) {
        std::memcpy(&dib[header + stride * (px.height - 1 - y)], &px.bgra[stride * y], stride);
    }
    return dib;
}

bool own_dib(State& s, DibPixels& px) {
    for (UINT f : {CF_DIB, CF_DIBV5}) {
        if (Entry* e = find(s, f); e && e->placed) {
            std::vector<std::uint8_t> b = global_bytes(e->block);
            return read_dib(b.data(), b.size(), px);
        }
    }
    return false;
}

bool foreign_dib(State& s, DibPixels& px) {
    std::vector<std::uint8_t> file, dib;
    if (s.foreign_image_target.empty() ||
        !backend().clipboard_fetch(s.foreign_image_target, file) || !image_file_to_dib(file, dib)) {
        return false;
    }
    return read_dib(dib.data(), dib.size(), px);
}

// Makes the block of a listed format that is not there yet; null when it cannot be made.
HGLOBAL render(State& s, Entry& e) {
    if (is_text(e.format)) {
        std::wstring text;
        if (!(s.foreign ? foreign_text(s, text) : own_text(s, text))) {
            return HGLOBAL();
        }
        if (e.format == CF_UNICODETEXT) {
            return wide_block(text);
        }
        if (e.format == CF_TEXT) {
            return narrow_block(wide_to_ansi(text));
        }
        std::string oem;
        wide_to_bytes(kOemCodePage, text, oem, true);
        return narrow_block(oem);
    }
    if (e.format == CF_DIB || e.format == CF_DIBV5) {
        DibPixels px;
        if (!(s.foreign ? foreign_dib(s, px) : own_dib(s, px))) {
            return HGLOBAL();
        }
        std::vector<std::uint8_t> dib = make_dib(px, e.format == CF_DIB ? 40 : 124);
        return block_of(dib.data(), dib.size());
    }
    if (s.foreign) {
        auto it = s.foreign_targets.find(e.format);
        std::vector<std::uint8_t> bytes;
        if (it != s.foreign_targets.end() && backend().clipboard_fetch(it->second, bytes)) {
            return block_of(bytes.data(), bytes.size());
        }
    }
    // A device-dependent bitmap handle is not made: readers take CF_DIB.
    return HGLOBAL();
}

// Lists the formats Win32 synthesizes from the placed ones, after them.
void add_synthesized(State& s) {
    auto add = [&](UINT f) {
        if (!find(s, f)) {
            s.entries.push_back(Entry{f, HGLOBAL(), false});
        }
    };
    const bool text = find(s, CF_UNICODETEXT) || find(s, CF_TEXT) || find(s, CF_OEMTEXT);
    const bool image = find(s, CF_DIB) || find(s, CF_DIBV5);
    if (text) {
        add(CF_UNICODETEXT);
        add(CF_TEXT);
        add(CF_OEMTEXT);
    }
    if (image) {
        add(CF_DIB);
        add(CF_BITMAP);
        add(CF_DIBV5);
    }
}

// Whether this thread holds the clipboard open; the calls that need it fail with
// ERROR_CLIPBOARD_NOT_OPEN otherwise.
bool opened_here(State& s) {
    if (s.open && s.open_thread == std::this_thread::get_id()) {
        return true;
    }
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

void notify_listeners(State& s) {
    ++s.sequence;
    for (HWND h : s.listeners) {
        PostMessageW(h, WM_CLIPBOARDUPDATE, 0, 0);
    }
}

bool is_text_target(const std::string& t) {
    return t == "UTF8_STRING" || t == "text/plain;charset=utf-8" || t == "STRING" ||
           t == "TEXT" || t == "text/plain";
}
bool is_image_target(const std::string& t) {
    return t == "image/png" || t == "image/bmp" || t == "image/x-bmp" || t == "image/x-MS-bmp";
}

UINT register_name(State& s, const std::wstring& name) {
    if (name.empty() || name.size() > kMaxFormatName) {
        return 0;
    }
    for (std::size_t i = 0; i < s.names.size(); ++i) {
        if (equal_ignoring_case(s.names[i], name)) {
            return kFirstRegistered + static_cast<UINT>(i);
        }
    }
    if (s.names.size() >= kMaxRegistered) {
        return 0;
    }
    s.names.push_back(name);
    return kFirstRegistered + static_cast<UINT>(s.names.size() - 1);
}

}  // namespace

void clipboard_taken_by_other(const std::vector<std::string>& targets) {
    State& s = state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    free_entries(s);
    s.foreign = true;
    s.owner = HWND();
    bool text = false, image = false;
    for (const std::string& t : targets) {
        if (s.entries.size() >= 256) {
            break;
        }
        if (is_text_target(t)) {
            // The first UTF-8 target wins over the others.
            if (s.foreign_text_target.empty() || s.foreign_text_target == "STRING" ||
                s.foreign_text_target == "TEXT" || s.foreign_text_target == "text/plain") {
                if (t == "UTF8_STRING" || t == "text/plain;charset=utf-8" ||
                    s.foreign_text_target.empty()) {
                    s.foreign_text_target = t;
                }
            }
            if (!text) {
                text = true;
                for (UINT f : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
                    s.entries.push_back(Entry{f, HGLOBAL(), false});
                }
            }
        } else if (is_image_target(t)) {
            if (s.foreign_image_target.empty() || t == "image/png") {
                s.foreign_image_target = t;
            }
            if (!image) {
                image = true;
                for (UINT f : {CF_DIB, CF_BITMAP, CF_DIBV5}) {
                    s.entries.push_back(Entry{f, HGLOBAL(), false});
                }
            }
        } else if (t.find('/') != std::string::npos || t.find('.') != std::string::npos) {
            std::wstring name;
            if (utf8_to_wide(t, name)) {
                if (UINT id = register_name(s, name); id && !find(s, id)) {
                    s.foreign_targets[id] = t;
                    s.entries.push_back(Entry{id, HGLOBAL(), false});
                }
            }
        }
    }
    notify_listeners(s);
}

std::vector<ClipboardOffer> clipboard_offers() {
    State& s = state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    std::vector<ClipboardOffer> offers;
    if (s.foreign) {
        return offers;
    }
    bool text_done = false, image_done = false;
    for (Entry& e : s.entries) {
        if (!e.placed) {
            continue;
        }
        if (is_text(e.format) && !text_done) {
            text_done = true;
            std::wstring text;
            if (own_text(s, text)) {
                offers.push_back({kTextTarget, {}});
                std::string u = wide_to_utf8(text);
                offers.back().bytes.assign(u.begin(), u.end());
            }
        } else if (is_image(e.format) && !image_done) {
            image_done = true;
            DibPixels px;
            if (own_dib(s, px)) {
                std::vector<std::uint8_t> dib = make_dib(px, 40);
                ClipboardOffer png{"image/png", {}};
                if (dib_to_png(dib.data(), dib.size(), png.bytes)) {
                    offers.push_back(std::move(png));
                }
                ClipboardOffer bmp{"image/bmp", {}};
                const std::uint32_t total = static_cast<std::uint32_t>(14 + dib.size());
                const std::uint32_t offset = 14 + 40;
                bmp.bytes.assign(14 + dib.size(), 0);
                bmp.bytes[0] = 'B';
                bmp.bytes[1] = 'M';
                std::memcpy(&bmp.bytes[2], &total, 4);
                std::memcpy(&bmp.bytes[10], &offset, 4);
                std::copy(dib.begin(), dib.end(), bmp.bytes.begin() + 14);
                offers.push_back(std::move(bmp));
            }
        } else if (e.format >= kFirstRegistered &&
                   e.format - kFirstRegistered < s.names.size()) {
            offers.push_back(
                {wide_to_utf8(s.names[e.format - kFirstRegistered]), global_bytes(e.block)});
        }
    }
    return offers;
}

bool set_clipboard_text(const std::wstring& text, HWND owner) {
    if (!OpenClipboard(owner)) {
        return false;
    }
    EmptyClipboard();
    HANDLE placed = SetClipboardData(CF_UNICODETEXT, wide_block(text));
    CloseClipboard();
    return static_cast<bool>(placed);
}

std::wstring clipboard_text(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) {
        return text;
    }
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        text = wide_from_block(global_bytes(h));
    }
    CloseClipboard();
    return text;
}

namespace {

struct PngReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

cairo_status_t read_png_chunk(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (r->bytes->size() - r->at < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t write_png_chunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::uint32_t get32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The value of a channel under its mask, scaled to 8 bits.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (!(mask & (1u << shift))) {
        ++shift;
    }
    const std::uint32_t top = mask >> shift;
    const std::uint32_t v = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>(top == 0 ? 0 : v * 255 / top);
}

}  // namespace

bool read_dib(const std::uint8_t* dib, std::size_t size, DibPixels& out) {
    if (dib == nullptr || size < 40) {
        return false;
    }
    const std::uint32_t header = get32(dib);
    const std::int32_t width = static_cast<std::int32_t>(get32(dib + 4));
    const std::int32_t raw_height = static_cast<std::int32_t>(get32(dib + 8));
    std::uint16_t planes, bits;
    std::memcpy(&planes, dib + 12, 2);
    std::memcpy(&bits, dib + 14, 2);
    const std::uint32_t compression = get32(dib + 16);
    const std::uint32_t colours_used = get32(dib + 32);
    if (header < 40 || header > size || planes != 1 || (bits != 24 && bits != 32)) {
        return false;
    }
    if (raw_height == INT32_MIN || width <= 0 || width > kMaxDibSide || raw_height == 0 ||
        std::abs(raw_height) > kMaxDibSide) {
        return false;
    }
    const bool top_down = raw_height < 0;
    const int height = std::abs(raw_height);
    std::uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    std::uint64_t offset = header;
    if (compression == 3) {
        if (bits != 32) {
            return false;
        }
        if (header >= 52) {
            for (int i = 0; i < 3; ++i) {
                masks[i] = get32(dib + 40 + 4 * i);
            }
            masks[3] = header >= 56 ? get32(dib + 52) : 0;
        } else {
            if (size < offset + 12) {
                return false;
            }
            for (int i = 0; i < 3; ++i) {
                masks[i] = get32(dib + 40 + 4 * i);
            }
            offset += 12;
        }
    } else if (compression != 0) {
        return false;
    }
    if (colours_used > 256) {
        return false;
    }
    offset += std::uint64_t{colours_used} * 4;
    const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
    const std::uint64_t pixels = stride * std::uint64_t(height);
    if (pixels > kMaxDibBytes || std::uint64_t(width) * height * 4 > kMaxDibBytes ||
        offset + pixels > size) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.bgra.assign(std::size_t(width) * height * 4, 0);
    bool any_alpha = false;
    for (int y = 0; y < height; ++y) {
        const int source_row = top_down ? y : height - 1 - y;
        const std::uint8_t* row = dib + offset + stride * source_row;
        std::uint8_t* to = &out.bgra[std::size_t(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                to[4 * x] = row[3 * x];
                to[4 * x + 1] = row[3 * x + 1];
                to[4 * x + 2] = row[3 * x + 2];
                to[4 * x + 3] = 255;
                continue;
            }
            const std::uint32_t p = get32(row + 4 * x);
            if (compression == 3) {
                to[4 * x] = channel(p, masks[2]);
                to[4 * x + 1] = channel(p, masks[1]);
                to[4 * x + 2] = channel(p, masks[0]);
                to[4 * x + 3] = masks[3] ? channel(p, masks[3]) : 255;
            } else {
                std::memcpy(to + 4 * x, row + 4 * x, 4);
            }
            any_alpha = any_alpha || to[4 * x + 3] != 0;
        }
    }
    // A 32-bit BI_RGB bitmap whose fourth bytes are all zero carries no alpha.
    if (bits == 32 && compression == 0 && !any_alpha) {
        for (std::size_t i = 3; i < out.bgra.size(); i += 4) {
            out.bgra[i] = 255;
        }
    }
    return true;
}

bool image_file_to_dib(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& dib) {
    DibPixels px;
    if (file.size() >= 14 && file[0] == 'B' && file[1] == 'M') {
        if (!read_dib(file.data() + 14, file.size() - 14, px)) {
            return false;
        }
    } else {
        PngReader reader{&file, 0};
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(read_png_chunk, &reader);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return false;
        }
        px.width = cairo_image_surface_get_width(surface);
        px.height = cairo_image_surface_get_height(surface);
        if (px.width <= 0 || px.height <= 0 || px.width > kMaxDibSide || px.height > kMaxDibSide) {
            cairo_surface_destroy(surface);
            return false;
        }
        cairo_surface_flush(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const std::uint8_t* data = cairo_image_surface_get_data(surface);
        const cairo_format_t format = cairo_image_surface_get_format(surface);
        px.bgra.resize(std::size_t(px.width) * px.height * 4);
        for (int y = 0; y < px.height; ++y) {
            for (int x = 0; x < px.width; ++x) {
                std::uint32_t p = get32(data + std::size_t(stride) * y + 4 * x);
                std::uint8_t a = format == CAIRO_FORMAT_ARGB32 ? p >> 24 : 255;
                std::uint8_t* to = &px.bgra[(std::size_t(y) * px.width + x) * 4];
                for (int c = 0; c < 3; ++c) {
                    std::uint32_t v = (p >> (8 * c)) & 0xFF;
                    to[c] = static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, v * 255 / a));
                }
                to[3] = a;
            }
        }
        cairo_surface_destroy(surface);
    }
    dib = make_dib(px, 40);
    return true;
}

bool dib_to_png(const std::uint8_t* dib, std::size_t size, std::vector<std::uint8_t>& png) {
    DibPixels px;
    if (!read_dib(dib, size, px)) {
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px.width, px.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            const std::uint8_t* p = &px.bgra[(std::size_t(y) * px.width + x) * 4];
            const std::uint32_t a = p[3];
            std::uint32_t v = a << 24;
            for (int c = 0; c < 3; ++c) {
                v |= (p[c] * a / 255) << (8 * c);
            }
            std::memcpy(data + std::size_t(stride) * y + 4 * x, &v, 4);
        }
    }
    cairo_surface_mark_dirty(surface);
    png.clear();
    const bool ok = cairo_surface_write_to_png_stream(surface, write_png_chunk, &png) ==
                    CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace tarnix::platform

namespace win {

using tarnix::platform::Entry;
using tarnix::platform::State;

BOOL OpenClipboard(HWND owner) {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    if (s.open && s.open_thread != std::this_thread::get_id()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    s.open = true;
    s.open_thread = std::this_thread::get_id();
    s.open_window = owner;
    s.emptied = false;
    return TRUE;
}

BOOL CloseClipboard() {
    State& s = tarnix::platform::state();
    bool claimed = false;
    {
        std::lock_guard<std::recursive_mutex> hold(s.lock);
        if (!tarnix::platform::opened_here(s)) {
            return FALSE;
        }
        s.open = false;
        if (s.emptied) {
            s.emptied = false;
            tarnix::platform::add_synthesized(s);
            tarnix::platform::notify_listeners(s);
            claimed = true;
        }
    }
    if (claimed) {
        tarnix::platform::backend().clipboard_claimed();
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    if (!tarnix::platform::opened_here(s)) {
        return FALSE;
    }
    tarnix::platform::free_entries(s);
    s.foreign = false;
    s.owner = s.open_window;
    s.emptied = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    if (!tarnix::platform::opened_here(s)) {
        return HANDLE();
    }
    if (!data || format == 0 || (GlobalSize(data) == 0 && !GlobalLock(data))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HANDLE();
    }
    GlobalUnlock(data);
    if (s.foreign) {
        tarnix::platform::free_entries(s);
        s.foreign = false;
    }
    // A format placed again replaces the earlier block in its place.
    if (Entry* e = tarnix::platform::find(s, format)) {
        if (e->block && e->block != data) {
            GlobalFree(e->block);
        }
        e->block = data;
        e->placed = true;
    } else {
        s.entries.push_back(Entry{format, data, true});
    }
    s.emptied = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    if (!tarnix::platform::opened_here(s)) {
        return HANDLE();
    }
    Entry* e = tarnix::platform::find(s, format);
    if (!e) {
        return HANDLE();
    }
    if (!e->block) {
        e->block = tarnix::platform::render(s, *e);
    }
    return e->block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    return tarnix::platform::find(s, format) ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format) {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    if (!tarnix::platform::opened_here(s)) {
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    bool next = format == 0;
    for (const Entry& e : s.entries) {
        if (next) {
            return e.format;
        }
        next = e.format == format;
    }
    return 0;
}

int CountClipboardFormats() {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    return static_cast<int>(s.entries.size());
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return tarnix::platform::register_name(s, name);
}

int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int max_count) {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    if (buffer == nullptr || max_count <= 0 || format < tarnix::platform::kFirstRegistered ||
        format - tarnix::platform::kFirstRegistered >= s.names.size()) {
        return 0;
    }
    const std::wstring& n = s.names[format - tarnix::platform::kFirstRegistered];
    const std::size_t count = std::min<std::size_t>(n.size(), max_count - 1);
    std::wmemcpy(buffer, n.c_str(), count);
    buffer[count] = L'\0';
    return static_cast<int>(count);
}

HWND GetClipboardOwner() {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    return s.owner;
}

DWORD GetClipboardSequenceNumber() {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    return s.sequence;
}

BOOL AddClipboardFormatListener(HWND hwnd) {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (std::find(s.listeners.begin(), s.listeners.end(), hwnd) == s.listeners.end()) {
        s.listeners.push_back(hwnd);
    }
    return TRUE;
}

BOOL RemoveClipboardFormatListener(HWND hwnd) {
    State& s = tarnix::platform::state();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    auto it = std::find(s.listeners.begin(), s.listeners.end(), hwnd);
    if (it == s.listeners.end()) {
        return FALSE;
    }
    s.listeners.erase(it);
    return TRUE;
}

}  // namespace win
