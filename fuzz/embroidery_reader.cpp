// Fuzz target: stitch file bytes through an embroidery importer, the first byte picking the
// format (0 PES and PEC, 1 JEF, 2 SEW, 3 DST, 4 EXP, 5 XXX, 6 HUS, 7 VIP).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/files/file_path.h"
#include "formats/foreign/embroidery/embroidery_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    static const wchar_t* const kFilters[] = {L"*.pes", L"*.jef", L"*.sew", L"*.dst",
                                              L"*.exp", L"*.xxx", L"*.hus", L"*.vip"};
    std::unique_ptr<CQB_VemoObjectImporter> importer =
        tarnix::formats::make_embroidery_importer(kFilters[data[0] % 8]);
    auto* stitches = dynamic_cast<CQB_VemoObjectImporterEmbroidery*>(importer.get());
    if (stitches == nullptr) {
        __builtin_trap();
    }
    std::unique_ptr<CQB_VemoObject> layer =
        stitches->ImportBytes(data + 1, size - 1, CQB_FilePath(L"/fuzz/in.pes"));
    // A layer holds outlines of finite points, one a thread colour.
    if (layer != nullptr && (layer->children.empty() || !layer->HasFiniteNodes())) {
        __builtin_trap();
    }
    return 0;
}
