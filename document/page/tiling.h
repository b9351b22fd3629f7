// CQB_VemoTilingSettings: a page's tiling of an oversize design, its grid settings and the tile
// rectangles each cut as a job of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct CQB_VemoTilingSettings;

// One tile, internal units.
struct CQB_VemoTilingData_Tile {
    std::int32_t l = 0, t = 0, r = 0, b = 0;
    bool active = true;
    CQB_VemoTilingSettings* owner = nullptr;
};

struct CQB_VemoTilingSettings {
    enum Type : std::int32_t { kEven = 0, kFixed = 1, kCustom = 2 };
    // Bounds of the grid a page may hold: more tiles than this are never a sound cut job, and
    // a file could otherwise ask for billions.
    static constexpr std::int32_t kMaxCount = 1000;
    static constexpr std::size_t kMaxTiles = 10000;

    CQB_VemoTilingSettings() { Reset(); }
    CQB_VemoTilingSettings(const CQB_VemoTilingSettings&) = delete;
    CQB_VemoTilingSettings& operator=(const CQB_VemoTilingSettings&) = delete;

    void Reset();
    void ClearTiles();
    // Appends an active tile owned by this record.
    CQB_VemoTilingData_Tile* AddTile(std::int32_t l, std::int32_t t, std::int32_t r,
                                     std::int32_t b);
    // Smallest l and t, largest r and b; all 0 without tiles.
    void GetTilesBounds(std::int32_t rect[4]) const;
    // Rebuilds the tiles as a grid over their union. False, with the tiles kept, when the grid
    // would hold more than kMaxTiles tiles or a fixed size is below one internal unit.
    bool ComputeTileGrid();
    // Whether a value may be taken as a column or row count, or as a fixed size (display units).
    static bool IsUsableCount(std::int32_t count);
    static bool IsUsableFixedSize(double size);

    std::vector<std::unique_ptr<CQB_VemoTilingData_Tile>> tiles;
    double margin = 0.1;  // display units
    std::int32_t col_type = kEven;
    std::int32_t row_type = kEven;
    std::int32_t col_even = 1;
    std::int32_t row_even = 1;
    double col_fixed = 1.0;  // display units
    double row_fixed = 1.0;
    double col_overlap_inch = 0;
    double row_overlap_inch = 0;
    bool col_overlap = false;
    bool row_overlap = false;
};
