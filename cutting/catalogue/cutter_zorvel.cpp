// The Zorvel family: the maker, its model table and the eight settings classes with their three
// reset tables.
#include "cutting/catalogue/cutter_zorvel.h"

#include "cutting/catalogue/choice_list_sink.h"
#include "cutting/drivers/device_zorvel.h"
#include "cutting/links/device_port.h"
#include "cutting/marks/reg_marks_base.h"

namespace cut = tarnix::cutting;
namespace pk = CQB_PortKind;
using cut::ZorvelClassTraits;
using cut::ZorvelResetVersion;

namespace {

ZorvelClassTraits hpgl_traits() {
    return ZorvelClassTraits{};
}

ZorvelClassTraits dmpl_traits() {
    ZorvelClassTraits t;
    t.command_language = 2;
    return t;
}

ZorvelClassTraits qline_printer_traits() {
    ZorvelClassTraits t;
    t.baud_rate = 38400;
    return t;
}

ZorvelClassTraits qrange_traits() {
    ZorvelClassTraits t;
    t.version = ZorvelResetVersion::kB;
    t.model_mode = 0x4000;
    return t;
}

ZorvelClassTraits qdrive_traits() {
    ZorvelClassTraits t;
    t.version = ZorvelResetVersion::kB;
    t.dialog_options = cut::kFamilyScanDialogOptions;
    t.command_language = 2;
    t.driver_flags = 1;
    t.read_kind = 2;
    t.marks = 2;
    return t;
}

ZorvelClassTraits qrange_plus_traits() {
    ZorvelClassTraits t = qdrive_traits();
    t.version = ZorvelResetVersion::kC;
    t.model_mode = 8;
    return t;
}

ZorvelClassTraits tablebed_traits() {
    ZorvelClassTraits t = qrange_plus_traits();
    t.command_language = 1;
    t.feature_mask = 0x502FAD7F;
    t.marks = 3;
    return t;
}

}  // namespace

CQB_VemoCutterSettings_ZorvelBase::CQB_VemoCutterSettings_ZorvelBase(
    CQB_VemoCutter* cutter, const wchar_t* model_name, const ZorvelClassTraits& traits)
    : CQB_VemoCutterSettings_Hpgl(cutter, model_name), traits_(traits) {
    switch (traits.marks) {
        case 2:
            marks_ = cut::make_auto_scan_marks(cutter);
            break;
        case 3:
            marks_ = cut::make_circle_marks(cutter);
            break;
        default:
            marks_ = cut::make_foison_marks(cutter);
            break;
    }
    dialog_options |= traits.dialog_options;
    model_mode = traits.model_mode;
    command_language = traits.command_language;
    feature_mask |= traits.feature_mask;
    feature_mask2 |= cut::kFamilyFeatureMask2;
    driver_flags = traits.driver_flags;
}

CQB_VemoCutterSettings_ZorvelBase::~CQB_VemoCutterSettings_ZorvelBase() {
    marks_.reset();
}

void CQB_VemoCutterSettings_ZorvelBase::ResetDefaults(std::uint32_t groups) {
    const bool version_a = traits_.version == ZorvelResetVersion::kA;
    // Every call, whatever the mask; the base's other every-call values stay as they are.
    work_value_c = 0;
    available_connections = kConnSerial | kConnTcp | kConnPrinter | kConnUsbPrinterClass;
    connection_kind = pk::kUsbPrinterClass;
    if ((groups & kResetResolution) != 0) {
        SetResolution(version_a ? 1000 : 1016);
    }
    if ((groups & kResetCompensation) != 0) {
        blade_width_compensation = 28;
        compensation_min_angle = 33;
    }
    if ((groups & kResetRegMarkLayout) != 0) {
        regmark_layout = traits_.version == ZorvelResetVersion::kC ? 3 : 1;
    }
    if ((groups & kResetOriginOffset) != 0) {
        origin_offset_x = origin_offset_y = 0;
    }
    if ((groups & kResetLaserOffset) != 0) {
        laser_offset_x = laser_offset_y = 0;
    }
    if ((groups & kResetCommunication) != 0) {
        comm_settings.baudRate = version_a ? traits_.baud_rate : 38400;
        comm_settings.reservedA = 0;
        comm_settings.dataBits = 8;
        comm_settings.xonChar = 0x11;
        comm_settings.xoffChar = 0x13;
        comm_settings.flowControl = version_a ? CQB_DeviceCommSettings::kXonXoff |
                                                    CQB_DeviceCommSettings::kRtsHandshake
                                              : CQB_DeviceCommSettings::kRtsHandshake;
        comm_settings.tcpPort = 9100;
    }
    if ((groups & kResetPorts) != 0) {
        // The printer, Bluetooth LE, AirPrint, file and server descriptors keep what they hold.
        for (std::int32_t kind : {pk::kUsb, pk::kUsbPrinterClass, pk::kSerial, pk::kParallel,
                                  pk::kBluetooth, pk::kLocalNetwork, pk::kTcp}) {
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

CQB_VemoCutterSettings_ZorvelHpgl::CQB_VemoCutterSettings_ZorvelHpgl(CQB_VemoCutter* cutter,
                                                                     const wchar_t* model_name)
    : CQB_VemoCutterSettings_ZorvelBase(cutter, model_name, hpgl_traits()) {}

CQB_VemoCutterSettings_ZorvelDmpl::CQB_VemoCutterSettings_ZorvelDmpl(CQB_VemoCutter* cutter,
                                                                     const wchar_t* model_name)
    : CQB_VemoCutterSettings_ZorvelBase(cutter, model_name, dmpl_traits()) {}

CQB_VemoCutterSettings_ZorvelQLineCom::CQB_VemoCutterSettings_ZorvelQLineCom(
    CQB_VemoCutter* cutter, const wchar_t* model_name)
    : CQB_VemoCutterSettings_ZorvelBase(cutter, model_name, hpgl_traits()) {}

CQB_VemoCutterSettings_ZorvelQLinePrinter::CQB_VemoCutterSettings_ZorvelQLinePrinter(
    CQB_VemoCutter* cutter, const wchar_t* model_name)
    : CQB_VemoCutterSettings_ZorvelBase(cutter, model_name, qline_printer_traits()) {}

CQB_VemoCutterSettings_ZorvelQRangeQ3::CQB_VemoCutterSettings_ZorvelQRangeQ3(
    CQB_VemoCutter* cutter, const wchar_t* model_name)
    : CQB_VemoCutterSettings_ZorvelBase(cutter, model_name, qrange_traits()) {}

CQB_VemoCutterSettings_ZorvelQDriveQ6::CQB_VemoCutterSettings_ZorvelQDriveQ6(
    CQB_VemoCutter* cutter, const wchar_t* model_name)
    : CQB_VemoCutterSettings_ZorvelBase(cutter, model_name, qdrive_traits()) {}

CQB_VemoCutterSettings_ZorvelQRangePlusQ31360::CQB_VemoCutterSettings_ZorvelQRangePlusQ31360(
    CQB_VemoCutter* cutter, const wchar_t* model_name)
    : CQB_VemoCutterSettings_ZorvelBase(cutter, model_name, qrange_plus_traits()) {}

CQB_VemoCutterSettings_ZorvelTablebed::CQB_VemoCutterSettings_ZorvelTablebed(
    CQB_VemoCutter* cutter, const wchar_t* model_name)
    : CQB_VemoCutterSettings_ZorvelBase(cutter, model_name, tablebed_traits()),
      material_mirror_(*CQB_VemoCutterSettings::GetOwnMaterialPresetManager(0)),
      blade_mirror_(*CQB_VemoCutterSettings::GetOwnBladePresetManager(0)) {
    tool_count = 2;
}

bool CQB_VemoCutterSettings_ZorvelTablebed::SetCurrentTool(std::int32_t index) {
    if (index < 0 || index >= 2) {
        return false;
    }
    CQB_VemoCutterSettings::SetCurrentTool(index);
    if (index == 1) {
        material_presets_ = &material_mirror_;
        blade_presets_ = &blade_mirror_;
    } else {
        material_presets_ = CQB_VemoCutterSettings::GetOwnMaterialPresetManager(0);
        blade_presets_ = CQB_VemoCutterSettings::GetOwnBladePresetManager(0);
    }
    return true;
}

CQB_VemoBladePresetManager* CQB_VemoCutterSettings_ZorvelTablebed::GetOwnBladePresetManager(
    std::int32_t head) {
    return head == 1 ? &blade_mirror_ : CQB_VemoCutterSettings::GetOwnBladePresetManager(head);
}

CQB_VemoCutMaterialPresetManager*
CQB_VemoCutterSettings_ZorvelTablebed::GetOwnMaterialPresetManager(std::int32_t head) {
    return head == 1 ? &material_mirror_
                     : CQB_VemoCutterSettings::GetOwnMaterialPresetManager(head);
}

void CQB_VemoCutterSettings_ZorvelTablebed::FillToolHeadList(cut::ChoiceListSink& list) {
    list.ResetContent();
    list.AddString(L"1 (L)");
    list.AddString(L"2 (R)");
}

CQB_VemoCutter_Zorvel::CQB_VemoCutter_Zorvel()
    : generic_hpgl_(this, L"ZV-Generic HPGL"),
      generic_dmpl_(this, L"ZV-Generic DMPL"),
      qline_24_(this, L"QLine 24"),
      qline_28_(this, L"QLine 28"),
      qline_36_(this, L"QLine 36"),
      qline_48_(this, L"QLine 48"),
      qline_54_(this, L"QLine 54"),
      qline_60_(this, L"QLine 60"),
      qline_64_(this, L"QLine 64"),
      qline_72_(this, L"QLine 72"),
      qline_90_(this, L"QLine 90"),
      qrange_24_(this, L"QRange 24"),
      qrange_36_(this, L"QRange 36"),
      qrange_48_(this, L"QRange 48"),
      qrange_54_(this, L"QRange 54"),
      qrange_60_(this, L"QRange 60"),
      qdrive_24_(this, L"QDrive 24"),
      qdrive_36_(this, L"QDrive 36"),
      qdrive_48_(this, L"QDrive 48"),
      qrange_plus_24_(this, L"QRangePlus 24"),
      qrange_plus_48_(this, L"QRangePlus 48"),
      tablebed_(this, L"Tablebed") {
    SetMakerId(kMakerId);
    SetDisplayName(L"ZORVEL");
    SetCompanyKey(L"zorvel");
    by_index_ = {&generic_dmpl_,   &generic_hpgl_,   &qline_24_,  &qline_28_,      &qline_36_,
                 &qline_48_,       &qline_54_,       &qline_60_,  &qline_64_,      &qline_72_,
                 &qline_90_,       &qrange_24_,      &qrange_36_, &qrange_48_,     &qrange_54_,
                 &qrange_60_,      &qrange_plus_24_, &qrange_plus_48_, &qdrive_24_, &qdrive_36_,
                 &qdrive_48_,      &tablebed_};
    for (CQB_VemoCutterSettings* model : by_index_) {
        AddModel(model);
    }
}

CQB_VemoCutter_Zorvel::~CQB_VemoCutter_Zorvel() = default;

std::unique_ptr<CQB_UsbIdList> CQB_VemoCutter_Zorvel::CreateUsbIdList() const {
    auto list = std::make_unique<CQB_UsbIdList>();
    AppendUsbIdEntry(*list);
    return list;
}

std::unique_ptr<CQB_VemoDevice> CQB_VemoCutter_Zorvel::CreateDevice() {
    return std::make_unique<CQB_VemoDeviceZorvel>(this);
}

CQB_VemoCutterSettings* CQB_VemoCutter_Zorvel::GetModelSettings() const {
    const std::int32_t index = GetCurrentModel();
    if (index < 0 || index >= kModelCount) {
        return by_index_[kGenericHpglIndex];
    }
    return by_index_[static_cast<std::size_t>(index)];
}

void CQB_VemoCutter_Zorvel::GetSpeedRange(std::int32_t& minimum, std::int32_t& maximum) const {
    minimum = 0;
    maximum = 200;
}

void CQB_VemoCutter_Zorvel::GetPressureRange(std::int32_t& minimum, std::int32_t& maximum) const {
    minimum = 1;
    maximum = 255;
}

void CQB_VemoCutter_Zorvel::FormatSpeed(std::int32_t value, CQB_WString& out) const {
    out.Format(L"%d", MapValueA(value));
}
