// Polygon graph of the scan-line engine: points, directed edges ringed around their points, and the
// optional per-point and per-edge working data of the sweeps.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/scanline/engine_point.h"

namespace tarnix::geometry {

class Path;
class Shape;
class SweepTreeList;
class SweepTreeNode;
class SweepEventQueue;

// Result codes of the engine's operations.
enum ShapeResult : int {
    kShapeOk = 0,
    kShapeTreeRotation = 1,
    kShapeTreeRemoval = 2,
    kShapeTreeInsertion = 3,
    kShapeNotEulerian = 4,
    kShapeBadInput = 5,
    kShapeNothingDone = 6,
};

// Fill rules of ConvertToShape; any other value keeps every edge of the uncrossed graph.
enum FillRule : int { kFillEvenOdd = 0, kFillPositive = 2 };

// Corner joins of offsets; any other value acts as a bevel.
enum JoinKind : int { kJoinBevel = 0, kJoinRound = 1, kJoinMiter = 2 };

// Kind of a graph: edges may cross, or a clean polygon.
enum ShapeType : int { kShapeGraph = 0, kShapePolygon = 1 };

// Snaps an engine coordinate to the nearest line of the 1/32 grid, halves up: floor(32*v + 0.5)
// / 32. Idempotent and the same on both sides of the origin, so a result moved by whole cells
// rounds the same; for v >= 0 it equals the older truncating form, so stored results keep.
double RoundToGrid(double v);

struct ShapePoint {
    double x = 0.0;
    double y = 0.0;
    int inDegree = 0;
    int outDegree = 0;
    int firstEdge = -1;
    int lastEdge = -1;

    int degree() const { return inDegree + outDegree; }
    EnginePoint position() const { return {x, y}; }
};

struct ShapeEdge {
    double dx = 0.0;
    double dy = 0.0;
    int start = -1;
    int end = -1;
    int nextAtStart = -1;
    int prevAtStart = -1;
    int nextAtEnd = -1;
    int prevAtEnd = -1;

    // The lower and the higher of the edge's two point numbers.
    int EarlierPoint() const { return std::min(start, end); }
    int LaterPoint() const { return std::max(start, end); }
};

struct ShapePointData {
    int oldIndex = 0;
    int newIndex = 0;
    int pending = 0;
    int nextLinkedPoint = -1;
    Shape* windingShape = nullptr;
    int windingEdge = -1;
    double roundedX = 0.0;
    double roundedY = 0.0;
};

struct ShapeEdgeData {
    int weight = 1;
    double rdx = 0.0;
    double rdy = 0.0;
    double length2 = 0.0;
    double length = 0.0;
    double invLength2 = 0.0;
    double invLength = 0.0;
    double sine = 0.0;
    double cosine = 0.0;
};

struct EdgeSweepState {
    SweepTreeNode* node = nullptr;
    int firstLinkedPoint = -1;
    int startPoint = -1;
    int endPoint = -1;
    int leftRound = -1;
    int rightRound = -1;
    Shape* nextShape = nullptr;
    int nextEdge = -1;
    int currentPoint = -1;
    int doneTo = -1;
    // Windings on the edge's own left and right of its next piece, and the head of its winding
    // changes at the current row (sweeps that keep windings only).
    int pieceLeft = 0;
    int pieceRight = 0;
    int firstWindingChange = -1;
};

struct EdgeWalkState {
    bool visited = false;
    int nextInWalk = -1;
    int prevInWalk = -1;
    int leftWinding = 0;
    int rightWinding = 0;
    int walkIndex = -1;
};

struct EdgeBackData {
    int pathId = -1;
    int pieceId = -1;
    double tStart = 0.0;
    double tEnd = 0.0;
};

// One event of a sweep row: 0 edge inserted into the sweep line, 1 removed, 2 crossing.
struct SweepChange {
    int kind = 0;
    int point = -1;
    Shape* shape = nullptr;
    int edge = -1;
    Shape* otherShape = nullptr;
    int otherEdge = -1;
    Shape* leftShape = nullptr;
    int leftEdge = -1;
    Shape* rightShape = nullptr;
    int rightEdge = -1;
};

// The engine's plane has y pointing down; a clean polygon has its filled area on the left of
// every edge. Records refer to each other by number, so arrays may grow and records be swapped.
// The arrays are open to the engine's operations; only they keep the rings consistent.
class Shape {
public:
    Shape();
    virtual ~Shape();
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    static std::unique_ptr<Shape> Construct();

    void Reset(int pointCapacity, int edgeCapacity);
    int AddPoint(EnginePoint position);
    int AddEdge(int from, int to);
    void ConnectStart(int point, int edge);
    void ConnectEnd(int point, int edge);
    void DisconnectStart(int edge);
    void DisconnectEnd(int edge);
    void RemoveEdge(int edge);
    void SwapEdges(int a, int b);
    void SwapPoints(int a, int b);
    void ReverseEdge(int edge);

    // Point sorts move points so that edges follow them (as SwapPoints would). The rounded sort
    // orders all points by rounded (y, x); the stable one orders first..last (inclusive) by
    // (y, x, oldIndex).
    void SortPointsRounded();
    void SortPointsStable(int first, int last);
    // Rings each point's edges clockwise from straight up when needEdgeSort is set.
    void SortEdges();
    bool IsEulerian() const;

    void InitPointData();
    void InitEdgeData();
    void MakeSweepData();

    // Clean polygons. Each replaces this shape's content and answers a result code; on failure
    // this shape is left empty and the sources keep their points and edges.
    [[nodiscard]] int ConvertToShape(Shape* source, int fillRule);
    [[nodiscard]] int CombineShapes(Shape* first, Shape* second);
    [[nodiscard]] int MakeOffset(Shape* source, double distance, int joinKind, double miterLimit);
    // Writes the edges as closed polylines; with fewer than 2 points or edges the path is kept.
    void ConvertToPath(Path& path);

    // Steps after a sweep: merge edges joining the same points, then winding numbers.
    void MergeDuplicateEdges(int fillRule);
    void ComputeWindings();

    // Steps of the snap-rounded sweep (this shape is the result, the edges are the sources').
    [[nodiscard]] int QueueNeighbourCrossing(SweepTreeNode* node, bool leftSide,
                                             bool onlyDifferent);
    int MergeCoincidentPoints(int first, int end);
    void RecordSweepChange(int point, int rowStart, Shape*& touchedShape, int& touchedEdge,
                           int kind, Shape* shape, int edge, Shape* otherShape, int otherEdge);
    void CollectPointsOnEdges(int rowEnd, int rowStart);
    void EmitEdgePieces(int rowEnd, int rowStart);
    void AdvanceEdge(int rowEnd, int rowStart, Shape* shape, int edge);
    void EmitEdgePiece(Shape* shape, int edge, int to, bool forward);

    // Corner joins of an offset: a right join for an outward (positive) width, a left join for
    // an inward one. `first` and `last` receive where the moved incoming edge ends and the moved
    // outgoing edge starts.
    // Per edge of this clean polygon: whether it bounds a hole an outward offset of `width`
    // fills entirely.
    std::vector<char> vanishing_hole_edges(double width, int joinKind, double miterLimit);
    void AddRightJoin(double width, int joinKind, EnginePoint vertex, EnginePoint in,
                      EnginePoint out, double miterLimit, int& first, int& last, int pathId,
                      int pieceId, double t);
    void AddLeftJoin(double width, int joinKind, EnginePoint vertex, EnginePoint in,
                     EnginePoint out, double miterLimit, int& first, int& last, int pathId,
                     int pieceId, double t);
    void AddRoundArc(int from, int to, EnginePoint start, EnginePoint end, EnginePoint startNormal,
                     EnginePoint endNormal, EnginePoint centre, float width);

    // Turn an optional array on (sized to the capacity) or off (emptied).
    void MakePointData(bool on);
    void MakeEdgeData(bool on);
    void MakeSweepState(bool on);
    void MakeWalkState(bool on);
    void MakeBackData(bool on);

    int point_count() const { return static_cast<int>(points.size()); }
    int edge_count() const { return static_cast<int>(edges.size()); }

    // Ring steps around a point; the cyclic forms wrap at the ring's ends.
    int next_at(int point, int edge) const;
    int prev_at(int point, int edge) const;
    int cyclic_next_at(int point, int edge) const;
    int cyclic_prev_at(int point, int edge) const;

    std::vector<EdgeBackData> backData;
    std::vector<SweepChange> changes;
    std::unique_ptr<SweepTreeList> sweepLine;
    std::unique_ptr<SweepEventQueue> events;
    int pointCapacity = 0;
    int edgeCapacity = 0;
    int type = kShapePolygon;
    bool needEdgeSort = false;
    bool hasPointData = false;
    bool pointDataReady = false;
    bool hasEdgeData = false;
    bool hasSweepState = false;
    bool hasWalkState = false;
    bool hasBackData = false;
    std::vector<ShapePoint> points;
    std::vector<ShapeEdge> edges;
    std::vector<ShapeEdgeData> edgeData;
    std::vector<EdgeSweepState> sweepState;
    std::vector<EdgeWalkState> walkState;
    std::vector<ShapePointData> pointData;

private:
    // A change of an edge's windings at one point of the current row: a crossing, or an edge
    // beside it starting or ending there.
    struct WindingChange {
        Shape* shape = nullptr;
        int edge = -1;
        int point = -1;
        int left = 0;
        int right = 0;
        int next = -1;
    };

    int convert(Shape* source, int fillRule, bool keepWindings);
    int combine(Shape* first, Shape* second, bool keepWindings);
    int sweep(Shape* first, Shape* second, bool onlyDifferent);
    bool hidden_crossing(const SweepTreeNode* left, const SweepTreeNode* right);
    void note_winding_change(int point, const SweepTreeNode* node);
    void settle_windings(int point);
    void apply_winding_change(EdgeSweepState& state, int point);
    void close_row_windings();
    void start_windings(bool keepWindings);
    bool finish_kept_windings();
    bool boundary_alternates() const;
    void close_row(int rowStart, int rowEnd, Shape*& touchedShape, int& touchedEdge);
    void end_sweep(Shape* first, Shape* second);
    bool split_edges_through_points();
    bool windings_consistent() const;
    void merge_and_wind(int fillRule);
    void apply_fill_rule(int fillRule);
    int join_edge(int from, int to, int pathId, int pieceId, double t);
    template <class KeyOf, class Less>
    void sort_point_range(int first, int last, KeyOf key_of, Less less);
    void place_points(int first, int last, const std::vector<int>& order);
    void resize_point_arrays();
    void resize_edge_arrays();
    void unlink_from_ring(int point, int edge, bool atStart);
    void append_to_ring(int point, int edge, bool atStart);
    int& next_link(int point, int edge);
    int& prev_link(int point, int edge);

    struct DirectionEntry {
        EnginePoint outward;
        int edge = -1;
        bool startsHere = false;
    };
    std::vector<int> scratchEdges_;
    std::vector<DirectionEntry> scratchDirections_;
    // Under the positive rule the sweep keeps every edge's windings, makes no point where two
    // edges cross inside or outside the filled area, and emits only pieces on its boundary.
    bool keepWindings_ = false;
    bool windingsBroken_ = false;
    std::vector<WindingChange> windingChanges_;
    std::vector<std::pair<Shape*, int>> startedEdges_;
    std::vector<std::pair<Shape*, int>> endedBeside_;
};

// Order of two outward edge vectors around a point, clockwise from straight up (y down):
// negative when a comes first, positive when b does, 0 when they tie. Along one direction an edge
// that ends at the point comes before one that starts there.
int CompareDirections(EnginePoint a, bool aStartsHere, EnginePoint b, bool bStartsHere);

// Whether the edges of two neighbouring sweep-line nodes (left, right) cross below the sweep
// line, and where. With onlyDifferent, edges of one source never cross.
bool FindCrossing(const SweepTreeNode* left, const SweepTreeNode* right, bool onlyDifferent,
                  EnginePoint& at);

// Whether a result point lies on a source edge within the snap tolerance (half a grid cell).
bool PointSnapsToEdge(const Shape& shape, int edge, EnginePoint position, int point);

}  // namespace tarnix::geometry
