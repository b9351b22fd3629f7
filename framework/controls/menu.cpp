// CQB_Menu over the windowing layer's menus.
#include "framework/controls/menu.h"

#include "core/text/wstring.h"
#include "framework/dialogs/dialog.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/control_models.h"
#include "platform/win/paint.h"

using namespace ::win;

namespace {

constexpr int kMaxItemText = 256;
constexpr std::uintptr_t kEmptyMenuData = 3000;

}  // namespace

CQB_Menu::MENU_ITEM_DRAW::~MENU_ITEM_DRAW() {
    if (icon_) {
        DestroyIcon(icon_);
    }
}

void CQB_Menu::MENU_ITEM_DRAW::SetIcon(HICON icon) {
    if (icon_) {
        DestroyIcon(icon_);
    }
    icon_ = icon;
}

void CQB_Menu::MENU_ITEM_DRAW::Measure(HWND owner, MEASUREITEMSTRUCT* item) {
    if (!item) {
        return;
    }
    HDC dc = GetDC(owner);
    bool own_dc = !dc;
    if (own_dc) {
        dc = CreateCompatibleDC(HDC());
    }
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE ext{};
    GetTextExtentPoint32W(dc, text_.c_str(), static_cast<int>(text_.size()), &ext);
    SelectObject(dc, old);
    if (own_dc) {
        DeleteDC(dc);
    } else {
        ReleaseDC(owner, dc);
    }
    item->itemWidth = static_cast<UINT>(ext.cx + 32);
    item->itemHeight = 24;
    text_offset_ = (24 - static_cast<int>(ext.cy)) / 2;
}

void CQB_Menu::MENU_ITEM_DRAW::Draw(HWND, DRAWITEMSTRUCT* item) {
    if (!item) {
        return;
    }
    HDC dc = item->hDC;
    bool selected = (item->itemState & ODS_SELECTED) != 0;
    bool disabled = (item->itemState & ODS_DISABLED) != 0;
    COLORREF text_colour = GetSysColor(disabled ? COLOR_GRAYTEXT
                                                : (selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    COLORREF back_colour = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    COLORREF old_text = SetTextColor(dc, text_colour);
    COLORREF old_back = SetBkColor(dc, back_colour);
    HBRUSH back = CreateSolidBrush(back_colour);
    FillRect(dc, &item->rcItem, back);
    DeleteObject(back);
    std::wstring label, shortcut;
    tarnix::platform::MenuModel::split_text(text_, &label, &shortcut);
    RECT r{item->rcItem.left + 40, item->rcItem.top, item->rcItem.right - 10, item->rcItem.bottom};
    int old_mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &r,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!shortcut.empty()) {
        DrawTextW(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &r,
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    SetBkMode(dc, old_mode);
    if (icon_) {
        DrawIconEx(dc, item->rcItem.left, item->rcItem.top + 3, icon_, 16, 16, 0, HBRUSH(),
                   DI_COMPAT | DI_NORMAL);
    }
    SetTextColor(dc, old_text);
    SetBkColor(dc, old_back);
}

CQB_Menu::~CQB_Menu() {
    chosen_.ClearHandlers();
    records_.clear();
    if (icon_) {
        DestroyIcon(icon_);
    }
}

void CQB_Menu::MakeOwnerDrawn() {
    int n = GetMenuItemCount(menu_);
    for (int i = 0; i < n; ++i) {
        std::wstring text;
        if (!GetItemText(&text, i) || text.empty()) {
            continue;
        }
        auto record = std::make_unique<MENU_ITEM_DRAW>(text);
        MENUITEMINFOW info;
        info.fMask = MIIM_TYPE;
        wchar_t buffer[kMaxItemText + 1] = {};
        info.dwTypeData = buffer;
        info.cch = kMaxItemText;
        if (!GetMenuItemInfoW(menu_, static_cast<UINT>(i), TRUE, &info)) {
            continue;
        }
        MENUITEMINFOW set;
        set.fMask = MIIM_TYPE | MIIM_DATA;
        set.fType = info.fType | MFT_OWNERDRAW;
        set.dwItemData = reinterpret_cast<std::uintptr_t>(record.get());
        if (SetMenuItemInfoW(menu_, static_cast<UINT>(i), TRUE, &set)) {
            records_.push_back(std::move(record));
        }
    }
}

void CQB_Menu::GetItemSize(int* width, int* height) const {
    if (width) {
        *width = item_width_;
    }
    if (height) {
        *height = item_height_;
    }
}

void CQB_Menu::SetItemSize(int width, int height) {
    item_width_ = width;
    item_height_ = height;
}

void CQB_Menu::MeasureItem(HWND, MEASUREITEMSTRUCT* item) {
    if (item) {
        item->itemWidth = 200;
        item->itemHeight = 30;
    }
}

void CQB_Menu::DrawItem(HWND, DRAWITEMSTRUCT* item) {
    if (item) {
        ExtTextOutW(item->hDC, item->rcItem.left, item->rcItem.top, ETO_OPAQUE | ETO_CLIPPED,
                    &item->rcItem, menu_text_.c_str(), static_cast<UINT>(menu_text_.size()),
                    nullptr);
    }
}

bool CQB_Menu::LoadFromResource(HINSTANCE module_record, LPCWSTR name) {
    for (HINSTANCE module : {CQB_Dialog::LanguageModule(), tarnix::platform::program_module(),
                             module_record}) {
        if (!module) {
            continue;
        }
        if (HMENU loaded = LoadMenuW(module, name)) {
            menu_ = loaded;
            return true;
        }
    }
    return false;
}

bool CQB_Menu::CreateEmpty() {
    HMENU created = CreateMenu();
    if (!created) {
        return false;
    }
    menu_ = created;
    MENUINFO info;
    info.fMask = MIM_MENUDATA;
    info.dwMenuData = kEmptyMenuData;
    SetMenuInfo(menu_, &info);
    menu_text_ = L"tt";
    return true;
}

bool CQB_Menu::InsertItem(int position, unsigned command_id, const wchar_t* text) {
    MENUITEMINFOW info;
    info.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
    info.fType = MFT_STRING;
    info.wID = command_id;
    info.dwTypeData = const_cast<wchar_t*>(text ? text : L"");
    return InsertMenuItemW(menu_, static_cast<UINT>(position), TRUE, &info) != FALSE;
}

bool CQB_Menu::AppendTextItem(unsigned command_id, const wchar_t* text) {
    return InsertItem(GetMenuItemCount(menu_), command_id, text);
}

bool CQB_Menu::AppendItem(unsigned command_id, const wchar_t* text, bool owner_drawn) {
    if (!owner_drawn) {
        return AppendTextItem(command_id, text);
    }
    MENUITEMINFOW info;
    info.fMask = MIIM_ID | MIIM_TYPE;
    info.fType = MFT_OWNERDRAW;
    info.wID = command_id;
    return InsertMenuItemW(menu_, static_cast<UINT>(GetMenuItemCount(menu_)), TRUE, &info) !=
           FALSE;
}

bool CQB_Menu::AppendSeparator() {
    MENUITEMINFOW info;
    info.fMask = MIIM_TYPE;
    info.fType = MFT_SEPARATOR;
    return InsertMenuItemW(menu_, static_cast<UINT>(GetMenuItemCount(menu_)), TRUE, &info) !=
           FALSE;
}

bool CQB_Menu::Clear() {
    while (GetMenuItemCount(menu_) > 0) {
        if (!DeleteMenu(menu_, 0, MF_BYPOSITION)) {
            break;
        }
    }
    records_.clear();
    return true;
}

bool CQB_Menu::ClearChecks() {
    int n = GetMenuItemCount(menu_);
    for (int i = 0; i < n; ++i) {
        CheckMenuItem(menu_, static_cast<UINT>(i), MF_BYPOSITION | MF_UNCHECKED);
    }
    return true;
}

bool CQB_Menu::SetItemState(unsigned item, bool by_position, bool check) {
    if (!menu_) {
        return false;
    }
    MENUITEMINFOW info;
    info.fMask = MIIM_STATE;
    if (!GetMenuItemInfoW(menu_, item, by_position ? TRUE : FALSE, &info)) {
        return false;
    }
    info.fState = check ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
    return SetMenuItemInfoW(menu_, item, by_position ? TRUE : FALSE, &info) != FALSE;
}

bool CQB_Menu::EnableItem(bool enable) {
    if (!menu_) {
        return false;
    }
    int n = GetMenuItemCount(menu_);
    for (int i = 0; i < n; ++i) {
        EnableMenuItem(menu_, static_cast<UINT>(i),
                       MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    }
    return true;
}

bool CQB_Menu::SetItemText(const wchar_t* text, unsigned item, bool by_position) {
    if (!menu_) {
        return false;
    }
    MENUITEMINFOW info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(text ? text : L"");
    // A missing item is reported, not passed off as renamed.
    return SetMenuItemInfoW(menu_, item, by_position ? TRUE : FALSE, &info) != FALSE;
}

bool CQB_Menu::SetItemTextFromResource(unsigned string_id, unsigned command_id) {
    CQB_WString text;
    text.LoadResource(string_id);
    return SetItemText(text.c_str(), command_id, false);
}

bool CQB_Menu::GetItemText(std::wstring* out, int position) const {
    wchar_t buffer[kMaxItemText + 1] = {};
    MENUITEMINFOW info;
    info.fMask = MIIM_TYPE;
    info.dwTypeData = buffer;
    info.cch = kMaxItemText;
    if (!menu_ || !GetMenuItemInfoW(menu_, static_cast<UINT>(position), TRUE, &info)) {
        return false;
    }
    *out = (info.fType & MFT_SEPARATOR) ? std::wstring() : std::wstring(buffer);
    return true;
}

unsigned long CQB_Menu::TrackPopup(int x, int y, HWND owner,
                                   std::function<void(unsigned long)> handler) {
    chosen_.ClearHandlers();
    if (handler) {
        chosen_.Subscribe(std::move(handler));
    }
    HMENU popup = GetSubMenu(menu_, 0);
    unsigned long chosen = 0;
    if (popup) {
        chosen = static_cast<unsigned long>(
            TrackPopupMenu(popup, TPM_RETURNCMD, x, y, 0, owner, nullptr));
    }
    chosen_.Fire(chosen);
    chosen_.ClearHandlers();
    return chosen;
}

namespace tarnix::framework {

void check_menu_command(HMENU menu, unsigned command, bool on) {
    if (menu) {
        CheckMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
    }
}

void enable_menu_command(HMENU menu, unsigned command, bool on) {
    if (menu) {
        EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    }
}

}  // namespace tarnix::framework
