// Builds WPC archives record by record for the importer's tests, its fuzz corpus and fixtures.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tarnix::test {

struct WpcRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A fill bitmap: rows of pixels as stored (three bytes each), each with its own byte count.
struct WpcFillBitmap {
    std::uint32_t width = 0, height = 0, bits = 24;
    std::vector<std::string> rows;
};

// A solid fill bitmap of width x height pixels of the bytes (b0, b1, b2).
inline WpcFillBitmap wpc_solid_bitmap(std::uint32_t width, std::uint32_t height, char b0 = 10,
                                      char b1 = 20, char b2 = 30) {
    WpcFillBitmap bitmap{width, height, 24, {}};
    std::string row;
    for (std::uint32_t x = 0; x < width; ++x) {
        row += std::string{b0, b1, b2};
    }
    bitmap.rows.assign(height, row);
    return bitmap;
}

class WpcFile {
public:
    WpcFile& u8(int v) { return raw(std::string(1, static_cast<char>(v))); }
    WpcFile& u16(std::uint32_t v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    WpcFile& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    WpcFile& f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
    }
    WpcFile& zeros(std::size_t n) { return raw(std::string(n, '\0')); }
    WpcFile& u32s(int n) { return zeros(4 * static_cast<std::size_t>(n)); }
    WpcFile& raw(const std::string& s) {
        bytes_ += s;
        return *this;
    }
    WpcFile& text8(const std::string& s) { return u8(static_cast<int>(s.size())).raw(s); }
    WpcFile& text16(const std::string& s) {
        return u16(static_cast<std::uint32_t>(s.size())).raw(s);
    }

    // The document record up to the count of top-level objects.
    WpcFile& document(std::uint16_t objects, std::uint32_t k = 0) {
        u32(0x57504331).u32(0).text8("x").u32(0);
        u32(7).f64(1.5).f64(2.5).u8(1);
        u32(0).u32(k).u32(0);
        for (std::uint32_t i = 0; k <= 1 && i < 1 - k; ++i) {
            f64(0).u32(0).text8("a").text8("b").f64(0);
        }
        u8(0).f64(0).text8("Design").text8("").zeros(5).text8("Note");
        u32s(7).zeros(3);
        return u16(objects);
    }
    WpcFile& end() { return u32s(2); }

    WpcFile& new_class(std::uint16_t schema, const std::string& name) {
        return u16(0xFFFF).u16(schema).text16(name);
    }
    WpcFile& class_ref(std::uint16_t index) { return u16(0x8000u | index); }

    WpcFile& frame(std::uint32_t schema, const WpcRect& r) {
        if (schema == 104 || schema == 107 || schema == 108) {
            u32(0);
        }
        if (schema == 100 || schema == 104 || schema == 107 || schema == 108) {
            u32s(5).u8(0).f64(r.x0).f64(r.y0).f64(r.x1).f64(r.y1).u8(0);
        }
        return *this;
    }
    // Style core with its fill record when a bitmap is given.
    WpcFile& style_core(std::uint32_t fill_style, std::uint32_t fill_colour,
                        const WpcFillBitmap* bitmap) {
        u32(0).u32(1).u32(2).u32(0).u32(0x112233).u32(fill_style).u32(fill_colour).u32(0);
        u32(bitmap != nullptr ? 1 : 0);
        if (bitmap != nullptr) {
            u32(0).u32(9).u16(1).f64(0.5).u32(1).u32(2).u32(3).u32(5).u32(77);
            u32s(3).u32(bitmap->width).u32(bitmap->height).u32(bitmap->bits).u32(0).u32(0).u32(0);
            for (const std::string& row : bitmap->rows) {
                u16(static_cast<std::uint32_t>(row.size())).raw(row);
            }
        }
        return *this;
    }
    // kind: 2 path or text line, 3 circle, 4 ellipse.
    WpcFile& style(int kind, std::uint32_t schema, std::uint32_t fill_style = 5,
                   std::uint32_t fill_colour = 0, const WpcFillBitmap* bitmap = nullptr) {
        const bool modern = schema == 107 || schema == 108;
        if (schema == 100) {
            return style_core(fill_style, fill_colour, bitmap).u32s(kind == 2 ? 2 : 1);
        }
        if (schema != 104 && !modern) {
            return *this;
        }
        if (modern || kind == 3) {
            u32(0);
        }
        style_core(fill_style, fill_colour, bitmap);
        return u32s(kind == 2 ? 23 : (kind == 4 && modern ? 22 : 21));
    }

    WpcFile& picture_head(std::uint32_t kind_schema, std::uint32_t children) {
        if (kind_schema == 100) {
            u32s(2);
        } else {
            u32s(3).text8("p").u32s(2).u8(0).u32s(3).text8("q").u32s(2);
        }
        return u32(children);
    }
    WpcFile& picture_tail(std::uint32_t schema) { return frame(schema == 100 ? 100 : 104, {}); }

    WpcFile& path_body(std::uint32_t schema, const std::vector<std::uint32_t>& kinds,
                       const std::vector<double>& points, std::uint32_t point_count,
                       std::uint32_t fill_style = 5, std::uint32_t fill_colour = 0,
                       const WpcFillBitmap* bitmap = nullptr) {
        frame(schema, {}).style(2, schema, fill_style, fill_colour, bitmap);
        u32(static_cast<std::uint32_t>(kinds.size()));
        for (std::uint32_t k : kinds) {
            u32(k);
        }
        u32(point_count);
        for (double v : points) {
            f64(v);
        }
        return *this;
    }
    WpcFile& path_body(std::uint32_t schema, const std::vector<std::uint32_t>& kinds,
                       const std::vector<double>& points) {
        return path_body(schema, kinds, points, static_cast<std::uint32_t>(points.size() / 2));
    }
    // kind 3 circle, 4 ellipse.
    WpcFile& round_body(int kind, std::uint32_t schema, const WpcRect& r) {
        return frame(schema, r).style(kind, schema).u32(0).f64(1).f64(2).f64(3).f64(4);
    }
    WpcFile& drill_body(std::uint32_t schema, const WpcRect& r) {
        frame(schema, r);
        return (schema == 104 || schema == 107 || schema == 108) ? u32s(5) : *this;
    }
    // Pixels as stored, three bytes each, `width` per row; a packed bitmap carries `pixels` as
    // its undecoded bytes.
    WpcFile& bitmap_body(std::uint32_t schema, std::uint32_t width, std::uint32_t height,
                         const std::string& pixels, const WpcRect& r, bool packed = false,
                         std::uint32_t bits = 24) {
        u8(0).u32s(2).text8("img").u8(0).u32s(23).u32(bits).u32(width).u32(height).u32s(7);
        u32(packed ? 1 : 0).u32(0).u32(0);
        if (packed) {
            u32(0).u32(static_cast<std::uint32_t>(pixels.size()));
        }
        raw(pixels).u32s(2);
        return frame(schema, r);
    }
    WpcFile& font_record(const std::string& face) { return u32s(8).raw(face).u8(0).u8(0).u32s(6); }
    struct Character {
        std::string face;
        std::uint32_t code;
        WpcRect rect;  // in inches; stored as ten-thousandths
        double size;
        std::string record_face = {};  // of its font record; empty: `face`
    };
    WpcFile& text_body(std::uint32_t schema, const std::string& line_face,
                       const std::vector<Character>& characters) {
        frame(schema, {}).style(2, schema).u32s(10).u8(0).font_record(line_face);
        u32(static_cast<std::uint32_t>(characters.size()));
        for (const Character& c : characters) {
            u32(0).font_record(c.record_face.empty() ? c.face : c.record_face).text8(c.face);
            u32s(7).u8(0).u32(c.code).u32s(4);
            u32(static_cast<std::uint32_t>(c.rect.x0 * 10000));
            u32(static_cast<std::uint32_t>(c.rect.y0 * 10000));
            u32(static_cast<std::uint32_t>(c.rect.x1 * 10000));
            u32(static_cast<std::uint32_t>(c.rect.y1 * 10000));
            u32s(51).zeros(32).f64(c.size).zeros(24).u32s(3);
        }
        return u32s(10).text8("").u32s(6).u8(0);
    }

    const std::string& bytes() const { return bytes_; }
    std::vector<std::uint8_t> data() const { return {bytes_.begin(), bytes_.end()}; }

private:
    std::string bytes_;
};

// The badge: a picture holding a path, a circle, an ellipse, a drill mark and a path filled
// with a bitmap, all of schema 104.
inline WpcFile wpc_badge() {
    WpcFile f;
    f.document(1).new_class(104, "EPicture").picture_head(104, 5);
    f.new_class(104, "EPath")
        .path_body(104, {0, 1, 1, 1, 1}, {0, 0, 3, 0, 3, 2, 0, 2, 0, 0}, 5, 0, 0x0000FF);
    f.new_class(104, "ECircle").round_body(3, 104, {0.5, 0.5, 1.5, 1.5});
    f.new_class(104, "EEllipse").round_body(4, 104, {1.6, 0.5, 2.8, 1.2});
    f.new_class(104, "CPointDrille").drill_body(104, {2.5, 1.5, 2.7, 1.7});
    const WpcFillBitmap bitmap = wpc_solid_bitmap(4, 4, 0, static_cast<char>(200), 0);
    f.class_ref(3).path_body(104, {0, 1, 1, 1, 1},
                             {0.2, 1.3, 1.2, 1.3, 1.2, 1.9, 0.2, 1.9, 0.2, 1.3}, 5, 5, 0, &bitmap);
    return f.picture_tail(104).end();
}

}  // namespace tarnix::test
