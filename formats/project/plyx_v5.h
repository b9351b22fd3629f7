// CQB_VemoPlyxV5 (project files of version 5, read and written) and CQB_VemoPlyxV6 (version 6,
// read): the file frame, notes, help, preview, the document header, pages and selection.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/project/plyx.h"
#include "formats/project/plyx_path_data.h"

struct CQB_VemoLatticeSettings;
struct CQB_VemoRhinestoneSettings;
class CQB_VemoGuideline;
struct CQB_VemoTilingSettings;
struct CQB_VemoLineFillSettings;
class CQB_VemoGradient;
class CQB_VemoFont;
class CQB_VemoObjectImage;
struct CQB_VemoPatternFill;
struct CQB_Matrix3x3;
struct CQB_VemoSubPath;
namespace tarnix::document {
class CutMaterialPreset;
}
namespace tarnix::core {
class XmlStream;
}

// Load flags.
inline constexpr std::uint32_t kPlyxLoadMerge = 0x01;
inline constexpr std::uint32_t kPlyxLoadAppendPages = 0x02;
inline constexpr std::uint32_t kPlyxLoadLegacyUndo = 0x04;
inline constexpr std::uint32_t kPlyxLoadAsPages = 0x08;
inline constexpr std::uint32_t kPlyxLoadConvertCutType = 0x10;
// Save flags.
inline constexpr std::uint32_t kPlyxSaveRenderedPreview = 0x01;
inline constexpr std::uint32_t kPlyxSaveNoNotes = 0x02;
inline constexpr std::uint32_t kPlyxSaveNoPreview = 0x04;
inline constexpr std::uint32_t kPlyxSaveImagesByReference = 0x08;
inline constexpr std::uint32_t kPlyxSaveSpoolData = 0x40;

// The tool kinds of the "tool_type" attribute; codes without a name keep the tool.
inline constexpr std::int32_t kToolKindCount = 31;
inline constexpr std::int32_t kToolShapeArrow = 24;
// The name of a tool kind, null for 5, 12 and codes outside 0 to 30; "shape_arrow" only
// when `with_arrow`.
const char* ToolKindName(std::int32_t code, bool with_arrow);
// The code of a tool name, -1 when unknown.
std::int32_t ToolKindOfName(const char* name, bool with_arrow);

class CQB_VemoPlyxV5 : public CQB_VemoPlyx {
public:
    CQB_VemoPlyxV5();
    ~CQB_VemoPlyxV5() override;

    std::int32_t GetVersion() const override { return 5; }
    bool Load(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;
    // The whole file is made in memory and replaces the old one only once it is on disk.
    bool Save(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;

    void WriteProjectNotes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) override;
    bool ReadProjectNotes(CQB_VemoProjectInfo& info, _xmlNode* element) override;
    void WriteProjectHelp(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer) override;
    bool ReadProjectHelp(CQB_VemoProjectInfo& info, _xmlNode* element) override;
    void WriteHeader(CQB_VemoDocument& document, CQB_XmlWriter& writer) override;
    bool ReadHeader(CQB_VemoDocument& document, _xmlNode* element) override;
    bool ReadPages(CQB_VemoDocument& document, _xmlNode* element) override;
    void WritePage(CQB_VemoPage& page, CQB_XmlWriter& writer) override;
    bool ReadPage(CQB_VemoPage& page, _xmlNode* element) override;
    void WriteSelection(CQB_VemoPage& page, CQB_XmlWriter& writer) override;
    bool ReadSelection(CQB_VemoPage& page, _xmlNode* element) override;

    // The common attributes of an object element; the last value is left open.
    virtual void WriteObjectAttributes(CQB_VemoObject& object, CQB_XmlWriter& writer);
    virtual bool ReadObjectAttributes(CQB_VemoObject& object, _xmlNode* element);
    void WriteNameAttributes(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    void ReadNameAttributes(CQB_VemoObject& object, _xmlNode* element);

    // Settings elements; every reader answers true.
    void WriteTransform(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    bool ReadTransform(CQB_VemoObject& object, _xmlNode* element);
    void WriteLattice(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    bool ReadLattice(CQB_VemoLatticeSettings& settings, _xmlNode* element);
    virtual void WriteLineFill(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    virtual bool ReadLineFill(CQB_VemoLineFillSettings& settings, _xmlNode* element);
    void WritePierce(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    bool ReadPierce(double& spacing, _xmlNode* element);
    void WriteGradientFill(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    bool ReadGradientFill(CQB_VemoGradient& gradient, _xmlNode* element);
    void WriteMaterialPreset(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    bool ReadMaterialPreset(tarnix::document::CutMaterialPreset& preset, _xmlNode* element);
    // Writes the five classic settings, then the rest in the order the readers take them.
    virtual void WriteRhinestone(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    virtual bool ReadRhinestone(CQB_VemoRhinestoneSettings& settings, _xmlNode* element);

    // Page settings that are not design objects; every reader answers true.
    virtual void WriteGuides(CQB_VemoPage& page, CQB_XmlWriter& writer);
    virtual bool ReadGuides(CQB_VemoPage& page, _xmlNode* element);
    virtual bool ReadGuide(CQB_VemoGuideline& line, _xmlNode* element);
    virtual void WritePageCanvas(CQB_VemoPage& page, CQB_XmlWriter& writer);
    virtual bool ReadPageCanvas(CQB_VemoPage& page, _xmlNode* element);
    virtual void WriteTiles(CQB_VemoPage& page, CQB_XmlWriter& writer);
    virtual bool ReadTiles(CQB_VemoPage& page, _xmlNode* element);
    virtual bool ReadTile(CQB_VemoTilingSettings& tiling, _xmlNode* element);

    // The object dispatch.
    void WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer) override;
    void WriteGenericObject(CQB_VemoObject& object, CQB_XmlWriter& writer);
    bool ReadObjects(CQB_VemoObject& parent, _xmlNode* element) override;
    // Null for an element whose reader failed, and for the elements whose readers come later.
    std::unique_ptr<CQB_VemoObject> ReadObjectElement(const char* name, _xmlNode* element);
    virtual bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element);

    // Containers.
    void WriteGroup(CQB_VemoObject& group, CQB_XmlWriter& writer);
    bool ReadGroup(CQB_VemoObject& group, _xmlNode* element);
    void WriteGroupFolder(CQB_VemoObject& folder, CQB_XmlWriter& writer);
    bool ReadGroupFolder(CQB_VemoObject& folder, _xmlNode* element);
    void WriteGroupPath(CQB_VemoObject& group_path, CQB_XmlWriter& writer);
    bool ReadGroupPath(CQB_VemoObject& group_path, _xmlNode* element);
    // A compound path holding a text and its path: the text's glyphs, kept until it had its
    // path, laid along it from `start_length`.
    static void LayTextOnPath(CQB_VemoObject& group_path, double start_length);
    void WriteCanvasGroup(CQB_VemoObject& canvas, CQB_XmlWriter& writer);
    bool ReadCanvasGroup(CQB_VemoObject& canvas, _xmlNode* element);

    // Shapes and their geometry.
    void WriteShape(CQB_VemoObject& shape, CQB_XmlWriter& writer);
    bool ReadShape(CQB_VemoObject& object, _xmlNode* element);
    bool ReadLegacyShape(CQB_VemoObject& object, _xmlNode* element);
    virtual void WritePathList(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    // Each child named SubPathElement() goes to ReadSubPath.
    bool ReadPathList(CQB_VemoObject& object, _xmlNode* element);
    virtual const char* SubPathElement() const { return "pth"; }
    virtual CQB_VemoSubPath* ReadSubPath(CQB_VemoObject& object, _xmlNode* element,
                                         std::uint32_t emx);
    CQB_VemoSubPath* ParsePathData(CQB_VemoObject& object, std::string_view text,
                                   const tarnix::formats::PathDataOffsets& offsets);

    // Text objects, glyphs and the glyphs' font records.
    // The text object of a text element name, null for other names.
    static std::unique_ptr<CQB_VemoObject> NewTextObject(const char* name);
    // The object of any other element name; a shape for unknown names.
    static std::unique_ptr<CQB_VemoObject> NewObjectOfElement(const char* name);
    void WriteText(CQB_VemoObject& object, CQB_XmlWriter& writer);
    // False when the text is dropped: no glyph, not on a path, read mode bit 0x10 clear.
    bool ReadText(CQB_VemoObject& object, _xmlNode* element);
    void WriteGlyph(CQB_VemoObject& object, CQB_XmlWriter& writer);
    bool ReadGlyph(CQB_VemoObject& object, _xmlNode* element);
    void WriteFont(const CQB_VemoFont& font, CQB_XmlWriter& writer);
    // The face name is looked up among the available fonts, with "Arial", then "Helvetica",
    // then the list's second font standing in.
    bool ReadFont(CQB_VemoFont& font, _xmlNode* element);
    bool ReadHiliteBox(CQB_VemoObject& box, _xmlNode* element);
    bool ReadTransformMatrix(CQB_Matrix3x3& matrix, _xmlNode* element);
    // An element of nine reals "a" to "i".
    static void WriteMatrixElement(const char* name, const CQB_Matrix3x3& matrix,
                                   CQB_XmlWriter& writer);
    // The glyph's metrics "ascent" to "font_skew", its em size (1024 when absent) with the
    // outline factor, and its em box.
    static void ReadGlyphMetrics(CQB_VemoObject& glyph, _xmlNode* element);

    // Image objects (kind 13). Version 6 differs only in embedded PNG data: the picture then
    // takes the pixel size the element names.
    void WriteImage(CQB_VemoObject& image, CQB_XmlWriter& writer);
    bool ReadImage(CQB_VemoObject& image, _xmlNode* element);
    // The older form, with "img_src" and raw pixel rows.
    bool ReadRawImage(CQB_VemoObject& image, _xmlNode* element);
    // Pattern fills of shapes, generic objects and glyphs; nothing for an object without one.
    void WritePatternFill(const CQB_VemoObject& object, CQB_XmlWriter& writer);
    // False (status code 1) without an element.
    bool ReadPatternFill(CQB_VemoPatternFill& record, _xmlNode* element);
    bool ReadRawPatternFill(CQB_VemoPatternFill& record, _xmlNode* element);

    // The PNG of the preview Save embeds (flag 1: the rendered page, else the mat picture);
    // empty when it could not be made.
    std::string RenderPreviewPng(CQB_VemoDocument& document, std::uint32_t flags);

protected:
    // What a streamed load keeps aside until the whole file has parsed well.
    struct StagedLoad;
    // What the legacy undo frame beside the root ("vemo_undo", then "vemo2_data") has told.
    struct LegacyUndoFrame {
        std::int32_t marker = 8;
        std::int32_t page_index = 0;
    };

    // The load flags as read-mode bits, added to the working data's.
    void take_load_flags(std::uint32_t flags);
    // The import name suffix: " (" the file name without extension ")".
    static void set_import_suffix(CQB_VemoDocument& document, const CQB_FilePath& path);
    // A wrapper child of the legacy undo frame; true when it ends the load, answering true.
    // `result` becomes true for a "vemo2_data" read outside an undo.
    bool read_legacy_frame(_xmlNode* child, CQB_VemoDocument& document, std::uint32_t flags,
                           LegacyUndoFrame& frame, bool& result);
    // The start of a save: the path and document taken, code 0; false with code 7 without a
    // document or a path.
    bool begin_save(const CQB_FilePath& path, CQB_VemoDocument* document);
    // The file written in one replacement: the wrapper, the root's start tag, what `body`
    // writes and the root's end tag. False with code 7 when it cannot be made or written whole;
    // the old file is then as it was.
    bool write_project_file(const CQB_FilePath& path,
                            const std::function<void(CQB_XmlWriter&)>& body);
    // The root start tag with the version numbers and the product every writer puts there.
    static void write_root_start(CQB_XmlWriter& writer);
    static void write_preview(const std::string& png, CQB_XmlWriter& writer);
    void write_project_notes(const CQB_VemoProjectInfo& info, CQB_XmlWriter& writer, bool with_id);
    // The document-data start tag `name` with the mat, cutter and tool attributes.
    // With `unit_size` the mat is also written in units ("mat_w", "mat_h").
    void write_data_start(CQB_VemoDocument& document, CQB_XmlWriter& writer, const char* name,
                          bool unit_size = false);
    // The "tool_type" word of a tool kind; null writes an empty value.
    virtual const char* tool_kind_word(std::int32_t kind) const {
        return ToolKindName(kind, false);
    }
    // The "pages" element with every page.
    void write_pages(CQB_VemoDocument& document, CQB_XmlWriter& writer);
    // The "page" start tag up to its registration-mark attributes; the last value is left open.
    void write_page_start(CQB_VemoPage& page, CQB_XmlWriter& writer);

    bool load_frame(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags,
                    bool version6);
    // The frame read as a tree, the document (not null) read in place once the dialect's data
    // element is reached.
    bool read_tree_frame(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags);
    // The dialect's data element.
    virtual bool read_data_element(CQB_VemoDocument& document, _xmlNode* element);
    // The same frame read as a stream, applied to the document only once the whole file parsed
    // well. `tree_needed` when the frame is one the stream does not read (a merge, the legacy
    // frames): the document is then untouched and the caller reads the file as a tree.
    bool stream_frame(const CQB_FilePath& path, CQB_VemoDocument& document, bool& tree_needed);
    void stream_header(CQB_VemoDocument& document, tarnix::core::XmlStream& stream,
                       StagedLoad& staged);
    void stream_page(CQB_VemoPage& page, tarnix::core::XmlStream& stream);
    void apply_staged(CQB_VemoDocument& document, StagedLoad& staged);
    // Each object element of a container, with layers read child by child so that only one
    // object's subtree is in memory at a time.
    bool stream_objects(CQB_VemoObject& parent, tarnix::core::XmlStream& stream);
    std::unique_ptr<CQB_VemoObject> stream_object(tarnix::core::XmlStream& stream);
    void stream_group_folder(CQB_VemoObject& folder, tarnix::core::XmlStream& stream);

    bool read_header(CQB_VemoDocument& document, _xmlNode* element, bool version6);
    // The parts of read_header around its pages.
    void begin_header(CQB_VemoDocument& document);
    void read_header_values(CQB_VemoDocument& document, _xmlNode* element, bool version6);
    void finish_header(CQB_VemoDocument& document);
    // A page read from a "page" element and made ready to place.
    void finish_page_read(CQB_VemoDocument& document, CQB_VemoPage& page);
    // Puts the k-th page read (from 1) where the read mode says; `index` is the current page.
    virtual void place_page(CQB_VemoDocument& document, std::unique_ptr<CQB_VemoPage> page,
                            std::int32_t k, std::int32_t& index);
    // Makes the index-th page current when there is one.
    void select_page(CQB_VemoDocument& document, std::int32_t index);
    bool read_page(CQB_VemoPage& page, _xmlNode* element, bool version6);
    void read_page_attributes(CQB_VemoPage& page, _xmlNode* element, bool version6);
    // The page's "id" (in a merge, not one the document uses), raising the highest page id.
    void read_page_id(CQB_VemoPage& page, _xmlNode* element);
    // The page's id, name, colour and registration marks.
    void read_page_identity(CQB_VemoPage& page, _xmlNode* element, bool version6);
    void finish_page(CQB_VemoPage& page);
    // The help text or html package of a `project_help` element, kept with the record.
    void read_help_content(CQB_VemoProjectInfo& info, _xmlNode* element);
    // What an older version's files leave out or name otherwise.
    struct Dialect {
        // "_color_t" and its components beside each packed colour.
        bool color_models = true;
        // "clip" and "pc_group".
        bool clip_and_print_cut = true;
        // The "cmpreset" child.
        bool material_presets = true;
        // The cut types written and read by word; null for all of them. Another is written
        // empty and its word read as unknown.
        bool (*cut_type_named)(std::uint32_t type) = nullptr;
        // The "layer_presets" child of the root.
        bool layer_presets = true;
        // The child of the root that holds the document.
        const char* data_element = "vemo5_data";
        // The "guides" and "canvas" attributes and children of a page.
        bool page_settings = true;
        // The start tag of a page's objects, as written.
        const char* page_objects_start = "<objects>\n";
        // A glyph's fit attributes ("fixsm", "fixsx", "fixsy", "fixty").
        bool glyph_fit = true;
        // An image's crop attributes ("img_cropl" to "img_cropb").
        bool image_crop = true;
        // "img_w" and "img_h" of images and patterns read as whole pixels.
        bool whole_pixel_sizes = false;
        // A gradient's radius handles "rx1a" to "ry2d".
        bool gradient_radius_handles = true;
        // A pattern's pan ("pan_x", "pan_y").
        bool pattern_pan = true;
    };
    virtual const Dialect& dialect() const;
    // The numbers of one written or read sub-path: the list's "emx", its own "s" and "i".
    struct SubPathKeys {
        std::uint32_t list = 0;
        std::uint32_t path = 0;
        std::uint32_t number = 0;
    };
    // Fresh "emx" and "s" for a write: plain random numbers in this version.
    virtual std::uint32_t new_list_key();
    virtual std::uint32_t new_path_key();
    // A sub-path's "pts" under the offsets its keys give.
    virtual void write_points(const CQB_VemoSubPath& sub_path, const SubPathKeys& keys,
                              std::string& text);
    virtual CQB_VemoSubPath* parse_points(CQB_VemoObject& object, std::string_view text,
                                          const SubPathKeys& keys);
    // The object an element of that name is read into: a text object or NewObjectOfElement's.
    virtual std::unique_ptr<CQB_VemoObject> new_object_for(const char* name);
    // The reader of the object's kind, within ReadObjectByKind's bound on the nesting.
    virtual bool read_object_of_kind(CQB_VemoObject& object, _xmlNode* element);
    // Each child of a generic object or container, by this version's dispatch.
    virtual void write_child(CQB_VemoObject& child, CQB_XmlWriter& writer);
    // WriteObject's dispatch by kind, without the sharing of internal files' texts.
    void write_object_of_kind(CQB_VemoObject& object, CQB_XmlWriter& writer);
    // Inside an element whose text is kept: its children are part of it.
    bool writing_shared_ = false;
    // The settings children a shape, generic object or group may carry; false for other names.
    bool read_settings_child(CQB_VemoObject& object, _xmlNode* child, const char* name);
    // The common attributes, then the "path_list" (unless `with_outline` is false) and
    // "transform" children; other children are passed over. The image readers' hook: an older
    // version reads its own attributes and outline element.
    virtual void read_outline_element(CQB_VemoObject& object, _xmlNode* element, bool with_outline);
    // Whether an image's "img_src2" is also its initial source; the image files are looked for
    // under the path it sets.
    virtual bool image_source_is_initial() const { return true; }
    // The image writer's children: "transform", then "path_list".
    virtual void write_outline_element(CQB_VemoObject& object, CQB_XmlWriter& writer);
    void write_settings_children(CQB_VemoObject& object, CQB_XmlWriter& writer);
    // Runs the reader of a direct "shape" or "group" child of a container and appends it.
    void read_direct_child(CQB_VemoObject& parent, _xmlNode* child, bool group);
    // A child element the writer gives an object of its own ("image", "object_group", a text
    // ...), read and adopted by `parent`; false for any other name.
    bool read_child_object(CQB_VemoObject& parent, _xmlNode* child, const char* name);
    // Embedded image data as the stored copy (and import copy); false when it decodes as
    // neither JPEG nor PNG.
    bool take_embedded_picture(CQB_VemoObjectImage& image, const std::vector<std::uint8_t>& bytes);
    // The picture of an image none of whose files was found.
    void place_fallback_picture(CQB_VemoObjectImage& image);
    void read_working_paths(_xmlNode* element, CQB_FilePath& thumbnail, CQB_FilePath& stored);
    static bool has_jpeg_name(const CQB_FilePath& path);
    // The PNG bytes written for a pattern's stored copy, made once per stored copy and save.
    const std::string& pattern_png(const CQB_VemoPatternFill& record);
    // Embedded pattern bytes stored under fresh ids: another pattern of the same ids (in this
    // file or another open one) must never share, and so release, the stored copy.
    bool take_pattern_bytes(CQB_VemoPatternFill& record, const std::vector<std::uint8_t>& bytes,
                            std::uint32_t data_type);
    // "img_w" and "img_h" of the element, as this dialect reads them.
    void read_pixel_size(_xmlNode* element, double& width, double& height);
    // A non-empty path attribute; a relative one is taken from the project file's folder.
    bool read_source_path(_xmlNode* element, const char* name, CQB_FilePath& path);
    void read_source_kind(CQB_VemoPatternFill& record, _xmlNode* element);
    void read_placement(CQB_VemoPatternFill& record, _xmlNode* element);
    std::map<std::wstring, std::string> pattern_pngs_;
    bool version6_ = false;
    // Off, every load reads the whole tree first (tests hold the two routes against each other).
    bool stream_loads_ = true;
    // Container elements open while objects are read.
    int object_depth_ = 0;
    // Glyphs kept of one text element; the rest are passed over.
    static constexpr std::size_t kMaxTextGlyphs = 200000;
};

class CQB_VemoPlyxV6 : public CQB_VemoPlyxV5 {
public:
    CQB_VemoPlyxV6() { version6_ = true; }
    std::int32_t GetVersion() const override { return 6; }
    bool Load(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;
    bool Save(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;
    bool ReadHeader(CQB_VemoDocument& document, _xmlNode* element) override;
    bool ReadPage(CQB_VemoPage& page, _xmlNode* element) override;
    bool ReadObjectByKind(CQB_VemoObject& object, _xmlNode* element) override;
    bool ReadRhinestone(CQB_VemoRhinestoneSettings& settings, _xmlNode* element) override;
    bool ReadRhinestoneShape(CQB_VemoObject& object, _xmlNode* element);
};
