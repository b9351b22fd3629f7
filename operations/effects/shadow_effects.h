// The cast shadow and the drop shadow: effects that add one new shadow object behind the selection.
#pragma once

#include <cstdint>
#include <memory>

#include "core/text/color.h"
#include "operations/effects/vector_effect.h"

// ---- cast shadow ----

class CQB_VemoFxCastShadowSettings : public CQB_VemoFxSettings {
public:
    CQB_VemoFxCastShadowSettings();

    // Inches: light across from the design's centre, above its top, and its depth (positive:
    // the shadow falls behind; zero or negative: in front).
    double lightX = 2.0, lightY = 2.0, lightZ = 2.0;
    // View x and y are kept for the dialog; only the viewer's distance takes part.
    double viewX = 0, viewY = 1.0, viewZ = 2.0;
    std::uint8_t removeForeground = 1;
    CQB_Color color;
    std::uint8_t preview = 0;
};

// The outline a point light throws onto the ground, seen in perspective from the front.
class CQB_VemoTranslateCurve_CastShadow : public CQB_VemoTranslateCurve {
public:
    // A point is never higher than this part of the light's height, so every ray meets the
    // ground at a finite point.
    static constexpr double kMaxHeightOfLight = 0.99;

    CQB_VemoTranslateCurve_CastShadow();
    bool MapPoint(double x, double y, double* outX, double* outY) override;

    const CQB_VemoFxCastShadowSettings* settings = nullptr;
};

class CQB_VemoFxCastShadow : public CQB_VemoFx {
public:
    CQB_VemoFxCastShadow();

    // False when there is no silhouette (nothing selected, or the merge failed).
    bool SetSource(CQB_VemoSelectionList* selection, int flags) override;
    bool Compute() override;
    // The shadow (merged, smoothed or cut by the silhouette) or, while previewing, the group of
    // mapped shapes; the caller owns it. Null when nothing was mapped.
    std::unique_ptr<CQB_VemoObject> BuildPreviewGroup(std::uint32_t copyFlags) override;
    // The dialog inserts the object BuildPreviewGroup returns.
    bool Apply(void*) override { return true; }

    CQB_VemoFxCastShadowSettings settings;
    CQB_VemoTranslateCurve_CastShadow mapper;
    std::unique_ptr<CQB_VemoObject> silhouette;
};

// ---- drop shadow ----

class CQB_VemoFxDropShadowSettings : public CQB_VemoFxSettings {
public:
    CQB_VemoFxDropShadowSettings();

    double xOffset = 0.1, yOffset = 0.1;  // inches
    double inset = 0;                     // inches; 0 or less makes no gap
    CQB_Color color;
    std::uint8_t removeForeground = 0;
    std::uint8_t preview = 0;
};

class CQB_VemoFxDropShadow : public CQB_VemoFx {
public:
    // Larger insets (inches) leave the grid the polygons are clipped on: they count as too large
    // for the shapes, and the silhouette itself is cut out instead.
    static constexpr double kMaxInset = 100.0;
    // Stacking number that makes the grown silhouette the front operand of the subtraction.
    static constexpr std::int32_t kFrontOrder = 9999999;

    ~CQB_VemoFxDropShadow() override;

    // False when there is no silhouette; forgets the cached offset outline.
    bool SetSource(CQB_VemoSelectionList* selection, int flags) override;
    bool Compute() override;
    // Hands over the effect's own shadow (not a copy) and clears `shadow`, so that the effect no
    // longer deletes it. While previewing, the dialog shows `shadow` without taking it.
    std::unique_ptr<CQB_VemoObject> BuildPreviewGroup(std::uint32_t copyFlags) override;
    bool Apply(void*) override { return true; }

    // How often an offset outline was built since SetSource.
    int offset_builds() const { return offsetBuilds_; }

    std::unique_ptr<CQB_VemoObject> shadow;
    std::unique_ptr<CQB_VemoObject> offsetOutline;
    std::unique_ptr<CQB_VemoObject> silhouette;
    CQB_VemoFxDropShadowSettings settings;
    double cachedInset = -10;

private:
    int offsetBuilds_ = 0;
};
