// The selection tool: press order, handle drags, rubber band, release, nudges, Tab and the
// double click that hands a text to its text tool.
#include "ui/canvas/tools/arrow_tool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/child_batch.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "document/page/selection_transforms.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tools/band_feedback.h"
#include "ui/canvas/tools/selection_hits.h"
#include "ui/canvas/tools/text_tools.h"
#include "ui/host/canvas_host.h"

using tarnix::geometry::Box;
using tarnix::ui::SelectionHandle;
using ::win::RECT;

namespace {

// Undo labels: "Paste", "Move object", "Scale object", "Rotate object".
constexpr unsigned kPasteString = 748;
constexpr unsigned kMoveString = 771;
constexpr unsigned kScaleString = 773;
constexpr unsigned kRotateString = 774;

// Handles modes of the canvas.
constexpr int kBasic = 0;
constexpr int kAdvanced = 1;
constexpr int kRotate = 2;

using Mat = CQB_VemoControlMatUI;

// DragRotateSelection kinds.
constexpr int kTurn = 1;
constexpr int kSkewX = 2;
constexpr int kSkewY = 4;

// Cursor kinds: over an object, over nothing, and the handles and rotate zones.
constexpr int kCursorObject = 14;
constexpr int kCursorArrow = 1;
constexpr int kHandleCursors[8] = {17, 15, 18, 16, 17, 15, 18, 16};
constexpr int kRotateCursors[8] = {28, 29, 30, 31, 32, 33, 34, 35};

// The band's stroke and the hover highlight.
constexpr std::uint32_t kHoverDrawMode = DRAW_STROKE | DRAW_CHILDREN | DRAW_GIVEN_STROKE |
                                         DRAW_HAIRLINE | DRAW_GREY_IF_NO_STROKE;

unsigned label_of(int mode) {
    switch (mode) {
        case kDragHandleTopRight:
        case kDragHandleBottomLeft:
            return kRotateString;
        case kDragHandleRight:
        case kDragHandleBottomRight:
        case kDragHandleBottom:
            return kScaleString;
        default:
            return kMoveString;
    }
}

bool is_handle_drag(int mode) {
    return mode >= kDragHandleTopLeft && mode <= kDragHandleLeft;
}

bool advanced_setting() {
    return GetAppSettings().grip_mode == 1;
}

// The handle of the selection frame `bounds` under the point (inches), both in client pixels.
tarnix::ui::HandleZoneHit handle_under(const CQB_VemoControlMatUI& canvas,
                                       const tarnix::geometry::Box& bounds, double x, double y,
                                       bool advanced) {
    tarnix::ui::HandleFrame frame;
    canvas.DocumentToClient(bounds.x1 / kInternalUnitsPerInch, bounds.y1 / kInternalUnitsPerInch,
                            &frame.left, &frame.top);
    canvas.DocumentToClient(bounds.x2 / kInternalUnitsPerInch, bounds.y2 / kInternalUnitsPerInch,
                            &frame.right, &frame.bottom);
    double px = 0;
    double py = 0;
    canvas.DocumentToClient(x, y, &px, &py);
    return tarnix::ui::hit_handle_zone(frame, px, py, advanced);
}

// A frame without width (height) has no right (bottom) side to drag.
bool flat_side(const tarnix::ui::HandleZoneHit& hit, const tarnix::geometry::Box& bounds) {
    return (hit.handle == SelectionHandle::kRight && bounds.x2 == bounds.x1) ||
           (hit.handle == SelectionHandle::kBottom && bounds.y2 == bounds.y1);
}

}  // namespace

bool CQB_VemoToolUI_Arrow::OnButtonDown(int, int, std::uint32_t keys) {
    CQB_VemoPage* p = page();
    if (!p) {
        return false;
    }
    double x = 0;
    double y = 0;
    canvas->GetCursorDocumentPoint(&x, &y);
    if (HitTestHandles(x, y)) {
        return true;
    }
    const bool clear_first = !(keys & Mat::kShiftFlag);
    CQB_VemoSelectionList& selection = p->selection;
    if (CQB_VemoObject* hit = tarnix::ui::find_object_under(*p, x, y, false)) {
        const bool selected =
            std::find(selection.objects.begin(), selection.objects.end(), hit) !=
            selection.objects.end();
        if (!selected) {
            if (clear_first) {
                selection.Clear();
            }
            selection.Add(hit, false, false);
            canvas->workspace->OnSelectionChanged(&selection, 0);
        }
        BeginTopLeftDrag(x, y, true);
        return true;
    }
    if (!selection.objects.empty()) {
        selection.Clear();
        canvas->workspace->OnSelectionChanged(&selection, 0);
    }
    canvas->documentLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
    canvas->DrawRulerMarkers(false);
    canvas->PresentScreen();
    canvas->BeginDrag(x, y, kDragRubberBand, nullptr);
    return true;
}

bool CQB_VemoToolUI_Arrow::HitTestHandles(double x, double y) {
    CQB_VemoPage* p = page();
    if (!p) {
        return false;
    }
    CQB_VemoSelectionList& selection = p->selection;
    tarnix::document::PushDownRootTransforms(selection);
    if (selection.CountLeafObjects(nullptr) == 0) {
        return false;
    }
    Box bounds;
    if (!selection.GetBounds(&bounds, false)) {
        return false;
    }
    const bool advanced = advanced_setting();
    canvas->handleMode = advanced ? kAdvanced : kBasic;
    const tarnix::ui::HandleZoneHit hit = handle_under(*canvas, bounds, x, y, advanced);
    if (!hit.found) {
        return false;
    }
    if (flat_side(hit, bounds)) {
        return true;
    }
    if (hit.rotate) {
        canvas->handleMode = kRotate;
    }
    switch (hit.handle) {
        case SelectionHandle::kTopLeft: BeginTopLeftDrag(x, y, false); break;
        case SelectionHandle::kTop: BeginTopDrag(x, y); break;
        case SelectionHandle::kTopRight: BeginTopRightDrag(x, y); break;
        case SelectionHandle::kRight: BeginRightDrag(x, y); break;
        case SelectionHandle::kBottomRight: BeginBottomRightDrag(x, y); break;
        case SelectionHandle::kBottom: BeginBottomDrag(x, y); break;
        case SelectionHandle::kBottomLeft: BeginBottomLeftDrag(x, y); break;
        case SelectionHandle::kLeft: BeginLeftDrag(x, y); break;
    }
    return true;
}

bool CQB_VemoToolUI_Arrow::UpdateHandleCursor(double x, double y) {
    CQB_VemoPage* p = page();
    if (!p || p->selection.CountLeafObjects(nullptr) == 0) {
        return false;
    }
    Box bounds;
    if (!p->selection.GetBounds(&bounds, false)) {
        return false;
    }
    const tarnix::ui::HandleZoneHit hit = handle_under(*canvas, bounds, x, y, true);
    if (!hit.found) {
        return false;
    }
    if (!flat_side(hit, bounds)) {
        const int index = static_cast<int>(hit.handle);
        canvas->SetCursorKind(hit.rotate ? kRotateCursors[index] : kHandleCursors[index], false);
    }
    return true;
}

void CQB_VemoToolUI_Arrow::PrepareRotation() {
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    int px = 0;
    int py = 0;
    canvas->GetCursorPoint(&px, &py);
    double cx = 0;
    double cy = 0;
    p->selection.GetCenter(&cx, &cy);
    tarnix::document::SetPivot(p->selection, cx, cy);
    canvas->DocumentToClient(cx, cy, &canvas->drag.pivotX, &canvas->drag.pivotY);
    canvas->drag.startAngle =
        std::atan2(py - canvas->drag.pivotY, px - canvas->drag.pivotX) * 180 / std::numbers::pi;
}

void CQB_VemoToolUI_Arrow::BeginTopLeftDrag(double x, double y, bool body) {
    bodyMove = body ? 1 : 0;
    begin_handle_drag(kDragHandleTopLeft, x, y);
}

void CQB_VemoToolUI_Arrow::BeginTopDrag(double x, double y) {
    begin_handle_drag(kDragHandleTop, x, y);
}

void CQB_VemoToolUI_Arrow::BeginTopRightDrag(double x, double y) {
    begin_handle_drag(kDragHandleTopRight, x, y);
}

void CQB_VemoToolUI_Arrow::BeginRightDrag(double x, double y) {
    begin_handle_drag(kDragHandleRight, x, y);
}

void CQB_VemoToolUI_Arrow::BeginBottomRightDrag(double x, double y) {
    begin_handle_drag(kDragHandleBottomRight, x, y);
}

void CQB_VemoToolUI_Arrow::BeginBottomDrag(double x, double y) {
    begin_handle_drag(kDragHandleBottom, x, y);
}

void CQB_VemoToolUI_Arrow::BeginBottomLeftDrag(double x, double y) {
    begin_handle_drag(kDragHandleBottomLeft, x, y);
}

void CQB_VemoToolUI_Arrow::BeginLeftDrag(double x, double y) {
    begin_handle_drag(kDragHandleLeft, x, y);
}

void CQB_VemoToolUI_Arrow::begin_handle_drag(int mode, double x, double y) {
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    CQB_VemoSelectionList& selection = p->selection;
    const bool body = mode == kDragHandleTopLeft && bodyMove;
    const int handles = canvas->handleMode;
    const bool rotates =
        !body && (handles == kRotate ||
                  (handles == kBasic &&
                   (mode == kDragHandleTopRight || mode == kDragHandleBottomLeft)));
    if (rotates) {
        PrepareRotation();
    }
    // The press shows the document without the hover highlight.
    canvas->documentLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
    canvas->DrawRulerMarkers(false);
    canvas->PresentScreen();
    Box bounds;
    selection.GetBounds(&bounds, false);
    canvas->drag.grabOffsetX = bounds.x1 / kInternalUnitsPerInch - x;
    canvas->drag.grabOffsetY = bounds.y1 / kInternalUnitsPerInch - y;
    canvas->selectionWidth = (bounds.x2 - bounds.x1) / kInternalUnitsPerInch;
    canvas->selectionHeight = (bounds.y2 - bounds.y1) / kInternalUnitsPerInch;
    tarnix::document::BeginEdit(selection);
    if (GetAppSettings().snap_obj) {
        p->snap_index.Clear();
        p->snap_index.Build(p, true);
    }
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::begin_edit_step(*canvas->workspace, CQB_WString(label_of(mode)));
    canvas->BeginDrag(x, y, mode, std::move(action));
}

bool CQB_VemoToolUI_Arrow::OnMouseMove(int, int, std::uint32_t) {
    if (!page()) {
        return false;
    }
    int px = 0;
    int py = 0;
    canvas->GetCursorPoint(&px, &py);
    if (canvas->captureMode == kDragRubberBand) {
        UpdateMarquee(px, py);
    } else if (is_handle_drag(canvas->captureMode)) {
        drag_handle(px, py);
    } else {
        hover(px + canvas->cursorOffset.x, py + canvas->cursorOffset.y);
    }
    return true;
}

void CQB_VemoToolUI_Arrow::drag_handle(int px, int py) {
    CQB_VemoDragState& drag = canvas->drag;
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    if (!drag.movedSincePress) {
        if (x == drag.startX && y == drag.startY) {
            return;
        }
        drag.movedSincePress = 1;
    }
    const double sx = drag.startX;
    const double sy = drag.startY;
    const double dx = px - drag.pivotX;
    const double dy = py - drag.pivotY;
    const bool shift = canvas->IsShiftKeyDown();
    const bool alt = canvas->IsAltDown();
    const int mode = canvas->captureMode;
    const int handles =
        mode == kDragHandleTopLeft && bodyMove ? kBasic : canvas->handleMode;
    auto move = [&](std::uint32_t flags) {
        canvas->DragMoveSelection(x + drag.grabOffsetX, y + drag.grabOffsetY, flags);
    };
    auto scale = [&](double grow_x, double grow_y, std::uint32_t bit) {
        canvas->DragResizeSelection(0, 0, grow_x, grow_y, shift,
                                    bit | (alt ? Mat::kResizeAboutCentre : 0));
    };
    auto turn = [&](int kind) { canvas->DragRotateSelection(dx, dy, kind); };
    if (handles == kRotate) {
        static constexpr int kKinds[8] = {kTurn, kSkewX, kTurn, kSkewY,
                                          kTurn, kSkewX, kTurn, kSkewY};
        turn(kKinds[mode - kDragHandleTopLeft]);
        return;
    }
    const bool basic = handles == kBasic;
    switch (mode) {
        case kDragHandleTopLeft:
            if (basic) {
                move(Mat::kMoveX | Mat::kMoveY | (shift ? Mat::kMoveConstrained : 0) |
                     (alt ? Mat::kMoveAlt : 0));
            } else {
                scale(sx - x, sy - y, Mat::kHandleTopLeft);
            }
            break;
        case kDragHandleTop:
            basic ? move(Mat::kMoveY) : scale(0, sy - y, Mat::kHandleTop);
            break;
        case kDragHandleTopRight:
            basic ? turn(kTurn) : scale(x - sx, sy - y, Mat::kHandleTopRight);
            break;
        case kDragHandleRight:
            scale(x - sx, 0, Mat::kHandleRight);
            break;
        case kDragHandleBottomRight:
            scale(x - sx, y - sy, Mat::kHandleBottomRight);
            break;
        case kDragHandleBottom:
            scale(0, y - sy, Mat::kHandleBottom);
            break;
        case kDragHandleBottomLeft:
            basic ? turn(kTurn) : scale(sx - x, y - sy, Mat::kHandleBottomLeft);
            break;
        case kDragHandleLeft:
            basic ? move(Mat::kMoveX) : scale(sx - x, 0, Mat::kHandleLeft);
            break;
        default:
            break;
    }
}

void CQB_VemoToolUI_Arrow::UpdateMarquee(int px, int py) {
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    tarnix::ui::step_band(*canvas, canvas->documentLayer, x, y, true);
}

void CQB_VemoToolUI_Arrow::FinishMarquee() {
    CQB_VemoDragState& drag = canvas->drag;
    const RECT area = tarnix::ui::band_client_rect(*canvas);
    if (canvas->screenBuffer.cr) {
        canvas->documentLayer.DrawSurfaceRect(area.left, area.top, area.left, area.top,
                                              area.right - area.left, area.bottom - area.top,
                                              canvas->screenBuffer);
    }
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    const Box band{drag.startX, drag.startY, drag.currentX, drag.currentY};
    tarnix::ui::select_in_band(*p, band, canvas->IsShiftKeyDown());
    canvas->documentLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
    canvas->DrawSelectionFrame(canvas->screenBuffer);
    // The document layer covers the ruler bands: they go back on before the screen is shown.
    canvas->DrawRulerMarkers(false);
    canvas->PresentScreen();
    canvas->workspace->OnSelectionChanged(&p->selection, 0);
}

void CQB_VemoToolUI_Arrow::FinishTransformDrag() {
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    CQB_VemoSelectionList& selection = p->selection;
    CQB_VemoCanvasHost* workspace = canvas->workspace;
    const bool free_move =
        canvas->drag.dragMode == kDragHandleTopLeft && (bodyMove || canvas->handleMode == kBasic);
    if (free_move && canvas->IsAltDown()) {
        // Alt at the drop duplicates: copies where the selection was dropped, the originals
        // back in place, one "Paste" step instead of the move.
        CQB_VemoObjectCopyList copies;
        copies.CopySelection(&selection);
        tarnix::document::RestoreTransforms(selection);
        selection.SetDragging(0);
        std::unique_ptr<CQB_UndoAction_Vemo> action =
            tarnix::ui::start_edit_step(*workspace, CQB_WString(kPasteString));
        copies.PasteInto(p, false, action.get(), nullptr);
        workspace->OnSelectionChanged(&selection, 0);
        tarnix::ui::add_edit_step(*workspace, std::move(action));
        canvas->EndDrag(false);
    } else {
        {
            tarnix::document::BoundsBatch once;
            for (CQB_VemoObject* object : selection.objects) {
                object->RefreshAfterEdit();
            }
        }
        selection.SetDragging(0);
        if (canvas->drag.undoAction) {
            tarnix::document::RecordTransforms(selection, canvas->drag.undoAction.get());
            canvas->drag.CommitUndo();
        }
    }
    canvas->RenderDragDamage();
    double x = 0;
    double y = 0;
    canvas->GetCursorDocumentPoint(&x, &y);
    draw_hover(tarnix::ui::find_object_under(*p, x, y, true));
    workspace->RefreshLayersPanel(false);
    workspace->RefreshToolOptionsForSelection();
    if (advanced_setting()) {
        canvas->handleMode = kAdvanced;
    }
}

void CQB_VemoToolUI_Arrow::draw_hover(CQB_VemoObject* object) {
    tarnix::ui::draw_hover_outline(*canvas, object, kHoverDrawMode);
    canvas->DrawSelectionFrame(canvas->screenBuffer);
    canvas->DrawRulerMarkers(false);
    canvas->PresentScreen();
}

void CQB_VemoToolUI_Arrow::hover(int px, int py) {
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    if (canvas->handleMode != kBasic && UpdateHandleCursor(x, y)) {
        return;
    }
    CQB_VemoObject* object = tarnix::ui::find_object_under(*p, x, y, false);
    if (object) {
        canvas->SetCursorKind(kCursorObject, false);
        if (object != canvas->hoverObject) {
            draw_hover(object);
        }
        return;
    }
    canvas->SetCursorKind(kCursorArrow, false);
    if (canvas->hoverObject) {
        draw_hover(nullptr);
    }
}

bool CQB_VemoToolUI_Arrow::OnButtonUp(int, int, std::uint32_t) {
    CQB_VemoPage* p = page();
    if (!p) {
        return false;
    }
    const int mode = canvas->captureMode;
    if (mode == kDragRubberBand) {
        FinishMarquee();
    } else if (is_handle_drag(mode)) {
        FinishTransformDrag();
    }
    p->selection.editBegun = 0;
    canvas->EndDrag(false);
    canvas->feedbackRect = RECT{0, 0, 0, 0};
    return true;
}

bool CQB_VemoToolUI_Arrow::OnEscapeKey() {
    CQB_VemoPage* p = page();
    const int mode = canvas->captureMode;
    if (mode == kDragRubberBand) {
        FinishMarquee();
        canvas->EndDrag(false);
    } else if (is_handle_drag(mode)) {
        canvas->drag.undoAction.reset();
        if (p) {
            tarnix::document::RestoreTransforms(p->selection);
        }
        canvas->workspace->RefreshProperties();
        FinishTransformDrag();
        canvas->EndDrag(false);
    } else {
        return false;
    }
    if (p) {
        p->selection.editBegun = 0;
    }
    return true;
}

bool CQB_VemoToolUI_Arrow::OnTabKey() {
    canvas->workspace->SelectNextObject(canvas->IsShiftKeyDown() ? -1 : 1);
    return true;
}

bool CQB_VemoToolUI_Arrow::NudgeSelection(int direction) {
    CQB_VemoPage* p = page();
    if (!p) {
        return false;
    }
    tarnix::ui::NudgeSelectionStep(*canvas->workspace, p->selection, direction, kMoveString);
    return true;
}

namespace tarnix::ui {

void NudgeSelectionStep(CQB_VemoCanvasHost& workspace, CQB_VemoSelectionList& selection,
                        int direction, unsigned name_id) {
    tarnix::document::PushDownRootTransforms(selection);
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        tarnix::ui::start_edit_step(workspace, CQB_WString(name_id));
    tarnix::document::BeginEdit(selection);
    const double step = GetAppSettings().arrow_key_increment;
    switch (direction) {
        case 0: tarnix::document::NudgeLeft(selection, step); break;
        case 1: tarnix::document::NudgeRight(selection, step); break;
        case 2: tarnix::document::NudgeUp(selection, step); break;
        default: tarnix::document::NudgeDown(selection, step); break;
    }
    selection.editBegun = 0;
    if (!tarnix::ui::edit_step_changed() || !action) {
        return;
    }
    tarnix::document::RecordTransforms(selection, action.get());
    tarnix::ui::add_edit_step(workspace, std::move(action));
    workspace.RedrawCanvas(0);
}

}  // namespace tarnix::ui

bool CQB_VemoToolUI_Arrow::OnDoubleClick(int x, int y, std::uint32_t keys) {
    CQB_VemoPage* p = page();
    if (!p) {
        return false;
    }
    double dx = 0;
    double dy = 0;
    canvas->ClientToDocument(x, y, &dx, &dy);
    CQB_VemoObject* object = tarnix::ui::find_object_under(*p, dx, dy, false);
    const CQB_VemoObjectGroupText* text = object ? AsText(object) : nullptr;
    if (!text) {
        return false;
    }
    if (text->layoutKind < CQB_VemoObjectGroupText::kPlain ||
        text->layoutKind > CQB_VemoObjectGroupText::kArch) {
        return false;
    }
    const int tool = CQB_VemoToolUI_Text::ToolForLayout(text->layoutKind);
    // The canvas adds the cursor's hot spot again; the new tool gets the click as it came.
    const ::win::POINT offset = canvas->cursorOffset;
    canvas->workspace->SelectTool(tool);
    return canvas->OnLeftDoubleClick(x - offset.x, y - offset.y, keys);
}
