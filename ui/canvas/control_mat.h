// CQB_VemoControlMatUI: the design canvas, the custom control in the middle of the main window
// that shows the current page on the mat and hands its input to the active tool.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/draw/draw_context.h"
#include "framework/controls/control.h"
#include "framework/controls/menu.h"
#include "geometry/kit/box.h"
#include "platform/win/win_defs.h"
#include "ui/canvas/canvas_view.h"
#include "ui/canvas/drag_state.h"

class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoToolUI;
class CQB_VemoWorkspaceUI;

// The view geometry (sizes, zoom, scroll, margins, the mapping) lives in its window-free base.
class CQB_VemoControlMatUI : public CQB_Control, public tarnix::ui::CanvasView {
public:
    // The canvas's window class, registered by the first canvas built (again after a failure).
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOPAGE";
    // Tool ids run from 0 to kLastToolId; 5 and 12 name no tool object.
    static constexpr int kLastToolId = 30;
    // Modifier flags handed to the tools.
    static constexpr std::uint32_t kShiftFlag = 4;
    static constexpr std::uint32_t kControlFlag = 8;
    static constexpr std::uint32_t kAltFlag = 0x1004;

    explicit CQB_VemoControlMatUI(CQB_VemoWorkspaceUI* workspace);
    ~CQB_VemoControlMatUI() override;

    bool OnAttached() override;
    virtual bool OnKeyDown(const ::win::MSG& message);
    virtual bool OnKeyUp(const ::win::MSG& message);
    void GetContentSize(int* width, int* height) const override;
    virtual ::win::HWND GetWindowHandle() const;
    virtual void LoadHandleIcons();
    virtual bool SendCommand(int command_id);

    // Input entry points: client points as signed 16-bit values and the MK_ key flags; true when
    // the message was handled.
    virtual bool OnLeftButtonDown(int x, int y, std::uint32_t keys);
    virtual bool OnLeftButtonUp(int x, int y, std::uint32_t keys);
    virtual bool OnMouseMove(int x, int y, std::uint32_t keys);
    virtual bool OnRightButtonDown(int x, int y, std::uint32_t keys);
    virtual bool OnRightButtonUp(int x, int y, std::uint32_t keys);
    virtual bool OnLeftDoubleClick(int x, int y, std::uint32_t keys);
    virtual void OnSize(int width, int height);
    virtual bool OnModifierKeys(std::uint32_t flags);
    virtual bool OnChar(const ::win::MSG& message);
    virtual bool KeyDown(int virtual_key);
    virtual bool ForwardLeftKey();
    virtual bool ForwardRightKey();
    virtual bool ForwardUpKey();
    virtual bool ForwardDownKey();
    virtual bool ForwardDeleteKey();
    virtual bool ForwardBackspaceKey();
    virtual bool ForwardExecuteKey();
    virtual bool ForwardEnterKey();
    virtual bool ForwardTabKey();
    virtual bool ForwardEscapeKey();
    virtual bool OnSpaceKey();

    // View: zoom, mat layout and geometry in inches and client pixels.
    virtual void SetRulersVisible(bool visible, bool invalidate);
    virtual void ZoomAt(double zoom, double x, double y);
    virtual void SetZoom(double zoom, bool redraw);
    virtual double ZoomToRect(const tarnix::geometry::Box& rect);
    virtual void SetMatSize(double width, double height, std::uint32_t flags);
    virtual void SetMaterialSize(double width, double height, std::uint32_t flags);
    virtual void ReapplyMatAndMaterialSize(std::uint32_t flags);
    virtual void RelayoutMat(int unit, std::uint32_t flags);
    virtual int GetMarginX() const;
    virtual int GetMarginY() const;
    virtual int GetRulerSize() const;
    virtual bool IsPointVisible(double x, double y) const;
    virtual void GetVisibleCenter(double* x, double* y) const;
    virtual void GetVisibleQuarterPoint(double* x, double* y) const;
    virtual void GetCursorDocumentPoint(double* x, double* y) const;
    virtual void LayoutContent(int width, int height);
    virtual void GetContentRect(CQB_Rect* rect) const;
    virtual void GetScrollLimits(int* width, int* height) const;
    virtual int GetPageLeft() const;
    virtual int GetPageTop() const;
    virtual void SetCursorKind(int kind, bool force);
    virtual void SetTool(int tool_id, bool reset_stack);
    virtual void OnCaretTimer();
    virtual void SetCaretBlinking(bool on);
    virtual void SetTextBox(double x0, double y0, double x1, double y1);
    virtual void SelectAll();
    virtual void SelectSameFill();
    virtual void SelectSameStroke();
    virtual void DeselectAll();
    virtual double GetFitZoom(int mode);
    bool GetRectInParent(CQB_Rect* rect) const override;
    virtual void FinishTool();
    virtual void AddPendingToPage(CQB_VemoObject* object, int list);
    virtual void ClearPendingOnPage(bool delete_them);
    virtual double GetUnitFactor() const;
    virtual void ClientToDocument(double px, double py, double* x, double* y) const;
    virtual void DocumentRectToClient(const tarnix::geometry::Box& rect, CQB_Rect* out) const;
    virtual void DocumentToClient(double x, double y, double* px, double* py) const;
    virtual void UnitRectToClient(const CQB_Rect& rect, CQB_Rect* out) const;
    virtual void GetCursorPoint(int* x, int* y) const;
    virtual void EndTemporaryTool();
    virtual void BeginTemporaryHand();
    virtual void BeginTemporaryArrow();
    virtual void BeginTemporaryNode();
    virtual void BeginTemporaryZoomOut();
    virtual void BeginTemporaryZoom();
    virtual bool IsShiftKeyDown() const;
    virtual bool IsControlKeyDown() const;
    virtual bool IsAltDown() const;
    virtual bool IsSpaceDown() const;
    virtual void BeginMouseCapture();
    virtual void EndMouseCapture();
    // The context menus at a screen point; shown by the canvas commands work.
    virtual void ShowCanvasMenu(int x, int y);
    virtual void ShowSelectionMenu(int x, int y);
    // Drawing the mat, the rulers, the overlays and the document; filled by the rendering work.
    virtual void DrawMat(CQB_DrawContext& context);
    virtual void DrawRulers();
    virtual void DrawRulerMarkers(bool present);
    virtual void DrawSelectionFrame(CQB_DrawContext& context);
    virtual void RefreshIfWindow();
    virtual void PresentToolFeedback();

    // Redraws the canvas; flag 1 rebuilds the mat picture first.
    void Redraw(std::uint32_t flags);
    void BeginDrag(double x, double y, std::int32_t mode,
                   std::unique_ptr<CQB_UndoAction_Vemo> action);
    void EndDrag(bool end_temporary);
    bool GetSelectionRectInClient(CQB_Rect* rect) const;
    CQB_VemoToolUI* GetToolById(int tool_id) const;
    bool PushTool(int tool_id);
    void ClearToolStack();
    std::uint32_t GetModifierFlags() const;
    ::win::HCURSOR GetHandCursor() const;
    // Puts the tool object of an id in place (the tools, or a test's stand-in); null for an id
    // that names no tool object.
    void InstallTool(int tool_id, std::unique_ptr<CQB_VemoToolUI> tool);

    CQB_VemoWorkspaceUI* const workspace;
    CQB_DrawContext matLayer;
    CQB_DrawContext documentLayer;
    CQB_DrawContext screenBuffer;
    CQB_DrawContext previewLayer;
    CQB_DrawContext nodeLayer;
    CQB_DrawContext topRulerLayer;
    CQB_DrawContext leftRulerLayer;
    // The selection handles in the order top-left, top, top-right, left, right, bottom-left,
    // bottom, bottom-right (owned).
    ::win::HICON handleIcons[8] = {};
    // The canvas menu and the selection menu with the submenus the commands fill.
    CQB_Menu canvasMenu;
    CQB_Menu selectionMenu;
    CQB_Menu matSizeMenu;
    CQB_Menu matOrientationMenu;
    CQB_Menu materialSizeMenu;
    CQB_Menu rulerUnitsMenu;
    CQB_Menu pathMenu;
    ::win::HCURSOR cursors[36] = {};
    std::int32_t cursorKind = 0;
    ::win::POINT cursorOffset{0, 0};
    CQB_VemoToolUI* activeTool = nullptr;
    std::int32_t activeToolId = 0;
    std::vector<std::int32_t> toolStack;
    std::int32_t textToolState = 0;
    CQB_VemoDragState drag;
    std::uint8_t leftButtonDown = 0;
    std::int32_t captureMode = 0;
    std::uint32_t modifierFlags = 0;
    std::uint8_t previewMode = 0;
    // Members the tools keep in the canvas.
    std::int32_t handleMode = 0;
    CQB_VemoObject* hoverObject = nullptr;
    double selectionWidth = 0;
    double selectionHeight = 0;
    void* hoverNode = nullptr;
    void* hoverSegment = nullptr;
    std::uint8_t bezierEdit = 0;
    void* penHoverNode = nullptr;
    CQB_VemoObject* penHoverObject = nullptr;
    CQB_VemoObject* strokeObject = nullptr;

protected:
    // Publishes the page origin for image and pattern drawing, and its place in the parent.
    void content_laid_out() override;

private:
    static ::win::LRESULT WindowProc(::win::HWND hwnd, ::win::UINT message, ::win::WPARAM wparam,
                                     ::win::LPARAM lparam);
    ::win::LRESULT handle_message(::win::UINT message, ::win::WPARAM wparam, ::win::LPARAM lparam);
    void paint();
    CQB_VemoDocument* current_document() const;
    CQB_VemoPage* current_page() const;
    // Flags for the current document's orientation: 2 portrait, else 1.
    std::uint32_t orientation_flags() const;
    // Guideline drags from the ruler bands.
    bool press_ruler_band(int x, int y);
    void move_guideline(int x, int y);
    void release_guideline(int x, int y);
    // Draws the dragged line at the pointer and restores the band of its previous place.
    void draw_guideline_feedback(bool horizontal, int at);
    // The seven surfaces at the client size.
    void create_surfaces();
    void load_cursors();
    void load_menus();
    void destroy_handle_icons();
    void destroy_menus();
    // The current document's tool id, or -1 without a document.
    int document_tool_id() const;
    void set_document_tool_id(int tool_id);
    bool lend_tool(int tool_id);

    std::unique_ptr<CQB_VemoToolUI> tools_[kLastToolId + 1];
};

// The class the main window builds; the same canvas.
class CQB_VemoControlMat : public CQB_VemoControlMatUI {
public:
    using CQB_VemoControlMatUI::CQB_VemoControlMatUI;
};

namespace tarnix::ui {
// How often this process registered the canvas's window class.
int canvas_class_registrations();
}  // namespace tarnix::ui
