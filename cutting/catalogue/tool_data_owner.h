// What a tool holder's data record needs of the cutter model settings that own it.
#pragma once

#include <cstdint>

class CQB_VemoBladePresetManager;
class CQB_VemoCutMaterialPresetManager;
class CQB_VemoCutterSettingsToolData;

namespace tarnix::cutting {

// The model settings record implements it: unit conversions, the model's tool defaults and the
// preset managers the records take their presets from.
class ToolDataOwner {
public:
    static constexpr std::int32_t kUnitInches = 0;
    static constexpr std::int32_t kUnitMillimetres = 1;

    virtual ~ToolDataOwner() = default;

    virtual double ToDeviceX(double value, std::int32_t unit) const = 0;
    virtual double FromDeviceX(double value, std::int32_t unit) const = 0;
    virtual double BladeOffsetIndexToMm(std::int32_t index) const = 0;
    virtual double OvercutIndexToMm(std::int32_t index) const = 0;
    virtual void InitCutToolData(CQB_VemoCutterSettingsToolData* tool) = 0;
    virtual void InitDrawToolData(CQB_VemoCutterSettingsToolData* tool) = 0;
    virtual std::int32_t GetToolCount() const = 0;
    // The managers in use (a model with two heads points them at the current head's).
    virtual CQB_VemoBladePresetManager* GetBladePresetManager() = 0;
    virtual CQB_VemoCutMaterialPresetManager* GetMaterialPresetManager() = 0;
    virtual CQB_VemoBladePresetManager* GetOwnBladePresetManager(std::int32_t head) = 0;
};

}  // namespace tarnix::cutting
