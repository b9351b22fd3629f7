// What the trace dialog's preview and palette do without a window: where the picture sits at a
// zoom, how the pointer picks, crops and paints corrections, and which palette cell a click hits.
// Image coordinates are pixels of the prepared picture (the one the tracer reads).
#pragma once

#include <cstdint>
#include <vector>

class CQB_Image;

namespace tarnix::ui {

// The picture's place in the preview window.
struct TracePreviewView {
    static constexpr int kMargin = 10;
    static constexpr double kMinZoom = 0.1;
    static constexpr double kFitRoom = 0.02;

    int image_width = 0;
    int image_height = 0;
    int window_width = 1;
    int window_height = 1;
    double zoom = 1.0;
    int scroll_x = 0;
    int scroll_y = 0;

    bool HasImage() const { return image_width > 0 && image_height > 0; }
    // The zoom that fits the picture and its margins, less a little room.
    double FitZoom() const;
    // The scrolled extent at the current zoom.
    void ContentSize(int* width, int* height) const;
    // The window position of the picture's top-left corner: centred while it fits, else after
    // the margin, less the scroll position.
    double OriginX() const;
    double OriginY() const;
    // A window point as an image pixel: truncated for picking and hit tests, rounded for
    // painting.
    int PixelX(int window_x) const;
    int PixelY(int window_y) const;
    int PaintPixelX(int window_x) const;
    int PaintPixelY(int window_y) const;
    bool Inside(int pixel_x, int pixel_y) const {
        return pixel_x >= 0 && pixel_y >= 0 && pixel_x < image_width && pixel_y < image_height;
    }
    // Kind 3 zooms in by `step`, 4 out (never below kMinZoom), 2 fits and scrolls to the top
    // left; the scroll position follows the zoom. False for another kind.
    bool Zoom(int kind, double step);
};

struct TraceCrop {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const TraceCrop&) const = default;
    bool Empty() const { return right <= left || bottom <= top; }
};

// Brush strokes into the prepared 8-bit picture and the overlay that shows it (ARGB, one
// 32-bit word a pixel, rows without padding, the prepared picture's size).
struct TraceMaskTarget {
    std::uint8_t* prepared = nullptr;
    std::uint32_t* overlay = nullptr;
    int width = 0;
    int height = 0;
};

inline constexpr std::uint32_t kTraceOverlayInk = 0xFF5AFF5A;
inline constexpr std::uint32_t kTraceOverlayCropInk = 0xFF00FF00;
inline constexpr std::uint32_t kTraceOverlayPaper = 0xFFFFFFFF;
inline constexpr std::uint8_t kTraceMaskInk = 50;
inline constexpr std::uint8_t kTraceMaskPaper = 240;

// The overlay of a prepared picture: in an 8-bit picture the pixels the tracer reads as ink
// (below 128) in `ink`, the rest white; a reduced-colour picture in its own colours. Empty for
// a picture without pixels.
std::vector<std::uint32_t> MakeTraceOverlay(const CQB_Image& prepared, std::uint32_t ink);

// One square stamp of `size` pixels centred on (x, y), clipped to the picture: ink (50 in the
// prepared picture) or paper (240). A size below 1 paints nothing.
void PaintMaskStamp(const TraceMaskTarget& target, int x, int y, int size, bool background);
// Stamps along the straight line between two pixels, one a step along the longer axis, so a
// quick stroke leaves no gaps.
void PaintMaskLine(const TraceMaskTarget& target, int x0, int y0, int x1, int y1, int size,
                   bool background);

// The preview's pointer handling.
class TracePreviewEditor {
public:
    enum Tool : int { kNoTool = 0, kPick = 1, kPaint = 3 };
    enum State : int {
        kIdle = 0,
        kPressed = 1,
        kScrolling = 2,
        kHandleTopLeft = 3,
        kHandleLeftMiddle = 10,
        kMovingCrop = 11,
        kPainting = 12,
    };
    static constexpr int kHandleSize = 8;
    static constexpr int kHandleDragStart = 4;
    static constexpr int kPressSlop = 5;

    // What a pointer event asks of the control.
    enum Result : int {
        kNothing = 0,
        kRedraw = 1,     // the crop or the brush changed
        kPicked = 2,     // a colour was picked at (PickX, PickY)
        kPickEnded = 3,  // picking ended outside the picture
        kHover = 4,      // picking: the pixel under the pointer is (PickX, PickY)
        kCapture = 8,    // added to a press that drags
    };

    TracePreviewView view;
    TraceCrop crop;
    bool crop_mode = false;
    int tool = kNoTool;
    int brush_size = 10;
    bool paint_background = false;

    int Down(int x, int y, const TraceMaskTarget& mask);
    int Move(int x, int y, const TraceMaskTarget& mask);
    int Up();

    int DragState() const { return state_; }
    int PickX() const { return pick_x_; }
    int PickY() const { return pick_y_; }
    // The brush outline in image pixels (left, top, right, bottom); empty before a move.
    const TraceCrop& BrushOutline() const { return brush_; }
    // The handle centre of a drag state (3..10).
    void HandleCentre(int state, int* x, int* y) const;

private:
    void move_handle(int state, int x, int y);
    void move_crop(int x, int y);

    int state_ = kIdle;
    int press_x_ = 0;
    int press_y_ = 0;
    int last_x_ = 0;
    int last_y_ = 0;
    int grab_dx_ = 0;
    int grab_dy_ = 0;
    bool handle_started_ = false;
    int pick_x_ = -1;
    int pick_y_ = -1;
    TraceCrop brush_;
};

// The palette's square cells, `kCell` pixels wide, as many per row as the window holds.
struct TracePaletteLayout {
    static constexpr int kCell = 32;

    int window_width = 1;
    int colour_count = 0;
    int scroll_row = 0;

    int Columns() const { return window_width / kCell > 0 ? window_width / kCell : 1; }
    int Rows() const { return (colour_count + Columns() - 1) / Columns(); }
    // The colour index of a window point; -1 beside the palette.
    int IndexAt(int x, int y) const;
};

}  // namespace tarnix::ui
