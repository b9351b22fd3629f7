// Drives the potrace library: pixels to a 1-bit bitmap, decomposition and curve fitting, then
// the outline tree to sub-paths or to an SVG file.
#include "imaging/trace/trace_bitmap.h"

#include <potracelib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/concave_hull.h"
#include "geometry/path/path_list.h"
#include "imaging/trace/trace_svg.h"

static_assert(sizeof(potrace_word) == sizeof(unsigned long) && sizeof(potrace_word) == 8,
              "the trace bitmap packs 64 pixels into one word");

namespace {

std::atomic<TraceDoubleLineRemover*> g_double_line_remover{nullptr};

struct StateRelease {
    void operator()(potrace_state_t* state) const { potrace_state_free(state); }
};
using StatePtr = std::unique_ptr<potrace_state_t, StateRelease>;

// Runs decomposition, curve fitting and (when asked) curve optimisation. Null when the core
// fails; an empty bitmap gives a state with no outlines.
StatePtr run_core(const TraceBitmapData& bitmap, const CQB_TraceParams& params) {
    potrace_param_t* defaults = potrace_param_default();
    if (!defaults) {
        return nullptr;
    }
    potrace_param_t param = *defaults;
    potrace_param_free(defaults);
    param.turdsize = std::max(0, params.turdSize);
    param.turnpolicy = (params.turnPolicy >= POTRACE_TURNPOLICY_BLACK &&
                        params.turnPolicy <= POTRACE_TURNPOLICY_RANDOM)
                           ? params.turnPolicy
                           : POTRACE_TURNPOLICY_MINORITY;
    param.alphamax = std::isfinite(params.alphaMax) ? params.alphaMax : 1.0;
    param.opticurve = params.optimizeCurves ? 1 : 0;
    param.opttolerance = std::isfinite(params.optTolerance) ? params.optTolerance : 0.2;
    param.progress.callback = nullptr;

    potrace_bitmap_t bm;
    bm.w = bitmap.width;
    bm.h = bitmap.height;
    bm.dy = bitmap.wordsPerRow;
    bm.map = bitmap.words.get();
    StatePtr state(potrace_trace(&param, &bm));
    if (!state || state->status != POTRACE_STATUS_OK) {
        return nullptr;
    }
    return state;
}

double resolution_scale(double resolution) {
    return std::isfinite(resolution) ? resolution / 72.0 : 1.0;
}

std::unique_ptr<CQB_VemoSubPath> outline_to_sub_path(const potrace_curve_t& curve, double scale) {
    auto sub = std::make_unique<CQB_VemoSubPath>();
    // The start, three nodes a curve, two a corner, and the node Close may add: the node vector
    // is sized once instead of growing through every power of two.
    std::size_t count = 2;
    for (int i = 0; i < curve.n; ++i) {
        count += curve.tag[i] == POTRACE_CURVETO ? 3 : 2;
    }
    sub->nodes.reserve(count);
    const potrace_dpoint_t& start = curve.c[curve.n - 1][2];
    sub->MoveTo(start.x * scale, start.y * scale);
    for (int i = 0; i < curve.n; ++i) {
        const potrace_dpoint_t* c = curve.c[i];
        if (curve.tag[i] == POTRACE_CURVETO) {
            sub->CurveTo(c[0].x * scale, c[0].y * scale, c[1].x * scale, c[1].y * scale,
                         c[2].x * scale, c[2].y * scale);
        } else {
            sub->LineTo(c[1].x * scale, c[1].y * scale);
            sub->LineTo(c[2].x * scale, c[2].y * scale);
        }
    }
    sub->Close();
    return sub;
}

// Each outline, then its holes, then (recursively) the outlines inside each hole.
void add_tree(CQB_VemoPathList& list, const potrace_path_t* tree, double scale) {
    for (const potrace_path_t* p = tree; p; p = p->sibling) {
        if (p->curve.n > 0) {
            list.AddSubPath(outline_to_sub_path(p->curve, scale));
        }
        for (const potrace_path_t* hole = p->childlist; hole; hole = hole->sibling) {
            if (hole->curve.n > 0) {
                list.AddSubPath(outline_to_sub_path(hole->curve, scale));
            }
        }
        for (const potrace_path_t* hole = p->childlist; hole; hole = hole->sibling) {
            add_tree(list, hole->childlist, scale);
        }
    }
}

int pixel_stride(int bitsPerPixel) {
    return std::clamp(bitsPerPixel / 8, 1, 8);
}

}  // namespace

bool TraceBitmapData::Allocate(int w, int h) {
    words.reset();
    width = 0;
    height = 0;
    wordsPerRow = 0;
    if (w < 0 || h < 0 ||
        static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > kTraceMaxPixels) {
        return false;
    }
    const int perRow = (w + 63) / 64;
    const std::size_t count = static_cast<std::size_t>(perRow) * static_cast<std::size_t>(h);
    if (count > 0) {
        words.reset(new (std::nothrow) unsigned long[count]());
        if (!words) {
            return false;
        }
    }
    width = w;
    height = h;
    wordsPerRow = perRow;
    return true;
}

bool ImageToTraceBitmap(const std::uint8_t* pixels, int width, int height, int bitsPerPixel,
                        int rowBytes, const CQB_TraceParams& params, TraceBitmapData& bitmap) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int stride = pixel_stride(bitsPerPixel);
    if (width > 0 && height > 0 &&
        (!pixels ||
         static_cast<std::int64_t>(rowBytes) < static_cast<std::int64_t>(width) * stride)) {
        bitmap.Allocate(0, 0);
        return false;
    }
    const auto [left, top, right, bottom] = tarnix::imaging::trace_crop(params, width, height);
    if (!bitmap.Allocate(right - left, bottom - top)) {
        return false;
    }
    const bool mask = params.maskInput != 0;
    const std::uint8_t maskBackground = bitsPerPixel == 8 ? 0 : 255;
    // A word of 64 pixels at a time, most significant bit first, without a branch per pixel.
    const int width_bits = right - left;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * rowBytes +
                                  static_cast<std::size_t>(left) * stride;
        unsigned long* out =
            bitmap.words.get() + static_cast<std::size_t>(y - top) * bitmap.wordsPerRow;
        for (int x0 = 0; x0 < width_bits; x0 += 64) {
            const int count = std::min(64, width_bits - x0);
            const std::uint8_t* p = row + static_cast<std::size_t>(x0) * stride;
            unsigned long word = 0;
            for (int k = 0; k < count; ++k) {
                const std::uint8_t v = p[static_cast<std::size_t>(k) * stride];
                const bool ink = mask ? v != maskBackground : v < 128;
                word |= static_cast<unsigned long>(ink) << (63 - k);
            }
            out[x0 / 64] = word;
        }
    }
    return true;
}

void SetTraceDoubleLineRemover(TraceDoubleLineRemover* remover) {
    g_double_line_remover.store(remover);
}

// --- bitmap tracer ---

CQB_TraceBitmap::~CQB_TraceBitmap() = default;

int CQB_TraceBitmap::Trace(const CQB_Image& image, const CQB_FilePath& svgPath,
                           const CQB_TraceParams& params) {
    const int bpp = image.bits_per_pixel;
    if (!image.pixels || (bpp != 8 && bpp != 24 && bpp != 32) ||
        static_cast<std::uint64_t>(image.width) * image.height * (bpp / 8) > image.byte_size) {
        return 1;
    }
    resolution_ = params.resolution;
    const int width = static_cast<int>(std::min<std::uint32_t>(image.width, 1u << 30));
    const int height = static_cast<int>(std::min<std::uint32_t>(image.height, 1u << 30));
    TraceBitmapData bitmap;
    if (!bitmap.Allocate(width, height)) {
        return 1;
    }
    const double limit = params.threshold * 3 * 255;
    // Bitmap row 0 is the image's bottom row; the flipped SVG turns it upright again.
    for (int y = 0; y < height; ++y) {
        const int sourceRow = height - 1 - y;
        const std::uint8_t* row = image.pixels.get() + static_cast<std::size_t>(sourceRow) *
                                                           image.width * (bpp / 8);
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            if (bpp == 8) {
                std::uint32_t colour = 0;
                image.GetPixel(x, sourceRow, colour);
                sum = static_cast<int>((colour & 0xff) + ((colour >> 8) & 0xff) +
                                       ((colour >> 16) & 0xff));
            } else {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bpp / 8);
                sum = p[0] + p[1] + p[2];
            }
            if (sum <= limit) {
                bitmap.Set(x, y);
            }
        }
    }
    const StatePtr state = run_core(bitmap, params);
    if (!state) {
        return -1;
    }
    return WriteTraceSvgFlipped(svgPath, state->plist, width, height, resolution_) == 0 ? 0 : 4;
}

// --- pixel-row tracer ---

CQB_TraceBitmap4::CQB_TraceBitmap4() = default;
CQB_TraceBitmap4::~CQB_TraceBitmap4() = default;

int CQB_TraceBitmap4::TraceImage(const CQB_Image& image, const CQB_FilePath& svgPath,
                                 const CQB_TraceParams& params) {
    const int bpp = image.bits_per_pixel;
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(image.width) * (bpp / 8);
    if (!image.pixels || bpp < 8 || rowBytes * image.height > image.byte_size ||
        rowBytes > (1u << 30) || image.height > (1u << 30)) {
        return Trace(nullptr, 0, 0, bpp, 0, svgPath, params);
    }
    return Trace(image.pixels.get(), static_cast<int>(image.width),
                 static_cast<int>(image.height), bpp, static_cast<int>(rowBytes), svgPath,
                 params);
}

int CQB_TraceBitmap4::Trace(const std::uint8_t* pixels, int width, int height, int bitsPerPixel,
                            int rowBytes, const CQB_FilePath& svgPath,
                            const CQB_TraceParams& params, const void* /*unused*/) {
    doubleLinesSkipped_ = false;
    if (!pixels) {
        return 0;
    }
    if (params.mode == 3) {
        BuildOutlineFromPixels(pixels, width, height, bitsPerPixel, rowBytes);
        return 0;
    }
    resolution_ = params.resolution;
    TraceBitmapData bitmap;
    if (!ImageToTraceBitmap(pixels, width, height, bitsPerPixel, rowBytes, params, bitmap)) {
        return 2;
    }
    const StatePtr state = run_core(bitmap, params);
    if (!state) {
        return -1;
    }
    PathTreeToShape(state->plist);
    if (params.doubleLineTolerance > 0) {
        if (TraceDoubleLineRemover* remover = g_double_line_remover.load()) {
            remover->RemoveDoubleLines(*result_, params.doubleLineTolerance);
        } else {
            doubleLinesSkipped_ = true;
        }
    }
    if (params.writeSvg &&
        WriteTraceSvg(svgPath, state->plist, bitmap.width, bitmap.height, resolution_) != 0) {
        return 4;
    }
    return 0;
}

void CQB_TraceBitmap4::PathTreeToShape(const potrace_path_s* tree) {
    result_ = std::make_unique<CQB_VemoPathList>();
    add_tree(*result_, tree, resolution_scale(resolution_));
}

int CQB_TraceBitmap4::TraceBitmapToResult(const TraceBitmapData& bitmap,
                                          const CQB_TraceParams& params) {
    const StatePtr state = run_core(bitmap, params);
    if (!state) {
        result_.reset();
        return -1;
    }
    PathTreeToShape(state->plist);
    return 0;
}

void CQB_TraceBitmap4::BuildOutlineFromPixels(const std::uint8_t* pixels, int width, int height,
                                              int bitsPerPixel, int rowBytes) {
    result_ = std::make_unique<CQB_VemoPathList>();
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int stride = pixel_stride(bitsPerPixel);
    if (width == 0 || height == 0 ||
        static_cast<std::int64_t>(rowBytes) < static_cast<std::int64_t>(width) * stride) {
        return;
    }
    // The hull searches the dark pixels as bits, without listing them.
    auto dark = tarnix::geometry::PointRaster::OfZeroBytes(pixels, width, height, stride,
                                                           static_cast<std::size_t>(rowBytes));
    ConcaveHullParams hull;
    hull.angleLimit = std::cos(M_PI / 2);
    hull.edgeHint = 5;
    hull.searchFraction = 0.6;
    tarnix::geometry::PointList outline;
    if (!ComputeConcaveHull(hull, std::move(dark), 5, &outline) || outline.size() < 2) {
        return;
    }
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(outline[0]->x, outline[0]->y);
    for (std::size_t i = 1; i < outline.size(); ++i) {
        sub->LineTo(outline[i]->x, outline[i]->y);
    }
    sub->CloseIfEndsMeet();
    result_->AddSubPath(std::move(sub));
}

std::unique_ptr<CQB_VemoObjectShape> CQB_TraceBitmap4::TakeShape() {
    if (!result_) {
        return nullptr;
    }
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    for (auto& slot : result_->subPaths) {
        shape->GetPathList()->AddSubPath(std::unique_ptr<CQB_VemoSubPath>(slot.release()));
    }
    result_.reset();
    shape->UpdateBoundsFromPaths();
    return shape;
}
