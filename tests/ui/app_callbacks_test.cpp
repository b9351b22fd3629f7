// The start and end of the run without its windows: the command line, the offer of a newer
// version, the release of the registries at exit, and the workspace's own construction and
// destruction orders.
#include "ui/mainwindow/app_callbacks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/settings/settings_services.h"
#include "core/settings/startup_readers.h"
#include "core/settings/workspace_layout.h"
#include "core/text/wstring.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/drivers/local_network_jobs.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/mat/custom_mats.h"
#include "platform/win/message.h"
#include "tests/support/test_cutter.h"
#include "tests/document/document_support.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui_harness.h"
#include "ui/mainwindow/command_line.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::test {
namespace {

class AppCallbacks : public DocumentTest {
protected:
    void TearDown() override {
        empty_test_document_list();
        GetUpdateService() = {};
        DocumentTest::TearDown();
    }
};

std::wstring wide(const std::string& text) {
    CQB_WString w;
    w.SetUtf8(text.c_str());
    return w.ToStdWString();
}

TEST_F(AppCallbacks, TheCommandLineOpensOrImportsWhatItsFormsName) {
    TempFolder files;
    files.write("x.PLYX5", "x");
    files.write("x.tx6", "x");
    files.write("o.VemoOrder", "x");
    files.write("o.vemoorder2", "x");
    const std::string d = files.path();
    TempFolder program_temp;
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> expected;
    };
    const std::string temp = program_temp.path();
    const Case cases[] = {
        {{d + "/x.PLYX5"}, {"OpenProject " + d + "/x.PLYX5 0"}},
        {{d + "/x.tx6"}, {}},
        {{d + "/y.plyx5"}, {}},
        // What a file manager's Open hands over: an order file as a drop.
        {{d + "/o.VemoOrder"}, {"OpenOrderFile 0 " + d + "/o.VemoOrder"}},
        {{d + "/o.vemoorder2"}, {"OpenOrderFile 1 " + d + "/o.vemoorder2"}},
        {{d + "/missing.vemoorder"}, {}},
        {{""}, {}},
        {{"/o", d + "/p.plyx6"}, {"OpenProject " + d + "/p.plyx6 0"}},
        {{"/O", d + "/p.plyx6"}, {}},
        {{"/o"}, {}},
        {{"/ii", "a.plyx6", "extra"}, {"OpenProject a.plyx6 2"}},
        {{"/ii", "a.plyx5"}, {"OpenProject a.plyx5 2"}},
        {{"/ii", "a.SVG"}, {"ImportSvgFile a.SVG 0x208"}},
        {{"/ii", "a.pdf"}, {}},
        {{"/ii", "a.plyx6.d/b"}, {}},
        {{"/i", "n"}, {"ImportSvgFile " + temp + "/Import/n.svg 0x0"}},
        {{"/i", "../n"}, {}},
        {{"/i", "/etc/n"}, {}},
        {{"/i", ".."}, {}},
        {{"/i", std::string("a\0b", 3)}, {}},
        {{"a", "b"}, {}},
        {{}, {}},
    };
    FakeWorkspace workspace;
    for (const Case& c : cases) {
        std::vector<std::wstring> args;
        std::string shown;
        for (const std::string& arg : c.args) {
            args.push_back(arg.find('\0') == std::string::npos ? wide(arg)
                                                               : std::wstring(L"a\0b", 3));
            shown += "[" + arg + "]";
        }
        workspace.calls.clear();
        ui::ActOnCommandLine(workspace, args, CQB_FilePath(wide(temp)));
        EXPECT_EQ(workspace.calls, c.expected) << shown;
    }
}

TEST_F(AppCallbacks, OnlyTheProjectExtensionsOpenAlone) {
    for (const wchar_t* yes : {L"plyx", L"PLYX6", L"plyx5", L"tx5", L"plyx4", L"tx4", L"plyx3",
                               L"plyx2"}) {
        EXPECT_TRUE(ui::IsCommandLineProjectExtension(yes)) << CQB_FilePath(yes).GetPathUtf8();
    }
    for (const wchar_t* no : {L"tx6", L"svg", L"", L"plyx7"}) {
        EXPECT_FALSE(ui::IsCommandLineProjectExtension(no)) << CQB_FilePath(no).GetPathUtf8();
    }
}

// The offer asks the service only when the setting is on, and shows its message only for a
// higher minor version of the running major version (5.30).
TEST_F(AppCallbacks, ANewerMinorVersionIsOfferedOnce) {
    std::string reply;
    LoopbackHttpServer server(
        [&](const HttpTestRequest&) { return LoopbackHttpServer::answer(200, reply); });
    CQB_UpdateService& service = GetUpdateService();
    service.scheme = "http";
    service.host = "127.0.0.1:" + std::to_string(server.port());
    service.connected = [] { return true; };
    CQB_AppSettings& settings = GetAppSettings();
    const bool was = settings.check_software_updates;
    std::vector<std::pair<std::wstring, std::wstring>> shown;
    const ui::UpdateMessage show = [&](const CQB_WString& caption, const CQB_WString& text) {
        shown.emplace_back(caption.ToStdWString(), text.ToStdWString());
    };

    settings.check_software_updates = false;
    reply = "5.31";
    EXPECT_FALSE(ui::OfferNewerVersion(settings, show));
    EXPECT_TRUE(server.requests().empty()) << "no request with the setting off";

    settings.check_software_updates = true;
    struct Case {
        const char* reply;
        bool offered;
    };
    const Case cases[] = {{"5.31", true}, {"5.30", false}, {"5.29", false}, {"6.0", false}};
    for (const Case& c : cases) {
        reply = c.reply;
        shown.clear();
        EXPECT_EQ(ui::OfferNewerVersion(settings, show), c.offered) << c.reply;
        ASSERT_EQ(shown.size(), c.offered ? 1u : 0u) << c.reply;
        if (c.offered) {
            EXPECT_EQ(shown[0].first, CQB_WString(170u).ToStdWString());
            EXPECT_EQ(shown[0].second, CQB_WString(171u).ToStdWString());
        }
    }
    EXPECT_EQ(server.requests().size(), 4u);
    settings.check_software_updates = was;
}

TEST_F(AppCallbacks, AServiceThatNeverAnswersHoldsStartUpOnlyToItsTimeOut) {
    // Connections queue on a socket nobody accepts from: the request gets no answer.
    SilentLoopbackListener listener;
    ASSERT_NO_FATAL_FAILURE(listener.open());
    CQB_UpdateService& service = GetUpdateService();
    service.scheme = "http";
    service.host = "127.0.0.1:" + std::to_string(listener.port());
    service.connected = [] { return true; };
    service.total_timeout_ms = 300;
    CQB_AppSettings& settings = GetAppSettings();
    const bool was = settings.check_software_updates;
    settings.check_software_updates = true;
    int shown = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ui::OfferNewerVersion(settings,
                                       [&](const CQB_WString&, const CQB_WString&) { ++shown; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(shown, 0);
    // Start-up goes on to the main window's workspace.
    FakeWorkspace workspace;
    EXPECT_TRUE(workspace.GetCurrentDocument());
    settings.check_software_updates = was;
}

TEST_F(AppCallbacks, TheWaitCursorIsPutBackOnEveryWayOut) {
    UiHarness ui;
    const ::win::HCURSOR arrow = ::win::LoadCursorW(::win::HINSTANCE(), ::win::IDC_ARROW);
    const ::win::HCURSOR wait = ::win::LoadCursorW(::win::HINSTANCE(), ::win::IDC_WAIT);
    ASSERT_NE(arrow, wait);
    ::win::SetCursor(arrow);
    {
        ui::WaitCursor busy;
        EXPECT_EQ(::win::GetCursor(), wait);
    }
    EXPECT_EQ(::win::GetCursor(), arrow);
    try {
        ui::WaitCursor busy;
        throw std::runtime_error("a step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(::win::GetCursor(), arrow) << "restored when a step throws";
}

TEST_F(AppCallbacks, TheHelpFileLiesInTheProgramsFolder) {
    ui::SetHelpFilePath();
    EXPECT_EQ(ui::HelpFilePath().GetFileName(), L"Tarnix Help.chm");
    CQB_FilePath folder;
    folder.SetInExeFolder(L"");
    EXPECT_EQ(ui::HelpFilePath().GetPath(), folder.GetPath() + L"Tarnix Help.chm");
}

class RecentList : public CQB_VemoRecentProjectsUI {
public:
    explicit RecentList(int& cleared) : cleared_(cleared) {}
    bool SaveXml() override { return true; }
    void Clear() override { ++cleared_; }

private:
    int& cleared_;
};

TEST_F(AppCallbacks, ExitReleasesTheRegistriesWithOrWithoutTheMakersOne) {
    CQB_AppSettings& settings = GetAppSettings();
    for (const bool with_makers : {false, true}) {
        SCOPED_TRACE(with_makers ? "with registry 100" : "without registry 100");
        DeleteCutterRegistries();
        ReleaseCutterMakers();
        TestCutter::deleted() = 0;
        CQB_VemoCutterRegistry* users = CreateCutterRegistry(cutting::kUserCutterRegistryId);
        ASSERT_TRUE(users);
        CQB_VemoCutter* shared = AdoptCutterMaker(
            std::make_unique<TestCutter>(7, L"Zorvel", L"Zorvel", std::initializer_list<const wchar_t*>{L"M"}));
        ASSERT_TRUE(users->AddCutter(shared));
        if (with_makers) {
            CQB_VemoCutterRegistry* makers = CreateCutterRegistry(cutting::kCutterCatalogId);
            ASSERT_TRUE(makers);
            EXPECT_EQ(CreateCutterRegistry(cutting::kCutterCatalogId), nullptr);
            CQB_VemoCutter* own = AdoptCutterMaker(std::make_unique<TestCutter>(
                8, L"Pelvor", L"Pelvor", std::initializer_list<const wchar_t*>{L"P"}));
            ASSERT_TRUE(makers->AddCutter(own));
            ASSERT_TRUE(makers->AddCutter(shared));
            ASSERT_TRUE(makers->SetCurrentCutter(own));
            // What step 4 does to it, seen before the registries go.
            makers->RemoveAllCutters();
            EXPECT_EQ(makers->GetCurrentCutter(), nullptr);
            EXPECT_EQ(makers->GetCutterCount(), 0u);
            ASSERT_TRUE(makers->AddCutter(own));
            ASSERT_TRUE(makers->SetCurrentCutter(own));
        }
        int cleared = 0;
        settings.recent_projects = std::make_unique<RecentList>(cleared);
        settings.window_layouts.push_back(std::make_unique<CQB_VemoWorkspaceLayout>());
        settings.AddOpenDocumentPath(CQB_WString::FromWide(L"/a.plyx6"));

        ui::ReleaseAppRegistries(settings);

        EXPECT_EQ(cleared, 1);
        EXPECT_TRUE(settings.window_layouts.empty());
        EXPECT_TRUE(settings.open_document_paths.empty());
        EXPECT_EQ(FindCutterRegistry(cutting::kCutterCatalogId), nullptr);
        EXPECT_EQ(FindCutterRegistry(cutting::kUserCutterRegistryId), nullptr);
        EXPECT_EQ(TestCutter::deleted(), with_makers ? 2 : 1) << "every maker released";
        EXPECT_EQ(ReleaseCutterMakers(), 0u);
        settings.recent_projects.reset();
    }
}

class WorkspaceLife : public DocumentTest {
protected:
    void TearDown() override {
        empty_test_document_list();
        DocumentTest::TearDown();
    }
};

class CallbacksWorkspace : public CQB_VemoWorkspaceUI {
public:
    using CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI;
};

const std::vector<std::string> kBuildOrder = {
    "build download-manager",   "build account-download-manager",
    "build my-library-loader",  "build fonts-loader",
    "build projects-loader",    "build patterns-loader",
    "build mat-templates-loader", "build download-window",
    "build account-download-window", "build prop-side-bar",
    "build split-bar",          "build properties-parent-view",
    "build properties-panel",   "build tool-options-bar",
    "build export-options",     "build online-account-0",
    "build online-account-1",   "build cut-window",
};

TEST_F(WorkspaceLife, BuildsItsMembersInOrderAndReleasesThemInTheNineSteps) {
    UiHarness ui;
    auto document = std::make_unique<CQB_VemoDocument>();
    CQB_VemoDocument* raw = add_current_test_document(std::move(document));
    ASSERT_TRUE(raw);
    RecordingWorkspaceParts parts;
    {
        CallbacksWorkspace workspace(test_document_list(), parts);
        EXPECT_EQ(parts.log, kBuildOrder);
        EXPECT_EQ(workspace.GetCurrentDocument(), raw);
        EXPECT_FALSE(workspace.GetHwnd());
        for (int i = 0; i < CQB_VemoWorkspaceUI::kMenuCount; ++i) {
            ASSERT_TRUE(workspace.GetMenuObject(i)) << i;
        }
        EXPECT_EQ(workspace.GetMenuObject(CQB_VemoWorkspaceUI::kMenuCount), nullptr);
        const CQB_VemoRecentProjectsMenu& recent = workspace.GetRecentProjectsMenu();
        EXPECT_EQ(recent.GetList().GetLimit(), 10);
        EXPECT_EQ(CQB_VemoRecentProjectsMenu::kFirstCommand, 5000);
        EXPECT_EQ(recent.GetList().size(), 0u);
        CQB_TraceParams defaults;
        SetTraceParamDefaults(defaults);
        EXPECT_EQ(workspace.GetTraceParams(0).turnPolicy, defaults.turnPolicy);
        EXPECT_EQ(workspace.GetTraceParams(1).colourThreshold, defaults.colourThreshold);
        parts.log.clear();
        // A custom mat list the start-up filled goes with the workspace (step 1).
        ASSERT_TRUE(AddCustomMatList());
    }
    const std::vector<std::string> expected = {
        "step 1", "step 2", "~cut-window", "step 3", "step 4", "step 5", "step 6", "step 7",
        "~online-account-1", "~online-account-0", "~export-options", "step 8",
        "~tool-options-bar", "~properties-panel", "~properties-parent-view", "~split-bar",
        "~prop-side-bar", "~account-download-window", "~download-window",
        "~mat-templates-loader", "~patterns-loader", "~projects-loader", "~fonts-loader",
        "~my-library-loader", "~account-download-manager", "~download-manager", "step 9"};
    EXPECT_EQ(parts.log, expected);
    EXPECT_FALSE(ui.actions_pending()) << "no window was touched";
    EXPECT_NE(AddCustomMatList(), nullptr) << "the lists were cleared, so a first one is made";
    ClearCustomMatLists();
    ASSERT_TRUE(test_document_list());
    EXPECT_EQ(test_document_list()->GetCurrentDocument(), raw) << "the list outlives it";
}

TEST_F(WorkspaceLife, AMemberThatThrowsTakesTheOnesBuiltBeforeItWithIt) {
    UiHarness ui;
    RecordingWorkspaceParts parts;
    parts.throw_at = static_cast<int>(CQB_VemoWorkspacePartKind::kPropertiesParentView);
    EXPECT_THROW(CallbacksWorkspace(test_document_list(), parts), std::runtime_error);
    const std::vector<std::string> expected = {
        "build download-manager", "build account-download-manager", "build my-library-loader",
        "build fonts-loader", "build projects-loader", "build patterns-loader",
        "build mat-templates-loader", "build download-window", "build account-download-window",
        "build prop-side-bar", "build split-bar",
        // Last built, first destroyed.
        "~split-bar", "~prop-side-bar", "~account-download-window", "~download-window",
        "~mat-templates-loader", "~patterns-loader", "~projects-loader", "~fonts-loader",
        "~my-library-loader", "~account-download-manager", "~download-manager"};
    EXPECT_EQ(parts.log, expected);
}

// The companion app's receive state is the workspace's LocalNetworkJobs: an oversized frame
// closes only its own connection.
TEST_F(WorkspaceLife, AnOversizedFrameClosesOnlyItsConnection) {
    RecordingWorkspaceParts parts;
    CallbacksWorkspace workspace(test_document_list(), parts);
    cutting::LocalNetworkJobs& jobs = workspace.GetNetworkJobs();
    jobs.SetCodeSource([] { return 4321; });
    jobs.OnAccepted(1);
    jobs.OnAccepted(2);
    const std::string frame =
        "cmd:cutjob;" + std::to_string(cutting::kMaxCutJobPayloadBytes + 1) + ";";
    EXPECT_FALSE(jobs.OnData(1, frame.data(), frame.size()));
    EXPECT_EQ(jobs.ReceiverOf(1), nullptr) << "closed";
    ASSERT_NE(jobs.ReceiverOf(2), nullptr) << "the other connection goes on";
    EXPECT_EQ(jobs.ConnectionCount(), 1u);
    const std::string start = "cmd:auth;";
    EXPECT_TRUE(jobs.OnData(2, start.data(), start.size()));
    EXPECT_EQ(parts.jobs_started, 0) << "nothing reached the cut window";
    EXPECT_FALSE(workspace.IsCutRunning());
    parts.cut_running = true;
    EXPECT_TRUE(workspace.IsCutRunning()) << "the cut window answers for the workspace";
}

TEST_F(WorkspaceLife, PairingCodesAndJobsGoThroughTheWorkspace) {
    RecordingWorkspaceParts parts;
    CallbacksWorkspace workspace(test_document_list(), parts);
    workspace.ShowPairingCode(1234);
    EXPECT_EQ(workspace.GetShownPairingCode(), 1234);
    EXPECT_TRUE(workspace.StartReceivedJob(nullptr, nullptr));
    EXPECT_EQ(parts.jobs_started, 1);
    CallbacksWorkspace inert(test_document_list());
    EXPECT_FALSE(inert.StartReceivedJob(nullptr, nullptr)) << "no cut window takes it yet";
}

class CutterNameWorkspace : public CQB_VemoWorkspaceUI {
public:
    using CQB_VemoWorkspaceUI::CQB_VemoWorkspaceUI;
    void ShowCutterName(const CQB_WString& name) override { names.push_back(name.ToUtf8StdString()); }
    std::vector<std::string> names;
};

TEST_F(WorkspaceLife, ANewCurrentCutterReachesTheDocumentAndTheCutterMenu) {
    DeleteCutterRegistries();
    ReleaseCutterMakers();
    auto document = std::make_unique<CQB_VemoDocument>();
    CQB_VemoDocument* raw = add_current_test_document(std::move(document));
    ASSERT_TRUE(raw);
    CutterNameWorkspace workspace(test_document_list());
    EXPECT_EQ(workspace.OnCurrentCutterChanged(), nullptr);
    CQB_VemoCutterRegistry* users = CreateCutterRegistry(cutting::kUserCutterRegistryId);
    ASSERT_TRUE(users);
    CQB_VemoCutter* cutter = AdoptCutterMaker(std::make_unique<TestCutter>(
        7, L"Zorvel", L"Zorvel", std::initializer_list<const wchar_t*>{L"M"}));
    ASSERT_TRUE(users->AddCutter(cutter));
    ASSERT_TRUE(users->SetCurrentCutter(cutter));
    EXPECT_EQ(workspace.OnCurrentCutterChanged(), cutter);
    ASSERT_EQ(workspace.names.size(), 2u);
    EXPECT_EQ(workspace.names[0], "") << "no cutter: the menu is emptied";
    EXPECT_FALSE(workspace.names[1].empty());
    EXPECT_EQ(raw->cutter_value, cutter->GetMakerKind());
    DeleteCutterRegistries();
    ReleaseCutterMakers();
}

}  // namespace
}  // namespace tarnix::test
