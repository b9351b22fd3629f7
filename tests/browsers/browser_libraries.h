// The mat-template and pattern libraries over folders of a temporary folder, for the browsers'
// tests: "My Mats" with "Cards" and "boxes", "My Patterns" with "Stripes".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "library/managers/library_manager.h"
#include "platform/win/win_types.h"
#include "tests/library/library_folders.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"

namespace tarnix::test {

class BrowserLibraries : public LibraryFolders {
protected:
    void SetUp() override {
        LibraryFolders::SetUp();
        ASSERT_TRUE(resources_) << resources_.error;
        for (const char* name : {"My Mats/Cards", "My Mats/boxes", "My Patterns/Stripes"}) {
            temp_.mkdir(name);
        }
        databases_ = CreateLibraryDatabases();
        ASSERT_NE(databases_, nullptr);
        mats_ = std::make_unique<CQB_VemoMyLibraryManager_Canvas>(databases_);
        patterns_ = std::make_unique<CQB_VemoMyLibraryManager_Patterns>(databases_);
        ASSERT_TRUE(mats_->Init());
        ASSERT_TRUE(patterns_->Init());
    }
    void TearDown() override {
        ui_.pump();
        mats_.reset();
        patterns_.reset();
        LibraryFolders::TearDown();
    }

    // Closes the window it replaces, then shows `made` modeless on its own resource and lets
    // it paint.
    template <class Dialog>
    void open_window(std::unique_ptr<Dialog>& window, std::unique_ptr<Dialog> made) {
        close_window(window);
        window = std::move(made);
        ASSERT_TRUE(window->CreateModelessTopLevel(nullptr,
                                                   ::win::MAKEINTRESOURCEW(Dialog::kResource),
                                                   ::win::HWND(), Dialog::kDialogNumber));
        ui_.pump();
    }
    template <class Dialog>
    void close_window(std::unique_ptr<Dialog>& window) {
        if (window != nullptr) {
            if (window->GetHwnd()) {
                window->DestroyOwnWindow();
            }
            window.reset();
        }
        ui_.pump();
    }

    UiHarness ui_;
    ScopedProgramResources resources_;
    CQB_VemoLibraryDatabases* databases_ = nullptr;
    std::unique_ptr<CQB_VemoMyLibraryManager_Canvas> mats_;
    std::unique_ptr<CQB_VemoMyLibraryManager_Patterns> patterns_;
};

}  // namespace tarnix::test
