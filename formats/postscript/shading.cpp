// Pattern, shading and function dictionaries decoded from the file's entries.
#include "formats/postscript/shading.h"

#include <algorithm>

#include "formats/postscript/interpreter.h"

namespace {

using tarnix::postscript::make;
using Kind = CQB_PostscriptVM_ObjectType;

bool shading_is(const CQB_PostscriptVM_Object* object, std::uint32_t type) {
    return object != nullptr && object->Type == type;
}

bool shading_is_number(const CQB_PostscriptVM_Object* object) {
    return shading_is(object, Kind::IntegerType) || shading_is(object, Kind::RealType);
}

CQB_PostscriptVM_Object* shading_entry(CQB_PostscriptVM_Object* dict, const char* key) {
    return static_cast<CQB_PostscriptVM_Object_Dict*>(dict)->Lookup(key);
}

CQB_PostscriptVM_Object_Array* shading_array(CQB_PostscriptVM_Object* dict, const char* key) {
    CQB_PostscriptVM_Object* value = shading_entry(dict, key);
    return shading_is(value, Kind::ArrayType) ? static_cast<CQB_PostscriptVM_Object_Array*>(value)
                                              : nullptr;
}

// Appends every element's integer value; false when the entry is no array.
bool shading_ints(CQB_PostscriptVM_Object* dict, const char* key, std::vector<std::int32_t>& out) {
    CQB_PostscriptVM_Object_Array* array = shading_array(dict, key);
    if (array == nullptr) {
        return false;
    }
    for (std::int64_t i = 0; i < array->Count(); ++i) {
        CQB_PostscriptVM_Object* element = array->Get(i);
        out.push_back(element != nullptr ? element->GetInt() : 0);
    }
    return true;
}

bool shading_reals(CQB_PostscriptVM_Object* dict, const char* key, std::vector<double>& out) {
    CQB_PostscriptVM_Object_Array* array = shading_array(dict, key);
    if (array == nullptr) {
        return false;
    }
    for (std::int64_t i = 0; i < array->Count(); ++i) {
        CQB_PostscriptVM_Object* element = array->Get(i);
        out.push_back(element != nullptr ? element->GetReal() : 0.0);
    }
    return true;
}

// "C0" and "C1": an array gives its elements, any other object its one value.
void shading_color_values(CQB_PostscriptVM_Object* dict, const char* key,
                          std::vector<double>& out) {
    CQB_PostscriptVM_Object* value = shading_entry(dict, key);
    if (value == nullptr) {
        return;
    }
    if (!shading_reals(dict, key, out)) {
        out.push_back(value->GetReal());
    }
}

bool shading_type_of(CQB_PostscriptVM_Object* source, const char* key, std::int32_t& type) {
    CQB_PostscriptVM_Object* value = shading_entry(source, key);
    if (!shading_is(value, Kind::IntegerType)) {
        return false;
    }
    type = value->GetInt();
    return true;
}

}  // namespace

// ---- the pattern ----

CQB_PostscriptVM_Object_DictPattern::CQB_PostscriptVM_Object_DictPattern(
    CQB_PostscriptVM_Interpreter* context, std::string_view name)
    : CQB_PostscriptVM_Object_Dict(context, name) {}

CQB_PostscriptVM_Object_DictPattern::~CQB_PostscriptVM_Object_DictPattern() {
    if (!TearingDown()) {
        Release(Shading);
    }
}

void CQB_PostscriptVM_Object_DictPattern::replace_shading(
    CQB_PostscriptVM_Object_DictShading* shading) {
    CQB_PostscriptVM_Object_DictShading* old = Shading;
    Shading = shading;
    Release(old);
}

bool CQB_PostscriptVM_Object_DictPattern::Load(CQB_PostscriptVM_Object* source) {
    if (!shading_is(source, Kind::DictType) || !shading_type_of(source, "PatternType", PatternType)) {
        return false;
    }
    if (PatternType == 1) {
        shading_ints(source, "BBox", BBox);
        PaintProc = shading_entry(source, "PaintProc");
        if (CQB_PostscriptVM_Object* value = shading_entry(source, "PaintType")) {
            PaintType = value->GetInt();
        }
        if (CQB_PostscriptVM_Object* value = shading_entry(source, "TilingType")) {
            TilingType = value->GetInt();
        }
        if (CQB_PostscriptVM_Object* value = shading_entry(source, "XStep")) {
            XStep = value->GetReal();
        }
        if (CQB_PostscriptVM_Object* value = shading_entry(source, "YStep")) {
            YStep = value->GetReal();
        }
        return true;
    }
    if (PatternType == 2) {
        CQB_PostscriptVM_Object* shading = shading_entry(source, "Shading");
        if (!shading_is(shading, Kind::DictType)) {
            return false;
        }
        replace_shading(make<CQB_PostscriptVM_Object_DictShading>(Context()));
        Shading->Load(shading);
        return true;
    }
    return false;
}

bool CQB_PostscriptVM_Object_DictPattern::LoadShading(CQB_PostscriptVM_Object* source) {
    if (!shading_is(source, Kind::DictType)) {
        return false;
    }
    replace_shading(make<CQB_PostscriptVM_Object_DictShading>(Context()));
    Shading->Load(source);
    return true;
}

// ---- the shading ----

CQB_PostscriptVM_Object_DictShading::CQB_PostscriptVM_Object_DictShading(
    CQB_PostscriptVM_Interpreter* context)
    : CQB_PostscriptVM_Object_Dict(context) {}

CQB_PostscriptVM_Object_DictShading::~CQB_PostscriptVM_Object_DictShading() {
    if (!TearingDown()) {
        release_parts();
    }
}

void CQB_PostscriptVM_Object_DictShading::release_parts() {
    Release(ColorSpace);
    ColorSpace = nullptr;
    Release(Function);
    Function = nullptr;
    for (CQB_PostscriptVM_Object_DictShadingFunction* function : Functions) {
        Release(function);
    }
    Functions.clear();
}

bool CQB_PostscriptVM_Object_DictShading::Populate() {
    Release(ColorSpace);
    ColorSpace = nullptr;
    Release(Function);
    Function = nullptr;
    AntiAlias = false;
    return true;
}

bool CQB_PostscriptVM_Object_DictShading::Load(CQB_PostscriptVM_Object* source) {
    if (!shading_is(source, Kind::DictType) || !shading_type_of(source, "ShadingType", ShadingType)) {
        return false;
    }
    if (ShadingType == 1) {
        return true;
    }
    if (ShadingType != 2 && ShadingType != 3) {
        return false;
    }
    CQB_PostscriptVM_Object* space = shading_entry(source, "ColorSpace");
    if (space == nullptr) {
        return false;
    }
    Release(ColorSpace);
    ColorSpace = space->AddRef();
    const std::int64_t wanted = ShadingType == 2 ? 4 : 6;
    CQB_PostscriptVM_Object_Array* coords = shading_array(source, "Coords");
    if (coords == nullptr || coords->Count() != wanted) {
        return false;
    }
    shading_ints(source, "Coords", Coords);
    CQB_PostscriptVM_Object* function = shading_entry(source, "Function");
    if (shading_is(function, Kind::DictType)) {
        Release(Function);
        Function = make<CQB_PostscriptVM_Object_DictShadingFunction>(Context());
        Function->Load(function);
    } else if (shading_is(function, Kind::ArrayType)) {
        auto* array = static_cast<CQB_PostscriptVM_Object_Array*>(function);
        for (std::int64_t i = 0; i < array->Count(); ++i) {
            auto* made = make<CQB_PostscriptVM_Object_DictShadingFunction>(Context());
            Functions.push_back(made);
            CQB_PostscriptVM_Object* element = array->Get(i);
            if (shading_is(element, Kind::DictType)) {
                made->Load(element);
            }
        }
    } else {
        return false;
    }
    shading_reals(source, "Background", Background);
    shading_ints(source, "BBox", BBox);
    CQB_PostscriptVM_Object* anti_alias = shading_entry(source, "AntiAlias");
    if (shading_is(anti_alias, Kind::BooleanType)) {
        AntiAlias = anti_alias->GetInt() != 0;
    }
    shading_ints(source, "Domain", Domain);
    std::vector<std::int32_t> extend;
    if (shading_ints(source, "Extend", extend)) {
        for (std::int32_t value : extend) {
            Extend.push_back(value != 0);
        }
    }
    return true;
}

// ---- the function ----

CQB_PostscriptVM_Object_DictShadingFunction::CQB_PostscriptVM_Object_DictShadingFunction(
    CQB_PostscriptVM_Interpreter* context)
    : CQB_PostscriptVM_Object_Dict(context) {}

CQB_PostscriptVM_Object_DictShadingFunction::~CQB_PostscriptVM_Object_DictShadingFunction() {
    Context()->Refund(Samples.size());
    if (!TearingDown()) {
        release_functions();
    }
}

void CQB_PostscriptVM_Object_DictShadingFunction::release_functions() {
    for (CQB_PostscriptVM_Object_DictShadingFunction* function : Functions) {
        Release(function);
    }
    Functions.clear();
}

bool CQB_PostscriptVM_Object_DictShadingFunction::Populate() {
    BitsPerSample = 8;
    Order = 1;
    Exponent = 0;
    Context()->Refund(Samples.size());
    Samples.clear();
    return true;
}

bool CQB_PostscriptVM_Object_DictShadingFunction::Load(CQB_PostscriptVM_Object* source) {
    std::vector<CQB_PostscriptVM_Object*> chain;
    return load(source, chain);
}

bool CQB_PostscriptVM_Object_DictShadingFunction::load(
    CQB_PostscriptVM_Object* source, std::vector<CQB_PostscriptVM_Object*>& chain) {
    if (!shading_is(source, Kind::DictType) ||
        !shading_type_of(source, "FunctionType", FunctionType)) {
        return false;
    }
    if (FunctionType == 0) {
        if (!shading_ints(source, "Domain", Domain)) {
            return false;
        }
        CQB_PostscriptVM_Object* bits = shading_entry(source, "BitsPerSample");
        if (!shading_is_number(bits)) {
            return false;
        }
        BitsPerSample = bits->GetInt();
        if (!shading_ints(source, "Size", Size)) {
            return false;
        }
        CQB_PostscriptVM_Object* data = shading_entry(source, "DataSource");
        if (data == nullptr) {
            return false;
        }
        if (data->Type == Kind::StringType) {
            std::vector<std::uint8_t> bytes =
                static_cast<CQB_PostscriptVM_Object_String*>(data)->GetBytes();
            if (Context()->Charge(bytes.size())) {
                Context()->Refund(Samples.size());
                Samples = std::move(bytes);
            }
        }
        CQB_PostscriptVM_Object* order = shading_entry(source, "Order");
        if (shading_is_number(order)) {
            Order = order->GetInt();
        }
        shading_ints(source, "Range", Range);
        shading_ints(source, "Encode", Encode);
        shading_ints(source, "Decode", Decode);
        return true;
    }
    if (FunctionType == 2) {
        if (!shading_ints(source, "Domain", Domain)) {
            return false;
        }
        CQB_PostscriptVM_Object* n = shading_entry(source, "N");
        if (!shading_is_number(n)) {
            return false;
        }
        Exponent = n->GetReal();
        shading_ints(source, "Range", Range);
        shading_color_values(source, "C0", C0);
        shading_color_values(source, "C1", C1);
        return true;
    }
    if (FunctionType == 3) {
        if (!shading_ints(source, "Domain", Domain) || !shading_reals(source, "Bounds", Bounds) ||
            !shading_ints(source, "Encode", Encode)) {
            return false;
        }
        CQB_PostscriptVM_Object_Array* functions = shading_array(source, "Functions");
        if (functions == nullptr) {
            return false;
        }
        chain.push_back(source);
        // The chain holds this function and those above it: its sub-functions lie one deeper.
        const bool deep_enough = static_cast<int>(chain.size()) >= kMaxDepth;
        for (std::int64_t i = 0; i < functions->Count(); ++i) {
            CQB_PostscriptVM_Object* element = functions->Get(i);
            if (!shading_is(element, Kind::DictType) || deep_enough ||
                std::find(chain.begin(), chain.end(), element) != chain.end()) {
                continue;
            }
            auto* sub = make<CQB_PostscriptVM_Object_DictShadingFunction>(Context());
            Functions.push_back(sub);
            sub->load(element, chain);
        }
        chain.pop_back();
        shading_ints(source, "Range", Range);
        return true;
    }
    return false;
}
