// Fonts: gathering the installed font list at start-up, and loading 1,000 glyph outlines.
#include <benchmark/benchmark.h>

#include "core/files/file_path.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/glyph_outline.h"
#include "document/text/installed_fonts.h"

namespace {

// What the main window does at start-up for the installed fonts: list, sort, drop repeats.
void BM_GatherInstalledFontList(benchmark::State& state) {
    size_t fonts = 0;
    for (auto _ : state) {
        tarnix::document::forget_installed_faces();
        CQB_VemoFontCache lists;
        lists.EnumerateSystemFonts(lists.availableFonts);
        lists.SortFontListAndRemoveDuplicates(lists.availableFonts);
        fonts = lists.availableFonts.size();
        benchmark::DoNotOptimize(fonts);
    }
    state.counters["families"] = static_cast<double>(fonts);
}
BENCHMARK(BM_GatherInstalledFontList)->Unit(benchmark::kMillisecond);

void load_glyphs(benchmark::State& state, CQB_VemoFont* font) {
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Printable Latin characters, as typed text would use them.
            const char32_t c = 0x21 + static_cast<char32_t>(i % 94);
            CQB_VemoObjectGlyph glyph;
            CQB_VemoGlyphRequest request;
            request.character = c;
            request.font = font;
            benchmark::DoNotOptimize(glyph.LoadOutline(request));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Load1000GlyphsFromFontFile(benchmark::State& state) {
    CQB_VemoFont font;
    if (!font.CreateFromFile(CQB_FilePath(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    load_glyphs(state, &font);
}
BENCHMARK(BM_Load1000GlyphsFromFontFile)->Unit(benchmark::kMillisecond);

void BM_Load1000GlyphsFromInstalledFont(benchmark::State& state) {
    CQB_VemoFont font;
    font.CreateByName(L"DejaVu Sans");
    font.ResetHeight();
    load_glyphs(state, &font);
}
BENCHMARK(BM_Load1000GlyphsFromInstalledFont)->Unit(benchmark::kMillisecond);

}  // namespace
