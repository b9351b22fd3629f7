// Listing a folder of 5,000 store designs into the design library against an index of 50,000
// rows (each file asks the index once for an older copy by its store id), against a plain
// readdir of the same folder and the sqlite3 command-line tool selecting the same 5,000 ids from
// the same index (one statement each), all in the same run. Without an index of the store ids
// each lookup reads the whole table and the lookups dominate the listing.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/private_home.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/instance/app_folders.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "formats/design/design_file.h"
#include "library/db/library_db.h"
#include "library/managers/library_manager.h"

namespace {

constexpr int kListedDesigns = 5000;
constexpr int kIndexRows = 50000;

CQB_FilePath wide_path(const std::string& text) {
    return CQB_FilePath(CQB_WString::FromUtf8(text.c_str()).c_str());
}

// The user folders in the benchmark's own folder, the designs written once and the index filled
// with rows of the same ids under another folder, so every lookup finds a row and no entry.
class LibraryBench {
public:
    LibraryBench() {
        const std::string folder = tarnix::bench::use_private_home("tarnix_library_bench");
        listed_ = folder + "/My Designs/listed";
        using Folder = CQB_VemoAppFolders;
        for (const auto& [item, name] :
             {std::pair{Folder::kData, "Data"}, std::pair{Folder::kFavorites, "Data/Favorites"},
              std::pair{Folder::kProgramFolder, "Program"},
              std::pair{Folder::kMyDesigns, "My Designs"}}) {
            std::filesystem::create_directories(folder + "/" + name);
            GetAppFolders()->paths[item] = wide_path(folder + "/" + name);
        }
        std::filesystem::create_directories(listed_);
        std::filesystem::remove(folder + "/Data/Designs.dat");
        index_file_ = folder + "/Data/Designs.dat";
        write_designs();
        ClearLibraryDatabases();
        databases_ = CreateLibraryDatabases();
        manager_ = std::make_unique<CQB_VemoMyLibraryManager_MyLibrary>(databases_);
        manager_->Init();
        fill_index();
    }
    ~LibraryBench() {
        manager_.reset();
        ClearLibraryDatabases();
    }

    CQB_VemoMyLibraryManager_MyLibrary& manager() { return *manager_; }
    const std::string& listed() const { return listed_; }
    const std::string& index_file() const { return index_file_; }

private:
    void write_designs() {
        if (std::filesystem::exists(listed_ + "/d04999.vemo")) {
            return;
        }
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        auto shape = std::make_unique<CQB_VemoObject>();
        shape->kind = kKindShape;
        shape->path_list.AddRectangle(0, 0, 96, 96);
        shape->UpdateBounds();
        group->AdoptChild(std::move(shape));
        group->UpdateBoundsFromChildren();
        for (int i = 0; i < kListedDesigns; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/d%05d.vemo", i);
            CQB_VemoDigiFileHeader header;
            header.title.Set(CQB_WString::FromUtf8(name + 1).c_str());
            header.file_id = i + 1;
            CQB_VemoDigiFile::Write(wide_path(listed_ + name), header, *group);
        }
    }

    void fill_index() {
        sqlite3* db = databases_->Get(CQB_VemoLibraryDatabases::kDesigns).connection.get();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT OR REPLACE INTO files (fname,path,flags,file_id,title,type) "
                           "VALUES (?,'/elsewhere',0,?,?,'vemo')",
                           -1, &insert, nullptr);
        for (int i = 0; i < kIndexRows; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "e%05d.vemo", i);
            sqlite3_bind_text(insert, 1, name, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 2, i + 1);
            sqlite3_bind_text(insert, 3, name, -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

    std::string listed_;
    std::string index_file_;
    CQB_VemoLibraryDatabases* databases_ = nullptr;
    std::unique_ptr<CQB_VemoMyLibraryManager_MyLibrary> manager_;
};

LibraryBench& bench() {
    static LibraryBench instance;
    return instance;
}

void BM_LoadFilesFromFolder(benchmark::State& state) {
    LibraryBench& library = bench();
    const CQB_FilePath folder = wide_path(library.listed());
    for (auto _ : state) {
        CQB_VemoFileEntryFolder listed;
        library.manager().LoadFilesFromFolder(folder, &listed);
        benchmark::DoNotOptimize(listed.files.size());
    }
    state.SetItemsProcessed(state.iterations() * kListedDesigns);
}
BENCHMARK(BM_LoadFilesFromFolder)->Unit(benchmark::kMillisecond);

void BM_ReaddirOfTheFolder(benchmark::State& state) {
    LibraryBench& library = bench();
    for (auto _ : state) {
        int count = 0;
        if (DIR* dir = ::opendir(library.listed().c_str())) {
            while (::readdir(dir) != nullptr) {
                ++count;
            }
            ::closedir(dir);
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ReaddirOfTheFolder)->Unit(benchmark::kMillisecond);

void BM_Sqlite3ToolSelectsTheSameIds(benchmark::State& state) {
    LibraryBench& library = bench();
    // One statement per id, as the listing asks.
    const std::string script = library.index_file() + ".select.sql";
    if (FILE* out = std::fopen(script.c_str(), "w")) {
        for (int id = 1; id <= kListedDesigns; ++id) {
            std::fprintf(out, "SELECT fname,path,title,flags FROM files WHERE file_id=%d;\n", id);
        }
        std::fclose(out);
    }
    const std::string command =
        "sqlite3 '" + library.index_file() + "' < '" + script + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the sqlite3 tool did not run");
            break;
        }
    }
}
BENCHMARK(BM_Sqlite3ToolSelectsTheSameIds)->Unit(benchmark::kMillisecond);

}  // namespace
