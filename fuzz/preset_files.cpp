// Fuzz target: blade and material preset files read into managers, then searched and written.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/material_preset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_XmlReader reader;
    reader.SetSource(CQB_XmlReader::Source::kDownloaded);
    if (!reader.LoadMemory(data, size)) {
        return 0;
    }
    CQB_VemoBladePresetManager blades;
    blades.AddBuiltInPreset(std::make_unique<CQB_VemoBladePreset>(L"Blade", 12, 40, 0x3, 0), true);
    CQB_VemoBladePresetManagerRef blade_view(blades);
    if (!blades.ReadDocument(reader) && blades.GetUserCount() != 0) {
        __builtin_trap();  // a refused document adds nothing
    }
    for (std::int32_t i = 0; i < blades.GetUserCount(); ++i) {
        std::int32_t index = -1;
        blades.FindMatchOrCustom(blades.GetUserAt(i), 0x10000, &index);
        blade_view.SelectPresetAt(i + 2);
    }
    while (blades.GetUserCount() > 0) {
        blade_view.RemoveUserPresetAt(0);
    }

    CQB_VemoCutMaterialPresetManager materials(L"");
    materials.AddBuiltInPreset(
        std::make_unique<CQB_VemoCutMaterialPreset>(L"Vinyl", 20, 7, 0), true);
    CQB_VemoCutMaterialPresetManagerRef material_view(materials);
    if (!materials.ReadDocument(reader) && materials.GetOwnedUserCount() != 0) {
        __builtin_trap();
    }
    materials.SetListType(0);
    CQB_XmlWriterOptions options;
    options.header = 0;
    CQB_XmlWriterMemory writer;
    writer.Begin(options);
    for (std::int32_t i = 0; materials.GetUserAt(i) != nullptr; ++i) {
        materials.GetUserAt(i)->WriteXml(writer);
        std::int32_t index = -1;
        materials.FindMatchOrCustom(materials.GetUserAt(i), 0x10002, &index);
        materials.SelectAt(index);
    }
    materials.SetListType(1);
    while (materials.RemoveUserPresetAt(0, 0x1)) {
    }
    return 0;
}
