// HUS and VIP stitch files: a header, the thread numbers or scrambled colours, and the
// attribute, x and y streams, each compressed on its own.
#include <algorithm>

#include "formats/foreign/embroidery/hus_decompressor.h"
#include "formats/foreign/embroidery/stitch_model.h"
#include "formats/foreign/embroidery/vip_key.h"

namespace {

using tarnix::formats::embroidery::kMaxStitchRecords;
using tarnix::formats::embroidery::kVipColourKey;
using tarnix::formats::embroidery::kVipKeyColours;

constexpr std::uint32_t kHusThreadNumbers = 42;
constexpr std::uint32_t kVipColourSection = 46;
// A symbol costs at least one bit and copies at most 256 bytes: no stream expands further.
constexpr std::int64_t kMaxExpansionPerByte = 2048;

struct HusThread {
    const wchar_t* name;
    std::uint8_t red, green, blue;
};

constexpr HusThread kHusChart[29] = {
    {L"Black", 0, 0, 0},
    {L"Blue", 0, 0, 255},
    {L"Light Green", 0, 255, 0},
    {L"Red", 255, 0, 0},
    {L"Purple", 255, 0, 255},
    {L"Yellow", 255, 255, 0},
    {L"Gray", 127, 127, 127},
    {L"Light Blue", 51, 154, 255},
    {L"Green", 51, 204, 102},
    {L"Orange", 255, 127, 0},
    {L"Pink", 255, 160, 180},
    {L"Brown", 153, 75, 0},
    {L"White", 255, 255, 255},
    {L"Dark Blue", 0, 0, 127},
    {L"Dark Green", 0, 127, 0},
    {L"Dark Red", 127, 0, 0},
    {L"Light Red", 255, 127, 127},
    {L"Dark Purple", 127, 0, 127},
    {L"Light Purple", 255, 127, 255},
    {L"Dark Yellow", 200, 200, 0},
    {L"Light Yellow", 255, 255, 153},
    {L"Dark Gray", 60, 60, 60},
    {L"Light Gray", 192, 192, 192},
    {L"Dark Orange", 232, 63, 0},
    {L"Light Orange", 255, 165, 65},
    {L"Dark Pink", 255, 102, 122},
    {L"Light Pink", 255, 204, 204},
    {L"Dark Brown", 115, 40, 0},
    {L"Light Brown", 175, 90, 10},
};

std::int32_t kind_of_attribute(std::uint8_t attribute) {
    switch (attribute) {
        case 0x81:
            return CQB_FileEmbroidery::kJump;
        case 0x84:
            return CQB_FileEmbroidery::kColorChange;
        case 0x90:
            return CQB_FileEmbroidery::kHusMove;
        default:
            return CQB_FileEmbroidery::kStitch;
    }
}

}  // namespace

void BuildHusThreadTable(std::vector<std::unique_ptr<CQB_EmbroideryThread>>& threads) {
    threads.clear();
    for (const HusThread& t : kHusChart) {
        auto thread = std::make_unique<CQB_EmbroideryThread>();
        thread->colour = t.red | (t.green << 8) | (static_cast<std::uint32_t>(t.blue) << 16);
        thread->name.Set(t.name);
        threads.push_back(std::move(thread));
    }
}

bool CQB_FileEmbroidery::ReadHus(const CQB_FilePath& path) {
    std::string bytes;
    return read_file(path, bytes) &&
           ReadHusBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool CQB_FileEmbroidery::ReadVip(const CQB_FilePath& path) {
    std::string bytes;
    return read_file(path, bytes) &&
           ReadVipBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool CQB_FileEmbroidery::ReadHusBytes(const std::uint8_t* data, std::size_t size) {
    return read_stream_entries(false, data, size);
}

bool CQB_FileEmbroidery::ReadVipBytes(const std::uint8_t* data, std::size_t size) {
    return read_stream_entries(true, data, size);
}

bool CQB_FileEmbroidery::read_stream_entries(bool vip, const std::uint8_t* data, std::size_t size) {
    if (!begin_read(data, size)) {
        if (reason_.empty()) {
            reason_ = "The file is empty.";
        }
        return false;
    }
    CQB_BitReader& in = reader_;
    in.Seek(4);
    const auto count = static_cast<std::int32_t>(in.ReadUInt32());
    const auto colours = static_cast<std::int32_t>(in.ReadUInt32());
    in.SeekRelative(8);
    const std::uint32_t a = in.ReadUInt32();
    const std::uint32_t x = in.ReadUInt32();
    const std::uint32_t y = in.ReadUInt32();
    if (!(a < x && x < y && y < size)) {
        reason_ = "The file's stream offsets are out of order or outside the file.";
        reader_.CloseFile();
        return false;
    }
    CQB_EmbroideryThreadTable& table = *pattern_->thread_table;
    if (!vip) {
        // Blocks take chart threads through the thread numbers; a count is cut to the bytes
        // before the first stream.
        chart_colours_ = true;
        BuildHusThreadTable(table.threads);
        const std::uint32_t fit = a > kHusThreadNumbers ? (a - kHusThreadNumbers) / 2 : 0;
        const std::uint32_t n =
            colours > 0 ? std::min(static_cast<std::uint32_t>(colours), fit) : 0;
        in.Seek(kHusThreadNumbers);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint16_t t = in.ReadUInt16();
            table.block_colours.push_back(t < table.threads.size() ? table.threads[t].get()
                                                                   : nullptr);
        }
    } else {
        // The key reaches 100 colours; the blocks past them, like those past the count, are
        // black.
        table.ClearThreads();
        const std::uint32_t fit = a > kVipColourSection ? (a - kVipColourSection) / 4 : 0;
        const std::uint32_t n = colours > 0 ? std::min({static_cast<std::uint32_t>(colours), fit,
                                                        static_cast<std::uint32_t>(kVipKeyColours)})
                                            : 0;
        const std::uint8_t* raw = data + kVipColourSection;
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint8_t plain[4];
            for (std::uint32_t j = 0; j < 4; ++j) {
                const std::uint32_t k = 4 * i + j;
                plain[j] =
                    static_cast<std::uint8_t>(raw[k] ^ kVipColourKey[k] ^ (k > 0 ? raw[k - 1] : 0));
            }
            auto thread = std::make_unique<CQB_EmbroideryThread>();
            thread->colour = plain[0] + plain[1] * 256u + plain[2] * 65536u;
            table.threads.push_back(std::move(thread));
        }
    }
    const std::int64_t entries = std::max<std::int32_t>(count, 0);
    const std::uint32_t offsets[4] = {a, x, y, static_cast<std::uint32_t>(size)};
    if (entries > static_cast<std::int64_t>(kMaxStitchRecords)) {
        reason_ = "The design holds more than 5,000,000 stitches.";
        reader_.CloseFile();
        return false;
    }
    for (int s = 0; s < 3; ++s) {
        if (entries > kMaxExpansionPerByte * (offsets[s + 1] - offsets[s])) {
            reason_ = "The stitch count is larger than the file's streams can hold.";
            reader_.CloseFile();
            return false;
        }
    }
    static const char* const kStreamNames[3] = {"attribute", "x", "y"};
    std::unique_ptr<std::uint8_t[]> streams[3];
    for (int s = 0; s < 3; ++s) {
        std::uint32_t taken = 0;
        in.Seek(offsets[s]);
        const std::unique_ptr<std::uint8_t[]> packed =
            in.ReadBlock(offsets[s + 1] - offsets[s], taken, false);
        std::int32_t expanded = 0;
        std::string why;
        streams[s] = HusExpandToNewBuffer(packed.get(), static_cast<std::int32_t>(taken),
                                          static_cast<std::int32_t>(entries), &expanded, &why);
        if (streams[s] == nullptr) {
            reason_ =
                std::string("The ") + kStreamNames[s] + " stream cannot be expanded: " + why + ".";
        } else if (expanded < entries) {
            // Bytes left unwritten would read as stitches that are not in the file.
            reason_ = "stream cut short";
            streams[s].reset();
        }
        if (streams[s] == nullptr) {
            reader_.CloseFile();
            return false;
        }
    }
    const std::uint8_t* const attributes = streams[0].get();
    for (std::int64_t i = 0; i < entries; ++i) {
        const std::int32_t dx = static_cast<std::int8_t>(streams[1][i]);
        const std::int32_t dy = static_cast<std::int8_t>(streams[2][i]);
        const std::int32_t kind = kind_of_attribute(attributes[i]);
        bool added = true;
        if (kind == kColorChange) {
            close_block(kColorChange);
            added = open_block() && add_record(dx, dy, kColorChange);
        } else {
            added = add_record(dx, dy, kind);
        }
        if (!added) {
            break;
        }
    }
    end_read();
    return true;
}
