// Fuzz target: ASCII and binary DXF bytes through the DXF reader into an interface that touches
// every field it is given, then through the whole DXF import.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/foreign/dxf/dxf_importer.h"
#include "formats/foreign/dxf/dxf_reader.h"
#include "operations/curve_fitter.h"

namespace {

using namespace tarnix::formats;

class Toucher : public DxfInterface {
public:
    double sum = 0;
    std::size_t count = 0;

    void on_header_value(const DxfHeaderValue& v) override {
        add(v.point);
        sum += v.number + static_cast<double>(v.integer) + static_cast<double>(v.text.size());
    }
    void on_layer(const DxfLayer& l) override { count += l.name.size() + l.linetype.size(); }
    void on_dim_style(const DxfDimStyle& s) override { sum += s.arrow_size; }
    void on_block(const DxfBlock& b) override { add(b.base_point); }
    void on_line(const DxfLine& e) override {
        entity(e);
        add(e.start);
        add(e.end);
    }
    void on_xline(const DxfXLine& e) override {
        entity(e);
        add(e.base_point);
        add(e.direction);
    }
    void on_arc(const DxfArc& e) override {
        entity(e);
        add(e.center);
        sum += e.end_angle;
    }
    void on_circle(const DxfCircle& e) override {
        entity(e);
        add(e.center);
        sum += e.radius;
    }
    void on_ellipse(const DxfEllipse& e) override {
        entity(e);
        add(e.major_axis);
    }
    void on_lw_polyline(const DxfLwPolyline& e) override {
        entity(e);
        for (const DxfPolylineVertex& v : e.vertices) {
            add(v.point);
            sum += v.bulge;
        }
    }
    void on_polyline(const DxfPolyline& e) override {
        entity(e);
        for (const DxfPolylineVertex& v : e.vertices) {
            add(v.point);
            sum += v.bulge;
        }
    }
    void on_spline(const DxfSpline& e) override {
        entity(e);
        for (const double k : e.knots) {
            sum += k;
        }
        for (const double w : e.weights) {
            sum += w;
        }
        for (const DxfPoint& p : e.control_points) {
            add(p);
        }
        for (const DxfPoint& p : e.fit_points) {
            add(p);
        }
    }
    void on_insert(const DxfInsert& e) override {
        entity(e);
        add(e.scale);
        count += e.block_name.size();
    }
    void on_text(const DxfText& e) override {
        entity(e);
        count += e.text.size();
    }
    void on_mtext(const DxfMText& e) override {
        entity(e);
        count += e.text.size();
    }
    void on_leader(const DxfLeader& e) override {
        entity(e);
        for (const DxfPoint& p : e.vertices) {
            add(p);
        }
    }

private:
    void add(const DxfPoint& p) { sum += p.x + p.y + p.z; }
    void entity(const DxfEntity& e) {
        count += e.layer.size() + e.handle.size();
        add(e.extrusion);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Toucher toucher;
    DxfReadError error;
    const bool ok =
        read_dxf(std::string_view(reinterpret_cast<const char*>(data), size), toucher, error);
    if (!ok && error.message.rfind("line ", 0) != 0 && error.message.rfind("byte ", 0) != 0) {
        __builtin_trap();  // every failure says where
    }
    static const bool fitter = (tarnix::operations::register_curve_fitter(), true);
    (void)fitter;
    CQB_VemoObjectImporterDxf importer;
    const auto result = importer.ImportBytes(
        std::string_view(reinterpret_cast<const char*>(data), size), L"fuzz", 0);
    if (!result) {
        // A refused import always says why, and a file the reader took is refused only for a
        // limit of its own.
        if (importer.GetFailureText().empty() || (ok && importer.GetFailureText() == error.message)) {
            __builtin_trap();
        }
        return 0;
    }
    if (!ok) {
        __builtin_trap();  // the reader's failure is the import's
    }
    if (!result->HasFiniteNodes()) {
        __builtin_trap();
    }
    return 0;
}
