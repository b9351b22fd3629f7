// Break apart: objects made of several sub-paths become separate shapes, one per sub-path,
// gathered in layers named after their sources.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "operations/object_utils_base.h"

class CQB_VemoObjectUtilsBreakApart : public CQB_VemoObjectUtilsBase {
public:
    // Owned parts and nested records; the operations here leave them empty.
    struct PartList {
        std::vector<std::unique_ptr<CQB_VemoObject>> parts;
        std::vector<std::unique_ptr<PartList>> nested;
    };

    ~CQB_VemoObjectUtilsBreakApart() override;

    // Breaks the single source into a new layer and deletes the source. The caller owns the
    // answer: the layer, or its only part, or null (not exactly one source, or nothing left).
    std::unique_ptr<CQB_VemoObject> BreakIntoLayer();
    // Breaks every source in place.
    bool BreakAll();
    // In place without parentLayer; otherwise the parts go into parentLayer.
    void BreakObject(CQB_VemoObject* object, CQB_VemoObject* parentLayer);
    void BreakText(CQB_VemoObject* text, CQB_VemoObject* parentLayer);
    void BreakIntoLayerStep(CQB_VemoObject* object, CQB_VemoObject* layer);

    void DestroyPartLists();
    static void ClearPartLists(PartList* list);

    std::int32_t partCounter = 0;
    PartList partLists;

private:
    // One new shape per sub-path of the object's outline, appended to `target`; the number made.
    int split_outline(CQB_VemoObject* object, CQB_VemoObject* target);
};
