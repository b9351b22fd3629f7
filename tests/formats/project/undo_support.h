// Fixture of the undo-on-disk tests: a document with the real project codec installed, the
// recording protocol of an edit, and access to the files of its undo folder.
#pragma once

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "document/undo/object_undo_items.h"
#include "document/undo/selection_undo_items.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_codec.h"
#include "formats/project/undo_codec.h"
#include "tests/formats/project/project_support.h"

namespace tarnix::test {

class CountingReporter : public document::UndoFailureReporter {
public:
    void ReportUndoWriteFailure() override { ++reports; }
    int reports = 0;
};

class UndoTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        formats::install_undo_codec();
        document::set_undo_failure_reporter(&reporter_);
        g_undo_action_file_counter = 1;
    }
    void TearDown() override {
        document::set_undo_failure_reporter(nullptr);
        document::set_current_document(nullptr);
        ProjectTest::TearDown();
    }

    // A document with `pages` pages, the first current, and the document current.
    std::unique_ptr<CQB_VemoDocument> make_document(int pages) {
        auto document = std::make_unique<CQB_VemoDocument>();
        add_pages(*document, pages);
        document->GetUndoManager().SetLimit(50);
        document::set_current_document(document.get());
        return document;
    }
    // A unit square at (x, y) on the page root.
    static CQB_VemoObject* add_shape(CQB_VemoPage& page, double x, double y,
                                     CQB_VemoObject* parent = nullptr) {
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(x, y, x + 1, y + 1);
        shape->RefreshGeometry(0);
        CQB_VemoObject* raw = shape.get();
        if (parent != nullptr) {
            parent->AdoptChild(std::move(shape));
        } else {
            page.AddObject(shape.release(), 0, nullptr);
        }
        return raw;
    }

    // The recording protocol: counter to 0, the action and its before-state.
    std::unique_ptr<CQB_UndoAction_Vemo> begin(CQB_VemoDocument& document, std::uint32_t flags) {
        g_change_counter = 0;
        auto action = std::make_unique<CQB_UndoAction_Vemo>(
            &document, L"Edit", document.GetUndoManager().GetFolder(), 0);
        action->SnapshotPageBefore(flags);
        return action;
    }
    // Dropped when nothing changed; else finished and handed to the history.
    void end(CQB_VemoDocument& document, std::unique_ptr<CQB_UndoAction_Vemo> action,
             std::uint32_t flags) {
        if (g_change_counter == 0) {
            return;
        }
        if ((flags & CQB_UndoAction_Vemo::kSnapshotMode) == 0) {
            action->Finish();
        }
        action->SnapshotPageAfter(flags);
        document.GetUndoManager().AddAction(std::move(action));
    }

    static std::string read_file(const CQB_FilePath& path) {
        std::ifstream in(path.GetPathUtf8(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write_file(const CQB_FilePath& path, const std::string& text) {
        std::ofstream out(path.GetPathUtf8(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // The names of the files in the document's undo folder.
    static std::vector<std::string> folder_files(CQB_VemoDocument& document) {
        CQB_FilePathList entries;
        document.GetUndoManager().GetFolder().ListFolder(entries);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            CQB_WString name;
            entries[i].GetFileNameTo(name, 0);
            names.push_back(name.ToUtf8StdString());
        }
        return names;
    }
    // An action file holding `body` between the vemo_undo tags.
    static std::string action_text(const std::string& body) {
        return "<xml version=\"1.0\" encoding=\"UTF-8\">\n<vemo_undo>\n" + body +
               "</vemo_undo>\n\n</xml>\n";
    }
    // A finished item-mode action whose file then holds `body`.
    std::unique_ptr<CQB_UndoAction_Vemo> action_with(CQB_VemoDocument& document,
                                                     const std::string& body) {
        auto action = std::make_unique<CQB_UndoAction_Vemo>(
            &document, L"Edit", document.GetUndoManager().GetFolder(), 0);
        action->SnapshotPageBefore(0);
        action->Finish();
        write_file(action->GetActionFile(), action_text(body));
        return action;
    }

    CountingReporter reporter_;
};

// The first line of a written item.
inline std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace tarnix::test
