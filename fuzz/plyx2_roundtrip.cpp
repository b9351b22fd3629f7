// Fuzz target: the bytes loaded as a ".plyx2" project, saved as ".plyx2" and loaded again; the
// copy must hold as many objects of the same kinds, page by page.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/derived/stone_set.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx.h"
#include "fuzz/fuzz_assets.h"

namespace {

const std::string& roundtrip_folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarnix_fuzz_plyx2_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

CQB_FilePath roundtrip_path(const char* name) {
    const std::string path = roundtrip_folder() + "/" + name;
    return CQB_FilePath(std::wstring(path.begin(), path.end()));
}

void collect_kinds(const CQB_VemoObject& object, std::vector<std::uint32_t>& kinds) {
    for (const auto& child : object.children) {
        if (child != nullptr) {
            kinds.push_back(child->GetKind());
            collect_kinds(*child, kinds);
        }
    }
}

std::vector<std::uint32_t> document_kinds(const CQB_VemoDocument& document) {
    std::vector<std::uint32_t> kinds;
    for (const auto& page : document.pages) {
        kinds.push_back(0xFFFFFFFFu);
        if (page != nullptr && page->GetRoot() != nullptr) {
            collect_kinds(*page->GetRoot(), kinds);
        }
    }
    return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool stones = [] {
        tarnix::document::add_builtin_stones(AddStoneSet());
        return true;
    }();
    (void)stones;
    tarnix::fuzz::use_private_assets("plyx2_roundtrip_fuzz");
    const CQB_FilePath input = roundtrip_path("in.plyx2");
    const std::string input_name = roundtrip_folder() + "/in.plyx2";
    if (std::FILE* f = std::fopen(input_name.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CQB_VemoDocument first;
    CQB_VemoPlyxV2 reader;
    if (!reader.Load(input, &first, 0) || first.pages.empty()) {
        return 0;
    }
    const CQB_FilePath copy = roundtrip_path("copy.plyx2");
    CQB_VemoPlyxV2 writer;
    if (!writer.Save(copy, &first, kPlyxSaveNoPreview)) {
        return 0;
    }
    CQB_VemoDocument second;
    CQB_VemoPlyxV2 again;
    // The file the writer made must open, with the same objects.
    if (!again.Load(copy, &second, 0) || document_kinds(first) != document_kinds(second)) {
        __builtin_trap();
    }
    return 0;
}
