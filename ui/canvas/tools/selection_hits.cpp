// The selection tool's searches: the press order, the rubber band and the handle zones.
#include "ui/canvas/tools/selection_hits.h"

#include <algorithm>
#include <cstdint>

#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/selection_list_sink.h"
#include "document/page/page.h"
#include "geometry/path/path_list.h"
#include "operations/hit_test.h"

namespace tarnix::ui {

namespace {

// HitTestObjectTree's flags for a layer: the outline, and inside only for filled objects.
constexpr std::uint32_t kLayerSearch = 612;
// Rectangle searches take what touches the band.
constexpr std::uint32_t kTouching = 256;
constexpr double kBoundsMargin = 1;

std::uint32_t outline_mode(const CQB_VemoObject& object, bool wide, bool inside_always) {
    std::uint32_t mode = wide ? CQB_VemoPathList::kHitTestWideTolerance : 0;
    if (!inside_always && !object.ExcludesImages()) {
        mode |= CQB_VemoPathList::kHitTestFillOnly;
    }
    return mode;
}

}  // namespace

CQB_VemoObject* find_object_under(CQB_VemoPage& page, double x, double y, bool inside_always) {
    const std::vector<CQB_VemoObject*>& selected = page.selection.objects;
    for (CQB_VemoObject* object : selected) {
        if (object->HitOutline(x, y, outline_mode(*object, true, inside_always))) {
            return object;
        }
    }
    if (CQB_VemoObject* root = page.GetRoot()) {
        const std::uint32_t layer_flags =
            inside_always ? kLayerSearch & ~operations::kHitUnfilledNearOutline : kLayerSearch;
        for (auto it = root->children.rbegin(); it != root->children.rend(); ++it) {
            CQB_VemoObject* child = it->get();
            if (!child->IsVisible() || child->locked) {
                continue;
            }
            if (child->kind == kKindLayer) {
                if (CQB_VemoObject* found = HitTestObjectTree(x, y, child, layer_flags)) {
                    return found;
                }
                continue;
            }
            if (child->HitBounds(x, y, kBoundsMargin, kBoundsMargin) &&
                child->HitOutline(x, y, outline_mode(*child, false, inside_always))) {
                return child;
            }
        }
    }
    for (CQB_VemoObject* object : selected) {
        if (object->HitBounds(x, y, 0, 0)) {
            return object;
        }
    }
    return nullptr;
}

int select_in_band(CQB_VemoPage& page, const geometry::Box& band, bool touching) {
    page.selection.Clear();
    CQB_VemoObject* root = page.GetRoot();
    if (!root) {
        return 0;
    }
    const double x1 = std::min(band.x1, band.x2);
    const double y1 = std::min(band.y1, band.y2);
    const double w = std::max(band.x1, band.x2) - x1;
    const double h = std::max(band.y1, band.y2) - y1;
    document::SelectionListSink sink(page.selection);
    return root->CollectInRectangle(x1, y1, w, h, &sink, touching ? kTouching : 0);
}

HandleZoneHit hit_handle_zone(const HandleFrame& f, double px, double py, bool advanced) {
    struct Zone {
        SelectionHandle handle;
        bool rotate;
        double x0, x1, y0, y1;
    };
    const double cx = f.left + (f.right - f.left) / 2;
    const double cy = f.top + (f.bottom - f.top) / 2;
    const double l = f.left, t = f.top, r = f.right, b = f.bottom;
    using H = SelectionHandle;
    const Zone advanced_zones[16] = {
        {H::kTopLeft, false, l - 3, l + 3, t - 3, t + 3},
        {H::kTopLeft, true, l - 11, l + 3, t - 11, t + 3},
        {H::kTop, false, cx - 3, cx + 3, t - 3, t + 3},
        {H::kTop, true, cx - 3, cx + 3, t - 11, t - 3},
        {H::kTopRight, false, r - 3, r + 3, t - 3, t + 3},
        {H::kTopRight, true, r - 3, r + 11, t - 11, t + 3},
        {H::kRight, false, r - 3, r + 3, cy - 3, cy + 3},
        {H::kRight, true, r + 3, r + 11, cy - 3, cy + 3},
        {H::kBottomRight, false, r - 3, r + 3, b - 3, b + 3},
        {H::kBottomRight, true, r - 3, r + 11, b - 3, b + 11},
        {H::kBottom, false, cx - 3, cx + 3, b - 3, b + 3},
        {H::kBottom, true, cx - 3, cx + 3, b + 3, b + 11},
        {H::kBottomLeft, false, l - 3, l + 3, b - 3, b + 3},
        {H::kBottomLeft, true, l - 11, l + 3, b - 3, b + 11},
        {H::kLeft, false, l - 3, l + 3, cy - 3, cy + 3},
        {H::kLeft, true, l - 11, l - 3, cy - 3, cy + 3},
    };
    const Zone basic_zones[8] = {
        {H::kTopLeft, false, l - 32, l, t - 32, t},
        {H::kTop, false, cx - 16, cx + 16, t - 32, t},
        {H::kTopRight, false, r, r + 32, t - 32, t},
        {H::kRight, false, r, r + 32, cy - 16, cy + 16},
        {H::kBottomRight, false, r, r + 32, b, b + 32},
        {H::kBottom, false, cx - 16, cx + 16, b, b + 32},
        {H::kBottomLeft, false, l - 32, l, b, b + 32},
        {H::kLeft, false, l - 32, l, cy - 16, cy + 16},
    };
    const Zone* zones = advanced ? advanced_zones : basic_zones;
    const int count = advanced ? 16 : 8;
    for (int i = 0; i < count; ++i) {
        const Zone& z = zones[i];
        if (px >= z.x0 && px <= z.x1 && py >= z.y0 && py <= z.y1) {
            return HandleZoneHit{true, z.handle, z.rotate};
        }
    }
    return HandleZoneHit{};
}

}  // namespace tarnix::ui
