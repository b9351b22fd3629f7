// A web camera's live picture: a Video4Linux capture device (YUYV or MJPEG frames through memory-
// mapped buffers) or a still picture registered by name, chosen by name, frames taken as the owner
// asks for them, converted to 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

    // The names of the video capture devices in `folder` ("videoN" nodes), in device order, then
    // those of the still sources in the order they were added.
    static std::vector<std::wstring> ListDeviceNames(const std::string& folder = "/dev");
    // A still source: a camera whose every run shows `pixels` once. A name given again replaces
    // the picture; false for a frame whose pixels do not match its size.
    static bool AddStillSource(const std::wstring& name, const Frame& pixels);
    static void RemoveStillSources();

    // Frame conversions. YUYV: two pixels in four bytes, rows `stride` bytes apart. MJPEG: one
    // baseline or progressive JPEG picture; false when it does not decode whole (or a side
    // passes 8,192), `out` then unchanged.
    static bool ConvertYuyv(const unsigned char* bytes, std::size_t size, int width, int height,
                            int stride, Frame& out);
    static bool DecodeMjpeg(const unsigned char* bytes, std::size_t size, Frame& out);

    // Keeps the first device whose name contains `name` (an empty name takes the first device),
    // else the first still source whose name contains it.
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
    // The kept device node, or empty for a still source.
    const std::string& DevicePath() const { return device_; }

    // Where frames come from once the graph is built.
    class FrameSource {
    public:
        virtual ~FrameSource() = default;
        virtual bool Start() = 0;
        virtual void Stop() = 0;
        virtual bool Grab(Frame& out) = 0;
    };

private:
    std::string device_;
    std::wstring still_name_;
    std::unique_ptr<FrameSource> source_;
    bool rendered_ = false;
    bool running_ = false;
};
