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
// texts and builds the object group on demand. An entry may stand for one item of a bundle file.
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
    // The file's preview picture fitted at the top-left corner; without one the group fitted.
    bool DrawPreview(CQB_DrawContext* context, const CQB_EntryRect& rect) override;
    // DrawPreview on a white surface.
    std::unique_ptr<CQB_DrawContext> CreateThumbnail(int width, int height) override;
    std::int32_t GetFileId() const override;
    bool ShowsOverlayIcon() const override;
    bool HasParts() const override { return CountObjects() >= 2; }
    bool HasInstructions() const override;
    // The file's instruction pages into the folder.
    bool OpenInstructions(const CQB_FilePath& target_folder) override;
    // Takes the opened file: title, artist, category, description, tags and the read-only flag
    // from its header. False when the file has no readable header.
    bool SetFromNativeFile(std::unique_ptr<CQB_VemoDigiFile> file, const CQB_FilePath& path);
    // The same for item `item` of an opened bundle file, which the bundle's entries share.
    bool SetFromNativeItem(std::shared_ptr<CQB_VemoDigiFile> file, const CQB_FilePath& path,
                           int item);
    // Opens the file; false when it is missing or is no readable native file (the entry then
    // keeps what the path gives).
    virtual bool LoadFromPath(const CQB_FilePath& path, unsigned flags, void* context);
    // Whether the native file is of the second version ("vemo2" in the index).
    bool IsSecondVersion() const;
    // The number of designs the file holds; 0 without one, 1 for an item of a bundle.
    int CountDesigns() const;
    // The parts of the design; 0 without a native file.
    int CountObjects() const;
    // A new object of part `index` (named by its title), or only its title when `name_only`;
    // the caller owns it. Null without a native file or such a part.
    std::unique_ptr<CQB_VemoObject> LoadPartObject(int index, bool name_only);
    // Part `index` of the loaded group (loaded first when needed) fitted into the rectangle;
    // false without such a part.
    bool DrawPart(int index, CQB_DrawContext* context, const CQB_EntryRect& rect);
    // Takes the other native entry's file (the other loses it) and its texts.
    bool CopyFrom(const CQB_VemoFileEntry* other) override;
    const CQB_VemoDigiFile* GetNativeFile() const { return native_file_.get(); }
    // The bundle item the entry stands for; -1 for a file of its own.
    int PartNumber() const { return item_; }

protected:
    // The extension text the entry lists ("vemo", "pattern", "vemomat").
    virtual const wchar_t* NativeExtension() const = 0;
    // Designs carry the flag in their header; patterns and mat templates in its flag word.
    virtual bool IsReadOnly(const CQB_VemoDigiFileHeader& header) const;
    // The kinds of native file the entry lists; a file of the first format is a design.
    virtual bool AcceptsKind(CQB_VemoDigiFileKind kind) const {
        return kind == CQB_VemoDigiFileKind::kDesign;
    }
    CQB_VemoDigiFile* native_file() const { return native_file_.get(); }
    // The native file's preview picture for this entry; null without one.
    std::unique_ptr<CQB_Image> LoadPreviewImage() const;
    // The preview reduced to fit and drawn centred (flags bit 1 flips it); false without one.
    bool DrawPreviewCentred(CQB_DrawContext* context, const CQB_EntryRect& rect,
                            unsigned flags) const;

private:
    std::shared_ptr<CQB_VemoDigiFile> native_file_;
    std::unique_ptr<CQB_VemoObject> group_;
    int item_ = -1;
};

class CQB_VemoFileEntryVemo : public CQB_VemoFileEntryNative {
public:
    CQB_VemoFileEntryVemo() { entry_type = kEntryVemo; }

protected:
    const wchar_t* NativeExtension() const override { return L"vemo"; }
    bool IsReadOnly(const CQB_VemoDigiFileHeader& header) const override;
};

// One design of a bundle file, listed by the bundle's folder entry under the design's title.
class CQB_VemoFileEntryVemoBundlePart : public CQB_VemoFileEntryVemo {
public:
    CQB_VemoFileEntryVemoBundlePart() { locked = true; }
};

class CQB_VemoFileEntryVemoPattern : public CQB_VemoFileEntryNative {
public:
    CQB_VemoFileEntryVemoPattern() { entry_type = kEntryVemoPattern; }
    // The preview, centred; the group fitted without one.
    bool Draw(CQB_DrawContext* context, const CQB_EntryRect& rect, unsigned flags) override;
    // The pattern's picture (PNG or JPEG) decoded, else its preview; the caller owns it. Null
    // without a native file or a picture that decodes.
    std::unique_ptr<CQB_Image> TakePreviewPng() const;

protected:
    const wchar_t* NativeExtension() const override { return L"pattern"; }
    bool AcceptsKind(CQB_VemoDigiFileKind kind) const override {
        return kind == CQB_VemoDigiFileKind::kPattern || kind == CQB_VemoDigiFileKind::kDesign;
    }
};

// One variant of a mat template: its name and its index in its own group of variants.
struct CQB_VemoMatVariant {
    CQB_WString name;
    std::int32_t index = 0;
};

// Mat template file; its mat sizes come from the mat sizes database.
class CQB_VemoFileEntryVemoCanvas : public CQB_VemoFileEntryNative,
                                    public tarnix::cutting::MatSizeEntryList {
public:
    CQB_VemoFileEntryVemoCanvas();
    ~CQB_VemoFileEntryVemoCanvas() override;
    const wchar_t* GetName() const override { return title.c_str(); }
    void AddMatSize(std::unique_ptr<CQB_VemoMatSizeEntry> size) override;
    void ClearMatSizes() override { mat_sizes.clear(); }
    // The preview, centred; the group fitted without one.
    bool Draw(CQB_DrawContext* context, const CQB_EntryRect& rect, unsigned flags) override;

    // The variant records from the native file: one per variant of every group, or one named
    // after the title when the file has no groups. Nothing without a native file.
    void LoadVariants();
    void ClearVariants() { variants.clear(); }
    // The variant named exactly as the record, else the first; null when there are none.
    const CQB_VemoMatVariant* FindVariant(const CQB_VemoMatVariant& record) const;
    // The drawing of variant `index` of the first group, kept by the entry; null when there is
    // no such variant.
    CQB_VemoObject* GetVariantObjects(int index, unsigned flags);
    // A new group with the drawing of view `index` (a variant of the first group, or the
    // template's own drawing as view 0 of a template without variants); the caller owns it.
    std::unique_ptr<CQB_VemoObject> LoadViewGroup(int index);

    std::vector<CQB_VemoMatVariant> variants;
    std::vector<std::unique_ptr<CQB_VemoMatSizeEntry>> mat_sizes;

protected:
    const wchar_t* NativeExtension() const override { return L"vemomat"; }
    bool AcceptsKind(CQB_VemoDigiFileKind kind) const override {
        return kind == CQB_VemoDigiFileKind::kMat || kind == CQB_VemoDigiFileKind::kDesign;
    }

private:
    std::unique_ptr<CQB_VemoObject> variant_group_;
};

// One mat template of a bundle file.
class CQB_VemoFileEntryVemoBundleCanvasPart : public CQB_VemoFileEntryVemoCanvas {
public:
    CQB_VemoFileEntryVemoBundleCanvasPart();
    ~CQB_VemoFileEntryVemoBundleCanvasPart() override;
};

// The folder entry of a bundle file of designs: one part entry per design of the file.
class CQB_VemoFileEntryFolderVemoBundle : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderVemoBundle() : CQB_VemoFileEntryFolder(nullptr, kFolderVemoBundle) {}
    // Opens the file: false, the folder left empty, unless it is a bundle of designs.
    bool Open(const CQB_FilePath& path);
};

// The folder entry of a bundle file of mat templates.
class CQB_VemoFileEntryFolderVemoBundleCanvas : public CQB_VemoFileEntryFolder {
public:
    CQB_VemoFileEntryFolderVemoBundleCanvas()
        : CQB_VemoFileEntryFolder(nullptr, kFolderVemoBundleCanvas) {}
    bool Open(const CQB_FilePath& path);
};
