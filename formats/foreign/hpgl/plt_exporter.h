// CQB_VemoObjectExporterPlt: writes a page's cut geometry as an HPGL plot file.
#pragma once

#include <cstdint>

#include "formats/foreign/object_exporter.h"

// The pen, origin, units and curve resolution come from the options. With origin 0 the file is
// in the plotter's own frame (Y up from the page's bottom edge), so viewers show it the right way
// up; origins 1 to 3 mirror X, Y or both within the page.
class CQB_VemoObjectExporterPlt : public CQB_VemoObjectExporter {
public:
    bool Export(CQB_VemoDocument* document, CQB_VemoPage* page, const CQB_FilePath& path,
                CQB_VemoObjectExporterOptions* options) override;

    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    CQB_VemoObjectExporterOptions* options = nullptr;
    std::int32_t page_width = 0;   // plotter units
    std::int32_t page_height = 0;  // plotter units
};
