// The values each tool holder of a cutter model cuts or draws with, and the records of all holders.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/objects/cut_records.h"
#include "geometry/path/cut_output.h"

class CQB_VemoBladePreset;
class CQB_VemoCutMaterialPreset;

namespace tarnix::cutting {
class ToolDataOwner;
}

// One holder's blade or pen values. The preset pointers point into the owner's managers; a preset
// deleted there is replaced, when the record next reads it, by its manager's current preset of
// the same kind.
class CQB_VemoCutterSettingsToolData : public tarnix::document::CutToolData,
                                       public tarnix::geometry::CutSettingsValues {
public:
    static constexpr std::int32_t kKindCut = 0;
    static constexpr std::int32_t kKindDraw = 1;

    // The defaults of every field; the owner's tool initialisers set the model's values.
    CQB_VemoCutterSettingsToolData(std::int32_t record_kind, std::int32_t index,
                                   tarnix::cutting::ToolDataOwner* record_owner);
    ~CQB_VemoCutterSettingsToolData() override;

    void SetKind(std::int32_t value) { kind = value; }
    std::int32_t GetKind() const { return kind; }
    void SetBladeOffsetMm(double millimetres);
    double GetBladeOffsetMm() const;
    double BladeOffsetIndexToMm(std::int32_t index) const;
    void SetOvercutMm(double millimetres);
    double GetOvercutMm() const;
    double OvercutIndexToMm(std::int32_t index) const;
    // Every field, owner, tool index, kind and preset pointers included.
    void CopyFrom(const CQB_VemoCutterSettingsToolData& other);

    void ApplyBladePreset(const CQB_VemoBladePreset* preset);
    void ApplyMaterialPreset(const CQB_VemoCutMaterialPreset* preset);
    void StoreIntoBladePreset(CQB_VemoBladePreset* preset) const;
    void StoreIntoMaterialPreset(CQB_VemoCutMaterialPreset* preset, bool all_values) const;

    CQB_VemoCutMaterialPreset* GetMaterialPreset() const;
    void SetMaterialPreset(CQB_VemoCutMaterialPreset* preset);
    CQB_VemoCutMaterialPreset* FindMaterialPresetEntry(std::int32_t* index) const;
    CQB_VemoBladePreset* GetBladePreset() const;
    void SetBladePreset(CQB_VemoBladePreset* preset);
    CQB_VemoBladePreset* FindBladePresetEntry(std::int32_t* index) const;

    std::unique_ptr<CQB_VemoCutterSettingsToolData> CloneToolData() const;
    std::unique_ptr<tarnix::document::CutToolData> Clone() const override;
    // The passes the sub-path sender cuts with this tool.
    int GetPassCount() const override { return passes; }

    tarnix::cutting::ToolDataOwner* GetOwner() const { return owner; }

    bool force_cut_and_draw = false;
    bool blade_pen_prompt = false;
    bool work_byte = false;
    bool blade_preset_marker = false;
    std::int32_t blade_preset_variant = 0;
    double blade_offset = 0.0;
    double overcut = 0.0;
    std::int32_t speed = 0;
    std::int32_t pressure = 0;
    std::int32_t second_pressure = 0;
    std::int32_t qi = 0;
    std::int32_t blade_offset_index = 0;
    std::int32_t overcut_index = 0;
    std::int32_t passes = 1;
    std::int32_t blade_depth = 1;
    std::int32_t start_z_depth = 0;
    std::int32_t end_z_depth = 0;
    std::int32_t move_speed = 0;
    std::int32_t plunge_speed = 0;
    std::int32_t lift_speed = 0;
    std::int32_t tool_index = 0;
    bool second_work_byte = false;
    tarnix::cutting::ToolDataOwner* owner = nullptr;
    std::int32_t kind = kKindCut;

private:
    CQB_VemoCutterSettingsToolData(const CQB_VemoCutterSettingsToolData&) = default;
    CQB_VemoCutterSettingsToolData& operator=(const CQB_VemoCutterSettingsToolData&) = default;

    // A preset pointer with the means to notice that its preset has been deleted.
    template <typename T>
    struct Link {
        T* preset = nullptr;
        std::weak_ptr<const void> life;
        std::int32_t kind = 0;
    };

    void set_material_link(CQB_VemoCutMaterialPreset* preset) const;
    void set_blade_link(CQB_VemoBladePreset* preset) const;

    mutable Link<CQB_VemoCutMaterialPreset> material_;
    mutable Link<CQB_VemoBladePreset> blade_;
};

// One cut record and one draw record per tool holder, and which of the two each holder uses.
class CQB_VemoCutterSettingsToolDataManager {
public:
    // Holders a model may have; a larger tool count is cut to it.
    static constexpr std::int32_t kMaxToolHolders = 64;
    using Visit = std::function<void(CQB_VemoCutterSettingsToolData& record, std::int32_t position)>;

    explicit CQB_VemoCutterSettingsToolDataManager(tarnix::cutting::ToolDataOwner* manager_owner);
    CQB_VemoCutterSettingsToolDataManager(const CQB_VemoCutterSettingsToolDataManager&) = delete;
    CQB_VemoCutterSettingsToolDataManager& operator=(const CQB_VemoCutterSettingsToolDataManager&) =
        delete;
    virtual ~CQB_VemoCutterSettingsToolDataManager();

    // Every cut record, then every draw record, each list counted from 0.
    void ForEachTool(const Visit& visit);
    virtual void VisitTool(const Visit& visit, CQB_VemoCutterSettingsToolData& record,
                           std::int32_t position);

    // Appends a cut and a draw record per holder of the owner; the second holder carries a pen.
    bool BuildToolData();
    // The record the holder uses; null outside the holders.
    CQB_VemoCutterSettingsToolData* GetToolData(std::int32_t index) const;
    // The record at the index, the list's first one out of range, null for an empty list.
    CQB_VemoCutterSettingsToolData* GetCutToolAt(std::int32_t index) const;
    CQB_VemoCutterSettingsToolData* GetDrawToolAt(std::int32_t index) const;

    std::int32_t GetCutToolCount() const { return static_cast<std::int32_t>(cut_.size()); }
    std::int32_t GetDrawToolCount() const { return static_cast<std::int32_t>(draw_.size()); }
    const std::vector<std::int32_t>& GetHolderKinds() const { return holder_kinds_; }
    bool SetHolderKind(std::int32_t holder, std::int32_t kind);
    std::int32_t GetCurrentToolIndex() const { return current_tool_; }
    void SetCurrentToolIndex(std::int32_t index) { current_tool_ = index; }

private:
    std::vector<std::unique_ptr<CQB_VemoCutterSettingsToolData>> cut_;
    std::vector<std::unique_ptr<CQB_VemoCutterSettingsToolData>> draw_;
    std::vector<std::int32_t> holder_kinds_;
    std::int32_t current_tool_ = 0;
    tarnix::cutting::ToolDataOwner* owner_;
};
