// Fuzz target: the autosave readers. The bytes are read as an index (naming the page file that
// lies beside it) and as a page file; a page file contributes at most one page.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/undo/autosave.h"
#include "document/undo/undo_manager.h"
#include "formats/project/undo_codec.h"

namespace {

void put(const CQB_FilePath& path, const uint8_t* data, size_t size) {
    if (FILE* file = std::fopen(path.GetPathUtf8().c_str(), "wb")) {
        if (size > 0) {
            std::fwrite(data, 1, size, file);
        }
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        tarnix::formats::install_undo_codec();
        return EnsureProgramTempFolder();
    }();
    (void)installed;
    auto source = std::make_unique<CQB_VemoDocument>();
    source->pages.push_back(std::make_unique<CQB_VemoPage>(source.get()));
    source->current_page = source->pages[0].get();
    CQB_VemoAutosave& autosave = source->GetUndoManager().GetAutosave();
    // A real page file beside the index, for the index's entries to find.
    autosave.WriteIndex(*source, CQB_VemoAutosave::kWriteAllPages);

    CQB_FilePath index;
    index.SetInFolder(source->GetUndoManager().GetFolder(), L"_vemoauto_1");
    put(index, data, size);
    CQB_VemoDocument restored;
    if (autosave.ReadIndex(restored, index) &&
        restored.pages.size() > CQB_VemoAutosave::kMaxIndexEntries) {
        __builtin_trap();
    }
    CQB_VemoDocument single;
    const bool read = autosave.ReadPageFile(index, single);
    if (single.pages.size() != (read ? 1u : 0u)) {
        __builtin_trap();
    }
    source->GetUndoManager().PurgeFiles(true);
    return 0;
}
