// The library import dialogs through the UI harness: adding files, the list and its fields,
// Remove and Remove All, the check before writing (errors, unsafe titles, Replace Designs) and
// the run on a worker behind the progress window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/files/program_folders.h"
#include "core/text/wstring.h"
#include "formats/publish/publish_item.h"
#include "formats/publish/publish_package.h"
#include "imaging/import/media_importer_registry.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui/message_box_answers.h"
#include "ui/account/publish_replace_dialog.h"
#include "ui/dialogs/library_import/import_check.h"
#include "ui/dialogs/library_import/import_dialogs.h"

namespace tarnix::test {
namespace {

using namespace ::win;
namespace fs = std::filesystem;

constexpr const char* kImportSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
    "<rect x='5' y='5' width='30' height='30'/></svg>";

CQB_FilePath import_path(const std::string& text) {
    return CQB_FilePath(CQB_WString::FromUtf8(text.c_str()).c_str());
}

class LibraryImportDialogs : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ui_.backend().set_grace_ms(10000);
        ASSERT_TRUE(EnsureProgramTempFolder());
        importers_ = CreateMediaImporterRegistry();
        temp_.mkdir("src");
        temp_.mkdir("out");
    }
    // A source file in "src": an SVG drawing, or the small PNG fixture for a ".png" name.
    CQB_FilePath source(const std::string& name) {
        if (name.size() > 4 && name.substr(name.size() - 4) == ".png") {
            fs::copy_file(TARNIX_SOURCE_DIR "/tests/data/pictures/small.png", temp_.at("src/" + name),
                          fs::copy_options::overwrite_existing);
        } else {
            temp_.write("src/" + name, kImportSvg);
        }
        return import_path(temp_.at("src/" + name));
    }
    std::vector<CQB_FilePath> sources(const std::vector<std::string>& names) {
        std::vector<CQB_FilePath> paths;
        for (const std::string& name : names) {
            paths.push_back(source(name));
        }
        return paths;
    }
    CQB_FilePath out() const { return import_path(temp_.at("out")); }
    // Runs the dialog with `act` inside its loop; an action that opens another window posts
    // its command and returns, and the dialog is closed by the last action (close_import).
    INT_PTR run(CQB_VemoImportDialogBase& dialog, const std::function<void(HWND)>& act) {
        ui_.when_active([&](HWND hwnd) { act(hwnd); });
        return dialog.Run(HWND());
    }
    static void close_import(HWND hwnd) { PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0); }
    // The next window to open is answered with `button` after `look` saw it; `after` runs once
    // the loop under it is idle again. A build's progress window is passed by: it becomes
    // active only when the build outlasts its first dispatch, as on a loaded machine.
    void answer_next(int button, std::function<void(HWND)> look, std::function<void()> after) {
        ui_.when_active([this, button, look, after](HWND window) {
            if (window_text(window) == L"Progress") {
                answer_next(button, look, after);
                return;
            }
            if (look) {
                look(window);
            }
            ui_.click(GetDlgItem(window, button));
            if (after) {
                ui_.when_idle(after);
            }
        });
    }
    static std::wstring cell(CQB_VemoImportDialogBase& dialog, int row, int column) {
        wchar_t text[128] = {};
        LVITEMW item;
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 128;
        SendMessageW(dialog.List().GetHwnd(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static std::vector<std::wstring> column(CQB_VemoImportDialogBase& dialog, int index) {
        std::vector<std::wstring> texts;
        for (int row = 0; row < dialog.List().GetItemCount(); ++row) {
            texts.push_back(cell(dialog, row, index));
        }
        return texts;
    }
    static void select_rows(CQB_VemoImportDialogBase& dialog, const std::vector<int>& rows) {
        LVITEMW state;
        state.state = 0;
        state.stateMask = LVIS_SELECTED;
        SendMessageW(dialog.List().GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED;
        for (const int row : rows) {
            SendMessageW(dialog.List().GetHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&state));
        }
        dialog.OnListClick();
    }
    static bool enabled(const CQB_Control& control) {
        return IsWindowEnabled(control.GetHwnd()) != FALSE;
    }
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp_.at("out"))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder temp_;
    std::unique_ptr<CQB_MediaImporterRegistry> importers_;
};

TEST_F(LibraryImportDialogs, AddedFilesGiveRowsByKindSortedByNameWithTheLastSelected) {
    struct Case {
        bool shapes;
        std::vector<std::string> files;
        std::vector<std::wstring> titles;
        std::vector<std::wstring> types;
    };
    const Case cases[] = {
        {true, {"heart.svg", "photo.png"}, {L"heart", L"photo"}, {L"Cut", L"Pattern"}},
        // A compressed SVG is offered by the filter but gives no item, and no message.
        {true, {"packed.svgz"}, {}, {}},
        {false, {"c.png", "A.png", "b.png"}, {L"A", L"b", L"c"}, {L"Pattern", L"Pattern", L"Pattern"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQB_VemoImportDialogBase> dialog;
        if (c.shapes) {
            dialog = std::make_unique<CQB_VemoImportShapesDialog>(importers_.get(), nullptr, out());
        } else {
            dialog = std::make_unique<CQB_VemoImportPatternsDialog>(importers_.get(), nullptr, out());
        }
        MessageBoxAnswers boxes(ui_);
        run(*dialog, [&](HWND hwnd) {
            EXPECT_FALSE(enabled(dialog->RemoveButton()));
            EXPECT_FALSE(enabled(dialog->RemoveAllButton()));
            EXPECT_FALSE(enabled(dialog->TitleBox()));
            dialog->OnFilesChosen(sources(c.files));
            EXPECT_EQ(column(*dialog, 0), c.titles);
            EXPECT_EQ(column(*dialog, 1), c.types);
            const int last = static_cast<int>(c.titles.size()) - 1;
            EXPECT_EQ(dialog->List().GetSelectedIndex(), last);
            EXPECT_EQ(enabled(dialog->RemoveButton()), !c.titles.empty());
            EXPECT_EQ(enabled(dialog->RemoveAllButton()), !c.titles.empty());
            if (c.titles.size() > 1) {
                EXPECT_EQ(dialog->SourceText().GetText(), L"<Multiple Items>");
                EXPECT_EQ(dialog->TitleBox().GetText(), L"");
                EXPECT_FALSE(enabled(dialog->TitleBox()));
                EXPECT_TRUE(enabled(dialog->CategoryList()));
            }
            close_import(hwnd);
        });
        EXPECT_TRUE(boxes.seen.empty());
    }
}

TEST_F(LibraryImportDialogs, EachDialogListsItsOwnCategories) {
    CQB_VemoImportPatternsDialog patterns(importers_.get(), nullptr, out());
    run(patterns, [&](HWND) {
        EXPECT_EQ(patterns.CategoryList().GetCount(), 47);
        EXPECT_EQ(patterns.CategoryList().GetItemText(0), L"<Select a Category>");
        EXPECT_EQ(patterns.CategoryList().GetItemText(7), L"Boxes & Bags");
        EXPECT_EQ(patterns.CategoryList().GetItemText(46), L"Wedding");
        EXPECT_EQ(patterns.FindCategory(L"Wearables"), 0);
        // An item holding a category the list lacks shows the prompt.
        patterns.OnFilesChosen(sources({"a.png"}));
        patterns.Package().Items()[0]->category.Set(L"Wearables");
        patterns.ShowSelectionFields();
        EXPECT_EQ(patterns.CategoryList().GetSelection(), 0);
        close_import(patterns.GetHwnd());
    });
    CQB_VemoImportShapesDialog shapes(importers_.get(), nullptr, out());
    run(shapes, [&](HWND hwnd) {
        EXPECT_EQ(shapes.CategoryList().GetCount(), 66);
        const int wearables = shapes.FindDesignCategory(L"Wearables");
        ASSERT_GT(wearables, 0);
        shapes.OnFilesChosen(sources({"a.svg", "b.svg"}));
        shapes.CategoryList().SetSelection(wearables);
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(1722, CBN_SELCHANGE),
                     static_cast<LPARAM>(shapes.CategoryList().GetHwnd().value));
        EXPECT_EQ(column(shapes, 2), (std::vector<std::wstring>{L"Wearables", L"Wearables"}));
        close_import(hwnd);
    });
}

TEST_F(LibraryImportDialogs, AnEmptyKeywordBoxKeepsEachItemsOwnKeyword) {
    CQB_VemoImportShapesDialog dialog(importers_.get(), nullptr, out());
    run(dialog, [&](HWND hwnd) {
        dialog.OnFilesChosen(sources({"a.svg", "b.svg"}));
        dialog.Package().Items()[0]->keyword1.Set(L"rose");
        dialog.Package().Items()[1]->keyword1.Set(L"tulip");
        select_rows(dialog, {0, 1});
        EXPECT_EQ(dialog.KeywordBox(0).GetText(), L"");
        dialog.KeywordBox(1).SetText(L"garden");
        EXPECT_TRUE(dialog.ApplyFieldsToSelection(false));
        EXPECT_STREQ(dialog.Package().Items()[0]->keyword1.c_str(), L"rose");
        EXPECT_STREQ(dialog.Package().Items()[1]->keyword1.c_str(), L"tulip");
        EXPECT_STREQ(dialog.Package().Items()[0]->keyword2.c_str(), L"garden");
        EXPECT_STREQ(dialog.Package().Items()[1]->keyword2.c_str(), L"garden");
        // One item shows its own values, title included.
        select_rows(dialog, {1});
        EXPECT_EQ(dialog.TitleBox().GetText(), L"b");
        EXPECT_EQ(dialog.KeywordBox(0).GetText(), L"tulip");
        EXPECT_EQ(dialog.SourceText().GetText(), L"b.svg");
        // Leaving the title box stores its text, even an empty one, and the list shows it.
        for (const wchar_t* title : {L"Bee", L""}) {
            dialog.TitleBox().SetText(title);
            SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(1721, EN_KILLFOCUS),
                         static_cast<LPARAM>(dialog.TitleBox().GetHwnd().value));
            EXPECT_STREQ(dialog.Package().Items()[1]->title.c_str(), title);
            EXPECT_EQ(cell(dialog, 1, 0), title);
            EXPECT_EQ(dialog.List().GetSelectedIndex(), 1);
        }
        close_import(hwnd);
    });
}

TEST_F(LibraryImportDialogs, RemoveAndRemoveAllAskFirst) {
    struct Case {
        bool all;
        int answer;
        std::vector<std::wstring> left;
        bool remove_on;
        bool remove_all_on;
    };
    const Case cases[] = {
        {true, IDYES, {}, false, false},
        {true, IDNO, {L"a", L"b", L"c", L"d"}, true, true},
        {true, IDCANCEL, {L"a", L"b", L"c", L"d"}, true, true},
        // Rows 1 and 3 of four: the former rows 0 and 2 stay, the first one edited at once.
        {false, IDYES, {L"a", L"c"}, true, true},
        {false, IDNO, {L"a", L"b", L"c", L"d"}, true, true},
    };
    for (const Case& c : cases) {
        CQB_VemoImportShapesDialog dialog(importers_.get(), nullptr, out());
        std::vector<std::wstring> seen;
        bool checked = false;
        run(dialog, [&](HWND hwnd) {
            dialog.OnFilesChosen(sources({"a.svg", "b.svg", "c.svg", "d.svg"}));
            select_rows(dialog, {1, 3});
            answer_next(
                c.answer,
                [&](HWND box) { seen = {window_text(box), message_box_text(box)}; },
                [&, hwnd] {
                    checked = true;
                    EXPECT_EQ(column(dialog, 0), c.left);
                    EXPECT_EQ(enabled(dialog.RemoveButton()), c.remove_on);
                    EXPECT_EQ(enabled(dialog.RemoveAllButton()), c.remove_all_on);
                    if (!c.all && c.answer == IDYES) {
                        EXPECT_EQ(dialog.List().GetSelectedIndex(), 0);
                        EXPECT_TRUE(enabled(dialog.TitleBox()));
                        EXPECT_EQ(dialog.TitleBox().GetText(), L"a");
                    }
                    close_import(hwnd);
                });
            PostMessageW(hwnd, WM_COMMAND, c.all ? 1703 : 1702, 0);
        });
        EXPECT_TRUE(checked);
        EXPECT_EQ(seen, (std::vector<std::wstring>{
                            c.all ? L"Remove All" : L"Remove",
                            c.all ? L"Are you sure you want to Remove All Files"
                                  : L"Are you sure you want to Remove 2 Files"}));
    }
}

TEST_F(LibraryImportDialogs, TheCheckRefusesWithTheFirstFailuresText) {
    struct Case {
        const char* name;
        std::vector<std::wstring> titles;
        std::vector<std::wstring> categories;
        std::string caption;
        std::string text;
    };
    const std::wstring thirty(30, L'x');
    const Case cases[] = {
        {"empty", {}, {}, "Error", "Nothing to publish"},
        {"same titles", {L"Rose", L"rose"}, {L"Love", L"Love"}, "Invalid Input", "Invalid Input"},
        {"title first", {L"", L"Tulip"}, {L"Love", L""}, "Invalid Input",
         "All items must have a Title"},
        {"category", {L"Rose", L"Tulip"}, {L"Love", L""}, "Invalid Input",
         "All items must have a Category set"},
        {"thirty", {thirty}, {L"Love"}, "", ""},
        {"thirty-one", {thirty + L"x"}, {L"Love"}, "Invalid Input", "Invalid Input"},
        {"parent", {L"../x"}, {L"Love"}, "Invalid Input", "Invalid Input"},
        {"slash", {L"a/b"}, {L"Love"}, "Invalid Input", "Invalid Input"},
        {"colon", {L"a:b"}, {L"Love"}, "Invalid Input", "Invalid Input"},
        {"control", {L"a\tb"}, {L"Love"}, "Invalid Input", "Invalid Input"},
    };
    for (const Case& c : cases) {
        CQB_VemoPublishPackage package(importers_.get());
        for (std::size_t i = 0; i < c.titles.size(); ++i) {
            CQB_VemoPublishItem* item = package.AddItemFromFile(source("s" + std::to_string(i) + ".svg"));
            ASSERT_NE(item, nullptr);
            item->title.Set(c.titles[i].c_str());
            item->category.Set(c.categories[i].c_str());
        }
        MessageBoxAnswers boxes(ui_);
        boxes.answer({IDOK});
        const bool passed = tarnix::ui::CheckImportAndAskReplace(HWND(), package, out(), nullptr);
        ui_.pump();
        EXPECT_EQ(passed, c.caption.empty()) << c.name;
        ASSERT_EQ(boxes.seen.size(), c.caption.empty() ? 0u : 1u) << c.name;
        if (!c.caption.empty()) {
            EXPECT_EQ(boxes.seen[0].caption, c.caption) << c.name;
            EXPECT_EQ(boxes.seen[0].text, c.text) << c.name;
        }
    }
    EXPECT_TRUE(written().empty());
    EXPECT_FALSE(fs::exists(temp_.at("x.vemo")));
}

TEST_F(LibraryImportDialogs, ReplaceDesignsChoosesWhichExistingFilesAreOverwritten) {
    temp_.write("out/Rose.vemo", "old rose");
    temp_.write("out/Lily.vemo", "old lily");
    CQB_VemoImportShapesDialog dialog(importers_.get(), nullptr, out());
    std::vector<std::vector<std::wstring>> asked;
    // The real Replace Designs dialog: its rows as listed and ticked; the first row unticked
    // before "Replace Files".
    auto look = [&](bool untick) {
        return [&, untick](HWND replace) {
            const HWND list = GetDlgItem(replace, CQB_VemoPublishReplaceDialog::kList);
            std::vector<std::wstring> rows;
            for (int row = 0; row < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++row) {
                wchar_t text[64] = {};
                LVITEMW item;
                item.iSubItem = 1;
                item.pszText = text;
                item.cchTextMax = 64;
                SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
                const bool ticked =
                    (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) >> 12) == 2;
                rows.push_back(std::wstring(text) + (ticked ? L" ticked" : L""));
            }
            asked.push_back(rows);
            if (untick) {
                LVITEMW state;
                state.state = INDEXTOSTATEIMAGEMASK(1);
                state.stateMask = LVIS_STATEIMAGEMASK;
                SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
            }
        };
    };
    const INT_PTR result = run(dialog, [&](HWND hwnd) {
        dialog.OnFilesChosen(sources({"Lily.svg", "Rose.svg", "Tulip.svg"}));
        dialog.Package().SetCategoryForAll(CQB_WString(L"Flowers"));
        select_rows(dialog, {});
        answer_next(IDCANCEL, look(false), [&, hwnd] {
            EXPECT_EQ(written(), (std::vector<std::string>{"Lily.vemo", "Rose.vemo"}));
            EXPECT_EQ(dialog.RunsStarted(), 0);
            answer_next(CQB_VemoPublishReplaceDialog::kReplaceFiles, look(true), {});
            PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
        });
        PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    const std::vector<std::wstring> both = {L"Lily ticked", L"Rose ticked"};
    EXPECT_EQ(asked, (std::vector<std::vector<std::wstring>>{both, both}));
    EXPECT_EQ(written(), (std::vector<std::string>{"Lily.vemo", "Rose.vemo", "Tulip.vemo"}));
    EXPECT_EQ(temp_.read("out/Lily.vemo"), "old lily");
    EXPECT_NE(temp_.read("out/Rose.vemo"), "old rose");
    EXPECT_EQ(dialog.RunsStarted(), 1);
}

TEST_F(LibraryImportDialogs, ASecondOkDuringTheRunStartsNothing) {
    CQB_VemoImportShapesDialog dialog(importers_.get(), nullptr, out());
    bool progress_seen = false;
    // The worker waits until the second OK was pressed, or it could end the run first.
    dialog.ImportRun().Hold();
    const INT_PTR result = run(dialog, [&](HWND hwnd) {
        dialog.OnFilesChosen(sources({"a.svg", "b.svg", "c.svg"}));
        dialog.Package().SetCategoryForAll(CQB_WString(L"Birds"));
        select_rows(dialog, {});
        ui_.when_active([&](HWND progress) {
            progress_seen = text_of(progress) == L"Progress";
            EXPECT_TRUE(dialog.ImportRunning());
            EXPECT_FALSE(IsWindowEnabled(hwnd));
            SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
            dialog.ImportRun().Release();
        });
        PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(progress_seen);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.RunsStarted(), 1);
    EXPECT_EQ(written(), (std::vector<std::string>{"a.vemo", "b.vemo", "c.vemo"}));
    for (const auto& item : dialog.Package().Items()) {
        EXPECT_STREQ(item->owner.c_str(), L"Me");
    }
}

TEST_F(LibraryImportDialogs, AFailedBuildSaysSoAndKeepsTheDialogOpen) {
    // The destination is a file: the build cannot make its folder.
    temp_.write("blocked", "a file");
    CQB_VemoImportShapesDialog dialog(importers_.get(), nullptr,
                                      import_path(temp_.at("blocked")));
    std::vector<std::wstring> seen;
    bool still_open = false;
    const INT_PTR result = run(dialog, [&](HWND hwnd) {
        dialog.OnFilesChosen(sources({"a.svg"}));
        dialog.Package().SetCategoryForAll(CQB_WString(L"Shapes"));
        answer_next(
            IDOK, [&](HWND box) { seen = {window_text(box), message_box_text(box)}; },
            [&, hwnd] {
                still_open = IsWindowVisible(hwnd) != FALSE && !dialog.ImportRunning();
                close_import(hwnd);
            });
        PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(still_open);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"Invalid Input", L"Invalid Input"}));
    EXPECT_EQ(dialog.RunsStarted(), 1);
    EXPECT_EQ(dialog.Package().Items().size(), 1u);
}

}  // namespace
}  // namespace tarnix::test
