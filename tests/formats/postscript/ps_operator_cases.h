// Runs of small PostScript texts for the operator tests: the text runs from where it stands
// (flag 1), and what it leaves is written as words, reals told apart from integers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/postscript/interpreter.h"
#include "tests/formats/postscript/ps_recording_client.h"

// What one run left.
struct PsOperatorOutcome {
    bool result = false;
    std::uint32_t status = 0;
    std::string operands;
    bool incomplete = false;
    tarnix::postscript::LimitKind limit = tarnix::postscript::LimitKind::NoLimit;
};

// One word per element: integers bare, reals always with a point or an exponent ("3.0",
// "2.5", "1e+20", "inf"), booleans and null by name, strings up to their first zero byte in
// parentheses, procedures in braces, operators as "--name--"; the rest as the recording
// client writes them.
inline std::string ps_operator_word(CQB_PostscriptVM_Object* object) {
    if (object == nullptr) {
        return "?";
    }
    switch (object->Type) {
        case CQB_PostscriptVM_ObjectType::RealType: {
            char text[64];
            std::snprintf(text, sizeof text, "%g", object->GetReal());
            std::string word = text;
            if (word.find_first_of(".ein") == std::string::npos) {
                word += ".0";
            }
            return word;
        }
        case CQB_PostscriptVM_ObjectType::BooleanType:
            return object->GetInt() != 0 ? "true" : "false";
        case CQB_PostscriptVM_ObjectType::NullType:
            return "null";
        case CQB_PostscriptVM_ObjectType::OperatorType:
            return "--" + object->Name + "--";
        case CQB_PostscriptVM_ObjectType::StringType: {
            const std::string text = object->GetName();
            return "(" + std::string(text.c_str()) + ")";
        }
        case CQB_PostscriptVM_ObjectType::ArrayType: {
            auto* array = static_cast<CQB_PostscriptVM_Object_Array*>(object);
            const bool procedure = object->Executable == 1;
            std::string text = procedure ? "{" : "[";
            for (std::int64_t i = 0; i < array->Count(); ++i) {
                text += (i > 0 ? " " : "") + ps_operator_word(array->Get(i));
            }
            return text + (procedure ? "}" : "]");
        }
        default:
            return ps_describe_object(object);
    }
}

inline std::string ps_operator_operands(const CQB_PostscriptVM_Interpreter& context) {
    std::string text;
    for (std::int64_t i = 0; i < context.OperandStack.Count(); ++i) {
        text += (i > 0 ? " " : "") + ps_operator_word(context.OperandStack.At(i));
    }
    return text;
}

// Runs the text with flag 1 in a fresh context; `operations` and `memory` bound the run when
// not 0.
// `client`, when given, records the callbacks (the even-odd slots set as it is asked).
inline PsOperatorOutcome ps_operator_run(std::string_view text, std::uint64_t operations = 0,
                                         std::size_t memory = 0,
                                         PsRecordingClient* client = nullptr,
                                         bool even_odd_slots = true) {
    CQB_PostscriptVM_Interpreter context;
    if (client != nullptr) {
        client->Attach(context, even_odd_slots);
    }
    if (operations != 0) {
        context.Limits.operations = operations;
    }
    if (memory != 0) {
        context.Limits.memory_bytes = memory;
    }
    PsOperatorOutcome outcome;
    outcome.result = ps_run_bytes(context, text, 1);
    outcome.status = context.Status;
    outcome.operands = ps_operator_operands(context);
    outcome.incomplete = context.Incomplete != 0;
    outcome.limit = context.LimitHit;
    return outcome;
}

// A case of an operator table: the text, whether the run reports success, its status, the
// operand stack after it and whether the run was marked as not read whole.
struct PsOperatorCase {
    const char* text;
    bool result;
    std::uint32_t status;
    const char* operands;
    bool incomplete = false;
};

inline void ps_operator_expect(const PsOperatorCase& c) {
    const PsOperatorOutcome outcome = ps_operator_run(c.text);
    EXPECT_EQ(outcome.result, c.result) << c.text;
    EXPECT_EQ(outcome.status, c.status) << c.text;
    EXPECT_EQ(outcome.operands, c.operands) << c.text;
    EXPECT_EQ(outcome.incomplete, c.incomplete) << c.text;
}
