// Tests of HTML escaping and the HTML writer's file.
#include "core/draw/html_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/files/file_path.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(HtmlWriter, Escaping) {
    struct Case {
        const wchar_t* text;
        std::string html;
    };
    const Case cases[] = {
        {L"a<b & c>d", "a&lt;b &amp; c&gt;d"},
        {L"one\r\ntwo", "one<br><br>two"},
        {L"\"it's\"", "&quot;it&apos;s&quot;"},
        // One reference per character, never per UTF-8 byte.
        {L"caf\u00e9", "caf&#xe9;"},
        {L"\u20ac \U0001F600", "&#x20ac; &#x1f600;"},
        {L"\xD83D\xDE00", "&#x1f600;"},
        {L"\xD800x", "&#xfffd;x"},
        {L"\t\x01", "\t\x01"},
        {L"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tarnix::core::escape_html(c.text), c.html);
    }
}

TEST(HtmlWriter, WritesIntoItsFile) {
    tarnix::test::TempFolder tmp;
    {
        CQB_HtmlWriter w;
        ASSERT_TRUE(w.Open(CQB_FilePath(tmp.wat("index.html")), nullptr, true));
        w.Stream() << "<p>";
        w.WriteEscaped(L"Tom & \u00e9");
        w.WriteEscaped(nullptr);
        w.Stream() << "</p>";
    }
    EXPECT_EQ(tmp.read("index.html"), "<p>Tom &amp; &#xe9;</p>");
}

}  // namespace
