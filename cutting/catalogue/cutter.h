// CQB_VemoCutter: one maker of the cutter catalogue with its models' settings, its unit and point
// conversions and its preference file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "document/objects/length_units.h"
#include "geometry/path/cut_output.h"

class CQB_FilePath;
class CQB_UsbIdList;
class CQB_VemoBladePreset;
class CQB_VemoBladePresetManager;
class CQB_VemoCutMaterialPreset;
class CQB_VemoCutMaterialPresetManager;
class CQB_VemoCutterSettings;
class CQB_VemoDevice;
class CQB_VemoRegMarksBase;
class CQB_XmlNode;
class CQB_XmlWriter;

namespace tarnix::cutting {
class ChoiceListSink;

// Elements of one preference file visited at most; the rest is ignored.
inline constexpr std::size_t kMaxPrefsElements = 100000;
// Preference files larger than this are refused unread.
inline constexpr std::uint32_t kMaxPrefsFileBytes = 64u * 1024u * 1024u;

// The preference file name for a display name: one file-name component ("/", "\" and control
// characters become "_") whose text after the last dot is replaced by "dat". False for an empty
// name, "." and "..".
bool prefs_file_name(const wchar_t* display_name, CQB_WString& out);
}  // namespace tarnix::cutting

class CQB_VemoCutter : public tarnix::geometry::DeviceMapping {
public:
    // The document's unit, for the conversions to and from device units.
    static constexpr double kInternalUnitsPerInch = ::kInternalUnitsPerInch;

    CQB_VemoCutter();
    CQB_VemoCutter(const CQB_VemoCutter&) = delete;
    CQB_VemoCutter& operator=(const CQB_VemoCutter&) = delete;
    // The settings records belong to the subclass; only the lists and texts go here.
    virtual ~CQB_VemoCutter();

    virtual std::uint32_t GetFeatureMask() const;
    virtual std::uint32_t GetFeatureMask2() const;
    // Every model's masks OR-ed together; 0 without models.
    virtual std::uint32_t GetAllFeatureMasks() const;
    virtual std::uint32_t GetAllFeatureMasks2() const;
    // 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    virtual std::int32_t GetOriginCorner() const = 0;
    virtual std::int32_t GetOriginCornerFor(std::int32_t a, std::int32_t b, std::int32_t c) const;
    // The USB devices the maker's driver accepts; null for none.
    virtual std::unique_ptr<CQB_UsbIdList> CreateUsbIdList() const;
    // Adds the common USB-serial bridge (vendor 0x0403, product 0x6001) once.
    virtual bool AddSerialBridgeIds(CQB_UsbIdList& list) const;
    virtual std::int32_t GetMakerKind() const { return 0; }
    // The family code of the user's cutter list; 0 for cutters outside those families.
    virtual std::int32_t GetFamilyCode() const { return 0; }
    // The command family: 3, HP-GL, for the plain maker and the built-in families.
    virtual std::int32_t GetFamily() const { return 3; }
    virtual bool CanCutOff() const { return false; }
    // Inches; 1000 means no limit.
    virtual double GetMaxCutWidth() const { return 1000.0; }
    // A name that is not a model name leaves the current model as it is; true.
    virtual bool SetCurrentModelByName(const wchar_t* name);
    // Stores any index; readers check it.
    virtual void SetCurrentModel(std::int32_t index) { current_model_ = index; }
    virtual std::int32_t GetCurrentModel() const { return current_model_; }
    virtual std::int32_t GetMakerId() const { return maker_id_; }
    // The maker's second identifier: 24 with maker id 36 is the cutter that offers the scan
    // command; 0 for makers that have none.
    std::int32_t GetSecondId() const { return second_id_; }
    // A new driver for this maker, owned by the caller: the plain HPGL driver; the families
    // answer their dialects.
    virtual std::unique_ptr<CQB_VemoDevice> CreateDevice();
    // The current model's record; every maker answers one for any index.
    virtual CQB_VemoCutterSettings* GetModelSettings() const = 0;
    // Names compare exactly.
    virtual CQB_VemoCutterSettings* FindModelSettings(const wchar_t* name) const;
    virtual std::int32_t FindModelIndex(const wchar_t* name) const;
    // Reserved slots: no maker of this program replaces them; they keep their fixed answers.
    virtual bool ReservedQueryA() const { return false; }
    virtual bool ReservedQueryB() const { return false; }

    virtual CQB_VemoRegMarksBase* GetRegMarks() const;
    virtual CQB_VemoCutMaterialPresetManager* GetMaterialPresetManager() const;
    // The manager chosen by three selector values; every maker of this program has one manager
    // for all of them, so both answer GetMaterialPresetManager.
    virtual CQB_VemoCutMaterialPresetManager* GetMaterialPresetManagerFor(std::int32_t a,
                                                                          std::int32_t b,
                                                                          std::int32_t c);
    virtual CQB_VemoCutMaterialPresetManager* GetMaterialPresetManagerFor(std::int32_t a,
                                                                          std::int32_t b,
                                                                          std::int32_t c) const;
    // Reserved slot; does nothing.
    virtual void ReservedNotify() {}
    virtual CQB_VemoCutMaterialPreset* GetCurrentMaterialPreset() const;
    virtual CQB_VemoCutMaterialPreset* GetMaterialPresetAt(std::int32_t index) const;
    virtual std::int32_t FindMaterialPresetIndex(const CQB_VemoCutMaterialPreset* preset) const;
    virtual std::int32_t MatchMaterialPresetIndex(const CQB_VemoCutMaterialPreset* preset) const;
    virtual CQB_VemoCutMaterialPreset* GetCutCustomEntry() const;
    virtual CQB_VemoCutMaterialPreset* GetDrawCustomEntry() const;
    virtual CQB_VemoBladePresetManager* GetBladePresetManager() const;
    virtual std::int32_t FindBladePresetIndex(const wchar_t* name, bool exact) const;
    virtual CQB_VemoBladePreset* GetBladePresetAt(std::int32_t index) const;
    // The current blade preset when the manager lists it (built-in, custom cut or user).
    virtual CQB_VemoBladePreset* GetListedBladePreset() const;

    virtual void GetName(CQB_WString& out) const { out.Assign(display_name_); }
    // Empty for an index outside the model names.
    virtual void GetCurrentModelName(CQB_WString& out) const;
    virtual void FillModelList(tarnix::cutting::ChoiceListSink& list) const;
    virtual std::int32_t GetCurrentModelIndex() const { return GetCurrentModel(); }
    virtual void FillBladePresetList(tarnix::cutting::ChoiceListSink& list) const;
    virtual void FillToolHeadList(tarnix::cutting::ChoiceListSink& list) const;

    // Slider ranges and the texts and values behind the sliders of the cut settings window.
    virtual void GetSpeedRange(std::int32_t& minimum, std::int32_t& maximum) const;
    virtual void GetPressureRange(std::int32_t& minimum, std::int32_t& maximum) const;
    virtual std::int32_t MapValueA(std::int32_t value) const { return value; }
    virtual std::int32_t MapValueB(std::int32_t value) const { return value; }
    virtual void FormatSpeed(std::int32_t value, CQB_WString& out) const;
    virtual void FormatPressure(std::int32_t value, CQB_WString& out) const;
    // Force is the pressure the cut windows set: the same range and text.
    void GetForceRange(std::int32_t& minimum, std::int32_t& maximum) const {
        GetPressureRange(minimum, maximum);
    }
    void FormatForce(std::int32_t value, CQB_WString& out) const { FormatPressure(value, out); }
    virtual std::int32_t MapValueC(std::int32_t value) const { return value; }
    virtual std::int32_t MapValueD(std::int32_t value) const { return value; }
    virtual void GetValueFactors(double& a, double& b) const;
    virtual double GetValueFactorBase() const { return 1000.0; }
    virtual std::int32_t SpeedToSlider(std::int32_t value) const { return value; }
    virtual std::int32_t PressureToSlider(std::int32_t value) const { return value; }
    virtual std::int32_t SliderToSpeed(std::int32_t value) const { return value; }
    virtual std::int32_t SliderToPressure(std::int32_t value) const { return value; }

    // Internal units (96 per inch) and the current model's device units.
    virtual double DeviceToInternalX(double value) const;
    virtual double DeviceToInternalY(double value) const;
    virtual double InternalToDeviceX(double value) const;
    virtual double InternalToDeviceY(double value) const;
    // An internal point in device units, through the shared print-and-cut correction.
    void MapToDevice(double x, double y, double* deviceX, double* deviceY) const override;
    // Mirrors (rotation 0) or swaps (90) device axes for the page size the cut window set.
    void MirrorForDevice(double* deviceX, double* deviceY) const override;

    // Presets of every model (or the current one) from and to the files in `folder`; true.
    virtual bool LoadPresets(const wchar_t* folder, bool all_models);
    virtual bool SavePresets(const wchar_t* folder, bool all_models);
    // The preference file in the "Prefs" folder, replaced whole; false when it cannot be written.
    virtual bool SavePrefs();
    // Without `force` a file read once is not read again. False when the file is missing, not
    // XML, or holds no "cutter_prefs" element of this company; the models are then unchanged.
    virtual bool LoadPrefs(bool force);
    virtual bool ReadPrefsModels(const CQB_XmlNode* element);
    // The "cutter" element of the cutters file.
    virtual bool WriteCutterXml(CQB_XmlWriter& writer) const;
    // Reserved slot; true.
    virtual bool ReservedCheck() const { return true; }
    // Appends the model (not owned) and resets its settings to their defaults.
    virtual void AddModel(CQB_VemoCutterSettings* settings);

    // The whole preference file text as SavePrefs writes it.
    std::string BuildPrefsText() const;
    // Reads a preference file's bytes as LoadPrefs does, without the loaded-flag check.
    bool ReadPrefsBytes(const void* bytes, std::size_t size);
    // The preference file's path; false when the display name names no file.
    bool GetPrefsPath(CQB_FilePath& out) const;

    const CQB_WString& GetCompanyKey() const { return company_key_; }
    const CQB_WString& GetDisplayName() const { return display_name_; }
    bool PrefsLoaded() const { return prefs_loaded_; }
    std::size_t GetModelCount() const { return models_.size(); }
    CQB_VemoCutterSettings* GetModelAt(std::size_t index) const {
        return index < models_.size() ? models_[index] : nullptr;
    }

    double margin_left = 0.0;
    double margin_right = 0.0;
    double margin_top = 0.0;
    double margin_bottom = 0.0;
    bool flag_a = false;
    bool flag_b = false;
    // The local-network receiver keeps the current model here while a received session runs;
    // -1 until it does.
    std::int32_t remembered_model_index = -1;

protected:
    void SetMakerId(std::int32_t id) { maker_id_ = id; }
    void SetSecondId(std::int32_t id) { second_id_ = id; }
    void SetDisplayName(const wchar_t* name) { display_name_.Set(name); }
    void SetCompanyKey(const wchar_t* key) { company_key_.Set(key); }

private:
    // Every model, or only the current one.
    std::vector<CQB_VemoCutterSettings*> chosen_models(bool all_models) const;
    double x_resolution() const;
    double y_resolution() const;

    std::int32_t maker_id_ = 0;
    std::int32_t second_id_ = 0;
    std::int32_t current_model_ = 0;
    bool prefs_loaded_ = false;
    CQB_WString display_name_;
    CQB_WString company_key_;
    std::vector<CQB_VemoCutterSettings*> models_;
    std::vector<std::unique_ptr<CQB_WString>> model_names_;
};

// The cutter's maker; 0 without a cutter.
inline std::int32_t MakerIdOf(const CQB_VemoCutter* cutter) {
    return cutter != nullptr ? cutter->GetMakerId() : 0;
}

// The cutter whose owners photograph the printed sheet (DAV i-Scan): maker 36 with second id 24.
inline constexpr std::int32_t kIScanMakerId = 36;
inline constexpr std::int32_t kIScanSecondId = 24;
inline bool OffersIScan(const CQB_VemoCutter* cutter) {
    return cutter != nullptr && cutter->GetMakerId() == kIScanMakerId &&
           cutter->GetSecondId() == kIScanSecondId;
}
