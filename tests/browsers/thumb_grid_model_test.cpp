// The thumbnail grid's window-free rules: geometry and hit tests of short, narrow and zoomed
// grids, and the press, release, Shift, Ctrl and rubber-band selection on an entry selection.
#include "ui/library/thumb_grid_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "formats/design/design_file.h"
#include "library/entries/file_entry.h"
#include "ui/library/parts_panel.h"

namespace tarnix::test {
namespace {

using tarnix::ui::library::ThumbGridGeometry;
using tarnix::ui::library::ThumbGridInput;

TEST(ThumbGridGeometry, ShortNarrowAndZoomedGrids) {
    const struct {
        int width, height, count;
        double zoom;
        int columns, rows, grid_width, scroll_max;
    } cases[] = {
        // Fewer entries than fit: one row of them, nothing to scroll.
        {400, 400, 3, 1.0, 3, 1, 400, -300},
        // Narrower than a cell: every entry in one row, nothing can be hit.
        {80, 400, 3, 1.0, 3, 1, 0, -300},
        {400, 100, 10, 0.5, 8, 2, 400, 0},
        {350, 150, 7, 1.0, 3, 3, 300, 150},
        {400, 400, 0, 1.0, 0, 0, 400, -400},
    };
    for (const auto& c : cases) {
        ThumbGridGeometry grid;
        grid.Layout(c.width, c.height, c.count, c.zoom);
        EXPECT_EQ(grid.Columns(), c.columns) << c.width << " " << c.count;
        EXPECT_EQ(grid.Rows(), c.rows) << c.width << " " << c.count;
        EXPECT_EQ(grid.GridWidth(), c.grid_width) << c.width << " " << c.count;
        EXPECT_EQ(grid.ScrollMax(), c.scroll_max) << c.width << " " << c.count;
    }
    ThumbGridGeometry narrow;
    narrow.Layout(80, 400, 3, 1.0);
    EXPECT_EQ(narrow.FindEntry(50, 50, 0, 0), -1) << "grid width 0";
}

TEST(ThumbGridGeometry, HitsKeepMarginsAndEdges) {
    ThumbGridGeometry grid;
    grid.Layout(400, 300, 12, 1.0);  // 4 columns, 3 rows
    const struct {
        int x, y, scroll, mode, index;
    } cases[] = {
        {50, 50, 0, 0, 0},      {150, 150, 0, 0, 5},   {3, 50, 0, 0, -1},
        {50, 3, 0, 0, -1},      {102, 50, 0, 0, -1},   {197, 50, 0, 0, -1},
        {102, 50, 0, 1, 1},     {50, 50, 100, 0, 4},   {50, 50, -30, 0, 0},
        {401, 50, 0, 0, -1},    {-20, -20, 0, 3, 0},   {999, 50, 0, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.FindEntry(c.x, c.y, c.scroll, c.mode), c.index)
            << c.x << "," << c.y << " s" << c.scroll << " m" << c.mode;
    }
    int cell_x = -1;
    int cell_y = -1;
    EXPECT_EQ(grid.FindEntry(150, 150, 0, 0, &cell_x, &cell_y), 5);
    EXPECT_EQ(cell_x, 100);
    EXPECT_EQ(cell_y, 100);
}

class ThumbGridInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 10; ++i) {
            entries_.push_back(std::make_unique<CQB_VemoFileEntry>());
        }
    }
    CQB_VemoFileEntry* entry_at(int index) {
        return index >= 0 && index < static_cast<int>(entries_.size())
                   ? entries_[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    std::vector<int> selected() const {
        std::vector<int> out;
        for (const auto& [index, entry] : selection_.entries) {
            out.push_back(index);
        }
        return out;
    }

    std::vector<std::unique_ptr<CQB_VemoFileEntry>> entries_;
    CQB_VemoFileEntrySelection selection_;
    ThumbGridInput input_{selection_, [this](int index) { return entry_at(index); }};
};

TEST_F(ThumbGridInputTest, ClicksActivateOnlyOnTheirOwnEntry) {
    input_.Press(2, 50, 50, false, false, true);
    EXPECT_EQ(selected(), std::vector<int>{2}) << "selected while pressed";
    EXPECT_EQ(input_.Release(2), 2);
    EXPECT_TRUE(selected().empty()) << "no selection left";

    input_.Press(1, 50, 50, false, false, true);
    EXPECT_EQ(input_.Release(2), -1);

    const struct {
        int dx, dy, activated;
    } moves[] = {{20, 0, 3}, {0, -20, 3}, {21, 0, -1}, {0, 21, -1}};
    for (const auto& m : moves) {
        input_.Press(3, 100, 100, false, false, true);
        input_.Move(100 + m.dx, 100 + m.dy);
        EXPECT_EQ(input_.Release(3), m.activated) << m.dx << "," << m.dy;
        EXPECT_TRUE(selected().empty());
    }
}

TEST_F(ThumbGridInputTest, ShiftAndCtrlBuildTheSelection) {
    input_.Press(5, 0, 0, true, false, true);
    EXPECT_EQ(selected(), std::vector<int>{5}) << "only the clicked entry";
    EXPECT_EQ(input_.Release(5), -1);

    selection_.Clear();
    selection_.InsertEntry(7, entry_at(7));
    input_.Press(3, 0, 0, true, false, true);
    EXPECT_EQ(selected(), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(selection_.current, 7);
    EXPECT_EQ(input_.Release(3), -1);
    EXPECT_EQ(selected().size(), 5u) << "kept after release";

    input_.Press(5, 0, 0, false, true, true);
    EXPECT_EQ(selected(), (std::vector<int>{3, 4, 6, 7})) << "Ctrl removes a selected entry";
    EXPECT_EQ(input_.Release(5), -1) << "nothing activated";
    input_.Press(9, 0, 0, false, true, true);
    EXPECT_EQ(selected(), (std::vector<int>{3, 4, 6, 7, 9}));
}

TEST_F(ThumbGridInputTest, RubberBandSelectsWholeCellsAndStays) {
    ThumbGridGeometry grid;
    grid.Layout(400, 300, 10, 1.0);  // 4 columns
    input_.Press(-1, 20, 20, false, false, true);
    ASSERT_EQ(input_.MouseMode(), ThumbGridInput::kBand);
    input_.Move(180, 180);
    input_.UpdateBand(grid, 0, 180, 180);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(input_.Release(-1), -1);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 4, 5})) << "kept after release";

    // Past the last entry the rows stop.
    input_.Press(-1, 250, 150, false, false, true);
    input_.UpdateBand(grid, 0, 390, 290);
    EXPECT_EQ(selected(), (std::vector<int>{6, 7}));
    input_.Release(-1);

    // Not idle (a folder loading): no band, the selection is cleared.
    input_.Press(-1, 20, 20, false, false, false);
    EXPECT_EQ(input_.MouseMode(), ThumbGridInput::kNone);
    EXPECT_TRUE(selected().empty());
}

// Pages from neighbouring parts of one page title; "Card" of three and "Inserts" of two in rows
// of two 50-pixel cells, at most two rows a page: 16 + 2 x 50 and 16 + 50 pixels.
TEST(PartsPanelLayout, PagesRowsAndHits) {
    CQB_VemoDigiContents contents;
    for (const wchar_t* page : {L"Card", L"Card", L"Card", L"Inserts", L"Inserts", L""}) {
        CQB_VemoDigiPart part;
        part.page.Set(page);
        contents.parts.push_back(part);
    }
    std::vector<tarnix::ui::library::PartsPanelPage> pages =
        tarnix::ui::library::parts_panel_pages(contents, L"Greeting");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].title, L"Inserts");
    EXPECT_EQ(pages[2].title, L"Greeting") << "a part without a page takes the design's title";
    EXPECT_EQ(pages[1].first, 3);
    EXPECT_EQ(pages[1].count, 2);
    tarnix::ui::library::PartsPanelLayout panel;
    panel.Layout(pages, 2, 2, 50);
    EXPECT_EQ(panel.Height(), 116 + 66 + 66);
    const struct {
        int x, y, part, left, top;
    } hits[] = {
        {10, 10, -1, 0, 0},    // the title band
        {10, 20, 0, 0, 16},    {60, 20, 1, 50, 16},  {10, 70, 2, 0, 66},
        {60, 70, -1, 0, 0},    // past the page's three parts
        {10, 140, 3, 0, 132},  {60, 140, 4, 50, 132}, {110, 140, -1, 0, 0},
        {10, 200, 5, 0, 198},  {10, 260, -1, 0, 0},
    };
    for (const auto& h : hits) {
        int left = -1;
        int top = -1;
        EXPECT_EQ(panel.FindPart(h.x, h.y, &left, &top), h.part) << h.x << "," << h.y;
        if (h.part >= 0) {
            EXPECT_EQ(left, h.left) << h.part;
            EXPECT_EQ(top, h.top) << h.part;
            int cell_left = -1;
            int cell_top = -1;
            ASSERT_TRUE(panel.PartCell(h.part, &cell_left, &cell_top));
            EXPECT_EQ(cell_left, h.left);
            EXPECT_EQ(cell_top, h.top);
        }
    }
    // One visible row: the page shows only its first row.
    panel.Layout(pages, 2, 1, 50);
    int left = 0;
    int top = 0;
    EXPECT_FALSE(panel.PartCell(2, &left, &top));
    EXPECT_EQ(panel.Height(), 3 * 66);
}

}  // namespace
}  // namespace tarnix::test
