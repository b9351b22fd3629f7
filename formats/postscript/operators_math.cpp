// Arithmetic, relational and bitwise operators. Integers are 32 bits and wrap, computed on
// unsigned values so that no signed overflow happens; reals are doubles.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "formats/postscript/detail/operands.h"
#include "formats/postscript/operators.h"

namespace {

using tarnix::postscript::detail::fail;
using tarnix::postscript::detail::is_number;
using tarnix::postscript::detail::is_text;
using tarnix::postscript::detail::Operand;
using tarnix::postscript::detail::pop_number;
using tarnix::postscript::detail::push_bool;
using tarnix::postscript::detail::push_int;
using tarnix::postscript::detail::push_int_reusing;
using tarnix::postscript::detail::push_real;
using tarnix::postscript::detail::push_real_reusing;
using Status = CQB_PostscriptVM_Status;
using Kind = CQB_PostscriptVM_ObjectType;

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr std::int32_t kMostNegative = std::numeric_limits<std::int32_t>::min();

bool math_ops_is_int(const CQB_PostscriptVM_Object* object) {
    return object->Type == Kind::IntegerType;
}

// The conversion of an unsigned 32-bit value back to a signed one is modular.
std::int32_t math_ops_wrap(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}

std::uint32_t math_ops_bits(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// Two numbers, the top popped first; TypeCheck or NoObject as they come.
struct MathOpsPair {
    Operand a;
    Operand b;
};

bool math_ops_pop_numbers(CQB_PostscriptVM_Interpreter* context, MathOpsPair& pair) {
    return pop_number(context, pair.b) && pop_number(context, pair.a);
}

enum class MathOpsArith { Add, Sub, Mul };

bool math_ops_arith(CQB_PostscriptVM_Interpreter* context, MathOpsArith op) {
    MathOpsPair pair;
    if (!math_ops_pop_numbers(context, pair)) {
        return false;
    }
    if (math_ops_is_int(pair.a.get()) && math_ops_is_int(pair.b.get())) {
        const std::uint32_t a = math_ops_bits(pair.a->GetInt());
        const std::uint32_t b = math_ops_bits(pair.b->GetInt());
        const std::uint32_t result = op == MathOpsArith::Add   ? a + b
                                     : op == MathOpsArith::Sub ? a - b
                                                               : a * b;
        return push_int_reusing(context, math_ops_wrap(result), pair.a, pair.b);
    }
    const double a = pair.a->GetReal();
    const double b = pair.b->GetReal();
    const double result = op == MathOpsArith::Add ? a + b : op == MathOpsArith::Sub ? a - b : a * b;
    return push_real_reusing(context, result, pair.a, pair.b);
}

// The integer quotient and remainder, with the two divisions that have no integer result
// refused instead of trapping.
enum class MathOpsDivide { Quotient, Remainder };

bool math_ops_integer_divide(CQB_PostscriptVM_Interpreter* context, MathOpsDivide op) {
    MathOpsPair pair;
    if (!math_ops_pop_numbers(context, pair)) {
        return false;
    }
    const std::int32_t a = pair.a->GetInt();
    const std::int32_t b = pair.b->GetInt();
    if (b == 0 || (a == kMostNegative && b == -1)) {
        return fail(context, Status::RangeCheck);
    }
    return push_int_reusing(context, op == MathOpsDivide::Quotient ? a / b : a % b, pair.a,
                            pair.b);
}

// A zero divisor gives an infinity or NaN, as IEEE division does, without dividing by zero.
double math_ops_divide(double a, double b) {
    if (b != 0) {
        return a / b;
    }
    if (a == 0 || std::isnan(a) || std::isnan(b)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const bool negative = std::signbit(a) != std::signbit(b);
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
}

// One number in, a real out; integers may keep their value where `keep_int` says so.
template <class Function>
bool math_ops_unary_real(CQB_PostscriptVM_Interpreter* context, bool keep_int, Function function) {
    Operand operand;
    if (!pop_number(context, operand)) {
        return false;
    }
    if (keep_int && math_ops_is_int(operand.get())) {
        return push_int(context, operand->GetInt());
    }
    return push_real(context, function(operand->GetReal()));
}

// A text up to its first zero byte.
std::string_view math_ops_c_text(const std::string& text) {
    return std::string_view(text.data(), std::strlen(text.c_str()));
}

bool math_ops_equal(CQB_PostscriptVM_Object* a, CQB_PostscriptVM_Object* b) {
    if (is_number(a) && is_number(b)) {
        if (math_ops_is_int(a) && math_ops_is_int(b)) {
            return a->GetInt() == b->GetInt();
        }
        return a->GetReal() == b->GetReal();
    }
    if (is_text(a) && is_text(b)) {
        const std::string left = a->GetName();
        const std::string right = b->GetName();
        return math_ops_c_text(left) == math_ops_c_text(right);
    }
    return a == b;
}

bool math_ops_equality(CQB_PostscriptVM_Interpreter* context, bool negate) {
    Operand b(context->OperandStack.Pop());
    Operand a(context->OperandStack.Pop());
    if (!a) {
        return fail(context, Status::NoObject);
    }
    return push_bool(context, math_ops_equal(a.get(), b.get()) != negate);
}

enum class MathOpsOrder { Less, LessEqual, Greater, GreaterEqual };

template <class T>
bool math_ops_ordered(T a, T b, MathOpsOrder order) {
    switch (order) {
        case MathOpsOrder::Less:
            return a < b;
        case MathOpsOrder::LessEqual:
            return a <= b;
        case MathOpsOrder::Greater:
            return a > b;
        case MathOpsOrder::GreaterEqual:
            return a >= b;
    }
    return false;
}

// Byte-wise as unsigned bytes, up to the first zero byte: -1, 0 or 1.
int math_ops_compare_texts(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    const int c = n > 0 ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0) {
        return c < 0 ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool math_ops_compare(CQB_PostscriptVM_Interpreter* context, MathOpsOrder order) {
    Operand b(context->OperandStack.Pop());
    Operand a(context->OperandStack.Pop());
    if (!a) {
        return fail(context, Status::NoObject);
    }
    if (is_number(a.get()) && is_number(b.get())) {
        if (math_ops_is_int(a.get()) && math_ops_is_int(b.get())) {
            return push_bool(context, math_ops_ordered(a->GetInt(), b->GetInt(), order));
        }
        return push_bool(context, math_ops_ordered(a->GetReal(), b->GetReal(), order));
    }
    if (is_text(a.get()) && is_text(b.get())) {
        const std::string left = a->GetName();
        const std::string right = b->GetName();
        const int c = math_ops_compare_texts(math_ops_c_text(left), math_ops_c_text(right));
        return push_bool(context, math_ops_ordered(c, 0, order));
    }
    return fail(context, Status::TypeCheck);
}

enum class MathOpsBits { And, Or, Xor };

std::uint32_t math_ops_combine(std::uint32_t a, std::uint32_t b, MathOpsBits op) {
    return op == MathOpsBits::And ? (a & b) : op == MathOpsBits::Or ? (a | b) : (a ^ b);
}

bool math_ops_bitwise(CQB_PostscriptVM_Interpreter* context, MathOpsBits op) {
    Operand b(context->OperandStack.Pop());
    Operand a(context->OperandStack.Pop());
    if (!a) {
        return fail(context, Status::NoObject);
    }
    const std::uint32_t result =
        math_ops_combine(math_ops_bits(a->GetInt()), math_ops_bits(b->GetInt()), op);
    if (a->Type == Kind::BooleanType && b->Type == Kind::BooleanType) {
        return push_bool(context, result != 0);
    }
    if (!is_number(b.get())) {
        return fail(context, Status::TypeCheck);
    }
    return push_int(context, math_ops_wrap(result));
}

}  // namespace

// ---- Arithmetic ----

bool CQB_PostscriptVM_Object_Operator_Add::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_arith(context, MathOpsArith::Add);
}

bool CQB_PostscriptVM_Object_Operator_Sub::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_arith(context, MathOpsArith::Sub);
}

bool CQB_PostscriptVM_Object_Operator_Mul::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_arith(context, MathOpsArith::Mul);
}

bool CQB_PostscriptVM_Object_Operator_Div::Execute(CQB_PostscriptVM_Interpreter* context) {
    MathOpsPair pair;
    if (!math_ops_pop_numbers(context, pair)) {
        return false;
    }
    return push_real_reusing(context, math_ops_divide(pair.a->GetReal(), pair.b->GetReal()),
                             pair.a, pair.b);
}

bool CQB_PostscriptVM_Object_Operator_IDiv::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_integer_divide(context, MathOpsDivide::Quotient);
}

bool CQB_PostscriptVM_Object_Operator_Mod::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_integer_divide(context, MathOpsDivide::Remainder);
}

bool CQB_PostscriptVM_Object_Operator_Exp::Execute(CQB_PostscriptVM_Interpreter* context) {
    MathOpsPair pair;
    if (!math_ops_pop_numbers(context, pair)) {
        return false;
    }
    return push_real(context, std::pow(pair.a->GetReal(), pair.b->GetReal()));
}

bool CQB_PostscriptVM_Object_Operator_Atan::Execute(CQB_PostscriptVM_Interpreter* context) {
    MathOpsPair pair;
    if (!math_ops_pop_numbers(context, pair)) {
        return false;
    }
    const double num = pair.a->GetReal();
    const double den = pair.b->GetReal();
    if (num == 0 && den == 0) {
        return push_real(context, 0.0);
    }
    double angle = std::atan2(num, den) * kDegreesPerRadian;
    if (angle < 0) {
        angle += 360.0;
    }
    // A tiny negative angle rounds up to 360, which lies outside the range.
    if (angle >= 360.0) {
        angle = 0.0;
    }
    return push_real(context, angle);
}

bool CQB_PostscriptVM_Object_Operator_Abs::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand;
    if (!pop_number(context, operand)) {
        return false;
    }
    if (math_ops_is_int(operand.get())) {
        const std::int32_t value = operand->GetInt();
        // The most negative integer has no positive partner and stays.
        return push_int(context, value < 0 ? math_ops_wrap(0u - math_ops_bits(value)) : value);
    }
    return push_real(context, std::fabs(operand->GetReal()));
}

bool CQB_PostscriptVM_Object_Operator_Neg::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand;
    if (!pop_number(context, operand)) {
        return false;
    }
    if (math_ops_is_int(operand.get())) {
        return push_int(context, math_ops_wrap(0u - math_ops_bits(operand->GetInt())));
    }
    return push_real(context, -operand->GetReal());
}

bool CQB_PostscriptVM_Object_Operator_Ceiling::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_unary_real(context, false, [](double x) { return std::ceil(x); });
}

bool CQB_PostscriptVM_Object_Operator_Floor::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_unary_real(context, false, [](double x) { return std::floor(x); });
}

bool CQB_PostscriptVM_Object_Operator_Round::Execute(CQB_PostscriptVM_Interpreter* context) {
    // Halves round upward: -2.5 gives -2.0.
    return math_ops_unary_real(context, true, [](double x) { return std::floor(x + 0.5); });
}

bool CQB_PostscriptVM_Object_Operator_Truncate::Execute(CQB_PostscriptVM_Interpreter* context) {
    // On the double itself: a real beyond the 32-bit range keeps its value.
    return math_ops_unary_real(context, true, [](double x) { return std::trunc(x); });
}

bool CQB_PostscriptVM_Object_Operator_Sqrt::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_unary_real(context, false, [](double x) { return std::sqrt(x); });
}

bool CQB_PostscriptVM_Object_Operator_Ln::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_unary_real(context, false, [](double x) { return std::log(x); });
}

bool CQB_PostscriptVM_Object_Operator_Log::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_unary_real(context, false, [](double x) { return std::log10(x); });
}

bool CQB_PostscriptVM_Object_Operator_Sin::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_unary_real(context, false,
                               [](double x) { return std::sin(x * kRadiansPerDegree); });
}

bool CQB_PostscriptVM_Object_Operator_Cos::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_unary_real(context, false,
                               [](double x) { return std::cos(x * kRadiansPerDegree); });
}

// ---- Random numbers: the context's own generator, so that runs repeat ----

namespace {
bool math_ops_draw(CQB_PostscriptVM_Interpreter* context) {
    context->RandomSeed = context->RandomSeed * 214013u + 2531011u;
    return push_int(context, static_cast<std::int32_t>((context->RandomSeed >> 16) & 0x7FFFu));
}
}  // namespace

bool CQB_PostscriptVM_Object_Operator_Rand::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_draw(context);
}

bool CQB_PostscriptVM_Object_Operator_Rrand::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_draw(context);
}

bool CQB_PostscriptVM_Object_Operator_Srand::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand seed;
    if (!pop_number(context, seed)) {
        return false;
    }
    context->RandomSeed = math_ops_bits(seed->GetInt());
    return true;
}

// ---- Relations ----

bool CQB_PostscriptVM_Object_Operator_Eq::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_equality(context, false);
}

bool CQB_PostscriptVM_Object_Operator_Ne::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_equality(context, true);
}

bool CQB_PostscriptVM_Object_Operator_Lt::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_compare(context, MathOpsOrder::Less);
}

bool CQB_PostscriptVM_Object_Operator_Le::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_compare(context, MathOpsOrder::LessEqual);
}

bool CQB_PostscriptVM_Object_Operator_Gt::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_compare(context, MathOpsOrder::Greater);
}

bool CQB_PostscriptVM_Object_Operator_Ge::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_compare(context, MathOpsOrder::GreaterEqual);
}

// ---- Bits and logic ----

bool CQB_PostscriptVM_Object_Operator_And::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_bitwise(context, MathOpsBits::And);
}

bool CQB_PostscriptVM_Object_Operator_Or::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_bitwise(context, MathOpsBits::Or);
}

bool CQB_PostscriptVM_Object_Operator_Xor::Execute(CQB_PostscriptVM_Interpreter* context) {
    return math_ops_bitwise(context, MathOpsBits::Xor);
}

bool CQB_PostscriptVM_Object_Operator_Not::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    if (operand->Type == Kind::IntegerType) {
        return push_int(context, math_ops_wrap(~math_ops_bits(operand->GetInt())));
    }
    if (operand->Type == Kind::BooleanType) {
        return push_bool(context, operand->GetInt() == 0);
    }
    return fail(context, Status::TypeCheck);
}

bool CQB_PostscriptVM_Object_Operator_BitShift::Execute(CQB_PostscriptVM_Interpreter* context) {
    MathOpsPair pair;
    if (!math_ops_pop_numbers(context, pair)) {
        return false;
    }
    const std::int32_t value = pair.a->GetInt();
    const std::int64_t shift = pair.b->GetInt();
    if (shift > 0) {
        return push_int(context, math_ops_wrap(math_ops_bits(value) << (shift % 32)));
    }
    // Arithmetic: the sign bit fills the vacated places.
    return push_int(context, value >> ((-shift) % 32));
}

bool CQB_PostscriptVM_Object_Operator_True::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push_bool(context, true);
}

bool CQB_PostscriptVM_Object_Operator_False::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push_bool(context, false);
}
