// The page's searches under the pointer and along a line, and the eraser tool's edits.
#include <algorithm>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/selection_sink.h"
#include "document/page/object_booleans.h"
#include "document/page/page.h"
#include "geometry/path/sub_path.h"

namespace {

// The page's selection as the object searches see it.
class SelectionAdapter final : public tarnix::document::SelectionSink {
public:
    explicit SelectionAdapter(CQB_VemoSelectionList& list) : list_(list) {}
    void Add(CQB_VemoObject* object, bool toggle) override { list_.Add(object, toggle, false); }
    void Append(CQB_VemoObject* object) override { list_.objects.push_back(object); }
    bool Contains(const CQB_VemoObject* object) const override {
        return std::find(list_.objects.begin(), list_.objects.end(), object) != list_.objects.end();
    }
    bool IsQuiet() const override { return list_.quiet != 0; }
    void DropDescendants(const CQB_VemoObject* object) override {
        list_.DropDescendants(const_cast<CQB_VemoObject*>(object));
    }
    std::size_t Count() const override { return list_.objects.size(); }
    void SetPivotMode(int mode) override { list_.pivotMode = mode; }

private:
    CQB_VemoSelectionList& list_;
};

bool is_off(const CQB_VemoObject& object) {
    return !object.visible || object.locked;
}

// Touching boxes overlap.
void select_leaves_at(CQB_VemoObject& holder, double x, double y, double tol_x, double tol_y,
                      CQB_VemoSelectionList& selection) {
    for (auto it = holder.children.rbegin(); it != holder.children.rend(); ++it) {
        CQB_VemoObject& child = **it;
        if (is_off(child)) {
            continue;
        }
        if (child.kind == kKindLayer) {
            select_leaves_at(child, x, y, tol_x, tol_y, selection);
        } else if (child.IsNearPoint(x, y, tol_x, tol_y)) {
            selection.Add(&child, false, false);
        }
    }
}

// The first leaf of the candidate, from the front, that the object touches or lies in.
CQB_VemoObject* intersecting_leaf(CQB_VemoObject& candidate, CQB_VemoObject& object,
                                  const CQB_VemoSubPath& outline) {
    if (candidate.IsGroupOrLayer()) {
        for (auto it = candidate.children.rbegin(); it != candidate.children.rend(); ++it) {
            CQB_VemoObject& child = **it;
            if (!child.GetBounds().meets(object.GetBounds())) {
                continue;
            }
            if (CQB_VemoObject* leaf = intersecting_leaf(child, object, outline)) {
                return leaf;
            }
        }
        return nullptr;
    }
    if (is_off(candidate)) {
        return nullptr;
    }
    if (candidate.IsInSubPath(outline, false) || candidate.ContainsObject(&object)) {
        return &candidate;
    }
    return nullptr;
}

void add_erasable_leaves(CQB_VemoObject& holder, const CQB_VemoObject& eraser,
                         std::vector<CQB_VemoObject*>& sources) {
    if (!holder.IsGroupOrLayer()) {
        if (!is_off(holder) && holder.kind != kKindImage) {
            sources.push_back(&holder);
        }
        return;
    }
    for (const auto& child : holder.children) {
        if (child->IsGroupOrLayer() && !child->GetBounds().meets(eraser.GetBounds())) {
            continue;
        }
        add_erasable_leaves(*child, eraser, sources);
    }
}

}  // namespace

CQB_VemoObject* CQB_VemoPage::FindObjectAt(double x, double y, double tol_x, double tol_y) {
    if (!root || is_off(*root)) {
        return nullptr;
    }
    return root->FindTopmostAtAny(x, y, nullptr, tol_x, tol_y, 0);
}

int CQB_VemoPage::SelectAllAt(double x, double y, double tol_x, double tol_y) {
    if (!root || is_off(*root)) {
        return 0;
    }
    select_leaves_at(*root, x, y, tol_x, tol_y, selection);
    return selection.CountLeafObjects(nullptr);
}

int CQB_VemoPage::SelectObjectsCrossingLine(double x1, double y1, double x2, double y2,
                                            CQB_VemoSelectionList* list) {
    CQB_VemoSelectionList& target = list != nullptr ? *list : selection;
    SelectionAdapter sink(target);
    if (target.objects.empty()) {
        return root ? root->CollectAlongSegment(x1, y1, x2, y2, &sink) : 0;
    }
    const std::vector<CQB_VemoObject*> former = target.objects;
    target.nodes.ClearNodeFlags();
    target.Clear();
    int added = 0;
    for (CQB_VemoObject* object : former) {
        added += object->CollectAlongSegment(x1, y1, x2, y2, &sink);
    }
    return added;
}

int CQB_VemoPage::MergeWithObjectBelow(CQB_VemoObject* object) {
    selection.Clear();
    tarnix::document::ObjectBooleans* booleans = tarnix::document::object_booleans();
    if (object == nullptr || !root || booleans == nullptr || object->path_list.subPaths.empty()) {
        return 0;
    }
    const CQB_VemoSubPath& outline = *object->path_list.subPaths.front();
    for (const auto& entry : root->children) {
        CQB_VemoObject& candidate = *entry;
        if (&candidate == object || is_off(candidate) ||
            !candidate.GetBounds().meets(object->GetBounds())) {
            continue;
        }
        CQB_VemoObject* leaf = intersecting_leaf(candidate, *object, outline);
        if (leaf == nullptr) {
            continue;
        }
        candidate.ApplyIdentity(0);
        object->order = 9999999;
        booleans->Union({leaf, object}, 39);
        return 1;
    }
    return 0;
}

int CQB_VemoPage::EraseWithObject(CQB_VemoObject* eraser, bool mode_flag,
                                  tarnix::document::UndoAction* undo) {
    selection.Clear();
    if (eraser == nullptr || !root || eraser->path_list.subPaths.empty()) {
        return 0;
    }
    const CQB_VemoSubPath& outline = *eraser->path_list.subPaths.front();
    std::vector<CQB_VemoObject*> working;
    for (const auto& entry : root->children) {
        CQB_VemoObject& child = *entry;
        if (&child == eraser || child.kind == kKindImage || is_off(child) ||
            !child.OverlapsSubPath(outline)) {
            continue;
        }
        child.ApplyIdentity(0);
        working.push_back(&child);
    }
    eraser->order = 9999999;
    std::vector<CQB_VemoObject*> sources{eraser};
    for (CQB_VemoObject* child : working) {
        add_erasable_leaves(*child, *eraser, sources);
    }
    if (tarnix::document::ObjectBooleans* booleans = tarnix::document::object_booleans()) {
        booleans->Erase(sources, mode_flag ? 7 : 15);
    }
    if (!working.empty()) {
        const std::vector<CQB_VemoObject*> tops = root->ChildPointers();
        for (CQB_VemoObject* top : tops) {
            RemoveEmptyContainers(top, 0xFFFF, undo);
        }
    }
    return static_cast<int>(working.size());
}

int CQB_VemoPage::KeepInsideShape(CQB_VemoObject* outline) {
    selection.Clear();
    tarnix::document::ObjectBooleans* booleans = tarnix::document::object_booleans();
    if (outline == nullptr || !root || outline->path_list.subPaths.empty() || booleans == nullptr) {
        return 0;
    }
    for (const auto& entry : root->children) {
        CQB_VemoObject& child = *entry;
        if (&child == outline || is_off(child) || !child.GetBounds().meets(outline->GetBounds())) {
            continue;
        }
        child.ApplyIdentity(0);
        outline->order = 9999999;
        std::vector<CQB_VemoObject*> sources{outline};
        add_erasable_leaves(child, *outline, sources);
        booleans->Intersect(sources, 39);
        return 1;
    }
    return 0;
}
