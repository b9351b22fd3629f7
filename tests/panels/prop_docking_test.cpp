// The properties side bar's docking model, driven without windows.
#include "ui/panels/properties/prop_docking.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/draw/draw_context.h"
#include "tests/support/picture_assets.h"

namespace {

using Entry = CQB_VemoPropSideBarUI_Entry;
using Group = CQB_VemoPropContainerView;

class FakeHost : public CQB_VemoPropListHost {
public:
    int SideBarClientHeight() const override { return side_bar_height; }
    int HostClientWidth() const override { return width; }
    void RepaintSideBar() override { ++repaints; }
    int side_bar_height = 1000;
    int width = 200;
    int repaints = 0;
};

class FakeSection : public CQB_VemoPropDockedSection {
public:
    explicit FakeSection(bool with_window = true) : has_window(with_window) {}
    void Refresh(Group*) override { ++refreshes; }
    void PlaceIn(Group&) override { placed = true; }
    void Park() override { placed = false; }
    int ClientHeight() const override { return client_height; }
    int NaturalHeight() const override { return natural_height; }
    bool HasSectionWindow() const override { return has_window; }
    bool CreateSectionWindow() override { return created = has_window; }
    bool SectionWindowVisible() const override { return window_shown; }
    void ShowSectionWindow() override { window_shown = true; }
    void HideSectionWindow() override { window_shown = false; }

    bool has_window;
    bool created = false;
    bool placed = false;
    bool window_shown = false;
    int refreshes = 0;
    int client_height = 150;
    int natural_height = 0;
};

// One docked list and one floating list per entry, as the side bar holds them.
struct DockingRig {
    explicit DockingRig(int count) {
        docked = std::make_unique<CQB_VemoPropGroupList>(false, &host);
        Group* group = docked->InsertGroup(0);
        for (int i = 0; i < count; ++i) {
            sections.push_back(std::make_unique<FakeSection>());
            entries.push_back(std::make_unique<Entry>(Entry::kDocument + i));
            floating.push_back(std::make_unique<CQB_VemoPropGroupList>(true, &host));
            Entry* entry = entries.back().get();
            entry->SetSection(sections.back().get());
            floating.back()->InsertGroup(0)->AddEntry(entry, false);
            group->AddEntry(entry, true);
        }
        group->Activate(entries.front().get(), Group::kShowInPlace);
    }
    Entry* entry(int i) { return entries[i].get(); }
    FakeHost host;
    std::unique_ptr<CQB_VemoPropGroupList> docked;
    std::vector<std::unique_ptr<FakeSection>> sections;
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::unique_ptr<CQB_VemoPropGroupList>> floating;
};

std::vector<int> heights(const CQB_VemoPropGroupList& list) {
    std::vector<int> out;
    for (const auto& group : list.groups) {
        out.push_back(group->height);
    }
    return out;
}

std::vector<int> tops(const CQB_VemoPropGroupList& list) {
    std::vector<int> out;
    for (const auto& group : list.groups) {
        out.push_back(group->top);
    }
    return out;
}

TEST(PropDocking, GroupMinimumHeightCountsEveryTab) {
    DockingRig rig(3);
    const Group& group = *rig.docked->groups.front();
    EXPECT_EQ(group.minimum_height, 30 + 3 * 42);
    EXPECT_EQ(group.height, group.minimum_height);
    EXPECT_EQ(group.TabTop(0), 22);
    EXPECT_EQ(group.TabTop(2), 22 + 2 * 42);
}

TEST(PropDocking, ScrollableKindsAreSetBySection) {
    struct Case {
        int kind;
        bool scrollable;
    };
    const Case cases[] = {{Entry::kTarnixInfo, false}, {Entry::kDocument, true},
                          {Entry::kPosSize, true},     {Entry::kText, true},
                          {Entry::kLayers, false},     {Entry::kHints, false}};
    for (const Case& c : cases) {
        Entry entry(c.kind);
        FakeSection section;
        entry.SetSection(&section);
        EXPECT_EQ(entry.scrollable, c.scrollable) << c.kind;
        EXPECT_TRUE(section.created);
    }
}

TEST(PropDocking, SectionWithoutWindowCreatesNone) {
    Entry entry(Entry::kDocument);
    FakeSection section(false);
    EXPECT_TRUE(entry.SetSection(&section));
    EXPECT_FALSE(section.created);
}

TEST(PropDocking, SplitAtFirstTabDoesNothing) {
    DockingRig rig(3);
    EXPECT_FALSE(rig.docked->SplitAt(rig.entry(0)));
    EXPECT_EQ(rig.docked->groups.size(), 1u);
}

TEST(PropDocking, MergeLastGroupDoesNothing) {
    DockingRig rig(3);
    EXPECT_FALSE(rig.docked->MergeWithNext(&rig.docked->groups.back()->split_entry));
    EXPECT_FALSE(rig.docked->MergeWithNext(rig.entry(2)));
    EXPECT_EQ(rig.docked->groups.size(), 1u);
}

TEST(PropDocking, SplitMovesTheTabsAndKeepsTheHeight) {
    DockingRig rig(4);
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 600);
    ASSERT_EQ(heights(*rig.docked), std::vector<int>{1000});
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(2)));
    ASSERT_EQ(rig.docked->groups.size(), 2u);
    const Group& upper = *rig.docked->groups[0];
    const Group& lower = *rig.docked->groups[1];
    EXPECT_EQ(upper.entries, (std::vector<Entry*>{rig.entry(0), rig.entry(1)}));
    EXPECT_EQ(lower.entries, (std::vector<Entry*>{rig.entry(2), rig.entry(3)}));
    EXPECT_EQ(heights(*rig.docked), (std::vector<int>{30 + 2 * 42, 1000 - (30 + 2 * 42)}));
    EXPECT_EQ(tops(*rig.docked), (std::vector<int>{0, 114}));
    EXPECT_EQ(upper.active, rig.entry(0));
    EXPECT_EQ(lower.active, rig.entry(2));
    EXPECT_TRUE(rig.sections[0]->placed);
    EXPECT_TRUE(rig.sections[2]->placed);
    EXPECT_EQ(rig.entry(2)->docked_group, &lower);
}

TEST(PropDocking, SplitIntoTooLittleRoomTakesFromOthers) {
    DockingRig rig(4);
    // The group is at its minimum: the new group's minimum comes from the free space below.
    rig.host.side_bar_height = 500;
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(3)));
    EXPECT_EQ(heights(*rig.docked), (std::vector<int>{30 + 3 * 42, 72}));
    EXPECT_EQ(tops(*rig.docked), (std::vector<int>{0, 156}));
}

TEST(PropDocking, MergeAllGivesOneGroupWithEveryTab) {
    DockingRig rig(4);
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 900);
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(1)));
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(2)));
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(3)));
    ASSERT_EQ(rig.docked->groups.size(), 4u);
    int total = 0;
    for (int h : heights(*rig.docked)) {
        total += h;
    }
    rig.docked->MergeAll();
    ASSERT_EQ(rig.docked->groups.size(), 1u);
    const Group& group = *rig.docked->groups.front();
    EXPECT_EQ(group.minimum_height, 30 + 4 * 42);
    EXPECT_EQ(group.height, total);
    EXPECT_EQ(group.entries,
              (std::vector<Entry*>{rig.entry(0), rig.entry(1), rig.entry(2), rig.entry(3)}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.entry(i)->docked_group, &group);
    }
}

TEST(PropDocking, FloatingTheOnlyDockedEntryEmptiesTheGroup) {
    DockingRig rig(1);
    Group& group = *rig.docked->groups.front();
    rig.entry(0)->SetState(Entry::kFloating);
    EXPECT_EQ(group.active, nullptr);
    EXPECT_EQ(group.entries.size(), 1u);
    EXPECT_FALSE(rig.entry(0)->TabHasBackground());
    EXPECT_TRUE(rig.sections[0]->window_shown);
    EXPECT_TRUE(rig.sections[0]->placed);  // in the floating window's group
    EXPECT_EQ(rig.floating[0]->groups.front()->active, rig.entry(0));
    EXPECT_FALSE(rig.floating[0]->groups.front()->split_bar_enabled);
    EXPECT_GT(rig.host.repaints, 0);
}

TEST(PropDocking, FloatingOneOfSeveralShowsTheNextDocked) {
    DockingRig rig(3);
    Group& group = *rig.docked->groups.front();
    rig.entry(0)->SetState(Entry::kFloating);
    EXPECT_EQ(group.active, rig.entry(1));
    EXPECT_TRUE(rig.entry(1)->TabHasBackground());
    EXPECT_TRUE(rig.sections[1]->placed);
}

TEST(PropDocking, DockingBackShowsTheTabAgain) {
    DockingRig rig(2);
    rig.entry(1)->SetState(Entry::kFloating);
    rig.entry(1)->SetState(Entry::kDocked);
    const Group& group = *rig.docked->groups.front();
    EXPECT_EQ(group.active, rig.entry(1));
    EXPECT_FALSE(rig.sections[1]->window_shown);
    EXPECT_TRUE(rig.sections[1]->placed);
    EXPECT_FALSE(rig.sections[0]->placed);
}

TEST(PropDocking, ChoosingAFloatingTabShowsItsHiddenWindow) {
    DockingRig rig(2);
    rig.entry(1)->SetState(Entry::kFloating);
    rig.sections[1]->window_shown = false;  // its close box
    Group& group = *rig.docked->groups.front();
    group.Activate(rig.entry(1), Group::kBringForward);
    EXPECT_TRUE(rig.sections[1]->window_shown);
    EXPECT_EQ(rig.entry(1)->state, Entry::kFloating);
}

TEST(PropDocking, DockAllDocksEveryFloatingEntry) {
    DockingRig rig(3);
    rig.entry(0)->SetState(Entry::kFloating);
    rig.entry(2)->SetState(Entry::kFloating);
    rig.docked->DockAll();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.entry(i)->state, Entry::kDocked);
        EXPECT_FALSE(rig.sections[i]->window_shown);
    }
}

TEST(PropDocking, RestoringTheLastGroupGrowsItToTheBottom) {
    DockingRig rig(2);
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(1)));
    Group* last = rig.docked->groups.back().get();
    rig.docked->SetGroupHeight(last, last->height + 5);
    EXPECT_EQ(last->Bottom(), rig.host.side_bar_height);
}

TEST(PropDocking, SetGroupHeightTakesFromTheGroupsBelowLastFirst) {
    DockingRig rig(3);
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 1000);
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(1)));
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(2)));
    ASSERT_EQ(heights(*rig.docked), (std::vector<int>{72, 72, 856}));
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 572);
    EXPECT_EQ(heights(*rig.docked), (std::vector<int>{572, 72, 356}));
    EXPECT_EQ(tops(*rig.docked), (std::vector<int>{0, 572, 644}));
    // Asking for more than the others can give stops at their minimums.
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 2000);
    EXPECT_EQ(heights(*rig.docked), (std::vector<int>{856, 72, 72}));
    EXPECT_EQ(tops(*rig.docked), (std::vector<int>{0, 856, 928}));
}

TEST(PropDocking, ResizeGroupSharesWithTheNext) {
    struct Case {
        int asked;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {300, {300, 700}},  // grows into the next
        {980, {928, 72}},   // the next stops at its minimum
        {10, {72, 928}},    // shrinks no lower than its minimum
        {100, {100, 900}},
    };
    for (const Case& c : cases) {
        DockingRig rig(2);
        rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 1000);
        ASSERT_TRUE(rig.docked->SplitAt(rig.entry(1)));
        rig.docked->ResizeGroup(rig.docked->groups.front().get(), 200, 0);
        ASSERT_EQ(heights(*rig.docked), (std::vector<int>{200, 800}));
        rig.docked->ResizeGroup(rig.docked->groups.front().get(), c.asked, 0);
        EXPECT_EQ(heights(*rig.docked), c.expected) << c.asked;
        EXPECT_EQ(rig.docked->groups.back()->top, c.expected[0]) << c.asked;
    }
}

// A section that cannot scroll (Layers) keeps the height it was made at when the group above
// grows, as far as the group above keeps its minimum; a scrollable one gives up to its minimum.
TEST(PropDocking, GrowingAGroupLeavesASectionThatCannotScrollWhole) {
    struct Case {
        int split_at;  // 5: Layers, 4: Text
        int side_bar_height;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {5, 1000, {570, 430}},  // 22 + 8 + 400 below
        {4, 1000, {886, 114}},  // Text scrolls: down to its minimum (two tabs)
        {5, 500, {240, 260}},   // the group above keeps its minimum of five tabs
    };
    for (const Case& c : cases) {
        DockingRig rig(6);
        ASSERT_EQ(rig.entry(5)->kind, Entry::kLayers);
        rig.host.side_bar_height = c.side_bar_height;
        for (auto& section : rig.sections) {
            section->natural_height = 400;
        }
        rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 1000);
        ASSERT_TRUE(rig.docked->SplitAt(rig.entry(c.split_at)));
        rig.docked->ResizeGroup(rig.docked->groups.front().get(), 980, 0);
        EXPECT_EQ(heights(*rig.docked), c.expected) << c.split_at << " " << c.side_bar_height;
        EXPECT_EQ(rig.docked->groups.back()->Bottom(), c.side_bar_height);
    }
    // Dragging the Layers group's band up stops at its whole height too.
    DockingRig rig(7);
    rig.sections[5]->natural_height = 400;
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 1000);
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(5)));
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(6)));
    Group* layers = rig.docked->groups[1].get();
    rig.docked->ResizeGroup(layers, 700, 0);
    rig.docked->ResizeGroup(layers, 100, 2);
    EXPECT_EQ(layers->height, 430);
}

// The last group follows the side bar's bottom; when Layers would come out short, the group
// above gives the rest instead.
TEST(PropDocking, TheLastGroupFollowsTheBottomKeepingASectionThatCannotScrollWhole) {
    struct Case {
        int split_at;  // 5: Layers, 4: Text
        int bottom;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {5, 1100, {570, 530}},
        {5, 900, {470, 430}},  // the group above gives 100
        {4, 900, {570, 330}},  // Text scrolls: it only shrinks
        {5, 300, {240, 402}},  // no room: the group above stops at its minimum
    };
    for (const Case& c : cases) {
        DockingRig rig(6);
        for (auto& section : rig.sections) {
            section->natural_height = 400;
        }
        rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 1000);
        ASSERT_TRUE(rig.docked->SplitAt(rig.entry(c.split_at)));
        rig.docked->ResizeGroup(rig.docked->groups.front().get(), 570, 0);
        ASSERT_EQ(heights(*rig.docked), (std::vector<int>{570, 430}));
        rig.host.side_bar_height = c.bottom;
        rig.docked->FitLastGroupTo(c.bottom);
        EXPECT_EQ(heights(*rig.docked), c.expected) << c.split_at << " " << c.bottom;
        EXPECT_EQ(rig.docked->groups.back()->top, c.expected[0]) << c.split_at << " " << c.bottom;
    }
}

TEST(PropDocking, GroupWithOnlyAFloatingEntryIsNotLaidOut) {
    DockingRig rig(2);
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 1000);
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(1)));
    rig.entry(1)->SetState(Entry::kFloating);
    Group* upper = rig.docked->groups.front().get();
    Group* lower = rig.docked->groups.back().get();
    const int upper_layouts = upper->layout_count;
    const int lower_layouts = lower->layout_count;
    rig.docked->ResizeGroup(upper, 300, 2);  // a drag
    EXPECT_GT(upper->layout_count, upper_layouts);
    EXPECT_EQ(lower->layout_count, lower_layouts);
    EXPECT_EQ(lower->top, 300);
    ASSERT_TRUE(rig.docked->SplitAt(upper->entries.back()) == false);
    const int before = lower->layout_count;
    rig.docked->ResizeGroup(lower, 200, 2);
    EXPECT_EQ(lower->layout_count, before);
    EXPECT_EQ(lower->height, 200);
}

TEST(PropDocking, EntryAtFindsTabsAndTheSplitBand) {
    DockingRig rig(2);
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 300);
    const Group* group = rig.docked->groups.front().get();
    struct Case {
        int y;
        const Entry* expected;
    };
    const Case cases[] = {{0, nullptr},
                          {22, rig.entry(0)},
                          {53, rig.entry(0)},
                          {54, nullptr},
                          {64, rig.entry(1)},
                          {group->Bottom() - 8, &group->split_entry},
                          {group->Bottom() - 1, &group->split_entry},
                          {group->Bottom(), nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(rig.docked->EntryAt(c.y), c.expected) << c.y;
    }
}

TEST(PropDocking, LayoutPlacesTheGroupsWindows) {
    DockingRig rig(1);
    Group& group = *rig.docked->groups.front();
    group.Layout();
    EXPECT_EQ(group.content_rect, (CQB_VemoPropRect{0, 22, 180, 64}));
    EXPECT_EQ(group.scroll_rect, (CQB_VemoPropRect{180, 22, 200, 64}));
    EXPECT_EQ(group.split_rect, (CQB_VemoPropRect{0, 64, 200, 72}));
    EXPECT_EQ(group.scroll_range, 150 - 42);
    rig.entry(0)->scrollable = false;
    group.Layout();
    EXPECT_EQ(group.content_rect.right, 200);
}

TEST(PropDocking, EnforceMinimumHeightsPushesTheShortfallUp) {
    DockingRig rig(2);
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 1000);
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(1)));
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 500);
    ASSERT_EQ(heights(*rig.docked), (std::vector<int>{500, 500}));
    rig.docked->groups.back()->height = 40;
    rig.docked->EnforceMinimumHeights();
    EXPECT_EQ(heights(*rig.docked), (std::vector<int>{468, 72}));
    EXPECT_EQ(rig.docked->groups.back()->top, 468);
}

TEST(PropDocking, UnknownGroupsAreIgnored) {
    DockingRig rig(1);
    CQB_VemoPropGroupList other(false, &rig.host);
    Group stranger(other);
    rig.docked->ResizeGroup(&stranger, 500, 0);
    rig.docked->SetGroupHeight(&stranger, 500);
    EXPECT_FALSE(rig.docked->RemoveGroup(&stranger));
    EXPECT_FALSE(rig.docked->groups.front()->RemoveEntry(&stranger.split_entry));
    EXPECT_EQ(heights(*rig.docked), std::vector<int>{72});
}

}  // namespace

namespace {

TEST(PropDocking, PaintDrawsTabsAndRaisedSplitBands) {
    DockingRig rig(2);
    rig.host.side_bar_height = 300;
    rig.docked->SetGroupHeight(rig.docked->groups.front().get(), 300);
    ASSERT_TRUE(rig.docked->SplitAt(rig.entry(1)));
    rig.entry(1)->SetState(Entry::kFloating);
    CQB_DrawContext canvas;
    ASSERT_TRUE(canvas.CreateSurface(40, 300, 1));
    std::vector<std::pair<int, bool>> tabs;
    rig.docked->Paint(
        canvas, [&](const Entry& entry, int y) { tabs.emplace_back(y, entry.TabHasBackground()); });
    // The floating entry's tab is drawn, without the active-tab picture.
    EXPECT_EQ(tabs, (std::vector<std::pair<int, bool>>{{22, true}, {72 + 22, false}}));
    struct Case {
        int y;
        win::COLORREF colour;
    };
    const int band = 72 - 8;
    const Case cases[] = {{band, 0xE3E3E3},     {band + 1, 0xFFFFFF}, {band + 3, 0xA5BABF},
                          {band + 6, 0xA0A0A0}, {band + 7, 0x696969}, {300 - 1, 0x696969}};
    for (const Case& c : cases) {
        CQB_DrawContext reference;
        ASSERT_TRUE(reference.CreateSurface(1, 1, 1));
        reference.FillRect({0, 0, 1, 1}, c.colour);
        EXPECT_EQ(tarnix::test::pixel_at(canvas, 39, c.y), tarnix::test::pixel_at(reference, 0, 0))
            << c.y;
    }
}

}  // namespace

namespace {

TEST(PropDocking, HeaderMarkFloatsAndDocks) {
    DockingRig rig(2);
    Group& docked = *rig.docked->groups.front();
    struct Case {
        int x;
        int y;
        bool floats;
    };
    const Case misses[] = {{175, 5, false}, {193, 5, false}, {184, 22, false}, {184, -1, false}};
    for (const Case& c : misses) {
        rig.docked->OnHeaderClick(c.x, c.y, rig.host.width);
        EXPECT_EQ(rig.entry(0)->state, Entry::kDocked) << c.x << "," << c.y;
    }
    rig.docked->OnHeaderClick(184, 5, rig.host.width);
    EXPECT_EQ(rig.entry(0)->state, Entry::kFloating);
    EXPECT_EQ(docked.active, rig.entry(1));
    EXPECT_TRUE(rig.sections[0]->window_shown);

    rig.floating[0]->OnHeaderClick(176, 21, rig.host.width);
    EXPECT_EQ(rig.entry(0)->state, Entry::kDocked);
    EXPECT_EQ(docked.active, rig.entry(0));
    EXPECT_FALSE(rig.sections[0]->window_shown);
    EXPECT_TRUE(rig.sections[0]->placed);
}

TEST(PropDocking, HeaderDoubleClickAnywhereFloatsAndDocks) {
    DockingRig rig(1);
    rig.docked->OnHeaderDoubleClick(10);
    EXPECT_EQ(rig.entry(0)->state, Entry::kFloating);
    // The group now shows nothing: its header no longer answers.
    rig.docked->OnHeaderDoubleClick(10);
    EXPECT_EQ(rig.entry(0)->state, Entry::kFloating);
    rig.floating[0]->OnHeaderDoubleClick(0);
    EXPECT_EQ(rig.entry(0)->state, Entry::kDocked);
    EXPECT_EQ(rig.docked->groups.front()->active, rig.entry(0));
}

TEST(PropDocking, HeaderCaptionsByKind) {
    const std::pair<int, unsigned> cases[] = {{Entry::kTarnixInfo, 0}, {Entry::kDocument, 805},
                                              {Entry::kPosSize, 804},  {Entry::kAppearance, 828},
                                              {Entry::kStyle, 829},    {Entry::kText, 808},
                                              {Entry::kLayers, 830},   {Entry::kHints, 831}};
    for (const auto& [kind, id] : cases) {
        EXPECT_EQ(CQB_VemoPropGroupList::HeaderCaptionId(kind), id) << kind;
    }
}

}  // namespace
