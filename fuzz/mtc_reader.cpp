// Fuzz target: MTC bytes counted and read page by page through the MTC importer, with embedded
// files and textures written to a private folder; a read of a written file never fails.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/foreign/mtc/mtc_importer.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = tarnix::fuzz::make_work_folder("mtc");
    const std::string path = folder + "/input.mtc";
    if (!tarnix::fuzz::write_file(path, data, size)) {
        return 0;
    }
    CQB_VemoObjectImporterMtc importer;
    importer.SetFileFolder(CQB_FilePath(std::wstring(folder.begin(), folder.end())));
    const CQB_FilePath file(std::wstring(path.begin(), path.end()));
    const int pages = importer.GetPageCount(file);
    if (pages < 0 || pages > CQB_VemoObjectImporterMtc::kMaxPages) {
        __builtin_trap();
    }
    for (int page = 0; page < (pages < 3 ? pages : 3) || page == 0; ++page) {
        if (importer.ImportPage(file, page, 0) == nullptr) {
            __builtin_trap();
        }
    }
    return 0;
}
