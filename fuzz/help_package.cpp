// Fuzz target: the help-package unpacker; every file it writes must lie in its folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/streams/bit_reader.h"
#include "document/doc/project_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarnix_fuzz_help_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp/tarnix_fuzz_help");
    }();
    std::vector<uint8_t> bytes(data, data + size);
    CQB_BitReaderLittleEndian reader;
    if (!reader.OpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()),
                           CQB_BitReader::kBorrowed)) {
        return 0;
    }
    CQB_VemoProjectInfo info;
    info.UnpackHelpFiles(reader, CQB_FilePath(std::wstring(folder.begin(), folder.end())));
    for (const auto& file : info.help_files) {
        const std::string written = file->GetPathUtf8();
        if (written.compare(0, folder.size() + 1, folder + "/") != 0 ||
            written.find('/', folder.size() + 1) != std::string::npos) {
            __builtin_trap();
        }
        ::unlink(written.c_str());
    }
    return 0;
}
