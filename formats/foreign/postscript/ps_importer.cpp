// CQB_VemoObjectImporterPs: the interpreter's painted paths become shapes; clips become groups
// in clip mode whose mask folder comes last; the drawing ends upright at the origin.
#include "formats/foreign/postscript/ps_importer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/draw/image.h"
#include "core/text/c_format.h"
#include "core/text/color.h"
#include "document/fills/gradient.h"
#include "document/fills/image_object.h"
#include "document/objects/child_batch.h"
#include "document/objects/containers.h"
#include "document/objects/length_units.h"
#include "document/objects/shape_object.h"
#include "formats/foreign/import_gradient.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/interpreter.h"
#include "formats/postscript/path.h"
#include "formats/postscript/records.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "geometry/path/path_node.h"
#include "geometry/path/sub_path.h"

namespace {

// Points closer than this (in points) are one point.
constexpr double kSamePoint = 1e-6;

CQB_VemoObjectImporterPs* importer_of(void* user) {
    return static_cast<CQB_VemoObjectImporterPs*>(user);
}

// Clip groups from `group` up to the root.
int clip_depth(const CQB_VemoObject* group, const CQB_VemoObject* root) {
    int depth = 0;
    for (const CQB_VemoObject* o = group; o != nullptr && o != root; o = o->parent) {
        ++depth;
    }
    return depth;
}

// Points in PostScript's y-up space taken to internal units with y down, `top` and `left` of
// the drawing at the origin.
CQB_Matrix3x3 upright_placement(const tarnix::geometry::Box& drawn) {
    const double u = kInternalUnitsPerInch / 72.0;
    return CQB_Matrix3x3{{u, 0, 0, 0, -u, 0, -u * drawn.x1, u * drawn.y2, 1}};
}

// Finite and within the drawing's range, so the end scaling stays finite too.
bool usable(double v) {
    return std::fabs(v) <= CQB_VemoObjectImporterPs::kMaxCoordinate;
}

std::uint8_t channel_byte(double value) {
    if (!(value > 0)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::min(value * 255.0, 255.0));
}

}  // namespace

CQB_VemoObjectImporterPs::CQB_VemoObjectImporterPs()
    : hooks_(tarnix::formats::interpreter_run_hooks()) {}

CQB_VemoObjectImporterPs::~CQB_VemoObjectImporterPs() = default;

namespace {

std::unique_ptr<CQB_VemoGradient> ps_import_gradient(const CQB_PostscriptParser_Gradient& record,
                                                     const tarnix::geometry::Box& box,
                                                     double unit) {
    std::vector<tarnix::formats::ImportGradientStop> stops;
    for (const auto& stop : record.Stops) {
        if (stop) {
            stops.push_back({stop->Position, stop->Color});
        }
    }
    std::int32_t kind = static_cast<std::int32_t>(record.Kind);
    auto gradient = tarnix::formats::make_import_gradient(kind, stops);
    const double axial[6] = {record.AxialX0 * unit, record.AxialY0 * unit, record.AxialX1 * unit,
                             record.AxialY1 * unit, 0, 0};
    const double radial[6] = {record.RadialX0 * unit, record.RadialY0 * unit,
                              record.RadialR0 * unit, record.RadialX1 * unit,
                              record.RadialY1 * unit, record.RadialR1 * unit};
    // Points a file put out of range keep the axis fitted to the box.
    const double* points = kind == 3 ? radial : axial;
    if (!std::all_of(points, points + 6, [](double v) { return usable(v); })) {
        kind = 0;
    }
    tarnix::formats::place_import_gradient(*gradient, kind, points, box.x1, box.y1, box.x2,
                                           box.y2);
    return gradient;
}

constexpr const char* kPsImportTextSentence =
    "The file shows text, which is not imported; convert the text to outlines in the drawing "
    "program to keep it.";

// Where and why a failed run stopped, by the error's PostScript name and the line being read.
std::string ps_import_stop_text(const CQB_PostscriptVM_Interpreter& run) {
    const char* name =
        run.Notes.SyntaxError ? "syntaxerror" : tarnix::postscript::status_name(run.Status);
    const std::string error =
        name != nullptr ? name : tarnix::core::format_c("error %u", run.Status);
    if (run.Notes.FailLine > 0) {
        return tarnix::core::format_c("The file could not be read to its end: %s at line %d.",
                                      error.c_str(), run.Notes.FailLine);
    }
    return "The file could not be read to its end: " + error + ".";
}

std::string ps_import_names_sentence(const std::vector<std::string>& names) {
    std::string sentence = "It uses names this reader does not know: ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        sentence += (i > 0 ? ", " : "") + names[i];
    }
    return sentence + ".";
}

CQB_Matrix3x3 ps_import_ctm(CQB_PostscriptVM_Interpreter* interpreter) {
    if (interpreter == nullptr || interpreter->GStates.Current() == nullptr) {
        return {};
    }
    const auto& m = interpreter->GStates.Current()->Matrix;
    return CQB_Matrix3x3{{m[0][0], m[0][1], 0, m[1][0], m[1][1], 0, m[2][0], m[2][1], 1}};
}

bool ps_import_finite(const CQB_Matrix3x3& m) {
    return std::all_of(m.m.begin(), m.m.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

std::uint32_t CQB_VemoObjectImporterPs::PackColor(double red, double green, double blue) {
    return std::uint32_t{channel_byte(red)} | std::uint32_t{channel_byte(green)} << 8 |
           std::uint32_t{channel_byte(blue)} << 16;
}

void CQB_VemoObjectImporterPs::BeginDrawing(CQB_PostscriptVM_Interpreter* interpreter) {
    interpreter_ = interpreter;
    root_ = std::make_unique<CQB_VemoObjectGroup>();
    current_shape_ = nullptr;
    compound_shape_ = nullptr;
    fill_color_ = 0;
    stroke_color_ = 0;
    second_color_ = 0;
    pending_pattern_.reset();
    objects_ = 0;
    points_ = 0;
    too_large_ = false;
    clips_dropped_ = false;
    points_dropped_ = false;
    identity_pass_needed_ = false;
    stop_.store(false);
    own_pointers_[0] = own_pointers_[1] = own_pointers_[2] = nullptr;
    CQB_VemoPsClientPointers slots = pointers();
    *slots.container = root_.get();
    *slots.clip_group = nullptr;
    *slots.clip_mask = nullptr;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterPs::ImportFile(const CQB_FilePath& path,
                                                                     std::uint32_t flags) {
    SetUnitScale(1.0);
    option_word_1_ = flags;
    option_word_2_ = 0;
    error_code_ = 0;
    failure_text_.clear();
    report_.clear();
    const std::string name = path.GetPathUtf8();
    std::FILE* file = name.empty() ? nullptr : std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        failure_text_ = name.empty() ? "There is no file to import."
                                     : "The file " + name + " could not be opened.";
        return nullptr;
    }

    CQB_PostscriptVM_Interpreter interpreter;
    interpreter.Limits = limits_;
    interpreter.Limits.stop = &stop_;
    interpreter.UserData = this;
    interpreter.SetColor = [](double r, double g, double b, void* user) {
        importer_of(user)->SetFillColorRgb(r, g, b);
    };
    interpreter.StrokePath = [](CQB_PostscriptVM_Path* p, void* user) {
        importer_of(user)->Stroke(p);
    };
    interpreter.FillPath = [](CQB_PostscriptVM_Path* p, void* user) {
        importer_of(user)->Fill(p, false);
    };
    interpreter.ClipPath = [](CQB_PostscriptVM_Path* p, void* user) {
        importer_of(user)->Clip(p, false);
    };
    interpreter.EndCompoundPath = [](void* user) { importer_of(user)->EndCompound(); };
    interpreter.SetGradient = [](CQB_PostscriptParser_Gradient* g, void* user) {
        importer_of(user)->SetPattern(g);
    };
    interpreter.PaintGradient = [](CQB_PostscriptParser_Gradient* g, void* user) {
        importer_of(user)->ShadingFill(g);
    };
    interpreter.Image = [](CQB_PostscriptParser_Image* image, void* user) {
        importer_of(user)->PlaceImage(image);
    };
    if (!hooks_.run || !hooks_.client_pointers || !hooks_.stopped_line) {
        std::fclose(file);
        failure_text_ = "The file could not be read as PostScript.";
        return nullptr;
    }
    if (hooks_.set_even_odd_slots) {
        hooks_.set_even_odd_slots(
            interpreter,
            [](CQB_PostscriptVM_Path* p, void* user) { importer_of(user)->Fill(p, true); },
            [](CQB_PostscriptVM_Path* p, void* user) { importer_of(user)->Clip(p, true); });
    }
    BeginDrawing(&interpreter);

    bool ran = false;
    {
        // Each finished sub-path would otherwise unite all of its container's children again.
        tarnix::document::BoundsBatch batch;
        ran = hooks_.run(interpreter, file);
    }
    std::fclose(file);
    current_shape_ = nullptr;
    compound_shape_ = nullptr;
    pending_pattern_.reset();
    std::unique_ptr<CQB_VemoObject> group = std::move(root_);
    const bool drew = !group->children.empty();
    note_run_end(ran, drew);
    if (!ran) {
        error_code_ = static_cast<int>(interpreter.Status);
        option_word_2_ = interpreter.Status;
    }
    interpreter_ = nullptr;
    interpreter.Destroy();
    if (!drew) {
        if (failure_text_.empty()) {
            failure_text_ =
                std::find(report_.begin(), report_.end(), kPsImportTextSentence) != report_.end()
                    ? kPsImportTextSentence
                    : "The file holds no drawing that can be imported.";
        }
        return nullptr;
    }
    finish_group(*group, path);
    return group;
}

void CQB_VemoObjectImporterPs::note_run_end(bool ran, bool drew) {
    using tarnix::postscript::LimitKind;
    const CQB_PostscriptVM_Interpreter& run = *interpreter_;
    const char* kept = drew ? " What was drawn before is imported." : "";
    if (!ran) {
        switch (run.Status) {
            case CQB_PostscriptVM_Status::NoHeader:
                failure_text_ =
                    "The file is not a PostScript file (it has no \"%!PS-Adobe\" header).";
                break;
            case CQB_PostscriptVM_Status::PdfFile:
                failure_text_ = "The file is a PDF file, not a PostScript file.";
                break;
            case CQB_PostscriptVM_Status::Limit:
                // Our own stop at the importer's bounds says why below.
                if (run.LimitHit != LimitKind::Stopped || !too_large_) {
                    failure_text_ = std::string("The file was stopped at the bound of its ") +
                                    tarnix::postscript::limit_text(run.LimitHit) + "." + kept;
                }
                break;
            case CQB_PostscriptVM_Status::Ok:
                failure_text_ = std::string("The file could not be read as PostScript.") + kept;
                break;
            default:
                failure_text_ = ps_import_stop_text(run) + kept;
                break;
        }
    } else if (const int line = hooks_.stopped_line(run); line > 0) {
        failure_text_ = tarnix::core::format_c("Reading stopped at line %d of the file.", line);
        failure_text_ += kept;
    }
    if (run.Notes.ShowsText) {
        warn(kPsImportTextSentence);
    }
    if (!run.Notes.UnknownNames.empty()) {
        const std::string names = ps_import_names_sentence(run.Notes.UnknownNames);
        if (!ran && !failure_text_.empty()) {
            failure_text_ += " " + names;
        } else {
            warn(names);
        }
    }
    if (too_large_) {
        const std::string sentence =
            "The file draws more than can be imported; the rest was left out.";
        warn(sentence);
        if (failure_text_.empty()) {
            failure_text_ = sentence;
        }
    }
    if (clips_dropped_) {
        warn("Clips nested more deeply than can be imported were left out.");
    }
    if (points_dropped_) {
        warn("Points that were not finite numbers, or lay too far out, were left out.");
    }
}

void CQB_VemoObjectImporterPs::finish_group(CQB_VemoObject& group, const CQB_FilePath& path) {
    // The identity pass snaps dust to zero and rebuilds every box; when nothing it could touch
    // was drawn (plain shapes only, no coordinate or box edge near zero but +0), its result
    // is the tree as built, so the placement's bounds are those of the shapes already.
    if (identity_pass_needed_) {
        const CQB_Matrix3x3 identity;
        group.TransformPaths(identity, kTransformNoParentBounds);
    }
    group.UpdateBoundsFromChildren();
    // A container's TransformPaths ends by taking its children's boxes: no second walk here.
    group.TransformPaths(upright_placement(group.GetBounds()), kTransformKeep);
    const std::wstring full_name = path.GetFileName();
    group.name.Assign(CQB_WString(full_name.c_str()));
    group.library.Assign(CQB_WString(full_name.c_str()));
    group.file_path = path;
    SetSourcePath(path);
}

std::string CQB_VemoObjectImporterPs::GetNotice() const {
    std::string notice = failure_text_;
    for (const std::string& sentence : report_) {
        // The failure text may already say it.
        if (notice.find(sentence) == std::string::npos) {
            notice += (notice.empty() ? "" : "\n") + sentence;
        }
    }
    return notice;
}

void CQB_VemoObjectImporterPs::warn(const std::string& sentence) {
    if (std::find(report_.begin(), report_.end(), sentence) == report_.end()) {
        report_.push_back(sentence);
    }
}

// ---- client pointers ----

CQB_VemoPsClientPointers CQB_VemoObjectImporterPs::pointers() const {
    if (interpreter_ != nullptr && hooks_.client_pointers) {
        const CQB_VemoPsClientPointers slots = hooks_.client_pointers(*interpreter_);
        if (slots.container != nullptr && slots.clip_group != nullptr &&
            slots.clip_mask != nullptr) {
            return slots;
        }
    }
    auto* own = const_cast<void**>(own_pointers_);
    return {&own[0], &own[1], &own[2]};
}

CQB_VemoObject* CQB_VemoObjectImporterPs::container() const {
    auto* group = static_cast<CQB_VemoObject*>(*pointers().container);
    return group != nullptr ? group : root_.get();
}

CQB_VemoObject* CQB_VemoObjectImporterPs::clip_group() const {
    return static_cast<CQB_VemoObject*>(*pointers().clip_group);
}

// ---- bounds ----

bool CQB_VemoObjectImporterPs::count_object() {
    if (too_large_) {
        return false;
    }
    return ++objects_ <= bounds_.objects || stop_too_large();
}

bool CQB_VemoObjectImporterPs::count_points(std::size_t count) {
    if (too_large_) {
        return false;
    }
    if (static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(bounds_.points - points_)) {
        return stop_too_large();
    }
    points_ += static_cast<std::int64_t>(count);
    return true;
}

bool CQB_VemoObjectImporterPs::stop_too_large() {
    too_large_ = true;
    // The interpreter ends with Limit at its next operation; what was drawn stays.
    stop_.store(true);
    return false;
}

// ---- shapes ----

CQB_VemoObject* CQB_VemoObjectImporterPs::new_shape() {
    CQB_VemoObject* into = container();
    if (into == nullptr || !count_object()) {
        return nullptr;
    }
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoObject* raw = shape.get();
    raw->SetFillType(kFillNone);
    raw->SetStrokeType(kStrokeNone);
    AppendImportedChild(*into, std::move(shape));
    return raw;
}

namespace {

// A value the identity pass leaves bit for bit: +0, or one too far from zero to be snapped
// (the pass maps -0 to +0).
bool kept_by_identity_pass(double v) {
    return v == 0 ? !std::signbit(v) : !(std::fabs(v) < tarnix::geometry::kSnapToZero);
}

bool box_kept_by_identity_pass(const tarnix::geometry::Box& b) {
    return kept_by_identity_pass(b.x1) && kept_by_identity_pass(b.y1) &&
           kept_by_identity_pass(b.x2) && kept_by_identity_pass(b.y2);
}

}  // namespace

void CQB_VemoObjectImporterPs::note_points(const CQB_PostscriptVM_Path& path) {
    if (identity_pass_needed_) {
        return;
    }
    for (const auto& sub : path.SubPaths) {
        for (const auto& point : sub->Points) {
            if (!kept_by_identity_pass(point.x) || !kept_by_identity_pass(point.y)) {
                identity_pass_needed_ = true;
                return;
            }
        }
    }
}

// The pass's curve extents snap their near corner: that cannot move a box whose every edge
// it keeps.
void CQB_VemoObjectImporterPs::note_bounds(const CQB_VemoObject& shape) {
    if (!box_kept_by_identity_pass(shape.bounds) ||
        !box_kept_by_identity_pass(shape.node_bounds)) {
        identity_pass_needed_ = true;
    }
}

void CQB_VemoObjectImporterPs::finish_sub_path(CQB_VemoObject& shape) {
    if (shape.path_list.openSubPath != nullptr) {
        shape.path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    }
    shape.path_list.UpdateBounds();
    shape.node_bounds = shape.path_list.nodeBoxUnion;
    shape.bounds = shape.path_list.exactBoxUnion;
}

CQB_VemoObject* CQB_VemoObjectImporterPs::build_shape(CQB_PostscriptVM_Path* path, bool close_all) {
    if (path == nullptr || path->SubPaths.empty() || root_ == nullptr) {
        return nullptr;
    }
    const std::int32_t counter = path->CompoundIndex;
    std::size_t total = 0;
    for (const auto& sub : path->SubPaths) {
        total += sub->Points.size();
    }
    if (counter < 2) {
        compound_shape_ = nullptr;
    }
    CQB_VemoObject* shape = compound_shape_;
    if (!count_points(total) || (shape == nullptr && (shape = new_shape()) == nullptr)) {
        path->Clear(interpreter_ != nullptr ? interpreter_->NextPathSerial() : path->Serial);
        return nullptr;
    }
    if (counter == 1) {
        compound_shape_ = shape;
    }
    note_points(*path);
    CQB_VemoPathList& list = shape->path_list;
    for (const auto& sub : path->SubPaths) {
        const auto& points = sub->Points;
        // A lone point, a "moveto" that nothing followed (where a text was shown, say), paints
        // nothing and would only widen the shape's bounds.
        if (points.size() < 2) {
            continue;
        }
        list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
        const auto finite = [](const CQB_PostscriptVM_PathPoint& p) {
            return usable(p.x) && usable(p.y);
        };
        if (!finite(points[0])) {
            points_dropped_ = true;
            continue;
        }
        // Room for every point and a closing node at once, not a growing array per point.
        list.MoveTo(points[0].x, points[0].y, CQB_VemoPathList::kFinishCloseIfEndsMeet)
            ->nodes.reserve(points.size() + 1);
        for (std::size_t i = 1; i < points.size();) {
            const CQB_PostscriptVM_PathPoint& p = points[i];
            if (p.Control != 0) {
                // A cubic takes this point and the next two; a shorter rest ends the sub-path.
                if (points.size() - i < 3) {
                    break;
                }
                const auto& c2 = points[i + 1];
                const auto& end = points[i + 2];
                if (!finite(p) || !finite(c2) || !finite(end)) {
                    points_dropped_ = true;
                    break;
                }
                list.openSubPath->CurveTo(p.x, p.y, c2.x, c2.y, end.x, end.y);
                i += 3;
                continue;
            }
            if (!finite(p)) {
                points_dropped_ = true;
                break;
            }
            // The return line of "closepath" from where the sub-path already ended (an arc
            // round to its start) would leave a second node on the first.
            const CQB_PostscriptVM_PathPoint& before = points[i - 1];
            if (sub->Closed != 0 && i > 1 && i + 1 == points.size() &&
                std::fabs(p.x - before.x) <= kSamePoint &&
                std::fabs(p.y - before.y) <= kSamePoint) {
                ++i;
                continue;
            }
            list.LineTo(p.x, p.y);
            ++i;
        }
        list.FinishOpenSubPath(sub->Closed != 0 || close_all
                                   ? CQB_VemoPathList::kFinishClose
                                   : CQB_VemoPathList::kFinishCloseIfEndsMeet);
    }
    finish_sub_path(*shape);
    note_bounds(*shape);
    path->Clear(interpreter_ != nullptr ? interpreter_->NextPathSerial() : path->Serial);
    if (list.subPaths.empty()) {
        // Sub-paths without a point draw nothing: no empty shape is left in the drawing.
        if (compound_shape_ == shape) {
            compound_shape_ = nullptr;
        }
        TakeImportedChild(shape);
        return nullptr;
    }
    if (path->CompoundIndex > 0) {
        ++path->CompoundIndex;
    }
    current_shape_ = shape;
    return shape;
}

void CQB_VemoObjectImporterPs::place(CQB_VemoObject* shape) {
    CQB_VemoObject* clip = clip_group();
    if (clip == nullptr || shape == nullptr || clip->children.empty()) {
        return;
    }
    // Already in the clip group before its mask (a later member of a compound path).
    if (shape->parent == clip && clip->children.back().get() != shape) {
        return;
    }
    std::unique_ptr<CQB_VemoObject> taken = TakeImportedChild(shape);
    if (!taken) {
        return;
    }
    InsertImportedChild(*clip, std::move(taken), clip->children.size() - 1);
}

void CQB_VemoObjectImporterPs::Stroke(CQB_PostscriptVM_Path* path) {
    CQB_VemoObject* shape = build_shape(path, false);
    if (shape == nullptr) {
        return;
    }
    shape->SetStrokeType(kStrokeColor);
    shape->SetStrokeColor(CQB_Color::FromColorRef(fill_color_));
    place(shape);
}

void CQB_VemoObjectImporterPs::Fill(CQB_PostscriptVM_Path* path, bool even_odd) {
    CQB_VemoObject* shape = build_shape(path, true);
    if (shape == nullptr) {
        return;
    }
    if (pending_pattern_ != nullptr) {
        shape->UpdateBoundsFromPaths();
        std::unique_ptr<CQB_VemoGradient> gradient =
            ps_import_gradient(*pending_pattern_, shape->GetBounds(), GetUnitScale());
        const CQB_Matrix3x3 ctm = ps_import_ctm(interpreter_);
        if (ps_import_finite(ctm)) {
            gradient->Transform(ctm, CQB_VemoGradient::kTransformCommit);
        }
        shape->SetGradient(gradient.get(), nullptr);
        shape->SetFillType(kFillGradient);
    } else {
        shape->SetFillType(kFillColor);
        shape->SetFillColor(CQB_Color::FromColorRef(fill_color_));
    }
    // The object's rule numbers: 0 even-odd, 1 non-zero winding.
    shape->SetFillRule(even_odd ? 0 : 1);
    place(shape);
}

void CQB_VemoObjectImporterPs::SetPattern(CQB_PostscriptParser_Gradient* record) {
    // Gradients, pictures, clips and shapes built point by point take the identity pass.
    identity_pass_needed_ = true;
    pending_pattern_.reset(record);
}

void CQB_VemoObjectImporterPs::ShadingFill(CQB_PostscriptParser_Gradient* record) {
    identity_pass_needed_ = true;
    std::unique_ptr<CQB_PostscriptParser_Gradient> owned(record);
    CQB_VemoObject* clip = clip_group();
    if (owned == nullptr || clip == nullptr || clip->children.empty() || !count_object()) {
        return;
    }
    clip->UpdateBoundsFromChildren();
    const tarnix::geometry::Box b = clip->GetBounds();
    if (!(b.x2 > b.x1) || !(b.y2 > b.y1) || !usable(b.x1) || !usable(b.x2) || !usable(b.y1) ||
        !usable(b.y2)) {
        return;
    }
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    shape->path_list.AddRectangle(b.x1, b.y1, b.x2, b.y2);
    finish_sub_path(*shape);
    shape->SetStrokeType(kStrokeNone);
    std::unique_ptr<CQB_VemoGradient> gradient = ps_import_gradient(*owned, b, 1.0);
    shape->SetGradient(gradient.get(), nullptr);
    shape->SetFillType(kFillGradient);
    InsertImportedChild(*clip, std::move(shape), clip->children.size() - 1);
}

void CQB_VemoObjectImporterPs::PlaceImage(CQB_PostscriptParser_Image* record) {
    identity_pass_needed_ = true;
    if (record == nullptr || record->Raster == nullptr) {
        return;
    }
    std::unique_ptr<CQB_Image> raster(record->Raster);
    record->Raster = nullptr;
    CQB_VemoObject* into = container();
    if (raster->pixels == nullptr || raster->width == 0 || raster->height == 0 ||
        into == nullptr || !count_object()) {
        return;
    }
    const double w = raster->width;
    const double h = raster->height;
    // Image space to user space is the inverse of the picture's matrix; a drawing-program
    // picture of the scaled form fills the unit square.
    CQB_Matrix3x3 image_matrix{{w, 0, 0, 0, -h, 0, 0, h, 1}};
    if (record->DrawSizeFound == 0) {
        const double* r = record->Matrix;
        image_matrix = CQB_Matrix3x3{{r[0], r[1], 0, r[3], r[4], 0, r[6], r[7], 1}};
    }
    if (!ps_import_finite(image_matrix) || !InvertAffineMatrix(&image_matrix)) {
        return;
    }
    raster->FlipVertical();
    auto image = std::make_unique<CQB_VemoObjectImage>();
    image->SetImage(*raster, IMAGE_KEEP_COPIES);
    image->UpdateBoundsFromPaths();
    const tarnix::geometry::Box b = image->GetBounds();
    const double bw = b.x2 - b.x1;
    const double bh = b.y2 - b.y1;
    if (!(bw > 0) || !(bh > 0)) {
        return;
    }
    // The object's top shows the flipped raster's first row, the picture's last: image space
    // v = h there.
    CQB_Matrix3x3 m{{w / bw, 0, 0, 0, -h / bh, 0, -b.x1 * w / bw, h + b.y1 * h / bh, 1}};
    m.Multiply(image_matrix);
    m.Multiply(ps_import_ctm(interpreter_));
    if (!ps_import_finite(m)) {
        points_dropped_ = true;
        return;
    }
    image->TransformPaths(m, kTransformKeep);
    image->UpdateBoundsFromPaths();
    const tarnix::geometry::Box placed = image->GetBounds();
    if (!usable(placed.x1) || !usable(placed.x2) || !usable(placed.y1) || !usable(placed.y2)) {
        points_dropped_ = true;
        return;
    }
    InsertImportedChild(*into, std::move(image), 0);
}

void CQB_VemoObjectImporterPs::Clip(CQB_PostscriptVM_Path* path, bool even_odd) {
    identity_pass_needed_ = true;
    CQB_VemoObject* shape = build_shape(path, true);
    if (shape == nullptr) {
        return;
    }
    current_shape_ = nullptr;
    if (compound_shape_ == shape) {
        compound_shape_ = nullptr;
    }
    CQB_VemoObject* outer = clip_group();
    // Deeper clips would nest the tree past what its walks can take: later drawing lands in
    // the innermost clip group kept.
    if ((outer != nullptr && clip_depth(outer, root_.get()) >= bounds_.clip_nesting) ||
        !count_object() || !count_object()) {
        if (!too_large_) {
            clips_dropped_ = true;
        }
        TakeImportedChild(shape);
        return;
    }
    std::unique_ptr<CQB_VemoObject> taken = TakeImportedChild(shape);
    if (!taken) {
        return;
    }
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    group->name.SetUtf8("<clipped>");
    auto mask = std::make_unique<CQB_VemoObjectGroupFolder>();
    mask->name.SetUtf8("<ClipMask>");
    taken->SetFillType(kFillColor);
    taken->SetFillColor(CQB_Color::White());
    taken->SetStrokeType(kStrokeNone);
    taken->SetFillRule(even_odd ? 0 : 1);
    AppendImportedChild(*mask, std::move(taken));
    mask->SetCutDrawType(kPrintCutPrint);
    CQB_VemoObject* raw_mask = mask.get();
    AppendImportedChild(*group, std::move(mask));
    group->SetClipMode(1);
    CQB_VemoObject* raw_group = group.get();
    if (outer != nullptr && !outer->children.empty()) {
        InsertImportedChild(*outer, std::move(group), outer->children.size() - 1);
    } else {
        AppendImportedChild(*container(), std::move(group));
    }
    CQB_VemoPsClientPointers slots = pointers();
    *slots.clip_group = raw_group;
    *slots.clip_mask = raw_mask;
    *slots.container = raw_group;
}

void CQB_VemoObjectImporterPs::SetFillColorRgb(double red, double green, double blue) {
    DropPattern();
    fill_color_ = PackColor(red, green, blue);
}

void CQB_VemoObjectImporterPs::EndCompound() {
    compound_shape_ = nullptr;
}

// ---- the operations on the current shape ----

bool CQB_VemoObjectImporterPs::last_point(double* x, double* y) const {
    if (current_shape_ == nullptr) {
        return false;
    }
    const CQB_VemoSubPath* open = current_shape_->path_list.openSubPath;
    const CQB_VemoPathNode* node = open != nullptr ? open->LastNode() : nullptr;
    if (node == nullptr) {
        return false;
    }
    *x = node->x;
    *y = node->y;
    return true;
}

void CQB_VemoObjectImporterPs::MoveTo(double x, double y) {
    identity_pass_needed_ = true;
    if (!usable(x) || !usable(y)) {
        points_dropped_ = true;
        return;
    }
    if (current_shape_ == nullptr && (current_shape_ = new_shape()) == nullptr) {
        return;
    }
    if (!count_points(1)) {
        return;
    }
    current_shape_->path_list.MoveTo(x, y, CQB_VemoPathList::kFinishCloseIfEndsMeet);
}

void CQB_VemoObjectImporterPs::RelMoveTo(double dx, double dy) {
    identity_pass_needed_ = true;
    double x = 0, y = 0;
    last_point(&x, &y);
    MoveTo(x + dx, y + dy);
}

void CQB_VemoObjectImporterPs::LineTo(double x, double y) {
    identity_pass_needed_ = true;
    double cx = 0, cy = 0;
    if (!last_point(&cx, &cy)) {
        // A line without a sub-path starts one, as a painted path's does.
        MoveTo(x, y);
        return;
    }
    if (!usable(x) || !usable(y)) {
        points_dropped_ = true;
        return;
    }
    if (count_points(1)) {
        current_shape_->path_list.LineTo(x, y);
    }
}

void CQB_VemoObjectImporterPs::RelLineTo(double dx, double dy) {
    identity_pass_needed_ = true;
    double x = 0, y = 0;
    if (last_point(&x, &y)) {
        LineTo(x + dx, y + dy);
    }
}

void CQB_VemoObjectImporterPs::CurveTo(double x1, double y1, double x2, double y2, double x3,
                                       double y3) {
    identity_pass_needed_ = true;
    double cx = 0, cy = 0;
    if (!last_point(&cx, &cy)) {
        return;
    }
    for (const double v : {x1, y1, x2, y2, x3, y3}) {
        if (!usable(v)) {
            points_dropped_ = true;
            return;
        }
    }
    if (count_points(3)) {
        current_shape_->path_list.openSubPath->CurveTo(x1, y1, x2, y2, x3, y3);
    }
}

void CQB_VemoObjectImporterPs::RelCurveTo(double dx1, double dy1, double dx2, double dy2,
                                          double dx3, double dy3) {
    identity_pass_needed_ = true;
    double x = 0, y = 0;
    if (last_point(&x, &y)) {
        CurveTo(x + dx1, y + dy1, x + dx2, y + dy2, x + dx3, y + dy3);
    }
}

void CQB_VemoObjectImporterPs::CurveToFromCurrent(double x2, double y2, double x3, double y3) {
    identity_pass_needed_ = true;
    double x = 0, y = 0;
    if (last_point(&x, &y)) {
        CurveTo(x, y, x2, y2, x3, y3);
    }
}

void CQB_VemoObjectImporterPs::ClosePath() {
    identity_pass_needed_ = true;
    if (current_shape_ != nullptr && current_shape_->path_list.openSubPath != nullptr) {
        current_shape_->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    }
}

void CQB_VemoObjectImporterPs::EndPath() {
    identity_pass_needed_ = true;
    if (current_shape_ == nullptr) {
        return;
    }
    finish_sub_path(*current_shape_);
    place(current_shape_);
    current_shape_ = nullptr;
}

void CQB_VemoObjectImporterPs::SetStrokeColorRgb(double red, double green, double blue) {
    stroke_color_ = PackColor(red, green, blue);
}

void CQB_VemoObjectImporterPs::SetStrokeGray(double gray) {
    stroke_color_ = PackColor(gray, gray, gray);
}

void CQB_VemoObjectImporterPs::SetColorRgb2(double red, double green, double blue) {
    second_color_ = PackColor(red, green, blue);
}

void CQB_VemoObjectImporterPs::SetGray2(double gray) {
    second_color_ = PackColor(gray, gray, gray);
}

void CQB_VemoObjectImporterPs::DropPattern() {
    pending_pattern_.reset();
}
