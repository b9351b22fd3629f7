// The pixel-row tracer against the potrace program (same library) on small PBM fixtures: the
// same points in the same order, the same picture when both SVGs are rasterised, and SVG text
// that parses as XML.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_path.h"
#include "geometry/path/path_list.h"
#include "imaging/trace/trace_bitmap.h"
#include "imaging/trace/trace_params.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::command_output;
using Point = std::pair<double, double>;
using Outlines = std::vector<std::vector<Point>>;

std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Pbm {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey;  // 0 ink, 255 background, top row first
    std::string header;
    std::vector<std::string> rows;  // the packed rows as stored
};

// A binary (P4) PBM with a plain header.
bool load_pbm(const std::string& path, Pbm& pbm) {
    const std::string bytes = read_text_file(path);
    std::istringstream in(bytes);
    std::string magic;
    in >> magic >> pbm.width >> pbm.height;
    if (magic != "P4" || pbm.width <= 0 || pbm.height <= 0) {
        return false;
    }
    in.get();
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    const std::size_t rowBytes = (pbm.width + 7) / 8;
    if (bytes.size() < start + rowBytes * pbm.height) {
        return false;
    }
    pbm.header = bytes.substr(0, start);
    pbm.grey.assign(std::size_t(pbm.width) * pbm.height, 255);
    for (int y = 0; y < pbm.height; ++y) {
        pbm.rows.push_back(bytes.substr(start + y * rowBytes, rowBytes));
        for (int x = 0; x < pbm.width; ++x) {
            const auto byte = static_cast<std::uint8_t>(pbm.rows.back()[x / 8]);
            if (byte & (0x80 >> (x % 8))) {
                pbm.grey[std::size_t(y) * pbm.width + x] = 0;
            }
        }
    }
    return true;
}

void write_text_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The points of every sub-path of the SVG's path elements, absolute, in the order written.
// Knows the commands both writers use: M, m, l, c and z.
Outlines parse_path_data(const std::string& svg) {
    Outlines out;
    double cx = 0, cy = 0, sx = 0, sy = 0;
    for (std::size_t at = svg.find(" d=\""); at != std::string::npos;
         at = svg.find(" d=\"", at + 1)) {
        const std::size_t end = svg.find('"', at + 4);
        const std::string d = svg.substr(at + 4, end - at - 4);
        const char* p = d.c_str();
        char cmd = 0;
        std::vector<double> args;
        auto flush = [&]() {
            std::size_t i = 0;
            if (cmd == 'M' || cmd == 'm') {
                if (args.size() < 2) {
                    return;
                }
                cx = (cmd == 'm' ? cx : 0) + args[0];
                cy = (cmd == 'm' ? cy : 0) + args[1];
                sx = cx;
                sy = cy;
                out.push_back({{cx, cy}});
                i = 2;
            }
            if (cmd == 'l' || cmd == 'm' || cmd == 'M') {
                for (; i + 1 < args.size(); i += 2) {
                    cx += args[i];
                    cy += args[i + 1];
                    out.back().push_back({cx, cy});
                }
            } else if (cmd == 'c') {
                for (; i + 5 < args.size(); i += 6) {
                    out.back().push_back({cx + args[i], cy + args[i + 1]});
                    out.back().push_back({cx + args[i + 2], cy + args[i + 3]});
                    cx += args[i + 4];
                    cy += args[i + 5];
                    out.back().push_back({cx, cy});
                }
            } else if (cmd == 'z') {
                cx = sx;
                cy = sy;
            }
            args.clear();
        };
        while (*p) {
            if (std::isalpha(static_cast<unsigned char>(*p))) {
                flush();
                cmd = *p++;
            } else if (std::isspace(static_cast<unsigned char>(*p)) || *p == ',') {
                ++p;
            } else {
                char* next = nullptr;
                args.push_back(std::strtod(p, &next));
                if (next == p) {
                    ++p;
                } else {
                    p = next;
                }
            }
        }
        flush();
    }
    return out;
}

// The numbers of the group's "translate(tx,ty) scale(sx,sy)".
bool parse_transform(const std::string& svg, double& tx, double& ty, double& sx, double& sy) {
    const std::size_t at = svg.find("translate(");
    return at != std::string::npos &&
           std::sscanf(svg.c_str() + at, "translate(%lf,%lf) scale(%lf,%lf)", &tx, &ty, &sx, &sy) ==
               4;
}

struct Case {
    const char* name;
    int turd;
    double alpha;
    double opt;
};

class TraceReference : public testing::TestWithParam<Case> {};

TEST_P(TraceReference, AgreesWithThePotraceProgram) {
    ASSERT_TOOL("potrace", "potrace");
    ASSERT_TOOL("rsvg-convert", "librsvg2-bin");
    ASSERT_TOOL("xmllint", "libxml2-utils");
    ASSERT_TOOL("compare", "imagemagick");
    ASSERT_TOOL("convert", "imagemagick");
    const Case& c = GetParam();
    const char* data = std::getenv("TARNIX_TEST_DATA");
    const std::string fixture =
        std::string(data ? data : "tests/data") + "/trace/" + c.name + ".pbm";
    Pbm pbm;
    ASSERT_TRUE(load_pbm(fixture, pbm)) << fixture;
    tarnix::test::TempFolder temp;

    CQB_TraceParams params;
    SetTraceParamDefaults(params);
    params.turdSize = c.turd;
    params.alphaMax = c.alpha;
    params.optTolerance = c.opt;
    params.writeSvg = 1;
    CQB_TraceBitmap4 tracer;
    ASSERT_EQ(tracer.Trace(pbm.grey.data(), pbm.width, pbm.height, 8, pbm.width,
                           CQB_FilePath(temp.wat("ours.svg")), params),
              0);
    const std::string ours = read_text_file(temp.at("ours.svg"));

    int status = -1;
    command_output("xmllint --noout " + temp.at("ours.svg") + " 2>&1", &status);
    EXPECT_EQ(status, 0) << ours;

    // The program reads a PBM bottom row first; handing it the rows upside down gives it our
    // bitmap, so its decomposition starts where ours does.
    std::string flipped = pbm.header;
    for (auto row = pbm.rows.rbegin(); row != pbm.rows.rend(); ++row) {
        flipped += *row;
    }
    write_text_file(temp.at("flipped.pbm"), flipped);
    char options[160];
    std::snprintf(options, sizeof options, " -s -t %d -a %.6f -O %.6f -z minority -u 1000000 ",
                  c.turd, c.alpha, c.opt);
    command_output(std::string("potrace") + options + "-o " + temp.at("ref.svg") + " " +
                       temp.at("flipped.pbm"),
                   &status);
    ASSERT_EQ(status, 0);
    const std::string reference = read_text_file(temp.at("ref.svg"));
    double tx = 0, ty = 0, sx = 1, sy = 1;
    ASSERT_TRUE(parse_transform(reference, tx, ty, sx, sy));
    const Outlines theirs = parse_path_data(reference);

    const auto& subs = tracer.ResultPaths()->subPaths;
    ASSERT_EQ(subs.size(), theirs.size());
    ASSERT_FALSE(subs.empty());
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const auto& nodes = subs[i]->nodes;
        ASSERT_EQ(nodes.size(), theirs[i].size()) << "outline " << i;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            // After its transform the program's picture is upside down against ours.
            const double x = tx + sx * theirs[i][k].first;
            const double y = ty + sy * theirs[i][k].second;
            EXPECT_NEAR(nodes[k]->x, x, 1e-6) << "outline " << i << " point " << k;
            EXPECT_NEAR(nodes[k]->y, pbm.height - y, 1e-6) << "outline " << i << " point " << k;
        }
    }
    // Our SVG data gives the same points.
    const Outlines written = parse_path_data(ours);
    ASSERT_EQ(written.size(), subs.size());
    for (std::size_t i = 0; i < subs.size(); ++i) {
        ASSERT_EQ(written[i].size(), subs[i]->nodes.size());
        for (std::size_t k = 0; k < written[i].size(); ++k) {
            EXPECT_NEAR(written[i][k].first, subs[i]->nodes[k]->x, 0.01);
            EXPECT_NEAR(written[i][k].second, subs[i]->nodes[k]->y, 0.01);
        }
    }

    // Rasterised at four times the size, the pictures agree once the program's is turned
    // upright.
    const std::string size =
        " -w " + std::to_string(4 * pbm.width) + " -h " + std::to_string(4 * pbm.height) + " ";
    command_output(
        "rsvg-convert" + size + "-b white -o " + temp.at("a.png") + " " + temp.at("ours.svg"),
        &status);
    ASSERT_EQ(status, 0);
    command_output(
        "rsvg-convert" + size + "-b white -o " + temp.at("r.png") + " " + temp.at("ref.svg"),
        &status);
    ASSERT_EQ(status, 0);
    command_output("convert " + temp.at("r.png") + " -flip " + temp.at("b.png"), &status);
    ASSERT_EQ(status, 0);
    const std::string differing =
        command_output("compare -metric AE -fuzz 50% " + temp.at("a.png") + " " + temp.at("b.png") +
                       " null: 2>&1");
    EXPECT_LT(std::atof(differing.c_str()), 10) << differing;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TraceReference,
    testing::Values(Case{"square", 2, 1.0, 0.2}, Case{"ring", 2, 1.0, 0.2},
                    Case{"ring_dot", 2, 1.0, 0.2}, Case{"dots", 2, 1.0, 0.2},
                    Case{"column65", 0, 1.0, 0.2}, Case{"column33", 2, 0.5, 0.4},
                    Case{"scan_loop", 2, 1.0, 0.2}, Case{"scan_blobs", 4, 0.8, 0.5}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
