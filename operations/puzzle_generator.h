// Puzzle generator: a jigsaw of rows and columns with a knob on every piece edge, as one shape.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "geometry/kit/cubic_bezier.h"

class CQB_VemoObject;

struct CQB_VemoPuzzleSettings {
    double width = 0.0;
    double height = 0.0;
    double cornerRadius = 0.0;
    std::int32_t rows = 1;
    std::int32_t columns = 1;
    double horizontalVariance = 0.0;
    double verticalVariance = 0.0;
};

struct CQB_VemoPuzzlePieces {
    using Edge = std::vector<CQB_VemoCubicBezier>;
    std::vector<Edge> verticalLines;
    std::vector<Edge> horizontalLines;
    std::vector<Edge> tabbedEdges;
};

class CQB_VemoPuzzleGenerator {
public:
    // More rows or columns than this make no sensible puzzle and cost memory without end.
    static constexpr std::int32_t kMaxCells = 1000;
    // Sides within kMaxCells can still multiply to a shape of tens of millions of nodes.
    static constexpr std::int64_t kMaxPieces = 100000;

    // Seeded from a random device: two runs give different puzzles.
    CQB_VemoPuzzleGenerator();
    // A fixed seed repeats one puzzle.
    explicit CQB_VemoPuzzleGenerator(std::uint32_t seed);

    // The frame and one open sub-path per tabbed edge; null for rows or columns outside
    // 1..kMaxCells, more than kMaxPieces pieces or sizes that are not finite. Uses the current
    // display unit scale.
    std::unique_ptr<CQB_VemoObject> Generate(const CQB_VemoPuzzleSettings& settings);
    // The same at a given unit scale; the pieces stay readable afterwards.
    std::unique_ptr<CQB_VemoObject> Generate(const CQB_VemoPuzzleSettings& settings,
                                             double unitScale);

    void AddHorizontalTabs(const CQB_VemoPuzzlePieces::Edge& line);
    void AddVerticalTabs(const CQB_VemoPuzzlePieces::Edge& line);
    std::unique_ptr<CQB_VemoObject> BuildShape();

    const CQB_VemoPuzzlePieces& pieces() const { return pieces_; }
    double cellWidth() const { return cellWidth_; }
    double cellHeight() const { return cellHeight_; }

private:
    // One draw of 0..32767, reduced modulo n (n >= 1).
    std::int64_t draw(std::int64_t n);
    void add_tabs(const CQB_VemoPuzzlePieces::Edge& line, bool acrossX);

    std::mt19937 engine_;
    double unitScale_ = 1.0;
    double cellWidth_ = 0.0;
    double cellHeight_ = 0.0;
    CQB_VemoPuzzleSettings settings_;
    CQB_VemoPuzzlePieces pieces_;
};
