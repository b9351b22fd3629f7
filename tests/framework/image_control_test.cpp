// The image control: the fit rule, resampled pictures, the dimmed backdrop and what reaches
// the screen.
#include <cairo.h>

#include <cstring>
#include <vector>

#include "core/draw/image.h"
#include "framework/controls/image_control.h"
#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"

namespace tarnix::test {
namespace {

using namespace ::win;

class ImageHost : public CQB_Dialog {};

// A 32-bit picture of one colour (R, G, B, A rows).
void solid(CQB_Image& image, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    image.width = w;
    image.height = h;
    image.bits_per_pixel = 32;
    image.byte_size = static_cast<std::uint32_t>(w * h * 4);
    image.pixels = std::make_unique<std::uint8_t[]>(image.byte_size);
    for (int i = 0; i < w * h; ++i) {
        image.pixels[i * 4] = r;
        image.pixels[i * 4 + 1] = g;
        image.pixels[i * 4 + 2] = b;
        image.pixels[i * 4 + 3] = 255;
    }
}

class ImageControlTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_TRUE(host_.CreateModeless(nullptr, MAKEINTRESOURCEW(400), HWND(), 400));
        ShowWindow(host_.GetHwnd(), SW_SHOW);
        ui_.pump();
    }
    // A control whose client area is cw x ch (the client edge takes 2 pixels a side).
    void make(CQB_ControlImage& c, int cw, int ch) {
        ASSERT_TRUE(c.Create(&host_, 90, RECT{0, 0, cw + 4, ch + 4}));
        RECT r;
        ::win::GetClientRect(c.GetHwnd(), &r);
        ASSERT_EQ(r.right, cw);
        ASSERT_EQ(r.bottom, ch);
    }
    std::uint32_t screen_pixel(CQB_ControlImage& c, int x, int y) {
        ui_.pump();
        cairo_surface_t* s = ui_.render(c.GetHwnd());
        auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                           y * cairo_image_surface_get_stride(s));
        std::uint32_t p = row[x] & 0xffffff;
        cairo_surface_destroy(s);
        return p;
    }
    ImageHost host_;
};

TEST_F(ImageControlTest, FitRuleShrinksCentresAndNeverEnlarges) {
    struct Case {
        int cw, ch, w, h;
        unsigned flags;
        RECT expected;
    };
    const Case cases[] = {
        {200, 200, 400, 100, 0, {0, 75, 200, 125}},
        {200, 200, 50, 20, 0, {75, 90, 125, 110}},
        {200, 200, 50, 20, CQB_ControlImage::kFitEnlarge, {0, 60, 200, 140}},
        {100, 50, 101, 101, 0, {25, 0, 75, 50}},
    };
    for (const Case& c : cases) {
        CQB_ControlImage control;
        make(control, c.cw, c.ch);
        control.ComputeFitRect(0, c.w, c.h, c.flags);
        const RECT& d = control.DestRect();
        EXPECT_EQ(d.left, c.expected.left) << c.w << "x" << c.h;
        EXPECT_EQ(d.top, c.expected.top);
        EXPECT_EQ(d.right, c.expected.right);
        EXPECT_EQ(d.bottom, c.expected.bottom);
    }
}

TEST_F(ImageControlTest, LargePicturesAreResampledBeforeDrawing) {
    CQB_ControlImage control;
    make(control, 200, 200);
    CQB_Image image;
    solid(image, 400, 100, 0, 0, 255);
    EXPECT_TRUE(control.SetImage(image, 7));
    EXPECT_EQ(control.Mode(), 7);
    EXPECT_EQ(control.SourceRect().right, 200) << "the source is the resampled picture";
    EXPECT_EQ(control.SourceRect().bottom, 50);
    EXPECT_EQ(control.ImageCanvas()->width, 200);
    EXPECT_EQ(screen_pixel(control, 100, 100), 0x0000FFu) << "the picture in the middle";
    EXPECT_EQ(screen_pixel(control, 100, 20), 0u) << "the black background above it";

    // Clear fills the picture's canvas: on screen only the destination changes.
    CQB_Color red;
    red.SetRgb(1, 0, 0);
    control.Clear(red);
    EXPECT_EQ(screen_pixel(control, 100, 100), 0xFF0000u);
    EXPECT_EQ(screen_pixel(control, 100, 20), 0u);
}

TEST_F(ImageControlTest, SmallPicturesKeepTheirSize) {
    CQB_ControlImage control;
    make(control, 200, 200);
    CQB_Color grey;
    grey.SetRgb(0.5, 0.5, 0.5);
    control.SetBackground(grey);
    CQB_Image image;
    solid(image, 50, 20, 0, 255, 0);
    control.SetImage(image, 0);
    EXPECT_EQ(control.SourceRect().right, 50);
    EXPECT_EQ(screen_pixel(control, 100, 100), 0x00FF00u);
    EXPECT_EQ(screen_pixel(control, 10, 10) >> 16, 0x80u) << "the background around it";
}

TEST_F(ImageControlTest, DimmedBitmapTakesATenthAndRefusesOtherDepths) {
    CQB_ControlImage control;
    make(control, 100, 100);
    EXPECT_FALSE(control.SetDimmedBitmap(HBITMAP()));
    struct Case {
        int bits;
        bool accepted;
    };
    const Case cases[] = {{24, true}, {32, false}, {8, false}};
    for (const Case& c : cases) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info;
        info.header.biWidth = 3;
        info.header.biHeight = 2;  // bottom-up
        info.header.biBitCount = static_cast<WORD>(c.bits);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(HDC(), reinterpret_cast<BITMAPINFO*>(&info),
                                          DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_TRUE(bitmap) << c.bits;
        if (c.bits == 24) {
            // The last row in memory is the top row: its first pixel holds (255, 128, 10).
            auto* bytes = static_cast<std::uint8_t*>(bits);
            std::uint8_t* top = bytes + 12;  // rows of 9 bytes padded to 12
            top[0] = 255;
            top[1] = 128;
            top[2] = 10;
        }
        EXPECT_EQ(control.SetDimmedBitmap(bitmap), c.accepted) << c.bits;
        if (c.accepted) {
            int stride = 0;
            DIBSECTION ds;
            GetObjectW(control.ImageCanvas()->record->bitmap, sizeof(ds), &ds);
            stride = ds.dsBm.bmWidthBytes;
            auto* px = static_cast<std::uint8_t*>(ds.dsBm.bmBits);
            EXPECT_EQ(px[0], 25);
            EXPECT_EQ(px[1], 12);
            EXPECT_EQ(px[2], 0);
            EXPECT_EQ(px[stride], 0) << "the bottom row was black";
        }
        DeleteObject(bitmap);
    }
}

}  // namespace
}  // namespace tarnix::test
