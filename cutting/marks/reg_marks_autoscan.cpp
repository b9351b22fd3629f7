// Automatic-scan marks: solid corners or circles, the feed arrow and the segment marks.
#include "cutting/marks/reg_marks_autoscan.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "core/draw/draw_context.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_registry.h"
#include "document/doc/document.h"
#include "document/objects/length_units.h"
#include "document/objects/object_render.h"
#include "document/objects/output_transform.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"

namespace {

using MarkPoint = tarnix::cutting::MarkPoint;

constexpr double kDeviceStepsPerInch = 1016.0;
constexpr double kCircleSizeMm = 5.0;
constexpr double kPairGapMm = 20.0;
// Segment runs driven by the page's step: a step below one unit or more marks than this builds
// nothing rather than flooding the page.
constexpr int kMaxSegmentMarks = 10000;

double mm_to_units(double mm) {
    return mm / kMillimetresPerInch * kInternalUnitsPerInch;
}

CQB_Color rgb(double r, double g, double b) {
    CQB_Color c;
    c.SetRgb(r, g, b);
    return c;
}

std::unique_ptr<CQB_VemoObjectShape> stroked(double w) {
    auto mark = std::make_unique<CQB_VemoObjectShape>();
    mark->SetFillType(kFillNone);
    mark->SetStrokeColor(rgb(0, 0, 0));
    mark->SetStrokeType(kStrokeColor);
    mark->SetStrokeWidth(w);
    return mark;
}

// One open sub-path through three points.
std::unique_ptr<CQB_VemoObjectShape> corner_mark(const MarkPoint (&p)[3], double w) {
    auto mark = stroked(w);
    CQB_VemoPathList& paths = *mark->GetPathList();
    paths.MoveTo(p[0].x, p[0].y, 0);
    paths.LineTo(p[1].x, p[1].y);
    paths.LineTo(p[2].x, p[2].y);
    paths.FinishOpenSubPath(0);
    mark->UpdateBoundsFromPaths();
    return mark;
}

// Filled black circles of diameter d, without outline.
std::unique_ptr<CQB_VemoObjectShape> circles(std::initializer_list<MarkPoint> centres, double d) {
    auto mark = std::make_unique<CQB_VemoObjectShape>();
    for (const MarkPoint& c : centres) {
        mark->GetPathList()->AddEllipse(
            tarnix::geometry::Box{c.x - d / 2, c.y - d / 2, c.x + d / 2, c.y + d / 2});
    }
    mark->SetFillColor(rgb(0, 0, 0));
    mark->SetFillType(kFillColor);
    mark->SetStrokeType(kStrokeNone);
    mark->UpdateBoundsFromPaths();
    return mark;
}

// A bar across the edge and a stem into the sheet, as two open sub-paths.
std::unique_ptr<CQB_VemoObjectShape> segment_mark(MarkPoint bar1, MarkPoint bar2, MarkPoint stem1,
                                                  MarkPoint stem2, double w) {
    auto mark = stroked(w);
    CQB_VemoPathList& paths = *mark->GetPathList();
    paths.MoveTo(bar1.x, bar1.y, 0);
    paths.LineTo(bar2.x, bar2.y);
    paths.MoveTo(stem1.x, stem1.y, 0);
    paths.LineTo(stem2.x, stem2.y);
    paths.FinishOpenSubPath(0);
    mark->UpdateBoundsFromPaths();
    return mark;
}

std::unique_ptr<CQB_VemoObjectShape> feed_arrow(const MarkPoint (&p)[3]) {
    auto arrow = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoPathList& paths = *arrow->GetPathList();
    paths.MoveTo(p[0].x, p[0].y, 0);
    paths.LineTo(p[1].x, p[1].y);
    paths.LineTo(p[2].x, p[2].y);
    paths.FinishOpenSubPath(CQB_VemoPathList::kFinishClose);
    arrow->SetFillColor(rgb(2.0 / 3, 2.0 / 3, 2.0 / 3));
    arrow->SetFillType(kFillColor);
    arrow->SetStrokeType(kStrokeNone);
    arrow->UpdateBoundsFromPaths();
    return arrow;
}

bool clamp_into(double value, double minimum, double maximum, double* stored) {
    if (value < minimum) {
        *stored = minimum;
        return false;
    }
    if (value > maximum) {
        *stored = maximum;
        return false;
    }
    *stored = value;
    return true;
}

}  // namespace

// ---- AutoScan ----

CQB_VemoRegMarks_AutoScan::CQB_VemoRegMarks_AutoScan(CQB_VemoCutter* cutter)
    : CQB_VemoRegMarks(cutter) {
    layout_kind_ = 3;
    default_size_ = 20.0;
    size_min_ = 1.0;
    size_max_ = 100.0;
    default_offset_ = 20.0 / kMillimetresPerInch;
    offset_min_ = 0.01;
    offset_max_ = 10.0;
    default_thickness_ = 0.38;
    thickness_min_ = 0.38;
    thickness_max_ = 5.0;
    number_marks_ = 0;
    show_feed_arrow_ = 0;
    scan_option_ = 0;
    option_flag_ = 1;
    tuning_ = {0.625, 0.625, 0.625, 0.625};
    CQB_VemoRegMarks_AutoScan::ApplyDefaults();
}

void CQB_VemoRegMarks_AutoScan::ApplyDefaults() {
    thickness_ = default_thickness_;
    size_ = default_size_;
    offset_ = layout_kind_ == 10 ? 1.0 / 2.54 : default_size_ / kMillimetresPerInch;
}

bool CQB_VemoRegMarks_AutoScan::SetOffset(double value) {
    return clamp_into(value, offset_min_, offset_max_, &offset_);
}

bool CQB_VemoRegMarks_AutoScan::SetSize(double value) {
    return clamp_into(value, size_min_, size_max_, &size_);
}

bool CQB_VemoRegMarks_AutoScan::SetThickness(double value) {
    return clamp_into(value, thickness_min_, thickness_max_, &thickness_);
}

void CQB_VemoRegMarks_AutoScan::Resolutions(double* rx, double* ry) const {
    *rx = kDeviceStepsPerInch;
    *ry = kDeviceStepsPerInch;
}

void CQB_VemoRegMarks_AutoScan::ComputeRegistration(const CQB_VemoDocument& document) {
    compute_registration(document, true);
}

bool CQB_VemoRegMarks_AutoScan::BuildMarks(CQB_VemoDocument& document, CQB_VemoPage& page) {
    built_ = 0;
    ClearMarks(0);
    const double k = kInternalUnitsPerInch;
    const double s = mm_to_units(size_);
    const double w = mm_to_units(thickness_);
    const bool landscape = document.orientation == 1;
    if (page.regmark_kind == 1 || page.regmark_kind == 2) {
        use_segments_x_ = page.use_segments[0];
        use_segments_y_ = page.use_segments[1];
        if (use_segments_x_ != 0) {
            segment_step_x_ = page.segment_sizes[0];
        }
        if (use_segments_y_ != 0) {
            segment_step_y_ = page.segment_sizes[1];
        }
    }
    std::array<MarkPoint, 4> corners{};
    if (!lay_out_frame(document, page, true, &corners)) {
        return false;
    }

    auto build = [&](Corner corner) {
        const double x = corners[corner].x * k;
        const double y = corners[corner].y * k;
        store_printed_position(corner, x, y);
        if (layout_kind_ == 15) {
            marks_[corner] = circles({{x, y}}, s);
            return;
        }
        switch (corner) {
            case kTopLeft:
                marks_[corner] = corner_mark({{x, y + s}, {x, y}, {x + s, y}}, w);
                break;
            case kTopRight:
                marks_[corner] = corner_mark({{x - s, y}, {x, y}, {x, y + s}}, w);
                break;
            case kBottomRight:
                marks_[corner] = corner_mark({{x - s, y}, {x, y}, {x, y - s}}, w);
                break;
            case kBottomLeft:
                marks_[corner] = corner_mark({{x, y - s}, {x, y}, {x + s, y}}, w);
                break;
        }
    };
    build(kTopLeft);
    build(kTopRight);
    if (show_feed_arrow_ != 0 && !landscape) {
        const double x = corners[kTopRight].x * k, y = corners[kTopRight].y * k;
        SetAttached(kAttachedCount,
                    feed_arrow({{x + 30, y + 30}, {x + 50, y + 20}, {x + 50, y + 40}}));
    }
    build(kBottomRight);
    if (show_feed_arrow_ != 0 && landscape) {
        const double x = corners[kBottomRight].x * k, y = corners[kBottomRight].y * k;
        SetAttached(kAttachedCount,
                    feed_arrow({{x - 30, y + 30}, {x - 20, y + 50}, {x - 40, y + 50}}));
    }
    build(kBottomLeft);

    const std::array<double, 4> box{frame_[0] * k, frame_[1] * k, frame_[2] * k, frame_[3] * k};
    LayOutSegmentMarks(box, document, page);
    AfterSegmentMarks();

    const bool kind10 = layout_kind_ == 10;
    if (number_marks_ != 0) {
        // Numbered in the order the cutter reads them.
        const Corner portrait_order[] = {kTopRight, kTopLeft, kBottomLeft, kBottomRight};
        const Corner landscape_order[] = {kBottomRight, kTopRight, kTopLeft, kBottomLeft};
        const Corner portrait10[] = {kTopRight, kBottomRight};
        const Corner landscape10[] = {kBottomRight, kBottomLeft};
        const wchar_t* names[] = {L"1", L"2", L"3", L"4"};
        const Corner* order = kind10 ? (landscape ? landscape10 : portrait10)
                                     : (landscape ? landscape_order : portrait_order);
        const int count = kind10 ? 2 : 4;
        for (int i = 0; i < count; ++i) {
            if (CQB_VemoObjectShape* mark = marks_[order[i]].get()) {
                mark->name.Set(names[i]);
            }
        }
    }
    if (kind10) {
        marks_[kTopLeft].reset();
        marks_[landscape ? kTopRight : kBottomLeft].reset();
        SetAttached(kAttachedCount, nullptr);
    }
    built_ = 1;
    return true;
}

void CQB_VemoRegMarks_AutoScan::LayOutSegmentMarks(const std::array<double, 4>& box,
                                                   const CQB_VemoDocument& document,
                                                   CQB_VemoPage& page) {
    LayOutSegmentsX(box, document, page);
    LayOutSegmentsY(box, document);
}

bool CQB_VemoRegMarks_AutoScan::runs_backwards() const {
    return cutter_ != nullptr && cutter_->GetMakerId() == 3;
}

CQB_VemoRegMarks_AutoScan::SegmentRun CQB_VemoRegMarks_AutoScan::segment_run(double length) {
    SegmentRun run;
    const double b = mm_to_units(segment_step_y_);
    if (use_segments_y_ == 0 || !(b != 0) || !std::isfinite(b) || !std::isfinite(length)) {
        return run;
    }
    // A step given in millimetres comes back a hair under its whole units.
    const double whole_length = std::trunc(std::abs(length) + 1e-9);
    const double whole_step = std::trunc(std::abs(b) + 1e-9);
    if (whole_step < 1 || whole_length < 1 || whole_length / whole_step > kMaxSegmentMarks) {
        return run;
    }
    const auto l = static_cast<long long>(whole_length);
    const auto step = static_cast<long long>(whole_step);
    long long n = l / step;
    if (l % step != 0) {
        ++n;
    }
    run.step = std::abs(length) / static_cast<double>(n);
    used_segment_step_ = run.step / kInternalUnitsPerInch * kMillimetresPerInch;
    run.intervals = static_cast<int>(n);
    return run;
}

void CQB_VemoRegMarks_AutoScan::LayOutSegmentsY(const std::array<double, 4>& box,
                                                const CQB_VemoDocument& document) {
    const double d = mm_to_units(size_);
    const double w = mm_to_units(thickness_);
    each_segment_position(box, document, [&](double t, bool landscape) {
        if (landscape) {
            const double l = box[0], r = box[2];
            segment_marks_[kEdgeLeft].push_back(
                segment_mark({l, t - d}, {l, t + d}, {l, t}, {l + d, t}, w));
            segment_positions_[kEdgeLeft].push_back({l, t});
            segment_marks_[kEdgeRight].push_back(
                segment_mark({r, t - d}, {r, t + d}, {r, t}, {r - d, t}, w));
            segment_positions_[kEdgeRight].push_back({r, t});
        } else {
            const double top = box[1], bottom = box[3];
            segment_marks_[kEdgeTop].push_back(
                segment_mark({t - d, top}, {t + d, top}, {t, top}, {t, top + d}, w));
            segment_positions_[kEdgeTop].push_back({t, top});
            segment_marks_[kEdgeBottom].push_back(
                segment_mark({t - d, bottom}, {t + d, bottom}, {t, bottom}, {t, bottom - d}, w));
            segment_positions_[kEdgeBottom].push_back({t, bottom});
        }
    });
}

void CQB_VemoRegMarks_AutoScan::each_segment_position(
    const std::array<double, 4>& box, const CQB_VemoDocument& document,
    const std::function<void(double, bool)>& place) {
    const bool landscape = document.orientation == 1;
    const double length = landscape ? box[3] - box[1] : box[2] - box[0];
    const SegmentRun run = segment_run(length);
    if (run.intervals < 2) {
        return;
    }
    const bool backwards = runs_backwards();
    const double near_end = landscape ? box[1] : box[0];
    const double far_end = landscape ? box[3] : box[2];
    for (int i = 1; i < run.intervals; ++i) {
        place(backwards ? far_end - i * run.step : near_end + i * run.step, landscape);
    }
}

// ---- Vizirer ----

CQB_VemoRegMarks_AutoScanVizirer::CQB_VemoRegMarks_AutoScanVizirer(CQB_VemoCutter* cutter)
    : CQB_VemoRegMarks_AutoScan(cutter) {
    CQB_VemoRegMarks_AutoScanVizirer::ApplyDefaults();
}

void CQB_VemoRegMarks_AutoScanVizirer::ApplyDefaults() {
    thickness_ = default_thickness_;
    size_ = default_size_;
    offset_ = default_offset_;
}

bool CQB_VemoRegMarks_AutoScanVizirer::SetThickness(double value) {
    if (value != 1.0) {
        return false;
    }
    thickness_ = default_thickness_;
    return true;
}

bool CQB_VemoRegMarks_AutoScanVizirer::ReadSettings(const wchar_t* prefix,
                                                    CQB_PrefsManager& store) {
    const bool ok = CQB_VemoRegMarks_AutoScan::ReadSettings(prefix, store);
    thickness_ = default_thickness_;
    return ok;
}

// ---- CircleVizirer ----

CQB_VemoRegMarks_AutoScanCircleVizirer::CQB_VemoRegMarks_AutoScanCircleVizirer(
    CQB_VemoCutter* cutter)
    : CQB_VemoRegMarks_AutoScanVizirer(cutter) {
    default_offset_ = 0.25;
    default_thickness_ = 1.0;
    thickness_min_ = 1.0;
    thickness_max_ = 1.0;
    scan_option_ = 2;
    option_flag_ = 0;
    CQB_VemoRegMarks_AutoScanCircleVizirer::ApplyDefaults();
}

void CQB_VemoRegMarks_AutoScanCircleVizirer::ApplyDefaults() {
    tuning_ = {0.625, 0.625, 0.625, 0.625};
    size_ = kCircleSizeMm;
    thickness_ = 0.5;
    offset_ = default_offset_;
}

bool CQB_VemoRegMarks_AutoScanCircleVizirer::SetThickness(double value) {
    if (value < 0.2 || value > 4.0) {
        return false;
    }
    thickness_ = value;
    return true;
}

bool CQB_VemoRegMarks_AutoScanCircleVizirer::BuildMarks(CQB_VemoDocument& document,
                                                        CQB_VemoPage& page) {
    built_ = 0;
    size_ = kCircleSizeMm;
    ClearMarks(0);
    if (GetUserCurrentCutter() == nullptr) {
        return false;
    }
    const double k = kInternalUnitsPerInch;
    const double d = mm_to_units(kCircleSizeMm);
    const double gap = mm_to_units(kPairGapMm);
    std::array<MarkPoint, 4> c{};
    if (!lay_out_frame(document, page, false, &c)) {
        return false;
    }
    for (MarkPoint& p : c) {
        p = {p.x * k, p.y * k};
    }
    auto place = [&](Corner where, const MarkPoint& centre,
                     std::unique_ptr<CQB_VemoObjectShape> mark) {
        store_printed_position(where, centre.x, centre.y);
        marks_[where] = std::move(mark);
    };
    if (document.orientation == 1) {
        place(kTopLeft, c[kTopLeft], circles({c[kTopLeft]}, d));
        place(kTopRight, c[kTopRight], circles({c[kTopRight]}, d));
        const MarkPoint br = c[kBottomRight];
        place(kBottomRight, br, circles({br, {br.x, br.y - gap}}, d));
        place(kBottomLeft, c[kBottomLeft], circles({c[kBottomLeft]}, d));
    } else {
        // The pair at the top-right corner is the first mark the scanner reads.
        const MarkPoint tr = c[kTopRight];
        place(kTopLeft, tr, circles({tr, {tr.x - gap, tr.y}}, d));
        place(kTopRight, c[kTopLeft], circles({c[kTopLeft]}, d));
        place(kBottomRight, c[kBottomRight], circles({c[kBottomRight]}, d));
        place(kBottomLeft, c[kBottomLeft], circles({c[kBottomLeft]}, d));
    }
    const std::array<double, 4> box{frame_[0] * k, frame_[1] * k, frame_[2] * k, frame_[3] * k};
    LayOutSegmentMarks(box, document, page);
    built_ = 1;
    return true;
}

void CQB_VemoRegMarks_AutoScanCircleVizirer::LayOutSegmentsY(const std::array<double, 4>& box,
                                                             const CQB_VemoDocument& document) {
    const double d = mm_to_units(size_);
    const double gap = mm_to_units(kPairGapMm);
    each_segment_position(box, document, [&](double t, bool landscape) {
        if (landscape) {
            segment_marks_[kEdgeLeft].push_back(circles({{box[0], t}}, d));
            segment_marks_[kEdgeRight].push_back(circles({{box[2], t}, {box[2], t - gap}}, d));
        } else {
            segment_marks_[kEdgeTop].push_back(circles({{t, box[1]}, {t - gap, box[1]}}, d));
            segment_marks_[kEdgeBottom].push_back(circles({{t, box[3]}}, d));
        }
    });
}

void CQB_VemoRegMarks_AutoScanCircleVizirer::DrawOnCanvas(CQB_DrawContext& ctx) {
    if (ctx.cr == nullptr) {
        return;
    }
    begin_black_marks(ctx);
    for (auto& mark : marks_) {
        if (mark != nullptr) {
            mark->Draw(ctx, DRAW_STROKE | DRAW_FILL, nullptr, nullptr);
        }
    }
    for (auto& edge : segment_marks_) {
        for (auto& mark : edge) {
            mark->Draw(ctx, DRAW_FILL, nullptr, nullptr);
        }
    }
    end_black_marks(ctx);
}

void CQB_VemoRegMarks_AutoScanCircleVizirer::DrawImagesForPrint(CQB_DrawContext& ctx) {
    if (ctx.cr == nullptr) {
        return;
    }
    raster_marks(ctx, CQB_VemoOutputTransform::AtResolution(ctx.resolution[0]));
}
