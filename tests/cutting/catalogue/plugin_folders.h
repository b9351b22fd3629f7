// An installed plug-in folder and a user's definition folder of the test's own, with the test
// plug-in library copied in; the locator points at the installed folder while it lives.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/files/file_path.h"
#include "platform/sys/dynamic_library.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {

class PluginFolders {
public:
    PluginFolders() {
        temp.mkdir("installed");
        temp.mkdir("user");
        tarnix::platform::set_cut_plugin_folder(installed());
    }
    ~PluginFolders() { tarnix::platform::set_cut_plugin_folder(""); }
    PluginFolders(const PluginFolders&) = delete;
    PluginFolders& operator=(const PluginFolders&) = delete;

    std::string installed() const { return temp.at("installed"); }
    std::string user() const { return temp.at("user"); }

    // Copies a library into the installed folder under `name` with the given mode.
    void install(const std::string& library, const std::string& name, unsigned mode = 0644) const {
        const std::string target = installed() + "/" + name;
        std::filesystem::copy_file(library, target,
                                   std::filesystem::copy_options::overwrite_existing);
        ::chmod(target.c_str(), mode);
    }

    // Writes a definition file into the user's folder and answers its path.
    CQB_FilePath define(const std::string& name, const std::string& xml) const {
        temp.write("user/" + name, xml);
        return CQB_FilePath(temp.wat("user/" + name));
    }

    // The calls the test library recorded, one a line.
    std::string calls() const {
        return temp.exists("installed/calls.txt") ? temp.read("installed/calls.txt")
                                                  : std::string();
    }

    TempFolder temp;
};

}  // namespace tarnix::test
