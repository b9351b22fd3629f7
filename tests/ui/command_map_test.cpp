// The workspace's command map: the run-time ranges in their order, every fixed id reaching its
// operation with its argument, and the recent-projects items whose project is gone or refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/files/cloud_services.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/mat/custom_mats.h"
#include "framework/controls/address_opener.h"
#include "platform/win/menu.h"
#include "tests/document/document_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui/fake_workspace.h"
#include "ui/dialogs/layers/layers_ui.h"
#include "ui/mainwindow/recent_projects.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::test {
namespace {

using namespace ::win;

std::vector<std::string>* g_calls = nullptr;

void record(const std::string& call) {
    g_calls->push_back(call);
}

void record(const std::string& name, long long value) {
    g_calls->push_back(name + " " + std::to_string(value));
}

class RecordingLayers : public CQB_VemoLayersUI {
public:
    using CQB_VemoLayersUI::CQB_VemoLayersUI;
    void DeleteCurrentLayer() override { record("layers DeleteCurrentLayer"); }
    void AddLayerFolder() override { record("layers AddLayerFolder"); }
    void LayerProperties(CQB_VemoObject* layer) override {
        record(layer ? "layers LayerProperties object" : "layers LayerProperties none");
    }
    void DuplicateLayers() override { record("layers DuplicateLayers"); }
    void ShowAll(bool show) override { record("layers ShowAll", show); }
    void ToggleAllVisible() override { record("layers ToggleAllVisible"); }
    void LockAll(bool lock) override { record("layers LockAll", lock); }
    void ToggleAllLocked() override { record("layers ToggleAllLocked"); }
    void RemoveEmptyLayers() override { record("layers RemoveEmptyLayers"); }
};

// Records each operation the map reaches, by name and argument.
class CommandMapWorkspace : public CQB_VemoWorkspaceUI {
public:
    explicit CommandMapWorkspace(CQB_VemoDataList* documents) : CQB_VemoWorkspaceUI(documents) {
        g_calls = &calls;
    }
    ~CommandMapWorkspace() override { g_calls = nullptr; }

    CQB_VemoLayersUI* GetLayersUI() override { return &layers; }
    int CountSelectedObjects() override { return selected; }
    void RefreshStyleSection() override { record("RefreshStyleSection"); }
    bool OpenProjectRequest(const CQB_FilePath& path, std::uint32_t flags) override {
        record("open " + path.GetPathUtf8(), flags);
        return open_answer;
    }
    bool ActivateCurrentDocument(std::uint32_t flags) override {
        record("ActivateCurrentDocument", flags);
        return true;
    }
    void GoToPage(int index) override { record("GoToPage", index); }
    void ShowDownloadFailed() override { record("ShowDownloadFailed"); }
    void SetMatSize(std::int32_t width, std::int32_t height) override {
        record("SetMatSize " + std::to_string(width) + " " + std::to_string(height));
    }
    void InstallAutoImportPlugins() override { record("InstallAutoImportPlugins"); }
    void On3DExtrude() override { record("On3DExtrude"); }
    void On3DRotate() override { record("On3DRotate"); }
    void OnActualSize() override { record("OnActualSize"); }
    void OnAddPage() override { record("OnAddPage"); }
    void OnAlignBottom() override { record("OnAlignBottom"); }
    void OnAlignCenters() override { record("OnAlignCenters"); }
    void OnAlignHorizontalCenter() override { record("OnAlignHorizontalCenter"); }
    void OnAlignLeft() override { record("OnAlignLeft"); }
    void OnAlignRight() override { record("OnAlignRight"); }
    void OnAlignToPage() override { record("OnAlignToPage"); }
    void OnAlignToSelection() override { record("OnAlignToSelection"); }
    void OnAlignTop() override { record("OnAlignTop"); }
    void OnAlignVerticalCenter() override { record("OnAlignVerticalCenter"); }
    void OnArch() override { record("OnArch"); }
    void OnAutoFit() override { record("OnAutoFit"); }
    void OnBackMinusFront() override { record("OnBackMinusFront"); }
    void OnBarrelDistortion() override { record("OnBarrelDistortion"); }
    void OnBlackAndWhite() override { record("OnBlackAndWhite"); }
    void OnBreakApart() override { record("OnBreakApart"); }
    void OnBridgeWarp() override { record("OnBridgeWarp"); }
    void OnBrightnessContrast() override { record("OnBrightnessContrast"); }
    void OnBringForward() override { record("OnBringForward"); }
    void OnBringToFront() override { record("OnBringToFront"); }
    void OnBulge() override { record("OnBulge"); }
    void OnCanned() override { record("OnCanned"); }
    void OnCastShadow() override { record("OnCastShadow"); }
    void OnClearGuidelines() override { record("OnClearGuidelines"); }
    void OnClosePath() override { record("OnClosePath"); }
    bool OnCutWith() override { record("OnCutWith"); return true; }
    bool OnCutterSettings() override { record("OnCutterSettings"); return true; }
    void OnDavIScan() override { record("OnDavIScan"); }
    void OnDeletePage() override { record("OnDeletePage"); }
    void OnDistributeBottom() override { record("OnDistributeBottom"); }
    void OnDistributeCenterHorizontally() override { record("OnDistributeCenterHorizontally"); }
    void OnDistributeCenterVertically() override { record("OnDistributeCenterVertically"); }
    void OnDistributeLeft() override { record("OnDistributeLeft"); }
    void OnDistributeRight() override { record("OnDistributeRight"); }
    void OnDistributeSpaceHorizontally() override { record("OnDistributeSpaceHorizontally"); }
    void OnDistributeSpaceVertically() override { record("OnDistributeSpaceVertically"); }
    void OnDistributeToPage() override { record("OnDistributeToPage"); }
    void OnDistributeToSelection() override { record("OnDistributeToSelection"); }
    void OnDistributeToSelectionBelow() override { record("OnDistributeToSelectionBelow"); }
    void OnDistributeTop() override { record("OnDistributeTop"); }
    void OnDropShadow() override { record("OnDropShadow"); }
    void OnEditCopy() override { record("OnEditCopy"); }
    void OnEditCut() override { record("OnEditCut"); }
    void OnEditDeselectAll() override { record("OnEditDeselectAll"); }
    void OnEditGuidelines() override { record("OnEditGuidelines"); }
    void OnEditPaste() override { record("OnEditPaste"); }
    void OnEditPreferences(int a) override { record("OnEditPreferences", a); }
    void OnEditRedo() override { record("OnEditRedo"); }
    void OnEditSelectAll() override { record("OnEditSelectAll"); }
    void OnEditUndo() override { record("OnEditUndo"); }
    void OnEffectKnockout() override { record("OnEffectKnockout"); }
    void OnEffectLattice() override { record("OnEffectLattice"); }
    void OnEffectLineFill() override { record("OnEffectLineFill"); }
    void OnEffectObjectOnPath() override { record("OnEffectObjectOnPath"); }
    void OnEffectPierce() override { record("OnEffectPierce"); }
    void OnEffectRhinestones() override { record("OnEffectRhinestones"); }
    void OnEffectTiling() override { record("OnEffectTiling"); }
    void OnExclude() override { record("OnExclude"); }
    bool OnFileBatchFcmConvert() override { record("OnFileBatchFcmConvert"); return true; }
    bool OnFileClose() override { record("OnFileClose"); return true; }
    bool OnFileCloseAll() override { record("OnFileCloseAll"); return true; }
    bool OnFileExport(int a) override { record("OnFileExport", a); return true; }
    bool OnFileNew() override { record("OnFileNew"); return true; }
    bool OnFileOpen() override { record("OnFileOpen"); return true; }
    bool OnFileRevert() override { record("OnFileRevert"); return true; }
    bool OnFileSave() override { record("OnFileSave"); return true; }
    bool OnFileSaveAs() override { record("OnFileSaveAs"); return true; }
    void OnFitToWindow(int a) override { record("OnFitToWindow", a); }
    void OnFlipHorizontal() override { record("OnFlipHorizontal"); }
    void OnFlipVertical() override { record("OnFlipVertical"); }
    void OnFontPreview() override { record("OnFontPreview"); }
    void OnFrontMinusBack() override { record("OnFrontMinusBack"); }
    void OnGrayscale() override { record("OnGrayscale"); }
    void OnHalftone() override { record("OnHalftone"); }
    void OnImport() override { record("OnImport"); }
    void OnIntersection() override { record("OnIntersection"); }
    void OnJoinPaths() override { record("OnJoinPaths"); }
    bool OnLaserCalibration() override { record("OnLaserCalibration"); return true; }
    bool OnLaserCutPreview() override { record("OnLaserCutPreview"); return true; }
    void OnLibrary() override { record("OnLibrary"); }
    bool OnLoadMat(bool a) override { record("OnLoadMat", a); return true; }
    void OnLockAll() override { record("OnLockAll"); }
    void OnLockGuidelines(bool a) override { record("OnLockGuidelines", a); }
    bool OnManageCutters() override { record("OnManageCutters"); return true; }
    void OnMerge() override { record("OnMerge"); }
    void OnNest() override { record("OnNest"); }
    void OnObjectDuplicate() override { record("OnObjectDuplicate"); }
    void OnObjectDuplicateRotated() override { record("OnObjectDuplicateRotated"); }
    void OnObjectGroup() override { record("OnObjectGroup"); }
    void OnObjectHide() override { record("OnObjectHide"); }
    void OnObjectHideAll() override { record("OnObjectHideAll"); }
    void OnObjectLock() override { record("OnObjectLock"); }
    void OnObjectMove() override { record("OnObjectMove"); }
    void OnObjectReleaseClip() override { record("OnObjectReleaseClip"); }
    void OnObjectRemoveEffects() override { record("OnObjectRemoveEffects"); }
    void OnObjectRotate() override { record("OnObjectRotate"); }
    void OnObjectScale() override { record("OnObjectScale"); }
    void OnObjectSetClipPath(bool a) override { record("OnObjectSetClipPath", a); }
    void OnObjectSetMask(bool a) override { record("OnObjectSetMask", a); }
    void OnObjectShadowLayer() override { record("OnObjectShadowLayer"); }
    void OnObjectShowAll() override { record("OnObjectShowAll"); }
    void OnObjectToPath() override { record("OnObjectToPath"); }
    void OnObjectUngroup() override { record("OnObjectUngroup"); }
    void OnOffsetPath() override { record("OnOffsetPath"); }
    bool OnOriginCalibration() override { record("OnOriginCalibration"); return true; }
    void OnPageProperties() override { record("OnPageProperties"); }
    void OnPerspective() override { record("OnPerspective"); }
    void OnPlaceImage() override { record("OnPlaceImage"); }
    bool OnPreview(bool a) override { record("OnPreview", a); return true; }
    bool OnPrintToCut() override { record("OnPrintToCut"); return true; }
    void OnPuzzleGenerator() override { record("OnPuzzleGenerator"); }
    void OnQRCode() override { record("OnQRCode"); }
    void OnBarCode() override { record("OnBarCode"); }
    void OnReversePath() override { record("OnReversePath"); }
    void OnRulerUnits(int a) override { record("OnRulerUnits", a); }
    void OnSendBackward() override { record("OnSendBackward"); }
    void OnSendLayerToPage() override { record("OnSendLayerToPage"); }
    void OnSendToBack() override { record("OnSendToBack"); }
    void OnSendToOlderEdition() override { record("OnSendToOlderEdition"); }
    void OnShowGrid() override { record("OnShowGrid"); }
    void ShowGridOptions() override { record("ShowGridOptions"); }
    void OnShowGuidelines(bool a) override { record("OnShowGuidelines", a); }
    void OnShowMatCakeCircles() override { record("OnShowMatCakeCircles"); }
    void OnShowOutlinesOnly() override { record("OnShowOutlinesOnly"); }
    void OnShowRulers() override { record("OnShowRulers"); }
    void OnSimplify() override { record("OnSimplify"); }
    void OnSnapToGrid() override { record("OnSnapToGrid"); }
    void OnSnapToGuidelines() override { record("OnSnapToGuidelines"); }
    void OnSnapToObjectBounds() override { record("OnSnapToObjectBounds"); }
    void OnSnapToObjectCenter() override { record("OnSnapToObjectCenter"); }
    void OnSnapToSubLayers() override { record("OnSnapToSubLayers"); }
    void OnSplitPath() override { record("OnSplitPath"); }
    void OnStrokeToPath() override { record("OnStrokeToPath"); }
    void OnSymmetricalMirror() override { record("OnSymmetricalMirror"); }
    bool OnSyncPurchases(std::int32_t a) override { record("OnSyncPurchases", a); return true; }
    bool ShowStoreWindow() override { record("ShowStoreWindow"); return true; }
    void OnTabletConnection() override { record("OnTabletConnection"); }
    void OnTitleCrawl() override { record("OnTitleCrawl"); }
    bool OnToggleMat() override { record("OnToggleMat"); return true; }
    void OnTraceImage() override { record("OnTraceImage"); }
    void OnUnion() override { record("OnUnion"); }
    void OnUnlockAll() override { record("OnUnlockAll"); }
    void OnWave() override { record("OnWave"); }
    void OnWeeding() override { record("OnWeeding"); }
    void OnWrapper() override { record("OnWrapper"); }
    void OnZido2Zed() override { record("OnZido2Zed"); }
    void OnZoomIn() override { record("OnZoomIn"); }
    void OnZoomOut() override { record("OnZoomOut"); }
    void OnZoomSelection() override { record("OnZoomSelection"); }
    int ShowLoginDialog() override { record("ShowLoginDialog"); return 0; }

    std::vector<std::string> calls;
    RecordingLayers layers{*this};
    int selected = 1;
    bool open_answer = true;
};

class CommandMap : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        workspace_ = std::make_unique<CommandMapWorkspace>(test_document_list());
    }
    void TearDown() override {
        workspace_.reset();
        SetAddressOpener({});
        if (CQB_VemoCustomMatList* list = FindFreeCustomMatList()) {
            list->Clear();
        }
        empty_test_document_list();
        DocumentTest::TearDown();
    }
    bool run(unsigned id) {
        workspace_->calls.clear();
        return workspace_->OnCommand(static_cast<int>(id), nullptr);
    }
    std::vector<std::string>& calls() { return workspace_->calls; }

    std::unique_ptr<CommandMapWorkspace> workspace_;
};

TEST_F(CommandMap, EveryFixedIdReachesItsOperationWithItsArgument) {
    struct Case {
        unsigned id;
        const char* call;
    };
    // An empty call: the id is taken and nothing runs.
    const Case cases[] = {
        {32780, "OnCutWith"},
        {32784, "OnFileSaveAs"},
        {32789, "OnEditPreferences 0"},
        {32825, "OnLibrary"},
        {32828, "OnEditSelectAll"},
        {32831, "OnImport"},
        {32838, "OnPreview 0"},
        {32860, "layers DeleteCurrentLayer"},
        {32861, "layers AddLayerFolder"},
        {32863, "OnAddPage"},
        {32864, "OnDeletePage"},
        {32865, "OnPageProperties"},
        {32872, "OnShowRulers"},
        {32875, "OnZoomIn"},
        {32876, "OnZoomOut"},
        {32879, "OnFitToWindow 0"},
        {32880, "OnActualSize"},
        {32884, "OnTraceImage"},
        {32885, "OnObjectGroup"},
        {32886, "OnObjectUngroup"},
        {32888, "OnObjectHide"},
        {32891, "OnObjectLock"},
        {32893, "OnObjectShowAll"},
        {32894, "OnUnlockAll"},
        {32940, "layers LayerProperties none"},
        {32945, "OnEditDeselectAll"},
        {32949, "OnSendLayerToPage"},
        {32964, "OnObjectMove"},
        {32965, "OnObjectRotate"},
        {32966, "OnObjectScale"},
        {32967, "OnBreakApart"},
        {32969, "OnBringToFront"},
        {32971, "OnSendBackward"},
        {32972, "OnSendToBack"},
        {32973, "OnBringForward"},
        {32981, "OnShowOutlinesOnly"},
        {32985, "OnUnion"},
        {32986, "OnIntersection"},
        {32990, "OnSimplify"},
        {32992, "OnFrontMinusBack"},
        {32993, "OnBackMinusFront"},
        {32994, "OnExclude"},
        {32996, "OnObjectToPath"},
        {33014, "OnReversePath"},
        {33055, "OnMerge"},
        {33059, "layers DuplicateLayers"},
        {33064, ""},
        {33065, ""},
        {33102, ""},
        {33106, "OnBringForward"},
        {33107, "OnSendBackward"},
        {33108, "OnBringToFront"},
        {33109, "OnSendToBack"},
        {33110, "layers ShowAll 1"},
        {33111, "layers ShowAll 0"},
        {33112, "layers ToggleAllVisible"},
        {33113, "layers LockAll 1"},
        {33114, "layers LockAll 0"},
        {33115, "layers ToggleAllLocked"},
        {33117, ""},
        {33124, "OnShowGrid"},
        {33125, "ShowGridOptions"},
        {33126, "OnFileExport 0"},
        {33130, "OnObjectDuplicate"},
        {33131, "OnEffectRhinestones"},
        {33142, "OnLaserCalibration"},
        {33148, "OnPlaceImage"},
        {33150, "OnShowMatCakeCircles"},
        {33152, "OnEffectLattice"},
        {33209, "OnObjectShadowLayer"},
        {33218, "OnFlipHorizontal"},
        {33219, "OnFlipVertical"},
        {33244, "OnRulerUnits 33244"},
        {33245, "OnRulerUnits 33245"},
        {33246, "OnRulerUnits 33246"},
        {33287, "OnPrintToCut"},
        {33290, "OnLaserCutPreview"},
        {33292, "layers RemoveEmptyLayers"},
        {33296, "OnAutoFit"},
        {33309, "ShowStoreWindow"},
        {33322, "OnSplitPath"},
        {33325, "OnObjectToPath"},
        {33328, "OnWeeding"},
        {33343, "On3DExtrude"},
        {33365, "OnClosePath"},
        {33382, "OnManageCutters"},
        {33403, "OnSendToOlderEdition"},
        {33405, "OnTabletConnection"},
        {33407, "OnZoomSelection"},
        {33410, "OnSyncPurchases 240"},
        {33412, "OnOriginCalibration"},
        {33417, "OnLoadMat 1"},
        {33418, "OnLoadMat 0"},
        {33419, "OnEffectTiling"},
        {33420, "OnToggleMat"},
        {33423, ""},
        {33427, "OnCutterSettings"},
        {33429, "OnPuzzleGenerator"},
        {33430, "OnPerspective"},
        {33431, "OnWave"},
        {33436, ""},
        {33437, "OnCanned"},
        {33438, "OnTitleCrawl"},
        {33439, "OnWrapper"},
        {33441, ""},
        {33446, "On3DRotate"},
        {33447, "OnBulge"},
        {33448, "OnArch"},
        {33453, "OnSnapToObjectBounds"},
        {33454, "OnSnapToObjectCenter"},
        {33455, "OnSnapToSubLayers"},
        {33456, "OnSnapToGrid"},
        {33458, "OnObjectDuplicateRotated"},
        {33467, "OnAlignLeft"},
        {33468, "OnAlignRight"},
        {33469, "OnAlignTop"},
        {33470, "OnAlignBottom"},
        {33471, "OnAlignCenters"},
        {33472, "OnAlignHorizontalCenter"},
        {33473, "OnAlignVerticalCenter"},
        {33475, "OnJoinPaths"},
        {33477, "OnBarrelDistortion"},
        {33482, "OnEffectLineFill"},
        {33483, "OnEffectPierce"},
        {33485, "OnFileBatchFcmConvert"},
        {33488, "OnFontPreview"},
        {33502, "OnDistributeToPage"},
        {33503, "OnDistributeToSelection"},
        {33504, "OnDistributeLeft"},
        {33505, "OnDistributeRight"},
        {33506, "OnDistributeCenterHorizontally"},
        {33507, "OnDistributeSpaceHorizontally"},
        {33508, "OnDistributeTop"},
        {33509, "OnDistributeCenterVertically"},
        {33510, "OnDistributeBottom"},
        {33511, "OnDistributeSpaceVertically"},
        {33513, "OnEffectKnockout"},
        {33515, "OnEffectObjectOnPath"},
        {33517, "OnZido2Zed"},
        {33519, "OnOffsetPath"},
        {33535, "OnBlackAndWhite"},
        {33536, "OnBrightnessContrast"},
        {33537, "OnGrayscale"},
        {33538, ""},
        {33540, "OnHalftone"},
        {33542, "OnDistributeToSelectionBelow"},
        {33546, "OnAlignToPage"},
        {33547, "OnAlignToSelection"},
        {33548, "OnObjectRemoveEffects"},
        {33564, "OnObjectReleaseClip"},
        {33565, "OnObjectSetMask 1"},
        {33566, "OnObjectReleaseClip"},
        {33567, "OnObjectSetClipPath 1"},
        {33568, "OnStrokeToPath"},
        {33574, "OnBridgeWarp"},
        {33575, "OnDropShadow"},
        {33577, "OnCastShadow"},
        {33579, "OnNest"},
        {33581, ""},
        {33582, "OnQRCode"},
        {33583, "OnBarCode"},
        {33592, "OnShowGuidelines 1"},
        {33593, "OnShowGuidelines 0"},
        {33594, "OnLockGuidelines 1"},
        {33595, "OnLockGuidelines 0"},
        {33596, "OnClearGuidelines"},
        {33597, "OnEditGuidelines"},
        {33601, "OnSnapToGuidelines"},
        {33602, "OnSymmetricalMirror"},
        {33610, "ShowLoginDialog"},
        {33617, "OnFileCloseAll"},
        {33618, "OnFileRevert"},
        {33620, "OnObjectHideAll"},
        {33621, "OnLockAll"},
        {33634, "OnDavIScan"},
        {33643, "OpenMakerWebShop"},
        {33647, "InstallAutoImportPlugins"},
        {57600, "OnFileNew"},
        {57601, "OnFileOpen"},
        {57602, "OnFileClose"},
        {57603, "OnFileSave"},
        {57634, "OnEditCopy"},
        {57635, "OnEditCut"},
        {57637, "OnEditPaste"},
        {57643, "OnEditUndo"},
        {57644, "OnEditRedo"},
    };
    std::vector<std::wstring> opened;
    SetAddressOpener([&](const std::wstring& url) {
        opened.push_back(url);
        record("OpenMakerWebShop");
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(run(c.id));
        std::vector<std::string> expected;
        if (*c.call != 0) {
            expected.push_back(c.call);
        }
        if (c.id >= 33564 && c.id <= 33567) {
            expected.push_back("RefreshStyleSection");
        }
        EXPECT_EQ(calls(), expected);
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kMakerWebShopAddress);
    EXPECT_TRUE(IsOpenableAddress(opened[0]));
}

TEST_F(CommandMap, ArgumentsComeFromTheSettingAndTheSelection) {
    for (bool nodes : {false, true}) {
        GetAppSettings().show_preview_nodes = nodes;
        EXPECT_TRUE(run(32838));
        EXPECT_EQ(calls(), std::vector<std::string>{"OnPreview " + std::to_string(nodes)});
    }
    GetAppSettings().show_preview_nodes = false;
    workspace_->selected = 0;
    for (unsigned id : {33131u, 33152u}) {
        EXPECT_TRUE(run(id)) << id;
        EXPECT_TRUE(calls().empty()) << id;
    }
    // The layer commands and the object commands share the arrange operations.
    EXPECT_TRUE(run(33106));
    const std::vector<std::string> raise = calls();
    EXPECT_TRUE(run(32973));
    EXPECT_EQ(calls(), raise);
}

TEST_F(CommandMap, IdsNoTableKnowsTravelOn) {
    for (unsigned id : {57680u, 57681u, 32816u, 32783u, 57607u, 0u, 65535u}) {
        EXPECT_FALSE(run(id)) << id;
        EXPECT_TRUE(calls().empty()) << id;
    }
}

TEST_F(CommandMap, OpenDocumentsPagesAndCustomMatSizesAreTheirRanges) {
    CQB_VemoDataList* documents = test_document_list();
    std::vector<CQB_VemoDocument*> added;
    for (int i = 0; i < 3; ++i) {
        auto document = std::make_unique<CQB_VemoDocument>();
        added.push_back(document.get());
        ASSERT_TRUE(documents->AddDocument(std::move(document), 0));
    }
    EXPECT_TRUE(run(4002));
    EXPECT_EQ(documents->GetCurrentDocument(), added[2]);
    EXPECT_EQ(calls(), std::vector<std::string>{"ActivateCurrentDocument 2"});
    EXPECT_FALSE(run(4003));

    workspace_->SetPageMenuItemCount(2);
    MSG msg{};
    msg.lParam = 77;
    calls().clear();
    EXPECT_TRUE(workspace_->OnCommand(6501, &msg));
    EXPECT_EQ(calls(), std::vector<std::string>{"GoToPage 1"});
    EXPECT_FALSE(run(6502));

    CQB_VemoCustomMatList* list = FindFreeCustomMatList();
    if (list == nullptr) {
        list = AddCustomMatList();
    }
    ASSERT_NE(list, nullptr);
    list->Clear();
    EXPECT_FALSE(run(6900)) << "an empty list";
    auto named = std::make_unique<CQB_VemoCustomMatSize>();
    named->name = CQB_WString(L"Card");
    list->Append(std::move(named));
    auto unnamed = std::make_unique<CQB_VemoCustomMatSize>();
    unnamed->width = 8500;
    unnamed->height = 11000;
    list->Append(std::move(unnamed));
    CustomMatSizeName() = CQB_WString(L"Card");
    EXPECT_TRUE(run(6901));
    EXPECT_EQ(std::wstring(CustomMatSizeName().c_str() ? CustomMatSizeName().c_str() : L""), L"");
    EXPECT_EQ(calls(), std::vector<std::string>{"SetMatSize 8500 11000"});
    EXPECT_FALSE(run(6902));
}

class RecentCommands : public CommandMap {
protected:
    void SetUp() override {
        CommandMap::SetUp();
        saved_folders_ = *GetAppFolders();
        GetAppFolders()->paths[CQB_VemoAppFolders::kRecent].SetPath(folder_.wpath());
        file_ = CreatePopupMenu();
        for (int i = 0; i < 26; ++i) {
            const unsigned id = i == 23 ? CQB_VemoRecentProjectsMenu::kRecentProjectsItem
                                        : 40000u + static_cast<unsigned>(i);
            AppendMenuW(file_, MF_STRING, id, L"item");
        }
        ASSERT_TRUE(workspace_->GetRecentProjectsMenu().AttachToFileMenu(file_));
    }
    void TearDown() override {
        // The File menu takes the popup along.
        DestroyMenu(file_);
        workspace_->GetRecentProjectsMenu().Release();
        *GetAppFolders() = saved_folders_;
        CommandMap::TearDown();
    }
    // The entries, newest first; the first is item 5000.
    void show(const std::vector<std::string>& paths) {
        CQB_VemoRecentProjectsMenu& menu = workspace_->GetRecentProjectsMenu();
        for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
            CQB_FilePath path;
            path.SetPath(std::filesystem::path(*it).wstring());
            menu.GetList().Add(path);
        }
        menu.Rebuild();
    }
    std::vector<std::wstring> stored() {
        CQB_VemoRecentProjects read;
        EXPECT_TRUE(read.LoadXmlFrom(RecentProjectsFilePath()));
        std::vector<std::wstring> paths;
        for (std::size_t i = 0; i < read.size(); ++i) {
            paths.push_back(read.At(i)->GetPath());
        }
        return paths;
    }

    TempFolder folder_;
    CQB_VemoAppFolders saved_folders_;
    HMENU file_{};
};

TEST_F(RecentCommands, AGoneProjectLeavesTheMenuAndTheFile) {
    const std::string project = std::string(TARNIX_SOURCE_DIR) + "/tests/data/project/objects.plyx5";
    const std::string gone = folder_.at("Deleted.plyx5");
    show({gone, project});
    workspace_->open_answer = false;
    EXPECT_TRUE(run(5000));
    EXPECT_EQ(calls(), std::vector<std::string>{"open " + gone + " 0"});
    const CQB_VemoRecentProjectsMenu& menu = workspace_->GetRecentProjectsMenu();
    ASSERT_EQ(menu.GetList().size(), 1u);
    EXPECT_EQ(GetMenuItemCount(menu.GetPopup()->GetHandle()), 1);
    const std::vector<std::wstring> expected = {std::filesystem::path(project).wstring()};
    EXPECT_EQ(stored(), expected);
}

TEST_F(RecentCommands, AReadableProjectWhoseOpenIsRefusedStays) {
    const std::string project = std::string(TARNIX_SOURCE_DIR) + "/tests/data/project/objects.plyx5";
    const std::string other = std::string(TARNIX_SOURCE_DIR) + "/tests/data/project/three_pages.plyx5";
    show({project, other});
    // The user cancelled at the save question, or the worker was busy.
    workspace_->open_answer = false;
    EXPECT_TRUE(run(5000));
    EXPECT_EQ(workspace_->GetRecentProjectsMenu().GetList().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder_.at("RecentProjects.dat")));
    // A file that is there but is no project goes like a deleted one.
    const std::string junk = folder_.at("Junk.plyx5");
    std::ofstream(junk) << "not a project";
    show({junk});
    EXPECT_TRUE(run(5000));
    EXPECT_EQ(workspace_->GetRecentProjectsMenu().GetList().size(), 2u);
    EXPECT_FALSE(run(5002)) << "past the items";
}

// A drive whose answers the test sets; it records what the workspace asks.
class RecordingDrive : public CQB_CloudService {
public:
    bool IsConnected() const override { return connected; }
    void FetchFile(const CQB_FilePath& item, FetchDone done) override {
        record("fetch " + item.GetPathUtf8());
        fetch_done = std::move(done);
    }
    void SetMode(int mode) override { record("mode", mode); }
    void Connect(ConnectDone done) override {
        record("connect");
        connect_done = std::move(done);
    }
    void ClearHandlers() override {}

    bool connected = false;
    FetchDone fetch_done;
    ConnectDone connect_done;
};

class RecordingDrives : public CQB_CloudServiceSet {
public:
    void ClearAllHandlers() override { record("ClearAllHandlers"); }
    CQB_CloudService* GetServiceFor(const CQB_FilePath& path) override {
        return path.GetKind() == CQB_FilePath::kDropbox ? &drive : nullptr;
    }
    RecordingDrive drive;
};

class CloudRecentCommands : public RecentCommands {
protected:
    void TearDown() override {
        SetCloudServices(nullptr);
        RecentCommands::TearDown();
    }
    // One Dropbox item as item 5000.
    void show_cloud_item() {
        CQB_FilePath item;
        item.SetPath(L"Card.plyx5");
        item.SetCloudKind(CQB_FilePath::kDropbox, L"/Apps/Card.plyx5");
        CQB_VemoRecentProjectsMenu& menu = workspace_->GetRecentProjectsMenu();
        menu.GetList().Add(item);
        menu.Rebuild();
    }
};

TEST_F(CloudRecentCommands, WithoutAnyDriveEveryPathIsLocal) {
    CQB_LocalOnlyServiceSet local;
    for (const int kind : {CQB_FilePath::kLocal, CQB_FilePath::kDropbox, CQB_FilePath::kGoogleDrive,
                           CQB_FilePath::kOneDrive}) {
        CQB_FilePath path;
        path.SetPath(L"Card.plyx5");
        if (kind != CQB_FilePath::kLocal) {
            path.SetCloudKind(kind, L"/Apps/Card.plyx5");
        }
        EXPECT_EQ(local.GetServiceFor(path), nullptr) << kind;
        EXPECT_EQ(CloudServices().GetServiceFor(path), nullptr) << kind;
    }
    // The program's own set: a cloud item is taken, nothing is opened and the entry stays.
    show_cloud_item();
    EXPECT_TRUE(run(5000));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(workspace_->GetRecentProjectsMenu().GetList().size(), 1u);
}

TEST_F(CloudRecentCommands, AConnectedDriveFetchesThenTheCopyOpens) {
    RecordingDrives drives;
    drives.drive.connected = true;
    SetCloudServices(&drives);
    show_cloud_item();
    EXPECT_TRUE(run(5000));
    EXPECT_EQ(calls(), (std::vector<std::string>{"ClearAllHandlers", "fetch Card.plyx5"}));
    ASSERT_TRUE(drives.drive.fetch_done);
    calls().clear();
    CQB_FilePath fetched;
    fetched.SetPath(L"/tmp/Card.plyx5");
    drives.drive.fetch_done(fetched, false);
    EXPECT_EQ(calls(), std::vector<std::string>{"open /tmp/Card.plyx5 0"});
    calls().clear();
    drives.drive.fetch_done(fetched, true);
    EXPECT_EQ(calls(), std::vector<std::string>{"ShowDownloadFailed"});
    EXPECT_EQ(workspace_->GetRecentProjectsMenu().GetList().size(), 1u);
}

TEST_F(CloudRecentCommands, ADriveNotConnectedConnectsAndKeepsTheItemForTheNextChoice) {
    RecordingDrives drives;
    SetCloudServices(&drives);
    show_cloud_item();
    EXPECT_TRUE(run(5000));
    EXPECT_EQ(calls(), (std::vector<std::string>{"ClearAllHandlers", "mode 3", "connect"}));
    EXPECT_EQ(workspace_->GetPendingCloudProject().GetKind(), CQB_FilePath::kDropbox);
    EXPECT_EQ(workspace_->GetPendingCloudProject().GetPathUtf8(), "Card.plyx5");
    // Connecting opens nothing by itself.
    calls().clear();
    ASSERT_TRUE(drives.drive.connect_done);
    drives.drive.connect_done();
    EXPECT_TRUE(calls().empty());
    drives.drive.connected = true;
    EXPECT_TRUE(run(5000));
    EXPECT_EQ(calls(), (std::vector<std::string>{"ClearAllHandlers", "fetch Card.plyx5"}));
}

}  // namespace
}  // namespace tarnix::test
