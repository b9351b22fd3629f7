// Fuzz target: MTC bytes counted and read page by page through the MTC importer, with embedded
// files going to folders of each import's own inside a private folder; a read of a written file
// never fails, counting writes nothing, and nothing is written outside the imports' folders.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "formats/foreign/mtc/mtc_importer.h"
#include "fuzz/fuzz_files.h"

namespace {

// True when every entry of `folder` other than `input` is a folder an import made, holding
// only plain files.
bool mtc_only_run_folders(const std::string& folder, const std::string& input) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path() == input) {
            continue;
        }
        if (!entry.is_directory() || entry.path().filename().string().rfind("mtc-", 0) != 0) {
            return false;
        }
        for (const auto& inner : std::filesystem::directory_iterator(entry.path(), error)) {
            if (!inner.is_regular_file()) {
                return false;
            }
        }
    }
    return !error;
}

bool mtc_holds_only(const std::string& folder, const std::string& input) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path() != input) {
            return false;
        }
    }
    return !error;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = tarnix::fuzz::make_work_folder("mtc");
    const std::string path = folder + "/input.mtc";
    if (!tarnix::fuzz::write_file(path, data, size)) {
        return 0;
    }
    {
        CQB_VemoObjectImporterMtc importer;
        importer.SetFileFolder(CQB_FilePath(std::wstring(folder.begin(), folder.end())));
        const CQB_FilePath file(std::wstring(path.begin(), path.end()));
        const int pages = importer.GetPageCount(file);
        if (pages < 0 || pages > CQB_VemoObjectImporterMtc::kMaxPages ||
            !mtc_holds_only(folder, path)) {
            __builtin_trap();
        }
        for (int page = 0; page < (pages < 3 ? pages : 3) || page == 0; ++page) {
            if (importer.ImportPage(file, page, 0) == nullptr) {
                __builtin_trap();
            }
            if (!mtc_only_run_folders(folder, path)) {
                __builtin_trap();
            }
        }
    }
    // The importer takes its folders with it.
    if (!mtc_holds_only(folder, path)) {
        __builtin_trap();
    }
    return 0;
}
