// CQB_VemoWorkspaceLayout: a named window layout of the main window, as the settings keep it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/text/wstring.h"

class CQB_VemoWorkspaceLayout {
public:
    // The pop-up panels in stored order: doc, pos, appearance, style, text, layers, hints.
    static constexpr int kPopupPanelCount = 7;

    struct PanelRect {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        bool operator==(const PanelRect&) const = default;
    };

    // The defaults of a fresh layout; the name comes from the string table.
    CQB_VemoWorkspaceLayout();

    std::int32_t mat_units = 0;        // 0 inch, 1 mm, 2 cm
    std::int32_t mat_orientation = 1;  // 0 horizontal, 1 vertical
    std::int32_t mat_width = 1200;     // hundredths of the mat unit
    std::int32_t mat_height = 1200;
    PanelRect shapes_panel{150, 100, 400, 300};
    PanelRect main_window{50, 50, 400, 400};
    bool shapes_panel_shown = false;
    bool main_window_maximised = false;
    CQB_WString name;
    // Property-panel splitter values: group kinds and group heights.
    std::vector<std::int32_t> splitter_kinds;
    std::vector<std::int32_t> splitter_heights;
    // Only modified layouts are written; saving clears the flag.
    bool modified = false;
    std::array<bool, kPopupPanelCount> popup_shown{};
    std::array<PanelRect, kPopupPanelCount> popup_rects{};

    // Every field of `other`, the modified flag included; nothing when it is null.
    void CopyFrom(const CQB_VemoWorkspaceLayout* other);

    // Equal stored values (the modified flag is not one).
    bool SameValues(const CQB_VemoWorkspaceLayout& other) const;
};
