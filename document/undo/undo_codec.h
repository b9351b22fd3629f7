// What undo actions and items need of the project format: the version-5 element writers and
// readers of one writing or reading pass, and the project save of recovery. The formats layer
// implements it and installs it at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CQB_FilePath;
class CQB_UndoAction_Vemo;
class CQB_VemoDocument;
class CQB_VemoGradient;
class CQB_VemoObject;
class CQB_VemoPage;
struct CQB_VemoPatternFill;
class CQB_XmlWriter;
struct _xmlNode;

namespace tarnix::document {

class CutMaterialPreset;

// One pass over an undo file. Besides the element calls it keeps, per page, an index of the
// objects by id, so that a run of many items finds each object without a tree search.
class UndoProjectPass {
public:
    UndoProjectPass() = default;
    UndoProjectPass(const UndoProjectPass&) = delete;
    UndoProjectPass& operator=(const UndoProjectPass&) = delete;
    virtual ~UndoProjectPass() = default;

    virtual void WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer) = 0;
    virtual bool ReadPage(CQB_VemoPage& page, _xmlNode* element) = 0;
    virtual void WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer) = 0;
    // The object of an element by its name; null when its reader fails.
    virtual std::unique_ptr<CQB_VemoObject> ReadObjectElement(const char* name,
                                                              _xmlNode* element) = 0;
    virtual bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) = 0;
    // The common attributes; the last value is left open.
    virtual void WriteObjectAttributes(CQB_VemoObject& object, CQB_XmlWriter& writer) = 0;
    virtual bool ReadObjectAttributes(CQB_VemoObject& object, _xmlNode* element) = 0;
    // Name, library, layer colour, visible, locked, expanded; the last value is left open.
    virtual void WriteNameAttributes(const CQB_VemoObject& object, CQB_XmlWriter& writer) = 0;
    virtual void ReadNameAttributes(CQB_VemoObject& object, _xmlNode* element) = 0;
    virtual void WriteGlyph(CQB_VemoObject& glyph, CQB_XmlWriter& writer) = 0;
    virtual bool ReadGlyph(CQB_VemoObject& glyph, _xmlNode* element) = 0;
    virtual void WriteGradientFill(const CQB_VemoObject& object, CQB_XmlWriter& writer) = 0;
    virtual bool ReadGradientFill(CQB_VemoGradient& gradient, _xmlNode* element) = 0;
    virtual void WritePatternFill(const CQB_VemoObject& object, CQB_XmlWriter& writer) = 0;
    // A new record read from the element; null when it cannot be read.
    virtual std::unique_ptr<CQB_VemoPatternFill> ReadPatternFill(_xmlNode* element) = 0;
    virtual void WriteMaterialPreset(const CQB_VemoObject& object, CQB_XmlWriter& writer) = 0;
    // A new preset read from the element; null when there is none or it cannot be read.
    virtual std::unique_ptr<CutMaterialPreset> ReadMaterialPreset(_xmlNode* element) = 0;
    // Text elements without glyphs are kept (an object record may hold an empty text).
    virtual void AcceptTextWithoutGlyphs() = 0;
    // During recovery: working copies named by the files may also lie in this folder, the
    // assets folder of the run being recovered.
    virtual void AcceptAssetsFolder(const CQB_FilePath& folder) = 0;

    // The action a reading pass runs for; null while writing.
    CQB_UndoAction_Vemo* action = nullptr;
    CQB_VemoDocument* document = nullptr;

    // The page's root or the descendant with that id; null when absent.
    CQB_VemoObject* FindObject(CQB_VemoPage& page, std::int32_t id);
    // Keeps the index of a page in step with objects entering and leaving its tree.
    void NoteAdded(CQB_VemoObject& object);
    void NoteRemoved(CQB_VemoObject& object);
    void ForgetIndexes() { indexes_.clear(); }
    // Containers that took children without refreshing their bounds; refreshed once at the end
    // of the run, so that putting back many objects stays linear.
    void NoteBoundsStale(const CQB_VemoObject& container);
    void RefreshStaleBounds(CQB_VemoDocument& document);

private:
    using Index = std::unordered_map<std::uint32_t, CQB_VemoObject*>;
    Index& index_of(CQB_VemoPage& page);
    std::unordered_map<const CQB_VemoPage*, Index> indexes_;
    // Page id and object id of each stale container, in the order noted.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stale_;
};

class UndoProjectCodec {
public:
    virtual ~UndoProjectCodec() = default;
    // Write mode 3: an internal file whose pictures are named by their working copies.
    virtual std::unique_ptr<UndoProjectPass> StartWriting(CQB_VemoDocument& document) = 0;
    // Reading into the document; the readers never turn score lines into cut lines.
    virtual std::unique_ptr<UndoProjectPass> StartReading(CQB_VemoDocument& document,
                                                          std::uint32_t read_mode,
                                                          CQB_UndoAction_Vemo* action) = 0;
    // The document as a version-5 project (recovery).
    virtual bool SaveProject(const CQB_FilePath& path, CQB_VemoDocument& document) = 0;
};

// Null until the formats layer installs its codec; actions then record nothing on disk and
// report the failure.
void set_undo_codec(UndoProjectCodec* codec);
UndoProjectCodec* undo_codec();

}  // namespace tarnix::document
