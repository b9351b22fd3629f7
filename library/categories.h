// The fixed list of design categories the user picks from (index 0 is the prompt).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/wstring.h"

class CQB_VemoDesignCategoryList {
public:
    // Appends the names without emptying the list first.
    void BuildCategories();
    void ClearCategories();
    void DestroyCategories();
    // The first index whose name equals the text exactly; 0 (the prompt) when none does.
    std::int32_t FindCategoryIndex(const wchar_t* text) const;

    std::vector<std::unique_ptr<CQB_WString>> names;
};

namespace tarnix::library {

// The pattern library's 46 category names, in the order the import dialog lists them after its
// prompt (not fully alphabetical, as the design list).
const std::vector<const wchar_t*>& PatternCategoryNames();

}  // namespace tarnix::library
