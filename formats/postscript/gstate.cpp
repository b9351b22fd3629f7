// The graphics state: construction, reset, copies and path building from user space.
#include "formats/postscript/gstate.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "formats/postscript/dictionaries.h"
#include "formats/postscript/interpreter.h"

using tarnix::postscript::make;

CQB_PostscriptVM_Object_GState::CQB_PostscriptVM_Object_GState(
    CQB_PostscriptVM_Interpreter* context)
    : CQB_PostscriptVM_Object(context) {
    Type = CQB_PostscriptVM_ObjectType::GStateType;
    Path.Clear(context->NextPathSerial());
    ColorSpace = make<CQB_PostscriptVM_Object_Array>(context);
    UnderColorRemoval = make<CQB_PostscriptVM_Object_Proc>(context);
    BlackGeneration = make<CQB_PostscriptVM_Object_Proc>(context);
    Reset();
}

CQB_PostscriptVM_Object_GState::~CQB_PostscriptVM_Object_GState() {
    Context()->Refund(path_charged_);
    // The context's teardown deletes every object itself.
    if (!TearingDown()) {
        Release(ColorSpace);
        Release(UnderColorRemoval);
        Release(BlackGeneration);
        Release(Pattern);
    }
}

void CQB_PostscriptVM_Object_GState::Reset() {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Matrix[row][column] = row == column ? 1 : 0;
        }
    }
    CurrentX = CurrentY = 0;
    StartX = StartY = 0;
    Clipped = false;
    LineWidth = 1.0;
    for (int i = 0; i < 3; ++i) {
        StrokeColor[i] = 0;
        FillColor[i] = 0;
    }
    IndexedParams[0] = 0;
    IndexedParams[1] = 255;
    IndexedParams[2] = 0;
    ColorantName.clear();
    AlternativeSpace = "DeviceGray";
    Tint = 0;
    LineCap = 0;
    LineJoin = 0;
    MiterLimit = 10.0;
    StrokeAdjust = false;
    Flatness = 1.0;
    SetColorSpaceByName("DeviceGray");
    SetPattern(nullptr);
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_GState::Copy() {
    auto* copy = make<CQB_PostscriptVM_Object_GState>(Context());
    CopyInto(copy);
    return copy;
}

CQB_PostscriptVM_Object* CQB_PostscriptVM_Object_GState::CopyInto(CQB_PostscriptVM_Object* target) {
    auto* state = dynamic_cast<CQB_PostscriptVM_Object_GState*>(target);
    if (state == nullptr) {
        return nullptr;
    }
    if (state == this) {
        return state;
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            state->Matrix[row][column] = Matrix[row][column];
        }
    }
    state->CurrentX = CurrentX;
    state->CurrentY = CurrentY;
    // The copied path goes with its own start, so closepath in the copy closes where the
    // original would.
    state->StartX = StartX;
    state->StartY = StartY;
    state->Clipped = Clipped;
    std::copy(std::begin(ClipBox), std::end(ClipBox), state->ClipBox);
    state->LineWidth = LineWidth;
    for (int i = 0; i < 3; ++i) {
        state->StrokeColor[i] = StrokeColor[i];
        state->FillColor[i] = FillColor[i];
    }
    state->ColorantName = ColorantName;
    state->AlternativeSpace = AlternativeSpace;
    state->Tint = Tint;
    state->LineCap = LineCap;
    state->LineJoin = LineJoin;
    state->MiterLimit = MiterLimit;
    state->StrokeAdjust = StrokeAdjust;
    state->Flatness = Flatness;
    state->ColorSpace->ReleaseElements();
    for (std::int64_t i = 0; i < ColorSpace->Count(); ++i) {
        if (CQB_PostscriptVM_Object* element = ColorSpace->Get(i)) {
            state->append_to_space(element->AddRef());
        }
    }
    Path.CopyTo(state->Path);
    // The copy holds its own points: a gsave in a loop counts every copy.
    Context()->Refund(state->path_charged_);
    state->path_charged_ = path_charged_;
    Context()->Account(path_charged_);
    state->ContainerGroup = ContainerGroup;
    state->ClipGroup = ClipGroup;
    state->ClipMask = ClipMask;
    state->SetPattern(Pattern);
    return state;
}

void CQB_PostscriptVM_Object_GState::Transform(double x, double y, double& out_x,
                                               double& out_y) const {
    out_x = x * Matrix[0][0] + y * Matrix[1][0] + Matrix[2][0];
    out_y = x * Matrix[0][1] + y * Matrix[1][1] + Matrix[2][1];
}

void CQB_PostscriptVM_Object_GState::TransformDistance(double dx, double dy, double& out_x,
                                                       double& out_y) const {
    out_x = dx * Matrix[0][0] + dy * Matrix[1][0];
    out_y = dx * Matrix[0][1] + dy * Matrix[1][1];
}

bool CQB_PostscriptVM_Object_GState::ToUser(double x, double y, double& out_x,
                                            double& out_y) const {
    const double det = Matrix[0][0] * Matrix[1][1] - Matrix[0][1] * Matrix[1][0];
    if (det == 0 || !std::isfinite(det)) {
        return false;
    }
    const double px = x - Matrix[2][0];
    const double py = y - Matrix[2][1];
    out_x = (px * Matrix[1][1] - py * Matrix[1][0]) / det;
    out_y = (py * Matrix[0][0] - px * Matrix[0][1]) / det;
    return std::isfinite(out_x) && std::isfinite(out_y);
}

void CQB_PostscriptVM_Object_GState::MoveTo(double x, double y) {
    double dx = 0;
    double dy = 0;
    Transform(x, y, dx, dy);
    MoveToDevice(dx, dy);
}

void CQB_PostscriptVM_Object_GState::MoveToDevice(double x, double y) {
    CurrentX = StartX = x;
    CurrentY = StartY = y;
    Path.MoveTo(x, y);
}

void CQB_PostscriptVM_Object_GState::LineTo(double x, double y) {
    double dx = 0;
    double dy = 0;
    Transform(x, y, dx, dy);
    LineToDevice(dx, dy);
}

void CQB_PostscriptVM_Object_GState::LineToDevice(double x, double y) {
    CurrentX = x;
    CurrentY = y;
    if (CQB_PostscriptVM_SubPath* sub_path = Path.Current()) {
        sub_path->AddPoint(x, y);
    }
}

void CQB_PostscriptVM_Object_GState::CurveTo(double x1, double y1, double x2, double y2, double x3,
                                             double y3) {
    double d[6];
    Transform(x1, y1, d[0], d[1]);
    Transform(x2, y2, d[2], d[3]);
    Transform(x3, y3, d[4], d[5]);
    CurveToDevice(d);
}

void CQB_PostscriptVM_Object_GState::CurveToDevice(const double d[6]) {
    CurrentX = d[4];
    CurrentY = d[5];
    if (CQB_PostscriptVM_SubPath* sub_path = Path.Current()) {
        sub_path->AddCurve(d[0], d[1], d[2], d[3], d[4], d[5]);
    }
}

void CQB_PostscriptVM_Object_GState::CurveToFromCurrent(double x2, double y2, double x3,
                                                        double y3) {
    double d[6];
    Transform(x2, y2, d[2], d[3]);
    Transform(x3, y3, d[4], d[5]);
    CurrentX = d[4];
    CurrentY = d[5];
    CQB_PostscriptVM_SubPath* sub_path = Path.Current();
    if (sub_path == nullptr) {
        return;
    }
    if (sub_path->Points.empty()) {
        d[0] = d[2];
        d[1] = d[3];
    } else {
        // Already in device space: a later change of the matrix does not move it.
        d[0] = sub_path->Points.back().x;
        d[1] = sub_path->Points.back().y;
    }
    sub_path->AddCurve(d[0], d[1], d[2], d[3], d[4], d[5]);
}

void CQB_PostscriptVM_Object_GState::RCurveTo(double dx1, double dy1, double dx2, double dy2,
                                              double dx3, double dy3) {
    const double offsets[6] = {dx1, dy1, dx2, dy2, dx3, dy3};
    double d[6];
    for (int i = 0; i < 6; i += 2) {
        TransformDistance(offsets[i], offsets[i + 1], d[i], d[i + 1]);
        d[i] += CurrentX;
        d[i + 1] += CurrentY;
    }
    CurveToDevice(d);
}

void CQB_PostscriptVM_Object_GState::ClosePath() {
    if (CQB_PostscriptVM_SubPath* sub_path = Path.Current()) {
        sub_path->AddPoint(StartX, StartY);
        sub_path->Closed = 1;
    }
}

bool CQB_PostscriptVM_Object_GState::ChargePath(std::size_t sub_paths, std::size_t points) {
    const std::size_t bytes = sub_paths * kSubPathCost + points * kPointCost;
    if (!Context()->Charge(bytes)) {
        return false;
    }
    path_charged_ += bytes;
    return true;
}

void CQB_PostscriptVM_Object_GState::ClearPath() {
    Context()->Refund(path_charged_);
    path_charged_ = 0;
    Path.Clear(Context()->NextPathSerial());
    // The sub-path the path keeps for reuse stays counted, as one sub-path with its room; where
    // the run's memory has no room for it, it goes.
    if (!Path.HasSpare()) {
        return;
    }
    CQB_PostscriptVM_Interpreter* context = Context();
    if (context->MemoryUsed() + kSpareSubPathCost > context->Limits.memory_bytes) {
        Path.DropSpare();
        return;
    }
    context->Account(kSpareSubPathCost);
    path_charged_ = kSpareSubPathCost;
}
