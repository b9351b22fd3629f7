// The Edit, Layers and Page menus' commands.
#include "document/page/selection_list.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/dialogs/layers/layers_ui.h"
#include "ui/mainwindow/commands/command_modules.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::ui {
namespace {

CQB_VemoLayersUI& layers_of(CQB_VemoWorkspaceUI& workspace) {
    return *workspace.GetLayersUI();
}

// The canvas picks the objects of the same fill or stroke; the window then hears of the new
// selection.
void select_same_style(CQB_VemoWorkspaceUI& workspace, bool fill) {
    CQB_VemoControlMatUI* canvas = workspace.GetCanvas();
    CQB_VemoSelectionList* selection = CurrentSelectionOf(workspace.GetCurrentDocument());
    if (!canvas || !selection) {
        return;
    }
    fill ? canvas->SelectSameFill() : canvas->SelectSameStroke();
    workspace.OnSelectionChanged(selection, 0);
}

}  // namespace

void CommandModules::edit(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace) {
    using W = CQB_VemoWorkspaceUI;
    using L = LayerNeed;
    constexpr auto layer = [](L need) { return LayerRule(kLayerMenuObject, need); };
    static const CommandRow<W> kRows[] = {
        {cmd::kEditPreferences, [](W& w) { w.OnEditPreferences(0); }},
        {cmd::kEditSelectAll, [](W& w) { w.OnEditSelectAll(); }},
        {cmd::kEditDeselectAll, [](W& w) { w.OnEditDeselectAll(); }},
        {cmd::kEditSelectSameFill, [](W& w) { select_same_style(w, true); }},
        {cmd::kEditSelectSameStroke, [](W& w) { select_same_style(w, false); }},
        {cmd::kEditCopy, [](W& w) { w.OnEditCopy(); }, {}, 790},
        {cmd::kEditCut, [](W& w) { w.OnEditCut(); }, {}, 791},
        {cmd::kEditPaste, [](W& w) { w.OnEditPaste(); }, {}, 796},
        {cmd::kEditUndo, [](W& w) { w.OnEditUndo(); }, {}, 802},
        {cmd::kEditRedo, [](W& w) { w.OnEditRedo(); }, {}, 798},
        // Layers.
        {cmd::kLayerDeleteCurrentLayer, [](W& w) { layers_of(w).DeleteCurrentLayer(); }, layer(L::kSelection)},
        {cmd::kLayerAddLayerFolder, [](W& w) { layers_of(w).AddLayerFolder(); }, layer(L::kPage)},
        {cmd::kLayerLayerProperties, [](W& w) { layers_of(w).LayerProperties(nullptr); }, layer(L::kSelection)},
        {cmd::kLayerDuplicateCurrentLayer, [](W& w) { layers_of(w).DuplicateLayers(); }, layer(L::kSelection)},
        {cmd::kLayerRaiseLayer, [](W& w) { w.OnBringForward(); }, layer(L::kSelection)},
        {cmd::kLayerLowerLayer, [](W& w) { w.OnSendBackward(); }, layer(L::kSelection)},
        {cmd::kLayerLayerToTop, [](W& w) { w.OnBringToFront(); }, layer(L::kSelection)},
        {cmd::kLayerLayerToBottom, [](W& w) { w.OnSendToBack(); }, layer(L::kSelection)},
        {cmd::kLayerShowAllLayers, [](W& w) { layers_of(w).ShowAll(true); }, layer(L::kPage)},
        {cmd::kLayerHideAllLayers, [](W& w) { layers_of(w).ShowAll(false); }, layer(L::kPage)},
        {cmd::kLayerToggleAllLayers, [](W& w) { layers_of(w).ToggleAllVisible(); }, layer(L::kPage)},
        {cmd::kLayerLockAllLayers, [](W& w) { layers_of(w).LockAll(true); }, layer(L::kPage)},
        {cmd::kLayerUnlockAllLayers, [](W& w) { layers_of(w).LockAll(false); }, layer(L::kPage)},
        {cmd::kLayerToggleAllLayersLocked, [](W& w) { layers_of(w).ToggleAllLocked(); }, layer(L::kPage)},
        {cmd::kLayerRemoveEmptyLayers, [](W& w) { layers_of(w).RemoveEmptyLayers(); }},
        {cmd::kLayerSendLayerToPage, [](W& w) { w.OnSendLayerToPage(); }, layer(L::kSelectionAndPages)},
        // Page.
        {cmd::kPageAddPage, [](W& w) { w.OnAddPage(); }},
        {cmd::kPageDeletePage, [](W& w) { w.OnDeletePage(); }},
        {cmd::kPagePageProperties, [](W& w) { w.OnPageProperties(); }},
    };
    AddCommandRows(registry, workspace, kRows);
    static constexpr unsigned kIgnored[] = {cmd::kLayerUnused1, cmd::kLayerUnused2,
                                            cmd::kLayerUnused3, cmd::kLayerUnused4};
    AddIgnoredCommands(registry, kIgnored);
}

void CommandModules::edit(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window) {
    using D = CQB_VemoWorkspaceDialog;
    static const CommandRow<D> kRows[] = {
        {cmd::kEditPasteInPlace, [](D& w) { w.OnEditPasteInPlace(); }},
        {cmd::kEditPasteAutoFill, [](D& w) { w.OnPasteAutoFill(); }},
        {cmd::kEditDelete, [](D& w) { w.DeleteSelectedNodes(); }},
    };
    AddCommandRows(registry, window, kRows);
}

}  // namespace tarnix::ui
