// CQB_VemoToolUI_Draw: the pen. A click places a corner node, a press and drag pulls out mirrored
// handles, a click on the first node closes the path and Enter or Esc ends it. An open path is
// taken up at an end node; Alt deletes or inserts nodes of any path. Each placed node, conversion,
// deletion, insertion and nudge is one undo step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "document/undo/undo_action_vemo.h"
#include "ui/canvas/tool_ui.h"

class CQB_DrawContext;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoPage;
struct CQB_VemoPathNode;
struct CQB_VemoSnapResult;
struct CQB_VemoSubPath;

namespace tarnix::ui {
// The direction of a Shift-constrained pen node: the angle (degrees) taken to the nearest multiple
// of 45, halves away from zero.
double pen_ray_angle(double degrees);
}  // namespace tarnix::ui

class CQB_VemoToolUI_Draw : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;
    ~CQB_VemoToolUI_Draw() override;

    // The pick distance of a node, in 1/96 inch.
    static constexpr double kNodePickTolerance = 1.9;
    // The options section's node buttons, in their order, as conversion modes.
    static constexpr int kConversionModes[4] = {1, 0, 2, 3};

    void Finish() override { FinishPath(false); }
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnModifierKeys(std::uint32_t flags) override;
    bool OnExecuteKey() override { return OnEnterKey(); }
    bool OnEnterKey() override;
    bool OnEscapeKey() override;
    bool OnDeleteKey() override;
    bool OnLeftKey() override;
    bool OnRightKey() override;
    bool OnUpKey() override;
    bool OnDownKey() override;
    bool OnConvertNode(int mode) override { return ConvertActiveNode(mode); }
    void OnSuspend() override;
    void OnResume() override;
    int OnLastRelease() override;

    // One pointer position (client pixels) of the handle drag after a press.
    void DragHandles(int x, int y);
    // Moves the active node and its handles by (dx, dy) in 1/96 inch, as one undo step.
    void NudgeActiveNode(double dx, double dy);
    // Ends the path being drawn; one left with fewer than two nodes is removed.
    void FinishPath(bool close);
    void ClearPenState();
    // The options section's buttons: converts the active node, as one undo step. False when no
    // path is drawn or the node cannot take the mode.
    bool ConvertActiveNode(int mode);

    // The path being drawn (the document keeps it), null when none.
    CQB_VemoObject* PenPath() const;

    bool closingOnFirstNode = false;
    bool overActiveNode = false;
    bool continuingPath = false;
    std::int32_t handleOffsetX = 0;
    std::int32_t handleOffsetY = 0;
    bool snapLinesShown = false;
    // Kept while a lent tool sits over the pen: the path and its last three nodes (end node,
    // second and first control).
    struct SuspendedPath {
        CQB_VemoObject* path = nullptr;
        std::uint32_t id = 0;
        double x[3] = {};
        double y[3] = {};
    };
    std::unique_ptr<SuspendedPath> suspendedPath;
    std::unique_ptr<CQB_UndoAction_Vemo> undoAction;
    // Committed clicks of the path being drawn; 0 before the first.
    std::int32_t penSegmentCount = 0;

private:
    CQB_VemoDocument* document() const;
    // The pointer in inches with the cursor's hot spot and `extra` pixels added.
    void pointer_inches(double* x, double* y, int extra_x = 0, int extra_y = 0) const;
    // Snapping and the Shift or "draw_bez_constrain" rays, relative to the active node (inches);
    // `snapped` receives the snap target found, if any.
    void prepare_point(double* x, double* y, CQB_VemoSnapResult* snapped = nullptr) const;
    // The snap target of a point for display alone (inches); false when snapping is off or none.
    bool snap_target(double x, double y, CQB_VemoSnapResult* snapped) const;
    // The target's lines on `ctx` under the view, reaching the point (inches); sets
    // `snapLinesShown`.
    void draw_snap_lines(CQB_DrawContext& ctx, const CQB_VemoSnapResult* snapped, double x,
                         double y);
    bool constrained() const;
    // A press while a path is drawn; true when it was answered without placing a node.
    bool press_on_drawn_path(CQB_VemoObject* path, double x, double y);
    // A press with no path drawn: takes up an open path, or Alt edits a node or segment; true
    // when answered without placing a node.
    bool press_without_path(double x, double y, bool* taken_up);
    CQB_VemoObject* start_new_path(double x, double y);
    // One "Draw path" step on the path being drawn; the change answers whether it changed.
    void draw_path_step(CQB_VemoObject* path, const std::function<bool()>& change);
    void commit(std::unique_ptr<CQB_UndoAction_Vemo> action);
    // The path object that is removed when a path is abandoned with fewer than two nodes.
    void remove_abandoned(CQB_VemoObject* path);
    void hover(double x, double y);
    void hover_without_path(double x, double y);
    // The pending end node and its control onto (x, y) in 1/96 inch.
    static void move_pending_end(CQB_VemoSubPath* drawing, double x, double y);
    // The document layer with the path in its preview look over it, presented.
    void draw_preview(CQB_VemoObject* path, CQB_VemoPathNode* marked,
                      const CQB_VemoSnapResult* snapped = nullptr, double x = 0, double y = 0);
    void repaint_all();
};
