// The Cutter menu's commands: the cutter's windows, the mat and the mat and material sizes.
#include "core/settings/app_settings.h"
#include "resources/command_ids.h"
#include "ui/mainwindow/commands/command_modules.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::ui {

void CommandModules::cutter(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace) {
    using W = CQB_VemoWorkspaceUI;
    static const CommandRow<W> kRows[] = {
        {cmd::kCutterCutWith, [](W& w) { w.OnCutWith(); }, {}, 792},
        {cmd::kCutterPreview, [](W& w) { w.OnPreview(GetAppSettings().show_preview_nodes); }, {}, 797},
        {cmd::kCutterLaserCalibrationSetup, [](W& w) { w.OnLaserCalibration(); }},
        {cmd::kCutterPrint2Cut, [](W& w) { w.OnPrintToCut(); }},
        {cmd::kCutterLaserCutPreview, [](W& w) { w.OnLaserCutPreview(); }},
        {cmd::kCutterManageCutters, [](W& w) { w.OnManageCutters(); }},
        {cmd::kCutterTabletConnection, [](W& w) { w.OnTabletConnection(); }},
        {cmd::kCutterOriginCalibrationSetup, [](W& w) { w.OnOriginCalibration(); }},
        {cmd::kCutterLoadMat, [](W& w) { w.OnLoadMat(true); }},
        {cmd::kCutterUnloadMat, [](W& w) { w.OnLoadMat(false); }},
        {cmd::kCutterMyCutterCutterSettings, [](W& w) { w.OnCutterSettings(); }},
        {cmd::kCutterLoadUnloadMat, [](W& w) { w.OnToggleMat(); }},
    };
    AddCommandRows(registry, workspace, kRows);
}

void CommandModules::cutter(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window) {
    static constexpr unsigned kMatSizes[] = {
        cmd::kCutterMatSize12x6,         cmd::kCutterMatSize12x12,
        cmd::kCutterMatSize12x24,        cmd::kCutterMatSize24x24,
        cmd::kCutterMatSize8_5x11,       cmd::kCutterMatSizeA3_29_7x42Cm,
        cmd::kCutterMatSizeA4_21x29_7Cm, cmd::kCutterMatSize10x8,
        cmd::kCutterMatSize10_5x7_5,     cmd::kCutterMatSizeCustom};
    registry.add_each(kMatSizes, [&window](unsigned id) { window.OnMatSizeCommand(id); });
    static constexpr unsigned kMaterialSizes[] = {
        cmd::kCutterMaterialSize12x12, cmd::kCutterMaterialSize8_5x11,
        cmd::kCutterMaterialSize8x8,   cmd::kCutterMaterialSize6x6,
        cmd::kCutterMaterialSizeA4,    cmd::kCutterMaterialSize12x24,
        cmd::kCutterMaterialSizeCustom};
    registry.add_each(kMaterialSizes, [&window](unsigned id) { window.OnMaterialSizeCommand(id); });
    static constexpr unsigned kOrientations[] = {cmd::kCutterMatOrientationHorizontalLandscape,
                                                 cmd::kCutterMatOrientationVerticalPortrait};
    registry.add_each(kOrientations, [&window](unsigned id) { window.OnMatOrientationCommand(id); });
    static constexpr unsigned kIgnored[] = {cmd::kCutterPreviewAll};
    AddIgnoredCommands(registry, kIgnored);
    // An item the start-up removes; it never had an operation.
    static constexpr unsigned kUnbound[] = {cmd::kCutterRemoved1};
    registry.add_unbound(kUnbound);
}

}  // namespace tarnix::ui
