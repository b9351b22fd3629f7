// The Cutter menu's commands on the main window: the cut window started with the command's
// flags, the cutter manager without a cutter, the calibrations, the runners' templates, the
// error reports by code and the clean-up after a session.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/settings_services.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/links/com_ports.h"
#include "cutting/links/port_kinds.h"
#include "document/doc/document.h"
#include "document/objects/cut_records.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "tests/support/ui/fake_workspace.h"
#include "ui/cutting/dialogs/cutter_not_found_dialog.h"
#include "ui/cutting/driver/cut_ui.h"
#include "ui/mainwindow/cut_messages.h"
#include "ui/mainwindow/mat_job.h"
#include "platform/win/clock.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::test {
namespace {

using tarnix::ui::CutDialogResource;

std::wstring cut_command_text_of(unsigned id) {
    return CQB_WString(id).c_str();
}

// The cut window as the commands see it: every start recorded as "Name maker flags".
class RecordingCutParts : public CQB_VemoWorkspaceParts {
public:
    class Window : public CQB_VemoCutWindowPart {
    public:
        explicit Window(RecordingCutParts& parts) : parts_(parts) {}
        bool StartCut(CQB_VemoCutter* cutter, std::uint32_t flags) override {
            parts_.log.push_back("StartCut " + maker(cutter) + " " + std::to_string(flags));
            return parts_.start_answer;
        }
        bool StartLaserCalibration(CQB_VemoCutter* cutter) override {
            parts_.log.push_back("StartLaserCalibration " + maker(cutter));
            return false;
        }
        bool StartOriginCalibration(CQB_VemoCutter* cutter) override {
            parts_.log.push_back("StartOriginCalibration " + maker(cutter));
            return false;
        }
        CQB_VemoCutter* GetSessionCutter() const override { return parts_.session_cutter; }

    private:
        static std::string maker(const CQB_VemoCutter* cutter) {
            return cutter != nullptr ? std::to_string(cutter->GetMakerId()) : "none";
        }
        RecordingCutParts& parts_;
    };

    std::unique_ptr<CQB_VemoCutWindowPart> BuildCutWindow(CQB_VemoWorkspaceUI&) override {
        return std::make_unique<Window>(*this);
    }

    std::vector<std::string> log;
    bool start_answer = true;
    CQB_VemoCutter* session_cutter = nullptr;
};

struct CutCommandBox {
    unsigned caption;
    unsigned text;
    unsigned type;
    bool operator==(const CutCommandBox&) const = default;
};

// The main window with its modal runs and boxes recorded instead of shown.
class CommandsWorkspace : public CQB_VemoWorkspaceUI {
public:
    explicit CommandsWorkspace(CQB_VemoWorkspaceParts& parts)
        : CQB_VemoWorkspaceUI(test_document_list(), parts) {}

    int RunCutDialogModal(CQB_Dialog& dialog, const CutDialogResource& resource,
                          ::win::HWND) override {
        runs.push_back(resource);
        if (auto* not_found = dynamic_cast<CQB_VemoCutterNotFoundDialog*>(&dialog)) {
            not_found_reasons.push_back(not_found->GetReason());
        }
        return end_code;
    }
    void ShowCutMessageBox(::win::HWND, unsigned caption, unsigned text, unsigned type) override {
        boxes.push_back({caption, text, type});
    }
    std::unique_ptr<CQB_Dialog> NewCutterManagerDialog() override {
        return std::make_unique<CQB_Dialog>();
    }
    std::unique_ptr<CQB_Dialog> CreateCutterNotFoundDialog(std::int32_t maker) override {
        not_found_makers.push_back(maker);
        return std::make_unique<CQB_VemoCutterNotFoundDialog>(maker);
    }
    void RedrawCanvas(std::uint32_t) override { ++redraws; }

    std::vector<CutDialogResource> runs;
    std::vector<CutCommandBox> boxes;
    std::vector<std::int32_t> not_found_makers;
    std::vector<std::wstring> not_found_reasons;
    int end_code = 1;
    int redraws = 0;
};

class CutCommands : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        saved_catalog_ = core::settings_services().cutter_catalog;
        core::settings_services().cutter_catalog = &GetCutterCatalog();
        DeleteCutterRegistries();
        workspace_ = std::make_unique<CommandsWorkspace>(parts_);
    }
    void TearDown() override {
        workspace_.reset();
        DeleteCutterRegistries();
        core::settings_services().cutter_catalog = saved_catalog_;
        resources_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }
    // The cutter becomes the current one of the user's list.
    void make_current(CQB_VemoCutter& cutter) {
        CQB_VemoCutterRegistry* user = FindCutterRegistry(0);
        if (user == nullptr) {
            user = CreateCutterRegistry(0);
        }
        user->AddCutter(&cutter);
        user->SetCurrentCutter(&cutter);
    }

    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    RecordingCutParts parts_;
    std::unique_ptr<CommandsWorkspace> workspace_;
};

using CutCommandCall = std::function<bool(CQB_VemoWorkspaceUI&)>;

TEST_F(CutCommands, WithoutACutterTheCutAndMatCommandsOpenTheCutterManager) {
    const std::vector<std::pair<const char*, CutCommandCall>> commands = {
        {"Cut with", [](CQB_VemoWorkspaceUI& w) { return w.OnCutWith(); }},
        {"Print-2-Cut", [](CQB_VemoWorkspaceUI& w) { return w.OnPrintToCut(); }},
        {"Laser Cut Preview", [](CQB_VemoWorkspaceUI& w) { return w.OnLaserCutPreview(); }},
        {"Cutter Settings", [](CQB_VemoWorkspaceUI& w) { return w.OnCutterSettings(); }},
        {"Load Mat", [](CQB_VemoWorkspaceUI& w) { return w.OnLoadMat(true); }},
        {"Unload Mat", [](CQB_VemoWorkspaceUI& w) { return w.OnLoadMat(false); }},
        {"Load Mat Toggle", [](CQB_VemoWorkspaceUI& w) { return w.OnToggleMat(); }},
    };
    for (const auto& [name, command] : commands) {
        workspace_->runs.clear();
        EXPECT_FALSE(command(*workspace_)) << name;
        EXPECT_EQ(workspace_->runs, (std::vector<CutDialogResource>{{571, 2941}})) << name;
    }
    EXPECT_TRUE(parts_.log.empty());
}

TEST_F(CutCommands, WithoutACutterTheCalibrationsDoNothing) {
    EXPECT_FALSE(workspace_->OnLaserCalibration());
    EXPECT_FALSE(workspace_->OnOriginCalibration());
    EXPECT_TRUE(workspace_->runs.empty());
    EXPECT_TRUE(workspace_->boxes.empty());
    EXPECT_TRUE(parts_.log.empty());
}

TEST_F(CutCommands, CutCommandsStartTheCutWindowWithTheirFlags) {
    TestCutter cutter(7, L"co", L"Cutter", {L"M"});
    make_current(cutter);
    struct Case {
        const char* name;
        CutCommandCall command;
        bool started;
        const char* call;
    };
    const std::vector<Case> cases = {
        {"Cut with", [](CQB_VemoWorkspaceUI& w) { return w.OnCutWith(); }, true, "StartCut 7 0"},
        {"Print-2-Cut", [](CQB_VemoWorkspaceUI& w) { return w.OnPrintToCut(); }, true,
         "StartCut 7 1"},
        {"Laser Cut Preview", [](CQB_VemoWorkspaceUI& w) { return w.OnLaserCutPreview(); }, true,
         "StartCut 7 2"},
        // The settings alone are no cut.
        {"Cutter Settings", [](CQB_VemoWorkspaceUI& w) { return w.OnCutterSettings(); }, false,
         "StartCut 7 2048"},
    };
    for (const Case& c : cases) {
        parts_.log.clear();
        EXPECT_EQ(c.command(*workspace_), c.started) << c.name;
        EXPECT_EQ(parts_.log, std::vector<std::string>{c.call}) << c.name;
    }
    // A cut the window refuses was not started.
    parts_.start_answer = false;
    EXPECT_FALSE(workspace_->OnCutWith());
    // The given cutter, whichever is current.
    TestCutter other(9, L"other", L"Other", {L"M"});
    parts_.log.clear();
    EXPECT_TRUE(workspace_->CutWithCutter(&other));
    EXPECT_EQ(parts_.log, std::vector<std::string>{"StartCut 9 0"});
    EXPECT_TRUE(workspace_->runs.empty());
}

TEST_F(CutCommands, LaserCalibrationHandsTheCurrentCutterOn) {
    TestCutter cutter(7, L"co", L"Cutter", {L"M"});
    make_current(cutter);
    EXPECT_TRUE(workspace_->OnLaserCalibration());
    EXPECT_EQ(parts_.log, std::vector<std::string>{"StartLaserCalibration 7"});
}

TEST_F(CutCommands, OriginCalibrationIsForOneMakerOnly) {
    TestCutter eclips('q', L"q", L"Q", {L"M"});
    make_current(eclips);
    EXPECT_FALSE(workspace_->OnOriginCalibration());
    EXPECT_EQ(workspace_->boxes, (std::vector<CutCommandBox>{{3321, 3322, 0x10}}));
    EXPECT_TRUE(parts_.log.empty());
    EXPECT_EQ(cut_command_text_of(3321u), std::wstring(L"Calibrate Origin"));
    EXPECT_EQ(cut_command_text_of(3322u),
              std::wstring(L"This option is for the Sizzix eclips2 only"));

    TestCutter eclips2('r', L"r", L"R", {L"M"});
    make_current(eclips2);
    EXPECT_TRUE(workspace_->OnOriginCalibration());
    EXPECT_EQ(parts_.log, std::vector<std::string>{"StartOriginCalibration 114"});
    EXPECT_EQ(workspace_->boxes.size(), 1u);
}

TEST_F(CutCommands, ErrorCodesTurnIntoTheirMessages) {
    TestCutter cutter(7, L"co", L"Cutter", {L"M"});
    make_current(cutter);
    constexpr unsigned kError = 0x10;
    constexpr unsigned kInformation = 0x40;
    struct Case {
        int code;
        std::vector<CutCommandBox> boxes;
        const wchar_t* text;
        std::vector<CutDialogResource> runs;
    };
    const std::vector<Case> cases = {
        {0, {}, nullptr, {}},
        {3, {{133, 3302, kError}}, L"Please load the mat into the Cutting machine", {}},
        {6, {{161, 162, kInformation}}, L"Cutting session was cancelled", {}},
        {14, {{133, 3306, kError}}, L"Paper is jammed", {}},
        {18, {}, nullptr, {{423, 2163}}},
        {19, {}, nullptr, {{423, 2163}}},
        {20, {{133, 3310, kError}}, L"Failed to detect Registration Marks", {}},
        {26, {{133, 3315, kError}}, L"The driver for the eVivev is not installed", {}},
        {30, {{133, 3316, kError}}, L"Failed to start cut", {}},
        // The path-offset texts the table points at are no cut messages.
        {2, {{133, 3301, kError}}, L"An error occurred while trying to cut", {}},
        {9, {{133, 3301, kError}}, L"An error occurred while trying to cut", {}},
        {28, {{133, 3320, kError}}, L"Failed to cut (Error: 1100)", {}},
        {31, {{133, 3320, kError}}, L"Failed to cut (Error: 1100)", {}},
        {1100, {{133, 3320, kError}}, L"Failed to cut (Error: 1100)", {}},
    };
    for (const Case& c : cases) {
        workspace_->boxes.clear();
        workspace_->runs.clear();
        workspace_->ReportCutError(7, c.code, ::win::HWND());
        EXPECT_EQ(workspace_->boxes, c.boxes) << c.code;
        EXPECT_EQ(workspace_->runs, c.runs) << c.code;
        if (c.text != nullptr && !c.boxes.empty()) {
            EXPECT_EQ(cut_command_text_of(c.boxes.front().text), std::wstring(c.text)) << c.code;
        }
    }
    // 18 is the connection failure of the "q" window, 19 the maker's own.
    EXPECT_EQ(workspace_->not_found_makers, (std::vector<std::int32_t>{'q', 7}));
    EXPECT_EQ(cut_command_text_of(133u), std::wstring(L"Error"));
}

// The controller windows and wizards: only the cutter-not-found window besides the error box.
TEST_F(CutCommands, DeviceErrorsAreErrorBoxesOrTheNotFoundWindow) {
    TestCutter cutter(7, L"co", L"Cutter", {L"M"});
    make_current(cutter);
    constexpr unsigned kError = 0x10;
    struct Case {
        int code;
        std::vector<CutCommandBox> boxes;
        std::vector<CutDialogResource> runs;
    };
    const std::vector<Case> cases = {
        {0, {}, {}},
        {3, {{133, 3302, kError}}, {}},
        {6, {{133, 162, kError}}, {}},
        // The table names a window but no text for 18.
        {18, {{133, 3301, kError}}, {}},
        {19, {}, {{423, 2163}}},
        {20, {{133, 3310, kError}}, {}},
        {1100, {{133, 3320, kError}}, {}},
    };
    for (const Case& c : cases) {
        workspace_->boxes.clear();
        workspace_->runs.clear();
        workspace_->ReportDeviceError(7, c.code, ::win::HWND());
        EXPECT_EQ(workspace_->boxes, c.boxes) << c.code;
        EXPECT_EQ(workspace_->runs, c.runs) << c.code;
    }
    EXPECT_EQ(workspace_->not_found_makers, (std::vector<std::int32_t>{7}));
    // Makers without the window get nothing at all for 19.
    workspace_->runs.clear();
    workspace_->boxes.clear();
    workspace_->ReportDeviceError('f', 19, ::win::HWND());
    EXPECT_TRUE(workspace_->runs.empty());
    EXPECT_TRUE(workspace_->boxes.empty());
}

TEST_F(CutCommands, CutterNotFoundByMakerAndConnection) {
    TestCutter cutter(7, L"co", L"Cutter", {L"M"});
    make_current(cutter);
    workspace_->ShowCutterNotFound('f', ::win::HWND());
    workspace_->ShowCutterNotFound('=', ::win::HWND());
    EXPECT_TRUE(workspace_->runs.empty());
    cutter.test_model()->connection_kind = CQB_PortKind::kTcp;
    workspace_->ShowCutterNotFound(7, ::win::HWND());
    EXPECT_EQ(workspace_->runs, (std::vector<CutDialogResource>{{912, 2163}}));
}

TEST_F(CutCommands, ThePortsReasonReachesTheNextNotFoundWindowOnly) {
    TestCutter cutter(7, L"co", L"Cutter", {L"M"});
    make_current(cutter);
    workspace_->SetPortFailureReason(tarnix::cutting::port_open_failure_text(EACCES));
    workspace_->ShowCutterNotFound(7, ::win::HWND());
    workspace_->ShowCutterNotFound(7, ::win::HWND());
    EXPECT_EQ(workspace_->not_found_reasons,
              (std::vector<std::wstring>{L"Permission denied: add your user to the dialout group",
                                         L""}));
}

TEST_F(CutCommands, CutterSettingsTemplateByMaker) {
    struct Case {
        std::int32_t maker;
        int resource;
    };
    for (const Case& c : {Case{'q', 630}, Case{'r', 642}, Case{'$', 846}, Case{'x', 589}}) {
        TestCutter cutter(c.maker, L"co", L"Cutter", {L"M"});
        parts_.session_cutter = &cutter;
        workspace_->runs.clear();
        workspace_->end_code = 1742;
        EXPECT_EQ(workspace_->RunCutterSettingsDialog(std::make_unique<CQB_Dialog>()), 1742);
        EXPECT_EQ(workspace_->runs, (std::vector<CutDialogResource>{{c.resource, 2948}})) << c.maker;
    }
    parts_.session_cutter = nullptr;
}

TEST_F(CutCommands, CutterSettingsRedrawTheMarksWhenShown) {
    TestCutter cutter('x', L"co", L"Cutter", {L"M"});
    parts_.session_cutter = &cutter;
    GetAppSettings().doc_show_reg_marks = false;
    workspace_->RunCutterSettingsDialog(std::make_unique<CQB_Dialog>());
    EXPECT_EQ(workspace_->redraws, 0);
    GetAppSettings().doc_show_reg_marks = true;
    workspace_->RunCutterSettingsDialog(std::make_unique<CQB_Dialog>());
    EXPECT_EQ(workspace_->redraws, 1);
    GetAppSettings().doc_show_reg_marks = false;
    parts_.session_cutter = nullptr;
}

TEST_F(CutCommands, TestCutWindowOnlyForItsMaker) {
    TestCutter other('x', L"co", L"Cutter", {L"M"});
    parts_.session_cutter = &other;
    workspace_->end_code = 1905;
    EXPECT_EQ(workspace_->RunTestCutDialog(std::make_unique<CQB_Dialog>()), 0);
    EXPECT_TRUE(workspace_->runs.empty());
    TestCutter dav('$', L"dav", L"Dav", {L"M"});
    parts_.session_cutter = &dav;
    EXPECT_EQ(workspace_->RunTestCutDialog(std::make_unique<CQB_Dialog>()), 1905);
    EXPECT_EQ(workspace_->runs, (std::vector<CutDialogResource>{{850, 2971}}));
    parts_.session_cutter = nullptr;
}

TEST_F(CutCommands, RunnersUseTheirTemplatesAndRefuseNoDialog) {
    TestCutter dav('$', L"dav", L"Dav", {L"M"});
    parts_.session_cutter = &dav;
    using Runner = int (CQB_VemoWorkspaceUI::*)(std::unique_ptr<CQB_Dialog>);
    struct Case {
        Runner runner;
        CutDialogResource resource;
    };
    const std::vector<Case> cases = {
        {&CQB_VemoWorkspaceUI::RunCutterManagerDialog, {571, 2941}},
        {&CQB_VemoWorkspaceUI::RunCutSettingsDialog, {612, 2914}},
        {&CQB_VemoWorkspaceUI::RunCutterSettingsDialog, {846, 2948}},
        {&CQB_VemoWorkspaceUI::RunTestCutDialog, {850, 2971}},
        {&CQB_VemoWorkspaceUI::RunPrintAndCutDialog, {864, 2152}},
        {&CQB_VemoWorkspaceUI::RunLaserCalibrationDialog, {455, 2155}},
        {&CQB_VemoWorkspaceUI::RunCalibrationValuesDialog, {461, 2175}},
        {&CQB_VemoWorkspaceUI::RunCalibrateDialog, {938, 2175}},
        {&CQB_VemoWorkspaceUI::RunCalibrationValuesDialog2, {461, 2175}},
        {&CQB_VemoWorkspaceUI::RunSetOriginDialog, {886, 2206}},
        {&CQB_VemoWorkspaceUI::RunReplaceToolDialog, {911, 2217}},
    };
    for (const Case& c : cases) {
        workspace_->runs.clear();
        workspace_->end_code = 2;
        EXPECT_EQ(((*workspace_).*c.runner)(nullptr), 0) << c.resource.resource;
        EXPECT_TRUE(workspace_->runs.empty()) << c.resource.resource;
        EXPECT_EQ(((*workspace_).*c.runner)(std::make_unique<CQB_Dialog>()), 2);
        EXPECT_EQ(workspace_->runs, std::vector<CutDialogResource>{c.resource})
            << c.resource.resource;
    }
    parts_.session_cutter = nullptr;
}

// A cut started from the menu runs through the cut job driver, which asks the main window to
// prepare the document and to run its cut settings window.
class SettingsWindowDriver : public CQB_VemoCutUI {
public:
    using CQB_VemoCutUI::CQB_VemoCutUI;
    std::unique_ptr<CQB_Dialog> MakeDialog(CQB_VemoCutDialogKind kind) override {
        made.push_back(kind);
        return kind == CQB_VemoCutDialogKind::kCutSettings ? std::make_unique<CQB_Dialog>()
                                                           : nullptr;
    }
    std::vector<CQB_VemoCutDialogKind> made;
};

class DriverParts : public CQB_VemoWorkspaceParts {
public:
    std::unique_ptr<CQB_VemoCutWindowPart> BuildCutWindow(CQB_VemoWorkspaceUI& workspace) override {
        auto driver = std::make_unique<SettingsWindowDriver>(&workspace);
        built = driver.get();
        return driver;
    }
    SettingsWindowDriver* built = nullptr;
};

class SessionWorkspace : public CommandsWorkspace {
public:
    using CommandsWorkspace::CommandsWorkspace;
    bool PrepareCutObjects(CQB_VemoCutJobList* jobs, const CQB_Rect* crop) override {
        ++prepares;
        return CommandsWorkspace::PrepareCutObjects(jobs, crop);
    }
    void OnCutSessionEnded() override {
        ++sessions_ended;
        CommandsWorkspace::OnCutSessionEnded();
    }
    int prepares = 0;
    int sessions_ended = 0;
};

TEST_F(CutCommands, CutWithRunsTheCutJobDriver) {
    DriverParts parts;
    add_current_test_document();
    auto workspace = std::make_unique<SessionWorkspace>(parts);
    TestCutter cutter(3, L"co", L"Cutter", {L"M"});
    make_current(cutter);
    ASSERT_NE(parts.built, nullptr);
    ASSERT_EQ(workspace->GetCutWindow(), parts.built);

    EXPECT_TRUE(workspace->OnCutWith());
    EXPECT_EQ(parts.built->made,
              std::vector<CQB_VemoCutDialogKind>{CQB_VemoCutDialogKind::kCutSettings});
    EXPECT_EQ(workspace->runs, (std::vector<CutDialogResource>{{612, 2914}}));
    EXPECT_EQ(workspace->prepares, 1);
    // The settings window reports its own end; until then the session is open.
    EXPECT_TRUE(workspace->IsCutRunning());
    EXPECT_EQ(parts.built->GetSessionCutter(), &cutter);
    parts.built->OnCutSettingsClosed(2);
    EXPECT_FALSE(workspace->IsCutRunning());
    EXPECT_EQ(workspace->sessions_ended, 1);
    workspace.reset();
}

class ToolRecord : public tarnix::document::CutToolData {
public:
    std::unique_ptr<CutToolData> Clone() const override { return std::make_unique<ToolRecord>(); }
};

TEST_F(CutCommands, SessionEndDropsTheToolRecordsAndPreparationGroupsByTheSetting) {
    FakeWorkspace workspace;
    workspace.page().GetRoot()->SetToolData(std::make_unique<ToolRecord>());
    workspace.layer().SetToolData(std::make_unique<ToolRecord>());
    workspace.OnCutSessionEnded();
    EXPECT_EQ(workspace.page().GetRoot()->GetToolData(), nullptr);
    EXPECT_EQ(workspace.layer().GetToolData(), nullptr);

    struct Case {
        std::int32_t setting;
        std::uint8_t stroke_mode;
    };
    const std::int32_t kept = GetAppSettings().cutcolor_c;
    for (const Case& c : {Case{1, 1}, Case{0, 0}}) {
        GetAppSettings().cutcolor_c = c.setting;
        CQB_VemoCutJobList jobs;
        EXPECT_TRUE(workspace.PrepareCutObjects(&jobs, nullptr));
        EXPECT_EQ(jobs.color_groups.stroke_mode, c.stroke_mode) << c.setting;
    }
    GetAppSettings().cutcolor_c = kept;
    EXPECT_FALSE(workspace.PrepareCutObjects(nullptr, nullptr));
}

// A device whose mat operations are recorded; `hang` holds the operation until the job's
// progress sink is cancelled (20 s at most, so a broken cancel fails instead of hanging).
struct MatRecord {
    std::vector<std::string> calls;
    std::atomic<int> devices{0};
    std::atomic<int> deleted{0};
    std::atomic<bool> hang{false};
    std::atomic<bool> saw_cancel{false};
    std::atomic<std::uint64_t> ran_at{0};
};

class MatDevice : public CQB_VemoDevice {
public:
    MatDevice(CQB_VemoCutter* maker, MatRecord& record) : CQB_VemoDevice(maker), record_(record) {}
    ~MatDevice() override { ++record_.deleted; }
    bool Connect(CQB_VemoDocument*, CQB_VemoProgress* sink) override {
        sink_ = sink;
        return false;
    }
    std::int32_t RunLoadMat() override { return note("load"); }
    std::int32_t RunUnloadMat() override { return note("unload"); }
    std::int32_t RunToggleMat() override { return note("toggle"); }

private:
    std::int32_t note(const char* call) {
        record_.calls.emplace_back(call);
        record_.ran_at = platform::clock().now_ms();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (record_.hang && std::chrono::steady_clock::now() < limit) {
            if (sink_ != nullptr && sink_->IsCancelled()) {
                record_.saw_cancel = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return CQB_VemoDevice::RunLoadMat();
    }
    MatRecord& record_;
    CQB_VemoProgress* sink_ = nullptr;
};

class CutCommandMatCutter : public TestCutter {
public:
    explicit CutCommandMatCutter(MatRecord& record)
        : TestCutter(7, L"co", L"Cutter", {L"M"}), record_(record) {}
    std::unique_ptr<CQB_VemoDevice> CreateDevice() override {
        ++record_.devices;
        return std::make_unique<MatDevice>(this, record_);
    }

private:
    MatRecord& record_;
};

// The main window whose mat job window may be kept from showing, with short bounds.
class MatWorkspace : public CommandsWorkspace {
public:
    using CommandsWorkspace::CommandsWorkspace;
    using CQB_VemoWorkspaceUI::SetMatJobBounds;
    bool ShowMatJobProgress(CQB_ProgressHUD& progress) override {
        if (during_job) {
            during_job();
        }
        return show_window ? CommandsWorkspace::ShowMatJobProgress(progress) : false;
    }
    bool show_window = true;
    std::function<void()> during_job;
};

class MatJobs : public CutCommands {
protected:
    void SetUp() override {
        CutCommands::SetUp();
        mat_workspace_ = std::make_unique<MatWorkspace>(parts_);
        make_current(cutter_);
    }
    void TearDown() override {
        mat_workspace_.reset();
        CutCommands::TearDown();
    }
    MatRecord record_;
    CutCommandMatCutter cutter_{record_};
    std::unique_ptr<MatWorkspace> mat_workspace_;
};

TEST_F(MatJobs, EachCommandRunsItsOperationOnAFreshDevice) {
    struct Case {
        const char* name;
        CutCommandCall command;
        const char* call;
    };
    const std::vector<Case> cases = {
        {"Load Mat", [](CQB_VemoWorkspaceUI& w) { return w.OnLoadMat(true); }, "load"},
        {"Unload Mat", [](CQB_VemoWorkspaceUI& w) { return w.OnLoadMat(false); }, "unload"},
        {"Load Mat Toggle", [](CQB_VemoWorkspaceUI& w) { return w.OnToggleMat(); }, "toggle"},
    };
    int devices = 0;
    for (const Case& c : cases) {
        record_.calls.clear();
        EXPECT_TRUE(c.command(*mat_workspace_)) << c.name;
        ++devices;
        EXPECT_EQ(record_.calls, std::vector<std::string>{c.call}) << c.name;
        EXPECT_EQ(record_.devices, devices) << c.name;
        EXPECT_EQ(record_.deleted, devices) << c.name << ": the worker deletes its device";
        EXPECT_FALSE(mat_workspace_->IsMatJobRunning()) << c.name;
    }
    EXPECT_TRUE(mat_workspace_->runs.empty()) << "no cutter manager with a cutter";
}

TEST_F(MatJobs, LoadMatReturnsOnlyOnceTheClockPassedTheSecondAfterTheWindowClosed) {
    platform::ManualClock clock(5000);
    platform::set_clock(&clock);
    std::atomic<bool> returned{false};
    // Moves the clock on once the worker has ended: just short of the second, then past it.
    std::thread mover([&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (record_.deleted == 0 && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        clock.advance(999);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(returned) << "returned before the second had passed";
        clock.advance(1);
    });
    EXPECT_TRUE(mat_workspace_->OnLoadMat(true));
    returned = true;
    mover.join();
    platform::set_clock(nullptr);
    EXPECT_EQ(record_.calls, std::vector<std::string>{"load"});
    EXPECT_EQ(record_.deleted, 1);
    EXPECT_GE(clock.now_ms(), 6000u);
    EXPECT_FALSE(mat_workspace_->IsMatJobRunning());
}

TEST_F(MatJobs, AWindowThatNeverShowsHoldsTheWorkerOnlyUntilItsBound) {
    mat_workspace_->show_window = false;
    mat_workspace_->SetMatJobBounds(50, 30000);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(mat_workspace_->OnLoadMat(false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(record_.calls, std::vector<std::string>{"unload"});
    EXPECT_EQ(record_.deleted, 1);
    EXPECT_FALSE(mat_workspace_->IsMatJobRunning());
}

TEST_F(MatJobs, ADeviceThatHangsIsCancelledAtTheWaitsBound) {
    mat_workspace_->show_window = false;
    mat_workspace_->SetMatJobBounds(50, 100);
    record_.hang = true;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(mat_workspace_->OnLoadMat(true));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(record_.saw_cancel);
    EXPECT_EQ(record_.deleted, 1) << "the worker ended and deleted its device";
    EXPECT_FALSE(mat_workspace_->IsMatJobRunning());
}

TEST_F(MatJobs, CancelInTheWindowStopsTheDeviceAndEndsTheJob) {
    UiHarness ui;
    // The pause after the window closes is real time here, as in the program.
    platform::set_clock(nullptr);
    ui.backend().set_grace_ms(10000);
    mat_workspace_->SetMatJobBounds(10000, 30000);
    record_.hang = true;
    bool cancel_offered = false;
    ui.when_active([&](::win::HWND window) {
        const ::win::HWND cancel = ::win::GetDlgItem(window, ::win::IDCANCEL);
        // The worker offers Cancel once it saw the window.
        cancel_offered = ui.pump_until([&] { return ::win::IsWindowEnabled(cancel) != 0; });
        ui.click(cancel);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(mat_workspace_->OnLoadMat(true));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15))
        << "ended by the Cancel, not by the wait's bound";
    EXPECT_TRUE(cancel_offered);
    EXPECT_TRUE(record_.saw_cancel) << "the device saw the cancel through its sink";
    EXPECT_EQ(record_.calls, std::vector<std::string>{"load"});
    EXPECT_EQ(record_.deleted, 1);
    EXPECT_FALSE(mat_workspace_->IsMatJobRunning());
}

TEST_F(MatJobs, NoSecondMatJobWhileOneRuns) {
    std::vector<bool> answers;
    mat_workspace_->during_job = [&] {
        EXPECT_TRUE(mat_workspace_->IsMatJobRunning());
        answers.push_back(mat_workspace_->OnToggleMat());
        answers.push_back(mat_workspace_->OnLoadMat(true));
    };
    EXPECT_TRUE(mat_workspace_->OnLoadMat(true));
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(record_.devices, 1) << "nothing started";
    EXPECT_EQ(record_.calls, std::vector<std::string>{"load"});
}

TEST(MatDevices, EveryMatOperationAnswersZero) {
    CQB_VemoDevice device(nullptr);
    EXPECT_EQ(device.RunLoadMat(), 0);
    EXPECT_EQ(device.RunUnloadMat(), 0);
    EXPECT_EQ(device.RunToggleMat(), 0);
}

TEST(CutErrorTable, EveryCodeHasOneReport) {
    using tarnix::ui::CutErrorAction;
    using tarnix::ui::CutErrorReportFor;
    EXPECT_EQ(CutErrorReportFor(0).action, CutErrorAction::kNothing);
    for (int code : {1, 2, 5, 7, 8, 9, 12}) {
        EXPECT_EQ(CutErrorReportFor(code).text_id, tarnix::ui::kCutFailedText) << code;
    }
    for (int code : {4, 21, 27, 28, 29, 31, -1, 1100}) {
        EXPECT_EQ(CutErrorReportFor(code).text_id, tarnix::ui::kCutFailed1100Text) << code;
    }
}

}  // namespace
}  // namespace tarnix::test
