// JPEG pictures decoded for a thumbnail box: libjpeg's reductions as far as they still cover the
// fitted picture, through the codec and the JPEG importer.
#include "imaging/codecs/jpeg_codec.h"
#include "imaging/import/media_importer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "tests/support/temp_folder.h"

#include <jpeglib.h>

#include "tests/support/jpeg_bytes.h"

namespace {

TEST(JpegFitDecode, ReducesAsFarAsTheFittedPictureAllows) {
    struct Case {
        int width, height, box;
        std::uint32_t decoded_width, decoded_height;
    };
    const Case cases[] = {
        {400, 200, 100, 100, 50},     // 1/4 is exactly the fit
        {2000, 1500, 100, 250, 188},  // 1/8, rounded up
        {90, 90, 100, 90, 90},        // smaller than the box: full size
        {150, 150, 100, 150, 150},    // 1/2 would be too small
        {60, 240, 100, 30, 120},      // 1/2 still covers 25 by 100
    };
    tarnix::test::TempFolder temp;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(c.width) * c.height * 3, 90);
        temp.write("p.jpg", tarnix::test::encode_jpeg_rgb(rgb, c.width, c.height, 90));
        const CQB_FilePath path(temp.wat("p.jpg"));
        CQB_ImageJpg image;
        ASSERT_TRUE(LoadJpegFileToFit(image, path, c.box, c.box)) << c.width;
        EXPECT_EQ(image.width, c.decoded_width) << c.width << "x" << c.height;
        EXPECT_EQ(image.height, c.decoded_height) << c.width << "x" << c.height;
        CQB_MediaImporterJpg importer;
        importer.SetDecodeBox(c.box, c.box);
        ASSERT_TRUE(importer.Load(path));
        int w = 0, h = 0;
        importer.GetSize(w, h);
        EXPECT_EQ(w, static_cast<int>(c.decoded_width)) << c.width;
        EXPECT_EQ(h, static_cast<int>(c.decoded_height)) << c.width;
    }
}

}  // namespace
