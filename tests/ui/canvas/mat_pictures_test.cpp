// The mat pictures through the canvas harness: the dispatch by maker, the frame's colours, grid,
// cake circles, labels, ticks, feed and origin marks, the material's share and the preview.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/settings/app_settings.h"
#include "core/settings/settings_services.h"
#include "core/settings/startup_readers.h"
#include "core/text/color.h"
#include "core/text/wstring.h"
#include "document/doc/document.h"
#include "document/page/page.h"
#include "tests/support/test_cutter.h"
#include "tests/document/document_support.h"
#include "tests/support/golden_image.h"
#include "tests/support/ui/canvas_harness.h"
#include "tests/ui/pixel_colors.h"
#include "ui/canvas/control_mat.h"

namespace tarnix::test {
namespace {

using namespace ::win;

constexpr std::uint32_t kCream = 0xFFF8DB;
constexpr std::uint32_t kDefaultBody = 0xC3DAEA;
constexpr std::uint32_t kDefaultBlue = 0x72A2C5;

// A cutter with the origin corner and family code a test gives.
class MatCutter : public TestCutter {
public:
    MatCutter() : TestCutter(1, L"Mat", L"Mat Cutter", {L"A", L"B", L"C"}) {}
    std::int32_t GetOriginCorner() const override { return origin; }
    std::int32_t GetFamilyCode() const override { return family; }
    int origin = 0;
    int family = 0;
};

int red(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}

class MatPictures : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        harness_ = std::make_unique<CanvasHarness>();
        ASSERT_TRUE(harness_->ready());
        CQB_AppSettings& settings = GetAppSettings();
        // The canvas tests after these expect the settings they started with.
        saved_settings_ = static_cast<const CQB_AppSettingsValues&>(settings);
        settings.doc_show_print_margins = false;
        settings.show_grid = true;
        settings.show_mat_cake_circles = false;
        settings.use_mat_bg_color = false;
        settings.user_grid_hdistance = 6;
        settings.user_grid_hsubdivisions = 6;
        GetVemoConfigValues() = {};
        saved_catalog_ = core::settings_services().cutter_catalog;
        core::settings_services().cutter_catalog = nullptr;
    }
    void TearDown() override {
        core::settings_services().cutter_catalog = saved_catalog_;
        GetVemoConfigValues() = {};
        static_cast<CQB_AppSettingsValues&>(GetAppSettings()) = saved_settings_;
        harness_.reset();
        empty_test_document_list();
        DocumentTest::TearDown();
    }

    CQB_VemoControlMat& canvas() { return harness_->canvas(); }
    CQB_VemoDocument& document() { return harness_->workspace().document(); }
    void use_mat_cutter() {
        core::settings_services().cutter_catalog = &catalog_;
        catalog_.CreateRegistry(0)->SetCurrentCutter(&cutter_);
    }

    // Lays out a mat of width x height inches for the maker and draws its picture.
    void draw(int maker, bool portrait, double zoom, double width = 12, double height = 12,
              int scroll_x = 0, int scroll_y = 0) {
        document().cutter_value = maker;
        // A one-inch cut area, its dashed outline clear of the label boxes.
        document().cut_left = document().cut_top = 0;
        document().cut_right = document().cut_bottom = 1;
        document().orientation =
            portrait ? CQB_VemoDocument::kVertical : CQB_VemoDocument::kHorizontal;
        canvas().zoom = zoom;
        const std::uint32_t flags =
            portrait ? tarnix::ui::kMatExchangeMaterial : tarnix::ui::kMatLandscape;
        canvas().SetMaterialSize(width, height, flags);
        canvas().SetMatSize(width, height, flags);
        canvas().scrollX = scroll_x;
        canvas().scrollY = scroll_y;
        canvas().DrawMat(canvas().matLayer);
    }
    std::uint32_t at(int x, int y) { return CanvasHarness::pixel(canvas().matLayer.surface, x, y); }
    int layer_width() { return cairo_image_surface_get_width(canvas().matLayer.surface); }
    int layer_height() { return cairo_image_surface_get_height(canvas().matLayer.surface); }
    // The cutting area in layer pixels, as the frame lays it out.
    RECT area() const {
        const auto& c = harness_->canvas();
        const double s = 96 * c.zoom;
        const int left = c.marginX + c.matBorderX + c.matInsetX - c.scrollX;
        const int top = c.marginY + c.matBorderY + c.matInsetY - c.scrollY;
        const int right =
            c.marginX +
            static_cast<int>(s * c.orientedMatWidth + 2 * c.matBorderX + 2 * c.matInsetX) -
            c.matBorderX - c.matInsetX - c.scrollX;
        const int bottom =
            c.marginY +
            static_cast<int>(s * c.orientedMatHeight + 2 * c.matBorderY + 2 * c.matInsetY) -
            c.matBorderY - c.matInsetY - c.scrollY;
        return {left, top, right, bottom};
    }
    // Pixels of exactly `color` in row y from x0 to x1 (inclusive).
    int count_in_row(int y, int x0, int x1, std::uint32_t color) {
        int n = 0;
        for (int x = x0; x <= x1; ++x) {
            n += at(x, y) == color;
        }
        return n;
    }
    // Whether a box holds a pixel darker than `limit` in red.
    bool dark_in(int x0, int y0, int x1, int y1, int limit = 90) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (red(at(x, y)) < limit) {
                    return true;
                }
            }
        }
        return false;
    }

    std::unique_ptr<CanvasHarness> harness_;
    CQB_VemoCutterCatalogUI* saved_catalog_ = nullptr;
    CQB_AppSettingsValues saved_settings_;
    MatCutter cutter_;
};

TEST_F(MatPictures, WithoutADocumentTheLayerIsDarkGrey) {
    CQB_VemoControlMatUI bare(nullptr);
    ASSERT_TRUE(bare.matLayer.CreateSurface(40, 30, 1));
    bare.DrawMat(bare.matLayer);
    cairo_surface_flush(bare.matLayer.surface);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{39, 29}, std::pair{20, 15}}) {
        EXPECT_EQ(CanvasHarness::pixel(bare.matLayer.surface, x, y), 0x1E1E1Eu);
    }
}

TEST_F(MatPictures, MakersWithoutAMatOfTheirOwnGetTheDefault) {
    for (const int maker : {0, 17, 59, 200, -4}) {
        draw(maker, true, 1);
        EXPECT_EQ(at(5, 5), kCream) << maker;
        EXPECT_EQ(at(36, 300), kDefaultBody) << maker;
        EXPECT_EQ(at(62, 300), kDefaultBody) << "inset, " << maker;
        EXPECT_EQ(at(100, 100), kWhite) << maker;
    }
    draw(18, true, 1);
    EXPECT_EQ(at(36, 300), 0x7AC1F8u) << "maker 18 has its own mat";
}

TEST_F(MatPictures, EachMakerGetsItsBodyColour) {
    struct Case {
        int maker;
        std::uint32_t body;
        std::uint32_t background;
    };
    const Case cases[] = {
        {9, 0xE84710, kCream},   {12, 0x7AC1F8, kCream},      {19, 0xC3DAEA, kCream},
        {26, 0xC3DAEA, kCream},  {30, 0xBFD3DD, kCream},      {32, 0xCD4261, kCream},
        {37, 0x7AC1F8, kCream},  {55, 0xBFD3DD, kCream},      {57, 0x6ECEE7, kCream},
        {65, 0xF0F0F0, kCream},  {67, 0xE6E6E6, kCream},      {68, 0xE6E6E6, kCream},
        {88, 0xDCDCDC, kCream},  {92, 0xDCDCDC, kCream},      {93, 0x9EBBE7, kCream},
        {94, 0x9EBBE7, kCream},  {95, 0x1B94C6, kCream},      {96, 0x54C4CF, 0xEAEAEA},
        {102, 0x646464, kCream}, {104, 0xF16422, kCream},     {1, 0x646464, kCream},
        {109, 0x646464, kCream}, {110, kDefaultBody, kCream},
    };
    for (const Case& c : cases) {
        draw(c.maker, true, 1);
        EXPECT_EQ(at(36, 300), c.body) << c.maker;
        EXPECT_EQ(at(5, 5), c.background) << c.maker;
    }
}

TEST_F(MatPictures, RollLabelsFollowTheCutterName) {
    // Landscape 12 x 6 at zoom 0.5: the whole body and its four label boxes lie in the layer.
    struct Case {
        int maker;
        std::wstring name;
        bool labelled;
    };
    const std::wstring name = L"XXXXXXXXXX";
    for (const Case& c : {Case{33, L"", false}, Case{74, name, false}, Case{33, name, true}}) {
        // The name reaches the canvas as the cutter catalogue hands it to the main window.
        harness_->workspace().ShowCutterName(CQB_WString(c.name.c_str()));
        draw(c.maker, false, 0.5, 12, 6);
        EXPECT_EQ(at(30, 300), 0x646464u) << c.maker;
        const int right = 16 + 628;
        const int bottom = 16 + 340;
        // Clear of the body's outline and rounded corners.
        EXPECT_EQ(dark_in(32, 17, 120, 24), c.labelled) << c.maker;
        EXPECT_EQ(dark_in(right - 120, 17, right - 12, 24), c.labelled) << c.maker;
        EXPECT_EQ(dark_in(32, bottom - 16, 120, bottom - 4), c.labelled) << c.maker;
        EXPECT_EQ(dark_in(right - 120, bottom - 16, right - 12, bottom - 4), c.labelled) << c.maker;
    }
    canvas().cutterName.clear();
}

TEST_F(MatPictures, MakerThirtyFiveRollHasNoFeedTriangle) {
    const int cy = (16 + 16 + 340) / 2;
    draw(34, false, 0.5, 12, 6);
    EXPECT_EQ(at(28, cy), 0x1E1E1Eu);
    draw(35, false, 0.5, 12, 6);
    EXPECT_EQ(at(28, cy), 0x646464u);
}

// Whether the origin triangle (black, 6 px legs at zoom 0.4) sits in a corner of the area.
struct Corners {
    bool top_left, top_right, bottom_left, bottom_right;
};

TEST_F(MatPictures, RollOriginFollowsTheCutter) {
    struct Case {
        int maker;
        bool with_cutter;
        int origin;
        bool portrait;
        Corners expected;
    };
    const Case cases[] = {
        {74, false, 0, true, {false, false, false, true}},
        {74, false, 0, false, {false, true, false, false}},
        {74, true, 0, true, {true, false, false, false}},
        {74, true, 1, false, {true, false, false, false}},
        {74, true, 2, false, {false, false, false, true}},
        {36, true, 3, true, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        core::settings_services().cutter_catalog = nullptr;
        if (c.with_cutter) {
            use_mat_cutter();
            cutter_.origin = c.origin;
        }
        draw(c.maker, c.portrait, 0.4, 12, 6);
        const RECT a = area();
        const Corners got{at(a.left + 2, a.top + 2) == 0, at(a.right - 3, a.top + 2) == 0,
                          at(a.left + 2, a.bottom - 3) == 0, at(a.right - 3, a.bottom - 3) == 0};
        EXPECT_EQ(got.top_left, c.expected.top_left) << c.maker << " " << c.origin;
        EXPECT_EQ(got.top_right, c.expected.top_right) << c.maker << " " << c.origin;
        EXPECT_EQ(got.bottom_left, c.expected.bottom_left) << c.maker << " " << c.origin;
        EXPECT_EQ(got.bottom_right, c.expected.bottom_right) << c.maker << " " << c.origin;
    }
}

TEST_F(MatPictures, DefaultOriginLegsGrowWithTheSquareOfTheZoom) {
    GetAppSettings().show_grid = false;
    for (const bool portrait : {true, false}) {
        // Scrolled so that the bottom of the 12 x 12 area at zoom 2 is in the layer.
        draw(0, portrait, 2, 12, 12, portrait ? 0 : 1900, 2124);
        const RECT a = area();
        const int x_in = portrait ? a.left + 185 : a.right - 186;
        const int x_out = portrait ? a.left + 195 : a.right - 196;
        const int x_edge = portrait ? a.left + 3 : a.right - 4;
        EXPECT_EQ(at(x_in, a.bottom - 3), kDefaultBlue) << portrait;
        EXPECT_NE(at(x_out, a.bottom - 3), kDefaultBlue) << portrait;
        EXPECT_EQ(at(x_edge, a.bottom - 185), kDefaultBlue) << portrait;
        EXPECT_NE(at(x_edge, a.bottom - 195), kDefaultBlue) << portrait;
    }
}

TEST_F(MatPictures, PageColourFillsTheCuttingAreaOnly) {
    GetAppSettings().use_mat_bg_color = true;
    document().current_page->color = CQB_Color::FromColorRef(RGB(0, 255, 0));
    draw(0, true, 1);
    EXPECT_EQ(at(100, 100), 0x00FF00u);
    EXPECT_EQ(at(62, 300), kDefaultBody);
}

TEST_F(MatPictures, GridSubdivisionsAndTheFineSpacingMend) {
    struct Case {
        double spacing;
        int subdivisions;
        int minor_lines;
        bool major;
    };
    for (const Case& c : {Case{1, 4, 3, true}, Case{1, 0, 0, true}, Case{1e-6, 4, 0, false}}) {
        GetAppSettings().user_grid_hdistance = c.spacing;
        GetAppSettings().user_grid_hsubdivisions = c.subdivisions;
        draw(0, true, 1);
        const RECT a = area();
        const int y = a.top + 250;
        EXPECT_EQ(count_in_row(y, a.left + 97, a.left + 191, kDefaultBody), c.minor_lines)
            << c.spacing << " " << c.subdivisions;
        EXPECT_EQ(at(a.left + 192, y) == kDefaultBlue, c.major) << c.spacing;
    }
    // No spacing and no subdivisions: the default six inches, nothing between the majors.
    GetAppSettings().user_grid_hdistance = 0;
    GetAppSettings().user_grid_hsubdivisions = 0;
    draw(0, true, 1);
    const RECT a = area();
    const int y = a.top + 250;
    EXPECT_EQ(at(a.left + 576, y), kDefaultBlue);
    EXPECT_EQ(count_in_row(y, a.left + 2, a.left + 574, kDefaultBody), 0);
    EXPECT_EQ(count_in_row(y, a.left + 2, a.left + 574, kDefaultBlue), 0);
}

TEST_F(MatPictures, RollGreysComeFromTheConfiguredDarkness) {
    GetAppSettings().user_grid_hdistance = 1;
    GetAppSettings().user_grid_hsubdivisions = 4;
    struct Case {
        int minor, major;
        std::uint32_t minor_pixel, major_pixel;
    };
    // dark 20: 80 % and 72 % of 255; no value: black.
    for (const Case& c : {Case{80, 72, 0xCCCCCC, 0xB7B7B7}, Case{0, 0, 0, 0}}) {
        GetVemoConfigValues().grid_grey_minor = c.minor;
        GetVemoConfigValues().grid_grey_major = c.major;
        draw(74, true, 1);
        const RECT a = area();
        EXPECT_EQ(at(a.left + 120, a.top + 250), c.minor_pixel) << c.minor;
        EXPECT_EQ(at(a.left + 192, a.top + 250), c.major_pixel) << c.major;
    }
}

TEST_F(MatPictures, PreviewLeavesOutDecorationGridAndCircles) {
    GetAppSettings().show_mat_cake_circles = true;
    // The label, ticks and numbers are the dark marks on the body left of and above the area,
    // clear of the material's outline that runs along the area's edge.
    const auto decorated = [&] {
        const RECT a = area();
        const int right = std::min<int>(a.right, layer_width() - 1);
        const int bottom = std::min<int>(a.bottom, layer_height() - 1);
        return dark_in(0, a.top, a.left - 5, bottom) || dark_in(a.left, 0, right, a.top - 5);
    };
    draw(0, true, 1);
    ASSERT_TRUE(decorated());
    canvas().previewMode = 1;
    draw(0, true, 1);
    canvas().previewMode = 0;
    EXPECT_FALSE(decorated()) << "no label, ticks or numbers";
    const RECT a = area();
    EXPECT_EQ(at(36, 300), kCream) << "no body";
    EXPECT_EQ(at(a.left + 96, a.top + 250), kWhite) << "no grid";
    EXPECT_EQ(count_in_row(a.top + 250, a.left, a.left + 500, kDefaultBody), 0);
    EXPECT_TRUE(GetAppSettings().show_grid);
    EXPECT_TRUE(GetAppSettings().show_mat_cake_circles);
}

TEST_F(MatPictures, CakeCirclesEveryHalfInch) {
    GetAppSettings().show_grid = false;
    GetAppSettings().show_mat_cake_circles = true;
    // The centre of the 12 x 12 area scrolled to row 300.
    draw(0, true, 1, 12, 12, 0, 344);
    const RECT a = area();
    const int cx = (a.left + a.right) / 2;
    const int cy = (a.top + a.bottom) / 2;
    const auto darkest = [&](double radius) {
        int least = 255;
        for (int x = cx - static_cast<int>(radius) - 2; x <= cx - radius + 2; ++x) {
            least = std::min(least, red(at(x, cy)));
        }
        return least;
    };
    for (int k = 1; k <= 6; ++k) {
        EXPECT_LT(darkest(96.0 * k), 200) << "major " << k;
    }
    for (int k = 1; k <= 5; ++k) {
        EXPECT_LT(darkest(96.0 * k + 48), 250) << "minor " << k;
        EXPECT_GT(darkest(96.0 * k + 48), 200) << "minor, lighter, " << k;
        EXPECT_EQ(darkest(96.0 * k + 24), 255) << "between " << k;
    }
}

TEST_F(MatPictures, MaterialShortOfTheMatIsShaded) {
    GetAppSettings().show_grid = false;
    document().cutter_value = 0;
    // A 12 x 12 material on a 12 x 24 mat at zoom 0.25 (24 px an inch). Portrait: the mat's 24 in
    // run across and the material covers the left 12 in. Landscape: they run down and the
    // material lies at the bottom.
    struct Case {
        bool portrait;
        int white_x, white_y, shaded_x, shaded_y;
        int outline_x0, outline_y0, outline_x1, outline_y1;
    };
    for (const Case& c : {Case{true, 100, 100, 400, 100, 287, 200, 288, 200},
                          Case{false, 100, 476, 100, 100, 200, 287, 200, 288}}) {
        document().orientation =
            c.portrait ? CQB_VemoDocument::kVertical : CQB_VemoDocument::kHorizontal;
        const std::uint32_t flags =
            c.portrait ? tarnix::ui::kMatExchangeMaterial : tarnix::ui::kMatLandscape;
        canvas().zoom = 0.25;
        canvas().SetMaterialSize(12, 12, flags);
        canvas().SetMatSize(12, 24, flags);
        canvas().DrawMat(canvas().matLayer);
        const RECT a = area();
        EXPECT_EQ(at(a.left + c.white_x, a.top + c.white_y), kWhite) << c.portrait;
        const std::uint32_t shaded = at(a.left + c.shaded_x, a.top + c.shaded_y);
        EXPECT_NEAR(red(shaded), 178, 2) << c.portrait;
        EXPECT_EQ(shaded & 0xFF, (shaded >> 8) & 0xFF);
        EXPECT_LT(std::min(red(at(a.left + c.outline_x0, a.top + c.outline_y0)),
                           red(at(a.left + c.outline_x1, a.top + c.outline_y1))),
                  140)
            << "material outline " << c.portrait;
    }
}

TEST_F(MatPictures, MillimetreTicksFiveOrTenACentimetre) {
    document().units = CQB_VemoDocument::kMillimetres;
    for (const auto& [zoom, ticks] : {std::pair{1.0, 10}, std::pair{2.0, 20}}) {
        draw(18, true, zoom);
        const auto& c = canvas();
        const int band_left = c.marginX + c.matBorderX + c.matInsetX;
        const int row = c.marginY + c.matBorderY + 3;
        const int end = band_left + static_cast<int>(2 * 96 * zoom / 2.54);
        int found = 0;
        for (int x = band_left + 1; x <= end; ++x) {
            found += red(at(x, row)) < 60;
        }
        EXPECT_EQ(found, ticks) << zoom;
    }
    document().units = CQB_VemoDocument::kInches;
}

TEST_F(MatPictures, FiveCodeFamilyLabels) {
    struct Case {
        int family;
        int model;
        std::wstring label;
    };
    const Case cases[] = {
        {102, 0, L"Silhouette SD"},
        {102, 1, L"Silhouette CAMEO"},
        {102, 2, L"Silhouette Portrait"},
        {102, 5, L"Silhouette"},
        {103, 0, L"Silhouette CAMEO 3"},
        {104, 0, L"Silhouette CAMEO 4"},
        {105, 0, L"Silhouette CAMEO 5"},
        {106, 0, L"Silhouette Curio"},
        {107, 0, L""},
        {108, 0, L"Silhouette Portrait 2"},
        {109, 0, L"Silhouette Portrait 3"},
        {110, 0, L"Silhouette Portrait 4"},
        {0, 0, L""},
    };
    for (const Case& c : cases) {
        cutter_.family = c.family;
        cutter_.SetCurrentModel(c.model);
        EXPECT_EQ(tarnix::ui::silhouette_mat_label(&cutter_), c.label) << c.family;
    }
    EXPECT_EQ(tarnix::ui::silhouette_mat_label(nullptr), L"Silhouette");
    // Drawn: family 107 leaves the label boxes empty, 102 fills them.
    use_mat_cutter();
    for (const auto& [family, labelled] : {std::pair{107, false}, std::pair{102, true}}) {
        cutter_.family = family;
        draw(90, false, 0.5, 12, 6);
        EXPECT_EQ(dark_in(32, 17, 120, 24, 150), labelled) << family;
    }
}

// A piece of the mat layer as an image of its own.
cairo_surface_t* mat_piece(CQB_DrawContext& layer, int width, int height) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_surface_flush(layer.surface);
    cairo_set_source_surface(cr, layer.surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

TEST_F(MatPictures, MillimetreNumbersCountInTens) {
    document().units = CQB_VemoDocument::kMillimetres;
    draw(18, true, 1);
    cairo_surface_t* image = mat_piece(canvas().matLayer, 240, 70);
    EXPECT_TRUE(MatchesGolden(image, golden_path("mat_numbers_mm_240x70.png")));
    cairo_surface_destroy(image);
    document().units = CQB_VemoDocument::kInches;
}

TEST_F(MatPictures, PicturesMatchTheirGoldens) {
    canvas().cutterName = L"Roll";
    for (const auto& [maker, name] : {std::pair{0, "default"}, std::pair{33, "roll"},
                                      std::pair{18, "maker18"}, std::pair{93, "maker93"}}) {
        for (const bool portrait : {true, false}) {
            draw(maker, portrait, 0.25);
            cairo_surface_t* image = mat_piece(canvas().matLayer, 350, 350);
            const std::string file =
                std::string("mat_") + name + (portrait ? "_portrait" : "_landscape") + "_350.png";
            EXPECT_TRUE(MatchesGolden(image, golden_path(file))) << file;
            cairo_surface_destroy(image);
        }
    }
    canvas().cutterName.clear();
}

}  // namespace
}  // namespace tarnix::test
