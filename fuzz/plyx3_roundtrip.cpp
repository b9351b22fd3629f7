// Fuzz target: the bytes loaded as a ".plyx3" project, saved as ".plyx3" and loaded again; the
// copy must hold as many objects of the same kinds, page by page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "formats/legacy/v3/plyx_v3.h"
#include "formats/project/plyx.h"
#include "fuzz/fuzz_assets.h"
#include "fuzz/fuzz_files.h"

namespace {

CQB_FilePath plyx3_path(const std::string& path) {
    return CQB_FilePath(std::wstring(path.begin(), path.end()));
}

// Kinds without an element of their own are written as plain objects, which read as shapes.
std::uint32_t plyx3_written_kind(std::uint32_t kind) {
    switch (kind) {
        case kKindGroup:
        case kKindGlyph:
        case kKindText:
        case kKindImage:
        case kKindLayer:
        case kKindTextOnPath:
            return kind;
        default:
            return kKindShape;
    }
}

void plyx3_collect(const CQB_VemoObject& object, std::vector<std::uint32_t>& kinds) {
    for (const auto& child : object.children) {
        if (child != nullptr) {
            kinds.push_back(plyx3_written_kind(child->GetKind()));
            plyx3_collect(*child, kinds);
        }
    }
}

std::vector<std::uint32_t> plyx3_kinds(const CQB_VemoDocument& document) {
    std::vector<std::uint32_t> kinds;
    for (const auto& page : document.pages) {
        kinds.push_back(0xFFFFFFFFu);
        if (page != nullptr && page->GetRoot() != nullptr) {
            plyx3_collect(*page->GetRoot(), kinds);
        }
    }
    return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tarnix::fuzz::use_private_assets("plyx3_roundtrip_fuzz");
    static const std::string folder = tarnix::fuzz::make_work_folder("plyx3");
    if (!tarnix::fuzz::write_file(folder + "/in.plyx3", data, size)) {
        return 0;
    }
    CQB_VemoDocument first;
    CQB_VemoPlyxV3 reader;
    if (!reader.Load(plyx3_path(folder + "/in.plyx3"), &first, 0) || first.pages.empty()) {
        return 0;
    }
    const CQB_FilePath copy = plyx3_path(folder + "/copy.plyx3");
    CQB_VemoPlyxV3 writer;
    if (!writer.Save(copy, &first, kPlyxSaveNoPreview)) {
        return 0;
    }
    CQB_VemoDocument second;
    CQB_VemoPlyxV3 again;
    // The file the writer made must open, with the same objects.
    if (!again.Load(copy, &second, 0) || plyx3_kinds(first) != plyx3_kinds(second)) {
        __builtin_trap();
    }
    return 0;
}
