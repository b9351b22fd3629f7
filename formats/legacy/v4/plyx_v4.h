// CQB_VemoPlyxV4: project files of version 4 (".plyx4", ".tx4"), read and written through the
// element operations it shares with version 5: frame, document data, pages and the layers form.
#pragma once

#include <cstdint>
#include <memory>

#include "core/text/color.h"
#include "core/text/wstring.h"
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
    bool ReadPages(CQB_VemoDocument& document, _xmlNode* element) override;
    void WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer) override;
    bool ReadPage(CQB_VemoPage& page, _xmlNode* element) override;
    bool ReadSelection(CQB_VemoPage& page, _xmlNode* element) override;

    // The object elements of a page or group; an element that gives no object is passed over.
    bool ReadObjects(CQB_VemoObject& parent, _xmlNode* element) override;
    // The object of the element's name, read; null when its reader answers false.
    virtual std::unique_ptr<CQB_VemoObject> CreateObjectForElement(_xmlNode* element);
    bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) override;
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

    // The "current" of the last "layers" element read.
    std::int32_t current_layer = 0;

private:
    // Gives the object the name, colour, visibility and lock of its layer.
    static void apply_layer(CQB_VemoObject& object, const CQB_VemoPlyxLayerRecord& layer);
    // The first page of an import without replace-empty: its objects join the current page.
    void merge_first_page(CQB_VemoDocument& document, std::unique_ptr<CQB_VemoPage> page,
                          std::int32_t& index);
};
