// The prepared objects of a page grouped by colour and by material preset, as the cut settings
// window shows, enables and reorders them before jobs are built.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/color.h"
#include "cutting/catalogue/material_preset.h"

class CQB_VemoDocument;
class CQB_VemoObject;

namespace CQB_VemoCutByColor {

// One colour, pattern, gradient or the images, and its objects (not owned).
struct ColorGroup {
    static constexpr std::int32_t kNoColor = 0;
    static constexpr std::int32_t kColor = 1;
    static constexpr std::int32_t kPattern = 2;
    static constexpr std::int32_t kGradient = 3;
    static constexpr std::int32_t kImages = 4095;

    std::int32_t kind = kNoColor;
    // 1 for a colour group made in stroke mode.
    std::int32_t stroke_marker = 0;
    CQB_Color color;
    // What identifies a pattern or gradient group; never dereferenced.
    const void* pattern = nullptr;
    const void* gradient = nullptr;
    std::uint8_t image = 0;
    std::uint8_t enabled = 1;
    std::uint8_t spare_flag = 0;
    std::vector<CQB_VemoObject*> objects;
};

// Images form a group of their own; key-cut objects join every group.
class CUT_COLOR_GROUPS {
public:
    CUT_COLOR_GROUPS() = default;
    CUT_COLOR_GROUPS(const CUT_COLOR_GROUPS&) = delete;
    CUT_COLOR_GROUPS& operator=(const CUT_COLOR_GROUPS&) = delete;
    virtual ~CUT_COLOR_GROUPS();

    // False for no object and for a fill or stroke kind that has no group.
    virtual bool AddObject(CQB_VemoObject* object, bool stroke_mode);
    // Rebuilds the groups from all_objects; false when the mode is already the current one.
    bool SetGroupingMode(bool stroke_mode);
    // The all-objects list stays.
    void ClearGroups();
    void AppendKeyCutObjects();
    // Made on first use.
    ColorGroup* GetImageGroup();
    // The first colour group of the colour's model, components and alpha, compared exactly.
    ColorGroup* FindColorGroup(const CQB_Color& color) const;
    // A key-cut object is listed once per enabled group.
    void CollectEnabledObjects(std::vector<CQB_VemoObject*>& out) const;
    void CollectGroupRecords(std::vector<ColorGroup*>& out) const;
    // Puts the group before the one at `to`; false when `from` is outside.
    bool MoveGroup(int from, int to);

    std::vector<std::unique_ptr<ColorGroup>> groups;
    std::vector<CQB_VemoObject*> key_cut_objects;
    ColorGroup* image_group = nullptr;
    std::vector<CQB_VemoObject*> all_objects;
    std::int32_t spare = 0;
    std::uint8_t stroke_mode = 0;
    std::int32_t spare_last = 0;

private:
    // The object joins the colour's group, made when missing.
    void add_to_color(CQB_VemoObject* object, const CQB_Color& color, std::int32_t marker);
    void add_to_kind(CQB_VemoObject* object, std::int32_t kind, const void* pattern,
                     const void* gradient);
};

}  // namespace CQB_VemoCutByColor

namespace CQB_VemoCutByMaterialPreset {

using Entry = CQB_VemoCutMaterialPresetEntry;

// Top-level entries stand for one preset name and tool number; each has one child entry per
// object.
class CUT_MATERIAL_PRESET_GROUPS {
public:
    CUT_MATERIAL_PRESET_GROUPS() = default;
    CUT_MATERIAL_PRESET_GROUPS(const CUT_MATERIAL_PRESET_GROUPS&) = delete;
    CUT_MATERIAL_PRESET_GROUPS& operator=(const CUT_MATERIAL_PRESET_GROUPS&) = delete;
    virtual ~CUT_MATERIAL_PRESET_GROUPS();

    // The document is not used.
    virtual bool AddObject(CQB_VemoObject* object, CQB_VemoDocument* document);
    void ClearEntries();
    void AppendKeyCutObjects();
    // Draw presets in front of cut presets, each part in its order.
    void MoveDrawPresetsFirst();
    // Before the first entry whose name is greater ignoring case; false for none.
    bool InsertSorted(std::unique_ptr<Entry> entry);
    // Same tool key, same name (case counts); the images' entry is never found.
    Entry* FindEntry(const CQB_VemoCutMaterialPreset& preset, std::int32_t tool_number) const;
    // Takes the entry out of the tree and hands it over; null when it is not in the tree. A
    // parent left without children is deleted.
    std::unique_ptr<Entry> DetachEntry(Entry* entry);
    // Files the entry again under its (changed) preset; the entry it ends up under or as.
    Entry* RefileEntry(Entry* entry);
    // Each top-level entry, followed by its children when they are shown.
    void CollectEntries(std::vector<Entry*>& out) const;
    bool MoveGroup(int from, int to);

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<CQB_VemoObject*> key_cut_objects;
    Entry* image_entry = nullptr;
    std::int32_t spare = 0;
};

}  // namespace CQB_VemoCutByMaterialPreset
