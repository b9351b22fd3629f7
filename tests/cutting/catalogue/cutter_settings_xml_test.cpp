// Cutter settings files: the "model" element written and read back, and the older named values.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/prefs_manager.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/cutter_settings.h"
#include "tests/cutting/catalogue/decimal_cases.h"
#include "tests/support/temp_folder.h"

namespace {

using S = CQB_VemoCutterSettings;
using B = CQB_VemoBladePreset;
using M = CQB_VemoCutMaterialPreset;
using Tool = CQB_VemoCutterSettingsToolData;
namespace pk = CQB_PortKind;

// A record with its built-in presets and its tool data, as the maker leaves it before reading.
struct XmlLoaded {
    explicit XmlLoaded(std::int32_t tools = 1) : settings(nullptr, L"Example") {
        settings.tool_count = tools;
        EXPECT_TRUE(settings.LoadBladePresets(folder.wpath().c_str()));
        EXPECT_TRUE(settings.LoadMaterialPresets(folder.wpath().c_str()));
        EXPECT_TRUE(settings.GetToolDataManager().BuildToolData());
    }

    tarnix::test::TempFolder folder;
    S settings;
};

std::string xml_written(S& s) {
    CQB_XmlWriterOptions options;
    options.header = 0;
    CQB_XmlWriterMemory w;
    w.Begin(options);
    EXPECT_TRUE(s.WriteModelXml(w));
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

// Reads the first element under the root of a document as a "model" element.
bool read_xml_model(S& s, const std::string& document) {
    CQB_XmlReader reader;
    if (!reader.LoadMemory(document.data(), document.size())) {
        ADD_FAILURE() << document;
        return false;
    }
    for (xmlNode* n = reader.GetRootElement()->children; n != nullptr; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            return s.ReadModelXml(CQB_XmlNode(n));
        }
    }
    return false;
}

// A settings element with the given attributes and content, in a preference file.
std::string settings_doc(const std::string& attributes, const std::string& content = "") {
    return "<cutter_prefs><model n=\"Example\"><settings " + attributes + ">" + content +
           "</settings></model></cutter_prefs>";
}

std::string with_root(const std::string& model) {
    return "<cutter_prefs>" + model + "</cutter_prefs>";
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(CutterSettingsXml, NumbersAreReadAsDecimal) {
    for (const tarnix::test::DecimalCase& c : tarnix::test::kDecimalCases) {
        XmlLoaded loaded;
        S& s = loaded.settings;
        const std::string t = c.text;
        ASSERT_TRUE(read_xml_model(
            s, settings_doc("tlsh=\"" + t + "\" box=\"" + t + "\"",
                            "<connection baud=\"" + t + "\" score_pr=\"" + t + "\"/>")));
        EXPECT_EQ(s.tool_surface_height, c.value) << c.text;
        EXPECT_EQ(s.origin_offset_x, c.value) << c.text;
        EXPECT_EQ(s.scoring_pressure, c.value) << c.text;
        EXPECT_EQ(s.comm_settings.baudRate, static_cast<std::uint32_t>(c.value)) << c.text;
    }
}

TEST(CutterSettingsXml, FreshRecordIsWrittenAsTheExample) {
    XmlLoaded l;
    const std::string expected =
        "<model n=\"Example\" >\n"
        "<settings uid=\"1016\" uix=\"1016\" uiy=\"1016\" lx=\"0\" ly=\"0\" cbw=\"28\" "
        "cma=\"33\" box=\"0\" boy=\"0\" rtox=\"0\" rtoy=\"0\" tlsh=\"300\" use_softsp=\"false\" "
        "cutmode=\"wysiwyg\" aftercut=\"rewind\" aftercut_adv=\"1\" cut_sel=\"false\" "
        "cut_mh=\"false\" cut_mv=\"false\">\n"
        "<tool i=\"0\" holder=\"b\" bl_off=\"12\" bl_offi=\"0\" bl_ov=\"40\" bl_ovi=\"0\" "
        "qi=\"0\" force_cd=\"false\" bp_prompt=\"false\" spc=\"0\" spu=\"0\" prs=\"0\" "
        "prsc=\"0\" multic=\"1\" zdepth0=\"0\" zdepth1=\"0\" sp_plunge=\"0\" sp_lift=\"0\" />"
        "<tool_draw i=\"0\" holder=\"p\" bl_off=\"0\" bl_offi=\"0\" bl_ov=\"0\" bl_ovi=\"0\" "
        "qi=\"0\" force_cd=\"false\" bp_prompt=\"false\" spc=\"0\" spu=\"0\" prs=\"0\" "
        "prsc=\"0\" multic=\"1\" zdepth0=\"0\" zdepth1=\"0\" sp_plunge=\"0\" sp_lift=\"0\" />"
        "<connection baud=\"9600\" last=\"usb\" cmd_lang=\"custom\" comm_sp=\"f\" "
        "crv_res=\"n\" p2c_regmark=\"1\" score_pr=\"5\" use_move_sp=\"false\" move_spv=\"5\" "
        "use_simple_sp=\"false\" jog_n=\"50\" jog_f=\"300\" >\n"
        "<conn_usb><devport t=\"usb\" p=\"0\" path=\"\" n=\"\" />\n"
        "</conn_usb></connection>\n"
        "</settings>\n"
        "</model>\n";
    EXPECT_EQ(xml_written(l.settings), expected);
}

TEST(CutterSettingsXml, NamesAreEscapedAndWordsWithoutValuesEmpty) {
    S s(nullptr, L"A&B \"1\"");
    s.command_language = 7;
    s.comm_speed = -1;
    s.cut_mode = static_cast<S::CUTMODE_TYPE>(5);
    const std::string xml = xml_written(s);
    EXPECT_NE(xml.find("<model n=\"A&amp;B &quot;1&quot;\" >"), std::string::npos) << xml;
    EXPECT_NE(xml.find(" cmd_lang=\"\""), std::string::npos);
    EXPECT_NE(xml.find(" comm_sp=\"\""), std::string::npos);
    EXPECT_NE(xml.find(" cutmode=\"\""), std::string::npos);
    EXPECT_EQ(count_of(xml, "<tool"), 0u);  // no tool records yet
}

TEST(CutterSettingsXml, AdvanceRewindOnlyWhereTheModelCanDoIt) {
    S s(nullptr, L"Example");
    EXPECT_TRUE(read_xml_model(s, settings_doc("aftercut=\"advance_rewind\"")));
    EXPECT_EQ(s.after_cut_action, 2);
    EXPECT_NE(xml_written(s).find(" aftercut=\"advance\""), std::string::npos);

    S able(nullptr, L"Example");
    able.can_advance_rewind = true;
    read_xml_model(able, settings_doc("aftercut=\"advance_rewind\""));
    EXPECT_EQ(able.after_cut_action, 3);
    EXPECT_NE(xml_written(able).find(" aftercut=\"advance_rewind\""), std::string::npos);
}

TEST(CutterSettingsXml, ZeroSpeedTakesTheCustomEntrysValue) {
    XmlLoaded l;
    S& s = l.settings;
    M* custom_cut = s.GetMaterialPresetManager()->GetCutCustomEntry(nullptr);
    M* custom_draw = s.GetMaterialPresetManager()->GetDrawCustomEntry(nullptr);
    ASSERT_EQ(custom_cut->speed, 20);
    const std::uint32_t mask = custom_cut->mask;
    Tool* cut = s.GetCutToolData(0);
    cut->speed = 3;
    read_xml_model(s, settings_doc("", "<tool i=\"0\" spc=\"0\" prs=\"0\"/>"));
    EXPECT_EQ(cut->speed, 20);
    EXPECT_EQ(cut->pressure, 10);
    read_xml_model(s, settings_doc("", "<tool i=\"0\" spc=\"7\"/>"));
    EXPECT_EQ(cut->speed, 7);
    EXPECT_EQ(custom_cut->speed, 7);
    EXPECT_EQ(custom_cut->mask, mask);
    read_xml_model(s, settings_doc("", "<tool_draw i=\"0\" spc=\"0\"/>"));
    EXPECT_EQ(s.GetDrawToolData(0)->speed, 10);  // the draw entry's
    read_xml_model(s, settings_doc("", "<tool_draw i=\"0\" spu=\"4\" prsc=\"6\"/>"));
    EXPECT_EQ(s.GetDrawToolData(0)->move_speed, 4);
    EXPECT_EQ(custom_draw->move_speed, 4);
    EXPECT_EQ(custom_draw->second_pressure, 6);
    EXPECT_EQ(custom_cut->speed, 7);
}

TEST(CutterSettingsXml, ToolElementsThatChangeNothing) {
    XmlLoaded l;
    S& s = l.settings;
    Tool* cut = s.GetCutToolData(0);
    cut->qi = 4;
    EXPECT_TRUE(read_xml_model(
        s, settings_doc("", "<tool qi=\"9\" multic=\"3\"/><tool_x i=\"0\" qi=\"8\"/>")));
    EXPECT_EQ(cut->qi, 4);
    EXPECT_EQ(cut->passes, 1);
    EXPECT_FALSE(s.ReadToolXml(CQB_XmlNode(), 0));
    // An index out of range reaches the first record.
    read_xml_model(s, settings_doc("", "<tool i=\"12\" qi=\"6\" bl_off=\"x\"/>"));
    EXPECT_EQ(cut->qi, 6);
    EXPECT_EQ(cut->blade_offset, 0.0);  // not a number: 0
    // A record without tool data reads nothing.
    S bare(nullptr, L"Example");
    EXPECT_TRUE(read_xml_model(bare, settings_doc("", "<tool i=\"0\" qi=\"6\"/>")));
}

TEST(CutterSettingsXml, AirPrintIsWrittenEmptyAndLeavesTheKind) {
    S s(nullptr, L"Example");
    s.connection_kind = pk::kAirPrint;
    const std::string xml = xml_written(s);
    EXPECT_NE(xml.find(" last=\"\""), std::string::npos);
    S serial(nullptr, L"Example");
    serial.connection_kind = pk::kSerial;
    read_xml_model(serial, with_root(xml));
    EXPECT_EQ(serial.connection_kind, pk::kSerial);
    for (std::int32_t kind : {pk::kUsbPrinterClass, 99}) {
        s.connection_kind = kind;
        EXPECT_NE(xml_written(s).find(" last=\"\""), std::string::npos) << kind;
    }
    struct Case {
        const char* word;
        std::int32_t kind;
    };
    const Case cases[] = {
        {"usb", 0},     {"serial", 1},           {"bluetooth", 2}, {"parallel", 3},
        {"printer", 4}, {"local_network", 5},    {"tcpip", 7},     {"bluetoothle", 8},
        {"file", 9},    {"vuzi_rido_server", 10}};
    for (const Case& c : cases) {
        S r(nullptr, L"Example");
        r.connection_kind = pk::kAirPrint;
        read_xml_model(r, settings_doc("", std::string("<connection last=\"") + c.word + "\"/>"));
        EXPECT_EQ(r.connection_kind, c.kind) << c.word;
        EXPECT_NE(xml_written(r).find(std::string(" last=\"") + c.word + "\""), std::string::npos);
    }
}

TEST(CutterSettingsXml, FileDescriptorIsNotRestored) {
    S s(nullptr, L"Example");
    read_xml_model(
        s, settings_doc("",
                        "<connection><conn_file><devport t=\"file\" p=\"5\" path=\"/x\" n=\"y\" />"
                        "</conn_file><conn_serial><devport t=\"serial\" p=\"2\" />"
                        "<devport t=\"serial\" p=\"3\" path=\"/dev/ttyS2\" /></conn_serial>"
                        "<conn_other><devport p=\"9\"/></conn_other></connection>"));
    const CQB_DevicePort& file = *s.GetDevicePort(pk::kFile);
    EXPECT_EQ(file.index, 0);
    EXPECT_TRUE(file.path.IsEmpty());
    EXPECT_TRUE(file.name.IsEmpty());
    // A descriptor keeps its kind whatever word its devport carries.
    S server(nullptr, L"Example");
    read_xml_model(server, settings_doc("",
                                        "<connection><conn_vuzi_rido_server><devport t=\"usb\" "
                                        "p=\"4\" path=\"host\"/></conn_vuzi_rido_server>"
                                        "<conn_tcp><devport t=\"serial\" p=\"6\"/></conn_tcp>"
                                        "</connection>"));
    EXPECT_EQ(server.GetDevicePort(pk::kServer)->kind, pk::kServer);
    EXPECT_EQ(server.GetDevicePort(pk::kServer)->index, 4);
    EXPECT_EQ(server.GetDevicePort(pk::kServer)->path.ToStdWString(), L"host");
    EXPECT_EQ(server.GetDevicePort(pk::kTcp)->kind, pk::kTcp);
    EXPECT_EQ(server.GetDevicePort(pk::kTcp)->index, 6);
    // The last devport of a child wins.
    EXPECT_EQ(s.GetDevicePort(pk::kSerial)->index, 3);
    EXPECT_EQ(s.GetDevicePort(pk::kSerial)->path.ToStdWString(), L"/dev/ttyS2");
    for (const CQB_DevicePort& port : s.ports) {
        if (port.kind != pk::kSerial) {
            EXPECT_EQ(port.index, 0) << port.kind;
        }
    }
}

TEST(CutterSettingsXml, ShortRecordListRepeatsTheFirstRecord) {
    XmlLoaded l(1);
    S& s = l.settings;
    s.tool_count = 2;
    s.GetCutToolData(0)->qi = 5;
    const std::string xml = xml_written(s);
    const std::size_t first = xml.find("<tool i=\"0\"");
    const std::size_t second = xml.find("<tool i=\"1\"");
    ASSERT_NE(first, std::string::npos) << xml;
    ASSERT_NE(second, std::string::npos) << xml;
    EXPECT_EQ(count_of(xml, "<tool "), 2u);
    EXPECT_EQ(count_of(xml, "<tool_draw "), 2u);
    const std::size_t len = xml.find(" />", first) - first;
    EXPECT_EQ(xml.substr(first + 11, len - 11), xml.substr(second + 11, len - 11));
    EXPECT_NE(xml.find("qi=\"5\"", second), std::string::npos);
}

TEST(CutterSettingsXml, WordsAreExactAndBooleansIgnoreCase) {
    S s(nullptr, L"Example");
    s.cut_mode = S::kCutModeCenter;
    read_xml_model(
        s, settings_doc("cutmode=\"Origin\" use_softsp=\"TRUE\" cut_sel=\"yes\" cut_mh=\"True\""));
    EXPECT_EQ(s.cut_mode, S::kCutModeCenter);
    EXPECT_TRUE(s.use_software_speed);
    EXPECT_FALSE(s.cut_selection_only);
    EXPECT_TRUE(s.mirror_horizontal);
    read_xml_model(
        s, settings_doc("cutmode=\"origin\" uix=\"abc\" tlsh=\"0x10\" cma=\"99999999999\""));
    EXPECT_EQ(s.cut_mode, S::kCutModeOrigin);
    EXPECT_EQ(s.x_resolution, 0);
    EXPECT_EQ(s.tool_surface_height, 0);  // decimal: "0x10" reads its leading 0
    EXPECT_EQ(s.compensation_min_angle, 2147483647);
    EXPECT_EQ(s.y_resolution, 1016);  // absent: unchanged
    read_xml_model(s, settings_doc("",
                                   "<connection comm_sp=\"fast\" crv_res=\"h\" cmd_lang=\"HPGL\" "
                                   "baud=\"115200\" jog_n=\"7\" bogus=\"1\"/>"));
    EXPECT_EQ(s.comm_speed, 2);
    EXPECT_EQ(s.curve_resolution, 2);
    EXPECT_EQ(s.command_language, 0);
    EXPECT_EQ(s.comm_settings.baudRate, 115200u);
    EXPECT_EQ(s.jog_values[2], 7);
}

TEST(CutterSettingsXml, UnknownPresetNamesSelectTheFirstEntries) {
    XmlLoaded l;
    S& s = l.settings;
    CQB_VemoCutMaterialPresetManager* materials = s.GetMaterialPresetManager();
    CQB_VemoBladePresetManager* blades = s.GetBladePresetManager();
    materials->SelectAt(1);
    blades->SelectPresetAt(1);
    Tool* cut = s.GetCutToolData(0);
    read_xml_model(s, settings_doc("",
                                   "<tool i=\"0\" preset_m=\"nosuch\" preset_m_lk=\"false\" "
                                   "preset_h=\"nosuch\" preset_h_lk=\"true\"/>"));
    EXPECT_EQ(materials->GetCurrent(nullptr), materials->GetAt(0));
    EXPECT_EQ(cut->GetMaterialPreset(), materials->GetAt(0));
    EXPECT_EQ(cut->speed, 20);  // the values of "Cut" applied
    EXPECT_EQ(cut->pressure, 10);
    EXPECT_EQ(blades->GetCurrentPreset(nullptr), blades->GetCustomCutEntry());
    EXPECT_EQ(cut->GetBladePreset(), blades->GetCustomCutEntry());

    // Found by name: built-in ones exactly, user ones ignoring case.
    auto vinyl = std::make_unique<M>(L"Vinyl", 33, 44, M::kKindCut);
    vinyl->built_in = false;
    ASSERT_TRUE(materials->AddUserPreset(std::move(vinyl), 0));
    materials->SetListType(0);
    read_xml_model(s, settings_doc("",
                                   "<tool i=\"0\" preset_m=\"vinyl\" preset_m_lk=\"false\" "
                                   "preset_h=\"Blade\" preset_h_lk=\"true\"/>"));
    ASSERT_NE(cut->GetMaterialPreset(), nullptr);
    EXPECT_EQ(cut->GetMaterialPreset()->name.ToStdWString(), L"Vinyl");
    EXPECT_EQ(cut->speed, 33);
    EXPECT_EQ(cut->GetBladePreset(), blades->GetBuiltInAt(0));
    read_xml_model(s, settings_doc("", "<tool i=\"0\" preset_m=\"Vinyl\" preset_m_lk=\"true\"/>"));
    EXPECT_EQ(cut->GetMaterialPreset(), materials->GetAt(0));  // not built in

    // Without the locked attribute, or with an empty name, the presets stay.
    materials->SelectAt(1);
    read_xml_model(s, settings_doc("",
                                   "<tool i=\"0\" preset_m=\"Pen\"/><tool i=\"0\" preset_m=\"\" "
                                   "preset_m_lk=\"true\"/>"));
    EXPECT_EQ(materials->GetCurrent(nullptr), materials->GetAt(1));
}

TEST(CutterSettingsXml, RegMarksAreNeitherWrittenNorRead) {
    S s(nullptr, L"Example");
    EXPECT_EQ(xml_written(s).find("regmarks"), std::string::npos);
    EXPECT_TRUE(read_xml_model(s, settings_doc("", "<regmarks t=\"3ta\" size=\"9\"/>")));
    EXPECT_EQ(s.regmark_layout, 1);
}

TEST(CutterSettingsXml, ReadersAnswerFalseWithoutAnElement) {
    S s(nullptr, L"Example");
    EXPECT_FALSE(s.ReadModelXml(CQB_XmlNode()));
    EXPECT_FALSE(s.ReadSettingsXml(CQB_XmlNode()));
    EXPECT_FALSE(s.ReadConnectionXml(CQB_XmlNode()));
    EXPECT_FALSE(s.ReadDevicePortXml(s.GetDevicePort(pk::kUsb), CQB_XmlNode()));
    EXPECT_TRUE(read_xml_model(
        s, "<cutter_prefs><model n=\"Example\"><other uid=\"5\"/></model></cutter_prefs>"));
    EXPECT_EQ(s.base_resolution, 1016);
}

// Every named value the store is given, with its type: d dword, s text, b binary.
class RecordingStore : public CQB_PrefsManager {
public:
    bool WriteDword(const wchar_t* name, std::int32_t value) override {
        values.emplace_back(name, L"d" + std::to_wstring(value));
        return true;
    }
    bool WriteDword(const wchar_t* name, std::uint32_t value) override {
        values.emplace_back(name, L"d" + std::to_wstring(value));
        return true;
    }
    bool WriteBool(const wchar_t* name, bool value) override {
        return WriteDword(name, static_cast<std::uint32_t>(value ? 1 : 0));
    }
    bool WriteDouble(const wchar_t* name, double value) override {
        return WriteBinary(name, &value, 8);
    }
    bool WriteBinary(const wchar_t* name, const void* bytes, std::uint32_t size) override {
        double value = 0;
        if (size == 8) {
            std::memcpy(&value, bytes, 8);
        }
        values.emplace_back(name, L"b" + std::to_wstring(value));
        return true;
    }
    bool WriteString(const wchar_t* name, const wchar_t* text) override {
        values.emplace_back(name, std::wstring(L"s") + text);
        return true;
    }

    std::vector<std::wstring> names() const {
        std::vector<std::wstring> out;
        for (const auto& v : values) {
            out.push_back(v.first);
        }
        return out;
    }
    std::wstring value(const std::wstring& name) const {
        for (const auto& v : values) {
            if (v.first == name) {
                return v.second;
            }
        }
        return L"-";
    }

    std::vector<std::pair<std::wstring, std::wstring>> values;
};

TEST(CutterSettingsLegacyKeys, NamesInTheTablesOrder) {
    S s(nullptr, L"Example");
    RecordingStore store;
    EXPECT_TRUE(s.WriteLegacyKeys(store, L"p"));
    const std::wstring usb = DevicePortLegacyWord(pk::kUsb);
    const std::vector<std::wstring> expected = {
        L"p_units_inchx",
        L"p_units_inchy",
        L"p_laser_offsetx",
        L"p_laser_offsety",
        L"p_compensation_bladewidth",
        L"p_compensation_minangle",
        L"p_origin_offset_x",
        L"p_origin_offset_y",
        L"p_rtool_offsetx",
        L"p_rtool_offsety",
        L"p_tool_surfaceh",
        L"p_use_software_speedforce",
        L"p_cutmode",
        L"p_aftercut",
        L"p_aftercut_advance",
        L"p_cut_selection",
        L"p_cut_mirrorh",
        L"p_cut_mirrorv",
        L"p_comm_baudrate",
        L"p_last_com_port_" + usb,
        L"p_last_bsd_path_" + usb,
        L"p_last_name_" + usb,
        L"p_last_connection_type",
        L"p_command_lang",
        L"p_p2c_regmarks",
        L"p_scoring_pressurev",
        L"p_preview_speedv",
        L"p_use_move_speed",
        L"p_move_speedv",
        L"p_use_simple_speed_force",
        L"p_origin_curve_resolution",
        L"p_comm_speed",
        L"p_jog_normal",
        L"p_jog_fast",
    };
    EXPECT_EQ(store.names(), expected);
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
    };
    const Case cases[] = {
        {L"p_units_inchx", L"d1016"},
        {L"p_compensation_bladewidth", L"d28"},
        {L"p_tool_surfaceh", L"d300"},
        {L"p_use_software_speedforce", L"d0"},
        {L"p_cutmode", L"swysiwyg"},
        {L"p_aftercut", L"srewind"},
        {L"p_aftercut_advance", L"b1.000000"},
        {L"p_comm_baudrate", L"d9600"},
        {L"p_last_connection_type", L"susb"},
        {L"p_command_lang", L"scustom"},
        {L"p_p2c_regmarks", L"d1"},
        {L"p_preview_speedv", L"d5"},
        {L"p_origin_curve_resolution", L"snormal"},
        {L"p_comm_speed", L"sfast"},
        {L"p_jog_normal", L"d50"},
        {L"p_jog_fast", L"d300"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.value(c.name), c.value) << c.name;
    }
}

TEST(CutterSettingsLegacyKeys, KindsWithoutAWordAndAvailablePorts) {
    for (std::int32_t kind : {pk::kAirPrint, pk::kUsbPrinterClass, pk::kServer}) {
        S s(nullptr, L"Example");
        s.connection_kind = kind;
        RecordingStore store;
        s.WriteLegacyKeys(store, L"p");
        EXPECT_EQ(store.value(L"p_last_connection_type"), L"-") << kind;
    }
    S s(nullptr, L"Example");
    s.available_connections = 0xFFF;
    s.cut_mode = static_cast<S::CUTMODE_TYPE>(9);
    s.after_cut_action = 9;
    s.comm_speed = 0;
    s.curve_resolution = 2;
    RecordingStore store;
    s.WriteLegacyKeys(store, L"p");
    EXPECT_EQ(store.value(L"p_cutmode"), L"-");
    EXPECT_EQ(store.value(L"p_aftercut"), L"-");
    EXPECT_EQ(store.value(L"p_comm_speed"), L"sslow");
    EXPECT_EQ(store.value(L"p_origin_curve_resolution"), L"shigh");
    // Ten kinds' last ports, three values each; not the server's nor the USB printer class's.
    std::size_t ports = 0;
    for (const std::wstring& name : store.names()) {
        ports += name.rfind(L"p_last_com_port_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(ports, 10u);
    // A long prefix is neither cut nor overrun.
    const std::wstring prefix(200, L'q');
    RecordingStore long_store;
    s.WriteLegacyKeys(long_store, prefix.c_str());
    EXPECT_EQ(long_store.names().back(), prefix + L"_jog_fast");
}

// Every written field away from its default, in a record of a model with every connection.
void change_everything(S& s) {
    s.base_resolution = 1000;
    s.x_resolution = 1001;
    s.y_resolution = 1002;
    s.laser_offset_x = -3;
    s.laser_offset_y = 4;
    s.blade_width_compensation = 11;
    s.compensation_min_angle = 12;
    s.origin_offset_x = -13;
    s.origin_offset_y = 14;
    s.second_tool_offset_x = 15;
    s.second_tool_offset_y = -16;
    s.tool_surface_height = 17;
    s.use_software_speed = true;
    s.cut_mode = S::kCutModeCenter;
    s.after_cut_action = 4;
    s.after_cut_advance = 2.75;
    s.cut_selection_only = true;
    s.mirror_horizontal = true;
    s.mirror_vertical = true;
    s.comm_settings.baudRate = 115200;
    s.connection_kind = pk::kBluetoothLE;
    s.command_language = 3;
    s.comm_speed = 1;
    s.curve_resolution = 0;
    s.regmark_layout = 7;
    s.scoring_pressure = 18;
    s.use_move_speed = true;
    s.move_speed_value = 19;
    s.use_simple_speed = true;
    s.jog_values[2] = 21;
    s.jog_values[3] = 22;
    std::int32_t n = 1;
    for (CQB_DevicePort& port : s.ports) {
        if (port.kind == pk::kFile || port.kind == pk::kUsbPrinterClass) {
            continue;
        }
        port.index = n++;
        port.path.Set((L"path <" + std::to_wstring(n) + L">").c_str());
        port.name.Set((L"name & " + std::to_wstring(n)).c_str());
    }
    for (std::int32_t i = 0; i < 2; ++i) {
        for (Tool* t : {s.GetCutToolData(i), s.GetDrawToolData(i)}) {
            t->blade_offset = 10.5 + i;
            t->blade_offset_index = 2 + i;
            t->overcut = 0.125 + i;
            t->overcut_index = 3 + i;
            t->qi = 4 + i;
            t->force_cut_and_draw = true;
            t->blade_pen_prompt = true;
            t->speed = 5 + i;
            t->move_speed = 6 + i;
            t->pressure = 7 + i;
            t->second_pressure = 8 + i;
            t->passes = 9 + i;
            t->start_z_depth = -10 - i;
            t->end_z_depth = 11 + i;
            t->plunge_speed = 12 + i;
            t->lift_speed = 13 + i;
        }
    }
}

// The same user presets in both records.
void add_user_presets(S& s) {
    auto material = std::make_unique<M>(L"Felt", 40, 50, M::kKindCut);
    material->built_in = false;
    material->mask = M::kSpeed | M::kPressure;
    s.GetMaterialPresetManager()->AddUserPreset(std::move(material), 0);
    s.GetMaterialPresetManager()->SetListType(0);
    auto blade = std::make_unique<B>(L"Deep", 30, 20, 0x3, B::kKindCut);
    blade->locked = false;
    s.GetBladePresetManager()->AddUserPreset(std::move(blade));
}

void expect_same_tool(const Tool& a, const Tool& b) {
    EXPECT_EQ(a.GetKind(), b.GetKind());
    EXPECT_EQ(a.blade_offset, b.blade_offset);
    EXPECT_EQ(a.blade_offset_index, b.blade_offset_index);
    EXPECT_EQ(a.overcut, b.overcut);
    EXPECT_EQ(a.overcut_index, b.overcut_index);
    EXPECT_EQ(a.qi, b.qi);
    EXPECT_EQ(a.force_cut_and_draw, b.force_cut_and_draw);
    EXPECT_EQ(a.blade_pen_prompt, b.blade_pen_prompt);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.move_speed, b.move_speed);
    EXPECT_EQ(a.pressure, b.pressure);
    EXPECT_EQ(a.second_pressure, b.second_pressure);
    EXPECT_EQ(a.passes, b.passes);
    EXPECT_EQ(a.start_z_depth, b.start_z_depth);
    EXPECT_EQ(a.end_z_depth, b.end_z_depth);
    EXPECT_EQ(a.plunge_speed, b.plunge_speed);
    EXPECT_EQ(a.lift_speed, b.lift_speed);
    ASSERT_EQ(a.GetMaterialPreset() == nullptr, b.GetMaterialPreset() == nullptr);
    if (a.GetMaterialPreset() != nullptr) {
        EXPECT_EQ(a.GetMaterialPreset()->name.ToStdWString(),
                  b.GetMaterialPreset()->name.ToStdWString());
    }
    ASSERT_EQ(a.GetBladePreset() == nullptr, b.GetBladePreset() == nullptr);
    if (a.GetBladePreset() != nullptr) {
        EXPECT_EQ(a.GetBladePreset()->name.ToStdWString(), b.GetBladePreset()->name.ToStdWString());
    }
}

TEST(CutterSettingsXml, EveryFieldComesBack) {
    XmlLoaded from(2);
    XmlLoaded to(2);
    for (S* s : {&from.settings, &to.settings}) {
        s->available_connections = 0xFFF;
        add_user_presets(*s);
    }
    S& a = from.settings;
    // Presets first: they set the values they carry; the rest is changed after.
    a.GetCutToolData(0)->SetMaterialPreset(
        a.GetMaterialPresetManager()->FindUserByName(L"Felt", nullptr));
    a.GetCutToolData(0)->SetBladePreset(
        a.GetBladePresetManager()->FindPresetByName(L"Deep", nullptr));
    a.GetDrawToolData(1)->SetBladePreset(a.GetBladePresetManager()->GetBuiltInAt(1));
    change_everything(a);
    // The values a preset carries come back from the preset.
    a.GetCutToolData(0)->ApplyMaterialPreset(a.GetCutToolData(0)->GetMaterialPreset());
    a.GetCutToolData(0)->ApplyBladePreset(a.GetCutToolData(0)->GetBladePreset());
    a.GetDrawToolData(1)->ApplyBladePreset(a.GetDrawToolData(1)->GetBladePreset());
    const std::string xml = xml_written(a);
    S& b = to.settings;
    ASSERT_TRUE(read_xml_model(b, with_root(xml))) << xml;
    EXPECT_EQ(xml_written(b), xml);

    EXPECT_EQ(b.base_resolution, 1000);
    EXPECT_EQ(b.x_resolution, 1001);
    EXPECT_EQ(b.y_resolution, 1002);
    EXPECT_EQ(b.laser_offset_x, -3);
    EXPECT_EQ(b.second_tool_offset_y, -16);
    EXPECT_EQ(b.tool_surface_height, 17);
    EXPECT_TRUE(b.use_software_speed);
    EXPECT_EQ(b.cut_mode, S::kCutModeCenter);
    EXPECT_EQ(b.after_cut_action, 4);
    EXPECT_EQ(b.after_cut_advance, 2.75);
    EXPECT_TRUE(b.mirror_vertical);
    EXPECT_EQ(b.comm_settings.baudRate, 115200u);
    EXPECT_EQ(b.connection_kind, pk::kBluetoothLE);
    EXPECT_EQ(b.command_language, 3);
    EXPECT_EQ(b.comm_speed, 1);
    EXPECT_EQ(b.curve_resolution, 0);
    EXPECT_EQ(b.regmark_layout, 7);
    EXPECT_EQ(b.scoring_pressure, 18);
    EXPECT_TRUE(b.use_move_speed);
    EXPECT_EQ(b.move_speed_value, 19);
    EXPECT_TRUE(b.use_simple_speed);
    EXPECT_EQ(b.jog_values[2], 21);
    EXPECT_EQ(b.jog_values[3], 22);
    for (std::size_t i = 0; i < S::kPortCount; ++i) {
        EXPECT_EQ(b.ports[i].kind, a.ports[i].kind) << i;
        if (a.ports[i].kind == pk::kFile) {
            continue;
        }
        EXPECT_EQ(b.ports[i].index, a.ports[i].index) << i;
        EXPECT_EQ(b.ports[i].path.ToStdWString(), a.ports[i].path.ToStdWString()) << i;
        EXPECT_EQ(b.ports[i].name.ToStdWString(), a.ports[i].name.ToStdWString()) << i;
    }
    for (std::int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        expect_same_tool(*a.GetCutToolData(i), *b.GetCutToolData(i));
        expect_same_tool(*a.GetDrawToolData(i), *b.GetDrawToolData(i));
    }
    EXPECT_EQ(b.GetCutToolData(0)->GetMaterialPreset()->name.ToStdWString(), L"Felt");
    EXPECT_EQ(b.GetCutToolData(0)->GetBladePreset()->name.ToStdWString(), L"Deep");
}

}  // namespace
