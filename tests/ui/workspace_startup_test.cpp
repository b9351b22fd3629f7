// The main window's start-up inside its creation: the desktop markers and held keys, the
// start-up log, the menu binding and update, the raster importers, the settings applied, the
// tool scale, a missing bar, the splash status and the printer step.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/settings_store.h"
#include "core/settings/startup_readers.h"
#include "core/net/local_network_server.h"
#include "core/system/debug_log.h"
#include "core/system/printer.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/page/preview_snap.h"
#include "framework/dialogs/app_about.h"
#include "imaging/import/media_importer_registry.h"
#include "platform/net/event_loop.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/core/settings/settings_fixture.h"
#include "tests/document/document_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui/stand_in_bar.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/file_lines.h"
#include "tests/ui/window_text.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kMessageTextItem = 0xFFFF;

// The run-time window with the folder and data steps recorded instead of run, and bars that
// can be made to fail.
class StartupWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool SetUpUserFolders(CQB_LogFile*) override {
        steps.push_back("folders");
        return true;
    }
    bool LoadStartupData(CQB_LogFile*) override {
        steps.push_back("data");
        RegisterMediaImporters();
        return true;
    }
    bool CheckRecovery() override { return false; }
    bool ShowWelcomePage(bool) override { return true; }

    std::vector<std::string> steps;
    bool quick_bar_fails = false;

protected:
    std::unique_ptr<CQB_VemoWorkspaceBar> MakeStartupBar(StartupBar kind) override {
        if (kind == StartupBar::kQuickBar && quick_bar_fails) {
            return nullptr;
        }
        return make_stand_in_bar(static_cast<int>(kind));
    }
    std::unique_ptr<CQB_Control> MakeProjectBar() override {
        return std::make_unique<CQB_Control>();
    }
};

// The window without its start-up, for binding a menu bar of the test's own.
class PlainWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool OnInitDialog() override { return true; }
};

bool is_time_line(const std::string& line) {
    return line.size() > 4 && line.compare(line.size() - 4, 4, " sec") == 0;
}

bool menu_has(HMENU menu, unsigned id) {
    wchar_t text[64] = {};
    return menu && GetMenuStringW(menu, id, text, 64, MF_BYCOMMAND) > 0;
}

class WorkspaceStartup : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        saved_settings_ = GetAppSettings();
        saved_scale_ = GetVemoConfigValues().tool_ui_scale;
        saved_spacing_ = g_grid_spacing;
        saved_angle_ = g_drag_angle_step;
        saved_snap_ = g_snap_to_grid;
        saved_opacity_ = g_fill_opacity;
        saved_skips_ = g_fill_skips_open_subpaths;
        temp_.mkdir("home/Desktop");
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        document_ = add_current_test_document();
        ASSERT_TRUE(document_);
    }
    void TearDown() override {
        window_.reset();
        plain_.reset();
        ui_.pump();
        SetStartupLog(nullptr);
        CurrentSplashScreen() = nullptr;
        for (int key : {VK_F7, VK_F8, int('L'), int('D')}) {
            platform::inject_key(key, false);
        }
        static_cast<CQB_AppSettingsValues&>(GetAppSettings()) = saved_settings_;
        GetVemoConfigValues().tool_ui_scale = saved_scale_;
        g_grid_spacing = saved_spacing_;
        g_drag_angle_step = saved_angle_;
        g_snap_to_grid = saved_snap_;
        g_fill_opacity = saved_opacity_;
        g_fill_skips_open_subpaths = saved_skips_;
        empty_test_document_list();
        resources_.reset();
        DocumentTest::TearDown();
    }

    bool open(bool quick_bar_fails = false, CQB_VemoDataList* documents = nullptr) {
        window_ = std::make_unique<StartupWindow>(documents ? documents : test_document_list());
        window_->quick_bar_fails = quick_bar_fails;
        const bool made = window_->CreateFromResource();
        ui_.pump();
        return made;
    }
    // Answers the next message box with the key, noting its caption and text.
    void answer_box(int key) {
        ui_.when_active([this, key](HWND box) {
            box_caption_ = text_of(box);
            box_text_ = text_of(GetDlgItem(box, kMessageTextItem));
            ++boxes_;
            ui_.key(key);
        });
    }
    // The store's values as bytes by name.
    std::map<std::wstring, std::vector<std::uint8_t>> store_bytes() const {
        std::map<std::wstring, std::vector<std::uint8_t>> out;
        for (const auto& [name, value] : dump_store()) {
            out[name] = value.bytes;
        }
        return out;
    }
    std::string desktop(const std::string& name) const { return "home/Desktop/" + name; }
    HMENU object(int index) const { return window_->GetMenuObject(index)->GetHandle(); }

    UiHarness ui_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_VemoDocument* document_ = nullptr;
    std::unique_ptr<StartupWindow> window_;
    std::unique_ptr<PlainWindow> plain_;
    std::wstring box_caption_;
    std::wstring box_text_;
    int boxes_ = 0;
    CQB_AppSettingsValues saved_settings_;
    double saved_scale_ = 0;
    double saved_spacing_ = 0;
    double saved_angle_ = 0;
    std::uint8_t saved_snap_ = 0;
    double saved_opacity_ = 0;
    std::uint8_t saved_skips_ = 0;
};

TEST_F(WorkspaceStartup, WithoutMarkerOrKeyNoDialogAndNoLog) {
    ASSERT_TRUE(open());
    EXPECT_EQ(window_->steps, (std::vector<std::string>{"folders", "data"}));
    EXPECT_EQ(boxes_, 0);
    EXPECT_FALSE(temp_.exists(desktop("VEMOLog.txt")));
    EXPECT_EQ(GetStartupLog(), nullptr);
    EXPECT_EQ(window_->GetStartupLogPath().GetPathUtf8(), temp_.at(desktop("VEMOLog.txt")));
}

TEST_F(WorkspaceStartup, TheLogMarkerOrAHeldKeyWritesTheStartupLog) {
    struct Case {
        const char* name;
        bool marker;
        int key;
    };
    for (const Case& c : {Case{"marker", true, 0}, Case{"L", false, 'L'},
                          Case{"F7", false, VK_F7}}) {
        SCOPED_TRACE(c.name);
        if (c.marker) {
            temp_.write(desktop("DoVemoLog.txt"), "");
        }
        if (c.key != 0) {
            platform::inject_key(c.key, true);
        }
        answer_box(VK_RETURN);
        boxes_ = 0;
        ASSERT_TRUE(open());
        if (c.key != 0) {
            platform::inject_key(c.key, false);
        }
        EXPECT_EQ(boxes_, 1);
        EXPECT_EQ(box_caption_, L"Init Log");
        EXPECT_EQ(box_text_, L"A file called VEMOLog.txt will be created on your Desktop");
        EXPECT_FALSE(temp_.exists(desktop("DoVemoLog.txt")));
        EXPECT_EQ(GetStartupLog(), nullptr) << "the finishing steps end the start-up log";

        const std::vector<std::string> lines = lines_of(temp_.at(desktop("VEMOLog.txt")));
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(lines[0], "VEMO 5;30");
        const char* const kHeads[] = {"System: ", "HW: ", "User: ", "App: ", "Dir: "};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(lines[1 + i].rfind(kHeads[i], 0), 0u) << lines[1 + i];
        }
        EXPECT_EQ(lines[6], "---------------------");
        auto before = [&](const std::string& step) {
            for (std::size_t i = 1; i < lines.size(); ++i) {
                if (lines[i] == step) {
                    return lines[i - 1];
                }
            }
            ADD_FAILURE() << step << " missing";
            return std::string();
        };
        for (const char* timed : {"Get Menus", "Prop init", "Spark", "Printer", "UI Done"}) {
            EXPECT_TRUE(is_time_line(before(timed))) << timed;
        }
        for (const char* plain : {"Set Title", "InitDone"}) {
            EXPECT_FALSE(is_time_line(before(plain))) << plain;
        }
        window_.reset();
        std::remove(temp_.at(desktop("VEMOLog.txt")).c_str());
    }
    EXPECT_FALSE(temp_.exists(desktop("DoVemoLog.txt")));
}

TEST_F(WorkspaceStartup, TheResetMarkerAsksAndOnlyYesRestoresTheDefaults) {
    struct Case {
        int answer_key;
        bool reset;
    };
    // Tab moves from the default No to Yes.
    for (const Case& c : {Case{VK_RETURN, false}, Case{VK_TAB, true}}) {
        SCOPED_TRACE(c.reset ? "yes" : "no");
        GetAppSettings().angle_constrain = 33.0;
        GetAppSettings().svg_dpi = 3;
        const auto stored = store_bytes();
        temp_.write(desktop("DoVemoReset.txt"), "");
        ui_.when_active([this, c](HWND box) {
            box_caption_ = text_of(box);
            box_text_ = text_of(GetDlgItem(box, kMessageTextItem));
            if (c.answer_key == VK_TAB) {
                ui_.key(VK_TAB);
            }
            ui_.key(VK_RETURN);
        });
        ASSERT_TRUE(open());
        EXPECT_EQ(box_caption_, L"Load Defaults");
        EXPECT_EQ(box_text_, L"Are you sure you want to load the default settings");
        EXPECT_EQ(GetAppSettings().angle_constrain, c.reset ? 15.0 : 33.0);
        EXPECT_EQ(GetAppSettings().svg_dpi, c.reset ? 0 : 3);
        EXPECT_FALSE(temp_.exists(desktop("DoVemoReset.txt")));
        EXPECT_EQ(store_bytes(), stored) << "the store changes only at the close";
        window_.reset();
    }
}

TEST_F(WorkspaceStartup, AMarkerThatCannotBeDeletedStaysAndTheStartGoesOn) {
    // A folder of the marker's name cannot be deleted as a file.
    temp_.mkdir(desktop("DoVemoLog.txt"));
    temp_.write(desktop("DoVemoLog.txt/keep"), "x");
    answer_box(VK_RETURN);
    ASSERT_TRUE(open());
    EXPECT_EQ(boxes_, 1);
    EXPECT_TRUE(temp_.exists(desktop("DoVemoLog.txt/keep")));
    EXPECT_TRUE(temp_.exists(desktop("VEMOLog.txt")));
    EXPECT_TRUE(window_->GetCanvas()->GetWindowHandle());
}

TEST_F(WorkspaceStartup, TheMenuObjectsAreBoundToTheMenuBarByPosition) {
    ASSERT_TRUE(open());
    const HMENU bar = GetMenu(window_->GetHwnd());
    ASSERT_TRUE(bar);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(object(i), GetSubMenu(bar, i)) << i;
    }
    const HMENU objects = GetSubMenu(bar, 2);
    EXPECT_EQ(object(kTransformMenuObject), GetSubMenu(objects, 0));
    EXPECT_EQ(object(kArrangeMenuObject), GetSubMenu(objects, 1));
    EXPECT_EQ(object(kAlignmentMenuObject), GetSubMenu(objects, 2));
    EXPECT_EQ(object(kDistributeMenuObject), GetSubMenu(objects, 3));
    const HMENU view = GetSubMenu(bar, 8);
    EXPECT_EQ(object(kSnapToMenuObject), GetSubMenu(view, 8));
    EXPECT_EQ(object(kRulerUnitsMenuObject), GetSubMenu(view, 12));
    EXPECT_FALSE(object(kViewSeparatorMenuObject)) << "a separator binds nothing";
    EXPECT_FALSE(object(kUnloadMatMenuObject)) << "Unload Mat is an item, not a popup";
    EXPECT_FALSE(object(kShareMenuObject)) << "this edition's menu drops Share and Get Shapes";
    EXPECT_EQ(object(kFontMenuObject), GetSubMenu(GetSubMenu(bar, 7), 0));
    // Bound before the menu update, which removed two Cutter items and one Window item above.
    EXPECT_EQ(object(kMyCutterMenuObject), GetSubMenu(GetSubMenu(bar, 9), 8));
    EXPECT_EQ(object(kWorkspaceMenuObject), GetSubMenu(GetSubMenu(bar, 10), 3));
    ASSERT_TRUE(object(kLanguageMenuObject));
    EXPECT_EQ(GetMenuItemID(object(kLanguageMenuObject), 0), 33400u);
    // The fixed items of the Page menu and My Cutter; the Path menu drawn with its icons.
    EXPECT_EQ(window_->GetPageMenuFixedCount(), 3);
    EXPECT_EQ(window_->GetMyCutterFixedCount(), 1);
    MENUITEMINFOW info{};
    info.fMask = MIIM_TYPE | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(object(kPathMenuObject), 0, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_NE(info.dwItemData, 0u);
    // The menu update removed the two Help items.
    EXPECT_FALSE(menu_has(object(kHelpMenuObject), 33326));
    EXPECT_FALSE(menu_has(object(kHelpMenuObject), 33647));
    EXPECT_TRUE(menu_has(object(kHelpMenuObject), 33294));
}

// The menu update leaves no two separators together in the File menu.
TEST_F(WorkspaceStartup, TheTailoredFileMenuHasNoDoubledSeparator) {
    ASSERT_TRUE(open());
    const HMENU file = GetSubMenu(GetMenu(window_->GetHwnd()), 0);
    ASSERT_TRUE(file);
    bool previous = true;  // a separator first would be as bad
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
        const bool separator =
            (GetMenuState(file, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        EXPECT_FALSE(previous && separator) << "position " << i;
        previous = separator;
    }
}

TEST_F(WorkspaceStartup, APositionWithoutAPopupLeavesItsObjectUnbound) {
    plain_ = std::make_unique<PlainWindow>(test_document_list());
    ASSERT_TRUE(plain_->CreateFromResource());
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 57600, L"New");
    AppendMenuW(bar, MF_POPUP, static_cast<UINT_PTR>(file.value), L"File");
    AppendMenuW(bar, MF_STRING, 100, L"Edit");
    HMENU old = GetMenu(plain_->GetHwnd());
    SetMenu(plain_->GetHwnd(), bar);
    DestroyMenu(old);
    plain_->AttachMenus();
    EXPECT_EQ(plain_->GetMenuObject(kFileMenuObject)->GetHandle(), file);
    EXPECT_FALSE(plain_->GetMenuObject(kShareMenuObject)->GetHandle());
    for (int i = kEditMenuObject; i <= kHelpMenuObject; ++i) {
        ASSERT_TRUE(plain_->GetMenuObject(i)) << "the getter still answers the object";
        EXPECT_FALSE(plain_->GetMenuObject(i)->GetHandle()) << i;
    }
    EXPECT_FALSE(plain_->GetMenuObject(kLanguageMenuObject)->GetHandle());
}

TEST_F(WorkspaceStartup, RasterImportersAreRegisteredInTheirOrder) {
    ASSERT_TRUE(open());
    const CQB_MediaImporterRegistry* importers = window_->GetMediaImporters();
    ASSERT_TRUE(importers);
    std::vector<std::vector<std::wstring>> lists;
    for (const auto& entry : importers->GetExtensionTable()) {
        lists.push_back(entry.list.extensions);
    }
    EXPECT_EQ(lists, (std::vector<std::vector<std::wstring>>{
                         {L"bmp"}, {L"gif"}, {L"png"}, {L"jpg", L"jpeg"}, {L"tif", L"tiff"}}));
}

TEST_F(WorkspaceStartup, TheSvgResolutionFollowsItsSetting) {
    ASSERT_TRUE(open());
    const struct {
        std::int32_t setting;
        double dpi;
    } kCases[] = {{1, 90}, {2, 96}, {3, 100}, {4, 300}, {7, 72}};
    for (const auto& c : kCases) {
        GetAppSettings().svg_dpi = c.setting;
        window_->ApplySettings(GetAppSettings());
        EXPECT_EQ(window_->GetSvgUnitsPerInch(), c.dpi) << c.setting;
    }
}

TEST_F(WorkspaceStartup, TheStoredMatAndUnitsAndHandlesApplyToTheDocumentAndCanvas) {
    store({{L"remember_last_mat_size", dword(1)},
           {L"last_mat_x", dword(12)},
           {L"last_mat_y", dword(24)},
           {L"grip_mode", sz(L"adv")}},
          true);
    ASSERT_TRUE(open());
    const struct {
        const wchar_t* units;
        std::int32_t expected;
    } kCases[] = {{L"inch", 0}, {L"mm", 1}, {L"cm", 2}};
    for (const auto& c : kCases) {
        store({{L"last_mat_units", sz(c.units)}});
        ASSERT_TRUE(LoadAppSettings(GetAppSettings()));
        GetAppSettings().first_run = false;
        EXPECT_EQ(GetAppSettings().last_mat_xu, 1200);
        window_->ApplySettings(true);
        EXPECT_EQ(document_->mat_width, 12000);
        EXPECT_EQ(document_->mat_height, 24000);
        EXPECT_EQ(document_->units, c.expected);
        EXPECT_EQ(window_->GetCanvas()->handleMode, 1) << "the second handle set";
    }
    GetAppSettings().grip_mode = 0;
    window_->ApplySettings(GetAppSettings());
    EXPECT_EQ(window_->GetCanvas()->handleMode, 0);
}

TEST_F(WorkspaceStartup, GridSnapAndAngleStepsStayUsable) {
    ASSERT_TRUE(open());
    const struct {
        double distance;
        std::int32_t subdivisions;
        double angle;
        double spacing;
        bool snap;
        double angle_step;
    } kCases[] = {
        {6.0, 0, 0.5, 6.0, true, 15.0},  // no subdivisions: the majors
        {6.0, 4, 22.7, 1.5, true, 22.0}, {6.0, -3, 1.0, 6.0, true, 1.0},
        {0.0, 4, NAN, 1.5, true, 15.0},  // no spacing: the default one
        {-1.0, 1, 45.0, 6.0, true, 45.0}, {NAN, 0, 45.0, 6.0, true, 45.0},
    };
    for (const auto& c : kCases) {
        CQB_AppSettings& settings = GetAppSettings();
        settings.snap_grid = true;
        settings.user_grid_hdistance = c.distance;
        settings.user_grid_hsubdivisions = c.subdivisions;
        settings.angle_constrain = c.angle;
        window_->ApplySettings(settings);
        EXPECT_EQ(g_grid_spacing, c.spacing) << c.distance << "/" << c.subdivisions;
        EXPECT_EQ(g_snap_to_grid != 0, c.snap) << c.distance << "/" << c.subdivisions;
        EXPECT_EQ(g_drag_angle_step, c.angle_step) << c.angle;
        EXPECT_EQ(GetMenuState(window_->GetMenuObject(kSnapToMenuObject)->GetHandle(), 33456,
                               MF_BYCOMMAND) & MF_CHECKED,
                  c.snap ? MF_CHECKED : 0u);
    }
}

TEST_F(WorkspaceStartup, TheToolScaleAppliesOnlyWhenSetAndNotOne) {
    const struct {
        double scale;
        double width_factor;
    } kCases[] = {{1.0, 1.0}, {0.5, 0.5}, {0.0, 1.0}};
    for (const auto& c : kCases) {
        GetVemoConfigValues().tool_ui_scale = 0;
        ASSERT_TRUE(open());
        const HWND palette = window_->GetToolsPanel()->GetBarWindow();
        const RECT before = rect_in_parent(palette);
        GetVemoConfigValues().tool_ui_scale = c.scale;
        EXPECT_TRUE(window_->FinishStartup());
        const RECT after = rect_in_parent(palette);
        EXPECT_EQ(after.right - after.left,
                  static_cast<int>((before.right - before.left) * c.width_factor))
            << c.scale;
        window_.reset();
    }
}

TEST_F(WorkspaceStartup, AQuickBarThatCannotBeMadeLeavesTheStartGoingOn) {
    ASSERT_TRUE(open(true));
    EXPECT_EQ(window_->GetQuickBar(), nullptr);
    EXPECT_TRUE(window_->GetToolsPanel());
    EXPECT_FALSE(window_->BindControls());
    EXPECT_TRUE(window_->GetCanvas()->GetWindowHandle());
}

TEST_F(WorkspaceStartup, TheSplashShowsTheStatusOnlyWhenOneIsUp) {
    ASSERT_TRUE(open());
    window_->SetSplashStatus(432);
    CQB_XAppSplashScreen splash(5, 30, true);
    CurrentSplashScreen() = &splash;
    window_->SetSplashStatus(432);
    EXPECT_EQ(splash.StatusText(), CQB_WString(432u).ToStdWString());
    EXPECT_FALSE(splash.StatusText().empty());
    CurrentSplashScreen() = nullptr;
}

TEST_F(WorkspaceStartup, ThePrinterStepOpensTheDefaultPrinterOfTheList) {
    document::set_printer_factory([] {
        return document::PrinterHandle(new CQB_Printer(), [](CQB_Printer* p) { delete p; });
    });
    CQB_VemoDataList documents;
    document::set_printer_factory(nullptr);
    ASSERT_TRUE(documents.GetPrinter());
    temp_.write(desktop("DoVemoLog.txt"), "");
    answer_box(VK_RETURN);
    ASSERT_TRUE(open(false, &documents));
    const std::vector<std::string> lines = lines_of(temp_.at(desktop("VEMOLog.txt")));
    bool asked = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        asked = asked || (lines[i - 1] == "Printer" && lines[i] == "Get Default");
    }
    EXPECT_TRUE(asked) << "GetDefault ran on the list's printer";
    EXPECT_TRUE(window_->GetCanvas()->GetWindowHandle()) << "no default printer stops nothing";
    window_.reset();
}

// A server that watches one end of a socket pair on the loop it is started with, and records
// what reaches it.
class PairServer : public CQB_LocalNetworkServer {
public:
    explicit PairServer(int fd) : fd_(fd) {}
    ~PairServer() override { Stop(); }
    bool Start(platform::EventLoop* loop, unsigned flags) override {
        loop_ = loop;
        started_flags = flags;
        return loop_ && loop_->watch(fd_, platform::kSocketRead, [this](int, unsigned event, int) {
            char byte = 0;
            if (::read(fd_, &byte, 1) == 1) {
                events.push_back("read " + std::to_string(event));
            }
        });
    }
    bool Stop() override {
        if (loop_) {
            loop_->unwatch(fd_);
            loop_ = nullptr;
        }
        return true;
    }
    bool SelectService(CQB_LocalNetworkService*, CQB_NetworkPrinterInfo&) override { return false; }
    bool OpenService() override { return false; }
    bool CloseService(CQB_LocalNetworkService*) override { return false; }
    bool Send(const void*, std::size_t) override { return false; }
    void OnSocketMessage(unsigned message, int socket, unsigned event, int error) override {
        events.push_back("socket " + std::to_string(message) + " " + std::to_string(socket) + " " +
                         std::to_string(event) + " " + std::to_string(error));
    }
    void ProcessBrowseResults() override { events.push_back("browse"); }

    unsigned started_flags = 0;
    std::vector<std::string> events;

private:
    int fd_;
    platform::EventLoop* loop_ = nullptr;
};

// The start-up window whose app server is the pair server.
class ServerWindow : public StartupWindow {
public:
    using StartupWindow::StartupWindow;
    bool BindLocalNetworkServer(bool start) override {
        return start && server.Start(GetServerEventLoop(), CQB_LocalNetworkServer::kPublish);
    }
    CQB_LocalNetworkServer* GetSocketServer() override { return &server; }
    PairServer server{fd};
    static inline int fd = -1;
};

TEST_F(WorkspaceStartup, TheServerStartsWithTheProgramOnlyWhenAskedAndRunsOnTheWindowsTimer) {
    int pair[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ServerWindow::fd = pair[0];
    for (const bool autostart : {false, true}) {
        GetAppSettings().autostart_server = autostart;
        auto owned = std::make_unique<ServerWindow>(test_document_list());
        PairServer* server = &owned->server;
        window_ = std::move(owned);
        ASSERT_TRUE(window_->CreateFromResource());
        ui_.pump();
        EXPECT_EQ(server->started_flags, autostart ? CQB_LocalNetworkServer::kPublish : 0u);
        if (autostart) {
            ASSERT_EQ(::write(pair[1], "x", 1), 1);
            SendMessageW(window_->GetHwnd(), WM_TIMER, CQB_VemoWorkspaceDialog::kServerSocketTimer,
                         0);
            EXPECT_EQ(server->events, (std::vector<std::string>{"read 1"}));
            EXPECT_EQ(window_->PumpServerSockets(), 0) << "nothing more is ready";
        }
        // The socket messages of the window go to the server.
        server->events.clear();
        SendMessageW(window_->GetHwnd(), CQB_LocalNetworkServer::kSocketMessage, 7,
                     MAKELPARAM(0x20, 5));
        SendMessageW(window_->GetHwnd(), CQB_LocalNetworkServer::kBrowseMessage, 0, 0);
        EXPECT_EQ(server->events, (std::vector<std::string>{"socket 1538 7 32 5", "browse"}));
        window_.reset();
    }
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace
}  // namespace tarnix::test
