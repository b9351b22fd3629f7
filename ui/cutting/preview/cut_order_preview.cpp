// The cut order window's preview: the plain job kept as a snapshot, entries drawn over it.
#include "ui/cutting/preview/cut_order_preview.h"

#include <cairo.h>

#include <algorithm>

#include "cutting/jobs/cut_job.h"
#include "cutting/jobs/cut_path_sorter.h"
#include "document/objects/object.h"
#include "geometry/path/sub_path.h"
#include "ui/cutting/dialogs/cut_order_dialog.h"

using namespace ::win;
using Entry = CQB_VemoCutObjectSorterEntry;

namespace {

constexpr double kIdleGrey = 150 / 255.0;
constexpr double kPlayingGrey = 0.5;

}  // namespace

CQB_VemoControlCutPathSorterPreview::CQB_VemoControlCutPathSorterPreview(
    CQB_VemoCutPathSorterDialog* host)
    : host_(host) {
    static bool registered = false;
    tarnix::ui::register_custom_class<CQB_VemoControlCutPathSorterPreview>(
        tarnix::framework::solid_control_brush(), &registered);
}

CQB_VemoControlCutPathSorterPreview::~CQB_VemoControlCutPathSorterPreview() {
    sorter_ = nullptr;
    working_.Release();
    snapshot_.Release();
    CQB_Control::DetachWindow();
}

void CQB_VemoControlCutPathSorterPreview::fit_surfaces(int width, int height) {
    working_.Fit(width, height);
    snapshot_.Fit(width, height);
    width_ = width;
    height_ = height;
}

bool CQB_VemoControlCutPathSorterPreview::OnAttached() {
    bind_user_data();
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    fit_surfaces(w, h);
    Working().Clear(kWhite);
    return true;
}

void CQB_VemoControlCutPathSorterPreview::Paint() {
    if (!hwnd_) {
        return;
    }
    if (HDC dc = GetDC(hwnd_)) {
        Working().BlitToDC(0, 0, dc, 0, 0, width_, height_);
        ReleaseDC(hwnd_, dc);
    }
}

bool CQB_VemoControlCutPathSorterPreview::SetSorter(CQB_VemoCutObjectSorter* sorter,
                                                    std::uint32_t flags) {
    int w = 0;
    int h = 0;
    tarnix::framework::client_size(hwnd_, &w, &h);
    if (w > width_ || h > height_) {
        fit_surfaces(w, h);
    }
    width_ = w;
    height_ = h;
    preview_list_.objects.clear();
    if (sorter != nullptr) {
        preview_list_.Collect(sorter->objects, false);
    }
    sorter_ = sorter;
    Working().Clear(kWhite);
    if (cairo_t* cr = working_.Cairo()) {
        cairo_set_line_width(cr, 1);
    }
    DrawAllPaths(flags);
    Paint();
    return true;
}

void CQB_VemoControlCutPathSorterPreview::DrawingBox(int box[4]) const {
    const int inset = static_cast<int>(0.05 * width_);
    box[0] = inset;
    box[1] = inset;
    box[2] = static_cast<int>(width_ - 0.1 * width_ + inset);
    box[3] = static_cast<int>(height_ - 0.1 * width_ + inset);
}

void CQB_VemoControlCutPathSorterPreview::DrawAllPaths(std::uint32_t flags) {
    if (sorter_ == nullptr) {
        return;
    }
    const bool stopped = host_ == nullptr ||
                         host_->AnimationState() == CQB_VemoCutPathSorterDialog::kStopped;
    const double grey = stopped ? kIdleGrey : kPlayingGrey;
    CQB_Color color;
    color.SetRgb(grey, grey, grey);
    Working().SetColorValue(color);
    const std::uint32_t draw_flags = (flags & kFilled) != 0 ? kFilledDrawFlags : kOutlineDrawFlags;
    int box[4];
    DrawingBox(box);
    // Through the job each object is drawn as its cut substitute, if it has one, and stroked in
    // the grey given here (a plain Draw strokes every object black, as the clicked path is).
    const CQB_VemoCutJob* job = host_ != nullptr ? host_->CurrentJob() : nullptr;
    if (job != nullptr) {
        preview_list_.DrawCutObjects(job, Working(), box, draw_flags, color);
    } else {
        preview_list_.Draw(Working(), box, draw_flags);
    }
    Working().DrawSurfaceRect(0, 0, 0, 0, width_, height_, Snapshot());
}

void CQB_VemoControlCutPathSorterPreview::RestoreSnapshot() {
    Snapshot().DrawSurfaceRect(0, 0, 0, 0, width_, height_, Working());
}

void CQB_VemoControlCutPathSorterPreview::stroke_sub_path(const CQB_VemoSubPath& path,
                                                          std::uint32_t color) {
    int box[4];
    DrawingBox(box);
    tarnix::document::DrawFittedSubPath(preview_list_.objects, path, color, Working(), box);
}

void CQB_VemoControlCutPathSorterPreview::DrawEntry(const Entry& entry) {
    std::uint32_t color = kBlack;
    switch (entry.show_state) {
        case kShowHalfMove:
            DrawMove(entry.previous, entry, kHalfMoveColor, true);
            color = kHalfMoveColor;
            break;
        case kShowFullMove:
            DrawMove(entry.previous, entry, kGreen, false);
            color = kGreen;
            break;
        case kShowGreen:
            color = kGreen;
            break;
        case kShowRed:
            color = kRed;
            break;
        default:
            break;
    }
    DrawEntryPath(entry, color);
    if (entry.IsCompound() == 1) {
        for (const auto& child : entry.children.entries) {
            DrawEntry(*child);
        }
    }
}

void CQB_VemoControlCutPathSorterPreview::MoveStart(const Entry* previous, double* x,
                                                    double* y) const {
    if (previous != nullptr && previous->GetStartPoint(x, y)) {
        return;
    }
    *x = 0;
    *y = 0;
    if (CQB_VemoDocument* document = host_ != nullptr ? host_->Document() : nullptr) {
        document->GetCutterOrigin(x, y);
    }
    *x *= kInternalUnitsPerInch;
    *y *= kInternalUnitsPerInch;
}

void CQB_VemoControlCutPathSorterPreview::DrawMove(const Entry* previous, const Entry& entry,
                                                   std::uint32_t color, bool half) {
    double from_x = 0;
    double from_y = 0;
    MoveStart(previous, &from_x, &from_y);
    double to_x = 0;
    double to_y = 0;
    if (!entry.GetStartPoint(&to_x, &to_y)) {
        return;
    }
    if (half) {
        to_x = (from_x + to_x) / 2;
        to_y = (from_y + to_y) / 2;
    }
    CQB_VemoSubPath line;
    line.MoveTo(from_x, from_y);
    line.LineTo(to_x, to_y);
    stroke_sub_path(line, color);
    line.DeleteNodes();
}

void CQB_VemoControlCutPathSorterPreview::DrawEntryPath(const Entry& entry, std::uint32_t color) {
    if (entry.path != nullptr) {
        stroke_sub_path(*entry.path, color);
    }
}

std::optional<LRESULT> CQB_VemoControlCutPathSorterPreview::OnWindowMessage(UINT message, WPARAM,
                                                                            LPARAM) {
    switch (message) {
        case WM_PAINT:
            tarnix::ui::paint_window(hwnd_, [this] { Paint(); });
            return 0;
        case WM_LBUTTONDOWN:
            OnClick();
            return 0;
        default:
            return std::nullopt;
    }
}
