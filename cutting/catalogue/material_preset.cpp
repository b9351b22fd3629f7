// Material presets, their group-entry form, their managers and the "Cut_%s.xml" preset file.
#include "cutting/catalogue/material_preset.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "core/files/file_path.h"
#include "core/settings/prefs_manager.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/detail/preset_xml.h"
#include "document/objects/object.h"

namespace {

namespace pd = tarnix::cutting::detail;
using P = CQB_VemoCutMaterialPreset;
using tarnix::core::xml_attribute;

bool has(std::uint32_t mask, std::uint32_t bit) {
    return (mask & bit) != 0;
}

bool given(const wchar_t* name) {
    return name != nullptr && name[0] != L'\0';
}

// The masked integer values with their bits, in the order they are compared and copied.
struct IntValue {
    std::uint32_t bit;
    std::int32_t P::*field;
};
constexpr IntValue kIntValues[] = {
    {P::kBd, &P::bd},
    {P::kBladeOffset, &P::blade_offset},
    {P::kBladeOffsetSecond, &P::blade_offset_second},
    {P::kOvercut, &P::overcut},
    {P::kOvercutSecond, &P::overcut_second},
    {P::kQi, &P::qi},
    {P::kPasses, &P::passes},
    {P::kStartZDepth, &P::start_z_depth},
    {P::kEndZDepth, &P::end_z_depth},
    {P::kMoveSpeed, &P::move_speed},
    {P::kSecondPressure, &P::second_pressure},
    {P::kPlungeSpeed, &P::plunge_speed},
    {P::kLiftSpeed, &P::lift_speed},
};

// Attributes of a preset element: name, bit and field of each number, in the written order.
constexpr pd::MaskedInt<P> kSpeedAndPressure[] = {
    {"speed", P::kSpeed, &P::speed},
    {"pressure", P::kPressure, &P::pressure},
};
constexpr pd::MaskedInt<P> kBeforeAbt[] = {
    {"bd", P::kBd, &P::bd},
    {"bo", P::kBladeOffset, &P::blade_offset},
    {"boi", P::kBladeOffsetSecond, &P::blade_offset_second},
    {"ov", P::kOvercut, &P::overcut},
    {"ovi", P::kOvercutSecond, &P::overcut_second},
    {"qi", P::kQi, &P::qi},
    {"mc", P::kPasses, &P::passes},
};
constexpr pd::MaskedInt<P> kAfterAbt[] = {
    {"szd", P::kStartZDepth, &P::start_z_depth}, {"ezd", P::kEndZDepth, &P::end_z_depth},
    {"msp", P::kMoveSpeed, &P::move_speed},      {"prssc", P::kSecondPressure, &P::second_pressure},
    {"plsp", P::kPlungeSpeed, &P::plunge_speed}, {"lfsp", P::kLiftSpeed, &P::lift_speed},
};

void write_bool(CQB_XmlWriter& writer, const char* name, bool value) {
    writer.WriteRaw(" ");
    writer.WriteRaw(name);
    writer.WriteRaw(value ? "=\"true\"" : "=\"false\"");
}

bool read_bool(xmlNodePtr element, const char* name, bool& out) {
    CQB_WString text;
    if (!xml_attribute(element, name, text)) {
        return false;
    }
    out = text.Equals(L"true", false);
    return true;
}

// The other ends of a remove: a view keeps one pointer list per owned list.
void erase_pointer(std::vector<P*>& list, const P* preset) {
    list.erase(std::remove(list.begin(), list.end(), preset), list.end());
}

}  // namespace

CQB_VemoCutMaterialPreset::CQB_VemoCutMaterialPreset(const wchar_t* preset_name,
                                                     std::int32_t preset_speed,
                                                     std::int32_t preset_pressure,
                                                     std::int32_t preset_kind)
    : name(preset_name),
      kind(preset_kind),
      pressure(preset_pressure),
      second_pressure(static_cast<std::int32_t>(preset_pressure * 0.6)),
      speed(preset_speed),
      move_speed(preset_speed),
      plunge_speed(preset_speed),
      lift_speed(preset_speed),
      mask(kSpeed | kPressure | kMoveSpeed) {}

bool CQB_VemoCutMaterialPreset::IsSameNameAndKind(const CQB_VemoCutMaterialPreset& other) const {
    return kind == other.kind && name.Equals(other.name.c_str(), true);
}

bool CQB_VemoCutMaterialPreset::values_match(const CQB_VemoCutMaterialPreset& other,
                                             bool with_kind) const {
    if ((with_kind && kind != other.kind) || pressure != other.pressure ||
        speed != other.speed || !name.Equals(other.name.c_str(), true)) {
        return false;
    }
    if (has(mask, kHolder) && !holder.Equals(other.holder.c_str(), true)) {
        return false;
    }
    for (const IntValue& value : kIntValues) {
        if (!has(mask, value.bit)) {
            continue;
        }
        // The second forms count only when the first form is not set.
        if ((value.bit == kBladeOffsetSecond && has(mask, kBladeOffset)) ||
            (value.bit == kOvercutSecond && has(mask, kOvercut))) {
            continue;
        }
        if (this->*value.field != other.*value.field) {
            return false;
        }
    }
    return !(has(mask, kAbt) && abt != other.abt) && !(has(mask, kCrs) && crs != other.crs);
}

bool CQB_VemoCutMaterialPreset::Matches(const CQB_VemoCutMaterialPreset& other,
                                        bool check_built_in) const {
    return values_match(other, true) && (!check_built_in || built_in == other.built_in);
}

bool CQB_VemoCutMaterialPreset::MatchesValues(const CQB_VemoCutMaterialPreset& other) const {
    return values_match(other, false);
}

void CQB_VemoCutMaterialPreset::CopyFrom(const CQB_VemoCutMaterialPreset& other) {
    if (&other == this) {
        return;
    }
    pressure = other.pressure;
    speed = other.speed;
    built_in = other.built_in;
    name.Assign(other.name);
    kind = other.kind;
    mask = other.mask;
    if (has(mask, kHolder)) {
        holder.Assign(other.holder);
    }
    for (const IntValue& value : kIntValues) {
        if (has(mask, value.bit)) {
            this->*value.field = other.*value.field;
        }
    }
    if (has(mask, kAbt)) {
        abt = other.abt;
    }
    if (has(mask, kCrs)) {
        crs = other.crs;
    }
}

bool CQB_VemoCutMaterialPreset::ReadXml(const CQB_XmlNode& node) {
    xmlNodePtr element = node.GetNode();
    if (element == nullptr) {
        return false;
    }
    xml_attribute(element, "name", name);
    pd::read_masked_ints(element, kSpeedAndPressure, *this);
    pd::read_masked_ints(element, kBeforeAbt, *this);
    pd::read_masked_ints(element, kAfterAbt, *this);
    if (read_bool(element, "abt", abt)) {
        mask |= kAbt;
    }
    if (read_bool(element, "crs", crs)) {
        mask |= kCrs;
    }
    CQB_WString text;
    if (xml_attribute(element, "h", text) && !text.IsEmpty()) {
        holder.Assign(text);
        mask |= kHolder;
    }
    pd::read_kind(element, *this);
    return true;
}

void CQB_VemoCutMaterialPreset::WriteXml(CQB_XmlWriter& writer) const {
    pd::write_preset_name(writer, name);
    pd::write_masked_ints(writer, kSpeedAndPressure, *this);
    pd::write_kind(writer, *this);
    if (has(mask, kHolder)) {
        writer.WriteRaw(" h=\"");
        writer.WriteEscapedString(holder);
        writer.WriteRaw("\"");
    }
    pd::write_masked_ints(writer, kBeforeAbt, *this);
    if (has(mask, kAbt)) {
        write_bool(writer, "abt", abt);
    }
    pd::write_masked_ints(writer, kAfterAbt, *this);
    if (has(mask, kCrs)) {
        write_bool(writer, "crs", crs);
    }
    writer.WriteRaw(" />\n");
}

void CQB_VemoCutMaterialPreset::SaveKeys(CQB_PrefsManager& store, const wchar_t* prefix) const {
    store.WriteString(pd::key_name(prefix, L"_name").c_str(), name.c_str());
    store.WriteDword(pd::key_name(prefix, L"_pressure").c_str(), pressure);
    store.WriteDword(pd::key_name(prefix, L"_speed").c_str(), speed);
    pd::save_kind_key(store, prefix, *this);
}

void CQB_VemoCutMaterialPreset::LoadKeys(CQB_PrefsManager& store, const wchar_t* prefix) {
    pd::load_name_key(store, prefix, name);
    store.ReadDword(pd::key_name(prefix, L"_pressure").c_str(), pressure);
    store.ReadDword(pd::key_name(prefix, L"_speed").c_str(), speed);
    pd::load_kind_key(store, prefix, *this);
}

std::unique_ptr<CQB_VemoCutMaterialPreset> CQB_VemoCutMaterialPreset::Clone() const {
    return std::make_unique<CQB_VemoCutMaterialPreset>(*this);
}

void CQB_VemoCutMaterialPreset::SetHolderFrom(const CQB_VemoBladePreset& blade) {
    holder.Assign(blade.name);
    holder_tool_byte = blade.locked ? 1 : 0;
    mask |= kHolder;
}

bool CQB_VemoCutMaterialPreset::IsSameAs(const tarnix::document::CutMaterialPreset& other) const {
    return kind == other.GetKind() && name.Equals(other.GetName().c_str(), true);
}

void CQB_VemoCutMaterialPreset::CopyFrom(const tarnix::document::CutMaterialPreset& other) {
    if (const auto* preset = dynamic_cast<const CQB_VemoCutMaterialPreset*>(&other)) {
        CopyFrom(*preset);
        return;
    }
    name.Assign(other.GetName());
    kind = other.GetKind();
}

std::unique_ptr<tarnix::document::CutMaterialPreset> CQB_VemoCutMaterialPreset::NewDefault()
    const {
    return std::make_unique<CQB_VemoCutMaterialPreset>();
}

CQB_VemoCutMaterialPresetEntry::CQB_VemoCutMaterialPresetEntry(
    CQB_VemoCutMaterialPresetEntry* parent_entry)
    : parent(parent_entry) {}

CQB_VemoCutMaterialPresetEntry::~CQB_VemoCutMaterialPresetEntry() {
    DestroyTree();
}

bool CQB_VemoCutMaterialPresetEntry::AddObject(CQB_VemoObject* added) {
    if (added == nullptr) {
        return false;
    }
    auto child = std::make_unique<CQB_VemoCutMaterialPresetEntry>(this);
    child->object = added;
    added->CopyMaterialPresetTo(*child);
    children.push_back(std::move(child));
    return true;
}

void CQB_VemoCutMaterialPresetEntry::CollectObjects(std::vector<CQB_VemoObject*>& objects) const {
    for (const auto& child : children) {
        if (child->object != nullptr) {
            objects.push_back(child->object);
        }
    }
    if (object != nullptr) {
        objects.push_back(object);
    }
}

void CQB_VemoCutMaterialPresetEntry::ApplyToTree(const CQB_VemoCutMaterialPreset* preset) {
    if (preset != nullptr) {
        CQB_VemoCutMaterialPreset::CopyFrom(*preset);
    } else {
        ClearName();
    }
    if (object != nullptr) {
        object->SetMaterialPreset(preset);
    }
    for (const auto& child : children) {
        child->ApplyToTree(preset);
    }
}

void CQB_VemoCutMaterialPresetEntry::SetEnabledRecursive(bool flag) {
    enabled = flag ? 1 : 0;
    for (const auto& child : children) {
        child->SetEnabledRecursive(flag);
    }
}

void CQB_VemoCutMaterialPresetEntry::DestroyTree() {
    children.clear();
    children.shrink_to_fit();
}

CQB_VemoCutMaterialPresetManager::CQB_VemoCutMaterialPresetManager(const wchar_t* name)
    : custom_cut_(pd::kCustomCutName, 0, 0, P::kKindCut),
      custom_draw_(pd::kCustomDrawName, 0, 0, P::kKindDraw),
      name_(name) {
    for (P* entry : {&custom_cut_, &custom_draw_}) {
        entry->custom_entry = true;
        entry->mask = custom_mask_;
    }
    remembered_draw_ = &custom_draw_;
    remembered_cut_ = &custom_cut_;
    current_ = &custom_cut_;
}

CQB_VemoCutMaterialPresetManager::~CQB_VemoCutMaterialPresetManager() {
    for (CQB_VemoCutMaterialPresetManagerRef* child : children_) {
        child->source_ = child;
    }
}

void CQB_VemoCutMaterialPresetManager::let_go(const P* preset) {
    if (current_ == preset) {
        current_ = preset->kind == P::kKindDraw ? &custom_draw_ : &custom_cut_;
    }
    if (remembered_cut_ == preset) {
        remembered_cut_ = &custom_cut_;
    }
    if (remembered_draw_ == preset) {
        remembered_draw_ = &custom_draw_;
    }
    if (default_cut_ == preset) {
        default_cut_ = nullptr;
    }
    if (default_draw_ == preset) {
        default_draw_ = nullptr;
    }
    if (last_added_ == preset) {
        last_added_ = nullptr;
    }
    erase_pointer(visible_built_in_, preset);
    erase_pointer(visible_user_, preset);
}

P* CQB_VemoCutMaterialPresetManager::Clear() {
    built_in_.clear();
    user_.clear();
    visible_built_in_.clear();
    visible_user_.clear();
    current_ = &custom_cut_;
    remembered_cut_ = &custom_cut_;
    remembered_draw_ = &custom_draw_;
    default_cut_ = nullptr;
    default_draw_ = nullptr;
    last_added_ = nullptr;
    return &custom_cut_;
}

bool CQB_VemoCutMaterialPresetManager::LoadFile(const CQB_FilePath& path, bool clear_first) {
    return tarnix::cutting::detail::load_preset_file(*this, path, clear_first);
}

bool CQB_VemoCutMaterialPresetManager::ReadDocument(const CQB_XmlReader& reader) {
    return tarnix::cutting::detail::read_preset_lists<P>(
        reader, "cut_material_presets", name_, [this](std::unique_ptr<P> preset) {
            preset->built_in = false;
            const P* added = preset.get();
            if (AddUserPreset(std::move(preset), kUniqueName)) {
                for (CQB_VemoCutMaterialPresetManagerRef* child : children_) {
                    child->AddUserPreset(added->Clone(), 0);
                }
            }
        });
}

bool CQB_VemoCutMaterialPresetManager::SaveFile(const CQB_FilePath& path, bool force) {
    if (!force && modified_ == 0) {
        return true;
    }
    return tarnix::cutting::detail::write_preset_file(path, "cut_material_presets", name_, user_);
}

bool CQB_VemoCutMaterialPresetManager::AddBuiltInPreset(std::unique_ptr<P> preset, bool select) {
    if (!preset) {
        return false;
    }
    P* added = preset.get();
    added->built_in = true;
    built_in_.push_back(std::move(preset));
    if (select) {
        current_ = added;
        RememberPreset(added);
        if (added->kind == P::kKindCut) {
            default_cut_ = added;
        } else if (added->kind == P::kKindDraw) {
            default_draw_ = added;
        }
        P& entry = added->kind == P::kKindDraw ? custom_draw_ : custom_cut_;
        entry.speed = added->speed;
        entry.move_speed = added->speed;
        entry.pressure = added->pressure;
        entry.mask |= P::kSpeed | P::kMoveSpeed | P::kPressure;
    }
    return true;
}

bool CQB_VemoCutMaterialPresetManager::AddUserPreset(std::unique_ptr<P> preset,
                                                     std::uint32_t flags) {
    if (!preset) {
        return false;
    }
    if (has(flags, kUniqueName)) {
        if (preset->name.Equals(custom_cut_.name.c_str(), true) ||
            preset->name.Equals(custom_draw_.name.c_str(), true)) {
            return false;
        }
        if (FindByName(preset->name.c_str(), kWhereBuiltIn | kWhereUser) != nullptr) {
            // Each round needs one more preset of the name so far: at most one per preset.
            std::wstring unique = preset->name.ToStdWString() + L" *";
            while (FindByName(unique.c_str(), kWhereBuiltIn | kWhereUser) != nullptr) {
                unique += L'*';
            }
            preset->name.Set(unique.c_str());
        }
    }
    preset->built_in = false;
    P* added = preset.get();
    auto at = std::find_if(user_.begin(), user_.end(), [added](const auto& listed) {
        return wcscasecmp(listed->name.c_str(), added->name.c_str()) > 0;
    });
    user_.insert(at, std::move(preset));
    last_added_ = added;
    if (has(flags, kSetModified)) {
        modified_ = 1;
    }
    if (has(flags, kPassToChildren)) {
        for (CQB_VemoCutMaterialPresetManagerRef* child : children_) {
            child->AddUserPreset(added->Clone(), flags & ~kPassToChildren);
        }
    }
    return true;
}

bool CQB_VemoCutMaterialPresetManager::RemoveUserPresetAt(std::int32_t index,
                                                          std::uint32_t flags) {
    if (index < 0 || static_cast<std::size_t>(index) >= visible_user_.size()) {
        return false;
    }
    P* preset = visible_user_[static_cast<std::size_t>(index)];
    visible_user_.erase(visible_user_.begin() + index);
    if (current_ == preset) {
        current_ = preset->kind == P::kKindDraw ? &custom_draw_ : &custom_cut_;
    }
    auto owned = std::find_if(user_.begin(), user_.end(),
                              [preset](const auto& listed) { return listed.get() == preset; });
    if (owned != user_.end()) {
        let_go(preset);
        user_.erase(owned);
    }
    if (has(flags, kSetModified)) {
        modified_ = 1;
    }
    if (has(flags, kPassToChildren)) {
        for (CQB_VemoCutMaterialPresetManagerRef* child : children_) {
            child->RemoveUserPresetAt(index, flags & ~kPassToChildren);
        }
    }
    return true;
}

std::int32_t CQB_VemoCutMaterialPresetManager::GetCutCustomIndex() const {
    return static_cast<std::int32_t>(visible_built_in_.size());
}

P* CQB_VemoCutMaterialPresetManager::GetAt(std::int32_t index) {
    const std::int32_t n = GetCutCustomIndex();
    if (index < 0) {
        return nullptr;
    }
    if (index < n) {
        return visible_built_in_[static_cast<std::size_t>(index)];
    }
    if (index == n) {
        return &custom_cut_;
    }
    if (index == n + 1) {
        return &custom_draw_;
    }
    return GetUserAt(index - n - 2);
}

P* CQB_VemoCutMaterialPresetManager::GetBuiltInAt(std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < visible_built_in_.size()
               ? visible_built_in_[static_cast<std::size_t>(index)]
               : nullptr;
}

P* CQB_VemoCutMaterialPresetManager::GetUserAt(std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < visible_user_.size()
               ? visible_user_[static_cast<std::size_t>(index)]
               : nullptr;
}

P* CQB_VemoCutMaterialPresetManager::GetCutCustomEntry(std::int32_t* index) {
    if (index != nullptr) {
        *index = GetCutCustomIndex();
    }
    return &custom_cut_;
}

P* CQB_VemoCutMaterialPresetManager::GetDrawCustomEntry(std::int32_t* index) {
    if (index != nullptr) {
        *index = GetDrawCustomIndex();
    }
    return &custom_draw_;
}

P* CQB_VemoCutMaterialPresetManager::FindByValuesAndKind(std::int32_t speed,
                                                         std::int32_t pressure,
                                                         const wchar_t* name,
                                                         std::int32_t kind) {
    for (const auto* list : {&visible_built_in_, &visible_user_}) {
        for (P* preset : *list) {
            if (preset->speed == speed && preset->pressure == pressure && preset->kind == kind &&
                (!given(name) || preset->name.Equals(name, true))) {
                return preset;
            }
        }
    }
    return nullptr;
}

P* CQB_VemoCutMaterialPresetManager::FindByValues(std::int32_t speed, std::int32_t pressure,
                                                  const wchar_t* name) {
    for (const auto* list : {&visible_built_in_, &visible_user_}) {
        for (P* preset : *list) {
            if (preset->speed == speed && preset->pressure == pressure &&
                (!given(name) || preset->name.Equals(name, true))) {
                return preset;
            }
        }
    }
    return nullptr;
}

P* CQB_VemoCutMaterialPresetManager::FindMatchOrCustom(const P* probe, std::uint32_t flags,
                                                       std::int32_t* index) {
    if (probe == nullptr) {
        return nullptr;
    }
    if (P* found = FindMatch(probe, flags, index)) {
        return found;
    }
    const bool draw = probe->kind == P::kKindDraw;
    P* entry = draw ? &custom_draw_ : &custom_cut_;
    if (has(flags, kFindNameMustMatch) && !entry->name.Equals(probe->name.c_str(), true)) {
        return nullptr;
    }
    if (index != nullptr) {
        *index = draw ? GetDrawCustomIndex() : GetCutCustomIndex();
    }
    return entry;
}

P* CQB_VemoCutMaterialPresetManager::FindMatch(const P* probe, std::uint32_t flags,
                                               std::int32_t* index) {
    if (P* found = FindMatchBuiltIn(probe, flags, index)) {
        return found;
    }
    return FindMatchUser(probe, flags, index);
}

P* CQB_VemoCutMaterialPresetManager::FindMatchBuiltIn(const P* probe, std::uint32_t flags,
                                                      std::int32_t* index) {
    return find_match_in(visible_built_in_, false, probe, flags, index);
}

P* CQB_VemoCutMaterialPresetManager::FindMatchUser(const P* probe, std::uint32_t flags,
                                                   std::int32_t* index) {
    return find_match_in(visible_user_, true, probe, flags, index);
}

P* CQB_VemoCutMaterialPresetManager::find_match_in(const std::vector<P*>& list, bool user,
                                                   const P* probe, std::uint32_t flags,
                                                   std::int32_t* index) {
    if (probe == nullptr || (has(flags, kFindNeedsMask) && probe->mask == 0)) {
        return nullptr;
    }
    const std::uint32_t m = probe->mask;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const P& preset = *list[i];
        if (preset.kind != probe->kind ||
            (has(flags, kFindNameMustMatch) && !preset.name.Equals(probe->name.c_str(), true)) ||
            (has(m, P::kSpeed) && preset.speed != probe->speed) ||
            (has(m, P::kPressure) && preset.pressure != probe->pressure) ||
            (user && has(m, P::kHolder) && !preset.holder.Equals(probe->holder.c_str(), true))) {
            continue;
        }
        if (has(m, P::kBladeOffset) ? preset.blade_offset != probe->blade_offset
                                    : has(m, P::kBladeOffsetSecond) &&
                                          preset.blade_offset_second != probe->blade_offset_second) {
            continue;
        }
        if (has(m, P::kOvercut) ? preset.overcut != probe->overcut
                                : has(m, P::kOvercutSecond) &&
                                      preset.overcut_second != probe->overcut_second) {
            continue;
        }
        if ((has(m, P::kPasses) && preset.passes != probe->passes) ||
            (has(m, P::kQi) && preset.qi != probe->qi)) {
            continue;
        }
        if (index != nullptr) {
            *index = static_cast<std::int32_t>(i) + (user ? GetFirstUserIndex() : 0);
        }
        return list[i];
    }
    return nullptr;
}

P* CQB_VemoCutMaterialPresetManager::FindBuiltInByValues(std::int32_t speed,
                                                         std::int32_t pressure,
                                                         const wchar_t* name,
                                                         std::int32_t* index) {
    for (std::size_t i = 0; i < visible_built_in_.size(); ++i) {
        P* preset = visible_built_in_[i];
        if (preset->speed == speed && preset->pressure == pressure &&
            (!given(name) || preset->name.Equals(name, true))) {
            if (index != nullptr) {
                *index = static_cast<std::int32_t>(i);
            }
            return preset;
        }
    }
    return nullptr;
}

P* CQB_VemoCutMaterialPresetManager::FindUserByValues(std::int32_t speed, std::int32_t pressure,
                                                      const wchar_t* name, std::int32_t* index) {
    for (std::size_t i = 0; i < visible_user_.size(); ++i) {
        P* preset = visible_user_[i];
        if (preset->speed == speed && preset->pressure == pressure &&
            (!given(name) || wcscasecmp(preset->name.c_str(), name) == 0)) {
            if (index != nullptr) {
                *index = static_cast<std::int32_t>(i);
            }
            return preset;
        }
    }
    return nullptr;
}

P* CQB_VemoCutMaterialPresetManager::FindByName(const wchar_t* name, std::uint32_t where) {
    if (name == nullptr) {
        return nullptr;
    }
    if (has(where, kWhereBuiltIn)) {
        for (const auto& preset : built_in_) {
            if (preset->name.Equals(name, true)) {
                return preset.get();
            }
        }
    }
    if (has(where, kWhereCustom)) {
        for (P* entry : {&custom_cut_, &custom_draw_}) {
            if (entry->name.Equals(name, true)) {
                return entry;
            }
        }
    }
    if (has(where, kWhereUser)) {
        for (const auto& preset : user_) {
            if (preset->name.Equals(name, true)) {
                return preset.get();
            }
        }
    }
    return nullptr;
}

P* CQB_VemoCutMaterialPresetManager::FindBuiltInByName(const wchar_t* name, std::int32_t* index) {
    if (name == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < visible_built_in_.size(); ++i) {
        if (visible_built_in_[i]->name.Equals(name, true)) {
            if (index != nullptr) {
                *index = static_cast<std::int32_t>(i);
            }
            return visible_built_in_[i];
        }
    }
    if (custom_cut_.name.Equals(name, true)) {
        return GetCutCustomEntry(index);
    }
    if (custom_draw_.name.Equals(name, true)) {
        return GetDrawCustomEntry(index);
    }
    return nullptr;
}

P* CQB_VemoCutMaterialPresetManager::FindUserByName(const wchar_t* name, std::int32_t* index) {
    if (name == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < visible_user_.size(); ++i) {
        if (wcscasecmp(visible_user_[i]->name.c_str(), name) == 0) {
            if (index != nullptr) {
                *index = GetFirstUserIndex() + static_cast<std::int32_t>(i);
            }
            return visible_user_[i];
        }
    }
    return nullptr;
}

P* CQB_VemoCutMaterialPresetManager::GetFirstDrawPreset(std::int32_t* index) {
    for (std::size_t i = 0; i < visible_built_in_.size(); ++i) {
        if (visible_built_in_[i]->kind == P::kKindDraw) {
            if (index != nullptr) {
                *index = static_cast<std::int32_t>(i);
            }
            return visible_built_in_[i];
        }
    }
    return GetDrawCustomEntry(index);
}

std::int32_t CQB_VemoCutMaterialPresetManager::IndexOf(const P* preset) const {
    if (preset == nullptr) {
        return -1;
    }
    const std::int32_t n = GetCutCustomIndex();
    for (std::size_t i = 0; i < visible_built_in_.size(); ++i) {
        if (visible_built_in_[i] == preset) {
            return static_cast<std::int32_t>(i);
        }
    }
    if (preset == &custom_cut_) {
        return n;
    }
    if (preset == &custom_draw_) {
        return n + 1;
    }
    for (std::size_t i = 0; i < visible_user_.size(); ++i) {
        if (visible_user_[i] == preset) {
            return n + 2 + static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void CQB_VemoCutMaterialPresetManager::Select(P* preset) {
    auto holds = [preset](const std::vector<P*>& list) {
        return std::find(list.begin(), list.end(), preset) != list.end();
    };
    P* chosen = &custom_cut_;
    if (preset != nullptr && (holds(visible_built_in_) || preset == &custom_draw_ ||
                              holds(visible_user_))) {
        chosen = preset;
    } else if (preset != nullptr && preset != &custom_cut_ && preset->kind == P::kKindDraw) {
        chosen = &custom_draw_;
    }
    current_ = chosen;
    RememberPreset(chosen);
}

P* CQB_VemoCutMaterialPresetManager::SelectAt(std::int32_t index) {
    P* preset = GetAt(index);
    current_ = preset != nullptr ? preset : &custom_cut_;
    RememberPreset(current_);
    return current_;
}

P* CQB_VemoCutMaterialPresetManager::GetCurrent(std::int32_t* index) {
    const std::int32_t at = IndexOf(current_);
    if (at < 0) {
        return nullptr;
    }
    if (index != nullptr) {
        *index = at;
    }
    return current_;
}

void CQB_VemoCutMaterialPresetManager::RememberPreset(P* preset) {
    if (preset == nullptr) {
        return;
    }
    const bool draw = preset->kind == P::kKindDraw;
    if (list_type_ == kListCut && draw) {
        return;
    }
    if (list_type_ == kListDraw && !draw) {
        return;
    }
    (draw ? remembered_draw_ : remembered_cut_) = preset;
}

void CQB_VemoCutMaterialPresetManager::apply_list_type(std::int32_t type) {
    visible_built_in_.clear();
    visible_user_.clear();
    const bool filtered = type == kListCut || type == kListDraw;
    const std::int32_t wanted = type == kListDraw ? P::kKindDraw : P::kKindCut;
    for (const auto& preset : built_in_) {
        if (!filtered || preset->kind == wanted) {
            visible_built_in_.push_back(preset.get());
        }
    }
    for (const auto& preset : user_) {
        if (!filtered || preset->kind == wanted) {
            visible_user_.push_back(preset.get());
        }
    }
    if (type == kListCut) {
        Select(remembered_cut_);
    } else if (type == kListDraw) {
        Select(remembered_draw_);
    }
}

void CQB_VemoCutMaterialPresetManager::SetListType(std::int32_t type) {
    list_type_ = type;
    apply_list_type(type);
    for (CQB_VemoCutMaterialPresetManagerRef* child : children_) {
        child->SetListType(type);
    }
}

void CQB_VemoCutMaterialPresetManager::RefreshLists() {
    apply_list_type(list_type_);
    for (CQB_VemoCutMaterialPresetManagerRef* child : children_) {
        child->RefreshLists();
    }
}

P* CQB_VemoCutMaterialPresetManager::GetCurrentOfKind(std::int32_t kind) {
    if (current_ != nullptr && current_->kind == kind) {
        return current_;
    }
    P* remembered = kind == P::kKindDraw ? remembered_draw_ : remembered_cut_;
    if (remembered != nullptr && remembered->kind == kind) {
        return remembered;
    }
    return kind == P::kKindDraw ? &custom_draw_ : &custom_cut_;
}

CQB_VemoCutMaterialPresetManagerRef::CQB_VemoCutMaterialPresetManagerRef(
    CQB_VemoCutMaterialPresetManager& source)
    : CQB_VemoCutMaterialPresetManager(L""), source_(&source) {
    source.children_.push_back(this);
}

CQB_VemoCutMaterialPresetManagerRef::~CQB_VemoCutMaterialPresetManagerRef() {
    if (source_ != this) {
        auto& siblings = source_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}
