// Off-screen canvas and font holder: sizes, bitmap layouts, colours that fills leave alone, and
// fonts put on a canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include "core/draw/font.h"
#include "core/draw/image.h"
#include "core/draw/memory_canvas.h"
#include "core/text/color.h"
#include "platform/gdi/cairo_bridge.h"
#include "platform/gdi/gdi.h"

using namespace win;

namespace {

BITMAP bitmap_of(const CQB_MemoryCanvas& canvas) {
    BITMAP bm;
    GetObject(canvas.record->bitmap, sizeof bm, &bm);
    return bm;
}

class CurrentCanvasScope {
public:
    explicit CurrentCanvasScope(CQB_CanvasRecord* r) : previous_(CurrentCanvas()) {
        CurrentCanvas() = r;
    }
    ~CurrentCanvasScope() { CurrentCanvas() = previous_; }

private:
    CQB_CanvasRecord* previous_;
};

}  // namespace

TEST(MemoryCanvas, ResizeMakesAtLeastOnePixel) {
    struct Case {
        int w, h, depth;
        int want_w, want_h, want_bits;
    };
    const Case cases[] = {
        {0, -5, 32, 1, 1, 32},
        {7, 3, 1, 7, 3, 1},
        {5, 4, 24, 5, 4, 24},
        {2, 2, 16, 2, 2, 32},
    };
    for (const Case& c : cases) {
        CQB_MemoryCanvas canvas;
        ASSERT_TRUE(canvas.Resize(c.w, c.h, c.depth));
        EXPECT_EQ(canvas.width, c.want_w);
        EXPECT_EQ(canvas.height, c.want_h);
        EXPECT_EQ(canvas.origin_x, 0);
        EXPECT_EQ(canvas.bit_depth, c.depth);
        BITMAP bm = bitmap_of(canvas);
        EXPECT_EQ(bm.bmWidth, c.want_w);
        EXPECT_EQ(bm.bmHeight, c.want_h);
        EXPECT_EQ(bm.bmBitsPixel, c.want_bits);
        EXPECT_TRUE(canvas.Release());
        EXPECT_FALSE(canvas.record);
        EXPECT_TRUE(canvas.Release());
    }
}

TEST(MemoryCanvas, TopDownRowsAndFills) {
    CQB_MemoryCanvas canvas;
    ASSERT_TRUE(canvas.Resize(4, 3, 32));
    canvas.FillAll(RGB(255, 255, 255));
    canvas.SetColor(RGB(0, 0, 255));
    canvas.FillRect(RECT{0, 0, 4, 1}, RGB(255, 0, 0));
    // The fill leaves the canvas colour as it was.
    EXPECT_EQ(canvas.record->color, RGB(0, 0, 255));
    DIBSECTION ds;
    ASSERT_EQ(GetObject(canvas.record->bitmap, sizeof ds, &ds), int(sizeof ds));
    EXPECT_LT(ds.dsBmih.biHeight, 0);
    auto* bits = static_cast<unsigned char*>(ds.dsBm.bmBits);
    EXPECT_EQ(bits[2], 255);  // first row in memory is the top row: red
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[ds.dsBm.bmWidthBytes + 0], 255);  // second row stays white
    EXPECT_EQ(GetPixel(canvas.record->dc, 1, 1), RGB(255, 255, 255));

    canvas.FrameRect(RECT{0, 0, 4, 3}, RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(canvas.record->dc, 0, 2), RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(canvas.record->dc, 3, 1), RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(canvas.record->dc, 1, 1), RGB(255, 255, 255));

    CQB_Color cyan;
    cyan.model = CQB_Color::kModelCmyk;
    cyan.SetCmyk(1, 0, 0, 0);
    canvas.FillRectColor(RECT{1, 1, 2, 2}, cyan);
    EXPECT_EQ(GetPixel(canvas.record->dc, 1, 1), RGB(0, 173, 239));
    EXPECT_EQ(CurrentCanvas(), nullptr);
}

TEST(MemoryCanvas, SetCanvasColorKeepsObjectsForTheSameColour) {
    CQB_MemoryCanvas canvas;
    ASSERT_TRUE(canvas.Resize(2, 2, 32));
    CurrentCanvasScope scope(canvas.record.get());
    SetCanvasColor(RGB(1, 2, 3));
    HBRUSH brush = canvas.record->brush;
    HPEN pen = canvas.record->pen;
    SetCanvasColor(RGB(1, 2, 3));
    EXPECT_EQ(canvas.record->brush, brush);
    EXPECT_EQ(canvas.record->pen, pen);
    EXPECT_EQ(GetTextColor(canvas.record->dc), RGB(1, 2, 3));
    SetCanvasColor(RGB(4, 5, 6));
    EXPECT_NE(canvas.record->brush, brush);
    EXPECT_EQ(GetObjectType(brush), 0u);  // the old brush is gone
    EXPECT_EQ(GetCurrentObject(canvas.record->dc, OBJ_PEN), HGDIOBJ(canvas.record->pen));
}

TEST(MemoryCanvas, MonochromeCanvas) {
    CQB_MemoryCanvas canvas;
    ASSERT_TRUE(canvas.Resize(9, 2, 1));
    EXPECT_EQ(bitmap_of(canvas).bmBitsPixel, 1);
    canvas.FillAll(RGB(255, 255, 255));
    canvas.FillRect(RECT{0, 0, 1, 1}, RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.record->dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(canvas.record->dc, 8, 1), RGB(255, 255, 255));
}

TEST(MemoryCanvas, ImageDrawsItsPixelsAsBgr) {
    CQB_MemoryCanvas canvas;
    ASSERT_TRUE(canvas.Resize(3, 3, 32));
    CQB_Image image;
    image.width = 2;
    image.height = 1;
    image.bits_per_pixel = 24;
    image.byte_size = 6;
    image.pixels.reset(new std::uint8_t[6]{10, 20, 30, 40, 50, 60});
    ASSERT_TRUE(image.DrawToCanvas(canvas, 2, 1));  // the second pixel is clipped
    EXPECT_EQ(GetPixel(canvas.record->dc, 2, 1), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(canvas.record->dc, 1, 1), RGB(0, 0, 0));
}

TEST(Font, SizeRoundTripsAtAnyDpi) {
    for (int dpi : {96, 120, 144, 192}) {
        tarnix::platform::set_screen_dpi(dpi, dpi);
        CQB_Font font;
        EXPECT_EQ(font.GetSize(), 12) << dpi;
        EXPECT_EQ(font.logfont.lfHeight, -MulDiv(12, dpi, 96)) << dpi;
        EXPECT_DOUBLE_EQ(font.ratio_y, 96.0 / dpi);
        ASSERT_TRUE(font.SetSize(9));
        EXPECT_EQ(font.GetSize(), 9) << dpi;
        // The anisotropic DC measures in 96-DPI units whatever the screen.
        SIZE s;
        GetTextExtentPoint32(font.dc, L"Tarnix", 6, &s);
        EXPECT_GT(s.cx, 0);
    }
    tarnix::platform::set_screen_dpi(96, 96);
    CQB_Font font;
    EXPECT_EQ(std::wcscmp(font.logfont.lfFaceName, L"Arial"), 0);
    ASSERT_TRUE(font.SetFaceName(L"Liberation Serif"));
    EXPECT_EQ(std::wcscmp(font.logfont.lfFaceName, L"Liberation Serif"), 0);
    EXPECT_EQ(font.GetSize(), 12);
}

TEST(Font, SelectIntoCanvasTakesSizeBoldnessItalicAndFace) {
    struct Case {
        LONG weight;
        LONG canvas_weight;
    };
    const Case cases[] = {{600, 400}, {800, 700}, {700, 700}, {400, 400}};
    for (const Case& c : cases) {
        CQB_MemoryCanvas canvas;
        ASSERT_TRUE(canvas.Resize(4, 4, 32));
        CQB_Font font;
        font.logfont.lfWeight = c.weight;
        font.logfont.lfItalic = 5;
        ASSERT_TRUE(font.Recreate());
        font.SetSize(20);
        {
            CurrentCanvasScope scope(canvas.record.get());
            font.SelectIntoCanvas();
        }
        LOGFONTW lf;
        ASSERT_EQ(GetObject(canvas.record->font, sizeof lf, &lf), int(sizeof lf));
        EXPECT_EQ(lf.lfWeight, c.canvas_weight) << c.weight;
        EXPECT_EQ(lf.lfItalic, 1);
        EXPECT_EQ(lf.lfHeight, -20);
        EXPECT_EQ(canvas.record->font_size, 20);
        EXPECT_EQ(GetCurrentObject(canvas.record->dc, OBJ_FONT), HGDIOBJ(canvas.record->font));
    }
    // A canvas that has a font keeps its underline.
    CQB_MemoryCanvas canvas;
    ASSERT_TRUE(canvas.Resize(4, 4, 32));
    CurrentCanvasScope scope(canvas.record.get());
    CQB_Font first;
    first.SelectIntoCanvas();
    LOGFONTW lf;
    GetObject(canvas.record->font, sizeof lf, &lf);
    lf.lfUnderline = 1;
    SelectObject(canvas.record->dc, canvas.record->replaced_font);
    DeleteObject(canvas.record->font);
    canvas.record->font = CreateFontIndirect(&lf);
    canvas.record->replaced_font = SelectObject(canvas.record->dc, canvas.record->font);
    CQB_Font second;
    second.SetFaceName(L"DejaVu Serif");
    second.SelectIntoCanvas();
    GetObject(canvas.record->font, sizeof lf, &lf);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(std::wcscmp(lf.lfFaceName, L"DejaVu Serif"), 0);
}

TEST(Font, NoCurrentCanvasChangesNothing) {
    ASSERT_EQ(CurrentCanvas(), nullptr);
    CQB_Font font;
    font.SelectIntoCanvas();
    SetCanvasColor(RGB(1, 1, 1));
    EXPECT_EQ(CurrentCanvas(), nullptr);
}

TEST(HandleHelpers, ClearOnlyWhatWasFreed) {
    void* none = nullptr;
    EXPECT_FALSE(FreeLibraryHandle(none));
    CQB_IconRecord icon;
    EXPECT_FALSE(DestroyIconHandle(icon));
    ICONINFO info;
    info.hbmColor = CreateBitmap(2, 2, 1, 32, nullptr);
    icon.icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    ASSERT_TRUE(icon.icon);
    EXPECT_TRUE(DestroyIconHandle(icon));
    EXPECT_FALSE(icon.icon);
}
