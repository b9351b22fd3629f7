// CQB_PdfColorSpace: a colour space of a page being read, with its current colour.
#pragma once

#include <cstdint>
#include <memory>

#include "core/text/color.h"

class CQB_PdfImportContext;

class CQB_PdfColorSpace {
public:
    static constexpr std::int32_t kUsageStroke = 1;
    static constexpr std::int32_t kUsageFill = 2;

    static constexpr std::int32_t kFamilyUnset = 0;
    static constexpr std::int32_t kFamilyDevice = 1;
    static constexpr std::int32_t kFamilyCie = 2;
    static constexpr std::int32_t kFamilySpecial = 3;

    static constexpr std::int32_t kModelNone = 0;
    static constexpr std::int32_t kModelGray = 1;
    static constexpr std::int32_t kModelRgb = 2;
    static constexpr std::int32_t kModelCmyk = 3;

    // RGB black, nothing loaded.
    CQB_PdfColorSpace(CQB_PdfImportContext* context, std::int32_t usage);

    // Copies the colour, family and model; the usage and context stay this space's.
    CQB_PdfColorSpace& CopyFrom(const CQB_PdfColorSpace& other);
    // A device RGB space holding the colour.
    void SetDeviceRgb(double r, double g, double b);

    std::int32_t family = kFamilyUnset;
    std::int32_t deviceModel = kModelNone;
    CQB_Color color;
    std::int32_t usage;
    CQB_PdfImportContext* context;
};
