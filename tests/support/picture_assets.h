// Pictures made by the tests and a temporary assets folder for the stored picture files.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/draw/draw_context.h"
#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "document/instance/app_folders.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {

using Rgba = std::array<std::uint8_t, 4>;

// Points the application folders' assets folder at "assets" in a fresh temporary folder for
// the test's life.
class AssetsFolder {
public:
    AssetsFolder() {
        temp_.mkdir("assets");
        saved_ = GetAppFolders()->paths[CQB_VemoAppFolders::kAssets];
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] = CQB_FilePath(temp_.wat("assets"));
    }
    ~AssetsFolder() { GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] = saved_; }
    AssetsFolder(const AssetsFolder&) = delete;
    AssetsFolder& operator=(const AssetsFolder&) = delete;

    // A path in the assets folder, and one beside it (outside).
    CQB_FilePath asset(const std::string& name) const {
        return CQB_FilePath(temp_.wat("assets/" + name));
    }
    CQB_FilePath outside(const std::string& name) const { return CQB_FilePath(temp_.wat(name)); }
    const TempFolder& temp() const { return temp_; }

private:
    TempFolder temp_;
    CQB_FilePath saved_;
};

// A 32-bit picture of w x h pixels at `dpi`, each pixel from `colour`.
inline void make_picture(CQB_Image& image, int w, int h, double dpi,
                         const std::function<Rgba(int, int)>& colour) {
    image.FreePixels();
    image.width = static_cast<std::uint32_t>(w);
    image.height = static_cast<std::uint32_t>(h);
    image.bits_per_pixel = 32;
    image.byte_size = static_cast<std::uint32_t>(w * h * 4);
    image.pixels.reset(new std::uint8_t[image.byte_size]);
    image.resolution_x = image.resolution_y = dpi;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = colour(x, y);
            std::copy(c.begin(), c.end(), image.pixels.get() + (std::size_t(y) * w + x) * 4);
        }
    }
}

inline void write_bytes(const CQB_FilePath& path, const std::uint8_t* bytes, std::size_t size) {
    std::ofstream out(path.GetPathUtf8(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// The picture as a PNG file (with its resolution).
inline CQB_FilePath write_png(const CQB_FilePath& path, const CQB_Image& image) {
    std::uint32_t length = 0;
    const auto png = EncodeImageToPng(image, length);
    write_bytes(path, png.get(), length);
    return path;
}

inline std::string read_all(const CQB_FilePath& path) {
    std::ifstream in(path.GetPathUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The straight colour of a surface pixel (cairo keeps premultiplied B, G, R, A).
inline Rgba pixel_at(CQB_DrawContext& ctx, int x, int y) {
    CQB_Image copy;
    if (!ctx.CopyToImage(copy) || x < 0 || y < 0 || x >= int(copy.width) ||
        y >= int(copy.height)) {
        return {0, 0, 0, 0};
    }
    const std::uint8_t* p = copy.pixels.get() + (std::size_t(y) * copy.width + x) * 4;
    Rgba c{p[0], p[1], p[2], p[3]};
    if (c[3] > 0 && c[3] < 255) {
        for (int k = 0; k < 3; ++k) {
            c[k] = static_cast<std::uint8_t>(std::min(255, c[k] * 255 / c[3]));
        }
    }
    return c;
}

}  // namespace tarnix::test
