// The Layers list on a real document through the main window's side: rows from the page tree,
// the show, lock and colour cells, presses and drags, drop targets, the expander, scrolling, the
// empty-text removal with its undo step, and the thumbnail cache.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/text/text_object.h"
#include "tests/document/document_support.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/mainwindow/layers_host.h"
#include "ui/panels/properties/layers_list.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using List = CQB_VemoControlLayersUI;

// The fake main window keeps the base's undo hand-off, so Undo runs for real.
class LayersListWorkspace : public FakeWorkspace {
public:
    void EnableUndoItem(bool) override {}
    void EnableRedoItem(bool) override {}
};

class LayersList : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        ui_ = std::make_unique<UiHarness>();
        workspace_ = std::make_unique<LayersListWorkspace>();
        host_ = std::make_unique<CQB_VemoWorkspaceLayersHost>(*workspace_);
        host_->color_chooser = [this](CQB_Color& color) {
            ++picker_runs_;
            color = CQB_Color::FromColorRef(RGB(10, 20, 30));
            return true;
        };
        list_ = std::make_unique<List>(*host_);
        // A page of the test's own making.
        page().selection.Clear();
        page().GetRoot()->RemoveAllChildren(true);
    }
    void TearDown() override {
        list_.reset();
        host_.reset();
        workspace_.reset();
        ui_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    CQB_VemoPage& page() { return workspace_->page(); }
    CQB_VemoObject* root() { return page().GetRoot(); }

    template <class T>
    T* add(const wchar_t* name, CQB_VemoObject* parent) {
        auto made = std::make_unique<T>();
        made->name = CQB_WString(name);
        T* raw = made.get();
        EXPECT_TRUE((parent ? parent : root())->AdoptChild(std::move(made)));
        return raw;
    }
    CQB_VemoObject* shape(const wchar_t* name, CQB_VemoObject* parent = nullptr) {
        CQB_VemoObject* object = add<CQB_VemoObject>(name, parent);
        object->kind = kKindShape;
        return object;
    }
    CQB_VemoObject* folder(const wchar_t* name, CQB_VemoObject* parent = nullptr,
                           bool open = false) {
        CQB_VemoObject* object = add<CQB_VemoObjectGroupFolder>(name, parent);
        object->expanded = open ? 1 : 0;
        return object;
    }

    // The rows' names, top row first.
    std::vector<std::string> rows() {
        list_->MarkRowsDirty();
        list_->GetRowObject(0);
        std::vector<std::string> out;
        for (CQB_VemoObject* object : list_->Rows()) {
            out.push_back(object->name.ToUtf8StdString());
        }
        return out;
    }
    std::vector<std::string> names_under(CQB_VemoObject* parent) {
        std::vector<std::string> out;
        for (const auto& child : parent->children) {
            out.push_back(child->name.ToUtf8StdString());
        }
        return out;
    }
    void click(int x, int row, std::uint32_t keys = 0) {
        list_->MarkRowsDirty();
        const int y = row * List::kRowHeight + 16;
        list_->OnButtonDown(x, y, keys);
        list_->OnButtonUp(x, y, keys);
    }
    std::size_t history_size() { return workspace_->history().size(); }

    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<LayersListWorkspace> workspace_;
    std::unique_ptr<CQB_VemoWorkspaceLayersHost> host_;
    std::unique_ptr<List> list_;
    int picker_runs_ = 0;
};

TEST_F(LayersList, AnEmptyPageHasNoRowsAndNoScrollRange) {
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(list_->CountRowsBelow(100, true), 0);
    EXPECT_EQ(list_->GetContentHeight(), 0);
    EXPECT_FALSE(list_->OnButtonDown(100, 10, 0));
}

TEST_F(LayersList, RowsListTheFrontMostFirstAndOnlyOpenContainersChildren) {
    CQB_VemoObject* back = folder(L"back", nullptr, true);
    shape(L"b1", back);
    shape(L"b2", back);
    CQB_VemoObject* closed = folder(L"closed");
    shape(L"hidden", closed);
    shape(L"front");
    EXPECT_EQ(rows(), (std::vector<std::string>{"front", "closed", "back", "b2", "b1"}));
    EXPECT_EQ(List::ContentX(back->children[0].get()) - List::ContentX(back), List::kIndent);
}

TEST_F(LayersList, TheShowCellHidesAndEmptiesTheSelectionThenShowsWithoutReselecting) {
    CQB_VemoObject* a = shape(L"a");
    page().selection.Add(a, false, true);
    workspace_->document().changed_since_save = false;

    click(12, 0);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(page().selection.objects.empty());
    EXPECT_TRUE(workspace_->document().IsModified());

    click(12, 0);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(page().selection.objects.empty());
    EXPECT_FALSE(a->IsSelected());
}

TEST_F(LayersList, TheCellEdgesDecideBetweenShowAndLock) {
    struct Case {
        int x;
        bool visible;
        bool locked;
    };
    for (const Case& c : {Case{4, false, false}, Case{20, false, false}, Case{21, true, true},
                          Case{36, true, true}, Case{37, true, false}}) {
        SCOPED_TRACE(c.x);
        CQB_VemoObject* a = shape(L"a");
        workspace_->document().changed_since_save = false;
        click(c.x, 0);
        EXPECT_EQ(a->IsVisible(), c.visible);
        EXPECT_EQ(a->locked != 0, c.locked);
        if (c.x <= 36) {
            EXPECT_TRUE(workspace_->document().IsModified());
        }
        root()->RemoveAllChildren(true);
    }
}

TEST_F(LayersList, TheColourCellRunsThePickerForObjectsOnly) {
    struct Case {
        int x;
        bool on_layer;
        int runs;
    };
    for (const Case& c : {Case{41, false, 0}, Case{44, false, 1}, Case{52, false, 1},
                          Case{44, true, 0}}) {
        SCOPED_TRACE(c.x);
        picker_runs_ = 0;
        CQB_VemoObject* object = c.on_layer ? folder(L"layer") : shape(L"a");
        object->layer_color = CQB_Color::FromColorRef(RGB(200, 0, 0));
        workspace_->document().changed_since_save = false;
        click(c.x, 0);
        EXPECT_EQ(picker_runs_, c.runs);
        EXPECT_EQ(object->layer_color.ToColorRef(),
                  c.runs ? RGB(10, 20, 30) : RGB(200, 0, 0));
        EXPECT_EQ(workspace_->document().IsModified(), c.runs == 1);
        root()->RemoveAllChildren(true);
    }
}

TEST_F(LayersList, APickedColourGoesToTheContainingLayer) {
    CQB_VemoObject* layer = folder(L"layer", nullptr, true);
    shape(L"inner", layer);
    ASSERT_EQ(rows(), (std::vector<std::string>{"layer", "inner"}));
    click(46, 1);
    EXPECT_EQ(layer->layer_color.ToColorRef(), RGB(10, 20, 30));
    EXPECT_EQ(picker_runs_, 1);
}

TEST_F(LayersList, APressBecomesADragPastFivePixels) {
    struct Case {
        int dx;
        int dy;
        int state;
    };
    for (const Case& c : {Case{5, 5, List::kPressed}, Case{-5, -5, List::kPressed},
                          Case{6, 0, List::kDragging}, Case{0, -6, List::kDragging}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        shape(L"a");
        list_->MarkRowsDirty();
        ASSERT_TRUE(list_->OnButtonDown(120, 16, 0));
        list_->OnMouseMove(120 + c.dx, 16 + c.dy, 0);
        EXPECT_EQ(list_->GetDragState(), c.state);
        list_->OnButtonUp(120 + c.dx, 16 + c.dy, 0);
        EXPECT_EQ(list_->GetDragState(), List::kIdle);
        page().selection.Clear();
        root()->RemoveAllChildren(true);
    }
}

// Rows: moving, folder, c2, c1, z; the boundary under c1 is index 4.
class LayersDrop : public LayersList {
protected:
    void SetUp() override {
        LayersList::SetUp();
        z_ = shape(L"z");
        folder_ = folder(L"folder", nullptr, true);
        c1_ = shape(L"c1", folder_);
        c2_ = shape(L"c2", folder_);
        moving_ = shape(L"moving");
        ASSERT_EQ(rows(), (std::vector<std::string>{"moving", "folder", "c2", "c1", "z"}));
    }
    CQB_VemoObject* z_ = nullptr;
    CQB_VemoObject* folder_ = nullptr;
    CQB_VemoObject* c1_ = nullptr;
    CQB_VemoObject* c2_ = nullptr;
    CQB_VemoObject* moving_ = nullptr;
};

TEST_F(LayersDrop, ThePointerPicksTheDepthWithinTheBoundarysRange) {
    struct Case {
        int x;
        int y;
        int index;
        int depth;
    };
    // Under c1 the depth runs from z's 0 to c1's 1.
    for (const Case& c : {Case{88, 4 * 32, 4, 0}, Case{104, 4 * 32 + 16, 4, 1},
                          Case{300, 4 * 32 - 15, 4, 1}, Case{10, 4 * 32, 4, 0},
                          Case{300, 0, 0, 0}, Case{300, 500, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const List::DropPosition at = list_->ComputeDropPosition(c.x, c.y);
        EXPECT_EQ(at.index, c.index);
        EXPECT_EQ(at.row, c.index);
        EXPECT_EQ(at.depth, c.depth);
    }
}

TEST_F(LayersDrop, BelowAnOpenFoldersLastChildGoesIntoItsBottom) {
    page().selection.Add(moving_, false, true);
    EXPECT_TRUE(list_->MoveSelection(4, 1));
    EXPECT_EQ(names_under(folder_), (std::vector<std::string>{"moving", "c1", "c2"}));
    EXPECT_EQ(history_size(), 1u);
}

TEST_F(LayersDrop, OneLevelLeftGoesToTheFoldersLevelAboveTheNextRow) {
    page().selection.Add(moving_, false, true);
    EXPECT_TRUE(list_->MoveSelection(4, 0));
    EXPECT_EQ(names_under(root()), (std::vector<std::string>{"z", "moving", "folder"}));
}

TEST_F(LayersDrop, ASelectedTargetChangesNothing) {
    page().selection.Add(folder_, false, true);
    const List::DropTarget target = list_->ResolveDropTarget(1, 2);
    EXPECT_EQ(target.parent, nullptr);
    EXPECT_EQ(list_->GetDropStatus(), List::kDropOnSelected);
    EXPECT_TRUE(list_->MoveSelection(1, 2));
    EXPECT_EQ(names_under(root()), (std::vector<std::string>{"z", "folder", "moving"}));
    EXPECT_EQ(history_size(), 0u);
}

TEST_F(LayersDrop, NextToAnOwnMemberSkipsToTheUnselectedSiblingBefore) {
    page().selection.Add(moving_, false, true);
    page().selection.Add(c2_, false, true);
    const List::DropTarget target = list_->ResolveDropTarget(2, 1);
    EXPECT_EQ(list_->GetDropStatus(), List::kDropResolved);
    EXPECT_EQ(target.parent, folder_);
    EXPECT_EQ(target.sibling, c1_);
}

TEST_F(LayersDrop, NoPlaceAboveTheFirstRowsChildLevel) {
    list_->ResolveDropTarget(0, 1);
    EXPECT_EQ(list_->GetDropStatus(), List::kDropNoPlace);
    list_->ResolveDropTarget(3, 0);
    EXPECT_EQ(list_->GetDropStatus(), List::kDropNoPlace);
}

TEST_F(LayersList, ShiftClickTakesOutWhatWasSelectedAndAddsWhatWasNot) {
    CQB_VemoObject* a = shape(L"a");
    CQB_VemoObject* b = shape(L"b");
    ASSERT_EQ(rows(), (std::vector<std::string>{"b", "a"}));
    page().selection.Add(a, false, true);
    click(150, 0, List::kShiftFlag);
    EXPECT_TRUE(b->IsSelected());
    EXPECT_TRUE(a->IsSelected());
    click(150, 1, List::kShiftFlag);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    // Without Shift a click keeps the pressed one alone.
    page().selection.Add(a, false, true);
    click(150, 1);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
}

TEST_F(LayersList, TheExpanderOpensAndSelectsAClosedFolder) {
    CQB_VemoObject* f = folder(L"f");
    shape(L"c1", f);
    shape(L"c2", f);
    ASSERT_EQ(rows(), (std::vector<std::string>{"f"}));
    // The expander spans 90 < x < 106 at depth 0; its bounds are the row's content.
    click(90, 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"f"}));
    click(98, 0);
    EXPECT_TRUE(f->IsSelected());
    EXPECT_EQ(rows(), (std::vector<std::string>{"f", "c2", "c1"}));
    EXPECT_EQ(List::ContentX(list_->GetRowObject(1)), List::ContentX(f) + 16);
    click(98, 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"f"}));
}

TEST_F(LayersList, ScrollingPastTheEndPullsBackOneScreen) {
    for (int i = 0; i < 20; ++i) {
        shape(L"s");
    }
    rows();
    // 100 pixels show four rows, partly.
    EXPECT_EQ(list_->CountRowsBelow(100, true), 17);
    struct Case {
        int first;
        int expected;
    };
    for (const Case& c : {Case{5, 5}, Case{19, 19}, Case{20, 16}, Case{22, 18}}) {
        host_->SetFirstRow(c.first);
        EXPECT_EQ(list_->UpdateFirstRow(100), c.expected);
        EXPECT_EQ(host_->GetFirstRow(), c.expected);
    }
    host_->SetFirstRow(3);
    int row = -1;
    EXPECT_EQ(list_->RowAtPoint(100, 33, &row), list_->GetRowObject(4));
    EXPECT_EQ(row, 4);
}

TEST_F(LayersList, AnEmptyTextGoesWithItsEmptiedFolderAsOneUndoStep) {
    CQB_VemoObject* f = folder(L"f", nullptr, true);
    add<CQB_VemoObjectGroupText>(L"text", f);
    shape(L"keep");
    ASSERT_EQ(rows(), (std::vector<std::string>{"keep", "f", "text"}));
    click(150, 2);
    EXPECT_EQ(names_under(root()), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(history_size(), 1u);

    workspace_->OnEditUndo();
    ASSERT_EQ(names_under(root()), (std::vector<std::string>{"f", "keep"}));
    EXPECT_EQ(names_under(root()->children[0].get()), (std::vector<std::string>{"text"}));
}

TEST_F(LayersList, APurgeNeverTouchesAGoneObjectAndFreesAllButTenUnseen) {
    std::vector<CQB_VemoObject*> shapes;
    for (int i = 0; i < 13; ++i) {
        shapes.push_back(shape(L"s"));
        shapes.back()->GetThumbnail();
        list_->MarkThumbnailUsed(shapes.back());
    }
    // One goes without notice; a new one may take its address.
    const std::uint32_t gone_id = shapes[0]->GetId();
    ASSERT_TRUE(page().DeleteObject(shapes[0], nullptr, nullptr));
    CQB_VemoObject* fresh = shape(L"fresh");
    fresh->GetThumbnail();
    list_->MarkThumbnailUsed(fresh);

    list_->MarkThumbnailsUndrawn();
    list_->MarkThumbnailUsed(fresh);
    list_->PurgeThumbnails(root());

    EXPECT_EQ(list_->ThumbnailCache().count(gone_id), 0u);
    EXPECT_EQ(list_->ThumbnailCache().size(), 11u);
    // Twelve unseen: the two with the lowest ids lose their pictures.
    EXPECT_EQ(shapes[1]->thumbnail, nullptr);
    EXPECT_EQ(shapes[2]->thumbnail, nullptr);
    EXPECT_NE(shapes[3]->thumbnail, nullptr);
    ASSERT_NE(fresh->thumbnail, nullptr);
    EXPECT_NE(fresh->GetThumbnail(), nullptr);
}

}  // namespace
}  // namespace tarnix::test
