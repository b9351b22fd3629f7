// Patterns, shadings, their functions and pictures: what the dictionaries load, the gradient
// records that fills and shfill hand on, and the rasters built from image data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/draw/image_samples.h"
#include "formats/postscript/records.h"
#include "formats/postscript/shading.h"
#include "formats/postscript/scanner.h"
#include "tests/formats/postscript/ps_operator_cases.h"

namespace {

// Keeps every gradient record and raster handed to it, and one word per callback ("color" with
// its values).
struct PsPictureClient {
    std::vector<std::unique_ptr<CQB_PostscriptParser_Gradient>> gradients;
    std::vector<std::unique_ptr<CQB_Image>> rasters;
    std::vector<double> draw_size;
    std::vector<std::string> lines;

    void Attach(CQB_PostscriptVM_Interpreter& context, bool set_gradient) {
        context.UserData = this;
        context.FillPath = [](CQB_PostscriptVM_Path*, void* user) {
            self(user).lines.emplace_back("fill");
        };
        context.EoFillPath = [](CQB_PostscriptVM_Path*, void* user) {
            self(user).lines.emplace_back("eofill");
        };
        context.SetColor = [](double r, double g, double b, void* user) {
            char text[96];
            std::snprintf(text, sizeof text, "color %g %g %g", r, g, b);
            self(user).lines.emplace_back(text);
        };
        if (set_gradient) {
            context.SetGradient = [](CQB_PostscriptParser_Gradient* g, void* user) {
                self(user).gradients.emplace_back(g);
                self(user).lines.emplace_back("gradient");
            };
        }
        context.PaintGradient = [](CQB_PostscriptParser_Gradient* g, void* user) {
            self(user).gradients.emplace_back(g);
            self(user).lines.emplace_back("paint gradient");
        };
        context.Image = [](CQB_PostscriptParser_Image* image, void* user) {
            self(user).rasters.emplace_back(image->Raster);
            image->Raster = nullptr;
            self(user).draw_size = {image->DrawWidth, image->DrawHeight,
                                    static_cast<double>(image->DrawSizeFound)};
            self(user).lines.emplace_back("image");
        };
    }

    static PsPictureClient& self(void* user) { return *static_cast<PsPictureClient*>(user); }
};

// One run from where the text stands; the context lives on for the checks.
struct PsPictureRun {
    CQB_PostscriptVM_Interpreter context;
    PsPictureClient client;
    bool result = false;

    explicit PsPictureRun(const std::string& text, bool set_gradient = true) {
        client.Attach(context, set_gradient);
        result = ps_run_bytes(context, text, 1);
    }

    CQB_PostscriptVM_Object_DictPattern* top_pattern() const {
        return dynamic_cast<CQB_PostscriptVM_Object_DictPattern*>(context.OperandStack.Top(0));
    }
    CQB_PostscriptVM_Object_DictShading* top_shading() const {
        CQB_PostscriptVM_Object_DictPattern* pattern = top_pattern();
        return pattern != nullptr ? pattern->Shading : nullptr;
    }
    std::string lines() const {
        std::string text;
        for (const std::string& line : client.lines) {
            text += (text.empty() ? "" : "; ") + line;
        }
        return text;
    }
};

std::string ps_picture_shading_pattern(const std::string& shading) {
    return "<< /PatternType 2 /Shading " + shading + " >> matrix makepattern\n";
}

std::string ps_picture_axial(const std::string& function, const char* coords = "[0 0 100 0]",
                             const char* domain = "[0 1]") {
    return std::string("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords ") + coords +
           " /Domain " + domain + " /Function " + function + " >>";
}

// Two exponential sub-functions, red to green and green to blue, stitched at 0.5.
constexpr const char* kPsPictureStitched =
    "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions ["
    "<< /FunctionType 2 /Domain [0 1] /N 1 /C0 [1 0 0] /C1 [0 1 0] >>"
    "<< /FunctionType 2 /Domain [0 1] /N 1 /C0 [0 1 0] /C1 [0 0 1] >> ] >>";

std::string ps_picture_rgb(const CQB_PostscriptParser_GradientStop& stop) {
    char text[64];
    std::snprintf(text, sizeof text, "%g %g %g", stop.Color.red, stop.Color.green,
                  stop.Color.blue);
    return text;
}

std::vector<int> ps_picture_pixels(const CQB_Image& image) {
    return std::vector<int>(image.pixels.get(), image.pixels.get() + image.byte_size);
}

}  // namespace

TEST(PostscriptPictures, PatternDictionariesLoadTheirEntries) {
    {
        PsPictureRun run("<< /PatternType 1 /BBox [0.5 0.5 10.9 10.9] /PaintProc {} /XStep 4 >> "
                         "matrix makepattern");
        ASSERT_NE(run.top_pattern(), nullptr);
        EXPECT_EQ(run.top_pattern()->PatternType, 1);
        EXPECT_EQ(run.top_pattern()->BBox, (std::vector<std::int32_t>{0, 0, 10, 10}));
        EXPECT_NE(run.top_pattern()->PaintProc, nullptr);
        EXPECT_EQ(run.top_pattern()->XStep, 4.0);
    }
    struct Case {
        const char* text;
        std::int32_t type;
    };
    const Case unloaded[] = {
        {"<< >> matrix makepattern", -1},
        {"<< /PatternType 4 >> matrix makepattern", 4},
        {"<< /PatternType 2 /Shading 5 >> matrix makepattern", 2},
    };
    for (const Case& c : unloaded) {
        PsPictureRun run(c.text);
        ASSERT_NE(run.top_pattern(), nullptr) << c.text;
        EXPECT_EQ(run.top_pattern()->PatternType, c.type) << c.text;
        EXPECT_EQ(run.top_pattern()->Shading, nullptr) << c.text;
    }
    const PsOperatorCase faults[] = {
        {"<< /PatternType 1 >> [1 0 0 1] makepattern", false, CQB_PostscriptVM_Status::RangeCheck,
         ""},
        {"5 shfill", false, CQB_PostscriptVM_Status::TypeCheck, ""},
    };
    for (const PsOperatorCase& c : faults) {
        const PsOperatorOutcome outcome = ps_operator_run(c.text);
        EXPECT_EQ(outcome.status, c.status) << c.text;
    }
}

TEST(PostscriptPictures, ShadingsAndFunctionsKeepWhatTheyRead) {
    struct Case {
        std::string shading;
        std::vector<std::int32_t> coords;
        std::vector<std::int32_t> domain;
        bool space;
        bool function;
    };
    const std::string exponential = "<< /FunctionType 2 /Domain [0 1] /N 1 /C0 0.25 >>";
    const Case cases[] = {
        {ps_picture_axial(exponential, "[0 0 100.7 0]", "[0 0.5]"), {0, 0, 100, 0}, {0, 0}, true,
         true},
        {ps_picture_axial(exponential, "[0 0 100 0 5]"), {}, {}, true, false},
        {ps_picture_axial("/Name"), {0, 0, 100, 0}, {}, true, false},
    };
    for (const Case& c : cases) {
        PsPictureRun run(ps_picture_shading_pattern(c.shading));
        CQB_PostscriptVM_Object_DictShading* shading = run.top_shading();
        ASSERT_NE(shading, nullptr) << c.shading;
        EXPECT_EQ(shading->Coords, c.coords) << c.shading;
        EXPECT_EQ(shading->ColorSpace != nullptr, c.space) << c.shading;
        EXPECT_EQ(shading->Function != nullptr, c.function) << c.shading;
        if (c.function) {
            EXPECT_EQ(shading->Domain, c.domain) << c.shading;
            EXPECT_EQ(shading->Function->C0, std::vector<double>{0.25});
            EXPECT_TRUE(shading->Function->C1.empty());
        }
    }
    // A stitching function over a dictionary, a number and a dictionary; a sampled function
    // reading from a file.
    PsPictureRun stitched(ps_picture_shading_pattern(ps_picture_axial(
        "<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [" +
        exponential + " 7 " + exponential + "] >>")));
    ASSERT_NE(stitched.top_shading(), nullptr);
    ASSERT_NE(stitched.top_shading()->Function, nullptr);
    EXPECT_EQ(stitched.top_shading()->Function->Functions.size(), 2u);
    PsPictureRun sampled(ps_picture_shading_pattern(ps_picture_axial(
        "<< /FunctionType 0 /Domain [0 1] /BitsPerSample 8 /Size [2] /DataSource currentfile "
        ">>")));
    ASSERT_NE(sampled.top_shading(), nullptr);
    ASSERT_NE(sampled.top_shading()->Function, nullptr);
    EXPECT_EQ(sampled.top_shading()->Function->FunctionType, 0);
    EXPECT_TRUE(sampled.top_shading()->Function->Samples.empty());
}

// Mended: a function listing itself, or nested past the bound, no longer recurses without end.
TEST(PostscriptPictures, StitchingFunctionsStopAtThemselvesAndAtTheDepthBound) {
    const std::string stitch = "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] >>";
    PsPictureRun self_listing("/F " + stitch + " def F /Functions [F 3 dict] put\n" +
                              ps_picture_shading_pattern(ps_picture_axial("F")));
    ASSERT_NE(self_listing.top_shading(), nullptr);
    CQB_PostscriptVM_Object_DictShadingFunction* f = self_listing.top_shading()->Function;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FunctionType, 3);
    ASSERT_EQ(f->Functions.size(), 1u) << "itself skipped, the other dictionary kept";
    EXPECT_TRUE(f->Functions[0]->Functions.empty());

    PsPictureRun nested("/F << /FunctionType 2 /Domain [0 1] /N 1 >> def\n"
                        "12 { /F << /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] "
                        "/Functions [F] >> def } repeat\n" +
                        ps_picture_shading_pattern(ps_picture_axial("F")));
    ASSERT_NE(nested.top_shading(), nullptr);
    int depth = 0;
    for (f = nested.top_shading()->Function; f != nullptr;
         f = f->Functions.empty() ? nullptr : f->Functions[0]) {
        ++depth;
    }
    EXPECT_EQ(depth, CQB_PostscriptVM_Object_DictShadingFunction::kMaxDepth);
}

TEST(PostscriptPictures, GradientRecordsFromShfill) {
    struct Case {
        std::string text;
        std::uint32_t kind;
        std::vector<double> geometry;
        std::vector<double> positions;
        std::vector<std::string> colours;
    };
    const std::string sampled_rgb =
        "<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [ << "
        "/FunctionType 0 /Domain [0 1] /Size [2] /BitsPerSample 8 /DataSource <FF0000 0000FF> "
        ">> ] >>";
    const auto sampled = [](const char* size, const char* data) {
        return std::string("<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] "
                           "/Functions [ << /FunctionType 0 /Domain [0 1] /BitsPerSample 8 "
                           "/Size ") +
               size + " /DataSource " + data + " >> ] >>";
    };
    const Case cases[] = {
        {ps_picture_axial(sampled_rgb), 2, {0, 0, 100, 0}, {0, 1}, {"1 0 0", "0 0 1"}},
        {"10 20 translate " + ps_picture_axial(kPsPictureStitched),
         2,
         {10, 20, 110, 20},
         {0, 0.5, 0.5, 1},
         {"1 0 0", "0 1 0", "0 1 0", "0 0 1"}},
        {"<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0 0 1 5 5] /Function " +
             std::string(kPsPictureStitched) + " >>",
         3,
         {0, 0, 0, 0},
         {},
         {}},
        {ps_picture_axial(sampled("[1]", "<FF8000>")), 2, {0, 0, 100, 0}, {0, 1},
         {"1 0.501961 0", "1 0.501961 0"}},
        {ps_picture_axial(sampled("[2147483648.0]", "<FFFFFF>")), 2, {0, 0, 100, 0}, {0, 1},
         {"1 1 1", "0 0 0"}},
    };
    for (const Case& c : cases) {
        PsPictureRun run(c.text + " shfill");
        EXPECT_TRUE(run.result) << c.text;
        ASSERT_EQ(run.client.gradients.size(), 1u) << c.text;
        const CQB_PostscriptParser_Gradient& g = *run.client.gradients[0];
        EXPECT_EQ(g.Kind, c.kind) << c.text;
        EXPECT_EQ(g.ColorState, nullptr) << "the record keeps nothing of the run";
        const std::vector<double> geometry =
            c.kind == 2 ? std::vector<double>{g.AxialX0, g.AxialY0, g.AxialX1, g.AxialY1}
                        : std::vector<double>{g.RadialX0, g.RadialY0, g.RadialX1, g.RadialY1};
        EXPECT_EQ(geometry, c.geometry) << c.text;
        std::vector<double> positions;
        std::vector<std::string> colours;
        for (const auto& stop : g.Stops) {
            positions.push_back(stop->Position);
            colours.push_back(ps_picture_rgb(*stop));
        }
        EXPECT_EQ(positions, c.positions) << c.text;
        EXPECT_EQ(colours, c.colours) << c.text;
    }
}

// Mended: "fill" with a pattern set hands on a gradient as "eofill" does; the drawing-program
// key "f" keeps the fill colour.
TEST(PostscriptPictures, FillsWithAPatternHandOnAGradient) {
    struct Case {
        const char* paint;
        bool set_gradient;
        const char* lines;
        std::size_t gradients;
    };
    const Case cases[] = {
        {"eofill", true, "gradient; eofill", 1},
        {"fill", true, "gradient; fill", 1},
        {"eofill", false, "eofill", 0},
        {"f", true, "color 0 0 0; fill", 0},
        {"0 setgray eofill", true, "color 0 0 0; eofill", 0},
    };
    const std::string pattern =
        ps_picture_shading_pattern(ps_picture_axial(kPsPictureStitched)) + "setpattern\n";
    for (const Case& c : cases) {
        PsPictureRun run(pattern + "0 0 moveto 10 0 lineto 10 10 lineto closepath " + c.paint,
                         c.set_gradient);
        EXPECT_TRUE(run.result) << c.paint;
        EXPECT_EQ(run.lines(), c.lines) << c.paint;
        EXPECT_EQ(run.client.gradients.size(), c.gradients) << c.paint;
    }
}

TEST(PostscriptPictures, ImageDictionariesBuildCheckedRasters) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> pixels;
    };
    const auto dict = [](const char* space, const char* sizes, const char* data) {
        return std::string("/") + space + " setcolorspace\n<< /ImageType 1 " + sizes +
               " /ImageMatrix [1 0 0 -1 0 1] /DataSource currentfile /ASCII85Decode filter >> "
               "image\n" +
               data + "~>\n";
    };
    const Case cases[] = {
        {"1-bit gray", dict("DeviceGray", "/Width 8 /Height 1 /BitsPerComponent 1", "V#"),
         {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255,
          255, 255}},
        {"half the data", dict("DeviceRGB", "/Width 2 /Height 2 /BitsPerComponent 8", "rr<$!rr<"),
         {255, 0, 0, 0, 255, 0, 255, 255, 255, 255, 255, 255}},
        {"planar RGB", dict("DeviceRGB",
                            "/Width 2 /Height 1 /BitsPerComponent 8 /MultipleDataSources true",
                            "aN7t(1,A"),
         {200, 100, 50, 201, 101, 51}},
    };
    for (const Case& c : cases) {
        PsPictureRun run(c.text + "0 0 moveto 1 1 lineto fill");
        EXPECT_TRUE(run.result) << c.what;
        ASSERT_EQ(run.client.rasters.size(), 1u) << c.what;
        EXPECT_EQ(ps_picture_pixels(*run.client.rasters[0]), c.pixels) << c.what;
        EXPECT_EQ(run.lines(), "image; color 0 0 0; fill") << "the run goes on after the data";
    }
    // Sizes the file gives that build nothing: the text is still read past and the run goes on.
    const char* refused[] = {"/Width 65536 /Height 65536 /BitsPerComponent 8",
                             "/Width -1 /Height 2 /BitsPerComponent 8",
                             "/Width 0 /Height 2 /BitsPerComponent 8",
                             "/Width 2 /Height 2 /BitsPerComponent 3"};
    for (const char* sizes : refused) {
        PsPictureRun run(dict("DeviceRGB", sizes, "rr<$!rr<") + "0 0 moveto 1 1 lineto fill");
        EXPECT_TRUE(run.result) << sizes;
        EXPECT_EQ(run.lines(), "color 0 0 0; fill") << sizes;
        EXPECT_LT(run.context.MemoryUsed(), std::size_t{1} << 24) << sizes;
    }
    const char* nothing_painted[] = {
        "/DeviceRGB setcolorspace << /Width 1 /Height 1 /BitsPerComponent 8 /DataSource (abc) >> "
        "image",
        "1 1 8 [1 0 0 1 0 0] {} image", "<< /Width 1 >> imagemask", "1 1 true [1 0 0 1 0 0] {} imagemask"};
    for (const char* text : nothing_painted) {
        PsPictureRun run(text);
        EXPECT_TRUE(run.result) << text;
        EXPECT_EQ(run.lines(), "") << text;
        EXPECT_EQ(run.context.OperandStack.Count(), 0) << text;
    }
}

// The operand form reads its samples through its data source and drops them: none of the
// data is left to be run as program text.
TEST(PostscriptPictures, TheOperandFormReadsItsData) {
    const char* texts[] = {
        "2 2 8 [1 0 0 1 0 0] {currentfile 2 string readhexstring pop} image\nFF00 ff\n00\n",
        "/s 1 string def 9 2 1 [1 0 0 1 0 0] {currentfile s readhexstring pop} image 0a0b 0c0d\n",
        "24 1 true [1 0 0 1 0 0] {currentfile 1 string readstring pop} imagemask xyz\n",
        "2 1 8 [1 0 0 1 0 0] {currentfile 3 string readhexstring pop} false 3 colorimage "
        "a1a2a3b1b2b3\n",
        "1 1 8 [1 0 0 1 0 0] {currentfile 1 string readhexstring pop} dup dup true 3 colorimage "
        "aabbcc\n",
        "4 1 8 [1 0 0 1 0 0] currentfile /ASCII85Decode filter image\n<~zz~>\n",
        "4 1 8 [1 0 0 1 0 0] currentfile image abcd",
        "4 1 8 [1 0 0 1 0 0] (abcd) image\n",
        // A source that gives nothing ends the reading.
        "100 100 8 [1 0 0 1 0 0] {()} image\n",
    };
    for (const char* text : texts) {
        PsPictureRun run(std::string(text) + "0 0 moveto 1 1 lineto fill");
        EXPECT_TRUE(run.result) << text;
        EXPECT_EQ(run.lines(), "color 0 0 0; fill") << text;
        EXPECT_EQ(run.context.OperandStack.Count(), 0) << text;
    }
    PsPictureRun refused("1 1 8 [1 0 0 1 0 0] {} (x) 2 colorimage");
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.context.Status, CQB_PostscriptVM_Status::TypeCheck);
}

TEST(PostscriptPictures, BinarySectionsAndTheDrawingSize) {
    const std::string agm =
        "userdict /Adobe_AGM_Image 1 dict put /AGMIMG_fl currentfile /ASCII85Decode filter def\n"
        "/CorelDict << /@BeginSysCorelDict true /$llx 10 /$urx 110 /$lly 20 /$ury 220 >> def\n"
        "/DeviceRGB setcolorspace\n";
    {
        PsPictureRun run(agm + "<< /W 2 /H 1 >>\n%%BeginBinary: 10\nbeginimage\naN7t(1,A~>\n"
                               "%%EndBinary\n");
        EXPECT_TRUE(run.result);
        ASSERT_EQ(run.client.rasters.size(), 1u);
        EXPECT_EQ(ps_picture_pixels(*run.client.rasters[0]),
                  (std::vector<int>{200, 100, 50, 201, 101, 51}));
        EXPECT_EQ(run.client.draw_size, (std::vector<double>{1, 1, 0})) << "no image dictionary";
    }
    {
        PsPictureRun run(agm + "<< /W 2 /H 1 >>\n%%BeginBinary: 10\nheader\naN7t(1,A~>\n"
                               "%%EndBinary\n");
        EXPECT_TRUE(run.result);
        EXPECT_TRUE(run.client.rasters.empty());
    }
    {
        PsPictureRun run(agm + "CorelDict begin\n<< /Width 2 /Height 1 /BitsPerComponent 8 "
                               "/DataSource currentfile /ASCII85Decode filter >> image\n"
                               "aN7t(1,A~>\n");
        ASSERT_EQ(run.client.rasters.size(), 1u);
        EXPECT_EQ(run.client.draw_size, (std::vector<double>{100, 200, 1}));
    }
    {
        // The section's planes read by the dictionary's own procedure through "currentfile".
        PsPictureRun run("/DeviceRGB setcolorspace /picstr 6 string def\n"
                         "<< /W 2 /H 1 /DataSource {currentfile picstr readstring pop} >>\n"
                         "%%BeginBinary: 6\nimg\n\xC8\xC9\x64\x65\x32\x33\n%%EndBinary\n7\n");
        EXPECT_TRUE(run.result);
        ASSERT_EQ(run.client.rasters.size(), 1u);
        EXPECT_EQ(ps_picture_pixels(*run.client.rasters[0]),
                  (std::vector<int>{200, 100, 50, 201, 101, 51}));
        ASSERT_EQ(run.context.OperandStack.Count(), 1) << "the run goes on after the section";
    }
    CQB_PostscriptVM_Interpreter context;
    CQB_PostscriptVM_Object_StringBinaryData section(&context, "abc", 3);
    section.HeaderLine = "img";
    CQB_PostscriptParser_Image record(&context);
    EXPECT_FALSE(record.FromBinarySection(&section));
    EXPECT_EQ(context.Status, CQB_PostscriptVM_Status::NoObject);
    EXPECT_FALSE(record.FromBinarySection(nullptr));
}

TEST(PostscriptPictures, SampleRowsAreSizedWithOverflowChecks) {
    struct Case {
        std::size_t width;
        std::size_t components;
        unsigned bits;
        bool ok;
        std::size_t bytes;
    };
    const Case cases[] = {
        {8, 1, 1, true, 1}, {9, 1, 1, true, 2},   {3, 3, 4, true, 5},
        {2, 4, 16, true, 16}, {2, 1, 3, false, 0}, {0, 1, 8, false, 0},
        {~std::size_t{0} / 2, 4, 8, false, 0},
    };
    for (const Case& c : cases) {
        std::size_t bytes = 0;
        EXPECT_EQ(tarnix::core::image_row_bytes(c.width, c.components, c.bits, bytes), c.ok)
            << c.width << " " << c.bits;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.width << " " << c.bits;
        }
    }
    const std::uint8_t row[] = {0xA5, 0x1B};
    std::uint8_t out[8] = {};
    tarnix::core::unpack_image_samples(row, 4, 2, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{170, 170, 85, 85}));
    tarnix::core::unpack_image_samples(row, 4, 4, out);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{170, 85, 17, 187}));
}
