// The page reader's graphics-state records and their stack.
#include "formats/pdf/pdf_gfx_state.h"

void CQB_PdfGfxState::CopyFrom(const CQB_PdfGfxState& other) {
    SetFillColorSpace(other.fillColorSpace.get(), true);
    SetStrokeColorSpace(other.strokeColorSpace.get(), true);
    blendMode = other.blendMode;
    strokeOpacity = other.strokeOpacity;
    fillOpacity = other.fillOpacity;
    maskActive = other.maskActive;
    softMaskName = other.softMaskName;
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

CQB_PdfGfxState* CQB_PdfGfxStateStack::Current() {
    if (current == nullptr) {
        if (!states_.empty()) {
            // The bottom state stays on the stack after an unbalanced Q: start it afresh.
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

void CQB_PdfGfxStateStack::Pop() {
    if (states_.size() <= 1) {
        current = nullptr;
        return;
    }
    states_.pop_back();
    current = states_.back().get();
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
}
