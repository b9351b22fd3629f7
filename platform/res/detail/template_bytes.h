// The fields the dialog and menu templates are made of: little-endian numbers and texts stored
// as a 16-bit byte count and UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/res/dialog_template.h"
#include "platform/sys/byte_order.h"

namespace tarnix::res::detail {

// At most kMaxResourceText characters are kept.
inline void append_text(std::vector<std::uint8_t>& out, const std::wstring& text) {
    const std::string u = to_utf8(std::wstring_view(text).substr(0, kMaxResourceText));
    platform::append_le16(out, static_cast<std::uint16_t>(u.size()));
    out.insert(out.end(), u.begin(), u.end());
}

// Each read answers false when the bytes run out or a text is not valid UTF-8 or too long.
class TemplateReader {
public:
    explicit TemplateReader(std::span<const std::uint8_t> bytes) : data_(bytes) {}

    bool u8(std::uint8_t* v) {
        if (pos_ >= data_.size()) {
            return false;
        }
        *v = data_[pos_++];
        return true;
    }
    bool u16(std::uint16_t* v) { return take(v, 2, platform::load_le16); }
    bool i16(std::int16_t* v) {
        std::uint16_t u = 0;
        if (!u16(&u)) {
            return false;
        }
        *v = static_cast<std::int16_t>(u);
        return true;
    }
    bool u32(std::uint32_t* v) { return take(v, 4, platform::load_le32); }
    bool text(std::wstring* s) {
        std::uint16_t n = 0;
        if (!u16(&n) || n > data_.size() - pos_) {
            return false;
        }
        std::string_view bytes(reinterpret_cast<const char*>(data_.data() + pos_), n);
        pos_ += n;
        return from_utf8(bytes, s) && s->size() <= kMaxResourceText;
    }
    bool at_end() const { return pos_ == data_.size(); }

private:
    template <typename T>
    bool take(T* v, std::size_t size, T (*load)(const std::uint8_t*)) {
        if (data_.size() - pos_ < size) {
            return false;
        }
        *v = load(data_.data() + pos_);
        pos_ += size;
        return true;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

}  // namespace tarnix::res::detail
