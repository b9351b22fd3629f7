// Tests of the XML writer: headers, escaping, numbers, colours, Base64 and memory growth.
#include "core/xml/xml_writer.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "core/xml/xml_reader.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

CQB_XmlWriterOptions options(bool standard_declaration, bool header = true) {
    CQB_XmlWriterOptions o;
    o.standard_declaration = standard_declaration ? 1 : 0;
    o.header = header ? 1 : 0;
    return o;
}

// A memory document without header; `write` fills it.
template <typename F>
std::string memory_text(F write) {
    CQB_XmlWriterMemory w;
    w.Begin(options(false, false));
    write(w);
    return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

TEST(XmlWriter, WrapperDocumentIsByteExact) {
    TempFolder tmp;
    const CQB_FilePath path(tmp.wat("a.xml"));
    {
        CQB_XmlWriter w;
        ASSERT_TRUE(w.Begin(path, options(false), false));
        w.WriteRaw("<a />");
        EXPECT_TRUE(w.End());
    }
    EXPECT_EQ(tmp.read("a.xml"), "<xml version=\"1.0\" encoding=\"UTF-8\">\n<a />\n</xml>\n");
}

TEST(XmlWriter, StandardDeclarationEndsWithOneLineFeed) {
    TempFolder tmp;
    const CQB_FilePath path(tmp.wat("a.xml"));
    {
        CQB_XmlWriter w;
        ASSERT_TRUE(w.Begin(path, options(true), false));
        w.WriteRaw("<a />");
        // The destructor ends the document.
    }
    EXPECT_EQ(tmp.read("a.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<a />\n");
}

TEST(XmlWriter, BeginRespectsOverwriteAndFolders) {
    TempFolder tmp;
    tmp.write("old.xml", "keep");
    tmp.mkdir("dir");
    CQB_XmlWriter w;
    EXPECT_FALSE(w.Begin(CQB_FilePath(tmp.wat("old.xml")), options(false), false));
    EXPECT_EQ(tmp.read("old.xml"), "keep");
    EXPECT_FALSE(w.Begin(CQB_FilePath(tmp.wat("dir")), options(false), true));
    EXPECT_TRUE(w.Begin(CQB_FilePath(tmp.wat("old.xml")), options(false, false), true));
    w.WriteRaw("x");
    w.End();
    EXPECT_EQ(tmp.read("old.xml"), "x\n");
}

TEST(XmlWriter, Escaping) {
    const CQB_WString text(L"\"<\n\t\u00e9");
    TempFolder tmp;
    {
        CQB_XmlWriter w;
        ASSERT_TRUE(w.Begin(CQB_FilePath(tmp.wat("e.xml")), options(true, false), false));
        w.WriteEscapedString(text);
    }
    EXPECT_EQ(tmp.read("e.xml"), "&quot;&lt;&#x0a;&#x09;\xc3\xa9\n");
    // The memory writer drops the tab.
    EXPECT_EQ(memory_text([&](CQB_XmlWriterMemory& w) { w.WriteEscapedString(text); }),
              "&quot;&lt;&#x0a;\xc3\xa9");
    EXPECT_EQ(
        memory_text([](CQB_XmlWriterMemory& w) { w.WriteEscapedUtf8("a\xe9\x01'&>\r\t", false); }),
        "a&#xe9;&apos;&amp;&gt;&#x0d;&#x09;");
    EXPECT_EQ(memory_text([](CQB_XmlWriterMemory& w) { w.WriteEscapedUtf8("\x01", true); }), "");
    EXPECT_EQ(memory_text([](CQB_XmlWriterMemory& w) { w.WriteEscapedWide(nullptr); }), "");
}

TEST(XmlWriter, Numbers) {
    struct Case {
        double value;
        const char* text;
    };
    // Shortest text that reads back to the same double.
    const Case doubles[] = {
        {0.1, "0.1"},   {1234567, "1234567"}, {1e-07, "1e-07"}, {123456.789012, "123456.789012"},
        {-2.5, "-2.5"}, {1e300, "1e+300"},    {100, "100"}};
    for (const Case& c : doubles) {
        EXPECT_EQ(memory_text([&](CQB_XmlWriterMemory& w) { w.WriteDouble(c.value); }), c.text);
    }
    EXPECT_EQ(memory_text([](CQB_XmlWriterMemory& w) { w.WriteFloat(0.1f); }), "0.1");
    EXPECT_EQ(memory_text([](CQB_XmlWriterMemory& w) {
                  w.WriteBool(false).WriteChar(' ').WriteBool(true).WriteChar(' ');
                  w.WriteInt32(-7).WriteChar(' ').WriteUInt32(4000000000u).WriteChar(' ');
                  w.WriteInt64(-9000000000LL).WriteChar(' ').WriteInt16(-3).WriteChar(' ');
                  w.WriteUInt16(65535).WriteChar(' ').WriteUInt64(18446744073709551615ull);
              }),
              "false true -7 4000000000 -9000000000 -3 65535 18446744073709551615");
}

TEST(XmlWriter, CharactersDifferBetweenFileAndMemory) {
    EXPECT_EQ(memory_text([](CQB_XmlWriterMemory& w) {
                  w.WriteUChar(65);
                  w.WriteWideChar(L'\u00e9');
              }),
              "65\xc3\xa9");
    TempFolder tmp;
    {
        CQB_XmlWriter w;
        ASSERT_TRUE(w.Begin(CQB_FilePath(tmp.wat("c.xml")), options(true, false), false));
        w.WriteUChar(65);
        w.WriteWideChar(L'\u00e9');
    }
    EXPECT_EQ(tmp.read("c.xml"), "A233\n");
}

TEST(XmlWriter, ColoursOfEveryModelAreWritten) {
    CQB_Color red;
    red.SetRgb(1, 0, 0);
    CQB_Color cmyk;
    cmyk.model = CQB_Color::kModelCmyk;
    cmyk.SetCmyk(0, 1, 0.5, 0.25);
    CQB_Color hsv;
    hsv.model = CQB_Color::kModelHsv;
    hsv.SetHsv(120, 1, 1);
    CQB_Color grey;
    grey.model = CQB_Color::kModelGrey;
    grey.SetRgb(0.5, 0.5, 0.5);
    struct Case {
        const CQB_Color* color;
        const char* text;
    };
    const Case cases[] = {{&red, "rgb;1.0000;0.0000;0.0000"},
                          {&cmyk, "cmyk;0.0000;1.0000;0.5000;0.2500"},
                          {&hsv, "rgb;0.0000;1.0000;0.0000"},
                          {&grey, "rgb;0.5000;0.5000;0.5000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(memory_text([&](CQB_XmlWriterMemory& w) { w.WriteColor(*c.color); }), c.text);
    }
}

TEST(XmlWriter, Base64) {
    std::size_t n = 99;
    EXPECT_EQ(memory_text([&](CQB_XmlWriterMemory& w) { n = w.WriteBase64("abc", 3); }), "YWJj");
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(memory_text([&](CQB_XmlWriterMemory& w) { n = w.WriteBase64(nullptr, 3); }), "");
    EXPECT_EQ(n, 0u);
    // "ab" as UTF-16LE: 61 00 62 00.
    EXPECT_EQ(memory_text([&](CQB_XmlWriterMemory& w) { n = w.WriteWideAsBase64(L"ab"); }),
              "YQBiAA==");
    EXPECT_EQ(n, 8u);
}

TEST(XmlWriter, ElementsAndPaths) {
    EXPECT_EQ(memory_text([](CQB_XmlWriterMemory& w) {
                  w.OpenElement(L"pt", false);
                  w.WriteRaw("x=\"1\" />");
                  w.OpenElement(L"\u00e9", true);
              }),
              "<pt x=\"1\" /><\xc3\xa9 />\n");
    CQB_XmlWriterMemory w;
    CQB_XmlWriterOptions o = options(false, false);
    w.Begin(o);
    w.WritePath(CQB_FilePath(L"/data/a&b.png"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.Data()), w.Size()), "/data/a&amp;b.png");
}

TEST(XmlWriter, MemoryGrowthKeepsEarlierBytes) {
    CQB_XmlWriterMemory w;
    w.Begin(options(false, true));
    const std::size_t header = w.Size();
    const std::string chunk(1000, 'x');
    while (w.Size() + chunk.size() <= CQB_XmlWriterMemory::kGrowth) {
        w.WriteBytes(chunk.data(), chunk.size());
    }
    EXPECT_EQ(w.Capacity(), CQB_XmlWriterMemory::kGrowth);
    const std::size_t before = w.Size();
    const std::string big(5000, 'y');
    w.WriteBytes(big.data(), big.size());
    EXPECT_EQ(w.Capacity(), 2 * CQB_XmlWriterMemory::kGrowth + big.size());
    EXPECT_EQ(w.Size(), before + big.size());
    const std::string text(reinterpret_cast<const char*>(w.Data()), w.Size());
    EXPECT_EQ(text.substr(0, header), "<xml version=\"1.0\" encoding=\"UTF-8\">\n");
    EXPECT_EQ(text.substr(header, 3), "xxx");
    EXPECT_EQ(text.substr(before), big);
    w.End();
    EXPECT_EQ(w.Data()[w.Size()], 0);
    EXPECT_EQ(w.Data()[w.Capacity() - 1], 0);
}

TEST(XmlWriter, WrittenDocumentReadsBack) {
    CQB_XmlWriterMemory w;
    w.Begin(options(false));
    CQB_Color hsv;
    hsv.model = CQB_Color::kModelHsv;
    hsv.SetHsv(240, 1, 1);
    const double big = 123456789.123456789;
    w.WriteRaw("<v n=\"");
    w.WriteDouble(big);
    w.WriteRaw("\" c=\"");
    w.WriteColor(hsv);
    w.WriteRaw("\" t=\"");
    w.WriteEscapedString(CQB_WString(L"a\"<&\n\u00e9"));
    w.WriteRaw("\">");
    w.WriteBase64("\x00\x01\x02", 3);
    w.WriteRaw("</v>");
    w.End();

    CQB_XmlReader r;
    ASSERT_TRUE(r.LoadMemory(w.Data(), w.Size()));
    EXPECT_EQ(r.GetEncodingKind(), CQB_XmlReader::kEncodingUtf8);
    xmlNode* root = r.GetRootElement();
    ASSERT_NE(root, nullptr);
    xmlNode* v = nullptr;
    for (xmlNode* n = root->children; n != nullptr; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            v = n;
        }
    }
    ASSERT_NE(v, nullptr);
    auto attr = [&](const char* name) {
        xmlChar* value = xmlGetProp(v, reinterpret_cast<const xmlChar*>(name));
        CQB_XmlNode node;
        node.SetFallbackUtf8(reinterpret_cast<const char*>(value));
        xmlFree(value);
        return node;
    };
    EXPECT_EQ(attr("n").GetDouble(0), big);
    CQB_Color read;
    EXPECT_TRUE(attr("c").GetColor(read));
    EXPECT_EQ(read.model, CQB_Color::kModelRgb);
    EXPECT_EQ(read.blue, 1.0);
    EXPECT_EQ(read.red, 0.0);
    EXPECT_EQ(attr("t").GetStdWString(), L"a\"<&\n\u00e9");
    std::uint32_t size = 0;
    const auto bytes = CQB_XmlNode(v).GetBase64Bytes(size, false);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[2], 2);
}

}  // namespace
