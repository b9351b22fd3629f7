// A web camera's live picture through Video4Linux: a capture device chosen by name, memory-mapped
// frames taken as the owner asks for them, converted to 32-bit pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQB_WebCamera {
public:
    // One frame as 0x00RRGGBB pixels, row by row.
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };

    CQB_WebCamera();
    ~CQB_WebCamera();
    CQB_WebCamera(const CQB_WebCamera&) = delete;
    CQB_WebCamera& operator=(const CQB_WebCamera&) = delete;

    // The names of the video capture devices in `folder` ("videoN" nodes), in device order.
    static std::vector<std::wstring> ListDeviceNames(const std::string& folder = "/dev");
    // Keeps the first device whose name contains `name` (an empty name takes the first device).
    bool SelectDeviceByName(const std::wstring& name, const std::string& folder = "/dev");
    // Opens the kept device for streaming; true when it is ready.
    bool BuildGraph();
    // The preview is shown by its owner, which takes frames with GrabFrame.
    bool RenderPreview();
    bool Run();
    bool Stop();
    bool ReleaseVideoWindow();
    bool ReleaseGraph();
    // The newest frame, when one arrived since the last call; never waits.
    bool GrabFrame(Frame& out);

    bool IsRunning() const { return running_; }
    const std::string& DevicePath() const { return device_; }

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };

    std::string device_;
    int fd_ = -1;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<Buffer> buffers_;
    bool rendered_ = false;
    bool running_ = false;
};
