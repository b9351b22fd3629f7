// How many glyphs of the open documents use each face name.
#include "document/text/font_usage_list.h"

#include "document/text/font.h"

int CQB_VemoFontUsageList::Add(const CQB_VemoFont* font, bool* changed) {
    if (!font) {
        return -1;
    }
    auto [it, inserted] = counts_.try_emplace(font->faceName.c_str(), 0);
    if (inserted && changed) {
        *changed = true;
    }
    return ++it->second;
}

int CQB_VemoFontUsageList::Remove(const CQB_VemoFont* font, bool* changed) {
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
    if (changed) {
        *changed = true;
    }
    return 0;
}

int CQB_VemoFontUsageList::CountOf(const std::wstring& faceName) const {
    auto it = counts_.find(faceName);
    return it == counts_.end() ? 0 : it->second;
}
