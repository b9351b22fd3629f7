// The legacy Cricut maker and the Cricut and plug-in settings records.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <string>

#include "core/xml/xml_reader.h"
#include "cutting/catalogue/cutter_cricut.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/drivers/device_cricut.h"
#include "operations/cut_transform.h"

namespace {

class CricutMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCutTransform();
        SetMediaRotation(0, 0, 0);
    }
    void TearDown() override {
        ResetCutTransform();
        SetMediaRotation(0, 0, 0);
    }
};

TEST_F(CricutMakerTest, MakerHasOneModelAnsweredForAnyIndex) {
    CQB_VemoCutter_Cricut maker;
    EXPECT_EQ(maker.GetMakerId(), 2);
    EXPECT_EQ(std::wstring(maker.GetDisplayName().c_str()), L"Cricut Legacy");
    EXPECT_EQ(std::wstring(maker.GetCompanyKey().c_str()), L"cricutlegacy");
    EXPECT_EQ(maker.GetOriginCorner(), 1);
    EXPECT_EQ(maker.GetMakerKind(), 17);
    ASSERT_EQ(maker.GetModelCount(), 1u);
    CQB_VemoCutterSettings* record = maker.GetModelSettings();
    EXPECT_EQ(std::wstring(record->GetModelName().c_str()), L"Cricut Legacy");
    for (std::int32_t index : {0, 1, -1}) {
        maker.SetCurrentModel(index);
        EXPECT_EQ(maker.GetModelSettings(), record) << index;
    }
    // Construction ran the full reset: USB and serial, 404 units per inch, the Cricut defaults.
    EXPECT_EQ(record->available_connections, 3u);
    EXPECT_EQ(record->x_resolution, 404);
    EXPECT_EQ(record->y_resolution, 404);
    EXPECT_EQ(record->default_overcut, 20);
    EXPECT_EQ(record->default_blade_offset, 0);
    EXPECT_EQ(record->feature_mask & 0x100D8D7Fu, 0x100D8D7Fu);
    EXPECT_NE(dynamic_cast<CQB_VemoDeviceCricut*>(maker.CreateDevice().get()), nullptr);
}

TEST_F(CricutMakerTest, MirrorForDeviceByRotation) {
    struct Case {
        std::int32_t rotation;
        double height;
        double x, y, ex, ey;
    };
    const Case cases[] = {
        {0, 12, 100, 50, 302, 50},
        // y = 12 * 404 - 100, x = 50 + 202.
        {90, 12, 100, 50, 252, 4748},
        {-90, 12, 100, 50, 100, 50},
    };
    CQB_VemoCutter_Cricut maker;
    for (const Case& c : cases) {
        SetMediaRotation(c.rotation, 8.5, c.height);
        double x = c.x;
        double y = c.y;
        maker.MirrorForDevice(&x, &y);
        EXPECT_DOUBLE_EQ(x, c.ex) << c.rotation;
        EXPECT_DOUBLE_EQ(y, c.ey) << c.rotation;
    }
}

TEST_F(CricutMakerTest, ResetGroupsOfTheCricutRecord) {
    CQB_VemoCutter_Cricut maker;
    CQB_VemoCutterSettings* record = maker.GetModelSettings();
    record->blade_width_compensation = 5;
    record->compensation_min_angle = 6;
    record->x_resolution = 1000;
    record->comm_settings.baudRate = 4800;
    record->regmark_layout = 7;
    record->ResetDefaults(0x2);
    EXPECT_EQ(record->blade_width_compensation, 0);
    EXPECT_EQ(record->compensation_min_angle, 0);
    EXPECT_EQ(record->x_resolution, 1000);
    record->ResetDefaults(0x1 | 0x80 | 0x4);
    EXPECT_EQ(record->x_resolution, 404);
    EXPECT_EQ(record->comm_settings.baudRate, 9600u);
    EXPECT_EQ(record->comm_settings.flowControl, 4u);
    // A group the Cricut record does not know restores nothing.
    EXPECT_EQ(record->regmark_layout, 7);
}

TEST_F(CricutMakerTest, ToolDataUsesFixedValues) {
    CQB_VemoCutter_Cricut maker;
    CQB_VemoCutterSettings* record = maker.GetModelSettings();
    record->default_overcut = 99;
    CQB_VemoCutterSettingsToolData tool(CQB_VemoCutterSettingsToolData::kKindCut, 0, record);
    tool.passes = 4;
    record->InitCutToolData(&tool);
    EXPECT_DOUBLE_EQ(tool.blade_offset, 0.0);
    EXPECT_DOUBLE_EQ(tool.overcut, 20.0);
    EXPECT_EQ(tool.passes, 1);
}

TEST_F(CricutMakerTest, ModelElementCannotChangeTheResolution) {
    CQB_VemoCutter_Cricut maker;
    CQB_VemoCutterSettings* record = maker.GetModelSettings();
    const std::string text =
        "<xml><model name=\"Cricut Legacy\"><settings uid=\"1016\" uix=\"1016\" uiy=\"1016\"/>"
        "</model></xml>";
    CQB_XmlReader reader;
    ASSERT_TRUE(reader.LoadMemory(text.data(), text.size()));
    xmlNode* model = reader.GetRootElement()->children;
    ASSERT_TRUE(record->ReadModelXml(CQB_XmlNode(model)));
    EXPECT_EQ(record->base_resolution, 404);
    EXPECT_EQ(record->x_resolution, 404);
    EXPECT_EQ(record->y_resolution, 404);
    EXPECT_EQ(record->default_overcut, 200);
}

TEST_F(CricutMakerTest, PluginRecordResetIgnoresTheGroups) {
    CQB_VemoCutter_Cricut owner;
    CQB_VemoCutterSettings_CutPlugin record(&owner, L"Plugin");
    record.x_resolution = 1016;
    record.comm_settings.baudRate = 9600;
    record.available_connections = 0x7;
    record.blade_width_compensation = 28;
    record.ResetDefaults(0);
    EXPECT_EQ(record.base_resolution, 404);
    EXPECT_EQ(record.x_resolution, 404);
    EXPECT_EQ(record.y_resolution, 404);
    EXPECT_EQ(record.comm_settings.baudRate, 200000u);
    EXPECT_EQ(record.available_connections, 0x1u);
    EXPECT_EQ(record.blade_width_compensation, 0);
    CQB_VemoCutterSettingsToolData tool(CQB_VemoCutterSettingsToolData::kKindCut, 0, &record);
    record.InitCutToolData(&tool);
    EXPECT_DOUBLE_EQ(tool.blade_offset, 0.0);
    EXPECT_DOUBLE_EQ(tool.overcut, 0.0);
}

}  // namespace
