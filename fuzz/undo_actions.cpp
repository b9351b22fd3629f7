// Fuzz target: the undo action-file reader. The bytes are run as an action file, undone and
// redone against a small document, and as a page snapshot; a run that fails must leave the
// document as it was.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_links.h"
#include "formats/project/undo_codec.h"

namespace {

// Two pages; the first holds a group of two squares and a square, the second one square.
std::unique_ptr<CQB_VemoDocument> small_document() {
    auto document = std::make_unique<CQB_VemoDocument>();
    for (int p = 0; p < 2; ++p) {
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
    }
    document->current_page = document->pages[0].get();
    auto square = [](double x) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, 0, x + 1, 1);
        shape->RefreshGeometry(0);
        return shape;
    };
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->AdoptChild(square(0));
    group->AdoptChild(square(2));
    document->pages[0]->AddObject(group.release(), 0, nullptr);
    document->pages[0]->AddObject(square(4).release(), 0, nullptr);
    document->pages[1]->AddObject(square(0).release(), 0, nullptr);
    return document;
}

std::size_t count_objects(const CQB_VemoObject& object) {
    std::size_t count = 1;
    for (const auto& child : object.children) {
        count += count_objects(*child);
    }
    return count;
}

std::size_t count_document(const CQB_VemoDocument& document) {
    std::size_t count = document.pages.size();
    for (const auto& page : document.pages) {
        count += count_objects(*page->GetRoot());
    }
    return count;
}

void put(const CQB_FilePath& path, const uint8_t* data, size_t size) {
    if (std::FILE* f = std::fopen(path.GetPathUtf8().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        tarnix::formats::install_undo_codec();
        // The undo folders live in the program's temporary folder.
        return EnsureProgramTempFolder();
    }();
    (void)installed;
    for (int direction = 0; direction < 2; ++direction) {
        auto document = small_document();
        tarnix::document::set_current_document(document.get());
        CQB_UndoAction_Vemo action(document.get(), L"fuzz", document->GetUndoManager().GetFolder(),
                                   0);
        action.SnapshotPageBefore(0);
        action.Finish();
        if (action.WriteFailed()) {
            // Without its folder nothing is run: a broken set-up, not an input to judge.
            __builtin_trap();
        }
        put(action.GetActionFile(), data, size);
        const std::size_t before = count_document(*document);
        const bool applied = direction == 0 ? action.Undo() : action.Redo();
        if (!applied && count_document(*document) != before) {
            __builtin_trap();
        }
        tarnix::document::set_current_document(nullptr);
    }
    auto document = small_document();
    CQB_UndoAction_Vemo snapshot(document.get(), L"fuzz", document->GetUndoManager().GetFolder(),
                                 0);
    snapshot.SnapshotPageBefore(CQB_UndoAction_Vemo::kSnapshotMode);
    put(snapshot.GetBeforeFile(), data, size);
    snapshot.Undo();
    document->GetUndoManager().PurgeFiles(true);
    return 0;
}
