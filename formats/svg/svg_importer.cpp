// CQB_VemoObjectImporterSvg: import runs, the unit rule, groups, elements, ids and path geometry.
#include "formats/svg/svg_importer.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>

#include "core/system/debug_log.h"
#include "core/system/debug_log_switch.h"

#include "core/draw/image.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/objects/child_batch.h"
#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/length_units.h"
#include "document/objects/shape_object.h"
#include "formats/svg/svg_document.h"
#include "formats/svg/svg_parser.h"
#include "geometry/kit/endpoint_arc.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"

using qbsvgparser::SvgGradient;
using qbsvgparser::SvgLength;
using qbsvgparser::SvgPaint;
using qbsvgparser::SvgStyle;
using qbsvgparser::SvgViewBox;

namespace {

constexpr double kEllipseK = 0.5522847498308;

CQB_VemoObjectImporterSvg* self(void* p) {
    return static_cast<CQB_VemoObjectImporterSvg*>(p);
}

// Objects are named in trace lines by the low bits of their address.
unsigned trace_id(const void* p) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p));
}

CQB_Matrix3x3 affine(double a, double b, double c, double d, double e, double f) {
    return CQB_Matrix3x3{{a, b, 0, c, d, 0, e, f, 1}};
}

// Inches in one unit of an absolute length; 0 for user units, percentages and font units.
double inches_per_unit(std::int32_t unit) {
    switch (unit) {
        case qbsvgparser::SvgUnitIn:
            return 1.0;
        case qbsvgparser::SvgUnitCm:
            return 1.0 / 2.54;
        case qbsvgparser::SvgUnitMm:
            return 1.0 / 25.4;
        case qbsvgparser::SvgUnitPt:
            return 1.0 / 72.0;
        case qbsvgparser::SvgUnitPc:
            return 1.0 / 6.0;
        default:
            return 0.0;
    }
}

bool has_distinct_anchors(const CQB_VemoSubPath& s) {
    const CQB_VemoPathNode* first = nullptr;
    for (const auto& n : s.nodes) {
        if (n->IsControl()) {
            continue;
        }
        if (first == nullptr) {
            first = n.get();
        } else if (n->x != first->x || n->y != first->y) {
            return true;
        }
    }
    return false;
}

void clear_pending_under(std::map<CQB_VemoObject*, const CQB_VemoLineStyle*>& pending,
                         const CQB_VemoObject* root) {
    for (auto it = pending.begin(); it != pending.end();) {
        it = (it->first == root || root->IsAncestorOf(it->first)) ? pending.erase(it) : ++it;
    }
}

// Removes the leaves that carry a coordinate that is not finite, and the groups left empty by
// that (but `keep`); answers how many leaves. Nothing pending may point at what goes.
int drop_non_finite(CQB_VemoObject& group, const CQB_VemoObject* keep,
                    std::map<CQB_VemoObject*, const CQB_VemoLineStyle*>& pending) {
    int dropped = 0;
    for (std::size_t i = group.children.size(); i-- > 0;) {
        CQB_VemoObject* child = group.children[i].get();
        bool drop = false;
        if (!child->children.empty()) {
            const int inner = drop_non_finite(*child, keep, pending);
            dropped += inner;
            drop = inner > 0 && child->children.empty() && child != keep &&
                   !child->IsAncestorOf(keep);
        } else if (!child->HasFiniteNodes()) {
            drop = child != keep;
            ++dropped;
        }
        if (drop) {
            clear_pending_under(pending, child);
            group.TakeChild(child).reset();
        }
    }
    return dropped;
}

// Removes and deletes a child; the one just added is the last, so this is constant time.
void delete_child(CQB_VemoObject& group, CQB_VemoObject* child) {
    if (!group.children.empty() && group.children.back().get() == child) {
        group.children.pop_back();
    } else {
        group.TakeChild(child).reset();
    }
}

}  // namespace

CQB_VemoObjectImporterSvg::CQB_VemoObjectImporterSvg() = default;

CQB_VemoObjectImporterSvg::~CQB_VemoObjectImporterSvg() = default;

bool CQB_VemoObjectImporterSvg::SetSettingUserUnitsPerInch(double value) {
    for (const double choice : {72.0, 90.0, 96.0, 100.0, 300.0}) {
        if (value == choice) {
            setting_upi_ = value;
            return true;
        }
    }
    return false;
}

double CQB_VemoObjectImporterSvg::UserUnitsFromSetting(std::int32_t setting) {
    static constexpr double kChoices[] = {72.0, 90.0, 96.0, 100.0, 300.0};
    if (setting >= 0 && setting < 5) {
        return kChoices[setting];
    }
    for (const double choice : kChoices) {
        if (setting == static_cast<std::int32_t>(choice)) {
            return choice;
        }
    }
    return 72.0;
}

double CQB_VemoObjectImporterSvg::RunUserUnitsPerInch(std::uint32_t flags) const {
    if (flags & kUnits72) {
        return 72.0;
    }
    if (flags & kUnits96) {
        return 96.0;
    }
    return setting_upi_;
}

std::string CQB_VemoObjectImporterSvg::GetFailureText() const {
    switch (failure_) {
        case kFailureNotParsed:
            return "The file could not be read as SVG.";
        case kFailureNoObjects:
            return "The SVG file holds no objects that can be imported.";
        case kFailureTooLarge:
            return "The SVG file holds more objects than can be imported.";
        default:
            return {};
    }
}

bool CQB_VemoObjectImporterSvg::ConvertLength(const SvgLength* length, double* out) const {
    if (length == nullptr || out == nullptr) {
        return false;
    }
    const double per = inches_per_unit(length->unit);
    if (per > 0) {
        *out = length->value * per * (length->orientation == 1 ? upi_y_ : upi_x_);
    } else if (length->unit == qbsvgparser::SvgUnitPercent) {
        *out = length->value / 100.0;
    } else {
        *out = length->value;
    }
    return true;
}

// ---- runs ----

namespace {

// The containers take their bounds once, when the whole file has been walked.
template <typename Parse>
bool parse_with_bounds_once(Parse parse) {
    tarnix::document::BoundsBatch once;
    return parse();
}

}  // namespace

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterSvg::ImportFile(const CQB_FilePath& path,
                                                                      std::uint32_t flags) {
    qbsvgparser::CQB_SvgParser parser;
    begin_parse(parser, flags);
    const bool parsed = parse_with_bounds_once([&] { return parser.ParseFile(path); });
    auto result = run(parser, parsed, flags);
    if (result) {
        const CQB_WString file_name(path.GetFileName().c_str());
        result->name.Assign(file_name);
        result->file_path = path;
    }
    return result;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterSvg::ImportFromMemory(const char* text,
                                                                            int length,
                                                                            std::uint32_t flags) {
    qbsvgparser::CQB_SvgParser parser;
    begin_parse(parser, flags);
    const bool parsed = text != nullptr && length > 0 &&
                        parse_with_bounds_once([&] { return parser.ParseMemory(text, length); });
    return run(parser, parsed, flags);
}

bool CQB_VemoObjectImporterSvg::ProbeFile(const CQB_FilePath& path) {
    return qbsvgparser::CQB_SvgParser::ReadFileOnly(path);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterSvg::run(qbsvgparser::CQB_SvgParser& parser,
                                                               bool parsed, std::uint32_t flags) {
    auto result = finish(flags);
    for (const std::string& line : parser.GetLimitReport()) {
        report_.push_back(line);
    }
    if (!result && failure_ == kFailureNoObjects && (!parsed || parser.GetReadStatus() != 0)) {
        failure_ = kFailureNotParsed;
    }
    reset_run();
    parser_ = nullptr;
    return result;
}

void CQB_VemoObjectImporterSvg::reset_run() {
    root_.reset();
    groups_.clear();
    elements_.clear();
    matrices_.clear();
    styles_.assign(1, Style{});
    discard_.clear();
    containers_.clear();
    clip_groups_.clear();
    contents_.clear();
    regmarks_ = nullptr;
    pending_dashes_.clear();
    run_styles_.styles.clear();
}

void CQB_VemoObjectImporterSvg::begin_parse(qbsvgparser::CQB_SvgParser& parser,
                                            std::uint32_t flags) {
    reset_run();
    regmarks_kept_.reset();
    keep_empty_groups_ = (flags & kKeepEmptyGroups) != 0;
    view_box_seen_ = false;
    root_view_box_valid_ = false;
    viewport_seen_ = false;
    canvas_valid_ = false;
    run_upi_ = RunUserUnitsPerInch(flags);
    upi_x_ = upi_y_ = run_upi_;
    shapes_ = 0;
    nodes_ = 0;
    too_large_ = false;
    dropped_ = 0;
    failure_ = kFailureNone;
    report_.clear();
    text_runs_ = 0;
    parser_ = &parser;
    active_patterns_.clear();
    parser.allowOutsideLinks = (flags & kAllowOutsideLinks) != 0;
    parser.language = language_;

    auto& cb = parser.callbacks;
    cb.userData = this;
    cb.BeginGroup = [](void* u, double o, const char* n, const SvgStyle* s) {
        self(u)->BeginGroup(o, n, s);
    };
    cb.EndGroup = [](void* u, double) { self(u)->EndGroup(); };
    cb.BeginElement = [](void* u, const char* id, const SvgStyle* s) {
        self(u)->BeginElement(id, s);
    };
    cb.EndElement = [](void* u) { self(u)->EndElement(); };
    cb.MoveTo = [](void* u, double x, double y) { self(u)->MoveTo(x, y); };
    cb.LineTo = [](void* u, double x, double y) { self(u)->LineTo(x, y); };
    cb.CurveTo = [](void* u, double a, double b, double c, double d, double e, double f) {
        self(u)->CurveTo(a, b, c, d, e, f);
    };
    cb.QuadraticCurveTo = [](void* u, double a, double b, double c, double d) {
        self(u)->QuadraticCurveTo(a, b, c, d);
    };
    cb.ArcTo = [](void* u, double rx, double ry, double rot, std::int32_t large, std::int32_t sweep,
                  double x, double y) { self(u)->ArcTo(rx, ry, rot, large, sweep, x, y); };
    cb.ClosePath = [](void* u) { self(u)->ClosePath(); };
    cb.SetFillOpacity = [](void* u, double v) { self(u)->SetFillOpacity(v); };
    cb.SetFillPaint = [](void* u, const SvgPaint* p) { self(u)->SetFillPaint(*p); };
    cb.SetStrokeOpacity = [](void* u, double v) { self(u)->SetStrokeOpacity(v); };
    cb.SetStrokePaint = [](void* u, const SvgPaint* p) { self(u)->SetStrokePaint(*p); };
    cb.SetStrokeWidth = [](void* u, const SvgLength* w) { self(u)->SetStrokeWidth(*w); };
    cb.SetStrokeDashArray = [](void* u, const double* v, std::int32_t n) {
        self(u)->SetStrokeDashArray(v, n);
    };
    cb.RenderPath = [](void* u) { self(u)->ApplyStyle(); };
    cb.RenderText = [](void* u, const SvgLength* x, const SvgLength* y, const char* text) {
        self(u)->RenderText(x->value, y->value, text);
    };
    cb.RenderImage = [](void* u, const std::uint8_t* pixels, std::uint32_t pw, std::uint32_t ph,
                        const SvgLength* x, const SvgLength* y, const SvgLength* w,
                        const SvgLength* h) { self(u)->RenderImage(pixels, pw, ph, *x, *y, *w, *h); };
    cb.Transform = [](void* u, double a, double b, double c, double d, double e, double f) {
        self(u)->Transform(a, b, c, d, e, f);
    };
    cb.SetViewportDimension = [](void* u, const SvgLength* w, const SvgLength* h) {
        if (w != nullptr && h != nullptr) {
            self(u)->SetViewportDimension(*w, *h);
        }
    };
    cb.ApplyViewBox = [](void* u, const SvgViewBox* box, const SvgLength* x, const SvgLength* y,
                         const SvgLength* w,
                         const SvgLength* h) { self(u)->ApplyViewBox(*box, *x, *y, *w, *h); };
    cb.RenderLine = [](void* u, const SvgLength* a, const SvgLength* b, const SvgLength* c,
                       const SvgLength* d) {
        self(u)->RenderLine(a->value, b->value, c->value, d->value);
    };
    cb.RenderEllipse = [](void* u, const SvgLength* a, const SvgLength* b, const SvgLength* c,
                          const SvgLength* d) {
        self(u)->RenderEllipse(a->value, b->value, c->value, d->value);
    };
    cb.RenderRect = [](void* u, const SvgLength* x, const SvgLength* y, const SvgLength* w,
                       const SvgLength* h, const SvgLength* rx,
                       const SvgLength* ry) { self(u)->RenderRect(*x, *y, *w, *h, *rx, *ry); };
    cb.BeginClip = [](void* u, const char* id) { self(u)->BeginClip(id); };
    cb.EndClip = [](void* u) { self(u)->EndClip(); };
    cb.BeginMask = [](void* u, const char* id) { self(u)->BeginMask(id); };
    cb.EndMask = [](void* u) { self(u)->EndMask(); };
    cb.BeginClipPath = [](void* u, const char* id) {
        self(u)->BeginClipContent(id, " <clipping>", 1);
    };
    cb.EndClipPath = [](void* u) { self(u)->EndClipContent(); };
    cb.BeginMaskContent = [](void* u, const char* id) {
        self(u)->BeginClipContent(id, " <mask>", 2);
    };
    cb.EndMaskContent = [](void* u) { self(u)->EndClipContent(); };
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterSvg::finish(std::uint32_t flags) {
    // Elements and groups the walk left open (it never should) end here.
    while (!elements_.empty()) {
        EndElement();
    }
    if (too_large_) {
        failure_ = kFailureTooLarge;
        return nullptr;
    }
    // Finite coordinates can still overflow under the scale to internal units: the shapes
    // that do are left out after it as well.
    const CQB_Matrix3x3 scale =
        tarnix::geometry::scaling(kInternalUnitsPerInch / upi_x_, kInternalUnitsPerInch / upi_y_);
    if (root_) {
        dropped_ += drop_non_finite(*root_, regmarks_, pending_dashes_);
        root_->TransformPaths(scale, kTransformKeep);
        dropped_ += drop_non_finite(*root_, regmarks_, pending_dashes_);
    }
    const bool canvas = canvas_valid_;
    canvas_valid_ = false;
    if (!root_ || root_->children.empty()) {
        failure_ = kFailureNoObjects;
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObject> result = std::move(root_);
    groups_.clear();
    result->UpdateBoundsDeep(true);
    const auto& box = result->GetBounds();
    CQB_Matrix3x3 shift;
    if (!(flags & kKeepPosition)) {
        shift = tarnix::geometry::translation(-box.x1, -box.y1);
        result->TransformPaths(shift, kTransformKeep);
        dropped_ += drop_non_finite(*result, regmarks_, pending_dashes_);
    }
    if (dropped_ > 0) {
        report_.push_back(dropped_ == 1
                              ? std::string("1 shape whose coordinates are too large was left out.")
                              : std::to_string(dropped_) +
                                    " shapes whose coordinates are too large were left out.");
    }
    if (result->children.empty()) {
        failure_ = kFailureNoObjects;
        return nullptr;
    }
    CQB_Matrix3x3 m = scale;
    m.Multiply(shift);
    if (canvas) {
        // The viewport runs from the origin of the run's user space; it moves with the content.
        const auto& k = m.m;
        const double right = canvas_inches_[0] * upi_x_, bottom = canvas_inches_[1] * upi_y_;
        canvas_[0] = k[6];
        canvas_[1] = k[7];
        canvas_[2] = right * k[0] + bottom * k[3] + k[6];
        canvas_[3] = right * k[1] + bottom * k[4] + k[7];
        canvas_valid_ = std::isfinite(canvas_[0]) && std::isfinite(canvas_[1]) &&
                        std::isfinite(canvas_[2]) && std::isfinite(canvas_[3]);
    }
    if ((flags & kWrapTopLevel) && result->children.size() > 1) {
        auto wrap = std::make_unique<CQB_VemoObjectGroup>();
        std::vector<std::unique_ptr<CQB_VemoObject>> moved = std::move(result->children);
        result->children.clear();
        for (auto& child : moved) {
            child->SetParent(nullptr);
            AppendImportedChild(*wrap, std::move(child));
        }
        wrap->UpdateBoundsFromChildren();
        result = std::move(wrap);
    }
    register_dashes(*result);
    if (regmarks_ != nullptr && result->IsAncestorOf(regmarks_)) {
        CQB_VemoObject* parent = regmarks_->parent;
        std::unique_ptr<CQB_VemoObject> marks = parent ? parent->TakeChild(regmarks_) : nullptr;
        if (!(flags & kDeleteRegistrationMarks)) {
            regmarks_kept_ = std::move(marks);
        }
        regmarks_ = nullptr;
        if (result->children.empty()) {
            // Marks alone are no import; a failed run keeps nothing.
            regmarks_kept_.reset();
            failure_ = kFailureNoObjects;
            canvas_valid_ = false;
            return nullptr;
        }
        result->UpdateBoundsFromChildren();
    }
    return result;
}

bool CQB_VemoObjectImporterSvg::GetCanvasRect(double out[4]) const {
    if (!canvas_valid_) {
        return false;
    }
    std::copy(canvas_, canvas_ + 4, out);
    return true;
}

void CQB_VemoObjectImporterSvg::RegisterLineStyles() {
    tarnix::formats::register_line_styles(held_styles_, held_dashes_);
}

void CQB_VemoObjectImporterSvg::register_dashes(CQB_VemoObject& result) {
    if (pending_dashes_.empty()) {
        return;
    }
    if (register_later_) {
        for (auto& [shape, style] : pending_dashes_) {
            if (result.IsAncestorOf(shape)) {
                tarnix::document::SetDash(*shape, style, true);
                held_dashes_.emplace_back(shape, style);
            }
        }
        for (auto& owned : run_styles_.styles) {
            held_styles_.push_back(std::move(owned));
        }
        run_styles_.styles.clear();
        pending_dashes_.clear();
        return;
    }
    CQB_VemoLineStyleSet* set = GetFreeLineStyleSet();
    if (set == nullptr) {
        set = AddLineStyleSet();
    }
    for (auto& [shape, style] : pending_dashes_) {
        if (!result.IsAncestorOf(shape) || set == nullptr) {
            continue;
        }
        const CQB_VemoLineStyle* registered = FindEqual(*set, *style);
        if (registered == nullptr) {
            for (auto& owned : run_styles_.styles) {
                if (owned.get() == style) {
                    set->styles.push_back(std::move(owned));
                    break;
                }
            }
            registered = FindEqual(*set, *style);
        }
        if (registered != nullptr) {
            tarnix::document::SetDash(*shape, registered, true);
        }
    }
    pending_dashes_.clear();
    std::erase(run_styles_.styles, nullptr);
}

// ---- groups and elements ----

void CQB_VemoObjectImporterSvg::BeginGroup(double opacity, const char* name,
                                           const SvgStyle* style) {
    styles_.push_back(styles_.empty() ? Style{} : styles_.back());
    std::unique_ptr<CQB_VemoObject> group;
    const bool discarding = !discard_.empty();
    if (!root_ && !discarding) {
        group = std::make_unique<CQB_VemoObjectGroupFolder>();
        if (parser_ != nullptr && parser_->document != nullptr &&
            parser_->document->programUnitsPerInch > 0) {
            run_upi_ = upi_x_ = upi_y_ = parser_->document->programUnitsPerInch;
        }
    } else {
        group = std::make_unique<CQB_VemoObjectGroup>();
    }
    if (style != nullptr) {
        if (!style->has(qbsvgparser::SvgStyleVisible)) {
            group->SetVisible(false);
        }
        if (std::isfinite(opacity)) {
            styles_.back().fill_opacity *= std::clamp(opacity, 0.0, 1.0);
        }
    }
    if (name != nullptr) {
        group->name.SetUtf8(name);
    }
    CQB_VemoObject* raw = group.get();
    trace("%sbegin group %x: %s", indent().c_str(), trace_id(raw), name != nullptr ? name : "");
    if (!groups_.empty()) {
        groups_.back()->AdoptChild(std::move(group));
    } else {
        root_ = std::move(group);
    }
    groups_.push_back(raw);
    if (!discarding && name != nullptr && std::strcmp(name, "VEMO.REGMARKS") == 0) {
        regmarks_ = raw;
    }
}

void CQB_VemoObjectImporterSvg::EndGroup() {
    if (groups_.empty()) {
        return;
    }
    if (styles_.size() > 1) {
        styles_.pop_back();
    }
    CQB_VemoObject* group = groups_.back();
    groups_.pop_back();
    trace("%send group %x: %s", indent().c_str(), trace_id(group),
          group->name.ToUtf8StdString().c_str());
    group->TransformPaths(pop_matrix(), kTransformKeep);
    if (group->children.empty() && !keep_empty_groups_) {
        trace("REMOVE EMPTY GROUP %x", trace_id(group));
        forget(group);
        if (group == root_.get()) {
            root_.reset();
        } else if (group->parent != nullptr) {
            delete_child(*group->parent, group);
        }
    }
}

void CQB_VemoObjectImporterSvg::BeginElement(const char* id, const SvgStyle*) {
    if (groups_.empty()) {
        BeginGroup(1.0, "<svg>", nullptr);
        push_matrix(CQB_Matrix3x3{});
    }
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    const Style current = styles_.empty() ? Style{} : styles_.back();
    shape->SetFillAlpha(current.fill_opacity);
    styles_.push_back(current);
    ++shapes_;
    if (shapes_ > kMaxShapes) {
        too_large_ = true;
    }
    if (id != nullptr && *id != 0 && discard_.empty()) {
        apply_id(*shape, id);
    } else if (id != nullptr) {
        shape->name.SetUtf8(id);
    }
    CQB_VemoObject* group = groups_.back();
    if (id != nullptr) {
        trace("%sbegin element %x: %s", indent().c_str(), trace_id(shape.get()), id);
    } else {
        trace("%sbegin element %x", indent().c_str(), trace_id(shape.get()));
    }
    shape->SetVisible(group->IsVisible());
    Element e;
    e.shape = shape.get();
    e.group = group;
    e.owned = std::move(shape);
    elements_.push_back(std::move(e));
}

void CQB_VemoObjectImporterSvg::EndElement() {
    if (styles_.size() > 1) {
        styles_.pop_back();
    }
    if (elements_.empty()) {
        return;
    }
    Element& e = elements_.back();
    finish_open(e);
    CQB_VemoObject* shape = e.shape;
    bool keep = !e.bad && !too_large_;
    if (keep) {
        keep = false;
        for (const auto& s : shape->path_list.subPaths) {
            keep = keep || has_distinct_anchors(*s);
        }
    }
    if (e.bad) {
        ++dropped_;
    }
    shape->path_list.UpdateBounds();
    const CQB_Matrix3x3 matrix = pop_matrix();
    shape->TransformPaths(matrix, kTransformKeep);
    std::unique_ptr<CQB_VemoObject> owned = std::move(e.owned);
    std::unique_ptr<CQB_VemoObject> tiles = std::move(e.tiles);
    CQB_VemoObject* group = e.group;
    elements_.pop_back();
    if (keep && tiles) {
        tiles->TransformPaths(matrix, kTransformKeep);
        AppendImportedChild(*tiles, std::move(owned));
        tiles->SetClipMode(1);
        owned = std::move(tiles);
    }
    trace("%send element %x %s", indent().c_str(), trace_id(shape),
          shape->name.ToUtf8StdString().c_str());
    if (keep && std::find(groups_.begin(), groups_.end(), group) != groups_.end()) {
        AppendImportedChild(*group, std::move(owned));
    } else {
        trace("EMPTY SHAPE - REMOVE %x", trace_id(shape));
        forget(shape);
    }
}

void CQB_VemoObjectImporterSvg::ensure_group() {
    if (groups_.empty()) {
        BeginGroup(1.0, "<svg>", nullptr);
        push_matrix(CQB_Matrix3x3{});
    }
}

void CQB_VemoObjectImporterSvg::begin_container(const char* id, const char* suffix,
                                                const char* inner, std::uint32_t mode) {
    ensure_group();
    // The element's style setters come between this and the element; they stay with it.
    styles_.push_back(styles_.back());
    auto container = std::make_unique<CQB_VemoObjectGroup>();
    container->name.SetUtf8((std::string(id != nullptr ? id : "") + suffix).c_str());
    container->SetClipMode(mode);
    auto holder = std::make_unique<CQB_VemoObjectGroup>();
    holder->name.SetUtf8(inner);
    CQB_VemoObject* raw_holder = holder.get();
    container->AdoptChild(std::move(holder));
    CQB_VemoObject* raw = container.get();
    groups_.back()->AdoptChild(std::move(container));
    groups_.push_back(raw);
    containers_.push_back(raw);
    clip_groups_.emplace_back(raw_holder, mode);
    push_matrix(CQB_Matrix3x3{});
}

void CQB_VemoObjectImporterSvg::end_container() {
    if (containers_.empty()) {
        return;
    }
    CQB_VemoObject* container = containers_.back();
    containers_.pop_back();
    clip_groups_.pop_back();
    while (!groups_.empty()) {
        CQB_VemoObject* top = groups_.back();
        groups_.pop_back();
        if (top == container) {
            break;
        }
    }
    if (styles_.size() > 1) {
        styles_.pop_back();
    }
    container->TransformPaths(pop_matrix(), kTransformKeep);
    auto& children = container->children;
    if (children.size() < 2) {
        // The element itself was left out: nothing is clipped.
        clear_pending_under(pending_dashes_, container);
        if (regmarks_ != nullptr && container->IsAncestorOf(regmarks_)) {
            regmarks_ = nullptr;
        }
        if (container->parent != nullptr) {
            delete_child(*container->parent, container);
        }
        return;
    }
    std::rotate(children.begin(), children.begin() + 1, children.end());
}

void CQB_VemoObjectImporterSvg::BeginClip(const char* id) {
    if (id != nullptr) {
        trace("%sbegin clippath %s", indent().c_str(), id);
    } else {
        trace("%sbegin clippath", indent().c_str());
    }
    begin_container(id, "<clipped>", "<ClipPath>", 1);
}

void CQB_VemoObjectImporterSvg::EndClip() {
    end_container();
    trace("%send clippath", indent().c_str());
}

void CQB_VemoObjectImporterSvg::BeginMask(const char* id) {
    begin_container(id, "<masked>", "<Mask>", 2);
}

void CQB_VemoObjectImporterSvg::EndMask() {
    end_container();
}

void CQB_VemoObjectImporterSvg::BeginClipContent(const char* id, const char* suffix,
                                                 std::uint32_t mode) {
    if (mode == 1 && id != nullptr) {
        trace("%srender clip path start: %s", indent().c_str(), id);
    } else if (mode == 1) {
        trace("%srender clip path start", indent().c_str());
    }
    auto content = std::make_unique<CQB_VemoObjectGroup>();
    content->name.SetUtf8((std::string(id != nullptr ? id : "") + suffix).c_str());
    CQB_VemoObject* raw = content.get();
    // With both a clip path and a mask, the two contents come one after the other; each goes to
    // its own container.
    CQB_VemoObject* holder = nullptr;
    for (auto it = clip_groups_.rbegin(); it != clip_groups_.rend() && holder == nullptr; ++it) {
        if (it->second == mode && it->first->children.empty()) {
            holder = it->first;
        }
    }
    const bool discarded = holder == nullptr;
    if (discarded) {
        // Content with nothing to clip is walked and thrown away.
        discard_.push_back(std::move(content));
    } else {
        holder->AdoptChild(std::move(content));
    }
    styles_.push_back(styles_.empty() ? Style{} : styles_.back());
    groups_.push_back(raw);
    contents_.push_back({raw, discarded, mode});
}

void CQB_VemoObjectImporterSvg::EndClipContent() {
    if (contents_.empty()) {
        return;
    }
    const auto [content, discarded, mode] = contents_.back();
    contents_.pop_back();
    if (styles_.size() > 1) {
        styles_.pop_back();
    }
    if (discarded) {
        EndDiscard();
        return;
    }
    while (!groups_.empty()) {
        CQB_VemoObject* top = groups_.back();
        groups_.pop_back();
        if (top == content) {
            break;
        }
    }
    content->TransformPaths(CQB_Matrix3x3{}, kTransformKeep);
}

void CQB_VemoObjectImporterSvg::EndDiscard() {
    if (discard_.empty()) {
        return;
    }
    CQB_VemoObject* holder = discard_.back().get();
    while (!groups_.empty()) {
        CQB_VemoObject* top = groups_.back();
        groups_.pop_back();
        if (top == holder) {
            break;
        }
    }
    clear_pending_under(pending_dashes_, holder);
    if (regmarks_ != nullptr && holder->IsAncestorOf(regmarks_)) {
        regmarks_ = nullptr;
    }
    discard_.pop_back();
}

void CQB_VemoObjectImporterSvg::forget(CQB_VemoObject* object) {
    if (regmarks_ == object) {
        regmarks_ = nullptr;
    }
    pending_dashes_.erase(object);
}

void CQB_VemoObjectImporterSvg::SetFillOpacity(double value) {
    if (!styles_.empty() && std::isfinite(value)) {
        styles_.back().fill_opacity = std::clamp(value, 0.0, 1.0);
    }
}

void CQB_VemoObjectImporterSvg::SetFillPaint(const SvgPaint& paint) {
    if (!styles_.empty()) {
        styles_.back().fill = paint;
    }
}

void CQB_VemoObjectImporterSvg::SetStrokeOpacity(double value) {
    if (!styles_.empty() && std::isfinite(value)) {
        styles_.back().stroke_opacity = std::clamp(value, 0.0, 1.0);
    }
}

void CQB_VemoObjectImporterSvg::SetStrokePaint(const SvgPaint& paint) {
    if (!styles_.empty()) {
        styles_.back().stroke = paint;
    }
}

void CQB_VemoObjectImporterSvg::SetStrokeDashArray(const double* values, int count) {
    if (styles_.empty()) {
        return;
    }
    CQB_VemoLineStyle& dash = styles_.back().dash;
    // Dashes and gaps shorter than one unit are drawn one unit long.
    if (count <= 0 || !DashStyleFromLengths(values, static_cast<std::size_t>(count), 1.0, dash)) {
        dash = CQB_VemoLineStyle{};
    }
}

void CQB_VemoObjectImporterSvg::SetStrokeWidth(const SvgLength& width) {
    if (!styles_.empty() && std::isfinite(width.value)) {
        styles_.back().stroke_width = width;
    }
}

namespace {

CQB_Color rgb_colour(std::int32_t rgb) {
    CQB_Color c;
    c.SetRgb(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    return c;
}

// The reader's gradient with its transform applied to the axis and kept as the matrix. With
// objectBoundingBox units the lengths are fractions of the element's box (a percentage is one
// hundredth), and the box's mapping follows the gradient transform; user-space lengths come
// resolved. The radius scales with the box's geometric mean side.
std::unique_ptr<CQB_VemoGradient> make_gradient(const SvgGradient& g, const double box[4],
                                                const std::function<double(const SvgLength&)>& len) {
    qbsvgparser::SvgMatrix t = g.transform;
    double radius_scale = 1;
    if (g.units == 1) {
        const double w = box[2] - box[0], h = box[3] - box[1];
        t = qbsvgparser::multiply(qbsvgparser::SvgMatrix{w, 0, 0, h, box[0], box[1]}, t);
        radius_scale = std::sqrt(std::fabs(w * h));
    }
    const auto v = [&](const SvgLength& l) {
        if (g.units == 1) {
            return l.unit == qbsvgparser::SvgUnitPercent ? l.value / 100.0 : l.value;
        }
        return len(l);
    };
    const auto tx = [&t](double x, double y) { return t.a * x + t.c * y + t.e; };
    const auto ty = [&t](double x, double y) { return t.b * x + t.d * y + t.f; };
    auto out = std::make_unique<CQB_VemoGradient>(false);
    if (g.type == SvgGradient::kRadial) {
        // Focus (fx, fy) with no radius to the centre (cx, cy) with radius r, untransformed.
        out->type = CQB_VemoGradient::kRadial;
        out->SetEndpointsAndRadii(tx(v(g.y2), v(g.fy)), ty(v(g.y2), v(g.fy)), 0,
                                  tx(v(g.x1), v(g.y1)), ty(v(g.x1), v(g.y1)),
                                  v(g.x2) * radius_scale);
    } else {
        out->type = CQB_VemoGradient::kLinear;
        out->SetEndpointsAndRadii(tx(v(g.x1), v(g.y1)), ty(v(g.x1), v(g.y1)), 0,
                                  tx(v(g.x2), v(g.y2)), ty(v(g.x2), v(g.y2)), 0);
    }
    for (const qbsvgparser::SvgGradientStop& stop : g.stops) {
        out->SetStop(static_cast<float>(stop.offset), rgb_colour(stop.color.rgb),
                     static_cast<float>(std::clamp(stop.opacity, 0.0, 1.0)));
    }
    out->matrix.m = {t.a, t.b, 0, t.c, t.d, 0, t.e, t.f, 1};
    return out;
}

double stroke_unit_factor(std::int32_t unit) {
    switch (unit) {
        case qbsvgparser::SvgUnitCm:
            return 96 * 0.39370078740157477;
        case qbsvgparser::SvgUnitIn:
            return 96;
        case qbsvgparser::SvgUnitMm:
            return 96 * 0.03937007874015748;
        default:
            return 1;
    }
}

}  // namespace

void CQB_VemoObjectImporterSvg::ApplyStyle() {
    if (styles_.empty() || elements_.empty()) {
        return;
    }
    // A copy: a pattern fill walks its content, which grows the style stack.
    const Style style = styles_.back();
    CQB_VemoObject& shape = *elements_.back().shape;
    const CQB_Color white = rgb_colour(0xFFFFFF);
    if (style.dash.count > 0) {
        pending_dashes_[&shape] = run_style(style.dash);
    }
    switch (style.fill.type) {
        case 0:
            shape.SetFillType(kFillNone);
            shape.SetFillColor(white);
            break;
        case 1:
            shape.SetFillColor(rgb_colour(style.fill.color.rgb));
            shape.SetFillType(kFillColor);
            shape.SetFillAlpha(style.fill_opacity);
            break;
        case 2:
            if (style.fill.server != nullptr && style.fill.server->gradient) {
                finish_open(elements_.back());
                tarnix::geometry::Box b;
                shape.path_list.ComputeExactBounds(&b);
                const double box[4] = {b.x1, b.y1, b.x2, b.y2};
                const std::unique_ptr<CQB_VemoGradient> g =
                    make_gradient(*style.fill.server->gradient, box,
                                  [this](const SvgLength& l) { return resolve(l, l.orientation == 1); });
                shape.SetGradient(g.get(), nullptr);
                shape.SetFillType(kFillGradient);
            }
            break;
        case 3:
            // The element keeps its own fill and clips the pattern's tiles.
            pattern_fill(style.fill.server);
            break;
        default:
            shape.SetFillColor(white);
            shape.SetFillType(kFillColor);
            break;
    }
    if (style.stroke.type == 0) {
        shape.SetStrokeColor(white);
        shape.SetStrokeType(kStrokeNone);
        return;
    }
    // A coloured stroke takes the width and opacity too, as gradient and pattern strokes do.
    shape.SetStrokeColor(style.stroke.type == 1 ? rgb_colour(style.stroke.color.rgb) : white);
    shape.SetStrokeType(kStrokeColor);
    shape.SetStrokeAlpha(style.stroke_opacity);
    const double width = style.stroke_width.value * stroke_unit_factor(style.stroke_width.unit);
    if (std::isfinite(width)) {
        shape.SetStrokeWidth(width);
    }
}

// ---- pattern fills ----

namespace {

// The first colour fill among the leaves, for a pattern too fine or too large to tile.
const CQB_VemoObject* first_coloured(const CQB_VemoObject& o) {
    std::uint32_t type = 0;
    if (o.children.empty() && o.GetFillType(&type) == 0 && type == kFillColor) {
        return &o;
    }
    for (const auto& c : o.children) {
        if (const CQB_VemoObject* found = first_coloured(*c)) {
            return found;
        }
    }
    return nullptr;
}

std::int64_t leaf_count(const CQB_VemoObject& o) {
    std::int64_t n = o.children.empty() ? 1 : 0;
    for (const auto& c : o.children) {
        n += leaf_count(*c);
    }
    return n;
}

double fraction(const SvgLength& l) {
    return l.unit == qbsvgparser::SvgUnitPercent ? l.value / 100.0 : l.value;
}

}  // namespace

void CQB_VemoObjectImporterSvg::pattern_fill(const qbsvgparser::SvgElement* pattern) {
    if (parser_ == nullptr || pattern == nullptr || !pattern->pattern || elements_.empty()) {
        return;
    }
    const std::size_t index = elements_.size() - 1;
    CQB_VemoObject* shape = elements_[index].shape;
    finish_open(elements_[index]);
    tarnix::geometry::Box box;
    shape->path_list.ComputeExactBounds(&box);
    if (shape->path_list.subPaths.empty() ||
        !(std::isfinite(box.x1) && std::isfinite(box.y1) && std::isfinite(box.x2) &&
          std::isfinite(box.y2))) {
        return;
    }
    const std::string name = pattern->id ? *pattern->id : std::string();
    const qbsvgparser::SvgPattern a = parser_->PatternAttributes(pattern);
    const double bw = box.x2 - box.x1, bh = box.y2 - box.y1;
    double tx = 0, ty = 0, tw = 0, th = 0;
    if (a.units == 1) {
        tx = box.x1 + fraction(a.x) * bw, ty = box.y1 + fraction(a.y) * bh;
        tw = fraction(a.width) * bw, th = fraction(a.height) * bh;
    } else {
        tx = resolve(a.x, false), ty = resolve(a.y, true);
        tw = resolve(a.width, false), th = resolve(a.height, true);
    }
    // A tile given no area draws nothing; one given no size at all takes its content's bounds.
    const std::uint32_t sized = qbsvgparser::SvgPattern::kGivenWidth |
                                qbsvgparser::SvgPattern::kGivenHeight;
    if ((a.given & sized) != 0 && !(tw > 0 && th > 0)) {
        shape->SetFillType(kFillNone);
        return;
    }
    const qbsvgparser::SvgElement* content = parser_->PatternContent(pattern);
    if (content == nullptr ||
        std::find(active_patterns_.begin(), active_patterns_.end(), content) !=
            active_patterns_.end()) {
        if (content != nullptr) {
            report_.push_back("The pattern \"" + name +
                              "\" is used inside itself; the inner use is left unfilled.");
        }
        return;
    }
    // The content, walked into a group of its own with a fresh style.
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->name.SetUtf8(name.c_str());
    CQB_VemoObject* raw = group.get();
    // The stacks come back to where they were, whatever the content left open.
    const std::size_t depth = groups_.size(), style_depth = styles_.size();
    const std::size_t matrix_depth = matrices_.size();
    groups_.push_back(raw);
    styles_.push_back(Style{});
    active_patterns_.push_back(content);
    parser_->RenderPatternContent(content);
    active_patterns_.pop_back();
    while (elements_.size() > index + 1) {
        EndElement();
    }
    styles_.resize(style_depth);
    groups_.resize(depth);
    matrices_.resize(matrix_depth);
    // The walked group goes when the fill is built: nothing may point into it (tiles are drawn
    // solid; dash styles are only given to shapes of the result).
    clear_pending_under(pending_dashes_, raw);
    if (regmarks_ != nullptr && (regmarks_ == raw || raw->IsAncestorOf(regmarks_))) {
        regmarks_ = nullptr;
    }
    if (group->children.empty() || too_large_) {
        return;
    }
    // The tile: the pattern's own rectangle, in the element's box or its user space; without a
    // size the content's bounds, placed at the element's top-left corner.
    CQB_Matrix3x3 base;
    if (a.contentUnits == 1) {
        base = tarnix::geometry::scaling(bw, bh);
        base.Multiply(tarnix::geometry::translation(box.x1, box.y1));
    }
    if (!(tw > 0 && th > 0)) {
        group->TransformPaths(base, kTransformKeep);
        group->UpdateBoundsDeep(true);
        const auto& cb = group->GetBounds();
        base = tarnix::geometry::translation(box.x1 - cb.x1, box.y1 - cb.y1);
        tx = box.x1, ty = box.y1;
        tw = cb.x2 - cb.x1, th = cb.y2 - cb.y1;
    } else if (a.viewBox.present()) {
        // The view box maps onto the tile as on a viewport; the content units do not apply.
        const qbsvgparser::SvgViewBox& v = a.viewBox;
        double kx = tw / v.width, ky = th / v.height, ox = 0, oy = 0;
        if (!(v.aspect & SvgViewBox::kAspectNone)) {
            kx = ky = (v.aspect & SvgViewBox::kAspectSlice) ? std::max(kx, ky) : std::min(kx, ky);
            const std::uint32_t align = (v.aspect & 0xF) >= 2 ? (v.aspect & 0xF) - 2 : 4;
            ox = (tw - v.width * kx) * (align % 3) * 0.5;
            oy = (th - v.height * ky) * (align / 3) * 0.5;
        }
        base = tarnix::geometry::scaling(kx, ky);
        base.Multiply(tarnix::geometry::translation(tx + ox - kx * v.x, ty + oy - ky * v.y));
    } else {
        base.Multiply(tarnix::geometry::translation(tx, ty));
        if (a.contentUnits == 1) {
            base.Multiply(tarnix::geometry::translation(-box.x1, -box.y1));
        }
    }
    // The element's box in pattern space (the pattern transform carried here, never stored).
    const qbsvgparser::SvgMatrix& t = a.transform;
    const CQB_Matrix3x3 to_user = affine(t.a, t.b, t.c, t.d, t.e, t.f);
    CQB_Matrix3x3 to_pattern = to_user;
    double px1 = box.x1, py1 = box.y1, px2 = box.x2, py2 = box.y2;
    if (InvertAffineMatrix(&to_pattern)) {
        const auto& m = to_pattern.m;
        bool first = true;
        for (const auto& [x, y] : {std::pair{box.x1, box.y1}, std::pair{box.x2, box.y1},
                                   std::pair{box.x1, box.y2}, std::pair{box.x2, box.y2}}) {
            const double u = m[0] * x + m[3] * y + m[6], v = m[1] * x + m[4] * y + m[7];
            px1 = first ? u : std::min(px1, u), px2 = first ? u : std::max(px2, u);
            py1 = first ? v : std::min(py1, v), py2 = first ? v : std::max(py2, v);
            first = false;
        }
    }
    // Tiles whose rectangle meets the box, touching edges included.
    const double i1 = std::ceil((px1 - tx) / tw) - 1, i2 = std::floor((px2 - tx) / tw);
    const double j1 = std::ceil((py1 - ty) / th) - 1, j2 = std::floor((py2 - ty) / th);
    const double count = (i2 - i1 + 1) * (j2 - j1 + 1);
    const double internal = kInternalUnitsPerInch / std::max(upi_x_, upi_y_);
    if (!std::isfinite(count) || count > kMaxPatternTiles || tw * internal < kMinPatternTile ||
        th * internal < kMinPatternTile) {
        if (const CQB_VemoObject* colour = first_coloured(*group)) {
            CQB_Color c;
            colour->GetFillColor(&c);
            shape->SetFillColor(c);
            shape->SetFillType(kFillColor);
        } else {
            shape->SetFillType(kFillNone);
        }
        report_.push_back("The pattern \"" + name +
                          "\" has tiles too small or too many to import; its first colour fills "
                          "in their place.");
        return;
    }
    shapes_ += static_cast<std::int64_t>(count) * leaf_count(*group);
    if (shapes_ > kMaxShapes) {
        too_large_ = true;
        return;
    }
    auto tiles = std::make_unique<CQB_VemoObjectGroup>();
    for (double j = j1; j <= j2; ++j) {
        for (double i = i1; i <= i2; ++i) {
            std::unique_ptr<CQB_VemoObject> tile = group->Duplicate(kCopyGeometry, 0xFFFFFFFF);
            if (!tile) {
                continue;
            }
            CQB_Matrix3x3 m = base;
            m.Multiply(tarnix::geometry::translation(i * tw, j * th));
            m.Multiply(to_user);
            tile->TransformPaths(m, kTransformKeep);
            AppendImportedChild(*tiles, std::move(tile));
        }
    }
    elements_[index].tiles = std::move(tiles);
}

// ---- text ----

void CQB_VemoObjectImporterSvg::RenderText(double, double, const char* text) {
    if (text == nullptr || *text == 0) {
        return;
    }
    if (text_runs_++ == 0) {
        report_.push_back(
            "The SVG file holds text, which is not imported; convert the text to outlines in "
            "the drawing program to keep it.");
    }
}

// ---- images ----

void CQB_VemoObjectImporterSvg::RenderImage(const std::uint8_t* pixels, std::uint32_t pixel_width,
                                            std::uint32_t pixel_height, const SvgLength& x,
                                            const SvgLength& y, const SvgLength& width,
                                            const SvgLength& height) {
    if (groups_.empty() || pixel_width == 0 || pixel_height == 0 ||
        !finite_all({x.value, y.value, width.value, height.value})) {
        return;
    }
    CQB_Image picture;
    const std::size_t bytes = std::size_t(pixel_width) * pixel_height * 4;
    if (pixels != nullptr) {
        picture.pixels.reset(new (std::nothrow) std::uint8_t[bytes]);
        if (!picture.pixels) {
            return;
        }
        std::memcpy(picture.pixels.get(), pixels, bytes);
        picture.byte_size = static_cast<std::uint32_t>(bytes);
    }
    picture.width = pixel_width;
    picture.height = pixel_height;
    picture.bits_per_pixel = 32;
    picture.resolution_x = picture.resolution_y = 72;
    auto image = std::make_unique<CQB_VemoObjectImage>();
    image->SetImage(picture, IMAGE_KEEP_COPIES);
    // The outline is pixel_width x pixel_height units; the drawn size, place and the element's
    // transform follow, the groups' transforms at their ends.
    CQB_Matrix3x3 m = tarnix::geometry::scaling(width.value / pixel_width,
                                                height.value / pixel_height);
    m.Multiply(tarnix::geometry::translation(x.value, y.value));
    if (!matrices_.empty()) {
        m.Multiply(matrices_.back());
    }
    image->TransformPaths(m, kTransformKeep);
    ++shapes_;
    AppendImportedChild(*groups_.back(), std::move(image));
}

// ---- ids ----

void CQB_VemoObjectImporterSvg::apply_id(CQB_VemoObject& shape, const std::string& id) {
    struct Suffix {
        const char* text;
        int effect;
    };
    static constexpr Suffix kSuffixes[] = {{".SCORE", 0}, {".DRAW", 1}, {".P2CP", 2},
                                           {".P2CC", 3},  {".PERF", 4}, {".REGMARKS", 5}};
    std::string name = id;
    for (const Suffix& s : kSuffixes) {
        const std::size_t at = id.find(s.text);
        if (at == std::string::npos) {
            continue;
        }
        const std::size_t len = std::strlen(s.text);
        switch (s.effect) {
            case 0:
                pending_dashes_[&shape] = run_dash(4.0, 4.0);
                break;
            case 1:
                shape.SetCutDrawType(kDraw);
                break;
            case 2:
                shape.SetCutDrawType(kPrintCutPrint);
                break;
            case 3:
                shape.SetCutDrawType(kPrintCutCut);
                break;
            case 4: {
                // ".PERF.<dash>.<gap>" in points; a missing or zero number gives 4 and 4.
                const std::string rest = id.substr(at + len);
                double values[2] = {0, 0};
                std::size_t i = 0;
                for (double& v : values) {
                    if (i >= rest.size() || rest[i] != '.') {
                        break;
                    }
                    ++i;
                    int digits = 0;
                    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
                        if (digits++ < 6) {
                            v = v * 10 + (rest[i] - '0');
                        }
                        ++i;
                    }
                }
                double dash = 4, gap = 4;
                if (rest.size() >= 2 && values[0] > 0 && values[1] > 0) {
                    dash = std::round(values[0] * 96.0 / 72.0);
                    gap = std::round(values[1] * 96.0 / 72.0);
                }
                pending_dashes_[&shape] = run_dash(dash, gap);
                name = id.substr(0, at);
                break;
            }
            default:
                regmarks_ = &shape;
                break;
        }
        if (s.effect != 4 && s.effect != 5) {
            name = id.substr(0, at) + id.substr(at + len);
        }
        break;
    }
    shape.name.SetUtf8(name.c_str());
}

const CQB_VemoLineStyle* CQB_VemoObjectImporterSvg::run_dash(double dash, double gap) {
    CQB_VemoLineStyle style;
    style.lengths[0] = dash;
    style.lengths[1] = gap;
    style.count = 2;
    return run_style(style);
}

const CQB_VemoLineStyle* CQB_VemoObjectImporterSvg::run_style(const CQB_VemoLineStyle& style) {
    if (const CQB_VemoLineStyle* same = FindEqual(run_styles_, style)) {
        return same;
    }
    run_styles_.styles.push_back(std::make_unique<CQB_VemoLineStyle>(style));
    return run_styles_.styles.back().get();
}

// ---- matrices, view boxes and units ----

void CQB_VemoObjectImporterSvg::push_matrix(const CQB_Matrix3x3& m) {
    trace_matrix("push", m);
    matrices_.push_back(m);
}

CQB_Matrix3x3 CQB_VemoObjectImporterSvg::pop_matrix() {
    if (matrices_.empty()) {
        return CQB_Matrix3x3{};
    }
    CQB_Matrix3x3 m = matrices_.back();
    matrices_.pop_back();
    trace_matrix("pop", m);
    return m;
}

// ---- trace ----

std::string CQB_VemoObjectImporterSvg::indent() const {
    return std::string(groups_.size() + elements_.size(), '\t');
}

void CQB_VemoObjectImporterSvg::trace(const char* format, ...) const {
#ifndef NDEBUG
    CQB_LogFile* log = GetDebugLog();
    if (log == nullptr) {
        return;
    }
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    LogMessage(log, "%s", line);
#else
    (void)format;
#endif
}

void CQB_VemoObjectImporterSvg::trace_matrix(const char* verb, const CQB_Matrix3x3& m) const {
#ifndef NDEBUG
    if (GetDebugLog() == nullptr) {
        return;
    }
    const auto& v = m.m;
    trace("%s%s matrix: %f, %f, %f; %f, %f, %f; %f, %f, %f", indent().c_str(), verb, v[0], v[1],
          v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
#else
    (void)verb;
    (void)m;
#endif
}

void CQB_VemoObjectImporterSvg::Transform(double a, double b, double c, double d, double e,
                                          double f) {
    for (const double v : {a, b, c, d, e, f}) {
        if (!std::isfinite(v)) {
            push_matrix(CQB_Matrix3x3{});
            if (!elements_.empty()) {
                elements_.back().bad = true;
            }
            return;
        }
    }
    push_matrix(affine(a, b, c, d, e, f));
}

double CQB_VemoObjectImporterSvg::resolve(const SvgLength& length, bool vertical) const {
    if (length.unit == qbsvgparser::SvgUnitPercent && root_view_box_valid_) {
        return length.value / 100.0 * (vertical ? root_vb_[3] : root_vb_[2]);
    }
    return length.value;
}

void CQB_VemoObjectImporterSvg::SetViewportDimension(const SvgLength& width,
                                                     const SvgLength& height) {
    // The outermost svg element's size is the canvas until its view box says otherwise; a
    // percentage or a missing side gives none.
    const bool root = !viewport_seen_ && groups_.size() == 1 && discard_.empty();
    viewport_seen_ = true;
    if (!root) {
        return;
    }
    const auto inches = [this](const SvgLength& len) {
        if (!std::isfinite(len.value) || len.value <= 0) {
            return 0.0;
        }
        const double per = inches_per_unit(len.unit);
        if (per > 0) {
            return len.value * per;
        }
        return len.unit == qbsvgparser::SvgUnitPx ? len.value / run_upi_ : 0.0;
    };
    canvas_inches_[0] = inches(width);
    canvas_inches_[1] = inches(height);
    canvas_valid_ = canvas_inches_[0] > 0 && canvas_inches_[1] > 0 &&
                    std::isfinite(canvas_inches_[0]) && std::isfinite(canvas_inches_[1]);
}

void CQB_VemoObjectImporterSvg::ApplyViewBox(const SvgViewBox& box, const SvgLength& x,
                                             const SvgLength& y, const SvgLength& width,
                                             const SvgLength& height) {
    // Only the outermost svg element sets the run's units; nested ones map into their viewport.
    const bool root = !view_box_seen_ && groups_.size() == 1 && discard_.empty();
    view_box_seen_ = true;
    const double w = box.width, h = box.height;
    if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 && std::isfinite(box.x) &&
          std::isfinite(box.y))) {
        push_matrix(CQB_Matrix3x3{});
        return;
    }
    if (root) {
        root_view_box_valid_ = true;
        root_vb_[0] = box.x, root_vb_[1] = box.y, root_vb_[2] = w, root_vb_[3] = h;
    }
    // Size in user units of each side, and whether it was given in absolute units.
    const auto side = [&](const SvgLength& len, double extent, double* upi) {
        const double per = inches_per_unit(len.unit);
        if (!std::isfinite(len.value) || len.value <= 0) {
            return extent;
        }
        if (per > 0) {
            if (root) {
                *upi = extent / (len.value * per);
                return extent;
            }
            return len.value * per * *upi;
        }
        if (len.unit == qbsvgparser::SvgUnitPx) {
            return len.value;
        }
        return extent;
    };
    const double c = side(width, w, &upi_x_);
    SvgLength hl = height;
    // A height without unit is read in millimetres when the width is.
    if (hl.unit == qbsvgparser::SvgUnitPx && width.unit == qbsvgparser::SvgUnitMm) {
        hl.unit = qbsvgparser::SvgUnitMm;
    }
    const double d = side(hl, h, &upi_y_);
    // Letterboxing: the viewport in inches (the root's absolute size lives in the units per
    // inch), and inches per view box unit, the same both ways unless the file says "none";
    // "meet" (the default) fits the whole box, "slice" fills the viewport.
    const auto given = [](const SvgLength& len) {
        return std::isfinite(len.value) && len.value > 0 &&
               (len.unit == qbsvgparser::SvgUnitPx || inches_per_unit(len.unit) > 0);
    };
    double vx = c / upi_x_, vy = d / upi_y_;
    // A side left out follows the other through the view box's own proportions.
    if (given(width) && !given(hl)) {
        vy = h * vx / w;
    } else if (!given(width) && given(hl)) {
        vx = w * vy / h;
    }
    double kx = vx / w, ky = vy / h;
    double ax = 0, ay = 0;
    if (!(box.aspect & SvgViewBox::kAspectNone)) {
        const double k = (box.aspect & SvgViewBox::kAspectSlice) ? std::max(kx, ky)
                                                                  : std::min(kx, ky);
        kx = ky = k;
        // Low bits 2..10 are xMinYMin .. xMaxYMax; 1 (no alignment given) is xMidYMid.
        const std::uint32_t align = (box.aspect & 0xF) >= 2 ? (box.aspect & 0xF) - 2 : 4;
        ax = (align % 3) * 0.5;
        ay = (align / 3) * 0.5;
    }
    double sx = kx * upi_x_, sy = ky * upi_y_;
    double tx = (vx - w * kx) * ax * upi_x_, ty = (vy - h * ky) * ay * upi_y_;
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx <= 0 || sy <= 0 || !std::isfinite(tx) ||
        !std::isfinite(ty) || !std::isfinite(upi_x_) || !std::isfinite(upi_y_) || upi_x_ <= 0 ||
        upi_y_ <= 0) {
        sx = sy = 1;
        tx = ty = 0;
        upi_x_ = upi_y_ = run_upi_;
        if (root) {
            canvas_valid_ = false;
        }
    } else if (root) {
        canvas_inches_[0] = vx;
        canvas_inches_[1] = vy;
        canvas_valid_ = std::isfinite(vx) && std::isfinite(vy) && vx > 0 && vy > 0;
    }
    const double ox = (root ? 0.0 : resolve(x, false)) + tx;
    const double oy = (root ? 0.0 : resolve(y, true)) + ty;
    push_matrix(affine(sx, 0, 0, sy, ox - sx * box.x, oy - sy * box.y));
}

// ---- path geometry ----

CQB_VemoObjectImporterSvg::Element* CQB_VemoObjectImporterSvg::element() {
    if (elements_.empty()) {
        BeginElement(nullptr, nullptr);
        push_matrix(CQB_Matrix3x3{});
    }
    return &elements_.back();
}

bool CQB_VemoObjectImporterSvg::finite_all(std::initializer_list<double> values) {
    for (const double v : values) {
        if (!std::isfinite(v)) {
            element()->bad = true;
            return false;
        }
    }
    if (too_large_) {
        return false;
    }
    nodes_ += static_cast<std::int64_t>(values.size());
    if (nodes_ > kMaxNodes) {
        too_large_ = true;
        return false;
    }
    return true;
}

void CQB_VemoObjectImporterSvg::ensure_open(Element& e) {
    if (!e.open) {
        e.open = std::make_unique<CQB_VemoSubPath>();
        e.open->MoveTo(e.cur_x, e.cur_y);
        e.start_x = e.cur_x;
        e.start_y = e.cur_y;
    }
}

void CQB_VemoObjectImporterSvg::finish_open(Element& e) {
    if (!e.open) {
        return;
    }
    std::unique_ptr<CQB_VemoSubPath> s = std::move(e.open);
    if (s->nodes.size() < 2) {
        return;
    }
    s->CloseIfEndsMeet();
    s->UpdateBounds();
    e.shape->path_list.AddSubPath(std::move(s));
}

void CQB_VemoObjectImporterSvg::MoveTo(double x, double y) {
    if (!finite_all({x, y})) {
        return;
    }
    Element& e = *element();
    finish_open(e);
    e.cur_x = e.start_x = x;
    e.cur_y = e.start_y = y;
    e.open = std::make_unique<CQB_VemoSubPath>();
    e.open->MoveTo(x, y);
}

void CQB_VemoObjectImporterSvg::LineTo(double x, double y) {
    if (!finite_all({x, y})) {
        return;
    }
    Element& e = *element();
    ensure_open(e);
    e.open->LineTo(x, y);
    e.cur_x = x;
    e.cur_y = y;
}

void CQB_VemoObjectImporterSvg::CurveTo(double x1, double y1, double x2, double y2, double x3,
                                        double y3) {
    if (!finite_all({x1, y1, x2, y2, x3, y3})) {
        return;
    }
    Element& e = *element();
    ensure_open(e);
    e.open->CurveTo(x1, y1, x2, y2, x3, y3);
    e.cur_x = x3;
    e.cur_y = y3;
}

void CQB_VemoObjectImporterSvg::QuadraticCurveTo(double x1, double y1, double x3, double y3) {
    if (!finite_all({x1, y1, x3, y3})) {
        return;
    }
    Element& e = *element();
    const double x0 = e.cur_x, y0 = e.cur_y;
    CurveTo(x0 + 2.0 / 3.0 * (x1 - x0), y0 + 2.0 / 3.0 * (y1 - y0), x3 + 2.0 / 3.0 * (x1 - x3),
            y3 + 2.0 / 3.0 * (y1 - y3), x3, y3);
}

void CQB_VemoObjectImporterSvg::ArcTo(double rx, double ry, double rotation, int large_arc,
                                      int sweep, double x, double y) {
    if (!finite_all({rx, ry, rotation, x, y})) {
        return;
    }
    Element& e = *element();
    const double x0 = e.cur_x, y0 = e.cur_y;
    if (x0 == x && y0 == y) {
        return;
    }
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        LineTo(x, y);
        return;
    }
    std::vector<tarnix::geometry::ArcCubic> pieces;
    // Radii grown past double range leave no arc to fit; the chord is all that is left.
    if (!tarnix::geometry::endpoint_arc_cubics(x0, y0, rx, ry, rotation, large_arc != 0,
                                               sweep != 0, x, y, pieces)) {
        LineTo(x, y);
        return;
    }
    for (const auto& p : pieces) {
        CurveTo(p.x1, p.y1, p.x2, p.y2, p.x3, p.y3);
    }
}

void CQB_VemoObjectImporterSvg::ClosePath() {
    if (elements_.empty()) {
        return;
    }
    Element& e = elements_.back();
    if (!e.open) {
        return;
    }
    std::unique_ptr<CQB_VemoSubPath> s = std::move(e.open);
    e.cur_x = e.start_x;
    e.cur_y = e.start_y;
    if (s->nodes.size() < 2) {
        return;
    }
    s->Close();
    s->UpdateBounds();
    e.shape->path_list.AddSubPath(std::move(s));
}

void CQB_VemoObjectImporterSvg::RenderLine(double x1, double y1, double x2, double y2) {
    if (!finite_all({x1, y1, x2, y2})) {
        return;
    }
    MoveTo(x1, y1);
    LineTo(x2, y2);
    ApplyStyle();
}

void CQB_VemoObjectImporterSvg::RenderEllipse(double cx, double cy, double rx, double ry) {
    if (!finite_all({cx, cy, rx, ry})) {
        return;
    }
    Element& e = *element();
    finish_open(e);
    auto s = std::make_unique<CQB_VemoSubPath>();
    s->SetEllipse(cx, cy, rx, ry, kEllipseK);
    s->Close();
    s->UpdateBounds();
    e.shape->path_list.AddSubPath(std::move(s));
    e.cur_x = e.start_x = cx - rx;
    e.cur_y = e.start_y = cy;
    ApplyStyle();
}

void CQB_VemoObjectImporterSvg::RenderRect(const SvgLength& xl, const SvgLength& yl,
                                           const SvgLength& wl, const SvgLength& hl,
                                           const SvgLength& rxl, const SvgLength& ryl) {
    const double x = resolve(xl, false), y = resolve(yl, true);
    const double w = resolve(wl, false), h = resolve(hl, true);
    double rx = std::fabs(resolve(rxl, false)), ry = std::fabs(resolve(ryl, true));
    if (!finite_all({x, y, w, h, rx, ry})) {
        return;
    }
    Element& e = *element();
    finish_open(e);
    if (!(w > 0) || !(h > 0)) {
        return;
    }
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    if (rx > 0 && ry > 0) {
        e.shape->path_list.AddRoundedRectangle(x, y, x + w, y + h, rx, ry);
    } else {
        auto s = std::make_unique<CQB_VemoSubPath>();
        s->MoveTo(x, y);
        s->LineTo(x + w, y);
        s->LineTo(x + w, y + h);
        s->LineTo(x, y + h);
        s->Close();
        s->UpdateBounds();
        e.shape->path_list.AddSubPath(std::move(s));
    }
    e.cur_x = e.start_x = x;
    e.cur_y = e.start_y = y;
    ApplyStyle();
}
