// The View and Window menus' commands, with the keys that redraw the canvas.
#include "resources/command_ids.h"
#include "ui/mainwindow/commands/command_modules.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::ui {

void CommandModules::view(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace) {
    using W = CQB_VemoWorkspaceUI;
    static const CommandRow<W> kRows[] = {
        {cmd::kViewZoomIn, [](W& w) { w.OnZoomIn(); }},
        {cmd::kViewZoomOut, [](W& w) { w.OnZoomOut(); }},
        {cmd::kViewFitToWindow, [](W& w) { w.OnFitToWindow(0); }},
        {cmd::kViewActualSize, [](W& w) { w.OnActualSize(); }},
        {cmd::kViewShowOutlinesOnly, [](W& w) { w.OnShowOutlinesOnly(); }},
        {cmd::kViewShowGrid, [](W& w) { w.OnShowGrid(); }},
        {cmd::kViewGridOptions, [](W& w) { w.ShowGridOptions(); }},
        {cmd::kViewShowMatCakeCircles, [](W& w) { w.OnShowMatCakeCircles(); }},
        {cmd::kViewRulerUnitsInchesInch, [](W& w) { w.OnRulerUnits(cmd::kViewRulerUnitsInchesInch); }},
        {cmd::kViewRulerUnitsCentimetersCm, [](W& w) { w.OnRulerUnits(cmd::kViewRulerUnitsCentimetersCm); }},
        {cmd::kViewRulerUnitsMillimetersMm, [](W& w) { w.OnRulerUnits(cmd::kViewRulerUnitsMillimetersMm); }},
        {cmd::kViewZoomSelection, [](W& w) { w.OnZoomSelection(); }},
        {cmd::kViewSnapToObjectsBounds, [](W& w) { w.OnSnapToObjectBounds(); }},
        {cmd::kViewSnapToObjectsCenter, [](W& w) { w.OnSnapToObjectCenter(); }},
        {cmd::kViewSnapToObjectsSubLayers, [](W& w) { w.OnSnapToSubLayers(); }},
        {cmd::kViewSnapToGrid, [](W& w) { w.OnSnapToGrid(); }},
        {cmd::kViewGuidelinesShowGuidelines, [](W& w) { w.OnShowGuidelines(true); }},
        {cmd::kViewGuidelinesHideGuidelines, [](W& w) { w.OnShowGuidelines(false); }},
        {cmd::kViewGuidelinesLockGuidelines, [](W& w) { w.OnLockGuidelines(true); }},
        {cmd::kViewGuidelinesUnlockGuidelines, [](W& w) { w.OnLockGuidelines(false); }},
        {cmd::kViewGuidelinesClearGuidelines, [](W& w) { w.OnClearGuidelines(); }},
        {cmd::kViewGuidelinesEditGuidelines, [](W& w) { w.OnEditGuidelines(); }},
        {cmd::kViewSnapToGuidelines, [](W& w) { w.OnSnapToGuidelines(); }},
        {cmd::kViewShowRulers, [](W& w) { w.OnShowRulers(); }},
        {cmd::kWindowShapesLibrary, [](W& w) { w.OnLibrary(); }, {}, 793},
    };
    AddCommandRows(registry, workspace, kRows);
}

void CommandModules::view(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window) {
    using D = CQB_VemoWorkspaceDialog;
    static const CommandRow<D> kRows[] = {
        {cmd::kViewPrintOutlinesOnly, [](D& w) { w.TogglePrintOutlinesOnly(); }},
        {cmd::kWindowLibrary, [](D& w) { w.ToggleLibraryWindow(); }},
        {cmd::kWindowSaveWorkspace, [](D& w) { w.OnSaveWorkspace(); }},
        {cmd::kWindowWorkspaceManageWorkspaces, [](D& w) { w.OnManageWorkspaces(); }},
    };
    AddCommandRows(registry, window, kRows);
    static constexpr unsigned kPresets[] = {cmd::kWindowWorkspaceBasic,
                                            cmd::kWindowWorkspaceAdvanced};
    registry.add_each(kPresets, [&window](unsigned id) { window.OnWorkspacePreset(id); });
    static constexpr unsigned kFullRedraws[] = {
        cmd::kRedraw1,  cmd::kRedraw2,  cmd::kRedraw3,  cmd::kRedraw4,
        cmd::kRedraw5,  cmd::kRedraw6,  cmd::kRedraw7,  cmd::kRedraw8,
        cmd::kRedraw9,  cmd::kRedraw10, cmd::kRedraw11, cmd::kRedraw12,
        cmd::kRedraw13, cmd::kRedraw14, cmd::kRedraw15, cmd::kRedraw16};
    registry.add_each(kFullRedraws, [&window](unsigned) { window.RedrawCanvas(1); });
    // Carried by the accelerator table or by nothing.
    static constexpr unsigned kIgnored[] = {cmd::kIgnored1, cmd::kWindowCtrl4, cmd::kIgnored2,
                                            cmd::kIgnored3, cmd::kIgnored4};
    AddIgnoredCommands(registry, kIgnored);
    // Keys of the table that reach no operation: the window answers it did not handle them.
    static constexpr unsigned kUnbound[] = {cmd::kWindowNextPane, cmd::kWindowPreviousPane,
                                            cmd::kWindowCtrl2};
    registry.add_unbound(kUnbound);
}

void CommandModules::view(CommandRegistry& registry, CQB_VemoWorkspaceDialog5& window) {
    using D = CQB_VemoWorkspaceDialog5;
    static const CommandRow<D> kRows[] = {
        {cmd::kViewHideToolbar, [](D& w) { w.ToggleToolbar(); }},
        {cmd::kViewHideStatusBar, [](D& w) { w.ToggleStatusBar(); }},
    };
    AddCommandRows(registry, window, kRows);
}

}  // namespace tarnix::ui
