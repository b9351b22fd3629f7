// One cubic Bezier segment and the maths on it: evaluation, length, split, bounds, crossings.
#pragma once

#include <span>
#include <vector>

#include "geometry/kit/box.h"
#include "geometry/kit/point.h"

struct CQB_VemoCubicBezier {
    CQB_PointD p0, p1, p2, p3;
    double length = 0;  // cache: written by ComputeLength and a failing GetParamAtLength

    // The parameter is rounded to single precision first; the construction runs in doubles.
    CQB_PointD PointAt(double t) const;
    static CQB_PointD PointAt(const CQB_PointD& p0, const CQB_PointD& p1, const CQB_PointD& p2,
                              const CQB_PointD& p3, float t);

    // Fifty chords, each rounded to single precision.
    double ComputeLength();
    bool GetParamAtLength(double distance, double* t, bool fromEnd);
    void Split(double t, CQB_VemoCubicBezier* first, CQB_VemoCubicBezier* second) const;
    void ComputeBounds(tarnix::geometry::Box* box) const;
    int IntersectSegment(const CQB_PointD& p, const CQB_PointD& q, std::vector<CQB_PointD>* points,
                         std::vector<double>* parameters) const;
    int IntersectSegmentByChords(const CQB_PointD& start, const CQB_PointD& end,
                                 std::vector<CQB_PointD>* points, std::vector<double>* parameters);
};

void EvaluateCubicWithTangent(const CQB_VemoCubicBezier& curve, double t, CQB_PointD* point,
                              CQB_PointD* derivative, bool reversed);
void EvaluateBezierOfDegree(CQB_PointD* out, int degree, const CQB_PointD* controls, double t);

// Real roots of c0 + c1 t + c2 t^2 + c3 t^3; only exactly four coefficients are solved.
int SolveCubic(std::span<const double> coefficients, std::vector<double>* roots);

void NearestPointOnCubic(const CQB_VemoCubicBezier& curve, const CQB_PointD& query, CQB_PointD* out,
                         double* t = nullptr);
