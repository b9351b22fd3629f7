// The path list: a design object's outline as sub-paths, with building, shapes, bounds,
// transforms, nesting, hit tests, node search and pen drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kit/box.h"
#include "geometry/path/sub_path.h"

struct CQB_Matrix3x3;
struct CQB_VemoPathHit;
class CQB_VemoPathListReference;

namespace tarnix::geometry {

class PathListOwner;

// Deletes a sub-path only when the list owns it; a reference list keeps pointers it must not free.
struct SubPathRelease {
    bool owned = true;
    void operator()(CQB_VemoSubPath* subPath) const {
        if (owned) {
            delete subPath;
        }
    }
};

using SubPathSlot = std::unique_ptr<CQB_VemoSubPath, SubPathRelease>;

}  // namespace tarnix::geometry

class CQB_VemoPathList : public tarnix::geometry::SubPathListLink {
public:
    enum FinishOption { kFinishClose = 1, kFinishCloseIfEndsMeet = 2, kFinishDetach = 4 };
    enum CopyOption { kCopySkipInner = 1 };
    enum HitTestOption { kHitTestSkipInner = 1, kHitTestWideTolerance = 2, kHitTestFillOnly = 8 };
    enum SearchOption {
        kSearchNoPenNode = 2,
        kSearchNoControls = 4,
        kSearchShownHandles = 8,
        kSearchSkipInner = 0x10,
        kSearchNoLastNode = 0x20,
    };
    enum EndDrawingOption { kEndClose = 1, kEndKeepProvisional = 8 };

    std::vector<tarnix::geometry::SubPathSlot> subPaths;
    tarnix::geometry::Box nodeBoxUnion;
    tarnix::geometry::Box exactBoxUnion;
    uint8_t nestingStale = 1;
    // The sub-path being built; while pen drawing it is one of subPaths.
    CQB_VemoSubPath* openSubPath = nullptr;
    // Not owned: a handle the editing code shows; its second node is offered by node searches.
    CQB_VemoSubPath* handlePreview = nullptr;
    tarnix::geometry::PathListOwner* owner = nullptr;
    uint8_t referenceOnly = 0;

    CQB_VemoPathList() = default;
    virtual ~CQB_VemoPathList();
    CQB_VemoPathList(const CQB_VemoPathList&) = delete;
    CQB_VemoPathList& operator=(const CQB_VemoPathList&) = delete;

    virtual void Clear();
    bool RemoveSubPathAt(size_t index);
    virtual bool RemoveSubPath(CQB_VemoSubPath* subPath);
    void ClassifyNesting();
    virtual void RemoveInnerSubPaths();

    // Adding and copying. The list takes the sub-path; AddReference only points at one that
    // another list owns.
    void AddSubPath(std::unique_ptr<CQB_VemoSubPath> subPath);
    void AddReference(CQB_VemoSubPath* subPath);
    int AppendCopiesFrom(const CQB_VemoPathList* other, int cloneOptions);
    bool AddCloneOf(const CQB_VemoPathList* other, size_t index, int cloneOptions);
    void CopyEffectivePathsTo(CQB_VemoPathListReference* target, int options);

    // Building through the open sub-path. With kFinishDetach alone the open sub-path is dropped;
    // DetachOpenSubPath hands it over instead.
    CQB_VemoSubPath* FinishOpenSubPath(int options);
    std::unique_ptr<CQB_VemoSubPath> DetachOpenSubPath();
    CQB_VemoSubPath* MoveTo(double x, double y, int options);
    CQB_VemoSubPath* BeginSubPathWithNode(std::unique_ptr<CQB_VemoPathNode> node, int options);
    void LineTo(double x, double y);
    void AddNode(std::unique_ptr<CQB_VemoPathNode> node);
    void QuadTo(double cx, double cy, double x, double y);

    // Shapes; each first finishes the open sub-path.
    void AddRectangle(double x1, double y1, double x2, double y2);
    void AddRoundedRectangle(double x1, double y1, double x2, double y2, double rx, double ry);
    CQB_VemoSubPath* AddCircle(const tarnix::geometry::Box& box);
    void AddEllipse(const tarnix::geometry::Box& box);

    // Bounds, transforms and bulk operations.
    void UpdateBounds();
    void RefreshBoundsAndNotify() override;
    void ComputeExactBounds(tarnix::geometry::Box* box) const;
    void Translate(double dx, double dy);
    void OffsetAndFlipBase(double dx, double dy, double height, bool flip);
    void TransformBase(const CQB_Matrix3x3& matrix);
    void Transform(const CQB_Matrix3x3& matrix);
    void ProjectFromBase(const CQB_Matrix3x3& matrix);
    void RefreshNodes();
    void FlattenAll(double step, double scale, bool split);
    // Refits every outline with the registered curve fitter; false when none is registered.
    bool FitCurves();
    bool HasMultiNodeSubPath() const;

    // Hit tests.
    bool HitTest(double x, double y, int options);
    bool HitTestSegments(double x, double y, double zoom, CQB_VemoPathHit* hit, double tolerance,
                         int options);

    // Node search; x, y, width and height in display units.
    size_t FindNodesInRect(double x, double y, double width, double height,
                           std::vector<CQB_VemoPathNode*>* nodes, int options);
    CQB_VemoPathNode* FindNodeNear(double x, double y, int options, double* distance);
    CQB_VemoPathNode* FindNodeAt(double x, double y, int options);
    // In internal units; the scratch value is not read.
    bool FindNearestPoint(double x, double y, double scratch, CQB_VemoPathHit* hit,
                          double tolerance, int options, double* distance);

    // Pen drawing on the open sub-path.
    // Starts a pen-drawn sub-path at (x, y), adds it and makes it the open sub-path.
    CQB_VemoSubPath* begin_pen_drawing(double x, double y);
    void ContinueFromEnd(CQB_VemoPathNode* endNode);
    bool ContinueFromNode(CQB_VemoPathNode* node, bool add);
    bool EndPenStep(bool keepCurve, bool close);
    void EndDrawing(int options);

protected:
    void notify_owner();
    void recompute_unions(bool zero_when_empty);
    bool erase_sub_path(CQB_VemoSubPath* subPath);
    // Whether the open sub-path is one of subPaths rather than held aside while it is built.
    bool open_is_listed() const { return openSubPath && openSubPath != building_.get(); }

private:
    // A sub-path of this list becomes the open one; one still being built is finished first.
    void take_open_from_list(CQB_VemoSubPath* subPath);
    // Ends building without closing or notifying; a sub-path held aside joins the list.
    void release_open();
    void add_slot(tarnix::geometry::SubPathSlot slot);
    CQB_VemoSubPath* start_open(std::unique_ptr<CQB_VemoSubPath> subPath);
    void finish_open_for_shape(bool close_always);
    void add_finished_shape(std::unique_ptr<CQB_VemoSubPath> subPath);
    size_t collect_nodes(double x1, double y1, double x2, double y2,
                         std::vector<CQB_VemoPathNode*>* nodes, int options, bool first_only);

    std::unique_ptr<CQB_VemoSubPath> building_;
};

// Refers to sub-paths owned by other lists; never notifies its owner.
class CQB_VemoPathListReference : public CQB_VemoPathList {
public:
    CQB_VemoPathListReference() { referenceOnly = 1; }

    void Clear() override;
    bool RemoveSubPath(CQB_VemoSubPath* subPath) override;
    void RemoveInnerSubPaths() override;
};

// CloseIfEndsMeet on every sub-path; the number closed.
int MarkClosedSubPaths(CQB_VemoPathList* list);
size_t CountPathListNodes(const CQB_VemoPathList& list);
// Point nodes, less one for each closed sub-path (its end repeats its start).
size_t CountPathListAnchors(const CQB_VemoPathList& list);
