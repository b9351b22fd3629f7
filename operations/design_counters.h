// The project information's counts: fill colours and fonts used by a page or an object tree.
#pragma once

#include <cstdint>
#include <map>

#include "document/text/font_usage_list.h"
#include "operations/object_utils_base.h"

class CQB_Color;
class CQB_VemoObject;
class CQB_VemoPage;

// Packed 0x00BBGGRR colour to its number of uses.
class CQB_VemoColorCountMap {
public:
    using Counts = std::map<std::uint32_t, std::uint32_t>;

    // Colours that pack to the same value count as one; CMYK is converted to RGB first.
    void AddColor(const CQB_Color& color);
    // Adds every count of `other` (summed where present).
    void Merge(const CQB_VemoColorCountMap* other);
    std::uint32_t CountOf(std::uint32_t packed) const;
    const Counts& GetCounts() const { return counts_; }
    bool Empty() const { return counts_.empty(); }
    void Clear() { counts_.clear(); }

private:
    Counts counts_;
};

class CQB_VemoObjectUtilsColorCounter : public CQB_VemoObjectUtilsBase {
public:
    ~CQB_VemoObjectUtilsColorCounter() override;

    // False for no map; otherwise counts every layer of the page.
    bool CountPageColors(CQB_VemoPage* page, CQB_VemoColorCountMap* map);
    // Containers count through their children; a leaf counts its fill when it is a plain colour.
    void CountObjectColors(const CQB_VemoObject* object, CQB_VemoColorCountMap* map);
};

class CQB_VemoObjectUtilsFontCounter : public CQB_VemoObjectUtilsBase {
public:
    ~CQB_VemoObjectUtilsFontCounter() override;

    // One use per glyph of the tree, so a text counts once per letter.
    void CountObjectFonts(const CQB_VemoObject* object, CQB_VemoFontUsageList* list);
};
