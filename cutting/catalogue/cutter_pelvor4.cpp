// The Pelvor4 family: the maker, its model table and the studio and business classes.
#include "cutting/catalogue/cutter_pelvor4.h"

#include "cutting/drivers/device_zorvel.h"
#include "cutting/links/device_port.h"
#include "cutting/marks/reg_marks_base.h"

namespace cut = tarnix::cutting;
namespace pk = CQB_PortKind;

namespace {

// The default laser offsets, also kept as the two halves of the record's 64-bit work value.
constexpr std::int32_t kLaserOffsetX = 650;
constexpr std::int32_t kLaserOffsetY = -2650;

}  // namespace

CQB_VemoCutterSettings_Pelvor4Base::CQB_VemoCutterSettings_Pelvor4Base(CQB_VemoCutter* cutter,
                                                                       const wchar_t* model_name,
                                                                       bool business)
    : CQB_VemoCutterSettings_Hpgl(cutter, model_name), business_(business) {
    marks_ = business ? cut::make_auto_scan_marks(cutter) : cut::make_foison_marks(cutter);
    dialog_options |= business ? cut::kFamilyScanDialogOptions : cut::kFamilyDialogOptions;
    model_mode = business ? 8 : 0x4002;
    if (business) {
        command_language = 2;
    }
    feature_mask |= cut::kFamilyFeatureMask;
    feature_mask2 |= cut::kFamilyFeatureMask2;
    driver_flags = business ? 1u : 0u;
    allow_negative = true;
}

CQB_VemoCutterSettings_Pelvor4Base::~CQB_VemoCutterSettings_Pelvor4Base() {
    marks_.reset();
}

void CQB_VemoCutterSettings_Pelvor4Base::ResetDefaults(std::uint32_t groups) {
    work_value_c = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(kLaserOffsetY)) << 32) |
        static_cast<std::uint32_t>(kLaserOffsetX));
    available_connections = kConnUsb | kConnSerial | kConnBluetooth | kConnTcp | kConnPrinter;
    connection_kind = business_ ? pk::kSerial : pk::kUsb;
    if ((groups & kResetResolution) != 0) {
        SetResolution(1016);
    }
    if ((groups & kResetCompensation) != 0) {
        blade_width_compensation = 28;
        compensation_min_angle = 33;
    }
    if ((groups & kResetRegMarkLayout) != 0) {
        regmark_layout = business_ ? 3 : 13;
    }
    if ((groups & kResetOriginOffset) != 0) {
        origin_offset_x = origin_offset_y = 0;
    }
    if ((groups & kResetLaserOffset) != 0) {
        laser_offset_x = kLaserOffsetX;
        laser_offset_y = kLaserOffsetY;
    }
    if ((groups & kResetCommunication) != 0) {
        comm_settings.baudRate = 38400;
        comm_settings.reservedA = 0;
        comm_settings.dataBits = 8;
        comm_settings.xonChar = 0x11;
        comm_settings.xoffChar = 0x13;
        comm_settings.flowControl = CQB_DeviceCommSettings::kRtsHandshake;
        comm_settings.tcpPort = 9100;
    }
    if ((groups & kResetPorts) != 0) {
        for (std::int32_t kind : {pk::kUsb, pk::kSerial, pk::kParallel, pk::kBluetooth,
                                  pk::kLocalNetwork, pk::kTcp}) {
            cut::empty_port(*this, kind);
        }
    }
    if ((groups & kResetCutMode) != 0) {
        cut_mode = kCutModeWysiwyg;
    }
    if ((groups & kResetCutOptions) != 0) {
        use_software_speed = true;
    }
}

CQB_VemoCutterSettings_Pelvor4Studio::CQB_VemoCutterSettings_Pelvor4Studio(
    CQB_VemoCutter* cutter, const wchar_t* model_name)
    : CQB_VemoCutterSettings_Pelvor4Base(cutter, model_name, false) {}

CQB_VemoCutterSettings_Pelvor4Business::CQB_VemoCutterSettings_Pelvor4Business(
    CQB_VemoCutter* cutter, const wchar_t* model_name)
    : CQB_VemoCutterSettings_Pelvor4Base(cutter, model_name, true) {}

CQB_VemoCutter_Pelvor4::CQB_VemoCutter_Pelvor4()
    : generic_(this, L"P4-Generic HPGL"),
      hobby_12_(this, L"P4 12 Hobby"),
      studio_15_(this, L"P4 15 Studio"),
      studio_24_(this, L"P4 24 Studio"),
      business_24_(this, L"P4 24 Business"),
      business_48_(this, L"P4 48 Business"),
      business_60_(this, L"P4 60 Business") {
    SetMakerId(kMakerId);
    SetDisplayName(L"PELVOR4");
    SetCompanyKey(L"pelvor4");
    by_index_ = {&generic_,     &hobby_12_,    &studio_15_,  &studio_24_,
                 &business_24_, &business_48_, &business_60_};
    for (CQB_VemoCutterSettings* model : by_index_) {
        AddModel(model);
    }
}

CQB_VemoCutter_Pelvor4::~CQB_VemoCutter_Pelvor4() = default;

std::unique_ptr<CQB_UsbIdList> CQB_VemoCutter_Pelvor4::CreateUsbIdList() const {
    auto list = std::make_unique<CQB_UsbIdList>();
    AppendUsbIdEntry(*list);
    return list;
}

std::unique_ptr<CQB_VemoDevice> CQB_VemoCutter_Pelvor4::CreateDevice() {
    return std::make_unique<CQB_VemoDevicePelvor4>(this);
}

CQB_VemoCutterSettings* CQB_VemoCutter_Pelvor4::GetModelSettings() const {
    const std::int32_t index = GetCurrentModel();
    if (index < 1 || index >= kModelCount) {
        return by_index_[0];
    }
    return by_index_[static_cast<std::size_t>(index)];
}

void CQB_VemoCutter_Pelvor4::GetSpeedRange(std::int32_t& minimum, std::int32_t& maximum) const {
    minimum = 0;
    maximum = 200;
}

void CQB_VemoCutter_Pelvor4::GetPressureRange(std::int32_t& minimum, std::int32_t& maximum) const {
    minimum = 1;
    maximum = 255;
}

void CQB_VemoCutter_Pelvor4::FormatSpeed(std::int32_t value, CQB_WString& out) const {
    out.Format(L"%d", MapValueA(value));
}
