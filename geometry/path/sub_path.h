// A sub-path: an ordered, doubly linked chain of nodes with its boxes, closing and transforms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/color.h"
#include "geometry/kit/box.h"
#include "geometry/path/path_node.h"

struct CQB_Matrix3x3;
struct CQB_VemoPathHit;
class CQB_VemoPathCommand;

namespace tarnix::geometry {

// What TransformFromBase clears to 0 at line ends and at the near corner of curve extents.
inline constexpr double kSnapToZero = 1e-5;

class CutCommandSink;
class DeviceMapping;
using PathCommandList = std::vector<std::unique_ptr<CQB_VemoPathCommand>>;

// The path list a sub-path belongs to; the list implements it and is told when bounds change.
class SubPathListLink {
public:
    virtual void RefreshBoundsAndNotify() = 0;

protected:
    ~SubPathListLink() = default;
};

// What StrokeWithCairo draws on: the drawing context adapts its cairo context to this.
class StrokeSink {
public:
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) = 0;
    virtual void Stroke() = 0;

protected:
    ~StrokeSink() = default;
};

// The stroke colour stamp of a new sub-path: white in RGB, CMYK all 0.
inline CQB_Color default_stroke_stamp() {
    CQB_Color white;
    white.red = white.green = white.blue = 1;
    return white;
}

}  // namespace tarnix::geometry

enum NestingState : int32_t { kNestingOuter = 0, kNestingSole = 1, kNestingInner = 2 };

struct CQB_VemoSubPath {
    enum CloneOption { kCloneSkipInner = 1, kCloneResetBase = 2 };
    enum HitOption { kHitSkipInner = 1, kHitIgnoreLastSegment = 4 };

    CQB_Color colour = tarnix::geometry::default_stroke_stamp();
    tarnix::geometry::NodeVector nodes;
    int32_t nestingState = kNestingOuter;
    int32_t attribute = 0;
    uint8_t closed = 0;
    uint8_t pierceMark = 0;
    double reservedScale = 1.0;
    double length = 0;
    tarnix::geometry::Box nodeBox;
    tarnix::geometry::Box exactBox;
    tarnix::geometry::SubPathListLink* owningList = nullptr;
    tarnix::geometry::SubPathListLink* referencingList = nullptr;
    CQB_VemoPathNode* penNode = nullptr;
    CQB_VemoPathNode* previousPenNode = nullptr;
    uint8_t reservedByte = 255;

    CQB_VemoSubPath() = default;
    CQB_VemoSubPath(const CQB_VemoSubPath&) = delete;
    CQB_VemoSubPath& operator=(const CQB_VemoSubPath&) = delete;
    // From the path block pool, as the node arrays are.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Construction and copies.
    void DeleteNodes();
    std::unique_ptr<CQB_VemoSubPath> Clone(int options = 0) const;
    std::unique_ptr<CQB_VemoSubPath> CloneFromBaseCoordinates() const;
    void MoveNodesTo(CQB_VemoSubPath* target);

    // Building.
    void MoveTo(double x, double y);
    void StartWithNode(std::unique_ptr<CQB_VemoPathNode> node);
    void LineTo(double x, double y);
    void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void QuadTo(double cx, double cy, double x, double y);
    void AppendCubicNodes(std::unique_ptr<CQB_VemoPathNode> c1,
                          std::unique_ptr<CQB_VemoPathNode> c2,
                          std::unique_ptr<CQB_VemoPathNode> end);
    void AppendNode(std::unique_ptr<CQB_VemoPathNode> node);
    void AppendNodeWithBounds(std::unique_ptr<CQB_VemoPathNode> node);
    size_t InsertNodeBefore(size_t position, std::unique_ptr<CQB_VemoPathNode> node);
    std::unique_ptr<CQB_VemoPathNode> PopLastNode();
    void DropLeadingControls();

    // Queries.
    CQB_VemoPathNode* FirstNode() const;
    CQB_VemoPathNode* LastNode() const;
    CQB_VemoPathNode* FirstAnchor() const;
    CQB_VemoPathNode* LastAnchor() const;
    double GetLength() const;

    // Closing and order.
    void Close();
    bool CloseIfEndsMeet();
    void Reverse();
    bool MakeStartNode(CQB_VemoPathNode* node);

    // Bounds.
    void UpdateBounds();
    void RefreshBounds();
    void ComputeExactBounds(tarnix::geometry::Box* box) const;
    void ComputeExactBaseBounds(tarnix::geometry::Box* box) const;

    // Transforms.
    void Translate(double dx, double dy);
    void TransformBase(const CQB_Matrix3x3& matrix);
    void TransformFromBase(const CQB_Matrix3x3& matrix);
    void ProjectFromBase(const CQB_Matrix3x3& matrix);
    void OffsetAndFlipBase(double dx, double dy, double height, bool flip);

    // Shapes and output.
    // A quarter arc's control points lie this far from its ends, per unit of radius.
    static constexpr double kCircleHandle = 0.5522847498;
    void SetCircle(const tarnix::geometry::Box& box);
    // Four quarter curves from the leftmost point through the top.
    void SetEllipse(double cx, double cy, double rx, double ry, double handle = kCircleHandle);
    void StrokeWithCairo(tarnix::geometry::StrokeSink* sink) const;

    // Flattening, hit tests and containment.
    double FlattenToPoints(tarnix::geometry::NodeVector* out, double step, double scale,
                           bool split) const;
    void FlattenBaseToPoints(tarnix::geometry::NodeVector* out, double step, double scale) const;
    std::unique_ptr<CQB_VemoSubPath> FlattenToLines(double step, double scale, bool split) const;
    std::unique_ptr<CQB_VemoSubPath> FlattenBaseToLines(double step, double scale) const;
    void ResampleFreehand(double step, double scale, bool split);
    bool ContainsPoint(double x, double y) const;
    bool FindNearestPoint(double x, double y, CQB_VemoPathHit* hit, double tolerance,
                          double* distance) const;
    bool HitTestOutline(double x, double y, double zoom, CQB_VemoPathHit* hit, double tolerance,
                        int options) const;
    bool ContainsSubPath(CQB_VemoSubPath* other) const;
    bool IntersectsSubPath(const CQB_VemoSubPath& other) const;

    // Node editing.
    bool ConvertNode(CQB_VemoPathNode* node, int mode);
    void MoveControlNode(CQB_VemoPathNode* control, double x, double y);
    bool DeleteNode(CQB_VemoPathNode* node);
    bool RemoveLastSegment();

    // Pen drawing: the sub-path ends in a provisional cubic that follows the pointer.
    void BeginPen(double x, double y);
    void AppendPenCurve(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void AddPenHandle(double x, double y);
    void AppendDrawPoint(double x, double y, bool drop);
    void MovePenNode(double dx, double dy);
    CQB_VemoPathNode* EndPenStep(bool keepCurve, bool close);
    void FinishDrawing(bool trim);
    void RemoveFirstCurveSegment();

    // Output segment by segment.
    void AppendPathCommands(tarnix::geometry::PathCommandList* list) const;
    // False without a cutter or a builder.
    bool SendToPlugin(const tarnix::geometry::DeviceMapping* cutter,
                      tarnix::geometry::CutCommandSink* builder) const;

private:
    void link_last(CQB_VemoPathNode* node);
};
