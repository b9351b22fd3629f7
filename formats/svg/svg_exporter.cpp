// The SVG exporter: the switches of its two modes, the page header, the object walk into the SVG
// writer's elements, registration marks and tiles.
#include "formats/svg/svg_exporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/draw/image.h"
#include "core/svg/svg_document.h"
#include "core/svg/svg_elements.h"
#include "document/doc/document.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/fills/line_style.h"
#include "document/fills/pattern_fill.h"
#include "document/fills/pen.h"
#include "document/objects/dash_object.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/tiling.h"
#include "formats/foreign/detail/export_steps.h"
#include "formats/svg/svg_types.h"
#include "geometry/kit/matrix.h"
#include "geometry/kit/point.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/crop.h"

using svgtk::CQB_SvgDocument;
using svgtk::CQB_SvgObj;

namespace {

svgtk::CQB_SvgStyle::Rgb rgb_of(CQB_Color colour) {
    const std::uint32_t packed = colour.ToColorRef();
    return {static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>((packed >> 8) & 0xFF),
            static_cast<std::uint8_t>((packed >> 16) & 0xFF)};
}

// Path commands of the SVG writer from the base's sub-path walk.
class PathCommands final : public ExportPathSink {
public:
    explicit PathCommands(svgtk::CQB_SvgPath& path) : path_(path) {}
    void MoveTo(double x, double y) override {
        path_.AddCommand(std::make_unique<svgtk::CQB_SvgPathCommandMoveTo>(x, y));
    }
    void LineTo(double x, double y) override {
        path_.AddCommand(std::make_unique<svgtk::CQB_SvgPathCommandLineTo>(x, y));
    }
    void CurveTo(double x1, double y1, double x2, double y2, double x, double y) override {
        path_.AddCommand(
            std::make_unique<svgtk::CQB_SvgPathCommandCubicCurve>(x1, y1, x2, y2, x, y));
    }

private:
    svgtk::CQB_SvgPath& path_;
};

// The SVG transform of a 3x3 matrix of the object model (row vectors) times diag(s, s, 1).
std::unique_ptr<svgtk::CQB_SvgTransform> scaled_transform(const CQB_Matrix3x3& m, double s) {
    auto transform = std::make_unique<svgtk::CQB_SvgTransform>();
    for (int row = 0; row < 3; ++row) {
        transform->matrix[row][0] = m.m[row * 3 + 0] * s;
        transform->matrix[row][1] = m.m[row * 3 + 1] * s;
        transform->matrix[row][2] = m.m[row * 3 + 2];
    }
    return transform;
}

}  // namespace

CQB_VemoObjectExporterSvg::CQB_VemoObjectExporterSvg() = default;
CQB_VemoObjectExporterSvg::~CQB_VemoObjectExporterSvg() = default;

bool CQB_VemoObjectExporterSvg::compatible() const {
    return options != nullptr && options->design_space_compatible != 0;
}

void CQB_VemoObjectExporterSvg::set_scale_and_unit(std::int32_t& unit) {
    switch (options->output_unit) {
        case CQB_VemoObjectExporterOptions::kUnitInches:
            unit = svgtk::CQB_SvgHeader::kUnitInches;
            scale = 1.0 / kInternalUnitsPerInch;
            break;
        case CQB_VemoObjectExporterOptions::kUnitCm:
            unit = svgtk::CQB_SvgHeader::kUnitCentimetres;
            scale = 2.54 / kInternalUnitsPerInch;
            break;
        case CQB_VemoObjectExporterOptions::kUnitMm:
            unit = svgtk::CQB_SvgHeader::kUnitMillimetres;
            scale = 25.4 / kInternalUnitsPerInch;
            break;
        default:
            unit = svgtk::CQB_SvgHeader::kUnitPixels;
            scale = options->dpi / kInternalUnitsPerInch;
            break;
    }
}

bool CQB_VemoObjectExporterSvg::start(CQB_SvgDocument& svg, const CQB_FilePath& path,
                                      double width_inches, double height_inches, bool size_flags,
                                      bool xy_only_when_compatible) {
    svg.comment.Set(L"Korrand");
    std::wstring ns = L"xmlns:vemo=\"";
    for (const char* p = qbsvgparser::kProgramNamespace; *p != '\0'; ++p) {
        ns.push_back(static_cast<wchar_t>(*p));
    }
    ns += L"\"";
    svg.namespaceAttribute.Set(ns.c_str());
    svg.extraAttribute.Format(L"vemo:dpi=\"%d\"", static_cast<int>(options->dpi));

    svgtk::CQB_SvgHeader header;
    set_scale_and_unit(header.unit);
    options->width = width_inches;
    options->height = height_inches;
    if (size_flags) {
        header.flags = svgtk::CQB_SvgHeader::kFlagX | svgtk::CQB_SvgHeader::kFlagY |
                       svgtk::CQB_SvgHeader::kFlagWidth | svgtk::CQB_SvgHeader::kFlagHeight;
    }
    if (xy_only_when_compatible && compatible()) {
        // Only x and y; the view box still carries the size (a zero one would show nothing).
        header.flags = svgtk::CQB_SvgHeader::kFlagX | svgtk::CQB_SvgHeader::kFlagY;
    }
    header.x = 0;
    header.y = 0;
    header.width = kInternalUnitsPerInch * width_inches * scale;
    header.height = kInternalUnitsPerInch * height_inches * scale;
    header.scale = 1.0;
    if (!svg.Save(path, header)) {
        return fail("The file " + path.GetPathUtf8() + " could not be started.");
    }
    return true;
}

bool CQB_VemoObjectExporterSvg::finish(CQB_SvgDocument& svg) {
    if (!svg.Close()) {
        return fail("The file could not be written completely; an existing file was kept.");
    }
    return true;
}

void CQB_VemoObjectExporterSvg::begin(CQB_VemoDocument* doc, CQB_VemoPage* pg,
                                      CQB_VemoObjectExporterOptions* opts,
                                      CQB_VemoTilingData_Tile* written_tile) {
    document = doc;
    page = pg;
    options = opts;
    tile = written_tile;
    writeIds = !compatible();
    if (compatible()) {
        options->dpi = 72.0;
    }
}

void CQB_VemoObjectExporterSvg::write_layers(CQB_SvgDocument& svg) {
    if (CQB_VemoObjectRoot* root = page->GetRoot()) {
        for (const auto& layer : root->children) {
            if (layer != nullptr) {
                ExportObject(layer.get(), Context{}, nullptr, svg, false);
            }
        }
    }
}

bool CQB_VemoObjectExporterSvg::Export(CQB_VemoDocument* doc, CQB_VemoPage* pg,
                                       const CQB_FilePath& path,
                                       CQB_VemoObjectExporterOptions* opts) {
    clear_failure();
    if (std::string problem = tarnix::formats::detail::export_argument_problem(doc, pg, path, opts);
        !problem.empty()) {
        return fail(problem);
    }
    if (opts->tiled != 0 && opts->tiles != nullptr && opts->tiles->size() > 1) {
        return ExportTiles(doc, pg, path, opts);
    }
    begin(doc, pg, opts, nullptr);
    const bool compat = compatible();
    expandDashes = skipImages = patternAsBlack = gradientAsSolid = noClipping = fillUnfilled =
        compat;
    unfilledColor = CQB_Color::White();
    double width = 0;
    double height = 0;
    GetPageSizeInches(*document, width, height);
    CQB_SvgDocument svg;
    if (!start(svg, path, width, height, !compat, false)) {
        return false;
    }
    write_layers(svg);
    if (options->registration_marks != 0) {
        export_marks(svg);
    }
    return finish(svg);
}

bool CQB_VemoObjectExporterSvg::ExportObjects(CQB_VemoDocument* doc, CQB_VemoPage* pg,
                                              const std::vector<CQB_VemoObject*>* objects,
                                              const CQB_FilePath& path,
                                              CQB_VemoObjectExporterOptions* opts) {
    clear_failure();
    if (objects == nullptr) {
        return fail("There are no objects to export.");
    }
    if (doc == nullptr || opts == nullptr) {
        return fail("There is no document or no options to export with.");
    }
    begin(doc, pg, opts, nullptr);
    expandDashes = skipImages = fillUnfilled = compatible();
    unfilledColor = CQB_Color::White();
    double width = 0;
    double height = 0;
    GetPageSizeInches(*document, width, height);
    CQB_SvgDocument svg;
    if (!start(svg, path, width, height, true, true)) {
        return false;
    }
    for (CQB_VemoObject* object : *objects) {
        if (object != nullptr) {
            ExportObject(object, Context{}, nullptr, svg, false);
        }
    }
    if (options->registration_marks != 0 && page != nullptr) {
        export_marks(svg);
    }
    return finish(svg);
}

bool CQB_VemoObjectExporterSvg::ExportTiles(CQB_VemoDocument* doc, CQB_VemoPage* pg,
                                            const CQB_FilePath& path,
                                            CQB_VemoObjectExporterOptions* opts) {
    clear_failure();
    if (pg == nullptr || opts == nullptr || opts->tiled == 0 || opts->tiles == nullptr) {
        return fail("There are no tiles to export.");
    }
    const std::wstring base_name = path.GetFileName();
    std::string first_failure;
    const int count = static_cast<int>(std::min<std::size_t>(opts->tiles->size(), 100000));
    for (int i = 0; i < count; ++i) {
        CQB_FilePath tile_path = path;
        if (i > 0) {
            wchar_t suffix[16];
            std::swprintf(suffix, sizeof suffix / sizeof suffix[0], L"_T%02d.svg", i + 1);
            tile_path.SetFileName((base_name + suffix).c_str());
        }
        if (!ExportTile(i, doc, pg, tile_path, opts) && first_failure.empty()) {
            first_failure = GetFailureText();
        }
    }
    if (!first_failure.empty()) {
        return fail(first_failure);
    }
    return true;
}

bool CQB_VemoObjectExporterSvg::ExportTile(int index, CQB_VemoDocument* doc, CQB_VemoPage* pg,
                                           const CQB_FilePath& path,
                                           CQB_VemoObjectExporterOptions* opts) {
    clear_failure();
    if (opts == nullptr || opts->tiles == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= opts->tiles->size() ||
        (*opts->tiles)[static_cast<std::size_t>(index)] == nullptr) {
        return fail("There is no such tile.");
    }
    if (doc == nullptr || pg == nullptr) {
        return fail("There is no page to export.");
    }
    begin(doc, pg, opts, (*opts->tiles)[static_cast<std::size_t>(index)]);
    expandDashes = skipImages = patternAsBlack = gradientAsSolid = noClipping = compatible();
    // Tile rectangles are page coordinates, already turned with the page: no exchange here.
    // The file is the widened rectangle, so the overlaps it holds lie on the page.
    double rect[4];
    tile_rectangle(rect);
    const double width = (rect[2] - rect[0]) / kInternalUnitsPerInch;
    const double height = (rect[3] - rect[1]) / kInternalUnitsPerInch;
    CQB_SvgDocument svg;
    if (!start(svg, path, width, height, true, true)) {
        return false;
    }
    write_layers(svg);
    return finish(svg);
}

void CQB_VemoObjectExporterSvg::tile_rectangle(double rect[4]) const {
    rect[0] = tile->l;
    rect[1] = tile->t;
    rect[2] = tile->r;
    rect[3] = tile->b;
    if (const CQB_VemoTilingSettings* settings = tile->owner) {
        const auto widen = [](double inches) {
            const double units = std::trunc(inches * kInternalUnitsPerInch);
            return std::isfinite(units) ? std::clamp(units, 0.0, 1e7) : 0.0;
        };
        if (settings->col_overlap) {
            const double d = widen(settings->col_overlap_inch);
            rect[0] -= d;
            rect[2] += d;
        }
        if (settings->row_overlap) {
            const double d = widen(settings->row_overlap_inch);
            rect[1] -= d;
            rect[3] += d;
        }
    }
}

bool CQB_VemoObjectExporterSvg::GetObjectListBounds(const std::vector<CQB_VemoObject*>& objects,
                                                    double box[4]) {
    bool any = false;
    for (const CQB_VemoObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        double x = 0, y = 0, w = 0, h = 0;
        object->GetPosition(&x, &y);
        object->GetSize(&w, &h);
        if (!any) {
            box[0] = x;
            box[1] = y;
            box[2] = x + w;
            box[3] = y + h;
            any = true;
            continue;
        }
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x + w);
        box[3] = std::max(box[3], y + h);
    }
    return any;
}

void CQB_VemoObjectExporterSvg::hand_over(std::unique_ptr<CQB_SvgObj> element, CQB_SvgObj* parent,
                                          CQB_SvgDocument& svg) {
    if (parent != nullptr) {
        parent->AddChild(std::move(element));
    } else {
        element->Write(svg);
    }
}

void CQB_VemoObjectExporterSvg::export_marks(CQB_SvgDocument& svg) {
    const ExportCutServices* services = GetExportCutServices();
    if (services == nullptr || document == nullptr || page == nullptr) {
        return;
    }
    const std::vector<CQB_VemoObject*> marks = services->BuildRegistrationMarks(*document, *page);
    if (marks.empty()) {
        return;
    }
    auto group = std::make_unique<svgtk::CQB_SvgGroup>();
    group->SetId(L"Reg Marks");
    for (CQB_VemoObject* mark : marks) {
        if (mark != nullptr) {
            ExportObject(mark, Context{}, group.get(), svg, true);
        }
    }
    group->Write(svg);
}

void CQB_VemoObjectExporterSvg::ExportObject(CQB_VemoObject* object, const Context& context,
                                             CQB_SvgObj* parent, CQB_SvgDocument& svg,
                                             bool is_mark) {
    if (object == nullptr || !object->IsVisible() || HasZListEntries(*object)) {
        return;
    }
    if (!object->children.empty()) {
        if (context.flatten) {
            for (const auto& child : object->children) {
                ExportObject(child.get(), context, parent, svg, false);
            }
            return;
        }
        std::uint32_t clip_type = 0;
        object->GetClipMode(&clip_type);
        const std::size_t count = object->children.size();
        if (!noClipping && (clip_type == 1 || clip_type == 2)) {
            auto outer = std::make_unique<svgtk::CQB_SvgGroup>();
            auto defs = std::make_unique<svgtk::CQB_SvgDefs>();
            std::unique_ptr<CQB_SvgObj> holder;
            if (clip_type == 1) {
                holder = std::make_unique<svgtk::CQB_SvgClipPath>();
            } else {
                holder = std::make_unique<svgtk::CQB_SvgMask>();
            }
            CQB_SvgObj* holder_raw = holder.get();
            ExportObject(object->children.back().get(), Context{nullptr, nullptr, true},
                         holder_raw, svg, false);
            defs->AddChild(std::move(holder));
            outer->AddChild(std::move(defs));
            auto inner = std::make_unique<svgtk::CQB_SvgGroup>();
            if (clip_type == 1) {
                inner->SetClipPath(holder_raw);
            } else {
                inner->SetMask(holder_raw);
            }
            for (std::size_t i = 0; i + 1 < count; ++i) {
                ExportObject(object->children[i].get(), Context{}, inner.get(), svg, false);
            }
            outer->AddChild(std::move(inner));
            hand_over(std::move(outer), parent, svg);
            return;
        }
        auto group = std::make_unique<svgtk::CQB_SvgGroup>();
        if (writeIds) {
            group->id.Assign(object->name);
        }
        const std::size_t written = (clip_type == 1 || clip_type == 2) ? count - 1 : count;
        for (std::size_t i = 0; i < written; ++i) {
            ExportObject(object->children[i].get(), Context{}, group.get(), svg, false);
        }
        hand_over(std::move(group), parent, svg);
        return;
    }
    if (options != nullptr && options->selection_only != 0 && !is_mark &&
        !object->IsSelected()) {
        return;
    }
    if (object->kind == kKindImage) {
        if (!skipImages) {
            export_image(object, context, parent, svg);
        }
        return;
    }
    if (tile != nullptr) {
        export_tile_piece(object, context, parent, svg);
        return;
    }
    export_leaf(object, context, parent, svg);
}

void CQB_VemoObjectExporterSvg::export_image(CQB_VemoObject* object, const Context& context,
                                             CQB_SvgObj* parent, CQB_SvgDocument& svg) {
    auto* image_object = dynamic_cast<CQB_VemoObjectImage*>(object);
    if (image_object == nullptr) {
        return;
    }
    CQB_Matrix3x3 placement = image_object->image_matrix;
    if (tile != nullptr) {
        // An image goes into the tiles it reaches, moved like the cropped shapes.
        double rect[4];
        tile_rectangle(rect);
        const auto& box = object->GetBounds();
        if (box.x2 < rect[0] || box.x1 > rect[2] || box.y2 < rect[1] || box.y1 > rect[3]) {
            return;
        }
        placement.Multiply(tarnix::geometry::translation(-rect[0], -rect[1]));
    }
    auto image = std::make_unique<svgtk::CQB_SvgImage>();
    image->SetClipPath(context.clip);
    image->SetMask(context.mask);
    CQB_Image pixels;
    if (image_object->LoadSourceBitmap(pixels)) {
        image->SetImage(pixels);
    }
    image->x = 0;
    image->y = 0;
    image->transform = scaled_transform(placement, scale);
    hand_over(std::move(image), parent, svg);
}

void CQB_VemoObjectExporterSvg::export_tile_piece(CQB_VemoObject* object, const Context& context,
                                                  CQB_SvgObj* parent, CQB_SvgDocument& svg) {
    double rect[4];
    tile_rectangle(rect);
    CQB_VemoObjectUtilsCrop crop;
    std::unique_ptr<CQB_VemoObject> result = crop.CropToRectangle(object, rect, 1);
    // Nothing of the object lies in this tile: it is left out, never written uncropped.
    if (result == nullptr) {
        return;
    }
    CQB_VemoObject* piece = result->children.empty() ? result.get() : result->GetChild(0);
    if (piece == nullptr) {
        return;
    }
    piece->TransformPaths(tarnix::geometry::translation(-rect[0], -rect[1]), kTransformKeep);
    export_leaf(piece, context, parent, svg);
}

void CQB_VemoObjectExporterSvg::export_leaf(CQB_VemoObject* object, const Context& context,
                                            CQB_SvgObj* parent, CQB_SvgDocument& svg) {
    const CQB_VemoPathList* list = object->GetEffectivePathList(kEffectiveAll);
    if (list == nullptr || list->subPaths.empty()) {
        if (object->kind == kKindLayer && options != nullptr && options->empty_layers != 0) {
            auto group = std::make_unique<svgtk::CQB_SvgGroup>();
            if (writeIds) {
                group->id.Assign(object->name);
            }
            hand_over(std::move(group), parent, svg);
        }
        return;
    }
    auto path = std::make_unique<svgtk::CQB_SvgPath>();
    if (writeIds) {
        path->id.Assign(object->name);
    }
    auto style = std::make_unique<svgtk::CQB_SvgStyle>();
    style->flags = 0;
    if (!noClipping) {
        if (context.clip != nullptr) {
            path->SetClipPath(context.clip);
        }
        if (context.mask != nullptr) {
            path->SetMask(context.mask);
        }
    }

    std::uint32_t stroke_type = 0;
    object->GetStrokeType(&stroke_type);
    if (stroke_type == kStrokeColor) {
        CQB_Color colour;
        object->GetStrokeColor(&colour);
        style->strokeColor = rgb_of(colour);
        style->flags = svgtk::CQB_SvgStyle::kStroke;
    } else if (stroke_type == kStrokePen) {
        CQB_VemoPen* pen = nullptr;
        object->GetPen(&pen);
        if (pen != nullptr) {
            style->strokeColor = rgb_of(pen->color);
            style->flags = svgtk::CQB_SvgStyle::kStroke;
        }
    }
    double stroke_opacity = 1.0;
    object->GetStrokeAlpha(&stroke_opacity);
    if (stroke_opacity != 1.0) {
        style->strokeOpacity = stroke_opacity;
        style->flags |= svgtk::CQB_SvgStyle::kStrokeOpacity;
    }
    if (!compatible() && stroke_type != kStrokeNone) {
        double width = 0;
        object->GetStrokeWidth(&width);
        style->strokeWidth = width * 0.75;
        style->flags |= svgtk::CQB_SvgStyle::kStrokeWidth;
    }

    const bool rhinestone = object->GetRhinestoneSettings() != nullptr;
    std::uint32_t fill_type = 0;
    object->GetFillType(&fill_type);
    if (rhinestone) {
        fill_type = kFillColor;
    }
    std::unique_ptr<svgtk::CQB_SvgImage> pattern_image;
    switch (fill_type) {
        case kFillNone:
            if (fillUnfilled) {
                style->fillColor = rgb_of(unfilledColor);
                style->flags |= svgtk::CQB_SvgStyle::kFill;
            }
            break;
        case kFillColor: {
            CQB_Color colour;
            object->GetFillColor(&colour);
            if (rhinestone && compatible() && colour.red == 1 && colour.green == 1 &&
                colour.blue == 1) {
                style->strokeColor = {0xAA, 0xAA, 0xAA};
                style->flags |= svgtk::CQB_SvgStyle::kStroke;
            }
            style->fillColor = rgb_of(colour);
            style->flags |= svgtk::CQB_SvgStyle::kFill;
            break;
        }
        case kFillPattern:
            if (CQB_VemoObjectPattern* pattern = object->GetPatternObject()) {
                if (patternAsBlack) {
                    style->fillColor = {0, 0, 0};
                    style->flags |= svgtk::CQB_SvgStyle::kFill;
                } else {
                    CQB_Image pixels;
                    pattern->RenderToImage(pixels);
                    pattern_image = std::make_unique<svgtk::CQB_SvgImage>();
                    pattern_image->SetImage(pixels);
                    pattern_image->x = pattern->GetLeft() * kInternalUnitsPerInch;
                    pattern_image->y = pattern->GetTop() * kInternalUnitsPerInch;
                    pattern_image->transform = scaled_transform(pattern->transform, scale);
                }
            }
            break;
        case kFillGradient: {
            CQB_VemoGradient* gradient = nullptr;
            object->GetGradient(&gradient);
            if (gradient == nullptr) {
                break;
            }
            if (gradientAsSolid) {
                style->fillColor = gradient->stops.empty() || gradient->stops.front() == nullptr
                                       ? svgtk::CQB_SvgStyle::Rgb{0, 0, 0}
                                       : rgb_of(gradient->stops.front()->color);
                style->flags |= svgtk::CQB_SvgStyle::kFill;
                break;
            }
            // The drawn points: they follow the object as the canvas shows it.
            auto element = std::make_unique<svgtk::CQB_SvgGradient>();
            if (gradient->type == CQB_VemoGradient::kLinear) {
                element->kind = svgtk::CQB_SvgGradient::kLinear;
                element->x1 = scale * gradient->start_drawn.x;
                element->y1 = scale * gradient->start_drawn.y;
                element->x2 = scale * gradient->end_drawn.x;
                element->y2 = scale * gradient->end_drawn.y;
            } else {
                element->kind = svgtk::CQB_SvgGradient::kRadial;
                element->cx = scale * gradient->start_radius_drawn.x;
                element->cy = scale * gradient->start_radius_drawn.y;
                element->r =
                    scale * (PointDistance(gradient->end_drawn, gradient->end_radius_drawn) -
                             PointDistance(gradient->start_drawn, gradient->start_radius_drawn));
            }
            for (const auto& stop : gradient->stops) {
                if (stop != nullptr) {
                    CQB_Color colour = stop->color;
                    element->AddStop(stop->offset, static_cast<std::int32_t>(colour.ToColorRef()),
                                     stop->opacity);
                }
            }
            svgtk::CQB_SvgGradient* raw = element.get();
            svg.AddNumberedObject(std::move(element));
            raw->Write(svg);
            style->gradient = raw;
            style->flags |= svgtk::CQB_SvgStyle::kGradientFill;
            break;
        }
        default:
            break;
    }
    double fill_opacity = 1.0;
    object->GetFillAlpha(&fill_opacity);
    if (fill_opacity != 1.0) {
        style->fillOpacity = fill_opacity;
        style->flags |= svgtk::CQB_SvgStyle::kFillOpacity;
    }

    std::unique_ptr<CQB_VemoObjectDash> dash;
    if (const CQB_VemoLineStyle* dash_style = object->GetDashStyle()) {
        const int n = std::clamp(dash_style->count, 0, CQB_VemoLineStyle::kMaxLengths);
        if (!expandDashes) {
            style->dashArray.clear();
            for (int i = 0; i < n; ++i) {
                style->dashArray.push_back(dash_style->lengths[i] * scale);
            }
            style->flags |= svgtk::CQB_SvgStyle::kDashArray;
        } else {
            dash = std::make_unique<CQB_VemoObjectDash>();
            if (!dash->BuildFromObject(object)) {
                return;
            }
            list = dash->GetEffectivePathList(kEffectiveAll);
            if (list == nullptr || list->subPaths.empty()) {
                return;
            }
        }
        // A dashed outline is never filled.
        style->flags &= ~svgtk::CQB_SvgStyle::kFill;
    }
    path->SetStyle(std::move(style));

    PathCommands commands(*path);
    for (const auto& sub_path : list->subPaths) {
        if (sub_path == nullptr || !IsWrittenSubPath(*object, *sub_path)) {
            continue;
        }
        if (WalkSubPath(*sub_path, scale, commands) && sub_path->closed) {
            path->AddCommand(std::make_unique<svgtk::CQB_SvgPathCommandClosePath>());
        }
    }

    if (pattern_image == nullptr) {
        hand_over(std::move(path), parent, svg);
        return;
    }
    // The outline clips the pattern's picture; the stroke is not drawn.
    auto clip = std::make_unique<svgtk::CQB_SvgClipPath>();
    clip->AddChild(std::move(path));
    pattern_image->SetClipPath(clip.get());
    clip->Write(svg);
    // Kept by the document: the picture may be written later, inside its group.
    svg.objects.push_back(std::move(clip));
    hand_over(std::move(pattern_image), parent, svg);
}
