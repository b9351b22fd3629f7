// The colour tracer's merge operations on plain outlines through Clipper, and their
// installation into the trace layer.
#pragma once

#include "imaging/trace/trace_color.h"

// Works on outlines only (no design object is made), so it is safe on the trace worker.
class CQB_TraceLayerMergerClipper : public TraceLayerMerger {
public:
    // The even-odd area of each layer, joined, then offset by the distance with the join kind.
    std::unique_ptr<CQB_VemoPathList> BuildOffsetOutlines(
        const std::vector<const CQB_VemoPathList*>& layers,
        const TraceMergeOutlineSettings& settings) override;
    // The even-odd areas' intersection; under the boolean operations' smoothing flag (0x2, as in
    // the merge's 514) refitted with curves within 0.1. The other flags do not change the area.
    std::unique_ptr<CQB_VemoPathList> Intersect(const CQB_VemoPathList& a,
                                                const CQB_VemoPathList& b,
                                                std::uint32_t flags) override;
};

// Installs one process-wide merger into the trace layer; call once at start-up.
void InstallTraceLayerMerger();
