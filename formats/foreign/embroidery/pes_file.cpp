// PES and PEC stitch files.
#include "formats/foreign/embroidery/pes_file.h"

#include "core/files/file_path.h"
#include "formats/foreign/object_importer.h"

namespace {

using tarnix::formats::embroidery::kMaxColorBlocks;
using tarnix::formats::embroidery::kMaxStitchRecords;

constexpr std::uint32_t kPecIndexCount = 48;
// Files put their first stitch record (often a jump to the design's start) at 528 of the
// section; read from 532, a record written across 532 splits and the rest decodes as noise.
constexpr std::uint32_t kPecStitches = 528;
constexpr int kMarkerAttempts = 500;

// Red, green, blue of the PEC colours, by index; index 20 is the thread chart's black, so that
// the colours after it fall on the indices the files store.
constexpr std::uint8_t kPecColours[64][3] = {
    {0, 0, 0},       {14, 31, 124},   {10, 85, 163},   {48, 135, 119},  {75, 107, 175},
    {237, 23, 31},   {209, 92, 0},    {145, 54, 151},  {228, 154, 203}, {145, 95, 172},
    {157, 214, 125}, {232, 169, 0},   {254, 186, 53},  {255, 255, 0},   {112, 188, 31},
    {186, 152, 0},   {168, 168, 168}, {123, 111, 0},   {255, 255, 179}, {79, 85, 86},
    {0, 0, 0},       {11, 61, 145},   {119, 1, 118},   {41, 49, 51},    {42, 19, 1},
    {246, 74, 138},  {178, 118, 36},  {252, 187, 196}, {254, 55, 15},   {240, 240, 240},
    {106, 28, 138},  {168, 221, 196}, {37, 132, 187},  {254, 179, 67},  {255, 240, 141},
    {208, 166, 96},  {209, 84, 0},    {102, 186, 73},  {19, 74, 70},    {135, 135, 135},
    {216, 202, 198}, {67, 86, 7},     {254, 227, 197}, {249, 147, 188}, {0, 56, 34},
    {178, 175, 212}, {104, 106, 176}, {239, 227, 185}, {247, 56, 102},  {181, 76, 100},
    {19, 43, 26},    {199, 1, 85},    {254, 158, 50},  {168, 222, 235}, {0, 103, 26},
    {78, 41, 144},   {47, 126, 32},   {253, 217, 222}, {255, 217, 17},  {9, 91, 166},
    {240, 249, 112}, {227, 243, 91},  {255, 200, 100}, {255, 200, 150}};

// A 7-bit or 12-bit two's complement coordinate of the stream; `kind` takes the jump or trim
// bits of a long one.
std::int32_t read_coordinate(CQB_BitReader& in, std::uint8_t first, std::int32_t& kind) {
    if (first < 0x80) {
        return first >= 0x40 ? first - 0x80 : first;
    }
    std::int32_t value = ((first & 0x0F) << 8) + in.ReadByte();
    if (value & 0x800) {
        value -= 0x1000;
    }
    if (first & 0x10) {
        kind = CQB_FileBrotherPes::kJump;
    } else if (first & 0x20) {
        kind = CQB_FileBrotherPes::kTrim;
    }
    return value;
}

bool read_block_name(CQB_BitReader& in, std::string& name) {
    const std::uint16_t n = in.ReadUInt16();
    name.clear();
    for (std::uint16_t i = 0; i < n && in.Remaining() > 0; ++i) {
        name.push_back(static_cast<char>(in.ReadByte()));
    }
    return !in.IsOverrun();
}

}  // namespace

void BuildPecPalette(std::vector<std::uint32_t>& palette) {
    for (const auto& rgb : kPecColours) {
        palette.push_back(rgb[0] | (rgb[1] << 8) | (static_cast<std::uint32_t>(rgb[2]) << 16));
    }
}

bool CQB_FileBrotherPes_StitchGroup::Read(CQB_BitReader& in) {
    for (std::int16_t& v : values_a) {
        v = static_cast<std::int16_t>(in.ReadUInt16());
    }
    for (double& m : matrix) {
        m = in.ReadFloat();
    }
    (void)in.ReadUInt16();
    for (std::int16_t& v : values_b) {
        v = static_cast<std::int16_t>(in.ReadUInt16());
    }
    (void)in.ReadUInt32();
    (void)in.ReadUInt32();
    value_c = static_cast<std::int16_t>(in.ReadUInt16());
    (void)in.ReadUInt32();
    return true;
}

bool CQB_FileBrotherPes_CEmbOne::Read(CQB_FileBrotherPes& pes) {
    for (std::int16_t& v : values) {
        v = static_cast<std::int16_t>(pes.Reader().ReadUInt16());
    }
    return group.Read(pes.Reader());
}

bool CQB_FileBrotherPes_PecCodeBlock::Read(CQB_FileBrotherPes& pes) {
    CQB_BitReader& in = pes.Reader();
    const std::uint32_t start = in.GetPosition();
    if (in.Remaining() < 3 || in.ReadByte() != 'L' || in.ReadByte() != 'A' ||
        in.ReadByte() != ':') {
        return false;
    }
    if (!in.Seek(start + kPecIndexCount)) {
        return true;
    }
    // The byte counts the indices after the first.
    const std::uint32_t n = in.ReadByte() + 1u;
    for (std::uint32_t i = 0; i < n && in.Remaining() > 0; ++i) {
        colour_indices.push_back(in.ReadByte());
    }
    if (!in.Seek(start + kPecStitches)) {
        return true;
    }
    std::vector<std::uint32_t> palette;
    BuildPecPalette(palette);
    std::int32_t x = 0;
    std::int32_t y = 0;
    CQB_EmbroideryColorBlock* open = nullptr;
    std::size_t records = 0;
    while (in.Remaining() >= 2) {
        const std::uint8_t b1 = in.ReadByte();
        const std::uint8_t b2 = in.ReadByte();
        if (b1 == 0xFF && b2 == 0x00) {
            break;
        }
        if (b1 == 0xFE && b2 == 0xB0) {
            (void)in.ReadByte();
            if (open != nullptr) {
                open->stitches.push_back({0, 0, 0, 0, CQB_FileBrotherPes::kColorChange});
                ++records;
                open = nullptr;
            }
            continue;
        }
        std::int32_t kind = CQB_FileBrotherPes::kStitch;
        std::int32_t dx = 0;
        std::uint8_t first_y = b2;
        if (b1 < 0x80) {
            dx = b1 >= 0x40 ? b1 - 0x80 : b1;
        } else {
            // The long x takes b2 as its low byte; y starts at the next byte.
            dx = ((b1 & 0x0F) << 8) + b2;
            if (dx & 0x800) {
                dx -= 0x1000;
            }
            if (b1 & 0x10) {
                kind = CQB_FileBrotherPes::kJump;
            } else if (b1 & 0x20) {
                kind = CQB_FileBrotherPes::kTrim;
            }
            first_y = in.ReadByte();
        }
        const std::int32_t dy = read_coordinate(in, first_y, kind);
        if (in.IsOverrun()) {
            break;
        }
        if (records >= kMaxStitchRecords) {
            pes.SetReason("The design holds more than 5,000,000 stitches; the rest is left out.");
            break;
        }
        if (open == nullptr) {
            if (colour_blocks.size() >= kMaxColorBlocks) {
                pes.SetReason("The design holds more than 1,000 colours; the rest is left out.");
                break;
            }
            const std::size_t k = colour_blocks.size();
            const std::uint32_t index = k < colour_indices.size() ? colour_indices[k] : 0;
            auto block = std::make_unique<CQB_EmbroideryColorBlock>();
            block->colour = CQB_Color::FromColorRef(index < palette.size() ? palette[index] : 0);
            open = block.get();
            colour_blocks.push_back(std::move(block));
        }
        CQB_EmbroideryStitch record{x, y, x + dx, y + dy, kind};
        x += dx;
        y += dy;
        open->stitches.push_back(record);
        ++records;
    }
    if (open != nullptr) {
        open->stitches.push_back({0, 0, 0, 0, CQB_FileBrotherPes::kEnd});
    }
    return true;
}

bool CQB_FileBrotherPes::Read(const CQB_FilePath& path) {
    status_ = 0;
    reason_.clear();
    std::string bytes;
    if (!tarnix::formats::read_import_file(path, tarnix::formats::embroidery::kMaxStitchFileBytes,
                                           bytes, reason_)) {
        status_ = kStatusCannotOpen;
        return false;
    }
    return ReadBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

bool CQB_FileBrotherPes::ReadBytes(const std::uint8_t* data, std::size_t size) {
    status_ = 0;
    reason_.clear();
    version_.clear();
    cemb_one_.reset();
    csew_seg_.reset();
    pec_.reset();
    if (size > tarnix::formats::embroidery::kMaxStitchFileBytes) {
        reason_ = "The file is larger than 64 MiB.";
        return false;
    }
    if (data == nullptr || size == 0 ||
        !reader_.OpenMemory(const_cast<std::uint8_t*>(data), static_cast<std::uint32_t>(size),
                            CQB_BitReader::kBorrowed)) {
        reason_ = "The file is empty.";
        return false;
    }
    const bool read = read_header();
    reader_.CloseFile();
    if (!read) {
        if (reason_.empty()) {
            reason_ = "This is not a PES or PEC file.";
        }
        return false;
    }
    EmitStitches();
    return true;
}

bool CQB_FileBrotherPes::read_header() {
    CQB_BitReader& in = reader_;
    if (in.ReadByte() != '#' || in.ReadByte() != 'P' || in.ReadByte() != 'E') {
        return false;
    }
    const std::uint8_t kind = in.ReadByte();
    if (kind != 'S' && kind != 'C') {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        version_.push_back(static_cast<char>(in.ReadByte()));
    }
    if (in.IsOverrun()) {
        return false;
    }
    if (kind == 'S') {
        pec_offset_ = in.ReadUInt32();
        for (int i = 0; i < 3; ++i) {
            (void)in.ReadUInt16();
        }
        if (in.ReadUInt32() != 0xFFFF) {
            bool found = false;
            for (int attempt = 0; attempt < kMarkerAttempts && !found && in.Remaining() > 0;
                 ++attempt) {
                found = in.ReadByte() == 0xFF && in.ReadByte() == 0xFF;
            }
            if (!found) {
                return false;
            }
        }
        std::string name;
        if (read_block_name(in, name) && name == "CEmbOne") {
            cemb_one_ = std::make_unique<CQB_FileBrotherPes_CEmbOne>();
            cemb_one_->Read(*this);
        }
        if (read_block_name(in, name) && name == "CSewSeg") {
            csew_seg_ = std::make_unique<CQB_FileBrotherPes_CSewSeg>();
            csew_seg_->Read(*this);
        }
    } else {
        pec_offset_ = in.GetPosition();
    }
    pec_ = std::make_unique<CQB_FileBrotherPes_PecCodeBlock>();
    // An offset past the data holds no section: no blocks, as a section without "LA:".
    if (pec_offset_ < in.GetSize() && in.Seek(pec_offset_)) {
        pec_->Read(*this);
    }
    return true;
}

void CQB_FileBrotherPes::EmitStitches() {
    if (pec_) {
        tarnix::formats::embroidery::emit_stitch_blocks(pec_->colour_blocks, kStitch, callbacks_);
    }
}
