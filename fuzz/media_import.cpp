// Fuzz target: the bytes written to a file under each importer's extension and under an unknown
// one, found through the media importer registry, sized from its header by every importer,
// loaded, probed from memory and copied out whole and in part at both depths.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "imaging/import/media_importer.h"
#include "imaging/import/media_importer_registry.h"

namespace {

const std::string& media_import_folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarnix_fuzz_media_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

CQB_FilePath file_with(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = media_import_folder() + "/" + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return CQB_FilePath(std::wstring(path.begin(), path.end()));
}

void exercise(CQB_MediaImporter& importer) {
    int w = 0, h = 0;
    importer.GetSize(w, h);
    if (w < 0 || h < 0 || (importer.GetPixels() == nullptr) != (w == 0 || h == 0)) {
        std::abort();  // a loaded picture has pixels exactly when it has a size
    }
    int x = 0, y = 0;
    importer.GetResolution(x, y);
    CQB_MediaImporterInfo info;
    importer.GetInfo(info);
    if (w == 0 || h == 0 || std::int64_t(w) * h > 4096 * 4096) {
        return;
    }
    for (int bits : {24, 32}) {
        CQB_Image image;
        if (!importer.CopyToImage(0, image, nullptr, bits) || image.width != std::uint32_t(w) ||
            image.byte_size != std::uint32_t(w) * std::uint32_t(h) * std::uint32_t(bits / 8)) {
            std::abort();
        }
        const win::RECT part{w / 3, h / 2, w, h};
        std::vector<std::uint8_t> buffer(std::size_t(w - w / 3) * std::size_t(h - h / 2) *
                                         std::size_t(bits / 8));
        if (importer.CopyToBuffer(0, buffer.data(), &part, bits) != 0) {
            std::abort();
        }
        const win::RECT outside{0, 0, w + 1, h};
        if (importer.CopyToImage(0, image, &outside, bits)) {
            std::abort();
        }
    }
    importer.ResizePixels(3, 2);
    CQB_Image moved;
    importer.MoveToImage(moved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<CQB_MediaImporterRegistry> registry =
        CreateMediaImporterRegistry();
    for (const std::unique_ptr<CQB_MediaImporter>& importer : registry->GetImporters()) {
        importer->CanLoadBuffer(data, unsigned(size));
    }
    // One name by the data's first byte keeps each run short; the corpus covers every kind.
    static const char* const names[] = {"in.bmp", "in.gif", "in.png", "in.jpg", "in.tif", "in.dat"};
    const CQB_FilePath path = file_with(names[size > 0 ? data[0] % 6 : 5], data, size);
    for (const std::unique_ptr<CQB_MediaImporter>& each : registry->GetImporters()) {
        std::int64_t w = -1, h = -1;
        if (each->ReadPictureSize(path, w, h) && (w < 0 || h < 0)) {
            std::abort();  // a header's size is never negative
        }
    }
    std::unique_ptr<CQB_MediaImporter> importer = registry->LoadFile(path);
    if (importer && importer->Load(path)) {
        exercise(*importer);
    }
    return 0;
}
