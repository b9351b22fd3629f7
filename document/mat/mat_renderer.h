// CQB_VemoMatRenderer: the picture of the cutting mat that stands in for a project's preview.
#pragma once

#include <cstdint>

#include "core/draw/draw_context.h"
#include "document/mat/mat_document_view.h"

class CQB_VemoMatRenderer : public CQB_DrawContext {
public:
    // Colours, 0x00BBGGRR.
    static constexpr win::COLORREF kPageBackground = win::RGB(255, 248, 219);
    static constexpr win::COLORREF kLightLine = win::RGB(195, 218, 234);
    static constexpr win::COLORREF kDarkLine = win::RGB(114, 162, 197);
    static constexpr win::COLORREF kRim = win::RGB(0, 0, 0);
    static constexpr win::COLORREF kWorkArea = win::RGB(255, 255, 255);
    // Pixels per unit at scale 1.
    static constexpr double kCellPixels = 96.0;

    // Sets the columns and rows, the inner offsets and the surface rectangle.
    void ComputeMatLayout(std::int32_t columns, std::int32_t rows, win::RECT& rect);
    // Background, mat, grid, cutting area, rulers, unit numbers and orientation arrow. A null
    // document has no cut margins and takes its orientation from the landscape flag.
    void DrawMatImage(const CQB_VemoMatDocumentView* document);
    // The light and dark grid lines from `origin` over columns x rows cells.
    void DrawGrid(const win::POINT& origin);

    std::int32_t columns = 0;
    std::int32_t rows = 0;
    win::RECT mat_rect{};
    std::int32_t inner_x = 0;
    std::int32_t inner_y = 0;
    std::uint8_t landscape = 0;
    std::int32_t outer_x = 0;
    std::int32_t outer_y = 0;
    std::int32_t band_x = 0;
    std::int32_t band_y = 0;
    std::int32_t gap_x = 0;
    std::int32_t gap_y = 0;
    std::int32_t tick_length = 6;
    std::int32_t label_size = 0;
    std::int32_t unused_twenty = 20;
    double scale = 1.0;
    std::uint8_t draw_mat = 0;

private:
    double cell() const { return kCellPixels * scale; }
    // The grid's right and bottom edge, set while drawing.
    std::int32_t grid_right_ = 0;
    std::int32_t grid_bottom_ = 0;
};

// Lays out and draws the mat of `width` x `height` units (the document's media size); false when
// the surface could not be made.
bool DrawCuttingMat(CQB_VemoMatRenderer& renderer, double width, double height, bool landscape,
                    const CQB_VemoMatDocumentView* document);
