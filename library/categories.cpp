#include "library/categories.h"

#include <cwchar>
#include <iterator>

namespace {

// Not fully alphabetical: stored files and the pick lists rely on this order.
constexpr const wchar_t* kCategoryNames[] = {
    L"<Select a Category>", L"Alphabets", L"Anatomy", L"Animals", L"Architecture",
    L"Arts & Crafts", L"Astronomy", L"Baby", L"Birthday", L"Boxes & Bags", L"Borders & Frames",
    L"Cards", L"Celebration", L"Christmas", L"Clothing", L"Computer", L"Easter", L"Electronics",
    L"Fabric", L"Family", L"Fantasy", L"Flowers", L"Food", L"Games", L"Garden", L"Geography",
    L"Graduation", L"Halloween", L"History", L"Holidays", L"Household", L"Kids", L"Kitchen",
    L"Love", L"Medical", L"Miscellaneous", L"Money", L"Music", L"Nature", L"Objects", L"Office",
    L"Party", L"People", L"Photography", L"Phrases", L"Places", L"Plants", L"Religion",
    L"Reptiles & Bugs", L"Seasons", L"School", L"Sci Fi", L"Science", L"Shapes", L"Signs",
    L"Sports", L"Stencils", L"Swirls & Flourishes", L"Symbols", L"Tools", L"Transportation",
    L"Valentine", L"Wearables", L"Weather", L"Wedding", L"Work",
};

constexpr std::size_t kReservedCategories = 100;

constexpr const wchar_t* kTagCategoryNames[] = {
    L"<Select a Category>", L"Alphabets", L"Anatomy", L"Animals", L"Architecture", L"Baby",
    L"Birthday", L"Boxes & Bags", L"Borders & Frames", L"Cards", L"Celebration", L"Christmas",
    L"Clothing", L"Easter", L"Fabric", L"Fantasy", L"Flowers", L"Food", L"Graduation",
    L"Halloween", L"History", L"Holidays", L"Household", L"Kids", L"Kitchen", L"Love",
    L"Miscellaneous", L"Music", L"Nature", L"Objects", L"Office", L"People", L"Phrases",
    L"Places", L"Religion", L"Reptiles & Bugs", L"Seasons", L"School", L"Shapes", L"Sports",
    L"Stencils", L"Swirls & Flourishes", L"Tools", L"Transportation", L"Valentine", L"Weather",
    L"Wedding",
};

}  // namespace

void CQB_VemoDesignCategoryList::BuildCategories() {
    if (names.capacity() < kReservedCategories) {
        names.reserve(kReservedCategories);
    }
    for (const wchar_t* category : kCategoryNames) {
        names.push_back(std::make_unique<CQB_WString>(category));
    }
}

void CQB_VemoDesignCategoryList::ClearCategories() {
    names.clear();
}

void CQB_VemoDesignCategoryList::DestroyCategories() {
    names.clear();
    names.shrink_to_fit();
}

std::int32_t CQB_VemoDesignCategoryList::FindCategoryIndex(const wchar_t* text) const {
    if (text == nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::wcscmp(names[i]->c_str(), text) == 0) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

namespace tarnix::library {

void FillCategoryList(std::vector<std::unique_ptr<CQB_WString>>& names) {
    names.clear();
    for (const wchar_t* category : kTagCategoryNames) {
        names.push_back(std::make_unique<CQB_WString>(category));
    }
}

std::int32_t FindCategory(const std::vector<std::unique_ptr<CQB_WString>>& names,
                          const wchar_t* text) {
    if (text == nullptr) {
        return 0;
    }
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (std::wcscmp(names[i]->c_str(), text) == 0) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

const std::vector<const wchar_t*>& PatternCategoryNames() {
    // The tags dialog's names after its prompt.
    static const std::vector<const wchar_t*> kNames(std::begin(kTagCategoryNames) + 1,
                                                    std::end(kTagCategoryNames));
    return kNames;
}

}  // namespace tarnix::library
