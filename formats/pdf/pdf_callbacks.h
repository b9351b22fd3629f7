// CQB_PdfCallbacks: the plain function pointers through which the PDF page reader reports.
#pragma once

#include <cstdint>

class CQB_PdfImportContext;
class CQB_PdfGfxState;
class CQB_PdfTextState;
class CQB_PdfImage;
class CQB_PdfTilingPattern;
class CQB_PDFParser_Gradient;

// The user data comes last unless the entry says otherwise. A null entry is skipped; the
// operator's other effects still happen.
struct CQB_PdfCallbacks {
    // Left, top, right, bottom in PDF points.
    void (*onPageBox)(const double* box, void* user) = nullptr;
    void (*onMoveTo)(double x, double y, void* user) = nullptr;
    void (*onLineTo)(double x, double y, void* user) = nullptr;
    void (*onCurveTo)(double x1, double y1, double x2, double y2, double x3, double y3,
                      void* user) = nullptr;
    void (*onRectangle)(double x, double y, double width, double height, void* user) = nullptr;
    void (*onClosePath)(void* user) = nullptr;
    void (*onStroke)(void* user) = nullptr;
    // W (0) or W* (1): the clip shape's rule, as for onFill.
    void (*onClip)(std::int32_t evenOdd, void* user) = nullptr;
    void (*onSoftMaskBegin)(void* user, CQB_PdfImportContext* context) = nullptr;
    void (*onSoftMaskEnd)(void* user, CQB_PdfGfxState* restored, bool ended) = nullptr;
    // After the content of a soft mask's group has run (inside placed-content calls); not
    // raised for a mask without content.
    void (*onSoftMaskContentEnd)(void* user) = nullptr;
    // 0 nonzero winding, 1 even-odd.
    void (*onFill)(std::int32_t evenOdd, void* user) = nullptr;
    // Reserved: never raised.
    void (*onFinishPath)(void* user) = nullptr;
    void (*onEndPath)(void* user) = nullptr;
    void (*onFillStroke)(std::int32_t evenOdd, void* user) = nullptr;
    void (*onCloseFillStroke)(std::int32_t evenOdd, void* user) = nullptr;
    // 0 Normal to 11 Exclusion.
    void (*onBlendMode)(std::int32_t mode, void* user) = nullptr;
    void (*onDash)(const std::int32_t* lengths, std::int32_t count, void* user) = nullptr;
    void (*onStrokeOpacity)(double opacity, void* user) = nullptr;
    void (*onFillOpacity)(double opacity, void* user) = nullptr;
    void (*onMiterLimit)(double limit, void* user) = nullptr;
    void (*onLineCap)(std::int32_t cap, void* user) = nullptr;
    void (*onLineJoin)(std::int32_t join, void* user) = nullptr;
    void (*onLineWidth)(double width, void* user) = nullptr;
    // Components 0 to 1.
    void (*onStrokeRgb)(double r, double g, double b, void* user) = nullptr;
    void (*onFillRgb)(double r, double g, double b, void* user) = nullptr;
    void (*onConcatMatrix)(double a, double b, double c, double d, double e, double f,
                           void* user) = nullptr;
    void (*onSaveState)(void* user) = nullptr;
    void (*onRestoreState)(void* user) = nullptr;
    void (*onBeginCompatibility)(void* user) = nullptr;
    void (*onEndCompatibility)(void* user) = nullptr;
    void (*onShading)(CQB_PDFParser_Gradient* gradient, void* user) = nullptr;
    void (*onPatternFill)(CQB_PdfTilingPattern* pattern, void* user) = nullptr;
    void (*onImage)(CQB_PdfImage* image, void* user) = nullptr;
    void (*onBeginText)(void* user) = nullptr;
    void (*onEndText)(void* user) = nullptr;
    void (*onShowText)(CQB_PdfTextState* text, void* user) = nullptr;
    // Around the content of a form drawn by Do and of each tiling-pattern cell: that content
    // runs in a state of its own, so what it sets without q and Q ends with it.
    void (*onBeginPlacedContent)(void* user) = nullptr;
    void (*onEndPlacedContent)(void* user) = nullptr;
};
