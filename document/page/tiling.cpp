// The tiling record of a page: reset and copy, the even, fixed or custom tile grid, fitting to the
// design, and the preview's edits (edges, splits, merges, order).
#include "document/page/tiling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>
#include <utility>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_links.h"
#include "geometry/kit/display_units.h"

namespace {

using Tile = CQB_VemoTilingData_Tile;
using TileList = std::vector<Tile*>;

constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();

double scale() {
    return tarnix::geometry::display_unit_scale();
}

// Display units to internal units, truncated toward zero and held inside 32 bits.
std::int32_t to_units(double value) {
    const double v = value * scale();
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(v, kInt32Min, kInt32Max));
}

// Rounded half away from zero, held inside 32 bits.
std::int64_t round_units(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::round(std::clamp(v, kInt32Min, kInt32Max)));
}

std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

struct Split {
    std::int64_t count = 0, size = 0, rest = 0;
    bool ok = false;
};

// Columns or rows over a length; `fixed` is already in internal units and at least 1. The last
// one ends at the length, so the whole area is covered.
Split split(std::int32_t type, std::int32_t even, std::int64_t fixed, std::int64_t length) {
    Split s;
    switch (type) {
        case CQB_VemoTilingSettings::kEven:
            if (!CQB_VemoTilingSettings::IsUsableCount(even)) {
                return s;
            }
            s.count = even;
            s.size = length / s.count;
            break;
        case CQB_VemoTilingSettings::kFixed:
            if (length < fixed) {
                s.count = 1;
                s.size = length;
            } else {
                s.count = length / fixed;
                const std::int64_t rest = length - s.count * fixed;
                if (rest > 10) {
                    s.rest = rest;
                    s.size = fixed;
                } else {
                    s.size = length / s.count;
                }
            }
            break;
        case CQB_VemoTilingSettings::kCustom:
            s.count = 1;
            s.size = length;
            break;
        default:
            return s;
    }
    s.ok = s.count + (s.rest > 0 ? 1 : 0) <= CQB_VemoTilingSettings::kMaxCount;
    return s;
}

// Where the tile starts and ends along a horizontal line (x) or a vertical one (y).
std::int32_t start_of(const Tile* tile, bool horizontal) {
    return horizontal ? tile->l : tile->t;
}

std::int32_t end_of(const Tile* tile, bool horizontal) {
    return horizontal ? tile->r : tile->b;
}

void sort_along(TileList& list, bool horizontal) {
    std::stable_sort(list.begin(), list.end(), [horizontal](const Tile* a, const Tile* b) {
        return start_of(a, horizontal) < start_of(b, horizontal);
    });
}

// The gap-free run of the sorted list through index `i`: each tile starts where the one before
// it ends.
std::pair<std::size_t, std::size_t> chain_through(const TileList& list, std::size_t i,
                                                  bool horizontal) {
    std::size_t first = i;
    std::size_t last = i;
    while (first > 0 && end_of(list[first - 1], horizontal) == start_of(list[first], horizontal)) {
        --first;
    }
    while (last + 1 < list.size() &&
           end_of(list[last], horizontal) == start_of(list[last + 1], horizontal)) {
        ++last;
    }
    return {first, last};
}

void widen(CQB_VemoTileEdge::Box& box, bool first, const Tile& tile) {
    if (first) {
        box = {tile.l, tile.t, tile.r, tile.b};
        return;
    }
    box.x1 = std::min(box.x1, tile.l);
    box.y1 = std::min(box.y1, tile.t);
    box.x2 = std::max(box.x2, tile.r);
    box.y2 = std::max(box.y2, tile.b);
}

void add_to(TileList& list, CQB_VemoTileEdge::Box& box, Tile* tile) {
    if (tile == nullptr || std::find(list.begin(), list.end(), tile) != list.end()) {
        return;
    }
    widen(box, list.empty(), *tile);
    list.push_back(tile);
}

}  // namespace

void CQB_VemoTileEdge::AddLeft(CQB_VemoTilingData_Tile* tile) {
    add_to(left, left_box, tile);
}

void CQB_VemoTileEdge::AddRight(CQB_VemoTilingData_Tile* tile) {
    add_to(right, right_box, tile);
}

void CQB_VemoTileEdge::AddUpper(CQB_VemoTilingData_Tile* tile) {
    add_to(upper, upper_box, tile);
}

void CQB_VemoTileEdge::AddLower(CQB_VemoTilingData_Tile* tile) {
    add_to(lower, lower_box, tile);
}

bool CQB_VemoTileEdge::IsValid() const {
    if (IsHorizontal()) {
        return !upper.empty() && !lower.empty();
    }
    return !left.empty() && !right.empty();
}

void CQB_VemoTilingSettings::drop_tiles() {
    edge.reset();
    tiles.clear();
}

void CQB_VemoTilingSettings::Reset() {
    drop_tiles();
    margin = 0.1;
    col_type = row_type = kEven;
    col_even = row_even = 1;
    col_fixed = row_fixed = 1.0;
    col_overlap_inch = row_overlap_inch = 0;
    col_overlap = row_overlap = false;
}

void CQB_VemoTilingSettings::ClearTiles() {
    drop_tiles();
    tiles.shrink_to_fit();
}

void CQB_VemoTilingSettings::Assign(const CQB_VemoTilingSettings& other) {
    if (&other == this) {
        return;
    }
    drop_tiles();
    margin = other.margin;
    col_type = other.col_type;
    row_type = other.row_type;
    col_even = other.col_even;
    row_even = other.row_even;
    col_fixed = other.col_fixed;
    row_fixed = other.row_fixed;
    col_overlap = other.col_overlap;
    row_overlap = other.row_overlap;
    col_overlap_inch = other.col_overlap_inch;
    row_overlap_inch = other.row_overlap_inch;
    tiles.reserve(other.tiles.size());
    for (const auto& tile : other.tiles) {
        if (tile != nullptr) {
            AddTile(tile->l, tile->t, tile->r, tile->b);
        }
    }
}

CQB_VemoTilingData_Tile* CQB_VemoTilingSettings::AddTile(std::int32_t l, std::int32_t t,
                                                         std::int32_t r, std::int32_t b) {
    auto tile = std::make_unique<CQB_VemoTilingData_Tile>();
    tile->l = l;
    tile->t = t;
    tile->r = r;
    tile->b = b;
    tile->owner = this;
    tiles.push_back(std::move(tile));
    return tiles.back().get();
}

void CQB_VemoTilingSettings::GetTileRectWithOverlaps(const CQB_VemoTilingData_Tile& tile,
                                                     double rect[4]) const {
    rect[0] = tile.l;
    rect[1] = tile.t;
    rect[2] = tile.r;
    rect[3] = tile.b;
    if (col_overlap) {
        const double d = std::trunc(col_overlap_inch * kInternalUnitsPerInch);
        rect[0] -= d;
        rect[2] += d;
    }
    if (row_overlap) {
        const double d = std::trunc(row_overlap_inch * kInternalUnitsPerInch);
        rect[1] -= d;
        rect[3] += d;
    }
}

void CQB_VemoTilingSettings::GetTilesBounds(std::int32_t rect[4]) const {
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    bool first = true;
    for (const auto& tile : tiles) {
        if (tile == nullptr) {
            continue;
        }
        if (first) {
            rect[0] = tile->l;
            rect[1] = tile->t;
            rect[2] = tile->r;
            rect[3] = tile->b;
            first = false;
            continue;
        }
        rect[0] = std::min(rect[0], tile->l);
        rect[1] = std::min(rect[1], tile->t);
        rect[2] = std::max(rect[2], tile->r);
        rect[3] = std::max(rect[3], tile->b);
    }
}

bool CQB_VemoTilingSettings::IsUsableCount(std::int32_t count) {
    return count >= 1 && count <= kMaxCount;
}

bool CQB_VemoTilingSettings::IsUsableFixedSize(double size) {
    const double units = size * scale();
    return std::isfinite(units) && units >= 1.0 && units < kInt32Max;
}

bool CQB_VemoTilingSettings::ComputeTileGrid() {
    std::int32_t area[4];
    GetTilesBounds(area);
    const std::int64_t l = area[0];
    const std::int64_t t = area[1];
    const std::int64_t w = static_cast<std::int64_t>(area[2]) - l;
    const std::int64_t h = static_cast<std::int64_t>(area[3]) - t;
    // A fixed size below one unit would divide by zero.
    if ((col_type == kFixed && !IsUsableFixedSize(col_fixed)) ||
        (row_type == kFixed && !IsUsableFixedSize(row_fixed))) {
        return false;
    }
    const auto fw = static_cast<std::int64_t>(col_fixed * scale());
    const auto fh = static_cast<std::int64_t>(row_fixed * scale());
    const Split cols = split(col_type, col_even, fw, w);
    const Split rows = split(row_type, row_even, fh, h);
    if (!cols.ok || !rows.ok) {
        return false;
    }
    drop_tiles();
    tiles.reserve(static_cast<std::size_t>((cols.count + (cols.rest > 0 ? 1 : 0)) *
                                           (rows.count + (rows.rest > 0 ? 1 : 0))));
    // Cell k of an axis: the last one (the remainder, or the last cell without one) ends at the
    // area's far side.
    auto cell = [](const Split& s, std::int64_t origin, std::int64_t length, std::int64_t k,
                   std::int64_t* from, std::int64_t* to) {
        *from = origin + k * s.size;
        const bool last = k == s.count - 1 + (s.rest > 0 ? 1 : 0);
        *to = last ? origin + length : origin + (k + 1) * s.size;
    };
    const std::int64_t row_cells = rows.count + (rows.rest > 0 ? 1 : 0);
    const std::int64_t col_cells = cols.count + (cols.rest > 0 ? 1 : 0);
    for (std::int64_t i = 0; i < row_cells; ++i) {
        std::int64_t top = 0;
        std::int64_t bottom = 0;
        cell(rows, t, h, i, &top, &bottom);
        for (std::int64_t j = 0; j < col_cells; ++j) {
            std::int64_t left = 0;
            std::int64_t right = 0;
            cell(cols, l, w, j, &left, &right);
            AddTile(clamp32(left), clamp32(top), clamp32(right), clamp32(bottom));
        }
    }
    return true;
}

bool CQB_VemoTilingSettings::SetColType(std::int32_t type) {
    return set_grid_value(col_type, type, type >= kEven && type <= kCustom);
}

bool CQB_VemoTilingSettings::SetRowType(std::int32_t type) {
    return set_grid_value(row_type, type, type >= kEven && type <= kCustom);
}

bool CQB_VemoTilingSettings::SetColEven(std::int32_t count) {
    return set_grid_value(col_even, count, IsUsableCount(count));
}

bool CQB_VemoTilingSettings::SetRowEven(std::int32_t count) {
    return set_grid_value(row_even, count, IsUsableCount(count));
}

bool CQB_VemoTilingSettings::SetColFixed(double size) {
    return set_grid_value(col_fixed, size, IsUsableFixedSize(size));
}

bool CQB_VemoTilingSettings::SetRowFixed(double size) {
    return set_grid_value(row_fixed, size, IsUsableFixedSize(size));
}

bool CQB_VemoTilingSettings::FitTilesToPage(const CQB_VemoPage* page) {
    if (page == nullptr) {
        return false;
    }
    const std::int64_t m = to_units(margin);
    tarnix::geometry::Box design;
    if (const CQB_VemoObjectRoot* root = page->GetRoot(); root != nullptr) {
        design = root->GetBounds();
    }
    std::int64_t target[4] = {round_units(design.x1), round_units(design.y1),
                              round_units(design.x2), round_units(design.y2)};
    if (design.x2 - design.x1 == 0 && design.y2 - design.y1 == 0) {
        // An empty page is tiled over the media.
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t orientation = 0;
        if (page->document != nullptr &&
            page->document->GetMediaSize(&width, &height, &orientation)) {
            double w = width / 1000.0;
            double h = height / 1000.0;
            if (orientation == 1) {
                std::swap(w, h);
            }
            target[0] = target[1] = 0;
            target[2] = round_units(w * scale());
            target[3] = round_units(h * scale());
        }
        margin = 0;
    }
    target[0] -= m;
    target[1] -= m;
    target[2] += m;
    target[3] += m;
    std::int32_t current[4];
    GetTilesBounds(current);
    bool moved = false;
    for (int k = 0; k < 4; ++k) {
        moved = moved || std::llabs(target[k] - current[k]) > kNearSide;
    }
    if (moved) {
        const std::int64_t dw = (target[2] - target[0]) - (std::int64_t{current[2]} - current[0]);
        const std::int64_t dh = (target[3] - target[1]) - (std::int64_t{current[3]} - current[1]);
        if (std::llabs(dw) < kNearSide && std::llabs(dh) < kNearSide) {
            const std::int64_t dx = target[0] - current[0];
            const std::int64_t dy = target[1] - current[1];
            for (auto& tile : tiles) {
                if (tile == nullptr) {
                    continue;
                }
                tile->l = clamp32(tile->l + dx);
                tile->r = clamp32(tile->r + dx);
                tile->t = clamp32(tile->t + dy);
                tile->b = clamp32(tile->b + dy);
            }
            return true;
        }
    } else if (current[2] - current[0] != 0 || current[3] - current[1] != 0) {
        return true;
    }
    const std::int32_t rect[4] = {clamp32(target[0]), clamp32(target[1]), clamp32(target[2]),
                                  clamp32(target[3])};
    ReplaceWithSingleTile(rect);
    return true;
}

CQB_VemoTilingData_Tile* CQB_VemoTilingSettings::FindTileAt(double x, double y) const {
    const std::int32_t px = to_units(x);
    const std::int32_t py = to_units(y);
    for (const auto& tile : tiles) {
        if (tile != nullptr && tile->l <= px && px <= tile->r && tile->t <= py && py <= tile->b) {
            return tile.get();
        }
    }
    return nullptr;
}

std::unique_ptr<CQB_VemoTileEdge> CQB_VemoTilingSettings::FindEdgeAt(double x, double y,
                                                                     std::uint32_t flags) {
    const std::int32_t px = to_units(x);
    const std::int32_t py = to_units(y);
    // A horizontal side takes the vertical requests as their horizontal kind, and the reverse.
    std::uint32_t h_flags = flags & ~std::uint32_t{kWholeVertical | kSingleVertical};
    if ((flags & kWholeVertical) != 0) {
        h_flags |= kWholeHorizontal;
    }
    if ((flags & kSingleVertical) != 0) {
        h_flags |= kSingleHorizontal;
    }
    std::uint32_t v_flags = flags & ~std::uint32_t{kWholeHorizontal | kSingleHorizontal};
    if ((flags & kWholeHorizontal) != 0) {
        v_flags |= kWholeVertical;
    }
    if ((flags & kSingleHorizontal) != 0) {
        v_flags |= kSingleVertical;
    }
    auto near = [](std::int32_t a, std::int32_t b) {
        return std::llabs(std::int64_t{a} - b) < kNearSide;
    };
    for (const auto& owned : tiles) {
        Tile* tile = owned.get();
        if (tile == nullptr) {
            continue;
        }
        const bool in_x = tile->l <= px && px <= tile->r;
        const bool in_y = tile->t <= py && py <= tile->b;
        if (near(tile->t, py) && in_x) {
            return FindEdge(tile, kSideTop, h_flags);
        }
        if (near(tile->b, py) && in_x) {
            return FindEdge(tile, kSideBottom, h_flags);
        }
        if (near(tile->l, px) && in_y) {
            return FindEdge(tile, kSideLeft, v_flags);
        }
        if (near(tile->r, px) && in_y) {
            return FindEdge(tile, kSideRight, v_flags);
        }
    }
    return nullptr;
}

// The edge along one side of a tile: an outer side moves with every tile on it; an inner one
// with a whole line of tiles, the span both sides share, or the least group around the tile
// whose two sides start and end together.
std::unique_ptr<CQB_VemoTileEdge> CQB_VemoTilingSettings::FindEdge(CQB_VemoTilingData_Tile* tile,
                                                                   std::int32_t side,
                                                                   std::uint32_t flags) {
    if (tile == nullptr || side < kSideLeft || side > kSideBottom || !owns(tile)) {
        return nullptr;
    }
    const bool horizontal = side == kSideTop || side == kSideBottom;
    auto near_side = [side](const Tile* a) {
        return side == kSideLeft ? a->r : side == kSideTop ? a->b : side == kSideRight ? a->l : a->t;
    };
    auto same_side = [side](const Tile* a) {
        return side == kSideLeft ? a->l : side == kSideTop ? a->t : side == kSideRight ? a->r : a->b;
    };
    const std::int32_t line = same_side(tile);
    TileList near;
    TileList own;
    for (const auto& owned : tiles) {
        Tile* a = owned.get();
        if (a == nullptr) {
            continue;
        }
        if (same_side(a) == line) {
            own.push_back(a);
        } else if (near_side(a) == line) {
            near.push_back(a);
        }
    }
    sort_along(near, horizontal);
    sort_along(own, horizontal);

    auto result = std::make_unique<CQB_VemoTileEdge>();
    auto put_own = [&](Tile* a) {
        switch (side) {
            case kSideLeft:
                result->AddRight(a);
                break;
            case kSideTop:
                result->AddLower(a);
                break;
            case kSideRight:
                result->AddLeft(a);
                break;
            default:
                result->AddUpper(a);
                break;
        }
    };
    auto put_near = [&](Tile* a) {
        switch (side) {
            case kSideLeft:
                result->AddLeft(a);
                break;
            case kSideTop:
                result->AddUpper(a);
                break;
            case kSideRight:
                result->AddRight(a);
                break;
            default:
                result->AddLower(a);
                break;
        }
    };
    const std::int32_t whole_kind =
        horizontal ? CQB_VemoTileEdge::kHorizontalLine : CQB_VemoTileEdge::kVerticalLine;

    std::size_t first_overlap = near.size();
    std::size_t last_overlap = 0;
    for (std::size_t i = 0; i < near.size(); ++i) {
        const Tile* a = near[i];
        const bool overlaps = horizontal ? (a->l < tile->r && tile->l < a->r)
                                         : (a->t < tile->b && tile->t < a->b);
        if (overlaps) {
            first_overlap = std::min(first_overlap, i);
            last_overlap = i;
        }
    }
    if (first_overlap == near.size()) {
        // An outer side of the tiled area.
        result->kind = whole_kind;
        for (Tile* a : own) {
            put_own(a);
        }
        return result;
    }

    const auto [near_first, near_last] = chain_through(near, first_overlap, horizontal);
    if (near_last < last_overlap) {
        return nullptr;
    }
    near = TileList(near.begin() + static_cast<std::ptrdiff_t>(near_first),
                    near.begin() + static_cast<std::ptrdiff_t>(near_last) + 1);
    first_overlap -= near_first;
    last_overlap -= near_first;
    const auto found = std::find(own.begin(), own.end(), tile);
    if (found == own.end()) {
        return nullptr;
    }
    const auto [own_first, own_last] =
        chain_through(own, static_cast<std::size_t>(found - own.begin()), horizontal);
    const std::size_t tile_index = static_cast<std::size_t>(found - own.begin()) - own_first;
    own = TileList(own.begin() + static_cast<std::ptrdiff_t>(own_first),
                   own.begin() + static_cast<std::ptrdiff_t>(own_last) + 1);

    const bool whole =
        (flags & (horizontal ? kWholeHorizontal : kWholeVertical)) != 0;
    if (whole) {
        std::int32_t area[4];
        GetTilesBounds(area);
        const std::int64_t extent = horizontal ? std::int64_t{area[2]} - area[0]
                                               : std::int64_t{area[3]} - area[1];
        if (std::int64_t{end_of(near.back(), horizontal)} - start_of(near.front(), horizontal) ==
            extent) {
            result->kind = whole_kind;
            for (Tile* a : near) {
                put_near(a);
            }
            for (Tile* a : own) {
                put_own(a);
            }
            return result;
        }
        // The common span: from the first place both sides start together to the last place
        // both end together. It must hold the picked tile, or another edge would move.
        std::size_t i = 0;
        std::size_t j = 0;
        bool found_span = true;
        while (found_span && start_of(near[i], horizontal) != start_of(own[j], horizontal)) {
            if (start_of(near[i], horizontal) < start_of(own[j], horizontal)) {
                found_span = ++i < near.size();
            } else {
                found_span = ++j < own.size();
            }
        }
        std::size_t p = near.size() - 1;
        std::size_t q = own.size() - 1;
        while (found_span && end_of(near[p], horizontal) != end_of(own[q], horizontal)) {
            if (end_of(near[p], horizontal) > end_of(own[q], horizontal)) {
                found_span = p > i;
                p -= found_span ? 1 : 0;
            } else {
                found_span = q > j;
                q -= found_span ? 1 : 0;
            }
        }
        if (found_span && j <= tile_index && tile_index <= q) {
            result->kind = whole_kind;
            for (std::size_t k = i; k <= p; ++k) {
                put_near(near[k]);
            }
            for (std::size_t k = j; k <= q; ++k) {
                put_own(own[k]);
            }
            if (result->IsValid()) {
                return result;
            }
        }
        result = std::make_unique<CQB_VemoTileEdge>();
    }

    // Grow a single edge from the tile and the near tiles it overlaps until both sides start and
    // end together.
    std::size_t g0 = tile_index;
    std::size_t g1 = tile_index;
    std::size_t n0 = first_overlap;
    std::size_t n1 = last_overlap;
    while (start_of(own[g0], horizontal) != start_of(near[n0], horizontal)) {
        if (start_of(own[g0], horizontal) > start_of(near[n0], horizontal)) {
            if (g0 == 0) {
                return nullptr;
            }
            --g0;
        } else {
            if (n0 == 0) {
                return nullptr;
            }
            --n0;
        }
    }
    while (end_of(own[g1], horizontal) != end_of(near[n1], horizontal)) {
        if (end_of(own[g1], horizontal) < end_of(near[n1], horizontal)) {
            if (g1 + 1 == own.size()) {
                return nullptr;
            }
            ++g1;
        } else {
            if (n1 + 1 == near.size()) {
                return nullptr;
            }
            ++n1;
        }
    }
    result->kind =
        horizontal ? CQB_VemoTileEdge::kHorizontalSingle : CQB_VemoTileEdge::kVerticalSingle;
    for (std::size_t k = g0; k <= g1; ++k) {
        put_own(own[k]);
    }
    for (std::size_t k = n0; k <= n1; ++k) {
        put_near(near[k]);
    }
    return result;
}

bool CQB_VemoTilingSettings::resize(std::int32_t side, std::int32_t at) {
    std::int32_t rect[4];
    GetTilesBounds(rect);
    switch (side) {
        case kSideLeft:
            rect[0] = at;
            break;
        case kSideTop:
            rect[1] = at;
            break;
        case kSideRight:
            rect[2] = at;
            break;
        default:
            rect[3] = at;
            break;
    }
    if (rect[0] > rect[2]) {
        std::swap(rect[0], rect[2]);
    }
    if (rect[1] > rect[3]) {
        std::swap(rect[1], rect[3]);
    }
    ReplaceWithSingleTile(rect);
    ComputeTileGrid();
    return true;
}

bool CQB_VemoTilingSettings::MoveEdge(const CQB_VemoTileEdge& moved, double x, double y) {
    // The edge's tiles must still be this record's: a stale edge moves nothing.
    std::unordered_set<const Tile*> mine;
    mine.reserve(tiles.size());
    for (const auto& tile : tiles) {
        mine.insert(tile.get());
    }
    for (const TileList* list : {&moved.left, &moved.right, &moved.upper, &moved.lower}) {
        for (const Tile* tile : *list) {
            if (tile == nullptr || mine.count(tile) == 0) {
                return false;
            }
        }
    }
    // Only a fully custom grid keeps its tiles when an outer side moves; the others regrow.
    const bool regrow = col_type <= kFixed || row_type <= kFixed;
    // The tiles before the edge (above or left of it) end at `at`, those after it start there;
    // an edge with tiles on one side only is an outer side.
    const auto move_to = [&](std::int32_t at, const TileList& before, const TileList& after,
                             double before_start, double after_end, std::int32_t before_side,
                             std::int32_t after_side, std::int32_t Tile::*before_end,
                             std::int32_t Tile::*after_start) {
        if (before.empty() && after.empty()) {
            return false;
        }
        if (before.empty()) {
            if (regrow) {
                return resize(before_side, at);
            }
            if (!(at < after_end)) {
                return false;
            }
        } else if (after.empty()) {
            if (regrow) {
                return resize(after_side, at);
            }
            if (!(at > before_start)) {
                return false;
            }
        } else if (!(before_start < at && at < after_end)) {
            return false;
        }
        for (Tile* tile : before) {
            tile->*before_end = at;
        }
        for (Tile* tile : after) {
            tile->*after_start = at;
        }
        col_type = row_type = kCustom;
        return true;
    };
    if (moved.IsHorizontal()) {
        return move_to(to_units(y), moved.upper, moved.lower, moved.upper_box.y1,
                       moved.lower_box.y2, kSideTop, kSideBottom, &Tile::b, &Tile::t);
    }
    return move_to(to_units(x), moved.left, moved.right, moved.left_box.x1, moved.right_box.x2,
                   kSideLeft, kSideRight, &Tile::r, &Tile::l);
}

// The neighbours of one side take over the tile when, laid end to end without a gap, they run
// exactly from one of its corners to the other; otherwise part of the tile would be left out.
bool CQB_VemoTilingSettings::MergeTile(CQB_VemoTilingData_Tile* tile) {
    if (tile == nullptr || !owns(tile)) {
        return false;
    }
    struct Way {
        bool horizontal;                // the neighbours lie along a horizontal side
        std::int32_t Tile::*touching;   // their side that lies on the tile's
        std::int32_t tile_side;         // that side of the tile
        std::int32_t Tile::*grows;      // their side that moves
        std::int32_t to;                // to the tile's far side
    };
    const Way ways[] = {
        {true, &Tile::b, tile->t, &Tile::b, tile->b},
        {true, &Tile::t, tile->b, &Tile::t, tile->t},
        {false, &Tile::r, tile->l, &Tile::r, tile->r},
        {false, &Tile::l, tile->r, &Tile::l, tile->l},
    };
    for (const Way& way : ways) {
        TileList side;
        for (const auto& owned : tiles) {
            Tile* a = owned.get();
            if (a == nullptr || a == tile || a->*way.touching != way.tile_side) {
                continue;
            }
            const bool overlaps = way.horizontal ? (a->l < tile->r && tile->l < a->r)
                                                 : (a->t < tile->b && tile->t < a->b);
            if (overlaps) {
                side.push_back(a);
            }
        }
        if (side.empty()) {
            continue;
        }
        sort_along(side, way.horizontal);
        bool fits = start_of(side.front(), way.horizontal) == start_of(tile, way.horizontal) &&
                    end_of(side.back(), way.horizontal) == end_of(tile, way.horizontal);
        for (std::size_t i = 1; fits && i < side.size(); ++i) {
            fits = end_of(side[i - 1], way.horizontal) == start_of(side[i], way.horizontal);
        }
        if (!fits) {
            continue;
        }
        for (Tile* a : side) {
            a->*way.grows = way.to;
        }
        edge.reset();
        const auto at = std::find_if(tiles.begin(), tiles.end(),
                                     [tile](const auto& owned) { return owned.get() == tile; });
        tiles.erase(at);
        col_type = row_type = kCustom;
        return true;
    }
    return false;
}

void CQB_VemoTilingSettings::split_at(std::size_t index, std::int32_t at, bool across_y) {
    const Tile old = *tiles[index];
    auto first = std::make_unique<Tile>();
    auto second = std::make_unique<Tile>();
    *first = Tile{old.l, old.t, across_y ? old.r : at, across_y ? at : old.b, true, this};
    *second = Tile{across_y ? old.l : at, across_y ? at : old.t, old.r, old.b, true, this};
    tiles[index] = std::move(first);
    tiles.insert(tiles.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(second));
}

bool CQB_VemoTilingSettings::split_all(std::int32_t at, bool across_y) {
    bool split_any = false;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile* tile = tiles[i].get();
        if (tile != nullptr &&
            (across_y ? tile->t <= at && at <= tile->b : tile->l <= at && at <= tile->r)) {
            if (!split_any) {
                edge.reset();
            }
            split_at(i, at, across_y);
            ++i;
            split_any = true;
        }
    }
    return split_any;
}

bool CQB_VemoTilingSettings::split_one(double x, double y, bool across_y) {
    const std::int32_t px = to_units(x);
    const std::int32_t py = to_units(y);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile* tile = tiles[i].get();
        if (tile != nullptr && tile->l <= px && px <= tile->r && tile->t <= py && py <= tile->b) {
            edge.reset();
            split_at(i, across_y ? py : px, across_y);
            return true;
        }
    }
    return false;
}

bool CQB_VemoTilingSettings::SplitTilesAtY(double y) {
    return split_all(to_units(y), true);
}

bool CQB_VemoTilingSettings::SplitTileAtY(double x, double y) {
    return split_one(x, y, true);
}

bool CQB_VemoTilingSettings::SplitTilesAtX(double x) {
    return split_all(to_units(x), false);
}

bool CQB_VemoTilingSettings::SplitTileAtX(double x, double y) {
    return split_one(x, y, false);
}

bool CQB_VemoTilingSettings::MoveTile(std::int32_t from, std::int32_t to) {
    const auto count = static_cast<std::int64_t>(tiles.size());
    if (from < 0 || from >= count) {
        return false;
    }
    if (from == to) {
        return true;
    }
    auto tile = std::move(tiles[static_cast<std::size_t>(from)]);
    tiles.erase(tiles.begin() + from);
    std::int64_t target = from < to ? std::max<std::int64_t>(std::int64_t{to} - 1, 0) : to;
    target = std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(tiles.size()));
    tiles.insert(tiles.begin() + static_cast<std::ptrdiff_t>(target), std::move(tile));
    return true;
}

void CQB_VemoTilingSettings::ReplaceWithSingleTile(const std::int32_t rect[4]) {
    drop_tiles();
    AddTile(rect[0], rect[1], rect[2], rect[3]);
}

bool CQB_VemoTilingSettings::owns(const CQB_VemoTilingData_Tile* tile) const {
    return std::any_of(tiles.begin(), tiles.end(),
                       [tile](const auto& owned) { return owned.get() == tile; });
}
