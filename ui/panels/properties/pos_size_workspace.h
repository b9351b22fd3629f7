// What the Position and size section asks of the main window, which implements it.
#pragma once

#include <cstdint>
#include <memory>

class CQB_UndoAction_Vemo;
class CQB_VemoDocument;
class CQB_WString;

class CQB_VemoPosSizeWorkspace {
public:
    virtual ~CQB_VemoPosSizeWorkspace() = default;
    virtual CQB_VemoDocument* GetCurrentDocument() = 0;
    virtual std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                                 std::uint32_t flags) = 0;
    virtual void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) = 0;
    virtual void RedrawCanvas(std::uint32_t flags) = 0;
    virtual void RefreshLayersPanel(bool scroll_to_top) = 0;
    virtual void CheckAlignModeItems() = 0;
    virtual void OnAlignLeft() = 0;
    virtual void OnAlignHorizontalCenter() = 0;
    virtual void OnAlignRight() = 0;
    virtual void OnAlignTop() = 0;
    virtual void OnAlignVerticalCenter() = 0;
    virtual void OnAlignBottom() = 0;
    virtual void OnFlipHorizontal() = 0;
    virtual void OnFlipVertical() = 0;
};
