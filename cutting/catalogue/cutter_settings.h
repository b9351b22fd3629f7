// CQB_VemoCutterSettings: the settings record of one cutter model, its defaults and reset groups,
// its presets and tool data, and its "model" element and legacy named values.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/wstring.h"
#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/catalogue/tool_data_owner.h"
#include "cutting/links/comm_settings.h"
#include "cutting/links/device_port.h"

class CQB_PrefsManager;
struct CQB_VemoCutJob;
class CQB_VemoCutJobList;
class CQB_VemoCutter;
class CQB_VemoDocument;
class CQB_VemoRegMarksBase;
class CQB_XmlNode;
class CQB_XmlWriter;

namespace tarnix::cutting {
class ChoiceListSink;

// The model name as one file-name component: path separators and control characters become
// "_"; false (and `out` empty) for "." and "..", which name no file of their own.
bool preset_file_name_part(const wchar_t* name, CQB_WString& out);
}  // namespace tarnix::cutting

class CQB_VemoCutterSettings : public tarnix::cutting::ToolDataOwner {
public:
    enum CUTMODE_TYPE : std::int32_t {
        kCutModeWysiwyg = 0,
        kCutModeOrigin = 1,
        kCutModeCenter = 2
    };

    // Reset groups of ResetDefaults.
    static constexpr std::uint32_t kResetResolution = 0x1;
    static constexpr std::uint32_t kResetCompensation = 0x2;
    static constexpr std::uint32_t kResetRegMarkLayout = 0x4;
    static constexpr std::uint32_t kResetOriginOffset = 0x8;
    static constexpr std::uint32_t kResetLaserOffset = 0x10;
    static constexpr std::uint32_t kResetScoringPressure = 0x20;
    static constexpr std::uint32_t kResetPreviewSpeed = 0x40;
    static constexpr std::uint32_t kResetCommunication = 0x80;
    static constexpr std::uint32_t kResetPorts = 0x100;
    static constexpr std::uint32_t kResetCutMode = 0x200;
    static constexpr std::uint32_t kResetCurveResolution = 0x800;
    static constexpr std::uint32_t kResetCutOptions = 0x1000;
    static constexpr std::uint32_t kResetCommandLanguage = 0x2000;
    static constexpr std::uint32_t kResetCommSpeed = 0x4000;
    static constexpr std::uint32_t kResetSimpleSpeed = 0x8000;
    static constexpr std::uint32_t kResetJog = 0x10000;
    static constexpr std::uint32_t kResetMoveSpeed = 0x20000;
    static constexpr std::uint32_t kResetAll = 0xFFFFF;

    // Bits of the available connections.
    static constexpr std::uint32_t kConnUsb = 0x1;
    static constexpr std::uint32_t kConnSerial = 0x2;
    static constexpr std::uint32_t kConnParallel = 0x4;
    static constexpr std::uint32_t kConnBluetooth = 0x8;
    static constexpr std::uint32_t kConnLocalNetwork = 0x10;
    static constexpr std::uint32_t kConnTcp = 0x20;
    static constexpr std::uint32_t kConnPrinter = 0x40;
    static constexpr std::uint32_t kConnAirPrint = 0x80;
    static constexpr std::uint32_t kConnBluetoothLE = 0x100;
    static constexpr std::uint32_t kConnFile = 0x200;
    static constexpr std::uint32_t kConnServer = 0x400;
    static constexpr std::uint32_t kConnUsbPrinterClass = 0x800;

    static constexpr std::size_t kPortCount = 12;

    // The edit snapshot. This one saves and restores nothing; a model that wants a real snapshot
    // supplies its own through CreateEditSnapshot.
    class SAVE_STATE {
    public:
        virtual ~SAVE_STATE() = default;
        virtual bool Save(CQB_VemoCutterSettings* settings) { return true; }
        virtual bool Restore(CQB_VemoCutterSettings* settings) { return true; }

        std::vector<std::unique_ptr<CQB_WString>> first_items;
        std::vector<std::unique_ptr<CQB_WString>> second_items;
    };

    CQB_VemoCutterSettings(CQB_VemoCutter* cutter, const wchar_t* model_name);
    CQB_VemoCutterSettings(const CQB_VemoCutterSettings&) = delete;
    CQB_VemoCutterSettings& operator=(const CQB_VemoCutterSettings&) = delete;
    ~CQB_VemoCutterSettings() override;

    virtual void ResetDefaults(std::uint32_t groups);
    void InitCutToolData(CQB_VemoCutterSettingsToolData* tool) override;
    void InitDrawToolData(CQB_VemoCutterSettingsToolData* tool) override;

    // The "model" element and what lies below it.
    virtual bool ReadModelXml(const CQB_XmlNode& element);
    virtual bool WriteModelXml(CQB_XmlWriter& writer);
    virtual bool WriteLegacyKeys(CQB_PrefsManager& store, const wchar_t* prefix);
    virtual void WriteModelLegacyKeys(CQB_PrefsManager& store, const wchar_t* prefix) {}

    // Sets the two preset file names from `name`; the model name stays. False when the name can
    // name no file (the file names are then empty and no preset file is read or written).
    virtual bool SetPresetFileNames(const wchar_t* name);
    virtual void SetModelName(const wchar_t* name);
    virtual std::int32_t GetRunCode() const { return 0; }
    virtual std::int32_t GetRegMarksReadKind() const { return 0; }
    // The model's registration-mark layout; this class has none.
    virtual CQB_VemoRegMarksBase* GetRegMarks() { return nullptr; }
    virtual const CQB_WString& GetSecondName() const { return second_name; }

    // Units: 0 inches, 1 millimetres; any other code passes the value through.
    double ToDeviceX(double value, std::int32_t unit) const override;
    virtual double ToDeviceY(double value, std::int32_t unit) const;
    double FromDeviceX(double value, std::int32_t unit) const override;
    virtual double FromDeviceY(double value, std::int32_t unit) const;
    virtual std::int32_t MapToolNumber(std::int32_t n) const { return n; }
    virtual double GetBladeOffsetMm(const CQB_VemoCutterSettingsToolData* tool) const;
    double BladeOffsetIndexToMm(std::int32_t index) const override { return 0.0; }
    virtual void SetBladeOffsetMm(double millimetres, CQB_VemoCutterSettingsToolData* tool);
    virtual double GetOvercutMm(const CQB_VemoCutterSettingsToolData* tool) const;
    double OvercutIndexToMm(std::int32_t index) const override { return 0.0; }
    virtual void SetOvercutMm(double millimetres, CQB_VemoCutterSettingsToolData* tool);
    virtual std::int32_t GetOvercut(const CQB_VemoCutterSettingsToolData* tool) const;
    virtual bool HasOvercut(const CQB_VemoCutterSettingsToolData* tool) const;
    virtual void GetOriginOffset(double* x, double* y, std::int32_t unit) const;
    virtual bool SetOriginOffset(double x, double y, std::int32_t unit);
    // Stores the layout; without a marks object there is nothing to tell and the answer is false.
    virtual bool SetRegMarkLayout(std::int32_t layout);
    virtual CQB_WString FormatQuality(const CQB_VemoCutterSettingsToolData* tool) const;
    virtual CQB_WString FormatNumber(std::int32_t n) const;
    virtual void SetResolution(std::int32_t units_per_inch);

    // Null empties the current descriptor (its kind and serial stay).
    virtual CQB_DevicePort* SetCurrentPort(const CQB_DevicePort* port);
    virtual bool SetCurrentTool(std::int32_t index);
    virtual std::int32_t GetCurrentTool() const;
    virtual CQB_VemoCutterSettingsToolData* GetCutToolData(std::int32_t index) const;
    virtual CQB_VemoCutterSettingsToolData* GetDrawToolData(std::int32_t index) const;
    std::int32_t GetToolCount() const override { return tool_count; }

    CQB_VemoBladePresetManager* GetOwnBladePresetManager(std::int32_t head) override;
    CQB_VemoBladePresetManager* GetBladePresetManager() override { return blade_presets_; }
    virtual CQB_VemoBladePreset* GetCurrentBladePreset(std::int32_t* index);
    CQB_VemoCutMaterialPresetManager* GetMaterialPresetManager() override {
        return material_presets_;
    }
    virtual CQB_VemoCutMaterialPresetManager* GetOwnMaterialPresetManager(std::int32_t head);

    // The choice lists of the cut windows.
    virtual void ClearChoiceList(tarnix::cutting::ChoiceListSink& list);
    virtual void GetToolList(std::vector<std::int32_t>& tools) const;
    // The cut line types the model offers, in list order: cut, draw, print-and-cut cut,
    // print-and-cut print and colour layer key cut (0, 1, 3, 4, 5), for every model.
    void GetCutModes(std::vector<std::int32_t>& modes) const { GetToolList(modes); }
    // The names of the model's tools, as the cut windows' tool head list shows them.
    void FillToolList(tarnix::cutting::ChoiceListSink& list) { FillToolHeadList(list); }
    virtual void FillMaterialPresetList(tarnix::cutting::ChoiceListSink& list);
    virtual void FillBladePresetList(tarnix::cutting::ChoiceListSink& list);
    virtual void FillBladeOffsetList(tarnix::cutting::ChoiceListSink& list) {}
    virtual void FillQualityList(tarnix::cutting::ChoiceListSink& list) {}
    virtual void FillOvercutList(tarnix::cutting::ChoiceListSink& list) {}
    virtual void FillBladeDepthList(tarnix::cutting::ChoiceListSink& list);
    virtual void FillToolHeadList(tarnix::cutting::ChoiceListSink& list) {}
    // The command language, the step size and the depth machines' lists: no model of this
    // program has them, so they stay empty and selecting or storing changes nothing.
    virtual void FillLanguageList(tarnix::cutting::ChoiceListSink& list) {}
    virtual void SelectLanguage(tarnix::cutting::ChoiceListSink& list) {}
    virtual void StoreLanguage(tarnix::cutting::ChoiceListSink& list) {}
    virtual void FillStepSizeList(tarnix::cutting::ChoiceListSink& list) {}
    virtual void SelectStepSize(tarnix::cutting::ChoiceListSink& list) {}
    virtual void StoreStepSize(tarnix::cutting::ChoiceListSink& list) {}
    virtual void FillStartDepthList(tarnix::cutting::ChoiceListSink& list) {}
    virtual void FillEndDepthList(tarnix::cutting::ChoiceListSink& list) {}
    virtual void FillPlungeSpeedList(tarnix::cutting::ChoiceListSink& list) {}
    virtual void FillLiftSpeedList(tarnix::cutting::ChoiceListSink& list) {}
    virtual void FillCutSpeedList(tarnix::cutting::ChoiceListSink& list) {}
    virtual void FillUpSpeedList(tarnix::cutting::ChoiceListSink& list) {}
    // No model of the catalogue has a camera.
    virtual bool HasCamera() const { return false; }
    virtual CQB_WString GetCameraName() const { return CQB_WString(); }
    // The text FillBladePresetList shows for one preset.
    CQB_WString FormatBladePresetText(const CQB_VemoBladePreset& preset) const;

    // Presets: the built-in ones of the model and the user's from the model's files in `folder`.
    virtual void InstallDefaultBladePresets();
    virtual void AddDefaultBladePresets(CQB_VemoBladePresetManager* manager);
    virtual bool LoadBladePresets(const wchar_t* folder);
    virtual bool SaveBladePresets(const wchar_t* folder);
    virtual void InstallDefaultMaterialPresets();
    virtual void AddDefaultMaterialPresets(CQB_VemoCutMaterialPresetManager* manager);
    virtual void AddDefaultMaterialPresetEntries(CQB_VemoCutMaterialPresetManager* manager);
    virtual void SetCustomMaterialDefaults(std::int32_t cut_speed, std::int32_t cut_pressure,
                                           std::int32_t draw_speed, std::int32_t draw_pressure,
                                           std::int32_t cut_second_pressure);
    virtual bool LoadMaterialPresets(const wchar_t* folder);
    virtual bool SaveMaterialPresets(const wchar_t* folder);

    // The pieces of the "model" element.
    virtual bool WriteModelAttributes(CQB_XmlWriter& writer) { return true; }
    virtual bool WriteToolsXml(CQB_XmlWriter& writer);
    virtual bool WriteConnectionXml(CQB_XmlWriter& writer);
    virtual bool WriteRegMarksXml(CQB_XmlWriter& writer);
    virtual bool ReadModelAttributes(const CQB_XmlNode& element) { return true; }
    virtual bool ReadSettingsXml(const CQB_XmlNode& element);
    // `list`: 0 cut, 1 draw.
    virtual bool ReadToolXml(const CQB_XmlNode& element, std::int32_t list);
    virtual bool ReadConnectionXml(const CQB_XmlNode& element);
    virtual bool ReadRegMarksXml(const CQB_XmlNode& element);
    virtual bool ReadDevicePortXml(CQB_DevicePort* port, const CQB_XmlNode& element);
    // What a model adds inside its maker's element of the cutters file; nothing here.
    virtual bool WriteCutterExtras(CQB_XmlWriter& writer) { return true; }

    virtual std::unique_ptr<SAVE_STATE> CreateEditSnapshot();
    virtual bool BeginEdit();
    virtual void RestoreEdit();
    virtual void DiscardEdit();
    bool HasEditSnapshot() const { return edit_snapshot_ != nullptr; }

    // Device units per curve piece, and the pauses between blocks sent to the cutter.
    virtual std::int32_t GetCurveStep() const;
    virtual std::int32_t GetCommPacingLong() const;
    virtual std::int32_t GetCommPacingShort() const;

    // The descriptor of the connection kind; the USB descriptor for USB, the USB printer class,
    // the file and the server kinds.
    CQB_DevicePort& GetCurrentDevicePort();
    // The descriptor of a port kind; null outside the kinds.
    CQB_DevicePort* GetDevicePort(std::int32_t kind);
    CQB_VemoCutterSettingsToolDataManager& GetToolDataManager() { return tool_data_; }
    const CQB_WString& GetModelName() const { return model_name; }
    const CQB_WString& GetBladePresetFileName() const { return blade_file_name_; }
    const CQB_WString& GetMaterialPresetFileName() const { return material_file_name_; }
    CQB_VemoCutter* GetCutter() const { return cutter_; }
    CQB_DevicePortList& GetFoundPorts() { return found_ports_; }

    std::uint32_t dialog_options = 0;
    std::uint32_t dialog_options2 = 0;
    std::int32_t model_mode = 0;
    bool flag_byte = false;
    CUTMODE_TYPE cut_mode = kCutModeWysiwyg;
    std::int32_t work_value_a = 0;
    std::int32_t work_value_b = 0;
    std::int32_t command_language = 0;
    std::int32_t after_cut_action = 1;
    double after_cut_advance = 1.0;
    std::int64_t work_value_c = 0;
    std::int32_t laser_offset_x = 0;
    std::int32_t laser_offset_y = 0;
    std::int32_t blade_width_compensation = 28;
    std::int32_t compensation_min_angle = 33;
    std::int32_t origin_offset_x = 0;
    std::int32_t origin_offset_y = 0;
    std::int32_t second_tool_offset_x = 0;
    std::int32_t second_tool_offset_y = 0;
    std::int32_t tool_surface_height = 300;
    std::int32_t overcut_mode = 0;
    bool use_software_speed = false;
    std::int32_t base_resolution = 1016;
    std::int32_t x_resolution = 1016;
    std::int32_t y_resolution = 1016;
    std::int32_t end_position_x = 0;
    std::int32_t end_position_y = 0;
    std::uint32_t available_connections = kConnUsb;
    CQB_WString model_name;
    std::int32_t regmark_layout = 1;
    std::int32_t scoring_pressure = 5;
    std::int32_t preview_speed = 5;
    std::int32_t move_speed_value = 5;
    bool use_move_speed = false;
    // The third and fourth are the jog distances, normal and fast.
    std::array<std::int32_t, 6> jog_values{2, 10, 50, 300, 1016, 8};
    std::int32_t tool_count = 1;
    std::int32_t blade_depth_count = 0;
    std::int32_t default_blade_offset = 12;
    std::int32_t default_overcut = 40;
    std::int32_t default_cut_speed = 20;
    std::int32_t default_cut_pressure = 10;
    std::int32_t default_cut_second_pressure = 5;
    std::int32_t default_draw_speed = 10;
    std::int32_t default_draw_pressure = 8;
    std::int32_t pages = 1;
    std::int32_t work_value_d = 1;
    bool show_blade_values = true;
    // 0 low, 1 normal, 2 high.
    std::int32_t curve_resolution = 1;
    // 0 slow, 1 medium, 2 fast.
    std::int32_t comm_speed = 2;
    std::int32_t work_value_e = 1;
    std::uint32_t feature_mask = 0;
    std::uint32_t feature_mask2 = 0;
    bool cut_selection_only = false;
    bool mirror_horizontal = false;
    bool mirror_vertical = false;
    bool use_simple_speed = false;
    bool no_compensation = false;
    bool prompt_pen_change = true;
    std::uint32_t driver_flags = 0;
    bool custom_blade_presets_allowed = true;
    bool model_flag_a = false;
    bool use_cutting_mat = true;
    bool model_flag_b = false;
    bool material_job_choice = false;
    bool has_move_speed = false;
    bool allow_negative = false;
    bool has_second_pressure = false;
    bool can_advance_rewind = false;
    std::uint8_t message_selector = 0;
    CQB_WString second_name;
    // A port kind (CQB_PortKind).
    std::int32_t connection_kind = CQB_PortKind::kUsb;
    // One per kind: USB, USB printer class, serial, parallel, printer, Bluetooth, Bluetooth LE,
    // local network, AirPrint, TCP/IP, file, server.
    std::array<CQB_DevicePort, kPortCount> ports;
    CQB_DeviceCommSettings comm_settings;

    // Read by the cut windows. Written through the device's SetJobMode; 1 or 2 returns to the cut
    // settings window after a job whose device set its return-after-job flag.
    std::int32_t job_mode = 0;
    // Repeated print and cut.
    std::int32_t repeat_counter = 0;
    std::int32_t repeat_total = 0;
    // The wizards poll the device every 2 s while it is set.
    bool poll_status = false;
    // Above 1 the automatic print-and-cut intro advances by itself.
    std::int32_t advance_count = 1;
    // Bits 0 to 2: options of the automatic mark scan.
    std::uint32_t scan_options = 0;
    // Set Origin first moves the head by the laser offset.
    bool origin_by_laser = false;
    double origin_value_x = 0.0;
    double origin_value_y = 0.0;
    // Bit 0x800000: the model can reset its origin.
    std::uint32_t model_flags = 0;
    // 0 left, 1 right.
    std::int32_t tool_holder_side = 0;

    // Set by the cut window before a run and read by the driver.
    CQB_VemoDocument* cut_document = nullptr;
    CQB_VemoCutJob* cut_job = nullptr;
    CQB_VemoCutJobList* cut_job_list = nullptr;
    std::int32_t cut_value_a = 0;
    std::int32_t cut_value_b = 0;
    const CQB_WStringVector* prepared_commands = nullptr;

protected:
    // A fresh tool record: the given blade offset and overcut, every other value at its start.
    static void reset_tool(CQB_VemoCutterSettingsToolData* tool, double blade_offset,
                           double overcut);

    // The managers in use; a model with two heads points them at the current head's.
    CQB_VemoBladePresetManager* blade_presets_;
    CQB_VemoCutMaterialPresetManager* material_presets_;

private:
    std::unique_ptr<SAVE_STATE> edit_snapshot_;
    CQB_VemoCutterSettingsToolDataManager tool_data_;
    bool work_byte_ = false;
    CQB_VemoCutter* cutter_;
    CQB_DevicePortList found_ports_;
    CQB_VemoBladePresetManager own_blade_presets_;
    CQB_WString blade_file_name_;
    CQB_WString material_file_name_;
    CQB_VemoCutMaterialPresetManager own_material_presets_{L""};
};
