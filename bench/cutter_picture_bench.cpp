// The cut preview's cutter picture: 100 layouts (a resize drag) with the artworks imported once,
// the same with a fresh import at every layout, and as the reference rsvg-convert reading and
// rendering the five artworks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "ui/cutting/preview/cutter_picture.h"

namespace {

std::string artwork_path(int id) {
    return std::string(TARNIX_SOURCE_DIR) + "/resources/artworks/" + std::to_string(id) + ".svgz";
}

// The artworks read from the source tree instead of the program's resources.
class SourcePicture : public CQB_VemoControlCutPreview_USCutter {
protected:
    bool FindArtwork(int id, std::vector<std::uint8_t>* compressed) const override {
        std::ifstream in(artwork_path(id), std::ios::binary);
        compressed->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !compressed->empty();
    }
};

void set_up(CQB_VemoDocument& document) {
    document.mat_width = 12000;
    document.mat_height = 12000;
    document.orientation = 0;
}

void BM_HundredLayoutsImportOnce(benchmark::State& state) {
    CQB_VemoDocument document;
    set_up(document);
    for (auto _ : state) {
        SourcePicture picture;
        for (int i = 0; i < 100; ++i) {
            picture.LayoutForMat(&document, 12 + i % 5, 12);
        }
        benchmark::DoNotOptimize(picture.mat_offset_y);
    }
}
BENCHMARK(BM_HundredLayoutsImportOnce)->Unit(benchmark::kMillisecond);

void BM_HundredLayoutsImportEach(benchmark::State& state) {
    CQB_VemoDocument document;
    set_up(document);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            SourcePicture picture;
            picture.LayoutForMat(&document, 12 + i % 5, 12);
            benchmark::DoNotOptimize(picture.mat_offset_y);
        }
    }
}
BENCHMARK(BM_HundredLayoutsImportEach)->Unit(benchmark::kMillisecond);

void BM_RsvgConvertFiveArtworks(benchmark::State& state) {
    std::string command;
    for (int id = 582; id <= 586; ++id) {
        command += "rsvg-convert -i part '" + artwork_path(id) + "' > /dev/null && ";
    }
    command += "true";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("rsvg-convert (librsvg2-bin) failed");
            break;
        }
    }
}
BENCHMARK(BM_RsvgConvertFiveArtworks)->Unit(benchmark::kMillisecond);

}  // namespace
