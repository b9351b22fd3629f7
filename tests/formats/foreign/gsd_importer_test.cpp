// The GSD importer: what comes back for a file, nesting, circles and arcs in internal units,
// lettering, pictures, colours, and the files it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "document/fills/image_object.h"
#include "document/objects/object.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "formats/foreign/gsd/gsd_importer.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/foreign/gsd_file.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::GsdFile;

constexpr double kGsdUnitsPerMm = 96.0 / 25.4;

class GsdImporter : public ::testing::Test {
protected:
    std::unique_ptr<CQB_VemoObject> import(const std::string& bytes,
                                           const std::string& name = "sign.gsd") {
        folder_.write(name, bytes);
        return importer_.ImportFile(CQB_FilePath(folder_.wat(name)), 0);
    }

    tarnix::test::TempFolder folder_;
    CQB_VemoObjectImporterGsd importer_;
};

// The anchors of a sub-path, in internal units.
std::vector<std::pair<double, double>> gsd_anchors(const CQB_VemoSubPath& s) {
    std::vector<std::pair<double, double>> out;
    for (const auto& n : s.nodes) {
        if (!n->IsControl()) {
            out.emplace_back(n->x, n->y);
        }
    }
    return out;
}

TEST_F(GsdImporter, ARectangleComesBackAloneNamedAfterTheFile) {
    auto object = import(GsdFile().page(100, 100).rect(10, 10, 30, 20).end().bytes(), "box.gsd");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->kind, kKindShape);
    EXPECT_EQ(object->name.ToStdWString(), L"box.gsd");
    EXPECT_EQ(object->file_path.GetFileName(), L"box.gsd");
    ASSERT_EQ(object->path_list.subPaths.size(), 1u);
    EXPECT_TRUE(object->path_list.subPaths[0]->closed);
    const auto& b = object->GetBounds();
    EXPECT_NEAR(b.x1, 10 * kGsdUnitsPerMm, 1e-6);
    EXPECT_NEAR(b.y1, 80 * kGsdUnitsPerMm, 1e-6);
    EXPECT_NEAR(b.x2, 30 * kGsdUnitsPerMm, 1e-6);
    EXPECT_NEAR(b.y2, 90 * kGsdUnitsPerMm, 1e-6);
}

TEST_F(GsdImporter, WhatComesBackForAFile) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint32_t kind;  // 0: null
        std::vector<std::size_t> sub_paths;  // of each child of a layer, or of the object
        const char* failure;
    };
    const Case cases[] = {
        {"a square with a smaller square inside",
         GsdFile().rect(0, 0, 50, 50).rect(10, 10, 20, 20).end().bytes(), kKindShape, {2}, ""},
        {"two squares side by side",
         GsdFile().rect(0, 0, 10, 10).rect(20, 0, 30, 10).end().bytes(), kKindLayer, {1, 1},
         ""},
        {"an object without geometry is dropped when the next starts",
         GsdFile().object(GsdFile::kLine).rect(0, 0, 10, 10).end().bytes(), kKindShape, {1}, ""},
        {"and the last one too",
         GsdFile().rect(0, 0, 10, 10).object(GsdFile::kLine).point(10, 1, 1).end().bytes(),
         kKindShape, {1}, ""},
        {"a line of three points",
         GsdFile().line({{0, 0}, {10, 0}, {10, 10}}).end().bytes(), kKindShape, {2}, ""},
        {"the header and the end", GsdFile().end().bytes(), 0, {}, "no objects"},
        {"a wrong header", GsdFile(false).rect(0, 0, 1, 1).end().bytes(), 0, {},
         "not a GSD file"},
        {"sixteen bytes", std::string("GRAPHTEC PRT CUT"), 0, {}, "not a GSD file"},
        {"an empty file", std::string(), 0, {}, "not a GSD file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = import(c.bytes);
        if (c.kind == 0) {
            EXPECT_EQ(object, nullptr);
            EXPECT_NE(importer_.GetFailureText().find(c.failure), std::string::npos)
                << importer_.GetFailureText();
            continue;
        }
        ASSERT_NE(object, nullptr) << importer_.GetFailureText();
        EXPECT_EQ(object->kind, c.kind);
        EXPECT_EQ(object->name.ToStdWString(), L"sign.gsd");
        std::vector<std::size_t> sub_paths;
        if (object->kind == kKindLayer) {
            for (const auto& child : object->children) {
                sub_paths.push_back(child->path_list.subPaths.size());
            }
        } else {
            sub_paths.push_back(object->path_list.subPaths.size());
        }
        EXPECT_EQ(sub_paths, c.sub_paths);
    }
    EXPECT_EQ(importer_.ImportFile(CQB_FilePath(folder_.wat("missing.gsd")), 0), nullptr);
    EXPECT_NE(importer_.GetFailureText().find("could not be opened"), std::string::npos);
}

TEST_F(GsdImporter, AClosedArcOf10MmIsACircle75UnitsAcross) {
    auto object = import(GsdFile().page(200, 200).arc(50, 50, 10, 0, true).end().bytes());
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->path_list.subPaths.size(), 1u);
    const CQB_VemoSubPath& circle = *object->path_list.subPaths[0];
    EXPECT_TRUE(circle.closed);
    const auto& b = object->GetBounds();
    EXPECT_NEAR(b.x2 - b.x1, 75.59, 0.01);
    EXPECT_NEAR(b.y2 - b.y1, 75.59, 0.01);
    EXPECT_NEAR((b.x1 + b.x2) / 2, 50 * kGsdUnitsPerMm, 1e-6);
    EXPECT_NEAR((b.y1 + b.y2) / 2, 150 * kGsdUnitsPerMm, 1e-6);
    // An ellipse keeps both radii.
    auto ellipse = import(GsdFile().page(200, 200).arc(50, 50, 10, 4, true).end().bytes());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->GetBounds().y2 - ellipse->GetBounds().y1, 8 * kGsdUnitsPerMm, 1e-6);
}

// Open arcs run from a0 towards growing angles (y up) in pieces of at most a quarter turn.
TEST_F(GsdImporter, OpenArcsInQuarterTurnPieces) {
    constexpr double pi = std::numbers::pi;
    const double k = kGsdUnitsPerMm;
    const double cx = 50 * k, cy = 100 * k;
    struct Case {
        const char* name;
        double rx, ry, a0, a1;
        std::vector<std::pair<double, double>> anchors;
    };
    const Case cases[] = {
        {"0 to a quarter turn", 10, 0, 0, pi / 2, {{cx + 10 * k, cy}, {cx, cy - 10 * k}}},
        {"3/4 turn to a quarter turn sweeps half a turn", 10, 0, 3 * pi / 2, pi / 2,
         {{cx, cy + 10 * k}, {cx + 10 * k, cy}, {cx, cy - 10 * k}}},
        {"an elliptical arc keeps ry", 10, 5, 0, pi / 2,
         {{cx + 10 * k, cy}, {cx, cy - 5 * 96 / 25.4}}},
        {"a whole turn in four pieces", 10, 0, 0, 2 * pi,
         {{cx + 10 * k, cy}, {cx, cy - 10 * k}, {cx - 10 * k, cy}, {cx, cy + 10 * k},
          {cx + 10 * k, cy}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto object =
            import(GsdFile().page(200, 200).arc(50, 100, c.rx, c.ry, false, c.a0, c.a1).end()
                       .bytes());
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->path_list.subPaths.size(), 1u);
        const CQB_VemoSubPath& arc = *object->path_list.subPaths[0];
        const auto anchors = gsd_anchors(arc);
        ASSERT_EQ(anchors.size(), c.anchors.size());
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            EXPECT_NEAR(anchors[i].first, c.anchors[i].first, 1e-6) << i;
            EXPECT_NEAR(anchors[i].second, c.anchors[i].second, 1e-6) << i;
        }
        // Each piece is one cubic: two controls per anchor after the first.
        EXPECT_EQ(arc.nodes.size(), 1 + 3 * (anchors.size() - 1));
    }
    // The quarter circle's controls lie on its tangents at k·r.
    auto quarter = import(GsdFile().page(200, 200).arc(50, 100, 10, 0, false, 0, pi / 2).end()
                              .bytes());
    ASSERT_NE(quarter, nullptr);
    const auto& n = quarter->path_list.subPaths[0]->nodes;
    ASSERT_EQ(n.size(), 4u);
    EXPECT_NEAR(n[1]->x, cx + 10 * k, 1e-6);
    EXPECT_NEAR(n[1]->y, cy - 0.5522847498 * 10 * k, 1e-6);
    EXPECT_NEAR(n[2]->x, cx + 0.5522847498 * 10 * k, 1e-6);
    EXPECT_NEAR(n[2]->y, cy - 10 * k, 1e-6);
}

TEST_F(GsdImporter, TextRecordsBecomeGlyphsAtTheirPlace) {
    struct Case {
        const char* font;
        bool installed;
    };
    for (const Case& c : {Case{"DejaVu Sans", true}, Case{"No Such Lettering Font", false}}) {
        SCOPED_TRACE(c.font);
        auto object = import(GsdFile().page(200, 200).lettering(25.4, 100, 10, "AB", c.font)
                                 .end().bytes());
        ASSERT_NE(object, nullptr) << importer_.GetFailureText();
        ASSERT_EQ(object->kind, kKindText);
        auto* text = static_cast<CQB_VemoObjectGroupText*>(object.get());
        ASSERT_EQ(text->GetGlyphCount(), 2);
        EXPECT_EQ(text->GlyphAt(0)->glyph_id, U'A');
        EXPECT_EQ(text->GlyphAt(1)->glyph_id, U'B');
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(text->GlyphAt(i)->font_size, 0.3937, 1e-4);
            EXPECT_FALSE(text->GlyphAt(i)->path_list.subPaths.empty());
        }
        // B follows A on the line.
        EXPECT_NEAR(text->GlyphAt(1)->PlacedX() - text->GlyphAt(0)->PlacedX(),
                    text->GlyphAt(0)->advance * 96, 1e-6);
        EXPECT_GT(text->GlyphAt(0)->advance, 0.1);
        if (c.installed) {
            EXPECT_EQ(text->GlyphAt(0)->font.faceName.ToStdWString(), L"DejaVu Sans");
        }
        double x = 0, y = 0;
        text->GetPosition(&x, &y);
        EXPECT_NEAR(x, 1.0, 1e-6);
        EXPECT_NEAR(y, 100 / 25.4 - 10 / 25.4, 1e-6);
    }
}

TEST_F(GsdImporter, PicturesAndColours) {
    const std::string rows = std::string("\x01\x02\x03\x04\x05\x06\0\0", 8) +
                             std::string("\x07\x08\x09\x0A\x0B\x0C\0\0", 8);
    auto layer = import(GsdFile().page(254, 254)
                            .image(25.4, 50.8, 50.8, 25.4, 2, 2, 24, rows)
                            .rect(0, 0, 10, 10).field(4, 0x000000FF)
                            .int32s(16, GsdFile::kStyle, {0x00FF0000})
                            .end().bytes());
    ASSERT_NE(layer, nullptr) << importer_.GetFailureText();
    ASSERT_EQ(layer->kind, kKindLayer);
    ASSERT_EQ(layer->children.size(), 2u);
    CQB_VemoObject* picture = layer->children[0].get();
    ASSERT_EQ(picture->kind, kKindImage);
    const auto& b = picture->GetBounds();
    // 1 in from the left; its lower edge 2 in above the page's foot, so 7 in down.
    EXPECT_NEAR(b.x1, 96, 1e-6);
    EXPECT_NEAR(b.x2, 96 + 192, 1e-6);
    EXPECT_NEAR(b.y1, 96 * 7, 1e-6);
    EXPECT_NEAR(b.y2, 96 * 8, 1e-6);
    EXPECT_DOUBLE_EQ(static_cast<CQB_VemoObjectImage*>(picture)->pixel_width, 2);

    CQB_VemoObject* square = layer->children[1].get();
    EXPECT_EQ(square->stroke_color.ToColorRef(), 0x0000FFu);
    EXPECT_EQ(square->fill_color.ToColorRef(), 0xFF0000u);
    EXPECT_TRUE(importer_.GetReadNotes().empty());

    // A picture too large to hold is left out with a reason; the rest of the file comes.
    auto square_only = import(GsdFile().image(0, 0, 1, 1, 40000, 40000, 24, "")
                                  .rect(0, 0, 10, 10).end().bytes());
    ASSERT_NE(square_only, nullptr);
    EXPECT_EQ(square_only->kind, kKindShape);
    ASSERT_EQ(importer_.GetReadNotes().size(), 1u);
    EXPECT_NE(importer_.GetReadNotes()[0].find("is skipped"), std::string::npos);
}

// Geometry the reader hands over is kept wherever it comes: before any object starts, ahead of
// a text in the same object, and an arc that begins at the origin.
TEST_F(GsdImporter, NoGeometryIsLost) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint32_t> kinds;
        std::size_t first_nodes;
    };
    const Case cases[] = {
        {"a line before any object",
         GsdFile().small(1, GsdFile::kObject, GsdFile::kLine).point(10, 0, 0).point(10, 5, 5)
             .end().bytes(),
         {kKindShape}, 2},
        {"a line and then a text in one object",
         GsdFile().line({{0, 0}, {10, 0}}).small(1, GsdFile::kObject, GsdFile::kText)
             .point(10, 0, 0).doubles(32, GsdFile::kObject, {0.0, 5.0})
             .text(34, GsdFile::kObject, "A").text(35, GsdFile::kObject, "DejaVu Sans")
             .int32s(38, GsdFile::kObject, {0, 0}).end().bytes(),
         {kKindShape, kKindText}, 2},
        {"an unfinished polyline when the next object starts",
         GsdFile().object(GsdFile::kPolyline).field(11, 5).point(12, 0, 0).point(12, 5, 0)
             .point(12, 5, 5).rect(20, 20, 30, 30).end().bytes(),
         {kKindShape, kKindShape}, 3},
        {"an arc starting at the origin",
         GsdFile().page(100, 0).arc(-10, 0, 10, 0, false, 0, std::numbers::pi / 2).end()
             .bytes(),
         {kKindShape}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = import(c.bytes);
        ASSERT_NE(object, nullptr) << importer_.GetFailureText();
        std::vector<CQB_VemoObject*> objects;
        if (object->kind == kKindLayer) {
            for (const auto& child : object->children) {
                objects.push_back(child.get());
            }
        } else {
            objects.push_back(object.get());
        }
        std::vector<std::uint32_t> kinds;
        for (CQB_VemoObject* o : objects) {
            kinds.push_back(o->kind);
        }
        EXPECT_EQ(kinds, c.kinds);
        ASSERT_EQ(objects.front()->path_list.subPaths.size(), 1u);
        EXPECT_EQ(objects.front()->path_list.subPaths[0]->nodes.size(), c.first_nodes);
    }
}

// tests/data/gsd/sign.gsd is the builder's sign: a layer of the frame, the half circle, the
// wave and the lettering, within the frame's outer edge.
TEST_F(GsdImporter, TheSignFixture) {
    std::ifstream in(TARNIX_SOURCE_DIR "/tests/data/gsd/sign.gsd", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, tarnix::test::gsd_sign());
    std::ifstream wrong(TARNIX_SOURCE_DIR "/tests/data/gsd/not_gsd.gsd", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(wrong)), std::istreambuf_iterator<char>()),
              GsdFile(false).rect(10, 10, 30, 20).end().bytes());
    auto layer = import(bytes);
    ASSERT_NE(layer, nullptr) << importer_.GetFailureText();
    ASSERT_EQ(layer->kind, kKindLayer);
    ASSERT_EQ(layer->children.size(), 4u);
    const std::uint32_t kinds[] = {kKindShape, kKindShape, kKindShape, kKindText};
    const std::size_t sub_paths[] = {2, 1, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layer->children[i]->kind, kinds[i]) << i;
        if (i < 3) {
            EXPECT_EQ(layer->children[i]->path_list.subPaths.size(), sub_paths[i]) << i;
        }
    }
    EXPECT_EQ(layer->children[1]->stroke_color.ToColorRef(), 0x0000FFu);
    layer->UpdateBoundsFromChildren();
    const auto& b = layer->GetBounds();
    EXPECT_NEAR(b.x1, 10 * kGsdUnitsPerMm, 1e-6);
    EXPECT_NEAR(b.y1, 10 * kGsdUnitsPerMm, 1e-6);
    EXPECT_NEAR(b.x2, 290 * kGsdUnitsPerMm, 1e-6);
    EXPECT_NEAR(b.y2, 190 * kGsdUnitsPerMm, 1e-6);
}

}  // namespace
