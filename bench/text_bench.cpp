// Text: typing characters one at a time into plain, arched and on-path text, each keystroke
// laying the text out again.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "document/objects/path_object.h"
#include "document/text/arched_text.h"
#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/path_text.h"
#include "document/text/text_object.h"
#include "geometry/path/sub_path.h"

namespace {

// Glyphs of printable Latin text with a line break every 40 characters (plain text only).
std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> make_glyphs(CQB_VemoFont& font, int count,
                                                              int layout, bool breaks) {
    std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs;
    for (int i = 0; i < count; ++i) {
        char32_t c = U"the quick brown fox jumps over a lazy dog "[i % 42];
        if (breaks && i % 40 == 39) {
            c = U'\n';
        }
        auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
        CQB_VemoGlyphRequest request;
        request.character = c;
        request.font = &font;
        request.layoutKind = layout;
        glyph->LoadOutline(request);
        glyph->SetFontSize(0.25, false, 0);
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

// A gently waving open guide 1,000 inches long.
std::unique_ptr<CQB_VemoObjectPath> make_guide() {
    auto guide = std::make_unique<CQB_VemoObjectPath>();
    auto sub_path = std::make_unique<CQB_VemoSubPath>();
    sub_path->MoveTo(0, 0);
    for (int i = 1; i <= 200; ++i) {
        sub_path->LineTo(i * 480.0, 200.0 * std::sin(i * 0.3));
    }
    guide->path_list.AddSubPath(std::move(sub_path));
    return guide;
}

template <class Text>
void type_into(benchmark::State& state, int layout, bool breaks, bool on_guide) {
    ClearFontFaces();
    CQB_VemoFont font;
    font.CreateFromFile(CQB_FilePath(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const int count = static_cast<int>(state.range(0));
    auto guide = make_guide();
    for (auto _ : state) {
        state.PauseTiming();
        auto glyphs = make_glyphs(font, count, layout, breaks);
        auto text = std::make_unique<Text>();
        if constexpr (std::is_same_v<Text, CQB_VemoObjectGroupTextPath>) {
            if (on_guide) {
                text->SetGuide(guide.get());
            }
        }
        state.ResumeTiming();
        for (auto& glyph : glyphs) {
            text->InsertGlyphAtCaret(std::move(glyph), nullptr);
        }
        state.PauseTiming();
        text.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_key"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ClearFontFaces();
}

void BM_TypePlain(benchmark::State& state) {
    type_into<CQB_VemoObjectGroupText>(state, 0, true, false);
}
void BM_TypeArched(benchmark::State& state) {
    type_into<CQB_VemoObjectGroupTextArch>(state, 3, false, false);
}
void BM_TypeOnPath(benchmark::State& state) {
    type_into<CQB_VemoObjectGroupTextPath>(state, 2, false, true);
}

// 250 to 1,000 characters: the cost per keystroke grows with the text (every glyph is shown
// again), the cost of the whole run with its square; a quadratic relayout would add a cube.
BENCHMARK(BM_TypePlain)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeArched)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeOnPath)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
