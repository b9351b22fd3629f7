// The application record, the entry point's order of callbacks and the message loop's routing
// of keys between the main window's accelerators, edit boxes and dialogs.
#include <vector>

#include "framework/app/application.h"
#include "framework/dialogs/dialog.h"
#include "platform/win/clipboard.h"
#include "platform/win/message.h"
#include "tests/framework/framework_fixture.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr int kMain = 401;
constexpr int kEdit = 10;
constexpr WORD kCopy = 57634;
constexpr WORD kUndo = 57643;
constexpr WORD kSelectAll = 57642;
constexpr WORD kHelp = 57670;
constexpr int kF6 = VK_F1 + 5;

std::vector<std::string> g_calls;

bool init_ok(const wchar_t* line) {
    g_calls.push_back("init " + std::string(line[0] ? "args" : "none"));
    return true;
}
bool init_fails(const wchar_t*) {
    g_calls.push_back("init");
    return false;
}
void run(const wchar_t*) {
    g_calls.push_back("run");
}
void exit_app() {
    g_calls.push_back("exit");
}

TEST_F(FrameworkTest, GetInstanceMakesOneRecordAndInstallsTheCallbacksOnce) {
    CQB_Application::DeleteInstance();
    RegisterAppCallbacks({init_ok, run, exit_app});
    int installs = AppCallbackInstallCount();
    CQB_Application* a = CQB_Application::GetInstance();
    RegisterAppCallbacks({init_fails, run, exit_app});
    CQB_Application* b = CQB_Application::GetInstance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(AppCallbackInstallCount(), installs + 1);
    EXPECT_EQ(InstalledAppCallbacks().init, &init_ok);
    CQB_Application::DeleteInstance();
}

TEST_F(FrameworkTest, WinMainRunsTheCallbacksInOrderAndExitAlways) {
    struct Case {
        const char* name;
        CQB_AppCallbacks callbacks;
        bool program_module;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"start-up succeeds", {init_ok, run, exit_app}, true, {"init args", "run", "exit"}},
        {"init fails: no run, exit once", {init_fails, run, exit_app}, true, {"init", "exit"}},
        {"process initialisation fails", {init_ok, run, exit_app}, false, {"exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        CQB_Application::DeleteInstance();
        RegisterAppCallbacks(c.callbacks);
        platform::set_program_module(c.program_module ? module_ : HINSTANCE());
        EXPECT_EQ(WinMain(HINSTANCE(), HINSTANCE(), L"project.tx6", SW_SHOW), 0);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_FALSE(CQB_Application::IsProcessInitialised()) << "the record is gone";
    }
    RegisterAppCallbacks({});
}

class MainWindow : public CQB_Dialog {
public:
    // Only what came from the accelerators: their commands carry 1 in the high word.
    bool OnCommand(int id, MSG* msg) override {
        if (HIWORD(msg->wParam) == 1) {
            commands.push_back(id);
        }
        return true;
    }
    std::vector<int> commands;
};

TEST_F(FrameworkTest, TheLoopLeavesClipboardKeysToEditBoxesAndOffersTheRest) {
    MainWindow main;
    ASSERT_TRUE(main.CreateModeless(nullptr, MAKEINTRESOURCEW(kMain), HWND(), kMain));
    ShowWindow(main.GetHwnd(), SW_SHOW);
    SetMainWindow(main.GetHwnd());
    ACCEL table[] = {{FVIRTKEY | FCONTROL, 'C', kCopy},
                     {FVIRTKEY | FCONTROL, 'Z', kUndo},
                     {FVIRTKEY | FCONTROL, 'A', kSelectAll},
                     {FVIRTKEY, VK_F1, kHelp}};
    SetMainAccelerators(CreateAcceleratorTableW(table, 4));
    HWND edit = GetDlgItem(main.GetHwnd(), kEdit);
    platform::set_clipboard_text(L"");
    std::vector<int> after_copy;
    ui_.when_idle([&] {
        ui_.click(edit);
        ui_.type(L"vinyl");
        ui_.key('A', {VK_CONTROL});
        ui_.key('C', {VK_CONTROL});
        ui_.key(VK_F1);
    });
    ui_.when_idle([&] {
        after_copy = main.commands;
        ui_.key('Z', {VK_CONTROL});
    });
    ui_.when_idle([&] {
        // Outside the edit box the same keys are the main window's.
        SetFocus(GetDlgItem(main.GetHwnd(), 11));
        ui_.key('C', {VK_CONTROL});
        ui_.key(VK_F1);
    });
    ui_.when_idle([&] { PostQuitMessage(0); });
    RunMessageLoop();
    EXPECT_EQ(platform::clipboard_text(), L"vinyl") << "Ctrl+A and Ctrl+C stayed in the box";
    EXPECT_TRUE(after_copy.empty()) << "neither the copy command nor F1 from the edit box";
    EXPECT_EQ(main.commands, (std::vector<int>{kUndo, kCopy, kHelp}));

    // A message for a window that is gone never reaches the accelerators.
    HWND gone = GetDlgItem(main.GetHwnd(), 11);
    main.DestroyOwnWindow();
    MSG msg{gone, WM_KEYDOWN, VK_F1, 0, 0, POINT{}};
    EXPECT_FALSE(PreTranslateAppMessage(&msg));
    DestroyAcceleratorTable(GetMainAccelerators());
    SetMainAccelerators(HACCEL());
    SetMainWindow(HWND());
}

TEST_F(FrameworkTest, TheProgramsTableGivesEveryKeyOfAPairTheSameCommand) {
    MainWindow main;
    ASSERT_TRUE(main.CreateModeless(nullptr, MAKEINTRESOURCEW(kMain), HWND(), kMain));
    ShowWindow(main.GetHwnd(), SW_SHOW);
    SetMainWindow(main.GetHwnd());
    HACCEL table = LoadAcceleratorsW(module_, MAKEINTRESOURCEW(kMainAcceleratorTable));
    ASSERT_TRUE(table);
    SetMainAccelerators(table);
    struct Case {
        int key;
        std::vector<int> mods;
        int command;
    };
    const Case cases[] = {
        {'Z', {VK_CONTROL}, 57643},
        {VK_BACK, {VK_MENU}, 57643},
        {'Z', {VK_CONTROL, VK_SHIFT}, 57644},
        {'X', {VK_CONTROL}, 57635},
        {VK_DELETE, {VK_SHIFT}, 57635},
        {'C', {VK_CONTROL}, 57634},
        {VK_INSERT, {VK_CONTROL}, 57634},
        {'V', {VK_CONTROL}, 57637},
        {VK_INSERT, {VK_SHIFT}, 57637},
        {'V', {VK_CONTROL, VK_SHIFT, VK_MENU}, 32983},
        {VK_OEM_PLUS, {VK_CONTROL}, 32875},
        {VK_ADD, {VK_CONTROL}, 32875},
        {VK_OEM_MINUS, {VK_CONTROL}, 32876},
        {VK_SUBTRACT, {VK_CONTROL}, 32876},
        {VK_OEM_PLUS, {VK_CONTROL, VK_SHIFT}, 33407},
        {'L', {VK_CONTROL, VK_MENU}, 32891},
        {'U', {VK_MENU}, 32985},
        {VK_UP, {VK_CONTROL, VK_SHIFT}, 32969},
        {VK_F1, {}, 32783},
        {kF6, {}, 57680},
        {kF6, {VK_SHIFT}, 57681},
        {'2', {VK_CONTROL}, 32816},
    };
    ui_.when_idle([&] {
        SetFocus(GetDlgItem(main.GetHwnd(), 11));
        for (const Case& c : cases) {
            ui_.key(c.key, c.mods);
        }
    });
    ui_.when_idle([&] { PostQuitMessage(0); });
    RunMessageLoop();
    std::vector<int> expected;
    for (const Case& c : cases) {
        expected.push_back(c.command);
    }
    EXPECT_EQ(main.commands, expected);
    DestroyAcceleratorTable(table);
    SetMainAccelerators(HACCEL());
    SetMainWindow(HWND());
}

}  // namespace
}  // namespace tarnix::test
