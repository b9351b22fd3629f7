// The publish-files script step: a package of files built into a library folder.
#include "app/publish_script.h"

#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_io.h"
#include "app/script/verb.h"
#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/instance/app_folders.h"
#include "formats/publish/publish_package.h"
#include "library/account/account_session.h"
#include "library/account/online_account.h"
#include "ui/canvas/control_mat.h"
#include "ui/mainwindow/workspace_dialog.h"
#include "ui/mainwindow/workspace_ui.h"

namespace tarnix::app {

namespace {

CQB_FilePath utf8_path(const std::string& text) {
    return CQB_FilePath(CQB_WString::FromUtf8(text.c_str()).c_str());
}

CQB_WString signed_in_owner(CQB_VemoWorkspaceUI& workspace) {
    CQB_VemoOnlineAccount* account = workspace.GetOnlineAccount(CQB_VemoOnlineAccount::kStore);
    if (account != nullptr && account->GetSession().HasCredentials()) {
        return account->GetSession().GetUserName();
    }
    return CQB_WString();
}

}  // namespace

bool run_publish_files(CQB_VemoWorkspaceUI& workspace, const std::string& folder,
                       const std::vector<std::string>& files, std::ostream& out) {
    CQB_FilePath destination;
    if (folder == "my-designs") {
        destination = GetAppFolders()->paths[CQB_VemoAppFolders::kMyDesigns];
    } else {
        destination = utf8_path(folder);
    }
    CQB_VemoPublishPackage package(workspace.GetMediaImporters());
    for (const std::string& file : files) {
        if (package.AddItemFromFile(utf8_path(file)) == nullptr) {
            out << "publish: " << file << " cannot be read\n";
        }
    }
    package.SetPriceForAll(0);
    package.SetCategoryForAll(CQB_WString(L"Miscellaneous"));
    package.SetName(signed_in_owner(workspace));
    const bool built = !destination.IsEmpty() && package.Build(destination, 0, nullptr);
    out << "publish: " << package.OutputPaths().size() << " written\n";
    for (std::size_t i = 0; i < package.OutputPaths().size(); ++i) {
        out << CQB_WString(package.OutputPaths()[i].GetFileName().c_str()).ToUtf8StdString()
            << "\n";
    }
    return built;
}

namespace {

void publish_files_verb(script::Step& s) {
    // As the library browsers' import: the files packaged into a folder, then the names.
    std::string folder;
    s.line >> folder;
    std::vector<std::string> files;
    for (std::string file; s.line >> file;) {
        files.push_back(file);
    }
    CQB_VemoWorkspaceUI* workspace = tarnix::ui::main_window_of(*s.canvas);
    if (workspace == nullptr || !run_publish_files(*workspace, folder, files, std::cout)) {
        std::cerr << "tarnix: publish-files " << folder << ": not done\n";
    }
}

const script::VerbTable kPublishVerbs{
    "Publishing",
    "",
    {{"publish-files", "publish-files FOLDER FILE...", publish_files_verb,
      "packages the files as the library browsers' import does (price 0, category "
      "\"Miscellaneous\", the signed-in account's name as owner) into FOLDER (`my-designs`: the "
      "My Designs folder) and prints \"publish: N written\" and each written file's name; "
      "`reinitialize` then reads the library again"}},
    script::Needs::kCanvas};

}  // namespace

}  // namespace tarnix::app
