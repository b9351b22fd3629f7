// The design exporter: picture sizes for mat, design and region, the pixels it draws (background,
// landscape, shadow), the box blur against a plain average and OpenCV, the files it writes and
// what it leaves behind when writing fails.
#include "formats/foreign/design_exporter.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <fstream>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "document/objects/object_render.h"
#include "document/objects/shape_object.h"
#include "imaging/codecs/jpeg_codec.h"
#include "platform/sys/atomic_file.h"
#include "tests/formats/foreign/export_support.h"

namespace {

class DesignExport : public tarnix::test::ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        document_->mat_width = 12000;
        document_->mat_height = 12000;
        document_->orientation = CQB_VemoDocument::kVertical;
    }
    // The pixel's B, G, R, A bytes as one word (cairo's order, premultiplied).
    static std::uint32_t design_pixel_at(CQB_DrawContext& ctx, int x, int y) {
        cairo_surface_flush(ctx.surface);
        const std::uint8_t* data = cairo_image_surface_get_data(ctx.surface);
        const int stride = cairo_image_surface_get_stride(ctx.surface);
        std::uint32_t word = 0;
        std::memcpy(&word, data + y * stride + x * 4, 4);
        return word;
    }
    std::string read_bytes(const std::string& name) const { return temp_.read(name); }
    void black_square(double x1, double y1, double x2, double y2) {
        rect(x1, y1, x2, y2)->SetFillColor(CQB_Color::FromColorRef(0));
    }
};

// The pHYs chunk's two pixels-per-metre values.
bool design_png_density(const std::string& bytes, std::uint32_t* x, std::uint32_t* y) {
    const std::size_t at = bytes.find("pHYs");
    if (at == std::string::npos || at + 12 > bytes.size()) {
        return false;
    }
    auto be = [&](std::size_t p) {
        return (std::uint32_t(std::uint8_t(bytes[p])) << 24) |
               (std::uint32_t(std::uint8_t(bytes[p + 1])) << 16) |
               (std::uint32_t(std::uint8_t(bytes[p + 2])) << 8) | std::uint8_t(bytes[p + 3]);
    };
    *x = be(at + 4);
    *y = be(at + 8);
    return true;
}

TEST_F(DesignExport, PictureSizes) {
    struct Case {
        const char* name;
        double mat_w, mat_h;  // inches
        double dpi_x, dpi_y;
        bool fit, region, shadow, with_square;
        int width, height;  // -1: refused
    };
    const Case cases[] = {
        {"fit to design, nothing to export", 12, 12, 96, 96, true, false, false, false, 1, 1},
        {"the mat at 300 dpi", 12, 12, 300, 300, false, false, false, true, 3600, 3600},
        {"region 2 x 1 in, 100 across and 200 down", 12, 12, 100, 200, false, true, false, true,
         200, 200},
        {"fit to a one-inch square", 12, 12, 96, 96, true, false, false, true, 96, 96},
        // trunc(0.5 * 96 + 96) + 5 + 2 across, trunc(0.1 * 96 + 96) + 5 + 2 down.
        {"fit with the default shadow", 12, 12, 96, 96, true, false, true, true, 151, 112},
        {"over the side limit", 12, 12, 3000, 96, false, false, false, true, -1, -1},
    };
    for (const Case& c : cases) {
        document_->mat_width = static_cast<std::int32_t>(c.mat_w * 1000);
        document_->mat_height = static_cast<std::int32_t>(c.mat_h * 1000);
        layer_->children.clear();
        if (c.with_square) {
            rect(96, 96, 192, 192);
        }
        CQB_VemoExportOptions options;
        options.resolution_x = c.dpi_x;
        options.resolution_y = c.dpi_y;
        options.crop = c.fit;
        options.drop_shadow = c.shadow;
        options.use_region = c.region;
        options.region_right = 2;
        options.region_bottom = 1;
        CQB_VemoDesignExporter exporter(document_.get(), page_.get(), options);
        const bool rendered = exporter.RenderToImage();
        EXPECT_EQ(rendered, c.width > 0) << c.name;
        if (rendered) {
            EXPECT_EQ(exporter.GetDrawContext().Width(), c.width) << c.name;
            EXPECT_EQ(exporter.GetDrawContext().Height(), c.height) << c.name;
        }
    }
    CQB_VemoDesignExporter no_page(document_.get(), nullptr, CQB_VemoExportOptions());
    EXPECT_FALSE(no_page.RenderToImage());
}

TEST_F(DesignExport, PixelsOfThePicture) {
    struct Case {
        const char* name;
        bool landscape, transparent, opaque;
        int x, y;
        std::uint32_t pixel;  // B, G, R, A word
    };
    const Case cases[] = {
        {"white background", false, false, false, 150, 150, 0xFFFFFFFFu},
        {"the square", false, false, false, 30, 30, 0xFF000000u},
        {"transparent background", false, true, false, 150, 150, 0x00000000u},
        {"transparent on the opaque surface", false, true, true, 150, 150, 0x00000000u},
        // 24 x 12 in as the canvas shows it; the square at the mat's top-left stays there.
        {"landscape top-left", true, false, false, 12, 12, 0xFF000000u},
        {"landscape top-right", true, false, false, 2380, 12, 0xFFFFFFFFu},
    };
    black_square(0, 0, 96, 96);
    for (const Case& c : cases) {
        document_->orientation =
            c.landscape ? CQB_VemoDocument::kHorizontal : CQB_VemoDocument::kVertical;
        document_->mat_width = c.landscape ? 24000 : 12000;
        document_->mat_height = 12000;
        CQB_VemoExportOptions options;
        options.resolution_x = options.resolution_y = 100;
        options.transparent_background = c.transparent;
        options.opaque_surface = c.opaque;
        CQB_VemoDesignExporter exporter(document_.get(), page_.get(), options);
        ASSERT_TRUE(exporter.RenderToImage()) << c.name;
        CQB_DrawContext& ctx = exporter.GetDrawContext();
        if (c.landscape) {
            EXPECT_EQ(ctx.Width(), 2400) << c.name;
            EXPECT_EQ(ctx.Height(), 1200) << c.name;
        }
        std::uint32_t pixel = design_pixel_at(ctx, c.x, c.y);
        if (c.opaque) {
            pixel &= 0x00FFFFFFu;  // no alpha byte to read
        }
        EXPECT_EQ(pixel, c.pixel) << c.name;
    }
}

TEST_F(DesignExport, ShadowOpacityWithoutBlur) {
    struct Case {
        double opacity;
        unsigned alpha;
    };
    const Case cases[] = {{1.0, 255}, {0.5, 127}, {0.0, 0}};
    black_square(96, 96, 192, 192);
    for (const Case& c : cases) {
        CQB_VemoExportOptions options;
        options.transparent_background = true;
        options.drop_shadow = true;
        options.blur = 0;
        options.opacity = c.opacity;
        options.offset_x = 0.5;
        options.offset_y = 0.5;
        CQB_VemoDesignExporter exporter(document_.get(), page_.get(), options);
        ASSERT_TRUE(exporter.RenderToImage());
        // Inside the shadow, beside the square; the square covers its own shadow.
        const std::uint32_t shadow = design_pixel_at(exporter.GetDrawContext(), 230, 230);
        EXPECT_EQ(shadow >> 24, c.alpha) << c.opacity;
        EXPECT_EQ(design_pixel_at(exporter.GetDrawContext(), 150, 150), 0xFF000000u);
        EXPECT_EQ(design_pixel_at(exporter.GetDrawContext(), 300, 300) >> 24, 0u);
    }
}

// Marks drawn as a black square in the top-left inch; their second step paints the next inch.
class MarkStepServices final : public tarnix::test::VisibleObjectsServices {
public:
    std::vector<CQB_VemoObject*> BuildRegistrationMarks(CQB_VemoDocument&,
                                                        CQB_VemoPage&) const override {
        ++builds;
        return {&mark};
    }
    void DrawRegistrationMarkExtras(CQB_DrawContext& ctx,
                                    const CQB_VemoDocument&) const override {
        ++extras;
        cairo_rectangle(ctx.cr, 96, 0, 96, 96);
        cairo_set_source_rgb(ctx.cr, 0, 0, 0);
        cairo_fill(ctx.cr);
    }
    mutable CQB_VemoObjectShape mark;
    mutable int builds = 0;
    mutable int extras = 0;
};

TEST_F(DesignExport, TheMarksSecondStepRunsOnlyWithMarkExtras) {
    struct Case {
        bool marks, extras, shadow_per_layer;
        int builds, extra_steps;
    };
    const Case cases[] = {
        {false, false, false, 0, 0}, {false, true, false, 0, 0}, {true, false, false, 1, 0},
        {true, true, false, 1, 1},   {true, true, true, 1, 0},
    };
    rect(300, 300, 400, 400);
    for (const Case& c : cases) {
        MarkStepServices services;
        services.mark.path_list.AddRectangle(0, 0, 96, 96);
        services.mark.SetFillColor(CQB_Color::FromColorRef(0));
        services.mark.RefreshGeometry(0);
        SetExportCutServices(&services);
        CQB_VemoExportOptions options;
        options.transparent_background = true;
        options.registration_marks = c.marks;
        options.mark_extras = c.extras;
        options.drop_shadow = c.shadow_per_layer;
        options.apply_to_layers = c.shadow_per_layer;
        options.resolution_x = options.resolution_y = 192;
        CQB_VemoDesignExporter exporter(document_.get(), page_.get(), options);
        ASSERT_TRUE(exporter.RenderToImage());
        SetExportCutServices(&services_);
        EXPECT_EQ(services.builds, c.builds) << c.marks << c.extras;
        EXPECT_EQ(services.extras, c.extra_steps) << c.marks << c.extras;
        // Both steps are drawn in page units through the export transform (2 pixels a unit).
        CQB_DrawContext& ctx = exporter.GetDrawContext();
        EXPECT_EQ(design_pixel_at(ctx, 100, 100) >> 24, c.builds ? 255u : 0u);
        EXPECT_EQ(design_pixel_at(ctx, 300, 100) >> 24, c.extra_steps ? 255u : 0u);
        EXPECT_EQ(design_pixel_at(ctx, 500, 100) >> 24, 0u);
    }
}

TEST(DesignExporterBlur, GaussBoxSizes) {
    struct Case {
        double sigma;
        std::vector<std::int32_t> widths;
    };
    const Case cases[] = {{0, {1, 1, 1}}, {1, {1, 1, 3}}, {2, {3, 3, 5}}, {5, {9, 9, 11}}};
    for (const Case& c : cases) {
        EXPECT_EQ(CQB_VemoDesignExporter::ComputeGaussBoxSizes(c.sigma), c.widths) << c.sigma;
    }
}

// A pseudo-random 4-channel picture, the same on every run.
std::vector<std::uint8_t> design_blur_picture(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t state = 12345;
    for (std::uint8_t& p : pixels) {
        state = state * 1103515245u + 12345u;
        p = static_cast<std::uint8_t>(state >> 16);
    }
    return pixels;
}

// The clamped-window average done the slow way: every pixel sums its whole window, rounded.
void design_blur_reference(std::vector<std::uint8_t>& pixels, int width, int height,
                           const std::vector<std::int32_t>& widths) {
    std::vector<std::uint8_t> tmp(pixels.size());
    for (std::int32_t box : widths) {
        const int r = (box - 1) / 2;
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<std::uint8_t>& in = pass == 0 ? pixels : tmp;
            std::vector<std::uint8_t>& out = pass == 0 ? tmp : pixels;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int at = pass == 0 ? x : y;
                    const int n = pass == 0 ? width : height;
                    for (int c = 0; c < 4; ++c) {
                        unsigned sum = 0;
                        int count = 0;
                        for (int k = std::max(0, at - r); k <= std::min(n - 1, at + r); ++k) {
                            const int px = pass == 0 ? k : x;
                            const int py = pass == 0 ? y : k;
                            sum += in[(py * width + px) * 4 + c];
                            ++count;
                        }
                        out[(y * width + x) * 4 + c] =
                            static_cast<std::uint8_t>((2 * sum + count) / (2 * count));
                    }
                }
            }
        }
    }
}

TEST(DesignExporterBlur, RunningSumsMatchThePlainAverageEverywhere) {
    struct Case {
        int width, height;
        double sigma;
    };
    const Case cases[] = {{37, 23, 2}, {5, 40, 5}, {1, 1, 3}, {64, 3, 1}, {37, 23, 1e9}};
    for (const Case& c : cases) {
        const std::vector<std::int32_t> widths =
            CQB_VemoDesignExporter::ComputeGaussBoxSizes(c.sigma);
        std::vector<std::uint8_t> fast = design_blur_picture(c.width, c.height);
        std::vector<std::uint8_t> slow = fast;
        std::vector<std::uint8_t> work(fast.size());
        CQB_VemoDesignExporter::BlurPixels(fast.data(), work.data(), c.width, c.height, c.width * 4,
                                           widths);
        design_blur_reference(slow, c.width, c.height, widths);
        EXPECT_EQ(fast, slow) << c.width << " x " << c.height << ", sigma " << c.sigma;
    }
}

TEST(DesignExporterBlur, MatchesOpenCvAwayFromTheEdges) {
    const int width = 400;
    const int height = 300;
    for (double sigma : {1.0, 2.0, 5.0}) {
        const std::vector<std::int32_t> widths =
            CQB_VemoDesignExporter::ComputeGaussBoxSizes(sigma);
        std::vector<std::uint8_t> ours = design_blur_picture(width, height);
        cv::Mat theirs(height, width, CV_8UC4);
        std::memcpy(theirs.data, ours.data(), ours.size());
        std::vector<std::uint8_t> work(ours.size());
        CQB_VemoDesignExporter::BlurPixels(ours.data(), work.data(), width, height, width * 4,
                                           widths);
        int margin = 0;
        for (std::int32_t w : widths) {
            // Each pass in two, as ours: across, then down.
            cv::blur(theirs, theirs, cv::Size(w, 1));
            cv::blur(theirs, theirs, cv::Size(1, w));
            margin += (w - 1) / 2;
        }
        margin *= 3;
        int worst = 0;
        for (int y = margin; y < height - margin; ++y) {
            for (int x = margin; x < width - margin; ++x) {
                for (int c = 0; c < 4; ++c) {
                    const int a = ours[(y * width + x) * 4 + c];
                    const int b = theirs.at<cv::Vec4b>(y, x)[c];
                    worst = std::max(worst, std::abs(a - b));
                }
            }
        }
        EXPECT_LE(worst, 1) << "sigma " << sigma;
    }
}

bool design_fail_commit(const std::string&, const std::string&) {
    return false;
}

TEST_F(DesignExport, FilesAndTheirDensities) {
    rect(96, 96, 192, 192);
    CQB_VemoExportOptions options;
    options.resolution_x = 150;
    options.resolution_y = 300;
    CQB_VemoDesignExporter jpeg(document_.get(), page_.get(), options);
    ASSERT_TRUE(jpeg.ExportJpeg(fp(at("page.jpg"))));
    CQB_JpegHeader header;
    ASSERT_TRUE(ReadJpegFileHeader(fp(at("page.jpg")), header));
    EXPECT_EQ(header.density_unit, 1);
    EXPECT_EQ(header.density_x, 150);
    EXPECT_EQ(header.density_y, 300);
    EXPECT_EQ(header.width, 1800u);
    EXPECT_EQ(header.height, 3600u);

    options.resolution_y = 150;
    CQB_VemoDesignExporter tiff(document_.get(), page_.get(), options);
    ASSERT_TRUE(tiff.ExportTiff(fp(at("page.tiff"))));
    TIFF* file = TIFFOpen(at("page.tiff").c_str(), "r");
    ASSERT_NE(file, nullptr);
    float resolution = 0;
    EXPECT_EQ(TIFFGetField(file, TIFFTAG_XRESOLUTION, &resolution), 1);
    EXPECT_FLOAT_EQ(resolution, 150.0f);
    TIFFClose(file);

    options.resolution_x = options.resolution_y = 300;
    CQB_VemoDesignExporter png(document_.get(), page_.get(), options);
    ASSERT_TRUE(png.ExportPng(fp(at("page.png"))));
    std::uint32_t ppm_x = 0;
    std::uint32_t ppm_y = 0;
    ASSERT_TRUE(design_png_density(read_bytes("page.png"), &ppm_x, &ppm_y));
    EXPECT_EQ(ppm_x, 11811u);
    EXPECT_EQ(ppm_y, 11811u);
    EXPECT_EQ(png.GetDrawContext().Width(), 3600);

    CQB_VemoDesignExporter bmp(document_.get(), page_.get(), CQB_VemoExportOptions());
    ASSERT_TRUE(bmp.ExportBmp(fp(at("page.bmp"))));
    EXPECT_EQ(read_bytes("page.bmp").substr(0, 2), "BM");
}

TEST_F(DesignExport, AFailedWriteLeavesTheOlderFile) {
    rect(96, 96, 192, 192);
    struct Case {
        const char* name;
        bool (CQB_VemoDesignExporter::*write)(const CQB_FilePath&);
        bool too_big;
    };
    const Case cases[] = {
        {"old.png", &CQB_VemoDesignExporter::ExportPng, false},
        {"old.bmp", &CQB_VemoDesignExporter::ExportBmp, false},
        {"old.jpg", &CQB_VemoDesignExporter::ExportJpeg, false},
        {"old.tiff", &CQB_VemoDesignExporter::ExportTiff, false},
        {"big.png", &CQB_VemoDesignExporter::ExportPng, true},
    };
    for (const Case& c : cases) {
        std::ofstream(at(c.name), std::ios::binary) << "older";
        CQB_VemoExportOptions options;
        if (c.too_big) {
            options.resolution_x = 4000;
        } else {
            tarnix::platform::set_file_replacement_hook(&design_fail_commit);
        }
        CQB_VemoDesignExporter exporter(document_.get(), page_.get(), options);
        EXPECT_FALSE((exporter.*c.write)(fp(at(c.name)))) << c.name;
        tarnix::platform::set_file_replacement_hook(nullptr);
        EXPECT_EQ(read_bytes(c.name), "older") << c.name;
    }
    // Nothing but the five older files is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(at(""))) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 5);
}

TEST_F(DesignExport, ExportPutsTheProcessWideValuesBack) {
    rect(96, 96, 192, 192);
    g_fill_opacity = 0.8;
    {
        CQB_VemoExportOptions options;
        options.resolution_x = 150;
        options.resolution_y = 300;
        options.drop_shadow = true;
        CQB_VemoDesignExporter exporter(document_.get(), page_.get(), options);
        g_export_scale_x = options.resolution_x;
        g_export_scale_y = options.resolution_y;
        ASSERT_TRUE(exporter.RenderToImage());
        EXPECT_DOUBLE_EQ(g_fill_opacity, 0.8);
    }
    EXPECT_DOUBLE_EQ(g_export_scale_x, 96.0);
    EXPECT_DOUBLE_EQ(g_export_scale_y, 96.0);
    EXPECT_DOUBLE_EQ(g_fill_opacity, 0.8);
}

TEST_F(DesignExport, VectorFilesThroughTheirWriters) {
    rect(96, 96, 192, 192);
    page_->tiling.ClearTiles();
    page_->tiling.AddTile(0, 0, 300, 1152);
    page_->tiling.AddTile(300, 0, 1152, 1152);
    std::vector<CQB_VemoTilingData_Tile*> tiles;
    for (const auto& tile : page_->tiling.tiles) {
        tiles.push_back(tile.get());
    }
    struct Case {
        const char* name;
        bool (CQB_VemoDesignExporter::*write)(const CQB_FilePath&);
        bool export_tiles;
        const char* magic;
        const char* second;  // the second tile's file, or null
    };
    const Case cases[] = {
        {"tiles.svg", &CQB_VemoDesignExporter::ExportSvg, true, "<svg", "tiles.svg_T02.svg"},
        {"page.svg", &CQB_VemoDesignExporter::ExportSvg, false, "<svg", nullptr},
        {"tiles.pdf", &CQB_VemoDesignExporter::ExportPdf, true, "%PDF", nullptr},
        {"page.fcm", &CQB_VemoDesignExporter::ExportFcm, false, "#FCM", nullptr},
    };
    for (const Case& c : cases) {
        CQB_VemoExportOptions options;
        options.vector_variant = 2;
        options.tiles = &tiles;
        options.export_tiles = c.export_tiles;
        CQB_VemoDesignExporter exporter(document_.get(), page_.get(), options);
        EXPECT_TRUE((exporter.*c.write)(fp(at(c.name)))) << c.name;
        EXPECT_NE(read_bytes(c.name).find(c.magic), std::string::npos) << c.name;
        if (c.second != nullptr) {
            // The square lies in the first tile only.
            EXPECT_NE(read_bytes(c.name).find("<path"), std::string::npos) << c.name;
            EXPECT_EQ(read_bytes(c.second).find("<path"), std::string::npos) << c.name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(at("tiles.pdf_T02.svg")));
    EXPECT_FALSE(std::filesystem::exists(at("page.svg_T02.svg")));

    // A writer's failure comes back with its reason.
    CQB_VemoDesignExporter exporter(document_.get(), page_.get(), CQB_VemoExportOptions());
    EXPECT_FALSE(exporter.ExportSvg(fp(at("missing/page.svg"))));
    EXPECT_FALSE(exporter.GetFailureText().empty());
    EXPECT_TRUE(exporter.ExportSvg(fp(at("page.svg"))));
    EXPECT_TRUE(exporter.GetFailureText().empty());
}

}  // namespace
