// The node tool: presses on nodes and segments, the two drags, the node band, hover, the double
// click that adds a node, nudges, deletion, the conversions and the loan over the pen.
#include "ui/canvas/tools/node_tool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "document/page/selection_transforms.h"
#include "document/undo/draw_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "operations/hit_test.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tool_ids.h"
#include "ui/canvas/tools/band_feedback.h"
#include "ui/canvas/tools/pen_tool.h"
#include "ui/canvas/tools/selection_hits.h"
#include "ui/host/canvas_host.h"

using tarnix::geometry::Box;
using ::win::RECT;

namespace {

using tarnix::ui::kToolPen;

// Undo labels: "Move nodes", "Move segment", "Draw path" and the four conversions from
// "Convert node to corner" on, in the order of the options section's buttons.
constexpr unsigned kMoveNodesString = 770;
constexpr unsigned kMoveSegmentString = 775;
constexpr unsigned kDrawPathString = 760;
constexpr unsigned kConvertCornerString = 752;

// Hover cursors: nothing, a segment, a node.
constexpr int kCursorNothing = 2;
constexpr int kCursorSegment = 3;
constexpr int kCursorNode = 4;

// The node layer's selection, the segment drag's and the band's look.
constexpr std::uint32_t kNodeLayerMode = DRAW_CHILDREN | DRAW_NODE_MARKS;
constexpr std::uint32_t kSegmentDragMode =
    DRAW_STROKE | DRAW_CHILDREN | DRAW_NODE_MARKS | DRAW_NO_RHINESTONE;
constexpr std::uint32_t kHoverMarkerFlags = DRAW_SMALL_MARKS;
constexpr std::uint32_t kSelectedMarker = 0xFF0000;  // blue, 0x00BBGGRR
constexpr std::uint32_t kUnselectedMarker = 0x888888;
// A band narrower and shorter than this (inches) is a click.
constexpr double kClickBand = 0.01;
constexpr double kClickTolerance = 3.0;
// Arrow-key steps in inches.
constexpr double kNudgeStep = 1.0 / 96.0;
constexpr double kShiftNudgeStep = 0.1;

constexpr std::uint32_t kPageMode = CQB_UndoAction_Vemo::kSnapshotMode;
constexpr std::uint32_t kRootTransformFlags = kTransformBake | kTransformKeep;

// The on-curve node a hit node stands for (a handle belongs to its neighbour).
CQB_VemoSubPath* sub_path_of(CQB_VemoPathNode* node) {
    return node ? node->owner : nullptr;
}

void refresh_edited(CQB_VemoSelectionList& selection) {
    std::vector<CQB_VemoObject*> owners;
    for (const CQB_VemoNodeSelection::Entry& entry : selection.nodes.entries) {
        if (entry.object &&
            std::find(owners.begin(), owners.end(), entry.object) == owners.end()) {
            owners.push_back(entry.object);
        }
    }
    for (CQB_VemoObject* owner : owners) {
        owner->path_list.RefreshBoundsAndNotify();
        owner->MarkModified();
    }
    for (CQB_VemoObject* object : selection.objects) {
        object->RefreshAfterEdit();
    }
}

}  // namespace

namespace tarnix::ui {

bool node_within_tolerance(double distance, double zoom) {
    if (zoom <= 1) {
        return distance < 4;
    }
    return distance <= CQB_VemoToolUI_ArrowNode::kZoomedPickTolerance;
}

bool segment_within_tolerance(double distance, double zoom) {
    if (zoom <= 1) {
        return distance < 2;
    }
    return distance <= CQB_VemoToolUI_ArrowNode::kZoomedPickTolerance;
}

}  // namespace tarnix::ui

CQB_VemoPage* CQB_VemoToolUI_ArrowNode::page_and_point(int px, int py, double* x, double* y) const {
    CQB_VemoPage* p = page();
    if (p) {
        canvas->ClientToDocument(px, py, x, y);
    }
    return p;
}

bool CQB_VemoToolUI_ArrowNode::temporary() const {
    return canvas->toolStack.size() > 1;
}

CQB_VemoObject* CQB_VemoToolUI_ArrowNode::pen_path_below() const {
    if (!temporary() || canvas->toolStack.front() != kToolPen) {
        return nullptr;
    }
    auto* pen = dynamic_cast<CQB_VemoToolUI_Draw*>(canvas->GetToolById(kToolPen));
    if (!pen) {
        return nullptr;
    }
    // While lent, the pen keeps its path aside until it resumes.
    return pen->suspendedPath ? pen->suspendedPath->path : pen->PenPath();
}

void CQB_VemoToolUI_ArrowNode::pointer_inches(double* x, double* y) const {
    canvas->GetCursorDocumentPoint(x, y);
}

bool CQB_VemoToolUI_ArrowNode::hit_test(double x, double y, CQB_VemoPathHitRecord* hit) const {
    if (CQB_VemoObject* path = pen_path_below()) {
        return HitTestObjectPath(x, y, path, hit);
    }
    return HitTestSelectedPaths(x, y, page(), hit);
}

bool CQB_VemoToolUI_ArrowNode::OnButtonDown(int, int, std::uint32_t keys) {
    temporaryKeyFlags = temporary() ? static_cast<std::int32_t>(keys) : 0;
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    if (document) {
        document->tool_data.node_object = pen_path_below();
    }
    CQB_VemoPage* p = page();
    if (!p) {
        return false;
    }
    double x = 0;
    double y = 0;
    pointer_inches(&x, &y);
    const bool clear_first = !(keys & CQB_VemoControlMatUI::kShiftFlag);
    CQB_VemoSelectionList& selection = p->selection;
    CQB_VemoPathHitRecord hit;
    if (hit_test(x, y, &hit) && hit.object) {
        CQB_VemoObject* object = hit.object;
        if (!selection.ContainsOrContainsAncestor(object)) {
            selection.Clear();
            selection.Add(object, false, false);
            canvas->workspace->OnSelectionChanged(&selection, 0);
        }
        CQB_VemoObject*& edited = document->tool_data.node_object;
        if (edited == object) {
            selection.nodes.ClearNodeFlags();
        } else {
            edited = nullptr;
        }
        const double zoom = canvas->zoom;
        if (hit.node && tarnix::ui::node_within_tolerance(hit.distance, zoom)) {
            if (GetAppSettings().snap_obj) {
                p->snap_index.Clear();
                p->snap_index.Build(p, true);
            }
            selection.nodes.SetSegmentHit(nullptr, nullptr);
            const bool selected = hit.node->flags[kNodeSelectedFlag] != 0 ||
                                  std::any_of(selection.nodes.entries.begin(),
                                              selection.nodes.entries.end(),
                                              [&](const CQB_VemoNodeSelection::Entry& e) {
                                                  return e.node == hit.node ||
                                                         e.control == hit.node;
                                              });
            if (clear_first) {
                if (!selected) {
                    selection.nodes.ClearNodeFlags();
                } else {
                    // The picked handles go; the points stay so that all of them move.
                    for (CQB_VemoNodeSelection::Entry& entry : selection.nodes.entries) {
                        entry.control = nullptr;
                    }
                }
            }
            selection.nodes.AddNode(object, hit.node, sub_path_of(hit.node),
                                    clear_first ? 0 : 1);
            tarnix::document::BeginEdit(selection);
            BeginNodeDrag(x, y);
            object->RefreshGeometry(0);
            // Only a move makes the drag a step.
            g_change_counter = 0;
            return true;
        }
        if (hit.segment && tarnix::ui::segment_within_tolerance(hit.distance, zoom)) {
            std::unique_ptr<CQB_UndoAction_Vemo> action =
                tarnix::ui::begin_edit_step(*canvas->workspace, CQB_WString(kMoveSegmentString));
            canvas->BeginDrag(x, y, kDragSegment, std::move(action), edited ? 0 : kPageMode);
            canvas->drag.movedSincePress = 0;
            if (edited && canvas->drag.undoAction) {
                canvas->drag.undoAction->AppendItem(
                    std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierPathEdit>(edited));
            }
            selection.nodes.SetSegmentHit(object, hit.segment);
            selection.nodes.ClearNodeFlags();
            CQB_VemoSubPath* owner = sub_path_of(hit.segment->startNode);
            selection.nodes.AddNode(object, hit.segment->startNode, owner, 0);
            selection.nodes.AddNode(object, hit.segment->endNode, sub_path_of(hit.segment->endNode),
                                    0);
            canvas->bezierEdit.Assign(*hit.segment);
            canvas->bezierEdit.BeginDrag(x, y);
            object->RefreshGeometry(0);
            g_change_counter = 0;
            hit.Clear();
            return true;
        }
    }
    hit.Clear();
    canvas->workspace->OnSelectionChanged(&selection, 0);
    begin_marquee(x, y);
    return true;
}

void CQB_VemoToolUI_ArrowNode::begin_marquee(double x, double y) {
    CQB_VemoPage* p = page();
    if (p) {
        canvas->nodeLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
        canvas->DrawRulerMarkers(false);
        canvas->PresentScreen();
        p->selection.Clear();
    }
    canvas->BeginDrag(x, y, kDragNodeRubberBand, nullptr);
}

void CQB_VemoToolUI_ArrowNode::BeginNodeDrag(double x, double y) {
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    CQB_VemoObject* edited = document ? document->tool_data.node_object : nullptr;
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::begin_edit_step(*canvas->workspace, CQB_WString(kMoveNodesString));
    canvas->BeginDrag(x, y, kDragNode, std::move(action), edited ? 0 : kPageMode);
    if (canvas->IsAltDown()) {
        altDrag = kAltDrag;
    }
    if (edited && canvas->drag.undoAction) {
        canvas->drag.undoAction->AppendItem(
            std::make_unique<CQB_UndoActionItem_Vemo_DrawBezierPathEdit>(edited));
    }
}

bool CQB_VemoToolUI_ArrowNode::OnMouseMove(int, int, std::uint32_t) {
    if (!page()) {
        return false;
    }
    int px = 0;
    int py = 0;
    canvas->GetCursorPoint(&px, &py);
    switch (canvas->captureMode) {
        case kDragNode: DragNodes(px, py); break;
        case kDragSegment: DragSegment(px, py); break;
        case kDragNodeRubberBand: UpdateNodeMarquee(px, py); break;
        default: {
            double x = 0;
            double y = 0;
            canvas->ClientToDocument(px, py, &x, &y);
            hover(x, y);
            break;
        }
    }
    return true;
}

CQB_VemoToolUI_ArrowNode::Move CQB_VemoToolUI_ArrowNode::take_move(CQB_VemoPage& p, double x,
                                                                    double y) {
    CQB_VemoDragState& drag = canvas->drag;
    if (x == drag.currentX && y == drag.currentY) {
        return Move::kNone;
    }
    ++g_change_counter;
    if (drag.movedSincePress) {
        return Move::kNext;
    }
    // The layers' transforms go into the geometry once, before the nodes are touched.
    tarnix::document::RefreshTopLevelObjects(p.selection, kRootTransformFlags);
    drag.movedSincePress = 1;
    return Move::kFirst;
}

void CQB_VemoToolUI_ArrowNode::DragNodes(int px, int py) {
    double x = 0;
    double y = 0;
    CQB_VemoPage* p = page_and_point(px, py, &x, &y);
    if (!p) {
        return;
    }
    CQB_VemoDragState& drag = canvas->drag;
    const CQB_AppSettings& s = GetAppSettings();
    CQB_VemoSnapResult snap;
    bool snapped = false;
    if (s.snap_obj || s.snap_grid || s.snap_guide) {
        const double at[2] = {x * kInternalUnitsPerInch, y * kInternalUnitsPerInch};
        if (p->snap_index.FindSnapForPoint(at, &snap) > 0) {
            snapped = true;
            if (const CQB_VemoSnapEdge* v = snap.x1 ? snap.x1 : snap.x_center) {
                x = v->pos / kInternalUnitsPerInch;
            }
            if (const CQB_VemoSnapEdge* h = snap.y1 ? snap.y1 : snap.y_center) {
                y = h->pos / kInternalUnitsPerInch;
            }
        }
    }
    const Move move = take_move(*p, x, y);
    if (move == Move::kNone) {
        return;
    }
    if (move == Move::kFirst && altDrag) {
        p->selection.nodes.MakeSelectedCorners();
    }
    canvas->MoveSelectedNodes(x - drag.currentX, y - drag.currentY, snapped ? &snap : nullptr);
    drag.currentX = x;
    drag.currentY = y;
}

void CQB_VemoToolUI_ArrowNode::DragSegment(int px, int py) {
    double x = 0;
    double y = 0;
    CQB_VemoPage* p = page_and_point(px, py, &x, &y);
    if (!p || take_move(*p, x, y) == Move::kNone) {
        return;
    }
    canvas->bezierEdit.Drag(x, y);
    if (CQB_VemoObject* owner = p->selection.nodes.segment_hit_object) {
        owner->path_list.RefreshBoundsAndNotify();
    }
    canvas->workspace->RefreshPositionSection();
    if (canvas->nodeLayer.cr && canvas->screenBuffer.cr) {
        compose_node_layer(*p, kSegmentDragMode);
        canvas->DrawRulerMarkers(false);
        canvas->PresentRect(nullptr);
    }
    canvas->drag.currentX = x;
    canvas->drag.currentY = y;
}

void CQB_VemoToolUI_ArrowNode::finish_drag() {
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    // Bringing untouched objects up to date is no change of the drag.
    if (canvas->drag.movedSincePress) {
        refresh_edited(p->selection);
    }
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    CQB_VemoObject* edited = document ? document->tool_data.node_object : nullptr;
    if (edited) {
        // Over the pen's path the step stays even without a move: the pen resumes from it.
        tarnix::ui::add_edit_step(*canvas->workspace, std::move(canvas->drag.undoAction));
    } else {
        canvas->drag.CommitUndo();
    }
    canvas->RenderDocument(canvas->documentLayer, 255);
    redraw_nodes();
    canvas->workspace->RefreshLayersPanel(false);
}

void CQB_VemoToolUI_ArrowNode::FinishNodeDrag() {
    finish_drag();
}

void CQB_VemoToolUI_ArrowNode::FinishSegmentDrag() {
    canvas->bezierEdit.FreeCurve();
    finish_drag();
}

void CQB_VemoToolUI_ArrowNode::compose_node_layer(CQB_VemoPage& p, std::uint32_t mode) {
    CQB_DrawContext& layer = canvas->nodeLayer;
    canvas->documentLayer.DrawOnto(nullptr, layer, nullptr);
    cairo_save(layer.cr);
    canvas->ApplyViewTransform(layer);
    p.selection.DrawSelected(layer, mode);
    cairo_restore(layer.cr);
    layer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
}

void CQB_VemoToolUI_ArrowNode::redraw_nodes() {
    CQB_VemoPage* p = page();
    if (!p || !canvas->nodeLayer.cr || !canvas->screenBuffer.cr) {
        return;
    }
    compose_node_layer(*p, kNodeLayerMode);
    canvas->DrawSelectionFrame(canvas->screenBuffer);
    canvas->DrawRulerMarkers(false);
    canvas->PresentScreen();
}

void CQB_VemoToolUI_ArrowNode::UpdateNodeMarquee(int px, int py) {
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    tarnix::ui::step_band(*canvas, canvas->nodeLayer, x, y, false);
}

void CQB_VemoToolUI_ArrowNode::FinishNodeMarquee() {
    CQB_VemoDragState& drag = canvas->drag;
    const RECT area = tarnix::ui::band_client_rect(*canvas);
    if (canvas->screenBuffer.cr) {
        canvas->nodeLayer.DrawSurfaceRect(area.left, area.top, area.left, area.top,
                                          area.right - area.left, area.bottom - area.top,
                                          canvas->screenBuffer);
        canvas->PresentRect(&area);
    }
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    CQB_VemoSelectionList& selection = p->selection;
    const double x1 = std::min(drag.startX, drag.currentX);
    const double y1 = std::min(drag.startY, drag.currentY);
    const double width = std::fabs(drag.currentX - drag.startX);
    const double height = std::fabs(drag.currentY - drag.startY);
    if (width < kClickBand && height < kClickBand) {
        if (CQB_VemoObject* object =
                p->FindObjectAt(drag.currentX, drag.currentY, kClickTolerance, kClickTolerance)) {
            selection.Clear();
            selection.Add(object, false, false);
        }
    } else {
        tarnix::ui::select_in_band(*p, Box{x1, y1, x1 + width, y1 + height}, true);
        if (selection.CountLeafObjects(nullptr) > 0) {
            selection.SelectNodesInRect(x1, y1, width, height);
        }
    }
    redraw_nodes();
    canvas->workspace->OnSelectionChanged(&selection, 0);
}

void CQB_VemoToolUI_ArrowNode::hover(double x, double y) {
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    CQB_VemoPathHitRecord hit;
    const bool found = hit_test(x, y, &hit);
    const double zoom = canvas->zoom;
    CQB_VemoPathNode* node =
        found && hit.node && tarnix::ui::node_within_tolerance(hit.distance, zoom) ? hit.node
                                                                                   : nullptr;
    int cursor = kCursorNothing;
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (node) {
        if (screen.cr) {
            canvas->nodeLayer.DrawOnto(nullptr, screen, nullptr);
            cairo_save(screen.cr);
            canvas->ApplyViewTransform(screen);
            const bool selected = node->flags[kNodeSelectedFlag] != 0;
            hit.object->DrawNodeMark(*node, screen, selected ? kSelectedMarker : kUnselectedMarker,
                                     kHoverMarkerFlags);
            cairo_restore(screen.cr);
            canvas->DrawSelectionFrame(screen);
            canvas->DrawRulerMarkers(false);
            canvas->PresentScreen();
        }
        cursor = kCursorNode;
    }
    if (!node && canvas->hoverNode) {
        if (screen.cr) {
            canvas->nodeLayer.DrawOnto(nullptr, screen, nullptr);
            canvas->DrawSelectionFrame(screen);
            canvas->DrawRulerMarkers(false);
            canvas->PresentScreen();
        }
    }
    // Kept for what lies under the pointer now, also when it came straight off a node.
    const bool on_segment = !node && found && hit.segment &&
                            tarnix::ui::segment_within_tolerance(hit.distance, zoom);
    if (on_segment) {
        cursor = kCursorSegment;
    }
    canvas->hoverSegment = on_segment ? hit.object : nullptr;
    canvas->hoverNode = node;
    canvas->SetCursorKind(cursor, false);
    hit.Clear();
}

bool CQB_VemoToolUI_ArrowNode::OnButtonUp(int, int, std::uint32_t keys) {
    altDrag = 0;
    switch (canvas->captureMode) {
        case kDragNode: FinishNodeDrag(); break;
        case kDragSegment: FinishSegmentDrag(); break;
        case kDragNodeRubberBand: FinishNodeMarquee(); break;
        default: break;
    }
    if (CQB_VemoPage* p = page()) {
        p->selection.editBegun = 0;
    }
    canvas->EndDrag(false);
    if (temporaryKeyFlags != 0 && (keys & static_cast<std::uint32_t>(temporaryKeyFlags)) == 0) {
        canvas->EndTemporaryTool();
    }
    return true;
}

bool CQB_VemoToolUI_ArrowNode::OnDoubleClick(int, int, std::uint32_t keys) {
    temporaryKeyFlags = temporary() ? static_cast<std::int32_t>(keys) : 0;
    CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument();
    if (document) {
        document->tool_data.node_object = nullptr;
    }
    CQB_VemoPage* p = page();
    if (!p || pen_path_below()) {
        return false;
    }
    double x = 0;
    double y = 0;
    pointer_inches(&x, &y);
    CQB_VemoSelectionList& selection = p->selection;
    CQB_VemoPathHitRecord hit;
    if (!hit_test(x, y, &hit) || !hit.object) {
        hit.Clear();
        canvas->workspace->OnSelectionChanged(&selection, 0);
        begin_marquee(x, y);
        return true;
    }
    CQB_VemoObject* object = hit.object;
    selection.Add(object, false, false);
    canvas->workspace->OnSelectionChanged(&selection, 0);
    const double zoom = canvas->zoom;
    const bool on_node = hit.node && tarnix::ui::node_within_tolerance(hit.distance, zoom);
    if (on_node || !hit.segment || !tarnix::ui::segment_within_tolerance(hit.distance, zoom)) {
        hit.Clear();
        return true;
    }
    canvas->drag.movedSincePress = 0;
    // The page is kept whole: a path-edit item holds only the first sub-path, and its undo
    // would hand the object to the pen.
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::start_edit_step(*canvas->workspace, CQB_WString(kDrawPathString), kPageMode);
    CQB_VemoObject* layer = object->GetContainingLayer();
    (layer ? layer : object)->ApplyMatrix(CQB_Matrix3x3{}, kRootTransformFlags);
    CQB_VemoPathNode* from = hit.segment->startNode;
    CQB_VemoPathNode* to = hit.segment->endNode;
    hit.Clear();
    if (object->InsertNodeOnSegment(x, y, from, to)) {
        object->path_list.RefreshBoundsAndNotify();
        object->MarkModified();
    }
    tarnix::ui::add_edit_step(*canvas->workspace, std::move(action), kPageMode);
    canvas->RenderDocument(canvas->documentLayer, 255);
    begin_marquee(x, y);
    return true;
}

bool CQB_VemoToolUI_ArrowNode::OnEscapeKey() {
    const int mode = canvas->captureMode;
    if (mode != kDragNode && mode != kDragSegment) {
        return false;
    }
    CQB_VemoPage* p = page();
    if (p) {
        if (canvas->drag.movedSincePress) {
            refresh_edited(p->selection);
        }
        canvas->drag.CommitUndo();
        canvas->workspace->RefreshProperties();
        canvas->RenderDocument(canvas->documentLayer, 255);
        redraw_nodes();
        p->selection.editBegun = 0;
    } else {
        canvas->drag.undoAction.reset();
    }
    canvas->bezierEdit.FreeCurve();
    altDrag = 0;
    canvas->EndDrag(false);
    return true;
}

bool CQB_VemoToolUI_ArrowNode::OnDeleteKey() {
    canvas->DeleteSelectedNodes();
    return true;
}

bool CQB_VemoToolUI_ArrowNode::nudge(double dx, double dy) {
    NudgeSelectedNodes(dx, dy);
    return true;
}

bool CQB_VemoToolUI_ArrowNode::OnLeftKey() {
    const double d = canvas->IsShiftKeyDown() ? kShiftNudgeStep : kNudgeStep;
    return nudge(-d, 0);
}

bool CQB_VemoToolUI_ArrowNode::OnRightKey() {
    const double d = canvas->IsShiftKeyDown() ? kShiftNudgeStep : kNudgeStep;
    return nudge(d, 0);
}

bool CQB_VemoToolUI_ArrowNode::OnUpKey() {
    const double d = canvas->IsShiftKeyDown() ? kShiftNudgeStep : kNudgeStep;
    return nudge(0, -d);
}

bool CQB_VemoToolUI_ArrowNode::OnDownKey() {
    const double d = canvas->IsShiftKeyDown() ? kShiftNudgeStep : kNudgeStep;
    return nudge(0, d);
}

void CQB_VemoToolUI_ArrowNode::NudgeSelectedNodes(double dx, double dy) {
    CQB_VemoPage* p = page();
    // A nudge with no node picked would only leave an empty step behind.
    if (!p || p->selection.nodes.entries.empty()) {
        return;
    }
    CQB_VemoSelectionList& selection = p->selection;
    canvas->drag.undoAction.reset();
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::start_edit_step(*canvas->workspace, CQB_WString(kMoveNodesString), kPageMode);
    ++g_change_counter;
    tarnix::document::RefreshTopLevelObjects(selection, kRootTransformFlags);
    canvas->MoveSelectedNodes(dx, dy, nullptr);
    refresh_edited(selection);
    tarnix::ui::add_edit_step(*canvas->workspace, std::move(action), kPageMode);
    g_change_counter = 0;
    canvas->RenderDocument(canvas->documentLayer, 255);
    redraw_nodes();
    canvas->workspace->RefreshLayersPanel(false);
}

void CQB_VemoToolUI_ArrowNode::SelectAll() {
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    p->ResetSelection(true);
    p->selection.SelectAllNodes();
    redraw_nodes();
    canvas->workspace->OnSelectionChanged(&p->selection, 0);
}

void CQB_VemoToolUI_ArrowNode::OnEndTemporary() {
    CQB_VemoToolUI::OnEndTemporary();
    if (CQB_VemoDocument* document = canvas->workspace->GetCurrentDocument()) {
        document->tool_data.node_object = nullptr;
    }
}

bool CQB_VemoToolUI_ArrowNode::OnConvertNode(int mode) {
    CQB_VemoPage* p = page();
    const bool added = p && tarnix::ui::convert_selected_nodes(*canvas->workspace, *p, mode);
    if (added) {
        redraw_nodes();
    }
    return added;
}

bool tarnix::ui::convert_selected_nodes(CQB_VemoCanvasHost& workspace, CQB_VemoPage& page,
                                        int mode) {
    static constexpr int kModes[4] = {1, 0, 2, 3};
    const int* at = std::find(std::begin(kModes), std::end(kModes), mode);
    if (at == std::end(kModes) || page.selection.nodes.entries.empty()) {
        return false;
    }
    const unsigned label = kConvertCornerString + static_cast<unsigned>(at - kModes);
    CQB_VemoSelectionList& selection = page.selection;
    return workspace.RecordUndoStep(CQB_WString(label), kPageMode, [&](CQB_UndoAction_Vemo&) {
        tarnix::document::RefreshTopLevelObjects(selection, 2);
        if (selection.nodes.ConvertSelectedNodes(mode) > 0) {
            refresh_edited(selection);
            ++g_change_counter;
        }
    });
}
