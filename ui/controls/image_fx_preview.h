// CQB_VemoControlImageFxPreview: the image-effect dialogs' preview of the filtered images,
// zoomed with three buttons and panned by dragging or with two scroll bars.
#pragma once

#include <optional>

#include "framework/controls/control.h"
#include "ui/controls/custom_control.h"

class CQB_ControlScrollBar;
class CQB_Dialog;
class CQB_VemoImageFx;

class CQB_VemoControlImageFxPreview : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_IMAGEFXPREVIEW";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown | tarnix::ui::kFocusOnLeftUp;
    enum ZoomKind { kZoomFit = 2, kZoomIn = 3, kZoomOut = 4 };
    enum DragMode { kIdle = 0, kPressed = 1, kPanning = 2 };
    static constexpr double kZoomStep = 0.1;
    static constexpr double kMinScale = 0.1;
    // The fit leaves this much of the scale as a rim.
    static constexpr double kFitRim = 0.02;
    // A press must move further than this before it pans.
    static constexpr int kPanThreshold = 5;

    // dialog: the owning image-effect dialog, not owned.
    explicit CQB_VemoControlImageFxPreview(CQB_Dialog* dialog);
    ~CQB_VemoControlImageFxPreview() override;

    bool OnAttached() override;
    virtual bool HasContext() const;
    virtual void Layout();
    virtual void ZoomToFit();
    virtual void SetOffset(int horizontal, int vertical);
    virtual void Zoom(int kind, double step);
    virtual void RenderImage();
    virtual void PresentToWindow();

    // The effect whose result is shown (the dialog's, not owned); null shows white.
    void SetEffect(CQB_VemoImageFx* effect) { effect_ = effect; }
    void SetScrollBars(CQB_ControlScrollBar* horizontal, CQB_ControlScrollBar* vertical) {
        horizontal_bar_ = horizontal;
        vertical_bar_ = vertical;
    }
    double Scale() const { return scale_; }
    int HorizontalOffset() const { return offset_h_; }
    int VerticalOffset() const { return offset_v_; }
    int Mode() const { return drag_mode_; }
    // Client position of the image's top left corner at the last render.
    double OriginX() const { return origin_x_; }
    double OriginY() const { return origin_y_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    void fit_scale();
    void pan_to(int x, int y);

    tarnix::ui::BackBuffer buffer_;
    int offset_v_ = 0;
    int offset_h_ = 0;
    double scale_ = 1.0;
    int drag_mode_ = kIdle;
    ::win::POINT press_{};
    CQB_ControlScrollBar* vertical_bar_ = nullptr;
    CQB_ControlScrollBar* horizontal_bar_ = nullptr;
    ::win::RECT client_{};
    double image_[4] = {};  // left, top, right, bottom (pixels)
    int margin_h_ = 0;
    int margin_v_ = 0;
    double origin_x_ = 0;
    double origin_y_ = 0;
    CQB_Dialog* dialog_;
    CQB_VemoImageFx* effect_ = nullptr;
};
