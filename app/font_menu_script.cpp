// The font menu's script steps.
#include "app/font_menu_script.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/draw/image.h"
#include "core/draw/memory_canvas.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/gdi/gdi.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "ui/canvas/control_mat.h"
#include "ui/dialogs/fonts/font_menu.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

using namespace ::win;

namespace tarnix::app {

namespace {

constexpr int kRowWidth = 300;
constexpr int kRowHeight = 20;
constexpr int kMaxRows = 64;

}  // namespace

bool write_font_menu(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path) {
    CQB_VemoFontMenu* menu = workspace.GetFontMenu();
    std::ofstream out(path.GetPathUtf8(), std::ios::binary);
    if (menu == nullptr || !menu->GetHandle() || !out) {
        return false;
    }
    // Owner-drawn items show no text of their own: the names are their entries' fonts.
    for (int i = 0; i < GetMenuItemCount(menu->GetHandle()); ++i) {
        const CQB_VemoFontListItem* entry = menu->GetPainter().GetAt(i);
        const CQB_VemoFont* font = entry ? entry->GetFont() : nullptr;
        out << GetMenuItemID(menu->GetHandle(), i) << '\t'
            << CQB_WString(font ? font_display_name(*font) : L"").ToUtf8StdString() << '\n';
    }
    return static_cast<bool>(out);
}

bool write_font_menu_png(CQB_VemoWorkspaceUI& workspace, HWND main, int rows, int hot,
                         const CQB_FilePath& path) {
    CQB_VemoFontMenu* menu = workspace.GetFontMenu();
    if (menu == nullptr || !menu->GetHandle() || !main) {
        return false;
    }
    rows = std::clamp(std::min(rows, GetMenuItemCount(menu->GetHandle())), 0, kMaxRows);
    if (rows == 0) {
        return false;
    }
    const int height = rows * kRowHeight;
    CQB_MemoryCanvas canvas;
    BITMAP bits{};
    if (!canvas.Create(kRowWidth, height, 32) ||
        GetObjectW(canvas.record->bitmap, sizeof(bits), &bits) == 0 || !bits.bmBits) {
        return false;
    }
    const HDC dc = canvas.record->dc;
    const HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const RECT all{0, 0, kRowWidth, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    for (int i = 0; i < rows; ++i) {
        MENUITEMINFOW item;
        item.fMask = MIIM_ID | MIIM_DATA;
        if (!GetMenuItemInfoW(menu->GetHandle(), static_cast<UINT>(i), TRUE, &item)) {
            continue;
        }
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_MENU;
        draw.itemID = item.wID;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = i == hot ? ODS_SELECTED : 0;
        draw.hwndItem = HWND(menu->GetHandle().value);
        draw.hDC = dc;
        draw.rcItem = RECT{0, i * kRowHeight, kRowWidth, (i + 1) * kRowHeight};
        draw.itemData = item.dwItemData;
        SendMessageW(main, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    }
    GdiFlush();
    auto* pixels = static_cast<std::uint8_t*>(bits.bmBits);
    for (int i = 0; i < kRowWidth * height; ++i) {
        pixels[i * 4 + 3] = 255;
    }
    PngSurfaceData surface;
    surface.width = kRowWidth;
    surface.height = height;
    surface.bits_per_pixel = 32;
    surface.pixels = pixels;
    surface.unpremultiply = 0;
    const bool written = WritePngFile(surface, path);
    SelectObject(dc, old_font);
    return written;
}

namespace {

void font_menu_verb(script::Step& s) {
    int rows = 0;
    int hot = -1;
    if (s.verb == "font-menu-png" && !(s.line >> rows >> hot)) {
        std::cerr << "tarnix: font-menu-png needs a row count and a selected row\n";
        return;
    }
    const std::string path = s.rest();
    CQB_VemoWorkspaceUI* workspace = script::main_workspace(s.main);
    const bool written =
        workspace && (s.verb == "font-menu" ? write_font_menu(*workspace, script::script_path(path))
                                            : write_font_menu_png(*workspace, s.main, rows, hot,
                                                                  script::script_path(path)));
    if (!written) {
        script::cannot_write(path);
    }
}

const script::VerbTable kFontMenuVerbs{
    "Font menu",
    "`command 7000+N` picks font N of the Text menu.",
    {{"font-menu", "font-menu PATH", font_menu_verb,
      "writes the Text menu's Font items (\"ID<TAB>name\" lines, 7000 + N for font N)"},
     {"font-menu-png", "font-menu-png ROWS HOT PATH", font_menu_verb,
      "its first ROWS rows as the open menu paints them, row HOT selected"}}};

}  // namespace

}  // namespace tarnix::app
