// Fuzz target: plot-file bytes through the plot-file importer; a refusal must say why.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/foreign/hpgl/plt_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_VemoObjectImporterPlt importer;
    const auto result = importer.ImportText(
        std::string_view(reinterpret_cast<const char*>(data), size), CQB_FilePath(L"fuzz.plt"));
    if (result == nullptr && importer.GetFailureText().empty()) {
        __builtin_trap();
    }
    if (result != nullptr && result->name.ToStdWString() != L"fuzz.plt") {
        __builtin_trap();
    }
    return 0;
}
