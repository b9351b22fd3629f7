// Pattern entries making their 100 by 100 thumbnails (decode, fit, JPEG at quality 80) from
// 2,000 by 1,500 JPEG pictures, against ImageMagick's convert -thumbnail 100x100 -quality 80 of
// the same files in the same run (skipped when convert is absent).
// Our headers first: libjpeg defines TRUE and FALSE as macros.
#include "core/files/file_path.h"
#include "library/entries/kind_entries.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;
constexpr int kPictures = 10;
constexpr int kThumbnails = 500;

// A photograph-like gradient with some texture, quality 85, written once per picture.
void write_picture(const std::string& path, int seed) {
    std::vector<unsigned char> row(static_cast<std::size_t>(kWidth) * 3);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return;
    }
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = kWidth;
    c.image_height = kHeight;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &row[static_cast<std::size_t>(x) * 3];
            p[0] = static_cast<unsigned char>((x * 255) / kWidth);
            p[1] = static_cast<unsigned char>((y * 255) / kHeight);
            p[2] = static_cast<unsigned char>(((x ^ y) + seed * 37) & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(file);
}

const std::vector<std::string>& pictures() {
    static const std::vector<std::string> paths = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "tarnix_library_entries_bench";
        std::filesystem::create_directories(folder);
        std::vector<std::string> out;
        for (int i = 0; i < kPictures; ++i) {
            const std::string path = (folder / ("picture_" + std::to_string(i) + ".jpg")).string();
            if (!std::filesystem::exists(path)) {
                write_picture(path, i);
            }
            out.push_back(path);
        }
        return out;
    }();
    return paths;
}

void BM_PatternThumbnails(benchmark::State& state) {
    const std::vector<std::string>& paths = pictures();
    for (auto _ : state) {
        int made = 0;
        for (int i = 0; i < kThumbnails; ++i) {
            const std::string& utf8 = paths[static_cast<std::size_t>(i % kPictures)];
            CQB_VemoFileEntryPattern entry;
            made += entry.SetFromPath(CQB_FilePath(std::wstring(utf8.begin(), utf8.end())), 0);
            std::remove(entry.thumbnail_path.GetPathUtf8().c_str());
        }
        if (made != kThumbnails) {
            state.SkipWithError("a thumbnail was not made");
            return;
        }
    }
    state.counters["thumbnails"] = kThumbnails;
}
BENCHMARK(BM_PatternThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ConvertThumbnails(benchmark::State& state) {
    if (std::system("command -v convert > /dev/null 2>&1") != 0) {
        state.SkipWithError("ImageMagick's convert is not installed");
        return;
    }
    const std::vector<std::string>& paths = pictures();
    const std::string out =
        (std::filesystem::temp_directory_path() / "tarnix_library_entries_bench/thumb.jpg")
            .string();
    for (auto _ : state) {
        for (int i = 0; i < kThumbnails; ++i) {
            const std::string command = "convert '" + paths[static_cast<std::size_t>(i % kPictures)] +
                                        "' -thumbnail 100x100 -quality 80 '" + out + "'";
            if (std::system(command.c_str()) != 0) {
                state.SkipWithError("convert failed");
                return;
            }
        }
    }
    state.counters["thumbnails"] = kThumbnails;
}
BENCHMARK(BM_ConvertThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
