// Fuzz target: the placement values of a fill pattern as a project file gives them (pan, origin,
// tile size, turn, skew, offsets, mirroring) rendered as a tile grid.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "document/fills/pattern_fill.h"
#include "document/instance/app_folders.h"
#include "document/objects/shape_object.h"

namespace {

std::string g_folder;
CQB_VemoPatternFill* g_pattern = nullptr;

// The pattern goes first (its registry deletes its files), then the folder and the source.
void remove_tiles() {
    delete g_pattern;
    g_pattern = nullptr;
    std::remove((g_folder + "/tile.png").c_str());
    rmdir(g_folder.c_str());
}

// A 4 x 4 tile picture in a private assets folder, made once.
CQB_VemoPatternFill& tile_pattern() {
    static CQB_VemoPatternFill* pattern = [] {
        char folder[] = "/tmp/tarnix_fuzz_tiles_XXXXXX";
        const char* made = mkdtemp(folder);
        const std::string base = made ? made : "/tmp";
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] =
            CQB_FilePath(std::wstring(base.begin(), base.end()));
        CQB_Image tile;
        tile.width = tile.height = 4;
        tile.bits_per_pixel = 32;
        tile.byte_size = 64;
        tile.pixels.reset(new std::uint8_t[64]);
        for (int i = 0; i < 64; ++i) {
            tile.pixels[i] = static_cast<std::uint8_t>(i * 37);
        }
        std::uint32_t length = 0;
        const auto png = EncodeImageToPng(tile, length);
        const std::string file = base + "/tile.png";
        if (FILE* out = std::fopen(file.c_str(), "wb")) {
            std::fwrite(png.get(), 1, length, out);
            std::fclose(out);
        }
        g_folder = base;
        g_pattern = new CQB_VemoPatternFill();
        g_pattern->SetSourceFile(CQB_FilePath(std::wstring(file.begin(), file.end())));
        std::atexit(remove_tiles);
        return g_pattern;
    }();
    return *pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double values[11] = {0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1};
    std::memcpy(values, data, std::min(size, sizeof values));
    const std::size_t rest = std::min(size, sizeof values);
    CQB_VemoPatternFill& pattern = tile_pattern();
    pattern.pan_x = values[0];
    pattern.pan_y = values[1];
    pattern.origin_x = values[2];
    pattern.origin_y = values[3];
    pattern.tile_width = values[4];
    pattern.tile_height = values[5];
    pattern.rotate = values[6];
    pattern.skew = values[7];
    pattern.offset = values[8];
    pattern.offset_type = size > rest ? data[rest] % 4 : 0;
    pattern.mirror_h = size > rest + 1 ? data[rest + 1] & 1 : 0;
    pattern.mirror_v = size > rest + 1 ? (data[rest + 1] >> 1) & 1 : 0;
    // The owner stays small so that each run is quick; the values above are the input.
    auto side = [](double v) { return std::isfinite(v) ? std::clamp(std::fabs(v), 0.0, 6.0) : 1.0; };
    CQB_VemoObjectShape owner;
    owner.path_list.AddRectangle(0, 0, 96 * side(values[9]), 96 * side(values[10]));
    owner.RefreshGeometry(0);
    CQB_DrawContext ctx;
    if (!pattern.RenderTiles(ctx, &owner, TILES_FORCE)) {
        __builtin_trap();
    }
    if (ctx.surface != nullptr && (ctx.Width() > kTileAreaMaxSide || ctx.Height() > kTileAreaMaxSide)) {
        __builtin_trap();
    }
    return 0;
}
