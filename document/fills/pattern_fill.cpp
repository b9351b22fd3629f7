// Fill patterns: the record's stored files, the tile grid it renders and the pattern object
// that paints it for the filled object.
#include "document/fills/pattern_fill.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "core/draw/image.h"
#include "document/fills/detail/stored_picture.h"
#include "document/fills/image_cache.h"
#include "document/fills/image_object.h"
#include "document/objects/output_transform.h"

std::uint32_t g_next_pattern_serial = 1;

using tarnix::document::asset_path;
using tarnix::document::sane_dpi;
using tarnix::document::detail::paint_at_alpha;
using tarnix::document::detail::store_picture_file;
using tarnix::document::detail::take_picture_size;

namespace {

using tarnix::document::kMaxPictureFileBytes;
// More tiles than this in one rendering draw none (tiles of a pixel or two over a large area).
constexpr double kMaxTiles = 1 << 20;

double sane_resolution(double value) {
    return std::isfinite(value) && value > 0 ? value : kInternalUnitsPerInch;
}

// A grid start brought near the area without changing what shows: a start past 0 loses whole
// tiles until it is at most 0; one far before it loses pairs of tiles, which keeps the parity
// that mirroring and row offsets follow.
double near_start(double start, double step) {
    if (start > 0) {
        const double r = std::fmod(start, step);
        return r == 0 ? 0 : r - step;
    }
    const double pair = 2 * step;
    if (start <= -pair) {
        const double r = std::fmod(start, pair);
        return r;
    }
    return start;
}

// The row or column offset: lowered by whole tiles while above one tile.
double near_offset(double off, double step) {
    if (off > step) {
        const double r = std::fmod(off, step);
        return r == 0 ? step : r;
    }
    if (off <= -2 * step) {
        return std::fmod(off, 2 * step);
    }
    return off;
}

// A grid position in pixels; what cannot be one (not finite, past the int range) is 0.
int grid_pixels(double value) {
    if (!std::isfinite(value) || value <= double(INT_MIN) || value >= double(INT_MAX)) {
        return 0;
    }
    return static_cast<int>(value);
}

}  // namespace

CQB_VemoPatternFill::CQB_VemoPatternFill()
    : serial(static_cast<std::int32_t>(g_next_pattern_serial)) {}

CQB_VemoPatternFill::~CQB_VemoPatternFill() {
    ReleaseStoreRef();
}

CQB_VemoPatternFill& CQB_VemoPatternFill::Assign(const CQB_VemoPatternFill& other) {
    if (&other == this) {
        return *this;
    }
    other.AddStoreRef();
    ReleaseStoreRef();
    source_path = other.source_path;
    second_path = other.second_path;
    thumbnail_path = other.thumbnail_path;
    stored_path = other.stored_path;
    pan_x = other.pan_x;
    pan_y = other.pan_y;
    origin_x = other.origin_x;
    origin_y = other.origin_y;
    tile_width = other.tile_width;
    tile_height = other.tile_height;
    rotate = other.rotate;
    skew = other.skew;
    source_kind = other.source_kind;
    offset_type = other.offset_type;
    offset = other.offset;
    transform_sync = other.transform_sync;
    mirror_h = other.mirror_h;
    mirror_v = other.mirror_v;
    stored_kind = other.stored_kind;
    source_format = other.source_format;
    thumb_pixels_per_inch = other.thumb_pixels_per_inch;
    thumb_width = other.thumb_width;
    thumb_height = other.thumb_height;
    image_id = other.image_id;
    serial = other.serial;
    pixel_width = other.pixel_width;
    pixel_height = other.pixel_height;
    dpi_x = other.dpi_x;
    dpi_y = other.dpi_y;
    content_version = other.content_version + 1;
    return *this;
}

bool CQB_VemoPatternFill::Equals(const CQB_VemoPatternFill& other) const {
    return pan_x == other.pan_x && pan_y == other.pan_y && origin_x == other.origin_x &&
           origin_y == other.origin_y && tile_width == other.tile_width &&
           tile_height == other.tile_height && rotate == other.rotate && skew == other.skew &&
           offset_type == other.offset_type && source_kind == other.source_kind &&
           offset == other.offset && transform_sync == other.transform_sync &&
           mirror_h == other.mirror_h && mirror_v == other.mirror_v;
}

void CQB_VemoPatternFill::new_ids() {
    image_id = tarnix::document::new_picture_id();
    serial = static_cast<std::int32_t>(g_next_pattern_serial++);
}

bool CQB_VemoPatternFill::SetSourceFile(const CQB_FilePath& path) {
    if (path.IsSamePath(source_path)) {
        return true;
    }
    ++content_version;
    ReleaseStoreRef();
    stored_path = CQB_FilePath();
    new_ids();
    CQB_Image picture;
    if (!StoreImageFile(path, picture, true)) {
        source_path = second_path = thumbnail_path = stored_path = CQB_FilePath();
        return false;
    }
    source_path = path;
    take_picture_size(*this, picture);
    second_path = path;
    FitImage(picture);
    AddStoreRef();
    return true;
}

bool CQB_VemoPatternFill::StoreImageFile(const CQB_FilePath& path, CQB_Image& image,
                                         bool store) {
    if (path.IsEmpty() || !path.Exists()) {
        return false;
    }
    const bool jpeg_name = tarnix::document::has_jpeg_extension(path);
    if (store) {
        source_format = jpeg_name ? 1 : 2;
    }
    if (!tarnix::document::decode_picture_32(path, image)) {
        return false;
    }
    if (!store) {
        return true;
    }
    return store_picture_file(*this, path, jpeg_name, image);
}

bool CQB_VemoPatternFill::save_stored(const std::uint8_t* bytes, std::uint32_t count,
                                      bool also_import, const wchar_t* stored_format,
                                      const wchar_t* import_format, std::uint32_t kind) {
    if (!tarnix::document::store_picture_bytes(bytes, count, stored_format,
                                               also_import ? import_format : nullptr, serial,
                                               image_id, [this] { new_ids(); }, stored_path,
                                               second_path)) {
        return false;
    }
    stored_kind = kind;
    return true;
}

bool CQB_VemoPatternFill::SaveJpeg(const std::uint8_t* bytes, std::uint32_t count,
                                   bool also_import) {
    return save_stored(bytes, count, also_import, L"pat_%d_%d.jpg", L"pat_import_%d_%d.jpg", 1);
}

bool CQB_VemoPatternFill::SavePng(const std::uint8_t* bytes, std::uint32_t count,
                                  bool also_import) {
    return save_stored(bytes, count, also_import, L"pat_%d_%d.png", L"pat_import_%d_%d.png", 2);
}

bool CQB_VemoPatternFill::FitImage(CQB_Image& image) {
    const double limit = max_thumb_inches;
    if (image.width / double(sane_dpi(image.resolution_x)) > limit ||
        image.height / double(sane_dpi(image.resolution_y)) > limit) {
        const int box = static_cast<int>(thumb_pixels_per_inch * limit);
        image.Resize(box, box, true);
    }
    thumb_width = static_cast<std::int32_t>(image.width);
    thumb_height = static_cast<std::int32_t>(image.height);
    thumbnail_path = asset_path(L"pat_%d_%d_th.png", serial, image_id);
    return tarnix::document::write_png_picture(image, thumbnail_path);
}

bool CQB_VemoPatternFill::LoadImage(CQB_Image& image) const {
    return tarnix::document::decode_stored_picture(stored_path, image);
}

std::unique_ptr<std::uint8_t[]> CQB_VemoPatternFill::ReadStoredBytes(std::uint32_t& count) const {
    count = 0;
    if (stored_kind != 1 || stored_path.IsEmpty()) {
        return nullptr;
    }
    return stored_path.ReadFile(count, kMaxPictureFileBytes);
}

void CQB_VemoPatternFill::AddStoreRef() const {
    GetPatternCache().AddRef(stored_path, thumbnail_path);
}

void CQB_VemoPatternFill::ReleaseStoreRef() const {
    GetPatternCache().Release(stored_path);
}

bool LoadFullImage(const CQB_FilePath& path, CQB_Image& image) {
    return tarnix::document::decode_picture_32(path, image);
}

bool CQB_VemoPatternFill::RenderTiles(CQB_DrawContext& ctx, const CQB_VemoObject* owner,
                                      std::uint32_t flags) {
    const double sx = sane_resolution(ctx.resolution[0]);
    const double sy = sane_resolution(ctx.resolution[1]);
    double w = 1.0, h = 1.0, a = 1.0;
    if (owner != nullptr) {
        owner->GetSize(&w, &h);
        owner->GetFillAlpha(&a);
        if (a != alpha) {
            alpha = a;
            ++content_version;
        }
        w = std::max(w, 0.1);
        h = std::max(h, 0.1);
    }
    // Values from files and panels: anything not finite, or a tile that is not positive,
    // renders no tiles.
    for (double value : {pan_x, pan_y, origin_x, origin_y, offset, rotate, skew, w, h}) {
        if (!std::isfinite(value)) {
            return true;
        }
    }
    if (!std::isfinite(tile_width) || !std::isfinite(tile_height) || tile_width <= 0 ||
        tile_height <= 0) {
        return true;
    }
    const double tile_w = std::max(1.0, std::trunc(sx * tile_width));
    const double tile_h = std::max(1.0, std::trunc(sy * tile_height));
    double area_w = std::trunc(sx * w), area_h = std::trunc(sy * h);
    if (tile_w > kTileAreaMaxSide || tile_h > kTileAreaMaxSide || area_w > kTileAreaMaxSide ||
        area_h > kTileAreaMaxSide) {
        return true;
    }
    // Finite values can still overflow once scaled to pixels (a pan of 1e306 inches).
    const double pan_px = std::trunc(sx * pan_x), pan_py = std::trunc(sy * pan_y);
    const double origin_px = std::trunc(sx * origin_x), origin_py = std::trunc(sy * origin_y);
    const double offset_px = std::trunc(sx * offset), offset_py = std::trunc(sy * offset);
    for (double value : {pan_px, pan_py, origin_px, origin_py, offset_px, offset_py}) {
        if (!std::isfinite(value)) {
            return true;
        }
    }
    const int tw = static_cast<int>(tile_w), th = static_cast<int>(tile_h);
    int W = static_cast<int>(area_w), H = static_cast<int>(area_h);

    const bool turned = std::fmod(rotate, 360.0) != 0 || std::fmod(skew, 360.0) != 0;
    int pad_x = 0, pad_y = 0;
    if (turned) {
        const int D = static_cast<int>(
            std::sqrt(static_cast<float>(double(W) * W + double(H) * H)));
        pad_x = ((D - W) / tw + 1) * tw * 2;
        pad_y = ((D - H) / th + 1) * th * 2;
        if (double(W) + pad_x > kTileAreaMaxSide || double(H) + pad_y > kTileAreaMaxSide) {
            return true;
        }
        W += pad_x;
        H += pad_y;
    }
    if (std::int64_t(W) * H > kTileAreaMaxPixels ||
        (double(W) / tw + 3) * (double(H) / th + 3) > kMaxTiles) {
        return true;
    }

    if (ctx.surface != nullptr && ctx.cr != nullptr && W != 0 && H != 0 && ctx.Width() == W &&
        ctx.Height() == H && content_version == 0 && !(flags & TILES_FORCE)) {
        return true;
    }
    if (!ctx.CreateSurface(W, H, 1)) {
        return true;
    }
    ctx.ClearTransparent();
    content_version = 0;

    const double ox = std::fmod(origin_px, tw);
    const double oy = std::fmod(origin_py, th);
    const double ox0 = ox < 0 ? ox + tw : ox;
    const double oy0 = oy < 0 ? oy + th : oy;
    const int start_x = grid_pixels(near_start((ox0 != 0 ? ox0 - tw : 0) + pan_px, tw));
    const int start_y = grid_pixels(near_start((oy0 != 0 ? oy0 - th : 0) + pan_py, th));

    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    if (turned) {
        cairo_translate(cr, -(pad_x / 2), -(pad_y / 2));
        cairo_translate(cr, W / 2.0, H / 2.0);
        cairo_rotate(cr, rotate * std::numbers::pi / 180);
        cairo_matrix_t shear;
        cairo_matrix_init(&shear, 1, 0, skew * std::numbers::pi / 180, 1, 0, 0);
        cairo_transform(cr, &shear);
        cairo_translate(cr, -W / 2.0, -H / 2.0);
    }

    CQB_Image picture;
    bool have_picture = false;
    if ((flags & TILES_FULL_RESOLUTION) && (flags & TILES_BEST_FILE)) {
        if (!stored_path.IsEmpty() && stored_path.Exists()) {
            have_picture = LoadFullImage(stored_path, picture);
        } else if (!second_path.IsEmpty() && second_path.Exists()) {
            have_picture = LoadFullImage(second_path, picture);
        }
    } else if (flags & TILES_FULL_RESOLUTION) {
        have_picture = LoadImage(picture);
    } else {
        have_picture = StoreImageFile(thumbnail_path, picture, false);
    }
    if (have_picture && (picture.width != std::uint32_t(tw) || picture.height != std::uint32_t(th))) {
        have_picture = picture.Resize(tw, th, false);
    }
    CQB_DrawContext tile, mirrored;
    if (have_picture && tarnix::document::load_picture_surface(tile, picture)) {
        const bool mirrors = mirror_h || mirror_v;
        if (mirrors) {
            mirrored.CreateSurface(tw, th, 1);
        }
        auto draw_tile = [&](int x, int y, int column, int row) {
            const bool flip_x = mirror_h && (column % 2) == 1;
            const bool flip_y = mirror_v && (row % 2) == 1;
            cairo_surface_t* source = tile.surface;
            if ((flip_x || flip_y) && mirrored.cr != nullptr) {
                const double hx = flip_x ? -1 : 1, vy = flip_y ? -1 : 1;
                mirrored.ClearTransparent();
                cairo_save(mirrored.cr);
                cairo_matrix_t flip;
                cairo_matrix_init(&flip, hx, 0, 0, vy, (1 - hx) * tw / 2, (1 - vy) * th / 2);
                cairo_transform(mirrored.cr, &flip);
                cairo_set_source_surface(mirrored.cr, tile.surface, 0, 0);
                cairo_set_operator(mirrored.cr, CAIRO_OPERATOR_SOURCE);
                cairo_paint(mirrored.cr);
                cairo_restore(mirrored.cr);
                cairo_surface_flush(mirrored.surface);
                source = mirrored.surface;
            }
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_set_source_surface(cr, source, 0, 0);
            paint_at_alpha(cr, a);
            cairo_restore(cr);
        };
        if (offset_type == 0) {
            int row = 0;
            for (int y = start_y; y < H; y += th, ++row) {
                int column = 0;
                for (int x = start_x; x < W; x += tw, ++column) {
                    draw_tile(x, y, column, row);
                }
            }
        } else if (offset_type == 1) {
            const int off = grid_pixels(near_offset(offset_px, tw));
            int row = 0;
            for (int y = start_y; y < H; y += th, ++row) {
                int column = 0;
                for (int x = (row % 2) ? start_x + off - tw : start_x; x < W; x += tw, ++column) {
                    draw_tile(x, y, column, row);
                }
            }
        } else if (offset_type == 2) {
            const int off = grid_pixels(near_offset(offset_py, th));
            int column = 0;
            for (int x = start_x; x < W; x += tw, ++column) {
                int row = 0;
                for (int y = (column % 2) ? start_y + off - th : start_y; y < H;
                     y += th, ++row) {
                    draw_tile(x, y, column, row);
                }
            }
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    cairo_restore(cr);
    cairo_surface_flush(ctx.surface);
    return true;
}

// The pattern object.

CQB_VemoObjectPattern::CQB_VemoObjectPattern() {
    kind = kKindImage;
}

CQB_VemoObjectPattern::~CQB_VemoObjectPattern() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectPattern::NewInstance() const {
    return std::make_unique<CQB_VemoObjectPattern>();
}

bool CQB_VemoObjectPattern::IsCuttable() const {
    return false;
}

bool CQB_VemoObjectPattern::SetPattern(const CQB_VemoPatternFill& pattern,
                                       CQB_VemoObject* owner_object) {
    fill.Assign(pattern);
    owner = owner_object;
    const double tw = std::isfinite(fill.tile_width) ? fill.tile_width : 1.0;
    const double th = std::isfinite(fill.tile_height) ? fill.tile_height : 1.0;
    auto outline = std::make_unique<CQB_VemoSubPath>();
    outline->MoveTo(0, 0);
    outline->LineTo(kInternalUnitsPerInch * tw, 0);
    outline->LineTo(kInternalUnitsPerInch * tw, kInternalUnitsPerInch * th);
    outline->LineTo(0, kInternalUnitsPerInch * th);
    outline->Close();
    path_list.AddSubPath(std::move(outline));
    RefreshGeometry(0);
    return true;
}

void CQB_VemoObjectPattern::DrawPattern(CQB_DrawContext& ctx) {
    if (ctx.cr == nullptr) {
        return;
    }
    fill.RenderTiles(surface, owner, 0);
    if (surface.surface == nullptr) {
        return;
    }
    double x = 0, y = 0;
    GetPosition(&x, &y);
    cairo_save(ctx.cr);
    // The tiles already carry the owner's fill alpha: painted once more they would show a x a.
    cairo_set_source_surface(ctx.cr, surface.surface, kInternalUnitsPerInch * x,
                             kInternalUnitsPerInch * y);
    cairo_paint(ctx.cr);
    cairo_restore(ctx.cr);
}

void CQB_VemoObjectPattern::DrawPatternOutput(CQB_DrawContext& ctx) {
    if (ctx.cr == nullptr) {
        return;
    }
    CQB_DrawContext output;
    output.resolution[0] = sane_resolution(ctx.resolution[0]);
    output.resolution[1] = sane_resolution(ctx.resolution[1]);
    fill.RenderTiles(output, owner, TILES_FULL_RESOLUTION | TILES_BEST_FILE);
    if (output.surface == nullptr) {
        return;
    }
    const double sx = output.resolution[0], sy = output.resolution[1];
    double x = 0, y = 0;
    GetPosition(&x, &y);
    cairo_save(ctx.cr);
    cairo_scale(ctx.cr, kInternalUnitsPerInch / sx, kInternalUnitsPerInch / sy);
    cairo_set_source_surface(ctx.cr, output.surface, x * sx, y * sy);
    cairo_paint(ctx.cr);
    cairo_restore(ctx.cr);
}

void CQB_VemoObjectPattern::RenderToImage(CQB_Image& image) {
    CQB_DrawContext full;
    fill.RenderTiles(full, owner, TILES_FULL_RESOLUTION);
    if (full.surface != nullptr) {
        full.CopyToImage(image);
    }
}

bool CQB_VemoObjectPattern::PrintRaster(CQB_DrawContext* ctx, std::uint32_t flags,
                                        const CQB_VemoOutputTransform& output) {
    if ((flags & 0x4) || ctx == nullptr || ctx->cr == nullptr || surface.surface == nullptr) {
        return false;
    }
    CQB_Matrix3x3 placed = transform;
    placed.Multiply(tarnix::document::print_turn_matrix(*this, output));
    placed.Multiply(output.DeviceMatrix());
    cairo_save(ctx->cr);
    tarnix::document::cairo_transform_by(*ctx, placed);
    cairo_set_source_surface(ctx->cr, surface.surface, 0, 0);
    cairo_paint(ctx->cr);
    cairo_restore(ctx->cr);
    return true;
}
