// Fuzz target: web camera frame bytes read as MJPEG and as YUYV of a size taken from the front.
#include <cstddef>
#include <cstdint>

#include "platform/sys/web_camera.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_WebCamera::Frame frame;
    CQB_WebCamera::DecodeMjpeg(data, size, frame);
    if (size >= 4) {
        const int width = 1 + data[0] % 64;
        const int height = 1 + data[1] % 64;
        const int stride = width * 2 + data[2] % 8;
        CQB_WebCamera::ConvertYuyv(data + 4, size - 4, width, height, stride, frame);
    }
    return 0;
}
