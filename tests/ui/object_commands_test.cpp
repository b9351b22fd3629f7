// The Object menu's grouping, clipping, Remove Effects, hiding and locking on the main window,
// the dialogs its commands and the Effects menu build (run by a fake that answers Cancel), and
// the dialog factories without a document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/fills/pen_set.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/undo/undo_manager.h"
#include "framework/controls/menu.h"
#include "framework/dialogs/file_dialog.h"
#include "geometry/kit/matrix.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/main_window_test.h"
#include "ui/account/store_dialog.h"
#include "ui/cutting/cutters/cutter_manager_dialog.h"
#include "ui/dialogs/effects/tiling_dialog.h"
#include "ui/dialogs/effects/warp_dialogs.h"
#include "ui/dialogs/fills/pen_color_dialog.h"
#include "ui/dialogs/pages/page_dialog.h"
#include "ui/dialogs/paths/simplify_dialog.h"
#include "ui/mainwindow/object_dialogs.h"
#include "ui/mainwindow/save_file_ui.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using Names = std::vector<std::string>;
using tarnix::ui::CutDialogResource;

// One dialog run: the template (or the launcher), the dialog's class and what it was built with.
struct DialogRun {
    int resource = 0;
    int dialog_id = 0;
    std::string type;
    CQB_VemoPage* page = nullptr;
    CQB_VemoSelectionList* selection = nullptr;
};

// Runs no window: records each run and answers Cancel.
template <class Base>
class FakeRuns : public Base {
public:
    using Base::Base;
    using Launcher = typename Base::Launcher;

    ::win::INT_PTR RunLauncher(Launcher launcher, std::unique_ptr<CQB_Dialog> dialog) override {
        if (!dialog) {
            return 0;
        }
        const auto resource = CQB_VemoWorkspaceDialog::LauncherResourceOf(launcher);
        record(*dialog, resource.resource, resource.dialog_number);
        return ::win::IDCANCEL;
    }
    int RunCutDialogModal(CQB_Dialog& dialog, const CutDialogResource& resource,
                          ::win::HWND) override {
        record(dialog, resource.resource, resource.dialog_id);
        return ::win::IDCANCEL;
    }

    std::vector<DialogRun> runs;

private:
    void record(CQB_Dialog& dialog, int resource, int dialog_id) {
        DialogRun run{resource, dialog_id, typeid(dialog).name()};
        if (auto* built = dynamic_cast<CQB_VemoCommandDialog*>(&dialog)) {
            run.page = built->GetPage();
            run.selection = built->GetSelection();
        } else if (auto* effect = dynamic_cast<CQB_VemoFxDialog*>(&dialog)) {
            run.selection = effect->GetSelection();
        } else if (auto* shadow = dynamic_cast<CQB_VemoShadowLayerDialog*>(&dialog)) {
            run.page = shadow->GetPage();
        } else if (auto* pierce = dynamic_cast<CQB_VemoPierceDialog*>(&dialog)) {
            run.selection = pierce->GetSelection();
        } else if (auto* line_fill = dynamic_cast<CQB_VemoLineFillDialog*>(&dialog)) {
            run.selection = line_fill->GetSelection();
        } else if (auto* knockout = dynamic_cast<CQB_VemoKnockoutDialog*>(&dialog)) {
            run.selection = knockout->GetSelection();
        } else if (auto* scan_cut = dynamic_cast<CQB_VemoScanCutDialog*>(&dialog)) {
            run.selection = scan_cut->GetSelection();
        } else if (auto* mirror = dynamic_cast<CQB_VemoSymmetricalMirrorDialog*>(&dialog)) {
            run.selection = mirror->GetSelection();
        } else if (auto* duplicate = dynamic_cast<CQB_VemoDuplicateDialog*>(&dialog)) {
            run.page = duplicate->GetPage();
        } else if (auto* ring = dynamic_cast<CQB_VemoRotatedDuplicateDialog*>(&dialog)) {
            run.page = ring->GetPage();
        } else if (auto* on_path = dynamic_cast<CQB_VemoObjectOnPathDialog*>(&dialog)) {
            run.selection = on_path->GetSelection();
        } else if (auto* lattice = dynamic_cast<CQB_VemoLatticeDialog*>(&dialog)) {
            run.selection = lattice->GetSelection();
        }
        runs.push_back(run);
    }
};

using FakeRunWindow = FakeRuns<CQB_VemoWorkspaceDialog5>;
using FakeRunWorkspace = FakeRuns<CQB_VemoWorkspaceUI>;

class ObjectCommands : public MainWindowTest {
protected:
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        return std::make_unique<FakeRunWindow>(test_document_list());
    }
    FakeRunWindow& window() { return static_cast<FakeRunWindow&>(*window_); }
    CQB_VemoPage& page() { return *document_->current_page; }
    CQB_VemoObject& root() { return *page().GetRoot(); }

    CQB_VemoObject* add_square(double x, CQB_VemoObject* parent = nullptr) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, 0, x + 50, 50);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        if (parent) {
            parent->AdoptChild(std::move(shape));
            raw->SetPage(&page());
        } else {
            EXPECT_TRUE(page().AddObject(shape.release(), 0, nullptr));
        }
        return raw;
    }
    // A plain group of `count` squares on the page root.
    CQB_VemoObject* add_group(int count) {
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        CQB_VemoObject* raw = group.get();
        EXPECT_TRUE(page().AddObject(group.release(), 0, nullptr));
        for (int i = 0; i < count; ++i) {
            add_square(60.0 * i, raw);
        }
        raw->RefreshGeometry(0);
        return raw;
    }
    void select(std::initializer_list<CQB_VemoObject*> objects) {
        for (CQB_VemoObject* object : objects) {
            page().selection.Add(object, false, true);
        }
    }
    Names history() {
        Names names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    bool item_grey(int menu, unsigned id) {
        const ::win::HMENU handle = window_->GetMenuObject(menu)->GetHandle();
        return (::win::GetMenuState(handle, id, ::win::MF_BYCOMMAND) & ::win::MF_GRAYED) != 0;
    }
    void command(int id) { window_->OnCommand(id, nullptr); }
    std::uint32_t clip_of(const CQB_VemoObject* object) {
        std::uint32_t mode = 99;
        object->GetClipMode(&mode);
        return mode;
    }
};

TEST_F(ObjectCommands, GroupOfOneChangesNothingAndGreysUngroup) {
    CQB_VemoObject* square = add_square(0);
    select({square});
    command(32885);
    EXPECT_EQ(history(), Names{});
    ASSERT_EQ(root().children.size(), 1u);
    EXPECT_EQ(root().children[0].get(), square);
    EXPECT_TRUE(item_grey(kObjectMenuObject, 32886));
}

TEST_F(ObjectCommands, GroupThenUngroupAreOneStepEach) {
    CQB_VemoObject* a = add_square(0);
    CQB_VemoObject* b = add_square(100);
    select({a, b});
    command(32885);
    EXPECT_EQ(history(), Names{"Group"});
    ASSERT_EQ(root().children.size(), 1u);
    CQB_VemoObject* group = root().children[0].get();
    EXPECT_EQ(group->children.size(), 2u);
    ASSERT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{group});
    EXPECT_FALSE(item_grey(kObjectMenuObject, 32886));

    command(32886);
    EXPECT_EQ(history(), (Names{"Group", "Ungroup"}));
    EXPECT_EQ(root().children.size(), 2u);
    EXPECT_TRUE(page().selection.objects.empty());
    EXPECT_TRUE(item_grey(kObjectMenuObject, 32886));
    // A plain object has nothing to release.
    select({a});
    command(32886);
    EXPECT_EQ(history().size(), 2u);
}

// The group's own matrix and its parent's are taken in once each: the squares stay where the
// page shows them.
TEST_F(ObjectCommands, UngroupOfNestedTransformedGroupKeepsThePlaces) {
    CQB_VemoObject* outer = add_group(0);
    auto inner_owner = std::make_unique<CQB_VemoObjectGroup>();
    CQB_VemoObject* inner = inner_owner.get();
    outer->AdoptChild(std::move(inner_owner));
    inner->SetPage(&page());
    CQB_VemoObject* square = add_square(10, inner);
    inner->transform = geometry::translation(100, 0);
    outer->transform = geometry::translation(0, 200);
    const auto page_origin = [square] {
        CQB_Matrix3x3 full;
        square->GetFullTransform(&full);
        return std::pair{full.m[6], full.m[7]};
    };
    const auto before = page_origin();
    ASSERT_EQ(before, (std::pair{100.0, 200.0}));
    select({inner});
    command(32886);
    EXPECT_EQ(history(), Names{"Ungroup"});
    ASSERT_EQ(square->parent, outer);
    const auto after = page_origin();
    EXPECT_NEAR(after.first, before.first, 1e-9);
    EXPECT_NEAR(after.second, before.second, 1e-9);
}

TEST_F(ObjectCommands, ClipPathOnOneGroupOfThreeMakesThatGroupTheClip) {
    CQB_VemoObject* group = add_group(3);
    select({group});
    command(33567);
    EXPECT_EQ(history(), Names{"Group"});
    ASSERT_EQ(root().children.size(), 1u);
    EXPECT_EQ(root().children[0].get(), group);
    EXPECT_EQ(clip_of(group), 1u);
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{group});

    // Release Mask serves clip paths too; released twice, the second finds nothing.
    command(33566);
    EXPECT_EQ(clip_of(group), 0u);
    command(33564);
    EXPECT_EQ(history(), (Names{"Group", "Group"}));
}

TEST_F(ObjectCommands, MaskOfTwoObjectsIsANewGroupAndOneObjectIsRefused) {
    CQB_VemoObject* a = add_square(0);
    CQB_VemoObject* b = add_square(100);
    select({a});
    command(33565);
    EXPECT_EQ(history(), Names{});
    select({a, b});
    command(33565);
    EXPECT_EQ(history(), Names{"Group"});
    ASSERT_EQ(root().children.size(), 1u);
    CQB_VemoObject* group = root().children[0].get();
    EXPECT_EQ(clip_of(group), 2u);
    EXPECT_EQ(group->children.size(), 2u);
}

TEST_F(ObjectCommands, RemoveEffectsDropsTheLinksAsOneStep) {
    CQB_VemoObject* plain = add_square(0);
    select({plain});
    command(33548);
    EXPECT_EQ(history(), Names{});

    CQB_VemoObject* styled = add_square(100);
    styled->style_outline = std::make_unique<CQB_VemoObjectShape>();
    styled->path_object = std::make_unique<CQB_VemoObjectShape>();
    page().selection.Clear();
    select({styled});
    command(33548);
    EXPECT_EQ(history(), Names{"FX"});
    EXPECT_EQ(styled->style_outline, nullptr);
    EXPECT_EQ(styled->path_object, nullptr);
}

// Outside the history, yet the design counts as changed so that closing it asks to save.
TEST_F(ObjectCommands, HideEmptiesTheSelectionMarksTheDesignAndShowAllBringsBack) {
    CQB_VemoObject* objects[] = {add_square(0), add_square(100), add_square(200)};
    document_->MarkSaved();
    select({objects[0], objects[1], objects[2]});
    command(32888);
    for (CQB_VemoObject* object : objects) {
        EXPECT_FALSE(object->IsVisible());
    }
    EXPECT_TRUE(page().selection.objects.empty());
    EXPECT_EQ(history(), Names{});
    EXPECT_TRUE(document_->IsModified());

    document_->MarkSaved();
    command(32893);
    for (CQB_VemoObject* object : objects) {
        EXPECT_TRUE(object->IsVisible());
    }
    EXPECT_TRUE(document_->IsModified());
    EXPECT_EQ(history(), Names{});
}

TEST_F(ObjectCommands, LockAndHideAllChangeFlagsOnlyWhereTheyDiffer) {
    CQB_VemoObject* a = add_square(0);
    CQB_VemoObject* b = add_square(100);
    select({a});
    command(32891);
    EXPECT_TRUE(a->locked);
    EXPECT_FALSE(b->locked);
    EXPECT_TRUE(document_->IsModified());

    // Hide All keeps the selection; showing what is shown changes nothing.
    document_->MarkSaved();
    command(32893);
    EXPECT_FALSE(document_->IsModified());
    select({b});
    command(33620);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    EXPECT_EQ(page().selection.objects, std::vector<CQB_VemoObject*>{b});
    EXPECT_TRUE(document_->IsModified());
    EXPECT_EQ(history(), Names{});
}

TEST_F(ObjectCommands, LatticeAndRhinestonesNeedASelection) {
    command(33152);
    command(33131);
    EXPECT_TRUE(window().runs.empty());

    select({add_square(0)});
    command(33152);
    command(33131);
    ASSERT_EQ(window().runs.size(), 2u);
    EXPECT_EQ(window().runs[0].resource, 392);
    EXPECT_EQ(window().runs[0].type, typeid(CQB_VemoLatticeDialog).name());
    EXPECT_EQ(window().runs[0].selection, &page().selection);
    EXPECT_EQ(window().runs[1].resource, 388);
    EXPECT_EQ(window().runs[1].type, typeid(CQB_VemoRhinestoneDialog).name());
}

// Each command's dialog class, template and dialog number, and what it was built with.
TEST_F(ObjectCommands, EveryDialogCommandRunsItsDialog) {
    select({add_square(0)});
    struct Row {
        int command;
        const std::type_info& type;
        int resource;
        int dialog_id;
        enum { kWorkspace, kPage, kSelection } built;
    };
    const Row rows[] = {
        {32964, typeid(CQB_VemoObjectMoveDialog), 851, 2117, Row::kWorkspace},
        {32965, typeid(CQB_VemoObjectRotateDialog), 852, 2118, Row::kWorkspace},
        {32966, typeid(CQB_VemoObjectScaleDialog), 853, 2119, Row::kWorkspace},
        {33130, typeid(CQB_VemoDuplicateDialog), 381, 2130, Row::kPage},
        {33458, typeid(CQB_VemoRotatedDuplicateDialog), 842, 2962, Row::kPage},
        {33209, typeid(CQB_VemoShadowLayerDialog), 818, 2154, Row::kPage},
        {33482, typeid(CQB_VemoLineFillDialog), 862, 2992, Row::kSelection},
        {33483, typeid(CQB_VemoPierceDialog), 863, 2993, Row::kSelection},
        {33515, typeid(CQB_VemoObjectOnPathDialog), 868, 2997, Row::kSelection},
        {33513, typeid(CQB_VemoKnockoutDialog), 867, 2996, Row::kSelection},
        {33419, typeid(CQB_VemoTilingDialog), 648, 2960, Row::kWorkspace},
        {33517, typeid(CQB_VemoScanCutDialog), 869, 2998, Row::kSelection},
        {33634, typeid(CQB_VemoDavIScanDialog), 996, 2998, Row::kWorkspace},
        {33446, typeid(CQB_VemoFxDialog_3dRotate), 817, 2982, Row::kSelection},
        {33448, typeid(CQB_VemoFxDialog_Arch), 819, 2982, Row::kSelection},
        {33477, typeid(CQB_VemoFxDialog_BarrelDistortion), 861, 2982, Row::kSelection},
        {33574, typeid(CQB_VemoFxDialog_BridgeWarp), 943, 2982, Row::kSelection},
        {33447, typeid(CQB_VemoFxDialog_Bulge), 820, 2982, Row::kSelection},
        {33577, typeid(CQB_VemoFxDialog_CastShadow), 942, 2982, Row::kSelection},
        {33575, typeid(CQB_VemoFxDialog_DropShadow), 941, 2982, Row::kSelection},
        {33430, typeid(CQB_VemoFxDialog_Perspective), 805, 2982, Row::kSelection},
        {33438, typeid(CQB_VemoFxDialog_TitleCrawl), 807, 2982, Row::kSelection},
        {33437, typeid(CQB_VemoFxDialog_TunaCan), 808, 2982, Row::kSelection},
        {33431, typeid(CQB_VemoFxDialog_Wave), 809, 2982, Row::kSelection},
        {33439, typeid(CQB_VemoFxDialog_Wrapper), 810, 2982, Row::kSelection},
        {33579, typeid(CQB_VemoFxDialog_Nest), 946, 2230, Row::kSelection},
        {33602, typeid(CQB_VemoSymmetricalMirrorDialog), 944, 2230, Row::kSelection},
        {33429, typeid(CQB_VemoPuzzleGeneratorDialog), 812, 2983, Row::kWorkspace},
        {33582, typeid(CQB_VemoQRCodeGeneratorDialog), 945, 2231, Row::kWorkspace},
        {33583, typeid(CQB_VemoBarCodeGeneratorDialog), 987, 2243, Row::kWorkspace},
        {33535, typeid(CQB_VemoImageFxDialog_BlackWhite), 891, 2215, Row::kSelection},
        {33536, typeid(CQB_VemoImageFxDialog_Brightness), 897, 2215, Row::kSelection},
        {33537, typeid(CQB_VemoImageFxDialog_Grayscale), 896, 2215, Row::kSelection},
        {33540, typeid(CQB_VemoImageFxDialog_Halftone), 895, 2215, Row::kSelection},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        window().runs.clear();
        command(row.command);
        ASSERT_EQ(window().runs.size(), 1u);
        const DialogRun& run = window().runs[0];
        EXPECT_EQ(run.type, row.type.name());
        EXPECT_EQ(run.resource, row.resource);
        EXPECT_EQ(run.dialog_id, row.dialog_id);
        EXPECT_EQ(run.page, row.built == Row::kPage ? &page() : nullptr);
        EXPECT_EQ(run.selection, row.built == Row::kSelection ? &page().selection : nullptr);
    }
    EXPECT_EQ(history(), Names{});
}

TEST_F(ObjectCommands, AnEffectOfAnotherKindIsNotRun) {
    for (std::int32_t kind : {0, 8, 99, -1}) {
        auto effect = std::make_unique<CQB_VemoFxDialog>(window_.get(), &page().selection);
        effect->SetKind(kind);
        window_->RunFxDialog(std::move(effect));
        auto filter = std::make_unique<CQB_VemoImageFxDialog>(window_.get(), &page().selection);
        filter->SetKind(kind + 100);
        window_->RunImageFxDialog(std::move(filter));
    }
    EXPECT_TRUE(window().runs.empty());
}

// The panel lies right of the split bar and spans the side bar's height, left of it.
TEST_F(ObjectCommands, PropertiesAreaLiesBetweenTheSplitBarAndTheSideBar) {
    const ::win::RECT area = window_->GetPropertiesArea();
    ::win::RECT split{};
    ::win::GetWindowRect(window_->GetSplitBarWindow(), &split);
    ::win::POINT corner{split.right, split.top};
    ::win::ScreenToClient(window_->GetHwnd(), &corner);
    EXPECT_EQ(area.left, corner.x);
    EXPECT_LT(area.left, area.right);
    EXPECT_LT(area.top, area.bottom);
}

// A workspace without a window, over a document list with no design.
class DialogFactories : public DocumentTest {
protected:
    void TearDown() override {
        g_pen_set_lists.clear();
        empty_test_document_list();
        DocumentTest::TearDown();
    }
};

TEST_F(DialogFactories, WithoutADocument) {
    FakeRunWorkspace w(test_document_list());
    EXPECT_EQ(std::unique_ptr<CQB_Dialog>(w.CreateLatticeDialog()), nullptr);
    EXPECT_EQ(std::unique_ptr<CQB_Dialog>(w.CreateRhinestoneDialog()), nullptr);
    EXPECT_EQ(std::unique_ptr<CQB_Dialog>(w.CreateShadowLayerDialog()), nullptr);
    EXPECT_EQ(std::unique_ptr<CQB_Dialog>(w.CreateSimplifyDialog()), nullptr);
    std::unique_ptr<CQB_VemoDuplicateDialog> duplicate(w.CreateDuplicateDialog());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->GetPage(), nullptr);
    EXPECT_EQ(duplicate->GetWorkspace(), &w);
    EXPECT_EQ(w.CountSelectedObjects(), 0);

    // "Zido2Zed..." has no selection to scan; the effects none to change.
    w.OnZido2Zed();
    w.OnArch();
    w.OnHalftone();
    w.OnEffectLattice();
    w.OnObjectMove();
    EXPECT_TRUE(w.runs.empty());

    EXPECT_EQ(w.GetPropertiesArea(), ::win::RECT{});
    CQB_Image image;
    EXPECT_FALSE(w.ReadProjectPreview(CQB_FilePath(L"/nonexistent/design.plyx"), image));
}

TEST_F(DialogFactories, ProjectPreviewReadsThePictureOfAProjectFile) {
    FakeRunWorkspace w(test_document_list());
    TempFolder folder;
    folder.write("one.plyx5",
                 "<korrand version_major=\"5\" version_minor=\"30\" product=\"tarnix2\">\n"
                 "<preview data=\"iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9Q"
                 "DwADhgGAWjR9awAAAABJRU5ErkJggg==\" />\n</korrand>");
    CQB_Image image;
    ASSERT_TRUE(w.ReadProjectPreview(CQB_FilePath(folder.wat("one.plyx5").c_str()), image));
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 1);
}

TEST_F(DialogFactories, PenColourNeedsAFreePenSetList) {
    FakeRunWorkspace w(test_document_list());
    g_pen_set_lists.clear();
    EXPECT_EQ(std::unique_ptr<CQB_Dialog>(w.CreatePenColorDialog()), nullptr);
    CQB_VemoPenSetList* list = CreatePenSetList();
    list->in_use = 1;
    EXPECT_EQ(std::unique_ptr<CQB_Dialog>(w.CreatePenColorDialog()), nullptr);
    list->in_use = 0;
    std::unique_ptr<CQB_VemoPenColorDialog> dialog(w.CreatePenColorDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPenSetList(), list);
    EXPECT_EQ(dialog->GetPen(), nullptr);
}

TEST_F(DialogFactories, TheOtherFactoriesBuildWithTheirArguments) {
    FakeRunWorkspace w(test_document_list());
    CQB_FileDialogOptions options;
    std::unique_ptr<CQB_VemoChooseFileUI> choose(w.CreateChooseFileUI(&options));
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->GetOptions(), &options);
    std::unique_ptr<CQB_VemoSaveFileUI> save = w.CreateSaveFileUI();
    ASSERT_NE(save, nullptr);
    std::unique_ptr<CQB_VemoChooseFolderUI> folder(w.CreateChooseFolderUI(&options));
    ASSERT_NE(folder, nullptr);
    EXPECT_FALSE(folder->GetResult().success);
    EXPECT_NE(std::unique_ptr<CQB_Dialog>(w.CreateStoreDialog()), nullptr);
    EXPECT_NE(std::unique_ptr<CQB_Dialog>(w.CreateMoveDialog()), nullptr);
    EXPECT_NE(std::unique_ptr<CQB_Dialog>(w.CreateRotateDialog()), nullptr);
    EXPECT_NE(std::unique_ptr<CQB_Dialog>(w.CreateResizeDialog()), nullptr);
    std::unique_ptr<CQB_VemoPageDialog> page_dialog(w.CreatePageDialog(nullptr));
    ASSERT_NE(page_dialog, nullptr);
    EXPECT_NE(std::unique_ptr<CQB_Dialog>(w.CreateCutterManagerDialog()), nullptr);
}

}  // namespace
}  // namespace tarnix::test
