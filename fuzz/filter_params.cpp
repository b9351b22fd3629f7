// Fuzz target: filter parameters read from an element's attributes, then every filter applied
// to a small image with what was read.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/draw/image.h"
#include "core/xml/xml_reader.h"
#include "imaging/filters/black_white.h"
#include "imaging/filters/brightness_contrast.h"
#include "imaging/filters/closest_color.h"
#include "imaging/filters/gaussian_blur.h"
#include "imaging/filters/halftone.h"
#include "imaging/filters/high_pass.h"
#include "imaging/filters/median.h"
#include "imaging/filters/quantize.h"
#include "imaging/filters/sharpen.h"

namespace {

void fill(CQB_Image& image, int bits, std::uint8_t seed) {
    image.width = 5;
    image.height = 3;
    image.bits_per_pixel = static_cast<std::uint16_t>(bits);
    image.byte_size = 15u * std::uint32_t(bits / 8);
    image.pixels.reset(new std::uint8_t[image.byte_size]);
    for (std::uint32_t i = 0; i < image.byte_size; ++i) {
        image.pixels[i] = std::uint8_t(seed + i * 29);
    }
}

void check_threshold(int value) {
    if (value < 0 || value > 255) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_XmlReader reader;
    reader.SetSource(CQB_XmlReader::Source::kDownloaded);
    if (!reader.LoadMemory(data, size)) {
        return 0;
    }
    const CQB_XmlNode node(reader.GetRootElement());
    CQB_ImageFilterBlackWhite bw;
    CQB_ImageFilterBrightness brightness;
    CQB_ImageFilterClosestColor closest;
    CQB_ImageFilterHalftone halftone;
    bw.ReadParams(node);
    brightness.ReadParams(node);
    closest.ReadParams(node);
    halftone.ReadParams(node);
    CQB_ImageFilterGaussianBlur blur;
    blur.ReadParams(node);
    if (!(blur.Radius() >= 0.0 && blur.Radius() <= CQB_ImageFilterGaussianBlur::kMaxRadius)) {
        __builtin_trap();
    }
    // The other neighbourhood filters take their sizes from the input's bytes.
    CQB_ImageFilterMedian2 median;
    median.SetRadius(size > 0 ? int(data[0]) - 64 : 0);
    CQB_ImageFilterQuantize2 quantize;
    quantize.SetColorCount(size > 1 ? int(data[1]) * 2 - 100 : 5);
    if (median.Radius() < 0 || median.Radius() > CQB_ImageFilterMedian2::kMaxRadius ||
        quantize.ColorCount() < CQB_ImageFilterQuantize2::kMinColors ||
        quantize.ColorCount() > CQB_ImageFilterQuantize2::kMaxColors) {
        __builtin_trap();
    }
    CQB_ImageFilterHighPass high_pass;
    high_pass.radius = blur.Radius() - 2;
    CQB_ImageFilterSharpen sharpen;
    check_threshold(bw.Threshold());
    check_threshold(closest.Threshold());
    check_threshold(halftone.Threshold());
    if (brightness.Brightness() < CQB_ImageFilterBrightness::kMin ||
        brightness.Brightness() > CQB_ImageFilterBrightness::kMax ||
        brightness.Contrast() < CQB_ImageFilterBrightness::kMin ||
        brightness.Contrast() > CQB_ImageFilterBrightness::kMax) {
        __builtin_trap();
    }
    halftone.mode = CQB_ImageFilterHalftone::kModeHalftone;
    bw.SetMethod(size % 5);
    for (int bits : {8, 24, 32}) {
        CQB_Image source;
        CQB_Image target;
        fill(source, bits, std::uint8_t(size));
        fill(target, bits, 0);
        bw.ApplyTo(source, target);
        brightness.ApplyTo(source, target);
        closest.ApplyTo(source, target);
        halftone.ApplyTo(source, target);
        bw.Apply(source);
        brightness.Apply(source);
        closest.Apply(source);
        halftone.Apply(source);
        blur.Apply(source);
        median.Apply(source);
        sharpen.Apply(source);
        CQB_Image smoothed;
        high_pass.ApplyTo(source, smoothed);
        CQB_Image quantised;
        quantize.ApplyTo(source, quantised);
    }
    return 0;
}
