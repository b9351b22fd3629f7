// Fuzz target: custom mat sizes loaded from a preferences file of any content.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/settings/prefs_manager.h"
#include "document/mat/custom_mats.h"
#include "platform/sys/prefs_store.h"
#include "platform/sys/user_folders.h"

namespace {

constexpr const wchar_t* kKey = L"SOFTWARE\\Holvane\\CustomMatFuzz";

// One private store for the whole run, removed at exit.
struct StoreRoot {
    StoreRoot() {
        const char* base = std::getenv("TMPDIR");
        path =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tarnix-fuzz-XXXXXX";
        if (::mkdtemp(path.data()) == nullptr) {
            __builtin_trap();
        }
    }
    ~StoreRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

const std::string& store_root() {
    static const StoreRoot root;
    return root.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarnix::platform;
    set_prefs_roots(store_root() + "/user", store_root() + "/machine");
    const std::string file = prefs_file_for_key(PrefsRoot::kUser, kKey);
    if (file.empty() || !make_folders(file.substr(0, file.rfind('/')))) {
        __builtin_trap();
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CQB_PrefsManager prefs;
    if (!prefs.Open(kKey, CQB_PrefsManager::kRootUser, CQB_PrefsManager::kAccessRead)) {
        return 0;
    }
    CQB_VemoCustomMatList list;
    list.LoadFromPrefs(prefs);
    if (list.entries.size() > static_cast<std::size_t>(CQB_VemoCustomMatList::kMaxEntries)) {
        __builtin_trap();
    }
    for (const auto& entry : list.entries) {
        if (entry->unit < 0 || entry->unit > 2) {
            __builtin_trap();
        }
        (void)list.FindByName(entry->name.c_str());
    }
    return 0;
}
