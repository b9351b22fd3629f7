// Indexing a folder of 2,000 tagged SVG designs for search (one transaction), against the
// sqlite3 command-line tool inserting the same 2,000 rows from a file in one transaction and
// xmllint --stream reading the same files, all in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/private_home.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/instance/app_folders.h"
#include "library/db/library_db.h"
#include "library/managers/library_manager.h"

namespace {

constexpr int kIndexedDesigns = 2000;

CQB_FilePath index_bench_path(const std::string& text) {
    return CQB_FilePath(CQB_WString::FromUtf8(text.c_str()).c_str());
}

// "My Designs" of the benchmark's own folder holds the designs, written once.
class IndexBench {
public:
    IndexBench() {
        const std::string folder = tarnix::bench::use_private_home("tarnix_library_index_bench");
        designs_ = folder + "/My Designs/tagged";
        using Folder = CQB_VemoAppFolders;
        for (const auto& [item, name] :
             {std::pair{Folder::kData, "Data"}, std::pair{Folder::kFavorites, "Data/Favorites"},
              std::pair{Folder::kProgramFolder, "Program"},
              std::pair{Folder::kMyDesigns, "My Designs"}}) {
            std::filesystem::create_directories(folder + "/" + name);
            GetAppFolders()->paths[item] = index_bench_path(folder + "/" + name);
        }
        std::filesystem::create_directories(designs_);
        std::filesystem::remove(folder + "/Data/Designs.dat");
        index_file_ = folder + "/Data/Designs.dat";
        write_designs();
        ClearLibraryDatabases();
        databases_ = CreateLibraryDatabases();
        manager_ = std::make_unique<CQB_VemoMyLibraryManager_MyLibrary>(databases_);
        manager_->Init();
    }
    ~IndexBench() {
        manager_.reset();
        ClearLibraryDatabases();
    }

    CQB_VemoMyLibraryManager_MyLibrary& manager() { return *manager_; }
    const std::string& designs() const { return designs_; }
    const std::string& index_file() const { return index_file_; }

private:
    void write_designs() {
        for (int i = 0; i < kIndexedDesigns; ++i) {
            const std::string name = designs_ + "/d" + std::to_string(i) + ".svg";
            if (std::filesystem::exists(name)) {
                continue;
            }
            std::ofstream(name)
                << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                   "<rect x='10' y='10' width='80' height='80'/><vemo_meta title='Design "
                << i
                << "' artist='Ann' category='Animals' description='A night bird'><keywords>"
                   "<kw val='bird'/><kw val='night'/></keywords></vemo_meta></svg>";
        }
    }

    std::string designs_;
    std::string index_file_;
    CQB_VemoLibraryDatabases* databases_ = nullptr;
    std::unique_ptr<CQB_VemoMyLibraryManager_MyLibrary> manager_;
};

IndexBench& index_bench() {
    static IndexBench instance;
    return instance;
}

void BM_IndexForSearch(benchmark::State& state) {
    IndexBench& library = index_bench();
    for (auto _ : state) {
        library.manager().ForgetSearchIndex();
        benchmark::DoNotOptimize(library.manager().IndexForSearch());
    }
    state.SetItemsProcessed(state.iterations() * kIndexedDesigns);
}
BENCHMARK(BM_IndexForSearch)->Unit(benchmark::kMillisecond);

void BM_Sqlite3ToolInsertsTheSameRows(benchmark::State& state) {
    IndexBench& library = index_bench();
    const std::string script = library.index_file() + ".insert.sql";
    if (FILE* out = std::fopen(script.c_str(), "w")) {
        std::fprintf(out, "BEGIN;\n");
        for (int i = 0; i < kIndexedDesigns; ++i) {
            std::fprintf(out,
                         "INSERT OR REPLACE INTO files (fname,path,flags,file_id,title,category,"
                         "keywords,type) VALUES ('d%d.svg','/bench',0,0,'Design %d','Animals',"
                         "'bird night','svg');\n",
                         i, i);
        }
        std::fprintf(out, "COMMIT;\n");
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
BENCHMARK(BM_Sqlite3ToolInsertsTheSameRows)->Unit(benchmark::kMillisecond);

void BM_XmllintStreamsTheSameFiles(benchmark::State& state) {
    IndexBench& library = index_bench();
    const std::string command =
        "xmllint --stream --noout '" + library.designs() + "'/*.svg >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("xmllint did not run");
            break;
        }
    }
}
BENCHMARK(BM_XmllintStreamsTheSameFiles)->Unit(benchmark::kMillisecond);

}  // namespace
