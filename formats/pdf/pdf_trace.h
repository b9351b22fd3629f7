// PdfTraceRecorder: a callback table that writes every page-reader call as one text line
// (tests, fuzzing and diagnostics).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class CQB_PdfImportContext;

namespace tarnix::pdf {

// Lines read "name arg arg ...", numbers in the shortest C-locale form; a dash as
// "onDash [3 2]"; shown text as "onShowText runs=A|B kerning=-120 font=Helvetica size=11",
// units outside ASCII as \uXXXX; a pattern as "onPatternFill 10 10" (its steps).
class PdfTraceRecorder {
public:
    // Points the context's user data and every callback at this recorder.
    void Attach(CQB_PdfImportContext& context);

    std::vector<std::string> lines;
    // Lines are kept only while fewer than this; the count still grows.
    std::size_t maxLines = 1000000;
    std::size_t count = 0;
    // When set, every pattern handed over paints its cells over `patternBox` (x1, y1, x2, y2),
    // between the "onPatternFill" line and the next; the recorder deletes the pattern.
    bool paintPatterns = false;
    std::array<double, 4> patternBox{};

    void add(std::string line);
};

}  // namespace tarnix::pdf
