// Fuzz target: "model" elements of a cutter preference file read into a model's settings record,
// which is then written, read back and written to the named values.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/settings/prefs_manager.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/cutter_settings.h"

namespace {

// Takes the named values and keeps nothing.
class NullStore : public CQB_PrefsManager {
public:
    bool WriteDword(const wchar_t*, std::int32_t) override { return true; }
    bool WriteDword(const wchar_t*, std::uint32_t) override { return true; }
    bool WriteBool(const wchar_t*, bool) override { return true; }
    bool WriteDouble(const wchar_t*, double) override { return true; }
    bool WriteBinary(const wchar_t*, const void*, std::uint32_t) override { return true; }
    bool WriteString(const wchar_t*, const wchar_t*) override { return true; }
};

// A record as the maker leaves it before reading: built-in presets, two tool holders.
void prepare(CQB_VemoCutterSettings& s) {
    s.tool_count = 2;
    s.available_connections = 0xFFF;
    s.LoadBladePresets(L"/nonexistent-tarnix-fuzz");
    s.LoadMaterialPresets(L"/nonexistent-tarnix-fuzz");
    s.GetToolDataManager().BuildToolData();
}

void check_ports(const CQB_VemoCutterSettings& s) {
    const CQB_VemoCutterSettings fresh(nullptr, L"x");
    for (std::size_t i = 0; i < CQB_VemoCutterSettings::kPortCount; ++i) {
        if (s.ports[i].kind != fresh.ports[i].kind) {
            __builtin_trap();  // every descriptor keeps its kind
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_XmlReader reader;
    reader.SetSource(CQB_XmlReader::Source::kDownloaded);
    if (!reader.LoadMemory(data, size)) {
        return 0;
    }
    xmlNode* root = reader.GetRootElement();
    int seen = 0;
    for (xmlNode* n = root != nullptr ? root->children : nullptr; n != nullptr && seen < 16;
         n = n->next) {
        if (n->type != XML_ELEMENT_NODE) {
            continue;
        }
        ++seen;
        CQB_VemoCutterSettings settings(nullptr, L"Example");
        prepare(settings);
        if (!settings.ReadModelXml(CQB_XmlNode(n))) {
            __builtin_trap();  // an element is always read
        }
        check_ports(settings);

        CQB_XmlWriterOptions options;
        options.header = 0;
        CQB_XmlWriterMemory writer;
        writer.Begin(options);
        writer.WriteRaw("<cutter_prefs>");
        settings.WriteModelXml(writer);
        writer.WriteRaw("</cutter_prefs>");
        CQB_XmlReader again;
        if (!again.LoadMemory(writer.Data(), writer.Size())) {
            __builtin_trap();  // what the record writes is well formed
        }
        CQB_VemoCutterSettings back(nullptr, L"Example");
        prepare(back);
        xmlNode* model = again.GetRootElement()->children;
        if (model == nullptr || !back.ReadModelXml(CQB_XmlNode(model))) {
            __builtin_trap();
        }
        if (back.base_resolution != settings.base_resolution ||
            back.x_resolution != settings.x_resolution ||
            back.connection_kind != settings.connection_kind ||
            back.cut_mode != settings.cut_mode ||
            back.comm_settings.baudRate != settings.comm_settings.baudRate ||
            back.jog_values != settings.jog_values) {
            __builtin_trap();  // the settings come back
        }
        check_ports(back);

        NullStore store;
        settings.WriteLegacyKeys(store, L"fuzz");
        settings.GetCurveStep();
        settings.GetCommPacingLong();
        settings.GetCommPacingShort();
    }
    return 0;
}
