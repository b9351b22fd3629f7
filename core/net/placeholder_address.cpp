// Reserved example names, read from the address's host as libcurl parses it.
#include "core/net/placeholder_address.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>

#include "platform/sys/code_page.h"

namespace tarnix::core {

namespace {

bool ends_with_name(std::string_view host, std::string_view name) {
    if (host == name) {
        return true;
    }
    return host.size() > name.size() && host.substr(host.size() - name.size()) == name &&
           host[host.size() - name.size() - 1] == '.';
}

}  // namespace

bool is_placeholder_address(const std::wstring& address) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    const std::string text = tarnix::platform::wide_to_utf8(address);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    char* part = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &part, 0) != CURLUE_OK || !part) {
        return false;
    }
    std::string host = part;
    curl_free(part);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!host.empty() && host.back() == '.') {
        host.pop_back();
    }
    constexpr std::array<std::string_view, 6> kReserved = {
        "example.com", "example.net", "example.org", "example", "invalid", "test"};
    return std::any_of(kReserved.begin(), kReserved.end(),
                       [&](std::string_view name) { return ends_with_name(host, name); });
}

}  // namespace tarnix::core
