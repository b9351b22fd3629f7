// The main menu tailored for this edition and its items enabled from the document and the
// selection: the menu update, the size check marks, the Undo texts and the enabling rules on a real
// main window, with the quick bar's buttons following their items.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/edition.h"
#include "core/text/wstring.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/selection_list.h"
#include "platform/win/menu.h"
#include "tests/ui/main_window_test.h"
#include "ui/mainwindow/bars/quick_bar.h"
#include "ui/mainwindow/menu_rules.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class MenuStates : public MainWindowTest {
protected:
    HMENU menu(int object) const { return window_->GetMenuObject(object)->GetHandle(); }
    static bool has(HMENU menu, unsigned id) {
        return menu && GetMenuState(menu, id, MF_BYCOMMAND) != static_cast<UINT>(-1);
    }
    static bool enabled(HMENU menu, unsigned id) {
        const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
        return state != static_cast<UINT>(-1) && (state & MF_GRAYED) == 0;
    }
    static bool checked(HMENU menu, unsigned id) {
        const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
        return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
    }
    static std::wstring text_at(HMENU menu, int position) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
        return text;
    }
    static std::wstring text_of(HMENU menu, unsigned id) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, id, text, 256, MF_BYCOMMAND);
        return text;
    }
    CQB_VemoObject* add_shape(double x) {
        auto shape = std::make_unique<CQB_VemoObject>();
        shape->kind = kKindShape;
        shape->path_list.AddRectangle(x * 96, 0, (x + 1) * 96, 96);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(document_->current_page->AddObject(shape.release(), 0, nullptr));
        return raw;
    }
    CQB_VemoSelectionList& selection() { return document_->current_page->selection; }
    void select(CQB_VemoObject* object) { selection().Add(object, false, true); }
    void refresh() { window_->OnSelectionChanged(&selection(), 0); }
};

TEST_F(MenuStates, TheMenuUpdateTailorsTheMenuForThisEdition) {
    window_->UpdateMenus();
    const HMENU effects = menu(kEffectsMenuObject);
    const int count = GetMenuItemCount(effects);
    ASSERT_GT(count, 0);
    EXPECT_EQ(GetMenuItemID(effects, count - 1), 33439u) << "Wrapper ends the Effects menu";
    for (int i = 0; i < count; ++i) {
        EXPECT_FALSE(GetSubMenu(effects, i)) << "no Image Filters cascade, position " << i;
    }
    const HMENU help = menu(kHelpMenuObject);
    EXPECT_EQ(text_at(help, 0), L"About Tarnix...");
    EXPECT_EQ(GetMenuItemID(help, 0), 32790u);

    struct Gone {
        int object;
        unsigned id;
    };
    const Gone gone[] = {
        {kEffectsMenuObject, 33581}, {kEffectsMenuObject, 33448}, {kEffectsMenuObject, 33535},
        {kCutterMenuObject, 33287},  {kCutterMenuObject, 33417},  {kCutterMenuObject, 33418},
        {kFileMenuObject, 33309},    {kLayerMenuObject, 32949},   {kWindowMenuObject, 33394},
        {kHelpMenuObject, 33151},    {kHelpMenuObject, 33009},    {kHelpMenuObject, 33326},
        {kHelpMenuObject, 33647},
    };
    for (const Gone& g : gone) {
        EXPECT_FALSE(has(menu(g.object), g.id)) << g.id;
    }
    // The Share cascade is forgotten; Print and the mat items of the Cutter menu stay.
    EXPECT_FALSE(menu(kShareMenuObject));
    EXPECT_TRUE(has(menu(kFileMenuObject), 57607));
    EXPECT_TRUE(has(menu(kCutterMenuObject), 33420));
    EXPECT_TRUE(has(menu(kCutterMenuObject), 33235));

    const HMENU language = menu(kLanguageMenuObject);
    const unsigned order[] = {33400, 33397, 33529, 33633, 33549, 33424,
                              33425, 33626, 33632, 33399, 33644, 33398};
    ASSERT_EQ(GetMenuItemCount(language), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(GetMenuItemID(language, i), order[i]) << i;
    }
    EXPECT_EQ(text_of(language, 33633), L"Chinese Traditional (zh-hant)");
    EXPECT_EQ(text_of(menu(kCutterMenuObject), 32780), L"Cut with...\tCtrl+Shift+C");

    // A second update (a reload) removes nothing more.
    const int file_items = GetMenuItemCount(menu(kFileMenuObject));
    window_->UpdateMenus();
    EXPECT_EQ(GetMenuItemCount(menu(kFileMenuObject)), file_items);
    EXPECT_EQ(GetMenuItemCount(effects), count);
}

TEST_F(MenuStates, MatAndMaterialSizesCheckOneItem) {
    struct Case {
        std::int32_t width, height;
        unsigned mat;
    };
    const Case mats[] = {{24000, 12000, 32797}, {24000, 24000, 33631}, {10000, 10000, 33200}};
    for (const Case& c : mats) {
        document_->orientation = CQB_VemoDocument::kHorizontal;
        document_->mat_width = c.width;
        document_->mat_height = c.height;
        // The workspace's own rule and the main window's fuller one agree on these.
        window_->CQB_VemoWorkspaceUI::CheckMatSizeItems(nullptr);
        EXPECT_TRUE(checked(menu(kMatSizeMenuObject), c.mat)) << c.width << "x" << c.height;
        window_->CheckMatSizeItems(nullptr);
        EXPECT_TRUE(checked(menu(kMatSizeMenuObject), c.mat)) << c.width << "x" << c.height;
        EXPECT_FALSE(checked(menu(kMatSizeMenuObject), c.mat == 33200 ? 32797 : 33200));
    }
    const Case materials[] = {{11690, 8270, 33235}, {16540, 11690, 33237}, {12000, 12000, 33231}};
    for (const Case& c : materials) {
        document_->material_width = c.width;
        document_->material_height = c.height;
        window_->CQB_VemoWorkspaceUI::CheckMaterialSizeItems(nullptr);
        EXPECT_TRUE(checked(menu(kMaterialSizeMenuObject), c.mat)) << c.width << "x" << c.height;
        EXPECT_FALSE(checked(menu(kMaterialSizeMenuObject), c.mat == 33237 ? 33235 : 33237));
    }
}

TEST_F(MenuStates, EditionFiveOffersItsTwoMatsFirstAndOnlyOnce) {
    const std::int32_t kept = edition_kind;
    edition_kind = 5;
    window_->RefreshMatSizeMenuForCutter();
    // Twice, as a change of cutter does: the two sizes are not doubled.
    window_->RefreshMatSizeMenuForCutter();
    edition_kind = kept;
    const HMENU mats = menu(kMatSizeMenuObject);
    std::vector<unsigned> items;
    for (int i = 0, n = GetMenuItemCount(mats); i < n; ++i) {
        items.push_back(GetMenuItemID(mats, i));
    }
    EXPECT_EQ(items, (std::vector<unsigned>{33646, 33645, 33200}));
}

TEST_F(MenuStates, UndoTextsNameTheActionAndGreyWhenNothingIsLeft) {
    const auto step = [&](const std::wstring& name) {
        return window_->RecordUndoStep(CQB_WString(name.c_str()), 0,
                                       [&](CQB_UndoAction_Vemo&) { add_shape(0); });
    };
    ASSERT_TRUE(step(L"Cut"));
    const HMENU edit = menu(kEditMenuObject);
    // Each keeps the key that runs it, as the other items do.
    EXPECT_EQ(text_of(edit, 57643), L"Undo (Cut)\tCtrl+Z");
    EXPECT_TRUE(enabled(edit, 57643));
    ASSERT_TRUE(step(std::wstring(300, L'x')));
    EXPECT_EQ(text_of(edit, 57643).size(), static_cast<std::size_t>(tarnix::ui::kUndoTextLimit));
    EXPECT_EQ(text_of(edit, 57643).substr(text_of(edit, 57643).size() - 7), L"\tCtrl+Z");
    window_->OnEditUndo();
    window_->OnEditUndo();
    EXPECT_EQ(text_of(edit, 57643), L"Undo\tCtrl+Z");
    EXPECT_FALSE(enabled(edit, 57643));
    EXPECT_EQ(text_of(edit, 57644), L"Redo (Cut)\tCtrl+Shift+Z");
    EXPECT_TRUE(enabled(edit, 57644));
}

TEST_F(MenuStates, WithoutADocumentEveryListedItemIsGrey) {
    auto bar = std::make_unique<CQB_VemoQuickbarUI>(window_.get());
    CQB_VemoQuickbarUI* quick = bar.get();
    ASSERT_TRUE(quick->Create());
    window_->SetStartupBars(std::move(bar), nullptr, nullptr, nullptr);
    window_->RefreshMenuStates();
    EXPECT_TRUE(IsWindowEnabled(quick->GetButton(tarnix::ui::QuickBarButton::kSave)->GetHwnd()));

    empty_test_document_list();
    document_ = nullptr;
    window_->RefreshMenuStates();
    for (unsigned id : tarnix::ui::FileItemsNeedingDocument()) {
        EXPECT_FALSE(enabled(menu(kFileMenuObject), id)) << id;
    }
    for (unsigned id : {57643u, 57644u, 57635u, 57634u, 57637u, 32946u, 32983u, 32828u, 32945u,
                        33598u, 33599u}) {
        EXPECT_FALSE(enabled(menu(kEditMenuObject), id)) << id;
    }
    for (const auto& rule : tarnix::ui::ObjectItemRules()) {
        EXPECT_FALSE(enabled(menu(kObjectMenuObject), rule.command)) << rule.command;
    }
    for (const auto& rule : tarnix::ui::EffectsItemRules()) {
        EXPECT_FALSE(enabled(menu(kEffectsMenuObject), rule.command)) << rule.command;
    }
    for (const auto& rule : tarnix::ui::LayerItemRules()) {
        EXPECT_FALSE(enabled(menu(kLayerMenuObject), rule.command)) << rule.command;
    }
    const HMENU path = menu(kPathMenuObject);
    for (int i = 0, n = GetMenuItemCount(path); i < n; ++i) {
        EXPECT_TRUE(GetMenuState(path, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) << i;
    }
    using tarnix::ui::QuickBarButton;
    for (QuickBarButton b : {QuickBarButton::kSave, QuickBarButton::kCut, QuickBarButton::kCopy,
                             QuickBarButton::kPaste, QuickBarButton::kUndo, QuickBarButton::kRedo}) {
        EXPECT_FALSE(IsWindowEnabled(quick->GetButton(b)->GetHwnd())) << static_cast<int>(b);
    }
    EXPECT_TRUE(IsWindowEnabled(quick->GetButton(QuickBarButton::kNew)->GetHwnd()));
}

TEST_F(MenuStates, ASelectedLayerCountsItsMembers) {
    auto made = std::make_unique<CQB_VemoObjectGroup>();
    made->kind = kKindLayer;
    for (int i = 0; i < 3; ++i) {
        auto child = std::make_unique<CQB_VemoObject>();
        child->kind = kKindShape;
        child->path_list.AddRectangle(i * 192, 0, i * 192 + 96, 96);
        ASSERT_TRUE(made->AppendChild(child.release()));
    }
    CQB_VemoObject* layer = made.get();
    document_->current_page->GetRoot()->AdoptChild(std::move(made));
    select(layer);
    refresh();
    const HMENU object = menu(kObjectMenuObject);
    EXPECT_TRUE(enabled(object, 32885)) << "Group";
    EXPECT_TRUE(enabled(menu(kEffectsMenuObject), 33513)) << "Knockout";
    EXPECT_TRUE(enabled(object, 33504)) << "Distribute Left";
    EXPECT_FALSE(enabled(object, 33567)) << "Set Clip Path";
    EXPECT_TRUE(enabled(menu(kEditMenuObject), 57635)) << "Cut";
}

TEST_F(MenuStates, BooleansFollowTheNumberOfObjects) {
    CQB_VemoObject* a = add_shape(0);
    CQB_VemoObject* b = add_shape(2);
    CQB_VemoObject* c = add_shape(4);
    const HMENU path = menu(kPathMenuObject);
    struct Case {
        std::vector<CQB_VemoObject*> picked;
        bool two_object_ops;
        bool union_on;
        bool one_object_ops;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{a}, false, false, true},
        {{a, b}, true, true, true},
        {{a, b, c}, false, true, true},
    };
    for (const Case& k : cases) {
        selection().Clear();
        for (CQB_VemoObject* o : k.picked) {
            select(o);
        }
        refresh();
        for (unsigned id : {32986u, 32994u, 32992u, 32993u}) {
            EXPECT_EQ(enabled(path, id), k.two_object_ops) << k.picked.size() << " " << id;
        }
        EXPECT_EQ(enabled(path, 32985), k.union_on) << k.picked.size();
        EXPECT_EQ(enabled(path, 33519), k.one_object_ops) << k.picked.size();
        EXPECT_EQ(enabled(menu(kObjectMenuObject), 33467), k.one_object_ops) << "Align Left";
    }
}

TEST_F(MenuStates, OpeningAMenuReadsTheSelectionAsItIsNow) {
    CQB_VemoObject* a = add_shape(0);
    CQB_VemoObject* b = add_shape(2);
    refresh();
    const HMENU path = menu(kPathMenuObject);
    const auto open = [this](HMENU popup) {
        SendMessageW(window_->GetHwnd(), WM_INITMENUPOPUP, static_cast<WPARAM>(popup.value), 0);
    };
    // Changed without telling the window, as a script or a panel may.
    select(a);
    select(b);
    EXPECT_FALSE(enabled(path, 32986));
    open(path);
    EXPECT_TRUE(enabled(path, 32986)) << "Intersect on two objects";
    EXPECT_TRUE(enabled(menu(kObjectMenuObject), 33467)) << "Align Left";

    selection().Clear();
    open(menu(kObjectMenuObject));
    EXPECT_FALSE(enabled(menu(kObjectMenuObject), 33467));
    EXPECT_FALSE(enabled(path, 32986));
    // Hidden objects cannot be selected: Show All and the generators need no selection.
    EXPECT_TRUE(enabled(menu(kObjectMenuObject), 32893)) << "Show All";
    EXPECT_TRUE(enabled(menu(kEffectsMenuObject), 33582)) << "QR Code";

    // The welcome page keeps every item it greyed.
    select(a);
    ASSERT_TRUE(window_->ShowWelcomePage(true));
    open(menu(kObjectMenuObject));
    EXPECT_FALSE(enabled(menu(kObjectMenuObject), 32893));
    EXPECT_FALSE(enabled(menu(kObjectMenuObject), 32888)) << "Hide";
    ASSERT_TRUE(window_->ShowWelcomePage(false));
    EXPECT_TRUE(enabled(menu(kObjectMenuObject), 32888));
}

TEST_F(MenuStates, ReleaseClipPathFollowsTheFirstSelectedObject) {
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObjectGroup* clipped = group.get();
    for (int i = 0; i < 2; ++i) {
        auto child = std::make_unique<CQB_VemoObject>();
        child->kind = kKindShape;
        child->path_list.AddRectangle(i * 96, 0, i * 96 + 96, 96);
        ASSERT_TRUE(clipped->AppendChild(child.release()));
    }
    clipped->SetClipMode(1);
    ASSERT_TRUE(document_->current_page->AddObject(group.release(), 0, nullptr));
    CQB_VemoObject* shape = add_shape(4);
    const HMENU object = menu(kObjectMenuObject);

    select(clipped);
    select(shape);
    refresh();
    EXPECT_TRUE(enabled(object, 33564)) << "Release Clip Path, clipped group first";
    EXPECT_FALSE(enabled(object, 33566)) << "Release Mask";

    selection().Clear();
    select(shape);
    select(clipped);
    refresh();
    EXPECT_FALSE(enabled(object, 33564)) << "a shape first";

    selection().Clear();
    select(clipped);
    refresh();
    EXPECT_TRUE(enabled(object, 33567)) << "Set Clip Path on one group of two";
}

TEST_F(MenuStates, SendLayerToPageNeedsAnotherPage) {
    // This edition's menu drops the item; a menu of the family that keeps it follows the rule.
    const HMENU layer = menu(kLayerMenuObject);
    AppendMenuW(layer, MF_STRING, 32949, L"Send Layer to Page...");
    select(add_shape(0));
    refresh();
    EXPECT_FALSE(enabled(layer, 32949));
    EXPECT_TRUE(enabled(layer, 32860)) << "Delete Current Layer";
    document_->pages.push_back(std::make_unique<CQB_VemoPage>(document_));
    refresh();
    EXPECT_TRUE(enabled(layer, 32949));
    selection().Clear();
    refresh();
    EXPECT_FALSE(enabled(layer, 32949));
    EXPECT_TRUE(enabled(layer, 32861)) << "Add Layer Folder";
}

}  // namespace
}  // namespace tarnix::test
