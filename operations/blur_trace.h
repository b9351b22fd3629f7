// Blur trace: a soft, rounded outline around objects, made by rendering them as a black
// silhouette, blurring the picture and tracing it back into paths.
#pragma once

#include <cstdint>
#include <memory>

#include "operations/object_utils_base.h"
#include "operations/render_trace.h"

class CQB_Image;
struct CQB_TraceParams;

class CQB_VemoObjectUtilsBlurTrace : public CQB_VemoObjectUtilsBase {
public:
    // Every pixel darker than 220/255 is ink, so the blurred halo grows the silhouette.
    static constexpr double kBlackLevel = 220.0 / 255.0;
    static constexpr double kAlphaMax = 0.7998;
    static constexpr double kBlurRadius = 5.0;
    // Pixels of white around the objects on every side.
    static constexpr int kMargin = 50;

    // The traced outline over the sources, owned by the caller; null when the render, the
    // trace or the import fails, or no SVG import service is installed. Call on the
    // document's thread.
    std::unique_ptr<CQB_VemoObject> TraceBlurred();
    // The render, blur and trace of TraceBlurred without the import: makes no object, so it may
    // run on a worker while the sources stay unchanged; TakeObjects on the document's thread
    // gives what TraceBlurred gives.
    std::unique_ptr<tarnix::operations::TracedImage> TraceBlurredImage();
    // The blurred silhouette at one pixel per internal unit; null when it cannot be made or
    // would pass the tracer's size limit.
    std::unique_ptr<CQB_Image> RenderBlurred();
    // The two stages of RenderBlurred: the black silhouette on white (bounds and origin set),
    // and the Gaussian blur of radius 5 in place.
    std::unique_ptr<CQB_Image> RenderSilhouette();
    static void Blur(CQB_Image& image);
    // The tracing parameters of TraceBlurred.
    static CQB_TraceParams TraceParameters();

    // Page position of the rendered image's top-left pixel, internal units.
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    double maxX = 0, minX = 0, maxY = 0, minY = 0;
};
