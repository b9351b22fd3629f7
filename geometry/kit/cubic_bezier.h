// One cubic Bezier segment and the maths on it: evaluation, length, split, bounds, crossings.
#pragma once

#include <span>
#include <vector>

#include "geometry/kit/box.h"
#include "geometry/kit/point.h"

struct CQB_VemoCubicBezier {
    CQB_Point<double> p0, p1, p2, p3;
    double length = 0;  // cache: written by ComputeLength and a failing GetParamAtLength

    // The parameter is rounded to single precision first; the construction runs in doubles.
    CQB_Point<double> PointAt(double t) const;
    static CQB_Point<double> PointAt(const CQB_Point<double>& p0, const CQB_Point<double>& p1,
                                     const CQB_Point<double>& p2, const CQB_Point<double>& p3,
                                     float t) {
        double s = t;
        CQB_Point<double> q01 = CQB_Point<double>::Interpolate(p0, p1, s);
        CQB_Point<double> q12 = CQB_Point<double>::Interpolate(p1, p2, s);
        CQB_Point<double> q23 = CQB_Point<double>::Interpolate(p2, p3, s);
        CQB_Point<double> q012 = CQB_Point<double>::Interpolate(q01, q12, s);
        CQB_Point<double> q123 = CQB_Point<double>::Interpolate(q12, q23, s);
        return CQB_Point<double>::Interpolate(q012, q123, s);
    }

    // Fifty chords, each rounded to single precision.
    double ComputeLength();
    bool GetParamAtLength(double distance, double* t, bool fromEnd);
    void Split(double t, CQB_VemoCubicBezier* first, CQB_VemoCubicBezier* second) const;
    void ComputeBounds(tarnix::geometry::Box* box) const;
    int IntersectSegment(const CQB_Point<double>& p, const CQB_Point<double>& q,
                         std::vector<CQB_Point<double>>* points,
                         std::vector<double>* parameters) const;
    int IntersectSegmentByChords(const CQB_Point<double>& start, const CQB_Point<double>& end,
                                 std::vector<CQB_Point<double>>* points,
                                 std::vector<double>* parameters);
};

void EvaluateCubicWithTangent(const CQB_VemoCubicBezier& curve, double t, CQB_Point<double>* point,
                              CQB_Point<double>* derivative, bool reversed);
void EvaluateBezierOfDegree(CQB_Point<double>* out, int degree, const CQB_Point<double>* controls,
                            double t);

// Real roots of c0 + c1 t + c2 t^2 + c3 t^3; only exactly four coefficients are solved.
int SolveCubic(std::span<const double> coefficients, std::vector<double>* roots);

void NearestPointOnCubic(const CQB_VemoCubicBezier& curve, const CQB_Point<double>& query,
                         CQB_Point<double>* out, double* t = nullptr);
