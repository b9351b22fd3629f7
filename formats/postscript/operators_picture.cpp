// Pattern, shading and picture operators. Picture data is read through "currentfile" and
// "filter"; gradients and pictures reach the client as records.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/draw/resample.h"
#include "formats/postscript/detail/operands.h"
#include "formats/postscript/files.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/operators.h"
#include "formats/postscript/records.h"
#include "formats/postscript/scanner.h"
#include "formats/postscript/shading.h"

namespace {

using tarnix::postscript::make;
using tarnix::postscript::detail::fail;
using tarnix::postscript::detail::is_number;
using tarnix::postscript::detail::is_procedure;
using tarnix::postscript::detail::Operand;
using tarnix::postscript::detail::push;
using tarnix::postscript::detail::push_shared;
using Status = CQB_PostscriptVM_Status;
using Kind = CQB_PostscriptVM_ObjectType;

bool picture_ops_pop(CQB_PostscriptVM_Interpreter* context, Operand& operand) {
    operand = Operand(context->OperandStack.Pop());
    return operand ? true : fail(context, Status::NoObject);
}

void picture_ops_copy_ctm(CQB_PostscriptVM_Interpreter* context,
                          CQB_PostscriptVM_Object_DictPattern* pattern) {
    const CQB_PostscriptVM_Object_GState* state = context->GStates.Current();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            pattern->Matrix[row][column] = state->Matrix[row][column];
        }
    }
}

}  // namespace

bool CQB_PostscriptVM_Object_Operator_MakePattern::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand matrix;
    if (!picture_ops_pop(context, matrix)) {
        return false;
    }
    if (matrix->Type != Kind::ArrayType) {
        return fail(context, Status::TypeCheck);
    }
    if (matrix->Count() < 6) {
        return fail(context, Status::RangeCheck);
    }
    Operand dict;
    if (!picture_ops_pop(context, dict)) {
        return false;
    }
    if (dict->Type != Kind::DictType) {
        return fail(context, Status::TypeCheck);
    }
    auto* pattern = make<CQB_PostscriptVM_Object_DictPattern>(context);
    // M × CTM in row-vector form: the pattern's space is mapped by M first.
    const CQB_Matrix3x3 m = static_cast<CQB_PostscriptVM_Object_Array*>(matrix.get())->ReadMatrix();
    const CQB_PostscriptVM_Object_GState* state = context->GStates.Current();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) {
                sum += m.m[row * 3 + k] * state->Matrix[k][column];
            }
            pattern->Matrix[row][column] = sum;
        }
    }
    pattern->Load(dict.get());
    return push(context, pattern);
}

// A dictionary that no "makepattern" made holds no pattern and is dropped like other operands.
bool CQB_PostscriptVM_Object_Operator_SetPattern::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand pattern;
    if (!picture_ops_pop(context, pattern)) {
        return false;
    }
    if (auto* made = dynamic_cast<CQB_PostscriptVM_Object_DictPattern*>(pattern.get())) {
        context->GStates.Current()->SetPattern(made);
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_ShFill::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand shading;
    if (!picture_ops_pop(context, shading)) {
        return false;
    }
    if (shading->Type != Kind::DictType) {
        return fail(context, Status::TypeCheck);
    }
    Operand held(make<CQB_PostscriptVM_Object_DictPattern>(context));
    auto* pattern = static_cast<CQB_PostscriptVM_Object_DictPattern*>(held.get());
    picture_ops_copy_ctm(context, pattern);
    pattern->PatternType = 2;
    pattern->LoadShading(shading.get());
    if (context->PaintGradient != nullptr) {
        auto* record = new CQB_PostscriptParser_Gradient(context);
        record->FromPattern(pattern);
        context->PaintGradient(record, context->UserData);
    }
    return true;
}

namespace {

// The bytes of samples the operand form reads: whole bytes a row. 0 for sizes a picture is
// never given, and then nothing is read.
std::size_t picture_ops_sample_bytes(CQB_PostscriptVM_Object* width,
                                     CQB_PostscriptVM_Object* height, std::int64_t bits,
                                     std::int64_t components) {
    if (!is_number(width) || !is_number(height)) {
        return 0;
    }
    const std::int64_t w = width->GetInt();
    const std::int64_t h = height->GetInt();
    if (w <= 0 || h <= 0 || !IsImageSizeAllowed(w, h) ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 12)) {
        return 0;
    }
    return static_cast<std::size_t>((w * bits * components + 7) / 8 * h);
}

// What the data source gives for `bytes` bytes of samples, read and dropped, so that picture
// data is never run as program text: a procedure runs until it has given them or gives
// nothing, the program text that "currentfile" reads is passed over, a string or another file
// holds its samples itself.
bool picture_ops_drain(CQB_PostscriptVM_Interpreter* context, CQB_PostscriptVM_Object* source,
                       std::size_t bytes) {
    if (bytes == 0) {
        return true;
    }
    if (source->Type == Kind::FileType) {
        auto* file = static_cast<CQB_PostscriptVM_Object_File*>(source);
        if (!file->Program || context->Scanner == nullptr) {
            return true;
        }
        const bool ascii85 = std::any_of(
            file->Filters.begin(), file->Filters.end(),
            [](const CQB_PostscriptVM_Object* filter) { return filter->Name == "ASCII85Decode"; });
        if (ascii85) {
            context->Scanner->NextAscii85([](std::string_view) {});
        } else {
            context->Scanner->ReadData(bytes, false);
        }
        return context->Status != Status::Limit;
    }
    if (!is_procedure(source)) {
        return true;
    }
    const std::int64_t operands = context->OperandStack.Count();
    std::size_t given = 0;
    while (given < bytes) {
        if (!context->CountOperation() || !source->Execute(context)) {
            return false;
        }
        std::size_t pass = 0;
        if (context->OperandStack.Count() > operands) {
            const CQB_PostscriptVM_Object* top = context->OperandStack.Top(0);
            if (top->Type == Kind::StringType) {
                pass = static_cast<std::size_t>(
                    static_cast<const CQB_PostscriptVM_Object_String*>(top)->Length());
            }
        }
        while (context->OperandStack.Count() > operands) {
            CQB_PostscriptVM_Object::Release(context->OperandStack.Pop());
        }
        if (pass == 0) {
            break;
        }
        given += pass;
    }
    return true;
}

// The operand form under the data source (or, for colorimage, under the sources, the
// multiple-sources flag and the component count): matrix, bits (imagemask: polarity), height,
// width. Nothing is painted; the samples are read and dropped.
bool picture_ops_operand_form(CQB_PostscriptVM_Interpreter* context, std::vector<Operand>& sources,
                              std::int64_t components, bool mask) {
    Operand matrix;
    Operand bits;
    Operand height;
    Operand width;
    if (!picture_ops_pop(context, matrix) || !picture_ops_pop(context, bits) ||
        !picture_ops_pop(context, height) || !picture_ops_pop(context, width)) {
        return false;
    }
    const std::int64_t depth = mask ? 1 : (is_number(bits.get()) ? bits->GetInt() : 0);
    const std::int64_t per_source = sources.size() > 1 ? 1 : components;
    const std::size_t bytes =
        picture_ops_sample_bytes(width.get(), height.get(), depth, per_source);
    // Sources were popped from the last.
    for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
        if (!picture_ops_drain(context, source->get(), bytes)) {
            return false;
        }
    }
    return true;
}

bool picture_ops_image(CQB_PostscriptVM_Interpreter* context, bool mask) {
    Operand top;
    if (!picture_ops_pop(context, top)) {
        return false;
    }
    if (top->Type == Kind::DictType) {
        if (mask) {
            return true;
        }
        CQB_PostscriptParser_Image record(context);
        record.FromImageDict(top.get());
        return context->Status != Status::Limit;
    }
    std::vector<Operand> sources;
    sources.push_back(std::move(top));
    return picture_ops_operand_form(context, sources, 1, mask);
}

// width height bits matrix source... multi ncomp: one source, or one for each component.
bool picture_ops_color_image(CQB_PostscriptVM_Interpreter* context) {
    Operand top;
    if (!picture_ops_pop(context, top)) {
        return false;
    }
    if (top->Type == Kind::DictType) {
        CQB_PostscriptParser_Image record(context);
        record.FromImageDict(top.get());
        return context->Status != Status::Limit;
    }
    Operand multiple;
    if (!picture_ops_pop(context, multiple)) {
        return false;
    }
    if (!is_number(top.get()) || multiple->Type != Kind::BooleanType) {
        return fail(context, Status::TypeCheck);
    }
    const std::int64_t components = top->GetInt();
    if (components != 1 && components != 3 && components != 4) {
        return fail(context, Status::RangeCheck);
    }
    std::vector<Operand> sources(multiple->GetInt() != 0 ? components : 1);
    for (Operand& source : sources) {
        if (!picture_ops_pop(context, source)) {
            return false;
        }
    }
    return picture_ops_operand_form(context, sources, components, false);
}

}  // namespace

bool CQB_PostscriptVM_Object_Operator_Image::Execute(CQB_PostscriptVM_Interpreter* context) {
    return picture_ops_image(context, false);
}

bool CQB_PostscriptVM_Object_Operator_ColorImage::Execute(CQB_PostscriptVM_Interpreter* context) {
    return picture_ops_color_image(context);
}

bool CQB_PostscriptVM_Object_Operator_ImageMask::Execute(CQB_PostscriptVM_Interpreter* context) {
    return picture_ops_image(context, true);
}
