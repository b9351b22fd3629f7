// The canvas's drag steps: moving, resizing and rotating the selection with snapping, moving and
// deleting selected nodes, each presenting only what it changed and reporting in the status bar.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "ui/canvas/client_rect.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/drag_math.h"
#include "ui/host/canvas_host.h"

using tarnix::geometry::Box;
using tarnix::ui::grown;
using ::win::RECT;

namespace {

// Pixels around the selection and the snap lines that a step repaints.
constexpr int kFeedbackMargin = 8;
// The smallest width or height a resize leaves, in inches.
constexpr double kMinimumSize = 0.005;
// "Delete nodes"
constexpr unsigned kDeleteNodesString = 772;

// Draw-mode words of the drag steps.
constexpr std::uint32_t kMoveDrawMode = DRAW_STROKE | DRAW_CHILDREN | DRAW_LAYER_COLOR |
                                        DRAW_NO_RHINESTONE;
constexpr std::uint32_t kRotateDrawMode = kMoveDrawMode | DRAW_HAIRLINE;
constexpr std::uint32_t kNodeDrawMode = DRAW_STROKE | DRAW_CHILDREN | DRAW_NODE_MARKS |
                                        DRAW_NO_RHINESTONE;

using Mat = CQB_VemoControlMatUI;
constexpr std::uint32_t kCorners =
    Mat::kHandleTopLeft | Mat::kHandleTopRight | Mat::kHandleBottomLeft | Mat::kHandleBottomRight;

bool is_empty(const RECT& r) {
    return r.left == r.right && r.top == r.bottom;
}

RECT united(const RECT& a, const RECT& b) {
    return tarnix::ui::united_unless(a, b, is_empty);
}

// The snap index edges of the handle's moving sides.
std::uint32_t resize_edge_mask(std::uint32_t handle) {
    using Index = CQB_VemoSnapIndex;
    switch (handle & 0xFF) {
        case Mat::kHandleTopLeft:
            return Index::kSnapLeft | Index::kSnapTop;
        case Mat::kHandleTop:
            return Index::kSnapTop;
        case Mat::kHandleTopRight:
            return Index::kSnapTop | Index::kSnapRight;
        case Mat::kHandleLeft:
            return Index::kSnapLeft;
        case Mat::kHandleRight:
            return Index::kSnapRight;
        case Mat::kHandleBottomLeft:
            return Index::kSnapLeft | Index::kSnapBottom;
        case Mat::kHandleBottom:
            return Index::kSnapBottom;
        case Mat::kHandleBottomRight:
            return Index::kSnapRight | Index::kSnapBottom;
        default: return 0;
    }
}

// Object edges take part only with object snapping on; grid and guide cells have no object.
void drop_object_edges(CQB_VemoSnapResult* result) {
    for (CQB_VemoSnapEdge** edge : {&result->x1, &result->x_center, &result->x2, &result->y1,
                                    &result->y_center, &result->y2}) {
        if (*edge && (*edge)->object) {
            *edge = nullptr;
        }
    }
}

// The size along one axis once its low or its high edge lies on a snapped line: the opposite
// edge stays, or about the centre both move.
double snapped_size(const CQB_VemoSnapEdge* low, const CQB_VemoSnapEdge* high, double start,
                    double size, double centre, bool centered) {
    double length = 0;
    if (low) {
        const double edge = low->pos / kInternalUnitsPerInch;
        length = centered ? 2 * (centre - edge) : start + size - edge;
    } else {
        const double edge = high->pos / kInternalUnitsPerInch;
        length = centered ? 2 * (edge - centre) : edge - start;
    }
    return std::max(length, kMinimumSize);
}

bool any_edge(const CQB_VemoSnapResult& r) {
    return r.x1 || r.x_center || r.x2 || r.y1 || r.y_center || r.y2;
}

}  // namespace

void CQB_VemoControlMatUI::show_selection_bounds() {
    CQB_VemoPage* page = current_page();
    if (!page) {
        return;
    }
    Box bounds;
    page->selection.GetBounds(&bounds, false);
    const std::wstring text = tarnix::ui::bounds_readout(bounds, GetUnitFactor());
    workspace->SetStatusMessage(text.c_str());
}

void CQB_VemoControlMatUI::present_drag_step(const RECT& before, const CQB_VemoSnapResult* snap) {
    CQB_VemoPage* page = current_page();
    workspace->RefreshPositionSection();
    if (!page || !screenBuffer.cr) {
        return;
    }
    if (!is_empty(feedbackRect)) {
        documentLayer.DrawSurfaceRect(feedbackRect.left, feedbackRect.top, feedbackRect.left,
                                      feedbackRect.top, feedbackRect.right - feedbackRect.left,
                                      feedbackRect.bottom - feedbackRect.top, screenBuffer);
    }
    cairo_save(screenBuffer.cr);
    ApplyViewTransform(screenBuffer);
    page->selection.DrawSelected(screenBuffer, kMoveDrawMode);
    CQB_Rect after{0, 0, 0, 0};
    GetSelectionRectInClient(&after);
    RECT painted = united(grown(before, kFeedbackMargin), grown(after, kFeedbackMargin));
    int dirty[4] = {};
    if (snap && page->snap_index.DrawSnapLines(page->selection, *snap, screenBuffer, dirty) > 0) {
        CQB_Rect lines{0, 0, 0, 0};
        UnitRectToClient(CQB_Rect{dirty[0], dirty[1], dirty[2], dirty[3]}, &lines);
        painted = united(painted, grown(lines, kFeedbackMargin));
    }
    cairo_restore(screenBuffer.cr);
    DrawRulerMarkers(false);
    const RECT present = united(feedbackRect, painted);
    PresentRect(&present);
    feedbackRect = painted;
    show_selection_bounds();
}

CQB_VemoPage* CQB_VemoControlMatUI::begin_drag_step(int dragging, CQB_Rect* before) {
    CQB_VemoPage* page = current_page();
    if (!page || page->selection.objects.empty()) {
        return nullptr;
    }
    GetSelectionRectInClient(before);
    note_drag_start();
    page->selection.SetDragging(dragging);
    return page;
}

void CQB_VemoControlMatUI::DragMoveSelection(double x, double y, std::uint32_t flags) {
    CQB_Rect before{0, 0, 0, 0};
    CQB_VemoPage* page = begin_drag_step(1, &before);
    if (!page) {
        return;
    }
    CQB_VemoSelectionList& selection = page->selection;
    Box bounds;
    selection.GetBounds(&bounds, false);
    const double w = (bounds.x2 - bounds.x1) / kInternalUnitsPerInch;
    const double h = (bounds.y2 - bounds.y1) / kInternalUnitsPerInch;

    // Snap candidates: grid, then guides, then object edges and centres; the first rule that
    // finds any wins.
    const CQB_AppSettings& settings = GetAppSettings();
    CQB_VemoSnapResult found;
    bool snapped = false;
    if (settings.snap_obj || g_snap_to_grid || g_snap_to_guides) {
        const double box[4] = {x * kInternalUnitsPerInch, y * kInternalUnitsPerInch,
                               (x + w) * kInternalUnitsPerInch, (y + h) * kInternalUnitsPerInch};
        page->snap_index.FindSnapForRect(box, 0xF, &found);
        if (!settings.snap_obj) {
            drop_object_edges(&found);
        }
        snapped = any_edge(found);
    }
    if (snapped) {
        if (found.x1) {
            x = found.x1->pos / kInternalUnitsPerInch;
        } else if (found.x2) {
            x = found.x2->pos / kInternalUnitsPerInch - w;
        } else if (found.x_center) {
            x = found.x_center->pos / kInternalUnitsPerInch - w / 2;
        }
        if (found.y1) {
            y = found.y1->pos / kInternalUnitsPerInch;
        } else if (found.y2) {
            y = found.y2->pos / kInternalUnitsPerInch - h;
        } else if (found.y_center) {
            y = found.y_center->pos / kInternalUnitsPerInch - h / 2;
        }
    }
    tarnix::document::RestoreTransforms(selection);
    if (settings.keep_drag_objects_on_mat) {
        x = std::clamp(x, -w, std::max(-w, static_cast<double>(matWholeWidth)));
        y = std::clamp(y, -h, std::max(-h, static_cast<double>(matWholeHeight)));
    }
    if (flags & kMoveConstrained) {
        Box start;
        selection.GetBounds(&start, false);
        const double cx0 = (start.x1 + start.x2) / 2 / kInternalUnitsPerInch;
        const double cy0 = (start.y1 + start.y2) / 2 / kInternalUnitsPerInch;
        double cx = x + w / 2;
        double cy = y + h / 2;
        tarnix::ui::constrain_to_45(cx0, cy0, &cx, &cy);
        x = cx - w / 2;
        y = cy - h / 2;
    }
    if ((flags & kMoveX) && (flags & kMoveY)) {
        tarnix::document::MoveTo(selection, x, y);
    } else if (flags & kMoveX) {
        tarnix::document::SetLeft(selection, x);
    } else if (flags & kMoveY) {
        tarnix::document::SetTop(selection, y);
    }
    // Every line the selection now lies on exactly is shown, the snapped one among them.
    CQB_VemoSnapResult coinciding;
    if (snapped) {
        Box now;
        selection.GetBounds(&now, false);
        const double box[4] = {now.x1, now.y1, now.x2, now.y2};
        page->snap_index.FindSnapForRect(box, 0xF | CQB_VemoSnapIndex::kSnapExact, &coinciding);
        if (!settings.snap_obj) {
            drop_object_edges(&coinciding);
        }
    }
    present_drag_step(before, snapped ? &coinciding : nullptr);
}

void CQB_VemoControlMatUI::DragResizeSelection(double gl, double gt, double gr, double gb,
                                               bool keepProportions, std::uint32_t handleBits) {
    CQB_Rect before{0, 0, 0, 0};
    CQB_VemoPage* page = begin_drag_step(2, &before);
    if (!page) {
        return;
    }
    CQB_VemoSelectionList& selection = page->selection;
    tarnix::document::RestoreTransforms(selection);
    const CQB_AppSettings& settings = GetAppSettings();
    Box bounds;
    selection.GetBounds(&bounds, false);
    const double x0 = bounds.x1 / kInternalUnitsPerInch;
    const double y0 = bounds.y1 / kInternalUnitsPerInch;
    const double w0 = (bounds.x2 - bounds.x1) / kInternalUnitsPerInch;
    const double h0 = (bounds.y2 - bounds.y1) / kInternalUnitsPerInch;
    const bool centered = handleBits & kResizeAboutCentre;
    if (w0 == 0) {
        gr = 0;
    }
    if (h0 == 0) {
        gb = 0;
    }
    if (centered) {
        gl = gr;
        gt = gb;
    }
    double width = w0 + gl + gr;
    double height = h0 + gt + gb;

    const bool proportions =
        keepProportions || (settings.keep_proportions_free_transform &&
                            tarnix::document::GetKeepAspectRatio(selection));
    const std::uint32_t handle = handleBits & 0xFF;
    const bool moves_x = handle & (kCorners | kHandleLeft | kHandleRight);
    const bool moves_y = handle & (kCorners | kHandleTop | kHandleBottom);
    const bool reference = selectionWidth > 0 && selectionHeight > 0;
    auto height_follows = [&] { height = width * selectionHeight / selectionWidth; };
    auto width_follows = [&] { width = height * selectionWidth / selectionHeight; };
    if (proportions && reference) {
        if (moves_x && width != selectionWidth) {
            height_follows();
        } else if (moves_y) {
            width_follows();
        }
    }
    width = std::max(width, kMinimumSize);
    height = std::max(height, kMinimumSize);

    const double cx = x0 + w0 / 2;
    const double cy = y0 + h0 / 2;
    const bool keeps_right = handle & (kHandleTopLeft | kHandleLeft | kHandleBottomLeft);
    const bool keeps_bottom = handle & (kHandleTopLeft | kHandleTop | kHandleTopRight);
    auto place_x = [&] {
        return centered ? cx - width / 2 : keeps_right ? x0 + w0 - width : x0;
    };
    auto place_y = [&] {
        return centered ? cy - height / 2 : keeps_bottom ? y0 + h0 - height : y0;
    };
    double nx = place_x();
    double ny = place_y();

    CQB_VemoSnapResult found;
    const CQB_VemoSnapResult* drawn = nullptr;
    if (settings.snap_obj) {
        const double box[4] = {nx * kInternalUnitsPerInch, ny * kInternalUnitsPerInch,
                               (nx + width) * kInternalUnitsPerInch,
                               (ny + height) * kInternalUnitsPerInch};
        page->snap_index.FindSnapForRect(box, resize_edge_mask(handle), &found);
        found.x_center = found.y_center = nullptr;
        if (found.x1 || found.x2) {
            width = snapped_size(found.x1, found.x2, x0, w0, cx, centered);
            if (proportions && reference) {
                height_follows();
                height = std::max(height, kMinimumSize);
                found.y1 = found.y2 = nullptr;
            }
        }
        if (found.y1 || found.y2) {
            height = snapped_size(found.y1, found.y2, y0, h0, cy, centered);
            if (proportions && reference) {
                width_follows();
                width = std::max(width, kMinimumSize);
            }
        }
        nx = place_x();
        ny = place_y();
        drawn = any_edge(found) ? &found : nullptr;
    }
    tarnix::document::ScaleTo(selection, width, height, false, false);
    tarnix::document::MoveTo(selection, nx, ny);
    present_drag_step(before, drawn);
}

void CQB_VemoControlMatUI::DragRotateSelection(double dx, double dy, int kind) {
    CQB_VemoPage* page = current_page();
    if (!page || page->selection.objects.empty()) {
        return;
    }
    CQB_VemoSelectionList& selection = page->selection;
    double angle = drag.startAngle - std::atan2(dy, dx) * 180 / std::numbers::pi;
    if (IsShiftKeyDown()) {
        angle = tarnix::ui::constrain_angle(angle, GetAppSettings().angle_constrain);
    }
    note_drag_start();
    selection.SetDragging(3);
    tarnix::document::RestoreTransforms(selection);
    if (kind == 2) {
        tarnix::document::Skew(selection, angle, 0);
    } else if (kind == 4) {
        tarnix::document::Skew(selection, 0, angle);
    } else {
        tarnix::document::Rotate(selection, angle);
    }
    rotationAngle = angle;
    workspace->RefreshPositionSection();
    if (screenBuffer.cr) {
        // A rotated selection's extent is not tracked, so the whole buffer is repainted.
        documentLayer.DrawOnto(nullptr, screenBuffer, nullptr);
        cairo_save(screenBuffer.cr);
        ApplyViewTransform(screenBuffer);
        selection.DrawSelected(screenBuffer, kRotateDrawMode);
        cairo_restore(screenBuffer.cr);
        DrawRulerMarkers(false);
        PresentRect(nullptr);
    }
    workspace->SetStatusText(tarnix::ui::rotation_text(angle).c_str());
    show_selection_bounds();
}

void CQB_VemoControlMatUI::MoveSelectedNodes(double dx, double dy,
                                             const CQB_VemoSnapResult* snap) {
    CQB_VemoPage* page = current_page();
    if (!page) {
        return;
    }
    page->selection.nodes.MoveSelectedNodes(dx, dy);
    workspace->RefreshPositionSection();
    if (!nodeLayer.cr || !screenBuffer.cr) {
        return;
    }
    documentLayer.DrawOnto(nullptr, nodeLayer, nullptr);
    cairo_save(nodeLayer.cr);
    ApplyViewTransform(nodeLayer);
    page->selection.DrawSelected(nodeLayer, kNodeDrawMode);
    if (snap) {
        page->snap_index.DrawSnapLines(page->selection, *snap, nodeLayer, nullptr);
    }
    cairo_restore(nodeLayer.cr);
    nodeLayer.DrawOnto(nullptr, screenBuffer, nullptr);
    DrawRulerMarkers(false);
    PresentRect(nullptr);
}

void CQB_VemoControlMatUI::DeleteSelectedNodes() {
    CQB_VemoPage* page = current_page();
    if (!page) {
        return;
    }
    // The node list keeps no undo items of its own: the step is the page before and after.
    std::unique_ptr<CQB_UndoAction_Vemo> action = tarnix::ui::start_edit_step(
        *workspace, CQB_WString(kDeleteNodesString), CQB_UndoAction_Vemo::kSnapshotMode);
    std::vector<CQB_VemoObject*> emptied;
    std::vector<CQB_VemoNodeRecord> survivors;
    page->selection.nodes.DeleteSelectedNodes(&emptied, nullptr, &survivors);
    ++g_change_counter;
    if (!emptied.empty()) {
        page->selection.Clear();
        // A text-on-path pair goes as a whole. Two emptied members of one pair take the same
        // object, which must be deleted once.
        std::vector<CQB_VemoObject*> taken;
        for (CQB_VemoObject* object : emptied) {
            CQB_VemoObject* whole =
                object->parent && object->parent->kind == kKindTextOnPath ? object->parent : object;
            if (std::find(taken.begin(), taken.end(), whole) == taken.end()) {
                taken.push_back(whole);
            }
        }
        // Deleting an object also deletes the groups and layers it leaves empty.
        for (CQB_VemoObject* object : taken) {
            page->DeleteObject(object, nullptr, action.get());
        }
        workspace->OnSelectionChanged(&page->selection, 0);
    }
    page->selection.ReselectNodes(survivors);
    tarnix::ui::add_edit_step(*workspace, std::move(action), CQB_UndoAction_Vemo::kSnapshotMode);
    RenderDocument(documentLayer, 255);
    if (nodeLayer.cr && screenBuffer.cr) {
        documentLayer.DrawOnto(nullptr, nodeLayer, nullptr);
        cairo_save(nodeLayer.cr);
        ApplyViewTransform(nodeLayer);
        page->selection.DrawSelected(nodeLayer, DRAW_CHILDREN | DRAW_NODE_MARKS);
        cairo_restore(nodeLayer.cr);
        nodeLayer.DrawOnto(nullptr, screenBuffer, nullptr);
        DrawSelectionFrame(screenBuffer);
        DrawRulerMarkers(false);
        PresentScreen();
    }
    workspace->RefreshLayersPanel(false);
}
