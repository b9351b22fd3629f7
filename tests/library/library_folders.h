// Points the application folders the library uses into a temporary folder for one test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "document/instance/app_folders.h"
#include "library/db/library_db.h"
#include "tests/support/temp_folder.h"

namespace tarnix::test {

class LibraryFolders : public ::testing::Test {
protected:
    using Folder = CQB_VemoAppFolders;

    void SetUp() override {
        const std::pair<int, const char*> items[] = {{Folder::kData, "Data"},
                                                     {Folder::kFavorites, "Data/Favorites"},
                                                     {Folder::kProgramFolder, "Program"},
                                                     {Folder::kMyDesigns, "My Designs"},
                                                     {Folder::kMyProjects, "My Projects"},
                                                     {Folder::kMyPatterns, "My Patterns"},
                                                     {Folder::kMyMats, "My Mats"},
                                                     {Folder::kStoreOneDownloads, "Shop One"},
                                                     {Folder::kStoreTwoDownloads, "Shop Two"}};
        for (const auto& [item, name] : items) {
            CQB_FilePath& path = GetAppFolders()->paths[item];
            saved_.emplace_back(item, path.GetPath());
            temp_.mkdir(name);
            path.SetPath(temp_.wat(name));
        }
        for (const char* name : {"Program/Library", "Program/Patterns", "Program/Mats"}) {
            temp_.mkdir(name);
        }
        ClearLibraryDatabases();
    }

    void TearDown() override {
        ClearLibraryDatabases();
        for (const auto& [item, text] : saved_) {
            GetAppFolders()->paths[item].SetPath(text);
        }
    }

    CQB_FilePath At(const std::string& relative) const { return CQB_FilePath(temp_.wat(relative)); }

    TempFolder temp_;

private:
    std::vector<std::pair<int, std::wstring>> saved_;
};

}  // namespace tarnix::test
