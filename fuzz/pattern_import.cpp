// Fuzz target: bytes written as a ".vemopat" file, found through a registry holding the native
// pattern importer, loaded and copied out at both depths.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "imaging/import/media_importer.h"
#include "imaging/import/media_importer_registry.h"
#include "library/entries/pattern_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<CQB_MediaImporterRegistry> registry = [] {
        std::unique_ptr<CQB_MediaImporterRegistry> made = CreateMediaImporterRegistry();
        tarnix::library::register_pattern_importer(*made);
        return made;
    }();
    static const std::string path = [] {
        char pattern[] = "/tmp/tarnix_fuzz_pattern_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp") + "/in.vemopat";
    }();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const CQB_FilePath file(std::wstring(path.begin(), path.end()));
    std::unique_ptr<CQB_MediaImporter> importer = registry->LoadFile(file);
    if (!importer || !importer->Load(file)) {
        return 0;
    }
    int w = 0, h = 0;
    importer.get()->GetSize(w, h);
    if (w <= 0 || h <= 0 || importer->GetPixels() == nullptr) {
        std::abort();  // a loaded picture has pixels and a size
    }
    if (std::int64_t(w) * h > 4096 * 4096) {
        return 0;
    }
    for (int bits : {24, 32}) {
        CQB_Image image;
        if (!importer->CopyToImage(0, image, nullptr, bits) || image.width != std::uint32_t(w) ||
            image.height != std::uint32_t(h)) {
            std::abort();
        }
    }
    return 0;
}
