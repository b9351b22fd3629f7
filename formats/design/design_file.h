// The design library's native design file (".vemo"): a header of library texts and one object
// group, the group written and read by the project files' object writer and reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"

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

// An opened design file. Open reads and checks the header; the objects are built on demand.
class CQB_VemoDigiFile {
public:
    static constexpr std::uint32_t kReadOnlyFlag = 0x80;
    // Bounds on what a file may ask for; a larger file is refused, extra keywords and longer
    // texts are dropped.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
    static constexpr std::size_t kMaxKeywords = 64;
    static constexpr std::size_t kMaxTextChars = 4096;
    // The file format this program writes; a higher one is refused.
    static constexpr std::int32_t kFormatVersion = 1;

    // Reads the header; false, with Error() saying why, when the file is no readable design.
    bool Open(const CQB_FilePath& path);
    bool OpenMemory(const void* bytes, std::size_t size);
    // A new object group of the file's design, or null (Error() says why). The objects get
    // fresh ids so that they never share one with the document they join.
    std::unique_ptr<CQB_VemoObject> LoadObjects(const CQB_FilePath& path);
    std::unique_ptr<CQB_VemoObject> LoadObjectsFromMemory(const void* bytes, std::size_t size);

    // Writes `group` (an object group) under `header` in place of `path`, all or nothing.
    static bool Write(const CQB_FilePath& path, const CQB_VemoDigiFileHeader& header,
                      CQB_VemoObject& group);

    bool IsOpen() const { return open_; }
    const CQB_VemoDigiFileHeader& GetHeader() const { return header_; }
    bool IsSecondVersion() const { return header_.second_version; }
    // A design file holds one design.
    int CountDesigns() const { return open_ ? 1 : 0; }
    // Neither further contents nor instruction pages are stored in this format.
    bool ListsAdditionalContents() const { return false; }
    bool HasInstructions() const { return false; }
    const std::string& Error() const { return error_; }

private:
    // The file's design element after checking the frame and reading the header; null on error.
    _xmlNode* read_frame(CQB_XmlReader& reader);
    bool load(CQB_XmlReader& reader, const CQB_FilePath& path);
    bool load_memory(CQB_XmlReader& reader, const void* bytes, std::size_t size);
    std::unique_ptr<CQB_VemoObject> build(_xmlNode* design);
    bool fail(const char* why);

    CQB_VemoDigiFileHeader header_;
    bool open_ = false;
    std::string error_;
};
