// The print-and-cut printer: placement and turning of the page, clip paths and masks, marks,
// outline and selection options, on cairo image and PDF surfaces.
#include "cutting/drivers/device_printer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <podofo/podofo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/document.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "operations/object_services.h"
#include "platform/gdi/cairo_bridge.h"
#include "platform/gdi/gdi.h"
#include "tests/cutting/marks/marks_support.h"
#include "tests/cutting/sheet_orientations.h"
#include "tests/support/cut_rig.h"

namespace {

using tarnix::cutting::PrintParameters;

using tarnix::test::kInch;
using tarnix::test::kLandscape;
using tarnix::test::kPortrait;

CQB_Color grey(double v) {
    CQB_Color c;
    c.SetRgb(v, v, v);
    return c;
}

// A filled square (inches) without outline.
std::unique_ptr<CQB_VemoObject> shaded_square(double x1, double y1, double x2, double y2,
                                              double shade = 0) {
    auto shape = tarnix::operations::new_shape();
    shape->path_list.AddRectangle(x1 * kInch, y1 * kInch, x2 * kInch, y2 * kInch);
    shape->SetFillColor(grey(shade));
    shape->SetFillType(kFillColor);
    shape->SetStrokeType(kStrokeNone);
    shape->UpdateBoundsFromPaths();
    return shape;
}

struct PrintSheet {
    PrintSheet(double width, double height, std::int32_t orientation) {
        document.mat_width = static_cast<std::int32_t>(width * 1000);
        document.mat_height = static_cast<std::int32_t>(height * 1000);
        document.orientation = orientation;
        document.pages.push_back(std::make_unique<CQB_VemoPage>(&document));
        page = document.pages.back().get();
        document.current_page = page;
    }
    CQB_VemoObject* add(std::unique_ptr<CQB_VemoObject> object) {
        CQB_VemoObject* raw = object.get();
        EXPECT_TRUE(page->GetRoot()->AdoptChild(std::move(object)));
        return raw;
    }
    CQB_VemoDocument document;
    CQB_VemoPage* page = nullptr;
};

// A white image surface and a DC drawing on it, as the printer's DC would.
class Paper {
public:
    Paper(int width, int height) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        dc_ = tarnix::platform::create_dc_for_surface(surface_, 0, 0, nullptr);
    }
    ~Paper() {
        win::DeleteDC(dc_);
        cairo_surface_destroy(surface_);
    }
    win::HDC dc() const { return dc_; }
    // True for a dark pixel.
    bool dark(int x, int y) const {
        cairo_surface_flush(surface_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        return (pixel & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128;
    }
    int dark_count() const {
        int n = 0;
        for (int y = 0; y < cairo_image_surface_get_height(surface_); ++y) {
            for (int x = 0; x < cairo_image_surface_get_width(surface_); ++x) {
                n += dark(x, y) ? 1 : 0;
            }
        }
        return n;
    }

private:
    cairo_surface_t* surface_;
    win::HDC dc_;
};

PrintParameters at_dpi(int dpi) {
    PrintParameters p;
    p.dots_per_inch_x = dpi;
    p.dots_per_inch_y = dpi;
    return p;
}

class DevicePrinterTest : public ::testing::Test {
protected:
    void TearDown() override { DeleteCutterRegistries(); }
    CQB_VemoDevicePrinter printer_;
};

class ButtonProgress : public tarnix::cutting::PrintProgress {
public:
    void EnableButtons(bool enabled) override { calls.push_back(enabled); }
    std::vector<bool> calls;
};

TEST_F(DevicePrinterTest, BeginPrintSwitchesButtonsOffAndClearsTheCount) {
    PrintSheet sheet(8.5, 11, kLandscape);
    Paper paper(10, 10);
    ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, at_dpi(96), 0, paper.dc()));
    EXPECT_EQ(printer_.GetPageCount(), 1);
    ButtonProgress progress;
    EXPECT_TRUE(printer_.BeginPrint(nullptr, 0, &progress, paper.dc()));
    EXPECT_EQ(progress.calls, std::vector<bool>{false});
    EXPECT_EQ(printer_.GetPageCount(), 0);
    EXPECT_TRUE(printer_.BeginPrint(nullptr, 0, nullptr, nullptr));
    EXPECT_TRUE(printer_.Hook());
}

TEST_F(DevicePrinterTest, NoPageIsRefused) {
    PrintSheet sheet(8.5, 11, kLandscape);
    Paper paper(10, 10);
    EXPECT_FALSE(printer_.PrintDocument(sheet.document, nullptr, at_dpi(300), 0, paper.dc()));
    // A printer without a resolution cannot place anything.
    EXPECT_FALSE(printer_.PrintDocument(sheet.document, sheet.page, at_dpi(0), 0, paper.dc()));
}

TEST_F(DevicePrinterTest, OneInchSquareAt300Dpi) {
    PrintSheet sheet(8.5, 11, kLandscape);
    sheet.add(shaded_square(1, 1, 2, 2));
    Paper paper(800, 800);
    ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, at_dpi(300), 0, paper.dc()));
    EXPECT_EQ(printer_.GetPageCount(), 1);
    for (int along : {302, 450, 597}) {
        EXPECT_TRUE(paper.dark(along, 450)) << along;
        EXPECT_TRUE(paper.dark(450, along)) << along;
    }
    for (int outside : {297, 603}) {
        EXPECT_FALSE(paper.dark(outside, 450)) << outside;
        EXPECT_FALSE(paper.dark(450, outside)) << outside;
    }
    EXPECT_NEAR(paper.dark_count(), 300 * 300, 2 * 300);
}

TEST_F(DevicePrinterTest, PhysicalOffsetShiftsThePage) {
    PrintSheet sheet(8.5, 11, kLandscape);
    sheet.add(shaded_square(1, 1, 2, 2));
    Paper paper(800, 800);
    PrintParameters p = at_dpi(300);
    p.physical_offset_x = 100;
    p.physical_offset_y = 50;
    ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, p, 0, paper.dc()));
    EXPECT_TRUE(paper.dark(205, 255));
    EXPECT_FALSE(paper.dark(195, 255));
    EXPECT_TRUE(paper.dark(495, 545));
    EXPECT_FALSE(paper.dark(505, 545));
}

TEST_F(DevicePrinterTest, PortraitIsTurnedAQuarterAndShiftedByTheMediaHeight) {
    // Media 3 in high; the square spans x 1..2 in, y 0.5..1 in.
    PrintSheet sheet(4, 3, kPortrait);
    sheet.add(shaded_square(1, 0.5, 2, 1));
    Paper paper(400, 400);
    ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, at_dpi(96), 0, paper.dc()));
    // (u, v) lands on (3 * 96 - v, u): x 192..240, y 96..192.
    EXPECT_TRUE(paper.dark(216, 144));
    EXPECT_FALSE(paper.dark(144, 72));
    EXPECT_FALSE(paper.dark(250, 144));
    EXPECT_NEAR(paper.dark_count(), 48 * 96, 2 * 96);
}

TEST_F(DevicePrinterTest, ClipPathLimitsTheOtherChildren) {
    PrintSheet sheet(8.5, 11, kLandscape);
    auto group = tarnix::operations::new_group();
    group->AdoptChild(shaded_square(0, 0, 2, 2));
    group->AdoptChild(shaded_square(0, 0, 1, 1, 1.0));
    group->SetClipMode(1);
    sheet.add(std::move(group));
    Paper paper(300, 300);
    ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, at_dpi(96), 0, paper.dc()));
    EXPECT_TRUE(paper.dark(48, 48));
    EXPECT_FALSE(paper.dark(144, 144));
    EXPECT_FALSE(paper.dark(144, 48));
    EXPECT_NEAR(paper.dark_count(), 96 * 96, 2 * 96);
}

TEST_F(DevicePrinterTest, MaskPaintsTheOtherChildrenThroughIt) {
    PrintSheet sheet(8.5, 11, kLandscape);
    auto group = tarnix::operations::new_group();
    group->AdoptChild(shaded_square(0, 0, 2, 2));
    // A white (opaque) mask over the left half only.
    group->AdoptChild(shaded_square(0, 0, 1, 2, 1.0));
    group->SetClipMode(2);
    sheet.add(std::move(group));
    Paper paper(300, 300);
    ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, at_dpi(96), 0, paper.dc()));
    EXPECT_TRUE(paper.dark(48, 96));
    EXPECT_FALSE(paper.dark(144, 96));
}

TEST_F(DevicePrinterTest, OutlineFlagLeavesFillsOut) {
    for (bool outline : {false, true}) {
        PrintSheet sheet(8.5, 11, kLandscape);
        CQB_VemoObject* shape = sheet.add(shaded_square(1, 1, 2, 2));
        shape->SetStrokeColor(grey(0));
        shape->SetStrokeType(kStrokeColor);
        shape->SetStrokeWidth(2);
        Paper paper(300, 300);
        PrintParameters p = at_dpi(96);
        p.outline = outline;
        ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, p, 0, paper.dc()));
        EXPECT_EQ(paper.dark(144, 144), !outline);
        EXPECT_TRUE(paper.dark(96, 144));
    }
    EXPECT_EQ(tarnix::cutting::kPrintRenderFlags, 0x80803u);
    EXPECT_EQ(tarnix::cutting::kPrintOutlineRenderFlags, 0x80801u);
}

TEST_F(DevicePrinterTest, CutContoursAndUnselectedObjectsAreLeftOut) {
    PrintSheet sheet(8.5, 11, kLandscape);
    CQB_VemoObject* contour = sheet.add(shaded_square(0, 0, 1, 1));
    contour->SetCutDrawType(kPrintCutCut);
    sheet.add(shaded_square(1, 0, 2, 1));
    CQB_VemoObject* chosen = sheet.add(shaded_square(0, 1, 1, 2));
    chosen->SetSelected(true, false);
    {
        Paper paper(300, 300);
        ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, at_dpi(96), 0, paper.dc()));
        EXPECT_FALSE(paper.dark(48, 48));
        EXPECT_TRUE(paper.dark(144, 48));
        EXPECT_TRUE(paper.dark(48, 144));
    }
    {
        Paper paper(300, 300);
        PrintParameters p = at_dpi(96);
        p.selection_only = true;
        ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, p, 0, paper.dc()));
        EXPECT_FALSE(paper.dark(48, 48));
        EXPECT_FALSE(paper.dark(144, 48));
        EXPECT_TRUE(paper.dark(48, 144));
    }
}

TEST_F(DevicePrinterTest, MarksOnlyWhenAsked) {
    tarnix::test::MarksCutter cutter;
    cutter.model.marks.SetOffsetType(2);
    ASSERT_TRUE(cutter.model.marks.SetThickness(1.0));
    CQB_VemoCutterRegistry* user = CreateCutterRegistry(tarnix::cutting::kUserCutterRegistryId);
    ASSERT_NE(user, nullptr);
    user->InsertCutter(&cutter);
    ASSERT_TRUE(user->SetCurrentCutter(&cutter));
    PrintSheet sheet(8.5, 11, kLandscape);
    sheet.add(shaded_square(3, 3, 4, 4));
    // The top-left mark's arm runs right from (24 + 6, 24).
    for (bool marks : {false, true}) {
        Paper paper(1100, 900);
        PrintParameters p = at_dpi(96);
        p.print_marks = marks;
        ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, p, 0, paper.dc()));
        EXPECT_EQ(paper.dark(50, 24), marks);
        EXPECT_EQ(cutter.model.marks.IsBuilt(), marks);
        EXPECT_TRUE(paper.dark(336, 336));
    }
}

TEST_F(DevicePrinterTest, PdfSurfaceGivesOnePage) {
    PrintSheet sheet(8.5, 11, kLandscape);
    sheet.add(shaded_square(1, 1, 2, 2));
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tarnix-print-" + std::to_string(::getpid()) + ".pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 11 * 72, 8.5 * 72);
    win::HDC dc = tarnix::platform::create_dc_for_surface(surface, 0, 0, nullptr);
    // PDF surfaces work in points.
    ASSERT_TRUE(printer_.PrintDocument(sheet.document, sheet.page, at_dpi(72), 0, dc));
    win::DeleteDC(dc);
    cairo_surface_finish(surface);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int page_count = -1;
    try {
        PoDoFo::PdfMemDocument pdf;
        pdf.Load(path.c_str());
        page_count = pdf.GetPageCount();
    } catch (const PoDoFo::PdfError& error) {
        ADD_FAILURE() << "PoDoFo: " << error.what();
    }
    EXPECT_EQ(page_count, 1);
    std::filesystem::remove(path);
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    std::size_t pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1)) {
        if (bytes.compare(at, 12, "/Type /Pages") != 0) {
            ++pages;
        }
    }
    EXPECT_EQ(pages, 1u);
}

}  // namespace
