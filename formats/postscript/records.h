// The records that gradients and pictures reach the client in: plain fields, no interpreter
// objects but the gradient's own colour state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/color.h"

class CQB_Image;
class CQB_PostscriptVM_Interpreter;
class CQB_PostscriptVM_Object;
class CQB_PostscriptVM_Object_DictPattern;
class CQB_PostscriptVM_Object_DictShading;
class CQB_PostscriptVM_Object_DictShadingFunction;
class CQB_PostscriptVM_Object_GState;

struct CQB_PostscriptParser_GradientStop {
    CQB_PostscriptParser_GradientStop();
    double Position = 0;
    // Black, alpha 1, when made.
    CQB_Color Color;
};

// The client owns a record handed to it. Its colour state belongs to the context and is let go
// once the record is filled, so a record may outlive the context's Destroy.
class CQB_PostscriptParser_Gradient {
public:
    explicit CQB_PostscriptParser_Gradient(CQB_PostscriptVM_Interpreter* context);
    virtual ~CQB_PostscriptParser_Gradient();
    CQB_PostscriptParser_Gradient(const CQB_PostscriptParser_Gradient&) = delete;
    CQB_PostscriptParser_Gradient& operator=(const CQB_PostscriptParser_Gradient&) = delete;

    // Fills the record from a loaded pattern; false at the first missing piece (the record is
    // handed on all the same). Releases the colour state.
    bool FromPattern(CQB_PostscriptVM_Object_DictPattern* pattern);
    bool FromAxialShading(CQB_PostscriptVM_Object_DictShading* shading);
    bool FromRadialShading(CQB_PostscriptVM_Object_DictShading* shading);
    void AddStitchingStops(CQB_PostscriptVM_Object_DictShadingFunction* function);
    bool ColorStopsFromSampled(std::size_t pair, CQB_PostscriptVM_Object_DictShadingFunction* f);
    bool ColorStopsFromExponential(std::size_t pair,
                                   CQB_PostscriptVM_Object_DictShadingFunction* f);

    // 0 until filled, 2 axial, 3 radial.
    std::uint32_t Kind = 0;
    std::vector<std::unique_ptr<CQB_PostscriptParser_GradientStop>> Stops;
    CQB_PostscriptVM_Interpreter* Context;
    // Converts the shading's colours only; owned.
    CQB_PostscriptVM_Object_GState* ColorState = nullptr;
    // Row by row; x' = m00·x + m10·y + m20, y' = m01·x + m11·y + m21.
    double Matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double AxialX0 = 0;
    double AxialY0 = 0;
    double AxialX1 = 0;
    double AxialY1 = 0;
    double RadialX0 = 0;
    double RadialY0 = 0;
    double RadialR0 = 0;
    double RadialX1 = 0;
    double RadialY1 = 0;
    double RadialR1 = 0;
    double T0 = 0;
    double T1 = 1;
};

// The interpreter deletes the record after the callback; the raster is not deleted with it, so
// the client takes it over there.
class CQB_PostscriptParser_Image {
public:
    explicit CQB_PostscriptParser_Image(CQB_PostscriptVM_Interpreter* context);
    virtual ~CQB_PostscriptParser_Image();
    CQB_PostscriptParser_Image(const CQB_PostscriptParser_Image&) = delete;
    CQB_PostscriptParser_Image& operator=(const CQB_PostscriptParser_Image&) = delete;

    // An image dictionary of "image" or "colorimage": hands the record to the Image callback
    // when a raster was built. False without a dictionary.
    bool FromImageDict(CQB_PostscriptVM_Object* dict);
    // A binary section's bytes with the image dictionary on the operand stack; the caller hands
    // the record on when it answers true. False without a section, or NoObject for an empty
    // stack.
    bool FromBinarySection(CQB_PostscriptVM_Object* section);
    // Sizes and bits are set: a raster of Width x Height, or null when the sizes or the depth
    // (1, 2, 4 or 8 bits) are refused or the run's memory has no room for it. The pixels start
    // white.
    bool AllocateRaster();
    // Fills the raster from decoded samples: interleaved pixels, or with `planar` each row's
    // components one run after another. Pixels the data does not reach, and those of other
    // colour spaces, stay white.
    void ConvertSamples(const std::vector<std::uint8_t>& data, const std::string& space,
                        std::int32_t components, bool planar);

    CQB_PostscriptVM_Interpreter* Context;
    double Matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // From a CorelDRAW prolog's bounding box, when DrawSizeFound is 1.
    double DrawWidth = 1;
    double DrawHeight = 1;
    std::uint8_t DrawSizeFound = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint32_t BitsPerComponent = 0;
    // 24 bits per pixel, or null when no picture could be built.
    CQB_Image* Raster = nullptr;
    std::uint8_t MultipleDataSources = 0;
    // What the raster counts against the run's memory until the record is deleted.
    std::size_t RasterCharge = 0;
};
