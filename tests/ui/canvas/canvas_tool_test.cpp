// The tool interface's base behaviour and the drag state's undo capture, on a real document.
#include "ui/canvas/tool_ui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui/recording_tool.h"
#include "tests/support/ui_harness.h"
#include "ui/canvas/control_mat.h"
#include "ui/canvas/tool_classes.h"
#include "ui/canvas/tool_table.h"

namespace tarnix::test {
namespace {

class CanvasTool : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        ui_ = std::make_unique<UiHarness>();
        workspace_ = std::make_unique<FakeWorkspace>();
        canvas_ = std::make_unique<CQB_VemoControlMat>(workspace_.get());
        workspace_->canvas = canvas_.get();
    }
    void TearDown() override {
        canvas_.reset();
        workspace_.reset();
        ui_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    // A one-inch square on the page, not selected.
    CQB_VemoObject* add_square(document::UndoAction* undo = nullptr) {
        auto shape = std::make_unique<CQB_VemoObject>();
        shape->kind = kKindShape;
        shape->path_list.AddRectangle(0, 0, 96, 96);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(workspace_->page().AddObject(shape.release(), 0, undo));
        return raw;
    }
    bool on_page(const CQB_VemoObject* object) const {
        for (const auto& child : workspace_->page().GetRoot()->children) {
            if (child.get() == object) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<FakeWorkspace> workspace_;
    std::unique_ptr<CQB_VemoControlMat> canvas_;
};

TEST_F(CanvasTool, ReleaseNeverGoesBelowZero) {
    struct Case {
        const char* steps;  // r: Retain, x: Release
        int count;
        int last_releases;
    };
    for (const Case& c : {Case{"x", 0, 0}, Case{"rx", 0, 1}, Case{"rrx", 1, 0}, Case{"rxx", 0, 1},
                          Case{"rrxx", 0, 1}}) {
        RecordingTool tool(canvas_.get());
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'r') {
                tool.Retain();
            } else {
                tool.Release();
            }
        }
        EXPECT_EQ(tool.refCount, c.count) << c.steps;
        EXPECT_EQ(tool.count("OnLastRelease"), c.last_releases) << c.steps;
    }
}

TEST_F(CanvasTool, DeleteAndBackspaceDeleteTheSelectionAsOneStep) {
    struct Case {
        const char* key;
        bool selected;
        std::vector<std::string> history;
    };
    for (const Case& c : {Case{"Backspace", true, {"Delete shape"}},
                          Case{"Delete", true, {"Delete shape"}}, Case{"Backspace", false, {}}}) {
        workspace_->document().GetUndoManager().Clear();
        workspace_->calls.clear();
        CQB_VemoObject* square = add_square();
        if (c.selected) {
            workspace_->page().selection.SelectExclusive(square);
        }
        CQB_VemoToolUI base(canvas_.get());
        const bool answer =
            std::string(c.key) == "Delete" ? base.OnDeleteKey() : base.OnBackspaceKey();
        EXPECT_TRUE(answer) << c.key;
        EXPECT_EQ(workspace_->history(), c.history) << c.key;
        EXPECT_EQ(on_page(square), !c.selected) << c.key;
        for (const char* call :
             {"OnSelectionChanged 0", "RedrawCanvas 0", "RefreshLayersPanel 0"}) {
            EXPECT_TRUE(workspace_->called(call)) << c.key << ": " << call;
        }
        EXPECT_TRUE(workspace_->page().selection.objects.empty());
    }
}

TEST_F(CanvasTool, TheDeletionIsUndoneWithTheSquareBack) {
    CQB_VemoObject* square = add_square();
    workspace_->page().selection.SelectExclusive(square);
    RecordingTool tool(canvas_.get());
    EXPECT_TRUE(tool.OnBackspaceKey());
    EXPECT_EQ(tool.calls, (std::vector<std::string>{"OnBackspaceKey", "OnDeleteKey"}));
    ASSERT_EQ(workspace_->history(), std::vector<std::string>{"Delete shape"});
    EXPECT_TRUE(workspace_->document().GetUndoManager().Undo());
    EXPECT_EQ(workspace_->page().GetRoot()->children.size(), 2u) << "the layer and the square";
}

TEST_F(CanvasTool, SelectAllTakesEachVisibleUnlockedLayer) {
    add_square();
    CQB_VemoToolUI base(canvas_.get());
    base.SelectAll();
    const std::vector<CQB_VemoObject*>& selected = workspace_->page().selection.objects;
    EXPECT_NE(std::find(selected.begin(), selected.end(), &workspace_->layer()), selected.end());
    EXPECT_TRUE(workspace_->called("OnSelectionChanged 0"));
}

TEST_F(CanvasTool, TheBaseAnswersFalseAndEndingALoanClearsItsWord) {
    CQB_VemoToolUI base(canvas_.get());
    ::win::MSG message{};
    EXPECT_FALSE(base.OnButtonDown(1, 2, 0));
    EXPECT_FALSE(base.OnButtonUp(1, 2, 0));
    EXPECT_FALSE(base.OnMouseMove(1, 2, 0));
    EXPECT_FALSE(base.OnRightButton(1, 2, 0));
    EXPECT_FALSE(base.OnDoubleClick(1, 2, 0));
    EXPECT_FALSE(base.OnModifierKeys(4));
    EXPECT_FALSE(base.OnChar(message));
    EXPECT_FALSE(base.OnExecuteKey());
    EXPECT_FALSE(base.OnEnterKey());
    EXPECT_FALSE(base.OnEscapeKey());
    EXPECT_FALSE(base.OnTabKey());
    EXPECT_FALSE(base.OnLeftKey());
    EXPECT_FALSE(base.OnRightKey());
    EXPECT_FALSE(base.OnUpKey());
    EXPECT_FALSE(base.OnDownKey());
    EXPECT_FALSE(base.OnCopy());
    EXPECT_EQ(base.OnLastRelease(), 0);
    base.temporaryWord = 7;
    base.OnEndTemporary();
    EXPECT_EQ(base.temporaryWord, 0);
    EXPECT_TRUE(workspace_->calls.empty());
}

TEST_F(CanvasTool, ADragCommitsItsActionOnlyWhenSomethingChanged) {
    struct Case {
        const char* name;
        bool change;
        std::vector<std::string> history;
    };
    for (const Case& c : {Case{"no change", false, {}}, Case{"a change", true, {"Move"}}}) {
        workspace_->document().GetUndoManager().Clear();
        CQB_VemoDragState& drag = canvas_->drag;
        g_change_counter = 5;
        drag.Begin(1.5, 2.5, kDragHandleTopLeft,
                   workspace_->BeginUndoAction(CQB_WString(L"Move"), 0));
        ASSERT_TRUE(drag.undoAction) << c.name;
        EXPECT_EQ(g_change_counter, 0u) << c.name;
        EXPECT_EQ(drag.dragMode, kDragHandleTopLeft);
        EXPECT_EQ(drag.active, 1);
        EXPECT_EQ(drag.startX, 1.5);
        EXPECT_EQ(drag.currentY, 2.5);
        if (c.change) {
            add_square(drag.undoAction.get());
        }
        drag.CommitUndo();
        EXPECT_FALSE(drag.undoAction) << c.name;
        EXPECT_EQ(workspace_->history(), c.history) << c.name;
        EXPECT_EQ(g_change_counter, 0u) << c.name;
        canvas_->EndDrag(false);
        EXPECT_EQ(drag.dragMode, kDragNone);
        EXPECT_EQ(drag.active, 0);
    }
    ASSERT_TRUE(workspace_->document().GetUndoManager().Undo()) << "the drag's item records";
    EXPECT_EQ(workspace_->page().GetRoot()->children.size(), 1u) << "only the layer is left";
}

TEST_F(CanvasTool, ASecondBeginDeletesTheFirstAction) {
    CQB_VemoDragState& drag = canvas_->drag;
    drag.Begin(0, 0, kDragShape, workspace_->BeginUndoAction(CQB_WString(L"First"), 0));
    std::unique_ptr<CQB_UndoAction_Vemo> second =
        workspace_->BeginUndoAction(CQB_WString(L"Second"), 0);
    CQB_UndoAction_Vemo* raw = second.get();
    drag.Begin(0, 0, kDragShape, std::move(second));
    EXPECT_EQ(drag.undoAction.get(), raw);
    add_square(drag.undoAction.get());
    drag.CommitUndo();
    EXPECT_EQ(workspace_->history(), std::vector<std::string>{"Second"});
}

TEST_F(CanvasTool, EndingADragWithoutCommitLeavesNoEntry) {
    canvas_->BeginDrag(3, 4, kDragShape, workspace_->BeginUndoAction(CQB_WString(L"Shape"), 0));
    EXPECT_EQ(canvas_->captureMode, kDragShape);
    add_square(canvas_->drag.undoAction.get());
    canvas_->drag.targetObject = &workspace_->layer();
    canvas_->EndDrag(false);
    EXPECT_FALSE(canvas_->drag.undoAction);
    EXPECT_EQ(canvas_->drag.targetObject, nullptr);
    EXPECT_EQ(canvas_->captureMode, 0);
    EXPECT_TRUE(workspace_->history().empty());
}

TEST_F(CanvasTool, TheCanvasIsBuiltWithAToolObjectForEachId) {
    for (int id = -1; id <= 31; ++id) {
        const bool none = id == 5 || id == 12 || id < 0 || id > 30;
        EXPECT_EQ(canvas_->GetToolById(id) == nullptr, none) << id;
    }
    EXPECT_TRUE(dynamic_cast<CQB_VemoToolUI_TextArch*>(canvas_->GetToolById(29)));
    EXPECT_TRUE(dynamic_cast<CQB_VemoToolUI_Text*>(canvas_->GetToolById(3))) << "a text tool";
    EXPECT_TRUE(dynamic_cast<CQB_VemoToolUI_EyeDropper*>(canvas_->GetToolById(13)));
    EXPECT_TRUE(dynamic_cast<CQB_VemoToolUI_ShapeSpiral*>(canvas_->GetToolById(30)));
    EXPECT_EQ(canvas_->activeTool, canvas_->GetToolById(0));
    EXPECT_EQ(canvas_->activeToolId, 0);
    EXPECT_TRUE(canvas_->toolStack.empty());
}

TEST_F(CanvasTool, AToolInstalledForAnIdIsFoundByIt) {
    struct Case {
        int id;
        bool held;
    };
    for (const Case& c : {Case{0, true}, Case{5, false}, Case{12, false}, Case{30, true},
                          Case{31, false}, Case{-1, false}}) {
        canvas_->InstallTool(c.id, std::make_unique<RecordingTool>(canvas_.get()));
        EXPECT_EQ(canvas_->GetToolById(c.id) != nullptr, c.held) << c.id;
    }
    EXPECT_EQ(canvas_->activeTool, canvas_->GetToolById(0)) << "the selection tool at first";
}

TEST(CanvasToolRows, EachIdHasOneRowAndTheLettersAndTextToolsAreTheirOwn) {
    const auto rows = tarnix::ui::tool_rows();
    ASSERT_EQ(rows.size(), 31U);
    for (int id = 0; id < 31; ++id) {
        EXPECT_EQ(rows[id].id, id);
        EXPECT_EQ(rows[id].make == nullptr, id == 5 || id == 12) << id;
        EXPECT_EQ(rows[id].text_tool, id == 2 || id == 3 || id == 4 || id == 29) << id;
        EXPECT_EQ(tarnix::ui::is_text_tool_id(id), rows[id].text_tool) << id;
    }
    EXPECT_EQ(tarnix::ui::find_tool_row(-1), nullptr);
    EXPECT_EQ(tarnix::ui::find_tool_row(31), nullptr);
    struct Case {
        std::uintmax_t letter;
        int tool;
    };
    for (const Case& c : {Case{L'a', 1}, Case{L'h', 8}, Case{L'p', 9}, Case{L't', 2},
                          Case{L'v', 0}, Case{L'w', 24}, Case{L'z', 6}, Case{L'b', -1},
                          Case{0, -1}, Case{0x10000U + L'a', -1}}) {
        EXPECT_EQ(tarnix::ui::tool_for_letter(c.letter), c.tool) << c.letter;
    }
}

TEST(CanvasToolRows, WhatAChosenToolShows) {
    struct Case {
        int id;
        int cursor;
        int text_state;
        unsigned status;
        int hint;
        int page;
    };
    for (const Case& c : {Case{0, 1, 0, 741, 1, 1}, Case{4, 23, 1, 0, 4, 27},
                          Case{5, -1, 0, 0, 0, 0}, Case{7, 26, 0, 736, 6, 0},
                          Case{9, 11, 3, 734, 3, 5}, Case{12, 1, 0, 0, 0, 0},
                          Case{20, 1, 0, 0, 0, 25}, Case{29, 24, 1, 0, 4, 26},
                          Case{30, 5, 0, 0, 0, 23}}) {
        const tarnix::ui::ToolRow& row = *tarnix::ui::find_tool_row(c.id);
        EXPECT_EQ(row.cursor_kind, c.cursor) << c.id;
        EXPECT_EQ(row.text_state, c.text_state) << c.id;
        EXPECT_EQ(row.status, c.status) << c.id;
        EXPECT_EQ(row.hint, c.hint) << c.id;
        EXPECT_EQ(row.options_page, c.page) << c.id;
    }
}

}  // namespace
}  // namespace tarnix::test
