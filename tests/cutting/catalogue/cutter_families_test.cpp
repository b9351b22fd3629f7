// The built-in families: the Zorvel and Pelvor4 makers, their model tables, settings classes,
// reset tables, marks and the Tablebed's second head.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/settings/edition.h"
#include "cutting/catalogue/choice_list_sink.h"
#include "cutting/catalogue/cutter_pelvor4.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_zorvel.h"
#include "cutting/drivers/device_zorvel.h"
#include "cutting/links/device_port.h"
#include "cutting/marks/reg_marks.h"
#include "cutting/marks/reg_marks_autoscan.h"

namespace {

using S = CQB_VemoCutterSettings;
namespace pk = CQB_PortKind;

class Items : public tarnix::cutting::ChoiceListSink {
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

S* model_at(CQB_VemoCutter& maker, std::int32_t index) {
    maker.SetCurrentModel(index);
    return maker.GetModelSettings();
}

std::wstring name_at(CQB_VemoCutter& maker, std::int32_t index) {
    return model_at(maker, index)->GetModelName().c_str();
}

// ---- Zorvel maker

TEST(ZorvelCutter, ANewMakerAnswersItsIdentityAndTheGenericDmplModel) {
    CQB_VemoCutter_Zorvel maker;
    EXPECT_EQ(maker.GetMakerId(), 3);
    CQB_WString name;
    maker.GetName(name);
    EXPECT_STREQ(name.c_str(), L"ZORVEL");
    EXPECT_STREQ(maker.GetDisplayName().c_str(), L"ZORVEL");
    EXPECT_STREQ(maker.GetCompanyKey().c_str(), L"zorvel");
    EXPECT_EQ(maker.GetMakerKind(), 1);
    EXPECT_EQ(maker.GetOriginCorner(), 3);
    EXPECT_EQ(maker.GetCurrentModel(), 0);
    EXPECT_EQ(maker.GetModelCount(), 22u);
    CQB_WString current;
    maker.GetCurrentModelName(current);
    EXPECT_STREQ(current.c_str(), L"ZV-Generic DMPL");
    EXPECT_EQ(maker.FindModelIndex(L"ZV-Generic HPGL"), 1);
    EXPECT_EQ(maker.FindModelIndex(L"Tablebed"), 21);
}

TEST(ZorvelCutter, ModelSettingsFollowTheModelTableAndFallBackToGenericHpgl) {
    CQB_VemoCutter_Zorvel maker;
    for (std::int32_t i = 0; i < 22; ++i) {
        EXPECT_EQ(model_at(maker, i), maker.GetModelAt(static_cast<std::size_t>(i))) << i;
        CQB_WString listed;
        maker.GetCurrentModelName(listed);
        EXPECT_STREQ(model_at(maker, i)->GetModelName().c_str(), listed.c_str()) << i;
    }
    EXPECT_EQ(model_at(maker, 22), maker.GetModelAt(1));
    EXPECT_EQ(model_at(maker, -1), maker.GetModelAt(1));
    EXPECT_EQ(model_at(maker, 1000000), maker.GetModelAt(1));
}

TEST(ZorvelCutter, ModelNamesAreUniqueAndGrowWithinEachSeries) {
    CQB_VemoCutter_Zorvel maker;
    struct Series {
        const wchar_t* prefix;
        std::int32_t first;
        std::int32_t last;
    };
    const Series series[] = {{L"QLine ", 2, 10},
                             {L"QRange ", 11, 15},
                             {L"QRangePlus ", 16, 17},
                             {L"QDrive ", 18, 20}};
    for (const Series& s : series) {
        int previous = 0;
        for (std::int32_t i = s.first; i <= s.last; ++i) {
            const std::wstring name = name_at(maker, i);
            ASSERT_EQ(name.rfind(s.prefix, 0), 0u) << i;
            const int size = std::stoi(name.substr(std::wcslen(s.prefix)));
            EXPECT_GT(size, previous) << i;
            previous = size;
        }
    }
    for (std::int32_t i = 0; i < 22; ++i) {
        EXPECT_EQ(maker.FindModelIndex(name_at(maker, i).c_str()), i);
    }
}

TEST(ZorvelCutter, SettingsClassesSitAtTheirPositions) {
    CQB_VemoCutter_Zorvel maker;
    struct Case {
        std::int32_t index;
        const std::type_info& type;
    };
    const Case cases[] = {
        {0, typeid(CQB_VemoCutterSettings_ZorvelDmpl)},
        {1, typeid(CQB_VemoCutterSettings_ZorvelHpgl)},
        {2, typeid(CQB_VemoCutterSettings_ZorvelQLinePrinter)},
        {3, typeid(CQB_VemoCutterSettings_ZorvelQLinePrinter)},
        {4, typeid(CQB_VemoCutterSettings_ZorvelQLineCom)},
        {5, typeid(CQB_VemoCutterSettings_ZorvelQLinePrinter)},
        {6, typeid(CQB_VemoCutterSettings_ZorvelQLineCom)},
        {7, typeid(CQB_VemoCutterSettings_ZorvelQLineCom)},
        {8, typeid(CQB_VemoCutterSettings_ZorvelQLinePrinter)},
        {9, typeid(CQB_VemoCutterSettings_ZorvelQLineCom)},
        {10, typeid(CQB_VemoCutterSettings_ZorvelQLinePrinter)},
        {11, typeid(CQB_VemoCutterSettings_ZorvelQRangeQ3)},
        {15, typeid(CQB_VemoCutterSettings_ZorvelQRangeQ3)},
        {16, typeid(CQB_VemoCutterSettings_ZorvelQRangePlusQ31360)},
        {17, typeid(CQB_VemoCutterSettings_ZorvelQRangePlusQ31360)},
        {18, typeid(CQB_VemoCutterSettings_ZorvelQDriveQ6)},
        {20, typeid(CQB_VemoCutterSettings_ZorvelQDriveQ6)},
        {21, typeid(CQB_VemoCutterSettings_ZorvelTablebed)},
    };
    for (const Case& c : cases) {
        S* model = model_at(maker, c.index);
        EXPECT_TRUE(typeid(*model) == c.type) << c.index;
        EXPECT_NE(dynamic_cast<CQB_VemoCutterSettings_Hpgl*>(model), nullptr);
        EXPECT_EQ(model->GetRunCode(), 4);
    }
}

TEST(ZorvelCutter, UsbIdsRangesAndDriver) {
    CQB_VemoCutter_Zorvel maker;
    const auto ids = maker.CreateUsbIdList();
    ASSERT_NE(ids, nullptr);
    ASSERT_EQ(ids->entries.size(), 1u);
    EXPECT_EQ(ids->entries[0]->vendorId, 0x0483);
    EXPECT_EQ(ids->entries[0]->productId, 0x5448);
    std::int32_t lo = -1;
    std::int32_t hi = -1;
    maker.GetSpeedRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 200);
    maker.GetPressureRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 255);
    CQB_WString text;
    maker.FormatSpeed(37, text);
    EXPECT_STREQ(text.c_str(), L"37");
    const auto device = maker.CreateDevice();
    const auto* zorvel = dynamic_cast<const CQB_VemoDeviceZorvel*>(device.get());
    ASSERT_NE(zorvel, nullptr);
    EXPECT_EQ(zorvel->cutter, &maker);
    EXPECT_NE(dynamic_cast<const CQB_VemoUsb_Zorvel*>(zorvel->GetConnection()), nullptr);
}

// ---- Zorvel settings classes

TEST(ZorvelSettings, EveryRecordStartsWithTheFamilyConnection) {
    CQB_VemoCutter_Zorvel maker;
    for (std::int32_t i = 0; i < 22; ++i) {
        S* model = model_at(maker, i);
        EXPECT_EQ(model->connection_kind, pk::kUsbPrinterClass) << i;
        EXPECT_EQ(model->available_connections, 0x862u) << i;
        EXPECT_EQ(model->comm_settings.tcpPort, 9100u) << i;
        EXPECT_EQ(model->GetRunCode(), 4) << i;
        EXPECT_TRUE(model->use_software_speed) << i;
        EXPECT_EQ(model->after_cut_action, 1) << i;
        EXPECT_EQ(model->feature_mask2 & 0x40u, 0x40u) << i;
        EXPECT_NE(model->GetRegMarks(), nullptr) << i;
    }
}

TEST(ZorvelSettings, ResetVersionsByClass) {
    CQB_VemoCutter_Zorvel maker;
    struct Case {
        std::int32_t index;
        std::int32_t resolution;
        std::uint32_t baud;
        std::uint32_t flow;
        std::int32_t layout;
    };
    const Case cases[] = {
        {0, 1000, 9600, 12, 1},    // generic DMPL, version A
        {1, 1000, 9600, 12, 1},    // generic HPGL
        {4, 1000, 9600, 12, 1},    // QLine serial
        {2, 1000, 38400, 12, 1},   // QLine printer port
        {11, 1016, 38400, 8, 1},   // QRange, version B
        {18, 1016, 38400, 8, 1},   // QDrive
        {16, 1016, 38400, 8, 3},   // QRangePlus, version C
        {21, 1016, 38400, 8, 3},   // Tablebed
    };
    for (const Case& c : cases) {
        S* model = model_at(maker, c.index);
        EXPECT_EQ(model->base_resolution, c.resolution) << c.index;
        EXPECT_EQ(model->x_resolution, c.resolution) << c.index;
        EXPECT_EQ(model->y_resolution, c.resolution) << c.index;
        EXPECT_EQ(model->comm_settings.baudRate, c.baud) << c.index;
        EXPECT_EQ(model->comm_settings.flowControl, c.flow) << c.index;
        EXPECT_EQ(model->comm_settings.dataBits, 8) << c.index;
        EXPECT_EQ(model->comm_settings.xonChar, 0x11) << c.index;
        EXPECT_EQ(model->comm_settings.xoffChar, 0x13) << c.index;
        EXPECT_EQ(model->regmark_layout, c.layout) << c.index;
    }
}

TEST(ZorvelSettings, TheCommunicationGroupClearsTheValueBehindTheBaudRate) {
    CQB_VemoCutter_Zorvel zorvel;
    CQB_VemoCutter_Pelvor4 pelvor4;
    struct Case {
        CQB_VemoCutter* maker;
        std::int32_t index;
    };
    const Case cases[] = {{&zorvel, 0}, {&zorvel, 11}, {&zorvel, 21}, {&pelvor4, 0}, {&pelvor4, 3}};
    for (const Case& c : cases) {
        S* model = model_at(*c.maker, c.index);
        model->comm_settings.reservedA = 5;
        model->comm_settings.reservedB = 6;
        model->ResetDefaults(0x80);
        EXPECT_EQ(model->comm_settings.reservedA, 0u) << c.index;
        EXPECT_EQ(model->comm_settings.reservedB, 6u) << c.index;
    }
}

TEST(ZorvelSettings, ClassTable) {
    CQB_VemoCutter_Zorvel maker;
    struct Case {
        std::int32_t index;
        std::uint32_t dialog;
        std::int32_t mode;
        std::int32_t language;
        std::uint32_t features;
        std::uint32_t driver_flags;
        std::int32_t read_kind;
    };
    const Case cases[] = {
        {1, 0x8007, 0x4002, 1, 0x102FAD7F, 0, 1},      {0, 0x8007, 0x4002, 2, 0x102FAD7F, 0, 1},
        {4, 0x8007, 0x4002, 1, 0x102FAD7F, 0, 1},      {2, 0x8007, 0x4002, 1, 0x102FAD7F, 0, 1},
        {11, 0x8007, 0x4000, 1, 0x102FAD7F, 0, 1},     {18, 0x4008007, 0x4002, 2, 0x102FAD7F, 1, 2},
        {16, 0x4008007, 8, 2, 0x102FAD7F, 1, 2},       {21, 0x4008007, 8, 1, 0x502FAD7F, 1, 2},
    };
    for (const Case& c : cases) {
        S* model = model_at(maker, c.index);
        EXPECT_EQ(model->dialog_options, c.dialog) << c.index;
        EXPECT_EQ(model->dialog_options2, 0u) << c.index;
        EXPECT_EQ(model->model_mode, c.mode) << c.index;
        EXPECT_EQ(model->command_language, c.language) << c.index;
        EXPECT_EQ(model->feature_mask, c.features) << c.index;
        EXPECT_EQ(model->feature_mask2, 0x40u) << c.index;
        EXPECT_EQ(model->driver_flags, c.driver_flags) << c.index;
        EXPECT_EQ(model->GetRegMarksReadKind(), c.read_kind) << c.index;
    }
    maker.SetCurrentModel(21);
    EXPECT_EQ(maker.GetFeatureMask(), 0x502FAD7Fu);
    EXPECT_EQ(maker.GetAllFeatureMasks(), 0x502FAD7Fu);
}

TEST(ZorvelSettings, MarksObjectsByClass) {
    CQB_VemoCutter_Zorvel maker;
    // Corner marks: layout kind 1 set, then "3tbr" after the defaults; 0.7 mm lines.
    CQB_VemoRegMarksBase* foison = model_at(maker, 1)->GetRegMarks();
    ASSERT_NE(dynamic_cast<CQB_VemoRegMarksFoison*>(foison), nullptr);
    EXPECT_EQ(foison->GetLayoutKind(), 13);
    EXPECT_EQ(model_at(maker, 1)->regmark_layout, 1);
    EXPECT_EQ(foison->GetCutter(), &maker);

    CQB_VemoRegMarksBase* scan = model_at(maker, 18)->GetRegMarks();
    auto* vizirer = dynamic_cast<CQB_VemoRegMarks_AutoScanVizirer*>(scan);
    ASSERT_NE(vizirer, nullptr);
    EXPECT_EQ(dynamic_cast<CQB_VemoRegMarks_AutoScanCircleVizirer*>(scan), nullptr);
    EXPECT_EQ(scan->GetLayoutKind(), 3);
    EXPECT_EQ(scan->GetScanOption(), 2);
    EXPECT_EQ(vizirer->GetOptionFlag(), 0);
    EXPECT_DOUBLE_EQ(scan->GetThickness(), 1.0);
    EXPECT_FALSE(scan->SetThickness(0.5));
    EXPECT_DOUBLE_EQ(scan->GetThickness(), 1.0);

    EXPECT_NE(dynamic_cast<CQB_VemoRegMarks_AutoScanCircleVizirer*>(
                  model_at(maker, 21)->GetRegMarks()),
              nullptr);
    // Every record has a marks object of its own.
    EXPECT_NE(model_at(maker, 2)->GetRegMarks(), model_at(maker, 3)->GetRegMarks());
}

TEST(ZorvelSettings, SoftwareSpeedGroupKeepsTheAfterCutAction) {
    CQB_VemoCutter_Zorvel maker;
    S* model = model_at(maker, 1);
    model->use_software_speed = false;
    model->after_cut_action = 2;
    model->mirror_horizontal = true;
    model->ResetDefaults(0x1000);
    EXPECT_TRUE(model->use_software_speed);
    EXPECT_EQ(model->after_cut_action, 2);
    EXPECT_TRUE(model->mirror_horizontal);
}

TEST(ZorvelSettings, EveryCallSetsTheConnectionAndLeavesTheRest) {
    CQB_VemoCutter_Zorvel maker;
    S* model = model_at(maker, 11);
    model->connection_kind = pk::kSerial;
    model->available_connections = 1;
    model->work_value_c = 99;
    model->overcut_mode = 3;
    model->comm_settings.baudRate = 1200;
    model->curve_resolution = 2;
    model->ResetDefaults(0);
    EXPECT_EQ(model->connection_kind, pk::kUsbPrinterClass);
    EXPECT_EQ(model->available_connections, 0x862u);
    EXPECT_EQ(model->work_value_c, 0);
    EXPECT_EQ(model->overcut_mode, 3);
    EXPECT_EQ(model->comm_settings.baudRate, 1200u);
    EXPECT_EQ(model->curve_resolution, 2);
    // The communication group leaves the connection kind to the every-call rule.
    model->ResetDefaults(0x80);
    EXPECT_EQ(model->comm_settings.baudRate, 38400u);
}

TEST(ZorvelSettings, PortGroupKeepsThePrinterDescriptor) {
    CQB_VemoCutter_Zorvel maker;
    for (std::int32_t index : {0, 2, 11, 21}) {
        S* model = model_at(maker, index);
        CQB_DevicePort* printer = model->GetDevicePort(pk::kPrinter);
        printer->name.Set(L"Queue A");
        printer->path.Set(L"/dev/usb/lp0");
        CQB_DevicePort* serial = model->GetDevicePort(pk::kSerial);
        serial->index = 3;
        serial->path.Set(L"/dev/ttyS2");
        serial->serial.Set(L"XY");
        CQB_DevicePort* usb_printer = model->GetDevicePort(pk::kUsbPrinterClass);
        usb_printer->index = 2;
        model->ResetDefaults(0x100);
        EXPECT_STREQ(printer->name.c_str(), L"Queue A") << index;
        EXPECT_STREQ(printer->path.c_str(), L"/dev/usb/lp0") << index;
        EXPECT_EQ(serial->index, 0) << index;
        EXPECT_TRUE(serial->path.IsEmpty()) << index;
        EXPECT_TRUE(serial->serial.IsEmpty()) << index;
        EXPECT_EQ(serial->kind, pk::kSerial) << index;
        EXPECT_EQ(usb_printer->index, 0) << index;
        EXPECT_EQ(usb_printer->kind, pk::kUsbPrinterClass) << index;
    }
}

TEST(ZorvelSettings, TablebedSecondHeadUsesTheMirrors) {
    CQB_VemoCutter_Zorvel maker;
    auto* bed = dynamic_cast<CQB_VemoCutterSettings_ZorvelTablebed*>(model_at(maker, 21));
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(bed->GetToolCount(), 2);
    CQB_VemoBladePresetManager* own_blades = bed->GetBladePresetManager();
    CQB_VemoCutMaterialPresetManager* own_materials = bed->GetMaterialPresetManager();
    EXPECT_EQ(bed->GetBladeMirror().GetSource(), own_blades);
    EXPECT_EQ(bed->GetMaterialMirror().GetSource(), own_materials);

    EXPECT_FALSE(bed->SetCurrentTool(2));
    EXPECT_FALSE(bed->SetCurrentTool(-1));
    EXPECT_EQ(bed->GetCurrentTool(), 0);
    EXPECT_EQ(bed->GetBladePresetManager(), own_blades);

    EXPECT_TRUE(bed->SetCurrentTool(1));
    EXPECT_EQ(bed->GetCurrentTool(), 1);
    EXPECT_EQ(bed->GetBladePresetManager(), &bed->GetBladeMirror());
    EXPECT_EQ(bed->GetMaterialPresetManager(), &bed->GetMaterialMirror());
    EXPECT_EQ(bed->GetOwnBladePresetManager(1), &bed->GetBladeMirror());
    EXPECT_EQ(bed->GetOwnMaterialPresetManager(1), &bed->GetMaterialMirror());
    EXPECT_EQ(bed->GetOwnBladePresetManager(0), own_blades);
    EXPECT_EQ(bed->GetOwnMaterialPresetManager(0), own_materials);

    EXPECT_TRUE(bed->SetCurrentTool(0));
    EXPECT_EQ(bed->GetBladePresetManager(), own_blades);
    EXPECT_EQ(bed->GetMaterialPresetManager(), own_materials);

    Items list;
    list.items = {L"stale"};
    bed->FillToolHeadList(list);
    EXPECT_EQ(list.items, (std::vector<std::wstring>{L"1 (L)", L"2 (R)"}));
}

// ---- Pelvor4

TEST(Pelvor4Cutter, ANewMakerAnswersItsIdentityAndTheGenericModel) {
    CQB_VemoCutter_Pelvor4 maker;
    EXPECT_EQ(maker.GetMakerId(), 131);
    EXPECT_STREQ(maker.GetCompanyKey().c_str(), L"pelvor4");
    EXPECT_EQ(maker.GetMakerKind(), 33);
    EXPECT_EQ(maker.GetOriginCorner(), 3);
    CQB_WString name;
    maker.GetName(name);
    EXPECT_STREQ(name.c_str(), maker.GetDisplayName().c_str());
    EXPECT_FALSE(name.IsEmpty());
    EXPECT_EQ(maker.GetModelCount(), 7u);
    CQB_WString current;
    maker.GetCurrentModelName(current);
    EXPECT_STREQ(current.c_str(), L"P4-Generic HPGL");
    for (std::int32_t i = 1; i < 7; ++i) {
        EXPECT_EQ(model_at(maker, i), maker.GetModelAt(static_cast<std::size_t>(i))) << i;
        EXPECT_EQ(maker.FindModelIndex(name_at(maker, i).c_str()), i);
    }
    EXPECT_EQ(model_at(maker, 7), maker.GetModelAt(0));
    EXPECT_EQ(model_at(maker, -1), maker.GetModelAt(0));
    const auto ids = maker.CreateUsbIdList();
    ASSERT_EQ(ids->entries.size(), 1u);
    EXPECT_EQ(ids->entries[0]->vendorId, 0x0483);
    EXPECT_EQ(ids->entries[0]->productId, 0x5448);
    std::int32_t lo = -1;
    std::int32_t hi = -1;
    maker.GetSpeedRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 200);
    maker.GetPressureRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 255);
    const auto device = maker.CreateDevice();
    EXPECT_NE(dynamic_cast<CQB_VemoDevicePelvor4*>(device.get()), nullptr);
}

TEST(Pelvor4Cutter, ClassesByPosition) {
    CQB_VemoCutter_Pelvor4 maker;
    for (std::int32_t i = 0; i < 7; ++i) {
        S* model = model_at(maker, i);
        const bool business = i >= 4;
        EXPECT_EQ(dynamic_cast<CQB_VemoCutterSettings_Pelvor4Business*>(model) != nullptr,
                  business)
            << i;
        EXPECT_EQ(model->GetRunCode(), 4);
        EXPECT_EQ(model->dialog_options, business ? 0x4008007u : 0x8007u) << i;
        EXPECT_EQ(model->model_mode, business ? 8 : 0x4002) << i;
        EXPECT_EQ(model->command_language, business ? 2 : 0) << i;
        EXPECT_EQ(model->feature_mask, 0x102FAD7Fu) << i;
        EXPECT_EQ(model->feature_mask2, 0x40u) << i;
        EXPECT_EQ(model->driver_flags, business ? 1u : 0u) << i;
        EXPECT_TRUE(model->allow_negative) << i;
        EXPECT_EQ(model->GetRegMarksReadKind(), business ? 2 : 1) << i;
    }
    // Hobby first, then studio and business models by size.
    EXPECT_NE(name_at(maker, 1).find(L"Hobby"), std::wstring::npos);
    for (std::int32_t i : {2, 3}) {
        EXPECT_NE(name_at(maker, i).find(L"Studio"), std::wstring::npos);
    }
    for (std::int32_t i : {4, 5, 6}) {
        EXPECT_NE(name_at(maker, i).find(L"Business"), std::wstring::npos);
    }
}

TEST(Pelvor4Settings, StudioAndBusinessDefaults) {
    CQB_VemoCutter_Pelvor4 maker;
    S* studio = model_at(maker, 2);
    EXPECT_EQ(studio->laser_offset_x, 650);
    EXPECT_EQ(studio->laser_offset_y, -2650);
    EXPECT_EQ(studio->base_resolution, 1016);
    EXPECT_EQ(studio->comm_settings.baudRate, 38400u);
    EXPECT_EQ(studio->comm_settings.flowControl, 8u);
    EXPECT_EQ(studio->comm_settings.tcpPort, 9100u);
    EXPECT_EQ(studio->connection_kind, pk::kUsb);
    EXPECT_EQ(studio->regmark_layout, 13);
    EXPECT_EQ(studio->command_language, 0);
    EXPECT_EQ(studio->available_connections, 0x6Bu);
    EXPECT_EQ(studio->work_value_c & 0xFFFFFFFF, 650);
    EXPECT_EQ(static_cast<std::int32_t>(studio->work_value_c >> 32), -2650);
    EXPECT_EQ(studio->GetRegMarks()->GetLayoutKind(), 13);

    S* business = model_at(maker, 5);
    EXPECT_EQ(business->connection_kind, pk::kSerial);
    EXPECT_EQ(business->regmark_layout, 3);
    EXPECT_EQ(business->command_language, 2);
    EXPECT_NE(dynamic_cast<CQB_VemoRegMarks_AutoScanVizirer*>(business->GetRegMarks()), nullptr);
}

TEST(Pelvor4Settings, EveryResetSetsTheConnectionsAndKeepsTheLanguage) {
    CQB_VemoCutter_Pelvor4 maker;
    for (std::int32_t index : {0, 4}) {
        S* model = model_at(maker, index);
        model->connection_kind = pk::kTcp;
        model->available_connections = 0;
        model->laser_offset_x = 1;
        model->ResetDefaults(0);
        EXPECT_EQ(model->connection_kind, index == 0 ? pk::kUsb : pk::kSerial);
        EXPECT_EQ(model->available_connections, 0x6Bu);
        EXPECT_EQ(model->laser_offset_x, 1);
        model->ResetDefaults(0xFFFFF);
        EXPECT_EQ(model->laser_offset_x, 650);
        EXPECT_EQ(model->command_language, index == 0 ? 0 : 2);
    }
}

// ---- the catalogue builds both families

TEST(EditionFamilies, TheCatalogueBuildsZorvelThenPelvor4) {
    DeleteCutterRegistries();
    ReleaseCutterMakers();
    const std::int32_t kept_kind = edition_kind;
    edition_kind = 0;
    tarnix::cutting::SetEditionCutterFactories(tarnix::cutting::EditionFamilyFactories());
    CQB_VemoCutterRegistry* all = CreateCutterRegistry(100);
    all->AddEditionCutters();
    ASSERT_EQ(all->GetCutterCount(), 2u);
    // Kept in display-name order.
    EXPECT_NE(dynamic_cast<CQB_VemoCutter_Pelvor4*>(all->GetCutterAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<CQB_VemoCutter_Zorvel*>(all->GetCutterAt(1)), nullptr);
    EXPECT_EQ(all->FindCutterByCompany(L"zorvel"), all->GetCutterAt(1));
    edition_kind = kept_kind;
    tarnix::cutting::SetEditionCutterFactories({});
    DeleteCutterRegistries();
    ReleaseCutterMakers();
}

}  // namespace
