// The effects that are one closed-form point mapping: 3D rotate, perspective, title crawl, wave.
#include "operations/effects/point_effects.h"

#include <algorithm>
#include <cmath>

#include "document/objects/length_units.h"
#include "geometry/kit/angles.h"
#include "geometry/kit/matrix.h"

using tarnix::geometry::kRadiansPerDegree;

namespace {

// Within -360..360 inclusive, by whole turns.
double reduce_angle(double angle) {
    while (angle < -360) {
        angle += 360;
    }
    while (angle > 360) {
        angle -= 360;
    }
    return angle;
}

// (dx, dy, 0, 1) rotated about the three axes; row vectors, w stays 1.
void rotate(double ax, double ay, double az, double dx, double dy, double* X, double* Y, double* Z) {
    tarnix::geometry::Matrix4x4 m;
    MakeRotationMatrix3D(&m, ax, ay, az);
    const auto& a = m.m;
    double w = dx * a[3] + dy * a[7] + a[15];
    if (w == 0) {
        w = 1;
    }
    *X = (dx * a[0] + dy * a[4] + a[12]) / w;
    *Y = (dx * a[1] + dy * a[5] + a[13]) / w;
    *Z = (dx * a[2] + dy * a[6] + a[14]) / w;
}

}  // namespace

// ---- 3D rotate ----

bool CQB_VemoFx3dRotateSettings::SetAngleX(double angle) {
    angleX = reduce_angle(angle);
    return true;
}

bool CQB_VemoFx3dRotateSettings::SetAngleY(double angle) {
    angleY = reduce_angle(angle);
    return true;
}

bool CQB_VemoFx3dRotateSettings::SetAngleZ(double angle) {
    angleZ = reduce_angle(angle);
    return true;
}

bool CQB_VemoTranslateCurve_3dRotate::MapPoint(double x, double y, double* outX, double* outY) {
    double X = 0, Y = 0, Z = 0;
    rotate(angleX, angleY, angleZ, x - centerX, y - centerY, &X, &Y, &Z);
    if (perspective > 100) {
        perspective = 100;
    }
    double S =
        std::max((boxX2 - boxX1) * kInternalUnitsPerInch, (boxY2 - boxY1) * kInternalUnitsPerInch);
    double D = (100 - perspective) / 100 * S + 0.5 * S;
    if (perspective != 0) {
        // A point at or behind the eye would flip through infinity.
        double depth = std::max(D + Z, 1.0);
        X = X * D / depth;
        Y = Y * D / depth;
    }
    *outX = X + centerX;
    *outY = Y + centerY;
    return true;
}

bool CQB_VemoFx3dRotate::Compute() {
    ClearResults();
    mapper.angleX = settings.angleX;
    mapper.angleY = settings.angleY;
    mapper.angleZ = settings.angleZ;
    mapper.perspective = settings.perspective;
    TranslateAll(mapper);
    return true;
}

// ---- perspective ----

bool CQB_VemoTranslateCurve_Perspective::MapPoint(double x, double y, double* outX, double* outY) {
    double X = 0, Y = 0, Z = 0;
    rotate(angleX, angleY, angleZ, x - centerX, y - centerY, &X, &Y, &Z);
    *outX = X + centerX;
    *outY = Y + centerY;
    return true;
}

bool CQB_VemoFxPerspective::Compute() {
    ClearResults();
    mapper.angleX = settings.angleX;
    mapper.angleY = settings.angleY;
    mapper.angleZ = settings.angleZ;
    TranslateAll(mapper);
    return true;
}

// ---- title crawl ----

bool CQB_VemoTranslateCurve_StarWars::MapPoint(double x, double y, double* outX, double* outY) {
    double k = std::tan(angle * kRadiansPerDegree) * kInternalUnitsPerInch * height;
    double dy = y - centerY;
    double near = k > 0 ? 1.0 : k < 0 ? -1.0 : (dy >= 0 ? 1.0 : -1.0);
    double s = k + dy;
    const double margin = std::max(kSingularMargin, std::fabs(k) / kMaxMagnification);
    if (!(s * near >= margin)) {
        s = near * margin;
        dy = s - k;
    }
    *outX = centerX + (x - centerX) * k / s;
    *outY = centerY + k * dy / s;
    return true;
}

bool CQB_VemoFxTitleCrawl::SetAngle(double angle) {
    while (angle >= 360) {
        angle -= 360;
    }
    while (angle <= -360) {
        angle += 360;
    }
    settings.angle = angle;
    return true;
}

bool CQB_VemoFxTitleCrawl::Compute() {
    ClearResults();
    mapper.angle = settings.angle;
    mapper.height = settings.height;
    TranslateAll(mapper);
    return true;
}

// ---- wave ----

void CQB_VemoTranslateCurve_Wave::ComputeCenter() {
    centerX = 0;
    centerY = 0;
}

bool CQB_VemoTranslateCurve_Wave::MapPoint(double x, double y, double* outX, double* outY) {
    *outX = x;
    *outY = y + kInternalUnitsPerInch * amplitude *
                    std::sin((360 / kInternalUnitsPerInch) * x * kRadiansPerDegree * cycles);
    return true;
}

bool CQB_VemoFxWave::Compute() {
    ClearResults();
    mapper.cycles = settings.cycles;
    mapper.amplitude = settings.amplitude;
    TranslateAll(mapper);
    return true;
}
