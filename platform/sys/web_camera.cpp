// Video4Linux capture: YUYV frames through memory-mapped buffers.
#include "platform/sys/web_camera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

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
    return names;
}

bool CQB_WebCamera::SelectDeviceByName(const std::wstring& name, const std::string& folder) {
    for (const std::string& path : video_nodes(folder)) {
        std::wstring card;
        if (capture_name(path, card) && card.find(name) != std::wstring::npos) {
            device_ = path;
            return true;
        }
    }
    return false;
}

bool CQB_WebCamera::BuildGraph() {
    if (fd_ >= 0) {
        return true;
    }
    if (device_.empty()) {
        return false;
    }
    fd_ = open(device_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        return false;
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(fd_, VIDIOC_G_FMT, &format) != 0) {
        ReleaseGraph();
        return false;
    }
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    if (xioctl(fd_, VIDIOC_S_FMT, &format) != 0 ||
        format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV || format.fmt.pix.width == 0 ||
        format.fmt.pix.height == 0 || format.fmt.pix.width > kMaxSide ||
        format.fmt.pix.height > kMaxSide) {
        ReleaseGraph();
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
        ReleaseGraph();
        return false;
    }
    for (unsigned i = 0; i < std::min<unsigned>(request.count, kBufferCount); ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (xioctl(fd_, VIDIOC_QUERYBUF, &buffer) != 0) {
            ReleaseGraph();
            return false;
        }
        void* start =
            mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
        if (start == MAP_FAILED) {
            ReleaseGraph();
            return false;
        }
        buffers_.push_back({start, buffer.length});
    }
    return true;
}

bool CQB_WebCamera::RenderPreview() {
    rendered_ = fd_ >= 0;
    return rendered_;
}

bool CQB_WebCamera::Run() {
    if (running_) {
        return true;
    }
    if (!rendered_) {
        return false;
    }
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
    running_ = xioctl(fd_, VIDIOC_STREAMON, &type) == 0;
    return running_;
}

bool CQB_WebCamera::Stop() {
    if (!running_) {
        return true;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    const bool ok = xioctl(fd_, VIDIOC_STREAMOFF, &type) == 0;
    running_ = false;
    return ok;
}

bool CQB_WebCamera::ReleaseVideoWindow() {
    rendered_ = false;
    return true;
}

bool CQB_WebCamera::ReleaseGraph() {
    for (const Buffer& b : buffers_) {
        munmap(b.start, b.length);
    }
    buffers_.clear();
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    return true;
}

bool CQB_WebCamera::GrabFrame(Frame& out) {
    if (!running_) {
        return false;
    }
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (xioctl(fd_, VIDIOC_DQBUF, &buffer) != 0) {
        return false;
    }
    const bool whole = buffer.index < buffers_.size() &&
                       static_cast<std::size_t>(stride_) * height_ <= buffers_[buffer.index].length &&
                       buffer.bytesused >= static_cast<std::size_t>(stride_) * height_;
    if (whole) {
        const auto* bytes = static_cast<const unsigned char*>(buffers_[buffer.index].start);
        out.width = width_;
        out.height = height_;
        out.pixels.resize(static_cast<std::size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y) {
            const unsigned char* row = bytes + static_cast<std::size_t>(y) * stride_;
            std::uint32_t* px = out.pixels.data() + static_cast<std::size_t>(y) * width_;
            for (int x = 0; x + 1 < width_; x += 2) {
                const unsigned char* q = row + x * 2;
                px[x] = clamp_rgb(q[0], q[1], q[3]);
                px[x + 1] = clamp_rgb(q[2], q[1], q[3]);
            }
        }
    }
    xioctl(fd_, VIDIOC_QBUF, &buffer);
    return whole;
}
