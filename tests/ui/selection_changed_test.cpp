// The main window's answer to a selection change: the empty-text purge as one undoable step,
// the selected texts' attributes made current, and the menu updates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/text_object.h"
#include "formats/project/undo_codec.h"
#include "tests/document/document_support.h"
#include "tests/document/text_support.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

// The main window, never made, with what the selection change hands on recorded.
class SelectionWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    void SetCurrentGlyphAttributes(const CQB_VemoGlyphAttributes& attributes) override {
        calls.push_back("attributes");
        size = attributes.size;
        face = attributes.font.faceName.ToUtf8StdString();
    }
    void EnableObjectMenus(bool enable, CQB_VemoSelectionList*) override {
        calls.push_back(std::string("object menus ") + (enable ? "1" : "0"));
    }
    void RefreshLayersPanel(bool) override { calls.push_back("layers"); }
    std::vector<std::string> calls;
    double size = 0;
    std::string face;
};

class SelectionChanged : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        formats::install_undo_codec();
        ClearFontFaces();
        ASSERT_TRUE(font_.CreateFromFile(CQB_FilePath(text_test::kDejaVuSans)));
        auto document = std::make_unique<CQB_VemoDocument>();
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
        document->current_page = document->pages.back().get();
        document_ = document.get();
        ASSERT_TRUE(test_document_list()->AddDocument(std::move(document), 0));
        test_document_list()->SetCurrentDocument(document_);
        window_ = std::make_unique<SelectionWindow>(test_document_list());
    }
    void TearDown() override {
        window_.reset();
        empty_test_document_list();
        ClearFontFaces();
        DocumentTest::TearDown();
    }

    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObjectGroupText* add_text(const std::u32string& chars, double size) {
        auto owned = std::make_unique<CQB_VemoObjectGroupText>();
        CQB_VemoObjectGroupText* text = owned.get();
        EXPECT_TRUE(page().AddObject(owned.release(), 0, nullptr));
        text_test::type(*text, font_, chars, size);
        page().selection.Add(text, false, true);
        return text;
    }
    std::vector<std::string> history() {
        std::vector<std::string> names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }

    UiHarness ui_;
    CQB_VemoFont font_;
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<SelectionWindow> window_;
};

TEST_F(SelectionChanged, EmptyTextsGoAsOneStep) {
    add_text(U"ab", 1.0);
    add_text(U"", 1.0);
    const std::size_t before = page().GetRoot()->children.size();
    window_->OnSelectionChanged(&page().selection, 0);
    EXPECT_EQ(history(), std::vector<std::string>{"Delete text"});
    EXPECT_EQ(page().GetRoot()->children.size(), before - 1);
    // The purge empties the selection: nothing is left selected, and the items are set from the
    // page (what needs a selection greys by its count; Show All and the generators stay on).
    EXPECT_TRUE(page().selection.objects.empty());
    EXPECT_EQ(window_->calls.back(), "object menus 1");

    window_->OnSelectionChanged(&page().selection, 0);
    EXPECT_EQ(history(), std::vector<std::string>{"Delete text"}) << "a second change adds none";
}

TEST_F(SelectionChanged, SelectedTextGivesItsAttributes) {
    add_text(U"abc", 3.0);
    window_->OnSelectionChanged(&page().selection, 0);
    EXPECT_TRUE(history().empty());
    EXPECT_DOUBLE_EQ(window_->size, 3.0);
    EXPECT_EQ(window_->face, font_.faceName.ToUtf8StdString());
    EXPECT_EQ(window_->calls, (std::vector<std::string>{"layers", "attributes", "object menus 1",
                                                        "layers"}));
}

TEST_F(SelectionChanged, OtherSelectionsOnlyRefresh) {
    struct Case {
        bool shape;
        std::vector<std::string> calls;
    };
    // With a page the items are set from it whether or not anything is selected.
    for (const Case& c :
         {Case{false, {"object menus 1", "layers"}}, Case{true, {"object menus 1", "layers"}}}) {
        page().selection.Clear();
        window_->calls.clear();
        if (c.shape) {
            auto shape = std::make_unique<CQB_VemoObject>();
            shape->kind = kKindShape;
            shape->path_list.AddRectangle(0, 0, 96, 96);
            CQB_VemoObject* raw = shape.get();
            ASSERT_TRUE(page().AddObject(shape.release(), 0, nullptr));
            page().selection.Add(raw, false, true);
        }
        window_->OnSelectionChanged(&page().selection, 0);
        EXPECT_EQ(window_->calls, c.calls);
        EXPECT_TRUE(history().empty());
    }
}

}  // namespace
}  // namespace tarnix::test
