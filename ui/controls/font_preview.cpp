// The font preview grid: lazily made samples, picked fonts framed in blue, quick outline-only
// renders after a click.
#include "ui/controls/font_preview.h"

#include <cairo.h>

#include <algorithm>

#include "core/text/color.h"
#include "document/objects/object.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/text_object.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"

using namespace ::win;

namespace {

// Ten points at 96 pixels an inch.
constexpr int kLabelFontSize = 13;
constexpr int kSampleInset = 4;

}  // namespace

CQB_VemoFontPreviewLayout lay_out_font_preview(int sample_width, int sample_height, double zoom,
                                               int client_width, int shown) {
    CQB_VemoFontPreviewLayout l;
    l.cell_width = static_cast<int>(sample_width * zoom);
    l.cell_height = static_cast<int>(sample_height * zoom);
    if (l.cell_width < kFontPreviewNarrowCell) {
        l.column_gap += kFontPreviewNarrowCell - l.cell_width;
        l.left_margin += kFontPreviewNarrowCell - l.cell_width;
    }
    const int pitch = l.cell_width + l.column_gap;
    l.columns = std::max(1, pitch > 0 ? (client_width - l.left_margin) / pitch : 1);
    l.rows = (std::max(shown, 0) + l.columns - 1) / l.columns;
    l.content_height = l.rows * (l.cell_height + l.row_gap) + l.top_margin;
    return l;
}

CQB_VemoControlFontPreview::CQB_VemoControlFontPreview(CQB_VemoFontCache* fonts,
                                                       CQB_Dialog* dialog)
    : fonts_(fonts), dialog_(dialog) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlFontPreview>(
        tarnix::framework::solid_control_brush(), &registered);
    label_font_.SetSize(kLabelFontSize);
}

CQB_VemoControlFontPreview::~CQB_VemoControlFontPreview() {
    samples_.clear();
    picked_.clear();
    buffer_.Release();
    CQB_Control::DetachWindow();
}

int CQB_VemoControlFontPreview::FontCount() const {
    return fonts_ ? static_cast<int>(fonts_->availableFonts.size()) : 0;
}

int CQB_VemoControlFontPreview::SampleCount() const {
    return static_cast<int>(std::count_if(samples_.begin(), samples_.end(),
                                          [](const auto& s) { return s != nullptr; }));
}

const CQB_VemoObject* CQB_VemoControlFontPreview::Sample(int index) const {
    return index >= 0 && index < static_cast<int>(samples_.size())
               ? samples_[static_cast<std::size_t>(index)].get()
               : nullptr;
}

void CQB_VemoControlFontPreview::size_samples() {
    // The installed list may have changed since the samples were made.
    samples_.resize(static_cast<std::size_t>(FontCount()));
}

bool CQB_VemoControlFontPreview::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    tarnix::framework::client_size(hwnd_, &buffer_width_, &buffer_height_);
    layout_.columns = std::max(1, buffer_width_ / 40);
    buffer_.Fit(buffer_width_, buffer_height_);
    size_samples();
    Render(false);
    if (View()) {
        View()->UpdateScrollBars(0, 0);
    }
    return true;
}

void CQB_VemoControlFontPreview::GetContentSize(int* width, int* height) const {
    *width = buffer_width_;
    *height = layout_.content_height;
}

void CQB_VemoControlFontPreview::SetScrollPosition(int x, int y) {
    if (View()) {
        View()->UpdateScrollBars(x, y);
    }
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlFontPreview::UpdateView(bool present) {
    Render(false);
    if (present && hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlFontPreview::SetSource(CQB_VemoObject* source) {
    samples_.clear();
    picked_.clear();
    source_ = source;
    selection_only_ = false;
    if (source) {
        double w = 0;
        double h = 0;
        source->GetSize(&w, &h);
        sample_rect_[2] = static_cast<int>(w * kInternalUnitsPerInch);
        sample_rect_[3] = static_cast<int>(h * kInternalUnitsPerInch);
    } else {
        sample_rect_[2] = 100;
        sample_rect_[3] = 100;
    }
    size_samples();
    make_batch(0);
    Render(false);
}

void CQB_VemoControlFontPreview::MakeSample(int index) {
    if (!source_ || index < 0 || index >= FontCount()) {
        return;
    }
    size_samples();
    std::unique_ptr<CQB_VemoObject> sample = source_->Duplicate(kCopyGeometry, 0xFFFF);
    if (!sample) {
        return;
    }
    const CQB_VemoFont* font = fonts_->availableFonts[static_cast<std::size_t>(index)].get();
    if (auto* text = dynamic_cast<CQB_VemoObjectGroupText*>(sample.get()); text && font) {
        text->SetFont(*font, fonts_, true);
    }
    const CQB_Color black = CQB_Color::FromColorRef(kBlack);
    sample->SetFillColor(black);
    sample->SetStrokeColor(black);
    samples_[static_cast<std::size_t>(index)] = std::move(sample);
}

void CQB_VemoControlFontPreview::make_batch(int first) {
    const int end = std::min(FontCount(), first + kSampleBatch);
    for (int i = std::max(first, 0); i < end; ++i) {
        if (!samples_[static_cast<std::size_t>(i)]) {
            MakeSample(i);
        }
    }
}

void CQB_VemoControlFontPreview::Redraw() {
    Render(false);
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlFontPreview::OnSize() {
    tarnix::framework::client_size(hwnd_, &buffer_width_, &buffer_height_);
    layout_.columns = std::max(1, buffer_width_ / 40);
    buffer_.Fit(buffer_width_, buffer_height_);
    Render(false);
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlFontPreview::lay_out() {
    int w = 0;
    int h = 0;
    if (hwnd_) {
        tarnix::framework::client_size(hwnd_, &w, &h);
    }
    if (w > 0 && h > 0 && (w != buffer_width_ || h != buffer_height_)) {
        buffer_width_ = w;
        buffer_height_ = h;
        buffer_.Fit(w, h);
    }
    const int shown = selection_only_ ? static_cast<int>(picked_.size()) : FontCount();
    layout_ = lay_out_font_preview(sample_width(), sample_height(), zoom_, buffer_width_, shown);
}

int CQB_VemoControlFontPreview::HitTest(int x, int y) const {
    const CQB_VemoFontPreviewLayout& l = layout_;
    const int pitch = l.column_gap + l.cell_width;
    const int row_pitch = l.cell_height + l.row_gap;
    int scroll = GetScrollRow();
    const int dx = x - l.left_margin;
    const int dy = y + std::max(0, scroll) - l.top_margin;
    // The margins pick nothing, nor does the gap after a cell or the strip past the last column.
    if (pitch <= 0 || row_pitch <= 0 || dx < 0 || dy < 0) {
        return -1;
    }
    if (pitch * (dx / pitch + 1) - l.column_gap < dx || dx / pitch >= l.columns) {
        return -1;
    }
    const long long position = dx / pitch + static_cast<long long>(dy / row_pitch) * l.columns;
    if (selection_only_) {
        return position < static_cast<long long>(picked_.size())
                   ? picked_[static_cast<std::size_t>(position)]
                   : -1;
    }
    return position < static_cast<long long>(samples_.size()) ? static_cast<int>(position) : -1;
}

bool CQB_VemoControlFontPreview::OnButtonDown(int x, int y) {
    const int index = HitTest(x, y);
    if (index >= 0) {
        auto at = std::find(picked_.begin(), picked_.end(), index);
        if (at != picked_.end()) {
            picked_.erase(at);
        } else {
            picked_.push_back(index);
            std::sort(picked_.begin(), picked_.end());
        }
    }
    Render(!selection_only_);
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    if (change_font_) {
        change_font_->Enable(CanChangeFont());
    }
    return false;
}

void CQB_VemoControlFontPreview::Render(bool quick) {
    lay_out();
    CQB_DrawContext& dc = buffer_.Context();
    if (!dc.cr) {
        return;
    }
    if (!quick) {
        dc.Clear(kGround);
    }
    dc.SelectFont(label_font_);
    cairo_set_line_width(dc.cr, 1);
    const CQB_VemoFontPreviewLayout& l = layout_;
    const int row_pitch = l.cell_height + l.row_gap;
    if (row_pitch <= 0) {
        return;
    }
    const int scroll = std::max(0, GetScrollRow());
    const int shown = selection_only_ ? static_cast<int>(picked_.size()) : FontCount();
    const int m = l.cell_width;
    const int o = l.cell_height;
    for (int row = scroll / row_pitch, y = l.top_margin - scroll % row_pitch;
         y < buffer_height_ && row * l.columns < shown; ++row, y += row_pitch) {
        for (int column = 0, x = l.left_margin;
             column < l.columns && row * l.columns + column < shown;
             ++column, x += m + l.column_gap) {
            const int k = row * l.columns + column;
            const int font = selection_only_ ? picked_[static_cast<std::size_t>(k)] : k;
            if (font < 0 || font >= FontCount()) {
                continue;
            }
            const RECT cell{x, y, x + m, y + o};
            if (!quick) {
                dc.FillRect(cell, kWhite);
            }
            const bool picked = selection_only_ ||
                                std::binary_search(picked_.begin(), picked_.end(), font);
            dc.StrokeRect(cell, picked ? kPickedFrame : kCellFrame);
            size_samples();
            if (!samples_[static_cast<std::size_t>(font)] && source_) {
                make_batch(font);
            }
            CQB_VemoObject* sample = samples_[static_cast<std::size_t>(font)].get();
            if (quick) {
                continue;
            }
            if (sample) {
                const int inset[4] = {x + kSampleInset, y + kSampleInset, x + m - kSampleInset,
                                      y + o - kSampleInset};
                if (inset[2] > inset[0] && inset[3] > inset[1]) {
                    sample->DrawStretchedToRect(dc, inset, kDrawFlags, nullptr, nullptr);
                }
            }
            const CQB_VemoFont* face = fonts_->availableFonts[static_cast<std::size_t>(font)].get();
            if (face) {
                cairo_set_source_rgb(dc.cr, 0, 0, 0);
                dc.DrawText(face->faceName.c_str(), RECT{x, y + o, x + m, y + o + kLabelHeight}, 1);
            }
        }
    }
}

void CQB_VemoControlFontPreview::PresentToWindow() {
    if (hwnd_) {
        buffer_.Present(hwnd_);
    }
}

std::optional<LRESULT> CQB_VemoControlFontPreview::OnWindowMessage(UINT message, WPARAM,
                                                                   LPARAM lparam) {
    return tarnix::ui::click_control_message(
        hwnd_, message, lparam, [this] { PresentToWindow(); }, [this] { OnSize(); },
        [this](int x, int y) { OnButtonDown(x, y); });
}
