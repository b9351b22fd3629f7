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
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) {
            out.append(buffer, n);
        }
        pclose(p);
    }
    return out;
}

bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A 3 x 2 picture of `c` bytes a pixel, every byte different.
Bytes picture(int c) {
    Bytes b(std::size_t(3 * 2 * c));
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = std::uint8_t(17 + 37 * i);
    }
    return b;
}

TEST(TiffWriter, TagsAsTiffinfoReadsThem) {
    if (!have("tiffinfo")) {
        GTEST_SKIP() << "tiffinfo (libtiff-tools) is not installed";
    }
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
        Bytes px = picture(c.bits / 8);
        ASSERT_TRUE(SaveTiffFile(3, 2, c.bits, c.dpi, px.data(), CQB_FilePath(temp.wat("a.tif"))));
        std::string info = run("tiffinfo " + temp.at("a.tif") + " 2>&1");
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
    if (!have("convert")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    tarnix::test::TempFolder temp;
    struct Case {
        int bits;
        const char* format;
    } cases[] = {{32, "rgba"}, {24, "rgb"}, {8, "gray"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Bytes px = picture(c.bits / 8);
        if (c.bits == 32) {
            px[3] = 0;  // a fully transparent pixel keeps its colour
            px[7] = 128;
        }
        ASSERT_TRUE(SaveTiffFile(3, 2, c.bits, 96, px.data(), CQB_FilePath(temp.wat("b.tif"))));
        std::string out =
            run("convert " + temp.at("b.tif") + " -depth 8 " + c.format + ":- 2>/dev/null");
        EXPECT_EQ(Bytes(out.begin(), out.end()), px);
    }
}

TEST(TiffWriter, RefusalsLeaveTheTarget) {
    tarnix::test::TempFolder temp;
    temp.write("keep.tif", "old");
    CQB_FilePath keep(temp.wat("keep.tif"));
    Bytes px = picture(4);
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
