// The workspace's command map: the ranges of items made at run time, then the fixed ids.
#include "ui/mainwindow/workspace_ui.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "core/files/cloud_services.h"
#include "core/settings/app_settings.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "document/page/selection_list.h"
#include "formats/project/plyx.h"
#include "framework/controls/address_opener.h"
#include "framework/dialogs/message_box.h"
#include "ui/canvas/control_mat.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/mainwindow/export_commands.h"
#include "ui/dialogs/layers/layers_ui.h"

CQB_WString& CustomMatSizeName() {
    static CQB_WString name;
    return name;
}

namespace {

// The index of `id` in the range of `count` ids from `first`; -1 outside it.
long index_in(unsigned id, unsigned first, std::size_t count) {
    if (id < first || id - first >= count) {
        return -1;
    }
    return static_cast<long>(id - first);
}

// A recent entry is dropped only when there is nothing left to open: a refused or cancelled open
// of a readable project keeps it.
bool project_is_gone(const CQB_FilePath& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path.GetPathUtf8(), error)) {
        return true;
    }
    CQB_VemoPlyxReader reader;
    return !reader.ProbeFile(path);
}

CQB_VemoLayersUI& layers(CQB_VemoWorkspaceUI& workspace) {
    return *workspace.GetLayersUI();
}

// The canvas picks the objects of the same fill or stroke; the window then hears of the new
// selection.
void select_same(CQB_VemoWorkspaceUI& workspace, bool fill) {
    CQB_VemoControlMatUI* canvas = workspace.GetCanvas();
    CQB_VemoSelectionList* selection = CurrentSelectionOf(workspace.GetCurrentDocument());
    if (!canvas || !selection) {
        return;
    }
    fill ? canvas->SelectSameFill() : canvas->SelectSameStroke();
    workspace.OnSelectionChanged(selection, 0);
}

}  // namespace

bool CQB_VemoWorkspaceUI::OnCommand(int command_id, ::win::MSG* msg) {
    // A dismissed context menu sends 0.
    if (command_id == 0) {
        return false;
    }
    const unsigned id = static_cast<unsigned>(command_id);
    const ::win::LPARAM lparam = msg != nullptr ? msg->lParam : 0;
    if (OnCutterModelCommand(id) || OnPageCommand(id) || OnCustomMatSizeCommand(id) ||
        OnDocumentCommand(id) || OnRecentProjectCommand(id, lparam)) {
        return true;
    }
    using W = CQB_VemoWorkspaceUI;
    struct Entry {
        unsigned id;
        void (*run)(W&);
    };
    static const Entry kTable[] = {
        // File.
        {32784, [](W& w) { w.OnFileSaveAs(); }},
        {32831, [](W& w) { w.OnImport(); }},
        {32884, [](W& w) { w.OnTraceImage(); }},
        {33126, [](W& w) { w.OnFileExport(0); }},
        {33148, [](W& w) { w.OnPlaceImage(); }},
        {33309, [](W& w) { w.ShowStoreWindow(); }},
        {33403, [](W& w) { w.OnSendToOlderEdition(); }},
        {33410, [](W& w) { w.OnSyncPurchases(240); }},
        {33485, [](W& w) { w.OnFileBatchFcmConvert(); }},
        {33517, [](W& w) { w.OnZido2Zed(); }},
        {33610, [](W& w) { w.ShowLoginDialog(); }},
        {33617, [](W& w) { w.OnFileCloseAll(); }},
        {33618, [](W& w) { w.OnFileRevert(); }},
        {33700, [](W& w) { tarnix::ui::QuickExport(w, tarnix::ui::kQuickExportSvg); }},
        {33701, [](W& w) { tarnix::ui::QuickExport(w, tarnix::ui::kQuickExportPdf); }},
        {33702, [](W& w) { tarnix::ui::QuickExport(w, tarnix::ui::kQuickExportPicture); }},
        {33703, [](W& w) { tarnix::ui::QuickExport(w, tarnix::ui::kQuickExportFcm); }},
        {57600, [](W& w) { w.OnFileNew(); }},
        {57601, [](W& w) { w.OnFileOpen(); }},
        {57602, [](W& w) { w.OnFileClose(); }},
        {57603, [](W& w) { w.OnFileSave(); }},
        // Edit.
        {32789, [](W& w) { w.OnEditPreferences(0); }},
        {32828, [](W& w) { w.OnEditSelectAll(); }},
        {32945, [](W& w) { w.OnEditDeselectAll(); }},
        {33598, [](W& w) { select_same(w, true); }},
        {33599, [](W& w) { select_same(w, false); }},
        {57634, [](W& w) { w.OnEditCopy(); }},
        {57635, [](W& w) { w.OnEditCut(); }},
        {57637, [](W& w) { w.OnEditPaste(); }},
        {57643, [](W& w) { w.OnEditUndo(); }},
        {57644, [](W& w) { w.OnEditRedo(); }},
        // Object.
        {32885, [](W& w) { w.OnObjectGroup(); }},
        {32886, [](W& w) { w.OnObjectUngroup(); }},
        {32888, [](W& w) { w.OnObjectHide(); }},
        {32891, [](W& w) { w.OnObjectLock(); }},
        {32893, [](W& w) { w.OnObjectShowAll(); }},
        {32894, [](W& w) { w.OnUnlockAll(); }},
        {32964, [](W& w) { w.OnObjectMove(); }},
        {32965, [](W& w) { w.OnObjectRotate(); }},
        {32966, [](W& w) { w.OnObjectScale(); }},
        {32967, [](W& w) { w.OnBreakApart(); }},
        {32969, [](W& w) { w.OnBringToFront(); }},
        {32971, [](W& w) { w.OnSendBackward(); }},
        {32972, [](W& w) { w.OnSendToBack(); }},
        {32973, [](W& w) { w.OnBringForward(); }},
        {33055, [](W& w) { w.OnMerge(); }},
        {33130, [](W& w) { w.OnObjectDuplicate(); }},
        {33218, [](W& w) { w.OnFlipHorizontal(); }},
        {33219, [](W& w) { w.OnFlipVertical(); }},
        {33296, [](W& w) { w.OnAutoFit(); }},
        {33458, [](W& w) { w.OnObjectDuplicateRotated(); }},
        {33467, [](W& w) { w.OnAlignLeft(); }},
        {33468, [](W& w) { w.OnAlignRight(); }},
        {33469, [](W& w) { w.OnAlignTop(); }},
        {33470, [](W& w) { w.OnAlignBottom(); }},
        {33471, [](W& w) { w.OnAlignCenters(); }},
        {33472, [](W& w) { w.OnAlignHorizontalCenter(); }},
        {33473, [](W& w) { w.OnAlignVerticalCenter(); }},
        {33502, [](W& w) { w.OnDistributeToPage(); }},
        {33503, [](W& w) { w.OnDistributeToSelection(); }},
        {33504, [](W& w) { w.OnDistributeLeft(); }},
        {33505, [](W& w) { w.OnDistributeRight(); }},
        {33506, [](W& w) { w.OnDistributeCenterHorizontally(); }},
        {33507, [](W& w) { w.OnDistributeSpaceHorizontally(); }},
        {33508, [](W& w) { w.OnDistributeTop(); }},
        {33509, [](W& w) { w.OnDistributeCenterVertically(); }},
        {33510, [](W& w) { w.OnDistributeBottom(); }},
        {33511, [](W& w) { w.OnDistributeSpaceVertically(); }},
        {33542, [](W& w) { w.OnDistributeToSelectionBelow(); }},
        {33546, [](W& w) { w.OnAlignToPage(); }},
        {33547, [](W& w) { w.OnAlignToSelection(); }},
        {33548, [](W& w) { w.OnObjectRemoveEffects(); }},
        {33564, [](W& w) { w.OnObjectReleaseClip(); w.RefreshStyleSection(); }},
        {33565, [](W& w) { w.OnObjectSetMask(true); w.RefreshStyleSection(); }},
        {33566, [](W& w) { w.OnObjectReleaseClip(); w.RefreshStyleSection(); }},
        {33567, [](W& w) { w.OnObjectSetClipPath(true); w.RefreshStyleSection(); }},
        // Path.
        {32985, [](W& w) { w.OnUnion(); }},
        {32986, [](W& w) { w.OnIntersection(); }},
        {32990, [](W& w) { w.OnSimplify(); }},
        {32992, [](W& w) { w.OnFrontMinusBack(); }},
        {32993, [](W& w) { w.OnBackMinusFront(); }},
        {32994, [](W& w) { w.OnExclude(); }},
        {32996, [](W& w) { w.OnObjectToPath(); }},
        {33014, [](W& w) { w.OnReversePath(); }},
        {33322, [](W& w) { w.OnSplitPath(); }},
        {33365, [](W& w) { w.OnClosePath(); }},
        {33475, [](W& w) { w.OnJoinPaths(); }},
        {33519, [](W& w) { w.OnOffsetPath(); }},
        {33568, [](W& w) { w.OnStrokeToPath(); }},
        // Layer.
        {32860, [](W& w) { layers(w).DeleteCurrentLayer(); }},
        {32861, [](W& w) { layers(w).AddLayerFolder(); }},
        {32940, [](W& w) { layers(w).LayerProperties(nullptr); }},
        {33059, [](W& w) { layers(w).DuplicateLayers(); }},
        {33106, [](W& w) { w.OnBringForward(); }},
        {33107, [](W& w) { w.OnSendBackward(); }},
        {33108, [](W& w) { w.OnBringToFront(); }},
        {33109, [](W& w) { w.OnSendToBack(); }},
        {33110, [](W& w) { layers(w).ShowAll(true); }},
        {33111, [](W& w) { layers(w).ShowAll(false); }},
        {33112, [](W& w) { layers(w).ToggleAllVisible(); }},
        {33113, [](W& w) { layers(w).LockAll(true); }},
        {33114, [](W& w) { layers(w).LockAll(false); }},
        {33115, [](W& w) { layers(w).ToggleAllLocked(); }},
        {33292, [](W& w) { layers(w).RemoveEmptyLayers(); }},
        // Page.
        {32863, [](W& w) { w.OnAddPage(); }},
        {32864, [](W& w) { w.OnDeletePage(); }},
        {32865, [](W& w) { w.OnPageProperties(); }},
        // Effects.
        {33131, [](W& w) { if (w.CountSelectedObjects() != 0) w.OnEffectRhinestones(); }},
        {33152, [](W& w) { if (w.CountSelectedObjects() != 0) w.OnEffectLattice(); }},
        {33209, [](W& w) { w.OnObjectShadowLayer(); }},
        {33328, [](W& w) { w.OnWeeding(); }},
        {33343, [](W& w) { w.On3DExtrude(); }},
        {33419, [](W& w) { w.OnEffectTiling(); }},
        {33423, [](W&) {}},
        {33429, [](W& w) { w.OnPuzzleGenerator(); }},
        {33430, [](W& w) { w.OnPerspective(); }},
        {33431, [](W& w) { w.OnWave(); }},
        {33436, [](W&) {}},
        {33437, [](W& w) { w.OnCanned(); }},
        {33438, [](W& w) { w.OnTitleCrawl(); }},
        {33439, [](W& w) { w.OnWrapper(); }},
        {33441, [](W&) {}},
        {33446, [](W& w) { w.On3DRotate(); }},
        {33447, [](W& w) { w.OnBulge(); }},
        {33448, [](W& w) { w.OnArch(); }},
        {33477, [](W& w) { w.OnBarrelDistortion(); }},
        {33482, [](W& w) { w.OnEffectLineFill(); }},
        {33483, [](W& w) { w.OnEffectPierce(); }},
        {33513, [](W& w) { w.OnEffectKnockout(); }},
        {33515, [](W& w) { w.OnEffectObjectOnPath(); }},
        {33535, [](W& w) { w.OnBlackAndWhite(); }},
        {33536, [](W& w) { w.OnBrightnessContrast(); }},
        {33537, [](W& w) { w.OnGrayscale(); }},
        {33538, [](W&) {}},
        {33540, [](W& w) { w.OnHalftone(); }},
        {33574, [](W& w) { w.OnBridgeWarp(); }},
        {33575, [](W& w) { w.OnDropShadow(); }},
        {33577, [](W& w) { w.OnCastShadow(); }},
        {33579, [](W& w) { w.OnNest(); }},
        {33581, [](W&) {}},
        {33582, [](W& w) { w.OnQRCode(); }},
        {33602, [](W& w) { w.OnSymmetricalMirror(); }},
        // Text.
        {33488, [](W& w) { w.OnFontPreview(); }},
        // View.
        {32875, [](W& w) { w.OnZoomIn(); }},
        {32876, [](W& w) { w.OnZoomOut(); }},
        {32879, [](W& w) { w.OnFitToWindow(0); }},
        {32880, [](W& w) { w.OnActualSize(); }},
        {32981, [](W& w) { w.OnShowOutlinesOnly(); }},
        {33124, [](W& w) { w.OnShowGrid(); }},
        {33125, [](W& w) { w.ShowGridOptions(); }},
        {33150, [](W& w) { w.OnShowMatCakeCircles(); }},
        {33244, [](W& w) { w.OnRulerUnits(33244); }},
        {33245, [](W& w) { w.OnRulerUnits(33245); }},
        {33246, [](W& w) { w.OnRulerUnits(33246); }},
        {33407, [](W& w) { w.OnZoomSelection(); }},
        {33453, [](W& w) { w.OnSnapToObjectBounds(); }},
        {33454, [](W& w) { w.OnSnapToObjectCenter(); }},
        {33455, [](W& w) { w.OnSnapToSubLayers(); }},
        {33456, [](W& w) { w.OnSnapToGrid(); }},
        {33592, [](W& w) { w.OnShowGuidelines(true); }},
        {33593, [](W& w) { w.OnShowGuidelines(false); }},
        {33594, [](W& w) { w.OnLockGuidelines(true); }},
        {33595, [](W& w) { w.OnLockGuidelines(false); }},
        {33596, [](W& w) { w.OnClearGuidelines(); }},
        {33597, [](W& w) { w.OnEditGuidelines(); }},
        {33601, [](W& w) { w.OnSnapToGuidelines(); }},
        // Cutter.
        {32780, [](W& w) { w.OnCutWith(); }},
        {32838, [](W& w) { w.OnPreview(GetAppSettings().show_preview_nodes); }},
        {33142, [](W& w) { w.OnLaserCalibration(); }},
        {33287, [](W& w) { w.OnPrintToCut(); }},
        {33290, [](W& w) { w.OnLaserCutPreview(); }},
        {33382, [](W& w) { w.OnManageCutters(); }},
        {33405, [](W& w) { w.OnTabletConnection(); }},
        {33412, [](W& w) { w.OnOriginCalibration(); }},
        {33417, [](W& w) { w.OnLoadMat(true); }},
        {33418, [](W& w) { w.OnLoadMat(false); }},
        {33427, [](W& w) { w.OnCutterSettings(); }},
        // Help.
        {33647, [](W& w) { w.InstallAutoImportPlugins(); }},
        // Context menus, utility menus and keys.
        {32825, [](W& w) { w.OnLibrary(); }},
        {32872, [](W& w) { w.OnShowRulers(); }},
        {32949, [](W& w) { w.OnSendLayerToPage(); }},
        {33064, [](W&) {}},
        {33065, [](W&) {}},
        {33102, [](W&) {}},
        {33117, [](W&) {}},
        {33325, [](W& w) { w.OnObjectToPath(); }},
        {33420, [](W& w) { w.OnToggleMat(); }},
        {33620, [](W& w) { w.OnObjectHideAll(); }},
        {33621, [](W& w) { w.OnLockAll(); }},
        {33634, [](W& w) { w.OnDavIScan(); }},
        {33643, [](W& w) { w.OpenMakerWebShop(); }},
    };
    const auto found = std::find_if(std::begin(kTable), std::end(kTable),
                                    [id](const Entry& e) { return e.id == id; });
    if (found == std::end(kTable)) {
        return false;
    }
    found->run(*this);
    return true;
}

bool CQB_VemoWorkspaceUI::OnCutterModelCommand(unsigned command_id) {
    return SelectCutterById(command_id);
}

bool CQB_VemoWorkspaceUI::OnPageCommand(unsigned command_id) {
    const long n = index_in(command_id, kFirstPageCommand,
                            static_cast<std::size_t>(page_menu_items_));
    if (n < 0) {
        return false;
    }
    GoToPage(static_cast<int>(n));
    return true;
}

bool CQB_VemoWorkspaceUI::OnCustomMatSizeCommand(unsigned command_id) {
    CQB_VemoCustomMatList* list = FindFreeCustomMatList();
    const long n = index_in(command_id, kFirstCustomMatCommand, list ? list->entries.size() : 0);
    if (n < 0) {
        return false;
    }
    if (const CQB_VemoCustomMatSize* entry = list->entries[static_cast<std::size_t>(n)].get()) {
        CustomMatSizeName() = entry->name;
        GetAppSettings().last_mat_custom = entry->name;
        SetMatSize(entry->width, entry->height);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::OnDocumentCommand(unsigned command_id) {
    CQB_VemoDataList* documents = GetDataList();
    const long n =
        index_in(command_id, kFirstDocumentCommand, documents ? documents->documents.size() : 0);
    if (n < 0) {
        return false;
    }
    if (CQB_VemoDocument* document = documents->documents[static_cast<std::size_t>(n)].get()) {
        SaveViewCenter();
        documents->SetCurrentDocument(document);
        ActivateCurrentDocument(2);
    }
    return true;
}

bool CQB_VemoWorkspaceUI::OnRecentProjectCommand(unsigned command_id, ::win::LPARAM) {
    const int command = static_cast<int>(command_id);
    const CQB_FilePath* entry = recent_projects_.GetByCommand(command);
    if (entry == nullptr) {
        return false;
    }
    // Opening adds the project to the list again, which moves the entries: work on a copy.
    const CQB_FilePath project(*entry);
    if (project.GetKind() != CQB_FilePath::kLocal) {
        open_cloud_project(project);
        return true;
    }
    if (!OpenProjectRequest(project, 0) && project_is_gone(project)) {
        recent_projects_.RemoveByCommand(command);
    }
    return true;
}

void CQB_VemoWorkspaceUI::open_cloud_project(const CQB_FilePath& project) {
    CQB_CloudServiceSet& services = CloudServices();
    services.ClearAllHandlers();
    CQB_CloudService* service = services.GetServiceFor(project);
    if (service == nullptr) {
        return;
    }
    if (service->IsConnected()) {
        service->FetchFile(project, [this](const CQB_FilePath& fetched, bool failed) {
            OnCloudProjectDownloaded(fetched, failed);
        });
        return;
    }
    // The user chooses the item again once the drive is connected.
    pending_cloud_project_.Assign(project);
    service->SetMode(3);
    service->Connect([] {});
}

void CQB_VemoWorkspaceUI::OnCloudProjectDownloaded(const CQB_FilePath& fetched, bool failed) {
    if (failed) {
        ShowDownloadFailed();
        return;
    }
    OpenProjectRequest(fetched, 0);
}

void CQB_VemoWorkspaceUI::ShowDownloadFailed() {
    ShowErrorBoxRes(GetWindowHandle(), kErrorCaptionString, kDownloadFailedString);
}

CQB_VemoLayersUI* CQB_VemoWorkspaceUI::GetLayersUI() {
    if (!layers_ui_) {
        layers_ui_ = std::make_unique<CQB_VemoLayersUI>(*this);
    }
    return layers_ui_.get();
}

void CQB_VemoWorkspaceUI::OpenMakerWebShop() {
    OpenAddressOutside(kMakerWebShopAddress);
}
