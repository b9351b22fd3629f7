// Colour spaces read from resources written in PDF syntax, and the colours the colour
// operators report.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <string>
#include <vector>

#include "core/text/color.h"
#include "formats/pdf/pdf_color_space.h"
#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_trace.h"
#include "formats/svg/svg_trace.h"
#include "tests/formats/pdf/pdf_test_files.h"
#include "tests/formats/pdf/pdf_test_objects.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::pdf::PdfTraceRecorder;
using tarnix::test::PdfBuilder;
using tarnix::test::PdfObjectBuilder;
using Operands = CQB_PdfColorSpace::Operands;

std::string rgb_line(const char* callback, double r, double g, double b) {
    using qbsvgparser::svg_trace_number;
    return std::string(callback) + " " + svg_trace_number(r) + " " + svg_trace_number(g) + " " +
           svg_trace_number(b);
}

std::string cmyk_line(const char* callback, double c, double m, double y, double k) {
    double r = 0, g = 0, b = 0;
    CmykToRgb(c, m, y, k, r, g, b);
    return rgb_line(callback, r, g, b);
}

// Palette entries hold bytes.
std::string packed_cmyk_line(double c, double m, double y, double k) {
    CQB_Color color;
    CmykToRgb(c, m, y, k, color.red, color.green, color.blue);
    const CQB_Color packed = CQB_Color::FromColorRef(color.ToColorRef());
    return rgb_line("onFillRgb", packed.red, packed.green, packed.blue);
}

std::string srgb_profile() {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// A page whose resources hold the colour spaces the cases name.
class ColorPage {
public:
    ColorPage() {
        const std::string bad = pdf.AddStream("<< /N 4 >>", "not a profile");
        const std::string alt = pdf.AddStream("<< /N 4 /Alternate /DeviceCMYK >>", "nor this");
        const std::string srgb = pdf.AddStream("<< /N 3 >>", srgb_profile());
        const std::string icc4 = pdf.Add("[/ICCBased " + bad + "]");
        const std::string lab = pdf.Add("[/Lab << /WhitePoint [0.9505 1 1.089] >>]");
        const std::string calc = pdf.AddStream(
            "<< /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1] >>", "{0 exch 0 0}");
        // An ICC space whose alternate is the space itself.
        PoDoFo::PdfObject* loop_stream = pdf.Get(pdf.AddStream("<< /N 4 >>", "loop"));
        PoDoFo::PdfObject* loop = pdf.Get(pdf.Add("[/ICCBased]"));
        loop->GetArray().push_back(loop_stream->Reference());
        loop_stream->GetDictionary().AddKey(PoDoFo::PdfName("Alternate"), loop->Reference());
        const std::string loop_ref = std::to_string(loop->Reference().ObjectNumber()) + " 0 R";
        // An Indexed space based on itself.
        PoDoFo::PdfObject* own = pdf.Get(pdf.Add("[/Indexed]"));
        own->GetArray().push_back(own->Reference());
        own->GetArray().push_back(PoDoFo::PdfVariant(static_cast<PoDoFo::pdf_int64>(0)));
        own->GetArray().push_back(PoDoFo::PdfString("A"));
        const std::string own_ref = std::to_string(own->Reference().ObjectNumber()) + " 0 R";

        const std::string spaces =
            "<< /Icc4 " + icc4 + " /IccAlt [/ICCBased " + alt + "] /Srgb [/ICCBased " + srgb +
            "] /Idx [/Indexed /DeviceRGB 1 <FF000000FF000000FF>]"
            " /IdxLit [/Indexed /DeviceRGB 1 (\\377\\000\\000\\000\\377\\000)]"
            " /IdxShort [/Indexed /DeviceRGB 2 <FF0000>]"
            " /IdxBig [/Indexed /DeviceRGB 300 <FF0000>]"
            " /IdxIcc [/Indexed /Icc4 0 <00FF0000>]"
            " /IdxStream [/Indexed /DeviceGray 1 " +
            pdf.AddStream("<< >>", std::string("\x40\xC0\xFF", 3)) +
            "] /Sep [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
            "/C0 [0 0 0 0] /C1 [0 0.5 1 0] /N 1 >>]"
            " /SepRed [/Separation /Red /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
            "/C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>]"
            " /SepCalc [/Separation /C /DeviceCMYK " + calc + "]"
            " /SepGray [/Separation /G /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [0] "
            "/C1 [1] /N 1 >>]"
            " /SepLab [/Separation /L " + lab + " << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] "
            "/C1 [100 0 0] /N 1 >>]"
            " /DevN [/DeviceN [/Cyan /Spot /Black] /DeviceCMYK << >>]"
            " /Pat [/Pattern /DeviceRGB] /PatGray [/Pattern /DeviceGray]"
            " /Cal [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] /Self /Self"
            " /Loop " + loop_ref + " /Own " + own_ref + " /Named << /Inner /DeviceRGB >> >>";
        resources = pdf.Get(pdf.Add("<< /ColorSpace " + spaces + " >>"));
        recorder.Attach(context);
        context.document = &pdf.doc;
        context.resourceStack.PushUnique(resources);
    }

    // Each run starts from a fresh graphics state.
    std::vector<std::string> Run(const std::string& content) {
        recorder.lines.clear();
        context.stateStack.Clear();
        context.textStates.clear();
        EXPECT_TRUE(context.RunContentBuffer(content.data(), content.size()))
            << context.GetFailureText();
        return recorder.lines;
    }

    PdfObjectBuilder pdf;
    PoDoFo::PdfObject* resources = nullptr;
    CQB_PdfImportContext context;
    PdfTraceRecorder recorder;
};

TEST(PdfColorSpace, ColourOperatorsReportTheColourOnce) {
    ColorPage page;
    const double k77 = 77 / 255.0, k128 = 128 / 255.0;
    struct Case {
        const char* content;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"/DeviceRGB cs 0.2 0.5 0.9 sc", {"onFillRgb 0.2 0.5 0.9"}},
        {"/DeviceCMYK CS 0 1 0 0 SC", {cmyk_line("onStrokeRgb", 0, 1, 0, 0)}},
        {"/DeviceGray cs 0.5 scn", {"onFillRgb 0.5 0.5 0.5"}},
        {"/DeviceRGB cs 2 -1 0.5 sc", {"onFillRgb 1 0 0.5"}},
        // ICCBased N=4 whose bytes are no profile: bytes 51 0 0 127 through the plain formula.
        {"/Icc4 cs 0.2 0 0 0.5 scn", {rgb_line("onFillRgb", k77, k128, k128)}},
        {"/Icc4 cs 0.2 0 0 0.5 sc", {rgb_line("onFillRgb", k77, k128, k128)}},
        {"/Icc4 cs 0.2 0.3 scn", {"onFillRgb 0 1 0"}},
        {"/IccAlt CS 0 1 0 0 SC", {cmyk_line("onStrokeRgb", 0, 1, 0, 0)}},
        {"/Loop cs 0.2 0 0 0.5 scn", {rgb_line("onFillRgb", k77, k128, k128)}},
        // Indexed: an index above hival takes the last entry; the extra lookup byte is unused.
        {"/Idx cs 0 sc 7 sc 1 scn", {"onFillRgb 1 0 0", "onFillRgb 0 1 0", "onFillRgb 0 1 0"}},
        {"/IdxLit cs 0 sc 1 sc", {"onFillRgb 1 0 0", "onFillRgb 0 1 0"}},
        {"/IdxShort cs 0 sc 1 sc 2 sc", {"onFillRgb 1 0 0", "onFillRgb 0 0 0", "onFillRgb 0 0 0"}},
        {"/IdxBig cs 0 sc", {"onFillRgb 0 0 0"}},
        {"/IdxIcc cs 0 sc", {packed_cmyk_line(0, 1, 0, 0)}},
        {"/IdxStream cs 1 sc", {rgb_line("onFillRgb", 0xC0 / 255.0, 0xC0 / 255.0, 0xC0 / 255.0)}},
        // A base that does not load leaves a one-entry palette of grey.
        {"/Own cs 0 sc", {rgb_line("onFillRgb", 0x41 / 255.0, 0x41 / 255.0, 0x41 / 255.0)}},
        // Separation: the full tint, lightened by a tint below 1.
        {"/Sep cs 1 scn", {cmyk_line("onFillRgb", 0, 0.5, 1, 0)}},
        {"/Sep cs scn", {cmyk_line("onFillRgb", 0, 0.5, 1, 0)}},
        {"/SepRed cs 0.5 scn", {cmyk_line("onFillRgb", 0, 0.5, 0.5, 0)}},
        {"/SepRed CS 0.5 SCN", {cmyk_line("onStrokeRgb", 0, 0.5, 0.5, 0)}},
        {"/SepRed cs 0 scn", {cmyk_line("onFillRgb", 0, 0, 0, 0)}},
        {"/SepCalc cs 1 scn", {cmyk_line("onFillRgb", 0, 1, 0, 0)}},
        {"/SepGray cs 0.25 scn", {"onFillRgb 0.75 0.75 0.75"}},
        // DeviceN operators change no colour.
        {"/DevN cs 0.1 0.2 0.3 scn", {"onFillRgb 0 0 0"}},
        // Uncoloured pattern components are reported; pattern names are not drawn here.
        {"/Pat cs 0.1 0.2 0.3 scn", {"onFillRgb 0.1 0.2 0.3"}},
        {"/PatGray cs 0.4 scn", {"onFillRgb 0.4 0.4 0.4"}},
        {"/Pat cs /P0 scn", {}},
        {"/Pattern cs /P0 scn 0.5 scn", {}},
        {"/Pat cs 0.1 0.2 0.3 sc", {}},
        {"/Cal cs 0.1 0.2 0.3 sc", {"onFillRgb 0.1 0.2 0.3"}},
        // Spaces that do not load stay black.
        {"/Self cs 1 0 0 sc", {"onFillRgb 0 0 0"}},
        {"/Nope cs 1 0 0 sc", {"onFillRgb 0 0 0"}},
        {"/Named cs 1 0 0 sc", {"onFillRgb 1 0 0"}},
        // Too few operands, or one that is no number: the operator is skipped.
        {"/DeviceRGB cs 1 0 sc", {}},
        {"/DeviceRGB cs 1 /x 0 sc", {}},
        {"1 0 0 sc 1 0 0 SCN", {}},
        {"0.5 cs (x) CS", {}},
        // Inside a text object the colour goes with the text.
        {"BT /DeviceRGB cs 1 0 0 sc ET", {"onBeginText", "onEndText"}},
        // A copy made by q keeps converting through the same profile.
        {"/Icc4 cs q 0.2 0 0 0.5 scn Q",
         {"onSaveState", rgb_line("onFillRgb", k77, k128, k128), "onRestoreState"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(page.Run(c.content), c.expected);
    }
}

TEST(PdfColorSpace, SpacesLoadIntoTheGraphicsState) {
    ColorPage page;
    page.Run("/DeviceCMYK CS 0 1 0 0 SC /Pattern cs");
    CQB_PdfGfxState* state = page.context.stateStack.Current();
    ASSERT_NE(state->strokeColorSpace, nullptr);
    const CQB_Color& c = state->strokeColorSpace->color;
    EXPECT_EQ(c.model, CQB_Color::kModelCmyk);
    EXPECT_EQ(c.cyan, 0);
    EXPECT_EQ(c.magenta, 1);
    EXPECT_EQ(c.yellow, 0);
    EXPECT_EQ(c.black, 0);
    ASSERT_NE(state->fillColorSpace, nullptr);
    EXPECT_EQ(state->fillColorSpace->family, CQB_PdfColorSpace::kFamilySpecial);
    EXPECT_EQ(state->fillColorSpace->specialKind, CQB_PdfColorSpace::kSpecialPattern);
    EXPECT_EQ(state->fillColorSpace->deviceModel, CQB_PdfColorSpace::kModelNone);

    // One profile, one transform, for every space of the page that uses it.
    page.Run("/Icc4 cs /Icc4 CS /IdxIcc cs");
    EXPECT_EQ(page.context.iccProfiles.size(), 1u);
    page.Run("/Icc4 cs /Icc4 CS");
    EXPECT_EQ(page.context.iccProfiles.size(), 1u);
    state = page.context.stateStack.Current();
    EXPECT_EQ(state->fillColorSpace->profiles, state->strokeColorSpace->profiles);
    ASSERT_NE(state->fillColorSpace->profiles, nullptr);
    EXPECT_EQ(state->fillColorSpace->profiles->fallback, &IccSimpleCmykToRgb);

    // Each resource is loaded once per run; later selections copy it, failures included.
    page.Run("/Sep cs /Sep CS /Sep cs /Self cs /Self cs /Nope cs 0.5 scn");
    EXPECT_EQ(page.context.colorSpaces.size(), 2u);
    state = page.context.stateStack.Current();
    EXPECT_EQ(state->strokeColorSpace->colorantName, "Spot");
    EXPECT_EQ(state->strokeColorSpace->tintC1, (std::vector<double>{0, 0.5, 1, 0}));

    page.Run("BT /DeviceRGB cs 1 0 0 sc");
    ASSERT_NE(page.context.OpenText(), nullptr);
    const auto& text_fill = page.context.OpenText()->graphics.fillColorSpace;
    ASSERT_NE(text_fill, nullptr);
    EXPECT_EQ(text_fill->color.red, 1);
    EXPECT_EQ(text_fill->usage, CQB_PdfColorSpace::kUsageFill);
}

TEST(PdfColorSpace, EmbeddedProfilesConvert) {
    ColorPage page;
    const std::vector<std::string> lines = page.Run("/Srgb cs 0.2 0.4 0.8 scn");
    ASSERT_EQ(lines.size(), 1u);
    double r = 0, g = 0, b = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "onFillRgb %lf %lf %lf", &r, &g, &b), 3);
    EXPECT_NEAR(r, 0.2, 2 / 255.0);
    EXPECT_NEAR(g, 0.4, 2 / 255.0);
    EXPECT_NEAR(b, 0.8, 2 / 255.0);
    const CQB_PdfColorSpace* space = page.context.stateStack.Current()->fillColorSpace.get();
    ASSERT_NE(space->profiles, nullptr);
    EXPECT_NE(space->profiles->transform, nullptr);
}

TEST(PdfColorSpace, ReadersTakeTheirOperands) {
    CQB_PdfImportContext context;
    PdfTraceRecorder recorder;
    recorder.Attach(context);
    auto operands = [](std::initializer_list<double> values) {
        Operands out;
        out.emplace_back(PoDoFo::PdfName("below"));
        for (const double v : values) {
            out.emplace_back(v);
        }
        return out;
    };

    CQB_PdfColorSpace rgb(&context, CQB_PdfColorSpace::kUsageFill);
    ASSERT_TRUE(rgb.LoadByName("DeviceRGB", nullptr));
    Operands ops = operands({0.2, 0.5, 0.9});
    EXPECT_TRUE(rgb.SetDeviceColor(ops));
    EXPECT_EQ(ops.size(), 1u);
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"onFillRgb 0.2 0.5 0.9"});

    CQB_PdfColorSpace cmyk(&context, CQB_PdfColorSpace::kUsageStroke);
    ASSERT_TRUE(cmyk.LoadByName("DeviceCMYK", nullptr));
    ops = operands({0, 1, 0, 0});
    recorder.lines.clear();
    EXPECT_TRUE(cmyk.SetDeviceColor(ops));
    EXPECT_EQ(cmyk.color.model, CQB_Color::kModelCmyk);
    EXPECT_EQ(recorder.lines, std::vector<std::string>{cmyk_line("onStrokeRgb", 0, 1, 0, 0)});

    PdfObjectBuilder pdf;
    const std::string bad = pdf.AddStream("<< /N 4 >>", "not a profile");
    CQB_PdfColorSpace icc(&context, CQB_PdfColorSpace::kUsageFill);
    ASSERT_TRUE(icc.Load(pdf.Get(pdf.Add("[/ICCBased " + bad + "]")), pdf.Objects()));
    ops = operands({0.2, 0.3});
    EXPECT_FALSE(icc.SetIccColor(ops));
    EXPECT_EQ(ops.size(), 3u);
    EXPECT_EQ(icc.color.red, 0);
    EXPECT_EQ(icc.color.green, 1);
    EXPECT_EQ(icc.color.blue, 0);
    ops = operands({0.2, 0, 0, 0.5});
    EXPECT_TRUE(icc.SetIccColor(ops));
    EXPECT_EQ(ops.size(), 1u);
    EXPECT_DOUBLE_EQ(icc.color.red, 77 / 255.0);
    EXPECT_DOUBLE_EQ(icc.color.green, 128 / 255.0);
    EXPECT_EQ(icc.color.model, CQB_Color::kModelRgb);
    // Bytes of the other sizes of N, and N outside 1, 3, 4.
    for (const char* n : {"<< /N 2 >>", "<< /N 4.5 >>", "<< >>"}) {
        CQB_PdfColorSpace wrong(&context, CQB_PdfColorSpace::kUsageFill);
        EXPECT_FALSE(wrong.Load(
            pdf.Get(pdf.Add("[/ICCBased " + pdf.AddStream(n, "x") + "]")), pdf.Objects()))
            << n;
    }
}

TEST(PdfColorSpace, IndexedPalettes) {
    PdfObjectBuilder pdf;
    const std::string icc3 = pdf.AddStream("<< /N 3 >>", "no profile");
    const std::string icc1 = pdf.AddStream("<< /N 1 >>", "no profile");
    struct Case {
        std::string array;
        bool loads;
        std::vector<std::uint32_t> palette;
        std::int32_t model;
    };
    const Case cases[] = {
        {"[/Indexed /DeviceRGB 1 <FF000000FF000000FF>]", true, {0xFF, 0xFF00},
         CQB_PdfColorSpace::kModelRgb},
        {"[/Indexed /DeviceRGB 1 (\\377\\000\\000\\000\\377\\000)]", true, {0xFF, 0xFF00},
         CQB_PdfColorSpace::kModelRgb},
        {"[/Indexed /DeviceRGB 2 <FF0000>]", true, {0xFF, 0, 0}, CQB_PdfColorSpace::kModelRgb},
        {"[/Indexed /DeviceGray 1 <80FF>]", true, {0x808080, 0xFFFFFF},
         CQB_PdfColorSpace::kModelGray},
        {"[/Indexed /DeviceRGB 1 /NotData]", true, {0, 0}, CQB_PdfColorSpace::kModelRgb},
        // ICCBased bases give their bytes as RGB or grey; the profile is not applied.
        {"[/Indexed [/ICCBased " + icc3 + "] 0 <102030>]", true, {0x302010},
         CQB_PdfColorSpace::kModelRgb},
        {"[/Indexed " + pdf.Add("[/ICCBased " + icc1 + "]") + " 1 <2040>]", true,
         {0x202020, 0x404040}, CQB_PdfColorSpace::kModelGray},
        {"[/Indexed /Unknown 0 <40>]", true, {0x404040}, CQB_PdfColorSpace::kModelGray},
        {"[/Indexed /Unknown 1 <40>]", false, {0, 0}, CQB_PdfColorSpace::kModelNone},
        {"[/Indexed /DeviceRGB 256 <FF>]", false, {}, CQB_PdfColorSpace::kModelNone},
        {"[/Indexed /DeviceRGB -1 <FF>]", false, {}, CQB_PdfColorSpace::kModelNone},
        {"[/Indexed /DeviceRGB 1]", false, {}, CQB_PdfColorSpace::kModelNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.array);
        CQB_PdfColorSpace space(nullptr, CQB_PdfColorSpace::kUsageFill);
        EXPECT_EQ(space.Load(pdf.Get(pdf.Add(c.array)), pdf.Objects()), c.loads);
        EXPECT_EQ(space.palette, c.palette);
        EXPECT_EQ(space.deviceModel, c.model);
    }
    CQB_PdfColorSpace space(nullptr, CQB_PdfColorSpace::kUsageFill);
    ASSERT_TRUE(space.Load(pdf.Get(pdf.Add(cases[0].array)), pdf.Objects()));
    EXPECT_EQ(space.PaletteEntry(7), 0xFF00u);
    EXPECT_EQ(space.PaletteEntry(-3), 0xFFu);
}

TEST(PdfColorSpace, SeparationFullTint) {
    PdfObjectBuilder pdf;
    const std::string tint = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.5 1 0] /N 1 >>";
    CQB_PdfColorSpace cmyk(nullptr, CQB_PdfColorSpace::kUsageFill);
    ASSERT_TRUE(cmyk.Load(pdf.Get(pdf.Add("[/Separation /Spot /DeviceCMYK " + tint + "]")),
                          pdf.Objects()));
    EXPECT_EQ(cmyk.colorantName, "Spot");
    EXPECT_EQ(cmyk.tintC1, (std::vector<double>{0, 0.5, 1, 0}));
    double r = 0, g = 0, b = 0;
    CmykToRgb(0, 0.5, 1, 0, r, g, b);
    EXPECT_DOUBLE_EQ(cmyk.color.red, r);
    EXPECT_DOUBLE_EQ(cmyk.color.green, g);
    EXPECT_DOUBLE_EQ(cmyk.color.blue, b);

    // A referenced tint transform gives its value at 1 as well.
    CQB_PdfColorSpace referenced(nullptr, CQB_PdfColorSpace::kUsageFill);
    ASSERT_TRUE(referenced.Load(
        pdf.Get(pdf.Add("[/Separation /Spot /DeviceCMYK " + pdf.Add(tint) + "]")), pdf.Objects()));
    EXPECT_EQ(referenced.color.model, CQB_Color::kModelCmyk);
    EXPECT_DOUBLE_EQ(referenced.color.yellow, 1);
    EXPECT_DOUBLE_EQ(referenced.color.red, r);

    // A tint transform without /FunctionType still gives its C1 as the full tint.
    CQB_PdfColorSpace bare(nullptr, CQB_PdfColorSpace::kUsageFill);
    ASSERT_TRUE(bare.Load(pdf.Get(pdf.Add("[/Separation /S /DeviceCMYK << /C1 [0 0.5 1 0] >>]")),
                          pdf.Objects()));
    EXPECT_DOUBLE_EQ(bare.color.red, r);

    CQB_PdfColorSpace lab(nullptr, CQB_PdfColorSpace::kUsageFill);
    ASSERT_TRUE(lab.Load(
        pdf.Get(pdf.Add("[/Separation /L " + pdf.Add("[/Lab << /WhitePoint [0.9505 1 1.089] >>]") +
                        " << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [100 0 0] /N 1 >>]")),
        pdf.Objects()));
    EXPECT_EQ(lab.cieKind, CQB_PdfColorSpace::kCieLab);
    EXPECT_NEAR(lab.color.red, 1, 0.01);
    EXPECT_NEAR(lab.color.green, 1, 0.01);
    EXPECT_NEAR(lab.color.blue, 1, 0.01);
    EXPECT_EQ(lab.labRange, (std::array<double, 4>{-100, 100, -100, 100}));

    CQB_PdfColorSpace red(nullptr, CQB_PdfColorSpace::kUsageFill);
    ASSERT_TRUE(red.Load(pdf.Get(pdf.Add("[/Separation /R /DeviceCMYK << /FunctionType 2 "
                                         "/Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>]")),
                         pdf.Objects()));
    const CQB_Color half = red.TintedColor(0.5);
    EXPECT_EQ(half.model, CQB_Color::kModelCmyk);
    EXPECT_DOUBLE_EQ(half.cyan, 0);
    EXPECT_DOUBLE_EQ(half.magenta, 0.5);
    EXPECT_DOUBLE_EQ(half.yellow, 0.5);
    EXPECT_DOUBLE_EQ(half.black, 0);

    // Neither CMYK nor Lab with a white point: the tint shows as grey.
    for (const char* alternate : {"/DeviceRGB", "[/Lab << >>]", "/Nothing"}) {
        SCOPED_TRACE(alternate);
        CQB_PdfColorSpace gray(nullptr, CQB_PdfColorSpace::kUsageFill);
        ASSERT_TRUE(gray.Load(pdf.Get(pdf.Add(std::string("[/Separation /G ") + alternate +
                                              " << /C1 [1] >>]")),
                              pdf.Objects()));
        EXPECT_TRUE(gray.tintAsGray);
        EXPECT_DOUBLE_EQ(gray.TintedColor(0.25).red, 0.75);
        EXPECT_DOUBLE_EQ(gray.TintedColor(1).green, 0);
    }
    CQB_PdfColorSpace shorter(nullptr, CQB_PdfColorSpace::kUsageFill);
    EXPECT_FALSE(shorter.Load(pdf.Get(pdf.Add("[/Separation /G /DeviceCMYK]")), pdf.Objects()));
}

TEST(PdfColorSpace, SpotColorantNames) {
    struct Case {
        const char* name;
        std::int32_t model;
        std::array<double, 4> cmyk;
        std::array<double, 3> rgb;
    };
    const Case cases[] = {
        // The last pair has no blank after it, so K is not applied.
        {"C=0 M=100 Y=0 K=50", CQB_Color::kModelCmyk, {0, 1, 0, 0}, {}},
        {"C=0 M=100 Y=0 K=50 ", CQB_Color::kModelCmyk, {0, 1, 0, 0.5}, {}},
        {"c=20\tm=40 ", CQB_Color::kModelCmyk, {0.2, 0.4, 0, 0}, {}},
        {"R=100 G=50 B=0 ", CQB_Color::kModelRgb, {}, {1, 0.5, 0}},
        {"PANTONE 185 C", CQB_Color::kModelCmyk, {0, 0, 0, 0}, {}},
        {"X=10 C=x ", CQB_Color::kModelCmyk, {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQB_PdfSpotColorant spot;
        spot.SetFromName(c.name);
        EXPECT_EQ(spot.name, c.name);
        EXPECT_EQ(spot.color.model, c.model);
        if (c.model == CQB_Color::kModelCmyk) {
            EXPECT_DOUBLE_EQ(spot.color.cyan, c.cmyk[0]);
            EXPECT_DOUBLE_EQ(spot.color.magenta, c.cmyk[1]);
            EXPECT_DOUBLE_EQ(spot.color.yellow, c.cmyk[2]);
            EXPECT_DOUBLE_EQ(spot.color.black, c.cmyk[3]);
        } else {
            EXPECT_DOUBLE_EQ(spot.color.red, c.rgb[0]);
            EXPECT_DOUBLE_EQ(spot.color.green, c.rgb[1]);
            EXPECT_DOUBLE_EQ(spot.color.blue, c.rgb[2]);
        }
    }
}

TEST(PdfColorSpace, DeviceNComponents) {
    PdfObjectBuilder pdf;
    CQB_PdfColorSpace space(nullptr, CQB_PdfColorSpace::kUsageFill);
    ASSERT_TRUE(space.Load(
        pdf.Get(pdf.Add("[/DeviceN [/Cyan /C=0#20M=100#20Y=0#20K=0#20 /Black] /DeviceCMYK << >>]")),
        pdf.Objects()));
    EXPECT_EQ(space.colorantKinds, (std::vector<std::int32_t>{0, 4, 3}));
    ASSERT_EQ(space.spotColorants.count(1), 1u);
    EXPECT_EQ(space.spotColorants.at(1)->color.magenta, 1);
    space.SetComponent(0.5, 2);
    EXPECT_EQ(space.color.black, 0.5);
    EXPECT_EQ(space.color.model, CQB_Color::kModelCmyk);
    space.SetComponent(0.7, 1);  // a spot colorant
    space.SetComponent(0.7, 3);  // past the colorants
    EXPECT_EQ(space.color.cyan, 0);
    EXPECT_EQ(space.color.magenta, 0);
    space.SetComponent(0.25, 0);
    EXPECT_EQ(space.color.cyan, 0.25);

    std::string many = "[/DeviceN [";
    for (int i = 0; i < 33; ++i) {
        many += "/S" + std::to_string(i) + " ";
    }
    many += "] /DeviceCMYK << >>]";
    CQB_PdfColorSpace too_many(nullptr, CQB_PdfColorSpace::kUsageFill);
    EXPECT_FALSE(too_many.Load(pdf.Get(pdf.Add(many)), pdf.Objects()));

    // SetComponent on device spaces.
    CQB_PdfColorSpace rgb(nullptr, CQB_PdfColorSpace::kUsageFill);
    rgb.LoadByName("DeviceRGB", nullptr);
    rgb.SetComponent(0.5, 1);
    EXPECT_EQ(rgb.color.green, 0.5);
    CQB_PdfColorSpace gray(nullptr, CQB_PdfColorSpace::kUsageFill);
    gray.LoadByName("DeviceGray", nullptr);
    gray.SetComponent(0.3, 0);
    EXPECT_EQ(gray.color.blue, 0.3);
}

TEST(PdfColorSpace, CopiesKeepWhatTheColourNeeds) {
    PdfObjectBuilder pdf;
    const std::string bad = pdf.AddStream("<< /N 4 /Alternate /DeviceCMYK >>", "x");
    CQB_PdfColorSpace icc(nullptr, CQB_PdfColorSpace::kUsageFill);
    ASSERT_TRUE(icc.Load(pdf.Get(pdf.Add("[/ICCBased " + bad + "]")), pdf.Objects()));
    ASSERT_NE(icc.alternate, nullptr);
    CQB_PdfColorSpace copy(nullptr, CQB_PdfColorSpace::kUsageStroke);
    copy.CopyFrom(icc);
    EXPECT_EQ(copy.profiles, icc.profiles);
    ASSERT_NE(copy.alternate, nullptr);
    EXPECT_NE(copy.alternate.get(), icc.alternate.get());
    EXPECT_EQ(copy.alternate->usage, CQB_PdfColorSpace::kUsageStroke);
    EXPECT_EQ(copy.componentCount, 4);
    EXPECT_EQ(copy.usage, CQB_PdfColorSpace::kUsageStroke);

    // Named spaces of a form are copied when the resources do not hold the name.
    CQB_PdfNamedColorSpaces named;
    named["Form"] = std::make_unique<CQB_PdfColorSpace>(nullptr, CQB_PdfColorSpace::kUsageFill);
    named["Form"]->LoadByName("DeviceCMYK", nullptr);
    CQB_PdfColorSpace from_form(nullptr, CQB_PdfColorSpace::kUsageFill);
    EXPECT_TRUE(from_form.LoadByName("Form", nullptr, &named));
    EXPECT_EQ(from_form.deviceModel, CQB_PdfColorSpace::kModelCmyk);
    EXPECT_FALSE(from_form.LoadByName("Other", nullptr, &named));
}

// A written file: the ColorSpace category by reference, the profile and tint program
// compressed; the page's profiles go with the page.
TEST(PdfColorSpace, AWrittenPageShowsItsColours) {
    tarnix::test::TempFolder temp;
    tarnix::test::PdfBuilder files;
    files.AddPage("/Icc cs 0.2 0.4 0.8 scn /Sep CS 0.5 SCN /Idx cs 1 sc");
    PoDoFo::PdfObject* profile = files.doc.GetObjects().CreateObject();
    profile->GetDictionary().AddKey(PoDoFo::PdfName("N"), static_cast<PoDoFo::pdf_int64>(3));
    const std::string bytes = srgb_profile();
    profile->GetStream()->Set(bytes.data(), static_cast<PoDoFo::pdf_long>(bytes.size()));
    PoDoFo::PdfObject* tint = files.doc.GetObjects().CreateObject(PdfObjectBuilder::Parse(
        "<< /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1] >>"));
    tint->GetStream()->Set("{0 exch 0 0}");
    const auto ref = [](PoDoFo::PdfObject* o) {
        return std::to_string(o->Reference().ObjectNumber()) + " 0 R";
    };
    PoDoFo::PdfObject* spaces = files.doc.GetObjects().CreateObject(PdfObjectBuilder::Parse(
        "<< /Icc [/ICCBased " + ref(profile) + "] /Sep [/Separation /M /DeviceCMYK " + ref(tint) +
        "] /Idx [/Indexed /DeviceGray 1 <00FF>] >>"));
    PdfBuilder::Resources(files.doc.GetPage(0))
        .AddKey(PoDoFo::PdfName("ColorSpace"), spaces->Reference());
    files.Write(temp.at("colours.pdf"));

    CQB_PdfImportContext context;
    PdfTraceRecorder recorder;
    recorder.Attach(context);
    const std::string path = temp.at("colours.pdf");
    ASSERT_TRUE(context.RunPage(CQB_FilePath(std::wstring(path.begin(), path.end()).c_str()), 0))
        << context.GetFailureText();
    ASSERT_EQ(recorder.lines.size(), 4u);
    double r = 0, g = 0, b = 0;
    ASSERT_EQ(std::sscanf(recorder.lines[1].c_str(), "onFillRgb %lf %lf %lf", &r, &g, &b), 3);
    EXPECT_NEAR(r, 0.2, 2 / 255.0);
    EXPECT_NEAR(g, 0.4, 2 / 255.0);
    EXPECT_NEAR(b, 0.8, 2 / 255.0);
    EXPECT_EQ(recorder.lines[2], cmyk_line("onStrokeRgb", 0, 0.5, 0, 0));
    EXPECT_EQ(recorder.lines[3], "onFillRgb 1 1 1");
    EXPECT_TRUE(context.iccProfiles.empty());
}

}  // namespace

// lcms2.h defines these as macros; they would hide the platform's own constants from the next file
// of a unity batch.
#undef TRUE
#undef FALSE
