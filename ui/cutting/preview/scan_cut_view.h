// Where the scan-and-cut preview shows its picture and how a drag moves a corner or mark, kept
// apart from the window so both can be checked without one.
#pragma once

#include "geometry/kit/point.h"

class CQB_VemoScanCutHost;

namespace tarnix::ui {

// The picture's place in the preview window. Positions are image pixels unless named screen.
struct ScanCutView {
    static constexpr double kMargin = 10;
    static constexpr double kMinScale = 0.1;
    static constexpr double kFitRoom = 0.02;
    static constexpr double kMarkerSize = 14;

    int image_width = 0;
    int image_height = 0;
    int client_width = 1;
    int client_height = 1;
    double margin = kMargin;
    double scale = 1.0;
    double scroll_x = 0;
    double scroll_y = 0;

    bool HasImage() const { return image_width > 0 && image_height > 0; }
    // The scrolled extent: the scaled picture and a margin each side.
    void ContentSize(int* width, int* height) const;
    // Kind 0 fits the width, 2 the whole picture with its margins less a little room; 1.0 for
    // any other kind or without a picture.
    double FitZoom(int kind) const;
    // Kind 3 zooms in by `amount`, 4 out (never below kMinScale), the scroll position scaled
    // alike; any other kind takes its fit.
    void Zoom(int kind, double amount);
    // The largest scroll position per axis, never negative.
    int ScrollRangeX() const;
    int ScrollRangeY() const;
    // The screen position of the picture's top-left corner: centred while it fits inside the
    // margins, else after the margin, less the scroll position.
    double OriginX() const;
    double OriginY() const;
    CQB_Point<double> ToImage(int screen_x, int screen_y) const;
    // The point moved inside the picture, so the dialog never gets one it cannot map.
    CQB_Point<double> Clamp(CQB_Point<double> point) const;
};

// A press on a corner or mark, the moves that drag it and the release.
class ScanCutDrag {
public:
    // The order in which points are hit and joined.
    static constexpr int kOrder[4] = {1, 2, 4, 3};

    // Grabs the first point of the host's mode under the pointer; false beside them all.
    bool Press(const ScanCutView& view, const CQB_VemoScanCutHost& host, int x, int y);
    // Moves the grabbed point once the pointer has left its last place by more than a pixel;
    // with `shift` one image pixel a screen pixel. Answers whether the point was written.
    bool Move(const ScanCutView& view, CQB_VemoScanCutHost& host, int x, int y, bool shift);
    void Release();

    int Grabbed() const { return grabbed_; }
    bool Started() const { return started_; }
    // Where the magnifier looks: the pointer's image position at the press, then the point.
    CQB_Point<double> Focus() const { return focus_; }

private:
    int grabbed_ = 0;
    CQB_Point<double> offset_;
    int last_x_ = 0;
    int last_y_ = 0;
    CQB_Point<double> last_image_;
    CQB_Point<double> focus_;
    bool started_ = false;
};

}  // namespace tarnix::ui
