// The page reader's graphics-state records and their stack, graphics-state dictionaries, soft
// masks and transparency groups.
#include "formats/pdf/pdf_gfx_state.h"

#include <algorithm>
#include <cmath>

#include "formats/pdf/pdf_import_context.h"
#include "formats/pdf/pdf_stream.h"

namespace {

PoDoFo::PdfObject* key(PoDoFo::PdfDictionary& dictionary, const char* name) {
    return dictionary.GetKey(PoDoFo::PdfName(name));
}

bool is_number(const PoDoFo::PdfObject* object) {
    return object != nullptr && (object->IsNumber() || object->IsReal());
}

// Opacities outside 0..1 mean nothing in PDF; the client gets them clamped.
double opacity(const PoDoFo::PdfObject* object) {
    const double v = object->GetReal();
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0;
}

bool flag(const PoDoFo::PdfObject* object, bool otherwise) {
    return object != nullptr && object->IsBool() ? object->GetBool() : otherwise;
}

constexpr const char* kBlendModes[] = {"Normal",    "Multiply",   "Screen",    "Overlay",
                                       "Darken",    "Lighten",    "ColorDodge", "ColorBurn",
                                       "HardLight", "SoftLight",  "Difference", "Exclusion"};

}  // namespace

void CQB_PdfGfxState::CopyFrom(const CQB_PdfGfxState& other) {
    SetFillColorSpace(other.fillColorSpace.get(), true);
    SetStrokeColorSpace(other.strokeColorSpace.get(), true);
    blendMode = other.blendMode;
    strokeOpacity = other.strokeOpacity;
    fillOpacity = other.fillOpacity;
    overprintStroke = other.overprintStroke;
    overprintFill = other.overprintFill;
    overprintMode = other.overprintMode;
    maskActive = other.maskActive;
    softMaskName = other.softMaskName;
    firstGroup = other.firstGroup;
    softMask = other.softMask;
    currentGroup = other.currentGroup;
}

void CQB_PdfGfxState::Release() {
    fillColorSpace.reset();
    strokeColorSpace.reset();
    softMaskName.clear();
}

void CQB_PdfGfxState::set_space(std::unique_ptr<CQB_PdfColorSpace>& slot,
                                CQB_PdfColorSpace* space, bool copy, std::int32_t usage) {
    if (copy && space != nullptr) {
        auto fresh = std::make_unique<CQB_PdfColorSpace>(context, usage);
        fresh->CopyFrom(*space);
        slot = std::move(fresh);
    } else {
        slot.reset(space);
    }
}

bool CQB_PdfGfxState::SetFillColorSpace(CQB_PdfColorSpace* space, bool copy) {
    set_space(fillColorSpace, space, copy, CQB_PdfColorSpace::kUsageFill);
    return true;
}

bool CQB_PdfGfxState::SetStrokeColorSpace(CQB_PdfColorSpace* space, bool copy) {
    set_space(strokeColorSpace, space, copy, CQB_PdfColorSpace::kUsageStroke);
    return true;
}

bool CQB_PdfGfxState::ApplyExtGState(CQB_PdfImportContext* owner, PoDoFo::PdfObject* object,
                                     PoDoFo::PdfVecObjects* document) {
    if (owner == nullptr) {
        return false;
    }
    CQB_PdfGfxState* state = owner->stateStack.Current();
    if (state == nullptr) {
        return false;
    }
    if (object == nullptr || !object->IsDictionary()) {
        return true;
    }
    const CQB_PdfCallbacks& cb = owner->callbacks;
    void* user = owner->userData;
    PoDoFo::PdfDictionary& d = object->GetDictionary();
    if (const PoDoFo::PdfObject* bm = key(d, "BM"); bm != nullptr && bm->IsName()) {
        const std::string& name = bm->GetName().GetName();
        for (std::int32_t i = 0; i < 12; ++i) {
            if (name == kBlendModes[i]) {
                state->blendMode = i;
            }
        }
        if (cb.onBlendMode != nullptr) {
            cb.onBlendMode(state->blendMode, user);
        }
    }
    if (const PoDoFo::PdfObject* ca = key(d, "CA"); is_number(ca)) {
        state->strokeOpacity = opacity(ca);
        if (cb.onStrokeOpacity != nullptr) {
            cb.onStrokeOpacity(state->strokeOpacity, user);
        }
    }
    if (const PoDoFo::PdfObject* ca = key(d, "ca"); is_number(ca)) {
        state->fillOpacity = opacity(ca);
        if (cb.onFillOpacity != nullptr) {
            cb.onFillOpacity(state->fillOpacity, user);
        }
    }
    if (d.HasKey(PoDoFo::PdfName("OP"))) {
        state->overprintStroke = flag(key(d, "OP"), state->overprintStroke);
        state->overprintFill = state->overprintStroke;
    }
    state->overprintFill = flag(key(d, "op"), state->overprintFill);
    if (const PoDoFo::PdfObject* opm = key(d, "OPM"); opm != nullptr && opm->IsNumber()) {
        state->overprintMode = opm->GetNumber() != 0 ? 1 : 0;
    }
    PoDoFo::PdfObject* smask = key(d, "SMask");
    if (smask == nullptr) {
        return true;
    }
    if (smask->IsName()) {
        const std::string& name = smask->GetName().GetName();
        state->softMaskName = name;
        if (name == "None") {
            state->softMask = nullptr;
            state->maskActive = false;
        } else if (name == "Luminosity") {
            state->BeginSoftMask(CQB_PdfSoftMask::kLuminosity);
        } else if (name == "Alpha") {
            state->BeginSoftMask(CQB_PdfSoftMask::kAlpha);
        } else {
            state->maskActive = true;
        }
        return true;
    }
    PoDoFo::PdfObject* mask = owner->Resolve(smask);
    if (mask == nullptr || !mask->IsDictionary()) {
        return true;
    }
    const PoDoFo::PdfObject* s = key(mask->GetDictionary(), "S");
    if (s == nullptr || !s->IsName()) {
        return true;
    }
    state->softMaskName = s->GetName().GetName();
    state->maskActive = true;
    std::int32_t subtype = 0;
    if (state->softMaskName == "Luminosity") {
        subtype = CQB_PdfSoftMask::kLuminosity;
    } else if (state->softMaskName == "Alpha") {
        subtype = CQB_PdfSoftMask::kAlpha;
    } else {
        return true;
    }
    if (CQB_PdfSoftMask* begun = state->BeginSoftMask(subtype)) {
        begun->LoadGroup(mask, document);
    }
    return true;
}

CQB_PdfSoftMask* CQB_PdfGfxState::BeginSoftMask(std::int32_t subtype) {
    maskActive = true;
    if (context == nullptr) {
        return nullptr;
    }
    CQB_PdfTransparencyGroup* group = context->NewGroup();
    if (group == nullptr) {
        return nullptr;
    }
    context->softMasks.push_back(std::make_unique<CQB_PdfSoftMask>(context, subtype));
    CQB_PdfSoftMask* mask = context->softMasks.back().get();
    if (currentGroup != nullptr) {
        currentGroup->children.push_back(group);
    } else {
        firstGroup = group;
    }
    group->softMask = mask;
    mask->group = group;
    currentGroup = group;
    softMask = mask;
    if (context->callbacks.onSoftMaskBegin != nullptr) {
        context->callbacks.onSoftMaskBegin(context->userData, context);
    }
    return mask;
}

bool CQB_PdfSoftMask::LoadGroup(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document) {
    context->stateStack.Current();
    if (object == nullptr || !object->IsDictionary()) {
        return true;
    }
    PoDoFo::PdfDictionary& d = object->GetDictionary();
    const PoDoFo::PdfObject* bc = context->Resolve(key(d, "BC"));
    if (bc != nullptr && bc->IsArray()) {
        backdrop.clear();
        for (const PoDoFo::PdfObject& item : bc->GetArray()) {
            if ((item.IsNumber() || item.IsReal()) && backdrop.size() < 32) {
                backdrop.push_back(item.GetReal());
            }
        }
    }
    PoDoFo::PdfObject* g = key(d, "G");
    if (g == nullptr || !g->IsReference()) {
        return true;
    }
    PoDoFo::PdfObject* form = context->Resolve(g);
    if (form == nullptr || !form->IsDictionary()) {
        return true;
    }
    PoDoFo::PdfDictionary& fd = form->GetDictionary();
    CQB_PdfResourceStack& stack = context->resourceStack;
    PoDoFo::PdfObject* resources = context->Resolve(key(fd, "Resources"));
    if (resources != nullptr && resources->IsDictionary()) {
        PoDoFo::PdfDictionary& rd = resources->GetDictionary();
        PoDoFo::PdfObject* ext = context->Resolve(key(rd, "ExtGState"));
        PoDoFo::PdfObject* xo = context->Resolve(key(rd, "XObject"));
        PoDoFo::PdfObject* sh = context->Resolve(key(rd, "Shading"));
        if (ext != nullptr && ext->IsDictionary()) {
            extGStates = ext;
            stack.extGStates.push_back(ext);
        }
        if (xo != nullptr && xo->IsDictionary()) {
            xobjects = xo;
            stack.xobjects.push_back(xo);
        }
        // cairo's masks paint a grey shading of their own.
        if (sh != nullptr && sh->IsDictionary()) {
            shadings = sh;
            stack.shadings.push_back(sh);
        }
    }
    // Nested drawing is bounded like forms: a group already being drawn is not entered again.
    if (context->EnterDrawing(form)) {
        // The group's colour space becomes the fill space of the mask content's own state, not
        // of the state the gs changed.
        context->stateStack.Push();
        PoDoFo::PdfObject* g_group = context->Resolve(key(fd, "Group"));
        if (g_group != nullptr && g_group->IsDictionary() && group != nullptr) {
            group->Load(g_group, document);
        }
        // Content past the stream bound leaves the mask group empty.
        std::string content;
        if (tarnix::pdf::decode_stream(*form, content) && !content.empty()) {
            CQB_PdfContentOrigin origin;
            if (const CQB_PdfContentOrigin* caller = context->CurrentOrigin()) {
                origin.matrix = caller->Placement();
            }
            PoDoFo::PdfContentsTokenizer tokenizer(content.data(),
                                                   static_cast<long>(content.size()));
            const CQB_PdfCallbacks& cb = context->callbacks;
            // The content runs in a state of its own for the client too.
            if (cb.onBeginPlacedContent != nullptr) {
                cb.onBeginPlacedContent(context->userData);
            }
            context->RunContents(tokenizer, origin);
            if (cb.onEndPlacedContent != nullptr) {
                cb.onEndPlacedContent(context->userData);
            }
            if (cb.onSoftMaskContentEnd != nullptr) {
                cb.onSoftMaskContentEnd(context->userData);
            }
        }
        context->stateStack.Pop();
        context->LeaveDrawing();
    }
    if (extGStates != nullptr && !stack.extGStates.empty()) {
        stack.extGStates.pop_back();
    }
    if (xobjects != nullptr && !stack.xobjects.empty()) {
        stack.xobjects.pop_back();
    }
    if (shadings != nullptr && !stack.shadings.empty()) {
        stack.shadings.pop_back();
    }
    return true;
}

CQB_PdfTransparencyGroup::CQB_PdfTransparencyGroup(CQB_PdfImportContext* owner)
    : colorSpace(owner, CQB_PdfColorSpace::kUsageFill), context(owner) {}

bool CQB_PdfTransparencyGroup::Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document) {
    if (object == nullptr || !object->IsDictionary() || context == nullptr) {
        return false;
    }
    CQB_PdfGfxState* state = context->stateStack.Current();
    if (state == nullptr) {
        return false;
    }
    PoDoFo::PdfDictionary& d = object->GetDictionary();
    PoDoFo::PdfObject* cs = key(d, "CS");
    if (cs != nullptr && colorSpace.Load(cs, document)) {
        state->SetFillColorSpace(&colorSpace, true);
    }
    isolated = flag(key(d, "I"), isolated);
    knockout = flag(key(d, "K"), knockout);
    const PoDoFo::PdfObject* s = key(d, "S");
    if (s != nullptr && s->IsName() && s->GetName() == PoDoFo::PdfName("Transparency")) {
        transparency = 1;
    }
    return true;
}

CQB_PdfGfxState* CQB_PdfGfxStateStack::Current() {
    if (current == nullptr) {
        if (!states_.empty()) {
            // The level's own state stays on the stack after an unbalanced Q: start it afresh.
            *states_.back() = CQB_PdfGfxState(context);
            current = states_.back().get();
        } else {
            Append(std::make_unique<CQB_PdfGfxState>(context));
        }
    }
    return current;
}

void CQB_PdfGfxStateStack::Push() {
    const CQB_PdfGfxState* from = Current();
    auto state = std::make_unique<CQB_PdfGfxState>(context);
    state->CopyFrom(*from);
    Append(std::move(state));
}

bool CQB_PdfGfxStateStack::Pop() {
    if (states_.size() <= std::max<std::size_t>(floor, 1)) {
        current = nullptr;
        return false;
    }
    std::unique_ptr<CQB_PdfGfxState> top = std::move(states_.back());
    states_.pop_back();
    current = states_.back().get();
    if (top->softMask != nullptr && top->softMask != current->softMask && context != nullptr &&
        context->callbacks.onSoftMaskEnd != nullptr) {
        context->callbacks.onSoftMaskEnd(context->userData, current, true);
    }
    top->Release();
    return true;
}

void CQB_PdfGfxStateStack::Append(std::unique_ptr<CQB_PdfGfxState> state) {
    if (state == nullptr) {
        return;
    }
    states_.push_back(std::move(state));
    current = states_.back().get();
}

void CQB_PdfGfxStateStack::Clear() {
    current = nullptr;
    states_.clear();
    floor = 1;
}
