// The matrix and coordinate operators run through whole runs: the current matrix built from
// elementary matrices, matrix arrays, points mapped forward and back, singular matrices standing
// for themselves, and matrices with an infinity or NaN refused.
#include <gtest/gtest.h>

#include <vector>

#include "tests/formats/postscript/ps_operator_cases.h"

namespace {

using Status = CQB_PostscriptVM_Status;

// Every number the run left, the elements of arrays in their place.
void ps_matrix_flatten(CQB_PostscriptVM_Object* object, std::vector<double>& numbers) {
    if (object->Type == CQB_PostscriptVM_ObjectType::ArrayType) {
        auto* array = static_cast<CQB_PostscriptVM_Object_Array*>(object);
        for (std::int64_t i = 0; i < array->Count(); ++i) {
            ps_matrix_flatten(array->Get(i), numbers);
        }
        return;
    }
    if (object->Type == CQB_PostscriptVM_ObjectType::BooleanType) {
        numbers.push_back(object->GetInt());
        return;
    }
    numbers.push_back(object->GetReal());
}

struct PsMatrixCase {
    const char* text;
    bool result;
    std::uint32_t status;
    std::vector<double> numbers;
};

void ps_matrix_expect(const PsMatrixCase& c) {
    CQB_PostscriptVM_Interpreter context;
    EXPECT_EQ(ps_run_bytes(context, c.text, 1), c.result) << c.text;
    EXPECT_EQ(context.Status, c.status) << c.text;
    std::vector<double> numbers;
    for (std::int64_t i = 0; i < context.OperandStack.Count(); ++i) {
        ps_matrix_flatten(context.OperandStack.At(i), numbers);
    }
    ASSERT_EQ(numbers.size(), c.numbers.size()) << c.text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_NEAR(numbers[i], c.numbers[i], 1e-12) << c.text << " number " << i;
    }
}

TEST(PostscriptMatrixOperators, Table) {
    const PsMatrixCase cases[] = {
        // The current matrix.
        {"initmatrix 100 200 translate 2 2 scale 10 10 transform", true, Status::Ok, {120, 220}},
        {"initmatrix 90 rotate 1 0 transform", true, Status::Ok, {0, 1}},
        {"initmatrix [2 0 0 2 0 0] concat 3 4 transform", true, Status::Ok, {6, 8}},
        {"10 0 translate 2 2 scale 1 1 dtransform", true, Status::Ok, {2, 2}},
        {"[1 0 0 1 7 8] 5 setmatrix matrix currentmatrix", true, Status::Ok, {1, 0, 0, 1, 7, 8}},
        {"[1 0 0 1 7 8] 5 (a) setmatrix 0 0 transform", true, Status::Ok, {7, 8}},
        {"[1 0 0 1] setmatrix", false, Status::RangeCheck, {}},
        {"5 setmatrix", false, Status::TypeCheck, {}},
        {"setmatrix", false, Status::NoObject, {}},
        {"3 4 scale initmatrix matrix currentmatrix", true, Status::Ok, {1, 0, 0, 1, 0, 0}},
        {"(a) concat", false, Status::TypeCheck, {}},
        {"[1 0 0 1 0] concat", false, Status::RangeCheck, {}},
        {"5 translate", false, Status::NoObject, {}},
        // The matrix forms leave the current matrix alone.
        {"5 6 matrix translate", true, Status::Ok, {1, 0, 0, 1, 5, 6}},
        {"5 6 matrix translate pop matrix currentmatrix", true, Status::Ok, {1, 0, 0, 1, 0, 0}},
        {"2 3 matrix scale", true, Status::Ok, {2, 0, 0, 3, 0, 0}},
        {"90 matrix rotate", true, Status::Ok, {0, 1, -1, 0, 0, 0}},
        {"3 3 scale 5 6 matrix translate 45 matrix rotate pop pop matrix currentmatrix",
         true,
         Status::Ok,
         {3, 0, 0, 3, 0, 0}},
        {"5 [1 2 3] translate", false, Status::RangeCheck, {5}},
        {"5 matrix translate", false, Status::NoObject, {}},
        // Matrix arrays.
        {"matrix", true, Status::Ok, {1, 0, 0, 1, 0, 0}},
        {"[1 2 3 4 5 6] identmatrix", true, Status::Ok, {1, 0, 0, 1, 0, 0}},
        {"[1 2 3 4 5 6] defaultmatrix", true, Status::Ok, {1, 2, 3, 4, 5, 6}},
        {"matrix defaultmatrix", true, Status::Ok, {1, 0, 0, 1, 0, 0}},
        {"[1 2] defaultmatrix", false, Status::RangeCheck, {}},
        {"5 identmatrix", false, Status::TypeCheck, {}},
        {"[2 0 0 2 0 0] [1 0 0 1 10 0] matrix concatmatrix", true, Status::Ok, {2, 0, 0, 2, 10, 0}},
        {"[1 0 0 1 10 0] [2 0 0 2 0 0] matrix concatmatrix", true, Status::Ok, {2, 0, 0, 2, 20, 0}},
        {"[1 0 0 1 10 0] matrix concatmatrix", false, Status::NoObject, {}},
        {"[2 0 0 2 10 0] matrix invertmatrix", true, Status::Ok, {0.5, 0, 0, 0.5, -5, 0}},
        // Scales below 0.1 invert: drawing programs write them.
        {"[0.05 0 0 0.05 0 0] matrix invertmatrix", true, Status::Ok, {20, 0, 0, 20, 0, 0}},
        {"[1 2 2 4 0 0] matrix invertmatrix", true, Status::Ok, {1, 2, 2, 4, 0, 0}},
        {"matrix invertmatrix", false, Status::NoObject, {}},
        // Points and distances mapped back.
        {"[0.05 0 0 0.05 0 0] setmatrix 1 1 itransform", true, Status::Ok, {20, 20}},
        {"[0 0 0 0 0 0] setmatrix 1 1 itransform", true, Status::Ok, {0, 0}},
        {"[0 0 0 0 3 4] setmatrix 1 1 itransform", true, Status::Ok, {3, 4}},
        {"2 2 scale 10 0 translate 22 2 itransform", true, Status::Ok, {1, 1}},
        {"2 2 scale 10 0 translate 22 2 idtransform", true, Status::Ok, {11, 1}},
        {"4 6 [2 0 0 2 1 1] itransform", true, Status::Ok, {1.5, 2.5}},
        {"4 6 [2 0 0 2 1 1] idtransform", true, Status::Ok, {2, 3}},
        {"1 2 [2 0 0 2 1 1] transform", true, Status::Ok, {3, 5}},
        {"1 2 [2 0 0 2 1 1] dtransform", true, Status::Ok, {2, 4}},
        {"1 2 [1 0 0] transform", false, Status::RangeCheck, {1, 2}},
        {"1 transform", false, Status::NoObject, {}},
        {"1 matrix transform", false, Status::NoObject, {}},
    };
    for (const PsMatrixCase& c : cases) {
        ps_matrix_expect(c);
    }
}

// A "div" by zero upstream must not reach the current matrix: every later point would be NaN.
// The run reads the matrix back after the refused operator.
TEST(PostscriptMatrixOperators, NonFiniteMatricesLeaveTheCurrentMatrix) {
    const char* const texts[] = {
        "[1 0 0 1 0 0] dup 4 0 0 div put concat",
        "[1 0 0 1 0 0] dup 0 1 0 div put setmatrix",
        "1 0 div 0 translate",
        "0 0 0 div scale",
        "0 0 div rotate",
    };
    for (const char* text : texts) {
        ps_matrix_expect({text, false, Status::RangeCheck, {}});
        const std::string run =
            std::string("2 3 scale {") + text + "} stopped matrix currentmatrix";
        ps_matrix_expect({run.c_str(), true, Status::RangeCheck, {1, 2, 0, 0, 3, 0, 0}});
    }
    ps_matrix_expect({"1e300 1e300 scale 1e300 1e300 scale", false, Status::RangeCheck, {}});
    ps_matrix_expect({"1e300 1e300 scale {1e300 1e300 scale} stopped matrix currentmatrix",
                      true,
                      Status::RangeCheck,
                      {1, 1e300, 0, 0, 1e300, 0, 0}});
}

}  // namespace
