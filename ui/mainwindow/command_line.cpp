// The command-line forms: options are whole arguments compared case-sensitively; extensions are
// the text after the last point of the file name, compared ignoring case.
#include "ui/mainwindow/command_line.h"

#include <algorithm>

#include "core/files/file_names.h"
#include "core/files/file_path.h"
#include "platform/sys/text_case.h"
#include "ui/mainwindow/open_by_extension.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::ui {

namespace {

using tarnix::platform::lower_case;

// The text after the last point of the file name, lower case; empty without a point.
std::wstring extension_of(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'/');
    const std::size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) {
        return {};
    }
    return lower_case(path.substr(dot + 1));
}

}  // namespace

bool IsCommandLineProjectExtension(const std::wstring& extension) {
    const OpenRow* row = open_row(extension, kOpenByCommandLine);
    return row != nullptr && row->action == OpenAction::kProject;
}

void ActOnCommandLine(CQB_VemoWorkspaceUI& workspace, const std::vector<std::wstring>& args,
                      const CQB_FilePath& temp_folder) {
    if (args.size() == 1) {
        const std::wstring& path = args[0];
        if (path.empty() || !CQB_FilePath(path).Exists()) {
            return;
        }
        if (IsCommandLineProjectExtension(extension_of(path))) {
            workspace.OpenProject(CQB_FilePath(path), kOpenAsNewDocument);
        } else {
            // What a file manager's Open hands over: an order file opens as one dropped does.
            open_order_file(workspace, CQB_FilePath(path));
        }
        return;
    }
    if (args.size() < 2) {
        return;
    }
    const std::wstring& option = args[0];
    const std::wstring& value = args[1];
    if (option == L"/o") {
        workspace.OpenProject(CQB_FilePath(value), kOpenAsNewDocument);
    } else if (option == L"/i") {
        if (!tarnix::core::is_single_file_name(value) || temp_folder.IsEmpty()) {
            return;
        }
        CQB_FilePath folder;
        folder.SetInFolder(temp_folder, L"Import");
        CQB_FilePath file;
        file.SetInFolder(folder, (value + L".svg").c_str());
        workspace.ImportSvgFile(file, 0);
    } else if (option == L"/ii") {
        const OpenRow* row = open_row(extension_of(value), kOpenIntoDocument);
        if (row == nullptr) {
            return;
        }
        if (row->action == OpenAction::kProject) {
            workspace.OpenProject(CQB_FilePath(value), kOpenIntoCurrentDocument);
        } else if (row->action == OpenAction::kSvg) {
            workspace.ImportSvgFile(CQB_FilePath(value), kCommandLineSvgImportFlags);
        }
    }
}

}  // namespace tarnix::ui
