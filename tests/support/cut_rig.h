// The cut rig of the driver and cut-window tests: a current cutter with a plain mirror, the port
// the run writes to (a recording transport, a pseudo-terminal read on its master, the device's
// output file, or a recording transport whose writes wait for the test), a recording sleeper and
// progress sink, and a runner that plays the cut worker on its own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/settings_services.h"
#include "core/system/debug_log.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/drivers/device_hpgl.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/links/cutter_connection.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/display_units.h"
#include "geometry/path/sub_path.h"
#include "operations/cut_transform.h"
#include "tests/support/pty.h"
#include "tests/support/test_cutter.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {

inline constexpr double kInch = 96.0;

// The origin corner and the mirror are set per test; by default the mirror changes nothing.
class DriverCutter : public TestCutter {
public:
    DriverCutter() : TestCutter(7, L"rigco", L"Rig Cutter", {L"R1"}) {}
    // The maker rules of the cut windows follow the id.
    using TestCutter::SetMakerId;
    std::int32_t GetOriginCorner() const override { return corner; }
    std::int32_t GetFamily() const override { return command_family; }
    void MirrorForDevice(double* x, double* y) const override {
        if (mirror) {
            mirror(x, y);
        }
    }
    // A model of the test's own (one with marks) in the place of the plain one.
    CQB_VemoCutterSettings* GetModelSettings() const override {
        return settings != nullptr ? settings : TestCutter::GetModelSettings();
    }
    std::int32_t corner = 0;
    std::int32_t command_family = 3;
    std::function<void(double*, double*)> mirror;
    CQB_VemoCutterSettings* settings = nullptr;
};

// What the transport was asked.
struct Wire {
    std::vector<std::string> writes;
    int finds = 0;
    int opens = 0;
    int closes = 0;
    int sends = 0;
    // Bytes a write takes at most; -1 takes them all.
    int accept = -1;
    bool present = true;
    bool send_ok = true;
    // The slot the connection puts its transport in.
    std::int32_t slot = CQB_VemoUsbSlot::kSerial;
    std::function<void(const std::string&)> on_write;
};

class WireTransport : public CQB_VemoDevice_GenericBase {
public:
    WireTransport(CQB_VemoCutter* owner, Wire& wire) : CQB_VemoDevice_GenericBase(owner), wire_(wire) {}
    bool Find(std::int32_t, std::int32_t, const wchar_t*) override { return true; }
    bool Open(const CQB_DeviceCommSettings&) override {
        ++wire_.opens;
        return true;
    }
    bool Close() override {
        ++wire_.closes;
        return true;
    }
    bool Write(const void* bytes, std::uint32_t length, std::uint32_t& written) override {
        std::string text(static_cast<const char*>(bytes), length);
        wire_.writes.push_back(text);
        written = wire_.accept < 0 ? length
                                   : std::min<std::uint32_t>(length, static_cast<std::uint32_t>(wire_.accept));
        if (wire_.on_write) {
            wire_.on_write(text);
        }
        return true;
    }
    bool Read(void*, std::uint32_t, std::uint32_t& read) override {
        read = 0;
        return false;
    }
    bool Send() override {
        ++wire_.sends;
        return wire_.send_ok;
    }

private:
    Wire& wire_;
};

class WireFactory : public CQB_VemoTransportFactory {
public:
    explicit WireFactory(Wire& wire) : wire_(wire) {}
    std::unique_ptr<CQB_VemoDevice_GenericBase> Create(std::int32_t, CQB_VemoCutter* owner) override {
        return std::make_unique<WireTransport>(owner, wire_);
    }

private:
    Wire& wire_;
};

class WireConnection : public CQB_VemoUsb_Base {
public:
    WireConnection(WireFactory& factory, Wire& wire) : CQB_VemoUsb_Base(&factory), wire_(wire) {}
    bool FindDevice(CQB_VemoCutter* cutter) override {
        owner = cutter;
        ++wire_.finds;
        return wire_.present && fill(wire_.slot, cutter) != nullptr;
    }

private:
    Wire& wire_;
};

// Holds each write of the worker until the test releases it, or until the deadline passes so a
// failing test cannot hang; install it as the wire's on_write.
class WriteGate {
public:
    explicit WriteGate(std::chrono::milliseconds deadline = std::chrono::seconds(10))
        : deadline_(deadline) {}

    // Worker: waits for a release; false when the deadline passed instead.
    bool pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++held_;
        changed_.notify_all();
        const bool released =
            changed_.wait_for(lock, deadline_, [this] { return open_ || releases_ > 0; });
        if (released && !open_) {
            --releases_;
        }
        --held_;
        return released;
    }
    // Lets one held (or the next) write through.
    void release_one() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++releases_;
        changed_.notify_all();
    }
    // Lets every write through from now on.
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Test: waits until a write is held, at most the deadline.
    bool wait_held() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, deadline_, [this] { return held_ > 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::milliseconds deadline_;
    int held_ = 0;
    int releases_ = 0;
    bool open_ = false;
};

// Where a run's bytes go.
enum class CutPort {
    Recording,       // the in-memory transport: every write with its boundary
    PseudoTerminal,  // the model's serial port is the slave of a pseudo-terminal (real termios)
    File,            // the device's output file in the rig's temporary folder (real file sink)
    Gated,           // the in-memory transport, each write held by the rig's gate
};

class RecordingSleeper : public tarnix::cutting::DriverSleeper {
public:
    void Sleep(std::uint32_t milliseconds) override {
        pauses.push_back(milliseconds);
        if (on_sleep) {
            on_sleep(milliseconds);
        }
    }
    std::vector<std::uint32_t> pauses;
    std::function<void(std::uint32_t)> on_sleep;
};

class RecordingProgress : public CQB_VemoProgress {
public:
    void SetMessage(std::int32_t id) override { messages.push_back(id); }
    void SetStatusText(std::wstring_view text) override { texts.emplace_back(text); }
    void SetRange(std::int64_t, std::int64_t high) override { range_high = high; }
    std::int64_t GetPosition() const override { return position; }
    void SetPosition(std::int64_t at) override { position = at; }
    void Step(std::int32_t count) override {
        steps += count;
        position += count;
    }
    void EnableButtons(bool enabled) override { buttons = enabled; }
    void ResetButtons() override { ++resets; }
    void ShowContinue() override { ++continues_shown; }
    void NotifyDone() override { notified = true; }
    // Kept, not freed: the test owns what it hands over.
    void ReleaseRecord(CQB_DialogWorkerThreadParams* record) override {
        released.push_back(record);
    }
    std::vector<std::int32_t> messages;
    std::vector<std::wstring> texts;
    std::int64_t position = 0;
    std::vector<CQB_DialogWorkerThreadParams*> released;
    std::int64_t range_high = 0;
    std::int64_t steps = 0;
    bool buttons = false;
    int resets = 0;
    int continues_shown = 0;
    bool notified = false;
};

// An open path through the points (inches) on a shape of its own.
inline std::unique_ptr<CQB_VemoObjectShape> polyline(
    std::initializer_list<std::pair<double, double>> points) {
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    auto sub = std::make_unique<CQB_VemoSubPath>();
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first) {
            sub->MoveTo(x * kInch, y * kInch);
            first = false;
        } else {
            sub->LineTo(x * kInch, y * kInch);
        }
    }
    sub->closed = 0;
    sub->UpdateBounds();
    shape->path_list.AddSubPath(std::move(sub));
    shape->UpdateBoundsFromPaths();
    return shape;
}

// The five-point path of the worked example: bounds (1, 1) to (2, 3) inches.
inline std::unique_ptr<CQB_VemoObjectShape> five_points() {
    return polyline({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 3}});
}

class CutRig {
public:
    CutRig() : factory(wire) {
        saved_catalog_ = core::settings_services().cutter_catalog;
        core::settings_services().cutter_catalog = &GetCutterCatalog();
        DeleteCutterRegistries();
        CQB_VemoCutterRegistry* user = CreateCutterRegistry(0);
        user->AddCutter(&cutter);
        user->SetCurrentCutter(&cutter);
        model = cutter.GetModelSettings();
        model->no_compensation = true;
        model->after_cut_action = 1;
        document.orientation = 0;
        list.cutter = &cutter;
        CQB_VemoAppFolders* folders = GetAppFolders();
        saved_logs_ = folders->paths[CQB_VemoAppFolders::kLogs];
        folders->paths[CQB_VemoAppFolders::kLogs].SetPath(temp.wat("Logs"));
        temp.mkdir("Logs");
    }
    ~CutRig() {
        GetAppFolders()->paths[CQB_VemoAppFolders::kLogs] = saved_logs_;
        DeleteCutterRegistries();
        if (catalogue_ != nullptr) {
            ResetCutTransform();
            SetMediaRotation(0, 0, 0);
            geometry::set_display_unit_scale(saved_scale_);
            ReleaseCutterMakers();
        }
        core::settings_services().cutter_catalog = saved_catalog_;
    }
    CutRig(const CutRig&) = delete;
    CutRig& operator=(const CutRig&) = delete;

    // A job of the list holding the object.
    CQB_VemoCutJob* add_job(std::unique_ptr<CQB_VemoObjectShape> object, const wchar_t* name = L"") {
        auto job = std::make_unique<CQB_VemoCutJob>(CQB_VemoCutJob::kToolCut);
        job->objects.push_back(object.get());
        job->name.Set(name);
        objects.push_back(std::move(object));
        return list.AddJob(std::move(job));
    }

    // The edition's real catalogue in registry 100 (on first use, with a 12 x 12 inch mat, 96
    // display units an inch and no print-and-cut correction); its maker of the company, with the
    // model, becomes the current cutter of registry 0, the rig's model and the list's cutter.
    // Null when the catalogue has no such maker.
    CQB_VemoCutter* use_family(const wchar_t* company, std::int32_t model_index) {
        if (catalogue_ == nullptr) {
            ReleaseCutterMakers();
            cutting::SetEditionCutterFactories(cutting::EditionFamilyFactories());
            catalogue_ = CreateCutterRegistry(100);
            catalogue_->AddEditionCutters();
            saved_scale_ = geometry::display_unit_scale();
            geometry::set_display_unit_scale(96.0);
            ResetCutTransform();
            SetMediaRotation(0, 12, 12);
            document.mat_width = 12000;
            document.mat_height = 12000;
        }
        CQB_VemoCutter* found = catalogue_->FindCutterByCompany(company);
        if (found == nullptr) {
            return nullptr;
        }
        CQB_VemoCutterRegistry* user = FindCutterRegistry(0);
        user->AddCutter(found);
        user->SetCurrentCutter(found);
        found->SetCurrentModel(model_index);
        family = found;
        model = found->GetModelSettings();
        model->GetToolDataManager().BuildToolData();
        list.cutter = found;
        return found;
    }

    // The family's own driver (use_family first), writing to the port: the pseudo-terminal or the
    // output file; the recording ports belong to the plain driver.
    std::unique_ptr<CQB_VemoDevice> family_driver(CutPort port) {
        port_ = port;
        if (port == CutPort::PseudoTerminal) {
            open_pty_port();
        }
        std::unique_ptr<CQB_VemoDevice> made = family->CreateDevice();
        if (port == CutPort::File) {
            const CQB_FilePath file(temp.wat("cut.plt"));
            made->SetOutputPath(&file);
        }
        made->SetSleeper(&sleeper);
        return made;
    }

    // The HP-GL driver of the rig's cutter, writing to the port. A pseudo-terminal port sets the
    // model's serial port to a fresh pair's slave; a file port names `cut.plt` in the folder.
    std::unique_ptr<CQB_VemoDeviceHpgl> driver(CutPort port = CutPort::Recording) {
        std::unique_ptr<CQB_VemoDeviceHpgl> made;
        port_ = port;
        if (port == CutPort::PseudoTerminal) {
            open_pty_port();
            made = std::make_unique<CQB_VemoDeviceHpgl>(&cutter);
        } else {
            made = std::make_unique<CQB_VemoDeviceHpgl>(
                &cutter, std::make_unique<WireConnection>(factory, wire));
        }
        if (port == CutPort::Gated) {
            wire.on_write = [this](const std::string&) { gate.pass(); };
        }
        if (port == CutPort::File) {
            const CQB_FilePath file(temp.wat("cut.plt"));
            made->SetOutputPath(&file);
        }
        made->SetSleeper(&sleeper);
        made->SetLog(&log);
        return made;
    }

    // Every byte the port of the last driver took.
    std::string received() const {
        switch (port_) {
            case CutPort::PseudoTerminal:
                return pty != nullptr ? pty->drain() : std::string();
            case CutPort::File:
                return temp.read("cut.plt");
            default:
                return sent();
        }
    }

    // The cut worker: the context in the model settings, the run on its own thread.
    bool run(CQB_VemoDevice& device, CQB_VemoCutJob* job, bool prepared = false) {
        model->cut_document = &document;
        model->cut_job = job;
        model->cut_job_list = job != nullptr ? &list : nullptr;
        bool result = false;
        std::thread worker([&] {
            result = prepared ? device.RunPreparedTexts(model, &progress)
                              : device.RunCut(model, &progress);
            progress.done = true;
            progress.NotifyDone();
        });
        worker.join();
        return result;
    }

    // Every write joined.
    std::string sent() const {
        std::string all;
        for (const auto& w : wire.writes) {
            all += w;
        }
        return all;
    }

    TempFolder temp;
    DriverCutter cutter;
    CQB_VemoCutterSettings* model = nullptr;
    CQB_VemoDocument document;
    // Before the list: its jobs point at them.
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> objects;
    CQB_VemoCutJobList list;
    Wire wire;
    WireFactory factory;
    RecordingSleeper sleeper;
    RecordingProgress progress;
    CQB_LogFile log;
    WriteGate gate;
    std::unique_ptr<Pty> pty;
    // The catalogue's maker after use_family.
    CQB_VemoCutter* family = nullptr;

private:
    // A fresh pair; the model's serial port becomes its slave.
    void open_pty_port() {
        const struct termios raw = raw_termios();
        pty = std::make_unique<Pty>(&raw);
        model->connection_kind = CQB_PortKind::kSerial;
        CQB_DevicePort* serial = model->GetDevicePort(CQB_PortKind::kSerial);
        serial->index = 1;
        serial->path.SetUtf8(pty->slave.c_str());
    }

    CQB_VemoCutterRegistry* catalogue_ = nullptr;
    double saved_scale_ = 96.0;
    CutPort port_ = CutPort::Recording;
    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    CQB_FilePath saved_logs_;
};

}  // namespace tarnix::test
