// CQB_BitStream: bits and bytes collected in memory for the byte-oriented formats we write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CQB_WString;

// Bits are packed most significant first into a pending byte, which is appended before any
// byte-level write with its unused low bits zero. The base class writes integers least
// significant byte first and floats most significant first.
class CQB_BitStream {
public:
    CQB_BitStream() = default;
    virtual ~CQB_BitStream() = default;

    // Appends (buffer length mod n) pseudo-random bytes.
    virtual void PadWithRandomBytes(std::uint32_t n);
    // The leading n bits of another stream (its whole bytes, then its pending bits).
    virtual void AppendBits(const CQB_BitStream& other, std::uint32_t n);
    virtual void AppendStream(const CQB_BitStream& other);
    virtual void WriteDouble(double x);
    virtual void WriteFloat(float x);
    // The low n bits (0 to 32), most significant first.
    virtual void WriteBits(std::uint32_t value, std::uint32_t n);
    virtual void WriteInt64(std::int64_t v);
    virtual void WriteInt32(std::int32_t v);
    virtual void WriteUInt32(std::uint32_t v);
    virtual void WriteInt16(std::int16_t v);
    virtual void WriteUInt16(std::uint16_t v);
    virtual void WriteByte(std::uint8_t b);
    // The low n bits of an 8-bit value; bits above the eighth are zero.
    virtual void WriteBitsOfByte(std::uint8_t value, std::uint32_t n);

    // Raw bytes without flushing pending bits; the block may lie inside this stream's buffer.
    void WriteBytes(const void* data, std::size_t length);

    const std::uint8_t* Data() const { return buffer_.data(); }
    std::uint32_t GetByteCount() const { return static_cast<std::uint32_t>(buffer_.size()); }
    std::uint32_t GetPendingBitCount() const { return pending_bits_; }
    std::uint8_t GetPendingByte() const { return pending_byte_; }
    // Whole bytes plus one when bits are pending: what callers store.
    std::uint32_t GetSize() const { return GetByteCount() + (pending_bits_ != 0 ? 1 : 0); }
    // Appends the pending byte when bits are pending.
    void Flush();

protected:
    void append_be(std::uint64_t v, int bytes);
    void append_le(std::uint64_t v, int bytes);

private:
    std::uint32_t pending_bits_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::uint8_t pending_byte_ = 0;
};

class CQB_BitStreamLittleEndian : public CQB_BitStream {
public:
    void WriteDouble(double x) override;
    void WriteFloat(float x) override;
    // UTF-8 behind an 8-bit length: at most 255 bytes, cut at a character boundary.
    void WriteUtf8String8(const CQB_WString& text);
    // The same behind a 16-bit little-endian length, at most 65,535 bytes.
    void WriteUtf8String16(const CQB_WString& text);
};

// 16- and 32-bit integers, floats and doubles most significant byte first; 64-bit integers keep
// the base order.
class CQB_BitStreamBigEndian : public CQB_BitStream {
public:
    void WriteInt32(std::int32_t v) override;
    void WriteUInt32(std::uint32_t v) override;
    void WriteInt16(std::int16_t v) override;
    void WriteUInt16(std::uint16_t v) override;
};
