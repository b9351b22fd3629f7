// Writing and reading back an XML document of 100,000 elements with five attributes each; the
// reader is measured against libxml2's own xmlReadMemory over the same bytes.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

#include "core/text/color.h"
#include "core/xml/xml_reader.h"
#include "core/xml/xml_writer.h"

namespace {

constexpr int kElements = 100000;

void write_document(CQB_XmlWriterMemory& w) {
    CQB_XmlWriterOptions options;
    w.Begin(options);
    CQB_Color color;
    color.SetRgb(0.25, 0.5, 0.75);
    w.WriteRaw("<korrand version_major=\"6\">\n");
    for (int i = 0; i < kElements; ++i) {
        w.WriteRaw("<node id=\"");
        w.WriteInt32(i);
        w.WriteRaw("\" x=\"");
        w.WriteDouble(i * 0.125 + 1000.0 / 3.0);
        w.WriteRaw("\" y=\"");
        w.WriteDouble(-i * 1.5);
        w.WriteRaw("\" name=\"");
        w.WriteEscapedWide(L"shape <a> & \u00e9");
        w.WriteRaw("\" color=\"");
        w.WriteColor(color);
        w.WriteRaw("\" />\n");
    }
    w.WriteRaw("</korrand>");
    w.End();
}

const std::string& document() {
    static const std::string bytes = [] {
        CQB_XmlWriterMemory w;
        write_document(w);
        return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
    }();
    return bytes;
}

void BM_Write(benchmark::State& state) {
    for (auto _ : state) {
        CQB_XmlWriterMemory w;
        write_document(w);
        benchmark::DoNotOptimize(w.Size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document().size()));
}

void BM_ReadXmlReader(benchmark::State& state) {
    const std::string& bytes = document();
    for (auto _ : state) {
        CQB_XmlReader reader;
        if (!reader.LoadMemory(bytes.data(), bytes.size())) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(reader.GetRootElement());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_ReadLibxml2(benchmark::State& state) {
    const std::string& bytes = document();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                      nullptr, XML_PARSE_HUGE | XML_PARSE_NONET);
        if (doc == nullptr) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(xmlDocGetRootElement(doc));
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// Reading back every value through the typed getters, as the project reader does.
void BM_ReadAndWalk(benchmark::State& state) {
    const std::string& bytes = document();
    for (auto _ : state) {
        CQB_XmlReader reader;
        reader.LoadMemory(bytes.data(), bytes.size());
        double sum = 0;
        for (xmlNode* n = reader.GetRootElement()->children; n != nullptr; n = n->next) {
            if (n->type != XML_ELEMENT_NODE) {
                continue;
            }
            for (xmlAttr* a = n->properties; a != nullptr; a = a->next) {
                CQB_XmlNode value;
                value.SetFallbackUtf8(reinterpret_cast<const char*>(a->children->content));
                sum += value.GetDouble(0);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXmlReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLibxml2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndWalk)->Unit(benchmark::kMillisecond);

}  // namespace
