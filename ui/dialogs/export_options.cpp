#include "ui/dialogs/export_options.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/foreign/object_exporter.h"
#include "imaging/codecs/bmp_codec.h"
#include "imaging/codecs/jpeg_codec.h"
#include "imaging/codecs/tiff_writer.h"
#include "platform/sys/text_case.h"

namespace tarnix::ui {

namespace {

// A side longer than this would ask for gigabytes; such a picture is refused.
constexpr double kMaxImageSide = 30000.0;
// What an exported picture draws: the design as printed, images included.
constexpr std::uint32_t kExportRenderFlags = 0x80803;

struct Alias {
    const wchar_t* extension;
    ExportTypeCode code;
};
constexpr Alias kAliases[] = {
    {L"jpeg", kExportJpeg}, {L"tif", kExportTiff}, {L"hpgl", kExportPlt}, {L"gcode", kExportGCode}};

// The objects the picture draws: the layers of the page, or the selected objects.
std::vector<CQB_VemoObject*> drawn_objects(CQB_VemoPage& page, bool selection_only) {
    std::vector<CQB_VemoObject*> objects;
    if (selection_only) {
        objects = page.selection.objects;
    } else if (CQB_VemoObject* root = page.GetRoot()) {
        for (const auto& child : root->children) {
            objects.push_back(child.get());
        }
    }
    std::erase_if(objects, [](CQB_VemoObject* o) { return o == nullptr || !o->IsVisible(); });
    return objects;
}

std::vector<CQB_VemoObject*> registration_marks(CQB_VemoDocument& document, CQB_VemoPage& page,
                                                const CQB_VemoExportOptions& options) {
    const ExportCutServices* services = GetExportCutServices();
    if (!options.registration_marks || services == nullptr) {
        return {};
    }
    return services->BuildRegistrationMarks(document, page);
}

// The drawing's bounds in page units; false when nothing is drawn.
bool drawing_bounds(const std::vector<CQB_VemoObject*>& objects, tarnix::geometry::Box* box) {
    bool any = false;
    for (CQB_VemoObject* object : objects) {
        const tarnix::geometry::Box& b = object->GetBounds();
        if (b.x2 < b.x1 || b.y2 < b.y1) {
            continue;
        }
        if (!any) {
            *box = b;
            any = true;
        } else {
            box->widen(b);
        }
    }
    return any;
}

// Room the drop shadow takes beyond the drawing, inches, on each side.
void shadow_margins(const CQB_VemoExportOptions& o, double* left, double* top, double* right,
                    double* bottom) {
    *left = *top = *right = *bottom = 0;
    if (!o.drop_shadow) {
        return;
    }
    const double blur = std::max(0.0, o.blur) / kInternalUnitsPerInch;
    *left = std::max(0.0, -o.offset_x) + blur;
    *right = std::max(0.0, o.offset_x) + blur;
    *top = std::max(0.0, -o.offset_y) + blur;
    *bottom = std::max(0.0, o.offset_y) + blur;
}

// The area the picture covers, in page units.
bool picture_area(const CQB_VemoDocument& document, CQB_VemoPage& page,
                  const CQB_VemoExportOptions& options, tarnix::geometry::Box* area) {
    if (!options.crop) {
        double w = 0;
        double h = 0;
        CQB_VemoObjectExporter::GetPageSizeInches(document, w, h);
        *area = {0, 0, w * kInternalUnitsPerInch, h * kInternalUnitsPerInch};
        return true;
    }
    if (!drawing_bounds(drawn_objects(page, options.selection_only), area)) {
        return false;
    }
    double left = 0, top = 0, right = 0, bottom = 0;
    shadow_margins(options, &left, &top, &right, &bottom);
    area->x1 -= (std::max(0.0, options.border_x) + left) * kInternalUnitsPerInch;
    area->x2 += (std::max(0.0, options.border_x) + right) * kInternalUnitsPerInch;
    area->y1 -= (std::max(0.0, options.border_y) + top) * kInternalUnitsPerInch;
    area->y2 += (std::max(0.0, options.border_y) + bottom) * kInternalUnitsPerInch;
    return true;
}

void set_source(cairo_t* cr, const CQB_Color& color, double alpha) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, alpha);
}

// A box blur of the alpha mask, a few passes, `radius` pixels.
void blur_alpha(cairo_surface_t* mask, int radius) {
    if (radius <= 0) {
        return;
    }
    cairo_surface_flush(mask);
    const int w = cairo_image_surface_get_width(mask);
    const int h = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + y * stride;
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                int n = 0;
                for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k, ++n) {
                    sum += row[k];
                }
                line[x] = sum / n;
            }
            for (int x = 0; x < w; ++x) {
                row[x] = static_cast<unsigned char>(line[x]);
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                int sum = 0;
                int n = 0;
                for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k, ++n) {
                    sum += data[k * stride + x];
                }
                line[y] = sum / n;
            }
            for (int y = 0; y < h; ++y) {
                data[y * stride + x] = static_cast<unsigned char>(line[y]);
            }
        }
    }
    cairo_surface_mark_dirty(mask);
}

// The shadow of the objects drawn so far onto `out`, blurred, offset and tinted.
void draw_shadow(CQB_DrawContext& out, const std::vector<CQB_VemoObject*>& objects,
                 const CQB_VemoExportOptions& o, double scale_x, double scale_y, double origin_x,
                 double origin_y) {
    CQB_DrawContext mask;
    if (!mask.CreateSurface(out.Width(), out.Height(), 5) || mask.cr == nullptr) {
        return;
    }
    mask.resolution[0] = out.resolution[0];
    mask.resolution[1] = out.resolution[1];
    cairo_save(mask.cr);
    cairo_scale(mask.cr, scale_x, scale_y);
    cairo_translate(mask.cr, -origin_x + o.offset_x * kInternalUnitsPerInch,
                    -origin_y + o.offset_y * kInternalUnitsPerInch);
    for (CQB_VemoObject* object : objects) {
        CQB_VemoObject::DrawObjectWithClipping(mask, *object, kExportRenderFlags);
    }
    cairo_restore(mask.cr);
    blur_alpha(mask.surface, static_cast<int>(std::lround(std::max(0.0, o.blur) * scale_x / 4)));
    cairo_save(out.cr);
    set_source(out.cr, o.shadow_color, std::clamp(o.opacity, 0.0, 1.0));
    cairo_mask_surface(out.cr, mask.surface, 0, 0);
    cairo_restore(out.cr);
    mask.Release();
}

}  // namespace

int ExportTypeOfPath(const CQB_FilePath& path) {
    const std::wstring extension = tarnix::platform::lower_case(path.GetExtension());
    for (const ExportFileType& type : kExportFileTypes) {
        if (extension == type.extension) {
            return type.code;
        }
    }
    for (const Alias& alias : kAliases) {
        if (extension == alias.extension) {
            return alias.code;
        }
    }
    return -1;
}

const ExportFileType* FindExportType(int code) {
    for (const ExportFileType& type : kExportFileTypes) {
        if (type.code == code) {
            return &type;
        }
    }
    return nullptr;
}

int ExportResolutionIndex(int dots_per_inch) {
    const auto* at =
        std::find(std::begin(kExportResolutions), std::end(kExportResolutions), dots_per_inch);
    return at == std::end(kExportResolutions)
               ? 0
               : static_cast<int>(std::distance(std::begin(kExportResolutions), at));
}

int ExportResolutionAt(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kExportResolutions))) {
        return kExportResolutions[0];
    }
    return kExportResolutions[index];
}

bool ExportImageSize(const CQB_VemoDocument& document, CQB_VemoPage& page,
                     const CQB_VemoExportOptions& options, int* width, int* height) {
    tarnix::geometry::Box area;
    if (options.resolution_x <= 0 || options.resolution_y <= 0 ||
        !picture_area(document, page, options, &area)) {
        return false;
    }
    const double w = std::ceil((area.x2 - area.x1) / kInternalUnitsPerInch * options.resolution_x);
    const double h = std::ceil((area.y2 - area.y1) / kInternalUnitsPerInch * options.resolution_y);
    if (!(w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide)) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool RenderExportImage(CQB_VemoDocument& document, CQB_VemoPage& page,
                       const CQB_VemoExportOptions& options, CQB_DrawContext& out) {
    int width = 0;
    int height = 0;
    tarnix::geometry::Box area;
    if (!ExportImageSize(document, page, options, &width, &height) ||
        !picture_area(document, page, options, &area) || !out.CreateSurface(width, height, 1) ||
        out.cr == nullptr) {
        return false;
    }
    out.resolution[0] = options.resolution_x;
    out.resolution[1] = options.resolution_y;
    cairo_t* cr = out.cr;
    if (options.transparent_background) {
        out.ClearTransparent();
    } else {
        cairo_save(cr);
        set_source(cr, options.background_color, 1.0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    const double sx = options.resolution_x / kInternalUnitsPerInch;
    const double sy = options.resolution_y / kInternalUnitsPerInch;
    const std::vector<CQB_VemoObject*> objects = drawn_objects(page, options.selection_only);
    if (options.drop_shadow) {
        if (options.apply_to_layers && !options.selection_only) {
            // Each layer casts its shadow onto the layers below it.
            for (CQB_VemoObject* layer : objects) {
                draw_shadow(out, {layer}, options, sx, sy, area.x1, area.y1);
                cairo_save(cr);
                cairo_scale(cr, sx, sy);
                cairo_translate(cr, -area.x1, -area.y1);
                CQB_VemoObject::DrawObjectWithClipping(out, *layer, kExportRenderFlags);
                cairo_restore(cr);
            }
        } else {
            draw_shadow(out, objects, options, sx, sy, area.x1, area.y1);
        }
    }
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -area.x1, -area.y1);
    if (!(options.drop_shadow && options.apply_to_layers && !options.selection_only)) {
        for (CQB_VemoObject* object : objects) {
            CQB_VemoObject::DrawObjectWithClipping(out, *object, kExportRenderFlags);
        }
    }
    for (CQB_VemoObject* mark : registration_marks(document, page, options)) {
        CQB_VemoObject::DrawObjectWithClipping(out, *mark, kExportRenderFlags);
    }
    cairo_restore(cr);
    cairo_surface_flush(out.surface);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

bool WriteExportImage(CQB_VemoDocument& document, CQB_VemoPage& page,
                      const CQB_VemoExportOptions& options, int code, const CQB_FilePath& path) {
    if (code != kExportBmp && code != kExportJpeg && code != kExportPng && code != kExportTiff) {
        return false;
    }
    CQB_DrawContext picture;
    if (!RenderExportImage(document, page, options, picture)) {
        return false;
    }
    if (code == kExportPng) {
        const bool saved = picture.SavePng(path);
        picture.Release();
        return saved;
    }
    std::unique_ptr<CQB_Image> image = picture.ToImage();
    picture.Release();
    if (!image || !image->pixels) {
        return false;
    }
    const int bits = image->bits_per_pixel;
    switch (code) {
        case kExportBmp:
            return SaveBmpFile(image->width, image->height, bits, image->pixels.get(), path);
        case kExportJpeg: {
            CQB_JpegSaveOptions jpeg;
            jpeg.resolution_x = static_cast<std::int32_t>(options.resolution_x);
            jpeg.resolution_y = static_cast<std::int32_t>(options.resolution_y);
            return jpeg.SaveImageAsJpegFile(image->width, image->height, bits, image->pixels.get(),
                                            path);
        }
        default:
            return SaveTiffFile(image->width, image->height, bits, options.resolution_x,
                                image->pixels.get(), path);
    }
}

}  // namespace tarnix::ui

CQB_VemoExportDialogOptions CQB_VemoExportDialogOptions::FromSettings(
    const CQB_AppSettingsValues& s) {
    CQB_VemoExportDialogOptions o;
    o.resolution = s.export_dpi;
    o.registration_marks = s.export_reg_marks;
    o.selection_only = s.export_selection;
    o.transparent_background = s.export_bg_transparent;
    o.design_space_compatible = s.export_svg_ds;
    o.pdf_flag = s.export_pdf_vw;
    o.background_color = s.export_bg_color;
    o.crop = s.export_crop;
    o.border_x = s.export_crop_bx;
    o.border_y = s.export_crop_by;
    o.drop_shadow = s.export_drop_shadow;
    o.apply_to_layers = s.export_drop_shadow_layers;
    o.shadow_color = s.export_drop_shadow_color;
    o.offset_x = s.export_drop_shadow_x;
    o.offset_y = s.export_drop_shadow_y;
    o.opacity = s.export_drop_shadow_opacity;
    o.blur = s.export_drop_shadow_blur;
    o.render_flag = true;
    o.shown_options = 7;
    return o;
}

void CQB_VemoExportImageOptions::ToExportSettings(const CQB_VemoExportDialogOptions& o,
                                                  CQB_VemoExportOptions& out) {
    if (o.unit >= 0 && o.unit <= 3) {
        out.unit = o.unit;
    }
    out.resolution_x = o.resolution;
    out.resolution_y = o.resolution;
    out.registration_marks = o.registration_marks;
    out.selection_only = o.selection_only;
    out.transparent_background = o.transparent_background;
    out.render_flag = o.render_flag;
    out.background_color = o.background_color;
    out.crop = o.crop;
    out.border_x = o.border_x;
    out.border_y = o.border_y;
    out.drop_shadow = o.drop_shadow;
    out.apply_to_layers = o.apply_to_layers;
    out.offset_x = o.offset_x;
    out.offset_y = o.offset_y;
    out.opacity = o.opacity;
    out.blur = o.blur;
    out.shadow_color = o.shadow_color;
}
