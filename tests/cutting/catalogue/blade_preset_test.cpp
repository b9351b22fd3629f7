// Blade presets: the preset element, the combined index, user list order, removals and the file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/settings/prefs_manager.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/blade_preset.h"
#include "platform/sys/prefs_store.h"
#include "tests/cutting/catalogue/decimal_cases.h"
#include "tests/support/temp_folder.h"

namespace {

using B = CQB_VemoBladePreset;
using tarnix::test::TempFolder;

std::unique_ptr<B> blade_preset(const wchar_t* name, int offset, int overcut,
                                std::int32_t kind = B::kKindCut, std::uint32_t mask = 0x3) {
    return std::make_unique<B>(name, offset, overcut, mask, kind);
}

std::string blade_written(const B& p) {
    CQB_XmlWriterOptions options;
    options.header = 0;
    CQB_XmlWriterMemory w;
    w.Begin(options);
    p.WriteXml(w);
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

std::vector<std::wstring> user_names(CQB_VemoBladePresetManager& m) {
    std::vector<std::wstring> names;
    for (std::int32_t i = 0; m.GetUserAt(i) != nullptr; ++i) {
        names.push_back(m.GetUserAt(i)->name.ToStdWString());
    }
    return names;
}

// Two built-in presets, "Blade" (cut) and "Pen" (draw).
void add_blade_built_ins(CQB_VemoBladePresetManager& m) {
    m.AddBuiltInPreset(blade_preset(L"Blade", 12, 40), false);
    m.AddBuiltInPreset(blade_preset(L"Pen", 0, 0, B::kKindDraw), false);
}

// Reads a preset element from text.
bool read_blade_element(const std::string& element, B& p) {
    CQB_XmlReader reader;
    if (!reader.LoadMemory(element.data(), element.size())) {
        return false;
    }
    return p.ReadXml(CQB_XmlNode(reader.GetRootElement()));
}

TEST(BladePreset, ConstructorPlacesValuesByMask) {
    struct Case {
        std::uint32_t mask;
        int offset, offset_index, overcut, overcut_index;
    };
    const Case cases[] = {
        {0x3, 5, 0, 9, 0},
        {0xC, 0, 5, 0, 9},
        {0x6, 0, 5, 9, 0},
    };
    for (const Case& c : cases) {
        B p(L"x", 5, 9, c.mask, B::kKindDraw);
        EXPECT_EQ(p.blade_offset, c.offset) << c.mask;
        EXPECT_EQ(p.blade_offset_index, c.offset_index) << c.mask;
        EXPECT_EQ(p.overcut, c.overcut) << c.mask;
        EXPECT_EQ(p.overcut_index, c.overcut_index) << c.mask;
        EXPECT_EQ(p.initial_mask, c.mask);
        EXPECT_EQ(p.kind, B::kKindDraw);
        EXPECT_TRUE(p.locked);
    }
}

TEST(BladePreset, WriteXmlLines) {
    B example(L"Example", 12, 40, 0x3, B::kKindCut);
    EXPECT_EQ(blade_written(example),
              "<preset name=\"Example\" bo=\"12\" ov=\"40\" type=\"cut\" />\n");
    B indexed(L"A&B", 2, -3, 0xC, B::kKindDraw);
    EXPECT_EQ(blade_written(indexed),
              "<preset name=\"A&amp;B\" boi=\"2\" ovi=\"-3\" type=\"draw\" />\n");
    B other(L"", 0, 0, 0, 7);
    EXPECT_EQ(blade_written(other), "<preset name=\"\" type=\"\" />\n");
}

TEST(BladePreset, ReadXmlIsTolerant) {
    B p;
    ASSERT_TRUE(read_blade_element("<preset name=\"N\" bo=\"x7\" ovi=\"-4\" type=\"draw\"/>", p));
    EXPECT_EQ(p.name.ToStdWString(), L"N");
    EXPECT_EQ(p.mask, 0x1u | 0x8u);
    EXPECT_EQ(p.blade_offset, 0);  // not a number
    EXPECT_EQ(p.overcut_index, -4);
    EXPECT_EQ(p.kind, B::kKindDraw);

    B q;
    q.kind = B::kKindDraw;
    ASSERT_TRUE(read_blade_element("<preset type=\"Cut\"/>", q));
    EXPECT_EQ(q.kind, B::kKindDraw);  // only the exact word counts
    EXPECT_FALSE(q.ReadXml(CQB_XmlNode()));
}

TEST(BladePreset, NumbersAreReadAsDecimal) {
    for (const tarnix::test::DecimalCase& c : tarnix::test::kDecimalCases) {
        B p;
        ASSERT_TRUE(read_blade_element(
            std::string("<preset bo=\"") + c.text + "\" ovi=\"" + c.text + "\"/>", p));
        EXPECT_EQ(p.blade_offset, c.value) << c.text;
        EXPECT_EQ(p.overcut_index, c.value) << c.text;
    }
}

TEST(BladePreset, MatchesAndCopies) {
    B a(L"A", 12, 40, 0x3 | 0x100, B::kKindCut);
    B b(L"A", 12, 40, 0x3 | 0x100 | 0x200, B::kKindDraw);
    EXPECT_TRUE(a.Matches(b));  // kind is not compared
    EXPECT_FALSE(b.Matches(a));  // b's 0x200 missing in a
    b.overcut = 41;
    EXPECT_FALSE(a.Matches(b));

    B target(L"T", 1, 1, 0x3, B::kKindDraw);
    target.locked = false;
    target.CopyValues(a);
    EXPECT_EQ(target.name.ToStdWString(), L"T");
    EXPECT_EQ(target.mask, a.mask);
    EXPECT_EQ(target.blade_offset, 12);
    EXPECT_FALSE(target.locked);
    target.AssignMasked(a);
    EXPECT_EQ(target.name.ToStdWString(), L"A");
    EXPECT_EQ(target.kind, B::kKindCut);
    EXPECT_TRUE(target.locked);
}

TEST(BladePresetManager, NewManagerHasCustomEntries) {
    CQB_VemoBladePresetManager m;
    EXPECT_EQ(m.GetCustomCutEntry()->name.ToStdWString(), L"< Custom Cut Preset >");
    EXPECT_EQ(m.GetCustomDrawEntry()->name.ToStdWString(), L"< Custom Draw Preset >");
    EXPECT_EQ(m.GetCustomDrawEntry()->kind, B::kKindDraw);
    std::int32_t index = -5;
    EXPECT_EQ(m.GetCurrentPreset(&index), m.GetCustomCutEntry());
    EXPECT_EQ(index, 0);
    m.SetValueMask(0xC);
    EXPECT_EQ(m.GetCustomCutEntry()->mask, 0xCu);
    EXPECT_EQ(m.GetCustomDrawEntry()->mask, 0xCu);
}

// The custom entries start with the manager's value mask, wherever the manager is made (memory
// that held other values before among them).
TEST(BladePresetManager, CustomEntriesStartWithTheDefaultValueMask) {
    for (int round = 0; round < 3; ++round) {
        auto m = std::make_unique<CQB_VemoBladePresetManager>();
        EXPECT_EQ(m->GetValueMask(), CQB_VemoBladePresetManager::kDefaultValueMask);
        EXPECT_EQ(m->GetCustomCutEntry()->mask, 0x3u);
        EXPECT_EQ(m->GetCustomDrawEntry()->mask, 0x3u);
        EXPECT_EQ(m->GetCustomCutEntry()->initial_mask, 0x3u);
    }
}

TEST(BladePresetManager, UserListRunsFromGreatestName) {
    CQB_VemoBladePresetManager m;
    for (const wchar_t* name : {L"b", L"a", L"c", L"B"}) {
        ASSERT_TRUE(m.AddUserPreset(blade_preset(name, 1, 1)));
    }
    EXPECT_EQ(user_names(m), (std::vector<std::wstring>{L"c", L"b", L"B", L"a"}));
    EXPECT_FALSE(m.GetUserAt(0)->locked);
    EXPECT_EQ(m.IsModified(), 0);
    EXPECT_FALSE(m.AddUserPreset(nullptr));
}

TEST(BladePresetManager, SelectPresetAtUsesCombinedIndex) {
    CQB_VemoBladePresetManager m;
    add_blade_built_ins(m);
    m.AddUserPreset(blade_preset(L"Mine", 3, 4));
    struct Case {
        std::int32_t index;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0, L"Blade"}, {1, L"Pen"}, {2, L"< Custom Cut Preset >"}, {3, L"Mine"},
        {4, L"< Custom Cut Preset >"}, {99, L"< Custom Cut Preset >"},
        {-1, L"< Custom Cut Preset >"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.SelectPresetAt(c.index)->name.ToStdWString(), c.expected) << c.index;
    }
    EXPECT_EQ(m.GetCutCustomIndex(), 2);
    EXPECT_EQ(m.GetDrawCustomIndex(), 2);
    EXPECT_EQ(m.IndexOf(m.GetCustomDrawEntry()), -1);
    EXPECT_EQ(m.IndexOf(m.GetUserAt(0)), 3);
    EXPECT_EQ(m.GetAt(5), nullptr);
}

TEST(BladePresetManager, DefaultsFollowBuiltInsAndClearDropsThem) {
    CQB_VemoBladePresetManager m;
    add_blade_built_ins(m);
    m.AddBuiltInPreset(blade_preset(L"Fine", 8, 20), true);
    EXPECT_EQ(m.GetDefaultCutPreset()->name.ToStdWString(), L"Fine");
    EXPECT_EQ(m.IndexOfDefaultCutPreset(), 2);
    EXPECT_EQ(m.IndexOfDefaultDrawPreset(), 1);
    std::int32_t index = -1;
    EXPECT_EQ(m.GetCurrentPreset(&index)->name.ToStdWString(), L"Fine");
    EXPECT_EQ(index, 2);

    EXPECT_EQ(m.Clear(), m.GetCustomCutEntry());
    EXPECT_EQ(m.GetDefaultCutPreset(), nullptr);
    EXPECT_EQ(m.GetDefaultDrawPreset(), nullptr);
    EXPECT_EQ(m.GetBuiltInCount(), 0);
    EXPECT_EQ(m.GetCurrentPreset(nullptr), m.GetCustomCutEntry());
    // With no default draw preset a draw probe falls back to the custom draw entry.
    B probe(L"x", 77, 77, 0x3, B::kKindDraw);
    EXPECT_EQ(m.FindMatchOrCustom(&probe, 0, &index), m.GetCustomDrawEntry());
}

TEST(BladePresetManager, RemovingCurrentUserPresetKeepsItsValues) {
    CQB_VemoBladePresetManager m;
    add_blade_built_ins(m);
    m.AddUserPreset(blade_preset(L"Deep", 25, 60));
    m.AddUserPreset(blade_preset(L"Felt", 30, 0, B::kKindDraw));
    ASSERT_EQ(m.SelectPresetAt(3)->name.ToStdWString(), L"Felt");
    m.SelectPresetAt(4);  // Deep
    ASSERT_TRUE(m.RemoveUserPresetAt(1));
    std::int32_t index = -1;
    EXPECT_EQ(m.GetCurrentPreset(&index), m.GetCustomCutEntry());
    EXPECT_EQ(index, 2);
    EXPECT_EQ(m.GetCustomCutEntry()->blade_offset, 25);
    EXPECT_EQ(m.GetCustomCutEntry()->overcut, 60);
    EXPECT_EQ(m.GetCustomCutEntry()->name.ToStdWString(), L"< Custom Cut Preset >");

    // A draw preset passes its values to the custom draw entry.
    m.SelectPresetAt(3);
    ASSERT_TRUE(m.RemoveUserPreset(m.GetUserAt(0)));
    EXPECT_EQ(m.GetCustomDrawEntry()->blade_offset, 30);
    EXPECT_EQ(m.GetCurrentPreset(&index), nullptr);  // the custom draw entry has no index
    EXPECT_EQ(m.GetUserCount(), 0);

    EXPECT_FALSE(m.RemoveUserPresetAt(0));
    B stranger(L"s", 1, 1, 0x3, B::kKindCut);
    EXPECT_TRUE(m.RemoveUserPreset(&stranger));
}

TEST(BladePresetManager, FindsByName) {
    CQB_VemoBladePresetManager m;
    add_blade_built_ins(m);
    m.AddUserPreset(blade_preset(L"Thick", 1, 1));
    struct Case {
        const wchar_t* name;
        const wchar_t* expected;  // null: none
        std::int32_t index;
    };
    const Case cases[] = {
        {L"Pen", L"Pen", 1},
        {L"pen", nullptr, -7},
        {L"< Custom Cut Preset >", L"< Custom Cut Preset >", 2},
        {L"< Custom Draw Preset >", L"< Custom Draw Preset >", 3},
        {L"Thick", nullptr, -7},
    };
    for (const Case& c : cases) {
        std::int32_t index = -7;
        B* found = m.FindBuiltInPresetByName(c.name, &index);
        if (c.expected == nullptr) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->name.ToStdWString(), c.expected);
        }
        EXPECT_EQ(index, c.index) << c.name;
    }
    std::int32_t index = -1;
    EXPECT_EQ(m.FindPresetByName(L"THICK", &index), m.GetUserAt(0));
    EXPECT_EQ(index, 3);
}

TEST(BladePresetManager, MatchingByValues) {
    CQB_VemoBladePresetManager m;
    add_blade_built_ins(m);
    m.AddBuiltInPreset(std::make_unique<B>(L"Listed", 2, 3, 0xC | 0x100, B::kKindCut), false);
    m.AddUserPreset(blade_preset(L"User", 50, 60));
    struct Case {
        B probe;
        const wchar_t* expected;
        std::int32_t index;
    };
    const Case cases[] = {
        {B(L"", 12, 40, 0x3, B::kKindCut), L"Blade", 0},
        {B(L"", 12, 40, 0x3, B::kKindDraw), nullptr, -9},
        {B(L"", 2, 3, 0xC, B::kKindCut), L"Listed", 2},
        {B(L"", 2, 3, 0xC | 0x200, B::kKindCut), nullptr, -9},
        {B(L"", 50, 60, 0x3, B::kKindCut), L"User", 4},
        {B(L"", 0, 0, 0, B::kKindCut), nullptr, -9},
    };
    for (const Case& c : cases) {
        std::int32_t index = -9;
        B* found = m.FindMatch(&c.probe, &index);
        EXPECT_EQ(found == nullptr ? std::wstring() : found->name.ToStdWString(),
                  c.expected == nullptr ? L"" : c.expected);
        EXPECT_EQ(index, c.index);
    }
    // No match: the custom cut entry, or with the name flag nothing unless the names agree.
    B cut_probe(L"x", 99, 99, 0x3, B::kKindCut);
    std::int32_t index = -1;
    EXPECT_EQ(m.FindMatchOrCustom(&cut_probe, 0, &index), m.GetCustomCutEntry());
    EXPECT_EQ(index, 3);
    EXPECT_EQ(m.FindMatchOrCustom(&cut_probe, 0x10000, &index), nullptr);
    B draw_probe(L"x", 99, 99, 0x3, B::kKindDraw);
    EXPECT_EQ(m.FindMatchOrCustom(&draw_probe, 0, &index)->name.ToStdWString(), L"Pen");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(m.FindMatchOrCustom(nullptr, 0, &index), nullptr);
}

TEST(BladePresetManager, SetCurrentPresetRules) {
    CQB_VemoBladePresetManager m;
    B loose_draw(L"d", 0, 0, 0x3, B::kKindDraw);
    m.SetCurrentPreset(&loose_draw);
    EXPECT_EQ(m.GetCurrentPreset(nullptr), nullptr);  // no default draw preset yet
    add_blade_built_ins(m);
    m.SetCurrentPreset(&loose_draw);
    EXPECT_EQ(m.GetCurrentPreset(nullptr)->name.ToStdWString(), L"Pen");
    m.SetCurrentPreset(nullptr);
    EXPECT_EQ(m.GetCurrentPreset(nullptr), m.GetCustomCutEntry());
}

TEST(BladePresetFile, SaveOnlyWhenModifiedOrForced) {
    TempFolder tmp;
    const CQB_FilePath path(tmp.wat("Blade_M.xml"));
    CQB_VemoBladePresetManager m;
    add_blade_built_ins(m);
    EXPECT_TRUE(m.SaveFile(path, false));
    EXPECT_FALSE(tmp.exists("Blade_M.xml"));
    EXPECT_TRUE(m.SaveFile(path, true));
    EXPECT_EQ(tmp.read("Blade_M.xml"),
              "<xml version=\"1.0\" encoding=\"UTF-8\">\n<blade_presets name=\"\" >\n"
              "</blade_presets>\n</xml>\n");
    m.SetName(L"Model \"X\"");
    m.AddUserPreset(blade_preset(L"Example", 12, 40));
    m.SetModified(1);
    EXPECT_TRUE(m.SaveFile(path, false));
    EXPECT_EQ(tmp.read("Blade_M.xml"),
              "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
              "<blade_presets name=\"Model &quot;X&quot;\" >\n"
              "<preset name=\"Example\" bo=\"12\" ov=\"40\" type=\"cut\" />\n"
              "</blade_presets>\n</xml>\n");
    EXPECT_EQ(m.IsModified(), 1);
    EXPECT_FALSE(m.SaveFile(CQB_FilePath(tmp.wat("missing/Blade_M.xml")), true));
}

TEST(BladePresetFile, AFailedWriteLeavesTheOldFileWhole) {
    TempFolder tmp;
    tmp.mkdir("Blade_M.xml");
    tmp.write("Blade_M.xml/inside", "kept");
    CQB_VemoBladePresetManager m;
    m.AddUserPreset(blade_preset(L"Example", 12, 40));
    m.SetModified(1);
    EXPECT_FALSE(m.SaveFile(CQB_FilePath(tmp.wat("Blade_M.xml")), true));
    EXPECT_EQ(tmp.read("Blade_M.xml/inside"), "kept");
    EXPECT_EQ(m.IsModified(), 1);
}

TEST(BladePresetFile, WriteThenReadGivesEqualManager) {
    TempFolder tmp;
    const CQB_FilePath path(tmp.wat("Blade_M.xml"));
    CQB_VemoBladePresetManager written;
    add_blade_built_ins(written);
    written.SetName(L"Cutter <1>");
    written.AddUserPreset(blade_preset(L"Deep", 25, 60));
    written.AddUserPreset(std::make_unique<B>(L"Listed \u00e9", 2, 3, 0xC, B::kKindDraw));
    written.AddUserPreset(std::make_unique<B>(L"Half", -4, 0, 0x1, B::kKindCut));
    ASSERT_TRUE(written.SaveFile(path, true));

    CQB_VemoBladePresetManager read;
    add_blade_built_ins(read);
    ASSERT_TRUE(read.LoadFile(path, false));
    EXPECT_EQ(read.GetName().ToStdWString(), L"Cutter <1>");
    EXPECT_EQ(read.GetBuiltInCount(), 2);
    ASSERT_EQ(read.GetUserCount(), written.GetUserCount());
    for (std::int32_t i = 0; i < read.GetUserCount(); ++i) {
        const B& a = *written.GetUserAt(i);
        const B& b = *read.GetUserAt(i);
        EXPECT_TRUE(a.Matches(b) && b.Matches(a)) << i;
        EXPECT_EQ(a.mask, b.mask);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_FALSE(b.locked);
    }
}

TEST(BladePresetFile, BadFilesLeaveManagerAsItWas) {
    TempFolder tmp;
    tmp.write("not_xml.xml", "<xml><blade_presets>");
    tmp.write("no_list.xml", "<xml><cut_material_presets name=\"n\"/></xml>");
    tmp.write("own_root.xml", "<blade_presets name=\"n\"><preset name=\"p\"/></blade_presets>");
    tmp.write("empty.xml", "");
    struct Case {
        std::string file;
        bool clear_first;
    };
    const Case cases[] = {
        {"", false},          {"missing.xml", false}, {"not_xml.xml", false},
        {"no_list.xml", false}, {"own_root.xml", false}, {"empty.xml", false},
        {"not_xml.xml", true},
    };
    for (const Case& c : cases) {
        CQB_VemoBladePresetManager m;
        add_blade_built_ins(m);
        m.SetName(L"kept");
        m.AddUserPreset(blade_preset(L"Mine", 1, 2));
        const CQB_FilePath path(c.file.empty() ? std::wstring() : tmp.wat(c.file));
        EXPECT_FALSE(m.LoadFile(path, c.clear_first)) << c.file;
        EXPECT_EQ(m.GetName().ToStdWString(), L"kept") << c.file;
        // Only an asked-for clear that happens before the parse changes the lists.
        const bool cleared = c.clear_first && c.file == "not_xml.xml";
        EXPECT_EQ(m.GetUserCount(), cleared ? 0 : 1) << c.file;
        EXPECT_EQ(m.GetBuiltInCount(), cleared ? 0 : 2) << c.file;
    }
}

TEST(BladePresetFile, OddPresetsAndSeveralLists) {
    TempFolder tmp;
    tmp.write("odd.xml",
              "<xml version=\"1.0\"><blade_presets name=\"first\" lock=\"true\">"
              "<preset name=\"A\" bo=\"12.7\" ov=\"\" type=\"Draw\"/><other/>"
              "<preset name=\"B\" boi=\"99999999999\"/></blade_presets>"
              "<blade_presets name=\"second\"><preset name=\"C\"/></blade_presets></xml>");
    CQB_VemoBladePresetManager m;
    ASSERT_TRUE(m.LoadFile(CQB_FilePath(tmp.wat("odd.xml")), true));
    EXPECT_EQ(m.GetName().ToStdWString(), L"second");
    EXPECT_EQ(user_names(m), (std::vector<std::wstring>{L"C", L"B", L"A"}));
    const B& a = *m.GetUserAt(2);
    EXPECT_EQ(a.mask, 0x3u);
    EXPECT_EQ(a.blade_offset, 12);
    EXPECT_EQ(a.overcut, 0);
    EXPECT_EQ(a.kind, B::kKindCut);
    EXPECT_EQ(m.GetUserAt(1)->blade_offset_index, 2147483647);
}

TEST(BladePresetRef, SharesSourceListsWithoutAFile) {
    TempFolder tmp;
    tmp.write("Blade_M.xml",
              "<xml><blade_presets><preset name=\"p\" bo=\"1\"/></blade_presets></xml>");
    CQB_VemoBladePresetManager source;
    add_blade_built_ins(source);
    {
        CQB_VemoBladePresetManagerRef ref(source);
        ASSERT_EQ(source.GetChildManagers().size(), 1u);
        EXPECT_EQ(ref.GetSource(), &source);
        EXPECT_TRUE(ref.LoadFile(CQB_FilePath(tmp.wat("Blade_M.xml")), true));
        EXPECT_EQ(ref.GetUserCount(), 0);
        EXPECT_TRUE(ref.SaveFile(CQB_FilePath(tmp.wat("Ref.xml")), true));
        EXPECT_FALSE(tmp.exists("Ref.xml"));

        ASSERT_TRUE(ref.AddUserPreset(blade_preset(L"Shared", 5, 6)));
        EXPECT_EQ(source.GetUserCount(), 1);
        EXPECT_EQ(ref.GetCutCustomIndex(), 2);
        EXPECT_EQ(ref.SelectPresetAt(3)->name.ToStdWString(), L"Shared");
        EXPECT_EQ(source.GetCurrentPreset(nullptr), source.GetCustomCutEntry());

        // The source removes the preset the view has current: the view keeps its values.
        ASSERT_TRUE(source.RemoveUserPresetAt(0));
        EXPECT_EQ(ref.GetCurrentPreset(nullptr), ref.GetCustomCutEntry());
        EXPECT_EQ(ref.GetCustomCutEntry()->blade_offset, 5);
    }
    EXPECT_TRUE(source.GetChildManagers().empty());
}

TEST(BladePresetRef, OutlivingItsSourceIsSafe) {
    auto source = std::make_unique<CQB_VemoBladePresetManager>();
    add_blade_built_ins(*source);
    CQB_VemoBladePresetManagerRef ref(*source);
    ref.SelectPresetAt(0);
    source.reset();
    EXPECT_EQ(ref.GetBuiltInCount(), 0);
    EXPECT_EQ(ref.GetCurrentPreset(nullptr), ref.GetCustomCutEntry());
}

TEST(BladePresetKeys, SaveAndLoadKeysKeepLongNames) {
    TempFolder tmp;
    tarnix::platform::set_prefs_roots(tmp.at("user"), tmp.at("machine"));
    {
        CQB_PrefsManager store;
        ASSERT_TRUE(store.Open(L"SOFTWARE\\Test", CQB_PrefsManager::kRootUser,
                               CQB_PrefsManager::kAccessAll));
        const std::wstring long_name(300, L'n');
        B saved(long_name.c_str(), 17, 3, 0x3, B::kKindDraw);
        saved.SaveKeys(store, L"blade0");
        B loaded(L"old", 0, 0, 0x3, B::kKindDraw);
        loaded.LoadKeys(store, L"blade0");
        EXPECT_EQ(loaded.name.ToStdWString(), long_name);
        EXPECT_EQ(loaded.blade_offset, 17);
        EXPECT_EQ(loaded.kind, B::kKindDraw);  // only "cut" changes the kind

        B cut(L"c", 1, 0, 0x3, B::kKindCut);
        cut.SaveKeys(store, L"blade1");
        loaded.LoadKeys(store, L"blade1");
        EXPECT_EQ(loaded.kind, B::kKindCut);
        B untouched(L"u", 4, 0, 0x3, B::kKindDraw);
        untouched.LoadKeys(store, L"none");
        EXPECT_EQ(untouched.name.ToStdWString(), L"u");
        EXPECT_EQ(untouched.blade_offset, 4);
    }
    tarnix::platform::set_prefs_roots("", "");
}

}  // namespace
