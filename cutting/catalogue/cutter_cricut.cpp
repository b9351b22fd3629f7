// The legacy Cricut maker and the settings records of the Cricut and plug-in models.
#include "cutting/catalogue/cutter_cricut.h"

#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/drivers/device_cricut.h"
#include "geometry/kit/display_units.h"
#include "operations/cut_transform.h"

namespace pk = CQB_PortKind;

namespace {

constexpr std::uint32_t kCricutFeatureBits = 0x100D8D7Fu;
constexpr double kCricutMirrorShift = 202.0;

// Empties the descriptors of the kinds a reset gives back and restores their kinds.
void reset_ports(CQB_VemoCutterSettings& settings) {
    for (std::int32_t kind :
         {pk::kUsb, pk::kSerial, pk::kParallel, pk::kBluetooth, pk::kLocalNetwork}) {
        if (CQB_DevicePort* port = settings.GetDevicePort(kind)) {
            port->ClearLocation();
            port->kind = kind;
        }
    }
}

void reset_comm(CQB_DeviceCommSettings& comm, std::uint32_t baud) {
    comm.baudRate = baud;
    comm.reservedB = 0;
    comm.dataBits = 8;
    comm.xonChar = 0x11;
    comm.xoffChar = 0x13;
    comm.flowControl = CQB_DeviceCommSettings::kXonXoff;
}

}  // namespace

// ---- Cricut settings

CQB_VemoCutterSettings_Cricut::CQB_VemoCutterSettings_Cricut(CQB_VemoCutter* cutter)
    : CQB_VemoCutterSettings(cutter, L"Cricut Legacy") {
    if (CQB_VemoBladePresetManager* blades = GetOwnBladePresetManager(0)) {
        blades->SetValueMask(3);
    }
    default_blade_offset = 0;
    default_overcut = 20;
    base_resolution = x_resolution = y_resolution = tarnix::cutting::kCricutResolution;
    feature_mask |= kCricutFeatureBits;
}

void CQB_VemoCutterSettings_Cricut::ResetDefaults(std::uint32_t groups) {
    work_value_c = 0;
    available_connections = kConnUsb | kConnSerial;
    if ((groups & kResetResolution) != 0) {
        base_resolution = x_resolution = y_resolution = tarnix::cutting::kCricutResolution;
    }
    if ((groups & kResetCompensation) != 0) {
        blade_width_compensation = 0;
        compensation_min_angle = 0;
    }
    if ((groups & kResetOriginOffset) != 0) {
        origin_offset_x = origin_offset_y = 0;
    }
    if ((groups & kResetLaserOffset) != 0) {
        laser_offset_x = laser_offset_y = 0;
    }
    if ((groups & kResetCommunication) != 0) {
        reset_comm(comm_settings, 9600);
    }
    if ((groups & kResetPorts) != 0) {
        reset_ports(*this);
    }
    if ((groups & kResetCutMode) != 0) {
        cut_mode = kCutModeWysiwyg;
    }
    if ((groups & kResetCutOptions) != 0) {
        use_software_speed = false;
    }
}

void CQB_VemoCutterSettings_Cricut::InitCutToolData(CQB_VemoCutterSettingsToolData* tool) {
    reset_tool(tool, 0.0, 20.0);
}

bool CQB_VemoCutterSettings_Cricut::ReadModelAttributes(const CQB_XmlNode& /*element*/) {
    base_resolution = x_resolution = y_resolution = tarnix::cutting::kCricutResolution;
    default_overcut = 200;
    return true;
}

// ---- plug-in settings

CQB_VemoCutterSettings_CutPlugin::CQB_VemoCutterSettings_CutPlugin(CQB_VemoCutter* cutter,
                                                                   const wchar_t* model_name)
    : CQB_VemoCutterSettings(cutter, model_name) {
    ResetDefaults(kResetAll);
}

void CQB_VemoCutterSettings_CutPlugin::ResetDefaults(std::uint32_t /*groups*/) {
    base_resolution = x_resolution = y_resolution = tarnix::cutting::kCricutResolution;
    available_connections = kConnUsb;
    work_value_c = 0;
    laser_offset_x = laser_offset_y = 0;
    blade_width_compensation = 0;
    compensation_min_angle = 0;
    origin_offset_x = origin_offset_y = 0;
    use_software_speed = false;
    cut_mode = kCutModeWysiwyg;
    connection_kind = pk::kUsb;
    reset_ports(*this);
    reset_comm(comm_settings, 200000);
}

void CQB_VemoCutterSettings_CutPlugin::InitCutToolData(CQB_VemoCutterSettingsToolData* tool) {
    InitDrawToolData(tool);
}

// ---- Cricut maker

CQB_VemoCutter_Cricut::CQB_VemoCutter_Cricut()
    : settings_(std::make_unique<CQB_VemoCutterSettings_Cricut>(this)) {
    SetMakerId(tarnix::cutting::kCricutMakerId);
    SetDisplayName(L"Cricut Legacy");
    SetCompanyKey(L"cricutlegacy");
    AddModel(settings_.get());
}

CQB_VemoCutter_Cricut::~CQB_VemoCutter_Cricut() = default;

std::unique_ptr<CQB_VemoDevice> CQB_VemoCutter_Cricut::CreateDevice() {
    auto device = std::make_unique<CQB_VemoDeviceCricut>();
    device->cutter = this;
    return device;
}

CQB_VemoCutterSettings* CQB_VemoCutter_Cricut::GetModelSettings() const {
    return settings_.get();
}

void CQB_VemoCutter_Cricut::MirrorForDevice(double* deviceX, double* deviceY) const {
    if (deviceX == nullptr || deviceY == nullptr) {
        return;
    }
    const tarnix::operations::CutTransform& page = PrintCutCorrection();
    const double x = *deviceX;
    const double y = *deviceY;
    if (page.media_rotation == 0) {
        *deviceX = x + kCricutMirrorShift;
    } else if (page.media_rotation > 0) {
        const double to_inches = tarnix::geometry::display_unit_scale() / kInternalUnitsPerInch;
        const double height = page.media_height * to_inches;
        *deviceY = height * settings_->x_resolution - x;
        *deviceX = y + kCricutMirrorShift;
    }
}
