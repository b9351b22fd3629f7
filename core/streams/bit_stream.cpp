// The bit stream writer and its two byte orders.
#include "core/streams/bit_stream.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>

#include "core/text/wstring.h"

namespace {

// The longest prefix of at most `limit` bytes that does not split a UTF-8 sequence.
std::size_t utf8_cut(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

}  // namespace

void CQB_BitStream::Flush() {
    if (pending_bits_ != 0) {
        buffer_.push_back(pending_byte_);
        pending_byte_ = 0;
        pending_bits_ = 0;
    }
}

void CQB_BitStream::append_le(std::uint64_t v, int bytes) {
    Flush();
    for (int i = 0; i < bytes; ++i) {
        buffer_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void CQB_BitStream::append_be(std::uint64_t v, int bytes) {
    Flush();
    for (int i = bytes - 1; i >= 0; --i) {
        buffer_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void CQB_BitStream::WriteBits(std::uint32_t value, std::uint32_t n) {
    if (n > 32) {
        n = 32;
    }
    for (std::uint32_t i = n; i-- > 0;) {
        if (pending_bits_ == 8) {
            Flush();
        }
        if ((value >> i) & 1u) {
            pending_byte_ |= static_cast<std::uint8_t>(0x80u >> pending_bits_);
        }
        ++pending_bits_;
    }
}

void CQB_BitStream::WriteBitsOfByte(std::uint8_t value, std::uint32_t n) {
    WriteBits(value, n);
}

void CQB_BitStream::WriteBytes(const void* data, std::size_t length) {
    if (data == nullptr || length == 0) {
        return;
    }
    const auto* p = static_cast<const std::uint8_t*>(data);
    const std::uint8_t* begin = buffer_.data();
    if (!buffer_.empty() && p >= begin && p < begin + buffer_.size()) {
        // The source moves with the buffer when it grows.
        const std::size_t offset = static_cast<std::size_t>(p - begin);
        buffer_.reserve(buffer_.size() + length);
        p = buffer_.data() + offset;
    }
    buffer_.insert(buffer_.end(), p, p + length);
}

void CQB_BitStream::AppendStream(const CQB_BitStream& other) {
    if (&other == this) {
        const CQB_BitStream copy = other;
        AppendStream(copy);
        return;
    }
    if (pending_bits_ == 0 && other.pending_bits_ == 0) {
        Flush();
        WriteBytes(other.buffer_.data(), other.buffer_.size());
        return;
    }
    for (const std::uint8_t b : other.buffer_) {
        WriteBits(b, 8);
    }
    if (other.pending_bits_ != 0) {
        WriteBits(other.pending_byte_ >> (8 - other.pending_bits_), other.pending_bits_);
    }
}

void CQB_BitStream::AppendBits(const CQB_BitStream& other, std::uint32_t n) {
    if (&other == this) {
        const CQB_BitStream copy = other;
        AppendBits(copy, n);
        return;
    }
    const std::size_t bytes = std::min<std::size_t>(n / 8, other.buffer_.size());
    for (std::size_t i = 0; i < bytes; ++i) {
        WriteBits(other.buffer_[i], 8);
    }
    const std::uint32_t bits = n % 8;
    if (bits != 0) {
        WriteBits(other.pending_byte_ >> (8 - bits), bits);
    }
}

void CQB_BitStream::PadWithRandomBytes(std::uint32_t n) {
    if (n == 0) {
        return;
    }
    Flush();
    std::uint32_t r = static_cast<std::uint32_t>(buffer_.size() % n);
    while (r > 4) {
        CQB_BitStream::append_le(static_cast<std::uint32_t>(std::rand()), 4);
        r -= 4;
    }
    while (r > 2) {
        CQB_BitStream::append_le(static_cast<std::uint16_t>(std::rand()), 2);
        r -= 2;
    }
    while (r > 0) {
        WriteByte(static_cast<std::uint8_t>(std::rand()));
        --r;
    }
}

void CQB_BitStream::WriteDouble(double x) {
    append_be(std::bit_cast<std::uint64_t>(x), 8);
}

void CQB_BitStream::WriteFloat(float x) {
    append_be(std::bit_cast<std::uint32_t>(x), 4);
}

void CQB_BitStream::WriteInt64(std::int64_t v) {
    append_le(static_cast<std::uint64_t>(v), 8);
}
void CQB_BitStream::WriteInt32(std::int32_t v) {
    append_le(static_cast<std::uint32_t>(v), 4);
}
void CQB_BitStream::WriteUInt32(std::uint32_t v) {
    append_le(v, 4);
}
void CQB_BitStream::WriteInt16(std::int16_t v) {
    append_le(static_cast<std::uint16_t>(v), 2);
}
void CQB_BitStream::WriteUInt16(std::uint16_t v) {
    append_le(v, 2);
}
void CQB_BitStream::WriteByte(std::uint8_t b) {
    append_le(b, 1);
}

void CQB_BitStreamLittleEndian::WriteDouble(double x) {
    append_le(std::bit_cast<std::uint64_t>(x), 8);
}

void CQB_BitStreamLittleEndian::WriteFloat(float x) {
    append_le(std::bit_cast<std::uint32_t>(x), 4);
}

void CQB_BitStreamLittleEndian::WriteUtf8String8(const CQB_WString& text) {
    const std::string utf8 = text.ToUtf8StdString();
    const std::size_t n = utf8_cut(utf8, 255);
    WriteByte(static_cast<std::uint8_t>(n));
    WriteBytes(utf8.data(), n);
}

void CQB_BitStreamLittleEndian::WriteUtf8String16(const CQB_WString& text) {
    const std::string utf8 = text.ToUtf8StdString();
    const std::size_t n = utf8_cut(utf8, 65535);
    append_le(n, 2);
    WriteBytes(utf8.data(), n);
}

void CQB_BitStreamBigEndian::WriteInt32(std::int32_t v) {
    append_be(static_cast<std::uint32_t>(v), 4);
}
void CQB_BitStreamBigEndian::WriteUInt32(std::uint32_t v) {
    append_be(v, 4);
}
void CQB_BitStreamBigEndian::WriteInt16(std::int16_t v) {
    append_be(static_cast<std::uint16_t>(v), 2);
}
void CQB_BitStreamBigEndian::WriteUInt16(std::uint16_t v) {
    append_be(v, 2);
}
