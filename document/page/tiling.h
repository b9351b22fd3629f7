// CQB_VemoTilingSettings: a page's tiling of an oversize design, its grid settings and the tile
// rectangles each cut as a job of its own, with the edits of the tiling preview.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CQB_VemoPage;
struct CQB_VemoTilingSettings;

// One tile, internal units.
struct CQB_VemoTilingData_Tile {
    std::int32_t l = 0, t = 0, r = 0, b = 0;
    bool active = true;
    CQB_VemoTilingSettings* owner = nullptr;
};

// A tile side picked in the preview: the tiles on both sides of it, which move together. The
// tiles are the settings' own; the edge does not own them.
struct CQB_VemoTileEdge {
    enum Kind : std::int32_t {
        kHorizontalLine = 1,
        kHorizontalSingle = 2,
        kVerticalLine = 4,
        kVerticalSingle = 8
    };
    // x1, y1, x2, y2 of a tile list; all zero while the list is empty.
    struct Box {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    // Nulls and tiles already listed are skipped.
    void AddLeft(CQB_VemoTilingData_Tile* tile);
    void AddRight(CQB_VemoTilingData_Tile* tile);
    void AddUpper(CQB_VemoTilingData_Tile* tile);
    void AddLower(CQB_VemoTilingData_Tile* tile);
    // Kinds 1 and 2 move y; every other kind moves x.
    bool IsHorizontal() const { return kind == kHorizontalLine || kind == kHorizontalSingle; }
    bool IsValid() const;

    std::int32_t kind = 0;
    std::vector<CQB_VemoTilingData_Tile*> left;   // their right side moves
    std::vector<CQB_VemoTilingData_Tile*> right;  // their left side moves
    std::vector<CQB_VemoTilingData_Tile*> upper;  // their bottom moves
    std::vector<CQB_VemoTilingData_Tile*> lower;  // their top moves
    Box left_box, right_box, upper_box, lower_box;
};

struct CQB_VemoTilingSettings {
    enum Type : std::int32_t { kEven = 0, kFixed = 1, kCustom = 2 };
    // Sides of FindEdge.
    enum Side : std::int32_t { kSideLeft = 1, kSideTop = 2, kSideRight = 3, kSideBottom = 4 };
    // Flags of FindEdgeAt and FindEdge: a whole line or a single edge, horizontal or vertical.
    enum EdgeFlag : std::uint32_t {
        kWholeHorizontal = 1,
        kSingleHorizontal = 2,
        kWholeVertical = 4,
        kSingleVertical = 8
    };
    // Columns and rows a grid may have: more are never a sound cut job, and a file or a tiny
    // fixed size could otherwise ask for billions of tiles.
    static constexpr std::int32_t kMaxCount = 1000;
    // How close (internal units, exclusive) a point must be to a tile side to pick it, and how
    // far the design may move before the tiles follow it.
    static constexpr std::int32_t kNearSide = 5;

    CQB_VemoTilingSettings() { Reset(); }
    CQB_VemoTilingSettings(const CQB_VemoTilingSettings&) = delete;
    CQB_VemoTilingSettings& operator=(const CQB_VemoTilingSettings&) = delete;

    void Reset();
    void ClearTiles();
    // The values and the tile rectangles of `other`; the new tiles are active and this record's.
    void Assign(const CQB_VemoTilingSettings& other);
    // Appends an active tile owned by this record.
    CQB_VemoTilingData_Tile* AddTile(std::int32_t l, std::int32_t t, std::int32_t r,
                                     std::int32_t b);
    // Smallest l and t, largest r and b; all 0 without tiles.
    void GetTilesBounds(std::int32_t rect[4]) const;
    // The tile's rectangle widened on both sides by each overlap that is switched on, the
    // overlaps truncated to whole internal units.
    void GetTileRectWithOverlaps(const CQB_VemoTilingData_Tile& tile, double rect[4]) const;
    // Rebuilds the tiles as a grid over their union; the last column and row end at its right
    // side and bottom. False, with the tiles kept, when a count is outside 1 to kMaxCount, a
    // fixed size is below one internal unit, a type is unknown, or the grid would hold more than
    // kMaxCount columns or rows.
    bool ComputeTileGrid();
    // Each setter keeps the held value and answers false for an unusable one; a changed value
    // rebuilds the grid.
    bool SetColType(std::int32_t type);
    bool SetRowType(std::int32_t type);
    bool SetColEven(std::int32_t count);
    bool SetRowEven(std::int32_t count);
    bool SetColFixed(double size);
    bool SetRowFixed(double size);
    // Whether a value may be taken as a column or row count, or as a fixed size (display units).
    static bool IsUsableCount(std::int32_t count);
    static bool IsUsableFixedSize(double size);

    // Follows the page's design: shifts the tiles when it moved, or replaces them by one tile
    // over it (over the document's media when the page is empty). False only for a null page.
    bool FitTilesToPage(const CQB_VemoPage* page);
    // Points in display units.
    CQB_VemoTilingData_Tile* FindTileAt(double x, double y) const;
    std::unique_ptr<CQB_VemoTileEdge> FindEdgeAt(double x, double y, std::uint32_t flags);
    std::unique_ptr<CQB_VemoTileEdge> FindEdge(CQB_VemoTilingData_Tile* tile, std::int32_t side,
                                               std::uint32_t flags);
    // Moves the edge's tile sides to the point; false, with nothing changed, when the point lies
    // beyond the far side of the tiles on either side or the edge is not of these tiles.
    bool MoveEdge(const CQB_VemoTileEdge& edge, double x, double y);
    // Gives the tile's area to the neighbours of one side that span it exactly.
    bool MergeTile(CQB_VemoTilingData_Tile* tile);
    bool SplitTilesAtY(double y);
    bool SplitTileAtY(double x, double y);
    bool SplitTilesAtX(double x);
    bool SplitTileAtX(double x, double y);
    bool MoveTile(std::int32_t from, std::int32_t to);
    void ReplaceWithSingleTile(const std::int32_t rect[4]);

    std::vector<std::unique_ptr<CQB_VemoTilingData_Tile>> tiles;
    std::unique_ptr<CQB_VemoTileEdge> edge;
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

private:
    // A usable grid value taken, the grid recomputed when it changed; false when unusable.
    template <typename T>
    bool set_grid_value(T& field, T value, bool usable) {
        if (!usable) {
            return false;
        }
        if (value != field) {
            field = value;
            ComputeTileGrid();
        }
        return true;
    }
    // Deleting tiles drops a picked edge that may point at them.
    void drop_tiles();
    // Replaces the tile at `index` by the two halves of a cut at `at` (along y when `across_y`).
    void split_at(std::size_t index, std::int32_t at, bool across_y);
    // Splits every tile the line at `at` crosses; true when any was.
    bool split_all(std::int32_t at, bool across_y);
    // Splits the tile holding the point, at its y (or x); true when one holds it.
    bool split_one(double x, double y, bool across_y);
    bool owns(const CQB_VemoTilingData_Tile* tile) const;
    // Replaces the tiles by a grid over their union with one side moved (a Side) to `at`.
    bool resize(std::int32_t side, std::int32_t at);
};
