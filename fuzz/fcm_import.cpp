// Fuzz target: FCM cut file bytes through the importer; a refusal must say why, and what is read
// is finite and inside the file's range.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "formats/foreign/fcm/fcm_importer.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_VemoObjectImporterFcm importer;
    const auto result = importer.ImportBytes(data, size, CQB_FilePath(L"fuzz.fcm"));
    if (result == nullptr) {
        if (importer.GetFailureText().empty()) {
            __builtin_trap();
        }
        return 0;
    }
    const double limit = CQB_VemoObjectImporterFcm::kMaxCoordinate *
                         CQB_VemoObjectImporterFcm::kUnitScale * 2;
    for (const auto& shape : result->children) {
        for (const auto& sub_path : shape->path_list.subPaths) {
            for (const auto& node : sub_path->nodes) {
                if (!(std::fabs(node->x0) <= limit) || !(std::fabs(node->y0) <= limit)) {
                    __builtin_trap();
                }
            }
        }
    }
    return 0;
}
