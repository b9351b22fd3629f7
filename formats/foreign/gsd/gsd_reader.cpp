// The GSD record walk: values into the page state, fields into the shape record of the object's
// kind, geometry out through the callbacks as soon as an object's record has it.
#include "formats/foreign/gsd/gsd_reader.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/streams/bit_reader.h"
#include "core/text/c_format.h"
#include "geometry/kit/bspline.h"
#include "platform/sys/code_page.h"

namespace {

using Point = CQB_FileGraphtecGsd_Point;
using Page = CQB_FileGraphtecGsd_Page;

// Smallest records that can carry one more point or knot: code, kind, type, count, doubles.
constexpr std::uint64_t kPointRecordBytes = 4 + 2 * 8;
constexpr std::uint64_t kKnotRecordBytes = 4 + 8;

bool in_range(double v) {
    return std::isfinite(v) && std::fabs(v) <= Page::kMaxNumber;
}

}  // namespace

// ---- page state ----

std::int64_t CQB_FileGraphtecGsd_Page::NextInt() {
    return next_int_ < ints_.size() ? ints_[next_int_++] : 0;
}

double CQB_FileGraphtecGsd_Page::NextDouble() {
    const double v = next_double_ < doubles_.size() ? doubles_[next_double_++] : 0.0;
    if (!in_range(v)) {
        Stop("A number of the file lies out of range.");
        return 0.0;
    }
    return v;
}

CQB_FileGraphtecGsd_Point CQB_FileGraphtecGsd_Page::NextPoint() {
    Point p = NextRawPoint();
    p.y = height - p.y;
    return p;
}

CQB_FileGraphtecGsd_Point CQB_FileGraphtecGsd_Page::NextRawPoint() {
    Point p;
    p.x = NextDouble();
    p.y = NextDouble();
    return p;
}

bool CQB_FileGraphtecGsd_Page::ReadValue() {
    ints_.clear();
    doubles_.clear();
    next_int_ = next_double_ = 0;
    CQB_BitReader& r = reader_;
    if (!Fits(1, 1)) {
        Stop("The file ends inside a record.");
        return false;
    }
    const int type = r.ReadByte();
    if (type > 5) {
        return true;
    }
    if (!Fits(1, 1)) {
        Stop("The file ends inside a value.");
        return false;
    }
    const std::uint32_t n = r.ReadByte();
    if (type == 0) {
        ints_.push_back(n);
        return true;
    }
    static constexpr std::uint32_t kSizes[] = {0, 1, 2, 4, 8, 1};
    if (!Fits(n, kSizes[type])) {
        Stop("The file ends inside a value.");
        return false;
    }
    if (type == 5) {
        std::uint32_t size = 0;
        std::unique_ptr<std::uint8_t[]> bytes = r.ReadBlock(n, size, false);
        const std::string_view view(reinterpret_cast<const char*>(bytes.get()), size);
        tarnix::platform::bytes_to_wide(tarnix::platform::kAnsiCodePage, view, text_, true);
        return true;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        switch (type) {
            case 1:
                ints_.push_back(r.ReadByte());
                break;
            case 2:
                ints_.push_back(r.ReadUInt16());
                break;
            case 3:
                ints_.push_back(r.ReadUInt32());
                break;
            default:
                doubles_.push_back(r.ReadDouble());
                break;
        }
    }
    return true;
}

bool CQB_FileGraphtecGsd_Page::report(std::int64_t points) {
    if (stopped_) {
        return false;
    }
    reported_ += points;
    if (reported_ > kMaxReportedPoints) {
        Stop("The file draws more than 10,000,000 points.");
        return false;
    }
    return true;
}

void CQB_FileGraphtecGsd_Page::NewShape() {
    if (!stopped_ && callbacks_.NewShape) {
        callbacks_.NewShape(callbacks_.user);
    }
}

void CQB_FileGraphtecGsd_Page::EndSubPath() {
    if (!stopped_ && callbacks_.EndSubPath) {
        callbacks_.EndSubPath(callbacks_.user);
    }
}

void CQB_FileGraphtecGsd_Page::ClosePath() {
    if (!stopped_ && callbacks_.ClosePath) {
        callbacks_.ClosePath(callbacks_.user);
    }
}

void CQB_FileGraphtecGsd_Page::SetFillColor(std::int64_t color) {
    if (!stopped_ && callbacks_.SetFillColor) {
        callbacks_.SetFillColor(callbacks_.user, static_cast<std::uint32_t>(color) & 0xFFFFFF);
    }
}

void CQB_FileGraphtecGsd_Page::SetStrokeColor(std::int64_t color) {
    if (!stopped_ && callbacks_.SetStrokeColor) {
        callbacks_.SetStrokeColor(callbacks_.user, static_cast<std::uint32_t>(color) & 0xFFFFFF);
    }
}

void CQB_FileGraphtecGsd_Page::MoveTo(Point p) {
    if (report(1) && callbacks_.MoveTo) {
        callbacks_.MoveTo(callbacks_.user, p.x, p.y);
    }
}

void CQB_FileGraphtecGsd_Page::LineTo(Point p) {
    if (report(1) && callbacks_.LineTo) {
        callbacks_.LineTo(callbacks_.user, p.x, p.y);
    }
}

void CQB_FileGraphtecGsd_Page::CurveTo(Point a, Point b, Point c) {
    if (report(3) && callbacks_.CurveTo) {
        callbacks_.CurveTo(callbacks_.user, a.x, a.y, b.x, b.y, c.x, c.y);
    }
}

void CQB_FileGraphtecGsd_Page::AddEllipse(double cx, double cy, double rx, double ry) {
    if (report(13) && callbacks_.AddEllipse) {
        callbacks_.AddEllipse(callbacks_.user, cx, cy, rx, ry);
    }
}

void CQB_FileGraphtecGsd_Page::AddArc(double cx, double cy, double rx, double ry, double a0,
                                      double a1, double ratio) {
    if (report(16) && callbacks_.AddArc) {
        callbacks_.AddArc(callbacks_.user, cx, cy, rx, ry, a0, a1, ratio);
    }
}

void CQB_FileGraphtecGsd_Page::AddText(const CQB_FileGraphtecGsd_Text& text) {
    if (report(static_cast<std::int64_t>(text.text.size())) && callbacks_.AddText) {
        callbacks_.AddText(callbacks_.user, text);
    }
}

void CQB_FileGraphtecGsd_Page::AddImage(const CQB_FileGraphtecGsd_Image& image) {
    if (report(4) && callbacks_.AddImage) {
        callbacks_.AddImage(callbacks_.user, image);
    }
}

bool CQB_FileGraphtecGsd_Page::CountPoint() {
    if (++points_ > kMaxPoints) {
        Stop("The file holds more than 1,000,000 points.");
        return false;
    }
    return !stopped_;
}

bool CQB_FileGraphtecGsd_Page::Fits(std::uint64_t records, std::uint64_t bytes_each) const {
    const std::uint64_t left = reader_.Remaining();
    return bytes_each == 0 || records <= left / bytes_each;
}

void CQB_FileGraphtecGsd_Page::Stop(std::string reason) {
    if (!stopped_) {
        Note(std::move(reason));
    }
    stopped_ = true;
}

void CQB_FileGraphtecGsd_Page::Note(std::string reason) {
    if (notes_.size() < kMaxNotes) {
        notes_.push_back(std::move(reason));
    }
}

// ---- shape records ----

void CQB_FileGraphtecGsd_Shape::Reset() {
    points.clear();
    closed = 0;
    counter = 0;
}

bool CQB_FileGraphtecGsd_Shape::ReadField(int code, Page& page) {
    switch (code) {
        case 4:
            page.SetStrokeColor(page.NextInt());
            return true;
        case 10:
            if (page.CountPoint()) {
                points.push_back(page.NextPoint());
            }
            return true;
        case 22:
            closed = page.NextInt() != 0 ? 1 : 0;
            return true;
        case 64:
        case 65:
        case 66:
        case 67:
            corners[code - 64] = page.NextPoint();
            return true;
        default:
            return false;
    }
}

bool CQB_FileGraphtecGsd_Line::ReadField(int code, Page& page) {
    if (code != 10) {
        return CQB_FileGraphtecGsd_Shape::ReadField(code, page);
    }
    CQB_FileGraphtecGsd_Shape::ReadField(code, page);
    if (points.size() >= 2 && !page.Stopped()) {
        page.MoveTo(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            page.LineTo(points[i]);
        }
        page.EndSubPath();
    }
    return true;
}

void CQB_FileGraphtecGsd_Polyline::Reset() {
    CQB_FileGraphtecGsd_Shape::Reset();
    announced = 0;
}

bool CQB_FileGraphtecGsd_Polyline::ReadField(int code, Page& page) {
    switch (code) {
        case 11:
            announced = page.NextInt();
            // Nothing is held for the points, but a count the rest of the file cannot carry
            // is no polyline.
            if (!page.Fits(static_cast<std::uint64_t>(announced), kPointRecordBytes)) {
                page.Stop(tarnix::core::format_c(
                    "A polyline announces %lld points, more than the file holds.",
                    static_cast<long long>(announced)));
            }
            counter = 0;
            return true;
        case 12: {
            if (!page.CountPoint()) {
                return true;
            }
            const Point p = page.NextPoint();
            if (page.Stopped()) {
                return true;
            }
            page.LineTo(p);
            if (++counter == announced) {
                if (closed) {
                    page.ClosePath();
                } else {
                    page.EndSubPath();
                }
            }
            return true;
        }
        default:
            return CQB_FileGraphtecGsd_Shape::ReadField(code, page);
    }
}

bool CQB_FileGraphtecGsd_Rect::ReadField(int code, Page& page) {
    if (code != 10) {
        return CQB_FileGraphtecGsd_Shape::ReadField(code, page);
    }
    CQB_FileGraphtecGsd_Shape::ReadField(code, page);
    if (points.size() >= 4 && !page.Stopped()) {
        page.MoveTo(points[0]);
        for (std::size_t i = 1; i < 4; ++i) {
            page.LineTo(points[i]);
        }
        page.ClosePath();
    }
    return true;
}

void CQB_FileGraphtecGsd_Arc::Reset() {
    CQB_FileGraphtecGsd_Shape::Reset();
    centre = radii = Point{};
    points_read = 0;
    angles.clear();
    ratio = 1.0;
}

bool CQB_FileGraphtecGsd_Arc::ReadField(int code, Page& page) {
    switch (code) {
        case 10:
            if (!page.CountPoint()) {
                return true;
            }
            if (points_read == 0) {
                centre = page.NextPoint();
            } else if (points_read == 1) {
                radii = page.NextRawPoint();
            }
            ++points_read;
            return true;
        case 20:
            if (angles.size() < 2) {
                angles.push_back(page.NextDouble());
            }
            return true;
        case 21:
            ratio = page.NextDouble();
            return true;
        case 22: {
            closed = page.NextInt() != 0 ? 1 : 0;
            if (points_read < 2 || page.Stopped()) {
                return true;
            }
            const double rx = radii.x;
            double ry = radii.y == 0 ? rx : radii.y;
            if (ratio != 1.0) {
                ry *= ratio;
            }
            if (!in_range(ry)) {
                page.Note("An arc whose radius lies out of range is skipped.");
                return true;
            }
            if (closed) {
                page.AddEllipse(centre.x, centre.y, rx, ry);
            } else if (angles.size() == 2) {
                page.AddArc(centre.x, centre.y, rx, ry, angles[0], angles[1], ratio);
            }
            return true;
        }
        default:
            return CQB_FileGraphtecGsd_Shape::ReadField(code, page);
    }
}

void CQB_FileGraphtecGsd_Spline::Reset() {
    CQB_FileGraphtecGsd_Shape::Reset();
    control.clear();
    knots.clear();
    knot_count = 0;
    kept[0] = kept[1] = 0;
}

bool CQB_FileGraphtecGsd_Spline::ReadField(int code, Page& page) {
    switch (code) {
        case 13:
            kept[0] = page.NextInt();
            return true;
        case 14:
            if (page.CountPoint()) {
                control.push_back(page.NextPoint());
            }
            return true;
        case 15:
            kept[1] = page.NextInt();
            return true;
        case 16:
            if (page.CountPoint()) {
                points.push_back(page.NextPoint());
            }
            return true;
        case 17:
            knot_count = page.NextInt();
            if (!page.Fits(static_cast<std::uint64_t>(knot_count), kKnotRecordBytes)) {
                page.Stop(tarnix::core::format_c(
                    "A spline announces %lld knots, more than the file holds.",
                    static_cast<long long>(knot_count)));
            }
            knots.clear();
            return true;
        case 18:
            if (static_cast<std::int64_t>(knots.size()) >= knot_count) {
                return true;
            }
            knots.push_back(page.NextDouble());
            if (static_cast<std::int64_t>(knots.size()) == knot_count && !page.Stopped()) {
                draw(page);
            }
            return true;
        default:
            return CQB_FileGraphtecGsd_Shape::ReadField(code, page);
    }
}

// A cubic B-spline of the control points and the first n + 4 knots, in single precision, as its
// Bezier pieces; without enough points or knots, or when the knots do not make a spline, its
// control polygon as an open line.
void CQB_FileGraphtecGsd_Spline::draw(Page& page) const {
    std::vector<tarnix::geometry::CubicPiece> pieces;
    const std::size_t n = control.size();
    if (n >= 4 && knots.size() >= n + 4) {
        tarnix::geometry::BSpline spline;
        spline.degree = 3;
        for (const Point& p : control) {
            spline.control.push_back(
                {static_cast<float>(p.x), static_cast<float>(p.y)});
        }
        for (std::size_t i = 0; i < n + 4; ++i) {
            spline.knots.push_back(static_cast<float>(knots[i]));
        }
        if (tarnix::geometry::check_bspline(spline).empty()) {
            pieces = tarnix::geometry::bspline_to_cubics(spline);
        }
    }
    if (pieces.empty()) {
        if (n < 2) {
            return;
        }
        page.MoveTo(control.front());
        for (std::size_t i = 1; i < n; ++i) {
            page.LineTo(control[i]);
        }
        page.EndSubPath();
        return;
    }
    page.MoveTo({pieces.front()[0].x, pieces.front()[0].y});
    for (const auto& piece : pieces) {
        page.CurveTo({piece[1].x, piece[1].y}, {piece[2].x, piece[2].y},
                     {piece[3].x, piece[3].y});
    }
    if (closed) {
        page.ClosePath();
    } else {
        page.EndSubPath();
    }
}

void CQB_FileGraphtecGsd_Text::Reset() {
    CQB_FileGraphtecGsd_Shape::Reset();
    position = Point{};
    height = 0;
    text.clear();
    font_name.clear();
    for (auto& k : kept) {
        k = 0;
    }
}

bool CQB_FileGraphtecGsd_Text::ReadField(int code, Page& page) {
    switch (code) {
        case 10:
            if (page.CountPoint()) {
                position = page.NextPoint();
            }
            return true;
        case 32:
            page.NextDouble();
            height = page.NextDouble();
            return true;
        case 33:
            kept[0] = page.NextInt();
            return true;
        case 34:
            text = page.Text();
            return true;
        case 35:
            font_name = page.Text();
            return true;
        case 37:
            kept[1] = page.NextInt();
            return true;
        case 38:
            kept[2] = page.NextInt();
            kept[3] = page.NextInt();
            if (!page.Stopped()) {
                page.AddText(*this);
            }
            return true;
        default:
            return CQB_FileGraphtecGsd_Shape::ReadField(code, page);
    }
}

void CQB_FileGraphtecGsd_Image::Reset() {
    CQB_FileGraphtecGsd_Shape::Reset();
    x = y = width = height = 0;
    kept = 0;
    raster.reset();
}

bool CQB_FileGraphtecGsd_Image::ReadField(int code, Page& page) {
    switch (code) {
        case 10: {
            if (!page.CountPoint()) {
                return true;
            }
            const Point p = page.NextPoint();
            x = p.x / 25.4;
            y = p.y / 25.4;
            return true;
        }
        case 48:
            width = page.NextDouble();
            height = page.NextDouble();
            return true;
        case 49:
            kept = page.NextInt();
            return true;
        case 50:
            if (read_pixels(page) && !page.Stopped()) {
                page.AddImage(*this);
            }
            return true;
        default:
            // Codes 2, 3, 4, 6, 7, 52 and the rest carry nothing the picture needs; 53 closes
            // it, which the reader does.
            return true;
    }
}

// Width, height, bits per pixel and a 16-bit value, then rows padded to 4 bytes, stored
// blue-green-red(-alpha). 24- and 32-bit blocks are read into an image of their own depth; a
// block of another depth or size is skipped when it can be, and the read ends when its rows
// run past the data.
bool CQB_FileGraphtecGsd_Image::read_pixels(Page& page) {
    CQB_BitReader& r = page.Reader();
    if (!page.Fits(1, 14)) {
        page.Stop("The file ends inside a picture.");
        return false;
    }
    const std::uint32_t w = r.ReadUInt32();
    const std::uint32_t h = r.ReadUInt32();
    const std::uint32_t bpp = r.ReadUInt32();
    r.ReadUInt16();
    // Rows of up to 32,767 pixels of at most 64 bits keep every product below 2^64.
    const bool sized = w >= 1 && w <= kMaxSide && h >= 1 && h <= kMaxSide &&
                       std::uint64_t(w) * h <= kMaxPixels;
    const std::uint64_t row = bpp <= 64 ? (std::uint64_t(w) * bpp + 31) / 32 * 4 : 0;
    const bool fits = bpp <= 64 && page.Fits(h, row);
    const auto skip = [&] {
        if (fits) {
            r.SeekRelative(static_cast<std::int64_t>(row * h));
        }
    };
    if (!sized) {
        // Such a block cannot be held; its header is passed and the records go on.
        page.Note(tarnix::core::format_c("A picture of %u x %u pixels is skipped.", w, h));
        skip();
        return false;
    }
    if (!fits) {
        page.Stop("A picture's rows run past the end of the file.");
        return false;
    }
    if (bpp != 24 && bpp != 32) {
        page.Note(tarnix::core::format_c("A picture of %u bits per pixel is skipped.", bpp));
        skip();
        return false;
    }
    const std::uint32_t bytes_per_pixel = bpp / 8;
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> block =
        r.ReadBlock(static_cast<std::uint32_t>(row * h), size, false);
    if (!block || size != row * h) {
        page.Stop("The file ends inside a picture.");
        return false;
    }
    const std::size_t out_row = std::size_t(w) * bytes_per_pixel;
    auto pixels = std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[out_row * h]);
    if (!pixels) {
        page.Note("A picture is too large to hold and is skipped.");
        return false;
    }
    for (std::uint32_t j = 0; j < h; ++j) {
        const std::uint8_t* from = block.get() + row * j;
        std::uint8_t* to = pixels.get() + out_row * j;
        for (std::uint32_t i = 0; i < w; ++i, from += bytes_per_pixel, to += bytes_per_pixel) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            if (bytes_per_pixel == 4) {
                to[3] = from[3];
            }
        }
    }
    raster = std::make_unique<CQB_Image>();
    tarnix::core::replace_pixels(*raster, w, h, static_cast<std::uint16_t>(bpp),
                   static_cast<std::uint32_t>(out_row * h), std::move(pixels));
    raster->resolution_x = raster->resolution_y = 72;
    return true;
}

// ---- the record stream ----

bool CQB_FileGraphtecGsd::Read(CQB_BitReader& reader,
                               const CQB_FileGraphtecGsd_Callbacks& callbacks) {
    notes_.clear();
    shape_.reset();
    constexpr std::uint32_t kMagicBytes = sizeof kMagic - 1;
    if (reader.Remaining() < kMagicBytes ||
        std::memcmp(reader.Data() + reader.GetPosition(), kMagic, kMagicBytes) != 0) {
        return false;
    }
    Page page(reader, callbacks);
    if (reader.Remaining() < kHeaderBytes) {
        return true;
    }
    reader.SeekRelative(kHeaderBytes);
    std::int64_t records = 0;
    while (!page.Stopped() && reader.Remaining() > 0) {
        if (++records > kMaxRecords) {
            page.Stop("The file holds more than 1,000,000 records.");
            break;
        }
        if (!page.Fits(1, 2)) {
            page.Stop("The file ends inside a record.");
            break;
        }
        const int code = reader.ReadByte();
        const int kind = reader.ReadByte();
        if (kind == 16) {
            break;
        }
        if (!page.ReadValue()) {
            break;
        }
        switch (kind) {
            case 3:
                if (code == 1) {
                    page.page_code = page.NextInt();
                } else if (code == 3) {
                    page.width = page.NextDouble();
                    page.height = page.NextDouble();
                }
                break;
            case 4:
                object_field(code, page);
                break;
            case 5:
                if (code == 16) {
                    page.SetFillColor(page.NextInt());
                }
                break;
            default:
                break;
        }
    }
    shape_.reset();
    notes_ = page.Notes();
    return true;
}

void CQB_FileGraphtecGsd::object_field(int code, Page& page) {
    if (shape_ && shape_->IsImage()) {
        if (code == 53) {
            shape_.reset();
        } else {
            shape_->ReadField(code, page);
        }
        return;
    }
    if (shape_ && shape_->ReadField(code, page)) {
        return;
    }
    if (code == 0) {
        page.NextInt();
        page.NewShape();
    } else if (code == 1) {
        switch (page.NextInt()) {
            case 0:
                shape_ = std::make_unique<CQB_FileGraphtecGsd_Line>();
                break;
            case 1:
                shape_ = std::make_unique<CQB_FileGraphtecGsd_Polyline>();
                break;
            case 4:
                shape_ = std::make_unique<CQB_FileGraphtecGsd_Arc>();
                break;
            case 5:
                shape_ = std::make_unique<CQB_FileGraphtecGsd_Spline>();
                break;
            case 6:
                shape_ = std::make_unique<CQB_FileGraphtecGsd_Text>();
                break;
            case 7:
                shape_ = std::make_unique<CQB_FileGraphtecGsd_Rect>();
                break;
            case 8:
                shape_ = std::make_unique<CQB_FileGraphtecGsd_Image>();
                break;
            case 9:
                shape_ = std::make_unique<CQB_FileGraphtecGsd_RoundedRect>();
                break;
            default:
                shape_.reset();
                return;
        }
        shape_->Reset();
    }
}
