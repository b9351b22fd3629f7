// The "model" element of a cutter's preference file (settings, tools, connection and ports) and
// the older named values of the same settings.
#include <libxml/tree.h>

#include <cstring>
#include <string>

#include "core/settings/prefs_manager.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/detail/preset_xml.h"
#include "cutting/marks/reg_marks_base.h"

namespace {

namespace pk = CQB_PortKind;
using tarnix::core::xml_attribute;
using tarnix::core::xml_attribute_node;
using tarnix::core::xml_is_element;
using tarnix::cutting::detail::read_int;
using tarnix::cutting::detail::read_uint;
using Settings = CQB_VemoCutterSettings;
using Tool = CQB_VemoCutterSettingsToolData;

// Words of the enumerated fields, indexed by value; an empty word means the value has none.
constexpr const char* kCutModeWords[] = {"wysiwyg", "origin", "center"};
constexpr const char* kAfterCutWords[] = {"nothing", "rewind", "advance", "advance_rewind",
                                          "advance_cutoff"};
constexpr const char* kCommandLanguageWords[] = {"custom", "hpgl", "dmpl", "gpgl"};
constexpr const char* kCommSpeedWords[] = {"s", "m", "f"};
constexpr const char* kCurveResolutionWords[] = {"l", "n", "h"};
constexpr const char* kCommSpeedLegacyWords[] = {"slow", "medium", "fast"};
constexpr const char* kCurveResolutionLegacyWords[] = {"low", "normal", "high"};
constexpr const char* kConnectionWords[] = {
    "usb",   "serial",      "bluetooth", "parallel",         "printer", "local_network",
    "",  // AirPrint
    "tcpip", "bluetoothle", "file",      "vuzi_rido_server",
    "",  // USB printer class
};

template <std::size_t N>
const char* word_of(const char* const (&words)[N], std::int64_t value) {
    if (value < 0 || static_cast<std::size_t>(value) >= N || words[value][0] == '\0') {
        return nullptr;
    }
    return words[value];
}

// The value of an exact, case-sensitive word; false for a word outside the table.
template <std::size_t N>
bool value_of(const char* const (&words)[N], const std::string& word, std::int32_t& out) {
    if (word.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (word == words[i]) {
            out = static_cast<std::int32_t>(i);
            return true;
        }
    }
    return false;
}

// The connection children: element, bit of the available connections and port kind, in the
// order they are written.
struct ConnectionChild {
    const char* element;
    std::uint32_t bit;
    std::int32_t kind;
    bool read;
};

constexpr ConnectionChild kConnectionChildren[] = {
    {"conn_usb", Settings::kConnUsb, pk::kUsb, true},
    {"conn_serial", Settings::kConnSerial, pk::kSerial, true},
    {"conn_parallel", Settings::kConnParallel, pk::kParallel, true},
    {"conn_printer", Settings::kConnPrinter, pk::kPrinter, true},
    {"conn_bluetooth", Settings::kConnBluetooth, pk::kBluetooth, true},
    {"conn_ble", Settings::kConnBluetoothLE, pk::kBluetoothLE, true},
    {"conn_localnet", Settings::kConnLocalNetwork, pk::kLocalNetwork, true},
    {"conn_airprint", Settings::kConnAirPrint, pk::kAirPrint, true},
    {"conn_tcp", Settings::kConnTcp, pk::kTcp, true},
    {"conn_vuzi_rido_server", Settings::kConnServer, pk::kServer, true},
    // The file kind's port is chosen anew for every plot file and is not restored.
    {"conn_file", Settings::kConnFile, pk::kFile, false},
};

// Kinds whose last-used port goes into the named values, in their order.
constexpr std::int32_t kLegacyPortKinds[] = {
    pk::kUsb,         pk::kSerial,       pk::kParallel, pk::kPrinter, pk::kBluetooth,
    pk::kBluetoothLE, pk::kLocalNetwork, pk::kAirPrint, pk::kTcp,     pk::kFile};

std::uint32_t bit_of_kind(std::int32_t kind) {
    switch (kind) {
        case pk::kUsb:
            return Settings::kConnUsb;
        case pk::kSerial:
            return Settings::kConnSerial;
        case pk::kBluetooth:
            return Settings::kConnBluetooth;
        case pk::kParallel:
            return Settings::kConnParallel;
        case pk::kPrinter:
            return Settings::kConnPrinter;
        case pk::kLocalNetwork:
            return Settings::kConnLocalNetwork;
        case pk::kAirPrint:
            return Settings::kConnAirPrint;
        case pk::kTcp:
            return Settings::kConnTcp;
        case pk::kBluetoothLE:
            return Settings::kConnBluetoothLE;
        case pk::kFile:
            return Settings::kConnFile;
        case pk::kServer:
            return Settings::kConnServer;
        case pk::kUsbPrinterClass:
            return Settings::kConnUsbPrinterClass;
        default:
            return 0;
    }
}

// Attribute writers: a space, the name, "=" and the value in double quotation marks.
void open_attr(CQB_XmlWriter& w, const char* name) {
    w.WriteRaw(" ");
    w.WriteRaw(name);
    w.WriteRaw("=\"");
}

void attr_int(CQB_XmlWriter& w, const char* name, std::int32_t value) {
    open_attr(w, name);
    w.WriteInt32(value);
    w.WriteRaw("\"");
}

void attr_uint(CQB_XmlWriter& w, const char* name, std::uint32_t value) {
    open_attr(w, name);
    w.WriteUInt32(value);
    w.WriteRaw("\"");
}

void attr_double(CQB_XmlWriter& w, const char* name, double value) {
    open_attr(w, name);
    w.WriteDouble(value);
    w.WriteRaw("\"");
}

void attr_bool(CQB_XmlWriter& w, const char* name, bool value) {
    open_attr(w, name);
    w.WriteBool(value);
    w.WriteRaw("\"");
}

void attr_word(CQB_XmlWriter& w, const char* name, const char* word) {
    open_attr(w, name);
    w.WriteRaw(word != nullptr ? word : "");
    w.WriteRaw("\"");
}

void attr_text(CQB_XmlWriter& w, const char* name, const CQB_WString& text) {
    open_attr(w, name);
    w.WriteEscapedString(text);
    w.WriteRaw("\"");
}

// Attribute readers; each answers whether the attribute is present and leaves `out` as it was
// when it is not.
bool read_bool(xmlNodePtr element, const char* name, bool& out) {
    xmlNodePtr attr = xml_attribute_node(element, name);
    if (attr == nullptr) {
        return false;
    }
    out = CQB_XmlNode(attr).GetBool();
    return true;
}

bool read_double(xmlNodePtr element, const char* name, double& out) {
    xmlNodePtr attr = xml_attribute_node(element, name);
    if (attr == nullptr) {
        return false;
    }
    out = CQB_XmlNode(attr).GetDouble(0.0);
    return true;
}

bool read_utf8(xmlNodePtr element, const char* name, std::string& out) {
    CQB_WString text;
    if (!xml_attribute(element, name, text)) {
        return false;
    }
    out = text.ToUtf8StdString();
    return true;
}

template <std::size_t N>
bool read_word(xmlNodePtr element, const char* name, const char* const (&words)[N],
               std::int32_t& out) {
    std::string word;
    return read_utf8(element, name, word) && value_of(words, word, out);
}

// Named values: the prefix, then the suffix, in an owned text of any length.
std::wstring legacy_name(const wchar_t* prefix, const char* suffix) {
    std::wstring name = prefix != nullptr ? prefix : L"";
    for (const char* p = suffix; *p != '\0'; ++p) {
        name.push_back(static_cast<wchar_t>(*p));
    }
    return name;
}

std::wstring wide_word(const char* word) {
    return std::wstring(word, word + std::strlen(word));
}

}  // namespace

bool CQB_VemoCutterSettings::WriteModelXml(CQB_XmlWriter& w) {
    w.WriteRaw("<model n=\"");
    w.WriteEscapedString(model_name);
    w.WriteRaw("\" >\n");
    w.WriteRaw("<settings");
    attr_int(w, "uid", base_resolution);
    attr_int(w, "uix", x_resolution);
    attr_int(w, "uiy", y_resolution);
    attr_int(w, "lx", laser_offset_x);
    attr_int(w, "ly", laser_offset_y);
    attr_int(w, "cbw", blade_width_compensation);
    attr_int(w, "cma", compensation_min_angle);
    attr_int(w, "box", origin_offset_x);
    attr_int(w, "boy", origin_offset_y);
    attr_int(w, "rtox", second_tool_offset_x);
    attr_int(w, "rtoy", second_tool_offset_y);
    attr_int(w, "tlsh", tool_surface_height);
    attr_bool(w, "use_softsp", use_software_speed);
    attr_word(w, "cutmode", word_of(kCutModeWords, cut_mode));
    attr_word(w, "aftercut", word_of(kAfterCutWords, after_cut_action));
    attr_double(w, "aftercut_adv", after_cut_advance);
    attr_bool(w, "cut_sel", cut_selection_only);
    attr_bool(w, "cut_mh", mirror_horizontal);
    attr_bool(w, "cut_mv", mirror_vertical);
    WriteModelAttributes(w);
    w.WriteRaw(">\n");
    WriteToolsXml(w);
    WriteRegMarksXml(w);
    WriteConnectionXml(w);
    w.WriteRaw("</settings>\n");
    w.WriteRaw("</model>\n");
    return true;
}

bool CQB_VemoCutterSettings::WriteToolsXml(CQB_XmlWriter& w) {
    const std::int32_t count = tool_count < CQB_VemoCutterSettingsToolDataManager::kMaxToolHolders
                                   ? tool_count
                                   : CQB_VemoCutterSettingsToolDataManager::kMaxToolHolders;
    for (std::int32_t i = 0; i < count; ++i) {
        for (const std::int32_t list : {0, 1}) {
            const Tool* tool = list == 0 ? GetCutToolData(i) : GetDrawToolData(i);
            if (tool == nullptr) {
                continue;
            }
            w.WriteRaw(list == 0 ? "<tool" : "<tool_draw");
            attr_int(w, "i", i);
            attr_word(w, "holder",
                      tool->GetKind() == Tool::kKindCut    ? "b"
                      : tool->GetKind() == Tool::kKindDraw ? "p"
                                                           : "");
            attr_double(w, "bl_off", tool->blade_offset);
            attr_int(w, "bl_offi", tool->blade_offset_index);
            attr_double(w, "bl_ov", tool->overcut);
            attr_int(w, "bl_ovi", tool->overcut_index);
            attr_int(w, "qi", tool->qi);
            attr_bool(w, "force_cd", tool->force_cut_and_draw);
            attr_bool(w, "bp_prompt", tool->blade_pen_prompt);
            attr_int(w, "spc", tool->speed);
            attr_int(w, "spu", tool->move_speed);
            attr_int(w, "prs", tool->pressure);
            attr_int(w, "prsc", tool->second_pressure);
            attr_int(w, "multic", tool->passes);
            attr_int(w, "zdepth0", tool->start_z_depth);
            attr_int(w, "zdepth1", tool->end_z_depth);
            attr_int(w, "sp_plunge", tool->plunge_speed);
            attr_int(w, "sp_lift", tool->lift_speed);
            if (const CQB_VemoCutMaterialPreset* material = tool->GetMaterialPreset()) {
                attr_text(w, "preset_m", material->name);
                attr_bool(w, "preset_m_lk", material->built_in);
            }
            if (const CQB_VemoBladePreset* blade = tool->GetBladePreset()) {
                attr_text(w, "preset_h", blade->name);
                attr_bool(w, "preset_h_lk", blade->locked);
            }
            w.WriteRaw(" />");
        }
    }
    return true;
}

bool CQB_VemoCutterSettings::WriteRegMarksXml(CQB_XmlWriter& w) {
    const CQB_VemoRegMarksBase* marks = GetRegMarks();
    if (marks == nullptr) {
        return true;
    }
    w.WriteRaw("<regmarks");
    attr_word(w, "t", tarnix::cutting::regmark_kind_word(marks->GetLayoutKind()));
    attr_word(w, "ot", tarnix::cutting::regmark_offset_type_letter(marks->GetOffsetType(), false));
    attr_double(w, "thick", marks->GetThickness());
    attr_double(w, "size", marks->GetSize());
    attr_double(w, "margin", marks->GetOffset());
    attr_int(w, "sens", marks->GetSensitivity());
    attr_bool(w, "bsegx", marks->GetUseSegmentsX());
    attr_bool(w, "bsegy", marks->GetUseSegmentsY());
    attr_double(w, "segx", marks->GetSegmentStepX());
    attr_double(w, "segy", marks->GetSegmentStepY());
    attr_bool(w, "segsec", marks->GetSegmentSections());
    attr_bool(w, "bcode", marks->GetUseBarcode());
    attr_uint(w, "bcoden", static_cast<std::uint32_t>(marks->GetBarcodeNumber()));
    attr_text(w, "bcodes", marks->GetBarcodeText());
    w.WriteRaw(" />\n");
    return true;
}

bool CQB_VemoCutterSettings::WriteConnectionXml(CQB_XmlWriter& w) {
    w.WriteRaw("<connection");
    attr_uint(w, "baud", comm_settings.baudRate);
    attr_word(w, "last", word_of(kConnectionWords, connection_kind));
    attr_word(w, "cmd_lang", word_of(kCommandLanguageWords, command_language));
    attr_word(w, "comm_sp", word_of(kCommSpeedWords, comm_speed));
    attr_word(w, "crv_res", word_of(kCurveResolutionWords, curve_resolution));
    attr_int(w, "p2c_regmark", regmark_layout);
    attr_int(w, "score_pr", scoring_pressure);
    attr_bool(w, "use_move_sp", use_move_speed);
    attr_int(w, "move_spv", move_speed_value);
    attr_bool(w, "use_simple_sp", use_simple_speed);
    attr_int(w, "jog_n", jog_values[2]);
    attr_int(w, "jog_f", jog_values[3]);
    w.WriteRaw(" >\n");
    for (const ConnectionChild& child : kConnectionChildren) {
        if ((available_connections & child.bit) == 0) {
            continue;
        }
        w.WriteRaw("<");
        w.WriteRaw(child.element);
        w.WriteRaw(">");
        GetDevicePort(child.kind)->WriteXml(w);
        w.WriteRaw("</");
        w.WriteRaw(child.element);
        w.WriteRaw(">");
    }
    w.WriteRaw("</connection>\n");
    return true;
}

bool CQB_VemoCutterSettings::ReadModelXml(const CQB_XmlNode& element) {
    xmlNodePtr model = element.GetNode();
    if (model == nullptr) {
        return false;
    }
    for (xmlNodePtr child = model->children; child != nullptr; child = child->next) {
        if (xml_is_element(child, "settings")) {
            ReadSettingsXml(CQB_XmlNode(child));
        }
    }
    return true;
}

bool CQB_VemoCutterSettings::ReadSettingsXml(const CQB_XmlNode& element) {
    xmlNodePtr e = element.GetNode();
    if (e == nullptr) {
        return false;
    }
    read_int(e, "uid", base_resolution);
    read_int(e, "uix", x_resolution);
    read_int(e, "uiy", y_resolution);
    read_int(e, "lx", laser_offset_x);
    read_int(e, "ly", laser_offset_y);
    read_int(e, "cbw", blade_width_compensation);
    read_int(e, "cma", compensation_min_angle);
    read_int(e, "box", origin_offset_x);
    read_int(e, "boy", origin_offset_y);
    read_int(e, "rtox", second_tool_offset_x);
    read_int(e, "rtoy", second_tool_offset_y);
    read_int(e, "tlsh", tool_surface_height);
    read_bool(e, "use_softsp", use_software_speed);
    std::int32_t word = 0;
    if (read_word(e, "cutmode", kCutModeWords, word)) {
        cut_mode = static_cast<CUTMODE_TYPE>(word);
    }
    if (read_word(e, "aftercut", kAfterCutWords, word)) {
        // Only a cutter that can wait for the cut can advance and rewind; others advance.
        after_cut_action = word == 3 && !can_advance_rewind ? 2 : word;
    }
    read_double(e, "aftercut_adv", after_cut_advance);
    read_bool(e, "cut_sel", cut_selection_only);
    read_bool(e, "cut_mh", mirror_horizontal);
    read_bool(e, "cut_mv", mirror_vertical);
    ReadModelAttributes(element);
    for (xmlNodePtr child = e->children; child != nullptr; child = child->next) {
        if (xml_is_element(child, "tool")) {
            ReadToolXml(CQB_XmlNode(child), 0);
        } else if (xml_is_element(child, "tool_draw")) {
            ReadToolXml(CQB_XmlNode(child), 1);
        } else if (xml_is_element(child, "regmarks")) {
            ReadRegMarksXml(CQB_XmlNode(child));
        } else if (xml_is_element(child, "connection")) {
            ReadConnectionXml(CQB_XmlNode(child));
        }
    }
    return true;
}

bool CQB_VemoCutterSettings::ReadToolXml(const CQB_XmlNode& element, std::int32_t list) {
    xmlNodePtr e = element.GetNode();
    std::int32_t index = 0;
    if (e == nullptr || !read_int(e, "i", index)) {
        return false;
    }
    Tool* tool = list == 1 ? GetDrawToolData(index) : GetCutToolData(index);
    if (tool == nullptr) {
        return false;
    }
    read_double(e, "bl_off", tool->blade_offset);
    read_int(e, "bl_offi", tool->blade_offset_index);
    read_double(e, "bl_ov", tool->overcut);
    read_int(e, "bl_ovi", tool->overcut_index);
    read_int(e, "qi", tool->qi);
    read_bool(e, "force_cd", tool->force_cut_and_draw);
    read_bool(e, "bp_prompt", tool->blade_pen_prompt);

    // A value of 0 stands for the model's custom entry; the entry follows the tool's values.
    CQB_VemoCutMaterialPresetManager* materials0 = GetOwnMaterialPresetManager(0);
    CQB_VemoCutMaterialPreset* entry = materials0 == nullptr ? nullptr
                                       : tool->GetKind() == Tool::kKindDraw
                                           ? materials0->GetDrawCustomEntry(nullptr)
                                           : materials0->GetCutCustomEntry(nullptr);
    struct Linked {
        const char* name;
        std::int32_t Tool::*tool_value;
        std::int32_t CQB_VemoCutMaterialPreset::*entry_value;
    };
    static constexpr Linked kLinked[] = {
        {"spc", &Tool::speed, &CQB_VemoCutMaterialPreset::speed},
        {"spu", &Tool::move_speed, &CQB_VemoCutMaterialPreset::move_speed},
        {"prs", &Tool::pressure, &CQB_VemoCutMaterialPreset::pressure},
        {"prsc", &Tool::second_pressure, &CQB_VemoCutMaterialPreset::second_pressure},
    };
    for (const Linked& linked : kLinked) {
        std::int32_t value = 0;
        if (!read_int(e, linked.name, value)) {
            continue;
        }
        tool->*linked.tool_value = value;
        if (entry != nullptr) {
            if (value == 0) {
                tool->*linked.tool_value = entry->*linked.entry_value;
            }
            entry->*linked.entry_value = tool->*linked.tool_value;
        }
    }

    read_int(e, "multic", tool->passes);
    read_int(e, "zdepth0", tool->start_z_depth);
    read_int(e, "zdepth1", tool->end_z_depth);
    read_int(e, "sp_plunge", tool->plunge_speed);
    read_int(e, "sp_lift", tool->lift_speed);

    CQB_WString name;
    bool built_in = false;
    if (xml_attribute(e, "preset_m", name) && !name.IsEmpty() &&
        read_bool(e, "preset_m_lk", built_in)) {
        if (CQB_VemoCutMaterialPresetManager* materials = GetOwnMaterialPresetManager(index)) {
            CQB_VemoCutMaterialPreset* found =
                built_in ? materials->FindBuiltInByName(name.c_str(), nullptr)
                         : materials->FindUserByName(name.c_str(), nullptr);
            if (found != nullptr) {
                materials->Select(found);
            } else {
                materials->SelectAt(0);
            }
            tool->SetMaterialPreset(materials->GetCurrent(nullptr));
        }
    }
    bool locked = false;
    if (xml_attribute(e, "preset_h", name) && !name.IsEmpty() &&
        read_bool(e, "preset_h_lk", locked)) {
        if (CQB_VemoBladePresetManager* blades = GetOwnBladePresetManager(index)) {
            CQB_VemoBladePreset* found =
                locked ? blades->FindBuiltInPresetByName(name.c_str(), nullptr)
                       : blades->FindPresetByName(name.c_str(), nullptr);
            if (found != nullptr) {
                blades->SetCurrentPreset(found);
            } else {
                blades->SelectPresetAt(blades->GetBuiltInCount());
            }
            tool->SetBladePreset(blades->GetCurrentPreset(nullptr));
        }
    }
    return true;
}

bool CQB_VemoCutterSettings::ReadRegMarksXml(const CQB_XmlNode& element) {
    CQB_VemoRegMarksBase* marks = GetRegMarks();
    xmlNodePtr e = element.GetNode();
    if (marks == nullptr || e == nullptr) {
        return true;
    }
    // Every value goes through the layout's setters, which refuse what lies outside their range.
    std::string word;
    std::int32_t code = 0;
    if (read_utf8(e, "t", word) && tarnix::cutting::regmark_kind_from_word(word, code)) {
        marks->SetLayoutKind(code);
    }
    if (read_utf8(e, "ot", word) && tarnix::cutting::regmark_offset_type_from_letter(word, code)) {
        marks->SetOffsetType(code);
    }
    double value = 0;
    if (read_double(e, "thick", value)) {
        marks->SetThickness(value);
    }
    if (read_double(e, "size", value)) {
        marks->SetSize(value);
    }
    if (read_double(e, "margin", value)) {
        marks->SetOffset(value);
    }
    if (read_int(e, "sens", code)) {
        marks->SetSensitivity(code);
    }
    bool flag = false;
    if (read_bool(e, "bsegx", flag)) {
        marks->SetUseSegmentsX(flag);
    }
    if (read_bool(e, "bsegy", flag)) {
        marks->SetUseSegmentsY(flag);
    }
    if (read_double(e, "segx", value)) {
        marks->SetSegmentStepX(value);
    }
    if (read_double(e, "segy", value)) {
        marks->SetSegmentStepY(value);
    }
    if (read_bool(e, "segsec", flag)) {
        marks->SetSegmentSections(flag);
    }
    if (read_bool(e, "bcode", flag)) {
        marks->SetUseBarcode(flag);
    }
    std::uint32_t number = 0;
    if (read_uint(e, "bcoden", number)) {
        marks->SetBarcodeNumber(static_cast<std::int32_t>(number));
    }
    CQB_WString text;
    if (xml_attribute(e, "bcodes", text)) {
        marks->SetBarcodeText(text);
    }
    return true;
}

bool CQB_VemoCutterSettings::ReadConnectionXml(const CQB_XmlNode& element) {
    xmlNodePtr e = element.GetNode();
    if (e == nullptr) {
        return false;
    }
    read_uint(e, "baud", comm_settings.baudRate);
    read_word(e, "last", kConnectionWords, connection_kind);
    read_word(e, "cmd_lang", kCommandLanguageWords, command_language);
    read_word(e, "comm_sp", kCommSpeedWords, comm_speed);
    read_word(e, "crv_res", kCurveResolutionWords, curve_resolution);
    read_int(e, "p2c_regmark", regmark_layout);
    read_int(e, "score_pr", scoring_pressure);
    read_bool(e, "use_move_sp", use_move_speed);
    read_int(e, "move_spv", move_speed_value);
    read_bool(e, "use_simple_sp", use_simple_speed);
    read_int(e, "jog_n", jog_values[2]);
    read_int(e, "jog_f", jog_values[3]);
    for (xmlNodePtr child = e->children; child != nullptr; child = child->next) {
        for (const ConnectionChild& known : kConnectionChildren) {
            if (known.read && xml_is_element(child, known.element)) {
                ReadDevicePortXml(GetDevicePort(known.kind), CQB_XmlNode(child));
                break;
            }
        }
    }
    return true;
}

bool CQB_VemoCutterSettings::ReadDevicePortXml(CQB_DevicePort* port, const CQB_XmlNode& element) {
    xmlNodePtr e = element.GetNode();
    if (e == nullptr || port == nullptr) {
        return false;
    }
    // Each descriptor of the record stands for one kind. The server kind has no word of its
    // own and is written as "usb", so a kind read from the file would turn it into a USB port.
    const std::int32_t kind = port->kind;
    for (xmlNodePtr child = e->children; child != nullptr; child = child->next) {
        if (xml_is_element(child, "devport")) {
            port->ReadXml(CQB_XmlNode(child));
        }
    }
    port->kind = kind;
    return true;
}

bool CQB_VemoCutterSettings::WriteLegacyKeys(CQB_PrefsManager& store, const wchar_t* prefix) {
    auto dword = [&](const char* suffix, std::int32_t value) {
        store.WriteDword(legacy_name(prefix, suffix).c_str(), value);
    };
    auto flag = [&](const char* suffix, bool value) {
        store.WriteBool(legacy_name(prefix, suffix).c_str(), value);
    };
    auto word = [&](const char* suffix, const char* text) {
        if (text != nullptr) {
            store.WriteString(legacy_name(prefix, suffix).c_str(), wide_word(text).c_str());
        }
    };
    dword("_units_inchx", x_resolution);
    dword("_units_inchy", y_resolution);
    dword("_laser_offsetx", laser_offset_x);
    dword("_laser_offsety", laser_offset_y);
    dword("_compensation_bladewidth", blade_width_compensation);
    dword("_compensation_minangle", compensation_min_angle);
    dword("_origin_offset_x", origin_offset_x);
    dword("_origin_offset_y", origin_offset_y);
    dword("_rtool_offsetx", second_tool_offset_x);
    dword("_rtool_offsety", second_tool_offset_y);
    dword("_tool_surfaceh", tool_surface_height);
    WriteModelLegacyKeys(store, prefix);
    flag("_use_software_speedforce", use_software_speed);
    word("_cutmode", word_of(kCutModeWords, cut_mode));
    word("_aftercut", word_of(kAfterCutWords, after_cut_action));
    store.WriteDouble(legacy_name(prefix, "_aftercut_advance").c_str(), after_cut_advance);
    flag("_cut_selection", cut_selection_only);
    flag("_cut_mirrorh", mirror_horizontal);
    flag("_cut_mirrorv", mirror_vertical);
    store.WriteDword(legacy_name(prefix, "_comm_baudrate").c_str(), comm_settings.baudRate);
    for (const std::int32_t kind : kLegacyPortKinds) {
        if ((available_connections & bit_of_kind(kind)) != 0) {
            GetDevicePort(kind)->StoreAsLastUsed(store, prefix);
        }
    }
    if (connection_kind != pk::kServer) {
        word("_last_connection_type", word_of(kConnectionWords, connection_kind));
    }
    const char* language = word_of(kCommandLanguageWords, command_language);
    word("_command_lang", language != nullptr ? language : "");
    dword("_p2c_regmarks", regmark_layout);
    dword("_scoring_pressurev", scoring_pressure);
    dword("_preview_speedv", preview_speed);
    flag("_use_move_speed", use_move_speed);
    dword("_move_speedv", move_speed_value);
    flag("_use_simple_speed_force", use_simple_speed);
    const char* curve = word_of(kCurveResolutionLegacyWords, curve_resolution);
    word("_origin_curve_resolution", curve != nullptr ? curve : "");
    const char* speed = word_of(kCommSpeedLegacyWords, comm_speed);
    word("_comm_speed", speed != nullptr ? speed : "");
    dword("_jog_normal", jog_values[2]);
    dword("_jog_fast", jog_values[3]);
    return true;
}
