// How many glyphs of the open documents use each face name.
#pragma once

#include <map>
#include <string>

class CQB_VemoFont;

class CQB_VemoFontUsageList {
public:
    // -1 for no font; else the face name's new use count. `changed` is set when a name enters.
    int Add(const CQB_VemoFont* font, bool* changed);
    // -1 when the name is not counted; else the uses left (0: the name left, `changed` set).
    int Remove(const CQB_VemoFont* font, bool* changed);
    int CountOf(const std::wstring& faceName) const;
    bool Empty() const { return counts_.empty(); }
    void Clear() { counts_.clear(); }

private:
    std::map<std::wstring, int> counts_;
};
