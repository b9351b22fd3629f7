// The layer commands and the Layer Properties dialog on a real document through a recording main
// window: only what the user touched changes, each change is one undo step; and the owner-drawn
// menu button.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/project/undo_codec.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/win_defs.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/controls/menu_button.h"
#include "ui/dialogs/layers/layer_properties_dialog.h"
#include "ui/dialogs/layers/layers_ui.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using LayerPropertiesDialog = CQB_VemoLayerPropertiesDialog;

class LayersUiWorkspace : public FakeWorkspace {
public:
    void EnableUndoItem(bool) override {}
    void EnableRedoItem(bool) override {}
};

class LayersUi : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        formats::install_undo_codec();
        workspace_ = std::make_unique<LayersUiWorkspace>();
        page().selection.Clear();
        page().GetRoot()->RemoveAllChildren(true);
    }
    void TearDown() override {
        workspace_.reset();
        ui_.pump();
        empty_test_document_list();
        resources_.reset();
        DocumentTest::TearDown();
    }

    CQB_VemoPage& page() { return workspace_->page(); }
    CQB_VemoLayersUI& layers() { return *workspace_->GetLayersUI(); }
    std::size_t steps() { return workspace_->history().size(); }

    CQB_VemoObject* layer(const wchar_t* name, CQB_VemoObject* parent = nullptr) {
        auto made = std::make_unique<CQB_VemoObjectGroupFolder>();
        made->name = CQB_WString(name);
        CQB_VemoObject* raw = made.get();
        EXPECT_TRUE((parent ? parent : page().GetRoot())->AdoptChild(std::move(made)));
        return raw;
    }
    CQB_VemoObject* shape(CQB_VemoObject* parent) {
        auto made = std::make_unique<CQB_VemoObject>();
        made->kind = kKindShape;
        CQB_VemoObject* raw = made.get();
        EXPECT_TRUE(parent->AdoptChild(std::move(made)));
        return raw;
    }
    void select(std::initializer_list<CQB_VemoObject*> objects) {
        page().selection.Clear();
        for (CQB_VemoObject* object : objects) {
            page().selection.Add(object, false, true);
        }
    }
    // The dialog as it opened, then `act` on it; OK closes it unless `act` closed it.
    struct Seen {
        std::wstring name;
        bool name_enabled = true;
        unsigned show = 99;
        unsigned lock = 99;
    };
    Seen run_dialog(CQB_VemoObject* layer, const std::function<void(HWND)>& act = {},
                    int end = IDOK) {
        Seen seen;
        ui_.when_active([&](HWND dialog) {
            seen.name = window_text(GetDlgItem(dialog, LayerPropertiesDialog::kName));
            seen.name_enabled =
                IsWindowEnabled(GetDlgItem(dialog, LayerPropertiesDialog::kName)) != FALSE;
            seen.show = static_cast<unsigned>(
                SendMessageW(GetDlgItem(dialog, LayerPropertiesDialog::kShow), BM_GETCHECK, 0, 0));
            seen.lock = static_cast<unsigned>(
                SendMessageW(GetDlgItem(dialog, LayerPropertiesDialog::kLock), BM_GETCHECK, 0, 0));
            if (act) {
                act(dialog);
            }
            ui_.click(GetDlgItem(dialog, end));
        });
        layers().LayerProperties(layer);
        return seen;
    }
    static CQB_Color rgb(int r, int g, int b) { return CQB_Color::FromColorRef(RGB(r, g, b)); }

    UiHarness ui_;
    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<LayersUiWorkspace> workspace_;
};

TEST_F(LayersUi, TwoLayersOpenMixedAndOkWithoutChangesKeepsEverything) {
    CQB_VemoObject* a = layer(L"Red");
    CQB_VemoObject* b = layer(L"Blue");
    a->layer_color = rgb(200, 0, 0);
    b->layer_color = rgb(0, 0, 200);
    // A locked object is not selected: the flags change once both are.
    select({a, b});
    b->visible = 0;
    a->locked = 1;
    const Seen seen = run_dialog(nullptr);
    EXPECT_EQ(seen.name, L"<Mixed>");
    EXPECT_FALSE(seen.name_enabled);
    EXPECT_EQ(seen.show, BST_INDETERMINATE);
    EXPECT_EQ(seen.lock, BST_INDETERMINATE);
    EXPECT_EQ(a->name.ToUtf8StdString(), "Red");
    EXPECT_EQ(b->name.ToUtf8StdString(), "Blue");
    EXPECT_TRUE(a->visible);
    EXPECT_FALSE(b->visible);
    EXPECT_TRUE(a->locked);
    EXPECT_FALSE(b->locked);
    EXPECT_TRUE(a->layer_color.IsEqual(rgb(200, 0, 0)));
    EXPECT_TRUE(b->layer_color.IsEqual(rgb(0, 0, 200)));
    EXPECT_EQ(steps(), 0u);
}

TEST_F(LayersUi, TickingLockOnTwoLayersLocksBothAndChangesNothingElse) {
    CQB_VemoObject* a = layer(L"One");
    CQB_VemoObject* b = layer(L"Two");
    a->layer_color = rgb(10, 20, 30);
    b->layer_color = rgb(40, 50, 60);
    b->visible = 0;
    select({a, b});
    const Seen seen = run_dialog(
        nullptr, [&](HWND dialog) { ui_.click(GetDlgItem(dialog, LayerPropertiesDialog::kLock)); });
    EXPECT_EQ(seen.lock, BST_UNCHECKED);
    EXPECT_TRUE(a->locked);
    EXPECT_TRUE(b->locked);
    EXPECT_TRUE(a->visible);
    EXPECT_FALSE(b->visible);
    EXPECT_TRUE(a->layer_color.IsEqual(rgb(10, 20, 30)));
    EXPECT_TRUE(b->layer_color.IsEqual(rgb(40, 50, 60)));
    EXPECT_EQ(a->name.ToUtf8StdString(), "One");
    EXPECT_EQ(workspace_->history(), (std::vector<std::string>{"Layer Properties"}));
    workspace_->OnEditUndo();
    EXPECT_FALSE(a->locked);
    EXPECT_FALSE(b->locked);
}

// One selected object is the layer; one passed by the caller has its name selected.
TEST_F(LayersUi, OneLayerRenamedIsOneStepAndOkAloneIsNone) {
    struct Case {
        bool from_selection;
        const wchar_t* typed;
        std::size_t steps;
    };
    for (const Case& c : {Case{true, nullptr, 0}, Case{false, nullptr, 0},
                          Case{true, L"Renamed", 1}, Case{false, L"Renamed", 1}}) {
        SCOPED_TRACE(c.from_selection);
        page().selection.Clear();
        page().GetRoot()->RemoveAllChildren(true);
        workspace_->document().GetUndoManager().Clear();
        CQB_VemoObject* a = layer(L"Layer 1");
        a->layer_color = rgb(1, 2, 3);
        layer(L"Other");
        select({a});
        const Seen seen = run_dialog(c.from_selection ? nullptr : a, [&](HWND dialog) {
            if (c.typed) {
                SetWindowTextW(GetDlgItem(dialog, LayerPropertiesDialog::kName), c.typed);
            }
        });
        EXPECT_EQ(seen.name, L"Layer 1");
        EXPECT_TRUE(seen.name_enabled);
        EXPECT_EQ(seen.show, BST_CHECKED);
        EXPECT_EQ(seen.lock, BST_UNCHECKED);
        EXPECT_EQ(steps(), c.steps);
        EXPECT_TRUE(a->visible);
        EXPECT_FALSE(a->locked);
        if (c.typed) {
            EXPECT_EQ(a->name.ToUtf8StdString(), "Renamed");
            workspace_->OnEditUndo();
            EXPECT_EQ(a->name.ToUtf8StdString(), "Layer 1");
        }
    }
}

TEST_F(LayersUi, CancelChangesNothingAndNothingSelectedOpensNothing) {
    CQB_VemoObject* a = layer(L"Keep");
    select({a});
    run_dialog(
        nullptr, [&](HWND dialog) { ui_.click(GetDlgItem(dialog, LayerPropertiesDialog::kShow)); },
        IDCANCEL);
    EXPECT_TRUE(a->visible);
    EXPECT_EQ(steps(), 0u);
    page().selection.Clear();
    bool opened = false;
    ui_.when_active([&](HWND dialog) {
        opened = true;
        ui_.click(GetDlgItem(dialog, IDCANCEL));
    });
    layers().LayerProperties(nullptr);
    EXPECT_FALSE(opened);
}

TEST_F(LayersUi, TheMenuEnablesByContentAndPages) {
    struct Case {
        const char* what;
        int selection;  // 0 none, 1 empty folders, 2 a shape inside a folder
        bool pages;
        bool content;
    };
    CQB_VemoObject* empty_a = layer(L"A");
    CQB_VemoObject* empty_b = layer(L"B");
    layer(L"Nested", empty_b);
    CQB_VemoObject* full = layer(L"Full");
    shape(full);
    HMENU menu = layers().LayersMenu().GetHandle();
    ASSERT_TRUE(menu);
    auto enabled = [&](unsigned id) {
        return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) == 0;
    };
    for (const Case& c : {Case{"nothing", 0, false, false}, Case{"empty folders", 1, true, false},
                          Case{"content", 2, false, true}, Case{"content, pages", 2, true, true}}) {
        SCOPED_TRACE(c.what);
        page().selection.Clear();
        if (c.selection == 1) {
            select({empty_a, empty_b});
        } else if (c.selection == 2) {
            select({full});
        }
        auto& pages = workspace_->document().pages;
        if (c.pages && pages.size() < 2) {
            pages.push_back(std::make_unique<CQB_VemoPage>(&workspace_->document()));
        } else if (!c.pages && pages.size() > 1) {
            pages.resize(1);
        }
        layers().UpdateMenu();
        for (unsigned id : {32861u, 33110u, 33111u, 33112u, 33113u, 33114u, 33115u}) {
            EXPECT_TRUE(enabled(id)) << id;
        }
        for (unsigned id : {32860u, 33059u, 33106u, 33107u, 33108u, 33109u, 32940u}) {
            EXPECT_EQ(enabled(id), c.content) << id;
        }
        EXPECT_EQ(enabled(32949u), c.content && c.pages);
    }
}

TEST_F(LayersUi, HidingAndUnlockingAllClearTheSelectionShowingAndLockingKeepIt) {
    struct Case {
        unsigned command;
        bool visible;
        bool locked;
        bool kept;
    };
    CQB_VemoObject* a = layer(L"A");
    CQB_VemoObject* item = shape(a);
    for (const Case& c : {Case{33111, false, false, false}, Case{33110, true, false, true},
                          Case{33113, true, true, true}, Case{33114, true, false, false}}) {
        SCOPED_TRACE(c.command);
        select({item});
        const std::size_t before = steps();
        workspace_->OnCommand(static_cast<int>(c.command), nullptr);
        EXPECT_EQ(a->visible != 0, c.visible);
        EXPECT_EQ(item->locked != 0, c.locked);
        EXPECT_EQ(!page().selection.objects.empty(), c.kept);
        EXPECT_EQ(steps(), before + 1);
    }
    // The page comes back from its snapshot: its objects are new ones.
    workspace_->OnEditUndo();
    const CQB_VemoObject* restored = page().GetRoot()->children.front()->children.front().get();
    EXPECT_TRUE(restored->locked) << "undo locks again";
}

TEST_F(LayersUi, RemovingEmptyLayersIsOneStepAndNoneRemovedIsNoStep) {
    CQB_VemoObject* full = layer(L"Full");
    shape(full);
    layer(L"Empty 1");
    layer(L"Empty 2");
    workspace_->OnCommand(33292, nullptr);
    ASSERT_EQ(page().GetRoot()->children.size(), 1u);
    EXPECT_EQ(steps(), 1u);
    workspace_->OnEditUndo();
    std::vector<std::string> names;
    for (const auto& child : page().GetRoot()->children) {
        names.push_back(child->name.ToUtf8StdString());
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), "Empty 2"), names.end());
    workspace_->OnEditRedo();
    workspace_->OnCommand(33292, nullptr);
    EXPECT_EQ(steps(), 1u) << "nothing empty: no step";
}

TEST_F(LayersUi, AddingAFolderAndDuplicatingAreOneStepEach) {
    CQB_VemoObject* a = layer(L"A");
    shape(a);
    workspace_->OnCommand(32861, nullptr);
    ASSERT_EQ(page().GetRoot()->children.size(), 2u);
    select({a});
    workspace_->OnCommand(33059, nullptr);
    EXPECT_EQ(page().GetRoot()->children.size(), 3u);
    EXPECT_EQ(workspace_->history(),
              (std::vector<std::string>{"Add layer folder", "Duplicate layer"}));
    workspace_->OnEditUndo();
    workspace_->OnEditUndo();
    EXPECT_EQ(page().GetRoot()->children.size(), 1u);
    EXPECT_TRUE(layers().OnCommand(CQB_VemoLayersUI::kFolderButtonItem));
    EXPECT_TRUE(layers().OnCommand(CQB_VemoLayersUI::kSpareButtonItem));
    EXPECT_FALSE(layers().OnCommand(1084));
    EXPECT_EQ(page().GetRoot()->children.size(), 2u);
}

// A dialog on resource 298 that hands its owner-drawn items to the menu button.
class ButtonHost : public CQB_Dialog {
public:
    bool OnDrawItem(int, DRAWITEMSTRUCT* item) override {
        button.DrawButton(item);
        return true;
    }
    CQB_VemoMenuButton button;
};

class MenuButtonTest : public LayersUi {
protected:
    void SetUp() override {
        LayersUi::SetUp();
        ASSERT_TRUE(host_.CreateModeless(nullptr,
                                         MAKEINTRESOURCEW(LayerPropertiesDialog::kResource), HWND(),
                                         LayerPropertiesDialog::kResource));
        ASSERT_TRUE(host_.button.CreateWithText(&host_, 1084, RECT{4, 110, 28, 134}, L""));
        ShowWindow(host_.GetHwnd(), SW_SHOW);
        SetActiveWindow(host_.GetHwnd());
        ui_.pump();
        host_.button.CommandEvent().Subscribe([this](unsigned long id) { commands_.push_back(id); });
        host_.button.ClickEvent().Subscribe([this](CQB_VemoMenuButton*) { ++clicks_; });
    }
    // 0xRRGGBB at a point of the button.
    std::uint32_t pixel(int x, int y) {
        InvalidateRect(host_.button.GetHwnd(), nullptr, TRUE);
        ui_.pump();
        cairo_surface_t* s = ui_.render(host_.button.GetHwnd());
        const unsigned char* row =
            cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
        const std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
        cairo_surface_destroy(s);
        return value;
    }

    ButtonHost host_;
    std::vector<unsigned long> commands_;
    int clicks_ = 0;
};

TEST_F(MenuButtonTest, ADismissedMenuFiresZeroAndAButtonWithoutMenuFiresItsClick) {
    host_.button.SetPopup(layers().LayersMenu().GetHandle(), true);
    ui_.when_idle([&] { ui_.key(VK_ESCAPE); });
    ui_.click(host_.button.GetHwnd());
    EXPECT_EQ(commands_, (std::vector<unsigned long>{0}));
    int asked = 0;
    host_.button.SetBeforeOpen([&] { return ++asked == 1; });
    ui_.click(host_.button.GetHwnd());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(commands_.size(), 1u) << "a swallowed press opens nothing";
    host_.button.SetBeforeOpen({});
    host_.button.SetPopup(HMENU(), false);
    ui_.click(host_.button.GetHwnd());
    EXPECT_EQ(clicks_, 1);
}

TEST_F(MenuButtonTest, AnInactiveButtonDrawsItsBandsOnlyAndIgnoresClicks) {
    host_.button.SetPopup(layers().LayersMenu().GetHandle(), true);
    RECT r{};
    GetClientRect(host_.button.GetHwnd(), &r);
    const int w = r.right, h = r.bottom;
    EXPECT_EQ(pixel(w - 1, h / 2), CQB_VemoMenuButton::kFrame) << "an active button is framed";
    const std::uint32_t idle = pixel(w / 2, h / 2 - 3);
    EXPECT_NE(idle, CQB_VemoMenuButton::kUpperBand) << "and shows its icon";
    ui_.move(host_.button.GetHwnd(), POINT{w / 2, h / 2});
    EXPECT_TRUE(host_.button.IsHovering());
    EXPECT_NE(pixel(w / 2, h / 2 - 3), idle) << "the hover mark lights the icon";
    ui_.move(host_.GetHwnd(), POINT{2, 2});
    EXPECT_FALSE(host_.button.IsHovering());
    host_.button.SetInactive(true);
    EXPECT_EQ(pixel(w / 2, 1), CQB_VemoMenuButton::kUpperBand);
    EXPECT_EQ(pixel(w / 2, h - 2), CQB_VemoMenuButton::kLowerBand);
    EXPECT_EQ(pixel(w - 1, h / 2), CQB_VemoMenuButton::kLowerBand);
    EXPECT_EQ(pixel(w / 2, h / 2 - 3), CQB_VemoMenuButton::kUpperBand);
    ui_.click(host_.button.GetHwnd());
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(clicks_, 0);
}

}  // namespace
}  // namespace tarnix::test
