// CQB_VemoObjectImporterWpc: reads a WPC design into a group of groups, shapes, pictures and
// character outlines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/wstring.h"
#include "formats/foreign/detail/shape_builder.h"
#include "formats/foreign/object_importer.h"
#include "formats/foreign/wpc/wpc_file.h"

class CQB_VemoPathList;

// File coordinates are inches with y growing upwards; the result starts at x = 0 and is turned
// upright within its own height.
class CQB_VemoObjectImporterWpc : public CQB_VemoObjectImporter {
public:
    static constexpr double kUnitScale = 96.0;
    using ImportedPixels = tarnix::formats::detail::ImportedPixels;

    CQB_VemoObjectImporterWpc();
    ~CQB_VemoObjectImporterWpc() override;

    // Null with a reason in GetFailureText when the file cannot be read; nothing is written
    // anywhere. Flags are not used.
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override;
    std::unique_ptr<CQB_VemoObject> ImportBytes(const std::uint8_t* data, std::size_t size,
                                                const CQB_FilePath& path);
    std::string GetFailureText() const override { return failure_; }
    // Pictures the last import left out, and why.
    const std::vector<std::string>& GetNotes() const { return notes_; }
    // The reader's status of the last import.
    std::int32_t GetStatus() const { return status_; }

    // What the reader reports, in file units.
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual void ArcTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual bool AddImage(const CQB_Image& image, const CQB_WpcRect& rect);
    virtual void AddBoxCircle(const CQB_WpcRect& rect);
    virtual void AddBoxEllipse(const CQB_WpcRect& rect);
    virtual void AddDrillMark(const CQB_WpcRect& rect);
    virtual void BeginGroup();
    virtual void EndGroup();
    virtual void BeginPath();
    virtual void EndPath();
    virtual void SetOutline(std::uint32_t style, std::uint32_t width, std::uint32_t colour);
    virtual void SetFill(std::uint32_t style, std::uint32_t colour);
    virtual bool SetImageFill(const CQB_Image& image, std::uint32_t parameter);
    virtual void AddTextCharacters(const std::vector<CQB_WpcCharacter>& characters);

    CQB_VemoObject* currentGroup = nullptr;
    CQB_VemoObject* currentObject = nullptr;
    // The file name without folder and extension.
    CQB_WString fileStem;
    std::uint32_t imageCounter = 0;

private:
    tarnix::formats::detail::ShapeBuilder* builder() const;
    // The pixels' name, "stem_N" or "stem_gradN".
    std::wstring image_name(const wchar_t* infix);

    // Innermost last; each builds into its own group.
    std::vector<std::unique_ptr<tarnix::formats::detail::ShapeBuilder>> builders_;
    std::vector<CQB_VemoObject*> groups_;
    std::string failure_;
    std::vector<std::string> notes_;
    std::int32_t status_ = 0;
};
