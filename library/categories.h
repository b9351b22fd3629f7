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

// The tags dialog's list: the prompt and 46 names, fewer than the import list above; a design
// tagged with a name outside it shows the prompt.
void FillCategoryList(std::vector<std::unique_ptr<CQB_WString>>& names);
// Position of the text in such a list (exact comparison); 0 (the prompt) when absent.
std::int32_t FindCategory(const std::vector<std::unique_ptr<CQB_WString>>& names,
                          const wchar_t* text);
// The pattern library's 46 category names, the tags dialog's list without its prompt, in the
// order the pattern import lists them after its own prompt.
const std::vector<const wchar_t*>& PatternCategoryNames();

}  // namespace tarnix::library
