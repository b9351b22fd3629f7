// Fuzz target: font file bytes opened as a font file, as a single-line font and as a glyph
// set, their outlines and coverage read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/files/file_path.h"
#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "document/text/glyph_set.h"
#include "fuzz/fuzz_files.h"

namespace {

// A private folder for this run; the face cache keys faces by path, so every input gets
// its faces closed before the file is written again.
const std::string& font_outline_folder() {
    static const std::string folder = tarnix::fuzz::make_work_folder("font");
    return folder;
}

void load_outlines(const std::string& path) {
    CQB_WString wide;
    wide.SetUtf8(path.c_str());
    CQB_VemoFont font;
    if (!font.CreateFromFile(CQB_FilePath(wide.c_str()))) {
        return;
    }
    for (char32_t c : {U'A', U'O', U' ', U'\n', char32_t{0}, char32_t{0x1D400}}) {
        CQB_VemoObjectGlyph glyph;
        CQB_VemoGlyphRequest request;
        request.character = c;
        request.font = &font;
        glyph.LoadOutline(request);
    }
    CQB_VemoGlyphSet set;
    set.Build(font, nullptr, true);
    set.GlyphAt(100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    ClearFontFaces();
    for (const char* name : {"/font.ttf", "/font.opf"}) {
        const std::string path = font_outline_folder() + name;
        if (tarnix::fuzz::write_file(path, data, size)) {
            load_outlines(path);
            ClearFontFaces();
            std::remove(path.c_str());
        }
    }
    return 0;
}
