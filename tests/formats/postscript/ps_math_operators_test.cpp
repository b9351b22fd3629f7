// The arithmetic, relational and bitwise operators run through whole runs: integers that wrap,
// the divisions without a result, rounding, angles in degrees, the context's own random
// generator, equality and order of numbers and texts, and bits of integers and booleans.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/formats/postscript/ps_operator_cases.h"

namespace {

using Status = CQB_PostscriptVM_Status;

TEST(PostscriptMathOperators, Table) {
    const PsOperatorCase cases[] = {
        // Integers wrap modulo 2^32; any real makes the result real.
        {"2147483647 1 add", true, Status::Ok, "-2147483648"},
        {"-2147483648 1 sub", true, Status::Ok, "2147483647"},
        {"65536 65536 mul", true, Status::Ok, "0"},
        {"-2147483648 -1 mul", true, Status::Ok, "-2147483648"},
        {"1 0.5 add", true, Status::Ok, "1.5"},
        {"3 1 sub", true, Status::Ok, "2"},
        {"2 1.5 mul", true, Status::Ok, "3.0"},
        {"(a) 1 add", false, Status::TypeCheck, ""},
        {"1 (a) add", false, Status::TypeCheck, "1"},
        {"1 add", false, Status::NoObject, ""},
        {"add", false, Status::NoObject, ""},
        // Division.
        {"1 0 div", true, Status::Ok, "inf"},
        {"-1 0 div", true, Status::Ok, "-inf"},
        {"6 3 div", true, Status::Ok, "2.0"},
        {"7 2 idiv", true, Status::Ok, "3"},
        {"-7 2 idiv", true, Status::Ok, "-3"},
        {"-7 2 mod", true, Status::Ok, "-1"},
        {"7 -2 mod", true, Status::Ok, "1"},
        {"7.9 2 idiv", true, Status::Ok, "3"},
        {"1 0 idiv", false, Status::RangeCheck, ""},
        {"1 0 mod", false, Status::RangeCheck, ""},
        {"1 0.5 idiv", false, Status::RangeCheck, ""},
        {"-2147483648 -1 idiv", false, Status::RangeCheck, ""},
        {"-2147483648 -1 mod", false, Status::RangeCheck, ""},
        {"2 3 exp", true, Status::Ok, "8.0"},
        // One number.
        {"-2.5 abs", true, Status::Ok, "2.5"},
        {"-3 abs", true, Status::Ok, "3"},
        {"-2147483648 abs", true, Status::Ok, "-2147483648"},
        {"3 neg", true, Status::Ok, "-3"},
        {"-2147483648 neg", true, Status::Ok, "-2147483648"},
        {"2.5 neg", true, Status::Ok, "-2.5"},
        {"-3 round", true, Status::Ok, "-3"},
        {"2.5 round", true, Status::Ok, "3.0"},
        {"-2.5 round", true, Status::Ok, "-2.0"},
        {"-2.7 truncate", true, Status::Ok, "-2.0"},
        {"7 truncate", true, Status::Ok, "7"},
        {"1e20 truncate", true, Status::Ok, "1e+20"},
        {"-1e20 truncate", true, Status::Ok, "-1e+20"},
        {"3 ceiling", true, Status::Ok, "3.0"},
        {"2.1 ceiling", true, Status::Ok, "3.0"},
        {"-2.5 floor", true, Status::Ok, "-3.0"},
        {"4 sqrt", true, Status::Ok, "2.0"},
        {"100 log", true, Status::Ok, "2.0"},
        {"1 ln", true, Status::Ok, "0.0"},
        {"0 ln", true, Status::Ok, "-inf"},
        {"(a) abs", false, Status::TypeCheck, ""},
        {"neg", false, Status::NoObject, ""},
        // Angles in degrees.
        {"90 sin", true, Status::Ok, "1.0"},
        {"0 cos", true, Status::Ok, "1.0"},
        {"1 1 atan", true, Status::Ok, "45.0"},
        {"0 -1 atan", true, Status::Ok, "180.0"},
        {"-1 0 atan", true, Status::Ok, "270.0"},
        {"0 0 atan", true, Status::Ok, "0.0"},
        // The generator starts at seed 1 in every context.
        {"1 srand rand rand rand", true, Status::Ok, "41 18467 6334"},
        {"rand rrand", true, Status::Ok, "41 18467"},
        {"(a) srand", false, Status::TypeCheck, ""},
        // Equality.
        {"1 1.0 eq", true, Status::Ok, "true"},
        {"/abc (abc) eq", true, Status::Ok, "true"},
        {"(ab\\000c) (ab) eq", true, Status::Ok, "true"},
        {"true true eq", true, Status::Ok, "false"},
        {"1 2 eq", true, Status::Ok, "false"},
        {"1 (1) eq", true, Status::Ok, "false"},
        {"[1] dup eq", true, Status::Ok, "true"},
        {"[1] [1] eq", true, Status::Ok, "false"},
        {"1 2 ne", true, Status::Ok, "true"},
        {"(ab) (ab) ne", true, Status::Ok, "false"},
        {"0 0 div dup eq", true, Status::Ok, "false"},
        {"1 eq", false, Status::NoObject, ""},
        // Order.
        {"(ab) (abc) lt", true, Status::Ok, "true"},
        {"(ab) 1 lt", false, Status::TypeCheck, ""},
        {"(b) (a) ge", true, Status::Ok, "true"},
        {"(\\377) (a) gt", true, Status::Ok, "true"},
        {"1 2 lt", true, Status::Ok, "true"},
        {"2 2 le", true, Status::Ok, "true"},
        {"1.5 1 gt", true, Status::Ok, "true"},
        {"0 0 div 1 lt", true, Status::Ok, "false"},
        {"0 0 div 1 ge", true, Status::Ok, "false"},
        {"[1] [2] lt", false, Status::TypeCheck, ""},
        // Bits and logic.
        {"true true and", true, Status::Ok, "true"},
        {"true false and", true, Status::Ok, "false"},
        {"true false or", true, Status::Ok, "true"},
        {"true true xor", true, Status::Ok, "false"},
        {"12 10 and", true, Status::Ok, "8"},
        {"12 10 or", true, Status::Ok, "14"},
        {"12 10 xor", true, Status::Ok, "6"},
        {"true 1 and", true, Status::Ok, "1"},
        {"1 true and", false, Status::TypeCheck, ""},
        {"5 not", true, Status::Ok, "-6"},
        {"true not", true, Status::Ok, "false"},
        {"(a) not", false, Status::TypeCheck, ""},
        {"-8 -1 bitshift", true, Status::Ok, "-4"},
        {"1 33 bitshift", true, Status::Ok, "2"},
        {"1 31 bitshift", true, Status::Ok, "-2147483648"},
        {"-1 -40 bitshift", true, Status::Ok, "-1"},
        {"1 -2147483648 bitshift", true, Status::Ok, "1"},
        {"1 (a) bitshift", false, Status::TypeCheck, "1"},
        {"true false", true, Status::Ok, "true false"},
        // A result never changes an operand that something else still holds, and is a plain
        // literal number whatever its operands were.
        {"/a 5 def /a load 1 add a", true, Status::Ok, "6 5"},
        {"/a 2.5 def 1 /a load mul /a load 2 div a", true, Status::Ok, "2.5 1.25 2.5"},
        {"/a 7 def /a load 2 idiv /a load 2 mod a", true, Status::Ok, "3 1 7"},
        {"[4] aload exch 3 sub exch 0 get", true, Status::Ok, "1 4"},
        {"5 cvx 1 add xcheck", true, Status::Ok, "false"},
        {"1.5 cvx 2 mul xcheck", true, Status::Ok, "false"},
        {"5 cvx 1 add 2 add", true, Status::Ok, "8"},
    };
    for (const PsOperatorCase& c : cases) {
        ps_operator_expect(c);
    }
}

TEST(PostscriptMathOperators, CosineOfNinetyIsNearlyZero) {
    CQB_PostscriptVM_Interpreter context;
    ASSERT_TRUE(ps_run_bytes(context, "90 cos", 1));
    ASSERT_EQ(context.OperandStack.Count(), 1);
    CQB_PostscriptVM_Object* result = context.OperandStack.Top(0);
    EXPECT_EQ(result->Type, CQB_PostscriptVM_ObjectType::RealType);
    EXPECT_NEAR(result->GetReal(), 0.0, 1e-12);
}

// Two runs draw the same numbers: the seed belongs to the context, not the process.
TEST(PostscriptMathOperators, RandomDrawsRepeatFromRunToRun) {
    const std::string first = ps_operator_run("rand rand 7 srand rand").operands;
    const std::string second = ps_operator_run("rand rand 7 srand rand").operands;
    EXPECT_EQ(first, second);
    // 7 × 214013 + 2531011 = 4029102, and 4029102 >> 16 is 61.
    EXPECT_EQ(first, "41 18467 61");
}

// The seed is the context's: Construct starts it again at 1.
TEST(PostscriptMathOperators, ConstructStartsTheGeneratorAgain) {
    CQB_PostscriptVM_Interpreter context;
    ASSERT_TRUE(ps_run_bytes(context, "5 srand rand pop", 1));
    context.Construct();
    ASSERT_TRUE(ps_run_bytes(context, "rand", 1));
    EXPECT_EQ(ps_operator_operands(context), "41");
}

}  // namespace
