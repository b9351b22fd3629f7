// Library entries by file kind: what each reads from its file and how it loads its objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cutting/catalogue/mat_sizes.h"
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

// The native design, pattern and mat template files need the native file reader, which this
// program does not have: their entries keep the path and name and answer "not loaded".
class CQB_VemoFileEntryNative : public CQB_VemoFileEntry {
public:
    bool HasObjects() const override { return false; }
    bool LoadObjects(unsigned flags) override;
    // Fills what the path gives; false: the file's header cannot be read.
    virtual bool LoadFromPath(const CQB_FilePath& path, unsigned flags, void* context);
    // Whether the native file is of the second version ("vemo2" in the index).
    bool IsSecondVersion() const { return false; }
};

class CQB_VemoFileEntryVemo : public CQB_VemoFileEntryNative {
public:
    CQB_VemoFileEntryVemo() { entry_type = kEntryVemo; }
};

class CQB_VemoFileEntryVemoPattern : public CQB_VemoFileEntryNative {
public:
    CQB_VemoFileEntryVemoPattern() { entry_type = kEntryVemoPattern; }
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
};
