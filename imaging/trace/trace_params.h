// The parameter record of a trace run and its defaults.
#pragma once

#include <array>
#include <cstdint>

// Fields marked "dialog" belong to the trace dialog's settings block; tracing does not read them.
struct CQB_TraceParams {
    std::uint32_t colour = 0;  // dialog: single-colour mode colour, red in the low byte
    std::int32_t useAlphaChannel = 0;         // dialog
    double colourThreshold = 5.0;             // dialog
    std::int32_t showSourcePercent = 50;      // dialog
    std::int32_t dialogReserved1 = 0;         // dialog
    // 3 selects the outline mode of the pixel-row tracer; other values trace.
    std::int32_t mode = 0;
    // How ambiguous pixel corners are resolved (the core's numbering; 4 is the minority rule).
    std::int32_t turnPolicy = 4;
    // Pixel rectangle to trace, right and bottom exclusive; an empty rectangle means the whole
    // image. Not touched by SetTraceParamDefaults.
    std::int32_t cropLeft = 0;
    std::int32_t cropTop = 0;
    std::int32_t cropRight = 0;
    std::int32_t cropBottom = 0;
    std::int32_t offsetJoin = 0;              // dialog
    double offsetDistance = 0.1;              // dialog
    double offsetLimit = 1.0;                 // dialog
    std::int32_t offsetInwards = 0;           // dialog
    std::int32_t resamplePercent = 1;         // dialog
    std::int32_t highPassRadius = 1;          // dialog
    std::int32_t lowPassValue = 1;            // dialog: kept, no control shows it
    std::uint8_t highPassPrep = 0;            // dialog
    // Dialog: no control shows it; when set the picture is prepared as with the high-pass filter.
    std::uint8_t lowPassPrep = 0;
    std::uint8_t medianFilter = 0;            // dialog
    // Above 0: near-duplicate outlines are removed with this tolerance.
    std::int32_t doubleLineTolerance = 0;
    // Bitmap tracer: a pixel is ink when R + G + B <= threshold * 3 * 255.
    double threshold = 0.5;
    double alphaMax = 1.0;                    // corner threshold of the curve fitting
    std::int32_t turdSize = 2;                // outlines of this many pixels or fewer are dropped
    double optTolerance = 0.2;                // tolerance of the curve optimisation
    std::uint8_t optimizeCurves = 1;          // join adjacent curve segments
    std::uint8_t dialogFlag1 = 0;             // dialog
    std::uint8_t dialogFlag2 = 0;             // dialog
    std::uint8_t breakApart = 0;              // dialog
    double resolution = 72.0;                 // coordinates are multiplied by resolution / 72
    std::int32_t colourCount = 5;             // dialog
    std::uint8_t dialogByte = 0;              // dialog
    std::uint8_t accumulateLayers = 1;        // colour tracing
    std::uint8_t mergeLayers = 1;             // colour tracing
    // Every non-zero byte is ink; without it, bytes below 128 are ink.
    std::uint8_t maskInput = 0;
    std::uint8_t dialogByte2 = 0;             // dialog
    std::uint8_t writeSvg = 0;                // the pixel-row tracers also write the SVG file
    std::uint8_t dialogUnset = 0;             // dialog; not touched by SetTraceParamDefaults
    std::array<std::uint8_t, 256> colourEnabled{};  // colour tracing: palette entries traced

    CQB_TraceParams();
};

// Sets every field that has a default; the crop rectangle and dialogUnset keep what they held.
void SetTraceParamDefaults(CQB_TraceParams& params);

namespace tarnix::imaging {

// A pixel rectangle, right and bottom exclusive.
struct PixelRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The crop rectangle clamped to a width x height image; an empty crop rectangle is one nobody
// set, and gives the whole image.
PixelRect trace_crop(const CQB_TraceParams& params, int width, int height);

}  // namespace tarnix::imaging
