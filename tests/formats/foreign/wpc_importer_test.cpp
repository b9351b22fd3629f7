// The WPC reader and importer: class numbering, bodies by schema, fills, pictures, arcs, the
// final placement, and the bounds a file cannot pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/fills/image_object.h"
#include "document/fills/pattern_fill.h"
#include "document/objects/object.h"
#include "formats/foreign/wpc/wpc_file.h"
#include "formats/foreign/wpc/wpc_importer.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/foreign/wpc_file.h"
#include "tests/support/picture_assets.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::WpcFile;
using tarnix::test::WpcFillBitmap;
using tarnix::test::WpcRect;

// Every file under `folder`.
std::set<std::string> wpc_listing(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        names.insert(it->path().string());
    }
    return names;
}

// Imports with the program's temporary folder pointed at a folder of the test's own.
class WpcImport : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CACHE_HOME");
        had_cache_ = old != nullptr;
        if (had_cache_) {
            saved_cache_ = old;
        }
        setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    }
    void TearDown() override {
        if (had_cache_) {
            setenv("XDG_CACHE_HOME", saved_cache_.c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
    }
    std::unique_ptr<CQB_VemoObject> import(const WpcFile& file) {
        const auto bytes = file.data();
        return importer_.ImportBytes(bytes.data(), bytes.size(), CQB_FilePath(L"/x/art.wpc"));
    }

    tarnix::test::TempFolder cache_;
    bool had_cache_ = false;
    std::string saved_cache_;
    tarnix::test::AssetsFolder assets_;
    CQB_VemoObjectImporterWpc importer_;
};

WpcFile wpc_two_pictures() {
    WpcFile f;
    f.document(2).new_class(104, "EPicture").picture_head(104, 0).picture_tail(104);
    return f.class_ref(1).picture_head(104, 0).picture_tail(104).end();
}

WpcFile wpc_unknown_reference_inside() {
    WpcFile f;
    f.document(1).new_class(104, "EPicture").picture_head(104, 3);
    f.new_class(104, "EPath").path_body(104, {0, 1}, {0, 0, 1, 0});
    f.class_ref(0x63);
    f.class_ref(3).path_body(104, {0, 1}, {0, 1, 1, 1});
    return f.picture_tail(104).end();
}

WpcFile wpc_single_path(const std::vector<std::uint32_t>& kinds, const std::vector<double>& points,
                        std::uint32_t count) {
    WpcFile f;
    f.document(1).new_class(104, "EPath").path_body(104, kinds, points, count);
    return f.end();
}

// A move and an arc whose ends lie closer together than the precision of the arc's centre.
WpcFile wpc_arc_too_small() {
    return wpc_single_path(
        {0, 3}, {1.0, 100000.0, 1.0000000000000009, 100000.0, 0.3, 0, 1.0000000000000002, 100000.0},
        4);
}

WpcFile wpc_nested(int depth) {
    WpcFile f;
    f.document(1).new_class(104, "EPicture").picture_head(104, depth > 1 ? 1 : 0);
    for (int i = 1; i < depth; ++i) {
        f.class_ref(1).picture_head(104, i + 1 < depth ? 1 : 0);
    }
    for (int i = 0; i < depth; ++i) {
        f.picture_tail(104);
    }
    return f.end();
}

WpcFile wpc_with_k(std::uint32_t k) {
    WpcFile f;
    f.document(1, k).new_class(104, "EPath").path_body(104, {0, 1}, {0, 0, 1, 1});
    return f.end();
}

TEST_F(WpcImport, RecordsByTagAndClassNumber) {
    struct Case {
        const char* name;
        WpcFile file;
        bool read;
        std::int32_t status;
        std::vector<std::size_t> children;  // of the root, then of its first child
    };
    WpcFile unknown_top;
    unknown_top.document(1).class_ref(5).end();
    WpcFile unknown_name;
    unknown_name.document(1).new_class(104, "EThing").end();
    WpcFile inner_new_picture;
    inner_new_picture.document(1).new_class(104, "EPicture").picture_head(104, 1);
    inner_new_picture.new_class(104, "EPicture").picture_head(104, 0).picture_tail(104);
    inner_new_picture.picture_tail(104).end();
    WpcFile schema_108;
    schema_108.document(1).new_class(108, "EPicture").picture_head(104, 0).picture_tail(108).end();
    const Case cases[] = {
        {"two pictures of one class", wpc_two_pictures(), true, 0, {2, 0}},
        {"unknown reference inside a picture", wpc_unknown_reference_inside(), true, 0, {1, 2}},
        {"unknown reference at the top", unknown_top, false, 0, {}},
        {"unknown class name", unknown_name, false, 0, {}},
        {"a new picture class inside a picture", inner_new_picture, false, 0, {}},
        {"picture of schema 108", schema_108, false, 0, {}},
        {"kinds 0 and 2 with three points",
         wpc_single_path({0, 2}, {0, 0, 1, 1, 2, 2}, 3),
         false,
         4,
         {}},
        {"node kind 5", wpc_single_path({0, 5}, {0, 0, 1, 1}, 2), false, 3, {}},
        {"pictures 32 deep", wpc_nested(32), true, 0, {1, 1}},
        {"pictures 40 deep", wpc_nested(40), false, 0, {}},
        {"k = 0", wpc_with_k(0), true, 0, {1, 0}},
        {"k = 2", wpc_with_k(2), false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = import(c.file);
        EXPECT_EQ(group != nullptr, c.read) << importer_.GetFailureText();
        EXPECT_EQ(importer_.GetStatus(), c.status);
        if (group == nullptr) {
            EXPECT_FALSE(importer_.GetFailureText().empty());
            continue;
        }
        ASSERT_EQ(group->children.size(), c.children[0]);
        EXPECT_EQ(group->children[0]->children.size(), c.children[1]);
    }
    import(wpc_nested(40));
    EXPECT_NE(importer_.GetFailureText().find("32"), std::string::npos);
}

// What the reader hands its hooks.
struct WpcSeen {
    std::vector<CQB_WpcRect> drills, circles, ellipses;
    std::vector<std::string> calls;
    std::vector<CQB_WpcCharacter> characters;
    std::uint32_t image_width = 0, image_height = 0, image_bytes = 0;
    std::vector<std::uint8_t> first_pixels;
};

void wpc_take_picture(const CQB_Image& image, WpcSeen& s) {
    s.image_width = image.width;
    s.image_height = image.height;
    s.image_bytes = image.byte_size;
    s.first_pixels.assign(image.pixels.get(),
                          image.pixels.get() + std::min<std::uint32_t>(image.byte_size, 6));
}

CQB_FileRadizazWpc& wpc_watch(CQB_FileRadizazWpc& reader, WpcSeen& seen) {
    auto& h = reader.hooks;
    h.importer = &seen;
    h.AddDrillMark = [](const CQB_WpcRect& r, void* u) {
        static_cast<WpcSeen*>(u)->drills.push_back(r);
    };
    h.AddBoxCircle = [](const CQB_WpcRect& r, double, double, double, double, void* u) {
        static_cast<WpcSeen*>(u)->circles.push_back(r);
    };
    h.AddBoxEllipse = [](const CQB_WpcRect& r, double, double, double, double, void* u) {
        static_cast<WpcSeen*>(u)->ellipses.push_back(r);
    };
    h.AddTextCharacters = [](const std::vector<CQB_WpcCharacter>& c, void* u) {
        auto& s = *static_cast<WpcSeen*>(u);
        s.characters.insert(s.characters.end(), c.begin(), c.end());
    };
    h.SetImageFill = [](const CQB_Image& image, std::uint32_t, void* u) {
        wpc_take_picture(image, *static_cast<WpcSeen*>(u));
        static_cast<WpcSeen*>(u)->calls.push_back("fill");
    };
    h.AddImage = [](const CQB_Image& image, const CQB_WpcRect&, void* u) {
        wpc_take_picture(image, *static_cast<WpcSeen*>(u));
        static_cast<WpcSeen*>(u)->calls.push_back("image");
    };
    return reader;
}

TEST(WpcReader, RoundBodiesReadTheirStyleBlocksBySchema) {
    struct Case {
        int kind;
        std::uint32_t schema;
    };
    const Case cases[] = {{3, 100}, {3, 104}, {3, 107}, {3, 108},
                          {4, 100}, {4, 104}, {4, 107}, {4, 108}};
    const WpcFillBitmap bitmap = tarnix::test::wpc_solid_bitmap(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.schema));
        WpcFile f;
        f.document(2).new_class(static_cast<std::uint16_t>(c.schema),
                                c.kind == 3 ? "ECircle" : "EEllipse");
        // With a fill record inside the style core, so the block's length is all it can be.
        f.frame(c.schema, {1, 2, 3, 4});
        const bool modern = c.schema == 107 || c.schema == 108;
        if (c.schema != 100 && (modern || c.kind == 3)) {
            f.u32(0);
        }
        f.style_core(0, 0, &bitmap);
        f.u32s(c.schema == 100 ? 1 : (c.kind == 4 && modern ? 22 : 21));
        f.u32(0).f64(1).f64(2).f64(3).f64(4);
        f.new_class(104, "CPointDrille").drill_body(104, {5, 6, 7, 8}).end();
        CQB_FileRadizazWpc reader;
        WpcSeen seen;
        const auto data = f.data();
        ASSERT_TRUE(wpc_watch(reader, seen).ReadBytes(data.data(), data.size())) << reader.failure;
        ASSERT_EQ(seen.drills.size(), 1u);
        EXPECT_EQ(seen.drills[0].x0, 5);
        EXPECT_EQ(seen.drills[0].y1, 8);
        const auto& round = c.kind == 3 ? seen.circles : seen.ellipses;
        ASSERT_EQ(round.size(), 1u);
        EXPECT_EQ(round[0].x1, 3);
    }
}

TEST(WpcReader, FillBitmapRowsAreCutOrPaddedToTheWidth) {
    struct Case {
        const char* name;
        WpcFillBitmap bitmap;
        bool read;
        std::uint32_t width, height;  // of the picture handed on; 0 when it is left out
        std::vector<std::uint8_t> first;
    };
    WpcFillBitmap long_rows{10, 2, 24, {std::string(3000, '\x07'), std::string(3000, '\x07')}};
    long_rows.rows[0].replace(0, 3, "\x01\x02\x03");
    WpcFillBitmap short_rows{4, 1, 24, {std::string("\x01\x02\x03", 3)}};
    WpcFillBitmap deep = tarnix::test::wpc_solid_bitmap(2, 2);
    deep.bits = 32;
    WpcFillBitmap too_wide{40000, 1, 24, {std::string(3, '\0')}};
    WpcFillBitmap over_file{2, 1, 24, {}};
    const Case cases[] = {
        {"rows of 3,000 bytes for width 10", long_rows, true, 10, 2, {3, 2, 1, 7, 7, 7}},
        {"a row shorter than the width", short_rows, true, 4, 1, {3, 2, 1, 0, 0, 0}},
        {"32 bits per pixel", deep, true, 0, 0, {}},
        {"40,000 pixels wide", too_wide, true, 0, 0, {}},
        {"a row count past the end", over_file, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WpcFile f;
        f.document(2).new_class(104, "EPath");
        f.path_body(104, {0, 1}, {0, 0, 1, 1}, 2, 5, 0, &c.bitmap);
        std::string bytes = f.bytes();
        if (c.bitmap.rows.empty()) {
            bytes.resize(bytes.size() - 4 - 2 * 16);  // the rows' counts would come here
            bytes += std::string("\xFF\xFF", 2);
        } else {
            WpcFile rest;
            rest.new_class(104, "CPointDrille").drill_body(104, {5, 6, 7, 8}).end();
            bytes += rest.bytes();
        }
        CQB_FileRadizazWpc reader;
        WpcSeen seen;
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        EXPECT_EQ(wpc_watch(reader, seen).ReadBytes(data.data(), data.size()), c.read)
            << reader.failure;
        if (!c.read) {
            EXPECT_FALSE(reader.failure.empty());
            continue;
        }
        EXPECT_EQ(seen.drills.size(), 1u);
        EXPECT_EQ(seen.image_width, c.width);
        EXPECT_EQ(seen.image_height, c.height);
        EXPECT_EQ(seen.image_bytes, c.width * c.height * 3);
        EXPECT_EQ(seen.first_pixels, c.first);
        EXPECT_EQ(reader.notes.empty(), c.width != 0);
    }
}

TEST(WpcReader, BitmapsPackedAndUnpacked) {
    struct Case {
        const char* name;
        bool packed;
        std::uint32_t bits;
        std::uint32_t width;  // of the picture handed on; 0 for none
        std::vector<std::uint8_t> first;
    };
    const Case cases[] = {
        {"unpacked: each pixel's bytes turned round", false, 24, 2, {3, 2, 1, 6, 5, 4}},
        {"packed: a light grey stand-in", true, 24, 2, {0xD3, 0xD3, 0xD3, 0xD3, 0xD3, 0xD3}},
        {"unpacked of 8 bits per pixel: left out", false, 8, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WpcFile f;
        const std::string pixels = std::string("\x01\x02\x03\x04\x05\x06", 6) + std::string(6, 9);
        f.document(2).new_class(104, "EBitmap");
        f.bitmap_body(104, 2, 2, c.packed ? std::string("zzz") : pixels, {1, 1, 2, 2}, c.packed,
                      c.bits);
        f.new_class(104, "CPointDrille").drill_body(104, {5, 6, 7, 8}).end();
        CQB_FileRadizazWpc reader;
        WpcSeen seen;
        const auto data = f.data();
        ASSERT_TRUE(wpc_watch(reader, seen).ReadBytes(data.data(), data.size())) << reader.failure;
        EXPECT_EQ(seen.drills.size(), 1u);
        EXPECT_EQ(seen.image_width, c.width);
        EXPECT_EQ(seen.first_pixels, c.first);
    }
}

TEST(WpcReader, FaceNamesAreCutAndCharactersRead) {
    struct Case {
        std::size_t face_bytes;
        std::size_t kept;
    };
    for (const Case& c : {Case{5, 5}, Case{255, 255}, Case{300, 255}}) {
        SCOPED_TRACE(c.face_bytes);
        WpcFile f;
        const std::string face(c.face_bytes, 'A');
        f.document(2).new_class(104, "ETextLine");
        f.text_body(104, "Line", {{"Sans", 0x10041, {0.5, 0.25, 1, 1.5}, 12, face}});
        f.new_class(104, "CPointDrille").drill_body(104, {5, 6, 7, 8}).end();
        CQB_FileRadizazWpc reader;
        WpcSeen seen;
        const auto data = f.data();
        ASSERT_TRUE(wpc_watch(reader, seen).ReadBytes(data.data(), data.size())) << reader.failure;
        EXPECT_EQ(reader.fontFace.size(), c.kept);
        ASSERT_EQ(seen.characters.size(), 1u);
        EXPECT_EQ(seen.characters[0].face, L"Sans");
        EXPECT_EQ(seen.characters[0].code, 0x41);
        EXPECT_DOUBLE_EQ(seen.characters[0].rect.x0, 0.5);
        EXPECT_DOUBLE_EQ(seen.characters[0].rect.y1, 1.5);
        EXPECT_DOUBLE_EQ(seen.characters[0].pointSize, 12);
        EXPECT_EQ(seen.drills.size(), 1u);
    }
}

TEST(WpcReader, CountsBeyondTheBytesLeftEndTheRead) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    WpcFile children;
    children.document(1).new_class(104, "EPicture").picture_head(104, 0xFFFFFFF0u);
    WpcFile kinds;
    kinds.document(1).new_class(104, "EPath").frame(104, {}).style(2, 104).u32(0x40000000u);
    WpcFile objects;
    objects.document(0xFFFF);
    const Case cases[] = {{"children", children.bytes()},
                          {"node kinds", kinds.bytes()},
                          {"objects", objects.bytes()},
                          {"nothing at all", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_FileRadizazWpc reader;
        const std::vector<std::uint8_t> data(c.bytes.begin(), c.bytes.end());
        if (!data.empty()) {
            EXPECT_FALSE(reader.ReadBytes(data.data(), data.size()));
            EXPECT_FALSE(reader.failure.empty());
        }
    }
}

TEST_F(WpcImport, FillsOfPathsAndPictures) {
    struct Case {
        const char* name;
        std::uint32_t style;
        bool bitmap;
        std::uint32_t fill_type;
    };
    const WpcFillBitmap bitmap = tarnix::test::wpc_solid_bitmap(3, 2);
    const Case cases[] = {{"style 0", 0, false, 1},
                          {"style 5", 5, false, 0},
                          {"style 5 with a fill bitmap", 5, true, 2},
                          {"style 3", 3, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WpcFile f;
        f.document(1).new_class(104, "EPath");
        f.path_body(104, {0, 1, 1}, {0, 0, 1, 0, 1, 1}, 3, c.style, 0x00302010,
                    c.bitmap ? &bitmap : nullptr);
        auto group = import(f.end());
        ASSERT_NE(group, nullptr) << importer_.GetFailureText();
        ASSERT_EQ(group->children.size(), 1u);
        const CQB_VemoObject& shape = *group->children[0];
        EXPECT_EQ(shape.fill_type, c.fill_type);
        EXPECT_EQ(shape.pattern_object != nullptr, c.bitmap);
        EXPECT_NEAR(shape.fill_color.red, 0x10 / 255.0, 1e-6);
        EXPECT_NEAR(shape.fill_color.blue, 0x30 / 255.0, 1e-6);
    }
}

TEST_F(WpcImport, PicturesAndPatternsShareOneCounterAndStayInMemory) {
    const auto before = wpc_listing(cache_.path());
    const WpcFillBitmap bitmap = tarnix::test::wpc_solid_bitmap(3, 2);
    WpcFile f;
    f.document(2).new_class(104, "EBitmap");
    f.bitmap_body(104, 2, 1, std::string(6, 'x'), {1, 1, 2, 1.5});
    f.new_class(104, "EPath").path_body(104, {0, 1, 1}, {0, 0, 1, 0, 1, 1}, 3, 5, 0, &bitmap);
    auto group = import(f.end());
    ASSERT_NE(group, nullptr) << importer_.GetFailureText();
    ASSERT_EQ(group->children.size(), 2u);
    const CQB_VemoObject& picture = *group->children[0];
    const CQB_VemoObject& shape = *group->children[1];
    EXPECT_NE(dynamic_cast<const CQB_VemoObjectImage*>(&picture), nullptr);
    EXPECT_EQ(std::wstring(picture.name.c_str()), L"art_1");
    EXPECT_EQ(std::wstring(shape.library.c_str()), L"art_grad2");
    EXPECT_EQ(shape.fill_type, 2u);
    EXPECT_NE(shape.pattern_object, nullptr);
    double w = 0, h = 0;
    picture.GetSize(&w, &h);
    EXPECT_NEAR(w, 1, 1e-9);
    EXPECT_NEAR(h, 0.5, 1e-9);
    EXPECT_EQ(importer_.imageCounter, 2u);
    EXPECT_EQ(wpc_listing(cache_.path()), before);
}

// The on-curve nodes of the imported arc from (0, 0) to (2, 0) of radius 1.
std::vector<const CQB_VemoPathNode*> wpc_arc_nodes(const CQB_VemoObject& group) {
    std::vector<const CQB_VemoPathNode*> nodes;
    const CQB_VemoObject& shape = *group.children.at(0);
    for (const auto& node : shape.path_list.subPaths.at(0)->nodes) {
        nodes.push_back(node.get());
    }
    return nodes;
}

TEST_F(WpcImport, ArcsSweepByTheSecondPoint) {
    double middle_y[2] = {};
    const double xs[2] = {0.3, 0.7};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(xs[i]);
        // A line first, so the arc's half circle is not all the drawing's height.
        WpcFile f;
        f.document(1).new_class(104, "EPath");
        f.path_body(104, {0, 3}, {0, 0, 1, 0, xs[i], 0, 2, 0}, 4);
        auto group = import(f.end());
        ASSERT_NE(group, nullptr) << importer_.GetFailureText();
        const auto nodes = wpc_arc_nodes(*group);
        ASSERT_EQ(nodes.size(), 7u);  // the start and two cubics
        const double cx = (nodes.front()->x + nodes.back()->x) / 2;
        const double cy = (nodes.front()->y + nodes.back()->y) / 2;
        EXPECT_NEAR(nodes.back()->x - nodes.front()->x, 192, 1e-6);
        for (std::size_t n = 0; n < nodes.size(); n += 3) {
            EXPECT_NEAR(std::hypot(nodes[n]->x - cx, nodes[n]->y - cy), 96, 1e-6) << n;
        }
        middle_y[i] = nodes[3]->y - cy;
        EXPECT_NEAR(std::fabs(middle_y[i]), 96, 1e-6);
    }
    EXPECT_LT(middle_y[0] * middle_y[1], 0);
}

bool wpc_all_finite(const CQB_VemoObject& object) {
    for (const auto& sub_path : object.path_list.subPaths) {
        for (const auto& node : sub_path->nodes) {
            if (!std::isfinite(node->x) || !std::isfinite(node->y) || !std::isfinite(node->x0) ||
                !std::isfinite(node->y0)) {
                return false;
            }
        }
    }
    return std::all_of(object.children.begin(), object.children.end(),
                       [](const auto& child) { return wpc_all_finite(*child); });
}

// A path record's malformed point list gives a finite drawing or a failure text, never a point
// that is not a number.
TEST_F(WpcImport, MalformedPointListsGiveFinitePointsOrAReason) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        WpcFile file;
        bool read;
    };
    const Case cases[] = {
        {"a coordinate that is not a number", wpc_single_path({0, 1}, {0, 0, nan, 1}, 2), false},
        {"a coordinate past the range", wpc_single_path({0, 1}, {0, 0, 1e300, 1}, 2), false},
        {"an empty list", wpc_single_path({}, {}, 0), true},
        {"a list ending in a bare command", wpc_single_path({0, 1, 2}, {0, 0, 1, 1}, 2), false},
        {"a command of no known kind", wpc_single_path({0, 9}, {0, 0, 1, 1}, 2), false},
        {"an arc too small to turn", wpc_arc_too_small(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto group = import(c.file);
        if (!c.read) {
            EXPECT_EQ(group, nullptr);
            EXPECT_FALSE(importer_.GetFailureText().empty());
            continue;
        }
        ASSERT_NE(group, nullptr) << importer_.GetFailureText();
        EXPECT_TRUE(wpc_all_finite(*group));
        EXPECT_TRUE(std::isfinite(group->GetBounds().x1) && std::isfinite(group->GetBounds().y2));
    }
}

TEST_F(WpcImport, TheGroupStartsAtZeroAndIsTurnedUpright) {
    struct Case {
        double x, y, ex, ey;  // file inches
    };
    const Case cases[] = {{1, 1, 1, 4}, {-2, -1, -1, 3}};
    for (const Case& c : cases) {
        WpcFile f;
        f.document(1).new_class(104, "EPath");
        f.path_body(104, {0, 1, 1}, {c.x, c.y, c.x + 2, c.y, c.ex, c.ey}, 3);
        auto group = import(f.end());
        ASSERT_NE(group, nullptr);
        const auto& nodes = group->children[0]->path_list.subPaths.at(0)->nodes;
        ASSERT_GE(nodes.size(), 3u);
        const double top = std::min(c.y, c.ey) * 96, bottom = std::max(c.y, c.ey) * 96;
        const double left = std::min(c.x, c.ex) * 96;
        EXPECT_NEAR(nodes[0]->x, c.x * 96 - left, 1e-9);
        EXPECT_NEAR(nodes[0]->y, bottom - (c.y * 96 - top), 1e-9);
        EXPECT_NEAR(nodes[2]->y, bottom - (c.ey * 96 - top), 1e-9);
        EXPECT_NEAR(group->GetBounds().x1, 0, 1e-9);
    }
}

TEST_F(WpcImport, PicturesTurnWithTheDrawing) {
    struct Case {
        WpcRect rect;      // of the picture, inches
        double left, top;  // expected after the import
    };
    // The drawing spans x 1..5 and y 0..4 with its path.
    const Case cases[] = {{{2, 1, 3, 1.5}, 1, 2.5}, {{1, 0, 2, 4}, 0, 0}, {{4, 3, 5, 4}, 3, 0}};
    for (const Case& c : cases) {
        WpcFile f;
        f.document(2).new_class(104, "EPath").path_body(104, {0, 1}, {1, 0, 5, 4});
        f.new_class(104, "EBitmap")
            .bitmap_body(104, 2, 1, std::string(6, 'x'),
                         {c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1});
        auto group = import(f.end());
        ASSERT_NE(group, nullptr) << importer_.GetFailureText();
        ASSERT_EQ(group->children.size(), 2u);
        double x = 0, y = 0;
        group->children[1]->GetPosition(&x, &y);
        EXPECT_NEAR(x, c.left, 1e-9);
        EXPECT_NEAR(y, c.top, 1e-9);
    }
}

TEST_F(WpcImport, TheBadgeReadsWhole) {
    auto group = import(tarnix::test::wpc_badge());
    ASSERT_NE(group, nullptr) << importer_.GetFailureText();
    ASSERT_EQ(group->children.size(), 1u);
    const CQB_VemoObject& picture = *group->children[0];
    ASSERT_EQ(picture.children.size(), 5u);
    EXPECT_EQ(picture.children[0]->fill_type, 1u);
    EXPECT_EQ(picture.children[3]->path_list.subPaths.size(), 3u);  // the drill mark
    EXPECT_EQ(picture.children[4]->fill_type, 2u);
    ASSERT_NE(picture.children[4]->pattern_object, nullptr);
    // The pattern's stored picture and the thumbnail the canvas draws stay while it is used.
    const CQB_VemoPatternFill& fill = picture.children[4]->pattern_object->fill;
    EXPECT_TRUE(fill.stored_path.Exists());
    EXPECT_TRUE(fill.thumbnail_path.Exists());
    EXPECT_EQ(importer_.GetNotes().size(), 0u);
}

TEST_F(WpcImport, CharactersBecomeOutlinesOfTheirFaces) {
    struct Case {
        const char* name;
        std::vector<WpcFile::Character> characters;
        std::size_t outlines;  // 0: no text group
        bool group;
    };
    const Case cases[] = {
        {"two letters",
         {{"DejaVu Sans", 'A', {0, 0, 0.5, 0.6}, 24}, {"DejaVu Sans", 'B', {0.6, 0, 1.1, 0.6}, 24}},
         2,
         true},
        {"a face that is not there", {{"No Such Face At All", 'A', {0, 0, 1, 1}, 24}}, 1, true},
        {"no characters", {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WpcFile f;
        f.document(2).new_class(104, "ETextLine").text_body(104, "Line", c.characters);
        f.new_class(104, "EPath").path_body(104, {0, 1}, {0, 0, 2, 2});
        auto group = import(f.end());
        ASSERT_NE(group, nullptr) << importer_.GetFailureText();
        ASSERT_EQ(group->children.size(), c.group ? 2u : 1u);
        if (!c.group) {
            continue;
        }
        const CQB_VemoObject& text = *group->children[0];
        EXPECT_LE(text.children.size(), c.outlines);
        for (std::size_t i = 0; i < text.children.size(); ++i) {
            const CQB_VemoObject& outline = *text.children[i];
            const auto& rect = c.characters[i].rect;
            EXPECT_FALSE(outline.path_list.subPaths.empty());
            double w = 0, h = 0;
            outline.GetSize(&w, &h);
            EXPECT_NEAR(w, rect.x1 - rect.x0, 0.01);
            EXPECT_NEAR(h, rect.y1 - rect.y0, 0.01);
        }
        if (std::string(c.name) == "two letters") {
            EXPECT_EQ(text.children.size(), 2u);
        }
    }
}

TEST_F(WpcImport, AMissingFileGivesAReason) {
    EXPECT_EQ(importer_.ImportFile(CQB_FilePath(cache_.wat("none.wpc")), 0), nullptr);
    EXPECT_EQ(importer_.GetStatus(), CQB_FileRadizazWpc::kCannotOpen);
    EXPECT_FALSE(importer_.GetFailureText().empty());
}

// The committed badge is the builder's; TARNIX_WRITE_WPC_FIXTURES=1 writes it again with the
// fuzz target's corpus.
TEST(WpcFixtures, TheBadgeAndTheCorpusAreTheBuildersBytes) {
    namespace fs = std::filesystem;
    const fs::path committed = fs::path(TARNIX_SOURCE_DIR) / "tests/data/wpc/badge.wpc";
    if (std::getenv("TARNIX_WRITE_WPC_FIXTURES") != nullptr) {
        fs::create_directories(committed.parent_path());
        const fs::path corpus = fs::path(TARNIX_SOURCE_DIR) / "fuzz/corpus/wpc_reader";
        fs::create_directories(corpus);
        WpcFile bitmaps;
        bitmaps.document(2).new_class(104, "EBitmap");
        bitmaps.bitmap_body(104, 2, 1, std::string(6, 'x'), {1, 1, 2, 1.5});
        bitmaps.new_class(104, "EBitmap").bitmap_body(104, 3, 2, "zz", {0, 0, 1, 1}, true);
        bitmaps.end();
        WpcFile text;
        text.document(1).new_class(107, "ETextLine");
        text.text_body(107, "Line", {{"Sans", 0x41, {0.5, 0.25, 1, 1.5}, 12}}).end();
        WpcFile rounds;
        rounds.document(3).new_class(107, "ECircle").round_body(3, 107, {0, 0, 1, 1});
        rounds.new_class(107, "EEllipse").round_body(4, 107, {0, 0, 2, 1});
        rounds.new_class(100, "CPointDrille").drill_body(100, {0, 0, 1, 1}).end();
        const std::pair<const char*, WpcFile> seeds[] = {
            {"badge", tarnix::test::wpc_badge()},
            {"two_pictures", wpc_two_pictures()},
            {"unknown_reference", wpc_unknown_reference_inside()},
            {"nested_40", wpc_nested(40)},
            {"arc", wpc_single_path({0, 3}, {0, 0, 1, 0, 0.3, 0, 2, 0}, 4)},
            {"arc_too_small", wpc_arc_too_small()},
            {"bitmaps", bitmaps},
            {"text_line", text},
            {"rounds_107", rounds}};
        for (const auto& [name, seed] : seeds) {
            std::ofstream out(corpus / name, std::ios::binary);
            out << seed.bytes();
        }
        std::ofstream badge(committed, std::ios::binary);
        badge << tarnix::test::wpc_badge().bytes();
    }
    std::ifstream in(committed, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, tarnix::test::wpc_badge().bytes()) << committed;
}

}  // namespace
