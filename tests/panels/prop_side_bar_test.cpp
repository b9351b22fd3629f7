// The properties side bar, driven without windows.
#include "ui/panels/properties/prop_side_bar.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "core/draw/draw_context.h"
#include "tests/panels/fake_panel_view.h"
#include "tests/support/picture_assets.h"

namespace {

using Entry = CQB_VemoPropSideBarUI_Entry;
using Group = CQB_VemoPropContainerView;
using PanelRect = CQB_VemoWorkspaceLayout::PanelRect;

class FakeSideBarHost : public CQB_VemoPropSideBarHost {
public:
    void RedrawSideBar() override { ++redraws; }
    void InvalidatePanelView() override { ++panel_invalidations; }
    void RefreshLayersPanel(bool force) override { layers_refreshes.push_back(force); }
    bool CurrentDocumentHasProjectText() const override { return project_text; }
    bool GetSectionWindowRect(int kind, PanelRect& rect) override {
        auto found = windows.find(kind);
        if (found == windows.end()) {
            return false;
        }
        rect = found->second;
        return true;
    }
    void SetSectionWindowRect(int kind, const PanelRect& rect) override { windows[kind] = rect; }
    std::vector<CQB_VemoPropRect> MonitorWorkAreas() const override { return monitors; }

    int redraws = 0;
    int panel_invalidations = 0;
    std::vector<bool> layers_refreshes;
    bool project_text = false;
    std::map<int, PanelRect> windows;
    std::vector<CQB_VemoPropRect> monitors;
};

struct SideBarRig {
    SideBarRig() {
        side_bar.Attach();
        side_bar.OnSize(600);
    }
    CQB_VemoPropGroupList& list() { return side_bar.DockedList(); }
    Group& group(int i) { return *list().groups[i]; }
    // The y inside a tab, and inside a group's split band.
    int TabY(int kind) {
        Entry* entry = side_bar.EntryOfKind(kind);
        Group& owner = *entry->docked_group;
        for (std::size_t i = 0; i < owner.entries.size(); ++i) {
            if (owner.entries[i] == entry) {
                return owner.TabTop(i) + 1;
            }
        }
        return -1;
    }
    int BandY(int i) { return group(i).Bottom() - 2; }
    std::vector<int> Kinds() {
        std::vector<int> out;
        for (const auto& g : list().groups) {
            out.push_back(g->entries.front()->kind);
        }
        return out;
    }
    std::vector<int> Heights() {
        std::vector<int> out;
        for (const auto& g : list().groups) {
            out.push_back(g->height);
        }
        return out;
    }
    FakePanelView view;
    FakeSideBarHost host;
    CQB_VemoPropSideBarUI side_bar{&view, &host};
};

TEST(PropSideBar, AttachBuildsOneDockedGroupWithEveryTabAndOneFloatingGroupEach) {
    SideBarRig rig;
    ASSERT_EQ(rig.list().groups.size(), 1u);
    std::vector<int> kinds;
    for (const Entry* entry : rig.group(0).entries) {
        kinds.push_back(entry->kind);
    }
    EXPECT_EQ(kinds, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(rig.group(0).active, rig.side_bar.EntryOfKind(Entry::kTarnixInfo));
    EXPECT_EQ(rig.group(0).Bottom(), 600);
    for (int kind = 2; kind <= 9; ++kind) {
        CQB_VemoPropGroupList* floating = rig.side_bar.FloatingList(kind);
        ASSERT_NE(floating, nullptr);
        EXPECT_TRUE(floating->floating);
        ASSERT_EQ(floating->groups.size(), 1u);
        EXPECT_EQ(floating->groups[0]->entries,
                  std::vector<Entry*>{rig.side_bar.EntryOfKind(kind)});
        EXPECT_EQ(rig.side_bar.EntryOfKind(kind)->floating_group, floating->groups[0].get());
    }
    EXPECT_EQ(rig.side_bar.FloatingList(1), nullptr);
    EXPECT_EQ(rig.side_bar.FloatingList(10), nullptr);
}

TEST(PropSideBar, EntryOfKindAnswersTheDocumentEntryForKindsWithoutAnEntry) {
    SideBarRig rig;
    Entry* document = rig.side_bar.EntryOfKind(Entry::kDocument);
    for (int kind : {3, 0, 1, 10, -1}) {
        EXPECT_EQ(rig.side_bar.EntryOfKind(kind), document) << kind;
    }
    for (int kind : {2, 4, 5, 6, 7, 8, 9}) {
        EXPECT_EQ(rig.side_bar.EntryOfKind(kind)->kind, kind);
    }
}

TEST(PropSideBar, DoubleClickOnATabSplitsAndOnABandMerges) {
    SideBarRig rig;
    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kLayers));
    EXPECT_EQ(rig.Kinds(), (std::vector<int>{2, 8}));
    EXPECT_EQ(rig.group(1).Bottom(), 600);
    EXPECT_EQ(rig.host.layers_refreshes, std::vector<bool>{false});
    rig.side_bar.OnLButtonDblClk(5, rig.BandY(0));
    EXPECT_EQ(rig.Kinds(), (std::vector<int>{2}));
    EXPECT_EQ(rig.group(0).height, 600);
}

TEST(PropSideBar, DoubleClickOnAFirstTabChangesNoGroupsButEnforcesMinimums) {
    SideBarRig rig;
    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kStyle));
    // A split leaves the upper group at its minimum: give it room to give.
    rig.side_bar.BeginDrag(0, rig.group(0));
    rig.side_bar.DragSplitter(60, &rig.group(0));
    const std::vector<int> heights = rig.Heights();
    rig.group(1).minimum_height = heights[1] + 20;
    const int redraws = rig.host.redraws;
    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kStyle));
    EXPECT_EQ(rig.Kinds(), (std::vector<int>{2, 6}));
    EXPECT_EQ(rig.group(1).height, heights[1] + 20);
    EXPECT_EQ(rig.group(0).height, heights[0] - 20);
    EXPECT_GT(rig.host.redraws, redraws);
}

TEST(PropSideBar, DoubleClickOnTheLastBandMergesNothingButRedraws) {
    SideBarRig rig;
    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kLayers));
    const std::vector<int> heights = rig.Heights();
    const int redraws = rig.host.redraws;
    const int invalidations = rig.host.panel_invalidations;
    rig.side_bar.OnLButtonDblClk(5, rig.BandY(1));
    EXPECT_EQ(rig.Kinds(), (std::vector<int>{2, 8}));
    EXPECT_EQ(rig.Heights(), heights);
    EXPECT_GT(rig.host.redraws, redraws);
    EXPECT_GT(rig.host.panel_invalidations, invalidations);
    EXPECT_EQ(rig.host.layers_refreshes.size(), 2u);
}

TEST(PropSideBar, DoubleClickAwayFromTabsAndBandsDoesNothing) {
    SideBarRig rig;
    const int redraws = rig.host.redraws;
    rig.side_bar.OnLButtonDblClk(5, 590);
    rig.side_bar.OnLButtonDblClk(5, 5);
    EXPECT_EQ(rig.host.redraws, redraws);
    EXPECT_TRUE(rig.host.layers_refreshes.empty());
}

TEST(PropSideBar, PressOnATabShowsItAndPressOnABandDragsTheGroup) {
    SideBarRig rig;
    rig.side_bar.OnLButtonDown(5, rig.TabY(Entry::kStyle));
    EXPECT_EQ(rig.group(0).active, rig.side_bar.EntryOfKind(Entry::kStyle));

    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kAppearance));
    const int start = rig.group(0).height;
    rig.side_bar.OnMouseMove(5, rig.BandY(0));
    EXPECT_TRUE(rig.side_bar.ResizeCursorShown());
    const int band = rig.BandY(0);
    rig.side_bar.OnLButtonDown(5, band);
    EXPECT_TRUE(rig.side_bar.Dragging());
    rig.side_bar.OnMouseMove(5, band + 30);
    EXPECT_EQ(rig.group(0).height, start + 30);
    rig.side_bar.OnMouseMove(5, band + 10);
    EXPECT_EQ(rig.group(0).height, start + 10);
    rig.side_bar.OnMouseMove(5, band - 50);
    EXPECT_EQ(rig.group(0).height, start) << "not below its minimum";
    rig.side_bar.OnLButtonUp();
    EXPECT_FALSE(rig.side_bar.Dragging());
    EXPECT_FALSE(rig.side_bar.ResizeCursorShown());
    EXPECT_EQ(rig.group(1).Bottom(), 600);
}

TEST(PropSideBar, DragSplitterFromAGroupSplitBarUsesTheRecordedStart) {
    SideBarRig rig;
    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kLayers));
    Group& first = rig.group(0);
    const int start = first.height;
    rig.side_bar.BeginDrag(200, first);
    rig.side_bar.DragSplitter(215, &first);
    rig.side_bar.DragSplitter(230, &first);
    EXPECT_EQ(first.height, start + 30);
}

TEST(PropSideBar, ShowTextEntryOnlyWhileTextAndLayersAreApart) {
    SideBarRig rig;
    const int redraws = rig.host.redraws;
    rig.side_bar.ShowTextEntry(true);
    EXPECT_EQ(rig.group(0).active, rig.side_bar.EntryOfKind(Entry::kTarnixInfo));
    EXPECT_EQ(rig.host.redraws, redraws);

    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kLayers));
    rig.side_bar.ShowTextEntry(false);
    EXPECT_EQ(rig.group(0).active, rig.side_bar.EntryOfKind(Entry::kTarnixInfo));
    rig.side_bar.ShowTextEntry(true);
    EXPECT_EQ(rig.group(0).active, rig.side_bar.EntryOfKind(Entry::kText));
}

TEST(PropSideBar, ShowDocumentOrPosSizeSwapsTheTwoInTheirGroup) {
    SideBarRig rig;
    Entry* document = rig.side_bar.EntryOfKind(Entry::kDocument);
    Entry* pos = rig.side_bar.EntryOfKind(Entry::kPosSize);
    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kLayers));
    rig.side_bar.ShowEntry(Entry::kPosSize);
    rig.side_bar.ShowDocumentOrPosSize(true);
    EXPECT_EQ(rig.group(0).active, document);
    rig.side_bar.ShowDocumentOrPosSize(false);
    EXPECT_EQ(rig.group(0).active, pos);
}

TEST(PropSideBar, TheDocumentTabShowsTheSecondIconOnlyWithProjectText) {
    SideBarRig rig;
    const Entry& document = *rig.side_bar.EntryOfKind(Entry::kDocument);
    rig.side_bar.RefreshInfoMark();
    EXPECT_EQ(CQB_VemoPropSideBarUI::IconOf(document), 754);
    rig.host.project_text = true;
    rig.side_bar.RefreshInfoMark();
    EXPECT_EQ(CQB_VemoPropSideBarUI::IconOf(document), 879);
    rig.host.project_text = false;
    rig.side_bar.RefreshInfoMark();
    EXPECT_EQ(CQB_VemoPropSideBarUI::IconOf(document), 754);
    EXPECT_EQ(CQB_VemoPropSideBarUI::IconOf(*rig.side_bar.EntryOfKind(Entry::kHints)), 755);
}

TEST(PropSideBar, SaveAndRestoreALayoutRoundTrips) {
    SideBarRig rig;
    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kStyle));
    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kLayers));
    rig.side_bar.BeginDrag(0, rig.group(0));
    rig.side_bar.DragSplitter(-40, &rig.group(0));
    rig.host.windows[Entry::kText] = {10, 20, 150, 200};
    CQB_VemoWorkspaceLayout record;
    rig.side_bar.SaveLayout(record);
    EXPECT_EQ(record.splitter_kinds, (std::vector<std::int32_t>{2, 6, 8}));
    const std::vector<int> heights = rig.Heights();
    EXPECT_EQ(record.splitter_heights, std::vector<std::int32_t>(heights.begin(), heights.end()));
    EXPECT_EQ(record.popup_rects[Entry::kText - 3], (PanelRect{10, 20, 150, 200}));

    rig.side_bar.ResetToSingleGroup();
    EXPECT_EQ(rig.Kinds(), (std::vector<int>{2}));
    rig.side_bar.RestoreLayout(record);
    EXPECT_EQ(rig.Kinds(), (std::vector<int>{2, 6, 8}));
    EXPECT_EQ(rig.Heights(), heights);
}

TEST(PropSideBar, MalformedLayoutRecordsAreIgnoredEntirely) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> kinds;
        std::vector<std::int32_t> heights;
    };
    const Case cases[] = {
        {"three kinds, two heights", {2, 6, 8}, {100, 200}},
        {"kind below the range", {2, 1}, {100, 200}},
        {"kind above the range", {2, 10}, {100, 200}},
    };
    for (const Case& c : cases) {
        SideBarRig rig;
        rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kLayers));
        const std::vector<int> heights = rig.Heights();
        CQB_VemoWorkspaceLayout record;
        record.splitter_kinds = c.kinds;
        record.splitter_heights = c.heights;
        record.popup_shown[0] = true;
        rig.side_bar.RestoreLayout(record);
        EXPECT_EQ(rig.Kinds(), (std::vector<int>{2, 8})) << c.what;
        EXPECT_EQ(rig.Heights(), heights) << c.what;
        EXPECT_FALSE(rig.side_bar.EntryOfKind(Entry::kDocument)->IsFloating()) << c.what;
    }
}

TEST(PropSideBar, RestoredHeightsStayInsideThePanel) {
    SideBarRig rig;
    CQB_VemoWorkspaceLayout record;
    record.splitter_kinds = {2, 8};
    record.splitter_heights = {1000000, -5000};
    rig.side_bar.RestoreLayout(record);
    EXPECT_EQ(rig.Kinds(), (std::vector<int>{2, 8}));
    for (const auto& group : rig.list().groups) {
        EXPECT_GE(group->height, group->minimum_height);
        EXPECT_GE(group->top, 0);
        EXPECT_LE(group->Bottom(), 600);
    }
    EXPECT_EQ(rig.group(1).Bottom(), 600);
}

TEST(PropSideBar, RestoreFloatsFlaggedTabsAndPullsLostWindowsOntoThePrimaryMonitor) {
    SideBarRig rig;
    rig.host.monitors = {{0, 0, 1280, 1000}, {-1024, 0, 0, 768}};
    rig.host.windows[Entry::kDocument] = {};
    rig.host.windows[Entry::kLayers] = {};
    rig.host.windows[Entry::kHints] = {};
    CQB_VemoWorkspaceLayout record;
    record.popup_shown[Entry::kLayers - 3] = true;
    record.popup_rects[Entry::kDocument - 3] = {3000, 100, 200, 300};
    record.popup_rects[Entry::kLayers - 3] = {-900, 50, 200, 300};
    record.popup_rects[Entry::kHints - 3] = {1200, 950, 200, 300};
    rig.side_bar.RestoreLayout(record);
    EXPECT_TRUE(rig.side_bar.EntryOfKind(Entry::kLayers)->IsFloating());
    EXPECT_FALSE(rig.side_bar.EntryOfKind(Entry::kDocument)->IsFloating());
    EXPECT_EQ(rig.host.windows[Entry::kDocument], (PanelRect{1080, 100, 200, 300}));
    // On the second monitor, and partly on the first: both stay.
    EXPECT_EQ(rig.host.windows[Entry::kLayers], (PanelRect{-900, 50, 200, 300}));
    EXPECT_EQ(rig.host.windows[Entry::kHints], (PanelRect{1200, 950, 200, 300}));
    EXPECT_EQ(rig.host.windows.count(Entry::kText), 0u);
}

TEST(PropSideBar, PullOntoWorkAreaKeepsTheSizeAndFitsTheOrigin) {
    const std::vector<CQB_VemoPropRect> areas = {{0, 0, 1280, 1000}};
    EXPECT_EQ(PullOntoWorkArea({3000, 2000, 200, 300}, areas), (PanelRect{1080, 700, 200, 300}));
    EXPECT_EQ(PullOntoWorkArea({-3000, -50, 200, 30}, areas), (PanelRect{0, 0, 200, 30}));
    EXPECT_EQ(PullOntoWorkArea({3000, 10, 2000, 30}, areas), (PanelRect{0, 10, 2000, 30}));
    EXPECT_EQ(PullOntoWorkArea({3000, 10, 20, 30}, {}), (PanelRect{3000, 10, 20, 30}));
}

TEST(PropSideBar, ResetToTwoGroupsPutsLayersAndHintsBelow) {
    SideBarRig rig;
    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kStyle));
    rig.side_bar.ResetToTwoGroups();
    EXPECT_EQ(rig.Kinds(), (std::vector<int>{2, 8}));
    EXPECT_EQ(rig.group(1).entries.size(), 2u);
    EXPECT_EQ(rig.group(1).Bottom(), 600);
    rig.side_bar.ResetToSingleGroup();
    EXPECT_EQ(rig.Kinds(), (std::vector<int>{2}));
    EXPECT_EQ(rig.group(0).Bottom(), 600);
}

TEST(PropSideBar, PaintStripDrawsAFramedStripWithEveryTab) {
    SideBarRig rig;
    rig.side_bar.OnLButtonDblClk(5, rig.TabY(Entry::kLayers));
    CQB_DrawContext canvas;
    ASSERT_TRUE(canvas.CreateSurface(40, 600, 1));
    std::vector<std::pair<int, int>> tabs;
    rig.side_bar.PaintStrip(canvas,
                            [&](const Entry& entry, int y) { tabs.emplace_back(entry.kind, y); });
    ASSERT_EQ(tabs.size(), 8u);
    EXPECT_EQ(tabs[6], (std::pair<int, int>{Entry::kLayers, rig.TabY(Entry::kLayers) - 1}));
    CQB_DrawContext background;
    ASSERT_TRUE(background.CreateSurface(1, 1, 1));
    background.FillRect({0, 0, 1, 1}, 0xA5BABF);
    CQB_DrawContext frame;
    ASSERT_TRUE(frame.CreateSurface(1, 1, 1));
    frame.FillRect({0, 0, 1, 1}, 0);
    EXPECT_EQ(tarnix::test::pixel_at(canvas, 20, 10), tarnix::test::pixel_at(background, 0, 0));
    EXPECT_EQ(tarnix::test::pixel_at(canvas, 0, 10), tarnix::test::pixel_at(frame, 0, 0));
    EXPECT_EQ(tarnix::test::pixel_at(canvas, 39, 10), tarnix::test::pixel_at(frame, 0, 0));
    EXPECT_EQ(tarnix::test::pixel_at(canvas, 20, 0), tarnix::test::pixel_at(frame, 0, 0));
}

}  // namespace
