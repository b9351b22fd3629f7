// The cutter maker: model lists, unit and point conversions, and the preference file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/choice_list_sink.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_document_queries.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/links/device_port.h"
#include "document/instance/app_folders.h"
#include "geometry/kit/display_units.h"
#include "operations/cut_transform.h"
#include "tests/support/test_cutter.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TestCutter;

class CutterTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_prefs_ = GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs];
        temp_.mkdir("Prefs");
        GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs].SetPath(temp_.wat("Prefs"));
        ResetCutTransform();
        SetMediaRotation(0, 0, 0);
    }
    void TearDown() override {
        GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs] = saved_prefs_;
        ResetCutTransform();
        SetMediaRotation(0, 0, 0);
    }

    CQB_FilePath saved_prefs_;
    tarnix::test::TempFolder temp_;
};

TEST_F(CutterTest, MapToDeviceConvertsThroughTheCorrection) {
    struct Case {
        double rotation, scale_x, offset_x, centre_x;
        double x, y;
        double ex, ey;
    };
    // 1016 units per inch: (96, 192) internal is (1016, 2032) device.
    const Case cases[] = {
        {0, 1, 0, 0, 96, 192, 1016, 2032},
        {0, 1, 0, 0, -48, 0.5, -508, 1016.0 / 192},
        // A quarter turn about the origin: u' = v, v' = -u.
        {90, 1, 0, 0, 96, 192, 2032, -1016},
        // Scale 2 about a centre of one inch: (1016 - 1016) * 2 + 1016.
        {0, 2, 0, 1, 96, 192, 1016, 2032},
        {0, 2, 0, 1, 192, 0, 3048, 0},
        // An offset of half an inch.
        {0, 1, 0.5, 0, 96, 192, 1524, 2032},
    };
    TestCutter cutter(3, L"testco", L"TestCo", {L"One"});
    for (const Case& c : cases) {
        ResetCutTransform();
        PrintCutCorrection().rotation = c.rotation;
        PrintCutCorrection().scale_x = c.scale_x;
        PrintCutCorrection().offset_x = c.offset_x;
        PrintCutCorrection().centre_x = c.centre_x;
        double x = 0;
        double y = 0;
        cutter.MapToDevice(c.x, c.y, &x, &y);
        EXPECT_NEAR(x, c.ex, 1e-9) << c.rotation << " " << c.x;
        EXPECT_NEAR(y, c.ey, 1e-9) << c.rotation << " " << c.y;
    }
}

TEST_F(CutterTest, MirrorForDeviceFollowsTheCutPage) {
    struct Case {
        std::int32_t rotation;
        double width, height, x, y, ex, ey;
    };
    const Case cases[] = {
        {0, 12, 24, 1000, 77, 11192, 77},
        {90, 12, 24, 100, 50, 12142, 24284},
        {0, 0, 0, 5, 6, -5, 6},
    };
    TestCutter cutter(3, L"testco", L"TestCo", {L"One"});
    for (const Case& c : cases) {
        SetMediaRotation(c.rotation, c.width, c.height);
        double x = c.x;
        double y = c.y;
        cutter.MirrorForDevice(&x, &y);
        EXPECT_DOUBLE_EQ(x, c.ex);
        EXPECT_DOUBLE_EQ(y, c.ey);
    }
    // The media size is in display units: 304.8 by 609.6 millimetres is 12 by 24 inches.
    const double saved = tarnix::geometry::display_unit_scale();
    tarnix::geometry::set_display_unit_scale(96 / 25.4);
    SetMediaRotation(90, 304.8, 609.6);
    double x = 100;
    double y = 50;
    cutter.MirrorForDevice(&x, &y);
    tarnix::geometry::set_display_unit_scale(saved);
    EXPECT_NEAR(x, 12142, 1e-6);
    EXPECT_NEAR(y, 24284, 1e-6);
}

TEST_F(CutterTest, UnitConversionsUseTheCurrentModelsResolutions) {
    TestCutter cutter(3, L"testco", L"TestCo", {L"One", L"Two"});
    cutter.GetModelAt(1)->x_resolution = 40;
    cutter.GetModelAt(1)->y_resolution = 100;
    EXPECT_DOUBLE_EQ(cutter.InternalToDeviceX(96), 1016);
    EXPECT_DOUBLE_EQ(cutter.DeviceToInternalY(1016), 96);
    cutter.SetCurrentModel(1);
    EXPECT_DOUBLE_EQ(cutter.InternalToDeviceX(48), 20);
    EXPECT_DOUBLE_EQ(cutter.InternalToDeviceY(48), 50);
    EXPECT_DOUBLE_EQ(cutter.DeviceToInternalX(40), 96);
    EXPECT_DOUBLE_EQ(cutter.DeviceToInternalY(-50), -48);
}

TEST_F(CutterTest, PreferenceFileNames) {
    struct Case {
        const wchar_t* display;
        bool ok;
        const wchar_t* file;
    };
    const Case cases[] = {
        {L"TestCo", true, L"TestCo.dat"},
        {L"Two.Words", true, L"Two.dat"},
        {L"ZORVEL", true, L"ZORVEL.dat"},
        {L"a.b.c", true, L"a.b.dat"},
        {L"../etc/x", true, L"..dat"},
        {L"dir/name", true, L"dir_name.dat"},
        {L"back\\slash", true, L"back_slash.dat"},
        {L"tab\there", true, L"tab_here.dat"},
        {L".", false, L""},
        {L"..", false, L""},
        {L"", false, L""},
    };
    for (const Case& c : cases) {
        CQB_WString out;
        EXPECT_EQ(tarnix::cutting::prefs_file_name(c.display, out), c.ok) << c.display;
        EXPECT_STREQ(out.c_str(), c.file) << c.display;
    }
    // A maker whose name names no file has no preference file and saves nothing.
    TestCutter cutter(3, L"testco", L"..", {L"One"});
    CQB_FilePath path;
    EXPECT_FALSE(cutter.GetPrefsPath(path));
    EXPECT_FALSE(cutter.SavePrefs());
}

TEST_F(CutterTest, ThePreferenceFileLayout) {
    TestCutter cutter(3, L"testco", L"TestCo", {L"Model One", L"Model \"Two\""});
    cutter.SetCurrentModel(1);
    ASSERT_TRUE(cutter.SavePrefs());
    ASSERT_TRUE(temp_.exists("Prefs/TestCo.dat"));
    const std::string text = temp_.read("Prefs/TestCo.dat");
    const std::string head =
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
        "<cutter_prefs c=\"testco\" m=\"Model &quot;Two&quot;\">\n"
        "<model n=\"Model One\" >\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string tail = "</model>\n</cutter_prefs>\n</xml>\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    std::size_t models = 0;
    for (std::size_t at = text.find("<model n="); at != std::string::npos;
         at = text.find("<model n=", at + 1)) {
        ++models;
    }
    EXPECT_EQ(models, 2u);
    EXPECT_NE(text.find("<model n=\"Model &quot;Two&quot;\" >"), std::string::npos);
}

TEST_F(CutterTest, SavedPreferencesComeBackOnAFreshMaker) {
    TestCutter saved(3, L"testco", L"TestCo", {L"One", L"Two", L"Three"});
    for (std::size_t i = 0; i < 3; ++i) {
        saved.GetModelAt(i)->laser_offset_x = 100 + static_cast<int>(i);
        saved.GetModelAt(i)->blade_width_compensation = 40 + static_cast<int>(i);
        saved.GetModelAt(i)->mirror_horizontal = true;
    }
    saved.SetCurrentModel(2);
    ASSERT_TRUE(saved.SavePrefs());

    TestCutter fresh(3, L"testco", L"TestCo", {L"One", L"Two", L"Three"});
    EXPECT_FALSE(fresh.PrefsLoaded());
    ASSERT_TRUE(fresh.LoadPrefs(true));
    EXPECT_TRUE(fresh.PrefsLoaded());
    EXPECT_EQ(fresh.GetCurrentModel(), 2);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fresh.GetModelAt(i)->laser_offset_x, 100 + static_cast<int>(i));
        EXPECT_EQ(fresh.GetModelAt(i)->blade_width_compensation, 40 + static_cast<int>(i));
        EXPECT_TRUE(fresh.GetModelAt(i)->mirror_horizontal);
    }
}

TEST_F(CutterTest, ALoadedFileIsReadAgainOnlyWhenForced) {
    TestCutter cutter(3, L"testco", L"TestCo", {L"One"});
    cutter.GetModelAt(0)->laser_offset_x = 7;
    ASSERT_TRUE(cutter.SavePrefs());
    ASSERT_TRUE(cutter.LoadPrefs(false));

    TestCutter other(3, L"testco", L"TestCo", {L"One"});
    other.GetModelAt(0)->laser_offset_x = 9;
    ASSERT_TRUE(other.SavePrefs());
    cutter.GetModelAt(0)->laser_offset_x = 1;
    EXPECT_TRUE(cutter.LoadPrefs(false));
    EXPECT_EQ(cutter.GetModelAt(0)->laser_offset_x, 1);
    EXPECT_TRUE(cutter.LoadPrefs(true));
    EXPECT_EQ(cutter.GetModelAt(0)->laser_offset_x, 9);
}

std::string prefs_with(const std::string& body) {
    return "<xml version=\"1.0\" encoding=\"UTF-8\">\n" + body + "\n</xml>\n";
}

std::string model_element(const std::string& name, int laser_x) {
    return "<model n=\"" + name + "\" ><settings lx=\"" + std::to_string(laser_x) +
           "\"></settings></model>\n";
}

TEST_F(CutterTest, WhichPartsOfAFileAreRead) {
    struct Case {
        const char* what;
        std::string file;
        bool ok;
        int current;
        int lx_one;
        int lx_two;
    };
    const Case cases[] = {
        {"the second element has our key",
         prefs_with("<cutter_prefs c=\"other\" m=\"Two\">" + model_element("One", 5) +
                    "</cutter_prefs><cutter_prefs c=\"testco\" m=\"Two\">" +
                    model_element("Two", 6) + "</cutter_prefs>"),
         true, 1, 0, 6},
        {"an unknown current model",
         prefs_with("<cutter_prefs c=\"testco\" m=\"Nine\">" + model_element("One", 5) +
                    model_element("Nine", 8) + model_element("Two", 6) + "</cutter_prefs>"),
         true, 0, 5, 6},
        {"keys compare exactly",
         prefs_with("<cutter_prefs c=\"TestCo\" m=\"Two\">" + model_element("One", 5) +
                    "</cutter_prefs>"),
         false, 0, 0, 0},
        {"model names compare exactly",
         prefs_with("<cutter_prefs c=\"testco\" m=\"two\">" + model_element("one", 5) + "<model>" +
                    model_element("One", 4) + "</model><model n=\"\"/>" + "</cutter_prefs>"),
         true, 0, 0, 0},
        {"no key", prefs_with("<cutter_prefs m=\"Two\"></cutter_prefs>"), false, 0, 0, 0},
        {"not XML", "<xml><cutter_prefs c=\"testco\" m=\"Two\">", false, 0, 0, 0},
        {"empty", "", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TestCutter cutter(3, L"testco", L"TestCo", {L"One", L"Two"});
        temp_.write("Prefs/TestCo.dat", c.file);
        EXPECT_EQ(cutter.LoadPrefs(false), c.ok) << c.what;
        EXPECT_EQ(cutter.PrefsLoaded(), c.ok) << c.what;
        EXPECT_EQ(cutter.GetCurrentModel(), c.current) << c.what;
        EXPECT_EQ(cutter.GetModelAt(0)->laser_offset_x, c.lx_one) << c.what;
        EXPECT_EQ(cutter.GetModelAt(1)->laser_offset_x, c.lx_two) << c.what;
    }
    TestCutter missing(3, L"testco", L"Nobody", {L"One"});
    EXPECT_FALSE(missing.LoadPrefs(false));
    EXPECT_FALSE(missing.PrefsLoaded());
}

TEST_F(CutterTest, ModelListsAndMasks) {
    TestCutter empty(3, L"testco", L"TestCo", {});
    EXPECT_EQ(empty.GetAllFeatureMasks(), 0u);
    EXPECT_EQ(empty.GetAllFeatureMasks2(), 0u);
    CQB_WString name(L"left");
    empty.GetCurrentModelName(name);
    EXPECT_STREQ(name.c_str(), L"");

    TestCutter cutter(3, L"testco", L"TestCo", {L"One", L"Two"});
    cutter.GetModelAt(0)->feature_mask = 0x2000000;
    cutter.GetModelAt(1)->feature_mask = 0x1;
    cutter.GetModelAt(1)->feature_mask2 = 0x220;
    EXPECT_EQ(cutter.GetAllFeatureMasks(), 0x2000001u);
    EXPECT_EQ(cutter.GetAllFeatureMasks2(), 0x220u);
    EXPECT_EQ(cutter.GetFeatureMask(), 0x2000000u);
    EXPECT_EQ(cutter.FindModelIndex(L"Two"), 1);
    EXPECT_EQ(cutter.FindModelIndex(L"two"), -1);
    EXPECT_EQ(cutter.FindModelSettings(L"ONE"), nullptr);
    EXPECT_EQ(cutter.FindModelSettings(L"One"), cutter.GetModelAt(0));

    EXPECT_TRUE(cutter.SetCurrentModelByName(L"Two"));
    EXPECT_EQ(cutter.GetCurrentModel(), 1);
    EXPECT_TRUE(cutter.SetCurrentModelByName(L"Three"));
    EXPECT_EQ(cutter.GetCurrentModel(), 1);
    cutter.GetCurrentModelName(name);
    EXPECT_STREQ(name.c_str(), L"Two");
    for (std::int32_t index : {-1, 2, 50}) {
        cutter.SetCurrentModel(index);
        EXPECT_EQ(cutter.GetCurrentModelIndex(), index);
        cutter.GetCurrentModelName(name);
        EXPECT_STREQ(name.c_str(), L"");
    }

    struct Sink : tarnix::cutting::ChoiceListSink {
        int AddString(const wchar_t* text) override {
            items.emplace_back(text);
            return static_cast<int>(items.size()) - 1;
        }
        bool ResetContent() override {
            items.clear();
            return true;
        }
        std::vector<std::wstring> items{L"stale"};
    } sink;
    cutter.FillModelList(sink);
    EXPECT_EQ(sink.items, (std::vector<std::wstring>{L"One", L"Two"}));
}

TEST_F(CutterTest, SerialBridgeIdsAreAddedOnce) {
    TestCutter cutter(3, L"testco", L"TestCo", {L"One"});
    CQB_UsbIdList list;
    AppendUsbIdEntry(list);
    EXPECT_TRUE(cutter.AddSerialBridgeIds(list));
    EXPECT_TRUE(cutter.AddSerialBridgeIds(list));
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[1]->vendorId, 0x0403);
    EXPECT_EQ(list.entries[1]->productId, 0x6001);
    EXPECT_EQ(cutter.CreateUsbIdList(), nullptr);
}

TEST_F(CutterTest, PlainValuesOfTheBase) {
    TestCutter cutter(3, L"testco", L"TestCo", {L"One"});
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    cutter.GetSpeedRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 10);
    cutter.GetPressureRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 10);
    CQB_WString text;
    cutter.FormatSpeed(-7, text);
    EXPECT_STREQ(text.c_str(), L"-7");
    EXPECT_EQ(cutter.GetValueFactorBase(), 1000.0);
    EXPECT_EQ(cutter.SliderToPressure(42), 42);
    EXPECT_EQ(cutter.GetMakerKind(), 0);
    EXPECT_EQ(cutter.MatchMaterialPresetIndex(nullptr), -1);
    EXPECT_EQ(cutter.margin_left + cutter.margin_bottom, 0.0);
    EXPECT_EQ(cutter.remembered_model_index, -1);
}

TEST_F(CutterTest, TheCutterElementOfTheCuttersFile) {
    TestCutter cutter(3, L"test&co", L"TestCo", {L"One", L"T<2>"});
    cutter.SetCurrentModel(1);
    struct Capture : CQB_XmlWriter {
        std::string text;
        void put(std::string_view bytes) override { text.append(bytes); }
    } writer;
    EXPECT_TRUE(cutter.WriteCutterXml(writer));
    EXPECT_EQ(writer.text, "<cutter company=\"test&amp;co\" model=\"T&lt;2&gt;\" >\n</cutter>\n");
}

// A model that adds to its maker's element of the cutters file.
class ExtrasSettings : public CQB_VemoCutterSettings {
public:
    using CQB_VemoCutterSettings::CQB_VemoCutterSettings;
    bool WriteCutterExtras(CQB_XmlWriter& writer) override {
        writer.WriteRaw("<extra/>\n");
        return true;
    }
};

class ExtrasCutter : public CQB_VemoCutter {
public:
    ExtrasCutter() : model_(this, L"One") {
        SetCompanyKey(L"xco");
        AddModel(&model_);
    }
    std::int32_t GetOriginCorner() const override { return 0; }
    CQB_VemoCutterSettings* GetModelSettings() const override { return &model_; }

private:
    mutable ExtrasSettings model_;
};

TEST_F(CutterTest, TheCurrentModelWritesInsideTheCutterElement) {
    struct Capture : CQB_XmlWriter {
        std::string text;
        void put(std::string_view bytes) override { text.append(bytes); }
    };
    ExtrasCutter cutter;
    Capture writer;
    EXPECT_TRUE(cutter.WriteCutterXml(writer));
    EXPECT_EQ(writer.text, "<cutter company=\"xco\" model=\"One\" >\n<extra/>\n</cutter>\n");
    // The base record adds nothing, and a maker without a record writes the bare element.
    TestCutter plain(3, L"testco", L"TestCo", {L"One"});
    Capture plain_writer;
    EXPECT_TRUE(plain.GetModelSettings()->WriteCutterExtras(plain_writer));
    EXPECT_TRUE(plain_writer.text.empty());
    TestCutter bare(4, L"bare", L"Bare", {});
    Capture bare_writer;
    EXPECT_TRUE(bare.WriteCutterXml(bare_writer));
    EXPECT_EQ(bare_writer.text, "<cutter company=\"bare\" model=\"\" >\n</cutter>\n");
}

TEST_F(CutterTest, ReservedSlotsKeepTheirAnswers) {
    TestCutter cutter(3, L"testco", L"TestCo", {L"One", L"Two"});
    cutter.SetCurrentModel(1);
    EXPECT_FALSE(cutter.ReservedQueryA());
    EXPECT_FALSE(cutter.ReservedQueryB());
    EXPECT_TRUE(cutter.ReservedCheck());
    cutter.ReservedNotify();
    EXPECT_EQ(cutter.GetCurrentModel(), 1);
    EXPECT_FALSE(cutter.PrefsLoaded());
}

TEST_F(CutterTest, BothManagerVariantsAnswerTheMakersManager) {
    struct Case {
        std::int32_t a;
        std::int32_t b;
        std::int32_t c;
    };
    const Case cases[] = {{0, 0, 0}, {1, 2, 3}, {-1, 70000, -5}};
    TestCutter cutter(3, L"testco", L"TestCo", {L"One", L"Two"});
    cutter.SetCurrentModel(1);
    const CQB_VemoCutter& as_const = cutter;
    CQB_VemoCutMaterialPresetManager* expected = cutter.GetModelAt(1)->GetMaterialPresetManager();
    ASSERT_EQ(cutter.GetMaterialPresetManager(), expected);
    for (const Case& c : cases) {
        EXPECT_EQ(cutter.GetMaterialPresetManagerFor(c.a, c.b, c.c), expected) << c.a;
        EXPECT_EQ(as_const.GetMaterialPresetManagerFor(c.a, c.b, c.c), expected) << c.a;
    }
    TestCutter bare(4, L"bare", L"Bare", {});
    const CQB_VemoCutter& bare_const = bare;
    EXPECT_EQ(bare.GetMaterialPresetManagerFor(0, 0, 0), nullptr);
    EXPECT_EQ(bare_const.GetMaterialPresetManagerFor(0, 0, 0), nullptr);
}

}  // namespace

namespace {

TEST(CutterDocumentQueries, AnswerThroughTheMaker) {
    tarnix::test::TestCutter cutter(3, L"testco", L"TestCo", {L"One", L"Two"});
    cutter.margin_left = 0.25;
    cutter.margin_bottom = 0.5;
    cutter.SetCurrentModel(1);
    const tarnix::document::CutterQueries& queries = tarnix::cutting::maker_cutter_queries();
    CQB_WString text;
    queries.GetName(cutter, text);
    EXPECT_STREQ(text.c_str(), L"TestCo");
    EXPECT_TRUE(queries.GetModelName(cutter, text));
    EXPECT_STREQ(text.c_str(), L"Two");
    const tarnix::document::CutterMargins margins = queries.GetMargins(cutter);
    EXPECT_EQ(margins.left, 0.25);
    EXPECT_EQ(margins.bottom, 0.5);
    EXPECT_EQ(margins.top, 0.0);
    EXPECT_EQ(queries.GetCutterValue(cutter), 0);
    EXPECT_EQ(queries.GetRegMarks(cutter), nullptr);
    tarnix::test::TestCutter bare(4, L"bare", L"Bare", {});
    EXPECT_FALSE(queries.GetModelName(bare, text));
}

}  // namespace
