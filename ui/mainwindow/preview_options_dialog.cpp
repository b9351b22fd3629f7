// The preview options window: one settings value per check box.
#include "ui/mainwindow/preview_options_dialog.h"

#include "core/settings/app_settings.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

struct Box {
    int id;
    bool CQB_AppSettings::*value;
};

constexpr Box kBoxes[] = {
    {2020, &CQB_AppSettings::show_preview_cut},
    {2021, &CQB_AppSettings::show_preview_draw},
    {1507, &CQB_AppSettings::show_preview_pen_colors},
    {2022, &CQB_AppSettings::show_preview_score},
    {2023, &CQB_AppSettings::show_preview_print},
    {1169, &CQB_AppSettings::show_preview_reg_marks},
    {1505, &CQB_AppSettings::show_preview_print_margins},
    {1506, &CQB_AppSettings::show_preview_nodes},
};

}  // namespace

bool CQB_VemoPreviewOptionsDialog4::OnInitDialog() {
    LoadValues();
    return true;
}

void CQB_VemoPreviewOptionsDialog4::LoadValues() {
    const CQB_AppSettings& settings = GetAppSettings();
    for (const Box& box : kBoxes) {
        ::win::CheckDlgButton(GetHwnd(), box.id,
                              settings.*box.value ? ::win::BST_CHECKED : ::win::BST_UNCHECKED);
    }
}

bool CQB_VemoPreviewOptionsDialog4::StoreValues() {
    CQB_AppSettings& settings = GetAppSettings();
    for (const Box& box : kBoxes) {
        settings.*box.value = ::win::IsDlgButtonChecked(GetHwnd(), box.id) == ::win::BST_CHECKED;
    }
    return true;
}

bool CQB_VemoPreviewOptionsDialog4::OnCommand(int command_id, ::win::MSG*) {
    if (command_id == kDoneButton) {
        RememberPositionAndClose();
        return true;
    }
    for (const Box& box : kBoxes) {
        if (box.id == command_id) {
            GetAppSettings().*box.value =
                ::win::IsDlgButtonChecked(GetHwnd(), box.id) == ::win::BST_CHECKED;
            workspace_.RedrawCanvas(0);
            return true;
        }
    }
    return false;
}

void CQB_VemoPreviewOptionsDialog4::RememberPositionAndClose() {
    ::win::WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (::win::GetWindowPlacement(GetHwnd(), &placement)) {
        CQB_AppSettings& settings = GetAppSettings();
        settings.preview_window_x = placement.rcNormalPosition.left;
        settings.preview_window_y = placement.rcNormalPosition.top;
    }
    workspace_.LeavePreviewMode(true);
}
