// The File and Help menus' commands.
#include "resources/command_ids.h"
#include "ui/mainwindow/commands/command_modules.h"
#include "ui/mainwindow/export_commands.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::ui {

void CommandModules::file(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace) {
    using W = CQB_VemoWorkspaceUI;
    static const CommandRow<W> kRows[] = {
        {cmd::kFileSaveProjectAs, [](W& w) { w.OnFileSaveAs(); }},
        {cmd::kFileImport, [](W& w) { w.OnImport(); }, {}, 781},
        {cmd::kFileTraceImage, [](W& w) { w.OnTraceImage(); }, {}, 801},
        {cmd::kFileExport, [](W& w) { w.OnFileExport(0); }},
        {cmd::kFilePlaceImage, [](W& w) { w.OnPlaceImage(); }},
        {cmd::kFileShareAndGetShapesGetShapes, [](W& w) { w.ShowStoreWindow(); }},
        {cmd::kFileSendToOlderEdition, [](W& w) { w.OnSendToOlderEdition(); }},
        {cmd::kFileShareAndGetShapesSyncPurchases, [](W& w) { w.OnSyncPurchases(240); }},
        {cmd::kFileFcmBatchConvert, [](W& w) { w.OnFileBatchFcmConvert(); }},
        {cmd::kFileZido2zed, [](W& w) { w.OnZido2Zed(); }},
        {cmd::kFileShareAndGetShapesLogin, [](W& w) { w.ShowLoginDialog(); }},
        {cmd::kFileCloseAllProjects, [](W& w) { w.OnFileCloseAll(); }},
        {cmd::kFileRevert, [](W& w) { w.OnFileRevert(); }},
        {cmd::kFileQuickExportSvg, [](W& w) { QuickExport(w, kQuickExportSvg); }},
        {cmd::kFileQuickExportPdf, [](W& w) { QuickExport(w, kQuickExportPdf); }},
        {cmd::kFileQuickExportPicture, [](W& w) { QuickExport(w, kQuickExportPicture); }},
        {cmd::kFileQuickExportFcm, [](W& w) { QuickExport(w, kQuickExportFcm); }},
        {cmd::kFileNewProject, [](W& w) { w.OnFileNew(); }, {}, 794},
        {cmd::kFileOpenProject, [](W& w) { w.OnFileOpen(); }, {}, 795},
        {cmd::kFileCloseProject, [](W& w) { w.OnFileClose(); }},
        {cmd::kFileSaveProject, [](W& w) { w.OnFileSave(); }, {}, 799},
        {cmd::kFileDavIScan, [](W& w) { w.OnDavIScan(); }},
        {cmd::kFileDavWebshop, [](W& w) { w.OpenMakerWebShop(); }},
        {cmd::kHelpInstallAutoImportPlugins, [](W& w) { w.InstallAutoImportPlugins(); }},
    };
    AddCommandRows(registry, workspace, kRows);
    // The Recent Projects item before its cascade is built: nothing to open yet.
    static constexpr unsigned kUnbound[] = {cmd::kFileRecentProjects};
    registry.add_unbound(kUnbound);
}

void CommandModules::file(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window) {
    using D = CQB_VemoWorkspaceDialog;
    static const CommandRow<D> kRows[] = {
        {cmd::kFileExit, [](D& w) { w.RequestExit(); }},
        {cmd::kFileProjectInfo, [](D& w) { w.OnProjectInfoCommand(); }},
        {cmd::kFilePrintSetup, [](D& w) { w.OnPrintSetupCommand(); }},
        {cmd::kFilePrint, [](D& w) { w.OnPrintCommand(); }},
        {cmd::kHelpHelp, [](D& w) { w.ShowHelp(); }},
        {cmd::kHelpAboutTarnix, [](D& w) { w.ShowAbout(); }},
        {cmd::kHelpOnlineForums, [](D& w) { w.OpenForumPage(); }},
        {cmd::kHelpSystemInformation, [](D& w) { w.WriteSystemInformation(); }},
        {cmd::kHelpOnlineVideoTutorials, [](D& w) { w.OpenTutorialsPage(); }},
        {cmd::kHelpCheckForUpdates, [](D& w) { w.ShowSideBarEntry(); }},
        {cmd::kHelpSupportTechnicalSupport, [](D& w) { w.OpenSupportPage(); }},
        {cmd::kHelpInstallDriver, [](D& w) { w.InstallDriver(); }},
    };
    AddCommandRows(registry, window, kRows);
    static constexpr unsigned kLanguages[] = {
        cmd::kHelpLanguageDefault,      cmd::kHelpLanguageEnglishEn,
        cmd::kHelpLanguageChineseSimplifiedZhHans, cmd::kHelpLanguageChineseTraditionalZhHant,
        cmd::kHelpLanguageDutchNl,      cmd::kHelpLanguageFrenchFr,
        cmd::kHelpLanguageGermanDe,     cmd::kHelpLanguageItalianIt,
        cmd::kHelpLanguageJapaneseJa,   cmd::kHelpLanguagePortuguesePt,
        cmd::kHelpLanguageRussianRu,    cmd::kHelpLanguageSpanishEs};
    registry.add_each(kLanguages, [&window](unsigned id) { window.SetLanguage(id); });
    static constexpr unsigned kIgnored[] = {cmd::kFileShareAndGetShapesShareProject};
    AddIgnoredCommands(registry, kIgnored);
}

}  // namespace tarnix::ui
