// CQB_VemoObjectImporterDxf: the walk collects shapes per block and for the drawing; placing
// them applies units, inserts and the flip to y downwards; the joining operation then links
// loose segments.
#include "formats/foreign/dxf/dxf_importer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "document/objects/child_batch.h"
#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/dxf/dxf_adapter.h"
#include "operations/path_segment_join.h"

using namespace tarnix::formats;

namespace tarnix::formats {

double dxf_units_factor(std::int64_t code) {
    constexpr double kPerMetre = 96 / 0.0254;
    switch (code) {
        case 1: return 96;
        case 2: return 96 * 12;
        case 3: return 96 * 63360.0;
        case 4: return 96 / 25.4;
        case 5: return 96 / 2.54;
        case 6: return kPerMetre;
        case 7: return kPerMetre * 1e3;
        case 8: return 96e-6;
        case 9: return 96e-3;
        case 10: return 96 * 36;
        case 11: return kPerMetre * 1e-10;
        case 12: return kPerMetre * 1e-9;
        case 13: return kPerMetre * 1e-6;
        case 14: return kPerMetre * 0.1;
        case 15: return kPerMetre * 10;
        case 16: return kPerMetre * 100;
        case 17: return kPerMetre * 1e9;
        case 18: return kPerMetre * 1.495978707e11;
        case 19: return kPerMetre * 9.4607304725808e15;
        case 20: return kPerMetre * 3.0856775814913673e16;
        case 21: return kPerMetre * 1200 / 3937;
        case 22: return kPerMetre * 100 / 3937;
        case 23: return kPerMetre * 3600 / 3937;
        case 24: return kPerMetre * 6336000 / 3937;
        default: return 0;
    }
}

}  // namespace tarnix::formats

// x' = a x + c y + e, y' = b x + d y + f.
struct CQB_VemoObjectImporterDxf::Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Affine then(const Affine& o) const {  // this first, then o
        return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d,
                o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
    }
    void apply(double& x, double& y) const {
        const double nx = a * x + c * y + e;
        y = b * x + d * y + f;
        x = nx;
    }
};

namespace {

// Ends of one drawing coincide when they lie within this share of the drawing's size.
constexpr double kJoinShare = 1e-6;

// The larger side of the box of every node under `object`, in internal units; 0 when empty.
double drawing_size(const CQB_VemoObject& object) {
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    std::vector<const CQB_VemoObject*> pending{&object};
    while (!pending.empty()) {
        const CQB_VemoObject* o = pending.back();
        pending.pop_back();
        for (const auto& child : o->children) {
            pending.push_back(child.get());
        }
        for (const auto& s : o->path_list.subPaths) {
            for (const auto& n : s->nodes) {
                lo[0] = std::min(lo[0], n->x);
                lo[1] = std::min(lo[1], n->y);
                hi[0] = std::max(hi[0], n->x);
                hi[1] = std::max(hi[1], n->y);
            }
        }
    }
    const double size = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    return std::isfinite(size) ? size : 0;
}

using Importer = CQB_VemoObjectImporterDxf;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kArcPiece = std::numbers::pi / 16;
constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr double kSplineTolerance = 0.01;
constexpr std::size_t kJoinChunk = 256;
// The leader arrowhead: half opening angle and the divisor of its side length.
constexpr double kArrowHalfAngle = 0.165;
constexpr double kArrowSideDivisor = 0.65;

Importer* self(void* p) {
    return static_cast<Importer*>(p);
}

CQB_DxfReaderCallbacks callbacks_for(Importer* importer) {
    CQB_DxfReaderCallbacks cb;
    cb.userData = importer;
    cb.onHeader = [](void* u, const DxfHeaderValue& v) { self(u)->OnHeader(v); };
    cb.onBlock = [](void* u, const DxfBlock& b) { self(u)->OnBlock(b); };
    cb.onEndBlock = [](void* u) { self(u)->OnEndBlock(); };
    cb.onInsert = [](void* u, const DxfInsert& i) { self(u)->OnInsert(i); };
    cb.onMoveTo = [](void* u, double x, double y) { self(u)->MoveTo(x, y); };
    cb.onLineTo = [](void* u, double x, double y) { self(u)->LineTo(x, y); };
    cb.onCubicTo = [](void* u, double x1, double y1, double x2, double y2, double x, double y) {
        self(u)->CubicTo(x1, y1, x2, y2, x, y);
    };
    cb.onArc = [](void* u, double cx, double cy, double r, double a0, double a1, bool ccw,
                  bool finish) { self(u)->AddArc(cx, cy, r, a0, a1, !ccw, finish); };
    cb.onCircle = [](void* u, double cx, double cy, double r) { self(u)->AddCircle(cx, cy, r); };
    cb.onEllipse = [](void* u, const DxfEllipse& e) { self(u)->AddEllipse(e); };
    cb.onBeginPath = [](void* u, const DxfEntity&) { self(u)->BeginPath(); };
    cb.onEndPath = [](void* u, bool closed) { self(u)->EndPath(closed); };
    cb.onText = [](void* u, const DxfText& t) { self(u)->OnText(t); };
    cb.onMText = [](void* u, const DxfMText& t) { self(u)->OnMText(t); };
    cb.onLeader = [](void* u, const DxfLeader& l) { self(u)->OnLeader(l); };
    cb.onDimStyle = [](void* u, const DxfDimStyle& s) { self(u)->OnDimStyle(s); };
    return cb;
}

std::string narrow(const std::wstring& text) {
    CQB_WString wide(text.c_str());
    return wide.ToUtf8StdString();
}

}  // namespace

CQB_VemoObjectImporterDxf::CQB_VemoObjectImporterDxf() = default;

CQB_VemoObjectImporterDxf::~CQB_VemoObjectImporterDxf() = default;

void CQB_VemoObjectImporterDxf::SetFixedUnits(int code) {
    units_ = code;
    fixed_units_ = true;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterDxf::ImportFile(const CQB_FilePath& path,
                                                                      std::uint32_t flags) {
    CQB_WString extension;
    path.GetExtensionTo(extension);
    if (extension.Equals(L"dwg", false)) {
        return ImportDwg(path, flags);
    }
    Read read = [](const void* source, CQB_DxfReader& reader, std::string* error) {
        return ReadDxfFile(reader, *static_cast<const CQB_FilePath*>(source), error);
    };
    return run(&path, read, path.GetFileName(), &path);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterDxf::ImportBytes(std::string_view bytes,
                                                                       const std::wstring& name,
                                                                       std::uint32_t) {
    Read read = [](const void* source, CQB_DxfReader& reader, std::string* error) {
        return ReadDxfBytes(reader, *static_cast<const std::string_view*>(source), error);
    };
    return run(&bytes, read, name, nullptr);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterDxf::ImportDwg(const CQB_FilePath&,
                                                                     std::uint32_t) {
    reset();
    failure_ = "DWG drawings are not supported: save the drawing as DXF and import that file";
    return nullptr;
}

void CQB_VemoObjectImporterDxf::reset() {
    items_.clear();
    container_ = &items_;
    blocks_.clear();
    in_block_ = false;
    dim_styles_.clear();
    current_shape_.reset();
    open_.reset();
    in_path_ = false;
    if (!fixed_units_) {
        units_ = 1;
    }
    factor_ = 96;
    nodes_ = 0;
    walk_nodes_ = 0;
    copies_ = 0;
    failed_ = false;
    failure_.clear();
    report_ = {};
}

void CQB_VemoObjectImporterDxf::fail(const std::string& message) {
    if (!failed_) {
        failed_ = true;
        failure_ = message;
    }
}

void CQB_VemoObjectImporterDxf::skip(const std::string& note) {
    ++report_.skipped;
    if (report_.notes.size() < kDxfMaxReportNotes) {
        report_.notes.push_back(note);
    }
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterDxf::run(const void* source, Read read,
                                                               const std::wstring& name,
                                                               const CQB_FilePath* path) {
    reset();
    CQB_DxfReaderCallbacks callbacks = callbacks_for(this);
    callbacks.onSkipped = [](void* u, const char* kind, const std::string& reason) {
        self(u)->skip(std::string(kind) + ": " + reason);
    };
    CQB_DxfReader reader(callbacks);
    reader_ = &reader;
    reader.SetSplineTolerance(kSplineTolerance / factor_);
    std::string error;
    const bool read_ok = read(source, reader, &error);
    reader_ = nullptr;
    end_shape();
    if (!read_ok) {
        fail(error);
    }
    if (failed_) {
        items_.clear();
        blocks_.clear();
        return nullptr;
    }
    // Placement: drawing units to internal units, y turned downwards.
    const double factor = factor_;
    Affine top{factor, 0, 0, -factor, 0, 0};
    auto layer = std::make_unique<CQB_VemoObjectGroupFolder>();
    layer->name.Assign(CQB_WString(name.c_str()));
    // Every change to a shape refreshes the boxes of all its ancestors' children; the items wait
    // in groups of kJoinChunk while they are joined so that costs a chunk and the chunk list,
    // not the whole drawing.
    std::vector<std::unique_ptr<CQB_VemoObject>> chunks;  // after the join
    {
        tarnix::document::ChildBatch batch(*layer);
        std::vector<const std::wstring*> chain;
        for (const Item& item : items_) {
            if (layer->children.empty() || layer->children.back()->children.size() >= kJoinChunk) {
                layer->AdoptChild(std::make_unique<CQB_VemoObjectGroup>());
            }
            if (!place(*layer->children.back(), item, top, 0, chain)) {
                items_.clear();
                blocks_.clear();
                return nullptr;
            }
        }
        items_.clear();
        blocks_.clear();
        // The drawing's own ends are joined only where they coincide, and none of them moves.
        CQB_VemoObjectUtilsPathSegmentJoin join;
        join.KeepEnds(kJoinShare * drawing_size(*layer));
        join.leafObjects.push_back(layer.get());
        join.JoinSegments();
        chunks.clear();
        while (!layer->children.empty()) {
            chunks.push_back(layer->TakeChild(layer->GetChild(0)));
        }
    }
    {
        tarnix::document::ChildBatch batch(*layer);
        for (const auto& chunk : chunks) {
            while (!chunk->children.empty()) {
                layer->AdoptChild(chunk->TakeChild(chunk->GetChild(0)));
            }
        }
    }
    chunks.clear();
    layer->UpdateBounds();
    if (layer->children.size() == 1) {
        std::unique_ptr<CQB_VemoObject> only = layer->TakeChild(layer->GetChild(0));
        only->name.Assign(CQB_WString(name.c_str()));
        if (path) {
            only->file_path = *path;
        }
        return only;
    }
    if (path) {
        layer->file_path = *path;
    }
    return layer;
}

// ---- the walk ----

void CQB_VemoObjectImporterDxf::OnHeader(const DxfHeaderValue& value) {
    if (value.name == "$INSUNITS" && !fixed_units_) {
        units_ = value.kind == DxfHeaderValue::Kind::Integer ? value.integer : 0;
    }
    const double factor = dxf_units_factor(units_);
    factor_ = factor > 0 ? factor : 1;
    // The header comes before the entities: splines are refitted within 0.01 internal units.
    if (reader_) {
        reader_->SetSplineTolerance(kSplineTolerance / factor_);
    }
}

void CQB_VemoObjectImporterDxf::OnDimStyle(const DxfDimStyle& style) {
    dim_styles_[style.name] = style.arrow_size;
}

void CQB_VemoObjectImporterDxf::OnBlock(const DxfBlock& block) {
    end_shape();
    Block& b = blocks_[block.name];
    b = Block{block.base_point, {}};
    container_ = &b.items;
    in_block_ = true;
}

void CQB_VemoObjectImporterDxf::OnEndBlock() {
    end_shape();
    container_ = &items_;
    in_block_ = false;
}

void CQB_VemoObjectImporterDxf::OnInsert(const DxfInsert& insert) {
    end_shape();
    const std::int64_t rows = std::max(insert.row_count, 1);
    const std::int64_t columns = std::max(insert.column_count, 1);
    if (rows * columns > kDxfMaxInsertArray) {
        fail("INSERT of \"" + narrow(insert.block_name) + "\" asks for " +
             std::to_string(rows * columns) + " copies (at most " +
             std::to_string(kDxfMaxInsertArray) + ")");
        return;
    }
    Item item;
    item.insert = std::make_unique<DxfInsert>(insert);
    container_->push_back(std::move(item));
}

void CQB_VemoObjectImporterDxf::OnText(const DxfText&) {
    ++report_.texts;
}

void CQB_VemoObjectImporterDxf::OnMText(const DxfMText&) {
    ++report_.texts;
}

void CQB_VemoObjectImporterDxf::OnLeader(const DxfLeader& leader) {
    end_shape();
    if (leader.vertices.size() < 2) {
        return;
    }
    Item item;
    item.group = true;
    Shape line;
    auto path = std::make_unique<CQB_VemoSubPath>();
    path->MoveTo(leader.vertices[0].x, leader.vertices[0].y);
    for (std::size_t i = 1; i < leader.vertices.size(); ++i) {
        path->LineTo(leader.vertices[i].x, leader.vertices[i].y);
    }
    line.paths.push_back(std::move(path));
    item.shapes.push_back(std::move(line));
    if (leader.has_arrowhead) {
        auto style = dim_styles_.find(leader.dim_style);
        const double size = style != dim_styles_.end() ? style->second : DxfDimStyle{}.arrow_size;
        const double side = size / std::cos(kArrowSideDivisor);
        const DxfPoint& tip = leader.vertices[0];
        const DxfPoint& next = leader.vertices[1];
        const double axis = std::atan2(tip.y - next.y, tip.x - next.x);
        Shape arrow;
        arrow.arrowhead = true;
        auto triangle = std::make_unique<CQB_VemoSubPath>();
        triangle->MoveTo(tip.x, tip.y);
        triangle->LineTo(tip.x - side * std::cos(axis + kArrowHalfAngle),
                         tip.y - side * std::sin(axis + kArrowHalfAngle));
        triangle->LineTo(tip.x - side * std::cos(axis - kArrowHalfAngle),
                         tip.y - side * std::sin(axis - kArrowHalfAngle));
        triangle->Close();
        arrow.paths.push_back(std::move(triangle));
        item.shapes.push_back(std::move(arrow));
    }
    container_->push_back(std::move(item));
}

CQB_VemoObjectImporterDxf::Shape& CQB_VemoObjectImporterDxf::shape() {
    if (!current_shape_) {
        current_shape_ = std::make_unique<Shape>();
    }
    return *current_shape_;
}

void CQB_VemoObjectImporterDxf::commit_open() {
    if (open_ && current_shape_ && open_->nodes.size() >= 2) {
        current_shape_->paths.push_back(std::move(open_));
    }
    open_.reset();
}

void CQB_VemoObjectImporterDxf::end_shape() {
    commit_open();
    if (current_shape_ && !current_shape_->paths.empty()) {
        for (const auto& path : current_shape_->paths) {
            walk_nodes_ += path->nodes.size();
        }
        if (walk_nodes_ > kDxfMaxImportNodes) {
            fail("the drawing holds more than " + std::to_string(kDxfMaxImportNodes) +
                 " path nodes");
            current_shape_.reset();
            return;
        }
        Item item;
        item.shapes.push_back(std::move(*current_shape_));
        container_->push_back(std::move(item));
    }
    current_shape_.reset();
}

void CQB_VemoObjectImporterDxf::BeginPath() {
    end_shape();
    in_path_ = true;
    shape();
}

void CQB_VemoObjectImporterDxf::EndPath(bool closed) {
    if (current_shape_ && open_ && closed) {
        open_->Close();
    }
    end_shape();
    in_path_ = false;
}

void CQB_VemoObjectImporterDxf::MoveTo(double x, double y) {
    shape();
    commit_open();
    open_ = std::make_unique<CQB_VemoSubPath>();
    open_->MoveTo(x, y);
}

void CQB_VemoObjectImporterDxf::LineTo(double x, double y) {
    if (!current_shape_ || !open_) {
        return;
    }
    open_->LineTo(x, y);
    // A LINE entity is a shape of its own; the joining step links them.
    if (!in_path_) {
        end_shape();
    }
}

void CQB_VemoObjectImporterDxf::CubicTo(double x1, double y1, double x2, double y2, double x,
                                        double y) {
    if (current_shape_ && open_) {
        open_->CurveTo(x1, y1, x2, y2, x, y);
    }
}

void CQB_VemoObjectImporterDxf::AddCircle(double cx, double cy, double r) {
    end_shape();
    if (!(r > 0)) {
        return;
    }
    auto path = std::make_unique<CQB_VemoSubPath>();
    path->MoveTo(cx + r, cy);
    dxf_arc_pieces(cx, cy, r, 0, kTwoPi, kQuarterTurn,
                   [&](double ax, double ay, double bx, double by, double ex, double ey) {
                       path->CurveTo(ax, ay, bx, by, ex, ey);
                   });
    path->Close();
    shape().paths.push_back(std::move(path));
    end_shape();
}

void CQB_VemoObjectImporterDxf::AddArc(double cx, double cy, double r, double start, double end,
                                       bool clockwise, bool finish) {
    if (!(r > 0)) {
        return;
    }
    // Both angles into [0, 2 pi): equal angles make a full circle, end 0 runs to 2 pi.
    start = std::fmod(start, kTwoPi);
    start += start < 0 ? kTwoPi : 0;
    end = std::fmod(end, kTwoPi);
    end += end < 0 ? kTwoPi : 0;
    double sweep = clockwise ? start - end : end - start;
    if (sweep <= 0) {
        sweep += kTwoPi;
    }
    if (!current_shape_ || !open_) {
        shape();
        open_ = std::make_unique<CQB_VemoSubPath>();
        open_->MoveTo(cx + r * std::cos(start), cy + r * std::sin(start));
    }
    dxf_arc_pieces(cx, cy, r, start, clockwise ? -sweep : sweep, kArcPiece,
                   [&](double ax, double ay, double bx, double by, double ex, double ey) {
                       open_->CurveTo(ax, ay, bx, by, ex, ey);
                   });
    if (finish) {
        end_shape();
    }
}

// The ellipse is the affine image of the unit circle: centre + cos t major + sin t minor, with
// the minor axis the major one turned a quarter counter-clockwise and scaled by the ratio.
void CQB_VemoObjectImporterDxf::AddEllipse(const DxfEllipse& e) {
    end_shape();
    const double mx = e.major_axis.x, my = e.major_axis.y;
    // The minor axis is the extrusion direction crossed with the major one: a quarter turn
    // counter-clockwise, or clockwise for an ellipse seen from below.
    const double turn = e.extrusion.z < 0 ? -1 : 1;
    const double nx = -my * e.ratio * turn, ny = mx * e.ratio * turn;
    if (!(std::hypot(mx, my) > 0) || !(e.ratio > 0) || !std::isfinite(nx) ||
        !std::isfinite(ny)) {
        skip("ELLIPSE: it has no size");
        return;
    }
    double start = e.start_param, sweep = e.end_param - e.start_param;
    const bool full = (std::abs(start) < 1e-10 && std::abs(e.end_param - kTwoPi) < 1e-10) ||
                      std::abs(std::abs(sweep) - kTwoPi) < 1e-10 || sweep == 0;
    if (full) {
        start = 0;
        sweep = kTwoPi;
    } else {
        sweep = std::fmod(sweep, kTwoPi);
        sweep += sweep < 0 ? kTwoPi : 0;
    }
    if (!std::isfinite(start) || !std::isfinite(sweep)) {
        skip("ELLIPSE: its parameters are out of range");
        return;
    }
    auto map = [&](double u, double v, double& x, double& y) {
        x = e.center.x + u * mx + v * nx;
        y = e.center.y + u * my + v * ny;
    };
    auto path = std::make_unique<CQB_VemoSubPath>();
    double x0, y0;
    map(std::cos(start), std::sin(start), x0, y0);
    path->MoveTo(x0, y0);
    dxf_arc_pieces(0, 0, 1, start, sweep, kQuarterTurn,
                   [&](double ax, double ay, double bx, double by, double ex, double ey) {
                       double p[6];
                       map(ax, ay, p[0], p[1]);
                       map(bx, by, p[2], p[3]);
                       map(ex, ey, p[4], p[5]);
                       path->CurveTo(p[0], p[1], p[2], p[3], p[4], p[5]);
                   });
    if (full) {
        path->Close();
    }
    shape().paths.push_back(std::move(path));
    end_shape();
}

// ---- placing ----

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterDxf::make_shape(const Shape& shape,
                                                                      const Affine& m) {
    auto object = std::make_unique<CQB_VemoObjectShape>();
    object->SetFillType(shape.arrowhead ? kFillColor : kFillNone);
    object->SetStrokeType(shape.arrowhead ? kStrokeNone : kStrokeColor);
    object->SetStrokeColor(CQB_Color{});
    object->SetFillColor(CQB_Color{});
    for (const auto& path : shape.paths) {
        nodes_ += path->nodes.size();
        if (nodes_ > kDxfMaxImportNodes) {
            fail("the drawing expands to more than " + std::to_string(kDxfMaxImportNodes) +
                 " path nodes");
            return nullptr;
        }
        std::unique_ptr<CQB_VemoSubPath> copy = path->Clone();
        for (auto& node : copy->nodes) {
            m.apply(node->x, node->y);
            if (!(std::abs(node->x) <= kDxfMaxCoordinate) ||
                !(std::abs(node->y) <= kDxfMaxCoordinate)) {
                fail("a point lies too far out once units and inserts are applied");
                return nullptr;
            }
            node->x0 = node->x;
            node->y0 = node->y;
        }
        copy->UpdateBounds();
        object->GetPathList()->AddSubPath(std::move(copy));
    }
    object->UpdateBounds();
    return object;
}

bool CQB_VemoObjectImporterDxf::place(CQB_VemoObject& parent, const Item& item, const Affine& m,
                                      int depth, std::vector<const std::wstring*>& chain) {
    if (item.insert) {
        return place_insert(parent, *item.insert, m, depth, chain);
    }
    std::unique_ptr<CQB_VemoObject> group;
    if (item.group) {
        group = std::make_unique<CQB_VemoObjectGroup>();
    }
    for (const Shape& s : item.shapes) {
        std::unique_ptr<CQB_VemoObject> object = make_shape(s, m);
        if (!object) {
            return false;
        }
        (group ? *group : parent).AdoptChild(std::move(object));
    }
    if (group) {
        group->UpdateBounds();
        parent.AdoptChild(std::move(group));
    }
    return true;
}

// DXF places a block as insertion point + rotation (scale (p - base)), once per cell of its
// row and column array; the array turns with the insert.
bool CQB_VemoObjectImporterDxf::place_insert(CQB_VemoObject& parent, const DxfInsert& insert,
                                             const Affine& m, int depth,
                                             std::vector<const std::wstring*>& chain) {
    auto found = blocks_.find(insert.block_name);
    const std::string name = narrow(insert.block_name);
    if (found == blocks_.end()) {
        skip("INSERT: no block \"" + name + "\"");
        return true;
    }
    if (depth >= kDxfMaxInsertDepth) {
        skip("INSERT: \"" + name + "\" lies more than " + std::to_string(kDxfMaxInsertDepth) +
             " blocks deep");
        return true;
    }
    for (const std::wstring* outer : chain) {
        if (*outer == insert.block_name) {
            skip("INSERT: block \"" + name + "\" inserts itself");
            return true;
        }
    }
    const Block& block = found->second;
    const double angle = insert.rotation * std::numbers::pi / 180;
    const double cs = std::cos(angle), sn = std::sin(angle);
    const int rows = std::max(insert.row_count, 1);
    const int columns = std::max(insert.column_count, 1);
    chain.push_back(&found->first);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (++copies_ > kDxfMaxInsertCopies) {
                fail("the drawing places more than " + std::to_string(kDxfMaxInsertCopies) +
                     " block copies");
                return false;
            }
            const double ox = column * insert.column_spacing, oy = row * insert.row_spacing;
            const Affine local{cs * insert.scale.x,
                               sn * insert.scale.x,
                               -sn * insert.scale.y,
                               cs * insert.scale.y,
                               insert.insertion_point.x + cs * ox - sn * oy,
                               insert.insertion_point.y + sn * ox + cs * oy};
            const Affine to_base{1, 0, 0, 1, -block.base.x, -block.base.y};
            const Affine whole = to_base.then(local).then(m);
            auto group = std::make_unique<CQB_VemoObjectGroup>();
            group->name.Assign(CQB_WString(insert.block_name.c_str()));
            {
                tarnix::document::ChildBatch batch(*group);
                for (const Item& item : block.items) {
                    if (!place(*group, item, whole, depth + 1, chain)) {
                        return false;
                    }
                }
            }
            if (group->children.size() > 0) {
                group->UpdateBounds();
                parent.AdoptChild(std::move(group));
            }
        }
    }
    chain.pop_back();
    return true;
}
