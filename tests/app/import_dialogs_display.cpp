// File > Import of a two-page PDF and of a DXF drawing in the running program: a scripted run
// steps the page dialog to page 2 and imports it, then imports the drawing at 1:10.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"
#include "tests/formats/foreign/mtc_file.h"

namespace {

using tarnix::test::read_text;

// Two pages of 300 x 200 pt, each with a filled rectangle one inch high, page N inches wide.
bool write_two_page_pdf(const std::string& path) {
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), 300, 200);
    cairo_t* cr = cairo_create(pdf);
    for (int page = 1; page <= 2; ++page) {
        cairo_rectangle(cr, 36, 36, 72.0 * page, 72);
        cairo_fill(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    const bool written = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    return written;
}

TEST(ImportDialogsRun, PageAndDxfDialogsImportThroughFileImport) {
    char pattern[] = "/tmp/tarnix_import_dialogs_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    ASSERT_TRUE(write_two_page_pdf(at + "two.pdf"));
    std::ofstream(dir / "line.dxf")
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n1\n0\nENDSEC\n0\nEOF\n";
    {
        std::ofstream script(dir / "run.script");
        script << "import-file " << at << "two.pdf\n"
               << "texts-active " << at << "pdf_first.txt\n"
               << "button-active 1411\n"
               << "texts-active " << at << "pdf_last.txt\n"
               << "button-active 1\n"
               << "import-file " << at << "line.dxf\n"
               << "choose-active 1807 1\n"
               << "choose-active 2478 8\n"
               << "texts-active " << at << "dxf.txt\n"
               << "button-active 1\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string first = read_text(dir / "pdf_first.txt");
    EXPECT_NE(first.find("Import PDF"), std::string::npos) << first;
    EXPECT_NE(first.find("of 2"), std::string::npos) << first;
    const std::string last = read_text(dir / "pdf_last.txt");
    EXPECT_NE(last.find("\n2\n"), std::string::npos) << last;
    const std::string dxf = read_text(dir / "dxf.txt");
    EXPECT_NE(dxf.find("Import DXF"), std::string::npos) << dxf;
    EXPECT_NE(dxf.find("20.00 x 10.00 \" (508.00 x 254.00 mm)"), std::string::npos) << dxf;
    const std::string out = read_text(dir / "out.txt");
    // Each import added to the page.
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("page objects: 2\n"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

// With "import_flat" set the page dialog brings the page in as one picture; an SVG drawn on a
// canvas leaves its margins on the page.
TEST(ImportDialogsRun, FlattenedPageAndSvgCanvasMargins) {
    char pattern[] = "/tmp/tarnix_import_flat_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    ASSERT_TRUE(write_two_page_pdf(at + "two.pdf"));
    std::ofstream(dir / "canvas.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10in" height="5in" )"
        << R"(viewBox="0 0 960 480"><rect x="96" y="48" width="768" height="384"/></svg>)";
    {
        std::ofstream script(dir / "run.script");
        script << "import-flat 1\n"
               << "import-file " << at << "two.pdf\n"
               << "button-active 1\n"
               << "import-report\n"
               << "import-file " << at << "canvas.svg\n"
               << "import-report\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("import report: canvas 0 0 0 0 0; last picture\n"), std::string::npos)
        << out;
    // The drawing sits an inch in from the canvas's sides and half an inch from its top and
    // bottom; which leaf counts as last depends on the placing order, so only margins count.
    EXPECT_NE(out.find("import report: canvas 1 1 0.5 1 0.5; last "), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

// A three-page MTC file through File > Import: the page window steps to the last page and
// brings its shape in.
TEST(ImportDialogsRun, MtcPageWindowImportsTheLastPage) {
    char pattern[] = "/tmp/tarnix_import_mtc_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    tarnix::test::MtcFile file(4);
    file.header(3);
    for (int page = 1; page <= 3; ++page) {
        file.page(1).layer(L"Default Layer", 1).square(L"p" + std::to_wstring(page), 1, 1);
    }
    std::ofstream(dir / "three.mtc", std::ios::binary) << file.bytes();
    {
        std::ofstream script(dir / "run.script");
        script << "import-file " << at << "three.mtc\n"
               << "button-active 1411\n"
               << "texts-active " << at << "mtc.txt\n"
               << "button-active 1\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string texts = read_text(dir / "mtc.txt");
    EXPECT_NE(texts.find("Import MTC"), std::string::npos) << texts;
    EXPECT_NE(texts.find("of 3"), std::string::npos) << texts;
    EXPECT_NE(texts.find("\n3\n"), std::string::npos) << texts;
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("page objects: 1\n"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

}  // namespace
