// The object tree: inserting, removing, reordering and finding children, and the collectors.
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "document/objects/child_batch.h"
#include "document/objects/object.h"

namespace {

struct OpenBatch {
    CQB_VemoObject* container;
    bool changed;
};

// Few at a time (one per container being read), so a list is searched.
std::vector<OpenBatch>& open_batches() {
    thread_local std::vector<OpenBatch> batches;
    return batches;
}

// True when `container` is in a batch, which then owes a bounds update.
bool note_batched_change(CQB_VemoObject* container) {
    auto& batches = open_batches();
    for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
        if (it->container == container) {
            it->changed = true;
            return true;
        }
    }
    return false;
}

// The containers the open bounds batches owe an update; true for those owed their whole subtree.
struct DeferredBounds {
    int open = 0;
    bool enabled = true;
    std::unordered_map<CQB_VemoObject*, bool> owed;
};

DeferredBounds& deferred_bounds() {
    thread_local DeferredBounds state;
    return state;
}

bool defer_to_bounds_batch(CQB_VemoObject* container, bool subtree) {
    DeferredBounds& state = deferred_bounds();
    if (state.open == 0) {
        return false;
    }
    auto [it, fresh] = state.owed.try_emplace(container, subtree);
    if (!fresh && subtree) {
        it->second = true;
    }
    return true;
}

int depth_in_tree(const CQB_VemoObject* object) {
    int depth = 0;
    for (const CQB_VemoObject* up = object->parent; up != nullptr; up = up->parent) {
        ++depth;
    }
    return depth;
}

// Deepest first, so that every container is united once, after all of its children.
void settle_deferred_bounds(std::unordered_map<CQB_VemoObject*, bool> pending) {
    struct Entry {
        int depth;
        CQB_VemoObject* object;
        bool operator<(const Entry& other) const { return depth < other.depth; }
    };
    std::vector<Entry> heap;
    heap.reserve(pending.size());
    for (const auto& entry : pending) {
        heap.push_back({depth_in_tree(entry.first), entry.first});
    }
    std::make_heap(heap.begin(), heap.end());
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const Entry next = heap.back();
        heap.pop_back();
        const auto it = pending.find(next.object);
        const bool subtree = it->second;
        pending.erase(it);
        if (subtree) {
            next.object->UpdateBoundsFromChildren();
        } else {
            tarnix::document::UniteChildBounds(*next.object);
        }
        CQB_VemoObject* up = next.object->parent;
        if (up == nullptr || note_batched_change(up)) {
            continue;
        }
        if (pending.try_emplace(up, false).second) {
            heap.push_back({next.depth - 1, up});
            std::push_heap(heap.begin(), heap.end());
        }
    }
}

// Where an object stands among its siblings, for the restacking steps: none without a parent
// or a sibling, or when the parent does not list it.
struct SiblingPlace {
    int index = 0;
    int last = 0;
};

std::optional<SiblingPlace> sibling_place(const CQB_VemoObject& object) {
    const CQB_VemoObject* parent = object.parent;
    if (parent == nullptr || parent->children.size() < 2) {
        return std::nullopt;
    }
    const int index = parent->IndexOfChild(&object);
    if (index < 0) {
        return std::nullopt;
    }
    return SiblingPlace{index, static_cast<int>(parent->children.size()) - 1};
}

}  // namespace

bool CQB_VemoObject::AdoptChild(std::unique_ptr<CQB_VemoObject> child, int index) {
    return InsertChild(child.release(), index);
}

bool CQB_VemoObject::AdoptChild(std::unique_ptr<CQB_VemoObject> child) {
    return AppendChild(child.release());
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObject::TakeChild(CQB_VemoObject* child) {
    if (IndexOfChild(child) < 0) {
        return nullptr;
    }
    RemoveChild(child, false, nullptr);
    return std::unique_ptr<CQB_VemoObject>(child);
}

bool CQB_VemoObject::InsertChild(CQB_VemoObject* child, int index) {
    if (child == nullptr) {
        return false;
    }
    // Only an object that names this as its parent can be in the list already; looking only
    // then keeps a run of inserts linear.
    if (child->parent == this && IndexOfChild(child) >= 0) {
        return true;
    }
    // Another container still owns it; taking it too would free it twice.
    if (child->parent != nullptr && child->parent != this) {
        return false;
    }
    if (kind != kKindLayer && kind != kKindRoot) {
        child->SetLayerColor(layer_color);
    }
    child->SetParent(this);
    child->SetPage(page);
    const int count = static_cast<int>(children.size());
    const int position = std::clamp(index, 0, count);
    children.insert(children.begin() + position, std::unique_ptr<CQB_VemoObject>(child));

    const bool empty_container = child->IsGroupOrLayer() && child->children.empty();
    if (!empty_container && !tarnix::document::DeferInsertBoundsOf(*this)) {
        // The other children's boxes are current, so this box only widens by the new child's:
        // a run of inserts stays linear instead of uniting every sibling each time.
        child->UpdateBoundsFromChildren();
        const Box& child_nodes = child->GetNodeBounds();
        const Box& child_bounds = child->GetBounds();
        if (node_bounds.is_zero() || children.size() == 1) {
            node_bounds = child_nodes;
            bounds = child_bounds;
        } else if (!child_nodes.is_zero()) {
            node_bounds.widen(child_nodes);
            bounds.widen(child_bounds);
        }
        UpdateAncestorBounds();
    }
    MarkModified();
    return true;
}

namespace tarnix::document {

bool DeferBoundsOf(CQB_VemoObject& container) {
    if (!open_batches().empty() && note_batched_change(&container)) {
        return true;
    }
    return defer_to_bounds_batch(&container, false);
}

bool DeferInsertBoundsOf(CQB_VemoObject& container) {
    return note_batched_change(&container) || defer_to_bounds_batch(&container, true);
}

void ForgetDeferredBounds(CQB_VemoObject& object) {
    DeferredBounds& state = deferred_bounds();
    if (!state.owed.empty()) {
        state.owed.erase(&object);
    }
}

void SetBoundsBatching(bool on) {
    deferred_bounds().enabled = on;
}

BoundsBatch::BoundsBatch() {
    DeferredBounds& state = deferred_bounds();
    if (state.enabled || state.open > 0) {
        ++state.open;
    }
}

BoundsBatch::~BoundsBatch() {
    DeferredBounds& state = deferred_bounds();
    if (state.open == 0 || --state.open > 0) {
        return;
    }
    settle_deferred_bounds(std::move(state.owed));
    state.owed.clear();
}

ChildBatch::ChildBatch(CQB_VemoObject& container) : container_(container) {
    open_batches().push_back({&container, false});
}

ChildBatch::~ChildBatch() {
    auto& batches = open_batches();
    bool changed = false;
    for (auto it = batches.end(); it != batches.begin();) {
        --it;
        if (it->container == &container_) {
            changed = it->changed;
            batches.erase(it);
            break;
        }
    }
    const bool still_open = std::any_of(batches.begin(), batches.end(), [this](const auto& b) {
        return b.container == &container_;
    });
    if (!changed) {
        return;
    }
    if (still_open) {
        note_batched_change(&container_);
        return;
    }
    // What the last insert would have done: the subtree's bounds, then the ancestors'.
    container_.UpdateBounds();
}

}  // namespace tarnix::document

bool CQB_VemoObject::AppendChild(CQB_VemoObject* child) {
    return InsertChild(child, static_cast<int>(children.size()));
}

bool CQB_VemoObject::ReplaceChild(CQB_VemoObject* old_child, CQB_VemoObject* new_child) {
    if (old_child == nullptr || new_child == nullptr) {
        return false;
    }
    const int index = IndexOfChild(old_child);
    if (index < 0) {
        return false;
    }
    if (!InsertChild(new_child, index)) {
        return false;
    }
    return RemoveChild(old_child, false, nullptr);
}

void CQB_VemoObject::detach_child(CQB_VemoObject* child, const CQB_Matrix3x3& parent_product) {
    child->TransformPaths(parent_product, kTransformKeep);
    child->SetParent(nullptr);
}

bool CQB_VemoObject::RemoveChild(CQB_VemoObject* child, bool delete_child, int* index_out) {
    if (child == nullptr) {
        return false;
    }
    const auto it = std::find_if(children.begin(), children.end(),
                                 [child](const auto& entry) { return entry.get() == child; });
    // Not a child: nothing to remove and nothing changed.
    if (it == children.end()) {
        return false;
    }
    const int position = static_cast<int>(it - children.begin());
    if (delete_child) {
        std::unique_ptr<CQB_VemoObject> gone = std::move(*it);
        children.erase(it);
        gone->parent = nullptr;
    } else {
        // Keep it where it shows on the page while its ancestors are still known.
        const CQB_Matrix3x3 product = child->ComputeParentTransform();
        detach_child(child, product);
        it->release();
        children.erase(it);
    }
    if (index_out != nullptr) {
        *index_out = position;
    }
    MarkModified();
    if (!note_batched_change(this)) {
        UpdateParentBounds();
    }
    return true;
}

bool CQB_VemoObject::RemoveFromParent() {
    if (parent == nullptr) {
        return false;
    }
    return parent->RemoveChild(this, false, nullptr);
}

void CQB_VemoObject::RemoveAllChildren(bool delete_children) {
    if (!children.empty() && !delete_children) {
        const CQB_Matrix3x3 product = children.front()->ComputeParentTransform();
        for (const auto& child : children) {
            detach_child(child.get(), product);
        }
        for (auto& child : children) {
            child.release();
        }
    }
    std::vector<std::unique_ptr<CQB_VemoObject>> gone = std::move(children);
    children.clear();
    for (auto& child : gone) {
        if (child) {
            child->parent = nullptr;
        }
    }
    gone.clear();
    MarkModified();
    UpdateParentBounds();
}

void CQB_VemoObject::DeleteEmptyContainers(bool delete_them,
                                           std::vector<std::unique_ptr<CQB_VemoObject>>* removed) {
    std::vector<CQB_VemoObject*> snapshot;
    snapshot.reserve(children.size());
    for (const auto& child : children) {
        snapshot.push_back(child.get());
    }
    for (CQB_VemoObject* entry : snapshot) {
        if (entry->kind != kKindGroup && entry->kind != kKindLayer) {
            continue;
        }
        if (!entry->children.empty()) {
            entry->DeleteEmptyContainers(delete_them, removed);
        } else if (delete_them || removed == nullptr) {
            RemoveChild(entry, true, nullptr);
        } else {
            RemoveChild(entry, false, nullptr);
            removed->emplace_back(entry);
        }
    }
}

int CQB_VemoObject::IndexOfChild(const CQB_VemoObject* child) const {
    if (child == nullptr) {
        return -1;
    }
    return IndexOfChildPlain(child);
}

int CQB_VemoObject::IndexOfChildPlain(const CQB_VemoObject* child) const {
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].get() == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CQB_VemoObject* CQB_VemoObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) {
        return nullptr;
    }
    return children[index].get();
}

CQB_VemoObject* CQB_VemoObject::FindChildById(std::uint32_t child_id, int* index_out) const {
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i]->id == child_id) {
            if (index_out != nullptr) {
                *index_out = static_cast<int>(i);
            }
            return children[i].get();
        }
    }
    return nullptr;
}

CQB_VemoObject::ObjectList CQB_VemoObject::ChildPointers() const {
    ObjectList list;
    list.reserve(children.size());
    for (const auto& child : children) {
        list.push_back(child.get());
    }
    return list;
}

bool CQB_VemoObject::IsAncestorOf(const CQB_VemoObject* other) const {
    if (other == nullptr) {
        return false;
    }
    for (const auto& child : children) {
        if (child.get() == other || child->IsAncestorOf(other)) {
            return true;
        }
    }
    return false;
}

bool CQB_VemoObject::IsWithin(const CQB_VemoObject* top) const {
    for (const CQB_VemoObject* up = this; up != nullptr; up = up->parent) {
        if (up == top) {
            return true;
        }
    }
    return false;
}

bool CQB_VemoObject::HasFiniteNodes() const {
    for (const auto& sub_path : path_list.subPaths) {
        for (const auto& node : sub_path->nodes) {
            if (!std::isfinite(node->x) || !std::isfinite(node->y)) {
                return false;
            }
        }
    }
    return std::all_of(children.begin(), children.end(),
                       [](const auto& child) { return child->HasFiniteNodes(); });
}

void CQB_VemoObject::SetParent(CQB_VemoObject* new_parent) {
    parent = new_parent;
}

void CQB_VemoObject::move_among_siblings(std::size_t from, std::size_t to) {
    auto& siblings = parent->children;
    std::unique_ptr<CQB_VemoObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
    ++g_change_counter;
}

void CQB_VemoObject::BringToFront() {
    if (const auto place = sibling_place(*this); place && place->index < place->last) {
        move_among_siblings(place->index, place->last);
    }
}

void CQB_VemoObject::BringForward() {
    if (const auto place = sibling_place(*this); place && place->index < place->last) {
        move_among_siblings(place->index, place->index + 1);
    }
}

void CQB_VemoObject::SendBackward() {
    if (const auto place = sibling_place(*this); place && place->index > 0) {
        move_among_siblings(place->index, place->index - 1);
    }
}

void CQB_VemoObject::SendToBack() {
    if (const auto place = sibling_place(*this); place && place->index > 0) {
        move_among_siblings(place->index, 0);
    }
}

void CQB_VemoObject::SetPage(CQB_VemoPage* new_page) {
    page = new_page;
    for (const auto& child : children) {
        child->SetPage(new_page);
    }
}

CQB_VemoObject* CQB_VemoObject::GetParentLayer() const {
    for (CQB_VemoObject* up = parent; up != nullptr; up = up->parent) {
        if (up->kind == kKindLayer) {
            return up;
        }
    }
    return nullptr;
}

CQB_VemoObject* CQB_VemoObject::GetEnclosingTopContainer() const {
    if (parent == nullptr || parent->kind == kKindRoot || !parent->IsContainer()) {
        return nullptr;
    }
    CQB_VemoObject* top = parent;
    while (top->parent != nullptr && top->parent->kind != kKindRoot) {
        top = top->parent;
    }
    return top;
}

int CQB_VemoObject::GetNestingDepth() const {
    int depth = 0;
    for (const CQB_VemoObject* up = parent; up != nullptr; up = up->parent) {
        if (up->kind != kKindRoot) {
            ++depth;
        }
    }
    return depth;
}

CQB_VemoObject* CQB_VemoObject::GetPreviousSibling() const {
    if (parent == nullptr) {
        return nullptr;
    }
    const int index = parent->IndexOfChild(this);
    return index > 0 ? parent->children[index - 1].get() : nullptr;
}

void CQB_VemoObject::SetExpandedRecursive(bool expanded_now, bool recursive) {
    expanded = (kind == kKindText) ? 0 : (expanded_now ? 1 : 0);
    if (recursive) {
        for (const auto& child : children) {
            child->SetExpandedRecursive(expanded_now, true);
        }
    }
}

void CQB_VemoObject::CollectLeaves(ObjectList& out, std::uint32_t flags) {
    if (children.empty()) {
        if ((flags & 2) && locked) {
            return;
        }
        if ((flags & 1) && !visible) {
            return;
        }
        out.push_back(this);
        return;
    }
    for (const auto& child : children) {
        child->CollectLeaves(out, flags);
    }
}

// Collectors: the base tests only the object itself.

void CQB_VemoObject::CollectCuttable(ObjectList& out) {
    if (IsCuttable()) {
        out.push_back(this);
    }
}

void CQB_VemoObject::CollectPrintable(ObjectList& out) {
    if (IsPrintable()) {
        out.push_back(this);
    }
}

void CQB_VemoObject::CollectStroked(ObjectList& out) {
    if (HasVisibleStroke()) {
        out.push_back(this);
    }
}

void CQB_VemoObject::CollectFilled(ObjectList& out) {
    if (HasVisibleFill()) {
        out.push_back(this);
    }
}

void CQB_VemoObject::CollectVisibleImages(ObjectList& out) {
    if (visible && kind == kKindImage) {
        out.push_back(this);
    }
}

void CQB_VemoObject::CollectVisibleNonImages(ObjectList& out, std::uint32_t flags) {
    if (!visible || ((flags & 1) && kind == kKindImage)) {
        return;
    }
    out.push_back(this);
}

void CQB_VemoObject::CollectVisible(ObjectList& out) {
    if (visible) {
        out.push_back(this);
    }
}

void CQB_VemoObject::CollectFonts(CQB_VemoFontCache* lists, bool descend) {
    if (!descend) {
        return;
    }
    for (const auto& child : children) {
        child->CollectFonts(lists, descend);
    }
}
