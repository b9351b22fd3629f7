// The fuzz targets whose imports make image objects: a private assets folder for the run.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "document/instance/app_folders.h"

namespace tarnix::fuzz {

// Image objects keep their pictures in the assets folder: "/tmp/NAME_XXXXXX" made on the first
// call and removed at exit.
inline void use_private_assets(const char* name) {
    static std::string folder;
    static const bool done = [name] {
        std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
            GetAppFolders()->paths[CQB_VemoAppFolders::kAssets] =
                CQB_FilePath(std::wstring(folder.begin(), folder.end()));
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            });
        }
        return true;
    }();
    (void)done;
}

}  // namespace tarnix::fuzz
