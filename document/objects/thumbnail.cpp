// GetThumbnail: a framed 26 by 26 icon, redrawn only after the object or a descendant changed.
#include "document/objects/thumbnail.h"

#include <cairo.h>

#include <utility>

#include "core/draw/draw_context.h"
#include "document/objects/object.h"
#include "document/page/preview_snap.h"

namespace tarnix::document {
namespace {

constexpr std::uint32_t kImageSurface = 1;
constexpr win::COLORREF kWhite = 0x00FFFFFF;
constexpr win::COLORREF kBlack = 0x00000000;
// Fill, stroke and children, hidden objects too, without rhinestone graphics: as the other
// fitted previews draw.
constexpr std::uint32_t kThumbnailDrawFlags = 0x10807;

ThumbnailPainter& painter() {
    static ThumbnailPainter installed;
    return installed;
}

}  // namespace

void set_thumbnail_painter(ThumbnailPainter new_painter) {
    painter() = std::move(new_painter);
}

}  // namespace tarnix::document

CQB_DrawContext* CQB_VemoObject::GetThumbnail() {
    using tarnix::document::kThumbnailSize;
    if (!thumbnail) {
        thumbnail = std::make_unique<CQB_DrawContext>();
        thumbnail->CreateSurface(kThumbnailSize, kThumbnailSize, tarnix::document::kImageSurface);
        thumbnail_stale = 1;
    } else if (thumbnail->Width() != kThumbnailSize || thumbnail->Height() != kThumbnailSize) {
        thumbnail->CreateSurface(kThumbnailSize, kThumbnailSize, tarnix::document::kImageSurface);
        thumbnail_stale = 1;
    }
    if (thumbnail_stale && thumbnail->cr != nullptr) {
        cairo_set_line_width(thumbnail->cr, 1.0);
        const win::RECT frame{0, 0, kThumbnailSize, kThumbnailSize};
        thumbnail->FillRect(frame, tarnix::document::kWhite);
        thumbnail->StrokeRect(frame, tarnix::document::kBlack);
        // A group, layer or root that does not clip shows its children rather than itself.
        std::vector<CQB_VemoObject*> shown;
        const bool holder = kind == kKindGroup || kind == kKindLayer || kind == kKindRoot;
        if (holder && clip == 0) {
            for (const auto& child : children) {
                shown.push_back(child.get());
            }
        } else {
            shown.push_back(this);
        }
        if (const auto& paint = tarnix::document::painter()) {
            paint(*thumbnail, shown, 2, 2, 24, 24);
        } else {
            CQB_VemoPreviewList preview;
            preview.objects = shown;
            const int inner[4] = {2, 2, 24, 24};
            preview.Draw(*thumbnail, inner, tarnix::document::kThumbnailDrawFlags);
        }
        thumbnail_stale = 0;
    }
    return thumbnail.get();
}
