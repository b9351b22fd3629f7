// Structures of the engine's sweeps: the queue of crossings ordered by position and the sweep line,
// a balanced tree of the edges crossing it with left and right neighbour links.
#pragma once

#include <vector>

#include "geometry/scanline/engine_point.h"

namespace tarnix::geometry {

class Shape;
class SweepTreeNode;
class SweepTreeList;

// Direction of an edge from its earlier to its later point in sweep order (rounded vector).
EnginePoint OrientedDirection(const Shape& shape, int edge);

struct SweepEvent {
    SweepTreeNode* left = nullptr;
    SweepTreeNode* right = nullptr;
    double x = 0.0;
    double y = 0.0;
    int heapSlot = -1;
};

// Min-heap of crossings by (y, x). Records keep their slot while queued, except that the last
// record moves into a freed one. The queue grows when full, so no crossing is ever dropped.
class SweepEventQueue {
public:
    explicit SweepEventQueue(int capacity);
    virtual ~SweepEventQueue();
    SweepEventQueue(const SweepEventQueue&) = delete;
    SweepEventQueue& operator=(const SweepEventQueue&) = delete;

    void Add(SweepTreeNode* left, SweepTreeNode* right, EnginePoint position);
    SweepEvent* Peek();
    void Remove(SweepEvent* event);
    void Relocate(SweepEvent* record, int slot);

    int count = 0;
    int capacity = 0;
    std::vector<int> heap;
    std::vector<SweepEvent> records;

private:
    // The position of the record in each heap slot, kept beside the slot so that sifting
    // compares neighbouring memory instead of reaching into the records.
    struct Key {
        double y = 0.0;
        double x = 0.0;
    };

    void grow();
    void release(SweepEvent& event);
    bool sift_up(int slot);
    void sift_down(int slot);
    void place(int slot, int record, Key key);

    std::vector<Key> keys_;
};

class SweepTreeNode {
public:
    // Where SweepTreeNode::Find places a new node.
    enum FindResult : int { kFoundExact = 1, kLeftmost = 2, kRightmost = 3, kBetween = 4 };

    // Descends from this node (the root) to the place of `newNode`'s edge at `position`.
    int Find(EnginePoint position, const SweepTreeNode* newNode, SweepTreeNode*& insertLeft,
             SweepTreeNode*& insertRight);
    // Tree operations answer 0 or a tree result code (1 rotation, 2 removal, 3 insertion).
    [[nodiscard]] int Insert(SweepTreeList& list, SweepEventQueue& queue, const Shape& result,
                             int point);
    [[nodiscard]] int InsertAt(SweepTreeList& list, SweepEventQueue& queue,
                               SweepTreeNode* reference, int sourcePoint);
    [[nodiscard]] int Remove(SweepTreeList& list, SweepEventQueue& queue);
    void RemoveEvents(SweepEventQueue& queue);
    void Relocate(SweepTreeNode* slot);
    // At a crossing: trade edges with the right neighbour; tree and links stay.
    bool SwapWithRight();
    // Continues an edge that ends here by one that starts here, keeping the tree position.
    void ConvertTo(SweepEventQueue& queue, Shape* shape, int newEdge);

    SweepTreeNode* leftNeighbour = nullptr;
    SweepTreeNode* rightNeighbour = nullptr;
    SweepTreeNode* childLeft = nullptr;
    SweepTreeNode* childRight = nullptr;
    SweepTreeNode* parent = nullptr;
    int balance = 0;  // height of the right subtree minus that of the left
    SweepEvent* eventLeft = nullptr;
    SweepEvent* eventRight = nullptr;
    Shape* source = nullptr;
    int edge = -1;
    // Winding numbers just left and right of the edge on the sweep line; kept only by sweeps that
    // drop crossings hidden inside the filled area.
    int windLeft = 0;
    int windRight = 0;

private:
    int attach(SweepTreeList& list, SweepEventQueue& queue, SweepTreeNode* left,
               SweepTreeNode* right);
};

// Fixed pool of sweep-line nodes, one per source edge at most; nodes in use are contiguous.
class SweepTreeList {
public:
    explicit SweepTreeList(int capacity);
    virtual ~SweepTreeList();
    SweepTreeList(const SweepTreeList&) = delete;
    SweepTreeList& operator=(const SweepTreeList&) = delete;

    SweepTreeNode* Add(Shape* shape, int edge);

    // Nodes from left to right, for checks.
    std::vector<const SweepTreeNode*> in_order() const;

    int count = 0;
    int capacity = 0;
    std::vector<SweepTreeNode> pool;
    SweepTreeNode* root = nullptr;
};

}  // namespace tarnix::geometry
