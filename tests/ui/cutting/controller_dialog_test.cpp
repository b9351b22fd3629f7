// The controller dialog base and its blade jog pad: clicks, hot keys and the key hooks through
// the UI harness's queue, the HP-GL driver jogging a pseudo-terminal whose master the test reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "framework/controls/web_browser.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/ui/cutting/cut_host_workspace.h"
#include "tests/support/cut_rig.h"
#include "tests/support/jog_helpers.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/controller/cut_settings_key_hook.h"
#include "ui/cutting/controller/jog_pad_window.h"

using namespace ::win;
using namespace tarnix::test;
using Pad = CQB_VemoControlBladeMoverHpgl;

namespace {

// The pad window with what it did recorded.
class RecordingController : public CQB_VemoJogPadWindow {
public:
    using CQB_VemoJogPadWindow::CQB_VemoJogPadWindow;
    struct Move {
        int x, y, code;
        bool operator==(const Move&) const = default;
    };
    bool OnCommand(int command_id, MSG* msg) override {
        commands.push_back(command_id);
        return true;
    }
    void PollDevice() override { ++polls; }
    void OnHeadMoved(int& x, int& y, int code) override {
        moves.push_back({x, y, code});
        CQB_VemoJogPadWindow::OnHeadMoved(x, y, code);
    }
    void SetHints(const CQB_FilePath& folder) { hintFolder = folder; }

    std::vector<int> commands;
    std::vector<Move> moves;
    int polls = 0;
};


using Moves = std::vector<std::pair<int, int>>;

// Points of the 160-pixel pad.
constexpr POINT kLeftArrow = {28, 80};
constexpr POINT kUpArrow = {80, 28};
constexpr POINT kRightArrow = {132, 80};
constexpr POINT kDownArrow = {80, 132};
constexpr POINT kCentre = {80, 80};
constexpr POINT kCorner = {3, 3};
constexpr POINT kBetweenArrows = {40, 40};


class ControllerDialog : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        rig_ = std::make_unique<CutRig>();
        host_ = std::make_unique<CutHostWorkspace>();
        rig_->model->allow_negative = true;
        device_ = rig_->driver(CutPort::PseudoTerminal);
        ASSERT_TRUE(rig_->pty->ok);
    }
    void TearDown() override {
        window_.reset();
        device_.reset();
        host_.reset();
        rig_.reset();
        ui_.reset();
        resources_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    // The window open, active, the pad with the focus.
    RecordingController& open() {
        window_ = std::make_unique<RecordingController>(host_.get(), device_.get());
        EXPECT_TRUE(window_->CreateModeless(
            nullptr, MAKEINTRESOURCEW(CQB_VemoJogPadWindow::kDialogId), HWND(),
            CQB_VemoJogPadWindow::kDialogId));
        ShowWindow(window_->GetHwnd(), SW_SHOW);
        SetActiveWindow(window_->GetHwnd());
        SetFocus(pad().GetHwnd());
        ui_->pump();
        return *window_;
    }
    Pad& pad() { return *window_->GetPad(); }
    // Apart in time, so that no two make a double click.
    void click(POINT at) {
        ui_->advance(1000);
        ui_->click(pad().GetHwnd(), at);
    }
    // Every pen-up move since the last call; the start commands of the first jog are left out.
    Moves moves() { return pen_up_moves(rig_->pty->drain(100)); }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<CutRig> rig_;
    std::unique_ptr<CutHostWorkspace> host_;
    std::unique_ptr<CQB_VemoDeviceHpgl> device_;
    std::unique_ptr<RecordingController> window_;
};

TEST_F(ControllerDialog, TheReadoutShowsInches) {
    RecordingController& w = open();
    EXPECT_EQ(w.GetReadout().GetText(), L"N/A");
    int x = 1016;
    int y = 508;
    w.OnHeadMoved(x, y, Pad::kMoveLeft);
    EXPECT_EQ(w.GetReadout().GetText(), L"(1.00, 0.50)");
}

TEST_F(ControllerDialog, TheModifiersChooseTheStep) {
    ASSERT_EQ(rig_->model->jog_values[2], 50);
    ASSERT_EQ(rig_->model->jog_values[3], 300);
    open();
    struct Case {
        std::vector<int> modifiers;
        int step;
    };
    const Case cases[] = {{{VK_CONTROL, VK_SHIFT}, 2}, {{VK_CONTROL}, 10}, {{}, 50}, {{VK_SHIFT}, 300}};
    int x = 0;
    for (const Case& c : cases) {
        ui_->key(VK_LEFT, c.modifiers);
        x -= c.step;
        EXPECT_EQ(moves(), (Moves{{x, 0}})) << c.step;
    }
    EXPECT_EQ(window_->moves.back(), (RecordingController::Move{x, 0, Pad::kMoveLeft}));
}

TEST_F(ControllerDialog, EachArrowJogsItsWay) {
    open();
    struct Case {
        int key;
        std::pair<int, int> at;
        int code;
    };
    const Case cases[] = {{VK_UP, {0, 50}, Pad::kMoveUp},
                          {VK_RIGHT, {50, 50}, Pad::kMoveRight},
                          {VK_DOWN, {50, 0}, Pad::kMoveDown}};
    for (const Case& c : cases) {
        ui_->key(c.key);
        EXPECT_EQ(moves(), (Moves{c.at})) << c.key;
        EXPECT_EQ(window_->moves.back().code, c.code);
    }
}

TEST_F(ControllerDialog, HoldingAnArrowRepeatsButCtrlMovesOncePerPress) {
    open();
    for (int i = 0; i < 3; ++i) {
        tarnix::platform::inject_key(VK_LEFT, true);
    }
    ui_->pump();
    EXPECT_EQ(moves(), (Moves{{-50, 0}, {-100, 0}, {-150, 0}}));
    tarnix::platform::inject_key(VK_LEFT, false);
    tarnix::platform::inject_key(VK_CONTROL, true);
    for (int i = 0; i < 3; ++i) {
        tarnix::platform::inject_key(VK_LEFT, true);
    }
    ui_->pump();
    EXPECT_EQ(moves(), (Moves{{-160, 0}}));
    tarnix::platform::inject_key(VK_LEFT, false);
    tarnix::platform::inject_key(VK_LEFT, true);
    ui_->pump();
    EXPECT_EQ(moves(), (Moves{{-170, 0}}));
    tarnix::platform::inject_key(VK_LEFT, false);
    tarnix::platform::inject_key(VK_CONTROL, false);
    ui_->pump();
    EXPECT_FALSE(CQB_VemoHpglControllerDialogBase::IsJogKeyHeld());
}

TEST_F(ControllerDialog, ALostReleaseDoesNotBlockTheNextCtrlArrow) {
    open();
    tarnix::platform::inject_key(VK_CONTROL, true);
    tarnix::platform::inject_key(VK_LEFT, true);
    ui_->pump();
    EXPECT_EQ(moves(), (Moves{{-10, 0}}));
    // Another window takes the keyboard; the keys are released there.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 HWND(), HMENU(), HINSTANCE(), nullptr);
    SetActiveWindow(other);
    ui_->pump();
    tarnix::platform::reset_input_state();
    SetActiveWindow(window_->GetHwnd());
    SetFocus(pad().GetHwnd());
    ui_->pump();
    ui_->key(VK_LEFT, {VK_CONTROL});
    EXPECT_EQ(moves(), (Moves{{-20, 0}}));
    DestroyWindow(other);
}

TEST_F(ControllerDialog, ClicksOffTheArrowsDoNothing) {
    open();
    for (POINT at : {kCorner, kBetweenArrows}) {
        click(at);
    }
    EXPECT_EQ(moves(), Moves{});
    EXPECT_TRUE(window_->moves.empty());
    click(kLeftArrow);
    EXPECT_EQ(moves(), (Moves{{-50, 0}}));
}

TEST_F(ControllerDialog, TheCentreReportsOnlyWithABladeOrTarget) {
    open();
    struct Case {
        int mode;
        bool reported;
    };
    const Case cases[] = {{Pad::kModePlain, false},
                          {Pad::kModeDirection, false},
                          {Pad::kModeBlade, true},
                          {Pad::kModeTarget, true}};
    for (const Case& c : cases) {
        window_->moves.clear();
        pad().padMode = c.mode;
        click(kCentre);
        EXPECT_EQ(window_->moves.size(), c.reported ? 1u : 0u) << c.mode;
        if (c.reported) {
            EXPECT_EQ(window_->moves[0].code, Pad::kMoveCentre);
        }
    }
    EXPECT_EQ(rig_->pty->drain(100), "");
}

TEST_F(ControllerDialog, DirectionModeReportsArrowsWithoutMoving) {
    open();
    static std::vector<int> directions;
    directions.clear();
    pad().padMode = Pad::kModeDirection;
    pad().onDirection = [](int direction, int value, void*) {
        EXPECT_EQ(value, 1);
        directions.push_back(direction);
    };
    for (POINT at : {kLeftArrow, kUpArrow, kRightArrow, kDownArrow}) {
        click(at);
    }
    EXPECT_EQ(directions, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(rig_->pty->drain(100), "");
}

TEST_F(ControllerDialog, ADisabledPadIgnoresClicksAndKeys) {
    open();
    pad().SetEnabled(false);
    click(kLeftArrow);
    ui_->key(VK_LEFT);
    EXPECT_EQ(rig_->pty->drain(100), "");
    EXPECT_TRUE(window_->moves.empty());
}

TEST_F(ControllerDialog, TheClickFilterDecidesOnClicksButNotKeys) {
    open();
    static std::vector<POINT> asked;
    static bool allow = false;
    asked.clear();
    allow = false;
    pad().clickFilter = [](void*, int x, int y) {
        asked.push_back({x, y});
        return allow;
    };
    click(kLeftArrow);
    EXPECT_EQ(moves(), Moves{});
    ui_->key(VK_LEFT);
    EXPECT_EQ(moves(), (Moves{{-50, 0}}));
    allow = true;
    click(kLeftArrow);
    EXPECT_EQ(moves(), (Moves{{-100, 0}}));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].x, kLeftArrow.x);
    EXPECT_EQ(asked[0].y, kLeftArrow.y);
}

TEST_F(ControllerDialog, EnterExecuteAndEscapeReachTheDialog) {
    open();
    ui_->key(VK_RETURN);
    ui_->key(CQB_VemoHpglControllerDialogBase::kExecuteKey);
    ui_->key(VK_ESCAPE);
    EXPECT_EQ(window_->commands, (std::vector<int>{1, 1, 2}));
}

TEST_F(ControllerDialog, TheJogHookEndsTheChainForTheDialogsKeys) {
    LaterHook later;
    open();
    // An arrow without its hot key comes as a key press.
    UnregisterHotKey(window_->GetHwnd(), 1);
    for (int key : {VK_RETURN, VK_ESCAPE, VK_LEFT, CQB_VemoHpglControllerDialogBase::kExecuteKey}) {
        ui_->key(key);
        EXPECT_FALSE(later.saw(WM_KEYDOWN, static_cast<WPARAM>(key))) << key;
        EXPECT_FALSE(later.saw(WM_KEYUP, static_cast<WPARAM>(key)) && key == VK_LEFT);
    }
    ui_->key('A');
    EXPECT_TRUE(later.saw(WM_KEYDOWN, 'A'));
    EXPECT_EQ(window_->commands, (std::vector<int>{1, 2, 1}));
    window_->ReleaseJogKeys();
    EXPECT_EQ(CQB_VemoHpglControllerDialogBase::JogKeyHook(), HHOOK());
    EXPECT_EQ(CQB_VemoHpglControllerDialogBase::ActiveControllerDialog(), nullptr);
    ui_->key(VK_RETURN);
    EXPECT_TRUE(later.saw(WM_KEYDOWN, VK_RETURN));
}

TEST_F(ControllerDialog, TheHintPageFollowsTheLanguage) {
    temp_.mkdir("Hints");
    const std::filesystem::path hints = temp_.at("Hints");
    for (const char* name : {"intro.html", "intro_fr.html", "other.html"}) {
        std::ofstream(hints / name) << "<p>hint</p>";
    }
    RecordingController& w = open();
    const CQB_FilePath folder(temp_.wat("Hints"));
    w.SetHints(folder);
    struct Case {
        const wchar_t* code;
        const wchar_t* page;
        const wchar_t* file;
    };
    const Case cases[] = {{L"fr", L"intro", L"/intro_fr.html"},
                          {L"EN", L"intro", L"/intro.html"},
                          {L"fr", L"other", L"/other.html"},
                          {L"../x", L"intro", L"/intro.html"}};
    for (const Case& c : cases) {
        GetAppSettings().lang_code.Set(c.code);
        w.ShowHintPage(c.page);
        ASSERT_NE(w.GetHintBrowser().GetHost(), nullptr);
        const std::wstring address = w.GetHintBrowser().GetHost()->GetRequestedAddress();
        const std::wstring file = c.file;
        ASSERT_GE(address.size(), file.size()) << c.code;
        EXPECT_EQ(address.substr(address.size() - file.size()), file) << c.code;
        EXPECT_EQ(address.rfind(L"file://", 0), 0u);
    }
}

TEST_F(ControllerDialog, ThePollTimerRunsOnTheClock) {
    RecordingController& w = open();
    w.StartPollTimer();
    w.StartPollTimer();
    for (int i = 0; i < 6; ++i) {
        ui_->advance(1000);
    }
    EXPECT_EQ(w.polls, 3);
    w.StopPollTimer();
    for (int i = 0; i < 6; ++i) {
        ui_->advance(1000);
    }
    EXPECT_EQ(w.polls, 3);
}

TEST_F(ControllerDialog, AMissingCentrePictureIsNeverHit) {
    open();
    pad().GetPicture(Pad::kCentreTarget).FreePixels();
    pad().padMode = Pad::kModeTarget;
    pad().Redraw();
    click(kCentre);
    EXPECT_TRUE(window_->moves.empty());
    click(kLeftArrow);
    EXPECT_EQ(moves(), (Moves{{-50, 0}}));
}

TEST_F(ControllerDialog, ACutterThatCannotBeOpenedIsReportedOnce) {
    CQB_DevicePort* serial = rig_->model->GetDevicePort(CQB_PortKind::kSerial);
    serial->path.SetUtf8("/nonexistent/tty-of-the-test");
    open();
    click(kLeftArrow);
    EXPECT_EQ(host_->device_reports, (std::vector<CutHostWorkspace::Report>{{7, 19}}));
    EXPECT_FALSE(pad().GetEnabled());
    click(kLeftArrow);
    ui_->key(VK_LEFT);
    EXPECT_EQ(host_->device_reports.size(), 1u);
    EXPECT_TRUE(window_->moves.empty());
}

TEST_F(ControllerDialog, TheHitTestReadsThePicturesAlpha) {
    open();
    // Left half clear, right half opaque.
    std::vector<std::uint8_t> pixels(160 * 160 * 4, 0);
    std::vector<std::uint8_t> opaque(160 * 160 * 3, 200);
    for (int y = 0; y < 160; ++y) {
        for (int x = 80; x < 160; ++x) {
            pixels[(y * 160 + x) * 4 + 3] = 255;
        }
    }
    const CQB_FilePath half(temp_.wat("half.png"));
    const CQB_FilePath flat(temp_.wat("flat.png"));
    ASSERT_TRUE(SavePngFile(160, 160, 32, pixels.data(), half, nullptr));
    ASSERT_TRUE(SavePngFile(160, 160, 24, opaque.data(), flat, nullptr));
    for (int p = 0; p < Pad::kPictureCount; ++p) {
        pad().GetPicture(static_cast<Pad::Picture>(p)).FreePixels();
    }
    ASSERT_TRUE(ReadPngFileToMemory(pad().GetPicture(Pad::kArrowLeft), half));
    click({20, 80});
    EXPECT_EQ(moves(), Moves{});
    click({140, 80});
    EXPECT_EQ(moves(), (Moves{{-50, 0}}));
    CQB_ImagePng& left = pad().GetPicture(Pad::kArrowLeft);
    ASSERT_TRUE(ReadPngFileToMemory(left, flat));
    EXPECT_EQ(left.GetAlphaAt(140, 80), 0);
    click({140, 80});
    EXPECT_EQ(moves(), Moves{});
}

// The cut settings window's hook, with a window that records its key-ups.
class KeyTarget : public CQB_VemoCutSettingsKeyTarget {
public:
    bool OnHookKeyUp(MSG* msg) override {
        released.push_back(static_cast<int>(msg->wParam));
        return true;
    }
    std::vector<int> released;
};

TEST_F(ControllerDialog, TheCutSettingsHookEndsJogsAndKeepsItsKeys) {
    LaterHook later;
    HWND window = CreateWindowExW(0, L"STATIC", L"settings", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                  HWND(), HMENU(), HINSTANCE(), nullptr);
    SetActiveWindow(window);
    SetFocus(window);
    KeyTarget target;
    InstallCutSettingsKeyHook(&target);
    InstallCutSettingsKeyHook(nullptr);
    EXPECT_EQ(ActiveCutSettingsWindow(), &target);
    CutSettingsArrowHeld() = true;
    ui_->key(VK_RIGHT, {VK_SHIFT});
    EXPECT_FALSE(CutSettingsArrowHeld());
    EXPECT_EQ(target.released, (std::vector<int>{VK_RIGHT}));
    EXPECT_FALSE(later.saw(WM_KEYDOWN, VK_RIGHT));
    EXPECT_FALSE(later.saw(WM_KEYUP, VK_RIGHT));
    EXPECT_TRUE(later.saw(WM_KEYUP, VK_SHIFT));
    for (int key : {VK_RETURN, VK_ESCAPE, 43}) {
        ui_->key(key);
        EXPECT_FALSE(later.saw(WM_KEYDOWN, static_cast<WPARAM>(key))) << key;
    }
    ui_->key('A');
    EXPECT_TRUE(later.saw(WM_KEYDOWN, 'A'));
    RemoveCutSettingsKeyHook();
    EXPECT_EQ(CutSettingsKeyHook(), HHOOK());
    ui_->key(VK_RETURN);
    EXPECT_TRUE(later.saw(WM_KEYDOWN, VK_RETURN));
    DestroyWindow(window);
}

}  // namespace
