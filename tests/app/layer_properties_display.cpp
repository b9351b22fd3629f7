// Layer Properties in the running program: a scripted run adds two layer folders, hides one,
// selects both, hovers the Layers section's menu button and opens the dialog
// over the selection; the pictures show the hover face, the shared colour and the mixed marks.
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

struct Picture {
    int width = 0;
    int height = 0;
    long centre = -1;
};

// A PNG's size and the colour at (x, y) (its centre when negative) as 0xRRGGBB.
Picture picture(const std::filesystem::path& path, int x = -1, int y = -1) {
    Picture out;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        out.width = cairo_image_surface_get_width(surface);
        out.height = cairo_image_surface_get_height(surface);
        x = x < 0 ? out.width / 2 : x;
        y = y < 0 ? out.height / 2 : y;
        if (x < out.width && y < out.height) {
            const unsigned char* row = cairo_image_surface_get_data(surface) +
                                       y * cairo_image_surface_get_stride(surface);
            out.centre =
                static_cast<long>(reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF);
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

bool near(long rgb, long expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(((rgb >> shift) & 0xFF) - ((expected >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return rgb >= 0;
}

TEST(LayerPropertiesRun, TheDialogOverTwoLayersShowsMixedMarksAndTheMenuButtonHovers) {
    char pattern[] = "/tmp/tarnix_layer_props_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        // 32861 Add Layer Folder, 32940 Layer Properties...; the show cell is at 4..20 of a row.
        // Locked layers are never selected: "Lock" is clicked round to mixed in the dialog.
        script << "command 32861\ncommand 32861\n"
               << "layers click 12 0\nlayers click 150 0\nlayers click 150 1 shift\n"
               << "layers rows " << at << "rows.txt\n"
               << "layers menu-button png " << at << "idle.png\n"
               << "layers menu-button hover\n"
               << "layers menu-button png " << at << "hover.png\n"
               << "layers menu-button leave\n"
               << "command 32940\n"
               << "texts-active " << at << "texts.txt\n"
               << "click-active 1156\nclick-active 1156\n"
               << "png-item-active 1157 " << at << "swatch.png\n"
               << "png-item-active 1155 " << at << "show.png\n"
               << "png-item-active 1156 " << at << "lock.png\n"
               << "button-active 2\nclose\n";
    }
    const std::string command = scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");

    EXPECT_EQ(read_text(dir / "rows.txt"),
              "0 <Folder> hidden unlocked selected\n0 <Folder> shown unlocked selected\n");
    EXPECT_NE(read_text(dir / "texts.txt").find("<Mixed>"), std::string::npos)
        << read_text(dir / "texts.txt");

    // The hover mark lights the icon's lines: a point on a line changes.
    // The 16-pixel icon is centred on the button, which its resource sizes.
    const Picture face = picture(dir / "idle.png");
    ASSERT_GT(face.width, 16);
    ASSERT_GT(face.height, 16);
    const int line_x = face.width / 2;
    const int line_y = face.height / 2 - 8 + 5;
    const Picture idle = picture(dir / "idle.png", line_x, line_y);
    const Picture hover = picture(dir / "hover.png", line_x, line_y);
    EXPECT_NE(idle.centre, hover.centre);

    // New folders share the default layer colour, black.
    EXPECT_TRUE(near(picture(dir / "swatch.png").centre, 0x000000, 8))
        << std::hex << picture(dir / "swatch.png").centre;
    // The mixed mark: the grey square in the middle of each box (13 pixels at the left).
    for (const char* box : {"show.png", "lock.png"}) {
        const Picture mark = picture(dir / box, 6, picture(dir / box).height / 2);
        EXPECT_TRUE(near(mark.centre, 0xA0A0A0, 8)) << box << " " << std::hex << mark.centre;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
