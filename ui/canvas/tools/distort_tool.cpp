// The distort tool: the envelope's press order, corner and envelope drags, the marquee, hover,
// Esc, nudges and the one "Distort" step a distortion leaves.
#include "ui/canvas/tools/distort_tool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/page.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "operations/convert_to_path.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tools/arrow_tool.h"
#include "ui/canvas/tools/band_feedback.h"
#include "ui/canvas/tools/selection_hits.h"
#include "ui/host/canvas_host.h"

using tarnix::geometry::Box;
using ::win::RECT;

namespace {

// "Distort"; the status bar's word on a selection without width or height.
constexpr unsigned kDistortString = 917;
constexpr unsigned kFlatSelectionString = 9131;

// Drag modes: the marquee, corner Ck as 2k, and the whole envelope.
constexpr int kDragMarquee = kDragRubberBand;
constexpr int kDragEnvelope = 24;

constexpr int kCursorObject = 14;
constexpr int kCursorArrow = 1;

constexpr std::uint32_t kLiveDrawMode = DRAW_STROKE | DRAW_CHILDREN | DRAW_LAYER_COLOR |
                                        DRAW_NO_RHINESTONE;
constexpr std::uint32_t kHoverDrawMode =
    DRAW_STROKE | DRAW_CHILDREN | DRAW_GIVEN_STROKE | DRAW_GREY_IF_NO_STROKE;
constexpr int kBandMargin = 2;

constexpr std::uint32_t kApplyLive = 1;
constexpr std::uint32_t kApplyFull = 2;

bool is_corner_drag(int mode) {
    return mode == 2 || mode == 4 || mode == 6 || mode == 8;
}

// Farthest a mapped node may land (1/96 inch), well past any mat.
constexpr double kMaxMappedCoordinate = 1e9;

// Whether every node's base position maps in front of the map's vanishing line to a finite
// place: a control node outside the selection's bounds can lie behind it, where the division
// flips the node across the page or by zero.
bool maps_in_front(CQB_VemoObject& object, const CQB_Matrix3x3& map) {
    const auto& m = map.m;
    for (const auto& sub : object.GetEffectivePathList(4)->subPaths) {
        for (const auto& node : sub->nodes) {
            const double w = node->x0 * m[2] + node->y0 * m[5] + m[8];
            const double x = (node->x0 * m[0] + node->y0 * m[3] + m[6]) / w;
            const double y = (node->x0 * m[1] + node->y0 * m[4] + m[7]) / w;
            if (!(w > 0) || !(std::fabs(x) < kMaxMappedCoordinate) ||
                !(std::fabs(y) < kMaxMappedCoordinate)) {
                return false;
            }
        }
    }
    for (const auto& child : object.children) {
        if (!maps_in_front(*child, map)) {
            return false;
        }
    }
    return true;
}

}  // namespace

CQB_VemoToolUI_Distort::CQB_VemoToolUI_Distort(CQB_VemoControlMatUI* canvas)
    : CQB_VemoToolUI(canvas) {}

CQB_VemoToolUI_Distort::~CQB_VemoToolUI_Distort() = default;

void CQB_VemoToolUI_Distort::pointer(double* x, double* y, bool hover) const {
    int px = 0;
    int py = 0;
    canvas->GetCursorPoint(&px, &py);
    if (hover) {
        px += canvas->cursorOffset.x;
        py += canvas->cursorOffset.y;
    }
    canvas->ClientToDocument(px, py, x, y);
}

void CQB_VemoToolUI_Distort::repaint(bool frame, bool markers) {
    canvas->documentLayer.DrawOnto(nullptr, canvas->screenBuffer, nullptr);
    if (frame) {
        canvas->DrawDistortFrame(canvas->screenBuffer);
    }
    if (markers) {
        canvas->DrawRulerMarkers(false);
    }
    canvas->PresentScreen();
}

void CQB_VemoToolUI_Distort::ResetEnvelope(CQB_VemoSelectionList& selection) {
    if (distortActive) {
        return;
    }
    hoverHandle = 0;
    envelopeShown = false;
    Box bounds;
    if (selection.objects.empty() || !selection.GetBounds(&bounds, false)) {
        return;
    }
    const double x1 = bounds.x1 / kInternalUnitsPerInch;
    const double y1 = bounds.y1 / kInternalUnitsPerInch;
    const double x2 = bounds.x2 / kInternalUnitsPerInch;
    const double y2 = bounds.y2 / kInternalUnitsPerInch;
    corners[0] = {x1, y1};
    corners[1] = {x2, y1};
    corners[2] = {x2, y2};
    corners[3] = {x1, y2};
    originLeft = x1;
    originTop = y1;
    originWidth = x2 - x1;
    originHeight = y2 - y1;
    // A straight line has no rectangle to map from.
    envelopeShown = tarnix::ui::envelope_strictly_convex(corners);
    if (!envelopeShown) {
        canvas->workspace->SetStatusMessage(CQB_WString(kFlatSelectionString).c_str());
    }
}

bool CQB_VemoToolUI_Distort::IsEnvelopeConvex() const {
    return tarnix::ui::envelope_convex(corners);
}

bool CQB_VemoToolUI_Distort::ApplyEnvelope(std::uint32_t flags) {
    CQB_VemoPage* p = page();
    CQB_Matrix3x3 map;
    const tarnix::ui::EnvelopeOrigin origin{originLeft, originTop, originWidth, originHeight};
    if (!p || !tarnix::ui::envelope_matrix(corners, origin, &map)) {
        return false;
    }
    for (CQB_VemoObject* object : p->selection.objects) {
        if (!maps_in_front(*object, map)) {
            return false;
        }
    }
    for (CQB_VemoObject* object : p->selection.objects) {
        object->ApplyPerspective(map, 0);
    }
    last_map_ = map;
    has_map_ = true;
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (flags & kApplyLive) {
        canvas->documentLayer.DrawOnto(nullptr, screen, nullptr);
        if (screen.cr) {
            cairo_save(screen.cr);
            canvas->ApplyViewTransform(screen);
            p->selection.DrawSelected(screen, kLiveDrawMode);
            cairo_restore(screen.cr);
        }
        canvas->DrawDistortFrame(screen);
        canvas->PresentRect(nullptr);
    } else if (flags & kApplyFull) {
        canvas->RenderDocument(canvas->documentLayer, 255);
        canvas->documentLayer.DrawOnto(nullptr, screen, nullptr);
        canvas->DrawDistortFrame(screen);
        canvas->DrawRulerMarkers(false);
        canvas->PresentScreen();
    }
    return true;
}

void CQB_VemoToolUI_Distort::BeginDistortion() {
    CQB_VemoPage* p = page();
    if (distortActive || !p) {
        return;
    }
    CQB_VemoCanvasHost* workspace = canvas->workspace;
    undoAction = tarnix::ui::start_edit_step(*workspace, CQB_WString(kDistortString),
                                             CQB_UndoAction_Vemo::kSnapshotMode);
    CQB_VemoSelectionList& selection = p->selection;
    tarnix::document::RefreshTopLevelObjects(selection, 2);
    // Each source's replacement takes its place in its parent; find it there afterwards.
    struct Place {
        CQB_VemoObject* parent;
        int index;
    };
    std::vector<Place> places;
    CQB_VemoObjectUtilsPath convert;
    for (CQB_VemoObject* object : selection.objects) {
        convert.sources.push_back(object);
        places.push_back({object->parent, object->parent ? object->parent->IndexOfChild(object)
                                                         : -1});
    }
    selection.Clear();
    if (convert.ConvertSources()) {
        for (const Place& place : places) {
            if (place.parent && place.index >= 0 &&
                static_cast<std::size_t>(place.index) < place.parent->children.size()) {
                selection.Add(place.parent->children[place.index].get(), false, true);
            }
        }
    }
    distortActive = true;
}

void CQB_VemoToolUI_Distort::Finish() {
    CQB_VemoPage* p = page();
    if (distortActive && p) {
        // The warped positions become the objects' own, so the next distortion starts there.
        if (has_map_) {
            for (CQB_VemoObject* object : p->selection.objects) {
                object->ApplyPerspective(last_map_, 0x10);
            }
        }
        tarnix::ui::add_edit_step(*canvas->workspace, std::move(undoAction),
                                  CQB_UndoAction_Vemo::kSnapshotMode);
    }
    undoAction.reset();
    has_map_ = false;
    distortActive = false;
    hoverHandle = 0;
}

int CQB_VemoToolUI_Distort::PressHandle(double x, double y) const {
    CQB_VemoPage* p = page();
    if (!envelopeShown || !p || p->selection.CountLeafObjects(nullptr) == 0) {
        return 0;
    }
    double px = 0;
    double py = 0;
    canvas->DocumentToClient(x, y, &px, &py);
    const double half = handleSize / 2.0;
    for (int k = 0; k < 4; ++k) {
        double cx = 0;
        double cy = 0;
        canvas->DocumentToClient(corners[k].x, corners[k].y, &cx, &cy);
        if (std::fabs(px - cx) <= half && std::fabs(py - cy) <= half) {
            return k + 1;
        }
    }
    return 0;
}

bool CQB_VemoToolUI_Distort::OnButtonDown(int, int, std::uint32_t keys) {
    CQB_VemoPage* p = page();
    if (!p) {
        return true;
    }
    double x = 0;
    double y = 0;
    pointer(&x, &y, false);
    if (const int k = PressHandle(x, y)) {
        BeginCornerDrag(k);
        return false;
    }
    CQB_VemoSelectionList& selection = p->selection;
    if (CQB_VemoObject* hit = tarnix::ui::find_object_under(*p, x, y, false)) {
        const bool selected = std::find(selection.objects.begin(), selection.objects.end(),
                                        hit) != selection.objects.end();
        if (selected) {
            if (envelopeShown) {
                BeginMoveEnvelope();
            }
            return false;
        }
        Finish();
        if (!(keys & CQB_VemoControlMatUI::kShiftFlag)) {
            selection.Clear();
        }
        selection.Add(hit, false, false);
        ResetEnvelope(selection);
        canvas->workspace->OnSelectionChanged(&selection, 1);
        repaint(true, false);
        return false;
    }
    if (!selection.objects.empty()) {
        Finish();
        selection.Clear();
        envelopeShown = false;
        canvas->workspace->OnSelectionChanged(&selection, 0);
    }
    repaint(false, true);
    canvas->BeginDrag(x, y, kDragMarquee, nullptr);
    return true;
}

void CQB_VemoToolUI_Distort::begin_drag(int mode, const Corner& grab_from, bool paint) {
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    double x = 0;
    double y = 0;
    pointer(&x, &y, false);
    if (paint) {
        repaint(false, true);
    }
    std::copy(std::begin(corners), std::end(corners), std::begin(drag_start_corners_));
    BeginDistortion();
    // After the conversion, so that Esc finds the converted objects' own state.
    tarnix::document::BeginEdit(p->selection);
    canvas->BeginDrag(x, y, mode,
                      tarnix::ui::begin_edit_step(*canvas->workspace, CQB_WString(kDistortString)));
    canvas->drag.grabOffsetX = x - grab_from.x;
    canvas->drag.grabOffsetY = y - grab_from.y;
}

void CQB_VemoToolUI_Distort::BeginCornerDrag(int corner) {
    if (corner < 1 || corner > 4 || !envelopeShown) {
        return;
    }
    begin_drag(2 * corner, corners[corner - 1], true);
}

void CQB_VemoToolUI_Distort::BeginMoveEnvelope() {
    begin_drag(kDragEnvelope, corners[0], false);
}

bool CQB_VemoToolUI_Distort::OnMouseMove(int, int, std::uint32_t) {
    if (!page()) {
        return false;
    }
    const int mode = canvas->captureMode;
    if (mode == kDragMarquee) {
        DragMarquee();
        return false;
    }
    if (is_corner_drag(mode)) {
        DragCorner(mode / 2);
        return true;
    }
    if (mode == kDragEnvelope) {
        DragEnvelope();
        return true;
    }
    if (mode != 0) {
        return false;
    }
    double x = 0;
    double y = 0;
    pointer(&x, &y, true);
    const int before = hoverHandle;
    if (HoverHandle(x, y)) {
        if (before != hoverHandle) {
            repaint(true, false);
        }
        return false;
    }
    CQB_VemoObject* object = tarnix::ui::find_object_under(*page(), x, y, false);
    if (object) {
        canvas->SetCursorKind(kCursorObject, false);
        if (object != canvas->hoverObject) {
            draw_highlighted(object);
        }
        return false;
    }
    canvas->SetCursorKind(kCursorArrow, false);
    if (canvas->hoverObject) {
        canvas->hoverObject = nullptr;
        repaint(true, false);
    } else if (before != 0) {
        repaint(true, false);
    }
    return false;
}

bool CQB_VemoToolUI_Distort::HoverHandle(double x, double y) {
    hoverHandle = PressHandle(x, y);
    return hoverHandle != 0;
}

void CQB_VemoToolUI_Distort::draw_highlighted(CQB_VemoObject* object) {
    tarnix::ui::draw_hover_outline(*canvas, object, kHoverDrawMode);
    canvas->DrawDistortFrame(canvas->screenBuffer);
    canvas->PresentScreen();
}

void CQB_VemoToolUI_Distort::DragCorner(int corner) {
    if (corner < 1 || corner > 4) {
        return;
    }
    double x = 0;
    double y = 0;
    pointer(&x, &y, false);
    const Corner wanted{x - canvas->drag.grabOffsetX, y - canvas->drag.grabOffsetY};
    const Corner before = corners[corner - 1];
    if (tarnix::ui::move_envelope_corner(corners, corner - 1, wanted) &&
        !ApplyEnvelope(kApplyLive)) {
        // The objects stay mapped by the corners they show.
        corners[corner - 1] = before;
    }
}

void CQB_VemoToolUI_Distort::DragEnvelope() {
    double x = 0;
    double y = 0;
    pointer(&x, &y, false);
    CQB_VemoDragState& drag = canvas->drag;
    const double dx = x - drag.currentX;
    const double dy = y - drag.currentY;
    Corner before[4];
    std::copy(std::begin(corners), std::end(corners), std::begin(before));
    for (Corner& c : corners) {
        c.x += dx;
        c.y += dy;
    }
    if (!ApplyEnvelope(kApplyLive)) {
        std::copy(std::begin(before), std::end(before), std::begin(corners));
        return;
    }
    drag.currentX = x;
    drag.currentY = y;
}

void CQB_VemoToolUI_Distort::draw_marquee_band(int* left, int* top, int* right,
                                               int* bottom) const {
    const ::win::RECT box = tarnix::ui::drag_client_box(*canvas);
    *left = box.left - kBandMargin;
    *top = box.top - kBandMargin;
    *right = box.right + kBandMargin;
    *bottom = box.bottom + kBandMargin;
}

void CQB_VemoToolUI_Distort::DragMarquee() {
    CQB_VemoDragState& drag = canvas->drag;
    RECT before{0, 0, 0, 0};
    draw_marquee_band(&before.left, &before.top, &before.right, &before.bottom);
    double x = 0;
    double y = 0;
    pointer(&x, &y, false);
    drag.currentX = x;
    drag.currentY = y;
    RECT after{0, 0, 0, 0};
    draw_marquee_band(&after.left, &after.top, &after.right, &after.bottom);
    const RECT both{std::min(before.left, after.left), std::min(before.top, after.top),
                    std::max(before.right, after.right), std::max(before.bottom, after.bottom)};
    CQB_DrawContext& screen = canvas->screenBuffer;
    if (screen.cr) {
        canvas->documentLayer.DrawOnto(nullptr, screen, nullptr);
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        canvas->DocumentToClient(drag.startX, drag.startY, &x0, &y0);
        canvas->DocumentToClient(x, y, &x1, &y1);
        tarnix::ui::stroke_dashed_band(screen.cr, x0, y0, x1, y1);
        canvas->PresentRect(&both);
    }
    const double factor = canvas->GetUnitFactor();
    canvas->workspace->ShowCursorPosition(x * factor, y * factor);
}

void CQB_VemoToolUI_Distort::FinishMarquee() {
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    CQB_VemoDragState& drag = canvas->drag;
    RECT area{0, 0, 0, 0};
    draw_marquee_band(&area.left, &area.top, &area.right, &area.bottom);
    if (canvas->screenBuffer.cr) {
        canvas->documentLayer.DrawSurfaceRect(area.left, area.top, area.left, area.top,
                                              area.right - area.left, area.bottom - area.top,
                                              canvas->screenBuffer);
        canvas->PresentRect(&area);
    }
    p->selection.Clear();
    const Box band{drag.startX, drag.startY, drag.currentX, drag.currentY};
    tarnix::ui::select_in_band(*p, band, canvas->IsShiftKeyDown());
    ResetEnvelope(p->selection);
    repaint(true, false);
    canvas->workspace->OnSelectionChanged(&p->selection, 0);
}

void CQB_VemoToolUI_Distort::FinishCornerDrag() {
    CQB_VemoPage* p = page();
    if (!p) {
        return;
    }
    ApplyEnvelope(kApplyFull);
    canvas->RenderDocument(canvas->documentLayer, 255);
    double x = 0;
    double y = 0;
    pointer(&x, &y, false);
    draw_highlighted(tarnix::ui::find_object_under(*p, x, y, true));
    canvas->workspace->RefreshLayersPanel(false);
}

bool CQB_VemoToolUI_Distort::OnButtonUp(int, int, std::uint32_t) {
    CQB_VemoPage* p = page();
    if (!p) {
        return false;
    }
    const int mode = canvas->captureMode;
    if (mode == kDragMarquee) {
        FinishMarquee();
    } else if (is_corner_drag(mode) || mode == kDragEnvelope) {
        FinishCornerDrag();
    }
    p->selection.editBegun = 0;
    canvas->EndDrag(false);
    canvas->DrawRulerMarkers(true);
    return true;
}

bool CQB_VemoToolUI_Distort::OnEscapeKey() {
    CQB_VemoPage* p = page();
    const int mode = canvas->captureMode;
    if (mode == kDragMarquee) {
        FinishMarquee();
    } else if ((is_corner_drag(mode) || mode == kDragEnvelope) && p) {
        // Back to where this drag began: the corners as they were, the objects mapped by them.
        canvas->drag.undoAction.reset();
        std::copy(std::begin(drag_start_corners_), std::end(drag_start_corners_),
                  std::begin(corners));
        tarnix::document::RestoreTransforms(p->selection);
        canvas->workspace->RefreshProperties();
        FinishCornerDrag();
    }
    if (mode != 0) {
        canvas->EndDrag(false);
    }
    if (p) {
        p->selection.editBegun = 0;
    }
    return false;
}

void CQB_VemoToolUI_Distort::SelectAll() {
    Finish();
    CQB_VemoToolUI::SelectAll();
    if (CQB_VemoPage* p = page()) {
        ResetEnvelope(p->selection);
        repaint(true, false);
    }
}

bool CQB_VemoToolUI_Distort::NudgeSelection(int direction) {
    if (CQB_VemoPage* p = page()) {
        tarnix::ui::NudgeSelectionStep(*canvas->workspace, p->selection, direction,
                                       kDistortString);
    }
    return true;
}
