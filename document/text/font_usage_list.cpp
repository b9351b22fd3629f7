// How many glyphs use each face name.
#include "document/text/font_usage_list.h"

#include "document/text/font.h"

int CQB_VemoFontUsageList::AddFont(const CQB_VemoFont* font) {
    if (!font) {
        return -1;
    }
    auto [it, inserted] = counts_.try_emplace(font->faceName.c_str(), 0);
    if (inserted) {
        changed = 1;
    }
    return ++it->second;
}

int CQB_VemoFontUsageList::RemoveFont(const CQB_VemoFont* font) {
    if (!font) {
        return -1;
    }
    auto it = counts_.find(font->faceName.c_str());
    if (it == counts_.end()) {
        return -1;
    }
    if (--it->second > 0) {
        return it->second;
    }
    counts_.erase(it);
    changed = 1;
    return 0;
}

void CQB_VemoFontUsageList::Merge(const CQB_VemoFontUsageList* other) {
    if (!other) {
        return;
    }
    // A copy, so that merging a list into itself doubles it rather than walking a changing map.
    const Counts added = other->counts_;
    for (const auto& [name, count] : added) {
        counts_[name] += count;
    }
}

int CQB_VemoFontUsageList::CountOf(const std::wstring& faceName) const {
    auto it = counts_.find(faceName);
    return it == counts_.end() ? 0 : it->second;
}
