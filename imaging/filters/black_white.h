// Black and white and gray levels, with ordered and error-diffusion dithering.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "imaging/filters/detail/diffusion.h"
#include "imaging/filters/image_filter.h"

// The dithering settings and machinery both filters share.
class CQB_ImageFilterDitherBase {
public:
    enum Method : int { kNone = 0, kOrdered = 1, kFloydSteinberg = 2, kJarvis = 3, kStucki = 4 };

    CQB_ImageFilterDitherBase() = default;
    CQB_ImageFilterDitherBase(const CQB_ImageFilterDitherBase&) = delete;
    CQB_ImageFilterDitherBase& operator=(const CQB_ImageFilterDitherBase&) = delete;
    virtual ~CQB_ImageFilterDitherBase() = default;

    virtual void SetMethod(int value) { dither_method = value; }
    virtual void SetMatrixSize(int value) { matrix_size = value; }
    virtual void SetPattern(int value) { pattern = value; }
    // Selects the pattern table and level count (ordered) or the kernel (diffusion). A size
    // the pattern family has no table for selects nothing.
    virtual void Prepare();

    int dither_method = kNone;
    int pattern = 1;      // tarnix::imaging::DitherPattern
    int matrix_size = 8;  // n of the n x n ordered pattern

    // After Prepare: the selected rank table (null when none) and its level count.
    const std::uint8_t* SelectedTable() const { return ranks_; }
    int LevelCount() const { return level_count_; }
    const tarnix::imaging::detail::DiffusionKernel& Kernel() const { return kernel_; }

protected:
    // How each filter turns what it meets into output bytes: a gray value without dithering,
    // a pattern bit, and a diffused value (the error is that value minus the output).
    virtual std::uint8_t plain_output(int gray) const = 0;
    virtual std::uint8_t ordered_output(bool bit) const = 0;
    virtual std::uint8_t diffused_output(int value) const = 0;

    // Gray values of an 8-, 24- or 32-bit source through the dither method into the target;
    // 32-bit target pixels get alpha 255. False only when the error buffer cannot be had.
    bool dither(const CQB_Image& source, CQB_Image& target);
    bool is_diffusion() const;

    const std::uint8_t* ranks_ = nullptr;
    int level_count_ = 5;
    tarnix::imaging::detail::DiffusionKernel kernel_;
    std::unique_ptr<float[]> error_;  // one per pixel, during one application only
};

class CQB_ImageFilterBlackWhite : public CQB_ImageFilter, public CQB_ImageFilterDitherBase {
public:
    CQB_ImageFilterBlackWhite();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;
    // Threshold only, keeping the alpha of 32-bit pixels.
    bool Apply(CQB_Image& image) override;
    bool ReadParams(const CQB_XmlNode& node) override;
    bool WriteParams(CQB_XmlWriter& writer) override;

    // The target has the source's width and height and 8, 24 or 32 bits per pixel.
    bool ApplyTo(const CQB_Image& source, CQB_Image& target);

    int Threshold() const { return threshold_; }
    // Clamped to 0..255; fires `changed` when the stored value differs.
    void SetThreshold(int value);

protected:
    std::uint8_t plain_output(int gray) const override;
    std::uint8_t ordered_output(bool bit) const override;
    std::uint8_t diffused_output(int value) const override;

private:
    int threshold_ = 127;
};

class CQB_ImageFilterGrayscale : public CQB_ImageFilter, public CQB_ImageFilterDitherBase {
public:
    enum GrayMethod : int {
        kAverage = 0,
        kDecompositionMax = 1,
        kDecompositionMin = 2,
        kDesaturation = 3,
        kLuma = 4,
        kRedChannel = 5,
        kGreenChannel = 6,
        kBlueChannel = 7,
    };

    CQB_ImageFilterGrayscale();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;
    // (3 R + 4 G + 2 B) / 9 into the colour bytes, keeping alpha; the levels are not applied.
    bool Apply(CQB_Image& image) override;

    // False for a method outside 0..7 (nothing written).
    bool ApplyTo(const CQB_Image& source, CQB_Image& target);

    int gray_method = kAverage;
    int gray_levels = 255;  // clamped into 2..255 by every application

protected:
    std::uint8_t plain_output(int gray) const override;
    std::uint8_t ordered_output(bool bit) const override;
    std::uint8_t diffused_output(int value) const override;

private:
    void build_table();

    std::array<std::uint8_t, 256> table_{};
};
