// The tile preview and the tile list of the Tiles tab, both working on the page's tiling record.
#include "ui/cutting/preview/cut_tiles.h"

#include <cairo.h>

#include <cstdio>

#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/page/page.h"
#include "document/page/preview_snap.h"
#include "framework/controls/control_class.h"
#include "platform/sys/code_page.h"
#include "platform/win/message.h"

using namespace ::win;

namespace {

// The background brush both controls' classes share.
HBRUSH shared_background() {
    static HBRUSH brush = CreateSolidBrush(CQB_VemoControlCutTilePreview::kBackground);
    return brush;
}

}  // namespace

// ---- The tile preview --------------------------------------------------------------------------

CQB_VemoControlCutTilePreview::CQB_VemoControlCutTilePreview(CQB_VemoDocument* document)
    : CQB_VemoControlTilePreview(this), document_(document) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlCutTilePreview>(shared_background(),
                                                                     &registered);
}

void CQB_VemoControlCutTilePreview::BindTiling() {
    CQB_VemoPage* page = document_ != nullptr ? document_->current_page : nullptr;
    tiling_ = page != nullptr ? &page->tiling : nullptr;
    list_.tiling = tiling_;
}

bool CQB_VemoControlCutTilePreview::OnAttached() {
    BindTiling();
    return CQB_VemoControlTilePreview::OnAttached();
}

const CQB_VemoTilingData_Tile* CQB_VemoControlCutTilePreview::CurrentTile() const {
    if (tiling_ == nullptr || current_ == nullptr) {
        return nullptr;
    }
    for (const auto& tile : tiling_->tiles) {
        if (tile.get() == current_) {
            return current_;
        }
    }
    return nullptr;
}

void CQB_VemoControlCutTilePreview::DrawOverlay() {
    CQB_VemoControlTilePreview::DrawOverlay();
    const CQB_VemoTilingData_Tile* current = CurrentTile();
    cairo_t* cr = buffer_.Cairo();
    if (current == nullptr || cr == nullptr) {
        return;
    }
    cairo_save(cr);
    cairo_scale(cr, list_.scale, list_.scale);
    cairo_translate(cr, list_.offset_x, list_.offset_y);
    cairo_rectangle(cr, current->l, current->t, current->r - current->l, current->b - current->t);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

bool CQB_VemoControlCutTilePreview::OnButtonDown(int x, int y, WPARAM) {
    if (!IsPreviewEnabled()) {
        return false;
    }
    double px = 0;
    double py = 0;
    tarnix::ui::preview_page_point(list_, x, y, &px, &py);
    CQB_VemoTilingData_Tile* hit = tiling_ != nullptr ? tiling_->FindTileAt(px, py) : nullptr;
    if (hit != nullptr) {
        hit->active = !hit->active;
        RedrawTiles();
    }
    tile_event_.Fire(hit);
    return false;
}

// ---- The tile list -----------------------------------------------------------------------------

CQB_VemoControlCutTiles::CQB_VemoControlCutTiles(CQB_VemoCutSettings2Dialog* owner)
    : CQB_VemoCutGroupList(owner, kLeftCell, kRowHeight, kContentWidth) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlCutTiles>(shared_background(), &registered);
}

void CQB_VemoControlCutTiles::SetTiling(CQB_VemoTilingSettings* tiling,
                                        std::vector<CQB_VemoObject*> layers,
                                        CQB_VemoControlCutTilePreview* preview) {
    tiling_ = tiling;
    layers_ = std::move(layers);
    preview_ = preview;
    current_ = nullptr;
    if (preview_ != nullptr) {
        preview_->SetCurrentTile(nullptr);
    }
    drag_state_ = kIdle;
    reset_scrolling();
}

void CQB_VemoControlCutTiles::collect_rows(std::vector<Group*>& rows) const {
    rows.clear();
    if (tiling_ == nullptr) {
        return;
    }
    rows.reserve(tiling_->tiles.size());
    for (const auto& tile : tiling_->tiles) {
        rows.push_back(tile.get());
    }
}

bool CQB_VemoControlCutTiles::move_row(int from, int to) {
    return tiling_ != nullptr && tiling_->MoveTile(from, to);
}

void CQB_VemoControlCutTiles::on_press(Group* row) {
    if (preview_ != nullptr) {
        preview_->SetCurrentTile(row);
        preview_->RedrawTiles();
    }
}

void CQB_VemoControlCutTiles::refresh_owner() {
    if (preview_ != nullptr) {
        preview_->RedrawTiles();
    }
}

std::wstring CQB_VemoControlCutTiles::SizeText(const Group& tile) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f x %.2f inch",
                  (double(tile.r) - tile.l) / kInternalUnitsPerInch,
                  (double(tile.b) - tile.t) / kInternalUnitsPerInch);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

void CQB_VemoControlCutTiles::draw_content(const Group& tile, int top) {
    cairo_t* cr = image_.cr;
    const RECT box{kThumbnailLeft, top + kThumbnailTop, kThumbnailLeft + kThumbnailSize,
                   top + kThumbnailTop + kThumbnailSize};
    image_.FillRect(box, RGB(255, 255, 255));
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, box.left + 0.5, box.top + 0.5, kThumbnailSize - 1, kThumbnailSize - 1);
    cairo_stroke(cr);
    if (tiling_ != nullptr && !layers_.empty()) {
        const int rect[4] = {int(box.left), int(box.top), int(box.right), int(box.bottom)};
        cairo_save(cr);
        cairo_rectangle(cr, box.left, box.top, kThumbnailSize, kThumbnailSize);
        cairo_clip(cr);
        tarnix::document::DrawTileObjects(layers_, *tiling_, tile, image_, rect);
        cairo_restore(cr);
    }
    std::string text;
    tarnix::platform::wide_to_utf8(SizeText(tile), text);
    // The text box is lower than the font: the line hangs from its top, as unclipped text does.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, kThumbnailLeft, top + kTextTop + 9);
    cairo_show_text(cr, text.c_str());
}

std::optional<LRESULT> CQB_VemoControlCutTiles::OnWindowMessage(UINT message, WPARAM wparam,
                                                                LPARAM lparam) {
    if (message == WM_LBUTTONDOWN && !enabled_) {
        return 0;
    }
    return CQB_VemoCutGroupList::OnWindowMessage(message, wparam, lparam);
}
