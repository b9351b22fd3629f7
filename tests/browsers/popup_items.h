// The command ids of a context menu's first popup, for the browsers' menu tests.
#pragma once

#include <vector>

#include "platform/win/menu.h"

namespace tarnix::test {

// Separators and submenus left out; `greyed`, when given, gets whether each id is greyed.
inline std::vector<unsigned> popup_item_ids(::win::HMENU menu,
                                            std::vector<bool>* greyed = nullptr) {
    using namespace ::win;
    std::vector<unsigned> ids;
    const HMENU popup = GetSubMenu(menu, 0);
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const UINT id = GetMenuItemID(popup, i);
        if (id == 0 || id == UINT(-1)) {
            continue;
        }
        ids.push_back(id);
        if (greyed != nullptr) {
            greyed->push_back((GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED) != 0);
        }
    }
    return ids;
}

}  // namespace tarnix::test
