// Outline objects rebuilt through the scan-line path engine: grown outlines, merged outlines
// of several objects and smoothed outlines.
#pragma once

#include <memory>
#include <vector>

#include "document/objects/shape_object.h"

namespace tarnix::geometry {
class Path;
class Shape;
}  // namespace tarnix::geometry

struct CQB_VemoSubPath;

class CQB_VemoObjectLivarot : public CQB_VemoObjectShape {
public:
    // How many empty offsets MakeOffsetShape tries, each flattening more coarsely.
    static constexpr int kOffsetTries = 10;

    CQB_VemoObjectLivarot();
    ~CQB_VemoObjectLivarot() override;

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;

    // Flag bit 0: read base positions; bit 1: the effective paths with all flags.
    bool InitFromObject(CQB_VemoObject* source, int flags);
    bool SetFromShape(tarnix::geometry::Shape* shape);
    bool SmoothFrom(CQB_VemoObject* source, double tolerance);
    // Empty (no edges) after kOffsetTries empty tries; null before InitFromObject read a path.
    std::unique_ptr<tarnix::geometry::Shape> MakeOffsetShape(double distance, int join);
    std::unique_ptr<tarnix::geometry::Shape> BuildMergedShape(CQB_VemoObject* source,
                                                              double threshold);
    void SetPathsFromEnginePath(const tarnix::geometry::Path& path);

    std::unique_ptr<tarnix::geometry::Path> work_path;
    std::unique_ptr<tarnix::geometry::Shape> merged_shape;
    std::uint8_t use_base_positions = 0;
    int read_flags = 0;
    // The flattening threshold of the last MakeOffsetShape try.
    float last_offset_threshold = 0;

private:
    void read_sub_path(const CQB_VemoSubPath& sub_path, tarnix::geometry::Path& into) const;
    bool skips(const CQB_VemoObject& source, const CQB_VemoSubPath& sub_path) const;
};

// One outline object for the union of the objects' outlines; null for fewer than two.
std::unique_ptr<CQB_VemoObjectLivarot> CombineObjectOutlines(
    const std::vector<CQB_VemoObject*>& objects, double tolerance);
