// Blade presets, their managers and the "Blade_%s.xml" preset file.
#include "cutting/catalogue/blade_preset.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "core/files/file_path.h"
#include "core/settings/prefs_manager.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/detail/preset_xml.h"

namespace {

namespace pd = tarnix::cutting::detail;
using tarnix::core::xml_attribute;

bool has(std::uint32_t mask, std::uint32_t bit) {
    return (mask & bit) != 0;
}

// The blade values of a preset element, in the order they are written.
using B = CQB_VemoBladePreset;
constexpr pd::MaskedInt<B> kBladeInts[] = {
    {"bo", B::kBladeOffset, &B::blade_offset},
    {"boi", B::kBladeOffsetIndex, &B::blade_offset_index},
    {"ov", B::kOvercut, &B::overcut},
    {"ovi", B::kOvercutIndex, &B::overcut_index},
};

// The probe's blade values, kind, marker and variant bits found in the preset.
bool probe_matches(const CQB_VemoBladePreset& probe, const CQB_VemoBladePreset& preset) {
    using P = CQB_VemoBladePreset;
    if (preset.kind != probe.kind) {
        return false;
    }
    if (has(probe.mask, P::kBladeOffset)) {
        if (preset.blade_offset != probe.blade_offset) {
            return false;
        }
    } else if (has(probe.mask, P::kBladeOffsetIndex) &&
               preset.blade_offset_index != probe.blade_offset_index) {
        return false;
    }
    if (has(probe.mask, P::kOvercut)) {
        if (preset.overcut != probe.overcut) {
            return false;
        }
    } else if (has(probe.mask, P::kOvercutIndex) && preset.overcut_index != probe.overcut_index) {
        return false;
    }
    for (std::uint32_t bit : {P::kMarker, P::kVariant1, P::kVariant2, P::kVariant3}) {
        if (has(probe.mask, bit) && !has(preset.mask, bit)) {
            return false;
        }
    }
    return true;
}

using PresetList = std::vector<std::unique_ptr<CQB_VemoBladePreset>>;

CQB_VemoBladePreset* preset_at(const PresetList& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? list[static_cast<std::size_t>(index)].get()
               : nullptr;
}

// The first preset of the list the probe matches; `*index` gets its place plus `index_base`.
CQB_VemoBladePreset* find_match_in(const PresetList& list, std::int32_t index_base,
                                   const CQB_VemoBladePreset* probe, std::int32_t* index) {
    if (probe == nullptr || probe->mask == 0) {
        return nullptr;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (probe_matches(*probe, *list[i])) {
            if (index != nullptr) {
                *index = index_base + static_cast<std::int32_t>(i);
            }
            return list[i].get();
        }
    }
    return nullptr;
}

}  // namespace

CQB_VemoBladePreset::CQB_VemoBladePreset(const wchar_t* preset_name, std::int32_t first,
                                         std::int32_t second, std::uint32_t value_mask,
                                         std::int32_t preset_kind)
    : mask(value_mask), initial_mask(value_mask), name(preset_name), kind(preset_kind) {
    if (has(value_mask, kBladeOffsetIndex)) {
        blade_offset_index = first;
    } else {
        blade_offset = first;
    }
    if (has(value_mask, kOvercutIndex)) {
        overcut_index = second;
    } else {
        overcut = second;
    }
}

void CQB_VemoBladePreset::CopyValues(const CQB_VemoBladePreset& other) {
    mask = other.mask;
    if (has(mask, kBladeOffset)) {
        blade_offset = other.blade_offset;
    }
    if (has(mask, kBladeOffsetIndex)) {
        blade_offset_index = other.blade_offset_index;
    }
    if (has(mask, kOvercut)) {
        overcut = other.overcut;
    }
    if (has(mask, kOvercutIndex)) {
        overcut_index = other.overcut_index;
    }
}

CQB_VemoBladePreset& CQB_VemoBladePreset::AssignMasked(const CQB_VemoBladePreset& other) {
    CopyValues(other);
    locked = other.locked;
    if (&other != this) {
        name.Assign(other.name);
    }
    kind = other.kind;
    return *this;
}

bool CQB_VemoBladePreset::Matches(const CQB_VemoBladePreset& other) const {
    if ((has(mask, kBladeOffset) && other.blade_offset != blade_offset) ||
        (has(mask, kBladeOffsetIndex) && other.blade_offset_index != blade_offset_index) ||
        (has(mask, kOvercut) && other.overcut != overcut) ||
        (has(mask, kOvercutIndex) && other.overcut_index != overcut_index)) {
        return false;
    }
    for (std::uint32_t bit : {kVariant1, kVariant2, kVariant3}) {
        if (has(mask, bit) && !has(other.mask, bit)) {
            return false;
        }
    }
    return name.Equals(other.name.c_str(), true);
}

bool CQB_VemoBladePreset::ReadXml(const CQB_XmlNode& node) {
    xmlNodePtr element = node.GetNode();
    if (element == nullptr) {
        return false;
    }
    mask = 0;
    xml_attribute(element, "name", name);
    pd::read_masked_ints(element, kBladeInts, *this);
    pd::read_kind(element, *this);
    return true;
}

void CQB_VemoBladePreset::WriteXml(CQB_XmlWriter& writer) const {
    pd::write_preset_name(writer, name);
    pd::write_masked_ints(writer, kBladeInts, *this);
    pd::write_kind(writer, *this);
    writer.WriteRaw(" />\n");
}

void CQB_VemoBladePreset::SaveKeys(CQB_PrefsManager& store, const wchar_t* prefix) const {
    store.WriteString(pd::key_name(prefix, L"_name").c_str(), name.c_str());
    store.WriteDword(pd::key_name(prefix, L"_offset").c_str(), blade_offset);
    pd::save_kind_key(store, prefix, *this);
}

void CQB_VemoBladePreset::LoadKeys(CQB_PrefsManager& store, const wchar_t* prefix) {
    pd::load_name_key(store, prefix, name);
    store.ReadDword(pd::key_name(prefix, L"_offset").c_str(), blade_offset);
    pd::load_kind_key(store, prefix, *this);
}

CQB_VemoBladePresetManager::CQB_VemoBladePresetManager()
    // The constant, not value_mask_: the entries are made before that member is.
    : custom_cut_(pd::kCustomCutName, 0, 0, kDefaultValueMask, CQB_VemoBladePreset::kKindCut),
      custom_draw_(pd::kCustomDrawName, 0, 0, kDefaultValueMask, CQB_VemoBladePreset::kKindDraw) {
    current_ = &custom_cut_;
}

CQB_VemoBladePresetManager::~CQB_VemoBladePresetManager() {
    Clear();
    // A view that outlives its source falls back to its own, empty lists.
    for (CQB_VemoBladePresetManagerRef* child : children_) {
        child->source_ = child;
    }
}

const CQB_VemoBladePresetManager* CQB_VemoBladePresetManager::GetSource() const {
    return const_cast<CQB_VemoBladePresetManager*>(this)->GetSource();
}

void CQB_VemoBladePresetManager::SetValueMask(std::uint32_t mask) {
    value_mask_ = mask;
    custom_cut_.mask = mask;
    custom_draw_.mask = mask;
}

void CQB_VemoBladePresetManager::let_go(const CQB_VemoBladePreset* preset) {
    if (current_ == preset) {
        CQB_VemoBladePreset& entry =
            preset->kind == CQB_VemoBladePreset::kKindDraw ? custom_draw_ : custom_cut_;
        entry.CopyValues(*preset);
        current_ = &entry;
    }
    if (default_cut_ == preset) {
        default_cut_ = nullptr;
    }
    if (default_draw_ == preset) {
        default_draw_ = nullptr;
    }
}

void CQB_VemoBladePresetManager::forget_preset(const CQB_VemoBladePreset* preset) {
    let_go(preset);
    for (CQB_VemoBladePresetManagerRef* child : children_) {
        child->let_go(preset);
    }
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::Clear() {
    for (auto* list : {&built_in_, &user_}) {
        for (const auto& preset : *list) {
            forget_preset(preset.get());
        }
        list->clear();
    }
    current_ = &custom_cut_;
    default_cut_ = nullptr;
    default_draw_ = nullptr;
    return &custom_cut_;
}

bool CQB_VemoBladePresetManager::LoadFile(const CQB_FilePath& path, bool clear_first) {
    return tarnix::cutting::detail::load_preset_file(*this, path, clear_first);
}

bool CQB_VemoBladePresetManager::ReadDocument(const CQB_XmlReader& reader) {
    return tarnix::cutting::detail::read_preset_lists<CQB_VemoBladePreset>(
        reader, "blade_presets", name_, [this](std::unique_ptr<CQB_VemoBladePreset> preset) {
            preset->locked = false;
            AddUserPreset(std::move(preset));
        });
}

bool CQB_VemoBladePresetManager::SaveFile(const CQB_FilePath& path, bool force) {
    if (!force && modified_ == 0) {
        return true;
    }
    return tarnix::cutting::detail::write_preset_file(path, "blade_presets", name_,
                                                      GetSource()->user_);
}

bool CQB_VemoBladePresetManager::AddBuiltInPreset(std::unique_ptr<CQB_VemoBladePreset> preset,
                                                  bool select) {
    if (!preset) {
        return false;
    }
    CQB_VemoBladePreset* added = preset.get();
    added->locked = true;
    GetSource()->built_in_.push_back(std::move(preset));
    if (select) {
        current_ = added;
    }
    if (added->kind == CQB_VemoBladePreset::kKindCut && (default_cut_ == nullptr || select)) {
        default_cut_ = added;
    } else if (added->kind == CQB_VemoBladePreset::kKindDraw &&
               (default_draw_ == nullptr || select)) {
        default_draw_ = added;
    }
    return true;
}

bool CQB_VemoBladePresetManager::AddUserPreset(std::unique_ptr<CQB_VemoBladePreset> preset) {
    if (!preset) {
        return false;
    }
    preset->locked = false;
    auto& list = GetSource()->user_;
    // Greatest name first; equal names after the ones already listed.
    auto at = std::find_if(list.begin(), list.end(), [&preset](const auto& listed) {
        return wcscasecmp(listed->name.c_str(), preset->name.c_str()) < 0;
    });
    list.insert(at, std::move(preset));
    return true;
}

bool CQB_VemoBladePresetManager::RemoveUserPresetAt(std::int32_t index) {
    CQB_VemoBladePresetManager* source = GetSource();
    if (index < 0 || index >= source->GetUserCount()) {
        return false;
    }
    const CQB_VemoBladePreset* preset = source->user_[static_cast<std::size_t>(index)].get();
    // Views of the source and this manager's own current preset all let go before the delete.
    source->forget_preset(preset);
    if (source != this) {
        let_go(preset);
    }
    source->user_.erase(source->user_.begin() + index);
    return true;
}

bool CQB_VemoBladePresetManager::RemoveUserPreset(const CQB_VemoBladePreset* preset) {
    const auto& list = GetSource()->user_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == preset) {
            return RemoveUserPresetAt(static_cast<std::int32_t>(i));
        }
    }
    return true;
}

std::int32_t CQB_VemoBladePresetManager::GetBuiltInCount() const {
    return static_cast<std::int32_t>(GetSource()->built_in_.size());
}

std::int32_t CQB_VemoBladePresetManager::GetUserCount() const {
    return static_cast<std::int32_t>(GetSource()->user_.size());
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::GetBuiltInAt(std::int32_t index) {
    return preset_at(GetSource()->built_in_, index);
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::GetUserAt(std::int32_t index) {
    return preset_at(GetSource()->user_, index);
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::GetAt(std::int32_t index) {
    const std::int32_t n = GetBuiltInCount();
    if (index < n) {
        return GetBuiltInAt(index);
    }
    if (index == n) {
        return &custom_cut_;
    }
    return GetUserAt(index - n - 1);
}

std::int32_t CQB_VemoBladePresetManager::IndexOf(const CQB_VemoBladePreset* preset) const {
    if (preset == nullptr) {
        return -1;
    }
    const CQB_VemoBladePresetManager* source = GetSource();
    const std::int32_t n = GetBuiltInCount();
    for (std::size_t i = 0; i < source->built_in_.size(); ++i) {
        if (source->built_in_[i].get() == preset) {
            return static_cast<std::int32_t>(i);
        }
    }
    if (preset == &custom_cut_) {
        return n;
    }
    for (std::size_t i = 0; i < source->user_.size(); ++i) {
        if (source->user_[i].get() == preset) {
            return n + 1 + static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::FindMatch(const CQB_VemoBladePreset* probe,
                                                           std::int32_t* index,
                                                           std::int32_t unused) {
    if (CQB_VemoBladePreset* found = FindMatchBuiltIn(probe, index)) {
        return found;
    }
    return FindMatchUser(probe, index);
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::FindMatchBuiltIn(
    const CQB_VemoBladePreset* probe, std::int32_t* index) {
    return find_match_in(GetSource()->built_in_, 0, probe, index);
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::FindMatchUser(const CQB_VemoBladePreset* probe,
                                                               std::int32_t* index) {
    return find_match_in(GetSource()->user_, GetBuiltInCount() + 1, probe, index);
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::FindMatchOrCustom(
    const CQB_VemoBladePreset* probe, std::uint32_t flags, std::int32_t* index) {
    if (probe == nullptr) {
        return nullptr;
    }
    if (CQB_VemoBladePreset* found = FindMatch(probe, index)) {
        return found;
    }
    CQB_VemoBladePreset* entry = &custom_cut_;
    std::int32_t entry_index = GetBuiltInCount();
    if (probe->kind == CQB_VemoBladePreset::kKindDraw) {
        entry = default_draw_ != nullptr ? default_draw_ : &custom_draw_;
        entry_index = IndexOf(entry);
    }
    if (has(flags, kFindNameMustMatch) && !entry->name.Equals(probe->name.c_str(), true)) {
        return nullptr;
    }
    if (index != nullptr) {
        *index = entry_index;
    }
    return entry;
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::GetCurrentPreset(std::int32_t* index) {
    const std::int32_t at = current_ != nullptr ? IndexOf(current_) : -1;
    if (at < 0) {
        return nullptr;
    }
    if (index != nullptr) {
        *index = at;
    }
    return current_;
}

void CQB_VemoBladePresetManager::SetCurrentPreset(CQB_VemoBladePreset* preset) {
    if (preset != nullptr && IndexOf(preset) >= 0) {
        current_ = preset;
    } else if (preset != nullptr && preset->kind == CQB_VemoBladePreset::kKindDraw) {
        current_ = default_draw_;
    } else {
        current_ = &custom_cut_;
    }
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::SelectPresetAt(std::int32_t index) {
    CQB_VemoBladePreset* preset = index >= 0 ? GetAt(index) : nullptr;
    current_ = preset != nullptr ? preset : &custom_cut_;
    return current_;
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::FindBuiltInPresetByName(const wchar_t* name,
                                                                         std::int32_t* index) {
    if (name == nullptr) {
        return nullptr;
    }
    const auto& list = GetSource()->built_in_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->name.Equals(name, true)) {
            if (index != nullptr) {
                *index = static_cast<std::int32_t>(i);
            }
            return list[i].get();
        }
    }
    const std::int32_t n = GetBuiltInCount();
    CQB_VemoBladePreset* entry = nullptr;
    if (custom_cut_.name.Equals(name, true)) {
        entry = &custom_cut_;
    } else if (custom_draw_.name.Equals(name, true)) {
        entry = &custom_draw_;
    }
    if (entry != nullptr && index != nullptr) {
        *index = entry == &custom_cut_ ? n : n + 1;
    }
    return entry;
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::FindPresetByName(const wchar_t* name,
                                                                  std::int32_t* index) {
    if (name == nullptr) {
        return nullptr;
    }
    const auto& list = GetSource()->user_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (wcscasecmp(list[i]->name.c_str(), name) == 0) {
            if (index != nullptr) {
                *index = GetBuiltInCount() + 1 + static_cast<std::int32_t>(i);
            }
            return list[i].get();
        }
    }
    return nullptr;
}

CQB_VemoBladePreset* CQB_VemoBladePresetManager::GetCurrentOfKind(std::int32_t kind) {
    if (current_ != nullptr && current_->kind == kind) {
        return current_;
    }
    return kind == CQB_VemoBladePreset::kKindDraw ? &custom_draw_ : &custom_cut_;
}

CQB_VemoBladePresetManagerRef::CQB_VemoBladePresetManagerRef(CQB_VemoBladePresetManager& source)
    : source_(&source) {
    source.children_.push_back(this);
}

CQB_VemoBladePresetManagerRef::~CQB_VemoBladePresetManagerRef() {
    if (source_ != this) {
        auto& siblings = source_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}
