// Node creation, copies, anchor lookup and join types.
#include "geometry/path/path_node.h"

#include <cmath>
#include <memory_resource>
#include <new>

#include "geometry/path/detail/slot_slabs.h"

namespace {

#if TARNIX_SLOT_SLABS
using NodeSlabs =
    tarnix::geometry::detail::SlotSlabs<sizeof(CQB_VemoPathNode), alignof(CQB_VemoPathNode)>;
#endif

}  // namespace

void* CQB_VemoPathNode::operator new(std::size_t size) {
#if TARNIX_SLOT_SLABS
    if (size == sizeof(CQB_VemoPathNode)) {
        return NodeSlabs::Take();
    }
#endif
    return ::operator new(size);
}

void CQB_VemoPathNode::operator delete(void* p, std::size_t size) noexcept {
    if (!p) {
        return;
    }
#if TARNIX_SLOT_SLABS
    if (size == sizeof(CQB_VemoPathNode)) {
        NodeSlabs::Give(p);
        return;
    }
#endif
    ::operator delete(p);
}

namespace tarnix::geometry {

#if TARNIX_SLOT_SLABS
namespace {

// Blocks up to 4 KiB are pooled by size; larger ones pass straight to operator new. Like the
// slot slabs, the pool lives as long as the process.
std::pmr::memory_resource& path_blocks() {
    static auto* pool = new std::pmr::synchronized_pool_resource(
        std::pmr::pool_options{0, 4096}, std::pmr::new_delete_resource());
    return *pool;
}

}  // namespace

void* allocate_path_block(std::size_t bytes, std::size_t alignment) {
    return path_blocks().allocate(bytes, alignment);
}

void free_path_block(void* block, std::size_t bytes, std::size_t alignment) noexcept {
    if (block) {
        path_blocks().deallocate(block, bytes, alignment);
    }
}
#else
void* allocate_path_block(std::size_t bytes, std::size_t alignment) {
    return ::operator new(bytes, std::align_val_t{alignment});
}

void free_path_block(void* block, std::size_t, std::size_t alignment) noexcept {
    // The unsized form: clang declares the sized one only with -fsized-deallocation.
    ::operator delete(block, std::align_val_t{alignment});
}
#endif

std::unique_ptr<CQB_VemoPathNode> make_node(double x, double y, int32_t kind) {
    auto node = std::make_unique<CQB_VemoPathNode>();
    node->PlaceAt(x, y);
    node->kind = kind;
    return node;
}

void relink(NodeVector& nodes) {
    CQB_VemoPathNode* prev = nullptr;
    for (auto& node : nodes) {
        node->prev = prev;
        node->next = nullptr;
        if (prev) {
            prev->next = node.get();
        }
        prev = node.get();
    }
}

}  // namespace tarnix::geometry

std::unique_ptr<CQB_VemoPathNode> CopyNode(const CQB_VemoPathNode& source, bool resetBase) {
    auto node = std::make_unique<CQB_VemoPathNode>();
    node->x = source.x;
    node->y = source.y;
    node->reserved = source.reserved;
    node->kind = source.kind;
    node->joinType = source.joinType;
    // With the flag the base is re-seated on the current position (the transform is made
    // permanent).
    node->x0 = resetBase ? source.x : source.x0;
    node->y0 = resetBase ? source.y : source.y0;
    return node;
}

CQB_VemoPathNode* PrevAnchorNode(CQB_VemoPathNode* node) {
    while (node && node->IsControl()) {
        node = node->prev;
    }
    return node;
}

CQB_VemoPathNode* NextAnchorNode(CQB_VemoPathNode* node) {
    while (node && node->IsControl()) {
        node = node->next;
    }
    return node;
}

void SetNodeJoinType(CQB_VemoPathNode* node, int32_t joinType) {
    node->joinType = joinType;
    uint8_t visible = joinType == kJoinCorner ? 0 : 1;
    for (CQB_VemoPathNode* neighbour : {node->prev, node->next}) {
        if (neighbour && neighbour->IsControl()) {
            neighbour->flags[CQB_VemoPathNode::kFlagVisible] = visible;
        }
    }
}

namespace {

bool is_control(const CQB_VemoPathNode* node) {
    return node != nullptr && node->IsControl();
}

void shift_node(CQB_VemoPathNode* node, double dx, double dy) {
    node->x += dx;
    node->y += dy;
    node->x0 += dx;
    node->y0 += dy;
}

}  // namespace

bool TouchesCubic(const CQB_VemoPathNode* node) {
    if (node == nullptr) {
        return false;
    }
    const CQB_VemoPathNode* next = node->next;
    const CQB_VemoPathNode* prev = node->prev;
    if (is_control(next) && is_control(next->next)) {
        return true;
    }
    if (is_control(prev) && is_control(prev->prev)) {
        return true;
    }
    return is_control(prev) && is_control(next);
}

void CQB_VemoPathNode::MoveBy(double dx, double dy) {
    shift_node(this, dx, dy);
    if (!IsControl()) {
        if (TouchesCubic(this)) {
            for (CQB_VemoPathNode* handle : {next, prev}) {
                if (is_control(handle)) {
                    shift_node(handle, dx, dy);
                }
            }
        }
        return;
    }
    CQB_VemoPathNode* point = nullptr;
    CQB_VemoPathNode* opposite = nullptr;
    if (prev != nullptr && !prev->IsControl()) {
        point = prev;
        opposite = point->prev;
    } else if (next != nullptr && !next->IsControl()) {
        point = next;
        opposite = point->next;
    } else {
        return;
    }
    if (opposite == nullptr ||
        (point->joinType != kJoinSmooth && point->joinType != kJoinSymmetric)) {
        return;
    }
    const double ux = point->x0 - x0;
    const double uy = point->y0 - y0;
    const double own = std::hypot(ux, uy);
    if (own <= 0) {
        return;
    }
    const double length = point->joinType == kJoinSymmetric
                              ? own
                              : std::hypot(opposite->x0 - point->x0, opposite->y0 - point->y0);
    opposite->x0 = point->x0 + ux / own * length;
    opposite->y0 = point->y0 + uy / own * length;
    opposite->x = opposite->x0;
    opposite->y = opposite->y0;
}
