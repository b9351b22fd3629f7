// Font, text and font-cache operators. No font is kept and no text is painted: fonts are null
// objects so that prologs that look them up keep running, and text converted to outlines by its
// program arrives as ordinary paths. Text shown is noted, so the user learns it was left out.
#include <cstdint>

#include "formats/postscript/detail/operands.h"
#include "formats/postscript/operators.h"

namespace {

using tarnix::postscript::make;
using tarnix::postscript::detail::Operand;
using tarnix::postscript::detail::pop_any;
using tarnix::postscript::detail::push;
using tarnix::postscript::detail::push_int;
using tarnix::postscript::detail::push_real;

bool text_ops_push_null(CQB_PostscriptVM_Interpreter* context) {
    return push(context, make<CQB_PostscriptVM_Object_Null>(context));
}

// Consumes `count` operands and answers a null font.
bool text_ops_null_font(CQB_PostscriptVM_Interpreter* context, int count) {
    return tarnix::postscript::consume_operands(context, count) && text_ops_push_null(context);
}

}  // namespace

bool tarnix::postscript::show_text(CQB_PostscriptVM_Interpreter* context, int count, int depth) {
    const CQB_PostscriptVM_Object* text = context->OperandStack.Top(depth);
    if (text != nullptr && text->Type == CQB_PostscriptVM_ObjectType::StringType &&
        static_cast<const CQB_PostscriptVM_Object_String*>(text)->Length() > 0) {
        context->Notes.ShowsText = true;
    }
    return consume_operands(context, count);
}

bool CQB_PostscriptVM_Object_Operator_FindFont::Execute(CQB_PostscriptVM_Interpreter* context) {
    return text_ops_null_font(context, 1);
}

bool CQB_PostscriptVM_Object_Operator_ScaleFont::Execute(CQB_PostscriptVM_Interpreter* context) {
    return text_ops_null_font(context, 2);
}

bool CQB_PostscriptVM_Object_Operator_MakeFont::Execute(CQB_PostscriptVM_Interpreter* context) {
    return text_ops_null_font(context, 2);
}

bool CQB_PostscriptVM_Object_Operator_DefineFont::Execute(CQB_PostscriptVM_Interpreter* context) {
    return text_ops_null_font(context, 2);
}

bool CQB_PostscriptVM_Object_Operator_CurrentFont::Execute(CQB_PostscriptVM_Interpreter* context) {
    return text_ops_push_null(context);
}

// A thousandth of the text space per unit: the matrix of a Type 1 font, which a prolog that
// reads "FontMatrix" from a null font expects.
bool CQB_PostscriptVM_Object_Operator_FontMatrixKludge::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    auto* array = CQB_PostscriptVM_Object_Array::Create(context, 6);
    if (array == nullptr) {
        return false;
    }
    CQB_Matrix3x3 matrix;
    matrix.m = {0.001, 0, 0, 0, 0.001, 0, 0, 0, 1};
    array->WriteMatrix(matrix);
    return push(context, array);
}

// Two zero widths, so that the prolog's own arithmetic on them takes what it pushed and
// nothing below.
bool CQB_PostscriptVM_Object_Operator_StringWidth::Execute(CQB_PostscriptVM_Interpreter* context) {
    return tarnix::postscript::consume_operands(context, 1) && push_real(context, 0.0) &&
           push_real(context, 0.0);
}

bool CQB_PostscriptVM_Object_Operator_CacheStatus::Execute(CQB_PostscriptVM_Interpreter* context) {
    for (const std::int32_t figure : {1000, 10000, 1101, 11001, 1202, 12002}) {
        if (!push_int(context, figure)) {
            return false;
        }
    }
    return push_int(context, context->CacheLimit);
}

bool CQB_PostscriptVM_Object_Operator_SetCacheLimit::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand limit;
    if (!pop_any(context, limit)) {
        return false;
    }
    context->CacheLimit = limit->GetInt();
    return true;
}
