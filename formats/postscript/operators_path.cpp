// Path construction and painting, arcs, and the drawing-program operators: where a file's
// drawing reaches the importer's callbacks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "formats/postscript/detail/operands.h"
#include "formats/postscript/gstate.h"
#include "formats/postscript/operators.h"
#include "formats/postscript/records.h"

namespace {

using tarnix::postscript::detail::fail;
using tarnix::postscript::detail::Operand;
using tarnix::postscript::detail::pop_number;
using tarnix::postscript::detail::push_bool;
using tarnix::postscript::detail::push_real;
using tarnix::postscript::detail::is_number;
using Status = CQB_PostscriptVM_Status;
using Kind = CQB_PostscriptVM_ObjectType;
using GState = CQB_PostscriptVM_Object_GState;

constexpr double kPi = 3.14159265358979323846;

GState* path_ops_state(CQB_PostscriptVM_Interpreter* context) {
    return context->GStates.Current();
}

// `count` coordinates, the top one last, read without a type check. Running out is a quiet
// failure: the operands taken are released and the run learns it was cut short.
bool path_ops_pop_coords(CQB_PostscriptVM_Interpreter* context, double* values, int count) {
    for (int i = count - 1; i >= 0; --i) {
        Operand operand(context->OperandStack.Pop());
        if (!operand) {
            context->MarkIncomplete();
            return false;
        }
        values[i] = operand->GetReal();
    }
    return true;
}

// The user points (x, y pairs) under the matrix into `device`; RangeCheck when any is not
// finite, so that no callback ever sees one.
bool path_ops_transform(CQB_PostscriptVM_Interpreter* context, const double* user, int pairs,
                        double* device) {
    const GState* state = path_ops_state(context);
    for (int i = 0; i < pairs; ++i) {
        state->Transform(user[2 * i], user[2 * i + 1], device[2 * i], device[2 * i + 1]);
        if (!std::isfinite(device[2 * i]) || !std::isfinite(device[2 * i + 1])) {
            return fail(context, Status::RangeCheck);
        }
    }
    return true;
}

// User-space offsets from the current point (x, y pairs) as device points: the offsets turn
// with the matrix, the current point does not. RangeCheck when any is not finite.
bool path_ops_offset(CQB_PostscriptVM_Interpreter* context, const double* offsets, int pairs,
                     double* device) {
    const GState* state = path_ops_state(context);
    for (int i = 0; i < pairs; ++i) {
        double dx = 0;
        double dy = 0;
        state->TransformDistance(offsets[2 * i], offsets[2 * i + 1], dx, dy);
        device[2 * i] = state->CurrentX + dx;
        device[2 * i + 1] = state->CurrentY + dy;
        if (!std::isfinite(device[2 * i]) || !std::isfinite(device[2 * i + 1])) {
            return fail(context, Status::RangeCheck);
        }
    }
    return true;
}

bool path_ops_move_to_device(CQB_PostscriptVM_Interpreter* context, const double device[2]) {
    GState* state = path_ops_state(context);
    if (!state->ChargePath(1, 1)) {
        return false;
    }
    state->MoveToDevice(device[0], device[1]);
    return true;
}

bool path_ops_move_to(CQB_PostscriptVM_Interpreter* context, double x, double y) {
    const double user[2] = {x, y};
    double device[2];
    return path_ops_transform(context, user, 1, device) && path_ops_move_to_device(context, device);
}

// Points are counted only when they are appended: without a current sub-path they are not.
bool path_ops_charge_points(GState* state, std::size_t points) {
    return state->Path.Current() == nullptr || state->ChargePath(0, points);
}

bool path_ops_line_to_device(CQB_PostscriptVM_Interpreter* context, const double device[2]) {
    GState* state = path_ops_state(context);
    if (!path_ops_charge_points(state, 1)) {
        return false;
    }
    state->LineToDevice(device[0], device[1]);
    return true;
}

bool path_ops_line_to(CQB_PostscriptVM_Interpreter* context, double x, double y) {
    const double user[2] = {x, y};
    double device[2];
    return path_ops_transform(context, user, 1, device) && path_ops_line_to_device(context, device);
}

bool path_ops_curve_to_device(CQB_PostscriptVM_Interpreter* context, const double device[6]) {
    GState* state = path_ops_state(context);
    if (!path_ops_charge_points(state, 3)) {
        return false;
    }
    state->CurveToDevice(device);
    return true;
}

bool path_ops_curve_to(CQB_PostscriptVM_Interpreter* context, const double* user) {
    double device[6];
    return path_ops_transform(context, user, 3, device) &&
           path_ops_curve_to_device(context, device);
}

// The current point in user space: UndefinedResult where the matrix has no inverse, so that no
// NaN is read back into a path.
bool path_ops_user_point(CQB_PostscriptVM_Interpreter* context, double& x, double& y) {
    const GState* state = path_ops_state(context);
    return state->ToUser(state->CurrentX, state->CurrentY, x, y) ||
           fail(context, Status::UndefinedResult);
}

bool path_ops_close(GState* state) {
    if (!path_ops_charge_points(state, 1)) {
        return false;
    }
    state->ClosePath();
    return true;
}

// ---- Arcs ----

// Exact at the quarter turns, where the pieces of an arc meet.
void path_ops_cos_sin(double degrees, double& c, double& s) {
    const double turn = std::fmod(degrees, 360.0);
    const double quarter = turn < 0 ? turn + 360.0 : turn;
    if (quarter == 0) {
        c = 1, s = 0;
    } else if (quarter == 90) {
        c = 0, s = 1;
    } else if (quarter == 180) {
        c = -1, s = 0;
    } else if (quarter == 270) {
        c = 0, s = -1;
    } else {
        c = std::cos(degrees * kPi / 180);
        s = std::sin(degrees * kPi / 180);
    }
}

// User-space points of a circular arc: its start, then three per cubic piece. A piece ends at
// every quarter turn the arc crosses; each is one cubic with its controls along the tangents at
// 4/3 · tan(θ/4) · r.
class PathOpsArc {
public:
    PathOpsArc(double cx, double cy, double r) : cx_(cx), cy_(cy), r_(r) {}

    // Pieces between the two angles (degrees, a2 already on the side the direction needs).
    static double piece_count(double a1, double a2) {
        if (a1 == a2) {
            return 0;
        }
        const double low = std::min(a1, a2);
        const double high = std::max(a1, a2);
        const double first = std::floor(low / 90) + 1;
        const double last = std::ceil(high / 90) - 1;
        return std::max(0.0, last - first + 1) + 1;
    }

    void build(double a1, double a2, std::vector<double>& points) const {
        add_point(a1, points);
        if (a1 == a2) {
            return;
        }
        const bool forward = a2 > a1;
        double from = a1;
        double boundary = forward ? (std::floor(a1 / 90) + 1) * 90 : (std::ceil(a1 / 90) - 1) * 90;
        while (forward ? boundary < a2 : boundary > a2) {
            add_piece(from, boundary, points);
            from = boundary;
            boundary += forward ? 90 : -90;
        }
        add_piece(from, a2, points);
    }

private:
    void add_point(double angle, std::vector<double>& points) const {
        double c = 0;
        double s = 0;
        path_ops_cos_sin(angle, c, s);
        points.push_back(cx_ + r_ * c);
        points.push_back(cy_ + r_ * s);
    }

    void add_piece(double from, double to, std::vector<double>& points) const {
        double c0 = 0, s0 = 0, c1 = 0, s1 = 0;
        path_ops_cos_sin(from, c0, s0);
        path_ops_cos_sin(to, c1, s1);
        const double h = 4.0 / 3.0 * std::tan((to - from) * kPi / 180 / 4) * r_;
        const double x0 = cx_ + r_ * c0;
        const double y0 = cy_ + r_ * s0;
        const double x3 = cx_ + r_ * c1;
        const double y3 = cy_ + r_ * s1;
        points.insert(points.end(),
                      {x0 - h * s0, y0 + h * c0, x3 + h * s1, y3 - h * c1, x3, y3});
    }

    double cx_;
    double cy_;
    double r_;
};

// "arc" and "arcn": a2 moved by whole turns to the side of a1 the direction asks for, a line
// (or a new sub-path) to the start, then the pieces.
bool path_ops_arc(CQB_PostscriptVM_Interpreter* context, bool clockwise) {
    double v[5];
    if (!path_ops_pop_coords(context, v, 5)) {
        return false;
    }
    const double a1 = v[3];
    double a2 = v[4];
    for (double value : v) {
        if (!std::isfinite(value)) {
            return fail(context, Status::RangeCheck);
        }
    }
    if (!clockwise && a2 < a1) {
        a2 += 360 * std::ceil((a1 - a2) / 360);
    } else if (clockwise && a2 > a1) {
        a2 -= 360 * std::ceil((a2 - a1) / 360);
    }
    if (!std::isfinite(a2)) {
        return fail(context, Status::RangeCheck);
    }
    GState* state = path_ops_state(context);
    // An arc of endless turns is refused before anything is built for it.
    const double pieces = PathOpsArc::piece_count(a1, a2);
    const double most = static_cast<double>(context->Limits.memory_bytes / (3 * GState::kPointCost));
    if (pieces > most) {
        return context->HitLimit(tarnix::postscript::LimitKind::Memory);
    }
    std::vector<double> user;
    user.reserve(2 + 6 * static_cast<std::size_t>(pieces));
    PathOpsArc(v[0], v[1], v[2]).build(a1, a2, user);
    const int pairs = static_cast<int>(user.size() / 2);
    std::vector<double> device(user.size());
    if (!path_ops_transform(context, user.data(), pairs, device.data())) {
        return false;
    }
    const bool has_sub_path = state->Path.Current() != nullptr;
    if (!state->ChargePath(has_sub_path ? 0 : 1, static_cast<std::size_t>(pairs))) {
        return false;
    }
    if (has_sub_path) {
        state->LineToDevice(device[0], device[1]);
    } else {
        state->MoveToDevice(device[0], device[1]);
    }
    for (std::size_t i = 2; i + 6 <= device.size(); i += 6) {
        state->CurveToDevice(&device[i]);
    }
    return true;
}

// "arct" and "arcto": the arc of radius r touching the line from the current point to
// (x1, y1) and the line from there to (x2, y2). Gives the two tangent points.
bool path_ops_arc_tangent(CQB_PostscriptVM_Interpreter* context, double tangents[4]) {
    double v[5];
    if (!path_ops_pop_coords(context, v, 5)) {
        return false;
    }
    for (double value : v) {
        if (!std::isfinite(value)) {
            return fail(context, Status::RangeCheck);
        }
    }
    GState* state = path_ops_state(context);
    double x0 = 0;
    double y0 = 0;
    if (!path_ops_user_point(context, x0, y0)) {
        return false;
    }
    const double x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3];
    const double r = std::fabs(v[4]);
    const double d1x = x0 - x1, d1y = y0 - y1;
    const double d2x = x2 - x1, d2y = y2 - y1;
    const double l1 = std::hypot(d1x, d1y);
    const double l2 = std::hypot(d2x, d2y);
    const double cross = d1x * d2y - d1y * d2x;
    if (r == 0 || l1 == 0 || l2 == 0 || std::fabs(cross) <= 1e-12 * l1 * l2) {
        tangents[0] = tangents[2] = x1;
        tangents[1] = tangents[3] = y1;
        return path_ops_line_to(context, x1, y1);
    }
    const double u1x = d1x / l1, u1y = d1y / l1;
    const double u2x = d2x / l2, u2y = d2y / l2;
    // φ, the angle between the two lines at (x1, y1); the arc sweeps π − φ.
    const double phi = std::acos(std::clamp(u1x * u2x + u1y * u2y, -1.0, 1.0));
    const double t = r / std::tan(phi / 2);
    const double h = 4.0 / 3.0 * std::tan((kPi - phi) / 4) * r;
    const double t1x = x1 + u1x * t, t1y = y1 + u1y * t;
    const double t2x = x1 + u2x * t, t2y = y1 + u2y * t;
    const double user[8] = {t1x, t1y, t1x - u1x * h, t1y - u1y * h,
                            t2x - u2x * h, t2y - u2y * h, t2x, t2y};
    double device[8];
    if (!path_ops_transform(context, user, 4, device) || !path_ops_charge_points(state, 4)) {
        return false;
    }
    state->LineToDevice(device[0], device[1]);
    state->CurveToDevice(&device[2]);
    tangents[0] = t1x;
    tangents[1] = t1y;
    tangents[2] = t2x;
    tangents[3] = t2y;
    return true;
}

// ---- Painting ----

// With a pattern set the client gets a gradient record for the fill instead of a colour; the
// drawing-program keys pass `with_pattern` false and paint in the fill colour.
void path_ops_fill(CQB_PostscriptVM_Interpreter* context, bool even_odd, bool with_pattern) {
    GState* state = path_ops_state(context);
    if (with_pattern && state->Pattern != nullptr) {
        if (context->SetGradient != nullptr) {
            auto* record = new CQB_PostscriptParser_Gradient(context);
            record->FromPattern(state->Pattern);
            context->SetGradient(record, context->UserData);
        }
    } else {
        context->ReportColor(state->FillColor[0], state->FillColor[1], state->FillColor[2]);
    }
    context->ReportFill(&state->Path, even_odd);
}

void path_ops_stroke(CQB_PostscriptVM_Interpreter* context) {
    GState* state = path_ops_state(context);
    context->ReportColor(state->StrokeColor[0], state->StrokeColor[1], state->StrokeColor[2]);
    context->ReportStroke(&state->Path);
}

// The drawing-program painting keys: close first or not, then fill and stroke as asked.
bool path_ops_paint(CQB_PostscriptVM_Interpreter* context, bool close, bool fill, bool stroke) {
    GState* state = path_ops_state(context);
    if (close && !path_ops_close(state)) {
        return false;
    }
    if (fill) {
        path_ops_fill(context, false, false);
    }
    if (stroke) {
        path_ops_stroke(context);
    }
    state->ClearPath();
    return true;
}

// ---- Drawing-program colours ----

// The operands are checked and taken whatever the name; the lower-case key sets the fill
// colour, the upper-case one the stroke colour, and a copy under another name changes nothing.
template <class SetColour>
bool path_ops_ai_color(CQB_PostscriptVM_Interpreter* context, const std::string& name,
                       const char* fill_key, const char* stroke_key, int count, SetColour set) {
    double values[4] = {0, 0, 0, 0};
    for (int i = count - 1; i >= 0; --i) {
        Operand operand;
        if (!pop_number(context, operand)) {
            return false;
        }
        values[i] = operand->GetReal();
    }
    const bool fill = name == fill_key;
    if (!fill && name != stroke_key) {
        return true;
    }
    GState* state = path_ops_state(context);
    set(state, values, fill);
    state->SetPattern(nullptr);
    return true;
}

void path_ops_store_color(GState* state, bool fill, double r, double g, double b) {
    double* colour = fill ? state->FillColor : state->StrokeColor;
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
}

// ---- The clip ----

// The device-space box of the path's points; false for a path without points.
bool path_ops_device_box(const CQB_PostscriptVM_Path& path, double box[4]) {
    bool any = false;
    for (const auto& sub_path : path.SubPaths) {
        for (const CQB_PostscriptVM_PathPoint& point : sub_path->Points) {
            if (!any) {
                box[0] = box[2] = point.x;
                box[1] = box[3] = point.y;
                any = true;
                continue;
            }
            box[0] = std::min(box[0], point.x);
            box[1] = std::min(box[1], point.y);
            box[2] = std::max(box[2], point.x);
            box[3] = std::max(box[3], point.y);
        }
    }
    return any;
}

void path_ops_clip_box(const CQB_PostscriptVM_Interpreter* context, const GState* state,
                       double box[4]) {
    if (state->Clipped) {
        std::copy(state->ClipBox, state->ClipBox + 4, box);
        return;
    }
    const double page[4] = {0, 0, context->PageSize[0], context->PageSize[1]};
    std::copy(page, page + 4, box);
}

// The clip narrows to the box of the path; a path without points leaves no area. Only the box
// is kept: what "clippath" gives back is that box's outline.
void path_ops_narrow_clip(CQB_PostscriptVM_Interpreter* context, GState* state) {
    double clip[4];
    path_ops_clip_box(context, state, clip);
    double drawn[4] = {clip[0], clip[1], clip[0], clip[1]};
    path_ops_device_box(state->Path, drawn);
    state->ClipBox[0] = std::max(clip[0], drawn[0]);
    state->ClipBox[1] = std::max(clip[1], drawn[1]);
    state->ClipBox[2] = std::max(state->ClipBox[0], std::min(clip[2], drawn[2]));
    state->ClipBox[3] = std::max(state->ClipBox[1], std::min(clip[3], drawn[3]));
    state->Clipped = true;
}

void path_ops_clip(CQB_PostscriptVM_Interpreter* context, bool even_odd) {
    GState* state = path_ops_state(context);
    path_ops_narrow_clip(context, state);
    context->ReportClip(&state->Path, even_odd);
    state->ClearPath();
}

}  // namespace

// ---- Path construction ----

bool CQB_PostscriptVM_Object_Operator_NewPath::Execute(CQB_PostscriptVM_Interpreter* context) {
    path_ops_state(context)->ClearPath();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_ClipPath::Execute(CQB_PostscriptVM_Interpreter* context) {
    GState* state = path_ops_state(context);
    double box[4];
    path_ops_clip_box(context, state, box);
    state->ClearPath();
    if (!state->ChargePath(1, 5)) {
        return false;
    }
    state->MoveToDevice(box[0], box[1]);
    state->LineToDevice(box[2], box[1]);
    state->LineToDevice(box[2], box[3]);
    state->LineToDevice(box[0], box[3]);
    state->ClosePath();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_InitClip::Execute(CQB_PostscriptVM_Interpreter* context) {
    path_ops_state(context)->Clipped = false;
    return true;
}

// Narrows the clip that "clippath" answers; the client is not handed it, so drawings whose
// writer clips to their own extents come in as they did before the operator was known.
bool CQB_PostscriptVM_Object_Operator_RectClip::Execute(CQB_PostscriptVM_Interpreter* context) {
    double v[4];
    for (int i = 3; i >= 0; --i) {
        Operand operand;
        if (!pop_number(context, operand)) {
            return false;
        }
        v[i] = operand->GetReal();
    }
    GState* state = path_ops_state(context);
    state->ClearPath();
    const double x2 = v[0] + v[2];
    const double y2 = v[1] + v[3];
    if (!path_ops_move_to(context, v[0], v[1]) || !path_ops_line_to(context, x2, v[1]) ||
        !path_ops_line_to(context, x2, y2) || !path_ops_line_to(context, v[0], y2) ||
        !path_ops_close(state)) {
        return false;
    }
    path_ops_narrow_clip(context, state);
    state->ClearPath();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_MoveTo::Execute(CQB_PostscriptVM_Interpreter* context) {
    double v[2];
    return path_ops_pop_coords(context, v, 2) && path_ops_move_to(context, v[0], v[1]);
}

bool CQB_PostscriptVM_Object_Operator_RMoveTo::Execute(CQB_PostscriptVM_Interpreter* context) {
    double v[2];
    double device[2];
    return path_ops_pop_coords(context, v, 2) && path_ops_offset(context, v, 1, device) &&
           path_ops_move_to_device(context, device);
}

bool CQB_PostscriptVM_Object_Operator_LineTo::Execute(CQB_PostscriptVM_Interpreter* context) {
    double v[2];
    return path_ops_pop_coords(context, v, 2) && path_ops_line_to(context, v[0], v[1]);
}

bool CQB_PostscriptVM_Object_Operator_RLineTo::Execute(CQB_PostscriptVM_Interpreter* context) {
    double v[2];
    double device[2];
    return path_ops_pop_coords(context, v, 2) && path_ops_offset(context, v, 1, device) &&
           path_ops_line_to_device(context, device);
}

bool CQB_PostscriptVM_Object_Operator_CurveTo::Execute(CQB_PostscriptVM_Interpreter* context) {
    double v[6];
    return path_ops_pop_coords(context, v, 6) && path_ops_curve_to(context, v);
}

// All three points are offset from the current point as it was before the operator.
bool CQB_PostscriptVM_Object_Operator_RCurveTo::Execute(CQB_PostscriptVM_Interpreter* context) {
    double v[6];
    double device[6];
    return path_ops_pop_coords(context, v, 6) && path_ops_offset(context, v, 3, device) &&
           path_ops_curve_to_device(context, device);
}

bool CQB_PostscriptVM_Object_Operator_ClosePath::Execute(CQB_PostscriptVM_Interpreter* context) {
    return path_ops_close(path_ops_state(context));
}

bool CQB_PostscriptVM_Object_Operator_CurrentPoint::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    double x = 0;
    double y = 0;
    return path_ops_user_point(context, x, y) && push_real(context, x) && push_real(context, y);
}

// The smallest user-space box around the path's device-space box. An empty path answers an
// empty box, so a prolog that asks before drawing keeps running.
bool CQB_PostscriptVM_Object_Operator_PathBbox::Execute(CQB_PostscriptVM_Interpreter* context) {
    const GState* state = path_ops_state(context);
    double device[4];
    double user[4] = {0, 0, 0, 0};
    if (path_ops_device_box(state->Path, device)) {
        for (int corner = 0; corner < 4; ++corner) {
            double x = 0;
            double y = 0;
            if (!state->ToUser(device[(corner & 1) != 0 ? 2 : 0], device[(corner & 2) != 0 ? 3 : 1],
                               x, y)) {
                return fail(context, Status::UndefinedResult);
            }
            if (corner == 0) {
                user[0] = user[2] = x;
                user[1] = user[3] = y;
            }
            user[0] = std::min(user[0], x);
            user[1] = std::min(user[1], y);
            user[2] = std::max(user[2], x);
            user[3] = std::max(user[3], y);
        }
    }
    for (double value : user) {
        if (!push_real(context, value)) {
            return false;
        }
    }
    return true;
}

bool CQB_PostscriptVM_Object_Operator_Arc::Execute(CQB_PostscriptVM_Interpreter* context) {
    return path_ops_arc(context, false);
}

bool CQB_PostscriptVM_Object_Operator_Arcn::Execute(CQB_PostscriptVM_Interpreter* context) {
    return path_ops_arc(context, true);
}

bool CQB_PostscriptVM_Object_Operator_Arct::Execute(CQB_PostscriptVM_Interpreter* context) {
    double tangents[4];
    return path_ops_arc_tangent(context, tangents);
}

bool CQB_PostscriptVM_Object_Operator_ArcTo::Execute(CQB_PostscriptVM_Interpreter* context) {
    double tangents[4];
    if (!path_ops_arc_tangent(context, tangents)) {
        return false;
    }
    for (double value : tangents) {
        if (!push_real(context, value)) {
            return false;
        }
    }
    return true;
}

// ---- Painting ----

bool CQB_PostscriptVM_Object_Operator_Fill::Execute(CQB_PostscriptVM_Interpreter* context) {
    path_ops_fill(context, false, true);
    path_ops_state(context)->ClearPath();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_EoFill::Execute(CQB_PostscriptVM_Interpreter* context) {
    path_ops_fill(context, true, true);
    path_ops_state(context)->ClearPath();
    return true;
}

bool CQB_PostscriptVM_Object_Operator_Stroke::Execute(CQB_PostscriptVM_Interpreter* context) {
    path_ops_stroke(context);
    path_ops_state(context)->ClearPath();
    return true;
}

// Unlike a standard clip, the path is emptied: the importer keeps the clip it was handed.
bool CQB_PostscriptVM_Object_Operator_Clip::Execute(CQB_PostscriptVM_Interpreter* context) {
    path_ops_clip(context, false);
    return true;
}

bool CQB_PostscriptVM_Object_Operator_EoClip::Execute(CQB_PostscriptVM_Interpreter* context) {
    path_ops_clip(context, true);
    return true;
}

namespace {

// No point is ever inside: the x y form takes two numbers, a user path one operand.
bool path_ops_inside(CQB_PostscriptVM_Interpreter* context) {
    Operand top(context->OperandStack.Pop());
    if (!top) {
        return fail(context, Status::NoObject);
    }
    if (is_number(top.get())) {
        Operand x(context->OperandStack.Pop());
        if (!x) {
            return fail(context, Status::NoObject);
        }
    }
    return push_bool(context, false);
}

}  // namespace

bool CQB_PostscriptVM_Object_Operator_InFill::Execute(CQB_PostscriptVM_Interpreter* context) {
    return path_ops_inside(context);
}

bool CQB_PostscriptVM_Object_Operator_IneoFill::Execute(CQB_PostscriptVM_Interpreter* context) {
    return path_ops_inside(context);
}

// ---- The drawing-program operators ----

bool CQB_PostscriptVM_Object_Operator_AiLineTo::Execute(CQB_PostscriptVM_Interpreter* context) {
    double v[2];
    return path_ops_pop_coords(context, v, 2) && path_ops_line_to(context, v[0], v[1]);
}

bool CQB_PostscriptVM_Object_Operator_AiCurveTo::Execute(CQB_PostscriptVM_Interpreter* context) {
    double v[6];
    return path_ops_pop_coords(context, v, 6) && path_ops_curve_to(context, v);
}

// "v": the first control point is where the sub-path stands.
bool CQB_PostscriptVM_Object_Operator_AiCurveInsert::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    double v[4];
    if (!path_ops_pop_coords(context, v, 4)) {
        return false;
    }
    double device[4];
    GState* state = path_ops_state(context);
    if (!path_ops_transform(context, v, 2, device) || !path_ops_charge_points(state, 3)) {
        return false;
    }
    state->CurveToFromCurrent(v[0], v[1], v[2], v[3]);
    return true;
}

// "y": x1 y1 x3 y3, the second control point on the end point.
bool CQB_PostscriptVM_Object_Operator_AiCurveToEnd::Execute(CQB_PostscriptVM_Interpreter* context) {
    double v[4];
    if (!path_ops_pop_coords(context, v, 4)) {
        return false;
    }
    const double points[6] = {v[0], v[1], v[2], v[3], v[2], v[3]};
    return path_ops_curve_to(context, points);
}

bool CQB_PostscriptVM_Object_Operator_AiClosePath::Execute(CQB_PostscriptVM_Interpreter* context) {
    return path_ops_close(path_ops_state(context));
}

bool CQB_PostscriptVM_Object_Operator_AiCompoundPathGroup::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    path_ops_state(context)->Path.CompoundIndex = 1;
    return true;
}

bool CQB_PostscriptVM_Object_Operator_AiCompoundPathUngroup::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    path_ops_state(context)->Path.CompoundIndex = 0;
    return true;
}

bool CQB_PostscriptVM_Object_Operator_AiPaintClosePathNoFillNoStroke::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return path_ops_paint(context, true, false, false);
}

bool CQB_PostscriptVM_Object_Operator_AiPaintNoFillNoStroke::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return path_ops_paint(context, false, false, false);
}

bool CQB_PostscriptVM_Object_Operator_AiPaintClosePathFill::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return path_ops_paint(context, true, true, false);
}

bool CQB_PostscriptVM_Object_Operator_AiPaintFill::Execute(CQB_PostscriptVM_Interpreter* context) {
    return path_ops_paint(context, false, true, false);
}

bool CQB_PostscriptVM_Object_Operator_AiPaintClosePathStroke::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return path_ops_paint(context, true, false, true);
}

bool CQB_PostscriptVM_Object_Operator_AiPaintStroke::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return path_ops_paint(context, false, false, true);
}

bool CQB_PostscriptVM_Object_Operator_AiPaintClosePathFillStroke::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return path_ops_paint(context, true, true, true);
}

bool CQB_PostscriptVM_Object_Operator_AiPaintFillStroke::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return path_ops_paint(context, false, true, true);
}

bool CQB_PostscriptVM_Object_Operator_AiSetGray::Execute(CQB_PostscriptVM_Interpreter* context) {
    return path_ops_ai_color(context, Name, "g", "G", 1, [](GState* state, double* v, bool fill) {
        path_ops_store_color(state, fill, v[0], v[0], v[0]);
    });
}

bool CQB_PostscriptVM_Object_Operator_AiSetRgbColor::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return path_ops_ai_color(context, Name, "Xa", "XA", 3, [](GState* state, double* v, bool fill) {
        path_ops_store_color(state, fill, v[0], v[1], v[2]);
    });
}

bool CQB_PostscriptVM_Object_Operator_AiSetCmykColor::Execute(
    CQB_PostscriptVM_Interpreter* context) {
    return path_ops_ai_color(context, Name, "k", "K", 4, [](GState* state, double* v, bool fill) {
        state->SetCmykColor(v[0], v[1], v[2], v[3], fill);
    });
}

bool CQB_PostscriptVM_Object_Operator_AiLayerName::Execute(CQB_PostscriptVM_Interpreter* context) {
    Operand name(context->OperandStack.Pop());
    if (!name) {
        return fail(context, Status::NoObject);
    }
    if (name->Type != Kind::StringType) {
        return fail(context, Status::TypeCheck);
    }
    return true;
}

// The parameters are kept though nothing reads them: the picture itself comes in a binary
// section.
bool CQB_PostscriptVM_Object_Operator_AiImage::Execute(CQB_PostscriptVM_Interpreter* context) {
    std::int32_t values[12];
    for (int i = 11; i >= 0; --i) {
        Operand operand(context->OperandStack.Pop());
        if (!operand) {
            return fail(context, Status::NoObject);
        }
        values[i] = operand->GetInt();
    }
    Operand matrix(context->OperandStack.Pop());
    if (!matrix) {
        return fail(context, Status::NoObject);
    }
    if (matrix->Type != Kind::ArrayType) {
        return fail(context, Status::TypeCheck);
    }
    auto* array = static_cast<CQB_PostscriptVM_Object_Array*>(matrix.get());
    if (array->Count() < 6) {
        return fail(context, Status::RangeCheck);
    }
    std::copy(std::begin(values), std::end(values), context->AiImageParams.Values);
    context->AiImageParams.Matrix = array->ReadMatrix();
    return true;
}
