// Building, rebuilding and dropping an object's derived objects; cut substitutes per job.
#include "document/objects/derived_objects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/derived/lattice.h"
#include "document/derived/rhinestone.h"
#include "document/fills/line_fill.h"
#include "document/fills/line_style.h"
#include "document/objects/dash_object.h"
#include "document/objects/derived_settings.h"
#include "document/objects/object.h"
#include "document/objects/pierce_marks.h"
#include "document/text/glyph.h"
#include "geometry/path/sub_path.h"

namespace tarnix::document {

namespace {

CutJobParentLookup& parent_lookup() {
    static CutJobParentLookup lookup;
    return lookup;
}

std::unique_ptr<CQB_VemoObject> build_dash(CQB_VemoObject& object) {
    auto dash = std::make_unique<CQB_VemoObjectDash>();
    if (!dash->BuildFromObject(&object)) {
        return nullptr;
    }
    return dash;
}

CQB_VemoObject* with_marks(CQB_VemoObject* answer, const CQB_VemoObject& object) {
    answer->selected = object.selected;
    answer->order = object.order;
    return answer;
}

// The dashed copy of `holder` when it has one (detached into `taken` when asked), else holder.
CQB_VemoObject* dash_or_self(CQB_VemoObject* holder, const CQB_VemoObject& object, bool detach,
                             std::unique_ptr<CQB_VemoObject>* taken) {
    CQB_VemoObject* dash = GetDashObject(*holder, detach, taken);
    return with_marks(dash != nullptr ? dash : holder, object);
}

DerivedObjectBuilders default_builders() {
    DerivedObjectBuilders builders;
    builders.rhinestone =
        [](CQB_VemoObject& object,
           const CQB_VemoRhinestoneSettings& settings) -> std::unique_ptr<CQB_VemoObject> {
        auto layout = std::make_unique<CQB_VemoObjectRhinestone>();
        if (!layout->Build(&object, &settings)) {
            return nullptr;
        }
        return layout;
    };
    builders.lattice = [](CQB_VemoObject& object, const CQB_VemoLatticeSettings& settings) {
        return ApplyToObject(settings, &object);
    };
    builders.line_fill = [](CQB_VemoObject& object, CQB_VemoLineFillSettings& settings,
                            const CQB_VemoObject* reference) {
        return BuildLineFill(settings, &object, reference);
    };
    return builders;
}

// The old layout goes first: a failed build leaves none.
void rebuild_rhinestones(CQB_VemoObject& object) {
    object.rhinestone_object.reset();
    if (const auto& builder = derived_object_builders().rhinestone) {
        object.rhinestone_object = builder(object, *object.rhinestone_settings);
    }
}

}  // namespace

DerivedObjectBuilders& derived_object_builders() {
    static DerivedObjectBuilders builders = default_builders();
    return builders;
}

void set_cut_job_parent_lookup(CutJobParentLookup lookup) {
    parent_lookup() = std::move(lookup);
}

bool HasDash(const CQB_VemoObject& object) {
    return object.dash_style != nullptr && object.dash_style->lengths[0] != 0;
}

void SetDash(CQB_VemoObject& object, const CQB_VemoLineStyle* style, bool build) {
    if (style != object.dash_style) {
        object.dash_style = style;
        object.MarkModified();
    }
    if (style == nullptr || style->lengths[0] == 0) {
        object.dash_object.reset();
        return;
    }
    if (build) {
        object.dash_object = build_dash(object);
    }
}

bool RebuildDashObject(CQB_VemoObject& object,
                       std::vector<std::unique_ptr<CQB_VemoObject>>* extra) {
    if (object.weld == 0 && object.outside_area == 0 && HasDash(object)) {
        std::unique_ptr<CQB_VemoObject> dash = build_dash(object);
        if (dash != nullptr) {
            if (extra != nullptr) {
                if (auto second = build_dash(object)) {
                    extra->push_back(std::move(second));
                }
            }
            object.dash_object = std::move(dash);
            return true;
        }
    }
    object.dash_object.reset();
    return false;
}

CQB_VemoObject* GetDashObject(CQB_VemoObject& object, bool detach,
                              std::unique_ptr<CQB_VemoObject>* taken) {
    CQB_VemoObject* dash = object.dash_object.get();
    if (detach && dash != nullptr && taken != nullptr) {
        *taken = std::move(object.dash_object);
    }
    return dash;
}

bool HasRhinestoneObject(const CQB_VemoObject& object) {
    if (object.rhinestone_object != nullptr) {
        return true;
    }
    return std::any_of(object.children.begin(), object.children.end(),
                       [](const auto& child) { return HasRhinestoneObject(*child); });
}

bool SetRhinestoneSettings(CQB_VemoObject& object, const CQB_VemoRhinestoneSettings* settings,
                           bool build) {
    if (object.path_object != nullptr) {
        return true;
    }
    if (settings == nullptr) {
        object.rhinestone_settings.reset();
        object.rhinestone_object.reset();
        return true;
    }
    RemoveDerivedObjects(object, kDerivedAllButRhinestone);
    object.rhinestone_settings = std::make_unique<CQB_VemoRhinestoneSettings>(*settings);
    if (build) {
        rebuild_rhinestones(object);
        return object.rhinestone_object != nullptr;
    }
    return true;
}

void UpdateRhinestoneObject(CQB_VemoObject& object, std::uint32_t flags) {
    if (auto* layout = dynamic_cast<CQB_VemoObjectRhinestone*>(&object)) {
        layout->UpdateRhinestoneObject(flags);
        return;
    }
    if (object.kind == kKindGlyph) {
        static_cast<CQB_VemoObjectGlyph&>(object).UpdateRhinestoneObject(flags);
        return;
    }
    if (object.rhinestone_settings == nullptr) {
        return;
    }
    if ((flags & kRebuildKeepRhinestones) && object.rhinestone_object != nullptr) {
        return;
    }
    // Laid out afresh from the owner's settings: they may have changed since the last layout.
    rebuild_rhinestones(object);
}

bool SetLatticeSettings(CQB_VemoObject& object, const CQB_VemoLatticeSettings* settings,
                        bool build) {
    if (object.path_object != nullptr) {
        return true;
    }
    if (settings == nullptr) {
        object.lattice_object.reset();
        object.lattice_settings.reset();
        return true;
    }
    auto copy = std::make_unique<CQB_VemoLatticeSettings>(*settings);
    RemoveDerivedObjects(object, kDerivedAll);
    object.lattice_settings = std::move(copy);
    if (build) {
        RebuildLatticeObject(object);
    }
    return true;
}

void RebuildLatticeObject(CQB_VemoObject& object) {
    if (object.lattice_settings == nullptr) {
        return;
    }
    if (object.lattice_object != nullptr) {
        if (object.dragging == 0) {
            return;
        }
        if (object.dragging == 1) {
            double x = 0, y = 0;
            object.GetPosition(&x, &y);
            object.lattice_object->SetPosition(x, y);
            object.dragging = 0;
            return;
        }
        object.lattice_object.reset();
    }
    const auto& builder = derived_object_builders().lattice;
    if (builder) {
        object.lattice_object = builder(object, *object.lattice_settings);
        if (object.lattice_object != nullptr) {
            object.lattice_object->source_object = &object;
        }
    }
}

bool SetLineFillSettings(CQB_VemoObject& object, const CQB_VemoLineFillSettings* settings,
                         bool build, const CQB_VemoObject* reference) {
    if (object.path_object != nullptr) {
        return true;
    }
    if (settings == nullptr) {
        object.line_fill_object.reset();
        object.line_fill_settings.reset();
        return true;
    }
    auto copy = std::make_unique<CQB_VemoLineFillSettings>(*settings);
    RemoveDerivedObjects(object, kDerivedAll);
    object.line_fill_settings = std::move(copy);
    if (build) {
        const auto& builder = derived_object_builders().line_fill;
        if (builder) {
            object.line_fill_object = builder(object, *object.line_fill_settings, reference);
        }
    }
    return true;
}

void RebuildLineFillObject(CQB_VemoObject& object) {
    if (object.line_fill_settings == nullptr) {
        return;
    }
    object.line_fill_object.reset();
    const auto& builder = derived_object_builders().line_fill;
    if (builder) {
        object.line_fill_object = builder(object, *object.line_fill_settings, nullptr);
    }
}

bool SetPierceSize(CQB_VemoObject& object, const double* size, bool build) {
    if (object.path_object != nullptr) {
        return true;
    }
    if (size == nullptr) {
        object.pierce_object.reset();
        object.pierce_size.reset();
        return true;
    }
    double value = *size;
    RemoveDerivedObjects(object, kDerivedAll);
    object.pierce_size = value;
    if (build) {
        RebuildPierceObject(object);
    }
    return true;
}

void RebuildPierceObject(CQB_VemoObject& object) {
    if (!object.pierce_size || object.kind == kKindPierce) {
        return;
    }
    object.pierce_object.reset();
    auto pierce = std::make_unique<CQB_VemoObjectPierce>();
    if (pierce->Build(&object, *object.pierce_size)) {
        pierce->source_object = &object;
        object.pierce_object = std::move(pierce);
    }
}

void RemoveDerivedObjects(CQB_VemoObject& object, std::uint32_t flags) {
    for (auto& child : object.children) {
        RemoveDerivedObjects(*child, flags);
    }
    auto drop = [&object](std::unique_ptr<CQB_VemoObject>& derived) {
        if (derived != nullptr) {
            object.MarkModified();
            derived.reset();
        }
    };
    if (flags & kDerivedRhinestone) {
        object.rhinestone_settings.reset();
        drop(object.rhinestone_object);
    }
    if (flags & kDerivedLattice) {
        drop(object.lattice_object);
        object.lattice_settings.reset();
    }
    if (flags & kDerivedLineFill) {
        drop(object.line_fill_object);
        object.line_fill_settings.reset();
    }
    if (flags & kDerivedPierce) {
        drop(object.pierce_object);
        object.pierce_size.reset();
    }
}

bool HasDerivedObjects(const CQB_VemoObject& object) {
    for (const auto& child : object.children) {
        if (HasDerivedObjects(*child)) {
            return true;
        }
    }
    return object.rhinestone_object != nullptr || object.lattice_object != nullptr ||
           object.line_fill_object != nullptr || object.pierce_object != nullptr;
}

bool RebuildDerivedObjects(CQB_VemoObject& object, std::uint32_t flags) {
    if (!object.children.empty()) {
        bool answer = false;
        for (auto& child : object.children) {
            answer = RebuildDerivedObjects(*child, flags);
        }
        return answer;
    }
    if (object.rhinestone_settings != nullptr || object.kind == kKindRhinestone) {
        UpdateRhinestoneObject(object, flags);
    }
    RebuildLatticeObject(object);
    RebuildLineFillObject(object);
    RebuildPierceObject(object);
    return true;
}

void CheckOutsideArea(CQB_VemoObject& object, double left, double right, double top, double bottom,
                      std::vector<CQB_VemoObject*>* outside) {
    left *= kInternalUnitsPerInch;
    right *= kInternalUnitsPerInch;
    top *= kInternalUnitsPerInch;
    bottom *= kInternalUnitsPerInch;
    if (object.weld != 0) {
        return;
    }
    double x_min = std::numeric_limits<double>::max(), y_min = x_min;
    double x_max = std::numeric_limits<double>::lowest(), y_max = x_max;
    std::size_t count = 0;
    for (const auto& sub_path : object.path_list.subPaths) {
        for (const auto& node : sub_path->nodes) {
            double x = std::trunc(node->x), y = std::trunc(node->y);
            x_min = std::min(x_min, x);
            x_max = std::max(x_max, x);
            y_min = std::min(y_min, y);
            y_max = std::max(y_max, y);
            ++count;
        }
    }
    if (count < 2) {
        object.outside_area = 0;
        return;
    }
    object.outside_bounds = tarnix::geometry::Box{x_min, y_min, x_max, y_max};
    object.outside_area = (x_min < left || x_max > right || y_min < top || y_max > bottom) ? 1 : 0;
    if (object.outside_area != 0 && outside != nullptr) {
        outside->push_back(&object);
    }
}

CQB_VemoObject* GetCutObject(CQB_VemoObject& object, std::uint32_t flags, const CQB_VemoCutJob* job,
                             std::unique_ptr<CQB_VemoObject>* taken) {
    if (job != nullptr) {
        auto found = object.job_map.find(job);
        if (found != object.job_map.end()) {
            return with_marks(found->second, object);
        }
        const CQB_VemoCutJob* parent = parent_lookup() ? parent_lookup()(job) : nullptr;
        if (parent != nullptr) {
            found = object.job_map.find(parent);
            if (found != object.job_map.end()) {
                return with_marks(found->second, object);
            }
        }
    }
    const bool detach = (flags & kCutObjectDetach) != 0;
    CQB_VemoObject* weld_result = object.cut_substitutes[0];
    CQB_VemoObject* solo = object.cut_substitutes[1];
    CQB_VemoObject* cropped = object.cut_substitutes[2];
    if (object.outside_area != 0 && cropped != nullptr) {
        return dash_or_self(cropped, object, detach, taken);
    }
    if (object.outside_area == 0 && object.weld != 0) {
        if (weld_result != nullptr) {
            CQB_VemoObject* x = weld_result->cut_substitutes[2] != nullptr
                                    ? weld_result->cut_substitutes[2]
                                    : weld_result;
            return dash_or_self(x, object, detach, taken);
        }
        if (solo != nullptr) {
            solo->order = object.order;
            return solo;
        }
    }
    if (object.dash_object != nullptr) {
        return with_marks(GetDashObject(object, detach, taken), object);
    }
    if (object.weld != 0 || object.outside_area != 0) {
        return nullptr;
    }
    std::uint32_t type = object.cutdraw_type;
    if (((flags & kCutObjectNoPrintCutPrint) && type == kPrintCutPrint) ||
        ((flags & kCutObjectNoPrintCutCut) && type == kPrintCutCut) ||
        ((flags & kCutObjectNoDraw) && type == kDraw)) {
        return nullptr;
    }
    return &object;
}

void SetJobSubstitute(CQB_VemoObject& object, std::unique_ptr<CQB_VemoObject> substitute,
                      const CQB_VemoCutJob* job) {
    if (job == nullptr) {
        for (auto& entry : object.job_map) {
            std::unique_ptr<CQB_VemoObject> owned(entry.second);
        }
        object.job_map.clear();
        return;
    }
    auto found = object.job_map.find(job);
    if (substitute != nullptr) {
        if (found != object.job_map.end()) {
            if (found->second != substitute.get()) {
                std::unique_ptr<CQB_VemoObject> earlier(found->second);
            }
            found->second = substitute.release();
        } else {
            object.job_map.emplace(job, substitute.release());
        }
        return;
    }
    if (found != object.job_map.end()) {
        std::unique_ptr<CQB_VemoObject> owned(found->second);
        object.job_map.erase(found);
    }
}

}  // namespace tarnix::document
