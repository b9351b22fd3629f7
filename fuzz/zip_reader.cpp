// Fuzz target: listing and unpacking a ZIP archive into a scratch folder, which must hold
// everything written.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/file_path.h"
#include "core/files/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    std::string root = (fs::temp_directory_path() / "tarnix-zipfuzz-XXXXXX").string();
    if (::mkdtemp(root.data()) == nullptr) {
        return 0;
    }
    const std::string archive = root + "/in.zip";
    const std::string out = root + "/out";
    fs::create_directory(out);
    {
        std::ofstream f(archive, std::ios::binary);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const CQB_FilePath archive_path(fs::path(archive).wstring());
    CQB_ZipEntryList list;
    ListZipEntries(archive_path, list);
    CQB_WString top;
    list.GetCommonTopFolder(&top);
    CQB_UnzipLimits limits;
    limits.max_entry_bytes = 1 << 20;
    limits.max_total_bytes = 4 << 20;
    limits.max_entries = 1000;
    UnzipArchive(archive_path, CQB_FilePath(fs::path(out).wstring()), true, limits);
    // Nothing may appear beside the archive and the output folder.
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(root)) {
        (void)e;
        ++entries;
    }
    if (entries != 2) {
        __builtin_trap();
    }
    fs::remove_all(root);
    return 0;
}
