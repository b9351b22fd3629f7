// CQB_PdfGfxState and its stack: what the page reader keeps per save level beside the client.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/pdf/pdf_color_space.h"

class CQB_PdfImportContext;

class CQB_PdfGfxState {
public:
    explicit CQB_PdfGfxState(CQB_PdfImportContext* owner = nullptr) : context(owner) {}

    // Deep copies of the colour spaces, copies of the rest.
    void CopyFrom(const CQB_PdfGfxState& other);
    // Drops both colour spaces and the soft-mask name.
    void Release();
    // With `copy`, a deep copy of `space` is stored; otherwise `space` passes into the state
    // (null clears). The replaced space is deleted.
    bool SetFillColorSpace(CQB_PdfColorSpace* space, bool copy);
    bool SetStrokeColorSpace(CQB_PdfColorSpace* space, bool copy);

    std::unique_ptr<CQB_PdfColorSpace> fillColorSpace;
    std::unique_ptr<CQB_PdfColorSpace> strokeColorSpace;
    std::int32_t blendMode = 0;
    double strokeOpacity = 1;
    double fillOpacity = 1;
    bool maskActive = false;
    std::string softMaskName;
    CQB_PdfImportContext* context;

private:
    void set_space(std::unique_ptr<CQB_PdfColorSpace>& slot, CQB_PdfColorSpace* space, bool copy,
                   std::int32_t usage);
};

class CQB_PdfGfxStateStack {
public:
    explicit CQB_PdfGfxStateStack(CQB_PdfImportContext* owner = nullptr) : context(owner) {}

    // The current state; a default one is pushed when there is none.
    CQB_PdfGfxState* Current();
    // A copy of the current state becomes current.
    void Push();
    // The state below the top becomes current; the page's own bottom state is never popped:
    // popping it leaves no current state, and the next Current makes a fresh default one.
    void Pop();
    // Pushes `state` and makes it current; null is ignored.
    void Append(std::unique_ptr<CQB_PdfGfxState> state);
    void Clear();
    std::size_t Depth() const { return states_.size(); }

    CQB_PdfGfxState* current = nullptr;
    CQB_PdfImportContext* context;

private:
    std::vector<std::unique_ptr<CQB_PdfGfxState>> states_;
};
