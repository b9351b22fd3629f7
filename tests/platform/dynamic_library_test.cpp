// Run-time libraries: loading only by full path, and which plug-in library names are trusted.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/sys/dynamic_library.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::platform::resolve_plugin_library;

class PluginLibraryNames : public ::testing::Test {
protected:
    void SetUp() override {
        temp.mkdir("installed");
        temp.mkdir("elsewhere");
        put("installed/cut.so", 0644);
        put("installed/shared.so", 0664);
        put("installed/open.so", 0606);
        put("elsewhere/cut.so", 0644);
        temp.mkdir("installed/sub");
        put("installed/sub/inner.so", 0644);
        ASSERT_EQ(
            ::symlink(temp.at("elsewhere/cut.so").c_str(), temp.at("installed/out.so").c_str()), 0);
        ASSERT_EQ(::symlink(temp.at("installed/sub/inner.so").c_str(),
                            temp.at("installed/in.so").c_str()),
                  0);
    }
    void put(const std::string& name, unsigned mode) {
        temp.write(name, "x");
        ::chmod(temp.at(name).c_str(), mode);
    }
    tarnix::test::TempFolder temp;
};

TEST_F(PluginLibraryNames, OnlyBareNamesOfSafeFilesInsideTheFolder) {
    struct Case {
        std::string name;
        std::string expected;  // relative to the installed folder; empty when refused
    };
    const Case cases[] = {
        {"cut.so", "cut.so"},
        {"cut.dll", "cut.so"},
        {"in.so", "in.so"},
        {"shared.so", ""},
        {"open.so", ""},
        {"out.so", ""},
        {"../elsewhere/cut.so", ""},
        {"sub/inner.so", ""},
        {"sub", ""},
        {"missing.so", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
        {"a\\b.so", ""},
    };
    const std::string folder = temp.at("installed");
    for (const Case& c : cases) {
        std::string resolved;
        const bool ok = resolve_plugin_library(folder, c.name, resolved);
        EXPECT_EQ(ok, !c.expected.empty()) << c.name;
        EXPECT_EQ(resolved, c.expected.empty() ? "" : folder + "/" + c.expected) << c.name;
    }
    std::string resolved;
    EXPECT_FALSE(resolve_plugin_library(temp.at("elsewhere") + "/../missing", "cut.so", resolved));
    EXPECT_FALSE(resolve_plugin_library("", "cut.so", resolved));
}

TEST(DynamicLibrary, LoadsOnlyByFullPath) {
    tarnix::platform::DynamicLibrary library;
    EXPECT_FALSE(library.load("libc.so.6"));
    EXPECT_FALSE(library.loaded());
    EXPECT_FALSE(library.load("/nonexistent/lib.so"));
    EXPECT_FALSE(library.error().empty());
    EXPECT_EQ(library.symbol("malloc"), nullptr);
}

TEST(DynamicLibrary, PluginFolderFollowsTheProgram) {
    tarnix::platform::set_cut_plugin_folder("/tmp/plugins");
    EXPECT_EQ(tarnix::platform::cut_plugin_folder(), "/tmp/plugins");
    tarnix::platform::set_cut_plugin_folder("");
    const std::string folder = tarnix::platform::cut_plugin_folder();
    const std::string tail = "/../lib/tarnix2/cutplugins";
    ASSERT_GT(folder.size(), tail.size());
    EXPECT_EQ(folder.substr(folder.size() - tail.size()), tail);
}

}  // namespace
