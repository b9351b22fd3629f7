// The workspace's cutter steps: presets at start and close, a new current cutter, and the
// reload message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/settings/settings_services.h"
#include "cutting/catalogue/cutter_document_queries.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/catalogue/workspace_cutters.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "tests/support/test_cutter.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TestCutter;

// A maker with a maker kind that records its preset calls.
class WorkspaceCutter : public TestCutter {
public:
    WorkspaceCutter(std::int32_t id, const wchar_t* company, const wchar_t* name,
                    std::int32_t kind)
        : TestCutter(id, company, name, {L"One", L"Two"}), kind_(kind) {}
    std::int32_t GetMakerKind() const override { return kind_; }
    bool LoadPresets(const wchar_t* folder, bool all_models) override {
        loads.push_back(std::wstring(folder) + (all_models ? L"|all" : L"|current"));
        return CQB_VemoCutter::LoadPresets(folder, all_models);
    }
    bool SavePresets(const wchar_t* folder, bool all_models) override {
        saves.push_back(std::wstring(folder) + (all_models ? L"|all" : L"|current"));
        return CQB_VemoCutter::SavePresets(folder, all_models);
    }
    std::int32_t laser_x(std::size_t model) const { return GetModelAt(model)->laser_offset_x; }
    void set_laser_x(std::size_t model, std::int32_t value) {
        GetModelAt(model)->laser_offset_x = value;
    }

    std::vector<std::wstring> loads;
    std::vector<std::wstring> saves;

private:
    std::int32_t kind_;
};

class RecordingView : public tarnix::cutting::CutterWorkspaceView {
public:
    CQB_VemoDocument* GetCurrentDocument() override { return document; }
    void ShowCutterName(const CQB_WString& name) override {
        shown.emplace_back(name.c_str());
    }
    CQB_VemoDocument* document = nullptr;
    std::vector<std::wstring> shown;
};

class WorkspaceCuttersTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_catalog_ = tarnix::core::settings_services().cutter_catalog;
        saved_queries_ = tarnix::document::cutter_queries();
        tarnix::core::settings_services().cutter_catalog = &GetCutterCatalog();
        tarnix::document::set_cutter_queries(&tarnix::cutting::maker_cutter_queries());
        CQB_VemoAppFolders* folders = GetAppFolders();
        saved_prefs_ = folders->paths[CQB_VemoAppFolders::kPrefs];
        temp_.mkdir("Prefs");
        folders->paths[CQB_VemoAppFolders::kPrefs].SetPath(temp_.wat("Prefs"));
        presets_.SetPath(temp_.wat("Presets"));
        temp_.mkdir("Presets");
        DeleteCutterRegistries();
        ReleaseCutterMakers();
    }
    void TearDown() override {
        DeleteCutterRegistries();
        ReleaseCutterMakers();
        GetAppFolders()->paths[CQB_VemoAppFolders::kPrefs] = saved_prefs_;
        tarnix::document::set_cutter_queries(saved_queries_);
        tarnix::core::settings_services().cutter_catalog = saved_catalog_;
    }

    // Both registries: the catalogue holds a, b and c; the user's list a and b.
    void registries() {
        user_ = CreateCutterRegistry(tarnix::cutting::kUserCutterRegistryId);
        catalogue_ = CreateCutterRegistry(tarnix::cutting::kCutterCatalogId);
        for (WorkspaceCutter* maker : {&a_, &b_, &c_}) {
            catalogue_->InsertCutter(maker);
        }
        user_->AddCutter(&a_);
        user_->AddCutter(&b_);
    }

    // Writes a's preference file with `value` in the first model and the second one current.
    static void save_prefs_of_a(std::int32_t value) {
        WorkspaceCutter writer(3, L"testco", L"TestCo", 1);
        writer.set_laser_x(0, value);
        writer.SetCurrentModel(1);
        ASSERT_TRUE(writer.SavePrefs());
    }

    WorkspaceCutter a_{3, L"testco", L"TestCo", 1};
    WorkspaceCutter b_{36, L"beta", L"Beta", 33};
    WorkspaceCutter c_{141, L"gamma", L"Gamma", 17};
    CQB_VemoCutterRegistry* user_ = nullptr;
    CQB_VemoCutterRegistry* catalogue_ = nullptr;
    CQB_FilePath presets_;
    tarnix::test::TempFolder temp_;

private:
    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    tarnix::document::CutterQueries* saved_queries_ = nullptr;
    CQB_FilePath saved_prefs_;
};

TEST_F(WorkspaceCuttersTest, ANewCurrentCutterReachesTheDocumentAndTheMenu) {
    registries();
    save_prefs_of_a(7);
    a_.margin_left = 0.25;
    a_.margin_right = 0.5;
    a_.margin_top = 0.125;
    CQB_VemoDocument document;
    document.cutter_value = -4;
    RecordingView view;
    view.document = &document;

    // No current cutter: no margins, an empty menu title, the document's value kept.
    EXPECT_EQ(tarnix::cutting::apply_current_cutter(view), nullptr);
    const double plain_right = document.cut_right;
    EXPECT_EQ(document.cut_left, 0.0);
    EXPECT_EQ(document.cutter_value, -4);

    ASSERT_TRUE(user_->SetCurrentCutter(&a_));
    EXPECT_EQ(tarnix::cutting::apply_current_cutter(view), &a_);
    EXPECT_TRUE(a_.PrefsLoaded());
    EXPECT_EQ(a_.laser_x(0), 7);
    EXPECT_EQ(document.cut_left, 0.25);
    EXPECT_EQ(document.cut_top, 0.125);
    EXPECT_EQ(document.cut_right, plain_right - 0.5);
    EXPECT_EQ(document.cutter_value, 1);

    // Choosing it again later does not read the file again.
    ASSERT_TRUE(user_->SetCurrentCutter(&b_));
    EXPECT_EQ(tarnix::cutting::apply_current_cutter(view), &b_);
    EXPECT_EQ(document.cutter_value, 33);
    EXPECT_EQ(document.cut_left, 0.0);
    save_prefs_of_a(9);
    a_.set_laser_x(0, 1);
    ASSERT_TRUE(user_->SetCurrentCutter(&a_));
    tarnix::cutting::apply_current_cutter(view);
    EXPECT_EQ(a_.laser_x(0), 1);

    ASSERT_TRUE(user_->SetCurrentCutter(nullptr));
    EXPECT_EQ(tarnix::cutting::apply_current_cutter(view), nullptr);
    EXPECT_EQ(document.cut_left, 0.0);
    EXPECT_EQ(document.cut_right, plain_right);
    EXPECT_EQ(document.cutter_value, 1);
    const std::vector<std::wstring> shown = {L"", L"TestCo", L"Beta", L"TestCo", L""};
    EXPECT_EQ(view.shown, shown);
}

TEST_F(WorkspaceCuttersTest, WithoutDocumentOrRegistriesOnlyTheMenuChanges) {
    RecordingView view;
    EXPECT_EQ(tarnix::cutting::apply_current_cutter(view), nullptr);
    registries();
    ASSERT_TRUE(user_->SetCurrentCutter(&b_));
    EXPECT_EQ(tarnix::cutting::apply_current_cutter(view), &b_);
    const std::vector<std::wstring> shown = {L"", L"Beta"};
    EXPECT_EQ(view.shown, shown);
}

TEST_F(WorkspaceCuttersTest, TheReloadMessageRereadsTheMatchingUserCutter) {
    struct Case {
        const char* what;
        std::int32_t maker_id;
        std::int32_t model_index;
        bool reloaded;
    };
    const Case cases[] = {
        {"any model", 3, -1, true},
        {"the current model", 3, 1, true},
        {"another model", 3, 0, false},
        {"a cutter without a file", 36, -1, false},
        {"only in the catalogue", 141, -1, false},
        {"no such maker", 5, -1, false},
        {"an id of another message", 10000, -1, false},
        {"a negative id", -1, -1, false},
    };
    registries();
    save_prefs_of_a(7);
    ASSERT_TRUE(a_.LoadPrefs(false));
    ASSERT_EQ(a_.GetCurrentModel(), 1);
    for (const Case& c : cases) {
        a_.set_laser_x(0, 1);
        EXPECT_EQ(tarnix::cutting::reload_cutter_prefs(c.maker_id, c.model_index), c.reloaded)
            << c.what;
        EXPECT_EQ(a_.laser_x(0), c.reloaded ? 7 : 1) << c.what;
    }
    // Ids at or above the limit never reach a cutter, even one that has such an id.
    WorkspaceCutter high(10000, L"high", L"High", 0);
    user_->AddCutter(&high);
    EXPECT_FALSE(tarnix::cutting::reload_cutter_prefs(10000, -1));
    DeleteCutterRegistries();
    EXPECT_FALSE(tarnix::cutting::reload_cutter_prefs(3, -1));
}

TEST_F(WorkspaceCuttersTest, PresetsLoadForTheCatalogueAndSaveForTheUsersCutters) {
    EXPECT_FALSE(tarnix::cutting::load_workspace_presets(presets_));
    EXPECT_FALSE(tarnix::cutting::save_user_cutter_presets(presets_));
    registries();
    const std::wstring all = presets_.GetPath() + L"|all";
    EXPECT_TRUE(tarnix::cutting::load_workspace_presets(presets_));
    for (const WorkspaceCutter* maker : {&a_, &b_, &c_}) {
        EXPECT_EQ(maker->loads, std::vector<std::wstring>{all});
        EXPECT_TRUE(maker->saves.empty());
    }
    EXPECT_TRUE(tarnix::cutting::save_user_cutter_presets(presets_));
    EXPECT_EQ(a_.saves, std::vector<std::wstring>{all});
    EXPECT_EQ(b_.saves, std::vector<std::wstring>{all});
    EXPECT_TRUE(c_.saves.empty());
}

}  // namespace
