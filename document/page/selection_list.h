// CQB_VemoSelectionList: the selected objects of a page, their saved ids for undo, and the
// queries and edits that treat them together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "geometry/kit/box.h"
#include "geometry/path/path_hit.h"

class CQB_DrawContext;
class CQB_VemoObject;
class CQB_VemoPage;
struct CQB_VemoPathNode;
struct CQB_VemoSubPath;

namespace tarnix::document {
class UndoAction;
}

// A selected node by its place, which outlives the node pointers an edit replaces: the owning
// object's id, the sub-path's index in its path list and the node's index in the sub-path.
struct CQB_VemoNodeRecord {
    std::uint32_t object_id = 0;
    std::size_t sub_path = 0;
    std::size_t node = 0;
};

// The selected nodes of the node tool; a node's selected byte is set while it is listed.
class CQB_VemoNodeSelection {
public:
    struct Entry {
        CQB_VemoObject* object = nullptr;
        CQB_VemoPathNode* node = nullptr;
        CQB_VemoSubPath* sub_path = nullptr;
        // The handle the user picked; `node` is then the point node it belongs to.
        CQB_VemoPathNode* control = nullptr;
    };

    // Flag 1 toggles a listed node off; flag 2 leaves control nodes out. False when nothing
    // was added.
    bool AddNode(CQB_VemoObject* object, CQB_VemoPathNode* node, CQB_VemoSubPath* sub_path,
                 std::uint32_t flags);
    // Clears the nodes' selected byte and empties the selection.
    void ClearNodeFlags();
    // Offsets in inches; the two ends of a closed sub-path stay together.
    void MoveSelectedNodes(double dx, double dy);
    // Objects left without sub-paths are appended to `emptied` for the caller to delete; spent
    // sub-paths leave `owners` when given. Listed nodes that stay in place (their sub-path
    // refused to lose them) go to `survivors` for `ReselectNodes`; the selection ends empty.
    void DeleteSelectedNodes(std::vector<CQB_VemoObject*>* emptied,
                             std::map<CQB_VemoSubPath*, CQB_VemoObject*>* owners,
                             std::vector<CQB_VemoNodeRecord>* survivors = nullptr);
    int MakeSelectedCorners();
    int ConvertSelectedNodes(int mode);
    // Makes each listed object's shadow or blackout permanent in its own paths.
    void ApplyOwnerStyles();
    // Keeps a copy of the node tool's last segment hit (without its curve); null forgets it.
    void SetSegmentHit(CQB_VemoObject* object, const CQB_VemoPathHit* hit);

    std::vector<Entry> entries;
    std::unique_ptr<CQB_VemoPathHit> segment_hit;
    CQB_VemoObject* segment_hit_object = nullptr;
};

class CQB_VemoSelectionList {
public:
    using Box = tarnix::geometry::Box;

    explicit CQB_VemoSelectionList(CQB_VemoPage* owning_page);

    void Add(CQB_VemoObject* object, bool toggle, bool force);
    bool Remove(CQB_VemoObject* object);
    void Clear();
    // Each member replaced by its ancestor directly under the page root, without repeats;
    // `flags` is kept for the callers' mode and changes nothing.
    void PromoteToRootChildren(int flags);
    void SelectExclusive(CQB_VemoObject* object);
    void SplitSelectedAncestors(CQB_VemoObject* object);
    void DropDescendants(CQB_VemoObject* object);
    bool ContainsOrContainsAncestor(const CQB_VemoObject* object) const;
    std::uint8_t SaveSelectedIds(int which);
    void RestoreSelectionFromIds(int which);
    // Lists again in the node selection the recorded nodes still found in the page; records
    // of deleted objects, sub-paths or nodes are passed over.
    void ReselectNodes(const std::vector<CQB_VemoNodeRecord>& records);
    void SortByOrder();

    int CountLeafObjects(CQB_VemoObject** last) const;
    CQB_VemoObject* GetSingleText() const;
    bool AllTextual() const;
    bool AllTextOnPath() const;
    bool CanUngroup() const;
    bool IsMultiple() const;
    bool HasSeveralSubPaths() const;
    CQB_VemoObject* GetShadowSourceObject() const;
    // The union of the members' boxes (internal units); empty boxes do not count. False when
    // no member has a box: the rectangle is then left as it was.
    bool GetBounds(Box* rect, bool first_only) const;
    bool GetTopLeft(double* x, double* y) const;
    bool GetSize(double* width, double* height) const;
    bool GetCenter(double* x, double* y) const;

    void SetDragging(std::int32_t value);
    void DrawSelected(CQB_DrawContext& ctx, std::uint32_t flags);
    bool RemoveEmptyTexts(CQB_VemoPage* on_page, tarnix::document::UndoAction* undo);
    // Copies of the selected objects, their groups' transforms applied, go to `target` and are
    // selected there; unless `keep`, the originals leave this page. Every change is an item of
    // `undo`. False with nothing selected or no page.
    bool SendToPage(CQB_VemoPage* target, bool keep, tarnix::document::UndoAction* undo);
    // The caret flag cleared and no selected text left marked as being edited.
    void EndTextEditing();
    void SelectAllNodes();
    struct NodeSource {
        CQB_VemoObject* object;
        CQB_VemoSubPath* sub_path;
    };
    void SelectAllNodesOf(const std::vector<NodeSource>& list);
    void SelectNodesInRect(double x, double y, double width, double height);

    std::vector<std::uint32_t> ids[2];
    std::uint8_t savedTextCursor[2] = {0, 0};
    double pivotX = 0;
    double pivotY = 0;
    std::int32_t pivotMode = 5;
    std::vector<CQB_VemoObject*> objects;
    CQB_VemoNodeSelection nodes;
    std::uint8_t mixedFlag = 0;
    std::uint8_t textCursorFlag = 0;
    std::uint8_t quiet;
    CQB_VemoPage* page;
    std::uint8_t editBegun = 0;
};
