// CQB_VemoControlMatUI: the design canvas, the custom control in the middle of the main window
// that shows the current page on the mat and hands its input to the active tool.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "cutting/jobs/cut_object_processor.h"
#include "framework/controls/control.h"
#include "framework/controls/menu.h"
#include "geometry/kit/box.h"
#include "geometry/path/path_hit.h"
#include "platform/win/win_defs.h"
#include "ui/canvas/canvas_view.h"
#include "ui/canvas/drag_state.h"
#include "ui/canvas/tool_ids.h"

class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoCutter;
class CQB_VemoPage;
class CQB_VemoToolUI;
struct CQB_VemoSnapResult;
class CQB_VemoCanvasHost;

// What a mat picture routine fills and the shared frame completes: the rectangles in content
// pixels, the colours (0x00BBGGRR) and the label.
struct CQB_VemoMatStyle {
    ::win::RECT horizontalBand{0, 0, 0, 0};
    ::win::RECT verticalBand{0, 0, 0, 0};
    ::win::RECT body{0, 0, 0, 0};
    ::win::RECT cuttingArea{0, 0, 0, 0};
    ::win::COLORREF background = 0;
    ::win::COLORREF bodyColor = 0;
    ::win::COLORREF areaColor = 0;
    ::win::COLORREF gridMinor = 0;
    ::win::COLORREF gridMajor = 0;
    ::win::COLORREF tickColor = 0;
    ::win::COLORREF labelColor = 0;
    ::win::COLORREF numberColor = 0;
    std::wstring label;
    bool rounded = false;
    bool decorated = false;
};

// The view geometry (sizes, zoom, scroll, margins, the mapping) lives in its window-free base.
class CQB_VemoControlMatUI : public CQB_Control, public tarnix::ui::CanvasView {
public:
    // The canvas's window class, registered by the first canvas built (again after a failure).
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOPAGE";
    // Tool ids run from 0 to kLastToolId; 5 and 12 name no tool object.
    static constexpr int kLastToolId = tarnix::ui::kToolSpiral;
    // Modifier flags handed to the tools.
    static constexpr std::uint32_t kShiftFlag = 4;
    static constexpr std::uint32_t kControlFlag = 8;
    static constexpr std::uint32_t kAltFlag = 0x1004;
    static constexpr ::win::UINT_PTR kCaretTimer = 8888;
    static constexpr ::win::UINT kCaretPeriodMs = 400;

    explicit CQB_VemoControlMatUI(CQB_VemoCanvasHost* workspace);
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
    // A caret tick: false after drawing the caret, true after erasing it.
    virtual bool OnCaretTimer();
    // Starts the 400 ms caret timer with a draw tick first, or stops it and erases the caret.
    virtual void SetCaretBlinking(bool on);
    // The caret line's end points in 1/96 inch.
    virtual void SetTextBox(double x0, double y0, double x1, double y1);
    // Drag steps of the selection and node tools: each change is made from the selection's
    // state at the press, snapped, and only the rectangle it touched is presented. Positions
    // and growths in inches; (dx, dy) of a rotation in client pixels from the pivot.
    static constexpr std::uint32_t kMoveX = 0x1;
    static constexpr std::uint32_t kMoveY = 0x2;
    static constexpr std::uint32_t kMoveConstrained = 0x400;
    static constexpr std::uint32_t kMoveAlt = 0x800;
    // The resize's handle bits, and the bit of a resize about the centre.
    static constexpr std::uint32_t kHandleTopLeft = 0x1;
    static constexpr std::uint32_t kHandleTop = 0x2;
    static constexpr std::uint32_t kHandleTopRight = 0x4;
    static constexpr std::uint32_t kHandleLeft = 0x8;
    static constexpr std::uint32_t kHandleRight = 0x10;
    static constexpr std::uint32_t kHandleBottomLeft = 0x20;
    static constexpr std::uint32_t kHandleBottom = 0x40;
    static constexpr std::uint32_t kHandleBottomRight = 0x80;
    static constexpr std::uint32_t kResizeAboutCentre = 0x400;
    virtual void DragMoveSelection(double x, double y, std::uint32_t flags);
    virtual void DragResizeSelection(double growLeft, double growTop, double growRight,
                                     double growBottom, bool keepProportions,
                                     std::uint32_t handleBits);
    virtual void DragRotateSelection(double dx, double dy, int kind);
    virtual void MoveSelectedNodes(double dx, double dy, const CQB_VemoSnapResult* snap);
    virtual void DeleteSelectedNodes();
    virtual void BeginTextEditing();
    virtual void UpdateTextBox();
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
    // The layers: the mat picture, the document over it, the screen buffer with the overlays
    // and the ruler bands, composed off screen and copied to the window.
    virtual void DrawMat(CQB_DrawContext& context);
    // The mat pictures: the shared frame, its parts and one routine per mat style. The frame
    // leaves the context saved and moved by the scroll position; the routine restores it.
    virtual void DrawMatFrame(CQB_VemoMatStyle& style, CQB_DrawContext& context);
    virtual void DrawGrid(const ::win::RECT& rect, ::win::COLORREF minor, ::win::COLORREF major,
                          CQB_DrawContext& context);
    virtual void DrawCakeCircles(const ::win::RECT& rect, ::win::COLORREF minor,
                                 ::win::COLORREF major, CQB_DrawContext& context);
    virtual void DrawMatName(const std::wstring& text, const ::win::RECT& rect,
                             ::win::COLORREF color, CQB_DrawContext& context);
    virtual void DrawMatTicks(const ::win::RECT& horizontalBand, const ::win::RECT& verticalBand,
                              ::win::COLORREF color, CQB_DrawContext& context);
    virtual void DrawMatNumbers(const ::win::RECT& horizontalBand, const ::win::RECT& verticalBand,
                                ::win::COLORREF color, CQB_DrawContext& context);
    virtual void DrawMaterialArea(const ::win::RECT& rect, CQB_DrawContext& context);
    virtual void DrawMatDefault(CQB_DrawContext& context);
    virtual void DrawMatBlackCat(CQB_DrawContext& context);
    virtual void DrawMatBrother(CQB_DrawContext& context);
    virtual void DrawMatCricut(CQB_DrawContext& context);
    virtual void DrawMatVivevRobo(CQB_DrawContext& context);
    virtual void DrawMatEVivev(CQB_DrawContext& context);
    virtual void DrawMatFoison(CQB_DrawContext& context);
    virtual void DrawMatGazelle(CQB_DrawContext& context);
    virtual void DrawMatKoala(CQB_DrawContext& context);
    virtual void DrawMatMyDigiDi(CQB_DrawContext& context);
    virtual void DrawMatPazzles(const std::wstring& label, CQB_DrawContext& context);
    virtual void DrawMatEclips(int variant, CQB_DrawContext& context);
    virtual void DrawMatSilhouette(CQB_DrawContext& context);
    virtual void DrawMatSilverBullet(CQB_DrawContext& context);
    virtual void DrawMatUSC(CQB_DrawContext& context);
    virtual void DrawMatIVivev(CQB_DrawContext& context);
    virtual void DrawMatVevor(CQB_DrawContext& context);
    virtual void DrawMatLoklik(CQB_DrawContext& context);
    virtual void DrawMatRoll(const std::wstring& label, CQB_DrawContext& context);
    virtual void DrawMatSkyCut(const std::wstring& label, CQB_DrawContext& context);
    virtual void DrawRulers();
    // Paints the ruler bands into the screen buffer (and with `present` onto the window).
    virtual void DrawRulerMarkers(bool present);
    // The overlays, drawn in client pixels over the document: the selection's frame, handles
    // and pivot, the distort tool's envelope and the crop frame (left, top, right, bottom in
    // inches) with their handles.
    virtual void DrawSelectionFrame(CQB_DrawContext& context);
    virtual void DrawSelectionCenter(CQB_DrawContext& context);
    virtual void DrawDistortFrame(CQB_DrawContext& context);
    virtual void DrawCropFrame(CQB_DrawContext& context, const tarnix::geometry::Box& rect);
    // The active cutter's marks for the current page; in the preview with their dimensions.
    virtual void DrawRegistrationMarks(CQB_VemoDocument* document, CQB_DrawContext& context);
    // The preview: what will be cut, drawn, scored and printed, in the preview layer. Flag bit 0
    // fills the objects first, bit 1 adds the registration marks.
    virtual void ShowPreview(std::uint32_t flags);
    virtual void RenderPreview(CQB_VemoCutObjectProcessor* cutProcessor,
                               CQB_VemoCutObjectProcessor* printProcessor, std::uint32_t flags);
    virtual void RenderPreviewObject(CQB_VemoObject* object, CQB_DrawContext& context,
                                     std::uint32_t flags, std::uint32_t drawMode);
    virtual void ShowPreviewMat();
    virtual bool SavePreviewPng(const CQB_FilePath& path);
    virtual void RenderPreviewLayer(CQB_DrawContext& context, std::uint32_t mask);
    virtual void RenderPreviewBackground(CQB_DrawContext& context, std::uint32_t mask);
    virtual void DrawPreviewLegend(CQB_DrawContext& context);
    // What a canvas adds to the preview of one page; nothing here.
    virtual void DrawPagePreviewExtras(CQB_VemoPage* page, CQB_DrawContext& context);
    virtual void ApplyViewTransform(CQB_DrawContext& context);
    // The mat layer, the page's pending lists and object tree, the guides; then copied into the
    // screen buffer. `mask` 255 draws every object, 2 only the unselected ones.
    virtual void RenderDocument(CQB_DrawContext& context, std::uint32_t mask);
    virtual void RenderPageRoot(CQB_VemoPage* page, CQB_DrawContext& context, std::uint32_t mask);
    virtual void DrawFirstPendingList(CQB_DrawContext& context);
    virtual void DrawSecondPendingList(CQB_DrawContext& context);
    virtual void DrawThirdPendingList(CQB_DrawContext& context);
    // An object and its descendants, clip groups clipping and mask groups masking the others
    // with their last child.
    virtual void RenderObjectTree(CQB_VemoObject* object, CQB_DrawContext& context,
                                  std::uint32_t mode);
    virtual void DrawGuidelines(CQB_DrawContext& context);
    virtual void DrawPageBackdrops(CQB_DrawContext& context);
    virtual void DrawPrintMargin(CQB_DrawContext& context);
    virtual void Refresh();
    virtual void RefreshDocumentLayer();
    virtual void RefreshIfWindow();
    virtual void PresentToolFeedback();
    virtual void PresentScreen();
    // A rectangle (null: the client area) through the drag's DC; nothing without one.
    virtual void PresentRect(const ::win::RECT* rect);
    virtual void PresentRulers();
    virtual void ResizeScreenBuffer(int width, int height);
    virtual void Invalidate();
    virtual void InvalidateRectangle(const ::win::RECT& rect);
    virtual void InvalidateRulers();
    // The print margin's rectangle in 1/96 inch; false without a document or printer page.
    bool print_margin_rect(int* x0, int* y0, int* x1, int* y1);
    // The paper's name and " (Print Margin)".
    std::wstring print_margin_label();

    // Redraws the canvas; flag 1 rebuilds the mat picture first, flag 2 leaves out the
    // selection frame.
    void Redraw(std::uint32_t flags);
    // After a drag of the selection: the document layer is drawn again only where the selection
    // drew at the drag's first step and where it draws now; the whole layer when no step ran.
    void RenderDragDamage();
    // While held (holds nest), repaints are only noted; the last release repaints once, as
    // Refresh does, when any was asked for. Opening a project holds them.
    void HoldRepaints();
    void ReleaseRepaints();
    // How many times the document layer was drawn whole or in part since the canvas was made.
    int DocumentRenders() const { return documentRenders; }
    // `snapshotFlags` are the held action's page-snapshot flags (0: it records items).
    void BeginDrag(double x, double y, std::int32_t mode,
                   std::unique_ptr<CQB_UndoAction_Vemo> action, std::uint32_t snapshotFlags = 0);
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
    // The workspace's current document and that document's current page; null without them.
    CQB_VemoDocument* current_document() const;
    CQB_VemoPage* current_page() const;

    CQB_VemoCanvasHost* const workspace;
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
    ::win::HCURSOR cursors[tarnix::ui::kCursorKindCount] = {};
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
    std::uint32_t previewFlags = 0;
    // Filled and cleared by the main window's cut preview; the preview draws their outputs.
    CQB_VemoCutObjectProcessor previewCutObjects;
    CQB_VemoCutObjectProcessor previewPrintObjects;
    // The current cutter's name, which the roll of the plug-in makers shows.
    std::wstring cutterName;
    // Members the tools keep in the canvas.
    std::int32_t handleMode = 0;
    CQB_VemoObject* hoverObject = nullptr;
    double selectionWidth = 0;
    double selectionHeight = 0;
    // The client rectangle the last drag step painted; empty when none was.
    ::win::RECT feedbackRect{0, 0, 0, 0};
    double rotationAngle = 0;
    // The text caret: the document's caret position, the caret line in 1/96 inch, the pixels
    // it covered, whether the next tick draws, and whether it blinks.
    double caretX = 0;
    double caretY = 0;
    double caretLine[4] = {};
    ::win::RECT caretRect{0, 0, 0, 0};
    std::uint8_t caretDrawNext = 1;
    std::uint8_t caretBlinking = 0;
    void* hoverNode = nullptr;
    void* hoverSegment = nullptr;
    // The node tool's segment drag: the hit segment and the grab point.
    CQB_VemoPathHit bezierEdit;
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
    void draw_pending_list(CQB_DrawContext& context, int list);
    // Selected objects, group members counted (nested groups recursively).
    int selected_object_count() const;
    void draw_selection_handles(CQB_DrawContext& context, double left, double top, double width,
                                double height);
    // Draws the preview's mat into the context with the grid and cake circles off for the call.
    void draw_preview_mat(CQB_DrawContext& context);
    void draw_reg_mark_dimensions(const CQB_VemoDocument& document,
                                  const std::array<double, 4>& frame, CQB_DrawContext& context);
    // Parts of the mat pictures shared by the routines.
    struct MatMarks;
    void draw_styled_mat(CQB_VemoMatStyle& style, const MatMarks& marks, CQB_DrawContext& context);
    void draw_mat_marks(const CQB_VemoMatStyle& style, const MatMarks& marks,
                        CQB_DrawContext& context);
    void draw_cut_area_outline(const ::win::RECT& area, ::win::COLORREF color,
                               CQB_DrawContext& context);
    // The mats with a feed triangle and a right-triangle origin mark, by their look's index.
    void draw_triangle_mat(int look_id, CQB_DrawContext& context);
    // The picture's end: the material, the restored context, the backdrops and the rulers.
    void finish_mat_picture(const ::win::RECT& area, CQB_DrawContext& context);
    // The document layer with the selection's node markers, in the node layer.
    void draw_node_layer();
    // The shared start of a move or resize step: the current page, its selection marked as
    // dragged the `dragging` way and the selection's client rectangle before the step in
    // *before; null when nothing is selected.
    CQB_VemoPage* begin_drag_step(int dragging, CQB_Rect* before);
    // The shared end of a move or resize step: wipe, draw, present, report the bounds.
    void present_drag_step(const ::win::RECT& before, const CQB_VemoSnapResult* snap);
    // The selection's bounds in the display unit, as the status bar's first field shows them.
    void show_selection_bounds();
    // The page areas the selection's members draw on, in 1/96 inch, one box a member that
    // draws anything.
    std::vector<tarnix::geometry::Box> selection_drawn_boxes() const;
    // At a drag's first step, where the selection draws before it moves.
    void note_drag_start();
    // True while repaints are held, noting that one was asked for.
    bool repaint_held();
    int repaintHolds = 0;
    int documentRenders = 0;
    bool repaintPending = false;
    std::vector<tarnix::geometry::Box> dragStartBoxes;
    bool dragStartNoted = false;
    void erase_caret();
    tarnix::ui::RulerScale ruler_scale() const;
    // Numbers, ticks and guide marks of one band, in the band's scrolled coordinates.
    void draw_ruler_band(CQB_DrawContext& band, bool top);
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
// The label of the five-code family's mat for the active cutter (null: none chosen).
std::wstring silhouette_mat_label(const CQB_VemoCutter* cutter);
// A registration-mark dimension: the size in inches in the document unit (0 inch, 1 mm, 2 cm),
// as "2.00 inch".
std::wstring reg_mark_dimension_label(double inches, int unit);
// Whether the preview shows an object of this cut/draw type under the preview settings.
bool preview_shows_type(std::uint32_t type, bool cut, bool draw, bool score, bool print);
}  // namespace tarnix::ui
