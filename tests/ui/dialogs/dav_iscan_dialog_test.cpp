// File > DAV i-Scan: the page's scan result kept, replaced, removed and freed as the dialog's
// buttons say, with a stand-in analysis; the photo refused by its size or as unreadable; the
// committed photograph of the scanning sheet through the real analysis; the menu item's state.
#include "ui/cutting/print_and_cut/dav_iscan_dialog.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/page/page.h"
#include "imaging/import/media_importer_registry.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using IScanDialog = CQB_VemoDavIScanDialog;

class IScanRedrawWindow : public CQB_VemoWorkspaceDialog5 {
public:
    using CQB_VemoWorkspaceDialog5::CQB_VemoWorkspaceDialog5;
    void RedrawCanvas(std::uint32_t flags) override {
        redraws.push_back(flags);
        CQB_VemoWorkspaceDialog5::RedrawCanvas(flags);
    }
    std::vector<std::uint32_t> redraws;
};

// What a stand-in analysis made: each result group in order, and whether it was freed.
struct IScanStandIn {
    bool fails = false;
    std::vector<const CQB_VemoObjectGroup*> made;
};

class DavIScanDialogs : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        registry_ = CreateMediaImporterRegistry();
        window_->AdoptMediaImporters(registry_.get());
        ui_.answer_file_dialogs(&answer_);
        GetAppSettings().doc_show_reg_marks = false;
    }
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        return std::make_unique<IScanRedrawWindow>(test_document_list());
    }
    IScanRedrawWindow& window() { return static_cast<IScanRedrawWindow&>(*window_); }
    CQB_VemoPage& page() { return *document_->current_page; }

    IScanDialog::Analysis stand_in() {
        return [this](const CQB_Image&) -> IScanGroupMaker {
            if (standin_.fails) {
                return {};
            }
            return [this] {
                auto group = std::make_unique<CQB_VemoObjectGroup>();
                standin_.made.push_back(group.get());
                return group;
            };
        };
    }
    // A small PNG that the importers read; the stand-in ignores its pixels.
    std::wstring iscan_png(const std::string& name, int w, int h) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, folder_.at(name).c_str());
        cairo_surface_destroy(s);
        return folder_.wat(name);
    }
    static void press(HWND dialog, int item) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                     static_cast<LPARAM>(GetDlgItem(dialog, item).value));
    }
    static IScanDialog* iscan_dialog_of(HWND dialog) {
        return dynamic_cast<IScanDialog*>(CQB_Dialog::FromHandle(dialog));
    }
    // Answers the next message box, passing by the please-wait window and the dialog itself.
    void answer_iscan_box(std::wstring& text) {
        ui_.when_active([&text, this](HWND box) {
            const std::wstring shown = message_box_text(box);
            if (shown.empty()) {
                answer_iscan_box(text);
                return;
            }
            text = shown;
            ui_.click(GetDlgItem(box, IDOK));
        });
    }
    // The dialog with the stand-in analysis, run modally through its steps.
    int run_stand_in(std::function<void(HWND)> steps) {
        IScanDialog dialog(window_.get(), stand_in());
        ui_.run_steps({std::move(steps)});
        return static_cast<int>(dialog.DoModal(nullptr, MAKEINTRESOURCEW(IScanDialog::kResource),
                                               window_->GetHwnd(), IScanDialog::kDialogNumber));
    }
    // Installs a result on the page as an earlier OK would have.
    CQB_VemoObjectGroup* give_page_result() {
        auto group = std::make_unique<CQB_VemoObjectGroup>();
        CQB_VemoObjectGroup* kept = group.get();
        page().SetScanResult(std::move(group));
        return kept;
    }

    TempFolder folder_;
    std::wstring answer_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
    IScanStandIn standin_;
};

// Each case: whether the page starts with a result, the photos scanned, Remove pressed after
// them, the end button; then which result the page holds.
TEST_F(DavIScanDialogs, TheResultIsKeptReplacedOrRemovedAsTheButtonsSay) {
    enum class Ends { kOld, kNone, kLast };
    struct Case {
        const char* name;
        bool page_result;
        int scans;
        bool remove;
        int button;
        Ends page_ends;
        bool remove_enabled_at_start;
    };
    const Case cases[] = {
        {"ok without a photo", true, 0, false, IDOK, Ends::kOld, true},
        {"new scan, cancel", true, 1, false, IDCANCEL, Ends::kOld, true},
        {"two scans, ok", false, 2, false, IDOK, Ends::kLast, false},
        {"remove with a fresh result shown, ok", true, 1, true, IDOK, Ends::kLast, true},
        {"remove the shown page result, ok", true, 0, true, IDOK, Ends::kNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page().SetScanResult(nullptr);
        standin_ = {};
        window().redraws.clear();
        GetAppSettings().doc_show_reg_marks = false;
        CQB_VemoObjectGroup* old = c.page_result ? give_page_result() : nullptr;
        answer_ = iscan_png("photo.png", 40, 30);
        bool remove_enabled = false;
        std::size_t shown_before_end = 0;
        const CQB_VemoObject* shown_first = nullptr;
        const int code = run_stand_in([&](HWND dialog) {
            remove_enabled = IsWindowEnabled(GetDlgItem(dialog, IScanDialog::kRemove));
            for (int i = 0; i < c.scans; ++i) {
                press(dialog, IScanDialog::kChooseImage);
            }
            if (c.remove) {
                press(dialog, IScanDialog::kRemove);
            }
            const IScanDialog* d = iscan_dialog_of(dialog);
            shown_before_end = d->Shown().size();
            shown_first = d->Shown().empty() ? nullptr : d->Shown().front();
            press(dialog, c.button);
        });
        EXPECT_EQ(code, c.button);
        EXPECT_EQ(remove_enabled, c.remove_enabled_at_start);
        ASSERT_EQ(standin_.made.size(), std::size_t(c.scans));
        const CQB_VemoObjectGroup* expected =
            c.page_ends == Ends::kOld ? old
            : c.page_ends == Ends::kLast && c.scans > 0 ? standin_.made.back()
                                                        : nullptr;
        EXPECT_EQ(page().GetScanResult(), expected);
        if (c.scans > 0) {
            // The last scan is what the preview shows; Remove of the page's result leaves it.
            EXPECT_EQ(shown_first, standin_.made.back());
        } else if (c.remove) {
            EXPECT_EQ(shown_before_end, 0u);
        }
        const bool installed = c.button == IDOK && (c.scans > 0 || c.page_ends == Ends::kOld);
        EXPECT_EQ(GetAppSettings().doc_show_reg_marks, installed);
        if (installed || c.remove) {
            ASSERT_FALSE(window().redraws.empty());
            EXPECT_EQ(window().redraws.back(), 1u);
        }
    }
    // No undo step: the history is as it was, yet the document counts as changed.
    EXPECT_EQ(document_->GetUndoManager().GetCount(), 0u);
    EXPECT_TRUE(document_->IsModified());
}

TEST_F(DavIScanDialogs, RefusedPhotosLeaveThePreviewAsItWas) {
    folder_.write("x.png", "this is text, not a picture\n");
    const std::wstring wide = iscan_png("wide.png", 20000, 20);
    const std::wstring good = iscan_png("good.png", 40, 30);
    struct Case {
        const char* name;
        std::wstring photo;
        bool fails;
        std::wstring box;
    };
    const Case cases[] = {
        {"no marks", good, true, CQB_WString(IScanDialog::kNoMarksText).ToStdWString()},
        {"too wide", wide, false, CQB_WString(IScanDialog::kTooLargeText).ToStdWString()},
        {"text named png", folder_.wat("x.png"), false,
         L"The file \"x.png\" could not be read as a picture."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page().SetScanResult(nullptr);
        CQB_VemoObjectGroup* old = give_page_result();
        standin_ = {};
        standin_.fails = c.fails;
        answer_ = c.photo;
        std::wstring box;
        std::size_t shown = 0;
        const CQB_VemoObject* first = nullptr;
        std::uint32_t photo_width = 0;
        run_stand_in([&](HWND dialog) {
            answer_iscan_box(box);
            press(dialog, IScanDialog::kChooseImage);
            const IScanDialog* d = iscan_dialog_of(dialog);
            shown = d->Shown().size();
            first = shown ? d->Shown().front() : nullptr;
            photo_width = d->Photo().width;
            press(dialog, IDCANCEL);
        });
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(shown, 1u);
        EXPECT_EQ(first, old);
        EXPECT_EQ(page().GetScanResult(), old);
        // The wide photo is refused from its header: nothing decoded.
        EXPECT_EQ(photo_width, c.fails ? 40u : 0u);
        EXPECT_TRUE(standin_.made.empty());
    }
}

// The committed photograph of the scanning sheet, through the menu and the real analysis: one
// picture, 263 mm square at 20 mm, 20 mm, installed by OK.
TEST_F(DavIScanDialogs, TheCommittedSheetPhotoBecomesThePagesResult) {
    answer_ = CQB_WString::FromUtf8((std::string(TARNIX_SOURCE_DIR) +
                                     "/tests/data/scan/iscan_sheet.jpg").c_str())
                  .ToStdWString();
    std::size_t shown = 0;
    ui_.run_steps({[&](HWND dialog) {
        press(dialog, IScanDialog::kChooseImage);
        shown = iscan_dialog_of(dialog)->Shown().size();
        press(dialog, IDOK);
    }});
    window_->OnCommand(tarnix::cmd::kFileDavIScan, nullptr);
    EXPECT_EQ(shown, 1u);
    const CQB_VemoObjectGroup* result = page().GetScanResult();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->children.size(), 1u);
    EXPECT_EQ(result->children[0]->kind, kKindImage);
    const tarnix::geometry::Box& box = result->GetBounds();
    const double mm = 1 / 25.4;
    EXPECT_NEAR(box.x1, 20 * mm, 2e-3);
    EXPECT_NEAR(box.y1, 20 * mm, 2e-3);
    EXPECT_NEAR(box.x2 - box.x1, 263 * mm, 2e-3);
    EXPECT_NEAR(box.y2 - box.y1, 263 * mm, 2e-3);
    EXPECT_TRUE(GetAppSettings().doc_show_reg_marks);
}

// The page owns its result: a page copy has its own, deleting the page or closing the document
// frees it (ASan watches).
TEST(IScanPageResult, CopiedWithThePageAndFreedWithIt) {
    CQB_VemoDocument document;
    auto page = std::make_unique<CQB_VemoPage>(&document);
    EXPECT_EQ(page->GetScanResult(), nullptr);
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->AdoptChild(std::make_unique<CQB_VemoObjectGroup>());
    page->SetScanResult(std::move(group));
    std::unique_ptr<CQB_VemoPage> copy = page->Duplicate();
    ASSERT_NE(copy->GetScanResult(), nullptr);
    EXPECT_NE(copy->GetScanResult(), page->GetScanResult());
    EXPECT_EQ(copy->GetScanResult()->children.size(), 1u);
    page.reset();
    document.pages.push_back(std::move(copy));
}

}  // namespace
}  // namespace tarnix::test
