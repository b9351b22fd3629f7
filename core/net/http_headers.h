// Response header records captured from an HTTP answer, their parser and look-ups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQB_WString;

// One header line: the name and the text after the first colon, neither trimmed. The status
// line is a record whose name is the whole line and whose value is empty.
struct CQB_HttpHeader {
    std::string name;
    std::string value;
};

// The captured headers, filled by Feed over any split of the header stream into blocks.
class CQB_HttpHeaderList {
public:
    // Bounds on what an answer may make us keep; bytes past them are dropped.
    static constexpr std::size_t kMaxRecords = 256;
    static constexpr std::size_t kMaxFieldBytes = 16 * 1024;

    // Deletes every record and resets the parser.
    void Clear();
    // Lines end with a line feed that follows a carriage return; the first colon of a line splits
    // name from value, later colons belong to the value.
    void Feed(const char* data, std::size_t count);

    // The first record whose name equals `name` without regard to ASCII case; null when none.
    const CQB_HttpHeader* Find(const char* name) const;

    // The file name of "Content-Disposition", reduced to a plain base name (no folders, no
    // control characters, never "." or ".."); false when there is none or nothing is left.
    bool GetContentDispositionFilename(CQB_WString& out) const;
    // "Content-Length" read as an unsigned decimal number; false when absent or not a number.
    bool GetContentLength(std::uint32_t& out) const;

    const std::vector<std::unique_ptr<CQB_HttpHeader>>& Records() const { return records_; }

private:
    void start_record();

    std::vector<std::unique_ptr<CQB_HttpHeader>> records_;
    CQB_HttpHeader* current_ = nullptr;
    int carriage_returns_ = 0;
    bool colon_seen_ = false;
};

namespace tarnix::core {

// A name offered by a server reduced to a plain base name: the text after the last '/' or '\',
// without control characters; empty when that leaves nothing, "." or "..".
std::string plain_base_name(const std::string& offered);

}  // namespace tarnix::core
