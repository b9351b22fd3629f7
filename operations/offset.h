// Offset: outlines grown (positive distance) or shrunk (negative) with square, round or miter
// joins; the merged polygons are kept so that a dialog can vary the distance cheaply.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "operations/object_utils_base.h"

class CQB_VemoPathList;

namespace tarnix::operations {
struct OffsetPolygons;
}

struct CQB_VemoOffsetSettings {
    std::int32_t join = 0;  // 0 square, 1 round, other miter
    double distance = 0;    // internal units; negative shrinks
    double miterLimit = 8.0;
    double tolerance = 0.1;
    std::uint8_t smooth = 0;
    std::uint8_t outerOutlinesOnly = 0;
    std::uint8_t traceImages = 0;
    std::int32_t threshold = 128;
    std::int32_t corner = 75;
    std::int32_t speckle = 2;
    std::uint8_t skipLocked = 0;
    std::uint8_t skipHidden = 0;
};

// One leaf object's polygons and its offset outline for the path-offset dialog.
struct CQB_VemoOffsetPreview {
    CQB_VemoOffsetPreview();
    ~CQB_VemoOffsetPreview();

    CQB_VemoObject* source = nullptr;
    std::unique_ptr<tarnix::operations::OffsetPolygons> polygons;
    std::unique_ptr<CQB_VemoObject> outline;
};

class CQB_VemoObjectUtilsOffset : public CQB_VemoObjectUtilsBase {
public:
    CQB_VemoObjectUtilsOffset();
    ~CQB_VemoObjectUtilsOffset() override;

    // One grey shape for all sources (the caller owns it), or null.
    std::unique_ptr<CQB_VemoObject> BuildOffsetOutlines(const CQB_VemoOffsetSettings& settings);
    bool BuildPreviews(const CQB_VemoOffsetSettings& settings);
    void ApplyPreviews();
    void ClearPreviews();
    // Adds the object and returns the offset outline of that object alone, or null.
    std::unique_ptr<CQB_VemoObject> BuildObjectOutline(CQB_VemoObject* object,
                                                       const CQB_VemoOffsetSettings& settings);
    // The traced outline of an image object at its own resolution, over the image; null when
    // it cannot be rendered (more pixels than the tracer takes) or traced.
    std::unique_ptr<CQB_VemoObject> TraceObjectOutline(CQB_VemoObject* image,
                                                       const CQB_VemoOffsetSettings& settings);

    // How often the merged polygons were rebuilt (they are kept between distances).
    int merge_count() const { return merge_count_; }

    std::unique_ptr<tarnix::operations::OffsetPolygons> merged;
    std::map<const CQB_VemoPathList*, std::unique_ptr<CQB_VemoOffsetPreview>> previews;

private:
    ObjectList usable_leaves(const CQB_VemoOffsetSettings& settings);
    int merge_count_ = 0;
};
