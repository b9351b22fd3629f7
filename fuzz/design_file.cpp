// Fuzz target: native file bytes through the frame reader, the group, part and variant builders
// and the instruction writer, which must write plain names into its folder only.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/draw/image.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"

namespace {

// Empties the folder; a name with a separator would have been written elsewhere.
void clear_design_folder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarnix_fuzz_design_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp/tarnix_fuzz_design");
    }();
    CQB_VemoDigiFile file;
    const bool opened = file.OpenMemory(data, size);
    const CQB_VemoDigiFileHeader& header = file.GetHeader();
    const CQB_VemoDigiFileRecord& record = file.GetRecord();
    if (header.keywords.size() > CQB_VemoDigiFile::kMaxKeywords ||
        header.title.Length() > CQB_VemoDigiFile::kMaxTextChars ||
        record.contents.parts.size() > CQB_VemoDigiFile::kMaxParts ||
        record.items.size() > CQB_VemoDigiFile::kMaxParts ||
        record.pages.size() > CQB_VemoDigiFile::kMaxPages || (!opened && file.Error().empty())) {
        __builtin_trap();
    }
    CQB_VemoDigiFile builder;
    std::unique_ptr<CQB_VemoObject> group = builder.LoadObjectsFromMemory(data, size);
    // Only a file whose frame reads gives a group, and that group is a group.
    if (group != nullptr && (!opened || group->GetKind() != kKindGroup)) {
        __builtin_trap();
    }
    if (!opened) {
        return 0;
    }
    const CQB_FilePath none;
    for (int part = 0; part < 2 && part < file.CountObjects(); ++part) {
        std::unique_ptr<CQB_VemoObject> named = file.LoadPartObject(part, none, true);
        if (named == nullptr || !named->children.empty()) {
            __builtin_trap();
        }
        file.LoadPartObject(part, none, false);
    }
    if (file.IsBundle()) {
        file.LoadItemObjects(0, none);
    }
    file.LoadVariantObjects(0, none);
    file.LoadPreview();
    const CQB_FilePath target(std::wstring(folder.begin(), folder.end()));
    if (file.WriteInstructions(none, target)) {
        for (const CQB_VemoDigiPage& page : file.GetRecord().pages) {
            if (page.name.find('/') != std::string::npos ||
                page.name.find("..") != std::string::npos) {
                __builtin_trap();
            }
        }
    }
    clear_design_folder(folder);
    return 0;
}
