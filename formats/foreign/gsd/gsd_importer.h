// CQB_VemoObjectImporterGsd: reads a GSD file into one layer of shapes, texts and pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/foreign/gsd/gsd_reader.h"
#include "formats/foreign/object_importer.h"

class CQB_VemoObjectGroupFolder;

// One shape per drawn object, built from the GSD reader's callbacks in millimetres with y
// down; the layer is named after the file, and a layer of one object gives that object alone.
class CQB_VemoObjectImporterGsd : public CQB_VemoObjectImporter {
public:
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    static constexpr double kCircleConstant = 0.5522847498308;
    // Characters of lettering one file makes; the rest of its texts are left out.
    static constexpr std::size_t kMaxGlyphs = 100'000;

    CQB_VemoObjectImporterGsd();
    ~CQB_VemoObjectImporterGsd() override;

    // The layer, or its single object; null (with a reason in GetFailureText) when the file
    // cannot be read, is not a GSD file or draws nothing.
    std::unique_ptr<CQB_VemoObject> ImportFile(const CQB_FilePath& path,
                                               std::uint32_t flags) override;
    // The same reading over bytes in memory; `path` names the result.
    std::unique_ptr<CQB_VemoObject> ImportBytes(std::string_view bytes, const CQB_FilePath& path);

    std::string GetFailureText() const override { return failure_; }
    // What the last read skipped or where it ended early, as the reader gave it.
    const std::vector<std::string>& GetReadNotes() const { return notes_; }

    // What the reader reports (millimetres, y down; colours 0x00BBGGRR).
    virtual void MoveTo(double x, double y);
    virtual void LineTo(double x, double y);
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual void NewShape();
    virtual void EndSubPath();
    virtual void ClosePath();
    virtual void SetStrokeColor(std::uint32_t color);
    virtual void SetFillColor(std::uint32_t color);
    virtual void AddEllipse(double cx, double cy, double rx, double ry);
    // Angles in radians with y up, always run towards growing angles; rx and ry both kept.
    virtual void AddArc(double cx, double cy, double rx, double ry, double a0, double a1);
    virtual void AddText(const CQB_FileGraphtecGsd_Text& text);
    virtual void AddImage(const CQB_FileGraphtecGsd_Image& image);

private:
    // The current object, made when a path arrives before any object started.
    CQB_VemoObject& current();
    void drop_current_if_empty();

    CQB_VemoObject* layer_ = nullptr;
    CQB_VemoObject* current_ = nullptr;
    std::string failure_;
    std::vector<std::string> notes_;
    std::size_t glyphs_ = 0;
};
