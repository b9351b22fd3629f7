// CQB_VemoPlyxV3: project files of version 3 (".plyx3", and any extension of no known version):
// the load and save frame, notes, help and fonts, and both document layouts ("vemo2_data" with
// layers, "vemo3_data" with objects in each page) down to the object dispatch, the object
// elements of the version-2 layout, and the writer of the version-3 layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/legacy/v2/plyx_v2.h"
#include "formats/project/plyx_path_data.h"

class CQB_VemoFont;
class CQB_VemoGradient;

class CQB_VemoPlyxV3 : public CQB_VemoPlyxV2 {
public:
    std::int32_t GetVersion() const override { return 3; }
    // The frame of SaveFrame around "vemo3_data"; false with code 8 outside the version-3
    // layout, whose document element has no writer here.
    bool Save(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;

    // ---- Writing the version-3 layout ----
    // The elements of their version-4 twins.
    void WriteProjectNotes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) override;
    void WriteProjectHelp(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) override;
    // With writer mode kWriteUndoMarker first "vemo_undo" ("page_index" and the current page's
    // "page"), then the document data.
    void WriteDocument(CQB_VemoDocument& document, CQB_XmlWriter& writer) override;
    void WriteDocumentData(CQB_VemoDocument& document, CQB_XmlWriter& writer);
    // "vemo3_data": version 4's attributes and order, the tool kinds of versions 2 and 3.
    void WriteDocumentData3(CQB_VemoDocument& document, CQB_XmlWriter& writer);
    void WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer) override;
    // "id", "name" and "color" (no registration marks), tiles, selection and "objects".
    void WritePage3(CQB_VemoPage& page, CQB_XmlWriter& writer);
    void WriteObjectByKind(CQB_VemoObject& object, CQB_XmlWriter& writer) override;
    void WriteObjectByKind3(CQB_VemoObject& object, CQB_XmlWriter& writer);
    // "object", or "object_group" with its children after the settings.
    void WriteObject3(CQB_VemoObject& object, CQB_XmlWriter& writer);
    // Nothing for a compound path (a group of sub-kind 1).
    void WriteGroup3(CQB_VemoObject& group, CQB_XmlWriter& writer);
    void WriteGroupFolder3(CQB_VemoObject& folder, CQB_XmlWriter& writer);
    void WriteObjectShape3(CQB_VemoObject& shape, CQB_XmlWriter& writer);
    void WriteGlyph3(CQB_VemoObject& glyph, CQB_XmlWriter& writer);
    // An arched text is a "group_text": this version has no arch attributes.
    void WriteGroupText3(CQB_VemoObject& text, CQB_XmlWriter& writer);
    void WriteGroupPath3(CQB_VemoObject& group_path, CQB_XmlWriter& writer);
    // Version 5's image element outside reference mode, its outline a "path_list".
    void WriteImage3(CQB_VemoObject& image, CQB_XmlWriter& writer);
    // Version 4's set without opacities, stroke width, miter, cap, join, tool and clip, names
    // of any length, cut types up to "colorlayerkey_cut" and "none", and shadow sizes in the
    // twentieths the reader takes.
    void WriteObjectAttributes(CQB_VemoObject& object, CQB_XmlWriter& writer) override;
    // Version 4's "path_list": "path" children whose points carry keyed offsets from fresh
    // keys. The rhinestone is version 2's; gradient and pattern fills are version 5's without
    // "rx1a" to "ry2d" and the pan.
    void WritePathList3(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    const char* SubPathElement() const override { return "path"; }

    // The notes of versions 3 to 6: every field cleared first, keywords compared exactly.
    bool ReadProjectNotes(CQB_VemoProjectInfo& info, _xmlNode* element) override;
    bool ReadProjectHelp(CQB_VemoProjectInfo& info, _xmlNode* element) override;
    // An empty "name" looks up the record's own face; only an installed face of exactly that
    // name is copied, and the file's bold and italic win over the copy. True: no caller asks.
    bool ReadFont(CQB_VemoFont& font, _xmlNode* element) override;

    // "vemo3_data": the mat in thousandths and pages of objects; a document left without a
    // page gets an empty one.
    bool ReadDocumentData(CQB_VemoDocument& document, _xmlNode* element) override;
    bool ReadPagesLayout3(CQB_VemoDocument& document, _xmlNode* element);
    bool ReadPage(CQB_VemoPage& page, _xmlNode* element) override;
    bool ReadPageLayout3(CQB_VemoPage& page, _xmlNode* element);
    // An "objects" element into `root`: each child made by its name and read; one that fails
    // is passed over. True.
    virtual bool ReadPageRootObjects(CQB_VemoObject& root, _xmlNode* element);

    // Layers, layers' objects and layer folders are read as in version 2: a folder without
    // "layers" is placed with its attributes all the same, and one whose "layers" come first
    // gets an empty folder.

    // A folder holds what their first "group" or "group_path" makes, else an empty folder.
    std::unique_ptr<CQB_VemoObject> ReadFolderObjects(MemberIds& members,
                                                      _xmlNode* element) override;
    // Member ids are not kept: a version-3 folder group gets no members by id.
    std::unique_ptr<CQB_VemoObject> ReadFolderGroup(MemberIds& members,
                                                    _xmlNode* element) override;

    // The object of each layout by its kind, within the bound on the nesting.
    bool ReadObject(CQB_VemoObject& object, _xmlNode* element);
    bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) override {
        return ReadObject(object, element);
    }
    // The reader of the object's kind; kinds whose readers are still to come answer false.
    virtual bool ReadObjectLayout3(CQB_VemoObject& object, _xmlNode* element);

    // ---- Path lists of the version-3 layout ----
    // "path_list" or "outlines": the em size, the list key "emx" and each "path" child. False
    // for an element without any child element; paths that fail leave what they built.
    bool ReadPathList(CQB_VemoObject& object, _xmlNode* element);
    // One "path": the sub-path begun last, which takes the contour kind of "t"; null without
    // "pts" and for a broken text.
    CQB_VemoSubPath* ReadPathListPath(CQB_VemoObject& object, _xmlNode* element,
                                      std::uint32_t list_key);
    // The point text into the object's path list with its keyed offsets taken off (also for
    // keys of 0).
    CQB_VemoSubPath* ParsePathPoints(CQB_VemoObject& object, std::string_view text,
                                     const tarnix::formats::KeyedOffsets& offsets);
    // One number pair at `pos`; false for a number not ended by "," or white space.
    static bool ParsePointPair(std::string_view text, std::size_t& pos, double& x, double& y);

    // ---- Images ----
    // The version-2 layout's "image" ("img_src2" also the initial source), or, while layout3
    // is set, ReadImageLayout3's answer.
    bool ReadImage(CQB_VemoObject& image, _xmlNode* element);
    // "path_list" for its outline, and "img_src2" sets only the source path.
    bool ReadImageLayout3(CQB_VemoObject& image, _xmlNode* element);

    // ---- Object elements of the version-2 layout ----
    // Version 2's set with the layer colour, the expanded flag, gradients, the colour-layer key
    // cut, and shadow sizes in twentieths. A glyph without a face notes its library's name.
    bool ReadObjectAttributes(CQB_VemoObject& object, _xmlNode* element) override;
    // Name, library, layer colour (its CMYK values stay) and the flags, stored as they are.
    bool ReadObjectLayerAttributes(CQB_VemoObject& object, _xmlNode* element);
    // "gradient_fill" is version 5's element without its additions.
    bool ReadGradient(CQB_VemoGradient& gradient, _xmlNode* element);
    // "object" and "object_group", with their "gradient_fill".
    bool ReadPlainObject(CQB_VemoObject& object, _xmlNode* element);
    // Members in full by every member name, and by reference; "outlines" is passed over.
    bool ReadGroup(CQB_VemoObject& group, _xmlNode* element);
    // A shape also takes a "gradient_fill": its fill type may name one. In the version-3 layout
    // a shape whose "path_list" fails is not read.
    bool ReadShape(CQB_VemoObject& shape, _xmlNode* element);
    // A compound path of this layout is made by the layer folders: the element reads nothing.
    bool ReadTextPathGroup(CQB_VemoObject& group_path, _xmlNode* element);
    // Texts, glyphs and highlight boxes are version 2's, through this class's attribute, font
    // and glyph readers, so every glyph of a text notes its library's name.
    bool ReadTextGroup(CQB_VemoObject& text, _xmlNode* element) override;
    bool ReadGlyph(CQB_VemoObject& glyph, _xmlNode* element) override;
    bool ReadHiliteBox(CQB_VemoObject& box, _xmlNode* element) override;
    // ---- Containers of the version-3 layout ----
    // Version 2's object reader, its "outlines" a path list; true.
    virtual bool ReadPlainObjectLayout3(CQB_VemoObject& object, _xmlNode* element);
    // No member ids; "transform", "objects", and "shape" and "group" appended whatever they
    // answer. The transform is only stored; true.
    virtual bool ReadGroupLayout3(CQB_VemoObject& group, _xmlNode* element);
    // As a group without its transform; the leaves below rebuild their fills. True.
    virtual bool ReadFolderLayout3(CQB_VemoObject& folder, _xmlNode* element);
    // The glyph table's attributes, then "font" (its face named by the library first),
    // "path_list", "transform_glypho", "transform_pathr", "hilite_box", "transform" and the
    // fills; the rotation and skew matrix is the text's to rebuild. True.
    virtual bool ReadGlyphLayout3(CQB_VemoObject& glyph, _xmlNode* element);
    // Its "path_list" and "transform", its corners bound. True.
    virtual bool ReadHiliteBoxLayout3(CQB_VemoObject& box, _xmlNode* element);
    // Version 2's text, each glyph through this layout's reader and, off a path, its rotation
    // and skew matrix rebuilt.
    virtual bool ReadTextGroupLayout3(CQB_VemoObject& text, _xmlNode* element);
    // "transform_pathr" into the glyph's path-relative matrix. True.
    bool ReadPathTransform(CQB_VemoObject& glyph, _xmlNode* element);
    // "start_length", "transform" kept apart while the members are read, and in "objects" the
    // last text and the last other object, appended as a pair (the other first) or not at all.
    // False, for the whole compound path, when an object of "objects" cannot be read.
    virtual bool ReadTextPathGroupLayout3(CQB_VemoObject& group_path, _xmlNode* element);
    // The shape of this layout: false when its "path_list" fails.
    virtual bool ReadShapeLayout3(CQB_VemoObject& shape, _xmlNode* element);
    // The object of the element's name, read; null (its tree forgotten) when reading fails.
    std::unique_ptr<CQB_VemoObject> CreateObjectForElement(const char* name, _xmlNode* element);
    bool ReadRootObjects(CQB_VemoObject& root, _xmlNode* element);

    // True while a "vemo3_data" element is read, false while a "vemo2_data" one is: the
    // version-3 mode, in which a save writes "vemo3_data".
    bool layout3 = true;

protected:
    // Load (version 2's) takes "vemo2_data" in the version-2 layout and "vemo3_data" in the
    // version-3 layout.
    bool is_document_element(_xmlNode* item) const override;
    void read_document_element(CQB_VemoDocument& document, _xmlNode* item) override;
    // Whether WriteDocument writes the document element; only the version-3 layout's has one.
    virtual bool HasDocumentWriter() const { return layout3; }
    const Dialect& dialect() const override;
    void write_outline_element(CQB_VemoObject& object, CQB_XmlWriter& writer) override;
    void write_child(CQB_VemoObject& child, CQB_XmlWriter& writer) override;
    std::uint32_t new_list_key() override;
    std::uint32_t new_path_key() override;
    void write_points(const CQB_VemoSubPath& sub_path, const SubPathKeys& keys,
                      std::string& text) override;
    // The wrapper, the root, the notes, the preview (made in memory; the zoom stays), the help
    // and WriteDocument's element, replacing the old file only once whole (code 7 otherwise).
    bool SaveFrame(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags);

    bool read_object_of_kind(CQB_VemoObject& object, _xmlNode* element) override;
    bool read_other_child(CQB_VemoObject& object, _xmlNode* child) override;
    // This version's table of element names.
    std::unique_ptr<CQB_VemoObject> new_object_for(const char* name) override;
    // In the version-3 layout an image's outline is a "path_list" (a raw-pixel image's may
    // still be "outlines").
    void read_outline_element(CQB_VemoObject& object, _xmlNode* element,
                              bool with_outline) override;
    bool image_source_is_initial() const override { return !layout3; }
    // In the version-3 layout a plain object's "outlines" is a path list.
    void read_object_outlines(CQB_VemoObject& object, _xmlNode* child) override;
    void read_text_glyph(CQB_VemoObjectGlyph& glyph, bool on_path) override;

private:
    // The end of a page of either layout: transforms reset, fills refreshed, selection made.
    void finish_page3(CQB_VemoPage& page);
    // A group's or folder's children in the version-3 layout; "transform" with `with_transform`.
    void read_container_children3(CQB_VemoObject& container, _xmlNode* element,
                                  bool with_transform);
};
