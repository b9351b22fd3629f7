// Test fixture and fakes for the settings code: a private home, store and the higher layers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/settings/prefs_manager.h"
#include "core/settings/secret_seal.h"
#include "core/settings/settings_services.h"
#include "core/settings/settings_store.h"
#include "platform/sys/files.h"
#include "platform/sys/prefs_store.h"
#include "platform/sys/user_folders.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {

// Records what the settings code asks of the cutter catalogue.
class FakeCutterRegistry : public CQB_VemoCutterRegistryUI {
public:
    explicit FakeCutterRegistry(std::int32_t id) : id_(id) {}
    std::int32_t GetId() const override { return id_; }
    std::size_t GetCutterCount() const override { return cutters.size(); }
    CQB_VemoCutter* GetCutterAt(std::size_t i) const override { return cutters[i]; }
    std::int32_t GetMakerId(const CQB_VemoCutter* cutter) const override {
        return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(cutter));
    }
    CQB_VemoCutter* GetCurrentCutter() const override { return current; }
    bool SetCurrentCutter(CQB_VemoCutter* cutter) override {
        current = cutter;
        return true;
    }
    void AddEditionCutters() override {
        calls.push_back("AddEditionCutters");
        for (std::uintptr_t maker : {12u, 71u}) {
            cutters.push_back(reinterpret_cast<CQB_VemoCutter*>(maker));
        }
    }
    bool AddCutter(CQB_VemoCutter* cutter) override {
        calls.push_back("AddCutter");
        cutters.push_back(cutter);
        return true;
    }
    bool LoadCutPlugins(const CQB_FilePath& folder) override {
        calls.push_back("LoadCutPlugins");
        plugin_folder = folder.GetPathUtf8();
        return true;
    }
    bool LoadCuttersXml(const CQB_FilePath& path) override {
        calls.push_back("LoadCuttersXml");
        return cutters_xml_result;
    }
    bool RemoveUnofferedCutters() override {
        calls.push_back("RemoveUnofferedCutters");
        return remove_result;
    }
    bool KeepCuttersOf(const CQB_VemoCutterRegistryUI& other) override {
        calls.push_back("KeepCuttersOf");
        return false;
    }
    bool LoadFromSettings(CQB_PrefsManager& prefs) override {
        calls.push_back("LoadFromSettings");
        prefs.ReadDword(L"total_cutters", loaded_total);
        return true;
    }
    bool SaveToSettings(CQB_PrefsManager& prefs) override {
        calls.push_back("SaveToSettings");
        prefs.WriteDword(L"total_cutters", static_cast<std::int32_t>(cutters.size()));
        return true;
    }
    void SavePrefs() override { calls.push_back("SavePrefs"); }

    std::vector<CQB_VemoCutter*> cutters;
    CQB_VemoCutter* current = nullptr;
    std::vector<std::string> calls;
    std::string plugin_folder;
    bool cutters_xml_result = true;
    bool remove_result = false;
    std::int32_t loaded_total = -1;

private:
    std::int32_t id_;
};

class FakeCutterCatalog : public CQB_VemoCutterCatalogUI {
public:
    CQB_VemoCutterRegistryUI* CreateRegistry(std::int32_t id) override {
        registries[id] = std::make_unique<FakeCutterRegistry>(id);
        registries[id]->cutters_xml_result = cutters_xml_result;
        return registries[id].get();
    }
    CQB_VemoCutterRegistryUI* FindCutterRegistry(std::int32_t id) override {
        auto it = registries.find(id);
        return it == registries.end() ? nullptr : it->second.get();
    }
    FakeCutterRegistry* get(std::int32_t id) {
        return registries.count(id) ? registries[id].get() : nullptr;
    }
    std::map<std::int32_t, std::unique_ptr<FakeCutterRegistry>> registries;
    bool cutters_xml_result = true;
};

class FakeCustomMatList : public CQB_VemoCustomMatListUI {
public:
    void LoadFromPrefs(CQB_PrefsManager& prefs) override {
        prefs.ReadDword(L"custom_mat_sz", count);
    }
    void SaveToPrefs(CQB_PrefsManager& prefs) override {
        prefs.WriteDword(L"custom_mat_sz", count);
    }
    std::int32_t count = 0;
};

// Stands in for the real sealing in tests of the settings plumbing: reversible, marked, and
// never the clear bytes. Values "sealed the old way" are "OLD:" + password + ":" + bytes.
class MarkingSealer : public core::SecretSealer {
public:
    bool Seal(const std::vector<std::uint8_t>& plain, std::vector<std::uint8_t>& sealed) override {
        sealed = {'S', 'E', 'A', 'L'};
        for (std::uint8_t b : plain) {
            sealed.push_back(b ^ 0x5A);
        }
        return true;
    }
    bool Open(const std::vector<std::uint8_t>& sealed, const core::LegacySealKey& legacy,
              std::vector<std::uint8_t>& plain) override {
        const std::string text(sealed.begin(), sealed.end());
        if (text.rfind("SEAL", 0) == 0) {
            plain.clear();
            for (std::size_t i = 4; i < sealed.size(); ++i) {
                plain.push_back(sealed[i] ^ 0x5A);
            }
            return true;
        }
        const std::string prefix = "OLD:" + legacy.password + ":";
        if (text.rfind(prefix, 0) == 0) {
            plain.assign(sealed.begin() + static_cast<std::ptrdiff_t>(prefix.size()), sealed.end());
            return true;
        }
        return false;
    }
};

// A private home with XDG folders and a settings store; the settings services cleared.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(value != nullptr, value != nullptr ? value : "");
        }
        temp_.mkdir("home");
        ::setenv("HOME", temp_.at("home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", temp_.at("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", temp_.at("data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", temp_.at("cache").c_str(), 1);
        platform::set_program_folder(temp_.at("prefix/bin"));
        platform::set_prefs_roots("", temp_.at("machine"));
        core::settings_services() = core::SettingsServices{};
    }
    void TearDown() override {
        core::settings_services() = core::SettingsServices{};
        core::set_secret_sealer(nullptr);
        platform::set_prefs_roots("", "");
        platform::set_program_folder("");
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i].first) {
                ::setenv(kVariables[i], saved_[i].second.c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
    }

    // Every stored value by lower-case name.
    std::map<std::wstring, platform::PrefsValue> dump_store() const {
        std::map<std::wstring, platform::PrefsValue> out;
        std::uint32_t error = 0;
        auto key =
            platform::PrefsKey::open(platform::PrefsRoot::kUser, kProgramSettingsKey, false, error);
        if (!key) {
            return out;
        }
        for (const std::wstring& name : key->value_names()) {
            platform::PrefsValue value;
            key->query(name, &value);
            std::wstring lower;
            for (wchar_t c : name) {
                lower += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
            }
            out[lower] = value;
        }
        return out;
    }

    // Writes values straight into the store.
    void store(const std::map<std::wstring, platform::PrefsValue>& values,
               bool clear_first = false) const {
        std::uint32_t error = 0;
        auto key =
            platform::PrefsKey::open(platform::PrefsRoot::kUser, kProgramSettingsKey, true, error);
        ASSERT_TRUE(key);
        if (clear_first) {
            for (const std::wstring& name : key->value_names()) {
                key->remove(name);
            }
        }
        for (const auto& [name, value] : values) {
            ASSERT_EQ(key->set(name, value.type, value.bytes.data(), value.bytes.size()), 0u);
        }
    }

public:
    static platform::PrefsValue dword(std::uint32_t v) {
        return {platform::kPrefsDword,
                {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                 static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)}};
    }
    static platform::PrefsValue real(double v) {
        platform::PrefsValue out{platform::kPrefsBinary, std::vector<std::uint8_t>(8)};
        std::memcpy(out.bytes.data(), &v, 8);
        return out;
    }
    static platform::PrefsValue sz(const std::wstring& text) {
        platform::PrefsValue out{platform::kPrefsString, {}};
        platform::append_utf16le(text, out.bytes);
        out.bytes.push_back(0);
        out.bytes.push_back(0);
        return out;
    }

protected:
    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                 "XDG_CACHE_HOME"};
    std::vector<std::pair<bool, std::string>> saved_;
    TempFolder temp_;
};

}  // namespace tarnix::test
