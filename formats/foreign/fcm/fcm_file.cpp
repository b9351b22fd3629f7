#include "formats/foreign/fcm/fcm_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "core/streams/bit_reader.h"
#include "core/streams/bit_stream.h"

namespace {

constexpr char kMagic[] = "#FCM0100";
constexpr std::uint8_t kHeaderTail[] = {0x01, 0x84, 0xD7, 0x17};
constexpr std::uint8_t kPreviewConstants[] = {0x01, 0x20, 0x00, 0x01, 0x20, 0x00, 0x03, 0x03};
// The mat the cut data names, hundredths of a millimetre.
constexpr std::int32_t kMatWidth = 29667;
constexpr std::int32_t kMatHeight = 29880;
constexpr std::size_t kMaxNameUnits = 255;

std::int32_t clamp_to_int32(double v) {
    if (!(v > std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (!(v < std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(v);
}

std::vector<std::uint16_t> utf16_units(const std::wstring& text) {
    std::vector<std::uint16_t> units;
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code > 0xFFFF) {
            const std::uint32_t v = code - 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
    }
    return units;
}

void write_bytes(CQB_BitStream& out, const CQB_BitStream& block) {
    out.WriteBytes(block.Data(), block.GetByteCount());
}

}  // namespace

std::int32_t FcmCoordinate(double mm, double centre) {
    const double w = (mm - centre) * 100.0;
    return clamp_to_int32(std::trunc(w >= 0 ? w + 0.5 : w - 0.5));
}

void FcmPieceName(std::int32_t k, char out[4]) {
    const int letter = 'A' + k / 100;
    const int number = k % 100;
    char text[16];
    std::snprintf(text, sizeof text, number < 10 ? "%c0%d" : "%c%d",
                  static_cast<char>(letter & 0xFF), number);
    std::memcpy(out, text, 3);
    out[3] = '\0';
}

// ---- Records ---------------------------------------------------------------------------------

void CQB_FcmSegmentGroup::AddPoint(double x_mm, double y_mm) {
    const CQB_FcmPiece* owner = path != nullptr ? path->piece : nullptr;
    const double cx = owner != nullptr ? owner->CentreX() : 0.0;
    const double cy = owner != nullptr ? owner->CentreY() : 0.0;
    points.push_back({FcmCoordinate(x_mm, cx), FcmCoordinate(y_mm, cy)});
}

void CQB_FcmSegmentGroup::Write(CQB_BitStream& out) const {
    out.WriteInt32(kind);
    const std::size_t count = kind == kCurves ? points.size() / 3 : points.size();
    out.WriteInt32(static_cast<std::int32_t>(count));
    const std::size_t written = kind == kCurves ? count * 3 : count;
    for (std::size_t i = 0; i < written; ++i) {
        out.WriteInt32(points[i].x);
        out.WriteInt32(points[i].y);
    }
}

CQB_FcmSegmentGroup* CQB_FcmPath::AddSegmentGroup(std::unique_ptr<CQB_FcmSegmentGroup> group) {
    if (!group) {
        return nullptr;
    }
    group->path = this;
    groups.push_back(std::move(group));
    return groups.back().get();
}

CQB_FcmSegmentGroup* CQB_FcmPath::LastSegmentGroup() const {
    return groups.empty() ? nullptr : groups.back().get();
}

void CQB_FcmPath::SetStart(double x_mm, double y_mm) {
    startX = FcmCoordinate(x_mm, piece != nullptr ? piece->CentreX() : 0.0);
    startY = FcmCoordinate(y_mm, piece != nullptr ? piece->CentreY() : 0.0);
}

bool CQB_FcmPath::Write(CQB_BitStream& out) const {
    out.WriteInt32(4);
    out.WriteInt32(flags);
    if ((flags & kCircle) != 0) {
        out.WriteInt32(0);
        out.WriteInt32(1);
        out.WriteInt32(radius);
        out.WriteInt32(startX);
        out.WriteInt32(startY);
        return true;
    }
    out.WriteInt32(static_cast<std::int32_t>(groups.size()));
    out.WriteInt32(0);
    out.WriteByte(0);
    out.WriteByte(0);
    out.WriteByte(0);
    out.WriteByte((flags & kOpen) != 0 ? 0 : 0x3F);
    out.WriteInt32(startX);
    out.WriteInt32(startY);
    for (const auto& group : groups) {
        group->Write(out);
    }
    return true;
}

CQB_FcmPath* CQB_FcmPiece::AddPath(std::unique_ptr<CQB_FcmPath> path) {
    if (!path) {
        return nullptr;
    }
    path->piece = this;
    paths.push_back(std::move(path));
    return paths.back().get();
}

bool CQB_FcmPiece::Write(CQB_BitStream& out, CQB_FcmPieceList& list) const {
    out.WriteInt32(0);
    out.WriteInt32(0);
    out.WriteInt32(clamp_to_int32(std::trunc((x1 - x0) * 100.0)));
    out.WriteInt32(clamp_to_int32(std::trunc((y1 - y0) * 100.0)));
    out.WriteInt32(1);
    out.WriteFloat(1.0f);
    out.WriteFloat(0.0f);
    out.WriteFloat(0.0f);
    out.WriteFloat(1.0f);
    out.WriteFloat(static_cast<float>(CentreX() * 100.0));
    out.WriteFloat(static_cast<float>(CentreY() * 100.0));
    for (std::int32_t v : {0, 0, 4, 4}) {
        out.WriteInt32(v);
    }
    out.WriteByte(1);
    char piece_name[4];
    FcmPieceName(list.pieceCounter++, piece_name);
    out.WriteBytes(piece_name, 3);
    out.WriteInt32(static_cast<std::int32_t>(paths.size()));
    for (const auto& path : paths) {
        CQB_BitStreamLittleEndian record;
        path->Write(record);
        out.WriteInt32(static_cast<std::int32_t>(record.GetByteCount()));
        write_bytes(out, record);
    }
    return true;
}

CQB_FcmPiece* CQB_FcmPieceList::AddPiece(std::unique_ptr<CQB_FcmPiece> piece) {
    if (!piece) {
        return nullptr;
    }
    pieces.push_back(std::move(piece));
    return pieces.back().get();
}

// ---- Writing ---------------------------------------------------------------------------------

bool CQB_FcmFile::WritePreviewSection(const CQB_FcmPieceList& list, CQB_BitStream& out) const {
    if (preview.size() < 6) {
        return false;
    }
    CQB_BitStreamLittleEndian section;
    const std::string utf8 = list.name.ToUtf8StdString();
    char field[8] = {};
    std::memcpy(field, utf8.data(), std::min<std::size_t>(utf8.size(), sizeof field));
    section.WriteBytes(field, sizeof field);
    std::vector<std::uint16_t> units = utf16_units(list.name.c_str());
    units.resize(std::min(units.size(), kMaxNameUnits));
    section.WriteByte(static_cast<std::uint8_t>(units.size()));
    for (std::uint16_t unit : units) {
        section.WriteUInt16(unit);
    }
    section.WriteBytes(kPreviewConstants, sizeof kPreviewConstants);
    section.WriteInt32(static_cast<std::int32_t>(preview.size()));
    // The bitmap writer leaves the file size field 0; the embedded copy carries it.
    std::vector<std::uint8_t> bitmap = preview;
    const auto size = static_cast<std::uint32_t>(bitmap.size());
    for (int i = 0; i < 4; ++i) {
        bitmap[2 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    out.WriteInt32(static_cast<std::int32_t>(section.GetByteCount() + bitmap.size() + 8));
    write_bytes(out, section);
    out.WriteBytes(bitmap.data(), bitmap.size());
    out.WriteBytes("1WEB", 4);
    out.WriteInt32(200);
    return true;
}

bool CQB_FcmFile::Write(CQB_FcmPieceList& list, std::vector<std::uint8_t>& out) {
    list.pieceCounter = 1;
    list.name = name;
    CQB_BitStreamLittleEndian file;
    file.WriteBytes(kMagic, 8);
    file.WriteBytes(kHeaderTail, sizeof kHeaderTail);
    (void)WritePreviewSection(list, file);
    const auto count = static_cast<std::int32_t>(list.pieces.size());
    for (std::int32_t v : {16, 0, kMatWidth, kMatHeight, 700, count, 0}) {
        file.WriteInt32(v);
    }
    std::vector<std::unique_ptr<CQB_BitStreamLittleEndian>> records;
    std::int64_t total = 0;
    for (const auto& piece : list.pieces) {
        records.push_back(std::make_unique<CQB_BitStreamLittleEndian>());
        piece->Write(*records.back(), list);
        total += records.back()->GetByteCount();
        file.WriteInt32(static_cast<std::int32_t>(total));
    }
    file.WriteInt32(count);
    for (std::int32_t i = 0; i < count; ++i) {
        file.WriteInt16(static_cast<std::int16_t>(i));
    }
    for (const auto& record : records) {
        write_bytes(file, *record);
    }
    out.assign(file.Data(), file.Data() + file.GetByteCount());
    return true;
}

// ---- Reading ---------------------------------------------------------------------------------

// The file's little-endian values through the program's byte reader; a skip past the end marks
// the reader as a short read does.
class CQB_FcmFile::Reader {
public:
    Reader(const std::uint8_t* data, std::uint32_t size) {
        in_.OpenMemory(const_cast<std::uint8_t*>(data), size, CQB_BitReader::kBorrowed);
    }

    bool overrun() const { return skipped_past_end_ || in_.IsOverrun(); }
    void skip(std::size_t n) {
        if (n > in_.Remaining() || !in_.SeekRelative(static_cast<std::int64_t>(n))) {
            skipped_past_end_ = true;
        }
    }
    std::uint8_t byte() { return in_.ReadByte(); }
    std::int16_t int16() { return static_cast<std::int16_t>(in_.ReadUInt16()); }
    std::int32_t int32() { return static_cast<std::int32_t>(in_.ReadUInt32()); }
    float real() {
        const float v = in_.ReadFloat();
        return std::isfinite(v) ? v : 0.0f;
    }

private:
    CQB_BitReaderLittleEndian in_;
    bool skipped_past_end_ = false;
};

bool CQB_FcmFile::fail(std::string reason) {
    failure = std::move(reason);
    return false;
}

namespace {

constexpr char kShortFile[] = "The file ends before the data its counts announce.";

std::string count_over(const char* what, std::uint32_t cap) {
    return std::string("The file claims more ") + what + " than the " + std::to_string(cap) +
           " a cut file can hold.";
}

}  // namespace

bool CQB_FcmFile::Read(const std::uint8_t* data, std::size_t size) {
    failure.clear();
    if (data == nullptr || size > UINT32_MAX) {
        return fail("There is no file data to read.");
    }
    Reader in(data, static_cast<std::uint32_t>(size));
    const std::uint8_t b0 = in.byte();
    const std::uint8_t b1 = in.byte();
    const std::uint8_t b2 = in.byte();
    const std::uint8_t b3 = in.byte();
    if (b0 != '#' || (b1 != 'F' && b1 != 'V') || b2 != 'C' || b3 != 'M') {
        return fail("The file is not an FCM cut file.");
    }
    in.skip(4 + 4 + 4 + 8);
    const std::uint8_t units = in.byte();
    in.skip(2u * units);
    std::int16_t value = 0;
    for (int i = 0; i < 20; ++i) {
        value = in.int16();
        if (value == 0x0303 || value == 0x0403) {
            break;
        }
    }
    if (value == 0) {
        return fail(in.overrun() ? kShortFile : "The file's preview section is damaged.");
    }
    const std::int32_t bitmap_size = in.int32();
    if (bitmap_size < 0) {
        return fail("The file's preview section is damaged.");
    }
    in.skip(static_cast<std::size_t>(bitmap_size));
    in.skip(4 + 6 * 4);
    const std::int32_t piece_count = in.int32();
    in.skip(4);
    if (piece_count < 0 || static_cast<std::uint32_t>(piece_count) > kMaxPieces) {
        return fail(in.overrun() ? std::string(kShortFile) : count_over("pieces", kMaxPieces));
    }
    in.skip(4u * static_cast<std::uint32_t>(piece_count));
    const std::int32_t indexes = in.int32();
    if (indexes < 0 || static_cast<std::uint32_t>(indexes) > kMaxPieces) {
        return fail(in.overrun() ? std::string(kShortFile) : count_over("pieces", kMaxPieces));
    }
    in.skip(2u * static_cast<std::uint32_t>(indexes));
    if (in.overrun()) {
        return fail(kShortFile);
    }
    for (std::int32_t i = 0; i < piece_count; ++i) {
        if (!read_piece(in)) {
            return false;
        }
    }
    return true;
}

bool CQB_FcmFile::read_piece(Reader& in) {
    in.skip(5 * 4 + 4 * 4);
    const double cx = in.real();
    const double cy = in.real();
    in.skip(5 * 4);
    const std::int32_t path_count = in.int32();
    // A count beyond what is there is a damaged file, not a reason to read zeros on and on.
    if (in.overrun()) {
        return fail(kShortFile);
    }
    if (path_count < 0 || static_cast<std::uint32_t>(path_count) > kMaxPaths) {
        return fail(count_over("outlines in a piece", kMaxPaths));
    }
    void* user = userData;
    if (callbacks.onBeginPiece != nullptr) {
        callbacks.onBeginPiece(user);
    }
    for (std::int32_t p = 0; p < path_count; ++p) {
        in.skip(8);
        const std::int32_t flags = in.int32();
        if ((flags & CQB_FcmPath::kCircle) != 0) {
            in.skip(4);
            const std::int32_t count = in.int32();
            const double radius = in.int32();
            if (count < 0 || static_cast<std::uint32_t>(count) > kMaxPoints) {
                return fail(in.overrun() ? std::string(kShortFile)
                                         : count_over("circles in an outline", kMaxPoints));
            }
            for (std::int32_t c = 0; c < count && !in.overrun(); ++c) {
                const double x = in.int32();
                const double y = in.int32();
                if (!in.overrun() && callbacks.onCircle != nullptr) {
                    callbacks.onCircle(radius, x + cx, y + cy, user);
                }
            }
        } else {
            const std::int32_t group_count = in.int32();
            in.skip(8);
            const double x = in.int32();
            const double y = in.int32();
            if (in.overrun()) {
                return fail(kShortFile);
            }
            if (group_count < 0 || static_cast<std::uint32_t>(group_count) > kMaxPoints) {
                return fail(count_over("segment groups in an outline", kMaxPoints));
            }
            if (callbacks.onMoveTo != nullptr) {
                callbacks.onMoveTo(x + cx, y + cy, user);
            }
            for (std::int32_t g = 0; g < group_count && !in.overrun(); ++g) {
                const std::int32_t kind = in.int32();
                const std::int32_t count = in.int32();
                if (in.overrun()) {
                    return fail(kShortFile);
                }
                if (kind != CQB_FcmSegmentGroup::kLines && kind != CQB_FcmSegmentGroup::kCurves) {
                    return fail("An outline holds a segment group of unknown kind " +
                                std::to_string(kind) + ".");
                }
                if (count < 0 || static_cast<std::uint32_t>(count) > kMaxPoints) {
                    return fail(count_over("points in a segment group", kMaxPoints));
                }
                for (std::int32_t i = 0; i < count && !in.overrun(); ++i) {
                    if (kind == CQB_FcmSegmentGroup::kLines) {
                        const double px = in.int32();
                        const double py = in.int32();
                        if (!in.overrun() && callbacks.onLineTo != nullptr) {
                            callbacks.onLineTo(px + cx, py + cy, user);
                        }
                        continue;
                    }
                    double v[6];
                    for (double& value : v) {
                        value = in.int32();
                    }
                    if (!in.overrun() && callbacks.onCurveTo != nullptr) {
                        callbacks.onCurveTo(v[0] + cx, v[1] + cy, v[2] + cx, v[3] + cy, v[4] + cx,
                                            v[5] + cy, user);
                    }
                }
            }
        }
        if (in.overrun()) {
            return fail(kShortFile);
        }
    }
    if (callbacks.onEndPiece != nullptr) {
        callbacks.onEndPiece(user);
    }
    return true;
}
