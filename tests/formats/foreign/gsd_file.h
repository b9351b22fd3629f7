// Builds GSD files record by record for the reader's and importer's tests, the fuzz corpus and
// the fixtures.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace tarnix::test {

class GsdFile {
public:
    // Record kinds.
    static constexpr int kPage = 3;
    static constexpr int kObject = 4;
    static constexpr int kStyle = 5;
    static constexpr int kEnd = 16;
    // Object kinds of field 1.
    enum Shape { kLine = 0, kPolyline = 1, kArc = 4, kSpline = 5, kText = 6, kRect = 7,
                 kImage = 8, kRoundedRect = 9 };

    // The 128-byte header; without `good` the magic text is wrong.
    explicit GsdFile(bool good = true) {
        raw(good ? "GRAPHTEC PRT&CUT" : "GRAPHTEC PRT+CUT");
        zeros(112);
    }

    GsdFile& u8(int v) { return raw(std::string(1, static_cast<char>(v))); }
    GsdFile& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    GsdFile& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    GsdFile& f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
    }
    GsdFile& zeros(std::size_t n) { return raw(std::string(n, '\0')); }
    GsdFile& raw(const std::string& s) {
        bytes_ += s;
        return *this;
    }

    // Records: field code, kind, then a value of each type.
    GsdFile& small(int code, int kind, int n) { return u8(code).u8(kind).u8(0).u8(n); }
    GsdFile& int32s(int code, int kind, std::initializer_list<std::uint32_t> values) {
        u8(code).u8(kind).u8(3).u8(static_cast<int>(values.size()));
        for (std::uint32_t v : values) {
            u32(v);
        }
        return *this;
    }
    GsdFile& int16s(int code, int kind, std::initializer_list<int> values) {
        u8(code).u8(kind).u8(2).u8(static_cast<int>(values.size()));
        for (int v : values) {
            u16(v);
        }
        return *this;
    }
    GsdFile& doubles(int code, int kind, std::initializer_list<double> values) {
        u8(code).u8(kind).u8(4).u8(static_cast<int>(values.size()));
        for (double v : values) {
            f64(v);
        }
        return *this;
    }
    GsdFile& text(int code, int kind, const std::string& s) {
        return u8(code).u8(kind).u8(5).u8(static_cast<int>(s.size())).raw(s);
    }
    GsdFile& empty(int code, int kind) { return u8(code).u8(kind).u8(9); }
    GsdFile& end() { return u8(0).u8(kEnd).u8(9); }

    // Page size in millimetres.
    GsdFile& page(double width, double height) { return doubles(3, kPage, {width, height}); }
    // A new object of a kind: fields 0 and 1.
    GsdFile& object(Shape shape) { return small(0, kObject, 0).small(1, kObject, shape); }
    GsdFile& point(int code, double x, double y) { return doubles(code, kObject, {x, y}); }
    GsdFile& field(int code, std::uint32_t v) { return int32s(code, kObject, {v}); }
    GsdFile& closed(bool c) { return small(22, kObject, c ? 1 : 0); }

    GsdFile& line(std::initializer_list<std::pair<double, double>> points) {
        object(kLine);
        for (const auto& [x, y] : points) {
            point(10, x, y);
        }
        return *this;
    }
    GsdFile& polyline(const std::vector<std::pair<double, double>>& points, bool is_closed) {
        object(kPolyline).closed(is_closed).field(11, static_cast<std::uint32_t>(points.size()));
        for (const auto& [x, y] : points) {
            point(12, x, y);
        }
        return *this;
    }
    // A rectangle from its corners (x1, y1) and (x2, y2), y up.
    GsdFile& rect(double x1, double y1, double x2, double y2) {
        return object(kRect).point(10, x1, y1).point(10, x2, y1).point(10, x2, y2).point(10, x1,
                                                                                       y2);
    }
    // An arc: centre, radii, angles when open, ratio when given (0 leaves it out).
    GsdFile& arc(double cx, double cy, double rx, double ry, bool is_closed, double a0 = 0,
                 double a1 = 0, double ratio = 0) {
        object(kArc).point(10, cx, cy).point(10, rx, ry);
        if (!is_closed) {
            doubles(20, kObject, {a0}).doubles(20, kObject, {a1});
        }
        if (ratio != 0) {
            doubles(21, kObject, {ratio});
        }
        return closed(is_closed);
    }
    GsdFile& spline(const std::vector<std::pair<double, double>>& control,
                    const std::vector<double>& knots, bool is_closed = false) {
        object(kSpline).closed(is_closed).field(13, 3);
        for (const auto& [x, y] : control) {
            point(14, x, y);
        }
        field(17, static_cast<std::uint32_t>(knots.size()));
        for (double k : knots) {
            doubles(18, kObject, {k});
        }
        return *this;
    }
    GsdFile& lettering(double x, double y, double height, const std::string& s,
                       const std::string& font) {
        // A record's own text value is the current text when its field takes it.
        object(kText).point(10, x, y).doubles(32, kObject, {0.0, height});
        text(34, kObject, s).text(35, kObject, font);
        return field(37, 0).int32s(38, kObject, {0, 0});
    }
    // An image object: its place (mm, y up), its size (mm), the pixel block of `bpp` bits per
    // pixel with `rows` already padded, and the closing field.
    GsdFile& image(double x, double y, double w_mm, double h_mm, std::uint32_t width,
                   std::uint32_t height, std::uint32_t bpp, const std::string& rows) {
        object(kImage).point(10, x, y).doubles(48, kObject, {w_mm, h_mm}).field(49, 1);
        field(50, 0).u32(width).u32(height).u32(bpp).u16(0).raw(rows);
        return small(53, kObject, 0);
    }

    std::string bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// The sign of tests/data/gsd/sign.gsd: on a 300 x 200 mm page a frame of two rectangles
// (10 to 290 by 10 to 190 mm, and 5 mm inside it), a red half circle of 60 mm about the
// middle, a wave of a cubic spline near the foot and "SIGN" 30 mm high in DejaVu Sans.
inline std::string gsd_sign() {
    GsdFile f;
    f.page(300, 200).rect(10, 10, 290, 190).rect(15, 15, 285, 185);
    f.arc(150, 100, 60, 0, false, 0, 3.141592653589793).field(4, 0x000000FF);
    f.spline({{40, 40}, {80, 70}, {120, 30}, {160, 70}, {200, 30}, {240, 60}},
             {0, 0, 0, 0, 1, 2, 3, 3, 3, 3});
    f.lettering(100, 110, 30, "SIGN", "DejaVu Sans");
    return f.end().bytes();
}

}  // namespace tarnix::test
