// The plot-file importer: pairs, decimals and separators, pen and page commands, named groups,
// bounds and failures, and a round trip through the exporter.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "formats/foreign/hpgl/plt_exporter.h"
#include "formats/foreign/hpgl/plt_importer.h"
#include "tests/formats/foreign/export_support.h"

namespace {

using tarnix::test::Step;

constexpr double kUnit = 96.0 / 1016.0;  // one plotter unit in internal units

std::string num(double units) {
    std::ostringstream out;
    out << std::round(units * 100) / 100 + 0.0;
    return out.str();
}

// A sub-path as "x,y x,y ..." in plotter units (to 0.01), with "z" when closed.
std::string describe(const CQB_VemoSubPath& sub_path) {
    std::string out;
    for (const auto& node : sub_path.nodes) {
        out += num(node->x / kUnit) + "," + num(node->y / kUnit) + " ";
    }
    return out + (sub_path.closed ? "z" : "");
}

std::vector<std::string> describe(const CQB_VemoObject& shape) {
    std::vector<std::string> out;
    for (const auto& sub_path : shape.path_list.subPaths) {
        out.push_back(describe(*sub_path));
    }
    return out;
}

class PltImport : public tarnix::test::ExportTest {
protected:
    std::unique_ptr<CQB_VemoObject> read(const std::string& text) {
        return importer_.ImportText(text, fp(at("plot.plt")));
    }
    CQB_VemoObjectImporterPlt importer_;
};

// Coordinates come back with Y down, moved so the drawing's top-left corner is at (0, 0).
TEST_F(PltImport, PointsAndSubPathsOfOneShape) {
    struct Case {
        const char* text;
        std::vector<std::string> sub_paths;
    };
    const Case cases[] = {
        {"PU0,0;PD1016,0;", {"0,0 1016,0 "}},
        {"PD100,200,300,400;", {"0,400 100,200 300,0 "}},
        {"PD10.5,20;", {"0,20 10.5,0 "}},
        {"PD100,\n200;", {"0,200 100,0 "}},
        {"PD100 200\t300\r\n400", {"0,400 100,200 300,0 "}},
        {"PD100,200,300;", {"0,200 100,0 "}},
        {"PU0,0;PD1016,0,1016,1016,0,0;", {"0,1016 1016,1016 1016,0 0,1016 z"}},
        {"PU0,0;PD100,0;PU0,100;PD100,100;", {"0,100 100,100 ", "0,0 100,0 "}},
        {"PR;PD100,0,0,100;PA;PD0,0;", {"0,100 100,100 100,0 0,100 z"}},
        {"PU0,0;PD;PA100,0;PU;PA100,100;PD;PA200,100;", {"0,100 100,100 ", "100,0 200,0 "}},
        {"U0,0;D1016,0;", {"0,0 1016,0 "}},
        {"IN;SP1;VS32,1;PW0.350,1;P0;PU0,0;PD50,0;PU0,0;!PG;", {"0,0 50,0 "}},
        {"LBPD 999,999\x03PU0,0;PD50,0;", {"0,0 50,0 "}},
        {"pd100,100;PU0,0;PD50,0;", {"0,0 50,0 "}},
        {"PU0,0;PD50,x;PD60,0;", {"0,0 60,0 "}},
        // Pages lie side by side: 2032 units plus 100 internal units after the second "TB".
        {"PU0,0;PD100,0;TB0,0,2032;TB0,0,2032;PU0,0;PD100,0;TB;PU0,0;PD5,5;",
         {"0,0 100,0 ", "3090.33,0 3190.33,0 "}},
    };
    for (const Case& c : cases) {
        auto result = read(c.text);
        ASSERT_NE(result, nullptr) << c.text << ": " << importer_.GetFailureText();
        EXPECT_EQ(describe(*result), c.sub_paths) << c.text;
        EXPECT_TRUE(result->children.empty()) << c.text;
    }
}

TEST_F(PltImport, ShapesEndAtPageCommands) {
    auto result = read("PU0,0;PD100,0;PG;PU0,0;PD0,100;PG;");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->children.size(), 2u);
    EXPECT_EQ(describe(*result->children[0]), std::vector<std::string>{"0,100 100,100 "});
    // A stroke after "PG" without a pen-up goes on from where the pen is.
    result = read("PU0,0;PD100,0;PG;PD100,100;");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->children.size(), 2u);
    EXPECT_EQ(describe(*result->children[1]), std::vector<std::string>{"100,100 100,0 "});
}

TEST_F(PltImport, NamedGroupsAndTheFileName) {
    auto result = read("TCA;PU0,0;PD0,1016;TCB;PU0,0;PD1016,0;");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->name.ToStdWString(), L"plot.plt");
    EXPECT_EQ(result->library.ToStdWString(), L"plot.plt");
    ASSERT_EQ(result->children.size(), 2u);
    const wchar_t* names[] = {L"TCA", L"TCB"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(result->children[i]->name.ToStdWString(), names[i]);
        ASSERT_EQ(result->children[i]->children.size(), 1u);
        EXPECT_EQ(result->children[i]->children[0]->path_list.subPaths.size(), 1u);
    }
    // The whole tree moves to (0, 0), Y down.
    EXPECT_EQ(describe(*result->children[0]->children[0]), std::vector<std::string>{"0,1016 0,0 "});
    EXPECT_EQ(describe(*result->children[1]->children[0]),
              std::vector<std::string>{"0,1016 1016,1016 "});
    // One named group is the result itself, under the file's name.
    result = read("TCA;PU0,0;PD0,1016;");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->name.ToStdWString(), L"plot.plt");
    ASSERT_EQ(result->children.size(), 1u);
    EXPECT_EQ(result->children[0]->path_list.subPaths.size(), 1u);
    // A blank ends a label as ";" does.
    result = read("TCA PU0,0;PD0,1016;");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->children.size(), 1u);
    EXPECT_EQ(describe(*result->children[0]), std::vector<std::string>{"0,1016 0,0 "});
    // Names are cut at 94 characters of label.
    result = read("TC" + std::string(200, 'x') + ";PU0,0;PD1,0;TCB;PU0,0;PD2,2;");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->children.size(), 2u);
    EXPECT_EQ(result->children[0]->name.ToStdWString().size(), 96u);
}

TEST_F(PltImport, RejectsWithAReason) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"no drawing", "IN;SP1;"},
        {"empty", ""},
        {"pen-up moves only", "PU0,0,100,100;"},
        {"coordinate beyond 2^31", "PU0,0;PD3000000000,0;"},
        {"relative sum beyond 2^31", "PR;PD2000000000,0,2000000000,0;"},
        {"command over 1 MiB", "PD" + std::string((1u << 20) + 8, ' ') + "1,1;"},
        {"over 10,000 shapes and groups",
         [] {
             std::string s;
             for (int i = 0; i <= 10000; ++i) {
                 s += "TC;";
             }
             return s + "PD1,1;";
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text), nullptr) << c.what;
        EXPECT_FALSE(importer_.GetFailureText().empty()) << c.what;
    }
    std::string huge(CQB_VemoObjectImporterPlt::kMaxFileBytes + 1, ' ');
    EXPECT_EQ(read(huge), nullptr);
    EXPECT_FALSE(importer_.GetFailureText().empty());
}

TEST_F(PltImport, FilesOnDisk) {
    temp_.write("drawing.plt", "IN;PU0,0;PD1016,0;");
    auto result = importer_.ImportFile(fp(at("drawing.plt")), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->name.ToStdWString(), L"drawing.plt");
    EXPECT_TRUE(result->file_path.IsSamePath(fp(at("drawing.plt"))));
    EXPECT_TRUE(importer_.GetSourcePath().IsSamePath(fp(at("drawing.plt"))));
    EXPECT_EQ(importer_.ImportFile(fp(at("missing.plt")), 0), nullptr);
    EXPECT_FALSE(importer_.GetFailureText().empty());
    EXPECT_EQ(importer_.ImportFile(CQB_FilePath(), 0), nullptr);
}

// Outlines in plotter units relative to their top-left corner; a closed one's repeated start
// is dropped.
std::vector<std::vector<CQB_Point<double>>> outlines_of(
    const std::vector<const CQB_VemoSubPath*>& subs) {
    double left = 1e300, top = 1e300;
    for (const auto* s : subs) {
        for (const auto& n : s->nodes) {
            left = std::min(left, n->x);
            top = std::min(top, n->y);
        }
    }
    std::vector<std::vector<CQB_Point<double>>> out;
    for (const auto* s : subs) {
        out.emplace_back();
        for (const auto& n : s->nodes) {
            out.back().push_back({(n->x - left) / kUnit, (n->y - top) / kUnit});
        }
        auto& points = out.back();
        if (s->closed && points.size() > 1 &&
            std::hypot(points.back().x - points.front().x, points.back().y - points.front().y) <
                1.0) {
            points.pop_back();
        }
    }
    return out;
}

TEST_F(PltImport, AnExportedDesignComesBackUnmirrored) {
    CQB_VemoObject* a = outline({{'M', 100.3, 100}, {'L', 300, 120.7}, {'L', 150, 260}}, true);
    CQB_VemoObject* b = outline({{'M', 400, 100}, {'L', 480, 100}, {'L', 480, 130}}, false);
    CQB_VemoObjectExporterOptions options;
    CQB_VemoObjectExporterPlt exporter;
    ASSERT_TRUE(exporter.Export(document_.get(), page_.get(), fp(at("trip.plt")), &options));
    auto result = importer_.ImportFile(fp(at("trip.plt")), 0);
    ASSERT_NE(result, nullptr) << importer_.GetFailureText();
    std::vector<const CQB_VemoSubPath*> design, back;
    for (const auto* o : {a, b}) {
        for (const auto& s : o->path_list.subPaths) {
            design.push_back(s.get());
        }
    }
    for (const auto& s : result->path_list.subPaths) {
        back.push_back(s.get());
    }
    const auto want = outlines_of(design);
    const auto got = outlines_of(back);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(back[i]->closed, design[i]->closed) << i;
        ASSERT_EQ(got[i].size(), want[i].size()) << i;
        for (std::size_t k = 0; k < want[i].size(); ++k) {
            EXPECT_NEAR(got[i][k].x, want[i][k].x, 1.0) << i << " " << k;
            EXPECT_NEAR(got[i][k].y, want[i][k].y, 1.0) << i << " " << k;
        }
    }
}

}  // namespace
