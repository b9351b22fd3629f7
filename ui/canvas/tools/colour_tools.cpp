// The eyedropper and gradient tools.
#include "ui/canvas/tools/colour_tools.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <cairo.h>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_transforms.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_links.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tools/band_feedback.h"
#include "ui/host/canvas_host.h"

using ::win::RECT;

namespace {

// The topmost search's flags: visible and unlocked objects, hit by their paths.
constexpr std::uint32_t kSampleSearch = 5;
// "dropper_sample": 0 fill and stroke, 1 fill, 2 stroke.
constexpr int kSampleFill = 1;
constexpr int kSampleStroke = 2;
// ApplySampledFill and ApplySampledStroke: 1 applies to the selection, 2 only shows.
constexpr int kApplySample = 1;
constexpr int kShowSample = 2;

bool uses_fill() {
    return GetAppSettings().dropper_sample != kSampleStroke;
}

bool uses_stroke() {
    return GetAppSettings().dropper_sample != kSampleFill;
}

// Where the dropper samples: the pointer with the cursor offset, in client pixels and in inches.
struct SamplePoint {
    int px = 0;
    int py = 0;
    double x = 0;
    double y = 0;
};

// The sample point; none without a current page.
std::optional<SamplePoint> sample_point(const CQB_VemoControlMatUI& canvas) {
    if (!canvas.current_page()) {
        return std::nullopt;
    }
    SamplePoint point;
    canvas.GetCursorPoint(&point.px, &point.py);
    point.px += canvas.cursorOffset.x;
    point.py += canvas.cursorOffset.y;
    canvas.ClientToDocument(point.px, point.py, &point.x, &point.y);
    return point;
}

}  // namespace

// ---- eyedropper ---------------------------------------------------------------------------------

bool CQB_VemoToolUI_EyeDropper::OnButtonDown(int, int, std::uint32_t) {
    const std::optional<SamplePoint> point = sample_point(*canvas);
    if (!point) {
        return true;
    }
    canvas->BeginDrag(point->x, point->y, kDragEyedropper, nullptr);
    canvas->drag.active = 1;
    canvas->drag.originX = point->px;
    canvas->drag.originY = point->py;
    Sample(point->x, point->y, false);
    return true;
}

bool CQB_VemoToolUI_EyeDropper::OnMouseMove(int, int, std::uint32_t) {
    if (canvas->captureMode == kDragEyedropper) {
        int px = 0;
        int py = 0;
        canvas->GetCursorPoint(&px, &py);
        SampleAtCursor(px, py);
    }
    return false;
}

// Only the release point counts: what the press showed is not applied.
bool CQB_VemoToolUI_EyeDropper::OnButtonUp(int, int, std::uint32_t) {
    const std::optional<SamplePoint> point = sample_point(*canvas);
    if (!point) {
        return true;
    }
    Sample(point->x, point->y, true);
    canvas->EndDrag(false);
    return true;
}

bool CQB_VemoToolUI_EyeDropper::SampleAtCursor(int px, int py) {
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px + canvas->cursorOffset.x, py + canvas->cursorOffset.y, &x, &y);
    return Sample(x, y, false);
}

bool CQB_VemoToolUI_EyeDropper::Sample(double x, double y, bool apply) {
    CQB_VemoPage* page = canvas->current_page();
    CQB_VemoObject* root = page ? page->GetRoot() : nullptr;
    if (!root) {
        return false;
    }
    CQB_VemoCanvasHost& workspace = *canvas->workspace;
    CQB_VemoObject* source = root->FindTopmostAt(x, y, nullptr, 0, 0, kSampleSearch);
    canvas->drag.secondObject = source;
    if (!source) {
        if (uses_stroke()) {
            workspace.ApplySampledStroke(nullptr, kShowSample, nullptr);
        }
        workspace.ApplySampledFill(nullptr, x, y, kShowSample, nullptr);
        return true;
    }
    if (!apply) {
        if (uses_fill()) {
            workspace.ApplySampledFill(source, x, y, kShowSample, nullptr);
        }
        if (uses_stroke()) {
            workspace.ApplySampledStroke(source, kShowSample, nullptr);
        }
        return true;
    }
    workspace.RecordUndoStep(CQB_WString(kFillStrokeString), 0,
                             [&](CQB_UndoAction_Vemo& action) {
                                 if (uses_fill()) {
                                     workspace.ApplySampledFill(source, x, y, kApplySample,
                                                                &action);
                                 }
                                 if (uses_stroke()) {
                                     workspace.ApplySampledStroke(source, kApplySample, &action);
                                 }
                             });
    return true;
}

// ---- gradient -----------------------------------------------------------------------------------

CQB_VemoToolUI_Gradient::CQB_VemoToolUI_Gradient(CQB_VemoControlMatUI* canvas)
    : ModeDragTool(canvas, kDragGradient) {}

bool CQB_VemoToolUI_Gradient::OnButtonDown(int, int, std::uint32_t) {
    double x = 0;
    double y = 0;
    canvas->GetCursorDocumentPoint(&x, &y);
    canvas->BeginDrag(x, y, kDragGradient, nullptr);
    canvas->drag.active = 1;
    CQB_Rect selection{};
    if (canvas->GetSelectionRectInClient(&selection) && canvas->screenBuffer.cr) {
        const RECT r{selection.left - 8, selection.top - 8, selection.right + 8,
                     selection.bottom + 8};
        canvas->documentLayer.DrawSurfaceRect(r.left, r.top, r.left, r.top, r.right - r.left,
                                              r.bottom - r.top, canvas->screenBuffer);
    }
    return true;
}

void CQB_VemoToolUI_Gradient::UpdateGradientLine(int px, int py) {
    CQB_VemoDragState& drag = canvas->drag;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    canvas->DocumentToClient(drag.startX, drag.startY, &x0, &y0);
    canvas->DocumentToClient(drag.currentX, drag.currentY, &x1, &y1);
    const RECT before{static_cast<int>(std::min(x0, x1)) - 10,
                      static_cast<int>(std::min(y0, y1)) - 10,
                      static_cast<int>(std::max(x0, x1)) + 11,
                      static_cast<int>(std::max(y0, y1)) + 11};
    double x = 0;
    double y = 0;
    canvas->ClientToDocument(px, py, &x, &y);
    drag.currentX = x;
    drag.currentY = y;
    cairo_t* cr = canvas->screenBuffer.cr;
    if (!cr) {
        return;
    }
    canvas->documentLayer.DrawSurfaceRect(before.left, before.top, before.left, before.top,
                                          before.right - before.left, before.bottom - before.top,
                                          canvas->screenBuffer);
    canvas->DocumentToClient(x, y, &x1, &y1);
    tarnix::ui::stroke_dashed_line(cr, x0, y0, x1, y1);
    const RECT both{std::min<int>(before.left, static_cast<int>(x1) - 1),
                    std::min<int>(before.top, static_cast<int>(y1) - 1),
                    std::max<int>(before.right, static_cast<int>(x1) + 2),
                    std::max<int>(before.bottom, static_cast<int>(y1) + 2)};
    canvas->PresentRect(&both);
}

// The selection's gradient points change as one undo step, so the edit can be undone and later
// page snapshots agree with the history.
void CQB_VemoToolUI_Gradient::FinishGradientLine() {
    CQB_VemoPage* page = canvas->current_page();
    if (!page) {
        return;
    }
    const CQB_VemoDragState& drag = canvas->drag;
    CQB_VemoSelectionList& selection = page->selection;
    canvas->workspace->RecordUndoStep(
        CQB_WString(kGradientString), 0, [&](CQB_UndoAction_Vemo& action) {
            // Recording copies the objects, which counts as a change; only the line's should.
            const std::uint32_t counted = g_change_counter;
            tarnix::document::RecordProperty(
                selection, &action,
                static_cast<std::int32_t>(tarnix::document::AppearanceProperty::kFill));
            g_change_counter = counted;
            // Only gradient fills take the line; the points live in the gradient, so the
            // object is marked changed itself.
            for (CQB_VemoObject* member : selection.objects) {
                std::uint32_t type = 0;
                member->GetFillType(&type);
                if (type == kFillGradient) {
                    member->SetGradientAxis(drag.startX * kInternalUnitsPerInch,
                                            drag.startY * kInternalUnitsPerInch,
                                            drag.currentX * kInternalUnitsPerInch,
                                            drag.currentY * kInternalUnitsPerInch);
                    member->MarkModified();
                }
            }
        });
    canvas->Redraw(0);
}
