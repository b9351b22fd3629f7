// The gradient record filled from a shading pattern: its geometry and colour stops.
#include "formats/postscript/records.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/streams/bit_reader.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/shading.h"

namespace {

using tarnix::postscript::make;

double gradient_unit(double value) {
    if (!(value > 0)) {
        return 0;
    }
    return value < 1 ? value : 1;
}

// The values through the colour state, as the stop's red, green and blue.
void gradient_color_stop(CQB_PostscriptVM_Object_GState* state, const std::vector<double>& values,
                         CQB_PostscriptParser_GradientStop* stop) {
    CQB_PostscriptVM_Interpreter* context = state->Context();
    auto* array = make<CQB_PostscriptVM_Object_Array>(context);
    for (double value : values) {
        array->Append(make<CQB_PostscriptVM_Object_Real>(context, value));
    }
    state->SetColorFromArray(array);
    CQB_PostscriptVM_Object::Release(array);
    stop->Color.SetRgb(gradient_unit(state->StrokeColor[0]), gradient_unit(state->StrokeColor[1]),
                       gradient_unit(state->StrokeColor[2]));
}

void gradient_transform(const double m[9], double& x, double& y) {
    const double tx = m[0] * x + m[3] * y + m[6];
    const double ty = m[1] * x + m[4] * y + m[7];
    x = tx;
    y = ty;
}

}  // namespace

CQB_PostscriptParser_GradientStop::CQB_PostscriptParser_GradientStop() {
    Color.SetRgb(0, 0, 0);
}

CQB_PostscriptParser_Gradient::CQB_PostscriptParser_Gradient(CQB_PostscriptVM_Interpreter* context)
    : Context(context),
      ColorState(tarnix::postscript::make<CQB_PostscriptVM_Object_GState>(context)) {}

CQB_PostscriptParser_Gradient::~CQB_PostscriptParser_Gradient() {
    CQB_PostscriptVM_Object::Release(ColorState);
}

bool CQB_PostscriptParser_Gradient::FromPattern(CQB_PostscriptVM_Object_DictPattern* pattern) {
    bool result = false;
    if (pattern != nullptr && ColorState != nullptr) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                Matrix[row * 3 + column] = pattern->Matrix[row][column];
            }
        }
        if (pattern->PatternType == 1) {
            result = pattern->PaintProc != nullptr;
        } else if (pattern->PatternType == 2) {
            CQB_PostscriptVM_Object_DictShading* shading = pattern->Shading;
            if (shading == nullptr) {
                result = false;
            } else if (shading->ShadingType == 2) {
                result = FromAxialShading(shading);
            } else if (shading->ShadingType == 3) {
                result = FromRadialShading(shading);
            } else {
                result = true;
            }
        } else {
            result = true;
        }
    }
    // The record may outlive the run: it keeps nothing of it.
    CQB_PostscriptVM_Object::Release(ColorState);
    ColorState = nullptr;
    return result;
}

namespace {

bool gradient_set_space(CQB_PostscriptVM_Object_GState* state,
                        CQB_PostscriptVM_Object_DictShading* shading) {
    CQB_PostscriptVM_Object* space = shading->ColorSpace;
    if (space == nullptr) {
        return false;
    }
    if (space->Type == CQB_PostscriptVM_ObjectType::ArrayType) {
        state->SetColorSpaceFromArray(static_cast<CQB_PostscriptVM_Object_Array*>(space));
    } else {
        state->SetColorSpaceByName(space->GetName());
    }
    return true;
}

}  // namespace

bool CQB_PostscriptParser_Gradient::FromAxialShading(CQB_PostscriptVM_Object_DictShading* shading) {
    Kind = 2;
    if (ColorState == nullptr || !gradient_set_space(ColorState, shading)) {
        return false;
    }
    if (shading->Coords.size() != 4) {
        return false;
    }
    AxialX0 = shading->Coords[0];
    AxialY0 = shading->Coords[1];
    AxialX1 = shading->Coords[2];
    AxialY1 = shading->Coords[3];
    gradient_transform(Matrix, AxialX0, AxialY0);
    gradient_transform(Matrix, AxialX1, AxialY1);
    if (shading->Domain.size() == 2) {
        T0 = shading->Domain[0];
        T1 = shading->Domain[1];
    }
    if (shading->Function != nullptr && shading->Function->FunctionType == 3) {
        AddStitchingStops(shading->Function);
    }
    return true;
}

bool CQB_PostscriptParser_Gradient::FromRadialShading(CQB_PostscriptVM_Object_DictShading* shading) {
    Kind = 3;
    if (ColorState == nullptr || !gradient_set_space(ColorState, shading)) {
        return false;
    }
    if (shading->Coords.size() != 6) {
        return false;
    }
    RadialX0 = shading->Coords[0];
    RadialY0 = shading->Coords[1];
    RadialR0 = shading->Coords[2] * Matrix[0];
    RadialX1 = shading->Coords[3];
    RadialY1 = shading->Coords[4];
    RadialR1 = shading->Coords[5] * Matrix[0];
    gradient_transform(Matrix, RadialX0, RadialY0);
    gradient_transform(Matrix, RadialX1, RadialY1);
    if (shading->Domain.size() == 2) {
        T0 = shading->Domain[0];
        T1 = shading->Domain[1];
    }
    if (shading->Function != nullptr && shading->Function->FunctionType == 3) {
        AddStitchingStops(shading->Function);
    }
    return true;
}

void CQB_PostscriptParser_Gradient::AddStitchingStops(
    CQB_PostscriptVM_Object_DictShadingFunction* function) {
    const std::size_t pairs = function->Bounds.size() + 1;
    for (std::size_t i = 0; i < pairs; ++i) {
        auto start = std::make_unique<CQB_PostscriptParser_GradientStop>();
        auto end = std::make_unique<CQB_PostscriptParser_GradientStop>();
        start->Position = i == 0 ? 0.0 : function->Bounds[i - 1];
        end->Position = i + 1 == pairs ? 1.0 : function->Bounds[i];
        Stops.push_back(std::move(start));
        Stops.push_back(std::move(end));
    }
    for (std::size_t i = 0; i < pairs && i < function->Functions.size(); ++i) {
        CQB_PostscriptVM_Object_DictShadingFunction* sub = function->Functions[i];
        if (sub->FunctionType == 0) {
            ColorStopsFromSampled(i, sub);
        } else if (sub->FunctionType == 2) {
            ColorStopsFromExponential(i, sub);
        }
    }
}

bool CQB_PostscriptParser_Gradient::ColorStopsFromSampled(
    std::size_t pair, CQB_PostscriptVM_Object_DictShadingFunction* f) {
    if (ColorState == nullptr || f->Size.empty() || 2 * pair + 1 >= Stops.size()) {
        return false;
    }
    const std::int64_t count = f->Size[0];
    const std::int64_t n = ColorState->ComponentCount();
    const std::int64_t w = f->BitsPerSample;
    if (count < 1 || w < 1 || w > 32 || n < 1) {
        return false;
    }
    // A copy, so the reader never sees the function's bytes move; an empty one reads zeros.
    std::vector<std::uint8_t> copy = f->Samples;
    const std::uint64_t available_bits = static_cast<std::uint64_t>(copy.size()) * 8;
    CQB_BitReaderLittleEndian reader;
    const bool open = !copy.empty() &&
                      copy.size() <= std::numeric_limits<std::uint32_t>::max() &&
                      reader.OpenMemory(copy.data(), static_cast<std::uint32_t>(copy.size()),
                                        CQB_BitReader::kBorrowed);
    std::uint64_t read_bits = 0;
    bool past_data = !open;
    const auto read_sample = [&] {
        std::vector<double> values;
        for (std::int64_t c = 0; c < n; ++c) {
            std::uint64_t value = 0;
            if (!past_data && read_bits + static_cast<std::uint64_t>(w) <= available_bits) {
                value = static_cast<std::uint64_t>(reader.ReadBits(static_cast<std::uint32_t>(w),
                                                                   false)) &
                        ((std::uint64_t{1} << w) - 1);
                read_bits += static_cast<std::uint64_t>(w);
            } else {
                past_data = true;
            }
            values.push_back(static_cast<double>(value) / 255.0);
        }
        return values;
    };
    gradient_color_stop(ColorState, read_sample(), Stops[2 * pair].get());
    if (count < 2) {
        Stops[2 * pair + 1]->Color = Stops[2 * pair]->Color;
        return true;
    }
    const std::uint64_t skip = static_cast<std::uint64_t>(count - 2) *
                               static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(w);
    if (past_data || skip > available_bits - read_bits ||
        skip > std::numeric_limits<std::uint32_t>::max() ||
        !reader.SkipBits(static_cast<std::uint32_t>(skip))) {
        past_data = true;
    } else {
        read_bits += skip;
    }
    gradient_color_stop(ColorState, read_sample(), Stops[2 * pair + 1].get());
    return true;
}

bool CQB_PostscriptParser_Gradient::ColorStopsFromExponential(
    std::size_t pair, CQB_PostscriptVM_Object_DictShadingFunction* f) {
    if (ColorState == nullptr || 2 * pair + 1 >= Stops.size()) {
        return false;
    }
    gradient_color_stop(ColorState, f->C0, Stops[2 * pair].get());
    gradient_color_stop(ColorState, f->C1, Stops[2 * pair + 1].get());
    return true;
}

CQB_PostscriptParser_Image::CQB_PostscriptParser_Image(CQB_PostscriptVM_Interpreter* context)
    : Context(context) {}

CQB_PostscriptParser_Image::~CQB_PostscriptParser_Image() {
    if (Context != nullptr) {
        Context->Refund(RasterCharge);
    }
}
