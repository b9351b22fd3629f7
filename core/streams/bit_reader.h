// CQB_BitReader: bits, bytes, integers and strings read from memory or a file, chunk by chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class CQB_FilePath;
class CQB_WString;

// Every read is bounded by the bytes really loaded (a file is loaded further on demand); a read
// that finds too few answers 0 or an empty text, does not move, and marks the reader overrun.
class CQB_BitReader {
public:
    // Flags of the Open operations.
    static constexpr std::uint32_t kCopy = 1;
    static constexpr std::uint32_t kWholeFile = 2;
    static constexpr std::uint32_t kBorrowed = 4;
    static constexpr std::uint32_t kDefaultChunkSize = 10240;

    CQB_BitReader() = default;
    CQB_BitReader(const CQB_BitReader&) = delete;
    CQB_BitReader& operator=(const CQB_BitReader&) = delete;
    virtual ~CQB_BitReader();

    virtual bool Seek(std::uint32_t position);
    virtual bool SeekRelative(std::int64_t delta);
    virtual bool SkipBits(std::uint32_t n);
    // Up to n bytes from the next whole byte; one byte longer and zero-terminated when asked.
    virtual std::unique_ptr<std::uint8_t[]> ReadBlock(std::uint32_t n, std::uint32_t& size,
                                                      bool terminate);
    // The loaded bytes, now the caller's; the reader is emptied.
    virtual std::unique_ptr<std::uint8_t[]> DetachBuffer(std::uint32_t& size);
    virtual void AlignToByte();
    // n from 1 to 32, the first bit read the most significant; sign-extended when asked.
    virtual std::int64_t ReadBits(std::uint32_t n, bool is_signed);
    virtual std::uint8_t PeekByte();
    virtual std::uint8_t ReadByte();
    virtual std::uint32_t ReadUInt32() = 0;
    virtual std::uint32_t ReadInt64Low() = 0;
    virtual std::uint16_t ReadUInt16() = 0;
    virtual float ReadFloat() = 0;
    virtual double ReadDouble() = 0;
    // Strings are in the ANSI code page and end at the first zero byte.
    virtual std::uint32_t ReadString32(CQB_WString& text, std::uint32_t limit);
    virtual std::uint32_t ReadString32Reserved(CQB_WString& text, std::uint32_t limit);
    virtual std::uint32_t ReadString16(CQB_WString& text);
    virtual std::uint32_t ReadString8(CQB_WString& text);
    // Exactly n bytes, n at most 255.
    virtual std::uint32_t ReadFixedString(CQB_WString& text, std::uint32_t n);
    // Nine floats, in the order read.
    virtual void ReadMatrix(double (&matrix)[9]);
    virtual void CloseFile();
    // Without kCopy the reader takes the block (allocated with new[]) unless kBorrowed is set.
    virtual bool OpenMemory(std::uint8_t* data, std::uint32_t size, std::uint32_t flags);
    virtual bool OpenStream(std::FILE* file, std::uint32_t size, std::uint32_t flags);
    virtual bool OpenFile(const CQB_FilePath& path, std::uint32_t flags);
    // `size` bytes of the parent from its current byte; never more than the parent holds.
    virtual bool OpenSubReader(CQB_BitReader& parent, std::uint32_t size);
    virtual bool AppendBytes(const void* data, std::uint32_t n);
    // Loads up to n more bytes of the open file; answers how many.
    virtual std::uint32_t ReadMore(std::uint32_t n);
    virtual std::uint32_t ReadChunk();

    void SetChunkSize(std::uint32_t n) { chunk_size_ = n == 0 ? 1 : n; }
    std::uint32_t GetPosition() const { return position_; }
    std::uint32_t GetBitPosition() const { return bit_position_; }
    std::uint32_t GetSize() const { return size_; }
    std::uint32_t GetTotalSize() const { return total_size_; }
    std::uint32_t GetBaseOffset() const { return base_offset_; }
    const std::uint8_t* Data() const { return data_; }
    // Bytes loaded after the position.
    std::uint32_t Remaining() const { return size_ - position_; }
    // A read wanted more than there was.
    bool IsOverrun() const { return overrun_; }

protected:
    // Makes k bytes after the position available, loading one chunk when needed.
    bool ensure(std::uint32_t k);
    // Ensures, aligns and answers the k bytes, moving past them; null when short.
    const std::uint8_t* take(std::uint32_t k);

private:
    void release_buffer();
    void reset_counts(std::uint32_t flags);
    // Closes the file and drops the buffer and every count, ready for a new source.
    void start_over(std::uint32_t flags);
    bool grow_and_read(std::uint32_t n, std::uint32_t& read);
    std::uint32_t read_string(CQB_WString& text, std::uint32_t length, std::uint32_t rewind_to);
    // Reads a string after its little-endian byte count of `count_bytes` bytes.
    std::uint32_t read_counted_string(CQB_WString& text, std::uint32_t count_bytes,
                                      std::uint32_t limit);

    std::unique_ptr<std::uint8_t[]> owned_;
    std::uint8_t* data_ = nullptr;
    bool file_borrowed_ = false;
    std::FILE* file_ = nullptr;
    std::uint32_t chunk_size_ = kDefaultChunkSize;
    std::uint32_t capacity_ = 0;
    std::uint32_t size_ = 0;
    std::uint32_t position_ = 0;
    std::uint8_t bit_position_ = 0;
    std::uint32_t flags_ = 0;
    std::uint32_t total_size_ = 0;
    std::uint32_t base_offset_ = 0;
    bool overrun_ = false;
};

class CQB_BitReaderLittleEndian : public CQB_BitReader {
public:
    std::uint32_t ReadUInt32() override;
    std::uint32_t ReadInt64Low() override;
    std::uint16_t ReadUInt16() override;
    float ReadFloat() override;
    double ReadDouble() override;
};
