// CQB_DxfReader: turns the DXF reader's entities into drawing calls (move, line, cubic, arc,
// circle, ellipse, paths) and structural calls (header, blocks, inserts, leaders).
#pragma once

#include <string>

#include "core/files/file_path.h"
#include "formats/foreign/dxf/detail/dxf_arc_pieces.h"
#include "formats/foreign/dxf/dxf_reader.h"

// Handlers the importer fills in; a null handler skips its call. Coordinates are drawing units.
struct CQB_DxfReaderCallbacks {
    void* userData = nullptr;
    void (*onHeader)(void*, const tarnix::formats::DxfHeaderValue&) = nullptr;
    void (*onBlock)(void*, const tarnix::formats::DxfBlock&) = nullptr;
    void (*onEndBlock)(void*) = nullptr;
    void (*onInsert)(void*, const tarnix::formats::DxfInsert&) = nullptr;
    void (*onMoveTo)(void*, double x, double y) = nullptr;
    void (*onLineTo)(void*, double x, double y) = nullptr;
    void (*onCubicTo)(void*, double x1, double y1, double x2, double y2, double x,
                      double y) = nullptr;
    // Angles in radians.
    void (*onArc)(void*, double cx, double cy, double r, double start, double end,
                  bool counterClockwise, bool finish) = nullptr;
    void (*onCircle)(void*, double cx, double cy, double r) = nullptr;
    void (*onEllipse)(void*, const tarnix::formats::DxfEllipse&) = nullptr;
    void (*onBeginPath)(void*, const tarnix::formats::DxfEntity&) = nullptr;
    void (*onEndPath)(void*, bool closed) = nullptr;
    void (*onText)(void*, const tarnix::formats::DxfText&) = nullptr;
    void (*onMText)(void*, const tarnix::formats::DxfMText&) = nullptr;
    void (*onLeader)(void*, const tarnix::formats::DxfLeader&) = nullptr;
    void (*onDimStyle)(void*, const tarnix::formats::DxfDimStyle&) = nullptr;
    // An entity left out: its kind ("SPLINE") and why.
    void (*onSkipped)(void*, const char* kind, const std::string& reason) = nullptr;
};

class CQB_DxfReader : public tarnix::formats::DxfInterface {
public:
    explicit CQB_DxfReader(const CQB_DxfReaderCallbacks& callbacks) : callbacks_(callbacks) {}

    // Rational and higher-degree splines are refitted within this distance (drawing units).
    void SetSplineTolerance(double tolerance) { spline_tolerance_ = tolerance; }

    void on_header_value(const tarnix::formats::DxfHeaderValue&) override;
    void on_dim_style(const tarnix::formats::DxfDimStyle&) override;
    void on_block(const tarnix::formats::DxfBlock&) override;
    void on_end_block() override;
    void on_line(const tarnix::formats::DxfLine&) override;
    void on_xline(const tarnix::formats::DxfXLine&) override;
    void on_arc(const tarnix::formats::DxfArc&) override;
    void on_circle(const tarnix::formats::DxfCircle&) override;
    void on_ellipse(const tarnix::formats::DxfEllipse&) override;
    void on_lw_polyline(const tarnix::formats::DxfLwPolyline&) override;
    void on_polyline(const tarnix::formats::DxfPolyline&) override;
    void on_spline(const tarnix::formats::DxfSpline&) override;
    void on_insert(const tarnix::formats::DxfInsert&) override;
    void on_text(const tarnix::formats::DxfText&) override;
    void on_mtext(const tarnix::formats::DxfMText&) override;
    void on_leader(const tarnix::formats::DxfLeader&) override;

private:
    void vertices(const tarnix::formats::DxfEntity& entity,
                  const std::vector<tarnix::formats::DxfPolylineVertex>& vertices, bool closed);
    void bulge_to(double x0, double y0, double x1, double y1, double bulge);
    void skipped(const char* kind, const std::string& reason);

    CQB_DxfReaderCallbacks callbacks_;
    double spline_tolerance_ = 0.01;
};

// Reads the file through the adapter. False, with the reader's reason, when the file could not
// be read to its end (what was reported before the failure stands).
bool ReadDxfFile(CQB_DxfReader& reader, const CQB_FilePath& path, std::string* error);
// The same on bytes held in memory.
bool ReadDxfBytes(CQB_DxfReader& reader, std::string_view bytes, std::string* error);
