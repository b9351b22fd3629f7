// Image XObjects decoded into rasters, and shadings turned into gradients with stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/color.h"
#include "formats/pdf/pdf_image.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_shading.h"
#include "formats/pdf/pdf_stream.h"
#include "formats/pdf/pdf_trace.h"
#include "tests/formats/pdf/pdf_test_objects.h"

namespace {

using tarnix::pdf::PdfTraceRecorder;
using tarnix::test::PdfObjectBuilder;

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

std::vector<int> pixels_of(const CQB_Image& image) {
    return std::vector<int>(image.pixels.get(), image.pixels.get() + image.byte_size);
}

std::uint8_t cmyk_byte(double v) {
    return v >= 1 ? 255 : v <= 0 ? 0 : static_cast<std::uint8_t>(v * 255 + 0.5);
}

// Loads one image as Do would; answers Load's result, the raster and the recorded lines.
struct Loaded {
    bool drawn = false;
    std::unique_ptr<CQB_Image> raster;
    std::vector<std::string> lines;
};

Loaded load_picture(PdfObjectBuilder& pdf, const std::string& dictionary,
                    const std::string& data) {
    CQB_PdfImportContext context;
    PdfTraceRecorder recorder;
    recorder.Attach(context);
    CQB_PdfImage image(&context);
    Loaded loaded;
    loaded.drawn = image.Load(pdf.Get(pdf.AddStream(dictionary, data)), pdf.Objects(),
                              CQB_PdfImage::kModePicture);
    loaded.raster = std::move(image.raster);
    loaded.lines = recorder.lines;
    return loaded;
}

TEST(PdfImage, SamplesBecomeRasters) {
    PdfObjectBuilder pdf;
    const std::string mask2 =
        pdf.AddStream("<< /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>",
                      bytes({0x00, 0xFF}));
    const std::string mask4x2 =
        pdf.AddStream("<< /Width 4 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 >>",
                      bytes({0x00, 0x10, 0xFF, 0xEE, 0x20, 0x30, 0x40, 0x50}));
    double r = 0, g = 0, b = 0;
    CmykToRgb(0, 0, 0, 1, r, g, b);
    std::string sixteen;
    for (int i = 0; i < 8; ++i) {
        sixteen += bytes({i * 16 + 1, 0xFF});
    }
    struct Case {
        const char* what;
        std::string dictionary;
        std::string data;
        int depth;
        std::vector<int> expected;
    };
    const std::string rgb = "/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    const std::string gray8 = "/Width 8 /Height 1 /ColorSpace /DeviceGray";
    const Case cases[] = {
        {"rgb", "<< " + rgb + " >>", bytes({0xFF, 0, 0, 0, 0xFF, 0}), 24,
         {255, 0, 0, 0, 255, 0}},
        {"soft mask", "<< " + rgb + " /SMask " + mask2 + " >>", bytes({0xFF, 0, 0, 0, 0xFF, 0}),
         32, {255, 0, 0, 0, 0, 255, 0, 255}},
        // The 4 x 2 mask is taken at columns 0 and 2 of its first row.
        {"larger mask", "<< " + rgb + " /SMask " + mask4x2 + " >>",
         bytes({0xFF, 0, 0, 0, 0xFF, 0}), 32, {255, 0, 0, 0, 0, 255, 0, 255}},
        {"indexed",
         "<< /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace [/Indexed /DeviceRGB 1 "
         "<0000FFFFFFFF>] >>",
         bytes({1, 0}), 24, {255, 255, 255, 0, 0, 255}},
        {"cmyk", "<< /Width 1 /Height 1 /ColorSpace /DeviceCMYK /BitsPerComponent 8 >>",
         bytes({0, 0, 0, 0xFF}), 24, {cmyk_byte(r), cmyk_byte(g), cmyk_byte(b)}},
        {"1 bit", "<< " + gray8 + " /BitsPerComponent 1 >>", bytes({0xA5}), 24,
         {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0,
          0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"1 bit decoded inverted", "<< " + gray8 + " /BitsPerComponent 1 /Decode [1 0] >>",
         bytes({0xA5}), 24,
         {0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255,
          255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0}},
        {"16 bits", "<< " + gray8 + " /BitsPerComponent 16 >>", sixteen, 24,
         {1, 1, 1, 17, 17, 17, 33, 33, 33, 49, 49, 49,
          65, 65, 65, 81, 81, 81, 97, 97, 97, 113, 113, 113}},
        {"2 bits", "<< /Width 4 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 2 >>",
         bytes({0x1B}), 24, {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
        // Rows start on a byte: 3 pixels of 4 bits take 2 bytes a row.
        {"4 bits, two rows",
         "<< /Width 3 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 4 >>",
         bytes({0x0F, 0x80, 0xF0, 0x0F}), 24,
         {0, 0, 0, 255, 255, 255, 136, 136, 136, 255, 255, 255, 0, 0, 0, 0, 0, 0}},
        {"indexed at 1 bit",
         "<< /Width 2 /Height 1 /BitsPerComponent 1 /ColorSpace [/Indexed /DeviceRGB 1 "
         "<0000FFFFFFFF>] >>",
         bytes({0x40}), 24, {0, 0, 255, 255, 255, 255}},
        // A Separation shows the separation's colour at each tint.
        {"separation",
         "<< /Width 2 /Height 1 /BitsPerComponent 8 /ColorSpace [/Separation /Red /DeviceRGB "
         "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>] >>",
         bytes({0xFF, 0}), 24, {255, 0, 0, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded loaded = load_picture(pdf, c.dictionary, c.data);
        ASSERT_TRUE(loaded.drawn);
        ASSERT_NE(loaded.raster, nullptr);
        EXPECT_EQ(loaded.raster->bits_per_pixel, c.depth);
        EXPECT_EQ(pixels_of(*loaded.raster), c.expected);
        ASSERT_EQ(loaded.lines.size(), 1u);
        EXPECT_EQ(loaded.lines[0].rfind("onImage ", 0), 0u);
    }
}

// The stream's bytes stored as they are, its dictionary's /Filter naming how to decode them.
PoDoFo::PdfObject* raw_image_stream(PdfObjectBuilder& pdf, const std::string& dictionary,
                                    const std::string& data) {
    PoDoFo::PdfObject* object = pdf.Get(pdf.Add(dictionary));
    PoDoFo::PdfMemoryInputStream input(data.data(), static_cast<PoDoFo::pdf_long>(data.size()));
    object->GetStream()->SetRawData(&input, static_cast<PoDoFo::pdf_long>(data.size()));
    return object;
}

TEST(PdfImage, RunLengthImagesDecodeToTheirPixels) {
    PdfObjectBuilder pdf;
    const std::string rgb = "/Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    // FF | 00 00 00 | FF 00, then the end of data.
    const std::string encoded = bytes({0x00, 0xFF, 0xFE, 0x00, 0x01, 0xFF, 0x00, 0x80});
    struct Case {
        const char* what;
        std::string filter;
        std::string data;
    };
    const Case cases[] = {
        {"run length", "/RunLengthDecode", encoded},
        {"short name", "/RL", encoded},
        {"after another filter", "[/ASCIIHexDecode /RunLengthDecode]", "00FFFE0001FF0080>"},
        {"before another filter", "[/RunLengthDecode /ASCIIHexDecode]",
         bytes({0x0B}) + "FF000000FF00" + bytes({0x80})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQB_PdfImportContext context;
        CQB_PdfImage image(&context);
        ASSERT_TRUE(image.Load(raw_image_stream(pdf, "<< " + rgb + " /Filter " + c.filter + " >>",
                                                c.data),
                               pdf.Objects(), CQB_PdfImage::kModePicture));
        ASSERT_NE(image.raster, nullptr);
        EXPECT_EQ(pixels_of(*image.raster), (std::vector<int>{255, 0, 0, 0, 255, 0}));
    }
    // A run past the stream's bound stops the decoding.
    PoDoFo::PdfObject* bomb = raw_image_stream(pdf, "<< /Filter /RunLengthDecode >>",
                                               bytes({0x81, 0x41, 0x81, 0x42}));
    std::string out;
    EXPECT_FALSE(tarnix::pdf::decode_stream(*bomb, out, 200));
    EXPECT_EQ(out, std::string(128, 'A') + std::string(72, 'B'));
    out.clear();
    EXPECT_TRUE(tarnix::pdf::decode_stream(*bomb, out, 256));
    EXPECT_EQ(out.size(), 256u);
}

TEST(PdfImage, ImagesThatAreNotDrawn) {
    PdfObjectBuilder pdf;
    const std::string rgb100 = "/Width 100 /Height 100 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    struct Case {
        const char* what;
        std::string dictionary;
        std::string data;
    };
    const Case cases[] = {
        {"stencil mask", "<< /Width 1 /Height 1 /ImageMask true /BitsPerComponent 1 >>",
         bytes({0xFF})},
        {"one byte short", "<< " + rgb100 + " >>", std::string(29999, '\x7F')},
        {"100000 a side", "<< /Width 100000 /Height 100000 /ColorSpace /DeviceRGB >>",
         bytes({1, 2, 3})},
        {"no width", "<< /Height 1 /ColorSpace /DeviceGray >>", bytes({1})},
        {"zero height", "<< /Width 1 /Height 0 /ColorSpace /DeviceGray >>", bytes({1})},
        {"negative width", "<< /Width -4 /Height 1 /ColorSpace /DeviceGray >>", bytes({1})},
        {"3 bits", "<< /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 3 >>",
         bytes({1})},
        {"lab", "<< /Width 1 /Height 1 /ColorSpace [/Lab << /WhitePoint [1 1 1] >>] >>",
         bytes({1, 2, 3})},
        {"no colour space", "<< /Width 1 /Height 1 /BitsPerComponent 8 >>", bytes({1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded loaded = load_picture(pdf, c.dictionary, c.data);
        EXPECT_FALSE(loaded.drawn);
        EXPECT_EQ(loaded.raster, nullptr);
        EXPECT_TRUE(loaded.lines.empty());
    }
    // 29,999 bytes hold 99 whole rows; 30,000 hold all 100.
    EXPECT_TRUE(load_picture(pdf, "<< " + rgb100 + " >>", std::string(30000, 'x')).drawn);
}

TEST(PdfImage, AFilterTheLibraryCannotDecodeIsCountedAndSkipped) {
    PdfObjectBuilder pdf;
    const std::string ref = pdf.AddStream(
        "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 >>",
        bytes({1}));
    pdf.Get(ref)->GetDictionary().AddKey(PoDoFo::PdfName("Filter"),
                                         PdfObjectBuilder::Parse("[/FlateDecode /JBIG2Decode]"));
    const std::string good = pdf.AddStream(
        "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray >>",
        bytes({9}));
    const std::string shading = pdf.Add(
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function << /FunctionType 2 "
        "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>");
    PoDoFo::PdfObject* resources = pdf.Get(pdf.Add("<< /XObject << /Bad " + ref + " /Good " +
                                                   good + " >> /Shading << /Sh " + shading +
                                                   " >> >>"));
    CQB_PdfImportContext context;
    PdfTraceRecorder recorder;
    recorder.Attach(context);
    context.document = &pdf.doc;
    context.resourceStack.PushUnique(resources);
    const std::string content = "/Bad Do /Good Do /Sh sh /Missing sh 1 0 0 RG";
    ASSERT_TRUE(context.RunContentBuffer(content.data(), content.size()))
        << context.GetFailureText();
    EXPECT_EQ(context.skippedImages, 1);
    const std::vector<std::string> expected = {"onImage 1x1 24", "onShading 2 0:0000FF 1:FF0000",
                                               "onStrokeRgb 1 0 0"};
    EXPECT_EQ(recorder.lines, expected);
}

TEST(PdfShading, StopsFromTheShadingFunction) {
    PdfObjectBuilder pdf;
    const std::string red_green =
        pdf.Add("<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >>");
    const std::string green_blue =
        pdf.Add("<< /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0 0 1] /N 1 >>");
    const std::string stitch = pdf.Add("<< /FunctionType 3 /Domain [0 1] /Functions [" +
                                       red_green + " " + green_blue +
                                       "] /Bounds [0.5] /Encode [0 1 0 1] >>");
    const std::string red_blue =
        pdf.Add("<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>");
    const std::string red_blue_n2 =
        pdf.Add("<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 2 >>");
    const std::string down = pdf.Add("<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>");
    const std::string zero = pdf.Add("<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0] /N 1 >>");
    const std::string up = pdf.Add("<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>");
    const std::string axial = "/ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0]";
    struct Stop {
        double position;
        std::uint32_t color;
    };
    struct Case {
        const char* what;
        std::string dictionary;
        bool loads;
        std::vector<Stop> stops;  // all stops, or the first and last of nine
    };
    const Case cases[] = {
        {"stitching", "<< " + axial + " /Function " + stitch + " >>", true,
         {{0, 0x0000FF}, {0.5, 0x00FF00}, {1, 0xFF0000}}},
        {"one exponential", "<< " + axial + " /Function " + red_blue + " >>", true,
         {{0, 0x0000FF}, {1, 0xFF0000}}},
        {"direct exponential",
         "<< " + axial + " /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] "
         "/N 1 >> >>",
         true, {{0, 0x0000FF}, {1, 0xFF0000}}},
        {"curved exponential", "<< " + axial + " /Function " + red_blue_n2 + " >>", true,
         {{0, 0x0000FF}, {1, 0xFF0000}}},
        {"per-component array",
         "<< " + axial + " /Domain [0 2] /Function [" + down + " " + zero + " " + up + "] >>",
         true, {{0, 0x0000FF}, {2, 0xFF0000}}},
        {"radial", "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0 0 0 0 0 10] /Function " +
                       red_blue + " >>",
         true, {{0, 0x0000FF}, {1, 0xFF0000}}},
        {"radial with five coords",
         "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0 0 0 0 10] /Function " + red_blue +
             " >>",
         false, {}},
        {"axial without function", "<< " + axial + " >>", false, {}},
        {"no colour space", "<< /ShadingType 2 /Coords [0 0 1 0] /Function " + red_blue + " >>",
         false, {}},
        {"no type", "<< /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function " + red_blue + " >>",
         false, {}},
        {"coords not numbers", "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 /A 0] "
                               "/Function " + red_blue + " >>",
         false, {}},
        {"function that does not load", "<< " + axial + " /Function << /FunctionType 9 >> >>",
         true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQB_PDFParser_Gradient gradient(nullptr);
        ASSERT_EQ(gradient.Load(pdf.Get(pdf.Add(c.dictionary)), pdf.Objects()), c.loads);
        if (!c.loads) {
            continue;
        }
        std::vector<Stop> got;
        for (const auto& stop : gradient.stops) {
            EXPECT_EQ(stop->opacity, 1.0);
            got.push_back({stop->position, stop->color});
        }
        if (got.size() == 9) {
            EXPECT_EQ(c.stops.size(), 2u);
            got = {got.front(), got.back()};
        }
        ASSERT_EQ(got.size(), c.stops.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].position, c.stops[i].position) << i;
            EXPECT_EQ(got[i].color, c.stops[i].color) << i;
        }
    }
}

TEST(PdfShading, MeshTypesLoadWithoutGeometry) {
    PdfObjectBuilder pdf;
    for (int type = 4; type <= 7; ++type) {
        SCOPED_TRACE(type);
        CQB_PDFParser_Gradient gradient(nullptr);
        const std::string ref = pdf.AddStream(
            "<< /ShadingType " + std::to_string(type) +
                " /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 >>",
            bytes({0, 1, 2, 3}));
        ASSERT_TRUE(gradient.Load(pdf.Get(ref), pdf.Objects()));
        EXPECT_EQ(gradient.shadingType, type);
        EXPECT_TRUE(gradient.stops.empty());
        EXPECT_TRUE(gradient.functions.empty());
        EXPECT_EQ(gradient.axialCoords, (std::array<double, 4>{}));
        EXPECT_EQ(gradient.radialCoords, (std::array<double, 6>{}));
    }
}

}  // namespace
