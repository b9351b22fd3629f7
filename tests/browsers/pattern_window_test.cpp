// The "Pattern Fill" window on a real document with two 2 x 1 inch rectangles selected and a
// native pattern "Stripes" of red and blue stripes: its boxes in each unit, what OK refuses,
// Preview on the selection, the chosen pattern kept after its entry is gone, the trace lines.
#include "ui/library/pattern_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "document/page/selection_properties.h"
#include "document/undo/undo_action_vemo.h"
#include "document/undo/undo_manager.h"
#include "formats/design/design_file.h"
#include "formats/project/undo_codec.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "library/entries/pattern_importer.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "tests/browsers/browser_libraries.h"
#include "tests/support/pattern_fixtures.h"
#include "tests/support/picture_assets.h"
#include "ui/library/browser_window.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using Window = CQB_VemoMyPatternsDialog;

class PatternHost : public CQB_VemoMyPatternsWindowHost {
public:
    CQB_VemoMyLibraryManager_Patterns* GetPatternsManager() override { return patterns; }
    CQB_VemoFileEntry* GetLoadedImagesFolder() override { return &loaded_images; }
    const CQB_MediaImporterRegistry* MediaImporters() const override { return importers; }
    CQB_VemoDocument* CurrentDocument() override { return document; }
    std::unique_ptr<CQB_UndoAction_Vemo> BeginUndoAction(const CQB_WString& name,
                                                         std::uint32_t flags) override {
        ++actions;
        return std::make_unique<CQB_UndoAction_Vemo>(document, name.c_str(),
                                                     document->GetUndoManager().GetFolder(),
                                                     static_cast<std::int32_t>(flags));
    }
    void RedrawCanvas(std::uint32_t) override { ++redraws; }
    HWND MainWindow() const override { return HWND(); }

    CQB_VemoDocument* document = nullptr;
    CQB_VemoMyLibraryManager_Patterns* patterns = nullptr;
    CQB_VemoFileEntryFolder loaded_images;
    const CQB_MediaImporterRegistry* importers = nullptr;
    int actions = 0;
    int redraws = 0;
};

class PatternWindow : public BrowserLibraries {
protected:
    void SetUp() override {
        BrowserLibraries::SetUp();
        assets_ = std::make_unique<AssetsFolder>();
        registry_ = CreateMediaImporterRegistry();
        tarnix::library::register_pattern_importer(*registry_);
        tarnix::imaging::install_picture_services(registry_.get());
        formats::install_undo_codec();
        stripes_path_ = At("My Patterns/Stripes/Stripes.vemopat");
        ASSERT_TRUE(write_stripes_file(stripes_path_, L"Stripes"));
        other_path_ = At("My Patterns/Stripes/Other.vemopat");
        ASSERT_TRUE(write_stripes_file(other_path_, L"Other"));
        document_.AppendCurrentPage(std::make_unique<CQB_VemoPage>(&document_));
        document_.units = CQB_VemoDocument::kInches;
        for (int i = 0; i < 2; ++i) {
            auto shape = std::make_unique<CQB_VemoObjectShape>();
            shape->path_list.AddRectangle(i * 288, 0, i * 288 + 192, 96);
            shape->RefreshGeometry(0);
            CQB_VemoObject* raw = shape.get();
            ASSERT_TRUE(page().AddObject(shape.release(), 0, nullptr));
            page().selection.Add(raw, false, true);
            shapes_[i] = raw;
        }
        host_.document = &document_;
        host_.patterns = patterns_.get();
        host_.importers = registry_.get();
        patterns_->ClearRootFolders();
        patterns_->LoadRootFolders();
    }
    void TearDown() override {
        close();
        tarnix::imaging::install_picture_services(nullptr);
        assets_.reset();
        BrowserLibraries::TearDown();
    }

    CQB_VemoPage& page() { return *document_.current_page; }
    void open() {
        open_window(window_, std::make_unique<Window>(host_, page().selection, nullptr));
    }
    void close() { close_window(window_); }
    std::unique_ptr<CQB_VemoFileEntryVemoPattern> entry(const CQB_FilePath& path,
                                                        const wchar_t* title) {
        auto made = std::make_unique<CQB_VemoFileEntryVemoPattern>();
        EXPECT_TRUE(made->LoadFromPath(path, 0, nullptr));
        made->path = path;
        made->title.Set(title);
        return made;
    }
    std::wstring text(int item) { return window_->Box(item).GetText(); }
    std::wstring plain(int item) { return window_->PlainBox(item).GetText(); }
    void command(int id) { window_->OnCommand(id, nullptr); }
    std::uint32_t fill_type(CQB_VemoObject* object) { return fill_type_of(object); }
    CQB_VemoPatternFill* common_pattern() { return selection_pattern(page().selection); }

    std::unique_ptr<AssetsFolder> assets_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
    CQB_FilePath stripes_path_, other_path_;
    CQB_VemoDocument document_;
    CQB_VemoObject* shapes_[2] = {};
    PatternHost host_;
    std::unique_ptr<Window> window_;
};

TEST_F(PatternWindow, OpensOnPlainRectanglesWithTheDefaultsInInches) {
    open();
    EXPECT_EQ(host_.actions, 1);  // the window's own "Fill Pattern" step
    EXPECT_TRUE(window_->OwnsAction());
    const struct {
        int item;
        const wchar_t* shown;
    } kBoxes[] = {{Window::kXItem, L"0.000 in"},
                  {Window::kYItem, L"0.000 in"},
                  {Window::kWidthItem, L"1.000 in"},
                  {Window::kHeightItem, L"1.000 in"}};
    for (const auto& box : kBoxes) {
        EXPECT_EQ(text(box.item), box.shown) << box.item;
    }
    EXPECT_EQ(plain(Window::kRotateItem), L"0.000");
    EXPECT_EQ(plain(Window::kSkewItem), L"0.000");
    EXPECT_EQ(window_->OffsetKinds().GetSelection(), 0);
    EXPECT_FALSE(IsWindowEnabled(window_->PlainBox(Window::kOffsetItem).GetHwnd()));
    EXPECT_FALSE(window_->MirrorBox(true).GetCheck());
    EXPECT_FALSE(window_->MirrorBox(false).GetCheck());
    EXPECT_EQ(window_->CurrentView(), 0);
    EXPECT_FALSE(window_->HasChosenPattern());
    EXPECT_EQ(window_->Label(Window::kXUnitItem).GetText(), L"inch");
}

TEST_F(PatternWindow, OkBeforeAPickKeepsTheWindowOpenAndAsksForAPattern) {
    open();
    command(Window::kOkItem);
    EXPECT_EQ(window_->Result(), 0);
    EXPECT_TRUE(IsWindow(window_->GetHwnd()));
    EXPECT_EQ(window_->Label(Window::kNameItem).GetText(), Window::kChooseText);
    EXPECT_EQ(document_.GetUndoManager().GetCount(), 0u);
    EXPECT_EQ(fill_type(shapes_[0]), fill_type(shapes_[1]));
    EXPECT_NE(fill_type(shapes_[0]), 2u);
}

TEST_F(PatternWindow, PreviewSetsThePickedPatternOnTheSelection) {
    open();
    auto stripes = entry(stripes_path_, L"Stripes");
    ASSERT_TRUE(window_->ChoosePattern(stripes.get()));
    EXPECT_EQ(window_->Label(Window::kNameItem).GetText(), L"Stripes");
    EXPECT_TRUE(window_->ShowsPicture());
    window_->Box(Window::kWidthItem).SetTextF(true, L"2");
    command(Window::kPreviewItem);
    EXPECT_EQ(window_->Result(), 0);
    EXPECT_EQ(host_.redraws, 1);
    CQB_VemoPatternFill* shown = common_pattern();
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->tile_width, 2.0);
    EXPECT_TRUE(shown->source_path.IsSamePath(stripes_path_));
    EXPECT_DOUBLE_EQ(window_->Record().tile_width, 2.0);
    EXPECT_EQ(window_->Record().source_kind, 2u);
}

TEST_F(PatternWindow, MillimetresShowTheirUnitInBoxesArrowsAndLabels) {
    document_.units = CQB_VemoDocument::kMillimetres;
    open();
    EXPECT_EQ(text(Window::kWidthItem), L"25.400 mm");
    for (const int label : {Window::kXUnitItem, Window::kYUnitItem, Window::kWidthUnitItem,
                            Window::kHeightUnitItem, Window::kOffsetUnitItem}) {
        EXPECT_EQ(window_->Label(label).GetText(), L"mm") << label;
    }
    window_->Box(Window::kWidthItem).SpinStep(1);
    EXPECT_EQ(text(Window::kWidthItem), L"26.400 mm");
    window_->Box(Window::kWidthItem).SetTextF(true, L"998.5");
    window_->Box(Window::kWidthItem).SpinStep(1);
    EXPECT_EQ(text(Window::kWidthItem), L"999.000 mm");
    // A typed unit is converted when the box loses the focus; nothing is stored.
    window_->Box(Window::kWidthItem).SetTextF(true, L"2 cm");
    const HWND width = window_->Box(Window::kWidthItem).GetHwnd();
    SendMessageW(window_->GetHwnd(), WM_COMMAND, MAKEWPARAM(Window::kWidthItem, EN_KILLFOCUS),
                 static_cast<LPARAM>(width.value));
    EXPECT_EQ(text(Window::kWidthItem), L"20.000 mm");
    EXPECT_DOUBLE_EQ(window_->Record().tile_width, 1.0);
}

// The widest values the boxes with unit take show whole beside their arrows, which leave the
// unit to the box: the labels beside them stay hidden, the offset box's shows.
TEST_F(PatternWindow, TheBoxesWithUnitShowTheirWidestValueWholeAndTheUnitOnce) {
    open();
    const HWND hwnd = window_->GetHwnd();
    for (const int item :
         {Window::kXItem, Window::kYItem, Window::kWidthItem, Window::kHeightItem}) {
        const HWND box = GetDlgItem(hwnd, item);
        RECT client{};
        GetClientRect(box, &client);
        RECT arrows{};
        GetWindowRect(window_->Box(item).Spin()->GetHwnd(), &arrows);
        HDC dc = GetDC(box);
        const HGDIOBJ kept = SelectObject(dc, HGDIOBJ(SendMessageW(box, WM_GETFONT, 0, 0)));
        for (const wchar_t* widest : {L"1000.000 in", L"25.400 mm"}) {
            SIZE size{};
            GetTextExtentPoint32W(dc, widest, static_cast<int>(std::wcslen(widest)), &size);
            EXPECT_LE(size.cx + 4, client.right - (arrows.right - arrows.left))
                << item << " " << (widest[0] == L'1' ? "inches" : "millimetres");
        }
        SelectObject(dc, kept);
        ReleaseDC(box, dc);
    }
    for (const int label : {Window::kXUnitItem, Window::kYUnitItem, Window::kWidthUnitItem,
                            Window::kHeightUnitItem}) {
        EXPECT_FALSE(GetWindowLongW(GetDlgItem(hwnd, label), GWL_STYLE) & WS_VISIBLE) << label;
    }
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(hwnd, Window::kOffsetUnitItem), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(PatternWindow, OffsetKindsAndEmptyBoxesKeepTheRecordsValues) {
    open();
    auto stripes = entry(stripes_path_, L"Stripes");
    window_->ChoosePattern(stripes.get());
    window_->Record().offset = 0.25;
    window_->OffsetKinds().SetSelection(1);
    command(Window::kOffsetKindItem);
    EXPECT_TRUE(IsWindowEnabled(window_->PlainBox(Window::kOffsetItem).GetHwnd()));
    window_->PlainBox(Window::kOffsetItem).SetTextF(true, L"0.5");
    window_->OffsetKinds().SetSelection(0);
    command(Window::kOffsetKindItem);
    EXPECT_FALSE(IsWindowEnabled(window_->PlainBox(Window::kOffsetItem).GetHwnd()));
    window_->Box(Window::kWidthItem).SetTextF(true, L"");
    window_->Box(Window::kHeightItem).SetTextF(true, L"abc");
    EXPECT_TRUE(window_->SaveValues());
    EXPECT_DOUBLE_EQ(window_->Record().offset, 0.25);
    EXPECT_EQ(window_->Record().offset_type, 0u);
    EXPECT_DOUBLE_EQ(window_->Record().tile_width, 1.0);
    EXPECT_DOUBLE_EQ(window_->Record().tile_height, 1.0);
}

TEST_F(PatternWindow, ThePickOutlivesItsEntryAndAMissingPictureIsRefused) {
    open();
    auto stripes = entry(stripes_path_, L"Stripes");
    window_->ChoosePattern(stripes.get());
    CQB_VemoFileEntry folder;
    folder.entry_type = kEntryFolder;
    folder.path = other_path_;
    EXPECT_FALSE(window_->ChoosePattern(&folder)) << "a folder is no pick";
    // The source view frees its entries when it shows another folder.
    stripes.reset();
    ASSERT_TRUE(window_->HasChosenPattern());
    EXPECT_TRUE(window_->ChosenPattern()->path.IsSamePath(stripes_path_));
    EXPECT_EQ(window_->ChosenPattern()->title, L"Stripes");
    auto other = entry(other_path_, L"Other");
    window_->ChoosePattern(other.get());
    ASSERT_EQ(std::remove(other_path_.GetPathUtf8().c_str()), 0);
    command(Window::kOkItem);
    EXPECT_EQ(window_->Result(), 0);
    EXPECT_EQ(common_pattern(), nullptr);
    auto again = entry(stripes_path_, L"Stripes");
    window_->ChoosePattern(again.get());
    command(Window::kOkItem);
    EXPECT_EQ(window_->Result(), Window::kOk);
    ASSERT_NE(common_pattern(), nullptr);
    EXPECT_TRUE(common_pattern()->source_path.IsSamePath(stripes_path_));
    EXPECT_TRUE(window_->Record().source_path.IsSamePath(stripes_path_));
}

TEST_F(PatternWindow, EscapeLeavesTheWindowOpenAndCancelEndsIt) {
    open();
    command(IDCANCEL);
    command(IDOK);
    EXPECT_EQ(window_->Result(), 0);
    EXPECT_TRUE(IsWindow(window_->GetHwnd()));
    command(Window::kCancelItem);
    EXPECT_EQ(window_->Result(), Window::kCancel);
}

TEST_F(PatternWindow, OkWritesItsTraceLinesToTheDebugLog) {
    CQB_LogFile log;
    ASSERT_TRUE(log.Open(CQB_FilePath(temp_.wat("debug.txt"))));
    CQB_LogFile* const before = GetDebugLog();
    SetDebugLog(&log);
    open();
    auto stripes = entry(stripes_path_, L"Stripes");
    window_->ChoosePattern(stripes.get());
    command(Window::kOkItem);
    SetDebugLog(before);
    EXPECT_EQ(window_->Result(), Window::kOk);
    EXPECT_EQ(read_all(CQB_FilePath(temp_.wat("debug.txt"))), "GET DATA\r\nSET FILL\r\n");
}

// The selection given a pattern from the file, as a former run left it.
void give_pattern(CQB_VemoSelectionList& selection, const CQB_FilePath& file, std::uint32_t kind,
                  double width) {
    CQB_VemoPatternFill record;
    ASSERT_TRUE(record.SetSourceFile(file));
    record.source_kind = kind;
    record.tile_width = width;
    tarnix::document::ApplyPattern(selection, &record);
}

TEST_F(PatternWindow, OpensOnTheSelectionsPatternInItsSource) {
    CQB_Image blue;
    make_picture(blue, 6, 6, 72, [](int, int) { return Rgba{0, 0, 255, 255}; });
    const CQB_FilePath picture = write_png(CQB_FilePath(temp_.wat("blue.png")), blue);
    const struct {
        const char* name;
        CQB_FilePath file;
        std::uint32_t kind;
        int tab;
        const wchar_t* title;
    } cases[] = {
        {"a native pattern of the library", stripes_path_, 2, 0, L"Stripes"},
        {"a loaded picture", picture, 1, 1, L"blue.png"},
    };
    // The library's index lists the folder's files once it was read.
    CQB_VemoFileEntryFolder stripes_folder;
    stripes_folder.path = At("My Patterns/Stripes");
    patterns_->LoadFilesFromFolder(stripes_folder.path, &stripes_folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        give_pattern(page().selection, c.file, c.kind, 2.0);
        open();
        EXPECT_EQ(text(Window::kWidthItem), L"2.000 in");
        EXPECT_EQ(window_->CurrentView(), c.tab);
        ASSERT_NE(window_->ChosenPattern(), nullptr);
        EXPECT_TRUE(window_->ChosenPattern()->path.IsSamePath(c.file));
        EXPECT_EQ(window_->ChosenPattern()->title, c.title);
        close();
    }
}

TEST_F(PatternWindow, GrowingTheWindowGrowsTheViewAndMovesTheSettingsDown) {
    open();
    const HWND hwnd = window_->GetHwnd();
    const auto place = [hwnd](HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        POINT corner{r.left, r.top};
        ScreenToClient(hwnd, &corner);
        return RECT{corner.x, corner.y, corner.x + (r.right - r.left),
                    corner.y + (r.bottom - r.top)};
    };
    ASSERT_NE(window_->GetCurrentView(), nullptr);
    const HWND view = window_->GetCurrentView()->GetHwnd();
    const RECT view_before = place(view);
    const RECT preview_before = place(GetDlgItem(hwnd, Window::kPreviewItem));
    const RECT image_before = place(window_->Image().GetHwnd());
    const RECT ok_before = place(GetDlgItem(hwnd, Window::kOkItem));
    const RECT menu_before = place(GetDlgItem(hwnd, Window::kMenuButtonItem));
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    MoveWindow(hwnd, frame.left, frame.top, frame.right - frame.left + 100,
               frame.bottom - frame.top + 50, TRUE);
    ui_.pump();
    const RECT view_after = place(view);
    EXPECT_EQ(view_after.right - view_after.left, view_before.right - view_before.left + 100);
    EXPECT_EQ(view_after.bottom - view_after.top, view_before.bottom - view_before.top + 50);
    EXPECT_EQ(place(GetDlgItem(hwnd, Window::kPreviewItem)).top, preview_before.top + 50);
    EXPECT_EQ(place(window_->Image().GetHwnd()).top, image_before.top + 50);
    const RECT ok_after = place(GetDlgItem(hwnd, Window::kOkItem));
    EXPECT_EQ(ok_after.left, ok_before.left + 100);
    EXPECT_EQ(ok_after.top, ok_before.top + 50);
    EXPECT_EQ(place(GetDlgItem(hwnd, Window::kMenuButtonItem)).left, menu_before.left + 100);
}

TEST_F(PatternWindow, APickSurvivesBrowsingOnAndRefreshingTheLibrary) {
    open();
    CQB_VemoMyPatternsView_MyLibrary* view = window_->MyLibraryView();
    ASSERT_NE(view, nullptr);
    CQB_VemoFileEntry* folder =
        FindBrowserFolder(view->TreePane().GetTree(), L"My Patterns/Stripes");
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(view->SelectFolder(folder));
    CQB_VemoFileEntry* shown = view->ThumbPane().Folder();
    ASSERT_NE(shown, nullptr);
    CQB_VemoFileEntry* picked = nullptr;
    for (CQB_VemoFileEntry* file : shown->files) {
        picked = file->path.IsSamePath(stripes_path_) ? file : picked;
    }
    ASSERT_NE(picked, nullptr);
    ASSERT_TRUE(window_->ChoosePattern(picked));
    // The pane's entries are freed and read again; the window kept what it needs.
    view->SelectStoreFolder();
    view->Reload();
    ui_.pump();
    command(Window::kOkItem);
    EXPECT_EQ(window_->Result(), Window::kOk);
    ASSERT_NE(common_pattern(), nullptr);
    EXPECT_TRUE(common_pattern()->source_path.IsSamePath(stripes_path_));
    EXPECT_EQ(window_->Record().source_kind, 2u);
}

}  // namespace
}  // namespace tarnix::test
