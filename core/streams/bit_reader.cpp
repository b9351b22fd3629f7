// The bit reader: bounded reads over a memory block, a whole file or a file loaded in chunks.
#include "core/streams/bit_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/sys/byte_order.h"

namespace {

using tarnix::platform::load_le32;

// Bytes left in a regular file from its current offset; `fallback` for anything else.
std::uint64_t bytes_left(std::FILE* file, std::uint64_t fallback) {
    struct stat st {};
    if (::fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        return fallback;
    }
    const long at = std::ftell(file);
    if (at < 0 || static_cast<std::uint64_t>(at) > static_cast<std::uint64_t>(st.st_size)) {
        return 0;
    }
    return static_cast<std::uint64_t>(st.st_size) - static_cast<std::uint64_t>(at);
}

}  // namespace

CQB_BitReader::~CQB_BitReader() {
    CloseFile();
    data_ = nullptr;
}

void CQB_BitReader::release_buffer() {
    owned_.reset();
    data_ = nullptr;
    capacity_ = 0;
}

void CQB_BitReader::reset_counts(std::uint32_t flags) {
    position_ = 0;
    bit_position_ = 0;
    size_ = 0;
    flags_ = flags;
    overrun_ = false;
}

void CQB_BitReader::start_over(std::uint32_t flags) {
    CloseFile();
    release_buffer();
    reset_counts(flags);
    total_size_ = 0;
    base_offset_ = 0;
}

void CQB_BitReader::CloseFile() {
    if (file_ != nullptr && !file_borrowed_) {
        std::fclose(file_);
    }
    file_ = nullptr;
    file_borrowed_ = false;
}

bool CQB_BitReader::OpenMemory(std::uint8_t* data, std::uint32_t size, std::uint32_t flags) {
    if (data == nullptr || size == 0) {
        return false;
    }
    start_over(flags);
    if (flags & kCopy) {
        owned_ = std::make_unique<std::uint8_t[]>(size);
        std::memcpy(owned_.get(), data, size);
        data_ = owned_.get();
    } else {
        if (!(flags & kBorrowed)) {
            owned_.reset(data);
        }
        data_ = data;
    }
    size_ = capacity_ = size;
    return true;
}

bool CQB_BitReader::OpenStream(std::FILE* file, std::uint32_t size, std::uint32_t flags) {
    if (file == nullptr) {
        return false;
    }
    start_over(flags);
    file_ = file;
    file_borrowed_ = true;
    // Never trust a size beyond what the file holds.
    total_size_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, bytes_left(file, size)));
    ReadMore((flags & kWholeFile) ? total_size_ : std::min(total_size_, chunk_size_));
    return true;
}

bool CQB_BitReader::OpenFile(const CQB_FilePath& path, std::uint32_t flags) {
    std::FILE* file = std::fopen(path.GetPathUtf8().c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    const std::uint64_t length = bytes_left(file, 0);
    if (length == 0 || length > UINT32_MAX) {
        std::fclose(file);
        return false;
    }
    start_over(flags);
    file_ = file;
    file_borrowed_ = false;
    total_size_ = static_cast<std::uint32_t>(length);
    if (flags & kWholeFile) {
        ReadMore(total_size_);
        CloseFile();
        total_size_ = 0;
        return size_ == length;
    }
    ReadMore(std::min(total_size_, chunk_size_));
    return size_ != 0;
}

bool CQB_BitReader::OpenSubReader(CQB_BitReader& parent, std::uint32_t size) {
    if (&parent == this || size == 0 || parent.data_ == nullptr) {
        return false;
    }
    parent.AlignToByte();
    if (!parent.ensure(size)) {
        return false;
    }
    // A copy, not a view: the parent replaces its buffer when it reads on from its file or
    // takes appended bytes, which would leave a view pointing at freed memory.
    start_over(0);
    owned_ = std::make_unique<std::uint8_t[]>(size);
    std::memcpy(owned_.get(), parent.data_ + parent.position_, size);
    data_ = owned_.get();
    base_offset_ = parent.base_offset_ + parent.position_;
    size_ = capacity_ = size;
    return true;
}

bool CQB_BitReader::grow_and_read(std::uint32_t n, std::uint32_t& read) {
    read = 0;
    if (n == 0 || n > UINT32_MAX - size_) {
        return false;
    }
    auto bigger = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size_) + n);
    if (size_ != 0) {
        std::memcpy(bigger.get(), data_, size_);
    }
    if (file_ != nullptr) {
        read = static_cast<std::uint32_t>(std::fread(bigger.get() + size_, 1, n, file_));
    }
    owned_ = std::move(bigger);
    data_ = owned_.get();
    flags_ &= ~kBorrowed;
    capacity_ = size_ + n;
    return true;
}

std::uint32_t CQB_BitReader::ReadMore(std::uint32_t n) {
    if (file_ == nullptr || total_size_ <= size_) {
        return 0;
    }
    n = std::min(n, total_size_ - size_);
    std::uint32_t read = 0;
    if (!grow_and_read(n, read)) {
        return 0;
    }
    size_ += read;
    return read;
}

std::uint32_t CQB_BitReader::ReadChunk() {
    return ReadMore(chunk_size_);
}

bool CQB_BitReader::AppendBytes(const void* data, std::uint32_t n) {
    if (data == nullptr || n == 0 || n > UINT32_MAX - size_) {
        return false;
    }
    std::FILE* keep = file_;
    file_ = nullptr;
    std::uint32_t unused = 0;
    const bool grown = grow_and_read(n, unused);
    file_ = keep;
    if (!grown) {
        return false;
    }
    std::memcpy(owned_.get() + size_, data, n);
    size_ += n;
    return true;
}

bool CQB_BitReader::ensure(std::uint32_t k) {
    if (Remaining() >= k) {
        return true;
    }
    if (file_ != nullptr && total_size_ != 0) {
        const std::uint32_t missing = k - Remaining();
        ReadMore(std::max(missing, chunk_size_));
    }
    return Remaining() >= k;
}

void CQB_BitReader::AlignToByte() {
    if (bit_position_ != 0) {
        if (position_ < size_) {
            ++position_;
        }
        bit_position_ = 0;
    }
}

const std::uint8_t* CQB_BitReader::take(std::uint32_t k) {
    AlignToByte();
    if (!ensure(k)) {
        overrun_ = true;
        return nullptr;
    }
    const std::uint8_t* p = data_ + position_;
    position_ += k;
    return p;
}

bool CQB_BitReader::Seek(std::uint32_t position) {
    if (position > size_) {
        const std::uint32_t missing = position - size_;
        if (file_ == nullptr || total_size_ == 0 || position > total_size_ ||
            ReadMore(missing) != missing) {
            return false;
        }
    }
    position_ = position;
    return true;
}

bool CQB_BitReader::SeekRelative(std::int64_t delta) {
    const std::int64_t target = static_cast<std::int64_t>(position_) + delta;
    if (target < 0 || target > static_cast<std::int64_t>(UINT32_MAX)) {
        return false;
    }
    return Seek(static_cast<std::uint32_t>(target));
}

bool CQB_BitReader::SkipBits(std::uint32_t n) {
    if (bit_position_ == 8) {
        // A seek may have left a used-up bit position at the end of the data.
        if (position_ < size_) {
            ++position_;
        }
        bit_position_ = 0;
    }
    const std::uint64_t target = static_cast<std::uint64_t>(position_) * 8 + bit_position_ + n;
    const std::uint64_t byte = target / 8;
    const std::uint64_t needed = byte + (target % 8 != 0 ? 1 : 0);
    if (needed > size_) {
        if (needed > UINT32_MAX || !ensure(static_cast<std::uint32_t>(needed - position_))) {
            return false;
        }
    }
    position_ = static_cast<std::uint32_t>(byte);
    bit_position_ = static_cast<std::uint8_t>(target % 8);
    return true;
}

std::int64_t CQB_BitReader::ReadBits(std::uint32_t n, bool is_signed) {
    if (n == 0 || n > 32) {
        return 0;
    }
    const std::uint64_t available =
        position_ < size_ ? static_cast<std::uint64_t>(size_ - position_) * 8 - bit_position_ : 0;
    if (n > available) {
        overrun_ = true;
        return 0;
    }
    std::uint64_t value = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (bit_position_ == 8) {
            ++position_;
            bit_position_ = 0;
        }
        value = (value << 1) | ((data_[position_] >> (7 - bit_position_)) & 1u);
        ++bit_position_;
    }
    if (is_signed && ((value >> (n - 1)) & 1u)) {
        return static_cast<std::int64_t>(value) - (std::int64_t{1} << n);
    }
    return static_cast<std::int64_t>(value);
}

std::uint8_t CQB_BitReader::PeekByte() {
    const std::uint32_t ahead = bit_position_ != 0 ? 1 : 0;
    if (!ensure(ahead + 1)) {
        return 0;
    }
    return data_[position_ + ahead];
}

std::uint8_t CQB_BitReader::ReadByte() {
    const std::uint8_t* p = take(1);
    return p != nullptr ? *p : 0;
}

std::unique_ptr<std::uint8_t[]> CQB_BitReader::ReadBlock(std::uint32_t n, std::uint32_t& size,
                                                         bool terminate) {
    size = 0;
    if (n == 0) {
        return nullptr;
    }
    AlignToByte();
    if (Remaining() < n && file_ != nullptr && total_size_ != 0) {
        ReadMore(n - Remaining());
    }
    const std::uint32_t count = std::min(n, Remaining());
    auto block =
        std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(count) + (terminate ? 1 : 0));
    if (count != 0) {
        std::memcpy(block.get(), data_ + position_, count);
    }
    position_ += count;
    size = count;
    return block;
}

std::unique_ptr<std::uint8_t[]> CQB_BitReader::DetachBuffer(std::uint32_t& size) {
    size = size_;
    std::unique_ptr<std::uint8_t[]> out;
    if (owned_) {
        out = std::move(owned_);
    } else if (data_ != nullptr && size_ != 0) {
        // A borrowed block stays its owner's: the caller gets a copy.
        out = std::make_unique<std::uint8_t[]>(size_);
        std::memcpy(out.get(), data_, size_);
    }
    start_over(0);
    return out;
}

std::uint32_t CQB_BitReader::read_string(CQB_WString& text, std::uint32_t length,
                                         std::uint32_t rewind_to) {
    if (!ensure(length)) {
        position_ = rewind_to;
        overrun_ = true;
        text.Set(L"");
        return 0;
    }
    const auto* p = reinterpret_cast<const char*>(data_ + position_);
    const std::string bytes(p, strnlen(p, length));
    text.SetAnsi(bytes.c_str());
    position_ += length;
    return length;
}

std::uint32_t CQB_BitReader::read_counted_string(CQB_WString& text, std::uint32_t count_bytes,
                                                 std::uint32_t limit) {
    AlignToByte();
    const std::uint32_t start = position_;
    const std::uint8_t* p = take(count_bytes);
    if (p == nullptr) {
        text.Set(L"");
        return 0;
    }
    // Only the low four bytes of a longer count are used.
    std::uint32_t length = 0;
    for (std::uint32_t i = std::min<std::uint32_t>(count_bytes, 4); i-- > 0;) {
        length = (length << 8) | p[i];
    }
    if (length == 0) {
        text.Set(L"");
        return 0;
    }
    return read_string(text, std::min(length, limit), start);
}

std::uint32_t CQB_BitReader::ReadString32(CQB_WString& text, std::uint32_t limit) {
    return read_counted_string(text, 4, limit);
}

std::uint32_t CQB_BitReader::ReadString32Reserved(CQB_WString& text, std::uint32_t limit) {
    return read_counted_string(text, 8, limit);
}

std::uint32_t CQB_BitReader::ReadString16(CQB_WString& text) {
    return read_counted_string(text, 2, UINT32_MAX);
}

std::uint32_t CQB_BitReader::ReadString8(CQB_WString& text) {
    return read_counted_string(text, 1, UINT32_MAX);
}

std::uint32_t CQB_BitReader::ReadFixedString(CQB_WString& text, std::uint32_t n) {
    AlignToByte();
    if (n > 255) {
        text.Set(L"");
        return 0;
    }
    return read_string(text, n, position_);
}

void CQB_BitReader::ReadMatrix(double (&matrix)[9]) {
    for (double& m : matrix) {
        m = ReadFloat();
    }
}

std::uint32_t CQB_BitReaderLittleEndian::ReadUInt32() {
    const std::uint8_t* p = take(4);
    return p == nullptr ? 0 : load_le32(p);
}

std::uint32_t CQB_BitReaderLittleEndian::ReadInt64Low() {
    const std::uint8_t* p = take(8);
    return p == nullptr ? 0 : load_le32(p);
}

std::uint16_t CQB_BitReaderLittleEndian::ReadUInt16() {
    const std::uint8_t* p = take(2);
    return p == nullptr ? 0 : static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

float CQB_BitReaderLittleEndian::ReadFloat() {
    return std::bit_cast<float>(ReadUInt32());
}

double CQB_BitReaderLittleEndian::ReadDouble() {
    const std::uint8_t* p = take(8);
    if (p == nullptr) {
        return 0.0;
    }
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | p[i];
    }
    return std::bit_cast<double>(bits);
}
