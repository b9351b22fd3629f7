// CQB_VemoControlFontPreview: the selected text set in every installed font, as a grid of
// samples with each font's name under it, inside a scroll view; clicks pick fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/draw/font.h"
#include "framework/controls/view_controls.h"
#include "ui/controls/custom_control.h"

class CQB_Dialog;
class CQB_VemoFontCache;
class CQB_VemoObject;

// The cell grid of one layout: margins, gaps, cell size and the rows the shown fonts take.
struct CQB_VemoFontPreviewLayout {
    int columns = 1;
    int left_margin = 10;
    int top_margin = 10;
    int column_gap = 16;
    int row_gap = 30;
    int cell_width = 0;   // m
    int cell_height = 0;  // o
    int rows = 0;
    int content_height = 1;
};

// Cells narrower than this widen the left margin and the column gap by the difference.
inline constexpr int kFontPreviewNarrowCell = 150;

// The grid for a sample of `sample_width` x `sample_height` pixels at `zoom`, in a client
// `client_width` wide, showing `shown` fonts.
CQB_VemoFontPreviewLayout lay_out_font_preview(int sample_width, int sample_height, double zoom,
                                               int client_width, int shown);

class CQB_VemoControlFontPreview : public CQB_ControlScrollViewContent {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_FONTPREVIEW";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown;
    // Samples are made this many at a time, as rendering reaches them.
    static constexpr int kSampleBatch = 40;
    static constexpr int kLabelHeight = 14;
    static constexpr ::win::COLORREF kGround = ::win::RGB(221, 221, 221);
    static constexpr ::win::COLORREF kPickedFrame = ::win::RGB(0, 0, 255);
    static constexpr ::win::COLORREF kCellFrame = ::win::RGB(187, 187, 187);
    // Stroke, fill and children.
    static constexpr std::uint32_t kDrawFlags = 7;

    // fonts: the main window's font lists (their installed fonts are shown); dialog: the owning
    // font preview dialog. Neither is owned.
    CQB_VemoControlFontPreview(CQB_VemoFontCache* fonts, CQB_Dialog* dialog);
    ~CQB_VemoControlFontPreview() override;

    bool OnAttached() override;
    void GetContentSize(int* width, int* height) const override;
    void SetScrollPosition(int x, int y) override;
    void UpdateView(bool present) override;

    // The text object every sample clones (not owned), or null: drops the samples and picks.
    virtual void SetSource(CQB_VemoObject* source);
    virtual void MakeSample(int index);
    virtual void Redraw();
    virtual void OnSize();
    // Picks or unpicks the font under the point; answers false so the press goes on.
    virtual bool OnButtonDown(int x, int y);
    // The font index under a client point, or -1.
    virtual int HitTest(int x, int y) const;
    // quick: only the cell outlines, over what the last full render drew.
    virtual void Render(bool quick);
    virtual void PresentToWindow();

    // The zoom of the dialog's slider (position / 100).
    void SetZoom(double zoom) { zoom_ = zoom; }
    double Zoom() const { return zoom_; }
    void SetSelectionOnly(bool on) { selection_only_ = on; }
    void ClearPicked() { picked_.clear(); }
    // "Change font" of the dialog, enabled exactly when one font is picked (not owned).
    void SetChangeFontButton(CQB_Control* button) { change_font_ = button; }
    bool CanChangeFont() const { return picked_.size() == 1; }

    const std::vector<int>& Picked() const { return picked_; }
    int SampleCount() const;
    const CQB_VemoObject* Sample(int index) const;
    int FontCount() const;
    const CQB_VemoFontPreviewLayout& Layout() const { return layout_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    void lay_out();
    // Makes the samples of up to kSampleBatch fonts from `first` that have none.
    void make_batch(int first);
    void size_samples();
    int sample_width() const { return sample_rect_[2] - sample_rect_[0]; }
    int sample_height() const { return sample_rect_[3] - sample_rect_[1]; }

    bool selection_only_ = false;
    CQB_VemoFontPreviewLayout layout_;
    tarnix::ui::BackBuffer buffer_;
    std::vector<int> picked_;
    int buffer_height_ = 0;
    int buffer_width_ = 400;
    std::vector<std::unique_ptr<CQB_VemoObject>> samples_;
    CQB_VemoObject* source_ = nullptr;
    int sample_rect_[4] = {0, 0, 100, 100};
    double zoom_ = 1.0;
    CQB_VemoFontCache* fonts_;
    CQB_Dialog* dialog_;
    CQB_Control* change_font_ = nullptr;
    CQB_Font label_font_;
};
