// Plain corner marks: their layout on a page, the mark element, the target cross and the
// correction from printed and measured mark positions.
#include "cutting/marks/reg_marks.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/draw/draw_context.h"
#include "core/xml/xml_writer.h"
#include "cutting/catalogue/cutter.h"
#include "cutting/catalogue/cutter_settings.h"
#include "document/doc/document.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/objects/shape_object.h"
#include "document/page/page.h"
#include "geometry/kit/point.h"
#include "operations/cut_transform.h"

namespace {

using MarkPoint = tarnix::cutting::MarkPoint;

// Gap between a mark's corner point and its arms, in internal units (1/16 inch).
constexpr double kArmGap = 6.0;

// One arm as an open two-node sub-path.
void add_line(CQB_VemoPathList& paths, double x1, double y1, double x2, double y2) {
    paths.MoveTo(x1, y1, 0);
    paths.LineTo(x2, y2);
}

// The corner dot: a square of side 1 traced twice, ending where it began (nine points).
void add_dot(CQB_VemoPathList& paths, double x, double y) {
    const double corners[4][2] = {
        {x - 0.5, y - 0.5}, {x + 0.5, y - 0.5}, {x + 0.5, y + 0.5}, {x - 0.5, y + 0.5}};
    paths.MoveTo(corners[0][0], corners[0][1], 0);
    for (int i = 1; i <= 8; ++i) {
        paths.LineTo(corners[i % 4][0], corners[i % 4][1]);
    }
}

// dx, dy: the directions the two arms run from the corner (+1 right or down, -1 left or up).
std::unique_ptr<CQB_VemoObjectShape> make_mark(double x, double y, double s, double w, int dx,
                                               int dy) {
    auto mark = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoPathList& paths = *mark->GetPathList();
    add_line(paths, x + dx * kArmGap, y, x + dx * (s - kArmGap), y);
    add_line(paths, x, y + dy * kArmGap, x, y + dy * (s - kArmGap));
    add_dot(paths, x, y);
    paths.FinishOpenSubPath(0);
    mark->SetFillColor(CQB_Color::Black());
    mark->SetFillType(kFillColor);
    mark->SetStrokeColor(CQB_Color::Black());
    mark->SetStrokeType(kStrokeColor);
    mark->SetStrokeWidth(w);
    mark->UpdateBoundsFromPaths();
    return mark;
}

// Visible objects that carry geometry to print around.
void collect_print_cut_objects(CQB_VemoPage& page, std::vector<CQB_VemoObject*>& out) {
    CQB_VemoObject* root = page.GetRoot();
    if (root == nullptr) {
        return;
    }
    std::vector<CQB_VemoObject*> visible;
    root->CollectVisible(visible);
    for (CQB_VemoObject* object : visible) {
        const CQB_VemoPathList* paths = object->GetEffectivePathList(kEffectiveAll);
        if (paths != nullptr && !paths->subPaths.empty()) {
            out.push_back(object);
        }
    }
}

double angle_degrees(const MarkPoint& a, const MarkPoint& b) {
    return std::atan2(a.y - b.y, a.x - b.x) * 180.0 / std::numbers::pi;
}

}  // namespace

CQB_VemoRegMarks::CQB_VemoRegMarks(CQB_VemoCutter* cutter) : CQB_VemoRegMarksBase(cutter) {
    layout_kind_ = 1;
}

void CQB_VemoRegMarks::ApplyDefaults() {
    layout_kind_ = 1;
    offset_ = 0.25;
    size_ = 20.0;
    thickness_ = 0.25;
    shown_ = 0;
}

bool CQB_VemoRegMarks::lay_out_frame(CQB_VemoDocument& document, CQB_VemoPage& page,
                                     bool rotated_area, std::array<MarkPoint, 4>* corners) {
    bool selection_only = false;
    if (cutter_ != nullptr) {
        if (const CQB_VemoCutterSettings* model = cutter_->GetModelSettings()) {
            selection_only = model->cut_selection_only;
        }
    }
    const bool absolute = page.regmark_kind == 2;
    // Orientation code 1 is the turned (landscape) sheet.
    const bool landscape = document.orientation == 1;

    double ml = offset_, mt = offset_, mr = offset_, mb = offset_;
    if (page.regmark_kind == 1) {
        // The page keeps its margins as left, right, top, bottom.
        ml = page.rect_margins[0];
        mr = page.rect_margins[1];
        mt = page.rect_margins[2];
        mb = page.rect_margins[3];
    }
    // The page keeps its absolute points as top-left, top-right, bottom-left, bottom-right.
    const MarkPoint abs_tl{page.four_point_marks[0], page.four_point_marks[1]};
    const MarkPoint abs_tr{page.four_point_marks[2], page.four_point_marks[3]};
    const MarkPoint abs_bl{page.four_point_marks[4], page.four_point_marks[5]};
    const MarkPoint abs_br{page.four_point_marks[6], page.four_point_marks[7]};

    std::vector<CQB_VemoObject*> objects;
    collect_print_cut_objects(page, objects);
    if (selection_only) {
        std::erase_if(objects, [](const CQB_VemoObject* o) { return !o->IsSelected(); });
    }

    std::array<double, 4> frame{};
    if (absolute) {
        frame = {abs_tl.x, abs_tl.y, abs_tr.x, abs_bl.y};
    } else {
        const double W = CQB_VemoDocument::ThousandthsToUnits(document.mat_width);
        const double H = CQB_VemoDocument::ThousandthsToUnits(document.mat_height);
        const CQB_VemoPrinterSetup& p = document.printer_setup;
        switch (offset_type_) {
            case kFromObjects: {
                // The union answers inches, like every other frame.
                double box[4] = {};
                if (objects.empty() || !CQB_VemoObject::UnionObjectBounds(objects, box)) {
                    return false;
                }
                frame = {box[0], box[1], box[2], box[3]};
                break;
            }
            case kFromPrintableArea:
                if (landscape) {
                    frame = {p.margin_left, p.margin_top, p.paper_width - p.margin_right,
                             p.paper_height - p.margin_bottom};
                } else if (rotated_area) {
                    frame = {p.margin_top, p.margin_right, p.paper_height - p.margin_bottom,
                             p.paper_width - p.margin_left};
                } else {
                    frame = {p.margin_top, H - (p.paper_width - p.margin_right),
                             p.paper_height - p.margin_bottom, H - p.margin_left};
                }
                break;
            case kFromPage:
                frame = landscape ? std::array<double, 4>{0, 0, H, W}
                                  : std::array<double, 4>{0, 0, W, H};
                break;
            default:
                break;
        }
        if (offset_type_ == kFromPrintableArea || offset_type_ == kFromPage) {
            // The marks stand inside the area.
            ml = -ml;
            mt = -mt;
            mr = -mr;
            mb = -mb;
        }
        frame[0] -= ml;
        frame[1] -= mt;
        frame[2] += mr;
        frame[3] += mb;
    }
    frame_ = frame;
    (*corners)[kTopLeft] = absolute ? abs_tl : MarkPoint{frame[0], frame[1]};
    (*corners)[kTopRight] = absolute ? abs_tr : MarkPoint{frame[2], frame[1]};
    (*corners)[kBottomRight] = absolute ? abs_br : MarkPoint{frame[2], frame[3]};
    (*corners)[kBottomLeft] = absolute ? abs_bl : MarkPoint{frame[0], frame[3]};
    return true;
}

bool CQB_VemoRegMarks::BuildMarks(CQB_VemoDocument& document, CQB_VemoPage& page) {
    built_ = 0;
    ClearMarks(0);
    const double k = kInternalUnitsPerInch;
    const double s = size_ / 25.4 * k;
    const double w = thickness_ / 25.4 * k;
    const bool absolute = page.regmark_kind == 2;
    const bool landscape = document.orientation == 1;
    std::array<MarkPoint, 4> corners{};
    if (!lay_out_frame(document, page, false, &corners)) {
        return false;
    }
    const MarkPoint tl = corners[kTopLeft];
    const MarkPoint tr = corners[kTopRight];
    const MarkPoint br = corners[kBottomRight];
    const MarkPoint bl = corners[kBottomLeft];
    store_printed_position(kTopLeft, tl.x * k, tl.y * k);
    marks_[kTopLeft] = make_mark(tl.x * k, tl.y * k, s, w, 1, 1);
    store_printed_position(kTopRight, tr.x * k, tr.y * k);
    marks_[kTopRight] = make_mark(tr.x * k, tr.y * k, s, w, -1, 1);
    store_printed_position(kBottomRight, br.x * k, br.y * k);
    marks_[kBottomRight] = make_mark(br.x * k, br.y * k, s, w, -1, -1);
    store_printed_position(kBottomLeft, bl.x * k, bl.y * k);
    marks_[kBottomLeft] = make_mark(bl.x * k, bl.y * k, s, w, 1, -1);

    if (!absolute) {
        struct Naming {
            int removed;
            int first, second, third;  // the corners named "1", "2" and "3"; -1 for no names
        };
        Naming naming{-1, -1, -1, -1};
        switch (layout_kind_) {
            case 1:
                naming = landscape ? Naming{kBottomLeft, kTopLeft, kTopRight, kBottomRight}
                                   : Naming{kBottomRight, kBottomLeft, kTopLeft, kTopRight};
                break;
            case 2:
                naming = Naming{landscape ? kTopRight : kTopLeft, -1, -1, -1};
                break;
            case 13:
                naming = landscape ? Naming{kBottomLeft, kBottomRight, kTopRight, kTopLeft}
                                   : Naming{kBottomRight, kTopRight, kTopLeft, kBottomLeft};
                break;
            default:
                break;
        }
        if (naming.removed >= 0) {
            marks_[static_cast<std::size_t>(naming.removed)].reset();
        }
        if (number_marks_ != 0 && naming.first >= 0) {
            marks_[static_cast<std::size_t>(naming.first)]->name.Set(L"1");
            marks_[static_cast<std::size_t>(naming.second)]->name.Set(L"2");
            marks_[static_cast<std::size_t>(naming.third)]->name.Set(L"3");
        }
    }
    built_ = 1;
    return true;
}

void CQB_VemoRegMarks::Resolutions(double* rx, double* ry) const {
    *rx = 1016.0;
    *ry = 1016.0;
    if (cutter_ != nullptr) {
        if (const CQB_VemoCutterSettings* model = cutter_->GetModelSettings()) {
            if (model->x_resolution > 0) {
                *rx = model->x_resolution;
            }
            if (model->y_resolution > 0) {
                *ry = model->y_resolution;
            }
        }
    }
}

void CQB_VemoRegMarks::ComputeRegistration(const CQB_VemoDocument& document) {
    compute_registration(document, false);
}

void CQB_VemoRegMarks::compute_registration(const CQB_VemoDocument& document, bool distance_only) {
    const bool extent = !distance_only && document.current_page != nullptr &&
                        document.current_page->regmark_kind == 2;
    if (!distance_only && !extent && layout_kind_ == 2) {
        return;
    }
    double rx = 0, ry = 0;
    Resolutions(&rx, &ry);
    auto inches = [rx, ry](const MarkPoint& p) { return MarkPoint{p.x / rx, p.y / ry}; };
    const MarkPoint TL = inches(printed_[kTopLeft]), TR = inches(printed_[kTopRight]);
    const MarkPoint BR = inches(printed_[kBottomRight]), BL = inches(printed_[kBottomLeft]);
    const MarkPoint tl = inches(measured_[kTopLeft]), tr = inches(measured_[kTopRight]);
    const MarkPoint br = inches(measured_[kBottomRight]), bl = inches(measured_[kBottomLeft]);

    const double centre_x = (TL.x + BR.x) / 2;
    const double centre_y = (TL.y + BR.y) / 2;
    const double offset_x = (tl.x + br.x) / 2 - centre_x;
    const double offset_y = (tl.y + br.y) / 2 - centre_y;
    const double rotation = angle_degrees(TL, TR) - angle_degrees(tl, tr);
    const double top = PointDistance(TL, TR);
    const double side = PointDistance(TR, BR);
    // Printed marks that coincide give no scale: nothing is computed.
    const double distance_x = top != 0 ? PointDistance(tl, tr) / top : 0;
    const double distance_y = side != 0 ? PointDistance(tr, br) / side : 0;

    double scale_x = distance_x, scale_y = distance_y;
    if (extent) {
        const double r = rotation * std::numbers::pi / 180.0;
        auto turn = [r](const MarkPoint& p) {
            return MarkPoint{p.x * std::cos(r) - p.y * std::sin(r),
                             p.x * std::sin(r) + p.y * std::cos(r)};
        };
        const MarkPoint tl2 = turn(tl), tr2 = turn(tr), br2 = turn(br), bl2 = turn(bl);
        const double width = std::max(TR.x, BR.x) - std::min(TL.x, BL.x);
        const double height = std::max(BL.y, BR.y) - std::min(TL.y, TR.y);
        if (width == 0 || height == 0) {
            return;
        }
        scale_x = (std::max(tr2.x, br2.x) - std::min(tl2.x, bl2.x)) / width;
        scale_y = (std::max(bl2.y, br2.y) - std::min(tl2.y, tr2.y)) / height;
        std::printf("SCALE old %f, %f\n", distance_x, distance_y);
        std::printf("SCALE new %f, %f\n", scale_x, scale_y);
        std::fflush(stdout);
    } else if (top == 0 || side == 0) {
        return;
    }
    tarnix::operations::CutTransform& c = PrintCutCorrection();
    c.centre_x = centre_x;
    c.centre_y = centre_y;
    c.offset_x = offset_x;
    c.offset_y = offset_y;
    c.rotation = rotation;
    c.scale_x = scale_x;
    c.scale_y = scale_y;
}

bool CQB_VemoRegMarks::WriteMarkElement(const char* element_name, CQB_XmlWriter& w) const {
    w.WriteRaw("<");
    w.WriteRaw(element_name != nullptr ? element_name : "");
    w.WriteRaw(" show=\"");
    w.WriteBool(shown_ != 0);
    w.WriteRaw("\" margin=\"");
    w.WriteDouble(offset_);
    w.WriteRaw("\" size=\"");
    w.WriteDouble(size_);
    w.WriteRaw("\" thick=\"");
    w.WriteDouble(thickness_);
    w.WriteRaw("\" />\n");
    return true;
}

void CQB_VemoRegMarks::DrawTarget(CQB_DrawContext& ctx, double x, double y) {
    cairo_t* cr = ctx.cr;
    if (cr == nullptr) {
        return;
    }
    const double k = kInternalUnitsPerInch;
    const double g = 0.07;
    const double a = size_ / 25.4 / 2;
    cairo_move_to(cr, (x - g - a) * k, y * k);
    cairo_line_to(cr, (x - g) * k, y * k);
    cairo_move_to(cr, (x + g) * k, y * k);
    cairo_line_to(cr, (x + g + a) * k, y * k);
    cairo_move_to(cr, x * k, (y - g - a) * k);
    cairo_line_to(cr, x * k, (y - g) * k);
    cairo_move_to(cr, x * k, (y + g) * k);
    cairo_line_to(cr, x * k, (y + g + a) * k);
    cairo_stroke(cr);
    win::RECT square;
    square.left = static_cast<win::LONG>((x - 0.02) * k);
    square.top = static_cast<win::LONG>((y - 0.02) * k);
    square.right = static_cast<win::LONG>((x + 0.02) * k);
    square.bottom = static_cast<win::LONG>((y + 0.02) * k);
    ctx.FillRect(square, 0x000000);
}
