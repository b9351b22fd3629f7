// Opening a native design of 2,000 shapes with 50 nodes each in 20 parts and building its
// objects, against the project reader loading the same objects (one page, a layer per part):
// the design frame around the groups should add little to the object reader's work.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/wobbly_polygon.h"
#include "core/files/file_path.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "formats/design/design_file.h"
#include "formats/project/plyx_v5.h"

namespace {

constexpr int kParts = 20;
constexpr int kShapesPerPart = 100;
constexpr int kNodes = 50;

CQB_FilePath design_bench_path(const char* name) {
    const std::string path = std::string("/tmp/tarnix_design_bench_") + name;
    return CQB_FilePath(std::wstring(path.begin(), path.end()));
}

template <typename Group>
std::unique_ptr<Group> design_bench_part(int part) {
    auto group = std::make_unique<Group>();
    for (int s = 0; s < kShapesPerPart; ++s) {
        const int n = part * kShapesPerPart + s;
        auto shape = std::make_unique<CQB_VemoObjectShape>();
        add_wobbly_polygon(shape->path_list, (n % 50) * 50.0 + 0.37, (n / 50) * 50.0 + 0.11, n,
                           kNodes);
        shape->UpdateBounds();
        group->AdoptChild(std::move(shape));
    }
    group->UpdateBoundsFromChildren();
    return group;
}

// Both files, written once.
struct DesignBenchFiles {
    DesignBenchFiles() {
        std::vector<std::unique_ptr<CQB_VemoObjectGroup>> parts;
        CQB_VemoDigiFileRecord record;
        record.contents.header.title.Set(L"Bench");
        for (int p = 0; p < kParts; ++p) {
            parts.push_back(design_bench_part<CQB_VemoObjectGroup>(p));
            CQB_WString title;
            title.Format(L"Part %d", p + 1);
            record.contents.parts.push_back({title, parts.back().get()});
        }
        CQB_VemoDigiFile::Write(design, record);

        CQB_VemoDocument document;
        auto page = std::make_unique<CQB_VemoPage>(&document);
        for (int p = 0; p < kParts; ++p) {
            page->GetRoot()->AdoptChild(design_bench_part<CQB_VemoObjectGroupFolder>(p));
        }
        document.pages.push_back(std::move(page));
        document.current_page = document.pages.front().get();
        CQB_VemoPlyxV5 version;
        version.Save(project, &document, kPlyxSaveNoPreview);
    }

    CQB_FilePath design = design_bench_path("parts.vemo");
    CQB_FilePath project = design_bench_path("parts.plyx5");
};

const DesignBenchFiles& design_bench_files() {
    static const DesignBenchFiles files;
    return files;
}

void BM_DesignFileOpen(benchmark::State& state) {
    const DesignBenchFiles& files = design_bench_files();
    for (auto _ : state) {
        CQB_VemoDigiFile file;
        benchmark::DoNotOptimize(file.Open(files.design));
    }
}

void BM_DesignFileLoadObjects(benchmark::State& state) {
    const DesignBenchFiles& files = design_bench_files();
    CQB_VemoDigiFile file;
    file.Open(files.design);
    for (auto _ : state) {
        std::unique_ptr<CQB_VemoObject> objects = file.LoadObjects(files.design);
        benchmark::DoNotOptimize(objects.get());
    }
}

void BM_DesignFileSameObjectsAsAProject(benchmark::State& state) {
    const DesignBenchFiles& files = design_bench_files();
    for (auto _ : state) {
        CQB_VemoDocument document;
        CQB_VemoPlyxV5 version;
        benchmark::DoNotOptimize(version.Load(files.project, &document, 0));
    }
}

}  // namespace

BENCHMARK(BM_DesignFileOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignFileLoadObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignFileSameObjectsAsAProject)->Unit(benchmark::kMillisecond);
