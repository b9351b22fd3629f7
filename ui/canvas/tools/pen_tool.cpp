// The pen: press cases, the handle drag, the release that commits a node, hover states, ending a
// path, nudges and the node tool lent under Ctrl.
#include "ui/canvas/tools/pen_tool.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/appearance_style.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "document/text/text_object.h"
#include "document/undo/draw_undo_items.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_manager.h"
#include "geometry/path/path_hit.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "ui/canvas/control_mat.h"
#include "ui/host/canvas_host.h"

namespace {

// Undo labels: "Delete shape", "Draw path", "Add node".
constexpr unsigned kDeleteShapeString = 599;
constexpr unsigned kDrawPathString = 760;
constexpr unsigned kAddNodeString = 762;

// Cursor kinds of the pen.
constexpr int kCursorPen = 6;
constexpr int kCursorInsert = 7;
constexpr int kCursorDelete = 8;
constexpr int kCursorContinue = 9;
constexpr int kCursorOnNode = 10;
constexpr int kCursorNothing = 11;

// A press that moves less than this (inches) in both directions is a click.
constexpr double kClickSlop = 0.02;
// Object search tolerance around the pointer, and the hover's node marker reach (1/96 inch).
constexpr double kObjectTolerance = 4.0;
// Node search flags: no controls, no pending end node; skip inner outlines of shapes.
constexpr int kDrawnNodeFlags = CQB_VemoPathList::kSearchNoControls |
                                CQB_VemoPathList::kSearchNoLastNode;
constexpr int kShapeNodeFlags = kDrawnNodeFlags | CQB_VemoPathList::kSearchSkipInner;

// Preview of the path being drawn, and the hovered object's highlight.
constexpr std::uint32_t kPreviewDrawMode = DRAW_STROKE | DRAW_NODE_MARKS | DRAW_SMALL_MARKS;
constexpr std::uint32_t kHoverDrawMode = DRAW_NODE_MARKS | DRAW_SMALL_MARKS;

constexpr std::uint32_t kCtrlFlag = CQB_VemoControlMatUI::kControlFlag;

// The shape kinds whose inner outlines the searches skip; 3 is the shape variant kind without a
// name of its own.
bool is_shape_kind(const CQB_VemoObject* object) {
    constexpr std::uint32_t kKindShapeVariant = 3;
    return object->kind == kKindShape || object->kind == kKindShapeVariant;
}

// The first node of its sub-path: no previous node, or only a leading control before it.
bool is_first_node(const CQB_VemoPathNode* node) {
    return !node->prev || (node->prev->IsControl() && !node->prev->prev);
}

bool is_end_node(const CQB_VemoPathNode* node) {
    return !node->prev || !node->next;
}

// The on-curve node nearest to (x, y) inches within the search square among the unlocked
// object and its members, with the member whose path list holds it.
CQB_VemoPathNode* nearest_node(CQB_VemoObject* object, double x, double y,
                               CQB_VemoObject** owner) {
    CQB_VemoPathNode* best = nullptr;
    double best_distance = 0;
    std::function<void(CQB_VemoObject*)> visit = [&](CQB_VemoObject* o) {
        if (o->locked) {
            return;
        }
        double distance = 0;
        CQB_VemoPathNode* node =
            o->FindNodeNear(x, y, CQB_VemoPathList::kSearchNoControls, &distance);
        if (node && node->owner && node->owner->owningList == &o->path_list &&
            (!best || distance < best_distance)) {
            best = node;
            best_distance = distance;
            *owner = o;
        }
        for (const auto& child : o->children) {
            visit(child.get());
        }
    };
    visit(object);
    return best;
}

CQB_VemoObject* find_by_id(CQB_VemoObject* object, std::uint32_t id) {
    if (!object) {
        return nullptr;
    }
    if (object->GetId() == id && object->parent) {
        return object;
    }
    for (const auto& child : object->children) {
        if (CQB_VemoObject* found = find_by_id(child.get(), id)) {
            return found;
        }
    }
    return nullptr;
}

// The pen works on a text laid along a path through the path, not the text.
CQB_VemoObject* skip_path_text(CQB_VemoObject* object) {
    if (!object || object->children.size() != 2) {
        return object;
    }
    for (int i = 0; i < 2; ++i) {
        const CQB_VemoObjectGroupText* text = AsText(object->children[i].get());
        if (text && text->layoutKind == CQB_VemoObjectGroupText::kOnPath) {
            return object->children[1 - i].get();
        }
    }
    return object;
}

struct Rgb {
    double r, g, b;
};
constexpr Rgb kHoverMarker{0, 0, 1};
constexpr Rgb kPenMarker{1, 1, 1};

// A node's marker on the screen buffer: a square of half side `half` pixels, outlined black.
void draw_marker(CQB_VemoControlMatUI& canvas, const CQB_VemoPathNode& node, double half,
                 Rgb fill) {
    cairo_t* cr = canvas.screenBuffer.cr;
    double cx = 0;
    double cy = 0;
    canvas.DocumentToClient(node.x / kInternalUnitsPerInch, node.y / kInternalUnitsPerInch, &cx,
                            &cy);
    cairo_save(cr);
    cairo_rectangle(cr, std::floor(cx) - half + 0.5, std::floor(cy) - half + 0.5, 2 * half,
                    2 * half);
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

bool any_snap_on() {
    const CQB_AppSettings& s = GetAppSettings();
    return s.snap_obj || s.snap_grid || s.snap_guide;
}

}  // namespace

namespace tarnix::ui {

double pen_ray_angle(double degrees) {
    const double nudged = degrees > 0 ? degrees + 22.5 : degrees - 22.5;
    return std::trunc(nudged / 45) * 45;
}

}  // namespace tarnix::ui

CQB_VemoToolUI_Draw::~CQB_VemoToolUI_Draw() = default;

CQB_VemoDocument* CQB_VemoToolUI_Draw::document() const {
    return canvas->workspace->GetCurrentDocument();
}

CQB_VemoObject* CQB_VemoToolUI_Draw::PenPath() const {
    CQB_VemoDocument* d = document();
    return d ? d->tool_data.drawing_object : nullptr;
}

void CQB_VemoToolUI_Draw::pointer_inches(double* x, double* y, int extra_x, int extra_y) const {
    int px = 0;
    int py = 0;
    canvas->GetCursorPoint(&px, &py);
    canvas->ClientToDocument(px + canvas->cursorOffset.x + extra_x,
                             py + canvas->cursorOffset.y + extra_y, x, y);
}

bool CQB_VemoToolUI_Draw::constrained() const {
    return canvas->IsShiftKeyDown() || GetAppSettings().draw_bez_constrain;
}

bool CQB_VemoToolUI_Draw::snap_target(double x, double y, CQB_VemoSnapResult* snapped) const {
    *snapped = CQB_VemoSnapResult{};
    CQB_VemoPage* p = page();
    if (!p || !any_snap_on()) {
        return false;
    }
    const double at[2] = {x * kInternalUnitsPerInch, y * kInternalUnitsPerInch};
    return p->snap_index.FindSnapForPoint(at, snapped) > 0;
}

void CQB_VemoToolUI_Draw::prepare_point(double* x, double* y, CQB_VemoSnapResult* snapped) const {
    CQB_VemoObject* path = PenPath();
    CQB_VemoSubPath* drawing = path ? path->path_list.openSubPath : nullptr;
    const CQB_VemoPathNode* active = drawing ? drawing->penNode : nullptr;
    CQB_VemoSnapResult snap;
    if (snap_target(*x, *y, &snap)) {
        const CQB_VemoSnapEdge* vertical = snap.x1 ? snap.x1 : snap.x_center ? snap.x_center
                                                                            : snap.x2;
        const CQB_VemoSnapEdge* horizontal = snap.y1 ? snap.y1 : snap.y_center ? snap.y_center
                                                                              : snap.y2;
        if (vertical) {
            *x = vertical->pos / kInternalUnitsPerInch;
        }
        if (horizontal) {
            *y = horizontal->pos / kInternalUnitsPerInch;
        }
    }
    if (snapped) {
        *snapped = snap;
    }
    if (!active || !constrained()) {
        return;
    }
    const double ax = active->x / kInternalUnitsPerInch;
    const double ay = active->y / kInternalUnitsPerInch;
    const double distance = std::hypot(*x - ax, *y - ay);
    const double angle =
        tarnix::ui::pen_ray_angle(std::atan2(*y - ay, *x - ax) * 180 / std::numbers::pi) *
        std::numbers::pi / 180;
    *x = ax + distance * std::cos(angle);
    *y = ay + distance * std::sin(angle);
}

void CQB_VemoToolUI_Draw::move_pending_end(CQB_VemoSubPath* drawing, double x, double y) {
    if (!drawing || drawing->nodes.size() <= 2) {
        return;
    }
    CQB_VemoPathNode* end = drawing->LastNode();
    if (end == drawing->penNode) {
        return;
    }
    end->PlaceAt(x, y);
    if (end->prev && end->prev->IsControl()) {
        end->prev->PlaceAt(x, y);
    }
}

void CQB_VemoToolUI_Draw::commit(std::unique_ptr<CQB_UndoAction_Vemo> action) {
    tarnix::ui::add_edit_step(*canvas->workspace, std::move(action));
}

void CQB_VemoToolUI_Draw::draw_path_step(CQB_VemoObject* path,
                                         const std::function<bool()>& change) {
    canvas->workspace->RecordUndoStep(
        CQB_WString(kDrawPathString), 0, [&](CQB_UndoAction_Vemo& action) {
            action.AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierPath>(path));
            if (change()) {
                path->path_list.RefreshBoundsAndNotify();
                path->MarkModified();
                ++g_change_counter;
            }
        });
}

bool CQB_VemoToolUI_Draw::OnButtonDown(int, int, std::uint32_t) {
    handleOffsetX = 0;
    handleOffsetY = 0;
    g_change_counter = 0;
    canvas->penHoverObject = nullptr;
    CQB_VemoPage* p = page();
    if (!p) {
        return false;
    }
    double x = 0;
    double y = 0;
    pointer_inches(&x, &y);
    closingOnFirstNode = false;
    overActiveNode = false;
    continuingPath = false;
    CQB_VemoObject* path = PenPath();
    bool made = false;
    if (path) {
        prepare_point(&x, &y);
        if (press_on_drawn_path(path, x, y)) {
            return true;
        }
    } else {
        penSegmentCount = 0;
        bool taken_up = false;
        if (press_without_path(x, y, &taken_up)) {
            return true;
        }
        p->selection.Clear();
        path = PenPath();
        if (!path) {
            if (any_snap_on()) {
                prepare_point(&x, &y);
            }
            path = start_new_path(x, y);
            if (!path) {
                return false;
            }
            made = true;
        }
        p->selection.Add(path, false, false);
        canvas->workspace->OnSelectionChanged(&p->selection, 0);
    }
    CQB_VemoSubPath* drawing = path->path_list.openSubPath;
    if (!drawing) {
        return false;
    }
    // The node goes where the press is, even when no hover put the pending end there.
    if (closingOnFirstNode) {
        double px = 0;
        double py = 0;
        pointer_inches(&px, &py);
        const CQB_VemoPathNode* first = drawing->FirstNode();
        const double zoom = canvas->zoom;
        handleOffsetX = static_cast<int>(
            static_cast<int>((first->x / kInternalUnitsPerInch - px) * kInternalUnitsPerInch) *
            zoom);
        handleOffsetY = static_cast<int>(
            static_cast<int>((first->y / kInternalUnitsPerInch - py) * kInternalUnitsPerInch) *
            zoom);
        move_pending_end(drawing, first->x, first->y);
    } else if (!made) {
        move_pending_end(drawing, x * kInternalUnitsPerInch, y * kInternalUnitsPerInch);
    }
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::begin_edit_step(*canvas->workspace, CQB_WString(kDrawPathString));
    if (action) {
        if (made) {
            action->AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(path));
        }
        auto item = std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierPath>(path);
        // A record's last segment is taken for the pending one and dropped when read; a path
        // just taken up has none yet, so its end node would be lost on undo.
        if (continuingPath && item->before) {
            if (const CQB_VemoPathNode* end = item->before->LastNode()) {
                const double ex = end->x0;
                const double ey = end->y0;
                item->before->CurveTo(ex, ey, ex, ey, ex, ey);
            }
        }
        action->AppendItem(std::move(item));
    }
    undoAction = std::move(action);
    // The drag starts at the pointer itself; the node keeps its snapped or constrained place.
    double sx = 0;
    double sy = 0;
    pointer_inches(&sx, &sy);
    canvas->BeginDrag(sx, sy, kDragPen, nullptr);
    canvas->drag.movedSincePress = 0;
    canvas->drag.active = 1;
    return true;
}

bool CQB_VemoToolUI_Draw::press_on_drawn_path(CQB_VemoObject* path, double x, double y) {
    if (path->locked) {
        return false;
    }
    CQB_VemoSubPath* drawing = path->path_list.openSubPath;
    double distance = 0;
    CQB_VemoPathNode* node =
        path->FindNodeNear(x, y, is_shape_kind(path) ? kShapeNodeFlags : kDrawnNodeFlags,
                           &distance);
    if (node && distance < kNodePickTolerance) {
        if (is_first_node(node) && node->owner == drawing) {
            closingOnFirstNode = true;
            return false;
        }
        if (drawing && node == drawing->penNode) {
            canvas->SetCursorKind(kCursorOnNode, false);
            draw_path_step(path, [&] { return drawing->ConvertNode(node, 0); });
            return true;
        }
        canvas->SetCursorKind(kCursorDelete, false);
        if (CQB_VemoSubPath* owner = node->owner) {
            draw_path_step(path, [&] { return owner->DeleteNode(node); });
        }
        return true;
    }
    CQB_VemoPathHit hit;
    const int options =
        CQB_VemoSubPath::kHitIgnoreLastSegment | (is_shape_kind(path) ? 1 : 0);
    if (path->path_list.HitTestSegments(x * kInternalUnitsPerInch, y * kInternalUnitsPerInch,
                                        canvas->zoom, &hit, kNodePickTolerance, options)) {
        canvas->SetCursorKind(kCursorInsert, false);
        draw_path_step(path, [&] {
            return path->InsertNodeOnSegment(x, y, hit.startNode, hit.endNode);
        });
        return true;
    }
    canvas->SetCursorKind(kCursorPen, false);
    return false;
}

bool CQB_VemoToolUI_Draw::press_without_path(double x, double y, bool* taken_up) {
    CQB_VemoPage* p = page();
    CQB_VemoDocument* d = document();
    CQB_VemoObject* found = skip_path_text(
        p->GetRoot()->FindTopmostAt(x, y, nullptr, kObjectTolerance, kObjectTolerance, 0));
    if (!found) {
        return false;
    }
    const bool alt = canvas->IsAltDown();
    CQB_VemoObject* owner = nullptr;
    CQB_VemoPathNode* node =
        found->locked ? nullptr : nearest_node(found, x, y, &owner);
    CQB_VemoSubPath* sub_path = node ? node->owner : nullptr;
    if (node && owner && !sub_path->closed && is_end_node(node) && !owner->locked) {
        // Taking up an open path: drawing goes on from this end.
        if (owner->path_list.ContinueFromNode(node, false)) {
            d->tool_data.drawing_object = owner;
            d->tool_data.continue_drawing = 1;
            d->tool_data.drawing_object_removed = 0;
            continuingPath = true;
            penSegmentCount = 1;
            *taken_up = true;
            return false;
        }
    }
    if (!alt) {
        return false;
    }
    if (node && owner) {
        CQB_VemoNodeSelection& nodes = p->selection.nodes;
        nodes.ClearNodeFlags();
        nodes.AddNode(owner, node, sub_path, 0);
        canvas->DeleteSelectedNodes();
        return true;
    }
    CQB_VemoObject* target = owner ? owner : found;
    CQB_VemoPathHit hit;
    if (!target->path_list.HitTestSegments(x * kInternalUnitsPerInch, y * kInternalUnitsPerInch,
                                           canvas->zoom, &hit, kNodePickTolerance,
                                           is_shape_kind(target) ? 1 : 0)) {
        return false;
    }
    // The hit was taken on the page; the node goes in once the transform is in the nodes, so
    // it lands where the pointer is.
    g_change_counter = 0;
    canvas->workspace->RecordUndoStep(
        CQB_WString(kAddNodeString), CQB_UndoAction_Vemo::kSnapshotMode,
        [&](CQB_UndoAction_Vemo&) {
            target->ApplyIdentity(2);
            CQB_VemoPathHit baked;
            if (target->path_list.HitTestSegments(
                    x * kInternalUnitsPerInch, y * kInternalUnitsPerInch, canvas->zoom, &baked,
                    kNodePickTolerance, is_shape_kind(target) ? 1 : 0) &&
                target->InsertNodeOnSegment(x, y, baked.startNode, baked.endNode)) {
                target->path_list.RefreshBoundsAndNotify();
                target->MarkModified();
            }
            ++g_change_counter;
        });
    repaint_all();
    return true;
}

CQB_VemoObject* CQB_VemoToolUI_Draw::start_new_path(double x, double y) {
    CQB_VemoPage* p = page();
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->fill_type = kFillNone;
    shape->name = CQB_WString(L"<path>");
    CQB_VemoObject* path = shape.get();
    if (!p->AddObject(path, 0, nullptr)) {
        return nullptr;
    }
    shape.release();
    path->path_list.begin_pen_drawing(x * kInternalUnitsPerInch, y * kInternalUnitsPerInch);
    path->path_list.RefreshBoundsAndNotify();
    canvas->workspace->RefreshLayersPanel(false);
    CQB_VemoDocument* d = document();
    d->tool_data.drawing_object = path;
    d->tool_data.continue_drawing = 0;
    d->tool_data.drawing_object_removed = 0;
    return path;
}

void CQB_VemoToolUI_Draw::DragHandles(int, int) {
    CQB_VemoObject* path = PenPath();
    CQB_VemoSubPath* drawing = path ? path->path_list.openSubPath : nullptr;
    if (!drawing) {
        return;
    }
    CQB_VemoDragState& drag = canvas->drag;
    double x = 0;
    double y = 0;
    pointer_inches(&x, &y, handleOffsetX, handleOffsetY);
    const double ux = x * kInternalUnitsPerInch;
    const double uy = y * kInternalUnitsPerInch;
    if (!drag.movedSincePress) {
        if (!(std::fabs(x - drag.currentX) > kClickSlop || std::fabs(y - drag.currentY) > kClickSlop)) {
            return;
        }
        drag.movedSincePress = 1;
        drawing->AppendDrawPoint(ux, uy, false);
    }
    if (drawing->nodes.size() > 2) {
        CQB_VemoPathNode* end = drawing->LastNode();
        CQB_VemoPathNode* second = end->prev;
        CQB_VemoPathNode* first = second ? second->prev : nullptr;
        end->PlaceAt(ux, uy);
        if (second && second->IsControl()) {
            second->PlaceAt(ux, uy);
        }
        if (first && first->IsControl()) {
            drawing->MoveControlNode(first, ux, uy);
            first->PlaceAt(first->x, first->y);
            if (CQB_VemoPathNode* anchor = first->prev; anchor && anchor->prev &&
                                                        anchor->prev->IsControl()) {
                anchor->prev->PlaceAt(anchor->prev->x, anchor->prev->y);
            }
        }
    }
    drag.currentX = x;
    drag.currentY = y;
    draw_preview(path, nullptr);
}

bool CQB_VemoToolUI_Draw::OnButtonUp(int, int, std::uint32_t) {
    if (canvas->captureMode != kDragPen) {
        return false;
    }
    CQB_VemoObject* path = PenPath();
    CQB_VemoSubPath* drawing = path ? path->path_list.openSubPath : nullptr;
    if (drawing) {
        const bool moved = canvas->drag.movedSincePress != 0;
        if (!moved) {
            const CQB_VemoPathNode* last = drawing->LastNode();
            drawing->AppendDrawPoint(last->x, last->y, false);
        }
        if (penSegmentCount == 0) {
            drawing->RemoveFirstCurveSegment();
        }
        const bool closed = path->path_list.EndPenStep(moved, closingOnFirstNode);
        path->MarkModified();
        if (closed) {
            canvas->SetCursorKind(kCursorNothing, false);
            ClearPenState();
            commit(std::move(undoAction));
        } else {
            commit(std::move(undoAction));
            ++penSegmentCount;
            draw_preview(path, nullptr);
        }
        overActiveNode = false;
    }
    undoAction.reset();
    canvas->EndDrag(false);
    return false;
}

bool CQB_VemoToolUI_Draw::OnMouseMove(int, int, std::uint32_t) {
    if (!page()) {
        return false;
    }
    int px = 0;
    int py = 0;
    canvas->GetCursorPoint(&px, &py);
    if (canvas->captureMode == kDragPen) {
        DragHandles(px, py);
        return false;
    }
    double x = 0;
    double y = 0;
    pointer_inches(&x, &y);
    hover(x, y);
    return false;
}

void CQB_VemoToolUI_Draw::hover(double x, double y) {
    overActiveNode = false;
    CQB_VemoObject* path = PenPath();
    if (!path) {
        hover_without_path(x, y);
        return;
    }
    CQB_VemoSnapResult snap;
    prepare_point(&x, &y, &snap);
    CQB_VemoSubPath* drawing = path->path_list.openSubPath;
    const CQB_VemoPathNode* active = drawing ? drawing->penNode : nullptr;
    auto collapse = [&] {
        if (active) {
            move_pending_end(drawing, active->x, active->y);
        }
    };
    double distance = 0;
    CQB_VemoPathNode* node =
        path->locked ? nullptr
                     : path->FindNodeNear(x, y,
                                          is_shape_kind(path) ? kShapeNodeFlags : kDrawnNodeFlags,
                                          &distance);
    if (node && distance < kNodePickTolerance) {
        if (is_first_node(node) && node->owner == drawing) {
            canvas->SetCursorKind(kCursorOnNode, false);
            closingOnFirstNode = true;
            move_pending_end(drawing, x * kInternalUnitsPerInch, y * kInternalUnitsPerInch);
        } else {
            overActiveNode = node == active;
            canvas->SetCursorKind(overActiveNode ? kCursorOnNode : kCursorDelete, false);
            collapse();
        }
    } else {
        closingOnFirstNode = false;
        CQB_VemoPathHit hit;
        const int options =
            CQB_VemoSubPath::kHitIgnoreLastSegment | (is_shape_kind(path) ? 1 : 0);
        if (!path->locked &&
            path->path_list.HitTestSegments(x * kInternalUnitsPerInch, y * kInternalUnitsPerInch,
                                            canvas->zoom, &hit, kNodePickTolerance, options)) {
            canvas->SetCursorKind(kCursorInsert, false);
            collapse();
        } else {
            canvas->SetCursorKind(kCursorPen, false);
            move_pending_end(drawing, x * kInternalUnitsPerInch, y * kInternalUnitsPerInch);
        }
    }
    CQB_VemoPathNode* marked = path->FindNodeAt(x, y, CQB_VemoPathList::kSearchNoLastNode);
    draw_preview(path, marked, &snap, x, y);
    canvas->penHoverNode = marked;
}

void CQB_VemoToolUI_Draw::hover_without_path(double x, double y) {
    CQB_VemoPage* p = page();
    CQB_VemoObject* found = skip_path_text(
        p->GetRoot()->FindTopmostAt(x, y, nullptr, kObjectTolerance, kObjectTolerance, 0));
    const bool alt = canvas->IsAltDown();
    CQB_VemoPathNode* node = nullptr;
    bool segment = false;
    CQB_VemoSnapResult snap;
    const bool snapping = snap_target(x, y, &snap);
    if (found) {
        node = found->FindNodeAt(x, y, CQB_VemoPathList::kSearchNoControls);
        if (node) {
            canvas->SetCursorKind(is_end_node(node) && !(node->owner && node->owner->closed)
                                      ? kCursorContinue
                                  : alt ? kCursorDelete
                                        : kCursorOnNode,
                                  false);
        } else {
            CQB_VemoPathHit hit;
            segment = found->path_list.HitTestSegments(
                x * kInternalUnitsPerInch, y * kInternalUnitsPerInch, canvas->zoom, &hit,
                kNodePickTolerance, is_shape_kind(found) ? 1 : 0);
            canvas->SetCursorKind(!segment ? kCursorNothing
                                  : alt    ? kCursorInsert
                                           : kCursorOnNode,
                                  false);
        }
    }
    if (found && (node || segment)) {
        canvas->penHoverObject = found;
        canvas->penHoverNode = node;
        CQB_DrawContext& screen = canvas->screenBuffer;
        canvas->documentLayer.DrawOnto(nullptr, screen, nullptr);
        if (screen.cr) {
            CQB_Color highlight;
            highlight.blue = 1;
            cairo_save(screen.cr);
            canvas->ApplyViewTransform(screen);
            found->Draw(screen, kHoverDrawMode | DRAW_STROKE | DRAW_GIVEN_STROKE | DRAW_HAIRLINE,
                        &highlight, &found->layer_color);
            cairo_restore(screen.cr);
            draw_snap_lines(screen, snapping ? &snap : nullptr, x, y);
            if (node) {
                draw_marker(*canvas, *node, 5, kHoverMarker);
            }
        }
        canvas->PresentScreen();
        return;
    }
    if (!found || canvas->penHoverObject) {
        canvas->SetCursorKind(kCursorPen, false);
    }
    if (canvas->penHoverObject || snapLinesShown || snapping) {
        canvas->documentLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
        canvas->DrawSelectionFrame(canvas->screenBuffer);
        draw_snap_lines(canvas->screenBuffer, snapping ? &snap : nullptr, x, y);
        canvas->PresentScreen();
    }
    canvas->penHoverObject = nullptr;
    canvas->penHoverNode = nullptr;
}

void CQB_VemoToolUI_Draw::draw_snap_lines(CQB_DrawContext& ctx, const CQB_VemoSnapResult* snapped,
                                          double x, double y) {
    snapLinesShown = false;
    CQB_VemoPage* p = page();
    if (!snapped || !p || !ctx.cr) {
        return;
    }
    // Copies: the index's own edges are shared. Grid and guide lines have no extent of their own
    // and cross the visible area; object edges are stretched to reach the point.
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    canvas->ClientToDocument(0, 0, &left, &top);
    canvas->ClientToDocument(canvas->clientWidth, canvas->clientHeight, &right, &bottom);
    auto reaching = [](const CQB_VemoSnapEdge* edge, double along, double low, double high,
                       CQB_VemoSnapEdge* copy) {
        if (!edge) {
            return static_cast<CQB_VemoSnapEdge*>(nullptr);
        }
        auto units = [](double inches) {
            return static_cast<std::int32_t>(
                std::clamp(inches * kInternalUnitsPerInch, -2.0e9, 2.0e9));
        };
        *copy = *edge;
        if (!copy->object) {
            copy->from = units(low);
            copy->to = units(high);
        }
        copy->from = std::min(copy->from, units(along));
        copy->to = std::max(copy->to, units(along));
        return copy;
    };
    CQB_VemoSnapEdge edges[6];
    CQB_VemoSnapResult shown;
    shown.x1 = reaching(snapped->x1, y, top, bottom, &edges[0]);
    shown.x_center = reaching(snapped->x_center, y, top, bottom, &edges[1]);
    shown.x2 = reaching(snapped->x2, y, top, bottom, &edges[2]);
    shown.y1 = reaching(snapped->y1, x, left, right, &edges[3]);
    shown.y_center = reaching(snapped->y_center, x, left, right, &edges[4]);
    shown.y2 = reaching(snapped->y2, x, left, right, &edges[5]);
    cairo_save(ctx.cr);
    canvas->ApplyViewTransform(ctx);
    snapLinesShown = p->snap_index.DrawSnapLines(p->selection, shown, ctx, nullptr) > 0;
    cairo_restore(ctx.cr);
}

void CQB_VemoToolUI_Draw::draw_preview(CQB_VemoObject* path, CQB_VemoPathNode* marked,
                                       const CQB_VemoSnapResult* snapped, double x, double y) {
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (!screen.cr) {
        return;
    }
    canvas->documentLayer.DrawOnto(nullptr, screen, nullptr);
    cairo_save(screen.cr);
    canvas->ApplyViewTransform(screen);
    path->Draw(screen, kPreviewDrawMode, &path->layer_color, &path->layer_color);
    cairo_restore(screen.cr);
    draw_snap_lines(screen, snapped, x, y);
    if (marked) {
        draw_marker(*canvas, *marked, 2, kPenMarker);
    }
    canvas->DrawRulerMarkers(false);
    canvas->PresentRect(nullptr);
}

void CQB_VemoToolUI_Draw::repaint_all() {
    canvas->RenderDocument(canvas->documentLayer, 255);
    canvas->documentLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
    canvas->DrawSelectionFrame(canvas->screenBuffer);
    canvas->DrawRulerMarkers(false);
    canvas->PresentScreen();
}

bool CQB_VemoToolUI_Draw::OnModifierKeys(std::uint32_t flags) {
    if ((flags & kCtrlFlag) && canvas->toolStack.size() <= 1) {
        canvas->BeginTemporaryNode();
        return true;
    }
    return false;
}

bool CQB_VemoToolUI_Draw::OnEnterKey() {
    FinishPath(canvas->IsShiftKeyDown() || GetAppSettings().draw_bez_constrain);
    return true;
}

bool CQB_VemoToolUI_Draw::OnEscapeKey() {
    FinishPath(false);
    return true;
}

bool CQB_VemoToolUI_Draw::OnDeleteKey() {
    FinishPath(false);
    return true;
}

bool CQB_VemoToolUI_Draw::OnLeftKey() {
    NudgeActiveNode(canvas->IsShiftKeyDown() ? -10 : -1, 0);
    return true;
}

bool CQB_VemoToolUI_Draw::OnRightKey() {
    NudgeActiveNode(canvas->IsShiftKeyDown() ? 10 : 1, 0);
    return true;
}

bool CQB_VemoToolUI_Draw::OnUpKey() {
    NudgeActiveNode(0, canvas->IsShiftKeyDown() ? -10 : -1);
    return true;
}

bool CQB_VemoToolUI_Draw::OnDownKey() {
    NudgeActiveNode(0, canvas->IsShiftKeyDown() ? 10 : 1);
    return true;
}

void CQB_VemoToolUI_Draw::NudgeActiveNode(double dx, double dy) {
    CQB_VemoObject* path = PenPath();
    CQB_VemoSubPath* drawing = path ? path->path_list.openSubPath : nullptr;
    if (!drawing || !drawing->penNode || !page()) {
        return;
    }
    // Recorded, so that it can be undone and the next step starts from the page as it is.
    draw_path_step(path, [&] {
        drawing->MovePenNode(dx, dy);
        return true;
    });
    draw_preview(path, nullptr);
}

bool CQB_VemoToolUI_Draw::ConvertActiveNode(int mode) {
    CQB_VemoObject* path = PenPath();
    CQB_VemoSubPath* drawing = path ? path->path_list.openSubPath : nullptr;
    if (!drawing || !drawing->penNode || path->locked || !page()) {
        return false;
    }
    bool converted = false;
    draw_path_step(path, [&] {
        converted = drawing->ConvertNode(drawing->penNode, mode);
        return converted;
    });
    if (PenPath()) {
        draw_preview(path, nullptr);
    }
    return converted;
}

void CQB_VemoToolUI_Draw::remove_abandoned(CQB_VemoObject* path) {
    CQB_VemoPage* p = page();
    CQB_VemoObject* target =
        path->parent && path->parent->kind == kKindTextOnPath ? path->parent : path;
    // Its own step, so that the "Draw path" steps before it find the object again on undo.
    canvas->workspace->RecordUndoStep(
        CQB_WString(kDeleteShapeString), 0, [&](CQB_UndoAction_Vemo& action) {
            if (p->DeleteObject(target, nullptr, &action)) {
                ++g_change_counter;
            }
        });
}

void CQB_VemoToolUI_Draw::FinishPath(bool close) {
    CQB_VemoDocument* d = document();
    CQB_VemoPage* p = page();
    CQB_VemoObject* path = PenPath();
    if (d && p && path) {
        CQB_VemoPathList& list = path->path_list;
        const int options = suspendedPath ? CQB_VemoPathList::kEndKeepProvisional
                            : close       ? CQB_VemoPathList::kEndClose
                                          : 0;
        list.EndDrawing(options);
        path->MarkModified();
        if (CountPathListAnchors(list) < 2) {
            p->selection.Clear();
            canvas->workspace->OnSelectionChanged(&p->selection, 0);
            // While a step of the history is being undone or redone the step itself decides
            // what the page holds.
            d->tool_data.drawing_object = nullptr;
            if (d->GetUndoManager().state == CQB_UndoManager::kIdle) {
                remove_abandoned(path);
            }
            canvas->penHoverNode = nullptr;
            canvas->hoverNode = nullptr;
            canvas->hoverSegment = nullptr;
        }
    }
    ClearPenState();
    if (p && GetAppSettings().snap_obj) {
        p->snap_index.Clear();
        p->snap_index.Build(p, false);
    }
}

void CQB_VemoToolUI_Draw::ClearPenState() {
    CQB_VemoDocument* d = document();
    if (CQB_VemoObject* path = PenPath()) {
        const CQB_VemoAppearanceStyle& style = GetGlobalAppearanceStyle();
        style.ApplyStrokeTo(*path);
        style.ApplyFillTo(*path);
    }
    canvas->hoverNode = nullptr;
    canvas->hoverSegment = nullptr;
    if (d) {
        d->tool_data.drawing_object = nullptr;
        d->tool_data.continue_drawing = 0;
    }
    closingOnFirstNode = false;
    overActiveNode = false;
    penSegmentCount = 0;
    if (page()) {
        repaint_all();
    }
    canvas->workspace->RefreshLayersPanel(false);
    canvas->EndDrag(false);
    canvas->leftButtonDown = 0;
}

void CQB_VemoToolUI_Draw::OnSuspend() {
    CQB_VemoObject* path = PenPath();
    suspendedPath.reset();
    if (!path || path->path_list.subPaths.empty()) {
        return;
    }
    Retain();
    auto record = std::make_unique<SuspendedPath>();
    record->path = path;
    record->id = path->GetId();
    const CQB_VemoPathNode* node = path->path_list.subPaths.front()->LastNode();
    for (int i = 0; i < 3 && node; ++i, node = node->prev) {
        record->x[i] = node->x;
        record->y[i] = node->y;
    }
    suspendedPath = std::move(record);
}

void CQB_VemoToolUI_Draw::OnResume() {
    if (!suspendedPath) {
        return;
    }
    CQB_VemoDocument* d = document();
    CQB_VemoPage* p = page();
    CQB_VemoObject* path = nullptr;
    if (d && p) {
        // The lent tool may have taken the path off the page (an undo, a deletion); only a path
        // still found by its id is drawn on.
        const bool removed = d->tool_data.drawing_object_removed != 0;
        d->tool_data.drawing_object_removed = 0;
        CQB_VemoObject* live = find_by_id(p->GetRoot(), suspendedPath->id);
        if (!removed && live == suspendedPath->path) {
            path = live;
        }
    }
    CQB_VemoSubPath* drawing =
        path && !path->path_list.subPaths.empty() ? path->path_list.subPaths.front().get()
                                                  : nullptr;
    CQB_VemoPathNode* end = drawing ? drawing->LastNode() : nullptr;
    CQB_VemoPathNode* second = end ? end->prev : nullptr;
    CQB_VemoPathNode* first = second ? second->prev : nullptr;
    CQB_VemoPathNode* anchor = first ? first->prev : nullptr;
    if (drawing && second && second->IsControl() && first->IsControl() && anchor &&
        !anchor->IsControl()) {
        // The pending segment is laid again from where its nodes are now.
        const double c1x = first->x, c1y = first->y;
        const double c2x = second->x, c2y = second->y;
        const double ex = end->x, ey = end->y;
        drawing->RemoveLastSegment();
        path->path_list.ContinueFromNode(anchor, false);
        drawing->AppendPenCurve(c1x, c1y, c2x, c2y, ex, ey);
        path->path_list.RefreshBoundsAndNotify();
        d->tool_data.drawing_object = path;
        ++penSegmentCount;
    }
    canvas->RenderDocument(canvas->documentLayer, 255);
    suspendedPath.reset();
    Release();
}

int CQB_VemoToolUI_Draw::OnLastRelease() {
    suspendedPath.reset();
    return 0;
}
