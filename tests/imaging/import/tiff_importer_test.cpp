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
void expect_near(const Bytes& got, const Bytes& want, int tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_LE(std::abs(int(got[i]) - int(want[i])), tolerance)
            << "byte " << i << " (pixel " << i / 4 << ", channel " << i % 4 << ")";
    }
}

Bytes loaded(const tarnix::test::TempFolder& temp, const std::string& name) {
    CQB_MediaImporterTiff tiff;
    if (!tiff.Load(CQB_FilePath(temp.wat(name))) || tiff.GetBitsPerPixel() != 32) {
        return {};
    }
    int w = 0, h = 0;
    tiff.GetSize(w, h);
    const std::uint8_t* p = tiff.GetPixels();
    return Bytes(p, p + std::size_t(w) * h * 4);
}

TEST(TiffImporter, OwnExportsWithAlphaReadBack) {
    tarnix::test::TempFolder temp;
    // Colours at alpha 128 and 10 (where multiplying would leave 2 of 45), 0 and 255.
    const Bytes px = {45,  200, 7, 128, 45, 90, 250, 10,  13, 14, 15, 0,
                      255, 128, 1, 255, 99, 98, 97,  128, 1,  2,  3,  10};
    ASSERT_TRUE(SaveTiffFile(3, 2, 32, 72, px.data(), CQB_FilePath(temp.wat("a.tif"))));
    expect_near(loaded(temp, "a.tif"), px, 1);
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
    expect_near(loaded(temp, "im.tif"), Bytes(dump.begin(), dump.end()), 1);
}

}  // namespace
