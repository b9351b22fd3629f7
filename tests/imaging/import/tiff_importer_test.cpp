// The TIFF importer's colours with unassociated alpha: the program's own exports and
// ImageMagick's files read back as written, not multiplied by alpha.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "imaging/codecs/tiff_writer.h"
#include "imaging/import/media_importer.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every byte of `got` within `tolerance` of `want`; the first difference is reported.
void expect_pixels_near(const Bytes& got, const Bytes& want, int tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_LE(std::abs(int(got[i]) - int(want[i])), tolerance)
            << "byte " << i << " (pixel " << i / 4 << ", channel " << i % 4 << ")";
    }
}

Bytes tiff_loaded(const tarnix::test::TempFolder& temp, const std::string& name) {
    CQB_MediaImporterTiff tiff;
    if (!tiff.Load(CQB_FilePath(temp.wat(name))) || tiff.GetBitsPerPixel() != 32) {
        return {};
    }
    int w = 0, h = 0;
    tiff.GetSize(w, h);
    const std::uint8_t* p = tiff.GetPixels();
    return Bytes(p, p + std::size_t(w) * h * 4);
}

// A little-endian TIFF of one grey strip: its header declares width x height, its strip holds
// `data`.
Bytes grey_strip_tiff(std::uint32_t width, std::uint32_t height, std::uint16_t compression,
                      const Bytes& data) {
    Bytes out = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put = [&out](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(std::uint8_t(value >> (8 * i)));
        }
    };
    const std::uint32_t data_at = 8 + 2 + 9 * 12 + 4;
    const std::uint32_t entries[9][3] = {
        {256, 4, width}, {257, 4, height},  {258, 3, 8},      {259, 3, compression},
        {262, 3, 1},     {273, 4, data_at}, {277, 3, 1},      {278, 4, height},
        {279, 4, std::uint32_t(data.size())},
    };
    put(9, 2);
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(1, 4);
        put(e[2], 4);  // a SHORT sits in the first two bytes, the rest zero
    }
    put(0, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Strips that cannot hold the picture's samples are refused before its raster is allocated.
TEST(TiffImporter, PicturesLargerThanTheirStoredDataAreRefused) {
    tarnix::test::TempFolder temp;
    struct Case {
        const char* name;
        Bytes file;
        bool loads;
    };
    const Case cases[] = {
        {"whole strip", grey_strip_tiff(3, 2, 1, {0, 50, 100, 150, 200, 250}), true},
        {"a strip short of the rows", grey_strip_tiff(3, 2, 1, {0, 50, 100, 150, 200}), false},
        {"16000 x 16000 from six bytes", grey_strip_tiff(16000, 16000, 1, Bytes(6, 7)), false},
        {"PackBits past 64:1", grey_strip_tiff(16000, 16000, 32773, Bytes(64, 0x81)), false},
        {"PackBits run", grey_strip_tiff(128, 1, 32773, {0x81, 9}), true},
    };
    for (const Case& c : cases) {
        temp.write("case.tif", std::string(c.file.begin(), c.file.end()));
        CQB_MediaImporterTiff tiff;
        EXPECT_EQ(tiff.Load(CQB_FilePath(temp.wat("case.tif"))), c.loads) << c.name;
        EXPECT_EQ(tiff.GetPixels() != nullptr, c.loads) << c.name;
    }
}

TEST(TiffImporter, OwnExportsWithAlphaReadBack) {
    tarnix::test::TempFolder temp;
    // Colours at alpha 128 and 10 (where multiplying would leave 2 of 45), 0 and 255.
    const Bytes px = {45,  200, 7, 128, 45, 90, 250, 10,  13, 14, 15, 0,
                      255, 128, 1, 255, 99, 98, 97,  128, 1,  2,  3,  10};
    ASSERT_TRUE(SaveTiffFile(3, 2, 32, 72, px.data(), CQB_FilePath(temp.wat("a.tif"))));
    expect_pixels_near(tiff_loaded(temp, "a.tif"), px, 1);
}

TEST(TiffImporter, ImageMagickRgbaMatchesItsDump) {
    ASSERT_TOOL("convert", "imagemagick");
    tarnix::test::TempFolder temp;
    const std::string file = temp.at("im.tif");
    tarnix::test::command_output(
        "convert -size 7x5 'gradient:rgba(250,40,90,0.05)-rgba(10,250,30,0.9)' -depth 8 "
        "-define tiff:alpha=unassociated '" +
        file + "' 2>&1");
    const std::string dump =
        tarnix::test::command_output("convert '" + file + "' -depth 8 rgba:- 2>/dev/null");
    ASSERT_EQ(dump.size(), 7u * 5 * 4);
    expect_pixels_near(tiff_loaded(temp, "im.tif"), Bytes(dump.begin(), dump.end()), 1);
}

}  // namespace
