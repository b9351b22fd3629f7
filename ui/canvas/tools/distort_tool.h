// CQB_VemoToolUI_Distort: a four-corner envelope around the selection. Dragging a corner warps the
// selected objects with the projective map from the selection's first bounds onto the corners,
// dragging inside the selection moves the whole envelope; the objects become plain paths at the
// first drag, and the whole distortion is one "Distort" step when the tool finishes.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/kit/matrix.h"
#include "ui/canvas/tool_ui.h"
#include "ui/canvas/tools/envelope.h"

class CQB_UndoAction_Vemo;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoSelectionList;

class CQB_VemoToolUI_Distort : public CQB_VemoToolUI {
public:
    using Corner = tarnix::ui::EnvelopeCorner;

    explicit CQB_VemoToolUI_Distort(CQB_VemoControlMatUI* canvas);
    ~CQB_VemoToolUI_Distort() override;

    void Finish() override;
    bool OnButtonDown(int x, int y, std::uint32_t keys) override;
    bool OnButtonUp(int x, int y, std::uint32_t keys) override;
    bool OnMouseMove(int x, int y, std::uint32_t keys) override;
    bool OnEscapeKey() override;
    bool OnLeftKey() override { return NudgeSelection(0); }
    bool OnRightKey() override { return NudgeSelection(1); }
    bool OnUpKey() override { return NudgeSelection(2); }
    bool OnDownKey() override { return NudgeSelection(3); }
    // Selects as the other tools do, then puts the envelope around the new selection.
    void SelectAll() override;

    // The corners around the selection's bounds; nothing while a distortion is under way. A
    // selection without width or height gets no envelope (a message on the status bar says why).
    void ResetEnvelope(CQB_VemoSelectionList& selection);
    // Maps the selected objects from their base positions onto the corners; flag 1 shows the
    // result live over the document layer, flag 2 renders the document again. False, nothing
    // written, when the corners give no finite map.
    bool ApplyEnvelope(std::uint32_t flags);
    bool IsEnvelopeConvex() const;
    void BeginDistortion();
    // The corner handle (1..4) whose square holds the point in inches, else 0.
    int PressHandle(double x, double y) const;
    void BeginMoveEnvelope();
    void BeginCornerDrag(int corner);
    void DragCorner(int corner);
    void DragEnvelope();
    void DragMarquee();
    void FinishMarquee();
    void FinishCornerDrag();
    // Sets `hoverHandle` from the point in inches; true when over a handle.
    bool HoverHandle(double x, double y);
    // 0 left, 1 right, 2 up, 3 down, by "arrow_key_increment"; the corners stay.
    bool NudgeSelection(int direction);

    Corner corners[4];
    double originLeft = 0;
    double originTop = 0;
    double originWidth = 0;
    double originHeight = 0;
    bool distortActive = false;
    std::int32_t hoverHandle = 0;
    std::int32_t handleSize = 8;
    std::unique_ptr<CQB_UndoAction_Vemo> undoAction;
    // The envelope stands around the selection and may be drawn and dragged.
    bool envelopeShown = false;

private:
    // The pointer in inches, with the cursor offset when `hover`.
    void pointer(double* x, double* y, bool hover) const;
    void begin_drag(int mode, const Corner& grab_from, bool repaint);
    // Document layer into the screen buffer, then the frame and (unless `ruler`) the present.
    void repaint(bool frame, bool markers);
    void draw_highlighted(CQB_VemoObject* object);
    void draw_marquee_band(int* left, int* top, int* right, int* bottom) const;

    // The corners when the present drag began, for Esc.
    Corner drag_start_corners_[4];
    CQB_Matrix3x3 last_map_;
    bool has_map_ = false;
};
