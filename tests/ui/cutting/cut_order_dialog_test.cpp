// The cut order window in windows of the headless backend: the rows the sorter's entries give,
// the playback on the manual clock, the threshold box, and what OK and Cancel store.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/settings/app_settings.h"
#include "core/settings/prefs_manager.h"
#include "core/settings/settings_store.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_job_list.h"
#include "cutting/jobs/cut_path_sorter.h"
#include "document/doc/document.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/document/document_support.h"
#include "tests/support/cut_document.h"
#include "tests/support/cut_rig.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/dialogs/cut_order_dialog.h"

namespace tarnix::test {
namespace {

using namespace ::win;
using PathSorterDialog = CQB_VemoCutPathSorterDialog;
using Preview = CQB_VemoControlCutPathSorterPreview;

// A closed square of `side` inches at (x, y) inches.
std::unique_ptr<CQB_VemoSubPath> square_path(double x, double y, double side) {
    auto sub = std::make_unique<CQB_VemoSubPath>();
    const double k = kCutDocumentInch;
    sub->MoveTo(x * k, y * k);
    sub->LineTo((x + side) * k, y * k);
    sub->LineTo((x + side) * k, (y + side) * k);
    sub->LineTo(x * k, (y + side) * k);
    sub->LineTo(x * k, y * k);
    sub->closed = 1;
    sub->UpdateBounds();
    return sub;
}

std::unique_ptr<CQB_VemoObjectShape> named_square(const wchar_t* name, double x, double y,
                                                  double side = 1) {
    auto shape = stroked_shape(cut_colour(0, 0, 0));
    shape->path_list.AddSubPath(square_path(x, y, side));
    shape->UpdateBoundsFromPaths();
    shape->name.Set(name);
    return shape;
}

// Counts the pixels of the preview's working surface drawn towards one of the playback's
// colours (0x00BBGGRR), anti-aliased edges included: the channels the colour lights stand out
// above the others; black is darker than the grey of the plain job.
int count_pixels(Preview& preview, std::uint32_t color) {
    cairo_t* cr = preview.Working().cr;
    if (cr == nullptr) {
        return 0;
    }
    cairo_surface_t* surface = cairo_get_target(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = data + y * stride + x * 4;
            const int r = p[2];
            const int g = p[1];
            const int b = p[0];
            bool hit = false;
            switch (color) {
                case Preview::kRed:
                    hit = r - std::max(g, b) > 60;
                    break;
                case Preview::kGreen:
                    hit = g - std::max(r, b) > 60;
                    break;
                case Preview::kHalfMoveColor:
                    hit = std::min(r, b) - g > 40;
                    break;
                default:
                    hit = std::max({r, g, b}) < 140;
                    break;
            }
            count += hit ? 1 : 0;
        }
    }
    return count;
}

class CutOrderDialog : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resources_ = std::make_unique<ScopedProgramResources>();
        ASSERT_TRUE(*resources_) << resources_->error;
        ui_ = std::make_unique<UiHarness>();
        DeleteCutterRegistries();
        cutter_ = std::make_unique<TestCutter>(7, L"t", L"Test", std::initializer_list<const wchar_t*>{L"A"});
        CQB_VemoCutterRegistry* user = CreateCutterRegistry(0);
        user->AddCutter(cutter_.get());
        user->SetCurrentCutter(cutter_.get());
        document_.mat_width = 12000;
        document_.mat_height = 12000;
        document_.pages.push_back(std::make_unique<CQB_VemoPage>(&document_));
        document_.current_page = document_.pages.back().get();
        auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
        layer_ = layer.get();
        document_.current_page->GetRoot()->AdoptChild(std::move(layer));
    }
    void TearDown() override {
        dialog_.reset();
        jobs_.jobs.clear();
        DeleteCutterRegistries();
        cutter_.reset();
        ui_.reset();
        resources_.reset();
        DocumentTest::TearDown();
    }

    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object) {
        CQB_VemoObject* raw = object.get();
        layer_->AdoptChild(std::move(object));
        return raw;
    }
    // Three squares in a row: "A" at the origin's side, "C" farthest.
    void three_squares() {
        add(named_square(L"A", 1, 1));
        add(named_square(L"B", 4, 1));
        add(named_square(L"C", 7, 1));
    }
    // One job per group of objects, named.
    void add_job(const wchar_t* name, std::vector<CQB_VemoObject*> objects) {
        auto job = std::make_unique<CQB_VemoCutJob>(CQB_VemoCutJob::kToolCut);
        job->name.Set(name);
        job->objects = std::move(objects);
        jobs_.jobs.push_back(std::move(job));
    }
    void one_job_of_everything() {
        std::vector<CQB_VemoObject*> all;
        for (const auto& child : layer_->children) {
            all.push_back(child.get());
        }
        add_job(L"All", all);
    }
    PathSorterDialog& open(CQB_VemoDocument* document = nullptr,
                           CQB_VemoCutJobList* jobs = nullptr) {
        dialog_ = std::make_unique<PathSorterDialog>(document != nullptr ? document : &document_,
                                                     jobs != nullptr ? jobs : &jobs_);
        EXPECT_TRUE(dialog_->CreateModeless(nullptr, MAKEINTRESOURCEW(PathSorterDialog::kResource),
                                            HWND(), PathSorterDialog::kLogNumber));
        ShowWindow(dialog_->GetHwnd(), SW_SHOW);
        ui_->pump();
        return *dialog_;
    }
    void command(int item, WORD code = BN_CLICKED) {
        SendMessageW(dialog_->GetHwnd(), WM_COMMAND, MAKEWPARAM(item, code),
                     static_cast<LPARAM>(GetDlgItem(dialog_->GetHwnd(), item).value));
        ui_->pump();
    }
    void check(int item, bool on) {
        SendMessageW(GetDlgItem(dialog_->GetHwnd(), item), BM_SETCHECK, on ? BST_CHECKED : 0, 0);
        command(item);
    }
    void choose(int item, int index) {
        SendMessageW(GetDlgItem(dialog_->GetHwnd(), item), CB_SETCURSEL, index, 0);
        command(item, CBN_SELCHANGE);
    }
    void slide_to(int position) {
        dialog_->Position().SetPos(position);
        SendMessageW(dialog_->GetHwnd(), WM_HSCROLL, TB_THUMBPOSITION,
                     static_cast<LPARAM>(dialog_->Position().GetHwnd().value));
        ui_->pump();
    }
    std::vector<std::wstring> row_texts() {
        std::vector<std::wstring> out;
        HWND list = GetDlgItem(dialog_->GetHwnd(), PathSorterDialog::kPathList);
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            LVITEMW item;
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = 256;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&item));
            out.emplace_back(text);
        }
        return out;
    }
    int selected_row() { return dialog_->PathList().GetSelectedIndex(); }

    std::unique_ptr<ScopedProgramResources> resources_;
    std::unique_ptr<UiHarness> ui_;
    std::unique_ptr<TestCutter> cutter_;
    CQB_VemoDocument document_;
    CQB_VemoObjectGroupFolder* layer_ = nullptr;
    CQB_VemoCutJobList jobs_;
    std::unique_ptr<PathSorterDialog> dialog_;
};

TEST_F(CutOrderDialog, RowsNumberTheSortedPathsWithTheirToolsSuffix) {
    three_squares();
    layer_->children[1]->SetCutDrawType(kScore);
    layer_->children[2]->SetCutDrawType(kCreasing);
    one_job_of_everything();
    PathSorterDialog& d = open();
    const std::vector<std::wstring> rows = row_texts();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::wstring> expected = {L"1 A", L"2 B (score)", L"3 C (crease)"};
    EXPECT_EQ(rows, expected);
    ASSERT_EQ(d.Rows().size(), 3u);
    EXPECT_EQ(d.Rows()[0].entry->previous, nullptr);
    EXPECT_EQ(d.Rows()[1].entry->previous, d.Rows()[0].entry);
    EXPECT_EQ(d.Rows()[2].entry->previous, d.Rows()[1].entry);
}

TEST_F(CutOrderDialog, AKeptCompoundListsItsPartsButNotItself) {
    auto compound = named_square(L"Ring", 1, 1, 3);
    compound->path_list.AddSubPath(square_path(2, 2, 1));
    compound->UpdateBoundsFromPaths();
    add(std::move(compound));
    add(named_square(L"Solo", 6, 1));
    one_job_of_everything();
    document_.cut_output.switches[PathSorterDialog::kSwitchKeepCompound] = 1;
    PathSorterDialog& d = open();
    const std::vector<std::wstring> rows = row_texts();
    ASSERT_EQ(rows.size(), 3u);
    int ring_rows = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].substr(0, 2), std::to_wstring(i + 1) + L" ");
        ring_rows += rows[i].find(L"Ring") != std::wstring::npos ? 1 : 0;
        EXPECT_NE(d.Rows()[i].entry->IsCompound(), 1);
    }
    EXPECT_EQ(ring_rows, 2) << "the two parts of the compound, each with its own number";
}

TEST_F(CutOrderDialog, TrackbarStepsAndShowStatesWithAndWithoutMoves) {
    three_squares();
    one_job_of_everything();
    PathSorterDialog& d = open();
    HWND track = d.Position().GetHwnd();
    EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMAX, 0, 0), 6);
    slide_to(5);
    EXPECT_EQ(selected_row(), 2);
    EXPECT_EQ(d.Rows()[2].entry->show_state, Preview::kShowRed);
    EXPECT_GT(count_pixels(d.Preview(), Preview::kRed), 0);

    check(PathSorterDialog::kShowMoves, true);
    EXPECT_EQ(SendMessageW(track, TBM_GETRANGEMAX, 0, 0), 12);
    slide_to(2);
    const int path_only = count_pixels(d.Preview(), Preview::kGreen);
    EXPECT_EQ(d.Rows()[0].entry->show_state, Preview::kShowGreen);
    slide_to(1);
    EXPECT_EQ(d.Rows()[0].entry->show_state, Preview::kShowFullMove);
    EXPECT_GT(count_pixels(d.Preview(), Preview::kGreen), path_only)
        << "the full travel line is drawn green too";
    slide_to(0);
    EXPECT_EQ(d.Rows()[0].entry->show_state, Preview::kShowHalfMove);
    EXPECT_GT(count_pixels(d.Preview(), Preview::kHalfMoveColor), 0);
}

TEST_F(CutOrderDialog, FirstTravelLineStartsAtTheCuttersOrigin) {
    three_squares();
    one_job_of_everything();
    use_cutter();
    queries_.corner = 3;
    PathSorterDialog& d = open();
    double ox = 0;
    double oy = 0;
    document_.GetCutterOrigin(&ox, &oy);
    ASSERT_FALSE(ox == 0 && oy == 0) << "a corner away from (0, 0)";
    double x = -1;
    double y = -1;
    d.Preview().MoveStart(d.Rows()[0].entry->previous, &x, &y);
    EXPECT_DOUBLE_EQ(x, ox * 96);
    EXPECT_DOUBLE_EQ(y, oy * 96);
    d.Preview().MoveStart(d.Rows()[0].entry, &x, &y);
    double sx = 0;
    double sy = 0;
    d.Rows()[0].entry->GetStartPoint(&sx, &sy);
    EXPECT_EQ(x, sx);
    EXPECT_EQ(y, sy);
}

TEST_F(CutOrderDialog, PlaybackOnTheManualClock) {
    three_squares();
    one_job_of_everything();
    PathSorterDialog& d = open();
    const struct {
        int speed;
        unsigned period;
    } speeds[] = {{PathSorterDialog::kSlow, 1000},
                  {PathSorterDialog::kNormal, 500},
                  {PathSorterDialog::kFast, 300}};
    for (const auto& s : speeds) {
        choose(PathSorterDialog::kSpeed, s.speed);
        command(PathSorterDialog::kPlayPause);
        EXPECT_EQ(d.TimerPeriod(), s.period);
        EXPECT_EQ(d.Position().GetPos(), 0);
        ui_->advance(s.period - 1);
        EXPECT_EQ(d.Position().GetPos(), 0) << s.period;
        ui_->advance(1);
        EXPECT_EQ(d.Position().GetPos(), 1) << s.period;
        command(PathSorterDialog::kStop);
        EXPECT_FALSE(d.TimerRunning());
        EXPECT_EQ(d.Position().GetPos(), 0);
    }

    // Play after Stop starts at position 1 on a clean picture.
    choose(PathSorterDialog::kSpeed, PathSorterDialog::kNormal);
    command(PathSorterDialog::kPlayPause);
    ui_->advance(500);
    EXPECT_EQ(d.Position().GetPos(), 1);
    EXPECT_EQ(selected_row(), 0);
    EXPECT_EQ(count_pixels(d.Preview(), Preview::kGreen), 0);
    EXPECT_GT(count_pixels(d.Preview(), Preview::kRed), 0);
    ui_->advance(500);  // position 2: row 1 green over row 0's red
    const int red_before_pause = count_pixels(d.Preview(), Preview::kRed);
    EXPECT_GT(count_pixels(d.Preview(), Preview::kGreen), 0);
    EXPECT_GT(red_before_pause, 0) << "the picture accumulates";

    // Pause holds the position while the timer runs; Play continues on the same picture.
    command(PathSorterDialog::kPlayPause);
    EXPECT_EQ(d.AnimationState(), PathSorterDialog::kPaused);
    EXPECT_EQ(d.PlayPause().IconId(), PathSorterDialog::kPlayIcon);
    ui_->advance(1000);
    EXPECT_EQ(d.Position().GetPos(), 2);
    EXPECT_TRUE(d.TimerRunning());
    command(PathSorterDialog::kPlayPause);
    EXPECT_EQ(d.PlayPause().IconId(), PathSorterDialog::kPauseIcon);
    ui_->advance(500);
    EXPECT_EQ(d.Position().GetPos(), 3);
    EXPECT_GE(count_pixels(d.Preview(), Preview::kRed), red_before_pause);

    // Past the last row nothing more is drawn and the timer keeps running.
    for (int i = 0; i < 10; ++i) {
        ui_->advance(500);
    }
    EXPECT_EQ(d.Position().GetPos(), 6);
    EXPECT_TRUE(d.TimerRunning());

    command(PathSorterDialog::kStop);
    EXPECT_EQ(selected_row(), -1);
    EXPECT_EQ(count_pixels(d.Preview(), Preview::kRed), 0);
    EXPECT_EQ(count_pixels(d.Preview(), Preview::kGreen), 0);
}

TEST_F(CutOrderDialog, ChangingTheJobWhilePlayingKeepsTheTimerOverTheNewRows) {
    three_squares();
    add(named_square(L"D", 1, 4));
    add_job(L"First", {layer_->children[0].get(), layer_->children[1].get()});
    add_job(L"Second", {layer_->children[2].get(), layer_->children[3].get()});
    PathSorterDialog& d = open();
    EXPECT_EQ(d.Rows().size(), 2u);
    EXPECT_EQ(static_cast<int>(
                  SendMessageW(GetDlgItem(d.GetHwnd(), PathSorterDialog::kJob), CB_GETCOUNT, 0, 0)),
              2);
    command(PathSorterDialog::kPlayPause);
    ui_->advance(500);
    choose(PathSorterDialog::kJob, 1);
    EXPECT_TRUE(d.TimerRunning());
    EXPECT_EQ(d.AnimationState(), PathSorterDialog::kPlaying);
    ASSERT_EQ(d.Rows().size(), 2u);
    std::vector<std::wstring> rows = row_texts();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 2), L"1 ");
    EXPECT_EQ(rows[1].substr(0, 2), L"2 ");
    std::sort(rows.begin(), rows.end(),
              [](const std::wstring& a, const std::wstring& b) { return a.back() < b.back(); });
    EXPECT_EQ(rows[0].back(), L'C');
    EXPECT_EQ(rows[1].back(), L'D');
    ui_->advance(500);
    EXPECT_EQ(d.Position().GetPos(), 1);
    EXPECT_EQ(selected_row(), 0);
    CQB_VemoCutJob* second = d.CurrentJob();
    choose(PathSorterDialog::kJob, 0);
    choose(PathSorterDialog::kJob, 1);
    EXPECT_EQ(d.CurrentJob(), second) << "a job's copy is made once and kept";
}

TEST_F(CutOrderDialog, ClickingAPathPausesAndShowsItAloneInBlack) {
    three_squares();
    one_job_of_everything();
    PathSorterDialog& d = open();
    check(PathSorterDialog::kShowMoves, true);
    command(PathSorterDialog::kPlayPause);
    ui_->advance(500 * 3);
    LVITEMW state;
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    HWND list = d.PathList().GetHwnd();
    LVITEMW none;
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    SendMessageW(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
    NMHDR header{list, static_cast<UINT_PTR>(PathSorterDialog::kPathList), NM_CLICK};
    SendMessageW(d.GetHwnd(), WM_NOTIFY, PathSorterDialog::kPathList,
                 reinterpret_cast<LPARAM>(&header));
    ui_->pump();
    EXPECT_EQ(d.AnimationState(), PathSorterDialog::kPaused);
    EXPECT_EQ(d.Position().GetPos(), 8);
    EXPECT_EQ(d.Rows()[2].entry->show_state, Preview::kShowPlain);
    EXPECT_EQ(count_pixels(d.Preview(), Preview::kGreen), 0);
    EXPECT_EQ(count_pixels(d.Preview(), Preview::kHalfMoveColor), 0);
    command(PathSorterDialog::kStop);
    EXPECT_EQ(count_pixels(d.Preview(), Preview::kBlack), 0) << "the plain job is grey";
    SendMessageW(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
    SendMessageW(d.GetHwnd(), WM_NOTIFY, PathSorterDialog::kPathList,
                 reinterpret_cast<LPARAM>(&header));
    EXPECT_GT(count_pixels(d.Preview(), Preview::kBlack), 0);
}

TEST_F(CutOrderDialog, ThresholdBoxRaisesToOneInchAndResortsOnlyOnAChange) {
    three_squares();
    one_job_of_everything();
    struct Case {
        std::int32_t units;
        double scale;
        double maximum;
    };
    for (const Case& c : {Case{CQB_VemoDocument::kInches, 1.0, 1000.0},
                          Case{CQB_VemoDocument::kMillimetres, 25.4, 5000.0},
                          Case{CQB_VemoDocument::kCentimetres, 2.54, 500.0}}) {
        document_.units = c.units;
        PathSorterDialog& d = open();
        EXPECT_DOUBLE_EQ(d.UnitScale(), c.scale);
        EXPECT_DOUBLE_EQ(d.ThresholdMinimum(), 0.001);
        EXPECT_DOUBLE_EQ(d.ThresholdMaximum(), c.maximum);
    }
    document_.units = CQB_VemoDocument::kInches;
    for (const double stored : {1.0, 3.0}) {
        document_.cut_output.min_roll_inch = stored;
        PathSorterDialog& d = open();
        const int before = d.ResortCount();
        d.Threshold().SetText(L"0.5");
        d.OnControlNotify(0, d.Threshold().GetHwnd());
        double shown = 0;
        ASSERT_TRUE(d.Threshold().GetDouble(&shown));
        EXPECT_DOUBLE_EQ(shown, 1.0);
        EXPECT_EQ(d.ResortCount() - before, stored == 1.0 ? 0 : 1) << stored;
    }
}

TEST_F(CutOrderDialog, OkStoresTheOptionsAndCancelNothing) {
    three_squares();
    one_job_of_everything();
    document_.cut_output.switches[PathSorterDialog::kSwitchSorter] = 5;
    document_.cut_output.switches[PathSorterDialog::kSwitchLast] = 6;
    GetAppSettings().cutsort_sort = 0;

    PathSorterDialog& d = open();
    choose(PathSorterDialog::kOrder, 3);
    command(PathSorterDialog::kPlayPause);
    command(PathSorterDialog::kCancel);
    EXPECT_FALSE(d.TimerRunning());
    EXPECT_EQ(document_.cut_output.order, 0);
    EXPECT_EQ(GetAppSettings().cutsort_sort, 0);

    open();
    choose(PathSorterDialog::kOrder, 3);
    check(PathSorterDialog::kKeepCompound, true);
    command(PathSorterDialog::kOk);
    EXPECT_EQ(document_.cut_output.order, 3);
    EXPECT_EQ(document_.cut_output.switches[PathSorterDialog::kSwitchKeepCompound], 1);
    EXPECT_EQ(document_.cut_output.switches[PathSorterDialog::kSwitchSorter], 5);
    EXPECT_EQ(document_.cut_output.switches[PathSorterDialog::kSwitchLast], 6);
    EXPECT_EQ(GetAppSettings().cutsort_sort, 3);
    EXPECT_TRUE(GetAppSettings().cusort_keep_cpth);
    CQB_PrefsManager prefs;
    ASSERT_TRUE(prefs.Open(kProgramSettingsKey, CQB_PrefsManager::kRootUser,
                           CQB_PrefsManager::kAccessRead));
    CQB_WString stored;
    ASSERT_TRUE(prefs.ReadString(L"cutsort_sort", stored));
    EXPECT_EQ(std::wstring(stored.c_str()), L"fb");
    CQB_VemoDocument next;
    EXPECT_EQ(next.cut_output.order, 3) << "the default of new documents";
    EXPECT_EQ(next.cut_output.switches[PathSorterDialog::kSwitchSorter], 0);
}

// The side of each path the stream draws, in its order: a pen-up move, then the pen-down run.
std::vector<double> drawn_sides(const std::string& stream) {
    const std::regex move("([UD])(-?[0-9]+),(-?[0-9]+)");
    std::vector<double> sides;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool drawing = false;
    auto finish = [&] {
        if (drawing) {
            sides.push_back(std::max(x1 - x0, y1 - y0));
        }
        drawing = false;
    };
    for (std::sregex_iterator it(stream.begin(), stream.end(), move), end; it != end; ++it) {
        const double x = std::stod((*it)[2]);
        const double y = std::stod((*it)[3]);
        if ((*it)[1] == "U") {
            finish();
            x0 = x1 = x;
            y0 = y1 = y;
            continue;
        }
        drawing = true;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    finish();
    return sides;
}

// Each value's rank among the values: sides in another unit compare alike.
std::vector<int> ranks(const std::vector<double>& values) {
    std::vector<int> out;
    for (double v : values) {
        out.push_back(static_cast<int>(std::count_if(values.begin(), values.end(),
                                                     [v](double w) { return w < v; })));
    }
    return out;
}

TEST_F(CutOrderDialog, TheCutSendsThePathsInTheOrderTheListShowed) {
    CutRig rig;
    rig.document.mat_width = rig.document.mat_height = 12000;
    auto job = std::make_unique<CQB_VemoCutJob>(CQB_VemoCutJob::kToolCut);
    // Squares told apart by their sides, wherever the cutter's axes put them.
    const struct {
        double x, y, side;
    } squares[] = {{1, 1, 0.5}, {8, 8, 1.5}, {5, 2, 1.0}, {2, 9, 2.0}};
    for (const auto& q : squares) {
        rig.objects.push_back(named_square(L"", q.x, q.y, q.side));
        job->objects.push_back(rig.objects.back().get());
    }
    CQB_VemoCutJob* cut = rig.list.AddJob(std::move(job));

    PathSorterDialog& d = open(&rig.document, &rig.list);
    choose(PathSorterDialog::kOrder, 1);
    std::vector<double> listed;
    for (const PathSorterDialog::Row& row : d.Rows()) {
        const auto& b = row.entry->bounds;
        listed.push_back(std::max(b.x2 - b.x1, b.y2 - b.y1));
    }
    command(PathSorterDialog::kOk);
    dialog_.reset();
    ASSERT_EQ(rig.document.cut_output.order, 1);

    auto driver = rig.driver(CutPort::PseudoTerminal);
    ASSERT_TRUE(rig.run(*driver, cut));
    const std::string stream = rig.received();
    const std::vector<double> sent = drawn_sides(stream);
    ASSERT_EQ(sent.size(), listed.size()) << stream;
    EXPECT_EQ(ranks(sent), ranks(listed));
}

}  // namespace
}  // namespace tarnix::test
