// Argument checks, the atomic write and plotter lengths of the plot-file and G-code exporters.
#include "formats/foreign/detail/export_steps.h"

#include <cmath>
#include <limits>

#include "core/files/file_path.h"
#include "formats/foreign/object_exporter.h"
#include "platform/sys/atomic_file.h"

namespace tarnix::formats::detail {

std::string export_argument_problem(const CQB_VemoDocument* document, const CQB_VemoPage* page,
                                    const CQB_FilePath& path,
                                    const CQB_VemoObjectExporterOptions* options) {
    if (page == nullptr) {
        return "There is no page to export.";
    }
    if (document == nullptr || options == nullptr) {
        return "There is no document or no options to export with.";
    }
    if (path.IsEmpty()) {
        return "There is no file name to export to.";
    }
    return {};
}

std::string write_export_file(const CQB_FilePath& path, const std::string& text) {
    const std::string target = path.GetPathUtf8();
    if (!tarnix::platform::replace_file_atomically(target, text.data(), text.size())) {
        return "The file " + target + " could not be written; an existing file was kept.";
    }
    return {};
}

namespace {

bool plotter_length(double inches, std::int32_t units, std::int32_t& out) {
    const double value = std::trunc(inches * units);
    if (!(std::fabs(value) <= std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

bool set_page_size(const CQB_VemoDocument& document, CQB_VemoObjectExporterOptions& options,
                   std::int32_t& width_units, std::int32_t& height_units) {
    CQB_VemoObjectExporter::GetPageSizeInches(document, options.width, options.height);
    return plotter_length(options.width, options.plotter_units, width_units) &&
           plotter_length(options.height, options.plotter_units, height_units);
}

}  // namespace tarnix::formats::detail
