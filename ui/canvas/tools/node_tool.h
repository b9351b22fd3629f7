// CQB_VemoToolUI_ArrowNode: the node tool. Nodes are picked by click, Shift+click or rubber band
// and dragged, a segment is bent by dragging it, a double click adds a node, the arrow keys nudge
// and Delete removes the selected nodes. Lent over the pen (Ctrl) it edits the pen's open path.
#pragma once

#include <cstdint>

#include "ui/canvas/tool_ui.h"

class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoCanvasHost;
struct CQB_VemoPathHitRecord;

namespace tarnix::ui {
// Whether a hit at `distance` (1/96 inch) counts at the canvas's zoom: at 100 % or less a node
// under 4 and a segment under 2; closer in, both up to the pick distance of 1.9.
bool node_within_tolerance(double distance, double zoom);
bool segment_within_tolerance(double distance, double zoom);
// The page's selected nodes converted (mode 0 cusp, 1 corner, 2 smooth, 3 symmetric) as one
// undo step; true when a node changed.
bool convert_selected_nodes(CQB_VemoCanvasHost& workspace, CQB_VemoPage& page, int mode);
}  // namespace tarnix::ui

class CQB_VemoToolUI_ArrowNode : public CQB_VemoToolUI {
public:
    using CQB_VemoToolUI::CQB_VemoToolUI;

    // The pick distance above 100 % zoom, for nodes and segments alike.
    static constexpr double kZoomedPickTolerance = 1.9;
    // The Alt bits of the canvas's modifier flags.
    static constexpr std::int32_t kAltDrag = 0x1004;

    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnDoubleClick(int x, int y, std::uint32_t keys) override;
    bool OnEscapeKey() override;
    bool OnDeleteKey() override;
    bool OnLeftKey() override;
    bool OnRightKey() override;
    bool OnUpKey() override;
    bool OnDownKey() override;
    void SelectAll() override;
    void OnEndTemporary() override;
    bool OnConvertNode(int mode) override;
    // The release decides itself whether the lent tool goes back.
    bool EndsTemporaryOnRelease() const override { return false; }

    void BeginNodeDrag(double x, double y);
    // One pointer position (client pixels) of a node drag, a segment drag or the band.
    void DragNodes(int px, int py);
    void FinishNodeDrag();
    void DragSegment(int px, int py);
    void FinishSegmentDrag();
    void UpdateNodeMarquee(int px, int py);
    void FinishNodeMarquee();
    // Moves the selected nodes by (dx, dy) inches as one "Move nodes" step.
    void NudgeSelectedNodes(double dx, double dy);

    std::int32_t temporaryKeyFlags = 0;
    std::int32_t altDrag = 0;

private:
    // The page, null without one; with a page, the pointer (client pixels) in inches too.
    CQB_VemoPage* page_and_point(int px, int py, double* x, double* y) const;
    bool temporary() const;
    // The pen's path in progress when the tool is lent over the pen, else null.
    CQB_VemoObject* pen_path_below() const;
    // The pointer in inches, through the canvas's own reading of it.
    void pointer_inches(double* x, double* y) const;
    bool hit_test(double x, double y, CQB_VemoPathHitRecord* hit) const;
    // A drag step to (x, y) inches: none when the pointer has not moved, else counted as a
    // change, the first one after the press told apart.
    enum class Move { kNone, kFirst, kNext };
    Move take_move(CQB_VemoPage& p, double x, double y);
    // The edited objects' geometry brought up to date and the step ended; shared by both drags.
    void finish_drag();
    void begin_marquee(double x, double y);
    // The document layer with the selection and its node marks into the node layer, onto the
    // screen, the frame and ruler markers over it, presented.
    void redraw_nodes();
    // The document layer with the selection drawn in `mode` over it into the node layer, and that
    // onto the screen; both buffers exist.
    void compose_node_layer(CQB_VemoPage& p, std::uint32_t mode);
    void hover(double x, double y);
    bool nudge(double dx, double dy);
};
