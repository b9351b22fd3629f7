// CQB_DrawContext: the program's one drawing surface, a cairo context on an image, DIB-section
// or printer surface, with a GDI font, an optional memory canvas and the shared drawing state.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/draw/font.h"
#include "core/text/color.h"
#include "platform/gdi/win_types.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CQB_FilePath;
class CQB_Image;
class CQB_MemoryCanvas;
class CQB_WString;
struct CQB_IconRecord;

namespace tarnix::platform {
class DibSurface;
}

namespace tarnix::core {

// What the drawing context reads of a design object's gradient fill; the object model fills it.
struct DrawGradient {
    struct Stop {
        double offset = 0;  // 0..1
        CQB_Color color;
        double opacity = 1;  // 0..1
    };
    int type = 0;  // 1 radial, anything else linear
    double start_x = 0, start_y = 0;
    double end_x = 0, end_y = 0;
    double start_handle_x = 0, start_handle_y = 0;
    double end_handle_x = 0, end_handle_y = 0;
    std::vector<Stop> stops;
};

}  // namespace tarnix::core

class CQB_DrawContext {
public:
    CQB_DrawContext();
    ~CQB_DrawContext();
    CQB_DrawContext(const CQB_DrawContext&) = delete;
    CQB_DrawContext& operator=(const CQB_DrawContext&) = delete;

    // Kinds: 1 and 8 a 32-bit premultiplied image, 2 and 6 a DIB section, 7 a DIB section with
    // its image view, 3 the printer DC's surface, 4 no surface, 5 an 8-bit alpha image.
    bool CreateSurface(int width, int height, std::uint32_t kind, win::HDC printer_dc = nullptr);
    bool DestroySurface();
    bool Release();

    void SetColor(win::COLORREF packed);
    void SetColorAlpha(win::COLORREF packed, double alpha);
    void SetColorValue(const CQB_Color& color);
    void SelectFont(const CQB_Font& font);
    void DrawText(const wchar_t* text, const win::RECT& rect, int alignment);
    void DrawTextGdi(const CQB_WString& text, int x, int y);
    // Text laid out by Pango on `cr` (its transform honoured) in the current source, with a
    // "Sans" font of `size` user units: centred in the box, or with kTextAtBaseline starting at
    // (left, top) on its first baseline, or with kTextEndAtBaseline ending at (right, top).
    static constexpr unsigned kTextCentred = 0;
    static constexpr unsigned kTextAtBaseline = 1;
    static constexpr unsigned kTextEndAtBaseline = 2;
    void DrawTextLayout(const wchar_t* text, double left, double top, double right, double bottom,
                        double size, unsigned placement);

    void FillRect(const win::RECT& rect, win::COLORREF packed);
    void FillRectD(double left, double top, double right, double bottom, win::COLORREF packed);
    void StrokeRect(const win::RECT& rect, win::COLORREF packed);
    void FillRectAlpha(const win::RECT& rect, win::COLORREF packed, double alpha);
    void FillRoundRect(const win::RECT& rect, double radius, win::COLORREF packed);
    void DrawSunkenFrame(const win::RECT& rect);
    bool Clip(bool keep_path);
    void FillGradient(const tarnix::core::DrawGradient& gradient, double opacity, unsigned flags);
    void Clear(win::COLORREF packed);
    void ClearTransparent();

    bool BlitToWindow(const win::POINT* source, win::HWND window, const win::RECT* dest);
    bool BlitToDC(int source_x, int source_y, win::HDC dc, int x, int y, int width, int height);
    bool StretchToDC(const win::RECT& source, win::HDC dc, const win::RECT& dest);
    bool DrawIcon(const CQB_IconRecord& icon, int x, int y, int width, int height);
    win::HBITMAP CreateDibSection(win::HDC dc);

    int GetStride() const;
    bool CopyToImage(CQB_Image& image);
    std::unique_ptr<CQB_Image> ToImage();
    void DrawImage(const CQB_Image& image, int x, int y, bool flip);

    void DrawSurfaceRect(double x, double y, double source_x, double source_y, double width,
                         double height, CQB_DrawContext& destination);
    void DrawOnto(const win::POINT* source, CQB_DrawContext& destination, const win::RECT* dest);

    bool SavePng(const CQB_FilePath& path);
    bool SavePngResampled(const CQB_FilePath& path);

    // The DC of the surface: the DIB section's memory DC, or the printer DC; null otherwise.
    win::HDC GetSurfaceDC() const;
    int Width() const { return surface_rect.right - surface_rect.left; }
    int Height() const { return surface_rect.bottom - surface_rect.top; }

    std::unique_ptr<CQB_MemoryCanvas> canvas;
    cairo_surface_t* surface = nullptr;
    cairo_surface_t* image_view = nullptr;
    cairo_t* cr = nullptr;
    CQB_Font font;
    win::HGDIOBJ surface_dc_previous_font;
    win::RECT surface_rect;
    std::int32_t bits_per_pixel = 24;
    std::int32_t save_depth = 0;
    double resolution[2] = {96.0, 96.0};
    double zoom = 1.0;
    std::uint32_t kind = 0;
    CQB_Color current_color;

private:
    // The surface's pixels as straight (not premultiplied) rows for the PNG writer: R, G, B, A
    // for 32-bit kinds, R, G, B for the DIB kinds, grey for the alpha kind.
    bool straight_pixels(std::unique_ptr<std::uint8_t[]>& out, int& bits) const;

    std::unique_ptr<tarnix::platform::DibSurface> dib_;
    win::HDC printer_dc_;
};
