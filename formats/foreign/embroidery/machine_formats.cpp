// DST, EXP and XXX stitch files.
#include <cctype>
#include <cstdlib>

#include "formats/foreign/embroidery/stitch_model.h"
#include "formats/foreign/object_importer.h"

namespace {

using tarnix::formats::embroidery::kMaxColorBlocks;
using tarnix::formats::embroidery::kMaxStitchFileBytes;
using tarnix::formats::embroidery::kMaxStitchRecords;

constexpr std::uint32_t kDstHeader = 512;
constexpr std::size_t kMaxDstValue = 64;
constexpr std::uint32_t kXxxColourCount = 0x27;
constexpr std::uint32_t kXxxEnd = 0xFC;
constexpr std::uint32_t kXxxStitches = 0x100;

// The moves of one DST byte, bit by bit from 0x01: x then y.
struct DstBit {
    int dx, dy;
};
constexpr DstBit kDstBits[3][8] = {
    {{1, 0}, {-1, 0}, {9, 0}, {-9, 0}, {0, -9}, {0, 9}, {0, -1}, {0, 1}},
    {{3, 0}, {-3, 0}, {27, 0}, {-27, 0}, {0, -27}, {0, 27}, {0, -3}, {0, 3}},
    {{0, 0}, {0, 0}, {81, 0}, {-81, 0}, {0, -81}, {0, 81}, {0, 0}, {0, 0}}};

std::int32_t signed_byte(std::uint8_t b) {
    return static_cast<std::int8_t>(b);
}

}  // namespace

bool CQB_FileEmbroidery::read_file(const CQB_FilePath& path, std::string& bytes) {
    status_ = 0;
    reason_.clear();
    if (!tarnix::formats::read_import_file(path, kMaxStitchFileBytes, bytes, reason_)) {
        status_ = kStatusCannotOpen;
        return false;
    }
    return true;
}

bool CQB_FileEmbroidery::ReadDst(const CQB_FilePath& path) {
    std::string bytes;
    return read_file(path, bytes) &&
           ReadDstBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool CQB_FileEmbroidery::ReadExp(const CQB_FilePath& path) {
    std::string bytes;
    return read_file(path, bytes) &&
           ReadExpBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool CQB_FileEmbroidery::ReadXxx(const CQB_FilePath& path) {
    std::string bytes;
    return read_file(path, bytes) &&
           ReadXxxBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool CQB_FileEmbroidery::begin_read(const std::uint8_t* data, std::size_t size) {
    status_ = 0;
    reason_.clear();
    pattern_ = std::make_unique<CQB_FileEmbroideryPattern>();
    pattern_->Init();
    pattern_->thread_table->ClearThreads();
    open_ = nullptr;
    x_ = y_ = 0;
    records_ = 0;
    if (size > kMaxStitchFileBytes) {
        reason_ = "The file is larger than 64 MiB.";
        return false;
    }
    return data != nullptr && size > 0 &&
           reader_.OpenMemory(const_cast<std::uint8_t*>(data), static_cast<std::uint32_t>(size),
                              CQB_BitReader::kBorrowed);
}

void CQB_FileEmbroidery::end_read() {
    reader_.CloseFile();
    EmitStitches();
}

bool CQB_FileEmbroidery::open_block() {
    if (pattern_->blocks.size() >= kMaxColorBlocks) {
        reason_ = "The design holds more than 1,000 colours; the rest is left out.";
        return false;
    }
    auto block = std::make_unique<CQB_EmbroideryColorBlock>();
    const auto& threads = pattern_->thread_table->threads;
    const std::size_t n = pattern_->blocks.size();
    block->colour = CQB_Color::FromColorRef(n < threads.size() ? threads[n]->colour : 0);
    open_ = block.get();
    pattern_->blocks.push_back(std::move(block));
    return true;
}

bool CQB_FileEmbroidery::add_record(std::int32_t dx, std::int32_t dy, std::int32_t kind) {
    if (records_ >= kMaxStitchRecords) {
        reason_ = "The design holds more than 5,000,000 stitches; the rest is left out.";
        return false;
    }
    if (open_ == nullptr && !open_block()) {
        return false;
    }
    open_->stitches.push_back({x_, y_, x_ + dx, y_ + dy, kind});
    x_ += dx;
    y_ += dy;
    ++records_;
    return true;
}

void CQB_FileEmbroidery::close_block(std::int32_t kind) {
    if (open_ != nullptr) {
        open_->stitches.push_back({0, 0, 0, 0, kind});
        ++records_;
        open_ = nullptr;
    }
}

void CQB_FileEmbroidery::AddHeaderField(const std::string& key, const std::string& value) {
    std::string upper = key;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (upper != "TC") {
        return;
    }
    std::size_t i = 0;
    while (i < value.size() && value[i] == ' ') {
        ++i;
    }
    if (i + 1 < value.size() && value[i] == '0' && (value[i + 1] == 'x' || value[i + 1] == 'X')) {
        i += 2;
    }
    std::uint32_t colour = 0;
    for (; i < value.size() && std::isxdigit(static_cast<unsigned char>(value[i])); ++i) {
        const char c = value[i];
        const std::uint32_t digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        colour = (colour << 4) | digit;
    }
    auto thread = std::make_unique<CQB_EmbroideryThread>();
    thread->colour = colour & 0xFFFFFF;
    pattern_->thread_table->threads.push_back(std::move(thread));
}

bool CQB_FileEmbroidery::ReadDstBytes(const std::uint8_t* data, std::size_t size) {
    if (!begin_read(data, size)) {
        if (reason_.empty()) {
            reason_ = "The file is empty.";
        }
        return false;
    }
    // Header fields "KK:value" ended by a carriage return; one without its return ends the scan.
    const std::size_t header = std::min<std::size_t>(size, kDstHeader);
    for (std::size_t j = 2; j < header; ++j) {
        if (data[j] != ':') {
            continue;
        }
        std::size_t end = j + 1;
        while (end < header && data[end] != 0x0D) {
            ++end;
        }
        if (end >= header) {
            break;
        }
        if (end - (j + 1) <= kMaxDstValue) {
            AddHeaderField(std::string(reinterpret_cast<const char*>(data + j - 2), 2),
                           std::string(reinterpret_cast<const char*>(data + j + 1), end - j - 1));
        }
        j = end;
    }
    for (std::size_t at = kDstHeader; at + 3 <= size; at += 3) {
        const std::uint8_t b[3] = {data[at], data[at + 1], data[at + 2]};
        if (b[2] == 0xF3) {
            break;
        }
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        for (int k = 0; k < 3; ++k) {
            for (int bit = 0; bit < 8; ++bit) {
                if (b[k] & (1u << bit)) {
                    dx += kDstBits[k][bit].dx;
                    dy += kDstBits[k][bit].dy;
                }
            }
        }
        bool added = true;
        if (b[2] & 0x40) {
            close_block(kColorChange);
            added = open_block() && add_record(dx, dy, kColorChange);
        } else {
            added = add_record(dx, dy, (b[2] & 0x80) ? kDstJump : kStitch);
        }
        if (!added) {
            break;
        }
    }
    end_read();
    return true;
}

bool CQB_FileEmbroidery::ReadExpBytes(const std::uint8_t* data, std::size_t size) {
    if (!begin_read(data, size)) {
        if (reason_.empty()) {
            reason_ = "The file is empty.";
        }
        return false;
    }
    // An entry cut by the end of the data reads its missing bytes as 0.
    const auto byte_at = [&](std::size_t at) -> std::uint8_t { return at < size ? data[at] : 0; };
    bool added = true;
    for (std::size_t at = 0; at < size && added;) {
        const std::uint8_t b1 = byte_at(at);
        const std::uint8_t b2 = byte_at(at + 1);
        at += 2;
        if (b1 != 0x80) {
            added = add_record(signed_byte(b1), signed_byte(b2), kStitch);
            continue;
        }
        if (b2 == 0x80) {
            at += 2;
            close_block(kJump);
            added = open_block() && add_record(0, 0, kJump);
        } else if (b2 & 0x01) {
            const std::int32_t dx = signed_byte(byte_at(at));
            const std::int32_t dy = signed_byte(byte_at(at + 1));
            at += 2;
            close_block(kColorChange);
            added = open_block() && add_record(dx, dy, kColorChange);
        } else if (b2 == 0x02 || b2 == 0x04 || b2 == 0x06) {
            const std::int32_t dx = signed_byte(byte_at(at));
            const std::uint8_t dy_byte = byte_at(at + 1);
            at += 2;
            // The jump test looks at the dy byte: a dy of 2 makes the entry a stitch.
            if (dy_byte == 0x02) {
                added = add_record(dx, 2, kStitch);
            } else {
                close_block(kJump);
                added = open_block() && add_record(dx, signed_byte(dy_byte), kJump);
            }
        } else {
            added = add_record(-128, signed_byte(b2), kStitch);
        }
    }
    end_read();
    return true;
}

bool CQB_FileEmbroidery::ReadXxxBytes(const std::uint8_t* data, std::size_t size) {
    if (!begin_read(data, size)) {
        if (reason_.empty()) {
            reason_ = "The file is empty.";
        }
        return false;
    }
    CQB_BitReader& in = reader_;
    std::uint32_t colours = 0;
    std::uint32_t end = 0;
    if (in.Seek(kXxxColourCount)) {
        colours = in.ReadUInt16();
    }
    if (in.Seek(kXxxEnd)) {
        end = in.ReadUInt32();
    }
    end = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, size));
    // The colour table follows the stitches; a count the bytes cannot hold reads none.
    const std::uint64_t table = static_cast<std::uint64_t>(end) + 6;
    if (table + 4ull * colours <= size && in.Seek(static_cast<std::uint32_t>(table))) {
        for (std::uint32_t i = 0; i < colours; ++i) {
            (void)in.ReadByte();
            const std::uint32_t r = in.ReadByte();
            const std::uint32_t g = in.ReadByte();
            const std::uint32_t b = in.ReadByte();
            auto thread = std::make_unique<CQB_EmbroideryThread>();
            thread->colour = r + g * 256 + b * 65536;
            pattern_->thread_table->threads.push_back(std::move(thread));
        }
    }
    bool added = true;
    for (std::size_t at = kXxxStitches; at < end && added;) {
        const auto byte_at = [&](std::size_t k) -> std::uint8_t { return k < size ? data[k] : 0; };
        const std::uint8_t b1 = byte_at(at);
        const std::uint8_t b2 = byte_at(at + 1);
        at += 2;
        if (b1 == 0x7D || b1 == 0x7E) {
            const std::uint8_t b3 = byte_at(at);
            const std::uint16_t v =
                static_cast<std::uint16_t>(byte_at(at + 1) | (byte_at(at + 2) << 8));
            at += 3;
            const auto dx = static_cast<std::int16_t>(static_cast<std::uint16_t>(b2 | (b3 << 8)));
            added = add_record(dx, static_cast<std::int16_t>(v), kJump);
        } else if (b1 == 0x7F && b2 == 0x01) {
            const std::int32_t dx = signed_byte(byte_at(at));
            const std::int32_t dy = signed_byte(byte_at(at + 1));
            at += 2;
            close_block(kJump);
            added = open_block() && add_record(dx, dy, kJump);
        } else if (b1 == 0x7F && (b2 < 8 || b2 == 0x17 || b2 == 0x46)) {
            // Every command entry carries a move of two bytes, which the others leave unused:
            // read as a stitch, a trim's would add a stitch of no length to each block.
            at += 2;
        } else if (b1 == 0x7F) {
            at += 2;
            close_block(kColorChange);
            added = open_block() && add_record(0, 0, kColorChange);
        } else {
            // The move after a colour change is a stitch too, as the files' writers read them.
            added = add_record(signed_byte(b1), signed_byte(b2), kStitch);
        }
    }
    end_read();
    return true;
}
