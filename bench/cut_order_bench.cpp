// The cut order window on many small paths: Resort split into the sorter's share (the same sweep
// bench/cut_prep_bench.cpp measures, repeated here for the same run) and the window's (the path
// list filled through the list view's owner data, and the preview redrawn).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter_registry.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/cut_path_sorter.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "operations/object_services.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/support/test_cutter.h"
#include "ui/cutting/dialogs/cut_order_dialog.h"

namespace {

constexpr double kInch = 96.0;

// The headless UI thread with the program's resources and a current cutter.
class Program {
public:
    Program() : cutter_(7, L"benchco", L"Bench Cutter", {L"B1"}) {
        tarnix::platform::set_backend(std::make_unique<tarnix::platform::HeadlessBackend>());
        tarnix::res::ResourcePackWriter writer;
        std::vector<std::string> errors;
        tarnix::res::compile_resource_folder(TARNIX_SOURCE_DIR "/resources", writer, &errors);
        std::string error;
        module_ = tarnix::platform::load_resource_module(
            tarnix::res::ResourcePack::read(writer.finish(), &error));
        tarnix::platform::set_program_module(module_);
        DeleteCutterRegistries();
        CQB_VemoCutterRegistry* user = CreateCutterRegistry(0);
        user->AddCutter(&cutter_);
        user->SetCurrentCutter(&cutter_);
    }
    ~Program() {
        DeleteCutterRegistries();
        tarnix::platform::set_program_module(::win::HINSTANCE());
        tarnix::platform::free_resource_module(module_);
        tarnix::platform::set_backend(nullptr);
    }
    CQB_VemoCutter* cutter() { return &cutter_; }

private:
    tarnix::test::TestCutter cutter_;
    ::win::HINSTANCE module_;
};

Program& program() {
    static Program held;
    return held;
}

// One job of `count` squares a tenth of an inch wide scattered over a 12 x 24 inch mat, and the
// cut order window open over it (fixed seed).
struct Scene {
    CQB_VemoDocument document;
    std::vector<std::unique_ptr<CQB_VemoObject>> shapes;
    CQB_VemoCutJobList jobs;
    std::unique_ptr<CQB_VemoCutPathSorterDialog> dialog;
};

std::map<int, std::unique_ptr<Scene>>& scenes() {
    static std::map<int, std::unique_ptr<Scene>> cache;
    return cache;
}

// The windows go before the windowing state made after them does at exit.
void release_scenes() {
    scenes().clear();
}

Scene& scene(int count) {
    std::unique_ptr<Scene>& held = scenes()[count];
    if (!held) {
        program();
        held = std::make_unique<Scene>();
        held->document.mat_width = 12000;
        held->document.mat_height = 24000;
        std::mt19937 random(12345);
        std::uniform_real_distribution<double> across(0.0, 11.9 * kInch), down(0.0, 23.9 * kInch);
        auto job = std::make_unique<CQB_VemoCutJob>(CQB_VemoCutJob::kToolCut);
        for (int i = 0; i < count; ++i) {
            auto shape = tarnix::operations::new_shape();
            const double x = across(random), y = down(random);
            shape->path_list.AddRectangle(x, y, x + 0.1 * kInch, y + 0.1 * kInch);
            shape->UpdateBoundsFromPaths();
            job->objects.push_back(shape.get());
            held->shapes.push_back(std::move(shape));
        }
        held->jobs.jobs.push_back(std::move(job));
        held->dialog = std::make_unique<CQB_VemoCutPathSorterDialog>(&held->document, &held->jobs);
        held->dialog->CreateModeless(nullptr,
                                     ::win::MAKEINTRESOURCEW(CQB_VemoCutPathSorterDialog::kResource),
                                     ::win::HWND(), CQB_VemoCutPathSorterDialog::kLogNumber);
        static const bool registered = std::atexit(release_scenes) == 0;
        (void)registered;
    }
    return *held;
}

// The sorter alone, as the window's Resort drives it.
void BM_SorterShare(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    CQB_VemoCutObjectSorter& sorter = *s.dialog->Sorter();
    for (auto _ : state) {
        std::int32_t code = 0;
        std::uint32_t flags = 0;
        sorter.ChooseSortOrder(s.dialog->Options(), &code, &flags);
        sorter.RebuildEntries(code, flags);
        benchmark::DoNotOptimize(sorter.main_list.entries.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The window's share: the rows walked and handed to the list, then the preview redrawn.
void BM_ListFill(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.dialog->FillPathList();
        benchmark::DoNotOptimize(s.dialog->Rows().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PreviewRedraw(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.dialog->Preview().SetSorter(s.dialog->Sorter(), 0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Resort as a change of an option runs it: sort, list, preview.
void BM_Resort(benchmark::State& state) {
    Scene& s = scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.dialog->Resort();
        benchmark::DoNotOptimize(s.dialog->Rows().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SorterShare)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFill)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRedraw)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resort)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
