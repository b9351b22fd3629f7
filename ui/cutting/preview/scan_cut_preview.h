// The scan-and-cut dialog's two picture controls: the scanned sheet, scaled inside the dialog's
// scroll bars with the four corners or marks dragged over it, and the magnifier that shows the
// dragged point at full resolution.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/controls/view_controls.h"
#include "ui/controls/buffered_control.h"
#include "ui/cutting/preview/scan_cut_host.h"
#include "ui/cutting/preview/scan_cut_view.h"

class CQB_Image;
class CQB_VemoCutHost;

class CQB_VemoControlScanCutZoomPreview
    : public tarnix::ui::BufferedControl<CQB_Control> {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOSCANCUTZOOM";
    static constexpr unsigned kFocusOn = 0;

    CQB_VemoControlScanCutZoomPreview(CQB_VemoCutHost* workspace, CQB_VemoScanCutHost* dialog);

    bool OnAttached() override;
    virtual void OnSize();
    virtual void ResizeBackBuffer(int width, int height);
    virtual void Repaint();

    int ClientWidth() const { return client_width_; }
    int ClientHeight() const { return client_height_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    CQB_VemoCutHost* workspace_;
    CQB_VemoScanCutHost* dialog_;
    int client_width_ = 1;
    int client_height_ = 1;
};

class CQB_VemoControlScanCutPreview
    : public tarnix::ui::BufferedControl<CQB_ControlScrollViewContent> {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOSCANCUT";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown | tarnix::ui::kFocusOnLeftUp;
    static constexpr int kZoomIn = 3;
    static constexpr int kZoomOut = 4;
    static constexpr int kFitWidth = 0;
    static constexpr int kFitWhole = 2;

    CQB_VemoControlScanCutPreview(CQB_VemoCutHost* workspace, CQB_VemoScanCutHost* dialog);
    ~CQB_VemoControlScanCutPreview() override;

    bool OnAttached() override;
    void GetContentSize(int* width, int* height) const override;
    void SetScrollPosition(int x, int y) override;
    void UpdateView(bool present) override;

    virtual void AfterScroll();
    virtual void OnSize();
    virtual bool OnMouseDown(int x, int y);
    virtual void ResizeBackBuffer(int width, int height);
    virtual void Repaint();

    // A copy of the picture; null forgets the picture, and the empty sheet shows until another.
    void SetImage(const CQB_Image* image);
    void SetZoom(int kind, double amount);
    double FitZoom(int kind) const { return view_.FitZoom(kind); }
    bool OnMouseMove(int x, int y, bool shift);
    void OnMouseUp();

    const tarnix::ui::ScanCutView& Layout() const { return view_; }
    const tarnix::ui::ScanCutDrag& Drag() const { return drag_; }
    double Scale() const { return view_.scale; }
    // How many times the scaled picture was made again (a drag reuses it).
    int ScaledGeneration() const { return scaled_generation_; }
    // Draws the magnifier around an image position into the zoom control's buffer.
    void DrawMagnifier(CQB_Point<double> centre);

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    // Draws the picture and the points into the back buffer; the scale stays when `keep_scale`.
    void render(bool keep_scale);
    void set_scroll_ranges();
    void draw_overlay(cairo_t* cr, double scale, double marker) const;
    void make_scaled();
    void show_drag();

    CQB_VemoCutHost* workspace_;
    CQB_VemoScanCutHost* dialog_;
    tarnix::ui::ScanCutView view_;
    tarnix::ui::ScanCutDrag drag_;
    // The picture as premultiplied ARGB for cairo, at full resolution.
    std::vector<std::uint32_t> pixels_;
    cairo_surface_t* image_ = nullptr;
    // The picture at the current scale, kept while the scale stays.
    cairo_surface_t* scaled_ = nullptr;
    double scaled_scale_ = 0;
    int scaled_generation_ = 0;
};
