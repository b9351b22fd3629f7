// Version dispatch by extension, the root probe, the repair of a sibling product's file and the
// value forms of the element readers and writers.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <iterator>

#include "document/objects/containers.h"
#include "formats/project/plyx_xml.h"
#include "tests/formats/project/project_support.h"
#include "tests/support/decimal_comma_locale.h"

namespace tarnix::test {
namespace {

using PlyxBase = ProjectTest;

TEST_F(PlyxBase, VersionsByExtension) {
    struct Case {
        const char* name;
        int read_by;
        int saved_by;  // 0: no writer
    };
    const Case cases[] = {
        {"Design.PLYX5", 5, 5}, {"Design.plyx5", 5, 5}, {"d.tx5", 5, 5},  {"d.plyx6", 6, 0},
        {"d.tx6", 6, 0},        {"d.vstate", 3, 5},     {"d.plyx", 1, 0}, {"d.plyx4", 4, 4},
        {"d.plyx3", 3, 3},      {"d.plyx2", 2, 2},      {"d", 3, 0},      {"d.svg", 3, 0},
        {"d.TX4", 4, 4},
    };
    for (const Case& c : cases) {
        const CQB_FilePath p = path(c.name);
        EXPECT_EQ(CreatePlyxVersionForLoad(p)->GetVersion(), c.read_by) << c.name;
        std::unique_ptr<CQB_VemoPlyx> writer = CreatePlyxVersionForSave(p);
        EXPECT_EQ(writer != nullptr ? writer->GetVersion() : 0, c.saved_by) << c.name;
    }
}

TEST_F(PlyxBase, OlderVersionsWithoutAWrapperFindNothing) {
    // The root standing as the wrapper holds none of the names the reader looks for.
    write_project("d.plyx3", "<korrand version_major=\"3\"></korrand>");
    CQB_VemoDocument document;
    std::int32_t code = -1;
    EXPECT_TRUE(load(document, "d.plyx3", 0, &code));
    EXPECT_EQ(code, kPlyxOk);
    temp_.write("w.plyx3", "<korrand version_major=\"3\"></korrand>");
    EXPECT_FALSE(load(document, "w.plyx3", 0, &code));
    EXPECT_EQ(code, kPlyxOk);
    temp_.write("u.plyx3", "<xml><korrand");
    EXPECT_FALSE(load(document, "u.plyx3", 0, &code));
    EXPECT_EQ(code, kPlyxUnreadable);
    EXPECT_FALSE(save(document, "d.svg", 0));
}

TEST_F(PlyxBase, ProbeFindsTheRoot) {
    struct Case {
        std::string text;
        bool found;
        int major;
        int product;
    };
    std::string wrapper_only = "<xml version=\"1.0\" encoding=\"UTF-8\"></xml>";
    wrapper_only.insert(wrapper_only.size() - 6, std::string(100 - wrapper_only.size(), ' '));
    ASSERT_EQ(wrapper_only.size(), 100u);
    const std::string late = "<xml version=\"1.0\"><!--" + std::string(300, 'x') +
                             "--><korrand version_major=\"5\" version_minor=\"30\" "
                             "product=\"tarnix2\"></korrand></xml>";
    const Case cases[] = {
        {wrapper_only, false, 0, 0},
        {late, true, 5, 0},
        {"<xml><korrand version_major=\"2\" product=\"pellumsu\"/></xml>", true, 2,
         kProductPellumSu},
        {"<xml><korrand product=\"pellumsu\" version_major=\"2\"/></xml>", true, 2, 2798},
        {"<korrand version_major=\"1\" product=\"pellumlt\"/>", true, 1, kProductPellumLt},
        {"<korrand product=\"Pellum\"/>", true, 0, 0},
        {"<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><xml><korrand/></xml>", false, 0,
         0},
        {"<xml><korrand", false, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "probe" + std::to_string(n++) + ".plyx5";
        temp_.write(name, c.text);
        CQB_VemoPlyxReader reader;
        EXPECT_EQ(reader.ProbeFile(path(name)), c.found) << c.text.substr(0, 60);
        EXPECT_EQ(reader.GetVersion()->file_version_major, c.major) << c.text.substr(0, 60);
        EXPECT_EQ(reader.GetVersion()->product_code, c.product) << c.text.substr(0, 60);
    }
    CQB_VemoPlyxV5 v5;
    EXPECT_FALSE(v5.ProbeFile(path("missing.plyx5")));
}

TEST_F(PlyxBase, SiblingFileHeaderIsRepaired) {
    const std::string rest = "<page a=\"1\"/>\n</korrand>\n</xml>\n";
    temp_.write("bad.plyx",
                "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                "<korrand version_major=\"1\" version_minor=\"0\" product=\"pellum\"\">\n" +
                    rest);
    temp_.write("good.plyx", "<xml version=\"1.0\">\n<korrand product=\"pellum\">\n" + rest);
    CQB_VemoPlyxV5 plyx;
    EXPECT_FALSE(plyx.ConvertSiblingProductFile(path("good.plyx")));
    EXPECT_EQ(temp_.read("good.plyx"),
              "<xml version=\"1.0\">\n<korrand product=\"pellum\">\n" + rest);
    EXPECT_TRUE(plyx.ConvertSiblingProductFile(path("bad.plyx")));
    EXPECT_EQ(temp_.read("bad.plyx"),
              "<xml version=\"1.0\">\n"
              "<korrand version_major=\"1\" version_minor=\"0\" product=\"pellum\">\n" +
                  rest);
    EXPECT_FALSE(plyx.ConvertSiblingProductFile(path("missing.plyx")));
}

TEST_F(PlyxBase, FailedSiblingRepairLeavesTheOriginal) {
    const std::string original = "<xml>\n<korrand product=\"pellum\"\">\n<x/></korrand></xml>\n";
    temp_.write("bad.plyx", original);
    const CQB_FilePath p = path("bad.plyx");
    const int code = tarnix::test::run_with_file_size_limit(0, [&] {
        CQB_VemoPlyxV5 plyx;
        return plyx.ConvertSiblingProductFile(p) ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(temp_.read("bad.plyx"), original);
}

// One attribute read from an element made of `attribute_text`.
template <typename Read>
void read_from(const std::string& attribute_text, Read&& read) {
    const std::string text = "<e " + attribute_text + "/>";
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                  XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    read(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
}

TEST_F(PlyxBase, IntegersReadWithTheirBasePrefixes) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {{"010", 8},     {"0x1F", 31}, {"letters", 0},
                          {"  -12", -12}, {"7abc", 7},  {"", 42}};
    for (const Case& c : cases) {
        read_from(std::string("v=\"") + c.text + "\"", [&](_xmlNode* e) {
            std::int32_t value = 42;
            EXPECT_TRUE(formats::read_int(e, "v", value));
            EXPECT_EQ(value, c.value) << c.text;
            std::int32_t untouched = 5;
            EXPECT_FALSE(formats::read_int(e, "w", untouched));
            EXPECT_EQ(untouched, 5);
        });
    }
}

// Word fields: word i stands for first + i, a null word is never written nor read, and a
// missing or unknown word leaves the field.
TEST_F(PlyxBase, WordFieldsBothWays) {
    static constexpr const char* kWords[] = {nullptr, "sys", "file"};
    struct Case {
        std::int32_t value;
        std::int32_t first;
        const char* word;
    };
    const Case cases[] = {{1, 0, "sys"}, {2, 0, "file"}, {0, 0, ""}, {3, 0, ""},
                          {-1, 0, ""},   {2, 1, "sys"},  {1, 1, ""}, {INT32_MIN, 1, ""}};
    for (const Case& c : cases) {
        EXPECT_STREQ(formats::word_of(kWords, c.value, c.first), c.word) << c.value;
        if (*c.word == '\0') {
            continue;
        }
        read_from(std::string("w=\"") + c.word + "\"", [&](_xmlNode* e) {
            std::int32_t field = 42;
            EXPECT_TRUE(formats::read_word(e, "w", kWords, field, c.first));
            EXPECT_EQ(field, c.value) << c.word;
        });
    }
    for (const char* text : {"w=\"\"", "w=\"Sys\"", "w=\"files\"", "v=\"sys\""}) {
        read_from(text, [&](_xmlNode* e) {
            std::int32_t field = 42;
            EXPECT_FALSE(formats::read_word(e, "w", kWords, field)) << text;
            EXPECT_EQ(field, 42) << text;
        });
    }
}

TEST_F(PlyxBase, TextsAreEscapedAndNumbersAreShortest) {
    formats::ProjectTextWriter writer;
    CQB_WString text(L"a<b\tc\fd\"e&'>\n");
    writer.WriteEscapedString(text);
    EXPECT_EQ(writer.Text(), "a&lt;b&#x09;cd&quot;e&amp;&apos;&gt;&#x0a;");
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.1, "0.1"}, {1234567.0, "1234567"}, {0.00001, "1e-05"}, {-2.5, "-2.5"}};
    for (const Case& c : cases) {
        formats::ProjectTextWriter numbers;
        numbers.WriteDouble(c.value);
        EXPECT_EQ(numbers.Text(), c.text);
    }
}

// The file writer passes its text to the file in blocks; pieces smaller and larger than a block,
// and ones that straddle a block's end, must arrive as the memory writer has them.
TEST_F(PlyxBase, FileWriterWritesWhatTheTextWriterHolds) {
    struct Case {
        std::size_t piece;
        int count;
    };
    const Case cases[] = {{0, 0}, {7, 1}, {1000, 3000}, {(1u << 20) - 3, 3}, {(3u << 20) + 5, 2}};
    for (const Case& c : cases) {
        formats::ProjectTextWriter memory;
        formats::ProjectFileWriter file;
        ASSERT_TRUE(file.Open(temp_.at("w.plyx5")));
        memory.Start();
        file.Start();
        for (int i = 0; i < c.count; ++i) {
            const std::string piece(c.piece, static_cast<char>('a' + i % 26));
            memory.WriteRaw(piece.c_str());
            file.WriteRaw(piece.c_str());
            memory.WriteInt32(i);
            file.WriteInt32(i);
        }
        ASSERT_TRUE(file.Commit()) << c.piece;
        EXPECT_EQ(temp_.read("w.plyx5"), memory.Finish()) << c.piece;
    }
}

TEST_F(PlyxBase, FileWriterGivenUpLeavesTheFileAsItWas) {
    temp_.write("w.plyx5", "before");
    const auto count_entries = [&] {
        const auto entries = std::filesystem::directory_iterator(temp_.path());
        return std::distance(begin(entries), end(entries));
    };
    const auto entries_before = count_entries();
    {
        formats::ProjectFileWriter file;
        ASSERT_TRUE(file.Open(temp_.at("w.plyx5")));
        file.Start();
        file.WriteRaw(std::string(3u << 20, 'x').c_str());
    }
    EXPECT_EQ(temp_.read("w.plyx5"), "before");
    EXPECT_EQ(count_entries(), entries_before);
    formats::ProjectFileWriter nowhere;
    EXPECT_FALSE(nowhere.Open(temp_.at("missing/w.plyx5")));
    EXPECT_FALSE(nowhere.Commit());
}

TEST_F(PlyxBase, NumbersReadTheSameUnderADecimalCommaLocale) {
    TempFolder scratch;
    SavedLocale saved;
    std::string name;
    {
        TARNIX_IGNORE_LIBC_LOCALE_ALLOCATIONS;
        name = set_decimal_comma_locale(scratch);
    }
    ASSERT_FALSE(name.empty()) << "no decimal-comma locale, installed or compiled with localedef";
    read_from("v=\"2.25\" w=\"1e-05\"", [&](_xmlNode* e) {
        double v = 0;
        double w = 0;
        formats::read_double(e, "v", v);
        formats::read_double(e, "w", w);
        EXPECT_EQ(v, 2.25);
        EXPECT_EQ(w, 0.00001);
    });
    formats::ProjectTextWriter writer;
    writer.WriteDouble(2.25);
    EXPECT_EQ(writer.Text(), "2.25");
}

}  // namespace
}  // namespace tarnix::test

namespace tarnix::test {
namespace {

TEST_F(PlyxBase, WorkingDataRecordsAndSelection) {
    CQB_VemoPlyxData data;
    EXPECT_FALSE(data.NoteMissingFont(CQB_WString(L"")));
    EXPECT_TRUE(data.NoteMissingFont(CQB_WString(L"Sans")));
    EXPECT_FALSE(data.NoteMissingFont(CQB_WString(L"Sans")));
    int a = 0;
    int b = 0;
    auto* first = reinterpret_cast<CQB_VemoObject*>(&a);
    auto* second = reinterpret_cast<CQB_VemoObject*>(&b);
    data.NoteMissingImage(CQB_FilePath(L"x.png"), first);
    data.NoteMissingImage(CQB_FilePath(L"x.png"), second);
    ASSERT_EQ(data.missing_images.size(), 1u);
    EXPECT_EQ(data.missing_images.begin()->second->objects.size(), 2u);

    CQB_VemoDocument document;
    add_pages(document, 1);
    CQB_VemoPage& page = *document.pages[0];
    std::vector<CQB_VemoObject*> objects;
    for (int i = 0; i < 4; ++i) {
        auto* layer = new CQB_VemoObjectGroupFolder();
        ASSERT_TRUE(page.GetRoot()->AdoptChild(std::unique_ptr<CQB_VemoObject>(layer)));
        objects.push_back(layer);
    }
    objects[2]->SetLocked(true);
    objects[3]->SetVisible(false);
    CQB_VemoPlyxLinkTable links(data);
    for (CQB_VemoObject* object : {objects[0], objects[1], objects[2], objects[3]}) {
        data.AwaitSelection(static_cast<std::int32_t>(object->GetId()));
    }
    data.AwaitSelection(static_cast<std::int32_t>(objects[0]->GetId()));
    data.AwaitSelection(999999);
    for (CQB_VemoObject* object : objects) {
        links.ResolveObject(object);
    }
    EXPECT_EQ(data.awaited_ids.size(), 2u) << "the duplicate and the unknown id still wait";
    data.SelectLoadedObjects(page.selection);
    ASSERT_EQ(page.selection.objects.size(), 2u);
    EXPECT_EQ(page.selection.objects[0], objects[0]);
    EXPECT_EQ(page.selection.objects[1], objects[1]);
    EXPECT_TRUE(objects[0]->IsSelected());
    EXPECT_FALSE(objects[2]->IsSelected());
    EXPECT_EQ(page.selection.pivotMode, 5);
    EXPECT_TRUE(data.selection_records.empty());
    page.selection.objects.clear();
}

}  // namespace
}  // namespace tarnix::test
