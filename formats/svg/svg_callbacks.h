// SvgRenderCallbacks: the record of plain function pointers through which the SVG reader reports.
#pragma once

#include <cstdint>

#include "formats/svg/svg_types.h"

namespace qbsvgparser {

// Every entry receives `userData` first. A null entry is skipped. Pointers handed to an entry
// stay valid until the next parse or the parser's destruction.
struct SvgRenderCallbacks {
    void* userData = nullptr;
    void (*BeginGroup)(void*, double opacity, const char* name, const SvgStyle*) = nullptr;
    void (*EndGroup)(void*, double opacity) = nullptr;
    void (*BeginElement)(void*, const char* id, const SvgStyle*) = nullptr;
    void (*EndElement)(void*) = nullptr;
    void (*BeginPattern)(void*, double opacity, const char* id, const SvgStyle*) = nullptr;
    void (*EndPattern)(void*, double opacity) = nullptr;
    void (*MoveTo)(void*, double x, double y) = nullptr;
    void (*LineTo)(void*, double x, double y) = nullptr;
    void (*CurveTo)(void*, double x1, double y1, double x2, double y2, double x3,
                    double y3) = nullptr;
    void (*QuadraticCurveTo)(void*, double x1, double y1, double x3, double y3) = nullptr;
    void (*ArcTo)(void*, double rx, double ry, double rotation, std::int32_t largeArc,
                  std::int32_t sweep, double x, double y) = nullptr;
    void (*ClosePath)(void*) = nullptr;
    void (*SetColor)(void*, const SvgColor*) = nullptr;
    void (*SetFillOpacity)(void*, double) = nullptr;
    void (*SetFillPaint)(void*, const SvgPaint*) = nullptr;
    void (*SetFillRule)(void*, std::int32_t) = nullptr;
    void (*SetFontFamily)(void*, const char*) = nullptr;
    void (*SetFontSize)(void*, double) = nullptr;
    void (*SetFontStyle)(void*, std::int32_t) = nullptr;
    void (*SetFontWeight)(void*, std::int32_t) = nullptr;
    void (*SetOpacity)(void*, double) = nullptr;
    void (*SetStrokeDashArray)(void*, const double* values, std::int32_t count) = nullptr;
    void (*SetStrokeDashOffset)(void*, const SvgLength*) = nullptr;
    void (*SetStrokeLineCap)(void*, std::int32_t) = nullptr;
    void (*SetStrokeLineJoin)(void*, std::int32_t) = nullptr;
    void (*SetStrokeMiterLimit)(void*, double) = nullptr;
    void (*SetStrokeOpacity)(void*, double) = nullptr;
    void (*SetStrokePaint)(void*, const SvgPaint*) = nullptr;
    void (*SetStrokeWidth)(void*, const SvgLength*) = nullptr;
    void (*SetVisibility)(void*, bool visible) = nullptr;
    void (*SetTextAnchor)(void*, std::int32_t) = nullptr;
    void (*Transform)(void*, double a, double b, double c, double d, double e, double f) = nullptr;
    void (*ApplyViewBox)(void*, const SvgViewBox*, const SvgLength* x, const SvgLength* y,
                         const SvgLength* width, const SvgLength* height) = nullptr;
    void (*SetViewportDimension)(void*, const SvgLength* width, const SvgLength* height) = nullptr;
    void (*RenderLine)(void*, const SvgLength* x1, const SvgLength* y1, const SvgLength* x2,
                       const SvgLength* y2) = nullptr;
    void (*RenderPath)(void*) = nullptr;
    void (*RenderEllipse)(void*, const SvgLength* cx, const SvgLength* cy, const SvgLength* rx,
                          const SvgLength* ry) = nullptr;
    void (*RenderRect)(void*, const SvgLength* x, const SvgLength* y, const SvgLength* width,
                       const SvgLength* height, const SvgLength* rx, const SvgLength* ry) = nullptr;
    void (*RenderText)(void*, const SvgLength* x, const SvgLength* y, const char* text) = nullptr;
    void (*Reserved)(void*) = nullptr;
    void (*RenderImage)(void*, const std::uint8_t* pixels, std::uint32_t width,
                        std::uint32_t height, const SvgLength* x, const SvgLength* y,
                        const SvgLength* w, const SvgLength* h) = nullptr;
    void (*BeginClip)(void*, const char* id) = nullptr;
    void (*EndClip)(void*) = nullptr;
    void (*BeginClipPath)(void*, const char* id) = nullptr;
    void (*EndClipPath)(void*) = nullptr;
    void (*BeginMask)(void*, const char* id) = nullptr;
    void (*EndMask)(void*) = nullptr;
    void (*BeginMaskContent)(void*, const char* id) = nullptr;
    void (*EndMaskContent)(void*) = nullptr;
};

}  // namespace qbsvgparser
