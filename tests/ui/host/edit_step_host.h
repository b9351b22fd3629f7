// A host of edit steps for tests that is not the main window: one document of one page in the
// test program's document list, its history, and a count of the redraws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_manager.h"
#include "formats/project/undo_codec.h"
#include "tests/support/ui/test_documents.h"
#include "ui/host/edit_step.h"

namespace tarnix::test {

class EditStepTestHost : public virtual CQB_VemoEditWorkspace {
public:
    explicit EditStepTestHost(bool with_document = true) {
        formats::install_undo_codec();
        if (with_document) {
            auto document = std::make_unique<CQB_VemoDocument>();
            document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
            document->current_page = document->pages.back().get();
            document_ = add_current_test_document(std::move(document));
        }
    }
    ~EditStepTestHost() override {
        if (document_) {
            test_document_list()->RemoveDocument(document_->id);
        }
    }
    CQB_VemoDocument* GetCurrentDocument() override { return document_; }
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override {
        return ui::make_undo_action(document_, name, flags);
    }
    void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) override {
        ui::take_undo_action(document_, std::move(action));
    }
    void RedrawCanvas(std::uint32_t) override { ++redraws; }
    void RefreshLayersPanel(bool) override { ++layer_refreshes; }

    CQB_VemoPage& page() { return *document_->current_page; }
    // The names of the history's steps, oldest first.
    std::vector<std::string> history() const {
        std::vector<std::string> names;
        if (document_) {
            const CQB_UndoManager& manager = document_->GetUndoManager();
            for (std::size_t i = 0; i < manager.GetCount(); ++i) {
                names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
            }
        }
        return names;
    }

    int redraws = 0;
    int layer_refreshes = 0;

private:
    CQB_VemoDocument* document_ = nullptr;
};

}  // namespace tarnix::test
