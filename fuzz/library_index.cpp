// Fuzz target: a library index or favourites database of any content, opened and queried.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/instance/app_folders.h"
#include "fuzz/fuzz_files.h"
#include "library/db/library_db.h"
#include "library/managers/library_manager.h"
#include "platform/sys/code_page.h"

namespace {

const std::string& library_index_folder() {
    static const std::string folder = [] {
        std::string made = tarnix::fuzz::make_work_folder("library");
        std::wstring wide;
        tarnix::platform::utf8_to_wide(made, wide);
        GetAppFolders()->paths[CQB_VemoAppFolders::kData].SetPath(wide);
        GetAppFolders()->paths[CQB_VemoAppFolders::kFavorites].SetPath(wide);
        return made;
    }();
    return folder;
}

// The last input's journal files must not replay into this one.
void write_database(const std::string& file, const std::uint8_t* data, std::size_t size) {
    std::remove((file + "-wal").c_str());
    std::remove((file + "-shm").c_str());
    if (!tarnix::fuzz::write_file(file, data, size)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = library_index_folder();
    write_database(folder + "/Designs.dat", data, size);
    write_database(folder + "/Library.fav", data, size);

    CQB_VemoMyLibraryManager_MyLibrary manager(nullptr);
    CQB_VemoLibraryIndexDb index(L"Designs");
    if (!index.Open()) {
        if (index.IsOpen()) {
            __builtin_trap();
        }
    } else {
        std::vector<std::int32_t> ids;
        index.SelectIdsByTypes(ids, tarnix::library::kKindDesigns | tarnix::library::kKindProjects);
        std::unique_ptr<CQB_VemoFileEntry> found(index.Search(L"a", &manager));
        index.FindById(1, &manager);
        index.FindFileEntryByTitle(L"Star", nullptr, &manager);
        index.RemoveMissingFiles(tarnix::library::kKindDesigns | tarnix::library::kKindDesigns2);
    }
    CQB_VemoLibraryListDb list(L"Library");
    if (list.OpenFavorites()) {
        std::vector<CQB_VemoFileEntry*> listed;
        list.ListFavorites(listed, &manager);
    }
    return 0;
}
