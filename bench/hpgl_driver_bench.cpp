// Speed of the HPGL driver: a job of 1,000,000 points built and emitted to a transport that
// takes every byte at once (no block pause), against the time the same bytes take on a 9600-baud
// line; and FlushAll of 1, 10 and 50 MB of prepared text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/device_hpgl.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/links/cutter_connection.h"
#include "document/doc/document.h"
#include "document/objects/shape_object.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr double kBaudBytesPerSecond = 960.0;

class BenchCutter : public CQB_VemoCutter {
public:
    BenchCutter() : model_(this, L"Bench") {
        SetMakerId(1);
        SetCompanyKey(L"bench");
        SetDisplayName(L"Bench");
        AddModel(&model_);
    }
    std::int32_t GetOriginCorner() const override { return 0; }
    CQB_VemoCutterSettings* GetModelSettings() const override {
        return const_cast<CQB_VemoCutterSettings*>(&model_);
    }
    void MirrorForDevice(double*, double*) const override {}

private:
    CQB_VemoCutterSettings model_;
};

class NullTransport : public CQB_VemoDevice_GenericBase {
public:
    using CQB_VemoDevice_GenericBase::CQB_VemoDevice_GenericBase;
    bool Find(std::int32_t, std::int32_t, const wchar_t*) override { return true; }
    bool Open(const CQB_DeviceCommSettings&) override { return true; }
    bool Close() override { return true; }
    bool Write(const void*, std::uint32_t length, std::uint32_t& written) override {
        written = length;
        bytes += length;
        return true;
    }
    bool Read(void*, std::uint32_t, std::uint32_t& read) override {
        read = 0;
        return false;
    }
    static inline std::int64_t bytes = 0;
};

class NullFactory : public CQB_VemoTransportFactory {
public:
    std::unique_ptr<CQB_VemoDevice_GenericBase> Create(std::int32_t, CQB_VemoCutter* owner) override {
        return std::make_unique<NullTransport>(owner);
    }
};

class NullConnection : public CQB_VemoUsb_Base {
public:
    explicit NullConnection(NullFactory& factory) : CQB_VemoUsb_Base(&factory) {}
    bool FindDevice(CQB_VemoCutter* cutter) override {
        return fill(CQB_VemoUsbSlot::kSerial, cutter) != nullptr;
    }
};

class NoSleep : public tarnix::cutting::DriverSleeper {
public:
    void Sleep(std::uint32_t) override {}
};

struct Rig {
    Rig() {
        DeleteCutterRegistries();
        CQB_VemoCutterRegistry* user = CreateCutterRegistry(0);
        user->AddCutter(&cutter);
        user->SetCurrentCutter(&cutter);
        cutter.GetModelSettings()->no_compensation = true;
        list.cutter = &cutter;
    }
    ~Rig() { DeleteCutterRegistries(); }

    std::unique_ptr<CQB_VemoDeviceHpgl> driver() {
        auto made = std::make_unique<CQB_VemoDeviceHpgl>(&cutter,
                                                         std::make_unique<NullConnection>(factory));
        made->SetSleeper(&sleeper);
        made->blockSleep = 0;
        made->endSleep = 0;
        return made;
    }

    BenchCutter cutter;
    CQB_VemoDocument document;
    std::unique_ptr<CQB_VemoObjectShape> shape;
    CQB_VemoCutJobList list;
    NullFactory factory;
    NoSleep sleeper;
};

// A zig-zag of one million points inside a 10-inch square.
std::unique_ptr<CQB_VemoObjectShape> zigzag(int points) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    for (int i = 0; i < points; ++i) {
        const double x = 96.0 + (i % 1000) * 0.96;
        const double y = 96.0 + (i / 1000) * 0.96 + ((i % 2) != 0 ? 0.5 : 0.0);
        if (i == 0) {
            sub->MoveTo(x, y);
        } else {
            sub->LineTo(x, y);
        }
    }
    sub->closed = 0;
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->UpdateBoundsFromPaths();
    return shape;
}

void BM_BuildAndEmitJob(benchmark::State& state) {
    Rig rig;
    rig.shape = zigzag(static_cast<int>(state.range(0)));
    auto job = std::make_unique<CQB_VemoCutJob>(CQB_VemoCutJob::kToolCut);
    job->objects.push_back(rig.shape.get());
    CQB_VemoCutJob* added = rig.list.AddJob(std::move(job));
    CQB_VemoCutterSettings* model = rig.cutter.GetModelSettings();
    model->cut_document = &rig.document;
    model->cut_job = added;
    model->cut_job_list = &rig.list;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        auto driver = rig.driver();
        NullTransport::bytes = 0;
        benchmark::DoNotOptimize(driver->RunCut(model, nullptr));
        bytes = NullTransport::bytes;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["bytes"] = static_cast<double>(bytes);
    // Seconds the same bytes take on a 9600-baud line; the share is per iteration.
    state.counters["line_seconds"] = static_cast<double>(bytes) / kBaudBytesPerSecond;
}
BENCHMARK(BM_BuildAndEmitJob)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlushAllPreparedText(benchmark::State& state) {
    Rig rig;
    auto driver = rig.driver();
    driver->Connect(&rig.document, nullptr);
    const std::string text(static_cast<std::size_t>(state.range(0)) * 1024 * 1024, 'x');
    for (auto _ : state) {
        state.PauseTiming();
        driver->pendingText = text;
        driver->pendingOffset = 0;
        state.ResumeTiming();
        driver->FlushAll();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FlushAllPreparedText)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
