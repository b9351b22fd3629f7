// CQB_VemoPlyxV5 (project files of version 5, read and written) and CQB_VemoPlyxV6 (version 6,
// read): the file frame, notes, help, preview, the document header, pages and selection.
#pragma once

#include <cstdint>
#include <string>

#include "formats/project/plyx.h"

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
    // The objects of a page come with the object elements; until then none are written or read.
    void WriteObject(CQB_VemoObject& object, CQB_XmlWriter& writer) override;
    bool ReadObjects(CQB_VemoObject& parent, _xmlNode* element) override;

    // The PNG of the preview Save embeds (flag 1: the rendered page, else the mat picture);
    // empty when it could not be made.
    std::string RenderPreviewPng(CQB_VemoDocument& document, std::uint32_t flags);

protected:
    bool load_frame(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags,
                    bool version6);
    bool read_header(CQB_VemoDocument& document, _xmlNode* element, bool version6);
    bool read_page(CQB_VemoPage& page, _xmlNode* element, bool version6);
    // The help text or html package of a `project_help` element, kept with the record.
    void read_help_content(CQB_VemoProjectInfo& info, _xmlNode* element);
};

class CQB_VemoPlyxV6 : public CQB_VemoPlyxV5 {
public:
    std::int32_t GetVersion() const override { return 6; }
    bool Load(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;
    bool Save(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;
    bool ReadHeader(CQB_VemoDocument& document, _xmlNode* element) override;
    bool ReadPage(CQB_VemoPage& page, _xmlNode* element) override;
};
