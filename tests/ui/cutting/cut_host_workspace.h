// CutHostWorkspace: the main window of the cut-window tests. It runs the cut windows' dialogs
// modally from their resources through the UI harness (a test answers them with when_active),
// prepares the fake workspace's document into a job list, and records every run as (resource,
// log number, end code), every error report as (maker, status) and the ends of cut sessions.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/cut_object_processor.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/dialog.h"
#include "tests/support/ui/fake_workspace.h"

namespace tarnix::test {

class CutHostWorkspace : public FakeWorkspace {
public:
    struct Run {
        int resource;
        int log_number;
        ::win::INT_PTR end_code;
        bool operator==(const Run&) const = default;
    };
    struct Report {
        int maker;
        int status;
        bool operator==(const Report&) const = default;
    };

    // Resources and log numbers of the host's dialogs; where the log number is not fixed the
    // resource stands for it.
    static constexpr int kCutSettings = 612;
    static constexpr int kCutSettingsLog = 2914;
    static constexpr int kTestCut = 850;
    static constexpr int kPrintAndCut = 864;
    static constexpr int kCalibrate = 455;
    static constexpr int kCalibrationValues = 461;
    static constexpr int kCalibrationValues2 = 938;
    static constexpr int kSetOrigin = 886;
    static constexpr int kReplaceTool = 911;
    static constexpr int kCutterManager = 571;

    // The cutter settings window's resource by maker.
    static int cutter_settings_resource(int maker) {
        switch (maker) {
            case 113:
                return 630;
            case 114:
                return 642;
            case 36:
                return 846;
            default:
                return 589;
        }
    }

    // No dialog: nothing is shown and the answer is 0 (false).
    int run_host_dialog(std::unique_ptr<CQB_Dialog> dialog, int resource, int log_number) {
        if (dialog == nullptr) {
            return 0;
        }
        const ::win::INT_PTR code =
            dialog->DoModal(nullptr, ::win::MAKEINTRESOURCEW(resource), GetHwnd(), log_number);
        runs.push_back({resource, log_number, code});
        return static_cast<int>(code);
    }

    int RunCutSettingsDialog(std::unique_ptr<CQB_Dialog> dialog) override {
        return run_host_dialog(std::move(dialog), kCutSettings, kCutSettingsLog);
    }
    int RunCutterSettingsDialog(std::unique_ptr<CQB_Dialog> dialog) override {
        const int resource = cutter_settings_resource(current_maker());
        return run_host_dialog(std::move(dialog), resource, resource);
    }
    // Only maker 36 has a test-cut window; for the others nothing shows and the code is 0.
    int RunTestCutDialog(std::unique_ptr<CQB_Dialog> dialog) override {
        if (current_maker() != 36) {
            return 0;
        }
        return run_host_dialog(std::move(dialog), kTestCut, kTestCut);
    }
    int RunPrintAndCutDialog(std::unique_ptr<CQB_Dialog> dialog) override {
        return run_host_dialog(std::move(dialog), kPrintAndCut, kPrintAndCut);
    }
    int RunCalibrateDialog(std::unique_ptr<CQB_Dialog> dialog) override {
        return run_host_dialog(std::move(dialog), kCalibrate, kCalibrate);
    }
    int RunLaserCalibrationDialog(std::unique_ptr<CQB_Dialog> dialog) override {
        return run_host_dialog(std::move(dialog), kCalibrate, kCalibrate);
    }
    int RunCalibrationValuesDialog(std::unique_ptr<CQB_Dialog> dialog) override {
        return run_host_dialog(std::move(dialog), kCalibrationValues, kCalibrationValues);
    }
    int RunCalibrationValuesDialog2(std::unique_ptr<CQB_Dialog> dialog) override {
        return run_host_dialog(std::move(dialog), kCalibrationValues2, kCalibrationValues2);
    }
    int RunSetOriginDialog(std::unique_ptr<CQB_Dialog> dialog) override {
        return run_host_dialog(std::move(dialog), kSetOrigin, kSetOrigin);
    }
    int RunReplaceToolDialog(std::unique_ptr<CQB_Dialog> dialog) override {
        return run_host_dialog(std::move(dialog), kReplaceTool, kReplaceTool);
    }
    int RunCutterManagerDialog(std::unique_ptr<CQB_Dialog> dialog) override {
        return run_host_dialog(std::move(dialog), kCutterManager, kCutterManager);
    }

    // The fake's document and page into the list, over the cut area (inches) the test set.
    bool PrepareCutObjects(CQB_VemoCutJobList* jobs, const CQB_Rect*) override {
        ++prepares;
        if (jobs == nullptr) {
            return false;
        }
        return jobs->PrepareCutObjectsForDocument(&document(), &page(), cut_area);
    }
    void ReportCutError(int maker, int status, ::win::HWND) override {
        reports.push_back({maker, status});
    }
    void ReportDeviceError(int maker, int status, ::win::HWND) override {
        device_reports.push_back({maker, status});
    }
    void ShowCutterNotFound(int maker, ::win::HWND) override { not_found.push_back(maker); }
    void OnCutSessionEnded() override { ++sessions_ended; }
    void ApplyMatSize(std::int32_t width, std::int32_t height) override {
        mat_sizes.push_back({width, height});
    }
    void RebuildCustomMatMenu() override { ++custom_mat_menu_rebuilds; }

    std::vector<Run> runs;
    std::vector<Report> reports;
    std::vector<Report> device_reports;
    std::vector<int> not_found;
    // Width and height the custom mat size dialog applied, in thousandths.
    std::vector<std::pair<std::int32_t, std::int32_t>> mat_sizes;
    int custom_mat_menu_rebuilds = 0;
    int prepares = 0;
    int sessions_ended = 0;
    CQB_VemoCutObjectProcessorOptions cut_area;

private:
    static int current_maker() {
        CQB_VemoCutterRegistry* user = FindCutterRegistry(0);
        CQB_VemoCutter* cutter = user != nullptr ? user->GetCurrentCutter() : nullptr;
        return cutter != nullptr ? cutter->GetMakerId() : 0;
    }
};

}  // namespace tarnix::test
