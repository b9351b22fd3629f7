// Family process check over the instance locks, and the naming of this process's id folders.
#include "document/instance/family_process.h"

#include <unistd.h>

#include <cwchar>
#include <optional>

#include "core/files/file_path.h"
#include "document/instance/app_folders.h"
#include "platform/sys/code_page.h"
#include "platform/sys/files.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/user_folders.h"

namespace pf = tarnix::platform;

namespace {

struct ProductRow {
    std::uint32_t edition;
    const wchar_t* names[2];
    std::uint32_t code;
};

// Only this edition's row matters to this program; the others keep their instances apart.
constexpr ProductRow kProducts[] = {
    {1, {L"Tarnix Basic", nullptr}, 1111},
    {5, {L"Tarnix Studio", L"Tarnix Studio Edition"}, 5115},
    {kThisEdition, {kThisProductName, L"Tarnix 2"}, kThisProductCode},
};

// Folder numbering stops here; a parent this crowded is not worth searching further.
constexpr int kMaxFolderSuffix = 1000;

pf::InstanceLock& instance_lock() {
    static pf::InstanceLock lock;
    return lock;
}

std::wstring& own_product_name() {
    static std::wstring name = kThisProductName;
    return name;
}

std::optional<std::wstring>& folder_name() {
    static std::optional<std::wstring> name;
    return name;
}

std::wstring joined(const std::wstring& folder, const std::wstring& name) {
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'/') {
        path += L'/';
    }
    return path + name;
}

}  // namespace

std::uint32_t LookupFamilyProductCode(const wchar_t* product_name, std::uint32_t edition) {
    if (product_name == nullptr) {
        return 0;
    }
    for (const ProductRow& row : kProducts) {
        if (row.edition != edition) {
            continue;
        }
        for (const wchar_t* name : row.names) {
            if (name != nullptr && std::wcscmp(name, product_name) == 0) {
                return row.code;
            }
        }
    }
    return 0;
}

std::wstring InstanceLockFolder() {
    CQB_FilePath folder;
    folder.SetInTempFolder(L"run", true);
    return folder.GetPath();
}

std::uint32_t GetFamilyProcessProductCode(std::uint32_t process_id, std::uint32_t edition) {
    if (process_id == 0) {
        return 0;
    }
    if (process_id == static_cast<std::uint32_t>(::getpid())) {
        return LookupFamilyProductCode(own_product_name().c_str(), edition);
    }
    std::string name;
    if (!pf::probe_instance_lock(pf::wide_to_utf8(InstanceLockFolder()), process_id, name)) {
        return 0;
    }
    return LookupFamilyProductCode(pf::utf8_to_wide(name).c_str(), edition);
}

bool FindFamilyProcesses(std::vector<std::unique_ptr<CQB_VemoProcess>>& out, std::uint32_t edition,
                         const std::uint32_t* ids, std::size_t size_bytes) {
    if (ids == nullptr) {
        return true;
    }
    const std::size_t count = size_bytes / sizeof(std::uint32_t);
    for (std::size_t i = 0; i < count; ++i) {
        if (ids[i] == 0) {
            continue;
        }
        const std::uint32_t code = GetFamilyProcessProductCode(ids[i], edition);
        if (code != 0) {
            out.push_back(std::make_unique<CQB_VemoProcess>(ids[i], code));
        }
    }
    return true;
}

std::vector<std::uint32_t> ListFamilyProcessIds() {
    return pf::list_instance_lock_ids(pf::wide_to_utf8(InstanceLockFolder()));
}

bool TakeInstanceLock(const wchar_t* product_name) {
    own_product_name() = product_name != nullptr ? product_name : kThisProductName;
    const std::string folder = pf::wide_to_utf8(InstanceLockFolder());
    if (!pf::ensure_private_folder(folder)) {
        return false;
    }
    return instance_lock().acquire(folder, static_cast<std::uint32_t>(::getpid()),
                                   pf::wide_to_utf8(own_product_name()));
}

void ReleaseInstanceLock() {
    instance_lock().release();
}

std::uint32_t ProcessIdOfFolderName(const std::wstring& name) {
    if (name.empty() || name[0] < L'0' || name[0] > L'9') {
        return 0;
    }
    const unsigned long value = std::wcstoul(name.c_str(), nullptr, 0);
    return value > 0xFFFFFFFFul ? 0 : static_cast<std::uint32_t>(value);
}

std::wstring ChooseProcessFolderName(std::uint32_t process_id,
                                     const std::vector<std::wstring>& parent_folders) {
    const std::wstring base = std::to_wstring(process_id);
    auto taken = [&](const std::wstring& name) {
        for (const std::wstring& parent : parent_folders) {
            if (!parent.empty() && pf::path_exists(pf::wide_to_utf8(joined(parent, name)))) {
                return true;
            }
        }
        return false;
    };
    if (!taken(base)) {
        return base;
    }
    for (int n = 1; n < kMaxFolderSuffix; ++n) {
        const std::wstring name = base + L"-" + std::to_wstring(n);
        if (!taken(name)) {
            return name;
        }
    }
    return base + L"-" + std::to_wstring(kMaxFolderSuffix);
}

const std::wstring& ProcessFolderName() {
    std::optional<std::wstring>& name = folder_name();
    if (!name) {
        std::vector<std::wstring> parents;
        CQB_FilePath path;
        path.SetInTempFolder(L"ru", true);
        parents.push_back(path.GetPath());
        path.SetInTempFolder(L"Assets", true);
        parents.push_back(path.GetPath());
        const CQB_FilePath& user = GetAppFolders()->paths[CQB_VemoAppFolders::kUserFolder];
        if (!user.IsEmpty()) {
            path.SetInFolder(user, L"Assets");
            parents.push_back(path.GetPath());
        }
        name = ChooseProcessFolderName(static_cast<std::uint32_t>(::getpid()), parents);
    }
    return *name;
}

void ForgetProcessFolderName() {
    folder_name().reset();
}
