// File > Zido2Zed...: the handles a picture starts with, the sheet sizes in the document's unit,
// the straightened picture placed with the page's registration in one step, the refusals, a
// page scanned from SANE's test device, and a chessboard warped by ImageMagick straightened back.
#include "ui/cutting/scan/scan_cut_dialog.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_manager.h"
#include "imaging/import/media_importer_registry.h"
#include "imaging/import/picture_services.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "tests/support/picture_assets.h"
#include "tests/support/sane_test_device.h"
#include "tests/support/temp_folder.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/main_window_test.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using ScanCutDialog = CQB_VemoScanCutDialog;

constexpr int kZido2ZedCommand = 33517;

void expect_scan_cut_point(CQB_Point<double> got, CQB_Point<double> expected) {
    EXPECT_DOUBLE_EQ(got.x, expected.x);
    EXPECT_DOUBLE_EQ(got.y, expected.y);
}

TEST(ScanCutModel, HandlesStartAQuarterOfTheShorterSideIn) {
    struct Case {
        int w, h;
        double d;
    };
    for (const Case& c : {Case{4000, 3000, 750}, Case{300, 400, 75}, Case{5, 7, 1}}) {
        const ui::ScanCutQuad q = ui::scan_cut_initial_points(c.w, c.h);
        SCOPED_TRACE(c.w);
        expect_scan_cut_point(q[0], {c.d, c.d});
        expect_scan_cut_point(q[1], {c.w - c.d, c.d});
        expect_scan_cut_point(q[2], {c.d, c.h - c.d});
        expect_scan_cut_point(q[3], {c.w - c.d, c.h - c.d});
    }
}

// 72 pixels an inch; 2000 inches makes a 144000-pixel side; 170 by 170 inches 599 MB and 160 by
// 160 inches 531 MB.
TEST(ScanCutModel, TheStraightenedSizeIsBoundedBeforeAnythingIsMade) {
    struct Case {
        double w, h;
        bool fits;
        int pw, ph;
    };
    for (const Case& c :
         {Case{8.5, 11, true, 612, 792}, Case{2000, 2000, false, 0, 0}, Case{170, 170, false, 0, 0},
          Case{0, 5, false, 0, 0}, Case{160, 160, true, 11520, 11520}}) {
        int w = 0, h = 0;
        std::wstring message;
        EXPECT_EQ(ui::scan_cut_rectified_size(c.w, c.h, &w, &h, &message), c.fits) << c.w;
        if (c.fits) {
            EXPECT_EQ(w, c.pw);
            EXPECT_EQ(h, c.ph);
        } else {
            EXPECT_NE(message.find(L"too large"), std::wstring::npos);
        }
    }
}

void expect_scan_cut_registration(const CQB_VemoPage& page, const double (&points)[8],
                                  const double (&rect)[4]) {
    EXPECT_EQ(page.regmark_kind, 2);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(page.four_point_marks[i], points[i], 1e-9) << i;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(page.rect_margins[i], rect[i], 1e-9) << i;
    }
}

class ScanCutDialogs : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        registry_ = CreateMediaImporterRegistry();
        tarnix::imaging::install_picture_services(registry_.get());
        ui_.answer_file_dialogs(&answer_);
        document_->units = CQB_VemoDocument::kInches;
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        tarnix::imaging::install_picture_services(nullptr);
    }
    CQB_VemoPage& page() { return *document_->current_page; }
    std::vector<std::string> history() {
        std::vector<std::string> names;
        const CQB_UndoManager& manager = document_->GetUndoManager();
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            names.push_back(manager.GetAction(i)->name.ToUtf8StdString());
        }
        return names;
    }
    std::vector<CQB_VemoObject*> placed() {
        std::vector<CQB_VemoObject*> all;
        for (const auto& child : page().GetRoot()->children) {
            all.push_back(child.get());
        }
        return all;
    }
    // A w by h sheet, white with a black border, on a grey ground inset by `inset` pixels.
    std::wstring sheet_picture(int w, int h, int inset) {
        const std::string path = folder_.at("sheet.png");
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, inset, inset, w - 2 * inset, h - 2 * inset);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return folder_.wat("sheet.png");
    }
    void run(UiHarness::Steps steps) {
        ui_.run_steps(std::move(steps));
        window_->OnCommand(kZido2ZedCommand, nullptr);
    }
    static ScanCutDialog* dialog_of(HWND dialog) {
        return dynamic_cast<ScanCutDialog*>(CQB_Dialog::FromHandle(dialog));
    }
    static void commit(HWND dialog, int item, const wchar_t* text) {
        SetWindowTextW(GetDlgItem(dialog, item), text);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, EN_KILLFOCUS),
                     static_cast<LPARAM>(GetDlgItem(dialog, item).value));
    }
    static void choose_sheet(HWND dialog, int index) {
        const HWND list = GetDlgItem(dialog, ScanCutDialog::kSheetSize);
        SendMessageW(list, CB_SETCURSEL, index, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(ScanCutDialog::kSheetSize, CBN_SELCHANGE),
                     static_cast<LPARAM>(list.value));
    }
    // A button pressed and handled before the call returns.
    static void press(HWND dialog, int item) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED),
                     static_cast<LPARAM>(GetDlgItem(dialog, item).value));
    }
    static std::wstring field(HWND dialog, int item) {
        return window_text(GetDlgItem(dialog, item));
    }
    static bool enabled(HWND dialog, int item) { return IsWindowEnabled(GetDlgItem(dialog, item)); }
    // The source chosen, "Use custom marks" as asked and the sheet typed as 4 by 3 inches.
    void open_sheet(HWND dialog, bool marks) {
        press(dialog, ScanCutDialog::kLoadImage);
        SendMessageW(GetDlgItem(dialog, ScanCutDialog::kUseMarks), BM_SETCHECK,
                     marks ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(ScanCutDialog::kUseMarks, BN_CLICKED), 0);
        commit(dialog, ScanCutDialog::kWidth, L"4");
        commit(dialog, ScanCutDialog::kHeight, L"3");
    }
    void answer_error(std::wstring& text) {
        ui_.when_active([&text, this](HWND box) {
            text = message_box_text(box);
            ui_.click(GetDlgItem(box, IDOK));
        });
    }

    // A chessboard of `columns` x `rows` squares of `square` pixels, centred on a white w x h
    // picture.
    std::string chessboard_picture(int w, int h, int columns, int rows, int square) {
        const std::string path = folder_.at("board.png");
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        const int left = (w - columns * square) / 2;
        const int top = (h - rows * square) / 2;
        for (int r = 0; r < rows; ++r) {
            for (int c = (r % 2); c < columns; c += 2) {
                cairo_rectangle(cr, left + c * square, top + r * square, square, square);
            }
        }
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return path;
    }

    AssetsFolder assets_;
    TempFolder folder_;
    std::wstring answer_;
    std::unique_ptr<CQB_MediaImporterRegistry> registry_;
};

TEST_F(ScanCutDialogs, SheetSizesShowInTheDocumentUnitAndCustomEnablesTheFields) {
    struct Case {
        std::int32_t units;
        std::int32_t orientation;
        int media_w, media_h;
        const wchar_t* start_w;
        const wchar_t* start_h;
        const wchar_t* a4_w;
        const wchar_t* a4_h;
    };
    const Case cases[] = {
        {CQB_VemoDocument::kInches, CQB_VemoDocument::kHorizontal, 12000, 12000, L"12.000",
         L"12.000", L"8.268", L"11.693"},
        {CQB_VemoDocument::kMillimetres, CQB_VemoDocument::kHorizontal, 12000, 12000, L"304.800",
         L"304.800", L"210.000", L"297.000"},
        {CQB_VemoDocument::kInches, CQB_VemoDocument::kVertical, 12000, 9000, L"9.000", L"12.000",
         L"8.268", L"11.693"},
    };
    for (const Case& c : cases) {
        document_->units = c.units;
        document_->orientation = c.orientation;
        document_->mat_width = c.media_w;
        document_->mat_height = c.media_h;
        std::wstring start_w, start_h, a4_w, a4_h, sheet;
        bool a4_enabled = true, custom_enabled = false, ok_enabled = true;
        run({[&](HWND dialog) {
            start_w = field(dialog, ScanCutDialog::kWidth);
            start_h = field(dialog, ScanCutDialog::kHeight);
            sheet = field(dialog, ScanCutDialog::kSheetSize);
            ok_enabled = enabled(dialog, IDOK);
            choose_sheet(dialog, 4);
            a4_w = field(dialog, ScanCutDialog::kWidth);
            a4_h = field(dialog, ScanCutDialog::kHeight);
            a4_enabled =
                enabled(dialog, ScanCutDialog::kWidth) || enabled(dialog, ScanCutDialog::kHeight);
            choose_sheet(dialog, ScanCutDialog::kCustomSheet);
            custom_enabled =
                enabled(dialog, ScanCutDialog::kWidth) && enabled(dialog, ScanCutDialog::kHeight);
            press(dialog, IDCANCEL);
        }});
        SCOPED_TRACE(c.units);
        EXPECT_EQ(start_w.substr(0, std::wcslen(c.start_w)), c.start_w);
        EXPECT_EQ(start_h.substr(0, std::wcslen(c.start_h)), c.start_h);
        EXPECT_EQ(a4_w.substr(0, std::wcslen(c.a4_w)), c.a4_w);
        EXPECT_EQ(a4_h.substr(0, std::wcslen(c.a4_h)), c.a4_h);
        EXPECT_EQ(sheet, L"Custom");
        EXPECT_FALSE(ok_enabled) << "no source picture yet";
        EXPECT_FALSE(a4_enabled);
        EXPECT_TRUE(custom_enabled);
    }
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(history().empty());
}

// Without marks, OK straightens and places a 4 by 3 inch picture with the registration at the
// sheet's corners, in one step that Undo takes back whole.
TEST_F(ScanCutDialogs, OkWithoutMarksPlacesThePictureAndRegistrationInOneStep) {
    answer_ = sheet_picture(400, 300, 20);
    ui::ScanCutQuad handles{};
    std::string straightened;
    run({[&](HWND dialog) {
        open_sheet(dialog, false);
        if (ScanCutDialog* d = dialog_of(dialog)) {
            handles = d->Points(0);
            for (int n = 1; n <= 4; ++n) {
                const CQB_Point<double> corners[4] = {{20, 20}, {380, 20}, {20, 280}, {380, 280}};
                d->SetPoint(CQB_VemoScanCutHost::kCorners, n, corners[n - 1]);
            }
        }
        press(dialog, IDOK);
    }});
    expect_scan_cut_point(handles[0], {75, 75});
    expect_scan_cut_point(handles[3], {325, 225});
    const std::vector<CQB_VemoObject*> objects = placed();
    ASSERT_EQ(objects.size(), 1u);
    double w = 0, h = 0;
    objects[0]->GetSize(&w, &h);
    EXPECT_NEAR(w, 4, 1e-6);
    EXPECT_NEAR(h, 3, 1e-6);
    EXPECT_EQ(history(), std::vector<std::string>{"Add shape"});
    expect_scan_cut_registration(page(), {0, 0, 4, 0, 0, 3, 4, 3}, {0, 4, 0, 3});
    window_->OnEditUndo();
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(page().regmark_kind, 0);
}

// Next straightens to step 1 with fresh marks; marks at 72 and 720 pixels make registration
// points at 1 and 10 inches. Previous resets the corners, and Next straightens again.
TEST_F(ScanCutDialogs, MarksOnTheStraightenedPictureBecomeTheRegistration) {
    answer_ = sheet_picture(400, 300, 20);
    int step_after_next = -1, step_after_previous = -1, step_again = -1;
    ui::ScanCutQuad reset{}, marks_start{};
    std::uint32_t straightened_width = 0;
    run({[&](HWND dialog) {
        open_sheet(dialog, true);
        commit(dialog, ScanCutDialog::kWidth, L"11");
        commit(dialog, ScanCutDialog::kHeight, L"11");
        ScanCutDialog* d = dialog_of(dialog);
        ASSERT_NE(d, nullptr);
        d->SetPoint(CQB_VemoScanCutHost::kCorners, 1, {30, 40});
        press(dialog, IDOK);
        step_after_next = d->Step();
        press(dialog, ScanCutDialog::kPrevious);
        step_after_previous = d->Step();
        reset = d->Points(0);
        press(dialog, IDOK);
        step_again = d->Step();
        marks_start = d->Points(1);
        straightened_width = d->ShownImage() ? d->ShownImage()->width : 0;
        const CQB_Point<double> marks[4] = {{72, 72}, {720, 72}, {72, 720}, {720, 720}};
        for (int n = 1; n <= 4; ++n) {
            d->SetPoint(CQB_VemoScanCutHost::kMarks, n, marks[n - 1]);
        }
        press(dialog, IDOK);
    }});
    EXPECT_EQ(step_after_next, 1);
    EXPECT_EQ(step_after_previous, 0);
    expect_scan_cut_point(reset[0], {75, 75});
    EXPECT_EQ(step_again, 1);
    EXPECT_EQ(straightened_width, 792u);
    expect_scan_cut_point(marks_start[0], {198, 198});
    ASSERT_EQ(placed().size(), 1u);
    expect_scan_cut_registration(page(), {1, 1, 10, 1, 1, 10, 10, 10}, {1, 10, 1, 10});
    EXPECT_EQ(history(), std::vector<std::string>{"Add shape"});
}

// A straightening that fails (corners crossed) and a sheet too large show their messages, stay
// on step 0 and place nothing; no earlier straightened file is left to be placed.
TEST_F(ScanCutDialogs, AFailedStraighteningOrASheetTooLargeIsRefusedWithAMessage) {
    answer_ = sheet_picture(400, 300, 20);
    std::wstring crossed, too_large;
    int step = -1;
    bool straightened_left = true;
    bool open_after = false;
    run({
        [&](HWND dialog) {
            open_sheet(dialog, false);
            ScanCutDialog* d = dialog_of(dialog);
            ASSERT_NE(d, nullptr);
            d->SetPoint(CQB_VemoScanCutHost::kCorners, 1, {380, 20});
            d->SetPoint(CQB_VemoScanCutHost::kCorners, 2, {20, 20});
            answer_error(crossed);
            ui_.click(GetDlgItem(dialog, IDOK));
        },
        [&](HWND dialog) {
            ScanCutDialog* d = dialog_of(dialog);
            ASSERT_NE(d, nullptr);
            step = d->Step();
            straightened_left = !d->StraightenedPath().IsEmpty();
            commit(dialog, ScanCutDialog::kWidth, L"2000");
            commit(dialog, ScanCutDialog::kHeight, L"2000");
            answer_error(too_large);
            ui_.click(GetDlgItem(dialog, IDOK));
        },
        [&](HWND dialog) {
            open_after = dialog_of(dialog) != nullptr;
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        },
    });
    EXPECT_NE(crossed.find(L"could not be straightened"), std::wstring::npos);
    EXPECT_NE(too_large.find(L"too large"), std::wstring::npos);
    EXPECT_EQ(step, 0);
    EXPECT_FALSE(straightened_left);
    EXPECT_TRUE(open_after);
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(page().regmark_kind, 0);
}

// "Scan..." reads a page from the first device (test:0, its bed 80 x 100 mm at 75 dpi: 236 x 295
// pixels) and makes it the source; the scanned file goes with the dialog. Without a device the
// status says so and OK stays disabled.
TEST_F(ScanCutDialogs, ScanTakesThePageFromTheScannerAsTheSource) {
    struct Case {
        const char* backends;
        bool scanned;
    };
    for (const Case& c : {Case{"test\n", true}, Case{"", false}}) {
        SCOPED_TRACE(c.backends);
        SaneTestConfig config(c.backends, kSaneSlowReads);
        bool visible = false, ok_enabled = !c.scanned, source_is_scan = false;
        std::uint32_t width = 0, height = 0;
        ui::ScanCutQuad handles{};
        std::wstring status;
        std::string scanned;
        run({[&](HWND dialog) {
            ScanCutDialog* d = dialog_of(dialog);
            ASSERT_NE(d, nullptr);
            d->SetTempFolder(folder_.at(""));
            visible = IsWindowVisible(GetDlgItem(dialog, ScanCutDialog::kScan));
            press(dialog, ScanCutDialog::kScan);
            ok_enabled = enabled(dialog, IDOK);
            status = field(dialog, ScanCutDialog::kStatus);
            scanned = d->ScannedPath().GetPathUtf8();
            source_is_scan = !scanned.empty() && d->SourcePath().GetPathUtf8() == scanned &&
                             std::filesystem::exists(scanned);
            if (d->ShownImage()) {
                width = d->ShownImage()->width;
                height = d->ShownImage()->height;
            }
            handles = d->Points(0);
            press(dialog, IDCANCEL);
        }});
        EXPECT_TRUE(visible);
        EXPECT_EQ(ok_enabled, c.scanned);
        EXPECT_EQ(source_is_scan, c.scanned);
        if (c.scanned) {
            EXPECT_TRUE(status.empty()) << status;
            EXPECT_NEAR(width, 236, 1);
            EXPECT_NEAR(height, 295, 1);
            expect_scan_cut_point(handles[0], {59, 59});
            EXPECT_NE(scanned.find("/scan_"), std::string::npos) << scanned;
            EXPECT_FALSE(std::filesystem::exists(scanned));
        } else {
            EXPECT_EQ(status, L"no scanner found");
            EXPECT_TRUE(scanned.empty());
        }
        EXPECT_TRUE(placed().empty());
    }
}

// Least-squares fit of the found corners to corner(i, j) = o + i u + j v: the worst distance
// from the fit, in pixels. A grid of straight, evenly spaced lines fits exactly.
double scan_cut_grid_residual(const std::vector<cv::Point2f>& corners, int columns, double* step_x,
                              double* step_y) {
    cv::Mat a(static_cast<int>(corners.size()), 3, CV_64F);
    cv::Mat b(static_cast<int>(corners.size()), 2, CV_64F);
    for (int k = 0; k < static_cast<int>(corners.size()); ++k) {
        a.at<double>(k, 0) = 1;
        a.at<double>(k, 1) = k % columns;
        a.at<double>(k, 2) = k / columns;
        b.at<double>(k, 0) = corners[k].x;
        b.at<double>(k, 1) = corners[k].y;
    }
    cv::Mat fit;
    cv::solve(a, b, fit, cv::DECOMP_SVD);
    const cv::Mat residual = a * fit - b;
    double worst = 0;
    for (int k = 0; k < residual.rows; ++k) {
        worst = std::max(worst, std::hypot(residual.at<double>(k, 0), residual.at<double>(k, 1)));
    }
    *step_x = std::hypot(fit.at<double>(1, 0), fit.at<double>(1, 1));
    *step_y = std::hypot(fit.at<double>(2, 0), fit.at<double>(2, 1));
    return worst;
}

// Outside reference: ImageMagick warps a 288 x 216 chessboard (8 x 6 squares of 24 pixels) in
// perspective; the dialog's handles on the warped picture's corners and a 4 x 3 inch sheet
// straighten it to 288 x 216 again, where OpenCV finds the 7 x 5 inner corners on a regular grid
// of 24 pixels. Fails without ImageMagick.
TEST_F(ScanCutDialogs, AChessboardWarpedByImageMagickStraightensOntoARegularGrid) {
    const std::string board = chessboard_picture(288, 216, 8, 6, 24);
    const std::string warped = folder_.at("warped_board.png");
    const CQB_Point<double> to[4] = {{22, 14}, {268, 30}, {10, 200}, {279, 209}};
    char points[256];
    std::snprintf(points, sizeof points, "0,0 %g,%g 288,0 %g,%g 0,216 %g,%g 288,216 %g,%g", to[0].x,
                  to[0].y, to[1].x, to[1].y, to[2].x, to[2].y, to[3].x, to[3].y);
    const std::string command = "convert '" + board +
                                "' -virtual-pixel white -background white -distort Perspective '" +
                                points + "' '" + warped + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    answer_ = folder_.wat("warped_board.png");
    cv::Mat straightened;
    run({[&](HWND dialog) {
        open_sheet(dialog, true);
        ScanCutDialog* d = dialog_of(dialog);
        ASSERT_NE(d, nullptr);
        for (int n = 1; n <= 4; ++n) {
            d->SetPoint(CQB_VemoScanCutHost::kCorners, n, to[n - 1]);
        }
        press(dialog, IDOK);
        // At the marks step the straightened picture is on disk until the dialog ends.
        straightened = cv::imread(d->StraightenedPath().GetPathUtf8(), cv::IMREAD_GRAYSCALE);
        press(dialog, IDCANCEL);
    }});
    ASSERT_FALSE(straightened.empty());
    EXPECT_EQ(straightened.cols, 288);
    EXPECT_EQ(straightened.rows, 216);
    std::vector<cv::Point2f> corners;
    ASSERT_TRUE(cv::findChessboardCorners(straightened, cv::Size(7, 5), corners));
    cv::cornerSubPix(straightened, corners, cv::Size(5, 5), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::EPS | cv::TermCriteria::COUNT, 30, 0.01));
    ASSERT_EQ(corners.size(), 35u);
    double step_x = 0, step_y = 0;
    EXPECT_LE(scan_cut_grid_residual(corners, 7, &step_x, &step_y), 1.0);
    EXPECT_NEAR(step_x, 24, 0.25);
    EXPECT_NEAR(step_y, 24, 0.25);
    // And where the board was drawn: inner corners 24 pixels apart from the square edges at
    // (72, 60), which OpenCV's pixel-centre coordinates put at (71.5, 59.5). It may list them
    // from either end.
    if (corners.front().x > corners.back().x) {
        std::reverse(corners.begin(), corners.end());
    }
    double worst = 0;
    for (int k = 0; k < 35; ++k) {
        worst = std::max(worst, std::hypot(corners[k].x - (71.5 + 24 * (k % 7)),
                                           corners[k].y - (59.5 + 24 * (k / 7))));
    }
    EXPECT_LE(worst, 1.0);
    EXPECT_TRUE(placed().empty());
}

}  // namespace
}  // namespace tarnix::test
