// Dictionaries, the standard kinds that fill themselves, and the resource category table.
#include "formats/postscript/dictionaries.h"

#include <cstring>

#include "formats/postscript/interpreter.h"
#include "formats/postscript/operators.h"

namespace {

using tarnix::postscript::LimitKind;
using tarnix::postscript::make;

// What one entry counts against the run's memory, beside its key.
constexpr std::size_t kEntryCost = 64;

bool populate_from(CQB_PostscriptVM_Object_Dict* dict,
                   std::span<const tarnix::postscript::OperatorEntry> entries) {
    for (const tarnix::postscript::OperatorEntry& entry : entries) {
        dict->PutByName(entry.key, entry.make(dict->Context()));
    }
    return true;
}

// The resource categories after "Category", in the order they are made.
constexpr const char* kCategories[] = {"Font",
                                       "CIDFont",
                                       "CMap",
                                       "FontSet",
                                       "Encoding",
                                       "Form",
                                       "Pattern",
                                       "ProcSet",
                                       "ColorSpace",
                                       "Halftone",
                                       "ColorRendering",
                                       "IdiomSet",
                                       "InkParams",
                                       "TrapParams",
                                       "OutputDevice",
                                       "Localization",
                                       "PDL",
                                       "HWOptions",
                                       "Filter",
                                       "ColorSpaceFamily",
                                       "Emulator",
                                       "IODevice",
                                       "ColorRenderingType",
                                       "FMapType",
                                       "FontType",
                                       "FormType",
                                       "HalftoneType",
                                       "ImageType",
                                       "PatternType",
                                       "FunctionType",
                                       "ShadingType",
                                       "TrappingType"};
static_assert(std::size(kCategories) + 1 == CQB_PostscriptVM_Dictionary::kStandardCategories);

}  // namespace

CQB_PostscriptVM_Object_Dict::CQB_PostscriptVM_Object_Dict(CQB_PostscriptVM_Interpreter* context,
                                                           std::string_view name)
    : CQB_PostscriptVM_Object(context, name) {
    Type = CQB_PostscriptVM_ObjectType::DictType;
    Serial = context->NextDictSerial();
    if (Name.empty()) {
        Name = "_" + std::to_string(Serial);
    }
}

CQB_PostscriptVM_Object_Dict::~CQB_PostscriptVM_Object_Dict() {
    Clear();
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Dict::Copy() {
    return make<CQB_PostscriptVM_Object_Dict>(Context(), Name);
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Dict::CopyInto(CQB_PostscriptVM_Object* target) {
    auto* dict = dynamic_cast<CQB_PostscriptVM_Object_Dict*>(target);
    if (dict == nullptr || target->Type != CQB_PostscriptVM_ObjectType::DictType) {
        return nullptr;
    }
    for (const auto& [key, value] : Entries) {
        ++value->RefCount;
        dict->Put(std::string_view(key), value);
    }
    return dict;
}

bool CQB_PostscriptVM_Object_Dict::Populate() {
    return true;
}

void CQB_PostscriptVM_Object_Dict::Clear() {
    // Releasing a value may run destructors that reach this dictionary again.
    std::map<std::string, CQB_PostscriptVM_Object*, std::less<>> entries;
    entries.swap(Entries);
    if (!entries.empty()) {
        Context()->KeysChanged();
    }
    const bool tearing_down = TearingDown();
    for (const auto& [key, value] : entries) {
        Context()->Refund(kEntryCost + key.size());
        if (!tearing_down) {
            Release(value);
        }
    }
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_Dict::Lookup(std::string_view key) const {
    const auto it = Entries.find(key);
    return it != Entries.end() ? it->second : nullptr;
}

CQB_PostscriptVM_Object* const* CQB_PostscriptVM_Object_Dict::LookupSlot(
    std::string_view key) const {
    const auto it = Entries.find(key);
    return it != Entries.end() ? &it->second : nullptr;
}

bool CQB_PostscriptVM_Object_Dict::store(std::string_view key, CQB_PostscriptVM_Object* value,
                                         bool release_old) {
    if (value == nullptr) {
        return false;
    }
    const auto it = Entries.find(key);
    if (it != Entries.end()) {
        CQB_PostscriptVM_Object* old = it->second;
        it->second = value;
        if (release_old) {
            Release(old);
        }
        return true;
    }
    CQB_PostscriptVM_Interpreter* context = Context();
    if (Entries.size() >= context->Limits.elements) {
        Release(value);
        return context->HitLimit(LimitKind::Elements);
    }
    if (!context->Charge(kEntryCost + key.size())) {
        Release(value);
        return false;
    }
    Entries.emplace(std::string(key), value);
    context->KeysChanged();
    return true;
}

bool CQB_PostscriptVM_Object_Dict::Put(const char* key, CQB_PostscriptVM_Object* value) {
    if (key == nullptr) {
        Release(value);
        return false;
    }
    return store(key, value, true);
}

bool CQB_PostscriptVM_Object_Dict::Put(std::string_view key, CQB_PostscriptVM_Object* value) {
    return store(key, value, true);
}

bool CQB_PostscriptVM_Object_Dict::PutObject(CQB_PostscriptVM_Object* key,
                                             CQB_PostscriptVM_Object* value) {
    if (key == nullptr || value == nullptr) {
        Release(value);
        return false;
    }
    return store(key->GetName(), value, true);
}

bool CQB_PostscriptVM_Object_Dict::PutByName(const char* key, CQB_PostscriptVM_Object* value) {
    if (key == nullptr || value == nullptr || !store(key, value, false)) {
        return false;
    }
    value->SetName(key);
    return true;
}

bool CQB_PostscriptVM_Object_Dict::Replace(std::string_view key, CQB_PostscriptVM_Object* value) {
    if (Entries.find(key) == Entries.end()) {
        Release(value);
        return false;
    }
    return store(key, value, true);
}

bool CQB_PostscriptVM_Object_Dict::Remove(std::string_view key) {
    const auto it = Entries.find(key);
    if (it == Entries.end()) {
        return false;
    }
    CQB_PostscriptVM_Object* value = it->second;
    Context()->Refund(kEntryCost + it->first.size());
    Entries.erase(it);
    Context()->KeysChanged();
    Release(value);
    return true;
}

bool CQB_PostscriptVM_Object_DictSystem::Populate() {
    for (const tarnix::postscript::OperatorEntry& entry :
         tarnix::postscript::system_dict_entries()) {
        CQB_PostscriptVM_Object* value =
            entry.make != nullptr ? entry.make(Context())
                                  : make<CQB_PostscriptVM_Object_Int>(Context(), LanguageLevel);
        PutByName(entry.key, value);
    }
    return true;
}

bool CQB_PostscriptVM_Object_DictAi::Populate() {
    return populate_from(this, tarnix::postscript::ai_dict_entries());
}

bool CQB_PostscriptVM_Object_DictHalftone::Populate() {
    return populate_from(this, tarnix::postscript::halftone_entries());
}

bool CQB_PostscriptVM_Object_DictCategory::Populate() {
    CQB_PostscriptVM_Interpreter* context = Context();
    // The operators inside the procedures are entered under no key and stay unnamed.
    const auto procedure = [context](CQB_PostscriptVM_Object* op) {
        auto* proc = make<CQB_PostscriptVM_Object_Proc>(context);
        proc->Append(op);
        return proc;
    };
    PutByName("DefineResource",
              procedure(make<CQB_PostscriptVM_Object_Operator_DefineResource>(context)));
    PutByName("UndefineResource",
              procedure(make<CQB_PostscriptVM_Object_Operator_UndefineResource>(context)));
    PutByName("FindResource",
              procedure(make<CQB_PostscriptVM_Object_Operator_FindResource>(context)));
    PutByName("ResourceStatus",
              procedure(make<CQB_PostscriptVM_Object_Operator_ResourceStatus>(context)));
    PutByName("ResourceForAll",
              procedure(make<CQB_PostscriptVM_Object_Operator_ResourceForAll>(context)));
    // PutByName gives each name its key as text.
    PutByName("Category", make<CQB_PostscriptVM_Object_Name>(context, "", false));
    PutByName("InstanceType", make<CQB_PostscriptVM_Object_Name>(context, "", false));
    PutByName("ResourceFileName", make<CQB_PostscriptVM_Object_Proc>(context));
    return true;
}

// ---- The category table ----

CQB_PostscriptVM_Dictionary::CQB_PostscriptVM_Dictionary(CQB_PostscriptVM_Interpreter* context)
    : context_(context) {}

CQB_PostscriptVM_Dictionary::~CQB_PostscriptVM_Dictionary() {
    Clear();
}

CQB_PostscriptVM_Object_DictCategory* CQB_PostscriptVM_Dictionary::AddCategory(
    std::string_view name) {
    auto* category = make<CQB_PostscriptVM_Object_DictCategory>(context_);
    category->Populate();
    const auto it = Categories.find(name);
    if (it != Categories.end()) {
        CQB_PostscriptVM_Object::Release(it->second);
        it->second = category;
    } else {
        Categories.emplace(std::string(name), category);
    }
    return category;
}

void CQB_PostscriptVM_Dictionary::CreateCategories() {
    CQB_PostscriptVM_Object_DictCategory* category = AddCategory("Category");
    auto* generic = make<CQB_PostscriptVM_Object_DictCategory>(context_);
    generic->Populate();
    category->Put("Generic", generic);
    for (const char* name : kCategories) {
        AddCategory(name);
    }
}

CQB_PostscriptVM_Object_DictCategory* CQB_PostscriptVM_Dictionary::FindCategory(
    std::string_view name) const {
    const auto it = Categories.find(name);
    return it != Categories.end() ? it->second : nullptr;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Dictionary::FindResource(std::string_view category,
                                                                   std::string_view key) const {
    const CQB_PostscriptVM_Object_DictCategory* found = FindCategory(category);
    return found != nullptr ? found->Lookup(key) : nullptr;
}

void CQB_PostscriptVM_Dictionary::Clear() {
    std::map<std::string, CQB_PostscriptVM_Object_DictCategory*, std::less<>> categories;
    categories.swap(Categories);
    for (const auto& [name, category] : categories) {
        CQB_PostscriptVM_Object::Release(category);
    }
}
