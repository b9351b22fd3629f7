// The project information's counts: fill colours and fonts used by a page or an object tree.
#include "operations/design_counters.h"

#include "core/text/color.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/text/glyph.h"

namespace {

// Object trees come from project files; a walk deeper than this is a damaged tree.
constexpr int kMaxDepth = 1000;

void count_colors(const CQB_VemoObject* object, CQB_VemoColorCountMap* map, int depth) {
    if (!object || depth > kMaxDepth) {
        return;
    }
    if (!object->children.empty()) {
        for (const auto& child : object->children) {
            count_colors(child.get(), map, depth + 1);
        }
        return;
    }
    if (object->fill_type == kFillColor) {
        map->AddColor(object->fill_color);
    }
}

void count_fonts(const CQB_VemoObject* object, CQB_VemoFontUsageList* list, int depth) {
    if (!object || depth > kMaxDepth) {
        return;
    }
    if (!object->children.empty()) {
        for (const auto& child : object->children) {
            count_fonts(child.get(), list, depth + 1);
        }
        return;
    }
    if (object->kind == kKindGlyph) {
        list->AddFont(&static_cast<const CQB_VemoObjectGlyph*>(object)->font);
    }
}

}  // namespace

void CQB_VemoColorCountMap::AddColor(const CQB_Color& color) {
    CQB_Color packed_from = color;
    ++counts_[packed_from.ToColorRef()];
}

void CQB_VemoColorCountMap::Merge(const CQB_VemoColorCountMap* other) {
    if (!other) {
        return;
    }
    // A copy, so that merging a map into itself doubles it rather than walking a changing map.
    const Counts added = other->counts_;
    for (const auto& [packed, count] : added) {
        counts_[packed] += count;
    }
}

std::uint32_t CQB_VemoColorCountMap::CountOf(std::uint32_t packed) const {
    auto it = counts_.find(packed);
    return it == counts_.end() ? 0 : it->second;
}

CQB_VemoObjectUtilsColorCounter::~CQB_VemoObjectUtilsColorCounter() = default;

bool CQB_VemoObjectUtilsColorCounter::CountPageColors(CQB_VemoPage* page,
                                                      CQB_VemoColorCountMap* map) {
    if (!map) {
        return false;
    }
    if (page && page->GetRoot()) {
        for (const auto& layer : page->GetRoot()->children) {
            count_colors(layer.get(), map, 1);
        }
    }
    return true;
}

void CQB_VemoObjectUtilsColorCounter::CountObjectColors(const CQB_VemoObject* object,
                                                        CQB_VemoColorCountMap* map) {
    if (map) {
        count_colors(object, map, 0);
    }
}

CQB_VemoObjectUtilsFontCounter::~CQB_VemoObjectUtilsFontCounter() = default;

void CQB_VemoObjectUtilsFontCounter::CountObjectFonts(const CQB_VemoObject* object,
                                                      CQB_VemoFontUsageList* list) {
    if (list) {
        count_fonts(object, list, 0);
    }
}
