// CQB_VemoObjectExporterGCode: writes a page's cut geometry as a G-code program in millimetres.
#pragma once

#include <cstdint>

#include "formats/foreign/object_exporter.h"

// Each sub-path is a rapid move at `z_up`, a plunge to `z_down` and cutting moves, curves broken
// into short lines, then a lift. The origin is the written objects' bottom-left corner, Y up.
// An export whose `z_down` is not below `z_up` is refused: the tool would never cut.
class CQB_VemoObjectExporterGCode : public CQB_VemoObjectExporter {
public:
    bool Export(CQB_VemoDocument* document, CQB_VemoPage* page, const CQB_FilePath& path,
                CQB_VemoObjectExporterOptions* options) override;

    // The options a G-code export starts from (no dialog sets them).
    static CQB_VemoObjectExporterOptions DefaultOptions();

    CQB_VemoDocument* document = nullptr;
    CQB_VemoPage* page = nullptr;
    CQB_VemoObjectExporterOptions* options = nullptr;
    std::int32_t page_width = 0;   // plotter units, not used for the output
    std::int32_t page_height = 0;  // plotter units, not used for the output
    // The written objects' box, internal units.
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
