// The path object: a flattened guide with projection and distance walks for text on a path.
#include "document/objects/path_object.h"

#include <cmath>

#include "document/objects/object_render.h"

namespace {

constexpr double kFlattenStep = 5.0;
constexpr double kProjectTolerance = 4.0;

// Segment lengths along the walk are kept in single precision, as stored layouts expect.
double segment_length(const CQB_VemoPathNode& a, const CQB_VemoPathNode& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

CQB_Point<double> along(const CQB_VemoPathNode& a, const CQB_VemoPathNode& b, double length,
                        double offset) {
    if (length == 0) {
        return {a.x, a.y};
    }
    const double t = offset / length;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

CQB_VemoObjectPath::CQB_VemoObjectPath() {
    kind = kKindPath;
}

CQB_VemoObjectPath::~CQB_VemoObjectPath() {
    // The guide may go before its text (a pair deletes its children in order): the text must not
    // keep pointing here.
    if (owner_text != nullptr && owner_text->text_path_link == this) {
        owner_text->text_path_link = nullptr;
    }
}

bool CQB_VemoObjectPath::IsCuttable() const {
    return false;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectPath::NewInstance() const {
    return std::make_unique<CQB_VemoObjectPath>();
}

bool CQB_VemoObjectPath::Draw(CQB_DrawContext& ctx, std::uint32_t, const CQB_Color* given,
                              const CQB_Color* given2) {
    return CQB_VemoObjectShape::Draw(ctx, ~static_cast<std::uint32_t>(DRAW_FILL), given, given2);
}

void CQB_VemoObjectPath::UpdateTextPathLink() {}

void CQB_VemoObjectPath::SetDash(const CQB_VemoLineStyle*) {}

void CQB_VemoObjectPath::SetRhinestoneSettings(const CQB_VemoRhinestoneSettings*) {}

void CQB_VemoObjectPath::SetLatticeSettings(const CQB_VemoLatticeSettings*) {}

bool CQB_VemoObjectPath::SetPatternObject(const CQB_VemoPatternFill*) {
    return true;
}

bool CQB_VemoObjectPath::SetSource(const CQB_VemoObject* source) {
    if (source == nullptr) {
        return false;
    }
    CQB_VemoObject* text = owner_text;
    CQB_VemoObject::ClearContents();
    owner_text = text;
    source_outline = source;
    const CQB_VemoPathList* outline = source->GetEffectivePathList(kEffectiveAll);
    if (outline->subPaths.size() != 1) {
        return false;
    }
    path_list.Clear();
    if (auto flat = outline->subPaths.front()->FlattenToLines(kFlattenStep, 1.0, false)) {
        path_list.AddSubPath(std::move(flat));
    }
    UpdateBoundsFromPaths();
    if (auto* follower = dynamic_cast<tarnix::document::PathFollower*>(owner_text)) {
        follower->Relayout();
    }
    return true;
}

bool CQB_VemoObjectPath::ProjectPoint(double x, double y, double* distance) const {
    if (path_list.subPaths.size() != 1) {
        return false;
    }
    const auto& nodes = path_list.subPaths.front()->nodes;
    const CQB_Point<double> p{x * kInternalUnitsPerInch, y * kInternalUnitsPerInch};
    const CQB_VemoPathNode* previous = nullptr;
    double walked = 0;
    double best = 999999;
    double best_along = 0;
    // The nearest segment wins, not the first one that comes close enough.
    for (const auto& entry : nodes) {
        const CQB_VemoPathNode* node = entry.get();
        if (node->IsControl()) {
            continue;
        }
        if (previous == nullptr) {
            previous = node;
            continue;
        }
        const double dx = node->x - previous->x;
        const double dy = node->y - previous->y;
        const double length2 = dx * dx + dy * dy;
        double t = 0;
        if (length2 != 0) {
            t = ((p.x - previous->x) * dx + (p.y - previous->y) * dy) / length2;
            t = std::fmin(std::fmax(t, 0.0), 1.0);
        }
        const double gap = std::hypot(p.x - (previous->x + t * dx), p.y - (previous->y + t * dy));
        if (gap < best) {
            best = gap;
            best_along = walked + t * std::sqrt(length2);
        }
        walked += segment_length(*previous, *node);
        previous = node;
    }
    if (best < kProjectTolerance) {
        *distance = best_along;
        return true;
    }
    *distance = walked;
    return false;
}

bool CQB_VemoObjectPath::PointAtDistance(double distance, CQB_Point<double>* point,
                                         CQB_Point<double>* direction) const {
    if (path_list.subPaths.size() != 1) {
        return false;
    }
    const CQB_VemoSubPath& sub_path = *path_list.subPaths.front();
    const auto& nodes = sub_path.nodes;
    if (nodes.size() < 2) {
        return false;
    }
    double sum = 0;
    // One segment further along; true when the distance falls on it.
    const auto step = [&](const CQB_VemoPathNode& from, const CQB_VemoPathNode& to) {
        const double length = segment_length(from, to);
        sum += length;
        if (sum > distance) {
            *point = along(from, to, length, distance - (sum - length));
            *direction = {to.x, to.y};
            return true;
        }
        return false;
    };
    const auto walk_nodes = [&] {
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            if (step(*nodes[i - 1], *nodes[i])) {
                return true;
            }
        }
        return false;
    };
    if (walk_nodes()) {
        return true;
    }
    const CQB_VemoPathNode& first = *nodes.front();
    const CQB_VemoPathNode& last = *nodes.back();
    // Later passes of a wrapping walk start with the segment from the last node to the first.
    const double cycle = sum + segment_length(last, first);
    if (sub_path.closed && wraps && cycle > 0) {
        if (distance - sum >= cycle) {
            sum += std::floor((distance - sum) / cycle) * cycle;
        }
        for (std::size_t pass = 0; pass < 2; ++pass) {
            if (step(last, first) || walk_nodes()) {
                return true;
            }
        }
    }
    // Past the end, or a guide of no length: one unit short of the last node.
    const CQB_VemoPathNode& before = *nodes[nodes.size() - 2];
    const double length = segment_length(before, last);
    *point =
        length != 0 ? along(before, last, length, length - 1) : CQB_Point<double>{last.x, last.y};
    *direction = {last.x, last.y};
    return true;
}
