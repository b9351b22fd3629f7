// Guide lines and the page's two lists of them.
#include "document/page/guide_lines.h"

#include <algorithm>

CQB_VemoGuideline::CQB_VemoGuideline() {
    color.alpha = 1.0;
    color.model = CQB_Color::kModelRgb;
    color.SetRgb(0, 0, 1);
}

CQB_VemoGuideline::~CQB_VemoGuideline() = default;

bool CQB_VemoGuidelineList::Add(std::unique_ptr<CQB_VemoGuideline>& line) {
    if (!line) {
        return false;
    }
    auto& list = line->orientation != 0 ? vertical : horizontal;
    for (const auto& old : list) {
        if (old->orientation == line->orientation && old->x == line->x && old->y == line->y) {
            return false;
        }
    }
    list.push_back(std::move(line));
    return true;
}

bool CQB_VemoGuidelineList::Remove(const CQB_VemoGuideline* line) {
    if (line == nullptr) {
        return false;
    }
    auto& list = line->orientation != 0 ? vertical : horizontal;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [line](const auto& entry) { return entry.get() == line; });
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

void CQB_VemoGuidelineList::ClearVertical() {
    vertical.clear();
}

void CQB_VemoGuidelineList::ClearHorizontal() {
    horizontal.clear();
}
