// Encoding and checked decoding of dialog templates and accelerator tables.
#include "platform/res/dialog_template.h"

#include <algorithm>

#include "platform/res/detail/failure.h"
#include "platform/res/detail/template_bytes.h"
#include "platform/sys/byte_order.h"

namespace tarnix::res {

// Dialog layout (little-endian): "DLG1", style, extended style, x, y, cx, cy (16-bit signed),
// font size (16-bit), caption, class, font face (each a 16-bit byte count and UTF-8), item
// count (16-bit); per item: style, extended style, id (32-bit signed), x, y, cx, cy, class, text.
namespace {

using detail::fail;
using detail::TemplateReader;

class Writer {
public:
    void u8(std::uint8_t v) { out.push_back(v); }
    void u16(std::uint16_t v) { platform::append_le16(out, v); }
    void u32(std::uint32_t v) { platform::append_le32(out, v); }
    void str(const std::wstring& s) { detail::append_text(out, s); }
    std::vector<std::uint8_t> out;
};

}  // namespace

std::string to_utf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
            c = 0xfffd;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

bool from_utf8(std::string_view text, std::wstring* out) {
    std::wstring result;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<std::uint8_t>(text[i]);
        std::uint32_t c = 0;
        std::size_t n = 0;
        if (b < 0x80) {
            c = b;
            n = 1;
        } else if ((b & 0xe0) == 0xc0) {
            c = b & 0x1f;
            n = 2;
        } else if ((b & 0xf0) == 0xe0) {
            c = b & 0x0f;
            n = 3;
        } else if ((b & 0xf8) == 0xf0) {
            c = b & 0x07;
            n = 4;
        } else {
            return false;
        }
        if (i + n > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            auto cont = static_cast<std::uint8_t>(text[i + k]);
            if ((cont & 0xc0) != 0x80) {
                return false;
            }
            c = (c << 6) | (cont & 0x3f);
        }
        static const std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kMin[n] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
            return false;
        }
        result.push_back(static_cast<wchar_t>(c));
        i += n;
    }
    *out = std::move(result);
    return true;
}

std::wstring wide_from_utf8(const char* text) {
    std::wstring out;
    from_utf8(text != nullptr ? text : "", &out);
    return out;
}

std::vector<std::uint8_t> encode_dialog(const DialogTemplate& d) {
    Writer w;
    for (char c : {'D', 'L', 'G', '1'}) {
        w.u8(static_cast<std::uint8_t>(c));
    }
    w.u32(d.style);
    w.u32(d.ex_style);
    w.u16(static_cast<std::uint16_t>(d.x));
    w.u16(static_cast<std::uint16_t>(d.y));
    w.u16(static_cast<std::uint16_t>(d.cx));
    w.u16(static_cast<std::uint16_t>(d.cy));
    w.u16(d.font_points);
    w.str(d.caption);
    w.str(d.class_name);
    w.str(d.font_face);
    std::size_t count = std::min(d.items.size(), kMaxDialogItems);
    w.u16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const DialogItem& it = d.items[i];
        w.u32(it.style);
        w.u32(it.ex_style);
        w.u32(static_cast<std::uint32_t>(it.id));
        w.u16(static_cast<std::uint16_t>(it.x));
        w.u16(static_cast<std::uint16_t>(it.y));
        w.u16(static_cast<std::uint16_t>(it.cx));
        w.u16(static_cast<std::uint16_t>(it.cy));
        w.str(it.class_name);
        w.str(it.text);
    }
    return std::move(w.out);
}

bool decode_dialog(std::span<const std::uint8_t> data, DialogTemplate* out, std::string* error) {
    TemplateReader r(data);
    std::uint8_t magic[4] = {};
    for (auto& m : magic) {
        if (!r.u8(&m)) {
            return fail(error, "dialog template truncated");
        }
    }
    if (magic[0] != 'D' || magic[1] != 'L' || magic[2] != 'G' || magic[3] != '1') {
        return fail(error, "not a dialog template");
    }
    DialogTemplate d;
    std::uint16_t count = 0;
    if (!r.u32(&d.style) || !r.u32(&d.ex_style) || !r.i16(&d.x) || !r.i16(&d.y) || !r.i16(&d.cx) ||
        !r.i16(&d.cy) || !r.u16(&d.font_points) || !r.text(&d.caption) || !r.text(&d.class_name) ||
        !r.text(&d.font_face) || !r.u16(&count)) {
        return fail(error, "dialog template header malformed");
    }
    if (count > kMaxDialogItems) {
        return fail(error, "too many dialog items");
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        DialogItem it;
        std::uint32_t id = 0;
        if (!r.u32(&it.style) || !r.u32(&it.ex_style) || !r.u32(&id) || !r.i16(&it.x) ||
            !r.i16(&it.y) || !r.i16(&it.cx) || !r.i16(&it.cy) || !r.text(&it.class_name) ||
            !r.text(&it.text)) {
            return fail(error, "dialog item malformed");
        }
        if (it.class_name.empty()) {
            return fail(error, "dialog item without class");
        }
        it.id = static_cast<std::int32_t>(id);
        d.items.push_back(std::move(it));
    }
    if (!r.at_end()) {
        return fail(error, "trailing bytes after dialog template");
    }
    *out = std::move(d);
    return true;
}

std::vector<std::uint8_t> encode_accelerators(const std::vector<Accelerator>& table) {
    Writer w;
    std::size_t count = std::min(table.size(), kMaxAccelerators);
    w.u16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        w.u8(table[i].flags);
        w.u16(table[i].key);
        w.u16(table[i].command);
    }
    return std::move(w.out);
}

bool decode_accelerators(std::span<const std::uint8_t> data, std::vector<Accelerator>* out,
                         std::string* error) {
    TemplateReader r(data);
    std::uint16_t count = 0;
    if (!r.u16(&count) || count > kMaxAccelerators) {
        return fail(error, "accelerator table malformed");
    }
    std::vector<Accelerator> table;
    for (std::uint16_t i = 0; i < count; ++i) {
        Accelerator a;
        if (!r.u8(&a.flags) || !r.u16(&a.key) || !r.u16(&a.command)) {
            return fail(error, "accelerator table truncated");
        }
        table.push_back(a);
    }
    if (!r.at_end()) {
        return fail(error, "trailing bytes after accelerator table");
    }
    *out = std::move(table);
    return true;
}

}  // namespace tarnix::res
