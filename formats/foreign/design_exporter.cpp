#include "formats/foreign/design_exporter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "document/doc/document.h"
#include "document/objects/length_units.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/foreign/fcm/fcm_exporter.h"
#include "formats/foreign/object_exporter.h"
#include "formats/pdf/pdf_exporter.h"
#include "formats/svg/svg_exporter.h"
#include "imaging/codecs/bmp_codec.h"
#include "imaging/codecs/jpeg_codec.h"
#include "imaging/codecs/tiff_writer.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/code_page.h"

namespace {

constexpr double kUnits = kInternalUnitsPerInch;
// The output styling of exported objects; plain drawing leaves out DRAW_HAIRLINE (0x800).
constexpr std::uint32_t kObjectFlags = 0x80823;
constexpr std::uint32_t kPlainObjectFlags = 0x80023;
constexpr std::uint32_t kShadowFlags = 0x8081B;
constexpr std::uint32_t kShadowChildFlags = 0x8081F;
constexpr std::uint32_t kOpaqueKind = 2;
constexpr std::uint32_t kAlphaKind = 1;

enum PictureKind { kPng, kBmp, kJpeg, kTiff };

// Restores the fill opacity object drawing had before the export, whatever way it ends.
class FillOpacityScope {
public:
    FillOpacityScope() : saved_(g_fill_opacity) { g_fill_opacity = 1.0; }
    ~FillOpacityScope() { g_fill_opacity = std::clamp(saved_, 0.0, 1.0); }
    FillOpacityScope(const FillOpacityScope&) = delete;
    FillOpacityScope& operator=(const FillOpacityScope&) = delete;

private:
    double saved_;
};

bool finite_positive(double v) {
    return std::isfinite(v) && v > 0;
}

// The rounded average (2 sum + n) / 2n. For an odd window up to kFloatWindow a float product
// gives the same (sum / n is then never half-way, and the product's error stays far below the
// distance to it), and the compiler can vectorise it.
constexpr int kFloatWindow = 4095;
inline std::uint8_t rounded_average(unsigned sum, unsigned n) {
    return static_cast<std::uint8_t>((2 * sum + n) / (2 * n));
}
inline std::uint8_t odd_average(std::int32_t sum, float inverse) {
    return static_cast<std::uint8_t>(
        static_cast<std::int32_t>(static_cast<float>(sum) * inverse + 0.5f));
}

// One running-sum box pass along each row of 4-byte pixels: every output byte averages the
// window [x - radius, x + radius] clipped to the row, taken as the difference of two prefix
// sums, so the cost does not depend on the radius. Averages are rounded: truncating six passes
// in a row would darken the shadow by several levels.
void box_pass_rows(const std::uint8_t* src, std::uint8_t* dst, int width, int height, int stride,
                   int radius, std::vector<std::int32_t>& prefix) {
    const float inverse = 1.0f / static_cast<float>(2 * radius + 1);
    const std::size_t bytes = static_cast<std::size_t>(width) * 4;
    prefix.assign(bytes + 4, 0);
    std::int32_t* __restrict p = prefix.data();
    // Windows wholly inside the row: x from radius to width - radius - 1.
    const bool by_float = 2 * radius + 1 <= kFloatWindow;
    const int full_from = by_float ? std::min(radius, width) : width;
    const int full_to = std::max(full_from, width - radius);  // exclusive
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* __restrict in = src + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint8_t* __restrict out = dst + static_cast<std::ptrdiff_t>(y) * stride;
        std::int32_t acc[4] = {0, 0, 0, 0};
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                acc[c] += in[x * 4 + c];
                p[(x + 1) * 4 + c] = acc[c];
            }
        }
        auto clamped = [&](int x) {
            const int lo = std::max(0, x - radius);
            const int hi = std::min(width - 1, x + radius);
            const unsigned n = static_cast<unsigned>(hi - lo + 1);
            for (int c = 0; c < 4; ++c) {
                out[x * 4 + c] =
                    rounded_average(static_cast<unsigned>(p[(hi + 1) * 4 + c] - p[lo * 4 + c]), n);
            }
        };
        for (int x = 0; x < full_from; ++x) {
            clamped(x);
        }
        const std::size_t from = static_cast<std::size_t>(full_from) * 4;
        const std::size_t to = static_cast<std::size_t>(full_to) * 4;
        const std::size_t ahead = static_cast<std::size_t>(radius + 1) * 4;
        const std::size_t behind = static_cast<std::size_t>(radius) * 4;
        for (std::size_t i = from; i < to; ++i) {
            out[i] = odd_average(p[i + ahead] - p[i - behind], inverse);
        }
        for (int x = full_to; x < width; ++x) {
            clamped(x);
        }
    }
}

// The vertical pass keeps one running sum per column and byte, walking the rows in order so
// memory is read a row at a time.
void box_pass_columns(const std::uint8_t* src, std::uint8_t* dst, int width, int height, int stride,
                      int radius, std::vector<std::int32_t>& sums) {
    const std::size_t bytes = static_cast<std::size_t>(width) * 4;
    sums.assign(bytes, 0);
    std::int32_t* __restrict sum = sums.data();
    auto row = [&](int y) { return src + static_cast<std::ptrdiff_t>(y) * stride; };
    const int first = std::min(radius, height - 1);
    for (int y = 0; y <= first; ++y) {
        const std::uint8_t* in = row(y);
        for (std::size_t i = 0; i < bytes; ++i) {
            sum[i] += in[i];
        }
    }
    for (int y = 0; y < height; ++y) {
        const int lo = std::max(0, y - radius);
        const int hi = std::min(height - 1, y + radius);
        const unsigned n = static_cast<unsigned>(hi - lo + 1);
        std::uint8_t* __restrict out = dst + static_cast<std::ptrdiff_t>(y) * stride;
        const bool has_add = y + radius + 1 < height;
        const bool has_sub = y - radius >= 0;
        if (n % 2 == 1 && n <= kFloatWindow && has_add && has_sub) {
            const float inverse = 1.0f / static_cast<float>(n);
            const std::uint8_t* __restrict add = row(y + radius + 1);
            const std::uint8_t* __restrict sub = row(y - radius);
            for (std::size_t i = 0; i < bytes; ++i) {
                out[i] = odd_average(sum[i], inverse);
                sum[i] += add[i];
                sum[i] -= sub[i];
            }
            continue;
        }
        for (std::size_t i = 0; i < bytes; ++i) {
            out[i] = rounded_average(static_cast<unsigned>(sum[i]), n);
        }
        if (has_add) {
            const std::uint8_t* in = row(y + radius + 1);
            for (std::size_t i = 0; i < bytes; ++i) {
                sum[i] += in[i];
            }
        }
        if (has_sub) {
            const std::uint8_t* in = row(y - radius);
            for (std::size_t i = 0; i < bytes; ++i) {
                sum[i] -= in[i];
            }
        }
    }
}

// What of `object` goes to the cut object processor (`leaves`) and what is drawn unchanged.
void gather_design_leaves(CQB_VemoObject& object, std::vector<CQB_VemoObject*>& leaves,
                          std::vector<CQB_VemoObject*>& as_drawn, int depth) {
    if (!object.IsVisible()) {
        return;
    }
    std::uint32_t mode = 0;
    object.GetClipMode(&mode);
    const bool plain_group = object.GetKind() == kKindGroup || object.GetKind() == kKindLayer;
    if (!object.children.empty() && plain_group && mode == 0 && depth < 64) {
        for (const auto& child : object.children) {
            gather_design_leaves(*child, leaves, as_drawn, depth + 1);
        }
        return;
    }
    std::vector<CQB_VemoObject*> images;
    object.CollectVisibleImages(images);
    if ((!object.children.empty() && mode != 0) || !images.empty()) {
        as_drawn.push_back(&object);
        return;
    }
    object.CollectCuttable(leaves);
}

}  // namespace

struct CQB_VemoDesignExporter::Layout {
    int width = 1;
    int height = 1;
};

CQB_VemoDesignExporter::CQB_VemoDesignExporter(CQB_VemoDocument* document, CQB_VemoPage* page,
                                               const CQB_VemoExportOptions& options)
    : document_(document), page_(page) {
    options_.Assign(options);
}

CQB_VemoDesignExporter::~CQB_VemoDesignExporter() {
    g_export_scale_x = 96.0;
    g_export_scale_y = 96.0;
    context_.Release();
}

std::vector<std::int32_t> CQB_VemoDesignExporter::ComputeGaussBoxSizes(double sigma, int count) {
    count = std::max(1, count);
    // Past this every window covers any picture we make.
    constexpr double kMaxSigma = 20000.0;
    if (!std::isfinite(sigma) || sigma < 0) {
        sigma = 0;
    }
    sigma = std::min(sigma, kMaxSigma);
    const double n = count;
    int w = static_cast<int>(std::sqrt(12 * sigma * sigma / n + 1));
    if (w % 2 == 0) {
        --w;
    }
    const double m_exact = (12 * sigma * sigma - n * w * w - 4 * n * w - 3 * n) / (-4.0 * w - 4);
    const int m = static_cast<int>(std::floor(m_exact + 0.5));
    std::vector<std::int32_t> sizes;
    for (int i = 0; i < count; ++i) {
        sizes.push_back(i < m ? w : w + 2);
    }
    return sizes;
}

void CQB_VemoDesignExporter::BlurPixels(std::uint8_t* pixels, std::uint8_t* work, int width,
                                        int height, int stride,
                                        const std::vector<std::int32_t>& widths) {
    if (pixels == nullptr || work == nullptr || width <= 0 || height <= 0) {
        return;
    }
    std::vector<std::int32_t> sums;
    for (std::int32_t box : widths) {
        const int radius = std::max(0, (box - 1) / 2);
        if (radius == 0) {
            continue;
        }
        box_pass_rows(pixels, work, width, height, stride, radius, sums);
        box_pass_columns(work, pixels, width, height, stride, radius, sums);
    }
}

void CQB_VemoDesignExporter::collect_objects() {
    objects_.clear();
    run_.reset();
    std::vector<CQB_VemoObject*> tops;
    if (options_.selection_only) {
        tops = page_->selection.objects;
    } else if (CQB_VemoObject* root = page_->GetRoot()) {
        for (const auto& child : root->children) {
            tops.push_back(child.get());
        }
    }
    std::erase(tops, nullptr);
    std::vector<CQB_VemoObject*> outputs = tops;
    const ExportCutServices* services = GetExportCutServices();
    if (services != nullptr) {
        // The processor welds and dashes the cuttable leaves; pictures and clipped or masked
        // groups are drawn as they are, below them.
        std::vector<CQB_VemoObject*> leaves;
        std::vector<CQB_VemoObject*> as_drawn;
        for (CQB_VemoObject* top : tops) {
            gather_design_leaves(*top, leaves, as_drawn, 0);
        }
        ExportCropRecord record;
        record.right = 12;
        record.bottom = 12;
        record.tolerance = 0.2;
        record.simplify = 0;
        record.weld = 1;
        record.crop = 0;
        record.dash = 1;
        run_ = services->Process(leaves, record);
        if (run_) {
            outputs = as_drawn;
            outputs.insert(outputs.end(), run_->Outputs().begin(), run_->Outputs().end());
        }
    }
    for (CQB_VemoObject* object : outputs) {
        std::uint32_t cut = kCut;
        if (object == nullptr || !object->IsVisible()) {
            continue;
        }
        object->GetCutDrawType(&cut);
        if (cut == kPrintCutCut) {
            continue;
        }
        objects_.push_back(object);
    }
}

bool CQB_VemoDesignExporter::layout(Layout& out) {
    if (document_ == nullptr || page_ == nullptr || !finite_positive(options_.resolution_x) ||
        !finite_positive(options_.resolution_y)) {
        return false;
    }
    collect_objects();
    const CQB_VemoExportOptions& o = options_;
    // The page's coordinates are the mat as the canvas shows it, landscape included.
    CQB_VemoObjectExporter::GetPageSizeInches(*document_, mat_width_, mat_height_);
    scale_x_ = o.resolution_x / kUnits;
    scale_y_ = o.resolution_y / kUnits;
    double width = 0;
    double height = 0;
    offset_x_ = 0;
    offset_y_ = 0;
    if (o.crop) {
        bool any = false;
        tarnix::geometry::Box box;
        for (CQB_VemoObject* object : objects_) {
            const tarnix::geometry::Box& b = object->GetBounds();
            if (b.x2 < b.x1 || b.y2 < b.y1) {
                continue;
            }
            if (any) {
                box.widen(b);
            } else {
                box = b;
                any = true;
            }
        }
        const double x0 = any ? box.x1 / kUnits : 0;
        const double y0 = any ? box.y1 / kUnits : 0;
        const double x1 = any ? box.x2 / kUnits : 0;
        const double y1 = any ? box.y2 / kUnits : 0;
        const double bx = std::max(0.0, o.border_x);
        const double by = std::max(0.0, o.border_y);
        width = (x1 - x0 + 2 * bx) * o.resolution_x;
        height = (y1 - y0 + 2 * by) * o.resolution_y;
        offset_x_ = kUnits * (bx - x0);
        offset_y_ = kUnits * (by - y0);
        if (o.drop_shadow) {
            const double blur = std::max(0.0, o.blur);
            width =
                std::trunc(std::abs(o.offset_x) * o.resolution_x + std::trunc(width)) + blur + 2;
            height =
                std::trunc(std::abs(o.offset_y) * o.resolution_y + std::trunc(height)) + blur + 2;
            if (o.offset_x < 0) {
                offset_x_ += kUnits * -o.offset_x;
            }
            if (o.offset_y < 0) {
                offset_y_ += kUnits * -o.offset_y;
            }
        }
    } else {
        width = mat_width_ * o.resolution_x;
        height = mat_height_ * o.resolution_y;
        if (o.use_region) {
            offset_x_ = -kUnits * o.region_left;
            offset_y_ = -kUnits * o.region_top;
            width = std::min(width, (o.region_right - o.region_left) * o.resolution_x);
            height = std::min(height, (o.region_bottom - o.region_top) * o.resolution_y);
        }
    }
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(offset_x_) ||
        !std::isfinite(offset_y_) || width > kMaxImageSide || height > kMaxImageSide) {
        return false;
    }
    out.width = std::max(1, static_cast<int>(width));
    out.height = std::max(1, static_cast<int>(height));
    return true;
}

bool CQB_VemoDesignExporter::ComputeImageSize(int* width, int* height) {
    Layout size;
    if (!layout(size)) {
        return false;
    }
    *width = size.width;
    *height = size.height;
    return true;
}

void CQB_VemoDesignExporter::apply_transform(cairo_t* cr) const {
    cairo_scale(cr, scale_x_, scale_y_);
    cairo_translate(cr, offset_x_, offset_y_);
}

std::uint32_t CQB_VemoDesignExporter::object_flags(const CQB_VemoObject& object) const {
    std::uint32_t flags = options_.plain_drawing ? kPlainObjectFlags : kObjectFlags;
    if (object.parent != nullptr) {
        flags |= DRAW_CHILDREN;
    }
    return flags;
}

void CQB_VemoDesignExporter::DrawObjectTree(CQB_DrawContext& ctx, CQB_VemoObject& object,
                                            std::uint32_t flags, bool shadow) {
    cairo_t* cr = ctx.cr;
    if (cr == nullptr) {
        return;
    }
    std::uint32_t mode = 0;
    object.GetClipMode(&mode);
    std::uint32_t cut = 0;
    object.GetCutDrawType(&cut);
    // The luminance pass of a mask leaves out the print-and-cut cut lines.
    if ((flags & DRAW_OUTPUT) != 0 && (flags & DRAW_LUMINANCE) != 0 &&
        (flags & DRAW_PATH_ONLY) == 0 && cut == kPrintCutCut && mode != 1) {
        return;
    }
    const CQB_Color* given = shadow ? &options_.shadow_color : nullptr;
    if (object.children.empty()) {
        object.Draw(ctx, flags, given, given);
        return;
    }
    const std::size_t count = object.children.size();
    CQB_VemoObject& last = *object.children.back();
    if (mode == 1) {
        DrawObjectTree(ctx, last, flags | DRAW_PATH_ONLY, shadow);
        cairo_save(cr);
        ++ctx.save_depth;
        cairo_clip(cr);
        cairo_new_path(cr);
        for (std::size_t i = 0; i + 1 < count; ++i) {
            DrawObjectTree(ctx, *object.children[i], flags, shadow);
        }
        cairo_restore(cr);
        --ctx.save_depth;
    } else if (mode == 2) {
        cairo_push_group(cr);
        DrawObjectTree(ctx, last, flags | DRAW_LUMINANCE, shadow);
        cairo_pattern_t* mask = cairo_pop_group(cr);
        cairo_push_group(cr);
        for (std::size_t i = 0; i + 1 < count; ++i) {
            DrawObjectTree(ctx, *object.children[i], flags, shadow);
        }
        cairo_pop_group_to_source(cr);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
    } else {
        for (const auto& child : object.children) {
            DrawObjectTree(ctx, *child, flags, shadow);
        }
    }
}

void CQB_VemoDesignExporter::RenderShadow(CQB_DrawContext& shadow,
                                          const std::vector<CQB_VemoObject*>& objects) {
    cairo_t* cr = shadow.cr;
    if (cr == nullptr || shadow.surface == nullptr) {
        return;
    }
    shadow.ClearTransparent();
    shadow.resolution[0] = options_.resolution_x;
    shadow.resolution[1] = options_.resolution_y;
    cairo_save(cr);
    apply_transform(cr);
    cairo_translate(cr, kUnits * options_.offset_x, kUnits * options_.offset_y);
    for (CQB_VemoObject* object : objects) {
        DrawObjectTree(shadow, *object,
                       object->parent != nullptr ? kShadowChildFlags : kShadowFlags, true);
    }
    cairo_restore(cr);
    cairo_surface_flush(shadow.surface);
    const double opacity = std::clamp(options_.opacity, 0.0, 1.0);
    if (opacity != 1.0) {
        // Every covered pixel takes the opacity's alpha; the colour stays premultiplied.
        const unsigned alpha = static_cast<unsigned>(opacity * 255);
        std::uint8_t* data = cairo_image_surface_get_data(shadow.surface);
        const int stride = cairo_image_surface_get_stride(shadow.surface);
        const int w = cairo_image_surface_get_width(shadow.surface);
        const int h = cairo_image_surface_get_height(shadow.surface);
        for (int y = 0; data != nullptr && y < h; ++y) {
            std::uint8_t* p = data + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < w; ++x, p += 4) {
                const unsigned a = p[3];
                if (a == 0) {
                    continue;
                }
                for (int c = 0; c < 3; ++c) {
                    p[c] = static_cast<std::uint8_t>(std::min(alpha, p[c] * alpha / a));
                }
                p[3] = static_cast<std::uint8_t>(alpha);
            }
        }
        cairo_surface_mark_dirty(shadow.surface);
    }
    BlurShadow(shadow);
}

void CQB_VemoDesignExporter::BlurShadow(CQB_DrawContext& shadow) {
    if (shadow.surface == nullptr ||
        cairo_surface_get_type(shadow.surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return;
    }
    box_widths_ = ComputeGaussBoxSizes(std::max(0.0, options_.blur), 3);
    cairo_surface_flush(shadow.surface);
    std::uint8_t* data = cairo_image_surface_get_data(shadow.surface);
    const int stride = cairo_image_surface_get_stride(shadow.surface);
    const int w = cairo_image_surface_get_width(shadow.surface);
    const int h = cairo_image_surface_get_height(shadow.surface);
    if (data == nullptr) {
        return;
    }
    std::vector<std::uint8_t> work(static_cast<std::size_t>(stride) * h);
    BlurPixels(data, work.data(), w, h, stride, box_widths_);
    cairo_surface_mark_dirty(shadow.surface);
}

bool CQB_VemoDesignExporter::paint_shadow(const std::vector<CQB_VemoObject*>& objects) {
    CQB_DrawContext shadow;
    if (!shadow.CreateSurface(context_.Width(), context_.Height(), kAlphaKind) ||
        shadow.cr == nullptr) {
        return false;
    }
    RenderShadow(shadow, objects);
    cairo_save(context_.cr);
    cairo_set_source_surface(context_.cr, shadow.surface, 0, 0);
    cairo_paint(context_.cr);
    cairo_restore(context_.cr);
    shadow.Release();
    return true;
}

void CQB_VemoDesignExporter::draw_marks(bool with_extras) {
    const ExportCutServices* services = GetExportCutServices();
    if (!options_.registration_marks || services == nullptr) {
        return;
    }
    cairo_save(context_.cr);
    apply_transform(context_.cr);
    for (CQB_VemoObject* mark : services->BuildRegistrationMarks(*document_, *page_)) {
        if (mark != nullptr) {
            DrawObjectTree(context_, *mark, object_flags(*mark), false);
        }
    }
    if (with_extras && options_.mark_extras) {
        services->DrawRegistrationMarkExtras(context_, *document_);
    }
    cairo_restore(context_.cr);
}

bool CQB_VemoDesignExporter::RenderToImage() {
    if (document_ == nullptr || page_ == nullptr) {
        return false;
    }
    FillOpacityScope opacity;
    Layout size;
    if (!layout(size)) {
        return false;
    }
    context_.Release();
    if (!context_.CreateSurface(size.width, size.height,
                                options_.opaque_surface ? kOpaqueKind : kAlphaKind) ||
        context_.cr == nullptr || context_.Width() != size.width ||
        context_.Height() != size.height) {
        context_.Release();
        return false;
    }
    cairo_t* cr = context_.cr;
    if (options_.transparent_background) {
        context_.ClearTransparent();
    } else {
        cairo_save(cr);
        const CQB_Color& bg = options_.background_color;
        cairo_set_source_rgb(cr, bg.red, bg.green, bg.blue);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    context_.resolution[0] = options_.resolution_x;
    context_.resolution[1] = options_.resolution_y;
    const bool per_layer = options_.drop_shadow && options_.apply_to_layers;
    if (options_.drop_shadow && !per_layer && !paint_shadow(objects_)) {
        context_.Release();
        return false;
    }
    for (CQB_VemoObject* object : objects_) {
        if (per_layer && !paint_shadow({object})) {
            context_.Release();
            return false;
        }
        cairo_save(cr);
        apply_transform(cr);
        DrawObjectTree(context_, *object, object_flags(*object), false);
        cairo_restore(cr);
    }
    // A picture with a shadow per layer draws only the marks themselves.
    draw_marks(!per_layer);
    cairo_surface_flush(context_.surface);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

bool CQB_VemoDesignExporter::write_picture(const CQB_FilePath& path, int kind) {
    if (path.IsEmpty() || !RenderToImage()) {
        return false;
    }
    std::unique_ptr<CQB_Image> image;
    if (kind != kPng) {
        image = context_.ToImage();
        if (!image || !image->pixels) {
            return false;
        }
    }
    // Written under a name of its own beside the target, then renamed over it.
    const std::string target = path.GetPathUtf8();
    std::string temp;
    if (!tarnix::platform::begin_file_replacement(target, temp)) {
        return false;
    }
    CQB_FilePath temp_path;
    temp_path.SetPath(tarnix::platform::utf8_to_wide(temp));
    bool written = false;
    switch (kind) {
        case kPng:
            written = context_.SavePng(temp_path);
            break;
        case kBmp:
            written = SaveBmpFile(image->width, image->height, image->bits_per_pixel,
                                  image->pixels.get(), temp_path);
            break;
        case kJpeg: {
            CQB_JpegSaveOptions jpeg;
            jpeg.resolution_x = static_cast<std::int32_t>(options_.resolution_x);
            jpeg.resolution_y = static_cast<std::int32_t>(options_.resolution_y);
            written = jpeg.SaveImageAsJpegFile(image->width, image->height, image->bits_per_pixel,
                                               image->pixels.get(), temp_path);
            break;
        }
        default:
            written = SaveTiffFile(image->width, image->height, image->bits_per_pixel,
                                   options_.resolution_x, image->pixels.get(), temp_path);
            break;
    }
    if (!written) {
        tarnix::platform::discard_file_replacement(temp);
        return false;
    }
    return tarnix::platform::commit_file_replacement(temp, target);
}

bool CQB_VemoDesignExporter::ExportPng(const CQB_FilePath& path) {
    return write_picture(path, kPng);
}

bool CQB_VemoDesignExporter::ExportBmp(const CQB_FilePath& path) {
    return write_picture(path, kBmp);
}

bool CQB_VemoDesignExporter::ExportJpeg(const CQB_FilePath& path) {
    return write_picture(path, kJpeg);
}

bool CQB_VemoDesignExporter::ExportTiff(const CQB_FilePath& path) {
    return write_picture(path, kTiff);
}

namespace {

CQB_VemoObjectExporterOptions writer_options(const CQB_VemoExportOptions& o) {
    CQB_VemoObjectExporterOptions record;
    record.dpi = o.resolution_x;
    record.selection_only = o.selection_only ? 1 : 0;
    record.registration_marks = o.registration_marks ? 1 : 0;
    if (o.unit >= 1 && o.unit <= 3) {
        record.output_unit = o.unit;
    }
    return record;
}

}  // namespace

bool CQB_VemoDesignExporter::ExportSvg(const CQB_FilePath& path) {
    if (document_ == nullptr || page_ == nullptr) {
        return false;
    }
    CQB_VemoObjectExporterOptions record = writer_options(options_);
    record.design_space_compatible = options_.design_space_compatible ? 1 : 0;
    if (options_.export_tiles && options_.tiles != nullptr) {
        record.tiled = 1;
        record.tiles = options_.tiles;
    }
    CQB_VemoObjectExporterSvg exporter;
    const bool written = exporter.Export(document_, page_, path, &record);
    failure_ = written ? std::string() : exporter.GetFailureText();
    return written;
}

bool CQB_VemoDesignExporter::ExportPdf(const CQB_FilePath& path) {
    if (document_ == nullptr || page_ == nullptr) {
        return false;
    }
    CQB_VemoObjectExporterOptions record = writer_options(options_);
    CQB_VemoObjectExporterPdf exporter;
    const bool written = exporter.Export(document_, page_, path, &record);
    failure_ = written ? std::string() : exporter.GetFailureText();
    return written;
}

bool CQB_VemoDesignExporter::ExportFcm(const CQB_FilePath& path) {
    if (document_ == nullptr || page_ == nullptr) {
        return false;
    }
    CQB_VemoObjectExporterOptions record = writer_options(options_);
    CQB_VemoObjectExporterFcm exporter;
    const bool written = exporter.Export(document_, page_, path, &record);
    failure_ = written ? std::string() : exporter.GetFailureText();
    return written;
}
