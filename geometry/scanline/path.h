// Command list and polyline of the scan-line engine: moves, lines, tangent-form cubics and closes.
#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "geometry/scanline/engine_point.h"

namespace tarnix::geometry {

class Shape;
struct FitTables;

// Command kinds; the gap before close is kept so that stored codes stay the same.
enum PathDescrKind : int {
    kPathMoveTo = 0,
    kPathLineTo = 1,
    kPathCubicTo = 2,
    kPathClose = 5,
};

// One command of a Path. The kind is read from the low four bits of `flags`.
class PathDescr {
public:
    explicit PathDescr(int kind) : flags(kind) {}
    virtual ~PathDescr();

    virtual std::unique_ptr<PathDescr> Clone() const = 0;
    virtual void Transform(const EngineMatrix& m);
    virtual void Dump(std::ostream& out) const;

    int kind() const { return flags & 0xf; }

    int flags;
};

// A command to one point: a move or a line, told apart by the kind and the dump's letter.
template <PathDescrKind Kind, char Letter>
class PathDescrPointTo : public PathDescr {
public:
    explicit PathDescrPointTo(EnginePoint point) : PathDescr(Kind), p(point) {}
    std::unique_ptr<PathDescr> Clone() const override;
    void Transform(const EngineMatrix& m) override;
    void Dump(std::ostream& out) const override;

    EnginePoint p;
};

using PathDescrMoveTo = PathDescrPointTo<kPathMoveTo, 'm'>;
using PathDescrLineTo = PathDescrPointTo<kPathLineTo, 'l'>;
extern template class PathDescrPointTo<kPathMoveTo, 'm'>;
extern template class PathDescrPointTo<kPathLineTo, 'l'>;

// Cubic in tangent form: start tangent 3*(C1 - P0), end tangent 3*(P3 - C2).
class PathDescrCubicTo : public PathDescr {
public:
    PathDescrCubicTo() : PathDescr(kPathCubicTo) {}
    PathDescrCubicTo(EnginePoint point, EnginePoint startTangent, EnginePoint endTangent)
        : PathDescr(kPathCubicTo), p(point), start(startTangent), end(endTangent) {}
    std::unique_ptr<PathDescr> Clone() const override;
    void Transform(const EngineMatrix& m) override;
    void Dump(std::ostream& out) const override;

    // The Bezier control points of the curve drawn from `from`.
    EnginePoint FirstControl(EnginePoint from) const { return from + start / 3; }
    EnginePoint SecondControl() const { return p - end / 3; }

    EnginePoint p;
    EnginePoint start;
    EnginePoint end;
};

class PathDescrClose : public PathDescr {
public:
    PathDescrClose() : PathDescr(kPathClose) {}
    std::unique_ptr<PathDescr> Clone() const override;
};

// One polyline point; piece and t say where it came from when the polyline has back data.
struct PolylinePoint {
    int kind = 0;  // 1 starts a contour, 0 continues it
    double x = 0.0;
    double y = 0.0;
    int piece = -1;
    double t = 0.0;

    EnginePoint position() const { return {x, y}; }
};

class Path {
public:
    enum : int { kSubPathOpen = 2 };

    Path();
    virtual ~Path();
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;
    Path(Path&&) noexcept;
    Path& operator=(Path&&) noexcept;

    // Building. Each answers the index of the command it appended, or -1.
    void Reset();
    int MoveTo(EnginePoint p);
    int LineTo(EnginePoint p);
    int CubicTo(EnginePoint p, EnginePoint startTangent, EnginePoint endTangent);
    int Close();

    // Polyline points; a line point equal to the last point is not stored (answers -1).
    int AddPoint(EnginePoint p, bool isMove);
    int AddPoint(EnginePoint p, int piece, double t, bool isMove);

    // Flattening into the polyline.
    void ConvertWithBackData(double tolerance);
    void ConvertToPolyline(double tolerance);
    void ConvertEvenly(double step);

    // Replaces the commands by lines and cubics fitted to the polyline.
    void Simplify(double tolerance);

    // Hands the polyline to a shape as closed rings of edges.
    void FillShape(Shape* shape) const;

    const std::vector<std::unique_ptr<PathDescr>>& commands() const { return descr_cmd_; }
    const std::vector<PolylinePoint>& polyline() const { return pts_; }
    bool back() const { return back_; }
    int building_flags() const { return descr_flags_; }

    void SubdivideCubic(EnginePoint start, EnginePoint startTangent, EnginePoint end,
                        EnginePoint endTangent, double tolerance, int depth, double longestChord);
    void SubdivideCubicBack(EnginePoint start, EnginePoint startTangent, EnginePoint end,
                            EnginePoint endTangent, double tolerance, int depth, double startT,
                            double endT, int piece);

    // Fitting stages of Simplify, open for tests.
    void SimplifyRun(int first, int count, double tolerance);
    bool GrowFit(int first, int count, FitTables& tables, double tolerance,
                 PathDescrCubicTo& fit) const;
    bool EvaluateFit(FitTables& tables, double tolerance, PathDescrCubicTo& fit) const;
    void RefitRun(int first, int count, double tolerance, PathDescrCubicTo& fit) const;
    static bool FitCubicLeastSquares(EnginePoint start, PathDescrCubicTo& fit, double* x, double* y,
                                     double* q, const double* t, int count);
    static double RefineParameter(EnginePoint point, EnginePoint p0, EnginePoint c1, EnginePoint c2,
                                  EnginePoint end, double t);

private:
    template <int Mode>
    void convert(double tolerance);
    void end_open_sub_path() { descr_flags_ &= ~kSubPathOpen; }
    int append(std::unique_ptr<PathDescr> descr);

    int descr_flags_ = 0;
    std::vector<std::unique_ptr<PathDescr>> descr_cmd_;
    std::vector<PolylinePoint> pts_;
    bool back_ = false;
};

}  // namespace tarnix::geometry
