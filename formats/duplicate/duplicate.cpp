// Grids and rings of copies.
#include "formats/duplicate/duplicate.h"

#include "document/objects/containers.h"
#include "document/objects/derived_objects.h"
#include "document/objects/length_units.h"
#include "document/objects/object.h"
#include "geometry/kit/display_units.h"

namespace {

using tarnix::geometry::Box;

// Every attribute of the source goes with its copy.
constexpr std::uint32_t kCopyAllAttributes = 0xFFFF;

// Where the copies go: into one new group, or straight onto the result.
class CopySink {
public:
    CopySink(DuplicateResult& out, bool grouped) : out_(out) {
        if (grouped) {
            group_ = std::make_unique<CQB_VemoObjectGroup>();
            group_->name.Set(L"<duplicate>");
        }
    }
    // A copy of `source` with its paths, named as a duplicate; null when it cannot be made.
    static std::unique_ptr<CQB_VemoObject> copy_of(const CQB_VemoObject& source) {
        std::unique_ptr<CQB_VemoObject> copy = source.Duplicate(kCopyGeometry, kCopyAllAttributes);
        if (copy) {
            copy->name.Append(L" <dup>");
        }
        return copy;
    }
    void add(std::unique_ptr<CQB_VemoObject> copy) {
        tarnix::document::RebuildDerivedObjects(*copy);
        if (group_) {
            group_->AdoptChild(std::move(copy));
        } else {
            out_.push_back(std::move(copy));
        }
    }
    void finish() {
        if (group_) {
            group_->UpdateBounds();
            out_.push_back(std::move(group_));
        }
    }

private:
    DuplicateResult& out_;
    std::unique_ptr<CQB_VemoObjectGroup> group_;
};

// A pivot mode's place between two edges.
double pivot_between(std::uint32_t mode, double low, double high) {
    switch (mode) {
        case 0:
            return low;
        case 2:
            return high;
        default:
            return (high - low) * 0.5 + low;
    }
}

}  // namespace

bool GetObjectListBounds(const std::vector<CQB_VemoObject*>& objects, Box* box) {
    bool any = false;
    for (CQB_VemoObject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        object->UpdateBounds();
        const Box& own = object->GetBounds();
        if (!any) {
            *box = own;
            any = true;
        } else {
            box->widen(own);
        }
    }
    return any;
}

bool DuplicateObjects(const std::vector<CQB_VemoObject*>& objects, DuplicateResult& out,
                      const CQB_VemoDuplicateSettings& settings) {
    Box bounds;
    if (!GetObjectListBounds(objects, &bounds)) {
        return false;
    }
    // The offsets in internal units, so the spacing means what the document's units say.
    const double scale = tarnix::geometry::display_unit_scale();
    const double step_x = (bounds.x2 - bounds.x1) + settings.horizontal_spacing * scale;
    const double step_y = (bounds.y2 - bounds.y1) + settings.vertical_spacing * scale;
    CopySink sink(out, settings.group);
    for (std::int32_t r = 0; r < settings.rows; ++r) {
        for (std::int32_t c = 0; c < settings.columns; ++c) {
            for (CQB_VemoObject* source : objects) {
                std::unique_ptr<CQB_VemoObject> copy =
                    source != nullptr ? CopySink::copy_of(*source) : nullptr;
                if (!copy) {
                    continue;
                }
                copy->TranslateBy(c * step_x / kInternalUnitsPerInch,
                                  r * step_y / kInternalUnitsPerInch, 0);
                sink.add(std::move(copy));
            }
        }
    }
    sink.finish();
    return true;
}

bool DuplicateObjectsRotated(const std::vector<CQB_VemoObject*>& objects, DuplicateResult& out,
                             const CQB_VemoRotatedDuplicateSettings& settings) {
    Box bounds;
    if (!GetObjectListBounds(objects, &bounds)) {
        return false;
    }
    double step = settings.angle;
    if (settings.angle_given == 0) {
        step = settings.copies > 0 ? 360.0 / settings.copies : 0;
    }
    if (settings.direction == 0) {
        step = -step;
    }
    const double scale = tarnix::geometry::display_unit_scale();
    const double pivot_x = (pivot_between(settings.horizontal_pivot, bounds.x1, bounds.x2) +
                            settings.pivot_offset_x * scale) /
                           kInternalUnitsPerInch;
    const double pivot_y = (pivot_between(settings.vertical_pivot, bounds.y1, bounds.y2) +
                            settings.pivot_offset_y * scale) /
                           kInternalUnitsPerInch;
    CopySink sink(out, settings.group);
    for (std::int32_t i = 0; i < settings.copies; ++i) {
        const double angle = i * step;
        for (CQB_VemoObject* source : objects) {
            std::unique_ptr<CQB_VemoObject> copy =
                source != nullptr ? CopySink::copy_of(*source) : nullptr;
            if (!copy) {
                continue;
            }
            copy->SetRotationCenter(pivot_x, pivot_y);
            copy->Rotate(angle);
            sink.add(std::move(copy));
        }
    }
    sink.finish();
    return true;
}
