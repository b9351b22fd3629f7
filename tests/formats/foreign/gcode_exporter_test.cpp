// The G-code exporter: empty programs, the worked square, curve steps, refused depths, failed
// writes, and a run of the program through a small machine simulator against the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "formats/foreign/gcode/gcode_exporter.h"
#include "tests/formats/foreign/export_support.h"
#include "tests/support/limited_child.h"

namespace {

using tarnix::test::Step;
using Polyline = std::vector<CQB_Point<double>>;

constexpr const char* kHeader = "( Korrand )\r\nG54\r\nG21\r\nG90\r\n";
constexpr const char* kTrailer = "M05\r\nM30\r\n";

// Runs G00/G01 lines and answers the XY paths made while Z is below `z_up`, in millimetres.
// A line not ending in CR LF, or a cut without a feed set, makes the run fail.
bool simulate(const std::string& program, double z_up, std::vector<Polyline>& cuts) {
    double x = 0, y = 0, z = std::numeric_limits<double>::infinity();
    bool feed = false, in_cut = false;
    std::size_t at = 0;
    while (at < program.size()) {
        const std::size_t end = program.find("\r\n", at);
        if (end == std::string::npos) {
            return false;
        }
        std::istringstream line(program.substr(at, end - at));
        at = end + 2;
        std::string word;
        double nx = x, ny = y, nz = z;
        bool motion = false;
        while (line >> word) {
            const double v = std::atof(word.c_str() + 1);
            const char axis = word[0];
            double* target = axis == 'X' ? &nx : axis == 'Y' ? &ny : axis == 'Z' ? &nz : nullptr;
            if (target != nullptr) {
                *target = v;
            }
            motion = motion || (axis == 'G' && v <= 1);
            feed = axis == 'F' ? v > 0 : feed;
        }
        if (!motion) {
            continue;
        }
        if (nz < z_up && (nx != x || ny != y)) {
            if (!feed) {
                return false;
            }
            if (!in_cut) {
                cuts.push_back({{x, y}});
                in_cut = true;
            }
            cuts.back().push_back({nx, ny});
        }
        in_cut = in_cut && nz < z_up;
        x = nx, y = ny, z = nz;
    }
    return z >= z_up;
}

double distance_to(const Polyline& line, CQB_Point<double> p) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const double dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x - line[i].x) * dx + (p.y - line[i].y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(line[i].x + t * dx - p.x, line[i].y + t * dy - p.y));
    }
    return best;
}

class GCodeExport : public tarnix::test::ExportTest {
protected:
    std::string export_text(CQB_VemoObjectExporterOptions options) {
        CQB_VemoObjectExporterGCode exporter;
        EXPECT_TRUE(exporter.Export(document_.get(), page_.get(), fp(at("a.nc")), &options))
            << exporter.GetFailureText();
        return temp_.read("a.nc");
    }
    static CQB_VemoObjectExporterOptions defaults() {
        return CQB_VemoObjectExporterGCode::DefaultOptions();
    }
};

TEST_F(GCodeExport, WithoutVisibleObjectsOnlyHeaderAndTrailer) {
    EXPECT_EQ(export_text(defaults()), std::string(kHeader) + kTrailer);
    rect(96, 96, 192, 192)->visible = 0;
    EXPECT_EQ(export_text(defaults()), std::string(kHeader) + kTrailer);
}

// One inch square one inch from the page's corner: the box's bottom-left is the origin.
TEST_F(GCodeExport, TheWorkedSquare) {
    rect(96, 96, 192, 192);
    const std::string expected = std::string(kHeader) +
                                 "G00 Z2.000\r\n"
                                 "G00 X0.000 Y25.400\r\n"
                                 "G01 Z0.000 F1000\r\n"
                                 "G01 X25.400 Y25.400 F1000\r\n"
                                 "G01 X25.400 Y0.000\r\n"
                                 "G01 X0.000 Y0.000\r\n"
                                 "G01 X0.000 Y25.400\r\n"
                                 "G00 Z2.000\r\n" +
                                 kTrailer;
    EXPECT_EQ(export_text(defaults()), expected);
}

TEST_F(GCodeExport, OptionsAndCurveSteps) {
    struct Case {
        double length;  // internal units
        int moves;
    };
    const Case cases[] = {{2, 3}, {3.5, 3}, {10.7, 10}, {96, 96}};
    for (const Case& c : cases) {
        layer_->RemoveAllChildren(true);
        outline({{'M', 0, 0}, {'C', c.length, 0, c.length / 3, 0, 2 * c.length / 3, 0}}, false);
        CQB_VemoObjectExporterOptions options = defaults();
        options.z_up = 5.5;
        options.z_down = -1.25;
        options.feed_rate = 300;
        const std::string text = export_text(options);
        std::istringstream in(text);
        std::string line;
        int moves = 0;
        while (std::getline(in, line)) {
            moves += line.rfind("G01 X", 0) == 0;
        }
        EXPECT_EQ(moves, c.moves) << c.length;
        EXPECT_NE(text.find("G00 Z5.500\r\n"), std::string::npos);
        EXPECT_NE(text.find("G01 Z-1.250 F300\r\n"), std::string::npos);
    }
}

TEST_F(GCodeExport, RefusesDepthsThatNeverCut) {
    rect(96, 96, 192, 192);
    struct Case {
        double z_up, z_down;
    };
    const Case cases[] = {{2.0, 2.0}, {2.0, 3.0}, {std::nan(""), 0.0}, {2.0, -INFINITY}};
    for (const Case& c : cases) {
        CQB_VemoObjectExporterOptions options = defaults();
        options.z_up = c.z_up;
        options.z_down = c.z_down;
        CQB_VemoObjectExporterGCode exporter;
        EXPECT_FALSE(exporter.Export(document_.get(), page_.get(), fp(at("z.nc")), &options));
        EXPECT_FALSE(exporter.GetFailureText().empty());
        EXPECT_FALSE(temp_.exists("z.nc"));
    }
    // The options a plain record starts from are the refused ones; the exporter's defaults cut.
    CQB_VemoObjectExporterOptions plain;
    CQB_VemoObjectExporterGCode exporter;
    EXPECT_FALSE(exporter.Export(document_.get(), page_.get(), fp(at("z.nc")), &plain));
    EXPECT_FALSE(exporter.Export(document_.get(), nullptr, fp(at("z.nc")), &plain));
    EXPECT_FALSE(temp_.exists("z.nc"));
}

TEST_F(GCodeExport, AFailedWriteKeepsTheOldFile) {
    for (int i = 0; i < 20; ++i) {
        rect(10 + i, 10, 500, 500);
    }
    temp_.write("old.nc", "old");
    const std::string path = at("old.nc");
    const int code = tarnix::test::run_with_file_size_limit(64, [&] {
        CQB_VemoObjectExporterOptions options = defaults();
        CQB_VemoObjectExporterGCode exporter;
        return exporter.Export(document_.get(), page_.get(), fp(path), &options) ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(temp_.read("old.nc"), "old");
}

// The simulated cuts and the design, flattened finely by our own sampling, lie within 0.01 mm
// of each other both ways.
TEST_F(GCodeExport, ASimulatedRunDrawsTheDesign) {
    rect(96, 96, 192, 240);
    outline({{'M', 300, 100}, {'C', 400, 100, 400, 200, 300, 300}, {'L', 350, 50}}, true);
    outline({{'M', 120, 300}, {'L', 260, 330}}, false);
    const std::string text = export_text(defaults());
    std::vector<Polyline> cuts;
    ASSERT_TRUE(simulate(text, 2.0, cuts)) << text;
    // One lift before the first travel and one after each of the three sub-paths, none doubled.
    int lifts = 0;
    for (std::size_t at = text.find("G00 Z2.000\r\n"); at != std::string::npos;
         at = text.find("G00 Z2.000\r\n", at + 1)) {
        ++lifts;
    }
    EXPECT_EQ(lifts, 4);
    EXPECT_EQ(text.find("G00 Z2.000\r\nG00 Z2.000"), std::string::npos);
    EXPECT_TRUE(text.ends_with("G00 Z2.000\r\nM05\r\nM30\r\n"));
    // The design in millimetres: the box is x 96..400, y 50..330 in internal units.
    auto mm = [](double x, double y) {
        return CQB_Point<double>{(x - 96) * 25.4 / 96, (330 - y) * 25.4 / 96};
    };
    std::vector<Polyline> design(3);
    for (auto [x, y] : {std::pair{96, 96}, {192, 96}, {192, 240}, {96, 240}, {96, 96}}) {
        design[0].push_back(mm(x, y));
    }
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0, s = 1 - t;
        design[1].push_back(
            mm(s * s * s * 300 + 3 * t * s * s * 400 + 3 * t * t * s * 300 + t * t * t * 400,
               s * s * s * 100 + 3 * t * s * s * 200 + 3 * t * t * s * 300 + t * t * t * 100));
    }
    design[1].push_back(mm(350, 50));
    design[1].push_back(mm(300, 100));
    design[2] = {mm(120, 300), mm(260, 330)};
    ASSERT_EQ(cuts.size(), design.size());
    for (std::size_t i = 0; i < design.size(); ++i) {
        for (const auto& p : cuts[i]) {
            EXPECT_LT(distance_to(design[i], p), 0.01) << i;
        }
        for (const auto& p : design[i]) {
            EXPECT_LT(distance_to(cuts[i], p), 0.01) << i;
        }
    }
}

}  // namespace
