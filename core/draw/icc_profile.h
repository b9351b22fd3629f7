// ICC profiles of one image conversion through Little CMS with built-in CMYK fallbacks, the
// readers of a JPEG's embedded profile and of a profile's texts, and the program module handle.
#pragma once

#include <cstdint>
#include <string>

struct jpeg_decompress_struct;

// Little CMS handles (cmsHPROFILE, cmsHTRANSFORM), kept opaque here.
using IccProfileHandle = void*;
using IccTransformHandle = void*;
// Turns the four bytes C, M, Y, K of a pixel into R, G, B; the context is ignored.
using IccFallbackRoutine = void (*)(void* context, const std::uint8_t* in, std::uint8_t* out);

class CQB_IccProfileSet {
public:
    CQB_IccProfileSet() = default;
    ~CQB_IccProfileSet() { Close(); }
    CQB_IccProfileSet(const CQB_IccProfileSet&) = delete;
    CQB_IccProfileSet& operator=(const CQB_IccProfileSet&) = delete;

    void Close();
    // Image kind: 0 grey, 2 CMYK, 3 CMYK with the ink look, others RGB.
    bool CreateTransform(int kind);
    // Converts `count` pixels (1, 3 or 4 bytes each by the kind given to CreateTransform) to
    // R, G, B through the transform or the fallback; false when there is neither.
    bool Convert(const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) const;

    IccProfileHandle input = nullptr;
    IccProfileHandle output = nullptr;
    IccTransformHandle transform = nullptr;
    IccFallbackRoutine fallback = nullptr;

private:
    int kind_ = 1;
};

// The two built-in CMYK formulas.
void IccSimpleCmykToRgb(void* context, const std::uint8_t* in, std::uint8_t* out);
void IccInkCmykToRgb(void* context, const std::uint8_t* in, std::uint8_t* out);

struct IccProfileInfo {
    std::string description;
    std::string manufacturer;
    std::string model;
    std::string copyright;
};

// Texts the profile lacks stay as they were.
bool ReadIccProfileInfo(IccProfileHandle profile, IccProfileInfo& info);

// Joins the ICC_PROFILE chunks of the APP2 markers the decompressor kept, in sequence order,
// into one block from malloc that the caller frees.
bool ReadJpegIccProfile(jpeg_decompress_struct* decompressor, std::uint8_t** data,
                        std::uint32_t* length);

struct CQB_ModuleHandleHolder {
    void* module = nullptr;  // the running program's own module
};

// Made on the first call and kept for the life of the program.
CQB_ModuleHandleHolder* GetAppModuleHandle();
