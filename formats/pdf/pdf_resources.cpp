// Resource lookups, XObject dispatch and form XObjects.
#include "formats/pdf/pdf_resources.h"

#include <algorithm>

#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_stream.h"

namespace {

PoDoFo::PdfObject* resolve(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* objects) {
    if (object != nullptr && object->IsReference()) {
        return objects != nullptr ? objects->GetObject(object->GetReference()) : nullptr;
    }
    return object;
}

PoDoFo::PdfObject* entry(PoDoFo::PdfObject* dictionary, const PoDoFo::PdfName& name) {
    if (dictionary == nullptr || !dictionary->IsDictionary()) {
        return nullptr;
    }
    return dictionary->GetDictionary().GetKey(name);
}

bool numbers(const PoDoFo::PdfObject* object, std::size_t count, double* out) {
    if (object == nullptr || !object->IsArray() || object->GetArray().size() != count) {
        return false;
    }
    const PoDoFo::PdfArray& array = object->GetArray();
    for (std::size_t i = 0; i < count; ++i) {
        if (!array[i].IsNumber() && !array[i].IsReal()) {
            return false;
        }
        out[i] = array[i].GetReal();
    }
    return true;
}

}  // namespace

PoDoFo::PdfObject* CQB_PdfResourceStack::find(const std::vector<PoDoFo::PdfObject*>* own,
                                              const char* category, bool category_by_reference,
                                              const PoDoFo::PdfName& name,
                                              PoDoFo::PdfVecObjects* objects) {
    if (own != nullptr) {
        for (auto it = own->rbegin(); it != own->rend(); ++it) {
            if (PoDoFo::PdfObject* found = entry(*it, name)) {
                return found;
            }
        }
    }
    const PoDoFo::PdfName key(category);
    for (auto it = resources.rbegin(); it != resources.rend(); ++it) {
        PoDoFo::PdfObject* group = entry(*it, key);
        if (group != nullptr && group->IsReference()) {
            if (!category_by_reference) {
                continue;
            }
            group = resolve(group, objects);
        }
        if (PoDoFo::PdfObject* found = entry(group, name)) {
            return found;
        }
    }
    return nullptr;
}

PoDoFo::PdfObject* CQB_PdfResourceStack::FindShading(const PoDoFo::PdfName& name,
                                                     PoDoFo::PdfVecObjects* objects) {
    return find(&shadings, "Shading", true, name, objects);
}

PoDoFo::PdfObject* CQB_PdfResourceStack::FindExtGState(const PoDoFo::PdfName& name,
                                                       PoDoFo::PdfVecObjects* objects) {
    return find(&extGStates, "ExtGState", false, name, objects);
}

PoDoFo::PdfObject* CQB_PdfResourceStack::FindXObject(const PoDoFo::PdfName& name,
                                                     PoDoFo::PdfVecObjects* objects) {
    return find(&xobjects, "XObject", true, name, objects);
}

PoDoFo::PdfObject* CQB_PdfResourceStack::FindFont(const PoDoFo::PdfName& name,
                                                  PoDoFo::PdfVecObjects* objects) {
    return find(&fonts, "Font", true, name, objects);
}

PoDoFo::PdfObject* CQB_PdfResourceStack::FindColorSpace(const PoDoFo::PdfName& name,
                                                        PoDoFo::PdfVecObjects* objects) {
    return find(nullptr, "ColorSpace", true, name, objects);
}

PoDoFo::PdfObject* CQB_PdfResourceStack::FindPattern(const PoDoFo::PdfName& name,
                                                     PoDoFo::PdfVecObjects* objects) {
    return find(nullptr, "Pattern", true, name, objects);
}

bool CQB_PdfResourceStack::PushUnique(PoDoFo::PdfObject* object) {
    if (object == nullptr || !object->IsDictionary() ||
        std::find(resources.begin(), resources.end(), object) != resources.end()) {
        return false;
    }
    resources.push_back(object);
    return true;
}

void CQB_PdfResourceStack::Clear() {
    resources.clear();
    shadings.clear();
    extGStates.clear();
    xobjects.clear();
    fonts.clear();
}

bool CQB_PdfXObject::Classify(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* /*objects*/) {
    if (object == nullptr || !object->IsDictionary()) {
        return false;
    }
    const PoDoFo::PdfDictionary& dictionary = object->GetDictionary();
    const PoDoFo::PdfObject* type = dictionary.GetKey(PoDoFo::PdfName("Type"));
    isXObject = type != nullptr && type->IsName() && type->GetName() == PoDoFo::PdfName("XObject");
    const PoDoFo::PdfObject* subtype = dictionary.GetKey(PoDoFo::PdfName("Subtype"));
    if (subtype != nullptr && subtype->IsName()) {
        if (subtype->GetName() == PoDoFo::PdfName("Image")) {
            kind = kImage;
        } else if (subtype->GetName() == PoDoFo::PdfName("Form")) {
            kind = kForm;
            form = std::make_unique<CQB_PdfForm>(context);
        }
    }
    return true;
}

CQB_PdfForm::~CQB_PdfForm() = default;

bool CQB_PdfForm::Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* objects) {
    if (object == nullptr || !object->IsDictionary()) {
        return false;
    }
    context->stateStack.Current();
    PoDoFo::PdfDictionary& dictionary = object->GetDictionary();
    const PoDoFo::PdfObject* type = dictionary.GetKey(PoDoFo::PdfName("FormType"));
    if (type != nullptr && type->IsNumber()) {
        formType = static_cast<std::int32_t>(std::clamp<PoDoFo::pdf_int64>(type->GetNumber(), 0, 255));
    }
    const PoDoFo::PdfObject* sub = dictionary.GetKey(PoDoFo::PdfName("Subtype"));
    if (sub != nullptr && sub->IsName()) {
        subtype = sub->GetName().GetName();
    }
    hasGroup = dictionary.HasKey(PoDoFo::PdfName("Group"));
    const PoDoFo::PdfObject* box = resolve(dictionary.GetKey(PoDoFo::PdfName("BBox")), objects);
    if (box == nullptr) {
        return false;
    }
    numbers(box, 4, bbox.data());
    double m[6];
    if (numbers(resolve(dictionary.GetKey(PoDoFo::PdfName("Matrix")), objects), 6, m)) {
        matrix = std::make_unique<std::array<double, 9>>(
            std::array<double, 9>{m[0], m[1], 0, m[2], m[3], 0, m[4], m[5], 1});
    }
    PoDoFo::PdfObject* res = dictionary.GetKey(PoDoFo::PdfName("Resources"));
    if (res != nullptr && res->IsReference()) {
        resourcesObject = resolve(res, objects);
        context->resourceStack.PushUnique(resourcesObject);
    } else if (res != nullptr && res->IsDictionary()) {
        resources = res;
        CQB_PdfResourceStack& stack = context->resourceStack;
        std::vector<PoDoFo::PdfObject*>* targets[] = {&stack.xobjects, &stack.extGStates,
                                                      &stack.fonts, &stack.shadings};
        const char* keys[] = {"XObject", "ExtGState", "Font", "Shading"};
        for (int i = 0; i < 4; ++i) {
            PoDoFo::PdfObject* group = resolve(entry(res, PoDoFo::PdfName(keys[i])), objects);
            if (group != nullptr && group->IsDictionary()) {
                targets[i]->push_back(group);
                pushed[static_cast<std::size_t>(i)] = true;
            }
        }
    }
    if (!tarnix::pdf::decode_stream(*object, content)) {
        context->SetFailure(CQB_PdfImportContext::kFailureContentTooLarge);
        content.clear();
        return false;
    }
    return !content.empty();
}

void CQB_PdfForm::Finish() {
    CQB_PdfResourceStack& stack = context->resourceStack;
    std::vector<PoDoFo::PdfObject*>* targets[] = {&stack.xobjects, &stack.extGStates,
                                                  &stack.fonts, &stack.shadings};
    for (std::size_t i = 0; i < 4; ++i) {
        if (pushed[i] && !targets[i]->empty()) {
            targets[i]->pop_back();
        }
        pushed[i] = false;
    }
}
