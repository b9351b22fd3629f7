// Custom mat sizes: the list's operations, its preference values and the settings hooks.
#include "document/mat/custom_mats.h"

#include <gtest/gtest.h>

#include "core/settings/app_settings.h"
#include "core/settings/prefs_manager.h"
#include "core/settings/settings_store.h"
#include "platform/sys/prefs_store.h"
#include "tests/core/settings/settings_fixture.h"

namespace tarnix::test {
namespace {

constexpr const wchar_t* kKey = L"SOFTWARE\\Holvane\\CustomMatTest";

std::unique_ptr<CQB_VemoCustomMatSize> mat(const wchar_t* name, std::int32_t unit,
                                           std::int32_t width, std::int32_t height) {
    auto entry = std::make_unique<CQB_VemoCustomMatSize>();
    entry->name.Set(name);
    entry->unit = unit;
    entry->width = width;
    entry->height = height;
    return entry;
}

class CustomMatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_prefs_roots(temp_.at("user"), temp_.at("machine"));
        ASSERT_TRUE(prefs_.Open(kKey, CQB_PrefsManager::kRootUser, CQB_PrefsManager::kAccessAll));
    }
    void TearDown() override {
        prefs_.Close();
        platform::set_prefs_roots("", "");
        ClearCustomMatLists();
    }
    std::wstring text(const wchar_t* name) {
        CQB_WString value;
        return prefs_.ReadString(name, value) ? std::wstring(value.c_str()) : L"<missing>";
    }
    TempFolder temp_;
    CQB_PrefsManager prefs_;
};

TEST(CustomMatSize, DefaultsAreATwelveInchSquareWithoutAName) {
    const CQB_VemoCustomMatSize entry;
    EXPECT_EQ(entry.unit, 0);
    EXPECT_EQ(entry.width, 12000);
    EXPECT_EQ(entry.height, 12000);
    EXPECT_TRUE(entry.name.IsEmpty());
}

TEST_F(CustomMatsTest, ThreeUnitsSaveAndLoadBackEqual) {
    CQB_VemoCustomMatList list;
    list.Append(mat(L"Square", 0, 12000, 12000));
    list.Append(mat(L"A4 long", 1, 21000, 59400));
    list.Append(mat(L"Strip", 2, 300000, 90000));
    list.SaveToPrefs(prefs_);

    std::int32_t count = 0;
    ASSERT_TRUE(prefs_.ReadDword(L"custom_mat_sz", count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(text(L"custom_mat_name_1"), L"A4 long");
    EXPECT_EQ(text(L"custom_mat_u_0"), L"in");
    EXPECT_EQ(text(L"custom_mat_u_1"), L"cm");
    EXPECT_EQ(text(L"custom_mat_u_2"), L"mm");
    std::int32_t width = 0;
    ASSERT_TRUE(prefs_.ReadDword(L"custom_mat_w_2", width));
    EXPECT_EQ(width, 300000);

    CQB_VemoCustomMatList loaded;
    loaded.LoadFromPrefs(prefs_);
    ASSERT_EQ(loaded.entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& a = *list.entries[i];
        const auto& b = *loaded.entries[i];
        EXPECT_TRUE(b.name.Equals(a.name.c_str(), true)) << i;
        EXPECT_EQ(b.unit, a.unit) << i;
        EXPECT_EQ(b.width, a.width) << i;
        EXPECT_EQ(b.height, a.height) << i;
    }
}

TEST_F(CustomMatsTest, LoadingReadsUnitsExactlyAndCarriesMissingSizes) {
    prefs_.WriteDword(L"custom_mat_sz", std::int32_t{5});
    // 0: no width or height at all.
    prefs_.WriteString(L"custom_mat_name_0", L"first");
    prefs_.WriteString(L"custom_mat_u_0", L"IN");
    // 1: a full entry.
    prefs_.WriteString(L"custom_mat_name_1", L"second");
    prefs_.WriteString(L"custom_mat_u_1", L"Cm");
    prefs_.WriteDword(L"custom_mat_w_1", std::int32_t{24000});
    prefs_.WriteDword(L"custom_mat_h_1", std::int32_t{13000});
    // 2: no name: skipped, its width never read.
    prefs_.WriteString(L"custom_mat_u_2", L"mm");
    prefs_.WriteDword(L"custom_mat_w_2", std::int32_t{5000});
    // 3: no "custom_mat_w_3": the width read for entry 1 carries over.
    prefs_.WriteString(L"custom_mat_name_3", L"third");
    prefs_.WriteString(L"custom_mat_u_3", L"mm");
    prefs_.WriteDword(L"custom_mat_h_3", std::int32_t{7000});
    // 4: a name that is present but empty still makes an entry, which no name lookup finds.
    prefs_.WriteString(L"custom_mat_name_4", L"");

    CQB_VemoCustomMatList list;
    list.LoadFromPrefs(prefs_);
    struct Expect {
        const wchar_t* name;
        std::int32_t unit;
        std::int32_t width;
        std::int32_t height;
    };
    const Expect expected[] = {
        {L"first", 0, 0, 0},
        {L"second", 0, 24000, 13000},
        {L"third", 2, 24000, 7000},
        {L"", 0, 24000, 7000},
    };
    ASSERT_EQ(list.entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = *list.entries[i];
        EXPECT_TRUE(e.name.Equals(expected[i].name, true)) << i;
        EXPECT_EQ(e.unit, expected[i].unit) << i;
        EXPECT_EQ(e.width, expected[i].width) << i;
        EXPECT_EQ(e.height, expected[i].height) << i;
    }
    EXPECT_EQ(list.FindByName(L""), nullptr);
}

TEST_F(CustomMatsTest, CountIsBoundedBeforeReading) {
    prefs_.WriteDword(L"custom_mat_sz", std::int32_t{-3});
    prefs_.WriteString(L"custom_mat_name_0", L"never read");
    CQB_VemoCustomMatList list;
    list.LoadFromPrefs(prefs_);
    EXPECT_TRUE(list.entries.empty());
    prefs_.WriteDword(L"custom_mat_sz", std::int32_t{0x7FFFFFFF});
    list.LoadFromPrefs(prefs_);
    EXPECT_EQ(list.entries.size(), 1u);
}

TEST(CustomMatList, FindByNameIgnoresCaseButNeverMatchesAnEmptyName) {
    CQB_VemoCustomMatList list;
    CQB_VemoCustomMatSize* unnamed = list.Append(std::make_unique<CQB_VemoCustomMatSize>());
    CQB_VemoCustomMatSize* a4 = list.Append(mat(L"A4 Long", 1, 21000, 59400));
    CQB_VemoCustomMatSize* twin = list.Append(mat(L"a4 long", 1, 1000, 1000));
    ASSERT_NE(unnamed, nullptr);
    struct Case {
        const wchar_t* name;
        CQB_VemoCustomMatSize* found;
    };
    const Case cases[] = {
        {L"", nullptr}, {nullptr, nullptr}, {L"A4 LONG", a4}, {L"a4 long", a4}, {L"A4", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.FindByName(c.name), c.found);
    }
    EXPECT_NE(twin, a4);
}

TEST(CustomMatList, RemoveKeepsTheOrderOfTheOthers) {
    CQB_VemoCustomMatList list;
    CQB_VemoCustomMatSize* first = list.Append(mat(L"one", 0, 1000, 1000));
    CQB_VemoCustomMatSize* second = list.Append(mat(L"two", 0, 2000, 2000));
    CQB_VemoCustomMatSize* third = list.Append(mat(L"three", 0, 3000, 3000));
    CQB_VemoCustomMatSize* fourth = list.Append(mat(L"four", 0, 4000, 4000));
    EXPECT_TRUE(list.Remove(second));
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[0].get(), first);
    EXPECT_EQ(list.entries[1].get(), third);
    EXPECT_EQ(list.entries[2].get(), fourth);
    const CQB_VemoCustomMatSize stranger;
    EXPECT_FALSE(list.Remove(&stranger));
    EXPECT_FALSE(list.Remove(nullptr));
    EXPECT_EQ(list.entries.size(), 3u);
    list.Clear();
    EXPECT_TRUE(list.entries.empty());
}

TEST(CustomMatLists, OneFreeListIsRegistered) {
    ClearCustomMatLists();
    EXPECT_EQ(FindFreeCustomMatList(), nullptr);
    CQB_VemoCustomMatList* list = AddCustomMatList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(AddCustomMatList(), nullptr);
    EXPECT_EQ(FindFreeCustomMatList(), list);
    list->flag = 1;
    EXPECT_EQ(FindFreeCustomMatList(), nullptr);
    CQB_VemoCustomMatList* second = AddCustomMatList();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FindFreeCustomMatList(), second);
    ClearCustomMatLists();
    EXPECT_EQ(FindFreeCustomMatList(), nullptr);
}

class CustomMatSettingsTest : public SettingsTest {
protected:
    void TearDown() override {
        ClearCustomMatLists();
        SettingsTest::TearDown();
    }
};

TEST_F(CustomMatSettingsTest, TheSettingsLoaderAndSaverUseTheHookedList) {
    InstallCustomMatHooks();
    core::settings_services().add_custom_mat_list();
    CQB_VemoCustomMatList* list = FindFreeCustomMatList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(core::settings_services().find_free_custom_mat_list(), list);
    list->Append(mat(L"Saved", 2, 400000, 300000));

    CQB_AppSettings settings;
    ASSERT_TRUE(SaveAppSettings(settings));
    list->Clear();
    LoadAppSettings(settings);
    ASSERT_EQ(list->entries.size(), 1u);
    EXPECT_TRUE(list->entries[0]->name.Equals(L"Saved", true));
    EXPECT_EQ(list->entries[0]->unit, 2);
    EXPECT_EQ(list->entries[0]->width, 400000);
    EXPECT_EQ(list->entries[0]->height, 300000);
}

}  // namespace
}  // namespace tarnix::test
