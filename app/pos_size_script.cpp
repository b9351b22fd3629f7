// Script steps of the Position and size section.
#include "app/pos_size_script.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "app/section_script_steps.h"
#include "core/files/file_path.h"
#include "core/settings/app_settings.h"
#include "core/text/wstring.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "resources/command_ids.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"
#include "ui/panels/properties/pos_size_section.h"

using namespace ::win;
using PosSizeSection = CQB_VemoPropertiesSectionUI4PosSize;

namespace tarnix::app {

namespace {

constexpr unsigned kAlignToPageItem = cmd::kObjectAlignmentAlignToPage;
constexpr unsigned kAlignToSelectionItem = cmd::kObjectAlignmentAlignToSelection;

bool checked(HMENU bar, unsigned item) {
    return bar && (GetMenuState(bar, item, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

PosSizeSection* section_of(CQB_VemoWorkspaceUI& workspace) {
    return shown_section(workspace.GetPositionSection());
}

}  // namespace

bool write_pos_size(CQB_VemoWorkspaceUI& workspace, const CQB_FilePath& path) {
    PosSizeSection* section = section_of(workspace);
    if (!section) {
        return false;
    }
    std::ofstream out(path.GetPathUtf8());
    const std::pair<const char*, PosSizeSection::Item> boxes[] = {{"x", PosSizeSection::kXBox},
                                                           {"y", PosSizeSection::kYBox},
                                                           {"w", PosSizeSection::kWidthBox},
                                                           {"h", PosSizeSection::kHeightBox}};
    for (const auto& [name, item] : boxes) {
        out << name << " " << utf8(section->Box(item).GetText()) << "\n";
    }
    const HWND x_box = section->Box(PosSizeSection::kXBox).GetHwnd();
    const HMENU bar = workspace.GetHwnd() ? GetMenu(workspace.GetHwnd()) : HMENU();
    out << "keep " << (section->KeepProportionsBox().GetCheck() ? 1 : 0) << "\ntarget "
        << section->AlignTargetList().GetSelection() << "\nenabled "
        << (x_box && IsWindowEnabled(x_box) ? 1 : 0) << "\nreference "
        << GetAppSettings().position_reference_point << "\nmenu page "
        << (checked(bar, kAlignToPageItem) ? 1 : 0) << " selection "
        << (checked(bar, kAlignToSelectionItem) ? 1 : 0) << "\n";
    return static_cast<bool>(out);
}

bool type_pos_size(CQB_VemoWorkspaceUI& workspace, int item, const std::string& text) {
    PosSizeSection* section = section_of(workspace);
    if (!section || item < PosSizeSection::kXBox || item > PosSizeSection::kHeightBox) {
        return false;
    }
    const HWND box = section->Box(static_cast<PosSizeSection::Item>(item)).GetHwnd();
    type_into_box(*section, box, text);
    return true;
}

bool press_pos_size(CQB_VemoWorkspaceUI& workspace, int item, int value) {
    PosSizeSection* section = section_of(workspace);
    if (!section) {
        return false;
    }
    HWND control = GetDlgItem(section->GetHwnd(), item);
    if (!control) {
        return false;
    }
    if (item == CQB_VemoControlPropertiesPosition::kItemId) {
        // The centre of the cell, as a click there lands.
        RECT client{};
        GetClientRect(control, &client);
        const int column = value % 3;
        const int row = value / 3;
        const int x = (client.right - client.left) * (2 * column + 1) / 6;
        const int y = (client.bottom - client.top) * (2 * row + 1) / 6;
        const LPARAM at = MAKELPARAM(x, y);
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(control, WM_LBUTTONUP, 0, at);
        return value >= 0 && value <= 8;
    }
    if (item == PosSizeSection::kAlignTarget) {
        return choose_in_list(*section, section->AlignTargetList(), item, value);
    }
    if (item == PosSizeSection::kKeepProportions) {
        section->KeepProportionsBox().SetCheck(!section->KeepProportionsBox().GetCheck());
    } else if (!section->Button(item)) {
        return false;
    }
    notify_section(section->GetHwnd(), item, BN_CLICKED, control);
    return true;
}

namespace {

void pos_size_verb(script::Step& s) {
    static constexpr SectionVerbs kSection{"pos-size", "Position and size", write_pos_size,
                                           type_pos_size, press_pos_size};
    run_section_verb(s, kSection);
}

const script::VerbTable kPosSizeVerbs{
    "Position and size section",
    "",
    {{"pos-size", "pos-size PATH", pos_size_verb, "writes the Position and size section"},
     {"pos-size-type", "pos-size-type ITEM TEXT", pos_size_verb,
      "TEXT typed into a box and committed"},
     {"pos-size-press", "pos-size-press ITEM [VALUE]", pos_size_verb,
      "a button, the keep-proportions box, an align target entry or a reference picker cell"}}};

}  // namespace

}  // namespace tarnix::app
