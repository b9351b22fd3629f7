// Appearance and cut attributes: setter rules, mixed values, counting changes, presets and pens.
#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "document/fills/gradient.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/cut_records.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/undo/undo_links.h"
#include "tests/document/document_helpers.h"

namespace {

using document_test::rgb;

using tarnix::document::ChangeScope;
using tarnix::document::CutMaterialPreset;

class ObjectAttributesTest : public ::testing::Test {
protected:
    void SetUp() override { g_change_counter = 0; }
    void TearDown() override { tarnix::document::set_closest_pen_finder(nullptr); }
};

// A preset as the cutting layer would give it: kind, name and one value; it records its copies.
class RecordingPreset : public CutMaterialPreset {
public:
    RecordingPreset(std::int32_t kind, const wchar_t* name, int speed = 0)
        : kind_(kind), name_(name), speed(speed) {}

    bool IsSameAs(const CutMaterialPreset& other) const override {
        return other.GetKind() == kind_ && other.GetName().Equals(name_.c_str(), true);
    }
    void CopyFrom(const CutMaterialPreset& other) override {
        kind_ = other.GetKind();
        name_.Assign(other.GetName());
        speed = static_cast<const RecordingPreset&>(other).speed;
        ++copies;
    }
    std::unique_ptr<CutMaterialPreset> NewDefault() const override {
        return std::make_unique<RecordingPreset>(kKindCut, L"");
    }
    std::int32_t GetKind() const override { return kind_; }
    const CQB_WString& GetName() const override { return name_; }
    void ClearName() override { name_.Set(L""); }

    std::int32_t kind_;
    CQB_WString name_;
    int speed;
    int copies = 0;
};

class RecordingToolData : public tarnix::document::CutToolData {
public:
    explicit RecordingToolData(int* deleted) : deleted_(deleted) {}
    ~RecordingToolData() override { ++*deleted_; }
    std::unique_ptr<CutToolData> Clone() const override {
        return std::make_unique<RecordingToolData>(deleted_);
    }
    int* deleted_;
};

// root > layer > object: the object sits at depth 2.
struct Placed {
    CQB_VemoObjectRoot root;
    CQB_VemoObject* layer;
    CQB_VemoObject* object;
    Placed() {
        auto l = std::make_unique<CQB_VemoObject>();
        l->kind = kKindLayer;
        layer = l.get();
        root.AdoptChild(std::move(l));
        auto o = std::make_unique<CQB_VemoObject>();
        object = o.get();
        layer->AdoptChild(std::move(o));
        g_change_counter = 0;
    }
};

TEST_F(ObjectAttributesTest, SettersIgnoreTheMixedValue) {
    struct Case {
        const char* what;
        std::function<void(CQB_VemoObject&)> set;
        std::function<std::uint32_t(const CQB_VemoObject&)> read;
        std::uint32_t unchanged;
    };
    const Case cases[] = {
        {"fill type", [](CQB_VemoObject& o) { o.SetFillType(4); },
         [](const CQB_VemoObject& o) { return o.fill_type; }, 1},
        {"stroke type", [](CQB_VemoObject& o) { o.SetStrokeType(3); },
         [](const CQB_VemoObject& o) { return o.stroke_type; }, 1},
        {"cut/draw type", [](CQB_VemoObject& o) { o.SetCutDrawType(10); },
         [](const CQB_VemoObject& o) { return o.cutdraw_type; }, 0},
        {"style", [](CQB_VemoObject& o) { o.SetStyle(4, true); },
         [](const CQB_VemoObject& o) { return o.style; }, 0},
        {"shadow type", [](CQB_VemoObject& o) { o.SetShadowType(3, true); },
         [](const CQB_VemoObject& o) { return o.shadow_type; }, 1},
        {"rotate type", [](CQB_VemoObject& o) { o.SetRotateType(2); },
         [](const CQB_VemoObject& o) { return o.rotate_type; }, 0},
    };
    for (const Case& c : cases) {
        Placed placed;
        placed.object->thumbnail_stale = 0;
        c.set(*placed.object);
        EXPECT_EQ(c.read(*placed.object), c.unchanged) << c.what;
        EXPECT_EQ(g_change_counter, 0u) << c.what;
        EXPECT_EQ(placed.object->thumbnail_stale, 0) << c.what;
    }
}

TEST_F(ObjectAttributesTest, AlphaSetters) {
    struct Case {
        double alpha;
        bool result;
        double stored;
        std::uint32_t counted;  // at depth 2: object, layer, root
    };
    const Case cases[] = {{-0.5, false, 0.0, 3}, {1.7, true, 1.7, 3},  {1.0, true, 1.0, 0},
                          {0.25, true, 0.25, 3}, {NAN, false, 0.0, 3}, {-NAN, false, 0.0, 3}};
    for (const Case& c : cases) {
        Placed fill;
        EXPECT_EQ(fill.object->SetFillAlpha(c.alpha), c.result) << c.alpha;
        EXPECT_DOUBLE_EQ(fill.object->fill_alpha, c.stored);
        EXPECT_EQ(g_change_counter, c.counted);
        Placed stroke;
        EXPECT_EQ(stroke.object->SetStrokeAlpha(c.alpha), c.result) << c.alpha;
        EXPECT_DOUBLE_EQ(stroke.object->stroke_alpha, c.stored);
        EXPECT_EQ(g_change_counter, c.counted);
    }
}

TEST_F(ObjectAttributesTest, StrokeWidthAndMiter) {
    struct Case {
        double width;
        bool result;
        double stored;
        std::uint32_t counted;
    };
    const Case cases[] = {
        {0, false, 1.0, 0}, {-2, false, 1.0, 0}, {1.0, true, 1.0, 0}, {2.5, true, 2.5, 3}};
    for (const Case& c : cases) {
        Placed placed;
        EXPECT_EQ(placed.object->SetStrokeWidth(c.width), c.result) << c.width;
        EXPECT_DOUBLE_EQ(placed.object->stroke_width, c.stored);
        EXPECT_EQ(g_change_counter, c.counted);
    }
    CQB_VemoObject object;
    EXPECT_FALSE(object.SetStrokeMiter(-1));
    EXPECT_DOUBLE_EQ(object.stroke_miter, 10.0);
    EXPECT_TRUE(object.SetStrokeMiter(0));
    EXPECT_DOUBLE_EQ(object.stroke_miter, 0.0);
}

TEST_F(ObjectAttributesTest, MultiplyStrokeWidthReachesTheChildren) {
    struct Case {
        double factor;
        double parent_width;
        double child_width;
    };
    const Case cases[] = {{-1, 2.0, 3.0}, {0, 2.0, 3.0}, {2, 4.0, 6.0}, {1, 2.0, 3.0}};
    for (const Case& c : cases) {
        CQB_VemoObject group;
        group.kind = kKindGroup;
        group.stroke_width = 2.0;
        auto child = std::make_unique<CQB_VemoObject>();
        child->stroke_width = 3.0;
        CQB_VemoObject* raw = child.get();
        group.AdoptChild(std::move(child));
        group.MultiplyStrokeWidth(c.factor);
        EXPECT_DOUBLE_EQ(group.stroke_width, c.parent_width) << c.factor;
        EXPECT_DOUBLE_EQ(raw->stroke_width, c.child_width) << c.factor;
    }
}

TEST_F(ObjectAttributesTest, CutDrawTypeCountsOnceWhateverTheDepth) {
    Placed placed;
    placed.object->thumbnail_stale = 0;
    placed.object->SetCutDrawType(kScore);
    EXPECT_EQ(g_change_counter, 1u);
    EXPECT_EQ(placed.object->cutdraw_type, static_cast<std::uint32_t>(kScore));
    EXPECT_EQ(placed.object->thumbnail_stale, 0);
    placed.object->SetCutDrawType(kScore);
    EXPECT_EQ(g_change_counter, 1u);

    struct Case {
        std::uint32_t start;
        bool make_draw;
        std::uint32_t end;
    };
    const Case cases[] = {
        {kDraw, false, kCut}, {kScore, false, kScore}, {kCut, true, kDraw}, {kDraw, true, kDraw}};
    for (const Case& c : cases) {
        CQB_VemoObject object;
        object.cutdraw_type = c.start;
        c.make_draw ? object.MakeDraw() : object.MakeCut();
        EXPECT_EQ(object.cutdraw_type, c.end);
    }
}

TEST_F(ObjectAttributesTest, DerivedObjectsFollowTheCutDrawType) {
    CQB_VemoObject object;
    object.rhinestone_object = std::make_unique<CQB_VemoObject>();
    object.line_fill_object = std::make_unique<CQB_VemoObject>();
    object.rhinestone_object->cutdraw_type = kScore;
    // Passed on even when the object's own type does not change.
    object.SetCutDrawType(kCut);
    EXPECT_EQ(object.rhinestone_object->cutdraw_type, static_cast<std::uint32_t>(kCut));
    object.SetCutDrawType(kDraw);
    EXPECT_EQ(object.line_fill_object->cutdraw_type, static_cast<std::uint32_t>(kDraw));
}

TEST_F(ObjectAttributesTest, DroppingAGradientOrPatternIsAnUndoableChange) {
    struct Case {
        const char* what;
        std::uint32_t fill_type;
        bool gradient;
        bool pattern;
        std::function<void(CQB_VemoObject&)> edit;
        bool changed;
    };
    const Case cases[] = {
        {"fill none over none with a gradient", kFillNone, true, false,
         [](CQB_VemoObject& o) { o.SetFillType(kFillNone); }, true},
        {"fill none over none with a pattern", kFillNone, false, true,
         [](CQB_VemoObject& o) { o.SetFillType(kFillNone); }, true},
        {"fill none over none, nothing held", kFillNone, false, false,
         [](CQB_VemoObject& o) { o.SetFillType(kFillNone); }, false},
        {"null gradient over a gradient", kFillGradient, true, false,
         [](CQB_VemoObject& o) { o.SetGradient(nullptr, nullptr); }, true},
        {"null gradient without one", kFillColor, false, false,
         [](CQB_VemoObject& o) { o.SetGradient(nullptr, nullptr); }, false},
    };
    for (const Case& c : cases) {
        Placed placed;
        CQB_VemoObject& object = *placed.object;
        object.fill_type = c.fill_type;
        if (c.gradient) {
            object.gradient = std::make_unique<CQB_VemoGradient>();
        }
        if (c.pattern) {
            object.pattern_object = std::make_unique<CQB_VemoObjectPattern>();
        }
        ChangeScope edit;
        c.edit(object);
        EXPECT_EQ(edit.Changed(), c.changed) << c.what;
        EXPECT_EQ(object.gradient, nullptr) << c.what;
        EXPECT_EQ(object.pattern_object, nullptr) << c.what;
    }
    // A real type change counts once for the object and each ancestor, not twice.
    Placed placed;
    placed.object->gradient = std::make_unique<CQB_VemoGradient>();
    placed.object->SetFillType(kFillNone);
    EXPECT_EQ(g_change_counter, 3u);
}

TEST_F(ObjectAttributesTest, SetGradientCopiesAndPlacesOverABox) {
    CQB_VemoObject object;
    EXPECT_FALSE(object.SetGradient(nullptr, nullptr));
    CQB_VemoGradient source;
    source.type = 1;
    source.name.Set(L"sunset");
    const double box[] = {0, 0, 9, 9};
    EXPECT_TRUE(object.SetGradient(&source, box));
    ASSERT_NE(object.gradient, nullptr);
    EXPECT_NE(object.gradient.get(), &source);
    EXPECT_TRUE(object.gradient->name.Equals(L"sunset", true));
    EXPECT_EQ(object.gradient->stops.size(), 2u);
    // Radial: centre (4, 4), edge point (9, 4).
    EXPECT_DOUBLE_EQ(object.gradient->start.x, 4);
    EXPECT_DOUBLE_EQ(object.gradient->start.y, 4);
    EXPECT_DOUBLE_EQ(object.gradient->end_radius.x, 9);
    EXPECT_DOUBLE_EQ(object.gradient->end_radius.y, 4);

    source.type = 0;
    object.SetGradient(&source, box);
    EXPECT_DOUBLE_EQ(object.gradient->start.x, 0);
    EXPECT_DOUBLE_EQ(object.gradient->start.y, 4);
    EXPECT_DOUBLE_EQ(object.gradient->end.x, 9);
    EXPECT_DOUBLE_EQ(object.gradient->end.y, 4);

    object.SetGradientAxis(1, 0, 2, 0);
    EXPECT_DOUBLE_EQ(object.gradient->start_drawn.x, 96);
    EXPECT_DOUBLE_EQ(object.gradient->end_drawn.x, 192);
}

TEST_F(ObjectAttributesTest, ColoursChangeOnlyWhenDifferent) {
    Placed placed;
    CQB_VemoObject& object = *placed.object;
    object.SetFillColor(object.fill_color);
    EXPECT_EQ(g_change_counter, 0u);
    object.SetFillColor(rgb(1, 0, 0));
    EXPECT_EQ(g_change_counter, 3u);
    CQB_Color cmyk = object.fill_color;
    cmyk.model = CQB_Color::kModelCmyk;  // same components, another model
    object.SetFillColor(cmyk);
    EXPECT_EQ(g_change_counter, 6u);
    object.SetStrokeColor(rgb(0, 0, 1));
    EXPECT_EQ(object.stroke_color.blue, 1.0);
}

TEST_F(ObjectAttributesTest, SwapFillAndStroke) {
    const CQB_Color black = rgb(0, 0, 0);
    const CQB_Color red = rgb(1, 0, 0);
    const CQB_Color blue = rgb(0, 0, 1);
    struct Case {
        std::uint32_t fill_type;
        CQB_Color fill;
        std::uint32_t stroke_type;
        CQB_Color stroke;
        std::uint32_t new_fill_type;
        double new_fill_red;
        std::uint32_t new_stroke_type;
        double new_stroke_red;
    };
    const Case cases[] = {
        {kFillNone, red, kStrokeColor, black, kFillColor, 0.0, kStrokeNone, 0.0},
        {kFillColor, red, kStrokeNone, blue, kFillNone, 1.0, kStrokeColor, 1.0},
        {kFillGradient, red, kStrokeColor, blue, kFillColor, 0.0, kStrokeColor, 1.0},
    };
    for (const Case& c : cases) {
        CQB_VemoObject object;
        object.fill_type = c.fill_type;
        object.fill_color = c.fill;
        object.stroke_type = c.stroke_type;
        object.stroke_color = c.stroke;
        object.SwapFillAndStroke();
        EXPECT_EQ(object.fill_type, c.new_fill_type);
        EXPECT_EQ(object.fill_color.red, c.new_fill_red);
        EXPECT_EQ(object.stroke_type, c.new_stroke_type);
        EXPECT_EQ(object.stroke_color.red, c.new_stroke_red);
    }
    // The first case's fill takes the old black stroke.
    CQB_VemoObject object;
    object.fill_type = kFillNone;
    object.stroke_type = kStrokeColor;
    object.stroke_color = black;
    object.SwapFillAndStroke();
    EXPECT_TRUE(object.fill_color.IsEqual(black));
}

TEST_F(ObjectAttributesTest, PenStrokeTakesTheClosestPenOnce) {
    CQB_VemoPen green_pen;
    green_pen.color = rgb(0, 1, 0);
    green_pen.name.Set(L"Green");
    int asked = 0;
    tarnix::document::set_closest_pen_finder([&](const CQB_Color&) {
        ++asked;
        return &green_pen;
    });
    CQB_VemoObject object;
    object.SetStrokeType(kStrokePen);
    EXPECT_EQ(asked, 1);
    ASSERT_NE(object.pen, nullptr);
    EXPECT_EQ(object.pen->pen_id, green_pen.pen_id);
    EXPECT_EQ(object.stroke_color.green, 1.0);
    object.SetStrokeType(kStrokePen);
    EXPECT_EQ(asked, 1);

    CQB_Color seen;
    object.pen->color = rgb(1, 1, 0);
    object.GetStrokeColor(&seen);
    EXPECT_EQ(seen.red, 1.0);
    object.stroke_type = kStrokeColor;
    object.GetStrokeColor(&seen);
    EXPECT_EQ(seen.red, 0.0);

    g_change_counter = 0;
    object.SetPen(&green_pen);  // same pen id: no change counted
    EXPECT_EQ(g_change_counter, 0u);
    object.SetPen(nullptr);
    EXPECT_EQ(object.pen, nullptr);
    EXPECT_EQ(g_change_counter, 1u);
}

TEST_F(ObjectAttributesTest, MaterialPresets) {
    RecordingPreset vinyl_draw(CutMaterialPreset::kKindDraw, L"Vinyl", 12);
    Placed placed;
    CQB_VemoObject& object = *placed.object;
    ASSERT_TRUE(object.SetMaterialPreset(&vinyl_draw));
    EXPECT_EQ(object.cutdraw_type, static_cast<std::uint32_t>(kDraw));
    ASSERT_NE(object.GetMaterialPreset(), nullptr);
    EXPECT_TRUE(object.GetMaterialPreset()->IsSameAs(vinyl_draw));
    EXPECT_GT(g_change_counter, 0u);

    g_change_counter = 0;
    object.thumbnail_stale = 0;
    object.SetMaterialPreset(&vinyl_draw);
    EXPECT_EQ(g_change_counter, 0u);
    EXPECT_EQ(object.thumbnail_stale, 0);

    RecordingPreset card_cut(CutMaterialPreset::kKindCut, L"Card");
    object.SetMaterialPreset(&card_cut);
    EXPECT_EQ(object.cutdraw_type, static_cast<std::uint32_t>(kCut));

    RecordingPreset out(CutMaterialPreset::kKindDraw, L"x");
    EXPECT_EQ(object.CopyMaterialPresetTo(out), 0);
    EXPECT_TRUE(out.GetName().Equals(L"Card", true));

    g_change_counter = 0;
    EXPECT_TRUE(object.SetMaterialPreset(nullptr));
    EXPECT_EQ(object.GetMaterialPreset(), nullptr);
    EXPECT_EQ(g_change_counter, 3u);
    EXPECT_EQ(object.CopyMaterialPresetTo(out), 1);
    EXPECT_TRUE(out.GetName().IsEmpty());
}

TEST_F(ObjectAttributesTest, UpdateMaterialPresetFollowsTheEditedPreset) {
    RecordingPreset vinyl(CutMaterialPreset::kKindCut, L"Vinyl", 10);
    RecordingPreset card(CutMaterialPreset::kKindCut, L"Card", 20);
    CQB_VemoObject group;
    group.kind = kKindGroup;
    auto a = std::make_unique<CQB_VemoObject>();
    auto b = std::make_unique<CQB_VemoObject>();
    a->SetMaterialPreset(&vinyl);
    b->SetMaterialPreset(&card);
    CQB_VemoObject* ra = a.get();
    CQB_VemoObject* rb = b.get();
    group.AdoptChild(std::move(a));
    group.AdoptChild(std::move(b));
    RecordingPreset edited(CutMaterialPreset::kKindCut, L"Vinyl", 99);
    const int context = 0;
    group.UpdateMaterialPreset(nullptr, &edited);
    EXPECT_EQ(static_cast<RecordingPreset*>(ra->GetMaterialPreset())->speed, 10);
    group.UpdateMaterialPreset(&context, &edited);
    EXPECT_EQ(static_cast<RecordingPreset*>(ra->GetMaterialPreset())->speed, 99);
    EXPECT_EQ(static_cast<RecordingPreset*>(rb->GetMaterialPreset())->speed, 20);
}

TEST_F(ObjectAttributesTest, ToolDataIsOwnedAndClearedThroughTheTree) {
    int deleted = 0;
    CQB_VemoObject group;
    group.kind = kKindGroup;
    auto child = std::make_unique<CQB_VemoObject>();
    child->SetToolData(std::make_unique<RecordingToolData>(&deleted));
    group.AdoptChild(std::move(child));
    group.SetToolData(std::make_unique<RecordingToolData>(&deleted));
    group.SetToolData(std::make_unique<RecordingToolData>(&deleted));
    EXPECT_EQ(deleted, 1);
    group.ClearToolData();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(group.GetToolData(), nullptr);
}

TEST_F(ObjectAttributesTest, LayerColourCountsPerObjectAndStopsAtLayers) {
    Placed placed;
    auto inner = std::make_unique<CQB_VemoObject>();
    CQB_VemoObject* inner_ptr = inner.get();
    placed.object->AdoptChild(std::move(inner));
    g_change_counter = 0;
    const CQB_Color red = rgb(1, 0, 0);
    placed.object->SetLayerColor(red);
    EXPECT_EQ(g_change_counter, 2u);  // the object and its child, no ancestors
    EXPECT_EQ(inner_ptr->layer_color.red, 1.0);
    g_change_counter = 0;
    placed.layer->SetLayerColor(rgb(0, 1, 0));
    EXPECT_EQ(g_change_counter, 1u);
    EXPECT_EQ(placed.object->layer_color.red, 1.0);
}

TEST_F(ObjectAttributesTest, PrintableStrokedAndFilledPredicates) {
    struct Case {
        const char* what;
        std::function<void(CQB_VemoObject&)> setup;
        bool printable;
        bool stroked;
        bool filled;
    };
    const Case cases[] = {
        {"plain", [](CQB_VemoObject&) {}, true, true, true},
        {"hidden", [](CQB_VemoObject& o) { o.visible = 0; }, false, false, false},
        {"guide of a text",
         [](CQB_VemoObject& o) { o.path_object = std::make_unique<CQB_VemoObject>(); }, false,
         false, false},
        {"printcut_cut", [](CQB_VemoObject& o) { o.cutdraw_type = kPrintCutCut; }, false, true,
         true},
        {"colorlayerkey_cut", [](CQB_VemoObject& o) { o.cutdraw_type = kColorLayerKeyCut; }, false,
         true, true},
        {"printcut_print", [](CQB_VemoObject& o) { o.cutdraw_type = kPrintCutPrint; }, true, true,
         true},
        {"no stroke, no fill",
         [](CQB_VemoObject& o) {
             o.stroke_type = kStrokeNone;
             o.fill_type = kFillNone;
         },
         true, false, false},
    };
    for (const Case& c : cases) {
        CQB_VemoObject object;
        c.setup(object);
        EXPECT_EQ(object.IsPrintable(), c.printable) << c.what;
        EXPECT_EQ(object.HasVisibleStroke(), c.stroked) << c.what;
        EXPECT_EQ(object.HasVisibleFill(), c.filled) << c.what;
        CQB_VemoObject::ObjectList printable;
        object.CollectPrintable(printable);
        EXPECT_EQ(printable.size(), c.printable ? 1u : 0u) << c.what;
    }
}

TEST_F(ObjectAttributesTest, VisibilityLockingAndPlainAttributes) {
    Placed placed;
    placed.layer->SetVisible(false);
    EXPECT_EQ(placed.object->visible, 0);
    g_change_counter = 0;
    // Showing an object inside a hidden layer is refused.
    placed.object->SetVisible(true);
    EXPECT_EQ(placed.object->visible, 0);
    placed.object->ToggleVisible();
    EXPECT_EQ(placed.object->visible, 0);
    EXPECT_EQ(g_change_counter, 0u);
    placed.layer->SetVisible(true);
    EXPECT_EQ(placed.object->visible, 1);
    EXPECT_EQ(g_change_counter, 2u);

    g_change_counter = 0;
    placed.object->SetTool(-3);
    EXPECT_EQ(placed.object->tool, 0u);
    EXPECT_EQ(g_change_counter, 0u);
    placed.object->SetTool(2);
    placed.object->SetWeld(true);
    placed.object->SetClipMode(1);
    placed.object->SetFillRule(1);
    placed.object->SetCompositeMode(3);
    EXPECT_EQ(g_change_counter, 5u);
    placed.object->SetWeld(true);
    EXPECT_EQ(g_change_counter, 5u);
}

TEST_F(ObjectAttributesTest, TargetSizes) {
    CQB_VemoObject object;
    object.bounds = {0, 0, 192, 48};
    EXPECT_FALSE(object.SetTargetWidth(0));
    EXPECT_FALSE(object.SetTargetHeight(-1));
    EXPECT_DOUBLE_EQ(object.target_width, 3.0);
    EXPECT_TRUE(object.SetWidthMode(1));
    EXPECT_DOUBLE_EQ(object.target_width, 2.0);
    EXPECT_TRUE(object.SetHeightMode(1));
    EXPECT_DOUBLE_EQ(object.target_height, 0.5);
    EXPECT_TRUE(object.SetWidthMode(0));
    EXPECT_DOUBLE_EQ(object.target_width, 2.0);
}

}  // namespace
