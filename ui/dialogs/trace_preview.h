// The trace dialog's zoomable preview (the source picture, what will be traced over it, the
// traced result and the crop frame; picking a colour, painting corrections, dragging the crop)
// and its palette of reduced colours that the user switches on and off.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/controls/view_controls.h"
#include "ui/controls/buffered_control.h"
#include "ui/dialogs/trace_preview_model.h"

class CQB_Image;
class CQB_VemoObject;

// What the preview tells its dialog while the user picks a colour (packed 0x00BBGGRR).
class CQB_VemoTracePreviewListener {
public:
    virtual ~CQB_VemoTracePreviewListener() = default;
    virtual void PreviewColourUnder(std::uint32_t colour) = 0;
    // `colour` is empty when the click was beside the picture.
    virtual void PreviewColourPicked(std::optional<std::uint32_t> colour) = 0;
};

namespace tarnix::ui {

// What the preview and the palette share: a scroll view's content drawn into a back buffer that
// follows the window's client size, drawn and shown again on every scroll.
class TraceBufferedView : public BufferedControl<CQB_ControlScrollViewContent> {
public:
    bool OnAttached() override;
    void UpdateView(bool present) override;
    void OnScroll() override;
    virtual void Render() = 0;
    // Copies the buffer over the window, once there is one.
    void Present();

protected:
    // Fits the buffer (and what is laid out with it) to the window's client size.
    virtual void follow_window() = 0;
    // The window's client size, each side at least 1; none before there is a window.
    std::optional<std::pair<int, int>> client_extent() const;
    // The answer to WM_PAINT: drawn afresh, then shown.
    void paint();
};

}  // namespace tarnix::ui

class CQB_VemoControlAutotrace4Preview : public tarnix::ui::TraceBufferedView {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOAUTOTRACEPREVIEW4";
    static constexpr unsigned kFocusOn = 0;
    enum RefreshFlag : int { kNewBuffer = 2, kFit = 4 };

    explicit CQB_VemoControlAutotrace4Preview(CQB_VemoTracePreviewListener* listener);
    ~CQB_VemoControlAutotrace4Preview() override;

    void GetContentSize(int* width, int* height) const override;
    void SetScrollPosition(int x, int y) override;

    // A copy of the source picture; the preview shows it until an overlay is set.
    void SetSourceImage(const CQB_Image& image);
    // The overlay of the prepared picture: traced pixels in green (pure green while cropped).
    // Painting writes into `prepared` (kept, not owned) when it is 8-bit.
    void SetOverlay(CQB_Image* prepared, bool cropped);
    void ClearOverlay();
    // The traced result shown over the picture (owned); null shows none.
    void SetResult(std::unique_ptr<CQB_VemoObject> result);
    const CQB_VemoObject* Result() const { return result_.get(); }
    void SetShowNodes(bool on) { show_nodes_ = on; }
    // 0 shows only the overlay, 1 only the source.
    void SetVisibility(double visibility) { visibility_ = visibility; }
    void Refresh(int flags);
    void Zoom(int kind, double step);
    void Render() override;

    tarnix::ui::TracePreviewEditor& Editor() { return editor_; }
    const tarnix::ui::TracePreviewEditor& Editor() const { return editor_; }
    bool HasOverlay() const { return !overlay_.empty(); }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    tarnix::ui::TraceMaskTarget mask_target();
    void follow_window() override;
    void follow_scroll();
    void handle(int result);
    std::uint32_t source_pixel(int x, int y) const;
    void draw_crop(cairo_t* cr);

    CQB_VemoTracePreviewListener* listener_;
    tarnix::ui::TracePreviewEditor editor_;
    // Premultiplied ARGB copies for cairo.
    std::vector<std::uint32_t> source_;
    std::vector<std::uint32_t> source_plain_;
    int source_width_ = 0;
    int source_height_ = 0;
    std::vector<std::uint32_t> overlay_;
    CQB_Image* prepared_ = nullptr;
    std::unique_ptr<CQB_VemoObject> result_;
    double visibility_ = 0.5;
    bool show_nodes_ = false;
};

// What the palette reads of its dialog: the prepared picture's colours and their trace flags.
class CQB_VemoControlAutotrace4Palette : public tarnix::ui::TraceBufferedView {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOAUTOTRACEPALETTE";
    static constexpr unsigned kFocusOn = 0;

    CQB_VemoControlAutotrace4Palette();
    ~CQB_VemoControlAutotrace4Palette() override;

    void GetContentSize(int* width, int* height) const override;
    void SetScrollPosition(int x, int y) override;

    // The colours (red, green, blue; not owned) and the flags they toggle; null shows nothing.
    void SetColours(const std::vector<std::array<std::uint8_t, 3>>* colours,
                    std::array<std::uint8_t, 256>* flags);
    void Render() override;
    // Toggles the cell under a window point; false beside the palette.
    bool OnClick(int x, int y);

    const tarnix::ui::TracePaletteLayout& Layout() const { return layout_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    void follow_window() override;

    tarnix::ui::TracePaletteLayout layout_;
    int height_ = 1;
    const std::vector<std::array<std::uint8_t, 3>>* colours_ = nullptr;
    std::array<std::uint8_t, 256>* flags_ = nullptr;
};
