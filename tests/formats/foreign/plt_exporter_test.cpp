// The plot-file exporter: header under any locale, trailer, origins, curve resolutions, failures,
// and the orientation of its files as hp2xx draws them.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/c_format.h"
#include "formats/foreign/hpgl/plt_exporter.h"
#include "formats/foreign/hpgl/plt_importer.h"
#include "tests/formats/foreign/export_support.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/limited_child.h"

namespace {

using tarnix::test::Step;

// "XX" commands with their numbers, in file order.
struct Command {
    std::string name;
    long long x, y;
    bool operator==(const Command&) const = default;
};

std::vector<Command> commands_of(const std::string& text) {
    std::vector<Command> out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        if (item.rfind("PU", 0) == 0 || item.rfind("PD", 0) == 0) {
            Command c{item.substr(0, 2), 0, 0};
            std::sscanf(item.c_str() + 2, "%lld,%lld", &c.x, &c.y);
            out.push_back(c);
        }
    }
    return out;
}

class PltExport : public tarnix::test::ExportTest {
protected:
    std::string export_text(CQB_VemoObjectExporterOptions& options, const char* name = "a.plt") {
        CQB_VemoObjectExporterPlt exporter;
        EXPECT_TRUE(exporter.Export(document_.get(), page_.get(), fp(at(name)), &options))
            << exporter.GetFailureText();
        return temp_.read(name);
    }
};

TEST_F(PltExport, HeaderPenAndTrailerWithoutLineBreaks) {
    struct Case {
        std::uint32_t velocity;
        double width;
        const char* header;
    };
    const Case cases[] = {
        {32, 0.35, "IN;VS32,1;PW0.350,1;P0;"},
        {10, 1.5, "IN;VS10,1;PW1.500,1;P0;"},
        {0, 0.0, "IN;VS0,1;PW0.000,1;P0;"},
    };
    for (const Case& c : cases) {
        CQB_VemoObjectExporterOptions options;
        options.pen_velocity = c.velocity;
        options.pen_width = c.width;
        const std::string text = export_text(options);
        EXPECT_EQ(text, std::string(c.header) + "PU0,0;!PG;") << c.header;
        EXPECT_DOUBLE_EQ(options.width, 8.5);
        EXPECT_DOUBLE_EQ(options.height, 11.0);
    }
}

TEST_F(PltExport, HeaderUnderADecimalCommaLocale) {
    TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
    tarnix::core::format_c("%d", 1);
    tarnix::test::TempFolder scratch;
    const std::string name = tarnix::test::set_decimal_comma_locale(scratch);
    if (name.empty()) {
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    std::locale::global(std::locale(name.c_str()));
    std::setlocale(LC_ALL, name.c_str());
    CQB_VemoObjectExporterOptions options;
    const std::string text = export_text(options);
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    EXPECT_EQ(text.rfind("IN;VS32,1;PW0.350,1;P0;", 0), 0u) << text;
}

// A rectangle of 1 by 2 inches, one inch from the page's top-left corner; the letter page is
// 8636 by 11176 plotter units. Origin 0 writes Y up from the page's bottom edge.
TEST_F(PltExport, OriginsMirrorWithinThePage) {
    rect(96, 96, 192, 288);
    CQB_VemoObjectExporterOptions top_left;
    const std::vector<Command> plain = commands_of(export_text(top_left, "0.plt"));
    const std::vector<Command> expected = {
        {"PU", 1016, 10160}, {"PD", 2032, 10160}, {"PD", 2032, 8128},
        {"PD", 1016, 8128},  {"PD", 1016, 10160}, {"PU", 0, 0},
    };
    EXPECT_EQ(plain, expected);
    struct Case {
        std::int32_t origin;
        bool mirror_x, mirror_y;
    };
    const Case cases[] = {{1, true, false}, {2, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        CQB_VemoObjectExporterOptions options;
        options.plotter_origin = c.origin;
        const std::vector<Command> got = commands_of(export_text(options, "o.plt"));
        ASSERT_EQ(got.size(), plain.size()) << c.origin;
        for (std::size_t i = 0; i + 1 < got.size(); ++i) {
            const Command want{plain[i].name, c.mirror_x ? 8636 - plain[i].x : plain[i].x,
                               c.mirror_y ? 11176 - plain[i].y : plain[i].y};
            EXPECT_EQ(got[i], want) << "origin " << c.origin << " command " << i;
        }
        EXPECT_EQ(got.back(), (Command{"PU", 0, 0})) << "the final move is never mirrored";
    }
}

TEST_F(PltExport, PlotterUnitsScaleAndLandscapeSwapsThePage) {
    rect(96, 96, 192, 192);
    document_->orientation = CQB_VemoDocument::kVertical;
    CQB_VemoObjectExporterOptions options;
    options.plotter_units = 40;
    const std::vector<Command> got = commands_of(export_text(options));
    // The landscape page is 11 by 8.5 inches: 340 units high at 40 per inch.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), (Command{"PU", 40, 300}));
    EXPECT_DOUBLE_EQ(options.width, 11.0);
    EXPECT_DOUBLE_EQ(options.height, 8.5);
}

// A straight cubic of the given length in plotter units, controls at its thirds.
TEST_F(PltExport, CurvesGetTheirResolutionsSegmentsAndAtLeastThree) {
    struct Case {
        std::int32_t resolution;
        double units;
        std::size_t segments;
    };
    const Case cases[] = {
        {2, 25, 3},    // 2.5 steps of 10
        {2, 305, 30},  // High: 10
        {1, 305, 10},  // Normal: 30
        {0, 305, 7},   // Low: 40
        {7, 305, 7},   // unknown values as Low
        {1, 50, 3},
    };
    for (const Case& c : cases) {
        layer_->RemoveAllChildren(true);
        const double length = c.units * 96.0 / 1016.0;
        outline(
            {{'M', 96, 96}, {'C', 96 + length, 96, 96 + length / 3, 96, 96 + 2 * length / 3, 96}},
            false);
        CQB_VemoObjectExporterOptions options;
        options.curve_resolution = c.resolution;
        const std::vector<Command> got = commands_of(export_text(options));
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got.size() - 2, c.segments) << c.resolution << " " << c.units;
        // The curve ends at its end point, truncated.
        EXPECT_NEAR(static_cast<double>(got[got.size() - 2].x), 1016 + c.units, 1.0) << c.units;
        EXPECT_EQ(got[got.size() - 2].y, 10160) << c.units;
    }
}

TEST_F(PltExport, ClosedSubPathsReturnToTheirStartOpenOnesDoNot) {
    outline({{'M', 0, 0}, {'L', 96, 0}, {'L', 96, 96}}, true);
    outline({{'M', 0, 0}, {'L', 96, 0}, {'L', 96, 96}}, false);
    CQB_VemoObjectExporterOptions options;
    const std::vector<Command> got = commands_of(export_text(options));
    const std::vector<Command> expected = {
        {"PU", 0, 11176}, {"PD", 1016, 11176}, {"PD", 1016, 10160}, {"PD", 0, 11176},
        {"PU", 0, 11176}, {"PD", 1016, 11176}, {"PD", 1016, 10160}, {"PU", 0, 0},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(PltExport, FailuresWriteNothingAndSayWhy) {
    rect(96, 96, 192, 192);
    struct Case {
        const char* what;
        bool null_page;
        std::int32_t units;
        const char* file;
    };
    const Case cases[] = {
        {"null page", true, 1016, "x.plt"},
        {"no units", false, 0, "x.plt"},
        {"missing folder", false, 1016, "no/such/folder/x.plt"},
    };
    for (const Case& c : cases) {
        CQB_VemoObjectExporterOptions options;
        options.plotter_units = c.units;
        CQB_VemoObjectExporterPlt exporter;
        EXPECT_FALSE(exporter.Export(document_.get(), c.null_page ? nullptr : page_.get(),
                                     fp(at(c.file)), &options))
            << c.what;
        EXPECT_FALSE(exporter.GetFailureText().empty()) << c.what;
        EXPECT_FALSE(temp_.exists("x.plt")) << c.what;
    }
    CQB_VemoObjectExporterOptions options;
    CQB_VemoObjectExporterPlt exporter;
    EXPECT_FALSE(exporter.Export(document_.get(), page_.get(), CQB_FilePath(), &options));
}

TEST_F(PltExport, AFailedWriteKeepsTheOldFile) {
    for (int i = 0; i < 40; ++i) {
        rect(10 + i, 10, 500, 500);
    }
    temp_.write("old.plt", "old");
    const std::string path = at("old.plt");
    const int code = tarnix::test::run_with_file_size_limit(64, [&] {
        CQB_VemoObjectExporterOptions options;
        CQB_VemoObjectExporterPlt exporter;
        const bool ok = exporter.Export(document_.get(), page_.get(), fp(path), &options);
        return !ok && !exporter.GetFailureText().empty() ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(temp_.read("old.plt"), "old");
}

// hp2xx draws with Y up, as plotters do. A design of a long bar along the top and a short leg
// down from its left end must show that way in hp2xx's picture and come back that way on import.
TEST_F(PltExport, Hp2xxShowsTheDesignTheRightWayUpAndImportAgrees) {
    outline({{'M', 96, 96}, {'L', 480, 96}}, false);
    outline({{'M', 96, 96}, {'L', 96, 192}}, false);
    CQB_VemoObjectExporterOptions options;
    export_text(options, "design.plt");
    const std::string pbm = at("design.pbm");
    ASSERT_EQ(std::system(("hp2xx -q -m pbm -d 20 -f '" + pbm + "' '" + at("design.plt") +
                           "' >/dev/null 2>&1")
                              .c_str()),
              0)
        << "hp2xx (deps/apt/formats.txt) must be installed";
    std::ifstream in(pbm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0;
    in >> magic >> w >> h;
    in.get();
    ASSERT_EQ(magic, "P4");
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    const int row_bytes = (w + 7) / 8;
    std::vector<unsigned char> bits(static_cast<std::size_t>(row_bytes) * h);
    in.read(reinterpret_cast<char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
    auto black = [&](int x, int y) { return (bits[y * row_bytes + x / 8] >> (7 - x % 8)) & 1; };
    // The row with the most black pixels is the bar; the leg hangs below its left end.
    int bar_row = 0, best = -1;
    for (int y = 0; y < h; ++y) {
        int n = 0;
        for (int x = 0; x < w; ++x) {
            n += black(x, y);
        }
        if (n > best) {
            best = n;
            bar_row = y;
        }
    }
    EXPECT_LT(bar_row, h / 4) << "the bar is drawn at the top";
    int leg_below = 0;
    for (int y = bar_row + 2; y < h; ++y) {
        for (int x = 0; x < w / 4; ++x) {
            leg_below += black(x, y);
        }
    }
    EXPECT_GT(leg_below, h / 4) << "the leg hangs down at the left";

    CQB_VemoObjectImporterPlt importer;
    auto imported = importer.ImportFile(fp(at("design.plt")), 0);
    ASSERT_NE(imported, nullptr) << importer.GetFailureText();
    const CQB_VemoPathList& list = imported->path_list;
    ASSERT_EQ(list.subPaths.size(), 2u);
    const auto& bar = list.subPaths[0]->nodes;
    const auto& leg = list.subPaths[1]->nodes;
    ASSERT_EQ(bar.size(), 2u);
    ASSERT_EQ(leg.size(), 2u);
    EXPECT_NEAR(bar[0]->y, 0, 0.1);
    EXPECT_NEAR(bar[1]->y, 0, 0.1);
    EXPECT_NEAR(bar[1]->x, 384, 0.1);
    EXPECT_NEAR(leg[0]->x, 0, 0.1);
    EXPECT_NEAR(leg[1]->y, 96, 0.1) << "the leg goes down on import too";
}

}  // namespace
