// Sweep structures: the crossing queue (a binary min-heap over stable records) and the sweep line
// (an AVL tree with parent links, threaded by left and right neighbour links).
#include "geometry/scanline/sweep.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/scanline/shape.h"

namespace tarnix::geometry {
namespace {

constexpr double kOnLine = 1e-6;

// Crossings go by y, then x; events and heap keys both carry the two.
template <class Position>
bool key_before(const Position& a, const Position& b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

EnginePoint rounded_point(const Shape& shape, int point) {
    if (shape.hasPointData && point < static_cast<int>(shape.pointData.size())) {
        return {shape.pointData[point].roundedX, shape.pointData[point].roundedY};
    }
    return {RoundToGrid(shape.points[point].x), RoundToGrid(shape.points[point].y)};
}

void add_pending(SweepTreeNode* node, int delta) {
    if (node == nullptr || node->source == nullptr) {
        return;
    }
    Shape& shape = *node->source;
    int point = shape.edges[node->edge].LaterPoint();
    if (shape.hasPointData && point >= 0 && point < static_cast<int>(shape.pointData.size())) {
        shape.pointData[point].pending += delta;
    }
}

EnginePoint node_direction(const SweepTreeNode* node) {
    if (node == nullptr || node->source == nullptr) {
        return {};
    }
    return OrientedDirection(*node->source, node->edge);
}

void replace_child(SweepTreeList& list, SweepTreeNode* parent, SweepTreeNode* old,
                   SweepTreeNode* fresh) {
    if (parent == nullptr) {
        list.root = fresh;
    } else if (parent->childLeft == old) {
        parent->childLeft = fresh;
    } else {
        parent->childRight = fresh;
    }
}

int rotate_left(SweepTreeList& list, SweepTreeNode* x) {
    SweepTreeNode* y = x->childRight;
    if (y == nullptr) {
        return kShapeTreeRotation;
    }
    x->childRight = y->childLeft;
    if (y->childLeft != nullptr) {
        y->childLeft->parent = x;
    }
    y->parent = x->parent;
    replace_child(list, x->parent, x, y);
    y->childLeft = x;
    x->parent = y;
    x->balance = x->balance - 1 - std::max(y->balance, 0);
    y->balance = y->balance - 1 + std::min(x->balance, 0);
    return kShapeOk;
}

int rotate_right(SweepTreeList& list, SweepTreeNode* x) {
    SweepTreeNode* y = x->childLeft;
    if (y == nullptr) {
        return kShapeTreeRotation;
    }
    x->childLeft = y->childRight;
    if (y->childRight != nullptr) {
        y->childRight->parent = x;
    }
    y->parent = x->parent;
    replace_child(list, x->parent, x, y);
    y->childRight = x;
    x->parent = y;
    x->balance = x->balance + 1 - std::min(y->balance, 0);
    y->balance = y->balance + 1 + std::max(x->balance, 0);
    return kShapeOk;
}

// Restores a node whose balance reached -2 or +2 with a single or double rotation.
int rebalance(SweepTreeList& list, SweepTreeNode* x) {
    if (x->balance < 0) {
        SweepTreeNode* y = x->childLeft;
        if (y == nullptr) {
            return kShapeTreeRotation;
        }
        if (y->balance > 0) {
            if (int code = rotate_left(list, y); code != kShapeOk) {
                return code;
            }
        }
        return rotate_right(list, x);
    }
    SweepTreeNode* y = x->childRight;
    if (y == nullptr) {
        return kShapeTreeRotation;
    }
    if (y->balance < 0) {
        if (int code = rotate_right(list, y); code != kShapeOk) {
            return code;
        }
    }
    return rotate_left(list, x);
}

int insert_fixup(SweepTreeList& list, SweepTreeNode* node) {
    SweepTreeNode* child = node;
    for (SweepTreeNode* p = node->parent; p != nullptr; child = p, p = p->parent) {
        p->balance += child == p->childLeft ? -1 : 1;
        if (p->balance == 0) {
            return kShapeOk;
        }
        if (p->balance == 2 || p->balance == -2) {
            return rebalance(list, p);
        }
    }
    return kShapeOk;
}

// Walks up from the parent of a removed position whose subtree on side `fromLeft` lost a level.
int remove_fixup(SweepTreeList& list, SweepTreeNode* node, bool fromLeft) {
    while (node != nullptr) {
        node->balance += fromLeft ? 1 : -1;
        if (node->balance == 1 || node->balance == -1) {
            return kShapeOk;
        }
        if (node->balance == 2 || node->balance == -2) {
            SweepTreeNode* parent = node->parent;
            bool wasLeft = parent != nullptr && parent->childLeft == node;
            if (int code = rebalance(list, node); code != kShapeOk) {
                return code;
            }
            SweepTreeNode* top = parent == nullptr ? list.root
                                 : wasLeft         ? parent->childLeft
                                                   : parent->childRight;
            if (top == nullptr || top->balance != 0) {
                return kShapeOk;
            }
            node = top;
        }
        SweepTreeNode* parent = node->parent;
        if (parent == nullptr) {
            return kShapeOk;
        }
        fromLeft = parent->childLeft == node;
        node = parent;
    }
    return kShapeOk;
}

// Drops the queued crossing of two nodes that are about to stop being neighbours.
void remove_event_between(SweepEventQueue& queue, SweepTreeNode* left, SweepTreeNode* right) {
    if (left == nullptr || right == nullptr) {
        return;
    }
    if (right->eventLeft != nullptr) {
        queue.Remove(right->eventLeft);
    }
    if (left->eventRight != nullptr) {
        queue.Remove(left->eventRight);
    }
}

}  // namespace

EnginePoint OrientedDirection(const Shape& shape, int edge) {
    const ShapeEdge& e = shape.edges[edge];
    EnginePoint d{e.dx, e.dy};
    if (shape.hasEdgeData) {
        d = {shape.edgeData[edge].rdx, shape.edgeData[edge].rdy};
    }
    return e.start > e.end ? -d : d;
}

SweepEventQueue::SweepEventQueue(int initialCapacity)
    : capacity(std::max(initialCapacity, 0)),
      heap(static_cast<size_t>(capacity)),
      records(static_cast<size_t>(capacity)),
      keys_(static_cast<size_t>(capacity)) {}

SweepEventQueue::~SweepEventQueue() = default;

void SweepEventQueue::grow() {
    capacity = 2 * capacity + 1;
    heap.resize(static_cast<size_t>(capacity));
    records.resize(static_cast<size_t>(capacity));
    keys_.resize(static_cast<size_t>(capacity));
    // The records moved: the nodes follow them.
    for (int i = 0; i < count; ++i) {
        SweepEvent& event = records[i];
        if (event.left != nullptr) {
            event.left->eventRight = &event;
        }
        if (event.right != nullptr) {
            event.right->eventLeft = &event;
        }
    }
}

void SweepEventQueue::place(int slot, int record, Key key) {
    heap[slot] = record;
    keys_[slot] = key;
    records[record].heapSlot = slot;
}

// Both sifts move the record along a path of slots and write it once where it stops; they
// choose slots exactly as swapping step by step would.
bool SweepEventQueue::sift_up(int slot) {
    const int record = heap[slot];
    const Key key = keys_[slot];
    const int start = slot;
    while (slot > 0) {
        int parent = (slot - 1) / 2;
        if (!key_before(key, keys_[parent])) {
            break;
        }
        place(slot, heap[parent], keys_[parent]);
        slot = parent;
    }
    if (slot == start) {
        return false;
    }
    place(slot, record, key);
    return true;
}

void SweepEventQueue::sift_down(int slot) {
    const int record = heap[slot];
    const Key key = keys_[slot];
    const int start = slot;
    for (;;) {
        int first = 2 * slot + 1;
        int second = first + 1;
        if (first >= count) {
            break;
        }
        int target = -1;
        if (second < count) {
            const Key& a = keys_[first];
            const Key& b = keys_[second];
            if (key_before(a, key)) {
                target = key_before(a, b) ? first : second;
            } else if (key_before(b, key)) {
                target = second;
            }
        } else if (key_before(keys_[first], key)) {
            target = first;
        }
        if (target < 0) {
            break;
        }
        place(slot, heap[target], keys_[target]);
        slot = target;
    }
    if (slot != start) {
        place(slot, record, key);
    }
}

void SweepEventQueue::Add(SweepTreeNode* left, SweepTreeNode* right, EnginePoint position) {
    if (count >= capacity) {
        grow();
    }
    int record = count++;
    SweepEvent& event = records[record];
    event = SweepEvent{left, right, position.x, position.y, -1};
    if (left != nullptr) {
        left->eventRight = &event;
        add_pending(left, 1);
    }
    if (right != nullptr) {
        right->eventLeft = &event;
        add_pending(right, 1);
    }
    place(record, record, {position.y, position.x});
    sift_up(record);
}

SweepEvent* SweepEventQueue::Peek() {
    return count > 0 ? &records[heap[0]] : nullptr;
}

void SweepEventQueue::release(SweepEvent& event) {
    if (event.left != nullptr) {
        add_pending(event.left, -1);
        if (event.left->eventRight == &event) {
            event.left->eventRight = nullptr;
        }
        event.left = nullptr;
    }
    if (event.right != nullptr) {
        add_pending(event.right, -1);
        if (event.right->eventLeft == &event) {
            event.right->eventLeft = nullptr;
        }
        event.right = nullptr;
    }
}

void SweepEventQueue::Remove(SweepEvent* event) {
    if (event == nullptr || event < records.data() || event >= records.data() + count) {
        return;
    }
    int freedRecord = static_cast<int>(event - records.data());
    int freedSlot = event->heapSlot;
    release(*event);
    if (count == 1) {
        count = 0;
        return;
    }
    --count;
    Relocate(&records[count], freedRecord);
    if (freedSlot != count) {
        place(freedSlot, heap[count], keys_[count]);
        if (!sift_up(freedSlot)) {
            sift_down(freedSlot);
        }
    }
}

void SweepEventQueue::Relocate(SweepEvent* record, int slot) {
    SweepEvent* target = &records[slot];
    if (record == target) {
        return;
    }
    *target = *record;
    if (target->left != nullptr) {
        target->left->eventRight = target;
    }
    if (target->right != nullptr) {
        target->right->eventLeft = target;
    }
    heap[target->heapSlot] = slot;
}

SweepTreeList::SweepTreeList(int initialCapacity)
    : capacity(std::max(initialCapacity, 0)), pool(static_cast<size_t>(capacity)) {}

SweepTreeList::~SweepTreeList() = default;

SweepTreeNode* SweepTreeList::Add(Shape* shape, int edge) {
    if (count >= capacity) {
        return nullptr;
    }
    SweepTreeNode* node = &pool[count++];
    *node = SweepTreeNode{};
    node->source = shape;
    node->edge = edge;
    return node;
}

std::vector<const SweepTreeNode*> SweepTreeList::in_order() const {
    std::vector<const SweepTreeNode*> order;
    std::vector<const SweepTreeNode*> stack;
    const SweepTreeNode* node = root;
    while (node != nullptr || !stack.empty()) {
        while (node != nullptr) {
            stack.push_back(node);
            node = node->childLeft;
        }
        node = stack.back();
        stack.pop_back();
        order.push_back(node);
        node = node->childRight;
    }
    return order;
}

int SweepTreeNode::Find(EnginePoint position, const SweepTreeNode* newNode,
                        SweepTreeNode*& insertLeft, SweepTreeNode*& insertRight) {
    EnginePoint n = node_direction(newNode);
    SweepTreeNode* b = this;
    for (;;) {
        const Shape& shape = *b->source;
        EnginePoint start = rounded_point(shape, shape.edges[b->edge].start);
        EnginePoint d = OrientedDirection(shape, b->edge);
        double side = (position.x - start.x) * d.y - (position.y - start.y) * d.x;
        if (std::fabs(side) < kOnLine) {
            // On B's line: the side the new edge heads to just below the point decides.
            side = n.x * d.y - n.y * d.x;
            if (side == 0.0) {
                side = dot(d, n);
                if (side == 0.0) {
                    insertLeft = b;
                    insertRight = b->rightNeighbour;
                    return kFoundExact;
                }
            }
        }
        if (side < 0.0) {
            if (b->childLeft != nullptr) {
                b = b->childLeft;
                continue;
            }
            insertLeft = b->leftNeighbour;
            insertRight = b;
            return insertLeft != nullptr ? kBetween : kLeftmost;
        }
        if (b->childRight != nullptr) {
            b = b->childRight;
            continue;
        }
        insertLeft = b;
        insertRight = b->rightNeighbour;
        return insertRight != nullptr ? kBetween : kRightmost;
    }
}

int SweepTreeNode::attach(SweepTreeList& list, SweepEventQueue& queue, SweepTreeNode* left,
                          SweepTreeNode* right) {
    remove_event_between(queue, left, right);
    SweepTreeNode* under = nullptr;
    bool asLeftChild = false;
    if (left != nullptr && left->childRight == nullptr) {
        under = left;
    } else if (right != nullptr && right->childLeft == nullptr) {
        under = right;
        asLeftChild = true;
    } else {
        return kShapeTreeInsertion;
    }
    childLeft = nullptr;
    childRight = nullptr;
    balance = 0;
    parent = under;
    (asLeftChild ? under->childLeft : under->childRight) = this;
    leftNeighbour = left;
    rightNeighbour = right;
    if (left != nullptr) {
        left->rightNeighbour = this;
    }
    if (right != nullptr) {
        right->leftNeighbour = this;
    }
    return insert_fixup(list, this);
}

int SweepTreeNode::Insert(SweepTreeList& list, SweepEventQueue& queue, const Shape& result,
                          int point) {
    if (list.root == nullptr) {
        list.root = this;
        parent = childLeft = childRight = nullptr;
        leftNeighbour = rightNeighbour = nullptr;
        balance = 0;
        return kShapeOk;
    }
    EnginePoint position = rounded_point(result, point);
    SweepTreeNode* left = nullptr;
    SweepTreeNode* right = nullptr;
    list.root->Find(position, this, left, right);
    return attach(list, queue, left, right);
}

int SweepTreeNode::InsertAt(SweepTreeList& list, SweepEventQueue& queue, SweepTreeNode* reference,
                            int sourcePoint) {
    if (reference == nullptr || source == nullptr) {
        return kShapeTreeInsertion;
    }
    EnginePoint at = rounded_point(*source, sourcePoint);
    EnginePoint n = node_direction(this);
    // Whether a neighbour's edge has an end at the shared point.
    auto touches = [&](const SweepTreeNode* other) {
        const Shape& shape = *other->source;
        const ShapeEdge& e = shape.edges[other->edge];
        if (other->source == source) {
            return e.start == sourcePoint || e.end == sourcePoint;
        }
        return rounded_point(shape, e.start) == at || rounded_point(shape, e.end) == at;
    };
    double a = cross(node_direction(reference), n);
    SweepTreeNode* left = reference;
    SweepTreeNode* right = reference->rightNeighbour;
    if (a > 0.0) {
        while (left != nullptr && touches(left) && cross(node_direction(left), n) > 0.0) {
            right = left;
            left = left->leftNeighbour;
        }
    } else if (a < 0.0) {
        while (right != nullptr && touches(right) && cross(node_direction(right), n) <= 0.0) {
            left = right;
            right = right->rightNeighbour;
        }
    }
    return attach(list, queue, left, right);
}

void SweepTreeNode::RemoveEvents(SweepEventQueue& queue) {
    if (eventLeft != nullptr) {
        queue.Remove(eventLeft);
    }
    // The first removal may have moved this record; read the pointer again.
    if (eventRight != nullptr) {
        queue.Remove(eventRight);
    }
    eventLeft = nullptr;
    eventRight = nullptr;
}

int SweepTreeNode::Remove(SweepTreeList& list, SweepEventQueue& queue) {
    RemoveEvents(queue);
    int code = kShapeOk;
    bool inTree = parent != nullptr ? (parent->childLeft == this || parent->childRight == this)
                                    : list.root == this;
    if (!inTree) {
        code = kShapeTreeRemoval;
    } else if (childLeft != nullptr && childRight != nullptr) {
        // Two children: the in-order predecessor takes this node's place.
        SweepTreeNode* pred = childLeft;
        while (pred->childRight != nullptr) {
            pred = pred->childRight;
        }
        SweepTreeNode* retrace = pred;
        bool fromLeft = true;
        if (pred != childLeft) {
            retrace = pred->parent;
            fromLeft = false;
            retrace->childRight = pred->childLeft;
            if (pred->childLeft != nullptr) {
                pred->childLeft->parent = retrace;
            }
            pred->childLeft = childLeft;
            childLeft->parent = pred;
        }
        pred->childRight = childRight;
        childRight->parent = pred;
        pred->parent = parent;
        replace_child(list, parent, this, pred);
        pred->balance = balance;
        code = remove_fixup(list, retrace, fromLeft);
    } else {
        SweepTreeNode* child = childLeft != nullptr ? childLeft : childRight;
        if (child != nullptr) {
            child->parent = parent;
        }
        bool fromLeft = parent != nullptr && parent->childLeft == this;
        replace_child(list, parent, this, child);
        code = remove_fixup(list, parent, fromLeft);
    }
    parent = childLeft = childRight = nullptr;
    balance = 0;

    if (leftNeighbour != nullptr) {
        leftNeighbour->rightNeighbour = rightNeighbour;
    }
    if (rightNeighbour != nullptr) {
        rightNeighbour->leftNeighbour = leftNeighbour;
    }
    leftNeighbour = rightNeighbour = nullptr;

    // Keep the pool contiguous: the last node moves into this slot.
    if (list.count <= 0 || this < list.pool.data() || this >= list.pool.data() + list.count) {
        return kShapeTreeRemoval;
    }
    SweepTreeNode* last = &list.pool[list.count - 1];
    --list.count;
    if (last != this) {
        last->Relocate(this);
        if (list.root == last) {
            list.root = this;
        }
        *last = SweepTreeNode{};
    }
    if (list.count == 0) {
        list.root = nullptr;
    }
    return code;
}

void SweepTreeNode::Relocate(SweepTreeNode* slot) {
    if (slot == this) {
        return;
    }
    *slot = *this;
    if (leftNeighbour != nullptr) {
        leftNeighbour->rightNeighbour = slot;
    }
    if (rightNeighbour != nullptr) {
        rightNeighbour->leftNeighbour = slot;
    }
    if (parent != nullptr) {
        if (parent->childLeft == this) {
            parent->childLeft = slot;
        } else if (parent->childRight == this) {
            parent->childRight = slot;
        }
    }
    if (childLeft != nullptr) {
        childLeft->parent = slot;
    }
    if (childRight != nullptr) {
        childRight->parent = slot;
    }
    if (source != nullptr && source->hasSweepState && edge >= 0 &&
        edge < static_cast<int>(source->sweepState.size()) &&
        source->sweepState[edge].node == this) {
        source->sweepState[edge].node = slot;
    }
    if (eventLeft != nullptr) {
        eventLeft->right = slot;
    }
    if (eventRight != nullptr) {
        eventRight->left = slot;
    }
}

bool SweepTreeNode::SwapWithRight() {
    SweepTreeNode* right = rightNeighbour;
    if (right == nullptr) {
        return false;
    }
    std::swap(source, right->source);
    std::swap(edge, right->edge);
    for (SweepTreeNode* node : {this, right}) {
        Shape* shape = node->source;
        if (shape != nullptr && shape->hasSweepState && node->edge >= 0 &&
            node->edge < static_cast<int>(shape->sweepState.size())) {
            shape->sweepState[node->edge].node = node;
        }
    }
    return true;
}

void SweepTreeNode::ConvertTo(SweepEventQueue& queue, Shape* shape, int newEdge) {
    RemoveEvents(queue);
    source = shape;
    edge = newEdge;
}

}  // namespace tarnix::geometry
