// CQB_PDFParser_Gradient: a shading painted by sh, with its geometry and colour stops.
#pragma once

#include <podofo/podofo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/pdf/pdf_color_space.h"
#include "formats/pdf/pdf_function.h"

class CQB_PdfImportContext;

struct CQB_PdfGradientStop {
    double position = 0;
    // 0x00BBGGRR.
    std::uint32_t color = 0;
    double opacity = 1.0;
};

class CQB_PDFParser_Gradient {
public:
    // Stops sampled from a function that has no stitching bounds of its own.
    static constexpr int kSampledStops = 9;
    // Functions of a per-component array, at most.
    static constexpr std::size_t kMaxFunctions = 32;

    explicit CQB_PDFParser_Gradient(CQB_PdfImportContext* owner);
    virtual ~CQB_PDFParser_Gradient();
    CQB_PDFParser_Gradient(const CQB_PDFParser_Gradient&) = delete;
    CQB_PDFParser_Gradient& operator=(const CQB_PDFParser_Gradient&) = delete;

    // False without a colour space or ShadingType, and for an axial or radial shading without
    // its Coords (4 or 6 numbers) or Function. Other types load with no geometry or stops.
    bool Load(PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document);
    bool LoadAxial(PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document);
    bool LoadRadial(PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document);
    void AddStop(std::unique_ptr<CQB_PdfGradientStop> stop);

    CQB_PdfColorSpace colorSpace;
    std::int32_t shadingType = 0;
    std::vector<std::unique_ptr<CQB_PdfGradientStop>> stops;
    CQB_PdfImportContext* context;
    std::array<double, 4> axialCoords{};
    std::array<double, 6> radialCoords{};
    double t0 = 0;
    double t1 = 1;
    // One function, or one per colour component.
    std::vector<std::unique_ptr<CQB_PDFParser_Function>> functions;

private:
    bool load_geometry(PoDoFo::PdfObject* dictionary, PoDoFo::PdfVecObjects* document,
                       double* coords, std::size_t count);
    void make_stops();
    void add_stop_at(double t);
};
