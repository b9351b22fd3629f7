#include "ui/mainwindow/app_folder_paths.h"

#include "core/files/file_path.h"
#include "document/instance/app_folders.h"

namespace tarnix::ui {
namespace {

const CQB_FilePath& folder(int member) {
    static const CQB_FilePath none;
    const CQB_VemoAppFolders* folders = GetAppFolders();
    return folders != nullptr ? folders->paths[member] : none;
}

}  // namespace

const CQB_FilePath& PensFolder() {
    return folder(CQB_VemoAppFolders::kPens);
}

const CQB_FilePath& PalettesFolder() {
    return folder(CQB_VemoAppFolders::kPalettes);
}

const CQB_FilePath& MatsFolder() {
    return folder(CQB_VemoAppFolders::kMats);
}

const CQB_FilePath& LineStylesFolder() {
    return folder(CQB_VemoAppFolders::kLineStyles);
}

const CQB_FilePath& CutPluginsFolder() {
    return folder(CQB_VemoAppFolders::kCutPlugins);
}

}  // namespace tarnix::ui
