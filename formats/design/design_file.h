// The design library's native files (".vemo" designs and bundles, native patterns, mat templates
// and their bundles): a header of library texts and the kind's contents, each object group
// written and read by the project files' object writer and reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

class CQB_Image;
class CQB_VemoObject;
class CQB_XmlReader;
struct _xmlNode;

// What the library lists of a design without building its objects.
struct CQB_VemoDigiFileHeader {
    CQB_WString title;
    CQB_WString artist;
    CQB_WString category;
    CQB_WString description;
    std::vector<CQB_WString> keywords;
    // The store's id of the design; 0 for the user's own.
    std::int32_t file_id = 0;
    // Header flag word; bit kReadOnlyFlag marks a file the library may not change.
    std::uint32_t flags = 0;
    bool read_only = false;
    // A design of the second format ("vemo2" in the library index).
    bool second_version = false;
};

enum class CQB_VemoDigiFileKind { kDesign, kBundle, kPattern, kMat, kMatBundle };

// A titled object group: one part of a design, or one variant of a mat template. Writing needs
// the group (not owned); an opened file lists the titles only.
struct CQB_VemoDigiPart {
    CQB_WString title;
    CQB_VemoObject* group = nullptr;
    // The title of the page a design's part is printed on; neighbouring parts of one title
    // share their page. Empty: the part's page takes the design's title.
    CQB_WString page{};
};

// A named list of a mat template's variants ("Size": "12x12", "12x24").
struct CQB_VemoDigiVariantGroup {
    CQB_WString name;
    std::vector<CQB_VemoDigiPart> variants;
};

// What one design or one mat template holds, alone in its file or as an item of a bundle.
// An item's header carries its title, id and flags; its other texts are the bundle's.
struct CQB_VemoDigiContents {
    CQB_VemoDigiFileHeader header;
    std::vector<CQB_VemoDigiPart> parts;
    std::vector<CQB_VemoDigiVariantGroup> variant_groups;
    // An optional PNG the library shows in place of the drawing.
    std::vector<std::uint8_t> preview_png;
};

// One page of a design's instructions: a plain file name and its bytes.
struct CQB_VemoDigiPage {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Everything a native file holds. An opened file fills it without objects and without page
// bytes; the writer takes it whole.
struct CQB_VemoDigiFileRecord {
    CQB_VemoDigiFileKind kind = CQB_VemoDigiFileKind::kDesign;
    CQB_VemoDigiContents contents;
    // Bundles only.
    std::vector<CQB_VemoDigiContents> items;
    // Patterns only: "png" or "jpeg" and the encoded picture.
    std::string picture_type;
    std::vector<std::uint8_t> picture;
    std::vector<CQB_VemoDigiPage> pages;
};

// An opened native file. Open reads and checks the whole frame (header, lists, payload sizes,
// page names); the objects are built and the pages read on demand. The loaders take the file's
// path again (checking it again, and leaving what Open read as it was); an empty path uses the
// bytes OpenMemory was given.
class CQB_VemoDigiFile {
public:
    static constexpr std::uint32_t kReadOnlyFlag = 0x80;
    // Bounds on what a file may ask for; a larger file is refused, extra keywords and longer
    // texts are dropped.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
    static constexpr std::size_t kMaxKeywords = 64;
    static constexpr std::size_t kMaxTextChars = 4096;
    static constexpr std::size_t kMaxParts = 4096;
    static constexpr std::size_t kMaxVariantGroups = 256;
    static constexpr std::size_t kMaxVariants = 256;
    static constexpr std::size_t kMaxPages = 64;
    static constexpr std::size_t kMaxPageBytes = std::size_t{8} << 20;
    // The file format this program writes; a higher one is refused.
    static constexpr std::int32_t kFormatVersion = 2;

    // Reads the frame; false, with Error() saying why, when the file is no readable native file.
    bool Open(const CQB_FilePath& path);
    bool OpenMemory(const void* bytes, std::size_t size);
    // A new object group of the file's design (of all its parts, each a group of its own when
    // there are several), or null (Error() says why). The objects get fresh ids so that they
    // never share one with the document they join.
    std::unique_ptr<CQB_VemoObject> LoadObjects(const CQB_FilePath& path);
    std::unique_ptr<CQB_VemoObject> LoadObjectsFromMemory(const void* bytes, std::size_t size);
    // One part as a group named by its title; with `name_only` an empty group with the title
    // alone, nothing of the part built. `item` picks a bundle's item (-1: the file itself).
    std::unique_ptr<CQB_VemoObject> LoadPartObject(int index, const CQB_FilePath& path,
                                                   bool name_only, int item = -1);
    // All parts of a bundle item, as LoadObjects gives them of a single design.
    std::unique_ptr<CQB_VemoObject> LoadItemObjects(int item, const CQB_FilePath& path);
    // The drawing of variant `index` of the first variant group; null without one.
    std::unique_ptr<CQB_VemoObject> LoadVariantObjects(int index, const CQB_FilePath& path,
                                                       int item = -1);
    // The preview PNG of the file or item (a pattern's picture, PNG or JPEG, when it has no
    // preview) decoded; null without one or when it does not decode.
    std::unique_ptr<CQB_Image> LoadPreview(int item = -1) const;
    // A pattern's picture decoded; null without one.
    std::unique_ptr<CQB_Image> LoadPicture() const;
    // Writes the instruction pages into `folder` after deleting the pages of these names a
    // former design left there. False, nothing written, when the file cannot be read again.
    bool WriteInstructions(const CQB_FilePath& path, const CQB_FilePath& folder);

    // Writes `group` (an object group) under `header` as a design of one part, all or nothing.
    static bool Write(const CQB_FilePath& path, const CQB_VemoDigiFileHeader& header,
                      CQB_VemoObject& group);
    // Writes the record, all or nothing; false for a record the reader would refuse.
    static bool Write(const CQB_FilePath& path, const CQB_VemoDigiFileRecord& record);

    bool IsOpen() const { return open_; }
    CQB_VemoDigiFileKind Kind() const { return record_.kind; }
    bool IsBundle() const {
        return record_.kind == CQB_VemoDigiFileKind::kBundle ||
               record_.kind == CQB_VemoDigiFileKind::kMatBundle;
    }
    const CQB_VemoDigiFileHeader& GetHeader() const { return record_.contents.header; }
    // The file's own contents, or a bundle item's (-1: the file's).
    const CQB_VemoDigiContents& GetContents(int item = -1) const;
    // What Open read: titles, variant names and page names, no objects.
    const CQB_VemoDigiFileRecord& GetRecord() const { return record_; }
    bool IsSecondVersion() const { return GetHeader().second_version; }
    // A bundle holds one design per item, any other file one.
    int CountDesigns() const;
    // The parts of the file's design or of an item.
    int CountObjects(int item = -1) const;
    bool ListsAdditionalContents() const { return false; }
    bool HasInstructions() const { return open_ && !record_.pages.empty(); }
    const std::string& Error() const { return error_; }

private:
    // What reading the frame gives besides its elements.
    struct Frame {
        CQB_VemoDigiFileRecord record;
        std::int32_t version = kFormatVersion;
    };
    // The file's root element after checking and reading the whole frame; null on error.
    _xmlNode* read_frame(CQB_XmlReader& reader, Frame& frame);
    // Keeps the frame as what the file holds; false, nothing kept, when it does not read.
    bool take_frame(CQB_XmlReader& reader);
    bool load(CQB_XmlReader& reader, const CQB_FilePath& path);
    bool load_memory(CQB_XmlReader& reader, const void* bytes, std::size_t size);
    // The frame read again from the path, or from the kept bytes for an empty path.
    _xmlNode* reload(CQB_XmlReader& reader, const CQB_FilePath& path, Frame& frame);
    std::unique_ptr<CQB_VemoObject> build(_xmlNode* group_element);
    std::unique_ptr<CQB_VemoObject> build_parts(_xmlNode* holder, std::int32_t version);
    bool fail(const char* why);

    CQB_VemoDigiFileRecord record_;
    // OpenMemory's bytes, for the loaders given no path.
    std::vector<std::uint8_t> memory_;
    bool open_ = false;
    std::string error_;
};
