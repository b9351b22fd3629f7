#include "ui/cutting/cutters/cutter_marks_values.h"

#include <algorithm>

#include "framework/controls/controls.h"

namespace tarnix::ui {

const std::vector<MarkLayoutEntry>& MarkLayoutTable() {
    static const std::vector<MarkLayoutEntry> table = {
        {0x1, L"2 (TL,BR)", 0},
        {0x400, L"2 (TL,TR)", 9},
        {0x800, L"2 (BL,BR)", 10},
        {0x2, L"3 (TL,TR,BR)", 1},
        {0x4, L"3 (TL,BL,BR)", 2},
        {0x200, L"3 (TL,BL,TR)", -1},
        {0x4000, L"3 (BR,TR,TL) Expert Mode", 13},
        {0x8000, L"3 (BR,BL,TL)", 14},
        {0x8, L"4 (TL,TR,BL,BR)", 3},
        {0x10000, L"4 (TL,TR,BL,BR) Circles", 15},
        {0x2000, L"4 (OPOS XY)", 12},
        {0x10, L"1 (TL)", 4},
        {0x20, L"1 (TR)", 5},
        {0x40, L"1 (BL)", 6},
        {0x80, L"1 (BR)", 7},
        {0x100, L"Paper Edge", 8},
        {0x1000, L"3 Auto PNC (TL,TR,BR)", 11},
    };
    return table;
}

std::uint32_t MarkLayoutIdOf(int mark_type) {
    if (mark_type < 0 || mark_type > 15) {
        return 0;
    }
    return 1u << (mark_type <= 8 ? mark_type : mark_type + 1);
}

std::vector<std::uint32_t> OfferedMarkLayouts(std::uint32_t mask) {
    std::vector<std::uint32_t> offered;
    for (const MarkLayoutEntry& entry : MarkLayoutTable()) {
        if ((mask & entry.id) != 0) {
            offered.push_back(entry.id);
        }
    }
    return offered;
}

int MarkTypeToListIndex(const std::vector<std::uint32_t>& offered, int mark_type) {
    const std::uint32_t id = MarkLayoutIdOf(mark_type);
    const auto at = std::find(offered.begin(), offered.end(), id);
    return id != 0 && at != offered.end() ? static_cast<int>(at - offered.begin()) : 0;
}

std::optional<int> ListIndexToMarkType(const std::vector<std::uint32_t>& offered, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= offered.size()) {
        return std::nullopt;
    }
    for (const MarkLayoutEntry& entry : MarkLayoutTable()) {
        if (entry.id == offered[static_cast<std::size_t>(position)] && entry.mark_type >= 0) {
            return entry.mark_type;
        }
    }
    return std::nullopt;
}

const wchar_t* PlacementText(int id) {
    static const wchar_t* const texts[kPlacementCount] = {
        L"Mark offset around design", L"Mark inset from print bounds",
        L"Mark inset from page bounds"};
    return id >= 0 && id < kPlacementCount ? texts[id] : L"";
}

MarkUnits MarkUnitsFor(int display_unit, MarkUnits previous) {
    using Box = CQB_ControlEditBoxMeasure;
    switch (display_unit) {
        case 0:
            return {1.0, Box::kInch};
        case 1:
            return {25.4, Box::kMillimetre};
        case 2:
            return {2.54, Box::kCentimetre};
        default:
            return {previous.factor, Box::kInch};
    }
}

}  // namespace tarnix::ui
