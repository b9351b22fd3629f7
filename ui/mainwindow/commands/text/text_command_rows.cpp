// The Text menu's commands: the font preview, font files and the font sizes.
#include "resources/command_ids.h"
#include "ui/mainwindow/commands/command_modules.h"
#include "ui/mainwindow/workspace_dialog.h"

namespace tarnix::ui {

void CommandModules::text(CommandRegistry& registry, CQB_VemoWorkspaceUI& workspace) {
    using W = CQB_VemoWorkspaceUI;
    static const CommandRow<W> kRows[] = {
        {cmd::kTextFontPreview, [](W& w) { w.OnFontPreview(); },
         SelectionRule(kTextMenuObject, ItemNeed::kAllTexts)},
    };
    AddCommandRows(registry, workspace, kRows);
}

void CommandModules::text(CommandRegistry& registry, CQB_VemoWorkspaceDialog& window) {
    using D = CQB_VemoWorkspaceDialog;
    static const CommandRow<D> kRows[] = {
        {cmd::kTextFontLoadFontFile, [](D& w) { w.OnLoadFontFileCommand(); }},
    };
    AddCommandRows(registry, window, kRows);
    static constexpr unsigned kFontSizes[] = {
        cmd::kTextSizeOther, cmd::kTextSize1, cmd::kTextSize2, cmd::kTextSize3,
        cmd::kTextSize4,     cmd::kTextSize5, cmd::kTextSize6, cmd::kTextSize7,
        cmd::kTextSize8,     cmd::kTextSize9, cmd::kTextSize10};
    registry.add_each(kFontSizes, [&window](unsigned id) { window.OnFontSizeCommand(id); });
}

}  // namespace tarnix::ui
