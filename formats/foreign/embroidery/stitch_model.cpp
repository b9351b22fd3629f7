// Emission of decoded stitch blocks.
#include "formats/foreign/embroidery/stitch_model.h"

#include <fstream>

namespace tarnix::formats::embroidery {

void emit_stitch_blocks(const std::vector<std::unique_ptr<CQB_EmbroideryColorBlock>>& blocks,
                        std::int32_t stitch_kind, bool repeat_last, const CQB_StitchCallbacks& cb) {
    for (const std::unique_ptr<CQB_EmbroideryColorBlock>& block : blocks) {
        const std::vector<CQB_EmbroideryStitch>& records = block->stitches;
        if (records.size() < 2) {
            continue;
        }
        cb.BeginShape(cb.user);
        cb.SetColor(block->colour.ToColorRef(), cb.user);
        cb.MoveTo(records[0].start_x / kStitchUnitsPerInch,
                  records[0].start_y / kStitchUnitsPerInch, cb.user);
        for (std::size_t i = 1; i < records.size(); ++i) {
            const double x = records[i].end_x / kStitchUnitsPerInch;
            const double y = records[i].end_y / kStitchUnitsPerInch;
            if (records[i].kind == stitch_kind) {
                cb.LineTo(x, y, cb.user);
            } else {
                cb.MoveTo(x, y, cb.user);
            }
        }
        const CQB_EmbroideryStitch& last = records.back();
        if (repeat_last && last.kind == stitch_kind) {
            cb.LineTo(last.end_x / kStitchUnitsPerInch, last.end_y / kStitchUnitsPerInch, cb.user);
        }
        cb.EndShape(cb.user);
    }
}

bool read_stitch_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = "The file " + path + " could not be opened.";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) {
        *why = "The file " + path + " could not be read.";
        return false;
    }
    if (static_cast<std::uint64_t>(size) > kMaxStitchFileBytes) {
        *why = "The file is larger than 64 MiB.";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != size) {
        *why = "The file " + path + " could not be read.";
        return false;
    }
    return true;
}

}  // namespace tarnix::formats::embroidery

void CQB_FileEmbroidery::EmitStitches() {
    if (pattern_) {
        tarnix::formats::embroidery::emit_stitch_blocks(pattern_->blocks, kStitch, true,
                                                        callbacks_);
    }
}
