// The palette's button table, tool-to-button mapping and flyout/scaling arithmetic.
#include "ui/mainwindow/bars/tool_palette_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tarnix::ui {
namespace {

using B = ToolPaletteButton;

TEST(ToolPaletteModel, ButtonForToolFollowsTheMappingTable) {
    struct Case {
        int tool;
        std::optional<B> button;
    };
    const Case cases[] = {
        {0, B::kSelection},  {1, B::kNode},          {2, B::kType},       {3, B::kType},
        {4, B::kType},       {29, B::kType},         {5, B::kSelection},  {6, B::kZoom},
        {7, std::nullopt},   {8, B::kHand},          {9, B::kDraw},       {10, B::kDistort},
        {11, B::kKnife},     {20, B::kKnife},        {12, B::kSelection}, {13, B::kEyeDropper},
        {14, B::kFreehand},  {15, B::kLasso},        {16, B::kBrush},     {17, B::kEraser},
        {18, B::kGradient},  {19, B::kRuler},        {21, B::kShapes},    {22, B::kShapes},
        {23, B::kShapes},    {24, B::kShapes},       {25, B::kShapes},    {26, B::kShapes},
        {27, B::kShapes},    {30, B::kShapes},       {28, B::kStencilBridge},
        {31, B::kSelection}, {99, B::kSelection},    {-1, B::kSelection},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonForTool(c.tool), c.button) << "tool " << c.tool;
    }
}

// Every tool a button holds maps back to that button, so the palette can always show it.
TEST(ToolPaletteModel, EveryEntryMapsBackToItsButton) {
    for (const ToolPaletteRow& row : tool_palette_rows()) {
        for (const ToolPaletteEntry& e : row.entries) {
            EXPECT_EQ(ButtonForTool(e.tool_id), row.button) << "tool " << e.tool_id;
        }
    }
}

// The other way round: a tool shows a button that holds it, so choosing it lights that button.
TEST(ToolPaletteModel, EveryToolIsAnEntryOfItsButton) {
    for (const ToolRow& tool : tool_rows()) {
        if (tool.make == nullptr || !tool.button) {
            continue;
        }
        const auto entries = tool_palette_row(*tool.button).entries;
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                [&](const ToolPaletteEntry& e) { return e.tool_id == tool.id; }))
            << "tool " << tool.id;
    }
}

TEST(ToolPaletteModel, RowsInPaletteOrderWithTheirIdsAndEntries) {
    struct Case {
        B button;
        int top;
        int control;
        int tooltip;
        std::size_t entries;
        int first_tool;
        int first_icon;
    };
    const Case cases[] = {
        {B::kSelection, 7, 1693, 335, 1, 0, 267},   {B::kLasso, 24, 1089, 841, 1, 15, 663},
        {B::kNode, 41, 1695, 336, 1, 1, 268},       {B::kType, 59, 1078, 337, 4, 2, 271},
        {B::kDraw, 82, 1081, 341, 1, 9, 324},       {B::kFreehand, 99, 1087, 839, 1, 14, 661},
        {B::kBrush, 117, 1085, 840, 1, 16, 658},    {B::kEraser, 134, 1088, 842, 1, 17, 660},
        {B::kShapes, 152, 1090, 845, 8, 21, 821},   {B::kEyeDropper, 175, 1082, 838, 1, 13, 495},
        {B::kGradient, 192, 1940, 843, 1, 18, 819}, {B::kKnife, 215, 1083, 835, 2, 11, 662},
        {B::kDistort, 232, 1091, 833, 1, 10, 818},  {B::kStencilBridge, 250, 1092, 872, 1, 28, 844},
        {B::kZoom, 268, 1694, 338, 1, 6, 295},      {B::kRuler, 286, 1084, 844, 1, 19, 664},
        {B::kHand, 304, 1079, 340, 1, 8, 284},
    };
    const auto rows = tool_palette_rows();
    ASSERT_EQ(rows.size(), std::size(cases));
    std::set<int> buttons;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(rows[i].button, c.button) << i;
        EXPECT_EQ(rows[i].top_du, c.top) << i;
        EXPECT_EQ(rows[i].control_id, c.control) << i;
        EXPECT_EQ(rows[i].tooltip_id, c.tooltip) << i;
        ASSERT_EQ(rows[i].entries.size(), c.entries) << i;
        EXPECT_EQ(rows[i].entries[0].tool_id, c.first_tool) << i;
        EXPECT_EQ(rows[i].entries[0].icon_id, c.first_icon) << i;
        EXPECT_EQ(&tool_palette_row(c.button), &rows[i]);
        buttons.insert(static_cast<int>(rows[i].button));
    }
    EXPECT_EQ(buttons.size(), 17u);
}

TEST(ToolPaletteModel, FlyoutEntriesInOrder) {
    struct Case {
        B button;
        std::vector<ToolPaletteEntry> entries;
    };
    const Case cases[] = {
        {B::kType, {{2, 271, 739}, {3, 296, 738}, {4, 340, 718}, {29, 845, 871}}},
        {B::kKnife, {{11, 662, 834}, {20, 659, 854}}},
        {B::kShapes,
         {{21, 821, 818}, {26, 822, 819}, {22, 817, 820}, {25, 824, 821}, {27, 820, 822},
          {23, 823, 823}, {30, 884, 385}, {24, 825, 824}}},
    };
    for (const Case& c : cases) {
        const auto entries = tool_palette_row(c.button).entries;
        ASSERT_EQ(entries.size(), c.entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].tool_id, c.entries[i].tool_id);
            EXPECT_EQ(entries[i].icon_id, c.entries[i].icon_id);
            EXPECT_EQ(entries[i].name_id, c.entries[i].name_id);
        }
    }
}

TEST(ToolPaletteModel, FlyoutRowByHeightOnly) {
    struct Case {
        int y;
        int rows;
        std::optional<int> row;
    };
    const Case cases[] = {
        {-1, 4, std::nullopt}, {-1000, 4, std::nullopt}, {0, 4, 0},  {27, 4, 0},
        {28, 4, 1},            {70, 4, 2},               {111, 4, 3}, {112, 4, std::nullopt},
        {0, 0, std::nullopt},  {195, 7, 6},              {196, 7, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlyoutRowAt(c.y, c.rows), c.row) << "y " << c.y;
    }
}

TEST(ToolPaletteModel, ButtonPicturesScale) {
    struct Case {
        double scale;
        ToolButtonLayout layout;
    };
    const Case cases[] = {{1.0, {24, 4, 16}}, {1.5, {36, 6, 24}}, {1.25, {30, 5, 20}},
                          {2.0, {48, 8, 32}}};
    for (const Case& c : cases) {
        const ToolButtonLayout l = ToolButtonLayoutAt(c.scale);
        EXPECT_EQ(l.background_size, c.layout.background_size) << c.scale;
        EXPECT_EQ(l.icon_offset, c.layout.icon_offset) << c.scale;
        EXPECT_EQ(l.icon_size, c.layout.icon_size) << c.scale;
    }
}

TEST(ToolPaletteModel, ButtonRectScalesTopAndSizeButKeepsLeft) {
    struct Case {
        PaletteRect in;
        double scale;
        PaletteRect out;
    };
    const Case cases[] = {
        {{6, 11, 33, 35}, 1.5, {6, 16, 46, 52}},
        {{6, 11, 33, 35}, 1.0, {6, 11, 33, 35}},
        {{6, 494, 33, 518}, 1.5, {6, 741, 46, 777}},
        {{6, 11, 33, 35}, 2.0, {6, 22, 60, 70}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleButtonRect(c.in, c.scale), c.out) << c.scale;
    }
}

}  // namespace
}  // namespace tarnix::ui
