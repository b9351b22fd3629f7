// CQB_PdfDocumentWriter: one PDF page written through PoDoFo, with the objects PoDoFo has no ready
// operation for (the spot colour space, stitched gradient shadings, placed images).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_path.h"

class CQB_Image;
struct CQB_Matrix3x3;

// The spot colour of contour cutting; models are 3 = CMYK.
struct CQB_PdfSeparationColor {
    std::int32_t model = 3;
    std::int32_t alternate_model = 3;
    std::string name;
    double c = 0, m = 0, y = 0, k = 0;
};

// A colour stop of a written gradient (the importer reads stops into CQB_PdfGradientStop).
struct CQB_PdfExportStop {
    float offset = 0;  // 0..1
    double red = 0, green = 0, blue = 0;
};

struct CQB_PdfStopList {
    std::vector<CQB_PdfExportStop> stops;
    std::uint8_t anti_alias = 0;
};

// The page's content stream as text: numbers in the C locale, short and decimal.
class CQB_PdfContent {
public:
    CQB_PdfContent& Number(double value);
    CQB_PdfContent& Op(const char* op);
    CQB_PdfContent& Name(const std::string& name);
    CQB_PdfContent& Point(double x, double y) { return Number(x).Number(y); }
    std::string& text() { return text_; }

private:
    std::string text_;
};

class CQB_PdfDocumentWriter {
public:
    CQB_PdfDocumentWriter();
    ~CQB_PdfDocumentWriter();
    CQB_PdfDocumentWriter(const CQB_PdfDocumentWriter&) = delete;
    CQB_PdfDocumentWriter& operator=(const CQB_PdfDocumentWriter&) = delete;

    // Starts a document for `path` with one page of the size in points; nothing is on disk
    // until Finish.
    bool Begin(const CQB_FilePath& path, double width, double height);
    // Writes the content stream and the file under a temporary name in the target's folder,
    // then renames it over the target. False, with the target untouched, after any failure of
    // this writer or of PoDoFo.
    bool Finish();
    // Why the writer failed; empty while it has not.
    const std::string& GetFailureText() const { return failure_; }

    CQB_PdfContent& content() { return content_; }

    // Nothing for a model other than CMYK.
    void WriteSeparationColorSpace(const CQB_PdfSeparationColor& color);
    // The shading's number (its name is "SH" and the number); 0 for fewer than two stops.
    int WriteAxialShading(const CQB_PdfStopList& stops);
    int WriteRadialShading(const CQB_PdfStopList& stops);
    // Strokes from now on in the spot colour at full tint.
    void SelectSeparationColorSpace();
    // Paints the named shading through `m` (points as row vectors) inside the current clip.
    void PaintShading(const std::string& name, const CQB_Matrix3x3& m);
    // A JPEG file embedded with its bytes unchanged; its pixel size is answered.
    bool PlaceJpegFile(const CQB_FilePath& path, std::string& out_name, double& width,
                       double& height);
    // Pixels encoded in memory (Flate), an alpha channel as a soft mask.
    bool PlaceImage(const CQB_Image& image, std::string& out_name);
    // The name of a graphics state with these opacities, made once per pair.
    std::string OpacityState(double stroke_alpha, double fill_alpha);

private:
    struct Library;
    int write_shading(const CQB_PdfStopList& stops, int type);
    bool fail(std::string reason);

    std::unique_ptr<Library> library_;
    CQB_PdfContent content_;
    std::string path_;
    std::string failure_;
    int shading_count_ = 0;
    bool has_separation_ = false;
    std::map<std::pair<double, double>, std::string> opacity_states_;
};
