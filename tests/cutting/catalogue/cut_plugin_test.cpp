// Plug-in cutter definitions: the reader, the maker they give, and where their library may come
// from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "cutting/catalogue/choice_list_sink.h"
#include "cutting/catalogue/cut_plugin.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/drivers/device_cut_plugin.h"
#include "operations/cut_transform.h"
#include "tests/cutting/catalogue/plugin_folders.h"

namespace {

using tarnix::test::PluginFolders;

std::string definition(const std::string& attributes, const std::string& children = "") {
    return "<xml><other/><vemo_cut_plugin " + attributes + ">" + children +
           "</vemo_cut_plugin></xml>";
}

class ListSink : public tarnix::cutting::ChoiceListSink {
public:
    int AddString(const wchar_t* text) override {
        items.emplace_back(text);
        return static_cast<int>(items.size()) - 1;
    }
    bool ResetContent() override {
        items.clear();
        return true;
    }
    std::vector<std::wstring> items;
};

TEST(CutPluginMaker, NewMakerDefaults) {
    CQB_VemoCutter_CutPlugin maker;
    EXPECT_EQ(maker.GetMakerId(), 141);
    EXPECT_EQ(maker.GetMakerKind(), 33);
    EXPECT_EQ(std::wstring(maker.GetDisplayName().c_str()), L"Plugin");
    EXPECT_EQ(std::wstring(maker.GetCompanyKey().c_str()), L"plugin");
    CQB_VemoCutterSettings* model = maker.GetModelSettings();
    EXPECT_EQ(model->default_overcut, 18);
    EXPECT_EQ(model->default_blade_offset, 0);
    EXPECT_EQ(model->feature_mask & 0xE097Bu, 0xE097Bu);
    EXPECT_EQ(maker.GetAllFeatureMasks() & 0xE097Bu, 0xE097Bu);
    EXPECT_EQ(model->x_resolution, 404);
    EXPECT_EQ(model->available_connections, 0x1u);
    std::int32_t low = 0, high = 0;
    maker.GetPressureRange(low, high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 33);
    EXPECT_FALSE(maker.SetCurrentModelByName(L"Plugin"));
    maker.SetCurrentModel(3);
    EXPECT_EQ(maker.GetCurrentModel(), 0);
    EXPECT_NE(maker.GetMaterialPresetManager(), nullptr);
    EXPECT_NE(maker.GetDefaultMaterialPreset(), nullptr);
    EXPECT_NE(dynamic_cast<CQB_VemoDeviceCutPlugin*>(maker.CreateDevice().get()), nullptr);
}

TEST(CutPluginMaker, ReadsTheDefinitionAttributes) {
    PluginFolders folders;
    CQB_VemoCutter_CutPlugin maker;
    ASSERT_TRUE(maker.ReadDefinition(folders.define(
        "a.xml",
        definition("name=\"Acme\" model=\"Acme 24\" origin=\"BR\" origin_offset_x=\"0.25\" "
                   "origin_offset_y=\"x\"",
                   "<connection type=\"usb\"/><connection type=\"serial\"/>"
                   "<connection type=\"USB\"/><connection/>"))));
    EXPECT_EQ(std::wstring(maker.GetDisplayName().c_str()), L"Acme");
    EXPECT_EQ(std::wstring(maker.GetCompanyKey().c_str()), L"Acme");
    CQB_WString model;
    maker.GetCurrentModelName(model);
    EXPECT_EQ(std::wstring(model.c_str()), L"Acme 24");
    EXPECT_EQ(std::wstring(maker.GetModelSettings()->GetModelName().c_str()), L"Acme 24");
    EXPECT_EQ(maker.GetOriginCorner(), 3);
    EXPECT_DOUBLE_EQ(maker.GetOriginOffsetX(), 0.25);
    EXPECT_DOUBLE_EQ(maker.GetOriginOffsetY(), 0.0);
    EXPECT_EQ(maker.GetModelSettings()->available_connections, 0x3u);
    EXPECT_TRUE(maker.GetLibraryPath().IsEmpty());
    ListSink list;
    list.items.push_back(L"old");
    maker.FillModelList(list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0], L"Acme 24");
}

TEST(CutPluginMaker, DefinitionWithoutNameKeepsPlugin) {
    PluginFolders folders;
    CQB_VemoCutter_CutPlugin maker;
    ASSERT_TRUE(maker.ReadDefinition(folders.define("a.xml", definition("model=\"M\""))));
    EXPECT_EQ(std::wstring(maker.GetDisplayName().c_str()), L"Plugin");
    EXPECT_EQ(std::wstring(maker.GetCompanyKey().c_str()), L"plugin");
    EXPECT_EQ(maker.GetMakerId(), 141);
}

TEST(CutPluginMaker, OriginIsReadExactly) {
    struct Case {
        const char* origin;
        std::int32_t corner;
    };
    const Case cases[] = {{"TL", 0}, {"TR", 1}, {"BL", 2}, {"BR", 3}, {"br", 0}, {"B R", 0}};
    PluginFolders folders;
    for (const Case& c : cases) {
        CQB_VemoCutter_CutPlugin maker;
        ASSERT_TRUE(maker.ReadDefinition(
            folders.define("o.xml", definition(std::string("origin=\"") + c.origin + "\""))));
        EXPECT_EQ(maker.GetOriginCorner(), c.corner) << c.origin;
    }
}

TEST(CutPluginMaker, FilesWithoutADefinitionAreSkipped) {
    const char* files[] = {
        "<vemo_cut_plugin name=\"Root\"/>",
        "<xml><other name=\"x\"/></xml>",
        "not xml at all",
        "",
        "<xml><a><vemo_cut_plugin name=\"Deep\"/></a></xml>",
    };
    PluginFolders folders;
    for (const char* text : files) {
        CQB_VemoCutter_CutPlugin maker;
        EXPECT_FALSE(maker.ReadDefinition(folders.define("s.xml", text))) << text;
        EXPECT_EQ(tarnix::cutting::make_cut_plugin_maker(folders.define("s.xml", text)), nullptr);
    }
    CQB_VemoCutter_CutPlugin maker;
    EXPECT_FALSE(maker.ReadDefinition(CQB_FilePath(folders.temp.wat("user/missing.xml"))));
}

TEST(CutPluginMaker, LibraryComesFromTheInstalledFolder) {
    PluginFolders folders;
    folders.install(TARNIX_TEST_CUT_PLUGIN, "cut.so");
    const std::string expected = folders.installed() + "/cut.so";
    for (const char* dll : {"cut.so", "cut.dll"}) {
        CQB_VemoCutter_CutPlugin maker;
        ASSERT_TRUE(maker.ReadDefinition(
            folders.define("d.xml", definition(std::string("dll=\"") + dll + "\""))));
        EXPECT_EQ(maker.GetLibraryPath().GetPathUtf8(), expected) << dll;
    }
}

TEST(CutPluginMaker, UnsafeLibraryNamesGiveNoLibrary) {
    PluginFolders folders;
    folders.install(TARNIX_TEST_CUT_PLUGIN, "cut.so");
    // A copy outside the installed folder, in the user's folder, and the links to it.
    std::filesystem::copy_file(TARNIX_TEST_CUT_PLUGIN, folders.user() + "/cut.so");
    ::chmod((folders.user() + "/cut.so").c_str(), 0644);
    ASSERT_EQ(::symlink((folders.user() + "/cut.so").c_str(),
                        (folders.installed() + "/outside.so").c_str()),
              0);
    folders.install(TARNIX_TEST_CUT_PLUGIN, "shared.so", 0664);
    folders.install(TARNIX_TEST_CUT_PLUGIN, "open.so", 0646);
    folders.temp.mkdir("installed/folder.so");
    const std::string names[] = {
        "../user/cut.so",
        folders.user() + "/cut.so",
        folders.installed() + "/cut.so",
        "sub/cut.so",
        "..",
        "",
        "shared.so",
        "open.so",
        "outside.so",
        "missing.so",
        "folder.so",
    };
    for (const std::string& name : names) {
        CQB_VemoCutter_CutPlugin maker;
        ASSERT_TRUE(
            maker.ReadDefinition(folders.define("u.xml", definition("dll=\"" + name + "\""))));
        EXPECT_TRUE(maker.GetLibraryPath().IsEmpty()) << name;
    }
}

TEST(CutPluginMaker, AFolderOthersCanWriteToGivesNoLibrary) {
    struct Case {
        unsigned mode;
        bool trusted;
    };
    const Case cases[] = {{0755, true}, {0700, true}, {0775, false}, {0757, false}, {0777, false}};
    for (const Case& c : cases) {
        PluginFolders folders;
        folders.install(TARNIX_TEST_CUT_PLUGIN, "cut.so");
        ASSERT_EQ(::chmod(folders.installed().c_str(), c.mode), 0);
        CQB_VemoCutter_CutPlugin maker;
        ASSERT_TRUE(maker.ReadDefinition(folders.define("d.xml", definition("dll=\"cut.so\""))));
        EXPECT_EQ(maker.GetLibraryPath().IsEmpty(), !c.trusted) << std::oct << c.mode;
        // The driver checks again when it loads: a folder opened up since is refused then too.
        if (c.trusted) {
            ASSERT_EQ(::chmod(folders.installed().c_str(), 0775), 0);
            CQB_VemoCutPluginDll dll;
            EXPECT_FALSE(dll.Load(maker.GetLibraryPath())) << std::oct << c.mode;
        }
    }
}

TEST(CutPluginMaker, RegistryAddsOneMakerPerDefinition) {
    PluginFolders folders;
    folders.define("b.xml", definition("name=\"Beta\""));
    folders.define("a.xml", definition("name=\"Alpha\""));
    folders.define("bad.xml", "<vemo_cut_plugin name=\"Root\"/>");
    folders.define("c.txt", definition("name=\"Text\""));
    DeleteCutterRegistries();
    tarnix::cutting::SetCutPluginFactory(tarnix::cutting::make_cut_plugin_maker);
    CQB_VemoCutterRegistry* all = CreateCutterRegistry(100);
    ASSERT_TRUE(all->LoadCutPlugins(CQB_FilePath(folders.temp.wat("user"))));
    ASSERT_EQ(all->GetCutterCount(), 2u);
    EXPECT_EQ(std::wstring(all->GetCutterAt(0)->GetDisplayName().c_str()), L"Alpha");
    EXPECT_EQ(std::wstring(all->GetCutterAt(1)->GetDisplayName().c_str()), L"Beta");
    tarnix::cutting::SetCutPluginFactory({});
    DeleteCutterRegistries();
    ReleaseCutterMakers();
}

TEST(CutPluginMaker, MirrorSwapsAxesOnlyWithoutRotation) {
    CQB_VemoCutter_CutPlugin maker;
    SetMediaRotation(0, 12, 24);
    double x = 100, y = 50;
    maker.MirrorForDevice(&x, &y);
    EXPECT_DOUBLE_EQ(x, 24 * 404 - 50);
    EXPECT_DOUBLE_EQ(y, 100);
    SetMediaRotation(90, 12, 24);
    x = 100;
    y = 50;
    maker.MirrorForDevice(&x, &y);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 50);
    SetMediaRotation(0, 0, 0);
}

}  // namespace
