// The TIFF writer: samples, alpha kind, resolution and absent fill order as tiffinfo reports them,
// and the pixels as ImageMagick reads them back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "imaging/codecs/tiff_writer.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using tarnix::test::command_output;

// A 3 x 2 picture of `c` bytes a pixel, every byte different.
Bytes tiff_picture(int c) {
    Bytes b(std::size_t(3 * 2 * c));
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = std::uint8_t(17 + 37 * i);
    }
    return b;
}

TEST(TiffWriter, TagsAsTiffinfoReadsThem) {
    ASSERT_TOOL("tiffinfo", "libtiff-tools");
    tarnix::test::TempFolder temp;
    struct Case {
        int bits;
        double dpi;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {32,
         72,
         {"Samples/Pixel: 4", "Extra Samples: 1<unassoc-alpha>", "Bits/Sample: 8",
          "Photometric Interpretation: RGB color", "Orientation: row 0 top, col 0 lhs",
          "Planar Configuration: single image plane", "Compression Scheme: None"},
         {"FillOrder", "<assoc-alpha>"}},
        {24,
         300,
         {"Samples/Pixel: 3", "Resolution: 300, 300 pixels/inch"},
         {"Extra Samples", "FillOrder"}},
        {8,
         150,
         {"Samples/Pixel: 1", "min-is-black", "Resolution: 150, 150 pixels/inch"},
         {"Extra Samples", "FillOrder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Bytes px = tiff_picture(c.bits / 8);
        ASSERT_TRUE(SaveTiffFile(3, 2, c.bits, c.dpi, px.data(), CQB_FilePath(temp.wat("a.tif"))));
        std::string info = command_output("tiffinfo " + temp.at("a.tif") + " 2>&1");
        for (const std::string& s : c.present) {
            EXPECT_NE(info.find(s), std::string::npos) << s << "\n" << info;
        }
        for (const std::string& s : c.absent) {
            EXPECT_EQ(info.find(s), std::string::npos) << s << "\n" << info;
        }
    }
}

// ImageMagick's own TIFF reading path, not libtiff's RGBA helper, gives back what was written.
TEST(TiffWriter, PixelsReadBackThroughImageMagick) {
    ASSERT_TOOL("convert", "imagemagick");
    tarnix::test::TempFolder temp;
    struct Case {
        int bits;
        const char* format;
    } cases[] = {{32, "rgba"}, {24, "rgb"}, {8, "gray"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Bytes px = tiff_picture(c.bits / 8);
        if (c.bits == 32) {
            px[3] = 0;  // a fully transparent pixel keeps its colour
            px[7] = 128;
        }
        ASSERT_TRUE(SaveTiffFile(3, 2, c.bits, 96, px.data(), CQB_FilePath(temp.wat("b.tif"))));
        std::string out = command_output("convert " + temp.at("b.tif") + " -depth 8 " + c.format +
                                         ":- 2>/dev/null");
        EXPECT_EQ(Bytes(out.begin(), out.end()), px);
    }
}

TEST(TiffWriter, RefusalsLeaveTheTarget) {
    tarnix::test::TempFolder temp;
    temp.write("keep.tif", "old");
    CQB_FilePath keep(temp.wat("keep.tif"));
    Bytes px = tiff_picture(4);
    EXPECT_FALSE(SaveTiffFile(3, 2, 16, 72, px.data(), keep));
    EXPECT_FALSE(SaveTiffFile(0, 2, 32, 72, px.data(), keep));
    EXPECT_FALSE(SaveTiffFile(3, 2, 32, 72, nullptr, keep));
    EXPECT_FALSE(SaveTiffFile(3, 2, 32, -1, px.data(), keep));
    EXPECT_FALSE(SaveTiffFile(3, 2, 32, 72, px.data(), CQB_FilePath()));
    EXPECT_FALSE(SaveTiffFile(3, 2, 32, 72, px.data(), CQB_FilePath(temp.wat("no/x.tif"))));
    EXPECT_EQ(temp.read("keep.tif"), "old");
    ASSERT_TRUE(SaveTiffFile(3, 2, 32, 72, px.data(), keep));
    EXPECT_EQ(temp.read("keep.tif").substr(0, 2), "II");
}

}  // namespace
