// CQB_VemoDragState: the canvas's one drag record, shared by all tools, with the undo action a
// drag holds until its change is made.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/win_defs.h"

class CQB_UndoAction_Vemo;
class CQB_VemoObject;
class CQB_VemoCanvasHost;

// The drag-mode codes (dragMode and the canvas's captureMode). Handle drags run from
// kDragHandleTopLeft (2) clockwise to kDragHandleLeft (9); no drag uses 10.
enum CQB_VemoDragMode : std::int32_t {
    kDragNone = 0,
    kDragRubberBand = 1,
    kDragHandleTopLeft = 2,
    kDragHandleTop = 3,
    kDragHandleTopRight = 4,
    kDragHandleRight = 5,
    kDragHandleBottomRight = 6,
    kDragHandleBottom = 7,
    kDragHandleBottomLeft = 8,
    kDragHandleLeft = 9,
    kDragHand = 11,
    kDragText = 12,
    kDragPen = 13,
    kDragNode = 14,
    kDragSegment = 15,
    kDragNodeRubberBand = 16,
    kDragZoomRect = 17,
    kDragEyedropper = 18,
    kDragBrush = 19,
    kDragLasso = 20,
    kDragGradient = 21,
    kDragKnife = 22,
    kDragNewCropFrame = 23,
    kDragMoveCropFrame = 24,
    kDragShape = 25,
    kDragStencilBridge = 26,
    kDragTopRulerPress = 27,
    kDragLeftRulerPress = 28,
    kDragHorizontalGuide = 29,
    kDragVerticalGuide = 30,
};

class CQB_VemoDragState {
public:
    CQB_VemoDragState() = default;
    ~CQB_VemoDragState();
    CQB_VemoDragState(const CQB_VemoDragState&) = delete;
    CQB_VemoDragState& operator=(const CQB_VemoDragState&) = delete;

    // Begins a drag; a held action goes first. With an action the change counter restarts and
    // the action takes its page snapshot by `snapshotFlags` (0: it records items instead).
    void Begin(double x, double y, std::int32_t mode, std::unique_ptr<CQB_UndoAction_Vemo> action,
               std::uint32_t snapshotFlags = 0);
    // Hands the held action to the history when the drag changed something, else deletes it.
    void CommitUndo();
    // Deletes a held action uncommitted and gives back the DC.
    void DropActionAndDc();

    double startX = 0;
    double startY = 0;
    double currentX = 0;
    double currentY = 0;
    double originX = 0;
    double originY = 0;
    std::unique_ptr<CQB_UndoAction_Vemo> undoAction;
    std::int16_t active = 0;
    std::int32_t dragMode = kDragNone;
    ::win::HWND window;
    ::win::HDC dc;
    CQB_VemoCanvasHost* workspace = nullptr;
    CQB_VemoObject* targetObject = nullptr;
    CQB_VemoObject* secondObject = nullptr;
    // Scratch values particular tools keep across a drag.
    double extraPoints[4] = {};
    double angle = 0;
    // The selection's angle when a rotation began, in degrees.
    double startAngle = 0;
    // The selection's top-left minus the press point (inches), and the rotation pivot in client
    // pixels, kept by the selection tool.
    double grabOffsetX = 0;
    double grabOffsetY = 0;
    double pivotX = 0;
    double pivotY = 0;
    std::int32_t count = 0;
    std::uint8_t movedSincePress = 0;
    std::uint8_t cropFrameShown = 0;
    double cropRect[4] = {};
    std::uint8_t flags[4] = {};

private:
    // The snapshot flags the held action began with.
    std::uint32_t undoFlags_ = 0;
};
