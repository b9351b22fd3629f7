// The symmetrical-mirror dialog's two zoomable, scrolled previews: the result, and the input
// with a dark mask over the half the mirror replaces and a mirror axis the user drags.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/controls/view_controls.h"
#include "ui/controls/custom_control.h"
#include "ui/controls/object_preview.h"

class CQB_VemoObjectShape;

class CQB_VemoControlObjectPreviewScrollable : public CQB_ControlScrollViewContent {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_OBJECT_PREVIEW_SCROLLABLE";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown | tarnix::ui::kFocusOnLeftUp;
    enum Flag : std::int32_t { kRenderKeep = 2, kGrid = 4, kPageMode = 8 };
    static constexpr std::uint32_t kObjectFlags = 7;

    CQB_VemoControlObjectPreviewScrollable();
    ~CQB_VemoControlObjectPreviewScrollable() override;

    bool OnAttached() override;
    void GetContentSize(int* width, int* height) const override;
    void SetScrollPosition(int x, int y) override;
    void UpdateView(bool present) override;
    virtual void Relayout();
    bool Enable(bool enable) override;
    virtual bool OnButtonDown(int x, int y) { return false; }
    virtual bool OnButtonUp(int x, int y) { return false; }
    virtual bool OnMouseMove(int x, int y) { return false; }
    // The caller's objects (not owned; null shows nothing) with the grid and page flags.
    virtual bool SetObjects(const tarnix::ui::PreviewObjects* objects, std::int32_t flags);
    virtual void Render(std::int32_t flags);
    virtual void SetPageSize(double width, double height);
    virtual void PresentToWindow();
    virtual void DrawOverlay() {}
    // Display units: the union of the objects' bounding boxes.
    virtual void GetObjectsBounds(double out[4]) const;
    virtual void Zoom(std::int32_t kind, double step);
    // The largest scale at which the objects' bounds and margins fit the view.
    void ZoomToFit();
    // Forgets the objects: the dialog calls it before it frees them.
    virtual void DetachObjects() { objects_ = nullptr; }

    double Scale() const { return scale_; }
    const double* Bounds() const { return bounds_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

protected:
    bool page_mode() const { return (flags_ & kPageMode) != 0; }
    void SetExtent(double width, double height);
    // The extent of the flags and objects: the page, the objects' bounds, else 1 x 1.
    void current_extent(double* width, double* height) const;
    // Keeps the objects (not owned) and flags, and takes their bounds and extent.
    void take_objects(const tarnix::ui::PreviewObjects* objects, std::int32_t flags);
    // The scale and scroll position that fit the objects' bounds and margins into the buffer.
    void fit_bounds(int* scroll_x, int* scroll_y);
    // A client point in display units, as the axis drag reads it.
    void display_point(int x, int y, double* dx, double* dy) const;

    tarnix::ui::BackBuffer buffer_;
    int width_ = 0;
    int height_ = 0;
    const tarnix::ui::PreviewObjects* objects_ = nullptr;
    double page_margin_x_ = 0;
    double page_margin_y_ = 0;
    double page_offset_y_ = 0;
    double page_offset_x_ = 0;
    double page_w_ = 0;
    double page_h_ = 0;
    int pixel_margin_x_ = 0;
    int pixel_margin_y_ = 0;
    double margin_x_ = 0.25;
    double margin_y_ = 0.25;
    double extent_w_ = 1;
    double extent_h_ = 1;
    double scale_ = 1.0;
    ::win::RECT extent_{};
    ::win::RECT content_{};
    double bounds_[4] = {};
    std::int32_t flags_ = 0;
    bool enabled_ = true;
};

// What the mirror preview tells its dialog: the axis moved by a drag ("Center X:" or "Y:").
class CQB_VemoMirrorAxisListener {
public:
    virtual ~CQB_VemoMirrorAxisListener() = default;
    virtual void MirrorAxisDragged(bool vertical_axis, double value) = 0;
};

class CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable
    : public CQB_VemoControlObjectPreviewScrollable {
public:
    static constexpr const wchar_t* kClassName =
        L"WNDCLASS_VEMO_SYMMETRICALOBJECT_PREVIEW_SCROLLABLE";
    // Mask on the right, left, bottom or top of the axis.
    enum Mode : std::int32_t { kMaskRight = 0, kMaskLeft = 1, kMaskBelow = 2, kMaskAbove = 3 };
    enum DragState : std::int32_t { kIdle = 0, kPressed = 1, kDragging = 2 };
    // How far a press must move (pixels, exclusive) before it drags.
    static constexpr int kDragSlop = 2;
    // Display units the axis stays inside the far edge: a millimetre when the unit is the inch.
    static constexpr double kEdgeGap = 1 / 25.4;
    // How far past the bounds the mirror line runs, display units.
    static constexpr double kAxisOverhang = 10;

    explicit CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable(
        CQB_VemoMirrorAxisListener* dialog);
    ~CQB_VemoControlSymmetricalMirrorObjectPreviewScrollable() override;

    bool SetObjects(const tarnix::ui::PreviewObjects* objects, std::int32_t flags) override;
    void DrawOverlay() override;
    bool OnButtonDown(int x, int y) override;
    bool OnButtonUp(int x, int y) override;
    bool OnMouseMove(int x, int y) override;
    void SetMirrorAxisX(double x);
    void SetMirrorAxisY(double y);
    void PlaceMask(std::int32_t mode);
    // The mirror line, display units.
    void GetMirrorAxis(double start[2], double end[2]) const;

    double AxisX() const { return axis_x_; }
    double AxisY() const { return axis_y_; }
    std::int32_t State() const { return state_; }
    // The mask of the current mode, or null before objects are set.
    const CQB_VemoObjectShape* Mask() const;

private:
    bool vertical_axis() const { return mode_ == kMaskRight || mode_ == kMaskLeft; }
    // Moves the mask of the mode to the axis.
    void place_current_mask();
    void redraw();
    // Moves one axis; the mask follows where it stands on that axis.
    void move_axis(double& axis, double value, bool mask_on_axis);

    std::int32_t state_ = kIdle;
    int press_x_ = 0;
    int press_y_ = 0;
    double grab_x_ = 0;
    double grab_y_ = 0;
    double axis_x_ = 0;
    double axis_y_ = 0;
    std::int32_t mode_ = kMaskRight;
    std::unique_ptr<CQB_VemoObjectShape> vertical_mask_;
    std::unique_ptr<CQB_VemoObjectShape> horizontal_mask_;
    CQB_VemoMirrorAxisListener* dialog_;
};
