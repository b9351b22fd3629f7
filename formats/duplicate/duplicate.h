// Copies of a set of objects laid out in a grid, or turned step by step about a pivot, for the
// duplicate dialogs. Only the copies are made: the caller places them and records the step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kit/box.h"

class CQB_VemoObject;

// A grid of copies. Spacings are in display units.
struct CQB_VemoDuplicateSettings {
    std::int32_t rows = 1;
    std::int32_t columns = 1;
    double horizontal_spacing = 0.2;
    double vertical_spacing = 0.2;
    bool group = false;
};

// A ring of copies. Pivot modes: 0 the left (top) edge, 2 the right (bottom) edge, any other the
// middle of the bounds; the offsets are in display units.
struct CQB_VemoRotatedDuplicateSettings {
    std::int32_t copies = 1;
    double angle = 10.0;
    // 0: the step is 360 / copies.
    std::uint32_t angle_given = 0;
    // 0: the step turns the other way.
    std::uint32_t direction = 0;
    std::uint32_t horizontal_pivot = 1;
    std::uint32_t vertical_pivot = 1;
    double pivot_offset_x = 0;
    double pivot_offset_y = 0;
    bool group = false;
};

using DuplicateResult = std::vector<std::unique_ptr<CQB_VemoObject>>;

// The union of the objects' boxes, internal units; false for an empty list.
bool GetObjectListBounds(const std::vector<CQB_VemoObject*>& objects, tarnix::geometry::Box* box);

// Both answer false, making nothing, for an empty list. Otherwise they append every copy, or
// with the group option the one group "<duplicate>" holding them (empty when the counts make
// no copy), and answer true.
bool DuplicateObjects(const std::vector<CQB_VemoObject*>& objects, DuplicateResult& out,
                      const CQB_VemoDuplicateSettings& settings);
bool DuplicateObjectsRotated(const std::vector<CQB_VemoObject*>& objects, DuplicateResult& out,
                             const CQB_VemoRotatedDuplicateSettings& settings);
