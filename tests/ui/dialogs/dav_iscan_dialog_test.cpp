// File > DAV i-Scan: the page's scan result kept, replaced, removed and freed as the dialog's
// buttons say, with a stand-in analysis, and never saved; the photo refused by its size or as
// unreadable; drawn photographs of the scanning sheet through the real analysis; the result
// copied and freed with its page.
#include "ui/cutting/print_and_cut/dav_iscan_dialog.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "document/doc/document.h"
#include "document/objects/containers.h"
#include "document/page/page.h"
#include "formats/project/plyx.h"
#include "formats/project/plyx_v5.h"
#include "imaging/import/media_importer_registry.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/imaging/scan/iscan_sheet.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"
#include "tests/ui/redraw_recording_window.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using IScanDialog = CQB_VemoDavIScanDialog;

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
        return std::make_unique<RedrawRecordingWindow>(test_document_list());
    }
    RedrawRecordingWindow& window() { return static_cast<RedrawRecordingWindow&>(*window_); }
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
    // Polls while the scan runs: answers the message box that ends it, then, back on the dialog,
    // runs `then`. Gives up (and runs it) after `polls` idle turns.
    void answer_iscan_box_then(HWND dialog, std::wstring& box, std::function<void()> then,
                               int polls) {
        ui_.when_idle([this, dialog, &box, then, polls] {
            const HWND active = GetActiveWindow();
            const bool done = active == dialog && !box.empty();
            if (!done && polls > 0) {
                if (active != dialog && !message_box_text(active).empty()) {
                    box = message_box_text(active);
                    ui_.click(GetDlgItem(active, IDOK));
                }
                answer_iscan_box_then(dialog, box, then, polls - 1);
                return;
            }
            then();
        });
    }
    // The steps run on the dialog only, not on the please-wait window or a message box.
    void run_iscan_steps(UiHarness::Steps steps) {
        ui_.run_steps(std::move(steps), [](HWND h) { return iscan_dialog_of(h) != nullptr; });
    }
    // The dialog with the stand-in analysis, run modally through its steps.
    int run_stand_in(UiHarness::Steps steps) {
        IScanDialog dialog(window_.get(), stand_in());
        run_iscan_steps(std::move(steps));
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
// them, the end button; then which result the page holds. Saved, the result is not stored.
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
        bool remove_after = false;
        std::size_t shown_before_end = 0;
        const CQB_VemoObject* shown_first = nullptr;
        const int code = run_stand_in({[&](HWND dialog) {
            remove_enabled = IsWindowEnabled(GetDlgItem(dialog, IScanDialog::kRemove));
            for (int i = 0; i < c.scans; ++i) {
                press(dialog, IScanDialog::kChooseImage);
            }
            if (c.remove) {
                press(dialog, IScanDialog::kRemove);
            }
            remove_after = IsWindowEnabled(GetDlgItem(dialog, IScanDialog::kRemove));
            const IScanDialog* d = iscan_dialog_of(dialog);
            shown_before_end = d->Shown().size();
            shown_first = d->Shown().empty() ? nullptr : d->Shown().front();
            press(dialog, c.button);
        }});
        EXPECT_EQ(code, c.button);
        EXPECT_EQ(remove_enabled, c.remove_enabled_at_start);
        // A scan enables Remove; once the page's result is removed there is nothing to remove.
        EXPECT_EQ(remove_after, !c.remove && (c.scans > 0 || c.page_result));
        ASSERT_EQ(standin_.made.size(), std::size_t(c.scans));
        const CQB_VemoObjectGroup* expected = c.page_ends == Ends::kOld ? old
                                              : c.page_ends == Ends::kLast && c.scans > 0
                                                  ? standin_.made.back()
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

    // The result is kept for the session only: a project saved and opened again has none.
    give_page_result();
    const CQB_FilePath file(folder_.wat("scanned.plyx5"));
    CQB_VemoPlyxWriter writer;
    ASSERT_TRUE(writer.Save(file, document_, kPlyxSaveNoPreview));
    CQB_VemoDocument reopened;
    CQB_VemoPlyxReader reader;
    ASSERT_TRUE(reader.Load(file, &reopened, 0));
    ASSERT_EQ(reopened.pages.size(), 1u);
    EXPECT_EQ(reopened.pages[0]->GetScanResult(), nullptr);
    EXPECT_NE(page().GetScanResult(), nullptr);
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
        run_stand_in({[&](HWND dialog) {
            ui_.click(GetDlgItem(dialog, IScanDialog::kChooseImage));
            answer_iscan_box_then(
                dialog, box,
                [&, dialog] {
                    const IScanDialog* d = iscan_dialog_of(dialog);
                    shown = d->Shown().size();
                    first = shown ? d->Shown().front() : nullptr;
                    photo_width = d->Photo().width;
                    press(dialog, IDCANCEL);
                },
                1'000'000);
        }});
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(shown, 1u);
        EXPECT_EQ(first, old);
        EXPECT_EQ(page().GetScanResult(), old);
        // The wide photo is refused from its header: nothing decoded.
        EXPECT_EQ(photo_width, c.fails ? 40u : 0u);
        EXPECT_TRUE(standin_.made.empty());
    }
}

// Photographs the test draws of the printed sheet, through the menu and the real analysis: the
// warped sheet (JPEG and PNG) becomes one picture, 263 mm square at 20 mm, 20 mm, that OK
// installs; a blank sheet and one with glare over a corner mark give the box and no result.
TEST_F(DavIScanDialogs, DrawnSheetPhotosThroughTheRealAnalysis) {
    // The analysis takes its time on the worker, with no message for the UI thread meanwhile.
    ui_.backend().set_grace_ms(30000);
    cv::Mat matrix;
    cv::Mat sheet = iscan_sheet::photograph(cv::Size(900, 1200), 1.5, 4, &matrix);
    cv::Mat noise(sheet.size(), sheet.type());
    cv::randn(noise, cv::Scalar::all(0), cv::Scalar::all(4));
    sheet += noise;
    iscan_sheet::Layout blank_layout;
    blank_layout.left = blank_layout.right = blank_layout.top = blank_layout.bottom = {};
    blank_layout.corner_marks = false;
    const cv::Mat blank =
        iscan_sheet::photograph(cv::Size(900, 1200), 1.5, 4, nullptr, blank_layout);
    // Glare: a white patch over the top-left corner mark, where the frame's origin lands.
    cv::Mat glare = sheet.clone();
    std::vector<cv::Point2f> origin{
        {float(iscan_sheet::kMarginMm * 4), float(iscan_sheet::kMarginMm * 4)}};
    std::vector<cv::Point2f> landed;
    cv::perspectiveTransform(origin, landed, matrix);
    cv::circle(glare, landed[0], 40, cv::Scalar::all(255), cv::FILLED);
    ASSERT_TRUE(cv::imwrite(folder_.at("sheet.jpg"), sheet));
    ASSERT_TRUE(cv::imwrite(folder_.at("sheet.png"), sheet));
    ASSERT_TRUE(cv::imwrite(folder_.at("blank.png"), blank));
    ASSERT_TRUE(cv::imwrite(folder_.at("glare.png"), glare));
    struct Case {
        const char* file;
        bool found;
    };
    const Case cases[] = {
        {"sheet.jpg", true}, {"sheet.png", true}, {"blank.png", false}, {"glare.png", false}};
    const std::wstring no_marks = CQB_WString(IScanDialog::kNoMarksText).ToStdWString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        page().SetScanResult(nullptr);
        GetAppSettings().doc_show_reg_marks = false;
        answer_ = folder_.wat(c.file);
        std::size_t shown = 0;
        std::wstring box;
        const auto end_with_ok = [&](HWND dialog) {
            shown = iscan_dialog_of(dialog)->Shown().size();
            press(dialog, IDOK);
        };
        if (c.found) {
            // Pressed within the step: the scan is done when the press returns.
            run_iscan_steps({[&](HWND dialog) {
                press(dialog, IScanDialog::kChooseImage);
                end_with_ok(dialog);
            }});
        } else {
            // Clicked, so that the box is answered outside the step.
            run_iscan_steps({[&](HWND dialog) {
                ui_.click(GetDlgItem(dialog, IScanDialog::kChooseImage));
                answer_iscan_box_then(
                    dialog, box, [&, dialog] { end_with_ok(dialog); }, 1'000'000);
            }});
        }
        window_->OnCommand(tarnix::cmd::kFileDavIScan, nullptr);
        EXPECT_EQ(shown, c.found ? 1u : 0u);
        EXPECT_EQ(box, c.found ? std::wstring() : no_marks);
        const CQB_VemoObjectGroup* result = page().GetScanResult();
        EXPECT_EQ(GetAppSettings().doc_show_reg_marks, c.found);
        if (!c.found) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->children.size(), 1u);
        EXPECT_EQ(result->children[0]->kind, kKindImage);
        // The bounds are in 96ths of an inch.
        const tarnix::geometry::Box& bounds = result->GetBounds();
        const double mm = 96 / 25.4;
        EXPECT_NEAR(bounds.x1, 20 * mm, 0.2);
        EXPECT_NEAR(bounds.y1, 20 * mm, 0.2);
        EXPECT_NEAR(bounds.x2 - bounds.x1, 263 * mm, 0.2);
        EXPECT_NEAR(bounds.y2 - bounds.y1, 263 * mm, 0.2);
    }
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
