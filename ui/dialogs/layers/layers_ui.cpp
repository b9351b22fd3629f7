// The layers interface's commands.
#include "ui/dialogs/layers/layers_ui.h"

#include <memory>
#include <vector>

#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "framework/controls/menu.h"
#include "platform/win/menu.h"
#include "ui/host/dialog_host.h"

using namespace ::win;

namespace {

using tarnix::framework::enable_menu_command;
using tarnix::ui::current_page;

constexpr unsigned kLayersUiLayerPropertiesString = 777;
constexpr unsigned kDeleteLayerString = 779;
constexpr unsigned kAddFolderString = 780;
constexpr unsigned kDuplicateLayerString = 781;
constexpr int kAnswerYes = 6;

// A step that counted leaves the document to be saved.
void record_step(CQB_VemoDialogHost& workspace, unsigned name, std::uint32_t snapshot_mode,
                 const std::function<void(CQB_UndoAction_Vemo& action)>& change) {
    if (workspace.RecordUndoStep(CQB_WString(name), snapshot_mode, change)) {
        MarkDocumentChanged(workspace.GetCurrentDocument());
    }
}

}  // namespace

CQB_VemoLayersUI::CQB_VemoLayersUI(CQB_VemoDialogHost& workspace) : workspace_(workspace) {}

CQB_VemoLayersUI::~CQB_VemoLayersUI() = default;

CQB_Menu& CQB_VemoLayersUI::LayersMenu() {
    if (!layers_menu_.GetHandle()) {
        layers_menu_.LoadFromResource(HINSTANCE(), MAKEINTRESOURCEW(static_cast<int>(kLayersMenu)));
    }
    return layers_menu_;
}

bool CQB_VemoLayersUI::OnCommand(int id) {
    switch (id) {
        case kDeleteButtonItem:
            workspace_.DeleteLayerSelection();
            return true;
        case kSpareButtonItem:
            return true;
        case kFolderButtonItem:
            AddLayerFolder();
            return true;
        default:
            return false;
    }
}

void CQB_VemoLayersUI::ForwardCommand(unsigned long id) {
    if (id != 0) {
        workspace_.OnCommand(static_cast<int>(id), nullptr);
    }
}

void CQB_VemoLayersUI::LayerProperties(CQB_VemoObject* layer) {
    workspace_.ShowLayerProperties(layer);
}

void CQB_VemoLayersUI::DeleteCurrentLayer() {
    workspace_.DeleteSelection();
}

void CQB_VemoLayersUI::RefreshList() {
    workspace_.RefreshLayersPanel(false);
}

void CQB_VemoLayersUI::AddLayerFolder() {
    CQB_VemoPage* page = current_page(workspace_);
    if (page == nullptr) {
        return;
    }
    record_step(workspace_, kAddFolderString, 0, [&](CQB_UndoAction_Vemo& action) {
        auto folder = std::make_unique<CQB_VemoObjectGroupFolder>();
        folder->name.Set(L"<Folder>");
        CQB_VemoObject* added = folder.get();
        if (!page->AddObject(added, 2, nullptr)) {
            return;
        }
        folder.release();
        ++g_change_counter;
        action.AppendItem(std::make_unique<CQB_UndoActionItem_Vemo_AddLayer>(added));
    });
    RefreshList();
    UpdateScrollRange();
}

void CQB_VemoLayersUI::DuplicateLayers() {
    CQB_VemoPage* page = current_page(workspace_);
    if (page == nullptr) {
        return;
    }
    const std::vector<CQB_VemoObject*> chosen = page->selection.objects;
    record_step(workspace_, kDuplicateLayerString, 0, [&](CQB_UndoAction_Vemo& action) {
        for (CQB_VemoObject* object : chosen) {
            if (page->DuplicateInPlace(object, &action)) {
                ++g_change_counter;
            }
        }
    });
}

void CQB_VemoLayersUI::change_all_layers(void (*change)(CQB_VemoObject& root, bool value),
                                         bool value, bool clear) {
    CQB_VemoPage* page = current_page(workspace_);
    if (page == nullptr || page->GetRoot() == nullptr) {
        return;
    }
    // Every object below may change, so the whole page is the step.
    record_step(workspace_, kLayersUiLayerPropertiesString, CQB_UndoAction_Vemo::kSnapshotMode,
                [&](CQB_UndoAction_Vemo&) { change(*page->GetRoot(), value); });
    if (clear && !page->selection.objects.empty()) {
        page->selection.Clear();
        workspace_.OnSelectionChanged(&page->selection, 0);
        workspace_.RedrawCanvas(0);
    }
}

void CQB_VemoLayersUI::ShowAll(bool show) {
    change_all_layers([](CQB_VemoObject& root, bool value) { root.SetVisible(value); }, show,
                      !show);
}

void CQB_VemoLayersUI::ToggleAllVisible() {
    change_all_layers([](CQB_VemoObject& root, bool) { root.ToggleVisible(); }, false, true);
}

void CQB_VemoLayersUI::LockAll(bool lock) {
    change_all_layers([](CQB_VemoObject& root, bool value) { root.SetLocked(value); }, lock,
                      !lock);
}

void CQB_VemoLayersUI::ToggleAllLocked() {
    change_all_layers([](CQB_VemoObject& root, bool) { root.ToggleLocked(); }, false, true);
}

void CQB_VemoLayersUI::ExpandAll(bool expanded) {
    CQB_VemoPage* page = current_page(workspace_);
    if (page == nullptr || page->GetRoot() == nullptr) {
        return;
    }
    page->GetRoot()->SetExpandedRecursive(expanded, true);
    RefreshList();
}

void CQB_VemoLayersUI::ExpandSelected(bool expanded) {
    CQB_VemoPage* page = current_page(workspace_);
    if (page == nullptr) {
        return;
    }
    for (CQB_VemoObject* object : page->selection.objects) {
        object->SetExpandedRecursive(expanded, true);
    }
    RefreshList();
}

void CQB_VemoLayersUI::RemoveEmptyLayers() {
    CQB_VemoPage* page = current_page(workspace_);
    if (page == nullptr || page->GetRoot() == nullptr) {
        return;
    }
    // The removals are one step when there were any; none records nothing.
    record_step(workspace_, kDeleteLayerString, 0, [&](CQB_UndoAction_Vemo& action) {
        const std::vector<CQB_VemoObject*> layers = page->GetRoot()->ChildPointers();
        for (CQB_VemoObject* layer : layers) {
            g_change_counter += static_cast<std::uint32_t>(
                page->RemoveEmptyContainers(layer, CQB_VemoPage::kEmptyLayers, &action));
        }
    });
}

void CQB_VemoLayersUI::OnDeleteLayerAnswer(int answer) {
    if (answer != kAnswerYes) {
        return;
    }
    RefreshList();
    workspace_.RedrawCanvas(0);
}

int CQB_VemoLayersUI::CountSelectedContent(const CQB_VemoSelectionList& selection) {
    int count = 0;
    for (const CQB_VemoObject* object : selection.objects) {
        if (object->kind != kKindLayer) {
            ++count;
            continue;
        }
        for (const auto& child : object->children) {
            count += child->kind == kKindLayer ? child->CountLeafObjects(nullptr)
                                                               : 1;
        }
    }
    return count;
}

void CQB_VemoLayersUI::UpdateMenu() {
    HMENU menu = LayersMenu().GetHandle();
    if (!menu) {
        return;
    }
    CQB_VemoDocument* document = workspace_.GetCurrentDocument();
    CQB_VemoPage* page = current_page(workspace_);
    const bool content = page != nullptr && CountSelectedContent(page->selection) > 0;
    const bool pages = document != nullptr && document->pages.size() > 1;
    namespace cmd = tarnix::cmd;
    for (const int id :
         {cmd::kLayerAddLayerFolder, cmd::kLayerShowAllLayers, cmd::kLayerHideAllLayers,
          cmd::kLayerToggleAllLayers, cmd::kLayerLockAllLayers, cmd::kLayerUnlockAllLayers,
          cmd::kLayerToggleAllLayersLocked}) {
        enable_menu_command(menu, static_cast<unsigned>(id), page != nullptr);
    }
    for (const int id : {cmd::kLayerDeleteCurrentLayer, cmd::kLayerDuplicateCurrentLayer,
                         cmd::kLayerRaiseLayer, cmd::kLayerLowerLayer, cmd::kLayerLayerToTop,
                         cmd::kLayerLayerToBottom, cmd::kLayerLayerProperties}) {
        enable_menu_command(menu, static_cast<unsigned>(id), content);
    }
    enable_menu_command(menu, kSendLayerToPageCommand, content && pages);
}
