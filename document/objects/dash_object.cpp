// The dash walk: each sub-path of the source is cut into the pieces that fall on the dashes.
#include "document/objects/dash_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/fills/line_style.h"
#include "geometry/kit/cubic_bezier.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr int kMaxPatternLengths = 10;

using Point = CQB_Point<double>;

bool finite_points(const CQB_VemoCubicBezier& c) {
    for (const Point& p : {c.p0, c.p1, c.p2, c.p3}) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}

}  // namespace

CQB_VemoObjectDash::CQB_VemoObjectDash() {
    kind = kKindDash;
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectDash::NewInstance() const {
    return std::make_unique<CQB_VemoObjectDash>();
}

bool CQB_VemoObjectDash::IsSelected() const {
    return source != nullptr ? source->IsSelected() : selected != 0;
}

bool CQB_VemoObjectDash::TakePattern(const CQB_VemoLineStyle& style) {
    int count = 0;
    std::array<double, 32> lengths{};
    for (int i = 0; i < kMaxPatternLengths && i < CQB_VemoLineStyle::kMaxLengths; ++i) {
        double length = style.lengths[i];
        if (i > 0 && length == 0) {
            break;
        }
        if (!(length > 0) || !std::isfinite(length)) {
            return false;
        }
        lengths[count++] = std::max(length, CQB_VemoLineStyle::kMinLength);
    }
    if (count % 2 == 1) {
        lengths[count] = lengths[count - 1];
        ++count;
    }
    pattern = lengths;
    element_count = count;
    element_index = 0;
    return true;
}

void CQB_VemoObjectDash::next_element() {
    // Past the cap the rest of the sub-path is one dash, so the walk ends in bounded time.
    if (++pieces >= CQB_VemoLineStyle::kMaxPiecesPerSubPath) {
        pen_down = 1;
        remaining = std::numeric_limits<double>::infinity();
        return;
    }
    pen_down = pen_down ? 0 : 1;
    element_index = (element_index + 1) % element_count;
    remaining = pattern[element_index];
}

bool CQB_VemoObjectDash::BuildFromObject(CQB_VemoObject* from) {
    if (from == nullptr || from->GetDashStyle() == nullptr) {
        return false;
    }
    if (!TakePattern(*from->GetDashStyle())) {
        return false;
    }
    source = from;
    source_object = from;
    ClearContents();
    const CQB_VemoPathList* paths =
        static_cast<const CQB_VemoObject*>(from)->GetEffectivePathList(kEffectiveAll);
    if (paths != nullptr) {
        for (const auto& sub_path : paths->subPaths) {
            dash_sub_path(*sub_path);
        }
    }
    cutdraw_type = from->cutdraw_type;
    if (from->GetMaterialPreset() != nullptr) {
        SetMaterialPreset(from->GetMaterialPreset());
    }
    from->CopyStyleTo(this);
    tool = from->tool;
    UpdateBoundsFromPaths();
    return true;
}

void CQB_VemoObjectDash::dash_sub_path(const CQB_VemoSubPath& sub_path) {
    if (sub_path.nodes.empty()) {
        return;
    }
    element_index = 0;
    remaining = pattern[0];
    pen_down = 1;
    pieces = 0;
    CQB_VemoPathList& out = path_list;
    const auto& nodes = sub_path.nodes;
    std::size_t i = 0;
    while (i + 1 < nodes.size()) {
        const CQB_VemoPathNode& p = *nodes[i];
        out.MoveTo(p.x, p.y, 0);
        if (!nodes[i + 1]->IsControl()) {
            const CQB_VemoPathNode& q = *nodes[i + 1];
            double dx = q.x - p.x, dy = q.y - p.y;
            // hypot in double: a single-precision square overflows past 1.8e19 and an infinite
            // length would be walked without end.
            double length = std::hypot(dx, dy);
            ++i;
            if (!std::isfinite(length)) {
                continue;
            }
            if (length < remaining) {
                if (pen_down) {
                    out.LineTo(q.x, q.y);
                }
                remaining -= length;
                continue;
            }
            if (length == 0) {
                continue;
            }
            Point dir{dx / length, dy / length};
            Point cur{p.x, p.y};
            double rest = length;
            for (;;) {
                Point x{cur.x + dir.x * remaining, cur.y + dir.y * remaining};
                if (pen_down) {
                    if (out.openSubPath != nullptr && !out.openSubPath->nodes.empty()) {
                        out.openSubPath->LineTo(x.x, x.y);
                    } else {
                        out.MoveTo(x.x, x.y, 0);
                    }
                } else {
                    out.MoveTo(x.x, x.y, CQB_VemoPathList::kFinishCloseIfEndsMeet);
                }
                rest -= remaining;
                cur = x;
                next_element();
                if (remaining > rest) {
                    if (pen_down) {
                        out.LineTo(q.x, q.y);
                    }
                    remaining -= rest;
                    break;
                }
                if (rest <= 0) {
                    break;
                }
            }
            continue;
        }
        if (i + 3 >= nodes.size()) {
            break;
        }
        CQB_VemoCubicBezier curve;
        auto single = [](const CQB_VemoPathNode& n) {
            return Point{static_cast<float>(n.x), static_cast<float>(n.y)};
        };
        curve.p0 = single(p);
        curve.p1 = single(*nodes[i + 1]);
        curve.p2 = single(*nodes[i + 2]);
        curve.p3 = single(*nodes[i + 3]);
        i += 3;
        auto curve_to = [&out](const CQB_VemoCubicBezier& c) {
            out.openSubPath->CurveTo(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y);
        };
        double length = curve.ComputeLength();
        // Points beyond single precision, or chords whose squares overflow it, have no length
        // to walk.
        if (length == 0 || !std::isfinite(length) || !finite_points(curve)) {
            continue;
        }
        for (;;) {
            double t = 0;
            if (!curve.GetParamAtLength(remaining, &t, false) || !std::isfinite(t)) {
                if (pen_down) {
                    curve_to(curve);
                }
                remaining -= length;
                break;
            }
            CQB_VemoCubicBezier first, second;
            curve.Split(t, &first, &second);
            if (pen_down) {
                curve_to(first);
            } else {
                out.MoveTo(first.p3.x, first.p3.y, CQB_VemoPathList::kFinishCloseIfEndsMeet);
            }
            curve = second;
            length -= remaining;
            next_element();
            if (remaining > length) {
                if (pen_down) {
                    curve_to(curve);
                }
                remaining -= length;
                break;
            }
        }
    }
    out.FinishOpenSubPath(0);
}
