// What the selection tool finds under the pointer and inside its rubber band, and which handle
// zone of the selection frame a pointer lies in; all without a window.
#pragma once

#include "geometry/kit/box.h"

class CQB_VemoObject;
class CQB_VemoPage;

namespace tarnix::ui {

// The object under a point (inches), first hit winning: the selected objects by their outline
// (5 units), the page's objects from the front (through layers, 4 units; bounds first with a
// margin of 1 unit), then the selected objects whose box holds the point. With `inside_always`
// the inside of a closed outline counts even for an unfilled object.
CQB_VemoObject* find_object_under(CQB_VemoPage& page, double x, double y, bool inside_always);

// Replaces the page's selection by the objects in the band (inches, any corner order): inside it
// (left and top edges may touch), or with `touching` any that meets it. Layers are searched
// through; any other object, a group too, is taken whole. Answers how many were taken.
int select_in_band(CQB_VemoPage& page, const geometry::Box& band, bool touching);

// The handle of a zone, in the order of the drag modes 2 to 9.
enum class SelectionHandle {
    kTopLeft,
    kTop,
    kTopRight,
    kRight,
    kBottomRight,
    kBottom,
    kBottomLeft,
    kLeft,
};

struct HandleZoneHit {
    bool found = false;
    SelectionHandle handle = SelectionHandle::kTopLeft;
    // The rotate band around the handle rather than the handle itself.
    bool rotate = false;
};

// The selection frame in client pixels.
struct HandleFrame {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The zones tested in order (bounds inclusive): Advanced has 6-pixel handles on the frame, each
// with an 8-pixel rotate band outside it; Basic has 32-pixel squares outside the frame and no
// rotate bands.
HandleZoneHit hit_handle_zone(const HandleFrame& frame, double px, double py, bool advanced);

// The drag mode of a handle (2 top-left to 9 left).
inline int handle_drag_mode(SelectionHandle handle) {
    return 2 + static_cast<int>(handle);
}

}  // namespace tarnix::ui
