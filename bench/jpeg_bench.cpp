// Decoding a 6000 x 4000 CMYK JPEG with an embedded profile, against the plain libjpeg + Little
// CMS loop of the jpgicc tool (one transform call per row). The file is also written to the
// temporary folder so jpgicc itself can be timed on it.
// Our header first: Little CMS and libjpeg define TRUE and FALSE as macros.
#include "imaging/codecs/jpeg_codec.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int width = 6000;
constexpr int height = 4000;

std::vector<unsigned char> cmyk_profile() {
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(p, 2.1);
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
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
    cmsUInt32Number n = 0;
    cmsSaveProfileToMem(p, nullptr, &n);
    std::vector<unsigned char> b(n);
    cmsSaveProfileToMem(p, b.data(), &n);
    cmsCloseProfile(p);
    return b;
}

// A photograph-like Adobe CMYK JPEG at quality 85, made once.
const std::vector<unsigned char>& cmyk_jpeg() {
    static std::vector<unsigned char> jpeg = [] {
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &out, &size);
        cinfo.image_width = width;
        cinfo.image_height = height;
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_CMYK;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 85, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<unsigned char> profile = cmyk_profile();
        jpeg_write_icc_profile(&cinfo, profile.data(), unsigned(profile.size()));
        std::vector<unsigned char> row(std::size_t(width) * 4);
        std::uint32_t noise = 12345;
        while (cinfo.next_scanline < cinfo.image_height) {
            int y = int(cinfo.next_scanline);
            for (std::size_t i = 0; i < row.size(); ++i) {
                noise = noise * 1664525u + 1013904223u;
                int x = int(i / 4);
                row[i] = std::uint8_t((x / 24 + y / 16 + int(i % 4) * 50 + (noise >> 29)) & 255);
            }
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&cinfo, &r, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::vector<unsigned char> bytes(out, out + size);
        std::free(out);
        std::string path =
            (std::filesystem::temp_directory_path() / "tarnix_bench_cmyk.jpg").string();
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return bytes;
    }();
    return jpeg;
}

void BM_DecodeJpegToImage_Cmyk(benchmark::State& state) {
    const std::vector<unsigned char>& jpeg = cmyk_jpeg();
    for (auto _ : state) {
        CQB_ImageJpg image;
        if (!DecodeJpegToImage(image, jpeg.data(), jpeg.size())) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(image.pixels.get());
    }
}

// What jpgicc does before writing: libjpeg's decode and one transform call per row.
void BM_LibjpegLittleCms_Cmyk(benchmark::State& state) {
    const std::vector<unsigned char>& jpeg = cmyk_jpeg();
    for (auto _ : state) {
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
        jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
        jpeg_read_header(&cinfo, TRUE);
        JOCTET* icc = nullptr;
        unsigned int icc_length = 0;
        jpeg_read_icc_profile(&cinfo, &icc, &icc_length);
        cmsHPROFILE in = cmsOpenProfileFromMem(icc, icc_length);
        cmsHPROFILE out = cmsCreate_sRGBProfile();
        cmsHTRANSFORM t =
            cmsCreateTransform(in, TYPE_CMYK_8_REV, out, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
        jpeg_start_decompress(&cinfo);
        std::vector<unsigned char> row(std::size_t(width) * 4);
        std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW r = row.data();
            unsigned y = cinfo.output_scanline;
            jpeg_read_scanlines(&cinfo, &r, 1);
            cmsDoTransform(t, row.data(), rgb.data() + std::size_t(y) * width * 3, width);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        cmsDeleteTransform(t);
        cmsCloseProfile(in);
        cmsCloseProfile(out);
        std::free(icc);
        benchmark::DoNotOptimize(rgb.data());
    }
}

}  // namespace

BENCHMARK(BM_DecodeJpegToImage_Cmyk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegLittleCms_Cmyk)->Unit(benchmark::kMillisecond);
