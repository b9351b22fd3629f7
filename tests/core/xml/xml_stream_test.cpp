// Tests of the XML stream: the walk, expansion, and the same verdicts as the tree reader.
#include "core/xml/xml_stream.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <string>

#include "core/files/file_path.h"
#include "core/xml/xml_reader.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::core::XmlStream;
using tarnix::test::TempFolder;

// Every element named in document order, reading past each one by walking into it.
void walk(XmlStream& stream, std::string& names) {
    names += stream.Name();
    if (stream.EnterChildren()) {
        names += "(";
        while (stream.NextChild()) {
            walk(stream, names);
        }
        names += ")";
    }
}

// The text in UTF-16, little-endian, after its byte-order mark.
std::string utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

TEST(XmlStream, AcceptsAndRefusesAsTheTreeReader) {
    const std::string cases[] = {
        utf16("<a>1</a>"),
        utf16("<!DOCTYPE a [<!ENTITY e \"x\">]><a b=\"&e;\">&e;</a>"),
        "<a/>",
        "<?xml version=\"1.0\"?>\n<!-- <!DOCTYPE x [ -->\n<?pi <!DOCTYPE [ ?><a>1</a>",
        "<!DOCTYPE a SYSTEM \"x[y].dtd\"><a>1</a>",
        "<a x=\"&lt;!DOCTYPE a [\"><![CDATA[<!DOCTYPE b [<!ENTITY e \"x\">]>]]></a>",
        "",
        "<a>",
        "<a></b>",
        "<a><b></a>",
        "<a/>trailing",
        "<a>&undeclared;</a>",
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ELEMENT a ANY>]><a/>",
        "<!DOCTYPE a [<!ENTITY % p \"x\">]><a/>",
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol1 "
        "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]><lolz a=\"&lol1;\"/>",
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
    };
    TempFolder tmp;
    for (const std::string& text : cases) {
        tmp.write("case.xml", text);
        const CQB_FilePath path(tmp.wat("case.xml"));
        CQB_XmlReader tree;
        XmlStream stream;
        const bool streamed = stream.Open(path) && stream.Finish();
        EXPECT_EQ(streamed, tree.Load(path)) << text;
    }
}

TEST(XmlStream, WalksExpandsAndPassesElements) {
    TempFolder tmp;
    tmp.write("d.xml",
              "<r><a x=\"1\"><b/><c><d/></c></a>text<e/><!-- c --><f y=\"2\"><g/></f></r>");
    XmlStream stream;
    ASSERT_TRUE(stream.Open(CQB_FilePath(tmp.wat("d.xml"))));
    std::string names;
    walk(stream, names);
    EXPECT_EQ(names, "r(a(bc(d))ef(g))");
    EXPECT_TRUE(stream.Finish());

    ASSERT_TRUE(stream.Open(CQB_FilePath(tmp.wat("d.xml"))));
    ASSERT_TRUE(stream.EnterChildren());
    ASSERT_TRUE(stream.NextChild());
    // The start tag's attributes are there before the children are read.
    std::string value;
    EXPECT_TRUE(tarnix::core::xml_attribute(stream.Element(), "x", value));
    EXPECT_EQ(value, "1");
    _xmlNode* a = stream.Expand();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(tarnix::core::xml_element_depth(a), 3);
    EXPECT_STREQ(tarnix::core::xml_element_name(tarnix::core::xml_first_element(a)), "b");
    EXPECT_TRUE(stream.Skip());
    // "e" is passed over by the next call, which nobody read past.
    ASSERT_TRUE(stream.NextChild());
    EXPECT_STREQ(stream.Name(), "e");
    ASSERT_TRUE(stream.NextChild());
    EXPECT_STREQ(stream.Name(), "f");
    EXPECT_EQ(stream.Depth(), 2);
    EXPECT_FALSE(stream.NextChild());
    EXPECT_TRUE(stream.Finish());
}

TEST(XmlStream, NestingBeyondTheLimitFailsWhereverItIs) {
    TempFolder tmp;
    tmp.write("deep.xml", "<a><b><c><d/></c></b><e/></a>");
    struct Case {
        bool expand;
        int max_depth;
        bool ok;
    };
    const Case cases[] = {{false, 4, true}, {true, 4, true}, {false, 3, false}, {true, 3, false}};
    for (const Case& c : cases) {
        XmlStream stream;
        stream.SetMaxDepth(c.max_depth);
        ASSERT_TRUE(stream.Open(CQB_FilePath(tmp.wat("deep.xml"))));
        ASSERT_TRUE(stream.EnterChildren());
        ASSERT_TRUE(stream.NextChild());
        if (c.expand) {
            EXPECT_EQ(stream.Expand() != nullptr, c.ok);
        }
        // A subtree passed over unread is bounded too.
        EXPECT_EQ(stream.Finish(), c.ok) << c.max_depth << c.expand;
    }
}

TEST(XmlStream, DownloadedFileOverTheCapIsRefused) {
    TempFolder tmp;
    tmp.write("big.xml", "<a>1</a>");
    ASSERT_EQ(::truncate(tmp.at("big.xml").c_str(),
                         static_cast<off_t>(CQB_XmlReader::kDownloadedMaxBytes + 1)),
              0);
    XmlStream downloaded;
    downloaded.SetSource(XmlStream::Source::kDownloaded);
    EXPECT_FALSE(downloaded.Open(CQB_FilePath(tmp.wat("big.xml"))));
    EXPECT_TRUE(downloaded.Failed());
    XmlStream missing;
    EXPECT_FALSE(missing.Open(CQB_FilePath(tmp.wat("none.xml"))));
}

}  // namespace
