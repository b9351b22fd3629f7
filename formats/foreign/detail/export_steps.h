// Steps the plot-file and G-code exporters share around their own output.
#pragma once

#include <cstdint>
#include <string>

class CQB_FilePath;
class CQB_VemoDocument;
class CQB_VemoPage;
struct CQB_VemoObjectExporterOptions;

namespace tarnix::formats::detail {

// Why an export cannot start (no page, no document or options, no path); empty when it can.
std::string export_argument_problem(const CQB_VemoDocument* document, const CQB_VemoPage* page,
                                    const CQB_FilePath& path,
                                    const CQB_VemoObjectExporterOptions* options);
// Replaces the file at `path` with `text` in one step; the reason on failure (the old file is
// then kept), empty on success.
std::string write_export_file(const CQB_FilePath& path, const std::string& text);
// `inches` times `units` per inch, truncated; false when it does not fit a plotter coordinate.
bool plotter_length(double inches, std::int32_t units, std::int32_t& out);

}  // namespace tarnix::formats::detail
