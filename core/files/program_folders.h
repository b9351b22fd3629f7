// The folders the program works in, and the language pack that replaces its texts.
#pragma once

#include <string>

class CQB_FilePath;

// Shell folder ids that CQB_FilePath::SetInSpecialFolder knows. On this system:
//   personal documents   the XDG documents folder, else ~/Documents
//   desktop              the XDG desktop folder, else ~/Desktop
//   (local) app data     $XDG_DATA_HOME
//   common documents     $XDG_DATA_HOME too: the shared folders become the user's own
//   common app data      the read-only installed data folder (<program>/../share/tarnix2);
//                        with mode 2 the user's app data
// Any other id gives the temporary folder.
inline constexpr int kCsidlDesktop = 0x0000;
inline constexpr int kCsidlPersonal = 0x0005;
inline constexpr int kCsidlDesktopDirectory = 0x0010;
inline constexpr int kCsidlAppData = 0x001A;
inline constexpr int kCsidlLocalAppData = 0x001C;
inline constexpr int kCsidlCommonAppData = 0x0023;
inline constexpr int kCsidlCommonDocuments = 0x002E;

// The maker folder under the application-data and documents folders.
inline constexpr const wchar_t* kMakerFolderName = L"Holvane";
// The program's private temporary subfolder.
inline constexpr const wchar_t* kProgramTempSubfolder = L"_tarnix2";

// The temporary folder is the user's private cache folder $XDG_CACHE_HOME/Holvane (never the
// shared /tmp), so that what it holds survives a crash and a reboot. Sets the subfolder name and
// makes sure "_tarnix2" exists there, mode 0700 and owned by this user.
bool EnsureProgramTempFolder();
// A new folder of one run's own inside the temporary folder, named `prefix` and six random
// characters, made with mkdtemp (mode 0700, so no other user can plant files in it); its path,
// or empty when it cannot be made.
std::wstring MakePrivateRunFolder(const wchar_t* prefix);
// Empty until EnsureProgramTempFolder has run.
std::wstring ProgramTempSubfolderName();
// Appends the path separator unless the text ends in one.
void AppendBackslashW(std::wstring& path);

// A language pack is data only; a pack that cannot be loaded keeps the current one.
bool LoadResourceModule(const CQB_FilePath& path);
bool UnloadResourceModule();
