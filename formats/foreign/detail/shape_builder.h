// The shape-building steps the cut-file importers share: shapes of sub-paths added to a group in
// reading order, pictures and picture fills from pixels held in memory.
#pragma once

#include <cstddef>
#include <cstdint>

class CQB_VemoObject;
class CQB_VemoPathList;

namespace tarnix::formats::detail {

// Pixels a reader hands over: `height` rows of `stride` bytes, the top row first, each pixel
// B, G, R (24 bits) or B, G, R, A (32 bits).
struct ImportedPixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t stride = 0;
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
};

// Builds into `group`, which must outlive the builder. Coordinates are internal units.
class ShapeBuilder {
public:
    // Larger pictures are refused rather than allocated.
    static constexpr std::uint32_t kMaxPixelSide = 16384;

    explicit ShapeBuilder(CQB_VemoObject& group) : group_(group) {}

    // A new shape, the group's last child, takes what follows.
    void BeginShape();
    // Finishes the open sub-path (closed when its ends meet) and starts another at (x, y).
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // A cubic on the open sub-path; nothing without one.
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // Finishes the open sub-path, closing it when its ends lie within half a unit.
    void EndPath();
    // A closed circle of the radius about (x, y), after the open sub-path; a radius that is not
    // positive adds nothing.
    void AddCircle(double radius, double x, double y);
    // A picture placed over the rectangle (left, top, right, bottom), added to the group; false
    // for pixels that do not hold what they claim.
    bool AddImage(const ImportedPixels& pixels, const double rect[4]);
    // The pixels as the current object's pattern fill; false without an object or for bad
    // pixels.
    bool SetImageFill(const ImportedPixels& pixels);

    CQB_VemoObject* Current() const { return current_; }
    // The current object's path list; null before the first shape.
    CQB_VemoPathList* GetPathList() const;
    // Drops the shapes that received no outline; how many are left.
    std::size_t DropEmptyShapes();

private:
    CQB_VemoObject& group_;
    CQB_VemoObject* current_ = nullptr;
};

}  // namespace tarnix::formats::detail
