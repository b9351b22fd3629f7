// The shape tools: the press, the drag steps with their feedback, the release variants and the
// options' reshape of the placed shape.
#include "ui/canvas/tools/shape_tools.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <cairo.h>

#include "core/draw/draw_context.h"
#include "core/draw/thin_stroke.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/appearance_style.h"
#include "document/objects/length_units.h"
#include "document/objects/object_root.h"
#include "document/objects/object_render.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "operations/curve_fitter.h"
#include "ui/canvas/client_rect.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tools/band_feedback.h"
#include "ui/canvas/tools/shape_builders.h"
#include "ui/canvas/tools/tool_drags.h"
#include "ui/host/canvas_host.h"

using tarnix::ui::grown;
using tarnix::ui::united;
using ::win::RECT;

namespace {

// "Add shape"
constexpr unsigned kAddShapeString = 598;
constexpr std::uint32_t kFeedbackDrawMode = DRAW_STROKE | DRAW_GIVEN_STROKE;
constexpr int kEraseMargin = 10;
constexpr int kPresentMargin = 8;
// A shape under this many units on both axes is a click, not a drag.
constexpr double kSmallestDrag = 4;
constexpr double kFitTolerance = 0.2;
// The codes the new shapes carry.
constexpr std::int32_t kStarCode = 2;
constexpr std::int32_t kSpiralCode = 4;
constexpr std::int32_t kArrowCode = 5;
// The first size of a box shape, in inches.
constexpr double kFirstSize = 0.01;

struct Corners {
    double x1, y1, x2, y2;
};

Corners normalised(double ax, double ay, double bx, double by) {
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// A square grown from the minimum corner by the longer side.
void constrain(Corners& box) {
    const double w = box.x2 - box.x1;
    const double h = box.y2 - box.y1;
    if (w > h) {
        box.y2 = box.y1 + w;
    } else {
        box.x2 = box.x1 + h;
    }
}

// The client rectangle of the shape's bounds.
RECT client_rect(const CQB_VemoControlMatUI& canvas, const CQB_VemoObject& shape) {
    return tarnix::ui::client_box(
        canvas, shape.bounds.x1 / kInternalUnitsPerInch, shape.bounds.y1 / kInternalUnitsPerInch,
        shape.bounds.x2 / kInternalUnitsPerInch, shape.bounds.y2 / kInternalUnitsPerInch);
}

// Cubic curves in place of the first outline's points, within the fit tolerance.
void fit_first_outline(CQB_VemoObject& shape) {
    if (shape.path_list.subPaths.empty()) {
        return;
    }
    CQB_VemoSubPath& outline = *shape.path_list.subPaths.front();
    CQB_VemoCurveFitter fitter;
    if (std::unique_ptr<CQB_VemoSubPath> fitted =
            fitter.FitPolyline(outline.nodes, kFitTolerance)) {
        fitted->MoveNodesTo(&outline);
        outline.RefreshBounds();
        shape.path_list.RefreshBoundsAndNotify();
    }
}

// A long straight outline (a dense spiral's tens of thousands of points) is stroked by walking
// its pixels: cairo's stroker takes hundreds of milliseconds over that many crossing segments.
// Short or curved outlines, dashed or wide strokes go through the object's own drawing.
bool stroke_long_outline(CQB_DrawContext& screen, CQB_VemoObject& shape) {
    constexpr std::size_t kLongOutline = 2048;
    const CQB_VemoPathList* paths = shape.GetEffectivePathList(4);
    std::size_t count = 0;
    for (const auto& sub : paths->subPaths) {
        count += sub->nodes.size();
    }
    if (count <= kLongOutline || shape.dash_style != nullptr || !shape.visible) {
        return false;
    }
    // The points of every outline first, in one pass over the nodes: a curve anywhere hands the
    // whole shape back before anything is drawn.
    std::vector<std::vector<tarnix::core::StrokePoint>> outlines;
    outlines.reserve(paths->subPaths.size());
    for (const auto& sub : paths->subPaths) {
        if ((sub->attribute & 1) != 0) {
            return false;
        }
        auto& points = outlines.emplace_back();
        points.reserve(sub->nodes.size());
        for (const auto& node : sub->nodes) {
            if (node->IsControl()) {
                return false;
            }
            points.push_back({node->x, node->y});
        }
    }
    if (shape.stroke_type == kStrokeNone) {
        return true;
    }
    CQB_Color colour;
    shape.GetStrokeColor(&colour);
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        if (!tarnix::core::stroke_thin_polyline(screen.cr, outlines[i], paths->subPaths[i]->closed,
                                                shape.stroke_width, colour.red, colour.green,
                                                colour.blue, shape.stroke_alpha)) {
            return false;
        }
    }
    return true;
}

void refresh_geometry(CQB_VemoObject& shape) {
    shape.RefreshGeometry(kTransformKeep | kTransformNoParentBounds);
}

}  // namespace

CQB_VemoToolUI_Shape::CQB_VemoToolUI_Shape(CQB_VemoControlMatUI* canvas)
    : CQB_VemoToolUI(canvas) {}

CQB_VemoToolUI_Shape::~CQB_VemoToolUI_Shape() = default;

CQB_VemoObjectShape* CQB_VemoToolUI_Shape::GetShapeInProgress() {
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    if (!document || document->tool_data.shapeInProgress == 0) {
        return nullptr;
    }
    const std::uint32_t id = document->tool_data.shapeInProgress;
    if (dragged_ && dragged_->id == id) {
        return dragged_.get();
    }
    CQB_VemoPage* p = document->current_page;
    auto* shape = p ? dynamic_cast<CQB_VemoObjectShape*>(
                          CQB_VemoObject::FindObjectById(p->GetRoot(), id))
                    : nullptr;
    if (!shape) {
        document->tool_data.shapeInProgress = 0;
    }
    return shape;
}

void CQB_VemoToolUI_Shape::DropReference() {
    if (CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument()) {
        document->tool_data.shapeInProgress = 0;
    }
}

bool CQB_VemoToolUI_Shape::OnButtonDown(int, int, std::uint32_t) {
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    if (!document) {
        return true;
    }
    double x = 0;
    double y = 0;
    canvas->GetCursorDocumentPoint(&x, &y);
    canvas->BeginDrag(x, y, kDragShape, nullptr);
    dragged_ = std::make_unique<CQB_VemoObjectShape>();
    document->tool_data.shapeInProgress = dragged_->id;
    SetUpShape(*dragged_);
    return true;
}

bool CQB_VemoToolUI_Shape::OnMouseMove(int, int, std::uint32_t) {
    return tarnix::ui::drag_move(*canvas, kDragShape,
                                 [this](int px, int py) { UpdateDrag(px, py); });
}

bool CQB_VemoToolUI_Shape::OnButtonUp(int, int, std::uint32_t) {
    return tarnix::ui::release_drag(*canvas, kDragShape, [this] { FinishShape(); });
}

bool CQB_VemoToolUI_Shape::OnEscapeKey() {
    return tarnix::ui::end_drag(*canvas, kDragShape, [this] { FinishShape(); });
}

void CQB_VemoToolUI_Shape::UpdateDrag(int px, int py) {
    CQB_VemoDragState& drag = canvas->drag;
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    CQB_VemoObjectShape* shape = dragged_.get();
    if (!shape) {
        return;
    }
    // The pointer still at the press is no drag yet: a click keeps the shape as the press made it.
    if (!drag.movedSincePress) {
        if (x == drag.startX && y == drag.startY) {
            return;
        }
        drag.movedSincePress = 1;
    }
    CQB_DrawContext& screen = canvas->screenBuffer;
    const RECT before = grown(client_rect(*canvas, *shape), kEraseMargin);
    if (screen.cr) {
        canvas->documentLayer.DrawSurfaceRect(before.left, before.top, before.left, before.top,
                                              before.right - before.left,
                                              before.bottom - before.top, screen);
    }
    Reshape(*shape, x, y);
    if (screen.cr) {
        cairo_save(screen.cr);
        canvas->ApplyViewTransform(screen);
        if (!stroke_long_outline(screen, *shape)) {
            shape->Draw(screen, kFeedbackDrawMode, nullptr, nullptr);
        }
        cairo_restore(screen.cr);
    }
    drag.currentX = x;
    drag.currentY = y;
    RECT after = client_rect(*canvas, *shape);
    if (PresentsRadius()) {
        const double r = std::hypot(x - drag.startX, y - drag.startY);
        double cx = 0, cy = 0, ex = 0, ey = 0;
        canvas->DocumentToClient(drag.startX, drag.startY, &cx, &cy);
        canvas->DocumentToClient(drag.startX + r, drag.startY, &ex, &ey);
        const int pixels = static_cast<int>(std::ceil(std::fabs(ex - cx)));
        after = RECT{static_cast<int>(cx) - pixels, static_cast<int>(cy) - pixels,
                     static_cast<int>(cx) + pixels, static_cast<int>(cy) + pixels};
    }
    const RECT both = united(before, grown(after, kPresentMargin));
    canvas->PresentRect(&both);
}

void CQB_VemoToolUI_Shape::Place(bool drop_small, bool keep, int style, bool fit) {
    CQB_VemoDragState& drag = canvas->drag;
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    std::unique_ptr<CQB_VemoObjectShape> shape;
    if (document && document->tool_data.shapeInProgress != 0 && dragged_ &&
        dragged_->id == document->tool_data.shapeInProgress) {
        shape = std::move(dragged_);
    }
    dragged_.reset();
    if (shape) {
        const bool small =
            std::fabs(drag.startX - drag.currentX) * kInternalUnitsPerInch < kSmallestDrag &&
            std::fabs(drag.startY - drag.currentY) * kInternalUnitsPerInch < kSmallestDrag;
        if (drop_small && small) {
            document->tool_data.shapeInProgress = 0;
            canvas->Redraw(0);
            return;
        }
        if (fit) {
            fit_first_outline(*shape);
        }
        const CQB_VemoAppearanceStyle& global = GetGlobalAppearanceStyle();
        if (style >= 1) {
            global.ApplyStrokeTo(*shape);
        }
        if (style >= 2) {
            global.ApplyFillTo(*shape);
        } else if (style == 1) {
            shape->SetFillType(0);
        }
        shape->SetKeepAspectRatio(GetAppSettings().keep_proportions_by_default);
        shape->SetRotationCenter(0, 0);
        const std::uint32_t id = shape->id;
        if (canvas->workspace->AddObjectToPage(shape.get(), 0, 0, 0)) {
            // The page owns it now.
            (void)shape.release();
            document->tool_data.shapeInProgress = keep ? id : 0;
        } else {
            document->tool_data.shapeInProgress = 0;
        }
    }
    canvas->Redraw(0);
    double x = 0;
    double y = 0;
    canvas->GetCursorDocumentPoint(&x, &y);
    const double factor = canvas->GetUnitFactor();
    canvas->workspace->ShowCursorPosition(x * factor, y * factor);
}

void CQB_VemoToolUI_Shape::ReshapePlaced(
    const std::function<void(CQB_VemoObjectShape&)>& change) {
    CQB_VemoObjectShape* shape = canvas->drag.active ? nullptr : GetShapeInProgress();
    if (!shape) {
        return;
    }
    // Each reshape is its own step, with the page as it was before and after it, so that the
    // history keeps matching the page.
    canvas->workspace->RecordUndoStep(CQB_WString(kAddShapeString),
                                      CQB_UndoAction_Vemo::kSnapshotMode,
                                      [&](CQB_UndoAction_Vemo&) {
                                          shape->ClearPaths();
                                          change(*shape);
                                          refresh_geometry(*shape);
                                          shape->MarkModified();
                                      });
    canvas->Redraw(0);
}

// The tools that keep their placed shape.

void tarnix::ui::KeptShapeTool::OnOptionsChanged() {
    ReshapePlaced([this](CQB_VemoObjectShape& shape) { RebuildFromOptions(shape); });
}

// Rectangle, ellipse and triangle.

void CQB_VemoToolUI_ShapeRect::SetUpShape(CQB_VemoObjectShape& shape) {
    shape.SetKeepAspectRatio(false);
    shape.path_list.AddRectangle(0, 0, kInternalUnitsPerInch, kInternalUnitsPerInch);
    shape.SetSize(kFirstSize, kFirstSize);
}

void CQB_VemoToolUI_ShapeRect::Reshape(CQB_VemoObjectShape& shape, double x, double y) {
    const CQB_VemoDragState& drag = canvas->drag;
    Corners box = normalised(drag.startX, drag.startY, x, y);
    if (canvas->IsShiftKeyDown() || GetAppSettings().draw_shape_constain) {
        constrain(box);
    }
    shape.SetSize(box.x2 - box.x1, box.y2 - box.y1);
    shape.SetPosition(box.x1, box.y1);
}

void CQB_VemoToolUI_ShapeRect::FinishShape() {
    // A click without a drag would leave a speck at the mat's origin that gets cut.
    Place(true, false, 2, false);
}

void CQB_VemoToolUI_ShapeCircle::SetUpShape(CQB_VemoObjectShape& shape) {
    shape.SetKeepAspectRatio(false);
    shape.path_list.AddEllipse(
        tarnix::geometry::Box{0, 0, kInternalUnitsPerInch, kInternalUnitsPerInch});
    shape.SetSize(kFirstSize, kFirstSize);
}

void CQB_VemoToolUI_ShapeTriangle::SetUpShape(CQB_VemoObjectShape& shape) {
    shape.SetKeepAspectRatio(false);
    CQB_VemoPathList& paths = shape.path_list;
    paths.FinishOpenSubPath(0);
    paths.MoveTo(kInternalUnitsPerInch / 2, 0, 0);
    paths.LineTo(kInternalUnitsPerInch, kInternalUnitsPerInch);
    paths.LineTo(0, kInternalUnitsPerInch);
    paths.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    shape.SetSize(kFirstSize, kFirstSize);
}

void CQB_VemoToolUI_ShapeTriangle::Reshape(CQB_VemoObjectShape& shape, double x, double y) {
    const CQB_VemoDragState& drag = canvas->drag;
    Corners box = normalised(drag.startX, drag.startY, x, y);
    if (canvas->IsShiftKeyDown()) {
        constrain(box);
    }
    shape.SetSize(box.x2 - box.x1, box.y2 - box.y1);
    shape.SetPosition(box.x1, box.y1);
}

// Polygon and star.

void CQB_VemoToolUI_ShapePolygon::BuildPolygon(CQB_VemoObjectShape& shape) {
    tarnix::ui::build_polygon(shape.path_list, corners);
}

void CQB_VemoToolUI_ShapePolygon::SetUpShape(CQB_VemoObjectShape& shape) {
    corners = GetAppSettings().shape_poly_corners;
    angle = 0;
    shape.SetKeepAspectRatio(false);
    BuildPolygon(shape);
    const CQB_VemoDragState& drag = canvas->drag;
    shape.SaveTransformState();
    shape.StretchBy(0.02, 0.02, kTransformKeep);
    shape.SetPosition(drag.startX - 0.005, drag.startY - 0.005);
    shape.SetRotationCenter(drag.startX, drag.startY);
}

void CQB_VemoToolUI_ShapePolygon::SpinTo(CQB_VemoObjectShape& shape, double x, double y) {
    const CQB_VemoDragState& drag = canvas->drag;
    const double r = std::hypot(x - drag.startX, y - drag.startY);
    shape.RestoreTransformState();
    const double a = std::atan2(y - drag.startY, x - drag.startX);
    const double turn = -a * 180 / std::numbers::pi;
    shape.SetRotationCenter(drag.startX, drag.startY);
    shape.Rotate(turn);
    shape.StretchBy(2 * r, 2 * r, kTransformKeep);
    shape.SetPosition(drag.startX - r, drag.startY - r);
    angle = turn;
}

void CQB_VemoToolUI_ShapePolygon::Reshape(CQB_VemoObjectShape& shape, double x, double y) {
    SpinTo(shape, x, y);
}

void CQB_VemoToolUI_ShapePolygon::FinishShape() {
    Place(true, true, 2, false);
}

void CQB_VemoToolUI_ShapePolygon::RebuildFromOptions(CQB_VemoObjectShape& shape) {
    corners = GetAppSettings().shape_poly_corners;
    BuildPolygon(shape);
}

void CQB_VemoToolUI_ShapeStar::BuildStar(CQB_VemoObjectShape& shape) {
    const CQB_AppSettings& settings = GetAppSettings();
    tarnix::ui::build_star(shape.path_list, settings.shape_star_pts, settings.shape_star_radius);
}

void CQB_VemoToolUI_ShapeStar::SetUpShape(CQB_VemoObjectShape& shape) {
    const CQB_AppSettings& settings = GetAppSettings();
    fraction = settings.shape_star_radius;
    points = settings.shape_star_pts;
    shape.SetAuxValue(kStarCode);
    CQB_VemoToolUI_ShapePolygon::SetUpShape(shape);
}

void CQB_VemoToolUI_ShapeStar::RebuildFromOptions(CQB_VemoObjectShape& shape) {
    BuildStar(shape);
}

// Rounded rectangle: rebuilt at every step so that its corners keep their radius.

void CQB_VemoToolUI_ShapeRectRounded::rebuild(CQB_VemoObjectShape& shape) const {
    const double r = kInternalUnitsPerInch * radius;
    shape.path_list.AddRoundedRectangle(box[0], box[1], box[2], box[3], r, r);
}

void CQB_VemoToolUI_ShapeRectRounded::SetUpShape(CQB_VemoObjectShape& shape) {
    radius = GetAppSettings().shape_rrect_radius;
    shape.SetKeepAspectRatio(false);
    // A box of 0.01 inch, which the first size leaves as it is.
    box[0] = box[1] = 0;
    box[2] = box[3] = kFirstSize * kInternalUnitsPerInch;
    rebuild(shape);
    shape.SetSize(kFirstSize, kFirstSize);
}

void CQB_VemoToolUI_ShapeRectRounded::Reshape(CQB_VemoObjectShape& shape, double x, double y) {
    const CQB_VemoDragState& drag = canvas->drag;
    Corners corners = normalised(drag.startX, drag.startY, x, y);
    if (canvas->IsShiftKeyDown() || GetAppSettings().draw_shape_constain) {
        constrain(corners);
    }
    box[0] = corners.x1 * kInternalUnitsPerInch;
    box[1] = corners.y1 * kInternalUnitsPerInch;
    box[2] = corners.x2 * kInternalUnitsPerInch;
    box[3] = corners.y2 * kInternalUnitsPerInch;
    shape.ClearPaths();
    rebuild(shape);
    refresh_geometry(shape);
}

void CQB_VemoToolUI_ShapeRectRounded::FinishShape() {
    Place(true, true, 2, false);
}

void CQB_VemoToolUI_ShapeRectRounded::RebuildFromOptions(CQB_VemoObjectShape& shape) {
    radius = GetAppSettings().shape_rrect_radius;
    rebuild(shape);
}

// Arrow.

void CQB_VemoToolUI_ShapeArrow::BuildArrow(CQB_VemoObjectShape& shape, double x1, double y1,
                                           double x2, double y2) {
    tarnix::ui::build_arrow(shape.path_list, x1, y1, x2, y2,
                            tarnix::ui::arrow_params(GetAppSettings()));
    box[0] = x1;
    box[1] = y1;
    box[2] = x2;
    box[3] = y2;
}

void CQB_VemoToolUI_ShapeArrow::SetUpShape(CQB_VemoObjectShape& shape) {
    const CQB_VemoDragState& drag = canvas->drag;
    shape.SetAuxValue(kArrowCode);
    shape.SetKeepAspectRatio(false);
    BuildArrow(shape, drag.startX, drag.startY, drag.startX + 1, drag.startY + 1);
    shape.SaveTransformState();
}

void CQB_VemoToolUI_ShapeArrow::Reshape(CQB_VemoObjectShape& shape, double x, double y) {
    const CQB_VemoDragState& drag = canvas->drag;
    double x2 = x;
    double y2 = y;
    if (canvas->IsShiftKeyDown()) {
        if (x - drag.startX > y - drag.startY) {
            y2 = drag.startY + (x - drag.startX);
        } else {
            x2 = drag.startX + (y - drag.startY);
        }
    }
    shape.ClearPaths();
    BuildArrow(shape, drag.startX, drag.startY, x2, y2);
    refresh_geometry(shape);
}

void CQB_VemoToolUI_ShapeArrow::FinishShape() {
    Place(false, true, 0, false);
}

void CQB_VemoToolUI_ShapeArrow::RebuildFromOptions(CQB_VemoObjectShape& shape) {
    BuildArrow(shape, box[0], box[1], box[2], box[3]);
}

// Spiral.

int CQB_VemoToolUI_ShapeSpiral::BuildSpiral(CQB_VemoObjectShape& shape) {
    const CQB_VemoDragState& drag = canvas->drag;
    shape.SetKeepAspectRatio(false);
    // The last build's nodes are filled again rather than freed and made anew.
    tarnix::geometry::NodeVector nodes;
    if (!shape.path_list.subPaths.empty()) {
        nodes = std::move(shape.path_list.subPaths.front()->nodes);
    }
    shape.ClearPaths();
    // Built in page coordinates: a turn left from the last build is dropped first.
    shape.SetTransform(CQB_Matrix3x3{}, kTransformKeep | 1);
    const double cx = drag.startX * kInternalUnitsPerInch;
    const double cy = drag.startY * kInternalUnitsPerInch;
    const double radius = kInternalUnitsPerInch *
                          std::hypot(drag.currentX - drag.startX, drag.currentY - drag.startY);
    const double theta =
        std::numbers::pi / 2 - std::atan2(drag.currentY - drag.startY, drag.currentX - drag.startX);
    return tarnix::ui::build_spiral(shape.path_list, cx, cy, radius, theta,
                                    tarnix::ui::spiral_params(GetAppSettings()), &nodes)
        .steps;
}

void CQB_VemoToolUI_ShapeSpiral::SetUpShape(CQB_VemoObjectShape& shape) {
    shape.SetAuxValue(kSpiralCode);
    BuildSpiral(shape);
    shape.SaveTransformState();
}

void CQB_VemoToolUI_ShapeSpiral::Reshape(CQB_VemoObjectShape& shape, double x, double y) {
    canvas->drag.currentX = x;
    canvas->drag.currentY = y;
    BuildSpiral(shape);
}

void CQB_VemoToolUI_ShapeSpiral::FinishShape() {
    Place(true, true, 1, true);
}

void CQB_VemoToolUI_ShapeSpiral::RebuildFromOptions(CQB_VemoObjectShape& shape) {
    BuildSpiral(shape);
    fit_first_outline(shape);
}

namespace tarnix::ui {

bool set_shape_option(CQB_VemoControlMatUI& canvas, std::string_view name, double value) {
    CQB_AppSettings& settings = GetAppSettings();
    auto& spiral = settings.spiral_tool_values;
    if (name == "corners" && value >= 3 && value <= 100) {
        settings.shape_poly_corners = static_cast<std::int32_t>(value);
    } else if (name == "star-points" && value >= 3 && value <= 100) {
        settings.shape_star_pts = static_cast<std::int32_t>(value);
    } else if (name == "star-inner" && value > 0 && value <= 1) {
        settings.shape_star_radius = value;
    } else if (name == "corner-radius" && value >= 0 && value <= 100) {
        settings.shape_rrect_radius = value;
    } else if (name == "turns" && value >= 1 && value <= 50) {
        spiral.values[0] = value;
    } else if (name == "divergence" && value >= 0.1 && value <= 100) {
        spiral.values[1] = value;
    } else if (name == "inner-radius" && value >= 0 && value <= 100) {
        spiral.values[2] = value;
    } else if (name == "clockwise" && (value == 0 || value == 1)) {
        spiral.flag = value == 1;
    } else {
        return false;
    }
    if (canvas.activeTool) {
        canvas.activeTool->OnOptionsChanged();
    }
    return true;
}

}  // namespace tarnix::ui
