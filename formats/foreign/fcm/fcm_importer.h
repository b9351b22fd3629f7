// CQB_VemoObjectImporterFcm: reads an FCM cut file into a group of path shapes, one per piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "formats/foreign/detail/shape_builder.h"
#include "formats/foreign/object_importer.h"

class CQB_VemoObjectGroup;
class CQB_VemoPathList;

// Every piece becomes one shape whose sub-paths are the piece's outlines and circles in file
// order. Coordinates keep the file's y, which grows downwards as the document's does, so a file
// the exporter wrote comes back the same way up and where it was.
class CQB_VemoObjectImporterFcm : public CQB_VemoObjectImporter {
public:
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    // File units (hundredths of a millimetre) to internal units.
    static constexpr double kUnitScale = 96.0 / 2540.0;
    // A coordinate, centre added, beyond this many file units ends the read.
    static constexpr double kMaxCoordinate = 2147483647.0;
    // Points of one import (a circle counts as 13); a file of more is refused before its
    // outlines outgrow what a design can hold.
    static constexpr std::size_t kMaxPoints = 4'000'000;
    using ImportedPixels = tarnix::formats::detail::ImportedPixels;

    CQB_VemoObjectImporterFcm();

    // The group named after the file; null with a reason in GetFailureText when the file cannot
    // be read, is refused by the codec or holds no outline. Flags are not used.
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override;
    // The same reading over bytes in memory; `path` names the result.
    std::unique_ptr<CQB_VemoObject> ImportBytes(const std::uint8_t* data, std::size_t size,
                                                const CQB_FilePath& path);
    std::string GetFailureText() const override { return failure_; }

    // What the codec reports, in file units.
    virtual void AddCircle(double radius, double x, double y);
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual CQB_VemoPathList* GetPathList();
    // Pixels in memory; the rectangle is left, top, right, bottom in internal units.
    virtual bool AddImage(const ImportedPixels& pixels, const double rect[4]);
    virtual void BeginPiece();
    virtual void EndPath();
    virtual void BeginPath();
    virtual bool SetImageFill(const ImportedPixels& pixels);

    // Every group an import created, in order; they belong to the callers that received them.
    std::vector<CQB_VemoObjectGroup*> createdGroups;
    CQB_VemoObjectGroup* currentGroup = nullptr;
    CQB_VemoObject* currentObject = nullptr;
    // The file name without folder and extension.
    CQB_WString sourceName;

private:
    // False (the point is dropped and the read fails afterwards) for a point beyond the range.
    bool in_range(double x, double y);
    // False (nothing more is built and the read fails afterwards) once `count` more points
    // would pass kMaxPoints.
    bool take_points(std::size_t count);

    std::unique_ptr<tarnix::formats::detail::ShapeBuilder> builder_;
    std::string failure_;
    bool out_of_range_ = false;
    std::size_t points_ = 0;
    bool too_many_ = false;
};
