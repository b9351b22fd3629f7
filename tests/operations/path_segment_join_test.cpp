// Path segment join and unjoin: passes over loose segments and the join of two selected ends.
#include "operations/path_segment_join.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "document/page/selection_list.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operation_fixtures.h"

namespace {

using tarnix::operations::new_group;
using tarnix::operations::new_shape;
using tarnix::operations::testing::line_shape;

struct PathSegmentJoinPt {
    double x, y;
};

std::unique_ptr<CQB_VemoObject> path_segment_join_polyline(
    const std::vector<PathSegmentJoinPt>& points) {
    auto shape = new_shape();
    shape->path_list.MoveTo(points[0].x, points[0].y, 0);
    for (size_t i = 1; i < points.size(); ++i) {
        shape->path_list.LineTo(points[i].x, points[i].y);
    }
    shape->path_list.FinishOpenSubPath(0);
    return shape;
}

std::vector<PathSegmentJoinPt> path_segment_join_points_of(const CQB_VemoSubPath& sub_path) {
    std::vector<PathSegmentJoinPt> out;
    for (const auto& node : sub_path.nodes) {
        out.push_back({node->x, node->y});
    }
    return out;
}

void path_segment_join_expect_points(const CQB_VemoSubPath& sub_path,
                                     const std::vector<PathSegmentJoinPt>& expected) {
    const std::vector<PathSegmentJoinPt> got = path_segment_join_points_of(sub_path);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << "node " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << "node " << i;
    }
}

// Runs JoinSegments over a group of the given objects; the group is answered.
std::unique_ptr<CQB_VemoObject> join_all(std::vector<std::unique_ptr<CQB_VemoObject>> objects) {
    auto group = new_group();
    for (auto& object : objects) {
        group->AdoptChild(std::move(object));
    }
    CQB_VemoObjectUtilsPathSegmentJoin join;
    join.leafObjects.push_back(group.get());
    EXPECT_EQ(join.JoinSegments(), 0);
    return group;
}

TEST(PathSegmentJoin, ThreeSegmentsInAnyOrderAndDirection) {
    const PathSegmentJoinPt a{0, 0}, b{10, 0}, c{10, 10}, d{0, 10};
    struct Case {
        const char* name;
        std::vector<std::vector<PathSegmentJoinPt>> segments;
    };
    const Case cases[] = {
        {"in order", {{a, b}, {b, c}, {c, d}}},
        {"reversed order", {{c, d}, {b, c}, {a, b}}},
        {"middle reversed", {{a, b}, {c, b}, {c, d}}},
        {"all reversed, shuffled", {{c, b}, {d, c}, {b, a}}},
        {"ends first", {{a, b}, {d, c}, {b, c}}},
    };
    for (const Case& c_ : cases) {
        SCOPED_TRACE(c_.name);
        std::vector<std::unique_ptr<CQB_VemoObject>> objects;
        for (const auto& segment : c_.segments) {
            objects.push_back(path_segment_join_polyline(segment));
        }
        auto group = join_all(std::move(objects));
        ASSERT_EQ(group->children.size(), 1u);
        const auto& sub_paths = group->children[0]->path_list.subPaths;
        ASSERT_EQ(sub_paths.size(), 1u);
        const std::vector<PathSegmentJoinPt> got = path_segment_join_points_of(*sub_paths[0]);
        ASSERT_EQ(got.size(), 4u);
        EXPECT_FALSE(sub_paths[0]->closed);
        // A-B-C-D in one direction or the other.
        const bool forward = got[0].x == a.x && got[0].y == a.y;
        const std::vector<PathSegmentJoinPt> expected =
            forward ? std::vector<PathSegmentJoinPt>{a, b, c, d}
                    : std::vector<PathSegmentJoinPt>{d, c, b, a};
        path_segment_join_expect_points(*sub_paths[0], expected);
    }
}

TEST(PathSegmentJoin, MeetingDistance) {
    struct Case {
        double gap;
        size_t objects_left;
    };
    const Case cases[] = {{0.0, 1}, {0.79, 1}, {0.8, 2}, {1.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        for (const bool vertical : {false, true}) {
            std::vector<std::unique_ptr<CQB_VemoObject>> objects;
            objects.push_back(line_shape(0, 0, 10, 0));
            objects.push_back(vertical ? line_shape(10, c.gap, 10, 20)
                                       : line_shape(10 + c.gap, 0, 20, 0));
            auto group = join_all(std::move(objects));
            EXPECT_EQ(group->children.size(), c.objects_left);
        }
    }
}

TEST(PathSegmentJoin, ClosedSubPathIsNeverACandidate) {
    auto square = new_shape();
    square->path_list.AddRectangle(0, 0, 10, 10);
    ASSERT_TRUE(square->path_list.subPaths[0]->closed);
    const size_t square_nodes = square->path_list.subPaths[0]->nodes.size();
    std::vector<std::unique_ptr<CQB_VemoObject>> objects;
    objects.push_back(std::move(square));
    objects.push_back(line_shape(0, 0, -10, 0));
    auto group = join_all(std::move(objects));
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(group->children[0]->path_list.subPaths[0]->nodes.size(), square_nodes);
    EXPECT_EQ(group->children[1]->path_list.subPaths[0]->nodes.size(), 2u);
}

TEST(PathSegmentJoin, SegmentsMeetingAtBothEndsClose) {
    std::vector<std::unique_ptr<CQB_VemoObject>> objects;
    objects.push_back(path_segment_join_polyline({{0, 0}, {10, 0}}));
    objects.push_back(path_segment_join_polyline({{0, 0}, {5, 5}, {10, 0}}));
    auto group = join_all(std::move(objects));
    ASSERT_EQ(group->children.size(), 1u);
    const auto& sub_paths = group->children[0]->path_list.subPaths;
    ASSERT_EQ(sub_paths.size(), 1u);
    EXPECT_TRUE(sub_paths[0]->closed);
    // b reversed after a; its first node is a's first and closes the outline.
    path_segment_join_expect_points(*sub_paths[0], {{0, 0}, {10, 0}, {5, 5}, {0, 0}});
}

TEST(PathSegmentJoin, SinglePointObjectDeleted) {
    auto point = new_shape();
    auto single = std::make_unique<CQB_VemoSubPath>();
    single->MoveTo(50, 50);
    point->path_list.AddSubPath(std::move(single));
    std::vector<std::unique_ptr<CQB_VemoObject>> objects;
    objects.push_back(line_shape(0, 0, 10, 0));
    objects.push_back(std::move(point));
    objects.push_back(line_shape(100, 0, 110, 0));
    auto group = join_all(std::move(objects));
    ASSERT_EQ(group->children.size(), 2u);
    for (const auto& child : group->children) {
        EXPECT_EQ(child->path_list.subPaths[0]->nodes.size(), 2u);
    }
}

// The group, a (first child) and b (second child) for the selected-node joins.
struct Pair {
    std::unique_ptr<CQB_VemoObject> group;
    CQB_VemoObject* a = nullptr;
    CQB_VemoObject* b = nullptr;
};

Pair pair_of(std::unique_ptr<CQB_VemoObject> a, std::unique_ptr<CQB_VemoObject> b) {
    Pair pair;
    pair.a = a.get();
    pair.b = b.get();
    pair.group = new_group();
    pair.group->AdoptChild(std::move(a));
    pair.group->AdoptChild(std::move(b));
    return pair;
}

TEST(PathSegmentJoin, SelectedEndNodes) {
    struct Case {
        const char* name;
        bool p_first;
        bool q_first;
        std::vector<PathSegmentJoinPt> expected;
    };
    const Case cases[] = {
        {"first-first", true, true, {{30, 5}, {20, 5}, {0, 0}, {10, 0}}},
        {"first-last", true, false, {{20, 5}, {30, 5}, {0, 0}, {10, 0}}},
        {"last-first", false, true, {{0, 0}, {10, 0}, {20, 5}, {30, 5}}},
        {"last-last", false, false, {{0, 0}, {10, 0}, {30, 5}, {20, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair = pair_of(line_shape(0, 0, 10, 0), line_shape(20, 5, 30, 5));
        CQB_VemoSubPath* a = pair.a->path_list.subPaths[0].get();
        CQB_VemoSubPath* b = pair.b->path_list.subPaths[0].get();
        CQB_VemoNodeSelection selection;
        selection.AddNode(pair.a, c.p_first ? a->FirstNode() : a->LastNode(), a, 0);
        selection.AddNode(pair.b, c.q_first ? b->FirstNode() : b->LastNode(), b, 0);
        CQB_VemoObjectUtilsPathSegmentJoin join;
        ASSERT_TRUE(join.JoinSelectedEndNodes(&selection));
        EXPECT_TRUE(selection.entries.empty());
        ASSERT_EQ(pair.group->children.size(), 1u);
        ASSERT_EQ(pair.a->path_list.subPaths.size(), 1u);
        path_segment_join_expect_points(*pair.a->path_list.subPaths[0], c.expected);
    }
}

TEST(PathSegmentJoin, SelectedNodesRefused) {
    // Both on one sub-path.
    {
        Pair pair = pair_of(line_shape(0, 0, 10, 0), line_shape(20, 5, 30, 5));
        CQB_VemoSubPath* a = pair.a->path_list.subPaths[0].get();
        CQB_VemoNodeSelection selection;
        selection.AddNode(pair.a, a->FirstNode(), a, 0);
        selection.AddNode(pair.a, a->LastNode(), a, 0);
        CQB_VemoObjectUtilsPathSegmentJoin join;
        EXPECT_FALSE(join.JoinSelectedEndNodes(&selection));
        EXPECT_EQ(pair.group->children.size(), 2u);
        EXPECT_EQ(a->nodes.size(), 2u);
    }
    // A middle node: nothing is joined and nothing lost.
    {
        Pair pair = pair_of(path_segment_join_polyline({{0, 0}, {5, 0}, {10, 0}}),
                            line_shape(20, 5, 30, 5));
        CQB_VemoSubPath* a = pair.a->path_list.subPaths[0].get();
        CQB_VemoSubPath* b = pair.b->path_list.subPaths[0].get();
        CQB_VemoNodeSelection selection;
        selection.AddNode(pair.a, a->nodes[1].get(), a, 0);
        selection.AddNode(pair.b, b->FirstNode(), b, 0);
        CQB_VemoObjectUtilsPathSegmentJoin join;
        EXPECT_FALSE(join.JoinSelectedEndNodes(&selection));
        ASSERT_EQ(pair.group->children.size(), 2u);
        EXPECT_EQ(a->nodes.size(), 3u);
        EXPECT_EQ(pair.b->path_list.subPaths.size(), 1u);
        EXPECT_EQ(selection.entries.size(), 2u);
    }
}

TEST(PathSegmentJoin, SelectedNodesKeepWhatIsNotJoined) {
    // B holds two sub-paths: only the joined one leaves it.
    {
        auto second = line_shape(20, 5, 30, 5);
        second->path_list.AddRectangle(50, 50, 60, 60);
        Pair pair = pair_of(line_shape(0, 0, 10, 0), std::move(second));
        CQB_VemoSubPath* a = pair.a->path_list.subPaths[0].get();
        CQB_VemoSubPath* b = pair.b->path_list.subPaths[0].get();
        CQB_VemoNodeSelection selection;
        selection.AddNode(pair.a, a->LastNode(), a, 0);
        selection.AddNode(pair.b, b->FirstNode(), b, 0);
        CQB_VemoObjectUtilsPathSegmentJoin join;
        ASSERT_TRUE(join.JoinSelectedEndNodes(&selection));
        ASSERT_EQ(pair.group->children.size(), 2u);
        ASSERT_EQ(pair.b->path_list.subPaths.size(), 1u);
        EXPECT_TRUE(pair.b->path_list.subPaths[0]->closed);
        EXPECT_EQ(a->nodes.size(), 4u);
    }
    // a and b in one object: joined, and the object stays.
    {
        auto both = line_shape(0, 0, 10, 0);
        both->path_list.MoveTo(20, 5, 0);
        both->path_list.LineTo(30, 5);
        both->path_list.FinishOpenSubPath(0);
        ASSERT_EQ(both->path_list.subPaths.size(), 2u);
        Pair pair = pair_of(std::move(both), line_shape(100, 0, 110, 0));
        CQB_VemoSubPath* a = pair.a->path_list.subPaths[0].get();
        CQB_VemoSubPath* b = pair.a->path_list.subPaths[1].get();
        CQB_VemoNodeSelection selection;
        selection.AddNode(pair.a, a->LastNode(), a, 0);
        selection.AddNode(pair.a, b->FirstNode(), b, 0);
        CQB_VemoObjectUtilsPathSegmentJoin join;
        ASSERT_TRUE(join.JoinSelectedEndNodes(&selection));
        ASSERT_EQ(pair.group->children.size(), 2u);
        ASSERT_EQ(pair.a->path_list.subPaths.size(), 1u);
        path_segment_join_expect_points(*pair.a->path_list.subPaths[0],
                                        {{0, 0}, {10, 0}, {20, 5}, {30, 5}});
    }
}

TEST(PathSegmentUnjoin, CollectsLeavesAndChangesNothing) {
    Pair pair = pair_of(line_shape(0, 0, 10, 0), line_shape(10, 0, 20, 0));
    CQB_VemoObjectUtilsPathSegmentUnjoin unjoin;
    unjoin.leafObjects.push_back(pair.group.get());
    CQB_VemoObjectUtilsBase::ObjectList leaves;
    unjoin.CollectLeafDescendants(&leaves, 0);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[0], pair.a);
    EXPECT_EQ(leaves[1], pair.b);
    EXPECT_EQ(pair.group->children.size(), 2u);
    EXPECT_EQ(pair.a->path_list.subPaths[0]->nodes.size(), 2u);
}

}  // namespace

namespace {

// Shuffled, half-reversed sides of separate squares join into one loop each, whatever the
// order the cell index meets them in.
TEST(PathSegmentJoin, ShuffledSidesCloseIntoLoops) {
    const int orders[][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7},
        {7, 6, 5, 4, 3, 2, 1, 0},
        {3, 5, 0, 6, 2, 7, 1, 4},
        {4, 0, 7, 3, 1, 6, 2, 5},
    };
    for (const auto& order : orders) {
        std::vector<std::unique_ptr<CQB_VemoObject>> objects;
        for (int index : order) {
            const int square = index / 4, side = index % 4;
            const double x = square * 100.0;
            const PathSegmentJoinPt corners[] = {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}};
            PathSegmentJoinPt from = corners[side], to = corners[(side + 1) % 4];
            if (index % 2 == 1) {
                std::swap(from, to);
            }
            objects.push_back(path_segment_join_polyline({from, to}));
        }
        auto group = join_all(std::move(objects));
        ASSERT_EQ(group->children.size(), 2u);
        for (const auto& child : group->children) {
            ASSERT_EQ(child->path_list.subPaths.size(), 1u);
            // Only a last-to-last join closes; otherwise the loop's two ends simply coincide.
            const CQB_VemoSubPath& loop = *child->path_list.subPaths[0];
            EXPECT_EQ(loop.nodes.size(), 5u);
            EXPECT_DOUBLE_EQ(loop.FirstNode()->x, loop.LastNode()->x);
            EXPECT_DOUBLE_EQ(loop.FirstNode()->y, loop.LastNode()->y);
        }
    }
}

}  // namespace

namespace {

// The join pass done literally, every candidate against every partner, on plain point lists.
struct RefPath {
    std::vector<PathSegmentJoinPt> points;
    bool closed = false;
    bool alive = true;
};

bool ref_meet(const PathSegmentJoinPt& a, const PathSegmentJoinPt& b) {
    return std::fabs(a.x - b.x) < 0.8 && std::fabs(a.y - b.y) < 0.8;
}

int ref_pass(std::vector<RefPath>& paths) {
    std::vector<size_t> partners;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].alive && !paths[i].closed && paths[i].points.size() >= 2) {
            partners.push_back(i);
        }
    }
    const std::vector<size_t> candidates = partners;
    size_t alive_objects = 0;
    for (const RefPath& p : paths) {
        alive_objects += p.alive ? 1 : 0;
    }
    if (alive_objects < 2) {
        return 0;
    }
    int joins = 0;
    for (size_t ai : candidates) {
        RefPath& a = paths[ai];
        if (!a.alive) {
            continue;
        }
        for (size_t bi : partners) {
            if (bi == ai || !paths[bi].alive) {
                continue;
            }
            std::vector<PathSegmentJoinPt>& ap = a.points;
            const std::vector<PathSegmentJoinPt>& bp = paths[bi].points;
            const PathSegmentJoinPt a_first = ap.front(), a_last = ap.back();
            bool close = false;
            if (ref_meet(a_last, bp.front())) {
                ap.insert(ap.end(), bp.begin() + 1, bp.end());
            } else if (ref_meet(a_first, bp.back())) {
                ap.insert(ap.begin(), bp.begin(), bp.end() - 1);
            } else if (ref_meet(a_last, bp.back())) {
                close = ref_meet(bp.front(), a_first);
                ap.insert(ap.end(), bp.rbegin() + 1, bp.rend());
            } else if (ref_meet(a_first, bp.front())) {
                ap.insert(ap.begin(), bp.rbegin(), bp.rend() - 1);
            } else {
                continue;
            }
            paths[bi].alive = false;
            if (close) {
                // Closing adds a node back to the start unless the ends already coincide.
                const PathSegmentJoinPt start = ap.front();
                if (std::hypot(ap.back().x - start.x, ap.back().y - start.y) > 0.01) {
                    ap.push_back(start);
                } else {
                    ap.back() = start;
                }
                a.closed = true;
            }
            ++joins;
        }
    }
    return joins;
}

TEST(PathSegmentJoin, SameResultAsTheFullScan) {
    const double offsets[] = {0, 0.3, 0.79, 0.8, 0.81, -0.5};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::vector<RefPath> reference;
        std::vector<std::unique_ptr<CQB_VemoObject>> objects;
        for (int i = 0; i < 24; ++i) {
            std::vector<PathSegmentJoinPt> points;
            for (int k = 0; k < 2 + static_cast<int>(random() % 2); ++k) {
                points.push_back({(random() % 4) * 5.0 + offsets[random() % 6],
                                  (random() % 4) * 5.0 + offsets[random() % 6]});
            }
            reference.push_back({points});
            objects.push_back(path_segment_join_polyline(points));
        }
        while (ref_pass(reference) > 0) {
        }
        auto group = join_all(std::move(objects));
        std::vector<const RefPath*> alive;
        for (const RefPath& p : reference) {
            if (p.alive) {
                alive.push_back(&p);
            }
        }
        ASSERT_EQ(group->children.size(), alive.size());
        for (size_t i = 0; i < alive.size(); ++i) {
            const CQB_VemoSubPath& got = *group->children[i]->path_list.subPaths[0];
            EXPECT_EQ(got.closed != 0, alive[i]->closed);
            path_segment_join_expect_points(got, alive[i]->points);
        }
    }
}

}  // namespace
