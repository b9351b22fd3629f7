// Derived objects, cut substitutes, dash objects, pierce rows, shape splitting and clusters.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/draw/draw_context.h"
#include "document/fills/line_style.h"
#include "document/objects/dash_object.h"
#include "document/objects/derived_objects.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object_render.h"
#include "document/objects/pierce_marks.h"
#include "document/objects/shape_object.h"
#include "document/objects/split_clusters.h"
#include "geometry/path/sub_path.h"

using namespace tarnix::document;

namespace {

struct P {
    double x, y;
};

std::unique_ptr<CQB_VemoObjectShape> shape_with(std::initializer_list<P> points, bool closed) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    bool first = true;
    for (const P& p : points) {
        if (first) {
            sub->MoveTo(p.x, p.y);
            first = false;
        } else {
            sub->LineTo(p.x, p.y);
        }
    }
    if (closed) {
        sub->closed = 1;
    }
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->UpdateBoundsFromPaths();
    return shape;
}

std::unique_ptr<CQB_VemoObjectShape> box_shape(double x1, double y1, double x2, double y2) {
    return shape_with({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}, true);
}

CQB_VemoLineStyle derived_objects_style_of(std::initializer_list<double> lengths) {
    CQB_VemoLineStyle style;
    int i = 0;
    for (double l : lengths) {
        style.lengths[i++] = l;
    }
    style.count = i;
    return style;
}

// Each sub-path as its first and last node.
std::vector<std::array<double, 4>> pieces_of(const CQB_VemoObject& object) {
    std::vector<std::array<double, 4>> out;
    for (const auto& sub : object.path_list.subPaths) {
        const auto& a = *sub->nodes.front();
        const auto& b = *sub->nodes.back();
        out.push_back({a.x, a.y, b.x, b.y});
    }
    return out;
}

struct Job {};

}  // namespace

TEST(DashObject, PatternFromStyle) {
    struct Case {
        std::vector<double> lengths;
        std::vector<double> pattern;
        bool ok;
    };
    const Case cases[] = {
        {{5, 0, 7}, {5, 5}, true}, {{3}, {3, 3}, true},  {{2, 1, 4}, {2, 1, 4, 4}, true},
        {{-1, 2}, {}, false},      {{2, -1}, {}, false}, {{NAN, 2}, {}, false},
    };
    for (const Case& c : cases) {
        CQB_VemoLineStyle style;
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            style.lengths[i] = c.lengths[i];
        }
        CQB_VemoObjectDash dash;
        ASSERT_EQ(dash.TakePattern(style), c.ok);
        if (!c.ok) {
            continue;
        }
        ASSERT_EQ(dash.element_count, static_cast<int>(c.pattern.size()));
        for (std::size_t i = 0; i < c.pattern.size(); ++i) {
            EXPECT_DOUBLE_EQ(dash.pattern[i], c.pattern[i]);
        }
    }
}

TEST(DashObject, LineAndSquarePieces) {
    const double tol = 1e-4;
    auto line = shape_with({{0, 0}, {20, 0}}, false);
    CQB_VemoLineStyle five = derived_objects_style_of({5, 5});
    line->dash_style = &five;
    CQB_VemoObjectDash dash;
    ASSERT_TRUE(dash.BuildFromObject(line.get()));
    auto pieces = pieces_of(dash);
    ASSERT_EQ(pieces.size(), 3u);
    const double expected[3][2] = {{0, 5}, {10, 15}, {20, 20}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pieces[i][0], expected[i][0], tol);
        EXPECT_NEAR(pieces[i][2], expected[i][1], tol);
    }

    auto square = box_shape(0, 0, 10, 10);
    CQB_VemoLineStyle three = derived_objects_style_of({3, 1});
    square->dash_style = &three;
    ASSERT_TRUE(dash.BuildFromObject(square.get()));
    pieces = pieces_of(dash);
    // The dash from 8 to 11 runs over the first corner: 8..10 on the top side, 0..1 down the right.
    bool corner_top = false, corner_right = false;
    for (const auto& p : pieces) {
        if (std::fabs(p[0] - 8) < tol && std::fabs(p[2] - 10) < tol && p[1] == 0 && p[3] == 0) {
            corner_top = true;
        }
        if (std::fabs(p[0] - 10) < tol && std::fabs(p[1]) < tol && std::fabs(p[3] - 1) < tol) {
            corner_right = true;
        }
    }
    EXPECT_TRUE(corner_top);
    EXPECT_TRUE(corner_right);

    CQB_VemoLineStyle bad = derived_objects_style_of({0.0 - 2, 1});
    square->dash_style = &bad;
    EXPECT_FALSE(dash.BuildFromObject(square.get()));
    EXPECT_FALSE(dash.BuildFromObject(nullptr));
}

TEST(DashObject, TinyLengthsAreBounded) {
    // A style that bypassed the readers: its 1e-9 lengths are walked at the shortest dash, and
    // a sub-path is cut into at most the capped number of pieces, the rest drawn whole.
    auto line = shape_with({{0, 0}, {1000, 0}}, false);
    CQB_VemoLineStyle tiny = derived_objects_style_of({1e-9, 1e-9});
    line->dash_style = &tiny;
    CQB_VemoObjectDash dash;
    ASSERT_TRUE(dash.BuildFromObject(line.get()));
    EXPECT_DOUBLE_EQ(dash.pattern[0], CQB_VemoLineStyle::kMinLength);
    const auto pieces = pieces_of(dash);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.size(), static_cast<std::size_t>(CQB_VemoLineStyle::kMaxPiecesPerSubPath));
    EXPECT_NEAR(pieces.back()[2], 1000, 1e-6) << "the line is covered to its end";

    // A 0.01 pattern along a 1000-unit line stays within the cap too.
    CQB_VemoLineStyle fine = derived_objects_style_of({0.01, 0.01});
    line->dash_style = &fine;
    ASSERT_TRUE(dash.BuildFromObject(line.get()));
    EXPECT_LE(pieces_of(dash).size(),
              static_cast<std::size_t>(CQB_VemoLineStyle::kMaxPiecesPerSubPath));
    EXPECT_NEAR(pieces_of(dash).back()[2], 1000, 1e-6);
}

TEST(DashObject, HugeCoordinatesEndWithFiniteNodes) {
    // Lengths past single precision (and squares past double) are walked in bounded time; a
    // segment without a finite length gives nothing, and no node is NaN or infinite.
    struct Case {
        const char* what;
        std::vector<P> line;  // empty: the curve below
        std::array<P, 4> curve;
        std::array<double, 4> piece;  // one piece expected in the output, or NaN for none
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"3.3e120 long line", {{0, 0}, {3.3e120, 0}}, {}, {0, 0, 16, 0}},
        {"squares past double", {{0, 0}, {1e200, 0}, {1e200, 10}}, {}, {0, 0, 16, 0}},
        {"length past double, then a short side",
         {{-1e308, 0}, {1e308, 0}, {1e308, 10}},
         {},
         {1e308, 0, 1e308, 10}},
        {"curve past single precision", {}, {{{0, 0}, {1e39, 0}, {1e39, 5}, {0, 5}}}, {none}},
        {"curve whose chords' squares pass single precision",
         {},
         {{{0, 0}, {1e30, 0}, {1e30, 5}, {0, 5}}},
         {none}},
    };
    CQB_VemoLineStyle style = derived_objects_style_of({16, 7});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        auto sub = std::make_unique<CQB_VemoSubPath>();
        if (!c.line.empty()) {
            sub->MoveTo(c.line[0].x, c.line[0].y);
            for (std::size_t i = 1; i < c.line.size(); ++i) {
                sub->LineTo(c.line[i].x, c.line[i].y);
            }
        } else {
            sub->MoveTo(c.curve[0].x, c.curve[0].y);
            sub->CurveTo(c.curve[1].x, c.curve[1].y, c.curve[2].x, c.curve[2].y, c.curve[3].x,
                         c.curve[3].y);
        }
        shape->path_list.AddSubPath(std::move(sub));
        shape->dash_style = &style;
        CQB_VemoObjectDash dash;
        ASSERT_TRUE(dash.BuildFromObject(shape.get()));
        std::size_t nodes = 0;
        for (const auto& s : dash.path_list.subPaths) {
            for (const auto& n : s->nodes) {
                ASSERT_TRUE(std::isfinite(n->x) && std::isfinite(n->y));
                ++nodes;
            }
        }
        EXPECT_LE(nodes, 2 * static_cast<std::size_t>(CQB_VemoLineStyle::kMaxPiecesPerSubPath) + 8);
        if (std::isnan(c.piece[0])) {
            for (const auto& p : pieces_of(dash)) {
                EXPECT_EQ(p[0], p[2]) << "only single points of the curve's start";
            }
            continue;
        }
        bool found = false;
        for (const auto& p : pieces_of(dash)) {
            found = found || (p[0] == c.piece[0] && p[1] == c.piece[1] && p[2] == c.piece[2] &&
                              p[3] == c.piece[3]);
        }
        EXPECT_TRUE(found);
    }
}

TEST(DerivedObjects, SetDashBuildsAndDrops) {
    auto line = shape_with({{0, 0}, {20, 0}}, false);
    CQB_VemoLineStyle dashed = derived_objects_style_of({5, 5});
    CQB_VemoLineStyle solid = derived_objects_style_of({0});
    SetDash(*line, &dashed, true);
    EXPECT_TRUE(HasDash(*line));
    ASSERT_NE(line->dash_object, nullptr);
    SetDash(*line, &solid, true);
    EXPECT_FALSE(HasDash(*line));
    EXPECT_EQ(line->dash_object, nullptr);
    SetDash(*line, &dashed, true);
    SetDash(*line, nullptr, true);  // clearing the style drops the dashed copy at once
    EXPECT_EQ(line->dash_object, nullptr);
    EXPECT_EQ(GetCutObject(*line, 0, nullptr, nullptr), line.get());
}

TEST(DerivedObjects, GetCutObjectRules) {
    Job job_a, job_b, derived_job;
    set_cut_job_parent_lookup([&](const CQB_VemoCutJob* job) -> const CQB_VemoCutJob* {
        return job == reinterpret_cast<const CQB_VemoCutJob*>(&derived_job)
                   ? reinterpret_cast<const CQB_VemoCutJob*>(&job_a)
                   : nullptr;
    });
    auto* ja = reinterpret_cast<const CQB_VemoCutJob*>(&job_a);
    auto* jb = reinterpret_cast<const CQB_VemoCutJob*>(&job_b);
    auto* jd = reinterpret_cast<const CQB_VemoCutJob*>(&derived_job);

    enum Setup {
        kPlain,
        kJob,
        kCrop,
        kCropDashed,
        kWeldResult,
        kWeldCropped,
        kSolo,
        kWeldAlone,
        kDash,
        kDrawType,
        kPrintOnly,
        kCutOnly,
        kOutsideNoCrop
    };
    enum Want {
        kSelf,
        kSubstitute,
        kCropped,
        kDashOfCrop,
        kWeld,
        kWeldCrop,
        kSoloWant,
        kDashWant,
        kNull
    };
    struct Case {
        Setup setup;
        std::uint32_t flags;
        const CQB_VemoCutJob* job;
        Want want;
    };
    const Case cases[] = {
        {kPlain, 0, nullptr, kSelf},
        {kJob, 0, ja, kSubstitute},
        {kJob, 0, jd, kSubstitute},
        {kJob, 0, jb, kSelf},
        {kCrop, 0, nullptr, kCropped},
        {kCropDashed, kCutObjectDetach, nullptr, kDashOfCrop},
        {kWeldResult, 0, nullptr, kWeld},
        {kWeldCropped, 0, nullptr, kWeldCrop},
        {kSolo, 0, nullptr, kSoloWant},
        {kWeldAlone, 0, nullptr, kNull},
        {kDash, 0, nullptr, kDashWant},
        {kDrawType, kCutObjectNoDraw, nullptr, kNull},
        {kDrawType, 0, nullptr, kSelf},
        {kPrintOnly, kCutObjectNoPrintCutPrint, nullptr, kNull},
        {kPrintOnly, kCutObjectNoPrintCutCut, nullptr, kSelf},
        {kCutOnly, kCutObjectNoPrintCutCut, nullptr, kNull},
        {kOutsideNoCrop, 0, nullptr, kNull},
    };
    CQB_VemoLineStyle dashed = derived_objects_style_of({5, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        auto object = box_shape(0, 0, 10, 10);
        object->order = 7;
        object->selected = 1;
        auto substitute = box_shape(0, 0, 1, 1);
        auto cropped = box_shape(0, 0, 2, 2);
        auto weld_result = box_shape(0, 0, 3, 3);
        auto weld_crop = box_shape(0, 0, 4, 4);
        CQB_VemoObject* expected = object.get();
        switch (c.setup) {
            case kPlain:
                break;
            case kJob:
                expected = substitute.get();
                SetJobSubstitute(*object, std::move(substitute), ja);
                break;
            case kCrop:
            case kCropDashed:
            case kOutsideNoCrop:
                object->outside_area = 1;
                if (c.setup != kOutsideNoCrop) {
                    object->cut_substitutes[2] = cropped.get();
                }
                if (c.setup == kCropDashed) {
                    SetDash(*cropped, &dashed, true);
                }
                break;
            case kWeldResult:
            case kWeldCropped:
            case kSolo:
            case kWeldAlone:
                object->weld = 1;
                if (c.setup == kWeldResult || c.setup == kWeldCropped) {
                    object->cut_substitutes[0] = weld_result.get();
                }
                if (c.setup == kWeldCropped) {
                    weld_result->cut_substitutes[2] = weld_crop.get();
                }
                if (c.setup == kSolo) {
                    object->cut_substitutes[1] = substitute.get();
                }
                break;
            case kDash:
                SetDash(*object, &dashed, true);
                break;
            case kDrawType:
                object->cutdraw_type = kDraw;
                break;
            case kPrintOnly:
                object->cutdraw_type = ::kPrintCutPrint;
                break;
            case kCutOnly:
                object->cutdraw_type = ::kPrintCutCut;
                break;
        }
        switch (c.want) {
            case kSelf:
                expected = object.get();
                break;
            case kSubstitute:
                break;
            case kCropped:
                expected = cropped.get();
                break;
            case kDashOfCrop:
                expected = cropped->dash_object.get();
                break;
            case kWeld:
                expected = weld_result.get();
                break;
            case kWeldCrop:
                expected = weld_crop.get();
                break;
            case kSoloWant:
                expected = substitute.get();
                break;
            case kDashWant:
                expected = object->dash_object.get();
                break;
            case kNull:
                expected = nullptr;
                break;
        }
        std::unique_ptr<CQB_VemoObject> taken;
        CQB_VemoObject* answer = GetCutObject(*object, c.flags, c.job, &taken);
        EXPECT_EQ(answer, expected);
        if (answer != nullptr && answer != object.get()) {
            EXPECT_EQ(answer->order, 7);
            if (c.want != kSoloWant) {
                EXPECT_EQ(answer->selected, 1);
            }
        }
        if (c.want == kDashOfCrop) {
            EXPECT_EQ(taken.get(), answer);
            EXPECT_EQ(cropped->dash_object, nullptr);
        }
    }
    set_cut_job_parent_lookup(nullptr);
}

TEST(DerivedObjects, JobSubstitutesAreOwned) {
    Job j1, j2;
    auto* a = reinterpret_cast<const CQB_VemoCutJob*>(&j1);
    auto* b = reinterpret_cast<const CQB_VemoCutJob*>(&j2);
    auto object = box_shape(0, 0, 10, 10);
    SetJobSubstitute(*object, box_shape(0, 0, 1, 1), a);
    SetJobSubstitute(*object, box_shape(0, 0, 2, 2), a);  // the first copy is deleted (no leak)
    SetJobSubstitute(*object, box_shape(0, 0, 3, 3), b);
    EXPECT_EQ(object->job_map.size(), 2u);
    EXPECT_DOUBLE_EQ(object->job_map.at(a)->GetBounds().x2, 2);
    SetJobSubstitute(*object, nullptr, b);
    EXPECT_EQ(object->job_map.size(), 1u);
    SetJobSubstitute(*object, nullptr, nullptr);
    EXPECT_TRUE(object->job_map.empty());
    SetJobSubstitute(*object, box_shape(0, 0, 1, 1), a);  // freed with the object
}

TEST(DerivedObjects, CheckOutsideArea) {
    struct Case {
        double right_x;
        bool outside;
    };
    const Case cases[] = {{96 * 2, false}, {96 * 2 + 1, true}, {96 * 2 + 0.9, false}};
    for (const Case& c : cases) {
        auto object = box_shape(0, 0, c.right_x, 96);
        std::vector<CQB_VemoObject*> outside;
        CheckOutsideArea(*object, 0, 2, 0, 1, &outside);
        EXPECT_EQ(object->outside_area != 0, c.outside);
        EXPECT_EQ(outside.size(), c.outside ? 1u : 0u);
    }
}

TEST(DerivedObjects, ExclusiveSettings) {
    auto object = box_shape(0, 0, 96, 96);
    double spacing = 0.25;
    EXPECT_TRUE(SetPierceSize(*object, &spacing, true));
    ASSERT_NE(object->pierce_object, nullptr);
    EXPECT_EQ(object->pierce_object->source_object, object.get());
    EXPECT_TRUE(HasDerivedObjects(*object));
    CQB_VemoLatticeSettings lattice;
    EXPECT_TRUE(SetLatticeSettings(*object, &lattice, false));
    EXPECT_EQ(object->pierce_object, nullptr);
    EXPECT_FALSE(object->pierce_size.has_value());
    EXPECT_NE(object->lattice_settings, nullptr);
    CQB_VemoLineFillSettings fill;
    EXPECT_TRUE(SetLineFillSettings(*object, &fill, false, nullptr));
    EXPECT_EQ(object->lattice_settings, nullptr);
    EXPECT_FALSE(HasDerivedObjects(*object));
}

TEST(PierceMarks, SpacingPerOutline) {
    struct Case {
        double length_in, spacing_in, used_in;
    };
    const Case cases[] = {
        {10, 0.3, 10.0 / 33}, {1, 0.4, 0.5},   {0.7, 0.5, 0.7},
        {0.8, 0.5, 0.4},      {0.1, 0.5, 0.1},  // shorter than the spacing: one step, no division
                                                // by zero
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(pierce_spacing_for(c.length_in * 96, c.spacing_in * 96) / 96, c.used_in, 1e-9);
    }
    EXPECT_DOUBLE_EQ(pierce_spacing_for(1e9, 1e-9),
                     1e9 / CQB_VemoObjectPierce::kMaxPointsPerOutline);
}

TEST(PierceMarks, RowsAlongOutlines) {
    auto line = shape_with({{0, 0}, {0.7 * 96, 0}}, false);
    CQB_VemoObjectPierce pierce;
    ASSERT_TRUE(pierce.Build(line.get(), 0.5));
    ASSERT_EQ(pierce.path_list.subPaths.size(), 1u);
    const auto& row = *pierce.path_list.subPaths[0];
    EXPECT_EQ(row.pierceMark, 1);
    ASSERT_EQ(row.nodes.size(), 2u);
    EXPECT_NEAR(row.nodes[1]->x, 0.7 * 96, 1e-6);

    // A short outline before a long one: the long one keeps the wanted spacing.
    auto two = shape_with({{0, 0}, {10, 0}}, false);
    auto second = std::make_unique<CQB_VemoSubPath>();
    second->MoveTo(0, 50);
    second->LineTo(96, 50);
    two->path_list.AddSubPath(std::move(second));
    ASSERT_TRUE(pierce.Build(two.get(), 0.25));
    ASSERT_EQ(pierce.path_list.subPaths.size(), 2u);
    EXPECT_EQ(pierce.path_list.subPaths[0]->nodes.size(), 2u);
    EXPECT_EQ(pierce.path_list.subPaths[1]->nodes.size(), 5u);
    for (const auto& sub : pierce.path_list.subPaths) {
        for (const auto& node : sub->nodes) {
            EXPECT_FALSE(std::isnan(node->x));
        }
    }
    EXPECT_FALSE(pierce.Build(two.get(), 0));
    EXPECT_FALSE(pierce.Build(nullptr, 0.25));
}

TEST(SplitShape, RectangleAtSelectedNodes) {
    struct Case {
        std::vector<int> selected;
        int answer;
        std::size_t outer_paths;
        std::size_t pieces;
    };
    const Case cases[] = {
        {{1, 3}, kSplitDone, 2, 0},
        {{0, 3}, kSplitDone, 1, 0},
        {{}, kSplitDone, 0, 4},
        {{0, 1, 2}, kSplitTooManySelected, 0, 0},
    };
    for (const Case& c : cases) {
        auto rect = box_shape(0, 0, 10, 10);
        rect->name = CQB_WString(L"R");
        for (int i : c.selected) {
            rect->path_list.subPaths[0]->nodes[i]->flags[kNodeSelectedFlag] = 1;
        }
        CQB_VemoSplitResult result;
        EXPECT_EQ(SplitShape(result, *rect, 0), c.answer);
        EXPECT_EQ(result.pieces.size(), c.pieces);
        if (c.answer == kSplitDone && c.pieces == 0) {
            ASSERT_NE(result.part_outer, nullptr);
            EXPECT_EQ(result.part_outer->path_list.subPaths.size(), c.outer_paths);
            EXPECT_STREQ(result.part_outer->name.c_str(), L"R (Split 1)");
            EXPECT_STREQ(result.part_between->name.c_str(), L"R (Split 2)");
            EXPECT_EQ(result.part_rest, nullptr);
        }
    }
    auto rect = box_shape(0, 0, 10, 10);
    rect->name = CQB_WString(L"R");
    CQB_VemoSplitResult result;
    SplitShape(result, *rect, 0);
    ASSERT_EQ(result.pieces.size(), 4u);
    EXPECT_STREQ(result.pieces[3]->name.c_str(), L"R (Split 4)");
    EXPECT_DOUBLE_EQ(result.pieces[1]->path_list.subPaths[0]->nodes[0]->x, 10);
}

TEST(SplitShape, OpenLineWithBothEndsSelected) {
    auto line = shape_with({{0, 0}, {10, 0}}, false);
    for (auto& node : line->path_list.subPaths[0]->nodes) {
        node->flags[kNodeSelectedFlag] = 1;
    }
    CQB_VemoSplitResult result;
    EXPECT_EQ(SplitShape(result, *line, 0), kSplitPartTooShort);
    EXPECT_EQ(result.part_outer, nullptr);
}

TEST(OverlapClusters, Groups) {
    struct Case {
        std::vector<std::array<double, 4>> boxes;
        std::vector<std::vector<int>> clusters;  // object indices per cluster, in cluster order
    };
    const Case cases[] = {
        // A overlaps C only.
        {{{0, 0, 10, 10}, {50, 50, 60, 60}, {5, 5, 15, 15}}, {{2, 0}, {1}}},
        // Touching boxes.
        {{{0, 0, 10, 10}, {10, 0, 20, 10}}, {{1, 0}}},
        // A chain A-B-C in an order the single pass missed: D joins through B's cluster later.
        {{{0, 0, 10, 10}, {40, 0, 50, 10}, {100, 0, 110, 10}, {20, 0, 45, 10}, {8, 0, 22, 10}},
         {{4, 0, 3, 1}, {2}}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
        std::vector<CQB_VemoObject*> objects;
        for (const auto& b : c.boxes) {
            owned.push_back(box_shape(b[0], b[1], b[2], b[3]));
            objects.push_back(owned.back().get());
        }
        CQB_VemoOverlapClusterList clusters;
        BuildOverlapClusters(clusters, objects);
        ASSERT_EQ(clusters.size(), c.clusters.size());
        for (std::size_t i = 0; i < c.clusters.size(); ++i) {
            std::vector<CQB_VemoObject*> want;
            for (int k : c.clusters[i]) {
                want.push_back(objects[k]);
            }
            std::vector<CQB_VemoObject*> got = clusters[i]->objects;
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want);
        }
        FreeClusterList(clusters);
    }
}

TEST(OverlapClusters, ChainMergedByMergeStep) {
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> owned;
    owned.push_back(box_shape(0, 0, 10, 10));
    owned.push_back(box_shape(20, 0, 30, 10));
    owned.push_back(box_shape(40, 0, 50, 10));
    CQB_VemoOverlapClusterList clusters;
    for (auto& o : owned) {
        auto cluster = std::make_unique<CQB_VemoOverlapCluster>();
        AddToCluster(*cluster, o.get());
        clusters.push_back(std::move(cluster));
    }
    // A bridge that overlaps the first two, and a second that reaches the third only once the
    // first two are one cluster.
    auto bridge = box_shape(5, 0, 25, 10);
    AddToCluster(*clusters[0], bridge.get());
    auto reach = box_shape(28, 0, 45, 10);
    auto last = std::make_unique<CQB_VemoOverlapCluster>();
    AddToCluster(*last, reach.get());
    clusters.insert(clusters.begin(), std::move(last));
    MergeOverlappingClusters(clusters);
    ASSERT_EQ(clusters.size(), 1u);
    EXPECT_EQ(clusters[0]->objects.size(), 5u);
}

TEST(DashObject, EachSubPathStartsAfresh) {
    auto two = shape_with({{0, 0}, {7, 0}}, false);
    auto second = std::make_unique<CQB_VemoSubPath>();
    second->MoveTo(0, 10);
    second->LineTo(7, 10);
    two->path_list.AddSubPath(std::move(second));
    CQB_VemoLineStyle style = derived_objects_style_of({5, 5});
    two->dash_style = &style;
    std::vector<std::unique_ptr<CQB_VemoObject>> extra;
    ASSERT_TRUE(RebuildDashObject(*two, &extra));
    ASSERT_EQ(extra.size(), 1u);
    auto pieces = pieces_of(*two->dash_object);
    ASSERT_EQ(pieces.size(), 2u);  // each sub-path ends inside its first gap
    EXPECT_NEAR(pieces[0][2], 5, 1e-4);
    EXPECT_NEAR(pieces[1][1], 10, 1e-9);
    EXPECT_NEAR(pieces[1][2], 5, 1e-4);
    two->weld = 1;
    EXPECT_FALSE(RebuildDashObject(*two, nullptr));
    EXPECT_EQ(two->dash_object, nullptr);
}

TEST(PierceMarks, DrawsOnlyWhenAsked) {
    auto line = shape_with({{10, 10}, {60, 10}}, false);
    CQB_VemoObjectPierce pierce;
    ASSERT_TRUE(pierce.Build(line.get(), 0.25));
    CQB_DrawContext ctx;
    ASSERT_TRUE(ctx.CreateSurface(80, 30, 1));
    ctx.ClearTransparent();
    auto alpha_at = [&ctx](int x, int y) {
        cairo_surface_flush(ctx.surface);
        const unsigned char* data = cairo_image_surface_get_data(ctx.surface);
        const int stride = cairo_image_surface_get_stride(ctx.surface);
        return data[y * stride + x * 4 + 3];
    };
    EXPECT_TRUE(pierce.Draw(ctx, DRAW_NODE_MARKS, nullptr, nullptr));
    EXPECT_EQ(alpha_at(10, 10), 0);
    EXPECT_TRUE(pierce.Draw(ctx, DRAW_STROKE, nullptr, nullptr));
    EXPECT_GT(alpha_at(10, 10), 0);
}

TEST(DerivedObjects, MemberSetDashDropsTheCopy) {
    auto line = shape_with({{0, 0}, {20, 0}}, false);
    CQB_VemoLineStyle dashed = derived_objects_style_of({5, 5});
    SetDash(*line, &dashed, true);
    ASSERT_NE(line->dash_object, nullptr);
    line->SetDash(nullptr);
    EXPECT_EQ(line->dash_object, nullptr);
}

TEST(DashObject, CubicSplitAtDashEnds) {
    // A straight cubic from 0 to 30 dashed 10, 10: one piece from 0 to 10 and one from 20 to 30.
    auto curve = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(0, 0);
    sub->CurveTo(10, 0, 20, 0, 30, 0);
    sub->UpdateBounds();
    curve->path_list.AddSubPath(std::move(sub));
    curve->UpdateBoundsFromPaths();
    CQB_VemoLineStyle style = derived_objects_style_of({10, 10});
    curve->dash_style = &style;
    CQB_VemoObjectDash dash;
    ASSERT_TRUE(dash.BuildFromObject(curve.get()));
    auto pieces = pieces_of(dash);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0][0], 0, 1e-6);
    EXPECT_NEAR(pieces[0][2], 10, 0.05);
    EXPECT_NEAR(pieces[1][0], 20, 0.05);
    EXPECT_NEAR(pieces[1][2], 30, 0.05);
}

TEST(PierceMarks, CutColoursFollowTheCutType) {
    auto line = shape_with({{10, 10}, {60, 10}}, false);
    struct Case {
        std::uint32_t type;
        int channel;  // 2 red, 0 blue, 1 green in the surface's BGRA bytes
    };
    for (const Case& c : {Case{kCut, 2}, Case{kDraw, 0}, Case{kScore, 1}}) {
        CQB_VemoObjectPierce pierce;
        ASSERT_TRUE(pierce.Build(line.get(), 0.25));
        pierce.cutdraw_type = c.type;
        CQB_DrawContext ctx;
        ASSERT_TRUE(ctx.CreateSurface(80, 30, 1));
        ctx.ClearTransparent();
        pierce.Draw(ctx, DRAW_CUT_COLORS | DRAW_NO_PEN_BAND, nullptr, nullptr);
        cairo_surface_flush(ctx.surface);
        const unsigned char* px = cairo_image_surface_get_data(ctx.surface) +
                                  10 * cairo_image_surface_get_stride(ctx.surface) + 10 * 4;
        EXPECT_GT(px[c.channel], 0) << c.type;
        for (int other = 0; other < 3; ++other) {
            if (other != c.channel) {
                EXPECT_EQ(px[other], 0) << c.type;
            }
        }
    }
}
