// "Manage My Cutters" run modally from the main window: makers added, re-added with another model,
// removed one at a time and all at once; what Done writes and rebuilds; the makers' notes and the
// square mat of maker 127.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/prefs_manager.h"
#include "core/settings/settings_services.h"
#include "core/settings/settings_store.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "ui/cutting/cutters/cutter_manager_dialog.h"
#include "ui/cutting/cutters/cutter_manager_script.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using ManagerDialog = CQB_VemoCutterManagerDialog;

// The makers' notes recorded with the list's size when each was shown.
class RecordingManager : public ManagerDialog {
public:
    RecordingManager(CQB_VemoWorkspaceUI& workspace,
                     std::vector<std::pair<unsigned, std::size_t>>& notes)
        : ManagerDialog(workspace), notes_(notes) {}

protected:
    void ShowMakerNote(unsigned text_id) override {
        CQB_VemoCutterRegistry* list = FindCutterRegistry(0);
        notes_.emplace_back(text_id, list != nullptr ? list->GetCutterCount() : 0);
    }

private:
    std::vector<std::pair<unsigned, std::size_t>>& notes_;
};

class ManagerWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    std::unique_ptr<CQB_Dialog> NewCutterManagerDialog() override {
        return std::make_unique<RecordingManager>(*this, notes);
    }
    void RebuildCutterMenu() override { ++menu_rebuilds; }
    void RefreshCutWithItem() override { ++cut_with_refreshes; }
    void RebuildMatSizeMenu() override { ++mat_menu_rebuilds; }

    std::vector<std::pair<unsigned, std::size_t>> notes;
    int menu_rebuilds = 0;
    int cut_with_refreshes = 0;
    int mat_menu_rebuilds = 0;
};

constexpr std::int32_t kSentinel = 99;

class CutterManager : public MainWindowTest {
protected:
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        auto window = std::make_unique<ManagerWindow>(test_document_list());
        manager_window_ = window.get();
        return window;
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The start-up builds the Cutter menu once; only the manager's rebuilds count here.
        manager_window_->menu_rebuilds = manager_window_->cut_with_refreshes =
            manager_window_->mat_menu_rebuilds = 0;
        saved_catalog_ = core::settings_services().cutter_catalog;
        core::settings_services().cutter_catalog = &GetCutterCatalog();
        DeleteCutterRegistries();
        CQB_VemoCutterRegistry* catalogue = CreateCutterRegistry(100);
        for (TestCutter* maker : {&alpha_, &bravo_, &charlie_, &delta_, &empty_}) {
            catalogue->InsertCutter(maker);
        }
        CreateCutterRegistry(0);
        write_sentinel();
    }
    void TearDown() override {
        window_.reset();
        ui_.pump();
        DeleteCutterRegistries();
        core::settings_services().cutter_catalog = saved_catalog_;
        MainWindowTest::TearDown();
    }

    // Done writes the user's list under the program's key; a value put there first shows
    // whether it did.
    static void write_sentinel() {
        CQB_PrefsManager prefs;
        ASSERT_TRUE(prefs.Open(kProgramSettingsKey, CQB_PrefsManager::kRootUser,
                               CQB_PrefsManager::kAccessWrite));
        prefs.WriteDword(L"total_cutters", kSentinel);
        prefs.Close();
    }
    static std::int32_t stored_cutter_count() {
        CQB_PrefsManager prefs;
        std::int32_t count = -1;
        if (prefs.Open(kProgramSettingsKey, CQB_PrefsManager::kRootUser,
                       CQB_PrefsManager::kAccessRead)) {
            prefs.ReadDword(L"total_cutters", count);
            prefs.Close();
        }
        return count;
    }

    // Runs the manager from the menu; `steps` act on its window, then Done is pressed.
    void run_manager(const std::function<void(HWND)>& steps, unsigned command = 33382) {
        bool ran = false;
        ui_.when_active([&](HWND dialog) {
            ran = true;
            steps(dialog);
            if (IsWindow(dialog)) {
                SendMessageW(dialog, WM_COMMAND, ManagerDialog::kDone, 0);
            }
        });
        window_->OnCommand(static_cast<int>(command), nullptr);
        EXPECT_TRUE(ran);
    }
    static void press(HWND dialog, int item) { SendMessageW(dialog, WM_COMMAND, item, 0); }
    static bool enabled(HWND dialog, int item) {
        return IsWindowEnabled(GetDlgItem(dialog, item)) != FALSE;
    }
    // Chooses the maker's entry (its catalogue place plus one) and the model, then adds.
    static void add(HWND dialog, int maker_entry, int model) {
        ASSERT_TRUE(ui::choose_dialog_entry(dialog, ManagerDialog::kMakers, maker_entry));
        if (model >= 0) {
            ASSERT_TRUE(ui::choose_dialog_entry(dialog, ManagerDialog::kModels, model));
        }
        press(dialog, ManagerDialog::kAdd);
    }
    static int rows(HWND dialog) {
        return static_cast<int>(
            SendMessageW(GetDlgItem(dialog, ManagerDialog::kCutterList), LVM_GETITEMCOUNT, 0, 0));
    }
    static std::vector<std::wstring> row_texts(HWND dialog) {
        const HWND list = GetDlgItem(dialog, ManagerDialog::kCutterList);
        std::vector<std::wstring> texts;
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t row[300] = {};
            LVITEMW cell{};
            cell.pszText = row;
            cell.cchTextMax = 300;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&cell));
            texts.emplace_back(row);
        }
        return texts;
    }
    static CQB_VemoCutterRegistry& user() { return *FindCutterRegistry(0); }

    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    ManagerWindow* manager_window_ = nullptr;
    // Catalogue order: Alpha 1, Bravo 2, Charlie 3, Delta 4, Empty 5 (0 is "<Unspecified>").
    TestCutter alpha_{5, L"alpha", L"Alpha", {L"A1", L"A2"}};
    TestCutter bravo_{17, L"bravo", L"Bravo", {L"B1"}};
    TestCutter charlie_{21, L"charlie", L"Charlie", {L"C1"}};
    TestCutter delta_{127, L"delta", L"Delta", {L"D1"}};
    TestCutter empty_{9, L"empty", L"Empty", {}};
};

TEST_F(CutterManager, AddsRemovesAndSavesTheUsersCutters) {
    struct Seen {
        int maker_entries = 0;
        bool add_enabled_at_start = true;
        bool remove_all_enabled_at_start = true;
        int models_of_alpha = 0;
        int rows_after_readd = 0;
        bool remove_enabled_after_click = false;
        bool remove_enabled_after_remove = true;
        bool remove_all_enabled_after_all = true;
    } seen;
    run_manager([&](HWND dialog) {
        seen.maker_entries = static_cast<int>(
            SendMessageW(GetDlgItem(dialog, ManagerDialog::kMakers), CB_GETCOUNT, 0, 0));
        seen.add_enabled_at_start = enabled(dialog, ManagerDialog::kAdd);
        seen.remove_all_enabled_at_start = enabled(dialog, ManagerDialog::kRemoveAll);
        add(dialog, 1, 1);
        seen.models_of_alpha = static_cast<int>(
            SendMessageW(GetDlgItem(dialog, ManagerDialog::kModels), CB_GETCOUNT, 0, 0));
        EXPECT_EQ(alpha_.GetCurrentModel(), 1);
        // Again with the other model: one row, the new model, current.
        add(dialog, 1, 0);
        seen.rows_after_readd = rows(dialog);
        EXPECT_EQ(alpha_.GetCurrentModel(), 0);
        EXPECT_EQ(user().GetCurrentCutter(), &alpha_);
        // Makers 17 and 21: their notes come before they are added.
        add(dialog, 2, 0);
        add(dialog, 3, 0);
        EXPECT_EQ(user().GetCurrentCutter(), &charlie_);
        // Bravo is not current; the first remaining maker becomes current all the same.
        ASSERT_TRUE(ui::click_dialog_row(dialog, ManagerDialog::kCutterList, 1));
        seen.remove_enabled_after_click = enabled(dialog, ManagerDialog::kRemove);
        press(dialog, ManagerDialog::kRemove);
        seen.remove_enabled_after_remove = enabled(dialog, ManagerDialog::kRemove);
        EXPECT_EQ(user().GetCutters(), (std::vector<CQB_VemoCutter*>{&alpha_, &charlie_}));
        EXPECT_EQ(user().GetCurrentCutter(), &alpha_);
        // A maker without models is stored with model 0, not -1.
        empty_.SetCurrentModel(3);
        add(dialog, 5, -1);
        EXPECT_EQ(empty_.GetCurrentModel(), 0);
        EXPECT_EQ(rows(dialog), 3);
    });
    EXPECT_EQ(seen.maker_entries, 6);
    EXPECT_FALSE(seen.add_enabled_at_start);
    EXPECT_FALSE(seen.remove_all_enabled_at_start);
    EXPECT_EQ(seen.models_of_alpha, 2);
    EXPECT_EQ(seen.rows_after_readd, 1);
    EXPECT_TRUE(seen.remove_enabled_after_click);
    EXPECT_FALSE(seen.remove_enabled_after_remove);
    EXPECT_EQ(manager_window_->notes,
              (std::vector<std::pair<unsigned, std::size_t>>{{1171, 1}, {1172, 2}}));
    EXPECT_EQ(user().GetCurrentCutter(), &empty_);
    EXPECT_EQ(manager_window_->menu_rebuilds, 1);
    EXPECT_EQ(manager_window_->cut_with_refreshes, 1);
    EXPECT_EQ(stored_cutter_count(), 3);

    // Removing the last makers one by one leaves no current cutter and "Remove All" disabled.
    write_sentinel();
    run_manager([&](HWND dialog) {
        for (int left = 3; left > 0; --left) {
            ASSERT_TRUE(ui::click_dialog_row(dialog, ManagerDialog::kCutterList, left - 1));
            press(dialog, ManagerDialog::kRemove);
        }
        seen.remove_all_enabled_after_all = enabled(dialog, ManagerDialog::kRemoveAll);
    });
    EXPECT_EQ(user().GetCutterCount(), 0u);
    EXPECT_EQ(user().GetCurrentCutter(), nullptr);
    EXPECT_FALSE(seen.remove_all_enabled_after_all);
    EXPECT_EQ(stored_cutter_count(), 0);
    EXPECT_EQ(manager_window_->menu_rebuilds, 2);
}

TEST_F(CutterManager, EachRowShowsTheMakerAndItsModel) {
    run_manager([&](HWND dialog) {
        add(dialog, 1, 1);
        add(dialog, 4, 0);
        EXPECT_EQ(row_texts(dialog), (std::vector<std::wstring>{L"Alpha A2", L"Delta D1"}));
        // The model chosen again replaces the row's model.
        add(dialog, 1, 0);
        // A maker without models shows its name alone.
        add(dialog, 5, -1);
        EXPECT_EQ(row_texts(dialog),
                  (std::vector<std::wstring>{L"Alpha A1", L"Delta D1", L"Empty"}));
    });
}

TEST_F(CutterManager, RemoveAllEmptiesTheListAndClearsTheCurrentCutter) {
    run_manager([&](HWND dialog) {
        add(dialog, 1, 0);
        add(dialog, 4, 0);
        ASSERT_EQ(rows(dialog), 2);
        press(dialog, ManagerDialog::kRemoveAll);
        EXPECT_EQ(rows(dialog), 0);
        EXPECT_FALSE(enabled(dialog, ManagerDialog::kRemoveAll));
    });
    EXPECT_EQ(user().GetCutterCount(), 0u);
    EXPECT_EQ(user().GetCurrentCutter(), nullptr);
    // Delta was added last but removed: Done leaves the mat alone.
    EXPECT_EQ(manager_window_->mat_menu_rebuilds, 0);
    EXPECT_EQ(stored_cutter_count(), 0);
}

TEST_F(CutterManager, DoneWithoutChangesWritesNothing) {
    const std::vector<std::pair<const char*, std::function<void(HWND)>>> runs = {
        {"open and Done", [](HWND) {}},
        {"Remove All on an empty list",
         [](HWND dialog) { press(dialog, ManagerDialog::kRemoveAll); }},
        {"Add on <Unspecified>",
         [](HWND dialog) {
             ASSERT_TRUE(ui::choose_dialog_entry(dialog, ManagerDialog::kMakers, 0));
             press(dialog, ManagerDialog::kAdd);
         }},
        {"Remove without a row", [](HWND dialog) { press(dialog, ManagerDialog::kRemove); }},
    };
    for (const auto& [name, steps] : runs) {
        run_manager(steps);
        EXPECT_EQ(stored_cutter_count(), kSentinel) << name;
        EXPECT_EQ(manager_window_->menu_rebuilds, 0) << name;
        EXPECT_EQ(manager_window_->cut_with_refreshes, 0) << name;
    }
}

TEST_F(CutterManager, Maker127SetsA15InchMatWhateverTheUnit) {
    document_->units = CQB_VemoDocument::kMillimetres;
    run_manager([&](HWND dialog) { add(dialog, 4, 0); });
    EXPECT_EQ(document_->mat_width, 15000);
    EXPECT_EQ(document_->mat_height, 15000);
    EXPECT_EQ(manager_window_->mat_menu_rebuilds, 1);
}

TEST_F(CutterManager, CutWithWithoutACutterOpensTheManagerAndTheAddedOneIsUsed) {
    ASSERT_EQ(GetActiveCutter(), nullptr);
    run_manager([&](HWND dialog) { add(dialog, 1, 1); }, 32780);
    EXPECT_EQ(GetActiveCutter(), &alpha_);
    EXPECT_EQ(alpha_.GetModelSettings(), alpha_.test_model(1));
}

}  // namespace
}  // namespace tarnix::test
