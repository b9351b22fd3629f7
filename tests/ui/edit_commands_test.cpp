// The main window's undo hand-off and Edit commands on a real document, the system clipboard of
// the headless backend and a canvas without a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/system/clipboard.h"
#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/copy_list.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/text_object.h"
#include "document/undo/undo_action_vemo.h"
#include "platform/win/clipboard.h"
#include "platform/win/global_memory.h"
#include "tests/document/document_support.h"
#include "tests/document/text_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui/recording_tool.h"
#include "tests/support/ui_harness.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/edit_clipboard.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// The fake main window with the workspace's own undo hand-off and Undo/Redo texts.
class EditWorkspace : public FakeWorkspace {
public:
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override {
        return CQB_VemoWorkspaceUI::BeginUndoAction(name, flags);
    }
    void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) override {
        calls.push_back("AddUndoAction \"" + action->name.ToUtf8StdString() + "\"");
        CQB_VemoWorkspaceUI::AddUndoAction(std::move(action));
    }
    void RefreshUndoRedoItems() override {
        FakeWorkspace::RefreshUndoRedoItems();
        CQB_VemoWorkspaceUI::RefreshUndoRedoItems();
    }
    void EnableUndoItem(bool enable) override { undo_enabled = enable; }
    void EnableRedoItem(bool enable) override { redo_enabled = enable; }
    bool SetSelectedTextString(const CQB_WString& text) override {
        calls.push_back("SetSelectedTextString " + text.ToUtf8StdString());
        return true;
    }
    bool DeleteSelectedObjects() override {
        return CQB_VemoWorkspaceUI::DeleteSelectedObjects();
    }
    int PlaceFileOnWorker(const CQB_FilePath& path) override {
        calls.push_back("PlaceFileOnWorker " + path.GetPathUtf8());
        return 1;
    }
    bool undo_enabled = true;
    bool redo_enabled = true;
};

class EditCommands : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        ui_ = std::make_unique<UiHarness>();
        workspace_ = std::make_unique<EditWorkspace>();
        canvas_ = std::make_unique<CQB_VemoControlMat>(workspace_.get());
        workspace_->canvas = canvas_.get();
        CQB_Menu* edit = workspace_->GetMenuObject(kEditMenuObject);
        ASSERT_TRUE(edit->CreateEmpty());
        edit->AppendTextItem(57643, L"Undo\tCtrl+Z");
        edit->AppendTextItem(57644, L"Redo\tCtrl+Shift+Z");
        // Another program's text, so a test sees whether the clipboard was touched.
        ASSERT_TRUE(platform::set_clipboard_text(L"before"));
    }
    void TearDown() override {
        canvas_.reset();
        workspace_.reset();
        ui_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    // A one-inch square at (x, y) inches, selected when asked.
    CQB_VemoObject* add_square(double x, double y, bool select) {
        auto shape = std::make_unique<CQB_VemoObject>();
        shape->kind = kKindShape;
        shape->path_list.AddRectangle(x * 96, y * 96, 96, 96);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        raw->UpdateBounds();
        if (select) {
            page().selection.Add(raw, false, true);
        }
        return raw;
    }
    CQB_VemoPage& page() { return workspace_->page(); }
    std::size_t on_page() { return page().GetRoot()->children.size(); }
    CQB_VemoObjectCopyList& list() { return workspace_->GetClipboardList(); }
    std::vector<std::string>& calls() { return workspace_->calls; }
    // The value under the private object format, or -1 when the clipboard does not offer it.
    static long long private_marker() {
        const UINT format = RegisterClipboardFormatW(kPrivateObjectFormat);
        if (!OpenClipboard(HWND())) {
            return -1;
        }
        long long value = -1;
        if (HANDLE block = GetClipboardData(format); block && GlobalSize(block) == 4) {
            std::uint32_t v = 0;
            std::memcpy(&v, GlobalLock(block), 4);
            GlobalUnlock(block);
            value = v;
        }
        CloseClipboard();
        return value;
    }
    std::wstring undo_text() {
        std::wstring text;
        workspace_->GetMenuObject(kEditMenuObject)->GetItemText(&text, 0);
        // The label; the key after the tab is the menu states' concern.
        return text.substr(0, text.find(L'\t'));
    }
    // A square copied at (1, 1) inches, and where its top-left corner is.
    void copy_a_square(double* x, double* y) {
        add_square(1, 1, true)->GetPosition(x, y);
        workspace_->OnEditCopy();
    }
    // The one selected object's top-left corner is (x, y).
    void selected_at(double x, double y) {
        ASSERT_EQ(page().selection.objects.size(), 1u);
        double px = 0;
        double py = 0;
        page().selection.objects[0]->GetPosition(&px, &py);
        EXPECT_NEAR(px, x, 1e-6);
        EXPECT_NEAR(py, y, 1e-6);
    }

    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<EditWorkspace> workspace_;
    std::unique_ptr<CQB_VemoControlMat> canvas_;
};

TEST_F(EditCommands, BeginUndoActionNeedsADocument) {
    std::unique_ptr<CQB_UndoAction_Vemo> action =
        workspace_->BeginUndoAction(CQB_WString(L"Step"), 2);
    ASSERT_NE(action, nullptr);
    EXPECT_STREQ(action->name.c_str(), L"Step");
    EXPECT_EQ(action->GetKind(), 2);
    action.reset();

    empty_test_document_list();
    EXPECT_EQ(workspace_->BeginUndoAction(CQB_WString(L"Step"), 0), nullptr);
    bool ran = false;
    EXPECT_FALSE(workspace_->RecordUndoStep(CQB_WString(L"Step"), 0,
                                            [&](CQB_UndoAction_Vemo&) { ran = true; }));
    EXPECT_FALSE(ran);
    // Nothing to copy, cut, paste or undo; nothing breaks.
    workspace_->OnEditCopy();
    workspace_->OnEditCut();
    workspace_->OnEditPaste();
    workspace_->OnEditPasteInPlace();
    workspace_->OnEditUndo();
    workspace_->OnEditRedo();
    EXPECT_FALSE(workspace_->IsUndoBusy());
}

TEST_F(EditCommands, RecordUndoStepAddsOnlyCountedChanges) {
    struct Case {
        bool change;
        std::vector<std::string> history;
    };
    for (const Case& c : {Case{false, {}}, Case{true, {"Step"}}}) {
        workspace_->document().GetUndoManager().Clear();
        calls().clear();
        CQB_FilePath before;
        const bool added = workspace_->RecordUndoStep(
            CQB_WString(L"Step"), CQB_UndoAction_Vemo::kSnapshotMode,
            [&](CQB_UndoAction_Vemo& action) {
                before.Assign(action.GetBeforeFile());
                EXPECT_TRUE(before.Exists()) << "the page before the change";
                if (c.change) {
                    add_square(1, 1, false);
                }
            });
        EXPECT_EQ(added, c.change);
        EXPECT_EQ(workspace_->history(), c.history);
        // A step not added leaves no file behind; an added one keeps its snapshot.
        EXPECT_EQ(before.Exists(), c.change);
        EXPECT_TRUE(workspace_->called("RedrawCanvas 0"));
        EXPECT_TRUE(workspace_->called("RefreshLayersPanel 0"));
        EXPECT_EQ(workspace_->count("RefreshUndoRedoItems"), c.change ? 1 : 0);
    }
}

TEST_F(EditCommands, AStepInsideAnotherKeepsTheOuterCount) {
    const bool added = workspace_->RecordUndoStep(
        CQB_WString(L"Outer"), 0, [&](CQB_UndoAction_Vemo&) {
            add_square(1, 1, false);
            // As a selection change while pasting: records nothing of its own.
            EXPECT_FALSE(workspace_->RecordUndoStep(CQB_WString(L"Inner"), 0,
                                                    [](CQB_UndoAction_Vemo&) {}));
        });
    EXPECT_TRUE(added);
    EXPECT_EQ(workspace_->history(), std::vector<std::string>{"Outer"});
}

TEST_F(EditCommands, CopyWithNothingSelectedLeavesTheClipboard) {
    workspace_->OnEditCopy();
    EXPECT_TRUE(list().copies.empty());
    EXPECT_TRUE(workspace_->called("EnablePasteItems 0"));
    EXPECT_EQ(platform::clipboard_text(), L"before");
    EXPECT_EQ(private_marker(), -1);
}

TEST_F(EditCommands, CopyOfTwoObjectsPutsTheMarker) {
    add_square(1, 1, true);
    add_square(3, 1, true);
    workspace_->OnEditCopy();
    EXPECT_EQ(list().copies.size(), 2u);
    EXPECT_EQ(private_marker(), 1234);
    EXPECT_TRUE(workspace_->called("EnablePasteItems 1"));
    EXPECT_TRUE(workspace_->history().empty()) << "copying changes nothing";
}

TEST_F(EditCommands, ToolThatCopiesItselfOnlyEnablesPaste) {
    RecordingTool tool(canvas_.get());
    tool.answers["OnCopy"] = true;
    canvas_->activeTool = &tool;
    add_square(1, 1, true);
    workspace_->OnEditCopy();
    canvas_->activeTool = nullptr;
    EXPECT_EQ(tool.count("OnCopy"), 1);
    EXPECT_TRUE(list().copies.empty());
    EXPECT_TRUE(workspace_->called("EnablePasteItems 1"));
    EXPECT_EQ(private_marker(), -1);
}

TEST_F(EditCommands, CutThenUndoBringsTheObjectsBack) {
    add_square(1, 1, true);
    add_square(3, 1, true);
    const std::size_t before = on_page();
    workspace_->OnEditCut();
    EXPECT_EQ(workspace_->history(), std::vector<std::string>{"Cut"});
    EXPECT_EQ(on_page(), before - 2);
    EXPECT_EQ(list().copies.size(), 2u);
    EXPECT_EQ(private_marker(), 1234);
    EXPECT_EQ(undo_text(), L"Undo (Cut)");
    EXPECT_TRUE(workspace_->undo_enabled);

    workspace_->OnEditUndo();
    EXPECT_EQ(on_page(), before);
    EXPECT_EQ(list().copies.size(), 2u) << "the copies stay";
    EXPECT_EQ(undo_text(), L"Undo");
    EXPECT_FALSE(workspace_->undo_enabled);
    EXPECT_TRUE(workspace_->redo_enabled);
    EXPECT_FALSE(workspace_->IsUndoBusy());

    workspace_->OnEditRedo();
    EXPECT_EQ(on_page(), before - 2);
    EXPECT_EQ(undo_text(), L"Undo (Cut)");
}

TEST_F(EditCommands, CutOfNothingRecordsNothing) {
    add_square(1, 1, false);
    workspace_->OnEditCut();
    EXPECT_TRUE(workspace_->history().empty());
    EXPECT_EQ(private_marker(), -1);
}

TEST_F(EditCommands, PasteTwiceOffsetsEachCopy) {
    double x = 0;
    double y = 0;
    copy_a_square(&x, &y);
    const std::size_t before = on_page();
    workspace_->OnEditPaste();
    selected_at(x + 0.25, y + 0.25);
    workspace_->OnEditPaste();
    selected_at(x + 0.5, y + 0.5);
    EXPECT_EQ(on_page(), before + 2);
    EXPECT_EQ(workspace_->history(), (std::vector<std::string>{"Paste", "Paste"}));
    EXPECT_TRUE(workspace_->called("OnSelectionChanged 0"));
}

TEST_F(EditCommands, PasteInPlaceIgnoresTheClipboardText) {
    double x = 0;
    double y = 0;
    copy_a_square(&x, &y);
    ASSERT_TRUE(platform::set_clipboard_text(L"some text"));
    const std::size_t before = on_page();
    workspace_->OnEditPasteInPlace();
    EXPECT_EQ(on_page(), before + 1);
    selected_at(x, y);
    EXPECT_EQ(workspace_->history(), std::vector<std::string>{"Paste in Place"});
    EXPECT_FALSE(workspace_->called("SetSelectedTextString some text"));
}

TEST_F(EditCommands, PastedTextReplacesTheSelectedCharacters) {
    ClearFontFaces();
    CQB_VemoFont font;
    ASSERT_TRUE(font.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
    auto owned = std::make_unique<CQB_VemoObjectGroupText>();
    CQB_VemoObjectGroupText* text = owned.get();
    ASSERT_TRUE(page().AddObject(owned.release(), 0, nullptr));
    text_test::type(*text, font, U"hello");
    struct Case {
        bool select_text;
        int anchor;
        int caret;
        const char* expected;
    };
    for (const Case& c : {Case{true, 1, 4, "hXYo"}, Case{true, 4, 1, "hXYo"},
                          Case{true, 5, 5, "helloXY"}, Case{false, 0, 0, "XY"}}) {
        page().selection.Clear();
        if (c.select_text) {
            page().selection.Add(text, false, true);
        }
        text->SetSelection(c.anchor, c.caret);
        ASSERT_TRUE(platform::set_clipboard_text(L"XY"));
        calls().clear();
        workspace_->OnEditPaste();
        EXPECT_EQ(calls(), std::vector<std::string>{std::string("SetSelectedTextString ") +
                                                    c.expected});
    }
    page().selection.Clear();
    ClearFontFaces();
}

TEST_F(EditCommands, PastedFilePathIsPlaced) {
    const std::string path = temp_.at("design one.svg");
    std::ofstream(path) << "<svg/>";
    struct Case {
        std::wstring clipboard;
        bool placed;
    };
    CQB_WString escaped;
    escaped.SetUtf8(("file://" + temp_.at("design%20one.svg")).c_str());
    CQB_WString plain;
    plain.SetUtf8(path.c_str());
    for (const Case& c : {Case{plain.c_str(), true}, Case{std::wstring(escaped.c_str()) + L"\n", true},
                          Case{L"/no/such/file.svg", false}}) {
        ASSERT_TRUE(platform::set_clipboard_text(c.clipboard));
        calls().clear();
        workspace_->OnEditPaste();
        EXPECT_EQ(workspace_->called("PlaceFileOnWorker " + path), c.placed);
        EXPECT_EQ(workspace_->called("SetSelectedTextString " + plain.ToUtf8StdString()), false);
    }
}

TEST_F(EditCommands, UndoAndRedoWithTheSelfUndoingTool) {
    add_square(1, 1, true);
    workspace_->OnEditCut();
    RecordingTool tool(canvas_.get());
    canvas_->activeTool = &tool;
    workspace_->document().tool_data.tool_kind = 36;
    struct Case {
        bool redo;
        const char* told;
    };
    for (const Case& c : {Case{false, "OnAfterUndo"}, Case{true, "OnAfterRedo"}}) {
        calls().clear();
        tool.calls.clear();
        if (c.redo) {
            workspace_->OnEditRedo();
        } else {
            workspace_->OnEditUndo();
        }
        EXPECT_EQ(tool.count(c.told), 1) << c.told;
        EXPECT_FALSE(workspace_->IsUndoBusy()) << c.told;
        // The command ends with the tool: no redraw of its own.
        EXPECT_FALSE(workspace_->called("RedrawCanvas 0")) << c.told;
        EXPECT_TRUE(workspace_->called("SelectTool 36")) << c.told;
    }
    canvas_->activeTool = nullptr;
    workspace_->document().tool_data.tool_kind = 0;
}

TEST_F(EditCommands, SelectAllDeselectAllAndDelete) {
    RecordingTool tool(canvas_.get());
    canvas_->activeTool = &tool;
    add_square(1, 1, false);
    add_square(3, 1, false);
    workspace_->OnEditSelectAll();
    EXPECT_EQ(tool.count("SelectAll"), 1);
    // The layer and the two squares on the root.
    EXPECT_EQ(page().selection.objects.size(), 3u);

    calls().clear();
    workspace_->OnEditDeselectAll();
    EXPECT_TRUE(page().selection.objects.empty());
    EXPECT_TRUE(workspace_->called("OnSelectionChanged 0"));

    page().selection.Add(page().GetRoot()->children.back().get(), false, true);
    const std::size_t before = on_page();
    EXPECT_TRUE(workspace_->DeleteSelection());
    EXPECT_EQ(tool.count("OnDeleteKey"), 1);
    EXPECT_EQ(on_page(), before - 1);
    EXPECT_EQ(workspace_->history(), std::vector<std::string>{"Delete shape"});
    canvas_->activeTool = nullptr;
}

TEST(EditClipboard, ReplaceTextRange) {
    struct Case {
        const wchar_t* text;
        int start;
        int end;
        const wchar_t* expected;
    };
    for (const Case& c : {Case{L"hello", 1, 4, L"hXYo"}, Case{L"hello", 0, 0, L"XYhello"},
                          Case{L"hello", -3, 99, L"XY"}, Case{L"", 2, 1, L"XY"}}) {
        EXPECT_EQ(ui::ReplaceTextRange(c.text, c.start, c.end, L"XY"), c.expected) << c.text;
    }
}

TEST_F(EditCommands, FilePathNeedsOneLineNamingAFile) {
    const std::string file = temp_.at("name.svg");
    std::ofstream(file) << "<svg/>";
    CQB_WString folder;
    folder.SetUtf8(temp_.at("").c_str());
    const std::wstring in = folder.c_str();
    struct Case {
        std::wstring text;
        bool file;
    };
    for (const Case& c : {Case{L"", false}, Case{L"relative/name.svg", false}, Case{in, false},
                          Case{in + L"/name.svg\n" + in + L"/name.svg", false},
                          Case{L"file://" + in + L"/name.sv%6", false},
                          Case{L"file://" + in + L"/%00name.svg", false},
                          Case{L"  " + in + L"/name.svg \n", true},
                          Case{L"file://" + in + L"/n%61me.svg", true}}) {
        CQB_FilePath out;
        EXPECT_EQ(ui::ClipboardFilePath(c.text, out), c.file);
        if (c.file) {
            EXPECT_EQ(std::filesystem::path(out.GetPathUtf8()), std::filesystem::path(file));
        }
    }
    CQB_FilePath out;
    EXPECT_FALSE(ui::ClipboardFilePath(std::wstring(ui::kMaxClipboardPath + 1, L'/'), out));
}

}  // namespace
}  // namespace tarnix::test
