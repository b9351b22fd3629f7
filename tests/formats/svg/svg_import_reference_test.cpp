// The SVG importer against outside references: its outlines filled with cairo cover the pixels
// rsvg-convert renders of the same small files, and svgelements gives the same bounding boxes.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/svg/svg_importer.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

const char* const kFiles[] = {
    "units_mm",   "units_in",       "units_pt",          "units_cm",      "units_pc",
    "px_viewbox", "viewbox_offset", "no_size",           "transforms",    "matrix",
    "use",        "arcs",           "arcs_small_radius", "arcs_relative", "rounded_rect",
    "polygon",    "quad_smooth",    "relative_path",     "percent_rect",  "nested_svg",
};

std::string fixture(const std::string& name) {
    return std::string(TARNIX_SOURCE_DIR) + "/tests/data/svg_import/" + name + ".svg";
}

std::unique_ptr<CQB_VemoObject> import_file(const std::string& file) {
    CQB_VemoObjectImporterSvg importer;
    // 96 user units per inch and the document's own coordinates: what a renderer at 96 dpi uses.
    return importer.ImportFile(CQB_FilePath(std::wstring(file.begin(), file.end()).c_str()), 0x48);
}

void trace_paths(cairo_t* cr, const CQB_VemoObject& o) {
    for (const auto& s : o.path_list.subPaths) {
        const auto& n = s->nodes;
        for (std::size_t i = 0; i < n.size(); ++i) {
            if (i == 0) {
                cairo_move_to(cr, n[i]->x, n[i]->y);
            } else if (n[i]->IsControl() && i + 2 < n.size()) {
                cairo_curve_to(cr, n[i]->x, n[i]->y, n[i + 1]->x, n[i + 1]->y, n[i + 2]->x,
                               n[i + 2]->y);
                i += 2;
            } else {
                cairo_line_to(cr, n[i]->x, n[i]->y);
            }
        }
        cairo_close_path(cr);
    }
    for (const auto& c : o.children) {
        trace_paths(cr, *c);
    }
}

// Fills every shape; a clipping group's last child clips the others instead of being filled.
void fill_shapes(cairo_t* cr, const CQB_VemoObject& o) {
    std::uint32_t mode = 0;
    o.GetClipMode(&mode);
    if (mode == 1 && o.children.size() > 1) {
        cairo_save(cr);
        trace_paths(cr, *o.children.back());
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
        for (std::size_t i = 0; i + 1 < o.children.size(); ++i) {
            fill_shapes(cr, *o.children[i]);
        }
        cairo_restore(cr);
        return;
    }
    if (!o.path_list.subPaths.empty()) {
        trace_paths(cr, o);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    }
    for (const auto& c : o.children) {
        fill_shapes(cr, *c);
    }
}

void svg_import_reference_leaves(const CQB_VemoObject* o, std::vector<const CQB_VemoObject*>& out) {
    if (o->children.empty()) {
        out.push_back(o);
    }
    for (const auto& c : o->children) {
        svg_import_reference_leaves(c.get(), out);
    }
}

TEST(SvgImportReference, FilledOutlinesMatchTheRsvgRendering) {
    ASSERT_TOOL("rsvg-convert", "librsvg2-bin");
    tarnix::test::TempFolder temp;
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        const std::string png = temp.path() + "/" + name + ".png";
        const std::string command =
            "rsvg-convert --dpi-x 96 --dpi-y 96 -o '" + png + "' '" + fixture(name) + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        cairo_surface_t* reference = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(reference), CAIRO_STATUS_SUCCESS);
        const int w = cairo_image_surface_get_width(reference);
        const int h = cairo_image_surface_get_height(reference);

        auto result = import_file(fixture(name));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->name.ToUtf8StdString(), std::string(name) + ".svg");
        cairo_surface_t* ours = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(ours);
        fill_shapes(cr, *result);
        cairo_destroy(cr);
        cairo_surface_flush(ours);

        long both = 0, either = 0;
        const unsigned char* a = cairo_image_surface_get_data(reference);
        const unsigned char* b = cairo_image_surface_get_data(ours);
        const int sa = cairo_image_surface_get_stride(reference);
        const int sb = cairo_image_surface_get_stride(ours);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t pa = reinterpret_cast<const std::uint32_t*>(a + y * sa)[x];
                const std::uint32_t pb = reinterpret_cast<const std::uint32_t*>(b + y * sb)[x];
                const bool ina = (pa >> 24) >= 128, inb = (pb >> 24) >= 128;
                both += ina && inb;
                either += ina || inb;
            }
        }
        cairo_surface_destroy(ours);
        cairo_surface_destroy(reference);
        ASSERT_GT(either, 100);
        EXPECT_GE(static_cast<double>(both) / static_cast<double>(either), 0.98);
    }
}

// Exact bounding boxes of every shape by id (in document order: a used shape repeats its id),
// from svgelements.
std::map<std::string, std::vector<std::vector<double>>> reference_boxes(const std::string& file) {
    const std::string script = std::string(TARNIX_SOURCE_DIR) + "/tests/data/svg_import/boxes.py";
    const std::string command = "/usr/bin/python3 '" + script + "' '" + file + "'";
    std::map<std::string, std::vector<std::vector<double>>> boxes;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return boxes;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream in(line);
        std::string id;
        std::vector<double> box(4);
        if (in >> id >> box[0] >> box[1] >> box[2] >> box[3]) {
            boxes[id].push_back(box);
        }
    }
    pclose(pipe);
    return boxes;
}

TEST(SvgImportReference, BoundingBoxesMatchSvgelements) {
    ASSERT_EQ(std::system("/usr/bin/python3 -c 'import svgelements' >/dev/null 2>&1"), 0)
        << "python3-svgelements is not installed";
    int compared = 0;
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        const auto boxes = reference_boxes(fixture(name));
        auto result = import_file(fixture(name));
        ASSERT_NE(result, nullptr);
        std::vector<const CQB_VemoObject*> all;
        svg_import_reference_leaves(result.get(), all);
        std::map<std::string, std::size_t> seen;
        for (const CQB_VemoObject* o : all) {
            const std::string id = o->name.ToUtf8StdString();
            const auto found = boxes.find(id);
            if (found == boxes.end() || seen[id] >= found->second.size()) {
                continue;
            }
            const std::vector<double>* it = &found->second[seen[id]++];
            SCOPED_TRACE(id);
            tarnix::geometry::Box box;
            bool first = true;
            for (const auto& s : o->path_list.subPaths) {
                tarnix::geometry::Box b;
                s->ComputeExactBounds(&b);
                if (first) {
                    box = b;
                    first = false;
                } else {
                    box.widen(b);
                }
            }
            EXPECT_NEAR(box.x1, (*it)[0], 0.01);
            EXPECT_NEAR(box.y1, (*it)[1], 0.01);
            EXPECT_NEAR(box.x2, (*it)[2], 0.01);
            EXPECT_NEAR(box.y2, (*it)[3], 0.01);
            ++compared;
        }
    }
    EXPECT_GT(compared, 20);
}

}  // namespace
