// The font menu: built from the installed-font list, converted to owner-drawn rows.
#include "ui/dialogs/fonts/font_menu.h"

#include <memory>

#include "document/text/font.h"

using namespace ::win;

CQB_VemoFontMenu::~CQB_VemoFontMenu() {
    if (GetHandle()) {
        Clear();
    }
    painter_.Clear();
}

void CQB_VemoFontMenu::Build(const std::vector<const CQB_VemoFont*>& fonts, HWND window) {
    painter_.Build(fonts, window);
    first_command_id_ = kFirstCommandId;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const wchar_t* name = fonts[i] ? font_display_name(*fonts[i]) : L"";
        AppendItem(first_command_id_ + static_cast<unsigned>(i), name, false);
    }
}

void CQB_VemoFontMenu::MakeOwnerDrawn() {
    // The menu's own caption text is not drawn by the rows.
    SetMenuText(std::wstring());
    const int count = GetMenuItemCount(GetHandle());
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info;
        info.fMask = MIIM_TYPE;
        if (!GetMenuItemInfoW(GetHandle(), static_cast<UINT>(i), TRUE, &info)) {
            continue;
        }
        MENUITEMINFOW set;
        set.fMask = MIIM_TYPE | MIIM_DATA;
        set.fType = info.fType | MFT_OWNERDRAW;
        set.dwItemData = reinterpret_cast<std::uintptr_t>(painter_.GetAt(i));
        SetMenuItemInfoW(GetHandle(), static_cast<UINT>(i), TRUE, &set);
    }
}

bool CQB_VemoFontMenu::IsFontCommand(unsigned command_id) const {
    return command_id >= first_command_id_ && command_id - first_command_id_ < painter_.GetCount();
}

std::vector<const CQB_VemoFont*> font_pointers(
    const std::vector<std::unique_ptr<CQB_VemoFont>>& fonts) {
    std::vector<const CQB_VemoFont*> pointers;
    pointers.reserve(fonts.size());
    for (const std::unique_ptr<CQB_VemoFont>& font : fonts) {
        pointers.push_back(font.get());
    }
    return pointers;
}
