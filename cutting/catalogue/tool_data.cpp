// Tool holder records: unit conversions, presets applied to and stored from them, all holders.
#include "cutting/catalogue/tool_data.h"

#include <algorithm>

#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data_owner.h"

namespace {

using B = CQB_VemoBladePreset;
using M = CQB_VemoCutMaterialPreset;
using tarnix::cutting::ToolDataOwner;

bool has(std::uint32_t mask, std::uint32_t bit) {
    return (mask & bit) != 0;
}

// The masked values a material preset and a record share, field for field.
struct SharedValue {
    std::uint32_t bit;
    std::int32_t M::*preset_field;
    std::int32_t CQB_VemoCutterSettingsToolData::*record_field;
};
using R = CQB_VemoCutterSettingsToolData;
constexpr SharedValue kShared[] = {
    {M::kBd, &M::bd, &R::blade_depth},
    {M::kPasses, &M::passes, &R::passes},
    {M::kSpeed, &M::speed, &R::speed},
    {M::kPressure, &M::pressure, &R::pressure},
    {M::kSecondPressure, &M::second_pressure, &R::second_pressure},
    {M::kQi, &M::qi, &R::qi},
    {M::kMoveSpeed, &M::move_speed, &R::move_speed},
    {M::kLiftSpeed, &M::lift_speed, &R::lift_speed},
    {M::kPlungeSpeed, &M::plunge_speed, &R::plunge_speed},
    {M::kStartZDepth, &M::start_z_depth, &R::start_z_depth},
    {M::kEndZDepth, &M::end_z_depth, &R::end_z_depth},
};

}  // namespace

CQB_VemoCutterSettingsToolData::CQB_VemoCutterSettingsToolData(std::int32_t record_kind,
                                                               std::int32_t index,
                                                               ToolDataOwner* record_owner)
    : tool_index(index), owner(record_owner), kind(record_kind) {}

CQB_VemoCutterSettingsToolData::~CQB_VemoCutterSettingsToolData() = default;

void CQB_VemoCutterSettingsToolData::SetBladeOffsetMm(double millimetres) {
    if (owner != nullptr) {
        blade_offset = owner->ToDeviceX(millimetres, ToolDataOwner::kUnitMillimetres);
    }
}

double CQB_VemoCutterSettingsToolData::GetBladeOffsetMm() const {
    return owner != nullptr ? owner->FromDeviceX(blade_offset, ToolDataOwner::kUnitMillimetres)
                            : 0.0;
}

double CQB_VemoCutterSettingsToolData::BladeOffsetIndexToMm(std::int32_t index) const {
    return owner != nullptr ? owner->BladeOffsetIndexToMm(index) : 0.0;
}

void CQB_VemoCutterSettingsToolData::SetOvercutMm(double millimetres) {
    if (owner != nullptr) {
        overcut = owner->ToDeviceX(millimetres, ToolDataOwner::kUnitMillimetres);
    }
}

double CQB_VemoCutterSettingsToolData::GetOvercutMm() const {
    return owner != nullptr ? owner->FromDeviceX(overcut, ToolDataOwner::kUnitMillimetres) : 0.0;
}

double CQB_VemoCutterSettingsToolData::OvercutIndexToMm(std::int32_t index) const {
    return owner != nullptr ? owner->OvercutIndexToMm(index) : 0.0;
}

void CQB_VemoCutterSettingsToolData::CopyFrom(const CQB_VemoCutterSettingsToolData& other) {
    if (&other != this) {
        *this = other;
    }
}

void CQB_VemoCutterSettingsToolData::ApplyBladePreset(const CQB_VemoBladePreset* preset) {
    if (preset == nullptr) {
        return;
    }
    if (preset->kind == B::kKindCut || preset->kind == B::kKindDraw) {
        kind = preset->kind;
    }
    if (has(preset->mask, B::kBladeOffset)) {
        blade_offset = preset->blade_offset;
    } else if (has(preset->mask, B::kBladeOffsetIndex)) {
        blade_offset_index = preset->blade_offset_index;
    }
    if (has(preset->mask, B::kOvercut)) {
        overcut = preset->overcut;
    } else if (has(preset->mask, B::kOvercutIndex)) {
        overcut_index = preset->overcut_index;
    }
    blade_preset_marker = has(preset->mask, B::kMarker);
    blade_preset_variant = has(preset->mask, B::kVariant1)   ? 1
                           : has(preset->mask, B::kVariant2) ? 2
                           : has(preset->mask, B::kVariant3) ? 3
                                                             : 0;
}

void CQB_VemoCutterSettingsToolData::ApplyMaterialPreset(const CQB_VemoCutMaterialPreset* preset) {
    if (preset == nullptr) {
        return;
    }
    const std::uint32_t mask = preset->mask;
    for (const SharedValue& value : kShared) {
        if (has(mask, value.bit)) {
            this->*value.record_field = preset->*value.preset_field;
        }
    }
    if (has(mask, M::kBladeOffset)) {
        blade_offset = preset->blade_offset;
    } else if (has(mask, M::kBladeOffsetSecond)) {
        blade_offset_index = preset->blade_offset_second;
    }
    if (has(mask, M::kOvercut)) {
        overcut = preset->overcut;
    } else if (has(mask, M::kOvercutSecond)) {
        overcut_index = preset->overcut_second;
    }
    if (!has(mask, M::kHolder) || owner == nullptr) {
        return;
    }
    CQB_VemoBladePresetManager* blades = owner->GetOwnBladePresetManager(0);
    if (blades == nullptr) {
        return;
    }
    CQB_VemoBladePreset* found = nullptr;
    if (preset->holder_tool_byte != 0) {
        found = blades->FindBuiltInPresetByName(preset->holder.c_str(), nullptr);
    }
    if (found == nullptr) {
        // A stand-in for the record's own blade values, in the form the material preset uses.
        CQB_VemoBladePreset probe;
        probe.kind = B::kKindCut;
        if (has(mask, M::kBladeOffsetSecond) || has(mask, M::kOvercutSecond)) {
            probe.mask = B::kBladeOffsetIndex | B::kOvercutIndex;
            probe.blade_offset_index = blade_offset_index;
            probe.overcut_index = overcut_index;
        } else {
            probe.mask = B::kBladeOffset | B::kOvercut;
            probe.blade_offset = static_cast<std::int32_t>(blade_offset);
            probe.overcut = static_cast<std::int32_t>(overcut);
        }
        found = blades->FindMatch(&probe, nullptr);
    }
    if (preset->kind == M::kKindCut && (found == nullptr || found->kind != B::kKindCut)) {
        found = blades->GetDefaultCutPreset() != nullptr ? blades->GetDefaultCutPreset()
                                                         : blades->GetCustomCutEntry();
    } else if (preset->kind == M::kKindDraw &&
               (found == nullptr || found->kind != B::kKindDraw)) {
        found = blades->GetDefaultDrawPreset() != nullptr ? blades->GetDefaultDrawPreset()
                                                          : blades->GetCustomDrawEntry();
    }
    // A custom entry stands for the record's own blade values: it takes them rather than
    // handing its old ones back.
    if (found == blades->GetCustomCutEntry() || found == blades->GetCustomDrawEntry()) {
        StoreIntoBladePreset(found);
    }
    SetBladePreset(found);
}

void CQB_VemoCutterSettingsToolData::StoreIntoBladePreset(CQB_VemoBladePreset* preset) const {
    if (preset == nullptr) {
        return;
    }
    if (kind == kKindCut || kind == kKindDraw) {
        preset->kind = kind;
    }
    if (has(preset->mask, B::kBladeOffset)) {
        preset->blade_offset = static_cast<std::int32_t>(blade_offset);
    } else if (has(preset->mask, B::kBladeOffsetIndex)) {
        preset->blade_offset_index = blade_offset_index;
    }
    if (has(preset->mask, B::kOvercut)) {
        preset->overcut = static_cast<std::int32_t>(overcut);
    } else if (has(preset->mask, B::kOvercutIndex)) {
        preset->overcut_index = overcut_index;
    }
}

void CQB_VemoCutterSettingsToolData::StoreIntoMaterialPreset(CQB_VemoCutMaterialPreset* preset,
                                                             bool all_values) const {
    if (preset == nullptr) {
        return;
    }
    const std::uint32_t mask = preset->mask;
    for (const SharedValue& value : kShared) {
        if (all_values || has(mask, value.bit)) {
            preset->*value.preset_field = this->*value.record_field;
        }
    }
    if (all_values || has(mask, M::kBladeOffset)) {
        preset->blade_offset = static_cast<std::int32_t>(blade_offset);
    } else if (has(mask, M::kBladeOffsetSecond)) {
        preset->blade_offset_second = blade_offset_index;
    }
    if (all_values || has(mask, M::kOvercut)) {
        preset->overcut = static_cast<std::int32_t>(overcut);
    } else if (has(mask, M::kOvercutSecond)) {
        preset->overcut_second = overcut_index;
    }
}

void CQB_VemoCutterSettingsToolData::set_material_link(CQB_VemoCutMaterialPreset* preset) const {
    material_.preset = preset;
    material_.life = preset != nullptr ? preset->WatchLife() : std::weak_ptr<const void>();
    material_.kind = preset != nullptr ? preset->kind : M::kKindCut;
}

void CQB_VemoCutterSettingsToolData::set_blade_link(CQB_VemoBladePreset* preset) const {
    blade_.preset = preset;
    blade_.life = preset != nullptr ? preset->WatchLife() : std::weak_ptr<const void>();
    blade_.kind = preset != nullptr ? preset->kind : B::kKindCut;
}

CQB_VemoCutMaterialPreset* CQB_VemoCutterSettingsToolData::GetMaterialPreset() const {
    if (material_.preset != nullptr && material_.life.expired()) {
        CQB_VemoCutMaterialPresetManager* presets =
            owner != nullptr ? owner->GetMaterialPresetManager() : nullptr;
        set_material_link(presets != nullptr ? presets->GetCurrentOfKind(material_.kind)
                                             : nullptr);
    }
    return material_.preset;
}

void CQB_VemoCutterSettingsToolData::SetMaterialPreset(CQB_VemoCutMaterialPreset* preset) {
    set_material_link(preset);
    ApplyMaterialPreset(preset);
}

CQB_VemoCutMaterialPreset* CQB_VemoCutterSettingsToolData::FindMaterialPresetEntry(
    std::int32_t* index) const {
    CQB_VemoCutMaterialPresetManager* presets =
        owner != nullptr ? owner->GetMaterialPresetManager() : nullptr;
    if (presets == nullptr) {
        return nullptr;
    }
    return presets->FindMatchOrCustom(GetMaterialPreset(), 0x10001, index);
}

CQB_VemoBladePreset* CQB_VemoCutterSettingsToolData::GetBladePreset() const {
    if (blade_.preset != nullptr && blade_.life.expired()) {
        CQB_VemoBladePresetManager* blades = nullptr;
        if (owner != nullptr) {
            blades = owner->GetBladePresetManager();
            if (blades == nullptr) {
                blades = owner->GetOwnBladePresetManager(0);
            }
        }
        set_blade_link(blades != nullptr ? blades->GetCurrentOfKind(blade_.kind) : nullptr);
    }
    return blade_.preset;
}

void CQB_VemoCutterSettingsToolData::SetBladePreset(CQB_VemoBladePreset* preset) {
    set_blade_link(preset);
    ApplyBladePreset(preset);
}

CQB_VemoBladePreset* CQB_VemoCutterSettingsToolData::FindBladePresetEntry(
    std::int32_t* index) const {
    CQB_VemoBladePresetManager* blades =
        owner != nullptr ? owner->GetBladePresetManager() : nullptr;
    if (blades == nullptr) {
        return nullptr;
    }
    return blades->FindMatchOrCustom(GetBladePreset(), 0x10001, index);
}

std::unique_ptr<CQB_VemoCutterSettingsToolData> CQB_VemoCutterSettingsToolData::CloneToolData()
    const {
    return std::unique_ptr<CQB_VemoCutterSettingsToolData>(
        new CQB_VemoCutterSettingsToolData(*this));
}

std::unique_ptr<tarnix::document::CutToolData> CQB_VemoCutterSettingsToolData::Clone() const {
    return CloneToolData();
}

CQB_VemoCutterSettingsToolDataManager::CQB_VemoCutterSettingsToolDataManager(
    ToolDataOwner* manager_owner)
    : owner_(manager_owner) {}

CQB_VemoCutterSettingsToolDataManager::~CQB_VemoCutterSettingsToolDataManager() = default;

void CQB_VemoCutterSettingsToolDataManager::ForEachTool(const Visit& visit) {
    for (auto* list : {&cut_, &draw_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            VisitTool(visit, *(*list)[i], static_cast<std::int32_t>(i));
        }
    }
}

void CQB_VemoCutterSettingsToolDataManager::VisitTool(const Visit& visit,
                                                      CQB_VemoCutterSettingsToolData& record,
                                                      std::int32_t position) {
    if (visit) {
        visit(record, position);
    }
}

bool CQB_VemoCutterSettingsToolDataManager::BuildToolData() {
    if (owner_ == nullptr) {
        return false;
    }
    const std::int32_t count = std::clamp(owner_->GetToolCount(), 0, kMaxToolHolders);
    for (std::int32_t i = 0; i < count; ++i) {
        auto cut = std::make_unique<CQB_VemoCutterSettingsToolData>(
            CQB_VemoCutterSettingsToolData::kKindCut, i, owner_);
        owner_->InitCutToolData(cut.get());
        cut_.push_back(std::move(cut));
        auto draw = std::make_unique<CQB_VemoCutterSettingsToolData>(
            CQB_VemoCutterSettingsToolData::kKindDraw, i, owner_);
        owner_->InitDrawToolData(draw.get());
        draw_.push_back(std::move(draw));
        holder_kinds_.push_back(0);
    }
    // On a model with several holders the second holder carries a pen.
    if (count > 1) {
        holder_kinds_[1] = 1;
    }
    return true;
}

CQB_VemoCutterSettingsToolData* CQB_VemoCutterSettingsToolDataManager::GetToolData(
    std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= holder_kinds_.size()) {
        return nullptr;
    }
    return holder_kinds_[static_cast<std::size_t>(index)] == 1 ? GetDrawToolAt(index)
                                                               : GetCutToolAt(index);
}

namespace {

CQB_VemoCutterSettingsToolData* at_or_first(
    const std::vector<std::unique_ptr<CQB_VemoCutterSettingsToolData>>& list,
    std::int32_t index) {
    if (list.empty()) {
        return nullptr;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return list.front().get();
    }
    return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

CQB_VemoCutterSettingsToolData* CQB_VemoCutterSettingsToolDataManager::GetCutToolAt(
    std::int32_t index) const {
    return at_or_first(cut_, index);
}

CQB_VemoCutterSettingsToolData* CQB_VemoCutterSettingsToolDataManager::GetDrawToolAt(
    std::int32_t index) const {
    return at_or_first(draw_, index);
}

bool CQB_VemoCutterSettingsToolDataManager::SetHolderKind(std::int32_t holder, std::int32_t kind) {
    if (holder < 0 || static_cast<std::size_t>(holder) >= holder_kinds_.size()) {
        return false;
    }
    holder_kinds_[static_cast<std::size_t>(holder)] = kind == 1 ? 1 : 0;
    return true;
}
