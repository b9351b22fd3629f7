// The design library in the running program: the start-up registers and opens the library
// databases and the loaders build their trees from the user's folders and the font list.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <cairo.h>

#include "tests/app/scripted_run.h"

namespace tarnix::test {
namespace {

TEST(LibraryRun, StartupOpensTheDatabasesAndBuildsTheTrees) {
    char pattern[] = "/tmp/tarnix_library_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::filesystem::path user = dir / "Documents/Holvane";
    std::filesystem::create_directories(user / "My Designs/Birds/Owls");
    std::filesystem::create_directories(user / "My Designs/Flowers");
    std::filesystem::create_directories(user / "My Projects/Cards");
    std::ofstream(user / "My Designs/Birds/owl.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
    std::filesystem::create_directories(user / "My Fonts");
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/fonts/one_outline.ttf",
                               user / "My Fonts/own.ttf");
    std::ofstream(dir / "run.script")
        << "library-state " << (dir / "library.txt").string() << "\nclose\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string state = read_text(dir / "library.txt");
    EXPECT_NE(state.find("databases Designs=1 Projects=1 StampinUp=0 Fonts=1 Patterns=1 Mats=1 "
                         "MonogramFrames=0 MonogramText=0 BoxMaker=0\n"),
              std::string::npos)
        << state;
    // The designs tree holds folders only; files are listed when a folder is opened.
    EXPECT_NE(state.find("designs 1 [Favorites 0 0] [Library 0 0] [My Designs 2 0]"),
              std::string::npos)
        << state;
    EXPECT_NE(
        state.find("projects 1 [Favorites 0 0] [My Projects 1 0] [Recent Downloads 0 0]\n"),
        std::string::npos)
        << state;
    EXPECT_NE(state.find("patterns 1 [Favorites 0 0] [Patterns 0 0] [My Patterns 0 0] "
                         "[Recent Downloads 0 0]\n"),
              std::string::npos)
        << state;
    EXPECT_NE(state.find("mats 1 [Favorites 0 0] [Mats 0 0] [My Mats 0 0]\n"), std::string::npos)
        << state;
    // The fonts library lists the whole font list, the user's own font among them.
    const std::size_t fonts = state.find("fonts 1 [System Fonts ");
    ASSERT_NE(fonts, std::string::npos) << state;
    EXPECT_GE(std::stoi(state.substr(fonts + 22)), 1) << state;
    EXPECT_NE(state.find(" 0]\n", fonts), std::string::npos) << state;
    EXPECT_NE(state.find("root 1\npattern-store 0\n"), std::string::npos) << state;
    for (const char* name :
         {"Designs.dat", "Projects.dat", "Fonts.dat", "Patterns.dat", "Mats.dat",
          "Favorites/Library.fav", "Favorites/Library.down", "Favorites/MatTemplate.fav"}) {
        EXPECT_TRUE(std::filesystem::exists(user / "Data" / name)) << name;
    }
    std::filesystem::remove_all(dir);
}

TEST(LibraryRun, TheCloseLeavesTheDatabasesWholeAndTheFoldersAreTheUsers) {
    char pattern[] = "/tmp/tarnix_library_close_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::filesystem::path user = dir / "Documents/Holvane";
    std::ofstream(dir / "run.script")
        << "app-folders " << (dir / "folders.txt").string() << "\nclose\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string folders = read_text(dir / "folders.txt");
    for (const auto& [name, folder] : {std::pair{"pens", "Pens"}, std::pair{"palettes", "Palettes"},
                                       std::pair{"mats", "Mats"},
                                       std::pair{"line-styles", "Line Styles"},
                                       std::pair{"cut-plugins", "CutPlugins"}}) {
        EXPECT_NE(folders.find(std::string(name) + " " + (user / folder).string() + "\n"),
                  std::string::npos)
            << folders;
    }
    // Closed databases leave no journal beside them.
    for (const auto& file : std::filesystem::recursive_directory_iterator(user / "Data")) {
        const std::string name = file.path().filename().string();
        EXPECT_EQ(name.find("-journal"), std::string::npos) << name;
        EXPECT_EQ(name.find("-wal"), std::string::npos) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(user / "Data/Designs.dat"));
    std::filesystem::remove_all(dir);
}

// How many pixels of a saved picture (0xRRGGBB each) the predicate takes; -1 when unreadable.
template <typename Take>
long count_pixels(const std::filesystem::path& path, Take take) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    long count = -1;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        count = 0;
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < width; ++x) {
                count += take(row[x] & 0xFFFFFF) ? 1 : 0;
            }
        }
    }
    cairo_surface_destroy(surface);
    return count;
}

long count_colour(const std::filesystem::path& path, std::uint32_t colour) {
    return count_pixels(path, [colour](std::uint32_t pixel) { return pixel == colour; });
}

TEST(LibraryRun, TheLibraryWindowShowsAChosenFoldersDesigns) {
    char pattern[] = "/tmp/tarnix_library_window_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::filesystem::path user = dir / "Documents/Holvane";
    std::filesystem::create_directories(user / "My Designs/Birds");
    std::filesystem::create_directories(user / "My Projects/Cards");
    for (const char* name : {"owl.svg", "wren.svg"}) {
        std::ofstream(user / "My Designs/Birds" / name)
            << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
               "<rect x='10' y='10' width='80' height='80'/></svg>";
    }
    std::ofstream(user / "My Projects/Cards/card.plyx6")
        << "<root><project_notes title='Card' id='5'/></root>";
    std::filesystem::create_directories(user / "My Designs/Flock");
    for (const char* name : {"a_lark.svg", "b_finch.svg", "c_robin.svg"}) {
        std::ofstream(user / "My Designs/Flock" / name)
            << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
               "<circle cx='50' cy='50' r='40'/></svg>";
    }
    std::ofstream(dir / "run.script")
        << "library-window show\n"
        << "library-png " << (dir / "empty.png").string() << "\n"
        << "library-folder My Designs/Birds\n"
        << "library-zoom 9\n"
        << "library-png " << (dir / "birds.png").string() << "\n"
        << "library-report " << (dir / "grid.txt").string() << "\n"
        << "library-menu 0 33306\n"
        << "text-active 1463 Owl\n"
        << "text-active 1464 Ann\n"
        << "choose-active 1465 3\n"
        << "text-active 1466 bird\n"
        << "text-active 1470 A night bird\n"
        << "button-active 1\n"
        << "library-search bird\n"
        << "library-report " << (dir / "tagged.txt").string() << "\n"
        << "library-search owl\n"
        << "library-view list\n"
        << "arrangement " << (dir / "before.txt").string() << "\n"
        << "library-click 0\n"
        << "arrangement " << (dir / "after.txt").string() << "\n"
        << "library-report " << (dir / "list.txt").string() << "\n"
        << "library-png " << (dir / "list.png").string() << "\n"
        << "library-view grid\n"
        << "library-folder My Designs/Flock\n"
        << "library-press 0 ctrl\n"
        << "library-release 0\n"
        << "library-press 2 shift\n"
        << "library-release 2\n"
        << "library-hover 1\n"
        << "library-report " << (dir / "flock.txt").string() << "\n"
        << "library-menu 1 33045\n"
        << "button-active 6\n"
        << "library-report " << (dir / "deleted.txt").string() << "\n"
        << "library-png " << (dir / "flock.png").string() << "\n"
        << "library-tab 2\n"
        << "library-folder My Projects/Cards\n"
        << "library-state " << (dir / "library.txt").string() << "\n"
        << "library-window toggle\n"
        << "library-window toggle\n"
        << "library-folder My Designs/Nowhere\n"
        << "close\n";

    // The deleted design goes to the trash of the run's own data folder.
    const std::string command =
        "XDG_DATA_HOME='" + (dir / "data").string() + "' " + scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("library-folder My Designs/Nowhere: not done"), std::string::npos) << out;
    EXPECT_EQ(out.find("library-folder My Designs/Birds: not done"), std::string::npos) << out;
    EXPECT_EQ(out.find("library-folder My Projects/Cards: not done"), std::string::npos) << out;
    EXPECT_EQ(out.find("library-window toggle: not done"), std::string::npos) << out;
    // The thumbnails' grey ground: two white cells with their designs cover part of it.
    constexpr std::uint32_t kGround = 0xDDDDDD;
    const long empty = count_colour(dir / "empty.png", kGround);
    const long birds = count_colour(dir / "birds.png", kGround);
    ASSERT_GT(empty, 10000);
    EXPECT_LT(birds, empty - 2 * 70 * 60) << empty << " " << birds;
    // The files were read when the folders were shown.
    EXPECT_NE(read_text(dir / "library.txt").find("[My Designs 2 0]"), std::string::npos)
        << read_text(dir / "library.txt");
    // The pane's own report: the grid of the chosen folder, then the search's list.
    const std::string grid = read_text(dir / "grid.txt");
    for (const char* line : {"tab 0\n", "folder My Designs/Birds\n", "zoom 9\n", "view grid\n",
                             "cells 2\n  owl.svg\n  wren.svg\n", "scroll 0 0 "}) {
        EXPECT_NE(grid.find(line), std::string::npos) << line << "\n" << grid;
    }
    // Edit Tags wrote the design's own file, and the search found it by its keyword.
    const std::string tagged = read_text(dir / "tagged.txt");
    for (const char* line : {"folder search\n", "cells 1\n  owl.svg\n"}) {
        EXPECT_NE(tagged.find(line), std::string::npos) << line << "\n" << tagged;
    }
    const std::string owl_file = read_text(user / "My Designs/Birds/owl.svg");
    for (const char* part : {"<vemo_meta title=\"Owl\"", "category=\"Animals\"",
                             "description=\"A night bird\"", "<kw val=\"bird\""}) {
        EXPECT_NE(owl_file.find(part), std::string::npos) << part << "\n" << owl_file;
    }
    const std::string list = read_text(dir / "list.txt");
    for (const char* line : {"folder search\n", "status owl.svg\n", "view list\n",
                             "rows 1\n  owl.svg\n"}) {
        EXPECT_NE(list.find(line), std::string::npos) << line << "\n" << list;
    }
    // Shift after Ctrl selected the three designs; the menu's Delete File, answered Yes, sent the
    // hovered one to the trash and left nothing selected.
    const std::string flock = read_text(dir / "flock.txt");
    for (const char* line : {"folder My Designs/Flock\n", "cells 3\n", "selection 0 1 2\n",
                             "anchor 2\n", "hovered 1\n", "status b_finch.svg\n"}) {
        EXPECT_NE(flock.find(line), std::string::npos) << line << "\n" << flock;
    }
    const std::string deleted = read_text(dir / "deleted.txt");
    for (const char* line : {"cells 2\n  a_lark.svg\n  c_robin.svg\n", "selection\n",
                             "hovered -1\n"}) {
        EXPECT_NE(deleted.find(line), std::string::npos) << line << "\n" << deleted;
    }
    EXPECT_FALSE(std::filesystem::exists(user / "My Designs/Flock/b_finch.svg"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data/Trash/files/b_finch.svg"));
    // The clicked row put a copy of the design on the page.
    const auto objects = [](const std::string& text) {
        long count = 0;
        for (std::size_t at = text.find("object "); at != std::string::npos;
             at = text.find("object ", at + 1)) {
            count += at == 0 || text[at - 1] == '\n' ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(objects(read_text(dir / "after.txt")), objects(read_text(dir / "before.txt")) + 1)
        << read_text(dir / "after.txt");
    std::filesystem::remove_all(dir);
}

// A person points the library at a folder of designs they already have: a shortcut added from
// the tree's menu, chosen in the tree, its designs shown as thumbnails.
TEST(LibraryRun, AShortcutToAnExistingFolderShowsItsDesigns) {
    char pattern[] = "/tmp/tarnix_library_shortcut_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::filesystem::path user = dir / "Documents/Holvane";
    const std::filesystem::path elsewhere = dir / "Elsewhere/Cats";
    std::filesystem::create_directories(user / "My Designs/Birds");
    std::filesystem::create_directories(user / "My Designs/Flowers");
    std::filesystem::create_directories(elsewhere / "Lions");
    for (const char* name : {"tabby.svg", "tiger.svg"}) {
        std::ofstream(elsewhere / name)
            << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
               "<rect x='10' y='10' width='80' height='80'/></svg>";
    }
    std::ofstream(dir / "run.script")
        << "library-window show\n"
        << "library-folder My Designs\n"
        << "library-tree-menu My Designs 33041\n"
        << "file-answer " << elsewhere.string() << "\n"
        << "check-active 1169 1\n"
        << "button-active 1\n"  // the shortcut warning (the setting starts on here)
        << "button-active 1772\n"
        << "button-active 1\n"
        << "library-tree-button 1098\n"
        << "library-folder My Designs/Cats\n"
        << "library-zoom 9\n"
        << "library-report " << (dir / "cats.txt").string() << "\n"
        << "library-png " << (dir / "cats.png").string() << "\n"
        << "library-tree-menu My Designs 33043\n"
        // Both designs dragged onto the mat, then one plain folder into another.
        << "library-press 0 ctrl\n"
        << "library-release 0\n"
        << "library-press 1 shift\n"
        << "library-release 1\n"
        << "library-drag 0 3 2\n"
        << "arrangement " << (dir / "dropped.txt").string() << "\n"
        << "history " << (dir / "history.txt").string() << "\n"
        << "canvas-png " << (dir / "dropped.png").string() << "\n"
        << "library-drag-folder My Designs/Flowers My Designs/Birds\n"
        << "close\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_EQ(out.find("library-tree-menu My Designs 33041: not done"), std::string::npos) << out;
    EXPECT_EQ(out.find("library-folder My Designs/Cats: not done"), std::string::npos) << out;
    // The root cannot be deleted: its menu item is greyed.
    EXPECT_NE(out.find("library-tree-menu My Designs 33043: not done"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::is_symlink(user / "My Designs/Cats"));
    const std::string cats = read_text(dir / "cats.txt");
    EXPECT_NE(cats.find("cells 2\n  tabby.svg\n  tiger.svg\n"), std::string::npos) << cats;
    constexpr std::uint32_t kGround = 0xDDDDDD;
    EXPECT_GT(count_colour(dir / "cats.png", kGround), 0);
    // Two designs dropped at (3, 2): the first there, the second right of it, one Undo step.
    EXPECT_EQ(out.find("library-drag"), std::string::npos) << out;
    std::istringstream dropped(read_text(dir / "dropped.txt"));
    std::vector<std::pair<double, double>> corners;
    for (std::string line; std::getline(dropped, line);) {
        std::istringstream fields(line);
        std::string word;
        double left = 0;
        double top = 0;
        if (fields >> word >> left >> top && word == "object") {
            corners.emplace_back(left, top);
        }
    }
    ASSERT_EQ(corners.size(), 2u) << read_text(dir / "dropped.txt");
    EXPECT_NEAR(corners[0].first, 3.0, 0.1);
    EXPECT_NEAR(corners[0].second, 2.0, 0.1);
    EXPECT_GT(corners[1].first, corners[0].first + 0.5);
    EXPECT_NEAR(corners[1].second, corners[0].second, 1e-6);
    const std::string history = read_text(dir / "history.txt");
    EXPECT_NE(history.find("action Add shape\nposition 1\n"), std::string::npos) << history;
    EXPECT_EQ(history.find("action", 1), std::string::npos) << history;
    EXPECT_GT(count_colour(dir / "dropped.png", 0x000000), 0);
    // The folder dragged in the tree moved on disk.
    EXPECT_TRUE(std::filesystem::is_directory(user / "My Designs/Birds/Flowers"));
    EXPECT_FALSE(std::filesystem::exists(user / "My Designs/Flowers"));
    std::filesystem::remove_all(dir);
}

TEST(LibraryRun, ANativeDesignShowsItsGroupAsTheThumbnail) {
    char pattern[] = "/tmp/tarnix_library_design_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::filesystem::path user = dir / "Documents/Holvane";
    std::filesystem::create_directories(user / "My Designs/Stars");
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/designs/star.vemo",
                               user / "My Designs/Stars/star.vemo");
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/designs/shape_bundle.vemo",
                               user / "My Designs/Stars/shape_bundle.vemo");
    std::filesystem::copy_file(TARNIX_SOURCE_DIR "/tests/data/designs/card_pages.vemo",
                               user / "My Designs/Stars/card_pages.vemo");
    // The double click's decision, then the panel's 30-millisecond steps, one a wait.
    std::string panel_waits = "wait 600\n";
    for (int i = 0; i < 40; ++i) {
        panel_waits += "wait 40\n";
    }
    // Showing a folder twice lists its bundle once; the bundle is a folder of its three designs.
    // The card's parts panel opens on a double click and a click on its fifth part places it.
    std::ofstream(dir / "run.script")
        << "library-window show\n"
        << "library-folder My Designs/Stars\n"
        << "library-folder My Designs\n"
        << "library-folder My Designs/Stars\n"
        << "library-folder My Designs/Stars/Shape Bundle\n"
        << "library-report " << (dir / "bundle.txt").string() << "\n"
        << "library-folder My Designs/Stars\n"
        << "library-zoom 9\n"
        << "library-png " << (dir / "stars.png").string() << "\n"
        << "import-file " TARNIX_SOURCE_DIR "/tests/data/designs/box_parts.vemo\n"
        << "arrangement " << (dir / "arrangement.txt").string() << "\n"
        << "library-window size 800x500\n"
        << "library-dblclick 0\n"
        << panel_waits
        << "library-png " << (dir / "panel.png").string() << "\n"
        << "library-click-part 4\n"
        << "wait 600\n"
        << "arrangement " << (dir / "part.txt").string() << "\n"
        << "close\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_EQ(out.find("library-dblclick 0: not done"), std::string::npos) << out;
    EXPECT_EQ(out.find("library-click-part 4: not done"), std::string::npos) << out;
    // The part alone joins the two imported ones: the second insert, a quarter by one inch.
    const std::vector<tarnix::test::ArrangedBox> with_part =
        tarnix::test::arranged_boxes(read_text(dir / "part.txt"));
    ASSERT_EQ(with_part.size(), 3u) << read_text(dir / "part.txt");
    EXPECT_NEAR(with_part[2].x2 - with_part[2].x1, 0.25, 1e-3);
    EXPECT_NEAR(with_part[2].y2 - with_part[2].y1, 1.0, 1e-3);
    // The open panel is black with its white titles.
    EXPECT_GT(count_colour(dir / "panel.png", 0x000000), 90 * 90);
    EXPECT_EQ(out.find("library-folder My Designs/Stars: not done"), std::string::npos) << out;
    EXPECT_EQ(out.find("Shape Bundle: not done"), std::string::npos) << out;
    const std::string bundle = read_text(dir / "bundle.txt");
    EXPECT_NE(bundle.find("folder My Designs/Stars/Shape Bundle"), std::string::npos) << bundle;
    EXPECT_NE(bundle.find("cells 3\n"), std::string::npos) << bundle;
    // The design's red outline is drawn, not the placeholder's grey extension text.
    const long red = count_pixels(dir / "stars.png", [](std::uint32_t pixel) {
        return (pixel >> 16) > 180 && ((pixel >> 8) & 0xFF) < 120 && (pixel & 0xFF) < 120;
    });
    EXPECT_GT(red, 60);
    // Both parts of the imported design are placed, each an object of its own where it lies in
    // the design: a one-inch square and, two inches right of it, a half-inch one.
    const std::vector<tarnix::test::ArrangedBox> boxes =
        tarnix::test::arranged_boxes(read_text(dir / "arrangement.txt"));
    ASSERT_EQ(boxes.size(), 2u) << read_text(dir / "arrangement.txt");
    EXPECT_NEAR(boxes[0].x2 - boxes[0].x1, 1.0, 1e-3);
    EXPECT_NEAR(boxes[0].y2 - boxes[0].y1, 1.0, 1e-3);
    EXPECT_NEAR(boxes[1].x2 - boxes[1].x1, 0.5, 1e-3);
    EXPECT_NEAR(boxes[1].y2 - boxes[1].y1, 0.5, 1e-3);
    EXPECT_NEAR(boxes[1].x1 - boxes[0].x1, 2.0, 1e-3);
    std::filesystem::remove_all(dir);
}

// The PNG bytes of a solid 24 by 24 green picture, as Base64.
std::string library_run_green_png_base64() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 24, 24);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data),
                                                       length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < png.size(); i += 3) {
        std::uint32_t group = static_cast<std::uint8_t>(png[i]) << 16;
        if (i + 1 < png.size()) group |= static_cast<std::uint8_t>(png[i + 1]) << 8;
        if (i + 2 < png.size()) group |= static_cast<std::uint8_t>(png[i + 2]);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += i + 1 < png.size() ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < png.size() ? kAlphabet[group & 63] : '=';
    }
    return out;
}

TEST(LibraryRun, AProjectShowsItsPreviewAsTheThumbnail) {
    char pattern[] = "/tmp/tarnix_library_project_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::filesystem::path user = dir / "Documents/Holvane";
    std::filesystem::create_directories(user / "My Projects");
    std::ofstream(user / "My Projects/card.plyx5")
        << "<?xml version='1.0'?><korrand version_major='5' version_minor='30'>"
        << "<project_notes title='Card' id='5'/><preview data='"
        << library_run_green_png_base64() << "'/></korrand>";
    std::ofstream(dir / "run.script")
        << "library-window show\n"
        << "library-tab 2\n"
        << "library-folder My Projects\n"
        << "library-zoom 9\n"
        << "library-png " << (dir / "projects.png").string() << "\n"
        << "close\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_EQ(out.find("library-folder My Projects: not done"), std::string::npos) << out;
    // The preview's green fills the cell, where the grey placeholder text was before.
    const long green = count_pixels(dir / "projects.png", [](std::uint32_t pixel) {
        return (pixel >> 16) < 60 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) < 60;
    });
    EXPECT_GT(green, 40 * 40);
    std::filesystem::remove_all(dir);
}

// A person picks a font in the Fonts tab for the text they typed, then places one of its glyphs;
// the font lists are made again while the font is shown.
TEST(LibraryRun, TheFontsTabAppliesAFontAndPlacesAGlyph) {
    char pattern[] = "/tmp/tarnix_library_fonts_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    std::filesystem::copy_file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                               dir / "Mine.ttf");
    std::ofstream(dir / "run.script")
        << "text-at 2 1 1 Abc\n"
        << "select-all\n"
        << "library-window show\n"
        << "library-window size 560x300\n"
        << "library-tab 1\n"
        << "library-font-row 1\n"
        << "text-report font\n"
        << "library-report " << (dir / "fonts.txt").string() << "\n"
        << "library-click 0\n"
        << "select-all\n"
        << "text-report\n"
        << "library-png " << (dir / "fonts.png").string() << "\n"
        << "command 57643\n"
        << "select-all\n"
        << "text-report\n"
        // 33054 Load Font File...: the lists and the fonts library are made again.
        << "file-answer " << (dir / "Mine.ttf").string() << "\n"
        << "command 33054\n"
        << "button-active 1\n"
        << "library-report " << (dir / "again.txt").string() << "\n"
        << "close\n";

    ASSERT_EQ(std::system(scripted_run_command(dir).c_str()), 0) << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    const std::string fonts = read_text(dir / "fonts.txt");
    EXPECT_EQ(out.find("library-font-row 1: not done"), std::string::npos) << out;
    ASSERT_NE(fonts.find("tab 1\nfonts kind 0 rows "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find(" selected 1\n"), std::string::npos) << fonts;
    // The status line names the chosen font; the typed text now has it.
    const std::size_t status = fonts.find("status ");
    ASSERT_NE(status, std::string::npos) << fonts;
    const std::string face = fonts.substr(status + 7, fonts.find('\n', status) - status - 7);
    ASSERT_FALSE(face.empty()) << fonts;
    EXPECT_NE(out.find("text \"Abc\" layout 0, 3 glyphs"), std::string::npos) << out;
    EXPECT_NE(out.find("; font \"" + face + "\"\n"), std::string::npos) << face << "\n" << out;
    // The pressed glyph, "!" (the font's first after the space), goes in at the caret over the
    // selected letters, as typing would; one undo takes it back.
    const std::size_t chosen = out.find("glyphs, caret 3; texts 1; font");
    ASSERT_NE(chosen, std::string::npos) << out;
    const std::size_t placed = out.find("text \"!\" layout 0, 1 glyphs", chosen);
    EXPECT_NE(placed, std::string::npos) << out;
    EXPECT_NE(out.find("text \"Abc\" layout 0, 3 glyphs", placed), std::string::npos) << out;
    // Made again under the shown font, the lists are shown again (the run under the address
    // sanitizer reads nothing freed on the way).
    const std::string again = read_text(dir / "again.txt");
    EXPECT_NE(again.find("tab 1\nfonts kind 0 rows "), std::string::npos) << again;
    EXPECT_EQ(again.find("rows 0 "), std::string::npos) << again;
    EXPECT_EQ(out.find("command 33054: not done"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarnix::test
