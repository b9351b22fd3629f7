// Pixel tests of the drawing stand-in on small DIB sections: lines, DIB layouts, blits, mapping,
// clipping, handles and text.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/cairo_bridge.h"
#include "platform/gdi/gdi.h"

using namespace win;

namespace {

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// A memory DC with a DIB section selected; the palette serves 1- and 8-bit layouts.
struct DibDc {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    unsigned char* bits = nullptr;

    DibDc(int w, int h, int bpp, bool top_down = true) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[2];
        } info;
        info.header.biWidth = w;
        info.header.biHeight = top_down ? -h : h;
        info.header.biBitCount = WORD(bpp);
        info.colors[0] = {0, 0, 0, 0};
        info.colors[1] = {255, 255, 255, 0};
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &p,
                                  nullptr, 0);
        bits = static_cast<unsigned char*>(p);
        old = SelectObject(dc, bitmap);
    }
    ~DibDc() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, 10000, 10000};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
};

}  // namespace

TEST(GdiLines, EndPointIsLeftOut) {
    struct Case {
        POINT from, to;
        std::vector<POINT> lit;
    };
    const Case cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{5, 4}, {1, 4}, {{5, 4}, {4, 4}, {3, 4}, {2, 4}}},
        {{3, 3}, {3, 3}, {}},
    };
    for (const Case& c : cases) {
        DibDc d(8, 8, 32);
        d.fill(white);
        HPEN pen = CreatePen(PS_SOLID, 1, red);
        HGDIOBJ old = SelectObject(d.dc, pen);
        MoveToEx(d.dc, c.from.x, c.from.y, nullptr);
        LineTo(d.dc, c.to.x, c.to.y);
        SelectObject(d.dc, old);
        DeleteObject(pen);
        int lit = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (GetPixel(d.dc, x, y) == red) {
                    ++lit;
                }
            }
        }
        EXPECT_EQ(lit, int(c.lit.size())) << c.from.x << "," << c.from.y;
        for (POINT p : c.lit) {
            EXPECT_EQ(GetPixel(d.dc, p.x, p.y), red) << p.x << "," << p.y;
        }
        EXPECT_EQ(GetPixel(d.dc, c.to.x, c.to.y), c.lit.empty() ? white : white);
        POINT pos;
        GetCurrentPositionEx(d.dc, &pos);
        EXPECT_EQ(pos, c.to);
    }
}

TEST(GdiLines, XorPenTwiceRestores) {
    DibDc d(6, 6, 32);
    d.fill(RGB(10, 20, 30));
    SetROP2(d.dc, R2_XORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, white);
    HGDIOBJ old = SelectObject(d.dc, pen);
    MoveToEx(d.dc, 0, 2, nullptr);
    LineTo(d.dc, 6, 2);
    EXPECT_EQ(GetPixel(d.dc, 3, 2), RGB(245, 235, 225));
    MoveToEx(d.dc, 0, 2, nullptr);
    LineTo(d.dc, 6, 2);
    EXPECT_EQ(GetPixel(d.dc, 3, 2), RGB(10, 20, 30));
    SelectObject(d.dc, old);
    DeleteObject(pen);
}

TEST(GdiShapes, RectangleEllipseAndPolygon) {
    DibDc d(12, 12, 32);
    d.fill(white);
    HBRUSH brush = CreateSolidBrush(blue);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    HGDIOBJ old_brush = SelectObject(d.dc, brush);
    HGDIOBJ old_pen = SelectObject(d.dc, pen);
    Rectangle(d.dc, 1, 1, 6, 5);
    struct Case {
        int x, y;
        COLORREF expected;
    };
    const Case rect_cases[] = {{1, 1, red},  {5, 1, red},   {1, 4, red},   {5, 4, red},
                               {3, 2, blue}, {6, 1, white}, {3, 5, white}, {0, 0, white}};
    for (const Case& c : rect_cases) {
        EXPECT_EQ(GetPixel(d.dc, c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    d.fill(white);
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    POINT tri[] = {{0, 0}, {8, 0}, {0, 8}};
    Polygon(d.dc, tri, 3);
    EXPECT_EQ(GetPixel(d.dc, 1, 1), blue);
    EXPECT_EQ(GetPixel(d.dc, 7, 7), white);
    d.fill(white);
    Ellipse(d.dc, 0, 0, 10, 10);
    EXPECT_EQ(GetPixel(d.dc, 5, 5), blue);
    EXPECT_EQ(GetPixel(d.dc, 0, 0), white);
    EXPECT_EQ(GetPixel(d.dc, 9, 9), white);
    SelectObject(d.dc, old_brush);
    SelectObject(d.dc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
}

TEST(GdiDib, LayoutsKeepTheirRows) {
    // 3 x 2 at 24 bits bottom-up: rows of 9 bytes padded to 12, the top row stored last.
    DibDc d24(3, 2, 24, false);
    d24.fill(white);
    SetPixel(d24.dc, 0, 0, red);
    SetPixel(d24.dc, 2, 1, blue);
    const unsigned char top_row[] = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0};
    const unsigned char bottom_row[] = {255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(d24.bits + 12, top_row, 12), 0);
    EXPECT_EQ(std::memcmp(d24.bits, bottom_row, 12), 0);
    BITMAP bm;
    ASSERT_EQ(GetObject(d24.bitmap, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidthBytes, 12);
    EXPECT_EQ(bm.bmBitsPixel, 24);

    // 10 x 2 at 1 bit top-down: rows of 2 bytes padded to 4, leftmost pixel in the high bit.
    DibDc d1(10, 2, 1);
    SetPixel(d1.dc, 9, 0, white);
    SetPixel(d1.dc, 0, 1, RGB(250, 250, 250));
    const unsigned char mono[] = {0x00, 0x40, 0, 0, 0x80, 0x00, 0, 0};
    EXPECT_EQ(std::memcmp(d1.bits, mono, 8), 0);
    EXPECT_EQ(GetPixel(d1.dc, 9, 0), white);
    EXPECT_EQ(GetPixel(d1.dc, 8, 0), RGB(0, 0, 0));

    // 32 bits top-down: the first row in memory is the top row.
    DibDc d32(2, 2, 32);
    SetPixel(d32.dc, 1, 0, RGB(1, 2, 3));
    EXPECT_EQ(d32.bits[4], 3);
    EXPECT_EQ(d32.bits[5], 2);
    EXPECT_EQ(d32.bits[6], 1);

    // Sizes beyond the limit are refused instead of allocated.
    BITMAPINFO huge{};
    huge.bmiHeader.biWidth = 40000;
    huge.bmiHeader.biHeight = 10;
    huge.bmiHeader.biBitCount = 32;
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_FALSE(CreateDIBSection(nullptr, &huge, DIB_RGB_COLORS, &bits, nullptr, 0));
    EXPECT_EQ(bits, nullptr);
}

TEST(GdiBlit, CopiesAndStretches) {
    DibDc src(2, 2, 24, false);
    SetPixel(src.dc, 0, 0, red);
    SetPixel(src.dc, 1, 0, blue);
    SetPixel(src.dc, 0, 1, white);
    SetPixel(src.dc, 1, 1, RGB(0, 0, 0));

    DibDc dst(6, 6, 32);
    dst.fill(RGB(0, 255, 0));
    ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, SRCCOPY));
    struct Case {
        int x, y;
        COLORREF expected;
    };
    const Case copy_cases[] = {
        {1, 1, red},          {2, 1, blue},           {1, 2, white},
        {2, 2, RGB(0, 0, 0)}, {0, 0, RGB(0, 255, 0)}, {3, 3, RGB(0, 255, 0)}};
    for (const Case& c : copy_cases) {
        EXPECT_EQ(GetPixel(dst.dc, c.x, c.y), c.expected) << c.x << "," << c.y;
    }

    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    const Case stretch_cases[] = {{0, 0, red},           {1, 1, red},   {2, 0, blue},
                                  {3, 1, blue},          {0, 3, white}, {3, 3, RGB(0, 0, 0)},
                                  {4, 4, RGB(0, 255, 0)}};
    for (const Case& c : stretch_cases) {
        EXPECT_EQ(GetPixel(dst.dc, c.x, c.y), c.expected) << c.x << "," << c.y;
    }

    // Halftone filters: a grey ramp stretched keeps its ends and blends in between.
    DibDc ramp(2, 1, 32);
    SetPixel(ramp.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(ramp.dc, 1, 0, RGB(200, 200, 200));
    DibDc wide(8, 1, 32);
    SetStretchBltMode(wide.dc, HALFTONE);
    StretchBlt(wide.dc, 0, 0, 8, 1, ramp.dc, 0, 0, 2, 1, SRCCOPY);
    int left = GetRValue(GetPixel(wide.dc, 0, 0));
    int mid = GetRValue(GetPixel(wide.dc, 4, 0));
    int right = GetRValue(GetPixel(wide.dc, 7, 0));
    EXPECT_LT(left, 40);
    EXPECT_GT(right, 160);
    EXPECT_GT(mid, left);
    EXPECT_LT(mid, right);

    // A monochrome source takes the destination's text and background colours.
    DibDc mask(2, 1, 1);
    SetPixel(mask.dc, 1, 0, white);
    SetTextColor(dst.dc, red);
    SetBkColor(dst.dc, blue);
    BitBlt(dst.dc, 0, 5, 2, 1, mask.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc, 0, 5), red);
    EXPECT_EQ(GetPixel(dst.dc, 1, 5), blue);

    // Colour to monochrome: the source's background colour becomes white, the rest black.
    DibDc colours(2, 1, 32);
    SetPixel(colours.dc, 0, 0, blue);
    SetPixel(colours.dc, 1, 0, red);
    SetBkColor(colours.dc, red);
    DibDc mono(2, 1, 1);
    BitBlt(mono.dc, 0, 0, 2, 1, colours.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono.dc, 1, 0), white);

    // Raster operations combine bit by bit.
    dst.fill(RGB(0x0F, 0xF0, 0x55));
    PatBlt(dst.dc, 0, 0, 1, 1, DSTINVERT);
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0xF0, 0x0F, 0xAA));
    BitBlt(dst.dc, 1, 0, 1, 1, src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0xF0, 0xF0, 0x55));
}

TEST(GdiBlit, AlphaBlendOfPremultipliedSource) {
    DibDc src(1, 1, 32);
    src.bits[0] = 0;    // B
    src.bits[1] = 0;    // G
    src.bits[2] = 128;  // R, premultiplied
    src.bits[3] = 128;  // A
    DibDc dst(1, 1, 32);
    dst.fill(RGB(0, 0, 200));
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, blend));
    COLORREF c = GetPixel(dst.dc, 0, 0);
    EXPECT_NEAR(GetRValue(c), 128, 1);
    EXPECT_NEAR(GetBValue(c), 100, 1);
}

TEST(GdiMapping, AnisotropicScalesToDevice) {
    DibDc d(20, 20, 32);
    d.fill(white);
    SetMapMode(d.dc, MM_ANISOTROPIC);
    SetWindowExtEx(d.dc, 192, 192, nullptr);
    SetViewportExtEx(d.dc, 96, 96, nullptr);
    POINT p{20, 10};
    LPtoDP(d.dc, &p, 1);
    EXPECT_EQ(p, (POINT{10, 5}));
    HBRUSH b = CreateSolidBrush(red);
    RECT r{0, 0, 20, 20};
    FillRect(d.dc, &r, b);
    DeleteObject(b);
    SetMapMode(d.dc, MM_TEXT);
    EXPECT_EQ(GetPixel(d.dc, 9, 9), red);
    EXPECT_EQ(GetPixel(d.dc, 10, 10), white);

    // A font of 24 logical units on a half-scale DC measures as 12 pixels, in logical units.
    LOGFONTW lf{};
    lf.lfHeight = -12;
    std::wcscpy(lf.lfFaceName, L"DejaVu Sans");
    HFONT small = CreateFontIndirect(&lf);
    lf.lfHeight = -24;
    HFONT big = CreateFontIndirect(&lf);
    SIZE device{}, logical{};
    HGDIOBJ old = SelectObject(d.dc, small);
    GetTextExtentPoint32(d.dc, L"Mat", 3, &device);
    SetMapMode(d.dc, MM_ANISOTROPIC);
    SetWindowExtEx(d.dc, 192, 192, nullptr);
    SetViewportExtEx(d.dc, 96, 96, nullptr);
    SelectObject(d.dc, big);
    GetTextExtentPoint32(d.dc, L"Mat", 3, &logical);
    EXPECT_NEAR(logical.cx, 2 * device.cx, 1);
    EXPECT_NEAR(logical.cy, 2 * device.cy, 1);
    SelectObject(d.dc, old);
    DeleteObject(small);
    DeleteObject(big);
}

TEST(GdiClip, ClipRectAndSurfaceOrigin) {
    DibDc d(10, 10, 32);
    d.fill(white);
    IntersectClipRect(d.dc, 2, 2, 4, 4);
    HBRUSH b = CreateSolidBrush(red);
    RECT all{0, 0, 10, 10};
    FillRect(d.dc, &all, b);
    EXPECT_EQ(GetPixel(d.dc, 2, 2), red);
    EXPECT_EQ(GetPixel(d.dc, 4, 4), white);
    RECT box;
    EXPECT_EQ(GetClipBox(d.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{2, 2, 4, 4}));
    SelectClipRgn(d.dc, nullptr);

    // A DC on a shared surface draws at its origin and only inside its visible rectangle.
    cairo_surface_t* surface = tarnix::platform::get_dc_surface(d.dc);
    ASSERT_NE(surface, nullptr);
    RECT visible{0, 0, 3, 3};
    HDC child = tarnix::platform::create_dc_for_surface(surface, 5, 5, &visible);
    cairo_surface_destroy(surface);
    d.fill(white);
    FillRect(child, &all, b);
    DeleteDC(child);
    EXPECT_EQ(GetPixel(d.dc, 5, 5), red);
    EXPECT_EQ(GetPixel(d.dc, 7, 7), red);
    EXPECT_EQ(GetPixel(d.dc, 8, 8), white);
    EXPECT_EQ(GetPixel(d.dc, 4, 4), white);
    DeleteObject(b);
}

TEST(GdiHandles, StaleHandlesFailCleanly) {
    HBRUSH b = CreateSolidBrush(red);
    ASSERT_TRUE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(b));
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(SelectObject(dc, b));
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(SelectObject(dc, GetStockObject(BLACK_PEN)));
    // Stock objects survive deletion, and a selected bitmap is not deleted.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
    DibDc d(2, 2, 32);
    EXPECT_FALSE(DeleteObject(d.bitmap));
    // A bitmap lives in one DC at a time.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(SelectObject(other, d.bitmap));
    DeleteDC(other);
}

TEST(GdiObjects, SystemColoursAndStockObjects) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    DibDc d(2, 2, 32);
    RECT r{0, 0, 2, 2};
    FillRect(d.dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(d.dc, 1, 1), GetSysColor(COLOR_HIGHLIGHT));
    SetDCBrushColor(d.dc, RGB(7, 8, 9));
    FillRect(d.dc, &r, HBRUSH(GetStockObject(DC_BRUSH)));
    EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(7, 8, 9));
    LOGFONTW lf;
    ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_LT(lf.lfHeight, 0);
    int saved = SaveDC(d.dc);
    SetTextColor(d.dc, red);
    RestoreDC(d.dc, saved);
    EXPECT_EQ(GetTextColor(d.dc), RGB(0, 0, 0));
    EXPECT_EQ(MulDiv(12, 120, 96), 15);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

namespace {

SIZE extent(HDC dc, const wchar_t* face, int height, const wchar_t* text, LONG weight = 400) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::wcscpy(lf.lfFaceName, face);
    HFONT f = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, f);
    SIZE s{};
    GetTextExtentPoint32(dc, text, int(std::wcslen(text)), &s);
    SelectObject(dc, old);
    DeleteObject(f);
    return s;
}

}  // namespace

TEST(GdiText, ExtentsGrowWithTheFontSize) {
    HDC ic = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
    SIZE last{};
    for (int h : {-8, -12, -16, -24, -48}) {
        SIZE s = extent(ic, L"Arial", h, L"Cut the mat");
        EXPECT_GT(s.cx, last.cx) << h;
        EXPECT_GT(s.cy, last.cy) << h;
        EXPECT_GE(s.cy, -h);
        last = s;
    }
    EXPECT_GT(extent(ic, L"Arial", -16, L"Mat", 700).cx, extent(ic, L"Arial", -16, L"Mat").cx);
    // "Arial" resolves to its metric twin; unknown faces fall back to DejaVu Sans.
    EXPECT_EQ(extent(ic, L"Arial", -20, L"Tarnix cut work").cx,
              extent(ic, L"Liberation Sans", -20, L"Tarnix cut work").cx);
    EXPECT_EQ(extent(ic, L"No Such Face", -20, L"Tarnix cut work").cx,
              extent(ic, L"DejaVu Sans", -20, L"Tarnix cut work").cx);
    EXPECT_EQ(extent(ic, L"Arial", -20, L"").cx, 0);

    LOGFONTW lf{};
    lf.lfHeight = -20;
    std::wcscpy(lf.lfFaceName, L"Arial");
    HFONT f = CreateFontIndirect(&lf);
    SelectObject(ic, f);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetrics(ic, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    // A positive height asks for the cell height.
    lf.lfHeight = tm.tmHeight;
    HFONT cell = CreateFontIndirect(&lf);
    SelectObject(ic, cell);
    TEXTMETRICW tm2;
    GetTextMetrics(ic, &tm2);
    EXPECT_NEAR(tm2.tmHeight, tm.tmHeight, 1);
    SelectObject(ic, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
    DeleteObject(cell);
    DeleteDC(ic);
}

TEST(GdiText, DrawTextPlacesAndMeasures) {
    DibDc d(120, 40, 32);
    LOGFONTW lf{};
    lf.lfHeight = -14;
    std::wcscpy(lf.lfFaceName, L"Arial");
    HFONT f = CreateFontIndirect(&lf);
    SelectObject(d.dc, f);
    SIZE s;
    GetTextExtentPoint32(d.dc, L"Mat", 3, &s);

    struct Case {
        const wchar_t* text;
        UINT format;
        LONG expected_width;  // -1: not above the rectangle's width
    };
    const Case cases[] = {
        {L"Mat", DT_SINGLELINE | DT_NOPREFIX, s.cx},
        {L"&Mat", DT_SINGLELINE, s.cx},
        {L"Mat and more and more words that do not fit", DT_SINGLELINE | DT_END_ELLIPSIS, -1},
    };
    for (const Case& c : cases) {
        RECT r{0, 0, 100, 40};
        int h = DrawText(d.dc, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(h, s.cy);
        if (c.expected_width >= 0) {
            EXPECT_EQ(r.right, c.expected_width);
        } else {
            EXPECT_LE(r.right, 100);
        }
    }
    RECT wrap{0, 0, 60, 0};
    int h = DrawText(d.dc, L"one two three four five six", -1, &wrap, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 2 * s.cy);
    EXPECT_LE(wrap.right, 60);

    // Right alignment puts ink at the right edge, none at the left.
    d.fill(white);
    SetBkMode(d.dc, TRANSPARENT);
    RECT r{0, 0, 120, 40};
    DrawText(d.dc, L"Mat", -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    auto ink_in = [&](int x0, int x1) {
        for (int y = 0; y < 40; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (GetPixel(d.dc, x, y) != white) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(ink_in(120 - s.cx, 120));
    EXPECT_FALSE(ink_in(0, 120 - s.cx - 1));

    d.fill(white);
    SetTextAlign(d.dc, TA_LEFT | TA_TOP | TA_UPDATECP);
    MoveToEx(d.dc, 3, 3, nullptr);
    TextOut(d.dc, 0, 0, L"Mat", 3);
    POINT pos;
    GetCurrentPositionEx(d.dc, &pos);
    EXPECT_EQ(pos.x, 3 + s.cx);
    EXPECT_TRUE(ink_in(3, 3 + s.cx));
    SelectObject(d.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(GdiRegions, CombineAndQuery) {
    struct Case {
        int mode;
        int kind;
        RECT box;
        POINT inside, outside;
    };
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {6, 6}, {2, 2}},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 2}, {6, 6}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {6, 6}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {6, 6}, {12, 12}},
    };
    for (const Case& c : cases) {
        HRGN a = CreateRectRgn(0, 0, 10, 10);
        HRGN b = CreateRectRgn(5, 5, 15, 15);
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
        RECT box;
        GetRgnBox(out, &box);
        EXPECT_EQ(box, c.box) << c.mode;
        EXPECT_TRUE(PtInRegion(out, c.inside.x, c.inside.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(out, c.outside.x, c.outside.y)) << c.mode;
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(out);
    }
    // A DC clipped to a region with a hole leaves the hole alone.
    DibDc d(6, 6, 32);
    d.fill(white);
    HRGN all = CreateRectRgn(0, 0, 6, 6);
    HRGN hole = CreateRectRgn(2, 2, 4, 4);
    CombineRgn(all, all, hole, RGN_DIFF);
    SelectClipRgn(d.dc, all);
    HBRUSH b = CreateSolidBrush(red);
    RECT r{0, 0, 6, 6};
    FillRect(d.dc, &r, b);
    EXPECT_EQ(GetPixel(d.dc, 0, 0), red);
    EXPECT_EQ(GetPixel(d.dc, 3, 3), white);
    DeleteObject(b);
    DeleteObject(all);
    DeleteObject(hole);
}

TEST(GdiBlit, StretchDIBitsCountsBottomUpRowsFromTheBottom) {
    // 2 x 2, 24 bits, bottom-up: the first stored row is the bottom one.
    const unsigned char bits[] = {255, 0, 0,   255, 0, 0,   0, 0,   // bottom: blue, blue
                                  0,   0, 255, 0,   0, 255, 0, 0};  // top: red, red
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    DibDc d(2, 2, 32);
    EXPECT_EQ(StretchDIBits(d.dc, 0, 0, 2, 2, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(GetPixel(d.dc, 0, 0), red);
    EXPECT_EQ(GetPixel(d.dc, 1, 1), blue);
    // Source row 0 of a bottom-up DIB is the bottom row.
    d.fill(white);
    StretchDIBits(d.dc, 0, 0, 2, 1, 0, 0, 2, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(d.dc, 0, 0), blue);
    EXPECT_EQ(GetPixel(d.dc, 0, 1), white);
}

TEST(GdiIcons, DrawWithTheirAlpha) {
    DibDc colour(2, 1, 32);
    colour.bits[2] = 255;  // red, opaque
    colour.bits[3] = 255;
    // the second pixel stays fully transparent
    ICONINFO info;
    info.hbmColor = colour.bitmap;
    HICON icon = CreateIconIndirect(&info);
    ASSERT_TRUE(icon);
    DibDc d(2, 1, 32);
    d.fill(blue);
    ASSERT_TRUE(DrawIconEx(d.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(d.dc, 0, 0), red);
    EXPECT_EQ(GetPixel(d.dc, 1, 0), blue);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(d.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}
