// The Tiles tab's two views of the current page's tiling: the preview of the design with the
// tiles over it, where a click switches a tile on or off, and the list of tiles, one row each
// with a check box, a thumbnail and the tile's size, whose rows are dragged to reorder the tiles.
#pragma once

#include <string>
#include <vector>

#include "core/system/event.h"
#include "document/page/tiling.h"
#include "ui/controls/object_preview.h"
#include "ui/cutting/preview/cut_group_lists.h"

class CQB_VemoDocument;

class CQB_VemoControlCutTilePreview : private CQB_VemoTileEditor,
                                      public CQB_VemoControlTilePreview {
public:
    static constexpr const wchar_t* kClassName = L"WNDCLASS_VEMO_CUT_TILE_PREVIEW";
    static constexpr ::win::COLORREF kBackground = ::win::RGB(179, 213, 151);

    explicit CQB_VemoControlCutTilePreview(CQB_VemoDocument* document);

    // Binds the tiling of the document's current page.
    bool OnAttached() override;
    // A click toggles the first tile holding it (sides included) and fires the tile event,
    // with no tile when none holds it. Never claims the click.
    bool OnButtonDown(int x, int y, ::win::WPARAM keys) override;
    bool OnButtonUp(int, int, ::win::WPARAM) override { return false; }
    bool OnMouseMove(int, int, ::win::WPARAM) override { return false; }
    // Objects only: no grid under the design.
    void DrawGrid() override {}
    // The kept drawing of the objects with the tiles drawn over it again.
    void RedrawTiles() { Redraw(); }
    // Binds the current page's tiling again (the page's tiles may have been rebuilt).
    void BindTiling();
    // The tiles and the current tile outlined in green.
    void DrawOverlay() override;
    // The tile the list marks; null when none is or it is no longer one of the tiling's.
    void SetCurrentTile(const CQB_VemoTilingData_Tile* tile) { current_ = tile; }
    const CQB_VemoTilingData_Tile* CurrentTile() const;

    TQB_Event<CQB_VemoTilingData_Tile*>& TileEvent() { return tile_event_; }
    CQB_VemoTilingSettings* Tiling() const { return tiling_; }

private:
    std::int32_t TileEditMode() const override { return 0; }
    CQB_VemoTilingSettings* TilingLayout() override { return tiling_; }
    void UpdateTileFields() override {}

    CQB_VemoDocument* document_;
    CQB_VemoTilingSettings* tiling_ = nullptr;
    const CQB_VemoTilingData_Tile* current_ = nullptr;
    TQB_Event<CQB_VemoTilingData_Tile*> tile_event_;
};

class CQB_VemoControlCutTiles : public CQB_VemoCutGroupList<CQB_VemoTilingData_Tile> {
public:
    using Group = CQB_VemoTilingData_Tile;
    static constexpr const wchar_t* kClassName = L"WNDCLASS_CONTROL_CUT_TILES_LIST";
    static constexpr unsigned kFocusOn = 5;
    static constexpr int kRowHeight = 80;
    static constexpr int kContentWidth = 200;
    static constexpr int kLeftCell = 30;
    static constexpr int kThumbnailLeft = 38;
    static constexpr int kThumbnailTop = 4;
    static constexpr int kThumbnailSize = 60;
    static constexpr int kTextTop = 68;

    explicit CQB_VemoControlCutTiles(CQB_VemoCutSettings2Dialog* owner);

    // The page's tiling and its top-level objects, drawn in the thumbnails; the preview redraws
    // its tiles after every change of a tile.
    void SetTiling(CQB_VemoTilingSettings* tiling, std::vector<CQB_VemoObject*> layers,
                   CQB_VemoControlCutTilePreview* preview);
    CQB_VemoTilingSettings* GetTiling() const { return tiling_; }
    // Clicks are ignored while off.
    void SetListEnabled(bool on) { enabled_ = on; }
    bool IsListEnabled() const { return enabled_; }
    std::optional<::win::LRESULT> OnWindowMessage(::win::UINT message, ::win::WPARAM wparam,
                                                  ::win::LPARAM lparam);

    // "%.2f x %.2f inch" of the tile's size.
    static std::wstring SizeText(const Group& tile);

protected:
    void collect_rows(std::vector<Group*>& rows) const override;
    bool is_enabled(const Group& tile) const override { return tile.active; }
    void toggle(Group& tile) override { tile.active = !tile.active; }
    bool move_row(int from, int to) override;
    void draw_content(const Group& tile, int top) override;
    void on_press(Group* row) override;
    void refresh_owner() override;

private:
    CQB_VemoTilingSettings* tiling_ = nullptr;
    std::vector<CQB_VemoObject*> layers_;
    CQB_VemoControlCutTilePreview* preview_ = nullptr;
    bool enabled_ = true;
};
