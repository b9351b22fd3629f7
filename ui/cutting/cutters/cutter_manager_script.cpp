// The cutter manager's script steps.
#include "ui/cutting/cutters/cutter_manager_script.h"

#include <sstream>

#include "core/text/wstring.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "cutting/catalogue/cutter_settings.h"
#include "cutting/marks/reg_marks_base.h"
#include "platform/win/common_controls.h"
#include "platform/win/dialog.h"
#include "platform/win/list_controls.h"
#include "platform/win/message.h"
#include "platform/win/win_defs.h"
#include "platform/win/window.h"

using namespace ::win;

namespace tarnix::ui {

namespace {

// The dialog's item, else the first of that id in a pane the dialog embeds.
HWND find_dialog_item(HWND dialog, int item) {
    if (!dialog) {
        return HWND();
    }
    if (HWND direct = GetDlgItem(dialog, item)) {
        return direct;
    }
    struct Search {
        int item;
        HWND found;
    } search{item, HWND()};
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(param);
            if (GetDlgCtrlID(child) != wanted->item) {
                return TRUE;
            }
            wanted->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

bool choose_dialog_entry(HWND dialog, int item, int index) {
    HWND list = find_dialog_item(dialog, item);
    if (!list || SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0) != index) {
        return false;
    }
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(item, CBN_SELCHANGE), handle_param(list));
    return true;
}

bool click_dialog_row(HWND dialog, int item, int index) {
    HWND list = dialog ? GetDlgItem(dialog, item) : HWND();
    const int rows = list ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    if (index < 0 || index >= rows) {
        return false;
    }
    // A click selects its row alone, in a list of several selectable rows too.
    LVITEMW state;
    state.state = 0;
    state.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&state));
    NMHDR header{list, static_cast<UINT_PTR>(item), NM_CLICK};
    SendMessageW(dialog, WM_NOTIFY, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&header));
    return true;
}

std::string user_cutters_report() {
    CQB_VemoCutterRegistry* list = FindCutterRegistry(tarnix::cutting::kUserCutterRegistryId);
    std::ostringstream out;
    if (list == nullptr || list->GetCutterCount() == 0) {
        return "none\n";
    }
    for (CQB_VemoCutter* maker : list->GetCutters()) {
        CQB_WString name;
        maker->GetName(name);
        out << name.ToUtf8StdString() << " model " << maker->GetCurrentModel()
            << (maker == list->GetCurrentCutter() ? " current" : "") << "\n";
    }
    return out.str();
}

std::string current_model_settings_report() {
    CQB_VemoCutter* cutter = GetUserCurrentCutter();
    const CQB_VemoCutterSettings* model = cutter != nullptr ? cutter->GetModelSettings() : nullptr;
    if (model == nullptr) {
        return "none\n";
    }
    std::ostringstream out;
    out << "options " << model->dialog_options << "\nresolution " << model->x_resolution << " "
        << model->y_resolution << "\nbaud " << model->comm_settings.baudRate << "\njog "
        << model->jog_values[2] << " " << model->jog_values[3] << "\nsurface "
        << model->tool_surface_height << "\nscoring " << model->scoring_pressure << "\n";
    if (const CQB_VemoRegMarksBase* marks = cutter->GetRegMarks()) {
        out << "marks " << model->regmark_layout << " " << marks->GetOffset() << " "
            << marks->GetSize() << " " << marks->GetThickness() << " " << marks->GetOffsetType()
            << " " << (marks->GetUseBarcode() ? 1 : 0) << "\n";
    }
    out << "laser " << model->laser_offset_x << " " << model->laser_offset_y << "\n";
    return out.str();
}

}  // namespace tarnix::ui
