// The selection's property work on a large page: select same, a common fill colour over
// everything, and a font change on many texts, against a plain walk of the same tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/color.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/page/selection_list.h"
#include "document/page/selection_properties.h"
#include "document/text/font.h"
#include "document/text/font_face_cache.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"

namespace {

CQB_Color rgb(double r, double g, double b) {
    CQB_Color c;
    c.SetRgb(r, g, b);
    return c;
}

// 10,000 shapes: 2,500 groups of four, each inside two more groups (three deep). Every other
// inner group has one child of another colour, so it is searched rather than taken whole.
std::unique_ptr<CQB_VemoPage> make_page() {
    auto page = std::make_unique<CQB_VemoPage>(nullptr);
    for (int g = 0; g < 2500; ++g) {
        auto outer = std::make_unique<CQB_VemoObjectGroup>();
        auto middle = std::make_unique<CQB_VemoObjectGroup>();
        auto inner = std::make_unique<CQB_VemoObjectGroup>();
        for (int i = 0; i < 4; ++i) {
            auto shape = std::make_unique<CQB_VemoObject>();
            shape->kind = kKindShape;
            shape->path_list.AddRectangle(g * 10.0, i * 10.0, g * 10.0 + 8, i * 10.0 + 8);
            shape->fill_color = (g % 2 == 1 && i == 3) ? rgb(0, 0, 1) : rgb(1, 0, 0);
            inner->AdoptChild(std::move(shape));
        }
        middle->AdoptChild(std::move(inner));
        outer->AdoptChild(std::move(middle));
        page->GetRoot()->AdoptChild(std::move(outer));
    }
    return page;
}

int count_red(const CQB_VemoObject& object, const CQB_Color& red) {
    if (!object.children.empty()) {
        int n = 0;
        for (const auto& child : object.children) {
            n += count_red(*child, red);
        }
        return n;
    }
    CQB_Color c;
    object.GetFillColor(&c);
    return c.IsEqual(red) ? 1 : 0;
}

void BM_PlainWalkReadingFillColours(benchmark::State& state) {
    auto page = make_page();
    const CQB_Color red = rgb(1, 0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(count_red(*page->GetRoot(), red));
    }
}
BENCHMARK(BM_PlainWalkReadingFillColours)->Unit(benchmark::kMicrosecond);

void BM_SelectSameFillColor(benchmark::State& state) {
    auto page = make_page();
    const CQB_Color red = rgb(1, 0, 0);
    for (auto _ : state) {
        tarnix::document::SelectSameFillColor(page->selection, red, page.get());
        benchmark::DoNotOptimize(page->selection.objects.size());
    }
}
BENCHMARK(BM_SelectSameFillColor)->Unit(benchmark::kMicrosecond);

void BM_GetCommonFillColorOfEverything(benchmark::State& state) {
    auto page = make_page();
    for (const auto& child : page->GetRoot()->children) {
        page->selection.objects.push_back(child.get());
    }
    // Every group shares the colour, so the whole selection is compared.
    for (auto& child : page->GetRoot()->children) {
        CQB_VemoObject* inner = child->children[0]->children[0].get();
        for (auto& shape : inner->children) {
            shape->fill_color = rgb(1, 0, 0);
        }
    }
    for (auto _ : state) {
        CQB_Color c;
        benchmark::DoNotOptimize(tarnix::document::GetCommonFillColor(page->selection, &c));
    }
}
BENCHMARK(BM_GetCommonFillColorOfEverything)->Unit(benchmark::kMicrosecond);

void BM_ApplyFont(benchmark::State& state) {
    ClearFontFaces();
    CQB_VemoFont fonts[2];
    fonts[0].CreateFromFile(CQB_FilePath(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    fonts[1].CreateFromFile(
        CQB_FilePath(L"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"));
    CQB_VemoPage page(nullptr);
    for (int t = 0; t < 100; ++t) {
        auto text = std::make_unique<CQB_VemoObjectGroupText>();
        for (int i = 0; i < 200; ++i) {
            auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
            CQB_VemoGlyphRequest request;
            request.character = U"the quick brown fox jumps over a lazy dog "[i % 42];
            request.font = &fonts[0];
            glyph->LoadOutline(request);
            glyph->SetFontSize(0.25, false, 0);
            text->InsertGlyphAtCaret(std::move(glyph), nullptr);
        }
        page.selection.objects.push_back(text.get());
        page.GetRoot()->AdoptChild(std::move(text));
    }
    int which = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarnix::document::ApplyFont(page.selection, fonts[which], nullptr,
                                                             nullptr, true, nullptr));
        which = 1 - which;
    }
    ClearFontFaces();
}
BENCHMARK(BM_ApplyFont)->Unit(benchmark::kMillisecond);

}  // namespace
