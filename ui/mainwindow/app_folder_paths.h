// The application folders the main window's services read pens, palettes, mats, line styles and
// cut plug-ins from; the folder set-up fills them. Empty while no folder record exists.
#pragma once

class CQB_FilePath;

namespace tarnix::ui {

const CQB_FilePath& PensFolder();
const CQB_FilePath& PalettesFolder();
const CQB_FilePath& MatsFolder();
const CQB_FilePath& LineStylesFolder();
const CQB_FilePath& CutPluginsFolder();

}  // namespace tarnix::ui
