// The image object: loading pictures into stored files, thumbnails, drawing and printing.
#include "document/fills/image_object.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "core/draw/image.h"
#include "document/fills/detail/stored_picture.h"
#include "document/fills/image_cache.h"
#include "document/objects/object_render.h"
#include "document/objects/output_transform.h"
#include "geometry/kit/matrix.h"

std::uint32_t g_next_image_serial = 1;

using tarnix::document::asset_path;
using tarnix::document::cairo_transform_by;
using tarnix::document::load_picture_surface;
using tarnix::document::sane_dpi;
using tarnix::document::detail::paint_at_alpha;
using tarnix::document::detail::store_picture_file;
using tarnix::document::detail::take_picture_size;

namespace {

// Attempts at a free thumbnail name for a picture without a stored copy.
constexpr int kMaxNameAttempts = 64;

using tarnix::geometry::is_identity;

// Colours made white, alpha kept (32-bit pictures).
void whiten(CQB_Image& image) {
    if (image.bits_per_pixel != 32 || !image.pixels) {
        return;
    }
    const std::size_t count = std::size_t(image.width) * image.height;
    std::uint8_t* p = image.pixels.get();
    for (std::size_t i = 0; i < count && (i + 1) * 4 <= image.byte_size; ++i, p += 4) {
        p[0] = p[1] = p[2] = 255;
    }
}

}  // namespace

namespace tarnix::document {

bool load_picture_surface(CQB_DrawContext& surface, const CQB_Image& picture) {
    if (!picture.pixels || picture.width == 0 || picture.height == 0 ||
        !surface.CreateSurface(static_cast<int>(picture.width),
                               static_cast<int>(picture.height), 1)) {
        return false;
    }
    surface.ClearTransparent();
    surface.DrawImage(picture, 0, 0, false);
    cairo_surface_mark_dirty(surface.surface);
    return true;
}

void cairo_transform_by(CQB_DrawContext& ctx, const CQB_Matrix3x3& m) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]);
    cairo_transform(ctx.cr, &matrix);
}

}  // namespace tarnix::document

CQB_VemoObjectImage::CQB_VemoObjectImage()
    : image_id(tarnix::document::new_picture_id()),
      serial(static_cast<std::int32_t>(g_next_image_serial)) {
    kind = kKindImage;
    cutdraw_type = kPrintCutPrint;
}

CQB_VemoObjectImage::~CQB_VemoObjectImage() {
    GetImageCache().Release(stored_path);
}

bool CQB_VemoObjectImage::IsCuttable() const {
    return false;
}

bool CQB_VemoObjectImage::IsPrintable() const {
    return true;
}

bool CQB_VemoObjectImage::HasVisibleStroke() const {
    return false;
}

bool CQB_VemoObjectImage::HasVisibleFill() const {
    return visible != 0;
}

bool CQB_VemoObjectImage::HasEditableNodes() const {
    return false;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImage::NewInstance() const {
    return std::make_unique<CQB_VemoObjectImage>();
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImage::Duplicate(
    std::uint32_t copy_flags, std::uint32_t attribute_flags) const {
    auto copy = std::make_unique<CQB_VemoObjectImage>();
    if (copy_flags & kCopyId) {
        copy->id = id;
    }
    if (copy_flags & kCopyGeometry) {
        for (const auto& sub : path_list.subPaths) {
            copy->path_list.AddSubPath(sub->Clone());
        }
        copy->transform = transform;
        copy->image_matrix = image_matrix;
        copy->bounds = bounds;
        copy->node_bounds = node_bounds;
    }
    CopyAttributesTo(copy.get(), attribute_flags);
    copy->stored_kind = stored_kind;
    copy->thumb_width = thumb_width;
    copy->thumb_height = thumb_height;
    copy->image_id = image_id;
    copy->serial = serial;
    copy->pixel_width = pixel_width;
    copy->pixel_height = pixel_height;
    copy->dpi_x = dpi_x;
    copy->dpi_y = dpi_y;
    if (crop) {
        ImageCropRect shown = *crop;
        copy->SetCropRectangle(&shown);
    }
    copy->library = library;
    copy->name = name;
    copy->source_path = source_path;
    copy->import_path = import_path;
    copy->thumbnail_path = thumbnail_path;
    copy->stored_path = stored_path;
    copy->RefreshGeometry(0);
    copy->ReloadSurface();
    ++copy->content_version;
    GetImageCache().AddRef(copy->stored_path, copy->thumbnail_path);
    return copy;
}

int CQB_VemoObjectImage::GetCutDrawType(std::uint32_t* out) const {
    *out = kPrintCutPrint;
    return 0;
}

void CQB_VemoObjectImage::SetCutDrawType(std::uint32_t) {
    cutdraw_type = kPrintCutPrint;
}

void CQB_VemoObjectImage::SetStyle(std::uint32_t, bool) {}

void CQB_VemoObjectImage::SetShadowSize(double) {}

void CQB_VemoObjectImage::SetShadowType(std::uint32_t, bool) {}

void CQB_VemoObjectImage::SetWeld(bool) {
    weld = 0;
}

void CQB_VemoObjectImage::SetDash(const CQB_VemoLineStyle*) {}

void CQB_VemoObjectImage::SetRhinestoneSettings(const CQB_VemoRhinestoneSettings*) {}

void CQB_VemoObjectImage::SetLatticeSettings(const CQB_VemoLatticeSettings*) {}

bool CQB_VemoObjectImage::SetPatternObject(const CQB_VemoPatternFill*) {
    return true;
}

void CQB_VemoObjectImage::PushTransformPreview() {}

// Placement: the outline and the image matrix always move together.

void CQB_VemoObjectImage::ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t) {
    transform.Multiply(m);
    image_matrix = transform;
}

void CQB_VemoObjectImage::TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) {
    if (!is_identity(m)) {
        MarkModified();
    }
    const CQB_Matrix3x3 placed = tarnix::geometry::product(transform, m);
    if (flags & kTransformKeep) {
        transform = placed;
    }
    image_matrix = placed;
    place_outlines(placed);
    if (!(flags & kTransformNoParentBounds)) {
        UpdateParentBounds();
    }
}

void CQB_VemoObjectImage::CommitTransform(const CQB_Matrix3x3& m, std::uint32_t) {
    TransformPaths(m, 1);
}

void CQB_VemoObjectImage::SaveTransformState() {
    saved_transform = transform;
    saved_rotation_center = rotation_center;
}

void CQB_VemoObjectImage::RestoreTransformState() {
    rotation_center = saved_rotation_center;
    SetMatricesFrom(saved_transform.m.data());
    place_outlines(transform);
    UpdateBounds();
}

void CQB_VemoObjectImage::place_outlines(const CQB_Matrix3x3& m) {
    path_list.Transform(m);
    if (style_outline) {
        style_outline->path_list.Transform(m);
    }
    const CQB_VemoPathList* shown = GetEffectivePathList(4);
    node_bounds = shown->nodeBoxUnion;
    bounds = shown->exactBoxUnion;
}

void CQB_VemoObjectImage::SetMatricesFrom(const double m[9]) {
    std::copy(m, m + 9, transform.m.begin());
    image_matrix = transform;
}

void CQB_VemoObjectImage::ShiftAndFlipY(double dx, double, double dy, double height, bool flip) {
    double x = 0, y = 0, w = 0, h = 0;
    GetPosition(&x, &y);
    GetSize(&w, &h);
    const double new_y = flip ? y + (height - dy) / kInternalUnitsPerInch - h
                              : y - dy / kInternalUnitsPerInch;
    SetPosition(x - dx / kInternalUnitsPerInch, new_y);
}

void CQB_VemoObjectImage::RebuildOutline() {
    set_outline();
    RefreshGeometry(0);
}

void CQB_VemoObjectImage::set_outline() {
    ClearPaths();
    auto outline = std::make_unique<CQB_VemoSubPath>();
    outline->MoveTo(0, 0);
    outline->LineTo(pixel_width, 0);
    outline->LineTo(pixel_width, pixel_height);
    outline->LineTo(0, pixel_height);
    outline->Close();
    path_list.AddSubPath(std::move(outline));
}

void CQB_VemoObjectImage::SetCropRectangle(ImageCropRect* shown) {
    if (shown == nullptr) {
        crop.reset();
        return;
    }
    shown->left = std::max(shown->left, 0);
    shown->top = std::max(shown->top, 0);
    if (!crop) {
        crop = std::make_unique<ImageCropRect>();
    }
    *crop = *shown;
}

// Files.

void CQB_VemoObjectImage::NewFileIds() {
    image_id = tarnix::document::new_picture_id();
    serial = static_cast<std::int32_t>(g_next_image_serial++);
}

bool CQB_VemoObjectImage::SetBitmap(const CQB_Image& image) {
    const double limit = max_thumb_inches;
    const double dpi_w = sane_dpi(image.resolution_x);
    const double dpi_h = sane_dpi(image.resolution_y);
    CQB_Image reduced;
    const CQB_Image* thumb = &image;
    if (image.width / dpi_w > limit || image.height / dpi_h > limit) {
        const int box = static_cast<int>(thumb_pixels_per_inch * limit);
        if (image.pixels &&
            (image.width != static_cast<std::uint32_t>(box) ||
             image.height != static_cast<std::uint32_t>(box)) &&
            image.ResampleTo(reduced, box, box) && reduced.pixels) {
            reduced.resolution_x = image.resolution_x;
            reduced.resolution_y = image.resolution_y;
            thumb = &reduced;
        }
    }
    thumb_width = static_cast<std::int32_t>(thumb->width);
    thumb_height = static_cast<std::int32_t>(thumb->height);
    thumbnail_path = asset_path(L"img_%d_%d_th.png", serial, image_id);
    // Without a stored copy yet the name is not reserved by one: keep clear of taken names.
    for (int attempt = 0; stored_path.IsEmpty() && thumbnail_path.Exists() &&
                          attempt < kMaxNameAttempts;
         ++attempt) {
        NewFileIds();
        thumbnail_path = asset_path(L"img_%d_%d_th.png", serial, image_id);
    }
    tarnix::document::write_png_picture(*thumb, thumbnail_path);
    return true;
}

bool CQB_VemoObjectImage::save_stored(const std::uint8_t* bytes, std::uint32_t count,
                                      bool also_import, const wchar_t* stored_format,
                                      const wchar_t* import_format, std::int32_t new_kind) {
    if (!tarnix::document::store_picture_bytes(bytes, count, stored_format,
                                               also_import ? import_format : nullptr, serial,
                                               image_id, [this] { NewFileIds(); }, stored_path,
                                               import_path)) {
        return false;
    }
    stored_kind = new_kind;
    return true;
}

bool CQB_VemoObjectImage::SaveJpeg(const std::uint8_t* bytes, std::uint32_t count,
                                   bool also_import) {
    return save_stored(bytes, count, also_import, L"img_%d_%d.jpg", L"img_import_%d_%d.jpg", 1);
}

bool CQB_VemoObjectImage::SavePng(const std::uint8_t* bytes, std::uint32_t count,
                                  bool also_import) {
    return save_stored(bytes, count, also_import, L"img_%d_%d.png", L"img_import_%d_%d.png", 2);
}

bool CQB_VemoObjectImage::LoadImageFile(const CQB_FilePath& path, CQB_Image& image,
                                        const ImageCropRect* given_crop, bool store) {
    if (path.IsEmpty() || !path.Exists()) {
        return false;
    }
    if (given_crop == nullptr) {
        if (!tarnix::document::decode_picture_32(path, image)) {
            return false;
        }
    } else {
        tarnix::document::PictureFiles* files = tarnix::document::picture_files();
        ImageCropRect clipped = *given_crop;
        if (files == nullptr || !files->LoadFrame(path, image, &clipped)) {
            return false;
        }
        if (!crop) {
            crop = std::make_unique<ImageCropRect>();
        }
        *crop = clipped;
    }
    if (!store) {
        return true;
    }
    return store_picture_file(
        *this, path, tarnix::document::has_jpeg_extension(path) && given_crop == nullptr, image);
}

bool CQB_VemoObjectImage::SetImage(const CQB_Image& given, std::uint32_t flags) {
    ++content_version;
    GetImageCache().Release(stored_path);
    stored_path = CQB_FilePath();
    NewFileIds();
    bool copies_written = true;
    CQB_Image reduced;
    const CQB_Image* image = &given;
    if (flags & IMAGE_KEEP_COPIES) {
        if ((flags & IMAGE_SMALL_PREVIEW) && (given.width > 100 || given.height > 100)) {
            std::int64_t w = given.width, h = given.height;
            if (w > 100) {
                h = std::int64_t(given.height) * 100 / given.width;
                w = 100;
            }
            if (h > 100) {
                h = 100;
                w = std::int64_t(given.width) * 100 / given.height;
            }
            if (reduced.CopyPixelsFrom(given) &&
                reduced.Resize(static_cast<int>(std::max<std::int64_t>(w, 1)),
                               static_cast<int>(std::max<std::int64_t>(h, 1)), false)) {
                image = &reduced;
            }
        }
        std::uint32_t length = 0;
        const auto png = EncodeImageToPng(*image, length);
        copies_written = png && SavePng(png.get(), length, true);
    }
    take_picture_size(*this, *image);
    if (flags & IMAGE_DIRECT_SURFACE) {
        thumb_width = static_cast<std::int32_t>(image->width);
        thumb_height = static_cast<std::int32_t>(image->height);
        load_picture_surface(surface, *image);
    } else {
        if (flags & IMAGE_SMALL_PREVIEW) {
            max_thumb_inches = 2.0;
        }
        SetBitmap(*image);
        if (flags & IMAGE_SMALL_PREVIEW) {
            stored_path = thumbnail_path;
        }
    }
    RebuildOutline();
    if (flags & IMAGE_PHYSICAL_SIZE) {
        StretchBy(kInternalUnitsPerInch / dpi_x, kInternalUnitsPerInch / dpi_y, kTransformKeep);
    }
    RefreshGeometry(0);
    ReloadSurface();
    GetImageCache().AddRef(stored_path, thumbnail_path);
    return copies_written;
}

bool CQB_VemoObjectImage::LoadFromFile(const CQB_FilePath& path, const ImageCropRect* given) {
    ++content_version;
    GetImageCache().Release(stored_path);
    stored_path = CQB_FilePath();
    NewFileIds();
    file_path = path;
    CQB_Image picture;
    if (!LoadImageFile(path, picture, given, true)) {
        source_path = import_path = thumbnail_path = stored_path = CQB_FilePath();
        return false;
    }
    const std::wstring file_name = path.GetFileName();
    name = CQB_WString(file_name.c_str());
    library = CQB_WString(file_name.c_str());
    take_picture_size(*this, picture);
    import_path = path;
    source_path = path;
    SetBitmap(picture);
    RebuildOutline();
    StretchBy(kInternalUnitsPerInch / dpi_x, kInternalUnitsPerInch / dpi_y, kTransformKeep);
    RefreshGeometry(0);
    GetImageCache().AddRef(stored_path, thumbnail_path);
    return true;
}

bool CQB_VemoObjectImage::ReplaceFromFile(const CQB_FilePath& path) {
    // The old picture stays registered until the new one is stored, so that a failure leaves
    // the object showing it.
    const CQB_FilePath old_stored = stored_path, old_import = import_path,
                       old_source = source_path, old_thumbnail = thumbnail_path;
    const std::int32_t old_kind = stored_kind, old_serial = serial, old_id = image_id;
    NewFileIds();
    CQB_Image picture;
    const ImageCropRect* shown = crop.get();
    ImageCropRect wanted;
    if (shown != nullptr) {
        wanted = *shown;
    }
    if (!LoadImageFile(path, picture, shown ? &wanted : nullptr, true)) {
        stored_path = old_stored;
        import_path = old_import;
        source_path = old_source;
        thumbnail_path = old_thumbnail;
        stored_kind = old_kind;
        serial = old_serial;
        image_id = old_id;
        return false;
    }
    GetImageCache().Release(old_stored);
    ++content_version;
    take_picture_size(*this, picture);
    import_path = path;
    source_path = path;
    SetBitmap(picture);
    set_outline();
    GetRootChild(this)->RefreshGeometry(0);
    RefreshGeometry(0);
    GetImageCache().AddRef(stored_path, thumbnail_path);
    return true;
}

bool CQB_VemoObjectImage::ReloadFromLocatedFile(const CQB_FilePath& located) {
    if (!ReplaceFromFile(located)) {
        return false;
    }
    ReloadSurface();
    return true;
}

void CQB_VemoObjectImage::GetBestSourcePath(CQB_FilePath& out) const {
    if (!stored_path.IsEmpty() && stored_path.Exists()) {
        out = stored_path;
    } else if (!source_path.IsEmpty() && source_path.Exists()) {
        out = source_path;
    } else {
        out = import_path;
    }
}

bool CQB_VemoObjectImage::LoadSourceBitmap(CQB_Image& out) const {
    CQB_FilePath best;
    GetBestSourcePath(best);
    CQB_Image decoded;
    if (!tarnix::document::decode_stored_picture(best, decoded)) {
        return false;
    }
    return out.CopyPixelsFrom(decoded);
}

bool CQB_VemoObjectImage::ReloadSurface() {
    if (content_version <= 0 && surface.surface != nullptr && surface.Width() > 0 &&
        surface.Height() > 0) {
        return true;
    }
    CQB_Image picture;
    bool ok = false;
    if (!thumbnail_path.IsEmpty() && thumbnail_path.Exists() &&
        tarnix::document::decode_png_file(thumbnail_path, picture)) {
        ok = load_picture_surface(surface, picture);
    }
    content_version = 0;
    return ok;
}

// Drawing.

void CQB_VemoObjectImage::set_thumbnail_source(CQB_DrawContext& ctx) const {
    cairo_transform_by(ctx, image_matrix);
    const double scale = thumb_width > 0 ? pixel_width / thumb_width : 1.0;
    cairo_scale(ctx.cr, scale, scale);
    cairo_set_source_surface(ctx.cr, surface.surface, 0, 0);
}

bool CQB_VemoObjectImage::paint_full_resolution(CQB_DrawContext& ctx, double alpha,
                                                bool white) const {
    CQB_FilePath best;
    GetBestSourcePath(best);
    CQB_Image picture;
    if (!tarnix::document::decode_picture_32(best, picture)) {
        return false;
    }
    if (white) {
        whiten(picture);
    }
    CQB_DrawContext full;
    if (!load_picture_surface(full, picture)) {
        return false;
    }
    cairo_transform_by(ctx, image_matrix);
    cairo_set_source_surface(ctx.cr, full.surface, 0, 0);
    paint_at_alpha(ctx.cr, alpha);
    // The source refers to the temporary surface: let go of it before it goes.
    cairo_set_source_rgb(ctx.cr, 0, 0, 0);
    return true;
}

bool CQB_VemoObjectImage::Draw(CQB_DrawContext& ctx, std::uint32_t flags,
                               const CQB_Color* given, const CQB_Color* given2) {
    if (ctx.cr == nullptr) {
        return true;
    }
    if (((flags & DRAW_ONLY_SELECTED) && !IsSelected()) ||
        ((flags & DRAW_ONLY_UNSELECTED) && IsSelected()) ||
        (!visible && !(flags & DRAW_HIDDEN))) {
        return true;
    }
    const double alpha = g_fill_opacity * fill_alpha;
    if (((flags & DRAW_LAYER_COLOR) && !(flags & DRAW_CUT_COLORS)) ||
        (flags & DRAW_GREY_IF_NO_STROKE)) {
        if (parent != nullptr && parent->IsPrintCutGroup()) {
            return true;
        }
        return CQB_VemoObject::Draw(ctx, flags & ~DRAW_FILL, given, given2);
    }
    cairo_save(ctx.cr);
    ++ctx.save_depth;
    bool ok = true;
    if (flags & DRAW_OUTPUT) {
        ok = paint_full_resolution(ctx, alpha, false);
    } else if (!ReloadSurface() || surface.surface == nullptr) {
        ok = false;
    } else {
        set_thumbnail_source(ctx);
        paint_at_alpha(ctx.cr, alpha);
    }
    cairo_restore(ctx.cr);
    --ctx.save_depth;
    return ok;
}

void CQB_VemoObjectImage::DrawRaster(CQB_DrawContext& ctx, std::uint32_t flags) {
    if ((flags & 0x200) || ctx.cr == nullptr) {
        return;
    }
    ReloadSurface();
    if (surface.surface == nullptr) {
        return;
    }
    cairo_save(ctx.cr);
    set_thumbnail_source(ctx);
    cairo_paint(ctx.cr);
    cairo_restore(ctx.cr);
}

void CQB_VemoObjectImage::DrawSilhouette(CQB_DrawContext& ctx, std::uint32_t flags) {
    if (ctx.cr == nullptr || ((flags & DRAW_ONLY_SELECTED) && !IsSelected()) ||
        ((flags & DRAW_ONLY_UNSELECTED) && IsSelected()) ||
        (!visible && !(flags & DRAW_HIDDEN))) {
        return;
    }
    cairo_save(ctx.cr);
    if (flags & DRAW_OUTPUT) {
        paint_full_resolution(ctx, fill_alpha, true);
    } else {
        ReloadSurface();
        if (surface.surface != nullptr) {
            set_thumbnail_source(ctx);
            paint_at_alpha(ctx.cr, fill_alpha);
        }
    }
    cairo_restore(ctx.cr);
}

void CQB_VemoObjectImage::DrawIntoRect(CQB_DrawContext& ctx, const int rect[4]) {
    if (ctx.cr == nullptr) {
        return;
    }
    double x = 0, y = 0, w = 0, h = 0;
    GetPosition(&x, &y);
    GetSize(&w, &h);
    const tarnix::document::RectFit fit = tarnix::document::fit_into_rect(w, h, rect);
    const double sx = fit.fitted_w / fit.w, sy = fit.fitted_h / fit.h;
    cairo_save(ctx.cr);
    cairo_scale(ctx.cr, sx, sy);
    cairo_translate(
        ctx.cr,
        -(kInternalUnitsPerInch * x - (fit.big_w - fit.fitted_w) / 2 * kInternalUnitsPerInch / sx),
        -(kInternalUnitsPerInch * y - (fit.big_h - fit.fitted_h) / 2 * kInternalUnitsPerInch / sy));
    cairo_translate(ctx.cr, rect[0] / sx, rect[1] / sy);
    const CQB_Color plain;
    Draw(ctx, DRAW_FILL, &plain, &plain);
    cairo_restore(ctx.cr);
}

bool CQB_VemoObjectImage::PrintRaster(CQB_DrawContext* ctx, std::uint32_t,
                                      const CQB_VemoOutputTransform& output) {
    if (ctx == nullptr || ctx->cr == nullptr) {
        return false;
    }
    ReloadSurface();
    if (surface.surface == nullptr) {
        return false;
    }
    // The turned page is a print matrix: the object itself never moves for a print.
    CQB_Matrix3x3 placed = image_matrix;
    placed.Multiply(tarnix::document::print_turn_matrix(*this, output));
    placed.Multiply(output.DeviceMatrix());
    cairo_save(ctx->cr);
    cairo_transform_by(*ctx, placed);
    const double scale = thumb_width > 0 ? pixel_width / thumb_width : 1.0;
    cairo_scale(ctx->cr, scale, scale);
    cairo_set_source_surface(ctx->cr, surface.surface, 0, 0);
    cairo_paint(ctx->cr);
    cairo_restore(ctx->cr);
    return true;
}
