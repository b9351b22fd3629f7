// The control, type, attribute and conversion operators run through whole runs: exec and the
// conditionals, the loops with exit and stop, stopped, quit, type names and access, the
// conversions to numbers, names and text, and the bounds that end endless loops and runaway
// recursion.
#include <gtest/gtest.h>

#include <pthread.h>

#include "tests/formats/postscript/ps_operator_cases.h"

namespace {

using tarnix::postscript::LimitKind;
using Status = CQB_PostscriptVM_Status;

TEST(PostscriptControlOperators, Table) {
    const PsOperatorCase cases[] = {
        // exec and the conditionals.
        {"1 2 add foo", true, Status::Ok, "3 foo"},
        {"{1 2} exec", true, Status::Ok, "1 2"},
        {"1 exec", true, Status::Ok, "1"},
        {"/x exec", true, Status::Ok, "/x"},
        {"/nothing cvx exec", true, Status::Ok, "nothing"},
        {"(ab) (b) /search cvx exec", true, Status::Ok, "(b) false"},
        {"{] 5} exec 6", true, Status::TypeCheck, "6", true},
        {"exec", false, Status::NoObject, ""},
        {"true {1} if", true, Status::Ok, "1"},
        {"false {1} if", true, Status::Ok, ""},
        {"true {]} if", false, Status::TypeCheck, ""},
        {"1 {1} if", false, Status::TypeCheck, ""},
        {"true 1 if", false, Status::TypeCheck, "true"},
        {"true {1} {2} ifelse", true, Status::Ok, "1"},
        {"false {1} {2} ifelse", true, Status::Ok, "2"},
        {"false {1} 2 ifelse", false, Status::TypeCheck, "false {1}"},
        {"false {]} {2} ifelse", true, Status::Ok, "2"},
        // for, repeat and loop.
        {"1 1 3 {} for", true, Status::Ok, "1 2 3"},
        {"3 -1 1 {} for", true, Status::Ok, "3 2 1"},
        {"0 .5 1 {} for", true, Status::Ok, "0.0 0.5 1.0"},
        {"1 1 0 {} for", true, Status::Ok, ""},
        {"2147483646 1 2147483647 {} for", true, Status::Ok, "2147483646 2147483647"},
        {"1 1 3 {dup 2 eq {exit} if} for", true, Status::Exit, "1 2"},
        {"1 1 3 {(a) 1 add} for 7", true, Status::TypeCheck, "1 7", true},
        {"1 1 (a) {} for", false, Status::TypeCheck, "1 1"},
        {"1 1 3 5 for", false, Status::TypeCheck, "1 1 3"},
        {"3 {1} repeat", true, Status::Ok, "1 1 1"},
        {"2 {(a) 1 add} repeat 7", true, Status::TypeCheck, "7", true},
        {"0 {1} repeat", true, Status::Ok, ""},
        {"-2 {1} repeat", true, Status::Ok, ""},
        {"2.7 {1} repeat", true, Status::Ok, "1 1"},
        {"3 {1 exit 2} repeat", true, Status::Exit, "1 2"},
        {"(a) {1} repeat", false, Status::TypeCheck, ""},
        {"{1 exit 2} loop", true, Status::Exit, "1 2"},
        {"2 { {exit} loop 7 } repeat", true, Status::Exit, "7 7"},
        {"1 1 2 { {exit} loop } for", true, Status::Exit, "1 2"},
        {"{stop} loop", true, Status::Stop, ""},
        {"{pop} loop 5", true, Status::Ok, "", true},
        {"{(a) 1 add} loop 5", false, Status::TypeCheck, ""},
        {"1 loop", false, Status::TypeCheck, ""},
        // stopped and quit.
        {"{stop} stopped", true, Status::Stop, "true"},
        {"{stop} stopped pop {1} stopped", true, Status::Ok, "1 false"},
        {"{(a) 1 add} stopped 5", true, Status::TypeCheck, "true 5"},
        {"5 stopped", true, Status::Ok, "5 false"},
        {"stopped", false, Status::NoObject, ""},
        {"quit 5", false, Status::Quit, ""},
        {"{quit} stopped", true, Status::Quit, "true"},
        {"{1 2} bind", true, Status::Ok, "{1 2}"},
        {"1 bind", false, Status::TypeCheck, "1"},
        // Types and attributes.
        {"{} type", true, Status::Ok, "/arraytype"},
        {"1 type 1.5 type true type", true, Status::Ok, "/integertype /realtype /booleantype"},
        {"(a) type /a type null type mark type", true, Status::Ok,
         "/stringtype /nametype /nulltype /marktype"},
        {"<< >> type", true, Status::Ok, "/dicttype"},
        {"{} xcheck [1] xcheck /a xcheck", true, Status::Ok, "true false false"},
        {"{} readonly dup rcheck exch wcheck", true, Status::Ok, "true false"},
        {"{} noaccess rcheck", true, Status::Ok, "false"},
        {"{} executeonly dup rcheck exch wcheck", true, Status::Ok, "false false"},
        {"readonly", false, Status::NoObject, ""},
        {"1 gcheck", true, Status::Ok, "true"},
        {"cvlit", true, Status::Ok, ""},
        {"{1} cvlit xcheck", true, Status::Ok, "false"},
        {"/a cvx", true, Status::Ok, "a"},
        {"[1] cvx xcheck", true, Status::Ok, "true"},
        {"cvx", false, Status::NoObject, ""},
        // Conversions.
        {"(3.7) cvi", true, Status::Ok, "3"},
        {"3.9 cvi -3.9 cvi", true, Status::Ok, "3 -3"},
        {"3 cvr", true, Status::Ok, "3.0"},
        {"(2.5) cvr", true, Status::Ok, "2.5"},
        {"/a cvi", false, Status::TypeCheck, ""},
        {"(abc) cvn", true, Status::Ok, "/abc"},
        {"(abc) cvx cvn", true, Status::Ok, "abc"},
        {"3.5 20 string cvs", true, Status::Ok, "(3.500000)"},
        {"3.5 20 string cvs length", true, Status::Ok, "20"},
        {"mark 20 string cvs", true, Status::Ok, "(-nostringval-)"},
        {"true 20 string cvs", true, Status::Ok, "(true)"},
        {"/abc 5 string cvs", true, Status::Ok, "(abc)"},
        {"-12 5 string cvs", true, Status::Ok, "(-12)"},
        {"123 2 string cvs dup length", true, Status::Ok, "(123) 3"},
        {"1 2 cvs", false, Status::TypeCheck, "1"},
        {"(s) cvs", false, Status::NoObject, ""},
        {"255 16 20 string cvrs", true, Status::Ok, "(FF)"},
        {"255 8 20 string cvrs", true, Status::Ok, "(377)"},
        {"255 2 20 string cvrs", true, Status::Ok, "(255)"},
        {"-1 16 20 string cvrs", true, Status::Ok, "(FFFFFFFF)"},
        {"3.5 10 20 string cvrs", true, Status::Ok, "(3.500000)"},
        {"(a) 10 20 string cvrs", false, Status::TypeCheck, ""},
        {"1e300 64 string cvs", true, Status::Ok, "(1.000000e+300)"},
        {"1e300 64 string cvs length", true, Status::Ok, "64"},
        {"-1e300 10 64 string cvrs", true, Status::Ok, "(-1.000000e+300)"},
        {"1e50 64 string cvs length", true, Status::Ok, "64"},
        // Constants.
        {"null usertime version", true, Status::Ok, "null 0 (1.0)"},
    };
    for (const PsOperatorCase& c : cases) {
        ps_operator_expect(c);
    }
}

// A real whose six-decimal text needs 64 bytes or more is written in exponent form.
TEST(PostscriptControlOperators, LongRealTextsTakeTheExponentForm) {
    CQB_PostscriptVM_Interpreter context;
    ASSERT_TRUE(ps_run_bytes(context, "1e60 64 string cvs 1e56 64 string cvs", 1));
    ASSERT_EQ(context.OperandStack.Count(), 2);
    EXPECT_EQ(context.OperandStack.At(0)->GetName().c_str(), std::string("1.000000e+60"));
    // 1e56 in six decimals is 57 digits, a point and six decimals: 64 bytes.
    EXPECT_EQ(context.OperandStack.At(1)->GetName().c_str(), std::string("1.000000e+56"));
}

// Loops that never end and procedures that run themselves end at a bound; nothing catches it.
struct PsControlBoundCase {
    const char* text;
    LimitKind limit;
    // Null where every pass left its control value.
    const char* operands;
};

TEST(PostscriptControlOperators, EndlessLoopsEndAtTheBudget) {
    const PsControlBoundCase cases[] = {
        {"{} loop", LimitKind::Operations, ""},
        {"1 0 0 {} for", LimitKind::Operations, nullptr},
        {"1.0 0 0 {} for", LimitKind::Operations, nullptr},
        {"2147483647 {} repeat", LimitKind::Operations, ""},
        {"{{} loop} stopped 5", LimitKind::Operations, ""},
        {"{{} loop} exec 5", LimitKind::Operations, ""},
        {"true {{} loop} if 5", LimitKind::Operations, ""},
        {"false {1} {{} loop} ifelse 5", LimitKind::Operations, ""},
        {"1 1 2 {{} loop} for 5", LimitKind::Operations, "1"},
        {"2 {{} loop} repeat 5", LimitKind::Operations, ""},
        {"[1 2] {{} loop} forall 5", LimitKind::Operations, "1"},
        {"{ {{} loop} stopped } loop", LimitKind::Operations, ""},
    };
    for (const PsControlBoundCase& c : cases) {
        const PsOperatorOutcome outcome = ps_operator_run(c.text, 1'000'000);
        EXPECT_FALSE(outcome.result) << c.text;
        EXPECT_EQ(outcome.status, Status::Limit) << c.text;
        EXPECT_EQ(outcome.limit, c.limit) << c.text;
        if (c.operands != nullptr) {
            EXPECT_EQ(outcome.operands, c.operands) << c.text;
        }
    }
}

struct PsControlThreadRun {
    const char* text;
    PsOperatorOutcome outcome;
};

void* ps_control_thread_body(void* argument) {
    auto* run = static_cast<PsControlThreadRun*>(argument);
    run->outcome = ps_operator_run(run->text);
    return nullptr;
}

// On a thread with an 8 MiB stack, as the importer's thread has, under the sanitizers too.
TEST(PostscriptControlOperators, RecursionEndsAtTheExecutionDepth) {
    for (const char* text : {"{dup exec} dup exec", "{dup stopped} dup stopped",
                             "{dup 1 exch repeat} dup 1 exch repeat", "{dup loop} dup loop"}) {
        PsControlThreadRun run{text, {}};
        pthread_attr_t attributes;
        ASSERT_EQ(pthread_attr_init(&attributes), 0);
        ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t{8} << 20), 0);
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, &attributes, ps_control_thread_body, &run), 0);
        ASSERT_EQ(pthread_join(thread, nullptr), 0);
        pthread_attr_destroy(&attributes);
        EXPECT_FALSE(run.outcome.result) << text;
        EXPECT_EQ(run.outcome.status, Status::Limit) << text;
        EXPECT_EQ(run.outcome.limit, LimitKind::ExecutionDepth) << text;
    }
}

}  // namespace
