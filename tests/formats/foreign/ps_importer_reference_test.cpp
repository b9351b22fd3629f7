// The PostScript importer's shapes against Ghostscript's picture: files that only fill, drawn by
// Ghostscript and ours drawn with cairo at the same scale, cover the same pixels.
#include <cairo-ps.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "document/objects/object.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "tests/formats/pdf/pdf_file_path.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

// Both pictures are drawn at four times 96 dpi, so that a fill's edge pixels, which each
// renderer rounds its own way, weigh little beside its inside.
constexpr int kRefScale = 4;

// Ink where alpha is at least half, from the ink's top-left corner.
struct PsRefInk {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;
    int left = 0;
    int top = 0;
    bool any = false;

    bool at(int x, int y) const {
        x += left;
        y += top;
        return x >= 0 && y >= 0 && x < width && y < height &&
               ink[static_cast<std::size_t>(y) * width + x] != 0;
    }
};

PsRefInk ps_ref_ink_of(cairo_surface_t* surface) {
    PsRefInk out;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        return out;
    }
    cairo_surface_flush(surface);
    out.width = cairo_image_surface_get_width(surface);
    out.height = cairo_image_surface_get_height(surface);
    out.ink.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int left = out.width, top = out.height;
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < out.width; ++x) {
            if ((row[x] >> 24) >= 128) {
                out.ink[static_cast<std::size_t>(y) * out.width + x] = 1;
                left = std::min(left, x);
                top = std::min(top, y);
                out.any = true;
            }
        }
    }
    out.left = left;
    out.top = top;
    return out;
}

void ps_ref_draw(cairo_t* cr, const CQB_VemoObject& object) {
    for (const auto& child : object.children) {
        ps_ref_draw(cr, *child);
    }
    if (object.path_list.subPaths.empty() || object.fill_type == kFillNone) {
        return;
    }
    cairo_new_path(cr);
    for (const auto& sub : object.path_list.subPaths) {
        const auto& nodes = sub->nodes;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (i == 0) {
                cairo_move_to(cr, nodes[0]->x, nodes[0]->y);
            } else if (nodes[i]->IsControl() && i + 2 < nodes.size()) {
                cairo_curve_to(cr, nodes[i]->x, nodes[i]->y, nodes[i + 1]->x, nodes[i + 1]->y,
                               nodes[i + 2]->x, nodes[i + 2]->y);
                i += 2;
            } else {
                cairo_line_to(cr, nodes[i]->x, nodes[i]->y);
            }
        }
        if (sub->closed) {
            cairo_close_path(cr);
        }
    }
    std::int32_t rule = 1;
    const_cast<CQB_VemoObject&>(object).GetFillRule(&rule);
    cairo_set_fill_rule(cr, rule == 0 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

// The intersection over union of both pictures' ink, aligned on their top-left corners and
// then shifted by up to a pixel either way (the corners are whole pixels, the drawings not).
double ps_ref_overlap(const PsRefInk& a, const PsRefInk& b) {
    double best = 0;
    const int w = std::max(a.width - a.left, b.width - b.left) + 1;
    const int h = std::max(a.height - a.top, b.height - b.top) + 1;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            long both = 0, either = 0;
            for (int y = -1; y < h; ++y) {
                for (int x = -1; x < w; ++x) {
                    const bool in_a = a.at(x, y), in_b = b.at(x + dx, y + dy);
                    both += in_a && in_b ? 1 : 0;
                    either += in_a || in_b ? 1 : 0;
                }
            }
            if (either > 0) {
                best = std::max(best, static_cast<double>(both) / either);
            }
        }
    }
    return best;
}

void ps_ref_compare(const tarnix::test::TempFolder& folder, const std::string& file) {
    SCOPED_TRACE(file);
    // A page is ended after the file, for files that end none; the first page is the file's.
    const std::string pages = folder.at("picture%d.png");
    const std::string png = folder.at("picture1.png");
    const std::string command =
        "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pngalpha -r384 -dEPSCrop "
        "-sOutputFile='" +
        pages + "' '" + file + "' -c showpage 2>&1";
    int status = 0;
    const std::string said = tarnix::test::command_output(command, &status);
    ASSERT_EQ(status, 0) << said;
    cairo_surface_t* theirs_surface = cairo_image_surface_create_from_png(png.c_str());
    const PsRefInk theirs = ps_ref_ink_of(theirs_surface);
    cairo_surface_destroy(theirs_surface);
    ASSERT_TRUE(theirs.any) << "Ghostscript drew nothing: " << said;

    CQB_VemoObjectImporterPs importer;
    const std::unique_ptr<CQB_VemoObject> group = importer.ImportFile(pdf_test::file_path(file), 0);
    ASSERT_TRUE(group) << importer.GetFailureText();
    const auto& box = group->GetBounds();
    cairo_surface_t* ours_surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(box.x2 * kRefScale) + 8,
                                   static_cast<int>(box.y2 * kRefScale) + 8);
    cairo_t* cr = cairo_create(ours_surface);
    cairo_scale(cr, kRefScale, kRefScale);
    cairo_set_source_rgb(cr, 0, 0, 0);
    ps_ref_draw(cr, *group);
    cairo_destroy(cr);
    const PsRefInk ours = ps_ref_ink_of(ours_surface);
    cairo_surface_destroy(ours_surface);
    EXPECT_GE(ps_ref_overlap(ours, theirs), 0.98);
}

// A copy of the file behind the header line the importer looks for, with the bounding box
// that Ghostscript's bbox device measures, so that the picture is cropped to the drawing.
std::string ps_ref_with_header(const tarnix::test::TempFolder& folder, const std::string& source,
                               const std::string& name) {
    const std::string measured = tarnix::test::command_output(
        "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + source + "' -c showpage 2>&1");
    const std::size_t at = measured.find("%%BoundingBox:");
    const std::string box =
        at != std::string::npos ? measured.substr(at, measured.find('\n', at) - at + 1) : "";
    std::ifstream in(source, std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    folder.write(name, "%!PS-Adobe-3.0 EPSF-3.0\n" + box + body);
    return folder.at(name);
}

}  // namespace

TEST(PostscriptOracleImport, FilledFilesCoverGhostscriptsPixels) {
    ASSERT_TOOL("gs", "ghostscript");
    tarnix::test::TempFolder folder;
    ps_ref_compare(
        folder,
        ps_ref_with_header(folder, TARNIX_SOURCE_DIR "/tests/data/postscript/oracle/prolog_star.ps",
                           "prolog_star.ps"));
    ps_ref_compare(folder, TARNIX_SOURCE_DIR "/tests/data/postscript/ring.eps");

    // cairo's own EPS prolog, filling only.
    const std::string eps = folder.at("fills.eps");
    cairo_surface_t* surface = cairo_ps_surface_create(eps.c_str(), 200, 200);
    cairo_ps_surface_set_eps(surface, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
    cairo_rectangle(cr, 20, 30, 100, 50);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 110, 60);
    cairo_rotate(cr, 0.5);
    cairo_scale(cr, 0.8, 0.6);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 20, 40, 60, 40, 80, 0);
    cairo_line_to(cr, 40, -30);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, 80, 160, 30, 0, 2 * 3.14159265358979);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    ps_ref_compare(folder, eps);
}

// Debian's pstoedit example of even-odd fills, read where the package put it.
TEST(PostscriptOracleImport, PstoeditsEvenOddExampleCoversGhostscriptsPixels) {
    ASSERT_TOOL("gs", "ghostscript");
    ASSERT_TOOL("pstoedit", "pstoedit");
    std::string examples;
    for (std::istringstream listed(tarnix::test::command_output("dpkg -L pstoedit"));
         std::getline(listed, examples);) {
        if (examples.size() > 9 && examples.ends_with("/examples")) {
            break;
        }
    }
    ASSERT_TRUE(examples.ends_with("/examples")) << "no examples folder in pstoedit";
    tarnix::test::TempFolder folder;
    ps_ref_compare(folder, ps_ref_with_header(folder, examples + "/eofill.ps", "eofill.ps"));
}
