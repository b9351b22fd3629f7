// The tiling record of a page: reset, bounds and the even, fixed or custom tile grid.
#include "document/page/tiling.h"

#include <algorithm>
#include <cmath>

#include "document/objects/object.h"

namespace {

struct Split {
    std::int64_t count = 0, size = 0, rest = 0;
};

// Columns or rows over a length; `fixed` is already in internal units.
Split split(std::int32_t type, std::int32_t even, std::int64_t fixed, std::int64_t length,
            bool rows) {
    Split s;
    switch (type) {
        case CQB_VemoTilingSettings::kEven:
            s.count = even;
            if (s.count > 0) {
                s.size = length / s.count;
            }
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
                    s.size = (length - rest) / s.count;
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
            if (rows) {
                s.count = 1;
                s.size = length;
            }
            break;
    }
    return s;
}

}  // namespace

void CQB_VemoTilingSettings::Reset() {
    for (auto& tile : tiles) {
        tile.reset();
    }
    tiles.clear();
    margin = 0.1;
    col_type = row_type = kEven;
    col_even = row_even = 1;
    col_fixed = row_fixed = 1.0;
    col_overlap_inch = row_overlap_inch = 0;
    col_overlap = row_overlap = false;
}

void CQB_VemoTilingSettings::ClearTiles() {
    tiles.clear();
    tiles.shrink_to_fit();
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
    return std::isfinite(size) && size * kInternalUnitsPerInch >= 1.0 &&
           size * kInternalUnitsPerInch < 2147483647.0;
}

bool CQB_VemoTilingSettings::ComputeTileGrid() {
    std::int32_t area[4];
    GetTilesBounds(area);
    const std::int64_t l = area[0], t = area[1];
    const std::int64_t w = static_cast<std::int64_t>(area[2]) - l;
    const std::int64_t h = static_cast<std::int64_t>(area[3]) - t;
    // A fixed size below one unit would divide by zero.
    if ((col_type == kFixed && !IsUsableFixedSize(col_fixed)) ||
        (row_type == kFixed && !IsUsableFixedSize(row_fixed))) {
        return false;
    }
    const auto fw = static_cast<std::int64_t>(col_fixed * kInternalUnitsPerInch);
    const auto fh = static_cast<std::int64_t>(row_fixed * kInternalUnitsPerInch);
    const Split cols = split(col_type, col_even, fw, w, false);
    const Split rows = split(row_type, row_even, fh, h, true);
    if (cols.count < 0 || rows.count < 0) {
        return false;
    }
    const std::int64_t per_row = cols.count + (cols.rest > 0 ? 1 : 0);
    const std::int64_t row_count = rows.count + (rows.rest > 0 ? 1 : 0);
    if (per_row > static_cast<std::int64_t>(kMaxTiles) ||
        row_count > static_cast<std::int64_t>(kMaxTiles) ||
        per_row * row_count > static_cast<std::int64_t>(kMaxTiles)) {
        return false;
    }
    tiles.clear();
    auto add_row = [&](std::int64_t top, std::int64_t bottom) {
        for (std::int64_t j = 0; j < cols.count; ++j) {
            AddTile(static_cast<std::int32_t>(l + j * cols.size), static_cast<std::int32_t>(top),
                    static_cast<std::int32_t>(l + (j + 1) * cols.size),
                    static_cast<std::int32_t>(bottom));
        }
        if (cols.rest > 0) {
            const std::int64_t x = l + cols.count * cols.size;
            AddTile(static_cast<std::int32_t>(x), static_cast<std::int32_t>(top),
                    static_cast<std::int32_t>(x + cols.rest), static_cast<std::int32_t>(bottom));
        }
    };
    for (std::int64_t i = 0; i < rows.count; ++i) {
        add_row(t + i * rows.size, t + (i + 1) * rows.size);
    }
    if (rows.rest > 0) {
        const std::int64_t y = t + rows.count * rows.size;
        add_row(y, y + rows.rest);
    }
    return true;
}
