// Tests of the response header parser and its look-ups.
#include "core/net/http_headers.h"

#include "core/text/wstring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CQB_HttpHeaderList parse(const std::string& stream) {
    CQB_HttpHeaderList list;
    list.Feed(stream.data(), stream.size());
    return list;
}

TEST(HttpHeaders, StatusLineAndContentLengthOverEverySplit) {
    const std::string stream = "HTTP/1.1 200 OK\r\nContent-Length: 42\r\n\r\n";
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        CQB_HttpHeaderList list;
        list.Feed(stream.data(), split);
        list.Feed(stream.data() + split, stream.size() - split);
        const auto& records = list.Records();
        ASSERT_EQ(records.size(), 4u) << "split at " << split;
        EXPECT_EQ(records[0]->name, "HTTP/1.1 200 OK");
        EXPECT_EQ(records[0]->value, "");
        EXPECT_EQ(records[1]->name, "Content-Length");
        EXPECT_EQ(records[1]->value, " 42");
        EXPECT_EQ(records[2]->name, "");
        EXPECT_EQ(records[3]->name, "");
        std::uint32_t length = 0;
        EXPECT_TRUE(list.GetContentLength(length));
        EXPECT_EQ(length, 42u);
    }
}

TEST(HttpHeaders, LineRules) {
    struct Case {
        std::string stream;
        std::size_t index;
        std::string name;
        std::string value;
    };
    const Case cases[] = {
        // Every colon after the first belongs to the value.
        {"Location: http://host:8080/a\r\n", 0, "Location", " http://host:8080/a"},
        {"X-Time: 10:20:30\r\n", 0, "X-Time", " 10:20:30"},
        // A bare line feed does not end the line and is dropped.
        {"A: 1\nB: 2\r\n", 0, "A", " 1B: 2"},
        // Carriage returns are dropped wherever they are.
        {"A:\r x\r\n", 0, "A", " x"},
        {"NoColon\r\nB:2\r\n", 1, "B", "2"},
    };
    for (const Case& c : cases) {
        const CQB_HttpHeaderList list = parse(c.stream);
        ASSERT_GT(list.Records().size(), c.index) << c.stream;
        EXPECT_EQ(list.Records()[c.index]->name, c.name) << c.stream;
        EXPECT_EQ(list.Records()[c.index]->value, c.value) << c.stream;
    }
}

TEST(HttpHeaders, NamesCompareWithoutCase) {
    const CQB_HttpHeaderList list = parse("HTTP/1.1 200 OK\r\ncontent-length:  7 \r\n\r\n");
    std::uint32_t length = 0;
    EXPECT_TRUE(list.GetContentLength(length));
    EXPECT_EQ(length, 7u);
    ASSERT_NE(list.Find("CONTENT-LENGTH"), nullptr);
    EXPECT_EQ(list.Find("Content-Type"), nullptr);
}

TEST(HttpHeaders, ContentLengthRejectsWhatIsNotANumber) {
    for (const char* value : {"", " ", " -1", " 12a", " 4294967296", " 1 2"}) {
        const CQB_HttpHeaderList list = parse(std::string("Content-Length:") + value + "\r\n");
        std::uint32_t length = 99;
        EXPECT_FALSE(list.GetContentLength(length)) << '"' << value << '"';
    }
    std::uint32_t length = 0;
    EXPECT_TRUE(parse("Content-Length: 4294967295\r\n").GetContentLength(length));
    EXPECT_EQ(length, 4294967295u);
    EXPECT_FALSE(parse("X: 1\r\n").GetContentLength(length));
}

TEST(HttpHeaders, ContentDispositionFileName) {
    struct Case {
        std::string value;
        bool found;
        std::wstring name;
    };
    const Case cases[] = {
        {"attachment; filename=\"my design.svg\"", true, L"my design.svg"},
        {"attachment; filename=plain.txt", true, L"plain.txt"},
        {"attachment; filename=plain.txt; size=3", true, L"plain.txt"},
        {"attachment; FILENAME=\"Upper.txt\"", true, L"Upper.txt"},
        {"attachment; filename=\"caf\xC3\xA9.txt\"", true, L"caf\u00E9.txt"},
        // Whatever the server offers is reduced to a plain base name.
        {"attachment; filename=\"../../.bashrc\"", true, L".bashrc"},
        {"attachment; filename=\"..\\\\..\\\\evil.exe\"", true, L"evil.exe"},
        {"attachment; filename=\"/etc/passwd\"", true, L"passwd"},
        {"attachment; filename=\"a\x01\x1F\x7F"
         "b.txt\"",
         true, L"ab.txt"},
        {"attachment; filename=\"..\"", false, L""},
        {"attachment; filename=\"dir/\"", false, L""},
        {"attachment", false, L""},
    };
    for (const Case& c : cases) {
        const CQB_HttpHeaderList list = parse("Content-Disposition: " + c.value + "\r\n");
        CQB_WString name;
        EXPECT_EQ(list.GetContentDispositionFilename(name), c.found) << c.value;
        if (c.found) {
            EXPECT_EQ(name.ToStdWString(), c.name) << c.value;
        }
    }
    CQB_WString name;
    EXPECT_TRUE(parse("content-disposition: inline; filename=x.png\r\n")
                    .GetContentDispositionFilename(name));
    EXPECT_FALSE(parse("Content-Type: text/plain\r\n").GetContentDispositionFilename(name));
}

TEST(HttpHeaders, FloodIsBounded) {
    std::string stream;
    for (int i = 0; i < 1000; ++i) {
        stream += "X-" + std::to_string(i) + ": v\r\n";
    }
    stream += "Name: " + std::string(100000, 'a') + "\r\n";
    const CQB_HttpHeaderList list = parse(stream);
    EXPECT_EQ(list.Records().size(), CQB_HttpHeaderList::kMaxRecords);
    const CQB_HttpHeaderList one = parse("Name: " + std::string(100000, 'a') + "\r\n");
    EXPECT_EQ(one.Records()[0]->value.size(), CQB_HttpHeaderList::kMaxFieldBytes);
}

TEST(HttpHeaders, ClearStartsAfresh) {
    CQB_HttpHeaderList list = parse("A: 1\r\nB: 2");
    list.Clear();
    list.Feed("C: 3\r\n", 6);
    ASSERT_EQ(list.Records().size(), 2u);
    EXPECT_EQ(list.Records()[0]->name, "C");
}

}  // namespace
