// What the canvas and its tools ask of the window around them, which implements it: the edit
// step, the selection's echo in the panels and menus, the tool choice, the status bar, the
// scroll bars and zoom, the canvas's context menus and the clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/win/win_types.h"
#include "ui/host/edit_step.h"

class CQB_Clipboard;
class CQB_Menu;
class CQB_Printer;
class CQB_UndoAction_Vemo;
class CQB_VemoFont;
class CQB_VemoGlyphAttributes;
class CQB_VemoObject;
class CQB_VemoSelectionList;
class CQB_WString;

class CQB_VemoCanvasHost : public virtual CQB_VemoEditWorkspace {
public:
    // Edits: a whole step in one call (see tarnix::ui::record_edit_step; the window also
    // refreshes its menus), and an object placed on the current page as one step.
    virtual bool RecordUndoStep(const CQB_WString& name, std::uint32_t snapshot_mode,
                                const std::function<void(CQB_UndoAction_Vemo& action)>& change,
                                std::uint32_t flags = 0) = 0;
    virtual bool AddObjectToPage(CQB_VemoObject* object, std::uint32_t placement, double x,
                                 double y) = 0;
    virtual bool DeleteSelectedObjects() = 0;

    // The selection changed (flag 1: made in the layers list); the panels and menus follow.
    virtual void OnSelectionChanged(CQB_VemoSelectionList* selection, int flag) = 0;
    virtual void RefreshProperties() = 0;
    virtual void RefreshPositionSection() = 0;
    virtual void RefreshToolOptionsForSelection() = 0;
    virtual bool SelectNextObject(int direction) = 0;

    // Tools and typing.
    virtual void SelectTool(int tool_id) = 0;
    virtual bool AddGlyph(std::uint32_t character, int tool_id) = 0;
    virtual bool DeleteTextGlyph(bool before_cursor) = 0;
    virtual void SetTextFont(CQB_VemoFont* font) = 0;
    virtual void SetCurrentGlyphAttributes(const CQB_VemoGlyphAttributes& attributes) = 0;
    // Mode 1 applies the sample to the selection into the action, 2 only shows it.
    virtual void ApplySampledFill(CQB_VemoObject* source, double x, double y, int mode,
                                  CQB_UndoAction_Vemo* action) = 0;
    virtual void ApplySampledStroke(CQB_VemoObject* source, int mode,
                                    CQB_UndoAction_Vemo* action) = 0;

    // The status bar: the pointer in display units, the ruler's readout, free text.
    virtual void ShowCursorPosition(double x, double y) = 0;
    virtual void ShowMeasure(double x1, double y1, double x2, double y2) = 0;
    virtual void SetStatusText(const wchar_t* text) = 0;
    virtual void SetStatusMessage(const wchar_t* text) = 0;

    // Scroll bars and zoom.
    virtual void GetScrollPosition(int* horizontal, int* vertical) = 0;
    virtual void SetScrollRange(int horizontal, int vertical) = 0;
    virtual void SetScrollPosition(int horizontal, int vertical) = 0;
    virtual void SetZoom(double zoom, double x, double y) = 0;
    virtual void OnZoomIn() = 0;
    virtual void OnZoomOut() = 0;
    virtual void LeavePreviewMode(bool destroy_window) = 0;

    // The canvas's context menus: their lists filled and enabled by the window, and a chosen
    // item run as the window's command.
    virtual void FillMatSizeMenu(CQB_Menu* menu) = 0;
    virtual void FillMaterialSizeMenu(CQB_Menu* menu) = 0;
    virtual void FillRulerUnitsMenu(CQB_Menu* menu) = 0;
    virtual void EnablePathMenuItems(CQB_Menu* menu) = 0;
    virtual bool OnCommand(int command_id, ::win::MSG* msg) = 0;

    // The window's handle (message boxes, the clipboard's owner), its printer and clipboard.
    virtual ::win::HWND GetWindowHandle() = 0;
    virtual CQB_Printer* GetPrinter() = 0;
    virtual CQB_Clipboard* GetClipboard() const = 0;
};
