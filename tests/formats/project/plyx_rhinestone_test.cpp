// Rhinestone settings elements of both versions and the version-6 rhinestone shape element.
#include <cmath>
#include <string>
#include <vector>

#include "document/derived/rhinestone.h"
#include "document/derived/stone_set.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

class PlyxRhinestone : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        v5.data.cut_type_conversion = false;
        v6.data.cut_type_conversion = false;
        ClearStoneSets();
        set = AddStoneSet();
        document::add_builtin_stones(set);
    }
    void TearDown() override {
        ClearStoneSets();
        ProjectTest::TearDown();
    }
    CQB_VemoRhinestoneSettings read(CQB_VemoPlyxV5& version, const std::string& attributes,
                                    CQB_VemoRhinestoneSettings start = {}) {
        ParsedElement parsed("<rhinestone " + attributes + " />");
        EXPECT_TRUE(version.ReadRhinestone(start, parsed.root()));
        return start;
    }
    static std::string written(CQB_VemoPlyxV5& version, const CQB_VemoRhinestoneSettings& s) {
        CQB_VemoObjectShape shape;
        shape.rhinestone_settings = std::make_unique<CQB_VemoRhinestoneSettings>(s);
        formats::ProjectTextWriter writer;
        version.WriteRhinestone(shape, writer);
        return writer.Text();
    }
    CQB_VemoStoneSet* set = nullptr;
    CQB_VemoPlyxV5 v5;
    CQB_VemoPlyxV6 v6;
};

void plyx_rhinestone_expect_same(const CQB_VemoRhinestoneSettings& a,
                                 const CQB_VemoRhinestoneSettings& b) {
    EXPECT_EQ(a.stone, b.stone);
    EXPECT_EQ(a.outline, b.outline);
    EXPECT_EQ(a.sizemm, b.sizemm);
    EXPECT_EQ(a.spacingmm, b.spacingmm);
    EXPECT_EQ(a.aa, b.aa);
    EXPECT_EQ(a.corner, b.corner);
    EXPECT_EQ(a.aast, b.aast);
    EXPECT_EQ(a.aat, b.aat);
    EXPECT_EQ(a.out_sz, b.out_sz);
    EXPECT_EQ(a.out_szmm, b.out_szmm);
    EXPECT_EQ(a.fill, b.fill);
    EXPECT_EQ(a.sizemm_f, b.sizemm_f);
    EXPECT_EQ(a.spacingmm_f, b.spacingmm_f);
    EXPECT_EQ(a.aa_f, b.aa_f);
    EXPECT_EQ(a.corner_f, b.corner_f);
    EXPECT_EQ(a.aast_f, b.aast_f);
    EXPECT_EQ(a.aat_f, b.aat_f);
    EXPECT_EQ(a.fill_pat, b.fill_pat);
    EXPECT_EQ(a.stag, b.stag);
    EXPECT_EQ(a.ang_f, b.ang_f);
    EXPECT_EQ(a.fade_l, b.fade_l);
    EXPECT_EQ(a.fade_gap1, b.fade_gap1);
    EXPECT_EQ(a.fade_a, b.fade_a);
    EXPECT_EQ(a.org, b.org);
    EXPECT_EQ(a.orgx, b.orgx);
    EXPECT_EQ(a.orgy, b.orgy);
}

TEST_F(PlyxRhinestone, NewRecordIsWrittenWithEverySetting) {
    const std::string text = written(v5, CQB_VemoRhinestoneSettings{});
    EXPECT_EQ(text.rfind("<rhinestone name=\"\" sizemm=\"3.2\" spacingmm=\"2\" aa=\"false\" "
                         "fill=\"false\" outline=\"true\" corner=\"false\" aast=\"mp\" aat=\"50\" "
                         "out_sz=\"1\" out_szmm=\"2\" sizemm_f=\"3.2\" spacingmm_f=\"2\" "
                         "aa_f=\"true\" corner_f=\"false\" aast_f=\"mp\" aat_f=\"30\" "
                         "fill_pat=\"gr\" stag=\"false\" ang_f=\"0\" fade_l=\"0\" fade_gap1=\"",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\" fade_a=\"30\" org=\"tl\" orgx=\"0\" orgy=\"0\" />\n"),
              std::string::npos)
        << text;
    // No stone set: the name is empty and the stone stays none.
    CQB_VemoRhinestoneSettings named;
    named.stone = set->stones[0].get();
    const std::string with_stone = written(v5, named);
    EXPECT_EQ(with_stone.rfind("<rhinestone name=\"Stone Round.svg\" sizemm=", 0), 0u)
        << with_stone;
    CQB_VemoObjectShape bare;
    formats::ProjectTextWriter writer;
    v5.WriteRhinestone(bare, writer);
    EXPECT_TRUE(writer.Text().empty());
}

TEST_F(PlyxRhinestone, Words) {
    struct Case {
        std::string attributes;
        std::int32_t aast, aast_f, fill_pat, org;
    };
    CQB_VemoRhinestoneSettings start;
    start.aast = 1;
    const Case cases[] = {
        {"aast=\"P\"", 1, 0, 3, 1},
        {"aast=\"p\"", 2, 0, 3, 1},
        {"aast=\"mp\" aast_f=\"m\"", 0, 1, 3, 1},
        {"fill_pat=\"cn\" org=\"br\"", 1, 0, 0, 4},
        {"fill_pat=\"ry\" org=\"tr\"", 1, 0, 5, 2},
        {"fill_pat=\"GR\" org=\"TL\"", 1, 0, 3, 1},
    };
    for (const Case& c : cases) {
        for (CQB_VemoPlyxV5* version : {&v5, static_cast<CQB_VemoPlyxV5*>(&v6)}) {
            const CQB_VemoRhinestoneSettings s = read(*version, c.attributes, start);
            EXPECT_EQ(s.aast, c.aast) << c.attributes;
            EXPECT_EQ(s.aast_f, c.aast_f) << c.attributes;
            EXPECT_EQ(s.fill_pat, c.fill_pat) << c.attributes;
            EXPECT_EQ(s.org, c.org) << c.attributes;
        }
    }
}

TEST_F(PlyxRhinestone, FiveAttributeElementKeepsTheRestAsNew) {
    const CQB_VemoRhinestoneSettings s = read(
        v6, "name=\"Stone Sq.svg\" sizemm=\"4.5\" spacingmm=\"1.5\" aa=\"true\" fill=\"true\"");
    ASSERT_NE(s.stone, nullptr);
    EXPECT_STREQ(s.stone->shape->name.c_str(), L"Stone Sq.svg");
    EXPECT_EQ(s.sizemm, 4.5);
    EXPECT_EQ(s.spacingmm, 1.5);
    EXPECT_EQ(s.aa, 1);
    EXPECT_EQ(s.fill, 1);
    EXPECT_EQ(s.outline, 1);
    EXPECT_EQ(s.aat, 50);
    EXPECT_EQ(s.out_sz, 1);
    EXPECT_EQ(s.out_szmm, 2.0);
    EXPECT_EQ(s.sizemm_f, 3.2);
    EXPECT_EQ(s.spacingmm_f, 2.0);
    EXPECT_EQ(s.aa_f, 1);
    EXPECT_EQ(s.aat_f, 30);
    EXPECT_EQ(s.fill_pat, 3);
    EXPECT_EQ(s.fade_gap1, 4 / 25.4);
    EXPECT_EQ(s.fade_a, 30);
    EXPECT_EQ(s.org, 1);
    EXPECT_EQ(s.aast, 0);
    EXPECT_EQ(s.corner, 0);
}

TEST_F(PlyxRhinestone, StoneSearch) {
    const CQB_VemoRhinestoneSettings unknown = read(v6, "name=\"stone round.svg\" sizemm=\"5\"");
    EXPECT_EQ(unknown.stone, set->stones[0].get());
    EXPECT_EQ(unknown.sizemm, 5.0);
    // An empty set stops reading at the name.
    ClearStoneSets();
    AddStoneSet();
    for (CQB_VemoPlyxV5* version : {&v5, static_cast<CQB_VemoPlyxV5*>(&v6)}) {
        const CQB_VemoRhinestoneSettings s =
            read(*version, "name=\"Stone Round.svg\" sizemm=\"5\"");
        EXPECT_EQ(s.stone, nullptr);
        EXPECT_EQ(s.sizemm, 3.2);
    }
    ClearStoneSets();
    EXPECT_EQ(read(v6, "sizemm=\"5\"").sizemm, 3.2) << "no set at all";
}

TEST_F(PlyxRhinestone, UnusableLengthsAreRefused) {
    const char* const names[] = {"sizemm", "spacingmm", "sizemm_f", "spacingmm_f", "out_szmm"};
    const char* const values[] = {"0", "-1", "nan", "inf", "-inf", "1e999"};
    const CQB_VemoRhinestoneSettings fresh;
    for (const char* name : names) {
        for (const char* value : values) {
            const std::string attributes = std::string(name) + "=\"" + value + "\"";
            const CQB_VemoRhinestoneSettings s = read(v5, attributes);
            plyx_rhinestone_expect_same(s, fresh);
        }
    }
    EXPECT_EQ(read(v5, "sizemm=\"0.01\"").sizemm, 0.01) << "small but usable for walking";
}

TEST_F(PlyxRhinestone, SavedRecordKeepsAllSettings) {
    CQB_VemoRhinestoneSettings s;
    s.stone = set->stones.back().get();
    s.fill_pat = 4;
    s.stag = 1;
    s.org = 4;
    s.orgx = 0.25;
    s.fade_l = 0.5;
    s.aast_f = 1;
    s.outline = 0;
    s.corner = 1;
    s.aast = 2;
    s.aat = 70;
    s.out_sz = 3;
    s.out_szmm = 1.7;
    s.sizemm = 2.8;
    s.spacingmm = 0.3;
    s.sizemm_f = 4.1;
    s.spacingmm_f = 0.7;
    s.aa_f = 0;
    s.corner_f = 1;
    s.aat_f = 12;
    s.ang_f = 45;
    s.fade_gap1 = 0.1 + 0.2;
    s.fade_a = 60;
    s.orgy = -1.0 / 3;
    s.aa = 1;
    s.fill = 1;
    const std::string text = written(v5, s);
    ParsedElement parsed(text);
    ASSERT_NE(parsed.root(), nullptr) << text;
    CQB_VemoRhinestoneSettings back;
    v5.ReadRhinestone(back, parsed.root());
    plyx_rhinestone_expect_same(back, s);

    CQB_VemoDocument document;
    add_pages(document, 1);
    auto shape = read_object(
        v5,
        "<shape><path_list><pth i=\"1\" pts=\"Mp:0,0 Lp:100,0 Lp:100,100 Z;\"/></path_list>"
        "</shape>");
    ASSERT_NE(shape, nullptr);
    shape->rhinestone_settings = std::make_unique<CQB_VemoRhinestoneSettings>(s);
    document.pages[0]->GetRoot()->AdoptChild(std::move(shape));
    ASSERT_TRUE(save(document, "r.plyx5", kPlyxSaveNoPreview));
    CQB_VemoDocument loaded;
    ASSERT_TRUE(load(loaded, "r.plyx5", 0));
    const CQB_VemoObject* root = loaded.pages[0]->GetRoot();
    ASSERT_EQ(root->children.size(), 1u);
    ASSERT_NE(root->children[0]->rhinestone_settings, nullptr);
    plyx_rhinestone_expect_same(*root->children[0]->rhinestone_settings, s);
}

const char* const kStoneShape =
    "<shape_rhinestone id=\"7\" stone_path_fill=\"true\" single=\"true\">"
    "<path_list><pth i=\"1\" pts=\"Mp:0,0 Lp:12,0 Lp:12,12 Z;\"/>"
    "<pth i=\"2\" pts=\"Mp:40,0 Lp:52,0 Lp:52,12 Z;\"/></path_list>"
    "<transform a=\"1\" b=\"0\" c=\"0\" d=\"1\" e=\"0\" f=\"0\" />"
    "<rhinestone name=\"Stone Sq.svg\" outline=\"false\" sizemm=\"3\" spacingmm=\"1\" "
    "aa=\"true\" corner=\"true\" aast=\"m\" aat=\"40\" out_sz=\"2\" out_szmm=\"1.5\" "
    "fill=\"true\" sizemm_f=\"2.5\" spacingmm_f=\"0.5\" aa_f=\"false\" corner_f=\"true\" "
    "aast_f=\"p\" aat_f=\"20\" fill_pat=\"ln\" stag=\"true\" ang_f=\"15\" fade_l=\"0.5\" "
    "fade_gap1=\"0.25\" fade_a=\"10\" org=\"br\" orgx=\"0.25\" orgy=\"0.75\" />"
    "<template_dsrc><shape /></template_dsrc>"
    "<cmpreset t=\"c\" n=\"Felt\" />"
    "<dravik_file />"
    "</shape_rhinestone>";

TEST_F(PlyxRhinestone, AGlyphLaysOutItsOwnStonesOnTheOutlineRead) {
    const document::DerivedObjectBuilders saved = document::derived_object_builders();
    std::vector<std::size_t> outline_sizes;
    document::derived_object_builders().rhinestone = [&](CQB_VemoObject& owner,
                                                         const CQB_VemoRhinestoneSettings&) {
        outline_sizes.push_back(owner.path_list.subPaths.size());
        return std::make_unique<CQB_VemoObjectShape>();
    };
    auto text = read_object(
        v5, "<group_text><glyph glyph_id=\"65\" em=\"96\"><path_list><pth i=\"1\" "
            "pts=\"Mp:0,0 Lp:96,0 Lp:96,96 Lp:0,96 Z;\"/></path_list>"
            "<rhinestone name=\"Stone Sq.svg\" sizemm=\"3\" spacingmm=\"1\" /></glyph>"
            "<glyph glyph_id=\"66\" em=\"96\" /></group_text>");
    document::derived_object_builders() = saved;
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->children.size(), 2u);
    EXPECT_NE(text->children[0]->rhinestone_object, nullptr);
    EXPECT_EQ(text->children[1]->rhinestone_object, nullptr);
    EXPECT_EQ(outline_sizes, std::vector<std::size_t>{1});
}

TEST_F(PlyxRhinestone, Version6ShapeElement) {
    FakePresetAccess access;
    SetMaterialPresetAccess(&access);
    auto object = read_object(v6, kStoneShape);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->GetKind(), kKindRhinestone);
    auto& stones = static_cast<CQB_VemoObjectRhinestone&>(*object);
    EXPECT_EQ(object->id, 7u);
    EXPECT_EQ(stones.single, 1);
    ASSERT_EQ(object->path_list.subPaths.size(), 1u) << "only the first sub-path is kept";
    EXPECT_EQ(object->path_list.subPaths[0]->attribute & 2, 2);
    EXPECT_TRUE(object->children.empty()) << "template_dsrc is ignored";
    ASSERT_NE(stones.stone_template, nullptr);
    CQB_VemoRhinestoneSettings expected;
    ParsedElement rhinestone(
        "<rhinestone name=\"Stone Sq.svg\" outline=\"false\" sizemm=\"3\" spacingmm=\"1\" "
        "aa=\"true\" corner=\"true\" aast=\"m\" aat=\"40\" out_sz=\"2\" out_szmm=\"1.5\" "
        "fill=\"true\" sizemm_f=\"2.5\" spacingmm_f=\"0.5\" aa_f=\"false\" corner_f=\"true\" "
        "aast_f=\"p\" aat_f=\"20\" fill_pat=\"ln\" stag=\"true\" ang_f=\"15\" fade_l=\"0.5\" "
        "fade_gap1=\"0.25\" fade_a=\"10\" org=\"br\" orgx=\"0.25\" orgy=\"0.75\" />");
    v6.ReadRhinestone(expected, rhinestone.root());
    EXPECT_EQ(expected.org, 4);
    EXPECT_EQ(expected.aast_f, 2);
    plyx_rhinestone_expect_same(stones.settings, expected);
    plyx_rhinestone_expect_same(*stones.stone_template->GetRhinestoneSettings(), expected);
    EXPECT_NE(object->material_preset, nullptr);

    // Without the mark the stone is an outline stone.
    std::string plain = kStoneShape;
    plain.replace(plain.find("stone_path_fill=\"true\""), 22, "stone_path_fill=\"no\"");
    auto outline = read_object(v6, plain);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->path_list.subPaths.size(), 1u);
    EXPECT_EQ(outline->path_list.subPaths[0]->attribute & 2, 0);
    SetMaterialPresetAccess(nullptr);

    // No sub-path before the settings: nothing to hand on.
    auto empty =
        read_object(v6, "<shape_rhinestone><rhinestone sizemm=\"4\" /></shape_rhinestone>");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(static_cast<CQB_VemoObjectRhinestone&>(*empty).stone_template, nullptr);
    EXPECT_EQ(static_cast<CQB_VemoObjectRhinestone&>(*empty).settings.sizemm, 4.0);
}

TEST_F(PlyxRhinestone, Version5ReadsTheShapeElementAsLegacy) {
    auto object = read_object(v5, kStoneShape);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), kKindRhinestone);
    EXPECT_EQ(static_cast<CQB_VemoObjectRhinestone&>(*object).stone_template, nullptr);
    EXPECT_EQ(object->id, 7u);
}

}  // namespace
}  // namespace tarnix::test
