// The download folders of a store download manager, inside a temporary folder.
#pragma once

#include "library/download/download_manager.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {

inline CQB_VemoDownloadManager::Folders download_folders_in(const TempFolder& temp) {
    CQB_VemoDownloadManager::Folders folders;
    folders.designs.SetPath(temp.wat("Design Downloads"));
    folders.projects.SetPath(temp.wat("Project Downloads"));
    folders.patterns.SetPath(temp.wat("Pattern Downloads"));
    folders.fonts.SetPath(temp.wat("Font Downloads"));
    folders.transfers.SetPath(temp.wat("transfers"));
    return folders;
}

}  // namespace tarnix::test
