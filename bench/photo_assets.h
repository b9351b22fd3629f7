// The image effect benchmarks' photograph: a 6000 x 4000 RGB picture of two ramps and noise,
// stored in a private assets folder that is removed at exit.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/draw/image.h"
#include "document/fills/image_object.h"
#include "document/instance/app_folders.h"

namespace tarnix::bench {

inline constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;

// Points the assets folder at a fresh folder named after `prefix`, kept for the object's life.
class PhotoAssets {
public:
    explicit PhotoAssets(const std::string& prefix) {
        std::string pattern = "/tmp/" + prefix + "_XXXXXX";
        if (const char* made = mkdtemp(pattern.data())) {
            path = made;
            GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] =
                CQB_FilePath(std::wstring(path.begin(), path.end()));
        }
    }
    ~PhotoAssets() {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    PhotoAssets(const PhotoAssets&) = delete;
    PhotoAssets& operator=(const PhotoAssets&) = delete;

    std::string path;
};

// Red rises to the right, green downwards, blue is low noise.
inline void fill_photo(CQB_Image& picture) {
    picture.width = kPhotoWidth;
    picture.height = kPhotoHeight;
    picture.bits_per_pixel = 24;
    picture.byte_size = kPhotoWidth * kPhotoHeight * 3;
    picture.pixels.reset(new std::uint8_t[picture.byte_size]);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            std::uint8_t* p = picture.pixels.get() + (std::size_t(y) * kPhotoWidth + x) * 3;
            p[0] = static_cast<std::uint8_t>(x * 255 / kPhotoWidth);
            p[1] = static_cast<std::uint8_t>(y * 255 / kPhotoHeight);
            p[2] = static_cast<std::uint8_t>((noise >> 16) & 0x3f);
        }
    }
}

}  // namespace tarnix::bench
