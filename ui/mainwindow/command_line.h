// The command line a desktop launcher or a file manager hands the program: a project to open, or
// a design to import, acted on once the main window is shown.
#pragma once

#include <string>
#include <vector>

class CQB_FilePath;
class CQB_VemoWorkspaceUI;

namespace tarnix::ui {

// OpenProject flags: a new document, or into the current one.
inline constexpr unsigned kOpenAsNewDocument = 0;
inline constexpr unsigned kOpenIntoCurrentDocument = 2;
// ImportSvgFile flags of an SVG file named after "/ii".
inline constexpr unsigned kCommandLineSvgImportFlags = 0x208;

// Whether a lone argument with this extension (compared ignoring case) is opened as a project.
bool IsCommandLineProjectExtension(const std::wstring& extension);

// Acts on the arguments after the program's name: "/o PATH", "/i NAME", "/ii PATH", a single
// existing project file or a single existing order file; anything else is ignored without a
// message. `temp_folder` is the
// program's temporary folder, whose "Import" folder holds what "/i" names.
void ActOnCommandLine(CQB_VemoWorkspaceUI& workspace, const std::vector<std::wstring>& args,
                      const CQB_FilePath& temp_folder);

}  // namespace tarnix::ui
