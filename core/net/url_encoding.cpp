// Percent encoding over UTF-8 bytes, keeping the unreserved characters of URIs.
#include "core/net/url_encoding.h"

#include "core/text/wstring.h"

namespace tarnix::core {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percent_encode(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string encode_form_body(const std::string& body) {
    std::string out;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = body.find('&', begin);
        const std::string pair = body.substr(begin, end == std::string::npos ? end : end - begin);
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            out += percent_encode(pair);
        } else {
            out += percent_encode(pair.substr(0, eq));
            out += '=';
            out += percent_encode(pair.substr(eq + 1));
        }
        if (end == std::string::npos) {
            break;
        }
        out += '&';
        begin = end + 1;
    }
    return out;
}

}  // namespace tarnix::core

std::unique_ptr<wchar_t[]> PercentEncodeText(const wchar_t* text) {
    if (text == nullptr) {
        return nullptr;
    }
    const std::string encoded = tarnix::core::percent_encode(CQB_WString(text).ToUtf8StdString());
    auto out = std::make_unique<wchar_t[]>(encoded.size() + 1);
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(encoded[i]));
    }
    out[encoded.size()] = L'\0';
    return out;
}
