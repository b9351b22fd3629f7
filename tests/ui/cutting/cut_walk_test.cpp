// The job walk and the cut worker: real cuts through the driver, the progress dialog modal on the
// headless UI thread and the HP-GL device on its own thread, writing to the rig's port; the
// per-job window, the result boxes, pause, cancel, the load-mat and repeat prompts.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "cutting/catalogue/material_preset.h"
#include "cutting/drivers/local_network_jobs.h"
#include "document/page/page.h"
#include "framework/dialogs/dialog.h"
#include "operations/cut_transform.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/common_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/cut_rig.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_recorder.h"
#include "tests/ui/window_text.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/cutting/settings/material_controls.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// A job of the walk: its name, flags and whether it carries a material preset.
struct JobSpec {
    const wchar_t* name;
    std::uint32_t flags = 0;
    bool material = false;
};

// The cut settings window answers the queued codes (Cancel when none is left); the document's
// jobs are the test's.
class WalkHost : public CutHostWorkspace {
public:
    int RunCutSettingsDialog(std::unique_ptr<CQB_Dialog> dialog) override;
    bool PrepareCutObjects(CQB_VemoCutJobList* list, const CQB_Rect*) override {
        ++prepares;
        for (const JobSpec& spec : jobs) {
            auto job = std::make_unique<CQB_VemoCutJob>(CQB_VemoCutJob::kToolCut);
            shapes.push_back(five_points());
            job->objects.push_back(shapes.back().get());
            job->name.Set(spec.name);
            job->flags = spec.flags;
            // Colour jobs of one colour would be sent as one.
            job->color.SetRgb(0.2 * static_cast<double>(list->jobs.size() % 5), 0, 0);
            if (spec.material) {
                job->material_preset = std::make_unique<CQB_VemoCutMaterialPreset>();
            }
            list->AddJob(std::move(job));
        }
        list->cutter = cutter;
        if (on_prepare) {
            on_prepare(*list);
        }
        return true;
    }

    CQB_VemoCutUI* driver = nullptr;
    // Changes the prepared list as the cut settings window would (its flags, other objects).
    std::function<void(CQB_VemoCutJobList&)> on_prepare;
    CQB_VemoCutter* cutter = nullptr;
    std::deque<int> codes;
    std::vector<std::uint32_t> cut_settings_flags;
    // Whether the device had its return-after-job flag, and an output file, as the window opened.
    std::vector<bool> job_flags;
    std::vector<bool> output_files;
    std::vector<JobSpec> jobs;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> shapes;
};

// A device on the rig's wire whose results a test sets: a load-mat status for the first runs,
// a connection for loading the mat, registration marks reported on.
class TestDevice : public RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    ~TestDevice() override {
        if (calls_out != nullptr) {
            *calls_out = calls;
        }
    }
    bool RunCut(CQB_VemoCutterSettings* settings, CQB_VemoProgress* sink) override {
        ++runs;
        const bool ok = RecordingDevice::RunCut(settings, sink);
        if (mat_runs > 0) {
            --mat_runs;
            errorCode = kCutLoadMat;
            return false;
        }
        return ok;
    }
    bool Connect(CQB_VemoDocument*, CQB_VemoProgress*) override {
        calls.emplace_back("Connect");
        return true;
    }
    // Marks are reported, never read: the run stays a plain one.
    void SetPrintAndCut(bool flag) override { marks_on = flag; }
    bool IsPrintAndCut() const override { return marks_on; }

    std::vector<std::string>* calls_out = nullptr;
    std::atomic<int> runs{0};
    int mat_runs = 0;
    bool marks_on = false;
};

struct CutWalkBox {
    unsigned caption;
    unsigned text;
    unsigned cancel_caption = 0;
    bool operator==(const CutWalkBox&) const = default;
};

class WalkDriver : public CQB_VemoCutUI {
public:
    using CQB_VemoCutUI::CQB_VemoCutUI;

    std::unique_ptr<CQB_Dialog> MakeDialog(CQB_VemoCutDialogKind kind) override {
        if (real_window && kind == CQB_VemoCutDialogKind::kCutColorJob) {
            return CQB_VemoCutUI::MakeDialog(kind);
        }
        return std::make_unique<CQB_Dialog>();
    }
    std::shared_ptr<CQB_VemoDevice> CreateDevice() override { return make_device(); }
    int ShowCutJobDialog() override {
        int index = -1;
        for (std::size_t i = 0; i < GetJobList().jobs.size(); ++i) {
            if (GetJobList().jobs[i].get() == current_job_) {
                index = static_cast<int>(i);
            }
        }
        windows.push_back(index);
        events.push_back("window " + std::to_string(index));
        if (on_window) {
            on_window();
        }
        if (real_window) {
            return CQB_VemoCutUI::ShowCutJobDialog();
        }
        if (window_codes.empty()) {
            return kCutJobCut;
        }
        const int code = window_codes.front();
        window_codes.pop_front();
        return code;
    }
    int ShowInfoBox(unsigned caption, unsigned text, unsigned type, unsigned yes, unsigned no,
                    unsigned cancel) override {
        if (real_boxes) {
            return CQB_VemoCutUI::ShowInfoBox(caption, text, type, yes, no, cancel);
        }
        boxes.push_back({caption, text, cancel});
        events.push_back("box " + std::to_string(text));
        if (answers.empty()) {
            return IDOK;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The print-and-cut wizard answers "Next" at once.
    bool Proceed(std::uint32_t flags) override {
        if ((flags & kCutFlagPrintAndCut) != 0) {
            ++wizards;
            OnPrintAndCutClosed(1);
            return true;
        }
        return CQB_VemoCutUI::Proceed(flags);
    }
    std::unique_ptr<CQB_Dialog> ShowCancellingWindow() override {
        std::unique_ptr<CQB_Dialog> window = CQB_VemoCutUI::ShowCancellingWindow();
        cancelling = window != nullptr ? window->GetHwnd() : HWND();
        return window;
    }
    bool OnCutFinished(int code) override {
        finished_with_worker_running = finished_with_worker_running || GetRecord().thread.IsRunning();
        codes.push_back(code);
        return CQB_VemoCutUI::OnCutFinished(code);
    }

    std::function<std::shared_ptr<CQB_VemoDevice>()> make_device;
    std::function<void()> on_window;
    std::deque<int> window_codes;
    std::deque<int> answers;
    std::vector<int> windows;
    std::vector<CutWalkBox> boxes;
    std::vector<std::string> events;
    std::vector<int> codes;
    int wizards = 0;
    bool real_boxes = false;
    // The per-job window itself, answered by the test.
    bool real_window = false;
    bool finished_with_worker_running = false;
    HWND cancelling = HWND();
};

int WalkHost::RunCutSettingsDialog(std::unique_ptr<CQB_Dialog> dialog) {
    if (dialog == nullptr) {
        return 0;
    }
    cut_settings_flags.push_back(driver->GetFlags());
    CQB_VemoDevice* device = driver->GetDevice();
    job_flags.push_back(device != nullptr && device->GetJobFlag());
    output_files.push_back(device != nullptr && device->GetOutputPath() != nullptr);
    int code = 2;
    if (!codes.empty()) {
        code = codes.front();
        codes.pop_front();
    }
    driver->OnCutSettingsClosed(code);
    return code;
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

class CutWalk : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        // The modal loops wait in real time for the worker's posts.
        ui_->backend().set_grace_ms(10000);
        rig_ = std::make_unique<CutRig>();
        host_ = std::make_unique<WalkHost>();
        driver_ = std::make_unique<WalkDriver>(host_.get());
        host_->driver = driver_.get();
        host_->cutter = &rig_->cutter;
        driver_->make_device = [this] { return device(CutPort::Recording); };
        GetAppSettings().show_cut_data_sent_window = false;
    }
    void TearDown() override {
        driver_.reset();
        host_.reset();
        ResetCutTransform();
        SetMediaRotation(0, 0, 0);
        rig_.reset();
        ui_.reset();
        resources_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    // A device of the rig's cutter on the port; the last one made stays reachable.
    std::shared_ptr<CQB_VemoDevice> device(CutPort port) {
        std::shared_ptr<CQB_VemoDevice> made;
        if (port == CutPort::PseudoTerminal) {
            made = rig_->driver(port);
        } else {
            auto test = std::make_shared<TestDevice>(
                &rig_->cutter, std::make_unique<WireConnection>(rig_->factory, rig_->wire));
            if (port == CutPort::Gated) {
                rig_->wire.on_write = [this](const std::string&) { rig_->gate.pass(); };
            }
            test->SetSleeper(&rig_->sleeper);
            test->SetLog(&rig_->log);
            test->mat_runs = mat_runs_;
            test->calls_out = &device_calls_;
            if (!output_.empty()) {
                const CQB_FilePath file(output_.c_str());
                test->SetOutputPath(&file);
            }
            made = test;
        }
        return made;
    }

    // A plain cut of the jobs: the cut settings window answers the codes.
    void cut(std::vector<JobSpec> jobs, std::deque<int> codes = {1}, std::uint32_t flags = 0) {
        host_->jobs = std::move(jobs);
        host_->codes = std::move(codes);
        EXPECT_TRUE(driver_->StartCut(&rig_->cutter, flags));
    }

    void expect_ended() {
        EXPECT_FALSE(driver_->IsCutRunning());
        EXPECT_EQ(driver_->GetDevice(), nullptr);
        EXPECT_EQ(driver_->GetProgressDialog(), nullptr);
        EXPECT_EQ(host_->sessions_ended, 1);
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<CutRig> rig_;
    std::unique_ptr<WalkHost> host_;
    std::unique_ptr<WalkDriver> driver_;
    // What the last device freed was asked.
    std::vector<std::string> device_calls_;
    int mat_runs_ = 0;
    std::wstring output_;
};

TEST_F(CutWalk, OneSendWithoutTheSentBoxReachesThePseudoTerminalAndEnds) {
    driver_->make_device = [this] { return device(CutPort::PseudoTerminal); };
    cut({{L"Red"}});
    EXPECT_TRUE(driver_->boxes.empty());
    EXPECT_TRUE(driver_->windows.empty());
    EXPECT_EQ(driver_->codes, std::vector<int>{1});
    const std::string bytes = rig_->received();
    EXPECT_NE(bytes.find("D2032,1016"), std::string::npos) << bytes;
    EXPECT_FALSE(driver_->finished_with_worker_running);
    expect_ended();
}

TEST_F(CutWalk, SentBoxOncePerSendInOrder) {
    GetAppSettings().show_cut_data_sent_window = true;
    cut({{L"Red"}});
    EXPECT_EQ(driver_->boxes, (std::vector<CutWalkBox>{{161, 400}}));
    expect_ended();

    host_->sessions_ended = 0;
    driver_->boxes.clear();
    driver_->events.clear();
    rig_->wire.writes.clear();
    cut({{L"Red"}, {L"Blue"}});
    EXPECT_EQ(driver_->events,
              (std::vector<std::string>{"window 0", "box 400", "window 1", "box 400"}));
    EXPECT_EQ(count_of(rig_->sent(), "IN;"), 2) << rig_->sent();
    expect_ended();
}

TEST_F(CutWalk, SavedSendsNameEachFileFromTheChosenPath) {
    output_ = rig_->temp.wat("out.plt");
    cut({{L"Red"}, {L"Blue"}, {L"Red"}}, {1923});
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(rig_->temp.path())) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"out_Blue.plt", "out_Red.plt", "out_Red_3.plt"}));
    EXPECT_EQ(driver_->boxes, (std::vector<CutWalkBox>{{161, 817}}));
    EXPECT_TRUE(driver_->windows.empty());
    EXPECT_NE(rig_->temp.read("out_Red_3.plt").find("D2032,1016"), std::string::npos);
    expect_ended();
}

TEST_F(CutWalk, AJobNameWithASeparatorStaysOneFileInTheChosenFolder) {
    output_ = rig_->temp.wat("out.plt");
    cut({{L"a/b"}, {L"c"}}, {1923});
    EXPECT_FALSE(rig_->temp.read("out_a_b.plt").empty());
    EXPECT_FALSE(rig_->temp.read("out_c.plt").empty());
    EXPECT_FALSE(std::filesystem::exists(rig_->temp.path() + "/out_a"));
    expect_ended();
}

TEST_F(CutWalk, AJobLinkedWithTheNextIsNotWalkedOnItsOwn) {
    const std::uint32_t joined = CQB_VemoCutJob::kJoinedWithNext;
    cut({{L"A", joined}, {L"B", joined}, {L"C"}});
    EXPECT_EQ(driver_->windows, (std::vector<int>{0, 2}));
    EXPECT_EQ(driver_->GetJobsStarted(), 0) << "counters are cleared with the session";
    EXPECT_EQ(driver_->codes.size(), 2u);
    expect_ended();
}

TEST_F(CutWalk, PerJobWindowStopEndsAndSkipPassesOver) {
    driver_->window_codes = {kCutJobStop};
    cut({{L"A"}, {L"B"}, {L"C"}});
    EXPECT_EQ(driver_->windows, std::vector<int>{0});
    EXPECT_TRUE(rig_->wire.writes.empty());
    expect_ended();

    host_->sessions_ended = 0;
    driver_->windows.clear();
    driver_->window_codes = {kCutJobSkip, kCutJobCut, kCutJobSkip};
    cut({{L"A"}, {L"B"}, {L"C"}});
    EXPECT_EQ(driver_->windows, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(driver_->codes, std::vector<int>{1});
    EXPECT_EQ(count_of(rig_->sent(), "IN;"), 1);
    expect_ended();
}

TEST_F(CutWalk, SelectedOnlyCutsTheSelectionAndDropsJobsLeftEmpty) {
    host_->on_prepare = [this](CQB_VemoCutJobList& list) {
        list.selected_only = 1;
        list.jobs[0]->objects.front()->SetSelected(true, false);
        host_->shapes.push_back(polyline({{5, 5}, {6, 5}}));
        list.jobs[0]->objects.push_back(host_->shapes.back().get());
    };
    cut({{L"Red"}, {L"Blue"}});
    EXPECT_TRUE(driver_->windows.empty()) << "Blue held nothing selected: one send is left";
    const std::string bytes = rig_->sent();
    EXPECT_EQ(count_of(bytes, "IN;"), 1) << bytes;
    EXPECT_NE(bytes.find("D2032,1016"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("D6096,5080"), std::string::npos) << "the unselected path is cut";
    expect_ended();
}

TEST_F(CutWalk, TilingSendsEachTileOfAJobOnItsOwn) {
    // Two tiles side by side, 2 in wide; the path runs from 1 in to 3 in across their edge.
    CQB_VemoTilingSettings& tiling = host_->page().tiling;
    const auto inches = [](double v) { return static_cast<std::int32_t>(v * kInch); };
    tiling.AddTile(0, 0, inches(2), inches(4));
    tiling.AddTile(inches(2), 0, inches(4), inches(4));
    host_->on_prepare = [this](CQB_VemoCutJobList& list) {
        list.tiles_on = 1;
        host_->shapes.push_back(polyline({{1, 1}, {3, 1}}));
        list.jobs[0]->objects = {host_->shapes.back().get()};
    };
    std::vector<std::wstring> names;
    driver_->on_window = [&] {
        names.emplace_back(driver_->GetJobList().jobs[driver_->windows.back()]->name.c_str());
    };
    cut({{L"Red"}});
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Red Tile 1", L"Red Tile 2"}));
    const std::string bytes = rig_->sent();
    ASSERT_EQ(count_of(bytes, "IN;"), 2) << bytes;
    const std::string first = bytes.substr(0, bytes.find("IN;", 1));
    const std::string second = bytes.substr(first.size());
    EXPECT_EQ(first.find("3048,1016"), std::string::npos) << "tile 1 stops at its edge: " << first;
    EXPECT_NE(first.find("1016,1016"), std::string::npos) << first;
    EXPECT_NE(second.find("3048,1016"), std::string::npos) << second;
    EXPECT_EQ(second.find("1016,1016"), std::string::npos) << "tile 2 starts at its edge: " << second;
    expect_ended();
}

TEST_F(CutWalk, AfterAMaterialJobTheSessionSnapshotComesBack) {
    CQB_VemoCutterSettings* model = rig_->model;
    CQB_VemoCutMaterialPresetManager* presets = model->GetMaterialPresetManager();
    ASSERT_NE(presets, nullptr);
    CQB_VemoBladePresetManager* blades = model->GetBladePresetManager();
    ASSERT_NE(blades, nullptr);
    for (const wchar_t* name : {L"Fine", L"Deep"}) {
        auto preset = std::make_unique<CQB_VemoBladePreset>();
        preset->name.Set(name);
        blades->AddBuiltInPreset(std::move(preset), false);
    }
    blades->SelectPresetAt(1);
    const std::int32_t action = model->after_cut_action;
    const bool mirror = model->mirror_horizontal;
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
    std::vector<std::int32_t> blade_seen;
    driver_->on_window = [&] {
        seen.push_back({presets->GetListType(), model->after_cut_action});
        std::int32_t blade = -1;
        model->GetCurrentBladePreset(&blade);
        blade_seen.push_back(blade);
        // What a per-job window edits for its job.
        model->after_cut_action = 7;
        model->mirror_horizontal = !mirror;
        blades->SelectPresetAt(0);
    };
    cut({{L"Mat", 0, true}, {L"Plain"}});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::int32_t, std::int32_t>{0, action}));
    EXPECT_EQ(seen[1], (std::pair<std::int32_t, std::int32_t>{1, action}))
        << "list type 1 and the snapshot before the plain job";
    EXPECT_EQ(model->after_cut_action, action) << "no per-job edit leaks into the model";
    EXPECT_EQ(model->mirror_horizontal, mirror);
    EXPECT_EQ(blade_seen, (std::vector<std::int32_t>{1, 1})) << "the blade preset comes back too";
    std::int32_t blade = -1;
    model->GetCurrentBladePreset(&blade);
    EXPECT_EQ(blade, 1);
    EXPECT_EQ(driver_->codes.size(), 2u);
    expect_ended();
}

TEST_F(CutWalk, CancelWhileTheDeviceIsNotBusyClosesAtOnce) {
    driver_->make_device = [this] { return device(CutPort::Gated); };
    bool closed_at_once = false;
    ui_->when_active([&](HWND active) {
        ASSERT_TRUE(rig_->gate.wait_held());
        CQB_VemoProgressDialog* dialog = driver_->GetProgressDialog();
        ASSERT_EQ(active, dialog->GetHwnd());
        // The device offers Cancel after its start-up write; the test offers it as the device would.
        dialog->EnableButtons(true);
        ui_->pump_until([&] { return IsWindowEnabled(dialog->CancelButton().GetHwnd()) != FALSE; });
        ui_->click(dialog->CancelButton().GetHwnd());
        ui_->pump_until([&] { return dialog->IsEnded(); });
        closed_at_once = dialog->IsEnded();
        ui_->when_idle([&] { rig_->gate.open(); });
    });
    cut({{L"Red"}});
    EXPECT_TRUE(closed_at_once);
    EXPECT_EQ(driver_->codes, std::vector<int>{2});
    EXPECT_EQ(driver_->boxes, (std::vector<CutWalkBox>{{161, 162}}));
    EXPECT_FALSE(driver_->finished_with_worker_running);
    expect_ended();
}

TEST_F(CutWalk, CancelWhileAWriteIsHeldShowsCancellingUntilTheWorkerEnds) {
    driver_->make_device = [this] { return device(CutPort::Gated); };
    register_recorder_class();
    const HWND other = make_recorder(WS_POPUP, nullptr, {0, 0, 10, 10});
    bool checked = false;
    ui_->when_active([&](HWND) {
        ASSERT_TRUE(rig_->gate.wait_held());
        CQB_VemoProgressDialog* dialog = driver_->GetProgressDialog();
        dialog->EnableButtons(true);
        ui_->pump_until([&] { return IsWindowEnabled(dialog->CancelButton().GetHwnd()) != FALSE; });
        const HWND progress = dialog->GetHwnd();
        ui_->click(dialog->CancelButton().GetHwnd());
        // The worker still waits on its write; the driver waits with it once the dialog is gone.
        std::function<void()> later = [&, progress] {
            if (IsWindow(progress)) {
                ui_->when_idle(later);
                return;
            }
            EXPECT_EQ(driver_->cancelling, HWND()) << "not before its time";
            ui_->clock().advance(kCancellingNoticeMs);
            ui_->when_idle([&] {
                const HWND window = driver_->cancelling;
                ASSERT_NE(window, HWND());
                EXPECT_EQ(text_of(GetDlgItem(window, kProgressStatusText)), L"Cancelling...");
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, kProgressCancel)));
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, kProgressPause)));
                recorded().clear();
                PostMessageW(other, WM_APP + 9, 0, 0);
                EXPECT_TRUE(ui_->pump_until(
                    [&] { return !recorded_numbers({WM_APP + 9}).empty(); }));
                EXPECT_NE(driver_->GetDevice(), nullptr);
                EXPECT_TRUE(driver_->codes.empty()) << "the driver goes on only after the worker";
                EXPECT_TRUE(driver_->boxes.empty());
                checked = true;
                rig_->gate.open();
            });
        };
        ui_->when_idle(later);
    });
    cut({{L"Red"}});
    EXPECT_TRUE(checked);
    EXPECT_FALSE(IsWindow(driver_->cancelling));
    EXPECT_EQ(driver_->codes, std::vector<int>{2});
    EXPECT_EQ(driver_->boxes, (std::vector<CutWalkBox>{{161, 162}}));
    EXPECT_FALSE(driver_->finished_with_worker_running);
    expect_ended();
    DestroyWindow(other);
}

TEST_F(CutWalk, NoByteGoesOutWhilePaused) {
    driver_->make_device = [this] { return device(CutPort::Gated); };
    std::atomic<int> polls{0};
    rig_->sleeper.on_sleep = [&](std::uint32_t ms) {
        if (ms == 50) {
            ++polls;
        }
        std::this_thread::yield();
    };
    std::size_t paused_at = 0;
    bool paused_quiet = false;
    ui_->when_active([&](HWND) {
        CQB_VemoProgressDialog* dialog = driver_->GetProgressDialog();
        CQB_ControlButton& pause = dialog->PauseButton();
        const auto enabled = [&] { return IsWindowEnabled(pause.GetHwnd()) != FALSE; };
        // The first write is held; the test offers the buttons as the device would.
        ASSERT_TRUE(rig_->gate.wait_held());
        dialog->EnableButtons(true);
        ASSERT_TRUE(ui_->pump_until(enabled));
        ui_->click(pause.GetHwnd());
        ui_->pump_until([] { return true; });
        EXPECT_FALSE(enabled()) << "until the device has seen the pause";
        rig_->gate.release_one();
        rig_->gate.release_one();
        ASSERT_TRUE(ui_->pump_until(enabled));
        paused_at = rig_->wire.writes.size();
        ASSERT_TRUE(ui_->pump_until([&] { return polls.load() >= 3; }));
        paused_quiet = rig_->wire.writes.size() == paused_at;
        EXPECT_EQ(text_of(pause.GetHwnd()), L"Resume");
        ui_->click(pause.GetHwnd());
        ui_->pump_until([] { return true; });
        rig_->gate.open();
    });
    cut({{L"Red"}});
    EXPECT_TRUE(paused_quiet);
    EXPECT_GT(rig_->wire.writes.size(), paused_at) << "the rest after resume";
    EXPECT_EQ(driver_->codes, std::vector<int>{1});
    expect_ended();
}

TEST_F(CutWalk, LoadMatBoxContinueSendsTheSameJobAgain) {
    mat_runs_ = 1;
    driver_->real_boxes = true;
    std::wstring caption, yes, no;
    std::function<void(HWND)> answer = [&](HWND box) {
        if (GetDlgItem(box, IDYES) == HWND()) {
            ui_->when_active(answer);
            return;
        }
        caption = text_of(box);
        yes = text_of(GetDlgItem(box, IDYES));
        no = text_of(GetDlgItem(box, IDNO));
        ui_->click(GetDlgItem(box, IDYES));
    };
    ui_->when_active(answer);
    cut({{L"Red"}});
    EXPECT_EQ(caption, L"Load Mat");
    EXPECT_EQ(yes, L"Continue");
    EXPECT_EQ(no, L"Load Mat");
    EXPECT_EQ(driver_->codes, (std::vector<int>{1, 1}));
    EXPECT_EQ(count_of(rig_->sent(), "IN;"), 2);
    expect_ended();
}

TEST_F(CutWalk, LoadMatBoxLoadMatReturnsToCutSettingsAndCancelEnds) {
    mat_runs_ = 1;
    driver_->answers = {IDNO};
    cut({{L"Red"}}, {1, 2});
    EXPECT_EQ(driver_->boxes, (std::vector<CutWalkBox>{{612, 613}}));
    EXPECT_EQ(host_->cut_settings_flags.size(), 2u) << "the cut settings window again";
    EXPECT_EQ(device_calls_, (std::vector<std::string>{"Connect", "LoadMat 1"}));
    expect_ended();

    host_->sessions_ended = 0;
    driver_->boxes.clear();
    driver_->answers = {IDCANCEL};
    cut({{L"Red"}});
    EXPECT_EQ(driver_->boxes, (std::vector<CutWalkBox>{{612, 613}, {161, 162}}));
    expect_ended();
}

TEST_F(CutWalk, CutterNotFoundIsReportedAndEnds) {
    rig_->wire.present = false;
    cut({{L"Red"}});
    EXPECT_EQ(host_->reports, (std::vector<CutHostWorkspace::Report>{{7, 19}}));
    EXPECT_EQ(driver_->GetErrorCount(), 1);
    EXPECT_TRUE(driver_->boxes.empty());
    expect_ended();
}

TEST_F(CutWalk, Maker77WithMarksRepeatsTheCut) {
    rig_->cutter.SetMakerId(77);
    driver_->answers = {IDCANCEL, IDOK};
    host_->jobs = {{L"Red"}};
    EXPECT_TRUE(driver_->StartCut(&rig_->cutter, kCutFlagPrintAndCut));
    EXPECT_EQ(driver_->boxes, (std::vector<CutWalkBox>{{161, 400, 680}, {161, 400, 680}}));
    EXPECT_EQ(driver_->codes, (std::vector<int>{1, 1}));
    EXPECT_EQ(count_of(rig_->sent(), "IN;"), 2);
    expect_ended();
}

TEST_F(CutWalk, Maker42RepeatsTheWizardUpToItsTotalThenEnds) {
    rig_->cutter.SetMakerId(42);
    rig_->model->repeat_counter = 1;
    rig_->model->repeat_total = 2;
    host_->jobs = {{L"Red"}};
    EXPECT_TRUE(driver_->StartCut(&rig_->cutter, kCutFlagPrintAndCut));
    EXPECT_EQ(driver_->wizards, 2) << "the session's own, then once more";
    EXPECT_EQ(driver_->codes, (std::vector<int>{1, 1}));
    EXPECT_EQ(rig_->model->repeat_counter, 3);
    expect_ended();
}

TEST_F(CutWalk, ReturnAfterJobInJobMode1OpensCutSettingsAgain) {
    rig_->model->job_mode = 1;
    driver_->make_device = [this] {
        std::shared_ptr<CQB_VemoDevice> made = device(CutPort::Recording);
        made->SetJobFlag(true);
        return made;
    };
    cut({{L"Red"}}, {1, 2}, 0);
    EXPECT_EQ(host_->cut_settings_flags, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_EQ(host_->job_flags, (std::vector<bool>{true, false})) << "read and cleared";
    EXPECT_EQ(driver_->codes, std::vector<int>{1});
    expect_ended();
}

TEST_F(CutWalk, CompanionAppJobRestoresTheModelAndAlwaysReports) {
    rig_->cutter.remembered_model_index = 0;
    rig_->cutter.SetCurrentModel(1);
    auto job = std::make_unique<CQB_VemoLocalNetworkCommand_CutJob>();
    const std::string text = "IN;PU0,0;PD100,0;";
    CQB_VemoLocalNetworkCommand_CutJob::Chunk chunk;
    chunk.bytes = std::make_unique<std::uint8_t[]>(text.size() + 1);
    std::copy(text.begin(), text.end(), chunk.bytes.get());
    chunk.length = static_cast<std::uint32_t>(text.size());
    job->chunks.push_back(std::move(chunk));
    job->cutter = &rig_->cutter;
    EXPECT_TRUE(driver_->StartNetworkJob(&rig_->cutter, std::move(job)));
    EXPECT_EQ(rig_->cutter.GetCurrentModel(), 0);
    EXPECT_EQ(rig_->cutter.remembered_model_index, -1);
    EXPECT_EQ(driver_->boxes, (std::vector<CutWalkBox>{{161, 400}})) << "whatever the setting";
    EXPECT_NE(rig_->sent().find("PD100,0;"), std::string::npos) << rig_->sent();
    expect_ended();
}

TEST_F(CutWalk, ASecondWalkKeepsNothingOfTheFirst) {
    output_ = rig_->temp.wat("out.plt");
    cut({{L"Red"}, {L"Blue"}}, {1923});
    EXPECT_EQ(driver_->boxes, (std::vector<CutWalkBox>{{161, 817}}));
    EXPECT_EQ(driver_->GetBaseOutputPath(), nullptr);

    output_.clear();
    host_->sessions_ended = 0;
    driver_->boxes.clear();
    driver_->windows.clear();
    rig_->wire.writes.clear();
    GetAppSettings().show_cut_data_sent_window = true;
    rig_->model->after_cut_action = 3;
    cut({{L"Green"}});
    EXPECT_EQ(driver_->boxes, (std::vector<CutWalkBox>{{161, 400}}));
    EXPECT_TRUE(driver_->windows.empty());
    EXPECT_FALSE(driver_->IsSaveToFile());
    EXPECT_EQ(host_->output_files, (std::vector<bool>{true, false}));
    EXPECT_EQ(count_of(rig_->sent(), "IN;"), 1);
    EXPECT_EQ(rig_->model->after_cut_action, 3) << "the second walk's own snapshot";
    EXPECT_EQ(driver_->GetSendCount(), 0);
    expect_ended();
}

TEST_F(CutWalk, ThePerJobWindowCutsWithItsValuesAndLeavesTheModelAsItWas) {
    driver_->make_device = [this] { return device(CutPort::PseudoTerminal); };
    driver_->real_window = true;
    TestModelSettings* model = rig_->cutter.test_model();
    model->feature_mask |= CQB_VemoCutSettingsMaterialControls4::kSpeedRow;
    model->tool_count = 1;
    model->GetToolDataManager().BuildToolData();
    model->GetCutToolData(0)->speed = 3;
    const std::int32_t speed = 3;
    const std::int32_t edited = 8;
    std::vector<std::wstring> counters;
    std::vector<std::int32_t> first_job_speeds;
    // The first job's window: a new speed on the slider, then Cut; the second: Skip Job.
    std::deque<std::function<void(HWND)>> answers;
    driver_->on_window = [&] {
        if (driver_->GetJobList().jobs.size() == 2) {
            first_job_speeds.push_back(driver_->GetJobList().jobs[0]->tool_data.speed);
        }
        ui_->when_active([&](HWND hwnd) {
            counters.push_back(text_of(GetDlgItem(hwnd, 1498)));
            if (!answers.empty()) {
                answers.front()(hwnd);
                answers.pop_front();
            }
        });
    };
    auto session = [&] {
        answers = {[&](HWND hwnd) {
                       HWND slider = GetDlgItem(hwnd, CQB_VemoCutSettingsMaterialControls4::kSpeedSlider);
                       SendMessageW(slider, TBM_SETPOS, TRUE, edited);
                       SendMessageW(hwnd, WM_HSCROLL, SB_THUMBPOSITION, handle_param(slider));
                       SendMessageW(hwnd, WM_COMMAND, kCutJobCut, 0);
                   },
                   [](HWND hwnd) { SendMessageW(hwnd, WM_COMMAND, kCutJobSkip, 0); }};
        cut({{L"Red", CQB_VemoCutJob::kColorJob}, {L"Blue", CQB_VemoCutJob::kColorJob}});
    };
    session();
    EXPECT_EQ(counters, (std::vector<std::wstring>{L"Job (1 of 2):", L"Job (2 of 2):"}));
    ASSERT_EQ(first_job_speeds.size(), 2u);
    EXPECT_EQ(first_job_speeds[1], edited) << "Cut wrote the slider's value into the job";
    EXPECT_EQ(count_of(rig_->received(), "IN;"), 1) << "the skipped job sends nothing";
    EXPECT_EQ(model->GetCutToolData(0)->speed, speed);
    expect_ended();

    host_->sessions_ended = 0;
    counters.clear();
    session();
    EXPECT_EQ(counters.size(), 2u);
    EXPECT_EQ(model->GetCutToolData(0)->speed, speed) << "the second session alike";
    expect_ended();
}

}  // namespace
}  // namespace tarnix::test
