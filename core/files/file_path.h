// CQB_FilePath: the one type that names files and folders, with the file operations on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQB_WString;
class CQB_DropBoxFileData;
class CQB_GoogleDriveFileData;
class CQB_SkyDriveFileData;
class CQB_FilePathList;

// Options of CQB_FilePath::CreateEmptyFile, in the layout stored records use. New files are
// created with mode 0644 whatever the record says; `grant_users` is kept for compatibility and
// grants nothing (a file open to every local user is never wanted).
struct CQB_FileCreateOptions {
    std::uint32_t desired_access = 0xC0000000;  // read and write
    std::uint32_t share_mode = 3;               // read and write sharing
    std::uint32_t creation_disposition = 1;     // create new
    std::uint32_t attributes = 0x80;            // normal
    std::uint16_t grant_users = 0;
};

// Contents of an item that exists only in memory.
struct CQB_FileByteBlock {
    std::unique_ptr<std::uint8_t[]> data;
    std::uint32_t size = 0;
};

// Paths are POSIX texts ('/' separated, UTF-8 on disk). An empty text names nothing. Besides the
// text a path may carry an alias (the item's path in a cloud drive), a display text, cloud-drive
// data of one kind, or a byte block.
class CQB_FilePath {
public:
    enum Kind : int { kLocal = 0, kDropbox = 1, kGoogleDrive = 2, kOneDrive = 4, kByteBlock = 6 };
    // GetFolderText: end with a separator.
    static constexpr unsigned kWithSeparator = 1;
    // GetFileName: without extension; for a cloud item, the alias's name.
    static constexpr unsigned kNoExtension = 2;
    static constexpr unsigned kCloudName = 8;

    CQB_FilePath();
    explicit CQB_FilePath(const wchar_t* text);
    explicit CQB_FilePath(const std::wstring& text);
    CQB_FilePath(const CQB_FilePath& other);
    CQB_FilePath& operator=(const CQB_FilePath& other);
    ~CQB_FilePath();

    // Copies the text and every optional member the source has; the source's cloud data
    // replaces the other cloud kinds.
    void Assign(const CQB_FilePath& other);
    void SetPath(const wchar_t* text);
    void SetPath(const std::wstring& text);
    std::wstring GetPath() const { return path_; }
    const std::wstring& Text() const { return path_; }
    std::string GetPathUtf8() const;
    bool IsEmpty() const { return path_.empty(); }

    int GetKind() const;
    bool HasByteBlock() const { return byte_block_ != nullptr; }
    const CQB_FileByteBlock* GetByteBlock() const { return byte_block_.get(); }
    void SetByteBlock(const std::uint8_t* data, std::uint32_t size);
    // Kind 1, 2 or 4 keeps (or makes) that kind's data and drops the others; any other kind drops
    // all. A cloud kind with a text sets the alias to it; otherwise the alias is deleted.
    void SetCloudKind(int kind, const wchar_t* alias_text);
    const CQB_FilePath* GetAlias() const { return alias_.get(); }
    // A text sets the alias whatever the kind (a document-provider item keeps one too); null
    // deletes it.
    void SetAlias(const wchar_t* text);
    const CQB_WString* GetDisplayText() const { return display_.get(); }
    void SetDisplayText(const wchar_t* text);
    CQB_DropBoxFileData* GetDropBoxData() const { return dropbox_.get(); }
    CQB_GoogleDriveFileData* GetGoogleDriveData() const { return google_.get(); }
    CQB_SkyDriveFileData* GetSkyDriveData() const { return onedrive_.get(); }

    // Equal texts after one trailing separator is dropped from each. Exact comparison: the file
    // system is case-sensitive.
    bool IsSamePath(const CQB_FilePath& other) const;
    bool IsDifferentPath(const CQB_FilePath& other) const { return !IsSamePath(other); }

    // The text without its last component; empty for the root or an empty path.
    std::wstring GetFolderText(unsigned flags = 0) const;
    std::wstring GetFileName(unsigned flags = 0) const;
    bool GetFileNameTo(CQB_WString& out, unsigned flags = 0) const;
    // After the last '.' of the file name; empty without one.
    std::wstring GetExtension() const;
    bool GetExtensionTo(CQB_WString& out) const;
    void SetFileName(const wchar_t* name);
    // With or without the dot; at most 31 characters with it.
    void ChangeExtension(const wchar_t* extension);
    void SetFolderAndName(const wchar_t* folder, const wchar_t* name);
    void SetInFolder(const CQB_FilePath& folder, const wchar_t* name);
    // Sets `parent` to the folder (a cloud item's alias follows); true when it exists on disk.
    bool GetParentFolder(CQB_FilePath& parent) const;
    // `target` relative to this path (a folder when it is an existing folder, else a file).
    std::wstring GetRelativePathOf(const CQB_FilePath& target) const;
    static std::wstring MakeRelativePath(const CQB_FilePath& base, const CQB_FilePath& target);
    // This path's text, read from a file, made absolute against `base` (that file or its folder).
    // '/' and '\' both separate; the result holds no "." or ".." and never climbs above the root.
    std::wstring ResolveRelativePath(const CQB_FilePath& base) const;

    bool Exists() const;
    // Never replaces a folder, nor a file without `overwrite`.
    bool CreateEmptyFile(const CQB_FileCreateOptions* options, bool overwrite) const;
    bool WriteFile(const void* bytes, std::uint32_t count, bool overwrite) const;
    // The whole file; null for an empty text, an unreadable or empty file, or one larger than
    // `max_bytes` (refused before anything is read).
    std::unique_ptr<std::uint8_t[]> ReadFile(std::uint32_t& size,
                                             std::size_t max_bytes = UINT32_MAX) const;
    // True when nothing is there.
    bool DeleteFile() const;
    bool DeleteToRecycleBin() const;
    // True when something is there; creates one folder, 0700 when `private_folder`.
    bool CreateFolder(bool private_folder = false) const;
    bool RemoveFolder() const;
    // Appends the folder's entries, skipping names that begin with '.' (hidden files and
    // version-control folders); a shortcut lists its target.
    bool ListFolder(CQB_FilePathList& list) const;
    bool DeleteFolderContents(bool recurse) const;
    // Into an existing folder, or onto the destination; an existing target needs `replace`.
    bool Move(const CQB_FilePath& destination, bool replace);
    bool Rename(const wchar_t* new_name);
    bool Copy(const CQB_FilePath& destination, const wchar_t* new_name, bool overwrite,
              CQB_FilePath* out_path) const;

    // Shortcuts are symbolic links.
    bool IsShortcut() const;
    bool ResolveShortcut(CQB_FilePath& target) const;
    // Creates "<link text>.lnk" pointing at this path; `link` then holds that name.
    bool CreateShortcut(CQB_FilePath& link) const;

    // The program's folders (see program_folders.h for where each one is on this system).
    bool SetToExeFolder();
    bool SetInExeFolder(const wchar_t* name);
    bool SetToTempFolder();
    bool SetInTempFolder(const wchar_t* name, bool in_program_subfolder);
    bool SetToDesktopFolder();
    bool SetInDesktopFolder(const wchar_t* name);
    bool SetInUserDataFolder();
    bool SetInSpecialFolder(const wchar_t* name, int folder_id, int mode);

    // File names (flags 0), case-insensitively.
    static bool FileNameLess(const CQB_FilePath* a, const CQB_FilePath* b);

private:
    std::unique_ptr<CQB_FilePath> alias_;
    std::unique_ptr<CQB_WString> display_;
    std::unique_ptr<CQB_DropBoxFileData> dropbox_;
    std::unique_ptr<CQB_GoogleDriveFileData> google_;
    std::unique_ptr<CQB_SkyDriveFileData> onedrive_;
    std::unique_ptr<CQB_FileByteBlock> byte_block_;
    std::wstring path_;
};

// An owning list of paths.
class CQB_FilePathList {
public:
    CQB_FilePathList();
    CQB_FilePathList(const CQB_FilePathList&) = delete;
    CQB_FilePathList& operator=(const CQB_FilePathList&) = delete;
    ~CQB_FilePathList();

    void Add(const CQB_FilePath& path);
    // False when an entry is the same path already.
    bool AddUnique(const CQB_FilePath& path);
    void Clear();
    // Removes every existing (empty) folder and deletes everything else; the list is unchanged.
    void DeleteAll() const;

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    CQB_FilePath& operator[](std::size_t i) { return *items_[i]; }
    const CQB_FilePath& operator[](std::size_t i) const { return *items_[i]; }
    std::vector<std::unique_ptr<CQB_FilePath>>& items() { return items_; }

private:
    std::vector<std::unique_ptr<CQB_FilePath>> items_;
};

// Sorts entries [first, last) by CQB_FilePath::FileNameLess.
void SortFilePathsByName(CQB_FilePathList& list, std::size_t first, std::size_t last);
