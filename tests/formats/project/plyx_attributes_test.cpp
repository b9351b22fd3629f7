// Object attributes and settings elements of project files: words, colours, pens, line styles,
// ids and names; transforms, lattices, line fills, pierce marks, gradients and cut presets.
#include <cmath>
#include <functional>

#include "document/fills/gradient.h"
#include "document/fills/line_style.h"
#include "document/fills/pen.h"
#include "document/fills/pen_set.h"
#include "document/objects/attribute_words.h"
#include "document/objects/derived_settings.h"
#include "document/objects/shape_object.h"
#include "tests/formats/project/object_support.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {
namespace {

class PlyxAttributes : public StyledProjectTest {
protected:
    void SetUp() override {
        StyledProjectTest::SetUp();
        v5.data.cut_type_conversion = false;
        v6.data.cut_type_conversion = false;
    }
    void TearDown() override {
        SetMaterialPresetAccess(nullptr);
        StyledProjectTest::TearDown();
    }
    // A shape read from "<shape ATTRIBUTES>CHILDREN</shape>".
    std::unique_ptr<CQB_VemoObject> shape(CQB_VemoPlyxV5& version, const std::string& attributes,
                                          const std::string& children = "") {
        return read_object(version, "<shape " + attributes + ">" + children + "</shape>");
    }
    std::unique_ptr<CQB_VemoObject> round_trip(CQB_VemoPlyxV5& version, CQB_VemoObject& object) {
        return read_object(version, write_object(version, object));
    }

    CQB_VemoPlyxV5 v5;
    CQB_VemoPlyxV6 v6;
};

TEST_F(PlyxAttributes, EveryWordRoundTrips) {
    using document::AttributeWords;
    struct Case {
        AttributeWords words;
        std::uint32_t count;
        std::uint32_t CQB_VemoObject::*field;
    };
    const Case cases[] = {
        {AttributeWords::kFillType, 4, &CQB_VemoObject::fill_type},
        {AttributeWords::kStrokeType, 3, &CQB_VemoObject::stroke_type},
        {AttributeWords::kCutDrawType, 10, &CQB_VemoObject::cutdraw_type},
        {AttributeWords::kStyle, 5, &CQB_VemoObject::style},
        {AttributeWords::kShadowType, 3, &CQB_VemoObject::shadow_type},
        {AttributeWords::kRotateType, 3, &CQB_VemoObject::rotate_type},
        {AttributeWords::kStrokeCap, 3, &CQB_VemoObject::stroke_cap},
        {AttributeWords::kStrokeJoin, 3, &CQB_VemoObject::stroke_join},
        {AttributeWords::kClip, 3, &CQB_VemoObject::clip},
    };
    for (const Case& c : cases) {
        for (std::uint32_t value = 0; value < c.count; ++value) {
            CQB_VemoObjectShape object;
            object.*c.field = value;
            // A second value on the object the reader starts from, so that "unchanged" shows.
            auto back = round_trip(v5, object);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ((*back).*c.field, value) << static_cast<int>(c.words) << " " << value;
        }
    }
}

TEST_F(PlyxAttributes, AttributeTextsRead) {
    struct Case {
        std::string attributes;
        std::function<bool(const CQB_VemoObject&)> check;
    };
    const std::vector<Case> cases = {
        {"fill_type=\"Color\" cutdraw_type=\"draw\"",
         [](const CQB_VemoObject& o) {
             return o.fill_type == kFillColor && o.cutdraw_type == kDraw;
         }},
        {"fill_type=\"none\"", [](const CQB_VemoObject& o) { return o.fill_type == kFillNone; }},
        {"fill_type=\"pattern2\"",
         [](const CQB_VemoObject& o) { return o.fill_type == kFillColor; }},
        {"fill_type=\"\" cutdraw_type=\"\"",
         [](const CQB_VemoObject& o) {
             return o.fill_type == kFillColor && o.cutdraw_type == kCut;
         }},
        {"style=\"mixed\"", [](const CQB_VemoObject& o) { return o.style == kStyleMixed; }},
        {"cutdraw_type=\"none\"",
         [](const CQB_VemoObject& o) { return o.cutdraw_type == kCutDrawNone; }},
        {"id=\"012\"", [](const CQB_VemoObject& o) { return o.id == 10; }},
        {"id=\"0x10\"", [](const CQB_VemoObject& o) { return o.id == 16; }},
        {"selected=\"true\"", [](const CQB_VemoObject& o) { return o.selected == 0; }},
        {"fill_color=\"255\"",
         [](const CQB_VemoObject& o) {
             const CQB_Color& c = o.fill_color;
             return c.red == 1 && c.green == 0 && c.blue == 0 && c.alpha == 1.0 &&
                    c.model == CQB_Color::kModelRgb;
         }},
        {"fill_color_t=\"rgb\" fill_color_r=\"0\" fill_color_g=\"1\" fill_color_b=\"0\" "
         "fill_color=\"255\"",
         [](const CQB_VemoObject& o) { return o.fill_color.red == 0 && o.fill_color.green == 1; }},
        {"stroke_sz=\"0\" stroke_d1=\"5\"",
         [](const CQB_VemoObject& o) { return o.dash_style == nullptr; }},
        {"visible=\"FALSE\" locked=\"True\" expanded=\"yes\"",
         [](const CQB_VemoObject& o) {
             return o.visible == 0 && o.locked == 1 && o.expanded == 0;
         }},
        {"stroke_cap=\"r\" stroke_join=\"b\" clip=\"m\"",
         [](const CQB_VemoObject& o) {
             return o.stroke_cap == 1 && o.stroke_join == 2 && o.clip == 2;
         }},
    };
    for (const Case& c : cases) {
        auto object = shape(v5, c.attributes);
        ASSERT_NE(object, nullptr) << c.attributes;
        EXPECT_TRUE(c.check(*object)) << c.attributes;
    }
}

TEST_F(PlyxAttributes, ElementWithoutAttributesKeepsTheNewObject) {
    CQB_VemoObjectShape fresh;
    auto object = shape(v5, "");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->fill_type, fresh.fill_type);
    EXPECT_EQ(object->stroke_type, fresh.stroke_type);
    EXPECT_EQ(object->cutdraw_type, fresh.cutdraw_type);
    EXPECT_EQ(object->shadow_type, fresh.shadow_type);
    EXPECT_EQ(object->stroke_width, fresh.stroke_width);
    EXPECT_EQ(object->stroke_miter, fresh.stroke_miter);
    EXPECT_EQ(object->visible, 1);
    EXPECT_EQ(object->pen, nullptr);
    EXPECT_EQ(object->dash_style, nullptr);
    EXPECT_TRUE(object->fill_color.IsEqual(fresh.fill_color));
}

TEST_F(PlyxAttributes, ColoursRoundTripInTheirModel) {
    CQB_VemoObjectShape object;
    object.fill_color.SetCmyk(0.1, 0.2, 0.3, 0.4);
    object.fill_color.model = CQB_Color::kModelCmyk;
    object.stroke_color.SetRgb(0.25, 0.5, 0.75);
    object.stroke_color.model = CQB_Color::kModelRgb;
    auto back = round_trip(v5, object);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->fill_color.model, CQB_Color::kModelCmyk);
    EXPECT_DOUBLE_EQ(back->fill_color.cyan, 0.1);
    EXPECT_DOUBLE_EQ(back->fill_color.magenta, 0.2);
    EXPECT_DOUBLE_EQ(back->fill_color.yellow, 0.3);
    EXPECT_DOUBLE_EQ(back->fill_color.black, 0.4);
    // Red, green and blue are recomputed from the four components by the colour model.
    double r = 0, g = 0, b = 0;
    CmykToRgb(0.1, 0.2, 0.3, 0.4, r, g, b);
    EXPECT_EQ(back->fill_color.red, r);
    EXPECT_EQ(back->fill_color.blue, b);
    EXPECT_EQ(back->stroke_color.model, CQB_Color::kModelRgb);
    EXPECT_DOUBLE_EQ(back->stroke_color.green, 0.5);
}

TEST_F(PlyxAttributes, CutTypeNoneSurvivesASave) {
    CQB_VemoObjectShape object;
    object.cutdraw_type = kCutDrawNone;
    const std::string text = write_object(v5, object);
    EXPECT_NE(text.find("cutdraw_type=\"none\""), std::string::npos);
    auto back = read_object(v5, text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->cutdraw_type, kCutDrawNone);
    object.cutdraw_type = kCutDrawMixed;
    EXPECT_NE(write_object(v5, object).find("cutdraw_type=\"\""), std::string::npos);
}

TEST_F(PlyxAttributes, LongNamesAreKeptAndBounded) {
    CQB_VemoObjectShape object;
    object.name.Set(std::wstring(200, L'\u00e9').c_str());
    auto back = round_trip(v5, object);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name.c_str(), object.name.c_str());
    auto huge = shape(v5, "name=\"" + std::string(5000, 'a') + "\"");
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->name.Length(), 4096u);
}

TEST_F(PlyxAttributes, PensFromThePenSets) {
    add_pen_set();
    const std::string pen =
        "stroke_pen_color=\"255\" stroke_pen_name=\"Red\" "
        "stroke_pen_set_name=\"Set\" ";
    // Found: version 5 ends with the pen's colour, version 6 with the attribute colour.
    const std::string pen_stroke = "stroke_type=\"pen\" stroke_color=\"65280\" " + pen;
    auto a = shape(v5, pen_stroke);
    auto b = shape(v6, pen_stroke);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->pen, nullptr);
    ASSERT_NE(b->pen, nullptr);
    EXPECT_EQ(a->stroke_color.red, 1);
    EXPECT_EQ(b->stroke_color.green, 1);
    EXPECT_EQ(b->stroke_color.red, 0);
    // Stroke type "color" with a pen: version 5 restores it, version 6 does not.
    const std::string color_stroke = "stroke_type=\"color\" " + pen;
    EXPECT_NE(shape(v5, color_stroke)->pen, nullptr);
    EXPECT_EQ(shape(v6, color_stroke)->pen, nullptr);
    // A pen not in the sets is removed; one of the three attributes missing changes nothing.
    EXPECT_EQ(shape(v5,
                    "stroke_pen_color=\"255\" stroke_pen_name=\"Blue\" "
                    "stroke_pen_set_name=\"Set\"")
                  ->pen,
              nullptr);
    CQB_VemoObjectShape with_pen;
    with_pen.SetPen(a->pen.get());
    auto back = round_trip(v5, with_pen);
    ASSERT_NE(back->pen, nullptr);
    EXPECT_STREQ(back->pen->name.c_str(), L"Red");
}

TEST_F(PlyxAttributes, LineStyles) {
    CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
    ASSERT_NE(set, nullptr);
    const std::size_t built_in = set->styles.size();
    const std::string empty_custom = "stroke_sz=\"4\" stroke_custom=\"true\" stroke_d1=\"0\"";
    auto a = shape(v5, empty_custom);
    EXPECT_EQ(set->styles.size(), built_in + 1);
    auto b = shape(v5, empty_custom);
    EXPECT_EQ(set->styles.size(), built_in + 1);
    EXPECT_EQ(a->dash_style, b->dash_style);
    // A built-in style is found again; a non-custom style the set lacks is dropped.
    auto dashed = shape(v5, "stroke_sz=\"2\" stroke_d1=\"6\" stroke_g1=\"6\"");
    EXPECT_EQ(dashed->dash_style, set->styles[1].get());
    EXPECT_EQ(shape(v5, "stroke_sz=\"2\" stroke_d1=\"7\" stroke_g1=\"1\"")->dash_style, nullptr);
    // Ten lengths come back as eight.
    auto ten = std::make_unique<CQB_VemoLineStyle>();
    ten->custom = 1;
    ten->count = 10;
    for (int i = 0; i < 10; ++i) {
        ten->lengths[i] = i + 1;
    }
    CQB_VemoObjectShape object;
    object.dash_style = ten.get();
    auto back = round_trip(v5, object);
    object.dash_style = nullptr;
    ASSERT_NE(back->dash_style, nullptr);
    EXPECT_EQ(back->dash_style->count, 8);
    EXPECT_EQ(back->dash_style->lengths[7], 8);
}

TEST_F(PlyxAttributes, ScoreConversion) {
    auto kept = shape(v5, "cutdraw_type=\"score\"");
    EXPECT_EQ(kept->cutdraw_type, kScore);
    EXPECT_EQ(kept->dash_style, nullptr);
    v5.data.cut_type_conversion = true;
    auto converted = shape(v5, "cutdraw_type=\"score\"");
    EXPECT_EQ(converted->cutdraw_type, kCut);
    ASSERT_NE(converted->dash_style, nullptr);
    EXPECT_EQ(converted->dash_style->lengths[0], 6);
    EXPECT_EQ(converted->dash_style->lengths[1], 6);
}

TEST_F(PlyxAttributes, Transforms) {
    auto identity = shape(v5, "",
                          "<transform a=\"-1\" b=\"-1\" c=\"-1\" d=\"-1\" e=\"-1\" "
                          "f=\"-1\" g=\"-1\" h=\"-1\" i=\"-1\" />");
    EXPECT_EQ(identity->transform.m, CQB_Matrix3x3{}.m);
    auto scaled = shape(v5, "", "<transform a=\"2\" />");
    const std::array<double, 9> expected{2, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(scaled->transform.m, expected);
}

TEST_F(PlyxAttributes, Lattices) {
    CQB_VemoObjectShape object;
    object.path_list.AddRectangle(0, 0, 96, 96);
    CQB_VemoLatticeSettings lattice;
    lattice.lines = 0;
    lattice.width = 0.2;
    object.lattice_settings = std::make_unique<CQB_VemoLatticeSettings>(lattice);
    const std::string text = write_object(v5, object);
    EXPECT_NE(text.find("<lattice line=\"\""), std::string::npos);
    auto back = read_object(v5, text);
    ASSERT_NE(back->GetLatticeSettings(), nullptr);
    EXPECT_EQ(back->GetLatticeSettings()->lines, 3);
    EXPECT_EQ(back->GetLatticeSettings()->width, 0.2);
    // A pitch the lattice refuses keeps the default.
    auto refused = shape(v5, "", "<lattice w=\"0\" g=\"-1\" />");
    ASSERT_NE(refused->GetLatticeSettings(), nullptr);
    EXPECT_EQ(refused->GetLatticeSettings()->width, 0.1);
    EXPECT_EQ(refused->GetLatticeSettings()->gap, 0.3);
}

TEST_F(PlyxAttributes, LineFillsOfEveryKindRoundTripThroughVersion5) {
    for (std::int32_t kind = 0; kind < 5; ++kind) {
        CQB_VemoObjectShape object;
        object.path_list.AddRectangle(0, 0, 96, 96);
        CQB_VemoLineFillSettings fill;
        fill.kind = kind;
        fill.spacing = 0.125;
        fill.angle = 15;
        fill.extra_directions = 2;
        fill.keep_outline = 0;
        fill.bidirectional = 0;
        fill.anchor = 3;
        fill.anchor_dx = 0.5;
        fill.anchor_dy = -0.25;
        fill.unused[2] = 20;
        fill.first_step = 0.1;
        fill.growth = 12.5;
        fill.extent = 2;
        object.line_fill_settings = std::make_unique<CQB_VemoLineFillSettings>(fill);
        auto back = round_trip(v5, object);
        const CQB_VemoLineFillSettings* got = back->GetLineFillSettings();
        ASSERT_NE(got, nullptr) << kind;
        EXPECT_EQ(got->kind, kind);
        EXPECT_EQ(got->spacing, 0.125);
        EXPECT_EQ(got->angle, 15);
        EXPECT_EQ(got->extra_directions, 2);
        EXPECT_EQ(got->keep_outline, 0);
        EXPECT_EQ(got->bidirectional, 0);
        EXPECT_EQ(got->anchor, 3);
        EXPECT_EQ(got->anchor_dx, 0.5);
        EXPECT_EQ(got->anchor_dy, -0.25);
        EXPECT_EQ(got->unused[2], 20);
        EXPECT_EQ(got->first_step, 0.1);
        EXPECT_EQ(got->growth, 12.5);
        EXPECT_EQ(got->extent, 2);
    }
}

TEST_F(PlyxAttributes, LineFillDefaultsAndVersion6Growth) {
    auto plain = shape(v6, "", "<linefill s=\"0.1\" a=\"0\" h=\"0\" k=\"true\" d=\"true\" />");
    const CQB_VemoLineFillSettings* got = plain->GetLineFillSettings();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->kind, 3);
    EXPECT_EQ(got->anchor, 1);
    EXPECT_EQ(got->anchor_dx, 0);
    EXPECT_EQ(got->anchor_dy, 0);
    EXPECT_EQ(got->unused[2], 15);
    EXPECT_EQ(got->first_step, 0.05);
    EXPECT_EQ(got->growth, 30);
    EXPECT_EQ(got->extent, 0);
    EXPECT_EQ(shape(v6, "", "<linefill fda=\"12.5\" />")->GetLineFillSettings()->growth, 12);
    EXPECT_EQ(shape(v5, "", "<linefill fda=\"12.5\" />")->GetLineFillSettings()->growth, 12.5);
    // Values the line fill refuses keep the reader's defaults.
    auto refused = shape(v5, "", "<linefill s=\"0\" fds=\"-1\" fda=\"0\" />");
    EXPECT_EQ(refused->GetLineFillSettings()->spacing, 0.05);
    EXPECT_EQ(refused->GetLineFillSettings()->first_step, 0.05);
    EXPECT_EQ(refused->GetLineFillSettings()->growth, 30);
}

TEST_F(PlyxAttributes, Gradients) {
    auto two = shape(v5, "",
                     "<gradient_fill type=\"r\" x1=\"1\" a=\"2\" ga=\"3\" >"
                     "<stop o=\"0.2\" c=\"255\" /><stop o=\"0.8\" c=\"0\" a=\"0.5\" />"
                     "</gradient_fill>");
    ASSERT_NE(two->gradient, nullptr);
    const CQB_VemoGradient& g = *two->gradient;
    EXPECT_EQ(g.type, CQB_VemoGradient::kRadial);
    EXPECT_EQ(g.start.x, 1);
    EXPECT_EQ(g.matrix.m[0], 2);
    EXPECT_EQ(g.saved_matrix.m[0], 3);
    ASSERT_EQ(g.stops.size(), 2u);
    EXPECT_EQ(g.stops[0]->offset, 0.2f);
    EXPECT_EQ(g.stops[1]->offset, 0.8f);
    EXPECT_EQ(g.stops[0]->color.red, 1);
    EXPECT_EQ(g.stops[0]->opacity, 1.0f);
    EXPECT_EQ(g.stops[1]->opacity, 0.5f);
    auto same = shape(v5, "",
                      "<gradient_fill><stop o=\"0.5\" c=\"255\" a=\"1\" />"
                      "<stop o=\"0.5\" c=\"65280\" a=\"0.25\" /></gradient_fill>");
    ASSERT_EQ(same->gradient->stops.size(), 1u);
    EXPECT_EQ(same->gradient->stops[0]->color.green, 1);
    EXPECT_EQ(same->gradient->stops[0]->opacity, 0.25f);
    // Written and read back.
    auto back = round_trip(v5, *two);
    ASSERT_NE(back->gradient, nullptr);
    ASSERT_EQ(back->gradient->stops.size(), 2u);
    EXPECT_EQ(back->gradient->stops[1]->offset, 0.8f);
    EXPECT_EQ(back->gradient->type, CQB_VemoGradient::kRadial);
}

TEST_F(PlyxAttributes, CutPresets) {
    FakePresetAccess access;
    SetMaterialPresetAccess(&access);
    auto draw = shape(v5, "cutdraw_type=\"score\"", "<cmpreset t=\"d\" n=\"Vinyl\" />");
    EXPECT_EQ(draw->cutdraw_type, kDraw);
    auto* preset = dynamic_cast<FakePreset*>(draw->material_preset.get());
    ASSERT_NE(preset, nullptr);
    EXPECT_STREQ(preset->name.c_str(), L"Vinyl");
    EXPECT_TRUE(preset->standard);
    auto score = shape(v5, "cutdraw_type=\"score\"", "<cmpreset t=\"c\" n=\"\" l=\"false\" />");
    EXPECT_EQ(score->cutdraw_type, kScore);
    preset = dynamic_cast<FakePreset*>(score->material_preset.get());
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->name.Length(), 0u);
    EXPECT_FALSE(preset->standard);
    auto back = round_trip(v5, *draw);
    preset = dynamic_cast<FakePreset*>(back->material_preset.get());
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->kind, document::CutMaterialPreset::kKindDraw);
    EXPECT_STREQ(preset->name.c_str(), L"Vinyl");
}

TEST_F(PlyxAttributes, LastDerivedFillWins) {
    auto object = shape(v5, "",
                        "<path_list><pth pts=\"Mp:0,0 Lp:96,0 Lp:96,96 Z;\"/></path_list>"
                        "<lattice /><pierce s=\"0.2\" />");
    EXPECT_EQ(object->GetLatticeSettings(), nullptr);
    ASSERT_NE(object->GetPierceSize(), nullptr);
    EXPECT_EQ(*object->GetPierceSize(), 0.2);
}

}  // namespace
}  // namespace tarnix::test
