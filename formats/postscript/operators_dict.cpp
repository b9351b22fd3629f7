// Dictionary, resource, memory and parameter operators. Keys are texts: a name and a string of
// the same characters are one key. There are no memory regions: save and restore only keep the
// graphics state.
#include <string>

#include "formats/postscript/detail/operands.h"
#include "formats/postscript/dictionaries.h"
#include "formats/postscript/operators.h"

namespace {

using tarnix::postscript::make;
using tarnix::postscript::detail::fail;
using tarnix::postscript::detail::is_number;
using tarnix::postscript::detail::Operand;
using tarnix::postscript::detail::pop_any;
using tarnix::postscript::detail::pop_number;
using tarnix::postscript::detail::push;
using tarnix::postscript::detail::push_bool;
using tarnix::postscript::detail::push_int;
using tarnix::postscript::detail::push_shared;
using Status = CQB_PostscriptVM_Status;
using Kind = CQB_PostscriptVM_ObjectType;

bool dict_ops_is_dict(const CQB_PostscriptVM_Object* object) {
    return object != nullptr && object->Type == Kind::DictType;
}

CQB_PostscriptVM_Object_Dict* dict_ops_dict(CQB_PostscriptVM_Object* object) {
    return dict_ops_is_dict(object) ? static_cast<CQB_PostscriptVM_Object_Dict*>(object) : nullptr;
}

bool dict_ops_pop_dict(CQB_PostscriptVM_Interpreter* context, Operand& operand) {
    if (!pop_any(context, operand)) {
        return false;
    }
    return dict_ops_is_dict(operand.get()) ? true : fail(context, Status::TypeCheck);
}

bool dict_ops_push_standard(CQB_PostscriptVM_Interpreter* context,
                            CQB_PostscriptVM_Object_Dict* dict) {
    return dict == nullptr ? fail(context, Status::Undefined) : push_shared(context, dict);
}

// A store that did not happen: a bound ended the run, or the key had no text.
bool dict_ops_store_failed(CQB_PostscriptVM_Interpreter* context) {
    return context->Status == Status::Limit ? false : fail(context, Status::RangeCheck);
}

}  // namespace

// ---- The dictionary stack ----

// A procedure in place of the dictionary runs first and leaves it.
bool CQB_PostscriptVM_Object_Operator_Begin::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand;
    if (!pop_any(context, operand)) {
        return false;
    }
    if (operand->Executable == 1 && !dict_ops_is_dict(operand.get())) {
        bool ok = false;
        if (operand->Type == Kind::NameType || operand->Type == Kind::OperatorType) {
            ok = context->Execute(operand.take());
        } else {
            ok = operand->Execute(context);
            operand.reset();
        }
        if (!ok) {
            return false;
        }
        if (!pop_any(context, operand)) {
            return false;
        }
    }
    if (!dict_ops_is_dict(operand.get())) {
        return fail(context, Status::TypeCheck);
    }
    return context->DictStack.Push(operand.take());
}

// systemdict and globaldict stay whatever the file asks.
bool CQB_PostscriptVM_Object_Operator_End::Execute(CQB_PostscriptVM_Interpreter* context) {
    CQB_PostscriptVM_Object* popped = context->DictStack.Pop();
    if (popped == nullptr) {
        return fail(context, Status::NoObject);
    }
    CQB_PostscriptVM_Object::Release(popped);
    return true;
}

bool CQB_PostscriptVM_Object_Operator_CurrentDict::Execute(CQB_PostscriptVM_Interpreter* context) {
    CQB_PostscriptVM_Object* top = context->DictStack.Top(0);
    if (top == nullptr) {
        return fail(context, Status::NoObject);
    }
    return dict_ops_is_dict(top) ? push_shared(context, top) : fail(context, Status::TypeCheck);
}

bool CQB_PostscriptVM_Object_Operator_CountDictStack::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return push_int(context, static_cast<std::int32_t>(context->DictStack.Count()));
}

// An array shorter than the stack takes what fits; the part as long as the stack cannot be
// given, so nothing is pushed.
bool CQB_PostscriptVM_Object_Operator_DictStack::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand operand;
    if (!pop_any(context, operand)) {
        return false;
    }
    if (operand->Type != Kind::ArrayType) {
        return fail(context, Status::TypeCheck);
    }
    auto* array = static_cast<CQB_PostscriptVM_Object_Array*>(operand.get());
    context->DictStack.StoreInto(array, 0);
    CQB_PostscriptVM_Object_Array* part = array->GetInterval(0, context->DictStack.Count());
    if (part == nullptr) {
        return fail(context, Status::RangeCheck);
    }
    return push(context, part);
}

// ---- Definition and lookup ----

bool CQB_PostscriptVM_Object_Operator_Def::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand value;
    Operand key;
    if (!pop_any(context, value) || !pop_any(context, key)) {
        return false;
    }
    const bool literal_name = key->Type == Kind::NameType && key->Executable == 0;
    if (!literal_name && !is_number(key.get())) {
        return fail(context, Status::TypeCheck);
    }
    CQB_PostscriptVM_Object_Dict* dict = dict_ops_dict(context->DictStack.Top(0));
    if (dict == nullptr) {
        return fail(context, Status::NoObject);
    }
    if (!dict->PutObject(key.get(), value.take())) {
        return dict_ops_store_failed(context);
    }
    dict->Changed(0);
    return true;
}

// Replaces the value where the stack already defines the key, else defines it on top.
bool CQB_PostscriptVM_Object_Operator_Store::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand value;
    Operand key;
    if (!pop_any(context, value) || !pop_any(context, key)) {
        return false;
    }
    const std::string text = key->GetName();
    CQB_PostscriptVM_DictStack& stack = context->DictStack;
    for (std::int64_t depth = 0; depth < stack.Count(); ++depth) {
        CQB_PostscriptVM_Object_Dict* dict = dict_ops_dict(stack.Top(depth));
        if (dict != nullptr && dict->Lookup(text) != nullptr) {
            return dict->Replace(text, value.take()) ? true : dict_ops_store_failed(context);
        }
    }
    CQB_PostscriptVM_Object_Dict* top = dict_ops_dict(stack.Top(0));
    if (top == nullptr) {
        return false;
    }
    return top->Put(std::string_view(text), value.take()) ? true : dict_ops_store_failed(context);
}

bool CQB_PostscriptVM_Object_Operator_Load::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand key;
    if (!pop_any(context, key)) {
        return false;
    }
    CQB_PostscriptVM_Object* value = context->DictStack.Lookup(key->GetName());
    return value != nullptr ? push_shared(context, value) : fail(context, Status::Undefined);
}

bool CQB_PostscriptVM_Object_Operator_Where::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand key;
    if (!pop_any(context, key)) {
        return false;
    }
    CQB_PostscriptVM_Object* found_in = nullptr;
    if (context->DictStack.Lookup(key->GetName(), &found_in) == nullptr || found_in == nullptr) {
        return push_bool(context, false);
    }
    return push_shared(context, found_in) && push_bool(context, true);
}

bool CQB_PostscriptVM_Object_Operator_Known::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand key;
    Operand dict;
    if (!pop_any(context, key) || !pop_any(context, dict)) {
        return false;
    }
    if (dict->Type == Kind::NullType) {
        return push_bool(context, false);
    }
    if (!dict_ops_is_dict(dict.get())) {
        return fail(context, Status::TypeCheck);
    }
    return push_bool(context, dict_ops_dict(dict.get())->Lookup(key->GetName()) != nullptr);
}

// The size asked for is only noted: entries are counted as they come, each within the bounds.
bool CQB_PostscriptVM_Object_Operator_Dict::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand size;
    if (!pop_number(context, size)) {
        return false;
    }
    auto* dict = make<CQB_PostscriptVM_Object_Dict>(context);
    dict->Capacity = size->GetInt();
    return push(context, dict);
}

bool CQB_PostscriptVM_Object_Operator_MaxLength::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand dict;
    if (!dict_ops_pop_dict(context, dict)) {
        return false;
    }
    return push_int(context, static_cast<std::int32_t>(dict->Count()));
}

// ---- Standard dictionaries ----

bool CQB_PostscriptVM_Object_Operator_SystemDict::Execute(CQB_PostscriptVM_Interpreter* context) {
    return dict_ops_push_standard(context, context->DictStack.SystemDict);
}

bool CQB_PostscriptVM_Object_Operator_StatusDict::Execute(CQB_PostscriptVM_Interpreter* context) {
    return dict_ops_push_standard(context, context->DictStack.SystemDict);
}

bool CQB_PostscriptVM_Object_Operator_UserDict::Execute(CQB_PostscriptVM_Interpreter* context) {
    return dict_ops_push_standard(context, context->DictStack.UserDict);
}

bool CQB_PostscriptVM_Object_Operator_GlobalDict::Execute(CQB_PostscriptVM_Interpreter* context) {
    return dict_ops_push_standard(context, context->DictStack.GlobalDict);
}

bool CQB_PostscriptVM_Object_Operator_ErrorDict::Execute(CQB_PostscriptVM_Interpreter* context) {
    return dict_ops_push_standard(context, context->DictStack.ErrorDict);
}

bool CQB_PostscriptVM_Object_Operator_InternalDict::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand password;
    if (!pop_any(context, password)) {
        return false;
    }
    return dict_ops_push_standard(context, context->DictStack.InternalDict);
}

bool CQB_PostscriptVM_Object_Operator_CurrentPageDevice::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return dict_ops_push_standard(context, context->DictStack.PageDeviceDict);
}

bool CQB_PostscriptVM_Object_Operator_GlobalFontDirectory::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return dict_ops_push_standard(context, context->DictStack.GlobalFontDirectory);
}

// ---- Parameters: accepted and dropped ----

bool CQB_PostscriptVM_Object_Operator_SetUserParams::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand params;
    return dict_ops_pop_dict(context, params);
}

// Only the page size is kept: it is the clip of a drawing that never clipped. A size that is no
// pair of positive numbers up to kMostPageSide leaves the page as it was.
bool CQB_PostscriptVM_Object_Operator_SetPageDevice::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    constexpr double kMostPageSide = 1e6;
    Operand params;
    if (!dict_ops_pop_dict(context, params)) {
        return false;
    }
    CQB_PostscriptVM_Object* size = dict_ops_dict(params.get())->Lookup("PageSize");
    if (size == nullptr || size->Type != Kind::ArrayType) {
        return true;
    }
    auto* sides = static_cast<CQB_PostscriptVM_Object_Array*>(size);
    if (sides->Count() != 2 || !is_number(sides->Get(0)) || !is_number(sides->Get(1))) {
        return true;
    }
    const double width = sides->Get(0)->GetReal();
    const double height = sides->Get(1)->GetReal();
    if (width > 0 && width <= kMostPageSide && height > 0 && height <= kMostPageSide) {
        context->PageSize[0] = width;
        context->PageSize[1] = height;
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_ExecForm::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand form;
    return dict_ops_pop_dict(context, form);
}

bool CQB_PostscriptVM_Object_Operator_CurrentSystemParams::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return push(context, make<CQB_PostscriptVM_Object_Dict>(context));
}

// ---- Resources ----

// An absent category or key answers null: prologs test for it.
bool CQB_PostscriptVM_Object_Operator_FindResource::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand category;
    Operand key;
    if (!pop_any(context, category) || !pop_any(context, key)) {
        return false;
    }
    CQB_PostscriptVM_Object* instance =
        context->Resources.FindResource(category->GetName(), key->GetName());
    if (instance == nullptr) {
        return push(context, make<CQB_PostscriptVM_Object_Null>(context));
    }
    return push_shared(context, instance);
}

bool CQB_PostscriptVM_Object_Operator_DefineResource::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand category;
    Operand instance;
    Operand key;
    if (!pop_any(context, category) || !pop_any(context, instance) || !pop_any(context, key)) {
        return false;
    }
    const std::string name = category->GetName();
    CQB_PostscriptVM_Object_DictCategory* found = context->Resources.FindCategory(name);
    if (found == nullptr) {
        if (context->Resources.Count() >= context->Limits.elements) {
            return context->HitLimit(tarnix::postscript::LimitKind::Elements);
        }
        found = context->Resources.AddCategory(name);
    }
    ++instance->RefCount;
    if (!found->Put(std::string_view(key->GetName()), instance.get())) {
        return dict_ops_store_failed(context);
    }
    return push(context, instance.take());
}

bool CQB_PostscriptVM_Object_Operator_UndefineResource::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    Operand category;
    Operand key;
    if (!pop_any(context, category) || !pop_any(context, key)) {
        return false;
    }
    if (CQB_PostscriptVM_Object_DictCategory* found =
            context->Resources.FindCategory(category->GetName())) {
        found->Remove(key->GetName());
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_ResourceStatus::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return tarnix::postscript::consume_operands(context, 2) && push_bool(context, false);
}

// ---- Memory ----

bool CQB_PostscriptVM_Object_Operator_Save::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push(context, make<CQB_PostscriptVM_Object_Save>(context)) && context->GStates.Push();
}

bool CQB_PostscriptVM_Object_Operator_Restore::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand save;
    if (!pop_any(context, save)) {
        return false;
    }
    if (save->Type != Kind::SaveType) {
        return fail(context, Status::TypeCheck);
    }
    context->GStates.Pop();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_VmStatus::Execute(CQB_PostscriptVM_Interpreter* context) {
    return push_int(context, 0) && push_int(context, 0) && push_int(context, 1);
}

bool CQB_PostscriptVM_Object_Operator_CurrentGlobal::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return push_bool(context, context->GlobalMode != 0);
}

bool CQB_PostscriptVM_Object_Operator_SetGlobal::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand flag;
    if (!pop_any(context, flag)) {
        return false;
    }
    if (flag->Type != Kind::BooleanType) {
        return fail(context, Status::TypeCheck);
    }
    context->GlobalMode = flag->GetInt() == 1 ? 1 : 0;
    return true;
}
