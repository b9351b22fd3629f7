// Colour groups and material-preset groups: filing objects, images and key-cut objects, the
// grouping mode, moves, refiling and the listed entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cutting/jobs/cut_job_grouping.h"
#include "document/fills/gradient.h"
#include "document/fills/pen.h"
#include "tests/cutting/jobs/job_fixtures.h"

namespace {

using CQB_VemoCutByColor::ColorGroup;
using CQB_VemoCutByColor::CUT_COLOR_GROUPS;
using CQB_VemoCutByMaterialPreset::CUT_MATERIAL_PRESET_GROUPS;
using CQB_VemoCutByMaterialPreset::Entry;
using P = CQB_VemoCutMaterialPreset;
using ObjectPointers = std::vector<CQB_VemoObject*>;
using tarnix::test::ActiveCutter;
using tarnix::test::cmyk;
using tarnix::test::rgb;

std::vector<std::wstring> group_names_of(const CUT_MATERIAL_PRESET_GROUPS& groups) {
    std::vector<std::wstring> names;
    for (const auto& entry : groups.entries) {
        names.emplace_back(entry->name.c_str());
    }
    return names;
}

ObjectPointers objects_of(const Entry& entry) {
    ObjectPointers out;
    for (const auto& child : entry.children) {
        out.push_back(child->object);
    }
    return out;
}

// The objects, with the preset (by name and kind) each gets, in order.
struct Preset {
    const wchar_t* name;
    std::int32_t kind;
    std::int32_t tool;
};

TEST(ColorGroups, RedInRgbAndInCmykAreTwoGroups) {
    tarnix::test::Objects o;
    CUT_COLOR_GROUPS groups;
    EXPECT_TRUE(groups.AddObject(o.filled(rgb(1, 0, 0)), false));
    EXPECT_TRUE(groups.AddObject(o.filled(cmyk(0, 1, 1, 0)), false));
    EXPECT_TRUE(groups.AddObject(o.filled(rgb(1, 0, 0)), false));
    ASSERT_EQ(groups.groups.size(), 2u);
    EXPECT_EQ(groups.groups[0]->objects.size(), 2u);
    EXPECT_EQ(groups.groups[0]->kind, ColorGroup::kColor);
    EXPECT_EQ(groups.groups[0]->stroke_marker, 0);
    EXPECT_EQ(groups.groups[1]->color.model, CQB_Color::kModelCmyk);
    EXPECT_EQ(groups.groups[1]->enabled, 1);
}

TEST(ColorGroups, EqualColoursCompareExactlyWithTheirAlpha) {
    struct Case {
        const char* what;
        CQB_Color a;
        CQB_Color b;
        bool same_group;
    };
    CQB_Color faint = rgb(0, 0, 1);
    faint.alpha = 0.5;
    CQB_Color hsv_red = rgb(1, 0, 0);
    hsv_red.model = CQB_Color::kModelHsv;
    CQB_Color hsv_blue = rgb(0, 0, 1);
    hsv_blue.model = CQB_Color::kModelHsv;
    const Case cases[] = {
        {"same blue", rgb(0, 0, 1), rgb(0, 0, 1), true},
        {"alpha differs", rgb(0, 0, 1), faint, false},
        {"a hair apart", rgb(0, 0, 1), rgb(0, 0, 0.999), false},
        {"same CMYK", cmyk(0.1, 0.2, 0.3, 0.4), cmyk(0.1, 0.2, 0.3, 0.4), true},
        {"other CMYK", cmyk(0.1, 0.2, 0.3, 0.4), cmyk(0.1, 0.2, 0.3, 0.5), false},
        {"colours entered as HSV", hsv_red, hsv_blue, false},
    };
    for (const Case& c : cases) {
        tarnix::test::Objects o;
        CUT_COLOR_GROUPS groups;
        groups.AddObject(o.filled(c.a), false);
        groups.AddObject(o.filled(c.b), false);
        EXPECT_EQ(groups.groups.size(), c.same_group ? 1u : 2u) << c.what;
    }
}

TEST(ColorGroups, FillModeFilesUnfilledObjectsByTheirStroke) {
    tarnix::test::Objects o;
    CUT_COLOR_GROUPS groups;
    CQB_VemoObject* filled = o.filled(rgb(0, 0, 1));
    CQB_VemoObject* outline = o.stroked(rgb(0, 0, 1));
    CQB_VemoObject* bare = o.stroked(rgb(0, 0, 1));
    bare->SetStrokeType(kStrokeNone);
    CQB_VemoObject* bare2 = o.stroked(rgb(1, 0, 0));
    bare2->SetStrokeType(kStrokeNone);
    for (CQB_VemoObject* object : {filled, outline, bare, bare2}) {
        EXPECT_TRUE(groups.AddObject(object, false));
    }
    ASSERT_EQ(groups.groups.size(), 2u);
    EXPECT_EQ(groups.groups[0]->objects, (ObjectPointers{filled, outline}));
    EXPECT_EQ(groups.groups[1]->kind, ColorGroup::kNoColor);
    EXPECT_EQ(groups.groups[1]->objects, (ObjectPointers{bare, bare2}));
}

TEST(ColorGroups, StrokeModeFilesPenStrokesByThePensColour) {
    tarnix::test::Objects o;
    CUT_COLOR_GROUPS groups;
    CQB_VemoObject* green_line = o.stroked(rgb(0, 1, 0));
    CQB_VemoObject* penned = o.filled(rgb(1, 0, 0));
    CQB_VemoPen pen;
    pen.color = rgb(0, 1, 0);
    penned->SetPen(&pen);
    penned->SetStrokeType(kStrokePen);
    CQB_VemoObject* unstroked = o.filled(rgb(1, 0, 0));
    unstroked->SetStrokeType(kStrokeNone);
    CQB_VemoObject* mixed = o.filled(rgb(1, 0, 0));
    mixed->stroke_type = kStrokeMixed;
    EXPECT_TRUE(groups.AddObject(green_line, true));
    EXPECT_TRUE(groups.AddObject(penned, true));
    EXPECT_TRUE(groups.AddObject(unstroked, true));
    EXPECT_FALSE(groups.AddObject(mixed, true));
    EXPECT_FALSE(groups.AddObject(nullptr, true));
    ASSERT_EQ(groups.groups.size(), 2u);
    EXPECT_EQ(groups.groups[0]->objects, (ObjectPointers{green_line, penned}));
    EXPECT_EQ(groups.groups[0]->stroke_marker, 1);
    EXPECT_EQ(groups.groups[1]->kind, ColorGroup::kNoColor);
}

TEST(ColorGroups, GradientsAndPatternsGroupByTheirOwnRecord) {
    tarnix::test::Objects o;
    CUT_COLOR_GROUPS groups;
    CQB_VemoObject* a = o.add();
    CQB_VemoObject* b = o.add();
    CQB_VemoGradient gradient;
    a->SetGradient(&gradient, nullptr);
    b->SetGradient(&gradient, nullptr);
    a->fill_type = b->fill_type = kFillGradient;
    CQB_VemoObject* odd = o.add();
    odd->fill_type = kFillMixed;
    EXPECT_TRUE(groups.AddObject(a, false));
    EXPECT_TRUE(groups.AddObject(b, false));
    EXPECT_TRUE(groups.AddObject(a, false));
    EXPECT_FALSE(groups.AddObject(odd, false));
    // Each object owns its gradient: a and b are two groups, a twice is one.
    ASSERT_EQ(groups.groups.size(), 2u);
    EXPECT_EQ(groups.groups[0]->kind, ColorGroup::kGradient);
    EXPECT_EQ(groups.groups[0]->objects, (ObjectPointers{a, a}));
}

TEST(ColorGroups, KeyCutObjectsJoinEveryGroupImagesIncluded) {
    tarnix::test::Objects o;
    CUT_COLOR_GROUPS groups;
    CQB_VemoObject* red = o.filled(rgb(1, 0, 0));
    CQB_VemoObject* blue = o.filled(rgb(0, 0, 1));
    CQB_VemoObject* picture = o.image();
    CQB_VemoObject* key = o.filled(rgb(0, 1, 0));
    key->SetCutDrawType(kColorLayerKeyCut);
    for (CQB_VemoObject* object : {red, key, picture, blue}) {
        EXPECT_TRUE(groups.AddObject(object, false));
    }
    groups.AppendKeyCutObjects();
    ASSERT_EQ(groups.groups.size(), 3u);
    EXPECT_EQ(groups.groups[0]->objects, (ObjectPointers{red, key}));
    EXPECT_EQ(groups.groups[1]->objects, (ObjectPointers{picture, key}));
    EXPECT_EQ(groups.groups[1]->kind, ColorGroup::kImages);
    EXPECT_EQ(groups.groups[1]->image, 1);
    EXPECT_EQ(groups.GetImageGroup(), groups.groups[1].get());
    EXPECT_EQ(groups.groups[2]->objects, (ObjectPointers{blue, key}));

    groups.groups[1]->enabled = 0;
    ObjectPointers enabled;
    groups.CollectEnabledObjects(enabled);
    EXPECT_EQ(enabled, (ObjectPointers{red, key, blue, key}));

    std::vector<ColorGroup*> records{nullptr};
    groups.CollectGroupRecords(records);
    EXPECT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], groups.groups[0].get());
}

TEST(ColorGroups, SwitchingToTheSameModeRebuildsOnce) {
    tarnix::test::Objects o;
    CUT_COLOR_GROUPS groups;
    CQB_VemoObject* a = o.filled(rgb(1, 0, 0));
    a->SetStrokeColor(rgb(0, 0, 1));
    CQB_VemoObject* b = o.filled(rgb(0, 1, 0));
    b->SetStrokeColor(rgb(0, 0, 1));
    CQB_VemoObject* key = o.of_type(kColorLayerKeyCut);
    groups.all_objects = {a, b, key};
    for (CQB_VemoObject* object : groups.all_objects) {
        groups.AddObject(object, false);
    }
    groups.AppendKeyCutObjects();
    EXPECT_EQ(groups.groups.size(), 2u);
    groups.groups[0]->enabled = 0;

    EXPECT_TRUE(groups.SetGroupingMode(true));
    ASSERT_EQ(groups.groups.size(), 1u);
    EXPECT_EQ(groups.groups[0]->objects, (ObjectPointers{a, b, key}));
    groups.groups[0]->enabled = 0;
    EXPECT_FALSE(groups.SetGroupingMode(true));
    EXPECT_EQ(groups.groups[0]->enabled, 0) << "not rebuilt";
    EXPECT_EQ(groups.all_objects.size(), 3u);
}

TEST(GroupMoves, AGroupStandsBeforeTheOneAtTheTarget) {
    struct Case {
        int from;
        int to;
        bool moved;
        std::string expected;
    };
    const Case cases[] = {
        {0, 2, true, "BAC"}, {2, 0, true, "CAB"}, {1, 1, true, "ABC"},  {5, 0, false, "ABC"},
        {-1, 0, false, "ABC"}, {0, 3, true, "BCA"}, {0, 9, true, "BCA"}, {2, -4, true, "CAB"},
    };
    for (const Case& c : cases) {
        tarnix::test::Objects o;
        CUT_COLOR_GROUPS colours;
        CUT_MATERIAL_PRESET_GROUPS materials;
        const CQB_Color palette[] = {rgb(1, 0, 0), rgb(0, 1, 0), rgb(0, 0, 1)};
        std::string names = "ABC";
        for (int i = 0; i < 3; ++i) {
            colours.AddObject(o.filled(palette[i]), false);
            colours.groups.back()->color.black = i;  // a tag the test reads back
            auto entry = std::make_unique<Entry>(nullptr);
            entry->name.Set(std::wstring(1, wchar_t(L'A' + i)).c_str());
            materials.entries.push_back(std::move(entry));
        }
        EXPECT_EQ(colours.MoveGroup(c.from, c.to), c.moved) << c.from << "->" << c.to;
        EXPECT_EQ(materials.MoveGroup(c.from, c.to), c.moved) << c.from << "->" << c.to;
        std::string colour_order;
        std::string entry_order;
        for (int i = 0; i < 3; ++i) {
            colour_order += char('A' + int(colours.groups[i]->color.black));
            entry_order += char(materials.entries[i]->name.c_str()[0]);
        }
        EXPECT_EQ(colour_order, c.expected) << c.from << "->" << c.to;
        EXPECT_EQ(entry_order, c.expected) << c.from << "->" << c.to;
    }
}

class MaterialGroups : public ::testing::Test {
protected:
    // An object with its own preset (none for a null name).
    CQB_VemoObject* object(const wchar_t* preset_name, std::int32_t kind = P::kKindCut,
                           std::int32_t tool = 0) {
        CQB_VemoObject* made = objects_.add();
        made->SetTool(tool);
        if (preset_name != nullptr) {
            P preset(preset_name, 10, 20, kind);
            made->SetMaterialPreset(&preset);
        } else if (kind == P::kKindDraw) {
            made->SetCutDrawType(kDraw);
        }
        return made;
    }

    ActiveCutter active_;
    tarnix::test::Objects objects_;
    CUT_MATERIAL_PRESET_GROUPS groups_;
};

TEST_F(MaterialGroups, DrawPresetsComeFirstThenNamesIgnoringCase) {
    CQB_VemoObject* b = object(L"b");
    CQB_VemoObject* a = object(L"A");
    CQB_VemoObject* pen = object(L"Pen", P::kKindDraw);
    for (CQB_VemoObject* made : {b, a, pen}) {
        EXPECT_TRUE(groups_.AddObject(made, nullptr));
    }
    EXPECT_EQ(group_names_of(groups_), (std::vector<std::wstring>{L"A", L"b", L"Pen"}));
    groups_.MoveDrawPresetsFirst();
    EXPECT_EQ(group_names_of(groups_), (std::vector<std::wstring>{L"Pen", L"A", L"b"}));
    EXPECT_EQ(objects_of(*groups_.entries[1]), ObjectPointers{a});
    EXPECT_EQ(groups_.entries[1]->children[0]->parent, groups_.entries[1].get());
    EXPECT_STREQ(groups_.entries[1]->children[0]->name.c_str(), L"A");
    EXPECT_EQ(groups_.entries[0]->kind, P::kKindDraw);
}

TEST_F(MaterialGroups, EqualNamesKeepTheirOrderAndToolNumbersSplit) {
    CQB_VemoObject* first = object(L"Vinyl", P::kKindCut, 0);
    CQB_VemoObject* second = object(L"Vinyl", P::kKindCut, 1);
    CQB_VemoObject* third = object(L"Vinyl", P::kKindCut, 0);
    CQB_VemoObject* other_case = object(L"vinyl", P::kKindCut, 0);
    for (CQB_VemoObject* made : {first, second, third, other_case}) {
        groups_.AddObject(made, nullptr);
    }
    ASSERT_EQ(groups_.entries.size(), 3u);
    EXPECT_EQ(groups_.entries[0]->tool_key, 0);
    EXPECT_EQ(objects_of(*groups_.entries[0]), (ObjectPointers{first, third}));
    EXPECT_EQ(groups_.entries[1]->tool_key, 1);
    EXPECT_EQ(objects_of(*groups_.entries[1]), ObjectPointers{second});
    EXPECT_STREQ(groups_.entries[2]->name.c_str(), L"vinyl");
}

TEST_F(MaterialGroups, ObjectsWithoutPresetGoUnderTheCustomEntries) {
    CQB_VemoObject* cut = object(nullptr);
    CQB_VemoObject* draw = object(nullptr, P::kKindDraw);
    groups_.AddObject(cut, nullptr);
    groups_.AddObject(draw, nullptr);
    EXPECT_EQ(group_names_of(groups_),
              (std::vector<std::wstring>{L"< Custom Cut Preset >", L"< Custom Draw Preset >"}));
    EXPECT_EQ(groups_.entries[1]->kind, P::kKindDraw);
    EXPECT_EQ(objects_of(*groups_.entries[0]), ObjectPointers{cut});
    EXPECT_TRUE(groups_.entries[0]->children[0]->name.IsEmpty()) << "no preset of its own";

    // Without an active cutter the entries are nameless, of the object's kind.
    DeleteCutterRegistries();
    CUT_MATERIAL_PRESET_GROUPS bare;
    EXPECT_TRUE(bare.AddObject(draw, nullptr));
    ASSERT_EQ(bare.entries.size(), 1u);
    EXPECT_TRUE(bare.entries[0]->name.IsEmpty());
    EXPECT_EQ(bare.entries[0]->kind, P::kKindDraw);
}

TEST_F(MaterialGroups, ImagesHaveTheirEntryAndKeyCutObjectsJoinAll) {
    CQB_VemoObject* card = object(L"Card");
    CQB_VemoObject* picture = objects_.image();
    CQB_VemoObject* key = object(L"Card");
    key->SetCutDrawType(kColorLayerKeyCut);
    CQB_VemoObject* nameless = object(L"");
    for (CQB_VemoObject* made : {card, picture, key, nameless}) {
        EXPECT_TRUE(groups_.AddObject(made, nullptr));
    }
    EXPECT_FALSE(groups_.AddObject(nullptr, nullptr));
    groups_.AppendKeyCutObjects();
    ASSERT_EQ(groups_.entries.size(), 3u);
    ASSERT_NE(groups_.image_entry, nullptr);
    EXPECT_EQ(groups_.entries[0].get(), groups_.image_entry);
    EXPECT_EQ(groups_.image_entry->image_entry, 1);
    EXPECT_EQ(objects_of(*groups_.image_entry), (ObjectPointers{picture, key}));
    EXPECT_EQ(objects_of(*groups_.entries[1]), (ObjectPointers{nameless, key}))
        << "not among images";
    EXPECT_EQ(objects_of(*groups_.entries[2]), (ObjectPointers{card, key}));

    groups_.ClearEntries();
    EXPECT_TRUE(groups_.entries.empty());
    EXPECT_TRUE(groups_.key_cut_objects.empty());
    EXPECT_EQ(groups_.image_entry, nullptr);
}

TEST_F(MaterialGroups, ARefiledChildMovesUnderItsNewPreset) {
    CQB_VemoObject* a = object(L"A");
    CQB_VemoObject* b = object(L"B");
    groups_.AddObject(a, nullptr);
    groups_.AddObject(b, nullptr);
    Entry* child = groups_.entries[0]->children[0].get();
    P preset_b(L"B", 10, 20, P::kKindCut);
    child->ApplyToTree(&preset_b);
    EXPECT_STREQ(a->GetMaterialPreset()->GetName().c_str(), L"B");

    Entry* filed = groups_.RefileEntry(child);
    ASSERT_EQ(groups_.entries.size(), 1u) << "the emptied parent is deleted";
    EXPECT_EQ(filed, groups_.entries[0].get());
    EXPECT_EQ(objects_of(*filed), (ObjectPointers{b, a}));
    EXPECT_EQ(child->parent, filed);
}

TEST_F(MaterialGroups, RefilingWithoutAMatchMakesATopLevelEntry) {
    CQB_VemoObject* a1 = object(L"A", P::kKindCut, 1);
    CQB_VemoObject* a2 = object(L"A", P::kKindCut, 1);
    CQB_VemoObject* z = object(L"Z", P::kKindCut, 1);
    for (CQB_VemoObject* made : {a1, a2, z}) {
        groups_.AddObject(made, nullptr);
    }
    Entry* child = groups_.entries[0]->children[1].get();
    P preset_m(L"M", 10, 20, P::kKindCut);
    child->ApplyToTree(&preset_m);
    Entry* filed = groups_.RefileEntry(child);
    EXPECT_EQ(group_names_of(groups_), (std::vector<std::wstring>{L"A", L"M", L"Z"}));
    ASSERT_NE(filed, nullptr);
    EXPECT_EQ(filed->tool_key, 1) << "the object's tool number";
    EXPECT_EQ(filed->parent, nullptr);
    EXPECT_EQ(objects_of(*filed), ObjectPointers{a2});
    EXPECT_EQ(objects_of(*groups_.entries[0]), ObjectPointers{a1});

    // The child of tool 1 finds the entry of tool 1 again.
    Entry* back = groups_.entries[1]->children[0].get();
    P preset_z(L"Z", 10, 20, P::kKindCut);
    back->ApplyToTree(&preset_z);
    Entry* again = groups_.RefileEntry(back);
    EXPECT_EQ(again, groups_.entries[1].get());
    EXPECT_EQ(group_names_of(groups_), (std::vector<std::wstring>{L"A", L"Z"}));
    EXPECT_EQ(objects_of(*groups_.entries[1]), (ObjectPointers{z, a2}));
}

TEST_F(MaterialGroups, ARefiledTopLevelEntryMergesOrMovesIntoPlace) {
    for (const wchar_t* name : {L"A", L"C", L"E"}) {
        groups_.AddObject(object(name), nullptr);
    }
    // Renamed with no match: it stays top-level at its new place.
    Entry* a = groups_.entries[0].get();
    a->name.Set(L"D");
    EXPECT_EQ(groups_.RefileEntry(a), a);
    EXPECT_EQ(group_names_of(groups_), (std::vector<std::wstring>{L"C", L"D", L"E"}));
    // Renamed onto an existing entry: the children move over and the entry goes.
    Entry* e = groups_.entries[2].get();
    e->name.Set(L"C");
    Entry* c = groups_.RefileEntry(e);
    EXPECT_EQ(c, groups_.entries[0].get());
    EXPECT_EQ(group_names_of(groups_), (std::vector<std::wstring>{L"C", L"D"}));
    ASSERT_EQ(c->children.size(), 2u);
    EXPECT_EQ(c->children[1]->parent, c);

    EXPECT_EQ(groups_.RefileEntry(nullptr), nullptr);
    Entry stranger(nullptr);
    EXPECT_EQ(groups_.RefileEntry(&stranger), nullptr);
    EXPECT_EQ(groups_.DetachEntry(nullptr), nullptr);
}

TEST_F(MaterialGroups, DetachingTheLastImageForgetsTheImageEntry) {
    CQB_VemoObject* picture = objects_.image();
    groups_.AddObject(picture, nullptr);
    ASSERT_NE(groups_.image_entry, nullptr);
    std::unique_ptr<Entry> child = groups_.DetachEntry(groups_.image_entry->children[0].get());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parent, nullptr);
    EXPECT_EQ(child->object, picture);
    EXPECT_TRUE(groups_.entries.empty());
    EXPECT_EQ(groups_.image_entry, nullptr);
    // A second image makes a new entry.
    groups_.AddObject(picture, nullptr);
    EXPECT_EQ(groups_.entries.size(), 1u);
}

TEST_F(MaterialGroups, CollectedEntriesShowChildrenOnlyWhereAsked) {
    CQB_VemoObject* a1 = object(L"A");
    CQB_VemoObject* a2 = object(L"A");
    CQB_VemoObject* b1 = object(L"B");
    for (CQB_VemoObject* made : {a1, a2, b1}) {
        groups_.AddObject(made, nullptr);
    }
    groups_.entries[0]->children_shown = 1;
    std::vector<Entry*> listed{nullptr, nullptr};
    groups_.CollectEntries(listed);
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0], groups_.entries[0].get());
    EXPECT_EQ(listed[1]->object, a1);
    EXPECT_EQ(listed[2]->object, a2);
    EXPECT_EQ(listed[3], groups_.entries[1].get());
}

TEST_F(MaterialGroups, InsertSortedRefusesNothingToInsert) {
    EXPECT_FALSE(groups_.InsertSorted(nullptr));
    auto entry = std::make_unique<Entry>(nullptr);
    entry->name.Set(L"x");
    EXPECT_TRUE(groups_.InsertSorted(std::move(entry)));
    EXPECT_EQ(groups_.entries.size(), 1u);
}

}  // namespace
