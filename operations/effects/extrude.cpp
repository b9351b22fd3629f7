// The 3D extrusion: side faces swept from each outline, rendered with the outline in one
// picture, traced, imported and merged into one solid.
#include "operations/effects/extrude.h"

#include <cairo.h>

#include <cmath>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "document/objects/object.h"
#include "geometry/path/sub_path.h"
#include "imaging/trace/trace_params.h"
#include "operations/boolean_operations.h"
#include "operations/clipper_adapter.h"
#include "operations/render_trace.h"

namespace {

constexpr int kMargin = 50;
constexpr double kAlphaMax = 0.7998;

void DrawSubPathToContext(cairo_t* cr, const CQB_VemoSubPath& sub) {
    const auto& nodes = sub.nodes;
    std::size_t i = 0;
    while (i < nodes.size() && nodes[i]->kind == kNodeControl) {
        ++i;
    }
    if (i >= nodes.size()) {
        return;
    }
    cairo_move_to(cr, nodes[i]->x, nodes[i]->y);
    for (++i; i < nodes.size();) {
        if (nodes[i]->kind != kNodeControl) {
            cairo_line_to(cr, nodes[i]->x, nodes[i]->y);
            ++i;
            continue;
        }
        if (nodes.size() - i < 3) {
            break;
        }
        cairo_curve_to(cr, nodes[i]->x, nodes[i]->y, nodes[i + 1]->x, nodes[i + 1]->y,
                       nodes[i + 2]->x, nodes[i + 2]->y);
        i += 3;
    }
    if (sub.closed) {
        cairo_close_path(cr);
    }
}

CQB_Color grey() {
    CQB_Color c;
    c.SetRgb(0.5, 0.5, 0.5);
    c.alpha = 1;
    return c;
}

}  // namespace

CQB_VemoExtrudeSettings::CQB_VemoExtrudeSettings() : color(grey()) {}

// ---- the mapper ----

CQB_VemoTranslateCurve_Extrude::CQB_VemoTranslateCurve_Extrude() {
    tolerance = 2.0;
    subdivideCurves = 1;
}

CQB_VemoTranslateCurve_Extrude::~CQB_VemoTranslateCurve_Extrude() = default;

bool CQB_VemoTranslateCurve_Extrude::Prepare(CQB_VemoObject* object) {
    if (object == nullptr) {
        return false;
    }
    const CQB_VemoPathList* list = object->GetEffectivePathList(kEffectiveAll);
    if (list == nullptr) {
        return false;
    }
    BeginTranslation();
    inputMinX = inputMinY = 99999999;
    inputMaxX = inputMaxY = -99999999;
    outlineCopies.Clear();
    outlineCopy_.reset();
    faces_ = std::make_unique<CQB_VemoPathList>();
    output = faces_.get();
    for (const auto& sub : list->subPaths) {
        TranslateSubPath(sub.get());
    }
    EndTranslation();
    output = nullptr;
    return true;
}

void CQB_VemoTranslateCurve_Extrude::store_copy() {
    if (outlineCopy_) {
        outlineCopy_->CloseIfEndsMeet();
        outlineCopies.AddSubPath(std::move(outlineCopy_));
    }
}

void CQB_VemoTranslateCurve_Extrude::MoveTo(double x, double y) {
    store_copy();
    outlineCopy_ = std::make_unique<CQB_VemoSubPath>();
    outlineCopy_->MoveTo(x, y);
    CQB_VemoTranslateCurve::MoveTo(x, y);
}

void CQB_VemoTranslateCurve_Extrude::LineTo(double x, double y) {
    if (outlineCopy_) {
        outlineCopy_->LineTo(x, y);
    }
    CQB_VemoTranslateCurve::LineTo(x, y);
}

void CQB_VemoTranslateCurve_Extrude::CurveTo(double c1x, double c1y, double c2x, double c2y,
                                             double x, double y) {
    if (outlineCopy_) {
        outlineCopy_->CurveTo(c1x, c1y, c2x, c2y, x, y);
    }
    CQB_VemoTranslateCurve::CurveTo(c1x, c1y, c2x, c2y, x, y);
}

bool CQB_VemoTranslateCurve_Extrude::EndTranslation() {
    store_copy();
    return true;
}

void CQB_VemoTranslateCurve_Extrude::EmitMoveTo(double x, double y) {
    previousX = x;
    previousY = y;
}

void CQB_VemoTranslateCurve_Extrude::EmitLineTo(double x, double y) {
    double px = 0, py = 0, qx = 0, qy = 0;
    ExtendPoint(previousX, previousY, &px, &py);
    ExtendPoint(x, y, &qx, &qy);
    auto face = std::make_unique<CQB_VemoSubPath>();
    face->MoveTo(previousX, previousY);
    face->LineTo(x, y);
    face->LineTo(qx, qy);
    face->LineTo(px, py);
    face->LineTo(previousX, previousY);
    face->closed = true;
    for (const double fx : {previousX, x, qx, px}) {
        inputMinX = std::min(inputMinX, fx);
        inputMaxX = std::max(inputMaxX, fx);
    }
    for (const double fy : {previousY, y, qy, py}) {
        inputMinY = std::min(inputMinY, fy);
        inputMaxY = std::max(inputMaxY, fy);
    }
    if (output != nullptr) {
        output->AddSubPath(std::move(face));
    }
    previousX = x;
    previousY = y;
}

void CQB_VemoTranslateCurve_Extrude::EmitCurveTo(double c1x, double c1y, double c2x, double c2y,
                                                 double x, double y) {
    EmitLineTo(c1x, c1y);
    EmitLineTo(c2x, c2y);
    EmitLineTo(x, y);
}

void CQB_VemoTranslateCurve_Extrude::ExtendPoint(double x, double y, double* outX, double* outY) {
    divisor = kInternalUnitsPerInch;
    const double k = depth / divisor;
    if (k == 0) {
        *outX = x;
        *outY = y;
        return;
    }
    *outX = x + k * vectorX;
    *outY = y + k * vectorY;
    if (perspective) {
        *outX /= 1 + k;
        *outY /= 1 + k;
    }
}

std::unique_ptr<CQB_Image> CQB_VemoTranslateCurve_Extrude::RenderToImage() {
    if (!faces_ || inputMaxX < inputMinX || inputMaxY < inputMinY) {
        return nullptr;
    }
    const double width = std::trunc(inputMaxX - inputMinX + 2 * kMargin);
    const double height = std::trunc(inputMaxY - inputMinY + 2 * kMargin);
    CQB_DrawContext ctx;
    if (!tarnix::operations::create_render_surface(ctx, width, height)) {
        return nullptr;
    }
    cairo_t* cr = ctx.cr;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    originX = static_cast<std::int32_t>(inputMinX - kMargin);
    originY = static_cast<std::int32_t>(inputMinY - kMargin);
    cairo_translate(cr, -originX, -originY);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const auto& face : faces_->subPaths) {
        DrawSubPathToContext(cr, *face);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 1, 0, 0);
    for (const auto& copy : outlineCopies.subPaths) {
        DrawSubPathToContext(cr, *copy);
    }
    cairo_fill(cr);
    std::unique_ptr<CQB_Image> image = ctx.ToImage();
    ctx.Release();
    return image;
}

bool CQB_VemoTranslateCurve_Extrude::RenderToPng(const CQB_FilePath& path) {
    std::unique_ptr<CQB_Image> image = RenderToImage();
    if (!image) {
        return false;
    }
    std::uint32_t length = 0;
    const auto png = EncodeImageToPng(*image, length);
    return png && path.WriteFile(png.get(), length, true);
}

// ---- the maker ----

CQB_VemoFxExtrudeMaker::~CQB_VemoFxExtrudeMaker() = default;

bool CQB_VemoFxExtrudeMaker::ExtrudeObject(CQB_VemoObject* object,
                                           const CQB_VemoExtrudeSettings& settings,
                                           GroupList& groups) {
    if (object == nullptr) {
        return false;
    }
    if (!object->children.empty()) {
        for (const auto& child : object->children) {
            if (child) {
                ExtrudeObject(child.get(), settings, groups);
            }
        }
        return true;
    }
    CQB_VemoTranslateCurve_Extrude mapper;
    mapper.perspective = settings.usePerspective;
    if (settings.usePerspective) {
        mapper.vectorX =
            ((settings.boxX2 - settings.boxX1) / 2 + settings.boxX1 + settings.xOffset) *
            kInternalUnitsPerInch;
        mapper.vectorY =
            ((settings.boxY2 - settings.boxY1) / 2 + settings.boxY1 + settings.yOffset) *
            kInternalUnitsPerInch;
    } else {
        mapper.vectorX = kInternalUnitsPerInch * settings.xOffset;
        mapper.vectorY = kInternalUnitsPerInch * settings.yOffset;
    }
    mapper.depth = kInternalUnitsPerInch * settings.depth;
    mapper.divisor = kInternalUnitsPerInch * settings.depthScale;
    if (!mapper.Prepare(object)) {
        return false;
    }
    if (mapper.Faces() == nullptr || mapper.Faces()->subPaths.empty()) {
        return false;
    }
    std::unique_ptr<CQB_Image> picture = mapper.RenderToImage();
    if (!picture) {
        return false;
    }
    CQB_TraceParams params;
    SetTraceParamDefaults(params);
    params.alphaMax = kAlphaMax;
    std::unique_ptr<CQB_VemoObject> group = tarnix::operations::TraceImageToObjects(
        *picture, params, mapper.originX, mapper.originY);
    if (!group) {
        return false;
    }
    groups.push_back(std::move(group));
    return true;
}

void CQB_VemoFxExtrudeMaker::CollectPathLeavesOf(CQB_VemoObject* object, ObjectList& out) {
    if (object == nullptr) {
        return;
    }
    for (const auto& child : object->children) {
        CollectPathLeavesOf(child.get(), out);
    }
    const CQB_VemoPathList* list = object->GetEffectivePathList(kEffectiveAll);
    if (list != nullptr && !list->subPaths.empty()) {
        out.push_back(object);
    }
}

CQB_VemoFxExtrudeMaker::ObjectList CQB_VemoFxExtrudeMaker::CollectPathLeaves(
    const GroupList& groups) {
    ObjectList out;
    for (const auto& group : groups) {
        CollectPathLeavesOf(group.get(), out);
    }
    return out;
}

namespace {

// The result minus the union of the sources (or the first source when there is no union);
// null when the subtraction gives nothing.
std::unique_ptr<CQB_VemoObject> subtract_sources(const std::vector<CQB_VemoObject*>& objects,
                                                 CQB_VemoObject* result) {
    CQB_VemoObjectUtilsBoolOp op;
    op.AddObjects(objects, 0);
    std::unique_ptr<CQB_VemoObject> united = op.Union(0).take();
    CQB_VemoObject* cut = united ? united.get() : (objects.empty() ? nullptr : objects.front());
    if (cut == nullptr) {
        return nullptr;
    }
    return BooleanTwoObjectsWithClipper(cut, result, 2, true);
}

}  // namespace

std::unique_ptr<CQB_VemoObject> BuildExtrudedObject(CQB_VemoFxExtrudeMaker& maker,
                                                    const std::vector<CQB_VemoObject*>& objects,
                                                    const CQB_VemoExtrudeSettings& settings) {
    if (objects.empty()) {
        return nullptr;
    }
    CQB_VemoFxExtrudeMaker::GroupList groups;
    for (CQB_VemoObject* object : objects) {
        if (object != nullptr) {
            maker.ExtrudeObject(object, settings, groups);
        }
    }
    const CQB_VemoFxExtrudeMaker::ObjectList leaves =
        CQB_VemoFxExtrudeMaker::CollectPathLeaves(groups);
    std::unique_ptr<CQB_VemoObject> result;
    if (leaves.size() >= 2) {
        result = MergeObjectsWithClipper(leaves, false);
        groups.clear();
        if (result && settings.removeForeground) {
            std::vector<CQB_VemoObject*> sources(objects.begin(), objects.end());
            if (std::unique_ptr<CQB_VemoObject> cut = subtract_sources(sources, result.get())) {
                result = std::move(cut);
            }
        }
    } else {
        if (groups.size() != 1) {
            return nullptr;
        }
        result = std::move(groups.front());
        if (settings.removeForeground) {
            std::vector<CQB_VemoObject*> sources(objects.begin(), objects.end());
            if (std::unique_ptr<CQB_VemoObject> cut = subtract_sources(sources, result.get())) {
                result = std::move(cut);
            }
        }
    }
    if (!result) {
        return nullptr;
    }
    result->SetStrokeType(kStrokeColor);
    result->SetFillType(kFillColor);
    result->SetFillColor(settings.color);
    result->SetStrokeColor(settings.color);
    if (settings.outlineOnly) {
        result->SetFillType(kFillNone);
    }
    return result;
}
