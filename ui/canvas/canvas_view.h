// CanvasView: the canvas's geometry without a window: the mat layout, zoom, scroll position and
// the mapping between client pixels and document inches.
#pragma once

#include <cstdint>

#include "geometry/kit/box.h"
#include "platform/win/win_defs.h"

namespace tarnix::ui {

// Flags of SetMatSize and its relatives.
inline constexpr std::uint32_t kMatLandscape = 1;
inline constexpr std::uint32_t kMatExchangeMaterial = 2;
inline constexpr std::uint32_t kMatDrawNow = 4;

// How a ruler counts in a display unit (0 inches, 1 millimetres, 2 centimetres): units per inch
// of the numbered marks, the step of the numbers, the ticks per numbered mark and its pixels.
struct RulerScale {
    double factor = 1;
    int number_step = 1;
    int ticks = 4;
    double unit_pixels = 96;
};
RulerScale ruler_scale_for(int unit, double zoom);

class CanvasView {
public:
    virtual ~CanvasView() = default;
    static constexpr double kPixelsPerInch = 96.0;
    // Each side of a drawing surface is kept within 1..32767 pixels.
    static constexpr int kMaxSurfaceSide = 32767;
    // Fitted zoom factors stay strictly inside what the main window accepts (0.01 to 100), so
    // the content rectangle keeps within 32 bits.
    static constexpr double kMinFitZoom = 0.0101;
    static constexpr double kMaxFitZoom = 99.99;

    // Steps 1 to 4 of a mat layout: the sizes, the zoom-scaled border and inset, the content.
    void set_mat_size(double width, double height, std::uint32_t flags);
    // Stores the material size; flag 2 exchanges the shown pair.
    void set_material_size(double width, double height, std::uint32_t flags);
    // The content rectangle and page origin for a mat of W x H whole inches.
    void layout_content(int width, int height);
    // The client size and the ruler bands that follow it.
    void set_client_size(int width, int height);
    // A surface side for the client size.
    static int surface_side(int client_side);

    // Client pixels and document inches.
    void client_to_document(double px, double py, double* x, double* y) const;
    void document_to_client(double x, double y, double* px, double* py) const;
    ::win::RECT document_rect_to_client(const geometry::Box& inches) const;
    // A rectangle in 1/96 inch (left, top, right, bottom).
    ::win::RECT unit_rect_to_client(const ::win::RECT& units) const;
    bool is_point_visible(double x, double y) const;
    void visible_center(double* x, double* y) const;
    void visible_quarter_point(double* x, double* y) const;

    // The scrollable content including its margins, and how far it scrolls.
    void content_size(int* width, int* height) const;
    void scroll_limits(int* width, int* height) const;
    // The scroll position that brings a document point to the middle of the client area; a
    // coordinate of exactly 0 scrolls that axis to its start.
    void scroll_to_center(double x, double y, int* sx, int* sy) const;
    // The zoom that fits a rectangle in 1/96 inch into the client area; false for a rectangle
    // without width or height.
    bool fit_rect_zoom(const geometry::Box& units, double* zoom) const;
    // The zoom that fits a medium of the given inches (mode above 1: the width only). Reads the
    // border and inset as they stand, so the caller lays out at zoom 1 first.
    double fit_zoom(int mode, double media_width, double media_height) const;
    // Whether a guideline at `line` inches lies within 2 pixels of `press` inches.
    bool near_line(double line, double press) const;

    double matWidth = 12;
    double matHeight = 12;
    std::uint8_t landscape = 1;
    double orientedMatWidth = 12;
    double orientedMatHeight = 12;
    std::int32_t matWholeWidth = 12;
    std::int32_t matWholeHeight = 12;
    double materialWidth = 12;
    double materialHeight = 12;
    double orientedMaterialWidth = 12;
    double orientedMaterialHeight = 12;
    double zoom = 1.0;
    std::int32_t scrollX = 0;
    std::int32_t scrollY = 0;
    std::int32_t marginX = 16;
    std::int32_t marginY = 16;
    std::int32_t matBorderX = 40;
    std::int32_t matBorderY = 40;
    std::int32_t matInsetX = 12;
    std::int32_t matInsetY = 12;
    // Read by the mat pictures.
    std::int32_t matPictureValues[2] = {6, 10};
    std::int32_t rulerSize = 20;
    std::int32_t pageOriginX = 68;
    std::int32_t pageOriginY = 68;
    ::win::RECT contentRect{0, 0, 0, 0};
    ::win::POINT pageOriginInParent{0, 0};
    double matRectInches[4] = {0, 0, 12, 12};
    ::win::RECT topRulerRect{0, 0, 0, 20};
    ::win::RECT leftRulerRect{0, 0, 20, 0};
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::uint8_t rulersVisible = 0;

protected:
    // Called after every content layout, for what a window adds to it.
    virtual void content_laid_out() {}
};

}  // namespace tarnix::ui
