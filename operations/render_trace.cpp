// Render sizes, the private temporary trace files and the trace-and-import path.
#include "operations/render_trace.h"

#include <stdlib.h>
#include <unistd.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/objects/object.h"
#include "geometry/kit/matrix.h"
#include "imaging/trace/trace_bitmap.h"
#include "operations/svg_import.h"
#include "platform/sys/code_page.h"
#include "platform/sys/user_folders.h"

namespace tarnix::operations {

namespace {

constexpr double kMaxSurfaceSide = 32767;
constexpr double kPointsPerInch = 72.0;

// The program's temporary subfolder, made private to this user when it is not yet.
std::string private_folder() {
    CQB_FilePath folder;
    folder.SetInTempFolder(L"", true);
    std::string text = folder.GetPathUtf8();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    if (text.empty() || text[0] != '/' || !tarnix::platform::ensure_private_folder(text)) {
        return {};
    }
    return text;
}

}  // namespace

bool render_size_allowed(double width, double height) {
    if (!(width >= 1 && height >= 1) || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        return false;
    }
    return width * height <= static_cast<double>(kTraceMaxPixels);
}

bool create_render_surface(CQB_DrawContext& ctx, double width, double height) {
    constexpr std::uint32_t kSurfaceImage = 1;
    return render_size_allowed(width, height) &&
           ctx.CreateSurface(static_cast<int>(width), static_cast<int>(height), kSurfaceImage) &&
           ctx.cr != nullptr;
}

bool RenderAtOwnResolution(CQB_VemoObjectImage& image, CQB_DrawContext& ctx) {
    // The draw word of a picture rendered for tracing: the design as printed, images included.
    constexpr std::uint32_t kDrawForTrace = 0x80803;
    const double dpi_x = image.dpi_x > 0 ? image.dpi_x : kPointsPerInch;
    const double dpi_y = image.dpi_y > 0 ? image.dpi_y : kPointsPerInch;
    const double pixels_x = std::trunc(dpi_x * image.GetWidth());
    const double pixels_y = std::trunc(dpi_y * image.GetHeight());
    if (!create_render_surface(ctx, pixels_x, pixels_y)) {
        return false;
    }
    ctx.resolution[0] = dpi_x;
    ctx.resolution[1] = dpi_y;
    double x = 0, y = 0;
    image.GetPosition(&x, &y);
    cairo_save(ctx.cr);
    cairo_set_operator(ctx.cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(ctx.cr, 1, 1, 1, 1);
    cairo_paint(ctx.cr);
    cairo_set_operator(ctx.cr, CAIRO_OPERATOR_OVER);
    cairo_scale(ctx.cr, dpi_x / kInternalUnitsPerInch, dpi_y / kInternalUnitsPerInch);
    cairo_translate(ctx.cr, -x * kInternalUnitsPerInch, -y * kInternalUnitsPerInch);
    image.Draw(ctx, kDrawForTrace, nullptr, nullptr);
    cairo_restore(ctx.cr);
    return true;
}

PrivateTempFile::PrivateTempFile(const char* stem, const char* suffix) {
    const std::string folder = private_folder();
    if (folder.empty()) {
        return;
    }
    const std::string tail = suffix != nullptr ? suffix : "";
    std::string pattern = folder + "/" + (stem != nullptr ? stem : "") + "-XXXXXX" + tail;
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(tail.size()));
    if (fd < 0) {
        return;
    }
    ::close(fd);
    name_ = pattern;
    std::wstring wide;
    tarnix::platform::utf8_to_wide(name_, wide);
    path_.SetPath(wide);
}

PrivateTempFile::~PrivateTempFile() {
    if (!name_.empty()) {
        ::unlink(name_.c_str());
    }
}

TracedImage::TracedImage(double originX, double originY)
    : svg_("fx", ".svg"), originX_(originX), originY_(originY) {}

std::unique_ptr<TracedImage> TraceImage(const CQB_Image& image, const CQB_TraceParams& params,
                                        double originX, double originY) {
    if (GetSvgImportService() == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TracedImage> traced(new TracedImage(originX, originY));
    if (!traced->svg_.ok()) {
        return nullptr;
    }
    CQB_TraceBitmap tracer;
    if (tracer.Trace(image, traced->svg_.path(), params) != 0) {
        return nullptr;
    }
    return traced;
}

std::unique_ptr<CQB_VemoObject> TracedImage::TakeObjects() {
    SvgImportService* importer = GetSvgImportService();
    if (importer == nullptr || taken_) {
        return nullptr;
    }
    taken_ = true;
    std::unique_ptr<CQB_VemoObject> imported =
        importer->ImportFile(svg_.path(), SvgImportService::kTraceFlags);
    if (!imported) {
        return nullptr;
    }
    // The tracer gives the SVG's size in points, which the importer honours over the run's
    // user units: one pixel comes back 96/72 units wide. The renders are one pixel per unit.
    imported->TransformPaths(tarnix::geometry::scaling(kPointsPerInch / kInternalUnitsPerInch,
                                                       kPointsPerInch / kInternalUnitsPerInch),
                             kTransformKeep);
    imported->TranslateBy(originX_ / kInternalUnitsPerInch, originY_ / kInternalUnitsPerInch,
                          kTransformKeep);
    return imported;
}

std::unique_ptr<CQB_VemoObject> TraceImageToObjects(const CQB_Image& image,
                                                    const CQB_TraceParams& params, double originX,
                                                    double originY) {
    std::unique_ptr<TracedImage> traced = TraceImage(image, params, originX, originY);
    return traced ? traced->TakeObjects() : nullptr;
}

}  // namespace tarnix::operations
