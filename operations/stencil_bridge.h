// Stencil bridge: a straight band drawn across stencil shapes, welded to the shapes it touches
// (material that holds the islands) or cut out of them (a gap).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kit/matrix.h"
#include "geometry/kit/point.h"
#include "operations/object_utils_base.h"

namespace tarnix::document {
class UndoAction;
}

class CQB_VemoObjectUtilsStencilBridge : public CQB_VemoObjectUtilsBase {
public:
    ~CQB_VemoObjectUtilsStencilBridge() override;

    // start, end and width in display units; the leaf objects added by the caller are bridged.
    // Answers the number of objects changed (0: nothing changed). A weld that yields no shape
    // puts every object back where it was and answers 0.
    std::int32_t Bridge(CQB_VemoPage* page, const CQB_Point<double>& start,
                        const CQB_Point<double>& end, double width, bool negative,
                        tarnix::document::UndoAction* undo = nullptr);
    void CutBridge(CQB_VemoObject* object, CQB_VemoObject* band, bool negative);
    void CollectTouched(CQB_VemoObject* object, CQB_VemoObject* band);

    // The band: a closed rectangle of width `width` centred on the line (display units in,
    // internal units out).
    static std::unique_ptr<CQB_VemoObject> BuildBand(const CQB_Point<double>& start,
                                                     const CQB_Point<double>& end, double width);

    // Objects detached from the document and waiting to be welded (owned while listed).
    std::vector<std::unique_ptr<CQB_VemoObject>> pending;
    std::int32_t count = 0;

private:
    // One change made while collecting, so that a failed weld can undo them all, newest first:
    // an object detached into `pending`, or a text replaced by a group of its untouched glyphs
    // (the text kept alive until the weld succeeds; `group` null when it was left empty).
    struct Change {
        CQB_VemoObject* parent;
        int index;
        CQB_VemoObject* object;
        std::unique_ptr<CQB_VemoObject> text;
        CQB_VemoObject* group;
        CQB_Matrix3x3 folded;  // the ancestors' transforms folded into it on detaching
    };
    void restore();
    void forget_changes();

    std::vector<Change> changes_;
};
