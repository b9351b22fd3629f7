// Tests of the sweep structures: the crossing queue and the sweep line.
#include <gtest/gtest.h>

#include <algorithm>

#include "geometry/scanline/shape.h"
#include "geometry/scanline/sweep.h"

namespace tarnix::geometry {
namespace {

std::vector<EnginePoint> drain(SweepEventQueue& queue) {
    std::vector<EnginePoint> order;
    while (SweepEvent* event = queue.Peek()) {
        order.push_back({event->x, event->y});
        queue.Remove(event);
    }
    return order;
}

void expect_records_reachable(const SweepEventQueue& queue) {
    for (int i = 0; i < queue.count; ++i) {
        const SweepEvent& event = queue.records[i];
        EXPECT_EQ(queue.heap[event.heapSlot], i);
        if (event.left != nullptr) {
            EXPECT_EQ(event.left->eventRight, &event);
        }
        if (event.right != nullptr) {
            EXPECT_EQ(event.right->eventLeft, &event);
        }
    }
}

bool sweep_before(EnginePoint a, EnginePoint b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

TEST(ScanlineSweepQueue, ReleasesByRowThenColumn) {
    SweepEventQueue queue(3);
    SweepTreeNode a, b, c, d;
    queue.Add(&a, &b, {3, 5});
    queue.Add(&b, &c, {1, 5});
    queue.Add(&c, &d, {9, 4});
    EXPECT_EQ(drain(queue), (std::vector<EnginePoint>{{9, 4}, {1, 5}, {3, 5}}));
    EXPECT_EQ(queue.count, 0);
    EXPECT_EQ(queue.Peek(), nullptr);
    for (SweepTreeNode* node : {&a, &b, &c, &d}) {
        EXPECT_EQ(node->eventLeft, nullptr);
        EXPECT_EQ(node->eventRight, nullptr);
    }
}

TEST(ScanlineSweepQueue, GrowsInsteadOfDroppingCrossings) {
    // Far more crossings than the initial capacity: none is lost, none dangles.
    std::vector<SweepTreeNode> nodes(41);
    SweepEventQueue queue(2);
    unsigned seed = 12345;
    std::vector<EnginePoint> added;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1103515245u + 12345u;
        EnginePoint p{static_cast<double>((seed >> 8) % 7), static_cast<double>((seed >> 16) % 5)};
        queue.Add(&nodes[i], &nodes[i + 1], p);
        added.push_back(p);
    }
    EXPECT_EQ(queue.count, 40);
    EXPECT_GE(queue.capacity, 40);
    expect_records_reachable(queue);

    // Remove from the middle of the heap, then check the rest comes out in order.
    for (int i = 0; i < 40; i += 3) {
        ASSERT_NE(nodes[i].eventRight, nullptr);
        EnginePoint p{nodes[i].eventRight->x, nodes[i].eventRight->y};
        queue.Remove(nodes[i].eventRight);
        added.erase(std::find(added.begin(), added.end(), p));
        expect_records_reachable(queue);
    }
    std::vector<EnginePoint> order = drain(queue);
    ASSERT_EQ(order.size(), added.size());
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), sweep_before));
}

TEST(ScanlineSweepQueue, PendingCountsOnTheLaterEndPoint) {
    Shape shape;
    shape.MakeSweepData();
    shape.AddPoint({0, 0});
    shape.AddPoint({0, 10});
    shape.AddPoint({5, 0});
    shape.AddPoint({-5, 10});
    shape.AddEdge(0, 1);
    shape.AddEdge(3, 2);
    shape.InitPointData();
    SweepTreeNode left, right;
    left.source = &shape;
    left.edge = 0;
    right.source = &shape;
    right.edge = 1;
    SweepEventQueue queue(1);
    queue.Add(&left, &right, {0, 5});
    EXPECT_EQ(shape.pointData[1].pending, 1);
    EXPECT_EQ(shape.pointData[3].pending, 1);
    EXPECT_EQ(shape.pointData[0].pending, 0);
    EXPECT_EQ(shape.pointData[2].pending, 0);
    queue.Remove(left.eventRight);
    EXPECT_EQ(shape.pointData[1].pending, 0);
    EXPECT_EQ(shape.pointData[3].pending, 0);
}

// A source of vertical edges i: (2i, 0) -> (2i, 100), and a result with one point per edge top.
class ScanlineSweepLineTest : public testing::Test {
protected:
    void build(int edges) {
        source.MakeSweepData();
        result.MakePointData(true);
        for (int i = 0; i < edges; ++i) {
            source.AddPoint({2.0 * i, 0});
            source.AddPoint({2.0 * i, 100});
            source.AddEdge(2 * i, 2 * i + 1);
            result.AddPoint({2.0 * i, 0});
        }
        source.InitPointData();
        source.InitEdgeData();
        list = std::make_unique<SweepTreeList>(edges + 2);
        queue = std::make_unique<SweepEventQueue>(edges);
    }

    SweepTreeNode* insert(int edge, int point) {
        SweepTreeNode* node = list->Add(&source, edge);
        source.sweepState[edge].node = node;
        EXPECT_EQ(node->Insert(*list, *queue, result, point), kShapeOk);
        return node;
    }

    int remove(int edge) {
        SweepTreeNode* node = source.sweepState[edge].node;
        source.sweepState[edge].node = nullptr;
        return node->Remove(*list, *queue);
    }

    int height(const SweepTreeNode* node) {
        if (node == nullptr) {
            return 0;
        }
        if (node->childLeft != nullptr) {
            EXPECT_EQ(node->childLeft->parent, node);
        }
        if (node->childRight != nullptr) {
            EXPECT_EQ(node->childRight->parent, node);
        }
        int left = height(node->childLeft);
        int right = height(node->childRight);
        EXPECT_EQ(node->balance, right - left);
        EXPECT_LE(std::abs(right - left), 1);
        return 1 + std::max(left, right);
    }

    // Edges from left to right along the neighbour links, checked against the tree.
    std::vector<int> line() {
        std::vector<int> edges;
        std::vector<const SweepTreeNode*> tree = list->in_order();
        const SweepTreeNode* node = tree.empty() ? nullptr : tree.front();
        EXPECT_TRUE(node == nullptr || node->leftNeighbour == nullptr);
        for (const SweepTreeNode* expected : tree) {
            EXPECT_EQ(node, expected);
            if (node == nullptr) {
                break;
            }
            edges.push_back(node->edge);
            node = node->rightNeighbour;
        }
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(static_cast<int>(tree.size()), list->count);
        if (list->root != nullptr) {
            EXPECT_EQ(list->root->parent, nullptr);
        }
        height(list->root);
        for (int k = 0; k < list->count; ++k) {
            const SweepTreeNode& pooled = list->pool[k];
            EXPECT_EQ(pooled.source->sweepState[pooled.edge].node, &pooled);
        }
        return edges;
    }

    Shape source;
    Shape result;
    std::unique_ptr<SweepTreeList> list;
    std::unique_ptr<SweepEventQueue> queue;
};

TEST_F(ScanlineSweepLineTest, InsertAndRemoveKeepOrderBalanceAndEdgeStates) {
    const int n = 20;
    build(n);
    std::vector<int> expected;
    for (int k = 0; k < n; ++k) {
        int edge = (k * 7) % n;
        insert(edge, edge);
        expected.insert(std::upper_bound(expected.begin(), expected.end(), edge), edge);
        ASSERT_EQ(line(), expected);
    }
    // A crossing between every pair of neighbours.
    for (SweepTreeNode* node = source.sweepState[0].node; node->rightNeighbour != nullptr;
         node = node->rightNeighbour) {
        queue->Add(node, node->rightNeighbour, {1, 1});
    }
    for (int k = 0; k < n; ++k) {
        int edge = (k * 13 + 5) % n;
        ASSERT_EQ(remove(edge), kShapeOk);
        expected.erase(std::find(expected.begin(), expected.end(), edge));
        ASSERT_EQ(line(), expected);
        expect_records_reachable(*queue);
        for (int i = 0; i < queue->count; ++i) {
            EXPECT_EQ(queue->records[i].left->rightNeighbour, queue->records[i].right);
        }
    }
    EXPECT_EQ(list->root, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(queue->count, 0);
}

TEST_F(ScanlineSweepLineTest, RemovingRelocatesTheLastPoolNode) {
    build(3);
    insert(0, 0);
    insert(1, 1);
    insert(2, 2);
    SweepTreeNode* last = &list->pool[2];
    ASSERT_EQ(last->edge, 2);
    ASSERT_EQ(remove(2), kShapeOk);
    EXPECT_EQ(line(), (std::vector<int>{0, 1}));
    ASSERT_EQ(remove(0), kShapeOk);
    // Edge 1's node moved from slot 1 into slot 0.
    EXPECT_EQ(source.sweepState[1].node, &list->pool[0]);
    EXPECT_EQ(list->root, &list->pool[0]);
    EXPECT_EQ(line(), (std::vector<int>{1}));
}

TEST_F(ScanlineSweepLineTest, FindPlacesBySide) {
    build(3);
    insert(0, 0);
    insert(2, 2);
    SweepTreeNode* probe = list->Add(&source, 1);
    SweepTreeNode* left = nullptr;
    SweepTreeNode* right = nullptr;
    struct Case {
        EnginePoint at;
        int result;
        int leftEdge, rightEdge;
    };
    const Case cases[] = {
        {{-1, 0}, SweepTreeNode::kLeftmost, -1, 0},
        {{1, 50}, SweepTreeNode::kBetween, 0, 2},
        {{5, 0}, SweepTreeNode::kRightmost, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        EXPECT_EQ(list->root->Find(c.at, probe, left, right), c.result);
        EXPECT_EQ(left != nullptr ? left->edge : -1, c.leftEdge);
        EXPECT_EQ(right != nullptr ? right->edge : -1, c.rightEdge);
    }
}

TEST(ScanlineSweepLine, ParallelEdgeOnTheSameLineGoesRight) {
    Shape source;
    source.MakeSweepData();
    source.AddPoint({0, 0});
    source.AddPoint({0, 10});
    source.AddPoint({0, 2});
    source.AddPoint({0, 8});
    source.AddPoint({5, 0});
    source.AddPoint({5, 10});
    source.AddEdge(0, 1);
    source.AddEdge(2, 3);
    source.AddEdge(4, 5);
    source.InitPointData();
    source.InitEdgeData();
    Shape result;
    result.MakePointData(true);
    result.AddPoint({0, 0});
    result.AddPoint({5, 0});
    result.AddPoint({0, 2});
    SweepTreeList list(3);
    SweepEventQueue queue(3);
    SweepTreeNode* a = list.Add(&source, 0);
    SweepTreeNode* c = list.Add(&source, 2);
    SweepTreeNode* b = list.Add(&source, 1);
    ASSERT_EQ(a->Insert(list, queue, result, 0), kShapeOk);
    ASSERT_EQ(c->Insert(list, queue, result, 1), kShapeOk);
    queue.Add(a, c, {3, 9});
    ASSERT_EQ(b->Insert(list, queue, result, 2), kShapeOk);
    EXPECT_EQ(a->rightNeighbour, b);
    EXPECT_EQ(b->rightNeighbour, c);
    // The crossing of the two nodes that are no longer neighbours is gone.
    EXPECT_EQ(queue.count, 0);
    EXPECT_EQ(a->eventRight, nullptr);
    EXPECT_EQ(c->eventLeft, nullptr);
}

TEST(ScanlineSweepLine, EdgeStartingOnAnotherGoesToTheSideItHeadsTo) {
    // A vertical edge (0, 0) -> (0, 10); a new edge starts on it at (0, 4) and leaves at an angle.
    struct Case {
        EnginePoint end;
        bool right;
    };
    const Case cases[] = {{{3, 9}, true}, {{-3, 9}, false}, {{6, 5}, true}, {{-6, 5}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.x);
        Shape source;
        source.MakeSweepData();
        source.AddPoint({0, 0});
        source.AddPoint({0, 4});
        source.AddPoint({0, 10});
        source.AddPoint(c.end);
        source.AddEdge(0, 2);
        source.AddEdge(1, 3);
        source.InitPointData();
        source.InitEdgeData();
        Shape result;
        result.MakePointData(true);
        result.AddPoint({0, 0});
        result.AddPoint({0, 4});
        SweepTreeList list(2);
        SweepEventQueue queue(2);
        SweepTreeNode* vertical = list.Add(&source, 0);
        SweepTreeNode* leaving = list.Add(&source, 1);
        ASSERT_EQ(vertical->Insert(list, queue, result, 0), kShapeOk);
        ASSERT_EQ(leaving->Insert(list, queue, result, 1), kShapeOk);
        EXPECT_EQ(vertical->rightNeighbour == leaving, c.right);
        EXPECT_EQ(vertical->leftNeighbour == leaving, !c.right);
    }
}

TEST(ScanlineSweepLine, InsertAtOrdersEdgesLeavingOnePoint) {
    Shape source;
    source.MakeSweepData();
    int p = source.AddPoint({5, 0});
    source.AddPoint({5, 10});
    source.AddPoint({8, 10});
    source.AddPoint({2, 10});
    source.AddPoint({9, 10});
    int down = source.AddEdge(p, 1);
    int downRight = source.AddEdge(p, 2);
    int downLeft = source.AddEdge(p, 3);
    int steepRight = source.AddEdge(p, 4);
    source.InitPointData();
    source.InitEdgeData();
    Shape result;
    result.MakePointData(true);
    result.AddPoint({5, 0});
    SweepTreeList list(4);
    SweepEventQueue queue(4);
    SweepTreeNode* reference = list.Add(&source, down);
    ASSERT_EQ(reference->Insert(list, queue, result, 0), kShapeOk);
    for (int edge : {downRight, downLeft, steepRight}) {
        SweepTreeNode* node = list.Add(&source, edge);
        ASSERT_EQ(node->InsertAt(list, queue, reference, p), kShapeOk);
    }
    std::vector<int> order;
    for (const SweepTreeNode* node : list.in_order()) {
        order.push_back(node->edge);
    }
    EXPECT_EQ(order, (std::vector<int>{downLeft, down, downRight, steepRight}));
    SweepTreeNode* stray = list.Add(&source, down);
    EXPECT_EQ(stray, nullptr);
}

TEST_F(ScanlineSweepLineTest, ExchangeAndConversionKeepTheTree) {
    build(4);
    for (int edge = 0; edge < 3; ++edge) {
        insert(edge, edge);
    }
    SweepTreeNode* first = source.sweepState[0].node;
    SweepTreeNode* second = source.sweepState[1].node;
    queue->Add(first, second, {1, 1});
    queue->Add(second, source.sweepState[2].node, {3, 1});
    ASSERT_TRUE(first->SwapWithRight());
    EXPECT_EQ(first->edge, 1);
    EXPECT_EQ(second->edge, 0);
    EXPECT_EQ(source.sweepState[0].node, second);
    EXPECT_EQ(source.sweepState[1].node, first);
    EXPECT_EQ(first->eventRight, second->eventLeft);
    EXPECT_EQ(line(), (std::vector<int>{1, 0, 2}));
    EXPECT_FALSE(source.sweepState[2].node->SwapWithRight());

    // Edge 0 (now in the middle node) continues as edge 3.
    source.sweepState[0].node = nullptr;
    second->ConvertTo(*queue, &source, 3);
    source.sweepState[3].node = second;
    EXPECT_EQ(queue->count, 0);
    EXPECT_EQ(second->eventLeft, nullptr);
    EXPECT_EQ(line(), (std::vector<int>{1, 3, 2}));
}

TEST_F(ScanlineSweepLineTest, ErrorCodesReachTheCaller) {
    build(2);
    SweepTreeNode* inTree = insert(0, 0);
    SweepTreeNode* loose = list->Add(&source, 1);
    EXPECT_EQ(loose->Remove(*list, *queue), kShapeTreeRemoval);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(list->root, inTree);
    SweepTreeNode* again = list->Add(&source, 1);
    EXPECT_EQ(again->InsertAt(*list, *queue, nullptr, 2), kShapeTreeInsertion);
}

}  // namespace
}  // namespace tarnix::geometry
