// Tests of pens and pen sets: records, ".pens" files, folders, look-ups and the registry.
#include "document/fills/pen_set.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_reader.h"
#include "tests/document/document_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

using document_test::rgb8;

using tarnix::test::TempFolder;

std::unique_ptr<CQB_VemoPen> pen_of(const CQB_Color& color, const wchar_t* name) {
    auto pen = std::make_unique<CQB_VemoPen>();
    pen->color = color;
    pen->name.Set(name);
    return pen;
}

std::string set_file(const char* name, const char* pens = "") {
    return std::string("<xml version=\"1.0\" encoding=\"UTF-8\">\n<pen_set name=\"") + name +
           "\" lock=\"false\" >\n" + pens + "</pen_set>\n\n</xml>\n";
}

// Each test starts and ends with an empty registry and no pen hook.
class PenSets : public testing::Test {
protected:
    void SetUp() override { FreePenSetLists(); }
    void TearDown() override {
        FreePenSetLists();
        tarnix::document::set_closest_pen_finder(nullptr);
    }
};

TEST(Pen, RecordIdsAndEquality) {
    CQB_VemoPen a;
    CQB_VemoPen b;
    EXPECT_EQ(b.pen_id, a.pen_id + 1);
    EXPECT_EQ(a.set_id, 0);
    EXPECT_EQ(a.color.model, CQB_Color::kModelRgb);
    EXPECT_EQ(a.color.alpha, 1.0);
    EXPECT_FALSE(a.IsEqual(b)) << "different ids";

    a.color = rgb8(1, 2, 3);
    a.name.Set(L"Fine");
    a.set_name.Set(L"Set");
    a.set_id = 7;
    b.Assign(a);
    EXPECT_EQ(b.pen_id, a.pen_id);
    EXPECT_EQ(b.set_id, 7);
    EXPECT_TRUE(b.IsEqual(a));
    b.name.Set(L"fine");
    EXPECT_TRUE(b.IsDifferent(a)) << "names compare exactly";
    b.name.Set(L"Fine");
    b.color.model = CQB_Color::kModelCmyk;
    EXPECT_TRUE(b.IsDifferent(a));
}

TEST(Pen, ReadXmlTakesEightBitChannels) {
    struct Case {
        const char* element;
        std::uint32_t packed;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"<pen r=\"255\" g=\"128\" b=\"0\" name=\"Orange\"/>", 0x0080FF, L"Orange"},
        {"<pen r=\"300\" b=\"7\"/>", 0x07002C, L"kept"},
        {"<pen r=\"x\" g=\"-1\" name=\"\"/>", 0x00FF00, L""},
    };
    for (const Case& c : cases) {
        CQB_XmlReader reader;
        const std::string text = c.element;
        ASSERT_TRUE(reader.LoadMemory(text.data(), text.size()));
        CQB_VemoPen pen;
        pen.name.Set(L"kept");
        pen.color.alpha = 0.5;
        EXPECT_TRUE(pen.ReadXml(CQB_XmlNode(reader.GetRootElement())));
        EXPECT_EQ(pen.color.ToColorRef(), c.packed) << c.element;
        EXPECT_EQ(pen.name.ToStdWString(), c.name) << c.element;
        EXPECT_EQ(pen.color.alpha, 0.5) << c.element;
    }
}

TEST_F(PenSets, FileTextAndRoundTrip) {
    TempFolder dir;
    CQB_VemoPenSet set;
    set.name.Set(L"A&B \"x\"");
    set.locked = 1;
    set.AddPen(pen_of(rgb8(255, 0, 0), L"Red"));
    set.AddPen(pen_of(rgb8(0, 128, 255), L"Blue & <1>"));
    EXPECT_TRUE(set.pens[1]->set_name.Equals(L"A&B \"x\"", true));
    EXPECT_EQ(set.pens[1]->set_id, set.set_id);

    const CQB_FilePath path(dir.wat("s.pens"));
    ASSERT_TRUE(set.WriteXml(&path));
    EXPECT_TRUE(set.file_path.IsSamePath(path));
    EXPECT_EQ(dir.read("s.pens"),
              "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
              "<pen_set name=\"A&amp;B &quot;x&quot;\" lock=\"true\" >\n"
              "<pen r=\"255\" g=\"0\" b=\"0\" name=\"Red\" />\n"
              "<pen r=\"0\" g=\"128\" b=\"255\" name=\"Blue &amp; &lt;1&gt;\" />\n"
              "</pen_set>\n"
              "\n</xml>\n");

    CQB_VemoPenSet read;
    ASSERT_TRUE(read.LoadFile(path));
    EXPECT_TRUE(read.name.Equals(L"A&B \"x\"", true));
    EXPECT_EQ(read.locked, 1);
    EXPECT_NE(read.set_id, set.set_id);
    ASSERT_EQ(read.pens.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(read.pens[i]->name.Equals(set.pens[i]->name.c_str(), true));
        EXPECT_EQ(read.pens[i]->color.ToColorRef(), set.pens[i]->color.ToColorRef());
        EXPECT_NE(read.pens[i]->pen_id, set.pens[i]->pen_id);
        EXPECT_EQ(read.pens[i]->set_id, read.set_id);
    }
    EXPECT_TRUE(read.file_path.IsSamePath(path));
}

TEST_F(PenSets, FailedWritesAreReportedAndKeepTheOldFile) {
    TempFolder dir;
    CQB_VemoPenSet set;
    set.name.Set(L"Kept");
    const CQB_FilePath path(dir.wat("k.pens"));
    ASSERT_TRUE(set.WriteXml(&path));
    const std::string before = dir.read("k.pens");

    CQB_FilePath missing(dir.wat("no/k.pens"));
    EXPECT_FALSE(set.WriteXml(&missing));
    dir.mkdir("folder.pens");
    CQB_FilePath folder(dir.wat("folder.pens"));
    EXPECT_FALSE(set.WriteXml(&folder));
    CQB_VemoPenSet unnamed;
    EXPECT_FALSE(unnamed.WriteXml(nullptr));

    EXPECT_EQ(dir.read("k.pens"), before);
    // Neither a temporary file nor a half-written one is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder.pens", "k.pens"}));
}

TEST_F(PenSets, ReadingPenSetDocuments) {
    struct Case {
        const char* what;
        const char* text;
        bool ok;
        const wchar_t* name;
        std::int32_t locked;
        std::size_t pens;
    };
    const Case cases[] = {
        {"any root",
         "<root><pen_set name=\"N\" lock=\"TRUE\"><pen/><other/><pen/></pen_set></root>", true,
         L"N", 1, 2},
        {"no pen_set is an empty set", "<xml><pens/></xml>", true, L"", 0, 0},
        {"sets accumulate",
         "<xml><pen_set name=\"A\"><pen/></pen_set><pen_set name=\"B\" lock=\"yes\"><pen/>"
         "</pen_set></xml>",
         true, L"B", 0, 2},
        {"not XML", "<xml><pen_set>", false, L"", 0, 0},
        {"empty", "", false, L"", 0, 0},
    };
    for (const Case& c : cases) {
        CQB_VemoPenSet set;
        const std::string text = c.text;
        EXPECT_EQ(tarnix::document::read_pen_set(text.data(), text.size(), set), c.ok) << c.what;
        EXPECT_EQ(set.name.ToStdWString(), c.name) << c.what;
        EXPECT_EQ(set.locked, c.locked) << c.what;
        EXPECT_EQ(set.pens.size(), c.pens) << c.what;
    }
}

TEST_F(PenSets, PensPerSetAreCapped) {
    struct Case {
        std::size_t in_file;
        std::size_t kept;
    };
    const Case cases[] = {{4096, 4096}, {4097, 4096}, {20000, 4096}};
    for (const Case& c : cases) {
        std::string text = "<xml><pen_set name=\"Big\">";
        for (std::size_t i = 0; i < c.in_file; ++i) {
            text += "<pen/>";
        }
        text += "</pen_set><pen_set name=\"More\"><pen/></pen_set></xml>";
        CQB_VemoPenSet set;
        EXPECT_TRUE(tarnix::document::read_pen_set(text.data(), text.size(), set));
        EXPECT_EQ(set.pens.size(), c.kept + (c.in_file < CQB_VemoPenSet::kMaxFilePens ? 1 : 0))
            << c.in_file;
        EXPECT_EQ(set.name.ToStdWString(), L"More") << "later sets are still read";
    }
}

TEST_F(PenSets, FolderLoadingAndTheStandardSet) {
    TempFolder program;
    TempFolder user;
    program.write("a.PENS", set_file("Standard", "<pen r=\"1\"/>"));
    program.write("b.pens", set_file("Mine"));
    program.write("c.txt", set_file("Text"));
    program.write("d.pens", "broken");
    user.write("s.pens", set_file("Standard", "<pen r=\"2\"/>"));
    user.write("t.pens", set_file("standard"));

    CQB_VemoPenSetList& list = *CreatePenSetList();
    EXPECT_TRUE(list.LoadFolder(CQB_FilePath(program.wpath())));
    EXPECT_EQ(list.sets.size(), 2u);
    ASSERT_NE(list.default_set, nullptr);
    EXPECT_EQ(list.default_set->pens[0]->color.ToColorRef(), 1u);

    // The user's "Standard", loaded later, wins; letter case counts.
    EXPECT_TRUE(list.LoadFolder(CQB_FilePath(user.wpath())));
    EXPECT_EQ(list.sets.size(), 4u);
    EXPECT_EQ(list.default_set->pens[0]->color.ToColorRef(), 2u);
    EXPECT_TRUE(list.default_set->file_path.IsSamePath(CQB_FilePath(user.wat("s.pens"))));

    // Loading a folder twice adds its sets twice; the list's folder is not changed.
    const std::wstring folder = list.folder.GetPath();
    list.LoadFolder(CQB_FilePath(user.wpath()));
    EXPECT_EQ(list.sets.size(), 6u);
    EXPECT_EQ(list.folder.GetPath(), folder);
    EXPECT_TRUE(list.LoadFolder(CQB_FilePath(program.wat("missing"))));
}

TEST_F(PenSets, EscapedSetNamesRoundTrip) {
    TempFolder dir;
    CQB_VemoPenSetList& list = *CreatePenSetList();
    list.folder.SetPath(dir.wpath());
    const wchar_t* names[] = {L"../../up", L"a/b", L"..", L"NUL", L"<Other>", L"50% grey"};
    for (const wchar_t* name : names) {
        CQB_VemoPenSet set;
        set.name.Set(name);
        CQB_FilePath path;
        ASSERT_TRUE(list.new_set_path(set.name, path));
        ASSERT_TRUE(set.WriteXml(&path)) << path.GetPathUtf8();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/../up.pens"));
    list.LoadFolder(list.folder);
    std::vector<std::wstring> read;
    for (const auto& set : list.sets) {
        read.push_back(set->name.ToStdWString());
        EXPECT_EQ(set->file_path.GetFolderText(), dir.wpath());
    }
    std::vector<std::wstring> expected(std::begin(names), std::end(names));
    std::sort(read.begin(), read.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);

    CQB_FilePath path;
    EXPECT_FALSE(list.new_set_path(CQB_WString(L""), path));
}

TEST_F(PenSets, ANewSetNeverTakesAFileOrPathAlreadyHeld) {
    TempFolder dir;
    CQB_VemoPenSetList list;
    list.folder = CQB_FilePath(dir.wpath());
    dir.write("My.pens", "kept");
    // A set not yet written holds its path too.
    auto pending = std::make_unique<CQB_VemoPenSet>();
    pending->file_path.SetInFolder(list.folder, L"My (2).pens");
    list.sets.push_back(std::move(pending));
    struct Case {
        const wchar_t* name;
        const char* file;
    };
    const Case cases[] = {{L"My", "My (3).pens"}, {L"My.Set", "My.Set.pens"},
                          {L"Other", "Other.pens"}};
    for (const Case& c : cases) {
        CQB_FilePath path;
        ASSERT_TRUE(list.new_set_path(CQB_WString(c.name), path)) << c.file;
        EXPECT_EQ(path.GetPathUtf8(), dir.at(c.file));
    }
    EXPECT_EQ(dir.read("My.pens"), "kept");
}

TEST_F(PenSets, ClosestPenOfASet) {
    CQB_VemoPenSet set;
    std::int32_t distance = 0;
    EXPECT_EQ(set.FindClosestPen(rgb8(0, 0, 0), &distance), nullptr);
    EXPECT_EQ(distance, CQB_VemoPenSet::kNoPenDistance);

    set.AddPen(pen_of(rgb8(110, 100, 100), L"first"));
    set.AddPen(pen_of(rgb8(100, 90, 100), L"tie"));
    set.AddPen(pen_of(rgb8(100, 100, 101), L"near"));
    set.AddPen(pen_of(rgb8(100, 100, 101), L"same again"));
    EXPECT_EQ(set.FindClosestPen(rgb8(100, 100, 100), &distance), set.pens[2].get());
    EXPECT_EQ(distance, 1);
    EXPECT_EQ(set.FindClosestPen(rgb8(100, 100, 101), &distance), set.pens[2].get());
    EXPECT_EQ(distance, 0);
    // Equal distances: the earlier pen.
    set.RemovePen(set.pens[3]->pen_id);
    EXPECT_TRUE(set.RemovePen(set.pens[2]->pen_id));
    EXPECT_FALSE(set.RemovePen(-5));
    EXPECT_EQ(set.FindClosestPen(rgb8(105, 95, 100), &distance), set.pens[0].get());
    EXPECT_EQ(distance, 10);
}

TEST_F(PenSets, ClosestPenOfAList) {
    struct Case {
        const char* what;
        bool with_default;
        std::vector<std::vector<CQB_Color>> sets;
        std::size_t set;
        std::size_t pen;
    };
    const CQB_Color query = rgb8(100, 100, 100);
    const Case cases[] = {
        {"the default set wins however far",
         true,
         {{rgb8(255, 0, 0)}, {rgb8(100, 100, 100)}},
         0,
         0},
        {"an empty default set is passed over", true, {{}, {rgb8(90, 90, 90)}}, 1, 0},
        {"equal distances: the earlier set",
         false,
         {{rgb8(110, 110, 110)}, {rgb8(90, 90, 90)}},
         0,
         0},
        {"an exact pen ends the search",
         false,
         {{rgb8(101, 102, 102)}, {rgb8(100, 100, 100)}, {rgb8(100, 100, 100)}},
         1,
         0},
    };
    for (const Case& c : cases) {
        CQB_VemoPenSetList list;
        for (const auto& colors : c.sets) {
            auto set = std::make_unique<CQB_VemoPenSet>();
            for (const CQB_Color& color : colors) {
                set->AddPen(pen_of(color, L"p"));
            }
            list.sets.push_back(std::move(set));
        }
        if (c.with_default) {
            list.default_set = list.sets[0].get();
        }
        EXPECT_EQ(list.FindClosestPen(query), list.sets[c.set]->pens[c.pen].get()) << c.what;
    }
    CQB_VemoPenSetList empty;
    empty.sets.push_back(std::make_unique<CQB_VemoPenSet>());
    EXPECT_EQ(empty.FindClosestPen(query), nullptr);
}

TEST_F(PenSets, FindPenByColourAndName) {
    CQB_VemoPenSet set;
    CQB_Color cmyk;
    cmyk.model = CQB_Color::kModelCmyk;
    cmyk.cyan = 0.5;
    set.AddPen(pen_of(rgb8(1, 2, 3), L"Fine"));
    set.AddPen(pen_of(cmyk, L"Fine"));
    set.AddPen(pen_of(rgb8(1, 2, 3), L"Bold"));
    EXPECT_EQ(set.FindPen(rgb8(1, 2, 3), CQB_WString(L"Bold")), set.pens[2].get());
    EXPECT_EQ(set.FindPen(rgb8(1, 2, 3), CQB_WString(L"bold")), nullptr);
    EXPECT_EQ(set.FindPen(cmyk, CQB_WString(L"Fine")), set.pens[1].get());
    CQB_Color cmyk_rgb_differs = cmyk;
    cmyk_rgb_differs.red = 0.9;
    EXPECT_EQ(set.FindPen(cmyk_rgb_differs, CQB_WString(L"Fine")), set.pens[1].get());
    CQB_Color translucent = rgb8(1, 2, 3);
    translucent.alpha = 0.5;
    EXPECT_EQ(set.FindPen(translucent, CQB_WString(L"Fine")), nullptr);
}

TEST_F(PenSets, OtherPensGoToOneOtherSet) {
    CQB_VemoPenSetList list;
    EXPECT_FALSE(list.AddOtherPen(nullptr));
    EXPECT_TRUE(list.sets.empty());

    CQB_VemoPen first;
    first.color = rgb8(9, 9, 9);
    const std::int32_t old_id = first.pen_id;
    ASSERT_TRUE(list.AddOtherPen(&first));
    ASSERT_EQ(list.sets.size(), 1u);
    CQB_VemoPenSet* other = list.default_set;
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->name.Equals(L"<Other>", true));
    EXPECT_NE(first.pen_id, old_id);
    EXPECT_EQ(first.set_id, other->set_id);
    EXPECT_EQ(other->pens[0]->pen_id, first.pen_id);
    EXPECT_TRUE(other->pens[0]->set_name.Equals(L"<Other>", true));

    CQB_VemoPen second;
    ASSERT_TRUE(list.AddOtherPen(&second));
    EXPECT_EQ(list.sets.size(), 1u);
    EXPECT_EQ(other->pens.size(), 2u);

    list.Clear();
    EXPECT_EQ(list.default_set, nullptr);
    EXPECT_TRUE(list.sets.empty());
}

TEST_F(PenSets, RegistryAndTheObjectsHook) {
    EXPECT_EQ(GetFreePenSetList(), nullptr);
    CQB_VemoPenSetList* list = CreatePenSetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CreatePenSetList(), nullptr);
    EXPECT_EQ(GetFreePenSetList(), list);
    list->in_use = 1;
    EXPECT_EQ(GetFreePenSetList(), nullptr);
    CQB_VemoPenSetList* second = CreatePenSetList();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetFreePenSetList(), second);
    EXPECT_EQ(list->folder.GetFileName(), L"vemopen");

    auto set = std::make_unique<CQB_VemoPenSet>();
    set->AddPen(pen_of(rgb8(0, 0, 200), L"Blue"));
    second->sets.push_back(std::move(set));
    tarnix::document::use_pen_set_lists_for_closest_pen();
    const CQB_VemoPen* pen = tarnix::document::find_closest_pen(rgb8(0, 0, 255));
    ASSERT_NE(pen, nullptr);
    EXPECT_TRUE(pen->name.Equals(L"Blue", true));

    FreePenSetLists();
    EXPECT_EQ(GetFreePenSetList(), nullptr);
    EXPECT_EQ(tarnix::document::find_closest_pen(rgb8(0, 0, 255)), nullptr);
}

}  // namespace
