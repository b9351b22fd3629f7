// Barrel distortion and can wrap: point mappings that also place their results or draw a guide.
#pragma once

#include <cstdint>
#include <memory>

#include "operations/effects/vector_effect.h"

class CQB_VemoFxBarrelDistortion;
class CQB_VemoFxTunaCan;

// ---- barrel distortion ----

class CQB_VemoFxBarrelDistortionSettings : public CQB_VemoFxSettings {
public:
    std::int32_t threshold = 10;  // percent, -100..100
};

class CQB_VemoTranslateCurve_BarrelDistortion : public CQB_VemoTranslateCurve {
public:
    explicit CQB_VemoTranslateCurve_BarrelDistortion(CQB_VemoFxBarrelDistortion* effect)
        : fx(effect) {}
    bool MapPoint(double x, double y, double* outX, double* outY) override;

    CQB_VemoFxBarrelDistortion* fx;
};

class CQB_VemoFxBarrelDistortion : public CQB_VemoFx {
public:
    CQB_VemoFxBarrelDistortion() : mapper(this) {}
    bool Compute() override;
    std::unique_ptr<CQB_VemoObject> BuildPreviewGroup(std::uint32_t copyFlags) override;
    bool Apply(void* undoAction) override;

    CQB_VemoFxBarrelDistortionSettings settings;
    CQB_VemoTranslateCurve_BarrelDistortion mapper;

private:
    // Moves the group so that its centre lands on the centre of the reference box.
    void centre_on_reference(CQB_VemoObject* group) const;
};

// ---- can wrap ----

class CQB_VemoFxTunaCanSettings : public CQB_VemoFxSettings {
public:
    double angle = -10;    // degrees
    double diameter = 3.0;  // inches
};

class CQB_VemoTranslateCurve_TunaCan : public CQB_VemoTranslateCurve {
public:
    // Radians per radius of width around the can.
    static constexpr double kWrapFactor = 1.999990243152822;

    explicit CQB_VemoTranslateCurve_TunaCan(CQB_VemoFxTunaCan* effect) : fx(effect) {}
    bool MapPoint(double x, double y, double* outX, double* outY) override;

    CQB_VemoFxTunaCan* fx;
};

class CQB_VemoFxTunaCan : public CQB_VemoFx {
public:
    CQB_VemoFxTunaCan() : mapper(this) {}
    bool Compute() override;
    std::unique_ptr<CQB_VemoObject> BuildPreviewGroup(std::uint32_t copyFlags) override;
    void BuildCanOutline();

    CQB_VemoFxTunaCanSettings settings;
    CQB_VemoTranslateCurve_TunaCan mapper;
    std::unique_ptr<CQB_VemoPathList> canOutline;
};
