// Bitmap tracing: the trace bitmap's bit layout, the pixel-row tracer's outlines and codes, the
// bitmap tracer's flipped SVG, the outline mode and the parameter defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/concave_hull.h"
#include "geometry/path/path_list.h"
#include "imaging/trace/trace_bitmap.h"
#include "imaging/trace/trace_params.h"
#include "imaging/trace/trace_svg.h"
#include "tests/imaging/trace/trace_text.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Rect {
    int left, top, right, bottom;  // right and bottom exclusive
};

// An 8-bit grey picture: white with black rectangles.
Bytes grey_picture(int width, int height, const std::vector<Rect>& black,
                   std::uint8_t background = 255, std::uint8_t ink = 0) {
    Bytes b(std::size_t(width) * height, background);
    for (const Rect& r : black) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                b[std::size_t(y) * width + x] = ink;
            }
        }
    }
    return b;
}

struct Bounds {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

Bounds bounds_of(const CQB_VemoSubPath& sub) {
    Bounds b;
    for (const auto& n : sub.nodes) {
        b.minX = std::min(b.minX, n->x);
        b.minY = std::min(b.minY, n->y);
        b.maxX = std::max(b.maxX, n->x);
        b.maxY = std::max(b.maxY, n->y);
    }
    return b;
}

void expect_bounds(const CQB_VemoSubPath& sub, double l, double t, double r, double b) {
    const Bounds got = bounds_of(sub);
    EXPECT_NEAR(got.minX, l, 1e-9);
    EXPECT_NEAR(got.minY, t, 1e-9);
    EXPECT_NEAR(got.maxX, r, 1e-9);
    EXPECT_NEAR(got.maxY, b, 1e-9);
}

CQB_TraceParams defaults() {
    CQB_TraceParams p;
    SetTraceParamDefaults(p);
    return p;
}

// Traces the picture with the pixel-row tracer and answers its code.
int trace(CQB_TraceBitmap4& tracer, const Bytes& px, int w, int h, const CQB_TraceParams& p,
          const CQB_FilePath& svg = CQB_FilePath()) {
    return tracer.Trace(px.data(), w, h, 8, w, svg, p);
}

using tarnix::test::count_of;

std::string path_data(const std::string& svg) {
    const std::size_t begin = svg.find("<path d=\"");
    const std::size_t end = svg.find("\"/>", begin);
    if (begin == std::string::npos || end == std::string::npos) {
        return {};
    }
    return svg.substr(begin + 9, end - begin - 9);
}

// The letters of the path data, in order.
std::string letters(const std::string& data) {
    std::string out;
    for (char c : data) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            out += c;
        }
    }
    return out;
}

TEST(TraceParams, DefaultsLeaveCropAndUnsetField) {
    CQB_TraceParams p;
    p.cropLeft = 3;
    p.cropTop = 4;
    p.cropRight = 5;
    p.cropBottom = 6;
    p.dialogUnset = 9;
    p.turdSize = 40;
    p.resolution = 300;
    p.colourEnabled[7] = 0;
    SetTraceParamDefaults(p);
    EXPECT_EQ(p.cropLeft, 3);
    EXPECT_EQ(p.cropTop, 4);
    EXPECT_EQ(p.cropRight, 5);
    EXPECT_EQ(p.cropBottom, 6);
    EXPECT_EQ(p.dialogUnset, 9);
    EXPECT_EQ(p.turdSize, 2);
    EXPECT_EQ(p.turnPolicy, 4);
    EXPECT_DOUBLE_EQ(p.threshold, 0.5);
    EXPECT_DOUBLE_EQ(p.alphaMax, 1.0);
    EXPECT_DOUBLE_EQ(p.optTolerance, 0.2);
    EXPECT_EQ(p.optimizeCurves, 1);
    EXPECT_DOUBLE_EQ(p.resolution, 72.0);
    EXPECT_EQ(p.colourCount, 5);
    EXPECT_EQ(p.accumulateLayers, 1);
    EXPECT_EQ(p.mergeLayers, 1);
    EXPECT_EQ(p.maskInput, 0);
    EXPECT_EQ(p.writeSvg, 0);
    EXPECT_EQ(p.doubleLineTolerance, 0);
    EXPECT_EQ(p.colourEnabled[7], 1);
    EXPECT_DOUBLE_EQ(p.colourThreshold, 5.0);
    EXPECT_EQ(p.showSourcePercent, 50);
}

// The whole text of an SVG without outlines, upright and flipped; a size of 0 becomes 1.
TEST(TraceSvg, TextLineByLine) {
    const std::string head =
        "<?xml version=\"1.0\" standalone=\"no\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"\n"
        " \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n"
        "<svg version=\"1.0\" xmlns=\"http://www.w3.org/2000/svg\"\n";
    const std::string tail =
        "fill=\"#000000\" stroke=\"none\">\n"
        "<path d=\"\"/>\n"
        "</g>\n"
        "</svg>\n";
    EXPECT_EQ(BuildTraceSvgText(nullptr, 0, 7, 144, false),
              head + " width=\"1pt\" height=\"7pt\" viewBox=\"0 0 1 7\"\n >\n"
                     "<g transform=\"scale(1.000000,1.000000)\"\n" + tail);
    EXPECT_EQ(BuildTraceSvgText(nullptr, 30, 0, 72, true),
              head + " width=\"30pt\" height=\"1pt\" viewBox=\"0 0 30 1\"\n >\n"
                     "<g transform=\"translate(0,1) scale(1.000000,-1.000000)\"\n" + tail);
}

// A one-pixel column at the last x lands on the right bit and traces at the right place.
TEST(TraceBitmapData, LastColumnAcrossWordEdges) {
    for (int w : {1, 31, 32, 33, 63, 64, 65, 127, 128, 129}) {
        SCOPED_TRACE(w);
        const int h = 5;
        const Bytes px = grey_picture(w, h, {{w - 1, 0, w, h}});
        TraceBitmapData bitmap;
        ASSERT_TRUE(ImageToTraceBitmap(px.data(), w, h, 8, w, defaults(), bitmap));
        EXPECT_EQ(bitmap.wordsPerRow, (w + 63) / 64);
        for (int y = 0; y < h; ++y) {
            EXPECT_TRUE(bitmap.Get(w - 1, y));
            if (w > 1) {
                EXPECT_FALSE(bitmap.Get(w - 2, y));
            }
        }
        const unsigned long word = bitmap.words[(w - 1) / 64];
        EXPECT_EQ(word, 1UL << (63 - (w - 1) % 64));

        // A one-pixel line is fitted, not followed along its edges: its outline is centred on
        // the column within a quarter pixel (control points included).
        CQB_TraceBitmap4 tracer;
        ASSERT_EQ(trace(tracer, px, w, h, defaults()), 0);
        ASSERT_EQ(tracer.ResultPaths()->subPaths.size(), 1u);
        const Bounds b = bounds_of(*tracer.ResultPaths()->subPaths[0]);
        EXPECT_NEAR((b.minX + b.maxX) / 2, w - 0.5, 0.25);
        EXPECT_NEAR((b.minY + b.maxY) / 2, h / 2.0, 0.25);
        EXPECT_GT(b.maxX - b.minX, 0.5);
        EXPECT_LT(b.maxX - b.minX, 1.5);
    }
}

TEST(TraceBitmapData, ByteRulesWithAndWithoutMask) {
    struct Case {
        std::uint8_t mask;
        int bits;
        std::uint8_t value;
        bool ink;
    };
    const Case cases[] = {
        {1, 8, 1, true},    {1, 8, 0, false},   {1, 8, 255, true},
        {1, 24, 255, false}, {1, 24, 0, true},  {1, 32, 254, true},
        {0, 8, 127, true},  {0, 8, 128, false}, {0, 8, 0, true},
        {0, 24, 127, true}, {0, 32, 128, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mask) << " " << c.bits << " " << int(c.value));
        const int stride = c.bits / 8;
        // The pixel's first byte is the one read; the others say the opposite.
        Bytes px(std::size_t(2) * stride, std::uint8_t(c.value ^ 0x80));
        px[std::size_t(stride)] = c.value;
        CQB_TraceParams p = defaults();
        p.maskInput = c.mask;
        TraceBitmapData bitmap;
        ASSERT_TRUE(ImageToTraceBitmap(px.data(), 2, 1, c.bits, 2 * stride, p, bitmap));
        EXPECT_EQ(bitmap.Get(1, 0), c.ink);
    }
}

TEST(TraceBitmapData, CropRectangles) {
    const Bytes px = grey_picture(20, 10, {{0, 0, 1, 1}, {19, 9, 20, 10}});
    struct Case {
        Rect crop;
        int w, h;
        bool firstInk;
    };
    const Case cases[] = {
        {{0, 0, 20, 10}, 20, 10, true},   // the whole image: no crop
        {{0, 0, 0, 0}, 20, 10, true},     // never set: the whole image
        {{5, 2, 15, 8}, 10, 6, false},
        {{19, 9, 40, 40}, 1, 1, true},    // clamped to the image
        {{-5, -5, 1, 1}, 1, 1, true},
    };
    for (const Case& c : cases) {
        CQB_TraceParams p = defaults();
        p.cropLeft = c.crop.left;
        p.cropTop = c.crop.top;
        p.cropRight = c.crop.right;
        p.cropBottom = c.crop.bottom;
        TraceBitmapData bitmap;
        ASSERT_TRUE(ImageToTraceBitmap(px.data(), 20, 10, 8, 20, p, bitmap));
        EXPECT_EQ(bitmap.width, c.w);
        EXPECT_EQ(bitmap.height, c.h);
        EXPECT_EQ(bitmap.Get(0, 0), c.firstInk);
    }
}

TEST(TraceBitmap4, SquareTopLeft) {
    const Bytes px = grey_picture(20, 20, {{0, 0, 10, 10}});
    struct Case {
        double resolution;
        double scale;
    };
    for (const Case& c : {Case{72, 1}, Case{144, 2}}) {
        tarnix::test::TempFolder temp;
        CQB_TraceParams p = defaults();
        p.resolution = c.resolution;
        p.writeSvg = 1;
        CQB_TraceBitmap4 tracer;
        ASSERT_EQ(trace(tracer, px, 20, 20, p, CQB_FilePath(temp.wat("s.svg"))), 0);
        const CQB_VemoPathList* paths = tracer.ResultPaths();
        ASSERT_NE(paths, nullptr);
        ASSERT_EQ(paths->subPaths.size(), 1u);
        const CQB_VemoSubPath& sub = *paths->subPaths[0];
        EXPECT_TRUE(sub.closed);
        // Start plus four corners of two lines each; the last point is the start again.
        ASSERT_EQ(sub.nodes.size(), 9u);
        for (const auto& n : sub.nodes) {
            EXPECT_FALSE(n->IsControl());
        }
        expect_bounds(sub, 0, 0, 10 * c.scale, 10 * c.scale);
        int corners = 0;
        for (const auto& n : sub.nodes) {
            const bool atX = std::fabs(n->x) < 1e-9 || std::fabs(n->x - 10 * c.scale) < 1e-9;
            const bool atY = std::fabs(n->y) < 1e-9 || std::fabs(n->y - 10 * c.scale) < 1e-9;
            corners += atX && atY;
        }
        EXPECT_EQ(corners, 4);

        const std::string svg = temp.read("s.svg");
        EXPECT_NE(svg.find(" width=\"20pt\" height=\"20pt\" viewBox=\"0 0 20 20\"\n"),
                  std::string::npos);
        EXPECT_NE(svg.find("<g transform=\"scale(1.000000,1.000000)\"\n"), std::string::npos);
        EXPECT_EQ(svg.find('\r'), std::string::npos);
        const std::string data = path_data(svg);
        EXPECT_EQ(letters(data), "Mlz");
        EXPECT_EQ(data.back(), ' ');
    }
}

TEST(TraceBitmap4, RingHoleAndDotInOrder) {
    // Outer 2..18, hole 6..14, a 2 x 2 dot at 9..11 inside the hole.
    Bytes px = grey_picture(20, 20, {{2, 2, 18, 18}});
    for (int y = 6; y < 14; ++y) {
        for (int x = 6; x < 14; ++x) {
            px[std::size_t(y) * 20 + x] = 255;
        }
    }
    for (bool dot : {false, true}) {
        Bytes picture = px;
        if (dot) {
            for (int y = 9; y < 11; ++y) {
                for (int x = 9; x < 11; ++x) {
                    picture[std::size_t(y) * 20 + x] = 0;
                }
            }
        }
        tarnix::test::TempFolder temp;
        CQB_TraceParams p = defaults();
        p.writeSvg = 1;
        CQB_TraceBitmap4 tracer;
        ASSERT_EQ(trace(tracer, picture, 20, 20, p, CQB_FilePath(temp.wat("r.svg"))), 0);
        const auto& subs = tracer.ResultPaths()->subPaths;
        ASSERT_EQ(subs.size(), dot ? 3u : 2u);
        expect_bounds(*subs[0], 2, 2, 18, 18);
        expect_bounds(*subs[1], 6, 6, 14, 14);
        if (dot) {
            const Bounds d = bounds_of(*subs[2]);
            EXPECT_GE(d.minX, 9 - 1e-9);
            EXPECT_LE(d.maxX, 11 + 1e-9);
        }
        // The outer outline absolute, its hole relative, the dot absolute again (a 2 x 2 dot
        // is smoothed into curves).
        const std::string l = letters(path_data(temp.read("r.svg")));
        EXPECT_EQ(l.substr(0, 6), "Mlzmlz");
        EXPECT_EQ(l.size() > 6 ? l.substr(6, 1) + l.substr(l.size() - 1) : "", dot ? "Mz" : "");
    }
}

TEST(TraceBitmap4, TurdSize) {
    // A single pixel, a two-pixel domino and a three-pixel bar, far apart.
    const Bytes px = grey_picture(30, 10, {{2, 2, 3, 3}, {10, 2, 12, 3}, {20, 2, 23, 3}});
    struct Case {
        int turd;
        std::size_t outlines;
    };
    for (const Case& c : {Case{2, 1}, Case{0, 3}, Case{1, 2}, Case{3, 0}}) {
        CQB_TraceParams p = defaults();
        p.turdSize = c.turd;
        CQB_TraceBitmap4 tracer;
        ASSERT_EQ(trace(tracer, px, 30, 10, p), 0);
        EXPECT_EQ(tracer.ResultPaths()->subPaths.size(), c.outlines) << c.turd;
    }
}

TEST(TraceBitmap4, ReturnCodes) {
    tarnix::test::TempFolder temp;
    const Bytes px = grey_picture(20, 20, {{0, 0, 10, 10}});
    CQB_TraceParams p = defaults();
    {
        CQB_TraceBitmap4 tracer;
        EXPECT_EQ(tracer.Trace(nullptr, 20, 20, 8, 20, CQB_FilePath(), p), 0);
        EXPECT_EQ(tracer.ResultPaths(), nullptr);
    }
    {
        // 2^14 x 2^14 + 1 rows passes 2^28 pixels: refused before a byte is read.
        CQB_TraceBitmap4 tracer;
        EXPECT_EQ(tracer.Trace(px.data(), 1 << 14, (1 << 14) + 1, 8, 1 << 14, CQB_FilePath(), p),
                  2);
        EXPECT_EQ(tracer.ResultPaths(), nullptr);
    }
    {
        CQB_TraceBitmap4 tracer;
        EXPECT_EQ(tracer.Trace(px.data(), 20, 20, 8, 10, CQB_FilePath(), p), 2);  // short rows
    }
    {
        CQB_TraceParams svg = p;
        svg.writeSvg = 1;
        CQB_TraceBitmap4 tracer;
        EXPECT_EQ(trace(tracer, px, 20, 20, svg, CQB_FilePath(temp.wat("no/such/x.svg"))), 4);
        ASSERT_NE(tracer.ResultPaths(), nullptr);
        EXPECT_EQ(tracer.ResultPaths()->subPaths.size(), 1u);
    }
    {
        // No ink: an empty result and an SVG with empty path data.
        CQB_TraceParams svg = p;
        svg.writeSvg = 1;
        const Bytes white = grey_picture(8, 8, {});
        CQB_TraceBitmap4 tracer;
        EXPECT_EQ(trace(tracer, white, 8, 8, svg, CQB_FilePath(temp.wat("e.svg"))), 0);
        EXPECT_TRUE(tracer.ResultPaths()->subPaths.empty());
        EXPECT_NE(temp.read("e.svg").find("<path d=\"\"/>\n"), std::string::npos);
    }
}

TEST(TraceBitmap4, TakeShapeHandsOverTheOutlines) {
    const Bytes px = grey_picture(20, 20, {{0, 0, 10, 10}});
    CQB_TraceBitmap4 tracer;
    EXPECT_EQ(tracer.TakeShape(), nullptr);
    ASSERT_EQ(trace(tracer, px, 20, 20, defaults()), 0);
    std::unique_ptr<CQB_VemoObjectShape> shape = tracer.TakeShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(tracer.ResultPaths(), nullptr);
    ASSERT_EQ(shape->GetPathList()->subPaths.size(), 1u);
    expect_bounds(*shape->GetPathList()->subPaths[0], 0, 0, 10, 10);
}

// A run on a worker makes no design object: the object ids move only when the caller takes the
// shape on its own thread.
TEST(TraceBitmap4, WorkerRunLeavesObjectIdsAlone) {
    const Bytes px = grey_picture(20, 20, {{0, 0, 10, 10}, {12, 12, 18, 18}});
    CQB_TraceParams p = defaults();
    CQB_TraceBitmap4 tracer;
    const std::uint32_t before = g_next_object_id;
    int code = -5;
    std::thread worker([&] { code = trace(tracer, px, 20, 20, p); });
    worker.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g_next_object_id, before);
    ASSERT_EQ(tracer.ResultPaths()->subPaths.size(), 2u);
    std::unique_ptr<CQB_VemoObjectShape> shape = tracer.TakeShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(g_next_object_id, before + 1);
}

TEST(TraceBitmap4, TraceImageReadsTheFirstByteOfEachPixel) {
    // 32-bit pixels: the square's first byte is 0, the rest 255; the background the reverse
    // in its other bytes.
    CQB_Image image;
    image.width = 20;
    image.height = 20;
    image.bits_per_pixel = 32;
    image.byte_size = 20 * 20 * 4;
    image.pixels.reset(new std::uint8_t[image.byte_size]);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* px = image.pixels.get() + (std::size_t(y) * 20 + x) * 4;
            const bool ink = x < 10 && y < 10;
            px[0] = ink ? 0 : 255;
            px[1] = px[2] = px[3] = ink ? 255 : 0;
        }
    }
    CQB_TraceBitmap4 tracer;
    ASSERT_EQ(tracer.TraceImage(image, CQB_FilePath(), defaults()), 0);
    ASSERT_EQ(tracer.ResultPaths()->subPaths.size(), 1u);
    expect_bounds(*tracer.ResultPaths()->subPaths[0], 0, 0, 10, 10);

    CQB_Image empty;
    CQB_TraceBitmap4 none;
    EXPECT_EQ(none.TraceImage(empty, CQB_FilePath(), defaults()), 0);
    EXPECT_EQ(none.ResultPaths(), nullptr);
}

class RecordingRemover : public TraceDoubleLineRemover {
public:
    void RemoveDoubleLines(CQB_VemoPathList& paths, double tolerance) override {
        seen = paths.subPaths.size();
        this->tolerance = tolerance;
    }
    std::size_t seen = 0;
    double tolerance = 0;
};

TEST(TraceBitmap4, DoubleLineStepSkippedUntilInstalled) {
    const Bytes px = grey_picture(20, 20, {{0, 0, 10, 10}});
    CQB_TraceParams p = defaults();
    p.doubleLineTolerance = 3;
    CQB_TraceBitmap4 tracer;
    ASSERT_EQ(trace(tracer, px, 20, 20, p), 0);
    EXPECT_TRUE(tracer.DoubleLinesSkipped());

    RecordingRemover remover;
    SetTraceDoubleLineRemover(&remover);
    ASSERT_EQ(trace(tracer, px, 20, 20, p), 0);
    SetTraceDoubleLineRemover(nullptr);
    EXPECT_FALSE(tracer.DoubleLinesSkipped());
    EXPECT_EQ(remover.seen, 1u);
    EXPECT_DOUBLE_EQ(remover.tolerance, 3);

    p.doubleLineTolerance = 0;
    ASSERT_EQ(trace(tracer, px, 20, 20, p), 0);
    EXPECT_FALSE(tracer.DoubleLinesSkipped());
}

TEST(TraceBitmap4, OutlineMode) {
    CQB_TraceParams p = defaults();
    p.mode = 3;
    p.resolution = 144;  // not applied in outline mode
    {
        const Bytes px = grey_picture(20, 20, {{5, 5, 15, 15}});
        CQB_TraceBitmap4 tracer;
        ASSERT_EQ(trace(tracer, px, 20, 20, p), 0);
        const auto& subs = tracer.ResultPaths()->subPaths;
        ASSERT_EQ(subs.size(), 1u);
        EXPECT_TRUE(subs[0]->closed);
        expect_bounds(*subs[0], 5, 5, 14, 14);
    }
    {
        // One dark pixel is one outline point: the shape stays empty.
        const Bytes px = grey_picture(20, 20, {{5, 5, 6, 6}});
        CQB_TraceBitmap4 tracer;
        ASSERT_EQ(trace(tracer, px, 20, 20, p), 0);
        ASSERT_NE(tracer.ResultPaths(), nullptr);
        EXPECT_TRUE(tracer.ResultPaths()->subPaths.empty());
    }
}

// The outline mode hands the hull its dark pixels by column as one flat cloud; the outline is
// the one the hull gives for the pixels listed row by row.
TEST(TraceBitmap4, OutlineModeIsTheHullOfTheDarkPixelsRowByRow) {
    struct Case {
        const char* name;
        int width, height;
        bool (*dark)(int x, int y);
    };
    const Case cases[] = {
        {"square", 30, 20, [](int x, int y) { return x >= 4 && x < 24 && y >= 3 && y < 17; }},
        {"ring", 40, 40,
         [](int x, int y) {
             const double r = std::hypot(x - 20.0, y - 19.0);
             return r < 16 && r >= 7;
         }},
        {"five lobes", 80, 60,
         [](int x, int y) {
             const double a = std::atan2(y - 30.0, x - 40.0);
             return std::hypot((x - 40.0) / 1.3, y - 30.0) < 22 + 3 * std::sin(5 * a);
         }},
        {"letter C", 50, 50,
         [](int x, int y) {
             const double r = std::hypot(x - 25.0, y - 25.0);
             return r < 22 && r >= 12 && !(x > 25 && std::abs(y - 25) < 8);
         }},
        {"two blobs", 60, 30,
         [](int x, int y) {
             return std::hypot(x - 12.0, y - 14.0) < 9 || (x >= 35 && x < 55 && y >= 5 && y < 25);
         }},
        {"whole image", 12, 9, [](int, int) { return true; }},
        {"noise", 48, 36,
         [](int x, int y) {
             std::uint32_t s = std::uint32_t(y * 48 + x) * 2654435761u + 12345u;
             s ^= s >> 15;
             s *= 2246822519u;
             s ^= s >> 13;
             return (s & 255) < 150;
         }},
    };
    CQB_TraceParams p = defaults();
    p.mode = 3;
    for (const Case& c : cases) {
        Bytes px(std::size_t(c.width) * c.height, 255);
        tarnix::geometry::PointList every;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (c.dark(x, y)) {
                    px[std::size_t(y) * c.width + x] = 0;
                    PushBackNewPoint(&every, x, y);
                }
            }
        }
        ConcaveHullParams hull;
        hull.angleLimit = std::cos(M_PI / 2);
        tarnix::geometry::PointList ring;
        ASSERT_TRUE(ComputeConcaveHull(hull, &every, 5, &ring)) << c.name;

        CQB_TraceBitmap4 tracer;
        ASSERT_EQ(trace(tracer, px, c.width, c.height, p), 0) << c.name;
        const auto& subs = tracer.ResultPaths()->subPaths;
        ASSERT_EQ(subs.size(), 1u) << c.name;
        EXPECT_TRUE(subs[0]->closed) << c.name;
        ASSERT_EQ(subs[0]->nodes.size(), ring.size()) << c.name;
        for (std::size_t i = 0; i < subs[0]->nodes.size(); ++i) {
            EXPECT_EQ(subs[0]->nodes[i]->x, ring[i]->x) << c.name << " node " << i;
            EXPECT_EQ(subs[0]->nodes[i]->y, ring[i]->y) << c.name << " node " << i;
        }
    }
}

// A 24-bit CQB_Image, white with black rectangles.
void fill_image(CQB_Image& image, int w, int h, const std::vector<Rect>& black) {
    image.width = w;
    image.height = h;
    image.bits_per_pixel = 24;
    image.byte_size = std::uint32_t(w * h * 3);
    image.pixels.reset(new std::uint8_t[image.byte_size]);
    std::fill_n(image.pixels.get(), image.byte_size, 255);
    for (const Rect& r : black) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                std::fill_n(image.pixels.get() + (std::size_t(y) * w + x) * 3, 3, 0);
            }
        }
    }
}

TEST(TraceBitmap, FlippedSvg) {
    tarnix::test::TempFolder temp;
    CQB_Image image;
    fill_image(image, 30, 100, {{0, 0, 10, 10}});
    CQB_TraceBitmap tracer;
    ASSERT_EQ(tracer.Trace(image, CQB_FilePath(temp.wat("f.svg")), defaults()), 0);
    const std::string svg = temp.read("f.svg");
    EXPECT_NE(svg.find("<g transform=\"translate(0,100) scale(1.000000,-1.000000)\"\n"
                       "fill=\"#000000\" stroke=\"none\">\n"),
              std::string::npos);
    EXPECT_NE(svg.find(" width=\"30pt\" height=\"100pt\" viewBox=\"0 0 30 100\"\n"),
              std::string::npos);
    // Bitmap row 0 is the image's bottom row: the square sits at y 90..100 before the flip.
    const std::string data = path_data(svg);
    ASSERT_EQ(data[0], 'M');
    const double y = std::stod(data.substr(data.find(' ') + 1));
    EXPECT_GE(y, 90);
    EXPECT_LE(y, 100);
}

TEST(TraceBitmap, ThresholdAndCodes) {
    tarnix::test::TempFolder temp;
    CQB_Image image;
    fill_image(image, 20, 20, {{0, 0, 10, 10}});
    // Grey 100 + 100 + 100 = 300: ink at threshold 300 / 765, background just below it.
    for (int y = 12; y < 18; ++y) {
        for (int x = 12; x < 18; ++x) {
            std::fill_n(image.pixels.get() + (std::size_t(y) * 20 + x) * 3, 3, 100);
        }
    }
    struct Case {
        double threshold;
        std::size_t outlines;
    };
    for (const Case& c : {Case{300.0 / 765, 2}, Case{299.0 / 765, 1}}) {
        CQB_TraceParams p = defaults();
        p.threshold = c.threshold;
        CQB_TraceBitmap tracer;
        ASSERT_EQ(tracer.Trace(image, CQB_FilePath(temp.wat("t.svg")), p), 0);
        EXPECT_EQ(count_of(path_data(temp.read("t.svg")), "M"), c.outlines);
    }
    CQB_TraceBitmap tracer;
    EXPECT_EQ(tracer.Trace(image, CQB_FilePath(temp.wat("no/dir/x.svg")), defaults()), 4);
    CQB_Image empty;
    EXPECT_EQ(tracer.Trace(empty, CQB_FilePath(temp.wat("y.svg")), defaults()), 1);
    EXPECT_FALSE(temp.exists("y.svg"));
}

}  // namespace
