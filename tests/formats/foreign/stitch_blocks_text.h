// The stitch readers' tests: callbacks that draw nothing, and a reader's blocks as text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "formats/foreign/embroidery/stitch_model.h"

namespace tarnix::test {

// The files an independent embroidery library wrote, with its "reference.json": beside the
// checkout, or beside the folder that holds the checkout's worktrees.
inline std::filesystem::path embroidery_corpus_folder() {
    const std::filesystem::path source(TARNIX_SOURCE_DIR);
    const std::filesystem::path beside = source / "../shared/corpora/embroidery";
    if (std::filesystem::exists(beside / "reference.json")) {
        return beside;
    }
    return source / "../../shared/corpora/embroidery";
}

inline CQB_StitchCallbacks quiet_stitch_callbacks() {
    CQB_StitchCallbacks cb;
    cb.BeginShape = cb.EndShape = [](void*) {};
    cb.SetColor = [](std::uint32_t, void*) {};
    cb.MoveTo = cb.LineTo = [](double, double, void*) {};
    return cb;
}

// The blocks as the fixture writer lists them: "block R G B", then "S|J|M|C X1 Y1 X2 Y2" per
// record (J for both jump kinds, M for a long move).
inline std::string stitch_blocks_text(CQB_FileEmbroidery& reader) {
    std::ostringstream out;
    for (const auto& block : reader.Pattern()->blocks) {
        const std::uint32_t c = block->colour.ToColorRef();
        out << "block " << (c & 0xFF) << ' ' << ((c >> 8) & 0xFF) << ' ' << ((c >> 16) & 0xFF)
            << '\n';
        for (const CQB_EmbroideryStitch& s : block->stitches) {
            const char kind = s.kind == CQB_FileEmbroidery::kStitch        ? 'S'
                              : s.kind == CQB_FileEmbroidery::kColorChange ? 'C'
                              : s.kind == CQB_FileEmbroidery::kHusMove     ? 'M'
                                                                           : 'J';
            out << kind << ' ' << s.start_x << ' ' << s.start_y << ' ' << s.end_x << ' ' << s.end_y
                << '\n';
        }
    }
    return out.str();
}

}  // namespace tarnix::test
