// The version-2 export in the running program: a project's page exported as ".plyx2" opens again
// in the program with each layer where its object stood.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/scripted_run.h"

namespace {

using tarnix::test::arranged_boxes;
using tarnix::test::ArrangedBox;
using tarnix::test::read_text;

bool vemo2_box_within(const ArrangedBox& inner, const std::vector<ArrangedBox>& outers,
                      double tolerance) {
    for (const ArrangedBox& outer : outers) {
        if (inner.x1 >= outer.x1 - tolerance && inner.y1 >= outer.y1 - tolerance &&
            inner.x2 <= outer.x2 + tolerance && inner.y2 <= outer.y2 + tolerance) {
            return true;
        }
    }
    return false;
}

TEST(Vemo2ExportRun, TheExportedLayersOpenWhereTheirObjectsStood) {
    char pattern[] = "/tmp/tarnix_vemo2_run_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::filesystem::path dir = pattern;
    const std::string at = dir.string() + "/";
    {
        std::ofstream script(dir / "run.script");
        script << "open-project 0 " TARNIX_SOURCE_DIR "/tests/data/project/objects.plyx5\n"
               << "arrangement " << at << "source.txt\n"
               << "export " << at << "vemo2.plyx2\n"
               << "open-project 0 " << at << "vemo2.plyx2\n"
               << "arrangement " << at << "opened.txt\n"
               << "close\n";
    }
    const std::string command = tarnix::test::scripted_run_command(dir);
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << read_text(dir / "out.txt");
    const std::string out = read_text(dir / "out.txt");
    EXPECT_NE(out.find("tarnix: exported " + at + "vemo2.plyx2"), std::string::npos) << out;

    const std::string file = read_text(dir / "vemo2.plyx2");
    EXPECT_EQ(file.rfind("<xml version=\"1.0\" encoding=\"UTF-8\">\n<korrand version_major=\"2\" "
                         "version_minor=\"44\"",
                         0),
              0u);
    const std::vector<ArrangedBox> source = arranged_boxes(read_text(dir / "source.txt"));
    const std::vector<ArrangedBox> opened = arranged_boxes(read_text(dir / "opened.txt"));
    ASSERT_FALSE(source.empty());
    ASSERT_FALSE(opened.empty()) << read_text(dir / "opened.txt");
    for (const ArrangedBox& layer : opened) {
        EXPECT_TRUE(vemo2_box_within(layer, source, 0.01))
            << layer.x1 << " " << layer.y1 << " " << layer.x2 << " " << layer.y2;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
