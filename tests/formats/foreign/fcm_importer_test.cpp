// Reading FCM cut files into shapes: pieces, outlines and circles, closing, refused files, and the
// way back from the exporter the same way up and in the same place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/fcm/fcm_exporter.h"
#include "formats/foreign/fcm/fcm_file.h"
#include "formats/foreign/fcm/fcm_importer.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "formats/foreign/detail/shape_builder.h"
#include "tests/formats/foreign/export_support.h"
#include "tests/support/picture_assets.h"

namespace {

constexpr double kUnitsPerMm = 96.0 / 25.4;

// One outline of a test piece: a start and line points in millimetres, or a circle.
struct FcmImportOutline {
    std::vector<std::pair<double, double>> points;
    double radius = 0;  // a circle about points[0] when positive
};

// A piece over the box of its outlines' points (x0, y0, x1, y1 in millimetres).
void fcm_import_add_piece(CQB_FcmPieceList& list, const double box[4],
                          const std::vector<FcmImportOutline>& outlines) {
    auto piece = std::make_unique<CQB_FcmPiece>();
    piece->x0 = box[0], piece->y0 = box[1], piece->x1 = box[2], piece->y1 = box[3];
    CQB_FcmPiece* p = list.AddPiece(std::move(piece));
    for (const FcmImportOutline& outline : outlines) {
        CQB_FcmPath* path = p->AddPath(std::make_unique<CQB_FcmPath>());
        path->SetStart(outline.points[0].first, outline.points[0].second);
        if (outline.radius > 0) {
            path->flags = CQB_FcmPath::kCut | CQB_FcmPath::kCircle;
            path->radius = static_cast<std::int32_t>(outline.radius * 100);
            continue;
        }
        CQB_FcmSegmentGroup* lines = path->AddSegmentGroup(std::make_unique<CQB_FcmSegmentGroup>());
        for (std::size_t i = 1; i < outline.points.size(); ++i) {
            lines->AddPoint(outline.points[i].first, outline.points[i].second);
        }
    }
}

std::vector<std::uint8_t> fcm_import_bytes(CQB_FcmPieceList& list) {
    CQB_FcmFile file;
    // The reader needs the preview section; any bitmap bytes do.
    file.preview.assign(70, 0);
    file.preview[0] = 'B';
    file.preview[1] = 'M';
    std::vector<std::uint8_t> bytes;
    file.Write(list, bytes);
    return bytes;
}

// The closed 10 mm square at (20, 30) mm and a circle of 5 mm about its centre.
std::vector<std::uint8_t> fcm_import_square_and_circle() {
    CQB_FcmPieceList list;
    const double box[4] = {20, 30, 30, 40};
    fcm_import_add_piece(list, box,
                         {{{{20, 30}, {30, 30}, {30, 40}, {20, 40}, {20, 30}}},
                          {{{25, 35}}, 5}});
    return fcm_import_bytes(list);
}

void fcm_import_put_int32(std::vector<std::uint8_t>& bytes, std::int32_t v) {
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
}

// A header and an empty preview section, then the cut data header with `pieces`, padded to
// `size` bytes.
std::vector<std::uint8_t> fcm_import_forged(std::int32_t pieces, std::size_t size) {
    std::vector<std::uint8_t> bytes = {'#', 'F', 'C', 'M', '0', '1', '0', '0', 0x01, 0x84, 0xD7,
                                       0x17};
    fcm_import_put_int32(bytes, 25);
    bytes.insert(bytes.end(), 8, 0);
    bytes.push_back(0);
    for (std::uint8_t b : {0x01, 0x20, 0x00, 0x01, 0x20, 0x00, 0x03, 0x03}) {
        bytes.push_back(b);
    }
    fcm_import_put_int32(bytes, 0);
    bytes.insert(bytes.end(), {'1', 'W', 'E', 'B'});
    for (std::int32_t v : {200, 16, 0, 29667, 29880, 700}) {
        fcm_import_put_int32(bytes, v);
    }
    fcm_import_put_int32(bytes, pieces);
    fcm_import_put_int32(bytes, 0);
    bytes.resize(std::max(bytes.size(), size), 0);
    return bytes;
}

class FcmImport : public tarnix::test::ExportTest {
protected:
    std::unique_ptr<CQB_VemoObject> import(const std::vector<std::uint8_t>& bytes) {
        return importer_.ImportBytes(bytes.data(), bytes.size(), fp(at("cut.fcm")));
    }
    std::unique_ptr<CQB_VemoObject> import_file(const std::string& path) {
        return importer_.ImportFile(fp(path), 0);
    }
    // The anchors of a sub-path (control points left out).
    static std::vector<std::pair<double, double>> anchors(const CQB_VemoSubPath& sub_path) {
        std::vector<std::pair<double, double>> out;
        for (const auto& node : sub_path.nodes) {
            if (!node->IsControl()) {
                out.emplace_back(node->x0, node->y0);
            }
        }
        return out;
    }

    CQB_VemoObjectImporterFcm importer_;
};

TEST_F(FcmImport, PiecesBecomeShapesOfTheirOutlines) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::size_t> sub_paths;  // per shape, in file order
        std::vector<double> first_left_mm;   // the left of each shape's first sub-path
    };
    CQB_FcmPieceList two;
    const double a[4] = {0, 0, 10, 10};
    const double b[4] = {50, 0, 60, 10};
    fcm_import_add_piece(two, a, {{{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}});
    fcm_import_add_piece(two, b, {{{{50, 0}, {60, 0}, {60, 10}, {50, 0}}}});
    std::vector<std::uint8_t> variant = fcm_import_square_and_circle();
    variant[1] = 'V';
    const Case cases[] = {
        {"a square and a circle", fcm_import_square_and_circle(), {2}, {20}},
        {"two pieces", fcm_import_bytes(two), {1, 1}, {0, 50}},
        {"the sibling edition's #VCM", variant, {2}, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQB_VemoObject> group = import(c.bytes);
        ASSERT_NE(group, nullptr) << importer_.GetFailureText();
        EXPECT_EQ(group->kind, static_cast<std::uint32_t>(kKindGroup));
        EXPECT_EQ(group->file_path.GetPathUtf8(), at("cut.fcm"));
        ASSERT_EQ(group->children.size(), c.sub_paths.size());
        for (std::size_t i = 0; i < c.sub_paths.size(); ++i) {
            const CQB_VemoObject& shape = *group->children[i];
            EXPECT_EQ(shape.kind, static_cast<std::uint32_t>(kKindShape));
            ASSERT_EQ(shape.path_list.subPaths.size(), c.sub_paths[i]);
            EXPECT_NEAR(shape.path_list.subPaths[0]->exactBox.x1, c.first_left_mm[i] * kUnitsPerMm,
                        0.01);
        }
    }
    // The square is 37.795 units a side and closed; the circle is 10 mm across.
    std::unique_ptr<CQB_VemoObject> group = import(fcm_import_square_and_circle());
    ASSERT_NE(group, nullptr);
    const CQB_VemoPathList& paths = group->children[0]->path_list;
    const auto& square = paths.subPaths[0]->exactBox;
    EXPECT_NEAR(square.x2 - square.x1, 37.795, 0.01);
    EXPECT_NEAR(square.y2 - square.y1, 37.795, 0.01);
    EXPECT_TRUE(paths.subPaths[0]->closed);
    const auto& circle = paths.subPaths[1]->exactBox;
    EXPECT_NEAR(circle.x2 - circle.x1, 37.795, 0.05);
    EXPECT_NEAR((circle.y1 + circle.y2) / 2, 35 * kUnitsPerMm, 0.05);
    EXPECT_TRUE(paths.subPaths[1]->closed);
}

TEST_F(FcmImport, AnOutlineClosesWhenItsEndsMeet) {
    struct Case {
        double gap_units;
        bool closed;
    };
    const Case cases[] = {{0.4, true}, {0.6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap_units);
        const double gap_mm = c.gap_units / kUnitsPerMm;
        CQB_FcmPieceList list;
        const double box[4] = {0, 0, 10, 10};
        fcm_import_add_piece(list, box, {{{{0, 0}, {10, 0}, {10, 10}, {gap_mm, 0}}}});
        std::unique_ptr<CQB_VemoObject> group = import(fcm_import_bytes(list));
        ASSERT_NE(group, nullptr) << importer_.GetFailureText();
        ASSERT_EQ(group->children[0]->path_list.subPaths.size(), 1u);
        EXPECT_EQ(group->children[0]->path_list.subPaths[0]->closed != 0, c.closed);
    }
}

TEST_F(FcmImport, ARefusedFileGivesNothingWithTheReason) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;  // a part of the failure text
    };
    const std::vector<std::uint8_t> good = fcm_import_square_and_circle();
    // The square's one segment group: its kind sits before its count of 4 points, which comes
    // before the circle record (4 + 4 + 4 + 4 + 4 + 8 bytes) and the circle's byte length.
    std::vector<std::uint8_t> kind_two = good;
    const std::size_t kind_at = good.size() - 28 - 4 - 4 * 8 - 8;
    ASSERT_EQ(kind_two[kind_at + 4], 4);
    kind_two[kind_at] = 2;
    std::vector<std::uint8_t> not_fcm = good;
    not_fcm[1] = 'X';
    const Case cases[] = {
        {"a segment group of kind 2", kind_two, "unknown kind 2"},
        {"a truncated file", std::vector<std::uint8_t>(good.begin(), good.end() - 6),
         "ends before"},
        {"a forged piece count", fcm_import_forged(0x7FFFFFFF, 200), "more pieces"},
        {"a piece count the bytes do not hold", fcm_import_forged(5000, 200), "ends before"},
        {"another kind of file", not_fcm, "not an FCM"},
        {"no pieces at all", fcm_import_forged(0, 200), "no outline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import(c.bytes), nullptr);
        EXPECT_NE(importer_.GetFailureText().find(c.reason), std::string::npos)
            << importer_.GetFailureText();
    }
    // The files themselves: one that is not there, one that is empty.
    temp_.write("empty.fcm", "");
    for (const char* name : {"missing.fcm", "empty.fcm"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(import_file(at(name)), nullptr);
        EXPECT_FALSE(importer_.GetFailureText().empty());
    }
}

TEST_F(FcmImport, AnExportedPageComesBackTheSameWayUp) {
    // A triangle pointing up: the apex is the topmost node (smallest y).
    CQB_VemoObject* drawn = outline({{'M', 200, 100}, {'L', 300, 300}, {'L', 100, 300}}, true);
    const auto triangle = anchors(*drawn->path_list.subPaths[0]);
    CQB_VemoObjectExporterFcm exporter;
    CQB_VemoObjectExporterOptions options;
    const std::string path = at("triangle.fcm");
    ASSERT_TRUE(exporter.Export(document_.get(), page_.get(), fp(path), &options))
        << exporter.GetFailureText();
    std::unique_ptr<CQB_VemoObject> group = import_file(path);
    ASSERT_NE(group, nullptr) << importer_.GetFailureText();
    ASSERT_EQ(group->children.size(), 1u);
    const CQB_VemoPathList& paths = group->children[0]->path_list;
    ASSERT_EQ(paths.subPaths.size(), 1u);
    EXPECT_TRUE(paths.subPaths[0]->closed);
    const auto nodes = anchors(*paths.subPaths[0]);
    ASSERT_EQ(nodes.size(), triangle.size());
    const double tolerance = 0.01 * kUnitsPerMm;
    std::size_t top = 1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_NEAR(nodes[i].first, triangle[i].first, tolerance) << i;
        EXPECT_NEAR(nodes[i].second, triangle[i].second, tolerance) << i;
        if (nodes[i].second < nodes[top].second) {
            top = i;
        }
    }
    EXPECT_NEAR(nodes[0].first, 200, tolerance);
    EXPECT_EQ(top, 0u) << "the apex is still the topmost node";
}

TEST_F(FcmImport, AnExportedGroupIsOnePieceOfTheSameExtents) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    for (double x : {96.0, 300.0}) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, 96, x + 96, 250);
        shape->RefreshGeometry(0);
        group->AdoptChild(std::move(shape));
    }
    group->RefreshGeometry(0);
    group->UpdateBoundsDeep(true);
    const auto before = group->GetBounds();
    CQB_VemoObjectExporterFcm exporter;
    CQB_VemoObjectExporterOptions options;
    const std::string path = at("group.fcm");
    ASSERT_TRUE(exporter.ExportObject(group.get(), fp(path), &options));
    std::unique_ptr<CQB_VemoObject> back = import_file(path);
    ASSERT_NE(back, nullptr) << importer_.GetFailureText();
    ASSERT_EQ(back->children.size(), 1u);
    EXPECT_EQ(back->children[0]->path_list.subPaths.size(), 2u);
    const auto after = back->GetBounds();
    const double tolerance = 0.01 * kUnitsPerMm;
    EXPECT_NEAR(after.x2 - after.x1, before.x2 - before.x1, tolerance);
    EXPECT_NEAR(after.y2 - after.y1, before.y2 - before.y1, tolerance);
    // Written from the origin.
    EXPECT_NEAR(after.x1, 0, tolerance);
    EXPECT_NEAR(after.y1, 0, tolerance);
}

TEST_F(FcmImport, CoordinatesBeyondTheRangeAreRefused) {
    CQB_VemoObjectImporterFcm importer;
    // A centre that a float holds but no cut file means.
    CQB_FcmPieceList list;
    const double box[4] = {0, 0, 1e9, 10};
    fcm_import_add_piece(list, box, {{{{0, 0}, {10, 0}, {10, 10}}}});
    std::vector<std::uint8_t> bytes = fcm_import_bytes(list);
    EXPECT_EQ(importer.ImportBytes(bytes.data(), bytes.size(), fp(at("far.fcm"))), nullptr);
    EXPECT_NE(importer.GetFailureText().find("outside the range"), std::string::npos);
}

// The picture steps the cut-file importers share take pixels from memory.
TEST_F(FcmImport, PicturesAndPictureFillsComeFromPixelsInMemory) {
    tarnix::test::AssetsFolder assets;
    using tarnix::formats::detail::ImportedPixels;
    using tarnix::formats::detail::ShapeBuilder;
    std::vector<std::uint8_t> rgb(4 * 3 * 3, 0x80);  // 3 x 3 pixels, rows of 12 bytes
    struct Case {
        const char* name;
        ImportedPixels pixels;
        bool taken;
    };
    const Case cases[] = {
        {"24-bit rows with a stride", {3, 3, 24, 12, rgb.data(), rgb.size()}, true},
        {"32-bit rows", {3, 3, 32, 12, rgb.data(), rgb.size()}, true},
        {"rows longer than the bytes", {3, 4, 32, 12, rgb.data(), rgb.size()}, false},
        {"a stride shorter than a row", {3, 3, 32, 8, rgb.data(), rgb.size()}, false},
        {"a depth of 8", {3, 3, 8, 12, rgb.data(), rgb.size()}, false},
        {"no bytes", {3, 3, 24, 12, nullptr, 0}, false},
        {"a side over the limit", {ShapeBuilder::kMaxPixelSide + 1, 1, 24, 0xFFFFFFFF, rgb.data(),
                                   rgb.size()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_VemoObjectGroup group;
        ShapeBuilder builder(group);
        const double rect[4] = {96, 48, 288, 144};
        EXPECT_EQ(builder.AddImage(c.pixels, rect), c.taken);
        ASSERT_EQ(group.children.size(), c.taken ? 1u : 0u);
        if (c.taken) {
            CQB_VemoObject& image = *group.children[0];
            EXPECT_EQ(image.kind, static_cast<std::uint32_t>(kKindImage));
            EXPECT_NEAR(image.GetWidth(), 2.0, 1e-6);
            EXPECT_NEAR(image.GetHeight(), 1.0, 1e-6);
            EXPECT_NEAR(image.GetLeft(), 1.0, 1e-6);
            EXPECT_NEAR(image.GetTop(), 0.5, 1e-6);
        }
        // A fill needs an object to take it.
        CQB_VemoObjectGroup bare;
        ShapeBuilder none(bare);
        EXPECT_FALSE(none.SetImageFill(c.pixels));
        none.BeginShape();
        EXPECT_EQ(none.SetImageFill(c.pixels), c.taken);
        EXPECT_EQ(bare.children[0]->fill_type == kFillPattern, c.taken);
        if (c.taken) {
            // The stored picture and thumbnail the canvas draws stay while the fill is used.
            ASSERT_NE(bare.children[0]->pattern_object, nullptr);
            EXPECT_TRUE(bare.children[0]->pattern_object->fill.stored_path.Exists());
            EXPECT_TRUE(bare.children[0]->pattern_object->fill.thumbnail_path.Exists());
        }
    }
}

}  // namespace
