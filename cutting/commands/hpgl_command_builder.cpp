// The HPGL builder: bounds, the open cut path, and a command of the family for every other call.
#include "cutting/commands/hpgl_command_builder.h"

#include <algorithm>
#include <cmath>

#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "document/objects/object.h"
#include "geometry/kit/box.h"
#include "geometry/kit/cubic_bezier.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

// Control points this close to their ends make a cubic a line.
constexpr double kStraightCubic = 0.05;

bool within(double a, double b, double limit) {
    return std::fabs(a - b) < limit;
}

}  // namespace

CQB_VemoHpglCommandBuilder::CQB_VemoHpglCommandBuilder(CQB_VemoCutterSettings* model)
    : CQB_VemoCommandBuilderBase(model) {}

CQB_VemoHpglCommandBuilder::~CQB_VemoHpglCommandBuilder() {
    CQB_VemoHpglCommandBuilder::Clear();
}

void CQB_VemoHpglCommandBuilder::Clear() {
    list.Clear();
    bounds_points = 0;
}

bool CQB_VemoHpglCommandBuilder::Begin() {
    Clear();
    bounds = {};
    return true;
}

void CQB_VemoHpglCommandBuilder::BeginBlackout() {
    list.Append(std::make_unique<CQB_VemoHpglCommandCutBeginBlackout>());
}

void CQB_VemoHpglCommandBuilder::EndBlackout() {
    list.Append(std::make_unique<CQB_VemoHpglCommandCutEndBlackout>());
}

void CQB_VemoHpglCommandBuilder::BeginPierce() {
    pierce_mode = true;
    list.Append(std::make_unique<CQB_VemoHpglCommandCutBeginPierce>());
}

void CQB_VemoHpglCommandBuilder::EndPierce() {
    pierce_mode = false;
    list.Append(std::make_unique<CQB_VemoHpglCommandCutEndPierce>());
}

void CQB_VemoHpglCommandBuilder::SetColor(int colour) {
    list.Append(std::make_unique<CQB_VemoHpglCommandSetColor>(colour));
}

void CQB_VemoHpglCommandBuilder::AddEngraveImage(CQB_VemoObject* image, CQB_VemoCutter* cutter) {
    list.Append(std::make_unique<CQB_VemoHpglCommandEngraveImage>(image));
    if (image == nullptr || cutter == nullptr) {
        return;
    }
    CQB_VemoPathList* paths = image->GetPathList();
    if (paths == nullptr || paths->subPaths.empty() || paths->subPaths.front() == nullptr) {
        return;
    }
    for (const auto& node : paths->subPaths.front()->nodes) {
        double x = 0, y = 0;
        cutter->MapToDevice(node->x, node->y, &x, &y);
        cutter->MirrorForDevice(&x, &y);
        add_to_bounds(x, y);
    }
}

void CQB_VemoHpglCommandBuilder::SetPassCount(int passes) {
    list.Append(std::make_unique<CQB_VemoHpglCommandMultiCutPass>(passes));
}

bool CQB_VemoHpglCommandBuilder::MarkPassStart(int pass) {
    if (path == nullptr || last_point < 0 || static_cast<std::size_t>(last_point) >= path->input.size()) {
        return false;
    }
    CQB_VemoHpglPoint& p = path->input[static_cast<std::size_t>(last_point)];
    p.flags |= CQB_VemoHpglPoint::kPassStart;
    p.pass = pass;
    return true;
}

void CQB_VemoHpglCommandBuilder::SetZDepth(int depth) {
    list.Append(std::make_unique<CQB_VemoHpglCommandSetZDepth>(depth));
}

void CQB_VemoHpglCommandBuilder::SetMaterialPreset(CQB_VemoCutMaterialPreset* preset) {
    material_preset = preset;
    list.Append(std::make_unique<CQB_VemoHpglCommandMaterialPreset>(preset));
}

void CQB_VemoHpglCommandBuilder::SetToolData(CQB_VemoCutterSettingsToolData* tool) {
    list.Append(std::make_unique<CQB_VemoHpglCommandCutToolData>(tool));
    CQB_VemoCommandBuilderBase::SetToolData(tool);
}

void CQB_VemoHpglCommandBuilder::ActionDraw() {
    list.Append(std::make_unique<CQB_VemoHpglCommandCutActionDraw>());
}

void CQB_VemoHpglCommandBuilder::ActionCut() {
    list.Append(std::make_unique<CQB_VemoHpglCommandCutActionCut>());
}

void CQB_VemoHpglCommandBuilder::ActionScore() {
    list.Append(std::make_unique<CQB_VemoHpglCommandCutActionScore>());
}

void CQB_VemoHpglCommandBuilder::ActionFlexCutSumma() {
    list.Append(std::make_unique<CQB_VemoHpglCommandCutActionFlexCutSumma>());
}

void CQB_VemoHpglCommandBuilder::ActionFlexCutDav() {
    list.Append(std::make_unique<CQB_VemoHpglCommandCutActionFlexCutDav>());
}

void CQB_VemoHpglCommandBuilder::ActionCreasing() {
    list.Append(std::make_unique<CQB_VemoHpglCommandCutActionCreasing>());
}

void CQB_VemoHpglCommandBuilder::add_to_bounds(double x, double y) {
    if (bounds_points <= 0) {
        bounds = {x, y, x, y};
    } else {
        bounds.min_x = std::min(bounds.min_x, x);
        bounds.min_y = std::min(bounds.min_y, y);
        bounds.max_x = std::max(bounds.max_x, x);
        bounds.max_y = std::max(bounds.max_y, y);
    }
    ++bounds_points;
}

CQB_VemoHpglCommandCutPath& CQB_VemoHpglCommandBuilder::open_path() {
    if (path == nullptr) {
        path = std::make_unique<CQB_VemoHpglCommandCutPath>();
    }
    return *path;
}

void CQB_VemoHpglCommandBuilder::MoveTo(double x, double y) {
    add_to_bounds(x, y);
    last_point = CQB_VemoHpglCommandCutPath::kNone;
    list.Append(std::make_unique<CQB_VemoHpglCommandMove>(x, y));
}

void CQB_VemoHpglCommandBuilder::LineTo(double x0, double y0, double x1, double y1) {
    add_to_bounds(x1, y1);
    if (!pierce_mode && within(x1, x0, 1) && within(y1, y0, 1)) {
        return;
    }
    CQB_VemoHpglCommandCutPath& p = open_path();
    last_point = pierce_mode ? p.AddPiercePoint(x1, y1) : p.AddLine(x0, y0, x1, y1);
}

void CQB_VemoHpglCommandBuilder::CurveTo(double x0, double y0, double x1, double y1, double x2,
                                         double y2, double x3, double y3) {
    if (within(x1, x0, kStraightCubic) && within(y1, y0, kStraightCubic) &&
        within(x2, x3, kStraightCubic) && within(y2, y3, kStraightCubic)) {
        LineTo(x0, y0, x3, y3);
        return;
    }
    const CQB_VemoCubicBezier curve{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    tarnix::geometry::Box box;
    curve.ComputeBounds(&box);
    add_to_bounds(box.x1, box.y1);
    add_to_bounds(box.x2, box.y2);
    if (within(x3, x0, 1) && within(y3, y0, 1) && within(x2, x1, 1) && within(y2, y1, 1) &&
        within(x1, x0, 1) && within(y1, y0, 1)) {
        return;
    }
    const bool has_model = settings != nullptr;
    const int step = has_model ? settings->GetCurveStep() : 20;
    const double resolution = has_model ? settings->base_resolution : 1016;
    last_point = open_path().AddCurve(x0, y0, x1, y1, x2, y2, x3, y3, step, knife, resolution);
}

void CQB_VemoHpglCommandBuilder::EndPath(bool closed) {
    // The marked point lives in the path handed on below.
    last_point = CQB_VemoHpglCommandCutPath::kNone;
    if (path == nullptr) {
        return;
    }
    std::unique_ptr<CQB_VemoHpglCommandCutPath> done = std::move(path);
    if (done->input.size() < 2) {
        return;
    }
    done->closed = closed;
    list.Append(std::move(done));
}

void CQB_VemoHpglCommandBuilder::Mirror(bool flip_y, bool flip_x, double centre_x,
                                        double centre_y) {
    if (flip_y || flip_x) {
        list.Mirror(flip_y, flip_x, centre_x, centre_y);
    }
}

void CQB_VemoHpglCommandBuilder::MirrorAboutCentre(bool flip_y, bool flip_x) {
    if (flip_y || flip_x) {
        list.Mirror(flip_y, flip_x, (bounds.max_x - bounds.min_x) * 0.5 + bounds.min_x,
                    (bounds.max_y - bounds.min_y) * 0.5 + bounds.min_y);
    }
}

int CQB_VemoHpglCommandBuilder::GetCommandCount() {
    return static_cast<int>(list.GetCommands().size());
}
