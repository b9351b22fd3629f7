// The family process check: which process ids belong to running instances of this edition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQB_WString;

// One running instance found by the process scan.
class CQB_VemoProcess {
public:
    CQB_VemoProcess(std::uint32_t id, std::uint32_t code) : process_id(id), product_code(code) {}
    virtual ~CQB_VemoProcess() = default;

    std::uint32_t process_id = 0;
    std::uint32_t product_code = 0;  // never 0
};

// This program's edition in the product table, its product name and its product code.
inline constexpr std::uint32_t kThisEdition = 7;
inline constexpr const wchar_t* kThisProductName = L"Tarnix";
inline constexpr std::uint32_t kThisProductCode = 7117;

// The product code of `edition` when `product_name` is exactly one of its names; else 0.
std::uint32_t LookupFamilyProductCode(const wchar_t* product_name, std::uint32_t edition);

// A process counts as a running instance of an edition only while it holds its instance lock
// and the lock file names a product of that edition. The current process answers its own code.
std::uint32_t GetFamilyProcessProductCode(std::uint32_t process_id, std::uint32_t edition);

// Appends a record for every non-zero id among the size / 4 ids that is a running instance of
// the edition; true.
bool FindFamilyProcesses(std::vector<std::unique_ptr<CQB_VemoProcess>>& out, std::uint32_t edition,
                         const std::uint32_t* ids, std::size_t size_bytes);
// The ids that hold (or held and left behind) an instance lock file: the list the scan walks.
std::vector<std::uint32_t> ListFamilyProcessIds();

// Takes this process's instance lock, writing `product_name` (this edition's name when null),
// and keeps it until ReleaseInstanceLock or the end of the process. Needs the program's
// temporary folder. False when the lock cannot be taken.
bool TakeInstanceLock(const wchar_t* product_name = nullptr);
void ReleaseInstanceLock();
// "run" in the program's temporary folder, where the lock files lie.
std::wstring InstanceLockFolder();

// The name of this process's id folders (undo folder in "ru", assets folder): the decimal
// process id, or "<id>-1", "<id>-2" ... the first free, when an ended run with the same id left a
// folder of that name in one of the parent folders. Decided once, at the first call, against
// "ru" and "Assets" in the program's temporary folder and "Assets" in the user folder.
const std::wstring& ProcessFolderName();
// The next call of ProcessFolderName decides again.
void ForgetProcessFolderName();
// The rule itself, for the given parent folders.
std::wstring ChooseProcessFolderName(std::uint32_t process_id,
                                     const std::vector<std::wstring>& parent_folders);
// The id a folder name stands for: its leading number (base from its prefix: "0x" hexadecimal,
// a leading 0 octal, else decimal), 0 when it has none.
std::uint32_t ProcessIdOfFolderName(const std::wstring& name);
