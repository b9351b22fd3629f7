// What the scan-and-cut preview reads and writes of the dialog around it: the placement mode,
// the four corners and four marks, the dialog's scroll bars and its magnifier.
#pragma once

#include "geometry/kit/point.h"

class CQB_ControlScrollBar;
class CQB_VemoControlScanCutZoomPreview;

class CQB_VemoScanCutHost {
public:
    enum Mode : int { kCorners = 0, kMarks = 1 };

    virtual ~CQB_VemoScanCutHost() = default;
    virtual int PlacementMode() const = 0;
    // Corner or mark `n` (1 to 4) of `mode`, in image pixels.
    virtual CQB_Point<double> Point(int mode, int n) const = 0;
    virtual void SetPoint(int mode, int n, CQB_Point<double> point) = 0;
    // Either may be null while the dialog has none.
    virtual CQB_ControlScrollBar* HorizontalScrollBar() = 0;
    virtual CQB_ControlScrollBar* VerticalScrollBar() = 0;
    virtual CQB_VemoControlScanCutZoomPreview* ZoomControl() = 0;
};
