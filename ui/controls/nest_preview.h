// The nesting dialog's preview: the media as a white sheet on a dark field with rulers along the
// top and left, and the nested shapes on it; zoomed by the dialog, scrolled by its view.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/draw/font.h"
#include "framework/controls/view_controls.h"
#include "ui/controls/custom_control.h"

class CQB_VemoObject;

// What the nest preview reads of the current document through its dialog.
class CQB_VemoNestSheetSource {
public:
    // The orientation that exchanges the media's width and height.
    static constexpr std::int32_t kLandscape = 1;
    virtual ~CQB_VemoNestSheetSource() = default;
    // Thousandths of a display unit; false without a document.
    virtual bool GetNestMedia(std::int32_t* width, std::int32_t* height,
                              std::int32_t* orientation) const = 0;
};

class CQB_VemoControlFxNestPreview : public CQB_ControlScrollViewContent {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_FX_NEST_PREVIEW";
    static constexpr unsigned kFocusOn = 0;
    static constexpr int kMargin = 20;
    static constexpr int kRulerSize = 16;
    enum ZoomKind : std::int32_t { kZoomIn = 3, kZoomOut = 4 };
    // Render flag: keep the scale when the client size changed.
    static constexpr std::int32_t kKeepScale = 2;

    explicit CQB_VemoControlFxNestPreview(CQB_VemoNestSheetSource* dialog);
    ~CQB_VemoControlFxNestPreview() override;

    bool OnAttached() override;
    void GetContentSize(int* width, int* height) const override;
    void SetScrollPosition(int x, int y) override;
    void UpdateView(bool present) override;
    virtual void Relayout();
    // The sheet in display units (the media's, oriented).
    virtual void SetSheet(double width, double height);
    virtual void DrawRulers(CQB_DrawContext& ctx, const ::win::RECT& rect);
    virtual void Zoom(std::int32_t kind, double step);
    virtual void Render(std::int32_t flags);

    // The nested objects (not owned): the dialog replaces them after each run and before it
    // frees them.
    void SetObjects(std::vector<CQB_VemoObject*> objects) { objects_ = std::move(objects); }
    const std::vector<CQB_VemoObject*>& Objects() const { return objects_; }
    double Scale() const { return scale_; }
    void SetScale(double scale) { scale_ = scale; }
    double SheetWidth() const { return sheet_w_; }
    double SheetHeight() const { return sheet_h_; }
    // Where the sheet's corner lies in the drawing, internal units (the rulers' band before it).
    double SheetLeft() const { return sheet_.left; }
    double SheetTop() const { return sheet_.top; }
    // The values the last drawing put on the top and the left ruler.
    const std::vector<int>& TopRulerValues() const { return top_values_; }
    const std::vector<int>& LeftRulerValues() const { return left_values_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    // The media's sheet from the dialog's document; false without one.
    bool sheet_from_media();
    void present();

    tarnix::ui::BackBuffer buffer_;
    int buffer_w_ = 0;
    int buffer_h_ = 0;
    double top_offset_ = 1.0;
    double left_offset_ = 1.0;
    int origin_x_ = kMargin;
    int origin_y_ = kMargin;
    double sheet_w_ = 0;
    double sheet_h_ = 0;
    double scale_ = 1.0;
    ::win::RECT sheet_{};
    ::win::RECT content_{};
    std::vector<CQB_VemoObject*> objects_;
    std::vector<int> top_values_;
    std::vector<int> left_values_;
    CQB_Font font_;
    CQB_VemoNestSheetSource* dialog_;
};
