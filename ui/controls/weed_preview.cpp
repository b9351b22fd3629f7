// The weed preview.
#include "ui/controls/weed_preview.h"

#include <cairo.h>

#include "document/objects/weed_box.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"

using namespace ::win;

namespace {

// The weed line mode of each dialog mode within its direction.
constexpr std::int32_t kLineKinds[4] = {0, 1, 3, 2};

}  // namespace

CQB_VemoControlWeedPreview::CQB_VemoControlWeedPreview(CQB_VemoWeedLineSource* dialog)
    : dialog_(dialog) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlWeedPreview>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlWeedPreview::~CQB_VemoControlWeedPreview() {
    DetachObjects();
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlWeedPreview::OnAttached() {
    bind_user_data();
    size_we_ = LoadCursorW(HINSTANCE(), IDC_SIZEWE);
    size_ns_ = LoadCursorW(HINSTANCE(), IDC_SIZENS);
    tarnix::framework::client_size(hwnd_, &width_, &height_);
    buffer_.Fit(width_, height_);
    buffer_.Context().Clear(kWhite);
    return true;
}

void CQB_VemoControlWeedPreview::follow_client_size() {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    if (w > width_ || h > height_ || !buffer_.Cairo()) {
        buffer_.Fit(w, h);
    }
    width_ = w;
    height_ = h;
}

void CQB_VemoControlWeedPreview::Repaint() {
    follow_client_size();
    if (!buffer_.Cairo()) {
        return;
    }
    buffer_.Context().Clear(kWhite);
    cairo_set_line_width(buffer_.Cairo(), 1);
    Render();
    PresentToWindow();
}

double CQB_VemoControlWeedPreview::pick_tolerance() const {
    // A line exactly kPickDistance pixels away must not pick through rounding of the fit.
    constexpr double kRounding = 1e-6;
    return (kPickDistance - kRounding) / (list_.scale != 0 ? list_.scale : 1);
}

bool CQB_VemoControlWeedPreview::vertical_mode() const {
    return dialog_ && dialog_->WeedLineMode() > 3;
}

bool CQB_VemoControlWeedPreview::RubberLine(int out[4]) const {
    if (state_ != kPlacingLine) {
        return false;
    }
    if (vertical_mode()) {
        out[0] = cursor_x_;
        out[1] = 0;
        out[2] = cursor_x_;
        out[3] = height_;
    } else {
        out[0] = 0;
        out[1] = cursor_y_;
        out[2] = width_;
        out[3] = cursor_y_;
    }
    return true;
}

void CQB_VemoControlWeedPreview::PresentToWindow() {
    if (!hwnd_) {
        return;
    }
    HDC dc = GetDC(hwnd_);
    if (!dc) {
        return;
    }
    buffer_.Context().BlitToDC(0, 0, dc, 0, 0, width_, height_);
    int line[4];
    if (RubberLine(line)) {
        MoveToEx(dc, line[0], line[1], nullptr);
        LineTo(dc, line[2], line[3]);
    }
    ReleaseDC(hwnd_, dc);
}

bool CQB_VemoControlWeedPreview::SetObjects(const tarnix::ui::PreviewObjects* objects,
                                            CQB_VemoObjectWeedBox* box, std::int32_t) {
    box_ = box;
    follow_client_size();
    list_.objects.clear();
    if (objects) {
        list_.Collect(*objects, false);
        if (box) {
            list_.objects.push_back(box);
        }
    }
    objects_ = objects;
    if (buffer_.Cairo()) {
        buffer_.Context().Clear(kWhite);
        cairo_set_line_width(buffer_.Cairo(), 1);
    }
    Render();
    PresentToWindow();
    return true;
}

void CQB_VemoControlWeedPreview::DetachObjects() {
    box_ = nullptr;
    objects_ = nullptr;
    list_.objects.clear();
}

void CQB_VemoControlWeedPreview::Render() {
    if (!buffer_.Cairo()) {
        return;
    }
    int rect[4];
    tarnix::ui::preview_target_rect(width_, height_, rect);
    list_.Draw(buffer_.Context(), rect, kDrawFlags);
}

bool CQB_VemoControlWeedPreview::OnButtonDown(int x, int y) {
    cursor_x_ = x;
    cursor_y_ = y;
    if (box_) {
        double px = 0;
        double py = 0;
        tarnix::ui::preview_page_point(list_, x, y, &px, &py);
        if (CQB_VemoWeedLine* line = box_->FindLineNear(px, py, pick_tolerance())) {
            box_->RemoveLine(line->horizontal() ? box_->horizontal_lines : box_->vertical_lines,
                             line);
        }
    }
    Repaint();
    state_ = kPlacingLine;
    SetCapture();
    return true;
}

bool CQB_VemoControlWeedPreview::OnMouseMove(int x, int y) {
    if (state_ == kPlacingLine) {
        cursor_x_ = x;
        cursor_y_ = y;
        PresentToWindow();
        return false;
    }
    if (box_) {
        double px = 0;
        double py = 0;
        tarnix::ui::preview_page_point(list_, x, y, &px, &py);
        if (const CQB_VemoWeedLine* line = box_->FindLineNear(px, py, pick_tolerance())) {
            state_ = line->horizontal() ? kOverHorizontal : kOverVertical;
            SetCursor(state_ == kOverHorizontal ? size_ns_ : size_we_);
            return true;
        }
    }
    if (state_ != kIdle) {
        SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
    }
    return false;
}

bool CQB_VemoControlWeedPreview::OnButtonUp(int x, int y) {
    if (state_ != kPlacingLine) {
        state_ = kIdle;
        return false;
    }
    ReleaseCapture();
    if (box_) {
        double px = 0;
        double py = 0;
        tarnix::ui::preview_page_point(list_, x, y, &px, &py);
        const std::int32_t mode = dialog_ ? dialog_->WeedLineMode() : 0;
        const std::int32_t kind = kLineKinds[(mode & 7) % 4];
        if (mode > 3) {
            box_->AddVerticalLine(px, py, kind);
        } else {
            box_->AddHorizontalLine(px, py, kind);
        }
    }
    state_ = kIdle;
    Repaint();
    return false;
}

void CQB_VemoControlWeedPreview::ResetLines() {
    if (box_) {
        box_->ClearLines(box_->horizontal_lines);
        box_->ClearLines(box_->vertical_lines);
    }
    Repaint();
    PresentToWindow();
}

std::optional<LRESULT> CQB_VemoControlWeedPreview::OnWindowMessage(UINT message, WPARAM,
                                                                   LPARAM lparam) {
    return tarnix::ui::pointer_control_message(
        hwnd_, message, lparam, [this] { PresentToWindow(); },
        [this](int x, int y) { return OnButtonDown(x, y); },
        [this](int x, int y) { return OnButtonUp(x, y); },
        [this](int x, int y) { return OnMouseMove(x, y); });
}
