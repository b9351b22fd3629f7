// Projects of the older versions opened, saved as the current version and opened again: every
// object keeps its box and every glyph its outline, including the forms the current writer
// gives a plain object holding children and a turned horizontal glyph.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "formats/project/plyx.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

// One object as the comparison sees it, depth first: its box, and a glyph's outline nodes.
struct SeenObject {
    std::string where;
    tarnix::geometry::Box box;
    bool glyph = false;
    std::vector<double> outline;
};

void seen_objects(const CQB_VemoObject& parent, const std::string& where,
                  std::vector<SeenObject>& out) {
    int index = 0;
    for (const auto& child : parent.children) {
        if (child == nullptr) {
            continue;
        }
        SeenObject seen;
        seen.where = where + "/" + std::to_string(index++);
        seen.box = child->GetBounds();
        seen.glyph = child->GetKind() == kKindGlyph;
        if (seen.glyph) {
            for (const auto& sub_path : child->path_list.subPaths) {
                for (const auto& node : sub_path->nodes) {
                    seen.outline.push_back(node->x);
                    seen.outline.push_back(node->y);
                }
            }
        }
        out.push_back(seen);
        seen_objects(*child, seen.where, out);
    }
}

std::vector<SeenObject> seen_document(const CQB_VemoDocument& document) {
    std::vector<SeenObject> out;
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        seen_objects(*document.pages[p]->GetRoot(), "page " + std::to_string(p), out);
    }
    return out;
}

class LegacySaveCurrent : public ProjectTest {
protected:
    static CQB_FilePath utf8_path(const std::string& utf8) {
        CQB_WString w;
        w.SetUtf8(utf8.c_str());
        return CQB_FilePath(w.c_str());
    }
    // `document` saved as the current version, opened again into `again`.
    void save_and_reopen(CQB_VemoDocument& document, CQB_VemoDocument& again) {
        ASSERT_TRUE(save(document, "x.tx5", kPlyxSaveNoPreview));
        ASSERT_TRUE(load(again, "x.tx5", 0));
    }
    static void expect_same(const std::vector<SeenObject>& before,
                            const std::vector<SeenObject>& after) {
        ASSERT_EQ(after.size(), before.size());
        // A unit of the page: boxes are rebuilt from the saved points.
        constexpr double kBoxTolerance = 1.0;
        constexpr double kOutlineTolerance = 1e-6;
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(before[i].where);
            EXPECT_NEAR(after[i].box.x1, before[i].box.x1, kBoxTolerance);
            EXPECT_NEAR(after[i].box.y1, before[i].box.y1, kBoxTolerance);
            EXPECT_NEAR(after[i].box.x2, before[i].box.x2, kBoxTolerance);
            EXPECT_NEAR(after[i].box.y2, before[i].box.y2, kBoxTolerance);
            EXPECT_EQ(after[i].glyph, before[i].glyph);
            ASSERT_EQ(after[i].outline.size(), before[i].outline.size());
            for (std::size_t n = 0; n < before[i].outline.size(); ++n) {
                EXPECT_NEAR(after[i].outline[n], before[i].outline[n], kOutlineTolerance) << n;
            }
        }
    }
};

TEST_F(LegacySaveCurrent, EveryOlderFixtureKeepsItsObjectsAndGlyphs) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TARNIX_SOURCE_DIR) / "tests/data/project/legacy";
    int opened = 0;
    for (const char* version : {"v1", "v2", "v3", "v4"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(root / version)) {
            SCOPED_TRACE(entry.path().string());
            CQB_VemoDocument document;
            CQB_VemoPlyxReader reader;
            // A fixture of what is not a project stays out.
            if (!reader.Load(utf8_path(entry.path().string()), &document, 0)) {
                continue;
            }
            ++opened;
            const std::vector<SeenObject> before = seen_document(document);
            CQB_VemoDocument again;
            save_and_reopen(document, again);
            expect_same(before, seen_document(again));
        }
    }
    EXPECT_GE(opened, 18);
}

TEST_F(LegacySaveCurrent, APlainObjectHoldingAShapeAndATurnedGlyphSurvive) {
    CQB_VemoDocument document;
    add_pages(document, 1);
    CQB_VemoObject* root = document.pages[0]->GetRoot();

    auto holder = std::make_unique<CQB_VemoObject>();
    auto square = std::make_unique<CQB_VemoObjectShape>();
    square->path_list.AddRectangle(96, 480, 288, 672);
    square->RefreshGeometry(0);
    holder->AdoptChild(std::move(square));
    holder->UpdateBoundsDeep(true);
    root->AdoptChild(std::move(holder));

    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
    glyph->glyph_id = U'H';
    glyph->path_list.AddRectangle(480, 96, 540, 166);
    glyph->RefreshGeometry(0);
    // A horizontal glyph turned by about 16 degrees, as version 3 keeps one.
    glyph->transform_d.Rotate(16.0);
    glyph->UpdateBoundsFromPaths();
    text->AdoptChild(std::move(glyph));
    text->UpdateBoundsDeep(true);
    root->AdoptChild(std::move(text));
    root->UpdateBoundsDeep(true);

    const std::vector<SeenObject> before = seen_document(document);
    ASSERT_EQ(before.size(), 4u);
    CQB_VemoDocument again;
    save_and_reopen(document, again);
    expect_same(before, seen_document(again));
    const CQB_VemoObject& read_text = *again.pages[0]->GetRoot()->children.at(1);
    ASSERT_EQ(read_text.children.size(), 1u);
    EXPECT_FALSE(tarnix::geometry::is_identity(read_text.children[0]->transform_d))
        << "the turn is read back";
}

}  // namespace
}  // namespace tarnix::test
