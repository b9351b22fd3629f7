// What the Style section asks of the main window, which implements it.
#pragma once

#include "ui/panels/properties/edit_workspace.h"

class CQB_Menu;
class CQB_VemoSelectionList;

class CQB_VemoStyleWorkspace : public virtual CQB_VemoEditWorkspace {
public:
    // The menu that holds "Cut with..."; null without menus.
    virtual CQB_Menu* GetCutMenu() = 0;
    virtual void OnObjectReleaseClip() = 0;
    virtual void OnObjectSetClipPath(bool set) = 0;
    virtual void OnObjectSetMask(bool set) = 0;
    virtual void EnableObjectMenus(bool enable, CQB_VemoSelectionList* selection) = 0;
    // Runs the edit presets dialog over the selection (null: none) for the active cutter;
    // answers whether it ended with OK.
    virtual bool RunEditPresetDialog(CQB_VemoSelectionList* selection) = 0;
};
