// Arch, bridge warp, bulge and cone wrapper: effects that fit the design to guide curves.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kit/cubic_bezier.h"
#include "geometry/kit/point.h"
#include "operations/effects/vector_effect.h"

class CQB_VemoFxArch;
class CQB_VemoFxBridgeWarp;
class CQB_VemoFxBulge;
class CQB_VemoFxWrapper;

// ---- arch ----

class CQB_VemoFxArchSettings : public CQB_VemoFxSettings {
public:
    enum TextPosition : std::int32_t { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
    enum Align : std::int32_t { kOutside = 0, kInside = 1 };

    double diameterX = 3.0;  // inches, above 0
    double diameterY = 2.0;  // inches, above 0
    // Edited by the dialog; the mapping reads only the diameters.
    double startOffset = 0;
    std::int32_t textPosition = kTop;
    std::int32_t align = kOutside;
};

class CQB_VemoTranslateCurve_Arch : public CQB_VemoTranslateCurve {
public:
    explicit CQB_VemoTranslateCurve_Arch(CQB_VemoFxArch* effect) : fx(effect) {}
    // The bottom centre of the design.
    void ComputeCenter() override;
    bool MapPoint(double x, double y, double* outX, double* outY) override;

    CQB_VemoFxArch* fx;
};

class CQB_VemoFxArch : public CQB_VemoFx {
public:
    enum Quarter { kUpperLeft = 0, kUpperRight = 1, kLowerRight = 2, kLowerLeft = 3 };

    CQB_VemoFxArch() : mapper(this) {}
    // False, with no results, for a diameter that is not a finite number above 0.
    bool Compute() override;
    std::unique_ptr<CQB_VemoObject> BuildPreviewGroup(std::uint32_t copyFlags) override;
    bool Apply(void* undoAction) override;
    void OnApplied(CQB_VemoPage* page) override;

    // The offset of the point `a` along the ellipse from its top and `b` outside it, relative to
    // the ellipse's centre.
    void MapToEllipse(double a, double b, double* outX, double* outY);
    void BuildGuide();

    CQB_VemoFxArchSettings settings;
    CQB_VemoTranslateCurve_Arch mapper;
    CQB_VemoCubicBezier quarters[4];
    std::unique_ptr<CQB_VemoPathList> guide;
    // The walked length of the four quarters, so that long distances are reduced before the walk.
    double perimeter = 0;
};

namespace tarnix::operations {

// What the bridge warp and the bulge keep alike: the reference box in internal units with its
// half sizes and centre, and the guides' outline that the preview shows.
class BoxGuidedFx : public CQB_VemoFx {
public:
    // Internal units.
    double boxX1 = 0, boxY1 = 0, boxX2 = 0, boxY2 = 0;
    double halfHeight = 0, halfWidth = 0;
    double centerX = 0, centerY = 0;
    std::unique_ptr<CQB_VemoPathList> guide;

protected:
    // The box, half sizes and centre from the reference box.
    void measure_box();

    // Reused by every mapped point, so that mapping does not allocate.
    std::vector<CQB_Point<double>> crossings_;
};

}  // namespace tarnix::operations

// ---- bridge warp ----

class CQB_VemoFxBridgeWarpSettings : public CQB_VemoFxSettings {
public:
    double topOffset = 0;       // inches; positive raises the middle of the top edge
    double bottomOffset = 0.1;  // inches; positive raises the middle of the bottom edge
    double scaleWidth = 1.0;    // inches
    double scaleHeight = 1.0;   // inches
    std::uint8_t straight = 0;  // 0 arcs, 1 V-lines
    std::uint8_t syncOffsets = 0;
};

class CQB_VemoTranslateCurve_BridgeWarp : public CQB_VemoTranslateCurve {
public:
    explicit CQB_VemoTranslateCurve_BridgeWarp(CQB_VemoFxBridgeWarp* effect) : fx(effect) {}
    bool MapPoint(double x, double y, double* outX, double* outY) override;

    CQB_VemoFxBridgeWarp* fx;
};

class CQB_VemoFxBridgeWarp : public tarnix::operations::BoxGuidedFx {
public:
    // Half the length of the flat guide and the arm length of a V guide, internal units.
    static constexpr double kFlatHalfLength = 9999;
    static constexpr double kArmLength = 1000;

    CQB_VemoFxBridgeWarp() : mapper(this) {}
    bool Compute() override;
    std::unique_ptr<CQB_VemoObject> BuildPreviewGroup(std::uint32_t copyFlags) override;

    void BuildGuides();
    bool MapPointBetweenGuides(double x, double y, double* outX, double* outY);
    // Sets the bottom offset so that the bottom arc shares the top arc's centre.
    void ComputeCurve();
    // Sets the top offset so that the top arc shares the bottom arc's centre.
    void ComputeTopFromBottom();

    CQB_VemoFxBridgeWarpSettings settings;
    CQB_VemoTranslateCurve_BridgeWarp mapper;
    // Internal units from here on.
    CQB_Point<double> topCenter;
    double topRadius = 0;
    CQB_Point<double> bottomCenter;
    double bottomRadius = 0;
    double widthRatio = 1;
    CQB_Point<double> topPolyline[3];
    CQB_Point<double> bottomPolyline[3];

private:
    // The guide's y at the corners (yTop or yBot, internal units), from the stored box.
    double edge_y(bool top) const;
    double half_extra_height() const;
};

// ---- bulge ----

class CQB_VemoFxBulgeSettings : public CQB_VemoFxSettings {
public:
    // The dialog's list order.
    enum Mode : std::int32_t { kSeparately = 0, kTogether = 1, kOpposite = 2 };

    // Offsets in inches, positive bowing outwards; curves in percent of the side's length.
    double topOffset = 0, topCurve = 0;
    double bottomOffset = 0, bottomCurve = 0;
    double leftOffset = 0, leftCurve = 0;
    double rightOffset = 0, rightCurve = 0;
    // The dialog's; the effect reads only the eight values above.
    std::int32_t topBottomMode = kSeparately;
    std::int32_t leftRightMode = kSeparately;
};

class CQB_VemoTranslateCurve_Bulge : public CQB_VemoTranslateCurve {
public:
    explicit CQB_VemoTranslateCurve_Bulge(CQB_VemoFxBulge* effect) : fx(effect) {}
    bool MapPoint(double x, double y, double* outX, double* outY) override;

    CQB_VemoFxBulge* fx;
};

class CQB_VemoFxBulge : public tarnix::operations::BoxGuidedFx {
public:
    // How far the crossing test lines reach past the extremes, internal units.
    static constexpr double kReach = 200;

    CQB_VemoFxBulge() : mapper(this) {}
    bool Compute() override;
    std::unique_ptr<CQB_VemoObject> BuildPreviewGroup(std::uint32_t copyFlags) override;

    void BuildGuides();
    bool MapPointBetweenGuides(double x, double y, double* outX, double* outY);

    CQB_VemoFxBulgeSettings settings;
    CQB_VemoTranslateCurve_Bulge mapper;
    CQB_VemoCubicBezier topGuide, bottomGuide, rightGuide, leftGuide;
    // Internal units.
    double leftExtreme = 0, topExtreme = 0, rightExtreme = 0, bottomExtreme = 0;

private:
    // Reused by every mapped point beside the crossings.
    std::vector<double> params_;
};

// ---- cone wrapper ----

class CQB_VemoFxWrapperSettings : public CQB_VemoFxSettings {
public:
    // Derives the cone's values from the diameters and the slant height. False, leaving them as
    // they were, when a diameter or the slant is not a finite number above 0 or the slant is
    // shorter than the difference of the radii (no such cone).
    bool ComputeConeGeometry();

    double topDiameter = 2.25;    // inches
    double bottomDiameter = 1.5;  // inches
    double slantHeight = 2.25;    // inches
    std::uint8_t addTemplate = 1;
    double offsetX = 0, offsetY = 0;  // inches
    double scaleX = 1.0, scaleY = 1.0;
    std::uint8_t keepProportions = 1;  // the dialog's
    // Derived, inches and degrees.
    double verticalHeight = 0;
    double apexDistance = 0;
    double sectorAngle = 0;
    double outerRadius = 0;
    double innerRadius = 0;
};

class CQB_VemoTranslateCurve_Wrapper : public CQB_VemoTranslateCurve {
public:
    explicit CQB_VemoTranslateCurve_Wrapper(CQB_VemoFxWrapper* effect) : fx(effect) {}
    bool MapPoint(double x, double y, double* outX, double* outY) override;

    CQB_VemoFxWrapper* fx;
};

class CQB_VemoFxWrapper : public CQB_VemoFx {
public:
    CQB_VemoFxWrapper() : mapper(this) {}
    // False, with no results and no template, when the cone is refused.
    bool Compute() override;
    std::unique_ptr<CQB_VemoObject> BuildPreviewGroup(std::uint32_t copyFlags) override;
    bool Apply(void* undoAction) override;

    // The flat pattern of the cone's side about the apex at the origin, internal units.
    void BuildTemplate();

    CQB_VemoFxWrapperSettings settings;
    CQB_VemoTranslateCurve_Wrapper mapper;
    std::unique_ptr<CQB_VemoPathList> templateOutline;
};
