// The live picture of the cutter's camera inside the manual print-and-cut wizard.
#pragma once

#include <optional>
#include <string>

#include "framework/controls/control.h"
#include "platform/sys/web_camera.h"
#include "ui/controls/custom_control.h"

class CQB_Dialog;
class CQB_VemoCutHost;

class CQB_VemoControlHpglPrint2CutCamera : public CQB_Control {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROLVEMOHPGLCAMERA";
    static constexpr unsigned kFocusOn = tarnix::ui::kFocusOnLeftDown | tarnix::ui::kFocusOnLeftUp;
    static constexpr ::win::COLORREF kBackground = 0x97D5B3;
    static constexpr ::win::UINT_PTR kFrameTimerId = 2439;
    static constexpr ::win::UINT kFrameMs = 66;

    CQB_VemoControlHpglPrint2CutCamera(CQB_VemoCutHost* workspace, CQB_Dialog* wizard);
    ~CQB_VemoControlHpglPrint2CutCamera() override;

    // The window class, registered once per process: a dialog naming it opens whether or not
    // a camera control is made.
    static void RegisterClass();

    bool OnAttached() override;
    // False when no video input device's name matches.
    virtual bool SelectCamera(const std::wstring& name);
    virtual bool StartCamera();
    virtual bool StopCamera();
    virtual bool OnSize(int width, int height);
    virtual bool OnClick(int x, int y);
    virtual void ResizeBackBuffer(int width, int height);
    virtual void Repaint();

    // Where the camera nodes are looked for; tests point it at a folder of their own.
    std::string device_folder = "/dev";
    CQB_WebCamera& Camera() { return camera_; }
    tarnix::ui::BackBuffer& Buffer() { return buffer_; }
    int ClickX() const { return click_x_; }
    int ClickY() const { return click_y_; }

    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

private:
    void render();
    // The newest camera frame scaled over the buffer.
    void draw_frame();

    CQB_WebCamera camera_;
    CQB_WebCamera::Frame frame_;
    tarnix::ui::BackBuffer buffer_;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1.0;
    int click_x_ = 0;
    int click_y_ = 0;
    CQB_VemoCutHost* workspace_;
    CQB_Dialog* wizard_;
};
