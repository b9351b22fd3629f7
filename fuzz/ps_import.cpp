// Fuzz target: bytes as a PostScript file through the importer with small run bounds; what comes
// back is a finite drawing, and a run that gives nothing says why.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "document/objects/object.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = tarnix::fuzz::make_work_folder("ps_import");
    const std::string path = folder + "/input.eps";
    if (!tarnix::fuzz::write_file(path, data, size)) {
        return 0;
    }
    tarnix::postscript::RunLimits limits;
    limits.operations = 100'000;
    limits.memory_bytes = 16 * tarnix::postscript::RunLimits::kMiB;
    limits.time_ms = 1'000;
    CQB_VemoObjectImporterPs importer;
    importer.SetRunLimits(limits);
    const auto result =
        importer.ImportFile(CQB_FilePath(std::wstring(path.begin(), path.end())), 0);
    if (result == nullptr) {
        if (importer.GetFailureText().empty()) {
            __builtin_trap();
        }
    } else if (!result->HasFiniteNodes()) {
        __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
