// Control, type, attribute and conversion operators: exec, the conditionals and loops with
// their exit and stop requests, the type and access queries, and the conversions to numbers,
// names and text.
#include <cstdint>
#include <string>

#include "core/text/c_format.h"
#include "formats/postscript/detail/operands.h"
#include "formats/postscript/operators.h"

namespace {

using tarnix::postscript::make;
using tarnix::postscript::detail::fail;
using tarnix::postscript::detail::go_on_after;
using tarnix::postscript::detail::is_number;
using tarnix::postscript::detail::is_procedure;
using tarnix::postscript::detail::Operand;
using tarnix::postscript::detail::pop_number;
using tarnix::postscript::detail::pop_procedure;
using tarnix::postscript::detail::push;
using tarnix::postscript::detail::push_bool;
using tarnix::postscript::detail::push_int;
using tarnix::postscript::detail::push_real;
using tarnix::postscript::detail::push_string;
using Status = CQB_PostscriptVM_Status;
using Kind = CQB_PostscriptVM_ObjectType;

// Texts of "cvs" and "cvrs" are formed in a buffer of this size.
constexpr std::size_t kControlOpsTextBuffer = 64;

bool control_ops_limited(const CQB_PostscriptVM_Interpreter* context) {
    return context->Status == Status::Limit;
}

// Runs a loop's procedure once. False when the loop ends: the procedure failed (`failed` set)
// or a bound ended the run.
bool control_ops_pass(CQB_PostscriptVM_Interpreter* context, CQB_PostscriptVM_Object* proc,
                      bool& failed) {
    if (!context->CountOperation()) {
        return false;
    }
    if (!proc->Execute(context)) {
        failed = true;
        return false;
    }
    return !control_ops_limited(context);
}

// How "for" and "repeat" end: a bound passes on, a failing procedure is swallowed, and an exit
// request is used up so that an enclosing loop runs on.
bool control_ops_end_counted_loop(CQB_PostscriptVM_Interpreter* context, bool failed) {
    if (!go_on_after(context, !failed)) {
        return false;
    }
    context->ExitFlag = 0;
    return true;
}

// A real in six decimals, or in exponent form when that text would not fit the buffer.
std::string control_ops_real_text(double value) {
    std::string text = tarnix::core::format_c("%f", value);
    if (text.size() >= kControlOpsTextBuffer) {
        text = tarnix::core::format_c("%e", value);
    }
    return text;
}

// Pops the string that receives a conversion's text.
bool control_ops_pop_target(CQB_PostscriptVM_Interpreter* context, Operand& target) {
    target = Operand(context->OperandStack.Pop());
    if (!target) {
        return fail(context, Status::NoObject);
    }
    if (target->Type != Kind::StringType) {
        return fail(context, Status::TypeCheck);
    }
    return true;
}

// The text overwrites the string from its start, growing it where it is longer.
bool control_ops_store_text(CQB_PostscriptVM_Interpreter* context, Operand& target,
                            const std::string& text) {
    if (!target->SetName(text.c_str())) {
        return false;
    }
    return push(context, target.take());
}

bool control_ops_set_access(CQB_PostscriptVM_Interpreter* context, std::int32_t access) {
    CQB_PostscriptVM_Object* top = context->OperandStack.Top(0);
    if (top == nullptr) {
        return fail(context, Status::NoObject);
    }
    top->Access = access;
    return true;
}

template <class Test>
bool control_ops_check(CQB_PostscriptVM_Interpreter* context, Test test) {
    Operand operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    return push_bool(context, test(operand.get()));
}

// cvi, cvr and cvn take integers, reals and strings.
bool control_ops_pop_convertible(CQB_PostscriptVM_Interpreter* context, Operand& operand) {
    operand = Operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    if (!is_number(operand.get()) && operand->Type != Kind::StringType) {
        return fail(context, Status::TypeCheck);
    }
    return true;
}

}  // namespace

// ---- Control ----

bool CQB_PostscriptVM_Object_Operator_Exec::Execute(CQB_PostscriptVM_Interpreter* context) {
    CQB_PostscriptVM_Object* object = context->OperandStack.Pop();
    if (object == nullptr) {
        return fail(context, Status::NoObject);
    }
    bool ok = false;
    if ((object->Type == Kind::NameType || object->Type == Kind::OperatorType) &&
        object->Executable == 1) {
        ok = context->Execute(object);
    } else {
        Operand held(object);
        ok = held->Execute(context);
    }
    return go_on_after(context, ok);
}

bool CQB_PostscriptVM_Object_Operator_If::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand proc;
    if (!pop_procedure(context, proc)) {
        return false;
    }
    Operand condition(context->OperandStack.Pop());
    if (!condition) {
        return fail(context, Status::NoObject);
    }
    if (condition->Type != Kind::BooleanType) {
        return fail(context, Status::TypeCheck);
    }
    if (condition->GetInt() != 1) {
        return true;
    }
    return proc->Execute(context) && !control_ops_limited(context);
}

bool CQB_PostscriptVM_Object_Operator_IfElse::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand otherwise;
    if (!pop_procedure(context, otherwise)) {
        return false;
    }
    Operand then;
    if (!pop_procedure(context, then)) {
        return false;
    }
    Operand condition(context->OperandStack.Pop());
    if (!condition) {
        return fail(context, Status::NoObject);
    }
    if (condition->Type != Kind::BooleanType) {
        return fail(context, Status::TypeCheck);
    }
    CQB_PostscriptVM_Object* chosen = condition->GetInt() == 1 ? then.get() : otherwise.get();
    return chosen->Execute(context) && !control_ops_limited(context);
}

bool CQB_PostscriptVM_Object_Operator_For::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand proc;
    if (!pop_procedure(context, proc)) {
        return false;
    }
    Operand limit;
    Operand increment;
    Operand initial;
    for (Operand* number : {&limit, &increment, &initial}) {
        if (!pop_number(context, *number)) {
            return false;
        }
    }
    context->ExitFlag = 0;
    bool failed = false;
    if (initial->Type == Kind::IntegerType && increment->Type == Kind::IntegerType &&
        limit->Type == Kind::IntegerType) {
        // Counted in 64 bits: a control value past the 32-bit range is past the limit too.
        const std::int64_t step = increment->GetInt();
        const std::int64_t last = limit->GetInt();
        for (std::int64_t value = initial->GetInt(); step > 0 ? value <= last : value >= last;
             value += step) {
            if (!push_int(context, static_cast<std::int32_t>(value)) ||
                !control_ops_pass(context, proc.get(), failed) || context->ExitFlag != 0) {
                break;
            }
        }
    } else {
        const double step = increment->GetReal();
        const double last = limit->GetReal();
        for (double value = initial->GetReal(); step > 0 ? !(value > last) : !(value < last);
             value += step) {
            if (!push_real(context, value) || !control_ops_pass(context, proc.get(), failed) ||
                context->ExitFlag != 0) {
                break;
            }
        }
    }
    return control_ops_end_counted_loop(context, failed);
}

bool CQB_PostscriptVM_Object_Operator_Repeat::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand proc;
    if (!pop_procedure(context, proc)) {
        return false;
    }
    Operand count;
    if (!pop_number(context, count)) {
        return false;
    }
    context->ExitFlag = 0;
    bool failed = false;
    for (std::int32_t n = count->GetInt(); n > 0; --n) {
        if (!control_ops_pass(context, proc.get(), failed) || context->ExitFlag != 0) {
            break;
        }
    }
    return control_ops_end_counted_loop(context, failed);
}

bool CQB_PostscriptVM_Object_Operator_Loop::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand proc;
    if (!pop_procedure(context, proc)) {
        return false;
    }
    context->StopFlag = 0;
    context->ExitFlag = 0;
    bool failed = false;
    while (context->ExitFlag == 0) {
        if (!control_ops_pass(context, proc.get(), failed) || context->StopFlag != 0) {
            break;
        }
    }
    if (control_ops_limited(context)) {
        return false;
    }
    // The exit request is used up here, so an enclosing loop runs on.
    context->ExitFlag = 0;
    return context->Status == Status::Exit || context->Status == Status::Stop;
}

bool CQB_PostscriptVM_Object_Operator_Exit::Execute(CQB_PostscriptVM_Interpreter* context) {
    context->ExitFlag = 1;
    context->SetStatus(Status::Exit);
    return true;
}

bool CQB_PostscriptVM_Object_Operator_Stop::Execute(CQB_PostscriptVM_Interpreter* context) {
    context->StopFlag = 1;
    return fail(context, Status::Stop);
}

bool CQB_PostscriptVM_Object_Operator_Stopped::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    context->SetStatus(Status::Ok);
    const bool ok = operand->Execute(context);
    // A bound is never caught.
    if (control_ops_limited(context)) {
        return false;
    }
    return push_bool(context, !ok || context->Status == Status::Stop);
}

bool CQB_PostscriptVM_Object_Operator_Quit::Execute(CQB_PostscriptVM_Interpreter* context) {
    return fail(context, Status::Quit);
}

bool CQB_PostscriptVM_Object_Operator_Bind::Execute(CQB_PostscriptVM_Interpreter* context) {
    CQB_PostscriptVM_Object* top = context->OperandStack.Top(0);
    if (top == nullptr) {
        return fail(context, Status::NoObject);
    }
    auto* proc = is_procedure(top) ? dynamic_cast<CQB_PostscriptVM_Object_Array*>(top) : nullptr;
    if (proc == nullptr) {
        return fail(context, Status::TypeCheck);
    }
    return proc->Bind(context);
}

// ---- Types and attributes ----

bool CQB_PostscriptVM_Object_Operator_Type::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    return push(context, make<CQB_PostscriptVM_Object_Name>(
                             context, tarnix::postscript::type_text(operand->Type), false));
}

bool CQB_PostscriptVM_Object_Operator_Cvlit::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand(context->OperandStack.Pop());
    if (!operand) {
        return true;
    }
    if (operand->Type == Kind::NameType) {
        return push(context, make<CQB_PostscriptVM_Object_Name>(context, operand->Name, false));
    }
    operand->Executable = 0;
    return push(context, operand.take());
}

bool CQB_PostscriptVM_Object_Operator_Cvx::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    if (operand->Type == Kind::NameType) {
        return push(context, make<CQB_PostscriptVM_Object_Name>(context, operand->Name, true));
    }
    operand->Executable = 1;
    return push(context, operand.take());
}

bool CQB_PostscriptVM_Object_Operator_XCheck::Execute(CQB_PostscriptVM_Interpreter* context) {
    return control_ops_check(
        context, [](CQB_PostscriptVM_Object* object) { return object->Executable == 1; });
}

bool CQB_PostscriptVM_Object_Operator_RCheck::Execute(CQB_PostscriptVM_Interpreter* context) {
    return control_ops_check(context, [](CQB_PostscriptVM_Object* object) {
        return object->Access == 0 || object->Access == 1;
    });
}

bool CQB_PostscriptVM_Object_Operator_WCheck::Execute(CQB_PostscriptVM_Interpreter* context) {
    return control_ops_check(context,
                             [](CQB_PostscriptVM_Object* object) { return object->Access == 0; });
}

bool CQB_PostscriptVM_Object_Operator_GCheck::Execute(CQB_PostscriptVM_Interpreter* context) {
    return control_ops_check(context, [](CQB_PostscriptVM_Object* object) {
        return object->Type >= Kind::BooleanType && object->Type <= Kind::StringType;
    });
}

bool CQB_PostscriptVM_Object_Operator_ReadOnly::Execute(CQB_PostscriptVM_Interpreter* context) {
    return control_ops_set_access(context, 1);
}

bool CQB_PostscriptVM_Object_Operator_ExecuteOnly::Execute(CQB_PostscriptVM_Interpreter* context) {
    return control_ops_set_access(context, 2);
}

bool CQB_PostscriptVM_Object_Operator_NoAccess::Execute(CQB_PostscriptVM_Interpreter* context) {
    return control_ops_set_access(context, 3);
}

// ---- Conversions ----

bool CQB_PostscriptVM_Object_Operator_Cvi::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand;
    if (!control_ops_pop_convertible(context, operand)) {
        return false;
    }
    return push_int(context, operand->GetInt());
}

bool CQB_PostscriptVM_Object_Operator_Cvr::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand;
    if (!control_ops_pop_convertible(context, operand)) {
        return false;
    }
    return push_real(context, operand->GetReal());
}

bool CQB_PostscriptVM_Object_Operator_Cvn::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand;
    if (!control_ops_pop_convertible(context, operand)) {
        return false;
    }
    return push(context, make<CQB_PostscriptVM_Object_Name>(context, operand->GetName(),
                                                            operand->Executable == 1));
}

bool CQB_PostscriptVM_Object_Operator_Cvrs::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand target;
    if (!control_ops_pop_target(context, target)) {
        return false;
    }
    Operand radix;
    Operand number;
    if (!pop_number(context, radix) || !pop_number(context, number)) {
        return false;
    }
    const std::int32_t base = radix->GetInt();
    const auto bits = static_cast<std::uint32_t>(number->GetInt());
    std::string text;
    if (base == 10 && number->Type == Kind::RealType) {
        text = control_ops_real_text(number->GetReal());
    } else if (base == 16) {
        text = tarnix::core::format_c("%X", bits);
    } else if (base == 8) {
        text = tarnix::core::format_c("%o", bits);
    } else {
        text = tarnix::core::format_c("%d", number->GetInt());
    }
    return control_ops_store_text(context, target, text);
}

bool CQB_PostscriptVM_Object_Operator_Cvs::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand target;
    if (!control_ops_pop_target(context, target)) {
        return false;
    }
    Operand object(context->OperandStack.Pop());
    if (!object) {
        return fail(context, Status::NoObject);
    }
    std::string text;
    switch (object->Type) {
        case Kind::BooleanType:
            text = object->GetInt() != 0 ? "true" : "false";
            break;
        case Kind::IntegerType:
            text = tarnix::core::format_c("%d", object->GetInt());
            break;
        case Kind::NameType:
        case Kind::OperatorType:
        case Kind::StringType:
            text = object->GetName();
            break;
        case Kind::RealType:
            text = control_ops_real_text(object->GetReal());
            break;
        default:
            text = "-nostringval-";
            break;
    }
    return control_ops_store_text(context, target, text);
}

// ---- Constants ----

bool CQB_PostscriptVM_Object_Operator_Null::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push(context, make<CQB_PostscriptVM_Object_Null>(context));
}

bool CQB_PostscriptVM_Object_Operator_Usertime::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push_int(context, 0);
}

bool CQB_PostscriptVM_Object_Operator_Version::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push_string(context, "1.0");
}
