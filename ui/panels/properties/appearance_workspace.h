// What a section that edits the selection asks of the main window, which implements it.
#pragma once

#include <cstdint>
#include <memory>

class CQB_UndoAction_Vemo;
class CQB_VemoDocument;
class CQB_WString;

class CQB_VemoAppearanceWorkspace {
public:
    virtual ~CQB_VemoAppearanceWorkspace() = default;
    virtual CQB_VemoDocument* GetCurrentDocument() = 0;
    virtual std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                                 std::uint32_t flags) = 0;
    virtual void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) = 0;
    virtual void RedrawCanvas(std::uint32_t flags) = 0;
    virtual void RefreshLayersPanel(bool scroll_to_top) = 0;
};
