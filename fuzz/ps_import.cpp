// Fuzz target: bytes as a PostScript file through the importer with small run bounds; what comes
// back is a finite drawing, and a run that gives nothing says why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/foreign/postscript/ps_importer.h"
#include "fuzz/fuzz_files.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"

namespace {

bool ps_import_finite(const CQB_VemoObject& object) {
    for (const auto& sub_path : object.path_list.subPaths) {
        for (const auto& node : sub_path->nodes) {
            if (!std::isfinite(node->x) || !std::isfinite(node->y)) {
                return false;
            }
        }
    }
    for (const auto& child : object.children) {
        if (!ps_import_finite(*child)) {
            return false;
        }
    }
    return true;
}

}  // namespace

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
    const auto result = importer.ImportFile(CQB_FilePath(std::wstring(path.begin(), path.end())), 0);
    if (result == nullptr) {
        if (importer.GetFailureText().empty()) {
            __builtin_trap();
        }
    } else if (!ps_import_finite(*result)) {
        __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
