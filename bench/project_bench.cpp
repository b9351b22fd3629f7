// Saving and loading a project of 20 pages of 2,000 shapes with 50 nodes each, against libxml2
// alone on the same file (xmlReadMemory of its bytes, xmlDocDumpMemory of the parsed tree); and
// the path-data writer and parser over one million coordinates against std::to_chars and
// std::from_chars over the same doubles. Also one page of 10,000 and 20,000 shapes in a single
// layer, loaded against libxml2 parsing the same file: the load must grow linearly. And a
// version-4 project of 20 pages of 2,000 layer elements each, loaded against libxml2 parsing
// its bytes. And one version-4 "image" and one "pattern_fill" embedding a 4,000 x 3,000 JPEG,
// read, against decoding the same Base64 text with CQB_Base64Buffer and the JPEG with libjpeg.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/streams/base64.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/legacy/v4/plyx_v4.h"
#include "formats/project/plyx_path_data.h"
#include "formats/project/plyx_v5.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "bench/embedded_jpeg.h"
#include "bench/wobbly_polygon.h"

namespace {

constexpr int kPages = 20;
constexpr int kShapes = 2000;
constexpr int kNodes = 50;
// One million coordinates: 10,000 sub-paths of 50 nodes.
constexpr int kPathSubPaths = 10000;

const std::string& project_path() {
    static const std::string path = "/tmp/tarnix_project_bench.plyx5";
    return path;
}

CQB_FilePath file_path() {
    const std::string& p = project_path();
    return CQB_FilePath(std::wstring(p.begin(), p.end()));
}

// A closed polygon of kNodes nodes on a wobbly circle.
void add_polygon(CQB_VemoPathList& list, double cx, double cy, int seed) {
    add_wobbly_polygon(list, cx, cy, seed, kNodes);
}

std::unique_ptr<CQB_VemoDocument> make_document() {
    auto document = std::make_unique<CQB_VemoDocument>();
    for (int p = 0; p < kPages; ++p) {
        auto page = std::make_unique<CQB_VemoPage>(document.get());
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        for (int s = 0; s < kShapes; ++s) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            add_polygon(shape->path_list, (s % 50) * 50.0 + 0.37, (s / 50) * 50.0 + 0.11, s);
            layer->AdoptChild(std::move(shape));
        }
        page->GetRoot()->AdoptChild(std::move(layer));
        document->pages.push_back(std::move(page));
    }
    document->current_page = document->pages.front().get();
    return document;
}

CQB_VemoDocument& saved_document() {
    static std::unique_ptr<CQB_VemoDocument> document = [] {
        auto d = make_document();
        CQB_VemoPlyxV5 version;
        version.Save(file_path(), d.get(), kPlyxSaveNoPreview);
        return d;
    }();
    return *document;
}

const std::string& file_bytes() {
    static const std::string bytes = [] {
        saved_document();
        std::ifstream in(project_path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void BM_ProjectSave(benchmark::State& state) {
    CQB_VemoDocument& document = saved_document();
    for (auto _ : state) {
        CQB_VemoPlyxV5 version;
        benchmark::DoNotOptimize(version.Save(file_path(), &document, kPlyxSaveNoPreview));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file_bytes().size()));
}

void BM_ProjectLoad(benchmark::State& state) {
    saved_document();
    for (auto _ : state) {
        CQB_VemoDocument document;
        CQB_VemoPlyxV5 version;
        benchmark::DoNotOptimize(version.Load(file_path(), &document, 0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file_bytes().size()));
}

// libxml2 alone parsing the bytes into a tree, as the loads under measure do.
void parse_with_libxml(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                      nullptr, XML_PARSE_HUGE);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_LibxmlReadMemory(benchmark::State& state) {
    parse_with_libxml(state, file_bytes());
}

void BM_LibxmlDocDumpMemory(benchmark::State& state) {
    const std::string& bytes = file_bytes();
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_HUGE);
    for (auto _ : state) {
        xmlChar* out = nullptr;
        int size = 0;
        xmlDocDumpMemory(doc, &out, &size);
        benchmark::DoNotOptimize(out);
        xmlFree(out);
    }
    xmlFreeDoc(doc);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The path list of one million coordinates, and the same doubles (offsets added) as one array,
// for either rule of offsets.
template <class Offsets>
struct PathSample {
    CQB_VemoPathList list;
    std::vector<double> values;
    std::vector<std::string> texts;
    Offsets offsets;
};

template <class Offsets>
PathSample<Offsets>& path_sample(const Offsets& offsets) {
    static PathSample<Offsets>* sample = [&] {
        auto* s = new PathSample<Offsets>;
        s->offsets = offsets;
        for (int i = 0; i < kPathSubPaths; ++i) {
            add_polygon(s->list, (i % 100) * 50.0 + 0.37, (i / 100) * 50.0 + 0.11, i);
        }
        for (const auto& slot : s->list.subPaths) {
            std::size_t k = Offsets::kFirstPoint;
            for (const auto& node : slot->nodes) {
                s->values.push_back(node->x0 + s->offsets.x(k));
                s->values.push_back(node->y0 + s->offsets.y(k));
                ++k;
            }
            std::string text;
            tarnix::formats::write_path_data(*slot, s->offsets, text);
            s->texts.push_back(std::move(text));
        }
        return s;
    }();
    return *sample;
}

PathSample<tarnix::formats::PathDataOffsets>& path_sample() {
    return path_sample(tarnix::formats::PathDataOffsets{123456789u, 987654u, 1u});
}

PathSample<tarnix::formats::KeyedOffsets>& keyed_path_sample() {
    return path_sample(tarnix::formats::KeyedOffsets{4099u + 12345u, 263u + 987u, 1u});
}

// One page whose single layer holds `shapes` shapes, saved once per size.
const std::string& one_layer_file(int shapes) {
    static std::map<int, std::string> paths;
    std::string& path = paths[shapes];
    if (path.empty()) {
        path = "/tmp/tarnix_project_bench_layer_" + std::to_string(shapes) + ".plyx5";
        CQB_VemoDocument document;
        auto page = std::make_unique<CQB_VemoPage>(&document);
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        for (int s = 0; s < shapes; ++s) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            add_polygon(shape->path_list, (s % 100) * 50.0 + 0.37, (s / 100) * 50.0 + 0.11, s);
            layer->AdoptChild(std::move(shape));
        }
        page->GetRoot()->AdoptChild(std::move(layer));
        document.pages.push_back(std::move(page));
        document.current_page = document.pages.front().get();
        CQB_VemoPlyxV5 version;
        version.Save(CQB_FilePath(std::wstring(path.begin(), path.end())), &document,
                     kPlyxSaveNoPreview);
    }
    return path;
}

void BM_OneLayerLoad(benchmark::State& state) {
    const std::string& path = one_layer_file(static_cast<int>(state.range(0)));
    const CQB_FilePath file(std::wstring(path.begin(), path.end()));
    for (auto _ : state) {
        CQB_VemoDocument document;
        CQB_VemoPlyxV5 version;
        benchmark::DoNotOptimize(version.Load(file, &document, 0));
    }
}

void BM_OneLayerLibxmlRead(benchmark::State& state) {
    const std::string& path = one_layer_file(static_cast<int>(state.range(0)));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                      nullptr, XML_PARSE_HUGE);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}

// The version-4 file, written as its writer lays out pages, with tiles and a selection.
const std::string& v4_file_bytes() {
    static const std::string bytes = [] {
        std::ostringstream text;
        text << "<xml version=\"1.0\" encoding=\"UTF-8\">\n<korrand version_major=\"5\" "
                "version_minor=\"30\" product=\"tarnix2\">\n<vemo4_data mat_wu=\"12000\" "
                "mat_hu=\"24000\" mat_orientation=\"vertical\" mat_units=\"in\" >\n"
                "<pages current=\"0\">\n";
        for (int p = 0; p < kPages; ++p) {
            text << "<page id=\"" << p + 1 << "\" name=\"Page " << p + 1
                 << "\" color=\"255\" regmark=\"n\" >\n<tiles col_type=\"even\" "
                    "row_type=\"even\" col_even=\"2\" row_even=\"2\" >\n";
            for (int t = 0; t < 4; ++t) {
                text << "<tile l=\"" << t * 100 << "\" t=\"0\" r=\"" << t * 100 + 100
                     << "\" b=\"100\" active=\"true\" />\n";
            }
            text << "</tiles><selection><select id=\"" << p * kShapes + 1
                 << "\" />\n</selection><objects>";
            for (int s = 0; s < kShapes; ++s) {
                text << "<group_folder id=\"" << p * kShapes + s + 1 << "\" name=\"Layer " << s
                     << "\" library=\"\" layer_color=\"16711680\" visible=\"true\" "
                        "locked=\"false\" expanded=\"true\" >\n</group_folder>\n";
            }
            text << "</objects></page>\n";
        }
        text << "</pages>\n</vemo4_data>\n</korrand>\n</xml>\n";
        std::ofstream("/tmp/tarnix_project_bench.plyx4", std::ios::binary) << text.str();
        return text.str();
    }();
    return bytes;
}

void BM_V4ProjectLoad(benchmark::State& state) {
    const std::string& bytes = v4_file_bytes();
    const CQB_FilePath file(L"/tmp/tarnix_project_bench.plyx4");
    for (auto _ : state) {
        CQB_VemoDocument document;
        CQB_VemoPlyxV4 version;
        benchmark::DoNotOptimize(version.Load(file, &document, 0));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_V4LibxmlReadMemory(benchmark::State& state) {
    parse_with_libxml(state, v4_file_bytes());
}

// The stored copies go to a bench folder of their own.
void use_bench_assets() {
    static const bool done = [] {
        std::filesystem::create_directories("/tmp/tarnix_project_bench_assets");
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] =
            CQB_FilePath(L"/tmp/tarnix_project_bench_assets");
        return true;
    }();
    (void)done;
}

// One element read by the version-4 reader, over and over.
void read_v4_element(benchmark::State& state, const std::string& xml) {
    use_bench_assets();
    xmlDocPtr doc =
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_HUGE);
    CQB_VemoPlyxV4 version;
    for (auto _ : state) {
        std::unique_ptr<CQB_VemoObject> object =
            version.CreateObjectForElement(xmlDocGetRootElement(doc));
        benchmark::DoNotOptimize(object.get());
    }
    xmlFreeDoc(doc);
}

void BM_V4EmbeddedJpegImage(benchmark::State& state) {
    read_v4_element(state,
                    "<image img_data_type=\"jpg\" img_w=\"4000\" img_h=\"3000\" "
                    "img_data=\"" +
                        tarnix::bench::big_jpeg_base64() + "\" ></image>");
}

void BM_V4EmbeddedJpegPattern(benchmark::State& state) {
    read_v4_element(state,
                    "<shape><path_list emx=\"0\"><path i=\"1\" s=\"0\" t=\"e\" "
                    "pts=\"Mp:0,0 Lp:96,0 Lp:96,96 Z;\"/></path_list><pattern_fill "
                    "img_data_type=\"jpg\" img_w=\"4000\" img_h=\"3000\" img_data=\"" +
                        tarnix::bench::big_jpeg_base64() + "\" /></shape>");
}

// The floor under both: the Base64 decoded and the JPEG decoded to RGB rows by libjpeg.
void BM_Base64AndLibjpegDecode(benchmark::State& state) {
    const std::string& text = tarnix::bench::big_jpeg_base64();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarnix::bench::decode_base64_jpeg(text).data());
    }
}

template <class Sample>
void path_data_write(benchmark::State& state, Sample& s) {
    std::string text;
    for (auto _ : state) {
        for (const auto& slot : s.list.subPaths) {
            text.clear();
            tarnix::formats::write_path_data(*slot, s.offsets, text);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.values.size()));
}

void to_chars_over(benchmark::State& state, const std::vector<double>& values) {
    char buffer[64];
    for (auto _ : state) {
        for (double v : values) {
            auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
            benchmark::DoNotOptimize(r.ptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

template <class Sample>
void path_data_parse(benchmark::State& state, Sample& s,
                     tarnix::formats::PathTextRules rules = tarnix::formats::PathTextRules::kLater) {
    for (auto _ : state) {
        CQB_VemoPathList list;
        std::int32_t status = 0;
        for (const std::string& text : s.texts) {
            tarnix::formats::parse_path_data(list, text, s.offsets, status, rules);
        }
        benchmark::DoNotOptimize(list.subPaths.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.values.size()));
}

void from_chars_over(benchmark::State& state, const std::vector<double>& values) {
    std::vector<std::string> numbers;
    numbers.reserve(values.size());
    for (double v : values) {
        char buffer[64];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
        numbers.emplace_back(buffer, r.ptr);
    }
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& n : numbers) {
            double v = 0;
            std::from_chars(n.data(), n.data() + n.size(), v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void BM_PathDataWrite(benchmark::State& state) {
    path_data_write(state, path_sample());
}
void BM_ToChars(benchmark::State& state) {
    to_chars_over(state, path_sample().values);
}
void BM_PathDataParse(benchmark::State& state) {
    path_data_parse(state, path_sample());
}
void BM_FromChars(benchmark::State& state) {
    from_chars_over(state, path_sample().values);
}
// The keyed offsets of the older versions over the same polygons.
void BM_KeyedPathDataWrite(benchmark::State& state) {
    path_data_write(state, keyed_path_sample());
}
void BM_KeyedToChars(benchmark::State& state) {
    to_chars_over(state, keyed_path_sample().values);
}
void BM_KeyedPathDataParse(benchmark::State& state) {
    path_data_parse(state, keyed_path_sample());
}
void BM_KeyedFromChars(benchmark::State& state) {
    from_chars_over(state, keyed_path_sample().values);
}
// Version 3 reads the same keyed texts under its own rules; its floor is BM_KeyedFromChars.
void BM_V3PathDataParse(benchmark::State& state) {
    path_data_parse(state, keyed_path_sample(), tarnix::formats::PathTextRules::kVersion3);
}

BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LibxmlDocDumpMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LibxmlReadMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneLayerLoad)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneLayerLibxmlRead)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_V4ProjectLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_V4LibxmlReadMemory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_V4EmbeddedJpegImage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_V4EmbeddedJpegPattern)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Base64AndLibjpegDecode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PathDataWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathDataParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyedPathDataWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyedToChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyedPathDataParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyedFromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_V3PathDataParse)->Unit(benchmark::kMillisecond);

}  // namespace
