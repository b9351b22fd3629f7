// The file dialogs' filter list, file-type table and runs answered by the scripted user, and
// the dialogs' dropped files and placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "core/system/system_queries.h"
#include "imaging/import/media_importer.h"
#include "imaging/import/media_importer_registry.h"
#include "platform/gdi/gdi.h"
#include "framework/app/application.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/dialogs/file_types.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/window.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/window_recorder.h"

namespace tarnix::test {
namespace {

using namespace ::win;

// The filter text with its zeros shown as '|'.
std::wstring shown(std::wstring text) {
    for (wchar_t& c : text) {
        if (c == L'\0') {
            c = L'|';
        }
    }
    return text;
}

TEST(FileTypes, FilterTextsOfTheFilterList) {
    {
        CQB_FileTypeFilterList list;
        list.AddTypeForPattern(L"*.jpg");
        list.AddAllFiles();
        std::wstring text;
        BuildFileFilterString(list, text, 4);
        EXPECT_EQ(shown(text), L"JPEG (*.jpg)|*.jpg;*.jpeg|All Files (*.*)|*.*||");
    }
    {
        CQB_FileTypeFilterList list;
        list.AddTypeForPattern(L"*.svg");
        list.AddTypeForPattern(L"*.jpg");
        list.AddAllReadableFiles();
        ASSERT_EQ(list.Entries().size(), 3u);
        EXPECT_EQ(list.Entries()[0]->description, L"All Readable Files");
        EXPECT_EQ(list.Entries()[0]->AllPatterns(),
                  (std::vector<std::wstring>{L"*.svg", L"*.jpg", L"*.jpeg"}));
        std::wstring text;
        BuildFileFilterString(list, text, 4);
        EXPECT_EQ(text.substr(text.size() - 2), std::wstring(2, L'\0')) << "two zeros close it";
    }
    {
        CQB_FileTypeFilterList empty;
        std::wstring text;
        BuildFileFilterString(empty, text, 6);
        EXPECT_EQ(shown(text), L"All Files|*.*||");
    }
    {
        CQB_FileTypeFilterList list;
        const wchar_t* images[] = {L"*.bmp", L"*.gif", L"*.jpg", L"*.png"};
        list.AddType(L"All Images", 4, images);
        EXPECT_EQ(list.Entries()[0]->AllPatterns(),
                  (std::vector<std::wstring>{L"*.bmp", L"*.gif", L"*.jpg", L"*.jpeg", L"*.png"}));
    }
}

TEST(FileTypes, TableAndAliases) {
    struct Case {
        const wchar_t* pattern;
        const wchar_t* expansion;
        const wchar_t* description;  // null: not in the table
    };
    const Case cases[] = {
        {L"*.TIFF", L"*.tif;*.tiff", nullptr},
        {L"*.tiff", L"*.tif;*.tiff", L"TIFF (*.tiff)"},
        {L"*.pct", L"*.pct;*.pict", L"PICT (*.pict)"},
        {L"*.prn", L"*.prn", L"PRN (*.prn"},
        {L"svg", L"*.svg", nullptr},
        {L"*.bmp", L"*.bmp", L"Bitmap (*.bmp)"},
        {L"*.*", L"*.*", L"All Files (*.*)"},
        {L".dxf", L"*.dxf", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandPatternAliases(c.pattern), c.expansion) << c.pattern;
        std::wstring description = L"unchanged";
        EXPECT_EQ(LookUpFileTypeDescription(c.pattern, description), c.description != nullptr);
        EXPECT_EQ(description, c.description ? c.description : L"unchanged") << c.pattern;
    }
}

TEST(FileTypes, CollectedPatternsAndExtensionList) {
    CQB_FileTypeFilterList list;
    list.SetDescription(L"Cut files");
    EXPECT_TRUE(list.CollectPattern(L"*.svgz"));
    EXPECT_TRUE(list.CollectPattern(L"nodot"));
    EXPECT_FALSE(list.CollectPattern(std::wstring(256, L'x').c_str())) << "refused, not cut";
    std::wstring ext;
    ASSERT_TRUE(list.GetCollectedExtension(0, ext));
    EXPECT_EQ(ext, L"svgz");
    ASSERT_TRUE(list.GetCollectedExtension(1, ext));
    EXPECT_EQ(ext, L"");
    EXPECT_FALSE(list.GetCollectedExtension(2, ext));
    std::wstring text;
    BuildFileFilterString(list, text, 8);
    EXPECT_EQ(shown(text), L"SVG Compressed (*.svgz)|*.svgz||nodot|");
    EXPECT_TRUE(list.CollectPattern(nullptr));
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0]->AllPatterns(), (std::vector<std::wstring>{L"*.svgz", L"*.nodot"}));

    CQB_FileExtensionList extensions;
    extensions.SetFromPath(CQB_FilePath(L"/tmp/b.svg"));
    EXPECT_EQ(extensions.Extensions(), (std::vector<std::wstring>{L"svg"}));
    extensions.SetFromPath(CQB_FilePath(L"/tmp/plain"));
    EXPECT_TRUE(extensions.Extensions().empty());
}

class FileDialogTest : public FrameworkTest {
protected:
    // Runs a dialog with the answer given; the handler's view of the result is kept.
    bool run(CQB_FileDialog* dialog, std::unique_ptr<CQB_FileDialogOptions> options,
             std::vector<std::wstring> paths, int filter_index, HWND owner = HWND()) {
        ui_.backend().set_file_responder([=, this](const platform::FileDialogRequest& q,
                                                   platform::FileDialogAnswer& a) {
            last_request_ = q;
            a.paths = paths;
            a.filter_index = filter_index;
            return !paths.empty();
        });
        handler_calls_ = 0;
        return dialog->Run(std::move(options), owner, [this](CQB_FileDialog*) { ++handler_calls_; });
    }
    platform::FileDialogRequest last_request_;
    int handler_calls_ = 0;
};

TEST_F(FileDialogTest, SaveReportsTheChosenFilterAndItsValue) {
    struct Case {
        std::vector<std::int32_t> values;
        int chosen;  // zero-based
        std::int32_t index;
        std::int32_t value;
    };
    const Case cases[] = {{{10, 20, 30}, 1, 1, 20}, {{10, 20}, 2, 2, 0}};
    for (const Case& c : cases) {
        auto* dialog = new CQB_FileSaveDialog();
        dialog->FilterValues() = c.values;
        auto options = std::make_unique<CQB_FileDialogOptions>();
        options->flags = kFileDialogFilters | kFileDialogDefaultExtension;
        options->default_extension.Set(L"svg");
        for (const wchar_t* p : {L"*.svg", L"*.pdf", L"*.dxf"}) {
            options->filters.AddTypeForPattern(p);
        }
        options->filter_index = 1;
        // A title is shown only when its flag asks for it; without one the chooser is named
        // as the system's own ones are.
        options->title.Set(L"Not asked for");
        ASSERT_TRUE(run(dialog, std::move(options), {L"/A/out"}, c.chosen));
        EXPECT_EQ(handler_calls_, 1);
        EXPECT_EQ(last_request_.kind, platform::FileDialogRequest::Kind::Save);
        EXPECT_EQ(last_request_.title, L"Save As");
        EXPECT_TRUE(last_request_.overwrite_prompt);
        ASSERT_EQ(last_request_.filters.size(), 3u);
        EXPECT_EQ(last_request_.filters[2].first, L"DXF (*.dxf)");
        CQB_FileDialogResult* r = dialog->Result();
        EXPECT_TRUE(r->success);
        EXPECT_EQ(r->filter_index, c.index);
        EXPECT_EQ(r->filter_value, c.value);
        EXPECT_EQ(r->first_path.GetPath(), L"/A/out.svg");
        dialog->Release();
    }
}

TEST_F(FileDialogTest, MultipleSelectionGivesFolderJoinedPaths) {
    auto* dialog = new CQB_FileOpenDialog();
    auto options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogMultiple;
    ASSERT_TRUE(run(dialog, std::move(options), {L"/A/x", L"/A/y", L"/A/z"}, 0));
    EXPECT_TRUE(last_request_.multiple);
    EXPECT_TRUE(last_request_.must_exist);
    CQB_FileDialogResult* r = dialog->Result();
    EXPECT_EQ(r->count, 3);
    EXPECT_EQ(r->first_path.GetPath(), L"/A/x");
    ASSERT_EQ(r->further_paths.size(), 2u);
    EXPECT_EQ(r->further_paths[0].GetPath(), L"/A/y");
    EXPECT_EQ(r->further_paths[1].GetPath(), L"/A/z");
    dialog->Release();

    dialog = new CQB_FileOpenDialog();
    options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogMultiple;
    ASSERT_TRUE(run(dialog, std::move(options), {L"/A/only.svg"}, 0));
    EXPECT_EQ(dialog->Result()->count, 1);
    EXPECT_EQ(dialog->Result()->first_path.GetPath(), L"/A/only.svg");
    dialog->Release();
}

TEST_F(FileDialogTest, CancelAndTooLongSelectionAnswerFalse) {
    auto* dialog = new CQB_FileOpenDialog();
    EXPECT_FALSE(run(dialog, std::make_unique<CQB_FileDialogOptions>(), {}, 0));
    EXPECT_EQ(handler_calls_, 0);
    EXPECT_FALSE(dialog->Result()->success);
    EXPECT_TRUE(dialog->Result()->error.empty()) << "a plain cancel";
    dialog->Release();

    dialog = new CQB_FileOpenDialog();
    auto options = std::make_unique<CQB_FileDialogOptions>();
    EXPECT_FALSE(run(dialog, std::move(options), {L"/" + std::wstring(3000, L'n')}, 0));
    EXPECT_FALSE(dialog->Result()->error.empty()) << "refused with an error, not truncated";
    dialog->Release();

    dialog = new CQB_FileOpenDialog();
    options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogInitialName;
    options->initial_name.Set(std::wstring(3000, L'k').c_str());
    ASSERT_TRUE(run(dialog, std::move(options), {L"/A/b"}, 0));
    EXPECT_EQ(last_request_.file_name.size(), 3000u) << "the buffer grew to hold the name";
    dialog->Release();

    auto* folder = new CQB_FolderChooseDialog();
    options = std::make_unique<CQB_FileDialogOptions>();
    options->flags = kFileDialogInitialFolderPath | kFileDialogTitle;
    options->initial_folder_path.SetPath(L"/root");
    options->title.Set(L"Pick");
    const std::wstring deep = L"/root/" + std::wstring(400, L'd');
    ASSERT_TRUE(run(folder, std::move(options), {deep}, 0));
    EXPECT_EQ(last_request_.kind, platform::FileDialogRequest::Kind::Folder);
    EXPECT_EQ(last_request_.folder, L"/root");
    EXPECT_EQ(last_request_.title, L"Pick");
    EXPECT_EQ(folder->Result()->first_path.GetPath(), deep) << "past 260 characters";
    folder->Release();

    auto* odd = new CQB_FileDialog(2);
    EXPECT_FALSE(run(odd, std::make_unique<CQB_FileDialogOptions>(), {L"/x"}, 0));
    odd->Release();
}

TEST_F(FileDialogTest, RunReenablesOnlyTheWindowsItDisabled) {
    HWND owner = make_recorder(WS_POPUP | WS_VISIBLE, HWND(), {0, 0, 50, 50});
    HWND other = make_recorder(WS_POPUP | WS_VISIBLE, HWND(), {60, 0, 110, 50});
    HWND already_off = make_recorder(WS_POPUP | WS_VISIBLE, HWND(), {120, 0, 170, 50});
    EnableWindow(already_off, FALSE);
    bool other_enabled_inside = true;
    ui_.backend().set_file_responder([&](const platform::FileDialogRequest&,
                                         platform::FileDialogAnswer&) {
        other_enabled_inside = IsWindowEnabled(other) != FALSE;
        return false;
    });
    auto* dialog = new CQB_FileOpenDialog();
    EXPECT_FALSE(dialog->Run(std::make_unique<CQB_FileDialogOptions>(), owner, {}));
    dialog->Release();
    EXPECT_FALSE(other_enabled_inside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(other));
    EXPECT_FALSE(IsWindowEnabled(already_off)) << "left as the run found it";
    for (HWND h : {owner, other, already_off}) {
        DestroyWindow(h);
    }
}

class DropDialog : public CQB_Dialog {
public:
    struct Drop {
        std::wstring name;
        int x, y;
    };
    void OnDropFile(const CQB_FilePath& path, int x, int y) override {
        drops.push_back({path.GetFileName(), x, y});
    }
    std::vector<Drop> drops;
};

TEST_F(FileDialogTest, DroppedFilesArriveSortedByNameAtOnePoint) {
    DropDialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(nullptr, MAKEINTRESOURCEW(kOptions), HWND(), 1));
    ShowWindow(dialog.GetHwnd(), SW_SHOW);
    EXPECT_TRUE(dialog.EnableFileDrop());
    ASSERT_TRUE(ui_.backend().inject_drop(
        dialog.GetHwnd(), "file:///d/b.svg\r\nfile:///d/A.svg\r\nhttp://x/z.svg\r\nfile:///d/c.svg\r\n",
        {12, 34}));
    ui_.pump();
    ASSERT_EQ(dialog.drops.size(), 3u);
    const wchar_t* expected[] = {L"A.svg", L"b.svg", L"c.svg"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog.drops[i].name, expected[i]);
        EXPECT_EQ(dialog.drops[i].x, 12);
        EXPECT_EQ(dialog.drops[i].y, 34);
    }
}

TEST_F(FileDialogTest, PlacementPullsLostRectanglesBackAndCentres) {
    platform::Monitor primary;
    primary.rect = {0, 0, 1280, 1024};
    primary.work = {0, 0, 1280, 984};
    primary.primary = true;
    ui_.backend().set_monitors({primary});
    CQB_Dialog dialog;
    ASSERT_TRUE(dialog.CreateModeless(nullptr, MAKEINTRESOURCEW(kOptions), HWND(), 1));
    struct Case {
        RECT given;
        unsigned flags;
        RECT expected;
    };
    const Case cases[] = {
        {{1500, 100, 1900, 400}, 1, {880, 100, 1280, 400}},
        {{1200, 100, 1600, 400}, 1, {1200, 100, 1600, 400}},
        {{-900, -500, -500, -200}, 1, {0, 0, 400, 300}},
        {{1500, 100, 1900, 400}, 0, {1500, 100, 1900, 400}},
    };
    for (const Case& c : cases) {
        RECT r = c.given;
        dialog.SetPlacement(&r, c.flags);
        EXPECT_EQ(r, c.expected);
        RECT now;
        GetWindowRect(dialog.GetHwnd(), &now);
        EXPECT_EQ(now, c.expected);
        RECT placed;
        dialog.GetPlacement(&placed);
        EXPECT_EQ(placed, c.expected);
    }
    RECT r = {0, 0, 400, 300};
    dialog.SetPlacement(&r, 0);
    dialog.CenterOnWindow(HWND());
    RECT now;
    GetWindowRect(dialog.GetHwnd(), &now);
    EXPECT_EQ(now.left, GetSystemMetrics(SM_CXSCREEN) / 2 - 200);
    EXPECT_EQ(now.top, GetSystemMetrics(SM_CYSCREEN) / 2 - 150);
    int w = 0, h = 0;
    dialog.GetSize(&w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
}

TEST(FileDialogPreview, TheFirstPictureIsFittedIntoTheContext) {
    CQB_MediaImporterRegistry registry;
    registry.AddImporter(std::make_unique<CQB_MediaImporterPng>());
    CQB_FileDialog* dialog = new CQB_FileOpenDialog();
    const CQB_FilePath picture((std::wstring(L"" TARNIX_SOURCE_DIR) +
                                L"/tests/data/framework/pictures/1281.png").c_str());
    CQB_DrawContext context;
    ASSERT_TRUE(context.CreateSurface(100, 100, 7));
    context.Clear(RGB(255, 255, 255));
    EXPECT_FALSE(dialog->DrawPreview(nullptr, &context));
    EXPECT_TRUE(dialog->DrawPreview(&picture, &context)) << "no registry: nothing drawn";
    CQB_FileDialog::SetPreviewRegistry(&registry);
    EXPECT_TRUE(dialog->DrawPreview(&picture, &context));
    CQB_FileDialog::SetPreviewRegistry(nullptr);
    // 800 x 400 fitted into 100 x 100: 100 x 50 at the top-left, red then blue.
    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(100, 100, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(target, bm);
    ASSERT_TRUE(context.BlitToDC(0, 0, target, 0, 0, 100, 100));
    EXPECT_EQ(GetPixel(target, 10, 25), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target, 90, 25), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(target, 50, 80), RGB(255, 255, 255)) << "below the fitted picture";
    SelectObject(target, old);
    DeleteObject(bm);
    DeleteDC(target);
    const CQB_FilePath missing(L"/nonexistent/x.png");
    EXPECT_TRUE(dialog->DrawPreview(&missing, &context));
    dialog->Release();
}

TEST_F(FileDialogTest, TheProcessStartHandsTheMonitorWorkAreaToTheCore) {
    platform::Monitor primary;
    primary.rect = {0, 0, 1920, 1080};
    primary.work = {0, 32, 1920, 1080};
    primary.primary = true;
    ui_.backend().set_monitors({primary});
    SetMonitorWorkAreaProvider(nullptr);
    CQB_WorkArea area;
    EXPECT_FALSE(GetMonitorWorkArea(area, nullptr));
    CQB_Application* app = CQB_Application::GetInstance();
    ASSERT_TRUE(InitProcess(app));
    ASSERT_TRUE(GetMonitorWorkArea(area, nullptr));
    EXPECT_EQ(area.top, 32);
    EXPECT_EQ(area.right, 1920);
    SetMonitorWorkAreaProvider(nullptr);
    CQB_Application::DeleteInstance();
}

}  // namespace
}  // namespace tarnix::test
