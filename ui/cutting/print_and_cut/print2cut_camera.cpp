// The print-and-cut camera control: frames from the camera drawn into the back buffer on a timer.
#include "ui/cutting/print_and_cut/print2cut_camera.h"

#include <cairo.h>

#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

using namespace ::win;

namespace {


}  // namespace

void CQB_VemoControlHpglPrint2CutCamera::RegisterClass() {
    static bool registered = false;
    static const HBRUSH background = CreateSolidBrush(kBackground);
    tarnix::ui::register_custom_class<CQB_VemoControlHpglPrint2CutCamera>(background, &registered);
}

CQB_VemoControlHpglPrint2CutCamera::CQB_VemoControlHpglPrint2CutCamera(
    CQB_VemoCutHost* workspace, CQB_Dialog* wizard)
    : workspace_(workspace), wizard_(wizard) {
    RegisterClass();
}

CQB_VemoControlHpglPrint2CutCamera::~CQB_VemoControlHpglPrint2CutCamera() {
    if (hwnd_) {
        KillTimer(hwnd_, kFrameTimerId);
    }
    camera_.Stop();
    camera_.ReleaseVideoWindow();
    camera_.ReleaseGraph();
    buffer_.Release();
    CQB_Control::DetachWindow();
}

bool CQB_VemoControlHpglPrint2CutCamera::OnAttached() {
    bind_user_data();
    tarnix::ui::add_double_clicks(hwnd_);
    tarnix::framework::client_size(hwnd_, &width_, &height_);
    ResizeBackBuffer(width_, height_);
    render();
    return true;
}

bool CQB_VemoControlHpglPrint2CutCamera::SelectCamera(const std::wstring& name) {
    return camera_.SelectDeviceByName(name, device_folder);
}

bool CQB_VemoControlHpglPrint2CutCamera::StartCamera() {
    camera_.Stop();
    camera_.ReleaseVideoWindow();
    camera_.ReleaseGraph();
    if (!camera_.BuildGraph() || !camera_.RenderPreview()) {
        return false;
    }
    camera_.Run();
    if (hwnd_) {
        SetTimer(hwnd_, kFrameTimerId, kFrameMs, nullptr);
    }
    return true;
}

bool CQB_VemoControlHpglPrint2CutCamera::StopCamera() {
    if (hwnd_) {
        KillTimer(hwnd_, kFrameTimerId);
    }
    return camera_.Stop();
}

bool CQB_VemoControlHpglPrint2CutCamera::OnSize(int width, int height) {
    width_ = width;
    height_ = height;
    ResizeBackBuffer(width, height);
    render();
    Repaint();
    return true;
}

bool CQB_VemoControlHpglPrint2CutCamera::OnClick(int x, int y) {
    click_x_ = x;
    click_y_ = y;
    render();
    Repaint();
    return false;
}

void CQB_VemoControlHpglPrint2CutCamera::ResizeBackBuffer(int width, int height) {
    buffer_.Fit(width, height);
}

void CQB_VemoControlHpglPrint2CutCamera::Repaint() {
    if (hwnd_) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void CQB_VemoControlHpglPrint2CutCamera::render() {
    if (buffer_.LaidOutWidth() != width_ || buffer_.LaidOutHeight() != height_) {
        ResizeBackBuffer(width_, height_);
        scale_ = 1.0;
    }
    buffer_.Context().Clear(kWhite);
    draw_frame();
}

void CQB_VemoControlHpglPrint2CutCamera::draw_frame() {
    cairo_t* cr = buffer_.Cairo();
    if (cr == nullptr || frame_.pixels.empty() || width_ <= 0 || height_ <= 0) {
        return;
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, frame_.width);
    if (stride != frame_.width * 4) {
        return;
    }
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(frame_.pixels.data()), CAIRO_FORMAT_RGB24, frame_.width,
        frame_.height, stride);
    cairo_save(cr);
    cairo_scale(cr, double(width_) / frame_.width, double(height_) / frame_.height);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

std::optional<LRESULT> CQB_VemoControlHpglPrint2CutCamera::OnWindowMessage(UINT message,
                                                                           WPARAM wparam,
                                                                           LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { buffer_.Present(hwnd_); });
            return 0;
        case WM_SIZE:
            OnSize(LOWORD(lparam), HIWORD(lparam));
            return 0;
        case WM_LBUTTONDOWN:
            OnClick(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
            return 0;
        case WM_TIMER:
            if (wparam == kFrameTimerId && camera_.GrabFrame(frame_)) {
                render();
                Repaint();
            }
            return 0;
        default:
            return std::nullopt;
    }
}
