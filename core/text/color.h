// CQB_Color: a colour held in RGB and CMYK at once, with the conversions between the models.
#pragma once

#include <cstdint>

class CQB_Color {
public:
    // Model codes: which components are authoritative.
    static constexpr std::int32_t kModelCmyk = 0;
    static constexpr std::int32_t kModelRgb = 1;
    static constexpr std::int32_t kModelHsv = 2;   // entered as HSV, stored as RGB
    static constexpr std::int32_t kModelGrey = 3;  // entered as a grey level, stored as RGB

    // Every component 0, alpha 1, model RGB.
    CQB_Color() = default;
    // From a packed 0x00BBGGRR value: each byte / 255 as red, green and blue; model RGB.
    static CQB_Color FromColorRef(std::uint32_t packed);
    // Black and white set through SetRgb, so their CMYK is in step (unlike a default colour's).
    static CQB_Color Black() { return FromColorRef(0); }
    static CQB_Color White() { return FromColorRef(0xFFFFFF); }

    // Clamps to 0..1, then keeps CMYK in step.
    void SetRgb(double r, double g, double b);
    // Stored as given; RGB is derived through the ink table.
    void SetCmyk(double c, double m, double y, double k);
    // Through HsvToRgb; rejected input gives black.
    void SetHsv(double hue, double saturation, double value);
    // 0x00BBGGRR; a CMYK colour refreshes its RGB first.
    std::uint32_t ToColorRef();

    // Same model, same authoritative components (CMYK for the CMYK model, RGB otherwise) and
    // same alpha; exact comparison.
    bool IsEqual(const CQB_Color& other) const;
    // Ignores the models: compares this colour's authoritative components and alpha.
    bool IsDifferent(const CQB_Color& other) const;

    double red = 0;
    double green = 0;
    double blue = 0;
    double cyan = 0;
    double magenta = 0;
    double yellow = 0;
    double black = 0;
    double alpha = 1;
    std::int32_t model = kModelRgb;
};

// Hexcone rule; false (outputs untouched) when saturation or value is outside 0..1 or the hue
// outside 0..360.
bool HsvToRgb(double hue, double saturation, double value, double& r, double& g, double& b);
// Hue in degrees [0, 360), saturation and value 0..1; a null output is skipped.
void RgbToHsv(double red, double green, double blue, double* hue, double* saturation,
              double* value);
void RgbToCmyk(double r, double g, double b, double& c, double& m, double& y, double& k);
// Multilinear interpolation of the printed colours of the sixteen ink corners.
void CmykToRgb(double c, double m, double y, double k, double& r, double& g, double& b);
