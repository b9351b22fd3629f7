// A main window on dialog 750 with its controls and menus bound, without its start-up, over one
// current design with one page: the fixture of the tests that drive its commands and panels.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "formats/project/undo_codec.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {

class MainWindowTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        formats::install_undo_codec();
        GetAppSettings().SetDefaults();
        auto document = std::make_unique<CQB_VemoDocument>();
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
        document->current_page = document->pages.back().get();
        document_ = document.get();
        ASSERT_EQ(add_current_test_document(std::move(document)), document_);
        window_ = make_window();
        ASSERT_TRUE(window_->CreateFromResource());
        window_->BindControls();
        window_->AttachMenus();
        ::win::ShowWindow(window_->GetHwnd(), ::win::SW_SHOW);
        ui_.pump();
    }
    void TearDown() override {
        window_.reset();
        ui_.pump();
        empty_test_document_list();
        GetAppSettings().SetDefaults();
        resources_.reset();
        DocumentTest::TearDown();
    }

    // A fixture whose tests need the window's overrides makes its own.
    virtual std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() {
        return std::make_unique<CQB_VemoWorkspaceDialog5>(test_document_list());
    }

    UiHarness ui_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<CQB_VemoWorkspaceDialog5> window_;
};

}  // namespace tarnix::test
