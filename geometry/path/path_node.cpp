// Node creation, copies, anchor lookup and join types.
#include "geometry/path/path_node.h"

#include <cmath>
#include <memory_resource>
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

struct SlotChain {
    NodeSlot* head;
    size_t count;
};

// Slabs live as long as the process. Free slots travel between threads in chains, so a node made
// on a worker and freed on the interface thread is reused by the next worker.
struct SharedSlots {
    std::mutex lock;
    std::vector<std::unique_ptr<NodeSlot[]>> slabs;
    std::vector<SlotChain> chains;
};

SharedSlots& shared_slots() {
    static auto* shared = new SharedSlots();
    return *shared;
}

void return_chain(NodeSlot* head, size_t count) {
    if (!head) {
        return;
    }
    SharedSlots& shared = shared_slots();
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.chains.push_back({head, count});
}

// Each thread keeps its free slots in a working list and at most one full spare chain; more goes
// back to the shared chains, and everything goes back when the thread ends.
thread_local NodeSlot* local_head = nullptr;
thread_local size_t local_count = 0;
thread_local NodeSlot* local_spare = nullptr;

struct ThreadEndReturn {
    bool armed = false;
    ThreadEndReturn() noexcept {}
    ~ThreadEndReturn() {
        return_chain(local_head, local_count);
        return_chain(local_spare, kSlabNodes);
        local_head = local_spare = nullptr;
        local_count = 0;
    }
};
thread_local ThreadEndReturn thread_end_return;

void refill_local() {
    thread_end_return.armed = true;
    if (local_spare) {
        local_head = local_spare;
        local_count = kSlabNodes;
        local_spare = nullptr;
        return;
    }
    SharedSlots& shared = shared_slots();
    std::lock_guard<std::mutex> guard(shared.lock);
    if (!shared.chains.empty()) {
        local_head = shared.chains.back().head;
        local_count = shared.chains.back().count;
        shared.chains.pop_back();
        return;
    }
    // Every slot is linked below: zeroing the slab first would only touch it twice.
    shared.slabs.push_back(std::make_unique_for_overwrite<NodeSlot[]>(kSlabNodes));
    NodeSlot* slab = shared.slabs.back().get();
    for (size_t i = 0; i + 1 < kSlabNodes; ++i) {
        slab[i].next = &slab[i + 1];
    }
    slab[kSlabNodes - 1].next = nullptr;
    local_head = slab;
    local_count = kSlabNodes;
}

void release_local(NodeSlot* slot) {
    slot->next = local_head;
    local_head = slot;
    if (++local_count < kSlabNodes) {
        return;
    }
    return_chain(local_spare, kSlabNodes);
    local_spare = local_head;
    local_head = nullptr;
    local_count = 0;
}
#endif

}  // namespace

void* CQB_VemoPathNode::operator new(std::size_t size) {
#if TARNIX_NODE_SLABS
    if (size == sizeof(CQB_VemoPathNode)) {
        if (!local_head) {
            refill_local();
        }
        NodeSlot* slot = local_head;
        local_head = slot->next;
        --local_count;
        return slot;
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
        release_local(static_cast<NodeSlot*>(p));
        return;
    }
#endif
    ::operator delete(p);
}

namespace tarnix::geometry {

#if TARNIX_NODE_SLABS
namespace {

// Blocks up to 4 KiB are pooled by size; larger ones pass straight to operator new. Like the
// node slabs, the pool lives as long as the process.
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
