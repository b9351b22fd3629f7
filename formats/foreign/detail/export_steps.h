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
// The page in inches into the options' `width` and `height`, and in the options' plotter units
// (truncated) into `width_units` and `height_units`; false when those do not fit 32 bits.
bool set_page_size(const CQB_VemoDocument& document, CQB_VemoObjectExporterOptions& options,
                   std::int32_t& width_units, std::int32_t& height_units);

}  // namespace tarnix::formats::detail
