// The current path of a graphics state, as the client reads it: sub-paths of points, each point
// on the path or a Bezier control point.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct CQB_PostscriptVM_PathPoint {
    double x = 0;
    double y = 0;
    // 0 on the path, 1 a control point of a cubic segment.
    std::uint8_t Control = 0;
};

class CQB_PostscriptVM_SubPath {
public:
    void AddPoint(double x, double y);
    // The two control points, then the end point.
    void AddCurve(double x1, double y1, double x2, double y2, double x3, double y3);
    std::unique_ptr<CQB_PostscriptVM_SubPath> Clone() const;

    std::vector<CQB_PostscriptVM_PathPoint> Points;
    std::uint8_t Closed = 0;
};

class CQB_PostscriptVM_Path {
public:
    CQB_PostscriptVM_Path() = default;
    ~CQB_PostscriptVM_Path();
    CQB_PostscriptVM_Path(const CQB_PostscriptVM_Path&) = delete;
    CQB_PostscriptVM_Path& operator=(const CQB_PostscriptVM_Path&) = delete;

    // No sub-paths and the serial given, the run's next (`NextPathSerial` of its context: serials
    // belong to one run); CompoundIndex stays. Answers the serial after it.
    std::uint32_t Clear(std::uint32_t serial);
    // A new current sub-path starting at the point.
    CQB_PostscriptVM_SubPath* MoveTo(double x, double y);
    // The target cleared, then given copies of the sub-paths and this serial.
    void CopyTo(CQB_PostscriptVM_Path& target) const;
    // Null after a clear, before the first MoveTo.
    CQB_PostscriptVM_SubPath* Current() const { return current_; }
    // Whether a cleared sub-path is kept for the next MoveTo: only one whose room is small.
    bool HasSpare() const { return spare_ != nullptr; }
    void DropSpare() { spare_.reset(); }
    static constexpr std::size_t kSpareMostPoints = 16;

    std::vector<std::unique_ptr<CQB_PostscriptVM_SubPath>> SubPaths;
    // 1 for the first member of a compound path, more for the following ones, 0 outside one.
    std::int32_t CompoundIndex = 0;
    std::uint32_t Serial = 0;

private:
    CQB_PostscriptVM_SubPath* current_ = nullptr;
    // A cleared sub-path kept for the next MoveTo: most paths are painted and cleared one
    // after another.
    std::unique_ptr<CQB_PostscriptVM_SubPath> spare_;
};
