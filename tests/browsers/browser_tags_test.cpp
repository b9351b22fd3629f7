// The mat-template and pattern browsers' tags dialogs on entries of real library indexes in a
// temporary folder: every check before any store, the description never changed, and only an
// SVG entry written to its file and through the source view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "library/entries/file_entry.h"
#include "library/entries/kind_entries.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/browsers/browser_libraries.h"
#include "tests/library/query_rows.h"
#include "tests/support/ui_harness.h"
#include "ui/library/browser_tags.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using BrowserTags = CQB_VemoMyLibraryTagsDialog;

// A source view that records what it is asked to enter in its index.
class BrowserTagsRecordingView : public CQB_VemoBrowserSourceView {
public:
    bool UpdateEntryMeta(CQB_VemoFileEntry* entry) override {
        updated.push_back(entry);
        return answer;
    }
    std::vector<CQB_VemoFileEntry*> updated;
    bool answer = true;
};

struct BrowserTagsTyped {
    std::wstring title = L"Wide card";
    std::wstring artist = L"Ann";
    int category_row = 3;                // "Animals"
    std::vector<std::wstring> keywords;  // empty: the boxes keep what they show
    std::wstring description = L"Typed over";
};

struct BrowserTagsRun {
    bool confirmed = false;
    std::vector<std::string> boxes;  // "caption: text" of each error box
    std::wstring source;
    std::vector<std::wstring> keywords;  // the four boxes as first shown
    std::wstring description;            // as first shown
    int category_row = -1;
    bool all_enabled = false;  // the fields and OK as first shown
};

class BrowserTagsDialogs : public BrowserLibraries {
protected:
    // An entry over a file of ours, entered in the index as the library would.
    void place(CQB_VemoFileEntry& entry, const std::string& file, CQB_VemoLibraryIndexDb* index) {
        temp_.write(file, "bytes of " + file);
        entry.path = CQB_FilePath(temp_.wat(file));
        entry.name.Set(entry.path.GetFileName().c_str());
        reset(entry);
        ASSERT_TRUE(index->AddEntry(&entry, 0));
    }
    static void reset(CQB_VemoFileEntry& entry) {
        entry.title.Set(L"Old");
        entry.artist.Set(L"Old artist");
        entry.category.Set(L"Animals");
        entry.description.Set(L"Old description");
        entry.ClearTags();
        for (const wchar_t* keyword : {L"k1", L"k2", L"k3", L"k4", L"k5", L"k6"}) {
            entry.AddTag(keyword);
        }
    }
    static std::vector<std::string> rows(CQB_VemoLibraryIndexDb* index) {
        return query_rows(index->connection.get(),
                          "SELECT fname, title, category, keywords FROM files ORDER BY fname");
    }
    static std::vector<std::wstring> tags_of(const CQB_VemoFileEntry& entry) {
        std::vector<std::wstring> out;
        for (const auto& tag : entry.tags) {
            out.emplace_back(tag->c_str());
        }
        return out;
    }

    // Opens the dialog, types and presses OK; each error box is answered and, after the last
    // of `refusals`, the dialog (still open) is cancelled.
    BrowserTagsRun run(CQB_VemoMyLibraryTagsDialog& dialog, const BrowserTagsTyped& typed,
                       int refusals = 0) {
        BrowserTagsRun out;
        HWND tags = HWND();
        int left = refusals;
        std::function<void(HWND)> answer = [&](HWND active) {
            if (active == tags) {
                ui_.when_active(answer);
                return;
            }
            out.boxes.push_back(
                CQB_WString((window_text(active) + L": " + message_box_text(active)).c_str())
                    .ToUtf8StdString());
            ui_.click(GetDlgItem(active, IDOK));
            if (--left > 0) {
                ui_.when_active(answer);
            } else {
                PostMessageW(tags, WM_COMMAND, IDCANCEL, 0);
            }
        };
        ui_.when_active([&](HWND window) {
            tags = window;
            out.source = window_text(GetDlgItem(window, BrowserTags::kSourceText));
            out.description = window_text(GetDlgItem(window, BrowserTags::kDescriptionEdit));
            for (int i = 0; i < BrowserTags::kKeywordEdits; ++i) {
                out.keywords.push_back(
                    window_text(GetDlgItem(window, BrowserTags::kFirstKeywordEdit + i)));
            }
            const HWND list = GetDlgItem(window, BrowserTags::kCategoryList);
            out.category_row = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
            out.all_enabled = true;
            for (int item :
                 {BrowserTags::kTitleEdit, BrowserTags::kArtistEdit, BrowserTags::kCategoryList,
                  1466, 1467, 1468, 1469, BrowserTags::kDescriptionEdit, int(IDOK)}) {
                out.all_enabled = out.all_enabled && IsWindowEnabled(GetDlgItem(window, item));
            }
            SetWindowTextW(GetDlgItem(window, BrowserTags::kTitleEdit), typed.title.c_str());
            SetWindowTextW(GetDlgItem(window, BrowserTags::kArtistEdit), typed.artist.c_str());
            SendMessageW(list, CB_SETCURSEL, typed.category_row, 0);
            for (std::size_t i = 0; i < typed.keywords.size(); ++i) {
                SetWindowTextW(GetDlgItem(window, BrowserTags::kFirstKeywordEdit + int(i)),
                               typed.keywords[i].c_str());
            }
            SetWindowTextW(GetDlgItem(window, BrowserTags::kDescriptionEdit),
                           typed.description.c_str());
            ui_.click(GetDlgItem(window, IDOK));
            if (refusals > 0) {
                ui_.when_active(answer);
            }
        });
        out.confirmed = dialog.Run();
        return out;
    }

    BrowserTagsRecordingView view_;
};

TEST_F(BrowserTagsDialogs, AMatTemplateIsCheckedWholeAndChangedInMemoryOnly) {
    CQB_VemoFileEntryVemoCanvas card;
    const std::string file = "My Mats/Cards/card.vemomat";
    place(card, file, mats_->Index());
    const std::vector<std::string> indexed = rows(mats_->Index());
    const struct Case {
        const char* name;
        const wchar_t* category;  // the entry's before the dialog
        BrowserTagsTyped typed;
        const char* refusal;  // null: accepted
        int shown_row;
    } cases[] = {
        {"a title of 64", L"Animals", {std::wstring(64, L't'), L"Ann", 3, {}, L"x"}, nullptr, 3},
        {"a title of 65",
         L"Animals",
         {std::wstring(65, L't'), L"Ann", 3, {}, L"x"},
         "Invalid Input: Please enter a valid Title",
         3},
        {"an empty title",
         L"Animals",
         {L"", L"Ann", 3, {}, L"x"},
         "Invalid Input: Please enter a valid Title",
         3},
        {"a category outside the list",
         L"Computer",
         {L"New", L"Ann", 0, {}, L"x"},
         "Invalid Input: Please select a Category",
         0},
        {"then one chosen", L"Computer", {L"New", L"Ann", 5, {}, L"x"}, nullptr, 0},
        // Mend: the title checked before it is no longer stored on its own.
        {"an empty artist after a changed title",
         L"Animals",
         {L"New", L"", 3, {}, L"x"},
         "Invalid Input: Please enter a valid Artist",
         3},
        // The description is not read back, so its length is never a reason to refuse.
        {"a long description",
         L"Animals",
         {L"New", L"Ann", 3, {}, std::wstring(300, L'd')},
         nullptr,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset(card);
        card.category.Set(c.category);
        CQB_VemoMyCanvasTagsDialog dialog(&view_, &card);
        const BrowserTagsRun r = run(dialog, c.typed, c.refusal != nullptr ? 1 : 0);
        EXPECT_EQ(r.source, L"card.vemomat");
        EXPECT_EQ(r.description, L"Old description");
        EXPECT_EQ(r.keywords, (std::vector<std::wstring>{L"k1", L"k2", L"k3", L"k4"}));
        EXPECT_EQ(r.category_row, c.shown_row);
        EXPECT_EQ(r.confirmed, c.refusal == nullptr);
        EXPECT_EQ(r.boxes,
                  c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
        EXPECT_EQ(card.description.ToStdWString(), L"Old description");
        if (c.refusal == nullptr) {
            EXPECT_EQ(card.title.ToStdWString(), c.typed.title);
            EXPECT_EQ(card.artist.ToStdWString(), L"Ann");
            EXPECT_EQ(tags_of(card), (std::vector<std::wstring>{L"k1", L"k2", L"k3", L"k4"}));
        } else {
            EXPECT_EQ(card.title.ToStdWString(), L"Old");
            EXPECT_EQ(card.category.ToStdWString(), c.category);
            EXPECT_EQ(tags_of(card).size(), 6u);
        }
    }
    EXPECT_EQ(temp_.read(file), "bytes of " + file);
    EXPECT_EQ(rows(mats_->Index()), indexed);
    EXPECT_TRUE(view_.updated.empty());
}

TEST_F(BrowserTagsDialogs, PatternEntriesAndNativeEntriesChangeInMemoryOnly) {
    CQB_VemoFileEntryVemoPattern native;
    CQB_VemoFileEntryPattern image;
    CQB_VemoFileEntry design;
    design.entry_type = kEntryVemo;
    const struct {
        CQB_VemoFileEntry* entry;
        std::string file;
    } cases[] = {{&native, "My Patterns/Stripes/stripes.vemopat"},
                 {&image, "My Patterns/Stripes/dots.png"},
                 {&design, "My Patterns/Stripes/sketch.vemo"}};
    for (const auto& c : cases) {
        place(*c.entry, c.file, patterns_->Index());
    }
    const std::vector<std::string> indexed = rows(patterns_->Index());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CQB_VemoMyPatternsTagsDialog dialog(&view_, c.entry);
        BrowserTagsTyped typed;
        typed.keywords = {L"", L"blue", L"", L""};
        const BrowserTagsRun r = run(dialog, typed);
        // A native entry is edited like any other here.
        EXPECT_TRUE(r.all_enabled);
        EXPECT_TRUE(r.confirmed);
        EXPECT_EQ(c.entry->title.ToStdWString(), L"Wide card");
        EXPECT_EQ(tags_of(*c.entry), std::vector<std::wstring>{L"blue"});
        EXPECT_EQ(c.entry->description.ToStdWString(), L"Old description");
        EXPECT_EQ(temp_.read(c.file), "bytes of " + c.file);
    }
    EXPECT_EQ(rows(patterns_->Index()), indexed);
    EXPECT_TRUE(view_.updated.empty());
}

TEST_F(BrowserTagsDialogs, AnSvgEntryIsWrittenAndEnteredThroughTheSourceView) {
    const std::string file = "My Mats/Cards/owl.svg";
    temp_.write(file,
                "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                "<rect x='10' y='10' width='80' height='80'/></svg>");
    CQB_VemoFileEntrySvg owl;
    ASSERT_TRUE(
        owl.SetFromPath(CQB_FilePath(temp_.wat(file)), CQB_VemoFileEntrySvg::kReadMetadata));
    reset(owl);
    CQB_VemoMyCanvasTagsDialog dialog(&view_, &owl);
    BrowserTagsRun r = run(dialog, BrowserTagsTyped{});
    ASSERT_TRUE(r.confirmed);
    EXPECT_EQ(view_.updated, std::vector<CQB_VemoFileEntry*>{&owl});
    EXPECT_NE(temp_.read(file).find("title=\"Wide card\""), std::string::npos) << temp_.read(file);

    // The view cannot enter it: the dialog says so and stays open.
    view_.answer = false;
    CQB_VemoMyCanvasTagsDialog again(&view_, &owl);
    r = run(again, BrowserTagsTyped{}, 1);
    EXPECT_FALSE(r.confirmed);
    EXPECT_EQ(r.boxes, std::vector<std::string>{"Error: Unable to save data"});
}

}  // namespace
}  // namespace tarnix::test
