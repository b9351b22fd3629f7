// Node creation, copies, anchor lookup and join types.
#include "geometry/path/path_node.h"

#include <mutex>
#include <new>

// Under AddressSanitizer nodes come from the ordinary allocator so that stray and leaked nodes
// are still reported.
#if defined(__SANITIZE_ADDRESS__)
#define TARNIX_NODE_SLABS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNIX_NODE_SLABS 0
#endif
#endif
#ifndef TARNIX_NODE_SLABS
#define TARNIX_NODE_SLABS 1
#endif

namespace {

#if TARNIX_NODE_SLABS
union NodeSlot {
    NodeSlot* next;
    alignas(CQB_VemoPathNode) unsigned char bytes[sizeof(CQB_VemoPathNode)];
};

constexpr size_t kSlabNodes = 4096;

// Slabs live as long as the process: a node may be freed on another thread than the one that
// made it, and then simply joins that thread's free list.
NodeSlot* new_slab() {
    static std::mutex lock;
    static auto* slabs = new std::vector<std::unique_ptr<NodeSlot[]>>();
    std::lock_guard<std::mutex> guard(lock);
    slabs->push_back(std::make_unique<NodeSlot[]>(kSlabNodes));
    return slabs->back().get();
}

thread_local NodeSlot* free_slots = nullptr;
thread_local NodeSlot* fresh_slots = nullptr;
thread_local size_t fresh_left = 0;
#endif

}  // namespace

void* CQB_VemoPathNode::operator new(std::size_t size) {
#if TARNIX_NODE_SLABS
    if (size == sizeof(CQB_VemoPathNode)) {
        if (NodeSlot* slot = free_slots) {
            free_slots = slot->next;
            return slot;
        }
        if (fresh_left == 0) {
            fresh_slots = new_slab();
            fresh_left = kSlabNodes;
        }
        --fresh_left;
        return fresh_slots++;
    }
#endif
    return ::operator new(size);
}

void CQB_VemoPathNode::operator delete(void* p, std::size_t size) noexcept {
    if (!p) {
        return;
    }
#if TARNIX_NODE_SLABS
    if (size == sizeof(CQB_VemoPathNode)) {
        auto* slot = static_cast<NodeSlot*>(p);
        slot->next = free_slots;
        free_slots = slot;
        return;
    }
#endif
    ::operator delete(p);
}

namespace tarnix::geometry {

std::unique_ptr<CQB_VemoPathNode> make_node(double x, double y, int32_t kind) {
    auto node = std::make_unique<CQB_VemoPathNode>();
    node->x = node->x0 = x;
    node->y = node->y0 = y;
    node->kind = kind;
    return node;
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
