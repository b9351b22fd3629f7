// CQB_VemoPlyxV2: project files of version 2 (".plyx2"): the load and save frame, the two
// document layouts ("vemo2_data", "vemo_data"), pages, layers, layer folders, groups and fonts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formats/legacy/v4/plyx_v4.h"
#include "formats/project/plyx_v5.h"

class CQB_VemoFont;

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
    bool ReadFont(CQB_VemoFont& font, _xmlNode* element);

    // "vemo2_data": the mat by named size or in units, pages of layers; an exported file's
    // enciphered layer document is read as its pages.
    virtual bool ReadDocumentData2(CQB_VemoDocument& document, _xmlNode* element);
    virtual bool ReadPages2(CQB_VemoDocument& document, _xmlNode* element);
    virtual bool ReadPage2(CQB_VemoPage& page, _xmlNode* element);
    // "vemo_data": the mat in thousandths and the material; pages placed by the read mode.
    virtual bool ReadDocumentData(CQB_VemoDocument& document, _xmlNode* element);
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
    virtual std::unique_ptr<CQB_VemoObject> ReadFolderObjects(MemberIds& members,
                                                              _xmlNode* element);
    // A group awaiting its members through the group table.
    virtual std::unique_ptr<CQB_VemoObject> ReadFolderGroup(MemberIds& members, _xmlNode* element);
    virtual std::unique_ptr<CQB_VemoObject> ReadFolderGroupPath(MemberIds& members,
                                                                _xmlNode* element);

    // The object elements' readers and writers join this dispatch kind by kind; a kind without
    // one reads as false and writes nothing.
    bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) override;
    virtual void WriteObjectByKind(CQB_VemoObject& object, CQB_XmlWriter& writer);

    // "vemo2_data" with the attributes of the "vemo_data" layout; a written page holds only its
    // selection.
    virtual void WriteDocument(CQB_VemoDocument& document, CQB_XmlWriter& writer);
    void WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer) override;

    // Writer-mode bits of WriteDocument.
    static constexpr std::uint32_t kWriteUndoMarker = 0x01;
    static constexpr std::uint32_t kWriteCurrentPageOnly = 0x04;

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

    // Layer lists nest through layer folders.
    int layer_depth_ = 0;
};
