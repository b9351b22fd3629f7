// The arrange commands' rectangles and the auto-fill grid count.
#include "ui/mainwindow/arrange_layout.h"

#include <cmath>
#include <utility>

#include "document/doc/document.h"
#include "document/objects/object.h"

namespace tarnix::ui {

namespace {

bool portrait(const CQB_VemoDocument& document) {
    return document.orientation == CQB_VemoDocument::kVertical;
}

// Whole cells of `pitch` that fit in `length` after the leading gap; none for odd values.
double whole_cells(double length, double gap, double pitch) {
    const double cells = std::floor((length - gap) / pitch);
    return std::isfinite(cells) && cells > 0 ? cells : 0;
}

}  // namespace

DisplayRect DesignCutArea(const CQB_VemoDocument& document) {
    DisplayRect area{document.cut_left, document.cut_top, document.cut_right, document.cut_bottom};
    if (portrait(document)) {
        std::swap(area.x1, area.y1);
        std::swap(area.x2, area.y2);
    }
    return area;
}

DisplayRect DesignMediaArea(const CQB_VemoDocument& document) {
    double width = CQB_VemoDocument::ThousandthsToUnits(document.mat_width);
    double height = CQB_VemoDocument::ThousandthsToUnits(document.mat_height);
    if (portrait(document)) {
        std::swap(width, height);
    }
    return {0, 0, width, height};
}

DisplayRect AutoFitBox(const CQB_VemoDocument& document) {
    double material_width = CQB_VemoDocument::ThousandthsToUnits(document.material_width);
    double material_height = CQB_VemoDocument::ThousandthsToUnits(document.material_height);
    if (portrait(document)) {
        std::swap(material_width, material_height);
    }
    const DisplayRect media = DesignMediaArea(document);
    DisplayRect area = DesignCutArea(document);
    area.x1 += kAutoFitInset;
    area.y1 += kAutoFitInset;
    area.x2 -= kAutoFitInset;
    area.y2 -= kAutoFitInset;
    // Material smaller than the mat lies in a corner of it: from the top in portrait, up from
    // the bottom in landscape.
    DisplayRect box = area;
    if (material_width < area.x2 - area.x1) {
        box.x2 = area.x2 - (media.x2 - material_width);
    }
    if (material_height < area.y2 - area.y1) {
        box.y2 = area.y2 - (media.y2 - material_height);
    }
    if (!portrait(document)) {
        box.y1 = area.y2 - (box.y2 - area.y1);
        box.y2 = box.y1 + (box.y2 - area.y1);
    }
    return box;
}

bool AutoFillCopySize(const std::vector<const CQB_VemoObject*>& objects, double* width,
                      double* height) {
    *width = 0;
    *height = 0;
    if (objects.size() == 1 && objects[0] != nullptr && objects[0]->kind == kKindGroup) {
        objects[0]->GetSize(width, height);
    } else {
        // From the first box on, so that objects left of or above the origin measure right.
        tarnix::geometry::Box united;
        bool any = false;
        for (const CQB_VemoObject* object : objects) {
            if (object == nullptr || object->GetBounds().is_zero()) {
                continue;
            }
            if (!any) {
                united = object->GetBounds();
                any = true;
            } else {
                united.widen(object->GetBounds());
            }
        }
        if (!any) {
            return false;
        }
        *width = (united.x2 - united.x1) / kInternalUnitsPerInch;
        *height = (united.y2 - united.y1) / kInternalUnitsPerInch;
    }
    return std::isfinite(*width) && std::isfinite(*height) && *width > 0 && *height > 0;
}

double AutoFillCopyCount(const CQB_VemoAutoFillRecord& fill, std::size_t objects) {
    const double s = fill.spacing_x;
    const double rows = whole_cells(fill.bottom - fill.top, s, fill.copy_height + s);
    const double columns = whole_cells(fill.right - fill.left, s, fill.copy_width + s);
    return rows * columns * static_cast<double>(objects);
}

}  // namespace tarnix::ui
