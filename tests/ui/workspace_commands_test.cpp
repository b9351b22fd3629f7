// The main window's command dispatch in its range order, the hand-over from other processes with
// its checks, the owner-drawn menu measurement and the tooltip texts.
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/settings_services.h"
#include "core/settings/workspace_layout.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/data_list.h"
#include "document/doc/document.h"
#include "document/instance/app_folders.h"
#include "document/objects/containers.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/weed_box.h"
#include "framework/controls/address_opener.h"
#include "framework/controls/menu.h"
#include "framework/controls/web_browser.h"
#include "document/page/page.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_codec.h"
#include "formats/project/undo_codec.h"
#include "document/text/font.h"
#include "document/text/font_cache.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/net/handover.h"
#include "platform/sys/user_groups.h"
#include "platform/win/clipboard.h"
#include "platform/win/window.h"
#include "platform/win/common_controls.h"
#include "platform/win/menu.h"
#include "tests/support/test_cutter.h"
#include "tests/document/document_support.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui/fake_workspace.h"
#include "tests/support/ui/stand_in_bar.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/step_action.h"
#include "ui/mainwindow/command_map.h"
#include "ui/mainwindow/open_by_extension.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// The window with what the dispatch and the hand-over call recorded.
class DispatchWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool OnInitDialog() override { return true; }
    void SetFont(CQB_VemoFont* font, int index, std::uint32_t flags) override {
        calls.push_back("font " + std::to_string(index) + " " + std::to_string(flags));
    }
    void EndToolOperation() override { calls.push_back("end tool"); }
    void ApplyWindowLayout(int layout) override {
        calls.push_back("layout " + std::to_string(layout));
    }
    void OnFitToWindow(int) override { calls.push_back("fit"); }
    void RedrawCanvas(std::uint32_t flags) override {
        calls.push_back("redraw " + std::to_string(flags));
    }
    void SetFontSize(double size) override {
        calls.push_back("size " + std::to_string(static_cast<int>(size)));
    }
    std::unique_ptr<CQB_Dialog> CreateFontSizeDialog() override {
        calls.push_back("font size dialog");
        return {};
    }
    int ImportSvgFile(const CQB_FilePath& path, std::uint32_t flags) override {
        calls.push_back("svg " + path.GetPathUtf8() + " " + std::to_string(flags));
        return 1;
    }
    bool OpenProjectRequest(const CQB_FilePath& path, std::uint32_t flags) override {
        calls.push_back("open " + path.GetPathUtf8() + " " + std::to_string(flags));
        return true;
    }
    int ImportPdfFile(const CQB_FilePath& path) override { return record("pdf", path); }
    int ImportDxfFile(const CQB_FilePath& path) override { return record("dxf", path); }
    bool ImportFileOnWorker(const CQB_FilePath& path, const CQB_WString& filter,
                            std::uint32_t) override {
        calls.push_back("job " + name_of(path) + " " + filter.ToUtf8StdString());
        return true;
    }
    bool OpenTracedPng(const CQB_FilePath& path, bool print_and_cut) override {
        calls.push_back("traced " + name_of(path) + (print_and_cut ? " print-and-cut" : ""));
        return true;
    }
    void ImportImageFile(const CQB_FilePath& path) override { record("image", path); }
    bool ImportPlotFile(const CQB_FilePath& path) override { return record("plot", path) != 0; }
    int ImportMtcFile(const CQB_FilePath& path) override { return record("mtc", path); }
    void OpenOrderFile(int manager, const CQB_FilePath& path) override {
        calls.push_back("order " + std::to_string(manager) + " " + name_of(path));
    }
    void PlaceDesignFile(const CQB_FilePath& path) override { record("design", path); }
    void RefuseFileType(const CQB_FilePath& path) override { record("refused", path); }
    bool ImportDesignArchive(const CQB_FilePath& path) override {
        record("archive", path);
        return true;
    }
    CQB_VemoObject* BuildLibraryDesign(const CQB_VemoLibraryDropEntry&) override {
        return new CQB_VemoObject();
    }
    bool AddObjectToPage(CQB_VemoObject* object, std::uint32_t flags, double, double) override {
        // With 0x1 the page would take a copy: the caller keeps its object.
        if (!(flags & 0x1)) {
            delete object;
        }
        calls.push_back("place " + std::to_string(flags));
        return true;
    }
    static std::string name_of(const CQB_FilePath& path) {
        const std::string text = path.GetPathUtf8();
        return text.substr(text.find_last_of('/') + 1);
    }
    int record(const char* what, const CQB_FilePath& path) {
        calls.push_back(std::string(what) + " " + name_of(path));
        return 1;
    }
    void GetScrollPosition(int* horizontal, int* vertical) override {
        *horizontal = 0;
        *vertical = 100;
    }
    void SetScrollPosition(int horizontal, int vertical) override {
        calls.push_back("scroll " + std::to_string(horizontal) + " " + std::to_string(vertical));
    }
    void EnablePasteItems(bool enable) override {
        calls.push_back(std::string("paste ") + (enable ? "on" : "off"));
    }
    bool OnClose() override {
        calls.push_back("close");
        return true;
    }
    void ShowNotice(unsigned caption, const std::wstring& text) override {
        notices.emplace_back(caption, text);
    }
    std::vector<std::string> calls;
    std::vector<std::pair<unsigned, std::wstring>> notices;
};

class WorkspaceCommands : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>("canvas");
        ASSERT_TRUE(*resources_) << resources_->error;
        saved_fonts_ = g_font_lists;
        g_font_lists = &fonts_;
        saved_catalog_ = core::settings_services().cutter_catalog;
        core::settings_services().cutter_catalog = &GetCutterCatalog();
        DeleteCutterRegistries();
        window_ = std::make_unique<DispatchWindow>(test_document_list());
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("handover_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "Import");
        window_->SetHandoverImportFolder(CQB_FilePath(wide(folder_.string())));
    }
    void TearDown() override {
        window_.reset();
        GetAppSettings().window_layouts.clear();
        DeleteCutterRegistries();
        core::settings_services().cutter_catalog = saved_catalog_;
        g_font_lists = saved_fonts_;
        std::filesystem::remove_all(folder_);
        empty_test_document_list();
        resources_.reset();
        DocumentTest::TearDown();
    }

    static std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
    void add_fonts(int count) {
        for (int i = 0; i < count; ++i) {
            fonts_.availableFonts.push_back(std::make_unique<CQB_VemoFont>());
        }
    }
    void add_layouts(int count) {
        for (int i = 0; i < count; ++i) {
            GetAppSettings().window_layouts.push_back(std::make_unique<CQB_VemoWorkspaceLayout>());
        }
    }
    // The My Cutter submenu with `count` items 6600 + n.
    CQB_Menu* my_cutter_menu(int count) {
        CQB_Menu* menu = window_->GetMenuObject(kMyCutterMenuObject);
        EXPECT_TRUE(menu->CreateEmpty());
        for (int i = 0; i < count; ++i) {
            menu->AppendTextItem(6600 + i, L"cutter");
        }
        return menu;
    }
    std::string touch(const std::string& name) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path) << "<svg/>";
        return path.string();
    }
    bool command(int id) {
        window_->calls.clear();
        return window_->OnCommand(id, nullptr);
    }

    UiHarness ui_;
    std::unique_ptr<ScopedProgramResources> resources_;
    CQB_VemoFontCache fonts_;
    CQB_VemoFontCache* saved_fonts_ = nullptr;
    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    std::unique_ptr<DispatchWindow> window_;
    std::filesystem::path folder_;
};

using Calls = std::vector<std::string>;

TEST_F(WorkspaceCommands, FontLayoutAndCutterRangesFollowTheirListsInOrder) {
    add_fonts(5);
    add_layouts(3);
    my_cutter_menu(2);
    struct Case {
        int id;
        bool taken;
        Calls calls;
    };
    const Case cases[] = {
        {7000, true, {"font 0 9", "redraw 0", "end tool"}},
        {7004, true, {"font 4 9", "redraw 0", "end tool"}},
        {7005, false, {}},
        {6002, true, {"end tool", "layout 102", "fit", "end tool"}},
        {6003, false, {}},
        {6602, false, {}},
        {5999, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command(c.id), c.taken) << c.id;
        EXPECT_EQ(window_->calls, c.calls) << c.id;
    }
    EXPECT_EQ(GetAppSettings().current_workspace, 102);
}

TEST_F(WorkspaceCommands, TheSixthFontCommandSetsTheSixthFontAndRefreshesTheCanvas) {
    add_fonts(6);
    EXPECT_TRUE(command(7005));
    EXPECT_EQ(window_->calls, (Calls{"font 5 9", "redraw 0", "end tool"}));
    EXPECT_FALSE(command(7006));
}

TEST_F(WorkspaceCommands, FontsAreTriedBeforeLayouts) {
    add_fonts(10);
    add_layouts(2);
    GetAppSettings().auto_scale_mat_to_fit_window = false;
    // 6001 lies in no font id; it is the second layout.
    EXPECT_TRUE(command(6001));
    EXPECT_EQ(window_->calls, (Calls{"end tool", "layout 101", "end tool"}));
    EXPECT_EQ(GetAppSettings().current_workspace, 101);
}

TEST_F(WorkspaceCommands, ACutterIdWithoutItsCutterIsTakenAndClearsTheCurrentCutter) {
    TestCutter cutter(0, L"testco", L"TestCo", {L"T1"});
    CQB_VemoCutterRegistry* user = CreateCutterRegistry(cutting::kUserCutterRegistryId);
    user->AddCutter(&cutter);
    user->SetCurrentCutter(&cutter);
    CQB_Menu* menu = my_cutter_menu(3);
    CheckMenuItem(menu->GetHandle(), 6600, MF_BYCOMMAND | MF_CHECKED);

    EXPECT_TRUE(command(6602));
    EXPECT_EQ(user->GetCurrentCutter(), nullptr);
    EXPECT_EQ(GetMenuState(menu->GetHandle(), 6602, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu->GetHandle(), 6600, MF_BYCOMMAND) & MF_CHECKED, 0u);

    EXPECT_TRUE(command(6600));
    EXPECT_EQ(user->GetCurrentCutter(), &cutter);
    DeleteCutterRegistries();
}

TEST_F(WorkspaceCommands, FixedIdsOfTheWindow) {
    struct Case {
        int id;
        bool taken;
        Calls calls;
    };
    const Case cases[] = {
        {33176, true, {"redraw 1"}},
        {33371, true, {"redraw 1"}},
        {32942, true, {}},
        {33030, true, {"size 1"}},
        {33039, true, {"size 10"}},
        {33019, true, {"font size dialog"}},
        {33231, true, {}},
        {40000, false, {}},
        {7000, false, {}},
        // A dismissed context menu.
        {0, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command(c.id), c.taken) << c.id;
        EXPECT_EQ(window_->calls, c.calls) << c.id;
    }
}

TEST_F(WorkspaceCommands, DroppedFilesGoByTheirExtensionWhateverItsCase) {
    struct Case {
        const wchar_t* path;
        Calls calls;
    };
    const Case cases[] = {
        {L"/d/a.SVG", {"svg /d/a.SVG 0"}},
        {L"/d/b.pec", {"job b.pec *.pes"}},
        {L"/d/c.zip", {"archive c.zip"}},
        {L"/d/d.png", {"traced d.png print-and-cut"}},
        {L"/d/e.PLYX5", {"open /d/e.PLYX5 4"}},
        {L"/d/f.jpeg", {"image f.jpeg"}},
        {L"/d/g.vemo", {"design g.vemo"}},
        {L"/d/h.xyz", {"refused h.xyz"}},
        {L"/d/i.Dst", {"job i.Dst *.dst"}},
        {L"/d/j.pdf", {"pdf j.pdf"}},
        {L"/d/k.eps", {"job k.eps *.eps"}},
        {L"/d/l.fcm", {"job l.fcm *.fcm"}},
        {L"/d/noext", {"refused noext"}},
        {L"/d/m.DWG", {"job m.DWG *.dwg"}},
        {L"/d/n.ps", {"refused n.ps"}},
    };
    for (const Case& c : cases) {
        window_->calls.clear();
        window_->OnDropFile(CQB_FilePath(c.path), 0, 0);
        EXPECT_EQ(window_->calls, c.calls) << CQB_WString(c.path).ToUtf8StdString();
    }
}

// A dropped file is read as the Import command reads it: the drawing program's files keep their
// way on to the PDF reader, a plot file places itself.
TEST_F(WorkspaceCommands, ADroppedFileIsReadAsAnImportedOne) {
    struct Case {
        const wchar_t* path;
        Calls calls;
    };
    const Case cases[] = {
        {L"/d/a.AI", {"job a.AI *.ai"}},
        {L"/d/b.plt", {"plot b.plt"}},
        {L"/d/c.mtc", {"mtc c.mtc"}},
        {L"/d/d.wpc", {"job d.wpc *.wpc"}},
        {L"/d/e.tx5", {"open /d/e.tx5 4"}},
        {L"/d/f.plyx", {}},
        {L"/d/g.mds", {}},
        {L"/d/h.vemoorder", {"order 0 h.vemoorder"}},
        {L"/d/i.vemoorder2", {"order 1 i.vemoorder2"}},
        {L"/d/j.vemo2", {"design j.vemo2"}},
        {L"/d/k.svgz", {"svg /d/k.svgz 0"}},
    };
    for (const Case& c : cases) {
        window_->calls.clear();
        window_->OnDropFile(CQB_FilePath(c.path), 0, 0);
        EXPECT_EQ(window_->calls, c.calls) << CQB_WString(c.path).ToUtf8StdString();
    }
}

TEST(OpenByExtension, EachRouteTakesItsOwnExtensionsAndTheWorkerItsPatterns) {
    using tarnix::ui::open_row;
    struct Case {
        const wchar_t* extension;
        bool imported;
        bool dropped;
        bool command_line;
        bool into_document;
    };
    for (const Case& c :
         {Case{L"plyx", true, false, true, false}, Case{L"TX5", false, true, true, false},
          Case{L"tx6", false, false, false, false}, Case{L"zip", false, true, false, false},
          Case{L"mds", true, false, false, false}, Case{L"svg", true, true, false, true},
          Case{L"PLYX5", true, true, true, true}, Case{L"plyx6", true, true, true, true},
          Case{L"plyx4", true, true, true, false}, Case{L"svgz", true, true, false, false},
          Case{L"pdf", true, true, false, false}, Case{L"DWG", true, true, false, false},
          Case{L"vemoorder", true, true, true, false}, Case{L"VEMOORDER2", true, true, true, false},
          Case{L"", false, false, false, false}}) {
        const std::string name = CQB_WString(c.extension).ToUtf8StdString();
        EXPECT_EQ(open_row(c.extension, tarnix::ui::kOpenByImport) != nullptr, c.imported) << name;
        EXPECT_EQ(open_row(c.extension, tarnix::ui::kOpenByDrop) != nullptr, c.dropped) << name;
        EXPECT_EQ(open_row(c.extension, tarnix::ui::kOpenByCommandLine) != nullptr,
                  c.command_line)
            << name;
        EXPECT_EQ(open_row(c.extension, tarnix::ui::kOpenIntoDocument) != nullptr,
                  c.into_document)
            << name;
    }
    using R = CQB_VemoDialogHost::ImportReader;
    struct Pattern {
        const wchar_t* filter;
        std::optional<R> reader;
    };
    for (const Pattern& p : {Pattern{L"*.ai", R::kPostScript}, Pattern{L"*.pes", R::kEmbroidery},
                             Pattern{L"*.plt", R::kPlt}, Pattern{L"*.svg", R::kSvg},
                             Pattern{L"*.mtc", R::kMtc}, Pattern{L"*.PDF", std::nullopt},
                             Pattern{L"*.svgz", std::nullopt}, Pattern{L"*.pec", std::nullopt},
                             Pattern{L"*.png", std::nullopt}, Pattern{L"*.dwg", R::kDxf}}) {
        const tarnix::ui::OpenRow* row = tarnix::ui::worker_row(CQB_WString(p.filter));
        const std::string name = CQB_WString(p.filter).ToUtf8StdString();
        ASSERT_EQ(row != nullptr, p.reader.has_value()) << name;
        if (row != nullptr) {
            EXPECT_EQ(row->reader, *p.reader) << name;
        }
    }
}

TEST_F(WorkspaceCommands, LibraryItemsArePlacedWithFlagsByTheirPlace) {
    using Entry = CQB_VemoLibraryDropEntry;
    const Entry design{Entry::kDesign, CQB_FilePath(L"/lib/a.vemo")};
    const Entry project{Entry::kProject, CQB_FilePath(L"/lib/p.plyx5")};
    struct Case {
        std::vector<Entry> items;
        Calls calls;
    };
    // Each placement without a step of its own (0x80): the drop is one step.
    const Case cases[] = {
        {{design}, {"place 385"}},
        {{design, design, design}, {"place 1409", "place 1665", "place 641"}},
        {{project}, {"open /lib/p.plyx5 0"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        window_->calls.clear();
        EXPECT_TRUE(window_->PlaceLibraryItems(&c.items, 10, 10));
        EXPECT_EQ(window_->calls, c.calls);
    }
    EXPECT_FALSE(window_->PlaceLibraryItems(nullptr, 0, 0));
}

TEST_F(WorkspaceCommands, TheWheelScrollsTheCanvasOneStepOverTheCanvasOnly) {
    ASSERT_TRUE(window_->CreateFromResource());
    std::vector<int> made;
    window_->SetStartupBars(std::make_unique<StandInBar>(1920, 3920, &made),
                            std::make_unique<StandInBar>(1898, 3898, &made),
                            std::make_unique<StandInBar>(1899, 3899, &made),
                            std::make_unique<StandInBar>(1939, 3939, &made));
    window_->SetProjectBar(std::make_unique<CQB_Control>());
    ASSERT_TRUE(window_->BindControls());
    ShowWindow(window_->GetHwnd(), SW_SHOW);
    ui_.pump();
    auto centre = [this](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(window_->GetHwnd(), id), &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    struct Case {
        int item;
        short delta;
        Calls calls;
    };
    const Case cases[] = {
        {CQB_VemoWorkspaceDialog::kCanvasItem, 120, {"scroll 0 90"}},
        {CQB_VemoWorkspaceDialog::kCanvasItem, -480, {"scroll 0 110"}},
        {CQB_VemoWorkspaceDialog::kPageBarItem, 120, {}},
    };
    for (const Case& c : cases) {
        const POINT at = centre(c.item);
        MSG msg{};
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = static_cast<WPARAM>(static_cast<std::uint16_t>(c.delta)) << 16;
        msg.lParam = static_cast<LPARAM>((static_cast<std::uint32_t>(at.y & 0xffff) << 16) |
                                         static_cast<std::uint32_t>(at.x & 0xffff));
        window_->calls.clear();
        EXPECT_FALSE(window_->OnMessage(&msg));
        EXPECT_EQ(window_->calls, c.calls) << c.item << " " << c.delta;
    }
}

TEST_F(WorkspaceCommands, ClipboardTextEnablesPasteAndABitmapAloneDoesNot) {
    using Items = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;
    struct Case {
        Items items;
        Calls calls;
    };
    const Case cases[] = {
        {Items{{"UTF8_STRING", {'h', 'i'}}}, {"paste on"}},
        {Items{{"image/png", {1, 2, 3}}}, {}},
    };
    for (const Case& c : cases) {
        ui_.backend().inject_clipboard(c.items);
        MSG msg{};
        msg.message = WM_CLIPBOARDUPDATE;
        window_->calls.clear();
        EXPECT_FALSE(window_->OnMessage(&msg));
        EXPECT_EQ(window_->calls, c.calls);
    }
}

TEST_F(WorkspaceCommands, TooltipTextsComeFromTheStringTable) {
    struct Case {
        UINT_PTR id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {32825, L"Shapes Library"}, {33420, L"Load/Unload Mat"}, {57600, L"New Project"},
        {33309, L"Store"}, {12345, L""},
    };
    for (const Case& c : cases) {
        NMTTDISPINFOW info;
        info.hdr.code = TTN_GETDISPINFOW;
        info.hdr.idFrom = c.id;
        EXPECT_FALSE(window_->OnNotify(0, &info));
        EXPECT_STREQ(info.lpszText, c.text) << c.id;
    }
}

TEST_F(WorkspaceCommands, OwnerDrawnMenuItemsMeasure300By20) {
    for (UINT id : {7000u, 33030u}) {
        MEASUREITEMSTRUCT item{};
        item.CtlType = ODT_MENU;
        item.itemID = id;
        MSG msg{};
        msg.message = WM_MEASUREITEM;
        msg.lParam = reinterpret_cast<LPARAM>(&item);
        EXPECT_FALSE(window_->OnMessage(&msg));
        EXPECT_EQ(item.itemWidth, 300u);
        EXPECT_EQ(item.itemHeight, 20u);
    }
}

TEST_F(WorkspaceCommands, HandOverKind1000ImportsANameOfTheImportFolderOnly) {
    touch("Import/abc.svg");
    touch("outside.svg");
    std::filesystem::create_symlink(folder_ / "outside.svg", folder_ / "Import" / "link.svg");
    const std::string import = (folder_ / "Import" / "abc.svg").string();
    EXPECT_TRUE(window_->OnCopyData(1000, L"abc"));
    EXPECT_EQ(window_->calls, (Calls{"svg " + import + " 0"}));
    for (const wchar_t* name : {L"../outside", L"a/b", L"..", L".", L"a\\b", L"", L"link"}) {
        window_->calls.clear();
        EXPECT_FALSE(window_->OnCopyData(1000, name));
        EXPECT_TRUE(window_->calls.empty());
    }
}

TEST_F(WorkspaceCommands, HandOverPathsOpenRegularFilesOnly) {
    const std::string project = touch("p.plyx5");
    const std::string plyx6 = touch("a.plyx6");
    const std::string svg = touch("b.svg");
    const std::string capitals = touch("c.PLYX5");
    // Only the two newest projects open; any other file goes to the SVG reader.
    const std::string older = touch("d.plyx4");
    struct Case {
        std::uint32_t kind;
        std::string path;
        bool done;
        Calls calls;
    };
    const Case cases[] = {
        {1002, project, true, {"open " + project + " 4"}},
        {1002, folder_.string(), false, {}},
        {1002, (folder_ / "missing.plyx5").string(), false, {}},
        {1012, plyx6, true, {"open " + plyx6 + " 2"}},
        {1012, svg, true, {"svg " + svg + " 520"}},
        {1012, capitals, true, {"open " + capitals + " 2"}},
        {1012, older, true, {"svg " + older + " 520"}},
        {1012, folder_.string(), false, {}},
        {1011, svg, false, {}},
        {4242, svg, false, {}},
    };
    for (const Case& c : cases) {
        window_->calls.clear();
        EXPECT_EQ(window_->OnCopyData(c.kind, wide(c.path)), c.done) << c.kind << " " << c.path;
        EXPECT_EQ(window_->calls, c.calls) << c.kind << " " << c.path;
    }
}

TEST_F(WorkspaceCommands, CopyDataPayloadsAreCheckedBeforeUse) {
    touch("Import/abc.svg");
    struct Case {
        std::vector<std::uint8_t> bytes;
        bool imported;
    };
    const Case cases[] = {
        {{'a', 0, 'b', 0, 'c', 0}, true},
        {{'a', 0, 'b', 0, 'c', 0, 0, 0}, true},
        {{'a', 0, 'b', 0, 'c'}, false},
        {{'a', 0, 0, 0, 'c', 0}, false},
        {{'a', 0, 0x00, 0xDC, 'c', 0}, false},
        {std::vector<std::uint8_t>(70 * 1024, 'a'), false},
    };
    for (const Case& c : cases) {
        window_->calls.clear();
        COPYDATASTRUCT data;
        data.dwData = 1000;
        data.cbData = static_cast<DWORD>(c.bytes.size());
        data.lpData = const_cast<std::uint8_t*>(c.bytes.data());
        MSG msg{};
        msg.message = WM_COPYDATA;
        msg.lParam = reinterpret_cast<LPARAM>(&data);
        EXPECT_FALSE(window_->OnMessage(&msg));
        EXPECT_EQ(!window_->calls.empty(), c.imported) << c.bytes.size();
    }
}

TEST_F(WorkspaceCommands, TheHandOverSocketLetsOnlyTheSameUserIn) {
    touch("Import/abc.svg");
    struct Case {
        uid_t peer;
        std::vector<std::uint8_t> bytes;
        bool imported;
    };
    std::vector<std::uint8_t> big = platform::write_handover_message(1000, L"abc");
    big[5] = 0x18;  // 70 KiB announced
    big[6] = 0x01;
    const Case cases[] = {
        {::geteuid(), platform::write_handover_message(1000, L"abc"), true},
        {::geteuid() + 1, platform::write_handover_message(1000, L"abc"), false},
        {::geteuid(), platform::write_handover_message(1000, L"../abc"), false},
        {::geteuid(), big, false},
        {::geteuid(), {0xE8, 0x03, 0, 0, 3, 0, 0, 0, 'a', 0, 'b'}, false},
    };
    for (const Case& c : cases) {
        int pair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        ASSERT_EQ(::send(pair[1], c.bytes.data(), c.bytes.size(), 0),
                  static_cast<ssize_t>(c.bytes.size()));
        ::shutdown(pair[1], SHUT_WR);
        const uid_t peer = c.peer;
        platform::HandoverReader reader(
            [peer](int, uid_t* uid) {
                *uid = peer;
                return true;
            },
            50);
        window_->calls.clear();
        EXPECT_EQ(window_->OnHandoverConnection(pair[0], reader), c.imported);
        EXPECT_EQ(!window_->calls.empty(), c.imported);
        ::close(pair[0]);
        ::close(pair[1]);
    }
}

TEST_F(WorkspaceCommands, TheHandOverListenerChecksTheKernelsPeerUser) {
    const std::string path = (folder_ / "handover").string();
    std::string error;
    const int listener = platform::listen_local(path, &error);
    ASSERT_GE(listener, 0) << error;
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const int client = platform::connect_local(path);
    ASSERT_GE(client, 0);
    const int server = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(server, 0);
    uid_t uid = 12345;
    EXPECT_TRUE(platform::local_peer_uid(server, &uid));
    EXPECT_EQ(uid, ::geteuid());
    for (int fd : {server, client, listener}) {
        ::close(fd);
    }
}

TEST_F(WorkspaceCommands, AFileHandedOverThroughTheSocketReachesTheWindow) {
    touch("Import/abc.svg");
    const std::filesystem::path runtime = folder_ / "run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved_text = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ASSERT_TRUE(window_->CreateFromResource());
    const bool opened = window_->OpenHandoverSocket();
    saved ? ::setenv("XDG_RUNTIME_DIR", saved_text.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(opened);
    EXPECT_EQ(window_->GetHandoverSocketPath(), (runtime / "tarnix" / "handover").string());
    struct stat st{};
    ASSERT_EQ(::stat((runtime / "tarnix").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    window_->calls.clear();
    const int client = platform::connect_local(window_->GetHandoverSocketPath());
    ASSERT_GE(client, 0);
    const std::vector<std::uint8_t> bytes = platform::write_handover_message(1000, L"abc");
    ASSERT_EQ(::send(client, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(client);
    for (int i = 0; i < 200 && window_->calls.empty(); ++i) {
        ui_.pump();
        ::usleep(5000);
    }
    EXPECT_EQ(window_->calls, (Calls{"svg " + (folder_ / "Import" / "abc.svg").string() + " 0"}));
}

TEST_F(WorkspaceCommands, ImmediateExitWritesTheAutosaveOfAChangedDocumentFirst) {
    auto owned = std::make_unique<CQB_VemoDocument>();
    CQB_VemoDocument* document = add_current_test_document(std::move(owned));
    ASSERT_TRUE(document);
    document->pages.push_back(std::make_unique<CQB_VemoPage>(document));
    document->current_page = document->pages.back().get();
    formats::install_undo_codec();
    CQB_UndoManager_Vemo& history = document->GetUndoManager();
    history.AddAction(std::make_unique<StepAction>());
    ASSERT_GT(history.GetCount(), 0u);
    // What the first action's autosave wrote goes, so only the exit can write it again.
    const std::filesystem::path folder(history.GetFolder().GetPathUtf8());
    auto written = [&folder] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    };
    for (const std::string& name : written()) {
        std::filesystem::remove_all(folder / name);
    }
    GetAppSettings().recover_crash = true;

    MSG msg{};
    msg.message = CQB_VemoWorkspaceDialog::kImmediateExitMessage;
    window_->calls.clear();
    EXPECT_FALSE(window_->OnMessage(&msg));
    EXPECT_EQ(window_->calls, (Calls{"close"}));
    EXPECT_FALSE(written().empty());
    EXPECT_TRUE(GetAppSettings().recover_crash);
    document::set_undo_codec(nullptr);
}

// A dialog that records how it was run and that it was deleted.
class RecordingCommandDialog : public CQB_Dialog {
public:
    explicit RecordingCommandDialog(std::vector<std::string>* log) : log_(log) {}
    ~RecordingCommandDialog() override { log_->push_back("deleted"); }
    INT_PTR DoModal(void*, LPCWSTR template_name, HWND, int number, ClosedHandler) override {
        log_->push_back("run " + std::to_string(reinterpret_cast<std::uintptr_t>(template_name)) +
                        " " + std::to_string(number));
        return 1;
    }

private:
    std::vector<std::string>* log_;
};

TEST_F(WorkspaceCommands, EachLauncherRunsItsDialogFromItsResourceAndDeletesIt) {
    using Launcher = CQB_VemoWorkspaceDialog::Launcher;
    const std::pair<Launcher, std::string> cases[] = {
        {Launcher::kSignIn, "run 465 2174"},        {Launcher::kMove, "run 851 2117"},
        {Launcher::kRotate, "run 852 2118"},        {Launcher::kResize, "run 853 2119"},
        {Launcher::kDuplicate, "run 381 2130"},     {Launcher::kShadowLayer, "run 818 2154"},
        {Launcher::kRhinestone, "run 388 2137"},    {Launcher::kLattice, "run 392 2139"},
        {Launcher::kTiling, "run 648 2960"},        {Launcher::kBridge, "run 747 2963"},
        {Launcher::kSimplify, "run 375 2131"},      {Launcher::kPageProperties, "run 263 2106"},
        {Launcher::kNotPurchased, "run 608 2954"},
    };
    for (const auto& [launcher, expected] : cases) {
        EXPECT_EQ(window_->RunLauncher(launcher, nullptr), 0);
        std::vector<std::string> log;
        EXPECT_EQ(window_->RunLauncher(launcher, std::make_unique<RecordingCommandDialog>(&log)),
                  1);
        EXPECT_EQ(log, (std::vector<std::string>{expected, "deleted"}));
    }
    std::vector<std::string> log;
    window_->RunSimplifyDialog(std::make_unique<RecordingCommandDialog>(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"run 375 2131", "deleted"}));
}

// The Weeding dialog: OK hands over a box from (1, 1) to (3, 2) inches.
class FakeWeedCommandDialog : public CQB_VemoWeedDialogBase {
public:
    FakeWeedCommandDialog(INT_PTR answer, std::string* run) : answer_(answer), run_(run) {}
    INT_PTR DoModal(void*, LPCWSTR template_name, HWND, int number, ClosedHandler) override {
        *run_ = std::to_string(reinterpret_cast<std::uintptr_t>(template_name)) + " " +
                std::to_string(number);
        return answer_;
    }
    std::unique_ptr<CQB_VemoObjectWeedBox> TakeWeedBox() override {
        auto box = std::make_unique<CQB_VemoObjectWeedBox>();
        const double corners[4] = {1, 1, 3, 2};
        std::copy(std::begin(corners), std::end(corners), box->box);
        return box;
    }

private:
    INT_PTR answer_;
    std::string* run_;
};

class DialogCommandsWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    bool OnInitDialog() override { return true; }
    std::unique_ptr<CQB_VemoWeedDialogBase> CreateWeedDialog(CQB_VemoSelectionList&) override {
        return std::make_unique<FakeWeedCommandDialog>(answer, &run);
    }
    std::unique_ptr<CQB_Dialog> CreateExtrudeDialog(CQB_VemoPage&) override {
        run = "extrude";
        return std::make_unique<RecordingCommandDialog>(&deleted);
    }
    std::vector<HWND> CollectBridgeWindows(std::uint32_t) override { return bridges; }
    INT_PTR answer = IDOK;
    std::string run;
    std::vector<std::string> deleted;
    std::vector<HWND> bridges;
};

TEST_F(WorkspaceCommands, WeedingIsOneStepThatUndoAndRedoBothRestore) {
    DialogCommandsWindow window(test_document_list());
    window.OnCommand(33343, nullptr);
    EXPECT_EQ(window.run, "") << "3D Extrude without a document does nothing";

    formats::install_undo_codec();
    CQB_VemoDocument* document = add_current_test_document();
    ASSERT_TRUE(document);
    document->pages.push_back(std::make_unique<CQB_VemoPage>(document));
    CQB_VemoPage* page = document->pages.back().get();
    document->current_page = page;
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    page->GetRoot()->AppendChild(layer.release());
    CQB_UndoManager_Vemo& history = document->GetUndoManager();
    const auto shapes = [page] { return page->GetRoot()->CountLeafObjects(nullptr); };

    window.answer = IDCANCEL;
    window.OnCommand(33328, nullptr);
    EXPECT_EQ(window.run, "475 2913");
    EXPECT_EQ(history.GetCount(), 0u) << "a cancelled dialog leaves no step";
    EXPECT_EQ(shapes(), 0);

    window.answer = IDOK;
    window.OnCommand(33328, nullptr);
    ASSERT_EQ(history.GetCount(), 1u);
    ASSERT_NE(history.GetUndoAction(), nullptr);
    EXPECT_EQ(history.GetUndoAction()->name.ToUtf8StdString(), "Weeding");
    EXPECT_EQ(shapes(), 1);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(document->current_page->GetRoot()->CountLeafObjects(nullptr), 0);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(document->current_page->GetRoot()->CountLeafObjects(nullptr), 1);

    window.OnCommand(33343, nullptr);
    EXPECT_EQ(window.run, "extrude");
    EXPECT_EQ(window.deleted, (std::vector<std::string>{"run 497 2920", "deleted"}));
    document::set_undo_codec(nullptr);
}

TEST_F(WorkspaceCommands, MenuItemsOfThePathMenuDrawThroughTheirRecords) {
    DialogCommandsWindow window(test_document_list());
    CQB_Menu* path = window.GetMenuObject(kPathMenuObject);
    ASSERT_TRUE(path->CreateEmpty());
    path->AppendTextItem(33100, L"Simplify");
    path->MakeOwnerDrawn();
    MENUITEMINFOW info{};
    info.fMask = MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(path->GetHandle(), 0, TRUE, &info));
    ASSERT_NE(info.dwItemData, 0u);

    // A record that draws counts its calls; the item of another menu is not touched.
    struct CountingRecord : CQB_Menu::MENU_ITEM_DRAW {
        CountingRecord() : MENU_ITEM_DRAW(L"x") {}
        void Draw(HWND, DRAWITEMSTRUCT*) override { ++draws; }
        int draws = 0;
    } record;
    for (const bool ours : {true, false}) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_MENU;
        item.itemID = 33100;
        item.itemData = reinterpret_cast<std::uintptr_t>(&record);
        item.hwndItem = HWND(ours ? path->GetHandle().value : 0);
        MSG msg{};
        msg.message = WM_DRAWITEM;
        msg.lParam = reinterpret_cast<LPARAM>(&item);
        EXPECT_FALSE(window.OnMessage(&msg));
    }
    EXPECT_EQ(record.draws, 1);
}

TEST_F(WorkspaceCommands, HelpMenuWebPagesOpenInTheBrowser) {
    std::vector<std::wstring> opened;
    SetAddressOpener([&opened](const std::wstring& url) {
        opened.push_back(url);
        return true;
    });
    for (int id : {33009, 33151, 33298}) {
        EXPECT_TRUE(command(id)) << id;
    }
    SetAddressOpener({});
    EXPECT_EQ(opened, (std::vector<std::wstring>{kForumAddress, kTutorialsAddress, kSupportAddress}));
    for (const std::wstring& url : opened) {
        EXPECT_TRUE(IsOpenableAddress(url)) << std::string(url.begin(), url.end());
    }
}

TEST_F(WorkspaceCommands, HelpOpensTheLanguagesPagesElseTheEnglishOnesElseExplains) {
    std::vector<std::wstring> opened;
    SetAddressOpener([&opened](const std::wstring& url) {
        opened.push_back(url);
        return true;
    });
    CQB_FilePath& program_folder = GetAppFolders()->paths[CQB_VemoAppFolders::kProgramFolder];
    const CQB_FilePath saved_folder = program_folder;
    const CQB_WString saved_language = GetAppSettings().lang_code;
    const std::filesystem::path program = folder_ / "my program";
    program_folder = CQB_FilePath(wide(program.string()));
    const std::wstring address = CQB_WebBrowserControl::FileAddress(wide(program.string()));
    const auto install = [&](const std::string& name) {
        std::filesystem::create_directories(program / name);
        std::ofstream(program / name / "index.html") << "<html></html>";
    };
    const auto help = [&](const wchar_t* language) {
        GetAppSettings().lang_code.Set(language);
        opened.clear();
        window_->notices.clear();
        EXPECT_TRUE(command(32783));
        return opened.empty() ? std::wstring() : opened.front();
    };

    EXPECT_EQ(help(L"DE"), L"");
    ASSERT_EQ(window_->notices.size(), 1u);
    EXPECT_EQ(window_->notices[0].first, 3191u);
    EXPECT_NE(window_->notices[0].second.find(wide(program.string()) + L"/Tarnix Help"),
              std::wstring::npos);
    // The notice sends the person to no menu item this edition removes.
    EXPECT_EQ(window_->notices[0].second.find(L"Online Video Tutorials"), std::wstring::npos);
    install("Tarnix Help");
    EXPECT_EQ(help(L"DE"), address + L"/Tarnix%20Help/index.html");
    install("Tarnix Help DE");
    EXPECT_EQ(help(L"DE"), address + L"/Tarnix%20Help%20DE/index.html");
    EXPECT_EQ(help(L"EN"), address + L"/Tarnix%20Help/index.html");
    EXPECT_EQ(help(L""), address + L"/Tarnix%20Help/index.html");
    EXPECT_TRUE(window_->notices.empty());

    SetAddressOpener({});
    GetAppSettings().lang_code = saved_language;
    program_folder = saved_folder;
}

// Nothing is installed or started: the notice tells what the account needs.
TEST_F(WorkspaceCommands, InstallDriverExplainsTheSerialPortsGroup) {
    bool opened = false;
    SetAddressOpener([&opened](const std::wstring&) { return opened = true; });
    EXPECT_TRUE(command(33326));
    SetAddressOpener({});
    EXPECT_FALSE(opened);
    ASSERT_EQ(window_->notices.size(), 1u);
    EXPECT_EQ(window_->notices[0].first, 3193u);
    const std::wstring& text = window_->notices[0].second;
    EXPECT_NE(text.find(L"group \"dialout\""), std::wstring::npos);
    EXPECT_NE(text.find(L"TAG+=\"uaccess\""), std::wstring::npos);
    const bool member = platform::membership_of("dialout").member;
    EXPECT_EQ(text.find(L"sudo usermod -aG dialout ") != std::wstring::npos, !member);
}

TEST_F(WorkspaceCommands, RelayPostsToEachBridgeWindowWithoutWaiting) {
    DialogCommandsWindow window(test_document_list());
    CQB_VemoWorkspaceDialog::RelayRecord record;
    record.message = WM_USER + 5;
    EXPECT_TRUE(window.RelayMessage(record)) << "no bridge windows here";
    HWND target = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(),
                                  nullptr);
    ASSERT_TRUE(target);
    window.bridges = {target, target};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(window.RelayMessage(record));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    int posted = 0;
    MSG msg{};
    while (PeekMessageW(&msg, target, WM_USER + 5, WM_USER + 5, PM_REMOVE)) {
        ++posted;
    }
    EXPECT_EQ(posted, 2);
    DestroyWindow(target);
}

}  // namespace
}  // namespace tarnix::test
