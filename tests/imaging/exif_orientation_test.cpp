// EXIF orientation: both byte orders, values out of range, missing tags, and the 128000-byte
// window at the start of the file.
#include "imaging/codecs/exif_orientation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void exif_put16(Bytes& b, unsigned v, bool big) {
    b.push_back(std::uint8_t(big ? v >> 8 : v));
    b.push_back(std::uint8_t(big ? v : v >> 8));
}

void exif_put32(Bytes& b, std::uint32_t v, bool big) {
    exif_put16(b, big ? v >> 16 : v & 0xFFFF, big);
    exif_put16(b, big ? v & 0xFFFF : v >> 16, big);
}

// An APP1 payload with IFD 0 holding one SHORT entry (tag, value).
Bytes exif_payload(bool big, unsigned tag, unsigned value) {
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    b.push_back(big ? 'M' : 'I');
    b.push_back(big ? 'M' : 'I');
    exif_put16(b, 42, big);
    exif_put32(b, 8, big);  // IFD 0 right after the header
    exif_put16(b, 1, big);  // one entry
    exif_put16(b, tag, big);
    exif_put16(b, 3, big);  // SHORT
    exif_put32(b, 1, big);  // one value
    exif_put16(b, value, big);
    exif_put16(b, 0, big);  // padding of the 4-byte value field
    exif_put32(b, 0, big);  // no next IFD
    return b;
}

void segment(Bytes& file, std::uint8_t marker, const Bytes& payload) {
    file.push_back(0xFF);
    file.push_back(marker);
    exif_put16(file, unsigned(payload.size() + 2), true);
    file.insert(file.end(), payload.begin(), payload.end());
}

// Start of image, `padding_before` bytes of APP3 segments, the APP1 (if any), then
// `padding_after` bytes of APP3 and an end-of-image marker: what the reader looks at.
Bytes jpeg_file(const Bytes& app1, std::size_t padding_before, std::size_t padding_after) {
    Bytes f = {0xFF, 0xD8};
    auto pad = [&f](std::size_t n) {
        while (n > 0) {
            std::size_t chunk = std::min<std::size_t>(n, 60000);
            segment(f, 0xE3, Bytes(chunk, 0x55));
            n -= chunk;
        }
    };
    pad(padding_before);
    if (!app1.empty()) {
        segment(f, 0xE1, app1);
    }
    pad(padding_after);
    f.push_back(0xFF);
    f.push_back(0xD9);
    return f;
}

}  // namespace

TEST(JpegExif, OrientationFromTheFile) {
    struct Case {
        const char* name;
        Bytes file;
        bool found;
        int orientation;
    };
    const Case cases[] = {
        {"Intel order, 6", jpeg_file(exif_payload(false, 274, 6), 0, 0), true, 6},
        {"Motorola order, 3", jpeg_file(exif_payload(true, 274, 3), 0, 0), true, 3},
        {"8", jpeg_file(exif_payload(false, 274, 8), 0, 0), true, 8},
        {"9 is out of range", jpeg_file(exif_payload(false, 274, 9), 0, 0), true, 0},
        {"0 is out of range", jpeg_file(exif_payload(true, 274, 0), 0, 0), true, 0},
        {"no orientation tag", jpeg_file(exif_payload(false, 296, 2), 0, 0), true, 0},
        {"no EXIF", jpeg_file({}, 0, 0), false, 0},
        {"short file read whole", jpeg_file(exif_payload(false, 274, 5), 120000, 0), true, 5},
        {"long file, EXIF early", jpeg_file(exif_payload(false, 274, 7), 0, 200000), true, 7},
        {"EXIF past the window", jpeg_file(exif_payload(false, 274, 7), 130000, 0), false, 0},
    };
    tarnix::test::TempFolder temp;
    const std::string path = temp.at("photo.jpg");
    for (const Case& c : cases) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(c.file.data(), 1, c.file.size(), f);
        std::fclose(f);
        CQB_JpegExifInfo info;
        EXPECT_EQ(info.Load(CQB_FilePath(temp.wat("photo.jpg"))), c.found) << c.name;
        EXPECT_EQ(info.GetOrientation(), c.orientation) << c.name;
    }
    CQB_JpegExifInfo info;
    EXPECT_FALSE(info.Load(CQB_FilePath()));
    EXPECT_FALSE(info.Load(CQB_FilePath(temp.wat("missing.jpg"))));
    EXPECT_EQ(info.GetOrientation(), 0);
}
