// CQB_VemoPlyxV2: project files of version 2 (".plyx2"): the load and save frame, the two
// document layouts ("vemo2_data", "vemo_data"), pages, layers, layer folders, groups and fonts.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "formats/legacy/v4/plyx_v4.h"
#include "formats/project/plyx_path_data.h"
#include "formats/project/plyx_v5.h"

class CQB_VemoFont;
class CQB_VemoObjectGlyph;
struct CQB_VemoPathNode;

// The tool kinds of versions 2 and 3 ("arrow" 0 to "draw_bezier" 9, "text_circle" 5).
inline constexpr std::int32_t kLegacyToolKindCount = 10;
// The word of a tool kind; "" outside 0 to 9.
const char* LegacyToolKindName(std::int32_t kind);
// The kind of a word, -1 for a word outside the table (exact, case-sensitive).
std::int32_t LegacyToolKindOfName(const char* name);

class CQB_VemoPlyxV2 : public CQB_VemoPlyxV5 {
public:
    // The object ids a group element names as its members.
    using MemberIds = std::vector<std::int32_t>;

    std::int32_t GetVersion() const override { return 2; }
    // A file that does not parse, or holds no document element, changes nothing; once the
    // document element is reached the document is read in place.
    bool Load(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;
    // The whole file replaces the old one only once it is on disk; the document's zoom stays.
    bool Save(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;

    bool ReadProjectNotes(CQB_VemoProjectInfo& info, _xmlNode* element) override;
    void WriteProjectNotes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) override;
    // The record takes an installed face of exactly that name; false when "name" is present.
    virtual bool ReadFont(CQB_VemoFont& font, _xmlNode* element);

    // "vemo2_data": the mat by named size or in units, pages of layers; an exported file's
    // enciphered layer document is read as its pages.
    virtual bool ReadDocumentData2(CQB_VemoDocument& document, _xmlNode* element);
    virtual bool ReadPages2(CQB_VemoDocument& document, _xmlNode* element);
    virtual bool ReadPage2(CQB_VemoPage& page, _xmlNode* element);
    // "vemo_data": the mat in thousandths and the material; pages placed by the read mode.
    virtual bool ReadDocumentData(CQB_VemoDocument& document, _xmlNode* element);
    // Load's document element among the root's children ("vemo2_data" or "vemo_data" here),
    // and its reading.
    virtual bool is_document_element(_xmlNode* item) const;
    virtual void read_document_element(CQB_VemoDocument& document, _xmlNode* item);
    bool ReadPages(CQB_VemoDocument& document, _xmlNode* element) override;
    bool ReadPage(CQB_VemoPage& page, _xmlNode* element) override;
    // The ids are read and never resolved: a version-2 file restores no selection.
    bool ReadSelection(CQB_VemoPage& page, _xmlNode* element) override;
    virtual bool ReadGroups(CQB_VemoPage& page, _xmlNode* element);

    // Layers are no objects: their attributes go to each object they hold.
    virtual bool ReadLayers(CQB_VemoPage& page, _xmlNode* element);
    virtual bool ReadFolderLayers(CQB_VemoObject& parent, _xmlNode* element);
    virtual bool ReadLayer(CQB_VemoObject& parent, _xmlNode* element);
    virtual bool ReadLayerFolder(CQB_VemoObject& parent, _xmlNode* element);
    // False at the first object that cannot be read; the objects after it are not read.
    virtual bool ReadLayerObjects(CQB_VemoObject& parent, _xmlNode* element,
                                  const CQB_VemoPlyxLayerRecord& layer);
    void ReadLayerAttributes(CQB_VemoPlyxLayerRecord& layer, _xmlNode* element);
    // The object a layer's object element makes; names outside the table make plain objects.
    static std::unique_ptr<CQB_VemoObject> NewLayerObject(const char* name);
    virtual std::unique_ptr<CQB_VemoObject> ReadFolderObjects(MemberIds& members,
                                                              _xmlNode* element);
    // A group awaiting its members through the group table.
    virtual std::unique_ptr<CQB_VemoObject> ReadFolderGroup(MemberIds& members, _xmlNode* element);
    virtual std::unique_ptr<CQB_VemoObject> ReadFolderGroupPath(MemberIds& members,
                                                                _xmlNode* element);

    // Groups, shapes, images, texts, glyphs and plain objects by their elements; a compound
    // path reads as false.
    // Images ("image", kind 13) and pattern fills ("pattern_fill" children) are read and written
    // by ReadImage, ReadRawImage, WriteImage, ReadPatternFill, ReadRawPatternFill and
    // WritePatternFill with this version's common attributes and "outlines"; "img_w" and
    // "img_h" read as whole pixels, and an image has no crop.
    bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) override;
    virtual void WriteObjectByKind(CQB_VemoObject& object, CQB_XmlWriter& writer);

    // ---- Object elements ----
    // The attribute words and scale in which versions 2 and 3 differ.
    struct AttributeLimits {
        std::uint32_t last_fill_type;
        std::uint32_t last_cut_type;
        // Shadow sizes are divided by this; 0 takes version 2's points (a glyph's five times).
        double shadow_divisor;
        // "none" (9) is read too.
        bool none_cut = false;
    };
    // The common attributes; the last value is left open. A fill type or cut type this version
    // has no word for is written empty.
    void WriteObjectAttributes(CQB_VemoObject& object, CQB_XmlWriter& writer) override;
    // A merge gives an object whose file id the document uses a new one.
    bool ReadObjectAttributes(CQB_VemoObject& object, _xmlNode* element) override;
    // One "path" of "outlines" as a sub-path; `key` is the outline key "emx".
    bool ReadOutlinePath(CQB_VemoObject& object, _xmlNode* element, std::uint32_t key) override;
    // One "pt": `key`, `path_key` and `path_number` are the outline's "emx" and the path's "s"
    // and "i"; the offsets are taken off only when both keys are non-zero.
    std::unique_ptr<CQB_VemoPathNode> ReadOutlinePoint(CQB_VemoObject& object, _xmlNode* element,
                                                       std::uint32_t key, std::uint32_t path_key,
                                                       std::uint32_t path_number) override;
    // "outlines" with fresh keys: every write stores other numbers for the same nodes.
    virtual void WriteOutlines(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    // The same for one object outside any document, as the layer export writes it.
    static void WriteObjectOutlines(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    // "object" and "object_group"; the transform is applied after the children.
    bool ReadObject(CQB_VemoObject& object, _xmlNode* element);
    void WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer) override;
    bool ReadShape(CQB_VemoObject& shape, _xmlNode* element);
    void WriteShape(CQB_VemoObject& shape, CQB_XmlWriter& writer);
    // Members by reference ("obj", "obj_group") or, nested, in full ("shape", "group").
    bool ReadGroup(CQB_VemoObject& group, _xmlNode* element);
    // Members by reference, or in full with kWriteMembersInFull.
    void WriteGroup(CQB_VemoObject& group, CQB_XmlWriter& writer);
    // The member's id joins the group's list of member ids (group_member_ids).
    void ReadMemberRef(CQB_VemoObject& group, _xmlNode* element);
    // Name, size, spacing and fill of the stones.
    void WriteRhinestone(const CQB_VemoObject& object, CQB_XmlWriter& writer) override;

    // ---- Texts and glyphs ----
    // Glyphs keep the transforms, metrics and outlines stored: the text is not laid out again.
    // False for a text without glyphs, unless it is on a path or read mode bit 0x10 is set.
    virtual bool ReadTextGroup(CQB_VemoObject& text, _xmlNode* element);
    // Layouts other than vertical and on a path are written as "group_text".
    void WriteTextGroup(CQB_VemoObject& text, CQB_XmlWriter& writer);
    virtual bool ReadGlyph(CQB_VemoObject& glyph, _xmlNode* element);
    void WriteGlyph(CQB_VemoObject& glyph, CQB_XmlWriter& writer);
    // "transform_glypho" into the glyph's second transform, nine -1 kept as they are.
    bool ReadGlyphTransform(CQB_VemoObject& glyph, _xmlNode* element);
    // Each of "a" to "i" present sets its entry (an empty one 0); values that are not finite
    // are passed over.
    static void ReadMatrixEntries(CQB_Matrix3x3& matrix, _xmlNode* element);
    virtual bool ReadHiliteBox(CQB_VemoObject& box, _xmlNode* element);

    // A "group_path" whose members are written in full: a text on a path and its guide.
    std::unique_ptr<CQB_VemoObject> ReadGroupPathInFull(_xmlNode* element);

    // The member ids the "obj" and "obj_group" references of each group named; resolving them is
    // the document reader's.
    std::map<const CQB_VemoObject*, MemberIds> group_member_ids;

    // "vemo2_data" with the attributes of the "vemo_data" layout and the mat in units too.
    virtual void WriteDocument(CQB_VemoDocument& document, CQB_XmlWriter& writer);
    // The selection, then one layer per top-level object, holding that object in full.
    void WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer) override;

    // Writer-mode bits of WriteDocument.
    static constexpr std::uint32_t kWriteUndoMarker = 0x01;
    static constexpr std::uint32_t kWriteCurrentPageOnly = 0x04;
    static constexpr std::uint32_t kWriteMembersInFull = 0x20;

protected:
    const char* tool_kind_word(std::int32_t kind) const override {
        return LegacyToolKindName(kind);
    }
    // The page's id (a merge keeps the constructor's for an id in use), name and colour;
    // `whole_color` sets the colour's model and opacity too.
    void read_page_identity2(CQB_VemoPage& page, _xmlNode* element, bool whole_color);
    // An exported file's "page_data" and "layers_data": the deciphered layer document's
    // "pages" go to ReadPages2. Nothing is read when the tag does not verify.
    void read_layers_data(CQB_VemoDocument& document, _xmlNode* data_element, _xmlNode* page_data,
                          _xmlNode* layers_data);
    // Hands the object to the group awaiting its id; false (the object stays the caller's)
    // when none does, or when that group is the object or lies inside it.
    bool give_to_awaiting_group(std::unique_ptr<CQB_VemoObject>& object);
    // The group-table entries and pending images of a tree about to be deleted.
    void forget_tree(CQB_VemoObject* top);
    // The end of a page: the selection records of its ids are let go, and so are the groups
    // still awaiting members: no object joins a group of another page.
    void end_page_read();

    const Dialect& dialect() const override;
    bool read_object_of_kind(CQB_VemoObject& object, _xmlNode* element) override;
    // The image readers' common attributes and children: "outlines" and "transform".
    void read_outline_element(CQB_VemoObject& object, _xmlNode* element,
                              bool with_outline) override;
    void write_outline_element(CQB_VemoObject& object, CQB_XmlWriter& writer) override;
    void write_child(CQB_VemoObject& child, CQB_XmlWriter& writer) override;
    // "id": a merge keeps the made id when the document uses the file's; the highest id rises.
    void read_file_id(CQB_VemoObject& object, _xmlNode* element);
    // Everything after the names and flags: fills, stroke, pen, cut, style, shadow, the other
    // flags, line style, a compound path's start offset and the score conversion.
    void read_drawing_attributes(CQB_VemoObject& object, _xmlNode* element,
                                 const AttributeLimits& limits);
    // A "transform" child: an entry that is not finite stays, the others are kept within the
    // coordinate limit.
    void read_transform_child(CQB_VemoObject& object, _xmlNode* child);
    // "rhinestone", "lattice" and "pattern_fill" as the object's settings, not built; false for
    // other names.
    bool read_settings_element2(CQB_VemoObject& object, _xmlNode* child, const char* name);
    // A child of an object or shape that version 2 does not know; false when not taken.
    virtual bool read_other_child(CQB_VemoObject&, _xmlNode*) { return false; }
    // The children of "group"; with `every_member_name` also "object" and "object_group".
    void read_group_children(CQB_VemoObject& group, _xmlNode* element, bool every_member_name);
    // After an object's children: the paths through its transform, the style and, unless
    // `shape`, the rhinestone layout built again.
    static void finish_object_read(CQB_VemoObject& object, bool shape);
    // The children of "object", "object_group" and "shape"; nested objects only when `nested`.
    void read_object_children(CQB_VemoObject& object, _xmlNode* element, bool nested);
    // The "outlines" child of an object or shape.
    virtual void read_object_outlines(CQB_VemoObject& object, _xmlNode* child) {
        ReadOutlines(object, child);
    }
    // A glyph a text element read, before the text takes it.
    virtual void read_text_glyph(CQB_VemoObjectGlyph&, bool /*on_path*/) {}
    void write_object_children(CQB_VemoObject& object, CQB_XmlWriter& writer);
    // A text element whose name `gap` separates from its attributes; the children and the
    // glyphs still waiting for their path through WriteObjectByKind.
    void write_text_group(CQB_VemoObject& text, CQB_XmlWriter& writer, const char* gap);
    // A glyph's attributes after the common ones, "glyph_id" (then "line" `with_line`) to
    // "glyph_type"; the last value is left open.
    void write_glyph_values(const CQB_VemoObjectGlyph& glyph, CQB_XmlWriter& writer,
                            bool with_line);
    tarnix::formats::KeyedOffsetKeys outline_keys_;

    // Layer lists nest through layer folders.
    int layer_depth_ = 0;
};
