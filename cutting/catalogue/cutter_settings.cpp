// The cutter model settings record: defaults and reset groups, units, ports, tools, presets and
// the choice lists of the cut windows.
#include "cutting/catalogue/cutter_settings.h"

#include <cmath>
#include <limits>
#include <optional>

#include "core/files/file_path.h"
#include "cutting/catalogue/choice_list_sink.h"
#include "cutting/marks/reg_marks_base.h"

namespace {

using Port = CQB_DevicePort;
namespace pk = CQB_PortKind;

// Slot of each port kind in the record's descriptor array.
constexpr std::int32_t kSlotOfKind[] = {
    0,   // USB
    2,   // serial
    5,   // Bluetooth
    3,   // parallel
    4,   // printer
    7,   // local network
    8,   // AirPrint
    9,   // TCP/IP
    6,   // Bluetooth LE
    10,  // file
    11,  // server
    1,   // USB printer class
};

constexpr std::int32_t kKindOfSlot[] = {
    pk::kUsb,       pk::kUsbPrinterClass, pk::kSerial,       pk::kParallel, pk::kPrinter,
    pk::kBluetooth, pk::kBluetoothLE,     pk::kLocalNetwork, pk::kAirPrint, pk::kTcp,
    pk::kFile,      pk::kServer};

double to_device(double value, std::int32_t unit, std::int32_t resolution) {
    if (unit == tarnix::cutting::ToolDataOwner::kUnitInches) {
        return value * resolution;
    }
    if (unit == tarnix::cutting::ToolDataOwner::kUnitMillimetres) {
        return value / 25.4 * resolution;
    }
    return value;
}

double from_device(double value, std::int32_t unit, std::int32_t resolution) {
    if (unit == tarnix::cutting::ToolDataOwner::kUnitInches) {
        return value / resolution;
    }
    if (unit == tarnix::cutting::ToolDataOwner::kUnitMillimetres) {
        return value / resolution * 25.4;
    }
    return value;
}

// Half away from zero, then truncated into the 32-bit range.
std::int32_t round_device(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = value >= 0.0 ? value + 0.5 : value - 0.5;
    if (rounded <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (rounded >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}

CQB_FilePath preset_path(const wchar_t* folder, const CQB_WString& name) {
    CQB_FilePath path;
    path.SetFolderAndName(folder != nullptr ? folder : L"", name.c_str());
    return path;
}

// values[index], or `otherwise` for an index outside them.
template <std::size_t N>
std::int32_t pick(std::int32_t index, const std::int32_t (&values)[N], std::int32_t otherwise) {
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? values[static_cast<std::size_t>(index)]
               : otherwise;
}

// The model values the settings windows and every model's ResetDefaults change (the port
// descriptors excepted: no edit window resets them).
struct ModelValues {
    std::int32_t work_value_a, work_value_b;
    std::int64_t work_value_c;
    std::int32_t overcut_mode;
    std::uint32_t available_connections;
    std::int32_t base_resolution, x_resolution, y_resolution;
    std::int32_t blade_width_compensation, compensation_min_angle;
    std::int32_t regmark_layout;
    std::int32_t origin_offset_x, origin_offset_y, laser_offset_x, laser_offset_y;
    std::int32_t second_tool_offset_x, second_tool_offset_y, tool_surface_height;
    std::int32_t scoring_pressure, preview_speed, move_speed_value;
    bool use_move_speed, use_simple_speed;
    CQB_DeviceCommSettings comm_settings;
    std::int32_t connection_kind;
    CQB_VemoCutterSettings::CUTMODE_TYPE cut_mode;
    std::int32_t curve_resolution, comm_speed, command_language;
    bool use_software_speed, cut_selection_only, mirror_horizontal, mirror_vertical;
    std::int32_t after_cut_action;
    double after_cut_advance;
    std::array<std::int32_t, 6> jog_values;
};

// Both directions through one list of members, so a value added to one cannot be missed by
// the other.
template <typename From, typename To>
void copy_model_values(From& from, To& to) {
    to.work_value_a = from.work_value_a;
    to.work_value_b = from.work_value_b;
    to.work_value_c = from.work_value_c;
    to.overcut_mode = from.overcut_mode;
    to.available_connections = from.available_connections;
    to.base_resolution = from.base_resolution;
    to.x_resolution = from.x_resolution;
    to.y_resolution = from.y_resolution;
    to.blade_width_compensation = from.blade_width_compensation;
    to.compensation_min_angle = from.compensation_min_angle;
    to.regmark_layout = from.regmark_layout;
    to.origin_offset_x = from.origin_offset_x;
    to.origin_offset_y = from.origin_offset_y;
    to.laser_offset_x = from.laser_offset_x;
    to.laser_offset_y = from.laser_offset_y;
    to.second_tool_offset_x = from.second_tool_offset_x;
    to.second_tool_offset_y = from.second_tool_offset_y;
    to.tool_surface_height = from.tool_surface_height;
    to.scoring_pressure = from.scoring_pressure;
    to.preview_speed = from.preview_speed;
    to.move_speed_value = from.move_speed_value;
    to.use_move_speed = from.use_move_speed;
    to.use_simple_speed = from.use_simple_speed;
    to.comm_settings = from.comm_settings;
    to.connection_kind = from.connection_kind;
    to.cut_mode = from.cut_mode;
    to.curve_resolution = from.curve_resolution;
    to.comm_speed = from.comm_speed;
    to.command_language = from.command_language;
    to.use_software_speed = from.use_software_speed;
    to.cut_selection_only = from.cut_selection_only;
    to.mirror_horizontal = from.mirror_horizontal;
    to.mirror_vertical = from.mirror_vertical;
    to.after_cut_action = from.after_cut_action;
    to.after_cut_advance = from.after_cut_advance;
    to.jog_values = from.jog_values;
}

// The model's values and its registration-mark layout, then its tool records (every cut record,
// then every draw record), which record each holder uses, the tool shown and the material custom
// entries, as they stood when the edit began. Preset links in the copies are weak, so a preset
// deleted meanwhile is not brought back.
class ModelSnapshot : public CQB_VemoCutterSettings::SAVE_STATE {
public:
    bool Save(CQB_VemoCutterSettings* settings) override {
        copy_model_values(*settings, values_);
        if (const CQB_VemoRegMarksBase* marks = settings->GetRegMarks()) {
            marks_ = marks->GetEditValues();
        }
        CQB_VemoCutterSettingsToolDataManager& tools = settings->GetToolDataManager();
        records_.clear();
        tools.ForEachTool([this](CQB_VemoCutterSettingsToolData& record, std::int32_t) {
            records_.push_back(record.CloneToolData());
        });
        holder_kinds_ = tools.GetHolderKinds();
        current_tool_ = tools.GetCurrentToolIndex();
        if (CQB_VemoCutMaterialPresetManager* presets = settings->GetMaterialPresetManager()) {
            custom_cut_ = *presets->GetCutCustomEntry(nullptr);
            custom_draw_ = *presets->GetDrawCustomEntry(nullptr);
        }
        return true;
    }
    bool Restore(CQB_VemoCutterSettings* settings) override {
        copy_model_values(values_, *settings);
        if (CQB_VemoRegMarksBase* marks = settings->GetRegMarks(); marks != nullptr && marks_) {
            marks->RestoreEditValues(*marks_);
        }
        CQB_VemoCutterSettingsToolDataManager& tools = settings->GetToolDataManager();
        std::size_t at = 0;
        tools.ForEachTool([this, &at](CQB_VemoCutterSettingsToolData& record, std::int32_t) {
            if (at < records_.size()) {
                record.CopyFrom(*records_[at]);
            }
            ++at;
        });
        for (std::size_t holder = 0; holder < holder_kinds_.size(); ++holder) {
            tools.SetHolderKind(static_cast<std::int32_t>(holder), holder_kinds_[holder]);
        }
        tools.SetCurrentToolIndex(current_tool_);
        if (CQB_VemoCutMaterialPresetManager* presets = settings->GetMaterialPresetManager()) {
            presets->GetCutCustomEntry(nullptr)->CopyFrom(custom_cut_);
            presets->GetDrawCustomEntry(nullptr)->CopyFrom(custom_draw_);
        }
        return at == records_.size();
    }

private:
    ModelValues values_{};
    std::optional<CQB_VemoRegMarksBase::EditValues> marks_;
    std::vector<std::unique_ptr<CQB_VemoCutterSettingsToolData>> records_;
    std::vector<std::int32_t> holder_kinds_;
    std::int32_t current_tool_ = 0;
    CQB_VemoCutMaterialPreset custom_cut_;
    CQB_VemoCutMaterialPreset custom_draw_;
};

// On a cutter with a move speed, a default entry moves as fast as it cuts or draws.
void move_at_own_speed(CQB_VemoCutMaterialPreset& preset, bool has_move_speed) {
    if (has_move_speed) {
        preset.move_speed = preset.speed;
        preset.mask |= CQB_VemoCutMaterialPreset::kMoveSpeed;
    }
}

void set_custom_speed_and_pressure(CQB_VemoCutMaterialPreset& entry, std::int32_t speed,
                                   std::int32_t pressure, bool has_move_speed) {
    using M = CQB_VemoCutMaterialPreset;
    entry.speed = speed;
    entry.mask |= M::kSpeed;
    move_at_own_speed(entry, has_move_speed);
    entry.pressure = pressure;
    entry.mask |= M::kPressure;
}

}  // namespace

namespace tarnix::cutting {

bool preset_file_name_part(const wchar_t* name, CQB_WString& out) {
    std::wstring part = name != nullptr ? name : L"";
    if (part == L"." || part == L"..") {
        out.Set(L"");
        return false;
    }
    for (wchar_t& c : part) {
        if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7f) {
            c = L'_';
        }
    }
    out.Set(part.c_str());
    return true;
}

}  // namespace tarnix::cutting

CQB_VemoCutterSettings::CQB_VemoCutterSettings(CQB_VemoCutter* cutter, const wchar_t* name)
    : blade_presets_(nullptr), material_presets_(nullptr), tool_data_(this), cutter_(cutter) {
    for (std::size_t slot = 0; slot < kPortCount; ++slot) {
        ports[slot].kind = kKindOfSlot[slot];
    }
    comm_settings.baudRate = 9600;
    comm_settings.flowControl = CQB_DeviceCommSettings::kXonXoff;
    model_name.Set(name != nullptr ? name : L"");
    blade_presets_ = &own_blade_presets_;
    material_presets_ = &own_material_presets_;
    ResetDefaults(kResetAll);
    SetPresetFileNames(model_name.c_str());
}

CQB_VemoCutterSettings::~CQB_VemoCutterSettings() {
    edit_snapshot_.reset();
}

void CQB_VemoCutterSettings::ResetDefaults(std::uint32_t groups) {
    work_value_a = 0;
    work_value_b = 0;
    work_value_c = 0;
    overcut_mode = 0;
    available_connections = kConnUsb;
    if ((groups & kResetResolution) != 0) {
        base_resolution = x_resolution = y_resolution = 1016;
    }
    if ((groups & kResetCompensation) != 0) {
        blade_width_compensation = 28;
        compensation_min_angle = 33;
    }
    if ((groups & kResetRegMarkLayout) != 0) {
        regmark_layout = 1;
    }
    if ((groups & kResetOriginOffset) != 0) {
        origin_offset_x = origin_offset_y = 0;
    }
    if ((groups & kResetLaserOffset) != 0) {
        laser_offset_x = laser_offset_y = 0;
    }
    if ((groups & kResetScoringPressure) != 0) {
        scoring_pressure = 5;
    }
    if ((groups & kResetPreviewSpeed) != 0) {
        preview_speed = 5;
    }
    if ((groups & kResetCommunication) != 0) {
        comm_settings.baudRate = 9600;
        comm_settings.flowControl = CQB_DeviceCommSettings::kXonXoff;
        comm_settings.reservedB = 0;
        comm_settings.dataBits = 8;
        comm_settings.reservedC = 0;
        comm_settings.xonChar = 0x11;
        comm_settings.xoffChar = 0x13;
        connection_kind = pk::kUsb;
    }
    if ((groups & kResetPorts) != 0) {
        // The USB printer class, file and server descriptors keep what they hold.
        for (std::int32_t kind :
             {pk::kUsb, pk::kSerial, pk::kParallel, pk::kPrinter, pk::kBluetooth, pk::kBluetoothLE,
              pk::kLocalNetwork, pk::kAirPrint, pk::kTcp}) {
            Port& port = ports[static_cast<std::size_t>(kSlotOfKind[kind])];
            port.ClearLocation();
            port.kind = kind;
        }
    }
    if ((groups & kResetCutMode) != 0) {
        cut_mode = kCutModeWysiwyg;
    }
    if ((groups & kResetCurveResolution) != 0) {
        curve_resolution = 1;
    }
    if ((groups & kResetCutOptions) != 0) {
        use_software_speed = false;
        after_cut_action = 1;
        cut_selection_only = mirror_horizontal = mirror_vertical = false;
        after_cut_advance = 1.0;
    }
    if ((groups & kResetCommandLanguage) != 0) {
        command_language = 0;
    }
    if ((groups & kResetCommSpeed) != 0) {
        comm_speed = 2;
    }
    if ((groups & kResetSimpleSpeed) != 0) {
        use_simple_speed = false;
    }
    if ((groups & kResetJog) != 0) {
        jog_values = {2, 10, 50, 300, 1016, 8};
    }
    if ((groups & kResetMoveSpeed) != 0) {
        use_move_speed = false;
        move_speed_value = 5;
    }
}

void CQB_VemoCutterSettings::reset_tool(CQB_VemoCutterSettingsToolData* tool, double blade_offset,
                                        double overcut) {
    if (tool == nullptr) {
        return;
    }
    tool->blade_offset = blade_offset;
    tool->overcut = overcut;
    tool->qi = 0;
    tool->blade_offset_index = 0;
    tool->overcut_index = 0;
    tool->force_cut_and_draw = false;
    tool->work_byte = false;
    tool->passes = 1;
}

void CQB_VemoCutterSettings::InitCutToolData(CQB_VemoCutterSettingsToolData* tool) {
    reset_tool(tool, default_blade_offset, default_overcut);
}

void CQB_VemoCutterSettings::InitDrawToolData(CQB_VemoCutterSettingsToolData* tool) {
    reset_tool(tool, 0.0, 0.0);
}

bool CQB_VemoCutterSettings::SetPresetFileNames(const wchar_t* name) {
    CQB_WString part;
    if (!tarnix::cutting::preset_file_name_part(name, part)) {
        blade_file_name_.Set(L"");
        material_file_name_.Set(L"");
        return false;
    }
    blade_file_name_.Format(L"Blade_%s.xml", part.c_str());
    material_file_name_.Format(L"Cut_%s.xml", part.c_str());
    return true;
}

void CQB_VemoCutterSettings::SetModelName(const wchar_t* name) {
    model_name.Set(name != nullptr ? name : L"");
    SetPresetFileNames(model_name.c_str());
}

double CQB_VemoCutterSettings::ToDeviceX(double value, std::int32_t unit) const {
    return to_device(value, unit, x_resolution);
}

double CQB_VemoCutterSettings::ToDeviceY(double value, std::int32_t unit) const {
    return to_device(value, unit, y_resolution);
}

double CQB_VemoCutterSettings::FromDeviceX(double value, std::int32_t unit) const {
    return from_device(value, unit, x_resolution);
}

double CQB_VemoCutterSettings::FromDeviceY(double value, std::int32_t unit) const {
    return from_device(value, unit, y_resolution);
}

double CQB_VemoCutterSettings::GetBladeOffsetMm(const CQB_VemoCutterSettingsToolData* tool) const {
    return tool != nullptr ? FromDeviceX(tool->blade_offset, kUnitMillimetres) : 0.0;
}

void CQB_VemoCutterSettings::SetBladeOffsetMm(double millimetres,
                                              CQB_VemoCutterSettingsToolData* tool) {
    if (tool != nullptr) {
        tool->blade_offset = ToDeviceX(millimetres, kUnitMillimetres);
    }
}

double CQB_VemoCutterSettings::GetOvercutMm(const CQB_VemoCutterSettingsToolData* tool) const {
    return tool != nullptr ? FromDeviceX(tool->overcut, kUnitMillimetres) : 0.0;
}

void CQB_VemoCutterSettings::SetOvercutMm(double millimetres,
                                          CQB_VemoCutterSettingsToolData* tool) {
    if (tool != nullptr) {
        tool->overcut = ToDeviceX(millimetres, kUnitMillimetres);
    }
}

std::int32_t CQB_VemoCutterSettings::GetOvercut(const CQB_VemoCutterSettingsToolData* tool) const {
    if (tool == nullptr || !(tool->overcut > -2147483648.0 && tool->overcut < 2147483648.0)) {
        return 0;
    }
    return static_cast<std::int32_t>(tool->overcut);
}

bool CQB_VemoCutterSettings::HasOvercut(const CQB_VemoCutterSettingsToolData* tool) const {
    return tool != nullptr && tool->overcut > 0.0;
}

void CQB_VemoCutterSettings::GetOriginOffset(double* x, double* y, std::int32_t unit) const {
    if (x != nullptr) {
        *x = FromDeviceX(origin_offset_x, unit);
    }
    if (y != nullptr) {
        *y = FromDeviceY(origin_offset_y, unit);
    }
}

bool CQB_VemoCutterSettings::SetOriginOffset(double x, double y, std::int32_t unit) {
    origin_offset_x = round_device(ToDeviceX(x, unit));
    origin_offset_y = round_device(ToDeviceY(y, unit));
    return true;
}

bool CQB_VemoCutterSettings::SetRegMarkLayout(std::int32_t layout) {
    regmark_layout = layout;
    CQB_VemoRegMarksBase* marks = GetRegMarks();
    return marks != nullptr && marks->SetLayoutKind(layout);
}

CQB_WString CQB_VemoCutterSettings::FormatQuality(
    const CQB_VemoCutterSettingsToolData* tool) const {
    return FormatNumber(tool != nullptr ? tool->qi : 0);
}

CQB_WString CQB_VemoCutterSettings::FormatNumber(std::int32_t n) const {
    CQB_WString text;
    text.Format(L"%d", n);
    return text;
}

void CQB_VemoCutterSettings::SetResolution(std::int32_t units_per_inch) {
    base_resolution = x_resolution = y_resolution = units_per_inch;
}

CQB_DevicePort& CQB_VemoCutterSettings::GetCurrentDevicePort() {
    switch (connection_kind) {
        case pk::kSerial:
        case pk::kBluetooth:
        case pk::kParallel:
        case pk::kPrinter:
        case pk::kLocalNetwork:
        case pk::kAirPrint:
        case pk::kTcp:
        case pk::kBluetoothLE:
            return ports[static_cast<std::size_t>(kSlotOfKind[connection_kind])];
        default:
            return ports[0];
    }
}

CQB_DevicePort* CQB_VemoCutterSettings::GetDevicePort(std::int32_t kind) {
    if (kind < 0 || kind > pk::kUsbPrinterClass) {
        return nullptr;
    }
    return &ports[static_cast<std::size_t>(kSlotOfKind[kind])];
}

CQB_DevicePort* CQB_VemoCutterSettings::SetCurrentPort(const CQB_DevicePort* port) {
    CQB_DevicePort& current = GetCurrentDevicePort();
    if (port != nullptr) {
        current.CopyFrom(*port);
    } else {
        current.ClearLocation();
    }
    return &current;
}

bool CQB_VemoCutterSettings::SetCurrentTool(std::int32_t index) {
    if (index < 0 || index >= tool_count) {
        return false;
    }
    tool_data_.SetCurrentToolIndex(index);
    return true;
}

std::int32_t CQB_VemoCutterSettings::GetCurrentTool() const {
    return tool_data_.GetCurrentToolIndex();
}

CQB_VemoCutterSettingsToolData* CQB_VemoCutterSettings::GetCutToolData(std::int32_t index) const {
    return tool_data_.GetCutToolAt(index);
}

CQB_VemoCutterSettingsToolData* CQB_VemoCutterSettings::GetDrawToolData(std::int32_t index) const {
    return tool_data_.GetDrawToolAt(index);
}

CQB_VemoBladePresetManager* CQB_VemoCutterSettings::GetOwnBladePresetManager(std::int32_t) {
    return &own_blade_presets_;
}

CQB_VemoBladePreset* CQB_VemoCutterSettings::GetCurrentBladePreset(std::int32_t* index) {
    if (blade_presets_ == nullptr) {
        return nullptr;
    }
    return blade_presets_->GetCurrentPreset(index);
}

CQB_VemoCutMaterialPresetManager* CQB_VemoCutterSettings::GetOwnMaterialPresetManager(
    std::int32_t) {
    return &own_material_presets_;
}

void CQB_VemoCutterSettings::ClearChoiceList(tarnix::cutting::ChoiceListSink& list) {
    list.ResetContent();
}

void CQB_VemoCutterSettings::GetToolList(std::vector<std::int32_t>& tools) const {
    tools.assign({0, 1, 3, 4, 5});
}

void CQB_VemoCutterSettings::FillMaterialPresetList(tarnix::cutting::ChoiceListSink& list) {
    list.ResetContent();
    if (material_presets_ == nullptr) {
        return;
    }
    material_presets_->SetListType(CQB_VemoCutMaterialPresetManager::kListAll);
    // Built-in presets, the two custom entries, then the user's: the combined index in order.
    for (std::int32_t i = 0;; ++i) {
        const CQB_VemoCutMaterialPreset* preset = material_presets_->GetAt(i);
        if (preset == nullptr) {
            break;
        }
        list.AddString(preset->name.c_str());
    }
}

CQB_WString CQB_VemoCutterSettings::FormatBladePresetText(const CQB_VemoBladePreset& preset) const {
    using B = CQB_VemoBladePreset;
    CQB_WString text;
    const std::uint32_t mask = preset.mask;
    if (!show_blade_values) {
        text.Assign(preset.name);
    } else if ((mask & B::kBladeOffset) != 0 && (mask & B::kOvercut) != 0) {
        text.Format(L"%s (%.2f mm, %.2f mm)", preset.name.c_str(),
                    FromDeviceX(preset.blade_offset, kUnitMillimetres),
                    FromDeviceX(preset.overcut, kUnitMillimetres));
    } else if ((mask & B::kBladeOffset) != 0) {
        text.Format(L"%s (%.2f mm)", preset.name.c_str(),
                    FromDeviceX(preset.blade_offset, kUnitMillimetres));
    } else if ((mask & B::kBladeOffsetIndex) != 0 && (mask & B::kOvercutIndex) != 0) {
        text.Format(L"%s (%.2f mm, %.2f mm)", preset.name.c_str(),
                    BladeOffsetIndexToMm(preset.blade_offset_index),
                    OvercutIndexToMm(preset.overcut_index));
    } else if ((mask & B::kBladeOffsetIndex) != 0) {
        text.Format(L"%s (%.2f mm)", preset.name.c_str(),
                    BladeOffsetIndexToMm(preset.blade_offset_index));
    } else {
        text.Assign(preset.name);
    }
    return text;
}

void CQB_VemoCutterSettings::FillBladePresetList(tarnix::cutting::ChoiceListSink& list) {
    list.ResetContent();
    if (blade_presets_ == nullptr) {
        return;
    }
    const std::int32_t built_in = blade_presets_->GetBuiltInCount();
    for (std::int32_t i = 0; i < built_in; ++i) {
        if (const CQB_VemoBladePreset* preset = blade_presets_->GetBuiltInAt(i)) {
            list.AddString(FormatBladePresetText(*preset).c_str());
        }
    }
    if (!custom_blade_presets_allowed) {
        return;
    }
    list.AddString(blade_presets_->GetCustomCutEntry()->name.c_str());
    const std::int32_t users = blade_presets_->GetUserCount();
    for (std::int32_t i = 0; i < users; ++i) {
        if (const CQB_VemoBladePreset* preset = blade_presets_->GetUserAt(i)) {
            list.AddString(FormatBladePresetText(*preset).c_str());
        }
    }
}

void CQB_VemoCutterSettings::FillBladeDepthList(tarnix::cutting::ChoiceListSink& list) {
    list.ResetContent();
    // The depth count is a model constant; the cap keeps a wrong one from flooding the list.
    const std::int32_t count = blade_depth_count < 1000 ? blade_depth_count : 1000;
    for (std::int32_t i = 1; i <= count; ++i) {
        list.AddString(FormatNumber(i).c_str());
    }
}

void CQB_VemoCutterSettings::InstallDefaultBladePresets() {
    AddDefaultBladePresets(&own_blade_presets_);
}

void CQB_VemoCutterSettings::AddDefaultBladePresets(CQB_VemoBladePresetManager* manager) {
    using B = CQB_VemoBladePreset;
    if (manager == nullptr) {
        return;
    }
    manager->AddBuiltInPreset(std::make_unique<B>(L"Blade", default_blade_offset, default_overcut,
                                                  B::kBladeOffset | B::kOvercut, B::kKindCut),
                              true);
    auto pen = std::make_unique<B>(L"Pen", 0, 0, B::kBladeOffset | B::kOvercut, B::kKindDraw);
    pen->locked = true;
    manager->AddBuiltInPreset(std::move(pen), false);
}

bool CQB_VemoCutterSettings::LoadBladePresets(const wchar_t* folder) {
    if (blade_presets_ == nullptr) {
        return false;
    }
    InstallDefaultBladePresets();
    if (!blade_file_name_.IsEmpty()) {
        blade_presets_->LoadFile(preset_path(folder, blade_file_name_), false);
    }
    return true;
}

bool CQB_VemoCutterSettings::SaveBladePresets(const wchar_t* folder) {
    if (blade_presets_ == nullptr || blade_file_name_.IsEmpty()) {
        return false;
    }
    return blade_presets_->SaveFile(preset_path(folder, blade_file_name_), false);
}

void CQB_VemoCutterSettings::InstallDefaultMaterialPresets() {
    AddDefaultMaterialPresets(&own_material_presets_);
}

void CQB_VemoCutterSettings::AddDefaultMaterialPresets(CQB_VemoCutMaterialPresetManager* manager) {
    AddDefaultMaterialPresetEntries(manager);
    SetCustomMaterialDefaults(default_cut_speed, default_cut_pressure, default_draw_speed,
                              default_draw_pressure, default_cut_second_pressure);
}

void CQB_VemoCutterSettings::AddDefaultMaterialPresetEntries(
    CQB_VemoCutMaterialPresetManager* manager) {
    using M = CQB_VemoCutMaterialPreset;
    if (manager == nullptr) {
        return;
    }
    auto cut = std::make_unique<M>(L"Cut", default_cut_speed, default_cut_pressure, M::kKindCut);
    move_at_own_speed(*cut, has_move_speed);
    manager->AddBuiltInPreset(std::move(cut), true);

    auto pen = std::make_unique<M>(L"Pen", default_draw_speed, default_draw_pressure, M::kKindDraw);
    move_at_own_speed(*pen, has_move_speed);
    pen->SetHolderFrom(*own_blade_presets_.GetCustomDrawEntry());
    manager->AddBuiltInPreset(std::move(pen), false);
}

void CQB_VemoCutterSettings::SetCustomMaterialDefaults(std::int32_t cut_speed,
                                                       std::int32_t cut_pressure,
                                                       std::int32_t draw_speed,
                                                       std::int32_t draw_pressure,
                                                       std::int32_t cut_second_pressure) {
    using M = CQB_VemoCutMaterialPreset;
    if (M* cut = own_material_presets_.GetCutCustomEntry(nullptr)) {
        set_custom_speed_and_pressure(*cut, cut_speed, cut_pressure, has_move_speed);
        if (has_second_pressure) {
            cut->second_pressure = cut_second_pressure;
            cut->mask |= M::kSecondPressure;
        }
        const CQB_VemoBladePreset* holder = own_blade_presets_.GetDefaultCutPreset();
        cut->SetHolderFrom(holder != nullptr ? *holder : *own_blade_presets_.GetCustomCutEntry());
    }
    if (M* draw = own_material_presets_.GetDrawCustomEntry(nullptr)) {
        set_custom_speed_and_pressure(*draw, draw_speed, draw_pressure, has_move_speed);
        const CQB_VemoBladePreset* holder = own_blade_presets_.GetDefaultDrawPreset();
        draw->SetHolderFrom(holder != nullptr ? *holder : *own_blade_presets_.GetCustomDrawEntry());
    }
}

bool CQB_VemoCutterSettings::LoadMaterialPresets(const wchar_t* folder) {
    InstallDefaultMaterialPresets();
    if (!material_file_name_.IsEmpty()) {
        own_material_presets_.LoadFile(preset_path(folder, material_file_name_), false);
    }
    own_material_presets_.SetListType(CQB_VemoCutMaterialPresetManager::kListAll);
    if (edit_snapshot_) {
        edit_snapshot_->Restore(this);
        edit_snapshot_.reset();
    }
    return true;
}

bool CQB_VemoCutterSettings::SaveMaterialPresets(const wchar_t* folder) {
    if (material_file_name_.IsEmpty()) {
        return false;
    }
    return own_material_presets_.SaveFile(preset_path(folder, material_file_name_), false);
}

std::unique_ptr<CQB_VemoCutterSettings::SAVE_STATE> CQB_VemoCutterSettings::CreateEditSnapshot() {
    return std::make_unique<ModelSnapshot>();
}

bool CQB_VemoCutterSettings::BeginEdit() {
    edit_snapshot_.reset();
    edit_snapshot_ = CreateEditSnapshot();
    return edit_snapshot_ != nullptr && edit_snapshot_->Save(this);
}

void CQB_VemoCutterSettings::RestoreEdit() {
    if (edit_snapshot_) {
        edit_snapshot_->Restore(this);
        edit_snapshot_.reset();
    }
}

void CQB_VemoCutterSettings::DiscardEdit() {
    edit_snapshot_.reset();
}

std::int32_t CQB_VemoCutterSettings::GetCurveStep() const {
    return pick(curve_resolution, {50, 40}, 20);
}

std::int32_t CQB_VemoCutterSettings::GetCommPacingLong() const {
    return pick(comm_speed, {1000, 500, 200}, 500);
}

std::int32_t CQB_VemoCutterSettings::GetCommPacingShort() const {
    return pick(comm_speed, {60, 30}, 20);
}
