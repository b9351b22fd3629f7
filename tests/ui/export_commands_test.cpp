// File > Export: the save dialog offers the types this program writes and the chosen file is
// written from the current page by the exporter of its type, after its options dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/files/file_path.h"
#include "document/objects/shape_object.h"
#include "framework/dialogs/file_dialog.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "tests/document/document_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {
namespace {

class ExportCommands : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        workspace_ = std::make_unique<FakeWorkspace>();
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        shape->path_list.AddRectangle(96, 96, 192, 192);
        shape->RefreshGeometry(0);
        workspace_->layer().AdoptChild(std::move(shape));
        ui_.answer_file_dialogs(&answer_);
    }
    void TearDown() override {
        ui_.pump();
        workspace_.reset();
        resources_.reset();
        DocumentTest::TearDown();
    }
    // Its options dialog confirmed as it opens.
    void confirm_options() {
        ui_.run_steps({[this](::win::HWND dialog) { ui_.click(GetDlgItem(dialog, ::win::IDOK)); }});
    }
    // Exports through the dialog to `name`; the written file's text.
    std::string export_to(const std::string& name) {
        answer_ = out_.wat(name);
        confirm_options();
        EXPECT_TRUE(workspace_->OnFileExport(0));
        ui_.pump();
        return out_.read(name);
    }

    UiHarness ui_;
    TempFolder out_;
    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<FakeWorkspace> workspace_;
    std::wstring answer_;
};

TEST_F(ExportCommands, EachChosenTypeIsWrittenByItsExporter) {
    const std::string svg = export_to("page.SVG");
    EXPECT_NE(svg.find("<svg"), std::string::npos) << svg.substr(0, 200);
    EXPECT_NE(svg.find("<path"), std::string::npos) << "the page's shape is written";
    EXPECT_EQ(export_to("page.pdf").rfind("%PDF", 0), 0u);
}

TEST_F(ExportCommands, UnknownTypesAndCancelWriteNothing) {
    EXPECT_TRUE(export_to("page.xyz").empty());
    EXPECT_FALSE(out_.read("page.xyz.svg").empty()) << "the chosen type's extension was added";
    answer_.clear();
    EXPECT_TRUE(workspace_->OnFileExport(0)) << "the dialog was shown";
    CQB_FileDialogResult typed;
    typed.first_path = CQB_FilePath(out_.wat("typed"));
    typed.filter_index = 0;
    confirm_options();
    EXPECT_TRUE(workspace_->OnExportFileChosen(typed));
    EXPECT_NE(out_.read("typed.svg").find("<svg"), std::string::npos)
        << "a name without extension takes the chosen type's";
}

}  // namespace
}  // namespace tarnix::test
