// The dictionary, resource, memory and parameter operators run through whole runs: the
// dictionary stack and what can never leave it, definitions and lookups by key text, the
// standard dictionaries, resource categories made on demand, save and restore of the graphics
// state, and the bounds that definitions and opened dictionaries meet.
#include <gtest/gtest.h>

#include "tests/formats/postscript/ps_operator_cases.h"

namespace {

using Status = CQB_PostscriptVM_Status;
using tarnix::postscript::LimitKind;

TEST(PostscriptDictOperators, Table) {
    const PsOperatorCase cases[] = {
        // The dictionary stack: systemdict, globaldict, userdict and the drawing-program
        // dictionary at the start; the first two never leave.
        {"countdictstack", true, Status::Ok, "4"},
        {"end countdictstack", true, Status::Ok, "3"},
        {"end end countdictstack", true, Status::Ok, "2"},
        {"end end end", false, Status::NoObject, ""},
        {"end end /add where pop systemdict eq", true, Status::Ok, "true"},
        {"5 dict begin countdictstack end countdictstack", true, Status::Ok, "5 4"},
        {"{10 dict} begin countdictstack", true, Status::Ok, "5"},
        {"{10 dict pop 5} begin", false, Status::TypeCheck, ""},
        {"5 begin", false, Status::TypeCheck, ""},
        {"begin", false, Status::NoObject, ""},
        {"5 dict begin currentdict length", true, Status::Ok, "0"},
        {"currentdict systemdict eq", true, Status::Ok, "false"},
        {"end end currentdict globaldict eq", true, Status::Ok, "true"},
        {"3 array dictstack", false, Status::RangeCheck, ""},
        {"4 array dictstack length", true, Status::Ok, "4"},
        {"6 array dictstack length", true, Status::Ok, "4"},
        {"6 array dup dictstack pop 0 get systemdict eq", true, Status::Ok, "true"},
        {"5 dictstack", false, Status::TypeCheck, ""},
        // Definitions: literal names and numbers as keys, stored under their text.
        {"(k) 1 def", false, Status::TypeCheck, ""},
        {"/k cvx 1 def", false, Status::TypeCheck, ""},
        {"5 (x) def 5 load", true, Status::Ok, "(x)"},
        {"/a 1 def /a 2 def a", true, Status::Ok, "2"},
        {"1 def", false, Status::NoObject, ""},
        // A file's own procedure takes the place of a drawing-program operator.
        {"/m {7} def m", true, Status::Ok, "7"},
        {"/m {7} def currentdict /m known userdict /m known", true, Status::Ok, "true false"},
        {"/mine 42 def currentdict /mine get end currentdict /mine known", true, Status::Ok,
         "42 false"},
        {"userdict /a 1 put 10 dict begin /a 2 store end a", true, Status::Ok, "2"},
        {"userdict /a 1 put 10 dict begin /a 2 store currentdict /a known end", true, Status::Ok,
         "false"},
        {"10 dict begin /fresh 2 store currentdict /fresh known", true, Status::Ok, "true"},
        {"/nothing load", false, Status::Undefined, ""},
        {"/nothing where", true, Status::Ok, "false"},
        {"/x 3 def /x where exch pop", true, Status::Ok, "true"},
        {"userdict /q 1 put /q where pop userdict eq", true, Status::Ok, "true"},
        {"null /a known", true, Status::Ok, "false"},
        {"5 /a known", false, Status::TypeCheck, ""},
        {"systemdict /add known", true, Status::Ok, "true"},
        {"systemdict (add) known", true, Status::Ok, "true"},
        {"3 dict length 3 dict maxlength", true, Status::Ok, "0 0"},
        {"(a) dict", false, Status::TypeCheck, ""},
        {"5 maxlength", false, Status::TypeCheck, ""},
        // Standard dictionaries.
        {"systemdict statusdict eq", true, Status::Ok, "true"},
        {"globaldict shareddict eq", true, Status::Ok, "true"},
        {"errordict $error eq", true, Status::Ok, "true"},
        {"GlobalFontDirectory SharedFontDirectory eq", true, Status::Ok, "true"},
        {"(pw) internaldict type /dicttype eq", true, Status::Ok, "true"},
        {"internaldict", false, Status::NoObject, ""},
        {"currentpagedevice type /dicttype eq", true, Status::Ok, "true"},
        // Parameters.
        {"currentsystemparams length", true, Status::Ok, "0"},
        {"1 dict setuserparams 1 dict setpagedevice count", true, Status::Ok, "0"},
        {"5 setuserparams", false, Status::TypeCheck, ""},
        {"5 setpagedevice", false, Status::TypeCheck, ""},
        // Resources.
        {"/F /Font findresource", true, Status::Ok, "null"},
        {"/F /NoSuchCategory findresource", true, Status::Ok, "null"},
        {"/X 5 /NewCat defineresource", true, Status::Ok, "5"},
        {"/X 5 /NewCat defineresource pop /X /NewCat findresource", true, Status::Ok, "5"},
        {"/X 5 /Font defineresource pop (X) (Font) findresource", true, Status::Ok, "5"},
        {"/X 5 /NewCat defineresource pop /X /NewCat undefineresource /X /NewCat findresource",
         true, Status::Ok, "null"},
        {"/X /NewCat undefineresource count", true, Status::Ok, "0"},
        {"/X /Font resourcestatus", true, Status::Ok, "false"},
        {"5 /Font defineresource", false, Status::NoObject, ""},
        // Memory: save and restore keep only the graphics state.
        {"5 restore", false, Status::TypeCheck, ""},
        {"2 setlinewidth save 3 setlinewidth restore currentlinewidth", true, Status::Ok, "2.0"},
        {"save /k 1 def restore k", true, Status::Ok, "1"},
        {"vmstatus", true, Status::Ok, "0 0 1"},
        {"currentglobal true setglobal currentglobal", true, Status::Ok, "false true"},
        {"true setglobal false setglobal currentglobal", true, Status::Ok, "false"},
        {"1 setglobal", false, Status::TypeCheck, ""},
    };
    for (const PsOperatorCase& c : cases) {
        ps_operator_expect(c);
    }
}

// Opened dictionaries meet the dictionary stack's bound; definitions and resources the element
// and memory bounds.
TEST(PostscriptDictOperators, Bounds) {
    struct Case {
        const char* text;
        std::size_t elements;
        std::size_t memory;
        LimitKind limit;
    };
    const Case cases[] = {
        {"{1 dict begin} loop", 0, 0, LimitKind::DictStack},
        {"0 {1 add dup dup 12 string cvs cvn exch def} loop", 400, 0, LimitKind::Elements},
        {"0 {1 add dup dup 12 string cvs cvn exch def} loop", 0, 2 * 1024 * 1024,
         LimitKind::Memory},
        {"0 {1 add dup dup 12 string cvs cvn exch store} loop", 400, 0, LimitKind::Elements},
        {"0 {1 add dup dup 12 string cvs exch /C defineresource pop} loop", 400, 0,
         LimitKind::Elements},
        {"0 {1 add dup dup 12 string cvs exch /C defineresource pop} loop", 0, 2 * 1024 * 1024,
         LimitKind::Memory},
        {"{1 dict} loop", 0, 2 * 1024 * 1024, LimitKind::Memory},
    };
    for (const Case& c : cases) {
        CQB_PostscriptVM_Interpreter context;
        if (c.elements != 0) {
            context.Limits.elements = c.elements;
        }
        if (c.memory != 0) {
            context.Limits.memory_bytes = c.memory;
        }
        EXPECT_FALSE(ps_run_bytes(context, c.text, 1)) << c.text;
        EXPECT_EQ(context.Status, Status::Limit) << c.text;
        EXPECT_EQ(context.LimitHit, c.limit) << c.text;
    }
}

}  // namespace
