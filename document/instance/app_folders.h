// CQB_VemoAppFolders: the process-wide record of the program's folders, their creation, the
// small configuration file and the removal of assets folders that ended runs left behind.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/files/file_path.h"

class CQB_VemoAppFolders {
public:
    // Positions of `paths`.
    enum Member : int {
        kAssets = 0,
        kProgramFolder = 1,
        kUserFolder = 2,
        kSharedDocuments = 3,
        kLogs = 4,
        kMyProjects = 5,
        kMyDesigns = 6,
        kMyFonts = 7,
        kMyPatterns = 8,
        kMyMats = 9,
        kFavorites = 10,
        kEditionData = 11,
        kPrefs = 12,
        kRecovery = 13,
        kDesignDownloads = 14,
        kPatternDownloads = 15,
        kFontDownloads = 16,
        kProjectDownloads = 17,
        kStoreOneDownloads = 18,
        kStoreTwoDownloads = 19,
        kSourceShapeDownloads = 20,
        kSourceProjectDownloads = 21,
        kData = 22,
        kDiagnostics = 23,
        kPens = 24,
        kPalettes = 25,
        kMats = 26,
        kGradients = 27,
        kLineStyles = 28,
        kPresets = 29,
        // "Recent" in the edition data folder: the recent-projects file.
        kRecent = 31,
        kCutPlugins = 32,
        kSpool = 36,
        kMemberCount = 37,
    };
    // Positions of `config`.
    enum ConfigByte : int { kConfigTest = 0, kConfigDisable = 1, kConfigUnits = 2 };

    // Every path the program uses, from the user's folders: the user folder is the maker folder
    // in the documents folder, the edition data folder "TARNIX2" in the maker folder of the data
    // folder, and the assets folder "Assets/<ProcessFolderName()>" in the user folder.
    void SetStandardPaths();

    // CreateMainFolders, then LoadConfig; true.
    bool CreateFolders();
    // False when a folder could not be created (the last file error says why).
    bool CreateMainFolders();
    // Reads "VemoConfig.dat" of the edition data folder through the reader handed in by
    // SetConfigFileReader; false without the file or a reader.
    bool LoadConfig();
    // Removes the assets folders of runs that have ended, keeping any whose run left an
    // autosave index in "ru" for recovery.
    void PurgeStaleAssetFolders();
    // At exit: deletes this process's assets folder with its files when no other running
    // instance of this edition holds a lock; true when it was removed.
    bool RemoveAssetsFolderAtExit();

    std::array<CQB_FilePath, kMemberCount> paths;
    std::uint8_t config[3] = {0, 0, 0};
    std::uint8_t registered = 0;
};

// The record whose registered flag is 1, built on the first call (assets and "dtest" folders in
// the program's temporary folder); it becomes the current record.
CQB_VemoAppFolders* GetAppFolders();
// The first record whose registered flag equals `key`; with key 0 and none such, the first
// record; null when there is none.
CQB_VemoAppFolders* FindAppFolders(std::uint8_t key);
// The record GetAppFolders last answered.
CQB_VemoAppFolders* CurrentAppFolders();

// The configuration reader of the framework: fills the three configuration bytes from the file;
// true when its root element was found. Handed in at start-up.
using ConfigFileReader = std::function<bool(std::uint8_t* config, const CQB_FilePath& path)>;
void SetConfigFileReader(ConfigFileReader reader);
