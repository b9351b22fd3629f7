// The interface the DXF reader reports to: one call per header value, table entry, block start
// and end, and entity. Adapters override what they use; the rest does nothing.
#pragma once

#include "formats/foreign/dxf/dxf_records.h"

namespace tarnix::formats {

// Records are valid only during the call. Entities between `on_block` and `on_end_block` belong
// to that block; the others to the drawing (model or paper space, see `DxfEntity`).
class DxfInterface {
public:
    virtual ~DxfInterface() = default;

    // Every variable of the HEADER section in file order, then `on_header_end`.
    virtual void on_header_value(const DxfHeaderValue&) {}
    virtual void on_header_end() {}

    virtual void on_layer(const DxfLayer&) {}
    virtual void on_dim_style(const DxfDimStyle&) {}

    virtual void on_block(const DxfBlock&) {}
    virtual void on_end_block() {}

    virtual void on_line(const DxfLine&) {}
    virtual void on_xline(const DxfXLine&) {}
    virtual void on_arc(const DxfArc&) {}
    virtual void on_circle(const DxfCircle&) {}
    virtual void on_ellipse(const DxfEllipse&) {}
    virtual void on_lw_polyline(const DxfLwPolyline&) {}
    virtual void on_polyline(const DxfPolyline&) {}
    virtual void on_spline(const DxfSpline&) {}
    virtual void on_insert(const DxfInsert&) {}
    virtual void on_text(const DxfText&) {}
    virtual void on_mtext(const DxfMText&) {}
    virtual void on_leader(const DxfLeader&) {}
};

}  // namespace tarnix::formats
