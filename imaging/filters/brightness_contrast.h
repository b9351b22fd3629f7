// Brightness and contrast around a fixed midpoint.
#pragma once

#include <memory>

#include "imaging/filters/image_filter.h"

class CQB_ImageFilterBrightness : public CQB_ImageFilter {
public:
    // Parameters read from attributes are kept within these bounds.
    static constexpr int kMin = -100;
    static constexpr int kMax = 100;

    CQB_ImageFilterBrightness();

    std::unique_ptr<CQB_ImageFilter> Clone() const override;
    // 8-bit images one byte a pixel, 24-bit three, 32-bit four with alpha kept.
    bool Apply(CQB_Image& image) override;
    bool ReadParams(const CQB_XmlNode& node) override;
    bool WriteParams(CQB_XmlWriter& writer) override;

    // The target has the source's width, height and depth.
    bool ApplyTo(const CQB_Image& source, CQB_Image& target);

    int Brightness() const { return brightness_; }
    int Contrast() const { return contrast_; }
    // Fire `changed` when the stored value differs.
    void SetBrightness(int value);
    void SetContrast(int value);

    static constexpr int kMidpoint = 127;

private:
    void run(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, int bpp) const;

    int brightness_ = 0;
    int contrast_ = 0;
};
