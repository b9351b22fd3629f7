// The interpreter's stacks and the dictionary stack's look-up.
#include "formats/postscript/stacks.h"

#include <algorithm>

#include "formats/postscript/dictionaries.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::LimitKind;
using tarnix::postscript::make;

// Short names of drawing-program files, looked up as the operator they stand for when no
// dictionary defines them.
struct StackNameAlias {
    std::string_view text;
    std::string_view operator_name;
};
constexpr StackNameAlias kStackNameAliases[] = {{"mo", "moveto"},
                                                {"li", "lineto"},
                                                {"cv", "curveto"},
                                                {"cp", "closepath"},
                                                {"f", "fill"},
                                                {"ef", "eofill"},
                                                {"s", "stroke"},
                                                {"colr", "setcolor"},
                                                {"gry", "setgray"},
                                                {"rgb", "setrgbcolor"},
                                                {"cmyk", "setcmykcolor"},
                                                {"clp", "clip"},
                                                {"eclp", "eoclip"},
                                                {"ct", "concat"},
                                                {"CorelPtrnDoFill", "eofill"},
                                                {"FontMatrix", "fontmatrixkludge"}};

const std::size_t& stack_bound(const tarnix::postscript::RunLimits& limits, LimitKind kind) {
    switch (kind) {
        case LimitKind::OperandStack:
            return limits.operand_stack;
        case LimitKind::DictStack:
            return limits.dict_stack;
        case LimitKind::GStateStack:
            return limits.gstate_stack;
        case LimitKind::ExecutionDepth:
            return limits.execution_depth;
        default:
            return limits.operand_stack;
    }
}

}  // namespace

CQB_PostscriptVM_Stack::CQB_PostscriptVM_Stack(CQB_PostscriptVM_Interpreter* context,
                                               LimitKind bound)
    : context_(context), bound_(bound), bound_value_(&stack_bound(context->Limits, bound)) {}

CQB_PostscriptVM_Stack::~CQB_PostscriptVM_Stack() {
    CQB_PostscriptVM_Stack::Clear();
}

bool CQB_PostscriptVM_Stack::make_room(std::size_t more) {
    const std::size_t bound = *bound_value_;
    if (more > bound || items_.size() > bound - more) {
        return context_->HitLimit(bound_);
    }
    const std::size_t needed = items_.size() + more;
    if (needed <= items_.capacity()) {
        return true;
    }
    // Grow by doubling, but never past the bound.
    const std::size_t grown =
        std::min(bound, std::max({needed, items_.capacity() * 2, std::size_t{16}}));
    const std::size_t bytes = (grown - items_.capacity()) * sizeof(CQB_PostscriptVM_Object*);
    if (!context_->Charge(bytes)) {
        return false;
    }
    charged_ += bytes;
    items_.reserve(grown);
    return true;
}

void CQB_PostscriptVM_Stack::Free() {
    Clear();
    std::vector<CQB_PostscriptVM_Object*>().swap(items_);
    context_->Refund(charged_);
    charged_ = 0;
}

bool CQB_PostscriptVM_Stack::push_growing(CQB_PostscriptVM_Object* object) {
    if (object == nullptr) {
        return true;
    }
    if (!make_room(1)) {
        CQB_PostscriptVM_Object::Release(object);
        return false;
    }
    items_.push_back(object);
    return true;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Stack::Top(std::int64_t depth) const {
    if (depth < 0 || depth >= Count()) {
        return nullptr;
    }
    return items_[items_.size() - 1 - static_cast<std::size_t>(depth)];
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Stack::At(std::int64_t index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return items_[static_cast<std::size_t>(index)];
}

std::int64_t CQB_PostscriptVM_Stack::mark_depth(std::string_view text) const {
    for (std::size_t i = items_.size(); i-- > 0;) {
        const CQB_PostscriptVM_Object* item = items_[i];
        if (item->Type == CQB_PostscriptVM_ObjectType::MarkType && item->Name == text) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

bool CQB_PostscriptVM_Stack::take_above_mark(std::string_view text,
                                             std::vector<CQB_PostscriptVM_Object*>& elements) {
    const std::int64_t mark = mark_depth(text);
    if (mark < 0) {
        Clear();
        return false;
    }
    // Moved out first: what they are given to releases them when it fails.
    elements.assign(items_.begin() + mark + 1, items_.end());
    CQB_PostscriptVM_Object::Release(items_[static_cast<std::size_t>(mark)]);
    items_.resize(static_cast<std::size_t>(mark));
    return true;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Stack::EndArray() {
    std::vector<CQB_PostscriptVM_Object*> elements;
    if (!take_above_mark("[", elements)) {
        return nullptr;
    }
    auto* array = make<CQB_PostscriptVM_Object_Array>(context_);
    array->Cells.reserve(elements.size());
    for (CQB_PostscriptVM_Object* element : elements) {
        array->Append(element);
    }
    return array;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Stack::EndDict() {
    std::vector<CQB_PostscriptVM_Object*> elements;
    if (!take_above_mark("<<", elements)) {
        return nullptr;
    }
    auto* dict = make<CQB_PostscriptVM_Object_Dict>(context_, "D");
    std::size_t i = 0;
    for (; i + 1 < elements.size(); i += 2) {
        dict->Put(std::string_view(elements[i]->GetName()), elements[i + 1]);
        CQB_PostscriptVM_Object::Release(elements[i]);
    }
    if (i < elements.size()) {
        CQB_PostscriptVM_Object::Release(elements[i]);
    }
    return dict;
}

std::int64_t CQB_PostscriptVM_Stack::CountToMark() const {
    std::int64_t count = 0;
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (items_[i]->Type == CQB_PostscriptVM_ObjectType::MarkType) {
            break;
        }
        ++count;
    }
    return count;
}

void CQB_PostscriptVM_Stack::Clear() {
    std::vector<CQB_PostscriptVM_Object*> items;
    items.swap(items_);
    for (CQB_PostscriptVM_Object* item : items) {
        CQB_PostscriptVM_Object::Release(item);
    }
    // Keep the room already taken.
    items.clear();
    items.swap(items_);
}

void CQB_PostscriptVM_Stack::ClearToMark() {
    Changed();
    while (!items_.empty()) {
        CQB_PostscriptVM_Object* top = Pop();
        const bool mark = top->Type == CQB_PostscriptVM_ObjectType::MarkType;
        CQB_PostscriptVM_Object::Release(top);
        if (mark) {
            break;
        }
    }
    Changed();
}

bool CQB_PostscriptVM_Stack::Copy(std::int64_t n) {
    if (n < 0 || n > Count()) {
        return false;
    }
    if (!make_room(static_cast<std::size_t>(n))) {
        return false;
    }
    const std::size_t first = items_.size() - static_cast<std::size_t>(n);
    const std::size_t end = items_.size();
    for (std::size_t i = first; i < end; ++i) {
        items_.push_back(items_[i]->AddRef());
    }
    Duplicated();
    return true;
}

bool CQB_PostscriptVM_Stack::Index(std::int64_t n) {
    if (n < 0 || n >= Count()) {
        return false;
    }
    if (!make_room(1)) {
        return false;
    }
    items_.push_back(items_[items_.size() - 1 - static_cast<std::size_t>(n)]->AddRef());
    Duplicated();
    return true;
}

void CQB_PostscriptVM_Stack::StoreInto(CQB_PostscriptVM_Object_Array* array, std::int64_t start) {
    if (array == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::int64_t position = start + static_cast<std::int64_t>(i);
        if (position >= 0 && position < array->Count()) {
            array->Put(position, items_[i]->AddRef());
        }
    }
}

bool CQB_PostscriptVM_Stack::Roll(std::int64_t n, std::int64_t j) {
    if (n < 0 || n > Count()) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    // One rotation, whatever the size of j: a roll by n positions changes nothing.
    const std::int64_t shift = ((j % n) + n) % n;
    const auto first = items_.end() - n;
    std::rotate(first, items_.end() - shift, items_.end());
    return true;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Stack::FindByName(std::string_view text) const {
    for (CQB_PostscriptVM_Object* item : items_) {
        if (item->GetName() == text) {
            return item;
        }
    }
    return nullptr;
}

// ---- The dictionary stack ----

CQB_PostscriptVM_DictStack::CQB_PostscriptVM_DictStack(CQB_PostscriptVM_Interpreter* context)
    : CQB_PostscriptVM_Stack(context, LimitKind::DictStack) {}

CQB_PostscriptVM_DictStack::~CQB_PostscriptVM_DictStack() {
    CQB_PostscriptVM_DictStack::Clear();
}

bool CQB_PostscriptVM_DictStack::Push(CQB_PostscriptVM_Object* object) {
    context_->KeysChanged();
    return CQB_PostscriptVM_Stack::Push(object);
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_DictStack::Pop() {
    // systemdict and globaldict stay.
    if (Count() < 3) {
        return nullptr;
    }
    context_->KeysChanged();
    return CQB_PostscriptVM_Stack::Pop();
}

void CQB_PostscriptVM_DictStack::Clear() {
    context_->KeysChanged();
    CQB_PostscriptVM_Stack::Clear();
    for (CQB_PostscriptVM_Object_Dict** kept :
         {&ErrorDict, &InternalDict, &PageDeviceDict, &GlobalFontDirectory}) {
        CQB_PostscriptVM_Object::Release(*kept);
        *kept = nullptr;
    }
    SystemDict = nullptr;
    UserDict = nullptr;
    GlobalDict = nullptr;
}

CQB_PostscriptVM_Object* const* CQB_PostscriptVM_DictStack::lookup_once(
    std::string_view name, CQB_PostscriptVM_Object** found_in) const {
    for (std::size_t i = items_.size(); i-- > 0;) {
        CQB_PostscriptVM_Object* item = items_[i];
        if (item->Type != CQB_PostscriptVM_ObjectType::DictType) {
            continue;
        }
        // Only dictionaries carry the dictionary type.
        CQB_PostscriptVM_Object* const* slot =
            static_cast<CQB_PostscriptVM_Object_Dict*>(item)->LookupSlot(name);
        if (slot != nullptr) {
            if (found_in != nullptr) {
                *found_in = item;
            }
            return slot;
        }
    }
    return nullptr;
}

CQB_PostscriptVM_Object* const* CQB_PostscriptVM_DictStack::lookup_slot(
    std::string_view name, CQB_PostscriptVM_Object** found_in) const {
    if (CQB_PostscriptVM_Object* const* slot = lookup_once(name, found_in)) {
        return slot;
    }
    for (const StackNameAlias& alias : kStackNameAliases) {
        if (alias.text == name) {
            return lookup_once(alias.operator_name, found_in);
        }
    }
    return nullptr;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_DictStack::Lookup(
    std::string_view name, CQB_PostscriptVM_Object** found_in) const {
    CQB_PostscriptVM_Object* const* slot = lookup_slot(name, found_in);
    return slot != nullptr ? *slot : nullptr;
}

CQB_PostscriptVM_Object* const* CQB_PostscriptVM_DictStack::LookupSlot(
    std::string_view name) const {
    return lookup_slot(name, nullptr);
}

void CQB_PostscriptVM_DictStack::CreateStandardDictionaries(
    const CQB_PostscriptVM_Prescan* prescan) {
    Clear();
    auto* system = make<CQB_PostscriptVM_Object_DictSystem>(context_, "systemdict");
    system->LanguageLevel = 3;
    if (prescan != nullptr && prescan->LanguageLevel >= 1 && prescan->LanguageLevel <= 3) {
        system->LanguageLevel = prescan->LanguageLevel;
    }
    system->Populate();
    SystemDict = system;
    Push(system);
    GlobalDict = make<CQB_PostscriptVM_Object_Dict>(context_, "globaldict");
    Push(GlobalDict);
    UserDict = make<CQB_PostscriptVM_Object_Dict>(context_, "userdict");
    Push(UserDict);
    ErrorDict = make<CQB_PostscriptVM_Object_Dict>(context_, "errordict");
    InternalDict = make<CQB_PostscriptVM_Object_Dict>(context_, "internaldict");
    InternalDict->Populate();
    PageDeviceDict = make<CQB_PostscriptVM_Object_Dict>(context_, "pagedevicedict");
    GlobalFontDirectory = make<CQB_PostscriptVM_Object_Dict>(context_, "GlobalFontDirectory");
}

// ---- The halftone stack ----

CQB_PostscriptVM_HalftoneStack::CQB_PostscriptVM_HalftoneStack(
    CQB_PostscriptVM_Interpreter* context)
    : CQB_PostscriptVM_Stack(context, LimitKind::DictStack) {}

CQB_PostscriptVM_HalftoneStack::~CQB_PostscriptVM_HalftoneStack() {
    CQB_PostscriptVM_HalftoneStack::Clear();
}

void CQB_PostscriptVM_HalftoneStack::Clear() {
    CQB_PostscriptVM_Stack::Clear();
    CQB_PostscriptVM_Object::Release(Default);
    CQB_PostscriptVM_Object::Release(Current);
    Default = nullptr;
    Current = nullptr;
}

void CQB_PostscriptVM_HalftoneStack::CreateDefaults() {
    CQB_PostscriptVM_Object::Release(Default);
    CQB_PostscriptVM_Object::Release(Current);
    Default = make<CQB_PostscriptVM_Object_DictHalftone>(context_, "default");
    Default->Populate();
    Current = make<CQB_PostscriptVM_Object_DictHalftone>(context_, "current");
    Current->Populate();
}

// ---- The graphics-state stack ----

CQB_PostscriptVM_GStateStack::CQB_PostscriptVM_GStateStack(CQB_PostscriptVM_Interpreter* context)
    : context_(context) {}

CQB_PostscriptVM_GStateStack::~CQB_PostscriptVM_GStateStack() {
    Destroy();
}

void CQB_PostscriptVM_GStateStack::Create() {
    if (base_ != nullptr) {
        return;
    }
    base_ = make<CQB_PostscriptVM_Object_GState>(context_);
    states_.push_back(make<CQB_PostscriptVM_Object_GState>(context_));
    for (int i = 0; i < 4; ++i) {
        Transfer[i] = make<CQB_PostscriptVM_Object_Proc>(context_);
        CurrentTransfer[i] = Transfer[i];
    }
}

CQB_PostscriptVM_Object_GState* CQB_PostscriptVM_GStateStack::Current() {
    Create();
    return states_.empty() ? base_ : states_.back();
}

bool CQB_PostscriptVM_GStateStack::Push() {
    CQB_PostscriptVM_Object_GState* current = Current();
    if (states_.size() >= context_->Limits.gstate_stack) {
        return context_->HitLimit(LimitKind::GStateStack);
    }
    if (!context_->Charge(sizeof(void*))) {
        return false;
    }
    context_->Refund(sizeof(void*));
    states_.push_back(static_cast<CQB_PostscriptVM_Object_GState*>(current->AddRef()));
    return true;
}

bool CQB_PostscriptVM_GStateStack::Pop() {
    if (states_.size() < 2) {
        return false;
    }
    CQB_PostscriptVM_Object::Release(states_.back());
    states_.pop_back();
    return true;
}

void CQB_PostscriptVM_GStateStack::ReleaseAll() {
    std::vector<CQB_PostscriptVM_Object_GState*> states;
    states.swap(states_);
    if (context_->TearingDown()) {
        return;
    }
    for (CQB_PostscriptVM_Object_GState* state : states) {
        CQB_PostscriptVM_Object::Release(state);
    }
}

void CQB_PostscriptVM_GStateStack::Destroy() {
    const bool tearing_down = context_->TearingDown();
    for (int i = 0; i < 4; ++i) {
        if (!tearing_down) {
            CQB_PostscriptVM_Object::Release(Transfer[i]);
        }
        Transfer[i] = nullptr;
        CurrentTransfer[i] = nullptr;
    }
    ReleaseAll();
    if (!tearing_down) {
        CQB_PostscriptVM_Object::Release(base_);
    }
    base_ = nullptr;
}
