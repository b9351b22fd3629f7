// CQB_Color and its model conversions.
#include "core/text/color.h"

#include <algorithm>

namespace {

// NaN becomes 0: a component must never reach an integer conversion as NaN.
double clamp01(double v) {
    return v > 0 ? std::min(v, 1.0) : 0.0;
}

// Printed colour of each ink corner, indexed by cyan*8 + magenta*4 + yellow*2 + black.
struct Corner {
    double r, g, b;
};
constexpr Corner kInkCorners[16] = {
    {1, 1, 1},                 // none
    {0.1373, 0.1216, 0.1255},  // K
    {1, 0.949, 0},             // Y
    {0.1098, 0.102, 0},        // YK
    {0.9255, 0, 0.549},        // M
    {0.1412, 0, 0},            // MK
    {0.9294, 0.1098, 0.1412},  // MY
    {0.1333, 0, 0},            // MYK
    {0, 0.6784, 0.9373},       // C
    {0, 0.0588, 0.1412},       // CK
    {0, 0.651, 0.3137},        // CY
    {0, 0.0745, 0},            // CYK
    {0.1804, 0.1922, 0.5725},  // CM
    {0, 0, 0.0078},            // CMK
    {0.2118, 0.2119, 0.2235},  // CMY
    {0, 0, 0},                 // CMYK
};

// Components may be set directly, so out-of-range and NaN values are clamped here too.
std::uint32_t to_byte(double v) {
    return static_cast<std::uint32_t>(clamp01(v) * 255.0 + 0.5);
}

}  // namespace

CQB_Color CQB_Color::FromColorRef(std::uint32_t packed) {
    CQB_Color color;
    color.SetRgb((packed & 0xFF) / 255.0, ((packed >> 8) & 0xFF) / 255.0,
                 ((packed >> 16) & 0xFF) / 255.0);
    return color;
}

void CQB_Color::SetRgb(double r, double g, double b) {
    red = clamp01(r);
    green = clamp01(g);
    blue = clamp01(b);
    RgbToCmyk(red, green, blue, cyan, magenta, yellow, black);
}

void CQB_Color::SetCmyk(double c, double m, double y, double k) {
    cyan = c;
    magenta = m;
    yellow = y;
    black = k;
    CmykToRgb(cyan, magenta, yellow, black, red, green, blue);
}

void CQB_Color::SetHsv(double hue, double saturation, double value) {
    if (!HsvToRgb(hue, saturation, value, red, green, blue)) {
        red = green = blue = 0;
    }
    RgbToCmyk(red, green, blue, cyan, magenta, yellow, black);
}

std::uint32_t CQB_Color::ToColorRef() {
    if (model == kModelCmyk) {
        CmykToRgb(cyan, magenta, yellow, black, red, green, blue);
    }
    return to_byte(red) | (to_byte(green) << 8) | (to_byte(blue) << 16);
}

bool CQB_Color::IsEqual(const CQB_Color& other) const {
    return model == other.model && !IsDifferent(other);
}

bool CQB_Color::IsDifferent(const CQB_Color& other) const {
    if (model == kModelCmyk) {
        if (cyan != other.cyan || magenta != other.magenta || yellow != other.yellow ||
            black != other.black) {
            return true;
        }
    } else if (red != other.red || green != other.green || blue != other.blue) {
        return true;
    }
    return alpha != other.alpha;
}

bool HsvToRgb(double hue, double saturation, double value, double& r, double& g, double& b) {
    // Written as positive ranges so that NaN is rejected too.
    if (!(saturation >= 0 && saturation <= 1 && value >= 0 && value <= 1 && hue >= 0 &&
          hue <= 360)) {
        return false;
    }
    if (saturation == 0) {
        r = g = b = value;
        return true;
    }
    const double h = (hue == 360 ? 0 : hue) / 60.0;
    const int i = static_cast<int>(h);
    const double f = h - i;
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    switch (i) {
        case 0:
            r = value, g = t, b = p;
            break;
        case 1:
            r = q, g = value, b = p;
            break;
        case 2:
            r = p, g = value, b = t;
            break;
        case 3:
            r = p, g = q, b = value;
            break;
        case 4:
            r = t, g = p, b = value;
            break;
        default:
            r = value, g = p, b = q;
            break;
    }
    return true;
}

void RgbToCmyk(double r, double g, double b, double& c, double& m, double& y, double& k) {
    const double c1 = 1 - r;
    const double m1 = 1 - g;
    const double y1 = 1 - b;
    k = std::min({1.0, c1, m1, y1});
    if (k != 1) {
        c = (c1 - k) / (1 - k);
        m = (m1 - k) / (1 - k);
        y = (y1 - k) / (1 - k);
    } else {
        c = m = y = 0;
    }
}

void CmykToRgb(double c, double m, double y, double k, double& r, double& g, double& b) {
    const double ink[4] = {c, m, y, k};
    double sum[3] = {0, 0, 0};
    for (int corner = 0; corner < 16; ++corner) {
        double weight = 1;
        for (int i = 0; i < 4; ++i) {
            const bool present = (corner >> (3 - i)) & 1;
            weight *= present ? ink[i] : 1 - ink[i];
        }
        sum[0] += weight * kInkCorners[corner].r;
        sum[1] += weight * kInkCorners[corner].g;
        sum[2] += weight * kInkCorners[corner].b;
    }
    r = clamp01(sum[0]);
    g = clamp01(sum[1]);
    b = clamp01(sum[2]);
}

void RgbToHsv(double red, double green, double blue, double* hue, double* saturation,
              double* value) {
    double max = std::max({red, green, blue});
    double min = std::min({red, green, blue});
    double h = 0;
    double s = 0;
    if (max > 0) {
        s = (max - min) / max;
        if (s != 0) {
            double delta = max - min;
            if (red == max) {
                h = (green - blue) / delta;
            } else if (green == max) {
                h = 2 + (blue - red) / delta;
            } else {
                h = 4 + (red - green) / delta;
            }
            h *= 60;
            if (h < 0) {
                h += 360;
            }
        }
    }
    if (hue) {
        *hue = h;
    }
    if (saturation) {
        *saturation = s;
    }
    if (value) {
        *value = max;
    }
}
