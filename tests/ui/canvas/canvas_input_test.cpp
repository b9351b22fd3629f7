// The canvas's input routing with recording tools in place of the tools: which tool gets which
// point, the tool stack and its loans, the letter keys and the cursor table, through real input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/undo/undo_action_vemo.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "platform/win/backend.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/support/ui/recording_tool.h"
#include "ui/canvas/control_mat.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class CanvasInput : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        harness_ = std::make_unique<CanvasHarness>();
        ASSERT_TRUE(harness_->ready());
        HarnessCanvas& canvas = harness_->canvas();
        for (int id = 0; id <= CQB_VemoControlMatUI::kLastToolId; ++id) {
            if (id == 5 || id == 12) {
                continue;
            }
            auto tool = std::make_unique<RecordingTool>(&canvas);
            tool->keep_base = false;
            tools_[id] = tool.get();
            canvas.InstallTool(id, std::move(tool));
        }
        // Zoom 1, a 12 x 12 mat, no scroll: the page origin is at (68, 68).
        canvas.SetMatSize(12, 12, 1);
        choose(0);
        h().focus();
    }
    void TearDown() override {
        harness_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    CanvasHarness& h() { return *harness_; }
    HarnessCanvas& canvas() { return harness_->canvas(); }
    CQB_VemoDocument& document() { return harness_->workspace().document(); }
    RecordingTool& tool(int id) { return *static_cast<RecordingTool*>(tools_[id]); }
    // As the main window chooses a tool: the document keeps it, the stack starts afresh.
    void choose(int id) {
        document().tool_data.tool_kind = id;
        canvas().SetTool(id, true);
    }
    void clear_calls() {
        for (CQB_VemoToolUI* t : tools_) {
            if (t) {
                static_cast<RecordingTool*>(t)->calls.clear();
            }
        }
        h().workspace().calls.clear();
    }
    int tool_calls() const {
        std::size_t n = 0;
        for (CQB_VemoToolUI* t : tools_) {
            n += t ? static_cast<RecordingTool*>(t)->calls.size() : 0;
        }
        return static_cast<int>(n);
    }
    // The first call of a tool that starts with `prefix`, or "".
    static std::string first(const RecordingTool& t, const std::string& prefix) {
        for (const std::string& call : t.calls) {
            if (call.rfind(prefix, 0) == 0) {
                return call;
            }
        }
        return {};
    }
    void space_down() { h().key_down(VK_SPACE, L" "); }

    std::unique_ptr<CanvasHarness> harness_;
    CQB_VemoToolUI* tools_[CQB_VemoControlMatUI::kLastToolId + 1] = {};
};

using Stack = std::vector<std::int32_t>;

TEST_F(CanvasInput, SetToolFollowsTheToolTable) {
    struct Case {
        int id;
        int active;  // the tool id whose object is active afterwards
        int cursor_kind;
        int text_state;
    };
    // Each case starts from the selection tool with the eyedropper's cursor kind set by hand, so
    // that a kept kind shows.
    for (const Case& c : {Case{9, 9, 11, 3}, Case{29, 29, 24, 1}, Case{5, 0, 27, 0},
                          Case{12, 0, 1, 0}, Case{13, 13, 27, 0}, Case{2, 2, 21, 1},
                          Case{8, 8, 12, 0}, Case{21, 21, 5, 0}}) {
        choose(0);
        canvas().SetCursorKind(27, false);
        canvas().SetTool(c.id, true);
        EXPECT_EQ(canvas().activeTool, tools_[c.active]) << c.id;
        EXPECT_EQ(canvas().activeToolId, c.id) << c.id;
        EXPECT_EQ(canvas().cursorKind, c.cursor_kind) << c.id;
        EXPECT_EQ(canvas().textToolState, c.text_state) << c.id;
        EXPECT_EQ(canvas().toolStack, Stack{c.id}) << c.id;
    }
}

TEST_F(CanvasInput, OnlyAChangeOfToolFinishesTheOldOne) {
    clear_calls();
    canvas().SetTool(9, true);
    EXPECT_EQ(tool(0).count("Finish"), 1);
    canvas().SetTool(9, true);
    EXPECT_EQ(tool(9).count("Finish"), 0) << "the same id again";
    canvas().FinishTool();
    EXPECT_EQ(tool(9).count("Finish"), 1);
}

TEST_F(CanvasInput, SpaceLendsTheHandOnce) {
    clear_calls();
    space_down();
    EXPECT_EQ(canvas().toolStack, (Stack{0, 8}));
    EXPECT_EQ(document().tool_data.tool_kind, 8);
    EXPECT_EQ(canvas().activeTool, tools_[8]);
    EXPECT_EQ(tool(0).count("OnSuspend"), 1);
    space_down();  // the key's repeat
    EXPECT_EQ(canvas().toolStack, (Stack{0, 8}));
    EXPECT_EQ(tool(8).refCount, 1) << "no second Retain";
    h().key_up(VK_SPACE);
}

TEST_F(CanvasInput, TheLoanEndsAtAnyKeyReleaseOrTheButtonsRelease) {
    struct Case {
        const char* name;
        int key_up;  // 0: the left button is released instead
    };
    for (const Case& c : {Case{"Space up", VK_SPACE}, Case{"another key up", 'Q'},
                          Case{"left button up", 0}}) {
        choose(0);
        h().focus();
        space_down();
        ASSERT_EQ(canvas().toolStack, (Stack{0, 8})) << c.name;
        clear_calls();
        if (c.key_up) {
            h().key_up(c.key_up);
        } else {
            h().press(POINT{300, 300});
            h().release(POINT{300, 300});
        }
        EXPECT_EQ(canvas().toolStack, Stack{0}) << c.name;
        EXPECT_EQ(document().tool_data.tool_kind, 0) << c.name;
        EXPECT_EQ(canvas().activeTool, tools_[0]) << c.name;
        EXPECT_EQ(tool(0).count("OnResume"), 1) << c.name;
        EXPECT_EQ(tool(8).count("OnEndTemporary"), 1) << c.name;
        EXPECT_EQ(tool(8).refCount, 0) << c.name;
        if (c.key_up != VK_SPACE) {
            h().key_up(VK_SPACE);
        }
    }
}

TEST_F(CanvasInput, AfterTheButtonsReleaseTheHeldSpaceLendsTheHandAgain) {
    space_down();
    h().press(POINT{300, 300});
    h().release(POINT{300, 300});
    EXPECT_EQ(canvas().toolStack, Stack{0}) << "the base tool is back at the release";
    space_down();  // the key's repeat, still held
    EXPECT_EQ(canvas().toolStack, (Stack{0, 8}));
    EXPECT_EQ(canvas().activeTool, tools_[8]);
    h().key_up(VK_SPACE);
    EXPECT_EQ(canvas().toolStack, Stack{0});
}

TEST_F(CanvasInput, SpaceOverTheTextPenAndShapeToolsReachesTheTool) {
    for (int id : {2, 9, 21}) {
        choose(id);
        clear_calls();
        space_down();
        EXPECT_EQ(canvas().toolStack, Stack{id}) << id;
        EXPECT_EQ(canvas().activeTool, tools_[id]) << id;
        EXPECT_EQ(tool(id).count("OnChar 32"), 1) << id;
        h().key_up(VK_SPACE);
    }
}

TEST_F(CanvasInput, TheTemporaryToolsLendTheirIds) {
    struct Case {
        void (CQB_VemoControlMatUI::*begin)();
        int id;
    };
    for (const Case& c : {Case{&CQB_VemoControlMatUI::BeginTemporaryArrow, 0},
                          Case{&CQB_VemoControlMatUI::BeginTemporaryNode, 1},
                          Case{&CQB_VemoControlMatUI::BeginTemporaryZoom, 6},
                          Case{&CQB_VemoControlMatUI::BeginTemporaryZoomOut, 7}}) {
        choose(9);
        (canvas().*c.begin)();
        EXPECT_EQ(canvas().toolStack, (Stack{9, c.id})) << c.id;
        EXPECT_EQ(document().tool_data.tool_kind, c.id);
        EXPECT_EQ(canvas().activeTool, tools_[c.id]);
        canvas().BeginTemporaryHand();
        EXPECT_EQ(canvas().toolStack, (Stack{9, c.id})) << "never a loan over a loan";
        canvas().EndTemporaryTool();
        EXPECT_EQ(canvas().toolStack, Stack{9}) << c.id;
        EXPECT_EQ(canvas().activeTool, tools_[9]);
    }
}

TEST_F(CanvasInput, AnIdAlreadyOnTopIsNotPushedAgain) {
    const int retained = tool(0).refCount;
    EXPECT_FALSE(canvas().PushTool(0));
    EXPECT_EQ(tool(0).refCount, retained);
    EXPECT_TRUE(canvas().PushTool(6));
    EXPECT_TRUE(canvas().PushTool(7));
    // The only entry is suspended, then the one below the top: the base tool both times.
    EXPECT_EQ(tool(0).count("OnSuspend"), 2);
    EXPECT_EQ(tool(6).count("OnSuspend"), 0);
    canvas().ClearToolStack();
    EXPECT_TRUE(canvas().toolStack.empty());
    EXPECT_EQ(tool(0).refCount + tool(6).refCount + tool(7).refCount, 0);
}

TEST_F(CanvasInput, TheModifierKeysAloneReachTheToolWithTheirFlags) {
    struct Case {
        int key;
        std::uint32_t flags;
    };
    for (const Case& c : {Case{VK_SHIFT, 4}, Case{VK_CONTROL, 8}, Case{VK_MENU, 0x1004}}) {
        clear_calls();
        h().key_down(c.key);
        EXPECT_EQ(first(tool(0), "OnModifierKeys"), "OnModifierKeys " + std::to_string(c.flags))
            << c.key;
        EXPECT_EQ(canvas().modifierFlags, c.flags);
        h().key_up(c.key);
    }
}

TEST_F(CanvasInput, LettersSwitchToolsThroughTheMainWindow) {
    struct Case {
        int document_tool;
        const wchar_t* text;
        std::vector<std::string> chosen;
    };
    for (const Case& c :
         {Case{0, L"vahptzw", {"SelectTool 0", "SelectTool 1", "SelectTool 8", "SelectTool 9",
                               "SelectTool 2", "SelectTool 6", "SelectTool 24"}},
          Case{0, L"VAHWbx", {}}, Case{2, L"vahptzw", {}}, Case{29, L"v", {}},
          Case{9, L"v", {"SelectTool 0"}}}) {
        choose(c.document_tool);
        h().focus();
        clear_calls();
        h().type(c.text);
        std::vector<std::string> selected;
        for (const std::string& call : h().workspace().calls) {
            if (call.rfind("SelectTool", 0) == 0) {
                selected.push_back(call);
            }
        }
        EXPECT_EQ(selected, c.chosen) << c.document_tool;
    }
}

TEST_F(CanvasInput, AToolThatTakesTheCharacterKeepsItsPlace) {
    tool(0).answers["OnChar"] = true;
    clear_calls();
    h().type(L"a");
    EXPECT_EQ(tool(0).count("OnChar 97"), 1);
    EXPECT_FALSE(h().workspace().called("SelectTool 1"));
}

TEST_F(CanvasInput, ThePlainWheelGoesToTheParentAndShiftStopsIt) {
    struct Case {
        std::vector<int> modifiers;
        bool parent;
    };
    for (const Case& c : {Case{{}, true}, Case{{VK_SHIFT}, false}}) {
        MessageSpy parent(h().dialog_window());
        h().wheel(POINT{300, 300}, -120, c.modifiers);
        EXPECT_EQ(!parent.numbers({WM_MOUSEWHEEL}).empty(), c.parent) << c.modifiers.size();
    }
}

TEST_F(CanvasInput, APressReachesTheToolAtThePointTheCursorShows) {
    struct Case {
        int kind;
        POINT down;
    };
    for (const Case& c : {Case{27, {184, 204}}, Case{21, {208, 208}}, Case{6, {206, 201}},
                          Case{0, {200, 200}}, Case{23, {208, 208}}, Case{11, {206, 201}}}) {
        canvas().SetCursorKind(c.kind, true);
        h().advance(1000);  // no double click of the last case's press
        clear_calls();
        h().press(POINT{200, 200});
        h().release(POINT{200, 200});
        const std::string at = std::to_string(c.down.x) + " " + std::to_string(c.down.y) + " ";
        EXPECT_EQ(first(tool(0), "OnButtonDown"), "OnButtonDown " + at + std::to_string(MK_LBUTTON))
            << c.kind;
        EXPECT_EQ(first(tool(0), "OnButtonUp"), "OnButtonUp 200 200 0") << c.kind;
    }
}

TEST_F(CanvasInput, APressOnTheLeftRulerStartsAGuidelineDragInstead) {
    h().workspace().page().guides_flag = 1;
    clear_calls();
    h().press(POINT{10, 300});
    EXPECT_TRUE(first(tool(0), "OnButtonDown").empty());
    EXPECT_TRUE(canvas().drag.dragMode == kDragLeftRulerPress ||
                canvas().drag.dragMode == kDragHorizontalGuide)
        << canvas().drag.dragMode;
    h().release(POINT{10, 300});
}

TEST_F(CanvasInput, ADoubleClickCountsOnlyInsideTheContentsSize) {
    // A 2 x 2 inch mat at zoom 1 leaves the content smaller than the 800 x 600 client area.
    canvas().SetMatSize(2, 2, 1);
    const RECT content = canvas().contentRect;
    ASSERT_LT(content.right + 20, CanvasHarness::kWidth);
    struct Case {
        POINT at;
        bool delivered;
    };
    for (const Case& c : {Case{{content.right + 10, 100}, false}, Case{{100, content.bottom + 10}, false},
                          Case{{10, 100}, true}, Case{{100, 10}, true}, Case{{100, 100}, true}}) {
        clear_calls();
        h().double_click(c.at);
        EXPECT_EQ(!first(tool(0), "OnDoubleClick").empty(), c.delivered) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(CanvasInput, TheRightButtonOpensTheMenuTheSelectionCalls) {
    CQB_VemoPage& page = h().workspace().page();
    const auto group_of = [&page](int members) {
        auto group = std::make_unique<CQB_VemoObject>();
        group->kind = kKindGroup;
        for (int i = 0; i < members; ++i) {
            group->children.push_back(std::make_unique<CQB_VemoObject>());
        }
        CQB_VemoObject* raw = group.get();
        EXPECT_TRUE(page.AddObject(group.release(), 0, nullptr));
        return raw;
    };
    CQB_VemoObject* empty_a = group_of(0);
    CQB_VemoObject* empty_b = group_of(0);
    CQB_VemoObject* three = group_of(3);
    struct Case {
        const char* name;
        bool tool_takes_it;
        std::vector<CQB_VemoObject*> selected;
        std::vector<std::string> menus;
    };
    for (const Case& c : {Case{"tool answers true", true, {three}, {}},
                          Case{"two empty groups", false, {empty_a, empty_b}, {"canvas"}},
                          Case{"one group of three", false, {three}, {"selection"}},
                          Case{"nothing selected", false, {}, {"canvas"}}}) {
        page.selection.Clear();
        for (CQB_VemoObject* object : c.selected) {
            page.selection.Add(object, false, true);
        }
        tool(0).answers["OnRightButton"] = c.tool_takes_it;
        canvas().menus.clear();
        h().advance(1000);
        clear_calls();
        h().right_click(POINT{300, 300});
        EXPECT_EQ(canvas().menus, c.menus) << c.name;
        EXPECT_EQ(tool(0).count("OnRightButton 300 300 " + std::to_string(MK_RBUTTON)), 1)
            << c.name << ": asked at the press";
    }
    page.selection.Clear();
}

TEST_F(CanvasInput, WithoutAPageOrInPreviewNoToolHearsTheMouse) {
    CQB_VemoPage* page = document().current_page;
    for (const char* name : {"no page", "preview"}) {
        const bool preview = std::string(name) == "preview";
        canvas().previewMode = preview ? 1 : 0;
        document().current_page = preview ? page : nullptr;
        h().advance(1000);
        clear_calls();
        const POINT at{300, 300};
        h().press(at);
        h().move(POINT{310, 310});
        h().release(at);
        h().double_click(at);
        h().right_click(at);
        EXPECT_EQ(tool_calls(), 0) << name << ": " << testing::PrintToString(tool(0).calls);
        EXPECT_TRUE(canvas().menus.empty()) << name;
        for (bool handled : {canvas().OnLeftButtonDown(300, 300, 0), canvas().OnLeftButtonUp(300, 300, 0),
                             canvas().OnMouseMove(300, 300, 0), canvas().OnLeftDoubleClick(300, 300, 0),
                             canvas().OnRightButtonDown(300, 300, 0),
                             canvas().OnRightButtonUp(300, 300, 0)}) {
            EXPECT_FALSE(handled) << name;
        }
        EXPECT_EQ(tool_calls(), 0) << name;
    }
    canvas().previewMode = 0;
    document().current_page = page;
}

TEST_F(CanvasInput, AMouseMoveShowsThePointInTheDisplayUnit) {
    clear_calls();
    h().move(POINT{164, 164});
    EXPECT_TRUE(h().workspace().called("ShowCursorPosition 1 1"));
    EXPECT_EQ(first(tool(0), "OnMouseMove"), "OnMouseMove 164 164 0");
    document().units = CQB_VemoDocument::kMillimetres;
    h().move(POINT{164, 164});
    EXPECT_TRUE(h().workspace().called("ShowCursorPosition 25.4 25.4"));
}

TEST_F(CanvasInput, EachKeyReachesItsToolOperation) {
    struct Case {
        int key;
        const char* call;
    };
    for (const Case& c : {Case{VK_DELETE, "OnDeleteKey"}, Case{VK_BACK, "OnBackspaceKey"},
                          Case{VK_RETURN, "OnEnterKey"}, Case{VK_ESCAPE, "OnEscapeKey"},
                          Case{VK_LEFT, "OnLeftKey"}, Case{VK_UP, "OnUpKey"},
                          Case{VK_RIGHT, "OnRightKey"}, Case{VK_DOWN, "OnDownKey"},
                          Case{VK_EXECUTE, "OnExecuteKey"}, Case{VK_TAB, "OnTabKey"}}) {
        clear_calls();
        h().key_down(c.key);
        h().key_up(c.key);
        EXPECT_EQ(tool(0).calls, std::vector<std::string>{c.call}) << c.key;
    }
    struct Answer {
        int key;
        bool answer;
    };
    tool(0).answers["OnTabKey"] = true;
    for (const Answer& a : {Answer{VK_DELETE, true}, Answer{VK_ESCAPE, true}, Answer{VK_TAB, true},
                            Answer{'Q', false}, Answer{VK_F1, false}, Answer{VK_HOME, false}}) {
        EXPECT_EQ(canvas().KeyDown(a.key), a.answer) << a.key;
    }
}

TEST_F(CanvasInput, KeysDuringAPressReachNoHandlerOfTheCanvas) {
    h().press(POINT{300, 300});
    EXPECT_EQ(GetFocus(), HWND()) << "the press took the focus from every window";
    clear_calls();
    h().key_down(VK_ESCAPE);
    space_down();
    EXPECT_EQ(tool_calls(), 0);
    EXPECT_EQ(canvas().toolStack, Stack{0}) << "Space lent no hand";
    h().release(POINT{300, 300});
    EXPECT_EQ(GetFocus(), h().window()) << "the release gives it back";
    h().key_up(VK_SPACE);
    h().key_up(VK_ESCAPE);
}

TEST_F(CanvasInput, TheClassCursorChangesOnlyWithTheKindOrForce) {
    const HCURSOR other = LoadCursorW(HINSTANCE(), IDC_CROSS);
    const auto class_cursor = [this] {
        return handle_cast<HCURSOR>(GetClassLongPtrW(h().window(), GCLP_HCURSOR));
    };
    canvas().SetCursorKind(0, true);
    EXPECT_EQ(class_cursor(), LoadCursorW(HINSTANCE(), IDC_ARROW));
    canvas().SetCursorKind(27, false);
    EXPECT_EQ(class_cursor(), canvas().cursors[27]);
    EXPECT_EQ(canvas().cursorOffset.x, -16);
    EXPECT_EQ(canvas().cursorOffset.y, 4);
    SetClassLongPtrW(h().window(), GCLP_HCURSOR, static_cast<LONG_PTR>(other.value));
    canvas().SetCursorKind(27, false);
    EXPECT_EQ(class_cursor(), other) << "the same kind again leaves the class alone";
    canvas().SetCursorKind(27, true);
    EXPECT_EQ(class_cursor(), canvas().cursors[27]) << "forced";
    // A kind beyond the table shows the selection cursor without an offset.
    canvas().SetCursorKind(40, false);
    EXPECT_EQ(class_cursor(), canvas().cursors[1]);
    EXPECT_EQ(canvas().cursorOffset.x, 0);
    EXPECT_EQ(canvas().GetHandCursor(), canvas().cursors[13]);
}

TEST_F(CanvasInput, TheOwnCursorsComeFromTheProgramsResources) {
    struct Case {
        int kind;
        int hot_x;
        int hot_y;
    };
    // Every kind that names a resource cursor has its picture, the arch text tool included.
    for (int kind : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                     33, 34, 35}) {
        platform::CursorPicture picture;
        EXPECT_TRUE(platform::cursor_picture(canvas().cursors[kind], &picture)) << kind;
    }
    for (const Case& c : {Case{27, 16, 27}, Case{12, 15, 15}, Case{1, 0, 0}}) {
        platform::CursorPicture picture;
        ASSERT_TRUE(platform::cursor_picture(canvas().cursors[c.kind], &picture)) << c.kind;
        EXPECT_EQ(picture.hot_x, c.hot_x) << c.kind;
        EXPECT_EQ(picture.hot_y, c.hot_y) << c.kind;
    }
    EXPECT_NE(canvas().cursors[24], canvas().cursors[23]) << "the arch text tool's own cursor";
    platform::CursorPicture picture;
    EXPECT_FALSE(platform::cursor_picture(canvas().cursors[0], &picture)) << "the standard arrow";
}

TEST_F(CanvasInput, EndingADragGivesBackTheActionTheDcAndTheCapture) {
    for (bool end_temporary : {false, true}) {
        choose(0);
        canvas().BeginTemporaryHand();
        canvas().BeginDrag(1, 2, kDragHand,
                           h().workspace().BeginUndoAction(CQB_WString(L"Move"), 0));
        ASSERT_TRUE(canvas().drag.dc) << end_temporary;
        EXPECT_EQ(GetCapture(), h().window());
        EXPECT_EQ(canvas().captureMode, kDragHand);
        canvas().EndDrag(end_temporary);
        EXPECT_FALSE(canvas().drag.undoAction) << end_temporary;
        EXPECT_FALSE(canvas().drag.dc) << end_temporary;
        EXPECT_EQ(GetCapture(), HWND()) << end_temporary;
        EXPECT_EQ(canvas().captureMode, 0);
        EXPECT_EQ(canvas().drag.dragMode, kDragNone);
        EXPECT_TRUE(h().workspace().history().empty()) << "no history entry";
        EXPECT_EQ(canvas().toolStack, end_temporary ? Stack{0} : (Stack{0, 8})) << end_temporary;
        canvas().EndTemporaryTool();
    }
}

TEST_F(CanvasInput, TheCanvasMenuLosesTwoMatsAndTheMaterialSizes) {
    const HMENU popup = GetSubMenu(canvas().canvasMenu.GetHandle(), 0);
    ASSERT_TRUE(popup);
    const HMENU mat_sizes = canvas().matSizeMenu.GetHandle();
    ASSERT_EQ(GetSubMenu(popup, 0), mat_sizes);
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(mat_sizes); ++i) {
        ids.push_back(GetMenuItemID(mat_sizes, i));
    }
    EXPECT_EQ(ids, (std::vector<UINT>{32796, 32797, 33444, 33445, 33200}));
    // Mat Size, Mat Orientation and Ruler Units stay; Material Size is held apart.
    int submenus = 0;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        if (HMENU sub = GetSubMenu(popup, i)) {
            ++submenus;
            EXPECT_NE(sub, canvas().materialSizeMenu.GetHandle());
        }
    }
    EXPECT_EQ(submenus, 3);
    EXPECT_EQ(GetMenuItemCount(canvas().materialSizeMenu.GetHandle()), 7);
    EXPECT_EQ(GetMenuItemID(canvas().rulerUnitsMenu.GetHandle(), 0), 33244u);
    EXPECT_EQ(GetMenuItemID(canvas().pathMenu.GetHandle(), 0), 32985u);
    EXPECT_EQ(GetMenuItemID(canvas().matOrientationMenu.GetHandle(), 1), 33196u);
}

TEST_F(CanvasInput, TheEightHandleIconsAreLoaded) {
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(canvas().handleIcons[i]) << i;
    }
}

}  // namespace
}  // namespace tarnix::test
