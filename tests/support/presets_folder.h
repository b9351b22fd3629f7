// The presets folder of the application folders pointed at a test's folder for one test.
#pragma once

#include <string>

#include "core/files/file_path.h"
#include "document/instance/app_folders.h"

namespace tarnix::test {

class PresetsFolder {
public:
    explicit PresetsFolder(const std::wstring& path)
        : saved_(GetAppFolders()->paths[CQB_VemoAppFolders::kPresets]) {
        GetAppFolders()->paths[CQB_VemoAppFolders::kPresets].SetPath(path.c_str());
    }
    ~PresetsFolder() { GetAppFolders()->paths[CQB_VemoAppFolders::kPresets] = saved_; }
    PresetsFolder(const PresetsFolder&) = delete;
    PresetsFolder& operator=(const PresetsFolder&) = delete;

private:
    CQB_FilePath saved_;
};

}  // namespace tarnix::test
