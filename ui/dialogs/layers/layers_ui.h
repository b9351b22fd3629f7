// The layers interface: the layer commands of the menus and the layers section, each carried out
// on the current page as one undoable step, and the enabling of the "Layers" menu.
#pragma once

#include "framework/controls/menu.h"
#include "resources/command_ids.h"
#include "ui/controls/menu_button.h"

class CQB_VemoDialogHost;
class CQB_VemoObject;
class CQB_VemoSelectionList;

class CQB_VemoLayersUI {
public:
    static constexpr unsigned kLayersMenu = 259;
    static constexpr int kDeleteButtonItem = 1081;
    static constexpr int kSpareButtonItem = 1082;
    static constexpr int kFolderButtonItem = 1083;
    static constexpr int kMenuButtonItem = 1084;
    static constexpr unsigned kAddFolderCommand = tarnix::cmd::kLayerAddLayerFolder;
    static constexpr unsigned kSendLayerToPageCommand = tarnix::cmd::kLayerSendLayerToPage;

    explicit CQB_VemoLayersUI(CQB_VemoDialogHost& workspace);
    virtual ~CQB_VemoLayersUI();
    CQB_VemoLayersUI(const CQB_VemoLayersUI&) = delete;
    CQB_VemoLayersUI& operator=(const CQB_VemoLayersUI&) = delete;

    // The layers buttons: 1081 deletes the selection, 1083 adds a folder, 1082 does nothing.
    virtual bool OnCommand(int id);
    // A command of the layers menu to the main window; 0 (a dismissed menu) goes nowhere.
    virtual void ForwardCommand(unsigned long id);
    // Null edits the selection's layers.
    virtual void LayerProperties(CQB_VemoObject* layer);
    virtual void DeleteCurrentLayer();
    virtual void AddLayerFolder();
    virtual void DuplicateLayers();
    // Hiding clears the selection; showing keeps it.
    virtual void ShowAll(bool show);
    virtual void ToggleAllVisible();
    // Unlocking clears the selection; locking keeps it.
    virtual void LockAll(bool lock);
    virtual void ToggleAllLocked();
    virtual void ExpandAll(bool expanded);
    virtual void ExpandSelected(bool expanded);
    virtual void RemoveEmptyLayers();
    virtual void UpdateMenu();
    // The completion of the "delete layer?" question; only Yes (6) acts.
    virtual void OnDeleteLayerAnswer(int answer);
    // The section's list: redrawn, and its scroll range fitted to the rows.
    virtual void RefreshList();
    virtual void UpdateScrollRange() {}

    // The objects a selection holds for the menu: a selected layer counts its content (a nested
    // layer its leaf objects), anything else counts 1.
    static int CountSelectedContent(const CQB_VemoSelectionList& selection);

    // Menu 259, loaded on first use.
    CQB_Menu& LayersMenu();
    CQB_VemoLayersButton& DeleteButton() { return delete_button_; }
    CQB_VemoLayersButton& FolderButton() { return folder_button_; }
    CQB_VemoDialogHost& Workspace() { return workspace_; }

private:
    // A change of every layer's show or lock state as one step; `clear` empties the selection.
    void change_all_layers(void (*change)(CQB_VemoObject& root, bool value), bool value,
                           bool clear);

    CQB_VemoLayersButton delete_button_{this, 2};
    CQB_VemoLayersButton spare_button_{this, 0};
    CQB_VemoLayersButton folder_button_{this, 1};
    CQB_Menu layers_menu_;
    CQB_Menu second_menu_;
    CQB_VemoDialogHost& workspace_;
};
