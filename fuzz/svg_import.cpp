// Fuzz target: SVG bytes imported into design objects from memory, then nested; a failed
// import answers null with a reason, and no coordinate of a result is NaN or infinite. Images
// decode from data URIs only: text from memory reads no file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/svg/svg_importer.h"
#include "fuzz/fuzz_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tarnix::fuzz::use_private_assets("svg_import_fuzz");
    if (size > (1u << 20)) {
        return 0;
    }
    const std::uint32_t flags = size > 0 ? (data[0] & 0x1) * 0x2000 | (data[0] & 0x2) * 0x100 |
                                               (data[0] & 0x4) * 0x100 | (data[0] & 0x8)
                                         : 0;
    CQB_VemoObjectImporterSvg importer;
    auto result = importer.ImportFromMemory(reinterpret_cast<const char*>(data),
                                            static_cast<int>(size), flags);
    if (!result) {
        if (importer.GetFailure() == CQB_VemoObjectImporterSvg::kFailureNone ||
            importer.GetFailureText().empty()) {
            std::abort();
        }
        return 0;
    }
    if (importer.GetFailure() != CQB_VemoObjectImporterSvg::kFailureNone) {
        std::abort();
    }
    if (!result->HasFiniteNodes()) {
        std::abort();
    }
    importer.NestContainedObjects(result.get());
    if (!result->HasFiniteNodes()) {
        std::abort();
    }
    return 0;
}
