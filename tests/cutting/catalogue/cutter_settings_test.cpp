// Cutter model settings: defaults, reset groups, units, ports, tools, presets and choice lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cutting/catalogue/choice_list_sink.h"
#include "cutting/catalogue/cutter_settings.h"
#include "tests/support/temp_folder.h"

namespace {

using S = CQB_VemoCutterSettings;
using B = CQB_VemoBladePreset;
using M = CQB_VemoCutMaterialPreset;
namespace pk = CQB_PortKind;

// What a drop-down list was given.
class RecordingList : public tarnix::cutting::ChoiceListSink {
public:
    int AddString(const wchar_t* text) override {
        items.emplace_back(text);
        return static_cast<int>(items.size()) - 1;
    }
    bool ResetContent() override {
        items.clear();
        ++resets;
        return true;
    }

    std::vector<std::wstring> items;
    int resets = 0;
};

// A record with its built-in presets (no preset files in the folder) and its tool data.
struct Loaded {
    explicit Loaded(const wchar_t* name = L"Example") : settings(nullptr, name) {
        EXPECT_TRUE(settings.LoadBladePresets(folder.wpath().c_str()));
        EXPECT_TRUE(settings.LoadMaterialPresets(folder.wpath().c_str()));
        EXPECT_TRUE(settings.GetToolDataManager().BuildToolData());
    }

    tarnix::test::TempFolder folder;
    S settings;
};

TEST(CutterSettings, FreshRecordHasTheDefaults) {
    S s(nullptr, L"Example");
    EXPECT_EQ(s.base_resolution, 1016);
    EXPECT_EQ(s.x_resolution, 1016);
    EXPECT_EQ(s.y_resolution, 1016);
    EXPECT_EQ(s.blade_width_compensation, 28);
    EXPECT_EQ(s.compensation_min_angle, 33);
    EXPECT_EQ(s.tool_surface_height, 300);
    EXPECT_EQ(s.after_cut_action, 1);
    EXPECT_EQ(s.after_cut_advance, 1.0);
    EXPECT_EQ(s.connection_kind, pk::kUsb);
    EXPECT_EQ(s.available_connections, 0x1u);
    EXPECT_EQ(s.comm_settings.baudRate, 9600u);
    EXPECT_EQ(s.comm_settings.flowControl, 4u);
    EXPECT_EQ(s.comm_settings.dataBits, 8);
    EXPECT_EQ(s.comm_settings.xonChar, 0x11);
    EXPECT_EQ(s.comm_settings.xoffChar, 0x13);
    EXPECT_EQ(s.curve_resolution, 1);
    EXPECT_EQ(s.comm_speed, 2);
    EXPECT_EQ(s.jog_values[2], 50);
    EXPECT_EQ(s.jog_values[3], 300);
    EXPECT_EQ(s.GetToolCount(), 1);
    EXPECT_EQ(s.cut_mode, S::kCutModeWysiwyg);
    EXPECT_EQ(s.regmark_layout, 1);
    EXPECT_EQ(s.GetModelName().ToStdWString(), L"Example");
    EXPECT_EQ(s.GetBladePresetFileName().ToStdWString(), L"Blade_Example.xml");
    EXPECT_EQ(s.GetMaterialPresetFileName().ToStdWString(), L"Cut_Example.xml");
    EXPECT_EQ(s.GetRegMarks(), nullptr);
    // No preset and no tool record until the maker loads them.
    EXPECT_EQ(s.GetCutToolData(0), nullptr);
    EXPECT_EQ(s.GetBladePresetManager()->GetBuiltInCount(), 0);
    EXPECT_EQ(s.GetBladePresetManager(), s.GetOwnBladePresetManager(0));
    EXPECT_EQ(s.GetMaterialPresetManager(), s.GetOwnMaterialPresetManager(0));
    // Each descriptor carries its own kind.
    const std::int32_t kinds[] = {
        pk::kUsb,       pk::kUsbPrinterClass, pk::kSerial,       pk::kParallel, pk::kPrinter,
        pk::kBluetooth, pk::kBluetoothLE,     pk::kLocalNetwork, pk::kAirPrint, pk::kTcp,
        pk::kFile,      pk::kServer};
    for (std::size_t i = 0; i < S::kPortCount; ++i) {
        EXPECT_EQ(s.ports[i].kind, kinds[i]) << i;
        EXPECT_EQ(s.GetDevicePort(kinds[i]), &s.ports[i]) << i;
    }
}

TEST(CutterSettings, UnitConversions) {
    S s(nullptr, L"Example");
    EXPECT_DOUBLE_EQ(s.ToDeviceX(1, 1), 40.0);
    EXPECT_DOUBLE_EQ(s.ToDeviceX(1, 0), 1016.0);
    EXPECT_DOUBLE_EQ(s.ToDeviceX(7.5, 2), 7.5);  // unknown unit: unchanged
    EXPECT_DOUBLE_EQ(s.FromDeviceX(1016, 0), 1.0);
    EXPECT_DOUBLE_EQ(s.FromDeviceX(1016, 1), 25.4);
    EXPECT_DOUBLE_EQ(s.FromDeviceX(33, 9), 33.0);
    s.x_resolution = 1000;
    s.y_resolution = 500;
    EXPECT_DOUBLE_EQ(s.ToDeviceY(2, 0), 1000.0);
    EXPECT_DOUBLE_EQ(s.FromDeviceY(500, 0), 1.0);
    EXPECT_DOUBLE_EQ(s.ToDeviceX(2, 0), 2000.0);
    s.SetResolution(404);
    EXPECT_EQ(s.base_resolution, 404);
    EXPECT_EQ(s.x_resolution, 404);
    EXPECT_EQ(s.y_resolution, 404);
}

TEST(CutterSettings, OriginOffsetRoundsHalfAwayFromZero) {
    struct Case {
        double x;
        std::int32_t unit;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2.5, 2, 3},    {-2.5, 2, -3},   {2.4, 2, 2},     {-2.4, 2, -2},         {0.0, 2, 0},
        {1.0, 0, 1016}, {-0.5, 0, -508}, {25.4, 1, 1016}, {1e12, 2, 2147483647},
    };
    S s(nullptr, L"Example");
    for (const Case& c : cases) {
        EXPECT_TRUE(s.SetOriginOffset(c.x, 2.5, c.unit));
        EXPECT_EQ(s.origin_offset_x, c.expected) << c.x << " " << c.unit;
    }
    s.SetOriginOffset(0.5, 1.0, 0);
    double x = 0, y = 0;
    s.GetOriginOffset(&x, &y, 0);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 1.0);
}

TEST(CutterSettings, CurrentDevicePortByConnectionKind) {
    S s(nullptr, L"Example");
    struct Case {
        std::int32_t kind;
        std::int32_t answered;
    };
    const Case cases[] = {
        {pk::kUsb, pk::kUsb},
        {pk::kUsbPrinterClass, pk::kUsb},
        {pk::kFile, pk::kUsb},
        {pk::kServer, pk::kUsb},
        {pk::kSerial, pk::kSerial},
        {pk::kBluetooth, pk::kBluetooth},
        {pk::kParallel, pk::kParallel},
        {pk::kPrinter, pk::kPrinter},
        {pk::kLocalNetwork, pk::kLocalNetwork},
        {pk::kAirPrint, pk::kAirPrint},
        {pk::kTcp, pk::kTcp},
        {pk::kBluetoothLE, pk::kBluetoothLE},
        {42, pk::kUsb},
    };
    for (const Case& c : cases) {
        s.connection_kind = c.kind;
        EXPECT_EQ(&s.GetCurrentDevicePort(), s.GetDevicePort(c.answered)) << c.kind;
    }
}

TEST(CutterSettings, SetCurrentPortCopiesOrEmpties) {
    S s(nullptr, L"Example");
    s.connection_kind = pk::kSerial;
    CQB_DevicePort port;
    port.kind = pk::kSerial;
    port.index = 3;
    port.path.Set(L"/dev/ttyS2");
    port.serial.Set(L"SN1");
    EXPECT_EQ(s.SetCurrentPort(&port), s.GetDevicePort(pk::kSerial));
    EXPECT_EQ(s.GetDevicePort(pk::kSerial)->index, 3);
    EXPECT_EQ(s.GetDevicePort(pk::kUsb)->index, 0);
    s.SetCurrentPort(nullptr);
    const CQB_DevicePort& emptied = *s.GetDevicePort(pk::kSerial);
    EXPECT_EQ(emptied.index, 0);
    EXPECT_TRUE(emptied.path.IsEmpty());
    EXPECT_EQ(emptied.kind, pk::kSerial);
    EXPECT_EQ(emptied.serial.ToStdWString(), L"SN1");  // the serial stays
}

TEST(CutterSettings, ResetPortsLeavesFileAndServerDescriptors) {
    S s(nullptr, L"Example");
    for (CQB_DevicePort& port : s.ports) {
        port.index = 5;
        port.path.Set(L"p");
        port.name.Set(L"n");
        port.serial.Set(L"s");
    }
    s.ports[3].kind = pk::kUsb;  // the parallel descriptor gets its kind back
    s.ResetDefaults(0x100);
    for (std::int32_t kind : {pk::kFile, pk::kServer, pk::kUsbPrinterClass}) {
        const CQB_DevicePort& kept = *s.GetDevicePort(kind);
        EXPECT_EQ(kept.index, 5) << kind;
        EXPECT_EQ(kept.path.ToStdWString(), L"p") << kind;
        EXPECT_EQ(kept.name.ToStdWString(), L"n") << kind;
    }
    for (std::int32_t kind : {pk::kUsb, pk::kSerial, pk::kParallel, pk::kPrinter, pk::kBluetooth,
                              pk::kBluetoothLE, pk::kLocalNetwork, pk::kAirPrint, pk::kTcp}) {
        const CQB_DevicePort& emptied = *s.GetDevicePort(kind);
        EXPECT_EQ(emptied.kind, kind);
        EXPECT_EQ(emptied.index, 0) << kind;
        EXPECT_TRUE(emptied.path.IsEmpty()) << kind;
        EXPECT_TRUE(emptied.name.IsEmpty()) << kind;
        EXPECT_EQ(emptied.serial.ToStdWString(), L"s") << kind;
    }
}

TEST(CutterSettings, ResetGroupsRestoreOnlyTheirValues) {
    S s(nullptr, L"Example");
    auto spoil = [](S& r) {
        r.base_resolution = r.x_resolution = r.y_resolution = 1;
        r.blade_width_compensation = r.compensation_min_angle = 1;
        r.regmark_layout = 9;
        r.origin_offset_x = r.origin_offset_y = 9;
        r.laser_offset_x = r.laser_offset_y = 9;
        r.scoring_pressure = r.preview_speed = 9;
        r.comm_settings.baudRate = 1;
        r.connection_kind = pk::kTcp;
        r.cut_mode = S::kCutModeCenter;
        r.curve_resolution = 2;
        r.use_software_speed = r.cut_selection_only = r.mirror_horizontal = true;
        r.after_cut_action = 4;
        r.after_cut_advance = 3.0;
        r.command_language = 3;
        r.comm_speed = 0;
        r.use_simple_speed = true;
        r.jog_values = {1, 1, 1, 1, 1, 1};
        r.use_move_speed = true;
        r.move_speed_value = 9;
        r.available_connections = 0xFFF;
        r.overcut_mode = 1;
        r.tool_surface_height = 7;
    };
    struct Case {
        std::uint32_t group;
        bool (*restored)(const S&);
    };
    const Case cases[] = {
        {0x1, [](const S& r) { return r.x_resolution == 1016 && r.base_resolution == 1016; }},
        {0x2,
         [](const S& r) {
             return r.blade_width_compensation == 28 && r.compensation_min_angle == 33;
         }},
        {0x4, [](const S& r) { return r.regmark_layout == 1; }},
        {0x8, [](const S& r) { return r.origin_offset_x == 0 && r.origin_offset_y == 0; }},
        {0x10, [](const S& r) { return r.laser_offset_x == 0; }},
        {0x20, [](const S& r) { return r.scoring_pressure == 5; }},
        {0x40, [](const S& r) { return r.preview_speed == 5; }},
        {0x80,
         [](const S& r) { return r.comm_settings.baudRate == 9600 && r.connection_kind == 0; }},
        {0x200, [](const S& r) { return r.cut_mode == S::kCutModeWysiwyg; }},
        {0x800, [](const S& r) { return r.curve_resolution == 1; }},
        {0x1000,
         [](const S& r) {
             return !r.use_software_speed && r.after_cut_action == 1 &&
                    r.after_cut_advance == 1.0 && !r.mirror_horizontal;
         }},
        {0x2000, [](const S& r) { return r.command_language == 0; }},
        {0x4000, [](const S& r) { return r.comm_speed == 2; }},
        {0x8000, [](const S& r) { return !r.use_simple_speed; }},
        {0x10000, [](const S& r) { return r.jog_values[0] == 2 && r.jog_values[5] == 8; }},
        {0x20000, [](const S& r) { return !r.use_move_speed && r.move_speed_value == 5; }},
    };
    for (const Case& c : cases) {
        for (const Case& other : cases) {
            spoil(s);
            s.ResetDefaults(c.group);
            EXPECT_EQ(other.restored(s), other.group == c.group) << c.group << " " << other.group;
            // Every reset, whatever its groups.
            EXPECT_EQ(s.available_connections, 0x1u);
            EXPECT_EQ(s.overcut_mode, 0);
            EXPECT_EQ(s.tool_surface_height, 7);  // in no group
        }
    }
}

TEST(CutterSettings, CurveStepAndPacing) {
    S s(nullptr, L"Example");
    const std::int32_t curve[][2] = {{0, 50}, {1, 40}, {2, 20}, {7, 20}, {-1, 20}};
    for (const auto& c : curve) {
        s.curve_resolution = c[0];
        EXPECT_EQ(s.GetCurveStep(), c[1]) << c[0];
    }
    const std::int32_t pacing[][3] = {{0, 1000, 60}, {1, 500, 30}, {2, 200, 20}, {9, 500, 20}};
    for (const auto& c : pacing) {
        s.comm_speed = c[0];
        EXPECT_EQ(s.GetCommPacingLong(), c[1]) << c[0];
        EXPECT_EQ(s.GetCommPacingShort(), c[2]) << c[0];
    }
}

TEST(CutterSettings, ToolsAndCurrentTool) {
    Loaded l;
    S& s = l.settings;
    CQB_VemoCutterSettingsToolData* cut = s.GetCutToolData(0);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->blade_offset, 12.0);
    EXPECT_EQ(cut->overcut, 40.0);
    EXPECT_EQ(cut->passes, 1);
    EXPECT_EQ(cut->GetOwner(), &s);
    EXPECT_EQ(s.GetDrawToolData(0)->blade_offset, 0.0);
    EXPECT_EQ(s.GetCutToolData(5), cut);
    EXPECT_EQ(s.GetCutToolData(-1), cut);

    EXPECT_FALSE(s.SetCurrentTool(1));
    EXPECT_FALSE(s.SetCurrentTool(-1));
    EXPECT_EQ(s.GetCurrentTool(), 0);
    s.tool_count = 2;
    EXPECT_TRUE(s.SetCurrentTool(1));
    EXPECT_EQ(s.GetCurrentTool(), 1);

    EXPECT_DOUBLE_EQ(s.GetBladeOffsetMm(cut), 0.3);
    EXPECT_DOUBLE_EQ(s.GetOvercutMm(cut), 1.0);
    s.SetBladeOffsetMm(0.5, cut);
    EXPECT_DOUBLE_EQ(cut->blade_offset, 20.0);
    s.SetOvercutMm(0.25, cut);
    EXPECT_DOUBLE_EQ(cut->overcut, 10.0);
    EXPECT_EQ(s.GetOvercut(cut), 10);
    EXPECT_TRUE(s.HasOvercut(cut));
    EXPECT_FALSE(s.HasOvercut(s.GetDrawToolData(0)));
    cut->qi = 7;
    EXPECT_EQ(s.FormatQuality(cut).ToStdWString(), L"7");
    std::vector<std::int32_t> tools{9};
    s.GetToolList(tools);
    EXPECT_EQ(tools, (std::vector<std::int32_t>{0, 1, 3, 4, 5}));
    std::vector<std::int32_t> modes{2};
    s.GetCutModes(modes);
    EXPECT_EQ(modes, tools) << "the cut line types are the tool list's";
}

TEST(CutterSettings, EditSnapshotBringsBackTheModelValues) {
    S s(nullptr, L"Example");
    s.blade_width_compensation = 30;
    EXPECT_TRUE(s.BeginEdit());
    EXPECT_TRUE(s.HasEditSnapshot());
    s.blade_width_compensation = 99;
    s.RestoreEdit();
    EXPECT_FALSE(s.HasEditSnapshot());
    EXPECT_EQ(s.blade_width_compensation, 30);
    EXPECT_TRUE(s.BeginEdit());
    s.DiscardEdit();
    EXPECT_FALSE(s.HasEditSnapshot());
    s.RestoreEdit();  // nothing pending: nothing happens
    EXPECT_TRUE(s.BeginEdit());
    tarnix::test::TempFolder folder;
    EXPECT_TRUE(s.LoadMaterialPresets(folder.wpath().c_str()));
    EXPECT_FALSE(s.HasEditSnapshot());  // loading the presets settles a pending edit
}

TEST(CutterSettings, DefaultPresetsAndCustomEntries) {
    Loaded l;
    S& s = l.settings;
    CQB_VemoBladePresetManager* blades = s.GetBladePresetManager();
    ASSERT_EQ(blades->GetBuiltInCount(), 2);
    EXPECT_EQ(blades->GetBuiltInAt(0)->name.ToStdWString(), L"Blade");
    EXPECT_EQ(blades->GetBuiltInAt(0)->blade_offset, 12);
    EXPECT_EQ(blades->GetBuiltInAt(0)->overcut, 40);
    EXPECT_EQ(blades->GetBuiltInAt(1)->kind, B::kKindDraw);
    EXPECT_EQ(blades->GetCurrentPreset(nullptr), blades->GetBuiltInAt(0));

    CQB_VemoCutMaterialPresetManager* materials = s.GetMaterialPresetManager();
    const M* cut = materials->GetAt(0);
    const M* pen = materials->GetAt(1);
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(cut->name.ToStdWString(), L"Cut");
    EXPECT_EQ(cut->speed, 20);
    EXPECT_EQ(cut->pressure, 10);
    EXPECT_EQ(pen->name.ToStdWString(), L"Pen");
    EXPECT_EQ(pen->speed, 10);
    EXPECT_EQ(pen->pressure, 8);
    EXPECT_EQ(pen->holder.ToStdWString(), L"< Custom Draw Preset >");
    EXPECT_NE(pen->mask & M::kHolder, 0u);

    const M* custom_cut = materials->GetCutCustomEntry(nullptr);
    EXPECT_EQ(custom_cut->speed, 20);
    EXPECT_EQ(custom_cut->pressure, 10);
    EXPECT_EQ(custom_cut->holder.ToStdWString(), L"Blade");  // the default cut blade preset
    const M* custom_draw = materials->GetDrawCustomEntry(nullptr);
    EXPECT_EQ(custom_draw->speed, 10);
    EXPECT_EQ(custom_draw->pressure, 8);
    EXPECT_EQ(custom_draw->holder.ToStdWString(), L"Pen");
}

TEST(CutterSettings, SecondPressureAndMoveSpeedOnlyWhereTheModelHasThem) {
    tarnix::test::TempFolder folder;
    S s(nullptr, L"Example");
    s.has_second_pressure = true;
    s.has_move_speed = true;
    s.default_cut_speed = 33;
    s.LoadBladePresets(folder.wpath().c_str());
    s.LoadMaterialPresets(folder.wpath().c_str());
    const M* custom_cut = s.GetMaterialPresetManager()->GetCutCustomEntry(nullptr);
    EXPECT_EQ(custom_cut->second_pressure, 5);
    EXPECT_NE(custom_cut->mask & M::kSecondPressure, 0u);
    EXPECT_EQ(custom_cut->move_speed, 33);
    EXPECT_EQ(s.GetMaterialPresetManager()->GetAt(0)->move_speed, 33);
}

TEST(CutterSettings, BladePresetListShowsValuesInMillimetres) {
    Loaded l;
    S& s = l.settings;
    CQB_VemoBladePresetManager* blades = s.GetBladePresetManager();
    auto user = [&](const wchar_t* name, int first, int second, std::uint32_t mask) {
        auto p = std::make_unique<B>(name, first, second, mask, B::kKindCut);
        p->locked = false;
        ASSERT_TRUE(blades->AddUserPreset(std::move(p)));
    };
    user(L"Both", 20, 10, 0x3);
    user(L"Offset", 20, 0, 0x1);
    user(L"Indexes", 1, 2, 0xC);
    user(L"Index", 1, 0, 0x4);
    user(L"Bare", 0, 0, 0x0);
    const std::wstring long_name(300, L'x');
    user(long_name.c_str(), 20, 10, 0x3);
    RecordingList list;
    list.items = {L"stale"};
    s.FillBladePresetList(list);
    // User presets stand in the manager's order.
    const std::map<std::wstring, std::wstring> user_texts = {
        {L"Both", L"Both (0.50 mm, 0.25 mm)"},
        {L"Offset", L"Offset (0.50 mm)"},
        {L"Indexes", L"Indexes (0.00 mm, 0.00 mm)"},
        {L"Index", L"Index (0.00 mm)"},
        {L"Bare", L"Bare"},
        {long_name, long_name + L" (0.50 mm, 0.25 mm)"},
    };
    std::vector<std::wstring> expected = {L"Blade (0.30 mm, 1.00 mm)", L"Pen (0.00 mm, 0.00 mm)",
                                          L"< Custom Cut Preset >"};
    ASSERT_EQ(blades->GetUserCount(), 6);
    for (std::int32_t i = 0; i < blades->GetUserCount(); ++i) {
        expected.push_back(user_texts.at(blades->GetUserAt(i)->name.ToStdWString()));
    }
    EXPECT_EQ(list.items, expected);
    EXPECT_EQ(list.resets, 1);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        EXPECT_NE(blades->GetAt(static_cast<std::int32_t>(i)), nullptr) << i;
    }

    s.show_blade_values = false;
    s.FillBladePresetList(list);
    EXPECT_EQ(list.items[0], L"Blade");
    s.custom_blade_presets_allowed = false;
    s.FillBladePresetList(list);
    EXPECT_EQ(list.items, (std::vector<std::wstring>{L"Blade", L"Pen"}));
}

TEST(CutterSettings, MaterialPresetListFollowsTheCombinedIndex) {
    Loaded l;
    S& s = l.settings;
    CQB_VemoCutMaterialPresetManager* materials = s.GetMaterialPresetManager();
    materials->SetListType(CQB_VemoCutMaterialPresetManager::kListCut);
    for (const wchar_t* name : {L"Vinyl", L"Card"}) {
        auto p = std::make_unique<M>(name, 5, 5, M::kKindCut);
        p->built_in = false;
        ASSERT_TRUE(materials->AddUserPreset(std::move(p), 0));
    }
    RecordingList list;
    s.FillMaterialPresetList(list);
    EXPECT_EQ(materials->GetListType(), CQB_VemoCutMaterialPresetManager::kListAll);
    const std::vector<std::wstring> expected = {L"Cut", L"Pen", L"< Custom Cut Preset >",
                                                L"< Custom Draw Preset >"};
    ASSERT_EQ(list.items.size(), 6u);
    EXPECT_EQ(std::vector<std::wstring>(list.items.begin(), list.items.begin() + 4), expected);
    EXPECT_NE(std::find(list.items.begin(), list.items.end(), L"Vinyl"), list.items.end());
    EXPECT_NE(std::find(list.items.begin(), list.items.end(), L"Card"), list.items.end());
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        EXPECT_EQ(materials->GetAt(static_cast<std::int32_t>(i))->name.ToStdWString(),
                  list.items[i]);
    }
}

TEST(CutterSettings, OtherChoiceLists) {
    S s(nullptr, L"Example");
    RecordingList list;
    list.items = {L"x"};
    s.FillBladeDepthList(list);
    EXPECT_TRUE(list.items.empty());
    s.blade_depth_count = 3;
    s.FillBladeDepthList(list);
    EXPECT_EQ(list.items, (std::vector<std::wstring>{L"1", L"2", L"3"}));
    s.ClearChoiceList(list);
    EXPECT_TRUE(list.items.empty());
    list.items = {L"kept"};
    s.FillQualityList(list);
    s.FillToolHeadList(list);
    EXPECT_EQ(list.items, (std::vector<std::wstring>{L"kept"}));
}

TEST(CutterSettings, PresetFileNamesAreOneFileNameComponent) {
    struct Case {
        const wchar_t* model;
        const wchar_t* blade;
        const wchar_t* cut;
    };
    const Case cases[] = {
        {L"Example", L"Blade_Example.xml", L"Cut_Example.xml"},
        {L"Model 24\" (v2)", L"Blade_Model 24\" (v2).xml", L"Cut_Model 24\" (v2).xml"},
        {L"../../etc/x", L"Blade_.._.._etc_x.xml", L"Cut_.._.._etc_x.xml"},
        {L"a\\b\tc", L"Blade_a_b_c.xml", L"Cut_a_b_c.xml"},
        {L"..", L"", L""},
        {L".", L"", L""},
        {L"", L"Blade_.xml", L"Cut_.xml"},
    };
    for (const Case& c : cases) {
        S s(nullptr, c.model);
        EXPECT_EQ(s.GetModelName().ToStdWString(), c.model);
        EXPECT_EQ(s.GetBladePresetFileName().ToStdWString(), c.blade) << c.model;
        EXPECT_EQ(s.GetMaterialPresetFileName().ToStdWString(), c.cut) << c.model;
    }
    S s(nullptr, L"Example");
    EXPECT_TRUE(s.SetPresetFileNames(L"Other"));
    EXPECT_EQ(s.GetModelName().ToStdWString(), L"Example");
    EXPECT_EQ(s.GetBladePresetFileName().ToStdWString(), L"Blade_Other.xml");
    s.SetModelName(L"Third");
    EXPECT_EQ(s.GetModelName().ToStdWString(), L"Third");
    EXPECT_EQ(s.GetMaterialPresetFileName().ToStdWString(), L"Cut_Third.xml");
    // A refused name writes no preset file, but loading still installs the built-in presets.
    EXPECT_FALSE(s.SetPresetFileNames(L".."));
    tarnix::test::TempFolder folder;
    EXPECT_TRUE(s.LoadBladePresets(folder.wpath().c_str()));
    EXPECT_EQ(s.GetBladePresetManager()->GetBuiltInCount(), 2);
    s.GetBladePresetManager()->SetModified(1);
    EXPECT_FALSE(s.SaveBladePresets(folder.wpath().c_str()));
    EXPECT_FALSE(s.SaveMaterialPresets(folder.wpath().c_str()));
}

TEST(CutterSettings, PresetFilesSaveAndLoadUnderTheModelName) {
    tarnix::test::TempFolder folder;
    {
        Loaded l(L"Example");
        auto p = std::make_unique<B>(L"Mine", 15, 30, 0x3, B::kKindCut);
        p->locked = false;
        ASSERT_TRUE(l.settings.GetBladePresetManager()->AddUserPreset(std::move(p)));
        l.settings.GetBladePresetManager()->SetModified(1);
        EXPECT_TRUE(l.settings.SaveBladePresets(folder.wpath().c_str()));
    }
    EXPECT_TRUE(folder.exists("Blade_Example.xml"));
    S s(nullptr, L"Example");
    EXPECT_TRUE(s.LoadBladePresets(folder.wpath().c_str()));
    ASSERT_EQ(s.GetBladePresetManager()->GetUserCount(), 1);
    EXPECT_EQ(s.GetBladePresetManager()->GetUserAt(0)->name.ToStdWString(), L"Mine");
}

}  // namespace
