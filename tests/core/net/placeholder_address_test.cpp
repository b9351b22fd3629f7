// Which addresses name the reserved example hosts.
#include "core/net/placeholder_address.h"

#include <gtest/gtest.h>

namespace tarnix::test {
namespace {

TEST(PlaceholderAddress, OnlyTheReservedExampleNamesArePlaceholders) {
    struct Case {
        const wchar_t* address;
        bool placeholder;
    };
    const Case cases[] = {
        {L"https://www.example.com/utility/tarnix/software?Version=5.030&Name=", true},
        {L"https://example.org", true},
        {L"http://shop.EXAMPLE.net./x", true},
        {L"https://user:pw@news.example:8080/", true},
        {L"https://a.invalid/", true},
        {L"http://server.test/page", true},
        // Names that only look alike, and addresses that cannot be read.
        {L"https://example.com.evil.org/", false},
        {L"https://notexample.com/", false},
        {L"https://www.tarnix.org/news", false},
        {L"http://127.0.0.1:8080/", false},
        {L"file:///usr/share/tarnix/news.html", false},
        {L"", false},
        {L"not an address", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::is_placeholder_address(c.address), c.placeholder) << c.address;
    }
}

}  // namespace
}  // namespace tarnix::test
