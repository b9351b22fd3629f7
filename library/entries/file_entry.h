// Library entries: the tree of designs, projects, fonts, patterns, mat templates and folders
// that the library managers build and the library views walk.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

class CQB_VemoMyLibraryManager;
class CQB_VemoObject;
class CQB_DrawContext;

// Entry types.
enum : std::int32_t {
    kEntryPlain = 0,
    kEntryRoot = 1,
    kEntryFolder = 2,
    kEntrySvg = 3,
    kEntryPlyx = 4,
    kEntryVemo = 5,
    kEntryPattern = 10,
    kEntryVemoPattern = 11,
    kEntryVemoCanvas = 12,
};

// Folder kinds (meaningful for entry type 2).
enum : std::int32_t {
    kFolderPlain = 0,
    kFolderVemoLibrary = 1,
    kFolderMyLibrary = 2,
    kFolderFavorites = 4,
    kFolderKeepsFive = 5,
    kFolderNested = 7,
    kFolderRecentDownloads = 8,
    kFolderSvgCuts = 9,
    kFolderTest = 10,
    kFolderShortcut = 11,
    kFolderVemoBundle = 12,
    kFolderFont = 14,
    kFolderMyPatterns = 15,
    kFolderMyCanvas = 17,
    kFolderVemoBundleCanvas = 19,
};

// Flags of AddChild, RemoveChild and ClearChildren.
// AddChild/RemoveChild: list without taking over the parent link.
inline constexpr unsigned kChildBorrow = 1;
// AddChild: insert in title order.
inline constexpr unsigned kChildSorted = 2;
inline constexpr unsigned kClearFiles = 1;
inline constexpr unsigned kClearFolders = 2;
// ClearChildren: forget without deleting.
inline constexpr unsigned kClearKeep = 0x100;

// Rectangle in pixels: left, top, right, bottom.
struct CQB_EntryRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CQB_VemoFileEntry {
public:
    CQB_VemoFileEntry() = default;
    CQB_VemoFileEntry(const CQB_VemoFileEntry&) = delete;
    CQB_VemoFileEntry& operator=(const CQB_VemoFileEntry&) = delete;
    virtual ~CQB_VemoFileEntry();

    virtual bool SetFromPath(const CQB_FilePath& path, unsigned flags);
    virtual bool WriteMetadata(const CQB_FilePath& path);
    virtual bool CopyFrom(const CQB_VemoFileEntry* other);
    virtual bool HasObjects() const { return true; }
    virtual bool LoadObjects(unsigned flags);
    virtual bool UnloadObjects() { return true; }
    virtual bool KeepsChildren() const { return false; }
    virtual std::int32_t GetFileId() const { return 0; }
    virtual bool Draw(CQB_DrawContext* context, const CQB_EntryRect& rect, unsigned flags);
    virtual bool DrawPreview(CQB_DrawContext* context, const CQB_EntryRect& rect);
    virtual bool AddChild(CQB_VemoFileEntry* entry, unsigned flags);
    virtual bool RemoveChild(CQB_VemoFileEntry* entry, unsigned flags);
    virtual void ClearChildren(unsigned flags);
    virtual bool ShowsOverlayIcon() const { return false; }
    // A design of several parts; the thumbnail views badge it and list its parts.
    virtual bool HasParts() const { return false; }
    virtual bool HasInstructions() const { return false; }
    // Writes the entry's instruction pages into the folder.
    virtual bool OpenInstructions(const CQB_FilePath& target_folder);
    // The entry's object group; `load` loads it first. Owned by the entry.
    virtual CQB_VemoObject* GetObjects(int load);
    // The entry's thumbnail as an RGB24 surface the caller owns; null when the kind makes none.
    virtual std::unique_ptr<CQB_DrawContext> CreateThumbnail(int width, int height);

    // The names the library browsers use for the operations above.
    bool WriteMeta(const CQB_FilePath& destination) { return WriteMetadata(destination); }
    bool KeepsEntries() const { return KeepsChildren(); }
    // A folder listing the designs or mat templates of one bundle file.
    bool ListsBundleFile() const {
        return entry_type == kEntryFolder &&
               (folder_kind == kFolderVemoBundle ||
                (folder_kind >= kFolderVemoBundleCanvas && folder_kind <= 21));
    }
    bool DrawThumbnail(CQB_DrawContext* context, const CQB_EntryRect& rect, unsigned flags) {
        return Draw(context, rect, flags);
    }
    // With a settings record the tree is loaded first.
    CQB_VemoObject* GetObjectTree(const void* settings) {
        return GetObjects(settings != nullptr ? 1 : 0);
    }
    bool WriteInstructions(const CQB_FilePath& folder) { return OpenInstructions(folder); }
    std::unique_ptr<CQB_DrawContext> CreateListBitmap(int width, int height);
    void DeleteChildren(unsigned flags) { ClearChildren(flags); }

    // False (nothing added) for an empty text.
    bool AddTag(const wchar_t* text);
    void ClearTags();
    void GetTagsText(CQB_WString& out) const;
    // The folder text the library databases store: a pseudo folder for the program's own
    // library folders, else the file's folder.
    void GetStoredFolder(CQB_WString& out) const;
    bool DetachFromParent();
    CQB_VemoFileEntry* FindTopmostParent();

    // Folder operations.
    CQB_VemoFileEntry* FindFileByTitle(const wchar_t* title) const;
    CQB_VemoFileEntry* FindFolderByPath(const CQB_FilePath& path) const;
    CQB_VemoFileEntry* FindEntryByPath(const CQB_FilePath& path) const;
    // Bit 1 of flags creates the entry through the manager when no folder holds it.
    CQB_VemoFileEntry* FindOrCreateEntry(const CQB_FilePath& path, const wchar_t* title,
                                         CQB_VemoMyLibraryManager* manager, unsigned flags);
    static CQB_VemoFileEntry* FindFolderInList(const std::vector<CQB_VemoFileEntry*>& list,
                                               const CQB_FilePath& path);

    std::vector<std::unique_ptr<CQB_WString>> tags;
    CQB_WString name;
    CQB_FilePath path;
    std::int32_t entry_type = kEntryPlain;
    std::int32_t folder_kind = kFolderPlain;
    CQB_WString title;
    CQB_WString artist;
    CQB_WString category;
    CQB_WString date;
    CQB_WString extension;
    CQB_WString description;
    std::vector<CQB_VemoFileEntry*> files;
    std::vector<CQB_VemoFileEntry*> folders;
    CQB_VemoFileEntry* parent = nullptr;
    bool read_only = false;
    bool library_folder = false;
    // One design of a bundle file: the views refuse renaming, tagging and deleting it alone.
    bool locked = false;

protected:
    // A white RGB24 surface of width by height (each clamped to 1..32767), with Draw into
    // (0, 0, width, height) when `draw` is set.
    std::unique_ptr<CQB_DrawContext> CreateWhiteThumbnail(int width, int height, bool draw);

private:
    // Children listed with kChildBorrow belong to another folder and are never deleted here.
    std::set<const CQB_VemoFileEntry*> borrowed_;
};

// Root of a library tree.
class CQB_VemoFileEntryRoot : public CQB_VemoFileEntry {
public:
    CQB_VemoFileEntryRoot() { entry_type = kEntryRoot; }
};

class CQB_VemoFileEntryFolder : public CQB_VemoFileEntry {
public:
    explicit CQB_VemoFileEntryFolder(const wchar_t* folder_name = nullptr,
                                     std::int32_t kind = kFolderPlain);
    bool SetFromPath(const CQB_FilePath& path, unsigned flags) override;
    bool UnloadObjects() override;
    bool KeepsChildren() const override;
};

class CQB_VemoFileEntryFolderVemoLibrary : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderVemoLibrary()
        : CQB_VemoFileEntryFolder(L"VEMO Library", kFolderVemoLibrary) {}
};

class CQB_VemoFileEntryFolderMyLibrary : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderMyLibrary() : CQB_VemoFileEntryFolder(L"My Library", kFolderMyLibrary) {}
};

// Lists entries that live in other folders: clearing its files never deletes them.
class CQB_VemoFileEntryFolderFavorites : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderFavorites() : CQB_VemoFileEntryFolder(L"Favorites", kFolderFavorites) {}
    ~CQB_VemoFileEntryFolderFavorites() override;
    void ClearChildren(unsigned flags) override;
};

class CQB_VemoFileEntryFolderSvgCuts : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderSvgCuts() : CQB_VemoFileEntryFolder(L"SVGCuts", kFolderSvgCuts) {}
};

class CQB_VemoFileEntryFolderTest : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderTest() : CQB_VemoFileEntryFolder(L"** Testing **", kFolderTest) {}
};

class CQB_VemoFileEntryFolderMyPatterns : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderMyPatterns()
        : CQB_VemoFileEntryFolder(L"My Patterns", kFolderMyPatterns) {}
};

class CQB_VemoFileEntryFolderMyCanvas : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderMyCanvas()
        : CQB_VemoFileEntryFolder(L"My Mat Templates", kFolderMyCanvas) {}
};

// A folder reached through a shell link: the entry's path is the link's target folder.
class CQB_VemoFileEntryFolderShortcut : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderShortcut() : CQB_VemoFileEntryFolder(nullptr, kFolderShortcut) {}
    bool SetFromPath(const CQB_FilePath& path, unsigned flags) override;

    CQB_FilePath shortcut_path;
};

// Rubber-band or click selection of a thumbnail view; entries are not owned.
class CQB_VemoFileEntrySelection {
public:
    virtual ~CQB_VemoFileEntrySelection();
    CQB_VemoFileEntry* FindEntry(std::int32_t index) const;
    bool InsertEntry(std::int32_t index, CQB_VemoFileEntry* entry);
    // The anchor stays where it was.
    bool Remove(std::int32_t index);
    void Clear();
    std::size_t Count() const { return entries.size(); }

    std::int32_t current = -1;
    std::map<std::int32_t, CQB_VemoFileEntry*> entries;
};

// The program's own library folders ("Library", "Patterns", "Mats" in the program folder).
CQB_FilePath ProgramLibraryFolder(const wchar_t* name);
