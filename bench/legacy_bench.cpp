// Version-1 model: a group of 200 glyphs of 60 points each read, placed and converted with the
// normal style and with shadow and blackout; beside it Clipper's ClipperOffset growing the same
// outlines by the same distance, as the outside reference for the shadow's offset. The load of a
// version-1 file of 20 groups of 20 such glyphs, half of them shadowed, and of a version-2 file
// of 20 pages of 50 layers and the same pages as a version-3 file, each beside libxml2 alone
// parsing the same bytes (xmlReadMemory). A version-2 "image" and "pattern_fill" that embed a
// 4,000 x 3,000 JPEG, beside the Base64 decoded and the JPEG decoded by libjpeg directly. The
// save and load of a version-2 project of 20 pages of 2,000 shapes and a text of 200 glyphs,
// beside libxml2 dumping (xmlDocDumpMemory) and parsing (xmlReadMemory) the same bytes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <libxml/parser.h>
#include <polyclipping/clipper.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bench/embedded_jpeg.h"
#include "core/files/file_path.h"
#include "core/xml/xml_reader.h"
#include "document/doc/document.h"
#include "document/fills/image_object.h"
#include "document/instance/app_folders.h"
#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/objects/object_root.h"
#include "document/text/glyph.h"
#include "document/text/text_object.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx_xml.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"
#include "formats/legacy/v3/plyx_v3.h"
#include "formats/legacy/v1/cricut_kinds.h"
#include "formats/legacy/v1/plyx_v1.h"

namespace {

constexpr int kGlyphs = 200;
constexpr int kPoints = 60;
// 3 % of the 1024-unit em and the extra thousandth, as a shadow of the default size.
constexpr double kShadowDistance = 0.031 * 1024;

// A wavy ring of kPoints line points inside the em box; glyph g turns it a little.
std::vector<std::pair<double, double>> legacy_bench_ring(int g) {
    std::vector<std::pair<double, double>> ring;
    for (int i = 0; i < kPoints; ++i) {
        const double t = 2 * M_PI * i / kPoints + g * 0.01;
        const double r = 380 + 60 * std::sin(5 * t);
        ring.emplace_back(512 + r * std::cos(t), 512 + r * std::sin(t));
    }
    return ring;
}

std::string legacy_bench_text(const char* style) {
    std::string text = "<group_data w=\"40\" h=\"1\">\n";
    char buf[160];
    for (int g = 0; g < kGlyphs; ++g) {
        std::snprintf(buf, sizeof buf,
                      "<glyph id=\"65\" x=\"%g\" y=\"0\" w=\"0.2\" h=\"1\" style=\"%s\" "
                      "advance_width=\"1024\">\n<outlines emw=\"1024\" emh=\"1024\">\n<path>\n",
                      g * 0.2, style);
        text += buf;
        for (const auto& [x, y] : legacy_bench_ring(g)) {
            std::snprintf(buf, sizeof buf, "<pt x=\"%.3f\" y=\"%.3f\" t=\"l\" />\n", x, y);
            text += buf;
        }
        text += "</path>\n</outlines>\n</glyph>\n";
    }
    return text + "</group_data>\n";
}

void legacy_bench_read_and_convert(benchmark::State& state, const char* style) {
    const std::string text = legacy_bench_text(style);
    for (auto _ : state) {
        CQB_XmlReader reader;
        reader.LoadMemory(text.data(), text.size());
        CQB_CricutObjectGroup group;
        group.ReadXml(reader.GetRootElement());
        CQB_VemoObjectGroup target;
        group.ConvertInto(&target, 0);
        benchmark::DoNotOptimize(target.ChildPointers().size());
    }
}

void BM_LegacyGroupNormal(benchmark::State& state) {
    legacy_bench_read_and_convert(state, "normal");
}
BENCHMARK(BM_LegacyGroupNormal)->Unit(benchmark::kMillisecond);

void BM_LegacyGroupShadowBlackout(benchmark::State& state) {
    legacy_bench_read_and_convert(state, "shadow_blackout");
}
BENCHMARK(BM_LegacyGroupShadowBlackout)->Unit(benchmark::kMillisecond);

// The reference: the same 200 rings offset by the same distance, at 1/64 unit resolution.
void BM_ClipperOffsetReference(benchmark::State& state) {
    std::vector<ClipperLib::Path> rings;
    for (int g = 0; g < kGlyphs; ++g) {
        ClipperLib::Path ring;
        for (const auto& [x, y] : legacy_bench_ring(g)) {
            ring.emplace_back(std::llround(x * 64), std::llround(y * 64));
        }
        rings.push_back(std::move(ring));
    }
    for (auto _ : state) {
        std::size_t total = 0;
        for (const ClipperLib::Path& ring : rings) {
            ClipperLib::ClipperOffset offset(160);
            offset.AddPath(ring, ClipperLib::jtSquare, ClipperLib::etClosedPolygon);
            ClipperLib::Paths out;
            offset.Execute(out, kShadowDistance * 64);
            total += out.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ClipperOffsetReference)->Unit(benchmark::kMillisecond);

constexpr int kFileGroups = 20;
constexpr int kFileGlyphs = 20;

// The file: groups of style normal and shadow in turn, one line of glyphs each.
const std::string& legacy_bench_file_bytes() {
    static const std::string bytes = [] {
        std::string text =
            "<xml version=\"1.0\">\n<korrand version_major=\"1\" version_minor=\"0\">\n"
            "<cricut_data mat_size_x=\"12\" mat_size_y=\"12\">\n";
        char buf[200];
        for (int g = 0; g < kFileGroups; ++g) {
            const char* style = g % 2 == 0 ? "normal" : "shadow";
            std::snprintf(buf, sizeof buf, "<group_data x=\"0\" y=\"%g\" style=\"%s\">\n", g * 0.5,
                          style);
            text += buf;
            for (int k = 0; k < kFileGlyphs; ++k) {
                std::snprintf(buf, sizeof buf,
                              "<glyph id=\"65\" x=\"%g\" y=\"0\" w=\"0.4\" h=\"0.4\" "
                              "style=\"%s\" advance_width=\"1024\">\n"
                              "<outlines emw=\"1024\" emh=\"1024\">\n<path>\n",
                              k * 0.5, style);
                text += buf;
                for (const auto& [x, y] : legacy_bench_ring(g * kFileGlyphs + k)) {
                    std::snprintf(buf, sizeof buf, "<pt x=\"%.3f\" y=\"%.3f\" t=\"l\" />\n", x, y);
                    text += buf;
                }
                text += "</path>\n</outlines>\n</glyph>\n";
            }
            text += "</group_data>\n";
        }
        return text + "</cricut_data>\n</korrand>\n</xml>\n";
    }();
    return bytes;
}

const std::string& legacy_bench_file_path() {
    static const std::string path = [] {
        const std::string name =
            (std::filesystem::temp_directory_path() / "tarnix_legacy_bench.plyx").string();
        std::ofstream(name, std::ios::binary) << legacy_bench_file_bytes();
        return name;
    }();
    return path;
}

void BM_LegacyV1FileLoad(benchmark::State& state) {
    const std::string& name = legacy_bench_file_path();
    const CQB_FilePath file(std::wstring(name.begin(), name.end()));
    for (auto _ : state) {
        CQB_VemoDocument document;
        CQB_VemoPlyxV1 version;
        benchmark::DoNotOptimize(version.Load(file, &document, 0));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(legacy_bench_file_bytes().size()));
}
BENCHMARK(BM_LegacyV1FileLoad)->Unit(benchmark::kMillisecond);

// The reference: libxml2 alone parsing the same bytes into a tree, as the load does first.
void BM_LegacyV1LibxmlReadMemory(benchmark::State& state) {
    const std::string& bytes = legacy_bench_file_bytes();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                      nullptr, XML_PARSE_HUGE);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LegacyV1LibxmlReadMemory)->Unit(benchmark::kMillisecond);

constexpr int kV2Pages = 20;
constexpr int kV2Layers = 50;

// The "vemo_data" layout: each layer holds one shape with its name and id.
std::string legacy_bench_v2_text() {
    std::string text =
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n<korrand version_major=\"2\" "
        "version_minor=\"44\">\n<vemo_data mat_wu=\"24000\" mat_hu=\"12000\" "
        "mat_units=\"in\" tool_type=\"arrow\" >\n<pages current=\"0\">\n";
    char buf[200];
    int id = 1;
    for (int p = 0; p < kV2Pages; ++p) {
        std::snprintf(buf, sizeof buf, "<page id=\"%d\" name=\"Page %d\" color=\"255\" >\n",
                      p + 1, p + 1);
        text += buf;
        text += "<selection></selection>\n<layers current=\"0\">\n";
        for (int l = 0; l < kV2Layers; ++l) {
            std::snprintf(buf, sizeof buf,
                          "<layer name=\"Layer %d\" color=\"%d\" visible=\"true\" "
                          "locked=\"false\">\n<objects><shape id=\"%d\" name=\"s\" />"
                          "</objects>\n</layer>\n",
                          l, l * 4099, id++);
            text += buf;
        }
        text += "</layers>\n</page>\n";
    }
    return text + "</pages>\n</vemo_data>\n</korrand>\n</xml>\n";
}

std::string legacy_bench_v2_file(const std::string& text) {
    const std::string path = "/tmp/tarnix_legacy_bench_" + std::to_string(::getpid()) + ".plyx2";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void BM_LegacyV2Load(benchmark::State& state) {
    const std::string text = legacy_bench_v2_text();
    const std::string path = legacy_bench_v2_file(text);
    const CQB_FilePath file(std::wstring(path.begin(), path.end()));
    for (auto _ : state) {
        CQB_VemoDocument document;
        CQB_VemoPlyxV2 v2;
        benchmark::DoNotOptimize(v2.Load(file, &document, 0));
        benchmark::DoNotOptimize(document.pages.size());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LegacyV2Load)->Unit(benchmark::kMillisecond);

// The reference: the same bytes parsed into a libxml2 tree and freed.
void BM_LegacyV2XmlReadMemory(benchmark::State& state) {
    const std::string text = legacy_bench_v2_text();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "in.plyx2",
                                      nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LegacyV2XmlReadMemory)->Unit(benchmark::kMillisecond);

// 2,000 shapes of 50 nodes: "outlines" written, then read back.
constexpr int kV2OutlineShapes = 2000;
constexpr int kV2OutlineNodes = 50;

std::vector<std::unique_ptr<CQB_VemoObjectShape>> legacy_bench_v2_shapes() {
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> shapes;
    for (int k = 0; k < kV2OutlineShapes; ++k) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        for (int n = 0; n < kV2OutlineNodes; ++n) {
            const double a = n * 0.1256637 + k;
            auto node = tarnix::geometry::make_node(k + std::cos(a) * 1.234567, std::sin(a) * 7.654321);
            if (n == 0) {
                shape->path_list.BeginSubPathWithNode(std::move(node), 0);
            } else {
                shape->path_list.AddNode(std::move(node));
            }
        }
        shape->path_list.FinishOpenSubPath(0);
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

void BM_LegacyV2OutlinesWriteRead(benchmark::State& state) {
    const auto shapes = legacy_bench_v2_shapes();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& shape : shapes) {
            tarnix::formats::ProjectTextWriter writer;
            CQB_VemoPlyxV2::WriteObjectOutlines(*shape, writer);
            const std::string& text = writer.Text();
            bytes += text.size();
            CQB_XmlReader reader;
            reader.LoadMemory(text.data(), text.size());
            CQB_VemoObjectShape back;
            CQB_VemoPlyxV2 v2;
            v2.ReadOutlines(back, reader.GetRootElement());
            benchmark::DoNotOptimize(back.path_list.subPaths.size());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_LegacyV2OutlinesWriteRead)->Unit(benchmark::kMillisecond);

// The reference: the same coordinates through std::to_chars and std::from_chars alone.
void BM_LegacyV2OutlinesCharconv(benchmark::State& state) {
    const auto shapes = legacy_bench_v2_shapes();
    char buffer[64];
    for (auto _ : state) {
        double sum = 0;
        for (const auto& shape : shapes) {
            for (const auto& sub_path : shape->path_list.subPaths) {
                for (const auto& node : sub_path->nodes) {
                    for (const double v : {node->x0, node->y0}) {
                        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
                        double back = 0;
                        std::from_chars(buffer, end, back);
                        sum += back;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LegacyV2OutlinesCharconv)->Unit(benchmark::kMillisecond);

// The same pages under "vemo3_data", read by the version-3 reader: the frame, the mat, the page
// placing and the tiles; the page's layers are not part of this layout.
std::string legacy_bench_v3_text() {
    std::string text = legacy_bench_v2_text();
    for (std::size_t at = text.find("vemo_data"); at != std::string::npos;
         at = text.find("vemo_data", at)) {
        text.replace(at, 9, "vemo3_data");
        at += 10;
    }
    return text;
}

void BM_LegacyV3Load(benchmark::State& state) {
    const std::string text = legacy_bench_v3_text();
    const std::string path = "/tmp/tarnix_legacy_bench_" + std::to_string(::getpid()) + ".plyx3";
    std::ofstream(path, std::ios::binary) << text;
    const CQB_FilePath file(std::wstring(path.begin(), path.end()));
    for (auto _ : state) {
        CQB_VemoDocument document;
        CQB_VemoPlyxV3 v3;
        benchmark::DoNotOptimize(v3.Load(file, &document, 0));
        benchmark::DoNotOptimize(document.pages.size());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LegacyV3Load)->Unit(benchmark::kMillisecond);

void BM_LegacyV3XmlReadMemory(benchmark::State& state) {
    const std::string text = legacy_bench_v3_text();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "in.plyx3",
                                      nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LegacyV3XmlReadMemory)->Unit(benchmark::kMillisecond);

// One version-2 element read over and over; its stored copies go to a bench folder.
template <class Object>
void legacy_bench_read_v2_element(benchmark::State& state, const std::string& xml) {
    static const bool assets = [] {
        std::filesystem::create_directories("/tmp/tarnix_legacy_bench_assets");
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] =
            CQB_FilePath(L"/tmp/tarnix_legacy_bench_assets");
        return true;
    }();
    (void)assets;
    xmlDocPtr doc =
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_HUGE);
    CQB_VemoPlyxV2 v2;
    for (auto _ : state) {
        Object object;
        benchmark::DoNotOptimize(v2.ReadObjectByKind(object, xmlDocGetRootElement(doc)));
    }
    xmlFreeDoc(doc);
}

void BM_LegacyV2EmbeddedJpegImage(benchmark::State& state) {
    legacy_bench_read_v2_element<CQB_VemoObjectImage>(
        state, "<image img_data_type=\"jpg\" img_w=\"4000\" img_h=\"3000\" img_data=\"" +
                   tarnix::bench::big_jpeg_base64() + "\" ></image>");
}
BENCHMARK(BM_LegacyV2EmbeddedJpegImage)->Unit(benchmark::kMillisecond);

void BM_LegacyV2EmbeddedJpegPattern(benchmark::State& state) {
    legacy_bench_read_v2_element<CQB_VemoObjectShape>(
        state,
        "<shape><outlines emw=\"1\" emh=\"1\" emx=\"0\"><path i=\"1\" s=\"0\"><pt i=\"1\" "
        "x=\"0\" y=\"0\" t=\"l\" /><pt i=\"2\" x=\"96\" y=\"0\" t=\"l\" /><pt i=\"3\" "
        "x=\"96\" y=\"96\" t=\"l\" /></path></outlines><pattern_fill img_data_type=\"jpg\" "
        "img_w=\"4000\" img_h=\"3000\" img_data=\"" +
            tarnix::bench::big_jpeg_base64() + "\" /></shape>");
}
BENCHMARK(BM_LegacyV2EmbeddedJpegPattern)->Unit(benchmark::kMillisecond);

// The floor under both: the Base64 decoded and the JPEG decoded to RGB rows by libjpeg.
void BM_LegacyBase64AndLibjpegDecode(benchmark::State& state) {
    const std::string& text = tarnix::bench::big_jpeg_base64();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarnix::bench::decode_base64_jpeg(text).data());
    }
}
BENCHMARK(BM_LegacyBase64AndLibjpegDecode)->Unit(benchmark::kMillisecond);

// 20 pages of the version-2 layout under version 3, each a layer of 100 shapes of 50 nodes:
// 2,000 shapes read through the version-3 attribute reader and the outlines.
constexpr int kV3LayoutPages = 20;
constexpr int kV3LayoutShapes = 2000;
constexpr int kV3LayoutNodes = 50;

std::string legacy_bench_v3_layout2_text() {
    std::string text =
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n<korrand version_major=\"3\" "
        "version_minor=\"10\">\n<vemo2_data mat_wu=\"24000\" mat_hu=\"12000\" "
        "mat_units=\"in\" tool_type=\"arrow\" >\n<pages current=\"0\">\n";
    char buf[400];
    int id = 1;
    for (int p = 0; p < kV3LayoutPages; ++p) {
        std::snprintf(buf, sizeof buf,
                      "<page id=\"%d\" name=\"Page %d\" color=\"255\" >\n<layers>\n"
                      "<layer name=\"Cut\" color=\"255\" visible=\"true\">\n<objects>\n",
                      p + 1, p + 1);
        text += buf;
        for (int s = 0; s < kV3LayoutShapes / kV3LayoutPages; ++s) {
            std::snprintf(buf, sizeof buf,
                          "<shape id=\"%d\" name=\"\" library=\"\" layer_color=\"255\" "
                          "visible=\"true\" locked=\"false\" expanded=\"false\" "
                          "fill_type=\"color\" fill_color=\"%d\" stroke_type=\"color\" "
                          "stroke_color=\"0\" cutdraw_type=\"cut\" style=\"normal\" "
                          "shadow_size=\"0\" selected=\"false\" >\n"
                          "<outlines emw=\"1\" emh=\"1\">\n<path i=\"1\" t=\"u\">\n",
                          id++, s * 131);
            text += buf;
            // A wavy ring of an inch or so, each shape a little turned.
            for (int i = 0; i < kV3LayoutNodes; ++i) {
                const double t = 2 * M_PI * i / kV3LayoutNodes + s * 0.01;
                const double r = 0.5 + 0.1 * std::sin(5 * t);
                std::snprintf(buf, sizeof buf,
                              "<pt x=\"%.4f\" y=\"%.4f\" t=\"l\" a=\"p\" />\n",
                              1 + (s % 10) + r * std::cos(t), 1 + (s / 10) + r * std::sin(t));
                text += buf;
            }
            text += "</path>\n</outlines>\n</shape>\n";
        }
        text += "</objects>\n</layer>\n</layers>\n</page>\n";
    }
    return text + "</pages>\n</vemo2_data>\n</korrand>\n</xml>\n";
}

void BM_LegacyV3Layout2Load(benchmark::State& state) {
    const std::string text = legacy_bench_v3_layout2_text();
    const std::string path =
        "/tmp/tarnix_legacy_bench_l2_" + std::to_string(::getpid()) + ".plyx3";
    std::ofstream(path, std::ios::binary) << text;
    const CQB_FilePath file(std::wstring(path.begin(), path.end()));
    for (auto _ : state) {
        CQB_VemoDocument document;
        CQB_VemoPlyxV3 v3;
        benchmark::DoNotOptimize(v3.Load(file, &document, 0));
        benchmark::DoNotOptimize(document.pages.size());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LegacyV3Layout2Load)->Unit(benchmark::kMillisecond);

void BM_LegacyV3Layout2XmlReadMemory(benchmark::State& state) {
    const std::string text = legacy_bench_v3_layout2_text();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "in.plyx3",
                                      nullptr, XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LegacyV3Layout2XmlReadMemory)->Unit(benchmark::kMillisecond);

// A version-2 project of texts: 20 pages, each of 2,000 four-node shapes and one text of 200
// glyphs with square outlines.
constexpr int kV2TextPages = 20;
constexpr int kV2TextShapes = 2000;
constexpr int kV2TextGlyphs = 200;

void legacy_bench_square(CQB_VemoObject& object, double x, double size) {
    object.path_list.MoveTo(x, 0, 0);
    object.path_list.LineTo(x + size, 0);
    object.path_list.LineTo(x + size, size);
    object.path_list.LineTo(x, 0);
    object.path_list.FinishOpenSubPath(0);
    object.TransformPaths(CQB_Matrix3x3{}, 0);
}

void legacy_bench_text_document(CQB_VemoDocument& document) {
    for (int p = 0; p < kV2TextPages; ++p) {
        auto page = std::make_unique<CQB_VemoPage>(&document);
        CQB_VemoObject& root = *page->GetRoot();
        for (int k = 0; k < kV2TextShapes; ++k) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            legacy_bench_square(*shape, k * 2.0, 1.5);
            root.AdoptChild(std::move(shape));
        }
        auto text = std::make_unique<CQB_VemoObjectGroupText>();
        std::vector<std::unique_ptr<CQB_VemoObjectGlyph>> glyphs;
        for (int g = 0; g < kV2TextGlyphs; ++g) {
            auto glyph = std::make_unique<CQB_VemoObjectGlyph>();
            glyph->glyph_id = static_cast<char32_t>('a' + g % 26);
            glyph->advance = 80;
            glyph->font_size = 1;
            legacy_bench_square(*glyph, 0, 60);
            glyphs.push_back(std::move(glyph));
        }
        text->InsertGlyphs(std::move(glyphs));
        root.AdoptChild(std::move(text));
        document.pages.push_back(std::move(page));
    }
    document.current_page = document.pages.front().get();
}

std::string legacy_bench_read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string& legacy_bench_text_path() {
    static const std::string path = [] {
        const std::string made =
            "/tmp/tarnix_legacy_bench_text_" + std::to_string(::getpid()) + ".plyx2";
        CQB_VemoDocument document;
        legacy_bench_text_document(document);
        CQB_VemoPlyxV2 v2;
        v2.Save(CQB_FilePath(std::wstring(made.begin(), made.end())), &document,
                kPlyxSaveNoPreview);
        std::atexit([] {
            std::remove(("/tmp/tarnix_legacy_bench_text_" + std::to_string(::getpid()) +
                         ".plyx2").c_str());
        });
        return made;
    }();
    return path;
}

// Saves of the document over and over by a fresh writer of that version.
template <class Version>
void legacy_bench_save(benchmark::State& state, CQB_VemoDocument& document,
                       const char* extension) {
    const std::string path =
        "/tmp/tarnix_legacy_bench_save_" + std::to_string(::getpid()) + extension;
    const CQB_FilePath file(std::wstring(path.begin(), path.end()));
    for (auto _ : state) {
        Version version;
        benchmark::DoNotOptimize(version.Save(file, &document, kPlyxSaveNoPreview));
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * legacy_bench_read_all(path).size()));
    std::remove(path.c_str());
}

// Loads of the file over and over by a fresh reader of that version.
template <class Version>
void legacy_bench_load(benchmark::State& state, const std::string& path) {
    const CQB_FilePath file(std::wstring(path.begin(), path.end()));
    for (auto _ : state) {
        CQB_VemoDocument document;
        Version version;
        benchmark::DoNotOptimize(version.Load(file, &document, 0));
        benchmark::DoNotOptimize(document.pages.size());
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * legacy_bench_read_all(path).size()));
}

void BM_LegacyV2TextSave(benchmark::State& state) {
    CQB_VemoDocument document;
    legacy_bench_text_document(document);
    legacy_bench_save<CQB_VemoPlyxV2>(state, document, ".plyx2");
}
BENCHMARK(BM_LegacyV2TextSave)->Unit(benchmark::kMillisecond);

void BM_LegacyV2TextLoad(benchmark::State& state) {
    legacy_bench_load<CQB_VemoPlyxV2>(state, legacy_bench_text_path());
}
BENCHMARK(BM_LegacyV2TextLoad)->Unit(benchmark::kMillisecond);

// The references: libxml2 parsing the saved bytes, and writing out the tree it parsed.
// libxml2 parsing a saved file's bytes, and writing out the tree it parsed from them.
void legacy_bench_xml_read(benchmark::State& state, const std::string& path) {
    const std::string text = legacy_bench_read_all(path);
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "in.xml",
                                      nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void legacy_bench_xml_dump(benchmark::State& state, const std::string& path) {
    const std::string text = legacy_bench_read_all(path);
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "in.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_HUGE);
    for (auto _ : state) {
        xmlChar* bytes = nullptr;
        int size = 0;
        xmlDocDumpMemory(doc, &bytes, &size);
        benchmark::DoNotOptimize(size);
        xmlFree(bytes);
    }
    xmlFreeDoc(doc);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_LegacyV2TextXmlReadMemory(benchmark::State& state) {
    legacy_bench_xml_read(state, legacy_bench_text_path());
}
BENCHMARK(BM_LegacyV2TextXmlReadMemory)->Unit(benchmark::kMillisecond);

void BM_LegacyV2TextXmlDocDumpMemory(benchmark::State& state) {
    legacy_bench_xml_dump(state, legacy_bench_text_path());
}
BENCHMARK(BM_LegacyV2TextXmlDocDumpMemory)->Unit(benchmark::kMillisecond);

// A version-3 project of the version-3 layout: 20 pages of 100 shapes of 50 nodes, half of them
// in a group inside a group: 2,000 shapes written by the version-3 writer.
constexpr int kV3Pages = 20;
constexpr int kV3PageShapes = 100;
constexpr int kV3ShapeNodes = 50;

std::unique_ptr<CQB_VemoObjectShape> legacy_bench_v3_shape(int k) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    for (int i = 0; i < kV3ShapeNodes; ++i) {
        const double t = 2 * M_PI * i / kV3ShapeNodes + k * 0.01;
        const double x = 100 + k * 3.7 + 40 * std::cos(t);
        const double y = 100 + 40 * std::sin(t) + 7 * std::sin(5 * t);
        if (i == 0) {
            shape->path_list.MoveTo(x, y, 0);
        } else {
            shape->path_list.LineTo(x, y);
        }
    }
    shape->path_list.FinishOpenSubPath(0);
    return shape;
}

void legacy_bench_v3_document(CQB_VemoDocument& document) {
    for (int p = 0; p < kV3Pages; ++p) {
        auto page = std::make_unique<CQB_VemoPage>(&document);
        CQB_VemoObject& root = *page->GetRoot();
        auto outer = std::make_unique<CQB_VemoObjectGroup>();
        auto inner = std::make_unique<CQB_VemoObjectGroup>();
        for (int k = 0; k < kV3PageShapes; ++k) {
            CQB_VemoObject& parent = k < kV3PageShapes / 2 ? *inner : root;
            parent.AdoptChild(legacy_bench_v3_shape(k));
        }
        outer->AdoptChild(std::move(inner));
        root.AdoptChild(std::move(outer));
        document.pages.push_back(std::move(page));
    }
    document.current_page = document.pages.front().get();
}

const std::string& legacy_bench_v3_layout3_path() {
    static const std::string path = [] {
        const std::string made =
            "/tmp/tarnix_legacy_bench_v3w_" + std::to_string(::getpid()) + ".plyx3";
        CQB_VemoDocument document;
        legacy_bench_v3_document(document);
        CQB_VemoPlyxV3 v3;
        v3.Save(CQB_FilePath(std::wstring(made.begin(), made.end())), &document,
                kPlyxSaveNoPreview);
        std::atexit([] {
            std::remove(
                ("/tmp/tarnix_legacy_bench_v3w_" + std::to_string(::getpid()) + ".plyx3").c_str());
        });
        return made;
    }();
    return path;
}

void BM_LegacyV3Save(benchmark::State& state) {
    CQB_VemoDocument document;
    legacy_bench_v3_document(document);
    legacy_bench_save<CQB_VemoPlyxV3>(state, document, ".plyx3");
}
BENCHMARK(BM_LegacyV3Save)->Unit(benchmark::kMillisecond);

// The reference of the save: libxml2 writing out the tree it parsed from the same file.
void BM_LegacyV3SaveXmlDocDumpMemory(benchmark::State& state) {
    legacy_bench_xml_dump(state, legacy_bench_v3_layout3_path());
}
BENCHMARK(BM_LegacyV3SaveXmlDocDumpMemory)->Unit(benchmark::kMillisecond);

// The same file loaded, nested groups and all, against libxml2 parsing its bytes.
void BM_LegacyV3Layout3Load(benchmark::State& state) {
    legacy_bench_load<CQB_VemoPlyxV3>(state, legacy_bench_v3_layout3_path());
}
BENCHMARK(BM_LegacyV3Layout3Load)->Unit(benchmark::kMillisecond);

void BM_LegacyV3Layout3XmlReadMemory(benchmark::State& state) {
    legacy_bench_xml_read(state, legacy_bench_v3_layout3_path());
}
BENCHMARK(BM_LegacyV3Layout3XmlReadMemory)->Unit(benchmark::kMillisecond);

}  // namespace
