// The canvas's tools as rows: everything that differs from one tool id to the next, in one place.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class CQB_VemoControlMatUI;
class CQB_VemoToolUI;

namespace tarnix::ui {

// The tool palette's buttons, named by their place in the palette's member order.
enum class ToolPaletteButton : int {
    kSelection = 0,
    kNode,
    kType,
    kZoom,
    kHand,
    kDraw,
    kKnife,
    kDistort,
    kEyeDropper,
    kGradient,
    kFreehand,
    kBrush,
    kLasso,
    kEraser,
    kRuler,
    kStencilBridge,
    kShapes,
};

inline constexpr int kToolPaletteButtonCount = 17;

struct ToolRow {
    using Maker = std::unique_ptr<CQB_VemoToolUI> (*)(CQB_VemoControlMatUI*);

    int id;
    Maker make;         // null: the id names no tool object
    int cursor_kind;    // -1 leaves the cursor as it is
    int text_state;     // the canvas's text tool state while the tool is active
    unsigned status;    // status bar text; 0 shows the palette's name of the tool
    int hint;           // hint shown when chosen; 0 shows none
    int options_page;   // tool options page; 0 leaves the options bar
    bool text_tool;     // letters type rather than choose tools; the side bar turns to its text
    wchar_t letter;     // the key that chooses the tool on the canvas; 0 none
    // The palette button that shows the tool as chosen; none leaves the palette as it is.
    std::optional<ToolPaletteButton> button;
};

// Indexed by tool id, 0 to 30.
std::span<const ToolRow> tool_rows();
// Null for an id outside the table.
const ToolRow* find_tool_row(int tool_id);
// The tool a typed letter chooses, or -1.
int tool_for_letter(std::uintmax_t letter);

// The tool object of an id; null for 5, 12 and ids outside 0 to 30.
std::unique_ptr<CQB_VemoToolUI> make_canvas_tool(int tool_id, CQB_VemoControlMatUI* canvas);

}  // namespace tarnix::ui
