// CutHostWorkspace: the cut host of the cut-window tests. It owns a document of one page and one
// layer, current in the test program's document list; runs the cut windows' dialogs modally from
// their resources through the UI harness (a test answers them with when_active), prepares that
// document into a job list, and records every run as (resource, log number, end code), every
// error report as (maker, status), the ends of cut sessions and the window's other calls.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/cut_object_processor.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "formats/project/undo_codec.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/dialog.h"
#include "tests/support/ui/test_documents.h"
#include "ui/host/cut_host.h"

namespace tarnix::test {

class CutHostWorkspace : public CQB_VemoCutHost {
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

    // Needs a private temporary folder (the document keeps its undo files there).
    CutHostWorkspace() {
        formats::install_undo_codec();
        auto document = std::make_unique<CQB_VemoDocument>();
        document->pages.push_back(std::make_unique<CQB_VemoPage>(document.get()));
        document->current_page = document->pages.back().get();
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        document->current_page->GetRoot()->AppendChild(layer.release());
        document_ = add_current_test_document(std::move(document));
    }
    ~CutHostWorkspace() override {
        // A test may have emptied the list already.
        CQB_VemoDataList* list = test_document_list();
        if (list == nullptr) {
            return;
        }
        for (const auto& document : list->documents) {
            if (document.get() == document_) {
                list->RemoveDocument(document_->id);
                return;
            }
        }
    }
    CQB_VemoDocument& document() { return *document_; }
    CQB_VemoPage& page() { return *document_->current_page; }

    // The list's current document, as the main window answers.
    CQB_VemoDocument* GetCurrentDocument() override {
        CQB_VemoDataList* list = test_document_list();
        return list != nullptr ? list->GetCurrentDocument() : nullptr;
    }
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override {
        return ui::make_undo_action(GetCurrentDocument(), name, flags);
    }
    void AddUndoAction(std::unique_ptr<CQB_UndoAction_Vemo> action) override {
        ui::take_undo_action(GetCurrentDocument(), std::move(action));
    }
    ::win::HWND GetHwnd() const override { return ::win::HWND(); }
    CQB_VemoCutWindowPart* GetCutWindow() const override { return nullptr; }
    void SetPortFailureReason(std::wstring reason) override { port_failure_reason = reason; }

    // The window's answers to a change, recorded by name ("RedrawCanvas FLAGS").
    void RedrawCanvas(std::uint32_t flags) override {
        calls.push_back("RedrawCanvas " + std::to_string(flags));
    }
    void RefreshLayersPanel(bool scroll_to_top) override {
        calls.push_back(std::string("RefreshLayersPanel ") + (scroll_to_top ? "1" : "0"));
    }
    void RefreshProperties() override { calls.push_back("RefreshProperties"); }
    void RefreshStyleSection() override { calls.push_back("RefreshStyleSection"); }
    void RebuildCutterMenu() override { calls.push_back("RebuildCutterMenu"); }
    void RefreshCutWithItem() override { calls.push_back("RefreshCutWithItem"); }
    void RebuildMatSizeMenu() override { calls.push_back("RebuildMatSizeMenu"); }
    void RefreshMatSizeMenuForCutter() override { calls.push_back("RefreshMatSizeMenuForCutter"); }
    void RedrawCanvasWithMat() override { calls.push_back("RedrawCanvasWithMat"); }
    bool OnPrintCommand(CQB_VemoDocument*) override {
        calls.push_back("OnPrintCommand");
        return false;
    }
    void OnEffectTiling() override { calls.push_back("OnEffectTiling"); }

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
    // Not the cut host's: the main window's own runners, which some tests' hosts answer.
    virtual int RunCalibrateDialog(std::unique_ptr<CQB_Dialog> dialog) {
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
    virtual int RunCutterManagerDialog(std::unique_ptr<CQB_Dialog> dialog) {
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

    std::vector<std::string> calls;
    std::wstring port_failure_reason;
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
    CQB_VemoDocument* document_ = nullptr;

    static int current_maker() {
        CQB_VemoCutterRegistry* user = FindCutterRegistry(0);
        CQB_VemoCutter* cutter = user != nullptr ? user->GetCurrentCutter() : nullptr;
        return cutter != nullptr ? cutter->GetMakerId() : 0;
    }
};

}  // namespace tarnix::test
