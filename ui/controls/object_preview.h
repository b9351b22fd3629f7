// Fitted previews of design objects over a light grid, as the effect and tiling dialogs show
// them before they apply an operation; the tile preview lets the user cut, remove and drag tiles.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "document/page/preview_snap.h"
#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"

class CQB_ControlScrollViewContent;
class CQB_VemoObject;
class CQB_VemoPathCommand;
struct CQB_VemoSubPath;
struct CQB_VemoTilingSettings;

namespace tarnix::ui {

using PreviewObjects = std::vector<CQB_VemoObject*>;

// The preview list's drawing options for a preview's render options (bit 0 shows nodes, bit 1
// picks the second set); `plain` is what the first set adds.
std::uint32_t preview_draw_flags(std::int32_t render_options, std::uint32_t plain);
// The rectangle (left, top, right, bottom) objects are fitted into: a margin of 5% of the width
// on every side.
void preview_target_rect(int width, int height, int out[4]);
// Display units; (1, 1) and (0, 0) without objects. One object answers its own size.
void preview_objects_size(const PreviewObjects* objects, double* width, double* height);
void preview_objects_origin(const PreviewObjects* objects, double* x, double* y);
// A client point in page display units through a preview list's last fit.
void preview_page_point(const CQB_VemoPreviewList& list, double x, double y, double* page_x,
                        double* page_y);
// The zoom buttons of the scrolled previews: kind 3 adds the step to the scale, kind 4 takes it
// off down to 0.1; the scroll position follows the new scale. False for another kind.
bool zoom_scrolled_preview(CQB_ControlScrollViewContent& content, double* scale, std::int32_t kind,
                           double step);
// The 16-pixel grid of the previews, RGB(238, 238, 238), in one stroke.
void draw_preview_grid(cairo_t* cr, int width, int height);

}  // namespace tarnix::ui

class CQB_VemoControlObjectPreview : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_OBJECT_PREVIEW";
    static constexpr unsigned kFocusOn = 0;
    enum RenderOption : std::int32_t { kShowNodes = 1, kSecondSet = 2 };

    CQB_VemoControlObjectPreview();
    ~CQB_VemoControlObjectPreview() override;

    bool OnAttached() override;
    // Keeps the flag only; the window itself stays enabled.
    bool Enable(bool enable) override;
    virtual bool CreateOwnWindow(::win::HWND parent, int item_id, const CQB_Rect& rect);
    virtual void ResetBuffers();
    virtual void PresentToWindow();
    virtual bool OnButtonDown(int x, int y, ::win::WPARAM keys) { return false; }
    virtual bool OnButtonUp(int x, int y, ::win::WPARAM keys) { return false; }
    virtual bool OnMouseMove(int x, int y, ::win::WPARAM keys) { return false; }
    // The caller's objects (not owned; null shows nothing) drawn afresh. Answers true.
    virtual bool SetObjects(const tarnix::ui::PreviewObjects* objects, std::int32_t options);
    virtual void Clear();
    virtual void RefreshLayout() {}
    virtual bool HasContext() const;
    // Draws again at the client size without presenting.
    virtual void Relayout();
    virtual void ResizeBuffers(int width, int height);
    virtual void Present();
    virtual void DrawGrid();
    virtual void Render(std::int32_t options);
    virtual void DrawOverlay() {}
    virtual void GetObjectsSize(double* width, double* height) const;
    virtual void GetObjectsOrigin(double* x, double* y) const;

    // Forgets the objects and their drawing list: the dialog calls it before it frees them, so
    // a later paint reads nothing freed.
    void DetachObjects();
    const tarnix::ui::PreviewObjects* Objects() const { return objects_; }
    CQB_VemoPreviewList& PreviewList() { return list_; }
    const CQB_VemoPreviewList& PreviewList() const { return list_; }
    // What the last drawing handed the preview list: its options and target rectangle.
    std::uint32_t LastDrawFlags() const { return last_flags_; }
    const int* LastTarget() const { return last_target_; }
    bool IsPreviewEnabled() const { return enabled_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }
    int LaidOutWidth() const { return width_; }
    int LaidOutHeight() const { return height_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

protected:
    // Takes the client size as the laid-out size, remaking the buffer when it changed.
    void follow_client_size();
    // Clears to white and draws the grid and the objects.
    void draw_all(std::int32_t options);

    tarnix::ui::BackBuffer buffer_;
    int width_ = 0;
    int height_ = 0;
    CQB_VemoPreviewList list_;
    const tarnix::ui::PreviewObjects* objects_ = nullptr;
    std::int32_t options_ = 0;
    bool enabled_ = true;

private:
    std::uint32_t last_flags_ = 0;
    int last_target_[4] = {};
};

// What the tile preview needs of the tiling dialog.
class CQB_VemoTileEditor {
public:
    enum EditMode : std::int32_t {
        kCutAllAcross = 0,
        kCutOneAcross = 1,
        kCutAllDown = 2,
        kCutOneDown = 3,
        kRemoveTile = 4
    };
    virtual ~CQB_VemoTileEditor() = default;
    virtual std::int32_t TileEditMode() const = 0;
    virtual CQB_VemoTilingSettings* TilingLayout() = 0;
    virtual void UpdateTileFields() = 0;
};

class CQB_VemoControlTilePreview : public CQB_VemoControlObjectPreview {
public:
    enum DragState : std::int32_t {
        kIdle = 0,
        kPlacingCut = 1,
        kMovingEdge = 2,
        kOverHorizontal = 3,
        kOverVertical = 4
    };

    explicit CQB_VemoControlTilePreview(CQB_VemoTileEditor* editor);
    ~CQB_VemoControlTilePreview() override;

    bool OnAttached() override;
    void PresentToWindow() override;
    bool OnButtonDown(int x, int y, ::win::WPARAM keys) override;
    bool OnButtonUp(int x, int y, ::win::WPARAM keys) override;
    bool OnMouseMove(int x, int y, ::win::WPARAM keys) override;
    void RefreshLayout() override;
    void ResizeBuffers(int width, int height) override;
    void Render(std::int32_t options) override;
    void DrawOverlay() override;
    // The rendered objects again with the tile overlay over them; the dialog calls it after each
    // change of its settings.
    void Redraw();

    std::int32_t State() const { return state_; }
    int CursorX() const { return cursor_x_; }
    int CursorY() const { return cursor_y_; }
    // The rubber line shown, if any: x1, y1, x2, y2.
    bool RubberLine(int out[4]) const;

private:
    CQB_VemoTilingSettings* tiling() const;
    // The edge-search mask of an edit mode.
    static std::uint32_t edge_mask(std::int32_t mode);

    CQB_DrawContext objects_layer_;
    std::int32_t state_ = kIdle;
    int cursor_x_ = 0;
    int cursor_y_ = 0;
    ::win::HCURSOR size_we_ = nullptr;
    ::win::HCURSOR size_ns_ = nullptr;
    CQB_VemoTileEditor* editor_;
};

// The Path Details dialog's preview: one path with its nodes, and the sub-path chosen in the
// dialog's list drawn over it in red.
class CQB_VemoControlObjectPathPreview : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_OBJECT_PATH_PREVIEW";
    static constexpr unsigned kFocusOn = 0;
    static constexpr ::win::COLORREF kHighlight = ::win::RGB(255, 0, 0);

    CQB_VemoControlObjectPathPreview();
    ~CQB_VemoControlObjectPathPreview() override;

    bool OnAttached() override;
    virtual void PresentToWindow();
    virtual bool OnButtonDown(int x, int y, ::win::WPARAM keys) { return false; }
    // The caller's objects (not owned; null shows nothing), drawn and presented. Answers true.
    virtual bool SetObjects(const tarnix::ui::PreviewObjects* objects);
    virtual void DrawGrid();
    virtual void Render(std::int32_t options);
    // Draws again at the client size (the buffers grow with it) and keeps the drawing.
    void Relayout();
    void RelayoutAndPresent();
    // The kept drawing with `item` over it in red; null is ignored.
    void HighlightItem(const CQB_VemoSubPath* item);
    // The kept drawing with `command` over it in red, its ends marked; null marks nothing.
    void MarkCommand(const CQB_VemoPathCommand* command);
    const CQB_VemoPathCommand* MarkedCommand() const { return marked_; }
    // Forgets the objects: the dialog calls it before it frees them.
    void DetachObjects();

    std::uint32_t LastDrawFlags() const { return last_flags_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    // Puts the kept drawing back into the buffer.
    void restore_kept();

    tarnix::ui::BackBuffer buffer_;
    tarnix::ui::BackBuffer cached_;
    int width_ = 0;
    int height_ = 0;
    CQB_VemoPreviewList list_;
    const tarnix::ui::PreviewObjects* objects_ = nullptr;
    std::uint32_t last_flags_ = 0;
    const CQB_VemoPathCommand* marked_ = nullptr;
};
