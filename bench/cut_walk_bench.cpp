// Cut walk speed, through the driver with its progress dialog modal on a headless UI thread and
// the HP-GL device on its worker, for jobs of 1,000 paths: from "Cut" to the first byte on a
// recording transport, and from the device's return to the next per-job window. Each runs on
// the program's real clock (/0) and on a stopped manual clock (/1): a wait on the clock would
// stall the second or cost time in the first, so the two must come out alike.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter_registry.h"
#include "cutting/drivers/cut_progress.h"
#include "cutting/drivers/device_hpgl.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/links/cutter_connection.h"
#include "cutting/links/generic_base.h"
#include "document/doc/document.h"
#include "document/objects/shape_object.h"
#include "geometry/path/sub_path.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/res/resource_pack.h"
#include "platform/res/resource_source.h"
#include "platform/win/backend.h"
#include "platform/win/clock.h"
#include "platform/win/dialog.h"
#include "tests/support/test_cutter.h"
#include "ui/cutting/driver/cut_ui.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timeline {
    std::atomic<bool> first_write_seen{false};
    Clock::time_point first_write;
    Clock::time_point device_returned;
};

class RecordingTransport : public CQB_VemoDevice_GenericBase {
public:
    RecordingTransport(CQB_VemoCutter* owner, Timeline& timeline)
        : CQB_VemoDevice_GenericBase(owner), timeline_(timeline) {}
    bool Find(std::int32_t, std::int32_t, const wchar_t*) override { return true; }
    bool Open(const CQB_DeviceCommSettings&) override { return true; }
    bool Close() override { return true; }
    bool Write(const void*, std::uint32_t length, std::uint32_t& written) override {
        if (!timeline_.first_write_seen.exchange(true)) {
            timeline_.first_write = Clock::now();
        }
        written = length;
        return true;
    }
    bool Read(void*, std::uint32_t, std::uint32_t& read) override {
        read = 0;
        return false;
    }
    bool Send() override { return true; }

private:
    Timeline& timeline_;
};

class RecordingFactory : public CQB_VemoTransportFactory {
public:
    explicit RecordingFactory(Timeline& timeline) : timeline_(timeline) {}
    std::unique_ptr<CQB_VemoDevice_GenericBase> Create(std::int32_t, CQB_VemoCutter* owner) override {
        return std::make_unique<RecordingTransport>(owner, timeline_);
    }

private:
    Timeline& timeline_;
};

class RecordingConnection : public CQB_VemoUsb_Base {
public:
    explicit RecordingConnection(RecordingFactory& factory) : CQB_VemoUsb_Base(&factory) {}
    bool FindDevice(CQB_VemoCutter* cutter) override {
        owner = cutter;
        return fill(CQB_VemoUsbSlot::kSerial, cutter) != nullptr;
    }
};

// The device's pacing is its own business; here it costs nothing.
class NoSleep : public tarnix::cutting::DriverSleeper {
public:
    void Sleep(std::uint32_t) override {}
};

class TimedDevice : public CQB_VemoDeviceHpgl {
public:
    TimedDevice(CQB_VemoCutter* cutter, std::unique_ptr<CQB_VemoUsb_Base> connection,
                Timeline& timeline)
        : CQB_VemoDeviceHpgl(cutter, std::move(connection)), timeline_(timeline) {}
    bool RunCut(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink) override {
        const bool ok = CQB_VemoDeviceHpgl::RunCut(settings, sink);
        timeline_.device_returned = Clock::now();
        return ok;
    }

private:
    Timeline& timeline_;
};

// The driver with "Cut" pressed in the cut settings window, the per-job window answering "Cut"
// and the result boxes answered OK, each at once.
class BenchDriver : public CQB_VemoCutUI {
public:
    BenchDriver(CQB_VemoCutter* cutter, CQB_VemoDocument* document, int jobs)
        : CQB_VemoCutUI(nullptr), cutter_(cutter), document_in_(document), jobs_(jobs),
          factory_(timeline) {
        for (int i = 0; i < 1000; ++i) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            auto sub = std::make_unique<CQB_VemoSubPath>();
            const double x = 10.0 + (i % 40) * 20.0;
            const double y = 10.0 + (i / 40) * 20.0;
            sub->MoveTo(x, y);
            sub->LineTo(x + 15, y);
            sub->LineTo(x + 15, y + 15);
            sub->closed = 0;
            sub->UpdateBounds();
            shape->path_list.AddSubPath(std::move(sub));
            shape->UpdateBoundsFromPaths();
            shapes_.push_back(std::move(shape));
        }
    }

    std::shared_ptr<CQB_VemoDevice> CreateDevice() override {
        document_ = document_in_;
        auto device = std::make_shared<TimedDevice>(
            cutter_, std::make_unique<RecordingConnection>(factory_), timeline);
        device->SetSleeper(&sleeper_);
        return device;
    }
    void SetUpCutArea() override {
        for (int j = 0; j < jobs_; ++j) {
            auto job = std::make_unique<CQB_VemoCutJob>(CQB_VemoCutJob::kToolCut);
            for (const auto& shape : shapes_) {
                job->objects.push_back(shape.get());
            }
            job->name.Set(j == 0 ? L"First" : L"Next");
            job_list_.AddJob(std::move(job));
        }
        job_list_.cutter = cutter_;
    }
    bool Proceed(std::uint32_t) override {
        cut_pressed = Clock::now();
        OnCutSettingsClosed(1);
        return true;
    }
    int ShowCutJobDialog() override {
        windows.push_back(Clock::now());
        if (windows.size() == 2) {
            // Only the first job has run by now.
            first_return = timeline.device_returned;
        }
        return kCutJobCut;
    }
    int ShowInfoBox(unsigned, unsigned, unsigned, unsigned, unsigned, unsigned) override {
        return 1;
    }

    Timeline timeline;
    Clock::time_point cut_pressed;
    Clock::time_point first_return;
    std::vector<Clock::time_point> windows;

private:
    CQB_VemoCutter* cutter_;
    CQB_VemoDocument* document_in_;
    int jobs_;
    RecordingFactory factory_;
    NoSleep sleeper_;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> shapes_;
};

// The headless UI thread with the program's resources, a current cutter and, for /1, a manual
// clock that never moves.
class Program {
public:
    Program() : cutter_(7, L"benchco", L"Bench Cutter", {L"B1"}) {
        auto backend = std::make_unique<tarnix::platform::HeadlessBackend>();
        // Waits for the worker's posts are real time.
        backend->set_grace_ms(60000);
        tarnix::platform::set_backend(std::move(backend));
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
        CQB_VemoCutterSettings* model = cutter_.GetModelSettings();
        model->no_compensation = true;
        model->after_cut_action = 1;
    }
    ~Program() {
        tarnix::platform::set_clock(nullptr);
        DeleteCutterRegistries();
        tarnix::platform::set_program_module(::win::HINSTANCE());
        tarnix::platform::free_resource_module(module_);
        tarnix::platform::set_backend(nullptr);
    }
    void use_manual_clock(bool manual) { tarnix::platform::set_clock(manual ? &manual_ : nullptr); }
    CQB_VemoCutter* cutter() { return &cutter_; }
    CQB_VemoDocument* document() { return &document_; }

private:
    tarnix::test::TestCutter cutter_;
    CQB_VemoDocument document_;
    tarnix::platform::ManualClock manual_;
    ::win::HINSTANCE module_;
};

Program& program() {
    static Program p;
    return p;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_CutToFirstByte(benchmark::State& state) {
    Program& p = program();
    p.use_manual_clock(state.range(0) == 1);
    for (auto _ : state) {
        BenchDriver driver(p.cutter(), p.document(), 1);
        driver.StartCut(p.cutter(), 0);
        if (!driver.timeline.first_write_seen.load()) {
            state.SkipWithError("no byte reached the transport");
            break;
        }
        state.SetIterationTime(seconds(driver.timeline.first_write - driver.cut_pressed));
    }
    p.use_manual_clock(false);
}
BENCHMARK(BM_CutToFirstByte)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DeviceReturnToNextWindow(benchmark::State& state) {
    Program& p = program();
    p.use_manual_clock(state.range(0) == 1);
    for (auto _ : state) {
        BenchDriver driver(p.cutter(), p.document(), 2);
        driver.StartCut(p.cutter(), 0);
        if (driver.windows.size() != 2) {
            state.SkipWithError("the second per-job window did not open");
            break;
        }
        state.SetIterationTime(seconds(driver.windows[1] - driver.first_return));
    }
    p.use_manual_clock(false);
}
BENCHMARK(BM_DeviceReturnToNextWindow)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
