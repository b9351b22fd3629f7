#include "ui/cutting/preview/scan_cut_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/cutting/preview/scan_cut_host.h"

namespace tarnix::ui {

namespace {

// Centred while the scaled picture leaves at least a margin each side, else after the margin.
double scan_cut_origin(int client, int image, double scale, double margin, double scroll) {
    const double centred = (client - image * scale) / 2;
    return (centred >= margin ? centred : margin) - scroll;
}

int scan_cut_range(int image, double margin, double scale, int client) {
    const double range = (image + 2 * margin) * scale - client;
    return range > 0 ? static_cast<int>(range) : 0;
}

}  // namespace

void ScanCutView::ContentSize(int* width, int* height) const {
    *width = static_cast<int>(image_width * scale + 2 * margin);
    *height = static_cast<int>(image_height * scale + 2 * margin);
}

double ScanCutView::FitZoom(int kind) const {
    if (!HasImage()) {
        return 1.0;
    }
    if (kind == 0) {
        return static_cast<double>(client_width) / image_width;
    }
    if (kind == 2) {
        return std::min(client_height / (image_height + 2 * margin),
                        client_width / (image_width + 2 * margin)) -
               kFitRoom;
    }
    return 1.0;
}

void ScanCutView::Zoom(int kind, double amount) {
    double next = scale;
    if (kind == 3) {
        next = scale + amount;
    } else if (kind == 4) {
        next = std::max(kMinScale, scale - amount);
    } else {
        scale = std::max(kMinScale, FitZoom(kind));
        return;
    }
    if (!std::isfinite(next) || next <= 0) {
        return;
    }
    const double ratio = next / scale;
    scroll_x *= ratio;
    scroll_y *= ratio;
    scale = next;
}

int ScanCutView::ScrollRangeX() const {
    return scan_cut_range(image_width, margin, scale, client_width);
}

int ScanCutView::ScrollRangeY() const {
    return scan_cut_range(image_height, margin, scale, client_height);
}

double ScanCutView::OriginX() const {
    return scan_cut_origin(client_width, image_width, scale, margin, scroll_x);
}

double ScanCutView::OriginY() const {
    return scan_cut_origin(client_height, image_height, scale, margin, scroll_y);
}

CQB_Point<double> ScanCutView::ToImage(int screen_x, int screen_y) const {
    return {(screen_x - OriginX()) / scale, (screen_y - OriginY()) / scale};
}

CQB_Point<double> ScanCutView::Clamp(CQB_Point<double> point) const {
    const double right = std::max(0, image_width - 1);
    const double bottom = std::max(0, image_height - 1);
    return {std::clamp(point.x, 0.0, right), std::clamp(point.y, 0.0, bottom)};
}

bool ScanCutDrag::Press(const ScanCutView& view, const CQB_VemoScanCutHost& host, int x, int y) {
    grabbed_ = 0;
    started_ = false;
    if (!view.HasImage()) {
        return false;
    }
    const CQB_Point<double> pointer = view.ToImage(x, y);
    const double tolerance = ScanCutView::kMarkerSize / view.scale / 2;
    const int mode = host.PlacementMode();
    for (int n : kOrder) {
        const CQB_Point<double> p = host.Point(mode, n);
        if (std::abs(pointer.x - p.x) <= tolerance && std::abs(pointer.y - p.y) <= tolerance) {
            grabbed_ = n;
            offset_ = pointer - p;
            break;
        }
    }
    if (!grabbed_) {
        return false;
    }
    last_x_ = x;
    last_y_ = y;
    last_image_ = pointer;
    focus_ = pointer;
    return true;
}

bool ScanCutDrag::Move(const ScanCutView& view, CQB_VemoScanCutHost& host, int x, int y,
                       bool shift) {
    if (!grabbed_) {
        return false;
    }
    if (!started_ && std::abs(x - last_x_) <= 1 && std::abs(y - last_y_) <= 1) {
        return false;
    }
    started_ = true;
    const int mode = host.PlacementMode();
    const CQB_Point<double> pointer = view.ToImage(x, y);
    CQB_Point<double> point;
    if (shift) {
        point = view.Clamp(host.Point(mode, grabbed_) +
                           CQB_Point<double>{static_cast<double>(x - last_x_),
                                             static_cast<double>(y - last_y_)});
        // The grab offset follows, so a plain move after a fine one does not jump back.
        offset_ = pointer - point;
    } else {
        point = view.Clamp(pointer - offset_);
    }
    // Recorded after a fine move too, so the next one does not add up the whole path again.
    last_x_ = x;
    last_y_ = y;
    last_image_ = pointer;
    host.SetPoint(mode, grabbed_, point);
    focus_ = point;
    return true;
}

void ScanCutDrag::Release() {
    grabbed_ = 0;
    started_ = false;
}

}  // namespace tarnix::ui
