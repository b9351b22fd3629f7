// What the operators share: popped operands that release themselves, results pushed as new
// objects, and the checks of operand kinds.
#pragma once

#include <cstdint>
#include <string_view>

#include "formats/postscript/interpreter.h"

namespace tarnix::postscript::detail {

// A popped operand; released when it goes out of scope unless taken.
class Operand {
public:
    explicit Operand(CQB_PostscriptVM_Object* object = nullptr) : object_(object) {}
    ~Operand() { CQB_PostscriptVM_Object::Release(object_); }
    Operand(const Operand&) = delete;
    Operand& operator=(const Operand&) = delete;
    Operand(Operand&& other) noexcept : object_(other.take()) {}
    Operand& operator=(Operand&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = other.take();
        }
        return *this;
    }

    CQB_PostscriptVM_Object* get() const { return object_; }
    CQB_PostscriptVM_Object* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Hands the reference on.
    CQB_PostscriptVM_Object* take() {
        CQB_PostscriptVM_Object* object = object_;
        object_ = nullptr;
        return object;
    }
    void reset() { CQB_PostscriptVM_Object::Release(take()); }

private:
    CQB_PostscriptVM_Object* object_;
};

inline bool is_number(const CQB_PostscriptVM_Object* object) {
    return object != nullptr && (object->Type == CQB_PostscriptVM_ObjectType::IntegerType ||
                                 object->Type == CQB_PostscriptVM_ObjectType::RealType);
}

inline bool is_procedure(const CQB_PostscriptVM_Object* object) {
    return object != nullptr && object->Type == CQB_PostscriptVM_ObjectType::ArrayType &&
           object->Executable == 1;
}

inline bool is_text(const CQB_PostscriptVM_Object* object) {
    return object != nullptr && (object->Type == CQB_PostscriptVM_ObjectType::NameType ||
                                 object->Type == CQB_PostscriptVM_ObjectType::StringType);
}

// Sets the status and fails; the operands still held release themselves.
inline bool fail(CQB_PostscriptVM_Interpreter* context, std::uint32_t status) {
    context->SetStatus(status);
    return false;
}

// Pops into `operand` whatever it is: NoObject when the stack is empty.
inline bool pop_any(CQB_PostscriptVM_Interpreter* context, Operand& operand) {
    operand = Operand(context->OperandStack.Pop());
    return operand ? true : fail(context, CQB_PostscriptVM_Status::NoObject);
}

// Pops into `operand`: NoObject when the stack is empty, TypeCheck when it is not a number.
inline bool pop_number(CQB_PostscriptVM_Interpreter* context, Operand& operand) {
    operand = Operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, CQB_PostscriptVM_Status::NoObject);
    }
    if (!is_number(operand.get())) {
        return fail(context, CQB_PostscriptVM_Status::TypeCheck);
    }
    return true;
}

// The same for a procedure: an executable array.
inline bool pop_procedure(CQB_PostscriptVM_Interpreter* context, Operand& operand) {
    operand = Operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, CQB_PostscriptVM_Status::NoObject);
    }
    if (!is_procedure(operand.get())) {
        return fail(context, CQB_PostscriptVM_Status::TypeCheck);
    }
    return true;
}

// Takes over the reference. False with Limit at the stack's bound.
inline bool push(CQB_PostscriptVM_Interpreter* context, CQB_PostscriptVM_Object* object) {
    const bool pushed = context->OperandStack.Push(object);
    context->OperandStack.Changed();
    return pushed;
}

inline bool push_int(CQB_PostscriptVM_Interpreter* context, std::int32_t value) {
    return push(context, make<CQB_PostscriptVM_Object_Int>(context, value));
}

inline bool push_real(CQB_PostscriptVM_Interpreter* context, double value) {
    return push(context, make<CQB_PostscriptVM_Object_Real>(context, value));
}

// A popped number that nothing else holds becomes the result, as a new object of its kind
// would be made: a run of arithmetic then makes and frees no object per step. Null when the
// operand is not of the kind or is shared.
template <class Number>
Number* reusable_number(Operand& operand, std::uint32_t type) {
    CQB_PostscriptVM_Object* object = operand.get();
    if (object == nullptr || object->Type != type || object->RefCount != 1) {
        return nullptr;
    }
    auto* number = static_cast<Number*>(operand.take());
    number->Executable = 0;
    number->Access = 0;
    number->Name.clear();
    number->FoundSlot = nullptr;
    number->FoundGeneration = 0;
    return number;
}

// A new number of the kind with the value, written into the first of the operands that can
// take it where one can.
template <class Number>
bool push_number_reusing(CQB_PostscriptVM_Interpreter* context, decltype(Number::Value) value,
                         std::uint32_t type, Operand& first, Operand& second) {
    Number* number = reusable_number<Number>(first, type);
    if (number == nullptr) {
        number = reusable_number<Number>(second, type);
    }
    if (number == nullptr) {
        return push(context, make<Number>(context, value));
    }
    number->Value = value;
    return push(context, number);
}

inline bool push_int_reusing(CQB_PostscriptVM_Interpreter* context, std::int32_t value,
                             Operand& first, Operand& second) {
    return push_number_reusing<CQB_PostscriptVM_Object_Int>(
        context, value, CQB_PostscriptVM_ObjectType::IntegerType, first, second);
}

inline bool push_real_reusing(CQB_PostscriptVM_Interpreter* context, double value,
                              Operand& first, Operand& second) {
    return push_number_reusing<CQB_PostscriptVM_Object_Real>(
        context, value, CQB_PostscriptVM_ObjectType::RealType, first, second);
}

inline bool push_bool(CQB_PostscriptVM_Interpreter* context, bool value) {
    return push(context, make<CQB_PostscriptVM_Object_Boolean>(context, value));
}

inline bool push_string(CQB_PostscriptVM_Interpreter* context, std::string_view text) {
    return push(context, make<CQB_PostscriptVM_Object_String>(context, text.data(), text.size()));
}

// Pushes the object itself once more: no copy, even for the value kinds.
inline bool push_shared(CQB_PostscriptVM_Interpreter* context, CQB_PostscriptVM_Object* object) {
    ++object->RefCount;
    return push(context, object);
}

// A procedure's run failed, but the operator that ran it goes on: the file is not read as it
// says.
inline void note_swallowed(CQB_PostscriptVM_Interpreter* context) {
    context->MarkIncomplete();
}

// After a step whose failure the operator does not pass on: false only when a bound ended the
// run, which nothing catches; a failure is noted as above.
inline bool go_on_after(CQB_PostscriptVM_Interpreter* context, bool ok) {
    if (context->Status == CQB_PostscriptVM_Status::Limit) {
        return false;
    }
    if (!ok) {
        note_swallowed(context);
    }
    return true;
}

}  // namespace tarnix::postscript::detail
