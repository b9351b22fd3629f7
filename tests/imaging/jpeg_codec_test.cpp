// JPEG codec: grey, RGB and CMYK decoding (Adobe inversion, embedded profile, plain formula), the
// size and profile bounds, short data, the encoders' density and length, a full disk, threads.
#include "imaging/codecs/jpeg_codec.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "core/files/file_path.h"
#include "tests/support/limited_child.h"
#include "tests/support/reference_tools.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct JpegSpec {
    int width = 16;
    int height = 16;
    int components = 3;
    J_COLOR_SPACE space = JCS_RGB;
    Bytes samples;
    bool adobe = true;          // CMYK only: libjpeg writes the Adobe marker unless told not to
    Bytes icc{};                // written as ICC_PROFILE chunks
    std::vector<Bytes> app2{};  // raw APP2 payloads
    int quality = 100;
    bool progressive = false;
};

// Encodes with libjpeg directly, as an outside program would.
Bytes make_jpeg(const JpegSpec& spec) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(spec.width);
    cinfo.image_height = JDIMENSION(spec.height);
    cinfo.input_components = spec.components;
    cinfo.in_color_space = spec.space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, spec.quality, TRUE);
    if (spec.components == 4 && !spec.adobe) {
        cinfo.write_Adobe_marker = FALSE;
    }
    if (spec.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    if (!spec.icc.empty()) {
        jpeg_write_icc_profile(&cinfo, spec.icc.data(), unsigned(spec.icc.size()));
    }
    for (const Bytes& m : spec.app2) {
        jpeg_write_marker(&cinfo, JPEG_APP0 + 2, m.data(), unsigned(m.size()));
    }
    std::size_t stride = std::size_t(spec.width) * spec.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(spec.samples.data() + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes result(out, out + size);
    std::free(out);
    return result;
}

// A picture of 16 x 16 blocks, each one flat colour (so the codec keeps it within a step).
Bytes blocks(int columns, const std::vector<Bytes>& colours) {
    int rows = int((colours.size() + columns - 1) / columns);
    int c = int(colours[0].size());
    Bytes s(std::size_t(columns) * 16 * rows * 16 * c);
    for (int y = 0; y < rows * 16; ++y) {
        for (int x = 0; x < columns * 16; ++x) {
            std::size_t b = std::size_t(y / 16) * columns + x / 16;
            const Bytes& colour = b < colours.size() ? colours[b] : colours[0];
            std::copy(colour.begin(), colour.end(),
                      s.begin() + (std::size_t(y) * columns * 16 + x) * c);
        }
    }
    return s;
}

Bytes noise(std::size_t n, std::uint32_t seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        b[i] = std::uint8_t(seed >> 24);
    }
    return b;
}

// A CMYK output profile whose inks tint the colour, so a transform shows in the result; `padding`
// bytes of a private tag make it as large as a test needs.
Bytes cmyk_profile_bytes(std::size_t padding = 0) {
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    // Version 2 stores the table as a plain lut16, which Little CMS saves without extra stages.
    cmsSetProfileVersion(p, 2.1);
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 3, 4, 3, nullptr);
    cmsStageSampleCLut16bit(
        clut,
        [](const cmsUInt16Number in[], cmsUInt16Number out[], void*) -> cmsInt32Number {
            double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0;
            double k = in[3] / 65535.0;
            cmsCIELab lab{95.0 * (1 - k) * (1 - 0.5 * std::max({c, m, y})), 50.0 * (m - c),
                          50.0 * (y - m)};
            cmsFloat2LabEncoded(out, &lab);
            return 1;
        },
        nullptr, 0);
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, clut);
    cmsWriteTag(p, cmsSigAToB0Tag, lut);
    cmsPipelineFree(lut);
    if (padding > 0) {
        Bytes filler(padding, 0x5A);
        cmsWriteRawTag(p, cmsTagSignature(0x74617270), filler.data(), cmsUInt32Number(padding));
    }
    cmsUInt32Number n = 0;
    cmsSaveProfileToMem(p, nullptr, &n);
    Bytes b(n);
    cmsSaveProfileToMem(p, b.data(), &n);
    cmsCloseProfile(p);
    return b;
}

// The profile's own colours: stored CMYK through Little CMS to its built-in sRGB.
Bytes through_profile(const Bytes& profile, const Bytes& cmyk) {
    cmsHPROFILE in = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
    cmsHPROFILE out = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_CMYK_8, out, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    Bytes rgb(cmyk.size() / 4 * 3);
    cmsDoTransform(t, cmyk.data(), rgb.data(), cmsUInt32Number(cmyk.size() / 4));
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return rgb;
}

// The centre pixel of block b of a picture `columns` blocks across.
Bytes block_colour(const CQB_Image& image, int columns, int b) {
    int c = image.bits_per_pixel / 8;
    std::size_t x = std::size_t(b % columns) * 16 + 8, y = std::size_t(b / columns) * 16 + 8;
    const std::uint8_t* p = image.pixels.get() + (y * image.width + x) * c;
    return Bytes(p, p + 3);
}

void expect_near(const Bytes& got, const Bytes& want, int tolerance, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(int(got[i]), int(want[i]), tolerance) << what << " channel " << i;
    }
}

CQB_FilePath file_path(const std::string& utf8) {
    return CQB_FilePath(std::wstring(utf8.begin(), utf8.end()));
}

void write_file(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

Bytes read_file(const std::string& path) {
    Bytes b;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            b.insert(b.end(), buf, buf + n);
        }
        std::fclose(f);
    }
    return b;
}

// The four CMYK test blocks as stored in an Adobe file (255 = no ink).
const std::vector<Bytes> adobe_cmyk = {
    {255, 255, 255, 255}, {0, 0, 0, 0}, {55, 255, 255, 255}, {215, 235, 195, 155}};

}  // namespace

TEST(JpegDecode, GreyBecomesEqualRgbFromMemoryAndFile) {
    Bytes grey(16 * 32);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        grey[i] = i < grey.size() / 2 ? 40 : 200;
    }
    Bytes jpeg = make_jpeg({16, 32, 1, JCS_GRAYSCALE, grey});
    tarnix::test::TempFolder temp;
    write_file(temp.at("grey.jpg"), jpeg);

    for (bool from_file : {false, true}) {
        CQB_ImageJpg image;
        ASSERT_TRUE(from_file ? image.LoadFile(file_path(temp.at("grey.jpg")))
                              : DecodeJpegToImage(image, jpeg.data(), jpeg.size()));
        EXPECT_EQ(image.error, 0);
        EXPECT_EQ(image.width, 16u);
        EXPECT_EQ(image.height, 32u);
        EXPECT_EQ(image.bits_per_pixel, 24);
        EXPECT_EQ(image.byte_size, 16u * 32 * 3);
        EXPECT_EQ(image.resolution_x, 72);
        for (std::size_t p = 0; p < 16 * 32; ++p) {
            const std::uint8_t* px = image.pixels.get() + 3 * p;
            ASSERT_EQ(px[0], px[1]);
            ASSERT_EQ(px[1], px[2]);
        }
        expect_near(block_colour(image, 1, 0), {40, 40, 40}, 2, "top");
        expect_near(block_colour(image, 1, 1), {200, 200, 200}, 2, "bottom");
    }
}

TEST(JpegDecode, CmykWithoutProfileUsesThePlainFormula) {
    struct Case {
        const char* name;
        bool adobe;
        std::vector<Bytes> stored;
        std::vector<Bytes> rgb;  // red = max(0, 255 - K - C) ... on the inks after inversion
    };
    const Case cases[] = {
        {"Adobe (inverted)",
         true,
         adobe_cmyk,
         {{255, 255, 255}, {0, 0, 0}, {55, 255, 255}, {115, 135, 95}}},
        {"plain",
         false,
         {{0, 0, 0, 0}, {0, 0, 0, 255}, {200, 0, 0, 0}, {40, 20, 60, 100}},
         {{255, 255, 255}, {0, 0, 0}, {55, 255, 255}, {115, 135, 95}}},
    };
    for (const Case& c : cases) {
        JpegSpec spec{32, 32, 4, JCS_CMYK, blocks(2, c.stored)};
        spec.adobe = c.adobe;
        Bytes jpeg = make_jpeg(spec);
        CQB_ImageJpg image;
        ASSERT_TRUE(DecodeJpegToImage(image, jpeg.data(), jpeg.size())) << c.name;
        EXPECT_EQ(image.bits_per_pixel, 32) << c.name;
        EXPECT_EQ(image.byte_size, 32u * 32 * 4) << c.name;
        for (int b = 0; b < 4; ++b) {
            expect_near(block_colour(image, 2, b), c.rgb[b], 2,
                        std::string(c.name) + " block " + std::to_string(b));
            EXPECT_EQ(image.pixels[(std::size_t(b / 2) * 16 * 32 + (b % 2) * 16) * 4 + 3], 255);
        }
    }
}

TEST(JpegDecode, CmykWithProfileGoesThroughItOnce) {
    const Bytes profile = cmyk_profile_bytes();
    const std::vector<Bytes> plain = {
        {0, 0, 0, 0}, {200, 30, 0, 0}, {0, 180, 90, 40}, {20, 40, 220, 120}};
    Bytes stored_plain;
    for (const Bytes& p : plain) {
        stored_plain.insert(stored_plain.end(), p.begin(), p.end());
    }
    ASSERT_FALSE(profile.empty());
    const Bytes expected = through_profile(profile, stored_plain);
    // A profile that bends colours this much cannot be mistaken for the plain formula.
    ASSERT_GT(std::abs(int(expected[3]) - 55), 10);

    for (bool adobe : {true, false}) {
        std::vector<Bytes> stored = plain;
        if (adobe) {
            for (Bytes& p : stored) {
                for (std::uint8_t& v : p) {
                    v = std::uint8_t(255 - v);
                }
            }
        }
        JpegSpec spec{32, 32, 4, JCS_CMYK, blocks(2, stored)};
        spec.adobe = adobe;
        spec.icc = profile;
        Bytes jpeg = make_jpeg(spec);
        CQB_ImageJpg image;
        ASSERT_TRUE(DecodeJpegToImage(image, jpeg.data(), jpeg.size()));
        for (int b = 0; b < 4; ++b) {
            expect_near(block_colour(image, 2, b),
                        Bytes(expected.begin() + 3 * b, expected.begin() + 3 * b + 3), 2,
                        std::string(adobe ? "Adobe" : "plain") + " block " + std::to_string(b));
        }
    }
}

TEST(JpegDecode, CmykWithProfileMatchesJpgicc) {
    ASSERT_TOOL("jpgicc", "liblcms2-utils");
    tarnix::test::TempFolder temp;
    JpegSpec spec{64, 32, 4, JCS_CMYK,
                  blocks(4, {{255, 255, 255, 255},
                             {55, 225, 255, 255},
                             {255, 75, 165, 215},
                             {235, 215, 35, 135},
                             {0, 0, 0, 0},
                             {128, 128, 128, 128},
                             {255, 255, 255, 0},
                             {10, 200, 100, 250}})};
    spec.icc = cmyk_profile_bytes();
    Bytes jpeg = make_jpeg(spec);
    write_file(temp.at("cmyk.jpg"), jpeg);
    std::string command =
        "jpgicc -q 100 '" + temp.at("cmyk.jpg") + "' '" + temp.at("rgb.jpg") + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Bytes reference = read_file(temp.at("rgb.jpg"));

    CQB_ImageJpg ours, theirs;
    ASSERT_TRUE(DecodeJpegToImage(ours, jpeg.data(), jpeg.size()));
    ASSERT_TRUE(DecodeJpegToImage(theirs, reference.data(), reference.size()));
    ASSERT_EQ(theirs.width, 64u);
    for (int b = 0; b < 8; ++b) {
        expect_near(block_colour(ours, 4, b), block_colour(theirs, 4, b), 2,
                    "block " + std::to_string(b));
    }
}

TEST(JpegDecode, RgbKeepsItsSamplesWhateverTheProfile) {
    const std::vector<Bytes> colours = {
        {250, 10, 10}, {10, 200, 30}, {30, 60, 220}, {128, 128, 128}};
    JpegSpec spec{32, 32, 3, JCS_RGB, blocks(2, colours)};
    spec.icc = cmyk_profile_bytes();
    Bytes with_cmyk_profile = make_jpeg(spec);
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 3.0);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsCIExyY white{0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsHPROFILE dark = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsUInt32Number n = 0;
    cmsSaveProfileToMem(dark, nullptr, &n);
    spec.icc.assign(n, 0);
    cmsSaveProfileToMem(dark, spec.icc.data(), &n);
    cmsCloseProfile(dark);
    cmsFreeToneCurve(gamma);
    Bytes with_rgb_profile = make_jpeg(spec);

    for (const Bytes* jpeg : {&with_cmyk_profile, &with_rgb_profile}) {
        CQB_ImageJpg image;
        ASSERT_TRUE(DecodeJpegToImage(image, jpeg->data(), jpeg->size()));
        EXPECT_EQ(image.bits_per_pixel, 24);
        for (int b = 0; b < 4; ++b) {
            expect_near(block_colour(image, 2, b), colours[b], 3, "block " + std::to_string(b));
        }
    }
}

TEST(JpegDecode, InconsistentProfileChunksGiveNoProfile) {
    const Bytes profile = cmyk_profile_bytes();
    auto chunk = [&profile](int seq, int count, std::size_t from, std::size_t to) {
        Bytes m(14);
        std::memcpy(m.data(), "ICC_PROFILE\0", 12);
        m[12] = std::uint8_t(seq);
        m[13] = std::uint8_t(count);
        m.insert(m.end(), profile.begin() + from, profile.begin() + to);
        return m;
    };
    std::size_t third = profile.size() / 3, half = profile.size() / 2;
    struct Case {
        const char* name;
        std::vector<Bytes> markers;
    };
    const Case cases[] = {
        {"1, 3 of 3", {chunk(1, 3, 0, third), chunk(3, 3, 2 * third, profile.size())}},
        {"1, 1 of 2", {chunk(1, 2, 0, half), chunk(1, 2, half, profile.size())}},
    };
    for (const Case& c : cases) {
        JpegSpec spec{32, 32, 4, JCS_CMYK, blocks(2, adobe_cmyk)};
        spec.app2 = c.markers;
        Bytes jpeg = make_jpeg(spec);
        CQB_ImageJpg image;
        ASSERT_TRUE(DecodeJpegToImage(image, jpeg.data(), jpeg.size())) << c.name;
        // The plain formula's colours, not the profile's.
        expect_near(block_colour(image, 2, 2), {55, 255, 255}, 2, c.name);
        expect_near(block_colour(image, 2, 3), {115, 135, 95}, 2, c.name);
    }
}

TEST(JpegDecode, ProfilesPastFourMebibytesAreIgnored) {
    struct Case {
        const char* name;
        std::size_t padding;
        bool applied;
    };
    const Case cases[] = {
        {"just under the cap", kJpegMaxIccProfileBytes - 4096, true},
        {"past the cap", kJpegMaxIccProfileBytes + 1, false},
    };
    const std::vector<Bytes> stored = {{255, 255, 255, 255}, {55, 255, 255, 255}};
    for (const Case& c : cases) {
        Bytes profile = cmyk_profile_bytes(c.padding);
        ASSERT_EQ(profile.size() > kJpegMaxIccProfileBytes, !c.applied) << profile.size();
        JpegSpec spec{32, 16, 4, JCS_CMYK, blocks(2, stored)};
        spec.icc = profile;
        Bytes jpeg = make_jpeg(spec);
        CQB_ImageJpg image;
        ASSERT_TRUE(DecodeJpegToImage(image, jpeg.data(), jpeg.size())) << c.name;
        Bytes want = c.applied ? through_profile(profile, {200, 0, 0, 0}) : Bytes{55, 255, 255};
        expect_near(block_colour(image, 2, 1), want, 2, c.name);
    }
}

TEST(JpegDecode, RefusesWithoutTouchingTheImage) {
    Bytes jpeg = make_jpeg({16, 16, 3, JCS_RGB, noise(16 * 16 * 3, 7)});
    // Width and height sit 5 and 3 bytes after the start-of-frame marker.
    const std::uint8_t marker[] = {0xFF, 0xC0};
    auto sof = std::search(jpeg.begin(), jpeg.end(), std::begin(marker), std::end(marker));
    ASSERT_NE(sof, jpeg.end());
    std::size_t at = std::size_t(sof - jpeg.begin());
    auto sized = [&](int w, int h) {
        Bytes b = jpeg;
        b[at + 5] = std::uint8_t(h >> 8);
        b[at + 6] = std::uint8_t(h);
        b[at + 7] = std::uint8_t(w >> 8);
        b[at + 8] = std::uint8_t(w);
        return b;
    };
    struct Case {
        const char* name;
        Bytes data;
        int error;
    };
    const Case cases[] = {
        {"32768 wide", sized(32768, 16), JERR_IMAGE_TOO_BIG},
        {"20000 x 20000", sized(20000, 20000), JERR_IMAGE_TOO_BIG},
        // More than 2048 pixels for each byte of Huffman-coded data.
        {"8000 x 8000 from a small file", sized(8000, 8000), JERR_IMAGE_TOO_BIG},
        {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}, JERR_NO_SOI},
        {"header only", Bytes(jpeg.begin(), jpeg.begin() + 2), JERR_NO_IMAGE},
    };
    for (const Case& c : cases) {
        CQB_ImageJpg image;
        image.width = image.height = 1;
        image.bits_per_pixel = 24;
        image.byte_size = 3;
        image.pixels.reset(new std::uint8_t[3]{1, 2, 3});
        EXPECT_FALSE(DecodeJpegToImage(image, c.data.data(), c.data.size())) << c.name;
        EXPECT_EQ(image.error, c.error) << c.name;
        EXPECT_EQ(image.width, 1u) << c.name;
        EXPECT_EQ(image.byte_size, 3u) << c.name;
        EXPECT_EQ(image.pixels[2], 3) << c.name;
    }
    CQB_ImageJpg image;
    EXPECT_FALSE(DecodeJpegToImage(image, nullptr, 10));
    EXPECT_FALSE(DecodeJpegToImage(image, jpeg.data(), 0));
    EXPECT_FALSE(LoadJpegFileToImage(image, CQB_FilePath()));
    EXPECT_FALSE(LoadJpegFileToImage(image, file_path("/nonexistent/picture.jpg")));
}

namespace {

// A copy that ends right before an inaccessible page: libjpeg is not built with the address
// sanitizer, so a read past the end must fault instead.
class GuardedBytes {
public:
    GuardedBytes(const std::uint8_t* data, std::size_t size) {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        pages_ = (size + page - 1) / page * page;
        mapping_ = mmap(nullptr, pages_ + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                        -1, 0);
        EXPECT_NE(mapping_, MAP_FAILED);
        auto* base = static_cast<std::uint8_t*>(mapping_);
        mprotect(base + pages_, page, PROT_NONE);
        data_ = base + pages_ - size;
        std::memcpy(data_, data, size);
    }
    ~GuardedBytes() { munmap(mapping_, pages_ + std::size_t(sysconf(_SC_PAGESIZE))); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    const std::uint8_t* data() const { return data_; }

private:
    void* mapping_ = nullptr;
    std::size_t pages_ = 0;
    std::uint8_t* data_ = nullptr;
};

}  // namespace

TEST(JpegDecode, DataCutAtEveryHundredthByte) {
    for (bool progressive : {false, true}) {
        JpegSpec spec{64, 48, 3, JCS_RGB, noise(64 * 48 * 3, 11)};
        spec.quality = 90;
        spec.progressive = progressive;
        Bytes jpeg = make_jpeg(spec);
        int decoded = 0;
        for (std::size_t cut = 100; cut < jpeg.size(); cut += 100) {
            GuardedBytes part(jpeg.data(), cut);
            CQB_ImageJpg image;
            if (DecodeJpegToImage(image, part.data(), cut)) {
                ++decoded;
                EXPECT_EQ(image.width, 64u);
                EXPECT_EQ(image.byte_size, 64u * 48 * 3);
                EXPECT_EQ(image.error, JWRN_JPEG_EOF) << cut;
            }
        }
        EXPECT_GT(decoded, 0) << progressive;
    }
}

TEST(JpegDecode, ThreadsDecodingAtOnceAgreeWithOneThread) {
    Bytes grey = make_jpeg({48, 48, 1, JCS_GRAYSCALE, noise(48 * 48, 3)});
    JpegSpec cmyk{48, 48, 4, JCS_CMYK, noise(48 * 48 * 4, 5)};
    cmyk.icc = cmyk_profile_bytes();
    Bytes cmyk_jpeg = make_jpeg(cmyk);
    auto decode = [](const Bytes& jpeg) {
        CQB_ImageJpg image;
        DecodeJpegToImage(image, jpeg.data(), jpeg.size());
        return Bytes(image.pixels.get(), image.pixels.get() + image.byte_size);
    };
    const Bytes want[2] = {decode(grey), decode(cmyk_jpeg)};
    ASSERT_FALSE(want[0].empty());
    ASSERT_FALSE(want[1].empty());
    int mismatches[2] = {0, 0};
    auto run = [&](int which) {
        const Bytes& jpeg = which == 0 ? grey : cmyk_jpeg;
        for (int i = 0; i < 100; ++i) {
            if (decode(jpeg) != want[which]) {
                ++mismatches[which];
            }
        }
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}

namespace {

struct Density {
    int unit, x, y;
};

Density read_density(const Bytes& jpeg) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    Density d{cinfo.density_unit, cinfo.X_density, cinfo.Y_density};
    jpeg_destroy_decompress(&cinfo);
    return d;
}

}  // namespace

TEST(JpegEncode, SaveWritesTheJfifDensity) {
    struct Case {
        int x, y;
        Density want;
    };
    const Case cases[] = {
        {72, 72, {0, 1, 1}},
        {300, 300, {1, 300, 300}},
        {72, 96, {1, 72, 96}},
    };
    tarnix::test::TempFolder temp;
    Bytes rgba = blocks(1, {{200, 100, 50, 0}});
    Bytes rgb = blocks(1, {{200, 100, 50}});
    for (const Case& c : cases) {
        for (int bits : {24, 32}) {
            CQB_JpegSaveOptions options;
            options.resolution_x = c.x;
            options.resolution_y = c.y;
            std::string path = temp.at("out" + std::to_string(c.y) + ".jpg");
            ASSERT_TRUE(options.SaveImageAsJpegFile(
                16, 16, bits, bits == 24 ? rgb.data() : rgba.data(), file_path(path)));
            Bytes jpeg = read_file(path);
            Density d = read_density(jpeg);
            EXPECT_EQ(d.unit, c.want.unit) << c.x << "x" << c.y;
            EXPECT_EQ(d.x, c.want.x) << c.x << "x" << c.y;
            EXPECT_EQ(d.y, c.want.y) << c.x << "x" << c.y;
            CQB_ImageJpg image;
            ASSERT_TRUE(DecodeJpegToImage(image, jpeg.data(), jpeg.size()));
            expect_near(block_colour(image, 1, 0), {200, 100, 50}, 3, "colour");
            EXPECT_EQ(image.resolution_x, 72);  // the density is not read back
        }
    }
    CQB_JpegSaveOptions options;
    EXPECT_FALSE(options.SaveImageAsJpegFile(16, 16, 24, rgb.data(), CQB_FilePath()));
    EXPECT_FALSE(options.SaveImageAsJpegFile(16, 16, 8, rgb.data(), file_path(temp.at("g.jpg"))));
    EXPECT_FALSE(
        options.SaveImageAsJpegFile(16, 16, 24, rgb.data(), file_path(temp.at("no/dir.jpg"))));
}

TEST(JpegEncode, MemoryLengthIsExactlyTheData) {
    struct Case {
        std::uint32_t side;
        bool beyond_first_step;
    };
    for (const Case& c : {Case{16, false}, Case{160, true}}) {
        CQB_Image image;
        image.width = image.height = c.side;
        image.bits_per_pixel = 24;
        image.byte_size = c.side * c.side * 3;
        Bytes pixels = noise(image.byte_size, 9);
        image.pixels.reset(new std::uint8_t[image.byte_size]);
        std::memcpy(image.pixels.get(), pixels.data(), image.byte_size);
        std::uint32_t length = 0;
        std::unique_ptr<std::uint8_t[]> jpeg = EncodeJpegToMemory(image, length);
        ASSERT_NE(jpeg, nullptr);
        EXPECT_EQ(length > 16384, c.beyond_first_step) << length;
        // Ends with the end-of-image marker and nothing after it.
        ASSERT_GE(length, 4u);
        EXPECT_EQ(jpeg[length - 2], 0xFF);
        EXPECT_EQ(jpeg[length - 1], 0xD9);
        Bytes copy(jpeg.get(), jpeg.get() + length);
        CQB_ImageJpg back;
        ASSERT_TRUE(DecodeJpegToImage(back, copy.data(), copy.size()));
        EXPECT_EQ(back.error, 0);
        EXPECT_EQ(back.width, c.side);
    }
    CQB_Image rgba;
    rgba.width = rgba.height = 2;
    rgba.bits_per_pixel = 32;
    rgba.byte_size = 16;
    rgba.pixels.reset(new std::uint8_t[16]());
    std::uint32_t length = 7;
    EXPECT_EQ(EncodeJpegToMemory(rgba, length), nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(JpegEncode, FullFileSystemAnswersFalse) {
    tarnix::test::TempFolder temp;
    const std::string path = temp.at("big.jpg");
    const Bytes pixels = noise(128 * 128 * 3, 21);
    // The file may not pass 1 KB; a larger write fails instead of killing the process.
    const int code = tarnix::test::run_with_file_size_limit(1024, [&] {
        CQB_JpegSaveOptions options;
        bool saved = options.SaveImageAsJpegFile(128, 128, 24, pixels.data(), file_path(path));
        bool removed = access(path.c_str(), F_OK) != 0;
        return !saved && removed ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

TEST(JpegEncode, DibBecomesAJpegFile) {
    // 16 x 16, 24 bits, stored bottom-up as B, G, R: the top image row is red, the rest blue.
    const int w = 16, h = 16, stride = 48;
    Bytes dib(40 + stride * h);
    auto put32 = [&dib](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            dib[at + i] = std::uint8_t(v >> (8 * i));
        }
    };
    put32(0, 40);
    put32(4, w);
    put32(8, h);
    dib[12] = 1;
    dib[14] = 24;
    put32(24, 11811);  // 300 dots per inch
    put32(28, 3780);   // 96
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = dib.data() + 40 + row * stride + 3 * x;
            bool top = row >= 8;  // the last stored rows are the top of the picture
            p[0] = top ? 0 : 220;
            p[1] = 0;
            p[2] = top ? 220 : 0;
        }
    }
    tarnix::test::TempFolder temp;
    ASSERT_TRUE(CompressDibToJpeg(dib.data(), dib.size(), file_path(temp.at("scan.jpg"))));
    Bytes jpeg = read_file(temp.at("scan.jpg"));
    Density d = read_density(jpeg);
    EXPECT_EQ(d.unit, 1);
    EXPECT_EQ(d.x, 300);
    EXPECT_EQ(d.y, 96);
    CQB_ImageJpg image;
    ASSERT_TRUE(DecodeJpegToImage(image, jpeg.data(), jpeg.size()));
    expect_near(
        Bytes(image.pixels.get() + (4 * 16 + 8) * 3, image.pixels.get() + (4 * 16 + 8) * 3 + 3),
        {220, 0, 0}, 6, "top");
    expect_near(
        Bytes(image.pixels.get() + (12 * 16 + 8) * 3, image.pixels.get() + (12 * 16 + 8) * 3 + 3),
        {0, 0, 220}, 6, "bottom");

    struct Refused {
        const char* name;
        std::size_t at;
        std::uint32_t value;
    };
    for (const Refused& r : {Refused{"compressed", 16, 1}, Refused{"8 bits", 14, 8},
                             Refused{"top-down", 8, std::uint32_t(-h)}}) {
        Bytes kept = dib;
        put32(r.at, r.value);  // at 14 this also writes the compression's low half: 0
        EXPECT_FALSE(CompressDibToJpeg(dib.data(), dib.size(), file_path(temp.at("bad.jpg"))))
            << r.name;
        dib = kept;
    }
    EXPECT_FALSE(CompressDibToJpeg(dib.data(), dib.size() - 1, file_path(temp.at("short.jpg"))));
}
