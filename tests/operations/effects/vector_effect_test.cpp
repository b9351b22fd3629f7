// The vector effect base: segment splitting, sub-path ends, sources, preview and apply.
#include "operations/effects/vector_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "document/objects/containers.h"
#include "document/page/selection_list.h"
#include "geometry/path/sub_path.h"
#include "operations/curve_fitter.h"
#include "tests/document/text_support.h"
#include "tests/operations/operation_fixtures.h"

namespace {

using namespace tarnix::operations;
using namespace tarnix::operations::testing;

// Records the points it is asked to map and moves every point by (dx, dy).
class RecordingMapper : public CQB_VemoTranslateCurve {
public:
    bool MapPoint(double x, double y, double* outX, double* outY) override {
        seen.push_back({x, y});
        *outX = x + dx;
        *outY = y + dy;
        return true;
    }
    std::vector<std::pair<double, double>> seen;
    double dx = 0, dy = 0;
};

// A mapping that fails everywhere by producing a value that is not a number or is infinite.
class BrokenMapper : public CQB_VemoTranslateCurve {
public:
    explicit BrokenMapper(double value) : value_(value) {}
    bool MapPoint(double x, double y, double* outX, double* outY) override {
        *outX = x < 5 ? x : value_;
        *outY = y;
        return true;
    }

private:
    double value_;
};

class ShiftEffect : public CQB_VemoFx {
public:
    bool Compute() override {
        ClearResults();
        TranslateAll(mapper);
        return true;
    }
    RecordingMapper mapper;
};

void vector_effect_add_line(CQB_VemoPathList& list, double length) {
    list.MoveTo(0, 0, 0);
    list.LineTo(length, 0);
    list.FinishOpenSubPath(0);
}

TEST(VectorEffectMapper, LinesReachMapPointInPiecesShorterThanTheTolerance) {
    struct Case {
        double length;
        size_t pieces;
        double piece;
    };
    const Case cases[] = {{10, 8, 1.25}, {2, 2, 1}, {1.5, 1, 1.5}, {4, 4, 1}};
    for (const Case& c : cases) {
        CQB_VemoPathList list;
        vector_effect_add_line(list, c.length);
        RecordingMapper mapper;
        auto out = mapper.TranslatePathList(&list, {0, 0, 1, 1});
        ASSERT_TRUE(out);
        ASSERT_EQ(mapper.seen.size(), c.pieces + 1) << c.length;
        for (size_t i = 1; i < mapper.seen.size(); ++i) {
            EXPECT_DOUBLE_EQ(mapper.seen[i].first - mapper.seen[i - 1].first, c.piece);
        }
        ASSERT_EQ(out->subPaths.size(), 1u);
        EXPECT_EQ(out->subPaths[0]->nodes.size(), c.pieces + 1);
    }
}

TEST(VectorEffectMapper, NullListAndCentreOfTheBox) {
    RecordingMapper mapper;
    EXPECT_EQ(mapper.TranslatePathList(nullptr, {0, 0, 1, 1}), nullptr);
    CQB_VemoPathList list;
    vector_effect_add_line(list, 1);
    mapper.TranslatePathList(&list, {1, 2, 3, 6});
    EXPECT_DOUBLE_EQ(mapper.centerX, 192);
    EXPECT_DOUBLE_EQ(mapper.centerY, 384);
}

TEST(VectorEffectMapper, ControlPointsOnlyGiveNothingAndLeaveTheBoundsAlone) {
    CQB_VemoPathList list;
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->AppendNode(tarnix::geometry::make_node(1, 1, kNodeControl));
    sub->AppendNode(tarnix::geometry::make_node(2, 2, kNodeControl));
    list.AddSubPath(std::move(sub));
    RecordingMapper mapper;
    auto out = mapper.TranslatePathList(&list, {0, 0, 1, 1});
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->subPaths.empty());
    EXPECT_TRUE(mapper.seen.empty());
    EXPECT_EQ(mapper.inputMinX, 99999999);
    EXPECT_EQ(mapper.inputMaxX, -99999999);
}

TEST(VectorEffectMapper, OpenStaysOpenAndClosedStaysClosed) {
    struct Case {
        bool closed;
    };
    for (Case c : {Case{false}, Case{true}}) {
        CQB_VemoPathList list;
        list.MoveTo(0, 0, 0);
        list.LineTo(10, 0);
        list.LineTo(10, 10);
        list.LineTo(0, 0);
        list.FinishOpenSubPath(c.closed ? CQB_VemoPathList::kFinishClose : 0);
        RecordingMapper mapper;
        mapper.dx = 3;
        auto out = mapper.TranslatePathList(&list, {0, 0, 1, 1});
        ASSERT_EQ(out->subPaths.size(), 1u);
        EXPECT_EQ(out->subPaths[0]->closed != 0, c.closed);
        EXPECT_DOUBLE_EQ(out->subPaths[0]->nodes.front()->x, 3);
        EXPECT_DOUBLE_EQ(mapper.inputMaxX, 10);
    }
}

TEST(VectorEffectMapper, CurvesAreSplitUntilTheMappedPiecesAreShort) {
    CQB_VemoPathList list;
    list.MoveTo(0, 0, 0);
    list.openSubPath->CurveTo(0, 30, 30, 30, 30, 0);
    list.FinishOpenSubPath(0);
    RecordingMapper mapper;
    auto out = mapper.TranslatePathList(&list, {0, 0, 1, 1});
    ASSERT_EQ(out->subPaths.size(), 1u);
    const auto& nodes = out->subPaths[0]->nodes;
    EXPECT_GT(nodes.size(), 4u);
    EXPECT_DOUBLE_EQ(nodes.back()->x, 30);
    for (size_t i = 3; i < nodes.size(); i += 3) {
        double d = std::fabs(nodes[i]->x - nodes[i - 3]->x) + std::fabs(nodes[i]->y - nodes[i - 3]->y);
        EXPECT_LT(d, 2.0);
    }
}

TEST(VectorEffectMapper, ResultsThatAreNotFiniteAreDroppedAndSplittingEnds) {
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (double value : values) {
        CQB_VemoPathList list;
        vector_effect_add_line(list, 20);
        list.MoveTo(0, 10, 0);
        list.openSubPath->CurveTo(0, 30, 30, 30, 30, 10);
        list.FinishOpenSubPath(0);
        BrokenMapper mapper(value);
        auto out = mapper.TranslatePathList(&list, {0, 0, 1, 1});
        ASSERT_TRUE(out);
        for (const auto& sub : out->subPaths) {
            for (const auto& node : sub->nodes) {
                EXPECT_TRUE(std::isfinite(node->x) && std::isfinite(node->y));
            }
        }
    }
}

TEST(VectorEffect, SourcesFollowTheSelectionAndFlattenOnRequest) {
    auto layer = new_layer();
    CQB_VemoObject* circle = layer->AdoptChild(circle_shape(0, 0, 50)) ? layer->children[0].get() : nullptr;
    CQB_VemoObject* square = layer->AdoptChild(square_shape(100, 0, 120, 20)) ? layer->children[1].get() : nullptr;
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {square, circle, square};
    for (int flags : {0, 1}) {
        ShiftEffect fx;
        fx.SetSource(&selection, flags);
        ASSERT_EQ(fx.sources.size(), 2u);
        EXPECT_EQ(fx.sources[0].first, square);
        EXPECT_EQ(fx.sources[1].first, circle);
        EXPECT_DOUBLE_EQ(fx.referenceBox.x2, fx.selectionBox.x2 / 96);
        CQB_VemoPathList* input = fx.sources[1].second->input;
        if (flags == 0) {
            EXPECT_EQ(input, circle->GetPathList());
            EXPECT_FALSE(fx.sources[1].second->flattened);
        } else {
            ASSERT_NE(input, circle->GetPathList());
            for (const auto& node : input->subPaths[0]->nodes) {
                EXPECT_NE(node->kind, kNodeControl);
            }
        }
    }
}

TEST(VectorEffect, EmptySelectionChangesNothing) {
    CQB_VemoSelectionList selection(nullptr);
    ShiftEffect fx;
    fx.SetSource(&selection, 1);
    EXPECT_TRUE(fx.Compute());
    EXPECT_TRUE(fx.mapper.seen.empty());
    auto preview = fx.BuildPreviewGroup(0);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->children.empty());
    EXPECT_TRUE(fx.Apply(nullptr));
    EXPECT_TRUE(fx.createdObjects.empty());
}

TEST(VectorEffect, RecordWithoutInputGivesAnEmptyShape) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(0, 0, 10, 10));
    CQB_VemoObject* square = layer->children[0].get();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {square};
    ShiftEffect fx;
    fx.SetSource(&selection, 0);
    fx.sources[0].second->input = nullptr;
    fx.Compute();
    auto preview = fx.BuildPreviewGroup(0);
    ASSERT_EQ(preview->children.size(), 1u);
    EXPECT_TRUE(preview->children[0]->path_list.subPaths.empty());
    fx.Apply(nullptr);
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_TRUE(layer->children[0]->path_list.subPaths.empty());
}

TEST(VectorEffect, ApplyReplacesLeavesInPlaceAndKeepsGroups) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(-50, -50, -40, -40));
    layer->AdoptChild(group_of(square_shape(0, 0, 10, 10), square_shape(20, 0, 30, 10)));
    CQB_VemoObject* group = layer->children[1].get();
    const std::uint32_t first_id = group->children[0]->GetId();
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {group};
    ShiftEffect fx;
    fx.mapper.dx = 5;
    fx.SetSource(&selection, 1);
    fx.Compute();
    auto preview = fx.BuildPreviewGroup(0);
    ASSERT_EQ(preview->children.size(), 2u);
    EXPECT_EQ(group->children[0]->path_list.subPaths[0]->nodes[0]->x, 0);
    EXPECT_TRUE(fx.Apply(nullptr));
    ASSERT_EQ(layer->children.size(), 2u);
    ASSERT_EQ(layer->children[1].get(), group);
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(group->children[0]->GetId(), first_id);
    EXPECT_EQ(fx.createdObjects.size(), 2u);
    tarnix::geometry::Box box;
    group->children[0]->path_list.ComputeExactBounds(&box);
    EXPECT_NEAR(box.x1, 5, 1e-6);
    EXPECT_NEAR(box.x2, 15, 1e-6);
}

TEST(VectorEffect, EmptiedContainersAreRemovedUpToTheFirstOtherObject) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(0, 0, 1, 1));
    auto outer = new_group();
    auto inner = new_group();
    CQB_VemoObject* innerRaw = inner.get();
    outer->AdoptChild(std::move(inner));
    layer->AdoptChild(std::move(outer));
    CQB_VemoFx fx;
    fx.RemoveEmptyContainers(innerRaw);
    ASSERT_EQ(layer->children.size(), 1u);
    EXPECT_EQ(layer->children[0]->GetKind(), kKindShape);
}

class VectorEffectText : public text_test::FontFixture {};

TEST_F(VectorEffectText, ATextBecomesOneGroupWithItsIdAtItsIndex) {
    auto layer = new_layer();
    layer->AdoptChild(square_shape(-50, -50, -40, -40));
    auto text = std::make_unique<CQB_VemoObjectGroupText>();
    text_test::type(*text, font_, U"lo");
    text->name.Set(L"T");
    CQB_VemoObject* source = text.get();
    const std::uint32_t text_id = source->GetId();
    layer->AdoptChild(std::move(text));
    layer->AdoptChild(square_shape(50, 50, 60, 60));
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {source};
    ShiftEffect fx;
    fx.SetSource(&selection, 1);
    ASSERT_EQ(fx.sources.size(), 2u);
    fx.Compute();
    EXPECT_TRUE(fx.Apply(nullptr));
    ASSERT_EQ(layer->children.size(), 3u);
    CQB_VemoObject* group = layer->children[1].get();
    EXPECT_EQ(group->GetKind(), kKindGroup);
    EXPECT_EQ(group->GetId(), text_id);
    EXPECT_EQ(name_of(*group), L"T");
    EXPECT_EQ(group->children.size(), 2u);
    EXPECT_EQ(fx.createdObjects.size(), 3u);
}

TEST(VectorEffect, SmoothingRefitsResultsButPreviewsUseTheRawOnes) {
    register_curve_fitter();
    auto layer = new_layer();
    layer->AdoptChild(circle_shape(0, 0, 50));
    CQB_VemoSelectionList selection(nullptr);
    selection.objects = {layer->children[0].get()};
    ShiftEffect fx;
    fx.SetSource(&selection, 1);
    fx.Compute();
    auto count_controls = [](const CQB_VemoPathList& list) {
        size_t n = 0;
        for (const auto& sub : list.subPaths) {
            for (const auto& node : sub->nodes) {
                n += node->kind == kNodeControl ? 1 : 0;
            }
        }
        return n;
    };
    auto preview = fx.BuildPreviewGroup(0);
    EXPECT_EQ(count_controls(preview->children[0]->path_list), 0u);
    const size_t raw = CountPathListNodes(*fx.sources[0].second->result);
    EXPECT_TRUE(fx.SmoothResults());
    EXPECT_GT(count_controls(*fx.sources[0].second->result), 0u);
    EXPECT_LT(CountPathListNodes(*fx.sources[0].second->result), raw);
}

}  // namespace
