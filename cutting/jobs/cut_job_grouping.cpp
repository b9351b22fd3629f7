// Colour groups and material-preset groups of the prepared objects of a page.
#include "cutting/jobs/cut_job_grouping.h"

#include <algorithm>
#include <cwchar>

#include "cutting/catalogue/cutter.h"
#include "cutting/jobs/detail/cut_type.h"
#include "document/doc/cutter_queries.h"
#include "document/objects/object.h"

namespace {

using tarnix::cutting::detail::cut_type_of;

// Takes the element at `from` out and puts it back before the element that stood at `to`.
template <typename T>
bool move_element(std::vector<T>& items, int from, int to) {
    const int size = static_cast<int>(items.size());
    if (from < 0 || from >= size) {
        return false;
    }
    if (from == to) {
        return true;
    }
    T moved = std::move(items[static_cast<std::size_t>(from)]);
    items.erase(items.begin() + from);
    int at = to > from ? to - 1 : to;
    at = std::clamp(at, 0, size - 1);
    items.insert(items.begin() + at, std::move(moved));
    return true;
}

}  // namespace

namespace CQB_VemoCutByColor {

CUT_COLOR_GROUPS::~CUT_COLOR_GROUPS() {
    ClearGroups();
}

bool CUT_COLOR_GROUPS::AddObject(CQB_VemoObject* object, bool stroke) {
    if (object == nullptr) {
        return false;
    }
    if (object->GetKind() == kKindImage) {
        GetImageGroup()->objects.push_back(object);
        return true;
    }
    if (cut_type_of(*object) == kColorLayerKeyCut) {
        key_cut_objects.push_back(object);
        return true;
    }
    std::uint32_t stroke_type = kStrokeNone;
    object->GetStrokeType(&stroke_type);
    if (stroke) {
        if (stroke_type == kStrokeColor || stroke_type == kStrokePen) {
            CQB_Color colour;
            object->GetStrokeColor(&colour);
            add_to_color(object, colour, 1);
        } else if (stroke_type == kStrokeNone) {
            add_to_kind(object, ColorGroup::kNoColor, nullptr, nullptr);
        } else {
            return false;
        }
        return true;
    }
    std::uint32_t fill_type = kFillNone;
    object->GetFillType(&fill_type);
    switch (fill_type) {
        case kFillColor: {
            CQB_Color colour;
            object->GetFillColor(&colour);
            add_to_color(object, colour, 0);
            break;
        }
        case kFillNone:
            if (stroke_type != kStrokeNone) {
                CQB_Color colour;
                object->GetStrokeColor(&colour);
                add_to_color(object, colour, 0);
            } else {
                add_to_kind(object, ColorGroup::kNoColor, nullptr, nullptr);
            }
            break;
        case kFillPattern:
            // The pattern object carries the fill-pattern record, so it identifies the pattern.
            add_to_kind(object, ColorGroup::kPattern, object->GetPatternObject(), nullptr);
            break;
        case kFillGradient: {
            CQB_VemoGradient* gradient = nullptr;
            object->GetGradient(&gradient);
            add_to_kind(object, ColorGroup::kGradient, nullptr, gradient);
            break;
        }
        default:
            return false;
    }
    return true;
}

void CUT_COLOR_GROUPS::add_to_color(CQB_VemoObject* object, const CQB_Color& colour,
                                    std::int32_t marker) {
    ColorGroup* group = FindColorGroup(colour);
    if (group == nullptr) {
        auto made = std::make_unique<ColorGroup>();
        made->kind = ColorGroup::kColor;
        made->stroke_marker = marker;
        made->color = colour;
        groups.push_back(std::move(made));
        group = groups.back().get();
    }
    group->objects.push_back(object);
}

void CUT_COLOR_GROUPS::add_to_kind(CQB_VemoObject* object, std::int32_t kind, const void* pattern,
                                   const void* gradient) {
    auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& group) {
        return group->kind == kind && group->pattern == pattern && group->gradient == gradient;
    });
    if (found == groups.end()) {
        auto made = std::make_unique<ColorGroup>();
        made->kind = kind;
        made->pattern = pattern;
        made->gradient = gradient;
        groups.push_back(std::move(made));
        found = groups.end() - 1;
    }
    (*found)->objects.push_back(object);
}

bool CUT_COLOR_GROUPS::SetGroupingMode(bool stroke) {
    const std::uint8_t mode = stroke ? 1 : 0;
    if (mode == stroke_mode) {
        return false;
    }
    stroke_mode = mode;
    ClearGroups();
    for (CQB_VemoObject* object : all_objects) {
        AddObject(object, stroke);
    }
    AppendKeyCutObjects();
    return true;
}

void CUT_COLOR_GROUPS::ClearGroups() {
    groups.clear();
    key_cut_objects.clear();
    image_group = nullptr;
}

void CUT_COLOR_GROUPS::AppendKeyCutObjects() {
    for (const auto& group : groups) {
        group->objects.insert(group->objects.end(), key_cut_objects.begin(),
                              key_cut_objects.end());
    }
}

ColorGroup* CUT_COLOR_GROUPS::GetImageGroup() {
    if (image_group == nullptr) {
        auto made = std::make_unique<ColorGroup>();
        made->kind = ColorGroup::kImages;
        made->image = 1;
        groups.push_back(std::move(made));
        image_group = groups.back().get();
    }
    return image_group;
}

ColorGroup* CUT_COLOR_GROUPS::FindColorGroup(const CQB_Color& colour) const {
    // Colours entered in other models are held as RGB, so only CMYK compares its own components.
    for (const auto& group : groups) {
        if (group->kind == ColorGroup::kColor && group->color.IsEqual(colour)) {
            return group.get();
        }
    }
    return nullptr;
}

void CUT_COLOR_GROUPS::CollectEnabledObjects(std::vector<CQB_VemoObject*>& out) const {
    for (const auto& group : groups) {
        if (group->enabled != 0) {
            out.insert(out.end(), group->objects.begin(), group->objects.end());
        }
    }
}

void CUT_COLOR_GROUPS::CollectGroupRecords(std::vector<ColorGroup*>& out) const {
    out.clear();
    for (const auto& group : groups) {
        out.push_back(group.get());
    }
}

bool CUT_COLOR_GROUPS::MoveGroup(int from, int to) {
    return move_element(groups, from, to);
}

}  // namespace CQB_VemoCutByColor

namespace CQB_VemoCutByMaterialPreset {

CUT_MATERIAL_PRESET_GROUPS::~CUT_MATERIAL_PRESET_GROUPS() {
    ClearEntries();
}

bool CUT_MATERIAL_PRESET_GROUPS::AddObject(CQB_VemoObject* object, CQB_VemoDocument* document) {
    if (object == nullptr) {
        return false;
    }
    if (object->GetKind() == kKindImage) {
        if (image_entry == nullptr) {
            auto made = std::make_unique<Entry>(nullptr);
            made->image_entry = 1;
            made->tool_key = 0;
            image_entry = made.get();
            InsertSorted(std::move(made));
        }
        return image_entry->AddObject(object);
    }
    const std::uint32_t cut_type = cut_type_of(*object);
    if (cut_type == kColorLayerKeyCut) {
        key_cut_objects.push_back(object);
        return true;
    }
    std::uint32_t tool = 0;
    object->GetTool(&tool);
    const auto tool_number = static_cast<std::int32_t>(tool);

    CQB_VemoCutMaterialPreset preset;
    if (object->CopyMaterialPresetTo(preset) != 0) {
        // Without a preset of its own the object is filed under the custom entry of its kind.
        CQB_VemoCutter* cutter = GetActiveCutter();
        CQB_VemoCutMaterialPresetManager* manager =
            cutter != nullptr ? cutter->GetMaterialPresetManager() : nullptr;
        const CQB_VemoCutMaterialPreset* custom = nullptr;
        if (manager != nullptr) {
            custom = cut_type == kDraw ? manager->GetDrawCustomEntry(nullptr)
                                       : manager->GetCutCustomEntry(nullptr);
        }
        if (custom != nullptr) {
            preset.CopyFrom(*custom);
        } else {
            preset.kind = cut_type == kDraw ? CQB_VemoCutMaterialPreset::kKindDraw
                                            : CQB_VemoCutMaterialPreset::kKindCut;
        }
    }
    Entry* entry = FindEntry(preset, tool_number);
    if (entry == nullptr) {
        auto made = std::make_unique<Entry>(nullptr);
        made->CQB_VemoCutMaterialPreset::CopyFrom(preset);
        made->tool_key = tool_number;
        entry = made.get();
        InsertSorted(std::move(made));
    }
    return entry->AddObject(object);
}

void CUT_MATERIAL_PRESET_GROUPS::ClearEntries() {
    entries.clear();
    key_cut_objects.clear();
    image_entry = nullptr;
}

void CUT_MATERIAL_PRESET_GROUPS::AppendKeyCutObjects() {
    for (const auto& entry : entries) {
        for (CQB_VemoObject* object : key_cut_objects) {
            entry->AddObject(object);
        }
    }
}

void CUT_MATERIAL_PRESET_GROUPS::MoveDrawPresetsFirst() {
    std::stable_partition(entries.begin(), entries.end(), [](const auto& entry) {
        return entry->kind == CQB_VemoCutMaterialPreset::kKindDraw;
    });
}

bool CUT_MATERIAL_PRESET_GROUPS::InsertSorted(std::unique_ptr<Entry> entry) {
    if (entry == nullptr) {
        return false;
    }
    auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& member) {
        return wcscasecmp(member->name.c_str(), entry->name.c_str()) > 0;
    });
    entries.insert(at, std::move(entry));
    return true;
}

Entry* CUT_MATERIAL_PRESET_GROUPS::FindEntry(const CQB_VemoCutMaterialPreset& preset,
                                             std::int32_t tool_number) const {
    for (const auto& entry : entries) {
        if (entry->image_entry == 0 && entry->tool_key == tool_number &&
            entry->name.Equals(preset.name.c_str(), true)) {
            return entry.get();
        }
    }
    return nullptr;
}

std::unique_ptr<Entry> CUT_MATERIAL_PRESET_GROUPS::DetachEntry(Entry* entry) {
    if (entry == nullptr) {
        return nullptr;
    }
    Entry* parent = entry->parent;
    if (parent == nullptr) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [entry](const auto& member) { return member.get() == entry; });
        if (found == entries.end()) {
            return nullptr;
        }
        std::unique_ptr<Entry> taken = std::move(*found);
        entries.erase(found);
        if (image_entry == entry) {
            image_entry = nullptr;
        }
        return taken;
    }
    auto& siblings = parent->children;
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [entry](const auto& member) { return member.get() == entry; });
    if (found == siblings.end()) {
        return nullptr;
    }
    std::unique_ptr<Entry> taken = std::move(*found);
    siblings.erase(found);
    taken->parent = nullptr;
    if (siblings.empty()) {
        std::unique_ptr<Entry> emptied = DetachEntry(parent);
    }
    return taken;
}

Entry* CUT_MATERIAL_PRESET_GROUPS::RefileEntry(Entry* entry) {
    const bool child = entry != nullptr && entry->parent != nullptr;
    // A child is looked up under its object's tool number, the key AddObject filed it by.
    std::int32_t tool_key = entry != nullptr ? entry->tool_key : 0;
    if (child && entry->object != nullptr) {
        std::uint32_t tool = 0;
        entry->object->GetTool(&tool);
        tool_key = static_cast<std::int32_t>(tool);
    }
    std::unique_ptr<Entry> taken = DetachEntry(entry);
    if (taken == nullptr) {
        return nullptr;
    }
    if (Entry* existing = FindEntry(*taken, tool_key)) {
        if (child) {
            taken->parent = existing;
            existing->children.push_back(std::move(taken));
        } else {
            for (auto& moved : taken->children) {
                moved->parent = existing;
                existing->children.push_back(std::move(moved));
            }
        }
        return existing;
    }
    if (child) {
        auto made = std::make_unique<Entry>(nullptr);
        made->CQB_VemoCutMaterialPreset::CopyFrom(*taken);
        made->tool_key = tool_key;
        taken->parent = made.get();
        made->children.push_back(std::move(taken));
        taken = std::move(made);
    }
    Entry* top = taken.get();
    InsertSorted(std::move(taken));
    return top;
}

void CUT_MATERIAL_PRESET_GROUPS::CollectEntries(std::vector<Entry*>& out) const {
    out.clear();
    for (const auto& entry : entries) {
        out.push_back(entry.get());
        if (entry->children_shown != 0) {
            for (const auto& child : entry->children) {
                out.push_back(child.get());
            }
        }
    }
}

bool CUT_MATERIAL_PRESET_GROUPS::MoveGroup(int from, int to) {
    return move_element(entries, from, to);
}

}  // namespace CQB_VemoCutByMaterialPreset
