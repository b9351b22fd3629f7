// The Object menu's align, distribute, flip, order, lock and auto-fit commands and Paste (Auto
// Fill) on a real document through the main window's undo hand-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "platform/win/menu.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/arrange_layout.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using ArrangeCommand = void (CQB_VemoWorkspaceUI::*)();

struct ArrangeSpot {
    double x, y;
};

class ArrangeCommands : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        kept_align_ = GetAppSettings().align_obj_page;
        kept_distribute_ = GetAppSettings().distribute_obj_to;
        GetAppSettings().align_obj_page = false;
        GetAppSettings().distribute_obj_to = 1;
        ui_ = std::make_unique<UiHarness>();
        workspace_ = std::make_unique<FakeWorkspace>();
        canvas_ = std::make_unique<CQB_VemoControlMat>(workspace_.get());
        workspace_->canvas = canvas_.get();
        CQB_VemoDocument& document = workspace_->document();
        document.orientation = CQB_VemoDocument::kHorizontal;
        document.mat_width = 24000;
        document.mat_height = 12000;
        document.material_width = 24000;
        document.material_height = 12000;
        set_cut_area(0, 0, 24, 12);
    }
    void TearDown() override {
        canvas_.reset();
        workspace_.reset();
        ui_.reset();
        empty_test_document_list();
        GetAppSettings().align_obj_page = kept_align_;
        GetAppSettings().distribute_obj_to = kept_distribute_;
        DocumentTest::TearDown();
    }

    void set_cut_area(double left, double top, double right, double bottom) {
        CQB_VemoDocument& document = workspace_->document();
        document.cut_left = left;
        document.cut_top = top;
        document.cut_right = right;
        document.cut_bottom = bottom;
    }
    // A w x h inch rectangle at (x, y) inches, selected when asked.
    CQB_VemoObject* add_rect(double x, double y, double w, double h, bool select = true) {
        auto shape = std::make_unique<CQB_VemoObject>();
        shape->kind = kKindShape;
        shape->path_list.AddRectangle(x * 96, y * 96, (x + w) * 96, (y + h) * 96);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        raw->UpdateBounds();
        if (select) {
            page().selection.Add(raw, false, true);
        }
        return raw;
    }
    CQB_VemoPage& page() { return workspace_->page(); }
    // Objects are added to the page's root, beside the fake's layer.
    void clear_objects() {
        page().selection.Clear();
        workspace_->document().GetUndoManager().Clear();
        auto& top = page().GetRoot()->children;
        top.erase(
            std::remove_if(top.begin(), top.end(),
                           [&](const auto& child) { return child.get() != &workspace_->layer(); }),
            top.end());
    }
    std::vector<std::string> history() { return workspace_->history(); }
    static ArrangeSpot at(const CQB_VemoObject* object) {
        ArrangeSpot spot{0, 0};
        object->GetPosition(&spot.x, &spot.y);
        return spot;
    }
    static void expect_at(const CQB_VemoObject* object, ArrangeSpot expected,
                          const std::string& what) {
        const ArrangeSpot spot = at(object);
        EXPECT_NEAR(spot.x, expected.x, 1e-6) << what;
        EXPECT_NEAR(spot.y, expected.y, 1e-6) << what;
    }
    // The page's objects by their (1-based) place of adding, back to front.
    std::vector<int> layer_order(const std::vector<CQB_VemoObject*>& added) {
        std::vector<int> order;
        for (const auto& child : page().GetRoot()->children) {
            for (std::size_t i = 0; i < added.size(); ++i) {
                if (child.get() == added[i]) {
                    order.push_back(static_cast<int>(i) + 1);
                }
            }
        }
        return order;
    }
    // The "<Fill>" folder anywhere on the page, or null.
    CQB_VemoObject* fill_folder() {
        std::vector<CQB_VemoObject*> open{page().GetRoot()};
        while (!open.empty()) {
            CQB_VemoObject* object = open.back();
            open.pop_back();
            if (object->name.ToUtf8StdString() == "<Fill>") {
                return object;
            }
            for (const auto& child : object->children) {
                open.push_back(child.get());
            }
        }
        return nullptr;
    }

    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<FakeWorkspace> workspace_;
    std::unique_ptr<CQB_VemoControlMat> canvas_;
    bool kept_align_ = false;
    std::int32_t kept_distribute_ = 0;
};

TEST_F(ArrangeCommands, AlignToTheSelectionMovesEachObjectToTheTarget) {
    // A 1 x 1 at (1, 1), a 2 x 1 at (4, 3), a 1 x 2 at (2, 5): the selection spans (1, 1)-(6, 7).
    struct Case {
        const char* name;
        ArrangeCommand command;
        ArrangeSpot a, b, c;
    };
    const Case cases[] = {
        {"left", &CQB_VemoWorkspaceUI::OnAlignLeft, {1, 1}, {1, 3}, {1, 5}},
        {"right", &CQB_VemoWorkspaceUI::OnAlignRight, {5, 1}, {4, 3}, {5, 5}},
        {"top", &CQB_VemoWorkspaceUI::OnAlignTop, {1, 1}, {4, 1}, {2, 1}},
        {"bottom", &CQB_VemoWorkspaceUI::OnAlignBottom, {1, 6}, {4, 6}, {2, 5}},
        {"horizontal centre",
         &CQB_VemoWorkspaceUI::OnAlignHorizontalCenter,
         {3, 1},
         {2.5, 3},
         {3, 5}},
        {"vertical centre",
         &CQB_VemoWorkspaceUI::OnAlignVerticalCenter,
         {1, 3.5},
         {4, 3.5},
         {2, 3}},
        {"centres", &CQB_VemoWorkspaceUI::OnAlignCenters, {3, 3.5}, {2.5, 3.5}, {3, 3}},
    };
    for (const Case& c : cases) {
        clear_objects();
        CQB_VemoObject* a = add_rect(1, 1, 1, 1);
        CQB_VemoObject* b = add_rect(4, 3, 2, 1);
        CQB_VemoObject* d = add_rect(2, 5, 1, 2);
        (workspace_.get()->*c.command)();
        expect_at(a, c.a, c.name);
        expect_at(b, c.b, c.name);
        expect_at(d, c.c, c.name);
        EXPECT_EQ(history(), std::vector<std::string>{"Move object"}) << c.name;
    }
}

TEST_F(ArrangeCommands, AlignLeftIsUndoneInOneStep) {
    CQB_VemoObject* a = add_rect(1, 1, 1, 1);
    CQB_VemoObject* b = add_rect(3, 2, 1, 1);
    CQB_VemoObject* c = add_rect(5, 3, 1, 1);
    workspace_->OnCommand(33467, nullptr);
    for (CQB_VemoObject* object : {a, b, c}) {
        EXPECT_NEAR(at(object).x, 1, 1e-6);
    }
    EXPECT_EQ(history(), std::vector<std::string>{"Move object"});
    workspace_->OnEditUndo();
    expect_at(a, {1, 1}, "a");
    expect_at(b, {3, 2}, "b");
    expect_at(c, {5, 3}, "c");
}

TEST_F(ArrangeCommands, CommandsThatMoveNothingLeaveNoStep) {
    struct Case {
        const char* name;
        int objects;
        ArrangeCommand command;
    };
    const Case cases[] = {
        {"align left, one object", 1, &CQB_VemoWorkspaceUI::OnAlignLeft},
        {"align centres, one object", 1, &CQB_VemoWorkspaceUI::OnAlignCenters},
        {"distribute left, two objects", 2, &CQB_VemoWorkspaceUI::OnDistributeLeft},
        {"distribute space vertically, two", 2, &CQB_VemoWorkspaceUI::OnDistributeSpaceVertically},
        {"align left, nothing selected", 0, &CQB_VemoWorkspaceUI::OnAlignLeft},
        {"bring to front, nothing selected", 0, &CQB_VemoWorkspaceUI::OnBringToFront},
        {"flip, nothing selected", 0, &CQB_VemoWorkspaceUI::OnFlipHorizontal},
    };
    for (const Case& c : cases) {
        clear_objects();
        std::vector<CQB_VemoObject*> added;
        for (int i = 0; i < c.objects; ++i) {
            added.push_back(add_rect(1 + 3 * i, 1 + 2 * i, 1, 1));
        }
        (workspace_.get()->*c.command)();
        for (int i = 0; i < c.objects; ++i) {
            expect_at(added[static_cast<std::size_t>(i)], {1.0 + 3 * i, 1.0 + 2 * i}, c.name);
        }
        EXPECT_TRUE(history().empty()) << c.name;
    }
}

TEST_F(ArrangeCommands, DistributeToTheSelectionSpreadsThreeObjects) {
    // 1 x 1 squares at x 1, 2 and 7 over the selection's 1 to 8.
    struct Case {
        const char* name;
        ArrangeCommand command;
        double a, b, c;
    };
    const Case cases[] = {
        {"left", &CQB_VemoWorkspaceUI::OnDistributeLeft, 1, 4, 7},
        {"right", &CQB_VemoWorkspaceUI::OnDistributeRight, 1, 4, 7},
        {"centres", &CQB_VemoWorkspaceUI::OnDistributeCenterHorizontally, 1, 4, 7},
        {"space", &CQB_VemoWorkspaceUI::OnDistributeSpaceHorizontally, 1, 4, 7},
    };
    for (const Case& c : cases) {
        clear_objects();
        CQB_VemoObject* a = add_rect(1, 1, 1, 1);
        CQB_VemoObject* b = add_rect(7, 2, 1, 1);
        CQB_VemoObject* d = add_rect(2, 3, 1, 1);
        (workspace_.get()->*c.command)();
        expect_at(a, {c.a, 1}, c.name);
        expect_at(d, {c.b, 3}, c.name);
        expect_at(b, {c.c, 2}, c.name);
        EXPECT_EQ(history(), std::vector<std::string>{"Move object"}) << c.name;
    }
}

TEST_F(ArrangeCommands, DistributeToSelectionBelowKeepsTheBackmostObject) {
    workspace_->OnDistributeToSelectionBelow();
    // Three: the backmost spans the other two, too few to spread.
    CQB_VemoObject* back = add_rect(0, 0, 10, 1, false);
    CQB_VemoObject* a = add_rect(2, 2, 1, 1);
    CQB_VemoObject* b = add_rect(7, 3, 1, 1);
    page().selection.Add(back, false, true);
    workspace_->OnDistributeLeft();
    expect_at(a, {2, 2}, "three: a");
    expect_at(b, {7, 3}, "three: b");
    EXPECT_TRUE(history().empty());

    // Four: the others spread over the backmost object's 0 to 10, which stays.
    CQB_VemoObject* c = add_rect(3, 4, 1, 1);
    workspace_->OnDistributeLeft();
    expect_at(back, {0, 0}, "four: back");
    expect_at(a, {0, 2}, "four: a");
    expect_at(c, {4.5, 4}, "four: c");
    expect_at(b, {9, 3}, "four: b");
    EXPECT_EQ(history(), std::vector<std::string>{"Move object"});
}

TEST_F(ArrangeCommands, DistributeToThePageSpansTheMedia) {
    workspace_->OnDistributeToPage();
    CQB_VemoObject* a = add_rect(1, 1, 1, 1);
    CQB_VemoObject* b = add_rect(3, 1, 1, 1);
    CQB_VemoObject* c = add_rect(5, 1, 1, 1);
    workspace_->OnDistributeLeft();
    // The 24 in media: left edges at 0, 11.5 and 23.
    expect_at(a, {0, 1}, "a");
    expect_at(b, {11.5, 1}, "b");
    expect_at(c, {23, 1}, "c");
}

TEST_F(ArrangeCommands, TargetCommandsCheckTheirItems) {
    CQB_Menu* align = workspace_->GetMenuObject(kAlignmentMenuObject);
    CQB_Menu* spread = workspace_->GetMenuObject(kDistributeMenuObject);
    ASSERT_TRUE(align->CreateEmpty());
    ASSERT_TRUE(spread->CreateEmpty());
    for (unsigned id : {33546u, 33547u}) {
        align->AppendTextItem(id, L"item");
    }
    for (unsigned id : {33502u, 33503u, 33542u}) {
        spread->AppendTextItem(id, L"item");
    }
    // As the start-up's menu update shows the stored targets.
    workspace_->CheckAlignModeItems();
    workspace_->CheckDistributeModeItems();
    EXPECT_TRUE(GetMenuState(align->GetHandle(), 33547, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(spread->GetHandle(), 33503, MF_BYCOMMAND) & MF_CHECKED);
    const auto checked = [](CQB_Menu* menu, unsigned id) {
        return (GetMenuState(menu->GetHandle(), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    struct Case {
        unsigned command;
        bool align_page;
        std::int32_t distribute;
    };
    const Case cases[] = {
        {33546, true, 1},  {33547, false, 1}, {33502, false, 0},
        {33542, false, 2}, {33503, false, 1},
    };
    for (const Case& c : cases) {
        workspace_->OnCommand(static_cast<int>(c.command), nullptr);
        EXPECT_EQ(GetAppSettings().align_obj_page, c.align_page) << c.command;
        EXPECT_EQ(GetAppSettings().distribute_obj_to, c.distribute) << c.command;
        EXPECT_EQ(checked(align, 33546), c.align_page) << c.command;
        EXPECT_EQ(checked(align, 33547), !c.align_page) << c.command;
        EXPECT_EQ(checked(spread, 33502), c.distribute == 0) << c.command;
        EXPECT_EQ(checked(spread, 33503), c.distribute == 1) << c.command;
        EXPECT_EQ(checked(spread, 33542), c.distribute == 2) << c.command;
    }
}

TEST_F(ArrangeCommands, AlignToThePageUsesTheCutAreaAsTheDesignLies) {
    // The cut area kept in landscape terms: (0.5, 0.25) to (23.5, 11.75).
    struct Case {
        std::int32_t orientation;
        ArrangeSpot top_left, bottom_right;
    };
    const Case cases[] = {
        {CQB_VemoDocument::kHorizontal, {0.5, 0.25}, {22.5, 10.75}},
        {CQB_VemoDocument::kVertical, {0.25, 0.5}, {10.75, 22.5}},
    };
    set_cut_area(0.5, 0.25, 23.5, 11.75);
    workspace_->OnAlignToPage();
    CQB_VemoObject* a = add_rect(3, 3, 1, 1);
    for (const Case& c : cases) {
        workspace_->document().orientation = c.orientation;
        workspace_->OnAlignLeft();
        workspace_->OnAlignTop();
        expect_at(a, c.top_left, "top left");
        workspace_->OnAlignRight();
        workspace_->OnAlignBottom();
        expect_at(a, c.bottom_right, "bottom right");
    }
}

TEST_F(ArrangeCommands, BringForwardFollowsTheSelectionOrder) {
    // Three objects 1, 2, 3 from back to front; 1 and 2 selected in either order.
    struct Case {
        const char* name;
        ArrangeCommand command;
        std::vector<int> selected;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"forward, 1 then 2", &CQB_VemoWorkspaceUI::OnBringForward, {1, 2}, {1, 2, 3}},
        {"forward, 2 then 1", &CQB_VemoWorkspaceUI::OnBringForward, {2, 1}, {3, 1, 2}},
        {"backward, 2 then 3", &CQB_VemoWorkspaceUI::OnSendBackward, {2, 3}, {2, 3, 1}},
        {"backward, 3 then 2", &CQB_VemoWorkspaceUI::OnSendBackward, {3, 2}, {1, 2, 3}},
        {"to front, 1 then 2", &CQB_VemoWorkspaceUI::OnBringToFront, {1, 2}, {3, 1, 2}},
        {"to back, 3 then 2", &CQB_VemoWorkspaceUI::OnSendToBack, {3, 2}, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        clear_objects();
        std::vector<CQB_VemoObject*> added;
        for (int i = 0; i < 3; ++i) {
            added.push_back(add_rect(i, i, 1, 1, false));
        }
        for (int n : c.selected) {
            page().selection.Add(added[static_cast<std::size_t>(n - 1)], false, true);
        }
        (workspace_.get()->*c.command)();
        EXPECT_EQ(layer_order(added), c.order) << c.name;
        EXPECT_EQ(history().size(), 1u) << c.name;
    }
}

TEST_F(ArrangeCommands, OrderCommandsNameTheirStepAndUndo) {
    struct Case {
        int command;
        const char* name;
    };
    const Case cases[] = {
        {32969, "Send to front"}, {33108, "Send to front"}, {32973, "Send forward"},
        {33106, "Send forward"},  {32971, "Send backward"}, {33107, "Send backward"},
        {32972, "Send to back"},  {33109, "Send to back"},
    };
    for (const Case& c : cases) {
        clear_objects();
        std::vector<CQB_VemoObject*> added;
        for (int i = 0; i < 3; ++i) {
            added.push_back(add_rect(i, i, 1, 1, false));
        }
        page().selection.Add(added[1], false, true);
        workspace_->OnCommand(c.command, nullptr);
        EXPECT_EQ(history(), std::vector<std::string>{c.name}) << c.command;
        EXPECT_NE(layer_order(added), (std::vector<int>{1, 2, 3})) << c.command;
    }

    // The front object brought to the front changes nothing.
    page().selection.Clear();
    workspace_->document().GetUndoManager().Clear();
    page().selection.Add(page().GetRoot()->children.back().get(), false, true);
    workspace_->OnBringToFront();
    EXPECT_TRUE(history().empty());
}

TEST_F(ArrangeCommands, FlipMirrorsThePositionsAboutTheSelectionCentre) {
    struct Case {
        ArrangeCommand command;
        const char* name;
        ArrangeSpot a, b;
    };
    const Case cases[] = {
        {&CQB_VemoWorkspaceUI::OnFlipHorizontal, "Flip horizontal", {4, 1}, {1, 2}},
        {&CQB_VemoWorkspaceUI::OnFlipVertical, "Flip vertical", {1, 2}, {4, 1}},
    };
    for (const Case& c : cases) {
        clear_objects();
        // A 1 x 1 at (1, 1) and a 1 x 1 at (4, 2): the centre is (3, 2).
        CQB_VemoObject* a = add_rect(1, 1, 1, 1);
        CQB_VemoObject* b = add_rect(4, 2, 1, 1);
        (workspace_.get()->*c.command)();
        expect_at(a, c.a, c.name);
        expect_at(b, c.b, c.name);
        EXPECT_EQ(history(), std::vector<std::string>{c.name});
    }
}

TEST_F(ArrangeCommands, LockAndUnlockAllStayOutOfTheHistory) {
    CQB_VemoObject* a = add_rect(1, 1, 1, 1);
    CQB_VemoDocument& document = workspace_->document();
    document.MarkSaved();
    workspace_->OnCommand(33621, nullptr);
    EXPECT_TRUE(a->locked);
    EXPECT_TRUE(document.IsModified()) << "lock all";
    EXPECT_TRUE(history().empty());

    document.MarkSaved();
    workspace_->OnCommand(32894, nullptr);
    EXPECT_FALSE(a->locked);
    EXPECT_TRUE(history().empty()) << "unlock all";
    EXPECT_TRUE(document.IsModified()) << "unlock all";

    // Nothing was locked: nothing changed.
    document.MarkSaved();
    workspace_->OnUnlockAll();
    EXPECT_FALSE(document.IsModified());
}

TEST_F(ArrangeCommands, AutoFitBoxFollowsTheMaterialCorner) {
    struct Case {
        const char* name;
        std::int32_t orientation;
        std::int32_t material_width, material_height;
        ui::DisplayRect box;
    };
    // A 24 x 12 mat, cut area (0, 0)-(24, 12) in landscape terms.
    const Case cases[] = {
        {"landscape, whole mat",
         CQB_VemoDocument::kHorizontal,
         24000,
         12000,
         {0.0625, 0.0625, 23.9375, 11.9375}},
        {"landscape, 12 x 6 material",
         CQB_VemoDocument::kHorizontal,
         12000,
         6000,
         {0.0625, 6.0625, 11.9375, 11.9375}},
        {"portrait, 24 x 6 material",
         CQB_VemoDocument::kVertical,
         24000,
         6000,
         {0.0625, 0.0625, 5.9375, 23.9375}},
    };
    for (const Case& c : cases) {
        CQB_VemoDocument& document = workspace_->document();
        document.orientation = c.orientation;
        document.material_width = c.material_width;
        document.material_height = c.material_height;
        const ui::DisplayRect box = ui::AutoFitBox(document);
        EXPECT_NEAR(box.x1, c.box.x1, 1e-9) << c.name;
        EXPECT_NEAR(box.y1, c.box.y1, 1e-9) << c.name;
        EXPECT_NEAR(box.x2, c.box.x2, 1e-9) << c.name;
        EXPECT_NEAR(box.y2, c.box.y2, 1e-9) << c.name;
    }
}

TEST_F(ArrangeCommands, AutoFitFillsTheMaterialArea) {
    CQB_VemoObject* a = add_rect(2, 2, 1, 2);
    workspace_->OnCommand(33296, nullptr);
    tarnix::geometry::Box box;
    ASSERT_TRUE(page().selection.GetBounds(&box, false));
    EXPECT_NEAR(box.x1 / 96, 0.0625, 1e-6);
    EXPECT_NEAR(box.y1 / 96, 0.0625, 1e-6);
    EXPECT_NEAR(box.x2 / 96, 23.9375, 1e-6);
    EXPECT_NEAR(box.y2 / 96, 11.9375, 1e-6);
    EXPECT_EQ(history(), std::vector<std::string>{"Auto fit"});
    workspace_->OnEditUndo();
    expect_at(a, {2, 2}, "undone");
}

TEST_F(ArrangeCommands, AutoFillMeasuresObjectsLeftOfTheOrigin) {
    // Two 1 in squares at x -3 and -1: 3 in wide, not measured from 999999.
    CQB_VemoObject* a = add_rect(-3, 1, 1, 1);
    CQB_VemoObject* b = add_rect(-1, 1, 1, 1);
    double width = 0;
    double height = 0;
    ASSERT_TRUE(ui::AutoFillCopySize({a, b}, &width, &height));
    EXPECT_NEAR(width, 3, 1e-9);
    EXPECT_NEAR(height, 1, 1e-9);

    workspace_->OnEditCopy();
    page().selection.Clear();
    // The main window's own dispatch sends 32983 here.
    workspace_->OnPasteAutoFill();
    // Over the 24 x 12 cut area: rows (12 - 0.1) / 1.1 = 10, columns (24 - 0.1) / 3.1 = 7, and
    // a copy of each square per cell.
    CQB_VemoObject* fill = fill_folder();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->children.size(), 140u);
    EXPECT_EQ(history(), std::vector<std::string>{"Auto fill"});
    workspace_->OnEditUndo();
    EXPECT_EQ(fill_folder(), nullptr);
}

TEST_F(ArrangeCommands, AutoFillMeasuresOneGroupByItsSize) {
    // A group of a 1 x 1 at (-2, 1) and a 1 x 2 at (1, 0): 4 x 2 in.
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    const std::array<double, 4> corners[] = {{-2, 1, -1, 2}, {1, 0, 2, 2}};
    for (const auto& r : corners) {
        auto shape = std::make_unique<CQB_VemoObject>();
        shape->kind = kKindShape;
        shape->path_list.AddRectangle(r[0] * 96, r[1] * 96, r[2] * 96, r[3] * 96);
        shape->UpdateBounds();
        group->AdoptChild(std::move(shape));
    }
    group->UpdateBounds();
    double width = 0;
    double height = 0;
    ASSERT_TRUE(ui::AutoFillCopySize({group.get()}, &width, &height));
    EXPECT_NEAR(width, 4, 1e-9);
    EXPECT_NEAR(height, 2, 1e-9);
}

TEST_F(ArrangeCommands, AutoFillSizesThatAreNotPositiveAreRefused) {
    double width = 1;
    double height = 1;
    EXPECT_FALSE(ui::AutoFillCopySize({}, &width, &height));
    // An empty clipboard pastes nothing.
    workspace_->OnPasteAutoFill();
    EXPECT_EQ(fill_folder(), nullptr);
    EXPECT_TRUE(history().empty());
}

TEST_F(ArrangeCommands, AutoFillAboveTheCapIsRefusedWithAnErrorBox) {
    // A 0.001 in square over the 24 in area: 236 columns of 117 rows.
    add_rect(1, 1, 0.001, 0.001);
    workspace_->OnEditCopy();
    std::vector<std::wstring> shown;
    ui_->when_active([&](HWND box) {
        shown.push_back(window_text(box) + L": " + message_box_text(box));
        ui_->click(GetDlgItem(box, IDOK));
    });
    workspace_->OnPasteAutoFill();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              L"Error: Too many copies: Paste (Auto Fill) makes at most 10,000 copies. Copy "
              L"larger objects, or fewer of them.");
    EXPECT_EQ(fill_folder(), nullptr);
    EXPECT_TRUE(history().empty());

    CQB_VemoAutoFillRecord grid;
    grid.copy_width = 0.001;
    grid.copy_height = 0.001;
    grid.right = 24;
    grid.bottom = 12;
    grid.spacing_x = grid.spacing_y = 0.1;
    EXPECT_DOUBLE_EQ(ui::AutoFillCopyCount(grid, 1), 236.0 * 117.0);
}

TEST_F(ArrangeCommands, WithoutAPageNothingHappens) {
    empty_test_document_list();
    for (ArrangeCommand command :
         {&CQB_VemoWorkspaceUI::OnAlignLeft, &CQB_VemoWorkspaceUI::OnDistributeLeft,
          &CQB_VemoWorkspaceUI::OnFlipVertical, &CQB_VemoWorkspaceUI::OnBringForward,
          &CQB_VemoWorkspaceUI::OnLockAll, &CQB_VemoWorkspaceUI::OnUnlockAll,
          &CQB_VemoWorkspaceUI::OnAutoFit, &CQB_VemoWorkspaceUI::OnPasteAutoFill}) {
        (workspace_.get()->*command)();
    }
    EXPECT_EQ(workspace_->GetCurrentDocument(), nullptr);
}

}  // namespace
}  // namespace tarnix::test
