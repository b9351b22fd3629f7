// Fuzz target: the spool-data reader and the root probe over one file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/files/file_path.h"
#include "formats/project/plyx_v5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarnix_fuzz_spool_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    const std::string path = folder + "/in.plyx5";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const CQB_FilePath file(std::wstring(path.begin(), path.end()));
    CQB_VemoPlyxV5 plyx;
    CQB_VemoSpoolData spool;
    plyx.ReadSpoolData(file, spool);
    plyx.ProbeFile(file);
    return 0;
}
