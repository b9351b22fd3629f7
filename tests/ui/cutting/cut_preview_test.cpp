// The cut preview control in a window of the headless backend: placement by cut position and
// origin corner, mirroring, copies, selection, opacity, clicks, panning, fitting, rulers, feed
// arrows and the surface's size.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter_registry.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_render.h"
#include "document/objects/shape_object.h"
#include "framework/controls/scroll_controls.h"
#include "framework/controls/view_controls.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/cut_document.h"
#include "tests/support/golden_image.h"
#include "tests/support/no_cutter_picture.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "tests/ui/inch_units.h"
#include "ui/cutting/preview/cut_preview.h"
#include "ui/cutting/preview/cut_preview_layout.h"

using namespace ::win;
namespace cp = tarnix::ui::cut_preview;

namespace tarnix::test {
namespace {

// A maker whose origin corner the test chooses.
class PreviewCornerCutter : public TestCutter {
public:
    PreviewCornerCutter(std::int32_t id, std::int32_t corner)
        : TestCutter(id, L"corner", L"Corner", {L"M"}), corner_(corner) {}
    std::int32_t GetOriginCorner() const override { return corner_; }

private:
    std::int32_t corner_;
};

// A device whose head stands where the test puts it.
class HeadDevice : public CQB_VemoDevice {
public:
    using CQB_VemoDevice::CQB_VemoDevice;
    void GetHeadPositionInches(double* x, double* y) override {
        *x = head_x;
        *y = head_y;
    }
    double head_x = 0;
    double head_y = 0;
};

std::unique_ptr<CQB_VemoObjectShape> preview_square(double left, double top, double side,
                                                    bool filled = false) {
    auto shape = stroked_shape(cut_colour(1, 0, 0));
    if (filled) {
        shape->SetFillType(kFillColor);
        shape->SetFillColor(cut_colour(1, 0, 0));
    }
    shape->path_list.AddRectangle(left * kInchUnits, top * kInchUnits, (left + side) * kInchUnits,
                                  (top + side) * kInchUnits);
    shape->UpdateBoundsFromPaths();
    return shape;
}

std::uint32_t preview_pixel_at(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

bool reddish(std::uint32_t p) {
    const int r = (p >> 16) & 0xFF;
    const int g = (p >> 8) & 0xFF;
    const int b = p & 0xFF;
    return r > 150 && g < 200 && b < 200 && r - g > 60;
}

class CutPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources_) << resources_.error;
        WNDCLASSEXW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"CutPreviewHost";
        RegisterClassExW(&wc);
        host_ = CreateWindowExW(0, L"CutPreviewHost", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1400, 1300,
                                HWND(), HMENU(), HINSTANCE(), nullptr);
        SetActiveWindow(host_);
        document_.mat_width = 12000;
        document_.mat_height = 12000;
        document_.orientation = CQB_VemoDocument::kVertical;
        document_.units = CQB_VemoDocument::kInches;
        data_.SetDevice(&device_);
        data_.SetJobList(&jobs_);
        ui_.pump();
    }
    void TearDown() override {
        preview_.reset();
        DestroyWindow(host_);
        DeleteCutterRegistries();
    }

    // The current cutter (for the preview's renderer and the device) and its cut position.
    void use_cutter(std::int32_t maker, std::int32_t corner, int cut_mode) {
        // The registry lets go of the old maker before it goes.
        DeleteCutterRegistries();
        CreateCutterRegistry(0);
        cutter_ = std::make_unique<PreviewCornerCutter>(maker, corner);
        cutter_->test_model()->cut_mode = CQB_VemoCutterSettings::CUTMODE_TYPE(cut_mode);
        FindCutterRegistry(0)->AddCutter(cutter_.get());
        FindCutterRegistry(0)->SetCurrentCutter(cutter_.get());
        device_.cutter = cutter_.get();
        jobs_.cutter = cutter_.get();
    }
    // The preview at width x height in the host, showing the data at a fixed zoom from the
    // mat's corner.
    CQB_VemoControlCutPreview& show(int width, int height, double zoom) {
        preview_ = std::make_unique<CQB_VemoControlCutPreview>(&document_);
        EXPECT_TRUE(preview_->CreateOwnWindow(host_, 3001, CQB_Rect{0, 0, width, height}));
        preview_->SetData(&data_, false);
        preview_->Update(CQB_VemoControlCutPreview::kUpdateResize |
                         CQB_VemoControlCutPreview::kUpdateLayout);
        preview_->zoom = zoom;
        preview_->Refresh(true);
        ui_.pump();
        return *preview_;
    }
    cairo_surface_t* surface() { return preview_->Surface().surface; }
    std::uint32_t at(int x, int y) { return preview_pixel_at(surface(), x, y); }
    // Red within two pixels of the drawing-unit point (x, y) at the zoom, mat corner at (20, 20).
    bool red_near(double ux, double uy, double zoom) {
        const int cx = static_cast<int>(std::lround(20 + ux * zoom));
        const int cy = static_cast<int>(std::lround(20 + uy * zoom));
        for (int y = cy - 2; y <= cy + 2; ++y) {
            for (int x = cx - 2; x <= cx + 2; ++x) {
                if (x >= 0 && y >= 0 && x < preview_->Surface().Width() &&
                    y < preview_->Surface().Height() && reddish(at(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }
    int red_pixels() {
        int n = 0;
        for (int y = 0; y < preview_->Surface().Height(); ++y) {
            for (int x = 0; x < preview_->Surface().Width(); ++x) {
                n += reddish(at(x, y));
            }
        }
        return n;
    }

    UiHarness ui_;
    ScopedProgramResources resources_;
    HWND host_{};
    CQB_VemoDocument document_;
    std::unique_ptr<PreviewCornerCutter> cutter_;
    HeadDevice device_{nullptr};
    CQB_VemoCutJobList jobs_;
    CQB_VemoControlCutPreviewData data_;
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> shapes_;
    std::unique_ptr<CQB_VemoControlCutPreview> preview_;
    // The placement arithmetic is checked from the mat's corner (the picture has its own tests).
    NoCutterPicture no_picture_;
};

// A 2 in square at (5, 5) on the 12 x 12 mat with cut position "origin" moves into the cutter's
// origin corner; the eight pictures side by side are the reviewed image.
TEST_F(CutPreviewTest, OriginPositionMovesTheDesignIntoTheOriginCorner) {
    shapes_.push_back(preview_square(5, 5, 2));
    data_.AddObject(shapes_.back().get());
    struct Case {
        int orientation;
        int corner;
        double left;  // where the square lands, inches
        double top;
    };
    const Case cases[] = {
        {1, 0, 0, 0},  {1, 1, 10, 0}, {1, 2, 0, 10},  {1, 3, 10, 10},
        {0, 1, 0, 0},  {0, 3, 10, 0}, {0, 2, 10, 10}, {0, 0, 0, 10},
    };
    constexpr int kTile = 140;
    constexpr double kZoom = 0.1;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4 * kTile, 2 * kTile);
    cairo_t* cr = cairo_create(sheet);
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "orientation " << c.orientation << " corner "
                                          << c.corner);
        document_.orientation = c.orientation;
        use_cutter(200, c.corner, CQB_VemoCutterSettings::kCutModeOrigin);
        show(kTile, kTile, kZoom);
        EXPECT_EQ(preview_->OriginCorner(), c.corner);
        // The square's left edge at mid-height, and nothing at its old place.
        EXPECT_TRUE(red_near(c.left * kInchUnits, (c.top + 1) * kInchUnits, kZoom));
        EXPECT_TRUE(red_near((c.left + 2) * kInchUnits, (c.top + 1) * kInchUnits, kZoom));
        EXPECT_FALSE(red_near(5 * kInchUnits, 6 * kInchUnits, kZoom));
        cairo_set_source_surface(cr, surface(), (i % 4) * kTile, (i / 4) * kTile);
        cairo_paint(cr);
        ++i;
    }
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(sheet, golden_path("cut_preview_origin_corners_560x280.png")));
    cairo_surface_destroy(sheet);
}

TEST_F(CutPreviewTest, CentreAndWysiwygDrawTheDesignWhereItIs) {
    shapes_.push_back(preview_square(5, 5, 2));
    data_.AddObject(shapes_.back().get());
    std::vector<std::uint32_t> first;
    for (int mode : {CQB_VemoCutterSettings::kCutModeCenter, CQB_VemoCutterSettings::kCutModeWysiwyg}) {
        use_cutter(200, 0, mode);
        show(160, 160, 0.1);
        EXPECT_TRUE(red_near(5 * kInchUnits, 6 * kInchUnits, 0.1));
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 160; ++x) {
                pixels.push_back(at(x, y));
            }
        }
        if (first.empty()) {
            first = pixels;
        } else {
            EXPECT_EQ(pixels, first) << "the same picture";
        }
    }
}

// Makers 113 and 114 keep the design in place and always show the cross marker.
TEST_F(CutPreviewTest, MakersThatNeverMoveToTheOrigin) {
    shapes_.push_back(preview_square(5, 5, 2));
    data_.AddObject(shapes_.back().get());
    device_.head_x = 2;
    device_.head_y = 2;
    for (int maker : {113, 114, 200}) {
        SCOPED_TRACE(maker);
        use_cutter(maker, 0, CQB_VemoCutterSettings::kCutModeOrigin);
        show(400, 400, 1.0 / 3);
        EXPECT_EQ(red_near(5 * kInchUnits, 6 * kInchUnits, 1.0 / 3), maker != 200)
            << "no alignment";
        preview_->SetMode(1);
        preview_->Refresh(true);
        // The cross has a left arm (15 to 45 units left of the centre); the corner form has not.
        EXPECT_EQ(red_near(2 * kInchUnits - 30, 2 * kInchUnits, 1.0 / 3), maker != 200);
        EXPECT_TRUE(red_near(2 * kInchUnits, 2 * kInchUnits, 1.0 / 3)) << "the centre square";
    }
}

// Orientation 1, box 1..3 in: x maps to 96 x 4 - x. A dot near the left edge shows the turn.
TEST_F(CutPreviewTest, MirrorTurnsTheDesignAboutItsOwnCentre) {
    shapes_.push_back(preview_square(1, 1, 2));
    shapes_.push_back(preview_square(1.25, 1.5, 0.25, true));
    for (auto& s : shapes_) {
        data_.AddObject(s.get());
    }
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        data_.SetMirrorHorizontal(mirror);
        EXPECT_EQ(data_.GetMirrorHorizontal(), mirror);
        show(400, 400, 1);
        // The dot spans 1.25..1.5 in; mirrored it spans 4 - 1.5 .. 4 - 1.25 in.
        const double dot = mirror ? (4 - 1.375) * kInchUnits : 1.375 * kInchUnits;
        EXPECT_TRUE(reddish(at(20 + int(dot), 20 + int(1.6 * kInchUnits))));
        const double other = mirror ? 1.375 * kInchUnits : (4 - 1.375) * kInchUnits;
        EXPECT_FALSE(reddish(at(20 + int(other), 20 + int(1.6 * kInchUnits))));
        EXPECT_TRUE(red_near(96 * 4 - 288, 2 * kInchUnits, 1)) << "the square's left edge";
    }
    // Without a job list the flags read false and setting them does nothing.
    CQB_VemoControlCutPreviewData alone;
    alone.SetDevice(&device_);
    alone.SetMirrorVertical(true);
    EXPECT_FALSE(alone.GetMirrorVertical());
}

TEST_F(CutPreviewTest, CopiesRepeatAtThePitchOfTheBoxAndTheSpacing) {
    shapes_.push_back(preview_square(0, 0, 1));
    data_.AddObject(shapes_.back().get());
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    jobs_.lay_out_copies = 1;
    jobs_.copies_across = 3;
    jobs_.copies_down = 2;
    jobs_.spacing_across = 0.25;
    jobs_.spacing_down = 0.25;
    jobs_.material_width = 4;
    jobs_.material_height = 5;
    show(600, 600, 1);
    // Orientation 1 draws the material H wide and W tall.
    EXPECT_DOUBLE_EQ(preview_->mat_width, 5);
    EXPECT_DOUBLE_EQ(preview_->mat_height, 4);
    EXPECT_EQ(preview_->DrawnCopies(), 6);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool copy = row < 2 && column < 3;
            EXPECT_EQ(red_near(column * 120, row * 120 + 48, 1), copy) << column << "," << row;
        }
    }
    // Each copy replayed from one recording draws what drawing it anew draws.
    std::vector<std::uint32_t> recorded;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 600; ++x) {
            recorded.push_back(at(x, y));
        }
    }
    preview_->RecordCopies(false);
    preview_->Refresh(false);
    int differing = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 600; ++x) {
            const std::uint32_t a = recorded[std::size_t(y) * 600 + x];
            const std::uint32_t b = at(x, y);
            for (int shift : {0, 8, 16}) {
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) {
                    ++differing;
                    break;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(CutPreviewTest, CopiesBeyondThePaneAreCappedAndRedrawReturns) {
    shapes_.push_back(preview_square(0, 0, 1));
    data_.AddObject(shapes_.back().get());
    use_cutter(200, 3, CQB_VemoCutterSettings::kCutModeWysiwyg);
    jobs_.lay_out_copies = 1;
    jobs_.copies_across = 100000;
    jobs_.copies_down = 100000;
    jobs_.spacing_across = 1e300;
    jobs_.spacing_down = 0.1;
    jobs_.material_width = 12;
    jobs_.material_height = 12;
    show(300, 300, 0.2);
    EXPECT_EQ(preview_->DrawnCopies(), std::int64_t(cp::kMaxCopiesPerSide) * cp::kMaxCopiesPerSide);
    EXPECT_GT(red_pixels(), 0) << "the first copy";
}

TEST_F(CutPreviewTest, CutSelectedOnlyWithNothingSelectedDrawsNothing) {
    shapes_.push_back(preview_square(1, 1, 2));
    data_.AddObject(shapes_.back().get());
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeOrigin);
    for (bool copies : {false, true}) {
        SCOPED_TRACE(copies);
        jobs_.lay_out_copies = copies;
        jobs_.material_width = jobs_.material_height = 12;
        data_.SetCutSelectedOnly(false);
        show(300, 300, 0.2);
        EXPECT_GT(red_pixels(), 0);
        data_.SetCutSelectedOnly(true);
        preview_->Refresh(true);
        EXPECT_EQ(red_pixels(), 0);
    }
}

// Opacity 1.0 is drawn as 0.8, as a drawing parameter: the object and the change counter stay.
TEST_F(CutPreviewTest, OpacityAboveTheCapIsDrawnAtTheCapWithoutChangingTheObject) {
    shapes_.push_back(preview_square(1, 1, 2, true));
    CQB_VemoObjectShape& shape = *shapes_.back();
    data_.AddObject(&shape);
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    ASSERT_TRUE(shape.SetFillAlpha(1.0));
    // The preview opacity at its start value, whatever an earlier test left.
    struct PreviewOpacity {
        double saved = g_fill_opacity;
        PreviewOpacity() { g_fill_opacity = 0.8; }
        ~PreviewOpacity() { g_fill_opacity = saved; }
    } opacity;
    const std::uint32_t changes = g_change_counter;
    show(400, 400, 1);
    // Inside: red at the preview opacity (0.8) times the cap (0.8) over white.
    const std::uint32_t inside = at(20 + 2 * 96, 20 + 2 * 96);
    const int green = (inside >> 8) & 0xFF;
    EXPECT_NEAR(green, 255 * (1 - 0.8 * 0.8), 3);
    EXPECT_EQ(g_change_counter, changes);
    double alpha = 0;
    shape.GetFillAlpha(&alpha);
    EXPECT_EQ(alpha, 1.0);
    // At or below the cap it is drawn as it is.
    shape.SetFillAlpha(0.5);
    preview_->Refresh(false);
    EXPECT_NEAR((at(20 + 2 * 96, 20 + 2 * 96) >> 8) & 0xFF, 255 * (1 - 0.8 * 0.5), 3);
}

TEST_F(CutPreviewTest, AClickInOriginPickModeReportsTheDocumentPoint) {
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    struct Case {
        int orientation;
        double x, y;
    };
    // The mat point (2, 3) in: orientation 0 gives (H - 3, 2), orientation 1 (2, 3).
    for (const Case& c : {Case{0, 9, 2}, Case{1, 2, 3}}) {
        document_.orientation = c.orientation;
        show(600, 600, 1);
        preview_->SetMode(1);
        std::vector<CQB_Point<double>> points;
        preview_->PointEvent().Subscribe([&](CQB_Point<double> p) { points.push_back(p); });
        ui_.click(preview_->GetHwnd(), POINT{20 + 2 * 96, 20 + 3 * 96});
        ASSERT_EQ(points.size(), 1u);
        EXPECT_NEAR(points[0].x, c.x, 1e-9);
        EXPECT_NEAR(points[0].y, c.y, 1e-9);
        EXPECT_EQ(preview_->DragState(), 0) << "no drag in origin-pick mode";
    }
}

TEST_F(CutPreviewTest, APanStartsAfterMoreThanFivePixels) {
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    // The view keeps its position in its bars; two upright bars hold it as well as any.
    CQB_ControlScrollView view;
    CQB_ControlScrollBar across;
    CQB_ControlScrollBar down;
    ASSERT_TRUE(across.CreateVertical(host_, 3002, CQB_Rect{310, 0, 326, 300}));
    ASSERT_TRUE(down.CreateVertical(host_, 3003, CQB_Rect{330, 0, 346, 300}));
    view.SetScrollBars(&across, &down);
    preview_ = std::make_unique<CQB_VemoControlCutPreview>(&document_);
    preview_->AttachToScrollView(&view);
    ASSERT_TRUE(preview_->CreateOwnWindow(host_, 3001, CQB_Rect{0, 0, 300, 300}));
    preview_->SetData(&data_, false);
    preview_->zoom = 1;
    preview_->SetScrollPosition(100, 100);
    const HWND hwnd = preview_->GetHwnd();
    auto scroll = [&] {
        int x = 0;
        int y = 0;
        view.GetScrollPos(&x, &y);
        return POINT{x, y};
    };
    ASSERT_EQ(scroll().x, 100);
    ui_.press(hwnd, POINT{150, 150});
    EXPECT_EQ(preview_->DragState(), 1);
    ui_.move(hwnd, POINT{155, 150});
    EXPECT_EQ(preview_->DragState(), 1) << "5 pixels do not pan";
    EXPECT_EQ(scroll().x, 100);
    ui_.move(hwnd, POINT{156, 150});
    EXPECT_EQ(preview_->DragState(), 2);
    EXPECT_EQ(scroll().x, 94) << "the pan follows the whole movement";
    EXPECT_EQ(scroll().y, 100);
    ui_.move(hwnd, POINT{150, 140});
    EXPECT_EQ(scroll().x, 100);
    EXPECT_EQ(scroll().y, 110);
    ui_.release(hwnd, POINT{150, 140});
    EXPECT_EQ(preview_->DragState(), 0);
    preview_.reset();
}

TEST_F(CutPreviewTest, FitShowsTheMatBesideTheMargins) {
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    preview_ = std::make_unique<CQB_VemoControlCutPreview>(&document_);
    ASSERT_TRUE(preview_->CreateOwnWindow(host_, 3001, CQB_Rect{0, 0, 1000, 800}));
    preview_->SetData(&data_, false);
    preview_->Update(CQB_VemoControlCutPreview::kUpdateResize |
                     CQB_VemoControlCutPreview::kUpdateLayout);
    EXPECT_DOUBLE_EQ(preview_->zoom, std::min(970.0 / 1152, 770.0 / 1152) - 0.02);
    // A mat without width: zoom 1 and the corner, no division by zero.
    const cp::Fit zero = cp::fit_mat(1000, 800, 20, 20, 0, 1152, 0, 0);
    EXPECT_EQ(zero.zoom, 1.0);
    EXPECT_EQ(zero.scroll_x, 0);
    EXPECT_EQ(zero.scroll_y, 0);
    document_.mat_width = 0;
    preview_->Update(CQB_VemoControlCutPreview::kUpdateLayout);
    EXPECT_EQ(preview_->zoom, 1.0);
    preview_->ZoomToFit();
    EXPECT_EQ(preview_->zoom, 1.0);
}

TEST_F(CutPreviewTest, RulerScalesByDisplayUnit) {
    struct Case {
        int unit;
        double ticks_per_inch;
        int step;
    };
    for (const Case& c : {Case{1, 2.54, 10}, Case{2, 2.54, 1}, Case{0, 1, 1}}) {
        for (double zoom : {0.5, 1.0}) {
            const cp::RulerScale s = cp::ruler_scale(c.unit, zoom);
            EXPECT_EQ(s.ticks_per_inch, c.ticks_per_inch);
            EXPECT_EQ(s.label_step, c.step);
            EXPECT_DOUBLE_EQ(s.spacing, 96 * zoom / c.ticks_per_inch);
        }
    }
    // The three bands at zoom 0.5: the reviewed picture.
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 240, 48);
    cairo_t* cr = cairo_create(strip);
    int row = 0;
    for (int unit : {1, 2, 0}) {
        document_.units = unit;
        show(240, 200, 0.5);
        cairo_set_source_surface(cr, surface(), 0, 16 * row);
        cairo_rectangle(cr, 0, 16 * row, 240, 16);
        cairo_fill(cr);
        ++row;
    }
    cairo_destroy(cr);
    EXPECT_TRUE(MatchesGolden(strip, golden_path("cut_preview_rulers_240x48.png")));
    cairo_surface_destroy(strip);
}

// Only the labels in view are drawn; the bands look as they would with every label drawn.
TEST_F(CutPreviewTest, RulerLabelsOfALongMatAreCulledWithoutChangingThePicture) {
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    show(1000, 1000, 1);
    std::vector<std::uint32_t> short_mat;
    for (int i = 0; i < 1000; ++i) {
        short_mat.push_back(at(i, 8));
        short_mat.push_back(at(8, i));
    }
    document_.mat_width = 72000;
    document_.mat_height = 1200000;
    show(1000, 1000, 1);
    std::vector<std::uint32_t> long_mat;
    for (int i = 0; i < 1000; ++i) {
        long_mat.push_back(at(i, 8));
        long_mat.push_back(at(8, i));
    }
    EXPECT_EQ(long_mat, short_mat);
}

TEST_F(CutPreviewTest, FeedArrowsRunBelowTheMat) {
    use_cutter(3, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    show(1200, 1250, 1);
    EXPECT_EQ(preview_->PictureKind(), CQB_VemoControlCutPreview::kPictureFirstGroup);
    EXPECT_EQ(cp::feed_arrow_count(1152, 1), 64);
    // Row 4 + 2 pixels below the bottom edge (20 + 1152), across the triangles' bases.
    const int y = 20 + 1152 + 6;
    int runs = 0;
    bool in_run = false;
    for (int x = 0; x < 1200; ++x) {
        const bool blue = at(x, y) == 0x1E5598u;
        runs += blue && !in_run;
        in_run = blue;
    }
    EXPECT_EQ(runs, 64);
    EXPECT_NE(at(20 + 5, 20 - 10), 0x1E5598u) << "no row above the mat";
}

TEST_F(CutPreviewTest, WithoutDataTheSurfaceKeepsItsPicture) {
    shapes_.push_back(preview_square(1, 1, 2));
    data_.AddObject(shapes_.back().get());
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    show(300, 300, 0.5);
    const std::uint32_t before = at(20 + 48, 20 + 96);
    ASSERT_TRUE(reddish(before));
    preview_->SetData(nullptr, true);
    preview_->zoom = 2;
    preview_->Refresh(true);
    EXPECT_EQ(at(20 + 48, 20 + 96), before);
}

TEST_F(CutPreviewTest, SurfaceSidesAreClamped) {
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    show(100, 100, 1);
    struct Case {
        int w, h, sw, sh;
    };
    for (const Case& c : {Case{0, 0, 1, 1}, Case{40000, 10, 32767, 10}}) {
        SetWindowPos(preview_->GetHwnd(), HWND(), 0, 0, c.w, c.h, SWP_NOMOVE | SWP_NOZORDER);
        preview_->Update(CQB_VemoControlCutPreview::kUpdateResize);
        EXPECT_EQ(preview_->Surface().Width(), c.sw);
        EXPECT_EQ(preview_->Surface().Height(), c.sh);
    }
}

TEST_F(CutPreviewTest, OriginPickShowsTheHeadPosition) {
    use_cutter(200, 0, CQB_VemoCutterSettings::kCutModeWysiwyg);
    device_.head_x = 1.0;
    device_.head_y = 2.0;
    show(400, 400, 1);
    preview_->SetMode(1);
    preview_->Refresh(true);
    EXPECT_EQ(at(20 + 192, 20 + 96), 0xFF0000u) << "the marker square's centre";
    EXPECT_EQ(at(20 + 192 + 5, 20 + 96 - 5), 0xFF0000u);
    EXPECT_FALSE(reddish(at(20 + 96, 20 + 192)));
}

TEST(CutPreviewData, RemovalsKeepTheOrderOfTheRest) {
    std::vector<std::unique_ptr<CQB_VemoObjectShape>> shapes;
    CQB_VemoControlCutPreviewData data;
    const std::uint32_t types[] = {0, 1, 2, 3, 4, 5, 1, 6};
    for (std::uint32_t type : types) {
        shapes.push_back(preview_square(0, 0, 1));
        shapes.back()->SetCutDrawType(type);
        data.AddObject(shapes.back().get());
    }
    EXPECT_FALSE(data.AddObject(nullptr));
    auto kinds = [&] {
        std::vector<std::uint32_t> out;
        for (CQB_VemoObject* o : data.GetObjects()) {
            std::uint32_t t = 0;
            o->GetCutDrawType(&t);
            out.push_back(t);
        }
        return out;
    };
    data.RemoveDrawObjects();
    EXPECT_EQ(kinds(), (std::vector<std::uint32_t>{0, 2, 3, 4, 5, 6}));
    data.RemoveCutObjects();
    EXPECT_EQ(kinds(), (std::vector<std::uint32_t>{4, 6}));
    double box[4];
    EXPECT_TRUE(data.GetBounds(box));
    EXPECT_DOUBLE_EQ(box[2], 1.0);
    data.Clear();
    EXPECT_FALSE(data.GetBounds(box));
    EXPECT_EQ(data.GetValue(), 0);
}

}  // namespace
}  // namespace tarnix::test
