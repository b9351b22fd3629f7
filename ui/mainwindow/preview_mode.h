// The preview mode's pieces that need no window: the cut preview's mode, its source objects and
// where the preview options window goes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CQB_AppSettings;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

// The preview options window and its resource.
inline constexpr int kPreviewOptionsDialog = 857;
inline constexpr int kPreviewOptionsDialogId = 2991;

// The canvas's view bits of the preview options that are on: nodes 1, registration marks 2 (only
// with a cutter model, which the marks come from), cut 4, draw 8, score 16, printable 32, print
// margins 64.
std::uint32_t ComputeCanvasViewFlags(const CQB_AppSettings& settings, bool has_cutter_model);

// 2 with cutter settings, plus 1 when the nodes are shown.
inline std::uint32_t PreviewModeFor(bool has_cutter_settings, bool show_nodes) {
    return (has_cutter_settings ? 2u : 0u) + (show_nodes ? 1u : 0u);
}

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The remembered position clamped into a work area of that size; none (the dialog's own place)
// while either coordinate is -1.
std::optional<ScreenPoint> PlacePreviewWindow(int saved_x, int saved_y, int work_width,
                                              int work_height);

// The page root's two cut collections, the second's objects first, each object once.
std::vector<CQB_VemoObject*> CollectPreviewSources(CQB_VemoPage* page);

// For scripted runs: "options 0|1", then with the window "id", "x" and "y" (screen), and
// "hidden BITS", one a line.
std::string DescribePreviewMode(CQB_VemoWorkspaceUI& workspace);

}  // namespace tarnix::ui
