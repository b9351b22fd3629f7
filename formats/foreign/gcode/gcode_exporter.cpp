// The G-code exporter: header, travel, plunge, cutting moves and lift per sub-path, trailer.
// Lines end in CR LF.
#include "formats/foreign/gcode/gcode_exporter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/text/c_format.h"
#include "document/objects/object.h"
#include "formats/foreign/detail/cubic_steps.h"
#include "formats/foreign/detail/export_steps.h"

namespace {

using tarnix::core::format_c;
using tarnix::formats::detail::CubicPoints;
using tarnix::formats::detail::export_argument_problem;
using tarnix::formats::detail::set_page_size;
using tarnix::formats::detail::write_export_file;

constexpr double kMmPerUnit = 25.4 / kInternalUnitsPerInch;

class GCodeMoves final : public ExportPathSink {
public:
    GCodeMoves(std::string& out, const CQB_VemoObjectExporterGCode& exporter)
        : out_(out),
          left_(exporter.left),
          bottom_(exporter.bottom),
          z_up_(exporter.options->z_up),
          z_down_(exporter.options->z_down),
          feed_(exporter.options->feed_rate) {}

    void MoveTo(double x, double y) override {
        if (tool_ != Tool::kUp) {
            lift();
        }
        x = std::trunc(x);
        y = std::trunc(y);
        out_ += format_c("G00 X%.3f Y%.3f\r\n", mm_x(x), mm_y(y));
        out_ += format_c("G01 Z%.3f F%u\r\n", z_down_, feed_);
        current_ = {x, y};
        tool_ = Tool::kDown;
        feed_written_ = false;
    }
    void LineTo(double x, double y) override { cut_to(std::trunc(x), std::trunc(y)); }
    void CurveTo(double x1, double y1, double x2, double y2, double x, double y) override {
        const CubicPoints curve{current_, {x1, y1}, {x2, y2}, {std::trunc(x), std::trunc(y)}};
        const int n = tarnix::formats::detail::cubic_step_count(curve, 1.0);
        for (int i = 1; i <= n; ++i) {
            const double t = i == n ? 1.0 : static_cast<double>(i) / n;
            const CQB_Point<double> p = tarnix::formats::detail::cubic_point_at(curve, t);
            cut_to(p.x, p.y);
        }
    }

    // Lifts the tool after the sub-path being cut, so neither a travel move nor the end of the
    // program drags it through the work.
    void finish_sub_path() {
        if (tool_ == Tool::kDown) {
            lift();
        }
    }

private:
    // Unknown before the first sub-path, which lifts the tool before it travels.
    enum class Tool { kUnknown, kUp, kDown };

    void lift() {
        out_ += format_c("G00 Z%.3f\r\n", z_up_);
        tool_ = Tool::kUp;
    }
    double mm_x(double x) const { return (x - left_) * kMmPerUnit; }
    double mm_y(double y) const { return (bottom_ - y) * kMmPerUnit; }

    void cut_to(double x, double y) {
        if (feed_written_) {
            out_ += format_c("G01 X%.3f Y%.3f\r\n", mm_x(x), mm_y(y));
        } else {
            out_ += format_c("G01 X%.3f Y%.3f F%u\r\n", mm_x(x), mm_y(y), feed_);
            feed_written_ = true;
        }
        current_ = {x, y};
    }

    std::string& out_;
    double left_;
    double bottom_;
    double z_up_;
    double z_down_;
    std::uint32_t feed_;
    CQB_Point<double> current_{0, 0};
    Tool tool_ = Tool::kUnknown;
    bool feed_written_ = false;
};

}  // namespace

CQB_VemoObjectExporterOptions CQB_VemoObjectExporterGCode::DefaultOptions() {
    CQB_VemoObjectExporterOptions options;
    options.z_up = 2.0;
    options.z_down = 0.0;
    options.feed_rate = 1000;
    return options;
}

bool CQB_VemoObjectExporterGCode::Export(CQB_VemoDocument* doc, CQB_VemoPage* pg,
                                         const CQB_FilePath& path,
                                         CQB_VemoObjectExporterOptions* opts) {
    clear_failure();
    if (std::string problem = export_argument_problem(doc, pg, path, opts); !problem.empty()) {
        return fail(std::move(problem));
    }
    if (!std::isfinite(opts->z_up) || !std::isfinite(opts->z_down) ||
        !(opts->z_down < opts->z_up)) {
        return fail("The cutting depth (Z down) must lie below the travel height (Z up).");
    }
    document = doc;
    page = pg;
    options = opts;
    // Kept for the record only; a page too large for them leaves them 0.
    if (!set_page_size(*document, *options, page_width, page_height)) {
        page_width = page_height = 0;
    }
    std::unique_ptr<ExportCutRun> run = PrepareObjects(*document, *page);
    if (run == nullptr) {
        return false;
    }
    bool first = true;
    for (CQB_VemoObject* object : run->Outputs()) {
        if (object == nullptr || !object->IsVisible()) {
            continue;
        }
        const auto& box = object->GetBounds();
        left = first ? box.x1 : std::min(left, box.x1);
        top = first ? box.y1 : std::min(top, box.y1);
        right = first ? box.x2 : std::max(right, box.x2);
        bottom = first ? box.y2 : std::max(bottom, box.y2);
        first = false;
    }
    std::string text = "( Korrand )\r\nG54\r\nG21\r\nG90\r\n";
    GCodeMoves moves(text, *this);
    for (CQB_VemoObject* object : run->Outputs()) {
        if (object != nullptr && object->IsVisible()) {
            WalkObjectOutline(object, 1.0, moves);
        }
    }
    moves.finish_sub_path();
    text += "M05\r\nM30\r\n";
    if (std::string problem = write_export_file(path, text); !problem.empty()) {
        return fail(std::move(problem));
    }
    return true;
}
