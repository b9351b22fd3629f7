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
    chart_colours_ = false;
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
    if (chart_colours_) {
        block->colour = CQB_Color::FromColorRef(chart_colour_of_block(n));
    } else {
        block->colour = CQB_Color::FromColorRef(n < threads.size() ? threads[n]->colour : 0);
    }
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

namespace {

struct JanomeThread {
    const wchar_t* name;
    std::uint8_t red, green, blue;
    std::int32_t catalogue;
};

// The chart's threads in order: a file's thread number n is entry n - 1.
constexpr JanomeThread kJanomeChart[78] = {
    {L"Black", 0, 0, 0, 2},
    {L"White", 240, 240, 240, 1},
    {L"Sunflower", 255, 204, 0, 239},
    {L"Hazel", 230, 101, 30, 254},
    {L"Green Dust", 196, 227, 157, 264},
    {L"Green", 35, 115, 54, 226},
    {L"Navy Blue", 7, 22, 80, 232},
    {L"Emerald Green", 76, 181, 143, 250},
    {L"Pink", 246, 105, 160, 201},
    {L"Vermillion", 255, 71, 32, 202},
    {L"Cinnamon", 226, 161, 136, 236},
    {L"Dark Gray", 89, 91, 97, 252},
    {L"Gold", 228, 195, 93, 3},
    {L"Violet Blue", 98, 49, 189, 261},
    {L"Olive Green", 47, 89, 51, 219},
    {L"Peach", 250, 179, 129, 212},
    {L"Pale Pink", 249, 153, 183, 211},
    {L"Salmon", 240, 156, 150, 256},
    {L"Olive Drab", 163, 145, 102, 268},
    {L"Wine Red", 151, 5, 51, 215},
    {L"Pale Violet", 172, 156, 199, 209},
    {L"Sky", 101, 194, 200, 217},
    {L"Silver Gray", 229, 229, 229, 220},
    {L"Pale Sky", 160, 184, 204, 216},
    {L"Pale Aqua", 152, 214, 189, 227},
    {L"Blue", 11, 47, 132, 207},
    {L"Powder Blue", 152, 243, 254, 229},
    {L"Baby Blue", 178, 225, 227, 228},
    {L"Cardinal Red", 255, 9, 39, 244},
    {L"Blue Ink", 20, 50, 156, 262},
    {L"Burgundy", 168, 0, 67, 242},
    {L"Orange", 255, 102, 0, 203},
    {L"Coral", 0, 96, 72, 234},
    {L"Umber", 181, 148, 116, 237},
    {L"Pale Yellow", 253, 245, 181, 210},
    {L"Blond", 245, 219, 139, 238},
    {L"Old Gold", 199, 151, 50, 272},
    {L"Gray", 136, 155, 155, 221},
    {L"Purple", 171, 90, 150, 208},
    {L"Orchid Pink", 255, 189, 227, 240},
    {L"Peony Purple", 195, 0, 126, 241},
    {L"Red", 255, 0, 0, 225},
    {L"Floral Pink", 238, 113, 175, 266},
    {L"Moss Green", 96, 133, 65, 246},
    {L"Meadow Green", 96, 148, 24, 247},
    {L"Opal Green", 198, 238, 203, 245},
    {L"Aquamarine", 91, 210, 181, 249},
    {L"Yellow", 255, 255, 23, 204},
    {L"Peacock Green", 4, 145, 123, 251},
    {L"Dark Sepia", 92, 38, 37, 260},
    {L"Ivory White", 255, 255, 220, 253},
    {L"Burnt Orange", 255, 90, 39, 235},
    {L"Cocoa Brown", 167, 108, 61, 257},
    {L"Brown", 156, 100, 69, 214},
    {L"Sienna", 180, 90, 48, 258},
    {L"Dark Brown", 72, 26, 5, 205},
    {L"Meadow", 12, 137, 24, 269},
    {L"Bright Blue", 112, 169, 226, 230},
    {L"Slate Blue", 29, 84, 120, 231},
    {L"Solar Blue", 22, 95, 167, 263},
    {L"Yellow Green", 127, 194, 28, 218},
    {L"Dark Green", 6, 72, 13, 248},
    {L"Wine", 132, 49, 84, 267},
    {L"Crimson", 253, 51, 163, 265},
    {L"Salmon Pink", 255, 187, 187, 233},
    {L"Mustard", 247, 242, 151, 270},
    {L"Bright Green", 0, 181, 82, 206},
    {L"Canary Yellow", 252, 241, 33, 275},
    {L"Toast", 230, 150, 90, 255},
    {L"Beige", 215, 189, 164, 213},
    {L"Honey Dew", 255, 157, 0, 273},
    {L"Tangerine", 255, 186, 94, 274},
    {L"Ocean Blue", 2, 87, 181, 222},
    {L"Sepia", 110, 57, 55, 259},
    {L"Royal Purple", 84, 5, 113, 243},
    {L"Yellow Orcher", 204, 153, 0, 271},
    {L"Beige Gray", 208, 186, 176, 223},
    {L"Bamboo", 227, 190, 129, 224},
};

constexpr std::uint32_t kSewStitches = 0x1D78;
constexpr std::uint32_t kJefThreads = 116;

}  // namespace

void BuildJanomeThreadTable(std::vector<std::unique_ptr<CQB_EmbroideryThread>>& threads) {
    threads.clear();
    for (const JanomeThread& t : kJanomeChart) {
        auto thread = std::make_unique<CQB_EmbroideryThread>();
        thread->colour = t.red | (t.green << 8) | (static_cast<std::uint32_t>(t.blue) << 16);
        thread->name.Set(t.name);
        thread->catalogue_number = t.catalogue;
        threads.push_back(std::move(thread));
    }
}

bool CQB_FileEmbroidery::ReadJef(const CQB_FilePath& path) {
    std::string bytes;
    return read_file(path, bytes) &&
           ReadJefBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool CQB_FileEmbroidery::ReadSew(const CQB_FilePath& path) {
    std::string bytes;
    return read_file(path, bytes) &&
           ReadSewBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::uint32_t CQB_FileEmbroidery::chart_colour_of_block(std::size_t n) const {
    const CQB_EmbroideryThreadTable& table = *pattern_->thread_table;
    if (!table.colour_indices.empty() || table.block_colours.empty()) {
        const std::uint32_t t = n < table.colour_indices.size() ? table.colour_indices[n] : 0;
        return t >= 1 && t <= table.threads.size() ? table.threads[t - 1]->colour : 0;
    }
    const CQB_EmbroideryThread* thread =
        n < table.block_colours.size() ? table.block_colours[n] : nullptr;
    return thread != nullptr ? thread->colour : 0;
}

bool CQB_FileEmbroidery::ReadJefBytes(const std::uint8_t* data, std::size_t size) {
    if (!begin_read(data, size)) {
        if (reason_.empty()) {
            reason_ = "The file is empty.";
        }
        return false;
    }
    chart_colours_ = true;
    BuildJanomeThreadTable(pattern_->thread_table->threads);
    CQB_BitReader& in = reader_;
    const std::uint32_t start = in.ReadUInt32();
    (void)in.ReadUInt32();
    in.SeekRelative(16);
    const auto colours = static_cast<std::int32_t>(in.ReadUInt32());
    const auto count = static_cast<std::int32_t>(in.ReadUInt32());
    // A count the bytes after the header cannot hold reads none: every block is black.
    if (colours > 0 && kJefThreads + 4ull * static_cast<std::uint64_t>(colours) <= size &&
        in.Seek(kJefThreads)) {
        for (std::int32_t i = 0; i < colours; ++i) {
            pattern_->thread_table->colour_indices.push_back(in.ReadUInt32() % 79);
        }
    }
    if (static_cast<std::int64_t>(count) + 100 > 0 && start < size) {
        std::size_t at = start;
        // A read that reaches the end of the data drops the entry it belongs to.
        const auto next = [&](std::uint8_t& b) {
            if (at + 1 >= size) {
                return false;
            }
            b = data[at++];
            return true;
        };
        bool added = true;
        std::uint8_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
        while (added && next(b1) && next(b2)) {
            if (b1 != 0x80) {
                added = add_record(signed_byte(b1), signed_byte(b2), kStitch);
            } else if (b2 == 0x10) {
                break;
            } else if (b2 & 0x01) {
                if (!next(b3) || !next(b4)) {
                    break;
                }
                close_block(kColorChange);
                added = open_block() && add_record(signed_byte(b3), signed_byte(b4), kColorChange);
            } else if (b2 == 0x02 || b2 == 0x04 || b2 == 0x06) {
                if (!next(b3) || !next(b4)) {
                    break;
                }
                added = add_record(signed_byte(b3), signed_byte(b4), kJump);
            } else {
                added = add_record(-128, signed_byte(b2), kStitch);
            }
        }
    }
    end_read();
    return true;
}

bool CQB_FileEmbroidery::ReadSewBytes(const std::uint8_t* data, std::size_t size) {
    if (!begin_read(data, size)) {
        if (reason_.empty()) {
            reason_ = "The file is empty.";
        }
        return false;
    }
    chart_colours_ = true;
    CQB_EmbroideryThreadTable& table = *pattern_->thread_table;
    BuildJanomeThreadTable(table.threads);
    const std::uint32_t colours = size >= 2 ? (data[0] | (data[1] << 8)) : 0;
    for (std::uint32_t i = 0; i < colours && 2 + 2 * i + 1 < size; ++i) {
        const std::uint32_t t = data[2 + 2 * i] | (data[3 + 2 * i] << 8);
        table.block_colours.push_back(t >= 1 && t <= 78 ? table.threads[t - 1].get() : nullptr);
    }
    const auto byte_at = [&](std::size_t k) -> std::uint8_t { return k < size ? data[k] : 0; };
    bool jump_next = false;
    bool added = true;
    for (std::size_t at = kSewStitches; at < size && added;) {
        const std::uint8_t b1 = byte_at(at);
        const std::uint8_t b2 = byte_at(at + 1);
        at += 2;
        std::int32_t kind = jump_next ? kJump : kStitch;
        jump_next = false;
        std::int32_t dx = signed_byte(b1);
        std::int32_t dy = signed_byte(b2);
        if (b1 == 0x80) {
            if (b2 == 0x10) {
                break;
            }
            if (b2 == 0x01 || b2 == 0x02 || b2 == 0x04) {
                dx = signed_byte(byte_at(at));
                dy = signed_byte(byte_at(at + 1));
                at += 2;
                if (b2 == 0x01) {
                    kind = kColorChange;
                    close_block(kColorChange);
                } else {
                    kind = kJump;
                    jump_next = true;
                }
            } else {
                dx = -128;
            }
        }
        if (dx == 127 || dx == -127 || dy == 127 || dy == -127) {
            jump_next = true;
            continue;
        }
        added = add_record(dx, dy, kind);
    }
    end_read();
    return true;
}
