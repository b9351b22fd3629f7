// Shading dictionaries and their functions as a file's "Shading" and "Function" entries give
// them: decoded once into plain fields that the gradient record reads; nothing is rendered.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/postscript/dictionaries.h"

class CQB_PostscriptVM_Object_DictShadingFunction;

class CQB_PostscriptVM_Object_DictShading final : public CQB_PostscriptVM_Object_Dict {
public:
    explicit CQB_PostscriptVM_Object_DictShading(CQB_PostscriptVM_Interpreter* context);
    ~CQB_PostscriptVM_Object_DictShading() override;

    // Clears the colour space and function references and the anti-alias flag.
    bool Populate() override;
    // True when the shading was decoded; what was read before a failure stays.
    bool Load(CQB_PostscriptVM_Object* source);

    // -1 until loaded; 1 function-based, 2 axial, 3 radial.
    std::int32_t ShadingType = -1;
    std::vector<double> Background;
    std::vector<std::int32_t> Coords;
    std::vector<std::int32_t> Domain;
    std::vector<bool> Extend;
    std::vector<std::int32_t> BBox;
    bool AntiAlias = false;
    // A counted reference to the "ColorSpace" entry as given (a name or an array).
    CQB_PostscriptVM_Object* ColorSpace = nullptr;
    // Owned: the one function of a dictionary "Function", or one per array element.
    CQB_PostscriptVM_Object_DictShadingFunction* Function = nullptr;
    std::vector<CQB_PostscriptVM_Object_DictShadingFunction*> Functions;

private:
    void release_parts();
};

class CQB_PostscriptVM_Object_DictShadingFunction final : public CQB_PostscriptVM_Object_Dict {
public:
    // Sub-functions below this depth are not loaded (the top function is depth 1).
    static constexpr int kMaxDepth = 8;

    explicit CQB_PostscriptVM_Object_DictShadingFunction(CQB_PostscriptVM_Interpreter* context);
    ~CQB_PostscriptVM_Object_DictShadingFunction() override;

    // Resets bits per sample, order, exponent and the sample data.
    bool Populate() override;
    // True when the function was decoded. A stitching function's sub-functions that lie deeper
    // than kMaxDepth, or whose dictionary is already on the chain above them (a dictionary
    // listing itself), are skipped like elements that are no dictionary.
    bool Load(CQB_PostscriptVM_Object* source);

    // -1 until loaded; 0 sampled, 2 exponential, 3 stitching.
    std::int32_t FunctionType = -1;
    std::int32_t BitsPerSample = 8;
    std::int32_t Order = 1;
    double Exponent = 0;
    std::vector<std::int32_t> Domain;
    std::vector<std::int32_t> Range;
    std::vector<double> C0;
    std::vector<double> C1;
    std::vector<double> Bounds;
    std::vector<std::int32_t> Encode;
    std::vector<std::int32_t> Decode;
    std::vector<std::int32_t> Size;
    // A copy of the "DataSource" string's bytes; empty for any other source.
    std::vector<std::uint8_t> Samples;
    // Owned.
    std::vector<CQB_PostscriptVM_Object_DictShadingFunction*> Functions;

private:
    bool load(CQB_PostscriptVM_Object* source, std::vector<CQB_PostscriptVM_Object*>& chain);
    void release_functions();
};
