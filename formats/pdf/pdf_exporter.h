// CQB_VemoObjectExporterPdf: writes one page of a document as a one-page PDF file, contour cut
// lines optionally in the "CutContour" spot colour.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "formats/foreign/object_exporter.h"

class CQB_PdfDocumentWriter;
class CQB_VemoGradient;
class CQB_VemoObjectImage;

class CQB_VemoObjectExporterPdf : public CQB_VemoObjectExporter {
public:
    // Object flags passed down the walk.
    static constexpr std::uint32_t kFlagRegistrationMark = 1;
    static constexpr std::uint32_t kFlagClipOutline = 2;
    static constexpr std::uint32_t kFlagMaskOutline = 4;
    // Points per internal unit.
    static constexpr double kScale = 72.0 / 96.0;

    CQB_VemoObjectExporterPdf();
    ~CQB_VemoObjectExporterPdf() override;

    // False when there is no page or the file could not be written; the target is then as it
    // was.
    bool Export(CQB_VemoDocument* document, CQB_VemoPage* page, const CQB_FilePath& path,
                CQB_VemoObjectExporterOptions* options) override;

    // An embedded picture: its resource name and pixel size.
    struct PlacedImage {
        std::string name;
        double width = 0;
        double height = 0;
    };

    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    // 0 while images are embedded, 1 while the page is drawn.
    std::int32_t pass = 0;
    std::map<const CQB_VemoObject*, PlacedImage> image_names;
    double scale = kScale;
    double page_width = 0;
    double page_height = 0;
    CQB_VemoObjectExporterOptions* options = nullptr;

private:
    void write_object(CQB_VemoObject* object, std::uint32_t flags);
    void write_leaf(CQB_VemoObject* object, std::uint32_t flags);
    void write_image(CQB_VemoObjectImage* image, std::uint32_t flags);
    // The shading's name, made on first use; empty for fewer than two stops.
    std::string shading_for(const CQB_VemoGradient& gradient);
    void paint_gradient(const CQB_VemoGradient& gradient);

    CQB_PdfDocumentWriter* writer_ = nullptr;  // the current Export's
    std::map<const CQB_VemoGradient*, std::string> shadings_;
};
