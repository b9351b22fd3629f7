// The plug-in cutter driver and library wrapper, against a plug-in library of our own that
// records every KPL_ call.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cutting/catalogue/cut_plugin.h"
#include "cutting/drivers/cut_plugin_dll.h"
#include "cutting/drivers/device_cut_plugin.h"
#include "operations/cut_transform.h"
#include "tests/cutting/catalogue/plugin_folders.h"
#include "tests/support/cut_rig.h"

namespace {

using tarnix::test::CutRig;
using tarnix::test::PluginFolders;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(line);
    }
    return out;
}

// The call names only.
std::vector<std::string> names(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : lines(text)) {
        out.push_back(line.substr(0, line.find(' ')));
    }
    return out;
}

class CutPluginDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMediaRotation(0, 12, 24);
        folders.install(TARNIX_TEST_CUT_PLUGIN, "cut.so");
        // The pauses join the library's record, so their place among the calls shows.
        rig.sleeper.on_sleep = [this](std::uint32_t ms) {
            folders.temp.write("installed/calls.txt",
                               folders.calls() + "Sleep " + std::to_string(ms) + "\n");
        };
    }
    void TearDown() override { SetMediaRotation(0, 0, 0); }

    std::unique_ptr<CQB_VemoCutter_CutPlugin> maker(const std::string& attributes) {
        auto made = std::make_unique<CQB_VemoCutter_CutPlugin>();
        EXPECT_TRUE(made->ReadDefinition(
            folders.define("def.xml", "<xml><vemo_cut_plugin " + attributes + "/></xml>")));
        return made;
    }

    std::unique_ptr<CQB_VemoDeviceCutPlugin> driver(CQB_VemoCutter_CutPlugin& m) {
        auto made = std::make_unique<CQB_VemoDeviceCutPlugin>(&m);
        made->SetSleeper(&rig.sleeper);
        return made;
    }

    PluginFolders folders;
    CutRig rig;
};

TEST_F(CutPluginDriverTest, WrapperBindsAndAllocatesWithTheInstalledFolder) {
    {
        CQB_VemoCutPluginDll dll;
        ASSERT_TRUE(dll.Load(CQB_FilePath(folders.temp.wat("installed/cut.so"))));
        EXPECT_NE(dll.handle, nullptr);
        EXPECT_EQ(folders.calls(), "AllocatePlugin " + folders.installed() + "\n");
    }
    EXPECT_EQ(names(folders.calls()),
              (std::vector<std::string>{"AllocatePlugin", "DeallocatePlugin"}));
}

TEST_F(CutPluginDriverTest, WrapperRefusesALibraryMissingAnEntryPoint) {
    folders.install(TARNIX_TEST_CUT_PLUGIN_NOCURVE, "nocurve.so");
    CQB_VemoCutPluginDll dll;
    EXPECT_FALSE(dll.Load(CQB_FilePath(folders.temp.wat("installed/nocurve.so"))));
    EXPECT_EQ(dll.handle, nullptr);
    EXPECT_EQ(folders.calls(), "");
}

TEST_F(CutPluginDriverTest, WrapperLoadsNothingOutsideTheInstalledFolder) {
    std::filesystem::copy_file(TARNIX_TEST_CUT_PLUGIN, folders.user() + "/cut.so");
    CQB_VemoCutPluginDll dll;
    EXPECT_FALSE(dll.Load(CQB_FilePath(folders.temp.wat("user/cut.so"))));
    EXPECT_FALSE(dll.Load(CQB_FilePath(folders.temp.wat("installed/../user/cut.so"))));
    EXPECT_FALSE(dll.Load(CQB_FilePath()));
}

TEST_F(CutPluginDriverTest, OneCutCallsTheLibraryInOrder) {
    auto m = maker("model=\"M\" dll=\"cut.so\"");
    auto device = driver(*m);
    CQB_VemoCutJob* job = rig.add_job(tarnix::test::polyline({{1, 1}, {2, 1}, {2, 3}}));
    ASSERT_TRUE(rig.run(*device, job));
    EXPECT_EQ(device->errorCode, 0);
    const std::vector<std::string> expected{
        "AllocatePlugin", "FindDevice",  "OpenDevice", "Cutting_Begin", "MoveTo",          "LineTo",
        "LineTo",         "Cutting_End", "Sleep",      "CloseDevice",   "DeallocatePlugin"};
    EXPECT_EQ(names(folders.calls()), expected) << folders.calls();
    const std::vector<std::string> all = lines(folders.calls());
    ASSERT_EQ(all.size(), expected.size());
    EXPECT_EQ(all[0], "AllocatePlugin " + folders.installed());
    EXPECT_EQ(all[8], "Sleep 2000");
    EXPECT_EQ(rig.progress.messages, (std::vector<std::int32_t>{157, 160}));
    // One step per command: a move, two lines, the end of the path.
    EXPECT_EQ(rig.progress.steps, 4);
}

TEST_F(CutPluginDriverTest, CurvesReachTheLibrary) {
    auto m = maker("dll=\"cut.so\"");
    auto device = driver(*m);
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    sub->MoveTo(96, 96);
    sub->CurveTo(144, 96, 192, 144, 192, 192);
    sub->closed = 0;
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->UpdateBoundsFromPaths();
    CQB_VemoCutJob* job = rig.add_job(std::move(shape));
    ASSERT_TRUE(rig.run(*device, job));
    const std::vector<std::string> got = names(folders.calls());
    EXPECT_NE(std::find(got.begin(), got.end(), "CurveTo"), got.end()) << folders.calls();
}

TEST_F(CutPluginDriverTest, MoveReachesTheLibraryInTheCornerFrame) {
    auto m = maker("origin=\"BL\" dll=\"cut.so\"");
    auto device = driver(*m);
    ASSERT_TRUE(device->PrintDocument(nullptr));
    rig.document.mat_width = 12000;
    rig.document.mat_height = 24000;
    device->document = &rig.document;
    device->commandBuilder =
        std::make_unique<CQB_VemoLibCutterCommandBuilder>(m->GetModelSettings());
    device->commandBuilder->MoveTo(404, 808);
    device->commandBuilder->LineTo(404, 808, 808, 404);
    device->commandBuilder->CurveTo(808, 404, 404, 0, 0, 404, 808, 808);
    EXPECT_TRUE(device->EmitCommands(nullptr));
    const std::vector<std::string> all = lines(folders.calls());
    ASSERT_EQ(all.size(), 6u) << folders.calls();
    EXPECT_EQ(all[2], "MoveTo 1.0000 10.0000");
    EXPECT_EQ(all[3], "LineTo 2.0000 11.0000");
    EXPECT_EQ(all[4], "CurveTo 1.0000 12.0000 0.0000 11.0000 2.0000 10.0000");
}

TEST_F(CutPluginDriverTest, ToPluginCoordinatesByCorner) {
    struct Case {
        const char* origin;
        double ex, ey;
    };
    // Media 12 wide and 24 high; offsets 0.25 and 0.5 only move the top-right corner's frame.
    const Case cases[] = {
        {"TL", 1, 2}, {"TR", 24 - 1 + 0.25, 2 + 0.5 + 0.5}, {"BL", 1, 10}, {"BR", 23, 10}};
    rig.document.mat_width = 12000;
    rig.document.mat_height = 24000;
    for (const Case& c : cases) {
        auto m = maker(std::string("origin=\"") + c.origin +
                       "\" origin_offset_x=\"0.25\" origin_offset_y=\"0.5\"");
        CQB_VemoDeviceCutPlugin device(m.get());
        device.document = &rig.document;
        device.originOffsetX = 0.25;
        device.originOffsetY = 0.5;
        double x = 1, y = 2;
        device.ToPluginCoordinates(&x, &y);
        EXPECT_DOUBLE_EQ(x, c.ex) << c.origin;
        EXPECT_DOUBLE_EQ(y, c.ey) << c.origin;
    }
}

TEST_F(CutPluginDriverTest, MissingOrRefusedLibraryEndsNotFoundBeforeAnyCall) {
    folders.install(TARNIX_TEST_CUT_PLUGIN, "shared.so", 0664);
    std::filesystem::copy_file(TARNIX_TEST_CUT_PLUGIN, folders.user() + "/cut.so");
    ASSERT_EQ(::symlink((folders.user() + "/cut.so").c_str(),
                        (folders.installed() + "/outside.so").c_str()),
              0);
    const std::string dlls[] = {"missing.so", "../user/cut.so", folders.user() + "/cut.so",
                                "shared.so", "outside.so"};
    for (const std::string& dll : dlls) {
        auto m = maker("model=\"Other\" dll=\"" + dll + "\"");
        auto device = driver(*m);
        CQB_VemoCutJob* job = rig.add_job(tarnix::test::five_points());
        EXPECT_FALSE(rig.run(*device, job)) << dll;
        EXPECT_EQ(device->errorCode, 19) << dll;
        EXPECT_EQ(device->legacyDriver, nullptr);
        device.reset();
        EXPECT_EQ(folders.calls(), "") << dll;
    }
}

TEST_F(CutPluginDriverTest, LibCutterFamilyFallsBackToTheLegacyDriver) {
    auto m = maker("model=\"Personal/Expression/Create\" dll=\"missing.so\"");
    auto device = driver(*m);
    CQB_VemoCutJob* job = rig.add_job(tarnix::test::five_points());
    EXPECT_FALSE(rig.run(*device, job));
    EXPECT_EQ(device->errorCode, 19);
    EXPECT_TRUE(device->builtInVariant);
    ASSERT_NE(device->legacyDriver, nullptr);
    EXPECT_NE(dynamic_cast<CQB_VemoCutPluginDll_LibCutter*>(device->wrapper.get()), nullptr);
    EXPECT_EQ(device->legacyDriver->cutter, device->legacyDriver->GetOwnCutter());
    device.reset();
    EXPECT_EQ(folders.calls(), "");
}

TEST_F(CutPluginDriverTest, CutToFileIsRefusedBeforeTheLibrary) {
    auto m = maker("dll=\"cut.so\"");
    auto device = driver(*m);
    folders.temp.write("user/out.plt", "keep");
    const CQB_FilePath path(folders.temp.wat("user/out.plt"));
    device->SetOutputPath(&path);
    CQB_VemoCutJob* job = rig.add_job(tarnix::test::five_points());
    EXPECT_FALSE(rig.run(*device, job));
    EXPECT_EQ(device->errorCode, 1);
    device.reset();
    EXPECT_EQ(folders.calls(), "");
    EXPECT_EQ(folders.temp.read("user/out.plt"), "keep");
}

TEST_F(CutPluginDriverTest, NoDeviceEndsNotFound) {
    folders.temp.write("installed/no_device", "");
    auto m = maker("dll=\"cut.so\"");
    auto device = driver(*m);
    CQB_VemoCutJob* job = rig.add_job(tarnix::test::five_points());
    EXPECT_FALSE(rig.run(*device, job));
    EXPECT_EQ(device->errorCode, 19);
    device.reset();
    EXPECT_EQ(names(folders.calls()),
              (std::vector<std::string>{"AllocatePlugin", "FindDevice", "CloseDevice",
                                        "DeallocatePlugin"}));
}

TEST_F(CutPluginDriverTest, RunWithoutJobFails) {
    auto m = maker("dll=\"cut.so\"");
    auto device = driver(*m);
    EXPECT_FALSE(rig.run(*device, nullptr));
    EXPECT_EQ(device->errorCode, 1);
}

TEST(LibCutterCommandBuilder, ClosedSquareIsCutAgainOverItsFirstTwoSides) {
    CQB_VemoLibCutterCommandBuilder builder(nullptr);
    builder.Begin();
    builder.MoveTo(0, 0);
    builder.LineTo(0, 0, 100, 0);
    builder.LineTo(100, 0, 100, 100);
    builder.LineTo(100, 100, 0, 100);
    builder.LineTo(0, 100, 0, 0);
    builder.EndPath(true);
    ASSERT_EQ(builder.GetCommandCount(), 8);
    const std::vector<int> kinds{1, 2, 2, 2, 2, 2, 2, 9};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(builder.commands[i]->GetKind(), kinds[i]) << i;
    }
    const auto* first =
        static_cast<const CQB_VemoLibCutterCommandCutLine*>(builder.commands[5].get());
    const auto* second =
        static_cast<const CQB_VemoLibCutterCommandCutLine*>(builder.commands[6].get());
    EXPECT_DOUBLE_EQ(first->end_x, 100);
    EXPECT_DOUBLE_EQ(first->end_y, 0);
    EXPECT_DOUBLE_EQ(second->end_x, 100);
    EXPECT_DOUBLE_EQ(second->end_y, 100);
}

TEST(LibCutterCommandBuilder, OpenPathGetsOnlyAnEnd) {
    CQB_VemoLibCutterCommandBuilder builder(nullptr);
    builder.Begin();
    builder.MoveTo(0, 0);
    builder.LineTo(0, 0, 100, 0);
    builder.LineTo(100, 0, 100, 100);
    builder.EndPath(false);
    ASSERT_EQ(builder.GetCommandCount(), 4);
    EXPECT_EQ(builder.commands[3]->GetKind(), 9);
    // A closed path that is only a move gets only an end too.
    builder.Begin();
    builder.MoveTo(5, 5);
    builder.EndPath(true);
    ASSERT_EQ(builder.GetCommandCount(), 2);
    EXPECT_EQ(builder.commands[1]->GetKind(), 9);
}

TEST(LibCutterCommandBuilder, ShortClosedPathIsCutAgainWhole) {
    CQB_VemoLibCutterCommandBuilder builder(nullptr);
    builder.Begin();
    builder.MoveTo(0, 0);
    builder.CurveTo(0, 0, 10, 0, 20, 0, 30, 0);
    builder.LineTo(30, 0, 0, 0);
    builder.EndPath(true);
    // 60 units in all: both commands copied, then the end.
    ASSERT_EQ(builder.GetCommandCount(), 6);
    EXPECT_EQ(builder.commands[3]->GetKind(), 3);
    EXPECT_EQ(builder.commands[4]->GetKind(), 2);
    EXPECT_EQ(builder.commands[5]->GetKind(), 9);
}

}  // namespace
