// ICC profiles: JPEG profile chunks, the CMYK fallbacks, a CMYK profile through Little CMS, the
// profile texts and the module handle.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/draw/icc_profile.h"

namespace {

// A kept-marker list as libjpeg leaves it, built from chunks (sequence, count, payload).
struct Markers {
    struct Chunk {
        int seq, count;
        std::string payload;
        int marker = JPEG_APP0 + 2;
    };
    std::vector<std::vector<JOCTET>> bytes;
    std::vector<jpeg_marker_struct> list;
    jpeg_decompress_struct cinfo{};

    explicit Markers(const std::vector<Chunk>& chunks) {
        for (const Chunk& c : chunks) {
            std::vector<JOCTET> b(14 + c.payload.size());
            std::memcpy(b.data(), "ICC_PROFILE\0", 12);
            b[12] = JOCTET(c.seq);
            b[13] = JOCTET(c.count);
            std::memcpy(b.data() + 14, c.payload.data(), c.payload.size());
            bytes.push_back(std::move(b));
        }
        list.resize(chunks.size());
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            list[i].marker = UINT8(chunks[i].marker);
            list[i].data = bytes[i].data();
            list[i].data_length = unsigned(bytes[i].size());
            list[i].original_length = list[i].data_length;
            list[i].next = i + 1 < chunks.size() ? &list[i + 1] : nullptr;
        }
        cinfo.marker_list = list.empty() ? nullptr : list.data();
    }
};

cmsHPROFILE cmyk_profile() {
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(p, 4.3);
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 2, 4, 3, nullptr);
    // Lightness falls with the inks; every corner is neutral.
    cmsStageSampleCLut16bit(
        clut,
        [](const cmsUInt16Number in[], cmsUInt16Number out[], void*) -> cmsInt32Number {
            double ink = std::max({in[0], in[1], in[2]}) / 65535.0;
            double k = in[3] / 65535.0;
            cmsCIELab lab{100.0 * (1 - k) * (1 - 0.5 * ink), 0, 0};
            cmsFloat2LabEncoded(out, &lab);
            return 1;
        },
        nullptr, 0);
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, clut);
    cmsWriteTag(p, cmsSigAToB0Tag, lut);
    cmsPipelineFree(lut);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Test CMYK");
    cmsWriteTag(p, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Made for the tests");
    cmsWriteTag(p, cmsSigCopyrightTag, text);
    cmsMLUfree(text);
    return p;
}

}  // namespace

TEST(JpegIccProfile, ChunksJoinInSequenceOrder) {
    struct Case {
        const char* name;
        std::vector<Markers::Chunk> chunks;
        bool ok;
        std::string joined;
    };
    const Case cases[] = {
        {"2, 3, 1", {{2, 3, "BBB"}, {3, 3, "C"}, {1, 3, "AA"}}, true, "AABBBC"},
        {"other markers ignored", {{1, 1, "X"}, {1, 1, "nope", JPEG_APP0 + 1}}, true, "X"},
        {"1 and 3 of 3", {{1, 3, "A"}, {3, 3, "C"}}, false, ""},
        {"two chunks numbered 1", {{1, 2, "A"}, {1, 2, "B"}}, false, ""},
        {"counts differ", {{1, 2, "A"}, {2, 3, "B"}}, false, ""},
        {"sequence 0", {{0, 1, "A"}}, false, ""},
        {"empty payloads", {{1, 1, ""}}, false, ""},
        {"no chunks", {}, false, ""},
    };
    for (const Case& c : cases) {
        Markers m(c.chunks);
        std::uint8_t* data = reinterpret_cast<std::uint8_t*>(1);
        std::uint32_t length = 99;
        EXPECT_EQ(ReadJpegIccProfile(&m.cinfo, &data, &length), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(data), length), c.joined) << c.name;
        } else {
            EXPECT_EQ(data, nullptr) << c.name;
            EXPECT_EQ(length, 0u) << c.name;
        }
        std::free(data);
    }
}

TEST(IccProfileSet, FallbacksWithoutAProfile) {
    CQB_IccProfileSet set;
    EXPECT_FALSE(set.CreateTransform(1));
    EXPECT_FALSE(set.CreateTransform(0));
    ASSERT_TRUE(set.CreateTransform(2));
    EXPECT_EQ(set.fallback, &IccSimpleCmykToRgb);
    struct Case {
        std::uint8_t cmyk[4];
        std::uint8_t rgb[3];
    };
    const Case simple[] = {
        {{0, 0, 0, 0}, {255, 255, 255}},
        {{0, 0, 0, 255}, {0, 0, 0}},
        {{200, 0, 0, 100}, {0, 155, 155}},
        {{10, 20, 30, 40}, {205, 195, 185}},
    };
    for (const Case& c : simple) {
        std::uint8_t out[3];
        ASSERT_TRUE(set.Convert(c.cmyk, out, 1));
        EXPECT_TRUE(std::equal(out, out + 3, c.rgb)) << int(c.cmyk[0]) << "," << int(c.cmyk[3]);
    }
    ASSERT_TRUE(set.CreateTransform(3));
    EXPECT_EQ(set.fallback, &IccInkCmykToRgb);
    // Black ink alone prints as the ink table's dark grey, not pure black.
    const std::uint8_t k[4] = {0, 0, 0, 255};
    std::uint8_t out[3];
    set.Convert(k, out, 1);
    EXPECT_EQ(out[0], 35);
    EXPECT_EQ(out[1], 31);
    EXPECT_EQ(out[2], 32);
}

TEST(IccProfileSet, CmykPixelsThroughLittleCms) {
    CQB_IccProfileSet set;
    set.input = cmyk_profile();
    ASSERT_TRUE(set.CreateTransform(2));
    EXPECT_NE(set.transform, nullptr);
    EXPECT_NE(set.output, nullptr);
    EXPECT_EQ(set.fallback, nullptr);
    const std::uint8_t cmyk[] = {0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 128};
    std::uint8_t rgb[9];
    ASSERT_TRUE(set.Convert(cmyk, rgb, 3));
    EXPECT_GT(rgb[0], 245);
    EXPECT_NEAR(rgb[0], rgb[2], 3);
    EXPECT_LT(rgb[3], 10);
    EXPECT_GT(rgb[6], rgb[3]);
    EXPECT_LT(rgb[6], rgb[0]);

    IccProfileInfo info;
    info.model = "kept";
    ASSERT_TRUE(ReadIccProfileInfo(set.input, info));
    EXPECT_EQ(info.description, "Test CMYK");
    EXPECT_EQ(info.copyright, "Made for the tests");
    EXPECT_EQ(info.model, "kept");
    set.Close();
    EXPECT_EQ(set.input, nullptr);
    EXPECT_EQ(set.transform, nullptr);
}

TEST(ModuleHandle, OneHolderForTheProgram) {
    CQB_ModuleHandleHolder* first = GetAppModuleHandle();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->module, nullptr);
    EXPECT_EQ(GetAppModuleHandle(), first);
}
