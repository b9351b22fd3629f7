// Object on path: the walk along a polyline and the layout of the copies laid along it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kit/point.h"
#include "operations/object_utils_base.h"

struct CQB_VemoObjectOnPathSettings {
    enum Repeat : std::int32_t { kCount = 0, kFillPathLength = 1 };
    enum Alignment : std::int32_t { kTop = 0, kMiddle = 1, kBottom = 2 };
    enum Crop : std::int32_t { kCropNone = 0, kCropOutside = 1, kCropInside = 2 };

    std::int32_t repeat = kCount;
    std::int32_t count = 0;
    std::int32_t alignment = kMiddle;
    std::int32_t crop = kCropNone;
    double startOffset = 0.0;
    double spacing = 0.0;
    double offset = 0.0;
    std::uint8_t followOrientation = 0;
    std::uint8_t stretch = 0;
    std::uint8_t warp = 0;
    std::uint8_t weld = 0;
    std::uint8_t reverse = 0;
};

// How many copies go along one sub-path, how far apart, and how wide each one is.
struct CQB_VemoObjectOnPathLayout {
    std::int32_t copies = 0;
    double step = 0.0;
    // The copy group's width, changed when the copies are stretched to fill the path.
    double width = 0.0;
};

class CQB_VemoObjectOnPath {
public:
    // A tiny motif on a long path must not make copies without end.
    static constexpr std::int32_t kMaxCopies = 10000;
    static constexpr double kNormalLength = 10.0;

    using Point = CQB_Point<double>;
    using Polyline = std::vector<Point>;

    // The point at a distance along the polyline and a second point 10 units away along its
    // normal; false when there is no such point (too few points, beyond the end of an open
    // path, a closed path of zero length).
    static bool PointAtLength(const Polyline& polyline, bool closed, double distance, Point* point,
                              Point* normal);
    static double Length(const Polyline& polyline, bool closed);
    // The polyline walked by the copies: reversed with "Reverse path order".
    static Polyline Walked(const Polyline& polyline, const CQB_VemoObjectOnPathSettings& settings);

    // Zero copies when the path cannot hold one or the sizes make no sense.
    static CQB_VemoObjectOnPathLayout Layout(const CQB_VemoObjectOnPathSettings& settings,
                                             double pathLength, double width, double unitScale);
    // The distance along the path where copy k starts.
    static double CopyStart(const CQB_VemoObjectOnPathSettings& settings,
                            const CQB_VemoObjectOnPathLayout& layout, std::int32_t k,
                            double unitScale);

    // The distance moved away from the path: placed copies, then bent ones.
    static double PlaceBaseOffset(const CQB_VemoObjectOnPathSettings& settings, double height,
                                  double unitScale);
    static double WarpBaseOffset(const CQB_VemoObjectOnPathSettings& settings, double height,
                                 double unitScale);

    // The rotation in degrees that turns a copy to the path direction at `point`.
    static double FollowAngle(const Point& point, const Point& normal);

    // Where a child of the copy group (bounds cx1..cx2, top cy1) lands for a copy starting at
    // distance `start`: its top-left corner and its rotation centre. False drops the copy: it
    // lies beyond the end of an open path.
    struct Placement {
        Point topLeft;
        Point centre;
        double angle = 0.0;
    };
    static bool PlaceChild(const Polyline& polyline, bool closed, double start, double groupX1,
                           double groupY1, double groupHeight, double childX1, double childX2,
                           double childY1, double baseOffset, bool follow, Placement* out);

    // Where a node (x, y) of a bent copy moves; false drops the copy.
    static bool WarpNode(const Polyline& polyline, bool closed, double start, double groupX1,
                         double groupY2, double baseOffset, const Point& node, Point* out);
};

class CQB_VemoObject;
struct CQB_VemoSubPath;

// The operation of the "Object On Path" dialog: the first source is the path, the others the
// objects repeated along it.
class CQB_VemoObjectUtilsObjectOnPath : public CQB_VemoObjectUtilsBase {
public:
    ~CQB_VemoObjectUtilsObjectOnPath() override;

    // A new group of the copies laid along the path (the caller owns it); null with fewer than
    // two sources or a path object that does not hold exactly one sub-path.
    std::unique_ptr<CQB_VemoObject> PlaceOnPath(const CQB_VemoObjectOnPathSettings& settings);
    // One group of copies along one sub-path; null when the sub-path yields no points.
    std::unique_ptr<CQB_VemoObject> PlaceCopies(const CQB_VemoSubPath& subPath,
                                                const CQB_VemoObjectOnPathSettings& settings);
    std::unique_ptr<CQB_VemoObject> WarpCopies(const CQB_VemoSubPath& subPath,
                                               const CQB_VemoObjectOnPathSettings& settings);

    // The copy group (the objects to repeat as plain shapes) and its bounds, internal units.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::unique_ptr<CQB_VemoObject> copyGroup;

private:
    // The layout of the copies along a polyline of the given length; stretches the copy group
    // when asked.
    CQB_VemoObjectOnPathLayout layout_for(const CQB_VemoObjectOnPathSettings& settings,
                                          double length);
    void take_bounds();
};
