// The graphics-state and colour operators run through whole runs: the state stack and its bound,
// line settings kept for the queries, colours set in one model and read in another, colour
// spaces, and the fixed answers of the rendering queries.
#include <gtest/gtest.h>

#include "formats/postscript/gstate.h"
#include "tests/formats/postscript/ps_operator_cases.h"

namespace {

using Status = CQB_PostscriptVM_Status;
using tarnix::postscript::LimitKind;

TEST(PostscriptGraphicsOperators, Table) {
    const PsOperatorCase cases[] = {
        // The state stack.
        {"grestore currentlinewidth", true, Status::Ok, "1.0"},
        {"grestoreall currentlinewidth", true, Status::Ok, "1.0"},
        {"3 setlinewidth gsave 4 setlinewidth grestore currentlinewidth", true, Status::Ok, "3.0"},
        {"3 setlinewidth gsave gsave 5 setlinewidth grestoreall currentlinewidth", true, Status::Ok,
         "3.0"},
        {"5 setlinewidth 2 setlinecap initgraphics currentlinewidth currentlinecap", true,
         Status::Ok, "1.0 0.0"},
        {"5 setlinewidth 1 0 0 setrgbcolor gstate 1 setlinewidth 0 setgray setgstate "
         "currentlinewidth currentrgbcolor",
         true, Status::Ok, "5.0 1.0 0.0 0.0"},
        {"gstate 3 setlinewidth currentgstate 1 setlinewidth setgstate currentlinewidth", true,
         Status::Ok, "3.0"},
        {"5 currentgstate", false, Status::TypeCheck, "5"},
        {"currentgstate", false, Status::NoObject, ""},
        {"5 setgstate", false, Status::TypeCheck, ""},
        // Line settings: numbers only, queries push reals.
        {"2 setlinecap currentlinecap", true, Status::Ok, "2.0"},
        {"1.7 setlinejoin currentlinejoin", true, Status::Ok, "1.0"},
        {"4 setmiterlimit currentmiterlimit", true, Status::Ok, "4.0"},
        {"0.5 setflat currentflat", true, Status::Ok, "0.5"},
        {"(a) setlinewidth", false, Status::TypeCheck, ""},
        {"setlinecap", false, Status::NoObject, ""},
        {"[3 2] 0 setdash currentdash", true, Status::Ok, "[] 0"},
        {"[3 2] (a) setdash", false, Status::TypeCheck, "[3 2]"},
        {"5 0 setdash", false, Status::TypeCheck, ""},
        {"true setstrokeadjust currentstrokeadjust", true, Status::Ok, "true"},
        {"0 setstrokeadjust currentstrokeadjust", true, Status::Ok, "false"},
        // Colours.
        {"1 0 0 setrgbcolor currenthsbcolor", true, Status::Ok, "0.0 1.0 1.0"},
        {"0 0 1 setrgbcolor currenthsbcolor", true, Status::Ok, "0.666667 1.0 1.0"},
        {"1 0 0 setrgbcolor currentcmykcolor", true, Status::Ok, "0.0 1.0 1.0 0.0"},
        {"0.5 1 1 sethsbcolor currentrgbcolor", true, Status::Ok, "0.0 1.0 1.0"},
        {"0 0 0.3 sethsbcolor currentrgbcolor", true, Status::Ok, "0.3 0.3 0.3"},
        {"0 setgray currentcmykcolor", true, Status::Ok, "0.0 0.0 0.0 1.0"},
        {"1 setgray currentcmykcolor", true, Status::Ok, "0.0 0.0 0.0 0.0"},
        {"0.25 setgray currentgray", true, Status::Ok, "0.25"},
        {"0 0.3 0.6 setrgbcolor currentgray", true, Status::Ok, "0.3"},
        {"0 0 0 0 setcmykcolor currentrgbcolor", true, Status::Ok, "1.0 1.0 1.0"},
        {"1 0 0 0.5 setcmykcolor currentrgbcolor", true, Status::Ok, "0.0 0.5 0.5"},
        {"1 (a) 0 setrgbcolor", false, Status::TypeCheck, "1"},
        {"1 0 setrgbcolor", false, Status::NoObject, ""},
        {"(a) setgray", false, Status::TypeCheck, ""},
        // Colour spaces.
        {"/DeviceRGB setcolorspace 0.2 0.4 0.6 setcolor currentrgbcolor", true, Status::Ok,
         "0.2 0.4 0.6"},
        {"/DeviceCMYK setcolorspace 0 1 1 0 setcolor currentrgbcolor", true, Status::Ok,
         "1.0 0.0 0.0"},
        {"0.5 setcolor currentgray", true, Status::Ok, "0.5"},
        {"/DeviceRGB setcolorspace 1 0 0 setrgbcolor currentcolor", true, Status::Ok,
         "[1.0 0.0 0.0]"},
        {"/DeviceRGB setcolorspace 0.5 0.5 setcolor", false, Status::NoObject, ""},
        {"/DeviceRGB setcolorspace currentcolorspace", true, Status::Ok,
         "[/DeviceRGB 0.0 0.0 0.0]"},
        {"1 0 0 setrgbcolor 7 [/Indexed /DeviceRGB 1 <00ff00ff0000>] setcolorspace 0 setcolor "
         "count currentrgbcolor",
         true, Status::Ok, "7 1 1.0 0.0 0.0"},
        {"setcolorspace", false, Status::NoObject, ""},
        // Rendering and halftone queries.
        {"currentscreen", true, Status::Ok, "60 0 null"},
        {"currenttransfer", true, Status::Ok, "{}"},
        {"currentcolortransfer", true, Status::Ok, "{} {} {} {}"},
        {"currentblackgeneration currentundercolorremoval", true, Status::Ok, "{} {}"},
        {"{} settransfer count", true, Status::Ok, "0"},
        {"[1] settransfer", false, Status::TypeCheck, ""},
        {"{} {} {} {} setcolortransfer count", true, Status::Ok, "0"},
        {"{} {} 5 {} setcolortransfer", false, Status::TypeCheck, "{} {}"},
        {"true setoverprint count", true, Status::Ok, "0"},
        {"1 setoverprint", false, Status::TypeCheck, ""},
    };
    for (const PsOperatorCase& c : cases) {
        ps_operator_expect(c);
    }
}

// gsave in an endless loop ends at the state stack's bound, or sooner at the memory budget, as
// every copy is counted.
TEST(PostscriptGraphicsOperators, EndlessGsaveEndsAtABound) {
    const PsOperatorOutcome deep = ps_operator_run("{gsave} loop");
    EXPECT_FALSE(deep.result);
    EXPECT_EQ(deep.status, Status::Limit);
    EXPECT_EQ(deep.limit, LimitKind::GStateStack);

    const PsOperatorOutcome costly = ps_operator_run("{gsave} loop", 0, 512 * 1024);
    EXPECT_FALSE(costly.result);
    EXPECT_EQ(costly.status, Status::Limit);
    EXPECT_EQ(costly.limit, LimitKind::Memory);

    const PsOperatorOutcome saving = ps_operator_run("{save} loop");
    EXPECT_FALSE(saving.result);
    EXPECT_EQ(saving.status, Status::Limit);
}

// Setting a colour after a pattern drops the pattern.
TEST(PostscriptGraphicsOperators, ColourSettersDropThePattern) {
    const char* const setters[] = {"0.5 setgray", "1 0 0 setrgbcolor", "0 1 1 sethsbcolor",
                                   "0 0 0 1 setcmykcolor"};
    for (const char* setter : setters) {
        CQB_PostscriptVM_Interpreter context;
        ASSERT_TRUE(ps_run_bytes(context, "", 1));
        auto* pattern = tarnix::postscript::make<CQB_PostscriptVM_Object_DictPattern>(&context);
        context.GStates.Current()->SetPattern(pattern);
        CQB_PostscriptVM_Object::Release(pattern);
        ASSERT_NE(context.GStates.Current()->Pattern, nullptr);
        EXPECT_TRUE(ps_run_bytes(context, setter, 1)) << setter;
        EXPECT_EQ(context.GStates.Current()->Pattern, nullptr) << setter;
    }
}

}  // namespace
