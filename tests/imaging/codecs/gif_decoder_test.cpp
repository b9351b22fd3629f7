// The GIF decoder against GIFs written by giflib: versions, animation, transparency, interlacing,
// the screen bounds, cut and bad data, and giflib's decoder and gif2rgb as references.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/files/file_path.h"
#include "imaging/codecs/gif_decoder.h"
#include "tests/support/reference_tools.h"
#include "tests/support/resident_memory.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    Bytes pixels;           // width x height indices, rows top to bottom
    int local_colours = 0;  // 0: no local map
    Bytes local_rgb;        // when given, the local map's R, G, B entries instead
    int transparent = -2;   // -2: no graphic control extension; -1: one with the bit clear
};

struct GifFixture {
    bool gif89 = true;
    int width = 4;
    int height = 3;
    int colours = 4;  // global map size (a power of two)
    int background = 0;
    std::vector<Frame> frames;
};

// Map entry i is (40 i + 3, 255 - 20 i, 7 i) for a global map, + 1 in red for a local one.
ColorMapObject* make_map(int count, int shift) {
    std::vector<GifColorType> c(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        c[std::size_t(i)] = {GifByteType((40 * i + 3 + shift) & 255),
                             GifByteType((255 - 20 * i) & 255), GifByteType((7 * i) & 255)};
    }
    return GifMakeMapObject(count, c.data());
}

int write_to(GifFileType* gif, const GifByteType* bytes, int n) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + n);
    return n;
}

Bytes encode(const GifFixture& fixture) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write_to, &error);
    EXPECT_NE(gif, nullptr);
    EGifSetGifVersion(gif, fixture.gif89);
    ColorMapObject* global = make_map(fixture.colours, 0);
    EXPECT_EQ(EGifPutScreenDesc(gif, fixture.width, fixture.height, 8, fixture.background, global), GIF_OK);
    GifFreeMapObject(global);
    for (const Frame& f : fixture.frames) {
        if (f.transparent != -2) {
            GifByteType gce[4] = {GifByteType(f.transparent >= 0 ? 1 : 0), 0, 0,
                                  GifByteType(f.transparent >= 0 ? f.transparent : 0)};
            EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce), GIF_OK);
        }
        ColorMapObject* local = f.local_colours ? make_map(f.local_colours, 1) : nullptr;
        if (!f.local_rgb.empty()) {
            local = GifMakeMapObject(int(f.local_rgb.size() / 3),
                                     reinterpret_cast<const GifColorType*>(f.local_rgb.data()));
        }
        EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local),
                  GIF_OK);
        if (local) {
            GifFreeMapObject(local);
        }
        Bytes px = f.pixels;
        std::vector<int> order;
        if (f.interlaced) {
            static constexpr int kFirst[4] = {0, 4, 2, 1};
            static constexpr int kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int r = kFirst[pass]; r < f.height; r += kStep[pass]) {
                    order.push_back(r);
                }
            }
        } else {
            for (int r = 0; r < f.height; ++r) {
                order.push_back(r);
            }
        }
        for (int r : order) {
            EXPECT_EQ(EGifPutLine(gif, px.data() + std::size_t(r) * f.width, f.width), GIF_OK);
        }
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

Frame picture(int width, int height, int colours, unsigned seed) {
    Frame f;
    f.width = width;
    f.height = height;
    std::mt19937 random(seed);
    for (int i = 0; i < width * height; ++i) {
        // Runs of equal pixels exercise long table strings.
        f.pixels.push_back(
            std::uint8_t(random() % 7 < 5 && i ? f.pixels.back() : random() % colours));
    }
    return f;
}

struct Decoded {
    bool ok = false;
    int error = 0;
    CQB_Image image;
};

void decode(const Bytes& bytes, Decoded& out, std::size_t size = SIZE_MAX) {
    GifStream stream;
    OpenGifMemory(stream, bytes.data(), std::min(size, bytes.size()));
    out.ok = DecodeGifStream(stream, out.image);
    out.error = stream.error;
    EXPECT_EQ(stream.memory, nullptr) << "the input is closed";
}

Bytes rgba(const CQB_Image& image) {
    return Bytes(image.pixels.get(), image.pixels.get() + image.byte_size);
}

// The RGBA of global map entry i (alpha 255).
Bytes colour(int i) {
    return {std::uint8_t(40 * i + 3), std::uint8_t(255 - 20 * i), std::uint8_t(7 * i), 255};
}

Bytes gif_pixel(const CQB_Image& image, int x, int y) {
    const std::uint8_t* p = image.pixels.get() + (std::size_t(y) * image.width + x) * 4;
    return {p, p + 4};
}

int read_from(GifFileType* gif, GifByteType* out, int n) {
    auto* src = static_cast<std::pair<const Bytes*, std::size_t>*>(gif->UserData);
    int count = int(std::min<std::size_t>(std::size_t(n), src->first->size() - src->second));
    std::memcpy(out, src->first->data() + src->second, std::size_t(count));
    src->second += std::size_t(count);
    return count;
}

// giflib's reading of a one-image file at (0, 0) as RGBA (opaque).
Bytes giflib_rgba(const Bytes& bytes) {
    std::pair<const Bytes*, std::size_t> src{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&src, read_from, &error);
    EXPECT_NE(gif, nullptr);
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    Bytes out;
    for (int i = 0; i < image.ImageDesc.Width * image.ImageDesc.Height; ++i) {
        const GifColorType& c = map->Colors[image.RasterBits[i]];
        out.insert(out.end(), {c.Red, c.Green, c.Blue, 255});
    }
    DGifCloseFile(gif, &error);
    return out;
}

TEST(GifDecoder, VersionsDecodeAlike) {
    GifFixture fixture;
    fixture.frames.push_back(picture(4, 3, 4, 1));
    fixture.gif89 = false;
    Bytes a = encode(fixture);
    fixture.gif89 = true;
    Bytes b = encode(fixture);
    ASSERT_EQ(std::string(a.begin(), a.begin() + 6), "GIF87a");
    ASSERT_EQ(std::string(b.begin(), b.begin() + 6), "GIF89a");
    Bytes c = b;
    std::memcpy(c.data() + 3, "99z", 3);  // any version after "GIF"
    Decoded da, db, dc;
    decode(a, da);
    decode(b, db);
    decode(c, dc);
    ASSERT_TRUE(da.ok && db.ok && dc.ok);
    EXPECT_EQ(da.image.width, 4u);
    EXPECT_EQ(da.image.height, 3u);
    EXPECT_EQ(da.image.bits_per_pixel, 32);
    EXPECT_EQ(rgba(da.image), rgba(db.image));
    EXPECT_EQ(rgba(da.image), rgba(dc.image));
    EXPECT_EQ(rgba(da.image), giflib_rgba(a));
}

TEST(GifDecoder, FramesArePaintedOverEachOther) {
    GifFixture fixture;
    fixture.width = 5;
    fixture.height = 4;
    fixture.background = 3;
    Frame one;
    one.width = 5;
    one.height = 2;
    one.pixels.assign(10, 1);
    Frame two;
    two.left = 2;
    two.top = 1;
    two.width = 2;
    two.height = 2;
    two.pixels.assign(4, 2);
    fixture.frames = {one, two};
    Decoded d;
    decode(encode(fixture), d);
    ASSERT_TRUE(d.ok);
    struct Case {
        int x, y, index;
    } cases[] = {{0, 0, 1}, {4, 1, 1}, {2, 1, 2}, {3, 2, 2}, {1, 2, 3}, {4, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(gif_pixel(d.image, c.x, c.y), colour(c.index)) << c.x << "," << c.y;
    }
}

// Each frame is painted through its own local map, not through the last one read.
TEST(GifDecoder, FramesKeepTheirOwnColourMaps) {
    GifFixture fixture;
    fixture.width = 4;
    fixture.height = 4;
    Frame red;
    red.width = 4;
    red.height = 4;
    red.pixels.assign(16, 1);
    red.local_rgb = {0, 0, 0, 255, 0, 0};
    Frame blue;
    blue.left = 1;
    blue.top = 1;
    blue.width = 2;
    blue.height = 2;
    blue.pixels.assign(4, 0);
    blue.local_rgb = {0, 0, 255, 9, 9, 9, 8, 8, 8, 7, 7, 7};
    fixture.frames = {red, blue};
    Decoded d;
    decode(encode(fixture), d);
    ASSERT_TRUE(d.ok);
    const Bytes kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
    struct Case {
        int x, y;
        const Bytes& want;
    } cases[] = {{0, 0, kRed}, {3, 3, kRed}, {3, 1, kRed}, {1, 1, kBlue}, {2, 2, kBlue}};
    for (const Case& c : cases) {
        EXPECT_EQ(gif_pixel(d.image, c.x, c.y), c.want) << c.x << "," << c.y;
    }
}

TEST(GifDecoder, TransparencyOnlyWithTheBitSet) {
    struct Case {
        int transparent;
        int alpha_of_index_2;
    } cases[] = {{-2, 255}, {-1, 255}, {2, 0}};
    for (const Case& c : cases) {
        GifFixture fixture;
        Frame f = picture(4, 3, 4, 7);
        f.pixels[5] = 2;
        f.pixels[6] = 1;
        f.transparent = c.transparent;
        fixture.frames = {f};
        Decoded d;
        decode(encode(fixture), d);
        ASSERT_TRUE(d.ok) << c.transparent;
        for (int i = 0; i < 12; ++i) {
            int expected = f.pixels[std::size_t(i)] == 2 ? c.alpha_of_index_2 : 255;
            EXPECT_EQ(d.image.pixels[std::size_t(i) * 4 + 3], expected)
                << c.transparent << " " << i;
        }
        EXPECT_EQ(gif_pixel(d.image, 1, 1), (Bytes{83, 215, 14, std::uint8_t(c.alpha_of_index_2)}));
    }
}

TEST(GifDecoder, InterlacedEqualsItsTwin) {
    for (int height : {1, 2, 5, 9, 17}) {
        GifFixture fixture;
        fixture.width = 7;
        fixture.height = height;
        fixture.colours = 16;
        Frame f = picture(7, height, 16, unsigned(height));
        fixture.frames = {f};
        Decoded plain, interlaced;
        decode(encode(fixture), plain);
        fixture.frames[0].interlaced = true;
        Bytes bytes = encode(fixture);
        ASSERT_TRUE(bytes[13 + 16 * 3 + 9] & 0x40);
        decode(bytes, interlaced);
        ASSERT_TRUE(plain.ok && interlaced.ok) << height;
        EXPECT_EQ(rgba(plain.image), rgba(interlaced.image)) << height;
    }
}

TEST(GifDecoder, ImageBeyondTheScreenFails) {
    struct Case {
        int left, top, width, height;
        bool ok;
    } cases[] = {{0, 0, 4, 3, true},
                 {1, 0, 4, 3, false},
                 {0, 1, 4, 3, false},
                 {3, 2, 1, 1, true},
                 {0, 0, 5, 1, false}};
    for (const Case& c : cases) {
        GifFixture fixture;
        Frame f = picture(c.width, c.height, 4, 3);
        f.left = c.left;
        f.top = c.top;
        fixture.frames = {f};
        Decoded d;
        d.image.width = 99;
        decode(encode(fixture), d);
        EXPECT_EQ(d.ok, c.ok) << c.left << " " << c.top << " " << c.width;
        if (!c.ok) {
            EXPECT_EQ(d.image.width, 99u) << "a failed decode leaves the image";
        }
    }
}

TEST(GifDecoder, MemoryBlockEndingEarly) {
    GifFixture fixture;
    fixture.width = 40;
    fixture.height = 30;
    fixture.colours = 8;
    fixture.frames = {picture(40, 30, 8, 11)};
    const Bytes full = encode(fixture);
    Decoded whole;
    decode(full, whole);
    ASSERT_TRUE(whole.ok);
    // Every cut inside the data: the bytes after the cut are there but must not be read.
    for (std::size_t cut : {std::size_t(5), std::size_t(13), std::size_t(60), full.size() / 2,
                            full.size() - 2, full.size() - 1}) {
        Decoded d;
        decode(full, d, cut);
        EXPECT_FALSE(d.ok) << cut;
        EXPECT_EQ(d.error, GifStream::kDataEnded) << cut;
    }
    GifStream stream;
    std::uint8_t out[4] = {9, 9, 9, 9};
    OpenGifMemory(stream, full.data(), 3);
    EXPECT_EQ(ReadGifStreamBytes(stream, out, 4), 0u);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(ReadGifStreamBytes(stream, out, 3), 3u);
    CloseGifStream(stream);
    EXPECT_EQ(stream.memory_size, 0u);
}

TEST(GifDecoder, BadCodeSizesAndIndicesPastTheMap) {
    GifFixture fixture;
    fixture.frames = {picture(4, 3, 4, 5)};
    const Bytes good = encode(fixture);
    // 87a-style layout here: 13 header bytes, the 4-entry map, then ',' and 9 descriptor bytes.
    fixture.gif89 = false;
    const Bytes plain = encode(fixture);
    const std::size_t code_size_at = 13 + 12 + 10;
    ASSERT_EQ(plain[13 + 12], ',');
    struct Case {
        int code_size;
        bool ok;
    } cases[] = {{1, false}, {2, true}, {12, false}, {255, false}};
    for (const Case& c : cases) {
        Bytes b = plain;
        b[code_size_at] = std::uint8_t(c.code_size);
        Decoded d;
        decode(b, d);
        EXPECT_EQ(d.ok, c.ok) << c.code_size;
    }

    // A 2-entry map for pixels of indices 0 to 3, and a background index of 200.
    GifFixture wide;
    wide.gif89 = false;
    wide.width = 5;
    wide.background = 200;
    Frame f;
    f.width = 4;
    f.height = 3;
    f.pixels = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 3, 3};
    wide.frames = {f};
    Bytes b = encode(wide);
    b[10] = std::uint8_t(b[10] & ~7);
    b.erase(b.begin() + 13 + 6, b.begin() + 13 + 12);
    Decoded d;
    decode(b, d);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(gif_pixel(d.image, 0, 0), colour(0));
    EXPECT_EQ(gif_pixel(d.image, 1, 0), colour(1));
    EXPECT_EQ(gif_pixel(d.image, 2, 0), colour(1));
    EXPECT_EQ(gif_pixel(d.image, 3, 0), colour(1));
    EXPECT_EQ(gif_pixel(d.image, 4, 0), colour(1));  // the background
}

TEST(GifDecoder, ErrorCodes) {
    GifFixture fixture;
    fixture.frames = {picture(4, 3, 4, 2)};
    const Bytes good = encode(fixture);
    struct Case {
        const char* name;
        Bytes bytes;
        int error;
    };
    std::vector<Case> cases;
    Bytes b = good;
    b[0] = 'J';
    cases.push_back({"signature", b, GifStream::kNotGif});
    b = good;
    b.back() = '?';
    cases.push_back({"unknown record", b, GifStream::kNotGif});
    b = good;
    b.pop_back();
    cases.push_back({"no trailer", b, GifStream::kDataEnded});
    b = good;
    ASSERT_EQ(good[13 + 12], ',');
    b.resize(13 + 12 + 5);  // inside the image descriptor
    cases.push_back({"short descriptor", b, GifStream::kNotGif});
    b = good;
    b[6] = 0xFF;  // screen width past the side limit
    b[7] = 0xFF;
    cases.push_back({"huge screen", b, GifStream::kNotGif});
    for (const Case& c : cases) {
        Decoded d;
        decode(c.bytes, d);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
    }
    // No colour map at all.
    b = good;
    b[10] = std::uint8_t(b[10] & ~0x80);
    b.erase(b.begin() + 13, b.begin() + 25);
    Decoded d;
    decode(b, d);
    EXPECT_FALSE(d.ok);
}

// A screen or image larger than the file's data can fill is refused with error 5, which is set
// only before the canvas is allocated.
TEST(GifDecoder, SizesTheDataCannotFillAreRefusedBeforeTheCanvas) {
    GifFixture fixture;
    fixture.frames = {picture(4, 3, 4, 2)};
    const Bytes good = encode(fixture);
    ASSERT_EQ(good[13 + 12], ',');
    auto with_sizes = [&](int screen_w, int screen_h, int image_w, int image_h) {
        Bytes b = good;
        for (const auto& [at, value] : {std::pair{6, screen_w}, {8, screen_h},
                                         {13 + 12 + 5, image_w}, {13 + 12 + 7, image_h}}) {
            b[std::size_t(at)] = std::uint8_t(value & 255);
            b[std::size_t(at) + 1] = std::uint8_t(value >> 8);
        }
        return b;
    };
    std::ifstream in(std::string(TARNIX_SOURCE_DIR) +
                         "/fuzz/corpus/media_import/screen_past_frames.gif",
                     std::ios::binary);
    const Bytes fuzzed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(fuzzed.size(), 44u);
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        int error;
    };
    const Case cases[] = {
        {"fuzzed 15620 x 14083 screen", fuzzed, false, GifStream::kTooLarge},
        {"screen of millions around a small image", with_sizes(2000, 2000, 4, 3), false,
         GifStream::kTooLarge},
        {"margins within the allowance", with_sizes(1000, 1000, 4, 3), true, GifStream::kNone},
        {"image of millions from a few bytes", with_sizes(30000, 8000, 30000, 8000), false,
         GifStream::kTooLarge},
    };
    for (const Case& c : cases) {
        Decoded d;
        const tarnix::test::PeakResidentGrowth memory;
        decode(c.bytes, d);
        if (!c.ok) {
            EXPECT_LT(memory.Growth(), std::int64_t(64) << 20) << c.name;
        }
        EXPECT_EQ(d.ok, c.ok) << c.name;
        EXPECT_EQ(d.error, c.error) << c.name;
        EXPECT_EQ(d.image.pixels == nullptr, !c.ok) << c.name;
    }
    // A large picture of one colour compresses to the most pixels per byte LZW gives.
    GifFixture flat;
    flat.width = 2000;
    flat.height = 1000;
    Frame f;
    f.width = flat.width;
    f.height = flat.height;
    f.pixels.assign(std::size_t(f.width) * std::size_t(f.height), 3);
    flat.frames = {f};
    Decoded d;
    decode(encode(flat), d);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.image.width, 2000u);
}

TEST(GifDecoder, FilesAndProbe) {
    tarnix::test::TempFolder temp;
    GifFixture fixture;
    fixture.frames = {picture(4, 3, 4, 9)};
    const Bytes bytes = encode(fixture);
    std::ofstream(temp.at("a.gif"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    temp.write("short.gif", "GIF89a\x04");
    temp.write("text.gif", "hello, world");
    struct Case {
        const char* name;
        bool ok;
        int error;
    } cases[] = {{"a.gif", true, 0},
                 {"short.gif", false, 2},
                 {"text.gif", false, 3},
                 {"none.gif", false, 1}};
    for (const Case& c : cases) {
        GifStream stream;
        EXPECT_EQ(ProbeGifFile(stream, CQB_FilePath(temp.wat(c.name))), c.ok) << c.name;
        EXPECT_EQ(stream.error, c.error) << c.name;
        EXPECT_EQ(stream.file, nullptr);
    }
    GifStream stream;
    ASSERT_TRUE(OpenGifFile(stream, CQB_FilePath(temp.wat("a.gif"))));
    CQB_Image image;
    ASSERT_TRUE(DecodeGifStream(stream, image));
    EXPECT_EQ(stream.file, nullptr);
    EXPECT_EQ(rgba(image), giflib_rgba(bytes));
}

// Pictures big enough to fill the code table, read by giflib and by gif2rgb.
TEST(GifDecoder, MatchesGiflibAndGif2rgb) {
    tarnix::test::TempFolder temp;
    ASSERT_TOOL("gif2rgb", "giflib-tools");
    struct Case {
        int width, height, colours;
        bool interlaced;
    } cases[] = {{1, 1, 2, false},
                 {13, 7, 2, false},
                 {200, 150, 256, false},
                 {301, 97, 64, true},
                 {64, 64, 4, false}};
    unsigned seed = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        GifFixture fixture;
        fixture.width = c.width;
        fixture.height = c.height;
        fixture.colours = c.colours;
        Frame f = picture(c.width, c.height, c.colours, ++seed);
        f.interlaced = c.interlaced;
        fixture.frames = {f};
        const Bytes bytes = encode(fixture);
        Decoded d;
        decode(bytes, d);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(rgba(d.image), giflib_rgba(bytes));
        std::ofstream(temp.at("in.gif"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_EQ(std::system(("gif2rgb -1 -o " + temp.at("out.rgb") + " " + temp.at("in.gif") +
                               " >/dev/null 2>&1")
                                  .c_str()),
                  0);
        std::ifstream in(temp.at("out.rgb"), std::ios::binary);
        Bytes rgb((std::istreambuf_iterator<char>(in)), {});
        Bytes ours;
        for (std::size_t i = 0; i < d.image.byte_size; i += 4) {
            ours.insert(ours.end(), d.image.pixels.get() + i, d.image.pixels.get() + i + 3);
        }
        EXPECT_EQ(rgb, ours);
    }
}

// GIFs from another encoder, read by gif2rgb.
TEST(GifDecoder, FixturesMatchGif2rgb) {
    ASSERT_TOOL("gif2rgb", "giflib-tools");
    tarnix::test::TempFolder temp;
    const std::string data = std::string(std::getenv("TARNIX_TEST_DATA")) + "/gif/";
    for (const char* name : {"plain87.gif", "interlaced.gif", "colours256.gif"}) {
        SCOPED_TRACE(name);
        const std::string file = data + name;
        GifStream stream;
        ASSERT_TRUE(OpenGifFile(stream, CQB_FilePath(std::wstring(file.begin(), file.end()))));
        CQB_Image image;
        ASSERT_TRUE(DecodeGifStream(stream, image));
        ASSERT_EQ(
            std::system(
                ("gif2rgb -1 -o " + temp.at("out.rgb") + " " + file + " >/dev/null 2>&1").c_str()),
            0);
        std::ifstream in(temp.at("out.rgb"), std::ios::binary);
        Bytes rgb((std::istreambuf_iterator<char>(in)), {});
        Bytes ours;
        for (std::size_t i = 0; i < image.byte_size; i += 4) {
            ours.insert(ours.end(), image.pixels.get() + i, image.pixels.get() + i + 3);
        }
        EXPECT_EQ(rgb, ours);
        EXPECT_GT(image.width, 3u);
    }
}

}  // namespace
