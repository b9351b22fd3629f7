// The recent-projects list, its file "RecentProjects.dat" and the File menu's popup that offers it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/settings/settings_services.h"
#include "platform/win/win_types.h"
#include "resources/command_ids.h"

class CQB_AppSettings;
class CQB_Menu;

// Owned entries, each a local path or a cloud item. Add puts the newest first; Assign copies in
// reverse, so the menu's list (newest first) and the settings list (newest last) swap order on
// every copy. The list is never trimmed: only the first `limit` entries are searched and shown,
// only the last `limit` written.
class CQB_VemoRecentProjects : public CQB_VemoRecentProjectsUI {
public:
    static constexpr std::int32_t kDefaultLimit = 10;
    // What a file may hold before it is refused or cut short.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static constexpr std::size_t kMaxFileEntries = 256;
    static constexpr std::size_t kMaxTextBytes = 4096;

    CQB_VemoRecentProjects();
    CQB_VemoRecentProjects(const CQB_VemoRecentProjects&) = delete;
    CQB_VemoRecentProjects& operator=(const CQB_VemoRecentProjects&) = delete;
    ~CQB_VemoRecentProjects() override;

    // Deletes every entry; the limit goes back to 10.
    void Clear() override;
    // Puts the path first, taking out an earlier entry for the same project; true.
    bool Add(const CQB_FilePath& path);
    // Clear, take the other's limit, then Add each of its entries from first to last.
    CQB_VemoRecentProjects& Assign(const CQB_VemoRecentProjects& other);
    // False for an index outside the list.
    bool RemoveAt(std::ptrdiff_t index);
    // Drops local entries whose file is gone (or whose path is empty); cloud items stay.
    void RemoveMissingFiles();

    // Adds the entries of the recent-projects file; false, with the list as it was, when the
    // file cannot be read or parsed.
    bool LoadXml();
    bool LoadXmlFrom(const CQB_FilePath& file);
    bool LoadXmlMemory(const void* bytes, std::size_t size);
    // Writes the last `limit` entries, the last first, replacing the file whole.
    bool SaveXml() override;
    bool SaveXmlTo(const CQB_FilePath& file) const;

    std::size_t size() const { return entries_.size(); }
    // Null outside the list.
    const CQB_FilePath* At(std::size_t index) const;
    std::int32_t GetLimit() const { return limit_; }
    void SetLimit(std::int32_t limit) { limit_ = limit; }
    // How many entries are shown and written: min(limit, size), never negative.
    std::size_t ShownCount() const;

private:
    std::vector<std::unique_ptr<CQB_FilePath>> entries_;
    std::int32_t limit_ = kDefaultLimit;
};

// "RecentProjects.dat" in the "Recent" folder of the program's folders; empty before they are set.
CQB_FilePath RecentProjectsFilePath();

// The settings record's list, installed on first use; null when another kind of list is there.
CQB_VemoRecentProjects* SettingsRecentProjects(CQB_AppSettings& settings);

// The File menu's "Recent Projects" popup over the main window's list (newest first): entry i is
// command kFirstCommand + i.
class CQB_VemoRecentProjectsMenu {
public:
    static constexpr int kFirstCommand = 5000;
    // The File menu item that carries the popup: its position, id in the menu resource and the id
    // it takes once it carries the popup.
    static constexpr int kFileMenuPosition = 23;
    static constexpr unsigned kRecentProjectsItem = tarnix::cmd::kFileRecentProjects;
    static constexpr unsigned kPopupItemId = 3000;

    CQB_VemoRecentProjectsMenu();
    CQB_VemoRecentProjectsMenu(const CQB_VemoRecentProjectsMenu&) = delete;
    CQB_VemoRecentProjectsMenu& operator=(const CQB_VemoRecentProjectsMenu&) = delete;
    // Release.
    ~CQB_VemoRecentProjectsMenu();

    // Makes the popup and hangs it on the File menu's item at kFileMenuPosition.
    bool AttachToFileMenu(::win::HMENU file_menu);
    // One item per shown entry, with its full path text.
    bool Rebuild();
    // The entry behind a command of the popup (not a copy); null outside its items.
    const CQB_FilePath* GetByCommand(int command) const;
    // Takes the entry out of the list and the popup and writes the recent-projects file with
    // what is left; nothing for a command outside the popup's items.
    void RemoveByCommand(int command);
    // Destroys the popup unless a menu it hangs on destroyed it already, then clears the list.
    void Release();

    int GetFirstCommand() const { return first_command_; }
    CQB_VemoRecentProjects& GetList() { return list_; }
    const CQB_VemoRecentProjects& GetList() const { return list_; }
    // Null after Release.
    CQB_Menu* GetPopup() const { return popup_.get(); }
    // The popup's item count; 0 without a popup.
    int ItemCount() const;

private:
    int first_command_ = 0;
    CQB_VemoRecentProjects list_;
    std::unique_ptr<CQB_Menu> popup_;
};
