// Reading stored texts of 2,000 and 20,000 glyphs from their elements (the XML parse is outside
// the timing): the glyphs are inserted first and the text is laid out once.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "document/objects/object.h"
#include "formats/project/plyx_v5.h"

namespace {

std::string text_element(int glyphs) {
    std::string xml = "<group_text justify=\"l\" lspace=\"0\" >\n";
    for (int k = 0; k < glyphs; ++k) {
        const int code = k % 40 == 39 ? 10 : 'a' + k % 26;
        xml += "<glyph id=\"" + std::to_string(k + 1) + "\" glyph_id=\"" + std::to_string(code) +
               "\" line=\"1\" ascent=\"0.75\" descent=\"0.25\" advance_width=\"0.5\" "
               "font_size=\"1\" em=\"96\" em_xmax=\"48\" em_ymax=\"72\" glyph_type=\"h\" >\n"
               "<path_list emw=\"1\" emh=\"1\" emx=\"0\" ><pth i=\"1\" t=\"e\" s=\"0\" "
               "pts=\"Mp:0,0 Lp:40,0 Lp:40,70 Lp:0,70 Z;\"/></path_list>\n</glyph>\n";
    }
    return xml + "</group_text>\n";
}

void BM_ReadText(benchmark::State& state) {
    const std::string xml = text_element(static_cast<int>(state.range(0)));
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                  XML_PARSE_HUGE);
    CQB_VemoPlyxV5 version;
    for (auto _ : state) {
        std::unique_ptr<CQB_VemoObject> text =
            version.ReadObjectElement("group_text", xmlDocGetRootElement(doc));
        benchmark::DoNotOptimize(text.get());
    }
    xmlFreeDoc(doc);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadText)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same load with freeing the text left out of the timing: what opening a file costs.
void BM_ReadTextWithoutFreeing(benchmark::State& state) {
    const std::string xml = text_element(static_cast<int>(state.range(0)));
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                  XML_PARSE_HUGE);
    CQB_VemoPlyxV5 version;
    for (auto _ : state) {
        std::unique_ptr<CQB_VemoObject> text =
            version.ReadObjectElement("group_text", xmlDocGetRootElement(doc));
        benchmark::DoNotOptimize(text.get());
        state.PauseTiming();
        text.reset();
        state.ResumeTiming();
    }
    xmlFreeDoc(doc);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadTextWithoutFreeing)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
