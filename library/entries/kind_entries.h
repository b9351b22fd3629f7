// Library entries by file kind: what each reads from its file and how it loads its objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cutting/catalogue/mat_sizes.h"
#include "formats/design/design_file.h"
#include "library/entries/file_entry.h"

// SVG file: title from the file name or its "vemo_meta" element; objects imported on demand.
class CQB_VemoFileEntrySvg : public CQB_VemoFileEntry {
public:
    // SetFromPath flags.
    static constexpr unsigned kReadMetadata = 1;
    static constexpr unsigned kLoadGroup = 2;

    CQB_VemoFileEntrySvg();
    ~CQB_VemoFileEntrySvg() override;
    bool SetFromPath(const CQB_FilePath& path, unsigned flags) override;
    bool HasObjects() const override { return group_ != nullptr; }
    bool LoadObjects(unsigned flags) override;
    bool UnloadObjects() override;
    CQB_VemoObject* GetObjects(int load) override;
    // Title, artist, category, description and tags of the file's "vemo_meta" element.
    bool ReadMetadata();

private:
    std::unique_ptr<CQB_VemoObject> group_;
};

// Project file: title, help flag and id from its "project_notes" element.
class CQB_VemoFileEntryPlyx : public CQB_VemoFileEntry {
public:
    static constexpr unsigned kReadNotes = 1;

    CQB_VemoFileEntryPlyx() { entry_type = kEntryPlyx; }
    bool SetFromPath(const CQB_FilePath& path, unsigned flags) override;
    std::int32_t GetFileId() const override { return project_id; }
    bool HasInstructions() const override { return has_help; }

    bool has_help = false;
    std::int32_t project_id = 0;
};

// Image file used as a fill pattern.
class CQB_VemoFileEntryPattern : public CQB_VemoFileEntry {
public:
    CQB_VemoFileEntryPattern() { entry_type = kEntryPattern; }
    // False when the file is missing.
    bool SetFromPath(const CQB_FilePath& path, unsigned flags) override;
};

// The native design, pattern and mat template files: the opened native file gives the header
// texts and builds the object group on demand.
class CQB_VemoFileEntryNative : public CQB_VemoFileEntry {
public:
    CQB_VemoFileEntryNative();
    ~CQB_VemoFileEntryNative() override;
    bool HasObjects() const override { return group_ != nullptr; }
    bool LoadObjects(unsigned flags) override;
    bool UnloadObjects() override;
    CQB_VemoObject* GetObjects(int load) override;
    std::int32_t GetFileId() const override;
    bool ShowsOverlayIcon() const override;
    bool HasInstructions() const override;
    // Takes the opened file: title, artist, category, description, tags and the read-only flag
    // from its header. False when the file has no readable header.
    bool SetFromNativeFile(std::unique_ptr<CQB_VemoDigiFile> file, const CQB_FilePath& path);
    // Opens the file; false when it is missing or is no readable native file (the entry then
    // keeps what the path gives).
    virtual bool LoadFromPath(const CQB_FilePath& path, unsigned flags, void* context);
    // Whether the native file is of the second version ("vemo2" in the index).
    bool IsSecondVersion() const;
    // The number of designs the file holds; 0 without one.
    int CountDesigns() const;
    const CQB_VemoDigiFile* GetNativeFile() const { return native_file_.get(); }

protected:
    // The extension text the entry lists ("vemo", "pattern", "vemomat").
    virtual const wchar_t* NativeExtension() const = 0;
    // Designs carry the flag in their header; patterns and mat templates in its flag word.
    virtual bool IsReadOnly(const CQB_VemoDigiFileHeader& header) const;

private:
    std::unique_ptr<CQB_VemoDigiFile> native_file_;
    std::unique_ptr<CQB_VemoObject> group_;
};

class CQB_VemoFileEntryVemo : public CQB_VemoFileEntryNative {
public:
    CQB_VemoFileEntryVemo() { entry_type = kEntryVemo; }

protected:
    const wchar_t* NativeExtension() const override { return L"vemo"; }
    bool IsReadOnly(const CQB_VemoDigiFileHeader& header) const override;
};

class CQB_VemoFileEntryVemoPattern : public CQB_VemoFileEntryNative {
public:
    CQB_VemoFileEntryVemoPattern() { entry_type = kEntryVemoPattern; }

protected:
    const wchar_t* NativeExtension() const override { return L"pattern"; }
};

// Mat template file; its mat sizes come from the mat sizes database.
class CQB_VemoFileEntryVemoCanvas : public CQB_VemoFileEntryNative,
                                    public tarnix::cutting::MatSizeEntryList {
public:
    CQB_VemoFileEntryVemoCanvas() { entry_type = kEntryVemoCanvas; }
    const wchar_t* GetName() const override { return title.c_str(); }
    void AddMatSize(std::unique_ptr<CQB_VemoMatSizeEntry> size) override;
    void ClearMatSizes() override { mat_sizes.clear(); }

    std::vector<std::unique_ptr<CQB_VemoMatSizeEntry>> mat_sizes;

protected:
    const wchar_t* NativeExtension() const override { return L"vemomat"; }
};
