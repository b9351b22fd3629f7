// The operand-stack and composite-object operators run through whole runs: stack shuffles, get
// and put on every kind of container, intervals, forall over containers that change, array and
// string making within the bounds, the string searches and the operators that only consume.
#include <gtest/gtest.h>

#include "formats/postscript/operators.h"
#include "tests/formats/postscript/ps_operator_cases.h"

namespace {

using Status = CQB_PostscriptVM_Status;

TEST(PostscriptStackOperators, Table) {
    const PsOperatorCase cases[] = {
        // The stack.
        {"count", true, Status::Ok, "0"},
        {"1 2 count", true, Status::Ok, "1 2 2"},
        {"clear", true, Status::Ok, ""},
        {"cleartomark", true, Status::Ok, ""},
        {"1 mark 2 3 cleartomark", true, Status::Ok, "1"},
        {"1 2 cleartomark", true, Status::Ok, ""},
        {"mark 1 2 counttomark", true, Status::Ok, "[ 1 2 2"},
        {"1 2 3 5 copy", true, Status::Ok, "1 2 3"},
        {"1 2 3 2 copy", true, Status::Ok, "1 2 3 2 3"},
        {"1 2 3 -1 copy", true, Status::Ok, "1 2 3"},
        {"copy", false, Status::NoObject, ""},
        {"[1 2] [0 0 0] copy", true, Status::Ok, "[1 2]"},
        {"(xyz) dup (ab) exch copy pop", true, Status::Ok, "(abz)"},
        // Two composites that cannot be copied fail quietly.
        {"[1 2] (xyz) copy 5", true, Status::Ok, "", true},
        {"[1 2] copy", false, Status::NoObject, ""},
        {"1 2 3 7 index", true, Status::Ok, "1 2 3"},
        {"1 2 3 0 index", true, Status::Ok, "1 2 3 3"},
        {"1 2 3 2.9 index", true, Status::Ok, "1 2 3 1"},
        {"1 2 3 (a) index", false, Status::TypeCheck, "1 2 3"},
        {"1 dup", true, Status::Ok, "1 1"},
        {"dup", false, Status::NoObject, ""},
        {"1 2 exch", true, Status::Ok, "2 1"},
        {"1 exch", false, Status::NoObject, ""},
        {"pop", true, Status::Ok, "", true},
        {"1 2 pop", true, Status::Ok, "1"},
        {"1 2 3 3 1 roll", true, Status::Ok, "3 1 2"},
        {"1 2 3 3 -1 roll", true, Status::Ok, "2 3 1"},
        {"1 2 3 3 2147483647 roll", true, Status::Ok, "3 1 2"},
        {"1 2 3 5 1 roll", true, Status::Ok, "1 2 3"},
        {"1 2 3 3 (a) roll", false, Status::TypeCheck, "1 2 3 3"},
        {"mark", true, Status::Ok, "["},
        // get.
        {"3 string 0 get", false, Status::RangeCheck, ""},
        {"(a\\000b) 1 get", false, Status::RangeCheck, ""},
        {"(abc) 1 get", true, Status::Ok, "98"},
        {"(abc) 3 get", false, Status::RangeCheck, ""},
        {"[1 2 3] 1 get", true, Status::Ok, "2"},
        {"[1 2 3] 3 get", false, Status::RangeCheck, ""},
        {"[1 2 3] -1 get", false, Status::RangeCheck, ""},
        {"<< /a 1 >> /a get", true, Status::Ok, "1"},
        {"<< /a 1 >> /b get", true, Status::Ok, "null"},
        {"/nodict /k get", false, Status::TypeCheck, ""},
        {"/systemai_dict /m get", true, Status::Ok, "--m--"},
        {"null 1 get", true, Status::Ok, "null"},
        {"5 1 get", false, Status::TypeCheck, ""},
        {"1 get", false, Status::NoObject, ""},
        // put.
        {"null 1 2 put", true, Status::Ok, ""},
        {"[1 2 3] dup 1 9 put", true, Status::Ok, "[1 9 3]"},
        {"[1 2 3] dup 3 9 put", false, Status::RangeCheck, "[1 2 3]"},
        {"[1 2 3] dup -1 9 put", false, Status::RangeCheck, "[1 2 3]"},
        {"(abc) dup 0 65 put", true, Status::Ok, "(Abc)"},
        {"(abc) dup 3 65 put", false, Status::RangeCheck, "(abc)"},
        {"<< >> dup /k 5 put /k get", true, Status::Ok, "5"},
        {"1 2 3 put", false, Status::TypeCheck, ""},
        {"1 2 put", false, Status::NoObject, ""},
        // length.
        {"(abc) length", true, Status::Ok, "3"},
        {"[1 2] length", true, Status::Ok, "2"},
        {"<< /a 1 /b 2 >> length", true, Status::Ok, "2"},
        {"5 length", true, Status::Ok, "0"},
        // Intervals.
        {"[1 2 3 4] 1 2 getinterval", true, Status::Ok, "[2 3]"},
        {"(abcdef) 2 3 getinterval", true, Status::Ok, "(cde)"},
        {"[1 2] 1 5 getinterval", false, Status::RangeCheck, ""},
        {"[1 2] -1 1 getinterval", false, Status::RangeCheck, ""},
        {"5 0 1 getinterval", false, Status::TypeCheck, ""},
        {"[1 2 3 4] dup 1 [8 9] putinterval", true, Status::Ok, "[1 8 9 4]"},
        {"(abcd) dup 2 (XY) putinterval", true, Status::Ok, "(abXY)"},
        {"[1 2] dup 0 5 putinterval", true, Status::Ok, "[1 2]"},
        // The put past the end fails inside; putinterval still succeeds.
        {"[1 2] dup 1 [8 9] putinterval", true, Status::RangeCheck, "[1 8]", true},
        // forall.
        {"[1 2 3] {} forall", true, Status::Ok, "1 2 3"},
        {"[1 2 3] {exit} forall", true, Status::Exit, "1 2 3"},
        {"[1 2 3] {stop} forall 4", true, Status::Stop, "1 2 3 4", true},
        {"(ab) {} forall", true, Status::Ok, "97 98"},
        {"<< /b 2 /a 1 >> {} forall", true, Status::Ok, "/a 1 /b 2"},
        {"5 {} forall", true, Status::Ok, ""},
        {"[1] 5 forall", false, Status::TypeCheck, "[1]"},
        {"{} forall", false, Status::NoObject, ""},
        // Making arrays and strings.
        {"5 array", true, Status::Ok, "[null null null null null]"},
        {"0 array", true, Status::Ok, "[]"},
        {"2.9 array length", true, Status::Ok, "2"},
        {"-1 array", false, Status::RangeCheck, ""},
        {"3 string length", true, Status::Ok, "3"},
        {"3.0 string", false, Status::TypeCheck, ""},
        {"-1 string", false, Status::RangeCheck, ""},
        {"[1 2] aload", true, Status::Ok, "1 2 [1 2]"},
        {"{1 2} aload", true, Status::Ok, "1 2 {1 2}"},
        {"(ab) aload", false, Status::TypeCheck, ""},
        {"1 2 2 array astore", true, Status::Ok, "[1 2]"},
        {"1 3 array astore", false, Status::NoObject, ""},
        {"(a) astore", false, Status::TypeCheck, ""},
        {"currentpacking", true, Status::Ok, "false"},
        {"true setpacking currentpacking", true, Status::Ok, "true"},
        {"setpacking", true, Status::Ok, ""},
        {"1 setpacking", false, Status::TypeCheck, ""},
        // The searches: the top operand is examined for the one below it.
        {"(abcdef) (cd) search", true, Status::Ok, "(cd) false"},
        {"(cd) (cdef) search", true, Status::Ok, "(ef) true"},
        {"(b) (abc) search", true, Status::Ok, "(c) true"},
        {"/cd (xcdy) search", true, Status::Ok, "(y) true"},
        {"(ab) (abc) anchorsearch", true, Status::Ok, "(c) (ab) true"},
        {"(bc) (abc) anchorsearch", true, Status::Ok, "(abc) false"},
        {"(ab) search", false, Status::NoObject, ""},
        {"(ab) anchorsearch", false, Status::NoObject, ""},
        // Operators that only consume their operands.
        {"1 2 show", true, Status::Ok, "1"},
        {"show", false, Status::NoObject, ""},
        {"(a) (b) 3 ashow 4", true, Status::Ok, "4"},
        {"1 2 3 4 5 6 7 8 9 10 setcachedevice2", true, Status::Ok, ""},
        {"1 2 3 4 5 setcachedevice", false, Status::NoObject, ""},
        {"1 2 3 4 5 6 7 8 9 10 systemai_dict /Lb get exec", true, Status::Ok, "1"},
    };
    for (const PsOperatorCase& c : cases) {
        ps_operator_expect(c);
    }
}

// The procedure changes the container it runs over: only what it held at the start is
// visited, once each.
TEST(PostscriptStackOperators, ForallVisitsWhatTheContainerHeldAtTheStart) {
    const PsOperatorCase cases[] = {
        // Each pass counts itself and adds the key c, which sorts after a and b.
        {"<< /a 1 /b 2 >> dup 0 exch { pop pop 1 add 1 index /c 0 put } forall", true, Status::Ok,
         "<<D>> 2"},
        {"<< /a 1 /b 2 >> dup 0 exch { pop pop 1 add 1 index /c 0 put } forall pop length", true,
         Status::Ok, "3"},
        // The last element is replaced before it is visited: the sum uses the first value.
        {"[1 2 3] dup 0 exch { add 1 index 2 100 put } forall", true, Status::Ok, "[1 2 100] 6"},
        // The procedure empties the stack, the array included.
        {"[1 2 3] dup { clear } forall count", true, Status::Ok, "0"},
    };
    for (const PsOperatorCase& c : cases) {
        ps_operator_expect(c);
    }
}

TEST(PostscriptStackOperators, ArraysAndStringsWithinTheBounds) {
    PsOperatorOutcome outcome = ps_operator_run("500000 array", 0, std::size_t{1} << 20);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.status, Status::Limit);
    EXPECT_EQ(outcome.limit, tarnix::postscript::LimitKind::Memory);
    EXPECT_EQ(outcome.operands, "");

    outcome = ps_operator_run("2000000 array");
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.status, Status::Limit);
    EXPECT_EQ(outcome.limit, tarnix::postscript::LimitKind::Elements);

    outcome = ps_operator_run("100000000 string");
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.status, Status::Limit);
    EXPECT_EQ(outcome.limit, tarnix::postscript::LimitKind::StringBytes);
}

// The quiet failures seen from the operator itself: false, the status untouched, and the run
// marked as not read whole.
TEST(PostscriptStackOperators, QuietFailuresLeaveTheStatusAndMarkTheRun) {
    CQB_PostscriptVM_Interpreter context;
    CQB_PostscriptVM_Object* pop =
        tarnix::postscript::make<CQB_PostscriptVM_Object_Operator_Pop>(&context);
    EXPECT_FALSE(pop->Execute(&context));
    EXPECT_EQ(context.Status, Status::Ok);
    EXPECT_EQ(context.Incomplete, 1);
    CQB_PostscriptVM_Object::Release(pop);

    context.Construct();
    context.OperandStack.Push(tarnix::postscript::make<CQB_PostscriptVM_Object_Array>(&context, 2));
    context.OperandStack.Push(
        tarnix::postscript::make<CQB_PostscriptVM_Object_String>(&context, std::size_t{3}));
    CQB_PostscriptVM_Object* copy =
        tarnix::postscript::make<CQB_PostscriptVM_Object_Operator_Copy>(&context);
    EXPECT_FALSE(copy->Execute(&context));
    EXPECT_EQ(context.Status, Status::Ok);
    EXPECT_EQ(context.Incomplete, 1);
    EXPECT_EQ(context.OperandStack.Count(), 0);
    CQB_PostscriptVM_Object::Release(copy);
}

TEST(PostscriptStackOperators, EveryForallPassCountsAgainstTheBudget) {
    const PsOperatorOutcome outcome = ps_operator_run("1000 array {} forall", 100);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.status, Status::Limit);
    EXPECT_EQ(outcome.limit, tarnix::postscript::LimitKind::Operations);
}

// Nested foralls each hold a copy of what they visit; the copies count against the run's
// memory, so the nesting ends at the memory bound long before the process runs short.
TEST(PostscriptStackOperators, NestedForallsCountTheirCopies) {
    const PsOperatorOutcome outcome =
        ps_operator_run("100000 array {pop 2 copy forall} 2 copy forall", 0, std::size_t{32} << 20);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.status, Status::Limit);
    EXPECT_EQ(outcome.limit, tarnix::postscript::LimitKind::Memory);
}

// Each element that putinterval stores is a pass of the operation budget.
TEST(PostscriptStackOperators, PutintervalCountsItsElements) {
    PsOperatorOutcome outcome = ps_operator_run("1000 array dup 0 1000 array putinterval", 100);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.status, Status::Limit);
    EXPECT_EQ(outcome.limit, tarnix::postscript::LimitKind::Operations);

    outcome = ps_operator_run("10 array dup 0 10 array putinterval length", 100);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.operands, "10");
}

}  // namespace
