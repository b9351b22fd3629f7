// One node of a sub-path's chain, and the node helpers the text and node-editing code share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

struct CQB_VemoSubPath;

enum NodeKind : int32_t { kNodePoint = 0, kNodeControl = 2 };
enum JoinType : int32_t { kJoinCusp = 0, kJoinCorner = 1, kJoinSmooth = 2, kJoinSymmetric = 3 };

struct CQB_VemoPathNode {
    enum Flag { kFlagReserved = 0, kFlagPenMark = 1, kFlagHandleShown = 2, kFlagVisible = 3 };

    double x = 0, y = 0;  // current position
    uint64_t reserved = 0;
    double x0 = 0, y0 = 0;  // base position
    int32_t kind = kNodePoint;
    uint8_t flags[4] = {0, 0, 0, 1};
    CQB_VemoPathNode* prev = nullptr;
    CQB_VemoPathNode* next = nullptr;
    CQB_VemoSubPath* owner = nullptr;
    int32_t joinType = kJoinCusp;

    bool IsControl() const { return kind == kNodeControl; }
    // Edits put the current and the base position alike.
    void PlaceAt(double px, double py) {
        x = x0 = px;
        y = y0 = py;
    }
    void TakePositionOf(const CQB_VemoPathNode& other) {
        x = other.x;
        y = other.y;
        x0 = other.x0;
        y0 = other.y0;
    }
    // Moves position and base by (dx, dy), carrying the handles of a point node along and
    // keeping the opposite handle of a smooth or symmetric node in line with a moved handle.
    void MoveBy(double dx, double dy);

    // Nodes are made and freed by the hundred thousand when outlines are flattened; they come
    // from per-thread slabs.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};

namespace tarnix::geometry {

// Sub-paths and their node arrays come from a shared pool. A trace makes hundreds of thousands
// of them at once, just after the tracing library has cut the general heap into small pieces,
// where each block would cost a long search.
void* allocate_path_block(std::size_t bytes, std::size_t alignment);
void free_path_block(void* block, std::size_t bytes, std::size_t alignment) noexcept;

template <class T>
struct PathBlockAllocator {
    using value_type = T;
    using is_always_equal = std::true_type;

    PathBlockAllocator() = default;
    template <class U>
    PathBlockAllocator(const PathBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(allocate_path_block(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        free_path_block(p, n * sizeof(T), alignof(T));
    }
    template <class U>
    bool operator==(const PathBlockAllocator<U>&) const noexcept {
        return true;
    }
};

using NodeVector = std::vector<std::unique_ptr<CQB_VemoPathNode>,
                               PathBlockAllocator<std::unique_ptr<CQB_VemoPathNode>>>;

// A new unlinked node with current and base position at (x, y).
std::unique_ptr<CQB_VemoPathNode> make_node(double x, double y, int32_t kind = kNodePoint);

// Renews every prev/next link to follow the order of `nodes`.
void relink(NodeVector& nodes);

}  // namespace tarnix::geometry

std::unique_ptr<CQB_VemoPathNode> CopyNode(const CQB_VemoPathNode& source, bool resetBase);
CQB_VemoPathNode* PrevAnchorNode(CQB_VemoPathNode* node);
CQB_VemoPathNode* NextAnchorNode(CQB_VemoPathNode* node);
void SetNodeJoinType(CQB_VemoPathNode* node, int32_t joinType);
// True when a cubic segment starts or ends at the node (two control nodes on one side, or one
// on each side).
bool TouchesCubic(const CQB_VemoPathNode* node);
