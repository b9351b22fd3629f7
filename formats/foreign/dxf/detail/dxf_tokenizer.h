// Splits ASCII and binary DXF into groups (a code and its value), with where each one starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnix::formats::detail {

enum class DxfValueType { Text, Double, Int16, Int32, Int64, Bool, Chunk };

// The value type of a group code; false for codes outside the known ranges.
bool dxf_value_type(int code, DxfValueType& type);

struct DxfGroup {
    int code = 0;
    std::string_view text;  // ASCII: the value line; binary: strings and chunks
    // Binary only: typed values as stored.
    bool typed = false;
    double number = 0;
    std::int64_t integer = 0;
    std::size_t line = 0;    // ASCII: line of the group code
    std::size_t offset = 0;  // byte where the group starts
};

class DxfTokenizer {
public:
    // `data` must outlive the tokenizer and the groups it hands out.
    explicit DxfTokenizer(std::string_view data);

    bool binary() const { return binary_; }
    // The next group. False at the end of the data (`error()` empty) or on a malformed group.
    bool next(DxfGroup& group);
    // The message of the last failure, starting with where() of the bad group.
    const std::string& error() const { return error_; }
    std::size_t error_line() const { return error_line_; }
    std::size_t error_offset() const { return error_offset_; }
    // "line N" or "byte N" for a group.
    std::string where(const DxfGroup& group) const;
    // Where the next group would start, for errors at the end of the data.
    DxfGroup here() const;

private:
    bool next_ascii(DxfGroup& group);
    bool next_binary(DxfGroup& group);
    bool read_line(std::string_view& line);
    bool fail(std::size_t line, std::size_t offset, std::string message);

    std::string_view data_;
    std::size_t pos_ = 0;
    std::size_t line_ = 0;  // lines read so far
    bool binary_ = false;
    std::string error_;
    std::size_t error_line_ = 0;
    std::size_t error_offset_ = 0;
};

// Typed reading of a group's value; false (with `message`) when it does not fit.
bool dxf_to_double(const DxfGroup& group, double& value, std::string& message);
bool dxf_to_int(const DxfGroup& group, std::int64_t& value, std::string& message);

}  // namespace tarnix::formats::detail
