// Fuzz target: WPC archive bytes through the importer. A refusal must say why; what is read is
// finite, and nothing is written to the temporary folder (pictures stay in memory until the
// pattern store, pointed at a folder of the run's own, keeps them).
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "document/instance/app_folders.h"
#include "formats/foreign/wpc/wpc_importer.h"
#include "fuzz/fuzz_files.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

bool wpc_finite(const CQB_VemoObject& object) {
    for (const auto& sub_path : object.path_list.subPaths) {
        for (const auto& node : sub_path->nodes) {
            if (!std::isfinite(node->x0) || !std::isfinite(node->y0)) {
                return false;
            }
        }
    }
    for (const auto& child : object.children) {
        if (!wpc_finite(*child)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string cache = [] {
        const std::string folder = tarnix::fuzz::make_work_folder("wpc-cache");
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
        const std::string assets = tarnix::fuzz::make_work_folder("wpc-assets");
        GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] =
            CQB_FilePath(std::wstring(assets.begin(), assets.end()));
        return folder;
    }();
    CQB_VemoObjectImporterWpc importer;
    const auto result = importer.ImportBytes(data, size, CQB_FilePath(L"fuzz.wpc"));
    if (result == nullptr) {
        if (importer.GetFailureText().empty()) {
            __builtin_trap();
        }
    } else if (!wpc_finite(*result)) {
        __builtin_trap();
    }
    // The program's temporary folder sits inside the cache folder (which the font library uses
    // too).
    std::error_code error;
    const std::string temporary = cache + "/Holvane";
    if (std::filesystem::exists(temporary, error) && !std::filesystem::is_empty(temporary, error)) {
        __builtin_trap();
    }
    return 0;
}
