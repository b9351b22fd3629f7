// CQB_PdfGfxState and its stack: what the page reader keeps per save level beside the client,
// with the soft masks and transparency groups that graphics-state dictionaries and forms open.
#pragma once

#include <podofo/podofo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/pdf/pdf_color_space.h"

class CQB_PdfImportContext;
class CQB_PdfSoftMask;

// A transparency group of a form or soft mask. Groups live until the page ends (the context
// owns them); parents and states only point at them.
class CQB_PdfTransparencyGroup {
public:
    explicit CQB_PdfTransparencyGroup(CQB_PdfImportContext* owner);

    // Reads a Group dictionary; false when `object` is no dictionary or there is no current
    // state. A CS that loads also becomes the current state's fill colour space.
    bool Load(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document);

    std::vector<CQB_PdfTransparencyGroup*> children;
    CQB_PdfColorSpace colorSpace;
    bool isolated = false;
    bool knockout = false;
    std::int32_t transparency = 0;
    CQB_PdfImportContext* context;
    CQB_PdfSoftMask* softMask = nullptr;
};

class CQB_PdfSoftMask {
public:
    static constexpr std::int32_t kLuminosity = 1;
    static constexpr std::int32_t kAlpha = 2;

    CQB_PdfSoftMask(CQB_PdfImportContext* owner, std::int32_t kind)
        : subtype(kind), context(owner) {}

    // Reads an SMask dictionary and interprets its group's content into the mask group the
    // client opened. True also when there is nothing to draw.
    bool LoadGroup(PoDoFo::PdfObject* object, PoDoFo::PdfVecObjects* document);

    std::int32_t subtype;
    CQB_PdfTransparencyGroup* group = nullptr;
    CQB_PdfImportContext* context;
    PoDoFo::PdfObject* xobjects = nullptr;
    PoDoFo::PdfObject* extGStates = nullptr;
    PoDoFo::PdfObject* shadings = nullptr;
    std::vector<double> backdrop;
};

class CQB_PdfGfxState {
public:
    explicit CQB_PdfGfxState(CQB_PdfImportContext* owner = nullptr) : context(owner) {}

    // Deep copies of the colour spaces, copies of the rest; groups and the mask are shared.
    void CopyFrom(const CQB_PdfGfxState& other);
    // Drops both colour spaces and the soft-mask name.
    void Release();
    // With `copy`, a deep copy of `space` is stored; otherwise `space` passes into the state
    // (null clears). The replaced space is deleted.
    bool SetFillColorSpace(CQB_PdfColorSpace* space, bool copy);
    bool SetStrokeColorSpace(CQB_PdfColorSpace* space, bool copy);
    // The gs operator on the context's current state: blend mode, opacities, overprint and
    // soft mask of a parameter dictionary. False only without a current state.
    bool ApplyExtGState(CQB_PdfImportContext* owner, PoDoFo::PdfObject* object,
                        PoDoFo::PdfVecObjects* document);
    // Opens a soft mask and its group under the current group and tells the client.
    CQB_PdfSoftMask* BeginSoftMask(std::int32_t subtype);

    std::unique_ptr<CQB_PdfColorSpace> fillColorSpace;
    std::unique_ptr<CQB_PdfColorSpace> strokeColorSpace;
    CQB_PdfTransparencyGroup* firstGroup = nullptr;
    CQB_PdfSoftMask* softMask = nullptr;
    CQB_PdfTransparencyGroup* currentGroup = nullptr;
    // 0 Normal to 11 Exclusion.
    std::int32_t blendMode = 0;
    double strokeOpacity = 1;
    double fillOpacity = 1;
    // Kept as read; nothing draws with them.
    bool overprintStroke = false;
    bool overprintFill = false;
    std::int32_t overprintMode = 0;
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
    // The state below the top becomes current, and the client learns when that ends a soft
    // mask. A Q never pops below `floor` (the page's own state, or the state a form or cell
    // runs in): popping there leaves no current state, and the next Current starts that level
    // afresh. False when no state was removed.
    bool Pop();
    // Pushes `state` and makes it current; null is ignored.
    void Append(std::unique_ptr<CQB_PdfGfxState> state);
    void Clear();
    std::size_t Depth() const { return states_.size(); }

    CQB_PdfGfxState* current = nullptr;
    CQB_PdfImportContext* context;
    // The fewest states a Pop leaves; at least 1.
    std::size_t floor = 1;

private:
    std::vector<std::unique_ptr<CQB_PdfGfxState>> states_;
};
