// The welcome page over the dimmed still of the main window, and the Recovered Projects window
// over a temporary crash-recovery folder: what each button, key and press does, how the windows
// follow a resize, and Remove All's question and report.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/draw/memory_canvas.h"
#include "core/system/debug_log.h"
#include "document/doc/data_list.h"
#include "document/instance/app_folders.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/document/recovery_support.h"
#include "tests/support/ui/message_box_answers.h"
#include "tests/ui/main_window_test.h"
#include "ui/mainwindow/recent_projects.h"
#include "ui/mainwindow/welcome_page.h"

namespace tarnix::test {
namespace {

namespace fs = std::filesystem;
using namespace ::win;

// A main window that keeps the projects it was asked to open instead of opening them.
class OpeningWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool OpenProjectRequest(const CQB_FilePath& path, std::uint32_t flags) override {
        opened.emplace_back(path.GetPathUtf8(), flags);
        return true;
    }
    std::vector<std::pair<std::string, std::uint32_t>> opened;
};

// The pixel's blue, green and red of a 32-bit canvas.
std::array<int, 3> canvas_pixel(CQB_MemoryCanvas& canvas, int x, int y) {
    DIBSECTION ds{};
    GetObjectW(canvas.record->bitmap, sizeof(ds), &ds);
    const auto* row = static_cast<const std::uint8_t*>(ds.dsBm.bmBits) +
                      static_cast<std::size_t>(ds.dsBm.bmWidthBytes) * y;
    return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
}

RECT welcome_rect_in_parent(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    MapWindowPoints(HWND(), GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class WelcomePage : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        saved_recovery_ = GetAppFolders()->paths[CQB_VemoAppFolders::kRecovery];
        recovery_ = fs::path(temp_.path()) / "Recovery";
        fs::create_directories(recovery_);
        GetAppFolders()->paths[CQB_VemoAppFolders::kRecovery] =
            CQB_FilePath(recovery_.wstring());
    }
    void TearDown() override {
        if (window_) {
            window_->ShowWelcomePage(false);
        }
        GetAppFolders()->paths[CQB_VemoAppFolders::kRecovery] = saved_recovery_;
        MainWindowTest::TearDown();
    }
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        return std::make_unique<OpeningWindow>(test_document_list());
    }
    OpeningWindow& window() { return static_cast<OpeningWindow&>(*window_); }

    void make_recovered(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            std::ofstream(recovery_ / name) << "project";
        }
    }
    CQB_VemoWelcomeUI& show() {
        window_->ShowWelcomePage(true);
        ui_.pump();
        EXPECT_NE(window_->GetWelcomePage(), nullptr);
        return *window_->GetWelcomePage();
    }
    // Runs the Recovered Projects window with `steps` done inside it; its end code.
    INT_PTR run_recovered(std::function<void(CQB_VemoRecoveredDocsUI&)> steps,
                          std::function<bool(const CQB_FilePath&)> remover = {}) {
        CQB_VemoRecoveredDocsUI dialog(window_.get());
        if (remover) {
            dialog.remover = std::move(remover);
        }
        // Once the steps (and the boxes they raise) are done, Cancel closes what is left open.
        ui_.when_active([&](HWND) {
            steps(dialog);
            ui_.when_idle([&] {
                if (IsWindow(dialog.GetHwnd()) && !dialog.IsEnded()) {
                    shown_at_end_ = dialog.Thumbs().Files().size();
                    click(dialog, IDCANCEL);
                }
            });
        });
        return dialog.DoModal(nullptr, MAKEINTRESOURCEW(CQB_VemoRecoveredDocsUI::kResource),
                              window_->GetHwnd(), CQB_VemoRecoveredDocsUI::kDialogNumber);
    }
    static void click(CQB_Dialog& dialog, int item) { click_in(dialog.GetHwnd(), item); }
    static void click_in(HWND window, int item) {
        SendMessageW(GetDlgItem(window, item), BM_CLICK, 0, 0);
    }
    static void press(CQB_VemoControlProjectThumbs& thumbs, int cell_index) {
        const RECT cell = thumbs.CellRect(cell_index);
        SendMessageW(thumbs.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(cell.left + 10, cell.top + 10));
    }
    std::vector<std::string> left_in_recovery() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(recovery_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path recovery_;
    CQB_FilePath saved_recovery_;
    std::size_t shown_at_end_ = 0;
};

TEST_F(WelcomePage, ShownOverTheDimmedStillAndHiddenBackToTheCanvas) {
    auto shown_children = [&] {
        std::vector<HWND> children;
        for (HWND c = GetWindow(window_->GetHwnd(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (IsWindowVisible(c)) {
                children.push_back(c);
            }
        }
        return children;
    };
    const std::vector<HWND> bars = shown_children();
    ASSERT_FALSE(bars.empty());
    CQB_VemoWelcomeUI& page = show();
    CQB_VemoTransparentBgUI* overlay = window_->GetWelcomeOverlay();
    ASSERT_NE(overlay, nullptr);
    RECT client{};
    GetClientRect(window_->GetHwnd(), &client);
    EXPECT_EQ(welcome_rect_in_parent(overlay->GetHwnd()), client);
    EXPECT_EQ(GetParent(page.GetHwnd()), overlay->GetHwnd());
    RECT page_rect = welcome_rect_in_parent(page.GetHwnd());
    EXPECT_NEAR((page_rect.left + page_rect.right) / 2, client.right / 2, 1);
    EXPECT_NEAR((page_rect.top + page_rect.bottom) / 2, client.bottom / 2, 1);
    EXPECT_FALSE(IsWindowEnabled(window_->GetCanvas()->GetHwnd()));
    EXPECT_EQ(shown_children(), std::vector<HWND>{overlay->GetHwnd()})
        << "every bar and panel is hidden under the overlay";

    CQB_MemoryCanvas* still = overlay->Image().ImageCanvas();
    ASSERT_TRUE(still && still->record);

    // Shown again without hiding: the first still stays.
    window_->ShowWelcomePage(true);
    EXPECT_EQ(overlay->Image().ImageCanvas(), still);
    EXPECT_EQ(window_->GetWelcomeOverlay(), overlay);

    window_->ShowWelcomePage(false);
    ui_.pump();
    EXPECT_EQ(window_->GetWelcomePage(), nullptr);
    EXPECT_EQ(window_->GetWelcomeOverlay(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(window_->GetCanvas()->GetHwnd()));
    EXPECT_EQ(shown_children(), bars) << "the bars and panels show again";
    EXPECT_EQ(GetFocus(), window_->GetCanvas()->GetHwnd());
}

TEST_F(WelcomePage, TheOverlayDimsEachChannelAndFitsThePictureOnBlack) {
    show();
    CQB_ControlImage& image = window_->GetWelcomeOverlay()->Image();
    struct Case {
        std::uint8_t channel;
        int shown;
    };
    const Case cases[] = {{255, 25}, {10, 0}, {0, 0}, {128, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.channel));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 4;
        info.bmiHeader.biHeight = 2;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_TRUE(bitmap);
        std::memset(bits, c.channel, 2 * 12);  // two rows of 4 pixels, 12 bytes each
        ASSERT_TRUE(image.SetDimmedBitmap(bitmap));
        EXPECT_EQ(canvas_pixel(*image.ImageCanvas(), 1, 1), (std::array<int, 3>{c.shown, c.shown, c.shown}));
        DeleteObject(bitmap);
    }
}

TEST_F(WelcomePage, TheOverlayFollowsTheWindowAndThePictureIsNeverEnlarged) {
    show();
    CQB_VemoTransparentBgUI* overlay = window_->GetWelcomeOverlay();
    RECT window_rect{};
    GetWindowRect(window_->GetHwnd(), &window_rect);
    RECT client{};
    GetClientRect(window_->GetHwnd(), &client);
    const int w = client.right;
    const int h = client.bottom;
    struct Case {
        const char* name;
        int dw, dh;
        RECT picture;  // where the picture lies in the new client area
    };
    const Case cases[] = {
        {"enlarged", 100, 80, {50, 40, 50 + w, 40 + h}},
        // Shrunk by a quarter in width: the picture follows at three quarters, centred.
        {"shrunk", -w / 4, 0, {0, (h - h * 3 / 4) / 2, w * 3 / 4, (h - h * 3 / 4) / 2 + h * 3 / 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowPos(window_->GetHwnd(), HWND(), 0, 0, window_rect.right - window_rect.left + c.dw,
                     window_rect.bottom - window_rect.top + c.dh, SWP_NOMOVE | SWP_NOZORDER);
        ui_.pump();
        RECT now{};
        GetClientRect(window_->GetHwnd(), &now);
        EXPECT_EQ(welcome_rect_in_parent(overlay->GetHwnd()), now);
        const RECT& dest = overlay->Image().DestRect();
        EXPECT_NEAR(dest.left, c.picture.left, 2);
        EXPECT_NEAR(dest.top, c.picture.top, 2);
        EXPECT_NEAR(dest.right - dest.left, c.picture.right - c.picture.left, 2);
        EXPECT_NEAR(dest.bottom - dest.top, c.picture.bottom - c.picture.top, 2);
    }
}

TEST_F(WelcomePage, ClearRecentEmptiesTheThumbnailsAndTheHoverTextAtOnce) {
    CQB_VemoRecentProjects* stored = SettingsRecentProjects(GetAppSettings());
    ASSERT_NE(stored, nullptr);
    stored->Clear();
    // Missing files are dropped from the list, so these exist.
    make_recovered({"first.plyx5", "second.plyx5", "third.plyx5"});
    stored->Add(CQB_FilePath((recovery_ / "second.plyx5").wstring()));
    stored->Add(CQB_FilePath((recovery_ / "first.plyx5").wstring()));
    window_->GetRecentProjectsMenu().GetList().Assign(*stored);
    CQB_VemoWelcomeUI& page = show();
    ASSERT_EQ(page.Recent().Files().size(), 2u);
    const RECT cell = page.Recent().CellRect(0);
    ui_.move(page.Recent().GetHwnd(), {cell.left + 5, cell.top + 5});
    EXPECT_FALSE(page.HoverText().GetText().empty());
    EXPECT_EQ(page.HoverText().GetText(), page.Recent().Files()[0].GetFileName());

    ui_.click(GetDlgItem(page.GetHwnd(), CQB_VemoWelcomeUI::kClearRecent));
    EXPECT_TRUE(page.Recent().Files().empty());
    EXPECT_EQ(page.HoverText().GetText(), L"");
    EXPECT_EQ(window_->GetRecentProjectsMenu().GetList().size(), 0u);

    // A press on a recent project opens it with flags 0.
    stored->Add(CQB_FilePath((recovery_ / "third.plyx5").wstring()));
    window_->GetRecentProjectsMenu().GetList().Assign(*stored);
    window_->ShowWelcomePage(false);
    CQB_VemoWelcomeUI& again = show();
    ui_.press(again.Recent().GetHwnd(), {cell.left + 5, cell.top + 5});
    ui_.release(again.Recent().GetHwnd(), {cell.left + 5, cell.top + 5});
    ASSERT_EQ(window().opened.size(), 1u);
    EXPECT_EQ(window().opened[0],
              (std::pair<std::string, std::uint32_t>{(recovery_ / "third.plyx5").string(), 0}));
}

TEST_F(WelcomePage, RecoveredProjectsListsTheRecoveryFilesAndEnterKeepsItOpen) {
    make_recovered({"2026_12_15_10_00_00.plyx5", "notes.txt", "2026_12_14_09_00_00.plyx5"});
    std::vector<std::wstring> listed;
    const INT_PTR result = run_recovered([&](CQB_VemoRecoveredDocsUI& dialog) {
        for (std::size_t i = 0; i < dialog.Thumbs().Files().size(); ++i) {
            listed.push_back(dialog.Thumbs().Files()[i].GetFileName());
        }
        // What Enter sends the window.
        SendMessageW(dialog.GetHwnd(), WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"2026_12_14_09_00_00.plyx5",
                                                 L"2026_12_15_10_00_00.plyx5"}));
    EXPECT_EQ(result, IDCANCEL) << "Enter did not close it; Cancel did";
    EXPECT_EQ(shown_at_end_, 2u);
    EXPECT_TRUE(window().opened.empty());
}

TEST_F(WelcomePage, APressOnAThumbnailOpensItAsACopyAndAnEmptyCellDoesNothing) {
    make_recovered({"a.plyx5", "b.plyx5"});
    struct Case {
        const char* name;
        int cell;
        INT_PTR result;
        std::vector<std::pair<std::string, std::uint32_t>> opened;
    };
    const Case cases[] = {
        {"second thumbnail", 1, IDOK, {{(recovery_ / "b.plyx5").string(), 1u}}},
        {"empty cell after the last", 2, IDCANCEL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window().opened.clear();
        const INT_PTR result = run_recovered(
            [&](CQB_VemoRecoveredDocsUI& dialog) { press(dialog.Thumbs(), c.cell); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(window().opened, c.opened);
    }
}

TEST_F(WelcomePage, RemoveAllAsksMovesToTheTrashAndReportsWhatStays) {
    struct Case {
        const char* name;
        int answer;
        const char* refused;  // the file the remover cannot take, or none
        std::vector<std::string> left;
        std::size_t boxes;   // the question and the report
        bool ended;
    };
    const Case cases[] = {
        {"yes", IDYES, nullptr, {}, 1, true},
        {"one refused", IDYES, "b.plyx5", {"b.plyx5"}, 2, false},
        {"no", IDNO, nullptr, {"a.plyx5", "b.plyx5"}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_recovered({"a.plyx5", "b.plyx5"});
        MessageBoxAnswers answers(ui_);
        // Made modeless, so the boxes run in the test's own loop.
        CQB_VemoRecoveredDocsUI dialog(window_.get());
        if (c.refused) {
            dialog.remover = [&](const CQB_FilePath& path) {
                return path.GetPathUtf8() != (recovery_ / c.refused).string() &&
                       CQB_VemoRecoveredDocsUI::DefaultRemover()(path);
            };
        }
        ASSERT_TRUE(dialog.CreateModeless(nullptr,
                                          MAKEINTRESOURCEW(CQB_VemoRecoveredDocsUI::kResource),
                                          window_->GetHwnd(), CQB_VemoRecoveredDocsUI::kDialogNumber));
        answers.answer(c.answer == IDYES && c.refused ? std::vector<int>{IDYES, IDOK}
                                                      : std::vector<int>{c.answer});
        ui_.click(GetDlgItem(dialog.GetHwnd(), CQB_VemoRecoveredDocsUI::kRemoveAll));
        ui_.pump();
        EXPECT_EQ(dialog.IsEnded(), c.ended);
        EXPECT_EQ(left_in_recovery(), c.left);
        ASSERT_EQ(answers.seen.size(), c.boxes);
        EXPECT_EQ(answers.seen[0].text, "Remove all recovered projects? They cannot be opened again.");
        if (c.boxes > 1) {
            EXPECT_EQ(answers.seen[1].text,
                      "1 recovered projects could not be removed; they are still listed.");
            EXPECT_EQ(dialog.Thumbs().Files().size(), 1u) << "the refused file stays listed";
        }
        if (c.answer == IDYES && !c.refused) {
            EXPECT_TRUE(fs::exists(fs::path(temp_.path()) / "data/Trash/files/a.plyx5"));
            // Opened again, the window lists nothing.
            EXPECT_TRUE(CQB_VemoRecoveredDocsUI::RecoveredFiles().empty());
        }
        dialog.DestroyOwnWindow();
        ui_.pump();
        for (const std::string& name : left_in_recovery()) {
            fs::remove(recovery_ / name);
        }
    }
}

TEST_F(WelcomePage, RecoveredProjectsKeepsItsControlsOnTheEdgesWhenResized) {
    make_recovered({"a.plyx5"});
    run_recovered([&](CQB_VemoRecoveredDocsUI& dialog) {
        const HWND hwnd = dialog.GetHwnd();
        const RECT thumbs = welcome_rect_in_parent(dialog.Thumbs().GetHwnd());
        const RECT bar = welcome_rect_in_parent(dialog.ScrollBar().GetHwnd());
        const RECT remove = welcome_rect_in_parent(dialog.RemoveAll().GetHwnd());
        RECT frame{};
        GetWindowRect(hwnd, &frame);
        struct Case {
            const char* name;
            int dw, dh;
            int moved_x, moved_y;  // what each anchor follows
        };
        const Case cases[] = {{"enlarged", 100, 80, 100, 80}, {"shrunk", -60, -40, 0, 0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SetWindowPos(hwnd, HWND(), 0, 0, frame.right - frame.left + c.dw,
                         frame.bottom - frame.top + c.dh, SWP_NOMOVE | SWP_NOZORDER);
            ui_.pump();
            const RECT t = welcome_rect_in_parent(dialog.Thumbs().GetHwnd());
            const RECT b = welcome_rect_in_parent(dialog.ScrollBar().GetHwnd());
            const RECT r = welcome_rect_in_parent(dialog.RemoveAll().GetHwnd());
            EXPECT_EQ(t, (RECT{thumbs.left, thumbs.top, thumbs.right + c.moved_x,
                               thumbs.bottom + c.moved_y}));
            EXPECT_EQ(b, (RECT{bar.left + c.moved_x, bar.top, bar.right + c.moved_x,
                               bar.bottom + c.moved_y}));
            EXPECT_EQ(r, (RECT{remove.left, remove.top + c.moved_y, remove.right,
                               remove.bottom + c.moved_y}));
        }
    });
}

TEST_F(WelcomePage, AProjectRestoredAtStartComesUpOverThePageOnceTheWindowShows) {
    // The start-up: the window not shown yet, no design open, one record of a run that crashed.
    ShowWindow(window_->GetHwnd(), SW_HIDE);
    window_->GetDataList()->SetCurrentDocument(nullptr);
    ASSERT_TRUE(write_recovery_record(in_root(std::to_string(ended_process_id()) + "/1"), true));
    MessageBoxAnswers answers(ui_);
    answers.answer({IDYES});
    EXPECT_TRUE(window_->CheckRecovery());
    ui_.pump();
    EXPECT_EQ(window_->GetRecoveredDocumentCount(), 1);
    ASSERT_NE(window_->GetWelcomePage(), nullptr) << "without a design the page is laid";
    EXPECT_EQ(left_in_recovery().size(), 1u);

    struct Seen {
        std::wstring caption;
        HWND owner;
        bool page_shown = false;
    };
    std::vector<Seen> seen;
    ShowWindow(window_->GetHwnd(), SW_SHOW);
    ui_.pump();
    ui_.when_active([&](HWND active) {
        CQB_VemoWelcomeUI* page = window_->GetWelcomePage();
        seen.push_back({window_text(active), GetWindow(active, GW_OWNER),
                        page && IsWindowVisible(page->GetHwnd())});
        click_in(active, IDCANCEL);
    });
    window_->ShowWelcomePageAgain();
    ui_.pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, L"Recovered Projects");
    EXPECT_EQ(seen[0].owner, window_->GetHwnd());
    EXPECT_TRUE(seen[0].page_shown) << "the window comes up over the page";
    // Cancel leaves the page; laid again later, the window does not come back.
    ASSERT_NE(window_->GetWelcomePage(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window_->GetWelcomePage()->GetHwnd()));
    EXPECT_EQ(window_->GetRecoveredDocumentCount(), 0);
    window_->ShowWelcomePageAgain();
    ui_.pump();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(left_in_recovery().size(), 1u) << "Cancel removes nothing";
}

TEST_F(WelcomePage, EachStepOfShowingAndHidingIsNamedInTheStartUpLog) {
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(temp_.wat("startup.log"))));
    SetStartupLog(&log);
    show();
    window_->ShowWelcomePage(false);
    SetStartupLog(nullptr);
    RECT client{};
    GetClientRect(window_->GetHwnd(), &client);
    const std::string size = std::to_string(client.right) + "," + std::to_string(client.bottom);
    const std::vector<std::string> menus = {"File menu",   "Edit menu",   "data",
                                            "page menu",   "path menu",   "text menu",
                                            "view menu",   "cutter menu", "window menu",
                                            "object menu", "undo menu"};
    std::vector<std::string> expected = menus;
    for (const char* line :
         {"select", "capture", "toolbar", "project bar", "mat", "page bar", "tools", "footer",
          "statusbar", "prop", "prop bar", "props", "parent", "transbg", "set image", "select"}) {
        expected.push_back(line);
    }
    expected.push_back("bounds 0,0, " + std::to_string(client.right) + ", " +
                       std::to_string(client.bottom));
    for (const char* line :
         {"transshow", "create welcome", "load", "show", "save", "recover", "welcome done"}) {
        expected.push_back(line);
    }
    expected.insert(expected.end(), menus.begin(), menus.end());
    expected.push_back("welcome done");
    // The lines with handles vary; their place is checked by their start. The dialogs' own
    // creation lines are not the page's.
    std::istringstream text(temp_.read("startup.log"));
    std::vector<std::string> lines;
    std::vector<std::string> handles;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("InitDlg", 0) == 0) {
            continue;
        }
        if (line.rfind("dib ", 0) == 0 || line.rfind("delete ", 0) == 0) {
            handles.push_back(line.substr(0, line.find_last_of(' ')));
        } else if (line.rfind("bmp ", 0) == 0) {
            EXPECT_EQ(line, "bmp " + size);
        } else {
            lines.push_back(line);
        }
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(handles, (std::vector<std::string>{"dib", "delete", "delete 2"}));
}

TEST_F(WelcomePage, TheStillIsTheShownWindowWithEveryChannelDimmed) {
    // What the window showed, read from its backing surface before the page came.
    platform::paint_pending();
    cairo_surface_t* surface = platform::backing_surface(window_->GetHwnd());
    ASSERT_NE(surface, nullptr);
    cairo_surface_flush(surface);
    RECT client{};
    GetClientRect(window_->GetHwnd(), &client);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    ASSERT_GE(cairo_image_surface_get_width(surface), client.right);
    ASSERT_GE(cairo_image_surface_get_height(surface), client.bottom);
    const std::vector<unsigned char> shown(data, data + static_cast<std::size_t>(stride) *
                                                           cairo_image_surface_get_height(surface));

    show();
    CQB_MemoryCanvas* still = window_->GetWelcomeOverlay()->Image().ImageCanvas();
    ASSERT_TRUE(still && still->record);
    ASSERT_EQ(still->width, client.right);
    ASSERT_EQ(still->height, client.bottom);
    int brightest = 0;
    int wrong = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            const unsigned char* px = &shown[static_cast<std::size_t>(stride) * y + x * 4];
            const std::array<int, 3> expected{px[0] * 25 / 255, px[1] * 25 / 255,
                                              px[2] * 25 / 255};
            brightest = std::max({brightest, int(px[0]), int(px[1]), int(px[2])});
            if (canvas_pixel(*still, x, y) != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(brightest, 200) << "a window of light bars, so the dimming shows";
}

}  // namespace
}  // namespace tarnix::test
