// Menus in a handle table, their item API, and popup menus: popup windows ("#32768") with a
// pointer grab, run by TrackPopupMenu's own modal loop.
#include "platform/win/menu.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/handle_table.h"
#include "platform/res/menu_template.h"
#include "platform/win/control_models.h"
#include "platform/win/detail/control_paint.h"
#include "platform/win/dialog.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "platform/win/windowing_state.h"

namespace win {

using tarnix::platform::MenuModel;

namespace {

struct Menu {
    MenuModel model;
};

struct Menus {
    std::recursive_mutex mutex;
    tarnix::platform::HandleTable<Menu> table;
};

Menus& menus() {
    static Menus* m = new Menus;
    return *m;
}

using Lock = std::lock_guard<std::recursive_mutex>;

Menu* menu_of(HMENU h) {
    return h ? menus().table.get(h.value) : nullptr;
}

HMENU new_menu() {
    Lock lock(menus().mutex);
    return HMENU(menus().table.add(std::make_unique<Menu>()));
}

struct Found {
    Menu* menu = nullptr;
    int index = -1;
};

// An item by position, or by command id searched depth first through the sub-menus.
Found locate(HMENU h, UINT item, bool by_position, int depth = 0) {
    Menu* m = menu_of(h);
    if (!m || depth > 16) {
        return {};
    }
    if (by_position) {
        int i = static_cast<int>(item);
        return m->model.item(i) ? Found{m, i} : Found{};
    }
    int at = m->model.find_command(item);
    if (at >= 0) {
        return {m, at};
    }
    for (int i = 0; i < m->model.count(); ++i) {
        if (std::uint64_t sub = m->model.item(i)->submenu) {
            Found f = locate(HMENU(sub), item, false, depth + 1);
            if (f.menu) {
                return f;
            }
        }
    }
    return {};
}

void destroy_tree(HMENU h, int depth) {
    std::unique_ptr<Menu> m = menus().table.remove(h.value);
    if (!m || depth > 16) {
        return;
    }
    for (int i = 0; i < m->model.count(); ++i) {
        if (std::uint64_t sub = m->model.item(i)->submenu) {
            destroy_tree(HMENU(sub), depth + 1);
        }
    }
}

void apply(MenuModel::Item& it, const MENUITEMINFOW& info) {
    if (info.fMask & MIIM_ID) {
        it.id = info.wID;
    }
    if (info.fMask & (MIIM_TYPE | MIIM_FTYPE)) {
        it.type = info.fType;
    }
    if ((info.fMask & (MIIM_TYPE | MIIM_STRING)) && !(it.type & MFT_SEPARATOR)) {
        // MIIM_TYPE with an owner-drawn item carries no text: the old one stays.
        bool has_text = (info.fMask & MIIM_STRING) || !(info.fType & MFT_OWNERDRAW);
        if (has_text) {
            it.text = info.dwTypeData ? std::wstring(info.dwTypeData) : std::wstring();
        }
    }
    if (info.fMask & MIIM_STATE) {
        it.state = info.fState;
    }
    if (info.fMask & MIIM_SUBMENU) {
        it.submenu = info.hSubMenu.value;
    }
    if (info.fMask & MIIM_DATA) {
        it.data = info.dwItemData;
    }
}

}  // namespace

HMENU CreateMenu() {
    return new_menu();
}

HMENU CreatePopupMenu() {
    return new_menu();
}

BOOL DestroyMenu(HMENU menu) {
    Lock lock(menus().mutex);
    if (!menu_of(menu)) {
        return FALSE;
    }
    destroy_tree(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    Lock lock(menus().mutex);
    return menu_of(menu) ? TRUE : FALSE;
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFOW* info) {
    Lock lock(menus().mutex);
    Menu* m = menu_of(menu);
    if (!m || !info) {
        return FALSE;
    }
    int at = m->model.count();
    if (by_position) {
        at = item > static_cast<UINT>(m->model.count()) ? m->model.count()
                                                          : static_cast<int>(item);
    } else {
        Found f = locate(menu, item, false);
        if (f.menu == m) {
            at = f.index;
        }
    }
    MenuModel::Item it;
    apply(it, *info);
    m->model.insert(at, std::move(it));
    return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id_or_submenu, LPCWSTR text) {
    MENUITEMINFOW info;
    info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID;
    info.fType = flags & (MF_SEPARATOR | MF_OWNERDRAW);
    info.fState = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (flags & MF_POPUP) {
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = HMENU(static_cast<std::uint64_t>(id_or_submenu));
    } else {
        info.wID = static_cast<UINT>(id_or_submenu);
    }
    if (flags & MF_OWNERDRAW) {
        info.fMask |= MIIM_DATA;
        info.dwItemData = reinterpret_cast<std::uintptr_t>(text);
    } else {
        info.dwTypeData = const_cast<LPWSTR>(text);
    }
    return InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &info);
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, MENUITEMINFOW* info) {
    Lock lock(menus().mutex);
    Found f = locate(menu, item, by_position != FALSE);
    if (!f.menu || !info) {
        return FALSE;
    }
    const MenuModel::Item& it = *f.menu->model.item(f.index);
    if (info->fMask & MIIM_ID) {
        info->wID = it.id;
    }
    if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) {
        info->fType = it.type;
    }
    if (info->fMask & MIIM_STATE) {
        info->fState = it.state;
    }
    if (info->fMask & MIIM_SUBMENU) {
        info->hSubMenu = HMENU(it.submenu);
    }
    if (info->fMask & MIIM_DATA) {
        info->dwItemData = it.data;
    }
    if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
        bool text_item = !(it.type & (MFT_SEPARATOR | MFT_OWNERDRAW)) ||
                         (info->fMask & MIIM_STRING);
        UINT length = text_item ? static_cast<UINT>(it.text.size()) : 0;
        if (text_item && info->dwTypeData && info->cch > 0) {
            UINT n = std::min(length, info->cch - 1);
            std::copy_n(it.text.begin(), n, info->dwTypeData);
            info->dwTypeData[n] = 0;
            info->cch = n;
        } else {
            info->cch = length;
        }
    }
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFOW* info) {
    Lock lock(menus().mutex);
    Found f = locate(menu, item, by_position != FALSE);
    if (!f.menu || !info) {
        return FALSE;
    }
    apply(*f.menu->model.item(f.index), *info);
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    Lock lock(menus().mutex);
    Found f = locate(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!f.menu) {
        return static_cast<DWORD>(-1);
    }
    MenuModel::Item& it = *f.menu->model.item(f.index);
    DWORD previous = it.state & MFS_CHECKED;
    it.state = (it.state & ~MFS_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    Lock lock(menus().mutex);
    Found f = locate(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!f.menu) {
        return -1;
    }
    MenuModel::Item& it = *f.menu->model.item(f.index);
    BOOL previous = static_cast<BOOL>(it.state & MFS_GRAYED);
    it.state = (it.state & ~MFS_GRAYED) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Lock lock(menus().mutex);
    Found f = locate(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!f.menu) {
        return static_cast<UINT>(-1);
    }
    const MenuModel::Item& it = *f.menu->model.item(f.index);
    return it.state | it.type | (it.submenu ? MF_POPUP : 0);
}

HMENU GetSubMenu(HMENU menu, int position) {
    Lock lock(menus().mutex);
    Menu* m = menu_of(menu);
    const MenuModel::Item* it = m ? m->model.item(position) : nullptr;
    return it ? HMENU(it->submenu) : HMENU();
}

int GetMenuItemCount(HMENU menu) {
    Lock lock(menus().mutex);
    Menu* m = menu_of(menu);
    return m ? m->model.count() : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Lock lock(menus().mutex);
    Menu* m = menu_of(menu);
    const MenuModel::Item* it = m ? m->model.item(position) : nullptr;
    return it && !it->submenu ? it->id : static_cast<UINT>(-1);
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int max_count, UINT flags) {
    Lock lock(menus().mutex);
    Found f = locate(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!f.menu) {
        return 0;
    }
    const MenuModel::Item& it = *f.menu->model.item(f.index);
    const std::wstring empty;
    const std::wstring& text = (it.type & (MFT_SEPARATOR | MFT_OWNERDRAW)) ? empty : it.text;
    if (!buffer || max_count <= 0) {
        return static_cast<int>(text.size());
    }
    int n = std::min(static_cast<int>(text.size()), max_count - 1);
    std::copy_n(text.begin(), n, buffer);
    buffer[n] = 0;
    return n;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    Lock lock(menus().mutex);
    Found f = locate(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!f.menu) {
        return FALSE;
    }
    std::uint64_t sub = f.menu->model.item(f.index)->submenu;
    f.menu->model.erase(f.index);
    if (sub) {
        destroy_tree(HMENU(sub), 0);
    }
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
    Lock lock(menus().mutex);
    Found f = locate(menu, item, (flags & MF_BYPOSITION) != 0);
    return f.menu && f.menu->model.erase(f.index) ? TRUE : FALSE;
}

BOOL SetMenuInfo(HMENU menu, const MENUINFO* info) {
    Lock lock(menus().mutex);
    Menu* m = menu_of(menu);
    if (!m || !info) {
        return FALSE;
    }
    if (info->fMask & MIM_MENUDATA) {
        m->model.menu_data = info->dwMenuData;
    }
    return TRUE;
}

BOOL GetMenuInfo(HMENU menu, MENUINFO* info) {
    Lock lock(menus().mutex);
    Menu* m = menu_of(menu);
    if (!m || !info) {
        return FALSE;
    }
    if (info->fMask & MIM_MENUDATA) {
        info->dwMenuData = m->model.menu_data;
    }
    return TRUE;
}

namespace {

HMENU build_menu(const std::vector<tarnix::res::MenuItemTemplate>& items, bool popup,
                 int depth) {
    HMENU h = popup ? CreatePopupMenu() : CreateMenu();
    for (const auto& t : items) {
        MENUITEMINFOW info;
        info.fMask = MIIM_ID | MIIM_TYPE | MIIM_STATE;
        info.wID = t.id;
        info.fType = t.separator ? MFT_SEPARATOR : MFT_STRING;
        info.fState = (t.grayed ? MFS_GRAYED : 0) | (t.checked ? MFS_CHECKED : 0);
        info.dwTypeData = const_cast<wchar_t*>(t.text.c_str());
        if (!t.children.empty() && depth < 16) {
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = build_menu(t.children, true, depth + 1);
        }
        InsertMenuItemW(h, static_cast<UINT>(-1), TRUE, &info);
    }
    return h;
}

}  // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    std::span<const std::uint8_t> data;
    if (!tarnix::platform::find_module_resource(instance, name, RT_MENU, data)) {
        return HMENU();
    }
    std::vector<tarnix::res::MenuItemTemplate> items;
    if (!tarnix::res::decode_menu(data, &items, nullptr)) {
        return HMENU();
    }
    return build_menu(items, false, 0);
}

}  // namespace win

// ---- Popup menus -------------------------------------------------------------------------------

namespace tarnix::platform::win_detail {

namespace {

constexpr int kSeparatorHeight = 8;
constexpr int kTextLeft = 22;
constexpr int kShortcutGap = 24;

struct Row {
    int top = 0;
    int height = 0;
};

// One open popup: the menu it shows, its window, its rows and the highlighted one.
struct Level {
    HMENU menu;
    HWND window;
    std::vector<Row> rows;
    int width = 0;
    int hot = -1;
    // A popup taller than the work area shows view_height pixels of its rows from scroll down.
    int scroll = 0;
    int view_height = 0;
};

// The one menu loop of the thread: popups may cascade.
struct Tracker {
    HWND owner;
    std::vector<Level> levels;
    bool done = false;
    UINT chosen = 0;
};

Tracker* g_tracker = nullptr;

// The menu bar whose popup is open: moving to another bar item or Left/Right switch popups.
struct BarContext {
    HWND bar;
    int current = -1;
    int count = 0;
    int switch_to = -1;
};
BarContext* g_bar = nullptr;

int bar_item_at(HWND bar, POINT screen);

MenuModel snapshot(HMENU menu) {
    MenuModel copy;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOW info;
        wchar_t text[260] = {};
        info.fMask = MIIM_ID | MIIM_TYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_DATA;
        info.dwTypeData = text;
        info.cch = 260;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
            break;
        }
        MenuModel::Item it;
        it.id = info.wID;
        it.type = info.fType;
        it.state = info.fState;
        it.submenu = info.hSubMenu.value;
        it.data = info.dwItemData;
        wchar_t full[260] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), full, 260, MF_BYPOSITION);
        it.text = full;
        copy.insert(-1, std::move(it));
    }
    return copy;
}

int text_width(HDC dc, const std::wstring& text) {
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
        }
        shown.push_back(text[i]);
    }
    SIZE ext{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &ext);
    return static_cast<int>(ext.cx);
}

// Measures the rows: owner-drawn items ask the owner (WM_MEASUREITEM).
void measure(Level& level, HWND owner) {
    MenuModel m = snapshot(level.menu);
    HDC dc = CreateCompatibleDC(HDC());
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE ag{};
    GetTextExtentPoint32W(dc, L"Ag", 2, &ag);
    int text_height = static_cast<int>(ag.cy) + 6;
    int width = 80;
    int y = 2;
    level.rows.clear();
    for (int i = 0; i < m.count(); ++i) {
        const MenuModel::Item& it = *m.item(i);
        Row row;
        row.top = y;
        if (it.type & MFT_SEPARATOR) {
            row.height = kSeparatorHeight;
        } else if (it.type & MFT_OWNERDRAW) {
            MEASUREITEMSTRUCT mi;
            mi.CtlType = ODT_MENU;
            mi.itemID = it.id;
            mi.itemData = it.data;
            SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
            row.height = static_cast<int>(std::max<UINT>(1, std::min<UINT>(mi.itemHeight, 400)));
            width = std::max(width, static_cast<int>(std::min<UINT>(mi.itemWidth, 2000)));
        } else {
            std::wstring label, shortcut;
            MenuModel::split_text(it.text, &label, &shortcut);
            int w = kTextLeft + text_width(dc, label) + 20;
            if (!shortcut.empty()) {
                w += kShortcutGap + text_width(dc, shortcut);
            }
            row.height = text_height;
            width = std::max(width, w);
        }
        y += row.height;
        level.rows.push_back(row);
    }
    DeleteDC(dc);
    level.width = width + 4;
}

int popup_height(const Level& level) {
    return level.rows.empty() ? 6 : level.rows.back().top + level.rows.back().height + 2;
}

int row_at(const Level& level, POINT client) {
    if (client.x < 0 || client.x >= level.width) {
        return -1;
    }
    client.y += level.scroll;
    for (std::size_t i = 0; i < level.rows.size(); ++i) {
        if (client.y >= level.rows[i].top &&
            client.y < level.rows[i].top + level.rows[i].height) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Level* level_of_window(HWND hwnd) {
    if (!g_tracker) {
        return nullptr;
    }
    for (Level& l : g_tracker->levels) {
        if (l.window == hwnd) {
            return &l;
        }
    }
    return nullptr;
}

void close_levels_from(std::size_t first) {
    while (g_tracker && g_tracker->levels.size() > first) {
        HWND w = g_tracker->levels.back().window;
        g_tracker->levels.pop_back();
        DestroyWindow(w);
    }
}

bool open_level(HMENU menu, int x, int y) {
    Tracker& t = *g_tracker;
    if (t.levels.size() >= 8) {
        return false;
    }
    if (!(IsMenu(menu))) {
        return false;
    }
    SendMessageW(t.owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu.value),
                 MAKELPARAM(0, FALSE));
    if (t.done || !IsWindow(t.owner)) {
        return false;
    }
    Level level;
    level.menu = menu;
    measure(level, t.owner);
    // Fitted to the work area; what does not fit scrolls (arrow keys, wheel).
    int height = popup_height(level) + 2;
    RECT work{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) && work.bottom - work.top > 2) {
        height = std::min(height, static_cast<int>(work.bottom - work.top));
        y = std::clamp(y, static_cast<int>(work.top), static_cast<int>(work.bottom) - height);
    }
    level.view_height = height - 2;
    HWND top = GetAncestor(t.owner, GA_ROOT);
    HWND popup = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"#32768", L"",
                                 WS_POPUP | WS_BORDER, x, y, level.width + 2, height, top,
                                 HMENU(), HINSTANCE(), nullptr);
    if (!popup) {
        return false;
    }
    level.window = popup;
    t.levels.push_back(std::move(level));
    ShowWindow(popup, SW_SHOWNA);
    UpdateWindow(popup);
    return true;
}

void scroll_level(Level& level, int by) {
    const int limit = std::max(0, popup_height(level) - level.view_height);
    const int next = std::clamp(level.scroll + by, 0, limit);
    if (next != level.scroll) {
        level.scroll = next;
        InvalidateRect(level.window, nullptr, TRUE);
    }
}

void show_row(Level& level, int row) {
    if (row < 0 || row >= static_cast<int>(level.rows.size())) {
        return;
    }
    const Row& r = level.rows[static_cast<std::size_t>(row)];
    if (r.top < level.scroll) {
        scroll_level(level, r.top - level.scroll);
    } else if (r.top + r.height > level.scroll + level.view_height) {
        scroll_level(level, r.top + r.height - level.scroll - level.view_height);
    }
}

// The wheel scrolls the popup under the pointer by three rows a notch.
void on_wheel(WPARAM wparam, LPARAM lparam) {
    if (!g_tracker) {
        return;
    }
    const POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
    for (std::size_t i = g_tracker->levels.size(); i-- > 0;) {
        Level& l = g_tracker->levels[i];
        RECT r;
        GetWindowRect(l.window, &r);
        if (PtInRect(&r, pt) && !l.rows.empty() && delta != 0) {
            scroll_level(l, (delta > 0 ? -3 : 3) * l.rows.front().height);
            return;
        }
    }
}

bool item_enabled(const MenuModel::Item& it) {
    return !(it.state & MFS_GRAYED);
}

// Highlights a row of a level; a sub-menu row opens its sub-menu beside it.
void set_hot(std::size_t level_index, int row) {
    Tracker& t = *g_tracker;
    if (level_index >= t.levels.size()) {
        return;
    }
    Level& l = t.levels[level_index];
    if (l.hot == row && t.levels.size() > level_index + 1) {
        return;
    }
    close_levels_from(level_index + 1);
    Level& level = t.levels[level_index];
    if (level.hot != row) {
        level.hot = row;
        InvalidateRect(level.window, nullptr, TRUE);
        show_row(level, row);
    }
    MenuModel m = snapshot(level.menu);
    const MenuModel::Item* it = m.item(row);
    if (it && it->submenu && item_enabled(*it)) {
        RECT r;
        GetWindowRect(level.window, &r);
        open_level(HMENU(it->submenu), r.right - 2,
                   r.top + level.rows[static_cast<std::size_t>(row)].top - level.scroll);
    }
}

void choose(std::size_t level_index, int row) {
    Tracker& t = *g_tracker;
    if (level_index >= t.levels.size()) {
        return;
    }
    MenuModel m = snapshot(t.levels[level_index].menu);
    const MenuModel::Item* it = m.item(row);
    if (!it || (it->type & MFT_SEPARATOR) || !item_enabled(*it)) {
        return;
    }
    if (it->submenu) {
        set_hot(level_index, row);
        if (t.levels.size() > level_index + 1) {
            Level& sub = t.levels[level_index + 1];
            MenuModel sm = snapshot(sub.menu);
            sub.hot = sm.next_selectable(-1, 1);
            InvalidateRect(sub.window, nullptr, TRUE);
        }
        return;
    }
    t.chosen = it->id;
    t.done = true;
}

void paint_popup(HWND hwnd) {
    Painter p(hwnd, WM_CTLCOLORSTATIC);
    FillRect(p.dc, &p.client, GetSysColorBrush(COLOR_MENU));
    Level* level = level_of_window(hwnd);
    if (!level) {
        return;
    }
    SelectObject(p.dc, GetStockObject(DEFAULT_GUI_FONT));
    MenuModel m = snapshot(level->menu);
    for (int i = 0; i < m.count() && i < static_cast<int>(level->rows.size()); ++i) {
        const MenuModel::Item& it = *m.item(i);
        const Row& row = level->rows[static_cast<std::size_t>(i)];
        const int top = row.top - level->scroll;
        RECT r{1, top, p.client.right - 1, top + row.height};
        // Long menus (thousands of fonts) draw only the rows in view.
        if (r.bottom <= p.client.top || r.top >= p.client.bottom) {
            continue;
        }
        bool hot = i == level->hot;
        bool enabled = item_enabled(it);
        if (it.type & MFT_SEPARATOR) {
            RECT line{r.left + 2, r.top + row.height / 2 - 1, r.right - 2, r.top + row.height / 2};
            FillRect(p.dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
            continue;
        }
        if (it.type & MFT_OWNERDRAW) {
            DRAWITEMSTRUCT di;
            di.CtlType = ODT_MENU;
            di.itemID = it.id;
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = (hot ? ODS_SELECTED : 0) | (enabled ? 0 : (ODS_GRAYED | ODS_DISABLED)) |
                           ((it.state & MFS_CHECKED) ? ODS_CHECKED : 0);
            di.hwndItem = HWND(level->menu.value);
            di.hDC = p.dc;
            di.rcItem = r;
            di.itemData = it.data;
            SendMessageW(g_tracker->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di));
            continue;
        }
        if (hot) {
            FillRect(p.dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(p.dc, GetSysColor(!enabled ? COLOR_GRAYTEXT
                                                : (hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT)));
        if (it.state & MFS_CHECKED) {
            // A tick: two short strokes.
            HBRUSH ink = GetSysColorBrush(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
            int cx = r.left + 8;
            int cy = (r.top + r.bottom) / 2;
            for (int k = 0; k < 3; ++k) {
                RECT a{cx - 3 + k, cy - 1 + k, cx - 2 + k, cy + 1 + k};
                FillRect(p.dc, &a, ink);
            }
            for (int k = 0; k < 5; ++k) {
                RECT b{cx + k, cy + 1 - k, cx + 1 + k, cy + 3 - k};
                FillRect(p.dc, &b, ink);
            }
        }
        std::wstring label, shortcut;
        MenuModel::split_text(it.text, &label, &shortcut);
        RECT text{r.left + kTextLeft, r.top, r.right - 12, r.bottom};
        DrawTextW(p.dc, label.c_str(), static_cast<int>(label.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!shortcut.empty()) {
            DrawTextW(p.dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &text,
                      DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (it.submenu) {
            draw_arrow_button(p.dc, RECT{r.right - 12, r.top + 2, r.right - 2, r.bottom - 2}, 3,
                              false, enabled);
        }
    }
}

// Mouse input arrives at the first popup (it holds the grab); it is routed by screen position.
void on_mouse(HWND hwnd, UINT message, LPARAM lparam) {
    if (!g_tracker) {
        return;
    }
    POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ClientToScreen(hwnd, &pt);
    for (std::size_t i = g_tracker->levels.size(); i-- > 0;) {
        Level& l = g_tracker->levels[i];
        RECT r;
        GetWindowRect(l.window, &r);
        if (!PtInRect(&r, pt)) {
            continue;
        }
        POINT client = pt;
        ScreenToClient(l.window, &client);
        int row = row_at(l, client);
        if (message == WM_MOUSEMOVE) {
            if (row >= 0 && row != l.hot) {
                set_hot(i, row);
            }
        } else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) {
            if (row >= 0) {
                choose(i, row);
            }
        }
        return;
    }
    // Over the menu bar the pointer picks another of its popups; a press on the open item's
    // own title closes it.
    if (g_bar) {
        int item = bar_item_at(g_bar->bar, pt);
        if (item >= 0) {
            if (item != g_bar->current && (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN)) {
                g_bar->switch_to = item;
                g_tracker->done = true;
            } else if (item == g_bar->current && message == WM_LBUTTONDOWN) {
                g_tracker->done = true;
            }
            return;
        }
    }
    // A press outside every popup dismisses the menu.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        g_tracker->done = true;
    }
}

// Keys of the loop: arrows move, Enter chooses, Esc closes a level, mnemonics choose.
void on_key(UINT message, WPARAM key) {
    Tracker& t = *g_tracker;
    std::size_t li = t.levels.size() - 1;
    Level& l = t.levels[li];
    MenuModel m = snapshot(l.menu);
    if (message == WM_CHAR) {
        int at = m.find_mnemonic(static_cast<wchar_t>(key));
        if (at >= 0) {
            set_hot(li, at);
            choose(li, at);
        }
        return;
    }
    switch (key) {
        case VK_ESCAPE:
            if (li == 0) {
                t.done = true;
            } else {
                close_levels_from(li);
            }
            break;
        case VK_UP:
        case VK_DOWN: {
            int next = m.next_selectable(l.hot, key == VK_UP ? -1 : 1);
            if (next >= 0) {
                close_levels_from(li + 1);
                l.hot = next;
                InvalidateRect(l.window, nullptr, TRUE);
                show_row(l, next);
            }
            break;
        }
        case VK_RIGHT:
            if (const MenuModel::Item* it = m.item(l.hot); it && it->submenu) {
                choose(li, l.hot);
            } else if (g_bar && g_bar->count > 0) {
                g_bar->switch_to = (g_bar->current + 1) % g_bar->count;
                t.done = true;
            }
            break;
        case VK_LEFT:
            if (li > 0) {
                close_levels_from(li);
            } else if (g_bar && g_bar->count > 0) {
                g_bar->switch_to = (g_bar->current + g_bar->count - 1) % g_bar->count;
                t.done = true;
            }
            break;
        case VK_RETURN:
        case VK_SPACE:
            choose(li, l.hot);
            break;
        default:
            break;
    }
}

// ---- The menu bar: a strip at the top of a top-level's client area ----

constexpr int kBarGap = 16;

struct BarData : ControlData {
    HMENU menu;
    int hot = -1;
    bool keyboard = false;
};

std::vector<RECT> bar_layout(HWND bar, HMENU menu) {
    std::vector<RECT> rects;
    RECT client;
    GetClientRect(bar, &client);
    HDC dc = CreateCompatibleDC(HDC());
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    MenuModel m = snapshot(menu);
    int x = 4;
    for (int i = 0; i < m.count(); ++i) {
        int w = text_width(dc, m.item(i)->text) + kBarGap;
        rects.push_back(RECT{x, 0, x + w, client.bottom});
        x += w;
    }
    DeleteDC(dc);
    return rects;
}

int bar_item_at(HWND bar, POINT screen) {
    auto data = control_data<BarData>(bar);
    if (!data || !IsWindow(bar)) {
        return -1;
    }
    POINT p = screen;
    ScreenToClient(bar, &p);
    std::vector<RECT> rects = bar_layout(bar, data->menu);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (PtInRect(&rects[i], p)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void paint_bar(HWND bar) {
    Painter p(bar, WM_CTLCOLORSTATIC);
    FillRect(p.dc, &p.client, GetSysColorBrush(COLOR_MENU));
    auto data = control_data<BarData>(bar);
    if (!data) {
        return;
    }
    SelectObject(p.dc, GetStockObject(DEFAULT_GUI_FONT));
    MenuModel m = snapshot(data->menu);
    std::vector<RECT> rects = bar_layout(bar, data->menu);
    for (int i = 0; i < m.count() && i < static_cast<int>(rects.size()); ++i) {
        const MenuModel::Item& it = *m.item(i);
        RECT r = rects[static_cast<std::size_t>(i)];
        bool hot = i == data->hot;
        if (hot) {
            FillRect(p.dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(p.dc, GetSysColor(!item_enabled(it) ? COLOR_GRAYTEXT
                                                         : (hot ? COLOR_HIGHLIGHTTEXT
                                                                : COLOR_MENUTEXT)));
        DrawTextW(p.dc, it.text.c_str(), static_cast<int>(it.text.size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    RECT line{p.client.left, p.client.bottom - 1, p.client.right, p.client.bottom};
    FillRect(p.dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
}

void set_bar_hot(HWND bar, int hot) {
    if (auto data = control_data<BarData>(bar); data && data->hot != hot) {
        data->hot = hot;
        InvalidateRect(bar, nullptr, TRUE);
        UpdateWindow(bar);
    }
}

// Opens the popups of the bar from item index on, following the pointer and Left/Right from
// one to the next; the chosen command goes to the top-level window.
void track_bar(HWND bar, int index, bool select_first) {
    auto data = control_data<BarData>(bar);
    HWND top = GetParent(bar);
    if (!data || g_tracker || g_bar || !top) {
        return;
    }
    BarContext context;
    context.bar = bar;
    context.count = GetMenuItemCount(data->menu);
    int current = index;
    UINT chosen = 0;
    while (current >= 0 && current < context.count && IsWindow(bar)) {
        set_bar_hot(bar, current);
        HMENU sub = GetSubMenu(data->menu, current);
        if (!sub) {
            chosen = GetMenuItemID(data->menu, current);
            break;
        }
        std::vector<RECT> rects = bar_layout(bar, data->menu);
        POINT at{rects[static_cast<std::size_t>(current)].left,
                 rects[static_cast<std::size_t>(current)].bottom};
        ClientToScreen(bar, &at);
        context.current = current;
        context.switch_to = -1;
        g_bar = &context;
        if (select_first) {
            // Opened from the keyboard: the first item is highlighted at once.
            PostMessageW(top, WM_KEYDOWN, VK_DOWN, 0);
        }
        chosen = static_cast<UINT>(TrackPopupMenu(sub, TPM_RETURNCMD, at.x, at.y, 0, top,
                                                   nullptr));
        g_bar = nullptr;
        if (chosen != 0) {
            break;
        }
        current = context.switch_to;
    }
    if (IsWindow(bar)) {
        set_bar_hot(bar, -1);
    }
    if (chosen != 0 && IsWindow(top)) {
        PostMessageW(top, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    }
}

// Keyboard mode after Alt or F10: Left and Right move, Down or Enter opens, a mnemonic opens
// its item, Esc or Alt leaves; a click anywhere leaves too.
void run_bar_keyboard(HWND bar) {
    auto data = control_data<BarData>(bar);
    if (!data || g_tracker || g_bar) {
        return;
    }
    int count = GetMenuItemCount(data->menu);
    if (count <= 0) {
        return;
    }
    int hot = 0;
    set_bar_hot(bar, hot);
    MSG msg;
    for (;;) {
        if (!IsWindow(bar) || !GetMessageW(&msg, HWND(), 0, 0)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
            }
            break;
        }
        if (CallMsgFilterW(&msg, MSGF_MENU)) {
            continue;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            WPARAM key = msg.wParam;
            if (key == VK_LEFT || key == VK_RIGHT) {
                hot = (hot + (key == VK_LEFT ? count - 1 : 1)) % count;
                set_bar_hot(bar, hot);
            } else if (key == VK_DOWN || key == VK_RETURN || key == VK_SPACE) {
                set_bar_hot(bar, -1);
                track_bar(bar, hot, true);
                return;
            } else if (key == VK_ESCAPE || key == VK_MENU || key == VK_F1 + 9) {
                break;
            }
            TranslateMessage(&msg);
            continue;
        }
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            int at = snapshot(data->menu).find_mnemonic(static_cast<wchar_t>(msg.wParam));
            if (at >= 0) {
                set_bar_hot(bar, -1);
                track_bar(bar, at, true);
                return;
            }
            continue;
        }
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
            continue;
        }
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN) {
            set_bar_hot(bar, -1);
            DispatchMessageW(&msg);
            return;
        }
        DispatchMessageW(&msg);
    }
    set_bar_hot(bar, -1);
}

HWND bar_of(HWND top) {
    for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (is_class(c, L"#32768bar")) {
            return c;
        }
    }
    return HWND();
}

}  // namespace

LRESULT menu_bar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_LBUTTONDOWN: {
            POINT pt{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            ClientToScreen(hwnd, &pt);
            int item = bar_item_at(hwnd, pt);
            if (item >= 0) {
                track_bar(hwnd, item, false);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_bar(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

bool menu_bar_key(HWND top, wchar_t mnemonic) {
    HWND bar = bar_of(GetAncestor(top, GA_ROOT));
    if (!bar) {
        return false;
    }
    if (mnemonic == 0) {
        run_bar_keyboard(bar);
        return true;
    }
    auto data = control_data<BarData>(bar);
    int at = data ? snapshot(data->menu).find_mnemonic(mnemonic) : -1;
    if (at < 0) {
        return false;
    }
    track_bar(bar, at, true);
    return true;
}

LRESULT menu_popup_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
            on_mouse(hwnd, message, lparam);
            return 0;
        case WM_MOUSEWHEEL:
            on_wheel(wparam, lparam);
            return 0;
        case WM_CAPTURECHANGED:
            if (g_tracker && !g_tracker->levels.empty() && g_tracker->levels[0].window == hwnd) {
                g_tracker->done = true;
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint_popup(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

}  // namespace tarnix::platform::win_detail

namespace win {

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    using namespace tarnix::platform::win_detail;
    // One menu loop at a time; a window that is gone cannot own a menu.
    if (g_tracker || !IsMenu(menu) || !IsWindow(owner)) {
        return FALSE;
    }
    Tracker tracker;
    tracker.owner = owner;
    g_tracker = &tracker;
    SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
    HWND active = GetActiveWindow();
    HWND previous_capture = GetCapture();
    if (open_level(menu, x, y)) {
        SetCapture(tracker.levels[0].window);
    } else {
        tracker.done = true;
    }
    MSG msg;
    while (!tracker.done) {
        if (!IsWindow(owner) || GetActiveWindow() != active) {
            break;  // the owner went away or another window took the focus
        }
        if (!GetMessageW(&msg, HWND(), 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (CallMsgFilterW(&msg, MSGF_MENU)) {
            continue;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            if (!tracker.levels.empty()) {
                on_key(msg.message, msg.wParam);
            }
            TranslateMessage(&msg);
            continue;
        }
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            if (!tracker.levels.empty()) {
                on_key(WM_CHAR, msg.wParam);
            }
            continue;
        }
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
            continue;
        }
        if (msg.message == WM_CANCELMODE) {
            break;
        }
        DispatchMessageW(&msg);
    }
    UINT chosen = tracker.done ? tracker.chosen : 0;
    HWND first = tracker.levels.empty() ? HWND() : tracker.levels[0].window;
    if (first && GetCapture() == first) {
        // Released before the popups go, so their loss of the grab is not read as a dismissal.
        g_tracker = nullptr;
        ReleaseCapture();
        g_tracker = &tracker;
    }
    close_levels_from(0);
    g_tracker = nullptr;
    if (previous_capture && IsWindow(previous_capture)) {
        SetCapture(previous_capture);
    }
    // A command for an owner that no longer exists is dropped rather than reported.
    if (!IsWindow(owner)) {
        return FALSE;
    }
    SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    if (flags & TPM_RETURNCMD) {
        return static_cast<BOOL>(chosen);
    }
    if (chosen == 0) {
        return FALSE;
    }
    PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

BOOL EndMenu() {
    if (!tarnix::platform::win_detail::g_tracker) {
        return FALSE;
    }
    tarnix::platform::win_detail::g_tracker->done = true;
    tarnix::platform::win_detail::g_tracker->chosen = 0;
    return TRUE;
}

BOOL SetMenu(HWND top, HMENU menu) {
    using namespace tarnix::platform::win_detail;
    if (!IsWindow(top) || (GetWindowLongW(top, GWL_STYLE) & WS_CHILD)) {
        return FALSE;
    }
    HWND bar = bar_of(top);
    if (!menu) {
        if (bar) {
            DestroyWindow(bar);
        }
        return TRUE;
    }
    if (!IsMenu(menu)) {
        return FALSE;
    }
    if (!bar) {
        // Wider than any screen: the parent's client area clips it to its own width.
        bar = CreateWindowExW(0, L"#32768bar", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0x4000,
                              GetSystemMetrics(SM_CYMENU), top, HMENU(), HINSTANCE(), nullptr);
        if (!bar) {
            return FALSE;
        }
        SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (auto data = control_data<BarData>(bar)) {
        data->menu = menu;
        data->hot = -1;
    }
    InvalidateRect(bar, nullptr, TRUE);
    return TRUE;
}

HMENU GetMenu(HWND top) {
    using namespace tarnix::platform::win_detail;
    HWND bar = IsWindow(top) ? bar_of(top) : HWND();
    auto data = bar ? control_data<BarData>(bar) : nullptr;
    return data ? data->menu : HMENU();
}

BOOL DrawMenuBar(HWND top) {
    using namespace tarnix::platform::win_detail;
    HWND bar = IsWindow(top) ? bar_of(top) : HWND();
    if (!bar) {
        return FALSE;
    }
    InvalidateRect(bar, nullptr, TRUE);
    return TRUE;
}

}  // namespace win
