// CQB_VemoPlyx: the base of the project file versions, their working data, the choice of the
// version by file extension, and the reader and writer facades that own the chosen version.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "document/doc/missing_images.h"

struct _xmlNode;
class CQB_Image;
class CQB_VemoDocument;
class CQB_VemoObject;
class CQB_VemoPage;
class CQB_VemoProjectInfo;
class CQB_VemoRegMarksBase;
class CQB_VemoSelectionList;
class CQB_XmlReader;
class CQB_XmlWriter;
struct CQB_VemoPathNode;
namespace tarnix::document {
class CutMaterialPreset;
}

// Last-error codes of Load and Save.
enum CQB_VemoPlyxError : std::int32_t {
    kPlyxOk = 0,
    kPlyxUnreadable = 1,
    // Read, but the project needs store designs the user lacks (`required_designs`).
    kPlyxDesignsMissing = 3,
    kPlyxPreviewNotWritten = 6,
    kPlyxNotCreated = 7,
    // Reported by callers for an extension without a writer.
    kPlyxNoWriter = 8,
};

// Product codes the probe reads from the root element.
inline constexpr std::int32_t kProductPellum = 1848;
inline constexpr std::int32_t kProductPellumLt = 1944;
inline constexpr std::int32_t kProductPellumSu = 1946;

// The job description of a `spool_data` element.
struct CQB_VemoSpoolData {
    CQB_WString name;
    CQB_WString cutter;
    CQB_WString model;
    CQB_WString application;
    bool registration_marks = false;
    bool direct_cut = false;
    bool direct_cut_marks_valid = false;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool segments_x = false;
    double segment_x_step = 0;
    bool segments_y = false;
    double segment_y_step = 0;
};

struct CQB_VemoPlyxSelectionRecord {
    std::int32_t id = 0;
    CQB_VemoObject* object = nullptr;  // not owned
};

class CQB_VemoPlyx;

// The state of one load or save.
class CQB_VemoPlyxData {
public:
    // Write-mode bits.
    static constexpr std::uint32_t kWriteInternal = 0x02;
    static constexpr std::uint32_t kWriteImagesByReference = 0x40;
    // Read-mode bits.
    static constexpr std::uint32_t kReadKeepMat = 0x01;
    static constexpr std::uint32_t kReadMerge = 0x04;
    static constexpr std::uint32_t kReadAppendPages = 0x08;
    static constexpr std::uint32_t kReadAddAsPages = 0x20;

    bool NoteMissingFont(const CQB_WString& name);
    void NoteMissingImage(const CQB_FilePath& name, CQB_VemoObject* image);
    void AwaitSelection(std::int32_t id);
    // Turns the selection records into the list's selection and empties them.
    void SelectLoadedObjects(CQB_VemoSelectionList& list);
    void ForgetObject(CQB_VemoObject* object);
    // An object dropped while reading, with its descendants, leaves the missing-image map.
    void ForgetDroppedTree(CQB_VemoObject* object);
    // True for a working-copy path that an internal file may name: made canonical it lies in
    // this run's assets folder (or the recovered run's) and has a working-file name.
    bool AcceptsWorkingPath(const CQB_FilePath& path) const;

    std::int32_t version_major = 0;
    std::int32_t version_minor = 0;
    std::uint32_t write_mode = 0;
    std::uint32_t read_mode = 0;
    std::int32_t project_id = 0;
    // The store designs the project needs, by design id.
    std::vector<std::int32_t> required_designs;
    std::map<std::int32_t, CQB_VemoObject*> object_ids;
    std::set<std::wstring> missing_fonts;
    CQB_VemoMissingImageMap missing_images;
    bool cut_type_conversion = true;
    CQB_VemoDocument* document = nullptr;
    CQB_VemoPlyx* owner = nullptr;
    CQB_FilePath file_path;
    std::vector<std::unique_ptr<CQB_VemoPlyxSelectionRecord>> selection_records;
    std::vector<std::int32_t> awaited_ids;
    std::int32_t status_code = 0;
    // Reading an undo or autosave file: only these name working copies of pictures; a project
    // file's working-copy paths are never taken (the picture stores delete what they hold).
    bool internal_read = false;
    // During recovery, the assets folder of the run whose files are read.
    CQB_FilePath recovered_assets;
    // The highest ids read, so that the document's counters continue above them.
    std::uint32_t highest_page_id = 0;
    std::uint32_t highest_object_id = 0;
    // In a merge: the object ids the document used before the load; a file id among them is
    // replaced by a new one.
    std::set<std::uint32_t> used_object_ids;
};

// Links the objects of a page to the selection records waiting for their ids.
class CQB_VemoPlyxLinkTable {
public:
    explicit CQB_VemoPlyxLinkTable(CQB_VemoPlyxData& data) : data_(data) {}
    void ResolveObject(CQB_VemoObject* object);

private:
    CQB_VemoPlyxData& data_;
};

// What the project files read of a registration-mark layout; the cutting layer implements it.
class CQB_VemoRegMarksAccess {
public:
    struct Values {
        double left = 0, top = 0, right = 0, bottom = 0;
        bool segments_x = false;
        double segment_x_step = 0;
        bool segments_y = false;
        double segment_y_step = 0;
    };
    virtual ~CQB_VemoRegMarksAccess() = default;
    virtual Values GetValues(const CQB_VemoRegMarksBase& layout) const = 0;
    // The layout's attributes as name="value" pairs separated by one blank, leaving out the
    // closing quote of the last value.
    virtual void WriteXmlAttributes(const CQB_VemoRegMarksBase& layout,
                                    CQB_XmlWriter& writer) const = 0;
};
void SetRegMarksAccess(const CQB_VemoRegMarksAccess* access);
const CQB_VemoRegMarksAccess* GetRegMarksAccess();

// The three values of a cut material preset that project files store; the cutting layer
// implements it. Without one, "cmpreset" elements are neither written nor read.
class CQB_VemoMaterialPresetAccess {
public:
    virtual ~CQB_VemoMaterialPresetAccess() = default;
    // An empty preset of kind cut with the standard-list flag set.
    virtual std::unique_ptr<tarnix::document::CutMaterialPreset> NewPreset() const = 0;
    virtual void SetKind(tarnix::document::CutMaterialPreset& preset, std::int32_t kind) const = 0;
    virtual void SetName(tarnix::document::CutMaterialPreset& preset,
                         const CQB_WString& name) const = 0;
    virtual bool IsStandard(const tarnix::document::CutMaterialPreset& preset) const = 0;
    virtual void SetStandard(tarnix::document::CutMaterialPreset& preset, bool standard) const = 0;
};
void SetMaterialPresetAccess(const CQB_VemoMaterialPresetAccess* access);
const CQB_VemoMaterialPresetAccess* GetMaterialPresetAccess();

class CQB_VemoPlyx {
public:
    CQB_VemoPlyx();
    CQB_VemoPlyx(const CQB_VemoPlyx&) = delete;
    CQB_VemoPlyx& operator=(const CQB_VemoPlyx&) = delete;
    virtual ~CQB_VemoPlyx();

    // The version number of the class (1 to 6).
    virtual std::int32_t GetVersion() const { return 0; }

    // Looks for the root element `korrand` and takes its version numbers and product.
    virtual bool ProbeFile(const CQB_FilePath& path);
    virtual bool Load(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags);
    // The first `project_help` element of the file into `info`, exporting it into `folder`.
    virtual bool ReadHelp(const CQB_FilePath& path, const CQB_FilePath& folder,
                          CQB_VemoProjectInfo& info);
    virtual bool ReadSpoolData(const CQB_FilePath& path, CQB_VemoSpoolData& spool);
    // The PNG of the file's first `preview` element into `image`; false without one or when it
    // does not decode.
    virtual bool ReadPreviewImage(const CQB_FilePath& path, CQB_Image& image);
    virtual bool Save(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags);
    // The probe's start-element handler.
    virtual void ReadRootAttributes(const char* name, const char** attributes);
    // Repairs the header of a sibling product's file; the repaired file replaces the original
    // only once it is whole.
    virtual bool ConvertSiblingProductFile(const CQB_FilePath& path);
    virtual void WriteSpoolData(const CQB_VemoDocument& document, CQB_XmlWriter& writer);

    // Element operations; the version classes override those they know.
    virtual void WriteProjectNotes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer);
    virtual bool ReadProjectNotes(CQB_VemoProjectInfo& info, _xmlNode* element);
    virtual void WriteProjectHelp(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer);
    virtual bool ReadProjectHelp(CQB_VemoProjectInfo& info, _xmlNode* element);
    virtual void WriteHeader(CQB_VemoDocument& document, CQB_XmlWriter& writer);
    virtual bool ReadHeader(CQB_VemoDocument& document, _xmlNode* element);
    virtual bool ReadPages(CQB_VemoDocument& document, _xmlNode* element);
    virtual void WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer);
    virtual bool ReadPage(CQB_VemoPage& page, _xmlNode* element);
    virtual void WriteSelection(CQB_VemoPage& page, CQB_XmlWriter& writer);
    virtual bool ReadSelection(CQB_VemoPage& page, _xmlNode* element);
    virtual void WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer);
    virtual bool ReadObjects(CQB_VemoObject& parent, _xmlNode* element);
    virtual void WriteLayerPresets(CQB_XmlWriter& writer);
    virtual bool ReadLayerPresets(_xmlNode* element);
    // The "outlines" element of versions 1 to 4: "emw" and "emh" into the object when present,
    // then ReadOutlinePath for each "path" child with the key "emx" (0 when absent). A version
    // reads its paths and points its own way by overriding the two below.
    virtual bool ReadOutlines(CQB_VemoObject& object, _xmlNode* element);
    // One "path" child of "outlines" as a sub-path of the object's path list.
    virtual bool ReadOutlinePath(CQB_VemoObject& object, _xmlNode* element, std::uint32_t key);
    // One "pt" child of a path as a node; null when there is none to make. `s` and `i` are the
    // path's "s" and "i".
    virtual std::unique_ptr<CQB_VemoPathNode> ReadOutlinePoint(CQB_VemoObject& object,
                                                               _xmlNode* element,
                                                               std::uint32_t flags, std::uint32_t s,
                                                               std::uint32_t i);

    CQB_VemoPlyxData data;
    bool root_seen = false;
    std::int32_t file_version_major = 0;
    std::int32_t file_version_minor = 0;
    std::int32_t product_code = 0;
    std::int32_t last_error = kPlyxOk;
    std::int32_t image_data_counter = 1;

protected:
    // Containers are read recursively: a deeper document is refused before anything is applied.
    static constexpr int kMaxElementDepth = 256;
    // The file parsed whole into `reader`, and its first element, the wrapper; null with code 1
    // when it does not parse, holds no element or nests deeper than kMaxElementDepth.
    _xmlNode* ParseProjectTree(const CQB_FilePath& path, CQB_XmlReader& reader);
};

// Versions 1 to 4 are read by the legacy classes (version 3 also reads every extension of no
// known version). Version 1 has no writer; versions 2 and 3 answer their saves with code 8
// until they write every object kind.
// Never null.
std::unique_ptr<CQB_VemoPlyx> CreatePlyxVersionForLoad(const CQB_FilePath& path);
// Null when the extension has no writer.
std::unique_ptr<CQB_VemoPlyx> CreatePlyxVersionForSave(const CQB_FilePath& path);

// Each call replaces the version object of the previous one, which stays for its codes.
class CQB_VemoPlyxReader {
public:
    virtual ~CQB_VemoPlyxReader();
    virtual bool ProbeFile(const CQB_FilePath& path);
    virtual bool Load(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags);
    virtual bool ReadSpoolData(const CQB_FilePath& path, CQB_VemoSpoolData& spool);
    virtual bool ReadPreviewImage(const CQB_FilePath& path, CQB_Image& image);
    CQB_VemoPlyx* GetVersion() const { return version_.get(); }

private:
    CQB_VemoPlyx* fresh(const CQB_FilePath& path);
    std::unique_ptr<CQB_VemoPlyx> version_;
};

class CQB_VemoPlyxWriter {
public:
    virtual ~CQB_VemoPlyxWriter();
    // False when the extension has no writer (the caller reports code 8).
    virtual bool Save(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags);
    CQB_VemoPlyx* GetVersion() const { return version_.get(); }

private:
    std::unique_ptr<CQB_VemoPlyx> version_;
};
