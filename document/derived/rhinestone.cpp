// Rhinestone layout: the outline walk with its auto-adjusted spacing, the row fill, the stone
// outlines and the tinted stone graphics.
#include "document/derived/rhinestone.h"

#include <algorithm>
#include <cmath>

#include "document/derived/stone_set.h"
#include "document/fills/polygon_clip.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr double kUnitsPerMm = 96 / 25.4;
// Stones closer than the pitch by more than this are refused.
constexpr double kCrowding = 1.5;
constexpr double kRetryStep = 0.1;
// No walk makes more tries than this, whatever the outline's length.
constexpr long kMaxTries = 10'000'000;
// Each placement is checked against every stone placed before it, so a layout whose count
// follows from a file's sizes is refused before any stone is placed beyond this many.
constexpr double kMaxStonesPerLayout = 20'000;
// The adjustment search makes 2 x pitch trial walks; huge stones would make millions.
constexpr double kMaxAdjustSteps = 1'000;

bool finite_positive(double value) {
    return std::isfinite(value) && value > 0;
}

double polyline_length(const CQB_VemoSubPath& sub_path) {
    double length = 0;
    for (std::size_t i = 0; i + 1 < sub_path.nodes.size(); ++i) {
        length += std::hypot(sub_path.nodes[i + 1]->x - sub_path.nodes[i]->x,
                             sub_path.nodes[i + 1]->y - sub_path.nodes[i]->y);
    }
    return length;
}

int channel(double value) {
    return std::clamp(static_cast<int>(value * 255 + 0.5), 0, 255);
}

}  // namespace

bool CQB_VemoRhinestoneSettings::SetSize(double mm) {
    if (!std::isfinite(mm) || mm < kMinStoneMm || mm > kMaxPitchMm) {
        return false;
    }
    sizemm = mm;
    return true;
}

bool CQB_VemoRhinestoneSettings::SetSpacing(double mm) {
    if (!std::isfinite(mm) || mm < 0 || mm > kMaxPitchMm) {
        return false;
    }
    spacingmm = mm;
    return true;
}

bool CQB_VemoRhinestoneSettings::IsUsable() const {
    return std::isfinite(sizemm) && sizemm >= kMinStoneMm && std::isfinite(spacingmm) &&
           spacingmm >= 0 && sizemm + spacingmm <= kMaxPitchMm;
}

bool CQB_VemoRhinestoneSettings::Equals(const CQB_VemoRhinestoneSettings& o) const {
    return sizemm == o.sizemm && spacingmm == o.spacingmm && aat == o.aat && aast == o.aast &&
           fill == o.fill && aa == o.aa && stone == o.stone && outline == o.outline &&
           fill_pat == o.fill_pat && sizemm_f == o.sizemm_f && spacingmm_f == o.spacingmm_f &&
           out_sz == o.out_sz && out_szmm == o.out_szmm && fade_l == o.fade_l &&
           fade_gap1 == o.fade_gap1 && fade_a == o.fade_a && stag == o.stag && org == o.org &&
           orgx == o.orgx && orgy == o.orgy && ang_f == o.ang_f && corner == o.corner &&
           corner_f == o.corner_f && aa_f == o.aa_f && aat_f == o.aat_f && aast_f == o.aast_f;
}

void TintStoneGraphic(CQB_VemoObject* graphic, const CQB_Color& color) {
    if (graphic == nullptr) {
        return;
    }
    CQB_Color tint = color;
    if (tint.model == CQB_Color::kModelCmyk) {
        CmykToRgb(tint.cyan, tint.magenta, tint.yellow, tint.black, tint.red, tint.green,
                  tint.blue);
    }
    const int tr = channel(tint.red), tg = channel(tint.green), tb = channel(tint.blue);
    for (auto& child : graphic->children) {
        CQB_Color own = child->fill_color;
        if (own.model == CQB_Color::kModelCmyk) {
            CmykToRgb(own.cyan, own.magenta, own.yellow, own.black, own.red, own.green, own.blue);
        }
        const int r = channel(own.red), g = channel(own.green), b = channel(own.blue);
        if (r == 255 && g == 255 && b == 255) {
            continue;
        }
        CQB_Color mixed;
        mixed.SetRgb(((r + tr) / 2) / 255.0, ((g + tg) / 2) / 255.0, ((b + tb) / 2) / 255.0);
        child->fill_color = mixed;
    }
}

CQB_VemoObjectRhinestone::CQB_VemoObjectRhinestone() {
    kind = kKindRhinestone;
}

CQB_VemoObjectRhinestone::~CQB_VemoObjectRhinestone() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectRhinestone::NewInstance() const {
    return std::make_unique<CQB_VemoObjectRhinestone>();
}

bool CQB_VemoObjectRhinestone::IsCuttable() const {
    return visible && cutdraw_type != kPrintCutPrint && cutdraw_type != kCutDrawNone &&
           (!path_list.subPaths.empty() || single);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectRhinestone::Duplicate(
    std::uint32_t copy_flags, std::uint32_t attribute_flags) const {
    std::unique_ptr<CQB_VemoObject> copy =
        CQB_VemoObjectShape::Duplicate(copy_flags, attribute_flags);
    auto* layout = static_cast<CQB_VemoObjectRhinestone*>(copy.get());
    // Copying the colours rebuilt the copy's (still empty) stone outlines: copy them again.
    layout->path_list.Clear();
    if (copy_flags & kCopyGeometry) {
        layout->path_list.AppendCopiesFrom(&path_list, 0);
        layout->path_list.UpdateBounds();
        layout->SetTransform(transform, 4);
    } else {
        layout->RefreshGeometry(0);
    }
    layout->stones = stones;
    layout->fill_stones = fill_stones;
    layout->pitch = pitch;
    layout->pitch_f = pitch_f;
    std::copy(std::begin(spacing), std::end(spacing), std::begin(layout->spacing));
    layout->diameter = diameter;
    layout->diameter_f = diameter_f;
    layout->stone_graphic =
        stone_graphic ? stone_graphic->Duplicate(kCopyGeometry, 0xffff) : nullptr;
    layout->fill_stone_graphic =
        fill_stone_graphic ? fill_stone_graphic->Duplicate(kCopyGeometry, 0xffff) : nullptr;
    layout->graphic_offset_x = graphic_offset_x;
    layout->graphic_offset_y = graphic_offset_y;
    layout->settings = settings;
    layout->fill_type = fill_type;
    layout->fill_color = fill_color;
    layout->stroke_type = stroke_type;
    layout->stroke_color = stroke_color;
    layout->single = single;
    return copy;
}

int CQB_VemoObjectRhinestone::CountStones() const {
    return static_cast<int>(stones.size() + fill_stones.size());
}

int CQB_VemoObjectRhinestone::CountOutlineStones() const {
    return static_cast<int>(stones.size());
}

int CQB_VemoObjectRhinestone::CountFillStones() const {
    return static_cast<int>(fill_stones.size());
}

const CQB_VemoRhinestoneSettings* CQB_VemoObjectRhinestone::GetRhinestoneSettings() const {
    return &settings;
}

bool CQB_VemoObjectRhinestone::TryPlaceStone(double x, double y, std::vector<Box>& list,
                                             bool check_stones) {
    const double reach = pitch - kCrowding;
    auto crowds = [&](const std::vector<Box>& boxes) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const Box& box) {
            return std::hypot((box.x1 + box.x2) / 2 - x, (box.y1 + box.y2) / 2 - y) < reach;
        });
    };
    if (crowds(list) || (check_stones && &list != &stones && crowds(stones))) {
        return false;
    }
    const double r = diameter / 2;
    list.push_back({x - r, y - r, x + r, y + r});
    return true;
}

double CQB_VemoObjectRhinestone::walk(const CQB_VemoSubPath& sub_path, double adjustment,
                                      bool trial) {
    std::vector<Box>& into = trial ? trial_stones : stones;
    const auto& nodes = sub_path.nodes;
    if (nodes.empty()) {
        return 0;
    }
    // A target below the retry step could not move the walk on.
    const double base_target = std::max(pitch + adjustment, kRetryStep);
    double target = base_target;
    double placed = 0, total = 0;
    TryPlaceStone(nodes[0]->x, nodes[0]->y, into, trial);
    double need = target;
    long tries = 0;
    for (size_t i = 0; i + 1 < nodes.size() && tries < kMaxTries; ++i) {
        const double ax = nodes[i]->x, ay = nodes[i]->y;
        const double dx = nodes[i + 1]->x - ax, dy = nodes[i + 1]->y - ay;
        const double length = std::hypot(dx, dy);
        total += length;
        double at = 0;
        while (length - at >= need && tries < kMaxTries &&
               into.size() < static_cast<std::size_t>(kMaxStonesPerLayout)) {
            ++tries;
            at += need;
            const double t = at / length;
            if (TryPlaceStone(ax + t * dx, ay + t * dy, into, trial)) {
                placed += target;
                target = base_target;
                need = target;
            } else {
                target += kRetryStep;
                need = kRetryStep;
            }
        }
        need -= length - at;
    }
    return std::abs(total - placed - base_target);
}

double CQB_VemoObjectRhinestone::FindSpacingAdjustment(const CQB_VemoSubPath& sub_path) {
    if (sub_path.nodes.size() < 2) {
        return 0;
    }
    const int n = static_cast<int>(std::min(2 * pitch, kMaxAdjustSteps));
    if (n < 1) {
        return 0;
    }
    const double delta = std::clamp(settings.aat, 0, 100) / 100.0 * pitch / n;
    std::vector<double> candidates;
    if (settings.aast == 0 || settings.aast == 1) {
        for (int i = 0; i < n; ++i) {
            candidates.push_back(-i * delta);
        }
    }
    if (settings.aast == 0) {
        for (int i = 1; i <= n; ++i) {
            candidates.push_back(i * delta);
        }
    } else if (settings.aast == 2) {
        for (int i = 0; i < n; ++i) {
            candidates.push_back(i * delta);
        }
    }
    double best = 0, best_error = -1;
    for (double o : candidates) {
        trial_stones.clear();
        const double error = walk(sub_path, o, true);
        if (best_error < 0 || error < best_error) {
            best = o;
            best_error = error;
        }
        if (error < 1) {
            break;
        }
    }
    trial_stones.clear();
    return best;
}

bool CQB_VemoObjectRhinestone::fill_layout() {
    using namespace tarnix::document;
    const std::vector<ClipEdge> edges = outline_edges(*work_outline);
    const Box& box = work_outline->GetBounds();
    const double h = box.y2 - box.y1;
    const double rows = std::floor(h / pitch);
    if (!(rows + 1 <= kMaxStonesPerLayout)) {
        return false;
    }
    const int m = static_cast<int>(rows);
    // A region lower than the pitch gets one row; the rows otherwise span the height less 2 at
    // either end.
    const double row_step = m > 0 ? (h - 2 - 2 - m * pitch) / m + pitch : 0;
    struct Run {
        double x0, y, step;
        int count;
    };
    // Every candidate is counted before the first stone is tried.
    std::vector<Run> runs;
    double candidates = 0;
    std::vector<double> scratch;
    std::vector<ClipPiece> pieces;
    for (int row = 0; row <= m; ++row) {
        const double y = box.y1 + 2 + row * row_step;
        pieces.clear();
        clip_to_outline(edges, {box.x2 + 48, y}, {box.x1 - 48, y}, scratch, &pieces);
        for (const ClipPiece& piece : pieces) {
            const double length = std::abs(piece.to.x - piece.from.x);
            const double k = std::floor(length / pitch);
            candidates += k + 1;
            if (!(candidates <= kMaxStonesPerLayout)) {
                return false;
            }
            const double step = k > 0 ? (length - k * pitch) / k + pitch : 0;
            runs.push_back({std::min(piece.from.x, piece.to.x), y, step, static_cast<int>(k)});
        }
    }
    for (const Run& run : runs) {
        for (int i = 0; i <= run.count; ++i) {
            TryPlaceStone(run.x0 + i * run.step, run.y, stones, false);
        }
    }
    return true;
}

bool CQB_VemoObjectRhinestone::UpdateRhinestoneObject(std::uint32_t flags) {
    if (flags & 1) {
        return true;
    }
    return Build(stone_source, &settings);
}

bool CQB_VemoObjectRhinestone::Layout() {
    settings.sizemm_f = settings.sizemm;
    settings.spacingmm_f = settings.spacingmm;
    ClearPaths();
    stones.clear();
    diameter = diameter_f = settings.sizemm * kUnitsPerMm;
    const double s = settings.spacingmm * kUnitsPerMm;
    std::fill(std::begin(spacing), std::end(spacing), s);
    pitch = pitch_f = diameter + s;
    if (!settings.IsUsable() || !finite_positive(pitch) || !work_outline) {
        return false;
    }
    if (settings.fill) {
        if (!fill_layout()) {
            stones.clear();
            return false;
        }
    } else {
        // Along a clear stretch stones stand a pitch apart: an outline long enough for more
        // stones than a layout may hold is refused before the first walk. The walks also stop
        // at the cap, as a shrinking adjustment can bring stones closer than a pitch.
        double candidates = 0;
        for (const auto& slot : work_outline->path_list.subPaths) {
            candidates += polyline_length(*slot) / pitch + 1;
        }
        if (!(candidates <= kMaxStonesPerLayout)) {
            return false;
        }
        for (const auto& slot : work_outline->path_list.subPaths) {
            const double o = settings.aa ? FindSpacingAdjustment(*slot) : 0;
            walk(*slot, o, false);
        }
    }
    PrepareStoneGraphics(0x3);
    return true;
}

bool CQB_VemoObjectRhinestone::Build(CQB_VemoObject* source,
                                     const CQB_VemoRhinestoneSettings* given) {
    stone_source = source;
    source_object = source;
    if (source == nullptr || given == nullptr || !given->IsUsable()) {
        return false;
    }
    SetTransform(CQB_Matrix3x3{}, kTransformKeep | 1);
    ClearPaths();
    stones.clear();
    if (given != &settings) {
        settings = *given;
    }
    work_outline = std::make_unique<CQB_VemoObjectShape>();
    for (const auto& slot : source->GetEffectivePathList(4)->subPaths) {
        if (auto flat = slot->FlattenToLines(5.0, 1.0, false)) {
            work_outline->path_list.AddSubPath(std::move(flat));
        }
    }
    if (work_outline->path_list.subPaths.empty()) {
        return false;
    }
    work_outline->path_list.UpdateBounds();
    work_outline->UpdateBoundsFromPaths();
    source->CopyAttributesTo(this, kAttrStroke | kAttrFill);
    return Layout();
}

void CQB_VemoObjectRhinestone::add_stone_outlines() {
    const double k = 4.0 / 3.0 * (std::sqrt(2.0f) - 1);
    for (const Box& b : stones) {
        const double cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
        const double rx = (b.x2 - b.x1) / 2, ry = (b.y2 - b.y1) / 2;
        auto circle = std::make_unique<CQB_VemoSubPath>();
        circle->MoveTo(b.x1, cy);
        circle->CurveTo(b.x1, cy - k * ry, cx - k * rx, b.y1, cx, b.y1);
        circle->CurveTo(cx + k * rx, b.y1, b.x2, cy - k * ry, b.x2, cy);
        circle->CurveTo(b.x2, cy + k * ry, cx + k * rx, b.y2, cx, b.y2);
        circle->CurveTo(cx - k * rx, b.y2, b.x1, cy + k * ry, b.x1, cy);
        circle->Close();
        circle->UpdateBounds();
        path_list.AddSubPath(std::move(circle));
    }
    path_list.UpdateBounds();
    UpdateBoundsFromPaths();
}

void CQB_VemoObjectRhinestone::PrepareStoneGraphics(unsigned flags) {
    if (settings.stone == nullptr || !settings.stone->shape) {
        return;
    }
    const CQB_VemoObject& shape = *settings.stone->shape;
    // Always from the untouched shape: tinting a tinted graphic would drift with every change.
    if (flags & 0x1) {
        stone_graphic = shape.Duplicate(kCopyGeometry, 0xffff);
    }
    if (flags & 0x2) {
        fill_stone_graphic = shape.Duplicate(kCopyGeometry, 0xffff);
    }
    TintStoneGraphic(stone_graphic.get(), fill_color);
    if (!(flags & 0x1) || stones.empty() || !stone_graphic) {
        return;
    }
    const Box& first = stones.front();
    const double stone_w = (first.x2 - first.x1) / 96;
    const double stone_h = (first.y2 - first.y1) / 96;
    double w = 0, h = 0;
    stone_graphic->GetSize(&w, &h);
    double nw = stone_w, nh = stone_h;
    if (std::wstring(shape.name.c_str() ? shape.name.c_str() : L"") == kSquareStoneName) {
        const double diagonal = std::hypot(w, h);
        if (diagonal > 0) {
            nw = stone_w * w / diagonal;
            nh = stone_w * h / diagonal;
        }
    } else if (w > 0 && h > 0) {
        const double scale = std::min(stone_w / w, stone_h / h);
        nw = w * scale;
        nh = h * scale;
    }
    stone_graphic->SetSize(nw, nh);
    stone_graphic->SetPosition((stone_w - nw) / 2, (stone_h - nh) / 2);
    graphic_offset_x = (stone_w - nw) / 2;
    graphic_offset_y = -nh / 2;
    add_stone_outlines();
}

void CQB_VemoObjectRhinestone::SetFillColor(const CQB_Color& color) {
    CQB_VemoObjectShape::SetFillColor(color);
    ClearPaths();
    PrepareStoneGraphics(0x3);
    RefreshGeometry(0);
}

void CQB_VemoObjectRhinestone::SetStrokeColor(const CQB_Color& color) {
    CQB_VemoObjectShape::SetStrokeColor(color);
    ClearPaths();
    PrepareStoneGraphics(0x1);
    RefreshGeometry(0);
}

void CQB_VemoObjectRhinestone::StretchBy(double sx, double sy, std::uint32_t flags) {
    const double s = std::abs(sx - 1) >= std::abs(sy - 1) ? sx : sy;
    CQB_VemoObjectShape::StretchBy(s, s, flags);
}

bool CQB_VemoObjectRhinestone::AttachStonePath(std::unique_ptr<CQB_VemoObject>& given_template,
                                               std::unique_ptr<CQB_VemoSubPath>& sub_path) {
    if (given_template == nullptr || sub_path == nullptr) {
        return false;
    }
    given_template->CopyAttributesTo(this, kAttrStroke | kAttrFill);
    if (const CQB_VemoRhinestoneSettings* given = given_template->GetRhinestoneSettings()) {
        settings = *given;
    }
    ClearPaths();
    stones.clear();
    fill_stones.clear();
    sub_path->UpdateBounds();
    // The sub-path is the stone itself; the stone lists stay empty so nothing adds outlines.
    path_list.AddSubPath(std::move(sub_path));
    path_list.UpdateBounds();
    UpdateBoundsFromPaths();
    diameter = settings.sizemm * kUnitsPerMm;
    diameter_f = settings.sizemm_f * kUnitsPerMm;
    pitch = diameter + settings.spacingmm * kUnitsPerMm;
    pitch_f = diameter_f + settings.spacingmm_f * kUnitsPerMm;
    stone_template = std::move(given_template);
    PrepareStoneGraphics(0x3);
    return true;
}

void CQB_VemoObjectRhinestone::SetRhinestoneSettings(const CQB_VemoRhinestoneSettings* given) {
    if (given == nullptr || !given->IsUsable()) {
        return;
    }
    settings = *given;
    double x = 0, y = 0;
    GetPosition(&x, &y);
    ClearPaths();
    stones.clear();
    fill_stones.clear();
    diameter = diameter_f = settings.sizemm * kUnitsPerMm;
    pitch = pitch_f = diameter + settings.spacingmm * kUnitsPerMm;
    TryPlaceStone(x * 96 + diameter / 2, y * 96 + diameter / 2, stones, false);
    PrepareStoneGraphics(0x3);
    SetPosition(x, y);
}
