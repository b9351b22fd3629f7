// SvgTraceRecorder: a callback table that writes every reader call as one text line (tests,
// fuzzing and diagnostics).
#pragma once

#include <string>
#include <vector>

#include "formats/svg/svg_callbacks.h"

namespace qbsvgparser {

// Lines read "Name arg arg ...": numbers rounded to 1e-9 in the shortest C-locale form, lengths
// as value and unit ("50%", "10mm", "12px"), missing texts as "-".
class SvgTraceRecorder {
public:
    SvgTraceRecorder();
    // Points every entry of `callbacks` at this recorder.
    void Attach(SvgRenderCallbacks& callbacks);

    std::vector<std::string> lines;
    // Off: the style setters (Set...) are left out of the trace.
    bool recordStyle = true;
    // Lines are kept only while fewer than this; the count still grows.
    std::size_t maxLines = 1000000;
    std::size_t count = 0;

    void add(std::string line);
    void add_style(std::string line);
};

std::string svg_trace_number(double value);
std::string svg_trace_length(const SvgLength* length);

}  // namespace qbsvgparser
