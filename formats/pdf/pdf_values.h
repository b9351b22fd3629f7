// Small checked readers of PDF values for the colour-space and function readers: they answer
// false where PoDoFo's own getters would throw.
#pragma once

#include <podofo/podofo.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace tarnix::pdf {

// A reference resolved through `objects` (or the object's owner); other objects as they are.
inline PoDoFo::PdfObject* resolve_object(PoDoFo::PdfObject* object,
                                         PoDoFo::PdfVecObjects* objects) {
    if (object == nullptr || !object->IsReference()) {
        return object;
    }
    if (objects == nullptr) {
        objects = object->GetOwner();
    }
    return objects != nullptr ? objects->GetObject(object->GetReference()) : nullptr;
}

// The entry `key` of a dictionary (or of a stream's dictionary), resolved; null when absent.
inline PoDoFo::PdfObject* dictionary_entry(PoDoFo::PdfObject* dictionary, const char* key,
                                           PoDoFo::PdfVecObjects* objects) {
    if (dictionary == nullptr || !dictionary->IsDictionary()) {
        return nullptr;
    }
    return resolve_object(dictionary->GetDictionary().GetKey(PoDoFo::PdfName(key)), objects);
}

// A value a calculation may have overflowed, read as 0 when it did.
inline double finite_or_zero(double v) {
    return std::isfinite(v) ? v : 0;
}

inline bool is_number(const PoDoFo::PdfVariant& value) {
    return value.IsNumber() || value.IsReal();
}

// The numbers of an array, at most `limit` of them; false for a non-array, a longer array or
// an element that is no number.
inline bool read_numbers(PoDoFo::PdfObject* array, PoDoFo::PdfVecObjects* objects,
                         std::size_t limit, std::vector<double>& out) {
    array = resolve_object(array, objects);
    if (array == nullptr || !array->IsArray() || array->GetArray().size() > limit) {
        return false;
    }
    out.clear();
    for (const PoDoFo::PdfObject& item : array->GetArray()) {
        if (!is_number(item)) {
            return false;
        }
        out.push_back(item.GetReal());
    }
    return true;
}

inline std::string name_text(const PoDoFo::PdfVariant& value) {
    return value.IsName() ? value.GetName().GetName() : std::string();
}

// A font name after its subset prefix ("ABCDEF+Name" gives "Name"); the name without one.
inline std::string without_subset_prefix(const std::string& name) {
    const std::size_t plus = name.find('+');
    return plus == std::string::npos ? name : name.substr(plus + 1);
}

}  // namespace tarnix::pdf
