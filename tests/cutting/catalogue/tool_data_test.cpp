// Tool data: records of every holder, unit conversions and presets applied to and stored from them.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/catalogue/tool_data.h"
#include "cutting/catalogue/tool_data_owner.h"
#include "document/objects/object.h"

namespace {

using B = CQB_VemoBladePreset;
using M = CQB_VemoCutMaterialPreset;
using Record = CQB_VemoCutterSettingsToolData;
using Records = CQB_VemoCutterSettingsToolDataManager;

// The settings a record meets in a plain model: 1016 units per inch, blade offset 12, overcut 40,
// built-in blade presets "Fine" (8, 20; the default cut preset), "Blade" (12, 40) and "Pen".
class StandInOwner : public tarnix::cutting::ToolDataOwner {
public:
    explicit StandInOwner(std::int32_t tool_count = 1) : tools(tool_count) {
        blades.AddBuiltInPreset(std::make_unique<B>(L"Fine", 8, 20, 0x3, B::kKindCut), false);
        blades.AddBuiltInPreset(std::make_unique<B>(L"Blade", 12, 40, 0x3, B::kKindCut), false);
        blades.AddBuiltInPreset(std::make_unique<B>(L"Pen", 0, 0, 0x3, B::kKindDraw), false);
        materials.AddBuiltInPreset(std::make_unique<M>(L"Vinyl", 20, 7, M::kKindCut), true);
        materials.SetListType(0);
    }

    double ToDeviceX(double value, std::int32_t unit) const override {
        return unit == kUnitInches ? value * 1016 : unit == kUnitMillimetres ? value / 25.4 * 1016
                                                                             : value;
    }
    double FromDeviceX(double value, std::int32_t unit) const override {
        return unit == kUnitInches ? value / 1016 : unit == kUnitMillimetres ? value / 1016 * 25.4
                                                                             : value;
    }
    double BladeOffsetIndexToMm(std::int32_t) const override { return 0.0; }
    double OvercutIndexToMm(std::int32_t) const override { return 0.0; }
    void InitCutToolData(Record* tool) override {
        tool->blade_offset = 12;
        tool->overcut = 40;
        tool->passes = 1;
    }
    void InitDrawToolData(Record* tool) override {
        tool->blade_offset = 0.0;
        tool->overcut = 0.0;
        tool->passes = 1;
    }
    std::int32_t GetToolCount() const override { return tools; }
    CQB_VemoBladePresetManager* GetBladePresetManager() override { return &blades; }
    CQB_VemoCutMaterialPresetManager* GetMaterialPresetManager() override { return &materials; }
    CQB_VemoBladePresetManager* GetOwnBladePresetManager(std::int32_t) override {
        return &blades;
    }

    std::int32_t tools;
    CQB_VemoBladePresetManager blades;
    CQB_VemoCutMaterialPresetManager materials{L""};
};

TEST(ToolDataManager, OneHolder) {
    StandInOwner owner(1);
    Records records(&owner);
    ASSERT_TRUE(records.BuildToolData());
    Record* cut = records.GetToolData(0);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetKind(), Record::kKindCut);
    EXPECT_EQ(cut->blade_offset, 12.0);
    EXPECT_EQ(cut->overcut, 40.0);
    EXPECT_EQ(cut->tool_index, 0);
    EXPECT_EQ(cut->GetOwner(), &owner);
    EXPECT_EQ(records.GetToolData(1), nullptr);
    EXPECT_EQ(records.GetToolData(-1), nullptr);
    EXPECT_EQ(records.GetDrawToolAt(0)->GetKind(), Record::kKindDraw);
    EXPECT_EQ(records.GetDrawToolAt(0)->blade_offset, 0.0);
    EXPECT_EQ(records.GetCutToolAt(7), cut);  // out of range: the first record
}

TEST(ToolDataManager, TwoHoldersSecondCarriesAPen) {
    StandInOwner owner(2);
    Records records(&owner);
    ASSERT_TRUE(records.BuildToolData());
    EXPECT_EQ(records.GetHolderKinds(), (std::vector<std::int32_t>{0, 1}));
    Record* second = records.GetToolData(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, records.GetDrawToolAt(1));
    EXPECT_EQ(second->tool_index, 1);
    Record* first = records.GetToolData(0);
    EXPECT_EQ(first, records.GetCutToolAt(0));
    EXPECT_EQ(first->tool_index, 0);

    std::vector<std::pair<std::int32_t, std::int32_t>> seen;  // kind, position
    records.ForEachTool([&seen](Record& r, std::int32_t position) {
        seen.emplace_back(r.GetKind(), position);
    });
    EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                        {0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST(ToolDataManager, BuildingTwiceDoublesAndCountsAreBounded) {
    StandInOwner owner(2);
    Records records(&owner);
    records.BuildToolData();
    records.BuildToolData();
    EXPECT_EQ(records.GetCutToolCount(), 4);
    EXPECT_EQ(records.GetDrawToolCount(), 4);
    EXPECT_EQ(records.GetHolderKinds().size(), 4u);

    owner.tools = -3;
    Records none(&owner);
    EXPECT_TRUE(none.BuildToolData());
    EXPECT_EQ(none.GetToolData(0), nullptr);
    EXPECT_EQ(none.GetCutToolAt(0), nullptr);
    owner.tools = 1000000;
    Records capped(&owner);
    capped.BuildToolData();
    EXPECT_EQ(capped.GetCutToolCount(), Records::kMaxToolHolders);
    Records orphan(nullptr);
    EXPECT_FALSE(orphan.BuildToolData());
}

TEST(ToolData, UnitConversionsGoThroughTheOwner) {
    StandInOwner owner;
    Record r(Record::kKindCut, 0, &owner);
    r.SetBladeOffsetMm(1.0);
    EXPECT_DOUBLE_EQ(r.blade_offset, 40.0);
    r.overcut = 1016;
    EXPECT_DOUBLE_EQ(r.GetOvercutMm(), 25.4);
    r.SetOvercutMm(25.4);
    EXPECT_DOUBLE_EQ(r.overcut, 1016.0);
    EXPECT_DOUBLE_EQ(r.GetBladeOffsetMm(), 1.0);
    EXPECT_EQ(r.BladeOffsetIndexToMm(3), 0.0);
    EXPECT_EQ(r.OvercutIndexToMm(3), 0.0);
}

TEST(ToolData, BladePresetMarkerAndVariant) {
    StandInOwner owner;
    struct Case {
        std::uint32_t mask;
        bool marker;
        std::int32_t variant;
    };
    const Case cases[] = {
        {0x3 | 0x100, false, 2},
        {0x3 | 0x80 | 0x100, false, 1},
        {0x3 | 0x200 | 0x40, true, 3},
        {0x3, false, 0},
    };
    for (const Case& c : cases) {
        Record r(Record::kKindCut, 0, &owner);
        r.blade_preset_variant = 9;
        B preset(L"v", 15, 45, c.mask, B::kKindDraw);
        r.ApplyBladePreset(&preset);
        EXPECT_EQ(r.blade_preset_variant, c.variant) << c.mask;
        EXPECT_EQ(r.blade_preset_marker, c.marker) << c.mask;
        EXPECT_EQ(r.GetKind(), Record::kKindDraw);
        EXPECT_EQ(r.blade_offset, 15.0);
        EXPECT_EQ(r.overcut, 45.0);
    }
    Record r(Record::kKindCut, 0, &owner);
    B indexed(L"i", 2, 3, 0xC, 5);
    r.ApplyBladePreset(&indexed);
    EXPECT_EQ(r.GetKind(), Record::kKindCut);  // kind 5 is neither cut nor draw
    EXPECT_EQ(r.blade_offset_index, 2);
    EXPECT_EQ(r.overcut_index, 3);
    EXPECT_EQ(r.blade_offset, 0.0);
    r.ApplyBladePreset(nullptr);
}

TEST(ToolData, MaterialPresetWithSpeedAndPressureOnly) {
    StandInOwner owner;
    Records records(&owner);
    records.BuildToolData();
    Record& r = *records.GetToolData(0);
    r.SetBladePreset(owner.blades.GetBuiltInAt(1));
    M preset(L"Thin", 33, 44, M::kKindDraw);
    preset.mask = 0x3;
    preset.passes = 5;
    preset.blade_offset = 99;
    r.ApplyMaterialPreset(&preset);
    EXPECT_EQ(r.speed, 33);
    EXPECT_EQ(r.pressure, 44);
    EXPECT_EQ(r.passes, 1);
    EXPECT_EQ(r.blade_offset, 12.0);
    EXPECT_EQ(r.move_speed, 0);
    EXPECT_EQ(r.GetKind(), Record::kKindCut);
    EXPECT_EQ(r.GetBladePreset(), owner.blades.GetBuiltInAt(1));
}

TEST(ToolData, MaterialPresetValuesByMask) {
    StandInOwner owner;
    Record r(Record::kKindCut, 0, &owner);
    M preset(L"All", 20, 7, M::kKindCut);
    preset.mask = 0x3FFFF & ~M::kHolder;
    preset.bd = 3;
    preset.blade_offset = 21;
    preset.blade_offset_second = 4;
    preset.overcut_second = 5;
    preset.mask &= ~M::kOvercut;
    preset.passes = 2;
    preset.qi = 6;
    preset.start_z_depth = -7;
    preset.end_z_depth = -8;
    r.ApplyMaterialPreset(&preset);
    EXPECT_EQ(r.blade_depth, 3);
    EXPECT_EQ(r.blade_offset, 21.0);
    EXPECT_EQ(r.blade_offset_index, 0);  // the first form wins
    EXPECT_EQ(r.overcut_index, 5);
    EXPECT_EQ(r.passes, 2);
    EXPECT_EQ(r.second_pressure, 4);
    EXPECT_EQ(r.qi, 6);
    EXPECT_EQ(r.move_speed, 20);
    EXPECT_EQ(r.plunge_speed, 20);
    EXPECT_EQ(r.lift_speed, 20);
    EXPECT_EQ(r.start_z_depth, -7);
    EXPECT_EQ(r.end_z_depth, -8);
    EXPECT_EQ(r.GetBladePreset(), nullptr);
}

TEST(ToolData, HolderChoosesTheBladePreset) {
    struct Case {
        const wchar_t* holder;
        std::uint8_t tool_byte;
        std::int32_t material_kind;
        double record_offset;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"Pen", 1, M::kKindDraw, 12, L"Pen"},          // named and of the right kind
        {L"Nowhere", 1, M::kKindCut, 12, L"Blade"},     // matched by 12 and 40
        {L"Nowhere", 1, M::kKindCut, 13, L"Fine"},      // no match: the default cut preset
        {L"Pen", 0, M::kKindCut, 12, L"Blade"},         // tool byte 0: the name is not looked up
        {L"Nowhere", 1, M::kKindDraw, 12, L"Pen"},      // a cut match for a draw preset: default
        {L"Blade", 1, M::kKindDraw, 12, L"Pen"},
    };
    for (const Case& c : cases) {
        StandInOwner owner;
        Record r(Record::kKindCut, 0, &owner);
        owner.InitCutToolData(&r);
        r.blade_offset = c.record_offset;
        M preset(L"m", 1, 1, c.material_kind);
        preset.mask = M::kSpeed | M::kHolder;
        preset.holder.Set(c.holder);
        preset.holder_tool_byte = c.tool_byte;
        r.ApplyMaterialPreset(&preset);
        ASSERT_NE(r.GetBladePreset(), nullptr) << c.holder;
        EXPECT_EQ(r.GetBladePreset()->name.ToStdWString(), c.expected)
            << c.holder << " " << c.record_offset;
        EXPECT_EQ(r.GetKind(), r.GetBladePreset()->kind);
    }

    // Without built-in presets the custom entries stand in.
    StandInOwner bare;
    bare.blades.Clear();
    Record r(Record::kKindCut, 0, &bare);
    M draw(L"d", 1, 1, M::kKindDraw);
    draw.mask = M::kHolder;
    draw.holder.Set(L"x");
    r.ApplyMaterialPreset(&draw);
    EXPECT_EQ(r.GetBladePreset(), bare.blades.GetCustomDrawEntry());
}

TEST(ToolData, HolderMatchUsesSecondFormsWhenThePresetDoes) {
    StandInOwner owner;
    owner.blades.AddBuiltInPreset(std::make_unique<B>(L"Listed", 2, 3, 0xC, B::kKindCut), false);
    Record r(Record::kKindCut, 0, &owner);
    M preset(L"m", 1, 1, M::kKindCut);
    preset.mask = M::kHolder | M::kBladeOffsetSecond;
    preset.blade_offset_second = 2;
    preset.holder.Set(L"none");
    r.overcut_index = 3;
    r.ApplyMaterialPreset(&preset);
    ASSERT_NE(r.GetBladePreset(), nullptr);
    EXPECT_EQ(r.GetBladePreset()->name.ToStdWString(), L"Listed");
}

TEST(ToolData, StoreIntoMaterialPreset) {
    StandInOwner owner;
    Record r(Record::kKindCut, 0, &owner);
    r.blade_offset = 12.9;
    r.overcut = -40.7;
    r.blade_offset_index = 7;
    r.overcut_index = 8;
    r.speed = 30;
    r.end_z_depth = 5;

    M all(L"all", 1, 1, M::kKindCut);
    all.mask = 0;
    all.blade_offset_second = 70;
    all.overcut_second = 80;
    r.StoreIntoMaterialPreset(&all, true);
    EXPECT_EQ(all.blade_offset, 12);
    EXPECT_EQ(all.overcut, -40);
    EXPECT_EQ(all.blade_offset_second, 70);
    EXPECT_EQ(all.overcut_second, 80);
    EXPECT_EQ(all.speed, 30);
    EXPECT_EQ(all.end_z_depth, 5);
    EXPECT_EQ(all.mask, 0u);

    M second(L"second", 1, 1, M::kKindCut);
    second.mask = M::kBladeOffsetSecond | M::kOvercut;
    r.StoreIntoMaterialPreset(&second, false);
    EXPECT_EQ(second.blade_offset_second, 7);
    EXPECT_EQ(second.blade_offset, 0);
    EXPECT_EQ(second.overcut, -40);
    EXPECT_EQ(second.overcut_second, 0);
    EXPECT_EQ(second.speed, 1);  // not masked
    r.StoreIntoMaterialPreset(nullptr, true);
}

TEST(ToolData, StoreIntoBladePreset) {
    StandInOwner owner;
    Record r(Record::kKindDraw, 0, &owner);
    r.blade_offset = 9.99;
    r.overcut = 3.5;
    r.blade_offset_index = 4;
    r.overcut_index = 6;
    B direct(L"d", 0, 0, 0x3, B::kKindCut);
    r.StoreIntoBladePreset(&direct);
    EXPECT_EQ(direct.kind, B::kKindDraw);
    EXPECT_EQ(direct.blade_offset, 9);
    EXPECT_EQ(direct.overcut, 3);
    B listed(L"l", 0, 0, 0xC, B::kKindCut);
    r.StoreIntoBladePreset(&listed);
    EXPECT_EQ(listed.blade_offset_index, 4);
    EXPECT_EQ(listed.overcut_index, 6);
    EXPECT_EQ(listed.blade_offset, 0);
    EXPECT_EQ(listed.mask, 0xCu);
}

TEST(ToolData, CloneAndCopyKeepEveryField) {
    StandInOwner owner;
    Record r(Record::kKindDraw, 3, &owner);
    r.speed = 11;
    r.force_cut_and_draw = true;
    r.SetBladePreset(owner.blades.GetBuiltInAt(2));
    r.SetMaterialPreset(owner.materials.GetBuiltInAt(0));
    const std::unique_ptr<Record> clone = r.CloneToolData();
    EXPECT_EQ(clone->speed, 20);  // the material preset's speed
    EXPECT_EQ(clone->tool_index, 3);
    EXPECT_TRUE(clone->force_cut_and_draw);
    EXPECT_EQ(clone->GetOwner(), &owner);
    EXPECT_EQ(clone->GetBladePreset(), owner.blades.GetBuiltInAt(2));
    EXPECT_EQ(clone->GetMaterialPreset(), owner.materials.GetBuiltInAt(0));
    Record copy(Record::kKindCut, 0, nullptr);
    copy.CopyFrom(r);
    EXPECT_EQ(copy.GetKind(), Record::kKindDraw);
    EXPECT_EQ(copy.GetOwner(), &owner);
    const std::unique_ptr<tarnix::document::CutToolData> as_record = r.Clone();
    EXPECT_NE(dynamic_cast<Record*>(as_record.get()), nullptr);
}

TEST(ToolData, DesignObjectsOwnCopies) {
    StandInOwner owner;
    Record r(Record::kKindCut, 1, &owner);
    r.speed = 17;
    CQB_VemoObject object;
    object.SetToolData(r.Clone());
    const auto* held = dynamic_cast<const Record*>(object.GetToolData());
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &r);
    EXPECT_EQ(held->speed, 17);
    EXPECT_EQ(held->tool_index, 1);
    object.SetToolData(nullptr);
    EXPECT_EQ(object.GetToolData(), nullptr);
}

TEST(ToolData, FindsItsPresetEntries) {
    StandInOwner owner;
    Record r(Record::kKindCut, 0, &owner);
    std::int32_t index = -1;
    EXPECT_EQ(r.FindMaterialPresetEntry(&index), nullptr);  // no preset yet
    r.SetMaterialPreset(owner.materials.GetBuiltInAt(0));
    EXPECT_EQ(r.FindMaterialPresetEntry(&index), owner.materials.GetBuiltInAt(0));
    EXPECT_EQ(index, 0);
    r.SetBladePreset(owner.blades.GetBuiltInAt(1));
    EXPECT_EQ(r.FindBladePresetEntry(&index), owner.blades.GetBuiltInAt(1));
    EXPECT_EQ(index, 1);
}

TEST(ToolData, DeletedPresetsAreReplacedByTheCurrentOfTheirKind) {
    StandInOwner owner;
    Records records(&owner);
    records.BuildToolData();
    Record& r = *records.GetToolData(0);

    // Blade preset: the user preset is current when removed, so the custom cut entry takes over.
    owner.blades.AddUserPreset(std::make_unique<B>(L"Deep", 25, 60, 0x3, B::kKindCut));
    B* deep = owner.blades.GetUserAt(0);
    owner.blades.SetCurrentPreset(deep);
    r.SetBladePreset(deep);
    const std::unique_ptr<Record> held_by_an_object = r.CloneToolData();
    ASSERT_TRUE(owner.blades.RemoveUserPreset(deep));
    EXPECT_EQ(r.GetBladePreset(), owner.blades.GetCustomCutEntry());
    EXPECT_EQ(r.GetBladePreset()->blade_offset, 25);
    EXPECT_EQ(held_by_an_object->GetBladePreset(), owner.blades.GetCustomCutEntry());
    EXPECT_EQ(r.blade_offset, 25.0);  // the record's values stay

    // A preset that was not current: the manager's current preset of that kind.
    owner.blades.AddUserPreset(std::make_unique<B>(L"Felt", 1, 1, 0x3, B::kKindDraw));
    owner.blades.SelectPresetAt(2);  // Pen
    r.SetBladePreset(owner.blades.GetUserAt(0));
    owner.blades.RemoveUserPresetAt(0);
    EXPECT_EQ(r.GetBladePreset()->name.ToStdWString(), L"Pen");

    // Material preset: the remembered preset of its kind.
    owner.materials.AddUserPreset(std::make_unique<M>(L"Mine", 5, 5, M::kKindCut), 0);
    owner.materials.SetListType(0);
    r.SetMaterialPreset(owner.materials.GetUserAt(0));
    ASSERT_TRUE(owner.materials.RemoveUserPresetAt(0, 0));
    ASSERT_NE(r.GetMaterialPreset(), nullptr);
    EXPECT_EQ(r.GetMaterialPreset()->name.ToStdWString(), L"Vinyl");
    owner.materials.Clear();
    EXPECT_EQ(r.GetMaterialPreset(), owner.materials.GetCutCustomEntry(nullptr));
}

}  // namespace
