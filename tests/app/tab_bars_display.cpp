// The page bar and the project bar in the running program: a scripted headless run selects and
// drags page tabs with real pointer messages; the page order and the bars' pictures follow.
#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::read_text;
using tarnix::test::scripted_run_command;

// The colour at (x, y) of a PNG as 0xRRGGBB; -1 when it cannot be read.
long pixel(const std::filesystem::path& path, int x, int y) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    long out = -1;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        x < cairo_image_surface_get_width(surface) && y < cairo_image_surface_get_height(surface)) {
        cairo_surface_flush(surface);
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        out = static_cast<long>(reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(surface);
    return out;
}

TEST(TabBarsRun, PageTabsSelectAndDragThePagesAndTheCurrentTabsAreLight) {
    char pattern[] = "/tmp/tarnix_tab_bars_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        // A drop right of every tab moves the page to the end.
        script << "pages duplicate\npages duplicate\npages report\n"
               << "tab-bar page edges\n"
               << "tab-bar page click 5\npages report\n"
               << "tab-bar page png " << at << "pages.png\n"
               << "tab-bar page drag 5 900\npages report\n"
               << "tab-bar project png " << at << "projects.png\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("pages Page 1 Page 1 (Copy) [Page 1 (Copy) (Copy)]"), std::string::npos)
        << out;
    EXPECT_NE(out.find("pages [Page 1] Page 1 (Copy) Page 1 (Copy) (Copy)"), std::string::npos)
        << out;
    EXPECT_NE(out.find("pages Page 1 (Copy) Page 1 (Copy) (Copy) [Page 1]"), std::string::npos)
        << out;
    EXPECT_NE(out.find("page bar edges "), std::string::npos) << out;

    // The current tab's light upper half beside the others' darker one; the one document's tab.
    EXPECT_EQ(pixel(dir / "pages.png", 3, 2), 0xEBEBEB);
    EXPECT_EQ(pixel(dir / "projects.png", 3, 2), 0xEBEBEB);
    std::filesystem::remove_all(dir);
}

}  // namespace
