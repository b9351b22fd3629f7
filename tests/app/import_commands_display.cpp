// File > Import in the running program: a scripted headless run imports an SVG drawing onto the
// start-up design through the worker, shows it on the canvas and deletes it again, places a
// design library file, brings in an EPS drawing through the PostScript reader (one with text,
// which is not painted and is said to be left out, one that stops short and says why), hands a
// PDF file named ".eps" to the PDF reader and refuses a DWG drawing and a file no reader takes.
#include <gtest/gtest.h>

#include <cairo-ps.h>
#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>

#include "tests/app/png_pixel.h"
#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;

// How many pixels differ between the run's "before.png" and "imported.png" canvases; -1 when
// either cannot be read.
long canvas_change(const std::string& at) {
    cairo_surface_t* before = cairo_image_surface_create_from_png((at + "before.png").c_str());
    cairo_surface_t* imported = cairo_image_surface_create_from_png((at + "imported.png").c_str());
    long changed = -1;
    if (cairo_surface_status(before) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_status(imported) == CAIRO_STATUS_SUCCESS) {
        changed = tarnix::test::differing_pixels(before, imported);
    }
    cairo_surface_destroy(before);
    cairo_surface_destroy(imported);
    return changed;
}

TEST(ImportCommandsRun, ImportShowsTheDrawingAndDeleteRemovesIt) {
    char pattern[] = "/tmp/tarnix_import_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "canvas-png " << at << "before.png\n"
               << "import-file " TARNIX_SOURCE_DIR "/tests/data/svg_import/polygon.svg\n"
               << "canvas-png " << at << "imported.png\n"
               << "select-all\ndelete-selected\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    const std::size_t first = out.find("page objects: ");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.compare(first, 16, "page objects: 0\n"), 0) << "the import placed nothing\n"
                                                              << out;
    EXPECT_NE(out.find("page objects: 0\n", first + 1), std::string::npos) << out;
    // The drawing shows on the canvas.
    EXPECT_GT(canvas_change(at), 40);
    std::filesystem::remove_all(dir);
}

TEST(ImportCommandsRun, ImportPlacesALibraryDesignFile) {
    char pattern[] = "/tmp/tarnix_design_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "canvas-png " << at << "before.png\n"
               << "import-file " TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo\n"
               << "canvas-png " << at << "imported.png\n"
               << "selection " << at << "selection.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << "the design's group\n" << out;
    const std::string selection = read_text(dir / "selection.txt");
    EXPECT_NE(selection.find("Add shape"), std::string::npos) << selection;
    // The design's squares show on the canvas.
    EXPECT_GT(canvas_change(at), 40);
    std::filesystem::remove_all(dir);
}

// The "selection" step's bounds in inches and frame in canvas pixels.
struct ImportRunSelection {
    double bounds[4] = {};
    int frame[4] = {};
};

ImportRunSelection import_run_selection(const std::string& text) {
    ImportRunSelection out;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::string word;
    while (in >> word) {
        if (word == "bounds") {
            in >> out.bounds[0] >> out.bounds[1] >> out.bounds[2] >> out.bounds[3];
        } else if (word == "frame") {
            in >> out.frame[0] >> out.frame[1] >> out.frame[2] >> out.frame[3];
        }
    }
    return out;
}

// Our ring fixture: a 72-point square beside a ring of radii 36 and 18 about (136, 36), in a
// 172 x 72 point box. Its group of two shapes comes in at the box's size and the ring keeps its
// hole.
TEST(ImportCommandsRun, AnEpsDrawingComesInAtItsSizeWithTheRingsHole) {
    char pattern[] = "/tmp/tarnix_ps_import_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "canvas-png " << at << "before.png\n"
               << "import-file " TARNIX_SOURCE_DIR "/tests/data/postscript/ring.eps\n"
               << "select-all\nselection " << at << "selection.txt\n"
               << "canvas-png " << at << "ring.png\nimport-report\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    // The page counts the drawing's group as one object; the selection holds it.
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("; last object\n"), std::string::npos) << out;
    const std::string selected = read_text(dir / "selection.txt");
    EXPECT_NE(selected.find("count 1\n"), std::string::npos) << selected;
    const ImportRunSelection selection = import_run_selection(selected);
    // The step writes six significant digits.
    EXPECT_NEAR(selection.bounds[2] - selection.bounds[0], 172 / 72.0, 1e-5);
    EXPECT_NEAR(selection.bounds[3] - selection.bounds[1], 1.0, 1e-5);
    // Points of the drawing on the canvas through the selection's frame (y grows downwards).
    const int* f = selection.frame;
    ASSERT_GT(f[2] - f[0], 40) << "the drawing is too small to sample";
    const auto pixel_of = [f, &at](const char* picture, double x, double y) {
        const int px = f[0] + static_cast<int>(x / 172 * (f[2] - f[0]));
        const int py = f[1] + static_cast<int>((72 - y) / 72 * (f[3] - f[1]));
        return tarnix::test::png_pixel(at + picture, px, py);
    };
    struct Sample {
        const char* where;
        double x, y;
        bool ink;
    };
    const Sample samples[] = {
        {"the square's middle", 36, 36, true},
        {"the ring's band", 136 + 27, 36, true},
        {"the ring's band below its hole", 136, 36 - 27, true},
        {"the ring's hole", 136, 36, false},
    };
    for (const Sample& s : samples) {
        const long before = pixel_of("before.png", s.x, s.y);
        const long after = pixel_of("ring.png", s.x, s.y);
        ASSERT_GE(before, 0) << s.where;
        ASSERT_GE(after, 0) << s.where;
        EXPECT_EQ(after != before, s.ink)
            << s.where << std::hex << ": " << before << " then " << after;
    }
    std::filesystem::remove_all(dir);
}

// An EPS written now by cairo's PostScript surface: the word "Tarnix" in DejaVu Sans at 24 pt,
// embedded as a Type 42 font, above a filled 1 in square. Only the square comes in.
TEST(ImportCommandsRun, AnEpsWithTextBringsInItsShapesOnly) {
    char pattern[] = "/tmp/tarnix_ps_text_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    const std::string eps = at + "text_and_square.eps";
    cairo_surface_t* surface = cairo_ps_surface_create(eps.c_str(), 144, 144);
    cairo_ps_surface_set_eps(surface, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 24);
    cairo_move_to(cr, 36, 40);
    cairo_show_text(cr, "Tarnix");
    cairo_rectangle(cr, 36, 60, 72, 72);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    ASSERT_NE(read_text(eps).find("(Tarnix)Tj"), std::string::npos);
    {
        std::ofstream script(dir / "run.script");
        script << "import-file " << eps << "\ntexts-active " << at << "box.txt\nbutton-active 1\n"
               << "select-all\nselection " << at << "selection.txt\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << out;
    // The user is told the text was left out.
    const std::string box = read_text(at + "box.txt");
    EXPECT_EQ(box.rfind("Error\n", 0), 0u) << box;
    EXPECT_NE(box.find("The file shows text, which is not imported"), std::string::npos) << box;
    const ImportRunSelection selection = import_run_selection(read_text(at + "selection.txt"));
    EXPECT_NEAR(selection.bounds[2] - selection.bounds[0], 1.0, 1e-5);
    EXPECT_NEAR(selection.bounds[3] - selection.bounds[1], 1.0, 1e-5);
    std::filesystem::remove_all(dir);
}

// A drawing that stops short: the line drawn before comes in, and the error box says which
// PostScript error stopped the file at which line and the name it did not know; a file of text
// alone gives nothing and says the text is not imported.
TEST(ImportCommandsRun, AnEpsThatStopsShortSaysWhereAndWhy) {
    char pattern[] = "/tmp/tarnix_ps_stop_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream(at + "x.eps")
            << "%!PS-Adobe-3.0\n0 0 moveto 72 0 lineto stroke\n1 2 .max div\n";
        std::ofstream(at + "hi.eps")
            << "%!PS-Adobe-3.0\n/Helvetica findfont 12 scalefont setfont 10 10 moveto (Hi) show\n";
        std::ofstream script(dir / "run.script");
        script << "import-file " << at << "x.eps\ntexts-active " << at << "stopped.txt\n"
               << "button-active 1\nimport-file " << at << "hi.eps\ntexts-active " << at
               << "text.txt\nbutton-active 1\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    const std::size_t first = out.find("page objects: 1\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("page objects: 1\n", first + 1), std::string::npos) << "nothing more\n"
                                                                           << out;
    const std::string stopped = read_text(at + "stopped.txt");
    EXPECT_EQ(stopped.rfind("Error\n", 0), 0u) << stopped;
    for (const char* words : {"typecheck", "line 3", ".max", "What was drawn before is imported"}) {
        EXPECT_NE(stopped.find(words), std::string::npos) << words << "\n" << stopped;
    }
    const std::string text = read_text(at + "text.txt");
    EXPECT_NE(text.find("The file shows text, which is not imported"), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

// Our gradient fixture: a 100 x 50 point rectangle filled with a red-to-blue axial shading, and
// a 16 x 16 picture of red, green, blue and yellow quarters at 120..168 points. The rectangle's
// ends show the shading's end colours; the picture's corners its corner samples.
TEST(ImportCommandsRun, AnEpsGradientAndPictureShowTheirColours) {
    char pattern[] = "/tmp/tarnix_ps_gradient_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "import-file " TARNIX_SOURCE_DIR "/tests/data/postscript/gradient_picture.eps\n"
               << "import-report\nselect-all\nselection " << at << "selection.txt\n"
               << "canvas-png " << at << "gradient_picture.png\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    // The drawing's group counts as one object; the picture lies behind the rectangle.
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("; last object\n"), std::string::npos) << out;
    const ImportRunSelection selection = import_run_selection(read_text(dir / "selection.txt"));
    const int* f = selection.frame;
    ASSERT_GT(f[2] - f[0], 40) << "the drawing is too small to sample";
    struct Sample {
        const char* where;
        double x, y;
        long colour;
    };
    const Sample samples[] = {
        {"the rectangle's left end", 4, 14, 0xFF0000},
        {"the rectangle's right end", 96, 14, 0x0000FF},
        {"the picture's top left", 125, 43, 0xFF0000},
        {"the picture's top right", 163, 43, 0x00A000},
        {"the picture's bottom left", 125, 5, 0x0000FF},
        {"the picture's bottom right", 163, 5, 0xFFC800},
    };
    for (const Sample& s : samples) {
        const int px = f[0] + static_cast<int>(s.x / 168 * (f[2] - f[0]));
        const int py = f[1] + static_cast<int>((50 - s.y) / 50 * (f[3] - f[1]));
        const long got = tarnix::test::png_pixel(at + "gradient_picture.png", px, py);
        ASSERT_GE(got, 0) << s.where;
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR((got >> shift) & 0xFF, (s.colour >> shift) & 0xFF, 24)
                << s.where << std::hex << ": " << got;
        }
    }
    std::filesystem::remove_all(dir);
}

// A PDF file named ".eps" and dropped on the window: the PostScript reader finds PDF and the
// PDF reader places its one square.
TEST(ImportCommandsRun, ADroppedEpsThatIsAPdfFileGoesToThePdfReader) {
    char pattern[] = "/tmp/tarnix_ps_drop_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    {
        std::ofstream script(dir / "run.script");
        script << "drop-file " TARNIX_SOURCE_DIR "/tests/data/postscript/square_pdf.eps\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

// A DWG drawing imported or dropped, and a file of a type no reader takes, end in the error box
// with the reason; the page stays empty and no step is recorded.
TEST(ImportCommandsRun, FilesNoReaderTakesAreRefusedInTheErrorBox) {
    char pattern[] = "/tmp/tarnix_refused_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    std::ofstream(dir / "x.dwg") << "AC1032 not read";
    std::ofstream(dir / "notes.xyz") << "notes";
    {
        std::ofstream script(dir / "run.script");
        script << "canvas-png " << at << "before.png\n"
               << "import-file " << at << "x.dwg\n"
               << "texts-active " << at << "imported.txt\nbutton-active 1\n"
               << "drop-file " << at << "x.dwg\n"
               << "texts-active " << at << "dropped.txt\nbutton-active 1\n"
               << "drop-file " << at << "notes.xyz\n"
               << "texts-active " << at << "unknown.txt\nbutton-active 1\n"
               << "canvas-png " << at << "imported.png\nclose\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    EXPECT_EQ(out.find("page objects: 1"), std::string::npos) << out;
    EXPECT_NE(out.find("page objects: 0\n"), std::string::npos) << out;
    for (const char* box : {"imported.txt", "dropped.txt"}) {
        const std::string text = read_text(dir / box);
        EXPECT_EQ(text.rfind("Error\n", 0), 0u) << box << ": " << text;
        EXPECT_NE(text.find("save the drawing as DXF"), std::string::npos) << box << ": " << text;
    }
    EXPECT_NE(read_text(dir / "unknown.txt").find("The file type of notes.xyz cannot be imported."),
              std::string::npos)
        << read_text(dir / "unknown.txt");
    EXPECT_EQ(canvas_change(at), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
