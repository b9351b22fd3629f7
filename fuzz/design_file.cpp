// Fuzz target: native design file bytes through the header reader and the group builder.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/objects/object.h"
#include "formats/design/design_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_VemoDigiFile file;
    const bool opened = file.OpenMemory(data, size);
    const CQB_VemoDigiFileHeader& header = file.GetHeader();
    if (header.keywords.size() > CQB_VemoDigiFile::kMaxKeywords ||
        header.title.Length() > CQB_VemoDigiFile::kMaxTextChars || (!opened && file.Error().empty())) {
        __builtin_trap();
    }
    CQB_VemoDigiFile builder;
    std::unique_ptr<CQB_VemoObject> group = builder.LoadObjectsFromMemory(data, size);
    // Only a file whose header reads gives a group, and that group is a group.
    if (group != nullptr && (!opened || group->GetKind() != kKindGroup)) {
        __builtin_trap();
    }
    return 0;
}
