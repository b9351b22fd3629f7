// Material presets: values and masks, the preset element, the manager's lists, the file, views and
// the group-entry form.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/settings/prefs_manager.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/blade_preset.h"
#include "cutting/catalogue/material_preset.h"
#include "document/objects/object.h"
#include "platform/sys/prefs_store.h"
#include "tests/cutting/catalogue/decimal_cases.h"
#include "tests/support/temp_folder.h"

namespace {

using Manager = CQB_VemoCutMaterialPresetManager;
using P = CQB_VemoCutMaterialPreset;
using tarnix::test::TempFolder;

std::unique_ptr<P> preset(const wchar_t* name, int speed, int pressure,
                          std::int32_t kind = P::kKindCut) {
    return std::make_unique<P>(name, speed, pressure, kind);
}

std::string written(const P& p) {
    CQB_XmlWriterOptions options;
    options.header = 0;
    CQB_XmlWriterMemory w;
    w.Begin(options);
    p.WriteXml(w);
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

bool read_element(const std::string& element, P& p) {
    CQB_XmlReader reader;
    if (!reader.LoadMemory(element.data(), element.size())) {
        return false;
    }
    return p.ReadXml(CQB_XmlNode(reader.GetRootElement()));
}

std::vector<std::wstring> visible_user_names(Manager& m) {
    std::vector<std::wstring> names;
    for (std::int32_t i = 0; m.GetUserAt(i) != nullptr; ++i) {
        names.push_back(m.GetUserAt(i)->name.ToStdWString());
    }
    return names;
}

// Built-ins "Vinyl" (cut, selected), "Pen" (draw, selected) and "Cardstock" (cut); list type 0.
void add_built_ins(Manager& m) {
    m.AddBuiltInPreset(preset(L"Vinyl", 20, 7), true);
    m.AddBuiltInPreset(preset(L"Pen", 10, 3, P::kKindDraw), true);
    m.AddBuiltInPreset(preset(L"Cardstock", 5, 30), false);
    m.SetListType(Manager::kListAll);
}

TEST(MaterialPreset, ValueConstructor) {
    const P p(L"Cut", 20, 7, P::kKindCut);
    EXPECT_EQ(p.second_pressure, 4);
    EXPECT_EQ(p.move_speed, 20);
    EXPECT_EQ(p.plunge_speed, 20);
    EXPECT_EQ(p.lift_speed, 20);
    EXPECT_EQ(p.passes, 1);
    EXPECT_EQ(p.bd, 1);
    EXPECT_EQ(p.holder_tool_byte, 1);
    EXPECT_EQ(p.mask, 0x1003u);
    EXPECT_TRUE(p.built_in);
    EXPECT_FALSE(p.custom_entry);
    EXPECT_EQ(P(L"n", 1, -7, P::kKindCut).second_pressure, -4);  // truncated toward zero
    const P d;
    EXPECT_EQ(d.mask, 0u);
    EXPECT_EQ(d.passes, 1);
    EXPECT_EQ(d.speed, 0);
}

TEST(MaterialPreset, WriteXmlOrderWithEveryBit) {
    P p(L"All \"in\"", 20, 7, P::kKindDraw);
    p.mask = 0x3FFFF;
    p.holder.Set(L"Blade & co");
    p.bd = 2;
    p.blade_offset = 12;
    p.blade_offset_second = 3;
    p.overcut = 40;
    p.overcut_second = 5;
    p.qi = 6;
    p.passes = 2;
    p.abt = true;
    p.start_z_depth = -1;
    p.end_z_depth = -2;
    p.crs = false;
    EXPECT_EQ(written(p),
              "<preset name=\"All &quot;in&quot;\" speed=\"20\" pressure=\"7\" type=\"draw\" "
              "h=\"Blade &amp; co\" bd=\"2\" bo=\"12\" boi=\"3\" ov=\"40\" ovi=\"5\" qi=\"6\" "
              "mc=\"2\" abt=\"true\" szd=\"-1\" ezd=\"-2\" msp=\"20\" prssc=\"4\" plsp=\"20\" "
              "lfsp=\"20\" crs=\"false\" />\n");
    const P plain(L"Cut", 20, 7, P::kKindCut);
    EXPECT_EQ(written(plain),
              "<preset name=\"Cut\" speed=\"20\" pressure=\"7\" type=\"cut\" msp=\"20\" />\n");
}

TEST(MaterialPreset, ReadXmlIsTolerant) {
    P p;
    ASSERT_TRUE(read_element(
        "<preset name=\"Felt\" speed=\"fast\" pressure=\"9\" type=\"Draw\" h=\"\" abt=\"TRUE\" "
        "crs=\"yes\" lfsp=\"-3\"/>",
        p));
    EXPECT_EQ(p.name.ToStdWString(), L"Felt");
    EXPECT_EQ(p.speed, 0);
    EXPECT_EQ(p.pressure, 9);
    EXPECT_EQ(p.kind, P::kKindCut);  // "Draw" is not a kind word
    EXPECT_TRUE(p.abt);
    EXPECT_FALSE(p.crs);
    EXPECT_EQ(p.lift_speed, -3);
    EXPECT_EQ(p.mask, P::kSpeed | P::kPressure | P::kAbt | P::kCrs | P::kLiftSpeed);
    EXPECT_TRUE(p.holder.IsEmpty());
    EXPECT_FALSE(p.ReadXml(CQB_XmlNode()));
}

TEST(MaterialPreset, NumbersAreReadAsDecimal) {
    for (const tarnix::test::DecimalCase& c : tarnix::test::kDecimalCases) {
        P p;
        const std::string t = c.text;
        ASSERT_TRUE(read_element("<preset speed=\"" + t + "\" pressure=\"" + t + "\" bo=\"" + t +
                                     "\" lfsp=\"" + t + "\"/>",
                                 p));
        EXPECT_EQ(p.speed, c.value) << c.text;
        EXPECT_EQ(p.pressure, c.value) << c.text;
        EXPECT_EQ(p.lift_speed, c.value) << c.text;
    }
}

TEST(MaterialPreset, MatchesComparesMaskedValues) {
    P a(L"A", 20, 7, P::kKindCut);
    P b(L"A", 20, 7, P::kKindCut);
    EXPECT_TRUE(a.Matches(b, true));
    b.plunge_speed = 1;  // not in a's mask
    EXPECT_TRUE(a.Matches(b, true));
    b.move_speed = 1;
    EXPECT_FALSE(a.Matches(b, false));
    b.move_speed = 20;
    b.built_in = false;
    EXPECT_FALSE(a.Matches(b, true));
    EXPECT_TRUE(a.Matches(b, false));
    b.kind = P::kKindDraw;
    EXPECT_FALSE(a.Matches(b, false));
    EXPECT_TRUE(a.MatchesValues(b));
    a.mask |= P::kBladeOffset | P::kBladeOffsetSecond;
    a.blade_offset = 3;
    b.blade_offset = 3;
    b.blade_offset_second = 99;  // the second form counts only without the first
    EXPECT_TRUE(a.MatchesValues(b));
    a.mask |= P::kHolder;
    a.holder.Set(L"Blade");
    EXPECT_FALSE(a.MatchesValues(b));
}

TEST(MaterialPreset, CopyFromTakesMaskedValues) {
    P source(L"Src", 20, 7, P::kKindDraw);
    source.mask |= P::kHolder | P::kQi;
    source.holder.Set(L"Pen");
    source.holder_tool_byte = 0;
    source.qi = 4;
    source.end_z_depth = 9;  // not masked
    source.custom_entry = true;
    P target;
    target.end_z_depth = 1;
    target.CopyFrom(source);
    EXPECT_EQ(target.name.ToStdWString(), L"Src");
    EXPECT_EQ(target.kind, P::kKindDraw);
    EXPECT_EQ(target.holder.ToStdWString(), L"Pen");
    EXPECT_EQ(target.qi, 4);
    EXPECT_EQ(target.end_z_depth, 1);
    EXPECT_EQ(target.holder_tool_byte, 1);
    EXPECT_FALSE(target.custom_entry);
    const std::unique_ptr<P> clone = source.Clone();
    EXPECT_EQ(clone->holder_tool_byte, 0);
    EXPECT_TRUE(clone->custom_entry);
    EXPECT_EQ(clone->end_z_depth, 9);

    // Through the object model's interface.
    const tarnix::document::CutMaterialPreset& as_record = source;
    const std::unique_ptr<tarnix::document::CutMaterialPreset> fresh = as_record.NewDefault();
    fresh->CopyFrom(as_record);
    EXPECT_TRUE(fresh->IsSameAs(source));
    fresh->ClearName();
    EXPECT_FALSE(fresh->IsSameAs(source));

    CQB_VemoBladePreset blade(L"Deep", 1, 2, 0x3, CQB_VemoBladePreset::kKindCut);
    blade.locked = false;
    P holder_of;
    holder_of.SetHolderFrom(blade);
    EXPECT_EQ(holder_of.holder.ToStdWString(), L"Deep");
    EXPECT_EQ(holder_of.holder_tool_byte, 0);
    EXPECT_EQ(holder_of.mask, P::kHolder);
}

TEST(MaterialPreset, SaveAndLoadKeys) {
    TempFolder tmp;
    tarnix::platform::set_prefs_roots(tmp.at("user"), tmp.at("machine"));
    {
        CQB_PrefsManager store;
        ASSERT_TRUE(store.Open(L"SOFTWARE\\Test", CQB_PrefsManager::kRootUser,
                               CQB_PrefsManager::kAccessAll));
        const std::wstring long_name(400, L'm');
        const P saved(long_name.c_str(), 31, -2, P::kKindCut);
        saved.SaveKeys(store, L"mat");
        P loaded(L"old", 1, 1, P::kKindDraw);
        loaded.LoadKeys(store, L"mat");
        EXPECT_EQ(loaded.name.ToStdWString(), long_name);
        EXPECT_EQ(loaded.speed, 31);
        EXPECT_EQ(loaded.pressure, -2);
        EXPECT_EQ(loaded.kind, P::kKindCut);
        const P draw(L"d", 1, 1, P::kKindDraw);
        draw.SaveKeys(store, L"pen");
        loaded.LoadKeys(store, L"pen");
        EXPECT_EQ(loaded.kind, P::kKindCut);  // "draw" leaves the kind as it was
        P untouched(L"u", 4, 5, P::kKindDraw);
        untouched.LoadKeys(store, L"none");
        EXPECT_EQ(untouched.name.ToStdWString(), L"u");
        EXPECT_EQ(untouched.speed, 4);
    }
    tarnix::platform::set_prefs_roots("", "");
}

TEST(MaterialPresetManager, CustomEntriesOfANewManager) {
    Manager m(L"name");
    std::int32_t index = -1;
    const P* cut = m.GetCutCustomEntry(&index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(cut->name.ToStdWString(), L"< Custom Cut Preset >");
    EXPECT_EQ(cut->mask, 98991u);
    EXPECT_EQ(cut->mask, 0x182AFu);
    EXPECT_TRUE(cut->custom_entry);
    const P* draw = m.GetDrawCustomEntry(&index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(draw->name.ToStdWString(), L"< Custom Draw Preset >");
    EXPECT_EQ(draw->mask, 98991u);
    EXPECT_EQ(draw->kind, P::kKindDraw);
    EXPECT_EQ(m.GetCurrent(&index), cut);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(m.GetName().ToStdWString(), L"name");
}

TEST(MaterialPresetManager, SelectingBuiltInsFeedsCustomEntries) {
    Manager m(L"");
    add_built_ins(m);
    EXPECT_EQ(m.GetDefaultCutPreset()->name.ToStdWString(), L"Vinyl");
    EXPECT_EQ(m.GetDefaultDrawPreset()->name.ToStdWString(), L"Pen");
    std::int32_t index = -1;
    EXPECT_EQ(m.GetCurrent(&index)->name.ToStdWString(), L"Pen");
    EXPECT_EQ(index, 1);
    const P* cut = m.GetCutCustomEntry(&index);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(cut->speed, 20);
    EXPECT_EQ(cut->move_speed, 20);
    EXPECT_EQ(cut->pressure, 7);
    EXPECT_EQ(cut->mask, 0x182AFu | 0x1000u);
    EXPECT_EQ(m.GetDrawCustomEntry(nullptr)->speed, 10);
    EXPECT_EQ(m.GetFirstUserIndex(), 5);
}

TEST(MaterialPresetManager, UniqueNamesForUserPresets) {
    Manager m(L"");
    add_built_ins(m);
    ASSERT_TRUE(m.AddUserPreset(preset(L"Cardstock", 1, 1), Manager::kUniqueName));
    ASSERT_TRUE(m.AddUserPreset(preset(L"Cardstock", 2, 2), Manager::kUniqueName));
    ASSERT_TRUE(m.AddUserPreset(preset(L"Cardstock", 3, 3), 0));  // no renaming asked
    EXPECT_FALSE(m.AddUserPreset(preset(L"< Custom Cut Preset >", 1, 1), Manager::kUniqueName));
    EXPECT_FALSE(m.AddUserPreset(preset(L"< Custom Draw Preset >", 1, 1), Manager::kUniqueName));
    EXPECT_FALSE(m.AddUserPreset(nullptr, 0));
    m.SetListType(Manager::kListAll);
    EXPECT_EQ(visible_user_names(m),
              (std::vector<std::wstring>{L"Cardstock", L"Cardstock *", L"Cardstock **"}));
    EXPECT_EQ(m.GetLastAddedUserPreset()->speed, 3);
    EXPECT_FALSE(m.GetUserAt(0)->built_in);
    EXPECT_EQ(m.IsModified(), 0);
}

TEST(MaterialPresetManager, UserPresetsSortWithoutCase) {
    const std::vector<std::vector<const wchar_t*>> orders = {
        {L"cherry", L"apple", L"Banana"},
        {L"Banana", L"cherry", L"apple"},
        {L"apple", L"Banana", L"cherry"},
    };
    for (const auto& order : orders) {
        Manager m(L"");
        for (const wchar_t* name : order) {
            m.AddUserPreset(preset(name, 1, 1), Manager::kSetModified);
        }
        EXPECT_TRUE(visible_user_names(m).empty());  // the visible list waits for a refresh
        m.RefreshLists();
        EXPECT_EQ(visible_user_names(m),
                  (std::vector<std::wstring>{L"apple", L"Banana", L"cherry"}));
        EXPECT_EQ(m.IsModified(), 1);
    }
}

TEST(MaterialPresetManager, ListTypesFilterAndRestoreRememberedPresets) {
    Manager m(L"");
    add_built_ins(m);
    m.AddUserPreset(preset(L"Felt", 4, 4, P::kKindDraw), 0);
    m.SetListType(Manager::kListAll);
    ASSERT_EQ(m.SelectAt(0)->name.ToStdWString(), L"Vinyl");
    ASSERT_EQ(m.SelectAt(5)->name.ToStdWString(), L"Felt");
    std::int32_t index = -1;
    m.SetListType(Manager::kListCut);
    EXPECT_EQ(m.GetCurrent(&index)->name.ToStdWString(), L"Vinyl");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(m.GetBuiltInAt(1)->name.ToStdWString(), L"Cardstock");
    EXPECT_EQ(m.GetUserAt(0), nullptr);
    m.SetListType(Manager::kListDraw);
    EXPECT_EQ(m.GetCurrent(&index)->name.ToStdWString(), L"Felt");
    EXPECT_EQ(index, 3);  // Pen, cut entry, draw entry, Felt

    // Select rules: unlisted draw presets give the custom draw entry, anything else the cut one.
    P loose_draw(L"d", 0, 0, P::kKindDraw);
    m.Select(&loose_draw);
    EXPECT_EQ(m.GetCurrent(nullptr), m.GetDrawCustomEntry(nullptr));
    m.Select(nullptr);
    EXPECT_EQ(m.GetCurrent(nullptr), m.GetCutCustomEntry(nullptr));
    EXPECT_EQ(m.SelectAt(42), m.GetCutCustomEntry(nullptr));
}

TEST(MaterialPresetManager, FirstDrawPresetFallsBackToCustomEntry) {
    Manager m(L"");
    m.AddBuiltInPreset(preset(L"Vinyl", 20, 7), true);
    m.AddBuiltInPreset(preset(L"Paper", 20, 3), false);
    m.SetListType(Manager::kListAll);
    std::int32_t index = -1;
    EXPECT_EQ(m.GetFirstDrawPreset(&index), m.GetDrawCustomEntry(nullptr));
    EXPECT_EQ(index, 3);
    m.AddBuiltInPreset(preset(L"Pen", 20, 3, P::kKindDraw), false);
    m.SetListType(Manager::kListAll);
    EXPECT_EQ(m.GetFirstDrawPreset(&index)->name.ToStdWString(), L"Pen");
    EXPECT_EQ(index, 2);
}

TEST(MaterialPresetManager, FindsByValuesNamesAndMatches) {
    Manager m(L"");
    add_built_ins(m);
    auto mine = preset(L"Mine", 20, 7);
    mine->mask |= P::kHolder;
    mine->holder.Set(L"Deep");
    m.AddUserPreset(std::move(mine), 0);
    m.SetListType(Manager::kListAll);
    std::int32_t index = -1;
    EXPECT_EQ(m.FindByValues(20, 7, nullptr)->name.ToStdWString(), L"Vinyl");
    EXPECT_EQ(m.FindByValues(20, 7, L"Mine")->name.ToStdWString(), L"Mine");
    EXPECT_EQ(m.FindByValuesAndKind(10, 3, nullptr, P::kKindCut), nullptr);
    EXPECT_EQ(m.FindUserByValues(20, 7, L"MINE", &index)->name.ToStdWString(), L"Mine");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(m.FindBuiltInByValues(5, 30, nullptr, &index)->name.ToStdWString(), L"Cardstock");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(m.FindBuiltInByName(L"< Custom Draw Preset >", &index),
              m.GetDrawCustomEntry(nullptr));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(m.FindUserByName(L"mine", &index)->name.ToStdWString(), L"Mine");
    EXPECT_EQ(index, 5);
    EXPECT_EQ(m.FindByName(L"< Custom Cut Preset >", Manager::kWhereBuiltIn | Manager::kWhereUser),
              nullptr);
    EXPECT_EQ(m.FindByName(L"< Custom Cut Preset >", Manager::kWhereCustom),
              m.GetCutCustomEntry(nullptr));

    struct Case {
        int speed, pressure;
        std::uint32_t extra_mask;
        const wchar_t* holder;
        std::uint32_t flags;
        const wchar_t* expected;
        std::int32_t index;
    };
    const Case cases[] = {
        {20, 7, 0, L"", 0, L"Vinyl", 0},
        {20, 7, P::kHolder, L"Deep", 0, L"Mine", 5},  // built-ins ignore the holder
        {20, 7, 0, L"", Manager::kFindNameMustMatch, L"Mine", 5},
        {99, 7, 0, L"", 0, L"< Custom Cut Preset >", 3},
        {99, 7, 0, L"", Manager::kFindNameMustMatch, nullptr, -3},
    };
    for (const Case& c : cases) {
        P probe(L"Mine", c.speed, c.pressure, P::kKindCut);
        probe.mask = P::kSpeed | P::kPressure | c.extra_mask;
        probe.holder.Set(c.holder);
        std::int32_t at = -3;
        P* found = c.extra_mask == P::kHolder ? m.FindMatchUser(&probe, c.flags, &at)
                                              : m.FindMatchOrCustom(&probe, c.flags, &at);
        EXPECT_EQ(found == nullptr ? std::wstring() : found->name.ToStdWString(),
                  c.expected == nullptr ? L"" : c.expected)
            << c.speed << " " << c.flags;
        EXPECT_EQ(at, c.index);
    }
    P empty_probe;
    EXPECT_EQ(m.FindMatch(&empty_probe, Manager::kFindNeedsMask, nullptr), nullptr);
    EXPECT_EQ(m.FindMatch(&empty_probe, 0, nullptr)->name.ToStdWString(), L"Vinyl");
}

TEST(MaterialPresetManager, RemovingAPresetLeavesNoStalePointers) {
    Manager m(L"");
    add_built_ins(m);
    m.AddUserPreset(preset(L"Felt", 4, 4, P::kKindDraw), 0);
    m.AddUserPreset(preset(L"Thin", 5, 5), 0);
    m.SetListType(Manager::kListAll);
    m.SelectAt(6);  // Thin
    m.SelectAt(5);  // Felt, now current
    ASSERT_TRUE(m.RemoveUserPresetAt(0, Manager::kSetModified));
    EXPECT_EQ(m.GetCurrent(nullptr), m.GetDrawCustomEntry(nullptr));
    EXPECT_EQ(m.IsModified(), 1);
    // The remembered draw preset is gone too: a switch to draw lists selects the custom entry.
    m.SetListType(Manager::kListDraw);
    EXPECT_EQ(m.GetCurrent(nullptr), m.GetDrawCustomEntry(nullptr));
    m.SetListType(Manager::kListCut);
    EXPECT_EQ(m.GetCurrent(nullptr)->name.ToStdWString(), L"Thin");
    ASSERT_TRUE(m.RemoveUserPresetAt(0, 0));
    EXPECT_EQ(m.GetCurrent(nullptr), m.GetCutCustomEntry(nullptr));
    EXPECT_EQ(m.GetOwnedUserCount(), 0);
    EXPECT_EQ(m.GetLastAddedUserPreset(), nullptr);
    EXPECT_FALSE(m.RemoveUserPresetAt(0, 0));

    EXPECT_EQ(m.Clear(), m.GetCutCustomEntry(nullptr));
    EXPECT_EQ(m.GetDefaultCutPreset(), nullptr);
    EXPECT_EQ(m.GetDefaultDrawPreset(), nullptr);
    EXPECT_EQ(m.GetBuiltInAt(0), nullptr);
    m.SetListType(Manager::kListDraw);
    EXPECT_EQ(m.GetCurrent(nullptr), m.GetDrawCustomEntry(nullptr));
}

TEST(MaterialPresetFile, SaveOnlyWhenModifiedOrForced) {
    TempFolder tmp;
    tmp.write("Cut_M.xml", "kept");
    const CQB_FilePath path(tmp.wat("Cut_M.xml"));
    Manager m(L"M");
    add_built_ins(m);
    m.AddUserPreset(preset(L"Mine", 20, 7), 0);
    EXPECT_TRUE(m.SaveFile(path, false));
    EXPECT_EQ(tmp.read("Cut_M.xml"), "kept");
    EXPECT_TRUE(m.SaveFile(path, true));
    EXPECT_EQ(tmp.read("Cut_M.xml"),
              "<xml version=\"1.0\" encoding=\"UTF-8\">\n<cut_material_presets name=\"M\" >\n"
              "<preset name=\"Mine\" speed=\"20\" pressure=\"7\" type=\"cut\" msp=\"20\" />\n"
              "</cut_material_presets>\n</xml>\n");
    EXPECT_FALSE(m.SaveFile(CQB_FilePath(tmp.wat("no/Cut_M.xml")), true));
}

// The file is written beside itself and renamed over the old one: a write that cannot finish
// (here the rename over a folder of that name) leaves what was there, no temporary file, and the
// manager modified so that the next save tries again.
TEST(MaterialPresetFile, AFailedWriteLeavesTheOldFileWhole) {
    TempFolder tmp;
    tmp.mkdir("Cut_M.xml");
    tmp.write("Cut_M.xml/inside", "kept");
    Manager m(L"M");
    m.AddUserPreset(preset(L"Mine", 20, 7), Manager::kSetModified);
    EXPECT_FALSE(m.SaveFile(CQB_FilePath(tmp.wat("Cut_M.xml")), true));
    EXPECT_EQ(tmp.read("Cut_M.xml/inside"), "kept");
    EXPECT_NE(m.IsModified(), 0);
    tmp.write("Other_M.xml", "old");
    EXPECT_TRUE(m.SaveFile(CQB_FilePath(tmp.wat("Other_M.xml")), true));
    EXPECT_NE(tmp.read("Other_M.xml").find("Mine"), std::string::npos);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1u);
}

TEST(MaterialPresetFile, WriteThenReadGivesEqualManager) {
    TempFolder tmp;
    const CQB_FilePath path(tmp.wat("Cut_M.xml"));
    Manager written(L"Model & more");
    add_built_ins(written);
    auto full = preset(L"Full \u00e9", 11, 12, P::kKindDraw);
    full->mask = 0x3FFFF;
    full->holder.Set(L"Pen <fine>");
    full->abt = true;
    full->qi = 3;
    full->bd = 5;
    written.AddUserPreset(std::move(full), Manager::kSetModified);
    written.AddUserPreset(preset(L"cut one", 3, 4), Manager::kSetModified);
    ASSERT_TRUE(written.SaveFile(path, false));

    Manager read(L"");
    add_built_ins(read);
    ASSERT_TRUE(read.LoadFile(path, false));
    read.SetListType(Manager::kListAll);
    written.SetListType(Manager::kListAll);
    EXPECT_EQ(read.GetName().ToStdWString(), L"Model & more");
    ASSERT_EQ(read.GetOwnedUserCount(), 2);
    for (std::int32_t i = 0; i < 2; ++i) {
        const P& a = *written.GetUserAt(i);
        const P& b = *read.GetUserAt(i);
        EXPECT_TRUE(a.Matches(b, true) && b.Matches(a, true)) << i;
        EXPECT_EQ(a.mask, b.mask) << i;
        EXPECT_EQ(a.holder.ToStdWString(), b.holder.ToStdWString());
    }
}

TEST(MaterialPresetFile, BadFilesAndDroppedPresets) {
    TempFolder tmp;
    tmp.write("not_xml.xml", "<xml><cut_material_presets");
    tmp.write("no_list.xml", "<xml><blade_presets/></xml>");
    tmp.write("own_root.xml", "<cut_material_presets><preset name=\"a\"/></cut_material_presets>");
    for (const char* file : {"missing.xml", "not_xml.xml", "no_list.xml", "own_root.xml"}) {
        Manager m(L"kept");
        add_built_ins(m);
        m.AddUserPreset(preset(L"Mine", 1, 1), 0);
        EXPECT_FALSE(m.LoadFile(CQB_FilePath(tmp.wat(file)), false)) << file;
        EXPECT_EQ(m.GetName().ToStdWString(), L"kept");
        EXPECT_EQ(m.GetOwnedUserCount(), 1);
        EXPECT_EQ(m.GetOwnedBuiltInCount(), 3);
    }
    Manager m(L"");
    EXPECT_FALSE(m.LoadFile(CQB_FilePath(), false));

    tmp.write("custom.xml",
              "<xml><cut_material_presets name=\"n\" lock=\"1\">"
              "<preset name=\"&lt; Custom Cut Preset &gt;\" speed=\"3\"/>"
              "<preset name=\"Vinyl\" speed=\"3\"/><preset name=\"Ok\" type=\"draw\"/>"
              "</cut_material_presets></xml>");
    Manager loaded(L"");
    add_built_ins(loaded);
    ASSERT_TRUE(loaded.LoadFile(CQB_FilePath(tmp.wat("custom.xml")), false));
    loaded.SetListType(Manager::kListAll);
    EXPECT_EQ(visible_user_names(loaded), (std::vector<std::wstring>{L"Ok", L"Vinyl *"}));
    EXPECT_EQ(loaded.GetUserAt(0)->kind, P::kKindDraw);
    EXPECT_EQ(loaded.IsModified(), 0);
}

TEST(MaterialPresetRef, ViewsGetCopiesAndLeaveCleanly) {
    TempFolder tmp;
    tmp.write("Cut_M.xml",
              "<xml><cut_material_presets><preset name=\"Shared\" speed=\"9\"/>"
              "</cut_material_presets></xml>");
    Manager source(L"M");
    {
        CQB_VemoCutMaterialPresetManagerRef ref(source);
        EXPECT_EQ(ref.GetSource(), &source);
        EXPECT_TRUE(ref.GetName().IsEmpty());
        ASSERT_TRUE(source.LoadFile(CQB_FilePath(tmp.wat("Cut_M.xml")), false));
        ASSERT_EQ(ref.GetOwnedUserCount(), 1);
        source.AddUserPreset(preset(L"Both", 1, 1),
                             Manager::kPassToChildren | Manager::kSetModified);
        source.AddUserPreset(preset(L"Mine only", 1, 1), 0);
        EXPECT_EQ(ref.GetOwnedUserCount(), 2);
        EXPECT_EQ(ref.IsModified(), 1);
        source.SetListType(Manager::kListAll);  // reaches the view
        ASSERT_EQ(ref.GetUserAt(0)->name.ToStdWString(), L"Both");
        EXPECT_NE(ref.GetUserAt(0), source.GetUserAt(0));

        EXPECT_TRUE(ref.LoadFile(CQB_FilePath(tmp.wat("Cut_M.xml")), true));
        EXPECT_EQ(ref.GetOwnedUserCount(), 2);
        EXPECT_TRUE(ref.SaveFile(CQB_FilePath(tmp.wat("Ref.xml")), true));
        EXPECT_FALSE(tmp.exists("Ref.xml"));

        ASSERT_TRUE(source.RemoveUserPresetAt(0, Manager::kPassToChildren));
        EXPECT_EQ(ref.GetOwnedUserCount(), 1);
        EXPECT_EQ(source.GetChildManagers().size(), 1u);
    }
    EXPECT_TRUE(source.GetChildManagers().empty());
    source.SetListType(Manager::kListCut);  // no view left to reach
}

TEST(MaterialPresetEntry, TreeOfObjects) {
    CQB_VemoObject with_preset;
    CQB_VemoObject without_preset;
    const P felt(L"Felt", 4, 4, P::kKindDraw);
    with_preset.SetMaterialPreset(&felt);

    CQB_VemoCutMaterialPresetEntry group(nullptr);
    EXPECT_EQ(group.enabled, 1);
    EXPECT_FALSE(group.AddObject(nullptr));
    ASSERT_TRUE(group.AddObject(&with_preset));
    ASSERT_TRUE(group.AddObject(&without_preset));
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0]->parent, &group);
    EXPECT_EQ(group.children[0]->name.ToStdWString(), L"Felt");
    EXPECT_EQ(group.children[0]->kind, P::kKindDraw);
    EXPECT_TRUE(group.children[1]->name.IsEmpty());

    std::vector<CQB_VemoObject*> objects;
    group.CollectObjects(objects);
    EXPECT_EQ(objects, (std::vector<CQB_VemoObject*>{&with_preset, &without_preset}));

    const P vinyl(L"Vinyl", 20, 7, P::kKindCut);
    group.ApplyToTree(&vinyl);
    EXPECT_EQ(group.name.ToStdWString(), L"Vinyl");
    ASSERT_NE(without_preset.GetMaterialPreset(), nullptr);
    EXPECT_EQ(without_preset.GetMaterialPreset()->GetName().ToStdWString(), L"Vinyl");
    group.ApplyToTree(nullptr);
    EXPECT_EQ(with_preset.GetMaterialPreset(), nullptr);
    EXPECT_TRUE(group.children[1]->name.IsEmpty());

    group.SetEnabledRecursive(false);
    EXPECT_EQ(group.children[1]->enabled, 0);
    EXPECT_EQ(group.Clone()->name.ToStdWString(), L"");
    group.DestroyTree();
    EXPECT_TRUE(group.children.empty());
}

}  // namespace
