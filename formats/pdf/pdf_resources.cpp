// Resource lookups, XObject dispatch and form XObjects.
#include "formats/pdf/pdf_resources.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_stream.h"
#include "formats/pdf/pdf_values.h"

using tarnix::pdf::resolve_object;

namespace {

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

bool number(const PoDoFo::PdfObject* object, double& out) {
    if (object == nullptr || (!object->IsNumber() && !object->IsReal())) {
        return false;
    }
    out = object->GetReal();
    return std::isfinite(out);
}

std::int32_t small_int(const PoDoFo::PdfObject* object) {
    if (object == nullptr || !object->IsNumber()) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp<PoDoFo::pdf_int64>(object->GetNumber(), -1, 255));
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
            group = resolve_object(group, objects);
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

bool CQB_PdfXObject::Classify(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* objects) {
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
    // Names of a form's direct resources are not on the resource stack; a lone colour space
    // of them is loaded ahead and found through the form.
    PoDoFo::PdfObject* res = object->GetDictionary().GetKey(PoDoFo::PdfName("Resources"));
    if (form != nullptr && res != nullptr && res->IsDictionary()) {
        form->resources = res;
        PoDoFo::PdfObject* spaces = res->GetDictionary().GetKey(PoDoFo::PdfName("ColorSpace"));
        if (spaces != nullptr && spaces->IsDictionary() &&
            spaces->GetDictionary().GetKeys().size() == 1) {
            const auto& only = *spaces->GetDictionary().GetKeys().begin();
            auto space = std::make_unique<CQB_PdfColorSpace>(context, CQB_PdfColorSpace::kUsageFill);
            space->Load(only.second, objects);
            form->colorSpaces[only.first.GetName()] = std::move(space);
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
    PoDoFo::PdfObject* group_entry = dictionary.GetKey(PoDoFo::PdfName("Group"));
    if (group_entry != nullptr && group_entry->IsReference()) {
        PoDoFo::PdfObject* group_object = resolve_object(group_entry, objects);
        if (group_object != nullptr && group_object->IsDictionary()) {
            CQB_PdfTransparencyGroup* group = context->NewGroup();
            if (group != nullptr) {
                if (!group->Load(group_object, objects)) {
                    context->groups.pop_back();
                    return false;
                }
                CQB_PdfGfxState* state = context->stateStack.Current();
                if (state->currentGroup != nullptr) {
                    state->currentGroup->children.push_back(group);
                    state->currentGroup = group;
                }
            }
        }
    }
    const PoDoFo::PdfObject* box =
        resolve_object(dictionary.GetKey(PoDoFo::PdfName("BBox")), objects);
    if (box == nullptr) {
        return false;
    }
    numbers(box, 4, bbox.data());
    double m[6];
    if (numbers(resolve_object(dictionary.GetKey(PoDoFo::PdfName("Matrix")), objects), 6, m)) {
        matrix = std::make_unique<std::array<double, 9>>(
            std::array<double, 9>{m[0], m[1], 0, m[2], m[3], 0, m[4], m[5], 1});
    }
    PoDoFo::PdfObject* res = dictionary.GetKey(PoDoFo::PdfName("Resources"));
    if (res != nullptr && res->IsReference()) {
        resourcesObject = resolve_object(res, objects);
        context->resourceStack.PushUnique(resourcesObject);
    } else if (res != nullptr && res->IsDictionary()) {
        resources = res;
        CQB_PdfResourceStack& stack = context->resourceStack;
        std::vector<PoDoFo::PdfObject*>* targets[] = {&stack.xobjects, &stack.extGStates,
                                                      &stack.fonts, &stack.shadings};
        const char* keys[] = {"XObject", "ExtGState", "Font", "Shading"};
        for (int i = 0; i < 4; ++i) {
            PoDoFo::PdfObject* group =
                resolve_object(entry(res, PoDoFo::PdfName(keys[i])), objects);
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

CQB_PdfTilingPattern::CQB_PdfTilingPattern(CQB_PdfImportContext* owner)
    : colorSpace(owner, CQB_PdfColorSpace::kUsageFill), context(owner) {}

CQB_PdfTilingPattern::~CQB_PdfTilingPattern() = default;

bool CQB_PdfTilingPattern::Load(PoDoFo::PdfObject* pattern, PoDoFo::PdfVecObjects* objects) {
    if (pattern == nullptr || !pattern->IsDictionary()) {
        return false;
    }
    PoDoFo::PdfDictionary& d = pattern->GetDictionary();
    for (const char* required :
         {"PatternType", "PaintType", "TilingType", "BBox", "XStep", "YStep", "Resources"}) {
        if (!d.HasKey(PoDoFo::PdfName(required))) {
            return false;
        }
    }
    patternType = small_int(d.GetKey(PoDoFo::PdfName("PatternType")));
    paintType = small_int(d.GetKey(PoDoFo::PdfName("PaintType")));
    tilingType = small_int(d.GetKey(PoDoFo::PdfName("TilingType")));
    numbers(resolve_object(d.GetKey(PoDoFo::PdfName("BBox")), objects), 4, bbox.data());
    number(resolve_object(d.GetKey(PoDoFo::PdfName("XStep")), objects), xStep);
    number(resolve_object(d.GetKey(PoDoFo::PdfName("YStep")), objects), yStep);
    // Given by reference too: the cells' names are looked up in it.
    PoDoFo::PdfObject* res = resolve_object(d.GetKey(PoDoFo::PdfName("Resources")), objects);
    resources = res != nullptr && res->IsDictionary() ? res : nullptr;
    double m[6];
    if (numbers(resolve_object(d.GetKey(PoDoFo::PdfName("Matrix")), objects), 6, m)) {
        matrix = std::make_unique<std::array<double, 9>>(
            std::array<double, 9>{m[0], m[1], 0, m[2], m[3], 0, m[4], m[5], 1});
    }
    object = pattern;
    if (!tarnix::pdf::decode_stream(*pattern, content)) {
        content.clear();
    }
    contentLength = static_cast<std::int32_t>(
        std::min<std::size_t>(content.size(), std::numeric_limits<std::int32_t>::max()));
    return !content.empty();
}

bool CQB_PdfTilingPattern::PaintCells(const double* box) {
    // The cells' names point into the document, which goes when the page ends.
    if (context == nullptr || context->document == nullptr || content.empty() || box == nullptr) {
        return true;
    }
    // Steps of 0 or less would never end the loops.
    if (!(xStep > 0) || !(yStep > 0) || !std::isfinite(xStep) || !std::isfinite(yStep)) {
        return true;
    }
    double x1 = box[0], y1 = box[1], x2 = box[2], y2 = box[3];
    // Pattern space is the pattern's matrix on the default space of the content that fills
    // with it: the placement of the form (or cell) being run, not its current matrix.
    const CQB_PdfContentOrigin* parent = context->CurrentOrigin();
    const CQB_PdfMatrix parentPlacement = parent != nullptr ? parent->Placement() : kPdfIdentity;
    const bool placed = matrix != nullptr || parentPlacement != kPdfIdentity;
    CQB_PdfMatrix placement = kPdfIdentity;
    if (placed) {
        placement = PdfMatrixMultiply(matrix != nullptr ? PdfMatrixOf(*matrix) : kPdfIdentity,
                                      parentPlacement);
        CQB_PdfMatrix inverse;
        if (!PdfMatrixInvert(placement, inverse)) {
            return true;
        }
        // The box taken back into the pattern's space, as the bounds of its corners.
        const std::array<double, 4> back = PdfMatrixMapBox(inverse, x1, y1, x2, y2);
        x1 = back[0];
        y1 = back[1];
        x2 = back[2];
        y2 = back[3];
    }
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        return true;
    }
    if (!context->EnterDrawing(object)) {
        return true;
    }
    // Undone also when PoDoFo throws out of a cell.
    struct Leave {
        CQB_PdfImportContext& context;
        PoDoFo::PdfObject* pushed;
        ~Leave() {
            if (pushed != nullptr) {
                auto& stack = context.resourceStack.resources;
                const auto at = std::find(stack.rbegin(), stack.rend(), pushed);
                if (at != stack.rend()) {
                    stack.erase(std::next(at).base());
                }
            }
            context.LeaveDrawing();
        }
    } leave{*context, nullptr};
    if (context->resourceStack.PushUnique(resources)) {
        leave.pushed = resources;
    }
    // Read once, replayed for every cell.
    CQB_PdfContentTokens tokens;
    if (!CQB_PdfImportContext::ReadTokens(content, tokens) || tokens.empty()) {
        return true;
    }
    // The cells sit on the pattern's grid, (i xStep, j yStep): those whose box reaches into the
    // fill's box, at least one each way.
    const double bx1 = std::min(bbox[0], bbox[2]), bx2 = std::max(bbox[0], bbox[2]);
    const double by1 = std::min(bbox[1], bbox[3]), by2 = std::max(bbox[1], bbox[3]);
    const double i_first = std::floor((x1 - bx2) / xStep) + 1;
    const double i_last = std::max(i_first, std::ceil((x2 - bx1) / xStep) - 1);
    const double j_first = std::floor((y1 - by2) / yStep) + 1;
    const double j_last = std::max(j_first, std::ceil((y2 - by1) / yStep) - 1);
    if (!std::isfinite(i_first) || !std::isfinite(i_last) || !std::isfinite(j_first) ||
        !std::isfinite(j_last)) {
        return true;
    }
    std::int64_t cells = 0;
    std::size_t replayed = 0;
    for (double j = j_first; j <= j_last; ++j) {
        for (double i = i_first; i <= i_last; ++i) {
            if (context->stopRequested || cells >= kMaxCells ||
                replayed > CQB_PdfImportContext::kMaxFillTokens) {
                return true;
            }
            ++cells;
            replayed += tokens.size();
            const double x = i * xStep, y = j * yStep;
            CQB_PdfContentOrigin origin;
            if (placed) {
                origin.matrix = PdfMatrixMultiply({1, 0, 0, 1, x, y}, placement);
            } else {
                origin.offsetX = x;
                origin.offsetY = y;
            }
            const CQB_PdfCallbacks& cb = context->callbacks;
            context->stateStack.Push();
            if (cb.onBeginPlacedContent != nullptr) {
                cb.onBeginPlacedContent(context->userData);
            }
            const bool ran = context->RunTokens(tokens, origin);
            if (cb.onEndPlacedContent != nullptr) {
                cb.onEndPlacedContent(context->userData);
            }
            context->stateStack.Pop();
            if (!ran) {
                return true;
            }
        }
    }
    return true;
}
