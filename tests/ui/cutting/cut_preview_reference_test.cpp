// The cut preview against what the HP-GL driver cuts: the same design cut through the cut rig to
// a file is drawn by hp2xx at 96 dpi and compared with the preview's objects at zoom 1 (filled
// coverage by intersection over union, and the bounding box in device units). With cut position
// "center" the driver centres the design on the head, which has no place on the mat, while the
// preview draws it where it is, as with "wysiwyg": there the plot must be centred on the head (an
// origin offset stands for it), and, moved onto the preview's centre, agree with it in outline
// and size.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/no_cutter_picture.h"
#include "tests/support/cut_rig.h"
#include "tests/support/reference_tools.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/preview/cut_preview.h"

namespace tarnix::test {
namespace {

constexpr int kMat = 1152;  // 12 in at 96 pixels an inch
constexpr double kDeviceUnits = 1016.0;
constexpr double kPixelsPerDeviceUnit = 96.0 / kDeviceUnits;
// Where a centred cut puts the design's centre: 3 in from the origin on both axes.
constexpr std::int32_t kHeadUnits = 3048;

// A mat-sized mask, row by row.
using Mask = std::vector<unsigned char>;

// Everything a line encloses: the pixels not reached from the mat's border through uncovered
// pixels. Thin outlines of one pixel compare badly; their enclosed areas compare well.
Mask enclosed(const Mask& lines) {
    Mask outside(lines.size(), 0);
    std::deque<int> todo;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kMat || y >= kMat) {
            return;
        }
        const int i = y * kMat + x;
        if (!lines[i] && !outside[i]) {
            outside[i] = 1;
            todo.push_back(i);
        }
    };
    for (int k = 0; k < kMat; ++k) {
        visit(k, 0);
        visit(k, kMat - 1);
        visit(0, k);
        visit(kMat - 1, k);
    }
    while (!todo.empty()) {
        const int i = todo.front();
        todo.pop_front();
        visit(i % kMat + 1, i / kMat);
        visit(i % kMat - 1, i / kMat);
        visit(i % kMat, i / kMat + 1);
        visit(i % kMat, i / kMat - 1);
    }
    Mask inside(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        inside[i] = !outside[i];
    }
    return inside;
}

double intersection_over_union(const Mask& a, const Mask& b) {
    std::size_t both = 0;
    std::size_t either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? double(both) / double(either) : 0;
}

// The driver's pen moves as plain HP-GL for hp2xx ("U x,y" and "D x,y" become PU and PD), moved
// by whole device units (dx, dy), and the box of the points cut (each cut line with the move that
// starts it), in device units.
struct Plot {
    std::string hpgl = "IN;SP1;";
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    double centre_x() const { return (left + right) / 2; }
    double centre_y() const { return (top + bottom) / 2; }
};

Plot plain_hpgl(const std::string& stream, long dx = 0, long dy = 0) {
    Plot plot;
    const std::regex move("([UD])(-?[0-9]+),(-?[0-9]+)");
    double from_x = 0;
    double from_y = 0;
    for (std::sregex_iterator it(stream.begin(), stream.end(), move), end; it != end; ++it) {
        const long ix = std::stol((*it)[2]) + dx;
        const long iy = std::stol((*it)[3]) + dy;
        const double x = double(ix);
        const double y = double(iy);
        const bool down = (*it)[1] == "D";
        plot.hpgl += std::string(down ? "PD" : "PU") + std::to_string(ix) + "," + std::to_string(iy) + ";";
        if (down) {
            for (const auto& [px, py] : {std::pair{from_x, from_y}, std::pair{x, y}}) {
                plot.left = std::min(plot.left, px);
                plot.right = std::max(plot.right, px);
                plot.top = std::min(plot.top, py);
                plot.bottom = std::max(plot.bottom, py);
            }
        }
        from_x = x;
        from_y = y;
    }
    return plot;
}

// hp2xx's picture of the plot over the 12 x 12 in mat as a mask in mat pixels. hp2xx draws with Y
// up and keeps a one-pixel border: device (X, Y) lands on pixel (1 + X', 1 + 1152 - Y').
Mask hp2xx_mask(const Plot& plot, TempFolder& temp) {
    {
        std::ofstream out(temp.at("plain.hpgl"));
        out << plot.hpgl;
    }
    const std::string pbm = temp.at("plain.pbm");
    const std::string command = "hp2xx -q -m pbm -d 96 -p 1 -x 0 -X 12192 -y 0 -Y 12192 -w 304.8 "
                                "-h 304.8 -f '" + pbm + "' '" + temp.at("plain.hpgl") +
                                "' >/dev/null 2>&1";
    Mask mask(std::size_t(kMat) * kMat, 0);
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command;
        return mask;
    }
    std::ifstream in(pbm, std::ios::binary);
    std::string magic;
    int w = 0;
    int h = 0;
    in >> magic >> w >> h;
    in.get();
    EXPECT_EQ(magic, "P4");
    const int row_bytes = (w + 7) / 8;
    std::vector<unsigned char> bits(std::size_t(row_bytes) * h);
    in.read(reinterpret_cast<char*>(bits.data()), std::streamsize(bits.size()));
    for (int y = 0; y < kMat; ++y) {
        for (int x = 0; x < kMat; ++x) {
            const int px = x + 1;
            const int py = 1 + kMat - y;
            if (px < w && py >= 0 && py < h) {
                mask[std::size_t(y) * kMat + x] = (bits[py * row_bytes + px / 8] >> (7 - px % 8)) & 1;
            }
        }
    }
    return mask;
}

// The preview's objects layer (no mat, arrows or rulers) at zoom 1: what is not white.
Mask preview_mask(CQB_VemoControlCutPreview& preview) {
    cairo_surface_t* s = preview.Surface().surface;
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    Mask mask(std::size_t(kMat) * kMat, 0);
    for (int y = 0; y < kMat; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + (y + 20) * stride);
        for (int x = 0; x < kMat; ++x) {
            mask[std::size_t(y) * kMat + x] = (row[x + 20] & 0xFFFFFF) != 0xFFFFFF;
        }
    }
    return mask;
}

struct Case {
    const char* name;
    int mode;
    bool mirror_h;
    bool mirror_v;
    bool copies;
};

TEST(CutPreviewReference, ThePreviewPlacesTheDesignWhereTheDriverCutsIt) {
    ASSERT_TOOL("hp2xx", "hp2xx");
    ScopedProgramResources resources;
    ASSERT_TRUE(resources) << resources.error;
    UiHarness ui;
    const Case cases[] = {
        {"wysiwyg", 0, false, false, false},      {"origin", 1, false, false, false},
        {"mirror horizontal", 0, true, false, false},
        {"mirror vertical", 0, false, true, false}, {"copies 2 x 2", 0, false, false, true},
        {"center", 2, false, false, false},       {"center, mirror horizontal", 2, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutRig rig;
        rig.document.orientation = CQB_VemoDocument::kVertical;
        rig.model->cut_mode = CQB_VemoCutterSettings::CUTMODE_TYPE(c.mode);
        rig.model->mirror_horizontal = c.mirror_h;
        rig.model->mirror_vertical = c.mirror_v;
        if (c.copies) {
            rig.list.lay_out_copies = 1;
            rig.list.copies_across = 2;
            rig.list.copies_down = 2;
            rig.list.spacing_across = 0.25;
            rig.list.spacing_down = 0.5;
            rig.list.material_width = rig.list.material_height = 12;
        }
        if (c.mode == CQB_VemoCutterSettings::kCutModeCenter) {
            // The head, in device units, far enough in that the centred design stays on the mat.
            rig.model->origin_offset_x = kHeadUnits;
            rig.model->origin_offset_y = kHeadUnits;
        }
        // An L: mirrors and copies show in its outline.
        CQB_VemoCutJob* job = rig.add_job(
            polyline({{5, 5}, {7, 5}, {7, 6}, {6, 6}, {6, 5.5}, {5, 5.5}, {5, 5}}));
        auto driver = rig.driver(CutPort::File);
        ASSERT_TRUE(rig.run(*driver, job));
        Plot plot = plain_hpgl(rig.received());
        ASSERT_LT(plot.left, plot.right) << rig.received();
        const bool centred = c.mode == CQB_VemoCutterSettings::kCutModeCenter;
        if (centred) {
            EXPECT_NEAR(plot.centre_x(), kHeadUnits, 1.0) << "the driver centres the design on the head";
            EXPECT_NEAR(plot.centre_y(), kHeadUnits, 1.0);
        }

        CQB_VemoControlCutPreviewData data;
        data.AddObject(rig.objects.front().get());
        data.SetJobList(&rig.list);
        data.SetDevice(driver.get());
        // Measured from the mat's corner: no cutter picture moves it.
        NoCutterPicture no_picture;
        CQB_VemoControlCutPreview preview(&rig.document);
        preview.ResizeSurface(kMat + 40, kMat + 40);
        preview.SetData(&data, false);
        preview.Layout();
        preview.zoom = 1;
        preview.RenderObjectsOnly(true);
        preview.Redraw(0);
        const tarnix::ui::cut_preview::Bounds placed = preview.PlacedBox();
        if (centred) {
            // The head has no place on the mat: the plot moves onto the preview's centre.
            plot = plain_hpgl(
                rig.received(),
                std::lround((placed.left + placed.right) / 2 / kPixelsPerDeviceUnit - plot.centre_x()),
                std::lround((placed.top + placed.bottom) / 2 / kPixelsPerDeviceUnit - plot.centre_y()));
        }
        EXPECT_NEAR(placed.left / kPixelsPerDeviceUnit, plot.left, 1.0);
        EXPECT_NEAR(placed.right / kPixelsPerDeviceUnit, plot.right, 1.0);
        EXPECT_NEAR(placed.top / kPixelsPerDeviceUnit, plot.top, 1.0);
        EXPECT_NEAR(placed.bottom / kPixelsPerDeviceUnit, plot.bottom, 1.0);
        TempFolder temp;
        const double iou =
            intersection_over_union(enclosed(preview_mask(preview)), enclosed(hp2xx_mask(plot, temp)));
        EXPECT_GE(iou, 0.95);
    }
}

}  // namespace
}  // namespace tarnix::test
