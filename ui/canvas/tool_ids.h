// The canvas's tool ids: the numbers a tool is chosen by (the tool palette, the tool options,
// the commands and the scripts); 5 and 12 name no tool.
#pragma once

namespace tarnix::ui {

inline constexpr int kToolSelection = 0;
inline constexpr int kToolNode = 1;
inline constexpr int kToolText = 2;
inline constexpr int kToolTextVertical = 3;
inline constexpr int kToolTextOnPath = 4;
inline constexpr int kToolZoom = 6;
inline constexpr int kToolZoomOut = 7;
inline constexpr int kToolHand = 8;
inline constexpr int kToolPen = 9;
inline constexpr int kToolDistort = 10;
inline constexpr int kToolKnife = 11;
inline constexpr int kToolEyedropper = 13;
inline constexpr int kToolPencil = 14;
inline constexpr int kToolLasso = 15;
inline constexpr int kToolBrush = 16;
inline constexpr int kToolEraser = 17;
inline constexpr int kToolGradient = 18;
inline constexpr int kToolRuler = 19;
inline constexpr int kToolCrop = 20;
inline constexpr int kToolRectangle = 21;
inline constexpr int kToolEllipse = 22;
inline constexpr int kToolStar = 23;
inline constexpr int kToolArrowShape = 24;
inline constexpr int kToolTriangle = 25;
inline constexpr int kToolRoundedRectangle = 26;
inline constexpr int kToolPolygon = 27;
inline constexpr int kToolStencilBridge = 28;
inline constexpr int kToolTextArch = 29;
inline constexpr int kToolSpiral = 30;

// The canvas's cursor kinds, 0 to kCursorKindCount - 1: the rows of its cursor table, one of which
// each tool row names.
inline constexpr int kCursorKindCount = 36;

}  // namespace tarnix::ui
