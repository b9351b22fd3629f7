// Writes traced outline trees as SVG path data with relative commands.
#include "imaging/trace/trace_svg.h"

#include <potracelib.h>

#include <charconv>
#include <cmath>

#include "core/files/file_path.h"
#include "platform/sys/atomic_file.h"

namespace {

// Fixed-point text independent of the process locale.
void append_fixed(std::string& out, double value, int decimals) {
    if (!std::isfinite(value)) {
        value = 0;
    }
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, decimals);
    if (result.ec == std::errc()) {
        out.append(buffer, result.ptr);
    } else {
        out += '0';
    }
}

// The writer's state: the current point in output units and the last command letter.
class PathDataWriter {
public:
    PathDataWriter(std::string& out, double scale) : out_(out), scale_(scale) {}

    void WriteOutline(const potrace_curve_t& curve, bool hole) {
        if (curve.n <= 0) {
            return;
        }
        const potrace_dpoint_t& start = curve.c[curve.n - 1][2];
        const double x = start.x * scale_;
        const double y = start.y * scale_;
        if (hole) {
            out_ += 'm';
            pair(x - cx_, y - cy_);
            last_ = 'm';
        } else {
            out_ += 'M';
            pair(x, y);
            last_ = 'M';
        }
        cx_ = x;
        cy_ = y;
        for (int i = 0; i < curve.n; ++i) {
            const potrace_dpoint_t* c = curve.c[i];
            if (curve.tag[i] == POTRACE_CURVETO) {
                if (last_ != 'c') {
                    out_ += 'c';
                }
                pair(c[0].x * scale_ - cx_, c[0].y * scale_ - cy_);
                pair(c[1].x * scale_ - cx_, c[1].y * scale_ - cy_);
                line_end(c[2]);
                last_ = 'c';
            } else {
                if (last_ != 'l') {
                    out_ += 'l';
                }
                line_end(c[1]);
                line_end(c[2]);
                last_ = 'l';
            }
        }
        out_ += "z ";
    }

private:
    void pair(double dx, double dy) {
        append_fixed(out_, dx, 3);
        out_ += ' ';
        append_fixed(out_, dy, 3);
        out_ += ' ';
    }
    // Writes the end point relative to the current point and moves there.
    void line_end(const potrace_dpoint_t& p) {
        const double x = p.x * scale_;
        const double y = p.y * scale_;
        pair(x - cx_, y - cy_);
        cx_ = x;
        cy_ = y;
    }

    std::string& out_;
    double scale_;
    double cx_ = 0;
    double cy_ = 0;
    char last_ = 0;
};

// Each outline, then its holes, then (recursively) what lies inside each hole.
void write_tree(PathDataWriter& writer, const potrace_path_t* list) {
    for (const potrace_path_t* p = list; p; p = p->sibling) {
        writer.WriteOutline(p->curve, false);
        for (const potrace_path_t* hole = p->childlist; hole; hole = hole->sibling) {
            writer.WriteOutline(hole->curve, true);
        }
        for (const potrace_path_t* hole = p->childlist; hole; hole = hole->sibling) {
            write_tree(writer, hole->childlist);
        }
    }
}

bool write_file(const CQB_FilePath& path, const std::string& text) {
    const std::string target = path.GetPathUtf8();
    if (target.empty()) {
        return false;
    }
    return tarnix::platform::replace_file_atomically(target, text.data(), text.size());
}

}  // namespace

std::string BuildTraceSvgText(const potrace_path_s* tree, int width, int height,
                              double resolution, bool flipped) {
    if (width <= 0) {
        width = 1;
    }
    if (height <= 0) {
        height = 1;
    }
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    std::string out;
    out += "<?xml version=\"1.0\" standalone=\"no\"?>\n";
    out += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"\n";
    out += " \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n";
    out += "<svg version=\"1.0\" xmlns=\"http://www.w3.org/2000/svg\"\n";
    out += " width=\"" + w + "pt\" height=\"" + h + "pt\" viewBox=\"0 0 " + w + " " + h + "\"\n";
    out += " >\n";
    out += "<g transform=\"";
    if (flipped) {
        out += "translate(";
        append_fixed(out, 0.0, 0);
        out += ',';
        append_fixed(out, static_cast<double>(height), 0);
        out += ") ";
    }
    out += "scale(";
    append_fixed(out, 1.0, 6);
    out += ',';
    append_fixed(out, flipped ? -1.0 : 1.0, 6);
    out += ")\"\n";
    out += "fill=\"#000000\" stroke=\"none\">\n";
    out += "<path d=\"";
    PathDataWriter writer(out, std::isfinite(resolution) ? resolution / 72.0 : 1.0);
    write_tree(writer, tree);
    out += "\"/>\n";
    out += "</g>\n";
    out += "</svg>\n";
    return out;
}

int WriteTraceSvg(const CQB_FilePath& path, const potrace_path_s* tree, int width, int height,
                  double resolution) {
    const std::string text = BuildTraceSvgText(tree, width, height, resolution, false);
    if (write_file(path, text) || write_file(path, text)) {
        return 0;
    }
    return 4;
}

int WriteTraceSvgFlipped(const CQB_FilePath& path, const potrace_path_s* tree, int width,
                         int height, double resolution) {
    const std::string text = BuildTraceSvgText(tree, width, height, resolution, true);
    return write_file(path, text) ? 0 : 1;
}
