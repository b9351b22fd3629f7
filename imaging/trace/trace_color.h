// Colour tracing: one traced layer per enabled palette colour, optionally accumulated, the
// lightest layer clipped to the others, the layer group and an optional SVG of the layers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "imaging/trace/trace_bitmap.h"

class CQB_VemoObjectGroup;
class CQB_VemoPathList;

// One palette colour's trace. `paths` is null when the trace failed and empty when the colour
// gave no outline.
struct TraceColorLayer {
    TraceColorLayer();
    ~TraceColorLayer();
    TraceColorLayer(TraceColorLayer&&) noexcept;
    TraceColorLayer& operator=(TraceColorLayer&&) noexcept;

    std::uint32_t colour = 0;  // red in the low byte, then green, then blue
    std::unique_ptr<CQB_VemoPathList> paths;
};

// The settings of the outline the merge builds around the lower layers.
struct TraceMergeOutlineSettings {
    std::int32_t join = 2;
    double distance = 0;
    double miterLimit = 8.0;
    double tolerance = 0.1;
    std::uint8_t traceOutline = 1;
    std::int32_t threshold = 128;
    std::int32_t smoothing = 75;
    std::int32_t detail = 2;
};

// The offset and intersection the merge needs. The operations layer implements it and installs
// it at start-up; the trace layer cannot reach that code itself. Both run on the trace worker
// and must make no document object that outlives the call.
class TraceLayerMerger {
public:
    virtual ~TraceLayerMerger() = default;
    // The outline of the layers' combined area, or null when there is none.
    virtual std::unique_ptr<CQB_VemoPathList> BuildOffsetOutlines(
        const std::vector<const CQB_VemoPathList*>& layers,
        const TraceMergeOutlineSettings& settings) = 0;
    // The intersection of the two outlines under the boolean operation's flags, or null.
    virtual std::unique_ptr<CQB_VemoPathList> Intersect(const CQB_VemoPathList& a,
                                                        const CQB_VemoPathList& b,
                                                        std::uint32_t flags) = 0;
};
// Installs the merger (null removes it); call before any trace runs.
void SetTraceLayerMerger(TraceLayerMerger* merger);

// Traces on the worker (TraceColors) and hands the group over on the document's thread
// (TakeGroup).
class CQB_TraceBitmap4Color : public CQB_TraceBitmap4 {
public:
    static constexpr std::uint32_t kMergeIntersectFlags = 514;

    ~CQB_TraceBitmap4Color() override;

    // 0, or 3 when the image has no palette (no layers then); 2 when its pixels are missing,
    // not 8, 24 or 32 bits or too many; 4 when the SVG was asked for and
    // could not be written (the layers are kept).
    virtual int TraceColors(const CQB_Image& image, const CQB_FilePath& svgPath,
                            const CQB_TraceParams& params);

    // The layers as one group of filled shapes, last layer first, named "1", "2", ...; layers
    // whose trace failed are left out. Null before a run, after a failed one and after the
    // first call.
    std::unique_ptr<CQB_VemoObjectGroup> TakeGroup();

    const std::vector<TraceColorLayer>& Layers() const { return layers_; }
    // Layers whose outlines are not empty.
    int LayerCount() const { return layerCount_; }
    // True when the merge was due and no merger was installed.
    bool MergeSkipped() const { return mergeSkipped_; }

private:
    void TraceLayer(TraceColorLayer& layer, const TraceBitmapData& bitmap);
    void MergeLastLayer();
    int WriteSvg(const CQB_FilePath& path, int width, int height) const;

    CQB_TraceParams params_;
    std::vector<TraceColorLayer> layers_;
    int layerCount_ = 0;
    bool mergeSkipped_ = false;
    bool haveGroup_ = false;
};
