// Library entries by file kind: what each reads from its file and how it loads its objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cutting/catalogue/mat_sizes.h"
#include "formats/design/design_file.h"
#include "library/entries/file_entry.h"

class CQB_Image;
class CQB_MediaImporterRegistry;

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
    // The file with a new "vemo_meta" element (the entry's texts and tags) as the root's last
    // child, written to `target` by atomic replacement; every other byte stays as read. False,
    // and `target` as it was, on any failure.
    bool WriteMetadata(const CQB_FilePath& target) override;
    // The group fitted into the rectangle, centred.
    bool Draw(CQB_DrawContext* context, const CQB_EntryRect& rect, unsigned flags) override;
    bool DrawPreview(CQB_DrawContext* context, const CQB_EntryRect& rect) override;
    std::unique_ptr<CQB_DrawContext> CreateThumbnail(int width, int height) override;
    // Title, artist, category, description and tags of the file's "vemo_meta" element. A file
    // that is too large, too deep or does not parse answers false and changes nothing.
    bool ReadMetadata();
    bool ReadSvgMeta() { return ReadMetadata(); }

private:
    std::unique_ptr<CQB_VemoObject> group_;
};

// Project file: title, help flag and id from its "project_notes" element.
class CQB_VemoFileEntryPlyx : public CQB_VemoFileEntry {
public:
    static constexpr unsigned kReadNotes = 1;

    CQB_VemoFileEntryPlyx();
    ~CQB_VemoFileEntryPlyx() override;
    // Without kReadNotes the preview is built at once; with it, at the first Draw.
    bool SetFromPath(const CQB_FilePath& path, unsigned flags) override;
    bool CopyFrom(const CQB_VemoFileEntry* other) override;
    // Releases the preview surface; the next Draw builds it again.
    bool UnloadObjects() override;
    std::int32_t GetFileId() const override { return project_id; }
    // The preview scaled to fit, anchored at the rectangle's top-left corner.
    bool Draw(CQB_DrawContext* context, const CQB_EntryRect& rect, unsigned flags) override;
    bool DrawPreview(CQB_DrawContext* context, const CQB_EntryRect& rect) override;
    bool HasInstructions() const override { return has_help; }
    // The project's help into the folder; true when its "index.html" is there.
    bool OpenInstructions(const CQB_FilePath& target_folder) override;

    const CQB_DrawContext* GetPreviewSurface() const { return preview_.get(); }

    bool has_help = false;
    std::int32_t project_id = 0;
    bool no_preview = false;

private:
    // The project's preview picture (reduced to fit `fit` when given and smaller), or a blank
    // 32 by 32 surface with the no-preview flag.
    void build_preview(const CQB_EntryRect* fit);

    std::unique_ptr<CQB_DrawContext> preview_;
};

// Image file used as a fill pattern.
class CQB_VemoFileEntryPattern : public CQB_VemoFileEntry {
public:
    CQB_VemoFileEntryPattern() { entry_type = kEntryPattern; }
    ~CQB_VemoFileEntryPattern() override;
    // Writes the thumbnail file; false when the file is missing or no importer decodes it.
    bool SetFromPath(const CQB_FilePath& path, unsigned flags) override;
    // The thumbnail centred in the rectangle, reduced to fit when larger; flags bit 1 flips it.
    bool Draw(CQB_DrawContext* context, const CQB_EntryRect& rect, unsigned flags) override;
    std::unique_ptr<CQB_DrawContext> CreateThumbnail(int width, int height) override;
    // The pattern file as a 24-bit picture at 72 dots per inch; the caller owns it. Null when no
    // importer accepts or decodes it.
    std::unique_ptr<CQB_Image> TakeImage() const;
    // The thumbnail file decoded the same way.
    std::unique_ptr<CQB_Image> TakeThumbnailImage() const;

    // "pathumb_N.jpg" in the program's temporary folder; empty until made.
    CQB_FilePath thumbnail_path;

    // The importers the entries decode pictures with (not owned; null: a registry of the
    // standard importers made on first use).
    static void SetMediaImporters(const CQB_MediaImporterRegistry* registry);
    // The number the next thumbnail file takes.
    static int PeekThumbnailCounter();

private:
    bool make_thumbnail_file();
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
    // The loaded group fitted into the rectangle, centred; nothing without a group.
    bool Draw(CQB_DrawContext* context, const CQB_EntryRect& rect, unsigned flags) override;
    std::unique_ptr<CQB_DrawContext> CreateThumbnail(int width, int height) override;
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
    // Takes the other native entry's file (the other loses it) and its texts.
    bool CopyFrom(const CQB_VemoFileEntry* other) override;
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
