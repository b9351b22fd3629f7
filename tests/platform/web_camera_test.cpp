// Web camera frame conversions and the still-picture source.
#include "platform/sys/web_camera.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// A JPEG of `width` × `height` in one colour, written by libjpeg.
std::vector<unsigned char> camera_jpeg_of(int width, int height, unsigned char r, unsigned char g,
                                          unsigned char b) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TEST(WebCameraFrames, YuyvTable) {
    struct Case {
        std::vector<unsigned char> bytes;
        int width, height, stride;
        bool ok;
        std::vector<std::uint32_t> pixels;
    };
    const Case cases[] = {
        {{235, 128, 235, 128}, 2, 1, 4, true, {0xFFFFFF, 0xFFFFFF}},
        {{16, 128, 16, 128}, 2, 1, 4, true, {0, 0}},
        // A padded row: the stride, not the width, steps the rows.
        {{235, 128, 16, 128, 9, 9, 16, 128, 235, 128, 9, 9}, 2, 2, 6, true,
         {0xFFFFFF, 0, 0, 0xFFFFFF}},
        {{235, 128, 235}, 2, 1, 4, false, {}},
        {{235, 128, 235, 128}, 2, 2, 4, false, {}},
        {{235, 128, 235, 128}, 2, 1, 3, false, {}},
    };
    for (const Case& c : cases) {
        CQB_WebCamera::Frame frame;
        EXPECT_EQ(CQB_WebCamera::ConvertYuyv(c.bytes.data(), c.bytes.size(), c.width, c.height,
                                             c.stride, frame),
                  c.ok);
        if (c.ok) {
            EXPECT_EQ(frame.width, c.width);
            EXPECT_EQ(frame.height, c.height);
            EXPECT_EQ(frame.pixels, c.pixels);
        }
    }
}

TEST(WebCameraFrames, MjpegRedSquare) {
    const std::vector<unsigned char> jpeg = camera_jpeg_of(16, 16, 255, 0, 0);
    CQB_WebCamera::Frame frame;
    ASSERT_TRUE(CQB_WebCamera::DecodeMjpeg(jpeg.data(), jpeg.size(), frame));
    EXPECT_EQ(frame.width, 16);
    EXPECT_EQ(frame.height, 16);
    ASSERT_EQ(frame.pixels.size(), 256u);
    for (const std::uint32_t p : {frame.pixels[0], frame.pixels[17 * 7], frame.pixels[255]}) {
        EXPECT_NEAR(int(p >> 16 & 0xFF), 255, 4);
        EXPECT_NEAR(int(p >> 8 & 0xFF), 0, 4);
        EXPECT_NEAR(int(p & 0xFF), 0, 4);
    }
}

TEST(WebCameraFrames, BrokenMjpegIsSkipped) {
    const std::vector<unsigned char> jpeg = camera_jpeg_of(32, 32, 10, 200, 30);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> garbled = jpeg;
    for (std::size_t i = garbled.size() / 2; i < garbled.size() - 2; ++i) {
        garbled[i] = 0xFF;
    }
    const Case cases[] = {
        {"cut in half", std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"header only", std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + 20)},
        {"not a picture", std::vector<unsigned char>(64, 0x55)},
        {"garbled data", garbled},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        CQB_WebCamera::Frame frame;
        frame.width = 7;
        EXPECT_FALSE(CQB_WebCamera::DecodeMjpeg(c.bytes.data(), c.bytes.size(), frame)) << c.name;
        EXPECT_EQ(frame.width, 7) << c.name;
        EXPECT_TRUE(frame.pixels.empty()) << c.name;
    }
}

class WebCameraStill : public ::testing::Test {
protected:
    void TearDown() override { CQB_WebCamera::RemoveStillSources(); }
};

TEST_F(WebCameraStill, RunsShowThePictureOnce) {
    CQB_WebCamera::Frame picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0, 0x808080, 0xFFFFFF};
    ASSERT_TRUE(CQB_WebCamera::AddStillSource(L"Bench still", picture));
    const std::vector<std::wstring> names = CQB_WebCamera::ListDeviceNames("/nonexistent");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], L"Bench still");

    CQB_WebCamera camera;
    ASSERT_TRUE(camera.SelectDeviceByName(L"Bench", "/nonexistent"));
    EXPECT_TRUE(camera.DevicePath().empty());
    CQB_WebCamera::Frame frame;
    EXPECT_FALSE(camera.Run());  // nothing built yet
    ASSERT_TRUE(camera.BuildGraph());
    ASSERT_TRUE(camera.RenderPreview());
    ASSERT_TRUE(camera.Run());
    ASSERT_TRUE(camera.GrabFrame(frame));
    EXPECT_EQ(frame.width, 3);
    EXPECT_EQ(frame.height, 2);
    EXPECT_EQ(frame.pixels, picture.pixels);
    EXPECT_FALSE(camera.GrabFrame(frame));
    EXPECT_TRUE(camera.Stop());
    EXPECT_FALSE(camera.GrabFrame(frame));
    ASSERT_TRUE(camera.Run());
    EXPECT_TRUE(camera.GrabFrame(frame));
}

TEST_F(WebCameraStill, RefusedAndReplacedPictures) {
    struct Case {
        int width, height;
        std::size_t count;
        bool ok;
    };
    const Case cases[] = {{2, 2, 4, true}, {2, 2, 3, false}, {0, 0, 0, false}, {8193, 1, 8193, false}};
    for (const Case& c : cases) {
        CQB_WebCamera::Frame frame;
        frame.width = c.width;
        frame.height = c.height;
        frame.pixels.assign(c.count, 0x123456);
        EXPECT_EQ(CQB_WebCamera::AddStillSource(L"Mat", frame), c.ok) << c.width << "x" << c.height;
    }
    CQB_WebCamera::Frame other;
    other.width = other.height = 1;
    other.pixels = {0xABCDEF};
    ASSERT_TRUE(CQB_WebCamera::AddStillSource(L"Mat", other));
    EXPECT_EQ(CQB_WebCamera::ListDeviceNames("/nonexistent").size(), 1u);
    CQB_WebCamera camera;
    EXPECT_FALSE(camera.SelectDeviceByName(L"Lens", "/nonexistent"));
    ASSERT_TRUE(camera.SelectDeviceByName(L"", "/nonexistent"));
    ASSERT_TRUE(camera.BuildGraph() && camera.RenderPreview() && camera.Run());
    CQB_WebCamera::Frame frame;
    ASSERT_TRUE(camera.GrabFrame(frame));
    EXPECT_EQ(frame.pixels, other.pixels);
}

}  // namespace
