// File > Print and Print Setup on the main window against a private print daemon whose page
// printers write their PDF to files: the option boxes and flags, the vector and raster paths,
// the registration-mark fit check, and the finishing thread.
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cutting/marks/reg_marks.h"
#include "cutting/marks/reg_marks_base.h"
#include "document/objects/canvas_object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "operations/object_services.h"
#include "platform/backend_headless/headless_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/print/printer.h"
#include "platform/print/raw_print_queue.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "tests/support/cut_rig.h"
#include "tests/support/resident_memory.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/main_window_test.h"
#include "tests/ui/redraw_recording_window.h"
#include "ui/mainwindow/print_job.h"

namespace tarnix::test {
namespace {

using namespace ::win;
namespace tu = tarnix::ui;

// A layout whose marks fit or not, as the test says; it records the rectangle it was asked.
class FakeMarks : public CQB_VemoRegMarksBase {
public:
    FakeMarks() : CQB_VemoRegMarksBase(nullptr) { SetShown(true); }
    bool BuildMarks(CQB_VemoDocument&, CQB_VemoPage&) override {
        ++built;
        return true;
    }
    bool FitsInside(double l, double t, double r, double b) const override {
        asked = {l, t, r, b};
        return fits;
    }
    bool fits = true;
    int built = 0;
    mutable tu::PrintRect asked;
};

struct Boxes {
    int outlines = -1, marks = -1, selection = -1;  // -1 leaves the box as it starts
};

class PrintCommands : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const char* server = std::getenv("TARNIX_TEST_CUPS_SERVER");
        if (server == nullptr) {
            GTEST_SKIP() << "no print daemon (run through ctest)";
        }
        folder_ = std::filesystem::path(server).parent_path().string() + "/pages";
        platform::set_print_server(folder_ + "/cups.sock");
        for (const char* queue : {"letterpdf", "My-PDF-Printer", "Epilog-Laser"}) {
            std::ofstream(queue_file(queue), std::ios::trunc).close();
        }
    }
    void TearDown() override {
        tu::PrintJobHolder::SetFinishGate(nullptr);
        if (window_) {
            window_->GetPrintJobHolder().Join();
        }
        MainWindowTest::TearDown();
        platform::set_print_server("");
    }
    std::unique_ptr<CQB_VemoWorkspaceDialog5> make_window() override {
        auto window = std::make_unique<RedrawRecordingWindow>(test_document_list());
        recording_ = window.get();
        return window;
    }

    std::string queue_file(const std::string& queue) const {
        return folder_ + "/" + queue + ".out";
    }
    // The print dialog answered with `queue`, the boxes set as given; their start states kept.
    void answer(const std::wstring& queue, Boxes boxes = {}) {
        ui_.backend().set_print_responder(
            [this, queue, boxes](const platform::PrintDialogRequest& q,
                                 platform::PrintDialogAnswer& a) {
                const int ids[] = {8888, 8889, 8890};
                const int wanted[] = {boxes.outlines, boxes.marks, boxes.selection};
                for (int i = 0; i < 3; ++i) {
                    start_states_[i] = IsDlgButtonChecked(q.custom_tab, ids[i]) == BST_CHECKED;
                    if (wanted[i] >= 0) {
                        SendMessageW(GetDlgItem(q.custom_tab, ids[i]), BM_SETCHECK,
                                     wanted[i] ? BST_CHECKED : BST_UNCHECKED, 0);
                    }
                }
                pages_offered_ = q.to_page;
                a.printer = queue;
                return true;
            });
    }
    // Prints the current page and waits until the document reached the queue's file.
    std::string print_to(const std::string& queue, Boxes boxes = {}) {
        answer(std::wstring(queue.begin(), queue.end()), boxes);
        EXPECT_TRUE(window_->OnPrintCommand());
        EXPECT_TRUE(window_->GetPrintJobHolder().Join());
        return printed(queue, platform::last_printed_document_size());
    }
    std::string printed(const std::string& queue, std::size_t at_least) const {
        std::string bytes;
        for (int i = 0; i < 100 && (bytes.empty() || bytes.size() < at_least); ++i) {
            std::ifstream in(queue_file(queue), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (bytes.empty() || bytes.size() < at_least) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return bytes;
    }
    std::string run(const std::string& command) const {
        std::string out;
        if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p)) {
                out += buffer;
            }
            pclose(p);
        }
        return out;
    }
    std::string save(const std::string& pdf) const {
        const std::string path = temp_.at("out.pdf");
        std::ofstream(path, std::ios::binary) << pdf;
        return path;
    }
    // The pixel of the PDF's first page at (x, y) inches, rendered at 150 dots per inch.
    std::array<int, 3> pixel_at(const std::string& pdf, double x, double y) const {
        const std::string base = temp_.at("page");
        run("pdftoppm -r 150 -singlefile '" + save(pdf) + "' '" + base + "'");
        std::ifstream in(base + ".ppm", std::ios::binary);
        std::string magic;
        int w = 0, h = 0, max = 0;
        in >> magic >> w >> h >> max;
        in.get();
        const int px = static_cast<int>(x * 150), py = static_cast<int>(y * 150);
        if (magic != "P6" || px >= w || py >= h) {
            return {-1, -1, -1};
        }
        in.seekg(static_cast<std::streamoff>(py) * w * 3 + px * 3, std::ios::cur);
        unsigned char rgb[3] = {};
        in.read(reinterpret_cast<char*>(rgb), 3);
        return {rgb[0], rgb[1], rgb[2]};
    }
    // A filled red inch square at (x, y) inches on the current page.
    void add_red_square(double x, double y) {
        auto shape = operations::new_shape();
        shape->path_list.AddRectangle(x * kInch, y * kInch, (x + 1) * kInch, (y + 1) * kInch);
        CQB_Color red;
        red.SetRgb(1, 0, 0);
        shape->SetFillColor(red);
        shape->SetFillType(kFillColor);
        shape->SetStrokeType(kStrokeNone);
        shape->UpdateBoundsFromPaths();
        ASSERT_TRUE(document_->current_page->GetRoot()->AdoptChild(std::move(shape)));
    }
    void use_marks() {
        use_cutter();
        queries_.layout = &marks_;
    }

    std::string folder_;
    TempFolder temp_;
    RedrawRecordingWindow* recording_ = nullptr;
    FakeMarks marks_;
    bool start_states_[3] = {};
    int pages_offered_ = 0;
};

// Within the rounding of a renderer's colour conversion.
bool print_is_red(const std::array<int, 3>& c) {
    return c[0] > 240 && c[1] < 16 && c[2] < 16;
}
bool is_white(const std::array<int, 3>& c) {
    return c[0] > 240 && c[1] > 240 && c[2] > 240;
}

TEST(PrintRules, ThePrinterNameChoosesTheRasterFlag) {
    const struct {
        const wchar_t* name;
        std::uint32_t in, out;
    } cases[] = {
        {L"My-PDF-Printer", 2, 2 | tu::kPrintRaster},
        {L"Microsoft Print to pdf", 1, 1 | tu::kPrintRaster},
        {L"OneNote Writer", 2, 2 | tu::kPrintRaster},
        {L"Epilog-Laser", 2 | tu::kPrintRaster, 2},
        {L"Laser ENGRAVER pdf", 2 | tu::kPrintRaster, 2},
        {L"Office Inkjet", 2, 2},
        {L"Office Inkjet", 2 | tu::kPrintRaster, 2 | tu::kPrintRaster},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tu::flags_for_printer(c.name, c.in), c.out)
            << std::string(c.name, c.name + std::wcslen(c.name));
    }
}

TEST(PrintRules, TheJobTitleIsTheProjectNameOfAtMost64Characters) {
    CQB_VemoDocument document;
    EXPECT_EQ(tu::print_document_name(document), L"Untitled");
    document.file_path.SetPath(L"/home/u/Designs/Card.tarnix");
    EXPECT_EQ(tu::print_document_name(document), L"Card");
    const std::wstring long_name(80, L'n');
    document.file_path.SetPath((L"/tmp/" + long_name + L".tarnix").c_str());
    EXPECT_EQ(tu::print_document_name(document), long_name.substr(0, 64));
}

TEST_F(PrintCommands, TheBoxesStartAndTurnIntoFlags) {
    add_red_square(1, 1);
    // Without a layout the marks box starts clear and adds nothing.
    print_to("Epilog-Laser");
    EXPECT_FALSE(start_states_[0] || start_states_[1] || start_states_[2]);
    EXPECT_EQ(pages_offered_, 1);
    EXPECT_EQ(window_->GetLastPrintFlags(), tu::kPrintFull);
    print_to("Epilog-Laser", {.marks = 1});
    EXPECT_EQ(window_->GetLastPrintFlags(), tu::kPrintFull) << "marks without a layout";

    use_marks();
    const struct {
        Boxes boxes;
        std::uint32_t flags;
    } cases[] = {
        {{.outlines = 1, .marks = 0}, tu::kPrintOutlinesOnly},
        {{.outlines = 0, .marks = 0}, tu::kPrintFull},
        {{.marks = 0, .selection = 1}, tu::kPrintFull | tu::kPrintSelectionOnly},
        {{}, tu::kPrintFull | tu::kPrintRegMarks},
    };
    for (const auto& c : cases) {
        print_to("Epilog-Laser", c.boxes);
        EXPECT_TRUE(start_states_[1]) << "a shown layout ticks the marks box";
        EXPECT_FALSE(start_states_[0] || start_states_[2]);
        EXPECT_EQ(window_->GetLastPrintFlags(), c.flags);
    }
    EXPECT_EQ(marks_.built, 1);
}

TEST_F(PrintCommands, APdfQueuePrintsARasterPageAndAnEngraverVectors) {
    add_red_square(1, 1);
    std::string pdf = print_to("My-PDF-Printer");
    EXPECT_EQ(window_->GetLastPrintFlags(), tu::kPrintFull | tu::kPrintRaster);
    EXPECT_TRUE(window_->GetLastPrintWasRaster());
    EXPECT_NE(run("pdfimages -list '" + save(pdf) + "'").find("image"), std::string::npos);
    EXPECT_TRUE(print_is_red(pixel_at(pdf, 1.5, 1.5)));
    EXPECT_TRUE(is_white(pixel_at(pdf, 3, 3)));

    pdf = print_to("Epilog-Laser");
    EXPECT_FALSE(window_->GetLastPrintWasRaster());
    const std::string info = run("pdfinfo '" + save(pdf) + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+1\\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size:\\s+612 x 792 pts"))) << info;
    EXPECT_TRUE(print_is_red(pixel_at(pdf, 1.5, 1.5)));

    // A canvas design on the page sends even the engraver through the raster path.
    document_->current_page->canvas_object = std::make_unique<CQB_VemoObjectCanvas>();
    print_to("Epilog-Laser");
    EXPECT_TRUE(window_->GetLastPrintWasRaster());
    EXPECT_EQ(window_->GetLastPrintFlags() & tu::kPrintRaster, 0u);
}

TEST_F(PrintCommands, TheRasterPathsMemoryFollowsTheBandNotThePage) {
    add_red_square(1, 1);
    add_red_square(5, 8);
    answer(L"My-PDF-Printer");
    // A whole Letter page at 600 dpi would be 134 MB.
    PeakResidentGrowth memory;
    ASSERT_TRUE(window_->OnPrintCommand());
    const std::int64_t growth = memory.Growth();
    EXPECT_TRUE(window_->GetPrintJobHolder().Join());
    EXPECT_TRUE(window_->GetLastPrintWasRaster());
    EXPECT_LT(growth, 64 << 20) << "bytes above the resident size before printing";
}

TEST_F(PrintCommands, TheJobIsNamedAfterTheProject) {
    print_to("letterpdf");
    EXPECT_EQ(window_->GetLastPrintTitle(), L"Untitled");
    const std::wstring long_name(80, L'p');
    document_->file_path.SetPath((L"/tmp/" + long_name + L".tarnix").c_str());
    print_to("letterpdf");
    EXPECT_EQ(window_->GetLastPrintTitle(), long_name.substr(0, 64));
}

TEST_F(PrintCommands, ALandscapeMatShiftsTheFitRectangle) {
    use_marks();
    document_->orientation = 0;
    document_->mat_width = 12000;
    document_->mat_height = 12000;
    print_to("letterpdf");
    EXPECT_NEAR(marks_.asked.left, 0, 1e-9);
    EXPECT_NEAR(marks_.asked.right, 11, 1e-9);
    EXPECT_NEAR(marks_.asked.top, 3.5, 1e-9);
    EXPECT_NEAR(marks_.asked.bottom, 12, 1e-9);
    document_->orientation = 1;
    print_to("letterpdf");
    EXPECT_NEAR(marks_.asked.top, 0, 1e-9);
    EXPECT_NEAR(marks_.asked.right, 8.5, 1e-9);
}

TEST_F(PrintCommands, MarksOutsideThePrintableAreaAskFirst) {
    use_marks();
    marks_.fits = false;
    add_red_square(1, 1);
    for (int choice : {IDCANCEL, IDOK}) {
        std::wstring caption;
        ui_.when_active([&](HWND dlg) {
            wchar_t text[128] = {};
            GetWindowTextW(dlg, text, 128);
            caption = text;
            ui_.click(GetDlgItem(dlg, choice));
        });
        const std::size_t before = platform::last_printed_document_size();
        answer(L"letterpdf");
        window_->GetPrintJobHolder().Join();
        std::ofstream(queue_file("letterpdf"), std::ios::trunc).close();
        EXPECT_TRUE(window_->OnPrintCommand());
        window_->GetPrintJobHolder().Join();
        EXPECT_EQ(caption, L"Can't Print Registration Marks");
        if (choice == IDCANCEL) {
            EXPECT_EQ(platform::last_printed_document_size(), before);
            EXPECT_EQ(window_->GetLastPrintFlags(), 0u) << "nothing was printed";
        } else {
            EXPECT_FALSE(printed("letterpdf", 1).empty());
            EXPECT_NE(window_->GetLastPrintFlags() & tu::kPrintRegMarks, 0u);
        }
    }
}

TEST_F(PrintCommands, ASecondPrintWhileFinishingIsRefused) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    tu::PrintJobHolder::SetFinishGate([released] { released.wait(); });
    answer(L"letterpdf");
    ASSERT_TRUE(window_->OnPrintCommand());
    ASSERT_TRUE(window_->GetPrintJobHolder().IsFinishing());
    const int dialogs = ui_.backend().print_dialogs();
    std::wstring text;
    ui_.when_active([&](HWND box) {
        text = message_box_text(box);
        ui_.click(GetDlgItem(box, IDOK));
    });
    EXPECT_FALSE(window_->OnPrintCommand());
    EXPECT_EQ(text,
              L"A file is currently being sent to the printer. Please wait until the "
              L"printer starts.");
    EXPECT_EQ(ui_.backend().print_dialogs(), dialogs) << "no dialog was shown";
    release.set_value();
    EXPECT_TRUE(window_->GetPrintJobHolder().Join());
    EXPECT_FALSE(window_->GetPrintJobHolder().IsFinishing());
}

TEST_F(PrintCommands, ClosingWaitsForTheFinishingThread) {
    std::atomic<bool> finished{false};
    tu::PrintJobHolder::SetFinishGate([&finished] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        finished = true;
    });
    answer(L"letterpdf");
    ASSERT_TRUE(window_->OnPrintCommand());
    window_.reset();
    EXPECT_TRUE(finished) << "the window was destroyed under the running thread";
    EXPECT_FALSE(printed("letterpdf", 1).empty());
}

TEST_F(PrintCommands, AJobPastTheLimitIsAbandoned) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    tu::PrintJobHolder::SetFinishGate([released] { released.wait(); });
    answer(L"letterpdf");
    ASSERT_TRUE(window_->OnPrintCommand());
    EXPECT_FALSE(window_->GetPrintJobHolder().Join(std::chrono::milliseconds(50)));
    EXPECT_FALSE(window_->GetPrintJobHolder().IsFinishing()) << "the next print may start";
    release.set_value();
    // The abandoned thread still hands its document over.
    EXPECT_FALSE(printed("letterpdf", 1).empty());
}

TEST_F(PrintCommands, PrintSetupKeepsThePrinterAndRedrawsTheCanvas) {
    answer(L"My-PDF-Printer");
    recording_->redraws.clear();
    window_->OnCommand(33337, nullptr);
    EXPECT_EQ(recording_->redraws, (std::vector<std::uint32_t>{1}));
}

// The ink blobs of a page rendered at `dpi`: their centres in inches.
std::vector<cv::Point2d> ink_centres(const std::string& image, int dpi) {
    const cv::Mat page = cv::imread(image, cv::IMREAD_GRAYSCALE);
    std::vector<cv::Point2d> centres;
    if (page.empty()) {
        return centres;
    }
    cv::Mat ink;
    cv::threshold(page, ink, 128, 255, cv::THRESH_BINARY_INV);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(ink.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    for (const std::vector<cv::Point>& contour : contours) {
        const cv::Rect box = cv::boundingRect(contour);
        const cv::Moments m = cv::moments(ink(box), true);
        if (m.m00 > 0) {
            centres.emplace_back((box.x + m.m10 / m.m00 + 0.5) / dpi,
                                 (box.y + m.m01 / m.m00 + 0.5) / dpi);
        }
    }
    return centres;
}

// A model whose mark layout the test hands in: the page printer draws the current cutter's marks.
class LayoutModel : public TestModelSettings {
public:
    using TestModelSettings::TestModelSettings;
    CQB_VemoRegMarksBase* GetRegMarks() override { return layout; }
    CQB_VemoRegMarksBase* layout = nullptr;
};

// What the print-and-cut wizard's "Print..." prints (the current document with the cutter's
// marks): the mark centres that OpenCV finds on the rendered page stand at the layout's corners
// within half a mark thickness, and the corner the layout leaves out carries no mark.
TEST_F(PrintCommands, PrintedMarksStandAtTheLayoutCorners) {
    constexpr int kDpi = 300;
    // The layout keeps its corners in device units: 1016 an inch without a cutter's model.
    constexpr double kMarkUnits = 1016;
    CQB_VemoRegMarks layout(nullptr);
    CutRig rig;
    LayoutModel model(&rig.cutter, L"M1");
    model.layout = &layout;
    rig.cutter.settings = &model;
    rig.model = &model;
    // The window must not keep the layout past the test.
    struct Forget {
        FakeCutterQueries& queries;
        ~Forget() { queries.layout = nullptr; }
    } forget{queries_};
    layout.ApplyDefaults();
    layout.SetNumberMarks(false);
    layout.SetShown(true);
    use_cutter();
    queries_.layout = &layout;
    for (const double x : {1.0, 2.75}) {
        SCOPED_TRACE(x);
        add_red_square(x, 2);
        add_red_square(x + 3, 6.5);
        answer(L"letterpdf");
        std::ofstream(queue_file("letterpdf"), std::ios::trunc).close();
        ASSERT_TRUE(window_->OnPrintCommand(nullptr));
        ASSERT_TRUE(window_->GetPrintJobHolder().Join());
        ASSERT_NE(window_->GetLastPrintFlags() & tu::kPrintRegMarks, 0u);
        const std::string pdf = printed("letterpdf", platform::last_printed_document_size());
        ASSERT_FALSE(pdf.empty());
        const std::string base = temp_.at("marks");
        std::filesystem::remove(base + ".pgm");
        run("pdftoppm -r " + std::to_string(kDpi) + " -gray -singlefile '" + save(pdf) + "' '" +
            base + "'");
        const std::vector<cv::Point2d> centres = ink_centres(base + ".pgm", kDpi);
        ASSERT_FALSE(centres.empty()) << "pdftoppm (poppler-utils) rendered no page";
        const double tolerance = layout.GetThickness() / 25.4 / 2;
        int marks = 0;
        for (const auto corner : {CQB_VemoRegMarksBase::kTopLeft, CQB_VemoRegMarksBase::kTopRight,
                                  CQB_VemoRegMarksBase::kBottomLeft,
                                  CQB_VemoRegMarksBase::kBottomRight}) {
            const CQB_VemoRegMarksBase::MarkPoint at = layout.GetPrintedPosition(corner);
            const cv::Point2d expected(at.x / kMarkUnits, at.y / kMarkUnits);
            double nearest = 1e9;
            for (const cv::Point2d& c : centres) {
                nearest = std::min(nearest, cv::norm(c - expected));
            }
            if (layout.GetMark(corner) == nullptr) {
                EXPECT_GT(nearest, 0.05) << "corner " << corner << " has no mark";
                continue;
            }
            ++marks;
            EXPECT_LT(nearest, tolerance) << "corner " << corner << " at " << expected;
        }
        EXPECT_EQ(marks, 3);
        document_->current_page->GetRoot()->RemoveAllChildren(true);
    }
}

// A raster print hands its selection choice to the active cutter model, so the marks it prints
// and the cut after it take the same objects; the vector path leaves the model as it is.
TEST_F(PrintCommands, ARasterPrintGivesTheCutterModelTheSelectionChoice) {
    CutRig rig;
    add_red_square(1, 1);
    const struct {
        const char* queue;
        int selection;
        bool model_before, model_after;
    } cases[] = {
        {"My-PDF-Printer", 1, false, true},
        {"My-PDF-Printer", 0, true, false},
        {"Epilog-Laser", 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        rig.model->cut_selection_only = c.model_before;
        print_to(c.queue, {.selection = c.selection});
        EXPECT_EQ((window_->GetLastPrintFlags() & tu::kPrintSelectionOnly) != 0, c.selection != 0);
        EXPECT_EQ(rig.model->cut_selection_only, c.model_after) << c.selection;
    }
}

}  // namespace

}  // namespace tarnix::test
