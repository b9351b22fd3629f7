// The PostScript importer over gradients and pictures: shading patterns on fills, shfill inside
// a clip, and picture objects placed behind the drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/text/color.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/objects/object.h"
#include "formats/foreign/postscript/ps_importer.h"
#include "tests/formats/pdf/pdf_file_path.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* kPsPictureImportHeader =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 144\n";

// Red to blue along the x axis, 0 to 100 points.
constexpr const char* kPsPictureImportAxial =
    "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
    "/Function << /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [ << "
    "/FunctionType 2 /Domain [0 1] /N 1 /C0 [1 0 0] /C1 [0 0 1] >> ] >> >> >> matrix "
    "makepattern setpattern\n";

std::unique_ptr<CQB_VemoObject> ps_picture_import(const std::string& drawing) {
    tarnix::test::TempFolder temp;
    temp.write("drawing.eps", std::string(kPsPictureImportHeader) + drawing);
    CQB_VemoObjectImporterPs importer;
    std::unique_ptr<CQB_VemoObject> group =
        importer.ImportFile(pdf_test::file_path(temp.at("drawing.eps")), 0);
    EXPECT_FALSE(importer.HasPendingPattern()) << "nothing of the run is kept";
    return group;
}

std::uint32_t ps_picture_fill_type(const CQB_VemoObject& o) {
    std::uint32_t type = 99;
    o.GetFillType(&type);
    return type;
}

}  // namespace

TEST(PsImporterPictures, ShadingPatternsBecomeGradientFills) {
    struct Case {
        const char* what;
        std::string drawing;
        std::uint32_t fill_type;
        std::uint32_t colour;
    };
    const std::string square = "10 10 moveto 110 10 lineto 110 60 lineto 10 60 lineto closepath ";
    const Case cases[] = {
        {"fill with the pattern", kPsPictureImportAxial + square + "fill\n", kFillGradient, 0},
        {"eofill with the pattern", kPsPictureImportAxial + square + "eofill\n", kFillGradient, 0},
        {"a colour after the pattern", kPsPictureImportAxial + ("1 0 0 setrgbcolor " + square) +
                                           "fill\n",
         kFillColor, 0x0000FF},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQB_VemoObject> group = ps_picture_import(c.drawing);
        ASSERT_TRUE(group) << c.what;
        ASSERT_EQ(group->children.size(), 1u) << c.what;
        CQB_VemoObject& shape = *group->children[0];
        EXPECT_EQ(ps_picture_fill_type(shape), c.fill_type) << c.what;
        if (c.fill_type == kFillColor) {
            CQB_Color colour;
            shape.GetFillColor(&colour);
            EXPECT_EQ(colour.ToColorRef(), c.colour) << c.what;
            continue;
        }
        CQB_VemoGradient* gradient = nullptr;
        shape.GetGradient(&gradient);
        ASSERT_NE(gradient, nullptr) << c.what;
        EXPECT_EQ(gradient->type, CQB_VemoGradient::kLinear) << c.what;
        ASSERT_EQ(gradient->stops.size(), 2u) << c.what;
        EXPECT_EQ(gradient->stops[0]->color.ToColorRef(), 0x0000FFu) << c.what;
        EXPECT_EQ(gradient->stops[1]->color.ToColorRef(), 0xFF0000u) << c.what;
    }
}

TEST(PsImporterPictures, ShfillFillsTheClipAndNothingWithoutOne) {
    const std::string radial =
        "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [50 50 0 50 50 40] /Function << "
        "/FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [ << /FunctionType 2 "
        "/Domain [0 1] /N 1 /C0 0 /C1 1 >> ] >> >> shfill\n";
    std::unique_ptr<CQB_VemoObject> clipped = ps_picture_import(
        "10 10 moveto 90 10 lineto 90 90 lineto 10 90 lineto closepath clip\n" + radial);
    ASSERT_TRUE(clipped);
    ASSERT_EQ(clipped->children.size(), 1u);
    CQB_VemoObject& clip = *clipped->children[0];
    ASSERT_EQ(clip.children.size(), 2u) << "the shading's rectangle before the mask";
    CQB_VemoObject& rectangle = *clip.children[0];
    EXPECT_EQ(ps_picture_fill_type(rectangle), kFillGradient);
    CQB_VemoGradient* gradient = nullptr;
    rectangle.GetGradient(&gradient);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->type, CQB_VemoGradient::kRadial);
    const auto& box = rectangle.GetBounds();
    EXPECT_NEAR(box.x2 - box.x1, 80 * 96.0 / 72, 1e-6);

    std::unique_ptr<CQB_VemoObject> unclipped =
        ps_picture_import(radial + "0 0 moveto 10 10 lineto stroke\n");
    ASSERT_TRUE(unclipped);
    EXPECT_EQ(unclipped->children.size(), 1u) << "only the stroke";
}

TEST(PsImporterPictures, PicturesLieBehindTheDrawingAtTheirSize) {
    const auto picture = [](const char* matrix) {
        return std::string("0 0 moveto 200 0 lineto stroke\n72 72 scale /DeviceRGB "
                           "setcolorspace\n<< /ImageType 1 /Width 2 /Height 2 "
                           "/BitsPerComponent 8 /ImageMatrix ") +
               matrix +
               " /DataSource currentfile /ASCII85Decode filter >> image\n"
               "rr<$!rr<$!s8W*!~>\n";
    };
    std::unique_ptr<CQB_VemoObject> group = ps_picture_import(picture("[2 0 0 -2 0 2]"));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->children.size(), 2u);
    auto* image = dynamic_cast<CQB_VemoObjectImage*>(group->children[0].get());
    ASSERT_NE(image, nullptr) << "the picture is the first child";
    const auto& box = image->GetBounds();
    EXPECT_NEAR(box.x2 - box.x1, 96, 1e-6);
    EXPECT_NEAR(box.y2 - box.y1, 96, 1e-6);

    // Mended: a matrix that cannot be inverted places nothing.
    std::unique_ptr<CQB_VemoObject> degenerate = ps_picture_import(picture("[0 0 0 0 0 0]"));
    ASSERT_TRUE(degenerate);
    EXPECT_EQ(degenerate->children.size(), 1u) << "only the stroke";
}

// The scripted display run's fixture: the picture behind the gradient rectangle.
TEST(PsImporterPictures, TheGradientPictureFixture) {
    CQB_VemoObjectImporterPs importer;
    std::unique_ptr<CQB_VemoObject> group = importer.ImportFile(
        pdf_test::file_path(TARNIX_SOURCE_DIR "/tests/data/postscript/gradient_picture.eps"), 0);
    ASSERT_TRUE(group) << importer.GetFailureText();
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_NE(dynamic_cast<CQB_VemoObjectImage*>(group->children[0].get()), nullptr);
    EXPECT_EQ(ps_picture_fill_type(*group->children[1]), kFillGradient);
    const auto& box = group->GetBounds();
    EXPECT_NEAR(box.x2 - box.x1, 168 * 96.0 / 72, 1e-6);
}
