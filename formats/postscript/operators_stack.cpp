// Operand-stack and composite-object operators: the stack shuffles, get and put, intervals,
// forall, array and string making, and the string searches.
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "formats/postscript/detail/operands.h"
#include "formats/postscript/dictionaries.h"
#include "formats/postscript/operators.h"

namespace {

using tarnix::postscript::make;
using tarnix::postscript::detail::fail;
using tarnix::postscript::detail::go_on_after;
using tarnix::postscript::detail::note_swallowed;
using tarnix::postscript::detail::Operand;
using tarnix::postscript::detail::pop_number;
using tarnix::postscript::detail::pop_procedure;
using tarnix::postscript::detail::push;
using tarnix::postscript::detail::push_bool;
using tarnix::postscript::detail::push_int;
using tarnix::postscript::detail::push_shared;
using tarnix::postscript::detail::push_string;
using Status = CQB_PostscriptVM_Status;
using Kind = CQB_PostscriptVM_ObjectType;

std::int32_t stack_ops_clamp(std::int64_t count) {
    return count > std::numeric_limits<std::int32_t>::max()
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(count);
}

CQB_PostscriptVM_Object_Dict* stack_ops_as_dict(CQB_PostscriptVM_Object* object) {
    if (object == nullptr || object->Type != Kind::DictType) {
        return nullptr;
    }
    return dynamic_cast<CQB_PostscriptVM_Object_Dict*>(object);
}

CQB_PostscriptVM_Object_Array* stack_ops_as_array(CQB_PostscriptVM_Object* object) {
    if (object == nullptr || object->Type != Kind::ArrayType) {
        return nullptr;
    }
    return dynamic_cast<CQB_PostscriptVM_Object_Array*>(object);
}

CQB_PostscriptVM_Object_String* stack_ops_as_string(CQB_PostscriptVM_Object* object) {
    if (object == nullptr || object->Type != Kind::StringType) {
        return nullptr;
    }
    return dynamic_cast<CQB_PostscriptVM_Object_String*>(object);
}

// A dictionary's value under the key's text, or a new null when it has none.
bool stack_ops_push_entry(CQB_PostscriptVM_Interpreter* context, CQB_PostscriptVM_Object_Dict* dict,
                          CQB_PostscriptVM_Object* key) {
    CQB_PostscriptVM_Object* value = dict->Lookup(key->GetName());
    if (value == nullptr) {
        return push(context, make<CQB_PostscriptVM_Object_Null>(context));
    }
    return push(context, value->AddRef());
}

// What an operator holds while it runs (a copy of a container), counted against the run's
// memory: a forall inside a forall must not multiply it unbounded.
class StackOpsHeldMemory {
public:
    StackOpsHeldMemory(CQB_PostscriptVM_Interpreter* context, std::size_t bytes)
        : context_(context), held_(context->Charge(bytes) ? bytes : 0), ok_(held_ == bytes) {}
    ~StackOpsHeldMemory() { context_->Refund(held_); }
    StackOpsHeldMemory(const StackOpsHeldMemory&) = delete;
    StackOpsHeldMemory& operator=(const StackOpsHeldMemory&) = delete;
    // False with Limit when the budget had no room.
    bool ok() const { return ok_; }

private:
    CQB_PostscriptVM_Interpreter* context_;
    std::size_t held_;
    bool ok_;
};

// Runs the procedure once for a forall; false only when a bound ended the run.
bool stack_ops_forall_pass(CQB_PostscriptVM_Interpreter* context, CQB_PostscriptVM_Object* proc) {
    if (!context->CountOperation()) {
        return false;
    }
    return go_on_after(context, proc->Execute(context));
}

}  // namespace

bool tarnix::postscript::consume_operands(CQB_PostscriptVM_Interpreter* context, int count) {
    for (int i = 0; i < count; ++i) {
        Operand operand(context->OperandStack.Pop());
        if (!operand) {
            return fail(context, Status::NoObject);
        }
    }
    return true;
}

// ---- The stack ----

bool CQB_PostscriptVM_Object_Operator_Clear::Execute(CQB_PostscriptVM_Interpreter* context) {
    context->OperandStack.Clear();
    context->OperandStack.Changed();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_ClearToMark::Execute(CQB_PostscriptVM_Interpreter* context) {
    context->OperandStack.ClearToMark();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_Count::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push_int(context, stack_ops_clamp(context->OperandStack.Count()));
}

bool CQB_PostscriptVM_Object_Operator_CountToMark::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push_int(context, stack_ops_clamp(context->OperandStack.CountToMark()));
}

bool CQB_PostscriptVM_Object_Operator_Copy::Execute(CQB_PostscriptVM_Interpreter* context) {
    CQB_PostscriptVM_Stack& stack = context->OperandStack;
    CQB_PostscriptVM_Object* top = stack.Top(0);
    if (top == nullptr) {
        return fail(context, Status::NoObject);
    }
    if (top->Type == Kind::IntegerType) {
        Operand count(stack.Pop());
        // A count beyond the stack copies nothing and is no failure.
        stack.Copy(count->GetInt());
        return context->Status != Status::Limit;
    }
    Operand target(stack.Pop());
    Operand source(stack.Pop());
    if (!source) {
        return fail(context, Status::NoObject);
    }
    CQB_PostscriptVM_Object* result = source->CopyInto(target.get());
    if (result == nullptr) {
        // Fails quietly, as a copy of two kinds that do not match always has.
        note_swallowed(context);
        return false;
    }
    if (result == target.get()) {
        return push(context, target.take());
    }
    return push(context, result);
}

bool CQB_PostscriptVM_Object_Operator_Dup::Execute(CQB_PostscriptVM_Interpreter* context) {
    CQB_PostscriptVM_Object* top = context->OperandStack.Top(0);
    if (top == nullptr) {
        return fail(context, Status::NoObject);
    }
    return push(context, top->AddRef());
}

bool CQB_PostscriptVM_Object_Operator_Exch::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand b(context->OperandStack.Pop());
    Operand a(context->OperandStack.Pop());
    if (!a) {
        return fail(context, Status::NoObject);
    }
    return push(context, b.take()) && push(context, a.take());
}

bool CQB_PostscriptVM_Object_Operator_Index::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand n;
    if (!pop_number(context, n)) {
        return false;
    }
    context->OperandStack.Index(n->GetInt());
    return context->Status != Status::Limit;
}

bool CQB_PostscriptVM_Object_Operator_Mark::Execute(CQB_PostscriptVM_Interpreter* context) {
    return context->Execute(make<CQB_PostscriptVM_Object_Mark>(context, "["));
}

bool CQB_PostscriptVM_Object_Operator_Pop::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand top(context->OperandStack.Pop());
    if (!top) {
        // Fails quietly: the status stays as it was.
        note_swallowed(context);
        return false;
    }
    context->OperandStack.Changed();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_Roll::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand j;
    if (!pop_number(context, j)) {
        return false;
    }
    Operand n;
    if (!pop_number(context, n)) {
        return false;
    }
    context->OperandStack.Roll(n->GetInt(), j->GetInt());
    context->OperandStack.Changed();
    return true;
}

// ---- Containers ----

bool CQB_PostscriptVM_Object_Operator_Get::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand key(context->OperandStack.Pop());
    Operand container(context->OperandStack.Pop());
    if (!container) {
        return fail(context, Status::NoObject);
    }
    switch (container->Type) {
        case Kind::ArrayType: {
            auto* array = stack_ops_as_array(container.get());
            CQB_PostscriptVM_Object* element =
                array != nullptr ? array->Get(key->GetInt()) : nullptr;
            if (element == nullptr) {
                return fail(context, Status::RangeCheck);
            }
            return push_shared(context, element);
        }
        case Kind::DictType: {
            auto* dict = stack_ops_as_dict(container.get());
            if (dict == nullptr) {
                return fail(context, Status::TypeCheck);
            }
            return stack_ops_push_entry(context, dict, key.get());
        }
        case Kind::StringType: {
            auto* string = stack_ops_as_string(container.get());
            const std::int32_t code = string != nullptr ? string->GetChar(key->GetInt()) : 0;
            if (code <= 0) {
                return fail(context, Status::RangeCheck);
            }
            return push_int(context, code);
        }
        case Kind::NameType: {
            auto* dict = stack_ops_as_dict(context->DictStack.FindByName(container->GetName()));
            if (dict == nullptr) {
                return fail(context, Status::TypeCheck);
            }
            return stack_ops_push_entry(context, dict, key.get());
        }
        case Kind::NullType:
            return push(context, make<CQB_PostscriptVM_Object_Null>(context));
        default:
            return fail(context, Status::TypeCheck);
    }
}

bool CQB_PostscriptVM_Object_Operator_Put::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand value(context->OperandStack.Pop());
    Operand key(context->OperandStack.Pop());
    Operand container(context->OperandStack.Pop());
    if (!container) {
        return fail(context, Status::NoObject);
    }
    switch (container->Type) {
        case Kind::ArrayType: {
            auto* array = stack_ops_as_array(container.get());
            const std::int32_t index = key->GetInt();
            if (array == nullptr || index < 0 || !array->Put(index, value.take())) {
                return fail(context, Status::RangeCheck);
            }
            return true;
        }
        case Kind::DictType: {
            auto* dict = stack_ops_as_dict(container.get());
            if (dict == nullptr) {
                return fail(context, Status::TypeCheck);
            }
            if (!dict->PutObject(key.get(), value.take())) {
                return fail(context, Status::RangeCheck);
            }
            return true;
        }
        case Kind::StringType: {
            auto* string = stack_ops_as_string(container.get());
            const auto byte = static_cast<std::uint8_t>(value->GetInt());
            if (string == nullptr || !string->PutChar(key->GetInt(), byte)) {
                return fail(context, Status::RangeCheck);
            }
            return true;
        }
        case Kind::NullType:
            return true;
        default:
            return fail(context, Status::TypeCheck);
    }
}

bool CQB_PostscriptVM_Object_Operator_Length::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand object(context->OperandStack.Pop());
    if (!object) {
        return fail(context, Status::NoObject);
    }
    return push_int(context, stack_ops_clamp(object->Count()));
}

bool CQB_PostscriptVM_Object_Operator_GetInterval::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand count(context->OperandStack.Pop());
    Operand index(context->OperandStack.Pop());
    Operand container(context->OperandStack.Pop());
    if (!container) {
        return fail(context, Status::NoObject);
    }
    CQB_PostscriptVM_Object* part = nullptr;
    if (auto* array = stack_ops_as_array(container.get())) {
        part = array->GetInterval(index->GetInt(), count->GetInt());
    } else if (auto* string = stack_ops_as_string(container.get())) {
        part = string->GetInterval(index->GetInt(), count->GetInt());
    } else {
        return fail(context, Status::TypeCheck);
    }
    if (part == nullptr) {
        return fail(context, Status::RangeCheck);
    }
    return push(context, part);
}

bool CQB_PostscriptVM_Object_Operator_PutInterval::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand source(context->OperandStack.Pop());
    Operand index(context->OperandStack.Pop());
    Operand target(context->OperandStack.Pop());
    if (!target) {
        return fail(context, Status::NoObject);
    }
    const std::int64_t start = index->GetInt();
    const std::int64_t n = source->Count();
    if (n <= 0) {
        return true;
    }
    // Each element goes through a get and a put of their own; their failures do not end it.
    Operand get(make<CQB_PostscriptVM_Object_Operator_Get>(context));
    Operand put(make<CQB_PostscriptVM_Object_Operator_Put>(context));
    for (std::int64_t i = 0; i < n; ++i) {
        // Each element is a pass of the budget, as a loop's are.
        if (!context->CountOperation()) {
            return false;
        }
        const std::int64_t position = start + i;
        if (position > std::numeric_limits<std::int32_t>::max()) {
            note_swallowed(context);
            break;
        }
        if (!push(context, target->AddRef()) ||
            !push_int(context, static_cast<std::int32_t>(position)) ||
            !push(context, source->AddRef()) || !push_int(context, static_cast<std::int32_t>(i))) {
            return false;
        }
        if (!go_on_after(context, get->Execute(context) && put->Execute(context))) {
            return false;
        }
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_ForAll::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand proc;
    if (!pop_procedure(context, proc)) {
        return false;
    }
    Operand container(context->OperandStack.Pop());
    if (!container) {
        return fail(context, Status::NoObject);
    }
    // What the container holds now is what is visited: the procedure may change it meanwhile.
    if (auto* array = stack_ops_as_array(container.get())) {
        const StackOpsHeldMemory held(context, array->Cells.size() * sizeof(Operand));
        if (!held.ok()) {
            return false;
        }
        std::vector<Operand> elements;
        elements.reserve(array->Cells.size());
        for (std::int64_t i = 0; i < array->Count(); ++i) {
            if (CQB_PostscriptVM_Object* element = array->Get(i)) {
                ++element->RefCount;
                elements.emplace_back(element);
            }
        }
        for (const Operand& element : elements) {
            if (!push(context, element->AddRef()) || !stack_ops_forall_pass(context, proc.get())) {
                return false;
            }
        }
    } else if (auto* dict = stack_ops_as_dict(container.get())) {
        std::size_t bytes = 0;
        for (const auto& entry : dict->Entries) {
            bytes += sizeof(std::pair<std::string, Operand>) + entry.first.size();
        }
        const StackOpsHeldMemory held(context, bytes);
        if (!held.ok()) {
            return false;
        }
        std::vector<std::pair<std::string, Operand>> entries;
        entries.reserve(dict->Entries.size());
        for (const auto& [key, value] : dict->Entries) {
            ++value->RefCount;
            entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                                 std::forward_as_tuple(value));
        }
        for (const auto& [key, value] : entries) {
            if (!push(context, make<CQB_PostscriptVM_Object_Name>(context, key, false)) ||
                !push(context, value->AddRef()) || !stack_ops_forall_pass(context, proc.get())) {
                return false;
            }
        }
    } else if (auto* string = stack_ops_as_string(container.get())) {
        const StackOpsHeldMemory held(context, string->View().size());
        if (!held.ok()) {
            return false;
        }
        const std::string bytes(string->View());
        for (const char byte : bytes) {
            if (!push_int(context, static_cast<std::uint8_t>(byte)) ||
                !stack_ops_forall_pass(context, proc.get())) {
                return false;
            }
        }
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_Array::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand n(context->OperandStack.Pop());
    if (!n) {
        return fail(context, Status::NoObject);
    }
    // Create checks the count: RangeCheck below 0, Limit beyond the bounds.
    CQB_PostscriptVM_Object_Array* array =
        CQB_PostscriptVM_Object_Array::Create(context, n->GetInt());
    return array != nullptr && push(context, array);
}

bool CQB_PostscriptVM_Object_Operator_String::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand n(context->OperandStack.Pop());
    if (!n) {
        return fail(context, Status::NoObject);
    }
    if (n->Type != Kind::IntegerType) {
        return fail(context, Status::TypeCheck);
    }
    CQB_PostscriptVM_Object_String* string =
        CQB_PostscriptVM_Object_String::Create(context, n->GetInt());
    return string != nullptr && push(context, string);
}

bool CQB_PostscriptVM_Object_Operator_Aload::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    auto* array = stack_ops_as_array(operand.get());
    if (array == nullptr) {
        return fail(context, Status::TypeCheck);
    }
    const std::int64_t n = array->Count();
    for (std::int64_t i = 0; i < n; ++i) {
        CQB_PostscriptVM_Object* element = array->Get(i);
        if (element == nullptr) {
            return fail(context, Status::RangeCheck);
        }
        if (!push_shared(context, element)) {
            return false;
        }
    }
    return push(context, operand.take());
}

bool CQB_PostscriptVM_Object_Operator_Astore::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand(context->OperandStack.Pop());
    if (!operand) {
        return fail(context, Status::NoObject);
    }
    auto* array = stack_ops_as_array(operand.get());
    if (array == nullptr) {
        return fail(context, Status::TypeCheck);
    }
    for (std::int64_t i = array->Count(); i-- > 0;) {
        CQB_PostscriptVM_Object* element = context->OperandStack.Pop();
        if (element == nullptr) {
            return fail(context, Status::NoObject);
        }
        array->Put(i, element);
    }
    return push(context, operand.take());
}

bool CQB_PostscriptVM_Object_Operator_CurrentPacking::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return push_bool(context, context->Packing != 0);
}

bool CQB_PostscriptVM_Object_Operator_SetPacking::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand flag(context->OperandStack.Pop());
    if (!flag) {
        return true;
    }
    if (flag->Type != Kind::BooleanType) {
        return fail(context, Status::TypeCheck);
    }
    context->Packing = flag->GetInt() == 1 ? 1 : 0;
    return true;
}

// ---- String searches: the top operand is the text examined, the one below it the text sought ----

bool CQB_PostscriptVM_Object_Operator_AnchorSearch::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand examined(context->OperandStack.Pop());
    Operand sought(context->OperandStack.Pop());
    if (!sought) {
        return fail(context, Status::NoObject);
    }
    const std::string pattern = sought->GetName();
    sought.reset();
    const std::string text = examined->GetName();
    if (text.compare(0, pattern.size(), pattern) != 0) {
        return push(context, examined.take()) && push_bool(context, false);
    }
    return push_string(context, std::string_view(text).substr(pattern.size())) &&
           push_string(context, pattern) && push_bool(context, true);
}

bool CQB_PostscriptVM_Object_Operator_Search::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand examined(context->OperandStack.Pop());
    Operand sought(context->OperandStack.Pop());
    if (!sought) {
        return fail(context, Status::NoObject);
    }
    const std::string pattern = sought->GetName();
    const std::string text = examined->GetName();
    const std::size_t at = text.find(pattern);
    if (at == std::string::npos) {
        return push(context, examined.take()) && push_bool(context, false);
    }
    return push_string(context, std::string_view(text).substr(at + pattern.size())) &&
           push_bool(context, true);
}
