// CQB_VemoObjectWeedBox: a box cut around a design with weeding lines across the waste, fitted
// so that each line stays out of (or inside) the design's outlines as its mode says.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/objects/object.h"

class CQB_VemoObjectShape;

struct CQB_VemoWeedLine {
    // Low byte of `flags`: the mode; these bits say which way the line runs.
    static constexpr std::int32_t kHorizontal = 0x1000;
    static constexpr std::int32_t kVertical = 0x2000;
    enum Mode : std::int32_t {
        kBetweenObjects = 0,
        kInsideObjects = 1,
        kGapAtPoint = 2,
        kOutsideIncludingHoles = 3
    };

    double x = 0, y = 0;  // inches
    std::int32_t flags = 0;
    std::vector<double> segments;  // internal units, (start, end) pairs along the line

    std::int32_t mode() const { return flags & 0xFF; }
    bool horizontal() const { return (flags & kHorizontal) != 0; }
};

class CQB_VemoObjectWeedBox : public CQB_VemoObject {
public:
    using LineList = std::vector<std::unique_ptr<CQB_VemoWeedLine>>;

    CQB_VemoObjectWeedBox();
    ~CQB_VemoObjectWeedBox() override;

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override;

    // `design` stays the caller's and must outlive the box's use of it.
    bool BuildAround(const std::vector<CQB_VemoObject*>* design, double margin_x, double margin_y);
    bool Refit(double margin_x, double margin_y);
    void SetShowBorder(bool show);
    bool AddHorizontalLine(double x, double y, std::int32_t mode);
    bool AddVerticalLine(double x, double y, std::int32_t mode);
    CQB_VemoWeedLine* FindLineNear(double x, double y, double tolerance);
    bool RemoveLine(LineList& list, const CQB_VemoWeedLine* line);
    void ClearLines(LineList& list);
    // The border and line segments as one red hairline shape; null when it would be empty.
    std::unique_ptr<CQB_VemoObjectShape> BuildLinesShape() const;

    // Recomputes one line's segments against `objects`.
    void ComputeSegments(CQB_VemoWeedLine& line) const;

    double box[4] = {0, 0, 0, 0};  // x1, y1, x2, y2 in inches
    LineList vertical_lines;
    LineList horizontal_lines;
    const std::vector<CQB_VemoObject*>* objects = nullptr;
    std::uint8_t show_border = 1;

private:
    bool fit_box(double margin_x, double margin_y);
    void recompute_all();
};
