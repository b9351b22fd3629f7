// Blur trace: render black, Gaussian blur, trace at a light black level, import.
#include "operations/blur_trace.h"

#include <cairo.h>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/text/color.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "imaging/filters/gaussian_blur.h"
#include "imaging/trace/trace_params.h"
#include "operations/render_trace.h"

namespace {

// Stroke and fill in the given colours (27); containers, which are leaves here, need the
// children flag too or they draw nothing.
constexpr std::uint32_t kDrawSilhouette = 27 | DRAW_CHILDREN;

}  // namespace

std::unique_ptr<CQB_Image> CQB_VemoObjectUtilsBlurTrace::RenderSilhouette() {
    tarnix::geometry::Box bounds{0, 0, 0, 0};
    GetObjectsBounds(sources, &bounds);
    maxX = bounds.x2;
    minX = bounds.x1;
    maxY = bounds.y2;
    minY = bounds.y1;
    const double width = static_cast<double>(static_cast<long long>(maxX - minX + 2 * kMargin));
    const double height = static_cast<double>(static_cast<long long>(maxY - minY + 2 * kMargin));
    CQB_DrawContext ctx;
    if (!tarnix::operations::create_render_surface(ctx, width, height)) {
        return nullptr;
    }
    cairo_save(ctx.cr);
    cairo_set_source_rgb(ctx.cr, 1, 1, 1);
    cairo_paint(ctx.cr);
    originX = static_cast<std::int32_t>(minX - kMargin);
    originY = static_cast<std::int32_t>(minY - kMargin);
    cairo_translate(ctx.cr, -originX, -originY);
    cairo_set_source_rgb(ctx.cr, 0, 0, 0);
    CQB_Color black = CQB_Color::Black();
    for (CQB_VemoObject* leaf : leafObjects) {
        if (leaf != nullptr) {
            leaf->Draw(ctx, kDrawSilhouette, &black, &black);
        }
    }
    cairo_restore(ctx.cr);
    std::unique_ptr<CQB_Image> image = ctx.ToImage();
    ctx.Release();
    return image;
}

void CQB_VemoObjectUtilsBlurTrace::Blur(CQB_Image& image) {
    CQB_ImageFilterGaussianBlur blur;
    if (blur.Radius() != kBlurRadius) {
        blur.SetRadius(kBlurRadius);
    }
    blur.Apply(image);
}

std::unique_ptr<CQB_Image> CQB_VemoObjectUtilsBlurTrace::RenderBlurred() {
    std::unique_ptr<CQB_Image> image = RenderSilhouette();
    if (image) {
        Blur(*image);
    }
    return image;
}

CQB_TraceParams CQB_VemoObjectUtilsBlurTrace::TraceParameters() {
    CQB_TraceParams params;
    SetTraceParamDefaults(params);
    params.threshold = kBlackLevel;
    params.alphaMax = kAlphaMax;
    return params;
}

std::unique_ptr<tarnix::operations::TracedImage> CQB_VemoObjectUtilsBlurTrace::TraceBlurredImage() {
    std::unique_ptr<CQB_Image> image = RenderBlurred();
    if (!image) {
        return nullptr;
    }
    return tarnix::operations::TraceImage(*image, TraceParameters(), originX, originY);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectUtilsBlurTrace::TraceBlurred() {
    std::unique_ptr<tarnix::operations::TracedImage> traced = TraceBlurredImage();
    return traced ? traced->TakeObjects() : nullptr;
}
