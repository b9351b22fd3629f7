// The legacy Cricut maker with its one model, and the settings records of the Cricut and the
// plug-in models.
#pragma once

#include <cstdint>
#include <memory>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"

namespace tarnix::cutting {
// Device units per inch of the legacy Cricut and the plug-in models.
inline constexpr std::int32_t kCricutResolution = 404;
inline constexpr std::int32_t kCricutMakerId = 2;
inline constexpr std::int32_t kCricutMakerKind = 17;
}  // namespace tarnix::cutting

class CQB_VemoCutterSettings_Cricut : public CQB_VemoCutterSettings {
public:
    explicit CQB_VemoCutterSettings_Cricut(CQB_VemoCutter* cutter);

    void ResetDefaults(std::uint32_t groups) override;
    void InitCutToolData(CQB_VemoCutterSettingsToolData* tool) override;
    // A model element from a file cannot change this model's resolution.
    bool ReadModelAttributes(const CQB_XmlNode& element) override;
};

class CQB_VemoCutterSettings_CutPlugin : public CQB_VemoCutterSettings {
public:
    CQB_VemoCutterSettings_CutPlugin(CQB_VemoCutter* cutter, const wchar_t* model_name);

    // Every call restores the same values; the groups are not looked at.
    void ResetDefaults(std::uint32_t groups) override;
    void InitCutToolData(CQB_VemoCutterSettingsToolData* tool) override;
};

class CQB_VemoCutter_Cricut : public CQB_VemoCutter {
public:
    CQB_VemoCutter_Cricut();
    ~CQB_VemoCutter_Cricut() override;

    std::int32_t GetOriginCorner() const override { return 1; }
    std::int32_t GetMakerKind() const override { return tarnix::cutting::kCricutMakerKind; }
    std::unique_ptr<CQB_VemoDevice> CreateDevice() override;
    CQB_VemoCutterSettings* GetModelSettings() const override;
    void MirrorForDevice(double* deviceX, double* deviceY) const override;

private:
    std::unique_ptr<CQB_VemoCutterSettings_Cricut> settings_;
};
