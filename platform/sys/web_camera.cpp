// Web camera frames: Video4Linux capture (YUYV preferred, MJPEG decoded with libjpeg) through
// memory-mapped buffers, and still pictures registered by name.
#include "platform/sys/web_camera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include <jpeglib.h>

namespace {

constexpr int kBufferCount = 4;
// Frames larger than this are refused: the device's answer sizes every buffer.
constexpr int kMaxSide = 8192;

int xioctl(int fd, unsigned long request, void* arg) {
    int r = 0;
    do {
        r = ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

// The device's card name when it captures video.
bool capture_name(const std::string& path, std::wstring& name) {
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    v4l2_capability cap{};
    const bool ok = xioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
    close(fd);
    const std::uint32_t caps =
        (cap.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? cap.device_caps : cap.capabilities;
    if (!ok || (caps & V4L2_CAP_VIDEO_CAPTURE) == 0 || (caps & V4L2_CAP_STREAMING) == 0) {
        return false;
    }
    const char* card = reinterpret_cast<const char*>(cap.card);
    const std::size_t length = strnlen(card, sizeof cap.card);
    name.assign(card, card + length);  // card names are ASCII
    return true;
}

// "videoN" nodes of the folder, by N.
std::vector<std::string> video_nodes(const std::string& folder) {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string leaf = entry.path().filename().string();
        if (leaf.rfind("video", 0) != 0 || leaf.size() == 5 || leaf.size() > 8 ||
            !std::all_of(leaf.begin() + 5, leaf.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        found.emplace_back(std::stoi(leaf.substr(5)), entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) {
        out.push_back(std::move(f.second));
    }
    return out;
}

std::uint32_t clamp_rgb(int y, int u, int v) {
    const int c = y - 16, d = u - 128, e = v - 128;
    const int r = std::clamp((298 * c + 409 * e + 128) >> 8, 0, 255);
    const int g = std::clamp((298 * c - 100 * d - 208 * e + 128) >> 8, 0, 255);
    const int b = std::clamp((298 * c + 516 * d + 128) >> 8, 0, 255);
    return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

// libjpeg reports a fatal error by jumping back to the decoder; warnings (a corrupt stream that
// still decodes) count as failures too, so a damaged frame is skipped rather than shown half.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool warned;
};

void jpeg_fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

void jpeg_warn(j_common_ptr info, int level) {
    if (level < 0) {
        reinterpret_cast<JpegFailure*>(info->err)->warned = true;
    }
}

void jpeg_silent(j_common_ptr) {}

// Only trivially destructible objects live in the frames that libjpeg may jump out of.
bool jpeg_read_size(jpeg_decompress_struct* info, JpegFailure* failure, const unsigned char* bytes,
                    std::size_t size) {
    if (setjmp(failure->jump) != 0) {
        return false;
    }
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    info->out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(info);
    return info->output_components == 3;
}

bool jpeg_read_rows(jpeg_decompress_struct* info, JpegFailure* failure, unsigned char* rgb) {
    if (setjmp(failure->jump) != 0) {
        return false;
    }
    jpeg_start_decompress(info);
    const std::size_t row_bytes = std::size_t(info->output_width) * 3;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = rgb + std::size_t(info->output_scanline) * row_bytes;
        if (jpeg_read_scanlines(info, &row, 1) != 1) {
            return false;
        }
    }
    jpeg_finish_decompress(info);
    return !failure->warned;
}

struct StillPicture {
    std::wstring name;
    CQB_WebCamera::Frame frame;
};

std::mutex& still_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<StillPicture>& still_pictures() {
    static std::vector<StillPicture> pictures;
    return pictures;
}

// A registered picture, shown once each time the camera runs.
class StillSource final : public CQB_WebCamera::FrameSource {
public:
    explicit StillSource(CQB_WebCamera::Frame frame) : frame_(std::move(frame)) {}
    bool Start() override {
        pending_ = true;
        return true;
    }
    void Stop() override { pending_ = false; }
    bool Grab(CQB_WebCamera::Frame& out) override {
        if (!pending_) {
            return false;
        }
        pending_ = false;
        out = frame_;
        return true;
    }

private:
    CQB_WebCamera::Frame frame_;
    bool pending_ = false;
};

// A Video4Linux capture device streaming into memory-mapped buffers.
class DeviceSource final : public CQB_WebCamera::FrameSource {
public:
    ~DeviceSource() override {
        Stop();
        for (const Buffer& b : buffers_) {
            munmap(b.start, b.length);
        }
        if (fd_ >= 0) {
            close(fd_);
        }
    }

    bool Open(const std::string& path) {
        fd_ = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0 || !choose_format()) {
            return false;
        }
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd_, VIDIOC_G_FMT, &format) != 0) {
            return false;
        }
        format.fmt.pix.pixelformat = pixel_format_;
        format.fmt.pix.field = V4L2_FIELD_NONE;
        if (xioctl(fd_, VIDIOC_S_FMT, &format) != 0 ||
            format.fmt.pix.pixelformat != pixel_format_ || format.fmt.pix.width == 0 ||
            format.fmt.pix.height == 0 || format.fmt.pix.width > kMaxSide ||
            format.fmt.pix.height > kMaxSide) {
            return false;
        }
        width_ = static_cast<int>(format.fmt.pix.width);
        height_ = static_cast<int>(format.fmt.pix.height);
        stride_ = std::max(static_cast<int>(format.fmt.pix.bytesperline), width_ * 2);
        v4l2_requestbuffers request{};
        request.count = kBufferCount;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (xioctl(fd_, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) {
            return false;
        }
        for (unsigned i = 0; i < std::min<unsigned>(request.count, kBufferCount); ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (xioctl(fd_, VIDIOC_QUERYBUF, &buffer) != 0) {
                return false;
            }
            void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                               buffer.m.offset);
            if (start == MAP_FAILED) {
                return false;
            }
            buffers_.push_back({start, buffer.length});
        }
        return true;
    }

    bool Start() override {
        for (unsigned i = 0; i < buffers_.size(); ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (xioctl(fd_, VIDIOC_QBUF, &buffer) != 0) {
                return false;
            }
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        streaming_ = xioctl(fd_, VIDIOC_STREAMON, &type) == 0;
        return streaming_;
    }

    void Stop() override {
        if (streaming_) {
            v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            xioctl(fd_, VIDIOC_STREAMOFF, &type);
            streaming_ = false;
        }
    }

    bool Grab(CQB_WebCamera::Frame& out) override {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (xioctl(fd_, VIDIOC_DQBUF, &buffer) != 0) {
            return false;
        }
        bool ok = false;
        if (buffer.index < buffers_.size()) {
            const auto* bytes = static_cast<const unsigned char*>(buffers_[buffer.index].start);
            const std::size_t used = std::min<std::size_t>(buffer.bytesused,
                                                           buffers_[buffer.index].length);
            ok = pixel_format_ == V4L2_PIX_FMT_MJPEG
                     ? CQB_WebCamera::DecodeMjpeg(bytes, used, out)
                     : CQB_WebCamera::ConvertYuyv(bytes, used, width_, height_, stride_, out);
        }
        xioctl(fd_, VIDIOC_QBUF, &buffer);
        return ok;
    }

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };

    // YUYV when the device offers it, else MJPEG.
    bool choose_format() {
        bool yuyv = false, mjpeg = false;
        for (std::uint32_t i = 0; i < 256; ++i) {
            v4l2_fmtdesc description{};
            description.index = i;
            description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            if (xioctl(fd_, VIDIOC_ENUM_FMT, &description) != 0) {
                break;
            }
            yuyv = yuyv || description.pixelformat == V4L2_PIX_FMT_YUYV;
            mjpeg = mjpeg || description.pixelformat == V4L2_PIX_FMT_MJPEG;
        }
        // A driver that lists nothing is asked for YUYV, as before.
        pixel_format_ = yuyv || !mjpeg ? V4L2_PIX_FMT_YUYV : V4L2_PIX_FMT_MJPEG;
        return true;
    }

    int fd_ = -1;
    std::uint32_t pixel_format_ = V4L2_PIX_FMT_YUYV;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<Buffer> buffers_;
    bool streaming_ = false;
};

}  // namespace

CQB_WebCamera::CQB_WebCamera() = default;

CQB_WebCamera::~CQB_WebCamera() {
    Stop();
    ReleaseVideoWindow();
    ReleaseGraph();
}

std::vector<std::wstring> CQB_WebCamera::ListDeviceNames(const std::string& folder) {
    std::vector<std::wstring> names;
    for (const std::string& path : video_nodes(folder)) {
        std::wstring name;
        if (capture_name(path, name)) {
            names.push_back(name);
        }
    }
    const std::lock_guard<std::mutex> lock(still_mutex());
    for (const StillPicture& still : still_pictures()) {
        names.push_back(still.name);
    }
    return names;
}

bool CQB_WebCamera::AddStillSource(const std::wstring& name, const Frame& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > kMaxSide ||
        pixels.height > kMaxSide ||
        pixels.pixels.size() != std::size_t(pixels.width) * std::size_t(pixels.height)) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(still_mutex());
    auto& pictures = still_pictures();
    const auto same = std::find_if(pictures.begin(), pictures.end(),
                                   [&name](const StillPicture& p) { return p.name == name; });
    if (same != pictures.end()) {
        same->frame = pixels;
    } else {
        pictures.push_back({name, pixels});
    }
    return true;
}

void CQB_WebCamera::RemoveStillSources() {
    const std::lock_guard<std::mutex> lock(still_mutex());
    still_pictures().clear();
}

bool CQB_WebCamera::ConvertYuyv(const unsigned char* bytes, std::size_t size, int width, int height,
                                int stride, Frame& out) {
    if (bytes == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        stride < width * 2 || size / static_cast<std::size_t>(stride) < std::size_t(height)) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = bytes + static_cast<std::size_t>(y) * stride;
        std::uint32_t* px = out.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x + 1 < width; x += 2) {
            const unsigned char* q = row + x * 2;
            px[x] = clamp_rgb(q[0], q[1], q[3]);
            px[x + 1] = clamp_rgb(q[2], q[1], q[3]);
        }
    }
    return true;
}

bool CQB_WebCamera::DecodeMjpeg(const unsigned char* bytes, std::size_t size, Frame& out) {
    if (bytes == nullptr || size < 4) {
        return false;
    }
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpeg_fail;
    failure.manager.emit_message = jpeg_warn;
    failure.manager.output_message = jpeg_silent;
    jpeg_create_decompress(&info);
    bool ok = jpeg_read_size(&info, &failure, bytes, size) && info.output_width > 0 &&
              info.output_height > 0 && info.output_width <= unsigned(kMaxSide) &&
              info.output_height <= unsigned(kMaxSide);
    std::vector<unsigned char> rgb;
    if (ok) {
        rgb.resize(std::size_t(info.output_width) * info.output_height * 3);
        ok = jpeg_read_rows(&info, &failure, rgb.data());
    }
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    if (!ok) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = rgb.data() + i * 3;
        out.pixels[i] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
    return true;
}

bool CQB_WebCamera::SelectDeviceByName(const std::wstring& name, const std::string& folder) {
    for (const std::string& path : video_nodes(folder)) {
        std::wstring card;
        if (capture_name(path, card) && card.find(name) != std::wstring::npos) {
            device_ = path;
            still_name_.clear();
            return true;
        }
    }
    const std::lock_guard<std::mutex> lock(still_mutex());
    for (const StillPicture& still : still_pictures()) {
        if (still.name.find(name) != std::wstring::npos) {
            device_.clear();
            still_name_ = still.name;
            return true;
        }
    }
    return false;
}

bool CQB_WebCamera::BuildGraph() {
    if (source_) {
        return true;
    }
    if (!device_.empty()) {
        auto device = std::make_unique<DeviceSource>();
        if (!device->Open(device_)) {
            return false;
        }
        source_ = std::move(device);
        return true;
    }
    if (still_name_.empty()) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(still_mutex());
    for (const StillPicture& still : still_pictures()) {
        if (still.name == still_name_) {
            source_ = std::make_unique<StillSource>(still.frame);
            return true;
        }
    }
    return false;
}

bool CQB_WebCamera::RenderPreview() {
    rendered_ = source_ != nullptr;
    return rendered_;
}

bool CQB_WebCamera::Run() {
    if (running_) {
        return true;
    }
    if (!rendered_ || !source_) {
        return false;
    }
    running_ = source_->Start();
    return running_;
}

bool CQB_WebCamera::Stop() {
    if (!running_) {
        return true;
    }
    if (source_) {
        source_->Stop();
    }
    running_ = false;
    return true;
}

bool CQB_WebCamera::ReleaseVideoWindow() {
    rendered_ = false;
    return true;
}

bool CQB_WebCamera::ReleaseGraph() {
    Stop();
    source_.reset();
    return true;
}

bool CQB_WebCamera::GrabFrame(Frame& out) {
    return running_ && source_ && source_->Grab(out);
}
