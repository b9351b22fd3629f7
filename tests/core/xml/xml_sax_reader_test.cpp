// Tests of the streaming XML reader.
#include "core/xml/xml_sax_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

std::vector<std::wstring> sax_names_of(CQB_XmlReaderSAX& r) {
    std::vector<std::wstring> names;
    while (CQB_XmlSaxElement* e = r.NextElement()) {
        names.push_back(e->GetName().ToStdWString());
    }
    return names;
}

TEST(XmlReaderSAX, ElementsInOrderThenNothing) {
    TempFolder tmp;
    tmp.write("d.xml", "<r><a/><b><c x=\"1\"/></b></r>");
    CQB_XmlReaderSAX r;
    ASSERT_TRUE(r.OpenFile(CQB_FilePath(tmp.wat("d.xml"))));
    CQB_XmlSaxElement* root = r.NextElement();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->GetName().EqualsAnsi("r"));
    CQB_XmlSaxElement* a = r.NextElement();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->GetName().EqualsAnsi("a"));
    CQB_XmlSaxElement* b = r.NextElement();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->GetName().EqualsAnsi("b"));
    CQB_XmlSaxElement* c = r.NextElement();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->GetName().EqualsAnsi("c"));
    EXPECT_STREQ(c->FindAttribute("x"), "1");
    EXPECT_EQ(c->FindAttribute("X"), nullptr);
    EXPECT_FALSE(root->IsClosed());
    EXPECT_EQ(r.NextElement(), nullptr);
    EXPECT_EQ(r.NextElement(), nullptr);
    EXPECT_TRUE(r.Close());
    EXPECT_EQ(r.NextElement(), nullptr);
}

TEST(XmlReaderSAX, NamesAreUtf8) {
    const std::string doc = "<r><\xc3\xa9t\xc3\xa9 \xc3\xa0=\"\xe2\x82\xac\"/></r>";
    CQB_XmlReaderSAX r;
    ASSERT_TRUE(r.OpenMemory(doc.data(), doc.size()));
    r.NextElement();
    CQB_XmlSaxElement* e = r.NextElement();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetName().ToStdWString(), L"\u00e9t\u00e9");
    EXPECT_STREQ(e->FindAttribute("\xc3\xa0"), "\xe2\x82\xac");
}

TEST(XmlReaderSAX, LongAttributeAcrossChunks) {
    const std::string value(5000, 'v');
    const std::string doc = "<r><a v=\"" + value + "\"/><b/></r>";
    CQB_XmlReaderSAX r;
    ASSERT_TRUE(r.OpenMemory(doc.data(), doc.size()));
    r.NextElement();
    CQB_XmlSaxElement* a = r.NextElement();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::string(a->FindAttribute("v")), value);
    EXPECT_NE(r.NextElement(), nullptr);
}

TEST(XmlReaderSAX, TruncatedAndEmptyDocuments) {
    struct Case {
        std::string doc;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        {"<r><a/><b><c x=\"1", {L"r", L"a", L"b"}},
        {"", {}},
        {"not xml", {}},
        {"<r/><s/>", {L"r"}},
    };
    for (const Case& c : cases) {
        CQB_XmlReaderSAX r;
        ASSERT_TRUE(r.OpenMemory(c.doc.data(), c.doc.size()));
        EXPECT_EQ(sax_names_of(r), c.names) << c.doc;
    }
    TempFolder tmp;
    tmp.write("empty.xml", "");
    CQB_XmlReaderSAX r;
    ASSERT_TRUE(r.OpenFile(CQB_FilePath(tmp.wat("empty.xml"))));
    EXPECT_EQ(r.NextElement(), nullptr);
    EXPECT_FALSE(r.OpenFile(CQB_FilePath(tmp.wat("missing.xml"))));
    EXPECT_EQ(r.NextElement(), nullptr);
}

TEST(XmlReaderSAX, DataAttribute) {
    const std::string doc = "<r><p data=\"YW\nJj\"/><q/><s data=\"\"/></r>";
    CQB_XmlReaderSAX r;
    ASSERT_TRUE(r.OpenMemory(doc.data(), doc.size()));
    r.NextElement();
    std::uint32_t size = 0;
    const auto block = r.NextElement()->GetDataAttribute(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.get())), "abc");
    EXPECT_EQ(r.NextElement()->GetDataAttribute(size), nullptr);
    EXPECT_EQ(r.NextElement()->GetDataAttribute(size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(XmlReaderSAX, DeclarationsAreRefusedBeforeAnyExpansion) {
    struct Case {
        const char* what;
        const char* doc;
        std::vector<std::wstring> names;
    };
    const Case cases[] = {
        {"one internal entity", "<!DOCTYPE r [<!ENTITY a \"x\">]><r t=\"&a;\"><b/></r>", {}},
        {"element declaration only", "<!DOCTYPE r [<!ELEMENT r ANY>]><r><b/></r>", {}},
        {"parameter entity", "<!DOCTYPE r [<!ENTITY % p \"x\">]><r/>", {}},
        {"external doctype without a subset",
         "<!DOCTYPE r SYSTEM \"r.dtd\"><r><b/></r>",
         {L"r", L"b"}},
        {"undeclared entity", "<r>&a;<b/></r>", {L"r"}},
        {"predefined entities", "<r t=\"&lt;&amp;\"><b/></r>", {L"r", L"b"}},
    };
    for (const Case& c : cases) {
        CQB_XmlReaderSAX r;
        ASSERT_TRUE(r.OpenMemory(c.doc, std::strlen(c.doc)));
        EXPECT_EQ(sax_names_of(r), c.names) << c.what;
    }
}

TEST(XmlReaderSAX, EntityAmplificationStops) {
    std::string doc = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
    std::string previous = "a";
    for (int level = 1; level <= 8; ++level) {
        const std::string name = "e" + std::to_string(level);
        doc += "<!ENTITY " + name + " \"";
        for (int i = 0; i < 10; ++i) {
            doc += "&" + previous + ";";
        }
        doc += "\">";
        previous = name;
    }
    doc += "]><r x=\"&" + previous + ";\">&" + previous + ";<b/></r>";
    CQB_XmlReaderSAX r;
    ASSERT_TRUE(r.OpenMemory(doc.data(), doc.size()));
    const std::vector<std::wstring> names = sax_names_of(r);
    EXPECT_TRUE(names.empty());
}

}  // namespace
