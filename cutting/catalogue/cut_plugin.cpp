// Plug-in cutter makers: the definition file reader and the maker's answers.
#include "cutting/catalogue/cut_plugin.h"

#include <libxml/tree.h>

#include <cmath>
#include <string>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "cutting/catalogue/choice_list_sink.h"
#include "cutting/catalogue/detail/catalogue_files.h"
#include "cutting/catalogue/detail/preset_xml.h"
#include "cutting/drivers/device_cut_plugin.h"
#include "geometry/kit/display_units.h"
#include "operations/cut_transform.h"
#include "platform/sys/dynamic_library.h"

namespace tarnix::cutting {

std::unique_ptr<CQB_VemoCutter> make_cut_plugin_maker(const CQB_FilePath& definition) {
    auto maker = std::make_unique<CQB_VemoCutter_CutPlugin>();
    if (!maker->ReadDefinition(definition)) {
        return nullptr;
    }
    return maker;
}

}  // namespace tarnix::cutting

namespace {

constexpr std::uint32_t kCutPluginFeatureBits = 0xE097Bu;
constexpr std::int32_t kCutPluginDefaultOvercut = 18;
// Element children of the root looked at, at most.
constexpr std::size_t kMaxRootChildren = 10000;

double number_or_zero(const std::string& text) {
    std::size_t used = 0;
    const double value = tarnix::core::parse_double(text.c_str(), &used);
    return used == 0 || !std::isfinite(value) ? 0.0 : value;
}

}  // namespace

CQB_VemoCutter_CutPlugin::CQB_VemoCutter_CutPlugin()
    : settings_(this, L"Plugin"), material_presets_(L"Plugin") {
    SetMakerId(tarnix::cutting::kCutPluginMakerId);
    SetDisplayName(L"Plugin");
    SetCompanyKey(L"plugin");
    AddModel(&settings_);
    settings_.default_blade_offset = 0;
    settings_.default_overcut = kCutPluginDefaultOvercut;
    settings_.feature_mask |= kCutPluginFeatureBits;
}

CQB_VemoCutter_CutPlugin::~CQB_VemoCutter_CutPlugin() = default;

std::unique_ptr<CQB_VemoDevice> CQB_VemoCutter_CutPlugin::CreateDevice() {
    return std::make_unique<CQB_VemoDeviceCutPlugin>(this);
}

CQB_VemoCutterSettings* CQB_VemoCutter_CutPlugin::GetModelSettings() const {
    return &settings_;
}

CQB_VemoCutMaterialPresetManager* CQB_VemoCutter_CutPlugin::GetMaterialPresetManager() const {
    return &material_presets_;
}

void CQB_VemoCutter_CutPlugin::FillModelList(tarnix::cutting::ChoiceListSink& list) const {
    list.ResetContent();
    list.AddString(model_name_.c_str());
}

void CQB_VemoCutter_CutPlugin::GetPressureRange(std::int32_t& minimum,
                                                std::int32_t& maximum) const {
    minimum = 1;
    maximum = 33;
}

void CQB_VemoCutter_CutPlugin::MirrorForDevice(double* deviceX, double* deviceY) const {
    if (deviceX == nullptr || deviceY == nullptr) {
        return;
    }
    const tarnix::operations::CutTransform& page = PrintCutCorrection();
    if (page.media_rotation != 0) {
        return;
    }
    const double to_inches = tarnix::geometry::display_unit_scale() / kInternalUnitsPerInch;
    const double height = page.media_height * to_inches;
    const double x = *deviceX;
    *deviceX = height * settings_.y_resolution - *deviceY;
    *deviceY = x;
}

CQB_VemoCutMaterialPreset* CQB_VemoCutter_CutPlugin::GetDefaultMaterialPreset() {
    return &material_preset_;
}

bool CQB_VemoCutter_CutPlugin::ReadDefinition(const CQB_FilePath& path) {
    if (path.IsEmpty() || !path.Exists()) {
        return false;
    }
    return tarnix::cutting::detail::read_file_capped(
        path, tarnix::cutting::kMaxCutPluginDefinitionBytes,
        [this](const void* bytes, std::size_t size) { return ReadDefinitionBytes(bytes, size); });
}

bool CQB_VemoCutter_CutPlugin::ReadDefinitionBytes(const void* bytes, std::size_t size) {
    if (bytes == nullptr || size > tarnix::cutting::kMaxCutPluginDefinitionBytes) {
        return false;
    }
    CQB_XmlReader reader;
    reader.SetSource(CQB_XmlReader::Source::kDownloaded);
    xmlNodePtr root = tarnix::core::xml_load_root(reader, bytes, size);
    if (root == nullptr) {
        return false;
    }
    xmlNodePtr definition = nullptr;
    tarnix::cutting::detail::for_each_child_named(root, "vemo_cut_plugin", kMaxRootChildren,
                                                  [&definition](xmlNodePtr child) {
                                                      definition = child;
                                                      return false;
                                                  });
    if (definition == nullptr) {
        return false;
    }
    std::string text;
    if (tarnix::core::xml_attribute(definition, "name", text)) {
        const CQB_WString name = CQB_WString::FromUtf8(text.c_str());
        SetDisplayName(name.c_str());
        SetCompanyKey(name.c_str());
    }
    if (tarnix::core::xml_attribute(definition, "model", text)) {
        model_name_ = CQB_WString::FromUtf8(text.c_str());
    }
    if (tarnix::core::xml_attribute(definition, "origin", text)) {
        static constexpr const char* kCorners[] = {"TL", "TR", "BL", "BR"};
        for (std::int32_t corner = 0; corner < 4; ++corner) {
            if (text == kCorners[corner]) {
                origin_corner_ = corner;
            }
        }
    }
    if (tarnix::core::xml_attribute(definition, "origin_offset_x", text)) {
        origin_offset_x_ = number_or_zero(text);
    }
    if (tarnix::core::xml_attribute(definition, "origin_offset_y", text)) {
        origin_offset_y_ = number_or_zero(text);
    }
    if (tarnix::core::xml_attribute(definition, "dll", text)) {
        // Code runs only from the installed plug-in folder, never from the user's folder; a name
        // that does not pass leaves the maker without a library.
        std::string resolved;
        library_path_.SetPath(L"");
        if (tarnix::platform::resolve_plugin_library(tarnix::platform::cut_plugin_folder(), text,
                                                     resolved)) {
            library_path_.SetPath(CQB_WString::FromUtf8(resolved.c_str()).c_str());
        }
    }
    settings_.SetModelName(model_name_.c_str());
    material_presets_.SetName(model_name_.c_str());
    std::size_t connections = 0;
    for (xmlNodePtr child = definition->children;
         child != nullptr && connections < tarnix::cutting::kMaxCutPluginConnections;
         child = child->next) {
        if (!tarnix::core::xml_is_element(child, "connection")) {
            continue;
        }
        ++connections;
        if (!tarnix::core::xml_attribute(child, "type", text)) {
            continue;
        }
        if (text == "usb") {
            settings_.available_connections |= CQB_VemoCutterSettings::kConnUsb;
        } else if (text == "serial") {
            settings_.available_connections |= CQB_VemoCutterSettings::kConnSerial;
        } else if (text == "parallel") {
            settings_.available_connections |= CQB_VemoCutterSettings::kConnParallel;
        } else if (text == "printer") {
            settings_.available_connections |= CQB_VemoCutterSettings::kConnPrinter;
        }
    }
    return true;
}
