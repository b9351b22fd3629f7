// Group tokenizer for ASCII (code line, value line) and binary (2-byte codes, typed values) DXF.
#include "formats/foreign/dxf/detail/dxf_tokenizer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/text/c_format.h"
#include "formats/foreign/dxf/dxf_reader.h"

namespace tarnix::formats::detail {
namespace {

constexpr std::string_view kBinarySentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

// Printable excerpt of a bad value for messages.
std::string excerpt(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 40)) {
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    if (text.size() > 40) {
        out += "...";
    }
    return out;
}

template <typename T>
T read_le(const char* p) {
    T value;
    std::memcpy(&value, p, sizeof(T));  // x86-64 and the format are both little-endian
    return value;
}

}  // namespace

bool dxf_value_type(int code, DxfValueType& type) {
    using T = DxfValueType;
    if (code < 0) {
        return false;
    }
    if (code <= 9 || code == 100 || code == 101 || code == 102 || code == 105 ||
        (code >= 300 && code <= 309) || (code >= 320 && code <= 369) ||
        (code >= 390 && code <= 399) || (code >= 410 && code <= 419) ||
        (code >= 430 && code <= 439) || (code >= 470 && code <= 481) || code == 999 ||
        (code >= 1000 && code <= 1003) || (code >= 1005 && code <= 1009)) {
        type = T::Text;
    } else if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
               (code >= 210 && code <= 239) || (code >= 460 && code <= 469) ||
               (code >= 1010 && code <= 1059)) {
        type = T::Double;
    } else if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) ||
               (code >= 270 && code <= 289) || (code >= 370 && code <= 389) ||
               (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070)) {
        type = T::Int16;
    } else if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) ||
               (code >= 440 && code <= 459) || code == 1071) {
        type = T::Int32;
    } else if (code >= 160 && code <= 169) {
        type = T::Int64;
    } else if (code >= 290 && code <= 299) {
        type = T::Bool;
    } else if ((code >= 310 && code <= 319) || code == 1004) {
        type = T::Chunk;
    } else {
        return false;
    }
    return true;
}

DxfTokenizer::DxfTokenizer(std::string_view data) : data_(data) {
    if (data_.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
        binary_ = true;
        pos_ = kBinarySentinel.size();
    } else if (data_.substr(0, 3) == "\xEF\xBB\xBF") {
        pos_ = 3;  // a UTF-8 mark some writers put first
    }
}

bool DxfTokenizer::fail(std::size_t line, std::size_t offset, std::string message) {
    error_line_ = line;
    error_offset_ = offset;
    DxfGroup at;
    at.line = line;
    at.offset = offset;
    error_ = where(at) + ": " + message;
    return false;
}

std::string DxfTokenizer::where(const DxfGroup& group) const {
    return binary_ ? "byte " + std::to_string(group.offset) : "line " + std::to_string(group.line);
}

DxfGroup DxfTokenizer::here() const {
    DxfGroup at;
    at.line = line_ + 1;
    at.offset = pos_;
    return at;
}

bool DxfTokenizer::next(DxfGroup& group) {
    error_.clear();
    return binary_ ? next_binary(group) : next_ascii(group);
}

// One line without its CR LF or LF; false at the end of the data or on an overlong line.
bool DxfTokenizer::read_line(std::string_view& line) {
    const std::size_t left = data_.size() - pos_;
    const std::size_t window = std::min(left, kDxfMaxLineBytes + 2);
    const char* start = data_.data() + pos_;
    const void* nl = std::memchr(start, '\n', window);
    std::size_t length =
        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : window;
    if (!nl && window < left) {
        return fail(line_ + 1, pos_,
                    "a line longer than " + std::to_string(kDxfMaxLineBytes) + " bytes");
    }
    pos_ += length + (nl ? 1 : 0);
    ++line_;
    if (length > 0 && start[length - 1] == '\r') {
        --length;
    }
    if (length > kDxfMaxLineBytes) {
        return fail(line_, pos_ - length,
                    "a line longer than " + std::to_string(kDxfMaxLineBytes) + " bytes");
    }
    line = std::string_view(start, length);
    return true;
}

bool DxfTokenizer::next_ascii(DxfGroup& group) {
    for (;;) {
        if (pos_ >= data_.size()) {
            return false;
        }
        group.offset = pos_;
        std::string_view code_text;
        if (!read_line(code_text)) {
            return false;
        }
        group.line = line_;
        // Group codes are short decimal numbers, padded with spaces by some writers.
        std::size_t i = 0;
        while (i < code_text.size() && (code_text[i] == ' ' || code_text[i] == '\t')) {
            ++i;
        }
        const bool negative = i < code_text.size() && code_text[i] == '-';
        i += negative ? 1 : 0;
        int code = 0;
        std::size_t digits = 0;
        while (i < code_text.size() && code_text[i] >= '0' && code_text[i] <= '9' && digits < 6) {
            code = code * 10 + (code_text[i] - '0');
            ++i;
            ++digits;
        }
        while (i < code_text.size() && (code_text[i] == ' ' || code_text[i] == '\t')) {
            ++i;
        }
        if (digits == 0 || i != code_text.size() || negative) {
            return fail(group.line, group.offset,
                        "group code \"" + excerpt(code_text) + "\" is not a number");
        }
        if (pos_ >= data_.size()) {
            return fail(group.line, group.offset,
                        "the file ends after group code " + std::to_string(code));
        }
        if (!read_line(group.text)) {
            return false;
        }
        if (code == 999) {
            continue;  // comment
        }
        group.code = code;
        group.typed = false;
        return true;
    }
}

bool DxfTokenizer::next_binary(DxfGroup& group) {
    const std::size_t left = data_.size() - pos_;
    if (left == 0) {
        return false;
    }
    group.offset = pos_;
    group.line = 0;
    if (left < 2) {
        return fail(0, pos_, "the file ends inside a group code");
    }
    const char* p = data_.data() + pos_;
    const int code = read_le<std::uint16_t>(p);
    DxfValueType type;
    if (!dxf_value_type(code, type)) {
        return fail(0, pos_, "group code " + std::to_string(code) + " is not known");
    }
    p += 2;
    const std::size_t avail = left - 2;
    std::size_t size = 0;
    group.code = code;
    group.typed = true;
    group.text = {};
    switch (type) {
        case DxfValueType::Text: {
            const std::size_t window = std::min(avail, kDxfMaxLineBytes + 1);
            const void* nul = std::memchr(p, 0, window);
            if (!nul) {
                return fail(
                    0, pos_,
                    window < avail || window > kDxfMaxLineBytes
                        ? "a text longer than " + std::to_string(kDxfMaxLineBytes) + " bytes"
                        : "the file ends inside a text");
            }
            group.text =
                std::string_view(p, static_cast<std::size_t>(static_cast<const char*>(nul) - p));
            size = group.text.size() + 1;
            break;
        }
        case DxfValueType::Chunk:
            if (avail < 1 || avail < std::size_t{1} + static_cast<std::uint8_t>(*p)) {
                return fail(0, pos_, "the file ends inside a binary chunk");
            }
            group.text = std::string_view(p + 1, static_cast<std::uint8_t>(*p));
            size = 1 + group.text.size();
            break;
        case DxfValueType::Double:
            size = 8;
            if (avail >= size) {
                group.number = read_le<double>(p);
            }
            break;
        case DxfValueType::Int16:
            size = 2;
            if (avail >= size) {
                group.integer = read_le<std::int16_t>(p);
            }
            break;
        case DxfValueType::Int32:
            size = 4;
            if (avail >= size) {
                group.integer = read_le<std::int32_t>(p);
            }
            break;
        case DxfValueType::Int64:
            size = 8;
            if (avail >= size) {
                group.integer = read_le<std::int64_t>(p);
            }
            break;
        case DxfValueType::Bool:
            size = 1;
            if (avail >= size) {
                group.integer = static_cast<std::uint8_t>(*p);
            }
            break;
    }
    if (avail < size) {
        return fail(0, pos_,
                    "the file ends inside the value of group code " + std::to_string(code));
    }
    pos_ += 2 + size;
    return true;
}

bool dxf_to_double(const DxfGroup& group, double& value, std::string& message) {
    if (group.typed) {
        DxfValueType type;
        dxf_value_type(group.code, type);
        if (type == DxfValueType::Double) {
            value = group.number;
        } else if (type == DxfValueType::Text || type == DxfValueType::Chunk) {
            message = "group code " + std::to_string(group.code) + " holds no number";
            return false;
        } else {
            value = static_cast<double>(group.integer);
        }
    } else if (!core::parse_c_double(group.text, value) || !std::isfinite(value)) {
        message = "\"" + excerpt(group.text) + "\" is not a finite number";
        return false;
    }
    if (!std::isfinite(value)) {
        message = "group code " + std::to_string(group.code) + " holds no finite number";
        return false;
    }
    return true;
}

bool dxf_to_int(const DxfGroup& group, std::int64_t& value, std::string& message) {
    if (group.typed) {
        DxfValueType type;
        dxf_value_type(group.code, type);
        if (type == DxfValueType::Text || type == DxfValueType::Chunk ||
            type == DxfValueType::Double) {
            message = "group code " + std::to_string(group.code) + " holds no integer";
            return false;
        }
        value = group.integer;
        return true;
    }
    long long parsed = 0;
    if (!core::parse_c_int(group.text, parsed)) {
        message = "\"" + excerpt(group.text) + "\" is not an integer";
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace tarnix::formats::detail
