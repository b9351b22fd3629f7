// Nesting layouts: comparison of passes and the Clipper check that no two placed parts overlap.
#include "operations/nesting/nest_layout.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace {

// Lengths (internal units) closer than this are the same: the grid's roundings.
constexpr double kSameLength = 1e-6;

using Polygon = CQB_VemoObjectUtilsNest_ObjectClipper;

constexpr double kClipperLimit = 4.0e18;

struct IntBox {
    ClipperLib::cInt x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty = true;
};

IntBox box_of(const ClipperLib::Paths& paths) {
    IntBox box;
    for (const auto& path : paths) {
        for (const auto& p : path) {
            if (box.empty) {
                box = {p.X, p.Y, p.X, p.Y, false};
                continue;
            }
            box.x1 = std::min(box.x1, p.X);
            box.y1 = std::min(box.y1, p.Y);
            box.x2 = std::max(box.x2, p.X);
            box.y2 = std::max(box.y2, p.Y);
        }
    }
    return box;
}

bool boxes_meet(const IntBox& a, const IntBox& b) {
    return !a.empty && !b.empty && a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

bool has_area(const ClipperLib::Paths& paths) {
    for (const auto& path : paths) {
        if (path.size() >= 3 && ClipperLib::Area(path) != 0) {
            return true;
        }
    }
    return false;
}

// False when Clipper refuses or throws; `result` then means nothing.
bool clip(ClipperLib::ClipType type, const ClipperLib::Paths& subject,
          const ClipperLib::Paths& clip_paths, ClipperLib::Paths* result) {
    result->clear();
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        clipper.AddPaths(clip_paths, ClipperLib::ptClip, true);
        return clipper.Execute(type, *result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

ClipperLib::Paths NestPathRegion(const ClipperLib::Path& path) {
    ClipperLib::Paths region;
    if (path.size() < 3) {
        return region;
    }
    try {
        // Cleaning may leave a polygon crossing itself; its region is what it covers.
        ClipperLib::SimplifyPolygon(path, region, ClipperLib::pftNonZero);
    } catch (const std::exception&) {
        region.clear();
    }
    return region;
}

bool NestPathsMeet(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    if (!boxes_meet(box_of(a), box_of(b))) {
        return false;
    }
    ClipperLib::Paths common;
    return !clip(ClipperLib::ctIntersection, a, b, &common) || has_area(common);
}

bool NestPathsInside(const ClipperLib::Paths& part, const ClipperLib::Paths& material) {
    ClipperLib::Paths outside;
    return clip(ClipperLib::ctDifference, part, material, &outside) && !has_area(outside);
}

double CQB_VemoNestLayout::Density(double materialHeight) const {
    const double used = Width() * materialHeight;
    if (placed.empty() || !(used > 0) || !std::isfinite(used)) {
        return 0;
    }
    return placedArea / used;
}

bool IsBetterNestLayout(const CQB_VemoNestLayout& a, const CQB_VemoNestLayout& b) {
    if (a.placed.size() != b.placed.size()) {
        return a.placed.size() > b.placed.size();
    }
    // The material a layout uses is its length along the strip, at the material's full height.
    if (std::fabs(a.Width() - b.Width()) > kSameLength) {
        return a.Width() < b.Width();
    }
    if (a.score != b.score) {
        return a.score < b.score;
    }
    return a.pass < b.pass;
}

ClipperLib::Path PlacedNestPath(const Polygon& part, const CQB_VemoNestPlacedPart& placement) {
    ClipperLib::Path path;
    if (part.points == nullptr) {
        return path;
    }
    const double a = placement.rotation * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    path.reserve(part.points->size());
    for (const auto& p : *part.points) {
        const double x = (p->x * c - p->y * s + placement.offsetX) * Polygon::kIntScale + 0.5;
        const double y = (p->x * s + p->y * c + placement.offsetY) * Polygon::kIntScale + 0.5;
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kClipperLimit ||
            std::fabs(y) > kClipperLimit) {
            return {};
        }
        path.emplace_back(static_cast<ClipperLib::cInt>(std::floor(x)),
                          static_cast<ClipperLib::cInt>(std::floor(y)));
    }
    return path;
}

int VerifyNestLayout(const Polygon& material, const std::vector<const Polygon*>& parts,
                     CQB_VemoNestLayout* layout) {
    ClipperLib::Paths material_paths(1);
    material.ToIntPath(&material_paths[0]);

    struct Kept {
        ClipperLib::Paths paths;
        IntBox box;
    };
    std::vector<Kept> kept;
    std::vector<CQB_VemoNestPlacedPart> good;
    std::vector<std::int32_t> failed;
    for (const CQB_VemoNestPlacedPart& placement : layout->placed) {
        const Polygon* part = placement.index >= 0 &&
                                      placement.index < static_cast<std::int32_t>(parts.size())
                                  ? parts[placement.index]
                                  : nullptr;
        bool ok = part != nullptr;
        ClipperLib::Paths region;
        if (ok) {
            const ClipperLib::Path path = PlacedNestPath(*part, placement);
            ok = path.size() >= 3;
            region = NestPathRegion(path);
        }
        const IntBox box = box_of(region);
        ClipperLib::Paths outside;
        // The part must lie inside the material: nothing of it may be left after the cut.
        if (ok && (!clip(ClipperLib::ctDifference, region, material_paths, &outside) ||
                   has_area(outside))) {
            ok = false;
        }
        for (std::size_t k = 0; ok && k < kept.size(); ++k) {
            if (!boxes_meet(box, kept[k].box)) {
                continue;
            }
            ClipperLib::Paths common;
            if (!clip(ClipperLib::ctIntersection, region, kept[k].paths, &common) ||
                has_area(common)) {
                ok = false;
            }
        }
        if (!ok) {
            failed.push_back(placement.index);
            continue;
        }
        kept.push_back({std::move(region), box});
        good.push_back(placement);
    }

    layout->placed = std::move(good);
    layout->unplaced.insert(layout->unplaced.end(), failed.begin(), failed.end());
    std::sort(layout->unplaced.begin(), layout->unplaced.end());
    layout->verificationFailures += static_cast<std::int32_t>(failed.size());

    bool first = true;
    layout->placedArea = 0;
    layout->x1 = layout->y1 = layout->x2 = layout->y2 = 0;
    for (const CQB_VemoNestPlacedPart& placement : layout->placed) {
        const Polygon* part = parts[placement.index];
        const ClipperLib::Path path = PlacedNestPath(*part, placement);
        layout->placedArea += std::fabs(ClipperLib::Area(path)) /
                              (Polygon::kIntScale * Polygon::kIntScale);
        for (const auto& p : path) {
            const double x = static_cast<double>(p.X) / Polygon::kIntScale;
            const double y = static_cast<double>(p.Y) / Polygon::kIntScale;
            if (first) {
                layout->x1 = layout->x2 = x;
                layout->y1 = layout->y2 = y;
                first = false;
            }
            layout->x1 = std::min(layout->x1, x);
            layout->y1 = std::min(layout->y1, y);
            layout->x2 = std::max(layout->x2, x);
            layout->y2 = std::max(layout->y2, y);
        }
    }
    layout->score = 2 * (layout->x2 - layout->x1) + (layout->y2 - layout->y1);
    return static_cast<int>(failed.size());
}
