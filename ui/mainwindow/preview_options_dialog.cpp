// The preview options window: one settings value per check box.
#include "ui/mainwindow/preview_options_dialog.h"

#include "core/settings/app_settings.h"
#include "document/doc/cutter_queries.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "ui/mainwindow/preview_mode.h"
#include "ui/mainwindow/workspace_ui.h"

namespace {

constexpr int kPreviewScoreBox = 2022;
constexpr int kPreviewScoreSwatch = 2;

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
    BindControls();
    FillLists();
    LoadValues();
    return true;
}

bool CQB_VemoPreviewOptionsDialog4::BindControls() {
    bool bound = true;
    for (int i = 0; i < kSwatchCount; ++i) {
        bound = AttachControl(Swatch(i), kSwatchIds[static_cast<std::size_t>(i)]) && bound;
    }
    return bound;
}

void CQB_VemoPreviewOptionsDialog4::FillLists() {
    // Cut red, draw blue, score green, printable black.
    constexpr double kRgb[kSwatchCount][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}};
    for (int i = 0; i < kSwatchCount; ++i) {
        CQB_Color& color = swatch_colors_[static_cast<std::size_t>(i)];
        const double* rgb = kRgb[i];
        color.SetRgb(rgb[0], rgb[1], rgb[2]);
        color.alpha = 1;
        color.model = CQB_Color::kModelRgb;
        Swatch(i).SetBackground(color);
        Swatch(i).Clear(color);
    }
    Swatch(kPreviewScoreSwatch).Enable(false);
    if (const ::win::HWND score = ::win::GetDlgItem(GetHwnd(), kPreviewScoreBox)) {
        ::win::EnableWindow(score, 0);
    }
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
    if (command_id == kDoneButton || command_id == ::win::IDCANCEL) {
        RememberPositionAndClose();
        return true;
    }
    for (const Box& box : kBoxes) {
        if (box.id == command_id) {
            CQB_AppSettings& settings = GetAppSettings();
            settings.*box.value =
                ::win::IsDlgButtonChecked(GetHwnd(), box.id) == ::win::BST_CHECKED;
            // The canvas draws with the new bits before it redraws, so the change shows at once.
            workspace_.SetCanvasViewFlags(tarnix::ui::ComputeCanvasViewFlags(
                settings, GetActiveCutterSettings() != nullptr));
            workspace_.RedrawCanvas(0);
            return true;
        }
    }
    return false;
}

bool CQB_VemoPreviewOptionsDialog4::OnClose() {
    RememberPositionAndClose();
    return true;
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
