// The properties panel's Style section in the main window: the mixed markers, the shadow rows,
// cut line types against presets, tools and clipping by the selection and the active cutter,
// the scan command of the cut menu, weld's third state and the edit presets button.
#include "ui/panels/properties/style_section.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/settings_services.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/material_preset.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_properties.h"
#include "document/undo/undo_manager.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/test_cutter.h"
#include "tests/ui/main_window_test.h"
#include "ui/cutting/dialogs/edit_presets_dialog.h"
#include "ui/mainwindow/cut_messages.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using StyleSectionUi = CQB_VemoPropertiesSectionUI4Style;
using MaterialPreset = CQB_VemoCutMaterialPreset;

// The main window with the cut dialogs answered instead of run.
class AnsweredWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    int RunCutDialogModal(CQB_Dialog& dialog, const tarnix::ui::CutDialogResource& resource,
                          HWND) override {
        runs.push_back(resource);
        if (on_run) {
            on_run(dialog);
        }
        return answer;
    }
    std::vector<tarnix::ui::CutDialogResource> runs;
    std::function<void(CQB_Dialog&)> on_run;
    int answer = IDOK;
};

// A maker whose second identifier a test sets.
class ScanCutter : public TestCutter {
public:
    using TestCutter::TestCutter;
    using TestCutter::SetSecondId;
};

class StyleSection : public MainWindowTest {
protected:
    StyleSection() : cutter_(7, L"co", L"Cutter", {L"M"}) {
        TestModelSettings* model = cutter_.test_model();
        model->tool_count = 1;
        model->GetToolDataManager().BuildToolData();
        CQB_VemoCutMaterialPresetManager* presets = model->GetMaterialPresetManager();
        presets->AddBuiltInPreset(
            std::make_unique<MaterialPreset>(L"Vinyl", 4, 5, MaterialPreset::kKindCut), false);
        presets->AddBuiltInPreset(
            std::make_unique<MaterialPreset>(L"Pen", 2, 1, MaterialPreset::kKindDraw), false);
        presets->RefreshLists();
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        saved_catalog_ = core::settings_services().cutter_catalog;
        core::settings_services().cutter_catalog = &GetCutterCatalog();
        DeleteCutterRegistries();
        section_ = window_->GetStyleSection();
        ASSERT_TRUE(section_);
        ASSERT_TRUE(section_->GetHwnd());
        make_current(&cutter_);
    }
    void TearDown() override {
        DeleteCutterRegistries();
        core::settings_services().cutter_catalog = saved_catalog_;
        MainWindowTest::TearDown();
    }
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        return std::make_unique<AnsweredWindow>(test_document_list());
    }
    AnsweredWindow& window() { return static_cast<AnsweredWindow&>(*window_); }

    // The cutter becomes the user's current one (null: none), as the Cutter menu makes it.
    void make_current(CQB_VemoCutter* cutter) {
        CQB_VemoCutterRegistry* user = FindCutterRegistry(0);
        if (user == nullptr) {
            user = CreateCutterRegistry(0);
        }
        if (cutter != nullptr && !user->Contains(cutter)) {
            user->AddCutter(cutter);
        }
        user->SetCurrentCutter(cutter);
        window_->RefreshCutWithItem();
    }

    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject* add_shape(int at, bool select = true) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(at * 192, 0, at * 192 + 96, 96);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        if (select) {
            page().selection.Add(raw, false, true);
        }
        return raw;
    }
    CQB_VemoObject* add_group(int members) {
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        for (int i = 0; i < members; ++i) {
            auto child = std::make_unique<CQB_VemoObjectShape>();
            child->path_list.AddRectangle(i * 192, 0, i * 192 + 96, 96);
            EXPECT_TRUE(group->AppendChild(child.release()));
        }
        CQB_VemoObject* raw = group.get();
        page().GetRoot()->AdoptChild(std::move(group));
        page().selection.Add(raw, false, true);
        return raw;
    }
    void select_only(std::initializer_list<CQB_VemoObject*> objects) {
        page().selection.Clear();
        for (CQB_VemoObject* object : objects) {
            page().selection.Add(object, false, true);
        }
        section_->Refresh(nullptr);
    }
    void choose(CQB_ControlDropList& list, int entry) {
        list.SetSelection(entry);
        section_->OnCommand(list.GetItemId(), nullptr);
    }
    static bool shown(CQB_Control& control) { return control.HasVisibleStyle(); }
    bool marker_selected(CQB_ControlDropList& list, int real) {
        return list.GetCount() == real + 1 && list.GetSelection() == real &&
               list.GetItemText(real) == L"---------";
    }
    std::size_t steps() const { return document_->GetUndoManager().GetCount(); }
    std::string last_step() const {
        const CQB_UndoManager& manager = document_->GetUndoManager();
        return manager.GetCount() ? manager.GetAction(manager.GetCount() - 1)->name.ToUtf8StdString()
                                  : std::string();
    }
    const MaterialPreset* preset_at(int index) { return cutter_.GetMaterialPresetAt(index); }
    CQB_VemoCutMaterialPresetManager& presets() {
        return *cutter_.test_model()->GetMaterialPresetManager();
    }

    TestCutter cutter_;
    ScanCutter scanner_{StyleSectionUi::kScanMaker, L"dav", L"Scanner", {L"S"}};
    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    StyleSectionUi* section_ = nullptr;
};

TEST_F(StyleSection, DifferingStylesShowTheMarkerOnceAndAgreeingOnesRemoveIt) {
    CQB_VemoObject* shadow = add_shape(0);
    CQB_VemoObject* blackout = add_shape(1);
    shadow->style = 1;
    shadow->shadow_type = 2;
    blackout->style = 2;
    CQB_ControlDropList& list = section_->StyleList();
    for (int refresh = 0; refresh < 3; ++refresh) {
        section_->Refresh(nullptr);
        EXPECT_TRUE(marker_selected(list, StyleSectionUi::kStyleCount)) << refresh;
    }
    select_only({shadow});
    EXPECT_EQ(list.GetCount(), StyleSectionUi::kStyleCount);
    EXPECT_EQ(list.GetSelection(), 1);
    EXPECT_TRUE(shown(section_->SizeBox()));
    EXPECT_TRUE(shown(section_->MiterBox()));
}

TEST_F(StyleSection, ShadowStylesShowTheSizeAndOnlyPointedOnesTheMiter) {
    CQB_VemoObject* shape = add_shape(0);
    section_->Refresh(nullptr);
    EXPECT_FALSE(shown(section_->SizeBox()));
    struct Case {
        int entry;
        std::uint32_t style;
        std::uint32_t shadow_type;
        bool miter;
    };
    const Case cases[] = {{2, 1, 1, false}, {1, 1, 2, true}, {7, 3, 0, false}, {4, 2, 0, false}};
    for (const Case& c : cases) {
        choose(section_->StyleList(), c.entry);
        EXPECT_EQ(shape->style, c.style) << c.entry;
        if (c.style != 2) {
            EXPECT_EQ(shape->shadow_type, c.shadow_type) << c.entry;
        }
        const bool size = c.style == 1 || c.style == 3;
        EXPECT_EQ(shown(*section_->Control(StyleSectionUi::kSizeLabel)), size) << c.entry;
        EXPECT_EQ(shown(section_->SizeBox()), size) << c.entry;
        EXPECT_EQ(shown(*section_->Control(StyleSectionUi::kMiterLabel)), c.miter) << c.entry;
        EXPECT_EQ(shown(section_->MiterBox()), c.miter) << c.entry;
        EXPECT_EQ(last_step(), "Style") << c.entry;
    }
    // The size in the document's unit.
    document_->units = 1;
    choose(section_->StyleList(), 1);
    SetWindowTextW(section_->SizeBox().GetHwnd(), L"2.54");
    section_->OnControlNotify(0, section_->SizeBox().GetHwnd());
    EXPECT_NEAR(shape->shadow_size, 0.1, 1e-9);
    EXPECT_EQ(last_step(), "Shadow size");
}

TEST_F(StyleSection, DifferingCutModesShowTheMarkerUntilTheyAgree) {
    CQB_VemoObject* a = add_shape(0);
    CQB_VemoObject* b = add_shape(1);
    b->cutdraw_type = 1;
    CQB_ControlDropList& list = section_->CutLineTypeList();
    ASSERT_EQ(section_->CutModes(), (std::vector<std::int32_t>{0, 1, 3, 4, 5}));
    section_->Refresh(nullptr);
    section_->Refresh(nullptr);
    EXPECT_TRUE(marker_selected(list, 5));
    choose(list, 0);
    EXPECT_EQ(a->cutdraw_type, 0u);
    EXPECT_EQ(b->cutdraw_type, 0u);
    EXPECT_EQ(last_step(), "Cut/Draw");
    section_->Refresh(nullptr);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetSelection(), 0);
}

TEST_F(StyleSection, CutLineTypesAndPresetsFollowEachOther) {
    CQB_VemoObject* shape = add_shape(0);
    section_->Refresh(nullptr);
    CQB_ControlDropList& types = section_->CutLineTypeList();
    CQB_ControlDropList& list = section_->PresetList();
    const int vinyl = list.FindExact(L"Vinyl");
    const int pen = list.FindExact(L"Pen");
    ASSERT_GE(vinyl, 0);
    ASSERT_GE(pen, 0);

    // Draw over a cut preset: the first draw preset.
    choose(list, vinyl);
    EXPECT_EQ(last_step(), "Layer Preset");
    choose(types, 1);
    EXPECT_EQ(shape->cutdraw_type, 1u);
    EXPECT_EQ(list.GetSelection(), pen);
    MaterialPreset common;
    document::GetCommonMaterialPreset(page().selection, common);
    EXPECT_EQ(common.name.ToStdWString(), L"Pen");

    // Cut over a draw preset: the custom cut entry, the objects' preset cleared.
    choose(types, 0);
    EXPECT_EQ(shape->cutdraw_type, 0u);
    EXPECT_EQ(list.GetSelection(), presets().GetCutCustomIndex());
    document::GetCommonMaterialPreset(page().selection, common);
    EXPECT_TRUE(common.name.ToStdWString().empty());

    // A draw preset chosen while Cut shows: the selection and the list become Draw.
    choose(list, pen);
    EXPECT_EQ(shape->cutdraw_type, 1u);
    EXPECT_EQ(types.GetSelection(), 1);
    // And a cut preset while Draw shows: back to Cut.
    choose(list, vinyl);
    EXPECT_EQ(shape->cutdraw_type, 0u);
    EXPECT_EQ(types.GetSelection(), 0);
}

TEST_F(StyleSection, TheToolRowFollowsTheModelAndAToolChangeIsNamedForIt) {
    CQB_VemoObject* shape = add_shape(0);
    section_->Refresh(nullptr);
    EXPECT_FALSE(shown(section_->ToolList()));
    EXPECT_FALSE(shown(*section_->Control(StyleSectionUi::kToolLabel)));

    cutter_.test_model()->tool_count = 2;
    window_->RefreshCutWithItem();
    CQB_ControlDropList& tools = section_->ToolList();
    EXPECT_TRUE(shown(tools));
    EXPECT_TRUE(shown(*section_->Control(StyleSectionUi::kToolLabel)));
    ASSERT_EQ(tools.GetCount(), 2);
    EXPECT_EQ(tools.GetItemText(0), L"1 (L)");
    EXPECT_EQ(tools.GetItemText(1), L"2 (R)");

    const std::size_t before = steps();
    choose(tools, 1);
    EXPECT_EQ(shape->tool, 1u);
    EXPECT_EQ(cutter_.test_model()->GetCurrentTool(), 1);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(last_step(), "Change tool");

    // Differing tools show the marker, which changes nothing.
    CQB_VemoObject* other = add_shape(1);
    other->tool = 0;
    section_->Refresh(nullptr);
    EXPECT_TRUE(marker_selected(tools, 2));
    section_->OnCommand(StyleSectionUi::kToolList, nullptr);
    EXPECT_EQ(steps(), before + 1);

    // Back to one tool: the row hides and its entries go.
    cutter_.test_model()->tool_count = 1;
    window_->RefreshCutWithItem();
    select_only({shape});
    EXPECT_FALSE(shown(tools));
    EXPECT_EQ(tools.GetCount(), 0);
}

TEST_F(StyleSection, ClippingIsOfferedForTwoObjectsOrAGroupOfTwo) {
    struct Case {
        const char* name;
        std::function<void()> select;
        bool enabled;
    };
    CQB_VemoObject* one = add_shape(0, false);
    CQB_VemoObject* two = add_shape(1, false);
    const Case cases[] = {
        {"group of two", [&] { select_only({}); add_group(2); section_->Refresh(nullptr); }, true},
        {"one object", [&] { select_only({one}); }, false},
        {"group of one", [&] { select_only({}); add_group(1); section_->Refresh(nullptr); }, false},
        {"two objects", [&] { select_only({one, two}); }, true},
    };
    for (const Case& c : cases) {
        c.select();
        EXPECT_EQ(section_->ClippingList().IsEnabled(), c.enabled) << c.name;
    }
}

TEST_F(StyleSection, TheScanCommandFollowsTheCutterInTheCutMenu) {
    CQB_Menu* menu = window_->GetCutMenu();
    ASSERT_TRUE(menu && menu->GetHandle());
    auto count = [&] {
        int n = 0;
        for (int i = 0; i < GetMenuItemCount(menu->GetHandle()); ++i) {
            n += GetMenuItemID(menu->GetHandle(), i) == StyleSectionUi::kScanCommand ? 1 : 0;
        }
        return n;
    };
    // The File menu's item is there for every cutter, enabled only for that one.
    auto file_item_on = [&] {
        window_->RefreshMenuStates();
        const HMENU file = window_->GetMenuObject(kFileMenuObject)->GetHandle();
        const UINT state = GetMenuState(file, StyleSectionUi::kScanCommand, MF_BYCOMMAND);
        return state != static_cast<UINT>(-1) && (state & MF_GRAYED) == 0;
    };
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(file_item_on());
    scanner_.SetSecondId(StyleSectionUi::kScanSecondId);
    make_current(&scanner_);
    window_->RefreshCutWithItem();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(file_item_on());
    make_current(&cutter_);
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(file_item_on());
    // The same maker with another second identifier has none.
    scanner_.SetSecondId(25);
    make_current(&scanner_);
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(file_item_on());
}

TEST_F(StyleSection, WithoutACutterThePresetRowIsHiddenAndTheDefaultModesListed) {
    make_current(nullptr);
    EXPECT_FALSE(shown(section_->PresetList()));
    EXPECT_FALSE(shown(section_->EditPresetsButton()));
    EXPECT_FALSE(shown(section_->ToolList()));
    EXPECT_EQ(section_->CutLineTypeList().GetCount(), 5);
    EXPECT_EQ(section_->CutLineTypeList().GetItemText(4), L"Color layer alignment");
}

TEST_F(StyleSection, WeldShowsTheThirdStateAndAClickOnATickedBoxClearsEveryFlag) {
    CQB_VemoObject* a = add_shape(0);
    CQB_VemoObject* b = add_shape(1);
    a->SetWeld(true);
    section_->Refresh(nullptr);
    CQB_ControlCheckBox& weld = section_->WeldBox();
    EXPECT_EQ(weld.GetCheckState(), CQB_ControlCheckBox::kIndeterminate);

    b->SetWeld(true);
    section_->Refresh(nullptr);
    ASSERT_EQ(weld.GetCheckState(), CQB_ControlCheckBox::kChecked);
    SendMessageW(weld.GetHwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(weld.GetCheckState(), CQB_ControlCheckBox::kIndeterminate);
    bool flag = true;
    a->GetWeld(&flag);
    EXPECT_FALSE(flag);
    b->GetWeld(&flag);
    EXPECT_FALSE(flag);
    EXPECT_EQ(last_step(), "Weld");
}

TEST_F(StyleSection, TheEditPresetsButtonRunsTheDialogOverTheSelection) {
    add_shape(0);
    section_->Refresh(nullptr);
    CQB_VemoSelectionList* edited = nullptr;
    window().on_run = [&](CQB_Dialog& dialog) {
        auto* presets = dynamic_cast<CQB_VemoEditMaterialPresetDialog*>(&dialog);
        ASSERT_TRUE(presets);
        edited = presets->selection;
    };
    SendMessageW(section_->EditPresetsButton().GetHwnd(), BM_CLICK, 0, 0);
    ASSERT_EQ(window().runs.size(), 1u);
    EXPECT_EQ(window().runs[0], (tarnix::ui::CutDialogResource{976, 2240}));
    EXPECT_EQ(edited, &page().selection);

    // No cutter: no dialog.
    make_current(nullptr);
    section_->OnEditPresets();
    EXPECT_EQ(window().runs.size(), 1u);
}

}  // namespace
}  // namespace tarnix::test
