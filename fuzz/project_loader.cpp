// Fuzz target: the project loader, the bytes loaded as a version-5, a version-6 and a version-4
// file into a document, then probed and their spool data and preview read; as a version-1 file,
// opened and imported, with its "shape", "glyph" and "outlines" elements also read straight into
// program shapes by the version-1 element readers; and as a version-2 file with each of its
// load modes into a document of one page, and the same as a version-3 file.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/xml/xml_reader.h"
#include "document/doc/document.h"
#include "document/derived/stone_set.h"
#include "document/doc/project_info.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/legacy/v1/plyx_v1.h"
#include "formats/project/plyx.h"

namespace {

const std::string& work_folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tarnix_fuzz_project_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

CQB_FilePath file_with(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = work_folder() + "/" + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return CQB_FilePath(std::wstring(path.begin(), path.end()));
}

// Every element below `node` (depth first, as deep as the parse allowed) that a version-1
// element reader takes, read into a shape of its own.
void read_v1_elements(CQB_VemoPlyxV1& v1, _xmlNode* node, int depth) {
    if (depth > 256) {
        return;
    }
    for (_xmlNode* child = tarnix::core::xml_first_element(node); child != nullptr;
         child = tarnix::core::xml_next_element(child)) {
        CQB_VemoObjectShape shape;
        if (tarnix::core::xml_is_element(child, "glyph")) {
            v1.ReadGlyph(shape, child);
        } else if (tarnix::core::xml_is_element(child, "shape")) {
            v1.ReadShape(shape, child);
        } else if (tarnix::core::xml_is_element(child, "outlines")) {
            v1.ReadOutlines(shape, child);
        }
        read_v1_elements(v1, child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CQB_VemoDocument document;
    // Rhinestone elements read their settings only while a stone set with stones exists.
    static const bool stones = [] {
        tarnix::document::add_builtin_stones(AddStoneSet());
        return true;
    }();
    (void)stones;
    // A legacy undo frame empties the document and answers true by design, and a wrapper
    // without its version's data reads only the notes; every other load that succeeds leaves a
    // page.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool legacy_frame = text.find("vemo2_data") != std::string_view::npos;
    struct Version {
        const char* name;
        const char* data;
    };
    for (const Version v : {Version{"in.plyx5", "vemo5_data"}, Version{"in.plyx6", "vemo5_data"},
                            Version{"in.plyx4", "vemo4_data"}}) {
        const CQB_FilePath path = file_with(v.name, data, size);
        CQB_VemoPlyxReader reader;
        const bool holds_data = text.find(v.data) != std::string_view::npos;
        if (reader.Load(path, &document, 0) && document.pages.empty() && !legacy_frame &&
            holds_data) {
            __builtin_trap();
        }
        reader.ProbeFile(path);
        CQB_VemoSpoolData spool;
        reader.ReadSpoolData(path, spool);
        CQB_ImagePng preview;
        reader.ReadPreviewImage(path, preview);
    }
    // Version 1 into an empty document: an open gives at most its one page, an import adds at
    // most one more, and a load that fails leaves the pages as they were.
    {
        static CQB_VemoDocument v1_document;
        v1_document.Reset();
        const CQB_FilePath path = file_with("in.plyx", data, size);
        for (const std::uint32_t flags : {0u, 1u}) {
            const std::size_t before = v1_document.pages.size();
            CQB_VemoPlyxReader reader;
            const bool loaded = reader.Load(path, &v1_document, flags);
            const std::size_t after = v1_document.pages.size();
            if ((loaded && after > (flags == 0 ? 1u : before + 1)) ||
                (!loaded && after != before)) {
                __builtin_trap();
            }
        }
    }
    {
        CQB_XmlReader parsed;
        if (parsed.LoadMemory(data, size)) {
            CQB_VemoPlyxV1 v1;
            read_v1_elements(v1, parsed.GetRootElement(), 0);
        }
    }
    // Versions 2 and 3 in each load mode (merge, append, restore): a load that answers false
    // leaves the document as it was.
    for (const char* name : {"in.plyx2", "in.plyx3"}) {
        const CQB_FilePath legacy_path = file_with(name, data, size);
        for (const std::uint32_t flags : {0u, 1u, 2u, 4u}) {
            CQB_VemoDocument into;
            into.AppendCurrentPage(std::make_unique<CQB_VemoPage>(&into));
            CQB_VemoPlyxReader reader;
            if (!reader.Load(legacy_path, &into, flags) &&
                (into.pages.size() != 1 || !into.page_name_suffix.IsEmpty())) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
