// The header parser and the look-ups of Content-Disposition and Content-Length.
#include "core/net/http_headers.h"

#include "core/text/wstring.h"

#include <strings.h>

#include <cctype>

void CQB_HttpHeaderList::Clear() {
    records_.clear();
    current_ = nullptr;
    carriage_returns_ = 0;
    colon_seen_ = false;
}

void CQB_HttpHeaderList::start_record() {
    colon_seen_ = false;
    if (records_.size() >= kMaxRecords) {
        current_ = nullptr;
        return;
    }
    records_.push_back(std::make_unique<CQB_HttpHeader>());
    current_ = records_.back().get();
}

void CQB_HttpHeaderList::Feed(const char* data, std::size_t count) {
    if (current_ == nullptr && records_.empty()) {
        start_record();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const char c = data[i];
        if (c == '\r') {
            ++carriage_returns_;
            continue;
        }
        if (c == '\n') {
            // A bare line feed does not end a line.
            if (carriage_returns_ > 0) {
                carriage_returns_ = 0;
                start_record();
            }
            continue;
        }
        if (current_ == nullptr) {
            continue;
        }
        if (c == ':' && !colon_seen_) {
            colon_seen_ = true;
            continue;
        }
        std::string& field = colon_seen_ ? current_->value : current_->name;
        if (field.size() < kMaxFieldBytes) {
            field.push_back(c);
        }
    }
}

const CQB_HttpHeader* CQB_HttpHeaderList::Find(const char* name) const {
    for (const auto& record : records_) {
        if (::strcasecmp(record->name.c_str(), name) == 0) {
            return record.get();
        }
    }
    return nullptr;
}

namespace {

std::size_t find_no_case(const std::string& text, const std::string& marker) {
    if (marker.size() > text.size()) {
        return std::string::npos;
    }
    for (std::size_t i = 0; i + marker.size() <= text.size(); ++i) {
        if (::strncasecmp(text.c_str() + i, marker.c_str(), marker.size()) == 0) {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

bool CQB_HttpHeaderList::GetContentDispositionFilename(CQB_WString& out) const {
    const CQB_HttpHeader* header = Find("Content-Disposition");
    if (header == nullptr) {
        return false;
    }
    const std::string& value = header->value;
    std::string name;
    std::size_t at = find_no_case(value, "filename=\"");
    if (at != std::string::npos) {
        name = value.substr(at + 10);
        // Cut at the last double quote, searched down to the second character.
        for (std::size_t i = name.size(); i-- > 1;) {
            if (name[i] == '"') {
                name.resize(i);
                break;
            }
        }
    } else {
        at = find_no_case(value, "filename=");
        if (at == std::string::npos) {
            return false;
        }
        name = value.substr(at + 9);
        // An unquoted name is a token: it ends at the next parameter.
        name = name.substr(0, name.find(';'));
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
            name.pop_back();
        }
    }
    name = tarnix::core::plain_base_name(name);
    if (name.empty()) {
        return false;
    }
    if (!out.SetUtf8(name.c_str()) || out.IsEmpty()) {
        return out.SetAnsi(name.c_str()) && !out.IsEmpty();
    }
    return true;
}

bool CQB_HttpHeaderList::GetContentLength(std::uint32_t& out) const {
    const CQB_HttpHeader* header = Find("Content-Length");
    if (header == nullptr) {
        return false;
    }
    const std::string& value = header->value;
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(value[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(value[end - 1]))) {
        --end;
    }
    if (begin == end) {
        return false;
    }
    std::uint64_t number = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = value[i];
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        if (number > 0xFFFFFFFFull) {
            return false;
        }
    }
    out = static_cast<std::uint32_t>(number);
    return true;
}

namespace tarnix::core {

std::string plain_base_name(const std::string& offered) {
    const std::size_t slash = offered.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? offered : offered.substr(slash + 1);
    std::string name;
    for (const char c : base) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            name.push_back(c);
        }
    }
    if (name == "." || name == "..") {
        return std::string();
    }
    return name;
}

}  // namespace tarnix::core
