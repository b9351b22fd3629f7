// CQB_VemoCutter: the maker base, its conversions and its preference file.
#include "cutting/catalogue/cutter.h"

#include <libxml/tree.h>

#include <cmath>
#include <numbers>
#include <string_view>

#include "core/files/file_path.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/choice_list_sink.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/detail/catalogue_files.h"
#include "cutting/catalogue/detail/preset_xml.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/drivers/device_hpgl.h"
#include "cutting/links/device_port.h"
#include "document/instance/app_folders.h"
#include "geometry/kit/display_units.h"
#include "operations/cut_transform.h"
#include "platform/sys/atomic_file.h"

namespace tarnix::cutting {
namespace {

constexpr std::int32_t kSerialBridgeVendor = 0x0403;
constexpr std::int32_t kSerialBridgeProduct = 0x6001;
constexpr std::string_view kWrapperClose = "\n</xml>\n";

// Collects the document in memory so that the file can be replaced whole.
class TextXmlWriter final : public CQB_XmlWriter {
public:
    explicit TextXmlWriter(const CQB_XmlWriterOptions& options) {
        set_flags(options);
        write_header();
    }
    void Finish() { put(kWrapperClose); }
    std::string text;

protected:
    void put(std::string_view bytes) override { text.append(bytes); }
};

CQB_XmlWriterOptions prefs_writer_options() {
    CQB_XmlWriterOptions options;
    options.relative_paths = 0;
    options.standard_declaration = 0;
    options.header = 1;
    return options;
}

}  // namespace

bool prefs_file_name(const wchar_t* display_name, CQB_WString& out) {
    CQB_WString part;
    if (display_name == nullptr || display_name[0] == L'\0' ||
        !preset_file_name_part(display_name, part)) {
        out.Set(L"");
        return false;
    }
    std::wstring name = part.c_str();
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos) {
        name.resize(dot);
    }
    name += L".dat";
    out.Set(name.c_str());
    return true;
}

}  // namespace tarnix::cutting

CQB_VemoCutter::CQB_VemoCutter() = default;

CQB_VemoCutter::~CQB_VemoCutter() = default;

std::uint32_t CQB_VemoCutter::GetFeatureMask() const {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    return model != nullptr ? model->feature_mask : 0;
}

std::uint32_t CQB_VemoCutter::GetFeatureMask2() const {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    return model != nullptr ? model->feature_mask2 : 0;
}

std::uint32_t CQB_VemoCutter::GetAllFeatureMasks() const {
    std::uint32_t mask = 0;
    for (const CQB_VemoCutterSettings* model : models_) {
        mask |= model->feature_mask;
    }
    return mask;
}

std::uint32_t CQB_VemoCutter::GetAllFeatureMasks2() const {
    std::uint32_t mask = 0;
    for (const CQB_VemoCutterSettings* model : models_) {
        mask |= model->feature_mask2;
    }
    return mask;
}

std::int32_t CQB_VemoCutter::GetOriginCornerFor(std::int32_t, std::int32_t, std::int32_t) const {
    return GetOriginCorner();
}

std::unique_ptr<CQB_UsbIdList> CQB_VemoCutter::CreateUsbIdList() const {
    return nullptr;
}

bool CQB_VemoCutter::AddSerialBridgeIds(CQB_UsbIdList& list) const {
    for (const auto& entry : list.entries) {
        if (entry && entry->vendorId == tarnix::cutting::kSerialBridgeVendor &&
            entry->productId == tarnix::cutting::kSerialBridgeProduct) {
            return true;
        }
    }
    auto entry = std::make_unique<CQB_UsbId>();
    entry->vendorId = tarnix::cutting::kSerialBridgeVendor;
    entry->productId = tarnix::cutting::kSerialBridgeProduct;
    list.entries.push_back(std::move(entry));
    return true;
}

bool CQB_VemoCutter::SetCurrentModelByName(const wchar_t* name) {
    const std::int32_t index = FindModelIndex(name);
    if (index >= 0) {
        current_model_ = index;
    }
    return true;
}

CQB_VemoCutterSettings* CQB_VemoCutter::FindModelSettings(const wchar_t* name) const {
    const std::int32_t index = FindModelIndex(name);
    return index >= 0 ? models_[static_cast<std::size_t>(index)] : nullptr;
}

std::int32_t CQB_VemoCutter::FindModelIndex(const wchar_t* name) const {
    if (name == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < model_names_.size() && i < models_.size(); ++i) {
        if (model_names_[i] && model_names_[i]->Equals(name, true)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

CQB_VemoRegMarksBase* CQB_VemoCutter::GetRegMarks() const {
    CQB_VemoCutterSettings* model = GetModelSettings();
    return model != nullptr ? model->GetRegMarks() : nullptr;
}

CQB_VemoCutMaterialPresetManager* CQB_VemoCutter::GetMaterialPresetManager() const {
    CQB_VemoCutterSettings* model = GetModelSettings();
    return model != nullptr ? model->GetMaterialPresetManager() : nullptr;
}

CQB_VemoCutMaterialPresetManager* CQB_VemoCutter::GetMaterialPresetManagerFor(std::int32_t,
                                                                             std::int32_t,
                                                                             std::int32_t) {
    return GetMaterialPresetManager();
}

CQB_VemoCutMaterialPresetManager* CQB_VemoCutter::GetMaterialPresetManagerFor(
    std::int32_t, std::int32_t, std::int32_t) const {
    return GetMaterialPresetManager();
}

std::unique_ptr<CQB_VemoDevice> CQB_VemoCutter::CreateDevice() {
    return std::make_unique<CQB_VemoDeviceHpgl>(this);
}

CQB_VemoCutMaterialPreset* CQB_VemoCutter::GetCurrentMaterialPreset() const {
    CQB_VemoCutMaterialPresetManager* manager = GetMaterialPresetManager();
    return manager != nullptr ? manager->GetCurrent(nullptr) : nullptr;
}

CQB_VemoCutMaterialPreset* CQB_VemoCutter::GetMaterialPresetAt(std::int32_t index) const {
    CQB_VemoCutMaterialPresetManager* manager = GetMaterialPresetManager();
    return manager != nullptr ? manager->GetAt(index) : nullptr;
}

std::int32_t CQB_VemoCutter::FindMaterialPresetIndex(
    const CQB_VemoCutMaterialPreset* preset) const {
    CQB_VemoCutMaterialPresetManager* manager = GetMaterialPresetManager();
    std::int32_t index = -1;
    if (manager == nullptr || manager->FindMatch(preset, 0xFFFF, &index) == nullptr) {
        return -1;
    }
    return index;
}

std::int32_t CQB_VemoCutter::MatchMaterialPresetIndex(
    const CQB_VemoCutMaterialPreset* preset) const {
    CQB_VemoCutMaterialPresetManager* manager = GetMaterialPresetManager();
    std::int32_t index = -1;
    if (preset == nullptr || manager == nullptr ||
        manager->FindMatchOrCustom(preset, 0x10001, &index) == nullptr) {
        return -1;
    }
    return index;
}

CQB_VemoCutMaterialPreset* CQB_VemoCutter::GetCutCustomEntry() const {
    CQB_VemoCutMaterialPresetManager* manager = GetMaterialPresetManager();
    return manager != nullptr ? manager->GetCutCustomEntry(nullptr) : nullptr;
}

CQB_VemoCutMaterialPreset* CQB_VemoCutter::GetDrawCustomEntry() const {
    CQB_VemoCutMaterialPresetManager* manager = GetMaterialPresetManager();
    return manager != nullptr ? manager->GetDrawCustomEntry(nullptr) : nullptr;
}

CQB_VemoBladePresetManager* CQB_VemoCutter::GetBladePresetManager() const {
    CQB_VemoCutterSettings* model = GetModelSettings();
    return model != nullptr ? model->GetBladePresetManager() : nullptr;
}

std::int32_t CQB_VemoCutter::FindBladePresetIndex(const wchar_t* name, bool exact) const {
    CQB_VemoBladePresetManager* manager = GetBladePresetManager();
    if (manager == nullptr) {
        return -1;
    }
    std::int32_t index = -1;
    CQB_VemoBladePreset* found = exact ? manager->FindBuiltInPresetByName(name, &index)
                                       : manager->FindPresetByName(name, &index);
    return found != nullptr ? index : -1;
}

CQB_VemoBladePreset* CQB_VemoCutter::GetBladePresetAt(std::int32_t index) const {
    CQB_VemoBladePresetManager* manager = GetBladePresetManager();
    return manager != nullptr ? manager->GetAt(index) : nullptr;
}

CQB_VemoBladePreset* CQB_VemoCutter::GetListedBladePreset() const {
    CQB_VemoBladePresetManager* manager = GetBladePresetManager();
    if (manager == nullptr) {
        return nullptr;
    }
    CQB_VemoBladePreset* current = manager->GetCurrentPreset(nullptr);
    if (current == nullptr) {
        return nullptr;
    }
    if (current == manager->GetCustomCutEntry()) {
        return current;
    }
    for (std::int32_t i = 0; i < manager->GetBuiltInCount(); ++i) {
        if (manager->GetBuiltInAt(i) == current) {
            return current;
        }
    }
    for (std::int32_t i = 0; i < manager->GetUserCount(); ++i) {
        if (manager->GetUserAt(i) == current) {
            return current;
        }
    }
    return nullptr;
}

void CQB_VemoCutter::GetCurrentModelName(CQB_WString& out) const {
    if (current_model_ < 0 || static_cast<std::size_t>(current_model_) >= model_names_.size() ||
        !model_names_[static_cast<std::size_t>(current_model_)]) {
        out.Set(L"");
        return;
    }
    out.Assign(*model_names_[static_cast<std::size_t>(current_model_)]);
}

void CQB_VemoCutter::FillModelList(tarnix::cutting::ChoiceListSink& list) const {
    list.ResetContent();
    for (const auto& name : model_names_) {
        list.AddString(name ? name->c_str() : L"");
    }
}

void CQB_VemoCutter::FillBladePresetList(tarnix::cutting::ChoiceListSink& list) const {
    if (CQB_VemoCutterSettings* model = GetModelSettings()) {
        model->FillBladePresetList(list);
    }
}

void CQB_VemoCutter::FillToolHeadList(tarnix::cutting::ChoiceListSink& list) const {
    if (CQB_VemoCutterSettings* model = GetModelSettings()) {
        model->FillToolHeadList(list);
    }
}

void CQB_VemoCutter::GetSpeedRange(std::int32_t& minimum, std::int32_t& maximum) const {
    minimum = 1;
    maximum = 10;
}

void CQB_VemoCutter::GetPressureRange(std::int32_t& minimum, std::int32_t& maximum) const {
    minimum = 1;
    maximum = 10;
}

void CQB_VemoCutter::FormatSpeed(std::int32_t value, CQB_WString& out) const {
    out.Format(L"%d", value);
}

void CQB_VemoCutter::FormatPressure(std::int32_t value, CQB_WString& out) const {
    out.Format(L"%d", value);
}

void CQB_VemoCutter::GetValueFactors(double& a, double& b) const {
    a = 1.0;
    b = 1.0;
}

// Without a model record the conversions keep internal units.
double CQB_VemoCutter::x_resolution() const {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    return model != nullptr ? static_cast<double>(model->x_resolution) : kInternalUnitsPerInch;
}

double CQB_VemoCutter::y_resolution() const {
    const CQB_VemoCutterSettings* model = GetModelSettings();
    return model != nullptr ? static_cast<double>(model->y_resolution) : kInternalUnitsPerInch;
}

double CQB_VemoCutter::DeviceToInternalX(double value) const {
    return value / x_resolution() * kInternalUnitsPerInch;
}

double CQB_VemoCutter::DeviceToInternalY(double value) const {
    return value / y_resolution() * kInternalUnitsPerInch;
}

double CQB_VemoCutter::InternalToDeviceX(double value) const {
    return x_resolution() * (value / kInternalUnitsPerInch);
}

double CQB_VemoCutter::InternalToDeviceY(double value) const {
    return y_resolution() * (value / kInternalUnitsPerInch);
}

// Rotates and scales the converted point about the correction's centre, then shifts it.
void CQB_VemoCutter::MapToDevice(double x, double y, double* deviceX, double* deviceY) const {
    const tarnix::operations::CutTransform& c = PrintCutCorrection();
    const double xd = InternalToDeviceX(x);
    const double yd = InternalToDeviceY(y);
    const double rx = x_resolution();
    const double ry = y_resolution();
    const double cx = c.centre_x * rx;
    const double cy = c.centre_y * ry;
    const double ox = c.offset_x * rx;
    const double oy = c.offset_y * ry;
    const double a = c.rotation * std::numbers::pi / 180.0;
    const double u = (xd - cx) * c.scale_x;
    const double v = (yd - cy) * c.scale_y;
    const double sin_a = std::sin(a);
    const double cos_a = std::cos(a);
    if (deviceX != nullptr) {
        *deviceX = u * cos_a + v * sin_a + cx + ox;
    }
    if (deviceY != nullptr) {
        *deviceY = -u * sin_a + v * cos_a + cy + oy;
    }
}

void CQB_VemoCutter::MirrorForDevice(double* deviceX, double* deviceY) const {
    if (deviceX == nullptr || deviceY == nullptr) {
        return;
    }
    // The media size was given in display units; the resolutions are per inch.
    const tarnix::operations::CutTransform& page = PrintCutCorrection();
    const double to_inches = tarnix::geometry::display_unit_scale() / kInternalUnitsPerInch;
    const double width = page.media_width * to_inches;
    const double height = page.media_height * to_inches;
    const double x = *deviceX;
    const double y = *deviceY;
    if (page.media_rotation == 0) {
        *deviceX = width * x_resolution() - x;
        return;
    }
    *deviceX = width * x_resolution() - y;
    *deviceY = height * y_resolution() - x;
}

std::vector<CQB_VemoCutterSettings*> CQB_VemoCutter::chosen_models(bool all_models) const {
    if (all_models) {
        return models_;
    }
    return {GetModelSettings()};
}

bool CQB_VemoCutter::LoadPresets(const wchar_t* folder, bool all_models) {
    for (CQB_VemoCutterSettings* model : chosen_models(all_models)) {
        if (model != nullptr) {
            model->LoadBladePresets(folder);
            model->LoadMaterialPresets(folder);
            model->GetToolDataManager().BuildToolData();
        }
    }
    return true;
}

bool CQB_VemoCutter::SavePresets(const wchar_t* folder, bool all_models) {
    for (CQB_VemoCutterSettings* model : chosen_models(all_models)) {
        if (model != nullptr) {
            model->SaveBladePresets(folder);
            model->SaveMaterialPresets(folder);
        }
    }
    return true;
}

bool CQB_VemoCutter::GetPrefsPath(CQB_FilePath& out) const {
    CQB_WString name;
    if (!tarnix::cutting::prefs_file_name(display_name_.c_str(), name)) {
        return false;
    }
    const CQB_VemoAppFolders* folders = GetAppFolders();
    if (folders == nullptr || folders->paths[CQB_VemoAppFolders::kPrefs].IsEmpty()) {
        return false;
    }
    out.SetInFolder(folders->paths[CQB_VemoAppFolders::kPrefs], name.c_str());
    return true;
}

std::string CQB_VemoCutter::BuildPrefsText() const {
    tarnix::cutting::TextXmlWriter writer(tarnix::cutting::prefs_writer_options());
    CQB_WString model_name;
    GetCurrentModelName(model_name);
    writer.WriteRaw("<cutter_prefs c=\"");
    writer.WriteEscapedUtf8(company_key_.ToUtf8StdString().c_str(), true);
    writer.WriteRaw("\" m=\"");
    writer.WriteEscapedUtf8(model_name.ToUtf8StdString().c_str(), true);
    writer.WriteRaw("\">\n");
    for (CQB_VemoCutterSettings* model : models_) {
        model->WriteModelXml(writer);
    }
    writer.WriteRaw("</cutter_prefs>");
    writer.Finish();
    return std::move(writer.text);
}

bool CQB_VemoCutter::SavePrefs() {
    CQB_FilePath path;
    if (!GetPrefsPath(path)) {
        return false;
    }
    const std::string text = BuildPrefsText();
    return tarnix::platform::replace_file_atomically(path.GetPathUtf8(), text.data(), text.size());
}

bool CQB_VemoCutter::LoadPrefs(bool force) {
    if (!force && prefs_loaded_) {
        return true;
    }
    CQB_FilePath path;
    if (!GetPrefsPath(path)) {
        return false;
    }
    return tarnix::cutting::detail::read_file_capped(
        path, tarnix::cutting::kMaxPrefsFileBytes,
        [this](const void* bytes, std::size_t size) { return ReadPrefsBytes(bytes, size); });
}

bool CQB_VemoCutter::ReadPrefsBytes(const void* bytes, std::size_t size) {
    CQB_XmlReader reader;
    xmlNodePtr root = tarnix::core::xml_load_root(reader, bytes, size);
    if (root == nullptr) {
        return false;
    }
    const std::string company = company_key_.ToUtf8StdString();
    bool read = false;
    tarnix::cutting::detail::for_each_child_named(
        root, "cutter_prefs", tarnix::cutting::kMaxPrefsElements, [&](xmlNodePtr child) {
            std::string key;
            if (!tarnix::core::xml_attribute(child, "c", key) || key != company) {
                return true;
            }
            CQB_WString model_name;
            if (tarnix::core::xml_attribute(child, "m", model_name) && !model_name.IsEmpty()) {
                SetCurrentModelByName(model_name.c_str());
            }
            const CQB_XmlNode element(child);
            read = ReadPrefsModels(&element);
            if (read) {
                prefs_loaded_ = true;
            }
            return false;
        });
    return read;
}

bool CQB_VemoCutter::ReadPrefsModels(const CQB_XmlNode* element) {
    if (element == nullptr || element->GetNode() == nullptr) {
        return false;
    }
    tarnix::cutting::detail::for_each_child_named(
        element->GetNode(), "model", tarnix::cutting::kMaxPrefsElements, [this](xmlNodePtr child) {
            CQB_WString name;
            if (tarnix::core::xml_attribute(child, "n", name) && !name.IsEmpty()) {
                if (CQB_VemoCutterSettings* model = FindModelSettings(name.c_str())) {
                    model->ReadModelXml(CQB_XmlNode(child));
                }
            }
            return true;
        });
    return true;
}

bool CQB_VemoCutter::WriteCutterXml(CQB_XmlWriter& writer) const {
    CQB_WString model_name;
    GetCurrentModelName(model_name);
    writer.WriteRaw("<cutter company=\"");
    writer.WriteEscapedUtf8(company_key_.ToUtf8StdString().c_str(), true);
    writer.WriteRaw("\" model=\"");
    writer.WriteEscapedUtf8(model_name.ToUtf8StdString().c_str(), true);
    writer.WriteRaw("\" >\n");
    if (CQB_VemoCutterSettings* model = GetModelSettings()) {
        model->WriteCutterExtras(writer);
    }
    writer.WriteRaw("</cutter>\n");
    return true;
}

void CQB_VemoCutter::AddModel(CQB_VemoCutterSettings* settings) {
    if (settings == nullptr) {
        return;
    }
    model_names_.push_back(std::make_unique<CQB_WString>(settings->GetModelName()));
    models_.push_back(settings);
    settings->ResetDefaults(CQB_VemoCutterSettings::kResetAll);
}
