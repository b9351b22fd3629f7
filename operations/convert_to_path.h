// Convert to path: objects whose outline is computed (texts, dashes, rhinestone layouts, styled
// shapes) replaced in the document by plain shapes holding their outline.
#pragma once

#include <cstdint>
#include <memory>

#include "operations/object_utils_base.h"

class CQB_VemoObjectUtilsPath : public CQB_VemoObjectUtilsBase {
public:
    enum Flag : std::uint32_t { kTextsAsFolders = 1, kArchedWordFolders = 2 };

    bool ConvertSources();
    bool ConvertObject(CQB_VemoObject* object, std::uint32_t flags);
    // A new group (folder with flag 1) with one plain shape per glyph of the text.
    std::unique_ptr<CQB_VemoObject> ConvertText(CQB_VemoObject* text, std::uint32_t flags);

    // The new objects that replaced sources, in the order made; the document owns them.
    ObjectList converted;

private:
    std::unique_ptr<CQB_VemoObject> ConvertShape(CQB_VemoObject* shape);
    std::unique_ptr<CQB_VemoObject> ConvertContainer(CQB_VemoObject* container, std::uint32_t kind);
    bool ConvertRhinestoneObject(CQB_VemoObject* object);
    // The parent takes the replacement in the object's place; the object is deleted.
    bool replace_in_parent(CQB_VemoObject* object, std::unique_ptr<CQB_VemoObject> replacement);
};

// A plain shape holding the object's outline (its dash pieces when it is dashed), closed for the
// blackout styles; null when the object has none.
std::unique_ptr<CQB_VemoObject> MakePlainOutlineShape(CQB_VemoObject* object);
