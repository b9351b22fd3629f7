// How many glyphs use each face name: the font cache's record of the open documents' fonts, and
// the per-page font count of the project information.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CQB_VemoFont;

class CQB_VemoFontUsageList {
public:
    using Counts = std::map<std::wstring, std::int32_t>;

    // -1 for no font; else the face name's new use count. `changed` is set when a name enters.
    int AddFont(const CQB_VemoFont* font);
    // -1 for no font or a name not counted; else the uses left (0: the name left, `changed` set).
    int RemoveFont(const CQB_VemoFont* font);
    // Adds every count of `other` (summed where present); `changed` is left as it is.
    void Merge(const CQB_VemoFontUsageList* other);
    int CountOf(const std::wstring& faceName) const;
    const Counts& GetCounts() const { return counts_; }
    bool Empty() const { return counts_.empty(); }
    void Clear() { counts_.clear(); }

    // Set when a name is added or erased; whoever watches the list clears it.
    std::uint8_t changed = 0;

private:
    Counts counts_;
};
