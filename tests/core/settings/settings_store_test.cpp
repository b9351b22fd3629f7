// Tests of the settings record, its loader and saver: round trips, older values, secrets.
#include "core/settings/settings_store.h"

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <limits>
#include <memory>

#include "core/files/program_folders.h"
#include "core/security/digests.h"
#include "core/settings/app_settings.h"
#include "core/settings/workspace_layout.h"
#include "tests/core/settings/settings_fixture.h"

namespace tarnix::test {
namespace {

using Store = std::map<std::wstring, platform::PrefsValue>;

class SettingsStoreTest : public SettingsTest {};

std::unique_ptr<CQB_VemoWorkspaceLayout> layout_named(const wchar_t* name) {
    auto layout = std::make_unique<CQB_VemoWorkspaceLayout>();
    layout->name.Set(name);
    layout->modified = true;
    layout->splitter_kinds = {1, 2};
    layout->splitter_heights = {100, 200};
    return layout;
}

// The codes of each code value, to move a stored code to another valid one.
const std::map<std::wstring, std::vector<std::wstring>>& code_values() {
    static const std::map<std::wstring, std::vector<std::wstring>> codes = {
        {L"uimode", {L"s", L"p"}},
        {L"distribute_obj_to", {L"p", L"s", L"b"}},
        {L"import_dxf_units", {L"a", L"i", L"m"}},
        {L"import_dxf_scale",
         {L"10_1", L"8_1", L"4_1", L"2_1", L"1_1", L"1_2", L"1_4", L"1_8", L"1_10"}},
        {L"grip_mode", {L"basic", L"adv"}},
        {L"dropper_sample", {L"sf", L"f", L"s"}},
        {L"cutcolor_j", {L"s", L"m"}},
        {L"cutmpreset_j", {L"s", L"m"}},
        {L"cutcolor_c", {L"f", L"s"}},
        {L"cutmpreset_jo", {L"n", L"p"}},
        {L"cutsort_sort", {L"co", L"fo", L"bf", L"fb"}},
        {L"last_mat_units", {L"inch", L"mm", L"cm"}},
        {L"matunits", {L"inch", L"mm", L"cm"}},
        {L"trace_m", {L"m", L"c", L"cs"}},
        {L"matorientation", {L"h", L"v"}},
    };
    return codes;
}

// Another valid value of the same encoding.
platform::PrefsValue changed(const std::wstring& name, const platform::PrefsValue& value) {
    platform::PrefsValue out = value;
    if (name == L"export_bg_color" || name == L"export_drop_shadow_color") {
        out = SettingsTest::dword(0x00123456);
    } else if (value.type == platform::kPrefsDword) {
        std::uint32_t v = 0;
        std::memcpy(&v, value.bytes.data(), 4);
        v = v == 0 ? 1 : v == 1 ? 0 : v + 7;
        std::memcpy(out.bytes.data(), &v, 4);
    } else if (value.type == platform::kPrefsBinary) {
        double d = 0;
        std::memcpy(&d, value.bytes.data(), 8);
        d += 0.5;
        std::memcpy(out.bytes.data(), &d, 8);
    } else if (name == L"last_fillcolor" || name == L"last_strokecolor") {
        out = SettingsTest::sz(name == L"last_fillcolor"
                                   ? L"r;0.250000;0.500000;0.750000;1.000000;"
                                   : L"c;0.100000;0.200000;0.300000;0.400000;0.500000;");
    } else {
        const std::wstring text = platform::utf16le_to_wide(value.bytes.data(), value.bytes.size());
        const std::wstring family =
            name.size() > 3 && name[0] == L'w' && name.find(L'_') != std::wstring::npos
                ? name.substr(name.find(L'_') + 1)
                : name;
        auto codes = code_values().find(family);
        if (codes != code_values().end()) {
            const auto& list = codes->second;
            const auto at = std::find(list.begin(), list.end(), text);
            EXPECT_NE(at, list.end()) << std::string(name.begin(), name.end());
            out = SettingsTest::sz(
                list[(static_cast<std::size_t>(at - list.begin()) + 1) % list.size()]);
        } else {
            out = SettingsTest::sz(text + L"/changed");
        }
    }
    return out;
}

bool kept_as_is(const std::wstring& name) {
    // Counts, ids and values the loader does not read back into the record.
    static const wchar_t* const kKept[] = {L"total_workspaces", L"favorite_fonts", L"lang_code",
                                           L"scale_stroke",     L"app_path",       L"import_path"};
    for (const wchar_t* kept : kKept) {
        if (name == kept) {
            return true;
        }
    }
    return name.ends_with(L"_id") || name.ends_with(L"_propsplits");
}

TEST_F(SettingsStoreTest, EveryStoredValueChangedSurvivesSavingAndLoading) {
    Store defaults;
    {
        CQB_AppSettings record;
        record.window_layouts.push_back(layout_named(L"Cutting"));
        record.window_layouts.push_back(layout_named(L"Drawing"));
        record.AddOpenDocumentPath(CQB_WString(L"/home/u/a.plyx6"));
        record.AddOpenDocumentPath(CQB_WString(L"/home/u/b.plyx6"));
        ASSERT_TRUE(SaveAppSettings(record));
        defaults = dump_store();
    }
    // The whole set of names: each value of the loading order once, the two layouts and the
    // open documents in their families.
    EXPECT_EQ(defaults.count(L"fx_auto_update_preview") + defaults.count(L"fx_auto_update"), 2u);
    EXPECT_EQ(defaults.count(L"w1_pop_prop_hintsh"), 1u);
    EXPECT_EQ(defaults.count(L"favfont1"), 1u);
    EXPECT_EQ(defaults.count(L"custcol_15"), 1u);
    EXPECT_EQ(defaults.count(L"wi_val") + defaults.count(L"stoken") + defaults.count(L"last_mat_x"),
              0u);
    const std::size_t per_layout = 1 + 1 + 2 + 2 + 5 + 5 + 1 + 2 * 2 + 7 + 28;
    EXPECT_EQ(defaults.count(L"account_server"), 1u);
    EXPECT_EQ(defaults.size(), 184u + 16 + 2 * per_layout + 2);

    Store changed_store;
    for (const auto& [name, value] : defaults) {
        changed_store[name] = kept_as_is(name) ? value : changed(name, value);
    }
    store(changed_store);

    CQB_AppSettings loaded;
    ASSERT_TRUE(LoadAppSettings(loaded));
    ASSERT_EQ(loaded.window_layouts.size(), 2u);
    for (auto& layout : loaded.window_layouts) {
        layout->modified = true;
    }
    store({}, true);
    ASSERT_TRUE(SaveAppSettings(loaded));
    const Store saved = dump_store();
    for (const auto& [name, value] : changed_store) {
        auto it = saved.find(name);
        ASSERT_NE(it, saved.end()) << std::string(name.begin(), name.end());
        EXPECT_EQ(it->second.bytes, value.bytes) << std::string(name.begin(), name.end());
    }
    EXPECT_EQ(saved.size(), changed_store.size());

    // A few fields read back directly.
    EXPECT_TRUE(loaded.show_rulers == false && loaded.sad1 == false);
    EXPECT_EQ(loaded.last_mat_xu, 1207);
    EXPECT_EQ(loaded.import_dxf_scale, 5);
    EXPECT_EQ(loaded.last_mat_units, 2);
    EXPECT_DOUBLE_EQ(loaded.user_grid_hdistance, 6.5);
    EXPECT_EQ(loaded.custom_colors[15], 0x00FFFFFFu + 7);
    EXPECT_EQ(loaded.last_fillcolor.model, CQB_Color::kModelRgb);
    EXPECT_DOUBLE_EQ(loaded.last_fillcolor.green, 0.5);
    EXPECT_EQ(loaded.last_strokecolor.model, CQB_Color::kModelCmyk);
    EXPECT_DOUBLE_EQ(loaded.last_strokecolor.alpha, 0.5);
    EXPECT_STREQ(loaded.window_layouts[1]->name.c_str(), L"Drawing/changed");
    EXPECT_EQ(loaded.window_layouts[0]->splitter_heights, (std::vector<std::int32_t>{107, 207}));
    ASSERT_EQ(loaded.open_document_paths.size(), 2u);
    EXPECT_STREQ(loaded.open_document_paths[0]->c_str(), L"/home/u/a.plyx6/changed");
    EXPECT_EQ(loaded.scale_stroke, false);
}

TEST_F(SettingsStoreTest, AnEmptyStoreChangesOnlyTheFixedValues) {
    CQB_AppSettings record;
    record.scale_stroke = true;
    record.snap_grid = true;
    record.AddOpenDocumentPath(CQB_WString(L"/x"));
    ASSERT_TRUE(LoadAppSettings(record));
    EXPECT_FALSE(record.scale_stroke);
    EXPECT_FALSE(record.snap_grid);
    EXPECT_TRUE(record.open_document_paths.empty());

    // Everything else is still the defaults: saved, it matches a fresh record's save.
    record.scale_stroke = false;
    ASSERT_TRUE(SaveAppSettings(record));
    const Store from_loaded = dump_store();
    store({}, true);
    CQB_AppSettings fresh;
    ASSERT_TRUE(SaveAppSettings(fresh));
    EXPECT_EQ(dump_store().size(), from_loaded.size());
    for (const auto& [name, value] : dump_store()) {
        EXPECT_EQ(from_loaded.at(name).bytes, value.bytes) << std::string(name.begin(), name.end());
    }
}

TEST_F(SettingsStoreTest, LoadingRewritesTheProgramPathsWhenTheyDiffer) {
    CQB_AppSettings record;
    record.app_path.SetPath(L"/opt/tarnix/bin");
    ASSERT_TRUE(LoadAppSettings(record));
    Store values = dump_store();
    ASSERT_EQ(values.count(L"app_path"), 1u);
    EXPECT_EQ(platform::utf16le_to_wide(values[L"app_path"].bytes.data(),
                                        values[L"app_path"].bytes.size()),
              L"/opt/tarnix/bin");
    EXPECT_EQ(values.count(L"import_path"), 1u);
}

TEST_F(SettingsStoreTest, OlderAndOddValuesLoadAsTheLoaderSays) {
    store({
        {L"last_mat_x", dword(12)},
        {L"last_mat_y", dword(24)},
        {L"distribute_obj_to", sz(L"S")},
        {L"import_dxf_scale", sz(L"1_10")},
        {L"trace_m", sz(L"zz")},
        {L"total_workspaces", dword(3)},
        {L"w0_id", dword(0)},
        {L"w0_matWU", dword(1654)},
        {L"w0_matHU", dword(1169)},
        {L"w0_matW", real(12.0)},
        {L"w0_matH", real(12.0)},
        {L"w2_id", dword(2)},
        {L"show_rulers", dword(5)},
        {L"favorite_fonts", dword(2)},
        {L"favfont1", sz(L"/b.plyx6")},
        {L"lstwnd_shape_x", dword(10)},
        {L"lstwnd_shape_y", dword(20)},
        {L"lstwnd_shape_w", dword(30)},
        {L"lstwnd_work_x", dword(10)},
        {L"lstwnd_work_y", dword(20)},
        {L"lstwnd_work_w", dword(0)},
        {L"lstwnd_work_h", dword(5)},
        {L"user_grid_hdistance", dword(3)},
        {L"nudge_increment", real(std::numeric_limits<double>::quiet_NaN())},
        {L"last_fillcolor", sz(L"r;nan;0;0;1;")},
    });
    CQB_AppSettings record;
    record.distribute_obj_to = 2;
    record.trace_m = 2;
    ASSERT_TRUE(LoadAppSettings(record));
    EXPECT_EQ(record.last_mat_xu, 1200);
    EXPECT_EQ(record.last_mat_yu, 2400);
    EXPECT_EQ(record.distribute_obj_to, 2);
    EXPECT_EQ(record.import_dxf_scale, 8);
    EXPECT_EQ(record.trace_m, 0);
    ASSERT_EQ(record.window_layouts.size(), 1u);
    EXPECT_EQ(record.window_layouts[0]->mat_width, 1654);
    EXPECT_EQ(record.window_layouts[0]->mat_height, 1169);
    EXPECT_TRUE(record.show_rulers);
    ASSERT_EQ(record.open_document_paths.size(), 1u);
    EXPECT_STREQ(record.open_document_paths[0]->c_str(), L"/b.plyx6");
    EXPECT_EQ(record.shapes_window_rect, CQB_AppSettings::Rect{});
    EXPECT_EQ(record.work_window_rect, (CQB_AppSettings::Rect{10, 20, 10, 25}));
    EXPECT_DOUBLE_EQ(record.user_grid_hdistance, 6.0);
    EXPECT_DOUBLE_EQ(record.nudge_increment, 0.01);
    EXPECT_DOUBLE_EQ(record.last_fillcolor.red, 0.0);

    ASSERT_TRUE(SaveAppSettings(record));
    Store saved = dump_store();
    EXPECT_EQ(saved[L"import_dxf_scale"].bytes, sz(L"1_10").bytes);
    EXPECT_EQ(saved[L"show_rulers"].bytes, dword(1).bytes);
    // Older values are gone once the newer ones are written.
    for (const wchar_t* gone : {L"last_mat_x", L"last_mat_y", L"w0_matw", L"w0_math"}) {
        EXPECT_EQ(saved.count(gone), 0u) << std::string(gone, gone + std::wcslen(gone));
    }
    EXPECT_EQ(saved[L"w0_matwu"].bytes, dword(1654).bytes);
}

// A grid of no step (or a negative one) is refused; the defaults stay.
TEST_F(SettingsStoreTest, GridValuesAtOrBelowZeroAreRefused) {
    const struct {
        double spacing;
        std::int32_t subdivisions;
    } cases[] = {{0.0, 0}, {-2.0, -3}, {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases) {
        store({{L"user_grid_hdistance", real(c.spacing)},
               {L"user_grid_hsubdivisions", dword(static_cast<std::uint32_t>(c.subdivisions))}});
        CQB_AppSettings record;
        ASSERT_TRUE(LoadAppSettings(record));
        EXPECT_DOUBLE_EQ(record.user_grid_hdistance, 6.0) << c.spacing;
        EXPECT_EQ(record.user_grid_hsubdivisions, 6) << c.subdivisions;
    }
    store({{L"user_grid_hdistance", real(0.5)}, {L"user_grid_hsubdivisions", dword(4)}});
    CQB_AppSettings record;
    ASSERT_TRUE(LoadAppSettings(record));
    EXPECT_DOUBLE_EQ(record.user_grid_hdistance, 0.5);
    EXPECT_EQ(record.user_grid_hsubdivisions, 4);
}

TEST_F(SettingsStoreTest, NewerMatSizesWinOverOlderOnes) {
    store({{L"last_mat_x", dword(12)},
           {L"last_mat_y", dword(24)},
           {L"last_mat_xu", dword(1654)},
           {L"total_workspaces", dword(1)},
           {L"w0_id", dword(0)},
           {L"w0_matW", real(12.5)},
           {L"w0_matH", real(12.0)}});
    CQB_AppSettings record;
    ASSERT_TRUE(LoadAppSettings(record));
    EXPECT_EQ(record.last_mat_xu, 1654);
    EXPECT_EQ(record.last_mat_yu, 2400);
    ASSERT_EQ(record.window_layouts.size(), 1u);
    EXPECT_EQ(record.window_layouts[0]->mat_width, 1250);
    EXPECT_EQ(record.window_layouts[0]->mat_height, 1200);
    ASSERT_TRUE(SaveAppSettings(record));
    Store saved = dump_store();
    EXPECT_EQ(saved[L"w0_matwu"].bytes, dword(1250).bytes);
    EXPECT_EQ(saved.count(L"w0_matw"), 0u);
}

bool contains(const std::vector<std::uint8_t>& hay, const std::vector<std::uint8_t>& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

TEST_F(SettingsStoreTest, SecretsAreSealedAndClearingThemRemovesThem) {
    core::set_secret_sealer(std::make_unique<MarkingSealer>());
    {
        CQB_AppSettings record;
        record.wifi_password.Set(L"hunter2");
        record.share_username.Set(L"ann");
        record.stoken.Set(L"token-one");
        record.stoken2.Set(L"token-two");
        ASSERT_TRUE(SaveAppSettings(record));
    }
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(platform::read_file(temp_.at("config/Holvane/Tarnix2/preferences"), file, 1 << 20));
    for (const std::wstring secret : {L"hunter2", L"token-one", L"token-two"}) {
        std::vector<std::uint8_t> utf16;
        platform::append_utf16le(secret, utf16);
        EXPECT_FALSE(contains(file, utf16));
        EXPECT_FALSE(contains(file, std::vector<std::uint8_t>(secret.begin(), secret.end())));
    }
    CQB_AppSettings loaded;
    ASSERT_TRUE(LoadAppSettings(loaded));
    EXPECT_STREQ(loaded.wifi_password.c_str(), L"hunter2");
    EXPECT_STREQ(loaded.stoken.c_str(), L"token-one");
    EXPECT_STREQ(loaded.stoken2.c_str(), L"token-two");

    loaded.wifi_password.Set(L"");
    loaded.stoken.Set(L"");
    ASSERT_TRUE(SaveAppSettings(loaded));
    Store saved = dump_store();
    EXPECT_EQ(saved.count(L"wi_val"), 0u);
    EXPECT_EQ(saved.count(L"stoken"), 0u);
    EXPECT_EQ(saved.count(L"stoken2"), 1u);
    CQB_AppSettings cleared;
    ASSERT_TRUE(LoadAppSettings(cleared));
    EXPECT_TRUE(cleared.wifi_password.IsEmpty());
    EXPECT_TRUE(cleared.stoken.IsEmpty());
}

TEST_F(SettingsStoreTest, SecretsSealedTheOldWayStillOpen) {
    core::set_secret_sealer(std::make_unique<MarkingSealer>());
    auto old_value = [](const std::string& password, const std::wstring& secret) {
        platform::PrefsValue v{platform::kPrefsBinary, {}};
        const std::string prefix = "OLD:" + password + ":";
        v.bytes.assign(prefix.begin(), prefix.end());
        platform::append_utf16le(secret, v.bytes);
        return v;
    };
    // The built-in password is a setting; the account tokens used a key made from the name.
    store({{L"wi_val", old_value("7A3F19C2E85B4", L"wifi")},
           {L"share_username", sz(L"ann")},
           {L"stoken", old_value(core::legacy_token_key(CQB_WString(L"ann")).password, L"tok")}});
    CQB_AppSettings record;
    ASSERT_TRUE(LoadAppSettings(record));
    EXPECT_STREQ(record.wifi_password.c_str(), L"wifi");
    EXPECT_STREQ(record.stoken.c_str(), L"tok");
    ASSERT_TRUE(SaveAppSettings(record));
    Store saved = dump_store();
    EXPECT_EQ(std::string(saved[L"wi_val"].bytes.begin(), saved[L"wi_val"].bytes.begin() + 4),
              "SEAL");
}

class FailingSealer : public core::SecretSealer {
public:
    bool Seal(const std::vector<std::uint8_t>&, std::vector<std::uint8_t>&) override {
        return false;
    }
    bool Open(const std::vector<std::uint8_t>&, const core::LegacySealKey&,
              std::vector<std::uint8_t>&) override {
        return false;
    }
};

TEST_F(SettingsStoreTest, WithoutSealingNoSecretIsStored) {
    core::set_secret_sealer(std::make_unique<FailingSealer>());
    store({{L"wi_val", {platform::kPrefsBinary, {1, 2, 3}}}});
    CQB_AppSettings record;
    ASSERT_TRUE(LoadAppSettings(record));
    EXPECT_TRUE(record.wifi_password.IsEmpty());
    record.wifi_password.Set(L"hunter2");
    record.stoken.Set(L"tok");
    ASSERT_TRUE(SaveAppSettings(record));
    Store saved = dump_store();
    EXPECT_EQ(saved.count(L"wi_val"), 0u);
    EXPECT_EQ(saved.count(L"stoken"), 0u);
}

platform::PrefsValue sealed_the_old_way(const core::LegacySealKey& legacy,
                                        const std::wstring& secret) {
    auto key =
        DeriveKeyFromPassword(legacy.password.c_str(), legacy.salt.c_str(), legacy.iterations);
    EXPECT_TRUE(key);
    std::vector<std::uint8_t> plain;
    platform::append_utf16le(secret, plain);
    std::unique_ptr<std::uint8_t[]> block;
    std::uint32_t length = 0;
    EXPECT_TRUE(EncryptBufferWithMac(key.get(), plain.data(),
                                     static_cast<std::uint32_t>(plain.size()), block, &length));
    return {platform::kPrefsBinary, std::vector<std::uint8_t>(block.get(), block.get() + length)};
}

TEST_F(SettingsStoreTest, SecretsAreSealedUnderTheUsersOwnKey) {
    {
        CQB_AppSettings record;
        record.wifi_password.Set(L"hunter2");
        record.share_username.Set(L"ann");
        record.stoken.Set(L"token-one");
        ASSERT_TRUE(SaveAppSettings(record));
    }
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(platform::read_file(temp_.at("config/Holvane/Tarnix2/preferences"), file, 1 << 20));
    for (const std::wstring secret : {L"hunter2", L"token-one"}) {
        std::vector<std::uint8_t> utf16;
        platform::append_utf16le(secret, utf16);
        EXPECT_FALSE(contains(file, utf16));
        EXPECT_FALSE(contains(file, std::vector<std::uint8_t>(secret.begin(), secret.end())));
    }
    EXPECT_EQ(dump_store()[L"wi_val"].bytes.size(), 14u + 48u);
    EXPECT_TRUE(temp_.exists("data/Holvane/settings.key"));
    CQB_AppSettings loaded;
    ASSERT_TRUE(LoadAppSettings(loaded));
    EXPECT_STREQ(loaded.wifi_password.c_str(), L"hunter2");
    EXPECT_STREQ(loaded.stoken.c_str(), L"token-one");

    // Another user's key (or a lost key file) opens nothing.
    ASSERT_EQ(std::remove(temp_.at("data/Holvane/settings.key").c_str()), 0);
    CQB_AppSettings without_key;
    ASSERT_TRUE(LoadAppSettings(without_key));
    EXPECT_TRUE(without_key.wifi_password.IsEmpty());
    EXPECT_TRUE(without_key.stoken.IsEmpty());
}

TEST_F(SettingsStoreTest, SecretsSealedUnderTheBuiltInKeysOpenAndAreSealedAgain) {
    CQB_AppSettings defaults;
    const platform::PrefsValue old_wifi =
        sealed_the_old_way(core::legacy_wifi_key(defaults), L"wifi");
    store({{L"wi_val", old_wifi},
           {L"share_username2", sz(L"bob")},
           {L"stoken2", sealed_the_old_way(core::legacy_token_key(CQB_WString(L"bob")), L"tok")}});
    CQB_AppSettings record;
    ASSERT_TRUE(LoadAppSettings(record));
    EXPECT_STREQ(record.wifi_password.c_str(), L"wifi");
    EXPECT_STREQ(record.stoken2.c_str(), L"tok");
    ASSERT_TRUE(SaveAppSettings(record));
    EXPECT_NE(dump_store()[L"wi_val"].bytes, old_wifi.bytes);
    CQB_AppSettings again;
    ASSERT_TRUE(LoadAppSettings(again));
    EXPECT_STREQ(again.wifi_password.c_str(), L"wifi");
    // The built-in password is a setting now: another value no longer opens the old block.
    store({{L"wi_val", old_wifi}});
    CQB_AppSettings changed;
    changed.legacy_seal_password.Set(L"0000000000000");
    ASSERT_EQ(std::remove(temp_.at("data/Holvane/settings.key").c_str()), 0);
    ASSERT_TRUE(LoadAppSettings(changed));
    EXPECT_TRUE(changed.wifi_password.IsEmpty());
}

class FakeRecentProjects : public CQB_VemoRecentProjectsUI {
public:
    explicit FakeRecentProjects(std::vector<std::string>& log) : log_(log) {}
    bool SaveXml() override {
        log_.push_back("SaveXml");
        return true;
    }
    void Clear() override { log_.push_back("Clear"); }

private:
    std::vector<std::string>& log_;
};

TEST_F(SettingsStoreTest, TheListsOfOtherSubsystemsShareTheOpenKey) {
    FakeCutterCatalog catalog;
    catalog.CreateRegistry(0);
    FakeCustomMatList mats;
    mats.count = 3;
    core::settings_services().cutter_catalog = &catalog;
    core::settings_services().find_free_custom_mat_list = [&mats] { return &mats; };
    std::vector<std::string> recent_log;
    {
        CQB_AppSettings record;
        record.recent_projects = std::make_unique<FakeRecentProjects>(recent_log);
        ASSERT_TRUE(SaveAppSettings(record));
    }
    EXPECT_EQ(recent_log, (std::vector<std::string>{"SaveXml", "Clear"}));
    EXPECT_EQ(catalog.get(0)->calls,
              (std::vector<std::string>{"SavePrefs", "SaveToSettings"}));
    mats.count = 0;
    CQB_AppSettings record;
    ASSERT_TRUE(LoadAppSettings(record));
    EXPECT_EQ(mats.count, 3);
    EXPECT_EQ(catalog.get(0)->loaded_total, 0);
}

TEST_F(SettingsStoreTest, AnUnreadableStoreLeavesTheRecordAlone) {
    temp_.mkdir("config");
    temp_.mkdir("config/Holvane");
    temp_.mkdir("config/Holvane/Tarnix2");
    temp_.write("config/Holvane/Tarnix2/preferences", "not a preferences file\n");
    CQB_AppSettings record;
    record.scale_stroke = true;
    EXPECT_FALSE(LoadAppSettings(record));
    EXPECT_TRUE(record.scale_stroke);
}

TEST_F(SettingsStoreTest, ANewRecordHoldsTheDefaults) {
    ASSERT_TRUE(EnsureProgramTempFolder());
    CQB_AppSettings record;
    EXPECT_TRUE(record.first_run);
    EXPECT_TRUE(record.show_rulers);
    EXPECT_EQ(record.last_mat_xu, 1200);
    EXPECT_EQ(record.last_mat_yu, 1200);
    EXPECT_EQ(record.last_material_wu, 12000);
    EXPECT_EQ(record.last_material_hu, 12000);
    EXPECT_EQ(record.last_mat_units, 1);
    EXPECT_EQ(record.import_dxf_scale, 4);
    EXPECT_EQ(record.export_dpi, 72);
    EXPECT_EQ(record.current_workspace, 1);
    for (std::uint32_t c : record.custom_colors) {
        EXPECT_EQ(c, 0x00FFFFFFu);
    }
    EXPECT_EQ(record.export_bg_color.ToColorRef(), 0x00FFFFFFu);
    EXPECT_EQ(record.import_path.GetPath(), temp_.wat("cache/Holvane/_tarnix2/Import"));
    EXPECT_EQ(record.my_designs_path.GetPath(), temp_.wat("home/Documents/Holvane/My Designs"));
    EXPECT_EQ(record.user_library_path.GetPath(), temp_.wat("data/Holvane/Library"));
    EXPECT_TRUE(temp_.exists("home/Documents/Holvane"));
    EXPECT_TRUE(temp_.exists("data/Holvane"));
    EXPECT_FALSE(temp_.exists("home/Documents/Holvane/My Designs"));
}

TEST_F(SettingsStoreTest, RestoringDefaultsKeepsTheRunsOwnValues) {
    CQB_AppSettings record;
    record.first_run = false;
    record.lang_code.Set(L"FR");
    record.last_fillcolor.SetRgb(1, 0, 0);
    record.installer_found = true;
    record.show_rulers = false;
    record.window_layouts.push_back(layout_named(L"Mine"));
    record.AddOpenDocumentPath(CQB_WString(L"/a"));
    record.SetDefaults();
    EXPECT_FALSE(record.first_run);
    EXPECT_STREQ(record.lang_code.c_str(), L"FR");
    EXPECT_DOUBLE_EQ(record.last_fillcolor.red, 1.0);
    EXPECT_TRUE(record.installer_found);
    EXPECT_TRUE(record.show_rulers);
    EXPECT_EQ(record.window_layouts.size(), 1u);
    EXPECT_TRUE(record.open_document_paths.empty());
}

TEST_F(SettingsStoreTest, WindowLayoutsAreFoundByNameIgnoringCase) {
    CQB_AppSettings record;
    record.window_layouts.push_back(layout_named(L"Cutting"));
    record.window_layouts.push_back(layout_named(L"Drawing"));
    EXPECT_EQ(record.FindWindowLayout(L"dRaWiNg"), record.window_layouts[1].get());
    EXPECT_EQ(record.FindWindowLayout(L"Tracing"), nullptr);
}

TEST(ImportScaleCodes, CodesAndNumbersMapBothWays) {
    EXPECT_EQ(core::import_dxf_scale_from_code(L"1_10"), 8);
    EXPECT_STREQ(core::import_dxf_scale_code(8), L"1_10");
    EXPECT_EQ(core::import_dxf_scale_from_code(L"10_1"), 0);
    EXPECT_EQ(core::import_dxf_scale_from_code(L"1_3"), -1);
    EXPECT_EQ(core::import_dxf_scale_code(9), nullptr);
}


TEST(WorkspaceLayoutRecord, ANewLayoutHoldsTheDefaults) {
    const CQB_VemoWorkspaceLayout layout;
    EXPECT_STREQ(layout.name.c_str(), L"My Workspace");
    EXPECT_EQ(layout.mat_units, 0);
    EXPECT_EQ(layout.mat_orientation, 1);
    EXPECT_EQ(layout.mat_width, 1200);
    EXPECT_EQ(layout.mat_height, 1200);
    EXPECT_EQ(layout.shapes_panel, (CQB_VemoWorkspaceLayout::PanelRect{150, 100, 400, 300}));
    EXPECT_EQ(layout.main_window, (CQB_VemoWorkspaceLayout::PanelRect{50, 50, 400, 400}));
    EXPECT_FALSE(layout.shapes_panel_shown);
    EXPECT_FALSE(layout.main_window_maximised);
    EXPECT_FALSE(layout.modified);
    for (const auto& rect : layout.popup_rects) {
        EXPECT_EQ(rect, (CQB_VemoWorkspaceLayout::PanelRect{0, 0, 100, 100}));
    }
}

TEST(WorkspaceLayoutRecord, CopyKeepsItsOwnNameAndListsOnceTheSourceIsGone) {
    CQB_VemoWorkspaceLayout copy;
    {
        auto source = std::make_unique<CQB_VemoWorkspaceLayout>();
        source->name = CQB_WString(L"Cutting");
        source->mat_units = 2;
        source->splitter_kinds = {3, 1};
        source->splitter_heights = {120, 80};
        source->popup_shown[4] = true;
        source->popup_rects[4] = {5, 6, 7, 8};
        source->modified = true;
        copy.CopyFrom(source.get());
    }
    EXPECT_STREQ(copy.name.c_str(), L"Cutting");
    EXPECT_EQ(copy.mat_units, 2);
    EXPECT_EQ(copy.splitter_kinds, (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(copy.splitter_heights, (std::vector<std::int32_t>{120, 80}));
    EXPECT_TRUE(copy.popup_shown[4]);
    EXPECT_EQ(copy.popup_rects[4], (CQB_VemoWorkspaceLayout::PanelRect{5, 6, 7, 8}));
    EXPECT_TRUE(copy.modified);
    copy.CopyFrom(nullptr);
    EXPECT_STREQ(copy.name.c_str(), L"Cutting");
}

TEST_F(SettingsStoreTest, LayoutUnitAndOrientationTextsLoadAsCodes) {
    struct Case {
        const wchar_t* units;
        const wchar_t* orientation;
        std::int32_t expected_units;
        std::int32_t expected_orientation;
    };
    const Case cases[] = {
        {L"cm", L"h", 2, 0},
        {L"mm", L"v", 1, 1},
        {L"inch", L"h", 0, 0},
        {L"yards", L"sideways", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.units, c.units + std::wcslen(c.units)));
        store({{L"total_workspaces", dword(1)},
               {L"w0_id", dword(0)},
               {L"w0_matUnits", sz(c.units)},
               {L"w0_matOrientation", sz(c.orientation)}});
        CQB_AppSettings record;
        ASSERT_TRUE(LoadAppSettings(record));
        ASSERT_EQ(record.window_layouts.size(), 1u);
        EXPECT_EQ(record.window_layouts[0]->mat_units, c.expected_units);
        EXPECT_EQ(record.window_layouts[0]->mat_orientation, c.expected_orientation);
    }
}

TEST_F(SettingsStoreTest, ALayoutSavedInCentimetresReadsBackAsUnitTwo) {
    {
        CQB_AppSettings record;
        auto layout = std::make_unique<CQB_VemoWorkspaceLayout>();
        layout->mat_units = 2;
        layout->modified = true;
        record.window_layouts.push_back(std::move(layout));
        ASSERT_TRUE(SaveAppSettings(record));
    }
    EXPECT_EQ(dump_store()[L"w0_matunits"].bytes, sz(L"cm").bytes);
    CQB_AppSettings loaded;
    ASSERT_TRUE(LoadAppSettings(loaded));
    ASSERT_EQ(loaded.window_layouts.size(), 1u);
    EXPECT_EQ(loaded.window_layouts[0]->mat_units, 2);
    EXPECT_EQ(loaded.window_layouts[0]->mat_orientation, 1);
}
}  // namespace
}  // namespace tarnix::test
