// Lattice bars and the lattice object made from them through the installed boolean operations.
#include "document/derived/lattice.h"

#include <cmath>

#include "document/derived/derived_geometry.h"
#include "document/derived/path_smoother.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/shape_object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"

namespace {

constexpr double kUnits = 96;

bool finite_positive(double value) {
    return std::isfinite(value) && value > 0;
}

void add_bar(CQB_VemoPathList& list, double x1, double y1, double x2, double y2) {
    auto bar = std::make_unique<CQB_VemoSubPath>();
    bar->MoveTo(x1, y1);
    bar->LineTo(x2, y1);
    bar->LineTo(x2, y2);
    bar->LineTo(x1, y2);
    bar->Close();
    bar->UpdateBounds();
    list.AddSubPath(std::move(bar));
}

}  // namespace

bool CQB_VemoLatticeSettings::SetWidth(double inches) {
    if (!finite_positive(inches) || !finite_positive(inches + gap)) {
        return false;
    }
    width = inches;
    return true;
}

bool CQB_VemoLatticeSettings::SetGap(double inches) {
    if (!std::isfinite(inches) || inches < 0) {
        return false;
    }
    gap = inches;
    return true;
}

bool CQB_VemoLatticeSettings::IsUsable() const {
    return finite_positive(width) && std::isfinite(gap) && gap >= 0 && std::isfinite(angle) &&
           std::isfinite(rotate);
}

namespace {

// The box the bars cover: grown by twice its diagonal when the bars turn, so that turned bars
// still reach every corner.
void covered_box(const CQB_VemoLatticeSettings& s, double& w, double& h) {
    if (s.angle != 0 || s.rotate != 0) {
        const double d = std::sqrt(static_cast<float>(w * w + h * h));
        w += 2 * d;
        h += 2 * d;
    }
}

}  // namespace

namespace tarnix::document {

double lattice_piece_count(const CQB_VemoLatticeSettings& s, double w, double h) {
    if (!s.IsUsable() || !std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0) {
        return HUGE_VAL;
    }
    covered_box(s, w, h);
    const double pitch = s.width + s.gap;
    const double rows = std::floor(h / pitch + 1);
    const double columns = std::floor(w / pitch + 1);
    const bool vertical = (s.lines & CQB_VemoLatticeSettings::kVertical) != 0;
    const bool horizontal = (s.lines & CQB_VemoLatticeSettings::kHorizontal) != 0;
    if (vertical && horizontal) {
        return rows * columns;
    }
    return vertical ? columns : horizontal ? rows : 0;
}

bool lattice_within_cap(const CQB_VemoLatticeSettings& s, double w, double h) {
    return lattice_piece_count(s, w, h) <= kMaxLatticePieces;
}

}  // namespace tarnix::document

std::unique_ptr<CQB_VemoObject> BuildBars(const CQB_VemoLatticeSettings& s, double x, double y,
                                          double w, double h, bool vertical) {
    if (!s.IsUsable() || !std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0) {
        return nullptr;
    }
    covered_box(s, w, h);
    const double pitch = s.width + s.gap;
    const double rows_wanted = h / pitch + 1;
    const double columns_wanted = w / pitch + 1;
    if (rows_wanted > tarnix::document::kMaxLatticeBars ||
        columns_wanted > tarnix::document::kMaxLatticeBars) {
        return nullptr;
    }
    const int rows = static_cast<int>(rows_wanted);
    const int columns = static_cast<int>(columns_wanted);
    auto shape = std::make_unique<CQB_VemoObjectShape>();
    CQB_VemoPathList& list = shape->path_list;
    if (vertical) {
        for (int i = 0; i < columns; ++i) {
            const double left = kUnits * x + i * kUnits * pitch;
            add_bar(list, left, kUnits * y, left + kUnits * s.width, kUnits * (y + h));
        }
    } else {
        for (int j = 0; j < rows; ++j) {
            const double top = kUnits * y + j * kUnits * pitch;
            add_bar(list, kUnits * x, top, kUnits * (x + w), top + kUnits * s.width);
        }
    }
    list.UpdateBounds();
    shape->UpdateBoundsFromPaths();
    shape->SetRotationCenter(x + w / 2, y + h / 2);
    if (vertical && s.angle != 0) {
        shape->RotateSkew(s.angle, s.angle, 0, 0, 4);
    }
    if (s.rotate != 0) {
        shape->RotateSkew(s.rotate, s.rotate, 0, 0, 4);
    }
    shape->UpdateBoundsFromPaths();
    return shape;
}

std::unique_ptr<CQB_VemoObject> ApplyToObject(const CQB_VemoLatticeSettings& s,
                                              CQB_VemoObject* object) {
    tarnix::document::DerivedGeometry* geometry = tarnix::document::derived_geometry();
    if (object == nullptr || geometry == nullptr) {
        return nullptr;
    }
    double w = 0, h = 0, x = 0, y = 0;
    object->GetSize(&w, &h);
    object->GetPosition(&x, &y);
    if (!tarnix::document::lattice_within_cap(s, w, h)) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObject> vertical, horizontal, bars;
    if (s.lines & CQB_VemoLatticeSettings::kVertical) {
        vertical = BuildBars(s, x, y, w, h, true);
    }
    if (s.lines & CQB_VemoLatticeSettings::kHorizontal) {
        horizontal = BuildBars(s, x, y, w, h, false);
    }
    if (vertical && horizontal) {
        bars = geometry->BooleanTwo(*vertical, *horizontal, 0);
    } else {
        bars = std::move(vertical ? vertical : horizontal);
    }
    if (!bars) {
        return nullptr;
    }
    double bw = 0, bh = 0;
    bars->GetSize(&bw, &bh);
    bars->SetPosition(x + w / 2 - bw / 2, y + h / 2 - bh / 2);
    std::unique_ptr<CQB_VemoObject> result =
        geometry->BooleanTwo(*bars, *object, s.inverse ? 2 : 1);
    if (!result) {
        return nullptr;
    }
    CQB_VemoPathSmoother smoother;
    smoother.Run({result.get()}, 0.1, nullptr);
    object->CopyAttributesTo(result.get(), 0x1 | 0x2);
    result->source_object = object;
    return result;
}
