// Tests of the XML reader: loading, refusals, typed getters and colours.
#include "core/xml/xml_reader.h"

#include <gtest/gtest.h>
#include <libxml/entities.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/files/file_path.h"
#include "core/text/color.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

bool load(CQB_XmlReader& r, const std::string& text) {
    return r.LoadMemory(text.data(), text.size());
}

xmlNode* first_element(xmlNode* parent) {
    for (xmlNode* n = parent->children; n != nullptr; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            return n;
        }
    }
    return nullptr;
}

TEST(XmlReader, LoadsFileAndReadsEncodingKind) {
    struct Case {
        std::string text;
        std::int32_t kind;
    };
    const Case cases[] = {
        {"<xml version=\"1.0\" encoding=\"UTF-8\">\n<a/>\n</xml>\n", 1},
        {"<xml version=\"1.0\" encoding=\"UTF-16\"><a/></xml>", 2},
        {"<xml version=\"1.0\" encoding=\"latin1\"><a/></xml>", 0},
        // No attribute: the kind stays as it was (0 for a new reader).
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<a/>\n", 0},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        tmp.write("d.xml", c.text);
        CQB_XmlReader r;
        ASSERT_TRUE(r.Load(CQB_FilePath(tmp.wat("d.xml")))) << c.text;
        EXPECT_EQ(r.GetEncodingKind(), c.kind) << c.text;
        EXPECT_NE(r.GetRootElement(), nullptr);
        EXPECT_EQ(r.DocumentPath().Text(), tmp.wat("d.xml"));
        r.Close();
        EXPECT_EQ(r.GetDocument(), nullptr);
    }
}

TEST(XmlReader, MissingFileFailsAndCreatesNothing) {
    TempFolder tmp;
    CQB_XmlReader r;
    EXPECT_FALSE(r.Load(CQB_FilePath(tmp.wat("none.xml"))));
    EXPECT_FALSE(tmp.exists("none.xml"));
}

TEST(XmlReader, RefusesUnsafeAndBrokenDocuments) {
    const std::string cases[] = {
        "",
        "<a>",
        "<a></b>",
        // Only parses in recovery mode.
        "<a><b></a>",
        "<a>&undeclared;</a>",
        // Entity declarations and internal subsets are refused before expansion.
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ELEMENT a ANY>]><a/>",
        "<!DOCTYPE a [<!ENTITY % p \"x\">]><a/>",
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol1 "
        "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\"><!ENTITY lol2 "
        "\"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">]><lolz "
        "a=\"&lol2;\">&lol2;</lolz>",
        // External entities and DTDs are never fetched.
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
    };
    for (const std::string& text : cases) {
        CQB_XmlReader r;
        EXPECT_FALSE(load(r, text)) << text;
        EXPECT_EQ(r.GetDocument(), nullptr) << text;
    }
}

TEST(XmlReader, DoctypeWithoutInternalSubsetLoadsWithoutFetching) {
    CQB_XmlReader r;
    EXPECT_TRUE(load(r, "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a>1</a>"));
}

TEST(XmlReader, OwnFilesMayHoldHugeDataDownloadsMayNot) {
    // Values above libxml2's 10 MB limit, as embedded pictures in project files are.
    const std::string big(11u * 1024 * 1024, 'Q');
    const std::string text = "<a>" + big + "</a>";
    const std::string attribute = "<a data=\"" + big + "\"/>";
    for (const std::string* doc : {&text, &attribute}) {
        CQB_XmlReader own;
        EXPECT_TRUE(load(own, *doc));
    }
    CQB_XmlReader downloaded;
    downloaded.SetSource(CQB_XmlReader::Source::kDownloaded);
    EXPECT_FALSE(load(downloaded, attribute));
    const std::string over = "<a>" + std::string(CQB_XmlReader::kDownloadedMaxBytes, 'Q') + "</a>";
    CQB_XmlReader capped;
    capped.SetSource(CQB_XmlReader::Source::kDownloaded);
    EXPECT_FALSE(load(capped, over));
    CQB_XmlReader small;
    small.SetSource(CQB_XmlReader::Source::kDownloaded);
    EXPECT_TRUE(load(small, "<a>1</a>"));
}

// A file reaches the parser a block at a time: a value spanning many blocks arrives whole, and
// a file cut inside it is refused.
TEST(XmlReader, FileReadInBlocksKeepsLongValuesWhole) {
    TempFolder tmp;
    const std::string big(3u * 1024 * 1024 + 17, 'Q');
    const std::string text = "<a data=\"" + big + "\"><b/></a>";
    tmp.write("big.xml", text);
    tmp.write("cut.xml", text.substr(0, text.size() / 2));
    CQB_XmlReader own;
    ASSERT_TRUE(own.Load(CQB_FilePath(tmp.wat("big.xml"))));
    std::string value;
    EXPECT_TRUE(tarnix::core::xml_attribute(own.GetRootElement(), "data", value));
    EXPECT_EQ(value, big);
    EXPECT_NE(tarnix::core::xml_first_element(own.GetRootElement()), nullptr);
    // A failed load keeps the tree read before.
    EXPECT_FALSE(own.Load(CQB_FilePath(tmp.wat("cut.xml"))));
    EXPECT_NE(own.GetRootElement(), nullptr);
}

TEST(XmlReader, DownloadedFileOverTheCapIsRefusedBeforeReading) {
    TempFolder tmp;
    const std::string small_doc = "<a>1</a>";
    tmp.write("small.xml", small_doc);
    // Sparse: as large as the cap plus one byte, which the reader must not take in at all.
    tmp.write("big.xml", small_doc);
    ASSERT_EQ(::truncate(tmp.at("big.xml").c_str(),
                         static_cast<off_t>(CQB_XmlReader::kDownloadedMaxBytes + 1)),
              0);
    std::uint32_t size = 0;
    const CQB_FilePath big(tmp.wat("big.xml"));
    EXPECT_EQ(big.ReadFile(size, CQB_XmlReader::kDownloadedMaxBytes), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_NE(big.ReadFile(size, CQB_XmlReader::kDownloadedMaxBytes + 1), nullptr);
    EXPECT_EQ(size, CQB_XmlReader::kDownloadedMaxBytes + 1);

    CQB_XmlReader downloaded;
    downloaded.SetSource(CQB_XmlReader::Source::kDownloaded);
    EXPECT_FALSE(downloaded.Load(big));
    CQB_XmlReader small;
    small.SetSource(CQB_XmlReader::Source::kDownloaded);
    EXPECT_TRUE(small.Load(CQB_FilePath(tmp.wat("small.xml"))));
}

TEST(XmlNode, ElementWithoutTextKeepsTheOutput) {
    CQB_XmlReader r;
    ASSERT_TRUE(load(r, "<a><b/><c>x<!--no-->y<![CDATA[<z>]]></c></a>"));
    xmlNode* b = first_element(r.GetRootElement());
    ASSERT_NE(b, nullptr);
    CQB_XmlNode empty(b);
    CQB_WString out(L"kept");
    EXPECT_TRUE(empty.GetText(out));
    EXPECT_STREQ(out.c_str(), L"kept");
    EXPECT_EQ(empty.GetInt(7), 0);
    EXPECT_FALSE(empty.GetBool());
    CQB_XmlNode c(b->next);
    EXPECT_EQ(c.GetStdWString(), L"xy<z>");
}

TEST(XmlNode, EntityReferencesUseTheDocumentsEntity) {
    // Built in memory: parsed documents never carry declarations.
    xmlDoc* doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNode* root = xmlNewDocNode(doc, nullptr, BAD_CAST "a", nullptr);
    xmlDocSetRootElement(doc, root);
    xmlCreateIntSubset(doc, BAD_CAST "a", nullptr, nullptr);
    xmlAddDocEntity(doc, BAD_CAST "e", XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr, BAD_CAST "E");
    xmlAddChild(root, xmlNewDocText(doc, BAD_CAST "t"));
    xmlAddChild(root, xmlNewCDataBlock(doc, BAD_CAST "c", 1));
    xmlAddChild(root, xmlNewReference(doc, BAD_CAST "&e;"));
    EXPECT_EQ(CQB_XmlNode(root).GetStdWString(), L"tcE");
    xmlFreeDoc(doc);
}

// A parsed value is one text child and is read in place; a value built of several children (an
// entity reference after text) goes libxml's long way and answers what it answers.
TEST(XmlNode, AttributeTextsInPlaceAndJoined) {
    CQB_XmlReader r;
    ASSERT_TRUE(load(r, "<a p=\"x &amp; &#x3c;y\" e=\"\" c=\"&#10;\"/>"));
    xmlNode* a = r.GetRootElement();
    struct Case {
        const char* name;
        bool found;
        const char* text;
    };
    const Case cases[] = {{"p", true, "x & <y"}, {"e", true, ""}, {"c", true, "\n"},
                          {"q", false, "kept"}};
    for (const Case& c : cases) {
        std::string out = "kept";
        EXPECT_EQ(tarnix::core::xml_attribute(a, c.name, out), c.found) << c.name;
        EXPECT_EQ(out, c.text) << c.name;
    }

    xmlDoc* doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNode* root = xmlNewDocNode(doc, nullptr, BAD_CAST "a", nullptr);
    xmlDocSetRootElement(doc, root);
    xmlCreateIntSubset(doc, BAD_CAST "a", nullptr, nullptr);
    xmlAddDocEntity(doc, BAD_CAST "e", XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr, BAD_CAST "E");
    xmlAttr* joined = xmlNewProp(root, BAD_CAST "j", nullptr);
    xmlAddChild(reinterpret_cast<xmlNode*>(joined), xmlNewDocText(doc, BAD_CAST "t"));
    xmlAddChild(reinterpret_cast<xmlNode*>(joined), xmlNewReference(doc, BAD_CAST "&e;"));
    ASSERT_NE(joined->children, nullptr);
    ASSERT_NE(joined->children->next, nullptr);
    xmlChar* expected = xmlNodeGetContent(reinterpret_cast<xmlNode*>(joined));
    std::string out;
    EXPECT_TRUE(tarnix::core::xml_attribute(root, "j", out));
    EXPECT_EQ(out, reinterpret_cast<const char*>(expected));
    xmlFree(expected);
    xmlFreeDoc(doc);
}

// Lookups in any order answer as a scan from the first attribute would, and a name written
// twice under namespaces answers with the first of them.
TEST(XmlNode, AttributesInAnyOrderAndUnderNamespaces) {
    CQB_XmlReader r;
    ASSERT_TRUE(load(r,
                     "<r xmlns:k=\"urn:k\"><a w=\"1\" x=\"2\" y=\"3\" z=\"4\"/>"
                     "<b k:h=\"first\" h=\"second\" v=\"5\"/><c h=\"plain\" k:h=\"ns\"/></r>"));
    xmlNode* a = tarnix::core::xml_first_element(r.GetRootElement());
    xmlNode* b = tarnix::core::xml_next_element(a);
    xmlNode* c = tarnix::core::xml_next_element(b);
    struct Case {
        xmlNode* element;
        const char* name;
        const char* text;  // null when missing
    };
    const Case cases[] = {{a, "w", "1"}, {a, "x", "2"}, {a, "z", "4"}, {a, "y", "3"},
                          {a, "q", nullptr}, {a, "w", "1"}, {a, "z", "4"}, {a, "x", "2"},
                          {b, "v", "5"}, {b, "h", "first"}, {b, "h", "first"}, {b, "v", "5"},
                          {c, "h", "plain"}, {c, "h", "plain"}, {a, "y", "3"}};
    for (const Case& k : cases) {
        std::string out;
        EXPECT_EQ(tarnix::core::xml_attribute(k.element, k.name, out), k.text != nullptr)
            << k.name;
        EXPECT_EQ(out, k.text != nullptr ? k.text : "") << k.name;
    }
}

// Readers pick children by name: a text, comment or attribute node never passes for an element.
TEST(XmlNode, ElementTestAndAttributeNodeSeeOnlyElements) {
    CQB_XmlReader r;
    ASSERT_TRUE(load(r, "<r><pen n=\"&#x41;b\"/>pen<!--pen--><pens/></r>"));
    xmlNode* root = r.GetRootElement();
    xmlNode* pen = tarnix::core::xml_first_element(root);
    ASSERT_NE(pen, nullptr);
    EXPECT_TRUE(tarnix::core::xml_is_element(pen, "pen"));
    EXPECT_FALSE(tarnix::core::xml_is_element(pen, "pens"));
    EXPECT_FALSE(tarnix::core::xml_is_element(pen, "pe"));
    EXPECT_FALSE(tarnix::core::xml_is_element(nullptr, "pen"));
    int named_pen = 0;
    for (xmlNode* n = root->children; n != nullptr; n = n->next) {
        named_pen += tarnix::core::xml_is_element(n, "pen") ? 1 : 0;
    }
    EXPECT_EQ(named_pen, 1);

    xmlNode* attr = tarnix::core::xml_attribute_node(pen, "n");
    ASSERT_NE(attr, nullptr);
    CQB_WString text;
    CQB_XmlNode(attr).GetText(text);
    EXPECT_STREQ(text.c_str(), L"Ab");
    EXPECT_FALSE(tarnix::core::xml_is_element(attr, "n"));
    EXPECT_EQ(tarnix::core::xml_attribute_node(pen, "m"), nullptr);
    EXPECT_EQ(tarnix::core::xml_attribute_node(pen->next, "n"), nullptr);
    EXPECT_EQ(tarnix::core::xml_attribute_node(nullptr, "n"), nullptr);

    EXPECT_EQ(tarnix::core::xml_first_child_named(root, "pen"), pen);
    xmlNode* pens = tarnix::core::xml_first_child_named(root, "pens");
    ASSERT_NE(pens, nullptr);
    EXPECT_TRUE(tarnix::core::xml_is_element(pens, "pens"));
    EXPECT_EQ(tarnix::core::xml_first_child_named(root, "r"), nullptr);
    EXPECT_EQ(tarnix::core::xml_first_child_named(pen, "n"), nullptr);
    EXPECT_EQ(tarnix::core::xml_first_child_named(nullptr, "pen"), nullptr);
}

TEST(XmlNode, FallbackTextGetters) {
    struct Case {
        const wchar_t* text;
        std::int32_t int_value;
        std::uint32_t uint_value;
        bool bool_value;
    };
    const Case cases[] = {
        {L"12abc", 12, 12, false},
        {L"010", 8, 8, false},
        {L"0x1F", 31, 31, false},
        {L"  -5", -5, 4294967291u, false},
        {L"TRUE", 0, 0, true},
        {L"true ", 0, 0, false},
        {L"99999999999", INT32_MAX, UINT32_MAX, false},
        {L"-99999999999", INT32_MIN, 1, false},
    };
    for (const Case& c : cases) {
        CQB_XmlNode n(c.text);
        EXPECT_EQ(n.GetInt(7), c.int_value) << c.text;
        EXPECT_EQ(n.GetUInt(), c.uint_value) << c.text;
        EXPECT_EQ(n.GetBool(), c.bool_value) << c.text;
    }
    CQB_XmlNode none;
    EXPECT_EQ(none.GetInt(7), 7);
    EXPECT_EQ(none.GetUInt(), 0u);
    EXPECT_EQ(none.GetDouble(2.5), 2.5);
    EXPECT_FALSE(none.GetBool());
    CQB_WString out(L"x");
    EXPECT_FALSE(none.GetText(out));
    EXPECT_TRUE(out.IsEmpty());
    std::uint32_t size = 9;
    EXPECT_EQ(none.GetBase64Bytes(size, true), nullptr);
}

TEST(XmlNode, DoublesInAnyFloatText) {
    struct Case {
        const wchar_t* text;
        double value;
    };
    const Case cases[] = {{L"0.1", 0.1},      {L"1.23457e+06", 1234570.0},
                          {L"1E-7", 1e-7},    {L" +2.5", 2.5},
                          {L"-3", -3},        {L"123456789.12345679", 123456789.12345679},
                          {L"1e+300", 1e300}, {L"7px", 7},
                          {L"abc", 0},        {L"0x10", 16},
                          {L".5", 0.5}};
    for (const Case& c : cases) {
        EXPECT_EQ(CQB_XmlNode(c.text).GetDouble(-1), c.value) << c.text;
    }
    EXPECT_TRUE(std::isinf(CQB_XmlNode(L"1e999").GetDouble(0)));
}

TEST(XmlNode, Base64Bytes) {
    std::uint32_t size = 0;
    const auto block = CQB_XmlNode(L"YWJj").GetBase64Bytes(size, true);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.get())), "abc");
}

TEST(XmlNode, Colours) {
    CQB_Color c;
    EXPECT_TRUE(CQB_XmlNode(L"cmyk;0;1;0;0").GetColor(c));
    EXPECT_EQ(c.model, CQB_Color::kModelCmyk);
    EXPECT_EQ(c.cyan, 0.0);
    EXPECT_EQ(c.magenta, 1.0);
    EXPECT_EQ(c.black, 0.0);

    CQB_Color partial;
    partial.model = CQB_Color::kModelCmyk;
    partial.SetCmyk(0.5, 0.5, 0.5, 0.5);
    EXPECT_FALSE(CQB_XmlNode(L"rgb;1;0").GetColor(partial));
    EXPECT_EQ(partial.model, CQB_Color::kModelRgb);
    EXPECT_EQ(partial.cyan, 0.5);

    CQB_Color kept;
    kept.SetRgb(0.25, 0.5, 0.75);
    EXPECT_TRUE(CQB_XmlNode(L"hsv;1;2;3").GetColor(kept));
    EXPECT_EQ(kept.red, 0.25);
    EXPECT_EQ(kept.blue, 0.75);

    CQB_Color rgb;
    EXPECT_TRUE(CQB_XmlNode(L"rgb;1.5;0.5;1e-1").GetColor(rgb));
    EXPECT_EQ(rgb.red, 1.0);
    EXPECT_EQ(rgb.green, 0.5);
    EXPECT_EQ(rgb.blue, 0.1);
}

TEST(XmlReader, WrapperDocumentGettersFromElements) {
    CQB_XmlReader r;
    ASSERT_TRUE(
        load(r, "<xml version=\"1.0\" encoding=\"UTF-8\">\n<v>010</v><c>rgb;1;0</c>\n</xml>\n"));
    xmlNode* v = first_element(r.GetRootElement());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(CQB_XmlNode(v).GetInt(0), 8);
    CQB_Color c;
    EXPECT_FALSE(CQB_XmlNode(v->next).GetColor(c));
}

}  // namespace
