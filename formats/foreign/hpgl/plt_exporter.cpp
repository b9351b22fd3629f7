// The plot-file exporter: header, one PU and PD run per sub-path with curves flattened, trailer.
#include "formats/foreign/hpgl/plt_exporter.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/text/c_format.h"
#include "document/objects/object.h"
#include "formats/foreign/detail/cubic_steps.h"
#include "formats/foreign/detail/export_steps.h"

namespace {

using tarnix::formats::detail::CubicPoints;
using tarnix::formats::detail::export_argument_problem;
using tarnix::formats::detail::set_page_size;
using tarnix::formats::detail::write_export_file;

// Plotter units per curve segment for curve resolutions Low (and unknown), Normal and High.
double curve_step(std::int32_t resolution) {
    switch (resolution) {
        case 1:
            return 30.0;
        case 2:
            return 10.0;
        default:
            return 40.0;
    }
}

// PU and PD commands from the outline walk, which hands out plotter units before truncation.
class PlotCommands final : public ExportPathSink {
public:
    PlotCommands(std::string& out, std::int32_t page_width, std::int32_t page_height,
                 std::int32_t origin, double step)
        : out_(out), width_(page_width), height_(page_height), origin_(origin), step_(step) {}

    void MoveTo(double x, double y) override { write("PU", x, y); }
    void LineTo(double x, double y) override { write("PD", x, y); }
    void CurveTo(double x1, double y1, double x2, double y2, double x, double y) override {
        if (!truncate(x, y)) {
            return;
        }
        const CubicPoints curve{current_, {x1, y1}, {x2, y2}, {x, y}};
        const int n = tarnix::formats::detail::cubic_step_count(curve, step_);
        for (int i = 1; i <= n; ++i) {
            const double t = i == n ? 1.0 : static_cast<double>(i) / n;
            const CQB_Point<double> p = tarnix::formats::detail::cubic_point_at(curve, t);
            write("PD", p.x, p.y);
        }
    }

    // False once a point fell outside the 32-bit range of plotter coordinates.
    bool ok() const { return ok_; }

private:
    bool truncate(double& x, double& y) {
        constexpr double kLimit = std::numeric_limits<std::int32_t>::max();
        x = std::trunc(x);
        y = std::trunc(y);
        if (!(std::fabs(x) <= kLimit) || !(std::fabs(y) <= kLimit)) {
            ok_ = false;
        }
        return ok_;
    }

    void write(const char* command, double x, double y) {
        if (!truncate(x, y)) {
            return;
        }
        current_ = {x, y};
        // The document's y grows downwards; the plotter's Y upwards from the page's bottom.
        long long px = static_cast<long long>(x);
        long long py = height_ - static_cast<long long>(y);
        if (origin_ == CQB_VemoObjectExporterOptions::kOriginTopRight ||
            origin_ == CQB_VemoObjectExporterOptions::kOriginBottomRight) {
            px = width_ - px;
        }
        if (origin_ == CQB_VemoObjectExporterOptions::kOriginBottomLeft ||
            origin_ == CQB_VemoObjectExporterOptions::kOriginBottomRight) {
            py = height_ - py;
        }
        out_ += tarnix::core::format_c("%s%lld,%lld;", command, px, py);
    }

    std::string& out_;
    long long width_;
    long long height_;
    std::int32_t origin_;
    double step_;
    CQB_Point<double> current_{0, 0};
    bool ok_ = true;
};

}  // namespace

bool CQB_VemoObjectExporterPlt::Export(CQB_VemoDocument* doc, CQB_VemoPage* pg,
                                       const CQB_FilePath& path,
                                       CQB_VemoObjectExporterOptions* opts) {
    clear_failure();
    if (std::string problem = export_argument_problem(doc, pg, path, opts); !problem.empty()) {
        return fail(std::move(problem));
    }
    if (opts->plotter_units <= 0) {
        return fail("The plotter units per inch must be above 0.");
    }
    document = doc;
    page = pg;
    options = opts;
    if (!set_page_size(*document, *options, page_width, page_height)) {
        return fail("The page is too large for plotter coordinates.");
    }
    std::unique_ptr<ExportCutRun> run = PrepareObjects(*document, *page);
    if (run == nullptr) {
        return false;
    }
    std::string text =
        tarnix::core::format_c("IN;VS%u,1;PW%.3f,1;P0;", options->pen_velocity, options->pen_width);
    PlotCommands commands(text, page_width, page_height, options->plotter_origin,
                          curve_step(options->curve_resolution));
    const double scale = options->plotter_units / kInternalUnitsPerInch;
    for (CQB_VemoObject* object : run->Outputs()) {
        if (object != nullptr && object->IsVisible()) {
            WalkObjectOutline(object, scale, commands);
        }
    }
    if (!commands.ok()) {
        return fail("A point lies beyond the range of plotter coordinates.");
    }
    text += "PU0,0;!PG;";
    if (std::string problem = write_export_file(path, text); !problem.empty()) {
        return fail(std::move(problem));
    }
    return true;
}
