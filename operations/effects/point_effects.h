// The effects that are one closed-form point mapping: 3D rotate, perspective, title crawl, wave.
#pragma once

#include "operations/effects/vector_effect.h"

// ---- 3D rotate ----

class CQB_VemoFx3dRotateSettings : public CQB_VemoFxSettings {
public:
    bool SetAngleX(double angle);
    bool SetAngleY(double angle);
    bool SetAngleZ(double angle);

    double angleX = 0, angleY = 0, angleZ = 0;
    double perspective = 0;  // 0 (none) to 100
};

class CQB_VemoTranslateCurve_3dRotate : public CQB_VemoTranslateCurve {
public:
    bool MapPoint(double x, double y, double* outX, double* outY) override;

    double angleX = 0, angleY = 0, angleZ = 0;
    double perspective = 0;
};

class CQB_VemoFx3dRotate : public CQB_VemoFx {
public:
    bool Compute() override;

    CQB_VemoFx3dRotateSettings settings;
    CQB_VemoTranslateCurve_3dRotate mapper;
};

// ---- perspective ----

class CQB_VemoFxPerspectiveSettings : public CQB_VemoFxSettings {
public:
    double angleX = 0, angleY = 0, angleZ = 0;
};

class CQB_VemoTranslateCurve_Perspective : public CQB_VemoTranslateCurve {
public:
    bool MapPoint(double x, double y, double* outX, double* outY) override;

    double angleX = 0, angleY = 0, angleZ = 0;
};

class CQB_VemoFxPerspective : public CQB_VemoFx {
public:
    bool Compute() override;

    CQB_VemoFxPerspectiveSettings settings;
    CQB_VemoTranslateCurve_Perspective mapper;
};

// ---- title crawl ----

class CQB_VemoFxTitleCrawlSettings : public CQB_VemoFxSettings {
public:
    double angle = -45;  // degrees, strictly within -360..360
    double height = 3.0;  // inches
};

class CQB_VemoTranslateCurve_StarWars : public CQB_VemoTranslateCurve {
public:
    // Rows closer than this (internal units) to the row where the projection is singular, or
    // beyond it, are drawn as if they were this far on the centre's side.
    static constexpr double kSingularMargin = 0.5;
    // Rows towards the singular row are magnified at most this much: past it the projection
    // would blow a small design up to hundreds of times its size.
    static constexpr double kMaxMagnification = 8.0;

    bool MapPoint(double x, double y, double* outX, double* outY) override;

    double angle = -45;
    double height = 3.0;
};

class CQB_VemoFxTitleCrawl : public CQB_VemoFx {
public:
    bool Compute() override;
    bool SetAngle(double angle);

    CQB_VemoFxTitleCrawlSettings settings;
    CQB_VemoTranslateCurve_StarWars mapper;
};

// ---- wave ----

class CQB_VemoFxWaveSettings : public CQB_VemoFxSettings {
public:
    double cycles = 0.1;    // per inch
    double amplitude = 0.2;  // inches; negative flips the wave
};

class CQB_VemoTranslateCurve_Wave : public CQB_VemoTranslateCurve {
public:
    void ComputeCenter() override;
    bool MapPoint(double x, double y, double* outX, double* outY) override;

    double cycles = 0.1;
    double amplitude = 0.2;
};

class CQB_VemoFxWave : public CQB_VemoFx {
public:
    bool Compute() override;

    CQB_VemoFxWaveSettings settings;
    CQB_VemoTranslateCurve_Wave mapper;
};
