// Emission of decoded stitch blocks.
#include "formats/foreign/embroidery/stitch_model.h"


namespace tarnix::formats::embroidery {

void emit_stitch_blocks(const std::vector<std::unique_ptr<CQB_EmbroideryColorBlock>>& blocks,
                        std::int32_t stitch_kind, const CQB_StitchCallbacks& cb) {
    for (const std::unique_ptr<CQB_EmbroideryColorBlock>& block : blocks) {
        const std::vector<CQB_EmbroideryStitch>& records = block->stitches;
        if (records.size() < 2) {
            continue;
        }
        cb.BeginShape(cb.user);
        cb.SetColor(block->colour.ToColorRef(), cb.user);
        cb.MoveTo(records[0].start_x / kStitchUnitsPerInch,
                  records[0].start_y / kStitchUnitsPerInch, cb.user);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const double x = records[i].end_x / kStitchUnitsPerInch;
            const double y = records[i].end_y / kStitchUnitsPerInch;
            if (records[i].kind == stitch_kind) {
                cb.LineTo(x, y, cb.user);
            } else {
                cb.MoveTo(x, y, cb.user);
            }
        }
        cb.EndShape(cb.user);
    }
}

}  // namespace tarnix::formats::embroidery

void CQB_FileEmbroidery::EmitStitches() {
    if (pattern_) {
        tarnix::formats::embroidery::emit_stitch_blocks(pattern_->blocks, kStitch, callbacks_);
    }
}
