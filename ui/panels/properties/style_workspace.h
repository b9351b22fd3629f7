// What the Style section asks of the main window, which implements it.
#pragma once

#include <cstdint>
#include <memory>

class CQB_Menu;
class CQB_UndoAction_Vemo;
class CQB_VemoDocument;
class CQB_VemoSelectionList;
class CQB_WString;

class CQB_VemoStyleWorkspace {
public:
    virtual ~CQB_VemoStyleWorkspace() = default;
    virtual CQB_VemoDocument* GetCurrentDocument() = 0;
    virtual std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                                 std::uint32_t flags) = 0;
    virtual void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) = 0;
    virtual void RedrawCanvas(std::uint32_t flags) = 0;
    virtual void RefreshLayersPanel(bool scroll_to_top) = 0;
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
