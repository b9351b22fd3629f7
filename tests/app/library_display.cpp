// The design library in the running program: the start-up registers and opens the library
// databases and the loaders build their trees from the user's folders and the font list.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
    EXPECT_NE(state.find("projects 1 [Favorites 0 0] [My Projects 1 0]\n"), std::string::npos)
        << state;
    EXPECT_NE(state.find("patterns 1 [Favorites 0 0] [Patterns 0 0] [My Patterns 0 0]\n"),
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

}  // namespace
}  // namespace tarnix::test
