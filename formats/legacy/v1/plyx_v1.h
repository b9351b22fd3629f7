// CQB_VemoPlyxV1: project files of version 1 (".plyx"), read only: the page of "cricut_data" is
// built in the legacy model, converted into program groups of path shapes and scaled from the
// legacy 56 units to the inch into program units.
#pragma once

#include <cstdint>
#include <memory>

#include "formats/project/plyx.h"

class CQB_VemoPlyxV1 : public CQB_VemoPlyx {
public:
    // Legacy units to program units: one legacy inch becomes 96.0549 program units.
    static constexpr double kLegacyToProgram = 1.71526586620926;

    std::int32_t GetVersion() const override { return 1; }
    // A file that does not parse, or whose wrapper holds no "korrand", leaves the document as it
    // was; once "cricut_data" is found the page replaces the document (or joins it, load flag 1).
    bool Load(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;
    // There is no version-1 writer: nothing is written, and the answer is true.
    bool Save(const CQB_FilePath& path, CQB_VemoDocument* document, std::uint32_t flags) override;

    using CQB_VemoPlyx::ReadPage;
    // The page of a "cricut_data" element as the document's new current page.
    virtual bool ReadPage(CQB_VemoDocument& document, _xmlNode* element);
    // A "shape" or "glyph" element straight into a program object; the load reads objects
    // through the legacy model instead.
    bool ReadShape(CQB_VemoObject& object, _xmlNode* element);
    bool ReadGlyph(CQB_VemoObject& object, _xmlNode* element);

    // The element level of "outlines" is CQB_VemoPlyx::ReadOutlines; its paths and points are
    // read here. The key is not used in this version.
    bool ReadOutlinePath(CQB_VemoObject& object, _xmlNode* element, std::uint32_t key) override;
    std::unique_ptr<CQB_VemoPathNode> ReadOutlinePoint(CQB_VemoObject& object, _xmlNode* element,
                                                       std::uint32_t flags, std::uint32_t s,
                                                       std::uint32_t i) override;

    // The running values each page read starts from 0.
    double running_value = 0;
    std::int32_t running_max = 0;

private:
    void take_load_flags(std::uint32_t flags);
};
