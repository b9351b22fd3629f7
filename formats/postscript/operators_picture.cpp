// Pattern, shading and picture operators. Picture data is read through "currentfile" and
// "filter"; gradients and pictures reach the client as records.
#include "formats/postscript/detail/operands.h"
#include "formats/postscript/files.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/operators.h"
#include "formats/postscript/records.h"
#include "formats/postscript/shading.h"

namespace {

using tarnix::postscript::make;
using tarnix::postscript::detail::fail;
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

bool picture_ops_image(CQB_PostscriptVM_Interpreter* context) {
    Operand top;
    if (!picture_ops_pop(context, top)) {
        return false;
    }
    if (top->Type != Kind::DictType) {
        // The operand form: its picture is not read.
        return tarnix::postscript::consume_operands(context, 4);
    }
    CQB_PostscriptParser_Image record(context);
    record.FromImageDict(top.get());
    return context->Status != Status::Limit;
}

}  // namespace

bool CQB_PostscriptVM_Object_Operator_Image::Execute(CQB_PostscriptVM_Interpreter* context) {
    return picture_ops_image(context);
}

bool CQB_PostscriptVM_Object_Operator_ColorImage::Execute(CQB_PostscriptVM_Interpreter* context) {
    return picture_ops_image(context);
}

bool CQB_PostscriptVM_Object_Operator_ImageMask::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand top;
    if (!picture_ops_pop(context, top)) {
        return false;
    }
    return top->Type == Kind::DictType || tarnix::postscript::consume_operands(context, 4);
}
