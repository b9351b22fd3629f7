// Matrix and coordinate operators: the current matrix of the graphics state, matrix arrays, and
// points and distances mapped by either. Matrices are row-vector: P × Q applies P first.
#include <cmath>

#include "formats/postscript/detail/operands.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/operators.h"
#include "geometry/kit/matrix.h"

namespace {

using tarnix::postscript::make;
using tarnix::postscript::detail::fail;
using tarnix::postscript::detail::Operand;
using tarnix::postscript::detail::push;
using tarnix::postscript::detail::push_real;
using Status = CQB_PostscriptVM_Status;
using Kind = CQB_PostscriptVM_ObjectType;

constexpr double kMatrixRadiansPerDegree = 0.017453292519943295;

bool matrix_ops_is_array(const CQB_PostscriptVM_Object* object) {
    return object != nullptr && object->Type == Kind::ArrayType;
}

CQB_PostscriptVM_Object_Array* matrix_ops_array(const Operand& operand) {
    return static_cast<CQB_PostscriptVM_Object_Array*>(operand.get());
}

bool matrix_ops_finite(const CQB_Matrix3x3& matrix) {
    for (double value : matrix.m) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

CQB_Matrix3x3 matrix_ops_ctm(CQB_PostscriptVM_Interpreter* context) {
    const CQB_PostscriptVM_Object_GState* state = context->GStates.Current();
    CQB_Matrix3x3 matrix;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            matrix.m[row * 3 + column] = state->Matrix[row][column];
        }
    }
    return matrix;
}

// A matrix with an infinity or NaN in it is refused, so that no later point loses its value.
bool matrix_ops_set_ctm(CQB_PostscriptVM_Interpreter* context, const CQB_Matrix3x3& matrix) {
    if (!matrix_ops_finite(matrix)) {
        return fail(context, Status::RangeCheck);
    }
    CQB_PostscriptVM_Object_GState* state = context->GStates.Current();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            state->Matrix[row][column] = matrix.m[row * 3 + column];
        }
    }
    return true;
}

// Pops a matrix array: NoObject when missing, TypeCheck when no array, RangeCheck when shorter
// than six.
bool matrix_ops_pop_matrix(CQB_PostscriptVM_Interpreter* context, Operand& operand) {
    operand = Operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    if (!matrix_ops_is_array(operand.get())) {
        return fail(context, Status::TypeCheck);
    }
    if (operand->Count() < 6) {
        return fail(context, Status::RangeCheck);
    }
    return true;
}

// Numbers read as reals without a type check, the top one last in `values`.
bool matrix_ops_pop_reals(CQB_PostscriptVM_Interpreter* context, double* values, int count) {
    for (int i = count - 1; i >= 0; --i) {
        Operand operand(context->OperandStack.Pop());
        if (!operand) {
            return fail(context, Status::NoObject);
        }
        values[i] = operand->GetReal();
    }
    return true;
}

// translate, scale and rotate: with a matrix array on top the elementary matrix is written into
// it; otherwise it is applied before the current matrix.
template <int Count, class Build>
bool matrix_ops_elementary(CQB_PostscriptVM_Interpreter* context, Build build) {
    CQB_PostscriptVM_Object* top = context->OperandStack.Top(0);
    if (matrix_ops_is_array(top)) {
        Operand array(context->OperandStack.Pop());
        if (array->Count() < 6) {
            return fail(context, Status::RangeCheck);
        }
        double values[Count];
        if (!matrix_ops_pop_reals(context, values, Count)) {
            return false;
        }
        matrix_ops_array(array)->WriteMatrix(build(values));
        return push(context, array.take());
    }
    double values[Count];
    if (!matrix_ops_pop_reals(context, values, Count)) {
        return false;
    }
    return matrix_ops_set_ctm(context,
                              tarnix::geometry::product(build(values), matrix_ops_ctm(context)));
}

CQB_Matrix3x3 matrix_ops_rotation(double degrees) {
    const double radians = degrees * kMatrixRadiansPerDegree;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return CQB_Matrix3x3{{c, s, 0, -s, c, 0, 0, 0, 1}};
}

// The inverse where the kit grants one; a singular matrix stands for itself.
CQB_Matrix3x3 matrix_ops_inverse_or_self(const CQB_Matrix3x3& matrix) {
    CQB_Matrix3x3 inverse = matrix;
    if (!InvertAffineMatrix(&inverse)) {
        return matrix;
    }
    return inverse;
}

enum class MatrixOpsMap { Point, Distance, InversePoint, InverseDistance };

bool matrix_ops_map(CQB_PostscriptVM_Interpreter* context, MatrixOpsMap how) {
    Operand top(context->OperandStack.Pop());
    if (!top) {
        return fail(context, Status::NoObject);
    }
    CQB_Matrix3x3 matrix;
    double x = 0;
    double y = 0;
    if (matrix_ops_is_array(top.get())) {
        if (top->Count() < 6) {
            return fail(context, Status::RangeCheck);
        }
        double values[2];
        if (!matrix_ops_pop_reals(context, values, 2)) {
            return false;
        }
        x = values[0];
        y = values[1];
        matrix = matrix_ops_array(top)->ReadMatrix();
    } else {
        y = top->GetReal();
        Operand first(context->OperandStack.Pop());
        if (!first) {
            return fail(context, Status::NoObject);
        }
        x = first->GetReal();
        matrix = matrix_ops_ctm(context);
    }
    if (how == MatrixOpsMap::InversePoint || how == MatrixOpsMap::InverseDistance) {
        matrix = matrix_ops_inverse_or_self(matrix);
    }
    const auto& m = matrix.m;
    double out_x = m[0] * x + m[3] * y;
    double out_y = m[1] * x + m[4] * y;
    if (how == MatrixOpsMap::Point || how == MatrixOpsMap::InversePoint) {
        out_x += m[6];
        out_y += m[7];
    }
    return push_real(context, out_x) && push_real(context, out_y);
}

bool matrix_ops_push_new(CQB_PostscriptVM_Interpreter* context, const CQB_Matrix3x3& matrix) {
    auto* array = CQB_PostscriptVM_Object_Array::Create(context, 6);
    if (array == nullptr) {
        return false;
    }
    array->WriteMatrix(matrix);
    return push(context, array);
}

}  // namespace

bool CQB_PostscriptVM_Object_Operator_Matrix::Execute(CQB_PostscriptVM_Interpreter* context) {
    return matrix_ops_push_new(context, CQB_Matrix3x3{});
}

bool CQB_PostscriptVM_Object_Operator_InitMatrix::Execute(CQB_PostscriptVM_Interpreter* context) {
    return matrix_ops_set_ctm(context, CQB_Matrix3x3{});
}

bool CQB_PostscriptVM_Object_Operator_IdentMatrix::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand array;
    if (!matrix_ops_pop_matrix(context, array)) {
        return false;
    }
    matrix_ops_array(array)->WriteMatrix(CQB_Matrix3x3{});
    return push(context, array.take());
}

// Nothing is written: the default matrix is whatever the array holds.
bool CQB_PostscriptVM_Object_Operator_DefaultMatrix::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand array;
    if (!matrix_ops_pop_matrix(context, array)) {
        return false;
    }
    return push(context, array.take());
}

bool CQB_PostscriptVM_Object_Operator_CurrentMatrix::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand array;
    if (!matrix_ops_pop_matrix(context, array)) {
        return false;
    }
    matrix_ops_array(array)->WriteMatrix(matrix_ops_ctm(context));
    return push(context, array.take());
}

// Operands above the matrix array that are no matrix are dropped on the way down.
bool CQB_PostscriptVM_Object_Operator_SetMatrix::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    if (matrix_ops_is_array(operand.get()) && operand->Count() < 6) {
        return fail(context, Status::RangeCheck);
    }
    while (!matrix_ops_is_array(operand.get()) || operand->Count() < 6) {
        operand = Operand(context->OperandStack.Pop());
        if (!operand) {
            return fail(context, Status::TypeCheck);
        }
    }
    return matrix_ops_set_ctm(context, matrix_ops_array(operand)->ReadMatrix());
}

bool CQB_PostscriptVM_Object_Operator_Translate::Execute(CQB_PostscriptVM_Interpreter* context) {
    return matrix_ops_elementary<2>(
        context, [](const double* v) { return tarnix::geometry::translation(v[0], v[1]); });
}

bool CQB_PostscriptVM_Object_Operator_Scale::Execute(CQB_PostscriptVM_Interpreter* context) {
    return matrix_ops_elementary<2>(
        context, [](const double* v) { return tarnix::geometry::scaling(v[0], v[1]); });
}

bool CQB_PostscriptVM_Object_Operator_Rotate::Execute(CQB_PostscriptVM_Interpreter* context) {
    return matrix_ops_elementary<1>(context,
                                    [](const double* v) { return matrix_ops_rotation(v[0]); });
}

bool CQB_PostscriptVM_Object_Operator_Concat::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand array;
    if (!matrix_ops_pop_matrix(context, array)) {
        return false;
    }
    const CQB_Matrix3x3 applied = matrix_ops_array(array)->ReadMatrix();
    if (!matrix_ops_finite(applied)) {
        return fail(context, Status::RangeCheck);
    }
    return matrix_ops_set_ctm(context, tarnix::geometry::product(applied, matrix_ops_ctm(context)));
}

bool CQB_PostscriptVM_Object_Operator_ConcatMatrix::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand m3;
    Operand m2;
    Operand m1;
    if (!matrix_ops_pop_matrix(context, m3) || !matrix_ops_pop_matrix(context, m2) ||
        !matrix_ops_pop_matrix(context, m1)) {
        return false;
    }
    matrix_ops_array(m3)->WriteMatrix(tarnix::geometry::product(
        matrix_ops_array(m1)->ReadMatrix(), matrix_ops_array(m2)->ReadMatrix()));
    return push(context, m3.take());
}

bool CQB_PostscriptVM_Object_Operator_InvertMatrix::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand m2;
    Operand m1;
    if (!matrix_ops_pop_matrix(context, m2) || !matrix_ops_pop_matrix(context, m1)) {
        return false;
    }
    matrix_ops_array(m2)->WriteMatrix(
        matrix_ops_inverse_or_self(matrix_ops_array(m1)->ReadMatrix()));
    return push(context, m2.take());
}

bool CQB_PostscriptVM_Object_Operator_Transform::Execute(CQB_PostscriptVM_Interpreter* context) {
    return matrix_ops_map(context, MatrixOpsMap::Point);
}

bool CQB_PostscriptVM_Object_Operator_DTransform::Execute(CQB_PostscriptVM_Interpreter* context) {
    return matrix_ops_map(context, MatrixOpsMap::Distance);
}

bool CQB_PostscriptVM_Object_Operator_ITransform::Execute(CQB_PostscriptVM_Interpreter* context) {
    return matrix_ops_map(context, MatrixOpsMap::InversePoint);
}

bool CQB_PostscriptVM_Object_Operator_IdTransform::Execute(CQB_PostscriptVM_Interpreter* context) {
    return matrix_ops_map(context, MatrixOpsMap::InverseDistance);
}
