// CQB_VemoPlyxV4: project files of version 4 (".plyx4", ".tx4"), read and written through the
// element operations it shares with version 5: frame, document data, pages, the layers form,
// objects, texts, images and their fills.
#pragma once

#include <cstdint>
#include <memory>

#include "core/text/color.h"
#include "core/text/wstring.h"
#include "formats/project/plyx_path_data.h"
#include "formats/project/plyx_v5.h"

// What a layer of the layers form gives each object it holds.
struct CQB_VemoPlyxLayerRecord {
    CQB_WString name;
    CQB_Color color;
    bool selected = false;
    bool visible = true;
    bool locked = false;
    bool expanded = false;
};

class CQB_VemoPlyxV4 : public CQB_VemoPlyxV5 {
public:
    std::int32_t GetVersion() const override { return 4; }
    // A file that does not parse changes nothing; once "vemo4_data" is reached the document is
    // read in place.
    bool Load(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;
    // Written into a temporary file beside the target, which it replaces only once whole.
    bool Save(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;

    void WriteProjectNotes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) override;
    virtual void WriteDocumentData(CQB_VemoDocument& document, CQB_XmlWriter& writer);
    virtual bool ReadDocumentData(CQB_VemoDocument& document, _xmlNode* element);
    bool ReadSelection(CQB_VemoPage& page, _xmlNode* element) override;

    // The object elements of a page or group; an element that gives no object is passed over.
    bool ReadObjects(CQB_VemoObject& parent, _xmlNode* element) override;
    // The object of the element's name, read; null when its reader answers false.
    virtual std::unique_ptr<CQB_VemoObject> CreateObjectForElement(_xmlNode* element);
    // Every kind by its element; glyphs only inside their texts and highlight boxes only
    // inside their glyphs.
    virtual void WriteObjectByKind(CQB_VemoObject& object, CQB_XmlWriter& writer);

    // The layers form: "layers" with "layer" and "layer_folder" children.
    virtual bool ReadLayers(CQB_VemoPage& page, _xmlNode* element);
    virtual bool ReadLayerList(CQB_VemoObject& parent, _xmlNode* element);
    virtual bool ReadLayer(CQB_VemoObject& parent, _xmlNode* element);
    virtual bool ReadLayerFolder(CQB_VemoObject& parent, _xmlNode* element);
    // The folder a layer folder's "objects" element makes: its first "group" or "group_path"
    // read as the folder, else an empty folder.
    virtual std::unique_ptr<CQB_VemoObject> ReadFolderContent(_xmlNode* element);
    // False, with the reader's error flag set, at the first object that cannot be read.
    virtual bool ReadLayerObjects(CQB_VemoObject& parent, _xmlNode* element,
                                  const CQB_VemoPlyxLayerRecord& layer);
    void ReadLayerRecord(CQB_VemoPlyxLayerRecord& layer, _xmlNode* element);

    // Version 5's elements, read and written in this dialect. The root holds "vemo4_data" and
    // no "layer_presets"; a page has no "guides" and "canvas" attributes or children, and its
    // "<objects>" start tag no line break. The common attributes lack the colour models
    // ("fill_color_t", "stroke_color_t" and their components), "clip" and "pc_group", and no
    // element has a "cmpreset" child; the cut types are "cut" to "flexcut" (0 to 6) and "none"
    // (9), any other is written empty and the version-5 words "flexcutgcc" and "creasing" are
    // not read. Otherwise the version-5 reader reads them: ids kept apart from the document's in
    // an import, "selected" always cleared, the pen of all three pen attributes, shared line
    // styles, and "score" read as a dashed cut.
    const Dialect& dialect() const override;

    // "path_list" with "path" children whose points carry keyed offsets, from fresh keys on
    // every write; the list is written and read by the version-5 WritePathList and ReadPathList.
    const char* SubPathElement() const override { return "path"; }
    // One "path": no sub-path without "pts" or when its text gives none.
    CQB_VemoSubPath* ReadPath(CQB_VemoObject& object, _xmlNode* element, std::uint32_t list_key);
    // Syntax errors set the status code to 1; the nodes read before stay.
    CQB_VemoSubPath* ParsePathPoints(CQB_VemoObject& object, std::string_view text,
                                     const tarnix::formats::KeyedOffsets& offsets);
    // "a" to "i" over the prepared matrix; nine -1 give the identity.
    bool ReadMatrixAttributes(CQB_Matrix3x3& matrix, _xmlNode* element);

    // Object elements. Groups ("group"), layer folders ("group_folder") and shapes are read and
    // written by the version-5 readers and writers, whose children are these; a folder rebuilds
    // its derived objects. In this version WriteObject is the writer of objects without an
    // element of their own ("object", or "object_group" with children); the dispatch is
    // WriteObjectByKind.
    void WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer) override;
    // "outlines" or "path_list", the settings, "object" and "object_group" children; the matrix
    // is then applied to the paths.
    bool ReadObject(CQB_VemoObject& object, _xmlNode* element);
    void WriteObjectShape(CQB_VemoObject& shape, CQB_XmlWriter& writer) {
        WriteShape(shape, writer);
    }
    bool ReadObjectShape(CQB_VemoObject& shape, _xmlNode* element);

    // Texts, glyphs and images are version 5's elements in this dialect: a glyph has no fit
    // attributes and an image no crop. The version-5 text reader numbers the lines of a plain
    // text, keeps the glyphs of a text on a path for its path and lays an arched text out.
    bool ReadGroupText(CQB_VemoObject& text, _xmlNode* element) { return ReadText(text, element); }
    void WriteGroupText(CQB_VemoObject& text, CQB_XmlWriter& writer) { WriteText(text, writer); }
    // Of the objects read, the last text and the last other object are kept, the other object
    // first, and the text bound to it at "start_length"; anything else is passed over.
    bool ReadGroupPath(CQB_VemoObject& group_path, _xmlNode* element);
    // Name, size, spacing and fill of the stones: the settings this version knows.
    void WriteRhinestone(const CQB_VemoObject& object, CQB_XmlWriter& writer) override;

    // The "current" of the last "layers" element read.
    std::int32_t current_layer = 0;

protected:
    // Off (tests), path points are read and written without their offsets.
    bool apply_offsets_ = true;

    std::unique_ptr<CQB_VemoObject> new_object_for(const char* name) override;
    bool read_data_element(CQB_VemoDocument& document, _xmlNode* element) override;
    // The first page of an import without replace-empty joins the current page; the others go
    // where version 5 puts them.
    void place_page(CQB_VemoDocument& document, std::unique_ptr<CQB_VemoPage> page, std::int32_t k,
                    std::int32_t& index) override;
    std::uint32_t new_list_key() override;
    std::uint32_t new_path_key() override;
    void write_points(const CQB_VemoSubPath& sub_path, const SubPathKeys& keys,
                      std::string& text) override;
    CQB_VemoSubPath* parse_points(CQB_VemoObject& object, std::string_view text,
                                  const SubPathKeys& keys) override;
    bool read_object_of_kind(CQB_VemoObject& object, _xmlNode* element) override;
    void write_child(CQB_VemoObject& child, CQB_XmlWriter& writer) override;

private:
    tarnix::formats::KeyedOffsets keyed_offsets(const SubPathKeys& keys) const;
    // Style and rhinestones built again once an element is read.
    static void rebuild_after_read(CQB_VemoObject& object);
    tarnix::formats::KeyedOffsetKeys keys_;
    // Gives the object the name, colour, visibility and lock of its layer.
    static void apply_layer(CQB_VemoObject& object, const CQB_VemoPlyxLayerRecord& layer);
    // The first page of an import without replace-empty: its objects join the current page.
    void merge_first_page(CQB_VemoDocument& document, std::unique_ptr<CQB_VemoPage> page,
                          std::int32_t& index);
};
