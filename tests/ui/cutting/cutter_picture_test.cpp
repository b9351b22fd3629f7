// The cut preview's cutter picture: the rail's length, the layouts by orientation and origin
// corner, the drawing's opacities, a missing artwork, importing once, the preview's lead-ins and
// fit, the artworks against librsvg, and a cut that the picture leaves alone.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/draw/draw_context.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/drivers/cutter_device.h"
#include "cutting/jobs/cut_job_list.h"
#include "document/doc/document.h"
#include "document/objects/object_render.h"
#include "document/objects/shape_object.h"
#include "formats/svg/svg_importer.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/support/cut_document.h"
#include "tests/support/cut_rig.h"
#include "tests/support/golden_image.h"
#include "tests/support/no_cutter_picture.h"
#include "tests/support/reference_tools.h"
#include "tests/support/test_cutter.h"
#include "tests/support/test_resources.h"
#include "tests/support/ui_harness.h"
#include "ui/cutting/preview/cut_preview.h"
#include "ui/cutting/preview/cutter_picture.h"

using namespace ::win;
using Picture = CQB_VemoControlCutPreview_Hpgl;
constexpr std::uint32_t kDibSurface = 2;

namespace tarnix::test {
namespace {

// A maker whose origin corner the test chooses.
class PictureCornerCutter : public TestCutter {
public:
    PictureCornerCutter(std::int32_t id, std::int32_t corner)
        : TestCutter(id, L"corner", L"Corner", {L"M"}), corner(corner) {}
    std::int32_t GetOriginCorner() const override { return corner; }
    std::int32_t corner;
};

// The program's picture, less the artworks the test takes away.
class PartialPicture : public CQB_VemoControlCutPreview_USCutter {
public:
    explicit PartialPicture(std::vector<int> missing = {}) : missing_(std::move(missing)) {}

protected:
    bool FindArtwork(int id, std::vector<std::uint8_t>* compressed) const override {
        if (std::find(missing_.begin(), missing_.end(), id) != missing_.end()) {
            return false;
        }
        return CQB_VemoControlCutPreview_USCutter::FindArtwork(id, compressed);
    }

private:
    std::vector<int> missing_;
};

// A part that notes the preview opacity it is drawn with.
class OpacityProbe : public CQB_VemoObjectShape {
public:
    OpacityProbe(std::vector<std::pair<int, double>>* seen, int part) : seen_(seen), part_(part) {
        path_list.AddRectangle(0, 0, 96, 96);
        UpdateBoundsFromPaths();
    }
    bool Draw(CQB_DrawContext&, std::uint32_t flags, const CQB_Color*, const CQB_Color*) override {
        seen_->push_back({part_, (flags & DRAW_DIM_FILL) ? g_fill_opacity : 1.0});
        return true;
    }

private:
    std::vector<std::pair<int, double>>* seen_;
    int part_;
};

struct PartBox {
    double left, top, width, height;
};

PartBox box_of(const Picture& picture, Picture::Part part) {
    const CQB_VemoObject* o = picture.parts[part].get();
    return o ? PartBox{o->GetLeft(), o->GetTop(), o->GetWidth(), o->GetHeight()}
             : PartBox{0, 0, 0, 0};
}

// The union of the parts' boxes: left, top, right, bottom.
std::array<double, 4> picture_box(const Picture& picture) {
    std::array<double, 4> box{1e300, 1e300, -1e300, -1e300};
    for (const auto& part : picture.parts) {
        if (part) {
            box[0] = std::min(box[0], part->GetLeft());
            box[1] = std::min(box[1], part->GetTop());
            box[2] = std::max(box[2], part->GetLeft() + part->GetWidth());
            box[3] = std::max(box[3], part->GetTop() + part->GetHeight());
        }
    }
    return box;
}

class CutterPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources_) << resources_.error;
        document_.mat_width = 12000;
        document_.mat_height = 12000;
        document_.orientation = 1;
        use_cutter(200, 0);
        // The program's preview opacity, whatever an earlier test left.
        saved_opacity_ = g_fill_opacity;
        g_fill_opacity = 0.8;
    }
    void TearDown() override {
        g_fill_opacity = saved_opacity_;
        DeleteCutterRegistries();
    }

    void use_cutter(std::int32_t maker, std::int32_t corner) {
        DeleteCutterRegistries();
        CreateCutterRegistry(0);
        cutter_ = std::make_unique<PictureCornerCutter>(maker, corner);
        FindCutterRegistry(0)->AddCutter(cutter_.get());
        FindCutterRegistry(0)->SetCurrentCutter(cutter_.get());
    }

    ScopedProgramResources resources_;
    CQB_VemoDocument document_;
    std::unique_ptr<PictureCornerCutter> cutter_;
    double saved_opacity_ = 0.8;
};

TEST(CutterPicture, RailLengthStepsAtWholeFeetPlusAnInch) {
    struct Case {
        double extent;
        double rail;
    };
    const Case cases[] = {{12, 13},  {12.5, 13}, {13, 25},  {24.9, 25}, {25, 37},
                          {0, 13},   {-4, 13},   {std::numeric_limits<double>::quiet_NaN(), 13},
                          {1e9, 100009}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Picture::RailLength(c.extent), c.rail) << c.extent;
    }
}

TEST_F(CutterPictureTest, PartsAreLaidOutAlongARailAsLongAsTheMat) {
    CQB_VemoControlCutPreview_USCutter picture;
    ASSERT_TRUE(picture.LayoutForMat(&document_, 12, 12));
    for (const auto& part : picture.parts) {
        ASSERT_TRUE(part) << "every artwork imports";
    }
    const PartBox left = box_of(picture, Picture::kLeftEnd);
    const PartBox rail = box_of(picture, Picture::kRail);
    const PartBox right = box_of(picture, Picture::kRightEnd);
    const PartBox base = box_of(picture, Picture::kBase);
    const PartBox carriage = box_of(picture, Picture::kCarriage);
    // The artworks at 72 units an inch: ends 126 x 252, rail 65 high, carriage 79 x 108.
    EXPECT_NEAR(left.width, 1.75, 0.01);
    EXPECT_NEAR(left.height, 3.5, 0.01);
    EXPECT_NEAR(rail.height, 65 / 72.0, 0.01);
    EXPECT_NEAR(rail.width, 13, 1e-6);
    EXPECT_NEAR(base.width, 13, 1e-6);
    EXPECT_NEAR(rail.left, left.left + left.width, 1e-6);
    EXPECT_NEAR(rail.top, left.top + Picture::kRailDrop, 1e-6);
    EXPECT_NEAR(right.left, rail.left + rail.width, 1e-6);
    EXPECT_NEAR(right.top, left.top, 1e-6);
    EXPECT_NEAR(base.left, rail.left, 1e-6);
    EXPECT_NEAR(base.top, left.top, 1e-6);
    EXPECT_NEAR(carriage.left + carriage.width, rail.left + rail.width - 1.5, 1e-6);
    EXPECT_NEAR(carriage.top + carriage.height / 2, rail.top + rail.height / 2, 1e-6);
    EXPECT_NEAR(picture.GetTotalWidth(), 1.75 + 13 + 1.75, 0.02);
    EXPECT_NEAR(picture.GetBodyHeight(), 3.5, 0.01);
    // A 25 inch mat across the rail: three feet of rail.
    picture.LayoutForMat(&document_, 25, 12);
    EXPECT_NEAR(box_of(picture, Picture::kRail).width, 37, 1e-6);
}

// Orientation 1: corner 0 puts the picture at the top with the mat under the rail; any other
// corner moves it down to the mat's bottom edge. Orientation 0 turns it a quarter.
TEST_F(CutterPictureTest, OrientationAndOriginCornerPlaceThePictureAndTheMat) {
    const double rail_h = 65 / 72.0;
    const double end_w = 1.75;
    const double end_h = 3.5;
    struct Case {
        int orientation;
        int corner;
        double box_left, box_top;
        double offset_x, offset_y;
        bool turned;
    };
    // The mat is 12 x 20 (a = 12, b = 20 by orientation).
    const Case cases[] = {
        {1, 0, 0, 0, end_w, rail_h, false},
        {1, 3, 0, 20 - rail_h, end_w + 0.5, 0, false},
        {1, 1, 0, 20 - rail_h, end_w + 0.5, 0, false},
        {0, 0, 0, 0, rail_h, end_h + rail_h, true},
        // Orientation 0 reads the mat as 20 wide: the turned rail's width is its height.
        {0, 2, 20 - rail_h, 0, 0, end_w + 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "orientation " << c.orientation << " corner "
                                          << c.corner);
        document_.orientation = c.orientation;
        cutter_->corner = c.corner;
        CQB_VemoControlCutPreview_USCutter picture;
        picture.LayoutForMat(&document_, 12, 20);
        const auto box = picture_box(picture);
        EXPECT_NEAR(box[0], c.box_left, 1e-6);
        EXPECT_NEAR(box[1], c.box_top, 1e-6);
        EXPECT_NEAR(picture.mat_offset_x, c.offset_x, 0.01);
        EXPECT_NEAR(picture.mat_offset_y, c.offset_y, 0.01);
        const PartBox rail = box_of(picture, Picture::kRail);
        if (c.turned) {
            EXPECT_NEAR(rail.width, rail_h, 0.01) << "the rail stands upright";
            EXPECT_NEAR(rail.height, Picture::RailLength(12), 1e-6) << "along the mat's height";
        } else {
            EXPECT_NEAR(rail.height, rail_h, 0.01);
            EXPECT_NEAR(rail.width, Picture::RailLength(12), 1e-6);
        }
    }
}

TEST_F(CutterPictureTest, RailAndCarriageAreDrawnFainterAndTheOpacityComesBack) {
    for (bool carriage : {true, false}) {
        SCOPED_TRACE(carriage ? "all parts" : "no carriage");
        std::vector<std::pair<int, double>> seen;
        Picture picture;
        for (int i = 0; i < Picture::kPartCount; ++i) {
            if (i != Picture::kCarriage || carriage) {
                picture.parts[i] = std::make_unique<OpacityProbe>(&seen, i);
            }
        }
        ASSERT_DOUBLE_EQ(g_fill_opacity, 0.8);
        CQB_DrawContext context;
        ASSERT_TRUE(context.CreateSurface(20, 20, kDibSurface));
        picture.DrawUnderMat(context);
        picture.Draw(context);
        std::vector<std::pair<int, double>> expected = {{Picture::kBase, 1.0},
                                                        {Picture::kLeftEnd, 0.8},
                                                        {Picture::kRightEnd, 0.8},
                                                        {Picture::kRail, 0.4}};
        if (carriage) {
            expected.push_back({Picture::kCarriage, 0.4});
        }
        EXPECT_EQ(seen, expected);
        EXPECT_DOUBLE_EQ(g_fill_opacity, 0.8);
    }
}

// A part in neither pack is left out: the rest lays out and draws as with it.
TEST_F(CutterPictureTest, AMissingArtworkLeavesThatPartOut) {
    CQB_VemoControlCutPreview_USCutter whole;
    PartialPicture partial({586});
    whole.LayoutForMat(&document_, 12, 12);
    partial.LayoutForMat(&document_, 12, 12);
    EXPECT_FALSE(partial.parts[Picture::kCarriage]);
    for (Picture::Part part :
         {Picture::kLeftEnd, Picture::kRightEnd, Picture::kRail, Picture::kBase}) {
        const PartBox a = box_of(whole, part);
        const PartBox b = box_of(partial, part);
        EXPECT_DOUBLE_EQ(a.left, b.left);
        EXPECT_DOUBLE_EQ(a.top, b.top);
        EXPECT_DOUBLE_EQ(a.width, b.width);
    }
    EXPECT_DOUBLE_EQ(partial.mat_offset_x, whole.mat_offset_x);
    EXPECT_DOUBLE_EQ(partial.mat_offset_y, whole.mat_offset_y);
    // Without the left end or the rail the measures that need them count as 0.
    PartialPicture bare({582, 584});
    bare.LayoutForMat(&document_, 12, 12);
    EXPECT_DOUBLE_EQ(bare.mat_offset_x, 0);
    EXPECT_DOUBLE_EQ(bare.mat_offset_y, 0);
    CQB_DrawContext context;
    ASSERT_TRUE(context.CreateSurface(20, 20, kDibSurface));
    bare.Draw(context);
    EXPECT_DOUBLE_EQ(g_fill_opacity, 0.8);
}

TEST_F(CutterPictureTest, ArtworksAreImportedOnceForEveryLayout) {
    CQB_VemoControlCutPreview_USCutter picture;
    picture.LayoutForMat(&document_, 12, 12);
    const auto first = picture_box(picture);
    const PartBox carriage = box_of(picture, Picture::kCarriage);
    for (int i = 0; i < 99; ++i) {
        picture.LayoutForMat(&document_, 12 + (i % 7), 12);
    }
    picture.LayoutForMat(&document_, 12, 12);
    EXPECT_EQ(picture.ImportCount(), 1);
    const auto last = picture_box(picture);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(last[i], first[i], 1e-9) << i;
    }
    EXPECT_NEAR(box_of(picture, Picture::kCarriage).left, carriage.left, 1e-9);
}

// rsvg-convert's size of each artwork's drawing at 72 dots an inch is the imported part's.
TEST_F(CutterPictureTest, ArtworkSizesAgreeWithLibrsvg) {
    ASSERT_TOOL("rsvg-convert", "librsvg2-bin");
    CQB_VemoControlCutPreview_USCutter picture;
    document_.orientation = 2;  // leaves the parts as loaded
    picture.LayoutForMat(&document_, 12, 12);
    for (int i = 0; i < Picture::kPartCount; ++i) {
        const int id = Picture::kFirstArtworkId + i;
        SCOPED_TRACE(id);
        const std::string svgz =
            std::string(TARNIX_SOURCE_DIR) + "/resources/artworks/" + std::to_string(id) + ".svgz";
        const std::string png = ::testing::TempDir() + "artwork_" + std::to_string(id) + ".png";
        int status = -1;
        command_output("rsvg-convert -i part -o '" + png + "' '" + svgz + "'", &status);
        ASSERT_EQ(status, 0);
        std::ifstream in(png, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        ASSERT_TRUE(in);
        auto be32 = [&](int at) {
            return double((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) |
                          header[at + 3]);
        };
        std::remove(png.c_str());
        // Rail and base are stretched by the layout: their heights alone are the artwork's.
        const PartBox part = box_of(picture, Picture::Part(i));
        if (i != Picture::kRail && i != Picture::kBase) {
            EXPECT_NEAR(part.width * 72, be32(16), be32(16) * 0.01);
        }
        EXPECT_NEAR(part.height * 72, be32(20), be32(20) * 0.01);
    }
}

TEST(CutterPictureGunzip, RejectsWhatIsNotWholeGzip) {
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(tarnix::ui::gunzip_bytes({}, 100, &out));
    EXPECT_FALSE(tarnix::ui::gunzip_bytes({'<', 's', 'v', 'g'}, 100, &out));
    // "abc" compressed, whole and cut short, and past the limit.
    const std::vector<std::uint8_t> abc = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
                                           0x03, 0x4b, 0x4c, 0x4a, 0x06, 0x00, 0xc2, 0x41, 0x24,
                                           0x35, 0x03, 0x00, 0x00, 0x00};
    ASSERT_TRUE(tarnix::ui::gunzip_bytes(abc, 100, &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "abc");
    EXPECT_FALSE(tarnix::ui::gunzip_bytes({abc.begin(), abc.end() - 6}, 100, &out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(tarnix::ui::gunzip_bytes(abc, 2, &out));
}

// ---- In the preview --------------------------------------------------------------------------

class CutterPicturePreview : public CutterPictureTest {
protected:
    void SetUp() override {
        CutterPictureTest::SetUp();
        WNDCLASSEXW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"CutterPictureHost";
        RegisterClassExW(&wc);
        host_ = CreateWindowExW(0, L"CutterPictureHost", L"", WS_POPUP | WS_VISIBLE, 0, 0, 900,
                                900, HWND(), HMENU(), HINSTANCE(), nullptr);
        data_.SetDevice(&device_);
        data_.SetJobList(&jobs_);
        ui_.pump();
    }
    void TearDown() override {
        preview_.reset();
        DestroyWindow(host_);
        CutterPictureTest::TearDown();
    }
    CQB_VemoControlCutPreview& show(int width, int height) {
        device_.cutter = cutter_.get();
        jobs_.cutter = cutter_.get();
        preview_ = std::make_unique<CQB_VemoControlCutPreview>(&document_);
        EXPECT_TRUE(preview_->CreateOwnWindow(host_, 3001, CQB_Rect{0, 0, width, height}));
        preview_->SetData(&data_, false);
        preview_->Update(CQB_VemoControlCutPreview::kUpdateResize |
                         CQB_VemoControlCutPreview::kUpdateLayout);
        ui_.pump();
        return *preview_;
    }

    UiHarness ui_;
    HWND host_{};
    CQB_VemoDevice device_{nullptr};
    CQB_VemoCutJobList jobs_;
    CQB_VemoControlCutPreviewData data_;
    std::unique_ptr<CQB_VemoControlCutPreview> preview_;
};

TEST_F(CutterPicturePreview, TheMatStartsWhereThePictureSays) {
    CQB_VemoControlCutPreview& preview = show(400, 400);
    ASSERT_NE(preview.Picture(), nullptr);
    EXPECT_DOUBLE_EQ(preview.lead_in_x, preview.Picture()->mat_offset_x);
    EXPECT_DOUBLE_EQ(preview.lead_in_y, preview.Picture()->mat_offset_y);
    EXPECT_EQ(preview.mat_rect.left, int(96 * preview.lead_in_x));
    EXPECT_EQ(preview.mat_rect.top, int(96 * preview.lead_in_y));
    // The content takes in the picture: its rail across, its body below.
    int w = 0;
    int h = 0;
    preview.GetContentSize(&w, &h);
    const double unit = 96 * preview.zoom;
    EXPECT_EQ(w, int(20 + unit * preview.Picture()->GetTotalWidth()));
    EXPECT_EQ(h, int((preview.mat_rect.bottom - preview.mat_rect.top) * preview.zoom + 40 +
                     unit * preview.lead_in_y + unit * preview.Picture()->GetBodyHeight()));
    // Makers without a picture keep the mat at the drawing's origin.
    use_cutter(9, 0);
    CQB_VemoControlCutPreview& plain = show(400, 400);
    EXPECT_EQ(plain.Picture(), nullptr);
    EXPECT_DOUBLE_EQ(plain.lead_in_x, 0);
    EXPECT_DOUBLE_EQ(plain.lead_in_y, 0);
}

// Makers 36 and 37 fit the whole picture (a picture made for an earlier cutter stays).
TEST_F(CutterPicturePreview, MakersThirtySixAndThirtySevenFitThePicture) {
    for (std::int32_t maker : {36, 37}) {
        SCOPED_TRACE(maker);
        use_cutter(200, 0);
        CQB_VemoControlCutPreview& preview = show(500, 400);
        ASSERT_NE(preview.Picture(), nullptr);
        use_cutter(maker, 0);
        device_.cutter = cutter_.get();
        jobs_.cutter = cutter_.get();
        preview.ChooseRenderer();
        ASSERT_NE(preview.Picture(), nullptr) << "the picture stays";
        preview.Update(CQB_VemoControlCutPreview::kUpdateLayout);
        const double along = 96 * preview.Picture()->GetTotalWidth();
        const double body = 96 * preview.Picture()->GetBodyHeight();
        const double expected = std::min((500 - 20 - 10) / along,
                                         (400 - 20 - 10) / (body + preview.mat_rect.bottom -
                                                            preview.mat_rect.top));
        EXPECT_DOUBLE_EQ(preview.zoom, expected) << "no 0.02 less";
        int x = -1;
        int y = -1;
        preview.GetScrollPos(&x, &y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
}

TEST_F(CutterPicturePreview, TwelveInchMatWithThePictureAtHalfZoom) {
    CQB_VemoControlCutPreview& preview = show(820, 660);
    preview.zoom = 0.5;
    preview.ScrollTo(0, 0);
    EXPECT_TRUE(
        MatchesGolden(preview.Surface().surface, golden_path("cut_preview_cutter_picture_820x660.png")));
}

// The picture only draws: a cut through the rig sends the same bytes with it and without it.
TEST(CutterPictureCut, ACutSendsTheSameBytesWithAndWithoutThePicture) {
    ScopedProgramResources resources;
    ASSERT_TRUE(resources) << resources.error;
    UiHarness ui;
    std::vector<std::string> sent;
    for (bool picture : {true, false}) {
        SCOPED_TRACE(picture);
        std::unique_ptr<NoCutterPicture> no_picture =
            picture ? nullptr : std::make_unique<NoCutterPicture>();
        CutRig rig;
        CQB_VemoCutJob* job = rig.add_job(five_points());
        std::unique_ptr<CQB_VemoDevice> device = rig.driver(CutPort::Recording);
        CQB_VemoControlCutPreviewData data;
        for (CQB_VemoObject* object : job->objects) {
            data.AddObject(object);
        }
        data.SetDevice(device.get());
        data.SetJobList(&rig.list);
        {
            CQB_VemoControlCutPreview preview(&rig.document);
            EXPECT_EQ(preview.Picture() != nullptr, picture);
            preview.ResizeSurface(300, 300);
            preview.SetData(&data, false);
            preview.Update(CQB_VemoControlCutPreview::kUpdateLayout |
                           CQB_VemoControlCutPreview::kUpdateNoPaint);
        }
        ASSERT_TRUE(rig.run(*device, job));
        sent.push_back(rig.sent());
    }
    EXPECT_FALSE(sent[0].empty());
    EXPECT_EQ(sent[0], sent[1]);
}

}  // namespace
}  // namespace tarnix::test
